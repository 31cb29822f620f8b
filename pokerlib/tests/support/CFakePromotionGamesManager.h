#pragma once
// A promotion games manager for tests: it records the games asked to launch and reports as launched the games the
// test names; it opens nothing.

#include <string>
#include <vector>

#include "pokerlib/services/promotions/games/IKtvPokerPromotionGamesManager.h"

namespace ktvpokertest {

class CFakePromotionGamesManager : public ktvpokerlib::IKtvPokerPromotionGamesManager {
public:
    int OnMessage(libzarn::IDisplayObject*, int, const CKtvVariant&) override { return -1; }
    bool InitializeService(const CKtvVariant&) override { return true; }
    void DestroyService() override {}
    bool StartService() override { return true; }
    bool StopService() override { return true; }
    size_t GetLaunchedPromoGamesCount() override { return vecRunning.size(); }
    bool IsPromoGameLaunched(const TKtvString<char>& strGameId) override
    {
        for (const std::string& strRunning : vecRunning)
            if (strRunning == strGameId.c_str())
                return true;
        return false;
    }
    int LaunchPromoGame(const TKtvString<char>& strGameId, const CKtvVariant&) override
    {
        vecLaunched.push_back(strGameId.c_str());
        return LAUNCH_OPENED;
    }
    int RegisterPromotionGameModule(const TKtvString<char>&, const TKtvString<char>&, const GameModuleFactory&) override
    {
        return 0;
    }
    void CloseAllOpenedGames() override {}
    void OnGameDestroyEvent(libzarn::IEvent*) override {}

    // Asked to launch, in order.
    std::vector<std::string> vecLaunched;
    // Reported as launched.
    std::vector<std::string> vecRunning;
};

} // namespace ktvpokertest
