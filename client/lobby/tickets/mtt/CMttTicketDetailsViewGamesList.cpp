/*
 * Turns the tournaments a ticket fits into sorted rows and draws each row's name, register button,
 * state column and stripe colour. Initialize has to succeed first, as it loads the child paths,
 * colours, texts and countdown threshold that the drawing code reads. UpdateGamesList then
 * queries, filters and sorts into local lists, swaps the result in under m_rowsLock and notifies
 * the observers. FillRow works out the state column from the clock at the moment of drawing, so
 * the same row can change its text or colour without a new query.
 */
#include <algorithm>

#include "client/lobby/tickets/mtt/CMttTicketDetailsView.h"
#include "framework/assets/CLangLocalizer.h"
#include "framework/displayobj/CDisplayObject.h"
#include "framework/displayobj/text/CTextField.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/db/tables/settings/IKtvCommonDBAppConfigTable.h"
#include "pokerlib/db/tables/tournaments/IKtvPokerDBTournamentTicketsTable.h"
#include "pokerlib/db/tables/tournaments/IKtvPokerDBTournamentsDataTable.h"
#include "pokerlib/utils/CDateTimeUtil.h"
#include "pokerlib/utils/CKtvPokerLibHelpersCollection.h"
#include "shared/text/KtvStringUtils.h"
#include "shared/variant/CKtvObject.h"

namespace dbread = ktvpokerlib::dbread;
using Provider = CMttTicketDetailsView::CGamesListDataProvider;
using Helpers = ktvpokerlib::CKtvPokerLibHelpersCollection;
using Tournaments = ktvpokerlib::IKtvPokerDBTournamentsDataTable;

namespace {

// The order must match eText, because NotifyLanguageChanged uses one index for both. A new text
// needs its key and its enumerator at the same position, before TEXT_COUNT.
constexpr const char* TEXT_KEYS[] = {"scheduleNew.regStartsIn", "scheduleNew.regStarts", "scheduleNew.startsIn",
                                     "scheduleNew.starts",      "scheduleNew.ranFor",    "scheduleNew.runningFor",
                                     "scheduleNew.lateRegEnds", "units.h",               "units.m"};

uint64_t Now()
{
    const int64_t llNow = ktvpokerlib::CDateTimeUtil::GetTimestamp();
    // A negative clock becomes 0; cast directly it would be a huge number, and every known closing
    // time would seem past.
    return llNow < 0 ? 0 : static_cast<uint64_t>(llNow);
}

// A tournament's time entry: present and read as unsigned seconds.
bool Time(const CKtvVariant& tournament, const char* pszKey, uint64_t& uOut)
{
    // uOut is left alone when the key is absent, so callers start it at 0. A key that is present
    // with the value 0 still counts as known.
    const CKtvVariant* pValue = dbread::Find(tournament, pszKey);
    if (!pValue)
        return false;
    uOut = dbread::UInt64(pValue);
    return true;
}

// Registration has not closed: closes (or, without it, the start) lies after now, or neither is known.
bool RegistrationOpenToClose(const CKtvVariant& tournament, uint64_t uNow)
{
    uint64_t uTime = 0;
    // The start time is consulted only when there is no closing time. The comparison is strict:
    // with now at 1000, a closing time of 1000 is closed and 1001 is open.
    if (Time(tournament, "registrationCloses", uTime) || Time(tournament, "time", uTime))
        return uTime > uNow;
    return true;
}

// spHold keeps the child alive while the raw pointer is in use. FillRow passes the same holder
// each time, so a returned pointer must not be used after the next call. An empty path gives null,
// which the callers and SetText skip.
libzarn::IDisplayObject* Part(libzarn::IDisplayObject* pRow, const TKtvString<char>& strPattern,
                              std::shared_ptr<libzarn::IDisplayObject>& spHold)
{
    spHold = strPattern.empty() ? nullptr : libzarn::CDisplayObject::GetChildByIndexPattern(pRow, strPattern);
    return spHold.get();
}

void SetText(libzarn::IDisplayObject* pObject, const TKtvString<char>& strText)
{
    if (auto* pText = dynamic_cast<libzarn::CTextField*>(pObject))
        pText->SetText(strText);
}

} // namespace

Provider::CGamesListDataProvider(CMttTicketDetailsView* pOwner)
    : CTicketDetailsGamesListDataProvider(pOwner), m_pView(pOwner)
{
}

bool Provider::Initialize(const CKtvObject* pDefinitions, const TKtvString<char>& strPrefix)
{
    if (!pDefinitions || strPrefix.empty())
        return false;
    CKtvVariant config;
    if (!pDefinitions->GetParameter(strPrefix + "DataProviderConfig", config)) {
        KtvLogDebug("[CMttTicketDetailsView::CGamesListDataProvider::Initialize] %sDataProviderConfig missing",
                    strPrefix.c_str());
        return false;
    }
    // The config and the row layouts share one prefix: "abc" reads "abcDataProviderConfig" here
    // and hands "abcItem" to the base class. Patterns and colours are read only once the base has
    // succeeded.
    if (!CTicketDetailsGamesListDataProvider::Initialize(pDefinitions, strPrefix + "Item"))
        return false;
    ReadPatterns(config);
    ReadColors(config);
    NotifyLanguageChanged();
    // Set again so that a repeated Initialize without a numeric setting returns to one hour
    // instead of keeping the previous value.
    m_uCountdownThreshold = 3600;
    if (const auto spConfig = Helpers::GetDBTableAppConfig()) {
        CKtvVariant value;
        if (spConfig->GetValue("tournamentViewTime2ShowCountdown", value) && dbread::IsNumber(&value))
            m_uCountdownThreshold = dbread::UInt64(&value);
    }
    return true;
}

void Provider::ReadPatterns(const CKtvVariant& config)
{
    // Two entries are made whatever the config holds, portrait at 0 and landscape at 1, and
    // FillRow relies on that size and order. A missing orientation or key leaves empty paths, so
    // those parts of the row are simply not drawn.
    m_vecPatterns.assign(2, __SItemsPatternsData__());
    const CKtvVariant* pPatterns = dbread::Find(config, "childrenPatterns");
    const char* apszOrientations[] = {"portrait", "landscape"};
    for (size_t i = 0; i < 2 && dbread::IsMap(pPatterns); ++i) {
        const CKtvVariant* pMap = dbread::Find(*pPatterns, apszOrientations[i]);
        if (!dbread::IsMap(pMap))
            continue;
        __SItemsPatternsData__& patterns = m_vecPatterns[i];
        auto read = [pMap](const char* pszKey, TKtvString<char>& strOut) {
            if (const CKtvVariant* pValue = dbread::Find(*pMap, pszKey); pValue && pValue->GetType() == CKtvVariant::Type::STRING)
                strOut = pValue->AsString();
        };
        read("itemBackground", patterns.strItemBackground);
        read("firstColumnBack", patterns.strFirstColumnBack);
        read("firstColumnText", patterns.strFirstColumnText);
        read("firstColumnTimeText", patterns.strFirstColumnTimeText);
        read("textTournamentName", patterns.strTournamentName);
        read("buttonRegister", patterns.strButtonRegister);
    }
}

void Provider::ReadColors(const CKtvVariant& config)
{
    const CKtvVariant* pColors = dbread::Find(config, "colors");
    if (!dbread::IsMap(pColors))
        return;
    // The general colour goes first and fills all three states; the two entries after it override
    // their own. With only the default and the closed colour given, the available state shows the
    // default, so this order must stay.
    if (const CKtvVariant* p = dbread::Find(*pColors, "firstColumnDefaultBack"))
        m_clrFirstColumnDefault = m_clrFirstColumnAvailable = m_clrFirstColumnClosedReg = dbread::UInt(p);
    if (const CKtvVariant* p = dbread::Find(*pColors, "firstColumnAvailableBack"))
        m_clrFirstColumnAvailable = dbread::UInt(p);
    if (const CKtvVariant* p = dbread::Find(*pColors, "firstColumnClosedRegBack"))
        m_clrFirstColumnClosedReg = dbread::UInt(p);
    // The even colour also serves odd rows until "itemBackOdd" replaces it, so a single entry
    // gives a list without stripes.
    if (const CKtvVariant* p = dbread::Find(*pColors, "itemBackEven"))
        m_clrItemBackEven = m_clrItemBackOdd = dbread::UInt(p);
    if (const CKtvVariant* p = dbread::Find(*pColors, "itemBackOdd"))
        m_clrItemBackOdd = dbread::UInt(p);
}

bool Provider::NotifyLanguageChanged()
{
    libzarn::CLangLocalizer* pLocalizer = m_pView->GetLocalizer();
    // Without a localizer the earlier texts stay in place and the result is still true.
    if (!pLocalizer)
        return true;
    for (size_t i = 0; i < TEXT_COUNT; ++i)
        m_arrTexts[i] = pLocalizer->GetText(TEXT_KEYS[i], false);
    // Keys count months from 1 while the array counts from 0: m_arrMonths[0] takes "month1" and
    // m_arrMonths[11] takes "month12".
    for (size_t i = 0; i < m_arrMonths.size(); ++i)
        m_arrMonths[i] = pLocalizer->GetText(KtvFormatString("common.text.monthAbbrev.month%d", static_cast<int>(i + 1)), false);
    return true;
}

std::vector<CKtvVariant> Provider::GetRows()
{
    std::lock_guard<std::recursive_mutex> lock(m_rowsLock);
    return m_vecRows;
}

void Provider::UpdateGamesList()
{
    ktvpokerlib::CTournamentTicketDBTableRecord ticket;
    // Leaving here keeps the previous rows and notifies nobody.
    if (GetTicketId() == 0 || !m_pView->GetTicketsTable() || !m_pView->GetTournamentsTable() ||
        !m_pView->GetTicketsTable()->GetTicketData(GetTicketId(), ticket))
        return;
    CKtvVariant filter;
    filter.AddToMap(Tournaments::LIB_TOURNAMENT_DATA_KEY_REGISTERED, false);
    filter.AddToMap(Tournaments::LIB_TOURNAMENT_DATA_KEY_ELIMINATED, false);
    filter.AddToMap("buyIn", static_cast<long long>(ticket.m_llAmount));
    // Tags and tournament ids enter the filter only when the ticket has some, so an empty list is
    // never sent as a condition.
    if (!ticket.m_vecTags.empty())
        filter.AddToMap("tags", Helpers::ConvertStringVectorToVariant(ticket.m_vecTags));
    if (!ticket.m_vecTournamentIds.empty()) {
        CKtvVariant ids;
        for (const uint64_t uId : ticket.m_vecTournamentIds)
            ids.AddToVector(static_cast<unsigned long long>(uId));
        filter.AddToMap("listTrIds", ids);
    }
    std::vector<CKtvVariant> vecList;
    m_pView->GetTournamentsTable()->GetMttValidList(filter, vecList);
    // Soonest first, the dearer first at one time, else in the table's order: the keys read once per tournament.
    struct SOrder {
        uint64_t uTime;
        int64_t llBuyIn;
        size_t nAt;
        bool operator<(const SOrder& other) const
        {
            // Entries (time 100, buy-in 500), (100, 1000) and (50, 200) sort to 50, then 100 with
            // 1000, then 100 with 500. The index differs for every entry, so std::sort, which is
            // not stable by itself, still gives the same order each time and equal rows do not
            // swap places between refreshes.
            if (uTime != other.uTime)
                return uTime < other.uTime;
            return llBuyIn != other.llBuyIn ? llBuyIn > other.llBuyIn : nAt < other.nAt;
        }
    };
    // Read once, so the whole list is judged against the same moment.
    const uint64_t uNow = Now();
    std::vector<SOrder> vecOrder;
    vecOrder.reserve(vecList.size());
    for (size_t i = 0; i < vecList.size(); ++i)
        if (RegistrationOpenToClose(vecList[i], uNow))
            vecOrder.push_back(SOrder{dbread::UInt64(dbread::Find(vecList[i], "time")),
                                      dbread::Int64(dbread::Find(vecList[i], "buyIn")), i});
    std::sort(vecOrder.begin(), vecOrder.end());
    std::vector<CKtvVariant> vecKept;
    vecKept.reserve(vecOrder.size());
    // Sorting handled only the small keys; the tournaments are moved here. Each index occurs once
    // and vecList has not changed since the indexes were taken, so no element is moved twice.
    for (const SOrder& order : vecOrder)
        vecKept.push_back(std::move(vecList[order.nAt]));
    {
        // The lock covers just the swap, keeping the query and the sort outside it.
        std::lock_guard<std::recursive_mutex> lock(m_rowsLock);
        m_vecRows.swap(vecKept);
    }
    NotifyObserversOnChanged();
}

TKtvString<char> Provider::Duration(uint64_t uLater, uint64_t uEarlier) const
{
    // A negative span shows 0; a span beyond what the formatter takes shows its largest value.
    const uint64_t uSpan = uLater > uEarlier ? uLater - uEarlier : 0;
    // A span such as 3000000000 seconds does not fit an int, hence the cap before the cast.
    const int nSeconds = uSpan > static_cast<uint64_t>(INT32_MAX) ? INT32_MAX : static_cast<int>(uSpan);
    TKtvString<char> str;
    Helpers::FormatTournamentTimeDuration(nSeconds, m_arrTexts[TEXT_UNIT_HOURS], m_arrTexts[TEXT_UNIT_MINUTES], str);
    return str;
}

TKtvString<char> Provider::Date(uint64_t uTimestamp) const
{
    return Helpers::FormatTimestampWithMonthAbbrev(uTimestamp, m_arrMonths.data(), m_arrMonths.size(), m_nTimeZoneOffset,
                                                   m_pView->GetLocalizer());
}

void Provider::GetTournamentFirstColumnData(const CKtvVariant& tournament, libzarn::SColor& color,
                                            TKtvString<char>& strText, TKtvString<char>& strTimeText) const
{
    uint64_t uStart = 0;
    if (!Time(tournament, "time", uStart))
        return;
    const uint64_t uNow = Now();
    uint64_t uOpens = 0;
    uint64_t uCloses = 0;
    uint64_t uEnded = 0;
    // This test also guards the subtraction further down: uStart - uNow is unsigned and would wrap
    // if the start had passed.
    if (uNow < uStart) {
        color = m_clrFirstColumnDefault;
        if (Time(tournament, "registrationOpens", uOpens) && uOpens > uNow) {
            // With a threshold of 3600 and now at 10000, an opening at 12000 is 2000 seconds away
            // and counts down, while one at 13600 is exactly 3600 away and shows its date. The
            // start time below splits at the same point.
            const bool bCountdown = uOpens - uNow < m_uCountdownThreshold;
            strText = m_arrTexts[bCountdown ? TEXT_REG_STARTS_IN : TEXT_REG_STARTS];
            strTimeText = bCountdown ? Duration(uOpens, uNow) : (uOpens == 0 ? TKtvString<char>() : Date(uOpens));
        } else if (uStart - uNow >= m_uCountdownThreshold) {
            strText = m_arrTexts[TEXT_STARTS];
            strTimeText = Date(uStart);
        } else {
            // Before the start, the available colour appears only in this last stretch; both
            // earlier cases keep the default colour.
            color = m_clrFirstColumnAvailable;
            strText = m_arrTexts[TEXT_STARTS_IN];
            strTimeText = Duration(uStart, uNow);
        }
        return;
    }
    // Tested before the closing time, so an ended tournament whose registration time still lies
    // ahead is not shown as open. A start of 1000 and an end of 8200 give a duration of 7200
    // seconds; without an end time the time text is empty.
    if (dbread::String(dbread::Find(tournament, "tournamentStatus")) == "ENDED") {
        color = m_clrFirstColumnClosedReg;
        strText = m_arrTexts[TEXT_RAN_FOR];
        strTimeText = Time(tournament, "tournamentEnded", uEnded) ? Duration(uEnded, uStart) : TKtvString<char>();
    } else if (Time(tournament, "registrationCloses", uCloses) && uCloses >= uNow) {
        color = m_clrFirstColumnAvailable;
        strText = m_arrTexts[TEXT_LATE_REG_ENDS];
        strTimeText = Duration(uCloses, uNow);
    } else {
        // Reached when registration has closed or no closing time is known: with a start at 1400
        // and now at 5000 the row shows 3600 seconds of play.
        color = m_clrFirstColumnClosedReg;
        strText = m_arrTexts[TEXT_RUNNING_FOR];
        strTimeText = Duration(uNow, uStart);
    }
}

void Provider::FillRow(libzarn::IDisplayObject* pRow, size_t nPosition)
{
    // Until ReadPatterns has run there are no paths to find the row's parts by, so the row is left
    // as it is.
    if (m_vecPatterns.size() != 2)
        return;
    // The index is not checked here, so nPosition must be below RowCount().
    const CKtvVariant& tournament = m_vecRows[nPosition];
    const __SItemsPatternsData__& patterns = m_vecPatterns[IsPortrait() ? 0 : 1];
    const uint64_t uNow = Now();
    std::shared_ptr<libzarn::IDisplayObject> spHold;
    SetText(Part(pRow, patterns.strTournamentName, spHold), dbread::String(dbread::Find(tournament, "tname")));
    if (libzarn::IDisplayObject* pButton = Part(pRow, patterns.strButtonRegister, spHold)) {
        uint64_t uOpens = 0;
        // A tournament without an opening time counts as opened. With now at 1000 and closing at
        // 2000, an opening at 1000 makes the button's flag true and one at 1001 makes it false.
        const bool bOpened = !Time(tournament, "registrationOpens", uOpens) || uOpens <= uNow;
        const CKtvVariant* pId = dbread::Find(tournament, "trid");
        SetPlayButton(pButton, pId ? CKtvVariant(static_cast<unsigned long long>(dbread::UInt64(pId))) : CKtvVariant(),
                      RegistrationOpenToClose(tournament, uNow) && bOpened);
    }
    // These starting values matter when the tournament has no "time", since the call then changes
    // none of them: the column gets the default colour and empty texts, which also clears what the
    // row showed before.
    libzarn::SColor color = m_clrFirstColumnDefault;
    TKtvString<char> strText;
    TKtvString<char> strTimeText;
    GetTournamentFirstColumnData(tournament, color, strText, strTimeText);
    if (libzarn::IDisplayObject* pBack = Part(pRow, patterns.strFirstColumnBack, spHold))
        pBack->SetColor(color);
    SetText(Part(pRow, patterns.strFirstColumnText, spHold), strText);
    SetText(Part(pRow, patterns.strFirstColumnTimeText, spHold), strTimeText);
    // Stripes follow the position in the list, not the tournament, so the first row always takes
    // the even colour, even after a refresh reorders the rows.
    if (libzarn::IDisplayObject* pBack = Part(pRow, patterns.strItemBackground, spHold))
        pBack->SetColor(nPosition % 2 == 0 ? m_clrItemBackEven : m_clrItemBackOdd);
}
