// Dragging the tables tab strip on a 1080 x 1920 portrait stage: the clamped top, the edge it attaches to, the
// move threshold and the long press, the portrait gate, the stored position and its checks, the tip flag, the
// one-shot re-clamp after a stage layout, and real drags while layouts re-clamp on another thread.

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <limits>
#include <string>
#include <thread>

#include "framework/app/FrameworkMessageIds.h"
#include "framework/displayobj/CLayoutParams.h"
#include "framework/events/CEvent.h"
#include "pokerlib/tests/ui/tabs/support/CTabStripFixture.h"

namespace {

// Keys under which the strip keeps its portrait position and tip flag. The tests write them to
// prepare a start and read them to see what was stored.
constexpr const char* GRAVITY_KEY = "zentTabControlHorizontalGravityPortrait";
constexpr const char* TOP_KEY = "zentTabControlTopMarginPortrait";
constexpr const char* TIP_KEY = "zentTabControlShowTipPortrait";

// The layout values a test compares. The top margin is a share of the stage height. The left one
// is a share of the width during a drag, but 12 as configured once the strip is attached.
struct SPlace {
    int nGravity;
    float fLeft, fRight, fTop;
};

// Start binds the strip, and binding picks up a stored position, so a test that needs one fills
// the settings first. The helpers that touch the layout take the stage lock themselves.
class AdvTablesTabControlDragTest : public ktvpokertest::CTabStripFixture {
protected:
    // Continues the members of BASE_CONFIG and leaves the JSON object open at its end. On a stage
    // 1920 high, minTop 0.1 puts the smallest top at 192.
    static std::string Config(bool bLongTouch)
    {
        return std::string(BASE_CONFIG) + R"(, "allowDragging": true, "dragLimits": {"minTop": 0.1,
            "maxTopCenter": 0.3}, "leftEdgeAttachOriginalLeftMargin": 12, "rightEdgeAttachOriginalRightMargin": 8,
            "activateDraggingByLongTouch": )" + (bLongTouch ? "true" : "false");
    }
    // A fresh strip on a stage of the size, the device in the orientation (1 portrait).
    void Start(int nOrientation = 1, bool bLongTouch = false, int nWidth = 1080, int nHeight = 1920)
    {
        // Orientation and size come before Bind, because a stored position is restored only for a
        // portrait device.
        libzarn::CDevice::SetDeviceOrientationForTesting(nOrientation);
        {
            ktvpokerlib::CKtvStageLock lock(m_upHarness->Stage());
            m_upHarness->Stage()->SetSize(nWidth, nHeight);
        }
        Bind(Config(bLongTouch));
    }
    // Copies the values under one lock, so they belong together even while another thread lays out
    // the stage.
    SPlace Place()
    {
        ktvpokerlib::CKtvStageLock lock(m_upHarness->Stage());
        const libzarn::CLayoutParams* pParams = Obj("tabs")->GetLayoutParams();
        return {pParams->m_nGravity, pParams->m_fMarginValueLeft, pParams->m_fMarginValueRight,
                pParams->m_fMarginValueTop};
    }
    // Writes the margin past the strip's own limits, to show whether a later layout corrects it.
    void SetTop(float fTop)
    {
        ktvpokerlib::CKtvStageLock lock(m_upHarness->Stage());
        Obj("tabs")->GetLayoutParams()->m_fMarginValueTop = fTop;
    }
    // Only sends the event that follows a layout, so the strip's listener runs on the calling
    // thread, with the stage locked.
    void DispatchLayout()
    {
        ktvpokerlib::CKtvStageLock lock(m_upHarness->Stage());
        m_upHarness->Stage()->DispatchEventWith(libzarn::CEvent::EVENT_STAGE_LAYOUT_RECALCULATED, false,
                                                m_upHarness->Stage());
    }
    // Press on the first tab at (10, 10) of the container, then a move far enough to start a drag.
    void PressAndDragTo(int x, int y)
    {
        // The strip keeps the finger's offset, so its corner ends up at (x - 10, y - 10). A failed
        // assertion here leaves this helper only, not the test that called it.
        ASSERT_EQ(Pointer("tabsItem0", libzarn::ZRM_LCLICK, 10, 10), 0);
        ASSERT_EQ(Pointer("tabsItem0", libzarn::ZRM_MOUSE_MOVE, x, y), 0);
    }
    ktvpokertest::CStripSettings& Settings() { return m_spDatabase->m_settings; }
};

// The top is y - 10, held between 192 and 1536 pixels. An arrow is hidden where its direction has
// no room left.
TEST_F(AdvTablesTabControlDragTest, TheTopIsClampedAndTheArrowsShowWhereTheStripCanGo)
{
    // With y 110 the top would be 100 and is raised to 192; with 1610 it would be 1600 and is
    // lowered to 1536; with 810 it stays at 800. bLeft says that the strip is in the left half,
    // where the arrow to the right shows.
    struct SCase {
        const char* pszName;
        int x, y;
        float fTop;
        bool bUp, bDown, bLeft;
    };
    const SCase aCases[] = {
        {"above the smallest top", 110, 110, 192.0f / 1920, false, true, true},
        {"below the largest top", 110, 1610, 1536.0f / 1920, true, false, true},
        {"within the limits, right half", 700, 810, 800.0f / 1920, true, true, false},
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.pszName);
        Fresh();
        Start();
        PressAndDragTo(c.x, c.y);
        const SPlace place = Place();
        EXPECT_FLOAT_EQ(place.fTop, c.fTop);
        EXPECT_EQ(place.nGravity, Strip::GRAVITY_LEFT_TOP) << "the strip follows the finger from the left";
        // During the drag the margin is a share of the width, so x 110 gives 100 / 1080.
        EXPECT_FLOAT_EQ(place.fLeft, static_cast<float>(c.x - 10) / 1080);
        EXPECT_TRUE(Visible("tabsDragIndicator"));
        EXPECT_EQ(Visible("tabsDragIndicatorArrowTopLeft"), c.bUp);
        EXPECT_EQ(Visible("tabsDragIndicatorArrowBottomRight"), c.bDown);
        EXPECT_EQ(Visible("tabsDragIndicatorArrowRightTop"), c.bLeft);
        EXPECT_EQ(Visible("tabsDragIndicatorArrowLeftTop"), !c.bLeft);
    }
}

// The strip's centre decides the edge. After the release the chosen side gets its configured
// margin, 12 or 8, the other side 0, and the settings must hold the same gravity and top as the
// layout.
TEST_F(AdvTablesTabControlDragTest, TheReleaseAttachesToAnEdgeAndStoresThePosition)
{
    // The centre line is at 540. With x 500 the strip starts at 490 and its centre falls on the
    // line, which counts as right; with 499 it is one pixel short. The top is 500 - 10 = 490 in
    // both rows.
    struct SCase {
        const char* pszName;
        int x;
        SPlace expected;
    };
    const SCase aCases[] = {
        {"centre exactly on the centre line attaches right", 500, {Strip::GRAVITY_RIGHT_TOP, 0, 8, 490.0f / 1920}},
        {"one pixel to the left attaches left", 499, {Strip::GRAVITY_LEFT_TOP, 12, 0, 490.0f / 1920}},
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.pszName);
        Fresh();
        Start();
        PressAndDragTo(c.x, 500);
        // The release has to come from the tab that was pressed. From another one it is passed on
        // and the drag stays open for the next line.
        EXPECT_EQ(Pointer("tabsItem1", libzarn::ZRM_LCLICK_END, c.x, 500), -1) << "another object: the drag goes on";
        EXPECT_EQ(Pointer("tabsItem0", libzarn::ZRM_LCLICK_END, c.x, 500), 0);
        const SPlace place = Place();
        EXPECT_EQ(place.nGravity, c.expected.nGravity);
        EXPECT_FLOAT_EQ(place.fLeft, c.expected.fLeft);
        EXPECT_FLOAT_EQ(place.fRight, c.expected.fRight);
        EXPECT_FLOAT_EQ(place.fTop, c.expected.fTop);
        EXPECT_FALSE(Visible("tabsDragIndicator"));
        CKtvVariant gravity;
        ASSERT_TRUE(Settings().GetValue(GRAVITY_KEY, gravity));
        EXPECT_EQ(gravity.AsInt(), c.expected.nGravity);
        CKtvVariant top;
        ASSERT_TRUE(Settings().GetValue(TOP_KEY, top));
        EXPECT_FLOAT_EQ(static_cast<float>(top.AsDouble()), c.expected.fTop);
        m_upHarness->ClearPosted();
        ASSERT_TRUE(m_upHarness->Pump());
        EXPECT_TRUE(m_upHarness->Posted(Strip::ZRM_KTVPOKERLIB_TABLES_TAB_HOME_PRESSED).empty())
            << "a drag is no click";
    }
}

// Each axis is judged by itself. The first move is 19 on both, about 27 in a straight line, and
// still starts nothing; the second is 0 and 20 and does.
TEST_F(AdvTablesTabControlDragTest, AMoveStartsADragOnlyBeyondTheThreshold)
{
    Start();
    ASSERT_EQ(Pointer("tabsItem0", libzarn::ZRM_LCLICK, 10, 10), 0);
    EXPECT_EQ(Pointer("tabsItem0", libzarn::ZRM_MOUSE_MOVE, 29, 10 + 19), 0);
    EXPECT_FALSE(Visible("tabsDragIndicator")) << "19 px is within the threshold";
    EXPECT_EQ(Pointer("tabsItem0", libzarn::ZRM_MOUSE_MOVE, 10, 30), 0);
    EXPECT_TRUE(Visible("tabsDragIndicator")) << "20 px starts the drag";
    // The leave message names no object and is passed on, but it still ends the press, so the next
    // move is no longer consumed.
    EXPECT_EQ(Pointer("", libzarn::ZRM_MOUSE_LEAVE, 0, 0), -1);
    EXPECT_EQ(Pointer("tabsItem0", libzarn::ZRM_MOUSE_MOVE, 300, 300), -1) << "the press ended with the leave";
}

// In this mode distance does not count: a move of 390 pixels on each axis starts nothing, and only
// the timer set on the pressed tab does.
TEST_F(AdvTablesTabControlDragTest, ALongPressStartsTheDragWhenItsTimerFires)
{
    Start(1, true);
    ASSERT_EQ(Pointer("tabsItem0", libzarn::ZRM_LCLICK, 10, 10), 0);
    {
        // The lock covers just this look at the timer and is released before the next pointer
        // message.
        ktvpokerlib::CKtvStageLock lock(m_upHarness->Stage());
        EXPECT_EQ(Obj("tabsItem0")->GetTimerSetValue(), 3000);
    }
    EXPECT_EQ(Pointer("tabsItem0", libzarn::ZRM_MOUSE_MOVE, 400, 400), 0) << "consumed before the timer";
    EXPECT_FALSE(Visible("tabsDragIndicator"));
    // The timer message starts the drag and is still passed on, hence -1.
    EXPECT_EQ(Pointer("tabsItem0", libzarn::ZRM_STAGE_TIMER, 0, 0), -1);
    EXPECT_TRUE(Visible("tabsDragIndicator"));
}

// Dragging needs both a portrait device and a stage higher than wide, so 1000 x 1000 is refused.
TEST_F(AdvTablesTabControlDragTest, OutsidePortraitNothingMoves)
{
    // The zero width row is higher than wide and still has to be refused, as the left margin
    // during a drag is a share of the width.
    struct SCase {
        const char* pszName;
        int nOrientation, nWidth, nHeight;
    };
    const SCase aCases[] = {
        {"landscape device", 0, 1080, 1920},
        {"square stage", 1, 1000, 1000},
        {"zero-sized stage", 1, 0, 0},
        {"zero width", 1, 0, 1920},
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.pszName);
        Fresh();
        Start(c.nOrientation, false, c.nWidth, c.nHeight);
        const SPlace before = Place();
        // The press, the move and the release are consumed as usual; they just have no effect on
        // the position.
        ASSERT_EQ(Pointer("tabsItem0", libzarn::ZRM_LCLICK, 10, 10), 0);
        EXPECT_EQ(Pointer("tabsItem0", libzarn::ZRM_MOUSE_MOVE, 500, 900), 0);
        EXPECT_EQ(Pointer("tabsItem0", libzarn::ZRM_LCLICK_END, 500, 900), 0);
        const SPlace after = Place();
        EXPECT_EQ(after.nGravity, before.nGravity);
        EXPECT_EQ(after.fTop, before.fTop);
        EXPECT_FALSE(Visible("tabsDragIndicator"));
        CKtvVariant value;
        EXPECT_FALSE(Settings().GetValue(GRAVITY_KEY, value)) << "nothing is stored outside portrait";
    }
}

// Gravity and top are checked separately: a bad top falls back to 0 while a good gravity is kept.
TEST_F(AdvTablesTabControlDragTest, AStoredPositionIsRestoredOnlyWhenItIsSound)
{
    const float fNan = std::numeric_limits<float>::quiet_NaN();
    // An expected gravity of -1 means that nothing was restored. Text is not converted, so "53" is
    // refused although 53 is accepted, and an infinite top leaves the right edge with its margin
    // of 8.
    struct SCase {
        const char* pszName;
        int nOrientation;
        CKtvVariant gravity, top;
        SPlace expected;
    };
    const SCase aCases[] = {
        {"left edge", 1, CKtvVariant(51), CKtvVariant(0.25f), {51, 12, 0, 0.25f}},
        {"right edge", 1, CKtvVariant(53), CKtvVariant(0.3f), {53, 0, 8, 0.3f}},
        {"another gravity, a NaN top", 1, CKtvVariant(7), CKtvVariant(fNan), {-1, 0, 0, 0}},
        {"a text gravity, a top below the stage", 1, CKtvVariant("53"), CKtvVariant(2.0f), {-1, 0, 0, 0}},
        {"an infinite top", 1, CKtvVariant(53), CKtvVariant(std::numeric_limits<float>::infinity()), {53, 0, 8, 0}},
        {"a text top", 1, CKtvVariant(51), CKtvVariant("0.5"), {51, 12, 0, 0}},
        {"landscape device", 0, CKtvVariant(51), CKtvVariant(0.25f), {-1, 0, 0, 0}},
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.pszName);
        Fresh();
        // Both values are stored before Start, since binding the strip reads them.
        Settings().Set(GRAVITY_KEY, c.gravity);
        Settings().Set(TOP_KEY, c.top);
        Start(c.nOrientation);
        const SPlace place = Place();
        EXPECT_EQ(place.nGravity, c.expected.nGravity);
        EXPECT_FLOAT_EQ(place.fLeft, c.expected.fLeft);
        EXPECT_FLOAT_EQ(place.fRight, c.expected.fRight);
        EXPECT_FLOAT_EQ(place.fTop, c.expected.fTop);
    }
}

// With no stored flag the tip is due. The first press hides it and stores false, so hiding and
// showing the strip again does not bring it back.
TEST_F(AdvTablesTabControlDragTest, TheTipShowsUntilTheFirstPress)
{
    Start();
    // Hidden first, so that the Show below is a real change and returns true.
    m_spStrip->Show(false);
    EXPECT_FALSE(Visible("tabsTipView"));
    ASSERT_TRUE(m_spStrip->Show(true));
    EXPECT_TRUE(Visible("tabsTipView")) << "no stored flag: the tip is required";
    ASSERT_EQ(Pointer("tabsItem0", libzarn::ZRM_LCLICK, 10, 10), 0);
    EXPECT_FALSE(Visible("tabsTipView"));
    CKtvVariant value;
    ASSERT_TRUE(Settings().GetValue(TIP_KEY, value));
    EXPECT_FALSE(value.AsBool());
    m_spStrip->Show(false);
    m_spStrip->Show(true);
    EXPECT_FALSE(Visible("tabsTipView"));
}

// A stored top of 0.01 lies on the stage but under the limit of 0.1. The first layout event lifts
// it and leaves the gravity alone.
TEST_F(AdvTablesTabControlDragTest, TheReClampAfterALayoutRunsOnce)
{
    Settings().Set(GRAVITY_KEY, CKtvVariant(53));
    Settings().Set(TOP_KEY, CKtvVariant(0.01f));
    Start();
    DispatchLayout();
    EXPECT_FLOAT_EQ(Place().fTop, 0.1f) << "brought back within the limits, keeping the side";
    EXPECT_EQ(Place().nGravity, 53);
    // Puts the top out of range again, so a listener still attached would move it back to 0.1.
    SetTop(0.01f);
    DispatchLayout();
    EXPECT_FLOAT_EQ(Place().fTop, 0.01f) << "the listener went after one call";
}

// Checks that the two threads get along, not an exact place: at the end the top only has to be
// finite and within the limits.
TEST_F(AdvTablesTabControlDragTest, DragsWhileLayoutsReClampOnAnotherThread)
{
    Settings().Set(GRAVITY_KEY, CKtvVariant(51));
    Settings().Set(TOP_KEY, CKtvVariant(0.5f));
    Start();
    // Atomic, because this thread writes it while the other one reads it.
    std::atomic<bool> bStop{false};
    std::thread layouts([&] {
        while (!bStop)
            DispatchLayout();
    });
    // The drags run from (100, 400) to (199, 895), so the tops go from 390 to 885 pixels, inside
    // the limits, and the strip stays in the left half.
    for (int n = 0; n < 100; ++n) {
        PressAndDragTo(100 + n, 400 + 5 * n);
        Pointer("tabsItem0", libzarn::ZRM_LCLICK_END, 100 + n, 400 + 5 * n);
        CKtvVariant changes;
        changes.AddToMap(GRAVITY_KEY, 51);
        // Reports a changed gravity after each drag, so the strip's handling of new settings also
        // runs against the layouts.
        m_spStrip->OnMessage(nullptr, Strip::ZRM_KTVPOKERLIB_GLOBAL_USER_SETTINGS_UPDATED, changes);
    }
    // Stop and join come before the checks: a thread that is still joinable when destroyed ends
    // the program. The assertions in PressAndDragTo cannot skip this, as they return from that
    // helper only.
    bStop = true;
    layouts.join();
    const SPlace place = Place();
    EXPECT_TRUE(std::isfinite(place.fTop));
    // The limits are 192 / 1920 = 0.1 and 1536 / 1920 = 0.8.
    EXPECT_GE(place.fTop, 0.1f);
    EXPECT_LE(place.fTop, 0.8f);
}

} // namespace
