/*
 * Builds and colours the list items that stand for the sub-sections of the view's open section.
 * Initialize reads the item definitions, colours and child paths once; after that the list asks
 * for a count and for one object per position, and the view is asked each time for the names and
 * the current selection. The adapter keeps no copy of the selection, so items change colour when
 * the list requests them again. Items and paths are chosen by m_nOrientation, where 2 stands for
 * landscape and 1 for portrait.
 */
#include "client/lobby/playerProfile/gameLab/CGameLabSubSectionsListAdapter.h"

#include "client/lobby/playerProfile/gameLab/CLobbyPlayerProfileGameLabView.h"
#include "framework/app/CBoss.h"
#include "framework/app/CDevice.h"
#include "framework/app/CDisplayObjectsCreator.h"
#include "framework/assets/CLangLocalizer.h"
#include "framework/base/SColor.h"
#include "framework/displayobj/CDisplayObject.h"
#include "framework/displayobj/DisplayObjectInterfaces.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/displayobj/text/ITextField.h"
#include "pokerlib/db/DBValueReaders.h"
#include "shared/variant/CKtvObject.h"

namespace dbread = ktvpokerlib::dbread;

namespace {

libzarn::IDisplayObject* ByPath(libzarn::IDisplayObject* pItem, const TKtvString<char>& strPath)
{
    return pItem && !strPath.empty() ? libzarn::CDisplayObject::GetChildByIndexPattern(pItem, strPath).get() : nullptr;
}

// Entries of another type are skipped and the rest keep their order. Paths are appended, so data
// has to start out empty, as it does after the assign in Initialize.
void ReadOrientation(const CKtvVariant* pPatterns, CGameLabSubSectionsListAdapter::__SOrientationSpecificData__& data)
{
    if (!dbread::IsMap(pPatterns))
        return;
    if (const CKtvVariant* pName = dbread::Find(*pPatterns, "textName"); pName && pName->GetType() == CKtvVariant::Type::STRING)
        data.strTextName = pName->AsString();
    const CKtvVariant* pItems = dbread::Find(*pPatterns, "coloredItems");
    for (size_t n = 0; n < dbread::VectorSize(pItems); ++n) {
        const CKtvVariant* pPath = dbread::At(*pItems, n);
        if (pPath && pPath->GetType() == CKtvVariant::Type::STRING)
            data.vecColoredItems.push_back(pPath->AsString());
    }
}

} // namespace

CGameLabSubSectionsListAdapter::CGameLabSubSectionsListAdapter(CLobbyPlayerProfileGameLabView* pView) : m_pView(pView)
{
    if (libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance())
        m_pLocalizer = pBoss->GetLangLocalizer(libzarn::CBoss::DEFAULT_LANGUAGE_LOCALIZER_ID);
}

// The four parameters share strPrefix and differ in their suffix. A false result can come after
// the landscape item was stored, so an adapter that failed is to be dropped, as the view does.
bool CGameLabSubSectionsListAdapter::Initialize(CKtvObject* pDefinitions, const TKtvString<char>& strPrefix)
{
    if (!pDefinitions || strPrefix.empty())
        return false;
    CKtvVariant configuration;
    if (!pDefinitions->GetParameter(strPrefix + "DataProviderConfig", configuration) || !dbread::IsMap(&configuration))
        return false;
    CKtvVariant landscape;
    if (!pDefinitions->GetParameter(strPrefix + "ItemLandscape", landscape) || !dbread::IsMap(&landscape) ||
        landscape.AsMap().empty())
        return false;
    m_landscapeItem.CopyFrom(landscape);
    CKtvVariant portrait;
    libzarn::CDevice* pDevice = libzarn::CDevice::GetInstance();
    if (pDefinitions->GetParameter(strPrefix + "ItemPortrait", portrait) && dbread::IsMap(&portrait) &&
        !portrait.AsMap().empty())
        m_portraitItem.CopyFrom(portrait);
    else if (pDevice && pDevice->GetDeviceType() != libzarn::IDevice::DEVICE_TYPE_DESKTOP)
        return false;
    // Colours missing from the configuration keep the member's value, which is passed as the
    // fallback.
    m_uTextColorNormal = dbread::UInt(dbread::Find(configuration, "colorTextNormal"), m_uTextColorNormal);
    m_uTextColorSelected = dbread::UInt(dbread::Find(configuration, "colorTextSelected"), m_uTextColorSelected);
    m_uItemsColorNormal = dbread::UInt(dbread::Find(configuration, "colorItemsNormal"), m_uItemsColorNormal);
    m_uItemsColorSelected = dbread::UInt(dbread::Find(configuration, "colorItemsSelected"), m_uItemsColorSelected);
    m_nOrientation = pDevice ? static_cast<int32_t>(pDevice->GetDeviceOrientation()) : 2;
    // Index 0 is portrait and index 1 landscape. Both entries exist even without childrenPatterns;
    // the items then simply get no text and no colours.
    m_vecOrientationData.assign(2, {});
    if (const CKtvVariant* pPatterns = dbread::Find(configuration, "childrenPatterns"); dbread::IsMap(pPatterns)) {
        ReadOrientation(dbread::Find(*pPatterns, "portrait"), m_vecOrientationData[0]);
        ReadOrientation(dbread::Find(*pPatterns, "landscape"), m_vecOrientationData[1]);
    }
    return true;
}

// The new value is stored before the observers are told, so an item requested during the
// notification is already built for the new orientation.
bool CGameLabSubSectionsListAdapter::NotifyOrientationChanged(int nOrientation)
{
    if (nOrientation == m_nOrientation)
        return false;
    m_nOrientation = nOrientation;
    NotifyObserversOnChanged();
    return true;
}

// A missing view gives an empty list. GetDisplayObject relies on this: its range check then fails
// before the view is used.
int CGameLabSubSectionsListAdapter::GetCount()
{
    return m_pView ? m_pView->GetSubSectionsCount() : 0;
}

// An entry without a numeric type counts by its position, so the third entry yields 2. A negative
// position becomes a huge size_t, fails the bounds test and comes back unchanged.
int32_t CGameLabSubSectionsListAdapter::ItemType(int nPosition) const
{
    const CKtvVariant* pSection = m_pView ? m_pView->GetSectionConfiguration(m_pView->GetCurrentSection()) : nullptr;
    const CKtvVariant* pList = pSection ? dbread::Find(*pSection, "subSections") : nullptr;
    const CKtvVariant* pEntry =
        static_cast<size_t>(nPosition) < dbread::VectorSize(pList) ? dbread::At(*pList, static_cast<size_t>(nPosition)) : nullptr;
    const CKtvVariant* pType = dbread::IsMap(pEntry) ? dbread::Find(*pEntry, "type") : nullptr;
    return dbread::IsNumber(pType) ? dbread::Int(pType) : nPosition;
}

// Reuses the recycled object if there is one and otherwise creates it from the orientation's
// definition. A desktop adapter may have no portrait definition; the result is then null.
std::shared_ptr<libzarn::IDisplayObject> CGameLabSubSectionsListAdapter::GetDisplayObject(
    int nPosition, const std::shared_ptr<libzarn::IDisplayObject>& recycled)
{
    libzarn::CDisplayObjectsCreator* pCreator = GetDisplayObjectsCreator();
    if (!pCreator || nPosition < 0 || nPosition >= GetCount())
        return nullptr;
    std::shared_ptr<libzarn::IDisplayObject> spItem = recycled;
    if (!spItem) {
        const CKtvVariant& definition = m_nOrientation == 2 ? m_landscapeItem : m_portraitItem;
        spItem = dbread::IsMap(&definition) ? pCreator->CreateDisplayObjectFromDefWithChildren(definition) : nullptr;
        if (!spItem)
            return nullptr;
    }
    if (m_vecOrientationData.size() < 2)
        return spItem;
    // Colours are set in the unselected case too, because a recycled object may still carry those
    // of a selected item.
    const bool bSelected = ItemType(nPosition) == m_pView->GetCurrentSubSection();
    const __SOrientationSpecificData__& data = m_vecOrientationData[m_nOrientation == 1 ? 0 : 1];
    if (libzarn::IDisplayObject* pText = ByPath(spItem.get(), data.strTextName)) {
        if (auto* pField = static_cast<libzarn::ITextField*>(pText->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_TEXT_FIELD))) {
            const TKtvString<char> strLangId = m_pView->GetCurrentSectionSubSectionLangId(nPosition);
            // Without a localizer the language id itself is displayed.
            pField->SetText(m_pLocalizer ? m_pLocalizer->GetText(strLangId, true) : strLangId);
            pText->SetColor(libzarn::SColor(bSelected ? m_uTextColorSelected : m_uTextColorNormal));
        }
    }
    for (const TKtvString<char>& strPath : data.vecColoredItems) {
        if (libzarn::IDisplayObject* pObject = ByPath(spItem.get(), strPath))
            pObject->SetColor(libzarn::SColor(bSelected ? m_uItemsColorSelected : m_uItemsColorNormal));
    }
    return spItem;
}
