#include "client/ui/settings/tabbed/providers/CSettingsTabbedViewPageLangTimeZoneDataProvider.h"

#include "framework/app/CDevice.h"
#include "framework/app/CDisplayObjectsCreator.h"
#include "framework/displayobj/CDisplayObject.h"
#include "framework/displayobj/DisplayObjectInterfaces.h"
#include "framework/displayobj/text/ITextField.h"
#include "pokerlib/db/DBValueReaders.h"
#include "shared/variant/CKtvObject.h"

namespace dbread = ktvpokerlib::dbread;
using Provider = CSettingsTabbedViewPageLangTimeZoneDataProvider;
using Lock = std::lock_guard<std::recursive_mutex>;

namespace {

TKtvString<char> StringOf(const CKtvVariant& map, const char* pszKey)
{
    const CKtvVariant* pValue = dbread::Find(map, pszKey);
    return pValue && pValue->GetType() == CKtvVariant::Type::STRING ? pValue->AsString() : TKtvString<char>();
}

std::shared_ptr<libzarn::IDisplayObject> ChildAt(libzarn::IDisplayObject* pRow, const TKtvString<char>& strPath)
{
    return strPath.empty() ? nullptr : libzarn::CDisplayObject::GetChildByIndexPattern(pRow, strPath);
}

// The label's font and colour for its state, from its own tag.
void StyleLabel(libzarn::ITextField& label, const CKtvVariant& tag, bool bSelected)
{
    const TKtvString<char> strFont = StringOf(tag, bSelected ? "font_selected" : "font_normal");
    if (!strFont.empty())
        label.SetFont(strFont);
    const CKtvVariant* pColor = dbread::Find(tag, bSelected ? "color_selected" : "color_normal");
    if (pColor && (pColor->GetType() == CKtvVariant::Type::INT || pColor->GetType() == CKtvVariant::Type::INT64 ||
                   pColor->GetType() == CKtvVariant::Type::VECTOR))
        label.SetFontColor(libzarn::CDisplayObject::ParseDefinitionFileColorValue(*pColor));
}

} // namespace

Provider::CSettingsTabbedViewPageLangTimeZoneDataProvider() = default;

Provider::~CSettingsTabbedViewPageLangTimeZoneDataProvider() = default;

bool Provider::Initialize(const CKtvObject* pDefinitions, const TKtvString<char>& strPrefix)
{
    if (!pDefinitions || pDefinitions->GetParameters().empty())
        return false;
    Lock lock(m_mutex);
    return m_rows.Read(*pDefinitions, strPrefix + "ItemObjLandscape", strPrefix + "ItemObjPortrait",
                       strPrefix + "EmptyBottomItemLandscape", strPrefix + "EmptyBottomItemPortrait");
}

int Provider::GetRowsCount() const
{
    Lock lock(m_mutex);
    if (!m_pRows)
        return 0;
    return m_pRows->size() >= static_cast<size_t>(INT32_MAX) ? INT32_MAX - 1 : static_cast<int>(m_pRows->size());
}

int Provider::GetCount()
{
    Lock lock(m_mutex);
    return GetRowsCount() + (m_rows.HasFiller(IsLandscape()) ? 1 : 0);
}

int Provider::GetViewTypeCount()
{
    Lock lock(m_mutex);
    return m_rows.HasFiller(IsLandscape()) ? 2 : 1;
}

int Provider::GetItemViewType(int nPosition)
{
    Lock lock(m_mutex);
    return m_rows.HasFiller(IsLandscape()) && nPosition >= 0 && nPosition + 1 == GetCount() ? VIEW_TYPE_FILLER
                                                                                              : VIEW_TYPE_ROW;
}

void Provider::SetDataVector(const std::vector<Row>* pRows)
{
    {
        Lock lock(m_mutex);
        m_pRows = pRows;
    }
    NotifyObserversOnChanged();
}

int Provider::GetSelectedItem() const
{
    Lock lock(m_mutex);
    return m_nSelected;
}

void Provider::SetSelectedItem(int nPosition)
{
    {
        Lock lock(m_mutex);
        if (m_nSelected == nPosition)
            return;
        m_nSelected = nPosition;
    }
    NotifyObserversOnChanged();
}

void Provider::NotifyOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation)
{
    {
        Lock lock(m_mutex);
        if (m_eOrientation == eOrientation)
            return;
        m_eOrientation = eOrientation;
    }
    NotifyObserversOnChanged();
}

std::shared_ptr<libzarn::IDisplayObject> Provider::GetDisplayObject(int nPosition,
                                                                    const std::shared_ptr<libzarn::IDisplayObject>& spRecycled)
{
    Lock lock(m_mutex);
    libzarn::CDisplayObjectsCreator* pCreator = GetDisplayObjectsCreator();
    if (nPosition < 0 || nPosition >= GetCount() || !pCreator)
        return nullptr;
    const int nType = GetItemViewType(nPosition);
    std::shared_ptr<libzarn::IDisplayObject> spRow = spRecycled;
    if (!spRow && !(spRow = m_rows.Create(pCreator, IsLandscape(), nType == VIEW_TYPE_FILLER)))
        return nullptr;
    if (nType == VIEW_TYPE_ROW)
        FillRow(spRow.get(), nPosition);
    return spRow;
}

void Provider::FillRow(libzarn::IDisplayObject* pRow, int nPosition)
{
    if (!m_bPathsCached) {
        m_strCheckPath = StringOf(pRow->GetTag(), "patternCheck");
        m_strLabelPath = StringOf(pRow->GetTag(), "patternLabel");
        m_bPathsCached = true;
    }
    const bool bSelected = nPosition == m_nSelected;
    if (const auto spCheck = ChildAt(pRow, m_strCheckPath))
        spCheck->SetVisible(bSelected);
    const auto spLabel = ChildAt(pRow, m_strLabelPath);
    auto* pLabel = spLabel ? static_cast<libzarn::ITextField*>(
                                 spLabel->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_TEXT_FIELD))
                           : nullptr;
    if (!pLabel || !m_pRows || static_cast<size_t>(nPosition) >= m_pRows->size())
        return;
    StyleLabel(*pLabel, spLabel->GetTag(), bSelected);
    pLabel->SetText((*m_pRows)[static_cast<size_t>(nPosition)].first);
}
