#pragma once
// The root of every mini-game's answer storage: what parses the promotion-game service's answers ({"tags":
// [command, status], "payLoad": {...}}) and keeps what they say. Its operations are those of the tokens-and-tiers
// storage, which every caller holds.

namespace ktvpokerlib {

class IKtvPokerPromotionGameDataStorage {
public:
    virtual ~IKtvPokerPromotionGameDataStorage() = default;
};

} // namespace ktvpokerlib
