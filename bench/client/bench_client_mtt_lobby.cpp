// The tournament lobby lists' hot paths against bare baselines in the same run:
// - taking a record of 10,000 players sorted by chips (key 0) against a stable sort of 10,000 (chips, position,
//   place) int64 triples, both from the same shuffled order each turn (goal 4x);
// - the hero search over 10,000 players for a profile with 5 aliases and 3 expired profiles (the nickname not
//   playing, the first alias half-way down) against a bare loop comparing each alias with the nickname (goal 3x);
// - 20 player rows on the stage filled against the same texts set through kept pointers (goal 2x);
// - one refresh of the tournament lobby view showing a tournament of 10,000 players against one deep copy of its
//   record (goal 3x).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "bench/PairedRatio.h"
#include "client/lobby/mtt/CTalvekLobbyMttHeroPlayerFinder.h"
#include "client/lobby/mtt/CTalvekLobbyMttSpecific.h"
#include "client/lobby/mtt/CTalvekLobbyMttSpecificPlayersListDataProvider.h"
#include "client/lobby/mtt/ITalvekLobbyMttSpecificListOwner.h"
#include "client/tests/lobby/mtt/support/LobbyViewLayout.h"
#include "framework/app/CBoss.h"
#include "framework/app/CDisplayObjectsCreator.h"
#include "framework/displayobj/DisplayObjectInterfaces.h"
#include "framework/displayobj/text/ITextField.h"
#include "framework/stage/CStage.h"
#include "framework/tests/displayobj/support/CRecordingWindow.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/tables/account/CKtvPokerDBPlayerProfileTable.h"
#include "pokerlib/db/tables/tournaments/CKtvPokerDBTournamentsDataTable.h"
#include "pokerlib/tests/support/CStubAppDatabase.h"
#include "pokerlib/utils/CDateTimeUtil.h"
#include "pokerlib/utils/CKtvPokerCurrencyFormatter.h"
#include "shared/defparser/CKtvDefinitionParser2.h"
#include "shared/text/KtvStringUtils.h"
#include "shared/variant/CKtvObject.h"

namespace {

using Players = CTalvekLobbyMttSpecificPlayersListDataProvider;
constexpr const char* SORT_NAME = "players_10000_sorted_by_chips";
constexpr const char* HERO_NAME = "hero_search_10000_players";
constexpr const char* ROWS_NAME = "player_rows_fill_20";
constexpr const char* REFRESH_NAME = "lobby_view_refresh_10000_players";
constexpr int64_t NOON = 1767268800;
constexpr size_t PLAYERS = 10000;

CKtvVariant Parse(const std::string& strText)
{
    CKtvVariant value;
    ktvdefparser::CKtvDefinitionParser2 parser(strText.c_str(), static_cast<int>(strText.size()), {}, {});
    parser.ParseJson(value);
    return value;
}

class COwner : public ITalvekLobbyMttSpecificListOwner {
public:
    libzarn::IStage* GetListOwnerStage() override { return pStage; }
    bool IsListOwnerTournamentEnded() override { return false; }
    libzarn::IStage* pStage = nullptr;
};

std::string Alias(size_t n) { return "player" + std::to_string(n * 7919 % 100003); }

// A tournament record of that many players in a shuffled order, with ten paid places, and a provider of it.
struct SFixture {
    SFixture() : window(libzarn::TSize<int>(320, 240))
    {
        ktvpokerlib::CDateTimeUtil::SetFixedTime(NOON);
        spFormatter->Setup("en_US");
        CKtvPokerLibApplicationFactory::SetPokerCurrencyFormatter(spFormatter);
        spStage = std::make_shared<libzarn::CStage>(&window);
        owner.pStage = spStage.get();
        std::string strPaths;
        std::string strRow;
        for (size_t n = 0; n < Players::CHILDREN; ++n) {
            const std::string strKey = Players::CHILD_KEYS[n];
            const char* pszType = strKey.rfind("text", 0) == 0 ? "text" : strKey.rfind("image", 0) == 0 ? "image"
                                                                                                        : "framelayout";
            strRow += std::string(n ? ", " : "") + R"({"type": ")" + pszType + "\"}";
            strPaths += std::string(n ? ", " : "") + "\"" + strKey + "\": \"" + std::to_string(n) + "\"";
        }
        definitionsValue = Parse(R"({"bConfig": {"childrenPatterns": {"landscape": {)" + strPaths +
                                 R"(}}, "colors": {"itemDefault": 4294967295}}, "bItemLandscape": {"type": "group",
            "children": [)" + strRow + "]}}");
        definitions = CKtvObject(&definitionsValue.AsMap());
        upProvider = std::make_unique<Players>(&owner);
        upProvider->Initialize(&definitions, "b");
        std::mt19937 random(7);
        CKtvVariant::VariantVector vecPlayers;
        for (size_t n = 0; n < PLAYERS; ++n) {
            CKtvVariant player{CKtvVariant::VariantVector{}};
            const int64_t llChips = static_cast<int64_t>(random() % 50000);
            const int64_t llPosition = static_cast<int64_t>(random() % PLAYERS);
            player.AddToVector(static_cast<long long>(llChips));
            player.AddToVector(-1);
            player.AddToVector(TKtvString<char>(Alias(n).c_str()));
            player.AddToVector(static_cast<long long>(llPosition));
            vecPlayers.push_back(std::make_shared<CKtvVariant>(std::move(player)));
            vecTriples.push_back({llChips, llPosition, -1});
        }
        shuffled = vecPlayers;
        shuffledTriples = vecTriples;
        record = Parse(R"({"trid": 1, "prizes": [{"first": 1, "last": 10, "prize": {"value": 5, "description": "5"}}]})");
        record.AddToMap("players", CKtvVariant(std::move(vecPlayers)));
    }
    void Reshuffle()
    {
        record.GetFromMap("players")->AsVector() = shuffled;
        vecTriples = shuffledTriples;
    }

    ktvtest::CRecordingWindow window;
    std::shared_ptr<libzarn::CStage> spStage;
    std::shared_ptr<ktvpokerlib::CKtvPokerCurrencyFormatter> spFormatter =
        std::make_shared<ktvpokerlib::CKtvPokerCurrencyFormatter>(
            Parse(R"({"euro": {"default": {"currency": "EUR{amount}"}}})"));
    COwner owner;
    CKtvVariant definitionsValue;
    CKtvObject definitions;
    std::unique_ptr<Players> upProvider;
    CKtvVariant record;
    CKtvVariant::VariantVector shuffled;
    std::vector<std::array<int64_t, 3>> vecTriples;
    std::vector<std::array<int64_t, 3>> shuffledTriples;
};

void SortByChips(benchmark::State& state)
{
    SFixture fixture;
    auto bare = [&] {
        std::stable_sort(fixture.vecTriples.begin(), fixture.vecTriples.end(),
                         [](const std::array<int64_t, 3>& a, const std::array<int64_t, 3>& b) {
                             if (a[0] != b[0])
                                 return a[0] > b[0];
                             if (a[1] != b[1])
                                 return a[1] < b[1];
                             return a[2] < b[2];
                         });
        benchmark::DoNotOptimize(fixture.vecTriples.data());
    };
    auto subject = [&] { fixture.upProvider->SetDataStoragePointer(&fixture.record); };
    ktvbench::RunPaired(state, subject, bare, [&] { fixture.Reshuffle(); });
}

void HeroSearch(benchmark::State& state)
{
    SFixture fixture;
    const CKtvVariant::VariantVector& vecPlayers = fixture.record.GetFromMap("players")->AsVector();
    ktvpokerlib::CKtvPokerDBPlayerProfileTable profile;
    // The nickname does not play; the first alias plays half-way down; none of the rest play.
    const std::string strHalfWay = vecPlayers[PLAYERS / 2]->AsVector()[2]->AsString().c_str();
    const std::string strAnswer = R"({"profile": [["nobody", 1], [[")" + strHalfWay +
                                  R"(", 2], ["a2", 3], ["a3", 4], ["a4", 5], ["a5", 6]], 0, 0, [[], [], []],
        [[], [], [], []], [["e1", 1, 1767268900], ["e2", 2, 1767268900], ["e3", 3, 1767268900]]]})";
    profile.Update(Parse(strAnswer), "getplayerprofile");
    const TKtvString<char> strNickname = "nobody";
    auto bare = [&] {
        int nFound = -1;
        for (size_t n = 0; n < vecPlayers.size() && nFound < 0; ++n) {
            const CKtvVariant& alias = *vecPlayers[n]->AsVector()[2];
            if (alias.GetType() == CKtvVariant::Type::STRING && alias.AsString() == strNickname)
                nFound = static_cast<int>(n);
        }
        benchmark::DoNotOptimize(nFound);
    };
    auto subject = [&] {
        benchmark::DoNotOptimize(CTalvekLobbyMttHeroPlayerFinder::Find(&profile, &vecPlayers, NOON));
    };
    if (CTalvekLobbyMttHeroPlayerFinder::Find(&profile, &vecPlayers, NOON) != static_cast<int>(PLAYERS / 2))
        state.SkipWithError("the hero is not found");
    ktvbench::RunPaired(state, subject, bare);
}

void RowFill(benchmark::State& state)
{
    SFixture fixture;
    fixture.upProvider->SetDataStoragePointer(&fixture.record);
    std::vector<std::shared_ptr<libzarn::IDisplayObject>> vecRows;
    for (int n = 0; n < 20; ++n)
        vecRows.push_back(fixture.upProvider->GetDisplayObject(n, nullptr));
    if (!vecRows.back()) {
        state.SkipWithError("no rows");
        return;
    }
    // On the stage, as a list view holds its rows: every text set takes the stage's lock in both.
    for (const auto& spRow : vecRows)
        fixture.spStage->AddChild(spRow, false);
    // The same texts, made once, set through pointers kept to each row's text fields.
    struct SKept {
        std::vector<libzarn::IDisplayObject*> vecObjects;
        std::vector<libzarn::ITextField*> vecTexts;
        std::vector<TKtvString<char>> vecStrings;
    };
    std::vector<SKept> vecKept;
    for (const auto& spRow : vecRows) {
        SKept kept;
        for (size_t n = 0; n < Players::CHILDREN; ++n) {
            libzarn::IDisplayObject* pChild = spRow->GetChildAt(static_cast<int>(n)).get();
            auto* pText = static_cast<libzarn::ITextField*>(
                pChild->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_TEXT_FIELD));
            if (!pText)
                continue;
            kept.vecObjects.push_back(pChild);
            kept.vecTexts.push_back(pText);
            kept.vecStrings.push_back(pText->GetText());
        }
        vecKept.push_back(std::move(kept));
    }
    auto bare = [&] {
        for (SKept& kept : vecKept)
            for (size_t n = 0; n < kept.vecTexts.size(); ++n) {
                kept.vecTexts[n]->SetText(kept.vecStrings[n]);
                kept.vecObjects[n]->SetColor(libzarn::SColor(0xFFFFFFFF));
                kept.vecObjects[n]->SetVisible(true);
            }
    };
    auto subject = [&] {
        for (int n = 0; n < 20; ++n)
            benchmark::DoNotOptimize(fixture.upProvider->GetDisplayObject(n, vecRows[static_cast<size_t>(n)]));
    };
    ktvbench::RunPaired(state, subject, bare);
    for (const auto& spRow : vecRows)
        fixture.spStage->RemoveChild(spRow, false);
}

} // namespace

// The tournaments table the view reads, and nothing else.
class CRefreshDatabase : public ktvpokertest::CStubAppDatabase {
public:
    bool QueryAppDBTable(const char* pszIID, void** ppTable) override
    {
        if (std::string(pszIID) != ktvpokerlib::IKtvPokerDBTournamentsDataTable::IID)
            return false;
        *ppTable = static_cast<ktvpokerlib::IKtvPokerDBTournamentsDataTable*>(&tournaments);
        return true;
    }
    ktvpokerlib::CKtvPokerDBTournamentsDataTable tournaments;
};

void LobbyViewRefresh(benchmark::State& state)
{
    SFixture fixture;
    auto spDatabase = std::make_shared<CRefreshDatabase>();
    CKtvPokerLibApplicationFactory::SetAppDatabase(spDatabase);
    CKtvVariant rules = Parse(R"({"trid": 1, "rules": {"trid": 1, "tournamentType": "MTT", "tname": "Bench",
        "tournamentStatus": "RUNNING", "buyIn": 1000, "rake": 100, "playersleft": 10000, "placesPaid": 10,
        "level": 4, "levels": [{"sb": 10, "bb": 20}], "prizes": [{"first": 1, "last": 10,
        "prize": {"description": "5"}}]}})");
    spDatabase->tournaments.Update(rules, "rules", 0);
    CKtvVariant players = Parse(R"({"trid": 1})");
    players.AddToMap("players", *fixture.record.GetFromMap("players"));
    spDatabase->tournaments.Update(players, "players", 0);
    auto spTree = libzarn::CBoss::GetInstance()->GetDisplayObjectsCreator()->CreateDisplayObjectFromDefWithChildren(
        Parse(R"({"type": "framelayout", "id": "bView", "children": [)" +
              ktvclienttest::LobbyViewLayoutChildren("bView") + "]}"));
    fixture.spStage->AddChild(spTree, false);
    fixture.definitionsValue.AddToMap((std::string(Players::DEF_PREFIX) + "Config").c_str(), *fixture.definitionsValue.GetFromMap("bConfig"));
    fixture.definitionsValue.AddToMap((std::string(Players::DEF_PREFIX) + "ItemLandscape").c_str(),
                                      *fixture.definitionsValue.GetFromMap("bItemLandscape"));
    CKtvObject definitions(&fixture.definitionsValue.AsMap());
    CKtvVariant record;
    spDatabase->tournaments.GetTournamentData(1, record);
    {
        CTalvekLobbyMttSpecific view;
        if (!view.Create(spTree, &definitions)) {
            state.SkipWithError("the view is not made");
            return;
        }
        view.SetTournamentId(1);
        view.Show(true);
        auto subject = [&] { view.OnMessage(nullptr, CTalvekLobbyMttSpecific::GM_KTVPOKER_MTT_LOBBY_DATA_UPDATED, CKtvVariant()); };
        auto bare = [&] {
            CKtvVariant copy;
            copy.CopyFrom(record);
            benchmark::DoNotOptimize(&copy);
        };
        ktvbench::RunPaired(state, subject, bare);
        view.Show(false);
    }
    CKtvPokerLibApplicationFactory::SetAppDatabase(nullptr);
}

BENCHMARK(SortByChips)->Name(SORT_NAME)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(HeroSearch)->Name(HERO_NAME)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(RowFill)->Name(ROWS_NAME)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(LobbyViewRefresh)->Name(REFRESH_NAME)->UseManualTime()->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance();
    if (pBoss && !pBoss->GetDisplayObjectsCreator())
        pBoss->SetDisplayObjectsCreator(new libzarn::CDisplayObjectsCreator());
    return ktvbench::RunAndReport(argc, argv, {{SORT_NAME, 4.0}, {HERO_NAME, 3.0}, {ROWS_NAME, 2.0}, {REFRESH_NAME, 3.0}});
}
