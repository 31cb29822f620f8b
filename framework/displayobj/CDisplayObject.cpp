// The tree side of the display object: creation and identity, the child list with its z-order, parent and stage
// attachment, state flags, invalidation, events, framework messages, locking and destruction.
#include "framework/displayobj/CDisplayObject.h"

#include <algorithm>
#include <cstdlib>
#include <new>

#include "framework/stage/IStage.h"
#include "framework/window/IWindow.h"
#include "framework/displayobj/CLayoutParams.h"
#include "framework/displayobj/DisplayObjectLayoutPaths.h"

namespace libzarn {

std::atomic<long long> CDisplayObject::s_llGlobalOrderOfArrival{1};

namespace {

// Ascending z-order, ties by ascending order of arrival; empty slots go last so the order stays strict and weak.
bool ComesBefore(const std::shared_ptr<IDisplayObject>& a, const std::shared_ptr<IDisplayObject>& b)
{
    if (!a)
        return false;
    if (!b)
        return true;
    if (a->GetLocalZOrder() != b->GetLocalZOrder())
        return a->GetLocalZOrder() < b->GetLocalZOrder();
    return a->GetOrderOfArrival() < b->GetOrderOfArrival();
}

// The leading decimal integer of a path token (blanks and a sign allowed, 0 when there is none).
long long LeadingInteger(const std::string& token)
{
    return std::strtoll(token.c_str(), nullptr, 10);
}

} // namespace

CDisplayObject::CDisplayObject() : m_upLayoutParams(std::make_unique<CLayoutParams>())
{
    m_vertexData.SetUniformColor(m_color);
}

CDisplayObject::~CDisplayObject()
{
    m_llTimerInterval = 0;
    m_spFilter.reset();
    m_spHotZoneBitmap.reset();
    // Children that are still owned elsewhere stop pointing at a parent that is going away.
    for (size_t i = m_uChildrenCount; i-- > 0;) {
        if (CDisplayObject* child = AsDisplayObject(m_vecChildren[i].get()))
            child->SetParent(nullptr);
        m_vecChildren[i].reset();
    }
    m_uChildrenCount = 0;
    // Dispatchers hold listeners weakly: releasing the language listener ends its calls.
    m_spLangLoadedListener.reset();
}

std::shared_ptr<CDisplayObject> CDisplayObject::Create()
{
    CDisplayObject* object = new (std::nothrow) CDisplayObject();
    if (!object)
        return {};
    return std::shared_ptr<CDisplayObject>(object);
}

std::shared_ptr<IDisplayObject> CDisplayObject::CreateWithInit(const CKtvVariant& definition)
{
    std::shared_ptr<CDisplayObject> object = Create();
    if (object && definition.GetType() == CKtvVariant::Type::MAP)
        object->SetPropertiesAsVariant(definition);
    return object;
}

CDisplayObject* CDisplayObject::AsDisplayObject(IDisplayObject* object)
{
    // Every class of this family answers the display object interface with itself (a virtual call, where a cast
    // across the hierarchy compared type names on every invalidation). The answer is taken only when it is the
    // object asked, so an object that hands the query on to another one, and the stage, are not this class.
    if (!object)
        return nullptr;
    auto* answer = static_cast<CDisplayObject*>(object->QueryInterface(DISPLAY_OBJECT_INTERFACE_DISPLAY_OBJECT));
    return answer && static_cast<IDisplayObject*>(answer) == object ? answer : nullptr;
}

// ---- event dispatcher -----------------------------------------------------------------------------------------

void CDisplayObject::AddEventListener(const std::shared_ptr<CEventListener>& listener)
{
    CEventDispatcher::AddEventListener(listener);
}

void CDisplayObject::RemoveEventListener(const std::shared_ptr<CEventListener>& listener)
{
    CEventDispatcher::RemoveEventListener(listener);
}

void CDisplayObject::RemoveEventListeners(const TKtvString<char>& type)
{
    CEventDispatcher::RemoveEventListeners(type);
}

void CDisplayObject::DispatchEvent(IEvent* event)
{
    CEventDispatcher::DispatchEvent(event);
}

void CDisplayObject::DispatchEventWith(const TKtvString<char>& type, bool bubbles, void* userData)
{
    CEventDispatcher::DispatchEventWith(type, bubbles, userData);
}

bool CDisplayObject::HasEventListener(const TKtvString<char>& type)
{
    return CEventDispatcher::HasEventListener(type);
}

// ---- identity -------------------------------------------------------------------------------------------------

std::shared_ptr<IDisplayObject> CDisplayObject::GetSelfDisplayObjectPtr()
{
    return shared_from_this();
}

const char* CDisplayObject::GetID() const
{
    return m_strID.c_str();
}

void CDisplayObject::SetID(const std::string& id)
{
    if (id == m_strID)
        return;
    if (m_pStage)
        m_pStage->UnregisterDisplayObject(this);
    m_strID = id;
    if (m_pStage)
        m_pStage->RegisterDisplayObject(this);
}

const CKtvVariant& CDisplayObject::GetTag() const
{
    return m_varTag;
}

void CDisplayObject::SetTag(const CKtvVariant& tag)
{
    m_varTag = tag;
}

eAppCursor CDisplayObject::GetCursorType() const
{
    return m_eCursorType;
}

void CDisplayObject::SetCursorType(eAppCursor cursor)
{
    m_eCursorType = cursor;
}

void* CDisplayObject::QueryInterface(eDisplayObjectInterfaces id)
{
    if (id == DISPLAY_OBJECT_INTERFACE_DISPLAY_OBJECT)
        return static_cast<CDisplayObject*>(this);
    return nullptr;
}

// ---- tree -----------------------------------------------------------------------------------------------------

IDisplayObject* CDisplayObject::GetParent() const
{
    return m_pParent;
}

IStage* CDisplayObject::GetStage() const
{
    return m_pStage;
}

int CDisplayObject::GetChildrenCount() const
{
    return static_cast<int>(m_uChildrenCount);
}

std::shared_ptr<IDisplayObject> CDisplayObject::GetChildAt(int index) const
{
    const int count = static_cast<int>(m_uChildrenCount);
    if (index < 0)
        index += count;
    if (index < 0 || index >= count)
        return {};
    return m_vecChildren[static_cast<size_t>(index)];
}

int CDisplayObject::GetChildIndex(const std::shared_ptr<IDisplayObject>& child) const
{
    if (!child)
        return -1;
    return GetChildIndex(child.get());
}

int CDisplayObject::GetChildIndex(const IDisplayObject* child) const
{
    if (!child)
        return -1;
    for (size_t i = 0; i < m_uChildrenCount; ++i) {
        if (m_vecChildren[i].get() == child)
            return static_cast<int>(i);
    }
    return -1;
}

void CDisplayObject::EnsureRoomForOneMoreChild()
{
    const size_t slots = m_vecChildren.size();
    if (slots == 0)
        m_vecChildren.resize(4);
    else if (m_uChildrenCount + 1 >= slots)
        m_vecChildren.resize(slots + std::max(2 * slots, m_uChildrenCount + 1));
}

// True when adding the object below this one would close a loop (the object itself or one of its ancestors):
// attaching such a tree would recurse without end.
static bool WouldCreateCycle(const IDisplayObject* self, const IDisplayObject* child)
{
    for (const IDisplayObject* node = self; node; node = node->GetParent()) {
        if (node == child)
            return true;
    }
    return false;
}

// A child already on this stage (a list puts a recycled item on it as the item is bound) has its whole tree there:
// staging it again would only walk that tree once more.
void CDisplayObject::PutChildOnStage(CDisplayObject& child)
{
    IStage* stage = GetStage();
    if (!stage || child.m_pStage != stage)
        child.SetStage(stage);
}

void CDisplayObject::AddChild(const std::shared_ptr<IDisplayObject>& child, bool requestLayout)
{
    if (!child)
        return;
    AddChild(child, child->GetLocalZOrder(), requestLayout);
}

void CDisplayObject::AddChild(const std::shared_ptr<IDisplayObject>& child, int zOrder, bool requestLayout)
{
    if (!child || WouldCreateCycle(this, child.get()))
        return;
    EnsureRoomForOneMoreChild();
    m_vecChildren[m_uChildrenCount++] = child;
    if (CDisplayObject* object = AsDisplayObject(child.get())) {
        object->SetParent(this);
        PutChildOnStage(*object);
        object->SetOrderOfArrival(s_llGlobalOrderOfArrival.fetch_add(1));
    }
    child->SetLocalZOrder(zOrder);
    child->OnAddedToParent();
    MarkChildrenForSorting();
    Invalidate(true);
    if (requestLayout)
        RequestLayout();
}

void CDisplayObject::AddChildAt(const std::shared_ptr<IDisplayObject>& child, int index, bool requestLayout)
{
    if (!child || WouldCreateCycle(this, child.get()))
        return;
    size_t at = m_uChildrenCount;
    if (index >= 0 && static_cast<size_t>(index) < m_uChildrenCount)
        at = static_cast<size_t>(index);
    EnsureRoomForOneMoreChild();
    for (size_t i = m_uChildrenCount; i > at; --i)
        m_vecChildren[i] = std::move(m_vecChildren[i - 1]);
    m_vecChildren[at] = child;
    ++m_uChildrenCount;
    if (CDisplayObject* object = AsDisplayObject(child.get())) {
        object->SetParent(this);
        PutChildOnStage(*object);
        object->SetOrderOfArrival(0);
    }
    child->SetLocalZOrder(0);
    child->OnAddedToParent();
    Invalidate(true);
    if (requestLayout)
        RequestLayout();
}

void CDisplayObject::ReorderChild(const std::shared_ptr<IDisplayObject>& child, int zOrder)
{
    ReorderChild(child.get(), zOrder);
}

void CDisplayObject::ReorderChild(IDisplayObject* child, int zOrder)
{
    if (!child)
        return;
    if (CDisplayObject* object = AsDisplayObject(child))
        object->SetLocalZOrderField(zOrder);
    MarkChildrenForSorting();
    RequestLayout();
}

void CDisplayObject::SwapChildren(const std::shared_ptr<IDisplayObject>& a, const std::shared_ptr<IDisplayObject>& b)
{
    SwapChildren(a.get(), b.get());
}

void CDisplayObject::SwapChildren(IDisplayObject* a, IDisplayObject* b)
{
    if (!a || !b)
        return;
    const int zA = a->GetLocalZOrder();
    const int zB = b->GetLocalZOrder();
    const long long arrivalA = a->GetOrderOfArrival();
    const long long arrivalB = b->GetOrderOfArrival();
    a->SetLocalZOrder(zB);
    b->SetLocalZOrder(zA);
    CDisplayObject* objectA = AsDisplayObject(a);
    CDisplayObject* objectB = AsDisplayObject(b);
    if (objectA && objectB) {
        objectA->SetOrderOfArrival(arrivalB);
        objectB->SetOrderOfArrival(arrivalA);
    }
    MarkChildrenForSorting();
}

void CDisplayObject::RemoveFromParent(bool requestLayout)
{
    if (!m_pParent)
        return;
    // Holds the object until the parent is done with it, even when the parent had the last reference.
    std::shared_ptr<IDisplayObject> self = m_pParent->RemoveChild(this, requestLayout);
}

std::shared_ptr<IDisplayObject> CDisplayObject::RemoveChild(const std::shared_ptr<IDisplayObject>& child,
                                                            bool requestLayout)
{
    return RemoveChild(child.get(), requestLayout);
}

std::shared_ptr<IDisplayObject> CDisplayObject::RemoveChild(const IDisplayObject* child, bool requestLayout)
{
    const int index = GetChildIndex(child);
    if (index < 0)
        return {};
    return RemoveChildAt(static_cast<size_t>(index), requestLayout);
}

std::shared_ptr<IDisplayObject> CDisplayObject::RemoveChildAt(size_t index, bool requestLayout)
{
    if (index >= m_uChildrenCount || !m_vecChildren[index])
        return {};
    std::shared_ptr<IDisplayObject> child = m_vecChildren[index];
    child->OnRemovedFromParent();
    if (CDisplayObject* object = AsDisplayObject(child.get())) {
        object->SetParent(nullptr);
        object->SetStage(nullptr);
    }
    // The hooks may have changed the child list; the child is taken out wherever it now is.
    if (index >= m_uChildrenCount || m_vecChildren[index] != child) {
        const int now = GetChildIndex(child.get());
        if (now < 0)
            return child;
        index = static_cast<size_t>(now);
    }
    for (size_t i = index; i + 1 < m_uChildrenCount; ++i)
        m_vecChildren[i] = std::move(m_vecChildren[i + 1]);
    m_vecChildren[--m_uChildrenCount].reset();
    Invalidate(true);
    if (requestLayout)
        RequestLayout();
    return child;
}

void CDisplayObject::RemoveChildren(size_t first, int end, bool requestLayout)
{
    size_t last = m_uChildrenCount;
    if (end >= 0 && static_cast<size_t>(end) < m_uChildrenCount)
        last = static_cast<size_t>(end);
    if (last > first) {
        std::vector<std::shared_ptr<IDisplayObject>> removed(m_vecChildren.begin() + static_cast<std::ptrdiff_t>(first),
                                                             m_vecChildren.begin() + static_cast<std::ptrdiff_t>(last));
        for (const auto& child : removed) {
            if (!child)
                continue;
            child->OnRemovedFromParent();
            if (CDisplayObject* object = AsDisplayObject(child.get())) {
                object->SetParent(nullptr);
                object->SetStage(nullptr);
            }
        }
        const bool unchanged =
            last <= m_uChildrenCount &&
            std::equal(removed.begin(), removed.end(), m_vecChildren.begin() + static_cast<std::ptrdiff_t>(first));
        if (unchanged) {
            const size_t gap = last - first;
            for (size_t i = first; i + gap < m_uChildrenCount; ++i)
                m_vecChildren[i] = std::move(m_vecChildren[i + gap]);
            for (size_t i = m_uChildrenCount - gap; i < m_uChildrenCount; ++i)
                m_vecChildren[i].reset();
            m_uChildrenCount -= gap;
        } else {
            // A hook changed the list: each removed child goes wherever it now is.
            for (const auto& child : removed) {
                const int at = GetChildIndex(child.get());
                if (at < 0)
                    continue;
                for (size_t i = static_cast<size_t>(at); i + 1 < m_uChildrenCount; ++i)
                    m_vecChildren[i] = std::move(m_vecChildren[i + 1]);
                m_vecChildren[--m_uChildrenCount].reset();
            }
        }
        Invalidate(true);
    }
    if (requestLayout)
        RequestLayout();
}

bool CDisplayObject::ReplaceChild(int index, std::shared_ptr<IDisplayObject> newChild, bool requestLayout)
{
    if (index < 0 || static_cast<size_t>(index) >= m_uChildrenCount || !newChild)
        return false;
    std::shared_ptr<IDisplayObject> old = m_vecChildren[static_cast<size_t>(index)];
    if (newChild != old && WouldCreateCycle(this, newChild.get()))
        return false;
    long long arrival = 0;
    int zOrder = 0;
    if (old) {
        arrival = old->GetOrderOfArrival();
        zOrder = old->GetLocalZOrder();
        old->OnRemovedFromParent();
        if (CDisplayObject* object = AsDisplayObject(old.get())) {
            object->SetParent(nullptr);
            object->SetStage(nullptr);
        }
    }
    CDisplayObject* object = AsDisplayObject(newChild.get());
    if (object)
        object->SetOrderOfArrival(arrival);
    newChild->SetLocalZOrder(zOrder);
    // The old child's hooks may have changed the list; the new child takes the old one's place if it is still there.
    size_t at = static_cast<size_t>(index);
    if (at >= m_uChildrenCount || m_vecChildren[at] != old) {
        const int now = old ? GetChildIndex(old.get()) : -1;
        if (now >= 0) {
            at = static_cast<size_t>(now);
        } else {
            EnsureRoomForOneMoreChild();
            at = m_uChildrenCount++;
        }
    }
    m_vecChildren[at] = newChild;
    if (object) {
        object->SetParent(this);
        object->SetStage(GetStage());
    }
    newChild->OnAddedToParent();
    Invalidate(true);
    if (requestLayout)
        RequestLayout();
    return true;
}

bool CDisplayObject::ReplaceChild(const std::shared_ptr<IDisplayObject>& oldChild,
                                  std::shared_ptr<IDisplayObject> newChild, bool requestLayout)
{
    return ReplaceChild(oldChild.get(), std::move(newChild), requestLayout);
}

bool CDisplayObject::ReplaceChild(const IDisplayObject* oldChild, std::shared_ptr<IDisplayObject> newChild,
                                  bool requestLayout)
{
    return ReplaceChild(GetChildIndex(oldChild), std::move(newChild), requestLayout);
}

void CDisplayObject::SetParent(IDisplayObject* parent)
{
    m_pParent = parent;
    m_pParentObject = AsDisplayObject(parent);
}

// An object off every stage has no timer. Most objects never set one: the exchange a store of the atomic interval
// costs is skipped when it is already clear (a recycled list item leaves the list's stage at every few steps).
void CDisplayObject::ClearTimerOnLeavingStage()
{
    if (m_llTimerInterval.load(std::memory_order_relaxed) != 0)
        m_llTimerInterval = 0;
    m_bTimerRepeats = false;
}

void CDisplayObject::SetStage(IStage* stage)
{
    IStage* old = m_pStage;
    // The registry holds named objects only (SetID moves an object between names while it is on a stage), so an
    // object without a name has nothing to register or unregister: a recycled list item skips both.
    const bool named = !m_strID.empty();
    if (!old && stage) {
        if (named)
            stage->RegisterDisplayObject(this);
        m_pStage = stage;
    } else if (old && !stage) {
        if (named)
            old->UnregisterDisplayObject(this);
        m_pStage = nullptr;
        ClearTimerOnLeavingStage();
    } else if (old && stage && old != stage) {
        if (named) {
            old->UnregisterDisplayObject(this);
            stage->RegisterDisplayObject(this);
        }
        m_pStage = stage;
    } else {
        m_pStage = stage;
        if (!stage)
            ClearTimerOnLeavingStage();
    }
    if (m_pStage && m_llTimerInterval > 0)
        m_pStage->RegisterForUpdateFrameCall(GetSelfDisplayObjectPtr());
    for (size_t i = 0; i < m_uChildrenCount; ++i) {
        if (CDisplayObject* child = AsDisplayObject(m_vecChildren[i].get()))
            child->SetStage(stage);
    }
}

void CDisplayObject::SortAllChildren()
{
    if (!m_bChildrenNeedSorting)
        return;
    m_bChildrenNeedSorting = false;
    if (m_uChildrenCount < 2)
        return;
    std::sort(m_vecChildren.begin(), m_vecChildren.begin() + static_cast<std::ptrdiff_t>(m_uChildrenCount),
              ComesBefore);
}

void CDisplayObject::OnAddedToParent()
{
}

void CDisplayObject::OnRemovedFromParent()
{
}

int CDisplayObject::GetLocalZOrder() const
{
    return m_nLocalZOrder;
}

void CDisplayObject::SetLocalZOrder(int zOrder)
{
    if (zOrder == m_nLocalZOrder)
        return;
    m_nLocalZOrder = zOrder;
    if (m_pParent)
        m_pParent->ReorderChild(this, zOrder);
    MarkTransformationDirty();
    Invalidate(true);
}

long long CDisplayObject::GetOrderOfArrival() const
{
    return m_llOrderOfArrival;
}

std::shared_ptr<IDisplayObject> CDisplayObject::GetChildByIndexPattern(IDisplayObject* root,
                                                                       const TKtvString<char>& pattern)
{
    if (!root || pattern.empty())
        return {};
    // Pieces between slashes, keeping empty ones (read as 0) except an empty last piece.
    std::vector<std::string> tokens;
    size_t start = 0;
    while (start <= pattern.size()) {
        const size_t slash = pattern.find('/', start);
        const size_t stop = slash == std::string::npos ? pattern.size() : slash;
        tokens.emplace_back(pattern.substr(start, stop - start));
        if (slash == std::string::npos)
            break;
        start = slash + 1;
    }
    if (!tokens.empty() && tokens.back().empty())
        tokens.pop_back();
    std::shared_ptr<IDisplayObject> result;
    IDisplayObject* current = root;
    for (const std::string& token : tokens) {
        // Read as unsigned, so "-1" is a huge index and ends the walk.
        const auto index = static_cast<unsigned long long>(LeadingInteger(token));
        if (index >= static_cast<unsigned long long>(std::max(current->GetChildrenCount(), 0)))
            return {};
        result = current->GetChildAt(static_cast<int>(index));
        if (!result)
            return {};
        current = result.get();
    }
    return result;
}

std::shared_ptr<IDisplayObject> CDisplayObject::GetChildByIntArrayPattern(IDisplayObject* root,
                                                                          const std::vector<size_t>& path)
{
    if (!root || path.empty())
        return {};
    std::shared_ptr<IDisplayObject> result;
    IDisplayObject* current = root;
    for (size_t element : path) {
        const auto index = static_cast<int32_t>(element);
        if (index >= current->GetChildrenCount())
            return {};
        result = current->GetChildAt(index);
        if (!result)
            return {};
        current = result.get();
    }
    return result;
}

// ---- state flags ----------------------------------------------------------------------------------------------

bool CDisplayObject::GetVisible() const
{
    return m_bVisible;
}

void CDisplayObject::SetVisible(bool visible)
{
    if (visible == m_bVisible)
        return;
    m_bVisible = visible;
    if (!visible)
        SetFocusedState(false);
    HideTooltip();
    Invalidate(false);
    // An object's own measure does not depend on its own visibility: only its parent, which places it or leaves
    // it out, has to measure again. Changes made inside it while hidden flag it through their own requests.
    if (m_pParent && !layoutpath::PlainVisibilityRequests()) {
        if (!m_bLayoutRequestsDisabled)
            m_pParent->RequestLayout();
        return;
    }
    RequestLayout();
}

bool CDisplayObject::GetEnabled() const
{
    return m_bEnabled;
}

void CDisplayObject::SetEnabled(bool enabled)
{
    if (enabled == m_bEnabled)
        return;
    m_bEnabled = enabled;
    HideTooltip();
    Invalidate(true);
}

bool CDisplayObject::GetTouchable() const
{
    return m_bTouchable;
}

void CDisplayObject::SetTouchable(bool touchable)
{
    if (touchable == m_bTouchable)
        return;
    m_bTouchable = touchable;
    HideTooltip();
}

bool CDisplayObject::GetSelectedState() const
{
    return m_bSelected;
}

void CDisplayObject::SetSelectedState(bool selected)
{
    if (selected == m_bSelected)
        return;
    m_bSelected = selected;
    Invalidate(true);
}

bool CDisplayObject::GetFocusedState() const
{
    return m_bFocused;
}

void CDisplayObject::SetFocusedState(bool focused)
{
    if (focused == m_bFocused)
        return;
    m_bFocused = focused;
    Invalidate(true);
}

bool CDisplayObject::GetPressedState() const
{
    return m_bPressed;
}

void CDisplayObject::SetPressedState(bool pressed)
{
    if (pressed == m_bPressed)
        return;
    m_bPressed = pressed;
    Invalidate(true);
}

bool CDisplayObject::GetFocusable() const
{
    return m_bFocusable;
}

void CDisplayObject::SetFocusable(bool focusable)
{
    m_bFocusable = focusable;
}

bool CDisplayObject::GetEnabledSpotTouchMode() const
{
    return m_bSpotTouchMode;
}

void CDisplayObject::SetEnabledSpotTouchMode(bool enabled)
{
    m_bSpotTouchMode = enabled;
}

bool CDisplayObject::GetAcceptKeyboard() const
{
    return m_bAcceptKeyboard;
}

void CDisplayObject::SetAcceptKeyboard(bool accept)
{
    m_bAcceptKeyboard = accept;
}

bool CDisplayObject::GetDepthTestEnabled() const
{
    return m_bDepthTestEnabled;
}

void CDisplayObject::SetDepthTestEnabled(bool enabled)
{
    m_bDepthTestEnabled = enabled;
}

// ---- invalidation, messages, locking --------------------------------------------------------------------------

void CDisplayObject::Invalidate(bool onlyIfVisible)
{
    if (m_bBlocking || (onlyIfVisible && !m_bVisible))
        return;
    // The chain climbs the display objects of this class and ends at a blocking one, whose own Invalidate would
    // return at once, or at the first other ancestor: the object's stage then asks its window for a frame.
    if (CDisplayObject* parent = m_pParentObject) {
        if (!parent->m_bBlocking)
            parent->Invalidate(onlyIfVisible);
    } else if (IStage* stage = m_pStage) {
        stage->Invalidate(onlyIfVisible);
    }
}

int CDisplayObject::PostFrameworkMessage(int id, const CKtvVariant& payload)
{
    if (!m_pStage)
        return 0;
    // An object whose last owner is letting it go posts nothing: it would receive nothing.
    std::shared_ptr<CDisplayObject> spSelf = weak_from_this().lock();
    if (!spSelf)
        return 0;
    if (IWindow* window = m_pStage->GetWindowDevice())
        window->PostDisplayObjectMessage(std::move(spSelf), id, payload);
    return 0;
}

void CDisplayObject::Lock()
{
    GetDispatchLock().lock();
}

void CDisplayObject::Unlock()
{
    GetDispatchLock().unlock();
}

} // namespace libzarn
