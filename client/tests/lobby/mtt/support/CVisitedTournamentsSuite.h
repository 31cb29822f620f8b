#pragma once
// The visited tournaments view on a headless stage: its container with the back button and a list view, the view
// bound to the harness module as its owner binds it, tournaments pushed into the real tournaments table, and the
// messages the tournament lobby view and the list would send.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "client/lobby/mtt/CTalvekLobbyMttSpecificMyVisitedTournamentsView.h"
#include "client/lobby/mtt/CTalvekLobbyMttSpecificMyVisitedTournamentsViewListDataProvider.h"
#include "client/tests/lobby/mtt/support/CMttListsSuite.h"
#include "framework/displayobj/lists/IListView.h"

namespace ktvclienttest {

class CVisitedTournamentsSuite : public CMttListsSuite {
protected:
    using View = CTalvekLobbyMttSpecificMyVisitedTournamentsView;
    using VisitedProvider = CTalvekLobbyMttSpecificMyVisitedTournamentsViewListDataProvider;

    void SetUp() override
    {
        CMttListsSuite::SetUp();
        m_spTree = m_upHarness->Build(R"({"type": "framelayout", "id": "mttMyVisitedTournamentsView",
            "layout_size": [300, 400], "children": [
            {"type": "button", "id": "mttMyVisitedTournamentsViewButtonBack", "layout_size": [40, 40]},
            {"type": "listview", "id": "mttMyVisitedTournamentsViewListView", "layout_size": [300, 300],
             "layout_marginTop": 48}]})");
        ASSERT_TRUE(m_spTree);
        m_spView = std::make_shared<View>();
        ASSERT_TRUE(m_upHarness->Bind(m_spView, View::CONTAINER_ID,
                                      &Definitions(VisitedProvider::DEF_PREFIX, VisitedProvider::CHILD_KEYS.data(),
                                                   VisitedProvider::CHILDREN, false, false, View::CLOSE_BUTTON_ID)));
    }
    void TearDown() override
    {
        m_spView.reset();
        m_spTree.reset();
        CMttListsSuite::TearDown();
    }

    VisitedProvider& Provider() { return *m_spView->GetProvider(); }
    // What the tournament lobby view announces when it gets a tournament, handed over by the module.
    void Open(uint64_t nId)
    {
        m_upHarness->Post("", View::GM_KTVPOKER_MTT_LOBBY_TOURNAMENT_SET, CKtvVariant(static_cast<unsigned long long>(nId)));
        ASSERT_TRUE(m_upHarness->Pump());
    }
    // Tournaments of those ids pushed and opened in that order.
    void OpenAll(const std::vector<uint64_t>& vecIds)
    {
        for (uint64_t nId : vecIds) {
            Push(nId, R"("time": )" + std::to_string(NOON + 3 * 3600));
            Open(nId);
        }
    }
    std::vector<uint64_t> Listed()
    {
        std::vector<uint64_t> vec;
        for (int n = 0; n < Provider().GetCount(); ++n)
            vec.push_back(Provider().GetTournamentId(n));
        return vec;
    }
    libzarn::IListView* List() { return m_spView->GetCurrentSet()->pListView; }
    // The close button of the row as the provider fills it, clicked.
    int Close(int nRow)
    {
        const auto spRow = Provider().GetDisplayObject(nRow, nullptr);
        EXPECT_TRUE(spRow);
        return spRow ? m_spView->OnMessage(spRow->GetChildAt(VisitedProvider::BUTTON_CLOSE).get(), View::ZRM_LCLICK_END,
                                           CKtvVariant())
                     : -2;
    }
    // A click on the row, as the list view reports it.
    int Click(int nRow)
    {
        CKtvVariant click(CKtvVariant::VariantMap{});
        click.AddToMap("selection", nRow);
        return m_spView->OnMessage(m_spView->GetCurrentSet()->spListView.get(), View::ZRM_ITEM_SELECTED_CLICKED, click);
    }
    int Tick() { return m_spView->OnMessage(m_spView->GetCurrentSet()->spContainer.get(), View::ZRM_TIMER, CKtvVariant()); }
    // The tournaments the view asked to open since the last clear, in order.
    std::vector<uint64_t> Opened()
    {
        EXPECT_TRUE(m_upHarness->Pump());
        std::vector<uint64_t> vec;
        for (const auto& posted : m_upHarness->Posted(View::ZRM_KTVPOKERLIB_OPEN_TOURNAMENT_LOBBY))
            vec.push_back(posted.payload.AsUInt64());
        return vec;
    }
    size_t EmptiedCount()
    {
        EXPECT_TRUE(m_upHarness->Pump());
        return m_upHarness->Posted(View::GM_KTVPOKER_VISITED_TOURNAMENTS_EVENT).size();
    }

    std::shared_ptr<libzarn::IDisplayObject> m_spTree;
    std::shared_ptr<View> m_spView;
};

} // namespace ktvclienttest
