// The tickets view's filter tree on its hot paths, each against a bare baseline in the same run.
// Tournament tree: 2,000 tournament tickets in 3 tournament categories of 6 sub-filters each, the tree rebuilt,
// its rows flattened and the selector texts written, against the 3 table reads of the categories' tickets alone
// (goal at most 3x: the copies are made once per category, the sub-filters only keep pointers into them).
// Cash grouping: 500 cash-game tickets over 200 cash games in one cash category with one sub-filter, the tree
// rebuilt (the category's read, the sub-filter and its buy-in groups), against one cash games look-up per ticket
// alone (goal at most 1.5x: the grouping stays small beside the look-ups it needs).
// Filter row: a recycled filter list row filled by the provider (label, count, margins of its level) against
// setting the same two texts and one margin on the same row through kept pointers (goal at most 2x).
// Stacks: the sit-and-go page grouping 2,000 tournament tickets under 8 filter items into sorted stacks, against a
// bare look-up of each ticket's tags for its filter bits, an ordered-map insert of the same keys and one sort (goal
// at most 2x: one map look-up per ticket, one sort).
// Cash page: the cash-game tickets page grouping 500 tickets over 200 cash games into stacks by stake and game,
// against the bare per-ticket cash games look-up it needs (goal at most 1.5x: the grouping stays small beside it).
// Step item: a recycled playthrough-bonus step item filled by its provider (two textures, three texts, the tag),
// against the same sets made directly on kept pointers (goal at most 2x: the child paths are split once).
// Cash row and tournament row: a recycled grid row of three ticket cells (the tournament cell of 14 children) filled
// by the page's provider from its stacks, against the same sets made directly on kept pointers with the texts the
// provider wrote for that row (goal at most 1.5x: the children are found once per recycled row and read by slot).
// Every set of the refill changes nothing here: the provider compares a text before setting it (a text field's setter
// takes the stage lock first and lays an undrawn text out again). The cash row was 1.9-2.0x on one core at load 15
// while each cell was looked up in the cell cache and each child through its path's place in the record, with two
// member hooks per cell and a division per row to tell its kind.
// Tournament details: the tournament ticket's details list refilled from 3,000 tournaments (the valid list read,
// the tournaments whose registration closed dropped, the rest sorted by start), against the bare valid-list read of
// the same filter (goal at most 1.3x).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <map>
#include <memory>
#include <tuple>
#include <unordered_map>
#include <string>
#include <vector>

#include "bench/PairedRatio.h"
#include "client/lobby/tickets/CTalvekLobbySDITicketsView.h"
#include "client/lobby/tickets/CTalvekLobbySDITicketsViewFilterListDataProvider.h"
#include "client/lobby/tickets/CTournamentTicketsListViewDataProvider.h"
#include "client/lobby/tickets/cashGames/CCashGamesTicketsViewPage.h"
#include "client/lobby/tickets/playBonus/CPlaythroughBonusViewPage.h"
#include "client/lobby/tickets/playBonus/CPlaythroughBonusViewPageListDataProvider.h"
#include "framework/displayobj/images/CImage.h"
#include "client/lobby/tickets/mtt/CMttTicketDetailsView.h"
#include "client/lobby/tickets/mtt/CMttTicketsViewPage.h"
#include "client/lobby/tickets/sng/CSngTicketsViewPage.h"
#include "framework/app/CBoss.h"
#include "framework/app/CDisplayObjectsCreator.h"
#include "framework/displayobj/CLayoutParams.h"
#include "framework/displayobj/text/CTextField.h"
#include "framework/stage/CStage.h"
#include "framework/tests/displayobj/support/CRecordingWindow.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/tables/lobby/CKtvPokerDBCashGamesTable.h"
#include "pokerlib/db/tables/lobby/CKtvPokerDBCashGamesTicketsTable.h"
#include "pokerlib/db/tables/lobby/CKtvPokerDBPlaythroughBonusTable.h"
#include "pokerlib/db/CKtvPokerDBThread.h"
#include "pokerlib/db/tables/tournaments/CKtvPokerDBTournamentTicketsTable.h"
#include "pokerlib/db/tables/tournaments/CKtvPokerDBTournamentsDataTable.h"
#include "pokerlib/tests/support/CStubAppDatabase.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"
#include "pokerlib/utils/CDateTimeUtil.h"
#include "shared/defparser/CKtvDefinitionParser2.h"
#include "shared/variant/CKtvObject.h"

namespace {

constexpr const char* TREE_NAME = "client_tickets_tournament_tree";
constexpr const char* CASH_NAME = "client_tickets_cash_grouping";
constexpr const char* ROW_NAME = "client_tickets_filter_row";
constexpr const char* STACKS_NAME = "client_tickets_sng_stacks";
constexpr const char* CASH_PAGE_NAME = "client_tickets_cash_page";
constexpr const char* STEP_NAME = "client_tickets_bonus_step";
constexpr const char* CASH_ROW_NAME = "client_tickets_cash_row_refill";
constexpr const char* MTT_ROW_NAME = "client_tickets_mtt_row_refill";
constexpr const char* MTT_DETAILS_NAME = "client_tickets_mtt_details_list";
constexpr int DETAILS_TOURNAMENTS = 3000;
constexpr int FILTER_ITEMS = 8;
constexpr int TOURNAMENT_TICKETS = 2000;
constexpr int CATEGORIES = 3;
constexpr int SUB_FILTERS = 6;
constexpr int CASH_TICKETS = 500;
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
        else if (std::string(pszIID) == IKtvPokerDBCashGamesTicketsTable::IID)
            pTable = static_cast<IKtvPokerDBCashGamesTicketsTable*>(&cashTickets);
        else if (std::string(pszIID) == IKtvPokerDBTournamentTicketsTable::IID)
            pTable = static_cast<IKtvPokerDBTournamentTicketsTable*>(&tourTickets);
        else if (std::string(pszIID) == IKtvPokerDBPlaythroughBonusTable::IID)
            pTable = static_cast<IKtvPokerDBPlaythroughBonusTable*>(&bonuses);
        else if (std::string(pszIID) == IKtvPokerDBTournamentsDataTable::IID)
            pTable = static_cast<IKtvPokerDBTournamentsDataTable*>(&tournaments);
        if (!pTable)
            return false;
        *ppTable = pTable;
        return true;
    }
    ktvpokerlib::CKtvPokerDBCashGamesTable cashGames;
    ktvpokerlib::CKtvPokerDBCashGamesTicketsTable cashTickets;
    ktvpokerlib::CKtvPokerDBTournamentTicketsTable tourTickets;
    ktvpokerlib::CKtvPokerDBPlaythroughBonusTable bonuses;
    ktvpokerlib::CKtvPokerDBTournamentsDataTable tournaments;
};

std::string CategoryTags(int nCategory)
{
    std::string str = "[\"c" + std::to_string(nCategory) + "\"";
    for (int j = 0; j < SUB_FILTERS; ++j)
        str += ", \"s" + std::to_string(j) + "\"";
    return str + "]";
}

std::string Section(bool bTournament)
{
    std::string str = R"({"prefixFilterListDataProvider": "benchList", "defaultCategoryType": )" +
                      std::string(bTournament ? "3" : "2") + R"(, "supportedCategories": [)";
    if (!bTournament)
        return str + R"({"categoryType": 2, "viewCreationData": {"ticketsFilterItems": [{"text": "All",
            "ticketsFilter": {}}]}}]})";
    for (int k = 0; k < CATEGORIES; ++k) {
        str += std::string(k ? ", " : "") + R"({"categoryType": )" + std::to_string(k + 1) +
               R"(, "viewCreationData": {"ticketsInclusiveTags": )" + CategoryTags(k) + R"(, "ticketsFilterItems": [)";
        for (int j = 0; j < SUB_FILTERS; ++j)
            str += std::string(j ? ", " : "") + R"({"text": "s)" + std::to_string(j) + R"(", "ticketsInclusiveTags": ["s)" +
                   std::to_string(j) + "\"]}";
        str += "]}}";
    }
    return str + "]}";
}

constexpr const char* LAYOUTS = R"({
  "tvLandscape": {"type": "group", "id": "tv", "width": 320, "height": 240, "children": [
    {"type": "group", "id": "tvButtonFilterCategorySelector", "width": 100, "height": 30, "children": [
        {"type": "text", "id": "tvTextFilterCategorySelector", "width": 100, "height": 30}]},
    {"type": "group", "id": "tvButtonFilterGameSubTypeSelector", "width": 100, "height": 30, "children": [
        {"type": "text", "id": "tvTextFilterGameSubTypeSelector", "width": 100, "height": 30}]},
    {"type": "group", "id": "tvButtonFilterBuyInSelector", "width": 100, "height": 30, "children": [
        {"type": "text", "id": "tvTextFilterBuyInSelector", "width": 100, "height": 30}]}]},
  "benchListDataProviderConfig": {"leftMarginIncreaseByLevel": 16, "verticalMarginExpandedSection": 8,
    "childrenPatterns": {"landscape": {"wrapContainer": "0", "textLabel": "0/0", "textAmount": "0/1"}}},
  "benchListItemLandscape": {"type": "group", "width": 240, "height": 40, "children": [
    {"type": "group", "width": 224, "height": 40, "children": [
        {"type": "text", "width": 170, "height": 40}, {"type": "text", "x": 170, "width": 50, "height": 40}]}]}})";

// A view over the bench tables on a recording window's stage, created and shown.
struct SViewRun {
    explicit SViewRun(bool bTournament)
    {
        spStage->AddChild(libzarn::CBoss::GetInstance()->GetDisplayObjectsCreator()->CreateDisplayObjectFromDefWithChildren(
                              Parse(R"({"type": "group", "id": "host", "width": 320, "height": 240})")),
                          true);
        definitions = Parse(LAYOUTS);
        definitions.AddToMap("benchSection", Parse(Section(bTournament)));
        object = CKtvObject(&definitions.AsMap());
        view.SetCreationParams(Parse(R"({"pagesSetupDataSectionId": "benchSection", "pageContainerDefPrefix": "tv"})"));
        bReady = view.Create(spStage->GetDisplayObjectPtr(std::string("host")), &object) && view.Show(true);
    }
    ktvtest::CRecordingWindow window{libzarn::TSize<int>(320, 240)};
    std::shared_ptr<libzarn::CStage> spStage = std::make_shared<libzarn::CStage>(&window);
    CKtvVariant definitions;
    CKtvObject object;
    CTalvekLobbySDITicketsView view;
    bool bReady = false;
};

std::shared_ptr<CBenchDatabase> MakeDatabase()
{
    auto spDatabase = std::make_shared<CBenchDatabase>();
    std::string strTour = R"({"tourtickets": [)";
    for (int i = 0; i < TOURNAMENT_TICKETS; ++i)
        strTour += std::string(i ? "," : "") + "[" + std::to_string(i + 1) + R"(,"T",4102444800,100,{"tags":["c)" +
                   std::to_string(i % CATEGORIES) + R"(","s)" + std::to_string(i % SUB_FILTERS) + R"("]},"active",1])";
    spDatabase->tourTickets.Update(Parse(strTour + "]}"), false);
    std::string strGames = R"({"cashgames": [)";
    for (int i = 0; i < CASH_GAMES; ++i)
        strGames += std::string(i ? "," : "") + "[" + std::to_string(i + 1) + R"(,"G","trad","HoldEm","NL",5,10,)" +
                    std::to_string(100 * (i + 1)) + "," + std::to_string(1000 * (i + 1)) + R"(,0,"",0])";
    spDatabase->cashGames.Update(Parse(strGames + "]}"));
    std::string strCash = R"({"cgtickets": [)";
    for (int i = 0; i < CASH_TICKETS; ++i) {
        const int nMin = 100 * (1 + i % (CASH_GAMES + 20));
        strCash += std::string(i ? "," : "") + "[" + std::to_string(i + 1) + R"(,"C",)" + std::to_string(nMin) + "," +
                   std::to_string(nMin) + R"(,4102444800,500,0,10,{"game":"HoldEm"},"active",1,0])";
    }
    spDatabase->cashTickets.Update(Parse(strCash + "]}"), false);
    return spDatabase;
}

void TournamentTree(benchmark::State& state)
{
    auto spDatabase = MakeDatabase();
    CKtvPokerLibApplicationFactory::SetAppDatabase(spDatabase);
    SViewRun run(true);
    if (!run.bReady)
        return state.SkipWithError("the view does not show");
    std::vector<CKtvVariant> vecTags;
    for (int k = 0; k < CATEGORIES; ++k)
        vecTags.push_back(Parse(CategoryTags(k)));
    ktvbench::RunPaired(
        state,
        [&] {
            ktvpokerlib::CKtvStageLock lock(run.spStage.get());
            run.view.FillFilterList();
            run.view.BuildFilterRealSnaphot(-1, -1, false);
            run.view.RefreshFilterControls();
            benchmark::DoNotOptimize(run.view.GetVisibleRows().size());
        },
        [&] {
            for (const CKtvVariant& tags : vecTags) {
                ktvpokerlib::IKtvPokerDBTournamentTicketsTable::RecordList vec;
                spDatabase->tourTickets.GetTicketsByTags(vec, tags.AsVector(), {}, false);
                benchmark::DoNotOptimize(vec.size());
            }
        });
    CKtvPokerLibApplicationFactory::SetAppDatabase(nullptr);
}

void CashGrouping(benchmark::State& state)
{
    auto spDatabase = MakeDatabase();
    CKtvPokerLibApplicationFactory::SetAppDatabase(spDatabase);
    SViewRun run(false);
    if (!run.bReady)
        return state.SkipWithError("the view does not show");
    std::vector<ktvpokerlib::CCashGameTicketDBTableRecord> vecTickets;
    spDatabase->cashTickets.GetTicketsListByGameFilter(vecTickets, 0, {}, {}, false);
    ktvbench::RunPaired(
        state,
        [&] {
            ktvpokerlib::CKtvStageLock lock(run.spStage.get());
            run.view.FillFilterList();
            benchmark::DoNotOptimize(run.view.GetRoots().size());
        },
        [&] {
            for (const auto& ticket : vecTickets) {
                ktvpokerlib::IKtvPokerDBCashGamesTable::RecordList vecGames;
                spDatabase->cashGames.GetFilteredGamesListByCashTicketData(ticket, vecGames);
                benchmark::DoNotOptimize(vecGames.size());
            }
        });
    CKtvPokerLibApplicationFactory::SetAppDatabase(nullptr);
}

void FilterRow(benchmark::State& state)
{
    auto spDatabase = MakeDatabase();
    CKtvPokerLibApplicationFactory::SetAppDatabase(spDatabase);
    SViewRun run(true);
    CTalvekLobbySDITicketsViewFilterListDataProvider* pProvider = run.view.GetFilterListProvider().get();
    if (!run.bReady || !pProvider || pProvider->GetCount() < 2)
        return state.SkipWithError("the view has no filter rows");
    const std::shared_ptr<libzarn::IDisplayObject> spRow = pProvider->GetDisplayObject(1, nullptr);
    auto* pLabel = dynamic_cast<libzarn::CTextField*>(spRow->GetChildAt(0)->GetChildAt(0).get());
    auto* pCount = dynamic_cast<libzarn::CTextField*>(spRow->GetChildAt(0)->GetChildAt(1).get());
    libzarn::IDisplayObject* pWrap = spRow->GetChildAt(0).get();
    const auto* pItem = run.view.GetVisibleRows()[1];
    ktvbench::RunPaired(
        state, [&] { benchmark::DoNotOptimize(pProvider->GetDisplayObject(1, spRow)); },
        [&] {
            pLabel->SetText(pItem->strText);
            pCount->SetText(std::to_string(pItem->vecTournamentTickets.size()).c_str());
            pWrap->GetLayoutParams()->m_nMarginLeft = 16 * pItem->nLevel;
            pWrap->RequestLayout();
        });
    CKtvPokerLibApplicationFactory::SetAppDatabase(nullptr);
}

// The sit-and-go page's grouping of the tickets under its filter items, against a bare map insert and one sort.
void SngStacks(benchmark::State& state)
{
    auto spDatabase = std::make_shared<CBenchDatabase>();
    CKtvPokerLibApplicationFactory::SetAppDatabase(spDatabase);
    std::vector<ktvpokerlib::CTournamentTicketDBTableRecord> vecRecords;
    for (int i = 0; i < TOURNAMENT_TICKETS; ++i) {
        ktvpokerlib::CTournamentTicketDBTableRecord record;
        record.m_uId = static_cast<uint32_t>(i + 1);
        record.m_llAmount = 100 * (1 + i % 20);
        record.m_nExpires = 1'800'000'000ull + 3600 * static_cast<uint64_t>(1 + i % 50);
        record.m_nState = i % 7 == 0 ? 1 : 0;
        record.m_vecTags = {"sng", "t" + TKtvString<char>(std::to_string(i % FILTER_ITEMS).c_str())};
        vecRecords.push_back(record);
    }
    ITicketsCategoryView::TournamentTickets vecTickets;
    for (auto& record : vecRecords)
        vecTickets.push_back(&record);
    std::string strItems;
    for (int j = 0; j < FILTER_ITEMS; ++j)
        strItems += std::string(j ? ", " : "") + R"({"internalValue": )" + std::to_string(1 << j) +
                    R"(, "ticketsInclusiveTags": ["t)" + std::to_string(j) + R"(", "sng"]})";
    CKtvVariant defs = Parse(R"({"cellsDataProviderConfig": {}, "cellsItemLandscape": {"type": "group",
        "children": [{"type": "group"}, {"type": "group"}, {"type": "group"}]}})");
    CKtvObject definitions(&defs.AsMap());
    ktvtest::CRecordingWindow window{libzarn::TSize<int>(320, 240)};
    auto spStage = std::make_shared<libzarn::CStage>(&window);
    spStage->AddChild(libzarn::CBoss::GetInstance()->GetDisplayObjectsCreator()->CreateDisplayObjectFromDefWithChildren(
                          Parse(R"({"type": "group", "id": "host", "width": 320, "height": 240})")),
                      true);
    CSngTicketsViewPage page;
    page.SetCreationParams(Parse(R"({"ticketsInclusiveTags": ["sng"], "pageContainerDefPrefix": "pg",
        "ticketsListDataProviderPrefix": "cells", "ticketsFilterItems": [)" + strItems + "]}"));
    if (!page.Create(spStage->GetDisplayObjectPtr(std::string("host")), &definitions)) {
        state.SkipWithError("the page was not created");
        return;
    }
    page.ShowTournamentTickets(&vecTickets, 1);
    std::unordered_map<std::string, int32_t> mapTagBits{{"sng", (1 << FILTER_ITEMS) - 1}};
    for (int j = 0; j < FILTER_ITEMS; ++j)
        mapTagBits["t" + std::to_string(j)] = 1 << j;
    ktvbench::RunPaired(
        state, [&] { page.UpdateTicketsData(); },
        [&] {
            // A ticket's filter bits come from its tags: one look-up of each tag, as any grouping needs.
            std::map<std::tuple<int64_t, int32_t, int32_t>, int32_t> mapStacks;
            for (const auto* pRecord : vecTickets) {
                int32_t nMask = 0;
                for (const auto& strTag : pRecord->m_vecTags)
                    if (const auto it = mapTagBits.find(strTag); it != mapTagBits.end())
                        nMask |= it->second;
                ++mapStacks[std::make_tuple(pRecord->m_llAmount, nMask, pRecord->m_nState)];
            }
            std::vector<std::tuple<int32_t, int64_t, int32_t>> vecSorted;
            for (const auto& entry : mapStacks)
                vecSorted.emplace_back(std::get<2>(entry.first), std::get<0>(entry.first), std::get<1>(entry.first));
            std::sort(vecSorted.begin(), vecSorted.end());
            benchmark::DoNotOptimize(vecSorted.data());
        });
    CKtvPokerLibApplicationFactory::SetAppDatabase(nullptr);
}

// A stage with a host group on a recording window.
struct SHost {
    SHost()
    {
        spStage->AddChild(libzarn::CBoss::GetInstance()->GetDisplayObjectsCreator()->CreateDisplayObjectFromDefWithChildren(
                              Parse(R"({"type": "group", "id": "host", "width": 320, "height": 240})")),
                          true);
    }
    ktvtest::CRecordingWindow window{libzarn::TSize<int>(320, 240)};
    std::shared_ptr<libzarn::CStage> spStage = std::make_shared<libzarn::CStage>(&window);
};

void CashPage(benchmark::State& state)
{
    auto spDatabase = MakeDatabase();
    CKtvPokerLibApplicationFactory::SetAppDatabase(spDatabase);
    std::vector<ktvpokerlib::CCashGameTicketDBTableRecord> vecRecords;
    spDatabase->cashTickets.GetTicketsListByGameFilter(vecRecords, 0, {}, {}, false);
    ITicketsCategoryView::CashGamesTickets vecTickets;
    for (auto& record : vecRecords)
        vecTickets.push_back(&record);
    CKtvVariant defs = Parse(R"({"cellsDataProviderConfig": {}, "cellsItemLandscape": {"type": "group",
        "children": [{"type": "group"}, {"type": "group"}, {"type": "group"}]}})");
    CKtvObject definitions(&defs.AsMap());
    SHost host;
    CCashGamesTicketsViewPage page;
    page.SetCreationParams(Parse(R"({"pageContainerDefPrefix": "pg", "ticketsListDataProviderPrefix": "cells",
        "ticketsFilterItems": [{"internalValue": 1, "ticketsFilter": {"game": "HoldEm"}}, {"internalValue": 2}]})"));
    if (!page.Create(host.spStage->GetDisplayObjectPtr(std::string("host")), &definitions))
        return state.SkipWithError("the page was not created");
    page.ShowCashGamesTickets(&vecTickets, 1);
    ktvbench::RunPaired(
        state, [&] { page.UpdateTicketsData(); },
        [&] {
            ktvpokerlib::IKtvPokerDBCashGamesTable::RecordList vecGames;
            for (const auto* pTicket : vecTickets) {
                vecGames.clear();
                spDatabase->cashGames.GetFilteredGamesListByCashTicketData(*pTicket, vecGames);
                benchmark::DoNotOptimize(vecGames.size());
            }
        });
    CKtvPokerLibApplicationFactory::SetAppDatabase(nullptr);
}

void BonusStep(benchmark::State& state)
{
    auto spDatabase = std::make_shared<CBenchDatabase>();
    spDatabase->bonuses.Update(Parse(R"({"bonuses": [[5, 0, "B", [[100, 100], [200, 200], [300, 300]], 4102444800,
        1, 150, "active", 0, 0, 0, 0]]})"), false);
    CKtvPokerLibApplicationFactory::SetAppDatabase(spDatabase);
    CKtvVariant defs = Parse(R"({"pbDataProviderConfig": {"stepItemDefinitionPrefix": "pbStep",
        "textureBackgroundCurrent": "a", "textureStatusCurrent": "b", "stepItemChildrenPatterns": [{
            "imageBackground": "0", "imageStatus": "1", "textIndex": "2", "textReward": "3", "textPercentage": "4"}]},
        "pbStepLandscape": {"type": "group", "children": [{"type": "image"}, {"type": "image"}, {"type": "text"},
            {"type": "text"}, {"type": "text"}]}})");
    CKtvObject definitions(&defs.AsMap());
    SHost host;
    CPlaythroughBonusViewPage page;
    page.SetCreationParams(Parse(R"({"pageContainerDefPrefix": "pb"})"));
    if (!page.Create(host.spStage->GetDisplayObjectPtr(std::string("host")), &definitions) || !page.Show(true))
        return state.SkipWithError("the page was not created");
    const auto& spProvider = page.GetProvider();
    ktvpokerlib::CKtvStageLock lock(host.spStage.get());
    const std::shared_ptr<libzarn::IDisplayObject> spItem = spProvider->GetDisplayObject(1, nullptr);
    if (!spItem)
        return state.SkipWithError("no step item");
    auto* pBackground = dynamic_cast<libzarn::CImage*>(spItem->GetChildAt(0).get());
    auto* pStatus = dynamic_cast<libzarn::CImage*>(spItem->GetChildAt(1).get());
    auto* pIndex = dynamic_cast<libzarn::CTextField*>(spItem->GetChildAt(2).get());
    auto* pReward = dynamic_cast<libzarn::CTextField*>(spItem->GetChildAt(3).get());
    auto* pPercentage = dynamic_cast<libzarn::CTextField*>(spItem->GetChildAt(4).get());
    ktvbench::RunPaired(
        state, [&] { spProvider->SetItemState(spItem.get(), 1); },
        [&] {
            pBackground->SetTexture(std::string("a"));
            pStatus->SetTexture(std::string("b"));
            pIndex->SetText("2.");
            pReward->SetText("200");
            pPercentage->SetText("25.0%");
            pPercentage->SetVisible(true);
            spItem->SetTag(CKtvVariant(1ull));
        });
    page.Show(false);
    CKtvPokerLibApplicationFactory::SetAppDatabase(nullptr);
}

// A grid row of three cash ticket cells with the children a cash cell fills: the stack's badge and its counter, the
// ticket's name, the flops-left line and the game label image.
constexpr const char* CASH_CELL = R"({"type": "group", "width": 200, "height": 100, "children": [
    {"type": "group", "width": 20, "height": 20, "children": [{"type": "text", "width": 20, "height": 20}]},
    {"type": "text", "width": 180, "height": 30}, {"type": "text", "width": 180, "height": 30},
    {"type": "image", "width": 20, "height": 20}]})";
constexpr int GRID_ROWS = 4;
constexpr int CELLS_PER_ROW = 3;

libzarn::CTextField* TextAt(const std::shared_ptr<libzarn::IDisplayObject>& spCell, size_t nChild, int nGrandChild = -1)
{
    std::shared_ptr<libzarn::IDisplayObject> spAt = spCell->GetChildAt(static_cast<int>(nChild));
    if (spAt && nGrandChild >= 0)
        spAt = spAt->GetChildAt(nGrandChild);
    return dynamic_cast<libzarn::CTextField*>(spAt.get());
}

// A cell's children, held as a view of the bare side holds what it writes.
struct SCellObjects {
    explicit SCellObjects(const std::shared_ptr<libzarn::IDisplayObject>& spAt)
        : spCell(spAt), pCounter(TextAt(spAt, 0, 0)), pBadge(spAt->GetChildAt(0).get()), pName(TextAt(spAt, 1)),
          pFlops(TextAt(spAt, 2)), pLabel(spAt->GetChildAt(3).get())
    {
    }
    bool IsComplete() const { return pCounter && pBadge && pName && pFlops && pLabel; }
    std::shared_ptr<libzarn::IDisplayObject> spCell;
    libzarn::CTextField* pCounter;
    libzarn::IDisplayObject* pBadge;
    libzarn::CTextField* pName;
    libzarn::CTextField* pFlops;
    libzarn::IDisplayObject* pLabel;
};

// What a refill of one cell writes, read back from the subject's own fill of that position.
struct SCellPlan {
    explicit SCellPlan(const SCellObjects& cell)
        : strCounter(cell.pCounter->GetText()), strName(cell.pName->GetText()), strFlops(cell.pFlops->GetText()),
          fAlpha(cell.pCounter->GetAlpha()), bStack(cell.pBadge->GetVisible()), bFlops(cell.pFlops->GetVisible()),
          bLabel(cell.pLabel->GetVisible()), bCell(cell.spCell->GetVisible())
    {
    }
    TKtvString<char> strCounter;
    TKtvString<char> strName;
    TKtvString<char> strFlops;
    float fAlpha;
    bool bStack;
    bool bFlops;
    bool bLabel;
    bool bCell;
};

// The sets of one cell made directly, in the order the provider makes them.
void ApplyPlan(const SCellObjects& cell, const SCellPlan& plan)
{
    cell.pCounter->SetText(plan.strCounter);
    cell.pCounter->SetAlpha(plan.fAlpha);
    cell.pCounter->SetVisible(plan.bStack);
    cell.pBadge->SetAlpha(plan.fAlpha);
    cell.pBadge->SetVisible(plan.bStack);
    cell.pLabel->SetVisible(plan.bLabel);
    cell.pName->SetText(plan.strName);
    if (plan.bFlops)
        cell.pFlops->SetText(plan.strFlops);
    cell.pFlops->SetVisible(plan.bFlops);
    cell.spCell->SetVisible(plan.bCell);
}

// A recycled row refilled by the provider with every position in turn, against the same sets made directly on the
// kept cells of another row: each position's plan read back from the provider's own fill of it in a row of its own.
template <typename Objects, typename Plan, typename Apply>
void RunRowRefill(benchmark::State& state, CTournamentTicketsListViewDataProvider& provider, Apply fnApply)
{
    std::vector<std::vector<Plan>> vecPlans(GRID_ROWS);
    for (int nRow = 0; nRow < GRID_ROWS; ++nRow) {
        const std::shared_ptr<libzarn::IDisplayObject> spRow = provider.GetDisplayObject(nRow, nullptr);
        if (!spRow || spRow->GetChildrenCount() != CELLS_PER_ROW)
            return state.SkipWithError("no grid row");
        for (int nCell = 0; nCell < CELLS_PER_ROW; ++nCell) {
            const Objects cell(spRow->GetChildAt(nCell));
            if (!cell.IsComplete())
                return state.SkipWithError("a cell lacks a child");
            vecPlans[static_cast<size_t>(nRow)].emplace_back(cell);
        }
    }
    const std::shared_ptr<libzarn::IDisplayObject> spRecycled = provider.GetDisplayObject(0, nullptr);
    const std::shared_ptr<libzarn::IDisplayObject> spBare = provider.GetDisplayObject(0, nullptr);
    std::vector<Objects> vecBareCells;
    for (int nCell = 0; nCell < CELLS_PER_ROW; ++nCell)
        vecBareCells.emplace_back(spBare->GetChildAt(nCell));
    int nSubject = 0;
    int nBare = 0;
    ktvbench::RunPaired(
        state,
        // Each timed turn refills the row with every position once, so that the clock's own cost stays small.
        [&] {
            for (int nRow = 0; nRow < GRID_ROWS; ++nRow) {
                nSubject = (nSubject + 1) % GRID_ROWS;
                benchmark::DoNotOptimize(provider.GetDisplayObject(nSubject, spRecycled).get());
            }
        },
        [&] {
            for (int nRow = 0; nRow < GRID_ROWS; ++nRow) {
                nBare = (nBare + 1) % GRID_ROWS;
                const std::vector<Plan>& vecRow = vecPlans[static_cast<size_t>(nBare)];
                for (int nCell = 0; nCell < CELLS_PER_ROW; ++nCell)
                    fnApply(vecBareCells[static_cast<size_t>(nCell)], vecRow[static_cast<size_t>(nCell)]);
            }
        });
}

void CashRowRefill(benchmark::State& state)
{
    auto spDatabase = MakeDatabase();
    CKtvPokerLibApplicationFactory::SetAppDatabase(spDatabase);
    std::vector<ktvpokerlib::CCashGameTicketDBTableRecord> vecRecords;
    spDatabase->cashTickets.GetTicketsListByGameFilter(vecRecords, 0, {}, {}, false);
    ITicketsCategoryView::CashGamesTickets vecTickets;
    for (auto& record : vecRecords)
        vecTickets.push_back(&record);
    const std::string strCells = std::string(CASH_CELL) + ", " + CASH_CELL + ", " + CASH_CELL;
    const std::string strPatterns = R"({"ticketsCounter": "0", "ticketsCounterText": "0/0", "ticketNameText": "1",
        "textFlopsLeft": "2", "imageCashGameLabel": "3"})";
    CKtvVariant defs = Parse(R"({"cellsDataProviderConfig": {"childrenPatterns": {"landscape": )" + strPatterns +
                             R"(, "portrait": )" + strPatterns + R"(}}, "cellsItemLandscape": {"type": "group",
        "width": 600, "height": 100, "children": [)" + strCells + "]}}");
    CKtvObject definitions(&defs.AsMap());
    SHost host;
    CCashGamesTicketsViewPage page;
    page.SetCreationParams(Parse(R"({"pageContainerDefPrefix": "pg", "ticketsListDataProviderPrefix": "cells",
        "ticketsFilterItems": [{"internalValue": 1, "ticketsFilter": {"game": "HoldEm"}}, {"internalValue": 2}]})"));
    if (!page.Create(host.spStage->GetDisplayObjectPtr(std::string("host")), &definitions))
        return state.SkipWithError("the page was not created");
    page.ShowCashGamesTickets(&vecTickets, 1);
    page.UpdateTicketsData();
    const auto& spProvider = page.GetProvider();
    ktvpokerlib::CKtvStageLock lock(host.spStage.get());
    if (!spProvider || spProvider->GetCount() < GRID_ROWS)
        return state.SkipWithError("too few rows");
    RunRowRefill<SCellObjects, SCellPlan>(state, *spProvider, ApplyPlan);
    CKtvPokerLibApplicationFactory::SetAppDatabase(nullptr);
}

// A tournament ticket cell of 14 children: a background and a frame the provider leaves alone, the second-ticket
// image, the labels (value, name, expiry label and value), the count badge with its text, the two overlays and the
// expired and completed marks.
constexpr const char* MTT_CELL = R"({"type": "group", "width": 200, "height": 100, "children": [
    {"type": "image", "width": 200, "height": 100}, {"type": "image", "width": 200, "height": 100},
    {"type": "group", "width": 200, "height": 60, "children": [{"type": "text", "width": 180, "height": 15},
        {"type": "text", "width": 180, "height": 15}, {"type": "text", "width": 90, "height": 15},
        {"type": "text", "width": 90, "height": 15}]},
    {"type": "group", "width": 20, "height": 20, "children": [{"type": "text", "width": 20, "height": 20}]},
    {"type": "image", "width": 200, "height": 100}, {"type": "image", "width": 200, "height": 100},
    {"type": "image", "width": 200, "height": 100}, {"type": "image", "width": 20, "height": 20},
    {"type": "image", "width": 20, "height": 20}]})";

libzarn::IDisplayObject* ObjectAt(const std::shared_ptr<libzarn::IDisplayObject>& spCell, int nChild, int nGrandChild = -1)
{
    std::shared_ptr<libzarn::IDisplayObject> spAt = spCell->GetChildAt(nChild);
    if (spAt && nGrandChild >= 0)
        spAt = spAt->GetChildAt(nGrandChild);
    return spAt.get();
}

// A tournament cell's children as the bare side holds them, and what a fill of one position writes into them.
struct SMttCellObjects {
    explicit SMttCellObjects(const std::shared_ptr<libzarn::IDisplayObject>& spAt)
        : spCell(spAt), pCounter(dynamic_cast<libzarn::CTextField*>(ObjectAt(spAt, 3, 0))), pBadge(ObjectAt(spAt, 3)),
          pSecond(ObjectAt(spAt, 6)), pLabels(ObjectAt(spAt, 2)),
          pValue(dynamic_cast<libzarn::CTextField*>(ObjectAt(spAt, 2, 0))),
          pName(dynamic_cast<libzarn::CTextField*>(ObjectAt(spAt, 2, 1))),
          pExpiryLabel(dynamic_cast<libzarn::CTextField*>(ObjectAt(spAt, 2, 2))),
          pExpiry(dynamic_cast<libzarn::CTextField*>(ObjectAt(spAt, 2, 3))), pOverlay0(ObjectAt(spAt, 4)),
          pOverlay1(ObjectAt(spAt, 5)), pExpired(ObjectAt(spAt, 7)), pCompleted(ObjectAt(spAt, 8))
    {
    }
    bool IsComplete() const
    {
        return pCounter && pBadge && pSecond && pLabels && pValue && pName && pExpiryLabel && pExpiry && pOverlay0 &&
               pOverlay1 && pExpired && pCompleted;
    }
    std::shared_ptr<libzarn::IDisplayObject> spCell;
    libzarn::CTextField* pCounter;
    libzarn::IDisplayObject* pBadge;
    libzarn::IDisplayObject* pSecond;
    libzarn::IDisplayObject* pLabels;
    libzarn::CTextField* pValue;
    libzarn::CTextField* pName;
    libzarn::CTextField* pExpiryLabel;
    libzarn::CTextField* pExpiry;
    libzarn::IDisplayObject* pOverlay0;
    libzarn::IDisplayObject* pOverlay1;
    libzarn::IDisplayObject* pExpired;
    libzarn::IDisplayObject* pCompleted;
};

struct SMttCellPlan {
    explicit SMttCellPlan(const SMttCellObjects& cell)
        : strCounter(cell.pCounter->GetText()), fAlpha(cell.pCounter->GetAlpha()), bStack(cell.pCounter->GetVisible()),
          nTop(cell.pLabels->GetLayoutParams() ? cell.pLabels->GetLayoutParams()->m_nMarginTop : 0),
          strValue(cell.pValue->GetText()), strName(cell.pName->GetText()), strExpiryLabel(cell.pExpiryLabel->GetText()),
          strExpiry(cell.pExpiry->GetText()), bOverlay0(cell.pOverlay0->GetVisible()),
          bOverlay1(cell.pOverlay1->GetVisible()), bExpired(cell.pExpired->GetVisible()),
          bCompleted(cell.pCompleted->GetVisible()), bCell(cell.spCell->GetVisible())
    {
    }
    TKtvString<char> strCounter;
    float fAlpha;
    bool bStack;
    int nTop;
    TKtvString<char> strValue;
    TKtvString<char> strName;
    TKtvString<char> strExpiryLabel;
    TKtvString<char> strExpiry;
    bool bOverlay0;
    bool bOverlay1;
    bool bExpired;
    bool bCompleted;
    bool bCell;
};

void SetTop(libzarn::IDisplayObject* pObject, int nTop)
{
    libzarn::CLayoutParams* pParams = pObject->GetLayoutParams();
    pParams->m_nMarginModeTop = libzarn::CLayoutParams::MARGIN_PIXELS;
    pParams->m_nMarginTop = nTop;
    pObject->RequestLayout();
}

// The sets of one tournament cell made directly, in the order the provider makes them.
void ApplyMttPlan(const SMttCellObjects& cell, const SMttCellPlan& plan)
{
    cell.pCounter->SetText(plan.strCounter);
    cell.pCounter->SetAlpha(plan.fAlpha);
    cell.pCounter->SetVisible(plan.bStack);
    cell.pBadge->SetAlpha(plan.fAlpha);
    cell.pBadge->SetVisible(plan.bStack);
    cell.pSecond->SetVisible(plan.bStack);
    SetTop(cell.pLabels, plan.nTop);
    cell.pName->SetText(plan.strName);
    cell.pValue->SetText(plan.strValue);
    cell.pExpiryLabel->SetText(plan.strExpiryLabel);
    cell.pExpiry->SetText(plan.strExpiry);
    cell.pOverlay0->SetVisible(plan.bOverlay0);
    cell.pOverlay1->SetVisible(plan.bOverlay1);
    if (plan.bExpired)
        SetTop(cell.pExpired, plan.nTop);
    cell.pExpired->SetVisible(plan.bExpired);
    if (plan.bCompleted)
        SetTop(cell.pCompleted, plan.nTop);
    cell.pCompleted->SetVisible(plan.bCompleted);
    cell.spCell->SetVisible(plan.bCell);
}

// Tournament tickets of several values, names, expiries and states, so that neighbouring stacks differ.
std::vector<ktvpokerlib::CTournamentTicketDBTableRecord> MttRecords()
{
    std::vector<ktvpokerlib::CTournamentTicketDBTableRecord> vecRecords;
    for (int i = 0; i < 60; ++i) {
        ktvpokerlib::CTournamentTicketDBTableRecord record;
        record.m_uId = static_cast<uint32_t>(i + 1);
        record.m_strName = TKtvString<char>(("Evening " + std::to_string(i % 6)).c_str());
        record.m_llAmount = 150 * (1 + i % 5);
        record.m_nExpires = 1'800'000'000ull + (i % 3 == 0 ? 7200 : 86400 * static_cast<uint64_t>(2 + i % 40));
        record.m_nState = i % 4 == 0 ? 3 : (i % 9 == 0 ? 2 : 0);
        record.m_vecTags = {"mtt"};
        vecRecords.push_back(record);
    }
    return vecRecords;
}

void MttRowRefill(benchmark::State& state)
{
    auto spDatabase = std::make_shared<CBenchDatabase>();
    CKtvPokerLibApplicationFactory::SetAppDatabase(spDatabase);
    std::vector<ktvpokerlib::CTournamentTicketDBTableRecord> vecRecords = MttRecords();
    ITicketsCategoryView::TournamentTickets vecTickets;
    for (auto& record : vecRecords)
        vecTickets.push_back(&record);
    const std::string strCells = std::string(MTT_CELL) + ", " + MTT_CELL + ", " + MTT_CELL;
    const std::string strPatterns = R"({"imageTicket1": "6", "ticketLabelsContainer": "2", "buyInText": "2/0",
        "ticketNameText": "2/1", "expiredDateTextLabel": "2/2", "expiredDateText": "2/3", "ticketsCounter": "3",
        "ticketsCounterText": "3/0", "imageDisabledOverlay0": "4", "imageDisabledOverlay1": "5",
        "imageExpiredIndicator": "7", "imageCompletedIndicator": "8"})";
    CKtvVariant defs = Parse(R"({"cellsDataProviderConfig": {"childrenPatterns": {"landscape": )" + strPatterns +
                             R"(, "portrait": )" + strPatterns + R"(}, "ticketsStack": {"landscape": {
        "oneTicketTopOffset": 4, "multipleTicketsTopOffset": 9}}}, "cellsItemLandscape": {"type": "group",
        "width": 600, "height": 100, "children": [)" + strCells + "]}}");
    CKtvObject definitions(&defs.AsMap());
    SHost host;
    CMttTicketsViewPage page;
    page.SetCreationParams(Parse(R"({"ticketsInclusiveTags": ["mtt"], "pageContainerDefPrefix": "pg",
        "ticketsListDataProviderPrefix": "cells", "ticketsFilterItems": [{"internalValue": 1,
        "ticketsInclusiveTags": ["mtt"]}]})"));
    if (!page.Create(host.spStage->GetDisplayObjectPtr(std::string("host")), &definitions))
        return state.SkipWithError("the page was not created");
    page.ShowTournamentTickets(&vecTickets, 1);
    page.UpdateTicketsData();
    const auto& spProvider = page.GetProvider();
    ktvpokerlib::CKtvStageLock lock(host.spStage.get());
    if (!spProvider || spProvider->GetCount() < GRID_ROWS)
        return state.SkipWithError("too few rows");
    RunRowRefill<SMttCellObjects, SMttCellPlan>(state, *spProvider, ApplyMttPlan);
    CKtvPokerLibApplicationFactory::SetAppDatabase(nullptr);
}

// 3,000 tournaments: two in three of the ticket's value and tags, of those one in four with its registration
// closed, the starts spread over a day in no order.
void FeedDetailsTournaments(ktvpokerlib::CKtvPokerDBTournamentsDataTable& table)
{
    const ktvpokerlib::CKtvPokerDBThread::CScope dbThread;
    const TKtvString<char> strRules = "rules";
    for (int i = 0; i < DETAILS_TOURNAMENTS; ++i) {
        const int64_t llStart = 1'800'000'000 + 60 * static_cast<int64_t>((i * 7919) % 1440) - 3600;
        const int64_t llCloses = i % 4 == 0 ? 1'800'000'000 - 10 : llStart + 1800;
        table.Update(Parse(R"({"trid": )" + std::to_string(i + 1) + R"(, "rules": {"trid": )" + std::to_string(i + 1) +
                           R"(, "tname": "Evening tournament )" + std::to_string(i) +
                           R"(", "tournamentType": "MTT", "tournamentStatus": "REGISTERING", "time": )" +
                           std::to_string(llStart) + R"(, "registrationOpens": 1, "registrationCloses": )" +
                           std::to_string(llCloses) + R"(, "buyIn": )" + (i % 3 == 0 ? "250" : "100") +
                           R"(, "tournamentTags": ["c0", "s0", "bounty"], "structure": {"levels": 30}}})"),
                     strRules, 0.0);
    }
}

void MttDetailsList(benchmark::State& state)
{
    auto spDatabase = MakeDatabase();
    FeedDetailsTournaments(spDatabase->tournaments);
    CKtvPokerLibApplicationFactory::SetAppDatabase(spDatabase);
    ktvpokerlib::CTournamentTicketDBTableRecord ticket;
    if (!spDatabase->tourTickets.GetTicketData(1, ticket))
        return state.SkipWithError("no ticket 1");
    CMttTicketDetailsView view;
    CMttTicketDetailsView::CGamesListDataProvider provider(&view);
    provider.SetTicketId(1);
    provider.UpdateGamesList();
    if (provider.GetRows().empty())
        return state.SkipWithError("the ticket fits no tournament");
    CKtvVariant filter;
    filter.AddToMap(ktvpokerlib::IKtvPokerDBTournamentsDataTable::LIB_TOURNAMENT_DATA_KEY_REGISTERED, false);
    filter.AddToMap(ktvpokerlib::IKtvPokerDBTournamentsDataTable::LIB_TOURNAMENT_DATA_KEY_ELIMINATED, false);
    filter.AddToMap("buyIn", static_cast<long long>(ticket.m_llAmount));
    filter.AddToMap("tags", Parse(R"(["c0", "s0"])"));
    ktvbench::RunPaired(
        state, [&] { provider.UpdateGamesList(); },
        [&] {
            std::vector<CKtvVariant> vecList;
            spDatabase->tournaments.GetMttValidList(filter, vecList);
            benchmark::DoNotOptimize(vecList.data());
        });
    CKtvPokerLibApplicationFactory::SetAppDatabase(nullptr);
}

} // namespace

BENCHMARK(CashPage)->Name(CASH_PAGE_NAME)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(CashRowRefill)->Name(CASH_ROW_NAME)->UseManualTime();
BENCHMARK(MttRowRefill)->Name(MTT_ROW_NAME)->UseManualTime();
BENCHMARK(MttDetailsList)->Name(MTT_DETAILS_NAME)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BonusStep)->Name(STEP_NAME)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(TournamentTree)->Name(TREE_NAME)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(CashGrouping)->Name(CASH_NAME)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(FilterRow)->Name(ROW_NAME)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(SngStacks)->Name(STACKS_NAME)->UseManualTime()->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance();
    if (pBoss && !pBoss->GetDisplayObjectsCreator())
        pBoss->SetDisplayObjectsCreator(new libzarn::CDisplayObjectsCreator());
    ktvpokerlib::CDateTimeUtil::SetFixedTime(1'800'000'000);
    return ktvbench::RunAndReport(argc, argv, {{TREE_NAME, 3.0}, {CASH_NAME, 1.5}, {ROW_NAME, 2.0}, {STACKS_NAME, 2.0},
                                                {CASH_PAGE_NAME, 1.5}, {CASH_ROW_NAME, 1.5}, {STEP_NAME, 2.0},
                                                {MTT_ROW_NAME, 1.5}, {MTT_DETAILS_NAME, 1.3}});
}
