#pragma once
// What a promotion mini-game module answers to QueryInterface under IID: the id of the promotion game it runs
// (which names its icon and its tab among the open tables), its server messages handed on to it, and a new launch
// of the running game with its new start-up parameters.

#include <cstdint>

#include "shared/text/TKtvString.h"
#include "shared/variant/CKtvVariant.h"

namespace ktvpokerlib {

// What the promotion games manager hands a mini-game module's Initialize: the game it runs and its module id.
struct SPromotionGameModuleInitData {
    TKtvString<char> strPromotionGameId;
    int64_t nGameModuleId = 0;
};

class IKtvPokerPromotionGame {
public:
    static constexpr const char* IID = "bc387480-7622-46ac-9e8f-bc09f0553c46";

    virtual ~IKtvPokerPromotionGame() = default;

    virtual TKtvString<char> GetPromotionGameId() = 0;
    // Queues the server message {"tags", "payLoad"} for the game, which handles it on its own stage.
    virtual void HandlePromotionGameModuleMessage(const CKtvVariant& message) = 0;
    // The running game was launched again with these start-up parameters.
    virtual void ReLaunchNotify(const CKtvVariant& params) = 0;
};

} // namespace ktvpokerlib
