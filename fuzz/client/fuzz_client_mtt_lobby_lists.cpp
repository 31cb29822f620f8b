// The tournament lobby's lists under input of any kind, chosen by the first byte (the rest is a JSON map):
// 0 the players list: a tournament "record" ("players" of any kind, "prizes" entries of any shape, "placesPaid",
// "mysteryProgressive", "tournamentTags"), "ended", then every sort key both ways with every row (bounded) and the
// hero's item for a "profile" answer; 1 the blinds list: a "record" ("levels", "firstPlayedLevel",
// "levelExceptions" of any kind), "length", "seconds" and "selected", then every row; 2 the visited list: a
// "script" of ["add", record], ["remove", id], ["update"], ["push", record] (into the real tournaments table),
// ["select", row] and ["logout"] steps, every row after each.
// Never a crash or undefined behaviour; paid places stay within max(players, "placesPaid", 100,000); the players'
// order is a strict weak order and the list is in it; counts follow the players, places and levels; every row
// index in range.

#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "client/lobby/mtt/CTalvekLobbyMttPlayersOrder.h"
#include "client/lobby/mtt/CTalvekLobbyMttSpecificBlindsListDataProvider.h"
#include "client/lobby/mtt/CTalvekLobbyMttSpecificMyVisitedTournamentsView.h"
#include "client/lobby/mtt/CTalvekLobbyMttSpecificMyVisitedTournamentsViewListDataProvider.h"
#include "client/lobby/mtt/CTalvekLobbyMttSpecificPlayersListDataProvider.h"
#include "client/lobby/mtt/ITalvekLobbyMttSpecificListOwner.h"
#include "framework/app/CBoss.h"
#include "framework/app/CDisplayObjectsCreator.h"
#include "framework/stage/CStage.h"
#include "framework/tests/displayobj/support/CRecordingWindow.h"
#include "fuzz/support/CFuzzCheck.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/db/tables/account/CKtvPokerDBPlayerProfileTable.h"
#include "pokerlib/db/tables/settings/CKtvCommonDBAppConfigTable.h"
#include "pokerlib/db/tables/tournaments/CKtvPokerDBTournamentsDataTable.h"
#include "pokerlib/tests/support/CStubAppDatabase.h"
#include "pokerlib/utils/CDateTimeUtil.h"
#include "shared/defparser/CKtvDefinitionParser2.h"
#include "shared/variant/CKtvObject.h"

namespace dbread = ktvpokerlib::dbread;
using Players = CTalvekLobbyMttSpecificPlayersListDataProvider;
using Blinds = CTalvekLobbyMttSpecificBlindsListDataProvider;
using Visited = CTalvekLobbyMttSpecificMyVisitedTournamentsViewListDataProvider;
using Order = CTalvekLobbyMttPlayersOrder;

namespace {

// Callable from all the runs below with a condition and the rule it stands for.
constexpr CFuzzCheck Check("fuzz_client_mtt_lobby_lists");
// Paid places alone may reach 100,000, so FillRows makes only this many rows at each end of a long
// list.
constexpr int MAX_ROWS_EACH_END = 32;
constexpr size_t MAX_STEPS = 64;
// The order check runs over triples, so its cost grows with the cube: 24 players already make
// 13,824 of them.
constexpr size_t MAX_ORDER_CHECKED = 24;
// The clock is held at this value during a run, so that the same input gives the same result at
// any time.
constexpr int64_t NOW = 1767268800;

// Answers for the two tables the lists may ask for and refuses every other id. The tables are
// members, so the pointers it gives out are valid as long as it lives.
class CFuzzDatabase : public ktvpokertest::CStubAppDatabase {
public:
    bool QueryAppDBTable(const char* pszIID, void** ppTable) override
    {
        using namespace ktvpokerlib;
        // Set through a cast to the interface, as the receiver will read the void* as that
        // interface and not as the table's class.
        void* pTable = nullptr;
        if (std::strcmp(pszIID, IKtvCommonDBAppConfigTable::IID) == 0)
            pTable = static_cast<IKtvCommonDBAppConfigTable*>(&config);
        else if (std::strcmp(pszIID, IKtvPokerDBTournamentsDataTable::IID) == 0)
            pTable = static_cast<IKtvPokerDBTournamentsDataTable*>(&tournaments);
        if (!pTable)
            return false;
        *ppTable = pTable;
        return true;
    }
    ktvpokerlib::CKtvCommonDBAppConfigTable config;
    ktvpokerlib::CKtvPokerDBTournamentsDataTable tournaments;
};

// The lists' owner reduced to two plain values. The stage is not owned here; it must be set before
// a provider runs and outlive its use.
class CFuzzOwner : public ITalvekLobbyMttSpecificListOwner {
public:
    libzarn::IStage* GetListOwnerStage() override { return pStage; }
    bool IsListOwnerTournamentEnded() override { return bEnded; }
    libzarn::IStage* pStage = nullptr;
    bool bEnded = false;
};

// One database for all inputs. RunVisited resets the tournaments table at its start so that no
// earlier input's tournaments remain.
std::shared_ptr<CFuzzDatabase> g_spDatabase;

// Any exception from the parser gives an empty variant, dropping what was parsed up to then. The
// entry point then rejects it because it is not a map.
CKtvVariant ParseText(const std::string& strText)
{
    CKtvVariant value;
    try {
        ktvdefparser::CKtvDefinitionParser2 parser(strText.c_str(), static_cast<int>(strText.size()), {}, {});
        parser.ParseJson(value);
    } catch (...) {
        return CKtvVariant();
    }
    return value;
}

// Definitions under "fz": a flat row whose children follow the keys, and an empty row.
CKtvObject Definitions(const char* const* ppKeys, size_t nKeys, CKtvVariant& storage)
{
    // The paths and the row's children grow in the same loop, so path n leads to child n. Keys
    // "textA" and "imageB" would give the paths "0" and "1" and a row of a text and an image.
    std::string strPaths;
    std::string strRow;
    for (size_t n = 0; n < nKeys; ++n) {
        const std::string strKey = ppKeys[n];
        // rfind with position 0 can match only at the start, so this tests the key's prefix. A key
        // with none of the three prefixes gets a framelayout.
        const char* pszType = strKey.rfind("text", 0) == 0    ? "text"
                              : strKey.rfind("image", 0) == 0 ? "image"
                              : strKey.rfind("button", 0) == 0 ? "button"
                                                               : "framelayout";
        strPaths += std::string(n ? ", " : "") + "\"" + strKey + "\": \"" + std::to_string(n) + "\"";
        strRow += std::string(n ? ", " : "") + R"({"type": ")" + pszType + "\"}";
    }
    storage = ParseText(R"({"fzConfig": {"childrenPatterns": {"landscape": {)" + strPaths + R"(}},
        "colors": {"itemDefault": 1, "itemSelected": 2}},
        "fzItemLandscape": {"type": "group", "children": [)" + strRow + R"(]},
        "fzEmptyItemLandscape": {"type": "quad"}})");
    // The result is built over the address of the map in storage, which is why the caller passes
    // storage in and must keep it as long as the object is used.
    return CKtvObject(&storage.AsMap());
}

// Rows 0 to 31 and the last 32, each made and filled again as a recycled row.
template <typename TProvider>
void FillRows(TProvider& provider, int nCount)
{
    // With 100 rows this makes 0 to 31, jumps at 32 to 68 and ends at 99. Up to 64 rows there is
    // no jump and each one is made.
    for (int n = 0; n < nCount; ++n) {
        if (n == MAX_ROWS_EACH_END && nCount > 2 * MAX_ROWS_EACH_END)
            n = nCount - MAX_ROWS_EACH_END;
        // Null asks for a new row; the second call hands that same row back, which takes the path
        // of a recycled row.
        std::shared_ptr<libzarn::IDisplayObject> spRow = provider.GetDisplayObject(n, nullptr);
        Check(spRow != nullptr, "every row in range is made");
        provider.GetDisplayObject(n, spRow);
    }
    // The two indices just outside the range must give no row, and for an empty list these are the
    // only calls made.
    Check(!provider.GetDisplayObject(nCount, nullptr), "no row past the count");
    Check(!provider.GetDisplayObject(-1, nullptr), "no row before the first");
}

// Reads the players after the provider has sorted them. This works because the pointer leads into
// the very record the provider was given, so its sorting in place is visible here.
void CheckPlayersOrder(const CKtvVariant* pPlayers, int nKey, bool bAscending)
{
    if (!dbread::IsVector(pPlayers))
        return;
    std::vector<Order::SKey> vecKeys;
    for (const auto& spPlayer : pPlayers->AsVector())
        vecKeys.push_back(Order::MakeKey(spPlayer.get(), nKey));
    // Compares by index into the prepared keys, so each key is made once and not again for every
    // comparison.
    auto less = [&](size_t a, size_t b) { return Order::Less(vecKeys[a], vecKeys[b], nKey, bAscending); };
    // Every neighbouring pair is checked, however long the list. Only a later player that is less
    // than the one before fails, so equal keys may stand side by side.
    for (size_t n = 1; n < vecKeys.size(); ++n)
        Check(!less(n, n - 1), "the players are in the order of their keys");
    const size_t nChecked = std::min(vecKeys.size(), MAX_ORDER_CHECKED);
    // The standard sort has undefined behaviour if its comparison is not a strict weak order, so
    // the rules are tested directly on the first players.
    for (size_t a = 0; a < nChecked; ++a) {
        Check(!less(a, a), "the order is irreflexive");
        for (size_t b = 0; b < nChecked; ++b)
            for (size_t c = 0; c < nChecked; ++c) {
                if (less(a, b) && less(b, c))
                    Check(less(a, c), "the order is transitive");
                // Players that compare equal must form groups: if a ties with b and b with c, then
                // a must tie with c. A comparison can be transitive and still break this.
                if (!less(a, b) && !less(b, a) && !less(b, c) && !less(c, b))
                    Check(!less(a, c) && !less(c, a), "incomparability is transitive");
            }
    }
}

// Gives the provider one record and goes through every key and direction, then takes the record
// away again.
void RunPlayers(const CKtvVariant& input, CFuzzOwner& owner)
{
    // Declared before the definitions and the provider because both depend on it, so it is
    // destroyed last.
    CKtvVariant storage;
    CKtvObject definitions = Definitions(Players::CHILD_KEYS.data(), Players::CHILDREN, storage);
    auto spProvider = std::make_shared<Players>(&owner);
    if (!spProvider->Initialize(&definitions, "fz"))
        return;
    const CKtvVariant* pRecord = dbread::Find(input, "record");
    // A copy, because the provider sorts the players in place and the input is const.
    CKtvVariant record = pRecord ? CKtvVariant().CopyFrom(*pRecord) : CKtvVariant();
    // The owner's flag is set before the record is handed over, so the provider can ask for it
    // from then on.
    owner.bEnded = dbread::Bool(dbread::Find(input, "ended"));
    spProvider->SetDataStoragePointer(dbread::IsMap(&record) ? &record : nullptr);
    // Must point into the copy and not into the input, or the order check would look at a list
    // that nobody sorted.
    const CKtvVariant* pPlayers = dbread::Find(record, "players");
    const int64_t llPlayers = static_cast<int64_t>(dbread::VectorSize(pPlayers));
    // Computed in 64 bits so that a huge "placesPaid" fits. With 3 players and 5 paid places the
    // bound is still 100,000.
    const int64_t llBound =
        std::max({llPlayers, dbread::Int64(dbread::Find(record, "placesPaid")), int64_t{100000}});
    const int nPlaces = spProvider->GetPrizePlaces().GetCount();
    // Staying below INT_MAX matters because the row counts below add one to the number of places
    // in an int.
    Check(nPlaces >= 0 && nPlaces <= llBound && nPlaces < INT_MAX, "paid places are bounded");
    ktvpokerlib::CKtvPokerDBPlayerProfileTable profile;
    if (const CKtvVariant* pProfile = dbread::Find(input, "profile"))
        profile.Update(*pProfile, "getplayerprofile");
    // The range is tried as a whole, and IsSortKey decides for which keys the order is checked;
    // for the others only the counts and rows are.
    for (int nKey = -1; nKey <= 5; ++nKey) {
        for (bool bAscending : {true, false}) {
            spProvider->SetSortParameters(nKey, bAscending);
            if (Order::IsSortKey(nKey))
                CheckPlayersOrder(pPlayers, nKey, bAscending);
            // The longer of the two lists sets the length: 3 players and 5 places make 5 rows and
            // a count of 6, the last index, 5, being the empty row. With neither, the count is 0
            // and there is no empty row.
            const int nRows = static_cast<int>(std::max<int64_t>(llPlayers, nPlaces));
            const int nCount = spProvider->GetCount();
            Check(nCount == (nRows > 0 ? nRows + 1 : 0), "the count is players or places and the empty row");
            FillRows(*spProvider, nCount);
            if (nCount > 0)
                Check(spProvider->GetItemViewType(nCount - 1) == 1, "the last row is the empty row");
            // Takes the direction as its flag only so that both values are tried; nothing is
            // checked beyond the call returning.
            spProvider->SetupExternalItemForHeroPlayer(&profile, nullptr, bAscending, 0xFF00FF00);
        }
    }
    // The provider was declared before the record and so outlives it; clearing the pointer keeps
    // it from holding the address of a destroyed record.
    spProvider->SetDataStoragePointer(nullptr);
    Check(spProvider->GetCount() == (nPlaces > 0 ? nPlaces + 1 : 0), "without players only the places stay");
}

// Hands the provider its settings before the record and then compares its count with one worked
// out from the levels.
void RunBlinds(const CKtvVariant& input, CFuzzOwner& owner)
{
    CKtvVariant storage;
    CKtvObject definitions = Definitions(Blinds::CHILD_KEYS.data(), Blinds::CHILDREN, storage);
    auto spProvider = std::make_shared<Blinds>(&owner);
    if (!spProvider->Initialize(&definitions, "fz"))
        return;
    const CKtvVariant* pRecord = dbread::Find(input, "record");
    const CKtvVariant record = pRecord ? CKtvVariant().CopyFrom(*pRecord) : CKtvVariant();
    // Any value that is missing gets a fixed default: 2 for the length and -1 for the selected
    // row. Neither is limited to a sensible range here.
    spProvider->SetDefaultLevelUpTime(dbread::Int(dbread::Find(input, "length"), 2));
    spProvider->SetLevelUnitsInSeconds(dbread::Bool(dbread::Find(input, "seconds")));
    spProvider->SetSelectedRow(dbread::Int(dbread::Find(input, "selected"), -1));
    spProvider->SetDataStoragePointer(dbread::IsMap(&record) ? &record : nullptr);
    const int64_t llLevels = static_cast<int64_t>(dbread::VectorSize(dbread::Find(record, "levels")));
    const int64_t llFirst = spProvider->GetFirstPlayedLevel();
    // One past the last level is allowed and means that no level is left to list; without levels
    // the first must be 1.
    Check(llFirst >= 1 && llFirst <= llLevels + 1, "the first played level is within the levels");
    const int64_t llRows = llLevels - llFirst + 1;
    const int nCount = spProvider->GetCount();
    // With 10 levels and a first played level of 4, levels 4 to 10 make 7 rows and the count is 8.
    // With a first level of 11 there are no rows, and the empty row goes too.
    Check(nCount == (llRows > 0 ? llRows + 1 : 0), "the count is the levels played and the empty row");
    FillRows(*spProvider, nCount);
}

// Drives the provider through a real view and checks the list after every step, so a broken rule
// is found at the step that caused it.
void RunVisited(const CKtvVariant& input, libzarn::CStage& stage)
{
    g_spDatabase->tournaments.Reset();
    CKtvVariant storage;
    CKtvObject definitions = Definitions(Visited::CHILD_KEYS.data(), Visited::CHILDREN, storage);
    auto spContainer = ParseText(R"({"type": "framelayout", "id": "fzVisited"})");
    std::shared_ptr<libzarn::IDisplayObject> spTree =
        libzarn::CBoss::GetInstance()->GetDisplayObjectsCreator()->CreateDisplayObjectFromDefWithChildren(spContainer);
    if (!spTree)
        return;
    stage.AddChild(spTree, false);
    CTalvekLobbyMttSpecificMyVisitedTournamentsView view;
    // The view looks its definitions up under its own names, so the generated ones are added under
    // those, and the object is then built anew over the extended map.
    storage.AddToMap("defMttMyVisitedTournamentsViewDataProviderConfig", *storage.GetFromMap("fzConfig"));
    storage.AddToMap("defMttMyVisitedTournamentsViewDataProviderItemLandscape", *storage.GetFromMap("fzItemLandscape"));
    definitions = CKtvObject(&storage.AsMap());
    const bool bCreated = view.Create(spTree, &definitions);
    Check(bCreated, "the view is made");
    // The provider belongs to the view, so this reference is good only while the view exists.
    Visited& provider = *view.GetProvider();
    const CKtvVariant* pScript = dbread::Find(input, "script");
    const size_t nSteps = std::min(dbread::VectorSize(pScript), MAX_STEPS);
    for (size_t n = 0; n < nSteps; ++n) {
        const CKtvVariant* pStep = dbread::At(*pScript, n);
        // A step that is not a list gives an empty name or one that matches no branch; it changes
        // nothing, but the checks after it still run.
        const TKtvString<char> strOp = pStep ? dbread::String(dbread::At(*pStep, 0)) : TKtvString<char>();
        const CKtvVariant* pArg = pStep ? dbread::At(*pStep, 1) : nullptr;
        // Kept for the refresh, which may drop rows but must not add any.
        const int nBefore = provider.GetCount();
        if (strOp == "add" && pArg) {
            const int nRow = provider.AddTournament(*pArg);
            // A result of -1 passes; any other row must lie in the list as it is after the call.
            Check(nRow >= -1 && nRow < provider.GetCount(), "an added row is listed");
        } else if (strOp == "remove") {
            const int nRow = provider.RemoveTournament(dbread::UInt64(pArg));
            // The bound is at least 1, so 0 also passes when the last record is gone. With three
            // rows left the highest valid result is 2.
            Check(nRow >= -1 && nRow < std::max(provider.GetCount(), 1), "the next row is listed");
        } else if (strOp == "update") {
            const int nRow = provider.UpdateTournamentsData();
            Check(nRow >= -1 && nRow < std::max(provider.GetCount(), 1), "the row to select is listed");
            Check(provider.GetCount() <= nBefore, "a refresh adds nothing");
        } else if (strOp == "push" && dbread::IsMap(pArg)) {
            // The record goes into the tournaments table and not to the provider. A "gone" flag in
            // it turns the update into a removal for the same id.
            CKtvVariant payload;
            payload.AddToMap("trid", dbread::UInt64(dbread::Find(*pArg, "trid")));
            payload.AddToMap("rules", *pArg);
            g_spDatabase->tournaments.Update(payload, dbread::Bool(dbread::Find(*pArg, "gone")) ? "removed" : "rules",
                                             0);
        } else if (strOp == "select") {
            // The row is passed on without a range check, so the rows below are also filled with a
            // selection outside the list.
            provider.SetSelectedRow(dbread::Int(pArg));
        } else if (strOp == "logout") {
            provider.OnUserLogoutNotify();
            Check(provider.GetCount() == 0, "a logout empties the list");
        }
        for (const CKtvVariant& record : provider.GetVisited()) {
            // A missing id reads as 0, so this catches both a record without an id and one with a
            // zero id.
            Check(dbread::UInt64(dbread::Find(record, "trid")) != 0, "every listed record has a tournament id");
            for (const auto& entry : record.AsMap()) {
                const TKtvString<char>& strKey = entry.first;
                // The kept keys are C strings, so a lambda compares them by their text; a plain
                // std::find would need the record's key type to be comparable the same way.
                Check(std::find_if(Visited::KEPT_KEYS.begin(), Visited::KEPT_KEYS.end(),
                                   [&](const char* pszKey) { return strKey == pszKey; }) != Visited::KEPT_KEYS.end(),
                      "a listed record keeps only the row's keys");
            }
        }
        FillRows(provider, provider.GetCount());
    }
    // The stage belongs to the caller, so the tree added above is taken off again before the
    // function ends.
    stage.RemoveChild(spTree, false);
}

} // namespace

// Sets up only the objects creator and the database, as the definitions here need no extra control
// type to be registered.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance();
    if (pBoss && !pBoss->GetDisplayObjectsCreator())
        pBoss->SetDisplayObjectsCreator(new libzarn::CDisplayObjectsCreator());
    g_spDatabase = std::make_shared<CFuzzDatabase>();
    CKtvPokerLibApplicationFactory::SetAppDatabase(g_spDatabase);
    return 0;
}

// Builds a new stage, window and owner for each input; only the creator and the database carry
// over.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    if (nSize < 2 || nSize > 65536)
        return 0;
    const CKtvVariant input = ParseText(std::string(reinterpret_cast<const char*>(pData + 1), nSize - 1));
    if (!dbread::IsMap(&input))
        return 0;
    // Set after the early returns, so no path leaves the clock fixed without reaching the reset at
    // the end.
    ktvpokerlib::CDateTimeUtil::SetFixedTime(NOW);
    ktvtest::CRecordingWindow window(libzarn::TSize<int>(320, 240));
    auto spStage = std::make_shared<libzarn::CStage>(&window);
    CFuzzOwner owner;
    // The owner gets a raw pointer; the shared pointer above keeps the stage alive until the
    // chosen run has finished.
    owner.pStage = spStage.get();
    // '0', '1' and '2' give the three runs and '3' starts over with the players. A byte below '0'
    // wraps: '/' becomes 255, and 255 % 3 is 0, the players again.
    switch (static_cast<uint8_t>(pData[0] - '0') % 3) {
    case 0: RunPlayers(input, owner); break;
    case 1: RunBlinds(input, owner); break;
    default: RunVisited(input, *spStage); break;
    }
    ktvpokerlib::CDateTimeUtil::SetFixedTime(0);
    return 0;
}
