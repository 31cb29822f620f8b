// The cash games play sub-page's daily-specials promotion: whether it applies to the selected game, today's leader,
// the countdown to the event's start with its timer, the info button and bubble text, and the themed layout objects
// of an applying promotion. Each update reads the clock once and hands that reading down.

#include <algorithm>
#include <cstdio>
#include <limits>
#include <string>

#include "client/lobby/gamesSelector/pages/cashGames/CLobbyGameSelectorCashGamesPlaySubPage.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/events/IEvent.h"
#include "framework/stage/IStage.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/db/PokerTableTypes.h"
#include "pokerlib/db/tables/lobby/IKtvPokerDBCashGamesTable.h"
#include "pokerlib/displayobject/controls/CDigitalDigitCell.h"
#include "pokerlib/services/promotions/IPromotionsHelperService.h"
#include "pokerlib/ui/controls/CKtvInfoBubbleCtrl.h"
#include "pokerlib/ui/controls/ViewLookups.h"
#include "pokerlib/utils/CDateTimeUtil.h"
#include "shared/text/KtvStringUtils.h"

namespace dbread = ktvpokerlib::dbread;
namespace viewlookups = ktvpokerlib::viewlookups;
using Page = CLobbyGameSelectorCashGamesPlaySubPage;

namespace {

// Decides from the game's record, today's event and one clock reading what the promotion shows.
// UpdateDailySpecialsPromoUIAt is the centre: it sets the applies, leader and countdown members,
// then has the digits, the layout with its timer and the info button follow them. The timer's
// ticks refresh the digits and come back to that method once the start is reached, which ends the
// countdown and frees the play button. The bubble text and the themed layout objects are built
// separately, from the show data's dailySpecialsPromo map.
constexpr const char* BUBBLE_TIME_FORMAT = "%H:%M";

// A moment of the event as a time of day in the user's zone, without the zone's name.
TKtvString<char> TimeOfDay(uint64_t ullMoment)
{
    // A moment above the signed maximum is held at that maximum, as the plain cast would turn it
    // negative.
    const int64_t llMoment = ullMoment > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())
                                 ? std::numeric_limits<int64_t>::max()
                                 : static_cast<int64_t>(ullMoment);
    return ktvpokerlib::CDateTimeUtil::FormatTimestamp(llMoment, BUBBLE_TIME_FORMAT, true, false, true);
}

} // namespace

int64_t Page::SecondsUntil(uint64_t ullStart, int64_t llNow)
{
    constexpr int64_t MAX = std::numeric_limits<int64_t>::max();
    constexpr int64_t MIN = std::numeric_limits<int64_t>::min();
    // Clamped before the cast, so the start is never negative from here on.
    const int64_t llStart = ullStart > static_cast<uint64_t>(MAX) ? MAX : static_cast<int64_t>(ullStart);
    int64_t llLeft = 0;
    // With a start of 0 or more, only a negative clock can overflow the difference: the maximum
    // less -1 does not fit and gives the maximum.
    if (__builtin_sub_overflow(llStart, llNow, &llLeft))
        return llNow < 0 ? MAX : MIN;
    return llLeft;
}

std::string Page::CountdownDigits(int64_t llSecondsLeft)
{
    long long llHours = 0;
    long long llMinutes = 0;
    // The cap keeps the text at four characters. One second above it, 359941, would round up to
    // 100 hours and print "10000", since %02lld sets a least width, not a greatest.
    if (llSecondsLeft >= COUNTDOWN_MAX_SHOWN_SECONDS) {
        llHours = 99;
        llMinutes = 59;
    } else if (llSecondsLeft >= 1) {
        llHours = llSecondsLeft / 3600;
        // The minutes of the hour begun, rounded up; a full 60 is the next hour.
        llMinutes = (llSecondsLeft % 3600 + 59) / 60;
        if (llMinutes == 60) {
            ++llHours;
            llMinutes = 0;
        }
    }
    char szText[16] = {};
    std::snprintf(szText, sizeof(szText), "%02lld%02lld", llHours, llMinutes);
    return szText;
}

// Null without the daily-specials item or without an event today. Callers hold the shared pointer
// while they read the record.
std::shared_ptr<Page::EventRecord> Page::TodayEvent() const
{
    return m_pDailySpecials ? m_pDailySpecials->GetTodayEventRecordPtr() : nullptr;
}

void Page::UpdateDailySpecialsPromoUI(const CashGameRecord* pRecord)
{
    UpdateDailySpecialsPromoUIAt(pRecord, ktvpokerlib::CDateTimeUtil::GetTimestamp());
}

void Page::UpdateDailySpecialsGameStartCountdown()
{
    UpdateDailySpecialsGameStartCountdownAt(ktvpokerlib::CDateTimeUtil::GetTimestamp());
}

// With a null record the game counting down is looked up again by its id, which is how a tick or a
// lost selection still finds its game. The members are set before the ShowCountdownLayout call,
// which reads m_bLeaderShown.
void Page::UpdateDailySpecialsPromoUIAt(const CashGameRecord* pGiven, int64_t llNow)
{
    CashGameRecord counting;
    const CashGameRecord* pRecord = pGiven;
    if (!pRecord && m_uCountdownGameId != 0 && m_pCashGames &&
        m_pCashGames->GetCashGameRecord(m_uCountdownGameId, counting))
        pRecord = &counting;
    // The record's own flag and the provider must both name the game; either alone is not enough.
    const bool bApplies = pRecord && (pRecord->m_uFlags & CashGameRecord::CASH_GAME_FLAG_DAILY_SPECIALS) != 0 &&
                          m_pDailySpecials &&
                          m_pDailySpecials->IsActivePromoGameTodayById(pRecord->m_uId,
                                                                      ktvpokerlib::POKER_TABLE_TYPE_CASH);
    const std::shared_ptr<EventRecord> spEvent = bApplies ? TodayEvent() : nullptr;
    const int64_t llLeft = spEvent ? SecondsUntil(spEvent->ullStart, llNow) : 0;
    // Not started: the start is later than now, which in whole seconds is at least one second left.
    const bool bNotStarted = spEvent && llLeft >= 1;
    // Stays true after the event has started, so the info button remains visible while the
    // countdown and the leader go.
    m_bPromotionApplies = bApplies;
    // Takes the record as given, not the one looked up, so an update without a record hides the
    // leader.
    m_bLeaderShown = ShowLeader(pGiven, spEvent.get(), bNotStarted);
    m_bCountdownRunning = bApplies && bNotStarted;
    // Set only after the lookup above has used the old id. A running countdown implies a record,
    // so pRecord is not null here.
    m_uCountdownGameId = m_bCountdownRunning ? pRecord->m_uId : 0;
    if (m_bCountdownRunning)
        ShowCountdownDigits(llLeft);
    // UpdatePageVisibleData refreshes the button itself after passing a record; without one, as at
    // the end of the countdown, it has to happen here, after the flag has changed.
    if (!pGiven)
        UpdatePlayButtonEnablityBehavior();
    ShowCountdownLayout(m_bCountdownRunning);
    UpdateInfoButton(bApplies);
}

// Fills the leader's title and alias and tells whether they may be shown. An event is passed only
// when TodayEvent got one from m_pDailySpecials, so that pointer is used without a test.
bool Page::ShowLeader(const CashGameRecord* pGiven, const EventRecord* pEvent, bool bNotStarted)
{
    __SCashGamesDisplayObjectsSet__* pSet = GetCashDisplaySet();
    if (!pSet || !pGiven || !pEvent || !bNotStarted)
        return false;
    TKtvString<char> strAlias;
    int64_t llAmount = 0;
    if (!m_pDailySpecials->GetTodayEventLeaderData(strAlias, llAmount))
        return false;
    if (libzarn::ITextField* pTitle = viewlookups::AsText(pSet->spTextDailySpecialsPromoLeaderTitle.get()))
        pTitle->SetText(Localized(KtvFormatString(LEADER_TITLE_LANG_ID, pEvent->nId)));
    if (libzarn::ITextField* pAlias = viewlookups::AsText(pSet->spTextDailySpecialsPromoLeaderAlias.get()))
        pAlias->SetText(strAlias);
    return true;
}

void Page::ShowCountdownDigits(int64_t llSecondsLeft)
{
    __SCashGamesDisplayObjectsSet__* pSet = GetCashDisplaySet();
    if (!pSet)
        return;
    const std::string strDigits = CountdownDigits(llSecondsLeft);
    // The smallest of the three bounds keeps the index valid in both the cells and the text. A
    // layout with only two cells shows just the hours.
    const size_t nCells = std::min({COUNTDOWN_DIGITS_COUNT, pSet->vecCountdownDigits.size(), strDigits.size()});
    for (size_t n = 0; n < nCells; ++n)
        pSet->vecCountdownDigits[n]->SetDigit(strDigits[n], false);
}

void Page::ShowCountdownLayout(bool bRunning)
{
    __SCashGamesDisplayObjectsSet__* pSet = GetCashDisplaySet();
    if (!pSet)
        return;
    // The timer is set on the layout itself, and OnMessage knows a tick by this object as its
    // sender.
    if (libzarn::IDisplayObject* pLayout = pSet->spGameStartCountdownLayout.get()) {
        // A running timer keeps its period: setting it again would put the next tick off by up to a second.
        if (!bRunning)
            pLayout->SetTimer(0, false);
        else if (pLayout->GetTimerSetValue() != COUNTDOWN_INTERVAL_MS)
            pLayout->SetTimer(COUNTDOWN_INTERVAL_MS, true);
        pLayout->SetVisible(bRunning);
    }
    // The leader takes the place of the second info container. A shown leader implies a running
    // countdown, but not the reverse: without leader data the countdown runs beside the usual
    // info.
    viewlookups::SetVisible(pSet->spContainerGameInfo2.get(), !m_bLeaderShown);
    viewlookups::SetVisible(pSet->spContainerDailySpecialsPromoLeaderData.get(), m_bLeaderShown);
    // The stakes and buy-in give way to the countdown for as long as it runs.
    viewlookups::SetVisible(pSet->spContainerStakeBuyInInfo.get(), !bRunning);
}

void Page::UpdateInfoButton(bool bApplies)
{
    __SCashGamesDisplayObjectsSet__* pSet = GetCashDisplaySet();
    libzarn::IDisplayObject* pButton = pSet ? pSet->spButtonDailySpecialsPromoInfo.get() : nullptr;
    if (!pButton)
        return;
    bool bVisible = bApplies;
    const CKtvVariant* pPromo = dbread::Find(ShowData(), "dailySpecialsPromo");
    if (m_bDailySpecialApplies && dbread::IsMap(pPromo)) {
        const CKtvVariant* pAlways = dbread::Find(*pPromo, "alwaysVisibleInfoButton");
        // The setting counts only for a game outside the promotion, on a page whose filter is in
        // today's: there a true value shows the button all the same. For a game inside it the
        // button is visible whatever the setting says.
        if (!bApplies && pAlways)
            bVisible = dbread::Bool(pAlways);
        if (const CKtvVariant* pColor = dbread::Find(*pPromo, "colorInfoButton"))
            pButton->SetColor(libzarn::SColor(dbread::UInt(pColor)));
    }
    pButton->SetVisible(bVisible);
}

void Page::UpdateDailySpecialsGameStartCountdownAt(int64_t llNow)
{
    // Read again at each tick, so a changed start moves the digits, and an event that has gone
    // counts as no time left and ends the countdown.
    const std::shared_ptr<EventRecord> spEvent = TodayEvent();
    const int64_t llLeft = spEvent ? SecondsUntil(spEvent->ullStart, llNow) : 0;
    ShowCountdownDigits(llLeft);
    // The same reading decides the started state, so the promotion's test agrees with the digits.
    if (llLeft < 1)
        UpdateDailySpecialsPromoUIAt(nullptr, llNow);
}

// Leaves m_bCountdownRunning as it is, so the play button's condition does not change by this
// alone.
void Page::StopCountdownTimer()
{
    __SCashGamesDisplayObjectsSet__* pSet = GetCashDisplaySet();
    if (pSet && pSet->spGameStartCountdownLayout)
        pSet->spGameStartCountdownLayout->SetTimer(0, false);
}

void Page::OnInfoBubbleRequestUserDefinedTextEvent(libzarn::IEvent* pEvent)
{
    using Request = ktvpokerlib::CKtvInfoBubbleCtrl::SUserDefinedTextRequest;
    auto* pRequest = pEvent ? static_cast<Request*>(pEvent->GetUserData()) : nullptr;
    // Requests for other texts pass on untouched, with their propagation not stopped.
    if (!pRequest || pRequest->nTextId != INFO_BUBBLE_TEXT_ID)
        return;
    UpdateDailySpecialsPromoInfoBubbleText(pRequest->strText);
    pEvent->StopPropagation();
}

void Page::UpdateDailySpecialsPromoInfoBubbleText(TKtvString<char>& strText)
{
    const CKtvVariant* pPromo = dbread::Find(ShowData(), "dailySpecialsPromo");
    // Without the promotion's map the caller's text stays as it was.
    if (!dbread::IsMap(pPromo))
        return;
    TKtvString<char> strKey = dbread::String(dbread::Find(*pPromo, "infoBubbleTextLangId"));
    const CKtvVariant* pNonMonetary = dbread::Find(*pPromo, "infoBubbleTextNonMonetaryLangId");
    // The other key is used only when it is configured and the service answers that the
    // jurisdiction is not monetary; without the service the usual key stands.
    if (pNonMonetary && m_pPromotions && !m_pPromotions->IsJurisdicitonMonetary(TKtvString<char>()))
        strKey = dbread::String(pNonMonetary);
    const std::shared_ptr<EventRecord> spEvent = TodayEvent();
    const TKtvString<char> strStart = spEvent ? TimeOfDay(spEvent->ullStart) : TKtvString<char>();
    const TKtvString<char> strEnd = spEvent ? TimeOfDay(spEvent->ullEnd) : TKtvString<char>();
    const TKtvString<char> strBoth = KtvFormatString("%s-%s", strStart.c_str(), strEnd.c_str());
    // The text can take the start, the end or both joined: 18:00 and 20:00 also arrive as
    // "18:00-20:00". Without an event the first two are empty and the third is "-". The locals
    // keep the character pointers valid during the call.
    strText = FormatStringWithTags(Localized(strKey).c_str(), strStart.c_str(), strEnd.c_str(), strBoth.c_str());
}

void Page::UpdatedThemedUILayoutObjects(libzarn::IDevice::eDeviceOrientation eOrientation)
{
    CLobbyGameSelectorGenericPlaySubPage::UpdatedThemedUILayoutObjects(eOrientation);
    __SCashGamesDisplayObjectsSet__* pSet = GetCashDisplaySet();
    const CKtvVariant* pPromo = dbread::Find(ShowData(), "dailySpecialsPromo");
    if (!m_pDailySpecials || !pSet || !pSet->spRoot || !Stage() || !dbread::IsMap(pPromo))
        return;
    const CKtvVariant* pObjects = dbread::Find(*pPromo, "pageThemeLayoutObjects");
    // The list is found by state, then by orientation, for example activation and landscape. Any
    // orientation other than landscape reads the portrait list, and a missing step leaves the list
    // null.
    const CKtvVariant* pState =
        dbread::IsMap(pObjects) ? dbread::Find(*pObjects, m_bDailySpecialApplies ? "activation" : "deactivation")
                                : nullptr;
    const CKtvVariant* pList =
        dbread::IsMap(pState)
            ? dbread::Find(*pState,
                           eOrientation == libzarn::IDevice::DEVICE_ORIENTATION_LANDSCAPE ? "landscape" : "portrait")
            : nullptr;
    for (size_t n = 0; n < dbread::VectorSize(pList); ++n) {
        const CKtvVariant* pEntry = dbread::At(*pList, n);
        const CKtvVariant* pId = dbread::IsMap(pEntry) ? dbread::Find(*pEntry, "id") : nullptr;
        // An entry without a string id is skipped and the rest still apply; AsString is reached
        // only for a string.
        if (!pId || pId->GetType() != CKtvVariant::Type::STRING)
            continue;
        // The search starts at this page's root, and the whole entry, its id included, is handed
        // over as the object's properties.
        if (libzarn::IDisplayObject* pObject = Stage()->GetDisplayObject(pId->AsString(), pSet->spRoot.get()))
            pObject->SetPropertiesAsVariant(*pEntry);
    }
}
