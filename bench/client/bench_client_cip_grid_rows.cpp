// The casino games' category order: GetShortGamesListByCategoryOrdered over 500 games of 5 tags each (the casino
// lobby's pages ask it for every category they show), against a bare sort of 500 (order, game id) pairs (goal 4x:
// the service also scans every game's tags under its lock and copies the names out). The games list is handed to
// the service through a scripted listener and parsed on the service's work thread before the runs.
// The casino games grid's rows: GetDisplayObject for 200 rows of 4 cells into one recycled row, every icon loaded
// already, against the same row filled directly from its children with the textures in hand (goal 1.5x: the
// provider also resolves its child paths, names and looks up each icon, and withdraws each image from the waiting
// lists).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "bench/PairedRatio.h"
#include "client/lobby/ciplobby/CCIPLobbyViewGenericGamesPageGamesListDataProvider.h"
#include "framework/app/CBoss.h"
#include "framework/assets/CAssetsManager.h"
#include "framework/displayobj/images/CImage.h"
#include "framework/displayobj/text/CTextField.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/services/cip/CKtvPokerCIPService.h"
#include "pokerlib/tests/services/jurisdiction/support/CJurisdictionTestService.h"
#include "pokerlib/tests/services/jurisdiction/support/CScriptedHttpPool.h"
#include "pokerlib/tests/platform/support/CHeadlessFramework.h"
#include "pokerlib/tests/support/TBroadcastRecorder.h"
#include "shared/json/KtvJsonFunctions.h"
#include "shared/variant/CKtvObject.h"

namespace {

using Str = TKtvString<char>;

// The registration and the goal list in main share these two names, so a goal finds its benchmark.
constexpr const char* ORDER_NAME = "category_order_500_games";
constexpr const char* ROWS_NAME = "grid_rows_200_of_4_recycled";
constexpr int kRows = 200;
constexpr int kCells = 4;
// The first row has three cells and the others four, so normal row 1 starts at game 3. The value
// has to agree with itemsInFirstRow and the three-cell row in GRID_DEFINITIONS.
constexpr int kFirstRow = 3;
constexpr int kGames = 500;
constexpr int kTags = 5;

class CBenchCIPService : public ktvpokertest::TBroadcastRecorder<ktvpokerlib::CKtvPokerCIPService> {
public:
    // Callbacks and the work thread are ended here, while the overrides below still exist. In a
    // base class destructor this part of the object would be gone already, and a call from the
    // work thread could no longer reach them.
    ~CBenchCIPService() override
    {
        EndCallbacks();
        StopService();
    }

protected:
    // Logging is silenced so that it costs no time. The two requests do nothing because
    // CategoryOrder scripts an answer for the games list only.
    void WriteLog(const TKtvString<char>&) override {}
    void RequestFreeSpins() override {}
    void RequestBalance() override {}
};

// Games "game000".. with tags "cat0".."cat4" in random orders.
std::string GamesAnswer(std::vector<std::pair<int, std::string>>& vecBare)
{
    // The fixed seed gives the same orders on each run with the same standard library. There are
    // 201 possible orders for 500 games, so ties are certain, and the bare sort has to deal with
    // them.
    std::mt19937 random(17);
    std::uniform_int_distribution<int> order(-100, 100);
    std::string strJson = "{\"games\": [";
    for (int g = 0; g < kGames; ++g) {
        char szId[16];
        std::snprintf(szId, sizeof(szId), "game%03d", g);
        strJson += std::string(g ? "," : "") + "{\"gameid\": \"" + szId + "\", \"fullname\": \"Game " + szId +
                   "\", \"tags\": [";
        for (int t = 0; t < kTags; ++t) {
            const int nOrder = order(random);
            // Only the "cat2" orders are copied to vecBare, in game order, because that is the
            // category CategoryOrder asks for. Both sides thus sort the same 500 numbers. The list
            // is appended to, so it should come in empty.
            strJson += std::string(t ? "," : "") + "[\"cat" + std::to_string(t) + "\", " + std::to_string(nOrder) + "]";
            if (t == 2)
                vecBare.emplace_back(nOrder, szId);
        }
        strJson += "]}";
    }
    return strJson + "]}";
}

void CategoryOrder(benchmark::State& state)
{
    auto spDatabase = std::make_shared<ktvpokertest::CJurisdictionDatabase>();
    spDatabase->m_config.m_values = CKtvVariant(CKtvVariant::VariantMap{});
    spDatabase->m_config.m_values.AsMap()["pokercapi"] = std::make_shared<CKtvVariant>(Str("https://cip.example"));
    CKtvPokerLibApplicationFactory::SetAppDatabase(spDatabase);
    ktvpokertest::CScriptedHttpPool pool;
    // The query captures pool by reference, so pool must live until Reset drops the query. Any
    // service other than the listener pool is refused.
    CKtvPokerLibApplicationFactory::SetServiceQuery([&](const char* pszIID, void** ppService) {
        if (std::strcmp(pszIID, ktvpokerlib::IHttpListenerPoolService::IID) != 0)
            return false;
        *ppService = static_cast<ktvpokerlib::IHttpListenerPoolService*>(&pool);
        return true;
    });
    std::vector<std::pair<int, std::string>> vecPairs;
    const std::string strAnswer = GamesAnswer(vecPairs);
    {
        // The inner scope destroys the service, and with it the work thread, before Reset and
        // before pool and the database go.
        CBenchCIPService service;
        if (!service.InitializeService(CKtvVariant()) || !service.StartService()) {
            state.SkipWithError("the service did not start");
            return;
        }
        // The listener exists only once the service has started and asked for its games. The body
        // must be filled before the completion call, which makes the service read it as a finished
        // answer with status 200.
        pool.m_spListener->m_vecBody.assign(strAnswer.begin(), strAnswer.end());
        service.OnHttpOperationCompleted(pool.m_spListener.get(), 200);
        // Parsing happens on another thread, so the first broadcast is awaited. Without the wait
        // the runs could ask for a category that has no games yet.
        if (service.WaitFor(1).empty()) {
            state.SkipWithError("the games list was not parsed");
            return;
        }
        std::vector<ktvpokerlib::IKtvPokerCIPService::SGameEntry> vecOut;
        std::vector<std::pair<int, std::string>> vecBare;
        ktvbench::RunPaired(
            state,
            [&] {
                service.GetShortGamesListByCategoryOrdered("cat2", vecOut);
                benchmark::DoNotOptimize(vecOut.data());
            },
            [&] {
                // The unsorted pairs are copied anew each time, since sorting a list already in
                // order would be cheaper. The copy counts towards the baseline. vecBare is kept
                // between runs and reuses its memory, just as vecOut is.
                vecBare = vecPairs;
                std::stable_sort(vecBare.begin(), vecBare.end(),
                                 [](const auto& a, const auto& b) { return a.first < b.first; });
                benchmark::DoNotOptimize(vecBare.data());
            });
        // Every game carries "cat2", so a full answer has 500 entries; fewer would mean that the
        // service had less to do than the bare sort.
        if (vecOut.size() != static_cast<size_t>(kGames))
            state.SkipWithError("the category lacks games");
    }
    CKtvPokerLibApplicationFactory::Reset();
}

using Grid = CCIPLobbyViewGenericGamesPageGamesListDataProvider;

// A cell: icon, name, "new" badge, free-spins container with its count text.
#define BENCH_CELL                                                                                                   \
    R"({"type": "group", "children": [{"type": "image"}, {"type": "text"}, {"type": "image"},)"                     \
    R"({"type": "group", "children": [{"type": "text"}]}]})"
// The "g" in the keys is the prefix passed to Initialize. Paths count children from 0: "3/0" is
// the first child of the cell's fourth child, the count text inside its container.
constexpr const char* GRID_DEFINITIONS =
    "{\"gFirstRowItemLandscape\": {\"type\": \"group\", \"children\": [" BENCH_CELL "," BENCH_CELL "," BENCH_CELL
    "]}, \"gItemLandscape\": {\"type\": \"group\", \"children\": [" BENCH_CELL "," BENCH_CELL "," BENCH_CELL
    "," BENCH_CELL "]}, "
    R"("gDataProviderConfig": {"assetsLocationPath": "https://cdn.example/icons",
        "childrenPatterns": {"landscape": {"iconGame": "0", "textGameName": "1", "iconNewLabel": "2",
        "containerFreeSpins": "3", "textFreeSpinsCount": "3/0", "firstRowItems": ["0", "1", "2"]}},
        "itemsInFirstRow": [3, 3], "itemsInNormalRow": [4, 4]}})";
#undef BENCH_CELL

// The cast is unchecked, so the index must name a child of type T. The result is a bare pointer
// that stays valid only while the parent holds the child.
template <typename T>
T* ChildAs(const std::shared_ptr<libzarn::IDisplayObject>& spParent, int nIndex)
{
    return static_cast<T*>(spParent->GetChildAt(nIndex).get());
}

void GridRows(benchmark::State& state)
{
    libzarn::CAssetsManager* pAssets = libzarn::CBoss::GetInstance()->GetSharedAssetsManager();
    // Without an assets manager spIcon is null as well, so the one check below covers both cases,
    // and pAssets can be used freely after it.
    const std::shared_ptr<libzarn::ITexture> spIcon =
        pAssets ? pAssets->GetTexture(libzarn::CAssetsManager::LIBZARNELO_DUMMY_EMPTY_TEXTUREID) : nullptr;
    if (!spIcon) {
        state.SkipWithError("no texture to show");
        return;
    }
    // 3 + 200 * 4 = 803 games, from "game000" to "game802", fill the first row and the 200
    // measured rows exactly.
    std::vector<Grid::SGameData> vecGames(kFirstRow + kRows * kCells);
    for (size_t g = 0; g < vecGames.size(); ++g) {
        char szId[32];
        std::snprintf(szId, sizeof(szId), "game%03zu", g);
        vecGames[g].m_strGameId = szId;
        vecGames[g].m_strFullName = Str("Game ") + szId;
        // Every fifth game is new and every seventh has free spins, so a recycled cell keeps
        // switching between shown and hidden parts; game 35 has both.
        vecGames[g].m_bNew = g % 5 == 0;
        vecGames[g].m_nFreeSpinsCount = g % 7 == 0 ? 3 : 0;
        // The texture is stored under the id that the grid looks up, so no icon has to be loaded
        // during the runs. The common group lets one call remove them all at the end.
        pAssets->AddTexture(Grid::TextureId(szId, g != 0), spIcon, Grid::ASSET_GROUP);
    }
    pAssets->AddTexture(Grid::TextureId("new", true), spIcon, Grid::ASSET_GROUP);
    {
        // The grid reads the games through a pointer to vecGames, which outlives it. The inner
        // scope releases the grid and its row before the textures' group is removed.
        Grid grid(Grid::GamesView([&vecGames] { return &vecGames; }), nullptr);
        const CKtvObject defs = KtvJsonParse(GRID_DEFINITIONS);
        // Row 1 is built because row 0 has only three cells and could not be recycled for the
        // four-cell rows measured below.
        const std::shared_ptr<libzarn::IDisplayObject> spRow =
            grid.Initialize(&defs, "g") ? grid.GetDisplayObject(1, nullptr) : nullptr;
        if (!spRow) {
            state.SkipWithError("the grid built no row");
            return;
        }
        // The textures as the list would hold them, one per game.
        std::vector<std::shared_ptr<libzarn::ITexture>> vecTextures(vecGames.size(), spIcon);
        ktvbench::RunPaired(
            state,
            [&] {
                for (int r = 1; r <= kRows; ++r)
                    benchmark::DoNotOptimize(grid.GetDisplayObject(r, spRow).get());
            },
            [&] {
                for (int r = 1; r <= kRows; ++r) {
                    for (int c = 0; c < kCells; ++c) {
                        // Row 1, cell 0 gives 3 + 0 + 0 = 3, and row 200, cell 3 gives 3 + 796 + 3
                        // = 802, the last game.
                        const size_t g = kFirstRow + static_cast<size_t>((r - 1) * kCells + c);
                        const Grid::SGameData& game = vecGames[g];
                        const std::shared_ptr<libzarn::IDisplayObject> spCell = spRow->GetChildAt(c);
                        ChildAs<libzarn::CTextField>(spCell, 1)->SetText(game.m_strFullName);
                        ChildAs<libzarn::CImage>(spCell, 0)->SetTexture(vecTextures[g]);
                        // A null texture takes away the badge that the cell's previous game may
                        // have left; the visibility of the free-spins container is set each time
                        // for the same reason.
                        ChildAs<libzarn::CImage>(spCell, 2)->SetTexture(game.m_bNew ? spIcon : nullptr);
                        const std::shared_ptr<libzarn::IDisplayObject> spSpins = spCell->GetChildAt(3);
                        spSpins->SetVisible(game.m_nFreeSpinsCount != 0);
                        if (game.m_nFreeSpinsCount != 0)
                            ChildAs<libzarn::CTextField>(spSpins, 0)
                                ->SetText(std::to_string(game.m_nFreeSpinsCount).c_str());
                        spCell->SetTag(CKtvVariant(static_cast<int>(g)));
                        spCell->SetVisible(true);
                    }
                }
            });
        // Both sides finish on row 200, so the last cell must show "game802" whichever ran last.
        // Another name would mean that the rows and the games had got out of step.
        const auto* pName = ChildAs<libzarn::CTextField>(spRow->GetChildAt(kCells - 1), 1);
        if (pName->GetText() != vecGames.back().m_strFullName)
            state.SkipWithError("the last row does not show the last game");
    }
    pAssets->RemoveGroupResources(Grid::ASSET_GROUP, true);
}

} // namespace

BENCHMARK(GridRows)->Name(ROWS_NAME)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(CategoryOrder)->Name(ORDER_NAME)->UseManualTime()->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    // This tells OpenAL Soft to use its null output, so no sound device is needed. It has to be
    // set before the framework starts, and the 1 replaces a value already in the environment.
    setenv("ALSOFT_DRIVERS", "null", 1);
    // The framework object lives until main returns and so covers all the runs. If it does not
    // come up, the program ends with 1 and measures nothing.
    ktvpokertest::CHeadlessFramework framework;
    if (!framework.IsUp())
        return 1;
    return ktvbench::RunAndReport(argc, argv, {{ROWS_NAME, 1.5}, {ORDER_NAME, 4.0}});
}
