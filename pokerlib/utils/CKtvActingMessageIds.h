#pragma once
// The framework message ids that act rather than show (log out, close every mini-game, open or leave a table, ...):
// a view never posts one of these when the id comes from configuration or server data.

#include <algorithm>
#include <cstdint>
#include <iterator>

namespace ktvpokerlib {

class CKtvActingMessageIds {
public:
    // True for an id that is not a positive int, or one that acts.
    static bool IsRefused(int64_t nId)
    {
        static constexpr int64_t REFUSED[] = {108196, 108197, 208293, 109000, 109002, 109204,
                                              111253, 111268, 111271, 210200, 210256};
        if (nId <= 0 || nId > INT32_MAX || (nId >= 111192 && nId <= 111197))
            return true;
        return std::find(std::begin(REFUSED), std::end(REFUSED), nId) != std::end(REFUSED);
    }
};

} // namespace ktvpokerlib
