// The bet calculator keypad on a stage of the headless root window, opened from the calculator bet control: key
// sequences with the text, the value and the keys' enabled states they leave, the showing and hiding messages, one
// submitted amount per showing, and the round-total limits the control hands over (from its slider when it has one).

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/app/FrameworkMessageIds.h"
#include "framework/displayobj/DisplayObjectInterfaces.h"
#include "framework/displayobj/text/ITextField.h"
#include "framework/window/IWindow.h"
#include "pokerlib/app/PokerLibMessageIds.h"
#include "pokerlib/table/actionui/CKtvPokerTableBetCalculatorKeys.h"
#include "pokerlib/table/actionui/CKtvPokerTablePlayerBetUIWithCalc.h"
#include "pokerlib/table/actionui/CKtvPokerTablePlayerEnterBetCalculatorView.h"
#include "pokerlib/tests/platform/support/CHeadlessFramework.h"
#include "pokerlib/tests/support/CFrameworkSuite.h"
#include "pokerlib/tests/support/CMessageRecorder.h"
#include "pokerlib/tests/table/actionui/support/CActionPanelTable.h"
#include "pokerlib/tests/ui/support/CViewStage.h"

using namespace ktvpokerlib;

namespace {

// There is no slider here, so the control keeps the limits itself; the slider test adds its own
// group. Plain groups are enough for the keys, since these tests read state and never pixels. Only
// the typed value and the quick button are text objects.
constexpr const char* LAYOUT = R"({"type": "group", "id": "calcRoot", "width": 320, "height": 240, "children": [
    {"type": "group", "id": "tableBetGroup", "x": 210, "y": 150, "width": 100, "height": 80, "children": [
        {"type": "group", "id": "betButtonMinus", "width": 20, "height": 20},
        {"type": "group", "id": "betButtonPlus", "x": 20, "width": 20, "height": 20},
        {"type": "group", "id": "betButtonReset", "x": 40, "width": 20, "height": 20},
        {"type": "group", "id": "betButtonOpenCalculator", "x": 60, "width": 20, "height": 20},
        {"type": "text", "id": "betQuickButton0", "y": 30, "width": 25, "height": 20}]},
    {"type": "group", "id": "calc", "x": 10, "y": 10, "width": 150, "height": 140, "visible": false, "children": [
        {"type": "text", "id": "calcTextBetValue", "width": 150, "height": 20},
        {"type": "group", "id": "calcButtonDigit0", "y": 25, "width": 20, "height": 20},
        {"type": "group", "id": "calcButtonDigit1", "x": 25, "y": 25, "width": 20, "height": 20},
        {"type": "group", "id": "calcButtonDigit2", "x": 50, "y": 25, "width": 20, "height": 20},
        {"type": "group", "id": "calcButtonDigit3", "x": 75, "y": 25, "width": 20, "height": 20},
        {"type": "group", "id": "calcButtonDigit4", "x": 100, "y": 25, "width": 20, "height": 20},
        {"type": "group", "id": "calcButtonDigit5", "y": 50, "width": 20, "height": 20},
        {"type": "group", "id": "calcButtonDigit6", "x": 25, "y": 50, "width": 20, "height": 20},
        {"type": "group", "id": "calcButtonDigit7", "x": 50, "y": 50, "width": 20, "height": 20},
        {"type": "group", "id": "calcButtonDigit8", "x": 75, "y": 50, "width": 20, "height": 20},
        {"type": "group", "id": "calcButtonDigit9", "x": 100, "y": 50, "width": 20, "height": 20},
        {"type": "group", "id": "calcButtonDecimal", "y": 75, "width": 20, "height": 20},
        {"type": "group", "id": "calcButtonDelete", "x": 25, "y": 75, "width": 20, "height": 20},
        {"type": "group", "id": "calcButtonBetDecrease", "x": 50, "y": 75, "width": 20, "height": 20},
        {"type": "group", "id": "calcButtonBetIncrease", "x": 75, "y": 75, "width": 20, "height": 20},
        {"type": "group", "id": "calcButtonSubmit", "y": 100, "width": 45, "height": 20},
        {"type": "group", "id": "calcButtonClose", "x": 50, "y": 100, "width": 45, "height": 20}]}]})";

// An id that marks the end of a batch. It must differ from the ids the controls post, because a
// wait for it would otherwise end early.
constexpr int kSentinel = 999778;

// The panel's table with the hand's big blind the test sets.
class CCalculatorTable : public ktvpokertest::CActionPanelTable {
public:
    // Big-blind cases convert typed amounts with this value: with 20, typing 2.5 means 50. Cases
    // that work in plain amounts leave it at 0.
    int64_t GetCachedHandBigBlindValue() override { return m_llBigBlind; }
    int64_t m_llBigBlind = 0;
};

class BetCalculatorTest : public ktvpokertest::CFrameworkSuite {
protected:
    void SetUp() override
    {
        CFrameworkSuite::SetUp();
        m_upStage = std::make_unique<ktvpokertest::CViewStage>();
        ASSERT_NE(m_upStage->Stage(), nullptr);
        // The layout is added before the recorder is registered, and the Drain at the end of SetUp
        // discards what was still on its way, so a test starts with an empty recorder.
        m_spRoot = m_upStage->Add(LAYOUT);
        ASSERT_NE(m_spRoot, nullptr);
        m_spRecorder = std::make_shared<ktvpokertest::CMessageRecorder>();
        ktvpokertest::CHeadlessFramework::RootWindow()->RegisterWindowMessageCallback(m_spRecorder);
        Drain();
    }
    void TearDown() override
    {
        // The control goes first, while the stage objects it works on still exist. Its last
        // messages are then drained before the recorder is unregistered, and the stage is released
        // at the end.
        m_upControl.reset();
        // What the control posted reaches this recorder, never the next test's.
        if (m_upStage && m_upStage->Stage())
            Drain();
        ktvpokertest::CHeadlessFramework::RootWindow()->UnregisterWindowMessageCallback(m_spRecorder);
        m_spRoot.reset();
        m_upStage.reset();
    }

    // The calculator bet control on the bet group with the given limits (chips to add), shown as a turn shows it.
    void MakeControl(int64_t llMin, int64_t llMax, int64_t llMot, int64_t llStep)
    {
        // Replaces the control of an earlier call. The ASSERT below returns from this helper only,
        // so a failed Create does not by itself stop the calling test.
        m_upControl = std::make_unique<CKtvPokerTablePlayerBetUIWithCalc>(&m_table, nullptr);
        CKtvVariant params;
        params.AddToMap("calculatorViewContainerId", CKtvVariant("calc"));
        m_upControl->SetCreationParams(params);
        ASSERT_TRUE(m_upControl->Create(m_upStage->Find("tableBetGroup"), nullptr));
        Locked([&] {
            // llMot is what the hero already has in front. The control counts chips to add, while
            // the keypad counts the round total: limits of 200 to 1000 with llMot 50 become 250 to
            // 1050 on the keypad.
            m_upControl->SetBetLimits(llMin, llMax, llMot, llStep);
            m_upControl->Show(true);
        });
    }
    template <typename Fn>
    void Locked(Fn&& fn)
    {
        m_upStage->Stage()->Lock();
        fn();
        m_upStage->Stage()->Unlock();
    }
    libzarn::IDisplayObject* Obj(const char* pszId) const { return m_upStage->Find(pszId).get(); }
    int Click(const std::string& strId)
    {
        // OnMessage gives 0 for a click it took and -1 for one it did not, such as a click on a
        // key of the hidden keypad. The start value -1 reads as not taken.
        int nResult = -1;
        Locked([&] { nResult = m_upControl->OnMessage(Obj(strId.c_str()), libzarn::ZRM_LCLICK_END, CKtvVariant()); });
        return nResult;
    }
    // Presses keys written as digits, "." decimal, "<" delete, "-" decrease, "+" increase.
    void Press(const std::string& strKeys)
    {
        // Any character without a meaning of its own is appended to "Digit", so '7' clicks
        // calcButtonDigit7 and only 0 to 9 name keys of the layout. The click must return 0 even
        // for a key that has become disabled, as when '+' is pressed again at the maximum.
        for (const char c : strKeys) {
            std::string strKey = c == '.' ? "Decimal" : c == '<' ? "Delete" : c == '-' ? "BetDecrease"
                               : c == '+' ? "BetIncrease" : std::string("Digit") + c;
            EXPECT_EQ(Click("calcButton" + strKey), 0) << strKey;
        }
    }
    std::string Text() const
    {
        // Find gives the general display object, so the text field is obtained through its
        // interface id. The cast is right only as long as the id and the type name the same
        // interface.
        auto* pField = static_cast<libzarn::ITextField*>(
            Obj("calcTextBetValue")->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_TEXT_FIELD));
        return std::string(pField->GetText().c_str());
    }
    // Submit, delete, decrease, increase and decimal point: "1" enabled, "0" disabled.
    std::string EnabledKeys() const
    {
        std::string str;
        // The order of this list fixes the meaning of the strings in the tests. "11101" is
        // everything enabled except increase, and "00011" is only increase and the decimal point
        // enabled.
        for (const char* pszId : {"calcButtonSubmit", "calcButtonDelete", "calcButtonBetDecrease",
                                  "calcButtonBetIncrease", "calcButtonDecimal"})
            str += Obj(pszId)->GetEnabled() ? '1' : '0';
        return str;
    }
    // Waits until everything posted so far has been offered to the recorder, then forgets it.
    void Drain()
    {
        // This relies on messages arriving in the order they were posted: once the sentinel is
        // recorded, everything posted before it has been recorded too and can be cleared.
        m_upStage->Stage()->PostFrameworkMessage(kSentinel, CKtvVariant());
        EXPECT_EQ(m_spRecorder->WaitFor(kSentinel, 1).size(), 1u);
        m_spRecorder->Clear();
    }
    // Delivers the messages the calculator posted (up to a sentinel) to the control, as the stage's window does.
    std::vector<ktvpokertest::CMessageRecorder::SMessage> Deliver()
    {
        m_upStage->Stage()->PostFrameworkMessage(kSentinel, CKtvVariant());
        EXPECT_EQ(m_spRecorder->WaitFor(kSentinel, 1).size(), 1u);
        std::vector<ktvpokertest::CMessageRecorder::SMessage> vec;
        // The result is grouped by id in this order and not by arrival: shown first, then hidden,
        // then the entered value. Tests index into it on that basis, so after opening and
        // submitting, the amount is element 2.
        for (const int nId : {ZRM_KTVPOKERLIB_BET_CALCULATOR_VIEW_SHOWN, ZRM_KTVPOKERLIB_BET_CALCULATOR_VIEW_HIDDEN,
                              ZRM_KTVPOKERLIB_BET_CALC_VALUE_ENTERED})
            for (auto& message : m_spRecorder->WaitFor(nId, 0, std::chrono::milliseconds(0)))
                vec.push_back(message);
        // Cleared before the messages are handed over, so that anything the control posts while
        // handling them stays recorded for the next call.
        m_spRecorder->Clear();
        for (const auto& message : vec)
            Locked([&] { m_upControl->OnMessage(m_upStage->Stage(), message.id, message.payload); });
        return vec;
    }
    CKtvPokerTablePlayerEnterBetCalculatorView* View() const { return m_upControl->GetCalculatorView(); }

    // Declared before the control, which holds a pointer to it, so it is also destroyed after the
    // control.
    CCalculatorTable m_table;
    std::unique_ptr<ktvpokertest::CViewStage> m_upStage;
    std::shared_ptr<libzarn::IDisplayObject> m_spRoot;
    std::shared_ptr<ktvpokertest::CMessageRecorder> m_spRecorder;
    std::unique_ptr<CKtvPokerTablePlayerBetUIWithCalc> m_upControl;
};

TEST_F(BetCalculatorTest, KeySequencesGiveTheTextValueAndKeyStates)
{
    struct SCase {
        const char* pszName;
        bool bTournament;
        bool bInBB;
        int64_t llBigBlind;
        int64_t llMin;
        int64_t llMax;
        int64_t llStep;
        const char* pszKeys;
        const char* pszText;
        int64_t llValue;
        const char* pszEnabled; // submit, delete, decrease, increase, decimal
    };
    // Typed amounts count in hundredths: "1.5" is 150. A plain amount outside the limits is kept
    // as typed and only changes the key states: 150 under a minimum of 200 disables submit and
    // decrease. A big-blind amount is held to the limits at once: 1 BB of 20 is 20 and becomes 40.
    // Step keys start at the minimum when nothing is typed, so four increases of 300 run 200, 500,
    // 800 and 1000. They also write the amount itself, "200" for 200, where typing 2 gives the
    // same value.
    const SCase cases[] = {
        {"nothing typed", false, false, 0, 200, 1000, 100, "", "", 0, "00011"},
        {"decimal point twice", false, false, 0, 200, 1000, 100, "1..5", "1.5", 150, "01010"},
        {"delete on empty text", false, false, 0, 200, 1000, 100, "<", "", 0, "00011"},
        {"delete the last character", false, false, 0, 200, 1000, 100, "25<", "2", 200, "11011"},
        {"decrease at the minimum", false, false, 0, 200, 1000, 100, "--", "200", 200, "11011"},
        {"increase up to the maximum", false, false, 0, 200, 1000, 300, "++++", "1000", 1000, "11101"},
        {"two decimals", false, false, 0, 0, 1000, 100, "3.25", "3.25", 325, "11110"},
        {"cash in big blinds, bb 20", false, true, 20, 40, 5000, 20, "2.5", "2.5 BB", 50, "11110"},
        {"big blinds below the minimum give it", false, true, 20, 40, 5000, 20, "1", "1 BB", 40, "11011"},
        {"tournament chips cut to whole chips", true, false, 0, 2000, 150000, 100, "1234.56", "1234.56", 123400,
         "11110"},
        {"tournament above the maximum kept", true, false, 0, 2000, 150000, 100, "2000", "2000", 200000, "11101"},
        {"typing stops at twelve characters", false, false, 0, 0, 1000, 100, "12345678901234", "123456789012",
         12345678901200, "11101"},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.pszName);
        // Tournament id 0 stands for a cash game; any other number makes it a tournament. The
        // table is set up before the control is made, so the control sees this state from its
        // creation on.
        m_table.m_params.m_uTournamentId = c.bTournament ? 77 : 0;
        m_table.m_bInBB = c.bInBB;
        m_table.m_llBigBlind = c.llBigBlind;
        MakeControl(c.llMin, c.llMax, 0, c.llStep);
        ASSERT_EQ(Click("betButtonOpenCalculator"), 0);
        ASSERT_NE(View(), nullptr);
        Press(c.pszKeys);
        EXPECT_EQ(Text(), c.pszText);
        EXPECT_EQ(View()->GetBetValue(), c.llValue);
        EXPECT_EQ(EnabledKeys(), c.pszEnabled);
        // Each case gets a new control and an empty recorder, so neither typed text nor posted
        // messages carry over to the next one.
        m_upControl.reset();
        Drain();
    }
}

TEST_F(BetCalculatorTest, ShowingPostsOnceAndHidesTheStepButtons)
{
    MakeControl(200, 1000, 0, 100);
    ASSERT_EQ(Click("betButtonOpenCalculator"), 0);
    EXPECT_TRUE(Obj("calc")->GetVisible());
    // A second opening while it is open posts nothing more.
    Locked([&] { EXPECT_FALSE(View()->Show(true)); });
    // Deliver does more than read here: the step buttons hide only when the control receives the
    // shown message, so their visibility can be checked only afterwards.
    auto vec = Deliver();
    ASSERT_EQ(vec.size(), 1u);
    EXPECT_EQ(vec[0].id, ZRM_KTVPOKERLIB_BET_CALCULATOR_VIEW_SHOWN);
    for (const char* pszId : {"betButtonMinus", "betButtonPlus", "betButtonReset", "betQuickButton0"})
        EXPECT_FALSE(Obj(pszId)->GetVisible()) << pszId;
    // Close hides it and brings the buttons back.
    EXPECT_EQ(Click("calcButtonClose"), 0);
    EXPECT_FALSE(Obj("calc")->GetVisible());
    vec = Deliver();
    ASSERT_EQ(vec.size(), 1u);
    EXPECT_EQ(vec[0].id, ZRM_KTVPOKERLIB_BET_CALCULATOR_VIEW_HIDDEN);
    EXPECT_TRUE(Obj("betButtonMinus")->GetVisible());
    // Keys of a hidden keypad do nothing; each showing starts empty.
    EXPECT_EQ(Click("calcButtonDigit5"), -1);
    // After the reopening the text is just "5", so nothing was carried over from before, and
    // deleting that one character brings the value back to 0.
    ASSERT_EQ(Click("betButtonOpenCalculator"), 0);
    Press("5");
    EXPECT_EQ(Text(), "5");
    Press("<");
    EXPECT_EQ(View()->GetBetValue(), 0);
}

TEST_F(BetCalculatorTest, SubmitPostsOneRoundTotalWithinTheLimits)
{
    // Chips to add 200 to 1000 with 50 already in front of the hero: the keypad composes 250 to 1050.
    MakeControl(200, 1000, 50, 100);
    ASSERT_EQ(Click("betButtonOpenCalculator"), 0);
    Deliver();
    // On an empty text a step key gives the minimum, here 200 + 50 = 250, and not one step below
    // or above something.
    Press("-");
    EXPECT_EQ(View()->GetBetValue(), 250);
    // Eight steps of 100 lead from 250 to 1050. The presses after that are still taken but leave
    // the value at the maximum.
    Press("+++++++++++");
    EXPECT_EQ(View()->GetBetValue(), 1050);
    EXPECT_EQ(EnabledKeys(), "11101");
    // The step keys left the text "1050", so four deletes are needed to empty it. The 3 typed
    // after that is 300.
    Press("<<<<3");
    EXPECT_EQ(View()->GetBetValue(), 300);
    EXPECT_EQ(Click("calcButtonSubmit"), 0);
    EXPECT_EQ(Click("calcButtonSubmit"), -1); // hidden now
    auto vec = Deliver();
    ASSERT_EQ(vec.size(), 2u);
    EXPECT_EQ(vec[0].id, ZRM_KTVPOKERLIB_BET_CALCULATOR_VIEW_HIDDEN);
    EXPECT_EQ(vec[1].id, ZRM_KTVPOKERLIB_BET_CALC_VALUE_ENTERED);
    // The message carries the round total of 300. The control subtracts the 50 already in front
    // and stores 250.
    EXPECT_EQ(vec[1].payload.AsInt64(), 300);
    EXPECT_EQ(m_upControl->GetBetValue(), 250); // the control holds chips to add
    EXPECT_TRUE(Obj("betButtonMinus")->GetVisible());

    // A typed amount past the maximum is handed over as the maximum.
    ASSERT_EQ(Click("betButtonOpenCalculator"), 0);
    Press("99");
    // The typed 9900 stays visible as the keypad's value. It is cut only when submitted, to 1050
    // as a round total, which is 1000 as chips to add.
    EXPECT_EQ(View()->GetBetValue(), 9900);
    EXPECT_EQ(Click("calcButtonSubmit"), 0);
    vec = Deliver();
    // The third message is the opening, which was not delivered separately this time: shown,
    // hidden and value entered.
    ASSERT_EQ(vec.size(), 3u);
    EXPECT_EQ(vec[2].payload.AsInt64(), 1050);
    EXPECT_EQ(m_upControl->GetBetValue(), 1000);

    // Below the minimum the submit key is disabled and a click on it sends nothing.
    ASSERT_EQ(Click("betButtonOpenCalculator"), 0);
    Press("1");
    EXPECT_EQ(EnabledKeys().front(), '0');
    // The result of the click is deliberately not checked. What counts is that the keypad stays
    // open and that no value message follows; the typed 1 is 100, below the minimum of 250.
    Click("calcButtonSubmit");
    EXPECT_TRUE(Obj("calc")->GetVisible());
    vec = Deliver();
    for (const auto& message : vec)
        EXPECT_NE(message.id, ZRM_KTVPOKERLIB_BET_CALC_VALUE_ENTERED);
}

TEST_F(BetCalculatorTest, HidingTheControlHidesTheKeypad)
{
    MakeControl(200, 1000, 0, 100);
    ASSERT_EQ(Click("betButtonOpenCalculator"), 0);
    // ClearTurn is called on the control and not on the keypad, so the control has to close the
    // keypad itself. Both the layout object and the view's own state are checked, as they could
    // disagree.
    Locked([&] { m_upControl->ClearTurn(); });
    EXPECT_FALSE(Obj("calc")->GetVisible());
    EXPECT_FALSE(View()->GetVisible());
}

TEST_F(BetCalculatorTest, ParseRulesOfTheTypedText)
{
    struct SCase {
        const char* pszText;
        bool bTournament;
        bool bCents;
        bool bInBB;
        int64_t llBigBlind;
        int64_t llMin;
        int64_t llMax;
        int64_t llExpected;
    };
    // A comma is read as a decimal point, and a leading or trailing point is accepted. For
    // tournament big blinds 1.5 * 2000 = 3000 whole chips, returned in hundredths as 300000; the
    // cash big blind is not scaled again, so 0.01 * 30 = 0.3 becomes 1. The last big blind is 2 to
    // the power 62, so the product cannot fit in 64 bits and has to stop at the largest value
    // before the maximum is applied.
    const SCase cases[] = {
        {"", false, false, false, 0, 0, 100, 0},
        {"2,50", false, false, false, 0, 0, 1000, 250},
        {"12.5", false, true, false, 0, 0, 1000, 12},         // play in cents: an integer
        {"1.5", true, false, true, 2000, 0, 1000000, 300000}, // tournament big blinds: whole chips
        {"1.555", true, false, true, 2000, 0, 1000, 1000},    // ... or the maximum
        {"0.01", false, false, true, 30, 0, 1000, 1},         // cash big blinds round up
        {"0.", false, false, false, 0, 0, 1000, 0},
        {".5", false, false, false, 0, 0, 1000, 50},
        {"99999999999", false, false, true, 4611686018427387904, 0, 1000, 1000}, // saturates, then the maximum
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.pszText);
        CKtvPokerTableBetAmounts::SInputContext context;
        context.bTournament = c.bTournament;
        context.bPlayInCents = c.bCents;
        context.bShowInBB = c.bInBB;
        context.llBigBlind = c.llBigBlind;
        // The parser is called directly with its context, so the text here need not be one the
        // keypad's keys could produce, such as "2,50".
        EXPECT_EQ(CKtvPokerTableBetCalculatorKeys::ParseText(c.pszText, context, c.llMin, c.llMax), c.llExpected);
    }
}

TEST_F(BetCalculatorTest, KeypadTakesTheSlidersLimits)
{
    // With a slider the limits live in it; the keypad gets them (not the control's own fields, unused then).
    auto spSliderRoot = m_upStage->Add(R"({"type": "group", "id": "sliderBetGroup", "width": 100, "height": 80,
        "children": [{"type": "slider", "id": "tableBetSlider", "width": 100, "height": 20},
                     {"type": "group", "id": "betButtonOpenCalculator", "y": 30, "width": 20, "height": 20}]})");
    ASSERT_NE(spSliderRoot, nullptr);
    m_upControl = std::make_unique<CKtvPokerTablePlayerBetUIWithCalc>(&m_table, nullptr);
    CKtvVariant params;
    params.AddToMap("calculatorViewContainerId", CKtvVariant("calc"));
    m_upControl->SetCreationParams(params);
    ASSERT_TRUE(m_upControl->Create(spSliderRoot, nullptr));
    Locked([&] {
        m_upControl->SetBetLimits(400, 2000, 100, 200);
        m_upControl->Show(true);
    });
    // Settles first that the control itself reports the limits just set; without that, the keypad
    // values below would say nothing about where its limits come from.
    ASSERT_EQ(m_upControl->GetMax(), 2000) << "the layout's slider is not a bet slider";
    ASSERT_EQ(Click("betButtonOpenCalculator"), 0);
    Press("+");
    EXPECT_EQ(View()->GetBetValue(), 500); // the minimum 400 plus 100 in front of the hero
    // Eight steps of 200 lead from 500 to 2100, which is 2000 plus the 100 in front. The remaining
    // presses change nothing.
    Press("++++++++++++");
    EXPECT_EQ(View()->GetBetValue(), 2100);
    EXPECT_EQ(EnabledKeys(), "11101");
}

} // namespace
