// The slide menu's items: definitions read once, the shown list rebuilt by the filters under the lock, and item
// views filled with the item's icons and label.

#include "pokerlib/ui/menus/CKtvGenericSlideMenuDataProvider.h"

#include <string>

#include "framework/app/CDevice.h"
#include "framework/app/CDisplayObjectsCreator.h"
#include "framework/displayobj/CDisplayObject.h"
#include "framework/displayobj/DisplayObjectInterfaces.h"
#include "framework/displayobj/images/IImage.h"
#include "framework/displayobj/text/ITextField.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/utils/CKtvPokerLibHelpersCollection.h"
#include "shared/variant/CKtvObject.h"

namespace ktvpokerlib {

namespace {

// Holds the configured items unchanged and shows a subset of them through a vector of indices, so
// filtering rewrites only the indices, and reads by shown position are translated through them.
// Initialization checks the definitions, stores them with one prepared face per configured item,
// then filters and notifies. A view is recycled or created from the stored orientation's
// definition and then filled from the face of its item. One mutex guards this state, and methods
// whose names end in Locked expect the caller to hold it.
bool IsKind(const CKtvVariant& value, CKtvVariant::Type type)
{
    return value.GetType() == type;
}

// The cast is unchecked, so the requested interface id and the cast type must change together. A
// missing child gives null, which FillView takes as nothing to fill.
libzarn::IImage* ImageOf(const std::shared_ptr<libzarn::IDisplayObject>& spChild)
{
    return spChild ? static_cast<libzarn::IImage*>(spChild->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_IMAGE))
                   : nullptr;
}

libzarn::ITextField* TextFieldOf(const std::shared_ptr<libzarn::IDisplayObject>& spChild)
{
    return spChild ? static_cast<libzarn::ITextField*>(
                         spChild->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_TEXT_FIELD))
                   : nullptr;
}

// The text under the key, or the shared empty text; no copy.
const TKtvString<char>& TextOf(const CKtvVariant& item, const char* pszKey)
{
    // Static because the function returns a reference: a local empty text would be gone before the
    // caller reads it. The other branch refers into the item, so the result must be used or copied
    // while the item still exists.
    static const TKtvString<char> strEmpty;
    const CKtvVariant* pValue = item.GetFromMap(pszKey);
    return pValue && pValue->GetType() == CKtvVariant::Type::STRING ? pValue->AsString() : strEmpty;
}

// An index path of the item view's tag, parsed once.
std::vector<size_t> PathOf(const CKtvVariant& patterns, const char* pszKey)
{
    std::vector<uint64_t> vec;
    // The parser writes uint64_t, which need not be the same type as size_t, so the numbers are
    // converted one by one into the vector type the paths are stored in.
    CKtvPokerLibHelpersCollection::ParseStringPathIntoIntArray(dbread::String(dbread::Find(patterns, pszKey)), vec);
    return std::vector<size_t>(vec.begin(), vec.end());
}

} // namespace

bool CKtvGenericSlideMenuDataProvider::Initialize(const CKtvObject& definitions, const TKtvString<char>& strPrefix)
{
    if (definitions.GetParameters().empty() || strPrefix.empty())
        return false;
    CKtvVariant items;
    CKtvVariant landscape;
    CKtvVariant portrait;
    // Names are the prefix and the fixed part joined: prefix "Menu" looks up "MenuItemsList". All
    // checks come before the first member is written, so a false result leaves the earlier items
    // and faces in place.
    if (!definitions.GetParameter(strPrefix + DEF_ITEMS_LIST, items) || !IsKind(items, CKtvVariant::Type::VECTOR))
        return false;
    if (!definitions.GetParameter(strPrefix + DEF_ITEM_OBJECT_LANDSCAPE, landscape) ||
        !IsKind(landscape, CKtvVariant::Type::MAP))
        return false;
    // Portrait is optional: when the parameter is absent the variant stays empty and Initialize
    // still succeeds, and only a portrait view later finds no definition.
    if (definitions.GetParameter(strPrefix + DEF_ITEM_OBJECT_PORTRAIT, portrait) &&
        !IsKind(portrait, CKtvVariant::Type::MAP))
        return false;
    {
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        m_varItemsList = items;
        // Has to follow the assignment of the list it reads, and stay under the same lock, since
        // faces are found by an item's index in that list.
        ReadItemFacesLocked();
        m_varItemObjectLandscape = landscape;
        m_varItemObjectPortrait = portrait;
        m_nOrientation = libzarn::CDevice::GetInstance()->GetDeviceOrientation();
    }
    // Called after the block because it notifies observers. The mutex is recursive, so a call
    // inside the block would work but would keep the outer lock held while the observers run.
    UpdateItemsByFilter();
    return true;
}

void CKtvGenericSlideMenuDataProvider::UpdateItemsByFilter()
{
    {
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        if (!IsKind(m_varItemsList, CKtvVariant::Type::VECTOR) || m_varItemsList.AsVector().empty())
            return;
        m_vecVisibleItems.clear();
        const CKtvVariant::VariantVector& vecItems = m_varItemsList.AsVector();
        for (size_t i = 0; i < vecItems.size(); ++i) {
            // This virtual call runs with the lock held, and an override may lock the mutex again,
            // which is why it is recursive. With five items of which 1 and 3 are rejected, the
            // vector becomes 0, 2, 4, and shown position 1 then means configured item 2.
            if (vecItems[i] && IsItemVisibleByFilter(*vecItems[i]))
                m_vecVisibleItems.push_back(i);
        }
    }
    NotifyObserversOnChanged();
}

// The base test looks only at the item and at no member, so it takes no lock. An item without an
// availability filter is shown.
bool CKtvGenericSlideMenuDataProvider::IsItemVisibleByFilter(const CKtvVariant& item)
{
    // Items that are not maps have nothing to show or do.
    if (!IsKind(item, CKtvVariant::Type::MAP))
        return false;
    const CKtvVariant* pFilter = item.GetFromMap(KEY_AVAILABILITY_FILTER);
    return !pFilter || CKtvPokerLibHelpersCollection::IsPassedAvailabilityFilter(*pFilter, true);
}

int CKtvGenericSlideMenuDataProvider::GetCount()
{
    // The count holds only for the moment of the call: a refilter may shorten the list before the
    // next request, so the position-based methods check their range again.
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    return static_cast<int>(m_vecVisibleItems.size());
}

// The pointer leads into m_varItemsList, so it is valid only until the lock is released or the
// list is replaced.
const CKtvVariant* CKtvGenericSlideMenuDataProvider::ShownItemLocked(int nPosition) const
{
    if (nPosition < 0 || static_cast<size_t>(nPosition) >= m_vecVisibleItems.size())
        return nullptr;
    const CKtvVariant::VariantVector& vecItems = m_varItemsList.AsVector();
    const size_t nIndex = m_vecVisibleItems[static_cast<size_t>(nPosition)];
    // The index is checked as well as the position, because Initialize replaces the list first and
    // rebuilds the indices under a later lock.
    return nIndex < vecItems.size() ? vecItems[nIndex].get() : nullptr;
}

int CKtvGenericSlideMenuDataProvider::ConfiguredIndexLocked(int nPosition) const
{
    if (nPosition < 0 || static_cast<size_t>(nPosition) >= m_vecVisibleItems.size())
        return -1;
    return static_cast<int>(m_vecVisibleItems[static_cast<size_t>(nPosition)]);
}

CKtvVariant CKtvGenericSlideMenuDataProvider::GetItem(int nPosition)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    const CKtvVariant* pItem = ShownItemLocked(nPosition);
    // The returned variant is constructed before the guard is destroyed, so the item is still
    // protected while it is read.
    return pItem ? *pItem : CKtvVariant();
}

std::shared_ptr<libzarn::IDisplayObject> CKtvGenericSlideMenuDataProvider::GetDisplayObject(
    int nPosition, const std::shared_ptr<libzarn::IDisplayObject>& recycled)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    return GetDisplayObjectLocked(nPosition, recycled);
}

std::shared_ptr<libzarn::IDisplayObject> CKtvGenericSlideMenuDataProvider::GetDisplayObjectLocked(
    int nPosition, const std::shared_ptr<libzarn::IDisplayObject>& recycled)
{
    libzarn::CDisplayObjectsCreator* pCreator = GetDisplayObjectsCreator();
    if (!pCreator)
        return {};
    // The faces follow the configured list one to one; a shown position is never an empty entry.
    const int nIndex = ConfiguredIndexLocked(nPosition);
    if (nIndex < 0 || static_cast<size_t>(nIndex) >= m_vecItemFaces.size())
        return {};
    std::shared_ptr<libzarn::IDisplayObject> spView = recycled;
    if (!spView) {
        // Only the landscape value selects the landscape definition; all other orientation values
        // use the portrait one. A recycled view skips this choice and is refilled as it is.
        const CKtvVariant& definition = m_nOrientation == libzarn::IDevice::DEVICE_ORIENTATION_LANDSCAPE
                                            ? m_varItemObjectLandscape
                                            : m_varItemObjectPortrait;
        if (!IsKind(definition, CKtvVariant::Type::MAP))
            return {};
        spView = pCreator->CreateDisplayObjectFromDefWithChildren(definition);
        if (!spView)
            return {};
    }
    // The paths come from the first view that gets here and serve all later ones, so both
    // orientation definitions must place these children alike.
    if (!m_bPatternsRead)
        ReadPatternsLocked(spView->GetTag());
    FillView(m_viewChildren.Of(spView, {&m_vecIconPath, &m_vecIconAuxPath, &m_vecTextPath}),
             m_vecItemFaces[static_cast<size_t>(nIndex)]);
    return spView;
}

void CKtvGenericSlideMenuDataProvider::ReadItemFacesLocked()
{
    m_vecItemFaces.clear();
    for (const auto& spItem : m_varItemsList.AsVector()) {
        SItemFace face;
        if (spItem && IsKind(*spItem, CKtvVariant::Type::MAP)) {
            face.strIcon = TextOf(*spItem, KEY_ICON);
            face.strIconAux = TextOf(*spItem, KEY_ICON_AUX);
            // The presence of the key decides, not its type: an item with both keys uses "textId",
            // and a "textId" that is not a string does not fall back to "text".
            face.bLabelIsKey = spItem->GetFromMap(KEY_TEXT_ID) != nullptr;
            face.strLabel = TextOf(*spItem, face.bLabelIsKey ? KEY_TEXT_ID : KEY_TEXT);
        }
        // Null and non-map entries add an empty face too. For map, null, map there are three
        // faces, so index 2 still finds the third item's face.
        m_vecItemFaces.push_back(std::move(face));
    }
}

void CKtvGenericSlideMenuDataProvider::ReadPatternsLocked(const CKtvVariant& tag)
{
    // Set before the early return, so a tag without patterns is examined once and the paths simply
    // stay empty.
    m_bPatternsRead = true;
    const CKtvVariant* pPatterns = dbread::Find(tag, KEY_PATTERNS);
    if (!dbread::IsMap(pPatterns))
        return;
    m_vecIconPath = PathOf(*pPatterns, KEY_ICON);
    m_vecIconAuxPath = PathOf(*pPatterns, KEY_ICON_AUX);
    m_vecTextPath = PathOf(*pPatterns, KEY_TEXT);
}

void CKtvGenericSlideMenuDataProvider::FillView(const std::vector<std::shared_ptr<libzarn::IDisplayObject>>& vecChildren,
                                                const SItemFace& face)
{
    // The children are read by fixed index, so the vector needs three entries, with null for a
    // missing child. Icons and label are set even when the face's text is empty, because a
    // recycled view still carries the previous item's values.
    if (libzarn::IImage* pIcon = ImageOf(vecChildren[0]))
        pIcon->SetTexture(face.strIcon);
    if (libzarn::IImage* pIconAux = ImageOf(vecChildren[1]))
        pIconAux->SetTexture(face.strIconAux);
    libzarn::ITextField* pLabel = TextFieldOf(vecChildren[2]);
    if (!pLabel)
        return;
    if (face.bLabelIsKey)
        pLabel->SetTextLangId(face.strLabel);
    else
        pLabel->SetText(face.strLabel);
}

bool CKtvGenericSlideMenuDataProvider::GetItemActionData(int nPosition, int& nActionId, bool& bBroadcast,
                                                         TKtvString<char>& strLinkId)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    const CKtvVariant* pItem = ShownItemLocked(nPosition);
    if (!pItem)
        return false;
    // A missing key skips the assignment. With nActionId preset to 0, an item that has only
    // "linkId" returns true and leaves nActionId at 0.
    if (const CKtvVariant* pValue = dbread::Find(*pItem, KEY_ACTION_ID))
        nActionId = dbread::Int(pValue, nActionId);
    if (const CKtvVariant* pValue = dbread::Find(*pItem, KEY_BROADCAST_ACTION))
        bBroadcast = dbread::Bool(pValue, bBroadcast);
    if (const CKtvVariant* pValue = dbread::Find(*pItem, KEY_LINK_ID))
        strLinkId = dbread::String(pValue, strLinkId);
    return true;
}

void CKtvGenericSlideMenuDataProvider::SetFilterValues(const CKtvVariant& values, bool bUpdate)
{
    if (!IsKind(values, CKtvVariant::Type::MAP))
        return;
    {
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        // Merges into the stored values: a and b stored, then a map with only b, leaves a as it
        // was. A null entry is skipped and so cannot remove a stored value.
        for (const auto& [strKey, spValue] : values.AsMap()) {
            if (spValue)
                m_varFilterValues.AddToMap(strKey.c_str(), *spValue);
        }
    }
    // Without bUpdate the values wait for the next refilter, which lets a subclass store them
    // under its own lock and refilter after releasing it.
    if (bUpdate)
        UpdateItemsByFilter();
}

void CKtvGenericSlideMenuDataProvider::ClearFilters()
{
    {
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        m_varFilterValues = CKtvVariant();
    }
    UpdateItemsByFilter();
}

CKtvVariant CKtvGenericSlideMenuDataProvider::GetFilterValues()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    return m_varFilterValues;
}

bool CKtvGenericSlideMenuDataProvider::NotifyOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation)
{
    {
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        // Comparing and storing under one lock means a repeated orientation returns false and
        // notifies nobody. The shown list is not rebuilt, since orientation only selects the
        // definition for new views.
        if (static_cast<int>(eOrientation) == m_nOrientation)
            return false;
        m_nOrientation = static_cast<int>(eOrientation);
    }
    NotifyObserversOnChanged();
    return true;
}

} // namespace ktvpokerlib
