// The bonus-time page: its layout per stage and orientation, the read-more link, the data texts, the prizes list
// toggle and the two play buttons.

#include "pokerlib/ui/promotions/bonustime/CBonusTimePromoViewPage.h"

#include <cstdio>

#include "framework/app/CBoss.h"
#include "framework/app/CDevice.h"
#include "framework/app/CDisplayObjectsCreator.h"
#include "framework/app/FrameworkMessageIds.h"
#include "framework/assets/CLangLocalizer.h"
#include "framework/displayobj/CDisplayObject.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/displayobj/images/CImage.h"
#include "framework/displayobj/layouts/CScrollLayout.h"
#include "framework/displayobj/text/ITextField.h"
#include "framework/stage/IStage.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/services/promotions/IBonusTimePromotionProviderItem.h"
#include "pokerlib/services/promotions/IPromotionProviderItem.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"
#include "pokerlib/utils/CDateTimeUtil.h"
#include "shared/variant/CKtvObject.h"

namespace ktvpokerlib {

namespace {

using Object = std::shared_ptr<libzarn::IDisplayObject>;

// Gives null for an empty object. SetText below accepts null, so a layout may leave out a text
// without the callers having to check.
libzarn::ITextField* TextOf(const Object& spObject)
{
    return spObject ? static_cast<libzarn::ITextField*>(spObject->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_TEXT_FIELD))
                    : nullptr;
}

// The label's existence is checked first, so an unknown label gives an empty text.
TKtvString<char> Localized(const TKtvString<char>& strLabel)
{
    const libzarn::CLangLocalizer* pLocalizer = libzarn::CBoss::GetInstance()->GetLangLocalizer(nullptr);
    return pLocalizer && pLocalizer->IsLabelExists(strLabel) ? pLocalizer->GetText(strLabel, false) : TKtvString<char>();
}

void SetText(libzarn::ITextField* pText, const TKtvString<char>& strText)
{
    if (pText)
        pText->SetText(strText);
}

// Falls back to landscape when there is no device object, so that Show can still choose a layout.
int DeviceOrientation()
{
    libzarn::CDevice* pDevice = libzarn::CDevice::GetInstance();
    return pDevice ? static_cast<int>(pDevice->GetDeviceOrientation())
                   : static_cast<int>(libzarn::IDevice::DEVICE_ORIENTATION_LANDSCAPE);
}

} // namespace

CBonusTimePromoViewPage::CBonusTimePromoViewPage() = default;

CBonusTimePromoViewPage::~CBonusTimePromoViewPage() = default;

// The default theme, or none, uses the plain link id; another theme is appended. With base "rules"
// and default "classic", "classic" gives "rules" and "neon" gives "rules_neon". The comparison is
// exact, so letter case counts.
TKtvString<char> CBonusTimePromoViewPage::ReadMoreLinkId(const TKtvString<char>& strBase, const TKtvString<char>& strTheme,
                                                         const TKtvString<char>& strDefaultTheme)
{
    if (strTheme.empty() || strTheme == strDefaultTheme)
        return strBase;
    return strBase + "_" + strTheme;
}

// Checks everything before it stores anything, so a failed call leaves the page unchanged. It is
// refused once a stage is set. The item and the definitions are kept as raw pointers and must
// outlive their use here. No display objects are built yet; that waits for Show.
bool CBonusTimePromoViewPage::Create(IPromotionProviderItem* pItem,
                                     const std::shared_ptr<libzarn::IDisplayObject>& pagesContainer,
                                     CKtvObject* pDefinitions)
{
    if (!pItem || !pDefinitions || !pagesContainer || m_pStage || !pagesContainer->GetStage())
        return false;
    const char* pszId = pagesContainer->GetID();
    if (!pszId || !*pszId)
        return false;
    // The configuration is reached in two steps: the item's custom data names a definition by
    // string id, and that id is looked up in pDefinitions.
    const CKtvVariant* pCustom = pItem->GetPromotionProviderItemCustomDefData();
    const CKtvVariant* pConfigurationId = pCustom ? dbread::Find(*pCustom, "pageConfigurationDefId") : nullptr;
    CKtvVariant configuration;
    if (!pConfigurationId || pConfigurationId->GetType() != CKtvVariant::Type::STRING ||
        !pDefinitions->GetParameter(pConfigurationId->AsString(), configuration))
        return false;
    m_configuration = configuration;
    m_pDefinitions = pDefinitions;
    // The container is remembered by id, not by pointer, because AssignObjects has to find it
    // again on whichever stage is in use.
    m_strContainerId = pszId;
    m_pStage = pagesContainer->GetStage();
    SetPromotionProviderItem(pItem);
    return true;
}

// The two pointers are views of one item and are set together or not at all: an item without the
// bonus-time interface clears both. The display is not refreshed here.
void CBonusTimePromoViewPage::SetPromotionProviderItem(IPromotionProviderItem* pItem)
{
    m_pGenericItem = pItem;
    m_pItem = pItem ? static_cast<IBonusTimePromotionProviderItem*>(
                          pItem->QueryProviderItemInterface(IBonusTimePromotionProviderItem::IID))
                    : nullptr;
    if (!m_pItem)
        m_pGenericItem = nullptr;
}

// Picks the banner by the item's lowercase theme from the "cpViewBannerTextures" map. If a step
// fails it returns false and leaves out untouched.
bool CBonusTimePromoViewPage::GetPageBannerDefinition(CKtvVariant& out)
{
    if (!m_pItem || !m_pGenericItem)
        return false;
    const CKtvVariant* pCustom = m_pGenericItem->GetPromotionProviderItemCustomDefData();
    const CKtvVariant* pBanners = pCustom ? dbread::Find(*pCustom, "cpViewBannerTextures") : nullptr;
    const CKtvVariant* pThemed =
        dbread::IsMap(pBanners) ? dbread::Find(*pBanners, m_pItem->GetThemeLowercase().c_str()) : nullptr;
    if (!pThemed)
        return false;
    out = *pThemed;
    return true;
}

// Returns true only if the visibility really changed. When showing, the objects are assigned and
// filled before the root is made visible, so stale or empty texts don't appear. If no set can be
// built, m_bVisible stays false and a later call can try again.
bool CBonusTimePromoViewPage::Show(bool bShow)
{
    if (bShow == m_bVisible || !m_pStage)
        return false;
    CKtvStageLock lock(m_pStage);
    if (bShow) {
        AssignObjects(m_pStage, DeviceOrientation());
        if (!m_pCurrentSet)
            return false;
        UpdateViewData();
        UpdatePrizesContainerVisibility();
    } else {
        ResetTextFields();
    }
    if (m_pCurrentSet && m_pCurrentSet->spRoot)
        m_pCurrentSet->spRoot->SetVisible(bShow);
    m_bVisible = bShow;
    return true;
}

// Makes the set for pStage current, in one of three ways: a cached set with a root is reused as it
// is, a cached set without one looks its root up again by id, and an unknown stage gets a new
// layout built from its definition. nOrientation has no effect on a reused set.
void CBonusTimePromoViewPage::AssignObjects(libzarn::IStage* pStage, int nOrientation)
{
    if (!pStage)
        return;
    // find is used rather than operator[], which would add an empty pointer for an unknown stage,
    // and the next line would then dereference it on a later call.
    const auto it = m_mapSets.find(pStage);
    if (it != m_mapSets.end() && it->second->spRoot) {
        m_pCurrentSet = it->second.get();
        return;
    }
    SDisplayObjectsSet* pSet = it != m_mapSets.end() ? it->second.get() : nullptr;
    if (pSet) {
        pSet->spRoot = m_strRootId.empty() ? nullptr : pStage->GetDisplayObjectPtr(std::string(m_strRootId.c_str()));
    } else {
        // Cleared before the build, so a failure leaves no current set instead of one that belongs
        // to another stage. Show takes the null as its sign of failure.
        m_pCurrentSet = nullptr;
        // The layout's name is the prefix, from the configuration if given there, plus the
        // orientation: a prefix "Page" gives "PageLandscape" or "PagePortrait".
        TKtvString<char> strName = DEFAULT_CONTAINER_DEF_PREFIX;
        if (const CKtvVariant* pPrefix = dbread::Find(m_configuration, "pageContainerDefPrefix");
            pPrefix && pPrefix->GetType() == CKtvVariant::Type::STRING)
            strName = pPrefix->AsString();
        strName += nOrientation == libzarn::IDevice::DEVICE_ORIENTATION_LANDSCAPE ? "Landscape" : "Portrait";
        CKtvVariant layout;
        const Object spContainer = pStage->GetDisplayObjectPtr(std::string(m_strContainerId.c_str()));
        libzarn::CDisplayObjectsCreator* pCreator = libzarn::CBoss::GetInstance()->GetDisplayObjectsCreator();
        if (!m_pDefinitions || !m_pDefinitions->GetParameter(strName, layout) ||
            layout.GetType() != CKtvVariant::Type::MAP || layout.AsMap().empty() || !spContainer || !pCreator)
            return;
        const Object spRoot = pCreator->CreateDisplayObjectFromDefWithChildren(layout);
        if (!spRoot)
            return;
        // The id of the first root built is kept for the lookup by id above; roots built later for
        // other stages don't replace it.
        if (m_strRootId.empty() && spRoot->GetID())
            m_strRootId = spRoot->GetID();
        // Hidden before it joins the container, so the unfilled layout isn't seen; Show or
        // OnOrientationChanged turns it on.
        spRoot->SetVisible(false);
        spContainer->AddChild(spRoot, true);
        // The map entry is made only after the root exists, so a failed build leaves nothing
        // behind and the next call starts afresh.
        std::unique_ptr<SDisplayObjectsSet>& upSet = m_mapSets[pStage];
        upSet = std::make_unique<SDisplayObjectsSet>();
        pSet = upSet.get();
        pSet->spRoot = spRoot;
    }
    if (!pSet->spRoot)
        return;
    AssignChildren(*pSet, nOrientation);
    AssignReadMoreLink(*pSet);
    m_pCurrentSet = pSet;
}

// Finds the page's parts through index patterns from the configuration, so a layout can move them
// without a code change. The raw pointers stored here don't own their objects and must not be used
// after the tree under spRoot is gone.
void CBonusTimePromoViewPage::AssignChildren(SDisplayObjectsSet& set, int nOrientation)
{
    set.pScroll = dynamic_cast<libzarn::CScrollLayout*>(set.spRoot.get());
    const CKtvVariant* pAll = dbread::Find(m_configuration, "childrenPatterns");
    // The list holds two maps: index 1 for landscape, index 0 otherwise. If the right one isn't a
    // map, the method stops with just the scroll pointer set.
    const CKtvVariant* pPatterns =
        dbread::IsVector(pAll) ? dbread::At(*pAll, nOrientation == libzarn::IDevice::DEVICE_ORIENTATION_LANDSCAPE ? 1 : 0)
                               : nullptr;
    if (!dbread::IsMap(pPatterns))
        return;
    // A key that is missing or isn't a string gives an empty object, so parts are optional and
    // each use has to allow for null.
    auto child = [&](const char* pszKey) -> Object {
        const CKtvVariant* pPattern = dbread::Find(*pPatterns, pszKey);
        return pPattern && pPattern->GetType() == CKtvVariant::Type::STRING
                   ? libzarn::CDisplayObject::GetChildByIndexPattern(set.spRoot.get(), pPattern->AsString())
                   : nullptr;
    };
    // The root itself may be the scroll layout; a separate "containerScroll" child takes its place
    // only if it really is one.
    if (auto* pScroll = dynamic_cast<libzarn::CScrollLayout*>(child("containerScroll").get()))
        set.pScroll = pScroll;
    set.spButtonExpandPrizes = child("buttonExpandPrizes");
    set.pExpandIndicator = dynamic_cast<libzarn::CImage*>(child("imageExpandPrizesIndicator").get());
    set.spPrizesContainer = child("containerPrizes");
    set.spPrizesObject = child("textPrizes");
    set.pPrizes = TextOf(set.spPrizesObject);
    set.pDescription = TextOf(child("textDescription"));
    set.spProgressObject = child("textProgress");
    set.pProgress = TextOf(set.spProgressObject);
    set.spButtonPlayEligibleGame = child("buttonPlayEligibleGame");
    set.spBrokenGamesContainer = child("containerBrokenGames");
    set.pBrokenGames = TextOf(child("textBrokenGames"));
    set.spButtonPlayBrokenGames = child("buttonPlayBrokenGames");
    set.pExpired = TextOf(child("textExpired"));
    set.spReadMore = child("containerReadMoreLayout");
}

// Puts the themed link id into the read-more object's tag and adds the application's link-opening
// listener. AssignObjects skips this when it reuses a set, so the listener isn't added again on
// every Show.
void CBonusTimePromoViewPage::AssignReadMoreLink(SDisplayObjectsSet& set)
{
    const CKtvVariant* pBase = dbread::Find(m_configuration, "baseTagLinkId");
    if (!set.spReadMore || !pBase || pBase->GetType() != CKtvVariant::Type::STRING)
        return;
    const TKtvString<char> strTheme = m_pItem ? m_pItem->GetThemeLowercase() : TKtvString<char>();
    const TKtvString<char> strDefault = m_pItem ? m_pItem->GetDefaultTheme() : TKtvString<char>();
    // The tag is worked on as a local variant, so it has to be written back with SetTag. Entries
    // already in a map tag are kept; a tag of another type is replaced by an empty map.
    CKtvVariant tag = set.spReadMore->GetTag();
    if (tag.GetType() != CKtvVariant::Type::MAP)
        tag = CKtvVariant(CKtvVariant::VariantMap());
    tag.AddToMap("linkId", ReadMoreLinkId(pBase->AsString(), strTheme, strDefault));
    set.spReadMore->SetTag(tag);
    if (auto spListener = CKtvPokerLibApplicationFactory::GetAppTounchEndForLinkOpenEventListener())
        set.spReadMore->AddEventListener(spListener);
}

// Fills the texts from the item's current data. If the promo data can't be read, it leaves before
// touching anything and the earlier texts stay. It doesn't decide whether the prizes are expanded;
// UpdatePrizesContainerVisibility does.
void CBonusTimePromoViewPage::UpdateViewData()
{
    if (!m_pCurrentSet || !m_pItem || !m_pGenericItem)
        return;
    IBonusTimePromotionProviderItem::SBonusTimePromoData data;
    if (!m_pItem->GetPromoData(data))
        return;
    SDisplayObjectsSet& set = *m_pCurrentSet;
    TKtvString<char> strPrizes;
    for (const int32_t nPrize : data.m_vecPrizes) {
        // The longest label is 22 characters plus at most 11 for the number and the terminator, 34
        // in all, so it fits in the buffer.
        char szLabel[48];
        std::snprintf(szLabel, sizeof(szLabel), "bonustime.prizes.prize%d", static_cast<int>(nPrize));
        // The line break goes before each entry except the first, so two prizes give "- A", a
        // break, "- B", with none at the end.
        strPrizes += TKtvString<char>(strPrizes.empty() ? "" : "\n") + "- " + Localized(szLabel);
    }
    SetText(set.pPrizes, strPrizes);
    SetText(set.pDescription, Localized(TKtvString<char>("bonustime.text.description.") + m_pItem->GetThemeLowercase()));
    const int64_t nProgress = m_pGenericItem->GetPromotionProviderItemProgressData();
    if (set.pProgress) {
        // A negative value means there is no progress to show. It must be caught before unpacking:
        // -1 would come out as "-1/-1".
        if (nProgress < 0) {
            set.pProgress->SetText("");
        } else {
            char szProgress[32];
            // Two 32-bit numbers are packed into one: the low half is the progress, the high half
            // the target. 0x0000000A00000003 gives "3/10".
            std::snprintf(szProgress, sizeof(szProgress), "%d/%d", static_cast<int32_t>(nProgress & 0xffffffff),
                          static_cast<int32_t>(static_cast<uint64_t>(nProgress) >> 32));
            set.pProgress->SetText(szProgress);
        }
        if (set.spProgressObject)
            set.spProgressObject->SetVisible(nProgress >= 0);
    }
    const int32_t nBroken = data.m_nBrokenGame;
    // The container and its text follow the same test, so with a count of 0 or less the area is
    // hidden and the text emptied.
    if (set.spBrokenGamesContainer)
        set.spBrokenGamesContainer->SetVisible(nBroken > 0);
    CKtvVariant::VariantVector vecCount{std::make_shared<CKtvVariant>(TKtvString<char>(std::to_string(nBroken).c_str()))};
    // The count is passed as a one-element tag list to be merged into the localized sentence,
    // which leaves the word order to each language.
    SetText(set.pBrokenGames,
            nBroken > 0 ? FormatStringWithTags(Localized("bonustime.text.brokenGamesAvailable").c_str(), vecCount)
                        : TKtvString<char>());
    // The expiry is unsigned while the formatter is given a signed value. Limiting it to INT64_MAX
    // first keeps a very large time from turning negative in the cast.
    const uint64_t ullExpiry = m_pGenericItem->GetPromotionProviderItemExpireDate();
    SetText(set.pExpired, CDateTimeUtil::FormatTimestamp(ullExpiry > static_cast<uint64_t>(INT64_MAX)
                                                             ? INT64_MAX
                                                             : static_cast<int64_t>(ullExpiry),
                                                         "%Y-%m-%d  %H:%M", true, true, false));
}

// Folds the prizes text and turns the indicator, but leaves the container visible, whether folded
// or not. A layout without the expand button counts as expanded, as there would be no way to open
// it.
void CBonusTimePromoViewPage::UpdatePrizesContainerVisibility()
{
    if (!m_pCurrentSet || !m_pCurrentSet->spPrizesContainer)
        return;
    SDisplayObjectsSet& set = *m_pCurrentSet;
    const bool bExpanded = !set.spButtonExpandPrizes || set.spButtonExpandPrizes->GetSelectedState();
    if (set.pExpandIndicator)
        set.pExpandIndicator->SetFlipTextureV(bExpanded);
    if (set.spPrizesObject)
        set.spPrizesObject->SetVisible(bExpanded);
    set.spPrizesContainer->SetVisible(true);
}

// Empties the texts of a page being hidden. The prizes text is left alone; UpdateViewData rewrites
// it the next time its data can be read.
void CBonusTimePromoViewPage::ResetTextFields()
{
    if (!m_pCurrentSet)
        return;
    SetText(m_pCurrentSet->pDescription, "");
    SetText(m_pCurrentSet->pProgress, "");
    SetText(m_pCurrentSet->pBrokenGames, "");
    SetText(m_pCurrentSet->pExpired, "");
}

// The button's selected state is the only record of the expanded state, so it is flipped before
// the update reads it. pButton must not be null; OnMessage passes on a sender it has already
// checked.
void CBonusTimePromoViewPage::OnButtonExpandPrizesLButtonUp(libzarn::IDisplayObject* pButton)
{
    CKtvStageLock lock(m_pStage);
    pButton->SetSelectedState(!pButton->GetSelectedState());
    UpdatePrizesContainerVisibility();
}

void CBonusTimePromoViewPage::OnButtonPlayEligibleGameLButtonUp(libzarn::IDisplayObject*)
{
    if (!m_pItem)
        return;
    // Asks only for games of the Zentrix table type; an id of 0 means none is eligible, and the
    // press then has no effect.
    const uint32_t uGameId = m_pItem->GetFirstEligibleGameId(POKER_TABLE_TYPE_ZENTRIX);
    if (uGameId == 0)
        return;
    CKtvVariant payload;
    payload.AddToMap("selectGameId", uGameId);
    libzarn::CBoss::GetInstance()->PostMessageRootWindow(nullptr, ZRM_KTVPOKERLIB_SELECT_ZENTRIX_GAME, payload);
}

// Sends the promotion's own id rather than a game id, and broadcasts it instead of posting it to
// the root window as the other play button does. Without an id nothing is sent.
void CBonusTimePromoViewPage::OnButtonPlayBrokenGamesLButtonUp(libzarn::IDisplayObject*)
{
    TKtvString<char> strId;
    if (!m_pItem || !m_pGenericItem || !m_pGenericItem->GetPromotionProviderItemId(strId))
        return;
    CKtvVariant payload;
    payload.AddToMap("promoGameId", strId);
    libzarn::CBoss::GetInstance()->BroadcastFrameworkMessage(ZRM_KTVPOKERLIB_PROMO_GAME_LAUNCH, payload);
}

// Clicks on the three buttons are consumed. Messages without a sender refresh the texts but are
// still passed on. A hidden page ignores both, which is why Show fills the texts again.
int CBonusTimePromoViewPage::OnMessage(libzarn::IDisplayObject* pSender, int nMessageId, const CKtvVariant&)
{
    if (!m_bVisible || !m_pCurrentSet)
        return MESSAGE_PASSED_ON;
    SDisplayObjectsSet& set = *m_pCurrentSet;
    // The sender must be non-null here: a button missing from the layout is a null pointer too,
    // and would otherwise match it.
    if (pSender && nMessageId == libzarn::ZRM_LCLICK_END) {
        if (pSender == set.spButtonExpandPrizes.get()) {
            OnButtonExpandPrizesLButtonUp(pSender);
            return MESSAGE_CONSUMED;
        }
        if (pSender == set.spButtonPlayEligibleGame.get()) {
            OnButtonPlayEligibleGameLButtonUp(pSender);
            return MESSAGE_CONSUMED;
        }
        if (pSender == set.spButtonPlayBrokenGames.get()) {
            OnButtonPlayBrokenGamesLButtonUp(pSender);
            return MESSAGE_CONSUMED;
        }
        return MESSAGE_PASSED_ON;
    }
    if (!pSender && (nMessageId == ZRM_KTVPOKERLIB_BONUSTIME_PROMO_UPDATED || nMessageId == libzarn::ZRM_LANGUAGE_CHANGED)) {
        CKtvStageLock lock(m_pStage);
        UpdateViewData();
    }
    return MESSAGE_PASSED_ON;
}

// First half of an orientation change; OnOrientationChanged is the second. The current set is
// still the old one here, so this is the time to save its expanded state, hide its root and empty
// its texts. m_bVisible stays true, which tells the second half to show the page again.
void CBonusTimePromoViewPage::OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation)
{
    if (!m_bVisible || !m_pCurrentSet)
        return;
    CKtvStageLock lock(m_pStage);
    if (m_pCurrentSet->spButtonExpandPrizes)
        m_bExpanded = m_pCurrentSet->spButtonExpandPrizes->GetSelectedState();
    if (m_pCurrentSet->spRoot)
        m_pCurrentSet->spRoot->SetVisible(false);
    ResetTextFields();
}

void CBonusTimePromoViewPage::OnOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation,
                                                   libzarn::IStage* pStage)
{
    // Stored even while the page is hidden, so that the next Show builds or reuses the set of the
    // new stage.
    m_pStage = pStage;
    if (!m_bVisible)
        return;
    CKtvStageLock lock(m_pStage);
    AssignObjects(pStage, static_cast<int>(eOrientation));
    UpdateViewData();
    if (!m_pCurrentSet)
        return;
    // Each stage's set has its own button, so the saved state is copied to the new one. This must
    // come before UpdatePrizesContainerVisibility, which reads it; otherwise prizes opened before
    // the turn could appear folded.
    if (m_pCurrentSet->spButtonExpandPrizes)
        m_pCurrentSet->spButtonExpandPrizes->SetSelectedState(m_bExpanded);
    UpdatePrizesContainerVisibility();
    if (m_pCurrentSet->spRoot)
        m_pCurrentSet->spRoot->SetVisible(true);
}

} // namespace ktvpokerlib
