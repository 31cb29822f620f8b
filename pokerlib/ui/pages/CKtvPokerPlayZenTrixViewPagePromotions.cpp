// The multiplier play page's decorations: daily-specials mode with its countdown and Play window, the launch
// promotion's counter and mini banner, the boost promotion, the app theme sections and the layout overrides.

#include <algorithm>
#include <climits>
#include <cstdio>
#include <string>

#include "framework/base/SColor.h"
#include "framework/base/TRect.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/displayobj/animations/IAnimation.h"
#include "framework/displayobj/images/CImage.h"
#include "framework/stage/IStage.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/db/tables/lobby/CKtvPokerSNGQueueRecord.h"
#include "pokerlib/db/tables/settings/IKtvCommonDBAppConfigTable.h"
#include "pokerlib/displayobject/controls/CDigitalDigitCell.h"
#include "pokerlib/services/promotions/IDailySpecialsPromotionProviderItem.h"
#include "pokerlib/services/promotions/IPromotionProviderItemZentrixPromo.h"
#include "pokerlib/services/promotions/IPromotionsHelperService.h"
#include "pokerlib/services/promotions/IZentBoostPromotionProviderItem.h"
#include "pokerlib/services/themes/IKtvAppGlobalThemeService.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"
#include "pokerlib/ui/pages/CKtvPokerPlayZenTrixViewPage.h"
#include "pokerlib/utils/CDateTimeUtil.h"

namespace ktvpokerlib {

namespace {

using Str = TKtvString<char>;

// Orientation 2 is landscape; any other value falls back to portrait. The result is a key into the
// per-orientation maps of the configuration.
const char* OrientationKey(int nOrientation)
{
    return nOrientation == 2 ? "landscape" : "portrait";
}

bool HasTag(const CKtvPokerPlayZenTrixViewPage::Tags& vecTags, const Str& strTag)
{
    // Tags arrive as variants, so null entries and those that are not strings are passed over
    // instead of being compared.
    return std::any_of(vecTags.begin(), vecTags.end(), [&](const std::shared_ptr<CKtvVariant>& spTag) {
        return spTag && spTag->GetType() == CKtvVariant::Type::STRING && spTag->AsString() == strTag;
    });
}

// A plain cast would drop the high bits: 4294967297 would become 1, while clamping gives INT_MAX.
int ClampToInt(int64_t nValue)
{
    return static_cast<int>(std::clamp<int64_t>(nValue, INT_MIN, INT_MAX));
}

} // namespace

// The page holds the event weakly, so the result is null once its owners have let it go. Callers
// keep the returned pointer for as long as they use the event.
std::shared_ptr<CKtvPokerPlayZenTrixViewPage::DailyEvent> CKtvPokerPlayZenTrixViewPage::DailyEventLocked() const
{
    return m_wpDailySpecialsEvent.lock();
}

// Looks in three places in order: the app configuration by tag, then the show parameters, then the
// value already in force.
bool CKtvPokerPlayZenTrixViewPage::ReadExcludeSwitch(const __SZentrixGameFilter__& filter, bool bCurrent) const
{
    // The configuration is read on each use: a reload replaces its values.
    CKtvVariant* pConfig = nullptr;
    if (m_pAppConfigTable && !filter.m_vecTags.empty() &&
        m_pAppConfigTable->GetValueRaw(APP_CONFIG_EXCLUDE_NON_DAILY, pConfig) && dbread::IsMap(pConfig)) {
        // The order of the filter's tags decides: if both the first and the second have an entry,
        // the first one's is used.
        for (const std::shared_ptr<CKtvVariant>& spTag : filter.m_vecTags) {
            if (!spTag || spTag->GetType() != CKtvVariant::Type::STRING)
                continue;
            // The first entry found ends the search, with bCurrent handed over as the fallback for
            // its value.
            if (const CKtvVariant* pValue = dbread::Find(*pConfig, spTag->AsString().c_str()))
                return dbread::Bool(pValue, bCurrent);
        }
    }
    if (const CKtvVariant* pShown = dbread::Find(m_varShowParams, "excludeNonDailySpecialsGamesOnPromoDays"))
        return dbread::Bool(pShown, bCurrent);
    return bCurrent;
}

// Sets the page mode, the event and the exclusion switch that ListGames filters by, so it has to
// run before the list is filled for them to count.
void CKtvPokerPlayZenTrixViewPage::SetUpDailySpecials(const __SZentrixGameFilter__& filter)
{
    if (!m_pDailySpecialsItem)
        return;
    m_bDailySpecialsPromoPage = dbread::Bool(dbread::Find(m_varShowParams, "dailySpecialsPromoPage"), false);
    if (!m_bDailySpecialsPromoPage)
        return;
    const std::shared_ptr<DailyEvent>& spEvent = m_pDailySpecialsItem->GetTodayEventRecordPtr();
    // The event belongs to this page when all its tags are in the filter: tags {a} match a filter
    // {a, b}, tags {a, c} do not. The separate test for empty tags is needed because all_of is
    // true for an empty range.
    const bool bOwn = spEvent && spEvent->nId > 0 && spEvent->nEventTableType == TABLE_TYPE_MULTIPLIER &&
                      !spEvent->vecTags.empty() &&
                      std::all_of(spEvent->vecTags.begin(), spEvent->vecTags.end(),
                                  [&](const Str& strTag) { return HasTag(filter.m_vecTags, strTag); });
    if (bOwn)
        m_wpDailySpecialsEvent = spEvent;
    m_bExcludeNonDailySpecialsGames = ReadExcludeSwitch(filter, m_bExcludeNonDailySpecialsGames);
}

// Both ends belong to the window: for 1000 to 2000, the times 1000 and 2000 are inside and 2001 is
// outside.
bool CKtvPokerPlayZenTrixViewPage::IsInDailyEventWindow(const DailyEvent& event) const
{
    const int64_t nNow = CDateTimeUtil::GetTimestamp();
    // A negative time cast to unsigned would become a huge value, so it is answered before the
    // cast.
    if (nNow < 0)
        return false;
    const uint64_t uNow = static_cast<uint64_t>(nNow);
    return event.ullStart <= uNow && uNow <= event.ullEnd;
}

// True while the selected daily-specials game has not reached its start time. It depends on the
// flag that UpdateSelectedGameValues sets for the selected game.
bool CKtvPokerPlayZenTrixViewPage::IsDailySpecialPromoGameHasToBeStarted()
{
    const std::shared_ptr<DailyEvent> spEvent = DailyEventLocked();
    if (!m_bDailySpecialsPromoPage || !spEvent || !m_bSelectedIsDailySpecialsGame)
        return false;
    // The unsigned difference is read back as signed, so a start in the past comes out negative.
    // For a start of 1000, the time 940 gives 60 and true, 1060 gives -60 and false, and 1000
    // itself gives 0 and false.
    return static_cast<int64_t>(spEvent->ullStart - static_cast<uint64_t>(CDateTimeUtil::GetTimestamp())) > 0;
}

// Gives hours and minutes as bare digits with no separator, one character per digit cell. A part
// of a minute counts as a whole one, so 1 second gives "0001" and 61 seconds give "0002"; zero or
// less gives "0000".
TKtvString<char> CKtvPokerPlayZenTrixViewPage::CountdownText(int64_t nSecondsLeft)
{
    long long nHours = 0;
    long long nMinutes = 0;
    if (nSecondsLeft >= 1) {
        // The largest int64 value gives 16 digits of hours, so with the minutes the text still
        // fits the buffer below.
        nHours = nSecondsLeft / 3600;
        // The minutes of the hour begun, rounded up: from the remainder, so a time near the int64 limit cannot
        // overflow.
        nMinutes = (nSecondsLeft % 3600 + 59) / 60;
        // Rounding up can fill the hour. 7170 seconds are 1 hour and 3570 seconds, which round to
        // 60 minutes, so the result is carried over to "0200".
        if (nMinutes == 60) {
            ++nHours;
            nMinutes = 0;
        }
    }
    char szText[48] = {};
    std::snprintf(szText, sizeof(szText), "%02lld%02lld", nHours, nMinutes);
    return TKtvString<char>(szText);
}

// Writes the remaining time into the digit cells and, once the start is reached, switches the page
// over to the started state.
void CKtvPokerPlayZenTrixViewPage::UpdateDailySpecialsGameStartCountdown()
{
    if (!m_bDailySpecialsPromoPage || !IsBound())
        return;
    const std::shared_ptr<DailyEvent> spEvent = DailyEventLocked();
    int64_t nSecondsLeft = 0;
    // Same wrapping difference as in IsDailySpecialPromoGameHasToBeStarted, so both agree on the
    // second at which the wait ends. With the event gone the value stays 0 and counts as finished.
    if (spEvent)
        nSecondsLeft = static_cast<int64_t>(spEvent->ullStart - static_cast<uint64_t>(CDateTimeUtil::GetTimestamp()));
    const bool bFinished = nSecondsLeft < 1;
    const std::string strText(CountdownText(nSecondsLeft).c_str());
    const std::vector<CDigitalDigitCell*>& vecCells = m_pDisplayObjectsSet->m_vecCountdownDigits;
    // The loop stops at the shortest of four digits, the cells the layout has and the text.
    for (size_t nIndex = 0; nIndex < std::min<size_t>(4, vecCells.size()) && nIndex < strText.size(); ++nIndex)
        vecCells[nIndex]->SetDigit(strText[nIndex], false);
    if (bFinished) {
        // This leads back through UpdateGameAvailabilityCounter, but the recursion ends there: a
        // finished countdown is no longer waiting, so that method does not call this one again.
        UpdateDailySpecialsPromoUI();
        // Comes after the refresh, so Play is judged by the selection flags just updated and by
        // the daily window as it is now.
        UpdatePlayButtonEnablityBehavior();
    }
}

// Ties the countdown layout's timer and visibility to the same test, so the timer is set to run
// just while the countdown is on screen.
void CKtvPokerPlayZenTrixViewPage::UpdateGameAvailabilityCounter()
{
    libzarn::IDisplayObject* pLayout = IsBound() ? m_pDisplayObjectsSet->m_pGameStartCountdownLayout : nullptr;
    if (!pLayout)
        return;
    const bool bWaiting = IsDailySpecialPromoGameHasToBeStarted();
    if (bWaiting) {
        // The digits are written before the timer is started and the layout shown, so it does not
        // appear with old digits until the first tick.
        UpdateDailySpecialsGameStartCountdown();
        pLayout->SetTimer(COUNTDOWN_INTERVAL_MS, true);
    } else {
        pLayout->SetTimer(0, false);
    }
    pLayout->SetVisible(bWaiting);
}

// Selecting the current game again refreshes its texts and layouts. The counter has to follow,
// since it reads the daily-specials flag set by that call.
void CKtvPokerPlayZenTrixViewPage::UpdateDailySpecialsPromoUI()
{
    CKtvStageLock lock(m_pStage.load());
    UpdateSelectedGameValues(m_uSelectedGameId);
    UpdateGameAvailabilityCounter();
}

// True when the promotion as a whole and its data for this queue are both active. True with 0
// games left is possible, once all rounds have been played.
bool CKtvPokerPlayZenTrixViewPage::ReadLaunchPromo(uint32_t nQueueId, int32_t& nGamesLeft)
{
    // Cleared first, so the caller gets 0 along with each false result.
    nGamesLeft = 0;
    if (!m_pZentrixPromoItem || !m_pZentrixPromoItem->IsPromotionProviderItemActive(nullptr))
        return false;
    const IPromotionProviderItemZentrixPromo::DataPtr spData = m_pZentrixPromoItem->GetPromotionDataBySngId(nQueueId);
    if (!spData || !spData->m_bActive)
        return false;
    // More rounds played than the promotion has leaves none, never a negative count.
    const int64_t nLeft = static_cast<int64_t>(spData->m_uMaxRounds) - static_cast<int64_t>(spData->m_uTournamentsPlayed);
    nGamesLeft = static_cast<int32_t>(std::clamp<int64_t>(nLeft, 0, INT32_MAX));
    return true;
}

// Aligns the count to the right with spaces, one character per cell: 7 in three cells becomes two
// spaces and a 7.
std::string CKtvPokerPlayZenTrixViewPage::CounterText(int32_t nCount, size_t nCells)
{
    std::string strText = std::to_string(nCount);
    if (strText.size() < nCells)
        strText.insert(0, nCells - strText.size(), ' ');
    return strText.substr(0, nCells);
}

void CKtvPokerPlayZenTrixViewPage::UpdateZentrixPromoGamesCounter(int32_t nCount)
{
    if (!IsBound())
        return;
    const std::vector<CDigitalDigitCell*>& vecCells = m_pDisplayObjectsSet->m_vecZentrixPromoDigits;
    const std::string strText = CounterText(nCount, vecCells.size());
    for (size_t nIndex = 0; nIndex < vecCells.size(); ++nIndex) {
        // A padding space is passed on as character code 0, which is not the digit '0'. So 7 in
        // three cells sends code 0 twice and then the character '7'.
        const char cDigit = nIndex < strText.size() && strText[nIndex] != ' ' ? strText[nIndex] : 0;
        vecCells[nIndex]->SetDigit(cDigit, false);
    }
}

// Every key of the entry is optional: a missing one leaves the matching property as it is. The
// layout must be bound, as the set is used unchecked.
void CKtvPokerPlayZenTrixViewPage::ApplyBannerEntry(const CKtvVariant& entry)
{
    __SDisplayObjectsSet__& set = *m_pDisplayObjectsSet;
    if (const CKtvVariant* pColor = dbread::Find(entry, "color"); dbread::IsNumber(pColor)) {
        // One colour goes to both the frame and the image, so the two stay in step.
        const libzarn::SColor color(static_cast<uint32_t>(dbread::UInt64(pColor)));
        if (set.m_pMiniPromoFrame)
            set.m_pMiniPromoFrame->SetColor(color);
        if (set.m_pMiniPromoImage)
            set.m_pMiniPromoImage->SetColor(color);
    }
    const CKtvVariant* pTexture = dbread::Find(entry, "texture");
    if (set.m_pMiniPromoImage && pTexture && pTexture->GetType() == CKtvVariant::Type::STRING)
        set.m_pMiniPromoImage->SetTexture(std::string(pTexture->AsString().c_str()));
    const CKtvVariant* pHighlight = dbread::Find(entry, "textureHighlight");
    if (set.m_pMiniPromoImageHighlight && pHighlight && pHighlight->GetType() == CKtvVariant::Type::STRING)
        set.m_pMiniPromoImageHighlight->SetTexture(std::string(pHighlight->AsString().c_str()));
    const CKtvVariant* pSizes = dbread::Find(entry, "layoutSizeHighlight");
    // The size is kept per orientation, so a map that lacks the current one leaves the highlight's
    // size unchanged.
    const CKtvVariant* pSize = dbread::IsMap(pSizes) ? dbread::Find(*pSizes, OrientationKey(Orientation())) : nullptr;
    if (set.m_pMiniPromoImageHighlight && pSize) {
        CKtvVariant properties{CKtvVariant::VariantMap()};
        properties.AsMap()["layout_size"] = std::make_shared<CKtvVariant>(*pSize);
        set.m_pMiniPromoImageHighlight->SetPropertiesAsVariant(properties);
    }
    const CKtvVariant* pArea = dbread::Find(entry, "textureActiveArea");
    if (set.m_pMiniPromoImage && pArea) {
        // An area that is not a list of four numbers is passed on as all zeros, while an entry
        // with no area key at all does not touch the image's area.
        libzarn::TRect<int> area(0, 0, 0, 0);
        if (dbread::VectorSize(pArea) == 4) {
            const int64_t nX = dbread::Int(dbread::At(*pArea, 0));
            const int64_t nY = dbread::Int(dbread::At(*pArea, 1));
            // The last two numbers are added to the first two, so 10, 20, 100, 50 gives a
            // rectangle of 10, 20, 110, 70. The sums are made in 64 bits and clamped afterwards,
            // so they do not overflow int.
            area = libzarn::TRect<int>(ClampToInt(nX), ClampToInt(nY), ClampToInt(nX + dbread::Int(dbread::At(*pArea, 2))),
                                       ClampToInt(nY + dbread::Int(dbread::At(*pArea, 3))));
        }
        set.m_pMiniPromoImage->SetActiveArea(area);
    }
}

// Picks one banner key: an active launch promotion wins, otherwise the first promo tag of the
// game's auxiliary data is used and later tags are ignored. With neither, the container is hidden
// and its animations are stopped.
void CKtvPokerPlayZenTrixViewPage::UpdateMiniPromoBanner(bool bPromoActive, const AuxData& spAux)
{
    __SDisplayObjectsSet__& set = *m_pDisplayObjectsSet;
    if (!set.m_pMiniPromoContainer)
        return;
    Str strKey;
    if (bPromoActive)
        strKey = "promo";
    else if (spAux && !spAux->m_vecPromoTags.empty())
        strKey = spAux->m_vecPromoTags.front();
    bool bShow = false;
    // The "promo" banner has one more condition: if the helper service exists, its activation
    // status must be 0. Other keys skip that test.
    if (!strKey.empty() && dbread::IsMap(&m_varPromoBannersData) &&
        (strKey != "promo" || !m_pPromotionsHelperService ||
         m_pPromotionsHelperService->GetPromotionDynamicActivationStatus(Str()) == 0)) {
        if (const CKtvVariant* pEntry = dbread::Find(m_varPromoBannersData, strKey.c_str()); dbread::IsMap(pEntry))
            ApplyBannerEntry(*pEntry);
        bShow = true;
    }
    for (libzarn::IAnimation* pAnimation : set.m_vecMiniPromoAnimations) {
        // Rewinds just when a stopped animation is about to start, so refreshing the same game
        // does not make a running banner jump.
        if (bShow && !pAnimation->IsPlaying())
            pAnimation->ShowFrame(0);
        pAnimation->Play(bShow);
    }
    set.m_pMiniPromoContainer->SetVisible(bShow);
}

// The promotion counts as active when its dates apply and its assets are loaded, so the page does
// not switch to a theme whose images are not there yet.
bool CKtvPokerPlayZenTrixViewPage::GetZentrixBoostPromoActiveStatus()
{
    void* pItem = nullptr;
    if (!m_pPromotionsHelperService ||
        !m_pPromotionsHelperService->QueryProviderItem(IZentBoostPromotionProviderItem::IID,
                                                       !m_bShowBoostThemeForExcludedMarkets, &pItem) ||
        !pItem)
        return false;
    // The query hands back an untyped pointer, so this cast is right just as long as it names the
    // same interface as the IID passed above.
    auto* pBoost = static_cast<IZentBoostPromotionProviderItem*>(pItem);
    return pBoost->IsPromotionProviderItemActiveByDatesOnly() && pBoost->IsPromotionAssetsLoad();
}

// Each entry is a map whose "id" names an object under the page's root and whose content is handed
// to that object as properties. Entries run in list order, so a later one for the same id can
// override an earlier one.
void CKtvPokerPlayZenTrixViewPage::ApplyPropertyList(const CKtvVariant* pList)
{
    // Loaded once into a local, so the pointer tested here is the one used in the loop even if the
    // member changes meanwhile.
    libzarn::IStage* pStage = m_pStage.load();
    if (!dbread::IsVector(pList) || !IsBound() || !pStage)
        return;
    for (const std::shared_ptr<CKtvVariant>& spMap : pList->AsVector()) {
        const CKtvVariant* pId = spMap ? dbread::Find(*spMap, "id") : nullptr;
        // An entry without a string id, like one whose object is not found, is skipped and the
        // rest of the list still applies.
        if (!pId || pId->GetType() != CKtvVariant::Type::STRING)
            continue;
        if (libzarn::IDisplayObject* pObject = pStage->GetDisplayObject(pId->AsString(), m_pDisplayObjectsSet->m_pRoot)) {
            pObject->SetPropertiesAsVariant(*spMap);
            // Asked for after the properties are set, so that the layout pass works with the new
            // values.
            pObject->RequestLayout();
        }
    }
}

void CKtvPokerPlayZenTrixViewPage::UpdateZentrixBoostPromoElements(int nOrientation)
{
    if (!IsBound())
        return;
    // Visibility is set before the property lists, so a theme's list can still change it for
    // single elements.
    for (libzarn::IDisplayObject* pElement : m_pDisplayObjectsSet->m_vecBoostPromoElements)
        pElement->SetVisible(m_bBoostPromoActive);
    const CKtvVariant* pThemes = dbread::Find(m_varShowParams, "zentrixBoostPromoObjectsProperties");
    if (!m_pPromotionsHelperService || !dbread::IsMap(pThemes))
        return;
    // An inactive promotion, a failed query or an empty theme id keeps this key, so the
    // configuration can describe the look without the promotion.
    Str strKey = "nopromo";
    void* pItem = nullptr;
    if (m_bBoostPromoActive &&
        m_pPromotionsHelperService->QueryProviderItem(IZentBoostPromotionProviderItem::IID, true, &pItem) && pItem) {
        const Str strTheme = static_cast<IZentBoostPromotionProviderItem*>(pItem)->GetZentBoostThemeId();
        if (!strTheme.empty())
            strKey = strTheme;
    }
    // A theme id with no entry of its own applies nothing; it does not fall back to "nopromo".
    const CKtvVariant* pEntry = dbread::Find(*pThemes, strKey.c_str());
    if (dbread::IsMap(pEntry))
        ApplyPropertyList(dbread::Find(*pEntry, OrientationKey(nOrientation)));
}

// Applies the show parameters' general list for the given orientation. A configuration without
// that map leaves the layout as it is.
void CKtvPokerPlayZenTrixViewPage::UpdatedThemedUILayoutObjects(int nOrientation)
{
    const CKtvVariant* pLayouts = dbread::Find(m_varShowParams, "layoutObjectsProperties");
    if (dbread::IsMap(pLayouts))
        ApplyPropertyList(dbread::Find(*pLayouts, OrientationKey(nOrientation)));
}

// Applies the property list for the game's sub-variant. UpdateSelectedGameValues calls it for each
// game it fills in, so the look follows the selection.
void CKtvPokerPlayZenTrixViewPage::UpdateSubVariantElements(const CKtvPokerSNGQueueRecord& record, int nOrientation)
{
    const CKtvVariant* pBySubVariant = dbread::Find(m_varShowParams, "subVariantLayoutObjectsProperties");
    if (!dbread::IsMap(pBySubVariant))
        return;
    Str strKey = record.GetGameSubVariant();
    if (strKey.empty())
        strKey = "default";
    const CKtvVariant* pEntry = dbread::Find(*pBySubVariant, strKey.c_str());
    // A sub-variant that has no entry uses the same "default" lists as a record with an empty
    // sub-variant.
    if (!pEntry)
        pEntry = dbread::Find(*pBySubVariant, "default");
    const size_t nLists = dbread::VectorSize(pEntry);
    if (nLists == 0)
        return;
    // Here the orientation is a position in a list, not a key: 0 is portrait and 1 is landscape.
    // An entry with a single list uses it for both.
    ApplyPropertyList(dbread::At(*pEntry, nOrientation == 2 && nLists >= 2 ? 1 : 0));
}

// Applies one theme's section to the page and rebuilds the banner data from it. Which property
// lists run depends on whether the section names one of the page's tags.
void CKtvPokerPlayZenTrixViewPage::ApplyThemeSection(const TKtvString<char>& strThemeId, int nOrientation)
{
    CKtvVariant* pSection = nullptr;
    // A page without tags cannot match any section, so it leaves here with its objects and banner
    // data unchanged.
    if (!m_pAppGlobalThemeService ||
        !m_pAppGlobalThemeService->GetThemeCustomProperty(strThemeId, m_strAppThemeDataSectionId, pSection) ||
        !dbread::IsMap(pSection) || m_gameFilter.m_vecTags.empty())
        return;
    const CKtvVariant* pPages = dbread::Find(*pSection, "availablePages");
    if (!dbread::IsVector(pPages))
        return;
    // One tag in common is enough for the theme to cover the page.
    const bool bApplies = std::any_of(pPages->AsVector().begin(), pPages->AsVector().end(),
                                      [&](const std::shared_ptr<CKtvVariant>& spPage) {
                                          return spPage && spPage->GetType() == CKtvVariant::Type::STRING &&
                                                 HasTag(m_gameFilter.m_vecTags, spPage->AsString());
                                      });
    // The second set of lists is for pages the theme does not cover.
    const CKtvVariant* pLists = dbread::Find(*pSection, bApplies ? "objectsProperties" : "objectsPropertiesNoTheme");
    if (dbread::IsMap(pLists))
        ApplyPropertyList(dbread::Find(*pLists, OrientationKey(nOrientation)));
    // Starts over from the configured banners each time, so entries merged from an earlier theme
    // do not pile up. A page that is not covered ends with the configured banners alone.
    m_varPromoBannersData = m_varPromoBannersDataConfigured;
    const CKtvVariant* pBanners = dbread::Find(*pSection, "promoBannersData");
    if (!bApplies || !dbread::IsMap(pBanners))
        return;
    // The configured value need not be a map, so an empty one is put in place before the entries
    // are merged.
    if (!dbread::IsMap(&m_varPromoBannersData))
        m_varPromoBannersData = CKtvVariant(CKtvVariant::VariantMap());
    // Theme entries win key by key: configured keys promo and a, merged with theme keys a and b,
    // give the configured promo and the theme's a and b. Values are copied, so the page does not
    // share them with the theme section.
    for (const auto& entry : pBanners->AsMap())
        m_varPromoBannersData.AsMap()[entry.first] = std::make_shared<CKtvVariant>(entry.second ? *entry.second : CKtvVariant());
}

// Call it for each orientation in use: the applied theme is remembered per orientation, so its end
// is handled once in portrait and once in landscape.
void CKtvPokerPlayZenTrixViewPage::UpdateUIByTheAppTheme(int nOrientation)
{
    if (!m_pAppGlobalThemeService || m_strAppThemeDataSectionId.empty())
        return;
    // A reference into the array, so the assignment and the clearing below update the remembered
    // id itself.
    Str& strApplied = m_strAppliedThemeId[nOrientation == 2 ? 1 : 0];
    Str strActive;
    // An active theme is applied again on each call, even when its id has not changed.
    if (m_pAppGlobalThemeService->GetActiveThemeId(strActive) && !strActive.empty()) {
        strApplied = strActive;
        ApplyThemeSection(strApplied, nOrientation);
        return;
    }
    // The theme ended: its section runs once more for the lists of pages it no longer covers, then it is forgotten.
    if (!strApplied.empty()) {
        ApplyThemeSection(strApplied, nOrientation);
        // Cleared after the call, because the call takes this same string as its theme id. From
        // then on further calls do nothing until a theme becomes active again.
        strApplied.clear();
    }
}

} // namespace ktvpokerlib
