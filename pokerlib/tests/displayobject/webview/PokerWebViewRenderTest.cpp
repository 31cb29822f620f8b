// The off-screen web view's pixels and input: a page image updates its texture in place while its size holds and
// replaces it once when the size changes, a busy paint lock draws the previous texture and uploads in the next
// frame, the popup is drawn while shown, the textures outlive the driver they were made with (a view held by a
// queued command goes after its window; a view drawn in a later window makes its pixels there again), the engine's
// cursors map to the application's, and input reaches the browser in the view's own pixels, resetting the
// inactivity timer only where the player acts.

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <thread>
#include <vector>

#include "framework/render/CRenderSupport.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "support/CPageTextureDriver.h"
#include "support/CWebViewFixture.h"

namespace {

using ktvpokerlib::CPokerWebView;
using ktvpokertest::CefV8Value;

using ktvpokertest::CUpdatableTexture;
using CPageDriver = ktvpokertest::CPageTextureDriver;

// The view with its paint lock and textures in sight.
class CPaintedView : public CPokerWebView {
public:
    // The constructor is private, so std::make_shared could not reach it and the object is created
    // with new inside the class. The view has to live in a shared_ptr, since QueueHoldingItself
    // takes an owning pointer to it.
    static std::shared_ptr<CPaintedView> Make() { return std::shared_ptr<CPaintedView>(new CPaintedView()); }
    // The mutex is recursive, so a thread that already holds it can lock it again without waiting.
    // A test that wants the lock to be busy for Render must therefore take it on another thread.
    std::recursive_mutex& PaintLock() { return m_mtxPaint; }
    // The cast is unchecked and holds only for textures made by a CPageTextureDriver. The result
    // is null until a frame has been drawn after a paint, because painting alone makes no texture.
    CUpdatableTexture* Page() const { return static_cast<CUpdatableTexture*>(m_spPageTexture.get()); }
    CUpdatableTexture* Popup() const { return static_cast<CUpdatableTexture*>(m_spPopupTexture.get()); }
    bool PageDirty() const { return m_abPagePixelsDirty.load(); }
    // A weak pointer lets a test see when the texture is destroyed without keeping it alive
    // itself.
    std::weak_ptr<libzarn::ITexture> WatchPage() const { return m_spPageTexture; }
    std::weak_ptr<libzarn::ITexture> WatchPopup() const { return m_spPopupTexture; }
    // Queues a browser command that holds the view, as a control does whose last work must reach the browser.
    void QueueHoldingItself()
    {
        // The command does nothing when run. Its purpose is the captured shared pointer: as long
        // as the command sits in the queue, the queue is an owner of the view.
        PushBrowserCommand(
            [spKeep = GetSelfDisplayObjectPtr()](CPokerWebView&, KetraGaming::CEFBrowser::IKetraCEFBrowserClient&) {});
    }

private:
    CPaintedView() = default;
};

std::vector<uint8_t> Image(int nWidth, int nHeight, uint8_t byte)
{
    // Four bytes per pixel, all with the same value, so a 64 x 32 image has 8192 bytes. The cast
    // comes first so that the product is computed as size_t and not as int.
    return std::vector<uint8_t>(size_t(nWidth) * nHeight * 4, byte);
}

class PokerWebViewRenderTest : public ktvpokertest::CWebViewFixture {
protected:
    void SetUp() override
    {
        CWebViewFixture::SetUp();
        // The base SetUp must have run, because the stage the view joins comes from it. The view
        // is laid out at 64 x 32, the size of the page image most tests paint.
        m_spView = CPaintedView::Make();
        m_spStage->AddChild(m_spView, false);
        m_spView->Layout(0, 0, 64, 32);
    }
    void TearDown() override
    {
        m_spView.reset();
        CWebViewFixture::TearDown();
    }
    void Paint(int nWidth, int nHeight, uint8_t byte)
    {
        // The buffer is destroyed when this method returns, while the upload happens in a later
        // Frame. The tests therefore also rely on the view keeping its own copy of the painted
        // pixels.
        const std::vector<uint8_t> vec = Image(nWidth, nHeight, byte);
        m_spView->OnBrowserClientPaint(vec.data(), nWidth, nHeight);
    }
    void Frame() { m_spView->Render(&m_support, 1.0f); }

    // The declaration order matters: m_support is built from the driver's address, so the driver
    // has to come first. Members are destroyed in reverse order, so a view pointer still set would
    // go before both.
    CPageDriver m_driver;
    libzarn::CRenderSupport m_support{&m_driver};
    std::shared_ptr<CPaintedView> m_spView;
};

TEST_F(PokerWebViewRenderTest, TheSameSizeUpdatesInPlaceAndAnotherSizeReplacesTheTextureOnce)
{
    Frame();
    EXPECT_EQ(m_spView->Page(), nullptr) << "nothing painted, nothing drawn";
    Paint(64, 32, 0x11);
    Frame();
    ASSERT_NE(m_spView->Page(), nullptr);
    CUpdatableTexture* pFirst = m_spView->Page();
    Paint(64, 32, 0x22);
    Frame();
    // The second frame has no paint before it. The count of one update below stands for the 0x22
    // image alone: the first image was delivered by creating the texture, and this frame uploads
    // nothing.
    Frame();
    EXPECT_EQ(m_spView->Page(), pFirst);
    EXPECT_EQ(pFirst->nUpdates, 1) << "only new pixels are uploaded";
    EXPECT_EQ(pFirst->vecPixels, Image(64, 32, 0x22));
    Paint(48, 20, 0x33);
    Frame();
    ASSERT_NE(m_spView->Page(), nullptr);
    EXPECT_EQ(m_spView->Page()->GetOriginalSize().width, 48);
    // Two textures in total, one for 64 x 32 and one for 48 x 20. The repaint at an unchanged size
    // did not add one.
    EXPECT_EQ(m_driver.nCreated, 2);
    EXPECT_EQ(m_driver.nReleased, 1) << "the old texture goes to the deferred release";
    // A paint without pixels changes nothing.
    m_spView->OnBrowserClientPaint(nullptr, 64, 32);
    EXPECT_FALSE(m_spView->PageDirty());
}

TEST_F(PokerWebViewRenderTest, ABusyPaintLockDrawsThePreviousTextureAndUploadsInTheNextFrame)
{
    Paint(64, 32, 0x11);
    Frame();
    CUpdatableTexture* pTexture = m_spView->Page();
    ASSERT_NE(pTexture, nullptr);
    // This paint happens before the lock is taken, so new pixels are already waiting when the
    // frame finds the lock busy.
    Paint(64, 32, 0x44);
    std::atomic<bool> bHeld{false};
    std::atomic<bool> bRelease{false};
    std::thread painter([&] {
        std::lock_guard lock(m_spView->PaintLock());
        bHeld = true;
        while (!bRelease)
            std::this_thread::yield();
    });
    // The frame must not start until the other thread really holds the lock, otherwise it could
    // upload at once and the test would check nothing.
    while (!bHeld)
        std::this_thread::yield();
    // The painter lets go only after bRelease is set further down, so a Render that waited for the
    // lock would hang here. The dirty flag has to stay set, as it is what makes the next frame
    // upload the skipped pixels.
    Frame();
    EXPECT_EQ(pTexture->nUpdates, 0) << "the render thread never waits for the lock";
    EXPECT_TRUE(m_spView->PageDirty());
    bRelease = true;
    painter.join();
    Frame();
    EXPECT_EQ(pTexture->nUpdates, 1);
    EXPECT_EQ(pTexture->vecPixels, Image(64, 32, 0x44));
}

TEST_F(PokerWebViewRenderTest, ThePopupIsDrawnWhileShownAndAnEmptyPaintHidesIt)
{
    const std::vector<uint8_t> vecPopup = Image(10, 6, 0x55);
    m_spView->OnBrowserClientPaintPopup(vecPopup.data(), 5, 4, 10, 6);
    EXPECT_TRUE(m_spView->IsPopupVisible());
    Frame();
    ASSERT_NE(m_spView->Popup(), nullptr);
    EXPECT_EQ(m_spView->Popup()->GetOriginalSize().width, 10);
    m_spView->OnBrowserClientPaintPopup(nullptr, 0, 0, 0, 0);
    EXPECT_FALSE(m_spView->IsPopupVisible());
    // Here the pixels are valid but the width is 0. An empty size must not bring the popup back,
    // just as a null buffer hid it above.
    m_spView->OnBrowserClientPaintPopup(vecPopup.data(), 5, 4, 0, 6);
    EXPECT_FALSE(m_spView->IsPopupVisible());
}

TEST_F(PokerWebViewRenderTest, AViewHeldByAQueuedCommandGoesAfterItsDriverWithoutReachingIt)
{
    const struct {
        const char* pszEnd;
        bool bServiceGoes;
    } rows[] = {
        {"the pump drops the command (no browser to run it)", false},
        {"the service goes with the command still queued", true},
    };
    for (const auto& row : rows) {
        // The driver is held by pointer so that it can be destroyed while the view still exists.
        // The render support that refers to it lives in the inner block and is gone by then.
        auto upDriver = std::make_unique<CPageDriver>();
        std::weak_ptr<libzarn::ITexture> wpPage;
        std::weak_ptr<libzarn::ITexture> wpPopup;
        std::weak_ptr<CPaintedView> wpView;
        {
            libzarn::CRenderSupport support(upDriver.get());
            auto spView = CPaintedView::Make();
            m_spStage->AddChild(spView, false);
            spView->Layout(0, 0, 64, 32);
            const std::vector<uint8_t> vecPage = Image(64, 32, 0x11);
            const std::vector<uint8_t> vecPopup = Image(10, 6, 0x22);
            spView->OnBrowserClientPaint(vecPage.data(), 64, 32);
            spView->OnBrowserClientPaintPopup(vecPopup.data(), 5, 4, 10, 6);
            spView->Render(&support, 1.0f);
            ASSERT_NE(spView->Page(), nullptr);
            ASSERT_NE(spView->Popup(), nullptr);
            wpPage = spView->WatchPage();
            wpPopup = spView->WatchPopup();
            // The command is queued before the stage and the local pointer let go of the view.
            // After the block the queued command is the only owner left, which the assertion on
            // wpView confirms.
            spView->QueueHoldingItself();
            m_spStage->RemoveChild(spView, false);
            wpView = spView;
        }
        ASSERT_FALSE(wpView.expired()) << row.pszEnd << ": the command holds the view";
        // From here the textures have no driver. When the view is destroyed below, releasing them
        // must not call into the one that made them.
        upDriver.reset();
        // The two ways a queued command can end without running: the engine is destroyed with its
        // queue, or the pump finds no browser for the command and drops it. Either way the
        // captured pointer goes, and the view with it.
        if (row.bServiceGoes)
            m_engine.reset();
        else
            Pump();
        EXPECT_TRUE(wpView.expired()) << row.pszEnd;
        EXPECT_TRUE(wpPage.expired()) << row.pszEnd << ": the page texture is let go without the driver";
        EXPECT_TRUE(wpPopup.expired()) << row.pszEnd;
        // The first row keeps the engine and the second destroys it. It is made again so that the
        // base TearDown finds the fixture as it expects it.
        if (!m_engine)
            m_engine.emplace();
    }
}

TEST_F(PokerWebViewRenderTest, AViewDrawnInALaterWindowMakesItsPixelsThereAndHandsThemBackThere)
{
    const std::vector<uint8_t> vecPopup = Image(10, 6, 0x55);
    Paint(64, 32, 0x11);
    m_spView->OnBrowserClientPaintPopup(vecPopup.data(), 5, 4, 10, 6);
    auto upFirst = std::make_unique<CPageDriver>();
    {
        libzarn::CRenderSupport first(upFirst.get());
        m_spView->Render(&first, 1.0f);
    }
    ASSERT_EQ(upFirst->nCreated, 2);
    const std::weak_ptr<libzarn::ITexture> wpFirstPage = m_spView->WatchPage();
    // The first driver goes while the view still holds both of its textures. No paint follows
    // before the next frame, so whatever that frame shows must come from pixels the view has kept.
    upFirst.reset();

    Frame();
    EXPECT_TRUE(wpFirstPage.expired()) << "the gone driver's texture is let go";
    ASSERT_NE(m_spView->Page(), nullptr);
    ASSERT_NE(m_spView->Popup(), nullptr);
    EXPECT_EQ(m_driver.nCreated, 2) << "the page and the popup are made again from the kept pixels";
    EXPECT_EQ(m_spView->Page()->vecPixels, Image(64, 32, 0x11));
    EXPECT_EQ(m_spView->Popup()->vecPixels, vecPopup);
    Paint(64, 32, 0x22);
    Frame();
    EXPECT_EQ(m_spView->Page()->nUpdates, 1) << "later paints update the new texture in place";
    EXPECT_EQ(m_driver.nCreated, 2);

    // Both owners have to let go, the stage and the test's own pointer, or the view would live on
    // and release nothing. The two releases are counted on m_driver, which made the current
    // textures.
    m_spStage->RemoveChild(m_spView, false);
    m_spView.reset();
    EXPECT_EQ(m_driver.nReleased, 2) << "the view hands both textures to the driver that made them";
}

TEST_F(PokerWebViewRenderTest, TheEnginesCursorsBecomeTheApplicationsOwn)
{
    const struct {
        int nEngine;
        libzarn::eAppCursor eApp;
    } rows[] = {
        {0, libzarn::APP_CURSOR_ARROW}, {1, libzarn::APP_CURSOR_CROSS}, {2, libzarn::APP_CURSOR_HAND},
        {3, libzarn::APP_CURSOR_IBEAM}, {4, libzarn::APP_CURSOR_WAIT},  {5, libzarn::APP_CURSOR_ARROW},
        {44, libzarn::APP_CURSOR_ARROW},
    };
    for (const auto& row : rows) {
        // SetCursor returns the cursor that was set before, which is how the check below reads the
        // result. Starting from APP_CURSOR_NONE means a handler that did nothing would be noticed,
        // even for the rows that expect the arrow.
        m_app.SetCursor(libzarn::APP_CURSOR_NONE);
        m_spView->OnBrowserClientCursorChanged(static_cast<KetraGaming::CEFBrowser::CursorTypes>(row.nEngine));
        EXPECT_EQ(m_app.SetCursor(libzarn::APP_CURSOR_NONE), row.eApp) << row.nEngine;
    }
    EXPECT_EQ(m_spView->GetCursorType(), libzarn::APP_CURSOR_NONE) << "the window sets no cursor over the view";
}

TEST_F(PokerWebViewRenderTest, InputReachesTheBrowserInTheViewsPixels)
{
    int nResets = 0;
    // The callback counts into a local variable, so the Reset at the end of the test has to remove
    // it before that variable goes out of scope.
    CKtvPokerLibApplicationFactory::SetInactivityTimeoutReset([&] { ++nResets; });
    auto spView = View(R"({"url": "https://page.example/"})", false);
    // Layout takes edges, not a size: 100 to 420 and 50 to 250 make a view of 320 x 200 pixels.
    spView->Layout(100, 50, 420, 250);
    const CKtvVariant corner = Pointer(100, 50);
    auto spPlain = libzarn::CFrameLayout::Create();
    m_spStage->AddChild(spPlain, false);
    spPlain->Layout(100, 50, 420, 250);
    spPlain->SetTouchable(true);
    spPlain->SetFocusable(true);
    // The plain layout has the same place and the same touch and focus settings, so the missing
    // browser is the only difference tested. The comparison asks for equal results without fixing
    // what the result is.
    EXPECT_EQ(spView->OnLClick(corner), spPlain->OnLClick(corner))
        << "without a browser the view takes input as a plain display object";
    spView->CreateView();
    Pump();
    Backend().ClearCalls();
    nResets = 0;
    // Presses, the wheel and a key going down count as the player acting and reset the timer.
    // Releases, plain movement and character events reach the browser as well but leave the timer
    // alone.
    const struct {
        bool (CPokerWebView::*pfnHandler)(const CKtvVariant&);
        const char* pszOp;
        bool bResets;
    } rows[] = {
        {&CPokerWebView::OnLClick, "SendMouseClickEvent", true},
        {&CPokerWebView::OnRClick, "SendMouseClickEvent", true},
        {&CPokerWebView::OnMClick, "SendMouseClickEvent", true},
        {&CPokerWebView::OnLClickEnd, "SendMouseClickEvent", false},
        {&CPokerWebView::OnMouseMove, "SendMouseMoveEvent", false},
        {&CPokerWebView::OnMouseWheel, "SendMouseWheelEvent", true},
        {&CPokerWebView::OnKeyDown, "SendKeyEvent", true},
        {&CPokerWebView::OnKeyUp, "SendKeyEvent", false},
        {&CPokerWebView::OnCharKey, "SendKeyEvent", false},
    };
    for (const auto& row : rows) {
        nResets = 0;
        Backend().ClearCalls();
        EXPECT_TRUE(((*spView).*row.pfnHandler)(Pointer(419, 249))) << row.pszOp;
        EXPECT_EQ(nResets, row.bResets ? 1 : 0) << row.pszOp;
        EXPECT_TRUE(Backend().CallsOf(row.pszOp).empty()) << "queued for the pump";
        Pump();
        const auto calls = Backend().CallsOf(row.pszOp);
        ASSERT_EQ(calls.size(), 1u) << row.pszOp;
        // Key events are left out because their numbers are not a position. For the others the
        // stage point 419, 249 minus the view's origin 100, 50 gives 319, 199, the last pixel of a
        // 320 x 200 view.
        if (std::strcmp(row.pszOp, "SendKeyEvent") != 0) {
            ASSERT_GE(calls[0].vecNumbers.size(), 2u);
            EXPECT_EQ(calls[0].vecNumbers[0], 319) << row.pszOp << ": the view's last pixel column";
            EXPECT_EQ(calls[0].vecNumbers[1], 199) << row.pszOp;
        }
    }
    Backend().ClearCalls();
    spView->OnLClick(corner);
    Pump();
    const auto calls = Backend().CallsOf("SendMouseClickEvent");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].vecNumbers[0], 0) << "the stage point of the view's corner is its pixel 0, 0";
    EXPECT_EQ(calls[0].vecNumbers[1], 0);
    CKtvPokerLibApplicationFactory::Reset();
}

} // namespace
