// The games lists on their hot paths, each against a bare baseline in the same run.
// Row fill: 40 visible rows of the games list provider handed back by the list (name, players, image, highlight
// and five badges along configured paths) against setting the same texts, colours and visibilities on the same
// row objects through kept pointers (goal at most 2x: the walk to the children is found once per row object).
// Cash list refresh: 500 cash games and 200 cash-game tickets in the real tables, the cash-games provider's refresh
// (exclusion, daily-special and closed rules, ticket badges, records) after a pool push that changed a tenth of
// the player counts, against the table's filtered list alone (goal at most 3x: the tickets are read once per
// refresh, never per game, and the records of unchanged games are kept).

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "bench/PairedRatio.h"
#include "client/lobby/gamesSelector/CLobbyGamesSelectorGamesListDataProvider.h"
#include "client/lobby/gamesSelector/pages/cashGames/CLobbyGamesSelectorCashGamesListDataProvider.h"
#include "framework/app/CBoss.h"
#include "framework/app/CDisplayObjectsCreator.h"
#include "framework/displayobj/CDisplayObject.h"
#include "framework/displayobj/DisplayObjectInterfaces.h"
#include "framework/displayobj/text/ITextField.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/tables/lobby/CKtvPokerDBCashGamesTable.h"
#include "pokerlib/db/tables/lobby/CKtvPokerDBCashGamesTicketsTable.h"
#include "pokerlib/db/tables/settings/CKtvPokerGamesExclusionByJurisdictionHelperTable.h"
#include "pokerlib/tests/support/CStubAppDatabase.h"
#include "shared/defparser/CKtvDefinitionParser2.h"
#include "shared/variant/CKtvObject.h"

namespace {

constexpr const char* ROWS_NAME = "client_games_list_row_fill";
constexpr const char* CASH_NAME = "client_cash_games_list_refresh";
constexpr int ROWS = 40;
constexpr int AUX_IMAGES = 5;
constexpr int GAMES = 500;
constexpr int TICKETS = 200;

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

} // namespace

BENCHMARK(RowFill)->Name(ROWS_NAME)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(CashRefresh)->Name(CASH_NAME)->UseManualTime()->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance();
    if (pBoss && !pBoss->GetDisplayObjectsCreator())
        pBoss->SetDisplayObjectsCreator(new libzarn::CDisplayObjectsCreator());
    return ktvbench::RunAndReport(argc, argv, {{ROWS_NAME, 2.0}, {CASH_NAME, 3.0}});
}
