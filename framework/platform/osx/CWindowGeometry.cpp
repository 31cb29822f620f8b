// CWindow: position, sizes, limits, style, title and the other window operations.
#include <cmath>
#include <limits>
#include <utility>

#include <standin/ui/Application.h>
#include <standin/ui/Cursor.h>
#include <standin/ui/Screen.h>
#include <standin/ui/View.h>

#include "framework/events/CEvent.h"
#include "framework/app/FrameworkMessageIds.h"
#include "framework/window/IWindowsHost.h"
#include "framework/platform/osx/CWindow.h"
#include "framework/platform/osx/ZarneloWindow.h"
#include "framework/platform/osx/ZarneloWindowDelegate.h"
#include "shared/variant/CKtvVariant.h"

namespace libzarn {

namespace {

namespace ui = standin::ui;

// An arbitrary content size for measuring decorations; it is subtracted again, so its value does
// not show in the result.
constexpr double PROBE = 100.0;

// The width alone decides: -1 there means no limit, whatever the height holds.
bool IsLimitSet(const TSize<int>& limit)
{
    return limit.width != -1;
}

// An aspect ratio is usable only with two positive terms.
bool IsRatioSet(const TSize<int>& ratio)
{
    // CalculateValidWindowSize divides by these terms, so zero or negative ones must count as no
    // ratio.
    return IsLimitSet(ratio) && ratio.width > 0 && ratio.height > 0;
}

standin::Size ToNative(const TSize<int>& size)
{
    return {double(size.width), double(size.height)};
}

// The platform's limits use 0 x 0 for "no aspect ratio", and the largest size for "no maximum".
standin::Size RatioToNative(const TSize<int>& ratio)
{
    return IsRatioSet(ratio) ? ToNative(ratio) : standin::Size{};
}

standin::Size MaxToNative(const TSize<int>& size)
{
    // The largest float, held in a double, stands for no maximum; a zero size here would be a real
    // limit.
    constexpr double NO_LIMIT = std::numeric_limits<float>::max();
    return IsLimitSet(size) ? ToNative(size) : standin::Size{NO_LIMIT, NO_LIMIT};
}

standin::Size MinToNative(const TSize<int>& size)
{
    return IsLimitSet(size) ? ToNative(size) : standin::Size{};
}

} // namespace

// ---- visibility, position, sizes ------------------------------------------------------------------------------

bool CWindow::Show(bool visible)
{
    // Before Create there is nothing to show, and the flag is left untouched.
    if (!m_pNativeHandle.load())
        return false;
    // The exchange stores the new state and yields the old one in a single step, so of two threads
    // asking for the same change only one queues it.
    if (visible != m_bVisible.exchange(visible)) {
        Invalidate();
        RunOnMainThread([this] { ApplyVisible(); });
        return true;
    }
    // The same state asked for again on the main thread: a change stored by another thread may still wait in the
    // main thread's queue for the next frame, and the native window takes it now, so that on the main thread the
    // window is in the state asked for when Show returns.
    if (IsMainAppThread() && m_spNativeWindow && m_spNativeWindow->IsVisible() != visible)
        ApplyVisible();
    return true;
}

void CWindow::ApplyVisible()
{
    if (!m_spNativeWindow)
        return;
    // Reads the flag as it is now, not as it was when the call was queued. After a quick show and
    // hide from another thread, both queued calls therefore apply the hidden state.
    if (m_bVisible) {
        ZarneloWindowDelegate::BatchKeyChanges([this] { m_spNativeWindow->MakeKeyAndOrderFront(); });
        if (ui::Application* pApp = ui::Application::Shared())
            pApp->ActivateIgnoringOtherApps();
    } else {
        m_spNativeWindow->OrderOut();
    }
}

bool CWindow::SetPos(int x, int y)
{
    return SetPos(TPoint<int>(x, y));
}

bool CWindow::SetPos(const TPoint<int>& pos)
{
    // An unchanged position is not placed again. A new one is stored at once, so GetPos answers
    // with it on every thread before the native window has moved.
    if (pos == GetPos())
        return true;
    StorePos(pos);
    RunOnMainThread([this] { PlaceNative(GetPos()); });
    return true;
}

// Moves the window by its top-left corner on the screen whose visible frame contains the position.
// If no screen contains it, the native window stays where it is.
void CWindow::PlaceNative(const TPoint<int>& pos)
{
    if (!m_spNativeWindow)
        return;
    // Positions count from the top of the visible frame; the platform's from its bottom.
    for (const std::shared_ptr<ui::Screen>& spScreen : ui::Screen::Screens()) {
        const standin::Rect vf = spScreen->VisibleFrame();
        // The left and lower bounds are inclusive and the far ones exclusive, so a point on the
        // edge between two adjoining screens belongs to one of them only.
        if (vf.origin.x <= pos.x && pos.x < vf.origin.x + vf.size.width && vf.origin.y <= pos.y &&
            pos.y < vf.origin.y + vf.size.height) {
            // Reflects y within the visible frame. With the frame at y 40 and height 860, its
            // edges are 40 and 900: position 40 maps to 900, the top edge, and position 100 maps
            // to 40 + 900 - 100 = 840.
            const int top = static_cast<int>(vf.origin.y) + static_cast<int>(vf.origin.y + vf.size.height) - pos.y;
            m_spNativeWindow->SetFrameTopLeftPoint({double(pos.x), double(top)});
            return;
        }
    }
}

bool CWindow::SetPosSilent(int x, int y)
{
    return SetPosSilent(TPoint<int>(x, y));
}

// Takes the native frame's lower-left corner, stores the framework position for it and tells
// listeners, without moving the native window. With the visible frame from 40 to 900, a frame at y
// 340 and 500 high gives 40 + 900 - 340 - 500 = 100, the position that PlaceNative turns into a
// top edge of 840.
bool CWindow::SetPosSilent(const TPoint<int>& framePoint)
{
    double vfY = 0;
    double vfH = 0;
    double frameHeight = 0;
    if (m_spNativeWindow) {
        if (std::shared_ptr<ui::Screen> spScreen = m_spNativeWindow->GetScreen()) {
            const standin::Rect vf = spScreen->VisibleFrame();
            vfY = vf.origin.y;
            vfH = vf.size.height;
        }
        frameHeight = m_spNativeWindow->Frame().size.height;
    }
    // The same reflection as PlaceNative, so a reported position placed again lands where it was.
    const TPoint<int> pos(framePoint.x, static_cast<int>(static_cast<int>(vfY) + static_cast<int>(vfY + vfH) -
                                                         framePoint.y - frameHeight));
    // Compared with the last position reported, not with the stored one: SetPos has already stored
    // its value, so a comparison with GetPos would swallow the move event for it.
    if (pos == m_ptLastReported)
        return true;
    m_ptLastReported = pos;
    StorePos(pos);
    // The event carries a pointer to this local, which is gone once the method returns, so a
    // listener that needs the value later must copy it.
    TPoint<int> data = pos;
    DispatchEventWith(CEvent::EVENT_MOVE, false, &data);
    return true;
}

bool CWindow::SetSize(int width, int height)
{
    return SetSize(TSize<int>(width, height));
}

bool CWindow::SetSize(const TSize<int>& size)
{
    // Before Create the size is only stored; Create reads it back as the content size of the new
    // window.
    if (size == GetSize())
        return true;
    StoreClientSize(size);
    if (m_pNativeHandle.load())
        RunOnMainThread([this] { ApplyClientSize(); });
    return true;
}

// Main-thread half of SetSize. It reads the size at the time it runs, so several sizes queued
// before one frame all apply the latest.
void CWindow::ApplyClientSize()
{
    if (!m_spNativeWindow)
        return;
    // The delegate's report finds the client size unchanged and so leaves the frame size alone; the change is told
    // once, below, with both sizes stored.
    const bool bWasApplying = std::exchange(m_bApplyingSize, true);
    m_spNativeWindow->SetContentSize(ToNative(GetSize()));
    // Put back to the earlier value and not simply cleared, so an application nested in another
    // leaves the outer one's mark standing.
    m_bApplyingSize = bWasApplying;
    const standin::Size frame = m_spNativeWindow->Frame().size;
    StoreWindowSize(TSize<int>(static_cast<int>(frame.width), static_cast<int>(frame.height)));
    SendResizeNotification();
}

bool CWindow::SetSizeSilent(int width, int height)
{
    return SetSizeSilent(TSize<int>(width, height));
}

bool CWindow::SetSizeSilent(const TSize<int>& size)
{
    // The frame size is refreshed only with a changed client size. The notification below does not
    // depend on the change: outside an application, a report of the same size is still passed on.
    if (!(size == GetSize())) {
        StoreClientSize(size);
        if (m_spNativeWindow) {
            const standin::Size frame = m_spNativeWindow->Frame().size;
            StoreWindowSize(TSize<int>(static_cast<int>(frame.width), static_cast<int>(frame.height)));
        }
    }
    // A size this window is applying itself is told when it is done.
    if (!m_bApplyingSize)
        SendResizeNotification();
    return true;
}

bool CWindow::SetWindowSize(int width, int height)
{
    return SetWindowSize(TSize<int>(width, height));
}

bool CWindow::SetWindowSize(const TSize<int>& size)
{
    if (size == GetWindowSize())
        return true;
    StoreWindowSize(size);
    // The client size that belongs to the new frame is worked out and stored right away, so
    // GetSize and GetWindowSize agree before the native resize has run. The position only fills
    // the rectangle; just the resulting size is used.
    if (ZarneloWindow* pNative = m_pNativeHandle.load()) {
        const TPoint<int> pos = GetPos();
        const standin::Rect content =
            pNative->ContentRectForFrameRect({{double(pos.x), double(pos.y)}, ToNative(size)});
        StoreClientSize(TSize<int>(static_cast<int>(content.size.width), static_cast<int>(content.size.height)));
        RunOnMainThread([this] { ApplyWindowSize(); });
    }
    return true;
}

void CWindow::ApplyWindowSize()
{
    if (!m_spNativeWindow)
        return;
    const standin::Rect frame = m_spNativeWindow->Frame();
    // The delegate's reports of the native resize and move store what changed; the resize is told once, below.
    const bool bWasApplying = std::exchange(m_bApplyingSize, true);
    m_spNativeWindow->SetFrame({frame.origin, ToNative(GetWindowSize())}, true);
    m_bApplyingSize = bWasApplying;
    // SetFrame was given the old lower-left origin, so a new height moves the top edge: at y 300,
    // growing from 400 to 500 raises it from 700 to 800. Positions are kept for the top-left
    // corner, so the stored one is applied again.
    PlaceNative(GetPos());
    // Read back from the native frame and not from the size requested, so the stored client size
    // matches what the window really took.
    const standin::Rect content = m_spNativeWindow->ContentRectForFrameRect(m_spNativeWindow->Frame());
    StoreClientSize(TSize<int>(static_cast<int>(content.size.width), static_cast<int>(content.size.height)));
    SendResizeNotification();
}

// The viewport is updated first, so listeners of the resize event already find it at the new size;
// the framework message follows last. All three carry the client size, not the frame size.
void CWindow::SendResizeNotification()
{
    const TSize<int> size = GetSize();
    SetViewport(TRect<int>(0, 0, size.width, size.height), false);
    TSize<int> data = size;
    DispatchEventWith(CEvent::EVENT_RESIZE, false, &data);
    CKtvVariant payload;
    payload.AddToMap("width", size.width);
    payload.AddToMap("height", size.height);
    PostDisplayObjectMessage({}, ZRM_WINDOW_SIZE_CHANGED, payload);
}

// ---- limits ---------------------------------------------------------------------------------------------------

// Each setter stores through the stub (which also corrects the window size), then hands the stored value to the
// native window, which enforces it while the user resizes.
void CWindow::SetWindowMinSize(const TSize<int>& size)
{
    if (size == GetWindowMinSize())
        return;
    CWindowStub::SetWindowMinSize(size);
    // The queued call asks the getter when it runs and does not capture the argument, so it hands
    // over what the stub holds and a later change wins over an earlier one still queued.
    RunOnMainThread([this] {
        if (m_spNativeWindow)
            m_spNativeWindow->SetMinSize(MinToNative(GetWindowMinSize()));
    });
}

void CWindow::SetWindowMaxSize(const TSize<int>& size)
{
    if (size == GetWindowMaxSize())
        return;
    CWindowStub::SetWindowMaxSize(size);
    RunOnMainThread([this] {
        if (m_spNativeWindow)
            m_spNativeWindow->SetMaxSize(MaxToNative(GetWindowMaxSize()));
    });
}

void CWindow::SetWindowAspectRatio(const TSize<int>& ratio)
{
    if (ratio == GetWindowAspectRatio())
        return;
    CWindowStub::SetWindowAspectRatio(ratio);
    RunOnMainThread([this] {
        // An unset or unusable ratio is passed on as 0 x 0, which removes a ratio set earlier.
        if (m_spNativeWindow)
            m_spNativeWindow->SetAspectRatio(RatioToNative(GetWindowAspectRatio()));
    });
}

void CWindow::SetWindowContentMinSize(const TSize<int>& size)
{
    if (size == GetWindowContentMinSize())
        return;
    CWindowStub::SetWindowContentMinSize(size);
    RunOnMainThread([this] {
        if (m_spNativeWindow)
            m_spNativeWindow->SetContentMinSize(MinToNative(GetWindowContentMinSize()));
    });
}

void CWindow::SetWindowContentMaxSize(const TSize<int>& size)
{
    if (size == GetWindowContentMaxSize())
        return;
    CWindowStub::SetWindowContentMaxSize(size);
    RunOnMainThread([this] {
        if (m_spNativeWindow)
            m_spNativeWindow->SetContentMaxSize(MaxToNative(GetWindowContentMaxSize()));
    });
}

void CWindow::SetWindowContentAspectRatio(const TSize<int>& ratio)
{
    if (ratio == GetWindowContentAspectRatio())
        return;
    CWindowStub::SetWindowContentAspectRatio(ratio);
    RunOnMainThread([this] {
        if (m_spNativeWindow)
            m_spNativeWindow->SetContentAspectRatio(RatioToNative(GetWindowContentAspectRatio()));
    });
}

// Asks what frame a 100 x 100 content would need and takes the content off again: a frame of 100 x
// 128 means decorations of 0 x 28.
TSize<int> CWindow::GetDecorations() const
{
    ZarneloWindow* pNative = m_pNativeHandle.load();
    if (!pNative)
        return TSize<int>(0, 0);
    const standin::Rect frame = pNative->FrameRectForContentRect({{0, 0}, {PROBE, PROBE}});
    return TSize<int>(static_cast<int>(frame.size.width - PROBE), static_cast<int>(frame.size.height - PROBE));
}

// Corrects a proposed frame size in two stages, first the minimum and maximum limits, then the
// aspect ratio, which has the last word. Throughout, out is the frame size and cw and ch are the
// content size without decorations; each correction updates both, so the later steps work on
// matching numbers. The result is always true, and the answer is in valid.
bool CWindow::CalculateValidWindowSize(const TSize<int>& proposed, TSize<int>& valid)
{
    const TSize<int> deco = GetDecorations();
    const TSize<int> contentMin = GetWindowContentMinSize();
    const TSize<int> contentMax = GetWindowContentMaxSize();
    const TSize<int> windowMin = GetWindowMinSize();
    const TSize<int> windowMax = GetWindowMaxSize();
    // Proposed is copied here and not read after valid is written, so both may name the same
    // object.
    TSize<int> out = proposed;
    int cw = proposed.width - deco.width;
    int ch = proposed.height - deco.height;
    bool widthChanged = false;
    bool heightChanged = false;
    // Width and height are corrected apart, and the flags remember which one moved. With
    // decorations of 0 x 28 and a content minimum of 400 x 300, a proposal of 300 x 400 has
    // content 300 x 372: only the width rises, to 400.
    if (IsLimitSet(contentMin)) {
        if (cw < contentMin.width) {
            out.width = contentMin.width + deco.width;
            cw = contentMin.width;
            widthChanged = true;
        }
        if (ch < contentMin.height) {
            out.height = contentMin.height + deco.height;
            ch = contentMin.height;
            heightChanged = true;
        }
    }
    // Runs after the minimum, so where the two contradict each other the maximum prevails.
    if (IsLimitSet(contentMax)) {
        if (cw > contentMax.width) {
            out.width = contentMax.width + deco.width;
            cw = contentMax.width;
            widthChanged = true;
        }
        if (ch > contentMax.height) {
            out.height = contentMax.height + deco.height;
            ch = contentMax.height;
            heightChanged = true;
        }
    }
    // A window limit counts only where the matching content limit is unset; minimum and maximum
    // are decided separately, so a content minimum can go with a window maximum.
    if (!IsLimitSet(contentMin) && IsLimitSet(windowMin)) {
        if (out.width < windowMin.width) {
            out.width = windowMin.width;
            cw = windowMin.width - deco.width;
            widthChanged = true;
        }
        if (out.height < windowMin.height) {
            out.height = windowMin.height;
            ch = windowMin.height - deco.height;
            heightChanged = true;
        }
    }
    if (!IsLimitSet(contentMax) && IsLimitSet(windowMax)) {
        if (out.width > windowMax.width) {
            out.width = windowMax.width;
            cw = windowMax.width - deco.width;
            widthChanged = true;
        }
        if (out.height > windowMax.height) {
            out.height = windowMax.height;
            ch = windowMax.height - deco.height;
            heightChanged = true;
        }
    }
    // Stored before the ratio is looked at, because the early returns below leave the limited size
    // as the answer.
    valid = out;
    // True when exactly one dimension was corrected. That one is then kept and the other follows
    // from it; no correction and two corrections are treated alike.
    const bool oneFlag = widthChanged != heightChanged;
    const TSize<int> contentAspect = GetWindowContentAspectRatio();
    const TSize<int> windowAspect = GetWindowAspectRatio();
    // A usable content ratio takes precedence, and the window ratio is then ignored.
    if (IsRatioSet(contentAspect)) {
        const float ratio = float(contentAspect.width) / float(contentAspect.height);
        // A zero content height has no ratio to compare; the sizes are then left as the limits made them.
        if (ch <= 0 || ratio == float(cw) / float(ch))
            return true;
        // Continues the example with a ratio of 4:3: the width was corrected to 400, so the
        // content height becomes 300 and the frame 400 x 328. Without a single corrected side the
        // shorter content side is kept: at 2:1, 300 x 600 becomes 300 x 150 and 500 x 400 becomes
        // 800 x 400. These two cases truncate, while the corrected ones round.
        if (oneFlag && widthChanged)
            valid = TSize<int>(cw + deco.width, int(std::floor(float(cw) / ratio + 0.5f)) + deco.height);
        else if (oneFlag)
            valid = TSize<int>(int(std::floor(float(ch) * ratio + 0.5f)) + deco.width, ch + deco.height);
        else if (ch >= cw)
            valid = TSize<int>(cw + deco.width, int(float(cw) / ratio) + deco.height);
        else
            valid = TSize<int>(int(ratio * float(ch)) + deco.width, ch + deco.height);
    } else if (IsRatioSet(windowAspect)) {
        const float ratio = float(windowAspect.width) / float(windowAspect.height);
        if (out.height <= 0 || ratio == float(out.width) / float(out.height))
            return true;
        // Works on the frame size, so no decorations are added. Without a single corrected side
        // the larger excess is cut and nothing grows: at 2:1, 1000 x 600 becomes 1000 x 500, and
        // 1000 x 400 becomes 800 x 400.
        if (oneFlag && widthChanged)
            valid.height = int(std::floor(float(out.width) / ratio + 0.5f));
        else if (oneFlag)
            valid.width = int(std::floor(float(out.height) * ratio + 0.5f));
        else if (float(out.height) > float(out.width) / ratio)
            valid.height = int(std::floor(float(out.width) / ratio + 0.5f));
        else
            valid.width = int(std::floor(float(out.height) * ratio + 0.5f));
    }
    return true;
}

bool CWindow::GetTitleBarSize(TSize<int>& size)
{
    // Only the height is written; the width keeps the caller's value. Without a native window the
    // height is 0, otherwise it is the frame height less the content height, such as 528 - 500 =
    // 28.
    size.height = 0;
    if (ZarneloWindow* pNative = m_pNativeHandle.load()) {
        const standin::Rect frame = pNative->Frame();
        size.height = static_cast<int>(frame.size.height - pNative->ContentRectForFrameRect(frame).size.height);
    }
    return true;
}

bool CWindow::GetScreenPoint(const TPoint<int>& client, TPoint<int>& screen)
{
    ZarneloWindow* pNative = m_pNativeHandle.load();
    if (!pNative)
        return false;
    // The point travels as the corner of a 1 x 1 rectangle. The result stays in the native
    // window's screen coordinates, without the reflection that PlaceNative applies.
    const standin::Rect r = pNative->ConvertRectToScreen({{double(client.x), double(client.y)}, {1, 1}});
    screen = TPoint<int>(static_cast<int>(r.origin.x), static_cast<int>(r.origin.y));
    return true;
}

// ---- title, style ---------------------------------------------------------------------------------------------

bool CWindow::SetTitle(const char* utf8)
{
    // Null counts as an empty title.
    const std::string title = utf8 ? utf8 : "";
    {
        // Comparing and storing happen under one lock, so two threads setting titles cannot
        // interleave between the test and the write.
        std::lock_guard<std::mutex> lock(m_mtxTexts);
        if (title == m_strTitle)
            return true;
        m_strTitle = title;
    }
    RunOnMainThread([this] { ApplyTitle(); });
    return true;
}

void CWindow::ApplyTitle()
{
    if (!m_spNativeWindow)
        return;
    // Copied under the lock and applied outside it, so no native call runs while another thread
    // waits to set a title.
    std::string title;
    {
        std::lock_guard<std::mutex> lock(m_mtxTexts);
        title = m_strTitle;
    }
    m_spNativeWindow->SetTitle(title);
    m_spNativeWindow->Update();
}

unsigned long long CWindow::GetStyleNative() const
{
    return m_ullNativeStyleMask;
}

bool CWindow::SetStyle(eWindowStyle style)
{
    if (style == m_eStyle)
        return true;
    const uint64_t current = m_ullNativeStyleMask;
    m_eStyle = style;
    // Moves style bits 1 and 2 to native bits 0 and 1, and style bits 4 and 5 to native bits 2 and
    // 3. With all four set, 54 gives (27 & 3) | (13 & 12) = 3 | 12 = 15. Without the border flag
    // all four are cleared.
    const uint64_t low = (style & WINDOW_STYLE_BORDER) ? ((uint64_t(style) >> 1) & 3) | ((uint64_t(style) >> 2) & 12) : 0;
    // Only the low four bits are replaced; higher ones in the stored mask are carried over.
    m_ullNativeStyleMask = (current & ~uint64_t{15}) | low;
    RunOnMainThread([this] {
        if (m_spNativeWindow)
            m_spNativeWindow->SetStyleMask(m_ullNativeStyleMask);
    });
    return true;
}

// ---- order, focus, full screen ----------------------------------------------------------------------------------

void CWindow::BringNativeToFront()
{
    if (!m_spNativeWindow)
        return;
    // Making the window key orders it in front first; the resigning and the new key window reach every window as
    // one post. The raise after the key change is the window system's last word on the order.
    ZarneloWindowDelegate::BatchKeyChanges([this] { m_spNativeWindow->MakeKeyAndOrderFront(); });
    m_spNativeWindow->OrderFrontRegardless();
}

// The argument is ignored, and the result is false even when the window was raised, so it says
// nothing about success.
bool CWindow::BringToTop(bool)
{
    RunOnMainThread([this] { BringNativeToFront(); });
    return false;
}

bool CWindow::FlashWindow()
{
    // The attention request goes to the application as a whole, but it is made only for a window
    // that has a native half.
    if (!m_pNativeHandle.load())
        return false;
    if (ui::Application* pApp = ui::Application::Shared())
        pApp->RequestUserAttentionCritical();
    return true;
}

bool CWindow::IsFocused() const
{
    void* handle = GetWindowHandle();
    IWindowsHost* pHost = IWindowsHost::Get();
    // Compares plain addresses, so the host's foreground handle has to be in the same form as the
    // one GetWindowHandle returns.
    return handle && pHost && pHost->GetSystemForegroundWindow() == handle;
}

bool CWindow::SetFocus()
{
    // False also means that the window already has the focus. True means only that the raise was
    // requested; from another thread it is still waiting in the queue.
    if (!m_pNativeHandle.load() || IsFocused())
        return false;
    BringToTop(true);
    return true;
}

bool CWindow::IsWindowMinimized() const
{
    ZarneloWindow* pNative = m_pNativeHandle.load();
    return pNative && pNative->IsMiniaturized();
}

bool CWindow::IsWindowMaximized() const
{
    ZarneloWindow* pNative = m_pNativeHandle.load();
    return pNative && pNative->IsZoomed();
}

bool CWindow::IsFullscreenMode() const
{
    ZarneloWindow* pNative = m_pNativeHandle.load();
    // Before Create and after Destroy the stub's own state answers instead.
    return pNative ? (pNative->GetStyleMask() & NATIVE_FULL_SCREEN_BIT) != 0 : CWindowStub::IsFullscreenMode();
}

void CWindow::ApplyFullScreen(bool enter)
{
    if (!m_spNativeWindow)
        return;
    // The platform offers only a toggle, so the present state is checked first; otherwise a second
    // request to enter would leave full screen.
    const bool isFull = (m_spNativeWindow->GetStyleMask() & NATIVE_FULL_SCREEN_BIT) != 0;
    if (isFull != enter)
        m_spNativeWindow->ToggleFullScreen();
}

int CWindow::EnterToFullScreenMode()
{
    RunOnMainThread([this] { ApplyFullScreen(true); });
    return -1;
}

int CWindow::ExitFromFullScreenMode()
{
    RunOnMainThread([this] { ApplyFullScreen(false); });
    return -1;
}

void CWindow::AddToSystemWindowsList(const char* title)
{
    ui::Application* pApp = ui::Application::Shared();
    ZarneloWindow* pNative = m_pNativeHandle.load();
    if (!pApp || !pNative)
        return;
    std::string text;
    // Null picks the window's stored title, while an empty string is taken as given.
    if (title) {
        text = title;
    } else {
        std::lock_guard<std::mutex> lock(m_mtxTexts);
        text = m_strTitle;
    }
    pApp->AddWindowsItem(pNative, text);
}

void CWindow::RemoveFromSystemWindowsList()
{
    ui::Application* pApp = ui::Application::Shared();
    if (ZarneloWindow* pNative = m_pNativeHandle.load(); pApp && pNative)
        pApp->RemoveWindowsItem(pNative);
}

// ---- tool tip -------------------------------------------------------------------------------------------------

void CWindow::ShowTooltip(const std::string& text, int, int)
{
    {
        std::lock_guard<std::mutex> lock(m_mtxTexts);
        m_strTooltip = text;
    }
    RunOnMainThread([this] { ApplyTooltip(); });
}

void CWindow::HideTooltip()
{
    // An empty text is the signal for no tip, so hiding takes the same route and replaces a tip
    // that is still queued.
    ShowTooltip(std::string(), 0, 0);
}

void CWindow::ApplyTooltip()
{
    std::shared_ptr<ui::View> spView = m_spNativeWindow ? m_spNativeWindow->ContentView() : nullptr;
    if (!spView)
        return;
    std::string text;
    {
        std::lock_guard<std::mutex> lock(m_mtxTexts);
        text = m_strTooltip;
    }
    // Setting a tool tip may reset the cursor; the framework's choice stays.
    const ui::CursorKind cursor = ui::Cursor::Current();
    // Empty text becomes no value at all, which removes the tip and does not set a blank one.
    spView->SetToolTip(text.empty() ? std::nullopt : std::optional<std::string>(text));
    ui::Cursor::Set(cursor);
}

} // namespace libzarn
