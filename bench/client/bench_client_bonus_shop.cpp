// The bonus shop's filter tree on its hot paths, each against a bare baseline in the same run.
// Tree build: 500 bundles in 8 cash-checked categories of 4 cash filter items each over 200 cash games, the tree
// rebuilt (the categories' table reads, one cash-game look-up per kept bundle, the items and their stake groups),
// against the 8 table reads and one cash-game look-up per kept bundle alone (goal at most 2x: a bundle's stake key
// is looked up once per build, however many items take it).
// Click: a stake group chosen (the rows flattened and the three selector texts written) against a bare walk over
// every node of the tree (goal at most 3x).

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "bench/PairedRatio.h"
#include "client/lobby/bonusShop/CTalvekLobbySDIBonusShopView.h"
#include "framework/app/CBoss.h"
#include "framework/app/CDisplayObjectsCreator.h"
#include "framework/stage/CStage.h"
#include "framework/tests/displayobj/support/CRecordingWindow.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/db/tables/lobby/CCashGameTicketDBTableRecord.h"
#include "pokerlib/db/tables/lobby/CKtvPokerDBBonusShopBundlesTable.h"
#include "pokerlib/db/tables/lobby/CKtvPokerDBCashGamesTable.h"
#include "pokerlib/tests/support/CStubAppDatabase.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"
#include "shared/defparser/CKtvDefinitionParser2.h"
#include "shared/variant/CKtvObject.h"

namespace {

namespace dbread = ktvpokerlib::dbread;
using View = CTalvekLobbySDIBonusShopView;

constexpr const char* TREE_NAME = "client_bonus_shop_tree";
constexpr const char* CLICK_NAME = "client_bonus_shop_click";
constexpr int BUNDLES = 500;
constexpr int CATEGORIES = 8;
constexpr int FILTER_ITEMS = 4;
constexpr int CASH_GAMES = 200;

CKtvVariant Parse(const std::string& strText)
{
    CKtvVariant value;
    ktvdefparser::CKtvDefinitionParser2 parser(strText.c_str(), static_cast<int>(strText.size()), {}, {});
    parser.ParseJson(value);
    return value;
}

class CBenchDatabase : public ktvpokertest::CStubAppDatabase {
public:
    bool QueryAppDBTable(const char* pszIID, void** ppTable) override
    {
        using namespace ktvpokerlib;
        void* pTable = nullptr;
        if (std::string(pszIID) == IKtvPokerDBCashGamesTable::IID)
            pTable = static_cast<IKtvPokerDBCashGamesTable*>(&cashGames);
        else if (std::string(pszIID) == IKtvPokerDBBonusShopBundlesTable::IID)
            pTable = static_cast<IKtvPokerDBBonusShopBundlesTable*>(&bundles);
        if (!pTable)
            return false;
        *ppTable = pTable;
        return true;
    }
    ktvpokerlib::CKtvPokerDBCashGamesTable cashGames;
    ktvpokerlib::CKtvPokerDBBonusShopBundlesTable bundles;
};

// Category k sells item type "t<k>"; its filter items take the Hold'em bundles, one of them of every variant.
std::string Section()
{
    std::string str = R"({"defaultCategoryType": 1, "supportedCategories": [)";
    for (int k = 0; k < CATEGORIES; ++k) {
        str += std::string(k ? ", " : "") + R"({"categoryType": )" + std::to_string(k + 1) +
               R"(, "viewCreationData": {"bundleType": "t)" + std::to_string(k) +
               R"(", "bundlesCheckCashGames": true, "bundlesFilterItems": [)";
        for (int j = 0; j < FILTER_ITEMS; ++j)
            str += std::string(j ? ", " : "") + R"({"langId": "f)" + std::to_string(j) + R"(", "bundlesFilter": {"game": "HoldEm")" +
                   (j == 0 ? std::string() : R"(, "variant": "v)" + std::to_string(j) + "\"") + "}}";
        str += "]}}";
    }
    return str + "]}";
}

constexpr const char* LAYOUT = R"({"type": "group", "id": "bs", "width": 320, "height": 240, "children": [
    {"type": "group", "id": "bsButtonFilterCategorySelector", "width": 100, "height": 30, "children": [
        {"type": "text", "id": "bsTextFilterCategorySelector", "width": 100, "height": 30}]},
    {"type": "group", "id": "bsButtonFilterGameSubTypeSelector", "width": 100, "height": 30, "children": [
        {"type": "text", "id": "bsTextFilterGameSubTypeSelector", "width": 100, "height": 30}]},
    {"type": "group", "id": "bsButtonFilterBuyInSelector", "width": 100, "height": 30, "children": [
        {"type": "text", "id": "bsTextFilterBuyInSelector", "width": 100, "height": 30}]}]})";

// A view over the bench tables on a recording window's stage, created and shown.
struct SViewRun {
    SViewRun()
    {
        spStage->AddChild(libzarn::CBoss::GetInstance()->GetDisplayObjectsCreator()->CreateDisplayObjectFromDefWithChildren(
                              Parse(R"({"type": "group", "id": "host", "width": 320, "height": 240})")),
                          true);
        definitions.AddToMap("bsLandscape", Parse(LAYOUT));
        definitions.AddToMap("benchSection", Parse(Section()));
        object = CKtvObject(&definitions.AsMap());
        view.SetCreationParams(Parse(R"({"pagesSetupDataSectionId": "benchSection", "pageContainerDefPrefix": "bs"})"));
        bReady = view.Create(spStage->GetDisplayObjectPtr(std::string("host")), &object) && view.Show(true);
    }
    ktvtest::CRecordingWindow window{libzarn::TSize<int>(320, 240)};
    std::shared_ptr<libzarn::CStage> spStage = std::make_shared<libzarn::CStage>(&window);
    CKtvVariant definitions;
    CKtvObject object;
    View view;
    bool bReady = false;
};

std::shared_ptr<CBenchDatabase> MakeDatabase()
{
    auto spDatabase = std::make_shared<CBenchDatabase>();
    std::string strGames = R"({"cashgames": [)";
    for (int i = 0; i < CASH_GAMES; ++i)
        strGames += std::string(i ? "," : "") + "[" + std::to_string(i + 1) + R"(,"G","v)" + std::to_string(i % FILTER_ITEMS) +
                    R"(","HoldEm","NL",5,10,)" + std::to_string(100 * (i + 1)) + "," + std::to_string(1000 * (i + 1)) +
                    R"(,0,"",0])";
    spDatabase->cashGames.Update(Parse(strGames + "]}"));
    std::string strBundles = R"({"bundles": [)";
    for (int i = 0; i < BUNDLES; ++i) {
        const std::string strStake = std::to_string(100 * (1 + i % CASH_GAMES));
        strBundles += std::string(i ? "," : "") + R"({"bundleid": )" + std::to_string(i + 1) + R"(, "name": "B", "items": [
            {"itemtype": "t)" + std::to_string(i % CATEGORIES) + R"(", "minstakelevel": )" + strStake +
                      R"(, "maxstakelevel": )" + strStake + R"(, "filters": {"game": "HoldEm", "variant": "v)" +
                      std::to_string(i % CASH_GAMES % FILTER_ITEMS) + R"(", "tags": []}}]})";
    }
    spDatabase->bundles.Update(Parse(strBundles + "]}"));
    return spDatabase;
}

// What a stake check asks the cash games table for a bundle.
ktvpokerlib::CCashGameTicketDBTableRecord QueryOf(const CKtvVariant& bundle)
{
    const CKtvVariant& item = *dbread::At(*dbread::Find(bundle, "items"), 0);
    ktvpokerlib::CCashGameTicketDBTableRecord query;
    query.m_llMinGameBuyIn = dbread::Int64(dbread::Find(item, "minstakelevel"));
    query.m_llMaxGameBuyIn = dbread::Int64(dbread::Find(item, "maxstakelevel"));
    const CKtvVariant& filters = *dbread::Find(item, "filters");
    for (const char* pszKey : {"game", "variant"})
        query.m_mapRestrictions[pszKey] = std::make_shared<CKtvVariant>(CKtvVariant().CopyFrom(*dbread::Find(filters, pszKey)));
    return query;
}

void TreeBuild(benchmark::State& state)
{
    auto spDatabase = MakeDatabase();
    CKtvPokerLibApplicationFactory::SetAppDatabase(spDatabase);
    SViewRun run;
    if (!run.bReady || run.view.GetFilterItems().size() != CATEGORIES)
        return state.SkipWithError("the view does not show its categories");
    ktvbench::RunPaired(
        state,
        [&] {
            ktvpokerlib::CKtvStageLock lock(run.spStage.get());
            run.view.FillFilterList();
            benchmark::DoNotOptimize(run.view.GetFilterItems().size());
        },
        [&] {
            for (int k = 0; k < CATEGORIES; ++k) {
                View::BundleRecords vecFound;
                spDatabase->bundles.GetBundles("t" + std::to_string(k), CKtvVariant(), vecFound);
                for (const auto& spBundle : vecFound) {
                    ktvpokerlib::IKtvPokerDBCashGamesTable::RecordList vecGames;
                    spDatabase->cashGames.GetFilteredGamesListByCashTicketData(QueryOf(*spBundle), vecGames);
                    benchmark::DoNotOptimize(vecGames.size());
                }
            }
        });
    CKtvPokerLibApplicationFactory::SetAppDatabase(nullptr);
}

void Click(benchmark::State& state)
{
    auto spDatabase = MakeDatabase();
    CKtvPokerLibApplicationFactory::SetAppDatabase(spDatabase);
    SViewRun run;
    if (!run.bReady || run.view.GetFilterItems().empty() || run.view.GetFilterItems()[0].vecChildren.empty() ||
        run.view.GetFilterItems()[0].vecChildren[0].vecChildren.size() < 2)
        return state.SkipWithError("the view has no stake groups");
    const auto& groups = run.view.GetFilterItems()[0].vecChildren[0].vecChildren;
    const int64_t arrIds[] = {groups[0].llId, groups[1].llId};
    size_t nTurn = 0;
    ktvbench::RunPaired(
        state,
        [&] {
            ktvpokerlib::CKtvStageLock lock(run.spStage.get());
            run.view.BuildFilterRealSnaphot(run.view.GetSelectedFilterId(), arrIds[++nTurn % 2]);
            run.view.RefreshFilterControls();
            benchmark::DoNotOptimize(run.view.GetRows().size());
        },
        [&] {
            size_t nBundles = 0;
            for (const auto& category : run.view.GetFilterItems()) {
                nBundles += category.vecBundles.size();
                for (const auto& item : category.vecChildren) {
                    nBundles += item.vecBundles.size();
                    for (const auto& group : item.vecChildren)
                        nBundles += group.vecBundles.size() + static_cast<size_t>(group.bSelected);
                }
            }
            benchmark::DoNotOptimize(nBundles);
        });
    CKtvPokerLibApplicationFactory::SetAppDatabase(nullptr);
}

} // namespace

BENCHMARK(TreeBuild)->Name(TREE_NAME)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(Click)->Name(CLICK_NAME)->UseManualTime()->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance();
    if (pBoss && !pBoss->GetDisplayObjectsCreator())
        pBoss->SetDisplayObjectsCreator(new libzarn::CDisplayObjectsCreator());
    return ktvbench::RunAndReport(argc, argv, {{TREE_NAME, 2.0}, {CLICK_NAME, 3.0}});
}
