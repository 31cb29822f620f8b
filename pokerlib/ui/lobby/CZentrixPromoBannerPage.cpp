// The multiplier banner page: its configuration, the digit cells of each stage, the promotion data shown in the
// monetary and the non-monetary display, the two countdowns, showing under the stage lock and its notices.

#include "pokerlib/ui/lobby/CZentrixPromoBannerPage.h"

#include <algorithm>
#include <cstdio>
#include <limits>

#include "framework/app/CBoss.h"
#include "framework/app/FrameworkMessageIds.h"
#include "framework/assets/CLangLocalizer.h"
#include "framework/displayobj/DisplayObjectInterfaces.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/displayobj/text/ITextField.h"
#include "framework/stage/IStage.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/db/IKtvPokerAppDB.h"
#include "pokerlib/db/tables/lobby/CKtvPokerSNGQueueRecord.h"
#include "pokerlib/db/tables/lobby/IKtvPokerDBSNGQueuesTable.h"
#include "pokerlib/displayobject/controls/CDigitalDigitCell.h"
#include "pokerlib/services/cachedfiles/CCachedAssetsLoadingHelper.h"
#include "pokerlib/services/promotions/IPromotionProviderItemZentrixPromo.h"
#include "pokerlib/services/promotions/IPromotionsHelperService.h"
#include "pokerlib/services/themes/IKtvAppGlobalThemeService.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"
#include "pokerlib/utils/CDateTimeUtil.h"
#include "pokerlib/utils/CKtvPokerCurrencyFormatter.h"
#include "pokerlib/utils/CKtvPokerLibHelpersCollection.h"
#include "shared/text/KtvStringUtils.h"

namespace ktvpokerlib {

namespace {

// Turns the promotion provider's current game data into texts, digit cells, timers and visibility
// on named child objects. UpdatePromotionData is the hub: it chooses the display that fits the
// data, and the two countdown methods then keep their cells current from timer ticks. Children are
// reached by suffix through Child and digit cells through a map keyed by m_pRecord, so the current
// record decides which cells are written. ReadKindSettings has to supply the provider item and the
// supported games first; without the item, updates return early.
constexpr const char* SUFFIX_PANEL = "Panel";
constexpr const char* SUFFIX_ACTIVE_GAME = "ActiveJPGameContainer";
constexpr const char* SUFFIX_COUNTDOWN = "CountdownContainer";
constexpr const char* SUFFIX_PRIZE_POOL = "TextPrizePoolValue";
constexpr const char* SUFFIX_BUY_IN = "TextBuyInValue";
constexpr const char* SUFFIX_TIME_UNITS = "TextTimeUnits";
constexpr const char* SUFFIX_TIME_BASED = "TimeBasedContainer";
constexpr const char* SUFFIX_TIME_BASED_INFO = "TextTimeBasedInfo";
constexpr const char* SUFFIX_TIME_BASED_HOURS = "TimeBasedContainerCountdownHours";
constexpr const char* SUFFIX_NON_MONETARY = "NonMonetaryContainer";
constexpr const char* SUFFIX_NM_PRIZE_POOL = "NonMonetaryBoostedPrizepool";
constexpr const char* SUFFIX_NM_STAKE = "NonMonetaryBoostedStake";
constexpr const char* SUFFIX_NM_GAME_TYPE = "NonMonetaryGameType";

// Cells that a 64-bit value can fill.
constexpr size_t MAX_VALUE_CELLS = 18;

// Largest number that fits in nCells decimal digits: 3 cells give 1000 - 1 = 999, 0 cells give 0.
// The loop stops at 18 factors because 10^18 still fits in int64_t, while 10^19 would overflow.
int64_t LargestFor(size_t nCells)
{
    int64_t nLargest = 1;
    for (size_t n = 0; n < std::min(nCells, MAX_VALUE_CELLS); ++n)
        nLargest *= 10;
    return nLargest - 1;
}

// Seconds from now to a server time, in signed arithmetic whatever the time's size.
int64_t SecondsUntil(uint64_t nTarget)
{
    const int64_t nNow = CDateTimeUtil::GetTimestamp();
    const uint64_t nMax = static_cast<uint64_t>(std::numeric_limits<int64_t>::max());
    // Capping the unsigned target first keeps the cast from turning a huge server time into a
    // negative one, which would read as already past.
    const int64_t nSignedTarget = static_cast<int64_t>(std::min(nTarget, nMax));
    // Subtracting a negative clock value adds to the target and could overflow; the test is
    // arranged so that it cannot overflow itself, and the result saturates at the maximum.
    if (nNow < 0 && nSignedTarget > std::numeric_limits<int64_t>::max() + nNow)
        return std::numeric_limits<int64_t>::max();
    return nSignedTarget - nNow;
}

} // namespace

// Minutes are rounded up and the timer is set to the moment the rounded value drops. With 125
// seconds left it shows 3 and waits 5000 ms; at 120 it shows 2 and waits 60000 ms; at 60 it
// changes to seconds and ticks every 1000 ms. At zero or below the defaults stand: value 0,
// minutes as the unit and no timer, which ends the chain of ticks.
CZentrixPromoBannerPage::SCountdown CZentrixPromoBannerPage::CountdownFor(int64_t nSecondsLeft)
{
    SCountdown countdown;
    if (nSecondsLeft <= 0)
        return countdown;
    if (nSecondsLeft <= 60) {
        countdown.nValue = nSecondsLeft;
        countdown.pszUnitLangId = "units.seconds";
        countdown.nTimerMs = 1000;
        return countdown;
    }
    countdown.nValue = nSecondsLeft / 60 + (nSecondsLeft % 60 != 0 ? 1 : 0);
    const int64_t nRest = nSecondsLeft % 60;
    countdown.nTimerMs = nRest != 0 ? nRest * 1000 : 60000;
    return countdown;
}

CZentrixPromoBannerPage::STimeBased CZentrixPromoBannerPage::TimeBasedFor(int64_t nSecondsLeft)
{
    const int64_t nSeconds = std::clamp<int64_t>(nSecondsLeft, 0, MAX_TIMEBASED_SECONDS);
    int nHours = 0;
    int nMinutes = 0;
    // Below 6000 seconds the minutes still fit in two digits, so no hours are split off: 5999
    // gives "009959" starting at cell 2, while 6000 gives "014000" starting at cell 0. The clamp
    // above keeps the hours at two digits, so the text is six characters long in both cases.
    if (nSeconds < 6000) {
        nMinutes = static_cast<int>(nSeconds / 60);
    } else {
        nHours = static_cast<int>(nSeconds / 3600);
        nMinutes = static_cast<int>(nSeconds % 3600 / 60);
    }
    char szText[16];
    std::snprintf(szText, sizeof(szText), "%02d%02d%02d", nHours, nMinutes, static_cast<int>(nSeconds % 60));
    STimeBased result;
    result.strText = szText;
    result.bHoursShown = nHours != 0;
    result.nStartCell = result.bHoursShown ? 0 : 2;
    return result;
}

// With 3 cells, 7 becomes "007" when zero-padded and two blanks followed by 7 otherwise; 1234
// becomes "999" and -5 counts as 0. The clamp guarantees that the text is never wider than the
// cells, so no leading digit can be cut off when it is spread over them.
std::string CZentrixPromoBannerPage::CellText(int64_t nValue, size_t nCells, bool bZeroPadded)
{
    if (nCells == 0)
        return std::string();
    const int64_t nShown = std::clamp<int64_t>(nValue, 0, LargestFor(nCells));
    const int nWidth = static_cast<int>(std::min(nCells, MAX_VALUE_CELLS));
    char szFormat[16];
    // The width is written into the format first: 3 cells give "%03lld" or "%3lld". Because the
    // width stops at 18, the 32-byte buffer below is large enough.
    std::snprintf(szFormat, sizeof(szFormat), bZeroPadded ? "%%0%dlld" : "%%%dlld", nWidth);
    char szText[32];
    std::snprintf(szText, sizeof(szText), szFormat, static_cast<long long>(nShown));
    return szText;
}

// Text and cells share one index, so a start cell of 2 also skips the first two characters and
// leaves cells 0 and 1 untouched. Anything that is not a digit, including the blanks from
// CellText, is passed as code 0, which also clears digits left from a longer earlier value.
void CZentrixPromoBannerPage::SpreadOverCells(const std::string& strText, const DigitCells& vecCells, size_t nStartCell)
{
    for (size_t n = nStartCell; n < vecCells.size(); ++n) {
        if (!vecCells[n])
            continue;
        const char c = n < strText.size() ? strText[n] : 0;
        vecCells[n]->SetDigit(c >= '0' && c <= '9' ? c : 0, false);
    }
}

// Each service is optional here. Without the queues table QueueRecord returns null and the game
// texts are not filled; without the formatter amounts come out empty. The table is a raw pointer
// obtained from the database, which m_spDatabase holds for as long as the page exists.
CZentrixPromoBannerPage::CZentrixPromoBannerPage()
{
    m_spDatabase = CKtvPokerLibApplicationFactory::GetAppDatabase();
    void* pTable = nullptr;
    if (m_spDatabase && m_spDatabase->QueryAppDBTable(IKtvPokerDBSNGQueuesTable::IID, &pTable) && pTable)
        m_pQueuesTable = static_cast<IKtvPokerDBSNGQueuesTable*>(pTable);
    m_spFormatter = CKtvPokerLibApplicationFactory::GetPokerCurrencyFormatter();
}

CZentrixPromoBannerPage::~CZentrixPromoBannerPage()
{
    // The timers sit on display objects that SetTimer reaches through Child, so they are stopped
    // only when a stage and a record are there to look in.
    if (m_pStage && m_pRecord) {
        SetTimer(SUFFIX_COUNTDOWN, 0, false);
        SetTimer(SUFFIX_TIME_BASED, 0, false);
    }
}

// Holds the suffixes that this page passes to Text, SetVisible and SetTimer; a new child used
// through those helpers belongs here as well. Digit cells are not listed, since FindCells looks
// them up by number.
std::vector<const char*> CZentrixPromoBannerPage::ChildSuffixes() const
{
    return {SUFFIX_BACKGROUND,      SUFFIX_PANEL,        SUFFIX_ACTIVE_GAME,      SUFFIX_COUNTDOWN,
            SUFFIX_PRIZE_POOL,      SUFFIX_BUY_IN,       SUFFIX_TIME_UNITS,       SUFFIX_TIME_BASED,
            SUFFIX_TIME_BASED_INFO, SUFFIX_TIME_BASED_HOURS, SUFFIX_NON_MONETARY, SUFFIX_NM_PRIZE_POOL,
            SUFFIX_NM_STAKE,        SUFFIX_NM_GAME_TYPE};
}

// Only an unusable configuration makes this fail. A missing localizer gives empty localized texts,
// and a missing provider item makes IsPromoActive false and UpdatePromotionData do nothing.
bool CZentrixPromoBannerPage::ReadKindSettings()
{
    const CKtvVariant* pConfiguration = dbread::Find(m_varCreationParams, "configuration");
    if (!pConfiguration || !ReadConfiguration(*pConfiguration))
        return false;
    if (libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance())
        m_pLocalizer = pBoss->GetLangLocalizer(nullptr);
    void* pItem = nullptr;
    if (IPromotionsHelperService* pHelper = CKtvPokerLibHelpersCollection::GetPromotionsHelperService();
        pHelper && pHelper->QueryProviderItem(IPromotionProviderItemZentrixPromo::IID, false, &pItem) && pItem)
        m_pItem = static_cast<IPromotionProviderItemZentrixPromo*>(pItem);
    return true;
}

bool CZentrixPromoBannerPage::ReadConfiguration(const CKtvVariant& configuration)
{
    const CKtvVariant* pGames = dbread::Find(configuration, "supportedGames");
    // Both checks come before any member is changed, so a rejected configuration leaves the
    // earlier settings in place.
    if (configuration.GetType() != CKtvVariant::Type::MAP || !dbread::IsMap(pGames))
        return false;
    if (const CKtvVariant* pTextures = dbread::Find(configuration, "backgroundTexture"); dbread::IsVector(pTextures))
        m_vecBackgroundTextures = pTextures->AsVector();
    m_bHideWhenNotActive = dbread::Bool(dbread::Find(configuration, "hideWhenNotActive"), false);
    m_bHidePanelWhenNotActive = dbread::Bool(dbread::Find(configuration, "hidePanelWhenNotActive"), false);
    m_strActivePromoLangId = dbread::String(dbread::Find(configuration, "landIdTimeBasedActivePromo"));
    m_strIdlePromoLangId = dbread::String(dbread::Find(configuration, "langIdTimeBasedIdlePromo"));
    // Clearing first means that a second read drops games the new configuration no longer lists.
    m_mapSupportedGames.clear();
    for (const auto& [strTag, spGame] : pGames->AsMap()) {
        if (!spGame || !dbread::IsMap(spGame.get()))
            continue;
        SGameTypeSpecificData& game = m_mapSupportedGames[strTag];
        game.strBuyInLangId = dbread::String(dbread::Find(*spGame, "langIdBuyInGameType"));
        // Entry 0 holds the portrait properties and entry 1 the landscape ones, each mapping an
        // object name to its properties. An entry that is not a map leaves the variant at its
        // default, and ApplyGameType then moves nothing for that orientation.
        if (const CKtvVariant* pProps = dbread::Find(*spGame, "objectsLayoutProps"); dbread::IsVector(pProps)) {
            if (const CKtvVariant* pPortrait = dbread::At(*pProps, 0); dbread::IsMap(pPortrait))
                game.varPortraitLayoutProps = *pPortrait;
            if (const CKtvVariant* pLandscape = dbread::At(*pProps, 1); dbread::IsMap(pLandscape))
                game.varLandscapeLayoutProps = *pLandscape;
        }
    }
    return true;
}

// Cells are numbered from 0 without gaps: the search ends at the first id that is missing or is
// not a digit cell, so later numbers after a gap are not found. The count found here sets the
// clamp and the padding width in CellText, so a layout with more cells shows larger values without
// a code change.
CZentrixPromoBannerPage::DigitCells CZentrixPromoBannerPage::FindCells(libzarn::IDisplayObject* pRoot,
                                                                      const char* pszSuffix) const
{
    DigitCells vecCells;
    libzarn::IStage* pStage = pRoot ? pRoot->GetStage() : nullptr;
    if (!pStage)
        return vecCells;
    for (int n = 0;; ++n) {
        const TKtvString<char> strId = m_strPageId + pszSuffix + std::to_string(n).c_str();
        auto spCell = std::dynamic_pointer_cast<CDigitalDigitCell>(pStage->GetDisplayObjectPtr(strId, pRoot));
        if (!spCell)
            break;
        vecCells.push_back(std::move(spCell));
    }
    return vecCells;
}

// Files the cells under m_pRecord, which must already be the record whose root was just built.
// Cells() looks them up by the same pointer, so changing the record switches to its own set of
// cells without a new search.
void CZentrixPromoBannerPage::OnRootBuilt(const std::shared_ptr<libzarn::IDisplayObject>& spRoot)
{
    SDigitCells& cells = m_mapCells[m_pRecord];
    cells.vecCounter = FindCells(spRoot.get(), "CounterDigit");
    cells.vecCountdown = FindCells(spRoot.get(), "CountdownDigit");
    cells.vecTimeBased = FindCells(spRoot.get(), "TimeBasedCounterDigit");
}

const CZentrixPromoBannerPage::SDigitCells* CZentrixPromoBannerPage::Cells() const
{
    auto it = m_mapCells.find(m_pRecord);
    return it == m_mapCells.end() ? nullptr : &it->second;
}

// Null when the child is missing or does not offer the text field interface; callers test the
// result before writing.
libzarn::ITextField* CZentrixPromoBannerPage::Text(const char* pszSuffix) const
{
    std::shared_ptr<libzarn::IDisplayObject> spChild = Child(pszSuffix);
    return spChild ? static_cast<libzarn::ITextField*>(spChild->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_TEXT_FIELD))
                   : nullptr;
}

void CZentrixPromoBannerPage::SetVisible(const char* pszSuffix, bool bVisible) const
{
    if (std::shared_ptr<libzarn::IDisplayObject> spChild = Child(pszSuffix))
        spChild->SetVisible(bVisible);
}

// A time of 0 stops the timer, and negative times are raised to 0. A missing child is ignored, as
// in SetVisible, so a layout may leave it out.
void CZentrixPromoBannerPage::SetTimer(const char* pszSuffix, long long nMs, bool bRepeat) const
{
    if (std::shared_ptr<libzarn::IDisplayObject> spChild = Child(pszSuffix))
        spChild->SetTimer(std::max(0LL, nMs), bRepeat);
}

// The provider's own active flag is not enough: a monetary jurisdiction also needs entries data,
// any other needs an active game id above 0. Show, the update notice and the panel's visibility
// rely on this answer.
bool CZentrixPromoBannerPage::IsPromoActive()
{
    if (!m_pItem || !m_pItem->IsPromotionProviderItemActive(nullptr))
        return false;
    if (CKtvPokerLibHelpersCollection::IsPromotionsJurisdictionMonetary())
        return m_pItem->HasJPEntriesData();
    return m_pItem->GetActiveJPGameId() > 0;
}

std::shared_ptr<CKtvPokerSNGQueueRecord> CZentrixPromoBannerPage::QueueRecord(uint32_t nQueueId) const
{
    return m_pQueuesTable ? m_pQueuesTable->GetQueueById(nQueueId) : nullptr;
}

TKtvString<char> CZentrixPromoBannerPage::FormatAmount(int64_t nAmount) const
{
    return m_spFormatter ? m_spFormatter->FormatEuro(nAmount, libzarn::FORMAT_AMOUNT_AUTO_GROUPED) : TKtvString<char>();
}

TKtvString<char> CZentrixPromoBannerPage::Localized(const TKtvString<char>& strKey) const
{
    return m_pLocalizer && !strKey.empty() ? m_pLocalizer->GetText(strKey, false) : TKtvString<char>();
}

// The first of the record's tags that is a key in m_mapSupportedGames decides the type, so tag
// order matters when several match. The type is returned even when its layout is skipped because
// it was applied last time; Show and OnOrientationChanged clear m_strLastGameType to force it
// again on newly assigned objects.
TKtvString<char> CZentrixPromoBannerPage::ApplyGameType(const CKtvPokerSNGQueueRecord& record)
{
    TKtvString<char> strType;
    for (const std::shared_ptr<CKtvVariant>& spTag : record.GetTags()) {
        if (spTag && spTag->GetType() == CKtvVariant::Type::STRING && m_mapSupportedGames.count(spTag->AsString())) {
            strType = spTag->AsString();
            break;
        }
    }
    if (strType.empty() || strType == m_strLastGameType || !m_pRecord || !m_pRecord->spRoot)
        return strType;
    // The key is known to exist from the count() test above, so this lookup adds no empty entry to
    // the map.
    const SGameTypeSpecificData& game = m_mapSupportedGames[strType];
    const CKtvVariant& props = DeviceOrientation() == 1 ? game.varPortraitLayoutProps : game.varLandscapeLayoutProps;
    libzarn::IStage* pStage = m_pRecord->spRoot->GetStage();
    if (pStage && props.GetType() == CKtvVariant::Type::MAP) {
        for (const auto& [strName, spProps] : props.AsMap()) {
            std::shared_ptr<libzarn::IDisplayObject> spObject = pStage->GetDisplayObjectPtr(strName, m_pRecord->spRoot.get());
            if (spObject && spProps && dbread::IsMap(spProps.get()))
                spObject->SetPropertiesAsVariant(*spProps);
        }
    }
    m_strLastGameType = strType;
    return strType;
}

// The monetary containers are hidden before the queue lookup, so they disappear even when no
// record is found. The non-monetary container is shown last, once its texts are set.
void CZentrixPromoBannerPage::ShowNonMonetary(const SZentrixLaunchPromoJackpotHitData& data)
{
    SetVisible(SUFFIX_COUNTDOWN, false);
    SetVisible(SUFFIX_ACTIVE_GAME, false);
    SetVisible(SUFFIX_TIME_BASED, false);
    std::shared_ptr<CKtvPokerSNGQueueRecord> spRecord = QueueRecord(static_cast<uint32_t>(data.m_iTemplateId));
    if (!spRecord)
        return;
    ApplyGameType(*spRecord);
    const int64_t nBuyIn = spRecord->GetBuyIn();
    const int64_t nPrizePool =
        CKtvPokerLibHelpersCollection::GetJPSNGPrizepoolValue(data.m_uGuaranteedMultiplier, nBuyIn, spRecord.get());
    if (libzarn::ITextField* pText = Text(SUFFIX_NM_PRIZE_POOL))
        pText->SetText(FormatAmount(nPrizePool));
    if (libzarn::ITextField* pText = Text(SUFFIX_NM_STAKE))
        pText->SetText(FormatAmount(nBuyIn));
    if (libzarn::ITextField* pText = Text(SUFFIX_NM_GAME_TYPE))
        pText->SetText(CKtvPokerLibHelpersCollection::GetZenTrixGameTypeStringFromTags(spRecord->GetTags(), m_pLocalizer));
    SetVisible(SUFFIX_NON_MONETARY, true);
}

// With a maximum of 10 rounds and 3 played, three counter cells get two blanks and a 7. The
// countdown to the next round is stopped and hidden, because the counter takes its place.
void CZentrixPromoBannerPage::ShowRoundsLeft(const SZentrixLaunchPromoJackpotHitData& data)
{
    // Signed, so that more rounds played than the maximum show 0.
    const int64_t nLeft = std::max<int64_t>(0, static_cast<int64_t>(data.m_uMaxRounds) - data.m_uTournamentsPlayed);
    if (const SDigitCells* pCells = Cells())
        SpreadOverCells(CellText(nLeft, pCells->vecCounter.size(), false), pCells->vecCounter, 0);
    SetVisible(SUFFIX_ACTIVE_GAME, true);
    SetTimer(SUFFIX_COUNTDOWN, 0, false);
    SetVisible(SUFFIX_COUNTDOWN, false);
    SetVisible(SUFFIX_TIME_BASED, false);
}

// The texts need both a queue record and a supported game type; when either is missing they keep
// their earlier content, but the containers and digits below are still updated.
void CZentrixPromoBannerPage::ShowMonetaryGame(const SZentrixLaunchPromoJackpotHitData& data, bool bTimeBased)
{
    if (std::shared_ptr<CKtvPokerSNGQueueRecord> spRecord = QueueRecord(static_cast<uint32_t>(data.m_iTemplateId))) {
        const TKtvString<char> strType = ApplyGameType(*spRecord);
        if (!strType.empty()) {
            const int64_t nBuyIn = spRecord->GetBuyIn();
            const TKtvString<char> strBuyIn = FormatAmount(nBuyIn);
            const TKtvString<char> strPrizePool = FormatAmount(CKtvPokerLibHelpersCollection::GetJPSNGPrizepoolValue(
                data.m_uGuaranteedMultiplier, nBuyIn, spRecord.get()));
            if (bTimeBased) {
                const TKtvString<char> strGameType =
                    CKtvPokerLibHelpersCollection::GetZenTrixGameTypeStringFromTags(spRecord->GetTags(), m_pLocalizer);
                // The sentence differs for a running and an upcoming game, and its placeholders
                // are filled in this order: prize pool, buy-in, game type.
                const TKtvString<char> strText = Localized(data.m_bActive ? m_strActivePromoLangId : m_strIdlePromoLangId);
                if (libzarn::ITextField* pText = Text(SUFFIX_TIME_BASED_INFO))
                    pText->SetText(FormatStringWithTags(strText.c_str(), strPrizePool.c_str(), strBuyIn.c_str(),
                                                        strGameType.c_str()));
            } else {
                if (libzarn::ITextField* pText = Text(SUFFIX_PRIZE_POOL))
                    pText->SetText(strPrizePool);
                const TKtvString<char> strText = Localized(m_mapSupportedGames[strType].strBuyInLangId);
                if (libzarn::ITextField* pText = Text(SUFFIX_BUY_IN))
                    pText->SetText(FormatStringWithTags(strText.c_str(), strBuyIn.c_str()));
            }
        }
    }
    if (!bTimeBased) {
        ShowRoundsLeft(data);
        return;
    }
    SetVisible(SUFFIX_TIME_BASED, true);
    // The repeating timer only triggers recalculation; the value comes from the clock on each
    // tick, so late ticks do not add up to an error. The direct call after it fills the cells at
    // once instead of waiting for the first tick.
    SetTimer(SUFFIX_TIME_BASED, m_nTimeBasedRefreshMs, true);
    UpdateTimebasedTimer();
    SetVisible(SUFFIX_COUNTDOWN, false);
    SetVisible(SUFFIX_ACTIVE_GAME, false);
}

// Safe to repeat at any time, since it rebuilds the state from the provider. Time-based promotions
// use the next available game, others the active one. Game data in a non-monetary jurisdiction
// takes the early return, so the panel rule at the end applies only to the remaining cases.
void CZentrixPromoBannerPage::UpdatePromotionData()
{
    if (!m_pItem || !m_pRecord)
        return;
    const bool bTimeBased = m_pItem->IsTimeBased();
    IPromotionProviderItemZentrixPromo::DataPtr spData =
        bTimeBased ? m_pItem->GetNextAvailableTimeBasedJPGameData() : m_pItem->GetActiveJPGameData();
    if (spData && !CKtvPokerLibHelpersCollection::IsPromotionsJurisdictionMonetary()) {
        ShowNonMonetary(*spData);
        return;
    }
    SetVisible(SUFFIX_NON_MONETARY, false);
    // The sign test must come before the cast, since a negative template id would turn into a
    // large unsigned queue id.
    if (spData && spData->m_iTemplateId >= 0 &&
        m_pItem->IsZentrixGameAvailableForPromo(static_cast<uint32_t>(spData->m_iTemplateId))) {
        ShowMonetaryGame(*spData, bTimeBased);
    } else if (bTimeBased) {
        SetVisible(SUFFIX_COUNTDOWN, false);
        SetVisible(SUFFIX_ACTIVE_GAME, false);
        SetVisible(SUFFIX_TIME_BASED, false);
        SetTimer(SUFFIX_TIME_BASED, 0, false);
    } else {
        // A start time of 0 means that no next round is known. Otherwise the digits are written
        // before the container is shown, so it does not appear with old values.
        const bool bCountdown = m_pItem->GetNextRoundStartsTime() != 0;
        if (bCountdown)
            ShowCountDownTimer();
        SetVisible(SUFFIX_COUNTDOWN, bCountdown);
        SetVisible(SUFFIX_ACTIVE_GAME, false);
        SetVisible(SUFFIX_TIME_BASED, false);
    }
    SetVisible(SUFFIX_PANEL, IsPromoActive() || !m_bHidePanelWhenNotActive);
}

// Each run arms a single-shot timer and OnMessage calls back here when it fires, so the countdown
// keeps itself going until CountdownFor returns 0 ms. The digits are zero-padded: 7 in two cells
// reads 07.
void CZentrixPromoBannerPage::ShowCountDownTimer()
{
    if (!m_pItem || !m_pRecord)
        return;
    const SCountdown countdown = CountdownFor(SecondsUntil(m_pItem->GetNextRoundStartsTime()));
    SetTimer(SUFFIX_COUNTDOWN, countdown.nTimerMs, false);
    if (libzarn::ITextField* pUnits = Text(SUFFIX_TIME_UNITS))
        pUnits->SetTextLangId(countdown.pszUnitLangId);
    if (const SDigitCells* pCells = Cells())
        SpreadOverCells(CellText(countdown.nValue, pCells->vecCountdown.size(), true), pCells->vecCountdown, 0);
}

// The provider is asked again on every tick, so when a game becomes active the target moves from
// its starting time to its ending time without a restart of the timer. When there is no data the
// cells keep their last digits.
void CZentrixPromoBannerPage::UpdateTimebasedTimer()
{
    if (!m_pRecord || !m_pItem || !m_pItem->IsTimeBased())
        return;
    IPromotionProviderItemZentrixPromo::DataPtr spData = m_pItem->GetNextAvailableTimeBasedJPGameData();
    if (!spData)
        return;
    const uint64_t nTarget = spData->m_bActive ? spData->m_ullEndingTime : spData->m_ullStartingTime;
    const STimeBased timeBased = TimeBasedFor(std::max<int64_t>(0, SecondsUntil(nTarget)));
    SetVisible(SUFFIX_TIME_BASED_HOURS, timeBased.bHoursShown);
    if (const SDigitCells* pCells = Cells())
        SpreadOverCells(timeBased.strText, pCells->vecTimeBased, timeBased.nStartCell);
}

// A theme replaces the configured textures only when its property is a vector of exactly two
// entries, but the page's own list must have two as well, or no theme is looked up. Orientation 2
// takes the second entry and any other value the first; an entry without an "id" gives null.
std::shared_ptr<const CKtvVariant> CZentrixPromoBannerPage::BackgroundDescriptor(int nOrientation)
{
    if (m_vecBackgroundTextures.size() != 2)
        return nullptr;
    const std::vector<std::shared_ptr<CKtvVariant>>* pTextures = &m_vecBackgroundTextures;
    CKtvVariant* pThemed = nullptr;
    if (IKtvAppGlobalThemeService* pTheme = CKtvPokerLibHelpersCollection::GetAppGlobalThemeService();
        pTheme && pTheme->GetActiveThemeCustomProperty(THEME_PROPERTY, pThemed) && dbread::VectorSize(pThemed) == 2)
        pTextures = &pThemed->AsVector();
    const std::vector<std::shared_ptr<CKtvVariant>>& vecTextures = *pTextures;
    const std::shared_ptr<CKtvVariant>& spEntry = vecTextures[nOrientation == 2 ? 1 : 0];
    if (!spEntry || !dbread::IsMap(spEntry.get()) || !dbread::Find(*spEntry, "id"))
        return nullptr;
    // Returning the shared pointer keeps the entry alive for the caller, even if the theme later
    // replaces its vector.
    return spEntry;
}

} // namespace ktvpokerlib
