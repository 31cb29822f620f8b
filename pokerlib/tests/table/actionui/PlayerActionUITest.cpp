// The hero's action panel on a stage of the headless root window over a real table state: the buttons, amounts
// and presets a turn shows, one decision per turn (double clicks, held keys, clicks on buttons just shown, a
// click left over from an earlier action id), F1 to F4 with modifiers, right-click fold, fold to any bet, the
// Bet or Raise label, and the buttons kept through messages that do not end the turn.

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "framework/app/CDevice.h"
#include "framework/app/FrameworkMessageIds.h"
#include "framework/displayobj/DisplayObjectInterfaces.h"
#include "framework/displayobj/text/ITextField.h"
#include "framework/window/IWindow.h"
#include "pokerlib/table/actionui/CKtvPokerTablePlayerActionUI.h"
#include "pokerlib/table/actionui/CKtvPokerTablePlayerBetUI.h"
#include "pokerlib/db/DBValueReaders.h"
#include "framework/base/TRect.h"
#include "pokerlib/table/module/TableModuleMessageIds.h"
#include "pokerlib/tests/platform/support/CHeadlessFramework.h"
#include "framework/displayobj/text/IEditBox.h"
#include "pokerlib/connection/PokerApiRequests.h"
#include "pokerlib/tests/support/CFakeAppDatabase.h"
#include "pokerlib/tests/support/CFrameworkSuite.h"
#include "shared/json/KtvJsonFunctions.h"
#include "pokerlib/tests/support/CMessageRecorder.h"
#include "pokerlib/tests/table/actionui/support/CActionPanelTable.h"
#include "pokerlib/tests/ui/support/CViewStage.h"

using namespace ktvpokerlib;

namespace {

constexpr const char* PANEL = R"({"type": "group", "id": "tableActionUI", "width": 320, "height": 240, "children": [
    {"type": "group", "id": "buttonTablePlayerActionFold", "x": 0, "y": 200, "width": 60, "height": 30, "visible": false},
    {"type": "group", "id": "buttonTablePlayerActionCall", "x": 70, "y": 200, "width": 60, "height": 30, "visible": false,
     "children": [{"type": "text", "id": "textButtonTablePlayerActionCallAmount", "width": 60, "height": 20}]},
    {"type": "group", "id": "buttonTablePlayerActionCheck", "x": 70, "y": 200, "width": 60, "height": 30, "visible": false},
    {"type": "group", "id": "buttonTablePlayerActionBet", "x": 140, "y": 200, "width": 60, "height": 30, "visible": false,
     "children": [{"type": "text", "id": "textButtonTablePlayerActionBetAmount", "width": 60, "height": 20}]},
    {"type": "group", "id": "buttonTablePlayerActionRaise", "x": 140, "y": 200, "width": 60, "height": 30, "visible": false,
     "children": [{"type": "text", "id": "textButtonTablePlayerActionRaiseAmount", "width": 60, "height": 20}]},
    {"type": "group", "id": "checkboxFoldToAnyBet", "x": 0, "y": 160, "width": 60, "height": 20, "visible": false},
    {"type": "group", "id": "checkboxWaitForBB", "x": 0, "y": 130, "width": 60, "height": 20, "visible": false},
    {"type": "group", "id": "tableBetGroup", "x": 210, "y": 150, "width": 100, "height": 80, "visible": false, "children": [
        {"type": "group", "id": "betButtonMinus", "width": 20, "height": 20},
        {"type": "group", "id": "betButtonPlus", "x": 20, "width": 20, "height": 20},
        {"type": "text", "id": "betQuickButton0", "y": 30, "width": 25, "height": 20},
        {"type": "text", "id": "betQuickButton1", "x": 25, "y": 30, "width": 25, "height": 20},
        {"type": "text", "id": "betQuickButton2", "x": 50, "y": 30, "width": 25, "height": 20},
        {"type": "text", "id": "betQuickButton3", "x": 75, "y": 30, "width": 25, "height": 20},
        {"type": "editbox", "id": "betValueInput", "y": 55, "width": 100, "height": 20}]}]})";

// Fold, call 10000 and a raise from 20000 to 150000 with the pot amounts.
constexpr const char* UI_FOLD_CALL_RAISE = "[[0],[2,10000],[3,20000,150000,[30000,60000,90000,120000]]]";
constexpr const char* CHECK_BET = "[[1],[3,2000,500000,[500,1000,1500,2000]]]";
constexpr int kActionUISentinel = 999777;

class PlayerActionUITest : public ktvpokertest::CFrameworkSuite {
protected:
    void SetUp() override
    {
        CFrameworkSuite::SetUp();
        m_upStage = std::make_unique<ktvpokertest::CViewStage>();
        ASSERT_NE(m_upStage->Stage(), nullptr);
        m_spContainer = m_upStage->Add(PANEL);
        ASSERT_NE(m_spContainer, nullptr);
        m_spRecorder = std::make_shared<ktvpokertest::CMessageRecorder>();
        ktvpokertest::CHeadlessFramework::RootWindow()->RegisterWindowMessageCallback(m_spRecorder);
        m_spPanel = std::make_unique<CKtvPokerTablePlayerActionUI>(&m_table);
        m_spPanel->SetClock([this] { return m_tpNow; });
        ASSERT_TRUE(m_spPanel->Create(m_spContainer, nullptr));
        // Shortcuts and right-click fold on, as the user settings broadcast turns them on.
        Send(nullptr, ZRM_KTVPOKERLIB_GLOBAL_USER_SETTINGS_UPDATED,
             Json(R"({"tableFeatureActionKeyboardShortcuts": true, "tableFeatureRightClickFold": true})"));
    }
    void TearDown() override
    {
        m_spPanel.reset();
        ktvpokertest::CHeadlessFramework::RootWindow()->UnregisterWindowMessageCallback(m_spRecorder);
        m_spContainer.reset();
        m_upStage.reset();
    }

    static CKtvVariant Json(const char* psz) { return ktvpokertest::ParseTableJson(psz); }
    libzarn::IDisplayObject* Obj(const char* pszId) const { return m_upStage->Find(pszId).get(); }
    bool Visible(const char* pszId) const { return Obj(pszId)->GetVisible(); }
    std::string Text(const char* pszId) const
    {
        auto* pField =
            static_cast<libzarn::ITextField*>(Obj(pszId)->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_TEXT_FIELD));
        return pField ? std::string(pField->GetText().c_str()) : "<none>";
    }
    // Hands a message to the panel as the window's message thread does, under the stage lock.
    int Send(libzarn::IDisplayObject* pTarget, int nId, const CKtvVariant& payload = CKtvVariant())
    {
        m_upStage->Stage()->Lock();
        const int nResult = m_spPanel->OnMessage(pTarget, nId, payload);
        m_upStage->Stage()->Unlock();
        return nResult;
    }
    bool Turn(int nAid, const char* pszActions, int nStreet = 1)
    {
        m_upStage->Stage()->Lock();
        const bool bApplied = m_table.HeroTurn(nAid, pszActions, nStreet);
        m_upStage->Stage()->Unlock();
        m_tpNow += std::chrono::seconds(1); // the buttons have been on screen for a while
        return bApplied;
    }
    int Click(const char* pszId, int x = 0, int y = 0)
    {
        CKtvVariant payload;
        payload.AddToMap("xstage", CKtvVariant(x));
        payload.AddToMap("ystage", CKtvVariant(y));
        return Send(Obj(pszId), libzarn::ZRM_LCLICK_END, payload);
    }
    int Key(int nKey, const char* pszModifier = nullptr)
    {
        CKtvVariant payload;
        payload.AddToMap("key", CKtvVariant(nKey));
        if (pszModifier)
            payload.AddToMap(pszModifier, CKtvVariant(true));
        return Send(Obj("tableActionUI"), libzarn::ZRM_KEY_DOWN, payload);
    }
    // The decisions posted to the stage, once a sentinel posted after them arrived.
    std::vector<ktvpokertest::CMessageRecorder::SMessage> Decisions()
    {
        m_upStage->Stage()->PostFrameworkMessage(kActionUISentinel, CKtvVariant());
        EXPECT_EQ(m_spRecorder->WaitFor(kActionUISentinel, 1).size(), 1u);
        std::vector<ktvpokertest::CMessageRecorder::SMessage> vec;
        for (const int nId : {ZRM_KTVPOKERLIB_TABLE_ACTION_FOLD, ZRM_KTVPOKERLIB_TABLE_ACTION_CHECK,
                              ZRM_KTVPOKERLIB_TABLE_ACTION_CALL, ZRM_KTVPOKERLIB_TABLE_ACTION_BET})
            for (auto& message : m_spRecorder->WaitFor(nId, 0, std::chrono::milliseconds(0)))
                vec.push_back(message);
        m_spRecorder->Clear();
        return vec;
    }

    // Types the text into the bet box as the player does.
    void Type(const char* pszText)
    {
        libzarn::IDisplayObject* pInput = Obj("betValueInput");
        m_upStage->Stage()->Lock();
        pInput->SetFocusedState(true); // the player's text is not overwritten while he types
        dynamic_cast<libzarn::IEditBox*>(pInput)->SetText(pszText);
        pInput->DispatchEventWith(libzarn::IEditBox::EVENT_TEXT_CHANGED, false, nullptr);
        m_upStage->Stage()->Unlock();
    }

    ktvpokertest::CActionPanelTable m_table;
    std::unique_ptr<ktvpokertest::CViewStage> m_upStage;
    std::shared_ptr<libzarn::IDisplayObject> m_spContainer;
    std::shared_ptr<ktvpokertest::CMessageRecorder> m_spRecorder;
    std::unique_ptr<CKtvPokerTablePlayerActionUI> m_spPanel;
    std::chrono::steady_clock::time_point m_tpNow{std::chrono::hours(1)};
};

} // namespace

TEST_F(PlayerActionUITest, TurnShowsTheOfferedButtonsAmountsAndPresets)
{
    ASSERT_TRUE(Turn(6, UI_FOLD_CALL_RAISE));
    EXPECT_TRUE(Visible("buttonTablePlayerActionFold"));
    EXPECT_TRUE(Visible("buttonTablePlayerActionCall"));
    EXPECT_FALSE(Visible("buttonTablePlayerActionCheck"));
    EXPECT_EQ(Text("textButtonTablePlayerActionCallAmount"), "10000");
    EXPECT_TRUE(Visible("tableBetGroup"));
    // Nobody has put chips in this round: Bet, with the minimum.
    EXPECT_TRUE(Visible("buttonTablePlayerActionBet"));
    EXPECT_FALSE(Visible("buttonTablePlayerActionRaise"));
    EXPECT_EQ(Text("textButtonTablePlayerActionBetAmount"), "20000");
    EXPECT_EQ(Text("betQuickButton0"), "half");
    EXPECT_EQ(Text("betQuickButton3"), "allIn");
    CKtvPokerTablePlayerBetUI* pBet = m_spPanel->GetCurrentBetUI();
    ASSERT_NE(pBet, nullptr);
    EXPECT_EQ(pBet->GetQuickValue(0), 60000);
    EXPECT_EQ(pBet->GetQuickValue(2), 120000);
    EXPECT_EQ(pBet->GetQuickValue(3), 150000);
    EXPECT_EQ(m_spRecorder->WaitFor(ZRM_KTVPOKERLIB_TABLE_ATTENTION_REQUIRED, 1).size(), 1u);
    // A check entry hides fold and call.
    ASSERT_TRUE(Turn(7, CHECK_BET));
    EXPECT_TRUE(Visible("buttonTablePlayerActionCheck"));
    EXPECT_FALSE(Visible("buttonTablePlayerActionFold"));
    EXPECT_FALSE(Visible("buttonTablePlayerActionCall"));
}

TEST_F(PlayerActionUITest, EachTurnSendsOneDecision)
{
    ASSERT_TRUE(Turn(6, UI_FOLD_CALL_RAISE));
    Click("buttonTablePlayerActionCall");
    Click("buttonTablePlayerActionCall");
    Key(114); // F3 raises, but the turn is decided
    auto vec = Decisions();
    ASSERT_EQ(vec.size(), 1u);
    EXPECT_EQ(vec[0].id, ZRM_KTVPOKERLIB_TABLE_ACTION_CALL);
    EXPECT_EQ(vec[0].payload.AsInt64(), 10000);
    // The next turn takes a decision again; a held key repeats nothing.
    ASSERT_TRUE(Turn(8, UI_FOLD_CALL_RAISE));
    CKtvVariant repeat;
    repeat.AddToMap("key", CKtvVariant(114));
    repeat.AddToMap("autorepeat", CKtvVariant(true));
    EXPECT_EQ(Send(Obj("tableActionUI"), libzarn::ZRM_KEY_DOWN, repeat), -1);
    Key(114);
    Send(Obj("tableActionUI"), libzarn::ZRM_KEY_DOWN, repeat);
    vec = Decisions();
    ASSERT_EQ(vec.size(), 1u);
    EXPECT_EQ(vec[0].id, ZRM_KTVPOKERLIB_TABLE_ACTION_BET);
    EXPECT_EQ(vec[0].payload.AsInt64(), 20000);
}

TEST_F(PlayerActionUITest, ClicksOnButtonsJustShownOrOnAnEarlierActionAreDropped)
{
    ASSERT_TRUE(Turn(6, UI_FOLD_CALL_RAISE));
    m_tpNow -= std::chrono::seconds(1) - std::chrono::milliseconds(100); // shown 100 ms ago
    Click("buttonTablePlayerActionCall");
    EXPECT_TRUE(Decisions().empty());
    m_tpNow += CKtvPokerTablePlayerActionUI::MIN_VISIBLE_BEFORE_CLICK;
    // Another seat acted meanwhile (the state's action id moved on); the buttons stay, the click is stale.
    m_upStage->Stage()->Lock();
    ASSERT_TRUE(m_table.Apply(ktvpokertest::HandMessage({.strKind = "act", .nAid = 9, .nStreet = 1})));
    m_upStage->Stage()->Unlock();
    EXPECT_TRUE(Visible("buttonTablePlayerActionCall"));
    Click("buttonTablePlayerActionCall");
    EXPECT_TRUE(Decisions().empty());
    ASSERT_TRUE(Turn(10, UI_FOLD_CALL_RAISE));
    Click("buttonTablePlayerActionCall");
    EXPECT_EQ(Decisions().size(), 1u);
}

TEST_F(PlayerActionUITest, FoldClickCarriesTheCostAndAPositionWithinTheButton)
{
    // The fold button here is a plain group of 60 x 30 at (0, 200): a click a quarter across and half down it.
    ASSERT_TRUE(Turn(6, UI_FOLD_CALL_RAISE));
    Click("buttonTablePlayerActionFold", 15, 215);
    const auto vec = Decisions();
    ASSERT_EQ(vec.size(), 1u);
    EXPECT_EQ(vec[0].id, ZRM_KTVPOKERLIB_TABLE_ACTION_FOLD);
    EXPECT_EQ(dbread::Int64(vec[0].payload.GetFromMap("cost")), 10000);
    EXPECT_EQ(dbread::Int(vec[0].payload.GetFromMap("hPos"), -1), 250);
    EXPECT_EQ(dbread::Int(vec[0].payload.GetFromMap("vPos"), -1), 500);
}

TEST_F(PlayerActionUITest, FunctionKeysActOnTheVisibleButtonsWithoutModifiers)
{
    struct SCase {
        const char* pszName;
        const char* pszActions;
        int nKey;
        const char* pszModifier;
        int nExpected; // 0 for nothing sent
    };
    const SCase aCases[] = {
        {"F1 folds", UI_FOLD_CALL_RAISE, 112, nullptr, ZRM_KTVPOKERLIB_TABLE_ACTION_FOLD},
        {"F2 calls", UI_FOLD_CALL_RAISE, 113, nullptr, ZRM_KTVPOKERLIB_TABLE_ACTION_CALL},
        {"F2 checks", CHECK_BET, 113, nullptr, ZRM_KTVPOKERLIB_TABLE_ACTION_CHECK},
        {"F3 raises", UI_FOLD_CALL_RAISE, 114, nullptr, ZRM_KTVPOKERLIB_TABLE_ACTION_BET},
        {"F3 calls without a bet", "[[0],[2,500]]", 114, nullptr, ZRM_KTVPOKERLIB_TABLE_ACTION_CALL},
        {"F1 after a check hid Fold", CHECK_BET, 112, nullptr, 0},
        {"shift", UI_FOLD_CALL_RAISE, 113, "shift", 0},
        {"ctrl", UI_FOLD_CALL_RAISE, 113, "ctrl", 0},
        {"alt", UI_FOLD_CALL_RAISE, 112, "alt", 0},
        {"cmd", UI_FOLD_CALL_RAISE, 113, "cmd", 0},
        {"another key", UI_FOLD_CALL_RAISE, 116, nullptr, 0},
    };
    int nAid = 10;
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.pszName);
        ASSERT_TRUE(Turn(++nAid, c.pszActions));
        Key(c.nKey, c.pszModifier);
        const auto vec = Decisions();
        if (c.nExpected == 0) {
            EXPECT_TRUE(vec.empty());
        } else {
            ASSERT_EQ(vec.size(), 1u);
            EXPECT_EQ(vec[0].id, c.nExpected);
        }
    }
    // F4 without instant bet only puts the amount at the maximum; with instant bet on it also bets it.
    ASSERT_TRUE(Turn(++nAid, UI_FOLD_CALL_RAISE));
    EXPECT_EQ(Key(115), -1);
    EXPECT_EQ(m_spPanel->GetCurrentBetUI()->GetBetValue(), 150000);
    EXPECT_TRUE(Decisions().empty());
    Send(nullptr, ZRM_KTVPOKERLIB_GLOBAL_USER_SETTINGS_UPDATED,
         Json(R"({"tableFeatureActionKeyboardShortcutsInstantBet": true})"));
    ASSERT_TRUE(Turn(++nAid, UI_FOLD_CALL_RAISE));
    EXPECT_EQ(Key(115), 0);
    const auto vec = Decisions();
    ASSERT_EQ(vec.size(), 1u);
    EXPECT_EQ(vec[0].payload.AsInt64(), 150000);
    // Shortcuts switched off send nothing.
    Send(nullptr, ZRM_KTVPOKERLIB_GLOBAL_USER_SETTINGS_UPDATED, Json(R"({"tableFeatureActionKeyboardShortcuts": false})"));
    ASSERT_TRUE(Turn(++nAid, UI_FOLD_CALL_RAISE));
    EXPECT_EQ(Key(113), -1);
    EXPECT_TRUE(Decisions().empty());
}

TEST_F(PlayerActionUITest, KeysAndRightClicksActOnlyAtThisTable)
{
    ASSERT_TRUE(Turn(6, UI_FOLD_CALL_RAISE));
    // A key aimed at another stage of the window, and a right click there, leave this table alone.
    ktvpokertest::CViewStage other;
    auto spElsewhere = other.Add(R"({"type": "group", "id": "elsewhere", "width": 10, "height": 10})");
    CKtvVariant f2;
    f2.AddToMap("key", CKtvVariant(113));
    EXPECT_EQ(Send(spElsewhere.get(), libzarn::ZRM_KEY_DOWN, f2), -1);
    EXPECT_EQ(Send(spElsewhere.get(), libzarn::ZRM_RCLICK_END), -1);
    EXPECT_TRUE(Decisions().empty());
    // A right click on this table folds.
    EXPECT_EQ(Send(Obj("tableActionUI"), libzarn::ZRM_RCLICK_END), 0);
    const auto vec = Decisions();
    ASSERT_EQ(vec.size(), 1u);
    EXPECT_EQ(vec[0].id, ZRM_KTVPOKERLIB_TABLE_ACTION_FOLD);
}

TEST_F(PlayerActionUITest, RightClickChecksWhenNeitherTheBoxNorFoldIsShown)
{
    ASSERT_TRUE(Turn(6, CHECK_BET));
    EXPECT_EQ(Send(Obj("tableActionUI"), libzarn::ZRM_RCLICK_END), 0);
    const auto vec = Decisions();
    ASSERT_EQ(vec.size(), 1u);
    EXPECT_EQ(vec[0].id, ZRM_KTVPOKERLIB_TABLE_ACTION_CHECK);
}

TEST_F(PlayerActionUITest, FoldToAnyBetFoldsAtOnceUnlessCheckIsOffered)
{
    // Another seat's turn: the hero waits and the box is offered.
    ASSERT_TRUE(Turn(6, "[]"));
    EXPECT_TRUE(Visible("checkboxFoldToAnyBet"));
    EXPECT_FALSE(Visible("buttonTablePlayerActionFold"));
    Obj("checkboxFoldToAnyBet")->SetSelectedState(true);
    // Offered check: no fold, the alert is allowed again and the turn shows.
    ASSERT_TRUE(Turn(7, CHECK_BET));
    EXPECT_TRUE(Decisions().empty());
    EXPECT_TRUE(Visible("buttonTablePlayerActionCheck"));
    EXPECT_FALSE(Visible("checkboxFoldToAnyBet"));
    ASSERT_FALSE(m_table.m_vecAlerts.empty());
    EXPECT_TRUE(m_table.m_vecAlerts.back());
    // Offered a call: folded at once with cost 1, box unticked, turn cleared.
    ASSERT_TRUE(Turn(8, UI_FOLD_CALL_RAISE));
    const auto vec = Decisions();
    ASSERT_EQ(vec.size(), 1u);
    EXPECT_EQ(vec[0].id, ZRM_KTVPOKERLIB_TABLE_ACTION_FOLD);
    EXPECT_EQ(dbread::Int64(vec[0].payload.GetFromMap("cost")), 1);
    EXPECT_FALSE(Obj("checkboxFoldToAnyBet")->GetSelectedState());
    EXPECT_FALSE(Visible("buttonTablePlayerActionCall"));
}

TEST_F(PlayerActionUITest, TableClearingTheTurnHidesButtonsAndBetControl)
{
    ASSERT_TRUE(Turn(6, UI_FOLD_CALL_RAISE));
    m_upStage->Stage()->Lock();
    m_spPanel->ClearTurn();
    m_upStage->Stage()->Unlock();
    for (const char* pszId : {"buttonTablePlayerActionFold", "buttonTablePlayerActionCall", "buttonTablePlayerActionBet",
                              "buttonTablePlayerActionRaise", "tableBetGroup"})
        EXPECT_FALSE(Visible(pszId)) << pszId;
}

// The bet box's text is written once a turn, when the turn's limits come; a cleared turn's amount is written when
// the box shows again. Either way the box, once shown, holds the amount the bet control holds.
TEST_F(PlayerActionUITest, TheShownBetBoxHoldsTheBetControlsAmount)
{
    const auto inputText = [this] {
        return std::string(dynamic_cast<libzarn::IEditBox*>(Obj("betValueInput"))->GetText().c_str());
    };
    const auto amountText = [this](CKtvPokerTablePlayerBetUI* pBet) {
        return std::string(m_table.FormatMoney(pBet->GetBetValue() + pBet->GetMot(), MONEY_FORMAT_PLAIN_CREDITS,
                                               IKtvPokerTable::SPECIAL_CHIPS_FORMAT_BB_SPACED).c_str());
    };
    for (int nAid = 6; nAid < 9; ++nAid) {
        SCOPED_TRACE(nAid);
        ASSERT_TRUE(Turn(nAid, UI_FOLD_CALL_RAISE));
        CKtvPokerTablePlayerBetUI* pBet = m_spPanel->GetCurrentBetUI();
        ASSERT_NE(pBet, nullptr);
        ASSERT_TRUE(Visible("tableBetGroup"));
        EXPECT_EQ(pBet->GetBetValue(), 20000);
        EXPECT_EQ(inputText(), amountText(pBet));
        m_upStage->Stage()->Lock();
        m_spPanel->ClearTurn();
        const bool bShown = pBet->Show(true);
        m_upStage->Stage()->Unlock();
        ASSERT_TRUE(bShown);
        EXPECT_EQ(pBet->GetBetValue(), 0);
        EXPECT_EQ(inputText(), amountText(pBet));
        m_upStage->Stage()->Lock();
        pBet->Show(false);
        m_upStage->Stage()->Unlock();
    }
}

TEST_F(PlayerActionUITest, TypedAmountIsSentOnEnterOnlyWhenTakenAsTyped)
{
    ASSERT_TRUE(Turn(6, UI_FOLD_CALL_RAISE));
    Type("300");
    EXPECT_EQ(m_spPanel->GetCurrentBetUI()->GetBetValue(), 30000);
    EXPECT_EQ(Send(Obj("betValueInput"), libzarn::ZRM_EN_ENTER), 0);
    auto vec = Decisions();
    ASSERT_EQ(vec.size(), 1u);
    EXPECT_EQ(vec[0].id, ZRM_KTVPOKERLIB_TABLE_ACTION_BET);
    EXPECT_EQ(vec[0].payload.AsInt64(), 30000);
    // Above the maximum: neither Enter nor the Raise button sends it.
    ASSERT_TRUE(Turn(7, UI_FOLD_CALL_RAISE));
    Type("2000");
    Send(Obj("betValueInput"), libzarn::ZRM_EN_ENTER);
    Type("2000");
    Click("buttonTablePlayerActionBet");
    EXPECT_TRUE(Decisions().empty());
    // Enter without typing sends nothing.
    ASSERT_TRUE(Turn(8, UI_FOLD_CALL_RAISE));
    EXPECT_EQ(Send(Obj("betValueInput"), libzarn::ZRM_EN_ENTER), 0);
    EXPECT_TRUE(Decisions().empty());
}

TEST_F(PlayerActionUITest, WaitForBigBlindAsksOnceBeforePostingEarly)
{
    ktvpokertest::CScopedAppDatabase database;
    std::mutex mutexRequests;
    std::vector<std::string> vecRequests;
    pokerapi::helpers::SetRequestSink([&](const CKtvObject& request, const TKtvString<char>&, bool) {
        std::lock_guard<std::mutex> lock(mutexRequests);
        vecRequests.push_back(KtvJsonStringify(request, false).c_str());
        return true;
    });
    auto requests = [&] {
        std::lock_guard<std::mutex> lock(mutexRequests);
        return vecRequests;
    };
    libzarn::IDisplayObject* pBox = Obj("checkboxWaitForBB");
    // Unticked by the player, not yet informed: the confirmation, nothing sent.
    pBox->SetSelectedState(false);
    Click("checkboxWaitForBB");
    ASSERT_EQ(m_table.m_vecBoxes.size(), 1u);
    EXPECT_EQ(m_table.m_vecBoxes[0].m_strText, "table.dialogs.earlyBBConfirmation");
    EXPECT_EQ(m_table.m_vecBoxes[0].m_nButtons, 2);
    EXPECT_TRUE(m_spPanel->IsEarlyBBBoxShown());
    EXPECT_TRUE(requests().empty());
    CKtvVariant informed;
    ASSERT_TRUE(database->m_settings.GetValue("postEarlyBBInformed", informed));
    EXPECT_TRUE(informed.AsBool());
    // Declined: ticked again.
    m_table.m_vecBoxes[0].m_fnResult(1, CKtvVariant());
    EXPECT_TRUE(pBox->GetSelectedState());
    EXPECT_TRUE(requests().empty());
    // Informed already: unticking posts early at once.
    pBox->SetSelectedState(false);
    Click("checkboxWaitForBB");
    EXPECT_EQ(m_table.m_vecBoxes.size(), 1u);
    ASSERT_EQ(requests().size(), 1u);
    EXPECT_NE(requests()[0].find("\"postearly\":1"), std::string::npos) << requests()[0];
    // Confirmed (button 0) after a fresh question.
    database->m_settings.Set("postEarlyBBInformed", CKtvVariant(false));
    Click("checkboxWaitForBB");
    ASSERT_EQ(m_table.m_vecBoxes.size(), 2u);
    m_table.m_vecBoxes[1].m_fnResult(0, CKtvVariant());
    EXPECT_EQ(requests().size(), 2u);
    EXPECT_FALSE(m_spPanel->IsEarlyBBBoxShown());
    pokerapi::helpers::SetRequestSink({});
}

TEST_F(PlayerActionUITest, PostEarlyStateTicksOrHidesTheWaitForBigBlindBox)
{
    libzarn::IDisplayObject* pBox = Obj("checkboxWaitForBB");
    Send(pBox, 109232, Json(R"({"postearly": 0})"));
    EXPECT_TRUE(pBox->GetVisible());
    EXPECT_TRUE(pBox->GetSelectedState());
    Send(pBox, 109232, Json(R"({"postearly": 1})"));
    EXPECT_TRUE(pBox->GetVisible());
    EXPECT_FALSE(pBox->GetSelectedState());
    Send(pBox, 109232, Json(R"({"postearly": "0"})"));
    EXPECT_FALSE(pBox->GetVisible());
    Send(pBox, 109232, Json(R"({"postearly": 0})"));
    Send(pBox, 109232, Json(R"({})"));
    EXPECT_FALSE(pBox->GetVisible());
}

namespace {

TEST_F(PlayerActionUITest, ATurnReopenedAfterItsDecisionWasLostTakesOneClickAgain)
{
    ASSERT_TRUE(Turn(6, FOLD_CALL_RAISE));
    Click("buttonTablePlayerActionCall");
    ASSERT_EQ(Decisions().size(), 1u);
    // The same turn shown again while its decision stands takes none.
    ASSERT_TRUE(Turn(6, FOLD_CALL_RAISE));
    Click("buttonTablePlayerActionCall");
    EXPECT_TRUE(Decisions().empty());
    // The table tells that the decision never reached the server; the server asks for the same turn again.
    m_upStage->Stage()->Lock();
    m_spPanel->ReopenDecision();
    m_upStage->Stage()->Unlock();
    ASSERT_TRUE(Turn(6, FOLD_CALL_RAISE));
    Click("buttonTablePlayerActionCall");
    Click("buttonTablePlayerActionCall");
    const auto vec = Decisions();
    ASSERT_EQ(vec.size(), 1u);
    EXPECT_EQ(vec[0].id, ZRM_KTVPOKERLIB_TABLE_ACTION_CALL);
}

} // namespace
