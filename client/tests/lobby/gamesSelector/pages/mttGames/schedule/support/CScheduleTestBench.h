#pragma once
// What the schedule provider's tests share: the real tournaments and tournament tickets tables (with the games
// selector's tables) fed as the router feeds them, a page stand-in with a stage, favourites and a shown flag, a
// tournament monitor that counts subscriptions per id, the jurisdiction fake, and a gate for the worker's steps.

#include <gtest/gtest.h>

#include <condition_variable>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "client/lobby/gamesSelector/pages/mttGames/schedule/CLobbyGamesSelectorMttListDataProvider.h"
#include "client/lobby/gamesSelector/pages/mttGames/schedule/ILobbyGamesSelectorMttScheduleOwner.h"
#include "client/tests/lobby/gamesSelector/support/CGamesSelectorTestDatabase.h"
#include "client/tests/support/CScratchUserFolders.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/tables/tournaments/CKtvPokerDBTournamentTicketsTable.h"
#include "pokerlib/db/tables/tournaments/CKtvPokerDBTournamentsDataTable.h"
#include "pokerlib/services/tournaments/IKtvPokerTournamentMonitorService.h"
#include "pokerlib/tests/support/CFakeJurisdictionService.h"
#include "pokerlib/tests/support/CViewHarnessModule.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"

namespace ktvclienttest {

// Subscriptions counted per id; an unsubscription takes one back.
class CRecordingTournamentMonitor : public ktvpokerlib::IKtvPokerTournamentMonitorService {
public:
    bool SubscribeMTTForPulling(uint64_t nId) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        ++m_mapCounts[nId];
        ++m_nCalls;
        return true;
    }
    bool UnsubscribeMTTFromPulling(uint64_t nId) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        --m_mapCounts[nId];
        ++m_nCalls;
        return true;
    }
    int Count(uint64_t nId)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_mapCounts[nId];
    }
    // Ids whose count is not 0.
    std::vector<uint64_t> Unbalanced()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        std::vector<uint64_t> vec;
        for (const auto& [nId, nCount] : m_mapCounts) {
            if (nCount != 0)
                vec.push_back(nId);
        }
        return vec;
    }
    int Calls()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_nCalls;
    }

private:
    std::mutex m_mutex;
    std::map<uint64_t, int> m_mapCounts;
    int m_nCalls = 0;
};

// The page as the provider sees it.
class CScheduleOwner : public ILobbyGamesSelectorMttScheduleOwner {
public:
    libzarn::IStage* GetScheduleStage() override { return m_pStage.load(); }
    const CKtvVariant& GetScheduleFavorites() override { return m_favorites; }
    bool IsScheduleShown() override { return m_bShown.load(); }

    // Under the stage lock, as the page toggles a star.
    void ToggleFavorite(const char* pszTemplate)
    {
        ktvpokerlib::CKtvStageLock lock(m_pStage.load());
        if (m_favorites.GetType() != CKtvVariant::Type::MAP)
            m_favorites = CKtvVariant(CKtvVariant::VariantMap{});
        if (m_favorites.KeyExists(pszTemplate))
            m_favorites.AsMap().erase(pszTemplate);
        else
            m_favorites.AddToMap(pszTemplate, CKtvVariant(true));
    }

    std::atomic<libzarn::IStage*> m_pStage{nullptr};
    CKtvVariant m_favorites;
    std::atomic<bool> m_bShown{true};
};

class CScheduleTestDatabase {
public:
    class CDatabase : public CGamesSelectorTestDatabase::CDatabase {
    public:
        bool QueryAppDBTable(const char* pszIID, void** ppTable) override
        {
            using namespace ktvpokerlib;
            void* pTable = nullptr;
            if (std::strcmp(pszIID, IKtvPokerDBTournamentsDataTable::IID) == 0 && bTournaments)
                pTable = static_cast<IKtvPokerDBTournamentsDataTable*>(&m_tournaments);
            else if (std::strcmp(pszIID, IKtvPokerDBTournamentTicketsTable::IID) == 0)
                pTable = static_cast<IKtvPokerDBTournamentTicketsTable*>(&m_tickets);
            if (!pTable)
                return CGamesSelectorTestDatabase::CDatabase::QueryAppDBTable(pszIID, ppTable);
            *ppTable = pTable;
            return true;
        }
        ktvpokerlib::CKtvPokerDBTournamentsDataTable m_tournaments;
        ktvpokerlib::CKtvPokerDBTournamentTicketsTable m_tickets;
        bool bTournaments = true;
    };

    CScheduleTestDatabase() { CKtvPokerLibApplicationFactory::SetAppDatabase(m_spDatabase); }
    ~CScheduleTestDatabase() { CKtvPokerLibApplicationFactory::SetAppDatabase(nullptr); }
    CScheduleTestDatabase(const CScheduleTestDatabase&) = delete;
    CScheduleTestDatabase& operator=(const CScheduleTestDatabase&) = delete;

    CDatabase& Tables() { return *m_spDatabase; }
    // A tournament's "trnupdate" "rules" push: the id and the rules as text (a listed tournament of that name).
    void Push(uint64_t nId, const std::string& strName, const std::string& strMore = "")
    {
        const std::string strRules = R"({"trid": )" + std::to_string(nId) + R"(, "tournamentType": "MTT", "tname": ")" +
                                     strName + "\"" + (strMore.empty() ? "" : ", " + strMore) + "}";
        m_spDatabase->m_tournaments.Update(
            ktvpokertest::CViewHarnessModule::DefinitionValue(R"({"trid": )" + std::to_string(nId) +
                                                              R"(, "rules": )" + strRules + "}"),
            "rules", 0);
    }
    void Register(uint64_t nId)
    {
        m_spDatabase->m_tournaments.HandleAddPlayer(
            ktvpokertest::CViewHarnessModule::DefinitionValue(R"({"trid": )" + std::to_string(nId) +
                                                              R"(, "instance": "cg)" + std::to_string(nId) + "\"}"),
            "ok");
    }
    // The "gettourtickets" answer with the ticket arrays given as text.
    void Tickets(const std::string& strTickets)
    {
        m_spDatabase->m_tickets.Update(
            ktvpokertest::CViewHarnessModule::DefinitionValue(R"({"tourtickets": )" + strTickets + "}"), false);
    }

private:
    CScratchUserFolders m_folders;
    std::shared_ptr<CDatabase> m_spDatabase = std::make_shared<CDatabase>();
};

// The library's services the provider looks up, answered while it lives.
class CScheduleServices {
public:
    CScheduleServices()
    {
        CKtvPokerLibApplicationFactory::SetServiceQuery([this](const char* pszIID, void** ppService) {
            if (std::strcmp(pszIID, ktvpokerlib::IKtvPokerTournamentMonitorService::IID) == 0 && bMonitor) {
                *ppService = static_cast<ktvpokerlib::IKtvPokerTournamentMonitorService*>(&monitor);
                return true;
            }
            if (std::strcmp(pszIID, ktvpokerlib::IKtvPokerJurisdictionService::IID) == 0 && bJurisdiction) {
                *ppService = static_cast<ktvpokerlib::IKtvPokerJurisdictionService*>(&jurisdiction);
                return true;
            }
            return false;
        });
    }
    ~CScheduleServices() { CKtvPokerLibApplicationFactory::SetServiceQuery(nullptr); }
    CScheduleServices(const CScheduleServices&) = delete;
    CScheduleServices& operator=(const CScheduleServices&) = delete;

    CRecordingTournamentMonitor monitor;
    ktvpokertest::CFakeJurisdictionService jurisdiction;
    bool bMonitor = true;
    bool bJurisdiction = true;
};

// The worker's steps as they happen; a step can be held until released.
class CPassGate {
public:
    using Provider = CLobbyGamesSelectorMttListDataProvider;

    Provider::PassHook Hook()
    {
        return [this](int nStep) {
            std::function<void(int)> fnExtra;
            {
                std::unique_lock<std::mutex> lock(m_mutex);
                ++m_mapSteps[nStep];
                fnExtra = m_fnOnStep;
                m_cv.notify_all();
                if (nStep == m_nHoldStep && m_bHolding) {
                    m_bHeld = true;
                    m_cv.notify_all();
                    m_cv.wait(lock, [this] { return !m_bHolding; });
                    m_bHeld = false;
                }
            }
            if (fnExtra)
                fnExtra(nStep);
        };
    }
    void HoldAt(int nStep)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_nHoldStep = nStep;
        m_bHolding = true;
    }
    void WaitHeld()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_cv.wait(lock, [this] { return m_bHeld; });
    }
    void Release()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_bHolding = false;
        m_cv.notify_all();
    }
    void WaitFor(int nStep, int nCount)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_cv.wait(lock, [&] { return m_mapSteps[nStep] >= nCount; });
    }
    int Count(int nStep)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_mapSteps[nStep];
    }
    // Called on the worker after each step is counted, outside the gate's lock.
    void OnStep(std::function<void(int)> fnOnStep)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_fnOnStep = std::move(fnOnStep);
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_cv;
    std::map<int, int> m_mapSteps;
    int m_nHoldStep = -1;
    bool m_bHolding = false;
    bool m_bHeld = false;
    std::function<void(int)> m_fnOnStep;
};

// Definition text of a row: a group whose children, in the order of the keys, are text fields for the "text"
// keys and the first column's two texts, buttons for the "button" keys, images for the icons and quads for the
// rest; the paths name each child by its index.
inline std::string RowLayout(const char* const* ppKeys, size_t nKeys)
{
    std::string strChildren;
    for (size_t n = 0; n < nKeys; ++n) {
        const std::string strKey = ppKeys[n];
        const char* pszType = "quad";
        if (strKey.rfind("text", 0) == 0 || strKey == "firstColumnText" || strKey == "firstColumnTimeText")
            pszType = "text";
        else if (strKey.rfind("button", 0) == 0)
            pszType = "button";
        else if (strKey.rfind("icon", 0) == 0)
            pszType = "image";
        strChildren += std::string(n ? ", " : "") + R"({"type": ")" + pszType + R"(", "id": ")" + strKey + "\"}";
    }
    return R"({"type": "group", "children": [)" + strChildren + "]}";
}
inline std::string RowPaths(const char* const* ppKeys, size_t nKeys)
{
    std::string strPaths;
    for (size_t n = 0; n < nKeys; ++n)
        strPaths += std::string(n ? ", " : "") + "\"" + ppKeys[n] + "\": \"" + std::to_string(n) + "\"";
    return "{" + strPaths + "}";
}

} // namespace ktvclienttest
