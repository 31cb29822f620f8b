// Frames of a window whose picture does not change: they update the stages and draw nothing, and the first frame
// after any change that draws (an object's property, its children, a text, a texture's pixels, a running tween,
// the window's size, a stage added or removed, an explicit request) draws it, on the in-memory driver.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "framework/animation/CTween.h"
#include "framework/animation/IJuggler.h"
#include "framework/displayobj/text/CTextField.h"
#include "framework/events/CEventListener.h"
#include "framework/render/CTextureContents.h"
#include "shared/variant/CKtvVariant.h"
#include "framework/tests/support/CFakeTTFont.h"
#include "framework/tests/window/support/CTestStubWindow.h"

namespace ktvwindowtest {
namespace {

using namespace libzarn;

class CIdleFramesChild : public CDisplayObject {};

// The window's objects: a shown stage holding a box, a hidden box and a text field in a fake font.
class WindowIdleFramesTest : public ::testing::Test {
public:
    void SetUp() override
    {
        m_spFont = std::make_shared<ktvtest::CFakeTTFont>();
        auto font = m_spFont;
        CTextField::SetFontResolver([font](const TKtvString<char>& name) -> std::shared_ptr<ITTFont> {
            return name == "fake" ? font : nullptr;
        });
        m_window.Show(true);
        m_pStage = m_window.AddShownStage();
        m_spBox = std::make_shared<CIdleFramesChild>();
        m_spBox->SetSize(20, 20);
        m_spHidden = std::make_shared<CIdleFramesChild>();
        m_spHidden->SetVisible(false);
        m_spHiddenChild = std::make_shared<CIdleFramesChild>();
        m_spText = CTextField::Create();
        m_spText->SetSize(200, 40);
        m_spText->SetFont("fake");
        m_spText->SetText("one");
        Locked([&] {
            m_pStage->AddChild(m_spBox, false);
            m_pStage->AddChild(m_spHidden, false);
            m_spHidden->AddChild(m_spHiddenChild, false);
            m_pStage->AddChild(m_spText, false);
        });
        // The first frames draw the new objects and whatever their first layout changes.
        for (int i = 0; i < 3; ++i)
            Frame();
    }
    void TearDown() override { CTextField::SetFontResolver({}); }

    void Locked(const std::function<void()>& fnChange)
    {
        m_pStage->Lock();
        fnChange();
        m_pStage->Unlock();
    }
    // Moves the clock and runs one frame; whether it drew.
    bool Frame(int64_t advanceMs = 10)
    {
        m_window.Clock().AdvanceMs(advanceMs);
        m_window.RenderFrame();
        const std::vector<std::string> log = m_window.Driver().TakeLog();
        return std::find(log.begin(), log.end(), "begin") != log.end();
    }
    // How many of the next n frames drew.
    int DrawnOf(int n)
    {
        int nDrawn = 0;
        for (int i = 0; i < n; ++i)
            nDrawn += Frame() ? 1 : 0;
        return nDrawn;
    }

    CTestStubWindow m_window;
    CStage* m_pStage = nullptr;
    std::shared_ptr<ktvtest::CFakeTTFont> m_spFont;
    std::shared_ptr<CIdleFramesChild> m_spBox;
    std::shared_ptr<CIdleFramesChild> m_spHidden;
    std::shared_ptr<CIdleFramesChild> m_spHiddenChild;
    std::shared_ptr<CTextField> m_spText;
};

TEST_F(WindowIdleFramesTest, AnIdleWindowDrawsNoFramesButStillUpdatesItsStages)
{
    struct CCounter : CDisplayObject {
        int nUpdates = 0;
        void UpdateFrame(long long) override { ++nUpdates; }
    };
    auto spCounter = std::make_shared<CCounter>();
    m_pStage->RegisterForUpdateFrameCall(spCounter);
    EXPECT_EQ(DrawnOf(30), 0);
    EXPECT_EQ(spCounter->nUpdates, 30);
    // A change where nothing shows draws nothing either.
    Locked([&] { m_spHiddenChild->SetPos(5, 5); });
    EXPECT_EQ(DrawnOf(5), 0);
}

struct SIdleChange {
    const char* pszName;
    std::function<void(WindowIdleFramesTest&)> fnChange;
};

class WindowIdleFramesChangeTest : public WindowIdleFramesTest,
                                   public ::testing::WithParamInterface<SIdleChange> {};

// After a stretch of idle frames, the change is drawn by the very next frame, and the frames after it are idle again.
TEST_P(WindowIdleFramesChangeTest, AChangeAfterAnIdleStretchIsDrawnInTheNextFrame)
{
    ASSERT_EQ(DrawnOf(10), 0);
    GetParam().fnChange(*this);
    EXPECT_TRUE(Frame()) << GetParam().pszName;
    // A change may lay its objects out again in the frame that draws it; after that nothing moves.
    DrawnOf(2);
    EXPECT_EQ(DrawnOf(10), 0) << GetParam().pszName;
}

void OnBox(WindowIdleFramesTest& t, const std::function<void(CDisplayObject&)>& fnChange)
{
    t.Locked([&] { fnChange(*t.m_spBox); });
}

void OnStage(WindowIdleFramesTest& t, const std::function<void(CStage&)>& fnChange)
{
    t.Locked([&] { fnChange(*t.m_pStage); });
}

INSTANTIATE_TEST_SUITE_P(
    Changes, WindowIdleFramesChangeTest,
    ::testing::Values(
        SIdleChange{"position", [](WindowIdleFramesTest& t) { OnBox(t, [](CDisplayObject& o) { o.SetPos(7, 3); }); }},
        SIdleChange{"alpha", [](WindowIdleFramesTest& t) { OnBox(t, [](CDisplayObject& o) { o.SetAlpha(0.5f); }); }},
        SIdleChange{"colour",
                    [](WindowIdleFramesTest& t) { OnBox(t, [](CDisplayObject& o) { o.SetColor(SColor(0xFF102030)); }); }},
        SIdleChange{"child added",
                    [](WindowIdleFramesTest& t) {
                        OnBox(t, [](CDisplayObject& o) { o.AddChild(std::make_shared<CIdleFramesChild>(), false); });
                    }},
        SIdleChange{"child removed",
                    [](WindowIdleFramesTest& t) { OnStage(t, [](CStage& s) { s.RemoveChildAt(0, false); }); }},
        SIdleChange{"hidden object shown",
                    [](WindowIdleFramesTest& t) { t.Locked([&] { t.m_spHidden->SetVisible(true); }); }},
        SIdleChange{"text", [](WindowIdleFramesTest& t) { t.Locked([&] { t.m_spText->SetText("two"); }); }},
        SIdleChange{"texture pixels from another thread",
                    [](WindowIdleFramesTest&) { std::thread([] { CTextureContents::Changed(); }).join(); }},
        SIdleChange{"stage alpha", [](WindowIdleFramesTest& t) { OnStage(t, [](CStage& s) { s.SetAlpha(0.25f); }); }},
        SIdleChange{"stage hidden", [](WindowIdleFramesTest& t) { OnStage(t, [](CStage& s) { s.SetVisible(false); }); }},
        SIdleChange{"stage out of use",
                    [](WindowIdleFramesTest& t) { OnStage(t, [](CStage& s) { s.SetInUse(false); }); }},
        SIdleChange{"stage added", [](WindowIdleFramesTest& t) { t.m_window.AddShownStage(); }},
        SIdleChange{"stage removed", [](WindowIdleFramesTest& t) { t.m_window.RemoveStage(t.m_pStage); }},
        SIdleChange{"window resized", [](WindowIdleFramesTest& t) { t.m_window.SetSizeSilent(400, 300); }},
        SIdleChange{"explicit request", [](WindowIdleFramesTest& t) { t.m_window.Invalidate(); }}),
    [](const ::testing::TestParamInfo<SIdleChange>& info) {
        std::string strName = info.param.pszName;
        std::replace(strName.begin(), strName.end(), ' ', '_');
        return strName;
    });

TEST_F(WindowIdleFramesTest, ARunningTweenDrawsEveryFrameUntilItEnds)
{
    ASSERT_EQ(DrawnOf(5), 0);
    auto spTween = std::make_shared<CTween>(m_spBox, 100);
    spTween->MoveTo(50, 0);
    m_window.GetJuggler()->Add(spTween);
    EXPECT_EQ(DrawnOf(10), 10) << "each step of the tween moves the box";
    // Its end reached, the juggler lets the tween go: the box stays where it ended.
    DrawnOf(2);
    EXPECT_EQ(DrawnOf(10), 0);
    EXPECT_EQ(m_spBox->GetPosX(), 50);
}

// A timer on the juggler (an inactivity check, a poll) counts down in every frame: only the frames in which it calls
// may draw, and what its call changes is drawn in that frame.
TEST_F(WindowIdleFramesTest, AWaitingTimerDrawsNothingAndWhatItsCallChangesIsDrawnAtOnce)
{
    ASSERT_EQ(DrawnOf(5), 0);
    int nCalls = 0;
    const auto spCall = m_window.GetJuggler()->RepeatCall(
        [&](const CKtvVariant&) {
            ++nCalls;
            Locked([&] { m_spBox->SetPos(nCalls, 0); });
        },
        50, 0, CKtvVariant());
    int nDrawn = 0;
    for (int i = 0; i < 40; ++i) {
        const int nBefore = nCalls;
        const bool bDrawn = Frame();
        nDrawn += bDrawn ? 1 : 0;
        EXPECT_EQ(bDrawn, nCalls != nBefore) << "frame " << i;
    }
    EXPECT_GE(nCalls, 7);
    EXPECT_EQ(nDrawn, nCalls);
    EXPECT_EQ(m_spBox->GetPosX(), nCalls);
    m_window.GetJuggler()->Remove(spCall);
}

TEST_F(WindowIdleFramesTest, AResizeDrawsTheFrameThatEndsItsPause)
{
    ASSERT_EQ(DrawnOf(5), 0);
    m_window.NotifyAnyResizing();
    EXPECT_FALSE(Frame(10)) << "inside the pause";
    EXPECT_TRUE(Frame(50)) << "the pause over, the content is drawn for the new size";
    EXPECT_EQ(DrawnOf(10), 0);
}

TEST_F(WindowIdleFramesTest, AListenerOfTheFrameEventsGetsEveryFrame)
{
    ASSERT_EQ(DrawnOf(5), 0);
    int nStarted = 0;
    auto spListener =
        CEventListener::Create(IWindow::EVENT_RENDER_FRAME_STARTED, [&nStarted](IEvent*) { ++nStarted; });
    m_window.AddEventListener(spListener);
    EXPECT_EQ(DrawnOf(5), 5);
    EXPECT_EQ(nStarted, 5);
    m_window.RemoveEventListener(spListener);
    EXPECT_EQ(DrawnOf(5), 0);
}

} // namespace
} // namespace ktvwindowtest
