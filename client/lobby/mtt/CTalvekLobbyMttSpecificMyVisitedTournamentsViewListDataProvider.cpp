// The visited tournaments: definitions, adding, removing and refreshing entries, their rows and status lines.

#include "client/lobby/mtt/CTalvekLobbyMttSpecificMyVisitedTournamentsViewListDataProvider.h"

#include <algorithm>
#include <climits>

#include "client/lobby/mtt/CTalvekLobbyMttSpecificMyVisitedTournamentsView.h"
#include "framework/app/CBoss.h"
#include "framework/assets/CLangLocalizer.h"
#include "framework/displayobj/CDisplayObject.h"
#include "framework/displayobj/IDisplayObject.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/db/tables/settings/IKtvCommonDBAppConfigTable.h"
#include "pokerlib/db/tables/tournaments/IKtvPokerDBTournamentsDataTable.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"
#include "pokerlib/ui/controls/ViewLookups.h"
#include "pokerlib/utils/CDateTimeUtil.h"
#include "pokerlib/utils/CKtvPokerLibHelpersCollection.h"
#include "shared/text/KtvStringUtils.h"

namespace dbread = ktvpokerlib::dbread;
using ktvpokerlib::CKtvPokerLibHelpersCollection;
using ktvpokerlib::CKtvStageLock;
using Defs = CTalvekLobbyMttListDefinitions;
using Provider = CTalvekLobbyMttSpecificMyVisitedTournamentsViewListDataProvider;
using Str = TKtvString<char>;

namespace {

// A missing or non-string status matches nothing, so such a record counts as neither cancelled nor
// ended.
bool IsStatus(const CKtvVariant& record, const char* pszStatus)
{
    const CKtvVariant* pStatus = dbread::Find(record, "tournamentStatus");
    return pStatus && pStatus->GetType() == CKtvVariant::Type::STRING && pStatus->AsString() == pszStatus;
}

// Record times can be any 64-bit value, and signed overflow would be undefined. The difference can
// overflow upwards just when b is negative: INT64_MAX - (-1) gives INT64_MAX, while INT64_MIN - 1
// gives INT64_MIN.
int64_t SaturatingSub(int64_t a, int64_t b)
{
    int64_t llOut = 0;
    if (__builtin_sub_overflow(a, b, &llOut))
        return b < 0 ? INT64_MAX : INT64_MIN;
    return llOut;
}

} // namespace

// Must stay in the order of eChild: the paths are read in this order and GetDisplayObject picks
// them by enum value.
const std::array<const char*, Provider::CHILDREN> Provider::CHILD_KEYS = {"textTourName", "textTourStatus",
                                                                          "buttonClose"};
// Kept drops everything else, so a key that a row or status line starts to read has to be added
// here, with the array size raised here and in the header.
const std::array<const char*, 8> Provider::KEPT_KEYS = {
    "trid", "tname", "time", "registrationOpens", "registrationCloses", "tournamentEnded", "tournamentStatus",
    "removed"};

// Both lookups may leave their pointer null. Without the table a refresh keeps the old records;
// without the localizer Text returns the key itself.
CTalvekLobbyMttSpecificMyVisitedTournamentsViewListDataProvider::
    CTalvekLobbyMttSpecificMyVisitedTournamentsViewListDataProvider(
        CTalvekLobbyMttSpecificMyVisitedTournamentsView* pOwner)
    : m_pOwner(pOwner)
{
    using namespace ktvpokerlib;
    const std::shared_ptr<IKtvPokerAppDB> spDatabase = CKtvPokerLibApplicationFactory::GetAppDatabase();
    m_pTournaments = viewlookups::QueryTable<IKtvPokerDBTournamentsDataTable>(spDatabase);
    if (libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance())
        m_pLocalizer = pBoss->GetLangLocalizer(libzarn::CBoss::DEFAULT_LANGUAGE_LOCALIZER_ID);
}

bool CTalvekLobbyMttSpecificMyVisitedTournamentsViewListDataProvider::Initialize(const CKtvObject* pDefinitions,
                                                                                  const TKtvString<char>& strPrefix)
{
    // Read into a local first, so that a failed read leaves the present layouts untouched.
    Defs::SLayouts layouts;
    if (!Defs::ReadLayouts(pDefinitions, strPrefix, layouts))
        return false;
    m_layouts = std::move(layouts);
    // Reads from m_layouts.config, so it has to follow the move above.
    Defs::ReadPathTexts(m_layouts.config, CHILD_KEYS.data(), CHILDREN, m_patterns);
    libzarn::SColor colors[2];
    // Positions pair with colors: the entry without an override gives the default colour, the
    // second the selected one.
    const char* pszOverrides[2] = {nullptr, "itemSelected"};
    Defs::ReadColors(m_layouts.config, pszOverrides, 2, colors);
    m_clrDefault = colors[0];
    m_clrSelected = colors[1];
    m_nOrientation = Defs::DeviceOrientation();
    // Capacity, not a limit: a ninth tournament just makes the vector grow.
    m_vecVisited.reserve(RESERVED_RECORDS);
    // Set again before the lookup, so that a repeated Initialize without a configured value
    // returns to 3600 and does not keep an earlier one.
    m_uCountdownThreshold = DEFAULT_COUNTDOWN_THRESHOLD;
    using namespace ktvpokerlib;
    auto* pConfig = viewlookups::QueryTable<IKtvCommonDBAppConfigTable>(CKtvPokerLibApplicationFactory::GetAppDatabase());
    CKtvVariant threshold;
    // A value that is not a number is ignored. A configured 0 is accepted and turns the countdowns
    // to a start or a registration opening into dates, since any time left is then at or over the
    // threshold.
    if (pConfig && pConfig->GetValue("tournamentViewTime2ShowCountdown", threshold) && dbread::IsNumber(&threshold))
        m_uCountdownThreshold = dbread::UInt64(&threshold);
    return true;
}

// Just records the orientation; the next GetDisplayObject takes its layout and child paths from
// it. Nothing is notified, so on true the caller has to have the rows rebuilt.
bool CTalvekLobbyMttSpecificMyVisitedTournamentsViewListDataProvider::NotifyOrientationChanged(int nOrientation)
{
    if (nOrientation == m_nOrientation)
        return false;
    m_nOrientation = nOrientation;
    return true;
}

libzarn::IStage* CTalvekLobbyMttSpecificMyVisitedTournamentsViewListDataProvider::Stage() const
{
    return m_pOwner ? m_pOwner->GetStage() : nullptr;
}

// Without an owner the list reads as empty, even if records have been added.
int CTalvekLobbyMttSpecificMyVisitedTournamentsViewListDataProvider::GetCount()
{
    if (!m_pOwner)
        return 0;
    CKtvStageLock lock(Stage());
    return static_cast<int>(std::min<size_t>(m_vecVisited.size(), INT_MAX));
}

uint64_t CTalvekLobbyMttSpecificMyVisitedTournamentsViewListDataProvider::GetTournamentId(int nPosition)
{
    CKtvStageLock lock(Stage());
    if (nPosition < 0 || static_cast<size_t>(nPosition) >= m_vecVisited.size())
        return 0;
    return dbread::UInt64(dbread::Find(m_vecVisited[nPosition], "trid"));
}

// Takes no lock itself: AddTournament and RemoveTournament call it with the stage lock held, and
// the row is valid just until that lock is released. AddTournament looks here before it inserts,
// which keeps an id from being listed twice.
int CTalvekLobbyMttSpecificMyVisitedTournamentsViewListDataProvider::FindRow(uint64_t nTournamentId) const
{
    for (size_t n = 0; n < m_vecVisited.size(); ++n) {
        if (dbread::UInt64(dbread::Find(m_vecVisited[n], "trid")) == nTournamentId)
            return static_cast<int>(n);
    }
    return -1;
}

// A key the record lacks stays absent and is not stored as an empty value, which matters because
// "removed" and "trid" are tested by presence.
CKtvVariant CTalvekLobbyMttSpecificMyVisitedTournamentsViewListDataProvider::Kept(const CKtvVariant& record)
{
    CKtvVariant kept{CKtvVariant::VariantMap{}};
    for (const char* pszKey : KEPT_KEYS) {
        if (const CKtvVariant* pValue = dbread::Find(record, pszKey))
            kept.AddToMap(pszKey, *pValue);
    }
    return kept;
}

// The inner block releases the lock before the observers are told, so their calls back into the
// provider do not run inside it. The selection goes with the rows, as no index is valid in an
// empty list.
void CTalvekLobbyMttSpecificMyVisitedTournamentsViewListDataProvider::OnUserLogoutNotify()
{
    {
        CKtvStageLock lock(Stage());
        m_vecVisited.clear();
        m_nSelectedRow = -1;
    }
    NotifyObserversOnChanged();
}

// Neither moves the selection nor notifies observers; the caller does both with the returned row.
// An insert at the front shifts the others: with row 2 selected, that tournament is now in row 3
// while m_nSelectedRow still says 2.
int CTalvekLobbyMttSpecificMyVisitedTournamentsViewListDataProvider::AddTournament(const CKtvVariant& record)
{
    const CKtvVariant* pId = dbread::Find(record, "trid");
    const uint64_t nId = dbread::UInt64(pId);
    if (!dbread::IsNumber(pId) || nId == 0)
        return -1;
    CKtvStageLock lock(Stage());
    const int nRow = FindRow(nId);
    if (nRow >= 0) {
        // A tournament visited again keeps its place in the list and just gets the newer data.
        m_vecVisited[nRow] = Kept(record);
        return nRow;
    }
    m_vecVisited.insert(m_vecVisited.begin(), Kept(record));
    return 0;
}

// The result is the row above the removed one, or the new first row, whichever row was selected
// before. From A, B, C, removing B gives 0 (A) and removing A gives 0 (now B). m_nSelectedRow is
// left for the caller to set.
int CTalvekLobbyMttSpecificMyVisitedTournamentsViewListDataProvider::RemoveTournament(uint64_t nTournamentId)
{
    if (nTournamentId == 0)
        return -1;
    CKtvStageLock lock(Stage());
    const int nRow = FindRow(nTournamentId);
    if (nRow < 0)
        return -1;
    m_vecVisited.erase(m_vecVisited.begin() + nRow);
    if (m_vecVisited.empty())
        return -1;
    return nRow > 0 ? nRow - 1 : 0;
}

// Called after the erase, with the index the entry had before it. nResult is written when the
// selection moves, and otherwise keeps what an earlier removal in the same refresh put there. With
// row 3 selected, removing row 1 gives 2, removing row 3 also gives 2, and removing row 4 changes
// nothing.
void CTalvekLobbyMttSpecificMyVisitedTournamentsViewListDataProvider::SelectAfterRemoval(int nRemoved, int& nResult)
{
    const int nSelected = m_nSelectedRow;
    if (nSelected > nRemoved) {
        // The selected tournament moved up one row.
        m_nSelectedRow = nResult = nSelected - 1;
    } else if (nSelected == nRemoved) {
        m_nSelectedRow = nResult = nRemoved > 0 ? nRemoved - 1 : 0;
    }
    if (m_vecVisited.empty() && m_nSelectedRow >= 0)
        m_nSelectedRow = nResult = -1;
    // A selection past the end (set from outside) comes back to the last row.
    const int nLast = static_cast<int>(m_vecVisited.size()) - 1;
    // With 3 rows, a selection of 5 and row 2 removed, the step above gives 4; the last row is now
    // 1, so both values become 1.
    if (m_nSelectedRow > nLast)
        m_nSelectedRow = nLast;
    if (nResult > nLast)
        nResult = nLast;
}

// Holds the stage lock over all table reads and notifies nobody. With row 3 selected and rows 0
// and 1 cancelled, the first removal moves the selection to 2 and the second to 1, which is
// returned. A result of -1 means that no removal moved the selection, or that the list is now
// empty.
int CTalvekLobbyMttSpecificMyVisitedTournamentsViewListDataProvider::UpdateTournamentsData()
{
    CKtvStageLock lock(Stage());
    int nResult = -1;
    for (size_t n = 0; n < m_vecVisited.size();) {
        const CKtvVariant* pId = dbread::Find(m_vecVisited[n], "trid");
        CKtvVariant fresh;
        // A tournament the table cannot supply keeps its last known record and stays listed.
        if (!pId || !m_pTournaments || !m_pTournaments->GetTournamentData(dbread::UInt64(pId), fresh)) {
            ++n;
            continue;
        }
        // The presence of "removed" is enough, whatever its value.
        if (!fresh.KeyExists("removed") && !IsStatus(fresh, "CANCELLED")) {
            m_vecVisited[n] = Kept(fresh);
            ++n;
            continue;
        }
        // The entry after the removed one takes its index and is looked at next.
        m_vecVisited.erase(m_vecVisited.begin() + static_cast<std::ptrdiff_t>(n));
        SelectAfterRemoval(static_cast<int>(n), nResult);
    }
    return nResult;
}

Str CTalvekLobbyMttSpecificMyVisitedTournamentsViewListDataProvider::Text(const char* pszKey) const
{
    return m_pLocalizer ? m_pLocalizer->GetText(pszKey, false) : Str(pszKey);
}

// The formatter takes an int, so the value is clamped first: -5 seconds shows as 0, and a
// saturated difference as INT_MAX.
Str CTalvekLobbyMttSpecificMyVisitedTournamentsViewListDataProvider::Duration(int64_t llSeconds) const
{
    Str strOut;
    CKtvPokerLibHelpersCollection::FormatTournamentTimeDuration(static_cast<int>(std::clamp<int64_t>(llSeconds, 0, INT_MAX)),
                                                                Text("units.h"), Text("units.m"), strOut);
    return strOut;
}

Str CTalvekLobbyMttSpecificMyVisitedTournamentsViewListDataProvider::Date(int64_t llTimestamp) const
{
    return CKtvPokerLibHelpersCollection::FormatTimestampWithMonthAbbrev(
        static_cast<uint64_t>(std::max<int64_t>(llTimestamp, 0)), nullptr, 0, m_pOwner ? m_pOwner->GetTimeZoneOffset() : 0,
        m_pLocalizer);
}

// The order of the cases matters: a start in the future wins over the status, and an ended
// tournament is caught before the late registration check. With now 10000 and a threshold of 3600,
// registration opening at 12000 leaves 2000 and shows a countdown, while opening at 13600 leaves
// exactly 3600 and shows the date.
void CTalvekLobbyMttSpecificMyVisitedTournamentsViewListDataProvider::GetTournamentStatusData(const CKtvVariant& record,
                                                                                             Str& strLabelOut,
                                                                                             Str& strValueOut)
{
    const CKtvVariant* pTime = dbread::Find(record, "time");
    if (!dbread::IsNumber(pTime))
        return;
    const int64_t llNow = ktvpokerlib::CDateTimeUtil::GetTimestamp();
    const int64_t llStart = dbread::Int64(pTime);
    const uint64_t uThreshold = m_uCountdownThreshold;
    // The sign is tested before the cast, as a negative value would turn into a huge unsigned one
    // and pass as beyond.
    auto beyond = [uThreshold](int64_t llLeft) { return llLeft >= 0 && static_cast<uint64_t>(llLeft) >= uThreshold; };
    const CKtvVariant* pOpens = dbread::Find(record, "registrationOpens");
    const CKtvVariant* pCloses = dbread::Find(record, "registrationCloses");
    if (llStart > llNow) {
        const int64_t llOpens = dbread::Int64(pOpens);
        if (dbread::IsNumber(pOpens) && llOpens > llNow) {
            const int64_t llLeft = SaturatingSub(llOpens, llNow);
            strLabelOut = Text(beyond(llLeft) ? "scheduleNew.regStarts" : "scheduleNew.regStartsIn");
            strValueOut = beyond(llLeft) ? Date(llOpens) : Duration(llLeft);
            return;
        }
        const int64_t llLeft = SaturatingSub(llStart, llNow);
        strLabelOut = Text(beyond(llLeft) ? "scheduleNew.starts" : "scheduleNew.startsIn");
        strValueOut = beyond(llLeft) ? Date(llStart) : Duration(llLeft);
    } else if (IsStatus(record, "ENDED")) {
        strLabelOut = Text("scheduleNew.ranFor");
        const CKtvVariant* pEnded = dbread::Find(record, "tournamentEnded");
        // Without a usable end time the label stands alone. An end before the start shows as a
        // duration of 0.
        strValueOut = dbread::IsNumber(pEnded) ? Duration(SaturatingSub(dbread::Int64(pEnded), llStart)) : Str();
    } else if (dbread::IsNumber(pCloses) && dbread::Int64(pCloses) >= llNow) {
        strLabelOut = Text("scheduleNew.lateRegEnds");
        strValueOut = Duration(SaturatingSub(dbread::Int64(pCloses), llNow));
    } else {
        // Any other started tournament ends up here, whatever its status says.
        strLabelOut = Text("scheduleNew.runningFor");
        strValueOut = Duration(SaturatingSub(llNow, llStart));
    }
}

std::shared_ptr<libzarn::IDisplayObject>
CTalvekLobbyMttSpecificMyVisitedTournamentsViewListDataProvider::GetDisplayObject(
    int nPosition, const std::shared_ptr<libzarn::IDisplayObject>& recycled)
{
    // GetCount releases its lock on return, so this is an early exit and not a guarantee for the
    // code below.
    if (!GetDisplayObjectsCreator() || nPosition < 0 || nPosition >= GetCount())
        return nullptr;
    const size_t nLayout = Defs::LayoutIndex(m_nOrientation);
    std::shared_ptr<libzarn::IDisplayObject> spItem = recycled;
    // A recycled row is filled as it is, with the child paths of the current orientation, so a row
    // built for the other layout should not be passed in.
    if (!spItem)
        spItem = Defs::CreateRow(GetDisplayObjectsCreator(), m_layouts.item[nLayout]);
    if (!spItem)
        return nullptr;
    CKtvStageLock lock(Stage());
    // The list may have shrunk since the first check. The row is then returned unfilled rather
    // than reading past the end.
    if (static_cast<size_t>(nPosition) >= m_vecVisited.size())
        return spItem;
    const CKtvVariant& record = m_vecVisited[nPosition];
    const libzarn::SColor color = nPosition == m_nSelectedRow ? m_clrSelected : m_clrDefault;
    const std::vector<Str>& vecPaths = m_patterns[nLayout];
    auto child = [&](size_t nChild) {
        // An empty path means that the layout does not name this child, and the child is skipped.
        return vecPaths[nChild].empty() ? nullptr
                                        : libzarn::CDisplayObject::GetChildByIndexPattern(spItem.get(), vecPaths[nChild]);
    };
    if (auto spName = child(TEXT_TOUR_NAME))
        Defs::SetText(spName.get(), dbread::String(dbread::Find(record, "tname")), color);
    if (auto spStatus = child(TEXT_TOUR_STATUS)) {
        // Both start empty because the call below leaves them alone for a record without "time";
        // the line is then a single space.
        Str strLabel;
        Str strValue;
        GetTournamentStatusData(record, strLabel, strValue);
        Defs::SetText(spStatus.get(), KtvFormatString("%s %s", strLabel.c_str(), strValue.c_str()), color);
    }
    if (auto spClose = child(BUTTON_CLOSE); spClose && record.KeyExists("trid")) {
        // Works on a local copy, so SetTag has to write it back. A map already there keeps its
        // other entries, and the id is written at each fill because a recycled button may still
        // carry another tournament's.
        CKtvVariant tag = spClose->GetTag();
        if (tag.GetType() != CKtvVariant::Type::MAP)
            tag = CKtvVariant(CKtvVariant::VariantMap{});
        tag.AddToMap("tournamentId", dbread::UInt64(dbread::Find(record, "trid")));
        spClose->SetTag(tag);
    }
    return spItem;
}
