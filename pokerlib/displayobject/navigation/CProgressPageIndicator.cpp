// The progress page indicator: items built from one definition, their colours by state, and press and swipe
// selection with the announcement.
#include "pokerlib/displayobject/navigation/CProgressPageIndicator.h"

#include <new>

#include "framework/app/CBoss.h"
#include "framework/app/CDisplayObjectsCreator.h"
#include "framework/stage/CStageLockScope.h"
#include "framework/displayobj/text/ITextField.h"
#include "framework/stage/IStage.h"
#include "pokerlib/db/DBValueReaders.h"

namespace ktvpokerlib {

namespace {

using VariantType = CKtvVariant::Type;
using libzarn::CStageLockScope;
using libzarn::IDisplayObject;

libzarn::CDisplayObjectsCreator* Creator()
{
    libzarn::CBoss* boss = libzarn::CBoss::GetInstance();
    return boss ? boss->GetDisplayObjectsCreator() : nullptr;
}

// A colour given as a number; anything else reads as absent.
bool ReadColor(const CKtvVariant* value, uint32_t& out)
{
    if (!value || value->GetType() < VariantType::BYTE || value->GetType() > VariantType::DOUBLE)
        return false;
    out = dbread::UInt(value);
    return true;
}

void Recolor(IDisplayObject* element, uint32_t argb)
{
    if (element)
        element->SetColor(libzarn::SColor(argb));
}

constexpr const char* kColorKeys[] = {"itemNormal",   "progressNormal", "textNormal",        "itemSelected",
                                      "textSelected", "itemCompleted",  "progressCompleted", "textCompleted"};

} // namespace

std::shared_ptr<CProgressPageIndicator> CProgressPageIndicator::Create()
{
    CProgressPageIndicator* indicator = new (std::nothrow) CProgressPageIndicator();
    if (!indicator)
        return {};
    return std::shared_ptr<CProgressPageIndicator>(indicator);
}

std::shared_ptr<IDisplayObject> CProgressPageIndicator::CreateWithInit(const CKtvVariant& definition)
{
    std::shared_ptr<CProgressPageIndicator> indicator = Create();
    if (indicator && definition.GetType() == VariantType::MAP)
        indicator->SetPropertiesAsVariant(definition);
    return indicator;
}

void* CProgressPageIndicator::QueryInterface(libzarn::eDisplayObjectInterfaces id)
{
    switch (id) {
    case libzarn::DISPLAY_OBJECT_INTERFACE_PAGE_CONTROL:
        return static_cast<libzarn::IZarneloPageControl*>(this);
    case libzarn::DISPLAY_OBJECT_INTERFACE_LINEAR_LAYOUT:
    case libzarn::DISPLAY_OBJECT_INTERFACE_DISPLAY_OBJECT:
    case libzarn::DISPLAY_OBJECT_INTERFACE_QUAD:
        return CLinearLayout::QueryInterface(id);
    default:
        return nullptr;
    }
}

void CProgressPageIndicator::SetPropertiesAsVariant(const CKtvVariant& definition)
{
    if (definition.GetType() != VariantType::MAP)
        return;
    CLinearLayout::SetPropertiesAsVariant(definition);
    if (const CKtvVariant* v = dbread::Find(definition, "swipeSelection"); dbread::IsScalar(v))
        m_bSwipeSelection = dbread::Bool(v);
    if (const CKtvVariant* v = dbread::Find(definition, "itemDef"))
        m_varItemDef = *v;
    if (const CKtvVariant* v = dbread::Find(definition, "itemPatterns"); dbread::IsMap(v))
        ReadPatterns(*v);
    if (const CKtvVariant* v = dbread::Find(definition, "itemColors"); dbread::IsMap(v))
        ReadColors(*v);
}

void CProgressPageIndicator::ReadPatterns(const CKtvVariant& patterns)
{
    auto read = [&patterns](const char* key, TKtvString<char>& out) {
        const CKtvVariant* v = dbread::Find(patterns, key);
        if (v && v->GetType() == VariantType::STRING)
            out = v->AsString();
    };
    read("indicator", m_strIndicatorPattern);
    read("textAbbrev", m_strAbbrevPattern);
    read("progress", m_strProgressPattern);
}

void CProgressPageIndicator::ReadColors(const CKtvVariant& colors)
{
    for (int slot = 0; slot < ITEM_COLOR_COUNT; ++slot)
        ReadColor(dbread::Find(colors, kColorKeys[slot]), m_arrColors[slot]);
}

void CProgressPageIndicator::SetPageCount(int count)
{
    libzarn::CDisplayObjectsCreator* creator = Creator();
    if (count < 0 || count == m_nPageCount || !m_pStage || !creator || m_varItemDef.GetType() != VariantType::MAP)
        return;
    CStageLockScope lock(m_pStage);
    while (GetChildrenCount() < count) {
        std::shared_ptr<IDisplayObject> item = creator->CreateDisplayObjectFromDefWithChildren(m_varItemDef);
        if (!item)
            break;
        AddChild(item, false);
    }
    for (int i = 0; i < GetChildrenCount(); ++i)
        if (std::shared_ptr<IDisplayObject> child = GetChildAt(i))
            child->SetVisible(i < count);
    if (count > 0 && m_nSelectedPage >= count)
        m_nSelectedPage = count - 1;
    if (count > 0 && m_nCompletedProgressValue >= count)
        m_nCompletedProgressValue = count - 1;
    m_nPageCount = count;
    SetAllItemStates();
    RequestLayout();
}

void CProgressPageIndicator::SetSelectedPage(int page)
{
    if (page < 0 || page >= m_nPageCount || page == m_nSelectedPage)
        return;
    m_nSelectedPage = page;
    CStageLockScope lock(m_pStage);
    SetAllItemStates();
}

void CProgressPageIndicator::SetCompletedProgressValue(int value)
{
    const int stored = value < 0 ? -1 : value;
    if (value >= m_nPageCount || stored == m_nCompletedProgressValue)
        return;
    m_nCompletedProgressValue = stored;
    CStageLockScope lock(m_pStage);
    SetAllItemStates();
}

void CProgressPageIndicator::SetPageAbbreviation(int page, const TKtvString<char>& text)
{
    if (page < 0 || page >= m_nPageCount)
        return;
    CStageLockScope lock(m_pStage);
    std::shared_ptr<IDisplayObject> item = GetChildAt(page);
    std::shared_ptr<IDisplayObject> element = item ? GetChildByIndexPattern(item.get(), m_strAbbrevPattern) : nullptr;
    auto* field = element ? static_cast<libzarn::ITextField*>(
                                element->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_TEXT_FIELD))
                          : nullptr;
    if (field)
        field->SetText(text);
}

void CProgressPageIndicator::SetPagesAbbreviations(const std::vector<TKtvString<char>>& texts)
{
    CStageLockScope lock(m_pStage);
    for (size_t i = 0; i < texts.size() && static_cast<long long>(i) < m_nPageCount; ++i)
        SetPageAbbreviation(static_cast<int>(i), texts[i]);
}

void CProgressPageIndicator::NotifyPageChanged()
{
    int page = m_nSelectedPage;
    PostFrameworkMessage(libzarn::ZRM_PAGE_CHANGED, CKtvVariant(page));
    DispatchEventWith(EVENT_PAGE_CHANGED, false, &page);
}

void CProgressPageIndicator::SetAllItemStates()
{
    for (int i = 0; i < m_nPageCount; ++i)
        SetPageItemState(i);
}

void CProgressPageIndicator::SetPageItemState(int page)
{
    if (page < 0 || page >= m_nPageCount || page >= GetChildrenCount())
        return;
    std::shared_ptr<IDisplayObject> item = GetChildAt(page);
    if (!item)
        return;
    CStageLockScope lock(m_pStage);
    const bool selected = page == m_nSelectedPage;
    const bool completed = page <= m_nCompletedProgressValue;
    if (!m_strIndicatorPattern.empty())
        Recolor(GetChildByIndexPattern(item.get(), m_strIndicatorPattern).get(),
                m_arrColors[selected ? ITEM_SELECTED : completed ? ITEM_COMPLETED : ITEM_NORMAL]);
    if (!m_strProgressPattern.empty()) {
        if (std::shared_ptr<IDisplayObject> progress = GetChildByIndexPattern(item.get(), m_strProgressPattern)) {
            Recolor(progress.get(), m_arrColors[completed ? PROGRESS_COMPLETED : PROGRESS_NORMAL]);
            progress->SetVisible(page < m_nPageCount - 1);
        }
    }
    if (!m_strAbbrevPattern.empty())
        Recolor(GetChildByIndexPattern(item.get(), m_strAbbrevPattern).get(),
                m_arrColors[selected ? TEXT_SELECTED : completed ? TEXT_COMPLETED : TEXT_NORMAL]);
}

int CProgressPageIndicator::ItemUnderPointer(const CKtvVariant& message)
{
    libzarn::TRect<int> own;
    GetBounds(nullptr, own);
    const long long x = static_cast<long long>(dbread::Int(dbread::Find(message, "xstage"))) - own.left;
    const long long y = static_cast<long long>(dbread::Int(dbread::Find(message, "ystage"))) - own.top;
    const bool horizontal = GetOrientation() == LINEAR_LAYOUT_HORIZONTAL;
    for (int i = 0; i < GetChildrenCount(); ++i) {
        IDisplayObject* child = m_vecChildren[i].get();
        if (!child || !child->GetVisible())
            continue;
        libzarn::TRect<int> r;
        child->GetBounds(this, r);
        if (horizontal ? (r.left <= x && x <= r.right) : (r.top <= y && y <= r.bottom))
            return i;
    }
    return -1;
}

bool CProgressPageIndicator::OnLClick(const CKtvVariant& message)
{
    HideTooltip();
    if (!IsActive())
        return false;
    bool notify = false;
    {
        CStageLockScope lock(m_pStage);
        const int index = ItemUnderPointer(message);
        if (m_bSwipeSelection) {
            m_bSwiping = true;
            SetSelectedPage(index);
        } else if (index >= 0 && index != m_nSelectedPage) {
            SetSelectedPage(index);
            notify = m_nSelectedPage == index;
        }
    }
    if (notify)
        NotifyPageChanged();
    return true;
}

bool CProgressPageIndicator::OnMouseMove(const CKtvVariant& message)
{
    if (!m_bSwiping || !IsActive())
        return false;
    CStageLockScope lock(m_pStage);
    SetSelectedPage(ItemUnderPointer(message));
    return true;
}

bool CProgressPageIndicator::OnLClickEnd(const CKtvVariant& message)
{
    if (!m_bSwiping || !IsActive())
        return false;
    {
        CStageLockScope lock(m_pStage);
        m_bSwiping = false;
        SetSelectedPage(ItemUnderPointer(message));
    }
    NotifyPageChanged();
    return true;
}

bool CProgressPageIndicator::OnMouseLeave(const CKtvVariant& message)
{
    m_bSwiping = false;
    return CLinearLayout::OnMouseLeave(message);
}

} // namespace ktvpokerlib
