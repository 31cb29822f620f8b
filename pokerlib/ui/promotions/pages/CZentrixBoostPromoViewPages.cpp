// The boost page: its configuration, the tier items per stage, the expiry text, showing and orientation changes.

#include "pokerlib/ui/promotions/pages/CZentrixBoostPromoViewPages.h"

#include "framework/app/FrameworkMessageIds.h"
#include "framework/displayobj/CDisplayObject.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/displayobj/text/ITextField.h"
#include "framework/stage/IStage.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/services/promotions/IPromotionProviderItem.h"
#include "pokerlib/services/promotions/IZentBoostPromotionProviderItem.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"
#include "pokerlib/ui/promotions/pages/CPromotionPageObjects.h"

namespace ktvpokerlib {

namespace {

using Objects = CPromotionPageObjects;

// Null, a non-map, a missing key and a value of another type all come back as an empty string, so
// callers test only for empty to learn that something is not configured.
TKtvString<char> StringOf(const CKtvVariant* pMap, const char* pszKey)
{
    const CKtvVariant* pValue = dbread::IsMap(pMap) ? dbread::Find(*pMap, pszKey) : nullptr;
    return pValue && pValue->GetType() == CKtvVariant::Type::STRING ? pValue->AsString() : TKtvString<char>();
}

TKtvString<char> PathOf(const CKtvVariant& patterns, const char* pszKey) { return StringOf(&patterns, pszKey); }

} // namespace

// No member is written until the last refusal has passed, so a failed call leaves the page as it
// was and may be repeated. Once a call has succeeded, m_bCreated refuses the next one.
bool CZentrixBoostPromoViewPages::Create(IPromotionProviderItem* pItem,
                                         const std::shared_ptr<libzarn::IDisplayObject>& spContainer,
                                         CKtvObject* pDefinitions)
{
    if (!pItem || !pDefinitions || !spContainer || m_bCreated || !spContainer->GetID() || !*spContainer->GetID())
        return false;
    const CKtvVariant* pCustom = pItem->GetPromotionProviderItemCustomDefData();
    // The custom data may name another family of layouts. The suffixes Landscape and Portrait are
    // added to the prefix, so both layouts come from the same family.
    TKtvString<char> strPrefix = StringOf(pCustom, "containerDefPrefix");
    if (strPrefix.empty())
        strPrefix = "defZentrixBoostPromoView";
    const CKtvVariant landscape = Objects::Definition(pDefinitions, strPrefix + "Landscape");
    const CKtvVariant configuration = Objects::Definition(pDefinitions, "defZentrixBoostPromoViewConfiguration");
    const CKtvVariant* pPatterns = dbread::IsMap(&configuration) ? dbread::Find(configuration, "childrenPatterns") : nullptr;
    const CKtvVariant* pLandscape = dbread::IsMap(pPatterns) ? dbread::Find(*pPatterns, "landscape") : nullptr;
    const CKtvVariant* pPortrait = dbread::IsMap(pPatterns) ? dbread::Find(*pPatterns, "portrait") : nullptr;
    // The landscape layout and its child patterns are needed on every device. Missing portrait
    // patterns are accepted only for device type 1, and slot 0 of the patterns then holds an empty
    // variant.
    if (landscape.GetType() == CKtvVariant::Type::NONE || !pLandscape || (!pPortrait && Objects::DeviceType() != 1))
        return false;
    m_aDefinitions[0] = Objects::Definition(pDefinitions, strPrefix + "Portrait");
    m_aDefinitions[1] = landscape;
    m_aPatterns[0] = pPortrait ? *pPortrait : CKtvVariant();
    m_aPatterns[1] = *pLandscape;
    // A null entry still adds a default colour, because FillItems uses the tier number as the
    // index into this list. With the entries A, null, C, tier 2 still gets C instead of falling
    // off the end.
    if (const CKtvVariant* pColours = dbread::Find(configuration, "itemWidgetColors"); dbread::IsVector(pColours)) {
        for (const std::shared_ptr<CKtvVariant>& spColour : pColours->AsVector())
            m_vecColours.push_back(spColour ? libzarn::CDisplayObject::ParseDefinitionFileColorValue(*spColour)
                                            : libzarn::SColor());
    }
    ReadItemData(pItem);
    m_strContainerId = spContainer->GetID();
    m_pStage = spContainer->GetStage();
    m_bCreated = true;
    return true;
}

// The tier list is cleared and read anew, with entries that are not numbers left out. Its order is
// the order in which FillItems looks up the rows. Prefixes missing from the custom data become
// empty, which makes FillText leave the layout's own text in place.
void CZentrixBoostPromoViewPages::ReadItemData(IPromotionProviderItem* pItem)
{
    m_pItem = pItem;
    void* pBoost = nullptr;
    m_pBoostItem = pItem->QueryInterface(IZentBoostPromotionProviderItem::IID, &pBoost) && pBoost
                       ? static_cast<IZentBoostPromotionProviderItem*>(pBoost)
                       : nullptr;
    const CKtvVariant* pCustom = pItem->GetPromotionProviderItemCustomDefData();
    m_vecTiers.clear();
    if (const CKtvVariant* pTiers = dbread::IsMap(pCustom) ? dbread::Find(*pCustom, "availableTiers") : nullptr;
        dbread::IsVector(pTiers)) {
        for (const std::shared_ptr<CKtvVariant>& spTier : pTiers->AsVector()) {
            if (spTier && dbread::IsNumber(spTier.get()))
                m_vecTiers.push_back(dbread::Int(spTier.get()));
        }
    }
    m_strInfoPrefix = StringOf(pCustom, "prefixLangIdInfoText");
    m_strGamesPrefix = StringOf(pCustom, "prefixLangIdGamesValue");
    m_strRewardPrefix = StringOf(pCustom, "prefixLangIdRewardValue");
}

// Null is ignored and the former item stays. A new item changes where the expiry date and the
// banner come from, while tiers and language prefixes remain as Create read them.
void CZentrixBoostPromoViewPages::SetPromotionProviderItem(IPromotionProviderItem* pItem)
{
    if (pItem)
        m_pItem = pItem;
}

bool CZentrixBoostPromoViewPages::GetPageBannerDefinition(CKtvVariant& out)
{
    return m_pItem && Objects::CopyBannerDefinition(m_pItem->GetPromotionProviderItemCustomDefData(), out);
}

// Orientation 2 selects the landscape layout and any other value the portrait one. FillItems runs
// only when a set came back with bFind raised; otherwise the set keeps the items and texts it
// already has.
void CZentrixBoostPromoViewPages::AssignObjects(libzarn::IStage* pStage, int nOrientation)
{
    bool bFind = false;
    m_pObjects = Objects::AssignSet(m_mapObjects, pStage, m_strContainerId, m_aDefinitions[nOrientation == 2 ? 1 : 0],
                                    m_strRootId, bFind);
    if (m_pObjects && bFind)
        FillItems(*m_pObjects, nOrientation);
}

// A language id is assigned instead of a finished string, which is why UpdateViewData need not
// touch the tier texts when the language changes. Objects that are not text fields, and empty
// prefixes, are skipped.
void CZentrixBoostPromoViewPages::FillText(libzarn::IDisplayObject* pText, const TKtvString<char>& strPrefix,
                                           int32_t nTier) const
{
    if (libzarn::ITextField* pField = Objects::AsText(pText); pField && !strPrefix.empty())
        pField->SetTextLangId(Objects::Numbered(strPrefix, nTier));
}

void CZentrixBoostPromoViewPages::FillItems(SObjects& objects, int nOrientation)
{
    libzarn::IDisplayObject* pRoot = objects.spRoot.get();
    objects.spReadMore = Objects::Find(pRoot, m_strRootId + "ReadMoreLayout");
    Objects::AttachLinkOpener(objects.spReadMore.get());
    objects.spExpiry = Objects::Find(pRoot, m_strRootId + "TextExpiredValue");
    // The patterns must be chosen by the same orientation rule as the layout in AssignObjects,
    // since they are paths into that layout's children.
    const CKtvVariant& patterns = m_aPatterns[nOrientation == 2 ? 1 : 0];
    // Emptied first so that filling the same set again does not append a second run of items.
    objects.vecItems.clear();
    for (int32_t nTier : m_vecTiers) {
        STierItem item;
        // Rows are found by the tier's value, not by its place in the list. The first tier without
        // an object ends the loop: with tiers 0, 1, 2 and no object for 1, only tier 0 is filled
        // and shown, even if an object for 2 exists.
        item.spItem = Objects::Find(pRoot, Objects::Numbered(m_strRootId + "Item", nTier));
        if (!item.spItem)
            break;
        item.spIcon = Objects::ChildAt(item.spItem.get(), PathOf(patterns, "icon"));
        item.spInfo = Objects::ChildAt(item.spItem.get(), PathOf(patterns, "textInfo"));
        item.spGames = Objects::ChildAt(item.spItem.get(), PathOf(patterns, "textGamesValue"));
        item.spReward = Objects::ChildAt(item.spItem.get(), PathOf(patterns, "textRewardValue"));
        // The sign is tested before the cast, because a negative tier would turn into a huge
        // index. With three colours, tiers 0 to 2 are tinted and tier 3 keeps the tint of the
        // layout.
        if (item.spIcon && nTier >= 0 && static_cast<size_t>(nTier) < m_vecColours.size())
            item.spIcon->SetColor(m_vecColours[static_cast<size_t>(nTier)]);
        FillText(item.spInfo.get(), m_strInfoPrefix, nTier);
        FillText(item.spGames.get(), m_strGamesPrefix, nTier);
        FillText(item.spReward.get(), m_strRewardPrefix, nTier);
        item.spItem->SetVisible(true);
        objects.vecItems.push_back(std::move(item));
    }
}

void CZentrixBoostPromoViewPages::UpdateViewData()
{
    if (!m_pObjects || !m_pItem)
        return;
    Objects::SetText(m_pObjects->spExpiry.get(), Objects::ExpiryText(m_pItem->GetPromotionProviderItemExpireDate()));
}

// True means the state has changed. When no object set can be had, the call returns false with
// m_bVisible still false, so a later Show(true) tries again.
bool CZentrixBoostPromoViewPages::Show(bool bShow)
{
    if (bShow == m_bVisible)
        return false;
    CKtvStageLock lock(m_pStage);
    if (bShow) {
        AssignObjects(m_pStage, Objects::DeviceOrientation());
        if (!m_pObjects)
            return false;
        // The expiry is written before the root is made visible, so the page does not appear with
        // an old date.
        UpdateViewData();
    }
    if (m_pObjects)
        Objects::SetVisible(m_pObjects->spRoot.get(), bShow);
    m_bVisible = bShow;
    return true;
}

// Only the root is hidden. Clearing m_bVisible here would make OnOrientationChanged return early
// and the page would not come back.
void CZentrixBoostPromoViewPages::OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation)
{
    if (!m_bVisible || !m_pObjects)
        return;
    CKtvStageLock lock(m_pStage);
    Objects::SetVisible(m_pObjects->spRoot.get(), false);
}

void CZentrixBoostPromoViewPages::OnOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation,
                                                       libzarn::IStage* pStage)
{
    // The stage is stored even while the page is hidden, because the next Show builds on whatever
    // m_pStage holds.
    m_pStage = pStage;
    if (!m_bVisible)
        return;
    CKtvStageLock lock(m_pStage);
    AssignObjects(m_pStage, static_cast<int>(eOrientation));
    if (!m_pObjects)
        return;
    UpdateViewData();
    Objects::SetVisible(m_pObjects->spRoot.get(), true);
}

// Only a language message without a sender is acted on, and only while the page is shown, as Show
// refreshes the expiry itself. The message is passed on in either case.
int CZentrixBoostPromoViewPages::OnMessage(libzarn::IDisplayObject* pSender, int nMessageId, const CKtvVariant&)
{
    if (!pSender && nMessageId == libzarn::ZRM_LANGUAGE_CHANGED && m_bVisible && m_pObjects) {
        CKtvStageLock lock(m_pStage);
        UpdateViewData();
    }
    return MESSAGE_PASSED_ON;
}

} // namespace ktvpokerlib
