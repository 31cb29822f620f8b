// The game-type selector's rows: configuration read once, the available rows rebuilt from the filters, each row
// filled with its divider, background colour and logo for its position and the selection.

#include "pokerlib/ui/buyin/CZentrixBuyInPopupGameTypeSelectorDataProvider.h"

#include <algorithm>
#include <string>

#include "framework/app/CDevice.h"
#include "framework/app/CDisplayObjectsCreator.h"
#include "framework/displayobj/CDisplayObject.h"
#include "framework/displayobj/CLayoutParams.h"
#include "framework/displayobj/DisplayObjectInterfaces.h"
#include "framework/displayobj/images/IImage.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/utils/CKtvPokerLibHelpersCollection.h"
#include "shared/variant/CKtvObject.h"

namespace ktvpokerlib {

namespace {

using Object = std::shared_ptr<libzarn::IDisplayObject>;

// An empty map counts as nothing configured, just like a value of another type.
bool IsFilledMap(const CKtvVariant& value)
{
    return value.GetType() == CKtvVariant::Type::MAP && !value.AsMap().empty();
}

// The path under the key, and whether one is configured.
bool ReadPath(const CKtvVariant* pPatterns, const char* pszKey, std::vector<size_t>& vecOut)
{
    const CKtvVariant* pPath = pPatterns ? dbread::Find(*pPatterns, pszKey) : nullptr;
    // A missing key, a value that is not text and a text that gives no steps all end as false.
    // SPatterns keeps this answer beside the path, so rows never look up a child for a part that
    // was not configured.
    if (!pPath || pPath->GetType() != CKtvVariant::Type::STRING)
        return false;
    std::vector<uint64_t> vec;
    CKtvPokerLibHelpersCollection::ParseStringPathIntoIntArray(pPath->AsString(), vec);
    vecOut.assign(vec.begin(), vec.end());
    return !vecOut.empty();
}

// Null means that the row lacks this part, either by configuration or because the lookup found no
// child; FillRow then skips the part and fills the others.
Object ChildAt(libzarn::IDisplayObject* pRow, bool bConfigured, const std::vector<size_t>& vecPath)
{
    return bConfigured ? libzarn::CDisplayObject::GetChildByIntArrayPattern(pRow, vecPath) : nullptr;
}

bool IsTextTag(const CKtvVariant* pTag) { return pTag && pTag->GetType() == CKtvVariant::Type::STRING; }

// Whether every tag of the item is a text among the given tags; an empty list never matches.
bool TagsWithin(const CKtvVariant* pItemTags, const CZentrixBuyInPopupGameTypeSelectorDataProvider::Tags& vecTags)
{
    // The test runs one way: the item's tags must lie within the given ones, which may hold more.
    // An item tagged "a", "b" matches "a", "b", "c", while one tagged "a", "d" does not.
    if (!dbread::IsVector(pItemTags) || pItemTags->AsVector().empty())
        return false;
    for (const std::shared_ptr<CKtvVariant>& spTag : pItemTags->AsVector()) {
        // A null or non-text tag rejects the whole item rather than being skipped. In the given
        // list such tags are merely ignored.
        if (!IsTextTag(spTag.get()))
            return false;
        const bool bFound = std::any_of(vecTags.begin(), vecTags.end(), [&](const std::shared_ptr<CKtvVariant>& sp) {
            return IsTextTag(sp.get()) && sp->AsString() == spTag->AsString();
        });
        if (!bFound)
            return false;
    }
    return true;
}

} // namespace

// Nothing is stored until both row definitions are settled, so a failed call leaves the earlier
// state as it was. Success does not yet give any rows: GetCount changes only with
// RebuildAvailableItemsList.
bool CZentrixBuyInPopupGameTypeSelectorDataProvider::Initialize(const CKtvVariant& configuration,
                                                                const CKtvObject* pDefinitions)
{
    if (!pDefinitions || !IsFilledMap(configuration))
        return false;
    const CKtvVariant* pPrefix = dbread::Find(configuration, KEY_ITEM_DEF_PREFIX);
    if (!pPrefix || pPrefix->GetType() != CKtvVariant::Type::STRING || pPrefix->AsString().empty())
        return false;
    CKtvVariant landscape;
    CKtvVariant portrait;
    // The prefix is completed with the orientation's name: "row" looks up "rowLandscape", and
    // below "rowPortrait".
    if (!pDefinitions->GetParameter(pPrefix->AsString() + "Landscape", landscape) || !IsFilledMap(landscape))
        return false;
    if (!pDefinitions->GetParameter(pPrefix->AsString() + "Portrait", portrait) || !IsFilledMap(portrait))
        portrait = landscape;
    m_varItemDefLandscape = landscape;
    m_varItemDefPortrait = portrait;
    // Without a patterns entry the present patterns stay. With one, both orientations are
    // replaced, and a missing orientation gets patterns with every part switched off.
    if (const CKtvVariant* pPatterns = dbread::Find(configuration, KEY_ITEM_PATTERNS)) {
        m_patternsLandscape = ReadPatterns(dbread::Find(*pPatterns, "landscape"));
        m_patternsPortrait = ReadPatterns(dbread::Find(*pPatterns, "portrait"));
    }
    // Each present member value is passed as the fallback, so a key that is left out keeps the
    // default from the header.
    m_colItemNormal = dbread::UInt(dbread::Find(configuration, KEY_COLOR_ITEM_NORMAL), m_colItemNormal);
    m_colItemSelected = dbread::UInt(dbread::Find(configuration, KEY_COLOR_ITEM_SELECTED), m_colItemSelected);
    m_colTextureItemNormal =
        dbread::UInt(dbread::Find(configuration, KEY_COLOR_TEXTURE_NORMAL), m_colTextureItemNormal);
    m_colTextureItemSelected =
        dbread::UInt(dbread::Find(configuration, KEY_COLOR_TEXTURE_SELECTED), m_colTextureItemSelected);
    // At least one row fills the list: a smaller count would divide by zero or give negative shares.
    m_nMaxItemsCountToFit =
        std::max(1, dbread::Int(dbread::Find(configuration, KEY_MAX_ITEMS_TO_FIT), m_nMaxItemsCountToFit));
    // Only the source list is replaced here; the available rows still reflect the last rebuild.
    if (const CKtvVariant* pItems = dbread::Find(configuration, KEY_ITEMS))
        m_varItems = *pItems;
    m_eOrientation = libzarn::CDevice::GetInstance()->GetDeviceOrientation();
    return true;
}

CZentrixBuyInPopupGameTypeSelectorDataProvider::SPatterns CZentrixBuyInPopupGameTypeSelectorDataProvider::ReadPatterns(
    const CKtvVariant* pPatterns)
{
    SPatterns patterns;
    patterns.bDivider = ReadPath(pPatterns, PATTERN_DIVIDER, patterns.vecDivider);
    patterns.bBackground = ReadPath(pPatterns, PATTERN_BACKGROUND, patterns.vecBackground);
    patterns.bLogo = ReadPath(pPatterns, PATTERN_LOGO, patterns.vecLogo);
    return patterns;
}

bool CZentrixBuyInPopupGameTypeSelectorDataProvider::NotifyOrientationChanged(
    libzarn::IDevice::eDeviceOrientation eOrientation)
{
    {
            if (static_cast<int>(eOrientation) == m_eOrientation)
            return false;
        m_eOrientation = static_cast<int>(eOrientation);
    }
    // The orientation has to be stored before this call, because a row asked for in answer to it
    // picks its definition, its share and its patterns by m_eOrientation.
    NotifyObserversOnChanged();
    return true;
}

int32_t CZentrixBuyInPopupGameTypeSelectorDataProvider::GetSelectedItem()
{
    return m_nSelectedItem;
}

void CZentrixBuyInPopupGameTypeSelectorDataProvider::SetSelectedItem(int32_t nPosition)
{
    // No range check is made. A position outside the rows highlights no row and makes
    // GetSelectedItemGameTags answer false.
    m_nSelectedItem = nPosition;
}

int32_t CZentrixBuyInPopupGameTypeSelectorDataProvider::SetSelectedItemByGameTags(const Tags& vecTags)
{
    // The configured order decides when several rows match: for the tags "a", "b", a row tagged
    // "a" wins over a later one tagged "a", "b".
    for (int32_t n = 0; n < m_nAvailableCount; ++n) {
        if (TagsWithin(dbread::Find(*m_vecAvailableItems[static_cast<size_t>(n)], KEY_GAME_TAGS), vecTags)) {
            m_nSelectedItem = n;
            return n;
        }
    }
    return -1;
}

bool CZentrixBuyInPopupGameTypeSelectorDataProvider::GetSelectedItemGameTags(Tags& vecOut)
{
    // The upper bound matters after a rebuild, which keeps the selection: position 3 is outside
    // the list once only two rows are left.
    if (m_nSelectedItem < 0 || m_nSelectedItem >= m_nAvailableCount)
        return false;
    const CKtvVariant* pTags = dbread::Find(*m_vecAvailableItems[static_cast<size_t>(m_nSelectedItem)], KEY_GAME_TAGS);
    if (!dbread::IsVector(pTags))
        return false;
    // The output is cleared only once tags are found, so a false answer leaves the caller's vector
    // untouched.
    vecOut.clear();
    // A null tag becomes a default variant, which keeps the result free of null pointers.
    for (const std::shared_ptr<CKtvVariant>& spTag : pTags->AsVector())
        vecOut.push_back(std::make_shared<CKtvVariant>(spTag ? *spTag : CKtvVariant()));
    return true;
}

// The observers are not told here; the caller does that once the rows are complete, as the popup
// does for the daily specials message.
void CZentrixBuyInPopupGameTypeSelectorDataProvider::RebuildAvailableItemsList()
{
    // Both vectors are indexed by the same row position, so they are cleared and filled together.
    // A row without a logo still adds an empty text, or later logos would move to the wrong rows.
    m_vecAvailableItems.clear();
    m_vecAvailableLogos.clear();
    if (dbread::IsVector(&m_varItems)) {
        for (const std::shared_ptr<CKtvVariant>& spItem : m_varItems.AsVector()) {
            // Skipped items leave no gap: if the second of three items is filtered out, the third
            // becomes position 1.
            if (!dbread::IsMap(spItem.get()))
                continue;
            const CKtvVariant* pFilter = dbread::Find(*spItem, KEY_AVAILABILITY_FILTER);
            if (pFilter && !CKtvPokerLibHelpersCollection::IsPassedAvailabilityFilter(*pFilter, true))
                continue;
            m_vecAvailableItems.push_back(spItem);
            const CKtvVariant* pLogo = dbread::Find(*spItem, KEY_TEXTURE_LOGO);
            m_vecAvailableLogos.emplace_back(pLogo && pLogo->GetType() == CKtvVariant::Type::STRING
                                                 ? pLogo->AsString().c_str()
                                                 : "");
        }
    }
    m_nAvailableCount = static_cast<int32_t>(m_vecAvailableItems.size());
    // With no rows the shares keep their old values, which nothing reads, as GetDisplayObject then
    // refuses every position.
    if (m_nAvailableCount > 0) {
        // With room for 3 rows, 5 available rows take a third each and the list is longer than its
        // view, while 2 rows take half each and fill it.
        const float fShare = 1.0f / static_cast<float>(std::min(m_nMaxItemsCountToFit, m_nAvailableCount));
        m_fItemShareLandscape = fShare;
        m_fItemSharePortrait = fShare;
    }
}

int CZentrixBuyInPopupGameTypeSelectorDataProvider::GetCount()
{
    return m_nAvailableCount;
}

std::shared_ptr<libzarn::IDisplayObject> CZentrixBuyInPopupGameTypeSelectorDataProvider::GetDisplayObject(
    int nPosition, const std::shared_ptr<libzarn::IDisplayObject>& recycled)
{
    libzarn::CDisplayObjectsCreator* pCreator = GetDisplayObjectsCreator();
    // This range check also covers FillRow, which reads the logo by position without a test of its
    // own.
    if (!pCreator || nPosition < 0 || nPosition >= m_nAvailableCount)
        return {};
    const bool bLandscape = m_eOrientation == libzarn::IDevice::DEVICE_ORIENTATION_LANDSCAPE;
    Object spRow = recycled;
    if (!spRow) {
        spRow = pCreator->CreateDisplayObjectFromDefWithChildren(bLandscape ? m_varItemDefLandscape
                                                                            : m_varItemDefPortrait);
        if (!spRow)
            return {};
    }
    if (libzarn::CLayoutParams* pParams = spRow->GetLayoutParams()) {
        // Rows share the height in landscape and the width in portrait; the other fraction stays
        // as the definition gave it.
        float& fFraction = bLandscape ? pParams->m_fHeightFraction : pParams->m_fWidthFraction;
        const float fShare = bLandscape ? m_fItemShareLandscape : m_fItemSharePortrait;
        if (fFraction != fShare) {
            // The change is made on a copy and handed over through SetLayoutParams, and only when
            // the fraction differs from the share.
            libzarn::CLayoutParams params(*pParams);
            (bLandscape ? params.m_fHeightFraction : params.m_fWidthFraction) = fShare;
            spRow->SetLayoutParams(params);
        }
    }
    FillRow(spRow.get(), nPosition);
    return spRow;
}

void CZentrixBuyInPopupGameTypeSelectorDataProvider::FillRow(libzarn::IDisplayObject* pRow, int nPosition) const
{
    const SPatterns& patterns =
        m_eOrientation == libzarn::IDevice::DEVICE_ORIENTATION_LANDSCAPE ? m_patternsLandscape : m_patternsPortrait;
    const bool bSelected = nPosition == m_nSelectedItem;
    // A recycled row still shows the position it was last used for, so each state below is set
    // both ways, never only switched on.
    if (const Object spDivider = ChildAt(pRow, patterns.bDivider, patterns.vecDivider))
        spDivider->SetVisible(nPosition != 0);
    if (const Object spBackground = ChildAt(pRow, patterns.bBackground, patterns.vecBackground))
        spBackground->SetColor(bSelected ? m_colItemSelected : m_colItemNormal);
    const Object spLogo = ChildAt(pRow, patterns.bLogo, patterns.vecLogo);
    // The interface is a raw pointer into the object that spLogo holds, so spLogo has to live
    // until the last use of pLogo.
    auto* pLogo = spLogo ? static_cast<libzarn::IImage*>(spLogo->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_IMAGE))
                         : nullptr;
    if (!pLogo)
        return;
    const std::string& strLogo = m_vecAvailableLogos[static_cast<size_t>(nPosition)];
    // Without the clearing branch, a recycled row would go on showing the logo of another game
    // type.
    if (!strLogo.empty())
        pLogo->SetTexture(strLogo);
    else
        pLogo->ClearTexture();
    spLogo->SetColor(bSelected ? m_colTextureItemSelected : m_colTextureItemNormal);
    pLogo->SetBlackWhiteState(!bSelected);
}

} // namespace ktvpokerlib
