// The stage's answers to the input routing: the top-most touchable object under a point, key messages offered to
// the top-most objects first, and the keyboard focus given up by a hidden stage on touch devices.
#include <gtest/gtest.h>

#include <memory>

#include "framework/app/CDevice.h"
#include "framework/stage/CStage.h"
#include "framework/tests/displayobj/support/CInputProbe.h"
#include "framework/tests/displayobj/support/CInputRecordingWindow.h"

using libzarn::CDevice;
using libzarn::CStage;
using libzarn::IDisplayObject;
using libzarn::TPoint;
using ktvtest::CInputProbe;
using ktvtest::CInputRecordingWindow;

namespace {

class StageHitTestTest : public ::testing::Test {
protected:
    void SetUp() override { m_stage->SetVisible(true); }

    IDisplayObject* Hit(int x, int y)
    {
        m_stage->Lock();
        IDisplayObject* hit = m_stage->FindTopTouchableDisplayObject(m_stage.get(), {x, y}, m_stage.get());
        m_stage->Unlock();
        return hit;
    }
    std::shared_ptr<CInputProbe> Add(const char* id, int x, int y, int w, int h)
    {
        auto probe = CInputProbe::Make(id, x, y, w, h);
        m_stage->AddChild(probe, false);
        return probe;
    }

    CInputRecordingWindow m_window;
    std::shared_ptr<CStage> m_stage = std::make_shared<CStage>(&m_window);
};

TEST_F(StageHitTestTest, TopMostChildWinsEdgesIncludedAndTheStageItselfAnswersGaps)
{
    auto a = Add("a", 0, 0, 100, 100);
    auto b = Add("b", 50, 50, 100, 100);
    EXPECT_EQ(Hit(75, 75), b.get());
    EXPECT_EQ(Hit(150, 150), b.get()); // right and bottom edges belong to the object
    EXPECT_EQ(Hit(20, 20), a.get());

    // Inside the union of the children's bounds but on none of them: the touchable stage itself.
    EXPECT_EQ(Hit(20, 140), m_stage.get());
    EXPECT_EQ(Hit(151, 20), nullptr);
    m_stage->SetTouchable(false);
    EXPECT_EQ(Hit(20, 140), nullptr);

    // A hidden stage hides everything on it.
    m_stage->SetVisible(false);
    EXPECT_EQ(Hit(75, 75), nullptr);
}

TEST_F(StageHitTestTest, HotZoneChildIsHitOnlyInsideItsPolygon)
{
    m_stage->SetTouchable(false);
    auto below = Add("below", 0, 0, 200, 200);
    auto triangle = Add("triangle", 0, 0, 200, 200);
    triangle->SetHotZonePoints({{0, 0}, {100, 0}, {0, 100}, {0, 0}});
    triangle->SetHotZoneDesignSize(100, 100);
    EXPECT_EQ(Hit(150, 20), triangle.get());
    EXPECT_EQ(Hit(150, 150), below.get()); // outside the polygon the search goes on below

    // Offset objects test the hot zone relative to their own top-left corner.
    triangle->SetPos(100, 100);
    EXPECT_EQ(Hit(250, 120), triangle.get());
    EXPECT_EQ(Hit(150, 20), below.get());
}

TEST_F(StageHitTestTest, HiddenSkippedAndInterceptingContainers)
{
    m_stage->SetTouchable(false);
    auto group = Add("group", 10, 10, 200, 200);
    auto child = CInputProbe::Make("child", 0, 0, 50, 50);
    group->AddChild(child, false);

    group->SetTouchable(false);
    EXPECT_EQ(Hit(20, 20), child.get());
    EXPECT_EQ(Hit(150, 150), nullptr);

    // A container that takes its children's touches is found only as itself.
    group->m_bIntercepts = true;
    EXPECT_EQ(Hit(20, 20), nullptr);
    group->SetTouchable(true);
    EXPECT_EQ(Hit(20, 20), group.get());

    group->m_bIntercepts = false;
    group->SetVisible(false);
    EXPECT_EQ(Hit(20, 20), nullptr);
}

// ---- keyboard -------------------------------------------------------------------------------------------------

CKtvVariant KeyMessage(int id)
{
    CKtvVariant message;
    message.AddToMap("message", id);
    message.AddToMap("key", 65);
    return message;
}

TEST_F(StageHitTestTest, KeyDownReachesTheTopMostAcceptingObjectOnly)
{
    auto lower = Add("lower", 0, 0, 10, 10);
    auto upper = Add("upper", 0, 0, 10, 10);
    auto bystander = Add("bystander", 0, 0, 10, 10); // top-most, but takes no keys
    lower->SetAcceptKeyboard(true);
    upper->SetAcceptKeyboard(true);

    EXPECT_TRUE(m_stage->HandleKeyboardMessage(m_stage.get(), KeyMessage(256)));
    EXPECT_EQ(upper->m_nKeyDowns, 1);
    EXPECT_EQ(lower->m_nKeyDowns, 0);
    EXPECT_EQ(bystander->m_nKeyDowns, 0);
    EXPECT_EQ(m_window.CountMessages(256), 1);

    // Once the upper one stops accepting, the lower one gets the keys; focus also qualifies.
    upper->SetAcceptKeyboard(false);
    EXPECT_TRUE(m_stage->HandleKeyboardMessage(m_stage.get(), KeyMessage(256)));
    EXPECT_EQ(lower->m_nKeyDowns, 1);
    lower->SetAcceptKeyboard(false);
    EXPECT_FALSE(m_stage->HandleKeyboardMessage(m_stage.get(), KeyMessage(256)));
    upper->SetFocusable(true);
    upper->SetFocusedState(true);
    EXPECT_TRUE(m_stage->HandleKeyboardMessage(m_stage.get(), KeyMessage(256)));
    EXPECT_EQ(upper->m_nKeyDowns, 2);
}

TEST_F(StageHitTestTest, MessageIdsChooseTheHandler)
{
    auto object = Add("keys", 0, 0, 10, 10);
    object->SetAcceptKeyboard(true);
    object->m_bHandlesChars = true;
    struct SCase {
        int id;
        int downs, ups, chars;
    };
    const SCase cases[] = {
        {256, 1, 0, 0}, {260, 1, 0, 0}, {258, 0, 0, 1}, {262, 0, 0, 1},
        {646, 0, 0, 1}, {257, 0, 1, 0}, {261, 0, 1, 0}, {0, 0, 1, 0},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.id);
        object->m_nKeyDowns = object->m_nKeyUps = object->m_nCharKeys = 0;
        EXPECT_TRUE(m_stage->HandleKeyboardMessage(m_stage.get(), KeyMessage(c.id)));
        EXPECT_EQ(object->m_nKeyDowns, c.downs);
        EXPECT_EQ(object->m_nKeyUps, c.ups);
        EXPECT_EQ(object->m_nCharKeys, c.chars);
    }
    // A message without a number is a key up as well.
    object->m_nKeyUps = 0;
    EXPECT_TRUE(m_stage->HandleKeyboardMessage(m_stage.get(), CKtvVariant()));
    EXPECT_EQ(object->m_nKeyUps, 1);
}

TEST_F(StageHitTestTest, HiddenContainersAndUnfitObjectsGetNoKeys)
{
    auto group = Add("group", 0, 0, 10, 10);
    auto inner = CInputProbe::Make("inner", 0, 0, 10, 10);
    group->AddChild(inner, false);
    inner->SetAcceptKeyboard(true);

    group->SetVisible(false);
    EXPECT_FALSE(m_stage->HandleKeyboardMessage(m_stage.get(), KeyMessage(256)));
    EXPECT_EQ(inner->m_nKeyDowns, 0);
    group->SetVisible(true);

    inner->SetEnabled(false);
    EXPECT_FALSE(m_stage->HandleKeyboardMessage(m_stage.get(), KeyMessage(256)));
    inner->SetEnabled(true);
    inner->SetTouchable(false);
    EXPECT_FALSE(m_stage->HandleKeyboardMessage(m_stage.get(), KeyMessage(256)));
    EXPECT_EQ(inner->m_nKeyDowns, 0);
    inner->SetTouchable(true);

    // The stage's own visibility and a null node end the search at once.
    m_stage->SetVisible(false);
    EXPECT_FALSE(m_stage->HandleKeyboardMessage(m_stage.get(), KeyMessage(256)));
    EXPECT_FALSE(m_stage->HandleKeyboardMessage(nullptr, KeyMessage(256)));
    m_stage->SetVisible(true);
    EXPECT_TRUE(m_stage->HandleKeyboardMessage(m_stage.get(), KeyMessage(256)));
}

TEST_F(StageHitTestTest, HandlerMayChangeTheTreeUnderTheStageLock)
{
    auto object = Add("removes itself", 0, 0, 10, 10);
    object->SetAcceptKeyboard(true);
    struct CSelfRemover : CInputProbe {
        bool OnKeyDown(const CKtvVariant&) override
        {
            RemoveFromParent(false);
            return true;
        }
    };
    auto remover = std::make_shared<CSelfRemover>();
    remover->SetTouchable(true);
    remover->SetAcceptKeyboard(true);
    m_stage->AddChild(remover, false);
    EXPECT_TRUE(m_stage->HandleKeyboardMessage(m_stage.get(), KeyMessage(256)));
    EXPECT_EQ(m_stage->GetChildrenCount(), 1);
    EXPECT_EQ(remover->GetStage(), nullptr);
}

// ---- focus ----------------------------------------------------------------------------------------------------

// A device that reports a touch device; installed in place of the desktop singleton for one test.
class CTouchDevice : public CDevice {
public:
    int GetDeviceType() override { return 2; }
};

class StageFocusTest : public StageHitTestTest {
protected:
    void SetUp() override
    {
        StageHitTestTest::SetUp();
        m_focused = Add("editbox", 0, 0, 10, 10);
        m_focused->SetFocusable(true);
        m_focused->SetFocusedState(true);
        m_window.SetFocusedStateObject(m_focused);
    }
    void TearDown() override
    {
        if (m_bTouchDevice) {
            delete CDevice::GetInstance(); // the next use creates a desktop device again
        }
    }
    void UseTouchDevice()
    {
        delete CDevice::GetInstance();
        new CTouchDevice(); // registers itself as the instance
        m_bTouchDevice = true;
        ASSERT_EQ(CDevice::GetInstance()->GetDeviceType(), 2);
    }

    std::shared_ptr<CInputProbe> m_focused;
    bool m_bTouchDevice = false;
};

TEST_F(StageFocusTest, OnADesktopTheFocusSurvivesHidingTheStage)
{
    ASSERT_EQ(CDevice::GetInstance()->GetDeviceType(), 1);
    m_stage->SetVisible(false);
    EXPECT_EQ(m_window.GetFocusedStateObject(), m_focused);
    EXPECT_TRUE(m_focused->GetFocusedState());
}

TEST_F(StageFocusTest, OnATouchDeviceHidingTheStageTakesTheFocusFromItsObjects)
{
    UseTouchDevice();
    m_stage->SetVisible(false);
    EXPECT_EQ(m_window.GetFocusedStateObject(), nullptr);
    EXPECT_FALSE(m_focused->GetFocusedState());

    // A focused object of another stage of the same window keeps the focus.
    auto other = std::make_shared<CStage>(&m_window);
    auto elsewhere = CInputProbe::Make("elsewhere", 0, 0, 10, 10);
    other->AddChild(elsewhere, false);
    m_stage->SetVisible(true);
    m_window.SetFocusedStateObject(elsewhere);
    m_stage->SetVisible(false);
    EXPECT_EQ(m_window.GetFocusedStateObject(), elsewhere);
}

} // namespace
