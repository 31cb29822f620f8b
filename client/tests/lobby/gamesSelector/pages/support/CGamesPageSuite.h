#pragma once
// A games page as the lobby's single-view container shows it on a harness stage, over the real cash games,
// cash-game tickets, tournament tickets and sit-and-go queues tables, which announce their changes with the
// router's message ids: the page's sub-pages from text, broadcasts handed to the container, the page switch's
// moves run to their end, and a second view of the container that hides the page and gives it back.

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "client/lobby/container/CLobbySDIContainer.h"
#include "client/lobby/gamesSelector/CLobbyGameSelectorGenericPlaySubPage.h"
#include "client/lobby/gamesSelector/CLobbyGamesSelectorDynamicSubPagesContainerPageBase.h"
#include "client/lobby/gamesSelector/pages/cashGames/CLobbyGamesSelectorCashGamesListDataProvider.h"
#include "client/tests/lobby/container/support/CFakeChildView.h"
#include "client/tests/lobby/gamesSelector/support/CGamesSelectorTestDatabase.h"
#include "client/tests/lobby/support/CAppFrameworkSuite.h"
#include "client/tests/support/CScratchUserFolders.h"
#include "framework/displayobj/lists/CListView.h"
#include "framework/displayobj/pages/CPageSwitch.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/tables/lobby/CKtvPokerDBSNGQueuesTable.h"
#include "pokerlib/db/tables/tournaments/CKtvPokerDBTournamentTicketsTable.h"
#include "pokerlib/tests/support/CBroadcastWitness.h"
#include "pokerlib/tests/support/CViewHarnessModule.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"
#include "pokerlib/utils/CDateTimeUtil.h"

namespace ktvclienttest {

// The games selector's tables with the tournament tickets and sit-and-go queues beside them.
class CGamesPagesDatabase : public CGamesSelectorTestDatabase::CDatabase {
public:
    bool QueryAppDBTable(const char* pszIID, void** ppTable) override
    {
        using namespace ktvpokerlib;
        if (std::strcmp(pszIID, IKtvPokerDBSNGQueuesTable::IID) == 0 && bQueues) {
            *ppTable = static_cast<IKtvPokerDBSNGQueuesTable*>(&m_queues);
            return true;
        }
        if (std::strcmp(pszIID, IKtvPokerDBTournamentTicketsTable::IID) == 0 && bTournamentTickets) {
            *ppTable = static_cast<IKtvPokerDBTournamentTicketsTable*>(&m_tournamentTickets);
            return true;
        }
        return CDatabase::QueryAppDBTable(pszIID, ppTable);
    }
    ktvpokerlib::CKtvPokerDBSNGQueuesTable m_queues;
    ktvpokerlib::CKtvPokerDBTournamentTicketsTable m_tournamentTickets;
    bool bQueues = true;
    bool bTournamentTickets = true;
};

class CGamesPageSuite : public CAppFrameworkSuite {
public:
    // A cash play sub-page's creation data: its layout and its games list.
    static constexpr const char* CASH_PLAY_CREATION =
        R"({"pageContainerDefPrefix": "defCashPlay", "pagerStripDataProviderSuffix": "defCashList"})";

protected:
    static constexpr int64_t NOW = 1767225600; // 2026-01-01 00:00:00 UTC
    static constexpr long long FAR = 4102444800LL;
    static constexpr int OTHER_VIEW_TYPE = 9;
    static constexpr int SHOW_OTHER_ID = 777101;
    static constexpr int CLOSE_OTHER_ID = 777102;
    // The router's announcements of the two tickets tables.
    static constexpr int CASH_TICKETS_UPDATED = 109217;
    static constexpr int TOURNAMENT_TICKETS_UPDATED = 108699;
    void SetUp() override
    {
        CAppFrameworkSuite::SetUp();
        ktvpokerlib::CDateTimeUtil::SetFixedTime(NOW);
        CKtvPokerLibApplicationFactory::SetAppDatabase(m_spDatabase);
        m_spDatabase->m_tickets.SetBroadcastUpdateMessageId(CASH_TICKETS_UPDATED);
        m_spDatabase->m_tournamentTickets.SetBroadcastUpdateMessageId(TOURNAMENT_TICKETS_UPDATED);
        CLobbySDIContainer::RegisterChildViewFactory(OTHER_VIEW_TYPE, [this] {
            return std::make_unique<CFakeChildView>(OTHER_VIEW_TYPE, m_spShared);
        });
    }
    void TearDown() override
    {
        m_spContainer.reset();
        m_upHarness.reset();
        CLobbySDIContainer::ResetChildViewFactories();
        CKtvPokerLibApplicationFactory::Reset();
        ktvpokerlib::CDateTimeUtil::SetFixedTime(0);
    }

    // The container with the page of that view type (its sub-pages a list in definition text) as its main-menu
    // view, shown with the page's first move settled; on a stage of its own, whatever was opened before.
    void Open(int nViewType, const std::string& strPages)
    {
        m_spContainer.reset();
        m_upHarness.reset();
        m_upHarness = std::make_unique<ktvpokertest::CViewHarnessModule>();
        ASSERT_TRUE(m_upHarness->IsUp());
        ASSERT_TRUE(m_upHarness->Build(R"({"type": "framelayout", "id": "sdi", "width": 320, "height": 280,
            "tag": {"configurationId": "sdiConfig"}, "children": [
              {"type": "framelayout", "id": "sdiPageView", "width": 320, "height": 280}]})"));
        m_nViewType = nViewType;
        m_definitions = ktvpokertest::CViewHarnessModule::Definitions(Definitions(nViewType, strPages));
        m_spContainer = std::make_shared<CLobbySDIContainer>();
        ASSERT_TRUE(m_upHarness->Bind(m_spContainer, "sdi", &m_definitions));
        ASSERT_TRUE(m_spContainer->Show(true));
        ASSERT_TRUE(m_upHarness->Pump());
        ASSERT_NE(Frame(), nullptr);
        Settle();
    }
    CLobbyGamesSelectorDynamicSubPagesContainerPageBase* Frame() const
    {
        return m_spContainer ? dynamic_cast<CLobbyGamesSelectorDynamicSubPagesContainerPageBase*>(
                                   m_spContainer->GetCreatedChildView(m_nViewType))
                             : nullptr;
    }
    template <typename TPage>
    TPage* PageAs() const
    {
        return dynamic_cast<TPage*>(Frame());
    }
    // A broadcast as the router or a view sends it, handed to the lobby's handlers.
    void Broadcast(int nId, const CKtvVariant& payload = CKtvVariant())
    {
        m_upHarness->Post("", nId, payload);
        ASSERT_TRUE(m_upHarness->Pump());
    }
    void Broadcast(int nId, const char* pszPayload) { Broadcast(nId, ktvpokertest::Json(pszPayload)); }
    libzarn::CPageSwitch* Switch() const
    {
        auto* pSet = Frame() ? Frame()->GetCurrentDisplaySet() : nullptr;
        return pSet ? pSet->spPageSwitch.get() : nullptr;
    }
    // Runs the page switch's move to its end and lets the settled-page report arrive.
    void Settle()
    {
        {
            ktvpokerlib::CKtvStageLock lock(m_upHarness->Stage());
            if (Switch())
                Switch()->UpdateFrame(1000);
        }
        ASSERT_TRUE(m_upHarness->Pump());
    }
    // Moves to a sub-page as the pager strip's click does.
    void Visit(int nIndex)
    {
        {
            ktvpokerlib::CKtvStageLock lock(m_upHarness->Stage());
            Frame()->SelectPage(nIndex);
        }
        Settle();
    }
    void HideByOtherView() { Broadcast(SHOW_OTHER_ID); }
    void BackFromOtherView()
    {
        Broadcast(CLOSE_OTHER_ID);
        Settle();
    }
    // The play sub-page shown for a page, or null.
    CLobbyGameSelectorGenericPlaySubPage* PlayPageAt(int nIndex) const
    {
        return dynamic_cast<CLobbyGameSelectorGenericPlaySubPage*>(Frame()->GetSubPageInstanceByIndex(nIndex));
    }
    // The id of the game selected in a play sub-page's list, -1 for none.
    int SelectedGameAt(int nIndex) const
    {
        CLobbyGameSelectorGenericPlaySubPage* pPage = PlayPageAt(nIndex);
        auto* pSet = pPage ? pPage->GetCurrentDisplaySet() : nullptr;
        if (!pSet || !pSet->spListView || !pPage->GetGamesListDataProvider())
            return -1;
        const int nPosition = pSet->spListView->GetSelectedItemPosition();
        return nPosition < 0 ? -1 : pPage->GetGamesListDataProvider()->GetItemId(nPosition);
    }
    CKtvVariant ExternalParamsAt(int nIndex) const
    {
        return Frame()->GetAvailablePages().at(static_cast<size_t>(nIndex)).varExternalParams;
    }
    CGamesPagesDatabase& Tables() { return *m_spDatabase; }

    // Valid and expired cash-game tickets as "getcgtickets" lists them; the table announces the change.
    void FeedCashTickets(int nValid, int nExpired)
    {
        std::string strList;
        for (int n = 0; n < nValid + nExpired; ++n) {
            const long long llExpires = n < nValid ? FAR : NOW - 10;
            strList += (n ? "," : "") + std::string("[") + std::to_string(n + 1) + R"(,"T",50,150,)" +
                       std::to_string(llExpires) + R"(,100,0,10,{},"active",1735689600,0])";
        }
        Tables().m_tickets.Update(ktvpokertest::Json((R"({"cgtickets":[)" + strList + "]}").c_str()), false);
    }
    // Tournament tickets as "gettourtickets" lists them, one per tags list (a JSON list), valid or expired.
    void FeedTournamentTickets(const std::vector<std::pair<std::string, bool>>& vecTickets)
    {
        std::string strList;
        for (size_t n = 0; n < vecTickets.size(); ++n) {
            const long long llExpires = vecTickets[n].second ? FAR : NOW - 10;
            strList += (n ? "," : "") + std::string("[") + std::to_string(n + 1) + R"(,"T",)" +
                       std::to_string(llExpires) + R"(,1100,{"tags":)" + vecTickets[n].first +
                       R"(,"trnids":[]},"active",1735689600])";
        }
        Tables().m_tournamentTickets.Update(ktvpokertest::Json((R"({"tourtickets":[)" + strList + "]}").c_str()),
                                            false);
    }
    // The "getcashgames" rows: id, name, variant, game, type, blinds, buy-ins, extra value and text, flags.
    void FeedCashGames(const char* pszRows)
    {
        Tables().m_cashGames.Update(ktvpokertest::Json((std::string(R"({"cashgames":)") + pszRows + "}").c_str()));
    }
    // What the cash play sub-page lists: the games of its filter.
    void ListGamesOfFilter(int nIndex, const char* pszFilter)
    {
        CLobbyGameSelectorGenericPlaySubPage* pPage = PlayPageAt(nIndex);
        ASSERT_NE(pPage, nullptr) << nIndex;
        auto spCash = std::dynamic_pointer_cast<CLobbyGamesSelectorCashGamesListDataProvider>(
            pPage->GetGamesListDataProvider());
        ASSERT_NE(spCash, nullptr);
        ktvpokerlib::CKtvStageLock lock(m_upHarness->Stage());
        spCash->SetCashGamesFilter(ktvpokertest::Json(pszFilter), true);
    }

    std::unique_ptr<ktvpokertest::CViewHarnessModule> m_upHarness;
    std::shared_ptr<CLobbySDIContainer> m_spContainer;

private:
    static std::string Definitions(int nViewType, const std::string& strPages)
    {
        const std::string strRow = R"({"type": "group", "width": 300, "height": 30, "children": [
            {"type": "text", "width": 200, "height": 30}]})";
        return R"({"sdiConfig": {"supportedViews": [
            {"viewType": )" + std::to_string(nViewType) + R"(, "availableInMainMenu": true, "viewCreationData": {
              "pageContainerDefPrefix": "defPage", "pagerStripDataProviderSuffix": "defPageTabs",
              "pagesSetupDataSectionId": "pageSetup"}},
            {"viewType": 9, "messagesToShow": [777101], "messagesToClose": [777102]}]},
          "defPageLandscape": {"type": "group", "id": "page", "width": 320, "height": 280, "children": [
            {"type": "pagerstrip", "id": "pagePagerStrip", "width": 320, "height": 40},
            {"type": "pageswitch", "id": "pagePageSwitch", "y": 40, "width": 320, "height": 240,
             "pageChangeTime": 100}]},
          "defPageTabsDataProviderConfig": {"childrenPatterns": {"landscape": {"text": "0"}}},
          "defPageTabsDataProviderItemLandscape": {"type": "group", "width": 80, "height": 40,
            "children": [{"type": "text", "width": 80, "height": 40}]},
          "pageSetup": {"supportedPages": )" +
               strPages + R"(},
          "defCashPlayLandscape": {"type": "group", "id": "cashPlay", "width": 320, "height": 240, "children": [
            {"type": "listview", "id": "cashPlayGamesListView", "width": 320, "height": 200},
            {"type": "button", "id": "cashPlayButtonPlay", "y": 200, "width": 80, "height": 30}]},
          "defCashListDataProviderConfig": {"childrenPatterns": {"landscape": {"textGameName": "0"}}},
          "defCashListDataProviderItemLandscape": )" +
               strRow + R"(,
          "defSchedLandscape": {"type": "group", "id": "sched", "width": 320, "height": 240, "children": [
            {"type": "listview", "id": "schedListView", "width": 320, "height": 240}]},
          "defSchedDataProviderConfig": {"childrenPatterns": {"landscape": {"textTournamentName": "0"}}},
          "defSchedDataProviderItemLandscape": )" +
               strRow + R"(, "defSchedDataProviderExpandedItemLandscape": )" + strRow + "}";
    }

    CScratchUserFolders m_folders;
    std::shared_ptr<CGamesPagesDatabase> m_spDatabase = std::make_shared<CGamesPagesDatabase>();
    std::shared_ptr<CFakeChildView::SShared> m_spShared = std::make_shared<CFakeChildView::SShared>();
    CKtvObject m_definitions;
    int m_nViewType = 0;
};

} // namespace ktvclienttest
