// The info bubble in a harness module: the mirror and rotation to each requested pointer direction, the placement
// beside the target after the transparent passes, texts from a key, a text or the owner, the tooltip delay on a
// juggler the test advances, the close rules, weak targets and registration from lists.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/animation/CJuggler.h"
#include "framework/app/CBoss.h"
#include "framework/app/FrameworkMessageIds.h"
#include "framework/displayobj/DisplayObjectInterfaces.h"
#include "framework/displayobj/images/IImage.h"
#include "framework/displayobj/text/ITextField.h"
#include "framework/events/CEventListener.h"
#include "framework/events/IEvent.h"
#include "framework/render/ITexture.h"
#include "framework/render/IVideoDriver.h"
#include "pokerlib/tests/platform/support/CHeadlessFrames.h"
#include "pokerlib/tests/platform/support/CHeadlessWindows.h"
#include "pokerlib/tests/support/CBroadcastWitness.h"
#include "pokerlib/tests/support/CFrameworkSuite.h"
#include "pokerlib/tests/support/CViewHarnessModule.h"
#include "pokerlib/tests/ui/support/CViewStageFrame.h"
#include "pokerlib/ui/controls/CKtvInfoBubbleCtrl.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"

using ktvpokerlib::CKtvInfoBubbleCtrl;
using ktvpokertest::CViewHarnessModule;

namespace {

// The tooltip delay runs on a juggler the test advances.
class CTestBubble : public CKtvInfoBubbleCtrl {
public:
    // Time passes on this juggler when a test calls AdvanceTime, so the tooltip tests do not
    // depend on real time or on the speed of the machine.
    libzarn::CJuggler& Juggler() { return m_juggler; }

protected:
    libzarn::IJuggler* GetTooltipJuggler() const override { return &m_juggler; }

private:
    // Mutable because the const hook above has to hand out a juggler that can be changed.
    mutable libzarn::CJuggler m_juggler;
};

// A view of 320 x 240 at the top left of the window: a target 100 x 40 at (200, 100), a second one, a green one of
// 80 x 40 at (120, 100) in the middle, an object outside, and the bubble designed to point left.
std::string Layout(const std::string& strConfig)
{
    // strConfig goes in as it is and must be a complete JSON object. The text field's four
    // margins, 10, 2, 4 and 6, all differ, so each mirror or turn of the design leaves its own
    // recognisable order.
    return R"({"type": "framelayout", "id": "bubbleScreen", "children": [
        {"type": "framelayout", "id": "bubbleRoot", "layout_size": [320, 240], "layout_gravity": "left|top",
         "children": [
        {"type": "quad", "id": "targetA", "width": 100, "height": 40, "layout_size": [100, 40],
         "layout_gravity": "left|top",
         "layout_marginLeft": 200, "layout_marginTop": 100, "touchable": true},
        {"type": "quad", "id": "targetB", "width": 40, "height": 40, "layout_size": [40, 40],
         "layout_gravity": "left|top",
         "layout_marginLeft": 20, "layout_marginTop": 20, "touchable": true},
        {"type": "quad", "id": "targetC", "width": 80, "height": 40, "layout_size": [80, 40],
         "layout_gravity": "left|top", "color": [0, 150, 0],
         "layout_marginLeft": 120, "layout_marginTop": 100, "touchable": true},
        {"type": "group", "id": "outside", "layout_size": [10, 10], "touchable": true},
        {"type": "group", "id": "untouchable", "layout_size": [10, 10], "touchable": false},
        {"type": "framelayout", "id": "bubble", "layout_size": [80, 30], "layout_gravity": "left|top",
         "visible": false, "tag": {"bubbleConfig": )" +
           strConfig + R"(},
         "children": [
            {"type": "image", "id": "bubbleImageBackground", "layout_size": [80, 30]},
            {"type": "text", "id": "bubbleTextField", "layout_size": [60, 20], "layout_gravity": "left|top",
             "layout_marginLeft": 10, "layout_marginTop": 2, "layout_marginRight": 4, "layout_marginBottom": 6,
             "align": "left|top"}]}]}]})";
}

// The design itself points left. A target that asks for no direction of its own gets the bubble in
// this form.
constexpr const char* DEFAULT_CONFIG = R"({"alignmentHotPoint": "left|vcenter"})";

class InfoBubbleCtrlTest : public ktvpokertest::CFrameworkSuite {
protected:
    void SetUp() override
    {
        CFrameworkSuite::SetUp();
        m_upHarness = std::make_unique<CViewHarnessModule>();
        ASSERT_TRUE(m_upHarness->IsUp());
    }
    void TearDown() override
    {
        // The bubble is bound to objects on the harness's stage, so it is released before the
        // harness. Tests that rebuild the harness in a loop keep the same order.
        m_spBubble.reset();
        m_upHarness.reset();
    }
    // The order matters: the layout must exist before Bind can find "bubble", without the parent
    // owner object a click does not open the bubble, and an inactive control answers no message. A
    // test that wants a second bubble resets both members and calls this again.
    void Build(const std::string& strConfig = DEFAULT_CONFIG, bool bHover = false)
    {
        ASSERT_NE(m_upHarness->Build(Layout(strConfig)), nullptr);
        m_spBubble = std::make_shared<CTestBubble>();
        ASSERT_TRUE(m_upHarness->Bind(m_spBubble, "bubble", nullptr));
        m_spBubble->SetParentOwnerObject(Obj("bubbleRoot"));
        m_spBubble->ActivateControl(true, bHover);
    }
    libzarn::IDisplayObject* Obj(const char* pszId) const { return m_upHarness->Find(pszId).get(); }
    // Goes straight to the control, so its answer can be checked. In these tests 1 means a
    // target's click was taken as an opening, 2 that the target's next click closed the bubble, 3
    // that a click on the bubble did, 0 that a hover message was handled and -1 that the message
    // was left to others.
    int Send(const char* pszId, int nId) { return m_spBubble->OnMessage(Obj(pszId), nId, CKtvVariant()); }
    libzarn::IImage* Background() const
    {
        return static_cast<libzarn::IImage*>(
            Obj("bubbleImageBackground")->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_IMAGE));
    }
    libzarn::ITextField* Text() const
    {
        return static_cast<libzarn::ITextField*>(
            Obj("bubbleTextField")->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_TEXT_FIELD));
    }
    // Has the root window present frames (each lays its stages out) until the placement passes have ended.
    bool WaitPlaced()
    {
        // The limit of 20 frames turns a placement that does not end into a failed test instead of
        // a hang. A frame that cannot be presented also ends the wait with false.
        for (int i = 0; i < 20 && m_spBubble->IsPlacing(); ++i) {
            if (!ktvpokertest::PresentRootWindow())
                return false;
        }
        return !m_spBubble->IsPlacing();
    }

    std::unique_ptr<CViewHarnessModule> m_upHarness;
    std::shared_ptr<CTestBubble> m_spBubble;
};

CKtvVariant Params(const std::string& strJson)
{
    return ktvpokertest::Json(strJson.c_str());
}

TEST_F(InfoBubbleCtrlTest, EachRequestedDirectionMirrorsOrRotatesTheDesign)
{
    struct SCase {
        const char* pszWhat;
        const char* pszConfig;
        const char* pszParams;
        // The rotation flag in the third case changes the image alone: the texture turns instead
        // of flipping, while gravity and margins come out as in the mirrored case.
        bool bFlipU, bFlipV, bRotateCW, bRotateCCW;
        // 0x33 is what the layout's "left|top" gives, as the first case shows by leaving it alone.
        // A bubble that points right moves to 0x35 and one that points down to 0x53, since those
        // are placed by their right and bottom margins.
        int nContainerGravity;
        int nTextGravity;
        // The margins travel with the edges of the design {10, 2, 4, 6}. Mirroring swaps left and
        // right: {4, 2, 10, 6}. A clockwise turn makes the old bottom the new left, the old left
        // the new top, and so on: {6, 10, 2, 4}. Counter-clockwise the old top becomes the left:
        // {2, 4, 6, 10}. The vertical flip swaps top and bottom: {10, 6, 4, 2}.
        int nMargins[4]; // left, top, right, bottom of the text field
        // The requested "textAlign" takes effect together with a requested direction. The first
        // case asks for "right" without one and keeps the alignment of the layout; the second asks
        // for both and gets 0x10.
        int nAlign;
    } const cases[] = {
        {"no direction asked",
         DEFAULT_CONFIG,
         R"({"text": "a", "textAlign": "right"})",
         false,
         false,
         false,
         false,
         0x33,
         0x33,
         {10, 2, 4, 6},
         0x02 | 0x04},
        {"right + vcenter mirrors",
         DEFAULT_CONFIG,
         R"({"text": "a", "alignmentHotPoint": "right|vcenter",
          "textAlign": "right"})",
         true,
         false,
         false,
         false,
         0x35,
         0x35,
         {4, 2, 10, 6},
         0x10},
        // Both rotations asked: the image keeps the clockwise one.
        {"right + vcenter rotates with the flag",
         R"({"alignmentHotPoint": "left|vcenter", "useTextureRotationOnHorizontalAlignment": true})",
         R"({"text": "a", "alignmentHotPoint": "right|vcenter"})",
         false,
         false,
         true,
         false,
         0x35,
         0x35,
         {4, 2, 10, 6},
         0x02 | 0x04},
        {"top + hcenter turns clockwise",
         DEFAULT_CONFIG,
         R"({"text": "a", "alignmentHotPoint": "top|hcenter"})",
         false,
         false,
         true,
         false,
         0x33,
         0x33,
         {6, 10, 2, 4},
         0x02 | 0x04},
        {"bottom + hcenter turns counter-clockwise",
         DEFAULT_CONFIG,
         R"({"text": "a", "alignmentHotPoint": "bottom|hcenter"})",
         false,
         false,
         false,
         true,
         0x53,
         0x53,
         {2, 4, 6, 10},
         0x02 | 0x04},
        {"a top design asked for bottom flips",
         R"({"alignmentHotPoint": "top|hcenter"})",
         R"({"text": "a", "alignmentHotPoint": "bottom|hcenter"})",
         false,
         true,
         false,
         false,
         0x53,
         0x53,
         {10, 6, 4, 2},
         0x02 | 0x04},
    };
    for (const SCase& c : cases) {
        // The bubble goes before the stage it was bound to.
        m_spBubble.reset();
        m_upHarness = std::make_unique<CViewHarnessModule>();
        // Each case needs a fresh layout, because the control writes gravity, margins and flips
        // into the objects themselves and the next case would start from a design already turned.
        Build(c.pszConfig);
        ASSERT_TRUE(m_spBubble->AddTargetObject(Obj("targetA"), Params(c.pszParams))) << c.pszWhat;
        // Held from the click to the last check, so that no layout pass of the window can carry
        // the placement on. That is why the alpha can still be seen at 0 below.
        ktvpokerlib::CKtvStageLock lock(m_upHarness->Stage());
        EXPECT_EQ(Send("targetA", libzarn::ZRM_LCLICK_END), 1) << c.pszWhat;
        EXPECT_EQ(Background()->GetFlipTextureU(), c.bFlipU) << c.pszWhat;
        EXPECT_EQ(Background()->GetFlipTextureV(), c.bFlipV) << c.pszWhat;
        EXPECT_EQ(Background()->GetRotateTextureCW(), c.bRotateCW) << c.pszWhat;
        EXPECT_EQ(Background()->GetRotateTextureCCW(), c.bRotateCCW) << c.pszWhat;
        EXPECT_EQ(Obj("bubble")->GetLayoutParams()->m_nGravity, c.nContainerGravity) << c.pszWhat;
        const libzarn::CLayoutParams& text = *Obj("bubbleTextField")->GetLayoutParams();
        EXPECT_EQ(text.m_nGravity, c.nTextGravity) << c.pszWhat;
        EXPECT_EQ(text.m_nMarginLeft, c.nMargins[0]) << c.pszWhat;
        EXPECT_EQ(text.m_nMarginTop, c.nMargins[1]) << c.pszWhat;
        EXPECT_EQ(text.m_nMarginRight, c.nMargins[2]) << c.pszWhat;
        EXPECT_EQ(text.m_nMarginBottom, c.nMargins[3]) << c.pszWhat;
        EXPECT_EQ(Text()->GetAlign(), c.nAlign) << c.pszWhat;
        EXPECT_FLOAT_EQ(Obj("bubble")->GetAlpha(), 0.0f) << c.pszWhat << ": transparent while placed";
    }
}

TEST_F(InfoBubbleCtrlTest, ThePlacementOverlapsThePartOfTheTargetAndRevealsTheBubble)
{
    struct SCase {
        const char* pszParams;
        // The target covers x 200 to 300 and y 100 to 140, the bubble is 80 x 30. Beside the
        // target it is centred vertically: 120 - 15 = 105. Above or below it is centred
        // horizontally: 250 - 40 = 210. Pointing up with an overlap of 0.5 it starts at 140 - 20 =
        // 120. Sides that do not place the bubble expect 0.
        int nLeft, nTop, nRight, nBottom;
    } const cases[] = {
        // The bubble lies to the right of the target, overlapping 0.3 of its 100 pixels: 300 - 30.
        {R"({"text": "a"})", 270, 105, 0, 0},
        // Mirrored: to its left, its right margin counted from its parent's 320 pixels: 320 - 230.
        {R"({"text": "a", "alignmentHotPoint": "right|vcenter"})", 0, 105, 90, 0},
        // Turned to point up: below the target, centred on it.
        {R"({"text": "a", "alignmentHotPoint": "top|hcenter", "overlappedTargetPart": 0.5})", 210, 120, 0, 0},
        // Turned to point down: above it, its bottom margin counted from the parent's height (-1: that - 112).
        {R"({"text": "a", "alignmentHotPoint": "bottom|hcenter"})", 210, 0, 0, -1},
    };
    for (const auto& c : cases) {
        m_spBubble.reset();
        m_upHarness = std::make_unique<CViewHarnessModule>();
        Build();
        ASSERT_TRUE(m_spBubble->AddTargetObject(Obj("targetA"), Params(c.pszParams)));
        // The placement advances with layout passes, so one is requested for the frames that
        // WaitPlaced presents.
        m_upHarness->Stage()->RequestLayout();
        EXPECT_EQ(Send("targetA", libzarn::ZRM_LCLICK_END), 1) << c.pszParams;
        // The margins are final once the passes have ended; read earlier, they could still belong
        // to a transparent intermediate step.
        ASSERT_TRUE(WaitPlaced()) << c.pszParams;
        ktvpokerlib::CKtvStageLock lock(m_upHarness->Stage());
        const libzarn::CLayoutParams& params = *Obj("bubble")->GetLayoutParams();
        EXPECT_EQ(params.m_nMarginLeft, c.nLeft) << c.pszParams;
        EXPECT_EQ(params.m_nMarginTop, c.nTop) << c.pszParams;
        EXPECT_EQ(params.m_nMarginRight, c.nRight) << c.pszParams;
        // Pointing down, the bubble's lower edge lies 0.3 of the target's 40 pixels below its top:
        // 100 + 12 = 112. The parent's height is read from the object, so the check follows the
        // layout as it really came out.
        EXPECT_EQ(params.m_nMarginBottom, c.nBottom < 0 ? Obj("bubbleRoot")->GetHeight() - 112 : c.nBottom)
            << c.pszParams;
        EXPECT_FLOAT_EQ(Obj("bubble")->GetAlpha(), 1.0f) << c.pszParams;
        EXPECT_TRUE(Obj("bubble")->GetVisible());
    }
}

TEST_F(InfoBubbleCtrlTest, TextsComeFromAKeyATextOrTheOwner)
{
    Build();
    int nRequested = 0;
    auto spListener = libzarn::CEventListener::Create(
        CKtvInfoBubbleCtrl::EVENT_REQUEST_USERDEFINED_TEXT, [&nRequested](libzarn::IEvent* pEvent) {
            // The request is filled in place: the control reads strText after the event has been
            // dispatched, so an owner has to answer inside the listener and cannot deliver the
            // text later.
            auto* pRequest = static_cast<CKtvInfoBubbleCtrl::SUserDefinedTextRequest*>(pEvent->GetUserData());
            ++nRequested;
            pRequest->strText =
                "owner " + std::to_string(pRequest->nTextId) + (pRequest->pParams ? " with params" : "");
        });
    m_spBubble->AddEventListener(spListener);
    // The cases fix the precedence. A key wins over a plain text, a plain text wins over the
    // owner, and the owner is asked when neither is given. An id of 0 asks nobody and leaves the
    // text empty.
    struct SCase {
        const char* pszParams;
        const char* pszLangId;
        const char* pszText;
        int nRequests;
    } const cases[] = {
        {R"({"textLangId": "bubble.key", "text": "plain"})", "bubble.key", "", 0},
        {R"({"text": "plain", "userDefinedTextId": 4})", "", "plain", 0},
        {R"({"userDefinedTextId": 4, "userDefinedTextParams": {"a": 1}})", "", "owner 4 with params", 1},
        {R"({"userDefinedTextId": 0})", "", "", 0},
    };
    for (const SCase& c : cases) {
        // Adding the same object again replaces its parameters, so each round works with its own
        // set and not with those of the round before.
        ASSERT_TRUE(m_spBubble->AddTargetObject(Obj("targetA"), Params(c.pszParams)));
        nRequested = 0;
        ASSERT_EQ(Send("targetA", libzarn::ZRM_LCLICK_END), 1) << c.pszParams;
        EXPECT_EQ(std::string(Text()->GetTextLangId()), c.pszLangId) << c.pszParams;
        // With a key the visible text depends on the language data, so the key alone is compared.
        if (!*c.pszLangId) {
            EXPECT_EQ(std::string(Text()->GetText()), c.pszText) << c.pszParams;
        }
        EXPECT_EQ(nRequested, c.nRequests) << c.pszParams;
        // The press closes the bubble and still returns -1, so the object that was pressed gets
        // its message as usual.
        EXPECT_EQ(Send("outside", libzarn::ZRM_LCLICK), -1);
        EXPECT_FALSE(m_spBubble->GetVisible()) << "a press elsewhere closes";
        EXPECT_EQ(std::string(Text()->GetText()), "") << "closing empties the text";
    }
}

TEST_F(InfoBubbleCtrlTest, CloseRules)
{
    // Both closing options are switched on here; the presses that close the bubble elsewhere in
    // these tests work without them.
    Build(R"({"alignmentHotPoint": "left|vcenter", "closeOnClick": true, "closeOnTargetNextClick": true})");
    ASSERT_TRUE(m_spBubble->AddTargetObject(Obj("targetA"), Params(R"({"text": "a"})")));
    ASSERT_TRUE(m_spBubble->AddTargetObject(Obj("targetB"), Params(R"({"text": "b"})")));
    EXPECT_EQ(Send("outside", libzarn::ZRM_LCLICK_END), -1) << "not a target";
    EXPECT_EQ(Send("targetA", libzarn::ZRM_LCLICK_END), 1);
    // A press inside the bubble, on a child of it or on its own target must not close it.
    // Otherwise the end of the same click would find it closed, and on the target it would open
    // the bubble again instead of closing it.
    for (const char* pszKeeps : {"bubble", "bubbleTextField", "targetA"}) {
        EXPECT_EQ(Send(pszKeeps, libzarn::ZRM_LCLICK), -1);
        EXPECT_TRUE(m_spBubble->GetVisible()) << "a press on " << pszKeeps << " keeps it";
    }
    // This sends the end of a click without its press. The bubble stays with its first target; a
    // whole click would begin with a press, which closes the bubble as the last step shows.
    EXPECT_EQ(Send("targetB", libzarn::ZRM_LCLICK_END), -1) << "another target while shown";
    // The click lands on the text field, a child, and still counts as one on the bubble.
    EXPECT_EQ(Send("bubbleTextField", libzarn::ZRM_LCLICK_END), 3);
    EXPECT_FALSE(m_spBubble->GetVisible());
    EXPECT_EQ(Send("targetB", libzarn::ZRM_LCLICK_END), 1);
    EXPECT_EQ(m_spBubble->GetCurrentTarget().get(), Obj("targetB"));
    EXPECT_EQ(Send("targetB", libzarn::ZRM_LCLICK_END), 2) << "the target's next click";
    EXPECT_FALSE(m_spBubble->GetVisible());
    EXPECT_EQ(Send("targetB", libzarn::ZRM_LCLICK_END), 1);
    EXPECT_EQ(Send("targetA", libzarn::ZRM_LCLICK), -1);
    EXPECT_FALSE(m_spBubble->GetVisible()) << "a press on another target closes";
}

TEST_F(InfoBubbleCtrlTest, AnInactiveControlAnswersNothing)
{
    Build();
    ASSERT_TRUE(m_spBubble->AddTargetObject(Obj("targetA"), Params(R"({"text": "a"})")));
    m_spBubble->ActivateControl(false, false);
    for (int nId : {libzarn::ZRM_LCLICK, libzarn::ZRM_LCLICK_END, libzarn::ZRM_MOUSE_OVER, libzarn::ZRM_MOUSE_LEAVE})
        EXPECT_EQ(Send("targetA", nId), -1) << nId;
    EXPECT_FALSE(m_spBubble->GetVisible());
    m_spBubble->ActivateControl(true, false);
    // The target was added before the control was switched off and on again, and it is still
    // known.
    EXPECT_EQ(Send("targetA", libzarn::ZRM_LCLICK_END), 1);
    m_spBubble->ActivateControl(false, false);
    EXPECT_TRUE(m_spBubble->GetVisible()) << "deactivating leaves it open";
    // Activating resets the display even with hover switched on, so an owner that activates again
    // must expect an open bubble to vanish.
    m_spBubble->ActivateControl(true, true);
    EXPECT_FALSE(m_spBubble->GetVisible()) << "activating closes";
}

TEST_F(InfoBubbleCtrlTest, HoverOpensAtOnceOrAfterTheTooltipDelayAndLeavingCancels)
{
    // The second argument switches hover on; the other tests leave it off and open by click.
    Build(DEFAULT_CONFIG, true);
    ASSERT_TRUE(m_spBubble->AddTargetObject(Obj("targetA"), Params(R"({"text": "a", "tooltip": true})")));
    ASSERT_TRUE(m_spBubble->AddTargetObject(Obj("targetB"), Params(R"({"text": "b"})")));
    EXPECT_EQ(Send("targetB", libzarn::ZRM_MOUSE_OVER), 0);
    EXPECT_TRUE(m_spBubble->GetVisible()) << "no tooltip: at once";
    EXPECT_EQ(Send("targetB", libzarn::ZRM_MOUSE_LEAVE), 0);
    EXPECT_FALSE(m_spBubble->GetVisible());

    EXPECT_EQ(Send("targetA", libzarn::ZRM_MOUSE_OVER), 0);
    EXPECT_TRUE(m_spBubble->IsTooltipPending());
    // One step short of the delay of 2000. The message queue is pumped as well, so an opening
    // posted too early would show up in the next check.
    m_spBubble->Juggler().AdvanceTime(1999);
    ASSERT_TRUE(m_upHarness->Pump());
    EXPECT_FALSE(m_spBubble->GetVisible());
    EXPECT_EQ(Send("targetA", libzarn::ZRM_MOUSE_LEAVE), 0);
    EXPECT_FALSE(m_spBubble->IsTooltipPending());
    // Far past the delay, so a tooltip that was still waiting on the juggler would fire now.
    m_spBubble->Juggler().AdvanceTime(5000);
    ASSERT_TRUE(m_upHarness->Pump());
    EXPECT_FALSE(m_spBubble->GetVisible()) << "left within the delay: cancelled";

    EXPECT_EQ(Send("targetA", libzarn::ZRM_MOUSE_OVER), 0);
    // The delay counts from the new hover: the 6999 advanced before it do not shorten it.
    m_spBubble->Juggler().AdvanceTime(2000);
    EXPECT_FALSE(m_spBubble->GetVisible()) << "the delay only posts; the message thread opens";
    // Opening takes two steps, the juggler posting a message and the message thread handling it,
    // and Pump carries out the second.
    ASSERT_TRUE(m_upHarness->Pump());
    EXPECT_TRUE(m_spBubble->GetVisible());
    // Leaving an object that is no target is not taken up; the bubble closes when its own target
    // is left.
    EXPECT_EQ(Send("outside", libzarn::ZRM_MOUSE_LEAVE), -1);
    EXPECT_EQ(Send("targetA", libzarn::ZRM_MOUSE_LEAVE), 0);
    EXPECT_FALSE(m_spBubble->GetVisible());
}

TEST_F(InfoBubbleCtrlTest, TargetsAreHeldWeaklyAndReplacedByTheLiveObject)
{
    Build();
    // Null and an object that cannot be touched are refused at registration, so a caller has to
    // make the object touchable first.
    EXPECT_FALSE(m_spBubble->AddTargetObject(nullptr, Params(R"({"text": "a"})")));
    EXPECT_FALSE(m_spBubble->AddTargetObject(Obj("untouchable"), Params(R"({"text": "a"})")));
    ASSERT_TRUE(m_spBubble->AddTargetObject(Obj("targetA"), Params(R"({"text": "first"})")));
    ASSERT_TRUE(m_spBubble->AddTargetObject(Obj("targetA"), Params(R"({"text": "second"})")));
    EXPECT_EQ(Send("targetA", libzarn::ZRM_LCLICK_END), 1);
    EXPECT_EQ(std::string(Text()->GetText()), "second");
    // Closes the bubble before the second part, because a click on another target is ignored while
    // one is shown.
    EXPECT_EQ(Send("outside", libzarn::ZRM_LCLICK), -1);

    // A target that is gone leaves nothing behind: a new object is no target, wherever it lives.
    auto spItem = m_upHarness->Build(R"({"type": "group", "id": "recycled", "touchable": true})");
    ASSERT_TRUE(m_spBubble->AddTargetObject(spItem.get(), Params(R"({"text": "item"})")));
    {
        ktvpokerlib::CKtvStageLock lock(m_upHarness->Stage());
        m_upHarness->Stage()->RemoveChild(spItem.get(), true);
    }
    // The stage has let go of the object above, and this drops the test's own reference, so the
    // control's weak entry has nothing left to point to.
    spItem.reset();
    // The new object may be given the memory of the old one. A control that compared bare
    // addresses could then take it for the target that is gone.
    auto spOther = m_upHarness->Build(R"({"type": "group", "id": "other", "touchable": true})");
    EXPECT_EQ(m_spBubble->OnMessage(spOther.get(), libzarn::ZRM_LCLICK_END, CKtvVariant()), -1);
    EXPECT_FALSE(m_spBubble->GetVisible());
}

TEST_F(InfoBubbleCtrlTest, RegistrationFromListsSkipsElementsWithoutParams)
{
    Build();
    // The list covers the awkward entries: "targetB" has no "params" and is skipped, and "missing"
    // names no object, which must not stop the rest from being registered.
    const CKtvVariant config = Params(R"({"all": [{"id": "targetA", "params": {"text": "a"}}, {"id": "targetB"},
        {"id": "missing", "params": {"text": "m"}}], "landscape": [{"id": "outside", "params": {"text": "o"}}],
        "portrait": [{"id": "targetB", "params": {"text": "p"}}]})");
    // The ids are looked up below "bubbleRoot", and the "landscape" list is read in addition to
    // "all".
    CKtvInfoBubbleCtrl::RegisterInfoBubbleTargetObjects(m_spBubble.get(), Obj("bubbleRoot"), config);
    EXPECT_EQ(Send("targetB", libzarn::ZRM_LCLICK_END), -1) << "no params, and portrait is not read";
    EXPECT_EQ(Send("targetA", libzarn::ZRM_LCLICK_END), 1);
    EXPECT_EQ(Send("targetA", libzarn::ZRM_LCLICK), -1);
    // The press on the bubble's own target keeps it open, so it is closed by hand; otherwise the
    // click on "outside" would be ignored as one on another target.
    m_spBubble->Show(false);
    EXPECT_EQ(Send("outside", libzarn::ZRM_LCLICK_END), 1) << "the landscape list";
}

TEST_F(InfoBubbleCtrlTest, AfterAnOrientationChangeTheOwnerMustSetTheScopeAgain)
{
    Build();
    ASSERT_TRUE(m_spBubble->AddTargetObject(Obj("targetA"), Params(R"({"text": "a"})")));
    ASSERT_EQ(Send("targetA", libzarn::ZRM_LCLICK_END), 1);
    // Closes the bubble and drops the scope. The target added earlier remains known, since its
    // click below is still answered with 1.
    m_spBubble->OnBeforeOrientationChanged(libzarn::IDevice::DEVICE_ORIENTATION_LANDSCAPE);
    EXPECT_FALSE(m_spBubble->GetVisible());
    m_spBubble->OnOrientationChanged(libzarn::IDevice::DEVICE_ORIENTATION_LANDSCAPE, m_upHarness->Stage());
    // The answer 1 says that the click belonged to a target, not that anything became visible. A
    // caller that needs to know has to ask GetVisible.
    EXPECT_EQ(Send("targetA", libzarn::ZRM_LCLICK_END), 1);
    EXPECT_FALSE(m_spBubble->GetVisible()) << "no scope: it does not open";
    m_spBubble->SetParentOwnerObject(Obj("bubbleRoot"));
    // Ends the opening that was taken up without a scope, so that the next click counts as a first
    // one and not as a click while the bubble is shown.
    m_spBubble->Show(false);
    EXPECT_EQ(Send("targetA", libzarn::ZRM_LCLICK_END), 1);
    EXPECT_TRUE(m_spBubble->GetVisible());
}

// The background's design: a grey body pointing left with a red pointer half-way down its left edge and a green
// mark along its top right, so that every mirror and turn shows in the frame.
std::vector<unsigned char> PointerDesign(int nWidth, int nHeight)
{
    // Four bytes for each pixel. The cast makes the whole product a size_t, so it does not
    // overflow an int for large sizes.
    std::vector<unsigned char> vecRgba(static_cast<size_t>(nWidth) * nHeight * 4);
    for (int y = 0; y < nHeight; ++y)
        for (int x = 0; x < nWidth; ++x) {
            // For the 80 x 30 design used below, the pointer covers x 0 to 9 and y 10 to 19, the
            // mark x 60 to 79 and y 0 to 4. They do not touch, and neither is symmetric in both
            // axes, so a flip and a turn give different pictures.
            const bool bPointer = x < 10 && y >= nHeight / 2 - 5 && y < nHeight / 2 + 5;
            const bool bMark = x >= nWidth - 20 && y < 5;
            const unsigned char r = bPointer ? 220 : bMark ? 0 : 120;
            const unsigned char g = bPointer ? 0 : bMark ? 200 : 120;
            const unsigned char b = bPointer || bMark ? 0 : 120;
            // Rows follow each other without padding: pixel (2, 1) of an image 80 wide starts at
            // byte (80 + 2) * 4 = 328.
            unsigned char* pPixel = &vecRgba[(static_cast<size_t>(y) * nWidth + x) * 4];
            pPixel[0] = r;
            pPixel[1] = g;
            pPixel[2] = b;
            pPixel[3] = 255;
        }
    return vecRgba;
}

// The bubble opened by a click of the window's pointer on the target, in each of the four directions, drawn with
// the asymmetric pointer design; the pointer pressing another object closes it again.
TEST_F(InfoBubbleCtrlTest, EachDirectionMatchesItsReferenceFrame)
{
    struct SCase {
        const char* pszName;
        const char* pszParams;
    } const cases[] = {
        {"left", R"({"text": "a"})"},
        {"right", R"({"text": "a", "alignmentHotPoint": "right|vcenter"})"},
        {"top", R"({"text": "a", "alignmentHotPoint": "top|hcenter", "overlappedTargetPart": 0.5})"},
        {"bottom", R"({"text": "a", "alignmentHotPoint": "bottom|hcenter"})"},
    };
    libzarn::IVideoDriver* pDriver = libzarn::CBoss::GetInstance()->GetSharedVideoDriver();
    ASSERT_NE(pDriver, nullptr);
    std::vector<unsigned char> vecDesign = PointerDesign(80, 30);
    auto spTexture = pDriver->AddTexture(vecDesign.data(), 80, 30, libzarn::ECF_A8R8G8B8, false, false, false, false);
    ASSERT_NE(spTexture, nullptr);
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.pszName);
        m_spBubble.reset();
        m_upHarness = std::make_unique<CViewHarnessModule>();
        Build(R"({"alignmentHotPoint": "left|vcenter", "closeOnClick": true})");
        ASSERT_TRUE(m_spBubble->AddTargetObject(Obj("targetC"), Params(c.pszParams)));
        {
            ktvpokerlib::CKtvStageLock lock(m_upHarness->Stage());
            // Rebuilding the harness creates a new image object each time, so the texture is set
            // again for every case; the texture itself is made once and shared.
            Background()->SetTexture(spTexture);
            m_upHarness->Stage()->RequestLayout();
        }
        // The click below is aimed at window coordinates, so the target must already have its
        // place, which it gets when a frame is laid out.
        ASSERT_TRUE(ktvpokertest::PresentRootWindow().has_value()) << "laid out before the click";
        // The centre of "targetC": 120 + 80 / 2 and 100 + 40 / 2.
        ktvpokertest::CHeadlessWindows::UserClick(m_upHarness->Window(), libzarn::TPoint<int>(160, 120));
        ASSERT_TRUE(ktvpokertest::PresentRootWindow().has_value());
        // The user's click goes through the window and its message queue, unlike Send, so a frame
        // and a pump are needed before the bubble reacts.
        ASSERT_TRUE(m_upHarness->Pump());
        ASSERT_TRUE(m_spBubble->GetVisible()) << "the click on the target opens it";
        // The frame is compared after the placement has ended, since the bubble is transparent
        // until then.
        ASSERT_TRUE(WaitPlaced());
        EXPECT_EQ(ktvpokertest::CViewStageFrame::Check(std::string("bubble-") + c.pszName, "controls", 2), "");
        // The centre of "targetB", which can be touched but is not registered here. The press
        // closes the bubble, and the end of the click opens nothing.
        ktvpokertest::CHeadlessWindows::UserClick(m_upHarness->Window(), libzarn::TPoint<int>(40, 40));
        ASSERT_TRUE(ktvpokertest::PresentRootWindow().has_value());
        ASSERT_TRUE(m_upHarness->Pump());
        EXPECT_FALSE(m_spBubble->GetVisible()) << "a press on another object closes it";
    }
}

} // namespace
