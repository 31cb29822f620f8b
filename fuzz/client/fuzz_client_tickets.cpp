// The tickets view under input of any kind, chosen by the first byte (the rest is a JSON map); '0' the filter
// tree: a "section" (its "supportedCategories" with tag lists and "ticketsFilterItems" of any kind, any other key
// of the view's section), "tourtickets", "cgtickets" and "cashgames" arrays into the real tables, then a "script"
// of selections ({"pick": a visible row, or "id": any id, "keep": bool, "rebuild": bool}) applied in order.
// Never a crash or undefined behaviour; ids are 1, 2, 3 ... depth first; every visible row is a node of the current
// tree and the current filter is one or names none; the category selector shows the open category's count.
// '1' the pages: "tickets" of any positions (tags, amounts, states, expiries up to 2^64 - 1), "ticketsFilterItems"
// of any kinds, "queues", a clock ("now"), cell geometries ("cells": [x, width] pairs) and "clicks" (payloads with
// "selection", "x" and the selected "row" of any kinds) on the sit-and-go, tournament and multiplier pages, every
// stack expanded: no stack holds an id twice, stacks keep their order, a posted queue id is a 32-bit id of a listed
// queue; the cash-game page as a fourth kind with "cgtickets" and "cashgames" of any shape (types and names that
// contain one another, filter maps of any kinds): no stack holds an id twice, stacks keep their order, a posted
// game and ticket are 32-bit and 64-bit numbers. '2' the tournament details: "tournaments" with any kinds for their
// time, status, buy-in and id keys, through the list of a "ticket" and the state column of each: the list is
// soonest first. '3' the cancel answer of the playthrough-bonus page: the next two bytes an HTTP code, the rest any
// body: the logged error code is data (no control byte, capped). '4' the playthrough bonus: "bonuses" of any shape
// through the table into the page's texts and every step item: no text holds "inf" or "nan".

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "client/lobby/TalvekLobbyIds.h"
#include "client/lobby/tickets/CTalvekLobbySDITicketsView.h"
#include "client/lobby/tickets/cashGames/CCashGamesTicketsViewPage.h"
#include "client/lobby/tickets/playBonus/CPlaythroughBonusViewPage.h"
#include "client/lobby/tickets/playBonus/CPlaythroughBonusViewPageListDataProvider.h"
#include "client/lobby/tickets/mtt/CMttTicketDetailsView.h"
#include "client/lobby/tickets/mtt/CMttTicketsViewPage.h"
#include "client/lobby/tickets/sng/CSngTicketsViewPage.h"
#include "client/lobby/tickets/zentrix/CZentrixTicketsViewPage.h"
#include "framework/app/CBoss.h"
#include "framework/app/CDisplayObjectsCreator.h"
#include "framework/displayobj/CMeasureConstraint.h"
#include "framework/displayobj/lists/CListView.h"
#include "framework/displayobj/text/CTextField.h"
#include "framework/stage/CStage.h"
#include "framework/tests/displayobj/support/CRecordingWindow.h"
#include "fuzz/support/CFuzzCheck.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/db/tables/lobby/CKtvPokerDBCashGamesTable.h"
#include "pokerlib/db/tables/lobby/CKtvPokerDBCashGamesTicketsTable.h"
#include "pokerlib/db/tables/lobby/CKtvPokerDBPlaythroughBonusTable.h"
#include "pokerlib/db/tables/lobby/CKtvPokerDBSNGQueuesTable.h"
#include "pokerlib/db/tables/tournaments/CKtvPokerDBTournamentTicketsTable.h"
#include "pokerlib/db/tables/tournaments/CKtvPokerDBTournamentsDataTable.h"
#include "pokerlib/tests/support/CStubAppDatabase.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"
#include "pokerlib/utils/CDateTimeUtil.h"
#include "shared/defparser/CKtvDefinitionParser2.h"
#include "shared/http/CKtvHttpListener2.h"
#include "shared/variant/CKtvObject.h"

namespace dbread = ktvpokerlib::dbread;
using View = CTalvekLobbySDITicketsView;

namespace {

// Called throughout as Check(condition, text), where the text states the rule that has to hold at
// that point, so a failing input names the rule it broke.
constexpr CFuzzCheck Check("fuzz_client_tickets");
// Caps the script: a step can rebuild the tree and ends in a full CheckTree, so the cost of one
// input stays bounded however long its list is.
constexpr size_t MAX_STEPS = 48;

// Holds the tables by value and hands out pointers into itself, so a pointer got from it lives as
// long as the database does. Rows stay until a table is reset; the runs empty the tables at their
// end for that reason.
class CFuzzDatabase : public ktvpokertest::CStubAppDatabase {
public:
    // Compares the interface id by content, not by address. The table is cast to its interface
    // before it becomes a void*, because a base may lie at another address than the whole object,
    // and a caller that casts the void* back to the interface needs exactly that address.
    bool QueryAppDBTable(const char* pszIID, void** ppTable) override
    {
        using namespace ktvpokerlib;
        void* pTable = nullptr;
        if (std::strcmp(pszIID, IKtvPokerDBCashGamesTable::IID) == 0)
            pTable = static_cast<IKtvPokerDBCashGamesTable*>(&cashGames);
        else if (std::strcmp(pszIID, IKtvPokerDBCashGamesTicketsTable::IID) == 0)
            pTable = static_cast<IKtvPokerDBCashGamesTicketsTable*>(&cashTickets);
        else if (std::strcmp(pszIID, IKtvPokerDBTournamentTicketsTable::IID) == 0)
            pTable = static_cast<IKtvPokerDBTournamentTicketsTable*>(&tourTickets);
        else if (std::strcmp(pszIID, IKtvPokerDBSNGQueuesTable::IID) == 0)
            pTable = static_cast<IKtvPokerDBSNGQueuesTable*>(&queues);
        else if (std::strcmp(pszIID, IKtvPokerDBTournamentsDataTable::IID) == 0)
            pTable = static_cast<IKtvPokerDBTournamentsDataTable*>(&tournaments);
        else if (std::strcmp(pszIID, IKtvPokerDBPlaythroughBonusTable::IID) == 0)
            pTable = static_cast<IKtvPokerDBPlaythroughBonusTable*>(&bonuses);
        // An id that matches no table gives false and leaves *ppTable as the caller had it.
        if (!pTable)
            return false;
        *ppTable = pTable;
        return true;
    }
    ktvpokerlib::CKtvPokerDBCashGamesTable cashGames;
    ktvpokerlib::CKtvPokerDBCashGamesTicketsTable cashTickets;
    ktvpokerlib::CKtvPokerDBTournamentTicketsTable tourTickets;
    ktvpokerlib::CKtvPokerDBSNGQueuesTable queues;
    ktvpokerlib::CKtvPokerDBTournamentsDataTable tournaments;
    ktvpokerlib::CKtvPokerDBPlaythroughBonusTable bonuses;
};

// The ids start with "tv", the pageContainerDefPrefix given to the view, and RunFilterTree stores
// the text under "tvLandscape". CheckTree looks up "tvTextFilterCategorySelector" by name, so a
// renamed id here has to be renamed there too.
constexpr const char* LAYOUT = R"({"type": "group", "id": "tv", "width": 320, "height": 240, "children": [
    {"type": "group", "id": "tvButtonFilterCategorySelector", "width": 100, "height": 30, "children": [
        {"type": "text", "id": "tvTextFilterCategorySelector", "width": 100, "height": 30}]},
    {"type": "group", "id": "tvButtonFilterGameSubTypeSelector", "width": 100, "height": 30, "children": [
        {"type": "text", "id": "tvTextFilterGameSubTypeSelector", "width": 100, "height": 30}]},
    {"type": "group", "id": "tvButtonFilterBuyInSelector", "width": 100, "height": 30, "children": [
        {"type": "text", "id": "tvTextFilterBuyInSelector", "width": 100, "height": 30}]}]})";

// Turns a parser exception into a default variant, so broken input ends at the map test in
// LLVMFuzzerTestOneInput instead of leaving the target as an uncaught exception.
CKtvVariant ParseText(const std::string& strText)
{
    CKtvVariant value;
    try {
        ktvdefparser::CKtvDefinitionParser2 parser(strText.c_str(), static_cast<int>(strText.size()), {}, {});
        parser.ParseJson(value);
    } catch (...) {
        // Returns a fresh variant, not value, which the parser may have filled in part before it
        // threw.
        return CKtvVariant();
    }
    return value;
}

// Loads the three lists the filter tree is tested with; they come from the input unbounded,
// limited just by the size cap on the whole input.
void Feed(CFuzzDatabase& database, const CKtvVariant& input)
{
    // Wraps one list in a map under its own key, the shape the Update calls are given. When the
    // input lacks the key the payload stays a default variant, so Update is run with nothing in it
    // as well.
    auto table = [&input](const char* pszKey) {
        CKtvVariant payload;
        if (const CKtvVariant* pValue = dbread::Find(input, pszKey))
            payload.AddToMap(pszKey, CKtvVariant().CopyFrom(*pValue));
        return payload;
    };
    database.cashGames.Update(table("cashgames"));
    database.tourTickets.Update(table("tourtickets"), false);
    database.cashTickets.Update(table("cgtickets"), false);
}

// Recomputes the numbering by its own walk and compares it with the view's. A root with two
// children, the first of which holds one group, has to number root 1, child 2, group 3, second
// child 4. The walk knows three levels: a fourth would have to be added here, or its visible rows
// would fail as unknown nodes.
void CheckTree(const View& view, libzarn::IStage* pStage)
{
    std::set<const View::__SFilterItemData__*> nodes;
    int64_t llExpected = 0;
    // Has to be called on a parent before its children, since the pre-increment makes the call
    // order the expected numbering. Items are taken by reference because their addresses in the
    // tree are what is compared.
    auto visit = [&](const View::__SFilterItemData__& item, const View::__SFilterItemData__* pParent) {
        Check(item.llId == ++llExpected, "ids are 1, 2, 3 ... depth first");
        Check(item.pParent == pParent, "a node links to its parent");
        Check(view.FindFilterItem(item.llId) == &item, "the id index names the node");
        nodes.insert(&item);
    };
    for (const auto& root : view.GetRoots()) {
        visit(root, nullptr);
        for (const auto& child : root.vecChildren) {
            visit(child, &root);
            for (const auto& group : child.vecChildren)
                visit(group, &child);
        }
    }
    // Looks the pointer up by address without reading through it, so a row left over from an
    // earlier tree is reported here, before the next loop reads its fields.
    for (const auto* pRow : view.GetVisibleRows())
        Check(nodes.count(pRow) == 1, "every visible row is a node of the tree");
    // The open category is the first visible top-level row that is expanded or selected.
    const View::__SFilterItemData__* pOpen = nullptr;
    for (const auto* pRow : view.GetVisibleRows())
        if (pRow->nLevel == 0 && (pRow->bExpanded || pRow->bSelected)) {
            pOpen = pRow;
            break;
        }
    // With no open category there is no count to compare, so the selector's text is not looked at.
    if (!pOpen)
        return;
    auto* pText = dynamic_cast<libzarn::CTextField*>(pStage->GetDisplayObject(std::string("tvTextFilterCategorySelector")));
    Check(pText != nullptr, "the category selector text exists");
    const std::string strText = pText->GetText().c_str();
    // Searches from the end, because a category name may hold " (" itself: in "Cash (new) (12)"
    // the last match is the count's. Two characters further on, atoll reads 12 and stops at the
    // bracket.
    const size_t nOpen = strText.rfind(" (");
    Check(nOpen != std::string::npos, "the category selector shows a count");
    Check(std::atoll(strText.c_str() + nOpen + 2) == view.GetDisplayedCount(*pOpen),
          "the category selector's count is the open category's");
}

// Builds a stage with one host group, creates the view in it, and checks the tree after the first
// show and again after each step of the script.
void RunFilterTree(CFuzzDatabase& database, const CKtvVariant& input)
{
    Feed(database, input);
    ktvtest::CRecordingWindow window(libzarn::TSize<int>(320, 240));
    auto spStage = std::make_shared<libzarn::CStage>(&window);
    libzarn::CDisplayObjectsCreator* pCreator = libzarn::CBoss::GetInstance()->GetDisplayObjectsCreator();
    spStage->AddChild(pCreator->CreateDisplayObjectFromDefWithChildren(
                          ParseText(R"({"type": "group", "id": "ticketsHost", "width": 320, "height": 240})")),
                      true);
    // The object is built from a pointer to this variant's map, so definitions is declared first
    // and outlives it.
    CKtvVariant definitions;
    definitions.AddToMap("tvLandscape", ParseText(LAYOUT));
    // The name "fuzzSection" is the one the creation parameters give as pagesSetupDataSectionId.
    // Without a "section" the key stays absent, so the view is also run with a section id that
    // names nothing.
    if (const CKtvVariant* pSection = dbread::Find(input, "section"))
        definitions.AddToMap("fuzzSection", CKtvVariant().CopyFrom(*pSection));
    CKtvObject object(&definitions.AsMap());
    {
        // The inner block ends the view's life before the tables are emptied below, while the
        // stage and the definitions it was created with still exist.
        View view;
        view.SetCreationParams(ParseText(R"({"pagesSetupDataSectionId": "fuzzSection", "pageContainerDefPrefix": "tv"})"));
        if (!view.Create(spStage->GetDisplayObjectPtr(std::string("ticketsHost")), &object) || !view.Show(true))
            return;
        CheckTree(view, spStage.get());
        const CKtvVariant* pScript = dbread::Find(input, "script");
        const size_t nSteps = std::min(dbread::VectorSize(pScript), MAX_STEPS);
        for (size_t i = 0; i < nSteps; ++i) {
            const CKtvVariant& step = *dbread::At(*pScript, i);
            // Held for the whole step, CheckTree included, and released at the end of the
            // iteration.
            ktvpokerlib::CKtvStageLock lock(spStage.get());
            // The rebuild comes before the pick is resolved, so the pick names a row of the new
            // tree and not one of the tree just replaced.
            if (dbread::Bool(dbread::Find(step, "rebuild")))
                view.FillFilterList();
            // An explicit id goes through unfiltered, so ids that no node has reach the view too;
            // -1 stands in when the step gives none.
            int64_t llId = dbread::Int64(dbread::Find(step, "id"), -1);
            // A pick wins over an id and wraps round the visible rows: with 5 rows, pick 12 takes
            // row 2. The empty test guards the remainder against a division by zero and leaves the
            // id in force when nothing is visible.
            if (const CKtvVariant* pPick = dbread::Find(step, "pick"); pPick && !view.GetVisibleRows().empty())
                llId = view.GetVisibleRows()[dbread::UInt(pPick) % view.GetVisibleRows().size()]->llId;
            view.BuildFilterRealSnaphot(view.GetCurrentFilterId(), llId, dbread::Bool(dbread::Find(step, "keep")));
            // The selector text has to follow the new selection before CheckTree compares it with
            // the tree.
            view.RefreshFilterControls();
            CheckTree(view, spStage.get());
        }
        view.Show(false);
        Check(view.GetVisibleRows().empty() && view.GetRoots().empty(), "a hidden view keeps no tree");
    }
    database.cashGames.Reset();
    database.cashTickets.Reset();
    database.tourTickets.Reset();
}

// Made once in LLVMFuzzerInitialize and shared with the application factory. It outlives the
// single input, so rows left in it would make one input's result depend on the one before.
std::shared_ptr<CFuzzDatabase> g_spDatabase;

// Every table empty again, and the clock back at the target's second.
void ResetTables(CFuzzDatabase& database)
{
    database.tourTickets.Reset();
    database.queues.Reset();
    database.tournaments.Reset();
    database.cashGames.Reset();
    database.cashTickets.Reset();
    database.bonuses.Reset();
    // The same second that LLVMFuzzerInitialize sets and that the runs use when the input has no
    // "now", so a run moved to another time does not shift the next one.
    ktvpokerlib::CDateTimeUtil::SetFixedTime(1'800'000'000);
}

// Applied to the tournament tickets and to the cash tickets separately, so one input can bring up
// to 256 of both.
constexpr size_t MAX_TICKETS = 256;
// Also the cap for the cash games in RunPages, not just for the queues.
constexpr size_t MAX_QUEUES = 64;
constexpr size_t MAX_CLICKS = 32;
constexpr size_t MAX_CELLS = 6;
constexpr size_t MAX_TOURNAMENTS = 128;

// A window that keeps what is posted with its payload.
class CPayloadWindow : public ktvtest::CRecordingWindow {
public:
    // Passes the message to the base class first, before taking the lock, so this mutex is never
    // held while the base runs. The lock covers just the append.
    void PostDisplayObjectMessage(const std::shared_ptr<libzarn::IDisplayObject>& target, int id,
                                  const CKtvVariant& payload) override
    {
        ktvtest::CRecordingWindow::PostDisplayObjectMessage(target, id, payload);
        std::lock_guard<std::mutex> lock(m_mutex);
        vecPosted.emplace_back(id, payload);
    }
    // Moves the list out and leaves it empty, so a second call gives just what was posted since.
    // The return value is made before the lock guard is destroyed, so the move happens under the
    // lock.
    std::vector<std::pair<int, CKtvVariant>> Take()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return std::move(vecPosted);
    }

private:
    // Guards vecPosted, in both the append and the take.
    std::mutex m_mutex;
    std::vector<std::pair<int, CKtvVariant>> vecPosted;
};

// Meant for texts this target writes itself: the parse result is not looked at. Input from outside
// goes through ParseText, whose result is tested for being a map.
CKtvVariant Parse(const char* pszJson)
{
    CKtvVariant value;
    dbread::ParseJsonText(pszJson, value);
    return value;
}

// Gives a list in any case, empty when the input's is missing, so callers can walk AsVector()
// without a test. Null entries are dropped but still use up a place: with nMax 3, a list of five
// whose second entry is null yields two.
CKtvVariant Bounded(const CKtvVariant* pList, size_t nMax)
{
    CKtvVariant out;
    out.Reset(CKtvVariant::Type::VECTOR, true);
    for (size_t i = 0; i < dbread::VectorSize(pList) && i < nMax; ++i)
        if (const auto spEntry = pList->VectorPtrAt(static_cast<int>(i)))
            out.AddToVector(spEntry);
    return out;
}

// Builds one definitions document for all the pages. Its keys follow the prefixes "pg" and "cells"
// from the creation parameters in RunPages. A null pCells, as RunTournamentDetails passes, gives a
// list item with no cells.
std::string Definitions(const CKtvVariant* pCells)
{
    std::string strCells;
    for (size_t i = 0; i < dbread::VectorSize(pCells) && i < MAX_CELLS; ++i) {
        const CKtvVariant* pCell = dbread::At(*pCells, i);
        // The remainder keeps the sign, so x and width lie between -4095 and 4095: 5000 becomes
        // 904 and -5000 becomes -904. Negative geometry is thus covered, and as just plain
        // integers enter the text, the JSON stays well formed.
        const int nX = pCell ? dbread::Int(dbread::At(*pCell, 0)) % 4096 : 0;
        const int nWidth = pCell ? dbread::Int(dbread::At(*pCell, 1)) % 4096 : 0;
        strCells += (strCells.empty() ? "" : ",") + std::string(R"({"type": "group", "x": )") + std::to_string(nX) +
                    R"(, "width": )" + std::to_string(nWidth) + R"(, "height": 50, "children": [{"type": "text"},
                    {"type": "group", "children": [{"type": "text"}]}, {"type": "text"}, {"type": "text"}]})";
    }
    // Paths of child indices. A cell made above has four children, the second a group with one
    // text, which is what "1/0" points at. "9/9" has no counterpart in any cell, so a pattern
    // without its child is part of the layout on purpose; changing a cell's children means
    // changing these paths.
    const std::string strPatterns = R"({"buyInText": "0", "ticketsCounter": "1", "ticketsCounterText": "1/0",
        "expiredDateTextLabel": "2", "expiredDateText": "3", "ticketNameText": "2", "textZenTrixLabel": "2",
        "textGameTypeLabel": "3", "imageGameVariant0": "9/9", "textFlopsLeft": "3", "imageCashGameLabel": "1"})";
    return R"({"pgLandscape": {"type": "group", "id": "pg", "width": 800, "height": 600, "children": [
        {"type": "listview", "id": "pgTicketsListView", "x": 10, "width": 700, "height": 500},
        {"type": "group", "id": "lobbySngTicketDetailsView", "children": [{"type": "listview",
            "id": "lobbySngTicketDetailsViewGamesListView", "width": 300, "height": 200}]},
        {"type": "group", "id": "lobbyZentrixTicketDetailsView"},
        {"type": "group", "id": "lobbyMttTicketDetailsView"},
        {"type": "group", "id": "lobbyCashGamesTicketDetailsView"}]},
        "cellsDataProviderConfig": {"ticketsItemsOffset": {"landscape": {"3": 4}}, "langIdFlopsLeft": "fl",
            "childrenPatterns": {"landscape": )" + strPatterns + R"(, "portrait": )" + strPatterns + R"(}},
        "cellsItemLandscape": {"type": "group", "width": 700, "height": 50, "children": [)" + strCells + R"(]},
        "cellsEmptyBottomItemLandscape": {},
        "defLobbySngTicketDetailsViewGameListItemLandscape": {"type": "group", "children": [{"type": "text"},
            {"type": "text"}, {"type": "group"}]},
        "defLobbyZentrixTicketDetailsViewGameListItemLandscape": {"type": "group", "children": [{"type": "text"}]},
        "defLobbyCashGamesTicketDetailsViewGameListItemLandscape": {"type": "group", "children": [{"type": "text"},
            {"type": "text"}, {"type": "group"}]},
        "defLobbyMttTicketDetailsViewGameListDataProviderConfig": {"childrenPatterns": {"landscape": {
            "itemBackground": "0", "firstColumnBack": "0", "firstColumnText": "1", "firstColumnTimeText": "2",
            "textTournamentName": "1", "buttonRegister": "0"}}},
        "defLobbyMttTicketDetailsViewGameListItemLandscape": {"type": "group", "children": [{"type": "group"},
            {"type": "text"}, {"type": "text"}]}})";
}

// Serves the three tournament kinds of page. The data lock is held as long as vecStacks is used,
// because that is a reference into the page and not a copy.
void CheckStacks(CTournamentTicketsViewPage& page)
{
    page.LockTicketsData();
    const auto& vecStacks = page.GetGroupedRecords();
    for (size_t i = 0; i < vecStacks.size(); ++i) {
        const auto& stack = vecStacks[i];
        // A set drops duplicates, so equal sizes prove the ids distinct: {7, 7, 9} gives a set of
        // two against a list of three.
        const std::set<uint64_t> setIds(stack.vecTicketIds.begin(), stack.vecTicketIds.end());
        Check(setIds.size() == stack.vecTicketIds.size(), "no stack holds an id twice");
        // The cast also catches a negative count, which turns into a huge number and cannot match.
        Check(static_cast<size_t>(stack.nCount) == stack.vecTicketIds.size(), "a stack counts its tickets");
        Check(stack.nStatus >= 0 && stack.nStatus <= 3, "stacks are active, in play, cleared or expired");
        if (i > 0) {
            const auto& prev = vecStacks[i - 1];
            // Compares status first, then value, then filter mask, and lets equal neighbours pass:
            // (0, 500, 1), (0, 500, 2), (1, 100, 0) is in order, as a lower value counts just
            // within the same status.
            Check(std::tie(prev.nStatus, prev.llValue, prev.nFilterMask) <=
                      std::tie(stack.nStatus, stack.llValue, stack.nFilterMask),
                  "stacks are sorted");
        }
    }
    page.UnlockTicketsData();
}

// The cash page's counterpart of CheckStacks; its stacks also carry game ids, which must be
// distinct like the ticket ids.
void CheckCashStacks(CTournamentTicketsViewPage& page)
{
    page.LockTicketsData();
    const auto& vecStacks = page.GetGroupedRecords();
    for (size_t i = 0; i < vecStacks.size(); ++i) {
        const auto& stack = vecStacks[i];
        const std::set<uint64_t> setIds(stack.vecTicketIds.begin(), stack.vecTicketIds.end());
        Check(setIds.size() == stack.vecTicketIds.size(), "no cash stack holds a ticket twice");
        const std::set<uint32_t> setGames(stack.vecGameIds.begin(), stack.vecGameIds.end());
        Check(setGames.size() == stack.vecGameIds.size(), "no cash stack holds a game twice");
        Check(stack.nFlopsLeft >= 0, "flops left are never negative");
        Check(stack.nStatus >= 0 && stack.nStatus <= 3, "cash stacks are active, in play, cleared or expired");
        // Asks the page's own comparison whether a stack belongs before its predecessor. Put this
        // way round, two stacks that rank equal pass.
        if (i > 0)
            Check(!CCashGamesTicketsViewPage::StackBefore(stack, vecStacks[i - 1]), "cash stacks are sorted");
    }
    page.UnlockTicketsData();
}

void ExpandEveryStack(CTournamentTicketsViewPage& page)
{
    page.LockTicketsData();
    // A copy, unlike in the checks above: expanding acts on the page's data, and the loop has to
    // keep valid stacks whatever that does to the page's list.
    const auto vecStacks = page.GetGroupedRecords();
    for (const auto& stack : vecStacks) {
        const bool bExpanded = page.ExpandTicketsStack(stack);
        // Holds in both directions: a stack of one ticket has to refuse, a stack of two or more
        // has to expand and then show as many records as it has tickets.
        Check(bExpanded == (stack.vecTicketIds.size() >= 2), "stacks of two or more expand");
        if (bExpanded)
            Check(page.GetDisplayedRecords().size() == stack.vecTicketIds.size(), "an expanded stack shows its tickets");
    }
    page.UnlockTicketsData();
}

// Plays one click on the page's list: gives the list a size, selects a row, then sends the item
// message with the input's own map as payload. A page with no current set or list is left alone.
void Click(CTournamentTicketsViewPage& page, libzarn::CStage& stage, const CKtvVariant& click)
{
    auto* pSet = page.GetCurrentSet();
    if (!pSet || !pSet->pList)
        return;
    libzarn::CListView* pList = pSet->pList;
    {
        stage.Lock();
        using MC = libzarn::CMeasureConstraint;
        // No frame is drawn here, so the list is measured and laid out by hand before a row is
        // selected. The numbers belong together: 10 to 710 is the 700 measured, and both match the
        // list view in Definitions.
        pList->Measure(MC::Make(700, MC::EXACTLY), MC::Make(500, MC::EXACTLY));
        pList->Layout(10, 0, 710, 500);
        // The remainder keeps the sign, giving -63 to 63: row 70 becomes 6 and -70 becomes -6.
        // Positions below zero or past the end are therefore selected too.
        pList->SetSelectedPositionInt(dbread::Int(dbread::Find(click, "row")) % 64);
        stage.Unlock();
    }
    // Sent after the stage is unlocked; the lock covers the layout and the selection alone.
    page.OnMessage(pList, libzarn::ZRM_ITEM_SELECTED_CLICKED, click);
}

// Has to run while the queues table is still filled, as a posted queue id is looked up in it;
// RunPages resets the tables after this.
void CheckPosted(CPayloadWindow& window, CFuzzDatabase& database)
{
    for (const auto& [nId, payload] : window.Take()) {
        if (nId == talveklobby::GM_KTVPOKER_CASH_TICKET_PLAY) {
            Check(dbread::Find(payload, "id") && dbread::Find(payload, "id")->GetType() == CKtvVariant::Type::UINT,
                  "a cash game id is posted as 32 bits");
            Check(dbread::Find(payload, "ticket") && dbread::Find(payload, "ticket")->GetType() == CKtvVariant::Type::UINT64,
                  "a cash ticket id is posted as 64 bits");
            // The payload of a cash message is a map, not a bare queue id, so it must not fall
            // through to the queue checks.
            continue;
        }
        if (nId != talveklobby::ZRM_KTVPOKERLIB_SNG_BUYIN_POPUP_SHOW && nId != talveklobby::ZRM_KTVPOKERLIB_ZENTRIX_BUYIN_POPUP_SHOW)
            continue;
        // The type is tested before AsUInt() reads the value in the next line.
        Check(payload.GetType() == CKtvVariant::Type::UINT, "a queue id is posted as 32 bits");
        Check(database.queues.GetQueueById(payload.AsUInt()) != nullptr, "a posted queue is listed");
    }
}

// Loads the tables and the record lists once, then takes the four pages through the same sequence:
// show, check, expand, click, check what was posted, check the stacks again.
void RunPages(const CKtvVariant& input)
{
    CFuzzDatabase& database = *g_spDatabase;
    ktvpokerlib::CDateTimeUtil::SetFixedTime(dbread::Int64(dbread::Find(input, "now"), 1'800'000'000));
    const CKtvVariant tickets = Bounded(dbread::Find(input, "tickets"), MAX_TICKETS);
    CKtvVariant ticketsPayload;
    ticketsPayload.AddToMap("tourtickets", tickets);
    database.tourTickets.Update(ticketsPayload, false);
    CKtvVariant games;
    games.AddToMap("games", Bounded(dbread::Find(input, "queues"), MAX_QUEUES));
    database.queues.UpdateBatch(games);
    std::vector<ktvpokerlib::CTournamentTicketDBTableRecord> vecRecords;
    // Reads through the pointer without a test, which holds because Bounded has dropped the null
    // entries.
    for (const auto& spTicket : tickets.AsVector())
        vecRecords.emplace_back(*spTicket);
    // Addresses are taken in a second loop, once vecRecords is complete: growth while it is being
    // filled would move the records and leave the pointers dangling. The records have to outlive
    // the pages these pointers are given to.
    ITicketsCategoryView::TournamentTickets vecTickets;
    for (auto& record : vecRecords)
        vecTickets.push_back(&record);

    CKtvVariant defs = Parse(Definitions(dbread::Find(input, "cells")).c_str());
    CKtvObject definitions(&defs.AsMap());
    CKtvVariant creation = Parse(R"({"ticketsInclusiveTags": ["sng"], "pageContainerDefPrefix": "pg",
        "ticketsListDataProviderPrefix": "cells"})");
    // Added as it came, whatever its kind; without it the pages are created with no filter items
    // at all.
    if (const CKtvVariant* pItems = dbread::Find(input, "ticketsFilterItems"))
        creation.AddToMap("ticketsFilterItems", *pItems);
    const CKtvVariant cashTickets = Bounded(dbread::Find(input, "cgtickets"), MAX_TICKETS);
    CKtvVariant cashPayload;
    cashPayload.AddToMap("cgtickets", cashTickets);
    database.cashTickets.Update(cashPayload, false);
    CKtvVariant cashGames;
    cashGames.AddToMap("cashgames", Bounded(dbread::Find(input, "cashgames"), MAX_QUEUES));
    database.cashGames.Update(cashGames);
    std::vector<ktvpokerlib::CCashGameTicketDBTableRecord> vecCashRecords;
    // The record is made from a list, so a ticket of another kind is replaced by an empty one, and
    // the record's handling of absent fields is run instead.
    for (const auto& spTicket : cashTickets.AsVector())
        vecCashRecords.emplace_back(dbread::IsVector(spTicket.get()) ? spTicket->AsVector() : CKtvVariant::VariantVector());
    ITicketsCategoryView::CashGamesTickets vecCash;
    for (auto& record : vecCashRecords)
        vecCash.push_back(&record);
    const CKtvVariant clicks = Bounded(dbread::Find(input, "clicks"), MAX_CLICKS);
    // 0 is the sit-and-go page, 1 the tournament page, 2 the multiplier page and 3 the cash page.
    // All four get the same records and tables.
    for (int nKind = 0; nKind < 4; ++nKind) {
        // A window and stage of its own for this page, so the messages taken at the end come from
        // it alone. They are declared before the page and therefore destroyed after it.
        CPayloadWindow window;
        auto spStage = std::make_shared<libzarn::CStage>(&window);
        libzarn::CDisplayObjectsCreator* pCreator = libzarn::CBoss::GetInstance()->GetDisplayObjectsCreator();
        spStage->AddChild(pCreator->CreateDisplayObjectFromDefWithChildren(
                              Parse(R"({"type": "group", "id": "host", "width": 800, "height": 600})")),
                          true);
        std::unique_ptr<CTournamentTicketsViewPage> upPage;
        if (nKind == 0)
            upPage = std::make_unique<CSngTicketsViewPage>();
        else if (nKind == 1)
            upPage = std::make_unique<CMttTicketsViewPage>();
        else if (nKind == 2)
            upPage = std::make_unique<CZentrixTicketsViewPage>();
        else
            upPage = std::make_unique<CCashGamesTicketsViewPage>();
        upPage->SetCreationParams(creation);
        // A page that cannot be created is skipped, not the whole run, so the others are still
        // tried and the tables are still reset.
        if (!upPage->Create(spStage->GetDisplayObjectPtr("host"), &definitions))
            continue;
        const bool bCash = nKind == 3;
        // The page gets both kinds of tickets, so it also has to cope with a list that is not its
        // own.
        upPage->ShowTournamentTickets(&vecTickets, 1);
        upPage->ShowCashGamesTickets(&vecCash, 1);
        upPage->Show(true);
        bCash ? CheckCashStacks(*upPage) : CheckStacks(*upPage);
        ExpandEveryStack(*upPage);
        upPage->OnMessage(nullptr, bCash ? 109217 : 108699, CKtvVariant());
        for (const auto& spClick : clicks.AsVector())
            if (spClick)
                Click(*upPage, *spStage, *spClick);
        CheckPosted(window, database);
        // Repeated because expanding and clicking must not have disturbed the stacks.
        bCash ? CheckCashStacks(*upPage) : CheckStacks(*upPage);
        upPage->Show(false);
    }
    ResetTables(database);
}

// Drives the list provider directly, with a details view that is never created on a stage.
void RunTournamentDetails(const CKtvVariant& input)
{
    CFuzzDatabase& database = *g_spDatabase;
    ktvpokerlib::CDateTimeUtil::SetFixedTime(dbread::Int64(dbread::Find(input, "now"), 1'800'000'000));
    // The ticket used when the input brings none; its id 5 is also the fallback given to
    // SetTicketId below.
    CKtvVariant ticket = Parse(R"([[5, "T", 4102444800, 100, {"tags": ["mtt"]}, "active", 1700000000]])");
    if (const CKtvVariant* pTicket = dbread::Find(input, "ticket"))
        ticket = Bounded(pTicket, 1);
    CKtvVariant ticketsPayload;
    ticketsPayload.AddToMap("tourtickets", ticket);
    database.tourTickets.Update(ticketsPayload, false);
    const CKtvVariant tournaments = Bounded(dbread::Find(input, "tournaments"), MAX_TOURNAMENTS);
    uint64_t uId = 0;
    for (const auto& spRules : tournaments.AsVector()) {
        CKtvVariant wrapper;
        // Ids are handed out here as 1, 2, 3 and not read from the input, so two tournaments with
        // equal content still get different ids.
        wrapper.AddToMap("trid", static_cast<unsigned long long>(++uId));
        wrapper.AddToMap("rules", spRules ? *spRules : CKtvVariant());
        database.tournaments.Update(wrapper, "rules", 0.0);
    }
    CKtvVariant defs = Parse(Definitions(nullptr).c_str());
    CKtvObject definitions(&defs.AsMap());
    CMttTicketDetailsView view;
    CMttTicketDetailsView::CGamesListDataProvider provider(&view);
    if (!provider.Initialize(&definitions, CMttTicketDetailsView::LIST_KEY_PREFIX)) {
        // This early end has to reset as well, since the tables are already filled and the clock
        // is moved.
        ResetTables(database);
        return;
    }
    provider.SetTimeZoneOffset(dbread::Int(dbread::Find(input, "offset")));
    // Takes the first field of the first ticket, or 0 when the list is empty. The next line turns
    // 0 into 5, the id of the built-in ticket.
    const uint64_t uTicket = ticket.GetSize() && dbread::At(ticket, 0) ? dbread::UInt64(dbread::At(*dbread::At(ticket, 0), 0)) : 0;
    provider.SetTicketId(uTicket == 0 ? 5 : uTicket);
    const std::vector<CKtvVariant> vecRows = provider.GetRows();
    // Written as i + 1 < size() because size() - 1 on an empty list would wrap round to a huge
    // unsigned number.
    for (size_t i = 0; i + 1 < vecRows.size(); ++i)
        Check(dbread::UInt64(dbread::Find(vecRows[i], "time")) <= dbread::UInt64(dbread::Find(vecRows[i + 1], "time")),
              "the soonest tournament comes first");
    for (int n = 0; n < provider.GetCount(); ++n)
        provider.GetDisplayObject(n, nullptr);
    // Walks the input's tournaments and not the provider's rows, so the state column is also tried
    // on ones the ticket's list may leave out.
    for (const auto& spRules : tournaments.AsVector()) {
        libzarn::SColor color;
        TKtvString<char> strText;
        TKtvString<char> strTime;
        provider.GetTournamentFirstColumnData(spRules ? *spRules : CKtvVariant(), color, strText, strTime);
    }
    ResetTables(database);
}


// A listener whose answer body is the input's.
class CAnswerListener : public CKtvHttpListener2 {
public:
    // Copies the bytes, so the reference GetResponseData() returns is valid as long as the
    // listener, whatever happens to the input buffer.
    CAnswerListener(const uint8_t* pData, size_t nSize) : m_vecBody(pData, pData + nSize) {}
    const std::vector<unsigned char>& GetResponseData() const override { return m_vecBody; }

private:
    std::vector<unsigned char> m_vecBody;
};

constexpr size_t MAX_BONUSES = 16;
// Limits how many step items are built, as the count comes from the provider and not from a list
// capped here.
constexpr size_t MAX_STEPS_SHOWN = 64;

// The order of a step's children matters: the texts for index, reward and percentage are children
// 2, 3 and 4, named so in stepItemChildrenPatterns and read by the same numbers in
// RunPlaythroughBonus.
constexpr const char* BONUS_DEFINITIONS = R"({"pbLandscape": {"type": "group", "id": "pb", "children": [
    {"type": "button", "id": "pbButtonCancelBonus"}, {"type": "text", "id": "pbTextExpires"},
    {"type": "text", "id": "pbTextTotalReward"}, {"type": "text", "id": "pbTextTotalSteps"},
    {"type": "text", "id": "pbTextFinishedSteps"}, {"type": "text", "id": "pbTextRewardUnlockedAvailable"},
    {"type": "group", "id": "pbContainerUpcomingBonuses", "children": [{"type": "text", "id": "pbTextUpcomingBonus0"},
        {"type": "text", "id": "pbTextUpcomingBonus1"}]},
    {"type": "pagerstrip", "id": "pbStepsList", "width": 300, "height": 50}]},
    "pbDataProviderConfig": {"stepItemDefinitionPrefix": "pbStep", "stepItemChildrenPatterns": [{"imageBackground": "0",
        "imageStatus": "1", "textIndex": "2", "textReward": "3", "textPercentage": "4"}]},
    "pbStepLandscape": {"type": "group", "children": [{"type": "image"}, {"type": "image"}, {"type": "text"},
        {"type": "text"}, {"type": "text"}]}})";

// A plain search for lower-case letters, meant for a non-finite number printed into a text. It
// would also hit a word such as "info", so fixed wording in the checked texts must not contain
// these letters.
void CheckFinite(const TKtvString<char>& strText)
{
    const std::string str(strText.c_str());
    Check(str.find("inf") == std::string::npos && str.find("nan") == std::string::npos, "no text holds inf or nan");
}

// A bonus page made on a stage of its own, run by the function.
template <typename TFunction>
void WithBonusPage(TFunction&& fn)
{
    CPayloadWindow window;
    auto spStage = std::make_shared<libzarn::CStage>(&window);
    libzarn::CDisplayObjectsCreator* pCreator = libzarn::CBoss::GetInstance()->GetDisplayObjectsCreator();
    spStage->AddChild(pCreator->CreateDisplayObjectFromDefWithChildren(Parse(R"({"type": "group", "id": "host"})")), true);
    CKtvVariant defs = Parse(BONUS_DEFINITIONS);
    CKtvObject definitions(&defs.AsMap());
    {
        // The inner block destroys the page while the stage, the window and the definitions still
        // exist.
        CPlaythroughBonusViewPage page;
        page.SetCreationParams(Parse(R"({"pageContainerDefPrefix": "pb"})"));
        // A failure here is an error and not a skipped run, because the definitions are fixed and
        // owe nothing to the input.
        Check(page.Create(spStage->GetDisplayObjectPtr("host"), &definitions), "the bonus page is made");
        fn(page, *spStage);
    }
    // What the page posted is dropped unexamined; the bonus runs check texts and numbers, not
    // messages.
    window.Take();
}

// Works on raw bytes, not on JSON, so a body of any content reaches the page's answer handlers.
void RunCancelAnswer(const uint8_t* pData, size_t nSize)
{
    // High byte first, less 1000, which gives -1000 to 64535: the bytes 04 B0 are 1200 and so the
    // code 200, while 00 00 is -1000. Input of fewer than two bytes means code 200 with an empty
    // body.
    const int nCode = nSize >= 2 ? (pData[0] << 8 | pData[1]) - 1000 : 200;
    const size_t nSkip = nSize >= 2 ? 2 : nSize;
    CAnswerListener listener(pData + nSkip, nSize - nSkip);
    WithBonusPage([&](CPlaythroughBonusViewPage& page, libzarn::CStage&) {
        page.OnHttpOperationCompleted(&listener, nCode);
        // The same body again as a success, so it is also handled that way when the input's own
        // code is something else.
        page.OnHttpOperationCompleted(&listener, 200);
        page.OnHttpOperationError(&listener, nCode, nCode);
    });
    // Uses the whole input, code bytes included, up to its first NUL, where c_str() makes the text
    // end.
    const TKtvString<char> strLogged =
        CPlaythroughBonusViewPage::LoggableText(std::string(reinterpret_cast<const char*>(pData), nSize).c_str());
    Check(strLogged.size() <= CPlaythroughBonusViewPage::LOGGED_ERROR_CODE_CAP, "a logged code is capped");
    // The cast is needed where char is signed: a byte from 0x80 up would be negative there and
    // fail the comparison, though it is no control byte by this rule.
    for (size_t i = 0; i < strLogged.size(); ++i)
        Check(static_cast<unsigned char>(strLogged.c_str()[i]) >= 0x20 && strLogged.c_str()[i] != 0x7F,
              "a logged code holds no control byte");
}

// Fills the bonus table before the page exists, then reads back the progress, the step items and
// the page's own texts.
void RunPlaythroughBonus(const CKtvVariant& input)
{
    CFuzzDatabase& database = *g_spDatabase;
    ktvpokerlib::CDateTimeUtil::SetFixedTime(dbread::Int64(dbread::Find(input, "now"), 1'800'000'000));
    CKtvVariant payload;
    payload.AddToMap("bonuses", Bounded(dbread::Find(input, "bonuses"), MAX_BONUSES));
    database.bonuses.Update(payload, false);
    WithBonusPage([&](CPlaythroughBonusViewPage& page, libzarn::CStage& stage) {
        page.Show(true);
        page.OnMessage(nullptr, 108724, CKtvVariant());
        const auto& spProvider = page.GetProvider();
        Check(std::isfinite(spProvider->GetProgressPercentage()), "the progress is a finite number");
        const int nCount = std::min<int>(spProvider->GetCount(), MAX_STEPS_SHOWN);
        for (int n = 0; n < nCount; ++n) {
            // Taken per item and held until its texts have been read.
            stage.Lock();
            const auto spItem = spProvider->GetDisplayObject(n, nullptr);
            // Children 2 to 4 are the step's three texts in BONUS_DEFINITIONS. A null item ends
            // the loop at once, and a child that is not a text field is passed over.
            for (int c = 2; spItem && c < 5; ++c)
                if (auto* pText = dynamic_cast<libzarn::CTextField*>(spItem->GetChildAt(c).get()))
                    CheckFinite(pText->GetText());
            stage.Unlock();
        }
        if (auto* pSet = page.GetCurrentSet())
            for (libzarn::CTextField* pText : {pSet->pTextExpires, pSet->pTextTotalReward, pSet->pTextTotalSteps,
                                               pSet->pTextFinishedSteps, pSet->pTextRewardUnlockedAvailable})
                if (pText)
                    CheckFinite(pText->GetText());
        page.OnMessage(nullptr, 108992, CKtvVariant());
        page.Show(false);
    });
    ResetTables(database);
}

} // namespace

// libFuzzer calls this once before the first input. The display creator and the database have to
// be in place by then, because the runs use both without setting them up.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance();
    if (pBoss && !pBoss->GetDisplayObjectsCreator())
        pBoss->SetDisplayObjectsCreator(new libzarn::CDisplayObjectsCreator());
    g_spDatabase = std::make_shared<CFuzzDatabase>();
    CKtvPokerLibApplicationFactory::SetAppDatabase(g_spDatabase);
    ktvpokerlib::CDateTimeUtil::SetFixedTime(1'800'000'000);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    // One byte for the choice and at least one of content; the upper limit bounds the lists that
    // have no cap of their own.
    if (nSize < 2 || nSize > 65536)
        return 0;
    // The cast back to uint8_t keeps the remainder from being negative, so all byte values choose
    // a run: 'A' is 65 - 48 = 17 and gives 2, byte 0 wraps to 208 and gives 3. The cancel answer
    // is picked out before parsing, since its body need not be JSON.
    if (static_cast<uint8_t>(pData[0] - '0') % 5 == 3) {
        RunCancelAnswer(pData + 1, nSize - 1);
        return 0;
    }
    const CKtvVariant input = ParseText(std::string(reinterpret_cast<const char*>(pData + 1), nSize - 1));
    // The runs look their keys up in a map, so input of another kind, or input that failed to
    // parse, stops here.
    if (!dbread::IsMap(&input))
        return 0;
    // 3 has already returned above, so default stands for 0, the filter tree.
    switch (static_cast<uint8_t>(pData[0] - '0') % 5) {
    case 1:
        RunPages(input);
        break;
    case 2:
        RunTournamentDetails(input);
        break;
    case 4:
        RunPlaythroughBonus(input);
        break;
    default:
        RunFilterTree(*g_spDatabase, input);
        break;
    }
    return 0;
}
