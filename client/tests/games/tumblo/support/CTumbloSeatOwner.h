#pragma once
// A game module that is never loaded: the flip seats only need an owner.

#include "pokerlib/game/promo/CKtvPokerPromotionGameBase.h"

namespace ktvpokertest {

class CTumbloSeatOwner : public ktvpokerlib::CKtvPokerPromotionGameBase {
public:
    bool SendPlay() override { return false; }
    bool SendCollect() override { return false; }
    void HandleBrokenGameState() override {}
    bool CreateGameDataLogicProvider() override { return false; }
    bool CreateGameDataStorageProvider() override { return false; }
};

} // namespace ktvpokertest
