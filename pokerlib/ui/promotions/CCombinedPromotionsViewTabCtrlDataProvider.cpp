// The promotions tab strip: templates and render data per orientation, the sorted item ids, the tabs painted from
// the items found again by id, and the weakly held observers.

#include "pokerlib/ui/promotions/CCombinedPromotionsViewTabCtrlDataProvider.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <utility>

#include "framework/app/CBoss.h"
#include "framework/app/CDevice.h"
#include "framework/app/CDisplayObjectsCreator.h"
#include "framework/displayobj/CDisplayObject.h"
#include "framework/displayobj/DisplayObjectInterfaces.h"
#include "framework/displayobj/images/IImage.h"
#include "framework/displayobj/text/ITextField.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/services/promotions/IPromotionProviderItem.h"
#include "pokerlib/services/promotions/IPromotionsHelperService.h"
#include "pokerlib/utils/CKtvPokerLibHelpersCollection.h"
#include "shared/variant/CKtvObject.h"

namespace ktvpokerlib {

namespace {

bool IsFilledMap(const CKtvVariant& value)
{
    return value.GetType() == CKtvVariant::Type::MAP && !value.AsMap().empty();
}

// Writes to out only on success, so a missing parameter leaves the caller's value as it was. A
// parameter of type NONE counts as missing.
bool ReadParameter(CKtvObject& definitions, const TKtvString<char>& strName, CKtvVariant& out)
{
    CKtvVariant value;
    if (!definitions.GetParameter(strName, value) || value.GetType() == CKtvVariant::Type::NONE)
        return false;
    out = CKtvVariant().CopyFrom(value);
    return true;
}

// An empty path means that the definition does not have this part. The null it gives is expected,
// and the painting code checks each part before using it.
std::shared_ptr<libzarn::IDisplayObject> TabChild(libzarn::IDisplayObject* pRoot, const TKtvString<char>& strPath)
{
    return pRoot && !strPath.empty() ? libzarn::CDisplayObject::GetChildByIndexPattern(pRoot, strPath) : nullptr;
}

// A missing map, key or string leaves out unchanged, so the record keeps its default. The two
// readers below follow the same rule.
void ReadPattern(const CKtvVariant* pPatterns, const char* pszKey, TKtvString<char>& out)
{
    const CKtvVariant* pValue = pPatterns ? dbread::Find(*pPatterns, pszKey) : nullptr;
    if (pValue && pValue->GetType() == CKtvVariant::Type::STRING)
        out = pValue->AsString();
}

void ReadColor(const CKtvVariant& map, const char* pszKey, libzarn::SColor& out)
{
    const CKtvVariant* pValue = dbread::Find(map, pszKey);
    // Goes through 64 bits because a colour with its top bit set does not fit a signed 32-bit
    // number: 4294967295 arrives as 0xFFFFFFFF.
    if (dbread::IsNumber(pValue))
        out = libzarn::SColor(static_cast<uint32_t>(dbread::Int64(pValue)));
}

void ReadRotation(const CKtvVariant& map, const char* pszKey, float& out)
{
    const CKtvVariant* pValue = dbread::Find(map, pszKey);
    if (dbread::IsNumber(pValue))
        out = static_cast<float>(dbread::Double(pValue));
}

// Holds copies of what the order depends on, so the comparison does not ask the items again and
// cannot see a value change in the middle of a sort.
struct SSortKey {
    int32_t nPriority;
    uint64_t nExpire;
    TKtvString<char> strId;
};

} // namespace

// Without an application instance there is no creator; MakeFrom and GetItemDisplayObject then
// return null instead of failing.
CCombinedPromotionsViewTabCtrlDataProvider::CCombinedPromotionsViewTabCtrlDataProvider()
{
    if (libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance())
        m_pCreator = pBoss->GetDisplayObjectsCreator();
}

CCombinedPromotionsViewTabCtrlDataProvider::~CCombinedPromotionsViewTabCtrlDataProvider()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutexObservers);
    m_vecObservers.clear();
}

// Keeps a weak reference, so registering does not prolong an observer's life. A second
// registration is ignored; otherwise the observer would be called twice per refresh.
void CCombinedPromotionsViewTabCtrlDataProvider::RegisterDataSetObserver(
    const std::shared_ptr<libzarn::IDataObserver>& spObserver)
{
    if (!spObserver)
        return;
    std::lock_guard<std::recursive_mutex> lock(m_mutexObservers);
    const bool bKnown = std::any_of(m_vecObservers.begin(), m_vecObservers.end(),
                                    [&](const auto& wpObserver) { return wpObserver.lock() == spObserver; });
    if (!bKnown)
        m_vecObservers.push_back(spObserver);
}

void CCombinedPromotionsViewTabCtrlDataProvider::UnregisterDataSetObserver(
    const std::shared_ptr<libzarn::IDataObserver>& spObserver)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutexObservers);
    const auto it = std::find_if(m_vecObservers.begin(), m_vecObservers.end(),
                                 [&](const auto& wpObserver) { return wpObserver.lock() == spObserver; });
    if (it != m_vecObservers.end())
        m_vecObservers.erase(it);
}

// Counts the ids of the last refresh, not the live items. An item dropped since then is still
// counted until the next refresh, and its lookup gives null.
int CCombinedPromotionsViewTabCtrlDataProvider::GetCount()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutexItems);
    return static_cast<int>(m_vecItemIds.size());
}

// Has to succeed before tabs can be asked for. The helper service, the templates and the
// orientation are set before the first refresh, because the refresh queries the service and its
// observers may request tabs at once.
bool CCombinedPromotionsViewTabCtrlDataProvider::Create(const TKtvString<char>& strPrefix, CKtvObject* pDefinitions)
{
    if (!pDefinitions || strPrefix.empty())
        return false;
    m_pHelper = CKtvPokerLibHelpersCollection::GetPromotionsHelperService();
    if (!m_pHelper || !SetupDefinitionData(strPrefix, pDefinitions))
        return false;
    libzarn::CDevice* pDevice = libzarn::CDevice::GetInstance();
    // Without a device, landscape is assumed, the orientation whose templates are mandatory.
    m_nOrientation = pDevice ? static_cast<int>(pDevice->GetDeviceOrientation()) : ORIENTATION_LANDSCAPE;
    RefreshProviderData();
    return true;
}

// Reads the templates and render data whose names start with the prefix, for example strPrefix +
// "LandscapeTabItem". Slot 0 is portrait and slot 1 landscape in all three vectors. The landscape
// templates are required and the portrait ones optional; of the render data, one orientation is
// enough.
bool CCombinedPromotionsViewTabCtrlDataProvider::SetupDefinitionData(const TKtvString<char>& strPrefix,
                                                                     CKtvObject* pDefinitions)
{
    if (!pDefinitions || strPrefix.empty())
        return false;
    m_vecItemTemplates.assign(2, CKtvVariant());
    m_vecNavigationTemplates.assign(2, CKtvVariant());
    if (!ReadParameter(*pDefinitions, strPrefix + "LandscapeTabItem", m_vecItemTemplates[1]))
        return false;
    // The result is ignored on purpose: an absent portrait template stays an empty variant, from
    // which MakeFrom makes no object.
    ReadParameter(*pDefinitions, strPrefix + "PortraitTabItem", m_vecItemTemplates[0]);
    if (!ReadParameter(*pDefinitions, strPrefix + "LandscapeTabNavigationItem", m_vecNavigationTemplates[1]))
        return false;
    ReadParameter(*pDefinitions, strPrefix + "PortraitTabNavigationItem", m_vecNavigationTemplates[0]);
    CKtvVariant portrait;
    CKtvVariant landscape;
    const bool bPortrait =
        ReadParameter(*pDefinitions, strPrefix + "PortraitTabItemRenderData", portrait) && IsFilledMap(portrait);
    const bool bLandscape =
        ReadParameter(*pDefinitions, strPrefix + "LandscapeTabItemRenderData", landscape) && IsFilledMap(landscape);
    if (!bPortrait && !bLandscape)
        return false;
    m_vecRenderData.clear();
    // Both records exist from here on, even if one is filled from the other below, so
    // GetRenderData needs no check for a missing record.
    m_vecRenderData.push_back(std::make_unique<__STabItemRenderData__>());
    m_vecRenderData.push_back(std::make_unique<__STabItemRenderData__>());
    if (bPortrait)
        FillTabItemRenderData(portrait, *m_vecRenderData[0]);
    if (bLandscape)
        FillTabItemRenderData(landscape, *m_vecRenderData[1]);
    // An orientation without data of its own takes over the other's paths, colours and rotations.
    // At least one was read, so the source is filled.
    if (!bPortrait)
        *m_vecRenderData[0] = *m_vecRenderData[1];
    if (!bLandscape)
        *m_vecRenderData[1] = *m_vecRenderData[0];
    return true;
}

// Transfers the render data into a record. In the colour pairs, index 0 is the normal and 1 the
// selected state, the order PaintItem relies on; in the rotations, 0 is the previous and 1 the
// next arrow. Absent keys leave the record's defaults.
void CCombinedPromotionsViewTabCtrlDataProvider::FillTabItemRenderData(const CKtvVariant& renderData,
                                                                       __STabItemRenderData__& record)
{
    if (renderData.GetType() != CKtvVariant::Type::MAP)
        return;
    const CKtvVariant* pPatterns = dbread::Find(renderData, "childrenPatterns");
    // Something other than a map is treated like a missing one; ReadPattern accepts the null and
    // leaves the paths alone.
    if (!dbread::IsMap(pPatterns))
        pPatterns = nullptr;
    ReadPattern(pPatterns, "itemBackground", record.itemBackground);
    ReadPattern(pPatterns, "iconPromo", record.iconPromo);
    ReadPattern(pPatterns, "iconAttention", record.iconAttention);
    ReadPattern(pPatterns, "containerProgress", record.containerProgress);
    ReadPattern(pPatterns, "backgroundProgress", record.backgroundProgress);
    ReadPattern(pPatterns, "textProgress", record.textProgress);
    ReadPattern(pPatterns, "navigationItemImage", record.navigationItemImage);
    ReadColor(renderData, "normalItemBackgroundColor", record.backgroundColor[0]);
    ReadColor(renderData, "selectedItemBackgroundColor", record.backgroundColor[1]);
    ReadColor(renderData, "normalItemPromoIconColor", record.iconColor[0]);
    ReadColor(renderData, "selectedItemPromoIconColor", record.iconColor[1]);
    ReadColor(renderData, "normalItemProgressBackgroundColor", record.progressColor[0]);
    ReadColor(renderData, "selectedItemProgressBackgroundColor", record.progressColor[1]);
    ReadRotation(renderData, "prevPageNavigationItemRotation", record.navigationRotation[0]);
    ReadRotation(renderData, "nextPageNavigationItemRotation", record.navigationRotation[1]);
}

// Rebuilds the sorted id list and then tells the observers. The ids are replaced under
// m_mutexItems, but that lock is released before the calls, so an observer that reads the list
// from OnChanged does not do so inside this function's lock.
void CCombinedPromotionsViewTabCtrlDataProvider::RefreshProviderData()
{
    {
        std::lock_guard<std::recursive_mutex> lock(m_mutexItems);
        std::vector<SSortKey> vecKeys;
        if (m_pHelper) {
            // The filter is read under the same lock that SetPromotionFilter takes, so it cannot
            // change during the query.
            for (IPromotionProviderItem* pItem : m_pHelper->GetActivePromotionProviderItemsList(&m_filter, true)) {
                SSortKey key{0, 0, {}};
                // An item without an id is left out, since tabs find their item again by id alone.
                if (!pItem || !pItem->GetPromotionProviderItemId(key.strId) || key.strId.empty())
                    continue;
                key.nPriority = pItem->GetPromotionProviderItemPriority();
                key.nExpire = pItem->GetPromotionProviderItemExpireDate();
                vecKeys.push_back(std::move(key));
            }
        }
        // The id decides last, so that tabs keep their places between refreshes.
        std::stable_sort(vecKeys.begin(), vecKeys.end(), [](const SSortKey& a, const SSortKey& b) {
            // The smaller priority number comes first, then the earlier expiry. Priority and
            // expiry (1, 500) for "b", (1, 500) for "a" and (0, 900) for "c" give the order c, a,
            // b.
            if (a.nPriority != b.nPriority)
                return a.nPriority < b.nPriority;
            if (a.nExpire != b.nExpire)
                return a.nExpire < b.nExpire;
            return a.strId < b.strId;
        });
        // Ids are kept instead of item pointers, so a provider may drop an item without leaving a
        // dangling pointer here.
        m_vecItemIds.clear();
        for (SSortKey& key : vecKeys)
            m_vecItemIds.push_back(std::move(key.strId));
    }
    std::vector<std::weak_ptr<libzarn::IDataObserver>> vecObservers;
    {
        std::lock_guard<std::recursive_mutex> lock(m_mutexObservers);
        // The calls below work on this copy, so an observer may register or unregister from within
        // OnChanged without disturbing the loop.
        vecObservers = m_vecObservers;
    }
    for (const auto& wpObserver : vecObservers)
        if (const auto spObserver = wpObserver.lock())
            spObserver->OnChanged();
}

// Only stores the filter. The tabs follow at the next RefreshProviderData, which the caller has to
// trigger.
void CCombinedPromotionsViewTabCtrlDataProvider::SetPromotionFilter(const SPromotionServiceFilter& filter)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutexItems);
    m_filter = filter;
}

// True means that the orientation changed and the tabs were refreshed; false means nothing was
// done.
bool CCombinedPromotionsViewTabCtrlDataProvider::NotifyOrientationChanged(
    libzarn::IDevice::eDeviceOrientation eOrientation)
{
    if (static_cast<int>(eOrientation) == m_nOrientation)
        return false;
    // Set before the refresh, because tabs requested by the observers take their template and
    // colours by this value.
    m_nOrientation = static_cast<int>(eOrientation);
    RefreshProviderData();
    return true;
}

// The caller must hold m_mutexItems. Asks the service for the item by id on each call, so the
// result is null for an index past the end and also for an item the service no longer gives.
IPromotionProviderItem* CCombinedPromotionsViewTabCtrlDataProvider::ResolveLocked(size_t nIndex) const
{
    if (!m_pHelper || nIndex >= m_vecItemIds.size())
        return nullptr;
    return m_pHelper->GetPromotionProviderItemById(m_vecItemIds[nIndex], false);
}

// Finds the tab for an id, or the first mission for the marker id. An empty or unknown id gives 0:
// with the ids a, b, c, the id "c" gives 2 and "x" gives 0. The result is therefore no proof that
// the item exists, and for an empty list 0 is not a valid index either.
int CCombinedPromotionsViewTabCtrlDataProvider::GetPromotionItemIndexById(const TKtvString<char>& strId)
{
    if (strId.empty())
        return 0;
    std::lock_guard<std::recursive_mutex> lock(m_mutexItems);
    const bool bMission = strId == FIRST_AVAILABLE_MISSION_ID;
    for (size_t i = 0; i < m_vecItemIds.size(); ++i) {
        if (!bMission) {
            if (m_vecItemIds[i] == strId)
                return static_cast<int>(i);
            continue;
        }
        // Whether an item is a mission can be told from the item alone, not from its id, so each
        // one is resolved; items that are gone are skipped.
        IPromotionProviderItem* pItem = ResolveLocked(i);
        if (pItem && pItem->IsPromotionProviderItemMission())
            return static_cast<int>(i);
    }
    return 0;
}

// The pointer is not owned, and the lock is released on return, so callers use it at once and ask
// again the next time.
IPromotionProviderItem* CCombinedPromotionsViewTabCtrlDataProvider::GetPromotionProviderItemByIndex(int nIndex)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutexItems);
    return nIndex < 0 ? nullptr : ResolveLocked(static_cast<size_t>(nIndex));
}

// Unlike the item lookup, this needs no live item: it still gives the id of one that was dropped
// after the refresh. An index out of range gives an empty string.
TKtvString<char> CCombinedPromotionsViewTabCtrlDataProvider::GetPromotionItemIdByIndex(int nIndex)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutexItems);
    if (nIndex < 0 || static_cast<size_t>(nIndex) >= m_vecItemIds.size())
        return {};
    return m_vecItemIds[static_cast<size_t>(nIndex)];
}

// Any orientation other than landscape uses the portrait record. Null before SetupDefinitionData
// has filled the records.
const CCombinedPromotionsViewTabCtrlDataProvider::__STabItemRenderData__*
CCombinedPromotionsViewTabCtrlDataProvider::GetRenderData(int nOrientation) const
{
    const size_t nSlot = nOrientation == ORIENTATION_LANDSCAPE ? 1 : 0;
    return nSlot < m_vecRenderData.size() ? m_vecRenderData[nSlot].get() : nullptr;
}

// Builds the text of the progress badge: 3 with limit 10 gives "3/10", 3 with limit 0 gives "3",
// and a negative value gives an empty text, meaning that there is no progress.
TKtvString<char> CCombinedPromotionsViewTabCtrlDataProvider::ProgressText(int32_t nValue, int32_t nLimit)
{
    if (nValue < 0)
        return {};
    char szText[24];
    // 11 characters hold any 32-bit number with its sign, so the conversion cannot fail, and 11 +
    // 1 + 11 = 23 fits the buffer of 24. No terminator is written; the string is built from the
    // two ends.
    char* pEnd = std::to_chars(szText, szText + 11, nValue).ptr;
    if (nLimit >= 1) {
        *pEnd++ = '/';
        pEnd = std::to_chars(pEnd, pEnd + 11, nLimit).ptr;
    }
    return TKtvString<char>(std::string(szText, pEnd));
}

std::shared_ptr<libzarn::IDisplayObject> CCombinedPromotionsViewTabCtrlDataProvider::MakeFrom(
    const CKtvVariant& definition) const
{
    // A template that was never read is not a map and ends here with null.
    if (!m_pCreator || definition.GetType() != CKtvVariant::Type::MAP)
        return nullptr;
    return m_pCreator->CreateDisplayObjectFromDefWithChildren(definition);
}

// Remembers the children of each tab, so that repainting does not search the paths every time. An
// entry is valid only for the same living object and the same orientation, since the paths can
// differ between the two.
const CCombinedPromotionsViewTabCtrlDataProvider::STabParts& CCombinedPromotionsViewTabCtrlDataProvider::PartsOf(
    const std::shared_ptr<libzarn::IDisplayObject>& spTab, const __STabItemRenderData__& record)
{
    // Inserts an empty entry for a new address. Its weak pointer counts as expired, so the
    // clean-up loop below compares the address too; without that it would erase the very entry
    // this reference points to.
    STabParts& entry = m_mapTabParts[spTab.get()];
    if (entry.wpTab.lock() == spTab && entry.nOrientation == m_nOrientation)
        return entry;
    // A tab seen for the first time (or a new object at a freed address): its parts are looked up once.
    for (auto it = m_mapTabParts.begin(); it != m_mapTabParts.end();)
        it = it->second.wpTab.expired() && it->first != spTab.get() ? m_mapTabParts.erase(it) : std::next(it);
    entry.wpTab = spTab;
    entry.nOrientation = m_nOrientation;
    // The order must match the PART_ indexes that PaintItem uses; a new part needs a place in
    // both.
    const TKtvString<char>* paths[PART_COUNT] = {&record.itemBackground,     &record.iconPromo,
                                                 &record.iconAttention,      &record.containerProgress,
                                                 &record.backgroundProgress, &record.textProgress};
    for (size_t i = 0; i < PART_COUNT; ++i)
        entry.parts[i] = TabChild(spTab.get(), *paths[i]);
    return entry;
}

// Brings a tab up to date with its item and its selected state. Tabs are reused for other items,
// so visibility is set both ways and not just switched on. Without an item only the background is
// coloured.
void CCombinedPromotionsViewTabCtrlDataProvider::PaintItem(const std::shared_ptr<libzarn::IDisplayObject>& spTab,
                                                          IPromotionProviderItem* pItem, bool bSelected)
{
    const __STabItemRenderData__* pRecord = GetRenderData(m_nOrientation);
    if (!pRecord)
        return;
    const STabParts& tab = PartsOf(spTab, *pRecord);
    const size_t s = bSelected ? 1 : 0;
    if (const auto& spBackground = tab.parts[PART_BACKGROUND])
        spBackground->SetColor(pRecord->backgroundColor[s]);
    if (!pItem)
        return;
    if (const auto& spIcon = tab.parts[PART_ICON]) {
        TKtvString<char> strIcon;
        auto* pImage = static_cast<libzarn::IImage*>(spIcon->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_IMAGE));
        // Without an icon id the texture stays as it is, while the colour is still set for the
        // selected state.
        if (pImage && pItem->GetPromotionProviderItemIconId(strIcon) && !strIcon.empty())
            pImage->SetTexture(strIcon);
        spIcon->SetColor(pRecord->iconColor[s]);
    }
    // Two numbers in one: the low 32 bits hold the value, the high 32 bits the limit.
    // 0x0000000A00000003 is value 3 with limit 10, shown as "3/10". With -1 both halves are -1, so
    // the text is empty and the badge hidden. The unsigned steps keep the shift free of sign bits.
    const int64_t llProgress = pItem->GetPromotionProviderItemProgressData();
    const auto nValue = static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(llProgress)));
    const auto nLimit = static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(llProgress) >> 32));
    if (const auto& spText = tab.parts[PART_PROGRESS_TEXT]) {
        if (auto* pText = static_cast<libzarn::ITextField*>(
                spText->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_TEXT_FIELD)))
            pText->SetText(ProgressText(nValue, nLimit));
    }
    // The container carries the whole badge, so hiding it is enough when there is no progress, and
    // the colour beneath it is then not touched.
    if (const auto& spContainer = tab.parts[PART_CONTAINER]) {
        if (nValue >= 0)
            if (const auto& spBackground = tab.parts[PART_PROGRESS_BACKGROUND])
                spBackground->SetColor(pRecord->progressColor[s]);
        spContainer->SetVisible(nValue >= 0);
    }
    if (const auto& spAttention = tab.parts[PART_ATTENTION])
        spAttention->SetVisible(pItem->HasActiveUserAttention());
}

// Gives the tab for an index: spReuse repainted if there is one, otherwise a new object from the
// template of the present orientation. Null means no creator, a bad index or no template.
std::shared_ptr<libzarn::IDisplayObject> CCombinedPromotionsViewTabCtrlDataProvider::GetItemDisplayObject(
    int nIndex, bool bSelected, std::shared_ptr<libzarn::IDisplayObject> spReuse)
{
    if (!m_pCreator || nIndex < 0 || nIndex >= GetCount())
        return nullptr;
    std::shared_ptr<libzarn::IDisplayObject> spTab = spReuse;
    if (!spTab && Slot() < m_vecItemTemplates.size())
        spTab = MakeFrom(m_vecItemTemplates[Slot()]);
    if (!spTab)
        return nullptr;
    // Taken after the object is made and held while it is painted. The list may have shrunk since
    // GetCount, but ResolveLocked checks the index again, and PaintItem accepts the null it may
    // give.
    std::lock_guard<std::recursive_mutex> lock(m_mutexItems);
    PaintItem(spTab, ResolveLocked(static_cast<size_t>(nIndex)), bSelected);
    return spTab;
}

// Makes a new arrow on each call; there is no reuse as with tabs. One template serves both
// directions, and the rotation from the render data turns its image for previous or next.
std::shared_ptr<libzarn::IDisplayObject> CCombinedPromotionsViewTabCtrlDataProvider::GetNavigationItemDisplayObject(
    bool bNext)
{
    if (Slot() >= m_vecNavigationTemplates.size())
        return nullptr;
    std::shared_ptr<libzarn::IDisplayObject> spItem = MakeFrom(m_vecNavigationTemplates[Slot()]);
    if (!spItem)
        return nullptr;
    const __STabItemRenderData__* pRecord = GetRenderData(m_nOrientation);
    // Without a path or a matching child the arrow is returned unturned.
    if (pRecord && !pRecord->navigationItemImage.empty())
        if (const auto spImage = TabChild(spItem.get(), pRecord->navigationItemImage))
            spImage->SetRotation(pRecord->navigationRotation[bNext ? 1 : 0]);
    return spItem;
}

} // namespace ktvpokerlib
