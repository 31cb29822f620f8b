// The start-up module's stages take the window's size on "resize", kept within the designed aspect ratios: the
// event's size at once, both stages; while an orientation change holds the stages, once on the next rendered frame
// with the window's size then.

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

#include "client/startup/CTalvekStartupGameModule.h"
#include "framework/events/CEvent.h"
#include "framework/stage/CStage.h"
#include "framework/window/IWindow.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/tests/platform/support/CHeadlessFrames.h"
#include "pokerlib/tests/platform/support/CHeadlessFramework.h"
#include "pokerlib/tests/support/CFrameworkSuite.h"

namespace {

using libzarn::TSize;

// The module on a stage of its own, the game-module base brought up without the start-up's definition.
class CResizeModule : public CTalvekStartupGameModule {
public:
    bool InitializeBase(libzarn::CStage* pStage)
    {
        int64_t llId = 77;
        return CKtvAppGameModuleBase::Initialize(pStage, &llId);
    }
    void Resize(libzarn::IEvent* pEvent) { OnStageResize(pEvent); }
    libzarn::CStage* Secondary() const { return m_pSecondaryStage; }
    std::recursive_mutex& OrientationLock() { return m_mutexOrientationChange; }
};

class StartupStageResizeTest : public ktvpokertest::CFrameworkSuite {
protected:
    void SetUp() override
    {
        CFrameworkSuite::SetUp();
        m_pWindow = ktvpokertest::CHeadlessFramework::RootWindow();
        ASSERT_NE(m_pWindow, nullptr);
        m_pStage = dynamic_cast<libzarn::CStage*>(m_pWindow->CreateWindowStage());
        ASSERT_NE(m_pStage, nullptr);
        m_spModule = std::make_shared<CResizeModule>();
        ASSERT_TRUE(m_spModule->InitializeBase(m_pStage));
    }
    void TearDown() override
    {
        m_spModule.reset();
        if (m_pStage)
            m_pWindow->RemoveStage(m_pStage);
        CKtvPokerLibApplicationFactory::Reset();
    }
    static TSize<int> SizeOf(libzarn::CStage* pStage)
    {
        pStage->Lock();
        const TSize<int> size = pStage->GetSize();
        pStage->Unlock();
        return size;
    }

    libzarn::IWindow* m_pWindow = nullptr;
    libzarn::CStage* m_pStage = nullptr;
    std::shared_ptr<CResizeModule> m_spModule;
};

TEST_F(StartupStageResizeTest, TheEventsSizeGoesToBothStagesAtOnce)
{
    TSize<int> size(640, 360);
    libzarn::CEvent event(libzarn::CEvent::EVENT_RESIZE, false, &size);
    m_spModule->Resize(&event);
    EXPECT_EQ(SizeOf(m_pStage), size);
    EXPECT_EQ(m_pStage->GetViewport(), (libzarn::TRect<int>(0, 0, 640, 360)));
    ASSERT_NE(m_spModule->Secondary(), nullptr);
    EXPECT_EQ(SizeOf(m_spModule->Secondary()), size);
}

TEST_F(StartupStageResizeTest, AWindowWiderThanTheDesignGetsTheCentredDesignedViewport)
{
    // 1200 x 450 is wider than the widest designed landscape ratio (20 : 9): the stages get 1000 x 450, centred.
    TSize<int> size(1200, 450);
    libzarn::CEvent event(libzarn::CEvent::EVENT_RESIZE, false, &size);
    m_spModule->Resize(&event);
    for (libzarn::CStage* pStage : {m_pStage, m_spModule->Secondary()}) {
        ASSERT_NE(pStage, nullptr);
        EXPECT_EQ(SizeOf(pStage), TSize<int>(1000, 450));
        EXPECT_EQ(pStage->GetViewport(), (libzarn::TRect<int>(100, 0, 1100, 450)));
    }
}

TEST_F(StartupStageResizeTest, WhileAnOrientationChangeHoldsTheStagesTheResizeWaitsForTheNextFrame)
{
    m_pStage->Lock();
    m_pStage->SetSize(TSize<int>(100, 50));
    m_pStage->Unlock();
    // Another thread is in the middle of an orientation change.
    std::mutex mutex;
    std::condition_variable changed;
    bool bHeld = false, bRelease = false;
    std::thread changer([&] {
        std::lock_guard<std::recursive_mutex> orientation(m_spModule->OrientationLock());
        std::unique_lock<std::mutex> lock(mutex);
        bHeld = true;
        changed.notify_all();
        changed.wait(lock, [&] { return bRelease; });
    });
    {
        std::unique_lock<std::mutex> lock(mutex);
        changed.wait(lock, [&] { return bHeld; });
    }
    TSize<int> size(640, 360);
    libzarn::CEvent event(libzarn::CEvent::EVENT_RESIZE, false, &size);
    m_spModule->Resize(&event);
    m_spModule->Resize(&event);
    EXPECT_EQ(SizeOf(m_pStage), TSize<int>(100, 50)) << "nothing changes while the stages are held";
    {
        std::lock_guard<std::mutex> lock(mutex);
        bRelease = true;
    }
    changed.notify_all();
    changer.join();
    // The next rendered frame applies the window's own size.
    ASSERT_TRUE(ktvpokertest::PresentRootWindow().has_value());
    EXPECT_EQ(SizeOf(m_pStage), m_pWindow->GetSize());
    // The retry was one-shot: a size given to the stage afterwards stays through later frames.
    m_pStage->Lock();
    m_pStage->SetSize(TSize<int>(100, 50));
    m_pStage->Unlock();
    ASSERT_TRUE(ktvpokertest::PresentRootWindow().has_value());
    EXPECT_EQ(SizeOf(m_pStage), TSize<int>(100, 50));
}

} // namespace
