// The flip game's seats on a stage of a window whose juggler the test steps:
// the equity box's labels and tints, the levelled variant's bar, the seat's
// texts, its animated data change and the messages it consumes.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>

#include "client/games/tumblo/CKtvTumbloPlayerContainer.h"
#include "client/games/tumblo/CKtvTumbloPlayerEquityBoxCtrl.h"
#include "client/games/tumblo/vortanFlips/CKtvVortanFlipsPlayerAIEIndicatorCtrl.h"
#include "client/tests/games/tumblo/support/CTumbloSeatOwner.h"
#include "framework/animation/CJuggler.h"
#include "framework/animation/CTween.h"
#include "framework/app/CBoss.h"
#include "framework/app/CDisplayObjectsCreator.h"
#include "framework/displayobj/animations/IAnimation.h"
#include "framework/displayobj/text/ITextField.h"
#include "framework/stage/CStage.h"
#include "pokerlib/app/PokerLibMessageIds.h"
#include "pokerlib/displayobject/avatar/CKtvPokerAvatar.h"
#include "pokerlib/tests/support/CPayloadRecordingWindow.h"
#include "shared/defparser/CKtvDefinitionParser2.h"
#include "shared/variant/CKtvObject.h"
#include "shared/variant/CKtvVariant.h"

namespace ktvpokertest {
namespace {

using namespace ketra_tumblo;

// Gives the stage a juggler owned by the test in place of a running clock, so tweens move only
// when Step advances it.
class CJugglerWindow : public CPayloadRecordingWindow {
public:
    using CPayloadRecordingWindow::CPayloadRecordingWindow;
    libzarn::IJuggler* GetJuggler() const override { return &m_juggler; }
    // Mutable because the const getter above has to return a pointer through which the juggler can
    // be changed.
    mutable libzarn::CJuggler m_juggler;
};

// The seat "seat0" is a one-frame animation holding alias, hand-strength
// container with its text, and the avatar; "seat0AIEIndicator" is the box with
// label image, value text and the bar's clip group holding its fill.
constexpr const char* SEAT =
    R"({"type": "group", "width": 400, "height": 300, "children": [
    {"type": "animation", "id": "seat0", "width": 200, "height": 60, "delays": [100],
     "tag": {"playerSeatIndex": 1, "childrenPatterns": {"avatar": "0/2", "textPlayerAlias": "0/0",
             "containerHandStrength": "0/1", "textHandStrength": "0/1/0"}},
     "children": [{"type": "group", "width": 200, "height": 60, "children": [
         {"type": "text", "width": 100, "height": 20},
         {"type": "group", "visible": false, "width": 100, "height": 20,
          "children": [{"type": "text", "width": 100, "height": 20}]}]}]},
    {"type": "group", "id": "seat0AIEIndicator", "visible": false, "width": 80, "height": 20,
     "tag": {"configurationId": "equityConfig"},
     "children": [{"type": "image", "width": 20, "height": 20}, {"type": "text", "width": 60, "height": 20},
                  {"type": "group", "width": 80, "height": 4, "children": [{"type": "image", "width": 80,
                   "height": 4}]}]}]})";

// Puts the seat, its equity box and an avatar on a real stage. The controls under test are created
// by each test itself, on the objects that SetUp has built.
class TumbloPlayerSeatTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Has to come before Build, which asks this creator for the display objects.
        libzarn::CBoss::GetInstance()->SetDisplayObjectsCreator(new libzarn::CDisplayObjectsCreator());
        m_spStage = std::make_shared<libzarn::CStage>(&m_window);
        m_spStage->SetSize(1000, 600);
        m_spTree = Build(SEAT);
        ASSERT_NE(m_spTree, nullptr);
        m_spStage->AddChild(m_spTree, false);
        // The avatar is not part of the layout text. Adding it to frame 0 after the alias and the
        // hand-strength container makes it child 2, which is the path "0/2" that the seat's tag
        // gives for it.
        m_spAvatar = ktvpokerlib::CKtvPokerAvatar::Create();
        ASSERT_NE(Find("seat0"), nullptr);
        Find("seat0")->GetChildAt(0)->AddChild(m_spAvatar, false);
        // The two colours are 0xFF00FF00 for the winning mode and 0xFFFF0000 for the losing one,
        // the values the tint checks look for. The paths are relative to the box, so "2/0" is the
        // fill inside the clip group.
        Configure(
            R"({"childrenPatterns": {"landscape": {"imageLabel": "0", "textValue": "1",
            "progressClipGroup": "2", "progressFill": "2/0"}}, "colorWinMode": 4278255360,
            "colorLooseMode": 4294901760, "timeTweenEquityChange": 200})");
    }
    void TearDown() override
    {
        // The fixture lets go of the tree and the stage before the creator is withdrawn from the
        // shared CBoss instance.
        m_spTree.reset();
        m_spStage.reset();
        libzarn::CBoss::GetInstance()->SetDisplayObjectsCreator(nullptr);
    }

    // Text that does not parse fails the test with the text in the message, and the value is
    // returned all the same.
    static CKtvVariant Json(const char* text)
    {
        ktvdefparser::CKtvDefinitionParser2 parser(text, static_cast<int>(std::strlen(text)), {}, {});
        CKtvVariant value;
        EXPECT_TRUE(parser.ParseJson(value)) << text;
        return value;
    }
    static std::shared_ptr<libzarn::IDisplayObject> Build(const char* text)
    {
        return libzarn::CBoss::GetInstance()->GetDisplayObjectsCreator()->CreateDisplayObjectFromDefWithChildren(
            Json(text));
    }
    // Stores the configuration under the name that the box's tag carries as "configurationId". A
    // control looks it up in Create, so the tests call this before creating the control that is to
    // use it.
    void Configure(const char* text) { m_definitions.SetParameter("equityConfig", Json(text)); }
    std::shared_ptr<libzarn::IDisplayObject> Find(const char* id) { return m_spStage->GetDisplayObjectPtr(id); }
    std::shared_ptr<libzarn::IDisplayObject> Box() { return Find("seat0AIEIndicator"); }
    // Returns a marker for an object without the text interface, so a wrong child path shows up as
    // a readable mismatch.
    static std::string TextOf(const std::shared_ptr<libzarn::IDisplayObject>& spObject)
    {
        auto* pField =
            static_cast<libzarn::ITextField*>(spObject->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_TEXT_FIELD));
        return pField ? std::string(pField->GetText()) : std::string("<no text field>");
    }
    // This and the two tint readers below go by fixed child positions, which must match the paths
    // in the configuration: label 0, value text 1, fill 2/0.
    std::string BoxText() { return TextOf(Box()->GetChildAt(1)); }
    uint32_t LabelTint() { return Box()->GetChildAt(0)->GetColor().m_uARGB; }
    uint32_t FillTint() { return Box()->GetChildAt(2)->GetChildAt(0)->GetColor().m_uARGB; }
    // The clip is the part of the bar that is not filled, 1 - equity / 100: a value of 40 gives
    // 0.6 and a value of 80 gives 0.2. After hiding it is 0.
    double Clip()
    {
        CKtvVariant value;
        Box()->GetChildAt(2)->GetPropertyValue("clipAreaRight", value);
        return value.AsDouble();
    }
    // The seat animation's only frame; its children are the alias at 0, the hand-strength
    // container at 1 and the avatar at 2.
    std::shared_ptr<libzarn::IDisplayObject> SeatFrame() { return Find("seat0")->GetChildAt(0); }
    libzarn::IAnimation* SeatAnimation()
    {
        return static_cast<libzarn::IAnimation*>(
            Find("seat0")->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_ANIMATION));
    }
    // Moves time in slices of 50 ms, the juggler first, so that the stage updates its frame with
    // the tweened values already set. A time that is no multiple of 50 is rounded up: 120 runs
    // three slices, 150 ms. The stage is locked around the update only.
    void Step(long long ms)
    {
        for (long long done = 0; done < ms; done += 50) {
            m_window.m_juggler.AdvanceTime(50);
            m_spStage->Lock();
            m_spStage->UpdateFrame(50);
            m_spStage->Unlock();
        }
    }
    // One helper for both kinds of box, since they share Create and are placed on the same display
    // object. The box must not have been renamed before, as it is looked up by its id.
    template <typename TBox>
    std::unique_ptr<TBox> MakeBox()
    {
        auto upBox = std::make_unique<TBox>();
        EXPECT_TRUE(upBox->Create(Box(), &m_definitions));
        return upBox;
    }

    // Declared first because the stage is given its address; members are destroyed in reverse
    // order, so the window goes last.
    CJugglerWindow m_window{libzarn::TSize<int>(1000, 600)};
    std::shared_ptr<libzarn::CStage> m_spStage;
    std::shared_ptr<libzarn::IDisplayObject> m_spTree;
    std::shared_ptr<ktvpokerlib::CKtvPokerAvatar> m_spAvatar;
    CKtvObject m_definitions;
    // The seats are given its address as their owner, and a seat without an owner refuses to be
    // created.
    CTumbloSeatOwner m_game;
};

TEST_F(TumbloPlayerSeatTest, EquityBoxLabelsRoundHalvesAwayAndMarkTheEdges)
{
    auto upBox = MakeBox<CKtvTumbloPlayerEquityBoxCtrl>();
    // Rounding alone would turn 99.5 into 100 and 0.5 into 1, so values just inside the range get
    // ">99%" and "<1%" to keep them apart from a certain result. Values as close to the ends as
    // 99.999 and 0.0005 count as the ends themselves. The 50.5 row tells rounding away from zero,
    // 51, from rounding to even, 50.
    const struct {
        float fEquity;
        const char* pszText;
    } rows[] = {{99.5f, ">99%"},  {0.5f, "<1%"},     {50.5f, "51%"},  {49.49f, "49%"}, {0.0f, "0%"},
                {100.0f, "100%"}, {99.999f, "100%"}, {0.0005f, "0%"}, {1.0f, "1%"},    {99.0f, "99%"}};
    for (const auto& row : rows) {
        ASSERT_TRUE(upBox->ShowValue(row.fEquity, true)) << row.fEquity;
        EXPECT_EQ(BoxText(), row.pszText) << row.fEquity;
        EXPECT_TRUE(Box()->GetVisible()) << row.fEquity;
        EXPECT_TRUE(upBox->GetVisible());
    }
}

TEST_F(TumbloPlayerSeatTest, EquityBoxHidesForANegativeOrNonFiniteValueAndForgetsIt)
{
    // -0.001 would round to 0 but must still hide the box. NaN compares false with everything, so
    // a plain test for less than zero would not catch it.
    for (float fHidden : {-1.0f, -0.001f, std::nanf(""), INFINITY}) {
        auto upBox = MakeBox<CKtvTumbloPlayerEquityBoxCtrl>();
        // A visible value comes first, so that there is something to hide and to forget.
        ASSERT_TRUE(upBox->ShowValue(42.0f, true));
        // Hiding through a value is a success, not a refusal, so the call still returns true.
        ASSERT_TRUE(upBox->ShowValue(fHidden, true)) << fHidden;
        EXPECT_FALSE(Box()->GetVisible()) << fHidden;
        EXPECT_FALSE(upBox->GetVisible());
        EXPECT_EQ(BoxText(), "");
        // -1 stands for no value and is what the box goes back to, together with the losing mode.
        EXPECT_FLOAT_EQ(upBox->GetLastEquity(), -1.0f);
        EXPECT_FALSE(upBox->GetLastWinMode());
    }
}

TEST_F(TumbloPlayerSeatTest, EquityBoxTintsItsLabelByModeWithConfiguredOrDefaultColours)
{
    auto upBox = MakeBox<CKtvTumbloPlayerEquityBoxCtrl>();
    upBox->ShowValue(60.0f, true);
    EXPECT_EQ(LabelTint(), 0xFF00FF00u);
    upBox->ShowValue(40.0f, false);
    EXPECT_EQ(LabelTint(), 0xFFFF0000u);
    // The value changes while the mode stays losing, then the mode flips, so the label must follow
    // the mode and not just the first change.
    upBox->ShowValue(45.0f, false);
    upBox->ShowValue(55.0f, true);
    EXPECT_EQ(LabelTint(), 0xFF00FF00u) << "the lead changing back tints again";
    upBox->Show(false);
    // Paints the label in a colour that neither mode uses. The next call repeats the last value
    // and mode, so the label turns green only if hiding made the box forget its mode.
    Box()->GetChildAt(0)->SetColor(libzarn::SColor(0xFF0000FFu));
    upBox->ShowValue(55.0f, true);
    EXPECT_EQ(LabelTint(), 0xFF00FF00u) << "shown again, the box tints its label anew";

    // A configuration without colours makes the second box fall back on its two default constants.
    Configure(R"({"childrenPatterns": {"landscape": {"imageLabel": "0", "textValue": "1"}}})");
    auto upDefault = std::make_unique<CKtvTumbloPlayerEquityBoxCtrl>();
    ASSERT_TRUE(upDefault->Create(Box(), &m_definitions));
    upDefault->ShowValue(60.0f, true);
    EXPECT_EQ(LabelTint(), CKtvTumbloPlayerEquityBoxCtrl::DEFAULT_COLOR_WIN_MODE);
    upDefault->ShowValue(60.0f, false);
    EXPECT_EQ(LabelTint(), CKtvTumbloPlayerEquityBoxCtrl::DEFAULT_COLOR_LOSE_MODE);
}

TEST_F(TumbloPlayerSeatTest, EquityBoxRefusesBadSetUpAndShowsOnlyThroughAValue)
{
    // The same control goes through each refused set-up and is then created successfully, which
    // shows that a failed Create leaves it usable.
    CKtvTumbloPlayerEquityBoxCtrl unplaced;
    EXPECT_FALSE(unplaced.ShowValue(50.0f, true)) << "no stage";
    EXPECT_FALSE(unplaced.Create(nullptr, &m_definitions));
    // The seat's tag has patterns and an index but no "configurationId".
    EXPECT_FALSE(unplaced.Create(Find("seat0"), &m_definitions)) << "no configuration id";
    Configure(R"({"colorWinMode": 1})");
    EXPECT_FALSE(unplaced.Create(Box(), &m_definitions)) << "no children patterns";
    CKtvObject empty;
    EXPECT_FALSE(unplaced.Create(Box(), &empty)) << "no configuration of that name";

    Configure(R"({"childrenPatterns": {"landscape": {"imageLabel": "0", "textValue": "1"}}})");
    ASSERT_TRUE(unplaced.Create(Box(), &m_definitions));
    // Refused because the control is already placed.
    EXPECT_FALSE(unplaced.Create(Box(), &m_definitions));
    // Show(true) has no number to display, so only ShowValue may make the box visible.
    EXPECT_FALSE(unplaced.Show(true));
    EXPECT_FALSE(Box()->GetVisible());
}

// The change hides the box but must not forget its value the way a hide through Show does;
// afterwards the text, the tint and the visibility all have to come back.
TEST_F(TumbloPlayerSeatTest, EquityBoxShowsItsValueAgainAfterAnOrientationChange)
{
    auto upBox = MakeBox<CKtvTumbloPlayerEquityBoxCtrl>();
    upBox->ShowValue(73.0f, false);
    upBox->OnBeforeOrientationChanged(libzarn::IDevice::DEVICE_ORIENTATION_LANDSCAPE);
    EXPECT_FALSE(Box()->GetVisible());
    upBox->OnOrientationChanged(libzarn::IDevice::DEVICE_ORIENTATION_LANDSCAPE, m_spStage.get());
    EXPECT_TRUE(Box()->GetVisible());
    EXPECT_EQ(BoxText(), "73%");
    EXPECT_EQ(LabelTint(), 0xFFFF0000u);
}

TEST_F(TumbloPlayerSeatTest, BarJumpsToItsFirstValueAndTweensAChangeTintingAtTheEnd)
{
    auto upBar = MakeBox<CKtvVortanFlipsPlayerAIEIndicatorCtrl>();
    // The steps below rely on this duration: 100 ms falls inside the move and 250 ms lies beyond
    // its end.
    ASSERT_EQ(upBar->GetTweenDuration(), 200);
    ASSERT_TRUE(upBar->ShowValue(40.0f, false));
    EXPECT_NEAR(Clip(), 0.6, 1e-6) << "the first value at once";
    EXPECT_EQ(FillTint(), 0xFFFF0000u);
    EXPECT_EQ(BoxText(), "") << "the bar writes no text";
    // The bar now has a previous value, so it moves from 0.6 to 0.2 over the 200 ms instead of
    // jumping.
    upBar->ShowValue(80.0f, true);
    ASSERT_NE(upBar->GetTween(), nullptr);
    Step(100);
    // Only a position strictly between the two ends is checked, so the test does not depend on the
    // shape of the tween's curve.
    EXPECT_GT(Clip(), 0.2 + 1e-3);
    EXPECT_LT(Clip(), 0.6 - 1e-3);
    EXPECT_EQ(FillTint(), 0xFFFF0000u) << "tinted only when the move ends";
    // Brings the total to 250 ms, past the end of the move, where the winning tint has to appear.
    Step(150);
    EXPECT_NEAR(Clip(), 0.2, 1e-4);
    EXPECT_EQ(FillTint(), 0xFF00FF00u);
}

// Starts a move from 0.7 to 0.4 and interrupts it after 50 of its 200 ms with the same value in
// the other mode. The bar has to finish the old move on the spot, take the new tint, and stay
// where it is.
TEST_F(TumbloPlayerSeatTest, BarSetsARepeatedValueAtOnceAndEndsARunningMoveFirst)
{
    auto upBar = MakeBox<CKtvVortanFlipsPlayerAIEIndicatorCtrl>();
    upBar->ShowValue(30.0f, true);
    upBar->ShowValue(60.0f, false);
    Step(50);
    upBar->ShowValue(60.0f, true);
    EXPECT_NEAR(Clip(), 0.4, 1e-6) << "the running move ended and the same value moves nothing";
    EXPECT_EQ(FillTint(), 0xFF00FF00u) << "a repeated value takes its mode's tint at once";
    // Longer than a whole move, so a tween left running would show itself here.
    Step(300);
    EXPECT_NEAR(Clip(), 0.4, 1e-6);
}

TEST_F(TumbloPlayerSeatTest, BarHidingDropsTheMoveEmptiesTheBarAndTheNextValueJumps)
{
    auto upBar = MakeBox<CKtvVortanFlipsPlayerAIEIndicatorCtrl>();
    upBar->ShowValue(30.0f, true);
    // Starts a move from 0.7 towards 0.3 that is still running when the bar is hidden.
    upBar->ShowValue(70.0f, true);
    ASSERT_TRUE(upBar->Show(false));
    EXPECT_NEAR(Clip(), 0.0, 1e-6);
    EXPECT_EQ(upBar->GetTween(), nullptr);
    Step(300);
    EXPECT_NEAR(Clip(), 0.0, 1e-6) << "the dropped move writes nothing";
    // Hiding has forgotten the last value, so 25 counts as a first value and sets the clip to 0.75
    // without a tween.
    upBar->ShowValue(25.0f, false);
    EXPECT_NEAR(Clip(), 0.75, 1e-6);
}

TEST_F(TumbloPlayerSeatTest, SeatNeedsAnOwnerAndWorksWithoutAnEquityObject)
{
    // The display object is a valid one here, so the null owner is the only reason to refuse.
    CKtvTumbloPlayerContainer orphan(nullptr);
    EXPECT_FALSE(orphan.Create(Find("seat0"), &m_definitions));

    CKtvTumbloPlayerContainer seat(&m_game);
    EXPECT_FALSE(seat.Create(nullptr, &m_definitions));
    ASSERT_TRUE(seat.Create(Find("seat0"), &m_definitions));
    EXPECT_FALSE(seat.Create(Find("seat0"), &m_definitions));
    // The index comes from "playerSeatIndex" in the tag and not from the digit in the id "seat0".
    EXPECT_EQ(seat.GetSeatIndex(), 1);
    ASSERT_NE(seat.GetEquityCtrl(), nullptr);
    // The equity control is made by the seat itself: the plain box by default, and the levelled
    // bar when the constructor's second argument is true.
    EXPECT_EQ(dynamic_cast<CKtvVortanFlipsPlayerAIEIndicatorCtrl*>(seat.GetEquityCtrl().get()), nullptr);

    CKtvTumbloPlayerContainer levelled(&m_game, true);
    ASSERT_TRUE(levelled.Create(Find("seat0"), &m_definitions));
    EXPECT_NE(dynamic_cast<CKtvVortanFlipsPlayerAIEIndicatorCtrl*>(levelled.GetEquityCtrl().get()), nullptr);

    // A seat whose layout has no equity object.
    Box()->SetID("elsewhere");
    CKtvTumbloPlayerContainer bare(&m_game);
    ASSERT_TRUE(bare.Create(Find("seat0"), &m_definitions));
    EXPECT_EQ(bare.GetEquityCtrl(), nullptr);
    // With no equity control the two calls must do nothing, and the seat must still be able to
    // show itself.
    bare.ShowAllInEquityIndicator(50.0f, true);
    bare.HideAllInEquityIndicator();
    EXPECT_TRUE(bare.Show(true));
}

TEST_F(TumbloPlayerSeatTest, SeatShowsAliasAvatarAndHandStrengthAndHidesItsEquityWithItself)
{
    CKtvTumbloPlayerContainer seat(&m_game);
    ASSERT_TRUE(seat.Create(Find("seat0"), &m_definitions));
    ASSERT_TRUE(seat.Show(true));
    // Already visible, so nothing changes and the call returns false.
    EXPECT_FALSE(seat.Show(true));
    EXPECT_TRUE(Find("seat0")->GetVisible());
    seat.SetPlayerAlias("ann");
    seat.SetAvatarId(7);
    EXPECT_EQ(TextOf(SeatFrame()->GetChildAt(0)), "ann");
    EXPECT_EQ(m_spAvatar->GetPendingAvatarId(), 7) << "requested from the texture service";

    seat.ShowHandStrength("Two pair");
    EXPECT_EQ(TextOf(SeatFrame()->GetChildAt(1)->GetChildAt(0)), "Two pair");
    EXPECT_TRUE(SeatFrame()->GetChildAt(1)->GetVisible());
    seat.ClearHandStrength();
    EXPECT_EQ(TextOf(SeatFrame()->GetChildAt(1)->GetChildAt(0)), "");
    // Clearing empties the text and also hides the container around it, which starts invisible in
    // the layout.
    EXPECT_FALSE(SeatFrame()->GetChildAt(1)->GetVisible());
    EXPECT_EQ(seat.GetHandStrength(), "");

    // Goes through the seat to the equity box, where 64.4 rounds to 64.
    seat.ShowAllInEquityIndicator(64.4f, true);
    EXPECT_EQ(BoxText(), "64%");
    ASSERT_TRUE(seat.Show(false));
    EXPECT_FALSE(Find("seat0")->GetVisible());
    EXPECT_FALSE(Box()->GetVisible()) << "the equity goes with the seat";
}

TEST_F(TumbloPlayerSeatTest, DataChangeSwapsAtTheAnimationsEndAndPlaysBackTheOtherWay)
{
    CKtvTumbloPlayerContainer seat(&m_game);
    ASSERT_TRUE(seat.Create(Find("seat0"), &m_definitions));
    seat.Show(true);
    // Gives the seat known data, so that the first call below repeats it exactly and must start
    // neither an animation nor a change.
    seat.SetPlayerAlias("ann");
    seat.SetAvatarId(3);

    seat.AnimatePlayerDataChange(3, "ann");
    EXPECT_FALSE(seat.HasPendingDataChange()) << "unchanged data does nothing";
    EXPECT_FALSE(SeatAnimation()->IsPlaying());

    // The new data is only held back at this point; the animation's end is what applies it.
    seat.AnimatePlayerDataChange(9, "bob");
    EXPECT_TRUE(seat.HasPendingDataChange());
    EXPECT_TRUE(SeatAnimation()->IsPlaying());
    EXPECT_EQ(TextOf(SeatFrame()->GetChildAt(0)), "ann") << "swapped only when the animation stops";
    // Stops the animation by hand, as a real end would leave it, and then reports the end. If it
    // is playing afterwards, the seat itself has started the return pass.
    SeatAnimation()->Play(false);
    EXPECT_EQ(seat.OnMessage(Find("seat0").get(), libzarn::ZRM_ANIMATION_STOPPED, CKtvVariant()),
              libzarn::IWindowMessageCallback::MESSAGE_CONSUMED);
    EXPECT_EQ(TextOf(SeatFrame()->GetChildAt(0)), "bob");
    EXPECT_EQ(m_spAvatar->GetPendingAvatarId(), 9);
    EXPECT_FALSE(seat.HasPendingDataChange());
    EXPECT_TRUE(SeatAnimation()->IsPlaying());
    // The return pass runs backwards from where the first pass ended.
    EXPECT_TRUE(SeatAnimation()->GetReverse());

    // The return pass ends with nothing pending: no further play.
    SeatAnimation()->Play(false);
    seat.OnMessage(Find("seat0").get(), libzarn::ZRM_ANIMATION_STOPPED, CKtvVariant());
    EXPECT_FALSE(SeatAnimation()->IsPlaying());

    // The next change runs the other way round.
    seat.AnimatePlayerDataChange(4, "cid");
    SeatAnimation()->Play(false);
    seat.OnMessage(Find("seat0").get(), libzarn::ZRM_ANIMATION_STOPPED, CKtvVariant());
    EXPECT_FALSE(SeatAnimation()->GetReverse());
    EXPECT_EQ(seat.GetPlayerAlias(), "cid");

    // Showing again starts forward; hiding drops a pending change.
    seat.AnimatePlayerDataChange(5, "dan");
    // Hides the seat while "dan" is still waiting. The end reported afterwards finds nothing
    // pending, so the alias stays "cid".
    seat.Show(false);
    EXPECT_FALSE(seat.HasPendingDataChange());
    SeatAnimation()->Play(false);
    seat.OnMessage(Find("seat0").get(), libzarn::ZRM_ANIMATION_STOPPED, CKtvVariant());
    EXPECT_EQ(seat.GetPlayerAlias(), "cid");
}

TEST_F(TumbloPlayerSeatTest, DataChangeWithoutASeatAnimationAppliesAtOnce)
{
    // A plain group has no animation whose end could apply the data, so waiting for one would
    // leave the change pending for good. The tag names just the alias, and the seat is created
    // without an avatar or an equity box.
    auto spPlain = Build(R"({"type": "group", "id": "seat1", "width": 200, "height": 60,
        "tag": {"childrenPatterns": {"textPlayerAlias": "0"}},
        "children": [{"type": "text", "width": 100, "height": 20}]})");
    m_spStage->AddChild(spPlain, false);
    CKtvTumbloPlayerContainer seat(&m_game);
    ASSERT_TRUE(seat.Create(spPlain, &m_definitions));
    seat.AnimatePlayerDataChange(2, "eve");
    EXPECT_FALSE(seat.HasPendingDataChange());
    EXPECT_EQ(TextOf(spPlain->GetChildAt(0)), "eve");
    // The avatar id is kept even though this layout has no avatar to show it.
    EXPECT_EQ(seat.GetAvatarId(), 2);
}

TEST_F(TumbloPlayerSeatTest, SeatConsumesTheDeckNoticeOfItsOwnSeatOnly)
{
    CKtvTumbloPlayerContainer seat(&m_game);
    ASSERT_TRUE(seat.Create(Find("seat0"), &m_definitions));
    // The seat's index is 1. A different index, the text "1" in place of the number, and a payload
    // with no index must all be passed on, so that another receiver can still get the notice.
    const struct {
        const char* pszPayload;
        int nExpected;
    } rows[] = {{R"({"idxPlayer": 1})", libzarn::IWindowMessageCallback::MESSAGE_CONSUMED},
                {R"({"idxPlayer": 0})", libzarn::IWindowMessageCallback::MESSAGE_PASSED_ON},
                {R"({"idxPlayer": "1"})", libzarn::IWindowMessageCallback::MESSAGE_PASSED_ON},
                {R"({})", libzarn::IWindowMessageCallback::MESSAGE_PASSED_ON}};
    for (const auto& row : rows)
        EXPECT_EQ(
            seat.OnMessage(m_spStage.get(), ktvpokerlib::ZRM_KTVPOKERLIB_CARDS_CONTAINER_EVENT_5, Json(row.pszPayload)),
            row.nExpected)
            << row.pszPayload;
    // The index matches here, so the missing sender alone is what makes the seat pass the message
    // on.
    EXPECT_EQ(
        seat.OnMessage(nullptr, ktvpokerlib::ZRM_KTVPOKERLIB_CARDS_CONTAINER_EVENT_5, Json(R"({"idxPlayer": 1})")),
        libzarn::IWindowMessageCallback::MESSAGE_PASSED_ON);
    // An animation's end counts only when the seat's own object sends it; otherwise any animation
    // on the stage could trigger a waiting data change.
    EXPECT_EQ(seat.OnMessage(Box().get(), libzarn::ZRM_ANIMATION_STOPPED, CKtvVariant()),
              libzarn::IWindowMessageCallback::MESSAGE_PASSED_ON)
        << "another object's animation end";
}

// The first call clears the display objects while the seat keeps the data itself; the second
// writes it back, including the equity value held by the box.
TEST_F(TumbloPlayerSeatTest, SeatReappliesItsDataAfterAnOrientationChange)
{
    CKtvTumbloPlayerContainer seat(&m_game);
    ASSERT_TRUE(seat.Create(Find("seat0"), &m_definitions));
    seat.Show(true);
    seat.SetPlayerAlias("ann");
    seat.ShowHandStrength("Flush");
    seat.ShowAllInEquityIndicator(12.0f, false);
    seat.OnBeforeOrientationChanged(libzarn::IDevice::DEVICE_ORIENTATION_LANDSCAPE);
    // The text field is emptied here, so finding "ann" again below proves that it was written
    // anew.
    EXPECT_EQ(TextOf(SeatFrame()->GetChildAt(0)), "");
    EXPECT_FALSE(Find("seat0")->GetVisible());
    seat.OnOrientationChanged(libzarn::IDevice::DEVICE_ORIENTATION_LANDSCAPE, m_spStage.get());
    EXPECT_EQ(TextOf(SeatFrame()->GetChildAt(0)), "ann");
    EXPECT_EQ(TextOf(SeatFrame()->GetChildAt(1)->GetChildAt(0)), "Flush");
    // The seat is visible again because it was visible before the change.
    EXPECT_TRUE(Find("seat0")->GetVisible());
    EXPECT_EQ(BoxText(), "12%");
}

} // namespace
} // namespace ktvpokertest
