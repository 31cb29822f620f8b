// The levelled cash play sub-page's stakes: the list and the selection, the shown stake's texts, themed objects and
// indicators, the play and step buttons, the high scores, the daily-specials countdown, the info bubble's text and
// the ambient loop.

#include <algorithm>
#include <charconv>
#include <string>
#include <system_error>

#include "client/lobby/gamesSelector/pages/CLobbyGamesSelectorGamesPageBase.h"
#include "client/lobby/gamesSelector/pages/cashGames/CLobbyGameSelectorCashGamesPlaySubPage.h"
#include "client/lobby/gamesSelector/pages/vortan20Games/CLobbyGameSelectorVortan20PlaySubPage.h"
#include "framework/assets/CLangLocalizer.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/displayobj/pages/CPageIndicator.h"
#include "framework/events/IEvent.h"
#include "framework/stage/IStage.h"
#include "framework/tools/CKtvFormatAmount.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/db/PokerTableTypes.h"
#include "pokerlib/db/tables/lobby/IKtvPokerDBCashGamesTicketsTable.h"
#include "pokerlib/db/tables/settings/IKtvCommonDBUserSettingsTable.h"
#include "pokerlib/db/tables/settings/IKtvPokerGamesExclusionByJurisdictionHelperTable.h"
#include "pokerlib/displayobject/controls/CDigitalDigitCell.h"
#include "pokerlib/services/jurisdiction/IKtvPokerJurisdictionService.h"
#include "pokerlib/services/promotions/IBingoPromotionProviderItem.h"
#include "pokerlib/services/promotions/IDailySpecialsPromotionProviderItem.h"
#include "pokerlib/services/promotions/IPromotionsHelperService.h"
#include "pokerlib/table/IKtvPokerTablesManager.h"
#include "pokerlib/ui/controls/CKtvInfoBubbleCtrl.h"
#include "pokerlib/ui/controls/ViewLookups.h"
#include "pokerlib/utils/CDateTimeUtil.h"
#include "pokerlib/utils/CKtvPokerCurrencyFormatter.h"
#include "shared/text/KtvStringUtils.h"

namespace dbread = ktvpokerlib::dbread;
namespace viewlookups = ktvpokerlib::viewlookups;
using Page = CLobbyGameSelectorVortan20PlaySubPage;
using CashPage = CLobbyGameSelectorCashGamesPlaySubPage;

namespace {

// Game, type and variant used to list the stakes when the show data brought no game type filter.
constexpr const char* DEFAULT_GAME = "HoldEm";
constexpr const char* DEFAULT_TYPE = "NL";
constexpr const char* DEFAULT_VARIANT = "vortan";
constexpr const char* BUBBLE_TIME_FORMAT = "%H:%M";

// Texts are set through this helper so that an object missing from the current tree, or one that
// is not a text field, is passed over instead of being dereferenced.
void SetText(const std::shared_ptr<libzarn::IDisplayObject>& spObject, const TKtvString<char>& strText)
{
    if (libzarn::ITextField* pText = viewlookups::AsText(spObject.get()))
        pText->SetText(strText);
}

void SetEnabled(const std::shared_ptr<libzarn::IDisplayObject>& spObject, bool bEnabled)
{
    if (spObject)
        spObject->SetEnabled(bEnabled);
}

// A moment of the event as a time of day in the user's zone, with or without the zone's abbreviation.
TKtvString<char> TimeOfDay(uint64_t ullMoment, bool bWithZone)
{
    // The event times are unsigned while the formatter is given a signed value. Clamping keeps a
    // moment above the int64 maximum from turning negative in the cast.
    const int64_t llMoment = ullMoment > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())
                                 ? std::numeric_limits<int64_t>::max()
                                 : static_cast<int64_t>(ullMoment);
    return ktvpokerlib::CDateTimeUtil::FormatTimestamp(llMoment, BUBBLE_TIME_FORMAT, true, bWithZone, true);
}

} // namespace

// On failure llOut keeps its former value. "-250" gives -250 and "007" gives 7, while "", "-",
// "+5", "12a" and "9223372036854775808" (one above the int64 maximum) are refused.
bool Page::ParseWholeDecimal(const std::string& strText, int64_t& llOut)
{
    if (strText.empty())
        return false;
    const char* pBegin = strText.data();
    const char* pEnd = pBegin + strText.size();
    // from_chars takes a leading minus but no plus or spaces; the rest must be digits to the end.
    if (*pBegin == '-' && (strText.size() == 1 || pBegin[1] < '0' || pBegin[1] > '9'))
        return false;
    int64_t llValue = 0;
    const std::from_chars_result result = std::from_chars(pBegin, pEnd, llValue, 10);
    // Both checks are needed: the error code catches overflow and text without a leading number,
    // the end pointer catches trailing characters, such as the "a" of "12a".
    if (result.ec != std::errc() || result.ptr != pEnd)
        return false;
    llOut = llValue;
    return true;
}

// Anything but a map gives an empty result, which ChooseThemedEntry answers with null, so the
// stakes then go without themed properties.
Page::ThemedData Page::ParseStakesThemedData(const CKtvVariant* pData)
{
    ThemedData mapData;
    if (!dbread::IsMap(pData))
        return mapData;
    for (const auto& entry : pData->AsMap()) {
        int64_t llKey = 0;
        if (!entry.second || !ParseWholeDecimal(std::string(entry.first.c_str()), llKey))
            continue;
        // Keys are compared as numbers, so "7" and "007" share one slot and the one visited later
        // replaces the other. The value goes into a new variant instead of sharing the one in the
        // source data.
        mapData[llKey] = std::make_shared<CKtvVariant>(CKtvVariant().CopyFrom(*entry.second));
    }
    return mapData;
}

std::shared_ptr<CKtvVariant> Page::ChooseThemedEntry(const ThemedData& data, int64_t llBuyIn)
{
    if (data.empty())
        return nullptr;
    // upper_bound finds the first key above the buy-in, so the entry before it is the match or the
    // nearest lower one. With keys 100, 500 and 1000, a buy-in of 500 or 700 takes 500, 5000 takes
    // 1000, and 50 has nothing before it and takes 100.
    auto it = data.upper_bound(llBuyIn);
    if (it == data.begin())
        return data.begin()->second;
    return std::prev(it)->second;
}

// The pointer goes into m_vecGames, so it must not be kept across FillGamesList, which replaces
// that list. The record is the copy made when the list was filled; current values come from
// GetCashGameRecord.
const Page::CashGameRecord* Page::SelectedGame() const
{
    if (m_uSelectedGameId == 0 || m_nSelectedIndex < 0 || m_nSelectedIndex >= static_cast<int32_t>(m_vecGames.size()))
        return nullptr;
    return &m_vecGames[static_cast<size_t>(m_nSelectedIndex)];
}

// Position and id are set together here so that they describe the same game; no selection is the
// pair -1 and 0. Nothing is shown or stored by this step, which is left to the callers.
void Page::SelectIndex(int32_t nIndex)
{
    if (nIndex < 0 || nIndex >= static_cast<int32_t>(m_vecGames.size())) {
        m_nSelectedIndex = -1;
        m_uSelectedGameId = 0;
        return;
    }
    m_nSelectedIndex = nIndex;
    m_uSelectedGameId = m_vecGames[static_cast<size_t>(nIndex)].m_uId;
}

// Without a store key the choice lives only as long as the page. With an empty list the id 0 is
// stored.
void Page::StoreSelectedId()
{
    if (m_pUserSettings && !m_strSettingsStoreKey.empty())
        m_pUserSettings->SetValue(m_strSettingsStoreKey, CKtvVariant(m_uSelectedGameId));
}

// Rebuilds the list and restores the stored selection, but refreshes only the page count.
// UpdateSelectedGameValues has to follow before the stake's texts and buttons match the new list.
// Without the games table the previous list and selection stay.
void Page::FillGamesList()
{
    if (!m_pCashGames)
        return;
    ktvpokerlib::IKtvPokerDBCashGamesTable::RecordList vecListed =
        m_bHasGameTypeFilter ? m_pCashGames->GetFilteredGamesList(m_varGameTypeFilter)
                             : m_pCashGames->GetFilteredGamesList(DEFAULT_GAME, DEFAULT_TYPE, DEFAULT_VARIANT, 0, false);
    std::vector<CashGameRecord> vecGames;
    // Games the exclusion helper reports as inactive are dropped before any position is given out,
    // so positions, page count and step limits cover playable stakes only. Without the helper
    // every listed game is kept.
    for (const auto& game : vecListed) {
        if (!m_pGamesExclusion || m_pGamesExclusion->IsGameActive(ktvpokerlib::POKER_TABLE_TYPE_CASH, game.m_uId))
            vecGames.push_back(game);
    }
    m_vecGames = std::move(vecGames);
    // The count is an int32 because the selection and the page indicator work with int32
    // positions. The list is cut to the same length so that m_nGamesCount and m_vecGames cannot
    // disagree.
    m_nGamesCount = static_cast<int32_t>(std::min<size_t>(m_vecGames.size(), std::numeric_limits<int32_t>::max()));
    m_vecGames.resize(static_cast<size_t>(m_nGamesCount));
    // Clears the old selection first, since its position belongs to the previous list; an empty
    // new list then leaves nothing selected.
    SelectIndex(-1);
    if (!m_vecGames.empty()) {
        // The first stake is the fallback when the stored id is missing, unreadable or no longer
        // listed. With ids 11, 14 and 17, a stored 14 selects position 1 and a stored 99 selects
        // position 0.
        int32_t nIndex = 0;
        CKtvVariant stored;
        uint64_t ullStored = 0;
        if (m_pUserSettings && !m_strSettingsStoreKey.empty() && m_pUserSettings->GetValue(m_strSettingsStoreKey, stored) &&
            CLobbyGamesSelectorGamesPageBase::ReadWholeNumber(&stored, std::numeric_limits<uint32_t>::max(), ullStored)) {
            for (size_t n = 0; n < m_vecGames.size(); ++n) {
                if (m_vecGames[n].m_uId == ullStored) {
                    nIndex = static_cast<int32_t>(n);
                    break;
                }
            }
        }
        SelectIndex(nIndex);
    }
    if (m_pCurrentSet && m_pCurrentSet->spPageIndicator)
        m_pCurrentSet->spPageIndicator->SetPageCount(m_nGamesCount);
}

// Lets the configuration restyle objects of the current tree by stake, choosing the entry by the
// record's minimum buy-in. Properties set for one stake are not reset here, so an object changed
// by one entry keeps that look until another entry sets it again.
void Page::ApplyThemedData(const CashGameRecord& record)
{
    const std::shared_ptr<CKtvVariant> spEntry = ChooseThemedEntry(m_mapStakesThemedData, record.m_llMinBuyIn);
    if (!spEntry || !m_pCurrentSet || !m_pStage)
        return;
    const CKtvVariant* pProperties = dbread::Find(*spEntry, "objectsProperties");
    // The properties may be one list for both orientations or a map with a list for each; only the
    // map needs this second lookup.
    if (dbread::IsMap(pProperties))
        pProperties = dbread::Find(*pProperties, Orientation() == libzarn::IDevice::DEVICE_ORIENTATION_LANDSCAPE
                                                     ? "landscape"
                                                     : "portrait");
    for (size_t n = 0; n < dbread::VectorSize(pProperties); ++n) {
        const CKtvVariant* pObject = dbread::At(*pProperties, n);
        const CKtvVariant* pId = dbread::IsMap(pObject) ? dbread::Find(*pObject, "id") : nullptr;
        if (!pId || pId->GetType() != CKtvVariant::Type::STRING)
            continue;
        // The search starts at the current tree's root, and an id that is not found there is
        // skipped without stopping the rest.
        if (libzarn::IDisplayObject* pTarget = m_pStage->GetDisplayObject(pId->AsString(), m_pCurrentSet->spRoot.get())) {
            pTarget->SetPropertiesAsVariant(*pObject);
            pTarget->RequestLayout();
        }
    }
}

// The caller must have checked m_pCurrentSet. With "Texas", type "NL", "Cash" and blinds formatted
// as 1 and 2, the line reads "Texas NL - Cash (1-2)".
void Page::ShowStakeTexts(const CashGameRecord& record)
{
    SetText(m_pCurrentSet->spTextBuyInValue, Money(record.m_llMinBuyIn));
    const TKtvString<char> strGame = Localized("common.gameType.texas");
    const TKtvString<char> strTable = Localized("common.tableType.cash");
    const TKtvString<char> strSmall = Money(record.m_llSmallBlind);
    const TKtvString<char> strBig = Money(record.m_llBigBlind);
    SetText(m_pCurrentSet->spTextGameData, KtvFormatString(GAME_DATA_FORMAT, strGame.c_str(), record.m_strType.c_str(),
                                                           strTable.c_str(), strSmall.c_str(), strBig.c_str()));
}

// Central refresh after the selection or the list changed. It reads the record anew from the table
// instead of using the copy in m_vecGames. If the table no longer has the game, the stake's texts
// stay as they were, while the buttons, high scores and page position are still brought up to
// date.
void Page::UpdateSelectedGameValues()
{
    // Without a tree there is nothing to show: the choice alone is kept.
    if (!m_pCurrentSet)
        return;
    CashGameRecord record;
    if (m_uSelectedGameId != 0 && m_pCashGames && m_pCashGames->GetCashGameRecord(m_uSelectedGameId, record)) {
        // Themed properties go first, so that where they touch the same objects the stake's own
        // texts and visibility, set below, have the last word.
        ApplyThemedData(record);
        ShowStakeTexts(record);
        UpdateTicketIndicator();
        UpdatePlayersCounter(&record);
        // Must run before the play button is decided below, because it sets m_uCountdownGameId,
        // which holds the button disabled while a countdown runs.
        UpdateDailySpecialsPromoUI(&record);
        UpdateBingoPromoIndicator(&record);
        StoreSelectedId();
    }
    UpdatePlayButtonEnablityBehavior();
    UpdateStakeSelectionButtons();
    UpdateHighScoresList();
    if (m_pCurrentSet->spPageIndicator)
        m_pCurrentSet->spPageIndicator->SetSelectedPage(m_nSelectedIndex);
}

void Page::SelectStake(int32_t nIndex)
{
    // The target is computed in 64 bits so that stepping cannot overflow. From position 2,
    // NEXT_STAKE_STEP gives 3 and PREVIOUS_STAKE_STEP gives 1.
    int64_t llTarget = nIndex;
    if (nIndex < 0)
        llTarget = static_cast<int64_t>(m_nSelectedIndex) + (nIndex == NEXT_STAKE_STEP ? 1 : -1);
    // A target outside the list goes to the first stake. With four games, next from position 3
    // gives 4 and so wraps to 0, while previous from 0 gives -1 and stays at 0 instead of going to
    // the last.
    if (llTarget < 0 || llTarget >= m_nGamesCount) {
        SelectIndex(m_vecGames.empty() ? -1 : 0);
        // With no games UpdateSelectedGameValues is not called below, so the step buttons have to
        // be refreshed here.
        if (m_vecGames.empty())
            UpdateStakeSelectionButtons();
    } else {
        SelectIndex(static_cast<int32_t>(llTarget));
    }
    if (m_uSelectedGameId != 0)
        UpdateSelectedGameValues();
    else
        UpdatePlayButtonEnablityBehavior();
    // Stored here as well because UpdateSelectedGameValues returns early without a tree and stores
    // nothing when the record is missing.
    StoreSelectedId();
}

void Page::UpdateStakeSelectionButtons()
{
    if (!m_pCurrentSet)
        return;
    const bool bPrevious = m_nGamesCount >= 1 && m_nSelectedIndex > 0;
    // Also right at the limits: an empty list compares -1 with -1 and a single game compares 0
    // with 0, so the next button is disabled in both cases.
    const bool bNext = m_nSelectedIndex < m_nGamesCount - 1;
    SetEnabled(m_pCurrentSet->spButtonStakePrev, bPrevious);
    SetEnabled(m_pCurrentSet->spButtonExtendedAreaStakePrev, bPrevious);
    SetEnabled(m_pCurrentSet->spButtonStakeNext, bNext);
    SetEnabled(m_pCurrentSet->spButtonExtendedAreaStakeNext, bNext);
}

void Page::UpdatePlayersCounter(const CashGameRecord* pRecord)
{
    if (m_uSelectedGameId == 0 || !m_pCashGames || !m_pCurrentSet)
        return;
    // Holds the looked-up record for the length of this call, since pRecord may be pointed at it.
    // If the lookup fails the counter shows 0.
    CashGameRecord fetched;
    if (!pRecord && m_pCashGames->GetCashGameRecord(m_uSelectedGameId, fetched))
        pRecord = &fetched;
    // Summed wide: two counters near the int32 limit do not overflow.
    const int64_t llPlayers =
        pRecord ? static_cast<int64_t>(pRecord->m_arrPoolCounts[0]) + static_cast<int64_t>(pRecord->m_arrPoolCounts[1])
                : 0;
    SetText(m_pCurrentSet->spTextPlayersCount, TKtvString<char>(std::to_string(llPlayers).c_str()));
}

void Page::UpdateTicketIndicator()
{
    if (!m_pCurrentSet || !m_pCurrentSet->spTicketIndicator)
        return;
    const CashGameRecord* pGame = SelectedGame();
    // Tickets are counted for the selected buy-in and the show data's filter. Without that filter
    // the indicator stays hidden, even when the list was filled from the default game, type and
    // variant.
    const bool bTickets = pGame && m_pCashTickets && m_bHasGameTypeFilter &&
                          m_pCashTickets->GetValidTicketsCountByFilter(pGame->m_llMinBuyIn, m_varGameTypeFilter) > 0;
    m_pCurrentSet->spTicketIndicator->SetVisible(bTickets);
}

// Each check can only turn the button off, and a missing manager or service does not block play.
// It reads the selection and the countdown, so it has to run after either of them changes.
void Page::UpdatePlayButtonEnablityBehavior()
{
    if (!m_pCurrentSet || !m_pCurrentSet->spButtonPlay)
        return;
    bool bEnabled = m_uSelectedGameId != 0;
    // There must be room under the total limit and under the specific limit for one more table.
    // With a total limit of 4, three open tables pass and four do not.
    if (bEnabled && m_pTablesManager)
        bEnabled = m_pTablesManager->GetOpenedTablesCount(false, false) <
                       m_pTablesManager->GetMaxAllowedOpenedTablesLimit() &&
                   m_pTablesManager->IsAllowedToOpenNewTablesBySpecificTablesLimit(1);
    // Only the not-ready answer disables the button here; any other answer leaves it enabled.
    if (bEnabled && m_pJurisdiction)
        bEnabled = m_pJurisdiction->IsBuyInAllowed(0) != ktvpokerlib::IKtvPokerJurisdictionService::BUYIN_SERVICE_NOT_READY;
    if (bEnabled)
        bEnabled = GetPlayButtonEnableStatusByAdditionalConditions();
    m_pCurrentSet->spButtonPlay->SetEnabled(bEnabled);
}

bool Page::GetPlayButtonEnableStatusByAdditionalConditions()
{
    return m_uCountdownGameId == 0;
}

// Decides whether a game is waiting for its event to start and keeps its id in m_uCountdownGameId,
// 0 meaning no countdown. The play button, the timer and the high scores follow from that id. It
// and UpdateDailySpecialsGameStartCountdown call each other; the cycle ends because an event that
// has started no longer counts as waiting.
void Page::UpdateDailySpecialsPromoUI(const CashGameRecord* pRecord)
{
    CashGameRecord counting;
    const CashGameRecord* pGame = pRecord;
    if (!pGame && m_uCountdownGameId != 0 && m_pCashGames &&
        m_pCashGames->GetCashGameRecord(m_uCountdownGameId, counting))
        pGame = &counting;
    // The record's flag is tested first, so the promotion item is asked only about games marked
    // for daily specials.
    const bool bPromotion = pGame && (pGame->m_uFlags & CashGameRecord::CASH_GAME_FLAG_DAILY_SPECIALS) != 0 &&
                            m_pDailySpecials &&
                            m_pDailySpecials->IsActivePromoGameTodayById(pGame->m_uId, ktvpokerlib::POKER_TABLE_TYPE_CASH);
    const std::shared_ptr<EventRecordShared> spEvent = bPromotion ? m_pDailySpecials->GetTodayEventRecordPtr() : nullptr;
    const int64_t llNow = ktvpokerlib::CDateTimeUtil::GetTimestamp();
    // At least one second must be left: 1 still counts down, 0 or less means the event has started
    // and play is open.
    const bool bCounting = spEvent && CashPage::SecondsUntil(spEvent->ullStart, llNow) >= 1;
    // Set before the digits are drawn, because the countdown update returns at once while the id
    // is 0.
    m_uCountdownGameId = bCounting ? pGame->m_uId : 0;
    if (bCounting)
        UpdateDailySpecialsGameStartCountdown();
    // Given a record, the caller UpdateSelectedGameValues decides the button afterwards; without
    // one, nothing else would re-enable it when the countdown ends.
    if (!pRecord)
        UpdatePlayButtonEnablityBehavior();
    // Reads the member and not bCounting: the start may pass between the two clock readings, in
    // which case the nested call has already cleared the id and the countdown must stay hidden.
    ShowCountdown(m_uCountdownGameId != 0);
}

void Page::ShowCountdown(bool bRunning)
{
    if (!m_pCurrentSet)
        return;
    if (libzarn::IDisplayObject* pLayout = m_pCurrentSet->spGameStartCountdownLayout.get()) {
        // A running timer keeps its period: setting it again would put the next tick off by up to a second.
        if (!bRunning)
            pLayout->SetTimer(0, false);
        else if (pLayout->GetTimerSetValue() != COUNTDOWN_INTERVAL_MS)
            pLayout->SetTimer(COUNTDOWN_INTERVAL_MS, true);
        pLayout->SetVisible(bRunning);
    }
    // The high scores and the countdown replace each other, so exactly one of them is meant to
    // show at a time.
    viewlookups::SetVisible(m_pCurrentSet->spContainerHighScores.get(), !bRunning);
}

void Page::ShowCountdownDigits(int64_t llSecondsLeft)
{
    if (!m_pCurrentSet)
        return;
    const std::string strDigits = CashPage::CountdownDigits(llSecondsLeft);
    // Bounded by all three lengths, so a tree with fewer cells shows only the leading digits.
    // Cells in the vector must not be null.
    const size_t nCells = std::min({COUNTDOWN_DIGITS_COUNT, m_pCurrentSet->vecCountdownDigits.size(), strDigits.size()});
    for (size_t n = 0; n < nCells; ++n)
        m_pCurrentSet->vecCountdownDigits[n]->SetDigit(strDigits[n], false);
}

// One step of the countdown: it reads the clock again instead of counting ticks down, so late or
// lost ticks do not make it drift. An event that has disappeared counts as no time left.
void Page::UpdateDailySpecialsGameStartCountdown()
{
    if (m_uCountdownGameId == 0)
        return;
    const std::shared_ptr<EventRecordShared> spEvent =
        m_pDailySpecials ? m_pDailySpecials->GetTodayEventRecordPtr() : nullptr;
    const int64_t llLeft = spEvent ? CashPage::SecondsUntil(spEvent->ullStart, ktvpokerlib::CDateTimeUtil::GetTimestamp()) : 0;
    if (llLeft >= 1) {
        ShowCountdownDigits(llLeft);
        return;
    }
    ShowCountdownDigits(0);
    // Null makes the counting game be looked up again; as its time is up, this clears the id,
    // decides the play button, stops the timer and brings the high scores back.
    UpdateDailySpecialsPromoUI(nullptr);
}

void Page::UpdateHighScoresList()
{
    if (!m_pCurrentSet)
        return;
    std::vector<int64_t> vecScores;
    // Cleared on failure so that nothing the call may have left in the vector is shown.
    if (!m_pTablesManager || m_uSelectedGameId == 0 || !m_pTablesManager->GetCashGameTopScores(m_uSelectedGameId, vecScores))
        vecScores.clear();
    const std::vector<std::shared_ptr<libzarn::IDisplayObject>>& vecTexts = m_pCurrentSet->vecHighScoreTexts;
    // Walks the text objects, not the scores: with five texts and three scores, rows 1 to 3 are
    // filled, rows 4 and 5 are hidden, and scores beyond the last text are dropped.
    for (size_t n = 0; n < vecTexts.size(); ++n) {
        const bool bShown = n < vecScores.size();
        if (bShown)
            SetText(vecTexts[n], KtvFormatString(HIGH_SCORE_FORMAT, static_cast<int>(n + 1), Money(vecScores[n]).c_str()));
        vecTexts[n]->SetVisible(bShown);
    }
}

void Page::UpdateBingoPromoIndicator(const CashGameRecord* pRecord)
{
    if (!m_pCurrentSet || !m_pCurrentSet->spBingoPromoIndicator)
        return;
    const uint32_t uId = pRecord ? pRecord->m_uId : m_uSelectedGameId;
    m_pCurrentSet->spBingoPromoIndicator->SetVisible(m_pBingo && uId != 0 && m_pBingo->IsEligibleCashGame(uId));
}

// A true result also tells FillBubbleText that m_pDailySpecials is not null, which it relies on
// when it fetches the event.
bool Page::IsTodaysPromotionGame(uint32_t uId) const
{
    return m_pDailySpecials && uId != 0 &&
           m_pDailySpecials->IsActivePromoGameTodayById(uId, ktvpokerlib::POKER_TABLE_TYPE_CASH);
}

void Page::OnInfoBubbleRequestUserDefinedTextEvent(libzarn::IEvent* pEvent)
{
    using Request = ktvpokerlib::CKtvInfoBubbleCtrl::SUserDefinedTextRequest;
    // The user data is cast without a type check, so this handler may be attached only to the
    // bubble's text request event.
    auto* pRequest = pEvent ? static_cast<Request*>(pEvent->GetUserData()) : nullptr;
    if (!pRequest || pRequest->nTextId != INFO_BUBBLE_TEXT_ID || !pRequest->pParams || m_uSelectedGameId == 0)
        return;
    FillBubbleText(*pRequest->pParams, pRequest->strText);
    // Reached only for this page's own text id with a game selected; other requests travel on to
    // further listeners.
    pEvent->StopPropagation();
}

// A game outside today's promotion gets the target's plain text. A promotion game without a
// promotion text key leaves strText unchanged.
void Page::FillBubbleText(const CKtvVariant& target, TKtvString<char>& strText) const
{
    if (!IsTodaysPromotionGame(m_uSelectedGameId)) {
        strText = Localized(dbread::String(dbread::Find(target, "textLangId")));
        return;
    }
    const CKtvVariant* pPromo = dbread::Find(target, "dailySpecialsPromo");
    const CKtvVariant* pKey = dbread::IsMap(pPromo) ? dbread::Find(*pPromo, "textLangId") : nullptr;
    if (!pKey)
        return;
    TKtvString<char> strKey = dbread::String(pKey);
    const CKtvVariant* pNonMonetary = dbread::Find(*pPromo, "textNonMonetaryLangId");
    if (pNonMonetary && m_pPromotions && !m_pPromotions->IsJurisdicitonMonetary(TKtvString<char>()))
        strKey = dbread::String(pNonMonetary);
    const std::shared_ptr<EventRecordShared> spEvent = m_pDailySpecials->GetTodayEventRecordPtr();
    const TKtvString<char> strStart = spEvent ? TimeOfDay(spEvent->ullStart, true) : TKtvString<char>();
    const TKtvString<char> strEnd = spEvent ? TimeOfDay(spEvent->ullEnd, true) : TKtvString<char>();
    // The range names the zone once, after the end, as in "18:00-20:00 CET". Without an event the
    // times are empty and the range is just "-".
    const TKtvString<char> strStartBare = spEvent ? TimeOfDay(spEvent->ullStart, false) : TKtvString<char>();
    const TKtvString<char> strBoth = KtvFormatString("%s-%s", strStartBare.c_str(), strEnd.c_str());
    strText = FormatStringWithTags(Localized(strKey).c_str(), strStart.c_str(), strEnd.c_str(), strBoth.c_str());
}

void Page::StartAmbientSound()
{
    m_ambientSound.Start(m_pStage);
}

void Page::StopAmbientSound()
{
    m_ambientSound.Stop();
}

// Without a localizer the key itself is shown, so the text is still recognisable; an empty key
// gives empty text.
TKtvString<char> Page::Localized(const TKtvString<char>& strKey) const
{
    if (strKey.empty())
        return TKtvString<char>();
    return m_pLocalizer ? m_pLocalizer->GetText(strKey, false) : strKey;
}

TKtvString<char> Page::Money(int64_t llAmount) const
{
    if (m_spCurrencyFormatter)
        return m_spCurrencyFormatter->FormatEuro(llAmount, libzarn::FORMAT_AMOUNT_AUTO);
    // Without a formatter the raw amount is shown, with no currency or scaling: 500 becomes "500".
    return TKtvString<char>(std::to_string(llAmount).c_str());
}
