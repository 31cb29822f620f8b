// The casino games service's launches: bringing an open game forward, the open-games limits, opening the game's
// module, and forgetting modules as they are destroyed or closed all at once.

#include "pokerlib/services/cip/CKtvPokerCIPService.h"

#include <string>

#include "framework/app/CBoss.h"
#include "framework/app/CGameModulesManager.h"
#include "framework/events/IEvent.h"
#include "framework/window/IWindow.h"
#include "framework/window/IWindowsManager.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/table/IKtvPokerAppOneWindowModeManager.h"
#include "shared/text/KtvStringUtils.h"

namespace ktvpokerlib {

namespace {

using Str = TKtvString<char>;
using Lock = std::lock_guard<std::recursive_mutex>;

// The one creation result after which OpenGameModule still has to destroy the module; its other
// failures just return.
constexpr int kInitializeFailed = 3;
// Active game modules from which, in one-window mode, no casino game opens beside them (the lobby and a table).
constexpr size_t kOneWindowActiveModulesLimit = 2;

} // namespace

// Tries in turn to raise a running copy of the game, to pass the limits and to open a new module.
// Raising comes before the limits, so a player at the limit can still return to a game that is
// already open.
bool CKtvPokerCIPService::LaunchGame(const TKtvString<char>& strGameId)
{
    if (!m_bInitialized || !m_bStarted)
        return false;
    libzarn::CGameModulesManager* pModules = GameModules();
    SGameData game;
    std::vector<int64_t> vecOpenIds;
    {
        Lock lock(m_mutex);
        auto it = m_mapGames.find(strGameId);
        if (it == m_mapGames.end() || !pModules)
            return false;
        // Copied, because the lock is let go before the game opens and a parse on another thread
        // may clear the table meanwhile.
        game = it->second;
        for (const auto& [nModuleId, strOpenGame] : m_mapOpenedGames) {
            if (strOpenGame == strGameId)
                vecOpenIds.push_back(nModuleId);
        }
    }
    // The manager is asked with the service lock let go: its destructions call back into the service.
    for (int64_t nModuleId : vecOpenIds) {
        // A module without a main window is passed over. If none of the game's modules has one,
        // the launch goes on and opens another.
        if (libzarn::IWindow* pWindow = pModules->GetGameModuleMainWindow(nModuleId)) {
            pWindow->BringToTop(true);
            return true;
        }
    }
    // Read once, so that the limit check, the refusal text and the choice of window all follow the
    // same mode.
    const bool bOneWindow = static_cast<bool>(CKtvPokerLibApplicationFactory::GetAppOneWindowModeManager());
    Str strRefusal;
    // A false result leaves one launch reserved in m_nLaunchesUnderWay, while a refusal reserves
    // nothing. That is why this early return must not lower the counter.
    if (IsRefusedByLimit(*pModules, bOneWindow, strRefusal)) {
        ShowLimitText(strRefusal, bOneWindow);
        return false;
    }
    const bool bOpened = OpenGameModule(*pModules, game, bOneWindow);
    Lock lock(m_mutex);
    // Gives the reservation back whether or not the game opened; a path that skipped this would
    // use up one place of the limits for good.
    --m_nLaunchesUnderWay;
    return bOpened;
}

// One-window mode has its own fixed limit. Otherwise the jurisdiction's limit on casino games is
// checked first and then the application's limit on all modules, and a launch must pass both.
bool CKtvPokerCIPService::IsRefusedByLimit(libzarn::CGameModulesManager& modules, bool bOneWindow,
                                           TKtvString<char>& strText)
{
    const size_t nActive = modules.GetActiveGameModulesCount();
    Lock lock(m_mutex);
    if (bOneWindow) {
        // The comparison is with modules already active: with one active the game may open, with
        // two it is refused.
        if (nActive >= kOneWindowActiveModulesLimit) {
            strText = Text("commom.notification.casino_game_cant_open_active_table");
            return true;
        }
    } else if (m_nGamesLimitByJurisdiction >= 0 &&
               m_nOpenedGamesCount + m_nLaunchesUnderWay >= static_cast<size_t>(m_nGamesLimitByJurisdiction)) {
        // Reached only for a limit of zero or more; a negative one switches this check off. With a
        // limit of 2, one game open and one still launching give 1 + 1, so a third is refused. A
        // limit of 0 refuses every launch outside one-window mode.
        const std::string strLimit = std::to_string(m_nGamesLimitByJurisdiction);
        strText = FormatStringWithTags(Text("commom.notification.launched_casino_games_limit_reached").c_str(),
                                       strLimit.c_str());
        return true;
    } else {
        const int64_t nMaximum = CKtvPokerLibApplicationFactory::GetMaximumOpenedGameModulesCount();
        // The added 1 stands for this launch. With a maximum of 4 and 3 modules active, 3 + 0 + 1
        // is allowed, but with another launch under way 3 + 1 + 1 is refused.
        if (static_cast<int64_t>(nActive + m_nLaunchesUnderWay) + 1 > nMaximum) {
            const std::string strMaximum = std::to_string(nMaximum);
            strText = FormatStringWithTags(Text("commom.notification.maxAppWindowsReached").c_str(), strMaximum.c_str());
            return true;
        }
    }
    // Reserved under the lock: a launch on another thread meanwhile counts this one against the limits.
    ++m_nLaunchesUnderWay;
    return false;
}

void CKtvPokerCIPService::ShowLimitText(const TKtvString<char>& strText, bool bOneWindow)
{
    if (bOneWindow) {
        // The manager is fetched anew and may be gone by now; the text is then not shown at all.
        if (auto spOneWindow = CKtvPokerLibApplicationFactory::GetAppOneWindowModeManager()) {
            IKtvPokerAppOneWindowModeManager::SModalMessageBoxShowData box;
            box.strText = strText;
            box.nButtons = 1;
            spOneWindow->ShowModalMessageBox(box);
        }
        return;
    }
    CKtvVariant payload(CKtvVariant::VariantMap{});
    payload.AddToMap("text", strText);
    payload.AddToMap("buttons", CKtvVariant(static_cast<unsigned int>(1)));
    PostToRootStage(ZRM_KTVPOKERLIB_SHOW_MODAL_MESSAGE_BOX, payload);
}

bool CKtvPokerCIPService::OpenGameModule(libzarn::CGameModulesManager& modules, const SGameData& game, bool bOneWindow)
{
    // Web games share one configured module and are told apart by the "gameid" parameter, whereas
    // a native game's id is itself the module name.
    const Str strModule = game.m_bWebGame ? m_strWebGameModuleName : game.m_strGameId;
    if (strModule.empty()) {
        Lock lock(m_mutex);
        // The flag keeps repeated attempts from filling the log with the same line.
        if (!m_bEmptyModuleNameLogged)
            WriteLog("[CIP] Web games cannot open: no web game module name is configured");
        m_bEmptyModuleNameLogged = true;
        return false;
    }
    libzarn::IWindow* pWindow = nullptr;
    // Only in one-window mode is the root window handed to the new module; otherwise the pointer
    // stays null.
    if (bOneWindow) {
        libzarn::CBoss* pBoss = libzarn::CBoss::GetExistingInstance();
        libzarn::IWindowsManager* pWindows = pBoss ? pBoss->GetWindowsManager() : nullptr;
        pWindow = pWindows ? pWindows->GetRootWindow() : nullptr;
    }
    long long llModuleId = 0;
    const int nCreated = modules.CreateGameModule(llModuleId, strModule, &llModuleId, pWindow);
    if (nCreated != 0) {
        if (nCreated == kInitializeFailed)
            modules.DestroyGameModule(llModuleId, true, true);
        return false;
    }
    CKtvVariant params(CKtvVariant::VariantMap{});
    params.AddToMap("gameid", game.m_strGameId);
    params.AddToMap("fullname", game.m_strFullName);
    params.AddToMap("mode", m_varMode);
    params.AddToMap("keepaspectratio", CKtvVariant(game.m_bKeepAspectRatio));
    params.AddToMap("resolutions", game.m_varResolutions);
    params.AddToMap("launchgameid", CKtvVariant(static_cast<long long>(llModuleId)));
    if (!game.m_strOrientation.empty())
        params.AddToMap("orientation", game.m_strOrientation);
    {
        // The started check and the entry share one hold of the lock. The entry is made before the
        // load, so that a destruction during loading already finds the module in the opened games.
        Lock lock(m_mutex);
        if (!m_bStarted) {
            // Stopped while the module was made: it goes again.
            m_mapOpenedGames.erase(llModuleId);
        } else {
            m_mapOpenedGames[llModuleId] = game.m_strGameId;
            // Taken from the map's size instead of being raised by one, which brings the count
            // back in step with the entries.
            m_nOpenedGamesCount = m_mapOpenedGames.size();
        }
    }
    if (!m_bStarted || modules.LoadGameModule(llModuleId, {}, &params) != 0) {
        // Its "game_destroy" takes it out of the opened games again.
        modules.DestroyGameModule(llModuleId, true, true);
        return false;
    }
    return true;
}

// Modules that this service did not open, or has already forgotten, are not found in the map and
// cause no requests. For the others, the balance and the free spins are asked for again, since
// play may have changed them.
void CKtvPokerCIPService::OnGameDestroyEvent(libzarn::IEvent* pEvent)
{
    if (!pEvent || !pEvent->GetUserData())
        return;
    const int64_t nModuleId = *static_cast<const long long*>(pEvent->GetUserData());
    {
        Lock lock(m_mutex);
        auto it = m_mapOpenedGames.find(nModuleId);
        if (it == m_mapOpenedGames.end())
            return;
        m_mapOpenedGames.erase(it);
        // Keeps the count from dropping below zero if it was already reset.
        if (m_nOpenedGamesCount > 0)
            --m_nOpenedGamesCount;
    }
    RequestBalance();
    RequestFreeSpins();
}

// Each entry is taken out before its module is destroyed, so the resulting destroy event finds
// nothing and sends no balance or free-spins request per game. The lock is let go for each
// destruction, hence the fresh look at the first entry every round instead of a kept iterator.
void CKtvPokerCIPService::CloseAllOpenedGames()
{
    libzarn::CGameModulesManager* pModules = GameModules();
    for (;;) {
        int64_t nModuleId = 0;
        {
            Lock lock(m_mutex);
            if (m_mapOpenedGames.empty())
                break;
            nModuleId = m_mapOpenedGames.begin()->first;
            m_mapOpenedGames.erase(m_mapOpenedGames.begin());
            if (m_nOpenedGamesCount > 0)
                --m_nOpenedGamesCount;
        }
        // Without a manager the entries are still forgotten, so the loop ends either way.
        if (pModules)
            pModules->DestroyGameModule(nModuleId, true, true);
    }
    Lock lock(m_mutex);
    m_nOpenedGamesCount = 0;
}

} // namespace ktvpokerlib
