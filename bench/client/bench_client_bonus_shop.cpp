// The bonus shop's filter tree on its hot paths, each against a bare baseline in the same run.
// Tree build: 500 bundles in 8 cash-checked categories of 4 cash filter items each over 200 cash games, the tree
// rebuilt (the categories' table reads, one cash-game look-up per kept bundle, the items and their stake groups),
// against the 8 table reads and one cash-game look-up per kept bundle alone (goal at most 2x: a bundle's stake key
// is looked up once per build, however many items take it).
// Click: a stake group chosen (the rows flattened and the three selector texts written) against a bare walk over
// every node of the tree (goal at most 3x).
// Cash page: the cash-game page's bundle items rebuilt from 500 bundles (the games text, filter value and sort)
// against one cash-game query per bundle alone (goal at most 1.5x). Voucher page: the items rebuilt from 500 bundles
// against reading their (price, value) pairs and sorting them (goal at most 2x); both run on every balance change.
// Row refill: a recycled tournament row of three tiles refilled by its grid against setting the same texts and
// overlays directly (goal at most 1.5x).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "bench/PairedRatio.h"
#include "client/lobby/bonusShop/CBonusShopBundlesListViewDataProvider.h"
#include "client/lobby/bonusShop/CTalvekLobbySDIBonusShopView.h"
#include "client/lobby/bonusShop/cashGames/CCashGamesBonusShopBundlesViewPage.h"
#include "client/lobby/bonusShop/cashVoucher/CCashVoucherBonusShopBundlesViewPage.h"
#include "client/lobby/bonusShop/mtt/CMttBonusShopBundlesViewPage.h"
#include "framework/displayobj/text/CTextField.h"
#include "pokerlib/db/tables/account/CKtvPokerDBBalanceTable.h"
#include "pokerlib/utils/CKtvPokerCurrencyFormatter.h"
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

// Each name is used twice, by its BENCHMARK line and by the goal list in main, so both must take
// it from here for a goal to meet its benchmark.
constexpr const char* TREE_NAME = "client_bonus_shop_tree";
constexpr const char* CLICK_NAME = "client_bonus_shop_click";
constexpr const char* CASH_PAGE_NAME = "client_bonus_shop_cash_page";
constexpr const char* VOUCHER_PAGE_NAME = "client_bonus_shop_voucher_page";
constexpr const char* ROW_REFILL_NAME = "client_bonus_shop_row_refill";
// The sizes depend on each other. 500 bundles are dealt over 200 games, so games 0 to 99 serve
// three bundles and the others two. 200 is a multiple of both 8 and 4, so a bundle's category,
// variant and stake stay in step when the index wraps at 200.
constexpr int BUNDLES = 500;
constexpr int CATEGORIES = 8;
constexpr int FILTER_ITEMS = 4;
constexpr int CASH_GAMES = 200;

// Parse turns the bench's JSON texts into variants. The parser gets the text's pointer and length,
// so strText has to live until ParseJson returns; a temporary argument does, as it lasts to the
// end of the caller's full expression.
CKtvVariant Parse(const std::string& strText)
{
    CKtvVariant value;
    ktvdefparser::CKtvDefinitionParser2 parser(strText.c_str(), static_cast<int>(strText.size()), {}, {});
    parser.ParseJson(value);
    return value;
}

// The tables are plain members, so the pointers handed out are borrowed and stay valid only while
// the database object lives. The benchmarks also reach the members directly, which lets a baseline
// read the very tables the view reads.
class CBenchDatabase : public ktvpokertest::CStubAppDatabase {
public:
    bool QueryAppDBTable(const char* pszIID, void** ppTable) override
    {
        using namespace ktvpokerlib;
        // Each table is cast to its interface before it becomes a void pointer. The caller can
        // only turn the void pointer back into that interface, and the interface part of a table
        // need not start at the table's own address.
        void* pTable = nullptr;
        if (std::string(pszIID) == IKtvPokerDBCashGamesTable::IID)
            pTable = static_cast<IKtvPokerDBCashGamesTable*>(&cashGames);
        else if (std::string(pszIID) == IKtvPokerDBBonusShopBundlesTable::IID)
            pTable = static_cast<IKtvPokerDBBonusShopBundlesTable*>(&bundles);
        else if (std::string(pszIID) == IKtvPokerDBBalanceTable::IID)
            pTable = static_cast<IKtvPokerDBBalanceTable*>(&balance);
        // An id other than the three above is answered with false, and *ppTable is left untouched.
        if (!pTable)
            return false;
        *ppTable = pTable;
        return true;
    }
    ktvpokerlib::CKtvPokerDBCashGamesTable cashGames;
    ktvpokerlib::CKtvPokerDBBonusShopBundlesTable bundles;
    ktvpokerlib::CKtvPokerDBBalanceTable balance;
};

// Category k sells item type "t<k>"; its filter items take the Hold'em bundles, one of them of every variant.
std::string Section()
{
    // Category types count from 1 while item types count from 0, so the default category 1 is the
    // one that sells "t0". For k = 0 the loop writes categoryType 1 with bundleType "t0", for k =
    // 7 categoryType 8 with "t7".
    std::string str = R"({"defaultCategoryType": 1, "supportedCategories": [)";
    for (int k = 0; k < CATEGORIES; ++k) {
        str += std::string(k ? ", " : "") + R"({"categoryType": )" + std::to_string(k + 1) +
               R"(, "viewCreationData": {"bundleType": "t)" + std::to_string(k) +
               R"(", "bundlesCheckCashGames": true, "bundlesFilterItems": [)";
        // Item 0 gets no "variant" key and so asks for the game alone; items 1 to 3 ask for "v1"
        // to "v3". No item asks for "v0", so those bundles are reached through item 0 only.
        for (int j = 0; j < FILTER_ITEMS; ++j)
            str += std::string(j ? ", " : "") + R"({"langId": "f)" + std::to_string(j) + R"(", "bundlesFilter": {"game": "HoldEm")" +
                   (j == 0 ? std::string() : R"(, "variant": "v)" + std::to_string(j) + "\"") + "}}";
        str += "]}}";
    }
    return str + "]}";
}

// The ids carry the "bs" prefix that SViewRun passes as pageContainerDefPrefix, and the whole tree
// is stored there as "bsLandscape". Renaming the prefix means changing all three places.
constexpr const char* LAYOUT = R"({"type": "group", "id": "bs", "width": 320, "height": 240, "children": [
    {"type": "group", "id": "bsButtonFilterCategorySelector", "width": 100, "height": 30, "children": [
        {"type": "text", "id": "bsTextFilterCategorySelector", "width": 100, "height": 30}]},
    {"type": "group", "id": "bsButtonFilterGameSubTypeSelector", "width": 100, "height": 30, "children": [
        {"type": "text", "id": "bsTextFilterGameSubTypeSelector", "width": 100, "height": 30}]},
    {"type": "group", "id": "bsButtonFilterBuyInSelector", "width": 100, "height": 30, "children": [
        {"type": "text", "id": "bsTextFilterBuyInSelector", "width": 100, "height": 30}]}]})";

// A view over the bench tables on a recording window's stage, created and shown.
struct SViewRun {
    // The app database has to be set before this runs, as Create and Show work on the tables;
    // TreeBuild and Click both set it first.
    SViewRun()
    {
        spStage->AddChild(libzarn::CBoss::GetInstance()->GetDisplayObjectsCreator()->CreateDisplayObjectFromDefWithChildren(
                              Parse(R"({"type": "group", "id": "host", "width": 320, "height": 240})")),
                          true);
        // Both definitions go in before object is made from the map's address, and "benchSection"
        // must equal the pagesSetupDataSectionId in the creation parameters for the view to find
        // its categories.
        definitions.AddToMap("bsLandscape", Parse(LAYOUT));
        definitions.AddToMap("benchSection", Parse(Section()));
        object = CKtvObject(&definitions.AsMap());
        view.SetCreationParams(Parse(R"({"pagesSetupDataSectionId": "benchSection", "pageContainerDefPrefix": "bs"})"));
        // Show is called only if Create succeeded. The benchmarks test bReady before they measure,
        // so a view that failed ends in an error and not in a fast time.
        bReady = view.Create(spStage->GetDisplayObjectPtr(std::string("host")), &object) && view.Show(true);
    }
    // The member order matters. The stage takes the window's address, object the address of the
    // definitions' map, and the view is given object's address. Members are destroyed in reverse
    // order, so the view goes first and the window last.
    ktvtest::CRecordingWindow window{libzarn::TSize<int>(320, 240)};
    std::shared_ptr<libzarn::CStage> spStage = std::make_shared<libzarn::CStage>(&window);
    CKtvVariant definitions;
    CKtvObject object;
    View view;
    bool bReady = false;
};

std::shared_ptr<CBenchDatabase> MakeDatabase()
{
    // Game i and bundle i are made to fit each other. Bundle 203 has 203 % 200 = 3, hence stake
    // 100 * (1 + 3) = 400 and variant "v3"; the game at index 3 has id 4, variant "v3" and 400 in
    // its eighth field. Changing one formula without the other leaves bundles without their game.
    auto spDatabase = std::make_shared<CBenchDatabase>();
    std::string strGames = R"({"cashgames": [)";
    for (int i = 0; i < CASH_GAMES; ++i)
        strGames += std::string(i ? "," : "") + "[" + std::to_string(i + 1) + R"(,"G","v)" + std::to_string(i % FILTER_ITEMS) +
                    R"(","HoldEm","NL",5,10,)" + std::to_string(100 * (i + 1)) + "," + std::to_string(1000 * (i + 1)) +
                    R"(,0,"",0])";
    spDatabase->cashGames.Update(Parse(strGames + "]}"));
    std::string strBundles = R"({"bundles": [)";
    // The item type is "t" plus i % 8, so types t0 to t3 get 63 bundles and t4 to t7 get 62.
    // Within one type i % 4 is constant, so its bundles share a variant: t1 holds only "v1"
    // bundles. Their stakes take 200 / 8 = 25 different values, which gives Click several stakes
    // to choose from.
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
    // Nothing is checked for presence here. The bundle needs an "items" list with at least one
    // entry, and that entry needs "filters" with both "game" and "variant"; a missing key would be
    // a null dereference. Only the first item is read, which is enough because the bench's bundles
    // have one each.
    const CKtvVariant& item = *dbread::At(*dbread::Find(bundle, "items"), 0);
    ktvpokerlib::CCashGameTicketDBTableRecord query;
    query.m_llMinGameBuyIn = dbread::Int64(dbread::Find(item, "minstakelevel"));
    query.m_llMaxGameBuyIn = dbread::Int64(dbread::Find(item, "maxstakelevel"));
    const CKtvVariant& filters = *dbread::Find(item, "filters");
    // The restrictions map holds shared pointers, so each value is copied into a variant of its
    // own and the query does not depend on the bundle afterwards. "tags" is left out of the query.
    for (const char* pszKey : {"game", "variant"})
        query.m_mapRestrictions[pszKey] = std::make_shared<CKtvVariant>(CKtvVariant().CopyFrom(*dbread::Find(filters, pszKey)));
    return query;
}

void TreeBuild(benchmark::State& state)
{
    auto spDatabase = MakeDatabase();
    CKtvPokerLibApplicationFactory::SetAppDatabase(spDatabase);
    SViewRun run;
    // A tree with fewer than eight categories would do less work than the baseline and make the
    // ratio look good, so the count is checked before the runs.
    if (!run.bReady || run.view.GetFilterItems().size() != CATEGORIES)
        return state.SkipWithError("the view does not show its categories");
    ktvbench::RunPaired(
        state,
        [&] {
            // The stage lock is taken inside the measured body, so its cost counts towards the
            // tree's side; the baseline touches no display objects and takes none.
            ktvpokerlib::CKtvStageLock lock(run.spStage.get());
            run.view.FillFilterList();
            benchmark::DoNotOptimize(run.view.GetFilterItems().size());
        },
        [&] {
            // The eight reads together return the 500 bundles, as each has one item type, so this
            // side makes 500 look-ups. Both result lists are declared inside the loops and start
            // empty on each pass, which leaves their allocations in the baseline's time.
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
    // spDatabase was declared before run, so the tables outlive the view even though the factory
    // lets go of them here.
    CKtvPokerLibApplicationFactory::SetAppDatabase(nullptr);
}

void Click(benchmark::State& state)
{
    auto spDatabase = MakeDatabase();
    CKtvPokerLibApplicationFactory::SetAppDatabase(spDatabase);
    SViewRun run;
    // The tests run from the outside in, so no level is indexed before it is known to have an
    // entry. Two stake groups are needed because the click switches between them.
    if (!run.bReady || run.view.GetFilterItems().empty() || run.view.GetFilterItems()[0].vecChildren.empty() ||
        run.view.GetFilterItems()[0].vecChildren[0].vecChildren.size() < 2)
        return state.SkipWithError("the view has no stake groups");
    const auto& groups = run.view.GetFilterItems()[0].vecChildren[0].vecChildren;
    // The ids are copied out, so a click passes plain numbers and does not read them from the tree
    // that it is working on.
    const int64_t arrIds[] = {groups[0].llId, groups[1].llId};
    size_t nTurn = 0;
    ktvbench::RunPaired(
        state,
        [&] {
            ktvpokerlib::CKtvStageLock lock(run.spStage.get());
            // nTurn is raised before use: the first click takes arrIds[1], the second arrIds[0],
            // and so on. Each click thus changes the chosen group, as choosing the same one again
            // could be cheaper. The selected filter id is passed back as it stands, so only the
            // stake group changes.
            run.view.BuildFilterRealSnaphot(run.view.GetSelectedFilterId(), arrIds[++nTurn % 2]);
            run.view.RefreshFilterControls();
            benchmark::DoNotOptimize(run.view.GetRows().size());
        },
        [&] {
            // The sum has no meaning of its own. Adding the bundle counts of all three levels and
            // the groups' selected flags makes the walk read every node, and DoNotOptimize stops
            // the compiler from dropping it.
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


// The order of the children is a contract with strPatterns in SPageRun and with the fixed indices
// in RowRefill: 1 is the buy-in, 2 the price, 3 the name and 4 the disabled overlay. Moving a
// child means changing all three.
std::string PageTile(int nX)
{
    return R"({"type": "group", "x": )" + std::to_string(nX) + R"(, "width": 100, "height": 50, "children": [
        {"type": "group"}, {"type": "text"}, {"type": "text"}, {"type": "text"}, {"type": "group"}]})";
}

// A bundle page over the bench tables on a recording window's stage, created and shown on the bundles.
struct SPageRun {
    explicit SPageRun(std::unique_ptr<CBonusShopBundlesViewPage> upPage, const CKtvVariant& bundleList)
        : spPage(std::move(upPage))
    {
        spStage->AddChild(libzarn::CBoss::GetInstance()->GetDisplayObjectsCreator()->CreateDisplayObjectFromDefWithChildren(
                              Parse(R"({"type": "group", "id": "host", "width": 320, "height": 240})")),
                          true);
        // The bundle name and the ticket name both point at child 3, so one text field serves
        // whichever of the two a page fills.
        const std::string strPatterns = R"({"buyInText": "1", "priceText": "2", "bundleNameText": "3",
            "ticketNameText": "3", "imageDisabledOverlay": "4"})";
        // The keys are built from the two prefixes given below: "pg" leads to "pgLandscape" and
        // "pgBundlesListView", "cells" to "cellsDataProviderConfig" and "cellsItemLandscape".
        // Three tiles of width 100 at x 0, 100 and 200 fill the row's 300.
        definitions = Parse(R"({"pgLandscape": {"type": "group", "id": "pg", "width": 320, "height": 240, "children": [
            {"type": "listview", "id": "pgBundlesListView", "width": 300, "height": 200}]},
            "cellsDataProviderConfig": {"childrenPatterns": {"landscape": )" + strPatterns + R"(}},
            "cellsItemLandscape": {"type": "group", "width": 300, "height": 50, "children": [)" +
                            PageTile(0) + ", " + PageTile(100) + ", " + PageTile(200) + "]}}");
        object = CKtvObject(&definitions.AsMap());
        // Only pointers to the bundles are kept, so the caller's bundleList must outlive this
        // object. The page benchmarks declare their bundles before run for that reason.
        for (const auto& spBundle : bundleList.AsVector())
            vecBundles.push_back(spBundle.get());
        spPage->SetCreationParams(Parse(R"({"bundleType": "t", "pageContainerDefPrefix": "pg",
            "bundlesListDataProviderPrefix": "cells"})"));
        bReady = spPage->Create(spStage->GetDisplayObjectPtr(std::string("host")), &object);
        // The page is given the address of the member vecBundles, so the list has to stay in place
        // and unchanged while the page is in use. The bundles are handed over before Show, so the
        // page has its data when it appears.
        spPage->ShowBundles(&vecBundles, 1);
        bReady = bReady && spPage->Show(true);
    }
    ktvtest::CRecordingWindow window{libzarn::TSize<int>(320, 240)};
    std::shared_ptr<libzarn::CStage> spStage = std::make_shared<libzarn::CStage>(&window);
    CKtvVariant definitions;
    CKtvObject object;
    IBonusShopBundlesCategoryView::Bundles vecBundles;
    // spPage is declared after the stage, the definitions and the bundle list, so it is destroyed
    // before all that it was given pointers to.
    std::unique_ptr<CBonusShopBundlesViewPage> spPage;
    bool bReady = false;
};

// 500 bundles of cash-game tickets over the bench's cash games, with prices and values.
CKtvVariant PageBundles()
{
    std::string str = "[";
    for (int i = 0; i < BUNDLES; ++i) {
        // Stake and variant follow the same formulas as in MakeDatabase, so bundle i again fits
        // game i % 200. These bundles go straight to a page and not through the bundles table, so
        // they carry no item type.
        const std::string strStake = std::to_string(100 * (1 + i % CASH_GAMES));
        // 7919 and 5000 have no common factor, so the 500 prices are all different and come
        // unsorted: 0, 2919, 838, 3757. The pages' sort therefore has real work to do. The values
        // step by 31 and wrap at 977, so bundle 32 has 992 - 977 = 15.
        str += std::string(i ? "," : "") + R"({"bundleid": )" + std::to_string(i + 1) + R"(, "price": )" +
               std::to_string((i * 7919) % 5000) + R"(, "name": "B", "items": [{"value": )" + std::to_string((i * 31) % 977) +
               R"(, "reqturnover": 10, "minstakelevel": )" + strStake + R"(, "maxstakelevel": )" + strStake +
               R"(, "filters": {"game": "HoldEm", "variant": "v)" + std::to_string(i % CASH_GAMES % FILTER_ITEMS) +
               R"(", "tags": []}}]})";
    }
    return Parse(str + "]");
}

void CashPage(benchmark::State& state)
{
    auto spDatabase = MakeDatabase();
    CKtvPokerLibApplicationFactory::SetAppDatabase(spDatabase);
    const CKtvVariant bundles = PageBundles();
    SPageRun run(std::make_unique<CCashGamesBonusShopBundlesViewPage>(), bundles);
    if (!run.bReady)
        return state.SkipWithError("the cash-game page is not shown");
    ktvbench::RunPaired(
        state,
        [&] {
            ktvpokerlib::CKtvStageLock lock(run.spStage.get());
            run.spPage->UpdateBundlesData();
            benchmark::DoNotOptimize(run.spPage->GetBundleItems().size());
        },
        [&] {
            // The walk uses the same pointers the page was given, so both sides query the table
            // for the same 500 bundles.
            for (const CKtvVariant* pBundle : run.vecBundles) {
                ktvpokerlib::IKtvPokerDBCashGamesTable::RecordList vecGames;
                spDatabase->cashGames.GetFilteredGamesListByCashTicketData(QueryOf(*pBundle), vecGames);
                benchmark::DoNotOptimize(vecGames.size());
            }
        });
    CKtvPokerLibApplicationFactory::SetAppDatabase(nullptr);
}

void VoucherPage(benchmark::State& state)
{
    auto spDatabase = MakeDatabase();
    CKtvPokerLibApplicationFactory::SetAppDatabase(spDatabase);
    const CKtvVariant bundles = PageBundles();
    SPageRun run(std::make_unique<CCashVoucherBonusShopBundlesViewPage>(), bundles);
    if (!run.bReady)
        return state.SkipWithError("the voucher page is not shown");
    ktvbench::RunPaired(
        state,
        [&] {
            ktvpokerlib::CKtvStageLock lock(run.spStage.get());
            run.spPage->UpdateBundlesData();
            benchmark::DoNotOptimize(run.spPage->GetBundleItems().size());
        },
        [&] {
            // Pairs compare by price first and by value only on a tie. The prices of PageBundles
            // are all different, so here the price alone decides the order. Reserving up front
            // keeps regrowth out of the baseline.
            std::vector<std::pair<int64_t, int64_t>> vecPairs;
            vecPairs.reserve(run.vecBundles.size());
            for (const CKtvVariant* pBundle : run.vecBundles)
                vecPairs.emplace_back(dbread::Int64(dbread::Find(*pBundle, "price")),
                                      dbread::Int64(dbread::Find(*dbread::At(*dbread::Find(*pBundle, "items"), 0), "value")));
            std::sort(vecPairs.begin(), vecPairs.end());
            benchmark::DoNotOptimize(vecPairs.data());
        });
    CKtvPokerLibApplicationFactory::SetAppDatabase(nullptr);
}

void RowRefill(benchmark::State& state)
{
    auto spDatabase = MakeDatabase();
    CKtvPokerLibApplicationFactory::SetAppDatabase(spDatabase);
    // The tournament page and the direct side format through this one formatter, so formatting
    // costs the same on both sides. It is set up and registered before the page is created.
    auto spFormatter = std::make_shared<ktvpokerlib::CKtvPokerCurrencyFormatter>(
        Parse(R"({"euro": {"default": {"currency": "€{amount}"}}})"));
    spFormatter->Setup("en_US");
    CKtvPokerLibApplicationFactory::SetPokerCurrencyFormatter(spFormatter);
    const CKtvVariant bundles = PageBundles();
    SPageRun run(std::make_unique<CMttBonusShopBundlesViewPage>(), bundles);
    // pGrid is borrowed from the page and must not be used after run is gone. It stays null when
    // the page is not ready, and then both rows stay null too and the check below ends the
    // benchmark.
    CBonusShopBundlesListViewDataProvider* pGrid = run.bReady ? run.spPage->GetProvider().get() : nullptr;
    // A null second argument asks the grid for a new row. Each side gets a row of its own, so
    // neither overwrites the texts the other has set.
    std::shared_ptr<libzarn::IDisplayObject> spRow = pGrid ? pGrid->GetDisplayObject(0, nullptr) : nullptr;
    std::shared_ptr<libzarn::IDisplayObject> spDirect = pGrid ? pGrid->GetDisplayObject(1, nullptr) : nullptr;
    if (!spRow || !spDirect)
        return state.SkipWithError("the tournament grid builds no row");
    // Both sides advance this one counter, so every call moves on to another row, and a refill
    // does not simply write the same texts again.
    int nTurn = 0;
    ktvbench::RunPaired(
        state,
        [&] {
            ktvpokerlib::CKtvStageLock lock(run.spStage.get());
            benchmark::DoNotOptimize(pGrid->GetDisplayObject(++nTurn % 100, spRow).get());
        },
        [&] {
            ktvpokerlib::CKtvStageLock lock(run.spStage.get());
            const auto& items = run.spPage->GetBundleItems();
            // Row r starts at item 3 * r. The largest row is 99, so the last item read is 99 * 3 +
            // 2 = 299, well inside a list made from 500 bundles; the index itself is not checked.
            const size_t nFirst = static_cast<size_t>(++nTurn % 100) * 3;
            for (int i = 0; i < 3; ++i) {
                const auto& item = items[nFirst + static_cast<size_t>(i)];
                const auto spTile = spDirect->GetChildAt(i);
                // The casts are unchecked and rely on PageTile declaring children 1 to 3 as texts.
                static_cast<libzarn::CTextField*>(spTile->GetChildAt(1).get())
                    ->SetText(spFormatter->FormatEuro(item.llValue, libzarn::FORMAT_AMOUNT_AUTO));
                static_cast<libzarn::CTextField*>(spTile->GetChildAt(2).get())
                    ->SetText(spFormatter->FormatCredits(item.llPrice, libzarn::FORMAT_AMOUNT_CREDITS_GROUPED));
                static_cast<libzarn::CTextField*>(spTile->GetChildAt(3).get())->SetText(item.strName);
                // The overlay is set in both directions, since the recycled tile may still show it
                // from a bundle that cost too much.
                spTile->GetChildAt(4)->SetVisible(!item.IsAffordable(run.spPage->GetBonusPoints()));
                spTile->SetVisible(true);
            }
        });
    CKtvPokerLibApplicationFactory::SetPokerCurrencyFormatter(nullptr);
    CKtvPokerLibApplicationFactory::SetAppDatabase(nullptr);
}

} // namespace

// UseManualTime reports the time set through the state instead of the whole loop's, which would
// add both sides of the pair together. The bodies only pass the state to RunPaired, so the time
// has to come from there.
BENCHMARK(TreeBuild)->Name(TREE_NAME)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(Click)->Name(CLICK_NAME)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(CashPage)->Name(CASH_PAGE_NAME)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(VoucherPage)->Name(VOUCHER_PAGE_NAME)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(RowRefill)->Name(ROW_REFILL_NAME)->UseManualTime()->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    // SViewRun and SPageRun build their host groups through this creator, so it must be in place
    // before the benchmarks run. One that already exists is kept.
    libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance();
    if (pBoss && !pBoss->GetDisplayObjectsCreator())
        pBoss->SetDisplayObjectsCreator(new libzarn::CDisplayObjectsCreator());
    // Each number is the highest allowed ratio of the measured side to its baseline: with 2.0, a
    // baseline of 100 microseconds allows 200.
    return ktvbench::RunAndReport(argc, argv, {{TREE_NAME, 2.0}, {CLICK_NAME, 3.0}, {CASH_PAGE_NAME, 1.5}, {VOUCHER_PAGE_NAME, 2.0}, {ROW_REFILL_NAME, 1.5}});
}
