#pragma once
// What the library asks of the promotion games manager: which mini-games run, launching one by game id, and the
// registration of the game module that plays a game id. Looked up by interface id; any thread.

#include <cstddef>
#include <functional>
#include <memory>

#include "pokerlib/services/IKtvPokerLibService.h"
#include "shared/text/TKtvString.h"
#include "shared/variant/CKtvVariant.h"

namespace libzarn {
class IEvent;
class IGameModule;
} // namespace libzarn

namespace ktvpokerlib {

class IKtvPokerPromotionGamesManager : public IKtvPokerLibService {
public:
    static constexpr const char* IID = "5411b542-7327-4f83-9e5c-db4cd7b74fb7";
    using GameModuleFactory = std::function<std::shared_ptr<libzarn::IGameModule>()>;

    // LaunchPromoGame's answers.
    static constexpr int LAUNCH_OPENED = 0;
    static constexpr int LAUNCH_LIMIT_REACHED = 1;
    static constexpr int LAUNCH_FAILED = 2;
    static constexpr int LAUNCH_ALREADY_RUNNING = 3;
    static constexpr int LAUNCH_UNKNOWN_GAME = -1;
    static constexpr int LAUNCH_NOT_READY = -2;

    ~IKtvPokerPromotionGamesManager() override = default;

    virtual size_t GetLaunchedPromoGamesCount() = 0;
    virtual bool IsPromoGameLaunched(const TKtvString<char>& strGameId) = 0;
    virtual int LaunchPromoGame(const TKtvString<char>& strGameId, const CKtvVariant& params) = 0;
    // 0 registered, 1 the game id is already registered, -1 refused.
    virtual int RegisterPromotionGameModule(const TKtvString<char>& strGameId, const TKtvString<char>& strModuleName,
                                            const GameModuleFactory& factory) = 0;
    virtual void CloseAllOpenedGames() = 0;
    virtual void OnGameDestroyEvent(libzarn::IEvent* pEvent) = 0;
};

} // namespace ktvpokerlib
