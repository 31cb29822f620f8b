// The table's hand numbers on a stage of the headless root window, fed the server's table messages through a real
// table state: nothing before the first hand, the current hand's number once dealt, the previous one beside it from
// the next hand on (never at a replayer), a repeated message of the same hand moving nothing, the game type filled
// from the state, a reset clearing both numbers, the replayer button of the previous hand (by the hand history, the
// one-window limit and the table's kind) and its exact request, a language change and a state replaced by a load.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "framework/app/CBoss.h"
#include "framework/assets/CLangLocalizer.h"
#include "framework/displayobj/DisplayObjectInterfaces.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/displayobj/text/ITextField.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/table/handinfo/CKtvPokerTableInfoCtrl.h"
#include "pokerlib/table/module/TableModuleMessageIds.h"
#include "pokerlib/tests/support/CBroadcastWitness.h"
#include "pokerlib/tests/support/CFakeOneWindowModeManager.h"
#include "pokerlib/tests/support/CFrameworkSuite.h"
#include "pokerlib/tests/table/replayer/support/CReplayerTestTable.h"
#include "pokerlib/tests/table/seats/support/CSeatsStageFixture.h"
#include "pokerlib/tests/table/state/support/TableMessages.h"
#include "pokerlib/tests/ui/support/CViewStage.h"

using namespace ktvpokerlib;

namespace {

// The previous hand's text starts hidden, so the tests see the controller reveal it.
constexpr const char* INFO_LAYOUT = R"({"type": "group", "width": 320, "height": 240, "children": [
    {"type": "text", "id": "textCurrentHandId", "width": 200, "height": 20},
    {"type": "text", "id": "textPreviousHandId", "y": 20, "width": 200, "height": 20, "visible": false},
    {"type": "text", "id": "textGameTypeInfo", "y": 40, "width": 200, "height": 20},
    {"type": "text", "id": "textGameStakeInfo", "y": 60, "width": 200, "height": 20},
    {"type": "button", "id": "buttonOpenReplayerTable", "y": 80, "width": 40, "height": 20}]})";

// A two-seat hold'em table's update of the given hand.
CKtvObject HandUpdate(unsigned long long uHand)
{
    // Two calls differ in nothing but the "hid" number, so a change on the stage between two feeds
    // comes from the hand number alone. The number is spliced in unquoted, as a JSON number.
    return ktvpokertest::TableMessage(
        "tupdate", R"({"p":["c000001",1,0],"c":["Alva|player1",[1,1],[1000,1000],[0,0],[],"","","",0,1,0,0,0,0,)"
                   R"([0,0],20,0,10,0],"hid":)" +
                       std::to_string(uHand) + R"(,"tid":1001})");
}

// A table whose current state is a real table state.
class CInfoTable : public ktvpokertest::CSeatsTable {
public:
    // Handed out through a pointer, so a test can put another state in place while the controller
    // keeps the same table.
    CKtvPokerDataTableState* GetCurrentTableState() override { return m_pFedState; }
    CPokerTableParameters GetTableParameters() const override { return m_params; }
    CKtvPokerDataTableState m_fedState;
    // Starts at the table's own state; the load test points it at a second one.
    CKtvPokerDataTableState* m_pFedState = &m_fedState;
    CPokerTableParameters m_params;
};

class TableInfoCtrlTest : public ktvpokertest::CFrameworkSuite {
protected:
    void SetUp() override
    {
        CFrameworkSuite::SetUp();
        m_upStage = std::make_unique<ktvpokertest::CViewStage>();
        ASSERT_NE(m_upStage->Stage(), nullptr);
        ASSERT_NE(m_upStage->Add(INFO_LAYOUT), nullptr);
        m_upInfo = std::make_unique<CKtvPokerTableInfoCtrl>(&m_table);
        // Create receives just the current hand's text. The other texts and the button are reached
        // by the controller itself, which the tests see when those change too.
        ASSERT_TRUE(m_upInfo->Create(Object("textCurrentHandId"), nullptr));
    }
    void TearDown() override
    {
        // The controller goes first because it still refers to objects of the stage.
        m_upInfo.reset();
        m_upStage.reset();
    }
    std::shared_ptr<libzarn::IDisplayObject> Object(const char* pszId)
    {
        return m_upStage->Stage()->GetDisplayObjectPtr(std::string(pszId));
    }
    std::string Text(const char* pszId)
    {
        auto spObject = Object(pszId);
        auto* pText = spObject ? static_cast<libzarn::ITextField*>(
                                     spObject->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_TEXT_FIELD))
                               : nullptr;
        // The characters are copied into the returned string before a temporary made by GetText is
        // destroyed.
        return pText ? pText->GetText().c_str() : "<none>";
    }
    static std::string Label(const char* pszKey)
    {
        libzarn::CLangLocalizer* pLocalizer = libzarn::CBoss::GetInstance()->GetLangLocalizer(nullptr);
        // Expected texts are built from the labels in use, so the tests do not depend on one
        // language's wording. Without a localizer the key itself is returned.
        return pLocalizer ? pLocalizer->GetText(TKtvString<char>(pszKey), true).c_str() : pszKey;
    }
    void Feed(const CKtvObject& message)
    {
        // The message goes to the table state and not to the controller. What then changes on the
        // stage shows that the controller follows the state on its own. The first entry of "tags"
        // is passed along with the message as text.
        CKtvVariant tags;
        message.GetParameter("tags", tags);
        // The update changes display objects through the controller, so it runs with the stage
        // locked. The result is kept and asserted after Unlock, because a failing ASSERT_TRUE
        // returns at once and would leave the lock held.
        m_upStage->Stage()->Lock();
        const bool bApplied =
            m_table.m_pFedState->UpdateFromMessageData(message, dbread::String(dbread::At(tags, 0)));
        m_upStage->Stage()->Unlock();
        ASSERT_TRUE(bApplied);
    }

    bool ButtonShown() { return Object("buttonOpenReplayerTable")->GetVisible(); }
    // Hands the click straight to the controller, with no mouse position involved, and returns its
    // answer: 0 for consumed, -1 for not its own.
    int Click() { return m_upInfo->OnMessage(Object("buttonOpenReplayerTable").get(), libzarn::ZRM_LCLICK_END, {}); }

    CInfoTable m_table;
    ktvpokertest::CMapHandHistoryTable m_history;
    std::unique_ptr<ktvpokertest::CViewStage> m_upStage;
    std::unique_ptr<CKtvPokerTableInfoCtrl> m_upInfo;
};

TEST_F(TableInfoCtrlTest, TheCurrentAndPreviousHandsFollowTheStatesHands)
{
    EXPECT_FALSE(Object("textCurrentHandId")->GetVisible()) << "no hand yet";
    EXPECT_EQ(Text("textCurrentHandId"), "");
    // Over the three feeds 700001, 700001, 700002 the previous hand goes 0, 0, 700001. If the
    // repeated message counted as a new hand, 700001 would already stand beside itself after the
    // second feed.
    Feed(HandUpdate(700001));
    EXPECT_TRUE(Object("textCurrentHandId")->GetVisible());
    EXPECT_EQ(Text("textCurrentHandId"), Label("table.handId.hand") + "700001");
    EXPECT_FALSE(Object("textPreviousHandId")->GetVisible()) << "no previous hand yet";
    // A later message of the same hand leaves both as they are.
    Feed(HandUpdate(700001));
    EXPECT_FALSE(Object("textPreviousHandId")->GetVisible());
    EXPECT_EQ(m_upInfo->GetPreviousHandId(), 0u);
    Feed(HandUpdate(700002));
    EXPECT_EQ(Text("textCurrentHandId"), Label("table.handId.hand") + "700002");
    EXPECT_TRUE(Object("textPreviousHandId")->GetVisible());
    EXPECT_EQ(Text("textPreviousHandId"), Label("table.handId.previous") + "700001");
    EXPECT_EQ(Text("textGameTypeInfo"), Label("table.gameType.texas"));
    // The stakes are set by the caller, while the game type above was filled with no call from the
    // test. The reset below clears the stakes as well as the hands.
    m_upInfo->SetGameStakeText("$0.05/$0.10");
    EXPECT_EQ(Text("textGameStakeInfo"), "$0.05/$0.10");
    m_upInfo->ResetGameInfo();
    EXPECT_FALSE(Object("textCurrentHandId")->GetVisible());
    EXPECT_FALSE(Object("textPreviousHandId")->GetVisible());
    EXPECT_EQ(Text("textGameStakeInfo"), "");
    EXPECT_EQ(m_upInfo->GetCurrentHandId(), 0u);
}

TEST_F(TableInfoCtrlTest, AReplayerShowsNoPreviousHand)
{
    // Set before the first feed, so the previous hand is never written: its text is expected to be
    // empty, not merely hidden.
    m_table.m_bReplayer = true;
    Feed(HandUpdate(700001));
    Feed(HandUpdate(700002));
    EXPECT_EQ(Text("textCurrentHandId"), Label("table.handId.hand") + "700002");
    EXPECT_FALSE(Object("textPreviousHandId")->GetVisible());
    EXPECT_EQ(Text("textPreviousHandId"), "");
}

TEST_F(TableInfoCtrlTest, TheReplayerButtonNeedsThePreviousHandInTheHistory)
{
    // Given before the hands arrive, so the missing record of 700001, and not a missing history,
    // keeps the button hidden after the second hand.
    m_upInfo->SetHandHistoryTable(&m_history);
    Feed(HandUpdate(700001));
    EXPECT_FALSE(ButtonShown()) << "first hand: nothing to replay";
    Feed(HandUpdate(700002));
    EXPECT_FALSE(ButtonShown()) << "the history has no record of hand 700001 yet";
    m_history.Add(700001, "seats-instance", {"tupdate"});
    // The record was added without the controller being told; this message makes it look at the
    // history again.
    m_upInfo->OnMessage(nullptr, CKtvPokerTableInfoCtrl::ZRM_KTVPOKERLIB_TABLE_MODULE_READY, {});
    EXPECT_TRUE(ButtonShown());
    // In one-window mode only below the limit of opened games.
    auto spOneWindow = std::make_shared<ktvpokertest::CFakeOneWindowModeManager>();
    // Two of two games are open, which leaves no room for a replayer. With one open, 1 is below 2
    // and the button returns.
    spOneWindow->m_nLimit = 2;
    spOneWindow->m_nOpened = 2;
    m_upInfo->SetOneWindowModeManager(spOneWindow);
    // A language change refreshes the whole display, so the test uses it to have the button
    // decided anew without feeding another hand, which would also move the previous one.
    m_upInfo->OnMessage(nullptr, libzarn::ZRM_LANGUAGE_CHANGED, {});
    EXPECT_FALSE(ButtonShown());
    spOneWindow->m_nOpened = 1;
    m_upInfo->OnMessage(nullptr, libzarn::ZRM_LANGUAGE_CHANGED, {});
    EXPECT_TRUE(ButtonShown());
    // Never at a replayer or a spectated table.
    for (int nKind = 0; nKind < 2; ++nKind) {
        // Each round sets one flag and clears the other, so either one alone must hide the button.
        // The history record and the free window slot are still there and would otherwise show it.
        m_table.m_bReplayer = nKind == 0;
        m_table.m_nSpectating = nKind == 1 ? 1 : 0;
        m_upInfo->OnMessage(nullptr, libzarn::ZRM_LANGUAGE_CHANGED, {});
        EXPECT_FALSE(ButtonShown()) << nKind;
        EXPECT_FALSE(Object("textPreviousHandId")->GetVisible()) << nKind;
    }
}

TEST_F(TableInfoCtrlTest, TheReplayerButtonAsksForThePreviousHand)
{
    // Marks the table as a cash game: one id is set and both tournament ids are zero.
    m_table.m_params.m_nCashGameId = 31;
    m_table.m_params.m_uSngTournamentId = 0;
    m_table.m_params.m_uTournamentId = 0;
    // Created before the first click so that it hears every broadcast of the test. No history is
    // set here, so the request does not depend on one.
    ktvpokertest::CBroadcastWitness witness;
    EXPECT_EQ(Click(), 0) << "consumed even without a previous hand";
    EXPECT_TRUE(witness.Collect().empty());
    Feed(HandUpdate(700001));
    Feed(HandUpdate(700002));
    EXPECT_EQ(Click(), 0);
    const auto vecBroadcasts = witness.Collect();
    ASSERT_EQ(vecBroadcasts.size(), 1u);
    EXPECT_EQ(vecBroadcasts[0].id, ZRM_KTVPOKERLIB_OPEN_REPLAYER_TABLE);
    const CKtvVariant& payload = vecBroadcasts[0].payload;
    // The hand before the current 700002 is requested. The instance is the "seats-instance" of the
    // history test with "rp" put in front.
    EXPECT_EQ(dbread::UInt64(dbread::Find(payload, "handId")), 700001u);
    EXPECT_EQ(std::string(dbread::String(dbread::Find(payload, "instanceId")).c_str()), "rpseats-instance");
    EXPECT_EQ(dbread::Int(dbread::Find(payload, "cashgameId")), 31);
    EXPECT_EQ(dbread::Find(payload, "cashgameId")->GetType(), CKtvVariant::Type::INT);
    // Both tournament keys must be present although their ids are zero. With handId, instanceId
    // and cashgameId they make the five entries counted below, so an extra key would fail too.
    ASSERT_NE(dbread::Find(payload, "sngTournamentId"), nullptr);
    ASSERT_NE(dbread::Find(payload, "mttTournamentId"), nullptr);
    EXPECT_EQ(payload.AsMap().size(), 5u);
    EXPECT_EQ(m_upInfo->OnMessage(Object("textCurrentHandId").get(), libzarn::ZRM_LCLICK_END, {}), -1);
}

TEST_F(TableInfoCtrlTest, ALanguageChangeRereadsTheLabels)
{
    Feed(HandUpdate(42));
    EXPECT_EQ(Text("textCurrentHandId"), Label("table.handId.hand") + "42") << "no blank before the number";
    libzarn::CLangLocalizer* pLocalizer = libzarn::CBoss::GetInstance()->GetLangLocalizer(nullptr);
    ASSERT_NE(pLocalizer, nullptr);
    CKtvVariant labels;
    labels.AddToMap("table.handId.hand", "Mano #");
    // Replaces the label in the running localizer. The text on the stage is built again when the
    // message below arrives, from the new label and the remembered 42.
    pLocalizer->FillLanguageData(labels.AsMap(), "");
    m_upInfo->OnMessage(nullptr, libzarn::ZRM_LANGUAGE_CHANGED, {});
    EXPECT_EQ(Text("textCurrentHandId"), "Mano #42");
}

TEST_F(TableInfoCtrlTest, AStateMadeByALoadIsFollowedAfterTheReset)
{
    Feed(HandUpdate(700001));
    CKtvPokerDataTableState reloaded;
    // The swap comes before the reset, since the reset is where the controller turns to the
    // table's current state. In the other order it would go on following the old one and miss
    // 700005.
    m_table.m_pFedState = &reloaded;
    m_upInfo->ResetGameInfo();
    Feed(HandUpdate(700005));
    EXPECT_EQ(m_upInfo->GetCurrentHandId(), 700005u) << "the new state's hands";
    // The 700001 of the old state does not carry over, so the first hand after a load has no
    // previous one.
    EXPECT_EQ(m_upInfo->GetPreviousHandId(), 0u);
    Feed(HandUpdate(700006));
    EXPECT_EQ(m_upInfo->GetPreviousHandId(), 700005u);
}

} // namespace
