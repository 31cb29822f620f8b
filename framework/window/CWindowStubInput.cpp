// The window's system messages: the queue the platform pushes input into, its application at the start of every
// frame, and the routing of keys to the stages and of pointer messages to display objects (captures, hover, focus
// and the mouse cursor). Every notification of an object runs under its own stage's lock, one stage at a time.
#include "framework/stage/CStage.h"
#include "framework/window/CWindowStub.h"
#include "framework/app/FrameworkMessageIds.h"
#include "framework/displayobj/CDisplayObject.h"

namespace libzarn {

namespace {

// An integer member of a message map; 0 when absent or not a number (no message may trip a kind assertion).
int ReadInt(const CKtvVariant& message, const char* key)
{
    CKtvVariant* value = nullptr;
    if (!message.GetExistingValueRaw(key, value) || !value)
        return 0;
    if (value->GetType() == CKtvVariant::Type::MAP || value->GetType() == CKtvVariant::Type::VECTOR)
        return 0;
    return value->AsInt();
}

int MessageNumber(const CKtvVariant& message)
{
    return ReadInt(message, "message");
}

bool IsPointerMessage(int id)
{
    return (id >= ZRM_MOUSE_MOVE && id <= ZRM_MOUSE_WHEEL) || id == ZRM_MOUSE_LEAVE;
}

bool IsKeyboardMessage(int id)
{
    return id == ZRM_KEY_DOWN || id == ZRM_KEY_UP || id == ZRM_KEY_CHAR || id == ZRM_SYS_KEY_DOWN ||
           id == ZRM_SYS_KEY_UP || id == ZRM_SYS_CHAR || id == ZRM_IME_CHAR;
}

CDisplayObject* AsDisplayObject(IDisplayObject* object)
{
    return dynamic_cast<CDisplayObject*>(object);
}

// The object as a shared pointer; empty for one that is not owned by one (it then receives nothing).
std::shared_ptr<IDisplayObject> SharedOf(IDisplayObject* object)
{
    try {
        return object->GetSelfDisplayObjectPtr();
    } catch (const std::bad_weak_ptr&) {
        return {};
    }
}

bool IsAlive(const std::weak_ptr<IDisplayObject>& reference)
{
    return !reference.expired();
}

// The stage as a shared pointer, so that a handler that removes it from the window cannot free it under its own
// lock; empty for a stage that is not owned by one.
std::shared_ptr<IStage> KeepAlive(IStage* stage)
{
    if (CStage* owned = dynamic_cast<CStage*>(stage))
        return owned->weak_from_this().lock();
    return {};
}

// Runs one notification of an object while holding the lock of the stage the object belongs to: the threads that
// change a tree and the frame's drawing hold that lock, and handlers write the objects they are called on. Called
// inside the window's read hold (the order the drawing takes them) and with no other stage locked, so dispatch
// nests one stage lock at a time; an object on no stage is notified without one.
template <typename Call>
auto UnderStageOf(IDisplayObject* object, Call call) -> decltype(call())
{
    IStage* stage = object ? object->GetStage() : nullptr;
    if (!stage)
        return call();
    const std::shared_ptr<IStage> spKeep = KeepAlive(stage);
    struct SStageHold {
        IStage* stage;
        ~SStageHold() { stage->Unlock(); }
    };
    stage->Lock();
    const SStageHold hold{stage};
    return call();
}

} // namespace

// ---- queue ----------------------------------------------------------------------------------------------------

int CWindowStub::PushSystemMessageQueue(const CKtvVariant& message)
{
    std::lock_guard<std::recursive_mutex> lock(m_mtxSystemMessages);
    // Moves that arrive between two frames collapse into the newest one.
    if (MessageNumber(message) == ZRM_MOUSE_MOVE && !m_dequeSystemMessages.empty() &&
        MessageNumber(m_dequeSystemMessages.back()) == ZRM_MOUSE_MOVE)
        m_dequeSystemMessages.pop_back();
    m_dequeSystemMessages.push_back(message);
    return 0;
}

void CWindowStub::HandleSystemMessagesQueue()
{
    for (;;) {
        CKtvVariant message;
        {
            std::lock_guard<std::recursive_mutex> lock(m_mtxSystemMessages);
            if (m_dequeSystemMessages.empty())
                break;
            message = std::move(m_dequeSystemMessages.front());
            m_dequeSystemMessages.pop_front();
        }
        // Input may change what draws (hover, pressed and focus states) in ways no object reports.
        m_frameDemand.Mark();
        HandleSystemMessage(message);
    }
}

int CWindowStub::HandleSystemMessage(const CKtvVariant& message)
{
    const int id = MessageNumber(message);
    switch (id) {
    case ZRM_WINDOW_MOVED:
        SetPosSilent(ReadInt(message, "x"), ReadInt(message, "y"));
        return 0;
    case ZRM_WINDOW_SIZE_CHANGED:
        NotifyAnyResizing();
        SetSizeSilent(ReadInt(message, "width"), ReadInt(message, "height"));
        return 0;
    case ZRM_WINDOW_ENTERED_FULL_SCREEN:
    case ZRM_WINDOW_EXITED_FULL_SCREEN:
        PostDisplayObjectMessage({}, id, CKtvVariant::ms_varEmpty);
        return 0;
    default:
        break;
    }
    if (IsKeyboardMessage(id))
        return HandleKeyboardMessage(message) ? 1 : 0;
    if (IsPointerMessage(id))
        return HandleMouseTouchMessage(message) ? 1 : 0;
    return 0;
}

void CWindowStub::ConvertCoordinatesFromViewportToStage(IDisplayObject* object, int& x, int& y)
{
    IStage* stage = object ? object->GetStage() : nullptr;
    if (!stage) {
        x = y = 0;
        return;
    }
    // Both change under the stage's lock when the window is resized on another thread.
    stage->Lock();
    const TSize<int> size = stage->GetSize();
    const TRect<int> viewport = stage->GetViewport();
    stage->Unlock();
    if (viewport.right == viewport.left || viewport.bottom == viewport.top) {
        x = y = 0;
        return;
    }
    // Products in 64 bits so that extreme coordinates truncate instead of overflowing.
    x = static_cast<int>(static_cast<int64_t>(x - viewport.left) * size.width / (viewport.right - viewport.left));
    y = static_cast<int>(static_cast<int64_t>(y - viewport.top) * size.height / (viewport.bottom - viewport.top));
}

// ---- keys -----------------------------------------------------------------------------------------------------

bool CWindowStub::HandleKeyboardMessage(const CKtvVariant& message)
{
    bool bOffered = false;
    bool bHandled = false;
    m_lockStages.EnterReader();
    for (size_t i = 0; i < m_vecStages.size() && !bHandled; ++i) {
        const std::shared_ptr<CStage> spStage = m_vecStages[i];
        if (!spStage || !spStage->IsInUse() || !spStage->GetVisible())
            continue;
        bOffered = true;
        bHandled = spStage->HandleKeyboardMessage(spStage.get(), message);
    }
    m_lockStages.LeaveReader();
    // Views receive the keys no object took as framework messages of the same number.
    if (bOffered && !bHandled)
        PostDisplayObjectMessage({}, MessageNumber(message), message);
    return bHandled;
}

// ---- pointer --------------------------------------------------------------------------------------------------

CKtvVariant CWindowStub::WithStagePoint(const CKtvVariant& message, int x, int y)
{
    CKtvVariant copy(message);
    copy.AddToMap("xstage", x);
    copy.AddToMap("ystage", y);
    return copy;
}

CKtvVariant CWindowStub::MessageForObject(const CKtvVariant& message, IDisplayObject* object)
{
    int x = ReadInt(message, "x");
    int y = ReadInt(message, "y");
    ConvertCoordinatesFromViewportToStage(object, x, y);
    return WithStagePoint(message, x, y);
}

template <typename Predicate>
void CWindowStub::ClearFocusIf(Predicate predicate)
{
    std::shared_ptr<IDisplayObject> spFocus;
    {
        std::lock_guard<std::mutex> lock(m_mtxFocus);
        spFocus = m_wpFocus.lock();
        if (!spFocus || !predicate(spFocus))
            return;
        m_wpFocus.reset();
    }
    UnderStageOf(spFocus.get(), [&] { spFocus->SetFocusedState(false); });
}

bool CWindowStub::HandleButtonRelease(int id, const CKtvVariant& message)
{
    std::weak_ptr<IDisplayObject>& capture = id == ZRM_LCLICK_END   ? m_wpLeftCapture
                                             : id == ZRM_RCLICK_END ? m_wpRightCapture
                                                                    : m_wpMiddleCapture;
    const std::shared_ptr<IDisplayObject> spCaptured = capture.lock();
    capture.reset();
    bool bResult = false;
    if (CDisplayObject* object = AsDisplayObject(spCaptured.get())) {
        const CKtvVariant m = MessageForObject(message, spCaptured.get());
        bResult = UnderStageOf(object, [&] {
            return id == ZRM_LCLICK_END   ? object->OnLClickEnd(m)
                   : id == ZRM_RCLICK_END ? object->OnRClickEnd(m)
                                          : object->OnMClickEnd(m);
        });
    }
    m_lockStages.LeaveReader();
    ApplyCursor(APP_CURSOR_ARROW);
    return bResult;
}

bool CWindowStub::HandlePointerLeave(const CKtvVariant& message)
{
    bool bResult = false;
    // Each reference ends its press or hover with coordinates of its own stage, and is forgotten either way.
    auto end = [&](std::weak_ptr<IDisplayObject>& reference, bool (CDisplayObject::*handler)(const CKtvVariant&)) {
        const std::shared_ptr<IDisplayObject> spObject = reference.lock();
        reference.reset();
        if (CDisplayObject* object = AsDisplayObject(spObject.get())) {
            const CKtvVariant m = MessageForObject(message, spObject.get());
            bResult = UnderStageOf(object, [&] { return (object->*handler)(m); }) || bResult;
        }
    };
    end(m_wpLeftCapture, &CDisplayObject::OnLClickEnd);
    end(m_wpMiddleCapture, &CDisplayObject::OnMClickEnd);
    end(m_wpRightCapture, &CDisplayObject::OnRClickEnd);
    end(m_wpHover, &CDisplayObject::OnMouseLeave);
    ApplyCursor(APP_CURSOR_ARROW);
    m_lockStages.LeaveReader();
    ApplyCursor(APP_CURSOR_ARROW);
    return bResult;
}

bool CWindowStub::RouteWheel(CStage* stage, const std::shared_ptr<IDisplayObject>& found,
                             const CKtvVariant& message, std::shared_ptr<IDisplayObject>& cursorObject)
{
    // The hovered object keeps the wheel while it is on this stage (or on none); hovering another stage, nobody.
    std::shared_ptr<IDisplayObject> spReceiver = m_wpHover.lock();
    if (spReceiver) {
        IStage* hoverStage = spReceiver->GetStage();
        if (hoverStage && hoverStage != stage) {
            cursorObject = found;
            return false;
        }
    } else {
        spReceiver = found;
    }
    CKtvVariant m(message);
    if (CKtvVariant* delta = nullptr; m.GetExistingValueRaw("delta", delta) && delta)
        m.AddToMap("delta", ReadInt(message, "delta"));
    else if (m.KeyExists("deltaX"))
        m.AddToMap("delta", 0);
    cursorObject = spReceiver;
    CDisplayObject* receiver = AsDisplayObject(spReceiver.get());
    return receiver && UnderStageOf(receiver, [&] { return receiver->OnMouseWheel(m); });
}

bool CWindowStub::HandleFoundObject(int id, CStage* stage, const std::shared_ptr<IDisplayObject>& found,
                                    CDisplayObject* object, const CKtvVariant& m, bool& noCursorYet)
{
    bool bHandled = false;
    std::shared_ptr<IDisplayObject> spCursorObject;
    switch (id) {
    case ZRM_MOUSE_MOVE: {
        // A captured object without a stage (walk step for drags not taken) keeps the pointer to itself.
        const std::shared_ptr<IDisplayObject> spCaptured = m_wpLeftCapture.lock();
        if (spCaptured && spCaptured->GetVisible()) {
            spCursorObject = spCaptured;
            break;
        }
        const std::shared_ptr<IDisplayObject> spHover = m_wpHover.lock();
        if (spHover == found) {
            bHandled = UnderStageOf(object, [&] { return object->OnMouseMove(m); });
        } else {
            if (CDisplayObject* previous = AsDisplayObject(spHover.get()))
                bHandled = UnderStageOf(previous, [&] { return previous->OnMouseLeave(m); });
            m_wpHover = found;
            bHandled = UnderStageOf(object, [&] { return object->OnMouseOver(m); }) || bHandled;
        }
        spCursorObject = found;
        break;
    }
    case ZRM_LCLICK:
    case ZRM_LDBLCLICK:
        if (id == ZRM_LCLICK)
            m_wpLeftCapture = found;
        ClearFocusIf([&](const std::shared_ptr<IDisplayObject>& focus) { return focus != found; });
        bHandled = UnderStageOf(object, [&] {
            const bool bTaken = id == ZRM_LCLICK ? object->OnLClick(m) : object->OnLDblClick(m);
            if (GetFocusedStateObject() != found && found->GetFocusable()) {
                found->SetFocusedState(true);
                SetFocusedStateObject(found);
            }
            return bTaken;
        });
        spCursorObject = found;
        break;
    case ZRM_RCLICK:
        m_wpRightCapture = found;
        bHandled = UnderStageOf(object, [&] { return object->OnRClick(m); });
        break;
    case ZRM_RDBLCLICK:
        bHandled = UnderStageOf(object, [&] { return object->OnRDblClick(m); });
        break;
    case ZRM_MDBLCLICK:
        bHandled = UnderStageOf(object, [&] { return object->OnMDblClick(m); });
        break;
    case ZRM_MCLICK:
        spCursorObject = found;
        break;
    case ZRM_MOUSE_WHEEL:
        bHandled = RouteWheel(stage, found, m, spCursorObject);
        break;
    default:
        break;
    }
    if (spCursorObject) {
        const eAppCursor cursor = UnderStageOf(spCursorObject.get(), [&] { return spCursorObject->GetCursorType(); });
        if (cursor != APP_CURSOR_NONE)
            ApplyCursor(cursor);
        noCursorYet = false;
    }
    return bHandled;
}

bool CWindowStub::HandleMouseTouchMessage(const CKtvVariant& message)
{
    const int id = MessageNumber(message);
    m_lockStages.EnterReader();
    if (id == ZRM_LCLICK_END || id == ZRM_RCLICK_END || id == ZRM_MCLICK_END)
        return HandleButtonRelease(id, message);
    if (id == ZRM_MOUSE_LEAVE)
        return HandlePointerLeave(message);

    const int x = ReadInt(message, "x");
    const int y = ReadInt(message, "y");
    bool bNoCursorYet = true;
    bool bHandled = false;
    // Topmost stage first; by index, as handlers may add stages to this window.
    for (size_t i = m_vecStages.size(); i-- > 0;) {
        if (i >= m_vecStages.size())
            continue;
        const std::shared_ptr<CStage> spStage = m_vecStages[i];
        if (!spStage || !spStage->IsInUse() || !spStage->GetVisible())
            continue;
        // The viewport and the stage's size change under the stage's lock (a resize on another thread).
        int sx = x;
        int sy = y;
        spStage->Lock();
        const TRect<int> viewport = spStage->GetViewport();
        const bool bInside = viewport.left != viewport.right && viewport.top != viewport.bottom &&
                             x >= viewport.left && x <= viewport.right && y >= viewport.top && y <= viewport.bottom;
        if (bInside)
            ConvertCoordinatesFromViewportToStage(spStage.get(), sx, sy);
        spStage->Unlock();
        if (!bInside)
            continue;

        // A drag: the object that took the left button keeps receiving the moves.
        if (id == ZRM_MOUSE_MOVE) {
            const std::shared_ptr<IDisplayObject> spCaptured = m_wpLeftCapture.lock();
            CDisplayObject* captured = AsDisplayObject(spCaptured.get());
            if (captured && spCaptured->GetStage()) {
                const CKtvVariant m = spCaptured->GetStage() == spStage.get() ? WithStagePoint(message, sx, sy)
                                                                               : MessageForObject(message, captured);
                const eAppCursor cursor = UnderStageOf(captured, [&] {
                    bHandled = captured->OnMouseMove(m) || bHandled;
                    return spCaptured->GetCursorType();
                });
                if (cursor != APP_CURSOR_NONE)
                    ApplyCursor(cursor);
                bNoCursorYet = false;
                break;
            }
        }

        spStage->Lock();
        IDisplayObject* found = spStage->FindTopTouchableDisplayObject(spStage.get(), TPoint<int>(sx, sy),
                                                                        spStage.get());
        const std::shared_ptr<IDisplayObject> spFound = found && found != spStage.get() ? SharedOf(found) : nullptr;
        const bool bFoundStage = dynamic_cast<CStage*>(found) != nullptr;
        spStage->Unlock();

        if (!found || found == spStage.get()) {
            // Empty stage area: the hover ends here unless a button is held, and with nothing found at all the
            // focus leaves this stage.
            if (!IsAlive(m_wpLeftCapture) && !IsAlive(m_wpRightCapture)) {
                const std::shared_ptr<IDisplayObject> spHover = m_wpHover.lock();
                if (spHover && spHover->GetStage() == spStage.get()) {
                    if (CDisplayObject* hover = AsDisplayObject(spHover.get())) {
                        const CKtvVariant m = MessageForObject(message, spHover.get());
                        bHandled = UnderStageOf(hover, [&] { return hover->OnMouseLeave(m); }) || bHandled;
                    }
                    m_wpHover.reset();
                }
            }
            ApplyCursor(APP_CURSOR_ARROW);
            if (!found) {
                CStage* stage = spStage.get();
                ClearFocusIf([stage](const std::shared_ptr<IDisplayObject>& focus) {
                    return focus->GetStage() == stage;
                });
            }
            continue;
        }

        if (CDisplayObject* object = spFound ? AsDisplayObject(spFound.get()) : nullptr) {
            bHandled = HandleFoundObject(id, spStage.get(), spFound, object, WithStagePoint(message, sx, sy),
                                         bNoCursorYet) ||
                       bHandled;
        } else if ((id == ZRM_LCLICK || id == ZRM_LDBLCLICK) && !IsAlive(m_wpLeftCapture) &&
                   !IsAlive(m_wpRightCapture) && !IsAlive(m_wpHover)) {
            ClearFocusIf([](const std::shared_ptr<IDisplayObject>&) { return true; });
        }
        // A stage found inside this one lets the stages below have the pointer too.
        if (!bFoundStage)
            break;
    }

    if (id == ZRM_MOUSE_MOVE && !bHandled) {
        const std::shared_ptr<IDisplayObject> spHover = m_wpHover.lock();
        m_wpHover.reset();
        if (CDisplayObject* hover = AsDisplayObject(spHover.get())) {
            const CKtvVariant m = WithStagePoint(message, x, y);
            bHandled = UnderStageOf(hover, [&] { return hover->OnMouseLeave(m); });
        }
    }
    m_lockStages.LeaveReader();
    if (bNoCursorYet)
        ApplyCursor(APP_CURSOR_ARROW);
    return bHandled;
}

} // namespace libzarn
