// The stage as the root of the measure and layout protocol: it measures and places its layout-container children as
// a frame of its own size does (by their layout size, gravity and margins) and serves objects that ask for a layout
// while a pass runs.
#include <algorithm>
#include <mutex>
#include <typeinfo>
#include <utility>
#include <vector>

#include "framework/stage/CStage.h"
#include "framework/events/CEvent.h"
#include "framework/displayobj/CLayoutParams.h"
#include "framework/displayobj/CMeasureConstraint.h"
#include "framework/displayobj/layouts/CLayoutBase.h"
#include "framework/displayobj/layouts/ILayout.h"

namespace libzarn {

namespace {

int ExactSpec(int size)
{
    return CMeasureConstraint::Make(size, CMeasureConstraint::EXACTLY);
}

// Being a layout container is a property of the object's class: the answer of the cross cast is kept per class
// (per thread, for the few classes a stage's entries have), since the cast walks the whole class tree and the
// stage asks it for every entry at every measure and layout.
bool IsLayoutContainer(IDisplayObject* object)
{
    constexpr size_t kClassesKept = 16;
    thread_local std::vector<std::pair<const std::type_info*, bool>> known;
    const std::type_info* type = &typeid(*object);
    for (const auto& [kept, answer] : known)
        if (kept == type)
            return answer;
    const bool answer = dynamic_cast<ILayout*>(object) != nullptr;
    if (known.size() < kClassesKept)
        known.emplace_back(type, answer);
    return answer;
}

int ClampedSum(long long a, long long b)
{
    return static_cast<int>(std::clamp<long long>(a + b, -CLayoutBase::MAX_SPEC_SIZE, CLayoutBase::MAX_SPEC_SIZE));
}

// The room left of an extent once both margins are taken off, never below 0.
int RoomWithin(int extent, int marginA, int marginB)
{
    return std::max(0, ClampedSum(extent, -(static_cast<long long>(marginA) + marginB)));
}

// Most screens give their root entries no layout size (0, the default): such an entry fills the stage within its
// margins, whatever it measures.
bool FillsTheStage(int sizeCode)
{
    return sizeCode == 0;
}

// Measures an entry as a frame of the stage's size measures its child: against the stage's specs less the entry's
// margins (shares of the stage resolved first), by its size code, design-relative sizes by the designed size.
void MeasureEntry(IDisplayObject* child, int widthSpec, int heightSpec, const TSize<int>& design)
{
    CLayoutParams* lp = child->GetLayoutParams();
    if (!lp) {
        child->Measure(widthSpec, heightSpec);
        return;
    }
    CLayoutBase::ResolvePercentMargins(*lp, CMeasureConstraint::GetSize(widthSpec),
                                       CMeasureConstraint::GetSize(heightSpec));
    const int widthCode = FillsTheStage(lp->m_nWidth) ? CLayoutParams::MATCH_PARENT : lp->m_nWidth;
    const int heightCode = FillsTheStage(lp->m_nHeight) ? CLayoutParams::MATCH_PARENT : lp->m_nHeight;
    child->Measure(CLayoutBase::GetChildMeasureSpec(widthSpec, ClampedSum(lp->m_nMarginLeft, lp->m_nMarginRight),
                                                    widthCode, lp->m_fWidthFraction, design),
                   CLayoutBase::GetChildMeasureSpec(heightSpec, ClampedSum(lp->m_nMarginTop, lp->m_nMarginBottom),
                                                    heightCode, lp->m_fHeightFraction, design));
}

// Places an entry in the stage's rectangle: a sized axis by the entry's gravity and margins at its measured size, a
// filling axis over the rectangle within the margins.
void PlaceEntry(IDisplayObject* child, int left, int top, int right, int bottom)
{
    const CLayoutParams* lp = child->GetLayoutParams();
    if (!lp) {
        child->Layout(left, top, right, bottom);
        return;
    }
    int gravity = CLayoutBase::GravityOf(*lp);
    int w = child->GetMeasuredWidth();
    int h = child->GetMeasuredHeight();
    if (FillsTheStage(lp->m_nWidth)) {
        gravity = (gravity & ~0x07) | 0x03;
        w = RoomWithin(ClampedSum(right, -static_cast<long long>(left)), lp->m_nMarginLeft, lp->m_nMarginRight);
    }
    if (FillsTheStage(lp->m_nHeight)) {
        gravity = (gravity & ~0x70) | 0x30;
        h = RoomWithin(ClampedSum(bottom, -static_cast<long long>(top)), lp->m_nMarginTop, lp->m_nMarginBottom);
    }
    CLayoutBase::PlaceChild(child, *lp, gravity, w, h, left, top, right, bottom, false);
}

} // namespace

void CStage::Measure(int widthSpec, int heightSpec)
{
    OnMeasure(widthSpec, heightSpec);
    m_nLastWidthSpec = widthSpec;
    m_nLastHeightSpec = heightSpec;
}

void CStage::ReMeasure()
{
    OnMeasure(m_nLastWidthSpec, m_nLastHeightSpec);
}

void CStage::OnMeasure(int widthSpec, int heightSpec)
{
    // Plain children are measured by the containers they live in, never by the stage. The count is read on every
    // round because a child may change the list while it measures.
    const TSize<int> design = GetLayoutDesignedAspectRatio() > 0.0f ? GetLayoutDesignedSizeCalculated() : m_size;
    for (size_t i = 0; i < m_uChildrenCount; ++i) {
        const std::shared_ptr<IDisplayObject> child = m_vecChildren[i];
        if (child && IsLayoutContainer(child.get()))
            MeasureEntry(child.get(), widthSpec, heightSpec, design);
    }
}

void CStage::Layout(int left, int top, int right, int bottom)
{
    const bool changed = !(left == m_ptPos.x && top == m_ptPos.y && right == left + m_sizeLastLayout.width &&
                           bottom == m_ptPos.y + m_sizeLastLayout.height);
    if (changed)
        m_sizeLastLayout = TSize<int>(right - left, bottom - top);
    OnLayout(changed, left, top, right, bottom);
}

void CStage::OnLayout(bool, int left, int top, int right, int bottom)
{
    // Layout containers are placed in the stage rectangle; other children keep their own geometry.
    for (size_t i = 0; i < m_uChildrenCount; ++i) {
        const std::shared_ptr<IDisplayObject> child = m_vecChildren[i];
        if (child && IsLayoutContainer(child.get()))
            PlaceEntry(child.get(), left, top, right, bottom);
    }
}

void CStage::MeasureHierarchy(int width, int height)
{
    Measure(ExactSpec(width), ExactSpec(height));
}

void CStage::PerformLayout(int width, int height)
{
    std::lock_guard<std::recursive_mutex> lock(GetDispatchLock());
    m_bInLayoutPass = true;
    m_bLayoutRequested = false;
    Layout(0, 0, width, height);
    m_bInLayoutPass = false;

    if (!m_vecLayoutRequesters.empty()) {
        const WeakObjects valid = GetValidLayoutRequesters(m_vecLayoutRequesters, false);
        if (!valid.empty()) {
            m_bHandlingLayoutRequestedDuringLayout = true;
            for (const auto& entry : valid) {
                if (const std::shared_ptr<IDisplayObject> object = entry.lock())
                    object->RequestLayout();
            }
            Measure(ExactSpec(width), ExactSpec(height));
            m_bInLayoutPass = true;
            Layout(0, 0, width, height);
            m_bHandlingLayoutRequestedDuringLayout = false;

            // Requests made during the second pass wait for the next frame.
            WeakObjects again = GetValidLayoutRequesters(m_vecLayoutRequesters, true);
            if (!again.empty()) {
                m_vecLayoutRequesters = std::move(again);
                RequestLayout();
            }
        }
    }
    m_bInLayoutPass = false;
}

// A request left out for a hidden object stays marked on it and on its ancestors up to the highest hidden one,
// so that they are measured again when shown rather than keeping the measures from before the change.
void CStage::KeepHiddenRequest(IDisplayObject* object)
{
    IDisplayObject* const self = this;
    IDisplayObject* highestHidden = nullptr;
    for (IDisplayObject* node = object; node;) {
        if (!node->GetVisible())
            highestHidden = node;
        IDisplayObject* parent = node->GetParent();
        node = parent == self ? nullptr : parent;
    }
    for (IDisplayObject* node = object; highestHidden && node;) {
        node->ForceLayout();
        if (node == highestHidden)
            break;
        IDisplayObject* parent = node->GetParent();
        node = parent == self ? nullptr : parent;
    }
}

std::vector<std::weak_ptr<IDisplayObject>> CStage::GetValidLayoutRequesters(WeakObjects& requesters, bool secondPass)
{
    IDisplayObject* const self = this;
    WeakObjects valid;
    for (const auto& entry : requesters) {
        const std::shared_ptr<IDisplayObject> object = entry.lock();
        if (!object || !object->GetParent() || (!secondPass && !object->IsLayoutRequested()))
            continue;
        // A hidden object, or one below a hidden ancestor, is not laid out again.
        bool shown = true;
        for (IDisplayObject* node = object.get(); node;) {
            if (!node->GetVisible()) {
                shown = false;
                break;
            }
            IDisplayObject* parent = node->GetParent();
            node = parent == self ? nullptr : parent;
        }
        if (shown)
            valid.push_back(object);
    }
    if (!secondPass) {
        // The marks are cleared up the chain so that the objects can ask again and their requests climb.
        for (const auto& entry : requesters) {
            const std::shared_ptr<IDisplayObject> object = entry.lock();
            for (IDisplayObject* node = object.get(); node && node->IsLayoutRequested();) {
                node->ResetLayoutRequestFlags();
                IDisplayObject* parent = node->GetParent();
                node = parent == self ? nullptr : parent;
            }
            if (object)
                KeepHiddenRequest(object.get());
        }
    }
    requesters.clear();
    return valid;
}

void CStage::LayoutIfRequested()
{
    if (m_bLayoutModeDisabled || !IsLayoutRequested())
        return;
    // Objects that asked during the last frame's second pass were recorded but not marked: they are marked now, so
    // that this pass measures and places them.
    if (!m_vecLayoutRequesters.empty()) {
        WeakObjects deferred;
        deferred.swap(m_vecLayoutRequesters);
        for (const auto& entry : deferred) {
            if (const std::shared_ptr<IDisplayObject> object = entry.lock())
                object->RequestLayout();
        }
    }
    MeasureHierarchy(m_size.width, m_size.height);
    PerformLayout(m_size.width, m_size.height);
    DispatchEventWith(CEvent::EVENT_STAGE_LAYOUT_RECALCULATED, false, static_cast<IStage*>(this));
}

} // namespace libzarn
