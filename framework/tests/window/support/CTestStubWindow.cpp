/*
 * Stands in for a platform window by storing what it is told and leaving the rest to the stub.
 * Client size requests all end in SetSizeSilent(int, int), the one place that sends resize
 * notifications, while SetWindowSize only stores and counts. Counters and the cursor list let a
 * test see which operations were called.
 */
#include "framework/tests/window/support/CTestStubWindow.h"

#include <algorithm>

#include "framework/app/FrameworkMessageIds.h"

namespace ktvwindowtest {

using namespace libzarn;

CTestStubWindow::CTestStubWindow() : CTestStubWindow(SOptions{}) {}

CTestStubWindow::CTestStubWindow(SOptions options) : m_options(options)
{
    StoreClientSize(options.size);
    StoreWindowSize(options.size);
    auto upDriver = std::make_unique<CLoggingVideoDriver>();
    // The raw pointer is taken before the move because Driver() needs the concrete type; it does
    // not own the driver and is valid only while m_upVideoDriver holds it.
    m_pDriver = upDriver.get();
    m_upVideoDriver = std::move(upDriver);
    m_upVideoDriver->Initialize(this, nullptr);
    // Comes last, when the options, sizes and driver are in place. Virtual calls made from here
    // already reach this class's overrides, such as StartRenderThread, which reads m_options.
    Create();
}

CTestStubWindow::~CTestStubWindow()
{
    // The threads call this object's operations; they are joined before any part of it goes.
    Destroy();
}

bool CTestStubWindow::Show(bool visible)
{
    m_bVisible = visible;
    return true;
}

bool CTestStubWindow::SetPos(int x, int y)
{
    StorePos(TPoint<int>(x, y));
    return true;
}

bool CTestStubWindow::SetPos(const TPoint<int>& pos)
{
    return SetPos(pos.x, pos.y);
}

bool CTestStubWindow::SetSize(int width, int height)
{
    return SetSizeSilent(width, height);
}

bool CTestStubWindow::SetSize(const TSize<int>& size)
{
    return SetSizeSilent(size.width, size.height);
}

bool CTestStubWindow::SetWindowSize(int width, int height)
{
    ++m_nWindowSizeCalls;
    StoreWindowSize(TSize<int>(width, height));
    return true;
}

bool CTestStubWindow::SetWindowSize(const TSize<int>& size)
{
    return SetWindowSize(size.width, size.height);
}

bool CTestStubWindow::SetTitle(const char* utf8)
{
    m_strTitle = utf8 ? utf8 : "";
    return true;
}

unsigned long long CTestStubWindow::GetStyleNative() const
{
    return static_cast<unsigned long long>(m_eStyle);
}

bool CTestStubWindow::SetStyle(eWindowStyle style)
{
    m_eStyle = style;
    return true;
}

void* CTestStubWindow::GetWindowHandle() const
{
    // The object's own address serves as a handle that is never null and differs between living
    // windows.
    return const_cast<CTestStubWindow*>(this);
}

void CTestStubWindow::Invalidate()
{
    ++m_nInvalidations;
    CWindowStub::Invalidate();
}

void CTestStubWindow::ShowTooltip(const std::string& text, int, int)
{
    m_strTooltip = text;
}

void CTestStubWindow::HideTooltip()
{
    m_strTooltip.clear();
}

bool CTestStubWindow::SetPosSilent(int x, int y)
{
    StorePos(TPoint<int>(x, y));
    return true;
}

bool CTestStubWindow::SetPosSilent(const TPoint<int>& pos)
{
    return SetPosSilent(pos.x, pos.y);
}

bool CTestStubWindow::SetSizeSilent(int width, int height)
{
    TSize<int> size(width, height);
    // A repeated size succeeds without a viewport change, event or message, so a test that expects
    // a notification must pass a different size.
    if (size == GetSize())
        return true;
    // Both sizes are stored before anyone is told, so a listener that asks the window during the
    // event sees the new values.
    StoreClientSize(size);
    StoreWindowSize(size);
    SetViewport(TRect<int>(0, 0, width, height), false);
    // The event carries the address of a local, so listeners must not keep it after the dispatch.
    DispatchEventWith(CEvent::EVENT_RESIZE, false, &size);
    CKtvVariant payload;
    payload.AddToMap("width", width);
    payload.AddToMap("height", height);
    PostDisplayObjectMessage({}, ZRM_WINDOW_SIZE_CHANGED, payload);
    return true;
}

bool CTestStubWindow::SetSizeSilent(const TSize<int>& size)
{
    return SetSizeSilent(size.width, size.height);
}

bool CTestStubWindow::CalculateValidWindowSize(const TSize<int>& proposed, TSize<int>& valid)
{
    ++m_nValidSizeCalls;
    // Minimum limits win over the proposal, as the platform window's would.
    valid = proposed;
    const TSize<int> minimum = GetWindowMinSize();
    // A minimum width of -1 means no minimum. With a minimum of 200x150, a proposal of 100x500
    // becomes 200x500.
    if (minimum.width != -1) {
        valid.width = std::max(valid.width, minimum.width);
        valid.height = std::max(valid.height, minimum.height);
    }
    return true;
}

void CTestStubWindow::StartRenderThread()
{
    if (m_options.bRenderThread)
        CWindowStub::StartRenderThread();
}

CStage* CTestStubWindow::AddShownStage()
{
    auto* stage = static_cast<CStage*>(CreateWindowStage());
    // Under the stage lock: a running render thread reads these while it draws.
    stage->Lock();
    stage->SetVisible(true);
    stage->SetInUse(true);
    stage->Unlock();
    return stage;
}

void CTestStubWindow::ApplyCursor(eAppCursor cursor)
{
    std::lock_guard<std::mutex> lock(m_mtxCursors);
    m_vecCursors.push_back(cursor);
}

std::vector<eAppCursor> CTestStubWindow::TakeCursors()
{
    std::lock_guard<std::mutex> lock(m_mtxCursors);
    std::vector<eAppCursor> cursors;
    // Swapping under the lock empties the list in the same step, so no cursor is lost or reported
    // twice.
    cursors.swap(m_vecCursors);
    return cursors;
}

bool CTestStubWindow::GetMonitorRectangle(TRect<int>& out)
{
    if (!m_optMonitor)
        return false;
    out = *m_optMonitor;
    return true;
}

} // namespace ktvwindowtest
