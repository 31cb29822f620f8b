// The tournament schedule's list provider under input of any kind, chosen by the first byte (the rest is a JSON
// map): 0 "records" (tournament records with any keys, "time" 0 or 2^64 - 1, "extraLinks" as broken JSON text,
// "prizePool" near the int64 ends, "progressive" of any number) into the real tournaments table, a user "filter",
// "sort" [column, ascending] and "now", then one worker pass on this thread, every position's row (the
// late-registration cells ticked), "expand" scripts of positions and "refresh" ids; 1 as 0 with "favorites" of any
// kind as the page's favourites under a "__favorites" static filter and "timeZone" of any kind; 2 as 0 with a
// "config" of any kind (paths, colours, textures, cap, window) for the provider's configuration.
// Never a crash or undefined behaviour; the sort is a strict weak order on the pass's keys and the list is in its
// order; the count is pinned + main + expanded + empty; every position answers a record or nothing; a countdown
// cell's timer runs at 500 ms or not at all.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "client/lobby/gamesSelector/pages/mttGames/schedule/CLobbyGamesSelectorMttListDataProvider.h"
#include "client/lobby/gamesSelector/pages/mttGames/schedule/CLobbyGamesSelectorMttScheduleRecords.h"
#include "client/lobby/gamesSelector/pages/mttGames/schedule/ILobbyGamesSelectorMttScheduleOwner.h"
#include "framework/app/CBoss.h"
#include "framework/app/CDisplayObjectsCreator.h"
#include "framework/events/CEvent.h"
#include "framework/stage/CStage.h"
#include "framework/tests/displayobj/support/CRecordingWindow.h"
#include "fuzz/support/CFuzzCheck.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/db/tables/settings/CKtvCommonDBAppConfigTable.h"
#include "pokerlib/db/tables/tournaments/CKtvPokerDBTournamentTicketsTable.h"
#include "pokerlib/db/tables/tournaments/CKtvPokerDBTournamentsDataTable.h"
#include "pokerlib/tests/support/CStubAppDatabase.h"
#include "pokerlib/utils/CDateTimeUtil.h"
#include "shared/defparser/CKtvDefinitionParser2.h"
#include "shared/variant/CKtvObject.h"

namespace dbread = ktvpokerlib::dbread;
using Provider = CLobbyGamesSelectorMttListDataProvider;
using Records = CLobbyGamesSelectorMttScheduleRecords;

namespace {

constexpr CFuzzCheck Check("fuzz_client_mtt_schedule");
// Bounds the pair checks in CheckOrder, which grow with the square of the list: 200 records make
// 19900 pairs.
constexpr size_t MAX_RECORDS = 200;
// Applies separately to the "expand" script and to the "refresh" ids.
constexpr size_t MAX_STEPS = 24;
constexpr int64_t DEFAULT_NOW = 1767268800;

// Owns the three tables it hands out as raw pointers, so it must outlive each provider;
// g_spDatabase sees to that. The tickets table is only handed out, as the code here puts nothing
// in it.
class CFuzzDatabase : public ktvpokertest::CStubAppDatabase {
public:
    bool QueryAppDBTable(const char* pszIID, void** ppTable) override
    {
        using namespace ktvpokerlib;
        void* pTable = nullptr;
        if (std::strcmp(pszIID, IKtvCommonDBAppConfigTable::IID) == 0)
            pTable = static_cast<IKtvCommonDBAppConfigTable*>(&config);
        else if (std::strcmp(pszIID, IKtvPokerDBTournamentsDataTable::IID) == 0)
            pTable = static_cast<IKtvPokerDBTournamentsDataTable*>(&tournaments);
        else if (std::strcmp(pszIID, IKtvPokerDBTournamentTicketsTable::IID) == 0)
            pTable = static_cast<IKtvPokerDBTournamentTicketsTable*>(&tickets);
        // For an IID outside the chain *ppTable stays as the caller left it.
        if (!pTable)
            return false;
        *ppTable = pTable;
        return true;
    }
    ktvpokerlib::CKtvCommonDBAppConfigTable config;
    ktvpokerlib::CKtvPokerDBTournamentsDataTable tournaments;
    ktvpokerlib::CKtvPokerDBTournamentTicketsTable tickets;
};

// The provider's page, cut down to what it asks for. The provider is given a raw pointer to it, so
// the owner is declared first and destroyed last. It answers that it is shown at all times, so no
// work is put off for a hidden page.
class CFuzzOwner : public ILobbyGamesSelectorMttScheduleOwner {
public:
    libzarn::IStage* GetScheduleStage() override { return pStage; }
    const CKtvVariant& GetScheduleFavorites() override { return favorites; }
    bool IsScheduleShown() override { return true; }
    // Not owned: the stage belongs to the shared pointer in Run.
    libzarn::IStage* pStage = nullptr;
    // Stays an empty variant unless the selector is 1. GetScheduleFavorites hands out a reference
    // to this member, so it is set before the provider is made.
    CKtvVariant favorites;
};

std::shared_ptr<CFuzzDatabase> g_spDatabase;

CKtvVariant ParseText(const std::string& strText)
{
    CKtvVariant value;
    try {
        ktvdefparser::CKtvDefinitionParser2 parser(strText.c_str(), static_cast<int>(strText.size()), {}, {});
        parser.ParseJson(value);
    } catch (...) {
        // Broken text ends as an empty variant, which the IsMap test at the entry point turns
        // away.
        return CKtvVariant();
    }
    return value;
}

// Every path of both rows as the index of a child of a flat row, in key order.
std::string Paths(const char* const* ppKeys, size_t nKeys)
{
    // Keys "a" and "b" give {"a": "0", "b": "1"}: each path is the index of a direct child. Row
    // has to walk the same array in the same order, or a path would lead to a child of the wrong
    // type.
    std::string str;
    for (size_t n = 0; n < nKeys; ++n)
        str += std::string(n ? ", " : "") + "\"" + ppKeys[n] + "\": \"" + std::to_string(n) + "\"";
    return "{" + str + "}";
}
std::string Row(const char* const* ppKeys, size_t nKeys)
{
    std::string str;
    for (size_t n = 0; n < nKeys; ++n) {
        const std::string strKey = ppKeys[n];
        // The first match wins, so a key that starts with "icon" but contains "text" becomes a
        // text. The search is case-sensitive, which is why "firstColumnText", with its capital T,
        // is named on its own.
        const char* pszType = strKey.find("text") != std::string::npos || strKey == "firstColumnText" ? "text"
                              : strKey.rfind("button", 0) == 0                                     ? "button"
                              : strKey.rfind("icon", 0) == 0                                       ? "image"
                                                                                                   : "quad";
        str += std::string(n ? ", " : "") + R"({"type": ")" + pszType + "\"}";
    }
    return R"({"type": "group", "children": [)" + str + "]}";
}

CKtvObject Definitions(const CKtvVariant* pConfig)
{
    const std::string strPaths = Paths(Provider::NORMAL_ROW_PATH_KEYS.data(), Provider::NORMAL_ROW_PATHS);
    const std::string strExpanded = Paths(Provider::EXPANDED_ROW_PATH_KEYS.data(), Provider::EXPANDED_ROW_PATHS);
    // Static because the returned CKtvObject points into this map after the function has ended.
    // The next call overwrites it, so only one set of definitions may be in use at a time.
    static CKtvVariant s_value;
    // Landscape and portrait share the same paths, since both lead into the same kind of flat row.
    s_value = ParseText(R"({"fzDataProviderConfig": {"childrenPatterns": {"landscape": )" + strPaths +
                        R"(, "portrait": )" + strPaths + R"(}, "childrenPatternsExpandedRow": {"landscape": )" +
                        strExpanded + R"(, "portrait": )" + strExpanded +
                        R"(}, "animateLateRegTimeTillEnd": 300, "useMttLevel3Data": true,
        "textures": {"flip": "f", "turbo": "t"}, "colors": {"itemBackOdd": 1}},
        "fzDataProviderItemLandscape": )" +
                        Row(Provider::NORMAL_ROW_PATH_KEYS.data(), Provider::NORMAL_ROW_PATHS) +
                        R"(, "fzDataProviderExpandedItemLandscape": )" +
                        Row(Provider::EXPANDED_ROW_PATH_KEYS.data(), Provider::EXPANDED_ROW_PATHS) +
                        R"(, "fzDataProviderEmptyItemLandscape": {"type": "quad"}})");
    // The input's config takes the place of the whole built-in one, so paths, textures and limits
    // may all be missing or of the wrong kind. The row definitions stay, and a config that is not
    // a map is ignored.
    if (pConfig && dbread::IsMap(pConfig))
        s_value.AddToMap("fzDataProviderConfig", CKtvVariant().CopyFrom(*pConfig));
    return CKtvObject(&s_value.AsMap());
}

void PushRecords(const CKtvVariant& input)
{
    g_spDatabase->tournaments.Reset();
    const CKtvVariant* pRecords = dbread::Find(input, "records");
    const size_t nRecords = std::min(dbread::VectorSize(pRecords), MAX_RECORDS);
    for (size_t n = 0; n < nRecords; ++n) {
        const CKtvVariant* pRecord = dbread::At(*pRecords, n);
        if (!dbread::IsMap(pRecord))
            continue;
        // The defaults below go into a copy, so the input itself stays as it was parsed.
        CKtvVariant rules = CKtvVariant().CopyFrom(*pRecord);
        // Default ids start at 1, because 0 is read elsewhere as no tournament. Skipped entries
        // still use up a number: a list of a number and then an empty map gives the map id 2.
        if (!rules.KeyExists("trid"))
            rules.AddToMap("trid", CKtvVariant(static_cast<int64_t>(n + 1)));
        // Only a missing key gets a default; a value of the wrong kind is kept, as it is part of
        // what is tested.
        if (!rules.KeyExists("tournamentType"))
            rules.AddToMap("tournamentType", CKtvVariant(TKtvString<char>("MTT")));
        if (!rules.KeyExists("tname"))
            rules.AddToMap("tname", CKtvVariant(TKtvString<char>("T")));
        CKtvVariant payload;
        // Takes the record's own id, whatever its kind, so the payload and its rules agree.
        payload.AddToMap("trid", *rules.GetFromMap("trid"));
        payload.AddToMap("rules", rules);
        g_spDatabase->tournaments.Update(payload, "rules", 0);
        // The player is added after the update, when the table has already been given the
        // tournament.
        if (dbread::Bool(dbread::Find(*pRecord, "registerMe")))
            g_spDatabase->tournaments.HandleAddPlayer(payload, "ok");
    }
}

// The shown main records in stored order, their keys taken as the pass took them.
void CheckOrder(Provider& provider, int nPinned, int nMain, int64_t llNow)
{
    // A column outside the known range has no order to check, so the function leaves early.
    const int nColumn = provider.GetSortColumn();
    if (nColumn < 0 || nColumn >= Records::SORT_COLUMNS)
        return;
    std::vector<Records::SSortKey> vecKeys;
    // The pinned records lead the list and are not part of the sorted run, so the keys start at
    // item nPinned. llNow must be the time the pass used, or the keys could differ from those it
    // sorted by.
    for (int n = 0; n < nMain; ++n)
        vecKeys.push_back(Records::MakeSortKey(provider.GetItem(nPinned + n), nColumn, llNow));
    // A descending list is shown back to front, so the keys are turned round to bring them into
    // the order in which Less is expected to hold.
    if (!provider.IsSortAscending())
        std::reverse(vecKeys.begin(), vecKeys.end());
    const bool bAscending = provider.IsSortAscending();
    auto less = [&](size_t a, size_t b) { return Records::Less(vecKeys[a], vecKeys[b], nColumn, bAscending); };
    const size_t nKeys = vecKeys.size();
    // std::sort requires a strict weak order, and a comparison that breaks it is undefined
    // behaviour there. Keys made from odd input, such as extreme numbers, are where that would
    // show.
    for (size_t a = 0; a < nKeys; ++a) {
        Check(!less(a, a), "the order is irreflexive");
        for (size_t b = a + 1; b < nKeys; ++b)
            Check(!(less(a, b) && less(b, a)), "the order is asymmetric");
    }
    // Triples grow with the cube of the list, so they are taken from the first 24 keys only: 13824
    // of them, against 8 million for 200 keys.
    const size_t nTriples = std::min<size_t>(nKeys, 24);
    for (size_t a = 0; a < nTriples; ++a)
        for (size_t b = 0; b < nTriples; ++b)
            for (size_t c = 0; c < nTriples; ++c) {
                if (less(a, b) && less(b, c))
                    Check(less(a, c), "the order is transitive");
                // Two keys with neither less than the other count as equal, and equality has to
                // carry over from a to c, or sorting would give no steady groups.
                if (!less(a, b) && !less(b, a) && !less(b, c) && !less(c, b))
                    Check(!less(a, c) && !less(c, a), "incomparability is transitive");
            }
    // Column 0 orders its leading run of started tournaments by their registration end afterwards.
    size_t nFrom = 0;
    if (nColumn == 0)
        while (nFrom < nKeys && vecKeys[nFrom].bStartedRun)
            ++nFrom;
    // Comparing neighbours is enough once the order is transitive. With three started tournaments
    // in front nFrom is 3 and the first pair compared is 4 with 3, so the last started one is not
    // compared with the first of the rest.
    for (size_t n = nFrom + 1; n < nKeys; ++n)
        Check(!less(n, n - 1), "the list is in the order of its keys");
}

void CheckPositions(Provider& provider)
{
    const int nCount = provider.GetCount();
    // An id of 0 means that no row is expanded.
    const bool bExpanded = provider.GetExpandedRowTournamentId() != 0;
    int nData = 0;
    int nExpandedRows = 0;
    int nEmptyRows = 0;
    for (int n = 0; n < nCount; ++n) {
        const int nType = provider.GetItemViewType(n);
        Check(nType >= 0 && nType < provider.GetViewTypeCount(), "a view type is below the count of types");
        // Each comparison adds 0 or 1, so the three counters tally the view types in one walk.
        nData += nType == Provider::VIEW_TYPE_NORMAL;
        nExpandedRows += nType == Provider::VIEW_TYPE_EXPANDED;
        nEmptyRows += nType == Provider::VIEW_TYPE_EMPTY;
        const CKtvVariant record = provider.GetTournamentRecordByPosition(n);
        // Checked one way only: an expanded or empty row must answer nothing, while a data row is
        // not required to have a record.
        Check(nType == Provider::VIEW_TYPE_NORMAL || record.GetType() == CKtvVariant::Type::NONE,
              "only a data row answers a record");
    }
    // The expanded id may be set while the list has no data rows, and then there is no row to
    // open. With three records and one expanded the counts are 3 + 1 + 1 = 5.
    Check(nExpandedRows == (bExpanded && nData > 0 ? 1 : 0), "one expanded row with an expanded tournament");
    Check(nEmptyRows == 1, "one empty row closes the list");
    // Fails too if some row has a type that is none of the three.
    Check(nData + nExpandedRows + nEmptyRows == nCount, "the count is pinned + main + expanded + empty");
    // nCount is the first position past the end, since positions start at 0.
    Check(provider.GetTournamentRecordByPosition(nCount).GetType() == CKtvVariant::Type::NONE,
          "nothing past the list");
}

void FillRows(Provider& provider, const std::shared_ptr<libzarn::CStage>& spStage)
{
    // One event serves all rows. It is sent by hand, as no time passes during a run.
    libzarn::CEvent tick(libzarn::CEvent::EVENT_TIMER, false, nullptr);
    // Building and filling a row costs more than reading its type, so only the first 64 positions
    // get one.
    const int nCount = std::min(provider.GetCount(), 64);
    for (int n = 0; n < nCount; ++n) {
        std::shared_ptr<libzarn::IDisplayObject> spRow = provider.GetDisplayObject(n, nullptr);
        if (!spRow)
            continue;
        spStage->AddChild(spRow, false);
        // Filled again as a recycled row.
        provider.GetDisplayObject(n, spRow);
        if (provider.GetItemViewType(n) == Provider::VIEW_TYPE_NORMAL && spRow->GetChildrenCount() > 2) {
            // Child 2 belongs to the third key of the normal row's paths, because Row places
            // children in key order. A change to the order of those keys changes which cell is
            // ticked here.
            std::shared_ptr<libzarn::IDisplayObject> spTime = spRow->GetChildAt(2);
            const long long llTimer = spTime->GetTimerSetValue();
            Check(llTimer == 0 || llTimer == Provider::LATE_REG_TIMER_MS, "a countdown ticks at 500 ms or not at all");
            spTime->DispatchEvent(&tick);
        }
        // Taken off again, so the rows do not pile up on the stage.
        spStage->RemoveChild(spRow, false);
    }
}

void Run(const CKtvVariant& input, int nSelector)
{
    const CKtvVariant* pNow = dbread::Find(input, "now");
    const int64_t llNow = dbread::IsNumber(pNow) ? dbread::Int64(pNow) : DEFAULT_NOW;
    // A "now" of 0 becomes 1, since 0 is the value that lifts the fixed time at the end. The time
    // is set before the records are pushed, so tables and provider read the same clock.
    ktvpokerlib::CDateTimeUtil::SetFixedTime(llNow == 0 ? 1 : llNow);
    PushRecords(input);
    ktvtest::CRecordingWindow window(libzarn::TSize<int>(320, 240));
    auto spStage = std::make_shared<libzarn::CStage>(&window);
    CFuzzOwner owner;
    owner.pStage = spStage.get();
    if (nSelector == 1) {
        // Read for selector 1 only, where the "__favorites" filter makes the provider look at
        // them.
        if (const CKtvVariant* pFavorites = dbread::Find(input, "favorites"))
            owner.favorites = CKtvVariant().CopyFrom(*pFavorites);
    }
    {
        // The inner block ends the provider's life before that of the owner and the stage it
        // reaches through it.
        Provider provider(&owner);
        CKtvObject definitions = Definitions(nSelector == 2 ? dbread::Find(input, "config") : nullptr);
        if (!provider.Initialize(&definitions, "fz"))
            return;
        if (nSelector == 1) {
            provider.SetStaticFilter(ParseText(R"({"__favorites": true})"));
            provider.SetTimeZoneOffset(dbread::Int(dbread::Find(input, "timeZone")));
        }
        if (const CKtvVariant* pFilter = dbread::Find(input, "filter"))
            provider.ApplyFilter(*pFilter, dbread::Bool(dbread::Find(input, "refresh")));
        // Comes before the sort is set and the pass is run, so that the pass has the provider to
        // itself on this thread.
        provider.FinishDataUpdateThread();
        const CKtvVariant* pSort = dbread::Find(input, "sort");
        // The sort needs both its column and its direction; with fewer than two entries the
        // provider keeps its own.
        if (dbread::VectorSize(pSort) >= 2)
            provider.SetSortParameters(dbread::Int(dbread::At(*pSort, 0)), dbread::Bool(dbread::At(*pSort, 1)));
        provider.RunDataUpdatePass();
        int nPinned = 0;
        int nMain = 0;
        for (int n = 0; n < provider.GetCount(); ++n) {
            const CKtvVariant record = provider.GetTournamentRecordByPosition(n);
            if (record.GetType() == CKtvVariant::Type::NONE)
                continue;
            (record.KeyExists("__tagPinned") && nMain == 0 ? nPinned : nMain) += 1;
        }
        // The clock is fixed, so this timestamp equals the one the pass saw.
        CheckOrder(provider, nPinned, nMain, ktvpokerlib::CDateTimeUtil::GetTimestamp());
        CheckPositions(provider);
        FillRows(provider, spStage);
        const CKtvVariant* pExpand = dbread::Find(input, "expand");
        for (size_t n = 0; n < std::min(dbread::VectorSize(pExpand), MAX_STEPS); ++n) {
            // The position may be negative, past the end or that of the expanded or empty row, so
            // the whole list is checked again after each call.
            provider.ExpandTournamentByItemPos(dbread::Int(dbread::At(*pExpand, n)));
            CheckPositions(provider);
        }
        const CKtvVariant* pRefresh = dbread::Find(input, "refresh");
        // The ids need not belong to a known tournament. The pass that follows then rebuilds the
        // list, perhaps with a row still expanded, and the rows are filled once more.
        for (size_t n = 0; n < std::min(dbread::VectorSize(pRefresh), MAX_STEPS); ++n)
            provider.UpdateTournamentRecord(dbread::UInt64(dbread::At(*pRefresh, n)));
        provider.RunDataUpdatePass();
        CheckPositions(provider);
        FillRows(provider, spStage);
    }
    ktvpokerlib::CDateTimeUtil::SetFixedTime(0);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance();
    if (pBoss && !pBoss->GetDisplayObjectsCreator())
        pBoss->SetDisplayObjectsCreator(new libzarn::CDisplayObjectsCreator());
    g_spDatabase = std::make_shared<CFuzzDatabase>();
    // Set before the first input, as the provider reaches its tables through the factory.
    CKtvPokerLibApplicationFactory::SetAppDatabase(g_spDatabase);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    if (nSize < 2 || nSize > 65536)
        return 0;
    // The text starts after the selector byte, so the size is one less.
    const CKtvVariant input = ParseText(std::string(reinterpret_cast<const char*>(pData + 1), nSize - 1));
    if (!dbread::IsMap(&input))
        return 0;
    // The digits '0', '1' and '2' select themselves and other bytes wrap round: '3' gives 0, and a
    // zero byte becomes 208 and gives 1.
    Run(input, static_cast<uint8_t>(pData[0] - '0') % 3);
    return 0;
}
