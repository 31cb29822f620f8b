// The hero's hand strength badge: the text style picked by players and cards ("%dp%dc", then "%dp", then "%dc"),
// counts given before the objects applied when they come, the background as wide as the text plus its right
// padding, the appearance animation restarted once per new text, the setting that hides the badge (re-read on
// 109206), clicks only when touchable, and orientations other than portrait taking the landscape objects.

#include <gtest/gtest.h>

#include <string>

#include "framework/app/FrameworkMessageIds.h"
#include "framework/base/AppCursor.h"
#include "framework/displayobj/CDisplayObject.h"
#include "framework/displayobj/animations/IAnimation.h"
#include "framework/displayobj/text/CTextField.h"
#include "pokerlib/table/handinfo/CKtvPokerTableHandStrengthCtrl.h"
#include "pokerlib/table/module/TableModuleMessageIds.h"
#include "pokerlib/tests/table/handinfo/support/CHandInfoStage.h"

using namespace ktvpokerlib;

namespace {

// A container whose appearance animation counts its restarts.
class CCountingAnimation : public libzarn::CDisplayObject, public libzarn::IAnimation {
public:
    // CDisplayObject and IAnimation are separate bases, so the IAnimation part has an address of
    // its own. The cast has to happen before the pointer turns into void*, or the caller would use
    // the display object's address as an animation. Requests for other interfaces go to the base
    // class.
    void* QueryInterface(libzarn::eDisplayObjectInterfaces eId) override
    {
        return eId == libzarn::DISPLAY_OBJECT_INTERFACE_ANIMATION ? static_cast<libzarn::IAnimation*>(this)
                                                                  : CDisplayObject::QueryInterface(eId);
    }
    int GetFrameCount() const override { return 8; }
    int GetCurrentFrame() override { return m_nFrame; }
    long long GetTimeLength() override { return 400; }
    int ShowFrame(int nFrame) override
    {
        m_nFrame = nFrame;
        return 0;
    }
    int GetStopAtFrameValue() override { return -1; }
    int StopAtFrame(int) override { return 0; }
    bool IsPlaying() const override { return m_bPlaying; }
    bool Play(bool bStart) override
    {
        // A start counts when the fake stands at frame 0, so the controller has to call
        // ShowFrame(0) before Play(true). A start from frame 5 sets m_bPlaying but leaves the
        // count alone.
        if (bStart && m_nFrame == 0)
            ++m_nRestarts;
        m_bPlaying = bStart;
        return true;
    }
    float GetSpeed() const override { return 1.0f; }
    void SetSpeed(float) override {}
    int GetRepeat() const override { return 1; }
    void SetRepeat(int) override {}
    bool GetReverse() const override { return false; }
    void SetReverse(bool) override {}

    // -1 stands for no frame shown yet: before the first ShowFrame call even Play(true) counts
    // nothing.
    int m_nFrame = -1;
    bool m_bPlaying = false;
    int m_nRestarts = 0;
};

class TableHandStrengthCtrlTest : public ktvpokertest::CHandInfoStage {
protected:
    void SetUp() override
    {
        CHandInfoStage::SetUp();
        m_spContainer = std::make_shared<CCountingAnimation>();
        m_spContainer->SetID("heroPlayerHandStrengthContainer");
        // Hidden at first, so a visible badge in a test is the controller's doing.
        m_spContainer->SetVisible(false);
        auto spChildren = Add(R"({"type": "group", "children": [
            {"type": "image", "id": "heroPlayerHandStrengthBackground", "width": 10, "height": 20,
             "tag": {"paddingRight": 16}},
            {"type": "text", "id": "heroPlayerHandStrengthText", "width": 300, "height": 20, "font_size": 10,
             "tag": {"6p2c": {"font_size": 20}, "4c": {"font_size": 14}}}]})");
        // The group is built on the stage, then moved under the counting container, so that the
        // controller gets a container whose animation the tests can watch. spChildren keeps the
        // group alive while it has no parent.
        m_spStage->RemoveChild(spChildren.get(), false);
        m_spContainer->AddChild(spChildren, false);
        m_spStage->AddChild(m_spContainer, true);
        m_spText = std::dynamic_pointer_cast<libzarn::CTextField>(Find("heroPlayerHandStrengthText"));
        ASSERT_NE(m_spText, nullptr);
    }
    void TearDown() override
    {
        // The controller holds on to the stage's objects, so it is destroyed before the base
        // class's teardown runs.
        m_upCtrl.reset();
        CHandInfoStage::TearDown();
    }
    void Make()
    {
        m_upCtrl = std::make_unique<CKtvPokerTableHandStrengthCtrl>(&m_table);
        ASSERT_TRUE(m_upCtrl->Create(m_spContainer, nullptr));
    }

    std::shared_ptr<CCountingAnimation> m_spContainer;
    std::shared_ptr<libzarn::CTextField> m_spText;
    std::unique_ptr<CKtvPokerTableHandStrengthCtrl> m_upCtrl;
};

TEST_F(TableHandStrengthCtrlTest, TheTextStyleFollowsPlayersThenCards)
{
    Make();
    // The rows share one controller and depend on their order. Row three finds no "9p2c", "9p" or
    // "2c" in the tag, so the 14 it expects is left over from row two; row four then shows that
    // the style can still change back to 20.
    const struct {
        int nCards;
        int nPlayers;
        int nFontSize;
    } rows[] = {
        {2, 6, 20}, // "6p2c"
        {4, 6, 14}, // neither "6p4c" nor "6p": "4c"
        {2, 9, 14}, // nothing for nine players with two cards: the style stays
        {2, 6, 20},
    };
    for (const auto& row : rows) {
        m_upCtrl->SetNumHandCardsAndPlayers(row.nCards, row.nPlayers);
        EXPECT_EQ(m_spText->GetFontSize(), row.nFontSize) << row.nPlayers << "p" << row.nCards << "c";
    }
}

TEST_F(TableHandStrengthCtrlTest, CountsBeforeTheObjectsAreAppliedWhenTheyCome)
{
    m_upCtrl = std::make_unique<CKtvPokerTableHandStrengthCtrl>(&m_table);
    // The controller exists but has not been given its container, so the counts can only be
    // remembered. The text keeps the layout's size 10 until Create applies "6p2c".
    m_upCtrl->SetNumHandCardsAndPlayers(2, 6);
    EXPECT_EQ(m_spText->GetFontSize(), 10) << "no objects yet";
    ASSERT_TRUE(m_upCtrl->Create(m_spContainer, nullptr));
    EXPECT_EQ(m_spText->GetFontSize(), 20);
}

TEST_F(TableHandStrengthCtrlTest, ANewTextWidensTheBackgroundAndRestartsTheAnimationOnce)
{
    Make();
    m_upCtrl->SetText("Two pair, kings and sevens");
    EXPECT_TRUE(m_spContainer->GetVisible());
    EXPECT_EQ(std::string(m_spText->GetText().c_str()), "Two pair, kings and sevens");
    const auto& bounds = m_spText->GetTextBounds();
    // The expected width is the measured text, not the text field's 300, plus the 16 of the
    // background's paddingRight tag.
    EXPECT_EQ(Find("heroPlayerHandStrengthBackground")->GetWidth(), bounds.right - bounds.left + 16);
    EXPECT_EQ(m_spContainer->m_nRestarts, 1);
    // Pretends the animation has moved on. From frame 5 the fake counts a start only after a
    // rewind, so the count of 2 for "Full house" proves that the controller goes back to frame 0
    // first.
    m_spContainer->m_nFrame = 5;
    m_upCtrl->SetText("Two pair, kings and sevens");
    EXPECT_EQ(m_spContainer->m_nRestarts, 1) << "the same text plays nothing";
    m_upCtrl->SetText("Full house");
    EXPECT_EQ(m_spContainer->m_nRestarts, 2);
    m_upCtrl->SetText("");
    EXPECT_FALSE(m_spContainer->GetVisible());
    // The same words as the last text shown, yet they count as new because the empty text came
    // between them.
    m_upCtrl->SetText("Full house");
    EXPECT_EQ(m_spContainer->m_nRestarts, 3) << "shown again after an empty text";
}

TEST_F(TableHandStrengthCtrlTest, TheSettingOffKeepsTheTextButHidesTheBadge)
{
    Make();
    m_table.Set("showHandStrength", false);
    // Text and background are still updated while the badge is hidden, so turning the setting on
    // later needs no second SetText.
    m_upCtrl->SetText("Flush");
    EXPECT_EQ(std::string(m_spText->GetText().c_str()), "Flush");
    EXPECT_GT(Find("heroPlayerHandStrengthBackground")->GetWidth(), 0);
    EXPECT_FALSE(m_spContainer->GetVisible());
    m_table.Set("showHandStrength", true);
    // The message makes the controller read the setting again, here from off to on and below from
    // on to off. The -1 says that it does not consume the message.
    EXPECT_EQ(m_upCtrl->OnMessage(m_spStage.get(), ZRM_KTVPOKERLIB_TABLE_GAME_READY, CKtvVariant()), -1);
    EXPECT_TRUE(m_spContainer->GetVisible());
    m_table.Set("showHandStrength", false);
    m_upCtrl->OnMessage(m_spStage.get(), ZRM_KTVPOKERLIB_TABLE_GAME_READY, CKtvVariant());
    EXPECT_FALSE(m_spContainer->GetVisible());
}

TEST_F(TableHandStrengthCtrlTest, AClickAsksForTheRankingOnlyWhenTouchable)
{
    Make();
    m_upCtrl->SetText("Straight");
    EXPECT_EQ(m_upCtrl->OnMessage(m_spText.get(), libzarn::ZRM_LCLICK_END, CKtvVariant()), -1);
    EXPECT_EQ(Posted(ZRM_KTVPOKERLIB_HAND_STRENGTH_TOGGLED), 0u);
    // Touchable is off until a config block turns it on, which is why the same click was refused
    // above and is taken below.
    const CKtvVariant config = ktvpokertest::ParseTableJson(R"({"touchable": true})");
    m_upCtrl->SetAdditionalConfig(&config);
    EXPECT_TRUE(m_upCtrl->IsTouchable());
    EXPECT_EQ(m_spText->GetCursorType(), libzarn::APP_CURSOR_HAND);
    EXPECT_EQ(m_upCtrl->OnMessage(m_spText.get(), libzarn::ZRM_LCLICK_END, CKtvVariant()), 0);
    EXPECT_EQ(Posted(ZRM_KTVPOKERLIB_HAND_STRENGTH_TOGGLED), 1u);
    // Even when touchable, the badge reacts to its text and not to the container around it.
    EXPECT_EQ(m_upCtrl->OnMessage(m_spContainer.get(), libzarn::ZRM_LCLICK_END, CKtvVariant()), -1);
    m_upCtrl->SetAdditionalConfig(nullptr);
    EXPECT_TRUE(m_upCtrl->IsTouchable()) << "no block changes nothing";
    m_upCtrl->SetTouchable(false);
    EXPECT_EQ(m_spText->GetCursorType(), libzarn::APP_CURSOR_ARROW);
}

TEST_F(TableHandStrengthCtrlTest, UnknownOrientationsTakeTheLandscapeObjects)
{
    Make();
    m_upCtrl->SetText("Pair of aces");
    for (int nOrientation : {0, 3, -1, 7}) {
        m_upCtrl->OnBeforeOrientationChanged(static_cast<libzarn::IDevice::eDeviceOrientation>(nOrientation));
        m_upCtrl->OnOrientationChanged(static_cast<libzarn::IDevice::eDeviceOrientation>(nOrientation),
                                       m_spStage.get());
        EXPECT_TRUE(m_spContainer->GetVisible()) << nOrientation;
        // The fake has 8 frames, numbered 0 to 7, and does not advance by itself. SetText left it
        // at 0, so in the first round 7 can only come from a ShowFrame call: the badge returns in
        // its final look instead of appearing anew.
        EXPECT_EQ(m_spContainer->m_nFrame, 7) << "shown at its last frame";
    }
}

} // namespace
