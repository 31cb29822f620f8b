// The toggle: the click animation stepped on a real juggler and the one flip with its message and event, the
// immediate flip off stage, the silent setter, the disabled state and the one layout notice.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/animation/CJuggler.h"
#include "framework/displayobj/CMeasureConstraint.h"
#include "framework/events/CEventListener.h"
#include "framework/events/IEvent.h"
#include "framework/stage/CStage.h"
#include "pokerlib/displayobject/controls/CToggle.h"
#include "pokerlib/tests/support/CDisplayObjectStageFixture.h"
#include "pokerlib/tests/support/CPayloadRecordingWindow.h"

namespace {

using ktvpokerlib::CToggle;
using MC = libzarn::CMeasureConstraint;

// The tests own this window's clock: whatever asks it for a juggler gets m_juggler, which moves
// only when a test calls AdvanceTime. The recording of messages comes from the base window.
class CJugglerWindow : public ktvpokertest::CPayloadRecordingWindow {
public:
    libzarn::IJuggler* GetJuggler() const override { return &m_juggler; }
    // Mutable because GetJuggler is const but has to hand out a pointer through which animations
    // are added and stepped.
    mutable libzarn::CJuggler m_juggler;
};

// A 60 x 30 toggle with a 20 x 20 thumb: off at x 5, on at x 35.
constexpr const char* kToggleParts = R"("toggle_off": {"type": "quad", "layout_width": 60, "layout_height": 30},
    "toggle_on": {"type": "quad", "layout_width": 60, "layout_height": 30, "alpha": 0},
    "thumb": {"type": "quad", "layout_width": 20, "layout_height": 20, "layout_gravity": "center_vertical"},
    "toggle_disabled": {"type": "quad", "layout_width": 60, "layout_height": 30})";

// Toggles go on a second stage here, bound to m_jugglerWindow, so that their animations and
// messages both reach that window. A flip is observed on two separate channels: the toggle's event
// ends up in m_vecEvents, the window message in Changes(). Keeping them apart lets a test show
// that one arrives without the other.
class ToggleTest : public ktvpokertest::CDisplayObjectStageFixture {
protected:
    void SetUp() override
    {
        CDisplayObjectStageFixture::SetUp();
        // The stage gets a plain pointer to the window. The window is declared before the stage
        // and the toggle, so as a member it is also destroyed after them.
        m_spJugglerStage = std::make_shared<libzarn::CStage>(&m_jugglerWindow);
        m_spJugglerStage->SetSize(1000, 600);
    }
    void TearDown() override
    {
        // Released in the reverse order of building: the toggle, then its stage, then whatever the
        // base fixture set up.
        m_spToggle.reset();
        m_spJugglerStage.reset();
        CDisplayObjectStageFixture::TearDown();
    }
    // The keys are JSON members without outer braces, so a caller can append more to kToggleParts,
    // starting with a comma. Calling this again replaces m_spToggle but clears neither m_vecEvents
    // nor the payloads recorded by the window.
    void Build(const std::string& keys = kToggleParts, bool onStage = true)
    {
        const std::string text = "{" + keys + "}";
        m_spToggle = std::static_pointer_cast<CToggle>(CToggle::CreateWithInit(Json(text.c_str())));
        if (onStage)
            m_spJugglerStage->AddChild(m_spToggle, false);
        // The event carries a pointer to a bool as its user data; the value is copied out while
        // the event is being handled.
        m_spListener = libzarn::CEventListener::Create(CToggle::EVENT_TOGGLE_CHANGED, [this](libzarn::IEvent* e) {
            m_vecEvents.push_back(*static_cast<bool*>(e->GetUserData()));
        });
        m_spToggle->AddEventListener(m_spListener);
        Lay();
    }
    void Lay()
    {
        // Both sides are exact, so the toggle is 60 x 30 whatever its parts ask for. The thumb's
        // end position follows from that: 60 - 20 - 5 = 35 leaves the same margin of 5 on the
        // right as the off state has on the left.
        m_spToggle->Measure(MC::Make(60, MC::EXACTLY), MC::Make(30, MC::EXACTLY));
        m_spToggle->Layout(0, 0, 60, 30);
    }
    // The press alone works the toggle, no release is sent. The point (30, 15) is the middle of
    // the 60 x 30 box.
    void Click() { m_spToggle->OnLClick(Pointer(30, 15)); }
    // The states announced to the window so far, oldest first. Nothing is consumed, so later calls
    // return the earlier changes too.
    std::vector<bool> Changes()
    {
        std::vector<bool> out;
        for (const CKtvVariant& payload : m_jugglerWindow.Payloads(CToggle::ZRM_KTVPOKERLIB_TOGGLE_CHANGED))
            out.push_back(payload.AsBool());
        return out;
    }

    CJugglerWindow m_jugglerWindow;
    std::shared_ptr<libzarn::CStage> m_spJugglerStage;
    std::shared_ptr<CToggle> m_spToggle;
    std::shared_ptr<libzarn::CEventListener> m_spListener;
    std::vector<bool> m_vecEvents;
};

// The default animation lasts 200 units of juggler time: 100 gives the half-way picture and the
// second 100 completes it. The state, the message and the event all wait for that completion.
TEST_F(ToggleTest, ClickAnimatesThenFlipsOnce)
{
    Build();
    ASSERT_EQ(m_spToggle->GetThumb()->GetPosX(), 5);
    Click();
    // The press merely starts the animation; no time has passed yet.
    EXPECT_FALSE(m_spToggle->GetSelectedState());
    m_jugglerWindow.m_juggler.AdvanceTime(100);
    // Half way: the pictures cross-fade and the thumb slides, the state is still off.
    EXPECT_FALSE(m_spToggle->GetSelectedState());
    EXPECT_NEAR(m_spToggle->GetOnPicture()->GetAlpha(), 0.5f, 0.01f);
    EXPECT_NEAR(m_spToggle->GetOffPicture()->GetAlpha(), 0.5f, 0.01f);
    // Bounds instead of an exact x, so the test doesn't depend on how the thumb's position is
    // rounded on its way.
    EXPECT_GT(m_spToggle->GetThumb()->GetPosX(), 5);
    EXPECT_LT(m_spToggle->GetThumb()->GetPosX(), 35);
    EXPECT_TRUE(Changes().empty());
    // A second click while the thumb moves is ignored.
    Click();
    // This also shows that the ignored click did not restart the animation: after a restart these
    // 100 units would reach just the half-way point.
    m_jugglerWindow.m_juggler.AdvanceTime(100);
    EXPECT_TRUE(m_spToggle->GetSelectedState());
    EXPECT_EQ(m_spToggle->GetThumb()->GetPosX(), 35);
    EXPECT_EQ(m_spToggle->GetOnPicture()->GetAlpha(), 1.0f);
    EXPECT_EQ(m_spToggle->GetOffPicture()->GetAlpha(), 0.0f);
    // Runs far past the end to show that a finished animation doesn't complete a second time; both
    // lists still hold a single true.
    m_jugglerWindow.m_juggler.AdvanceTime(1000);
    EXPECT_EQ(Changes(), (std::vector<bool>{true}));
    EXPECT_EQ(m_vecEvents, (std::vector<bool>{true}));
    // The next click switches back.
    Click();
    // The whole 200 units in one step end in the same place as two steps of 100.
    m_jugglerWindow.m_juggler.AdvanceTime(200);
    EXPECT_FALSE(m_spToggle->GetSelectedState());
    EXPECT_EQ(m_spToggle->GetThumb()->GetPosX(), 5);
    EXPECT_EQ(Changes(), (std::vector<bool>{true, false}));
}

// Without a stage there is no juggler to run the animation, so the click flips the state directly.
// The event still reaches the listener on the toggle itself, but the message has no window to go
// to.
TEST_F(ToggleTest, OffStageClickFlipsAtOnce)
{
    Build(kToggleParts, false);
    Click();
    EXPECT_TRUE(m_spToggle->GetSelectedState());
    EXPECT_EQ(m_vecEvents, (std::vector<bool>{true}));
    EXPECT_TRUE(Changes().empty());
    EXPECT_EQ(m_spToggle->GetThumb()->GetPosX(), 35);
}

// No time is advanced and no layout is run after the setter, so the thumb and both alphas must be
// put in place by the setter itself.
TEST_F(ToggleTest, SetSelectedStateIsSilent)
{
    Build();
    m_spToggle->SetSelectedState(true);
    EXPECT_EQ(m_spToggle->GetThumb()->GetPosX(), 35);
    EXPECT_EQ(m_spToggle->GetOnPicture()->GetAlpha(), 1.0f);
    EXPECT_EQ(m_spToggle->GetOffPicture()->GetAlpha(), 0.0f);
    // Covers setting the state it already has as well as a real change back; neither is announced.
    m_spToggle->SetSelectedState(true);
    m_spToggle->SetSelectedState(false);
    EXPECT_EQ(m_spToggle->GetThumb()->GetPosX(), 5);
    EXPECT_TRUE(m_vecEvents.empty());
    EXPECT_TRUE(Changes().empty());
}

TEST_F(ToggleTest, DisabledShowsOnlyTheDisabledPictureAndIgnoresClicks)
{
    Build();
    m_spToggle->SetEnabled(false);
    EXPECT_FALSE(m_spToggle->GetOffPicture()->GetVisible());
    EXPECT_FALSE(m_spToggle->GetOnPicture()->GetVisible());
    EXPECT_FALSE(m_spToggle->GetThumb()->GetVisible());
    EXPECT_TRUE(m_spToggle->GetDisabledPicture()->GetVisible());
    Click();
    // Five times the length of the default animation, so a click that had started one would have
    // flipped the state by now.
    m_jugglerWindow.m_juggler.AdvanceTime(1000);
    EXPECT_FALSE(m_spToggle->GetSelectedState());
    m_spToggle->SetEnabled(true);
    EXPECT_TRUE(m_spToggle->GetThumb()->GetVisible());
    EXPECT_FALSE(m_spToggle->GetDisabledPicture()->GetVisible());
}

// The disabled picture is drawn over the others, so a new toggle hides it unless it is built disabled.
TEST_F(ToggleTest, ANewToggleShowsThePicturesOfItsEnabledState)
{
    for (const bool enabled : {true, false}) {
        // The key is added for the disabled case alone; the enabled case relies on the default.
        Build(std::string(kToggleParts) + (enabled ? "" : R"(, "enabled": false)"));
        EXPECT_EQ(m_spToggle->GetOffPicture()->GetVisible(), enabled) << enabled;
        EXPECT_EQ(m_spToggle->GetOnPicture()->GetVisible(), enabled) << enabled;
        EXPECT_EQ(m_spToggle->GetThumb()->GetVisible(), enabled) << enabled;
        EXPECT_EQ(m_spToggle->GetDisabledPicture()->GetVisible(), !enabled) << enabled;
    }
}

// Three layouts take place: one in Build, one repeated at the same size and one after an explicit
// request. The notice belongs to the first.
TEST_F(ToggleTest, LayoutNoticeOnce)
{
    Build();
    Lay();
    m_spToggle->RequestLayout();
    Lay();
    EXPECT_EQ(m_jugglerWindow.Payloads(CToggle::ZRM_KTVPOKERLIB_TOGGLE_LAYOUT).size(), 1u);
}

// On a stage a click depends on the animation to flip the state, so without one the state stays
// off. This differs from the off-stage click, which flips at once.
TEST_F(ToggleTest, WithoutAnimationOrThumbAClickOnStageChangesNothing)
{
    // The second definition gives the thumb as an array instead of an object, which leaves the
    // toggle without a thumb to slide.
    for (const std::string& keys : {std::string(kToggleParts) + R"(, "animate": false)",
                                   std::string(R"("toggle_off": {"type": "quad"}, "thumb": [])")}) {
        Build(keys);
        Click();
        m_jugglerWindow.m_juggler.AdvanceTime(1000);
        EXPECT_FALSE(m_spToggle->GetSelectedState()) << keys;
    }
}

TEST_F(ToggleTest, TweenTimesOfZeroOrBelowCompleteAtTheNextFrame)
{
    // The value 1e30 is far beyond the range of an int. It has to end up as a time that one step
    // of 0x7FFFFFFF, the largest 32-bit signed value, completes; for 0 and -5 a step of 1 is
    // enough.
    for (const char* time : {"0", "-5", "1e30"}) {
        Build(std::string(kToggleParts) + R"(, "tweentime": )" + time);
        Click();
        m_jugglerWindow.m_juggler.AdvanceTime(std::string(time) == "1e30" ? 0x7FFFFFFF : 1);
        EXPECT_TRUE(m_spToggle->GetSelectedState()) << time;
    }
}

} // namespace
