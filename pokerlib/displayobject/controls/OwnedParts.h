#pragma once
// Helpers of the controls that own their parts instead of holding them as children: the boss's creator,
// kind-checked definition reads and the measure constraint a part gets from its owner's.

#include <algorithm>
#include <cmath>

#include "framework/app/CBoss.h"
#include "framework/app/CDisplayObjectsCreator.h"
#include "framework/base/SColor.h"
#include "framework/displayobj/CDisplayObject.h"
#include "framework/displayobj/CLayoutParams.h"
#include "framework/displayobj/CMeasureConstraint.h"
#include "pokerlib/db/DBValueReaders.h"
#include "shared/variant/CKtvVariant.h"

namespace ktvpokerlib::ownedparts {

inline libzarn::CDisplayObjectsCreator* Creator()
{
    libzarn::CBoss* boss = libzarn::CBoss::GetInstance();
    return boss ? boss->GetDisplayObjectsCreator() : nullptr;
}

// A definition colour (number or [r, g, b] / [a, r, g, b]) when the key is present.
inline bool ReadColor(const CKtvVariant& definition, const char* key, libzarn::SColor& out)
{
    const CKtvVariant* value = dbread::Find(definition, key);
    if (!value)
        return false;
    out = libzarn::CDisplayObject::ParseDefinitionFileColorValue(*value);
    return true;
}

// A number clamped to [low, high] when the key holds one; NaN and other kinds count as absent.
inline bool ReadInt(const CKtvVariant& definition, const char* key, int low, int high, int& out)
{
    const CKtvVariant* value = dbread::Find(definition, key);
    if (!dbread::IsNumber(value))
        return false;
    const double number = dbread::Double(value);
    if (std::isnan(number))
        return false;
    out = static_cast<int>(std::clamp(number, static_cast<double>(low), static_cast<double>(high)));
    return true;
}

// The owner's constraint size for one dimension of a part: exact for a match-parent part, at most otherwise.
inline int PartSpec(libzarn::IDisplayObject* part, int ownerSpec, bool width)
{
    const libzarn::CLayoutParams* params = part->GetLayoutParams();
    const int code = params ? (width ? params->m_nWidth : params->m_nHeight) : 0;
    const int mode = code == libzarn::CLayoutParams::MATCH_PARENT ? libzarn::CMeasureConstraint::EXACTLY
                                                                  : libzarn::CMeasureConstraint::AT_MOST;
    return libzarn::CMeasureConstraint::Make(libzarn::CMeasureConstraint::GetSize(ownerSpec), mode);
}

} // namespace ktvpokerlib::ownedparts
