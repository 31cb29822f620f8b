#pragma once
// What a promotion game module answers to QueryInterface under IID: the id of the promotion game it runs, which
// names its icon and its tab among the open tables.

#include "shared/text/TKtvString.h"

namespace ktvpokerlib {

class IKtvPokerPromotionGame {
public:
    static constexpr const char* IID = "5f0c7e2a-4b1d-4c8e-9a63-2d7f1b0e8c41";

    virtual ~IKtvPokerPromotionGame() = default;

    virtual TKtvString<char> GetPromotionGameId() = 0;
};

} // namespace ktvpokerlib
