// The promotion tab strip: definition keys, the provider and its observer, selection and its announcement,
// drawing and input. The measure and the paged layout are in CPromoViewTabControlLayout.cpp.
#include "pokerlib/displayobject/navigation/CPromoViewTabControl.h"

#include <algorithm>
#include <new>

#include "framework/app/CBoss.h"
#include "framework/app/CDisplayObjectsCreator.h"
#include "framework/displayobj/CLayoutParams.h"
#include "framework/stage/CStageLockScope.h"
#include "framework/render/CRenderSupport.h"
#include "framework/stage/IStage.h"
#include "pokerlib/db/DBValueReaders.h"

namespace ktvpokerlib {

namespace {

using VariantType = CKtvVariant::Type;
using libzarn::CStageLockScope;
using libzarn::IDisplayObject;

} // namespace

void CPromoViewTabControl::CDataSetObserver::OnChanged()
{
    std::shared_ptr<CPromoViewTabControl> control = m_wpControl.lock();
    if (!control)
        return;
    control->m_nItemsCount = control->m_spProvider ? std::max(control->m_spProvider->GetCount(), 0) : 0;
    control->RequestLayout();
    control->Invalidate(true);
}

void CPromoViewTabControl::CDataSetObserver::OnInvalidated()
{
    std::shared_ptr<CPromoViewTabControl> control = m_wpControl.lock();
    if (!control)
        return;
    control->m_nItemsCount = 0;
    control->ForceLayout();
    control->Invalidate(true);
}

CPromoViewTabControl::CPromoViewTabControl()
{
    m_bTouchable = true;
}

CPromoViewTabControl::~CPromoViewTabControl()
{
    if (m_spProvider && m_spObserver)
        m_spProvider->UnregisterDataSetObserver(m_spObserver);
}

std::shared_ptr<CPromoViewTabControl> CPromoViewTabControl::Create()
{
    CPromoViewTabControl* control = new (std::nothrow) CPromoViewTabControl();
    if (!control)
        return {};
    return std::shared_ptr<CPromoViewTabControl>(control);
}

std::shared_ptr<IDisplayObject> CPromoViewTabControl::CreateWithInit(const CKtvVariant& definition)
{
    std::shared_ptr<CPromoViewTabControl> control = Create();
    if (control && definition.GetType() == VariantType::MAP)
        control->SetPropertiesAsVariant(definition);
    return control;
}

void CPromoViewTabControl::SetPropertiesAsVariant(const CKtvVariant& definition)
{
    m_bInLayout = true;
    CLayoutBase::SetPropertiesAsVariant(definition);
    if (const CKtvVariant* v = dbread::Find(definition, "orientation"); v && v->GetType() == VariantType::STRING)
        m_nOrientation = v->AsString() == "horizontal" ? 0 : 1;
    if (const CKtvVariant* v = dbread::Find(definition, "tabItemDivider"); dbread::IsMap(v)) {
        libzarn::CBoss* boss = libzarn::CBoss::GetInstance();
        libzarn::CDisplayObjectsCreator* creator = boss ? boss->GetDisplayObjectsCreator() : nullptr;
        if (std::shared_ptr<IDisplayObject> divider =
                creator ? creator->CreateDisplayObjectFromDefWithChildren(*v) : nullptr)
            SetDivider(divider);
    }
    if (const CKtvVariant* v = dbread::Find(definition, "tabItemDesignedDimension")) {
        libzarn::CLayoutParams params;
        ParseLayoutDimensionValueFromDef(*v, &params, IsHorizontal() ? 0 : 1);
        m_nDesignedItemDimension = IsHorizontal() ? params.m_nWidth : params.m_nHeight;
        m_fDesignedItemFraction = IsHorizontal() ? params.m_fWidthFraction : params.m_fHeightFraction;
    }
    if (const CKtvVariant* v = dbread::Find(definition, "fitItemsToPage"); dbread::IsScalar(v))
        m_bFitItemsToPage = dbread::Bool(v);
    if (const CKtvVariant* v = dbread::Find(definition, "maxItemsFitToPage"); dbread::IsScalar(v))
        m_nMaxItemsFitToPage = dbread::Int(v);
    m_bInLayout = false;
    RequestLayout();
}

void CPromoViewTabControl::SetDataProvider(const std::shared_ptr<IPromoViewTabControlDataProvider>& provider)
{
    if (provider == m_spProvider)
        return;
    if (m_spProvider && m_spObserver)
        m_spProvider->UnregisterDataSetObserver(m_spObserver);
    m_spObserver.reset();
    ResetTabsList();
    m_spProvider = provider;
    if (!m_spProvider) {
        m_nItemsCount = 0;
        CheckSelectionChanged();
    } else {
        m_nItemsCount = std::max(m_spProvider->GetCount(), 0);
        m_spObserver = std::make_shared<CDataSetObserver>(
            std::static_pointer_cast<CPromoViewTabControl>(weak_from_this().lock()));
        m_spProvider->RegisterDataSetObserver(m_spObserver);
        m_nSelectedItem = 0;
        m_nRequestedSelection = 0;
        if (m_nItemsCount == 0)
            CheckSelectionChanged();
    }
    RequestLayout();
    Invalidate(true);
}

void CPromoViewTabControl::SetDivider(const std::shared_ptr<IDisplayObject>& divider)
{
    if (!divider) {
        m_nDividerHeight = 0;
        m_nDividerWidth = 0;
    }
    if (divider == m_spDivider)
        return;
    m_spDivider = divider;
    if (m_spDivider) {
        if (CDisplayObject* object = AsDisplayObject(m_spDivider.get())) {
            object->SetParent(this);
            object->SetStage(m_pStage);
        }
    }
    RequestLayout();
    Invalidate(true);
}

void CPromoViewTabControl::SetSelectedItemPosition(int position)
{
    if (!m_spProvider)
        return;
    CStageLockScope lock(m_pStage);
    m_nRequestedSelection = std::clamp(position, 0, std::max(m_nItemsCount - 1, 0));
    // A layout run now asks for the frame itself.
    if (IsLayoutRequested() || m_bInLayout)
        Invalidate(true);
    else
        RunLayoutNow();
}

void CPromoViewTabControl::ResetTabsList()
{
    CStageLockScope lock(m_pStage);
    RemoveChildren(0, -1, false);
    m_nFirstItemIndex = 0;
    m_nSelectedItem = -1;
    m_nRequestedSelection = -1;
    m_nLastAnnouncedSelection = -1;
    ClearPress();
    Invalidate(true);
}

void CPromoViewTabControl::SetStage(libzarn::IStage* stage)
{
    CLayoutBase::SetStage(stage);
    for (const std::shared_ptr<IDisplayObject>* own : {&m_spDivider, &m_spPrevItem, &m_spNextItem}) {
        if (CDisplayObject* object = *own ? AsDisplayObject(own->get()) : nullptr) {
            object->SetParent(this);
            object->SetStage(stage);
        }
    }
}

void CPromoViewTabControl::RequestLayout()
{
    if (!m_bInLayout)
        CLayoutBase::RequestLayout();
}

void CPromoViewTabControl::CheckSelectionChanged()
{
    if (m_nSelectedItem != m_nLastAnnouncedSelection)
        SelectionChanged();
    m_nLastAnnouncedSelection = m_nSelectedItem;
}

void CPromoViewTabControl::SelectionChanged()
{
    FireEventOnSelected();
}

void CPromoViewTabControl::FireEventOnSelected()
{
    if (m_nSelectedItem < 0)
        return;
    int selected = m_nSelectedItem;
    DispatchEventWith(EVENT_ITEM_SELECTED, false, &selected);
    CKtvVariant payload;
    payload.Reset(VariantType::MAP);
    payload.AddToMap("selection", CKtvVariant(selected));
    PostFrameworkMessage(ZRM_ITEM_SELECTED, payload);
}

void CPromoViewTabControl::RenderWithDivider(IDisplayObject* object, libzarn::CRenderSupport* support, float alpha)
{
    if (!object || !object->HasVisibleArea())
        return;
    RenderDisplayObject(object, support, alpha);
    if (!m_spDivider)
        return;
    if (IsHorizontal())
        m_spDivider->SetPosX(object->GetPosRight());
    else
        m_spDivider->SetPosY(object->GetPosBottom());
    RenderDisplayObject(m_spDivider.get(), support, alpha);
}

void CPromoViewTabControl::Render(libzarn::CRenderSupport* support, float parentAlpha)
{
    if (!support) {
        SortAllChildren();
        return;
    }
    const float alpha = parentAlpha * m_fAlpha;
    const int clip = SetupClipRectForRenderPass(support, false);
    if (clip == -1)
        return;
    const glm::mat4& modelView = support->GetModelViewMatrix();
    const glm::vec4 a = modelView * glm::vec4(0.0f, 0.0f, 0.0f, 1.0f);
    const glm::vec4 b =
        modelView * glm::vec4(static_cast<float>(m_size.width), static_cast<float>(m_size.height), 0.0f, 1.0f);
    const bool clipped = support->PushClipRect(
        libzarn::TRect<int>(static_cast<int>(a.x), static_cast<int>(a.y), static_cast<int>(b.x), static_cast<int>(b.y)),
        true, false);
    const bool stencil = support->PushStencilObject(this);
    SortAllChildren();
    if (m_spPrevItem)
        RenderWithDivider(m_spPrevItem.get(), support, alpha);
    const size_t count = m_uChildrenCount;
    for (size_t i = 0; i < count && i < m_vecChildren.size(); ++i) {
        const std::shared_ptr<IDisplayObject> child = m_vecChildren[i];
        RenderWithDivider(child.get(), support, alpha);
    }
    if (m_spNextItem)
        RenderDisplayObject(m_spNextItem.get(), support, alpha);
    if (stencil)
        support->PopStencilObject();
    if (clipped)
        support->PopCliRect();
    if (clip == 1)
        support->PopCliRect();
}

bool CPromoViewTabControl::HitLocal(IDisplayObject* object, long long x, long long y)
{
    if (!object || !object->GetVisible())
        return false;
    libzarn::TRect<int> r;
    object->GetBounds(this, r);
    return r.left <= x && x <= r.right && r.top <= y && y <= r.bottom;
}

void CPromoViewTabControl::ClearPress()
{
    m_bPressTracked = false;
    m_bPressOnPrevious = false;
    m_bPressOnNext = false;
    m_nPressedSlot = -1;
}

namespace {

void LocalPoint(IDisplayObject* control, const CKtvVariant& message, long long& x, long long& y)
{
    libzarn::TRect<int> own;
    control->GetBounds(nullptr, own);
    x = static_cast<long long>(dbread::Int(dbread::Find(message, "xstage"))) - own.left;
    y = static_cast<long long>(dbread::Int(dbread::Find(message, "ystage"))) - own.top;
}

} // namespace

bool CPromoViewTabControl::OnLClick(const CKtvVariant& message)
{
    if (IsActive() && !m_bPressTracked) {
        long long x = 0;
        long long y = 0;
        LocalPoint(this, message, x, y);
        if (HitLocal(m_spPrevItem.get(), x, y)) {
            m_bPressTracked = m_bPressOnPrevious = true;
        } else if (HitLocal(m_spNextItem.get(), x, y)) {
            m_bPressTracked = m_bPressOnNext = true;
        } else {
            for (int i = 0; i < GetChildrenCount(); ++i) {
                if (HitLocal(m_vecChildren[i].get(), x, y)) {
                    m_bPressTracked = true;
                    m_nPressedSlot = i;
                    break;
                }
            }
        }
    }
    return CLayoutBase::OnLClick(message);
}

bool CPromoViewTabControl::OnMouseMove(const CKtvVariant& message)
{
    if (m_bPressTracked) {
        long long x = 0;
        long long y = 0;
        LocalPoint(this, message, x, y);
        IDisplayObject* object = m_bPressOnPrevious ? m_spPrevItem.get()
                                 : m_bPressOnNext   ? m_spNextItem.get()
                                 : (m_nPressedSlot >= 0 && m_nPressedSlot < GetChildrenCount())
                                     ? m_vecChildren[m_nPressedSlot].get()
                                     : nullptr;
        if (!HitLocal(object, x, y))
            ClearPress();
    }
    if (!IsActive())
        ClearPress();
    return CLayoutBase::OnMouseMove(message);
}

bool CPromoViewTabControl::OnLClickEnd(const CKtvVariant& message)
{
    if (m_bPressTracked && IsActive()) {
        long long x = 0;
        long long y = 0;
        LocalPoint(this, message, x, y);
        const int slots = m_nSlotsPerPage;
        if (m_bPressOnPrevious && HitLocal(m_spPrevItem.get(), x, y) && m_nFirstItemIndex >= 1) {
            const int d = m_nFirstItemIndex - slots;
            SetSelectedItemPosition(d >= 1 ? d + 2 : 0);
        } else if (m_bPressOnNext && HitLocal(m_spNextItem.get(), x, y)) {
            int leading = 0;
            while (leading < GetChildrenCount() && m_vecChildren[leading] && m_vecChildren[leading]->GetVisible())
                ++leading;
            SetSelectedItemPosition(m_nFirstItemIndex + leading);
        } else if (m_nPressedSlot >= 0 && m_nPressedSlot < GetChildrenCount() &&
                   HitLocal(m_vecChildren[m_nPressedSlot].get(), x, y)) {
            SetSelectedItemPosition(m_nFirstItemIndex + m_nPressedSlot);
        }
    }
    ClearPress();
    return CLayoutBase::OnLClickEnd(message);
}

} // namespace ktvpokerlib
