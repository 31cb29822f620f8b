#include "pokerlib/table/sitout/CKtvPokerTableLeaveSitOutListDataProvider.h"

#include "framework/app/CDevice.h"
#include "framework/app/CDisplayObjectsCreator.h"
#include "framework/displayobj/CDisplayObject.h"
#include "framework/displayobj/text/ITextField.h"
#include "pokerlib/db/DBValueReaders.h"

namespace ktvpokerlib {

namespace {

using Lock = std::lock_guard<std::recursive_mutex>;

TKtvString<char> TableTypeName(ePokerTableTypes eType)
{
    switch (eType) {
    case POKER_TABLE_TYPE_CASH:
        return "cash";
    case POKER_TABLE_TYPE_MTT:
        return "mtt";
    case POKER_TABLE_TYPE_SNG:
        return "sng";
    case POKER_TABLE_TYPE_ZENTRIX:
        return "zentrix";
    default:
        return {};
    }
}

bool AllowsSelection(const CKtvVariant& option)
{
    return dbread::Bool(dbread::Find(option, "allowSelection"), true);
}

} // namespace

bool CKtvPokerTableLeaveSitOutListDataProvider::Initialize(const CKtvObject& definitions, ePokerTableTypes eTableType)
{
    CKtvVariant items, portrait, landscapeTemplate, portraitTemplate;
    if (definitions.GetParameters().empty() || !definitions.GetParameter("defLeaveSitOutPopupItems", items) ||
        items.GetType() != CKtvVariant::Type::VECTOR)
        return false;
    if (!definitions.GetParameter("defLeaveSitOutPopupItemObjLandscape", landscapeTemplate) ||
        landscapeTemplate.GetType() != CKtvVariant::Type::MAP)
        return false;
    if (definitions.GetParameter("defLeaveSitOutPopupItemObjPortrait", portraitTemplate) &&
        portraitTemplate.GetType() != CKtvVariant::Type::MAP)
        return false;
    const bool bPortraitList = definitions.GetParameter("defLeaveSitOutPopupItemsPortrait", portrait) &&
                               portrait.GetType() == CKtvVariant::Type::VECTOR;
    libzarn::CDevice* pDevice = libzarn::CDevice::GetInstance();
    {
        Lock lock(m_mutex);
        // The definitions are shared by every table: the selection marks go into copies of their own.
        m_varItems.CopyFrom(items);
        m_varItemsPortrait = bPortraitList ? CKtvVariant().CopyFrom(portrait) : CKtvVariant();
        m_varItemTemplateLandscape.CopyFrom(landscapeTemplate);
        m_varItemTemplatePortrait =
            portraitTemplate.GetType() == CKtvVariant::Type::MAP ? CKtvVariant().CopyFrom(portraitTemplate) : CKtvVariant();
        m_eTableType = eTableType;
        m_strTableTypeName = TableTypeName(eTableType);
        m_nOrientation = pDevice ? static_cast<int>(pDevice->GetDeviceOrientation()) : 2;
    }
    UpdateItemsByFilter();
    return true;
}

const CKtvVariant& CKtvPokerTableLeaveSitOutListDataProvider::GetValidItemsList()
{
    Lock lock(m_mutex);
    if (m_nOrientation == 1 && m_varItemsPortrait.GetType() == CKtvVariant::Type::VECTOR &&
        !m_varItemsPortrait.AsVector().empty())
        return m_varItemsPortrait;
    return m_varItems;
}

bool CKtvPokerTableLeaveSitOutListDataProvider::IsOptionVisible(const CKtvVariant& option) const
{
    if (m_bSitoutOptionsDisabled && !dbread::Bool(dbread::Find(option, "isSitoutOption")))
        return false;
    const CKtvVariant* pFilter = dbread::Find(option, "filter");
    const CKtvVariant* pTypes = pFilter ? dbread::Find(*pFilter, "tabletype") : nullptr;
    if (!dbread::IsVector(pTypes))
        return true;
    for (const auto& spType : pTypes->AsVector()) {
        if (spType && spType->GetType() == CKtvVariant::Type::STRING && !m_strTableTypeName.empty() &&
            spType->AsString() == m_strTableTypeName)
            return true;
    }
    return false;
}

void CKtvPokerTableLeaveSitOutListDataProvider::UpdateItemsByFilter()
{
    {
        Lock lock(m_mutex);
        const CKtvVariant& items = GetValidItemsList();
        if (items.GetType() != CKtvVariant::Type::VECTOR || items.AsVector().empty())
            return;
        m_vecVisibleRows.clear();
        const auto& vecItems = items.AsVector();
        for (size_t i = 0; i < vecItems.size(); ++i) {
            if (vecItems[i] && vecItems[i]->GetType() == CKtvVariant::Type::MAP && IsOptionVisible(*vecItems[i]))
                m_vecVisibleRows.push_back(static_cast<int>(i));
        }
    }
    NotifyObserversOnChanged();
}

int CKtvPokerTableLeaveSitOutListDataProvider::GetCount()
{
    Lock lock(m_mutex);
    return static_cast<int>(m_vecVisibleRows.size());
}

CKtvVariant* CKtvPokerTableLeaveSitOutListDataProvider::OptionAt(int nRow)
{
    if (nRow < 0 || static_cast<size_t>(nRow) >= m_vecVisibleRows.size())
        return nullptr;
    const CKtvVariant& items = GetValidItemsList();
    const auto nIndex = static_cast<size_t>(m_vecVisibleRows[static_cast<size_t>(nRow)]);
    if (items.GetType() != CKtvVariant::Type::VECTOR || nIndex >= items.AsVector().size())
        return nullptr;
    return items.AsVector()[nIndex].get();
}

std::shared_ptr<libzarn::IDisplayObject> CKtvPokerTableLeaveSitOutListDataProvider::GetDisplayObject(
    int nPosition, const std::shared_ptr<libzarn::IDisplayObject>& recycled)
{
    libzarn::CDisplayObjectsCreator* pCreator = GetDisplayObjectsCreator();
    if (!pCreator)
        return {};
    Lock lock(m_mutex);
    CKtvVariant* pOption = OptionAt(nPosition);
    if (!pOption)
        return {};
    std::shared_ptr<libzarn::IDisplayObject> spRow = recycled;
    if (!spRow) {
        const CKtvVariant& rowTemplate = m_nOrientation == 2 || m_varItemTemplatePortrait.GetType() != CKtvVariant::Type::MAP
                                             ? m_varItemTemplateLandscape
                                             : m_varItemTemplatePortrait;
        spRow = pCreator->CreateDisplayObjectFromDefWithChildren(rowTemplate);
        if (!spRow)
            return {};
    }
    FillRow(spRow.get(), *pOption);
    return spRow;
}

void CKtvPokerTableLeaveSitOutListDataProvider::FillRow(libzarn::IDisplayObject* pRow, const CKtvVariant& option)
{
    std::shared_ptr<libzarn::IDisplayObject> spIcon = libzarn::CDisplayObject::GetChildByIndexPattern(pRow, "0/0");
    const CKtvVariant* pIconProps = dbread::Find(option, "iconProps");
    if (spIcon && dbread::IsMap(pIconProps)) {
        spIcon->SetPropertiesAsVariant(*pIconProps);
        const CKtvVariant* pSelectedColor = dbread::Find(*pIconProps, "selected_color");
        if (pSelectedColor && dbread::Bool(dbread::Find(option, SELECTED_ITEM_KEY))) {
            CKtvVariant tint;
            tint.AddToMap("color", *pSelectedColor);
            spIcon->SetPropertiesAsVariant(tint);
        }
    }
    std::shared_ptr<libzarn::IDisplayObject> spText = libzarn::CDisplayObject::GetChildByIndexPattern(pRow, "1");
    auto* pText = spText ? static_cast<libzarn::ITextField*>(
                               spText->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_TEXT_FIELD))
                         : nullptr;
    if (!pText)
        return;
    if (const CKtvVariant* pTextId = dbread::Find(option, "textId"); pTextId && pTextId->GetType() == CKtvVariant::Type::STRING)
        pText->SetTextLangId(pTextId->AsString());
    else
        pText->SetText(dbread::String(dbread::Find(option, "text")));
}

bool CKtvPokerTableLeaveSitOutListDataProvider::GetItemActionData(int nRow, int& nActionId, bool& bBroadcast)
{
    nActionId = 0;
    bBroadcast = false;
    Lock lock(m_mutex);
    const CKtvVariant* pOption = OptionAt(nRow);
    const CKtvVariant* pAction = pOption ? dbread::Find(*pOption, "actionId") : nullptr;
    if (!dbread::IsNumber(pAction) || dbread::Int64(pAction) <= 0 || dbread::Int64(pAction) > INT32_MAX)
        return false;
    nActionId = dbread::Int(pAction);
    bBroadcast = dbread::Bool(dbread::Find(*pOption, "broadcastAction"));
    return true;
}

bool CKtvPokerTableLeaveSitOutListDataProvider::GetItemSitOutMode(int nRow, int& nTarget)
{
    Lock lock(m_mutex);
    const CKtvVariant* pOption = OptionAt(nRow);
    const CKtvVariant* pMode = pOption ? dbread::Find(*pOption, "sitoutTargetMode") : nullptr;
    if (!dbread::IsNumber(pMode))
        return false;
    nTarget = dbread::Int(pMode);
    return true;
}

bool CKtvPokerTableLeaveSitOutListDataProvider::IsItemSelected(int nRow)
{
    Lock lock(m_mutex);
    const CKtvVariant* pOption = OptionAt(nRow);
    return pOption && dbread::Bool(dbread::Find(*pOption, SELECTED_ITEM_KEY));
}

void CKtvPokerTableLeaveSitOutListDataProvider::SelectItem(int nRow)
{
    {
        Lock lock(m_mutex);
        CKtvVariant* pChosen = OptionAt(nRow);
        if (!pChosen || !AllowsSelection(*pChosen))
            return;
        const bool bSelected = !dbread::Bool(dbread::Find(*pChosen, SELECTED_ITEM_KEY));
        for (int nOther = 0; nOther < static_cast<int>(m_vecVisibleRows.size()); ++nOther) {
            if (CKtvVariant* pOption = OptionAt(nOther); pOption && pOption != pChosen)
                pOption->AddToMap(SELECTED_ITEM_KEY, false);
        }
        pChosen->AddToMap(SELECTED_ITEM_KEY, bSelected);
    }
    NotifyObserversOnChanged();
}

void CKtvPokerTableLeaveSitOutListDataProvider::SelectItemsBySitoutTargetMode(int nTarget)
{
    bool bAnySet = false;
    {
        Lock lock(m_mutex);
        for (int nRow = 0; nRow < static_cast<int>(m_vecVisibleRows.size()); ++nRow) {
            CKtvVariant* pOption = OptionAt(nRow);
            const CKtvVariant* pMode = pOption ? dbread::Find(*pOption, "sitoutTargetMode") : nullptr;
            if (!dbread::IsNumber(pMode) || !AllowsSelection(*pOption))
                continue;
            pOption->AddToMap(SELECTED_ITEM_KEY, dbread::Int64(pMode) == nTarget);
            bAnySet = true;
        }
    }
    if (bAnySet)
        NotifyObserversOnChanged();
}

bool CKtvPokerTableLeaveSitOutListDataProvider::IsSitoutOptionsDisabled()
{
    Lock lock(m_mutex);
    return m_bSitoutOptionsDisabled;
}

void CKtvPokerTableLeaveSitOutListDataProvider::DisableSitoutOptions(bool bDisable)
{
    Lock lock(m_mutex);
    if (m_bSitoutOptionsDisabled == bDisable)
        return;
    m_bSitoutOptionsDisabled = bDisable;
    UpdateItemsByFilter();
}

void CKtvPokerTableLeaveSitOutListDataProvider::NotifyOrientationChanged(int nOrientation)
{
    {
        Lock lock(m_mutex);
        if (m_nOrientation == nOrientation)
            return;
        m_nOrientation = nOrientation;
    }
    UpdateItemsByFilter();
    NotifyObserversOnChanged();
}

} // namespace ktvpokerlib
