// The stage as the root of a tree: construction and destruction, the child list with its z-order, the frame
// services (timer and per-frame update calls), its transformation and bounds, messages, the lock and layout state.
#include "framework/stage/CStage.h"

#include <algorithm>

#include "framework/events/CEventListener.h"
#include "framework/base/FloatToInt.h"
#include "framework/window/IWindow.h"
#include "framework/displayobj/CDisplayObject.h"
#include "framework/displayobj/DisplayObjectMatrix.h"

namespace libzarn {

namespace {

// SetTimer treats 0 to 15 ms as a request to stop, so 16 ms is the shortest interval that ever
// runs.
constexpr long long kTimerOffUpTo = 15;

// Strict weak ordering for std::sort: empty slots go last, then the lower z-order first, then the
// earlier arrival. A child with z-order 0 and arrival 7 precedes one with 0 and 9, and both
// precede z-order 1.
bool ComesBefore(const std::shared_ptr<IDisplayObject>& a, const std::shared_ptr<IDisplayObject>& b)
{
    // Testing a first makes two empty slots compare as equal; answering true for both orders would
    // break std::sort's requirements.
    if (!a)
        return false;
    if (!b)
        return true;
    if (a->GetLocalZOrder() != b->GetLocalZOrder())
        return a->GetLocalZOrder() < b->GetLocalZOrder();
    return a->GetOrderOfArrival() < b->GetOrderOfArrival();
}

// Gives null for a null object or another implementation of the interface. The callers then skip
// the parent, stage and arrival setters, which they reach through CDisplayObject.
CDisplayObject* AsDisplayObject(IDisplayObject* object)
{
    return dynamic_cast<CDisplayObject*>(object);
}

// The address serves only as a map key and is never turned back into a pointer. It says nothing
// about whether the object still lives; the weak pointer stored beside it answers that.
std::uintptr_t KeyOf(const IDisplayObject* object)
{
    return reinterpret_cast<std::uintptr_t>(object);
}

} // namespace

// The window is borrowed, not owned. Without one the stage keeps its default size, an empty
// viewport and no resize listener.
CStage::CStage(IWindow* window) : m_pWindow(window)
{
    if (m_pWindow) {
        m_size = m_pWindow->GetSize();
        m_sizeWindowLast = m_size;
        m_rcViewport = TRect<int>(0, 0, m_size.width, m_size.height);
        // The callback holds a bare this, so it is usable only while the stage lives. The stage
        // keeps the listener in a member and releases it in the destructor.
        m_spResizeListener =
            CEventListener::Create(CEvent::EVENT_RESIZE, [this](IEvent* event) { OnWindowResize(event); });
        m_pWindow->AddEventListener(m_spResizeListener);
    }
    // ComputeClippedViewport clamps the cached viewport, not m_rcViewport, so the copy has to be
    // made first.
    m_rcCachedViewport = m_rcViewport;
    ComputeClippedViewport();
    // The stage draws its arrival number from the same counter as the display objects; fetch_add
    // returns the value before the increment.
    m_llOrderOfArrival = CDisplayObject::s_llGlobalOrderOfArrival.fetch_add(1);
}

CStage::~CStage()
{
    {
        std::lock_guard<std::recursive_mutex> lock(GetDispatchLock());
        m_mapUpdateFrame.clear();
        m_mapRegistry.clear();
        // The children are released without their hooks; those that live on elsewhere no longer point at this
        // stage or at it as their parent, so they cannot reach it after it is gone.
        std::vector<std::shared_ptr<IDisplayObject>> children;
        // The list is moved into a local and the count zeroed before any child is released, so
        // code run by a child's destruction finds a stage without children instead of a
        // half-cleared list.
        children.swap(m_vecChildren);
        m_uChildrenCount = 0;
        for (auto& child : children) {
            if (CDisplayObject* object = AsDisplayObject(child.get())) {
                object->SetParent(nullptr);
                object->SetStage(nullptr);
            }
            child.reset();
        }
    }
    // Sent after the lock scope has closed. The last shared owner is gone by now, so
    // weak_from_this() yields nothing and a listener cannot post messages through this stage.
    DispatchEventWith(CEvent::EVENT_DESTROY, false, nullptr);
    m_spResizeListener.reset();
}

// Expects the new window size as the event's user data and ignores an event without it. A stage of
// 800x600 covering a window of 800x600 becomes 1024x768 with it; a stage set to 400x300 stays as
// it is.
void CStage::OnWindowResize(IEvent* event)
{
    const auto* newSize = event ? static_cast<const TSize<int>*>(event->GetUserData()) : nullptr;
    if (!newSize)
        return;
    TSize<int> copy = *newSize;
    {
        std::lock_guard<std::recursive_mutex> lock(GetDispatchLock());
        // Taken before SetSize below, so it holds the size from before this resize.
        m_sizeLastLayout = m_size;
        // A stage that covers its whole window grows and shrinks with it; one its owner sized or placed
        // otherwise keeps what it was given (the owner hears "resize" below and decides).
        const bool bFollows = m_size == m_sizeWindowLast &&
                              m_rcViewport == TRect<int>(0, 0, m_sizeWindowLast.width, m_sizeWindowLast.height);
        // Stored only after bFollows is worked out, because that test compares the stage with the
        // previous window size. It is stored even when the stage does not follow.
        m_sizeWindowLast = copy;
        if (bFollows && copy.width > 0 && copy.height > 0) {
            SetSize(copy);
            SetViewport(TRect<int>(0, 0, copy.width, copy.height));
        }
    }
    // Listeners run after the stage has its new size and outside the lock taken above. The pointer
    // leads to a local copy, so a listener that needs the size later has to copy it.
    DispatchEventWith(CEvent::EVENT_RESIZE, false, &copy);
    if (!m_bLayoutModeDisabled)
        RequestLayout();
}

// ---- event dispatcher -----------------------------------------------------------------------------------------

void CStage::AddEventListener(const std::shared_ptr<CEventListener>& listener)
{
    // The class name in front selects the dispatcher base. Without it this override, like the five
    // after it, would call itself endlessly.
    CEventDispatcher::AddEventListener(listener);
}

void CStage::RemoveEventListener(const std::shared_ptr<CEventListener>& listener)
{
    CEventDispatcher::RemoveEventListener(listener);
}

void CStage::RemoveEventListeners(const TKtvString<char>& type)
{
    CEventDispatcher::RemoveEventListeners(type);
}

void CStage::DispatchEvent(IEvent* event)
{
    CEventDispatcher::DispatchEvent(event);
}

void CStage::DispatchEventWith(const TKtvString<char>& type, bool bubbles, void* userData)
{
    CEventDispatcher::DispatchEventWith(type, bubbles, userData);
}

bool CStage::HasEventListener(const TKtvString<char>& type)
{
    return CEventDispatcher::HasEventListener(type);
}

// This is the same recursive mutex that the methods here take themselves, so a thread holding it
// may still call them. Each Lock needs its own Unlock on the same thread.
void CStage::Lock()
{
    GetDispatchLock().lock();
}

// Succeeds as well when the calling thread already holds the lock. A true result has to be paired
// with an Unlock.
bool CStage::TryLock()
{
    return GetDispatchLock().try_lock();
}

void CStage::Unlock()
{
    GetDispatchLock().unlock();
}

// ---- children -------------------------------------------------------------------------------------------------

int CStage::GetChildrenCount() const
{
    // The vector is longer than the child list: slots from m_uChildrenCount on are spare. Code
    // working on children has to go by this count and not by m_vecChildren.size().
    return static_cast<int>(m_uChildrenCount);
}

// A negative index counts from the end. With 5 children, -1 gives index 4 and -5 gives index 0,
// while -6 and 5 give an empty pointer.
std::shared_ptr<IDisplayObject> CStage::GetChildAt(int index) const
{
    const int count = static_cast<int>(m_uChildrenCount);
    if (index < 0)
        index += count;
    if (index < 0 || index >= count)
        return {};
    return m_vecChildren[static_cast<size_t>(index)];
}

int CStage::GetChildIndex(const std::shared_ptr<IDisplayObject>& child) const
{
    return child ? GetChildIndex(child.get()) : -1;
}

// Compares addresses only and never dereferences the argument. The result is a position in the
// current list and goes stale with the next insertion, removal or sort.
int CStage::GetChildIndex(const IDisplayObject* child) const
{
    if (!child)
        return -1;
    for (size_t i = 0; i < m_uChildrenCount; ++i) {
        if (m_vecChildren[i].get() == child)
            return static_cast<int>(i);
    }
    return -1;
}

// Guarantees that the slot at index m_uChildrenCount exists, so callers can store there or shift
// into it. It does not change the count.
void CStage::EnsureRoomForOneMoreChild(size_t firstAllocation)
{
    const size_t slots = m_vecChildren.size();
    // Growth starts while one slot is still free. With 20 slots and 19 children, 19 + 1 >= 20
    // holds and the vector grows to 20 + max(40, 20) = 60.
    if (slots == 0)
        m_vecChildren.resize(firstAllocation);
    else if (m_uChildrenCount + 1 >= slots)
        m_vecChildren.resize(slots + std::max(2 * slots, m_uChildrenCount + 1));
}

// Callers run this before OnAddedToParent, so that the hook already finds the child's parent and
// stage set.
void CStage::AttachChild(IDisplayObject* child)
{
    Invalidate(true);
    if (CDisplayObject* object = AsDisplayObject(child)) {
        object->SetParent(this);
        object->SetStage(this);
    }
}

// The hook runs first, while the parent and stage are still set. It may change the child list, so
// callers hold their own shared pointer to the child and look up its position again afterwards.
void CStage::DetachChild(IDisplayObject* child)
{
    child->OnRemovedFromParent();
    if (CDisplayObject* object = AsDisplayObject(child)) {
        object->SetParent(nullptr);
        object->SetStage(nullptr);
    }
}

// Keeps the z-order the child already carries.
void CStage::AddChild(const std::shared_ptr<IDisplayObject>& child, bool requestLayout)
{
    if (child)
        AddChild(child, child->GetLocalZOrder(), requestLayout);
}

void CStage::AddChild(const std::shared_ptr<IDisplayObject>& child, int zOrder, bool requestLayout)
{
    if (!child)
        return;
    EnsureRoomForOneMoreChild(20);
    // The child is in the list before its hook runs, so the hook can find it by index or remove it
    // again.
    m_vecChildren[m_uChildrenCount++] = child;
    AttachChild(child.get());
    // A fresh number from the global counter places the child after earlier arrivals with the same
    // z-order.
    if (CDisplayObject* object = AsDisplayObject(child.get()))
        object->SetOrderOfArrival(CDisplayObject::s_llGlobalOrderOfArrival.fetch_add(1));
    child->SetLocalZOrder(zOrder);
    child->OnAddedToParent();
    // The child stays where it was appended until SortAllChildren runs. The mark is set after the
    // hook, so a sort made inside the hook cannot clear it.
    m_bChildrenNeedSorting = true;
    if (requestLayout)
        RequestLayout();
}

// Negative indices insert at the front, and an index at or past the end turns into a plain append
// with z-order 0.
void CStage::AddChildAt(const std::shared_ptr<IDisplayObject>& child, int index, bool requestLayout)
{
    if (!child)
        return;
    if (index < 0)
        index = 0;
    if (static_cast<size_t>(index) >= m_uChildrenCount) {
        AddChild(child, 0, true);
        return;
    }
    const auto at = static_cast<size_t>(index);
    EnsureRoomForOneMoreChild(4);
    // Works from the back so that no child is overwritten. Inserting at 1 into A, B, C moves C to
    // slot 3 and B to slot 2, which frees slot 1.
    for (size_t i = m_uChildrenCount; i > at; --i)
        m_vecChildren[i] = std::move(m_vecChildren[i - 1]);
    m_vecChildren[at] = child;
    ++m_uChildrenCount;
    AttachChild(child.get());
    // A later sort goes by z-order and arrival and not by the index given here. Arrival 0 puts the
    // child ahead of siblings with z-order 0 and a higher number.
    if (CDisplayObject* object = AsDisplayObject(child.get()))
        object->SetOrderOfArrival(0);
    child->SetLocalZOrder(0);
    child->OnAddedToParent();
    if (requestLayout)
        RequestLayout();
}

void CStage::ReorderChild(const std::shared_ptr<IDisplayObject>& child, int zOrder)
{
    ReorderChild(child.get(), zOrder);
}

// Moves nothing by itself: it stores the z-order and marks the list, and the new order appears
// with the next SortAllChildren. It does not check that the child belongs to this stage.
void CStage::ReorderChild(IDisplayObject* child, int zOrder)
{
    if (!child)
        return;
    if (CDisplayObject* object = AsDisplayObject(child))
        object->SetLocalZOrderField(zOrder);
    m_bChildrenNeedSorting = true;
}

void CStage::SwapChildren(const std::shared_ptr<IDisplayObject>& a, const std::shared_ptr<IDisplayObject>& b)
{
    SwapChildren(a.get(), b.get());
}

// Exchanges the z-orders, not the slots. Both values are read before either is written: 1 and 4
// become 4 and 1.
void CStage::SwapChildren(IDisplayObject* a, IDisplayObject* b)
{
    if (!a || !b)
        return;
    const int zA = a->GetLocalZOrder();
    const int zB = b->GetLocalZOrder();
    a->SetLocalZOrder(zB);
    b->SetLocalZOrder(zA);
}

std::shared_ptr<IDisplayObject> CStage::RemoveChild(const std::shared_ptr<IDisplayObject>& child, bool requestLayout)
{
    return RemoveChild(child.get(), requestLayout);
}

// The pointer is only compared with the list. An unknown or null child gives an empty result,
// without hooks or a layout request.
std::shared_ptr<IDisplayObject> CStage::RemoveChild(const IDisplayObject* child, bool requestLayout)
{
    const int index = GetChildIndex(child);
    if (index < 0)
        return {};
    return RemoveChildAt(static_cast<size_t>(index), requestLayout);
}

std::shared_ptr<IDisplayObject> CStage::RemoveChildAt(size_t index, bool requestLayout)
{
    if (index >= m_uChildrenCount || !m_vecChildren[index])
        return {};
    // This reference keeps the child alive through its hook and after its slot is cleared, and is
    // then handed to the caller.
    std::shared_ptr<IDisplayObject> child = m_vecChildren[index];
    Invalidate(true);
    DetachChild(child.get());
    // The hooks may have changed the child list; the child is taken out wherever it now is.
    if (index >= m_uChildrenCount || m_vecChildren[index] != child) {
        const int now = GetChildIndex(child.get());
        // The hook has already taken the child out, so there is nothing left to close up.
        if (now < 0)
            return child;
        index = static_cast<size_t>(now);
    }
    // Closes the gap and keeps the order: removing index 1 from A, B, C, D moves C and D down and
    // clears slot 3. The reset after the loop releases the child when it was the last one.
    for (size_t i = index; i + 1 < m_uChildrenCount; ++i)
        m_vecChildren[i] = std::move(m_vecChildren[i + 1]);
    m_vecChildren[--m_uChildrenCount].reset();
    if (requestLayout)
        RequestLayout();
    return child;
}

// Removes the half-open range from first to end; a negative or too large end means up to the last
// child. With 5 children, (1, 3) removes indices 1 and 2, and (0, -1) removes all.
void CStage::RemoveChildren(size_t first, int end, bool requestLayout)
{
    size_t last = m_uChildrenCount;
    if (end >= 0 && static_cast<size_t>(end) < m_uChildrenCount)
        last = static_cast<size_t>(end);
    if (last > first) {
        // The copied pointers keep the children alive and let the hooks change or reallocate the
        // list without disturbing this walk.
        std::vector<std::shared_ptr<IDisplayObject>> removed(m_vecChildren.begin() + static_cast<std::ptrdiff_t>(first),
                                                             m_vecChildren.begin() + static_cast<std::ptrdiff_t>(last));
        Invalidate(true);
        for (const auto& child : removed) {
            if (child)
                DetachChild(child.get());
        }
        // The count is tested first, so std::equal compares only slots that still belong to the
        // child list.
        const bool unchanged =
            last <= m_uChildrenCount &&
            std::equal(removed.begin(), removed.end(), m_vecChildren.begin() + static_cast<std::ptrdiff_t>(first));
        if (unchanged) {
            const size_t gap = last - first;
            // For 5 children and the range 1 to 3 the gap is 2: index 3 moves to 1 and 4 to 2,
            // slots 3 and 4 are cleared, and the count becomes 3.
            for (size_t i = first; i + gap < m_uChildrenCount; ++i)
                m_vecChildren[i] = std::move(m_vecChildren[i + gap]);
            for (size_t i = m_uChildrenCount - gap; i < m_uChildrenCount; ++i)
                m_vecChildren[i].reset();
            m_uChildrenCount -= gap;
        } else {
            // A hook changed the list: each removed child goes wherever it now is.
            for (const auto& child : removed) {
                // Looked up anew for each child, since every removal shifts the ones behind it.
                const int at = GetChildIndex(child.get());
                if (!child || at < 0)
                    continue;
                for (size_t i = static_cast<size_t>(at); i + 1 < m_uChildrenCount; ++i)
                    m_vecChildren[i] = std::move(m_vecChildren[i + 1]);
                m_vecChildren[--m_uChildrenCount].reset();
            }
        }
    }
    if (requestLayout)
        RequestLayout();
}

// The new child takes over the old one's arrival number and z-order, so it sorts into the same
// place. Returns false and changes nothing for an index out of range or a null new child.
bool CStage::ReplaceChild(int index, std::shared_ptr<IDisplayObject> newChild, bool requestLayout)
{
    if (index < 0 || static_cast<size_t>(index) >= m_uChildrenCount || !newChild)
        return false;
    std::shared_ptr<IDisplayObject> old = m_vecChildren[static_cast<size_t>(index)];
    long long arrival = 0;
    int zOrder = 0;
    if (old) {
        arrival = old->GetOrderOfArrival();
        zOrder = old->GetLocalZOrder();
        DetachChild(old.get());
    }
    size_t at = static_cast<size_t>(index);
    // The old child's hook may have moved or removed it. The new child then goes wherever the old
    // one now is, or to the end of the list if it is gone.
    if (at >= m_uChildrenCount || m_vecChildren[at] != old) {
        const int now = old ? GetChildIndex(old.get()) : -1;
        if (now >= 0) {
            at = static_cast<size_t>(now);
        } else {
            EnsureRoomForOneMoreChild(20);
            at = m_uChildrenCount++;
        }
    }
    m_vecChildren[at] = newChild;
    if (CDisplayObject* object = AsDisplayObject(newChild.get()))
        object->SetOrderOfArrival(arrival);
    newChild->SetLocalZOrder(zOrder);
    AttachChild(newChild.get());
    newChild->OnAddedToParent();
    if (requestLayout)
        RequestLayout();
    return true;
}

bool CStage::ReplaceChild(const std::shared_ptr<IDisplayObject>& oldChild, std::shared_ptr<IDisplayObject> newChild,
                          bool requestLayout)
{
    return ReplaceChild(oldChild.get(), std::move(newChild), requestLayout);
}

bool CStage::ReplaceChild(const IDisplayObject* oldChild, std::shared_ptr<IDisplayObject> newChild,
                          bool requestLayout)
{
    // A child that is not in the list gives index -1, which the index overload answers with false.
    return ReplaceChild(GetChildIndex(oldChild), std::move(newChild), requestLayout);
}

// Does nothing unless a change has marked the list. The mark is tested under the lock, so a second
// thread that waited here does not sort again.
void CStage::SortAllChildren()
{
    std::lock_guard<std::recursive_mutex> lock(GetDispatchLock());
    if (!m_bChildrenNeedSorting)
        return;
    // Only the used slots are sorted. std::sort does not keep equal elements in order, which is
    // why ComesBefore also compares arrival numbers.
    std::sort(m_vecChildren.begin(), m_vecChildren.begin() + static_cast<std::ptrdiff_t>(m_uChildrenCount),
              ComesBefore);
    m_bChildrenNeedSorting = false;
}

// ---- frame services -------------------------------------------------------------------------------------------

long long CStage::GetTimerSetValue() const
{
    // 0 means that no timer is running; a one-shot timer returns to 0 when it fires.
    return m_llTimerInterval;
}

// A negative time is refused and leaves a running timer alone. A valid interval replaces the
// current one and counts from now. The timer is checked in UpdateFrame, so it fires on the first
// frame at or after its due time.
bool CStage::SetTimer(long long milliseconds, bool repeat)
{
    if (milliseconds < 0)
        return false;
    std::lock_guard<std::recursive_mutex> lock(GetDispatchLock());
    if (milliseconds > kTimerOffUpTo) {
        m_llTimerInterval = milliseconds;
        m_bTimerRepeats = repeat;
        m_tpTimerStart = std::chrono::steady_clock::now();
    } else {
        m_llTimerInterval = 0;
    }
    return true;
}

// The registry holds weak pointers, so registering does not keep an object alive. Returns false
// for null or for a live object that is already registered.
bool CStage::RegisterForUpdateFrameCall(const std::shared_ptr<IDisplayObject>& object)
{
    if (!object)
        return false;
    std::lock_guard<std::recursive_mutex> lock(GetDispatchLock());
    // try_emplace leaves an existing entry untouched, which allows the check for a dead one below.
    auto [it, inserted] = m_mapUpdateFrame.try_emplace(KeyOf(object.get()), object);
    if (inserted)
        return true;
    // The address may belong to an object that died without unregistering and was reused for this one.
    if (it->second.expired()) {
        it->second = object;
        return true;
    }
    return false;
}

// Uses the pointer only as a key, so an object can unregister from its own destructor, when its
// weak pointer has already expired.
bool CStage::UnregisterForUpdateFrameCall(IDisplayObject* object)
{
    if (!object)
        return false;
    std::lock_guard<std::recursive_mutex> lock(GetDispatchLock());
    return m_mapUpdateFrame.erase(KeyOf(object)) > 0;
}

void CStage::UpdateFrame(long long elapsedMs)
{
    std::lock_guard<std::recursive_mutex> lock(GetDispatchLock());
    // The objects called may register, unregister or destroy others: the registry is walked through a copy and
    // each entry is checked again just before its call.
    const std::vector<std::pair<std::uintptr_t, std::weak_ptr<IDisplayObject>>> entries(m_mapUpdateFrame.begin(),
                                                                                        m_mapUpdateFrame.end());
    for (const auto& [key, weak] : entries) {
        // The entry is read from the live map, not from the copy, so an object unregistered by an
        // earlier call in this frame is skipped.
        auto it = m_mapUpdateFrame.find(key);
        if (it == m_mapUpdateFrame.end())
            continue;
        // The strong pointer keeps the object alive for the whole call, even if the call drops its
        // last other owner.
        std::shared_ptr<IDisplayObject> object = it->second.lock();
        if (!object) {
            m_mapUpdateFrame.erase(it);
            continue;
        }
        object->UpdateFrame(elapsedMs);
    }

    if (m_llTimerInterval <= 0)
        return;
    const auto now = std::chrono::steady_clock::now();
    // Integer division drops part milliseconds: 99.9 ms elapsed counts as 99 and does not yet fire
    // a timer of 100.
    const long long elapsed =
        std::chrono::duration_cast<std::chrono::nanoseconds>(now - m_tpTimerStart).count() / 1000000;
    if (elapsed < m_llTimerInterval)
        return;
    // The next interval counts from this frame, with no catching up: a 100 ms timer served at 130
    // ms is next due at 230 ms. The timer state is settled before the message and event go out, so
    // a SetTimer call from a listener is not overwritten.
    if (m_bTimerRepeats)
        m_tpTimerStart = now;
    else
        m_llTimerInterval = 0;
    PostFrameworkMessage(TIMER_MESSAGE_ID, CKtvVariant::ms_varEmpty);
    DispatchEventWith(CEvent::EVENT_TIMER, false, nullptr);
}

// Returns 0 whether or not anything was posted. Nothing is posted without a window or when no
// shared pointer owns the stage.
int CStage::PostFrameworkMessage(int id, const CKtvVariant& payload)
{
    // A stage whose last owner is letting it go (its timer thread may tick on) posts nothing: it would
    // receive nothing.
    std::shared_ptr<IStage> spSelf = weak_from_this().lock();
    if (m_pWindow && spSelf)
        m_pWindow->PostDisplayObjectMessage(std::move(spSelf), id, payload);
    return 0;
}

// ---- transformation and bounds --------------------------------------------------------------------------------

const glm::mat4& CStage::GetTransformationMatrix()
{
    // Rebuilt only when marked dirty. Scale, position and pivot enter the matrix; rotation and
    // skew do not.
    if (m_bTransformationDirty) {
        m_bTransformationDirty = false;
        glm::mat4& m = m_matTransformation;
        m = glm::mat4(1.0f);
        displaymatrix::At(m, 0) = m_ptScale.x;
        displaymatrix::At(m, 5) = m_ptScale.y;
        // Makes the pivot land on the position. With position 100, pivot 20 and scale 2 the offset
        // is 100 - 20 * 2 = 60, and local x 20 maps to 20 * 2 + 60 = 100.
        displaymatrix::At(m, 12) = static_cast<float>(m_ptPos.x) - static_cast<float>(m_ptPivot.x) * m_ptScale.x;
        displaymatrix::At(m, 13) = static_cast<float>(m_ptPos.y) - static_cast<float>(m_ptPivot.y) * m_ptScale.y;
    }
    return m_matTransformation;
}

// A null target asks for the step out of the stage and gets its own matrix; any other target gets
// the identity.
void CStage::CalculateTransformationMatrix(IDisplayObject* target, glm::mat4& out)
{
    out = glm::mat4(1.0f);
    if (!target)
        out = GetTransformationMatrix();
}

void CStage::GetBounds(IDisplayObject* target, TRect<int>& out)
{
    // Without children the result is an empty rectangle at the stage's translated origin.
    if (m_uChildrenCount == 0) {
        glm::mat4 m;
        CalculateTransformationMatrix(target, m);
        out = TRect<int>(TruncateFloatToInt(displaymatrix::At(m, 12)), TruncateFloatToInt(displaymatrix::At(m, 13)),
                         0, 0);
        return;
    }
    if (m_uChildrenCount == 1) {
        if (m_vecChildren[0])
            m_vecChildren[0]->GetBounds(target, out);
        return;
    }
    // Starts inside out so that the first child's edges replace all four values. Children at (10,
    // 10, 50, 40) and (30, 5, 90, 20) give (10, 5, 90, 40).
    TRect<int> result(2147483647, 2147483647, -2147483647, -2147483647);
    for (size_t i = 0; i < m_uChildrenCount; ++i) {
        if (!m_vecChildren[i])
            continue;
        TRect<int> child;
        m_vecChildren[i]->GetBounds(target, child);
        result.left = std::min(result.left, child.left);
        result.top = std::min(result.top, child.top);
        result.right = std::max(result.right, child.right);
        result.bottom = std::max(result.bottom, child.bottom);
    }
    out = result;
}

TPoint<int> CStage::LocalCoordinatesToGlobal(const TPoint<int>& local)
{
    glm::mat4 m;
    CalculateTransformationMatrix(nullptr, m);
    const glm::vec3 p = displaymatrix::Apply(m, static_cast<float>(local.x), static_cast<float>(local.y));
    return TPoint<int>(TruncateFloatToInt(p.x), TruncateFloatToInt(p.y));
}

// Undoes LocalCoordinatesToGlobal: with scale 2 and offset 60, global x 100 returns to 20. It
// needs a scale other than 0 in x and y, since the matrix has no inverse otherwise.
TPoint<int> CStage::GlobalCoordinatesToLocal(const TPoint<int>& global)
{
    glm::mat4 m;
    CalculateTransformationMatrix(nullptr, m);
    const glm::vec3 p =
        displaymatrix::Apply(displaymatrix::Inverse(m), static_cast<float>(global.x), static_cast<float>(global.y));
    return TPoint<int>(TruncateFloatToInt(p.x), TruncateFloatToInt(p.y));
}

// ---- layout state, designed size, viewport and clip -----------------------------------------------------------

void CStage::RequestLayout()
{
    if (m_bLayoutModeDisabled)
        return;
    {
        std::lock_guard<std::recursive_mutex> lock(GetDispatchLock());
        // While the requests of a running layout pass are being handled the flag is left alone,
        // but the window is still invalidated, so another frame follows.
        if (!m_bHandlingLayoutRequestedDuringLayout)
            m_bLayoutRequested = true;
    }
    if (m_pWindow)
        m_pWindow->Invalidate();
}

bool CStage::IsLayoutRequested() const
{
    return m_bLayoutRequested;
}

void CStage::ResetLayoutRequestFlags()
{
    m_bLayoutRequested = false;
}

bool CStage::IsInLayoutPass() const
{
    return m_bInLayoutPass;
}

// Returns false only while the second pass is handling such requests. An object that is null or
// has no parent is not recorded and gets true.
bool CStage::RequestLayoutDuringLayout(IDisplayObject* object)
{
    if (!object || !object->GetParent())
        return true;
    std::lock_guard<std::recursive_mutex> lock(GetDispatchLock());
    for (const auto& entry : m_vecLayoutRequesters) {
        // Comparing through a locked pointer keeps a dead entry from matching a new object at the
        // same address.
        std::shared_ptr<IDisplayObject> live = entry.lock();
        if (live && live.get() == object)
            return !m_bHandlingLayoutRequestedDuringLayout;
    }
    m_vecLayoutRequesters.push_back(object->GetSelfDisplayObjectPtr());
    return !m_bHandlingLayoutRequestedDuringLayout;
}

bool CStage::IsDisabledStageLayoutMode() const
{
    return m_bLayoutModeDisabled;
}

// While disabled, RequestLayout and the setters for the designed ratio and size do nothing.
// Switching it back does not request a layout by itself.
void CStage::DisableStageLayoutMode(bool disable)
{
    m_bLayoutModeDisabled.exchange(disable);
}

bool CStage::IsInUse() const
{
    return m_bInUse;
}

void CStage::SetInUse(bool inUse)
{
    // The exchange stores the new state and returns the old one in a single step, so only a real
    // change redraws the window.
    if (m_bInUse.exchange(inUse) != inUse && m_pWindow)
        m_pWindow->Invalidate();
}

float CStage::GetLayoutDesignedAspectRatio() const
{
    return m_fDesignedAspectRatio;
}

// The ratio is width divided by height. Zero or a negative value switches it off and clears the
// calculated size.
void CStage::SetLayoutDesignedAspectRatio(float ratio)
{
    if (m_bLayoutModeDisabled || ratio == m_fDesignedAspectRatio)
        return;
    if (ratio > 0.0f) {
        m_fDesignedAspectRatio = ratio;
        RecalculateLayoutDesignedSize();
    } else {
        m_fDesignedAspectRatio = 0.0f;
        m_sizeDesignedCalculated = TSize<int>();
    }
}

const TSize<int>& CStage::GetLayoutDesignedSizeCalculated() const
{
    return m_sizeDesignedCalculated;
}

const TSize<int>& CStage::GetLayoutDesignedSize() const
{
    return m_sizeDesigned;
}

void CStage::SetLayoutDesignedSize(const TSize<int>& size)
{
    if (!m_bLayoutModeDisabled)
        m_sizeDesigned = size;
}

void CStage::SetLayoutDesignedSize(int width, int height)
{
    SetLayoutDesignedSize(TSize<int>(width, height));
}

void CStage::RecalculateLayoutDesignedSize()
{
    const float ratio = m_fDesignedAspectRatio;
    const int width = m_size.width;
    const int height = m_size.height;
    // With no ratio or an empty stage the last calculated size stays, which also avoids dividing
    // by a height of 0.
    if (ratio <= 0.0f || width == 0 || height == 0)
        return;
    m_sizeDesignedCalculated = m_size;
    const float actual = static_cast<float>(width) / static_cast<float>(height);
    // Only one side is ever cut. Ratio 0.5 on 600x1600 (actual 0.375) gives 600x1200; ratio 1.5 on
    // 2000x1000 (actual 2.0) gives 1500x1000. Other shapes keep the full stage size.
    if (ratio < 1.0f) {
        // A portrait design limits the height of a window that is too tall.
        if (ratio > actual)
            m_sizeDesignedCalculated.height = TruncateFloatToInt(static_cast<float>(width) / ratio);
    } else if (ratio < actual) {
        // A landscape design limits the width of a window that is too wide.
        m_sizeDesignedCalculated.width = TruncateFloatToInt(ratio * static_cast<float>(height));
    }
}

const TRect<int>& CStage::GetViewport() const
{
    return m_rcViewport;
}

// Returns true even when nothing changed. The cached and clipped viewports are not touched here.
bool CStage::SetViewport(const TRect<int>& viewport)
{
    if (!(viewport == m_rcViewport)) {
        m_rcViewport = viewport;
        Invalidate(true);
    }
    return true;
}

// Cuts the cached viewport to the window: (-10, 0, 900, 600) in a window of 800x600 becomes (0, 0,
// 800, 600). Without a window it is taken over uncut.
void CStage::ComputeClippedViewport()
{
    m_rcClippedViewport = m_rcCachedViewport;
    if (!m_pWindow)
        return;
    const TSize<int> window = m_pWindow->GetSize();
    m_rcClippedViewport = TRect<int>(std::max(m_rcCachedViewport.left, 0), std::max(m_rcCachedViewport.top, 0),
                                     std::min(m_rcCachedViewport.right, window.width),
                                     std::min(m_rcCachedViewport.bottom, window.height));
}

const TRect<int>& CStage::GetClipRect() const
{
    return m_rcClip;
}

void CStage::SetClipRect(const TRect<int>& rect)
{
    if (rect == m_rcClip)
        return;
    m_rcClip = rect;
    // Only a rectangle with neither width nor height switches clipping off, and it clears the
    // insets too. One of 100x0 counts as a clip and is marked as changed.
    if (rect.right == rect.left && rect.bottom == rect.top) {
        m_bUseComputedClip = false;
        m_rcComputedClip = TRect<int>();
        m_rcClipInsets = TRect<float>();
    } else {
        m_bClipChanged = true;
    }
}

const TRect<float>& CStage::GetClipRectArea() const
{
    return m_rcClipInsets;
}

void CStage::SetClipRectArea(const TRect<float>& area)
{
    if (area == m_rcClipInsets)
        return;
    m_rcClipInsets = area;
    m_bClipChanged = true;
}

// With onlyIfVisible a hidden stage causes no redraw; passing false reaches the window regardless.
void CStage::Invalidate(bool onlyIfVisible)
{
    if (onlyIfVisible && !m_bVisible)
        return;
    if (m_pWindow)
        m_pWindow->Invalidate();
}

} // namespace libzarn
