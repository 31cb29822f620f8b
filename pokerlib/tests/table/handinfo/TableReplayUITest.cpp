// The replayer's control bar: every button posts its control message once per press (twice for a double press),
// play and stop swap the two buttons and the paused flag first, a hidden bar posts nothing, the hand's label has a
// blank before the number, and the navigation states come back after an orientation change.

#include <gtest/gtest.h>

#include <string>

#include "framework/app/FrameworkMessageIds.h"
#include "framework/displayobj/text/CTextField.h"
#include "pokerlib/table/handinfo/CKtvPokerTableReplayUI.h"
#include "pokerlib/table/replayer/ReplayerMessageIds.h"
#include "pokerlib/tests/table/handinfo/support/CHandInfoStage.h"

using namespace ktvpokerlib;

namespace {

std::string BarDefinition(bool bVisible)
{
    std::string strChildren;
    // The ids come from the class's own suffixes, so a button added to the enum gets its object
    // here too. Each entry ends in a comma, which is valid JSON because the text object follows
    // the last button.
    for (int i = 0; i < CKtvPokerTableReplayUI::BUTTON_COUNT; ++i)
        strChildren += std::string(R"({"type": "button", "id": "bar)") +
                       CKtvPokerTableReplayUI::ButtonSuffix(static_cast<CKtvPokerTableReplayUI::eButton>(i)) +
                       R"(", "width": 20, "height": 20},)";
    return std::string(R"({"type": "group", "id": "bar", "width": 300, "height": 40, "visible": )") +
           (bVisible ? "true" : "false") + R"(, "children": [)" + strChildren +
           R"({"type": "text", "id": "barHandIdText", "width": 100, "height": 20}]})";
}

class TableReplayUITest : public ktvpokertest::CHandInfoStage {
protected:
    void Make(bool bVisible)
    {
        ASSERT_NE(Add(BarDefinition(bVisible)), nullptr);
        // The bar finds its parts by its own object's id plus a suffix, so a group with the id
        // "bar" leads it to "barHandIdText" and the buttons.
        ASSERT_TRUE(m_bar.Create(Find("bar"), nullptr));
    }
    ObjectPtr Button(CKtvPokerTableReplayUI::eButton eWhich)
    {
        return Find(std::string("bar") + CKtvPokerTableReplayUI::ButtonSuffix(eWhich));
    }
    int Press(CKtvPokerTableReplayUI::eButton eWhich)
    {
        // Delivers the click without asking whether the button is visible or enabled, so refusing
        // it is left to the bar. The hidden bar's test relies on this.
        return m_bar.OnMessage(Button(eWhich).get(), libzarn::ZRM_LCLICK_END, CKtvVariant());
    }

    // Held by value: the framework makes a new fixture for each test, so no pause flag or hand
    // number carries over.
    CKtvPokerTableReplayUI m_bar;
};

TEST_F(TableReplayUITest, EachButtonPostsItsControlMessage)
{
    Make(true);
    const struct {
        CKtvPokerTableReplayUI::eButton eButton;
        int nMessage;
    } rows[] = {
        {CKtvPokerTableReplayUI::BUTTON_NEXT_STEP, ZRM_KTVPOKERLIB_REPLAY_CONTROL_1},
        {CKtvPokerTableReplayUI::BUTTON_PREV_STEP, ZRM_KTVPOKERLIB_REPLAY_CONTROL_2},
        {CKtvPokerTableReplayUI::BUTTON_PLAY, ZRM_KTVPOKERLIB_REPLAY_CONTROL_3},
        {CKtvPokerTableReplayUI::BUTTON_STOP, ZRM_KTVPOKERLIB_REPLAY_CONTROL_4},
        {CKtvPokerTableReplayUI::BUTTON_GOTO_START, ZRM_KTVPOKERLIB_REPLAY_CONTROL_5},
        {CKtvPokerTableReplayUI::BUTTON_GOTO_END, ZRM_KTVPOKERLIB_REPLAY_CONTROL_6},
        {CKtvPokerTableReplayUI::BUTTON_GOTO_FLOP, ZRM_KTVPOKERLIB_REPLAY_CONTROL_7},
        {CKtvPokerTableReplayUI::BUTTON_GOTO_TURN, ZRM_KTVPOKERLIB_REPLAY_CONTROL_8},
        {CKtvPokerTableReplayUI::BUTTON_GOTO_RIVER, ZRM_KTVPOKERLIB_REPLAY_CONTROL_9},
        {CKtvPokerTableReplayUI::BUTTON_PREV_HAND, ZRM_KTVPOKERLIB_REPLAY_CONTROL_10},
        {CKtvPokerTableReplayUI::BUTTON_NEXT_HAND, ZRM_KTVPOKERLIB_REPLAY_CONTROL_11},
    };
    for (const auto& row : rows) {
        // Drops what the row before has posted, so each row counts from zero.
        m_window.Clear();
        EXPECT_EQ(Press(row.eButton), 0) << row.nMessage;
        // Walks the whole range of ids, not just the expected one. For BUTTON_PLAY, CONTROL_3 must
        // count 1 and the other ten 0, so a button that posts a second message fails as well.
        for (int nId = ZRM_KTVPOKERLIB_REPLAY_CONTROL_1; nId <= ZRM_KTVPOKERLIB_REPLAY_CONTROL_11; ++nId)
            EXPECT_EQ(Posted(nId), nId == row.nMessage ? 1u : 0u) << "button of " << row.nMessage << ", id " << nId;
    }
    // A double press steps twice, as the player asked.
    m_window.Clear();
    Press(CKtvPokerTableReplayUI::BUTTON_NEXT_STEP);
    Press(CKtvPokerTableReplayUI::BUTTON_NEXT_STEP);
    EXPECT_EQ(Posted(ZRM_KTVPOKERLIB_REPLAY_CONTROL_1), 2u);
    // Another object's click is not the bar's.
    EXPECT_EQ(m_bar.OnMessage(Find("barHandIdText").get(), libzarn::ZRM_LCLICK_END, CKtvVariant()), -1);
}

TEST_F(TableReplayUITest, PlayAndStopSwapTheirButtons)
{
    Make(false);
    // Show returns true because it changes something; showing a bar starts it paused, with play
    // offered and stop hidden.
    ASSERT_TRUE(m_bar.Show(true));
    EXPECT_TRUE(m_bar.GetPaused());
    EXPECT_TRUE(Button(CKtvPokerTableReplayUI::BUTTON_PLAY)->GetVisible());
    EXPECT_FALSE(Button(CKtvPokerTableReplayUI::BUTTON_STOP)->GetVisible());
    Press(CKtvPokerTableReplayUI::BUTTON_PLAY);
    EXPECT_FALSE(m_bar.GetPaused());
    EXPECT_FALSE(Button(CKtvPokerTableReplayUI::BUTTON_PLAY)->GetVisible());
    EXPECT_TRUE(Button(CKtvPokerTableReplayUI::BUTTON_STOP)->GetVisible());
    // The window is not cleared in this test. Each control has its own id, so each count is 1 for
    // its one press.
    EXPECT_EQ(Posted(ZRM_KTVPOKERLIB_REPLAY_CONTROL_3), 1u);
    Press(CKtvPokerTableReplayUI::BUTTON_STOP);
    EXPECT_TRUE(m_bar.GetPaused());
    EXPECT_TRUE(Button(CKtvPokerTableReplayUI::BUTTON_PLAY)->GetVisible());
    EXPECT_FALSE(Button(CKtvPokerTableReplayUI::BUTTON_STOP)->GetVisible());
    EXPECT_EQ(Posted(ZRM_KTVPOKERLIB_REPLAY_CONTROL_4), 1u);
}

TEST_F(TableReplayUITest, AHiddenBarPostsNothing)
{
    Make(false);
    EXPECT_FALSE(m_bar.GetVisible());
    // The answer is -1 and not 0: a hidden bar leaves the click unconsumed.
    EXPECT_EQ(Press(CKtvPokerTableReplayUI::BUTTON_NEXT_STEP), -1);
    EXPECT_EQ(Press(CKtvPokerTableReplayUI::BUTTON_PLAY), -1);
    EXPECT_EQ(Posted(ZRM_KTVPOKERLIB_REPLAY_CONTROL_1) + Posted(ZRM_KTVPOKERLIB_REPLAY_CONTROL_3), 0u);
    // The refused press on play must not touch the flag either, or the bar would claim to be
    // playing with no message sent.
    EXPECT_TRUE(m_bar.GetPaused());
    EXPECT_FALSE(m_bar.Show(false)) << "already hidden";
}

TEST_F(TableReplayUITest, TheHandLabelHasABlankBeforeTheNumberAndFollowsTheLanguage)
{
    Make(true);
    auto spText = std::dynamic_pointer_cast<libzarn::CTextField>(Find("barHandIdText"));
    ASSERT_NE(spText, nullptr);
    m_bar.SetHandId(42);
    EXPECT_TRUE(spText->GetVisible());
    // The blank is added by the bar. The table's hand numbers use the same label key and put the
    // number directly behind it.
    EXPECT_EQ(std::string(spText->GetText().c_str()), "Hand # 42");
    // Changing the label does not rewrite the text; the message after it does, using the hand
    // number the bar has kept.
    m_localizer.Labels({{"table.handId.hand", "Mano #"}});
    m_bar.OnMessage(nullptr, libzarn::ZRM_LANGUAGE_CHANGED, CKtvVariant());
    EXPECT_EQ(std::string(spText->GetText().c_str()), "Mano # 42");
    m_bar.SetHandId(0);
    EXPECT_FALSE(spText->GetVisible()) << "no hand";
}

TEST_F(TableReplayUITest, NavigationStatesComeBackAfterAnOrientationChange)
{
    Make(true);
    // Seven flags cover nine buttons, since stepping back and going to the start share a state, as
    // do stepping on and going to the end. An unavailable hand button is hidden, while the others
    // stay visible and are disabled.
    m_bar.UpdateUINavigationButtons(true, false, false, true, true, false, false);
    // Runs before and after the change, so both layouts are held to the same states.
    const auto check = [&] {
        EXPECT_FALSE(Button(CKtvPokerTableReplayUI::BUTTON_PREV_HAND)->GetVisible());
        EXPECT_TRUE(Button(CKtvPokerTableReplayUI::BUTTON_NEXT_HAND)->GetVisible());
        EXPECT_FALSE(Button(CKtvPokerTableReplayUI::BUTTON_PREV_STEP)->GetEnabled());
        EXPECT_FALSE(Button(CKtvPokerTableReplayUI::BUTTON_GOTO_START)->GetEnabled());
        EXPECT_TRUE(Button(CKtvPokerTableReplayUI::BUTTON_NEXT_STEP)->GetEnabled());
        EXPECT_TRUE(Button(CKtvPokerTableReplayUI::BUTTON_GOTO_END)->GetEnabled());
        EXPECT_TRUE(Button(CKtvPokerTableReplayUI::BUTTON_GOTO_FLOP)->GetEnabled());
        EXPECT_FALSE(Button(CKtvPokerTableReplayUI::BUTTON_GOTO_TURN)->GetEnabled());
        EXPECT_FALSE(Button(CKtvPokerTableReplayUI::BUTTON_GOTO_RIVER)->GetEnabled());
    };
    check();
    // The object is hidden for the change while the bar's own flag remains set. That flag is what
    // tells OnOrientationChanged to show the bar again.
    m_bar.OnBeforeOrientationChanged(libzarn::IDevice::DEVICE_ORIENTATION_LANDSCAPE);
    EXPECT_FALSE(Find("bar")->GetVisible());
    EXPECT_TRUE(m_bar.GetVisible()) << "the flag stays set";
    // Another layout of the same ids, as the other orientation's stage would have.
    Button(CKtvPokerTableReplayUI::BUTTON_NEXT_HAND)->SetVisible(false);
    // One visibility and one enabled state are now wrong, so the second check passes only if the
    // bar applies its remembered flags to the objects again.
    Button(CKtvPokerTableReplayUI::BUTTON_GOTO_FLOP)->SetEnabled(false);
    m_bar.OnOrientationChanged(libzarn::IDevice::DEVICE_ORIENTATION_LANDSCAPE, m_spStage.get());
    EXPECT_TRUE(Find("bar")->GetVisible());
    check();
}

} // namespace
