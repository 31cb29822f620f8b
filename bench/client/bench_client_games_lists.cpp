// The games lists on their hot paths, each against a bare baseline in the same run.
// Row fill: 40 visible rows of the games list provider handed back by the list (name, players, image, highlight
// and five badges along configured paths) against setting the same texts, colours and visibilities on the same
// row objects through kept pointers (goal at most 2x: the walk to the children is found once per row object).
// Cash list refresh: 500 cash games and 200 cash-game tickets in the real tables, the cash-games provider's refresh
// (exclusion, daily-special and closed rules, ticket badges, records) after a pool push that changed a tenth of
// the player counts, against the table's filtered list alone (goal at most 3x: the tickets are read once per
// refresh, never per game, and the records of unchanged games are kept).
// Sit-and-go list refresh: 300 sit-and-go queues and 200 tournament tickets in the real tables, the refresh of the
// six-seat Hold'em page's provider (exclusion, buy-in names, players waiting, ticket badges, records) after a push
// that changed the waiting players of a tenth of the queues, against the queues table's filtered list for the same
// filter alone (goal at most 3x: the tickets are read once per refresh, never per queue, each buy-in is formatted
// once and the records of unchanged queues are kept). The same refresh of a page of every size is measured beside
// it without a goal: there the table's list is the cheaper walk (no seats to compare) while every queue is listed,
// and what the refresh must read of each queue (its exclusion and five values of the record) is already about
// 2.6x the list; the rest is the one tickets read and the records.

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "bench/PairedRatio.h"
#include "client/lobby/gamesSelector/CLobbyGamesSelectorGamesListDataProvider.h"
#include "client/lobby/gamesSelector/pages/cashGames/CLobbyGamesSelectorCashGamesListDataProvider.h"
#include "client/lobby/gamesSelector/pages/sngGames/CLobbyGamesSelectorSngListDataProvider.h"
#include "framework/app/CBoss.h"
#include "framework/app/CDisplayObjectsCreator.h"
#include "framework/displayobj/CDisplayObject.h"
#include "framework/displayobj/DisplayObjectInterfaces.h"
#include "framework/displayobj/text/ITextField.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/tables/lobby/CKtvPokerDBCashGamesTable.h"
#include "pokerlib/db/tables/lobby/CKtvPokerDBCashGamesTicketsTable.h"
#include "pokerlib/db/tables/lobby/CKtvPokerDBSNGQueuesTable.h"
#include "pokerlib/db/tables/settings/CKtvPokerGamesExclusionByJurisdictionHelperTable.h"
#include "pokerlib/db/tables/tournaments/CKtvPokerDBTournamentTicketsTable.h"
#include "pokerlib/utils/CDateTimeUtil.h"
#include "pokerlib/utils/CKtvPokerCurrencyFormatter.h"
#include "pokerlib/tests/support/CStubAppDatabase.h"
#include "shared/defparser/CKtvDefinitionParser2.h"
#include "shared/variant/CKtvObject.h"

namespace {

constexpr const char* ROWS_NAME = "client_games_list_row_fill";
constexpr const char* CASH_NAME = "client_cash_games_list_refresh";
constexpr const char* SNG_NAME = "client_sng_list_refresh";
constexpr const char* SNG_ALL_NAME = "client_sng_list_refresh_all_sizes";
constexpr int ROWS = 40;
constexpr int AUX_IMAGES = 5;
constexpr int GAMES = 500;
constexpr int TICKETS = 200;
constexpr int QUEUES = 300;
constexpr int TOURNAMENT_TICKETS = 200;

CKtvVariant Parse(const std::string& strText)
{
    CKtvVariant value;
    ktvdefparser::CKtvDefinitionParser2 parser(strText.c_str(), static_cast<int>(strText.size()), {}, {});
    parser.ParseJson(value);
    return value;
}

std::string RowsDefinitions()
{
    std::string strAux;
    std::string strAuxChildren;
    for (int n = 0; n < AUX_IMAGES; ++n) {
        strAux += (n ? ", " : "") + ("\"" + std::to_string(4 + n) + "\"");
        strAuxChildren += R"(, {"type": "image", "width": 16, "height": 16})";
    }
    return R"({"defBenchRowsDataProviderConfig": {"childrenPatterns": {"landscape": {"textGameName": "0",
        "textPlayers": "1", "image": "2", "highlight": "3", "auxImages": [)" + strAux + R"(]}}},
      "defBenchRowsDataProviderItemLandscape": {"type": "group", "width": 300, "height": 30, "children": [
        {"type": "text", "width": 150, "height": 30}, {"type": "text", "width": 50, "height": 30},
        {"type": "image", "width": 20, "height": 20}, {"type": "quad", "width": 300, "height": 30})" +
           strAuxChildren + "]}}";
}

class CBenchRows : public CLobbyGamesSelectorGamesListDataProvider {
public:
    void Fill()
    {
        Items vec;
        for (int n = 0; n < ROWS; ++n) {
            auto spItem = std::make_shared<CKtvVariant>();
            spItem->AddToMap("id", n + 1);
            spItem->AddToMap("gameName", TKtvString<char>("Hold'em ") + std::to_string(n).c_str());
            spItem->AddToMap("players", TKtvString<char>(std::to_string(n * 3).c_str()));
            for (int a = 0; a < AUX_IMAGES; ++a)
                spItem->AddToMap(("showAuxImage" + std::to_string(a)).c_str(), ((n + a) & 1) == 0);
            vec.push_back(spItem);
        }
        SwapItems(std::move(vec));
    }
};

struct SRowsFixture {
    CKtvVariant definitions = Parse(RowsDefinitions());
    CKtvObject object{&definitions.AsMap()};
    std::shared_ptr<CBenchRows> spRows = std::make_shared<CBenchRows>();
    std::vector<std::shared_ptr<libzarn::IDisplayObject>> vecRows;
    // The baseline's kept pointers, per row: name, players, image, highlight, badges.
    std::vector<std::vector<libzarn::IDisplayObject*>> vecKept;
    std::vector<CKtvVariant> vecItems;

    SRowsFixture()
    {
        spRows->Initialize(&object, "defBenchRows");
        spRows->Fill();
        for (int n = 0; n < ROWS; ++n) {
            vecRows.push_back(spRows->GetDisplayObject(n, nullptr));
            std::vector<libzarn::IDisplayObject*> vec;
            for (size_t c = 0; c < 4 + AUX_IMAGES; ++c)
                vec.push_back(libzarn::CDisplayObject::GetChildByIntArrayPattern(vecRows.back().get(), {c}).get());
            vecKept.push_back(vec);
            vecItems.push_back(spRows->GetItem(n));
        }
    }
    void Subject()
    {
        for (int n = 0; n < ROWS; ++n)
            benchmark::DoNotOptimize(spRows->GetDisplayObject(n, vecRows[static_cast<size_t>(n)]));
    }
    void Bare()
    {
        for (int n = 0; n < ROWS; ++n) {
            const std::vector<libzarn::IDisplayObject*>& kept = vecKept[static_cast<size_t>(n)];
            const CKtvVariant& item = vecItems[static_cast<size_t>(n)];
            const libzarn::SColor color(0xFF999999u);
            auto* pName = static_cast<libzarn::ITextField*>(kept[0]->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_TEXT_FIELD));
            pName->SetText(item.GetFromMap("gameName")->AsString());
            pName->SetFontColor(color);
            auto* pPlayers =
                static_cast<libzarn::ITextField*>(kept[1]->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_TEXT_FIELD));
            pPlayers->SetText(item.GetFromMap("players")->AsString());
            pPlayers->SetFontColor(color);
            kept[2]->SetColor(color);
            for (int a = 0; a < AUX_IMAGES; ++a) {
                const bool bShown = item.GetFromMap(("showAuxImage" + std::to_string(a)).c_str())->AsBool();
                kept[4 + static_cast<size_t>(a)]->SetVisible(bShown);
                if (bShown)
                    kept[4 + static_cast<size_t>(a)]->SetColor(color);
            }
            kept[3]->SetVisible(false);
            vecRows[static_cast<size_t>(n)]->RequestLayout();
        }
    }
};

void RowFill(benchmark::State& state)
{
    SRowsFixture fixture;
    ktvbench::RunPaired(state, [&] { fixture.Subject(); }, [&] { fixture.Bare(); });
}

class CBenchDatabase : public ktvpokertest::CStubAppDatabase {
public:
    bool QueryAppDBTable(const char* pszIID, void** ppTable) override
    {
        using namespace ktvpokerlib;
        void* pTable = nullptr;
        if (std::strcmp(pszIID, IKtvPokerDBCashGamesTable::IID) == 0)
            pTable = static_cast<IKtvPokerDBCashGamesTable*>(&cashGames);
        else if (std::strcmp(pszIID, IKtvPokerDBCashGamesTicketsTable::IID) == 0)
            pTable = static_cast<IKtvPokerDBCashGamesTicketsTable*>(&tickets);
        else if (std::strcmp(pszIID, IKtvPokerDBSNGQueuesTable::IID) == 0)
            pTable = static_cast<IKtvPokerDBSNGQueuesTable*>(&queues);
        else if (std::strcmp(pszIID, IKtvPokerDBTournamentTicketsTable::IID) == 0)
            pTable = static_cast<IKtvPokerDBTournamentTicketsTable*>(&tournamentTickets);
        else if (std::strcmp(pszIID, IKtvPokerGamesExclusionByJurisdictionHelperTable::IID) == 0)
            pTable = static_cast<IKtvPokerGamesExclusionByJurisdictionHelperTable*>(&exclusion);
        if (!pTable)
            return false;
        *ppTable = pTable;
        return true;
    }
    ktvpokerlib::CKtvPokerDBCashGamesTable cashGames;
    ktvpokerlib::CKtvPokerDBCashGamesTicketsTable tickets;
    ktvpokerlib::CKtvPokerGamesExclusionByJurisdictionHelperTable exclusion;
    ktvpokerlib::CKtvPokerDBSNGQueuesTable queues;
    ktvpokerlib::CKtvPokerDBTournamentTicketsTable tournamentTickets;
};

struct SCashFixture {
    std::shared_ptr<CBenchDatabase> spDatabase = std::make_shared<CBenchDatabase>();
    CKtvVariant definitions = Parse(R"({"defBenchCashDataProviderConfig": {},
        "defBenchCashDataProviderItemLandscape": {"type": "group", "width": 300, "height": 30}})");
    CKtvObject object{&definitions.AsMap()};
    std::shared_ptr<CLobbyGamesSelectorCashGamesListDataProvider> spCash;

    SCashFixture()
    {
        CKtvPokerLibApplicationFactory::SetAppDatabase(spDatabase);
        std::string strGames = R"({"cashgames": [)";
        std::string strPool = "[";
        for (int n = 0; n < GAMES; ++n) {
            const int nId = 1000 + n;
            strGames += (n ? "," : "") + ("[" + std::to_string(nId) + R"(, "Hold'em )" + std::to_string(n) +
                                          R"(", "trad", "HoldEm", "NL", )" + std::to_string(n + 1) + ", " +
                                          std::to_string(2 * n + 2) + ", " + std::to_string(100 * (n + 1)) + ", " +
                                          std::to_string(500 * (n + 1)) + R"(, 7, "x", )" +
                                          std::to_string(n % 7 == 0 ? 8 : 0) + "]");
            strPool += (n ? "," : "") + ("[" + std::to_string(nId) + ", " + std::to_string(n) + ", 3, 0, 0]");
        }
        spDatabase->cashGames.Update(Parse(strGames + "]}"));
        spDatabase->cashGames.UpdatePool(Parse(strPool + "]"));
        std::string strTickets = R"({"cgtickets": [)";
        for (int n = 0; n < TICKETS; ++n)
            strTickets += (n ? "," : "") + ("[" + std::to_string(n + 1) + R"(, "T", )" + std::to_string(200 * n) +
                                            ", " + std::to_string(200 * n + 150) +
                                            R"(, 4102444800, 100, 1, 10, {"game": "HoldEm"}, "active", 1735689600, 3])");
        spDatabase->tickets.Update(Parse(strTickets + "]}"), false);
        const CKtvVariant rules = Parse(R"({"DK": {"0": {"ids": [1003, 1010, 1200]}}})");
        spDatabase->exclusion.UpdateExclusionsData(&rules);
        spDatabase->exclusion.SetCurrentJurisdiction("DK");
        spCash = std::make_shared<CLobbyGamesSelectorCashGamesListDataProvider>();
        spCash->Initialize(&object, "defBenchCash");
        spCash->SetCashGamesFilter(Parse(R"({"game": "HoldEm", "type": "NL", "noFlags": 8})"), true);
    }
    ~SCashFixture() { CKtvPokerLibApplicationFactory::SetAppDatabase(nullptr); }
    // A pool push between turns: a tenth of the games get new player counts.
    void Push()
    {
        ++nTurn;
        CKtvVariant pool(CKtvVariant::VariantVector{});
        for (int n = nTurn % 10; n < GAMES; n += 10) {
            CKtvVariant entry(CKtvVariant::VariantVector{});
            for (int v : {1000 + n, nTurn % 50, 3, 0, 0})
                entry.AddToVector(v);
            pool.AddToVector(entry);
        }
        spDatabase->cashGames.UpdatePool(pool);
    }
    int nTurn = 0;
    void Subject() { spCash->NotifyObserversOnChanged(); }
    void Bare() { benchmark::DoNotOptimize(spDatabase->cashGames.GetFilteredGamesList("HoldEm", "NL", "trad", 0, false)); }
};

void CashRefresh(benchmark::State& state)
{
    SCashFixture fixture;
    if (fixture.spCash->GetCount() <= 0)
        state.SkipWithError("the refresh found no games");
    ktvbench::RunPaired(state, [&] { fixture.Subject(); }, [&] { fixture.Bare(); }, [&] { fixture.Push(); });
}

// A lobby's sit-and-go queues: 30 buy-in levels, heads-up, six- and nine-seat sizes, four speeds, one in ten of
// another game; the player's tickets: 40 amounts (a quarter matching no queue), tags of a speed or of every
// sit-and-go, one in eight expired.
struct SSngFixture {
    static constexpr int64_t NOW = 1767225600;
    std::shared_ptr<CBenchDatabase> spDatabase = std::make_shared<CBenchDatabase>();
    std::shared_ptr<ktvpokerlib::CKtvPokerCurrencyFormatter> spFormatter =
        std::make_shared<ktvpokerlib::CKtvPokerCurrencyFormatter>(CKtvVariant());
    CKtvVariant definitions = Parse(R"({"defBenchSngDataProviderConfig": {},
        "defBenchSngDataProviderItemLandscape": {"type": "group", "width": 300, "height": 30}})");
    CKtvObject object{&definitions.AsMap()};
    std::shared_ptr<CLobbyGamesSelectorSngListDataProvider> spSng;
    int nSeats = 0;
    int nTurn = 0;

    static int64_t BuyIn(int nLevel) { return 100 * (nLevel + 1) + 50 * (nLevel % 3); }
    static const char* Speed(int n)
    {
        static const char* const SPEEDS[] = {"regular", "turbo", "hyper", "slow"};
        return SPEEDS[n % 4];
    }
    explicit SSngFixture(int nPageSeats) : nSeats(nPageSeats)
    {
        ktvpokerlib::CDateTimeUtil::SetFixedTime(NOW);
        CKtvPokerLibApplicationFactory::SetAppDatabase(spDatabase);
        CKtvPokerLibApplicationFactory::SetPokerCurrencyFormatter(spFormatter);
        static const int SEATS[] = {2, 6, 9};
        for (int n = 0; n < QUEUES; ++n) {
            const std::string strRules = R"({"sngid": )" + std::to_string(8000 + n) + R"(, "queued": )" +
                                         std::to_string(n % 5) + R"(, "playing": )" + std::to_string(n % 40) +
                                         R"(, "rules": {"type": "SNG", "game": ")" + (n % 10 == 9 ? "Omaha" : "HoldEm") +
                                         R"(", "buyIn": )" + std::to_string(BuyIn(n % 30)) + R"(, "minimumPlayers": )" +
                                         std::to_string(SEATS[n % 3]) + R"(, "stack": 1500, "levelLength": 180,
                "levelTimeUnits": "seconds", "tournamentTags": ["sng", ")" + Speed(n / 3) + R"(", "seats)" +
                                         std::to_string(SEATS[n % 3]) + R"("]}})";
            spDatabase->queues.Update(Parse(strRules), "rules");
        }
        std::string strTickets = R"({"tourtickets": [)";
        for (int n = 0; n < TOURNAMENT_TICKETS; ++n) {
            const std::string strTags = n % 3 == 0 ? R"(["sng"])" : std::string(R"(["sng", ")") + Speed(n) + R"("])";
            strTickets += (n ? "," : "") + ("[" + std::to_string(n + 1) + R"(, "T", )" +
                                            std::to_string(n % 8 == 7 ? NOW - 60 : NOW + 86400) + ", " +
                                            std::to_string(BuyIn(n % 40)) + R"(, {"tags": )" + strTags +
                                            R"(}, "active", 1735689600])");
        }
        spDatabase->tournamentTickets.Update(Parse(strTickets + "]}"), false);
        const CKtvVariant rules = Parse(R"({"DK": {"2": {"ids": [8003, 8010, 8200]}}})");
        spDatabase->exclusion.UpdateExclusionsData(&rules);
        spDatabase->exclusion.SetCurrentJurisdiction("DK");
        spSng = std::make_shared<CLobbyGamesSelectorSngListDataProvider>();
        spSng->Initialize(&object, "defBenchSng");
        spSng->SetSNGFilter("HoldEm", nSeats, true);
    }
    ~SSngFixture()
    {
        CKtvPokerLibApplicationFactory::SetPokerCurrencyFormatter(nullptr);
        CKtvPokerLibApplicationFactory::SetAppDatabase(nullptr);
        ktvpokerlib::CDateTimeUtil::SetFixedTime(0);
    }
    // A push between turns: a tenth of the queues get new waiting players.
    void Push()
    {
        ++nTurn;
        for (int n = nTurn % 10; n < QUEUES; n += 10)
            spDatabase->queues.Update(Parse(R"({"sngid": )" + std::to_string(8000 + n) + R"(, "queued": )" +
                                            std::to_string(nTurn % 7) + "}"),
                                      "players");
    }
    void Subject() { spSng->NotifyObserversOnChanged(); }
    void Bare() { benchmark::DoNotOptimize(spDatabase->queues.GetFilteredGamesList("SNG", "HoldEm", nSeats)); }
};

void SngRefresh(benchmark::State& state, int nSeats)
{
    SSngFixture fixture(nSeats);
    if (fixture.spSng->GetCount() <= 0)
        state.SkipWithError("the refresh found no queues");
    ktvbench::RunPaired(state, [&] { fixture.Subject(); }, [&] { fixture.Bare(); }, [&] { fixture.Push(); });
}

} // namespace

BENCHMARK(RowFill)->Name(ROWS_NAME)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(CashRefresh)->Name(CASH_NAME)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(SngRefresh, six_seats, 6)->Name(SNG_NAME)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(SngRefresh, all_sizes, 0)->Name(SNG_ALL_NAME)->UseManualTime()->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance();
    if (pBoss && !pBoss->GetDisplayObjectsCreator())
        pBoss->SetDisplayObjectsCreator(new libzarn::CDisplayObjectsCreator());
    return ktvbench::RunAndReport(argc, argv, {{ROWS_NAME, 2.0}, {CASH_NAME, 3.0}, {SNG_NAME, 3.0}, {SNG_ALL_NAME, 0.0}});
}
