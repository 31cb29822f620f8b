// The emote popup with the real chat service at a sandbox session: the player's click on an emote slot of the
// grid (a pointer press and release on the window, so the list reports the real stage x) sends the emote request,
// which the sandbox's game service records with its exact body, and the popup closes saying an emote was sent.

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>

#include "framework/base/TRect.h"
#include "framework/displayobj/lists/CListView.h"
#include "pokerlib/table/CKtvPokerTablesManager.h"
#include "pokerlib/table/emote/CKtvPokerTableChatPopup.h"
#include "pokerlib/tests/platform/support/CHeadlessFrames.h"
#include "pokerlib/tests/platform/support/CHeadlessWindows.h"
#include "pokerlib/tests/services/xmpp/support/CSandboxSession.h"
#include "pokerlib/tests/support/CFakeTableModule.h"
#include "pokerlib/tests/support/CViewHarnessModule.h"
#include "pokerlib/tests/table/chat/support/CChatServiceFixture.h"
#include "pokerlib/tests/table/emote/support/ChatPopupLayouts.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"
#include "pokerlib/utils/CDateTimeUtil.h"

namespace chatpopupsandboxtest {

using namespace ktvpokertest;
using ktvpokerlib::CKtvPokerTableChatPopup;

// Joins a logged-in sandbox session, the real chat service and a popup bound to a view harness, so
// that one click travels from the window through the list and the popup to the sandbox's game
// service. SetUp logs in first, then supplies the database and the services, and only then
// initializes and starts the chat; TearDown releases the popup and its harness before the
// services, and the session last. The test checks both ends: the request the sandbox recorded and
// the message the popup posted.
class ChatPopupSandboxTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_upSession = std::make_unique<CSandboxSession>();
        m_upSession->Login();
        ASSERT_TRUE(m_upSession->WaitForState(false, ktvpokerlib::connection::STATE_LOGGED_IN));
        m_spDatabase = std::make_shared<CChatTestDatabase>(m_upSession->m_db.Shared());
        CKtvPokerLibApplicationFactory::SetAppDatabase(m_spDatabase);
        ASSERT_TRUE(m_spTables->InitializeService(CKtvVariant()));
        OfferChatServices(m_spTables.get(), m_spChat.get());
        // The clock is fixed before the chat service starts, so the service reads time 100 from
        // the beginning; TearDown sets it back to 0.
        ktvpokerlib::CDateTimeUtil::SetFixedTime(100);
        ASSERT_TRUE(m_spChat->InitializeService(ChatConfiguration(m_folder, StandardDefinition())));
        ASSERT_TRUE(m_spChat->StartService());
        ktvpokerlib::IKtvPokerTable::CPokerTableParameters params;
        // The instance and the table id return in the body of the request the test expects.
        params.m_strInstance = "cg00c001";
        params.m_uTableId = 9101;
        params.m_strTableJid = "t9101@game.localhost";
        params.m_nCashGameId = 7;
        m_table.m_eTableType = ktvpokerlib::POKER_TABLE_TYPE_CASH;
        m_table.Initialize(nullptr, &params);
    }
    void TearDown() override
    {
        m_spPopup.reset();
        m_upHarness.reset();
        m_spChat->DestroyService();
        ktvpokerlib::CDateTimeUtil::SetFixedTime(0);
        m_spTables->DestroyService();
        CKtvPokerLibApplicationFactory::SetServiceQuery(nullptr);
        m_upSession.reset();
    }

    // TearDown resets it explicitly after both services are destroyed, as the chat's database is
    // built on the session's.
    std::unique_ptr<CSandboxSession> m_upSession;
    CScratchFolder m_folder;
    std::shared_ptr<CChatTestDatabase> m_spDatabase;
    std::shared_ptr<ktvpokerlib::CKtvPokerTablesManager> m_spTables = std::make_shared<ktvpokerlib::CKtvPokerTablesManager>();
    std::shared_ptr<ktvpokerlib::CKtvPokerTableChatService> m_spChat =
        std::make_shared<ktvpokerlib::CKtvPokerTableChatService>();
    // The popup takes a pointer to this table, so it must outlive the popup.
    CFakeTableModule m_table{"table"};
    std::unique_ptr<CViewHarnessModule> m_upHarness;
    CKtvObject m_definitions;
    std::shared_ptr<CKtvPokerTableChatPopup> m_spPopup;
};

TEST_F(ChatPopupSandboxTest, AClickOnAnEmoteSlotSendsTheRequestTheSandboxRecords)
{
    // Remembers the sequence number of the last emote request already recorded, or 0 if there is
    // none. The later query asks for requests after it, so older ones do not count.
    const long nBefore = [&] {
        const auto vecAll = m_upSession->m_control.GameRequests({{"action", "emote"}});
        return vecAll.empty() ? 0L : vecAll.back().seq;
    }();
    m_upHarness = std::make_unique<CViewHarnessModule>();
    ASSERT_TRUE(m_upHarness->IsUp());
    ASSERT_NE(m_upHarness->Build(ChatPopupTree("cfg")), nullptr);
    m_definitions = CViewHarnessModule::Definitions(ChatPopupDefinitions());
    m_spPopup = std::make_shared<CKtvPokerTableChatPopup>(&m_table);
    ASSERT_TRUE(m_upHarness->Bind(m_spPopup, "chat", &m_definitions));
    ASSERT_TRUE(m_spPopup->Show(true));
    ASSERT_TRUE(m_upHarness->Pump());
    // The recent group is still empty: the page of all emotes is shown; its pictures row lists the emotes of
    // kind 2 (those of category 2: 3, 4, 6 and 8).
    EXPECT_EQ(m_spPopup->GetSelectedPageIndex(), 1);
    ASSERT_TRUE(PresentRootWindow().has_value());
    ASSERT_TRUE(PresentRootWindow().has_value());
    // Holds the list's bounds in stage coordinates. The click goes to left + 60 + 25: one slot
    // step of 60, then 25 to the middle of the slot. That is the second slot, and the second emote
    // of the row 3, 4, 6, 8 is 4, the asset id in the expected body.
    libzarn::TRect<int> rc;
    {
        auto spList = m_upHarness->Find("cpPageListView");
        ASSERT_NE(spList, nullptr);
        // The lock covers just the measuring; its scope ends before the click and the next frame.
        ktvpokerlib::CKtvStageLock lock(m_upHarness->Stage());
        spList->GetBounds(m_upHarness->Stage(), rc);
    }
    // The second slot of the first row.
    CHeadlessWindows::UserClick(m_upHarness->Window(), libzarn::TPoint<int>(rc.left + 60 + 25, rc.top + 25));
    ASSERT_TRUE(PresentRootWindow().has_value());
    ASSERT_TRUE(m_upHarness->Pump());
    // The request arrives on the sandbox's side some time after the click, so the query waits for
    // one match, for at most ten seconds.
    const auto vecSent = m_upSession->m_control.GameRequests(
        {{"from", m_upSession->MasterJid()}, {"action", "emote"}, {"after", std::to_string(nBefore)}}, 1,
        std::chrono::seconds(10));
    ASSERT_EQ(vecSent.size(), 1u);
    // The whole body is compared as text, so the order of its keys counts too.
    EXPECT_EQ(vecSent[0].body, R"({"action":"emote","params":{"assetid":4,"instance":"cg00c001","showtime":5,"tid":9101}})");
    EXPECT_FALSE(m_spPopup->GetVisible());
    const auto vecHidden = m_upHarness->Posted(CKtvPokerTableChatPopup::ZRM_KTVPOKERLIB_TABLE_CHAT_POPUP_HIDDEN);
    ASSERT_EQ(vecHidden.size(), 1u);
    // The flag distinguishes closing after a sent emote from other ways of closing.
    EXPECT_TRUE(vecHidden[0].payload.GetFromMap("emotion")->AsBool());
}

} // namespace chatpopupsandboxtest
