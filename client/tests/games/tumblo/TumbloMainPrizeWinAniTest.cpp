// The flip game's main prize celebration on a stage of a recording window: its
// four animations, the ticket lines, the click prompt after the ticket ends,
// the close request, the reset on hiding and the refusals.

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "client/games/tumblo/CKtvTumbloMainPrizeWinAniCtrl.h"
#include "client/games/tumblo/TumbloGameMessageIds.h"
#include "framework/app/CBoss.h"
#include "framework/app/CDisplayObjectsCreator.h"
#include "framework/app/FrameworkMessageIds.h"
#include "framework/displayobj/animations/IAnimation.h"
#include "framework/displayobj/text/ITextField.h"
#include "framework/stage/CStage.h"
#include "pokerlib/tests/support/CPayloadRecordingWindow.h"
#include "shared/defparser/CKtvDefinitionParser2.h"
#include "shared/variant/CKtvVariant.h"

namespace ktvpokertest {
namespace {

using ketra_tumblo::CKtvTumbloMainPrizeWinAniCtrl;

// Three child groups with three delays give the animation frames 0 to 2, enough for the tests to
// park it on frame 1 or 2 and see it rewound. It starts invisible, so a visible animation later
// proves that the control showed it.
std::string Animation(const char* pszId)
{
    return std::string(R"({"type": "animation", "id": "win)") + pszId +
           R"(", "visible": false, "width": 50, "height": 50, "delays": [100, 100, 100],
             "children": [{"type": "group"}, {"type": "group"}, {"type": "group"}]})";
}

// Builds the container "win" with its four animations and the touch quad. Without texts the four
// text fields are left out, which lets a test run the control on a layout that lacks them.
std::string Layout(bool bWithTexts)
{
    std::string strChildren = Animation("QuadAni") + "," + Animation("AnimationTitleText") + "," +
                              Animation("AnimationMessageText") + "," + Animation("AnimationTicket") +
                              R"(, {"type": "quad", "id": "winTouchQuad", "width": 300, "height": 200})";
    // The added text starts with a comma because it continues the children list; without it the
    // list still closes correctly.
    if (bWithTexts)
        strChildren +=
            R"(, {"type": "text", "id": "winTextMessage", "width": 200, "height": 20},
            {"type": "text", "id": "winTextTicketSingleValue", "width": 200, "height": 20},
            {"type": "text", "id": "winTextTicketMainPrize", "width": 200, "height": 20},
            {"type": "text", "id": "winTextTicketPrizeSecondRow", "width": 200, "height": 20})";
    return R"({"type": "group", "id": "win", "visible": false, "width": 300, "height": 200, "children": [)" +
           strChildren + "]}";
}

// Holds a real stage on a recording window, so the tests can read both the display objects and the
// messages that reach the window.
class TumbloMainPrizeWinAniTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The creator is installed in the shared CBoss instance, which outlives the test, so
        // TearDown has to take it out again. Add depends on it being in place.
        libzarn::CBoss::GetInstance()->SetDisplayObjectsCreator(new libzarn::CDisplayObjectsCreator());
        m_spStage = std::make_shared<libzarn::CStage>(&m_window);
        m_spStage->SetSize(1000, 600);
    }
    void TearDown() override
    {
        // The stage goes first, while the creator is still installed.
        m_spStage.reset();
        libzarn::CBoss::GetInstance()->SetDisplayObjectsCreator(nullptr);
    }
    // Parses the definition, builds the tree and puts it on the stage, where Find can reach it by
    // id. A definition that does not parse fails the test but does not end it, and a tree that
    // could not be built comes back as null.
    std::shared_ptr<libzarn::IDisplayObject> Add(const std::string& strText)
    {
        ktvdefparser::CKtvDefinitionParser2 parser(strText.c_str(), static_cast<int>(strText.size()), {}, {});
        CKtvVariant definition;
        EXPECT_TRUE(parser.ParseJson(definition));
        auto spTree = libzarn::CBoss::GetInstance()->GetDisplayObjectsCreator()->CreateDisplayObjectFromDefWithChildren(
            definition);
        if (spTree)
            m_spStage->AddChild(spTree, false);
        return spTree;
    }
    // Puts the common "win" prefix before the suffix, so an empty suffix finds the control's own
    // container.
    std::shared_ptr<libzarn::IDisplayObject> Find(const std::string& strId)
    {
        return m_spStage->GetDisplayObjectPtr("win" + strId);
    }
    // The suffix must name an object in the layout, because the found pointer is used directly.
    libzarn::IAnimation* AnimationOf(const char* pszSuffix)
    {
        return static_cast<libzarn::IAnimation*>(
            Find(pszSuffix)->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_ANIMATION));
    }
    // An object that is no text field yields a marker text, so the comparison fails with a
    // readable message instead of using a null pointer.
    std::string Text(const char* pszSuffix)
    {
        auto* pField = static_cast<libzarn::ITextField*>(
            Find(pszSuffix)->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_TEXT_FIELD));
        return pField ? std::string(pField->GetText()) : std::string("<no text field>");
    }
    // Hands the message straight to the control with an empty payload. A test can thus report an
    // animation's end at the moment it chooses, without any time passing, and read whether the
    // control consumed it.
    int Send(CKtvTumbloMainPrizeWinAniCtrl& ctrl, const char* pszSuffix, int nId)
    {
        return ctrl.OnMessage(Find(pszSuffix).get(), nId, CKtvVariant());
    }
    // Uses EXPECT because gtest's fatal assertions need a function returning void. The null second
    // argument shows that this control needs no definitions.
    std::unique_ptr<CKtvTumbloMainPrizeWinAniCtrl> Make(bool bWithTexts = true)
    {
        auto upCtrl = std::make_unique<CKtvTumbloMainPrizeWinAniCtrl>();
        EXPECT_TRUE(upCtrl->Create(Add(Layout(bWithTexts)), nullptr));
        return upCtrl;
    }

    // Id suffixes of the four animations that have to start, stop and rewind together; Find adds
    // the prefix.
    static constexpr const char* ANIMATIONS[] = {"QuadAni", "AnimationTitleText", "AnimationMessageText",
                                                 "AnimationTicket"};
    // Declared before the stage, which is given its address, so it is also destroyed after it.
    CPayloadRecordingWindow m_window{libzarn::TSize<int>(1000, 600)};
    std::shared_ptr<libzarn::CStage> m_spStage;
};

TEST_F(TumbloMainPrizeWinAniTest, PlayingShowsTheControlAndStartsAllFourAnimationsFromTheirFirstFrame)
{
    auto upCtrl = Make();
    // Moving every animation to its last frame first makes frame 0 below proof of a rewind and not
    // of an untouched start.
    for (const char* pszId : ANIMATIONS)
        AnimationOf(pszId)->ShowFrame(2);
    upCtrl->SetTextMessage("You beat Rex");
    upCtrl->PlayMainAnimation();
    EXPECT_TRUE(upCtrl->GetVisible());
    EXPECT_TRUE(Find("")->GetVisible());
    for (const char* pszId : ANIMATIONS) {
        EXPECT_TRUE(AnimationOf(pszId)->IsPlaying()) << pszId;
        EXPECT_EQ(AnimationOf(pszId)->GetCurrentFrame(), 0) << pszId;
        EXPECT_TRUE(Find(pszId)->GetVisible()) << pszId;
    }
    EXPECT_EQ(Text("TextMessage"), "You beat Rex");
    EXPECT_FALSE(Find("TouchQuad")->GetTouchable()) << "no click before the ticket ends";
}

// Both rows go through the same control, two lines first and then one. The second row therefore
// also checks that the earlier lines are emptied and hidden: "EUR 500" with an empty second row
// moves to the single field and clears the other two.
TEST_F(TumbloMainPrizeWinAniTest, TicketShowsOneLineOrTwoByTheSecondRow)
{
    auto upCtrl = Make();
    const struct {
        const char* pszMain;
        const char* pszSecond;
        const char* pszSingle;
        const char* pszMainLine;
        const char* pszSecondLine;
    } rows[] = {{"EUR 500", "and a seat", "", "EUR 500", "and a seat"}, {"EUR 500", "", "EUR 500", "", ""}};
    for (const auto& row : rows) {
        upCtrl->SetTicketTextValues(row.pszMain, row.pszSecond);
        // An empty second row is what selects the single-line form. Text and visibility are
        // checked separately, since a hidden field must not keep old text either.
        const bool bTwo = *row.pszSecond != '\0';
        EXPECT_EQ(Text("TextTicketSingleValue"), row.pszSingle);
        EXPECT_EQ(Text("TextTicketMainPrize"), row.pszMainLine);
        EXPECT_EQ(Text("TextTicketPrizeSecondRow"), row.pszSecondLine);
        EXPECT_EQ(Find("TextTicketSingleValue")->GetVisible(), !bTwo) << row.pszSecond;
        EXPECT_EQ(Find("TextTicketMainPrize")->GetVisible(), bTwo) << row.pszSecond;
        EXPECT_EQ(Find("TextTicketPrizeSecondRow")->GetVisible(), bTwo) << row.pszSecond;
    }
}

// Walks through the states in order: hidden, playing, waiting for a click, closed. A message that
// arrives in the wrong state has to be passed on and must post nothing to the window.
TEST_F(TumbloMainPrizeWinAniTest, AClickCountsOnlyAfterTheTicketEnded)
{
    auto upCtrl = Make();
    EXPECT_EQ(Send(*upCtrl, "AnimationTicket", libzarn::ZRM_ANIMATION_STOPPED),
              libzarn::IWindowMessageCallback::MESSAGE_PASSED_ON)
        << "hidden: nothing is handled";
    upCtrl->PlayMainAnimation();
    EXPECT_FALSE(Find("TouchQuad")->GetTouchable());
    EXPECT_EQ(Send(*upCtrl, "TouchQuad", libzarn::ZRM_LCLICK_END), libzarn::IWindowMessageCallback::MESSAGE_PASSED_ON)
        << "a click before the ticket ends";
    EXPECT_EQ(Send(*upCtrl, "AnimationTitleText", libzarn::ZRM_ANIMATION_STOPPED),
              libzarn::IWindowMessageCallback::MESSAGE_PASSED_ON)
        << "only the ticket's end opens the screen to a click";
    EXPECT_TRUE(m_window.Payloads(ketra_tumblo::ZRM_KETRA_TUMBLO_MAIN_PRIZE_WAITS_FOR_CLICK).empty());
    EXPECT_TRUE(m_window.Payloads(ketra_tumblo::ZRM_KETRA_TUMBLO_MAIN_PRIZE_CLOSED).empty());

    // The ticket's end is the one step that makes the quad touchable and posts the waiting notice;
    // the close request still has to wait for the click.
    EXPECT_EQ(Send(*upCtrl, "AnimationTicket", libzarn::ZRM_ANIMATION_STOPPED),
              libzarn::IWindowMessageCallback::MESSAGE_CONSUMED);
    EXPECT_TRUE(Find("TouchQuad")->GetTouchable());
    EXPECT_EQ(m_window.Payloads(ketra_tumblo::ZRM_KETRA_TUMBLO_MAIN_PRIZE_WAITS_FOR_CLICK).size(), 1u);
    EXPECT_TRUE(m_window.Payloads(ketra_tumblo::ZRM_KETRA_TUMBLO_MAIN_PRIZE_CLOSED).empty());

    // Even with the prompt open, a click counts only when it comes from the touch quad.
    EXPECT_EQ(Send(*upCtrl, "QuadAni", libzarn::ZRM_LCLICK_END), libzarn::IWindowMessageCallback::MESSAGE_PASSED_ON);
    EXPECT_EQ(Send(*upCtrl, "TouchQuad", libzarn::ZRM_LCLICK_END), libzarn::IWindowMessageCallback::MESSAGE_CONSUMED);
    EXPECT_EQ(m_window.Payloads(ketra_tumblo::ZRM_KETRA_TUMBLO_MAIN_PRIZE_CLOSED).size(), 1u);
}

TEST_F(TumbloMainPrizeWinAniTest, HidingStopsRewindsAndHidesEverythingAndEmptiesTheMessage)
{
    auto upCtrl = Make();
    upCtrl->SetTextMessage("You beat Rex");
    upCtrl->PlayMainAnimation();
    // Frame 1 is neither the start nor the end, so the rewind to frame 0 can be seen.
    for (const char* pszId : ANIMATIONS)
        AnimationOf(pszId)->ShowFrame(1);
    // Opens the click prompt first, so that hiding has a touchable quad to switch off.
    Send(*upCtrl, "AnimationTicket", libzarn::ZRM_ANIMATION_STOPPED);
    // Show returns whether it changed anything: true for the first hide, false for the second.
    ASSERT_TRUE(upCtrl->Show(false));
    EXPECT_FALSE(upCtrl->Show(false));
    EXPECT_FALSE(Find("")->GetVisible());
    for (const char* pszId : ANIMATIONS) {
        EXPECT_FALSE(AnimationOf(pszId)->IsPlaying()) << pszId;
        EXPECT_EQ(AnimationOf(pszId)->GetCurrentFrame(), 0) << pszId;
        EXPECT_FALSE(Find(pszId)->GetVisible()) << pszId;
    }
    EXPECT_EQ(Text("TextMessage"), "");
    // The stored message is dropped along with the field's text, so the next celebration cannot
    // start with the last one's words.
    EXPECT_EQ(upCtrl->GetTextMessage(), "");
    EXPECT_FALSE(Find("TouchQuad")->GetTouchable());
    EXPECT_EQ(Send(*upCtrl, "TouchQuad", libzarn::ZRM_LCLICK_END), libzarn::IWindowMessageCallback::MESSAGE_PASSED_ON)
        << "hidden: no close request";
}

TEST_F(TumbloMainPrizeWinAniTest, ControlRefusesBadContainersAndPlaysWithoutItsTexts)
{
    // Never created, so each call must either return false or do nothing, and the control must
    // stay invisible.
    CKtvTumbloMainPrizeWinAniCtrl unplaced;
    EXPECT_FALSE(unplaced.Show(true));
    EXPECT_FALSE(unplaced.Create(nullptr, nullptr));
    unplaced.PlayMainAnimation();
    EXPECT_FALSE(unplaced.GetVisible());

    auto upCtrl = Make(false);
    // A control that already has its container refuses a second one.
    EXPECT_FALSE(upCtrl->Create(Find(""), nullptr));
    // Without text fields the setters have nothing to write to, yet the animations and the
    // ticket's end must work as usual.
    upCtrl->SetTextMessage("no field");
    upCtrl->SetTicketTextValues("EUR 5", "");
    upCtrl->PlayMainAnimation();
    EXPECT_TRUE(AnimationOf("AnimationTicket")->IsPlaying());
    EXPECT_EQ(Send(*upCtrl, "AnimationTicket", libzarn::ZRM_ANIMATION_STOPPED),
              libzarn::IWindowMessageCallback::MESSAGE_CONSUMED);
}

TEST_F(TumbloMainPrizeWinAniTest, AnOrientationChangeKeepsWhatPlayedAndTheClickablePrompt)
{
    auto upCtrl = Make();
    upCtrl->SetTextMessage("You beat Rex");
    upCtrl->SetTicketTextValues("EUR 500", "and a seat");
    upCtrl->PlayMainAnimation();
    // Leaves one animation stopped on frame 2 while the others still play. Restoring the state can
    // then be told apart from simply starting all four again, which would put this one back on
    // frame 0.
    AnimationOf("AnimationTitleText")->Play(false);
    AnimationOf("AnimationTitleText")->ShowFrame(2);
    Send(*upCtrl, "AnimationTicket", libzarn::ZRM_ANIMATION_STOPPED);
    // This hides the container like Show(false) does, but the message, the ticket lines and the
    // open prompt have to survive it.
    upCtrl->OnBeforeOrientationChanged(libzarn::IDevice::DEVICE_ORIENTATION_LANDSCAPE);
    EXPECT_FALSE(Find("")->GetVisible());
    upCtrl->OnOrientationChanged(libzarn::IDevice::DEVICE_ORIENTATION_LANDSCAPE, m_spStage.get());
    EXPECT_TRUE(Find("")->GetVisible());
    EXPECT_FALSE(AnimationOf("AnimationTitleText")->IsPlaying());
    EXPECT_EQ(AnimationOf("AnimationTitleText")->GetCurrentFrame(), 2);
    // An animation that was playing before the change plays on after it.
    EXPECT_TRUE(AnimationOf("QuadAni")->IsPlaying());
    EXPECT_TRUE(Find("TouchQuad")->GetTouchable());
    EXPECT_EQ(Text("TextMessage"), "You beat Rex");
    EXPECT_EQ(Text("TextTicketPrizeSecondRow"), "and a seat");
}

} // namespace
} // namespace ktvpokertest
