// The bonus shop view under input of any kind, chosen by the first byte (the rest is a JSON map); '0' the filter
// tree: a "section" (its "supportedCategories" with bundle types, table filters, checks and "bundlesFilterItems"
// of any kind, any other key of the view's section), "bundles" of any shape, "cashgames" and "games" (queues) into
// the real tables, then a "script" of selections ({"pick": a visible row, or "id": any id, "rebuild": bool, "bundles":
// a new list, "disconnect": bool}) applied in order. Never a crash or undefined behaviour; ids rise depth first and
// are unique; every visible row is a node of the current tree and the chosen id names a node or none; every node's
// bundles are live records of its category; the category selector shows the open category's count; the page is
// handed only lists whose records it can read. '1' the bundle pages: "bundles", "cashgames", "games" (queues of
// both formats), "points" and "filterItems" of any kind, then each of the six pages is shown on the bundles, every row
// of its grid is filled and each of "clicks" (a payload of any kind; its "selection" picks the row) is sent. Never a
// crash; a click never asks for a bundle whose price exceeds the points, and an asked id is a listed bundle's.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <algorithm>
#include <cstring>
#include <map>
#include <vector>
#include <memory>
#include <set>
#include <string>

#include "client/lobby/TalvekLobbyIds.h"
#include "client/lobby/bonusShop/BonusShopCategoryPages.h"
#include "client/lobby/bonusShop/CBonusShopBundlesListViewDataProvider.h"
#include "client/lobby/bonusShop/CTalvekLobbySDIBonusShopView.h"
#include "framework/displayobj/CMeasureConstraint.h"
#include "framework/displayobj/lists/CListView.h"
#include "framework/displayobj/lists/IListView.h"
#include "framework/app/CBoss.h"
#include "framework/app/CDisplayObjectsCreator.h"
#include "framework/displayobj/text/CTextField.h"
#include "framework/stage/CStage.h"
#include "framework/tests/displayobj/support/CRecordingWindow.h"
#include "fuzz/support/CFuzzCheck.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/app/PokerLibMessageIds.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/db/tables/account/CKtvPokerDBBalanceTable.h"
#include "pokerlib/db/tables/lobby/CKtvPokerDBBonusShopBundlesTable.h"
#include "pokerlib/db/tables/lobby/CKtvPokerDBCashGamesTable.h"
#include "pokerlib/db/tables/lobby/CKtvPokerDBSNGQueuesTable.h"
#include "pokerlib/tests/support/CStubAppDatabase.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"
#include "shared/defparser/CKtvDefinitionParser2.h"
#include "shared/variant/CKtvObject.h"

namespace dbread = ktvpokerlib::dbread;
using View = CTalvekLobbySDIBonusShopView;

namespace {

constexpr CFuzzCheck Check("fuzz_client_bonus_shop");
// Caps the script steps of one input. The whole tree is walked again after each step, so the cap
// bounds the time an input can take.
constexpr size_t MAX_STEPS = 48;
constexpr int BUNDLES_UPDATED = ktvpokerlib::IKtvPokerDBBonusShopBundlesTable::ZRM_KTVPOKERLIB_BONUS_SHOP_BUNDLES_UPDATED;

// Puts real tables behind the stub database, so that the code under test reads fuzzed data through
// its usual lookup by interface id. One instance serves the whole run.
class CFuzzDatabase : public ktvpokertest::CStubAppDatabase {
public:
    bool QueryAppDBTable(const char* pszIID, void** ppTable) override
    {
        using namespace ktvpokerlib;
        // Each match is cast to the interface before it becomes a void pointer. The caller sees no
        // type, so the address has to be that of the interface the id names, not that of the table
        // object as a whole.
        void* pTable = nullptr;
        if (std::strcmp(pszIID, IKtvPokerDBCashGamesTable::IID) == 0)
            pTable = static_cast<IKtvPokerDBCashGamesTable*>(&cashGames);
        else if (std::strcmp(pszIID, IKtvPokerDBBonusShopBundlesTable::IID) == 0)
            pTable = static_cast<IKtvPokerDBBonusShopBundlesTable*>(&bundles);
        else if (std::strcmp(pszIID, IKtvPokerDBSNGQueuesTable::IID) == 0)
            pTable = static_cast<IKtvPokerDBSNGQueuesTable*>(&queues);
        else if (std::strcmp(pszIID, IKtvPokerDBBalanceTable::IID) == 0)
            pTable = static_cast<IKtvPokerDBBalanceTable*>(&balance);
        // An unknown id answers false and leaves the caller's pointer untouched.
        if (!pTable)
            return false;
        *ppTable = pTable;
        return true;
    }
    // The tables are held by value and filled directly by the two runners, which empty the ones
    // they used when they reach their end.
    ktvpokerlib::CKtvPokerDBCashGamesTable cashGames;
    ktvpokerlib::CKtvPokerDBBonusShopBundlesTable bundles;
    ktvpokerlib::CKtvPokerDBSNGQueuesTable queues;
    ktvpokerlib::CKtvPokerDBBalanceTable balance;
};

// A page that reads every record it is handed, so a list of freed records is found at once.
class CReadingPage : public IBonusShopBundlesCategoryView {
public:
    // Passes every message on, so this page never consumes one that the view forwards to it.
    int OnMessage(libzarn::IDisplayObject*, int, const CKtvVariant&) override { return -1; }
    bool Create(const std::shared_ptr<libzarn::IDisplayObject>& spContainer, CKtvObject*) override
    {
        return spContainer != nullptr;
    }
    bool GetVisible() const override { return m_bVisible; }
    // Remembers the last request, so that GetVisible agrees with what the view asked for.
    bool Show(bool bShow) override
    {
        m_bVisible = bShow;
        return true;
    }
    void OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation) override {}
    void OnOrientationChanged(libzarn::IDevice::eDeviceOrientation, libzarn::IStage*) override {}
    libzarn::IDisplayObject* GetPageContainerDispObject() override { return nullptr; }
    // Hands out a static string because the result is a reference, which has to stay valid after
    // the call.
    const TKtvString<char>& GetPageTitle() override { return CKtvVariant::ms_strEmpty; }
    const TKtvString<char>& GetPageThumbnail() override { return CKtvVariant::ms_strEmpty; }
    void SetCreationParams(const CKtvVariant&) override {}
    void SetShowParams(const CKtvVariant&) override {}
    bool IsBannersCarouselAvailable() override { return false; }
    void ShowBannersCarousel(bool) override {}
    // A null list is accepted as nothing to show. In any other list a null entry or a record that
    // is not a map fails the check.
    void ShowBundles(const Bundles* pBundles, uint64_t) override
    {
        if (!pBundles)
            return;
        for (const CKtvVariant* pBundle : *pBundles)
            Check(pBundle && pBundle->GetType() == CKtvVariant::Type::MAP, "a page is handed bundle maps");
    }

private:
    bool m_bVisible = false;
};

// The ids begin with "bs", the container prefix RunFilterTree passes to the view, and the
// definition is stored there as "bsLandscape". CheckTree finds the category text by its id, so a
// renamed id here has to be renamed there too.
constexpr const char* LAYOUT = R"({"type": "group", "id": "bs", "width": 320, "height": 240, "children": [
    {"type": "group", "id": "bsContainerViews", "width": 320, "height": 200},
    {"type": "group", "id": "bsButtonFilterCategorySelector", "width": 100, "height": 30, "children": [
        {"type": "text", "id": "bsTextFilterCategorySelector", "width": 100, "height": 30}]},
    {"type": "group", "id": "bsButtonFilterGameSubTypeSelector", "width": 100, "height": 30, "children": [
        {"type": "text", "id": "bsTextFilterGameSubTypeSelector", "width": 100, "height": 30}]},
    {"type": "group", "id": "bsButtonFilterBuyInSelector", "width": 100, "height": 30, "children": [
        {"type": "text", "id": "bsTextFilterBuyInSelector", "width": 100, "height": 30}]}]})";

// Parses both the fuzzed text and the fixed layouts. When the parser throws, a fresh variant is
// returned, so a half-filled value never reaches the caller.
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

// Wraps one entry of the input in a map under its own key, the form the tables' updates are given:
// from {"bundles": X, "script": Y} the key "bundles" yields {"bundles": X}. When the key is absent
// the variant stays as constructed, so the tables also meet a payload without their key.
CKtvVariant Payload(const CKtvVariant& input, const char* pszKey)
{
    CKtvVariant payload;
    if (const CKtvVariant* pValue = dbread::Find(input, pszKey))
        payload.AddToMap(pszKey, CKtvVariant().CopyFrom(*pValue));
    return payload;
}

// Walks the three levels, category, item and stake group, visiting a parent before its children.
// It then compares the rows, the chosen id and the category selector with the nodes found. It runs
// after Show and after each step, so a failure points to the last change made.
void CheckTree(const View& view, libzarn::IStage* pStage)
{
    std::set<const View::__SFilterItemData__*> nodes;
    std::set<int64_t> ids;
    // Starting from 0 makes 1 the lowest id allowed, which leaves lower numbers free to mean that
    // nothing is chosen. Category 1 with item 2 and groups 3 and 4, then item 5, passes; an item
    // numbered below its category fails.
    int64_t llLast = 0;
    auto visit = [&](const View::__SFilterItemData__& item, const View::__SFilterItemData__* pParent) {
        Check(item.llId > llLast, "ids rise depth first");
        llLast = item.llId;
        Check(ids.insert(item.llId).second, "ids are unique");
        Check(item.pParent == pParent, "a node links to its parent");
        // Compares addresses, so an index entry that points to a copy or to a node of an earlier
        // tree fails even if its id is right.
        Check(view.FindFilterItem(item.llId) == &item, "the id index names the node");
        for (const CKtvVariant* pBundle : item.vecBundles)
            Check(pBundle && dbread::Find(*pBundle, "items") != nullptr, "a node's bundles are live records with items");
        nodes.insert(&item);
    };
    for (const auto& category : view.GetFilterItems()) {
        visit(category, nullptr);
        for (const auto& item : category.vecChildren) {
            visit(item, &category);
            // Only the sizes are compared: 3 bundles in an item of a category with 2 is a failure.
            Check(item.vecBundles.size() <= category.vecBundles.size(), "an item holds some of its category's bundles");
            for (const auto& group : item.vecChildren) {
                visit(group, &item);
                Check(group.llStakeKey > 0, "a stake group has a positive key");
            }
        }
    }
    // Rows are looked up by address without being read. This comes before the loop below, which
    // does read them, so a row left from an earlier tree is reported here first.
    for (const auto* pRow : view.GetRows())
        Check(nodes.count(pRow) == 1, "every visible row is a node of the tree");
    Check(view.GetSelectedFilterId() < 1 || view.FindFilterItem(view.GetSelectedFilterId()) != nullptr,
          "the chosen id names a node or none");
    // The open category is the first top-level row that is expanded or selected. When there is
    // none, the selector has no count to compare and the check ends.
    const View::__SFilterItemData__* pOpen = nullptr;
    for (const auto* pRow : view.GetRows())
        if (pRow->nLevel == 0 && (pRow->bExpanded || pRow->bSelected)) {
            pOpen = pRow;
            break;
        }
    if (!pOpen)
        return;
    auto* pText = dynamic_cast<libzarn::CTextField*>(pStage->GetDisplayObject(std::string("bsTextFilterCategorySelector")));
    Check(pText != nullptr, "the category selector text exists");
    const std::string strText = pText->GetText().c_str();
    // Searches from the end because a category's name may hold brackets itself. For "Tickets (new)
    // (12)" the last " (" is found, two characters are skipped and the number is read as 12,
    // stopping at the closing bracket.
    const size_t nOpen = strText.rfind(" (");
    Check(nOpen != std::string::npos, "the category selector shows a count");
    Check(std::atoll(strText.c_str() + nOpen + 2) == static_cast<long long>(pOpen->vecBundles.size()),
          "the category selector's count is the open category's");
}

// Applies one script entry in a fixed order: new bundles, disconnect, rebuild, then the selection.
// A step may hold several of these keys, and a pick therefore refers to the rows as the earlier
// parts left them.
void RunStep(View& view, CFuzzDatabase& database, const CKtvVariant& step, libzarn::IStage* pStage)
{
    if (dbread::Find(step, "bundles")) {
        // The view's nodes point to bundle records, so the update message follows the table's
        // change at once, before a later part of the step reads through them.
        database.bundles.Update(Payload(step, "bundles"));
        view.OnMessage(nullptr, BUNDLES_UPDATED, CKtvVariant());
    }
    if (dbread::Bool(dbread::Find(step, "disconnect"))) {
        // After the disconnect message the view is hidden and shown again, so the rest of the step
        // works on a reopened view.
        view.OnMessage(nullptr, ktvpokerlib::ZRM_KTVPOKERLIB_XMPP_USER_DISCONNECTED, CKtvVariant());
        view.Show(false);
        view.Show(true);
    }
    // Held until the end of the step, around the direct calls into the view. The messages above
    // are sent without it.
    ktvpokerlib::CKtvStageLock lock(pStage);
    if (dbread::Bool(dbread::Find(step, "rebuild")))
        view.FillFilterList();
    // Without an "id" the request is -1, which names no node because ids start at 1.
    int64_t llId = dbread::Int64(dbread::Find(step, "id"), -1);
    // A pick overrides the id. The remainder maps any number to an existing row, so 7 with 3 rows
    // takes row 1. The test for empty rows prevents a division by zero and leaves the id in force.
    if (const CKtvVariant* pPick = dbread::Find(step, "pick"); pPick && !view.GetRows().empty())
        llId = view.GetRows()[dbread::UInt(pPick) % view.GetRows().size()]->llId;
    // Passes the present choice and the requested one. The chosen id is read again afterwards
    // instead of using the request, since the request may name no node.
    view.BuildFilterRealSnaphot(view.GetSelectedFilterId(), llId);
    if (const auto* pNode = view.FindFilterItem(view.GetSelectedFilterId()))
        view.ShowCategoryView(pNode->nCategoryType);
    // Comes last, because CheckTree next compares the selector's text with the open category.
    view.RefreshFilterControls();
}

// Fills the tables before the view exists, so that Create and Show already meet the fuzzed data,
// then plays the script and checks the tree after each step.
void RunFilterTree(CFuzzDatabase& database, const CKtvVariant& input)
{
    database.cashGames.Update(Payload(input, "cashgames"));
    database.queues.UpdateBatch(Payload(input, "games"));
    database.bundles.Update(Payload(input, "bundles"));
    // Declared before the stage, which is given its address, so that the window is destroyed after
    // it.
    ktvtest::CRecordingWindow window(libzarn::TSize<int>(320, 240));
    auto spStage = std::make_shared<libzarn::CStage>(&window);
    libzarn::CDisplayObjectsCreator* pCreator = libzarn::CBoss::GetInstance()->GetDisplayObjectsCreator();
    spStage->AddChild(pCreator->CreateDisplayObjectFromDefWithChildren(
                          ParseText(R"({"type": "group", "id": "bonusShopHost", "width": 320, "height": 240})")),
                      true);
    CKtvVariant definitions;
    definitions.AddToMap("bsLandscape", ParseText(LAYOUT));
    // The section is stored under the name the view is told to read in its creation parameters.
    // Without a "section" in the input, that name leads to no definition.
    if (const CKtvVariant* pSection = dbread::Find(input, "section"))
        definitions.AddToMap("fuzzSection", CKtvVariant().CopyFrom(*pSection));
    // Works on the address of the map inside the definitions, so those are declared first and
    // outlive it.
    CKtvObject object(&definitions.AsMap());
    {
        // The inner block ends the view's life before the tables are reset below, since its nodes
        // point to bundle records.
        View view;
        view.SetCreationParams(ParseText(R"({"pagesSetupDataSectionId": "fuzzSection", "pageContainerDefPrefix": "bs"})"));
        if (!view.Create(spStage->GetDisplayObjectPtr(std::string("bonusShopHost")), &object) || !view.Show(true))
            return;
        CheckTree(view, spStage.get());
        const CKtvVariant* pScript = dbread::Find(input, "script");
        // The script may be missing or of another kind. It is dereferenced only inside the loop,
        // which runs only when a size above 0 was reported.
        const size_t nSteps = std::min(dbread::VectorSize(pScript), MAX_STEPS);
        for (size_t i = 0; i < nSteps; ++i) {
            RunStep(view, database, *dbread::At(*pScript, i), spStage.get());
            CheckTree(view, spStage.get());
        }
        // The update reaches a hidden view, which is then shown: the tree has to be consistent
        // after a change that came while it was out of sight.
        view.Show(false);
        view.OnMessage(nullptr, BUNDLES_UPDATED, CKtvVariant());
        view.Show(true);
        CheckTree(view, spStage.get());
    }
    database.cashGames.Reset();
    database.queues.Reset();
    database.bundles.Reset();
}


// A window that keeps the payloads of what its stage posts.
class CPayloadWindow : public ktvtest::CRecordingWindow {
public:
    using CRecordingWindow::CRecordingWindow;
    // The base class still records the message. Only the payloads of the buy-bundle message are
    // kept as well, for CheckAsked to compare with the page's items.
    void PostDisplayObjectMessage(const std::shared_ptr<libzarn::IDisplayObject>& target, int id,
                                  const CKtvVariant& payload) override
    {
        CRecordingWindow::PostDisplayObjectMessage(target, id, payload);
        if (id == talveklobby::ZRM_KTVPOKERLIB_BUNDLE_POPUP_SHOW)
            asked.push_back(payload);
    }
    std::vector<CKtvVariant> asked;
};

// Limits how many rows are filled, not how many a click may select, which is taken from the full
// row count.
constexpr size_t MAX_ROWS = 64;
constexpr size_t MAX_CLICKS = 32;

// The order of the twelve children matters: the patterns in PageDefinitions name them by position,
// 0 to 11. Inserting or moving a child shifts the meaning of those numbers, and a text pattern
// could then land on a group.
std::string PageTile(int nX)
{
    return R"({"type": "group", "x": )" + std::to_string(nX) + R"(, "width": 70, "height": 50, "children": [
        {"type": "group"}, {"type": "text"}, {"type": "text"}, {"type": "text"}, {"type": "group"}, {"type": "text"},
        {"type": "group"}, {"type": "group"}, {"type": "group"}, {"type": "text"}, {"type": "text"}, {"type": "group"}]})";
}

// Builds the definitions under the prefixes "pg" and "cells", which RunPage passes in the creation
// parameters. A row holds four tiles of width 70, placed 75 apart, so the last one ends at 295
// within the row's 300.
CKtvVariant PageDefinitions()
{
    const std::string strPatterns = R"({"buyInText": "1", "priceText": "2", "bundleNameText": "3", "ticketNameText": "3",
        "imageCashGameLabel": "4", "textFlopsLeft": "5", "imageGameVariant0": "6", "objGameVariantsSeparator": "7",
        "imageGameVariant1": "8", "textZenTrixLabel": "9", "textGameTypeLabel": "10", "imageDisabledOverlay": "11"})";
    return ParseText(R"({"pgLandscape": {"type": "group", "id": "pg", "width": 320, "height": 240, "children": [
        {"type": "listview", "id": "pgBundlesListView", "x": 10, "width": 300, "height": 200},
        {"type": "text", "id": "pgTextBonusPointsValue"}, {"type": "group", "id": "pgButtonClose"}]},
        "cellsDataProviderConfig": {"langIdFlopsLeft": "f", "zenTrixTicketGameTypeLangidPrefix": "z.",
            "childrenPatterns": {"landscape": )" + strPatterns + R"(, "portrait": )" + strPatterns + R"(}},
        "cellsItemLandscape": {"type": "group", "width": 300, "height": 50, "children": [)" + PageTile(0) + ", " +
                     PageTile(75) + ", " + PageTile(150) + ", " + PageTile(225) + R"(]},
        "cellsEmptyBottomItemLandscape": {"type": "group", "width": 300, "height": 10}})");
}

// Judges the messages of one click. The page's bundle data stays locked while its items are read.
void CheckAsked(CPayloadWindow& window, CBonusShopBundlesViewPage& page)
{
    page.LockBundlesData();
    const int64_t llPoints = page.GetBonusPoints();
    for (const CKtvVariant& asked : window.asked) {
        // The type is checked before the loop reads the payload as an unsigned number.
        Check(asked.GetType() == CKtvVariant::Type::UINT, "the buy-bundle message carries an unsigned 32-bit id");
        // Two records may carry one id (the server's list is not checked for it): one of them is the tile clicked.
        bool bListed = false;
        bool bCovered = false;
        for (const auto& item : page.GetBundleItems())
            if (item.uBundleId == asked.AsUInt()) {
                bListed = true;
                // A negative price never counts as covered. With 100 points and two records of id
                // 7 priced 50 and 500, the first one satisfies the check; a single record priced
                // 500 fails it.
                bCovered = bCovered || (item.llPrice >= 0 && item.llPrice <= llPoints);
            }
        Check(bListed, "an asked id is a listed bundle's");
        Check(bCovered, "an asked bundle's price is covered by the points");
        Check(asked.AsUInt() != 0, "an asked id is not 0");
    }
    page.UnlockBundlesData();
    // Emptied so that the next click answers only for messages posted after this point.
    window.asked.clear();
}

// Takes ownership of one page and runs it on a window and stage of its own, so nothing on screen
// carries over from one page class to the next.
void RunPage(std::unique_ptr<CBonusShopBundlesViewPage> upPage, const CKtvVariant& input,
             const IBonusShopBundlesCategoryView::Bundles& vecBundles, CKtvObject& definitions)
{
    CPayloadWindow window(libzarn::TSize<int>(320, 240));
    auto spStage = std::make_shared<libzarn::CStage>(&window);
    libzarn::CDisplayObjectsCreator* pCreator = libzarn::CBoss::GetInstance()->GetDisplayObjectsCreator();
    spStage->AddChild(pCreator->CreateDisplayObjectFromDefWithChildren(
                          ParseText(R"({"type": "group", "id": "bundlesHost", "width": 320, "height": 240})")),
                      true);
    CKtvVariant creation = ParseText(R"({"bundleType": "t", "bundlesInclusiveTags": ["t"],
        "pageContainerDefPrefix": "pg", "bundlesListDataProviderPrefix": "cells"})");
    if (const CKtvVariant* pItems = dbread::Find(input, "filterItems"))
        creation.AddToMap("bundlesFilterItems", CKtvVariant().CopyFrom(*pItems));
    upPage->SetCreationParams(creation);
    if (!upPage->Create(spStage->GetDisplayObjectPtr(std::string("bundlesHost")), &definitions))
        return;
    // The bundles are handed over before the page is shown, so it becomes visible with its list
    // already set.
    upPage->ShowBundles(&vecBundles, 1);
    upPage->Show(true);
    auto* pSet = upPage->GetCurrentSet();
    libzarn::CListView* pList = pSet ? pSet->pBundlesList : nullptr;
    const std::shared_ptr<CBonusShopBundlesListViewDataProvider>& spGrid = upPage->GetProvider();
    // Without a list or a grid there are no rows to fill or click.
    if (!pList || !spGrid)
        return;
    ktvpokerlib::CKtvStageLock lock(spStage.get());
    const int nRows = spGrid->GetCount();
    std::shared_ptr<libzarn::IDisplayObject> spRecycled;
    // Only a row of view type 0 is kept and offered for reuse, and only to another row of that
    // type. Other rows are requested with null, so a tile row is never rebuilt from an object of a
    // different kind.
    for (int i = 0; i < nRows && static_cast<size_t>(i) < MAX_ROWS; ++i)
        if (auto spRow = spGrid->GetDisplayObject(i, spGrid->GetItemViewType(i) == 0 ? spRecycled : nullptr))
            if (spGrid->GetItemViewType(i) == 0)
                spRecycled = spRow;
    using MC = libzarn::CMeasureConstraint;
    // Gives the list a size and position before the clicks, the same 300 by 200 at x 10 that its
    // definition states.
    pList->Measure(MC::Make(300, MC::EXACTLY), MC::Make(200, MC::EXACTLY));
    pList->Layout(10, 0, 310, 200);
    const CKtvVariant* pClicks = dbread::Find(input, "clicks");
    for (size_t i = 0; i < std::min(dbread::VectorSize(pClicks), MAX_CLICKS); ++i) {
        const CKtvVariant& click = *dbread::At(*pClicks, i);
        // The remainder keeps the selection within the grid: 9 with 4 rows selects row 1. An empty
        // grid skips this, which avoids dividing by zero, but the click is still sent.
        if (nRows > 0)
            pList->SetSelectedPositionInt(static_cast<int>(dbread::UInt(dbread::Find(click, "selection")) %
                                                           static_cast<uint32_t>(nRows)));
        // The click is passed on as it came, so the page has to cope with a payload of any kind.
        // The row it acts on was set on the list just before.
        upPage->OnMessage(pList, libzarn::ZRM_ITEM_SELECTED_CLICKED, click);
        CheckAsked(window, *upPage);
        // Sent after the check, so the click is compared with the items and points as it left
        // them, not as the page may change them in answer to this message.
        if (dbread::Bool(dbread::Find(click, "broadcast")))
            upPage->OnMessage(nullptr, 108693, CKtvVariant());
    }
    upPage->Show(false);
}

// Runs every default page class on the same tables and bundles, with a new page object for each.
void RunPages(CFuzzDatabase& database, const CKtvVariant& input)
{
    database.cashGames.Update(Payload(input, "cashgames"));
    database.queues.UpdateBatch(Payload(input, "games"));
    // The input calls the value "points" while the table is given "balance", so Payload, which
    // keeps the key's name, does not fit here. Without the key the balance is not set.
    if (const CKtvVariant* pPoints = dbread::Find(input, "points")) {
        CKtvVariant payload;
        payload.AddToMap("balance", CKtvVariant().CopyFrom(*pPoints));
        database.balance.UpdateBonusPoints(payload);
    }
    IBonusShopBundlesCategoryView::Bundles vecBundles;
    const CKtvVariant* pBundles = dbread::Find(input, "bundles");
    // The records are taken straight from the input, not through the bundles table, so the pages
    // also meet records that are not maps. The pointers remain valid because the input outlives
    // the pages; null entries are left out.
    for (size_t i = 0; i < std::min<size_t>(dbread::VectorSize(pBundles), 256); ++i)
        if (const CKtvVariant* pBundle = dbread::At(*pBundles, i))
            vecBundles.push_back(pBundle);
    CKtvVariant varDefinitions = PageDefinitions();
    CKtvObject definitions(&varDefinitions.AsMap());
    std::map<int32_t, View::PageFactory> factories;
    // Fills a local map with the real pages, independent of the reading pages registered with the
    // view at start-up.
    FillDefaultBonusShopCategoryPages(factories);
    for (auto& [nClass, factory] : factories) {
        std::unique_ptr<IBonusShopBundlesCategoryView> upView = factory();
        auto* pPage = dynamic_cast<CBonusShopBundlesViewPage*>(upView.get());
        Check(pPage != nullptr, "every bundle page class is a bundle page");
        // Ownership moves to a pointer of the derived type. The cast is checked before the
        // release, so a page of another class is reported while it still has an owner.
        upView.release();
        RunPage(std::unique_ptr<CBonusShopBundlesViewPage>(pPage), input, vecBundles, definitions);
    }
    database.cashGames.Reset();
    database.queues.Reset();
    database.balance.Reset();
}

// Kept under its concrete type so that the runners can fill the tables, while the application
// receives the same object as its database.
std::shared_ptr<CFuzzDatabase> g_spDatabase;

} // namespace

// libFuzzer calls this once before the first input, so what is set up here is shared by all
// inputs.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance();
    if (pBoss && !pBoss->GetDisplayObjectsCreator())
        pBoss->SetDisplayObjectsCreator(new libzarn::CDisplayObjectsCreator());
    g_spDatabase = std::make_shared<CFuzzDatabase>();
    CKtvPokerLibApplicationFactory::SetAppDatabase(g_spDatabase);
    // Replaces the pages for classes 1 to 6 in the view, so the filter tree runs with pages that
    // only read their lists.
    for (int32_t nClass = 1; nClass <= 6; ++nClass)
        View::RegisterCategoryPageFactory(nClass, [] { return std::make_unique<CReadingPage>(); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    // At least two bytes are needed: one to choose the mode and one of text.
    if (nSize < 2 || nSize > 65536)
        return 0;
    const CKtvVariant input = ParseText(std::string(reinterpret_cast<const char*>(pData + 1), nSize - 1));
    if (!dbread::IsMap(&input))
        return 0;
    // Any first byte chooses a mode by its parity, not just '0' and '1'. The cast to an unsigned
    // byte keeps the remainder from being negative: '/' gives -1, which becomes 255 and so selects
    // 1.
    switch (static_cast<uint8_t>(pData[0] - '0') % 2) {
    case 1:
        RunPages(*g_spDatabase, input);
        break;
    default:
        RunFilterTree(*g_spDatabase, input);
        break;
    }
    return 0;
}
