#pragma once
// What the whole-client tests of the promotion mini-games read of a game the client opened: the running module
// of a type, the native window its stages draw in, and the sandbox's promo-game requests of one player by action.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>

#include "client/tests/support/platform/CSandboxClientViewsRun.h"
#include "framework/app/CBoss.h"
#include "framework/app/CGameModulesManager.h"
#include "framework/platform/osx/CWindow.h"
#include "framework/platform/osx/ZarneloWindow.h"
#include "framework/stage/CStage.h"
#include "framework/stage/IStage.h"
#include "pokerlib/game/promo/CKtvPokerPromotionGameBase.h"
#include "sandbox/support/CSandboxControl.h"

namespace ktvclienttest::promogame {

using ClientRun = CSandboxClientViewsRun;

// The module of that type the games manager runs now, if any.
template <typename TGame>
std::shared_ptr<TGame> RunningGame()
{
    libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance();
    libzarn::CGameModulesManager* pModules = pBoss ? pBoss->GetGameModulesManager() : nullptr;
    for (int i = 0; pModules && i < 16; ++i)
        if (auto spGame = std::dynamic_pointer_cast<TGame>(pModules->GetGameModuleInstanceByIndex(i)))
            return spGame;
    return nullptr;
}

// The native window a stage draws in (the game's own window, or the root window in one-window mode).
inline libzarn::ZarneloWindow* NativeWindowOf(libzarn::IStage* pStage)
{
    auto* pWindow = pStage ? dynamic_cast<libzarn::CWindow*>(pStage->GetWindowDevice()) : nullptr;
    return pWindow ? pWindow->GetNativeWindow().get() : nullptr;
}

// The sequence number of the player's last promo-game request the sandbox recorded (0 before any), so that a
// test counts only its own run's requests.
inline long LastRequestSeq(ktvsandbox::CSandboxControl& control, const std::string& strJid)
{
    long nLast = 0;
    for (const ktvsandbox::SSandboxRecord& record : control.GameRequests({{"from", strJid}}))
        nLast = std::max(nLast, record.seq);
    return nLast;
}

// The player's promo-game requests of the action the sandbox recorded after nAfter (waiting for at least nAtLeast).
inline size_t Requests(ktvsandbox::CSandboxControl& control, const std::string& strJid, long nAfter,
                       const char* pszAction, size_t nAtLeast = 0)
{
    return control
        .GameRequests({{"from", strJid}, {"action", pszAction}, {"after", std::to_string(nAfter)}}, nAtLeast,
                      std::chrono::seconds(30))
        .size();
}

} // namespace ktvclienttest::promogame
