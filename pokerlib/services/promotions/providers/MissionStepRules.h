#pragma once
// How the missions providers read a mission step and pack progress: a step array's second element is its done
// flag, true as a true bool or a non-zero number; progress halves are done (low) and total (high), done ≤ total.

#include <algorithm>
#include <cstdint>

#include "pokerlib/db/DBValueReaders.h"
#include "shared/variant/CKtvVariant.h"

namespace ktvpokerlib::missionsteps {

// True for a step array of two or more elements whose done flag is set.
inline bool IsStepDone(const CKtvVariant* pStep)
{
    if (dbread::VectorSize(pStep) < 2)
        return false;
    const CKtvVariant* pFlag = dbread::At(*pStep, 1);
    if (pFlag && pFlag->GetType() == CKtvVariant::Type::BOOL)
        return pFlag->AsBool();
    return dbread::IsNumber(pFlag) && dbread::Double(pFlag) != 0.0;
}

// Done in the low half, total in the high half; done is kept within 0 .. total.
inline int64_t PackProgress(int64_t nDone, int64_t nTotal)
{
    const int32_t nTotal32 = static_cast<int32_t>(std::clamp<int64_t>(nTotal, 0, INT32_MAX));
    const int32_t nDone32 = static_cast<int32_t>(std::clamp<int64_t>(nDone, 0, nTotal32));
    return static_cast<int64_t>((static_cast<uint64_t>(static_cast<uint32_t>(nTotal32)) << 32) |
                                static_cast<uint32_t>(nDone32));
}

} // namespace ktvpokerlib::missionsteps
