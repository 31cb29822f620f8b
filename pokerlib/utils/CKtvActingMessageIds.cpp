// One list of acting message ids shared by every view that posts ids it was given.

#include "pokerlib/utils/CKtvActingMessageIds.h"

#include <algorithm>
#include <cstdint>
#include <iterator>

namespace ktvpokerlib {

bool CKtvActingMessageIds::IsRefused(int64_t nId)
{
    static constexpr int64_t REFUSED[] = {108196, 108197, 208293, 109000, 109002, 109204,
                                          111253, 111268, 111271, 210200, 210256};
    if (nId <= 0 || nId > INT32_MAX || (nId >= 111192 && nId <= 111197))
        return true;
    return std::find(std::begin(REFUSED), std::end(REFUSED), nId) != std::end(REFUSED);
}

} // namespace ktvpokerlib
