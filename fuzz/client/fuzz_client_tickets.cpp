// The tickets view under input of any kind, chosen by the first byte (the rest is a JSON map); '0' the filter
// tree: a "section" (its "supportedCategories" with tag lists and "ticketsFilterItems" of any kind, any other key
// of the view's section), "tourtickets", "cgtickets" and "cashgames" arrays into the real tables, then a "script"
// of selections ({"pick": a visible row, or "id": any id, "keep": bool, "rebuild": bool}) applied in order.
// Never a crash or undefined behaviour; ids are 1, 2, 3 ... depth first; every visible row is a node of the current
// tree and the current filter is one or names none; the category selector shows the open category's count.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <set>
#include <string>

#include "client/lobby/tickets/CTalvekLobbySDITicketsView.h"
#include "framework/app/CBoss.h"
#include "framework/app/CDisplayObjectsCreator.h"
#include "framework/displayobj/text/CTextField.h"
#include "framework/stage/CStage.h"
#include "framework/tests/displayobj/support/CRecordingWindow.h"
#include "fuzz/support/CFuzzCheck.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/db/tables/lobby/CKtvPokerDBCashGamesTable.h"
#include "pokerlib/db/tables/lobby/CKtvPokerDBCashGamesTicketsTable.h"
#include "pokerlib/db/tables/tournaments/CKtvPokerDBTournamentTicketsTable.h"
#include "pokerlib/tests/support/CStubAppDatabase.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"
#include "pokerlib/utils/CDateTimeUtil.h"
#include "shared/defparser/CKtvDefinitionParser2.h"
#include "shared/variant/CKtvObject.h"

namespace dbread = ktvpokerlib::dbread;
using View = CTalvekLobbySDITicketsView;

namespace {

constexpr CFuzzCheck Check("fuzz_client_tickets");
constexpr size_t MAX_STEPS = 48;

class CFuzzDatabase : public ktvpokertest::CStubAppDatabase {
public:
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
        if (!pTable)
            return false;
        *ppTable = pTable;
        return true;
    }
    ktvpokerlib::CKtvPokerDBCashGamesTable cashGames;
    ktvpokerlib::CKtvPokerDBCashGamesTicketsTable cashTickets;
    ktvpokerlib::CKtvPokerDBTournamentTicketsTable tourTickets;
};

constexpr const char* LAYOUT = R"({"type": "group", "id": "tv", "width": 320, "height": 240, "children": [
    {"type": "group", "id": "tvButtonFilterCategorySelector", "width": 100, "height": 30, "children": [
        {"type": "text", "id": "tvTextFilterCategorySelector", "width": 100, "height": 30}]},
    {"type": "group", "id": "tvButtonFilterGameSubTypeSelector", "width": 100, "height": 30, "children": [
        {"type": "text", "id": "tvTextFilterGameSubTypeSelector", "width": 100, "height": 30}]},
    {"type": "group", "id": "tvButtonFilterBuyInSelector", "width": 100, "height": 30, "children": [
        {"type": "text", "id": "tvTextFilterBuyInSelector", "width": 100, "height": 30}]}]})";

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

void Feed(CFuzzDatabase& database, const CKtvVariant& input)
{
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

void CheckTree(const View& view, libzarn::IStage* pStage)
{
    std::set<const View::__SFilterItemData__*> nodes;
    int64_t llExpected = 0;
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
    for (const auto* pRow : view.GetVisibleRows())
        Check(nodes.count(pRow) == 1, "every visible row is a node of the tree");
    const View::__SFilterItemData__* pOpen = nullptr;
    for (const auto* pRow : view.GetVisibleRows())
        if (pRow->nLevel == 0 && (pRow->bExpanded || pRow->bSelected)) {
            pOpen = pRow;
            break;
        }
    if (!pOpen)
        return;
    auto* pText = dynamic_cast<libzarn::CTextField*>(pStage->GetDisplayObject(std::string("tvTextFilterCategorySelector")));
    Check(pText != nullptr, "the category selector text exists");
    const std::string strText = pText->GetText().c_str();
    const size_t nOpen = strText.rfind(" (");
    Check(nOpen != std::string::npos, "the category selector shows a count");
    Check(std::atoll(strText.c_str() + nOpen + 2) == view.GetDisplayedCount(*pOpen),
          "the category selector's count is the open category's");
}

void RunFilterTree(CFuzzDatabase& database, const CKtvVariant& input)
{
    Feed(database, input);
    ktvtest::CRecordingWindow window(libzarn::TSize<int>(320, 240));
    auto spStage = std::make_shared<libzarn::CStage>(&window);
    libzarn::CDisplayObjectsCreator* pCreator = libzarn::CBoss::GetInstance()->GetDisplayObjectsCreator();
    spStage->AddChild(pCreator->CreateDisplayObjectFromDefWithChildren(
                          ParseText(R"({"type": "group", "id": "ticketsHost", "width": 320, "height": 240})")),
                      true);
    CKtvVariant definitions;
    definitions.AddToMap("tvLandscape", ParseText(LAYOUT));
    if (const CKtvVariant* pSection = dbread::Find(input, "section"))
        definitions.AddToMap("fuzzSection", CKtvVariant().CopyFrom(*pSection));
    CKtvObject object(&definitions.AsMap());
    {
        View view;
        view.SetCreationParams(ParseText(R"({"pagesSetupDataSectionId": "fuzzSection", "pageContainerDefPrefix": "tv"})"));
        if (!view.Create(spStage->GetDisplayObjectPtr(std::string("ticketsHost")), &object) || !view.Show(true))
            return;
        CheckTree(view, spStage.get());
        const CKtvVariant* pScript = dbread::Find(input, "script");
        const size_t nSteps = std::min(dbread::VectorSize(pScript), MAX_STEPS);
        for (size_t i = 0; i < nSteps; ++i) {
            const CKtvVariant& step = *dbread::At(*pScript, i);
            ktvpokerlib::CKtvStageLock lock(spStage.get());
            if (dbread::Bool(dbread::Find(step, "rebuild")))
                view.FillFilterList();
            int64_t llId = dbread::Int64(dbread::Find(step, "id"), -1);
            if (const CKtvVariant* pPick = dbread::Find(step, "pick"); pPick && !view.GetVisibleRows().empty())
                llId = view.GetVisibleRows()[dbread::UInt(pPick) % view.GetVisibleRows().size()]->llId;
            view.BuildFilterRealSnaphot(view.GetCurrentFilterId(), llId, dbread::Bool(dbread::Find(step, "keep")));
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

std::shared_ptr<CFuzzDatabase> g_spDatabase;

} // namespace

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
    if (nSize < 2 || nSize > 65536)
        return 0;
    const CKtvVariant input = ParseText(std::string(reinterpret_cast<const char*>(pData + 1), nSize - 1));
    if (!dbread::IsMap(&input))
        return 0;
    switch (static_cast<uint8_t>(pData[0] - '0') % 1) {
    default:
        RunFilterTree(*g_spDatabase, input);
        break;
    }
    return 0;
}
