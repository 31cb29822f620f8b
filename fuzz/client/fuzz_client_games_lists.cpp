// The games-selector lists under input of any kind, chosen by the first byte (the rest is a JSON map):
// 0 the page frame: "supportedPages", "types" and a stored value under the last-visited key, then showings and
//   "picks" from the pager strip; 1 the games list rows: "childrenPatterns", "colors" and "items" drawn with and
//   without recycled rows; 2 the cash-games list: "games", "tickets", "pool" and "exclusions" into the real tables,
//   then "filters" and refreshes; 3 the play sub-page: a stored value under "settingsStoreKey", "showData", and
//   "clicks" (4098 payloads), "ops" (514, 4097) in sequence; 4 the cash games play sub-page's daily-specials
//   countdown: "games" into the cash-games table, today's "event" ("id", "start", "end" of any size, 2^63 among
//   them), the "promoted" game ids and a "leader", then "ticks" (server-clock seconds, each a countdown timer tick)
//   and "ops" (109033, 109036, 110239 with "selectGameId", 4097) in sequence; 5 the sit-and-go play sub-page under
//   queue records of any kind (fuzz/client/support/CSngQueuesFuzzRun.h); 6 the games pages: "page" (multiplier,
//   cash, sit-and-go, tournaments), "supportedPages", "games" and "queues" into the real tables, then "messages"
//   ({"id": 0 to 3 for 110239, 110208, 110250, 110206, "payload", "repeatTags" up to 10,000, "hide"}) shown or
//   hidden; 7 the levelled cash and multiplier play sub-pages (fuzz/client/support/CVortan20FuzzRun.h). The
//   selector is the first byte as a digit ('0' is 0).
// Never a crash or undefined behaviour; every selected position is -1 or in range; a posted play payload carries
// an item's id; never more sub-page instances of a type than available pages of that type; the countdown's digit
// cells show only 0 to 9 or nothing, and its timer runs at 1000 ms or not at all; a page's chosen sub-page is in
// range or unchanged, and only a play sub-page (type 1) is handed a "gameId".

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "client/lobby/gamesSelector/CLobbyGameSelectorGenericPlaySubPage.h"
#include "client/lobby/gamesSelector/CLobbyGamesSelectorDynamicSubPagesContainerPageBase.h"
#include "client/lobby/gamesSelector/CLobbyGamesSelectorGamesListDataProvider.h"
#include "client/lobby/gamesSelector/pages/CLobbyGamesSelectorGamesPageBase.h"
#include "client/lobby/gamesSelector/pages/cashGames/CLobbyGameSelectorCashGamesPlaySubPage.h"
#include "client/lobby/gamesSelector/pages/cashGames/CLobbyGamesSelectorCashGamesListDataProvider.h"
#include "client/lobby/gamesSelector/pages/cashGames/CLobbyGamesSelectorCashGamesPage.h"
#include "client/lobby/gamesSelector/pages/mttGames/CLobbyGamesSelectorMttPage.h"
#include "client/lobby/gamesSelector/pages/sngGames/CLobbyGamesSelectorSngPage.h"
#include "client/lobby/gamesSelector/pages/zentrixGames/CLobbyGamesSelectorZenTrixPage.h"
#include "client/lobby/mtt/detached/IDetachedSpecificMttLobbyService.h"
#include "client/tests/lobby/gamesSelector/support/CRecordingSubPage.h"
#include "fuzz/client/support/CSngQueuesFuzzRun.h"
#include "fuzz/client/support/CVortan20FuzzRun.h"
#include "framework/app/CBoss.h"
#include "framework/app/CDisplayObjectsCreator.h"
#include "framework/displayobj/lists/CListView.h"
#include "framework/displayobj/lists/CPagerStrip.h"
#include "framework/displayobj/pages/CPageSwitch.h"
#include "framework/stage/CStage.h"
#include "framework/tests/displayobj/support/CRecordingWindow.h"
#include "fuzz/support/CFuzzCheck.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/db/tables/account/CKtvPokerTokenData.h"
#include "pokerlib/db/tables/lobby/CKtvPokerDBCashGamesTable.h"
#include "pokerlib/db/tables/lobby/CKtvPokerDBCashGamesTicketsTable.h"
#include "pokerlib/db/tables/lobby/CKtvPokerDBSNGQueuesTable.h"
#include "pokerlib/db/tables/settings/CKtvCommonDBAppConfigTable.h"
#include "pokerlib/db/tables/settings/CKtvCommonDBUserSettingsTable.h"
#include "pokerlib/db/tables/settings/CKtvPokerGamesExclusionByJurisdictionHelperTable.h"
#include "pokerlib/db/tables/tournaments/CKtvPokerDBTournamentTicketsTable.h"
#include "pokerlib/displayobject/controls/CDigitalDigitCell.h"
#include "pokerlib/tests/support/CFakePromotions.h"
#include "pokerlib/tests/support/CStubAppDatabase.h"
#include "pokerlib/utils/CDateTimeUtil.h"
#include "shared/defparser/CKtvDefinitionParser2.h"
#include "shared/variant/CKtvObject.h"

namespace dbread = ktvpokerlib::dbread;

namespace {

// The runs state their rules through this object, called with a condition and the text of the rule
// it stands for. One input takes one run, which builds its own window, stage and definitions where
// it needs them and drives the lobby code with values read through dbread. The database, service
// query and fixed clock are shared by the whole process, so a run that changes the query, the
// clock or the installed database puts it back before it returns.
constexpr CFuzzCheck Check("fuzz_client_games_lists");
// Caps the loops driven by the input's lists of picks, clicks, ticks, operations and messages, so
// a long list can't make one input run without bound.
constexpr size_t MAX_STEPS = 24;

// Answers table queries with its own members, so the code under test works on real table classes.
// The members live as long as the database and so outlast one input; the runs that feed the
// cash-games table reset it first.
class CFuzzDatabase : public ktvpokertest::CStubAppDatabase {
public:
    bool QueryAppDBTable(const char* pszIID, void** ppTable) override
    {
        using namespace ktvpokerlib;
        // The pointer passes through void*, so each branch first casts to the exact interface
        // asked for. With several base classes an interface can sit at another address than the
        // object, and a caller reading the void* back as that interface would otherwise get a
        // wrong address.
        void* pTable = nullptr;
        if (std::strcmp(pszIID, IKtvCommonDBAppConfigTable::IID) == 0)
            pTable = static_cast<IKtvCommonDBAppConfigTable*>(&config);
        else if (std::strcmp(pszIID, IKtvPokerTokenData::IID) == 0)
            pTable = static_cast<IKtvPokerTokenData*>(&token);
        else if (std::strcmp(pszIID, IKtvCommonDBUserSettingsTable::IID) == 0)
            pTable = static_cast<IKtvCommonDBUserSettingsTable*>(&settings);
        else if (std::strcmp(pszIID, IKtvPokerGamesExclusionByJurisdictionHelperTable::IID) == 0)
            pTable = static_cast<IKtvPokerGamesExclusionByJurisdictionHelperTable*>(&exclusion);
        else if (std::strcmp(pszIID, IKtvPokerDBCashGamesTable::IID) == 0)
            pTable = static_cast<IKtvPokerDBCashGamesTable*>(&cashGames);
        else if (std::strcmp(pszIID, IKtvPokerDBCashGamesTicketsTable::IID) == 0)
            pTable = static_cast<IKtvPokerDBCashGamesTicketsTable*>(&tickets);
        // An id outside the list gives false and leaves the caller's pointer untouched.
        if (!pTable)
            return false;
        *ppTable = pTable;
        return true;
    }
    ktvpokerlib::CKtvCommonDBAppConfigTable config;
    ktvpokerlib::CKtvPokerTokenData token;
    ktvpokerlib::CKtvCommonDBUserSettingsTable settings;
    ktvpokerlib::CKtvPokerGamesExclusionByJurisdictionHelperTable exclusion;
    ktvpokerlib::CKtvPokerDBCashGamesTable cashGames;
    ktvpokerlib::CKtvPokerDBCashGamesTicketsTable tickets;
};

// Filled by LLVMFuzzerInitialize and the installed database for every run except the games pages,
// which install their own and then put this one back.
std::shared_ptr<CFuzzDatabase> g_spDatabase;

// A recording window that keeps the payloads too.
class CPayloadWindow : public ktvtest::CRecordingWindow {
public:
    using CRecordingWindow::CRecordingWindow;
    // Stores the id and payload before the base class records the message, so CheckPlays can later
    // look inside what was posted and not just see that something was.
    void PostDisplayObjectMessage(const std::shared_ptr<libzarn::IDisplayObject>& target, int id,
                                  const CKtvVariant& payload) override
    {
        vecPayloads.emplace_back(id, CKtvVariant().CopyFrom(payload));
        CRecordingWindow::PostDisplayObjectMessage(target, id, payload);
    }
    std::vector<std::pair<int, CKtvVariant>> vecPayloads;
};

// Turns text into a variant and gives an empty one when the parser throws, dropping whatever was
// read up to then. The length is passed beside the pointer, so a zero byte inside the input
// doesn't decide where the text ends.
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

// The base definitions with the input's value under a key, when it has one.
CKtvVariant DefinitionsWith(const char* pszBase, const char* pszKey, const CKtvVariant* pValue)
{
    CKtvVariant definitions = ParseText(pszBase);
    // A null value leaves the key out altogether, so the code under test meets a missing
    // definition and not an empty one.
    if (pValue)
        definitions.AddToMap(pszKey, CKtvVariant().CopyFrom(*pValue));
    return definitions;
}

// A stage of a recording window with a host group of the given id.
std::shared_ptr<libzarn::CStage> MakeStage(ktvtest::CRecordingWindow& window, const char* pszHostId)
{
    // The stage gets the window's address, so the window must outlive it. The runs keep to this by
    // declaring the window before the stage, since locals are destroyed in reverse order.
    auto spStage = std::make_shared<libzarn::CStage>(&window);
    libzarn::CDisplayObjectsCreator* pCreator = libzarn::CBoss::GetInstance()->GetDisplayObjectsCreator();
    // The host id is spliced into the JSON between the quotes. The caller later passes the same id
    // to GetDisplayObjectPtr to find the parent for its page, so the two strings must match.
    spStage->AddChild(pCreator->CreateDisplayObjectFromDefWithChildren(ParseText(
                          std::string(R"({"type": "group", "width": 320, "height": 240, "id": ")") + pszHostId + "\"}")),
                      true);
    return spStage;
}

void CheckPosition(int nPosition, int nCount)
{
    // An empty list counts as having one place, so 0 is accepted there as well as -1. With a count
    // of 0, position 1 fails; with a count of 3, positions 0 to 2 pass and 3 fails.
    Check(nPosition == -1 || (nPosition >= 0 && nPosition < std::max(nCount, 1)), "a selected position is -1 or in range");
}

// ---- 0: the page frame

constexpr const char* FRAME_DEFINITIONS = R"({
  "defFuzzPageLandscape": {"type": "group", "id": "fuzzPage", "width": 320, "height": 240, "children": [
    {"type": "pagerstrip", "id": "fuzzPagePagerStrip", "width": 320, "height": 40},
    {"type": "pageswitch", "id": "fuzzPagePageSwitch", "y": 40, "width": 320, "height": 200, "pageChangeTime": 50}]},
  "defFuzzTabsDataProviderConfig": {"childrenPatterns": {"landscape": {"text": "0"}}},
  "defFuzzTabsDataProviderItemLandscape": {"type": "group", "width": 80, "height": 40,
    "children": [{"type": "text", "width": 80, "height": 40}]},
  "fuzzSetup": {"msgIdPageShow": 120701, "msgIdPageHide": 120702}})";

// The frame under test with recording sub-pages in place of real ones, so that the handling of the
// page list and the instance pools is exercised by itself. The number of page types comes from the
// input.
class CFuzzPage : public CLobbyGamesSelectorDynamicSubPagesContainerPageBase {
public:
    // Each sub-page gets a running number, also when its Create then fails. A failed one is
    // deleted here because the frame receives only nullptr and could not release it.
    ILobbyGameSelectorSubPage* CreateNewSubPageInstance(const __SSubPageData__& data) override
    {
        auto* pPage = new ktvclienttest::CRecordingSubPage(nCreated++);
        pPage->SetCreationParams(data.varCreationData);
        if (!pPage->Create(SubPagesContainer(), Definitions())) {
            delete pPage;
            return nullptr;
        }
        return pPage;
    }
    int GetSupportedPageTypesCount() const override { return nTypes; }
    int nTypes = 3;
    int nCreated = 0;
};

// Compares each pool with the list of available pages. With pages of types 0, 0 and 1, pool 0 may
// hold two instances and pool 1 one; an instance in a pool whose type has no page breaks the rule.
void CheckPools(CFuzzPage& page)
{
    for (const auto& [nType, pool] : page.GetSubPagePools()) {
        size_t nPages = 0;
        for (const auto& data : page.GetAvailablePages())
            nPages += data.nPageType == nType ? 1 : 0;
        // A list emptied by a reset keeps its instances for the next one, built from the same entries.
        if (!page.GetAvailablePages().empty())
            Check(pool.vecInstances.size() <= nPages, "no more instances of a type than its pages");
    }
    // A disconnection empties the list and leaves the page index until the page is hidden.
    if (!page.GetAvailablePages().empty())
        CheckPosition(page.GetCurrentPageIndex(), static_cast<int>(page.GetAvailablePages().size()));
}

void RunFrame(const CKtvVariant& input)
{
    ktvtest::CRecordingWindow window(libzarn::TSize<int>(320, 240));
    std::shared_ptr<libzarn::CStage> spStage = MakeStage(window, "fuzzHost");
    CKtvVariant definitions = ParseText(FRAME_DEFINITIONS);
    // The entries go into the section that the creation parameters name as
    // pagesSetupDataSectionId, and they must be there before Create and Show read the definitions.
    if (const CKtvVariant* pPages = dbread::Find(input, "supportedPages"))
        definitions.AsMap().at("fuzzSetup")->AddToMap("supportedPages", CKtvVariant().CopyFrom(*pPages));
    CKtvObject object(&definitions.AsMap());
    // The key is the one given below as keyInSettingsToStoreLastVisitedPage. The value has to be
    // in the table before the page is shown, or it could not affect which page is chosen first.
    if (const CKtvVariant* pStored = dbread::Find(input, "stored"))
        g_spDatabase->settings.SetValue("fuzzLastPage", *pStored);
    CFuzzPage page;
    // The default is 3 when the input names no count. Clamping turns -1 into 0 and 5000 into 200,
    // so the number of types stays bounded while zero types remains possible.
    page.nTypes = std::clamp(dbread::Int(dbread::Find(input, "types"), 3), 0, 200);
    page.SetCreationParams(ParseText(R"({"pageContainerDefPrefix": "defFuzzPage", "pagerStripDataProviderSuffix":
        "defFuzzTabs", "pagesSetupDataSectionId": "fuzzSetup", "keyInSettingsToStoreLastVisitedPage": "fuzzLastPage"})"));
    if (!page.Create(spStage->GetDisplayObjectPtr("fuzzHost"), &object))
        return;
    const CKtvVariant* pPicks = dbread::Find(input, "picks");
    // The second showing meets the pools and settings that the first one left behind, including
    // the effects of the disconnection and of being hidden, so reuse of instances is covered as
    // well as their creation.
    for (int nShowing = 0; nShowing < 2; ++nShowing) {
        page.Show(true);
        // The display set is fetched anew for each showing. When there is none, the picks are
        // skipped but the refresh and the checks still run.
        auto* pSet = page.GetCurrentDisplaySet();
        for (size_t n = 0; pSet && n < dbread::VectorSize(pPicks) && n < MAX_STEPS; ++n) {
            CKtvVariant pick;
            pick.AddToMap("selection", dbread::Int(dbread::At(*pPicks, n)));
            spStage->Lock();
            // The message is delivered by hand with the pager strip as its sender, so any
            // selection number reaches the page, even one the strip itself could not produce.
            page.OnMessage(pSet->spPagerStrip.get(), CFuzzPage::ZRM_ITEM_SELECTED_CLICKED, pick);
            // Only every second pick is allowed to finish its page change: 100 passed to
            // UpdateFrame is twice the pageChangeTime of 50. With picks 0 to 3, the moves settle
            // after picks 1 and 3, while picks 1 and 3 themselves arrive during a change.
            if ((n & 1) != 0 && pSet->spPageSwitch) {
                pSet->spPageSwitch->UpdateFrame(100);
                page.OnMessage(pSet->spPageSwitch.get(), CFuzzPage::ZRM_PAGE_CHANGE_COMPLETED,
                               CKtvVariant(pSet->spPageSwitch->GetSelectedPageIndex()));
            }
            spStage->Unlock();
            CheckPools(page);
        }
        // The disconnection comes after the first showing only, and the refresh that follows has
        // to rebuild the list from that state. The second showing refreshes an undisturbed list.
        if (nShowing == 0)
            page.OnMessage(nullptr, CFuzzPage::ZRM_KTVPOKERLIB_XMPP_USER_DISCONNECTED, CKtvVariant());
        page.RefreshAvailablePagesList();
        CheckPools(page);
        page.Show(false);
    }
}

// ---- 1: the games list rows

constexpr const char* ROWS_DEFINITIONS = R"({
  "defFuzzRowsDataProviderConfig": {"childrenPatterns": {"landscape": {"textGameName": "0", "textPlayers": "1",
    "image": "2", "highlight": "3", "auxImages": ["4", "0/0", "-1"]}}},
  "defFuzzRowsDataProviderItemLandscape": {"type": "group", "width": 300, "height": 30, "children": [
    {"type": "text"}, {"type": "text"}, {"type": "image"}, {"type": "quad"}, {"type": "image"}]}})";

// A row provider filled straight from the input instead of from a table. The play sub-page run
// uses it too, as the source of its list.
class CFuzzRows : public CLobbyGamesSelectorGamesListDataProvider {
public:
    // Takes at most 64 entries. A null entry becomes an empty variant and is not skipped, so row
    // numbers still match positions in the input.
    void Set(const CKtvVariant* pItems)
    {
        Items vec;
        for (size_t n = 0; n < dbread::VectorSize(pItems) && n < 64; ++n) {
            const CKtvVariant* pItem = dbread::At(*pItems, n);
            vec.push_back(std::make_shared<CKtvVariant>(pItem ? CKtvVariant().CopyFrom(*pItem) : CKtvVariant()));
        }
        SwapItems(std::move(vec));
    }
};

void RunRows(const CKtvVariant& input)
{
    CKtvVariant definitions = ParseText(ROWS_DEFINITIONS);
    // This reference points into the definitions, so the patterns and colours added below change
    // them in place, before the object is built and the provider reads them.
    CKtvVariant& config = *definitions.AsMap().at("defFuzzRowsDataProviderConfig");
    if (const CKtvVariant* pPatterns = dbread::Find(input, "childrenPatterns"))
        config.AddToMap("childrenPatterns", CKtvVariant().CopyFrom(*pPatterns));
    if (const CKtvVariant* pColors = dbread::Find(input, "colors"))
        config.AddToMap("colors", CKtvVariant().CopyFrom(*pColors));
    CKtvObject object(&definitions.AsMap());
    auto spRows = std::make_shared<CFuzzRows>();
    // Refusing a configuration is an allowed outcome, so the run just ends here.
    if (!spRows->Initialize(&object, "defFuzzRows"))
        return;
    spRows->Set(dbread::Find(input, "items"));
    const int nCount = spRows->GetCount();
    std::shared_ptr<libzarn::IDisplayObject> spRecycled;
    // Starts one before the first row and ends one past the last, so both edges are asked for.
    // With two items the indexes are -1, 0, 1 and 2, and only 0 and 1 may give a row.
    for (int n = -1; n <= nCount; ++n) {
        // Odd indexes offer the last row received for reuse and even ones ask without it, so both
        // ways of making a row are mixed within one list. Nothing has been received yet at -1, so
        // that call passes null too.
        std::shared_ptr<libzarn::IDisplayObject> spRow = spRows->GetDisplayObject(n, (n & 1) ? spRecycled : nullptr);
        Check((n >= 0 && n < nCount) || !spRow, "no row outside the list");
        if (spRow) {
            // Rows 0, 3, 6 and so on are marked selected. A reused row may therefore carry either
            // state into its next use.
            spRow->SetSelectedState((n % 3) == 0);
            spRecycled = spRow;
        }
        // The id is also asked for outside the list. The position found for it need not be n,
        // since items may share an id; it must only be -1 or a place in the list.
        const int nId = spRows->GetItemId(n);
        CheckPosition(spRows->GetPositionByItemId(nId), nCount);
    }
}

// ---- 2: the cash-games list

void RunCash(const CKtvVariant& input)
{
    CFuzzDatabase& db = *g_spDatabase;
    // Both tables outlive the input, so without the resets the games and tickets of an earlier
    // input would show up in this list and a failure could not be repeated from its input alone.
    db.cashGames.Reset();
    db.tickets.Reset();
    if (const CKtvVariant* pGames = dbread::Find(input, "games")) {
        CKtvVariant payload;
        // The table takes its games under the "cashgames" key, so the bare list from the input is
        // wrapped in a map first. Tickets are wrapped the same way under "cgtickets".
        payload.AddToMap("cashgames", CKtvVariant().CopyFrom(*pGames));
        db.cashGames.Update(payload);
    }
    // The pool update comes after the games, so it meets a table that already has its entries.
    if (const CKtvVariant* pPool = dbread::Find(input, "pool"))
        db.cashGames.UpdatePool(*pPool);
    if (const CKtvVariant* pTickets = dbread::Find(input, "tickets")) {
        CKtvVariant payload;
        payload.AddToMap("cgtickets", CKtvVariant().CopyFrom(*pTickets));
        db.tickets.Update(payload, false);
    }
    // Passed on even when the input has no exclusions, so a null pointer is one of the tested
    // cases and the exclusions of an earlier input are not knowingly kept. The jurisdiction is
    // fixed, so entries must name "DK" to concern this run.
    db.exclusion.UpdateExclusionsData(dbread::Find(input, "exclusions"));
    db.exclusion.SetCurrentJurisdiction("DK");
    // Without "config" in the input the provider finds only the row template and no configuration
    // entry at all.
    const CKtvVariant definitions = DefinitionsWith(R"({"defFuzzCashDataProviderItemLandscape": {"type": "group"}})",
                                                    "defFuzzCashDataProviderConfig", dbread::Find(input, "config"));
    CKtvObject object(&definitions.AsMap());
    auto spCash = std::make_shared<CLobbyGamesSelectorCashGamesListDataProvider>();
    if (!spCash->Initialize(&object, "defFuzzCash"))
        return;
    const CKtvVariant* pFilters = dbread::Find(input, "filters");
    // Up to eight filters are set one after another on the same provider, so each rebuild starts
    // from the previous filter's rows. The second argument alternates, true for filters 0, 2, 4
    // and 6.
    for (size_t n = 0; n < dbread::VectorSize(pFilters) && n < 8; ++n) {
        const CKtvVariant* pFilter = dbread::At(*pFilters, n);
        spCash->SetCashGamesFilter(pFilter ? *pFilter : CKtvVariant(), (n & 1) == 0);
        spCash->NotifyObserversOnChanged();
        for (int i = 0; i < spCash->GetCount(); ++i) {
            const int nId = spCash->GetItemId(i);
            // The sign is tested before the cast. An id of -1 would otherwise turn into 4294967295
            // and be looked up as if it were a game.
            Check(nId >= 0 && db.cashGames.IsCashGameExist(static_cast<uint32_t>(nId)), "rows are games of the table");
            const CKtvVariant item = spCash->GetItem(i);
            // Whatever type the game's own numbers had in the input, the row's "players" must be
            // present and be a string.
            const CKtvVariant* pPlayers = dbread::Find(item, "players");
            Check(pPlayers && pPlayers->GetType() == CKtvVariant::Type::STRING, "players is a text");
        }
    }
}

// ---- 3: the play sub-page

constexpr const char* PLAY_DEFINITIONS = R"({
  "defFuzzPlayLandscape": {"type": "group", "id": "fuzzPlay", "width": 320, "height": 200, "children": [
    {"type": "listview", "id": "fuzzPlayGamesListView", "width": 320, "height": 150},
    {"type": "button", "id": "fuzzPlayButtonPlay", "y": 160, "width": 80, "height": 30}]},
  "defFuzzPlayRowsDataProviderConfig": {},
  "defFuzzPlayRowsDataProviderItemLandscape": {"type": "group", "width": 300, "height": 30}})";

// The generic play sub-page with rows from the input. pItems must be set before Create, because
// the provider is filled when the page asks for it, and it points into the input, which has to
// outlive that call.
class CFuzzPlay : public CLobbyGameSelectorGenericPlaySubPage {
public:
    std::unique_ptr<__SDisplayObjectsSet__> CreateDisplayObjectsSet() override
    {
        return std::make_unique<__SDisplayObjectsSet__>();
    }
    std::shared_ptr<CLobbyGamesSelectorGamesListDataProvider>
    CreateGamesListDataProvider(CKtvObject* pDefinitions, const TKtvString<char>& strSuffix) override
    {
        auto spRows = std::make_shared<CFuzzRows>();
        if (!spRows->Initialize(pDefinitions, strSuffix))
            return nullptr;
        spRows->Set(pItems);
        // The second reference lets the checks read the same rows that the page works with.
        spList = spRows;
        return spRows;
    }
    void UpdatePageVisibleData() override {}
    const CKtvVariant* pItems = nullptr;
    std::shared_ptr<CFuzzRows> spList;
};

// Collects the ids of all rows and then looks at each posted message with the play id. With rows 7
// and 9, a payload of {"id": 9} passes and {"id": 8} fails. When nPlayId is 0 or less, no message
// counts as a play.
void CheckPlays(CPayloadWindow& window, CFuzzPlay& page, int nPlayId)
{
    std::set<int64_t> setIds;
    bool bListOrMapId = false;
    for (int n = 0; n < page.spList->GetCount(); ++n) {
        const CKtvVariant item = page.spList->GetItem(n);
        if (const CKtvVariant* pId = dbread::Find(item, "id")) {
            // Plain ids are compared as the numbers that dbread::Int64 reads from them, on both
            // sides. Lists and maps have no such number, so only their presence is noted.
            if (dbread::IsScalar(pId))
                setIds.insert(dbread::Int64(pId));
            else
                bListOrMapId = true;
        }
    }
    for (const auto& [nId, payload] : window.vecPayloads) {
        if (nPlayId <= 0 || nId != nPlayId)
            continue;
        // Without a parameter map the payload is the item's id itself, which may be a map of its own.
        const CKtvVariant* pInner = payload.GetType() == CKtvVariant::Type::MAP ? dbread::Find(payload, "id") : nullptr;
        const CKtvVariant* pId = pInner ? pInner : &payload;
        // For a list or map the rule is weaker: it is enough that some row has an id of that kind,
        // since the contents are not compared.
        if (!dbread::IsScalar(pId)) {
            Check(bListOrMapId, "a play carries an item's id");
            continue;
        }
        Check(setIds.count(dbread::Int64(pId)) != 0, "a play carries an item's id");
    }
}

void RunPlay(const CKtvVariant& input)
{
    CPayloadWindow window(libzarn::TSize<int>(320, 240));
    std::shared_ptr<libzarn::CStage> spStage = MakeStage(window, "fuzzPlayHost");
    CKtvVariant definitions = ParseText(PLAY_DEFINITIONS);
    CKtvObject object(&definitions.AsMap());
    // Stored under the same key that the show parameters name as settingsStoreKey, and before
    // Show, so that the page can find an earlier game there.
    if (const CKtvVariant* pStored = dbread::Find(input, "stored"))
        g_spDatabase->settings.SetValue("fuzzLastGame", *pStored);
    CFuzzPlay page;
    page.pItems = dbread::Find(input, "items");
    page.SetCreationParams(ParseText(R"({"pagerStripDataProviderSuffix": "defFuzzPlayRows",
        "pageContainerDefPrefix": "defFuzzPlay"})"));
    if (!page.Create(spStage->GetDisplayObjectPtr("fuzzPlayHost"), &object))
        return;
    // These are the defaults; entries of "showData" are added afterwards. The input may name
    // another play message, which is why the final check asks the page for its message id and does
    // not rely on 210256.
    CKtvVariant showData = ParseText(R"({"playButtonMessage": 210256, "settingsStoreKey": "fuzzLastGame"})");
    if (const CKtvVariant* pShow = dbread::Find(input, "showData"); dbread::IsMap(pShow)) {
        // A key whose value is null is passed on with an empty variant, so the page still sees the
        // key.
        for (const auto& [strKey, spValue] : pShow->AsMap())
            showData.AddToMap(strKey.c_str(), spValue ? CKtvVariant().CopyFrom(*spValue) : CKtvVariant());
    }
    page.SetShowParams(showData);
    spStage->Lock();
    page.Show(true);
    spStage->Unlock();
    auto* pSet = page.GetCurrentDisplaySet();
    libzarn::CListView* pList = pSet ? pSet->spListView.get() : nullptr;
    const CKtvVariant* pClicks = dbread::Find(input, "clicks");
    const CKtvVariant* pOps = dbread::Find(input, "ops");
    // Runs to the end of the longer list, up to MAX_STEPS. Step n does click n and then operation
    // n, so with 2 clicks and 5 operations the last three steps have operations only.
    for (size_t n = 0; pList && n < MAX_STEPS && (n < dbread::VectorSize(pClicks) || n < dbread::VectorSize(pOps));
         ++n) {
        if (const CKtvVariant* pClick = pClicks ? dbread::At(*pClicks, n) : nullptr) {
            spStage->Lock();
            // The list's own selection is moved before the message is sent, as it would be for a
            // real click. A payload without "selection" gives -1.
            pList->SetSelectedItem(dbread::Int(dbread::Find(*pClick, "selection"), -1));
            spStage->Unlock();
            page.OnMessage(pList, CFuzzPlay::ZRM_ITEM_SELECTED_CLICKED, *pClick);
        }
        const int nOp = pOps ? dbread::Int(dbread::At(*pOps, n)) : 0;
        // The sender matters as much as the id: a click comes from the play button, a selection
        // from the list, and any other operation from nobody. Operation 0 stands for none.
        if (nOp == CFuzzPlay::ZRM_LCLICK_END)
            page.OnMessage(pSet->spButtonPlay.get(), nOp, CKtvVariant());
        else if (nOp != 0)
            page.OnMessage(nOp == CFuzzPlay::ZRM_ITEM_SELECTED ? pList : nullptr, nOp, CKtvVariant());
        CheckPosition(pList->GetSelectedItemPosition(), page.spList->GetCount());
    }
    // Looks at everything posted since the window was made, so plays sent during the showing
    // itself count as well as those caused by clicks.
    CheckPlays(window, page, page.GetPlayMessageId());
    spStage->Lock();
    page.Show(false);
    spStage->Unlock();
}

// ---- 4: the cash games play sub-page's countdown

constexpr const char* COUNTDOWN_DEFINITIONS = R"({
  "defFuzzCashPlayLandscape": {"type": "group", "id": "fzc", "width": 320, "height": 200, "children": [
    {"type": "listview", "id": "fzcGamesListView", "width": 160, "height": 150},
    {"type": "button", "id": "fzcButtonPlay", "y": 160, "width": 80, "height": 30},
    {"type": "button", "id": "fzcButtonDailySpecialsPromoInfo", "width": 20, "height": 20},
    {"type": "group", "id": "fzcContainerStakeBuyInInfo"}, {"type": "group", "id": "fzcContainerGameInfo2"},
    {"type": "group", "id": "fzcContainerDailySpecialsPromoLeaderData", "children": [
      {"type": "text", "id": "fzcTextDailySpecialsPromoLeaderTitle"},
      {"type": "text", "id": "fzcTextDailySpecialsPromoLeaderAlias"}]},
    {"type": "group", "id": "fzcGameStartCountdownLayout", "children": [
      {"type": "digitaldigit", "id": "fzcGameStartCountdownDigit0"},
      {"type": "digitaldigit", "id": "fzcGameStartCountdownDigit1"},
      {"type": "digitaldigit", "id": "fzcGameStartCountdownDigit2"},
      {"type": "digitaldigit", "id": "fzcGameStartCountdownDigit3"},
      {"type": "digitaldigit", "id": "fzcGameStartCountdownDigit4"}]}]},
  "defFuzzCashRowsDataProviderConfig": {},
  "defFuzzCashRowsDataProviderItemLandscape": {"type": "group", "width": 160, "height": 30}})";

// Called after the showing and after every step, because both the digits and the timer can change
// with any message. A page without a display set has nothing to check.
void CheckCountdown(CLobbyGameSelectorCashGamesPlaySubPage& page)
{
    const auto* pSet = page.GetCashDisplaySet();
    if (!pSet)
        return;
    for (const auto& spCell : pSet->vecCountdownDigits) {
        // A digit of 0, the number and not the character '0', means a blank cell.
        const char cDigit = spCell->GetDigit();
        Check(cDigit == 0 || (cDigit >= '0' && cDigit <= '9'), "a countdown cell shows a digit or nothing");
    }
    if (pSet->spGameStartCountdownLayout) {
        // A value of 0 means that no timer is set.
        const long long llTimer = pSet->spGameStartCountdownLayout->GetTimerSetValue();
        Check(llTimer == 0 || llTimer == CLobbyGameSelectorCashGamesPlaySubPage::COUNTDOWN_INTERVAL_MS,
              "the countdown's timer runs at its period or not at all");
    }
}

// The event's fields as the input gives them: numbers of any size, 2^63 among them.
std::shared_ptr<ktvpokertest::CFakeDailySpecialsItem::EventRecord> CountdownEvent(const CKtvVariant* pEvent)
{
    // Anything but a map means that there is no event today, which the page must cope with too.
    if (!dbread::IsMap(pEvent))
        return nullptr;
    auto spEvent = std::make_shared<ktvpokertest::CFakeDailySpecialsItem::EventRecord>();
    spEvent->nId = dbread::Int(dbread::Find(*pEvent, "id"));
    // Read as unsigned so that 9223372036854775808, which is 2^63 and one more than a signed
    // 64-bit number can hold, keeps its value. Nothing orders the two times, so an event may end
    // before it starts.
    spEvent->ullStart = dbread::UInt64(dbread::Find(*pEvent, "start"));
    spEvent->ullEnd = dbread::UInt64(dbread::Find(*pEvent, "end"));
    spEvent->nEventTableType = 0;
    return spEvent;
}

// A server time to freeze the clock at: 0 would let it run, so it stands for 1.
void FreezeClock(int64_t llNow)
{
    ktvpokerlib::CDateTimeUtil::SetFixedTime(llNow == 0 ? 1 : llNow);
}

using CashPlay = CLobbyGameSelectorCashGamesPlaySubPage;

// Sends ticks and operations in step, tick n before operation n, until the longer list ends.
// Without a countdown layout no step is taken.
void RunCountdownSteps(CashPlay& page, libzarn::CStage& stage, const CKtvVariant& input,
                       ktvpokertest::CFakeDailySpecialsItem& daily)
{
    const auto* pSet = page.GetCashDisplaySet();
    libzarn::IDisplayObject* pLayout = pSet ? pSet->spGameStartCountdownLayout.get() : nullptr;
    const CKtvVariant* pTicks = dbread::Find(input, "ticks");
    const CKtvVariant* pOps = dbread::Find(input, "ops");
    for (size_t n = 0; pLayout && n < MAX_STEPS && (n < dbread::VectorSize(pTicks) || n < dbread::VectorSize(pOps));
         ++n) {
        if (const CKtvVariant* pTick = pTicks ? dbread::At(*pTicks, n) : nullptr) {
            // The clock moves before the timer message goes out, so the page works out the
            // countdown from this tick's time. Ticks are not sorted, so time may stand still, leap
            // ahead or run backwards.
            FreezeClock(dbread::Int64(pTick));
            page.OnMessage(pLayout, CLobbyGameSelectorCashGamesPlaySubPage::ZRM_TIMER, CKtvVariant());
        }
        const CKtvVariant* pOp = pOps ? dbread::At(*pOps, n) : nullptr;
        // An operation may be a bare number or a map with an "id"; the map form can carry further
        // fields such as "selection" or "selectGameId".
        const int nOp = dbread::IsMap(pOp) ? dbread::Int(dbread::Find(*pOp, "id")) : dbread::Int(pOp);
        if (nOp == CLobbyGameSelectorCashGamesPlaySubPage::ZRM_ITEM_SELECTED && pSet->spListView) {
            stage.Lock();
            pSet->spListView->SetSelectedItem(dbread::Int(dbread::Find(*pOp, "selection"), -1));
            stage.Unlock();
            page.OnMessage(pSet->spListView.get(), nOp, CKtvVariant());
        } else if (nOp == CashPlay::ZRM_KTVPOKERLIB_DAILY_SPECIALS_CURRENT_LEADER_UPDATED) {
            // Flips whether there is a leader before announcing the change, so repeated updates
            // take the page back and forth between the two states.
            daily.bLeader = !daily.bLeader;
            page.OnMessage(nullptr, nOp, CKtvVariant());
        } else if (nOp != 0) {
            // A map is sent whole as the payload, which is how "selectGameId" reaches the page.
            page.OnMessage(nullptr, nOp, dbread::IsMap(pOp) ? *pOp : CKtvVariant());
        }
        CheckCountdown(page);
        if (pSet->spListView)
            CheckPosition(pSet->spListView->GetSelectedItemPosition(), page.GetGamesListDataProvider()->GetCount());
    }
}

void RunCountdown(const CKtvVariant& input)
{
    libzarn::CDisplayObjectsCreator* pCreator = libzarn::CBoss::GetInstance()->GetDisplayObjectsCreator();
    // The creator belongs to the process and not to the run, so the type is registered by the
    // first input that gets here and found already present by later ones. It must be known before
    // the definitions with digit cells are built.
    if (!pCreator->IsObjectRegisteredByType("digitaldigit"))
        pCreator->Register("digitaldigit", &ktvpokerlib::CDigitalDigitCell::CreateWithInit);
    CFuzzDatabase& db = *g_spDatabase;
    db.cashGames.Reset();
    if (const CKtvVariant* pGames = dbread::Find(input, "games")) {
        CKtvVariant payload;
        payload.AddToMap("cashgames", CKtvVariant().CopyFrom(*pGames));
        db.cashGames.Update(payload);
    }
    ktvpokertest::CFakeDailySpecialsItem daily;
    daily.spToday = CountdownEvent(dbread::Find(input, "event"));
    const CKtvVariant* pPromoted = dbread::Find(input, "promoted");
    for (size_t n = 0; n < dbread::VectorSize(pPromoted) && n < 64; ++n)
        daily.AddTodayGame(0, dbread::UInt(dbread::At(*pPromoted, n)));
    // Only a plain value makes a leader, and its text becomes the alias. A list, a map or no entry
    // means no leader.
    daily.bLeader = dbread::IsScalar(dbread::Find(input, "leader"));
    daily.strLeaderAlias = dbread::String(dbread::Find(input, "leader"));
    // The same game, type and variant as the gameTypeFilter in the show parameters below; they
    // need to stay equal for the promotion to concern the games this page lists.
    daily.SetCashFilter("HoldEm", "NL", "trad");
    ktvpokertest::CFakePromotionsHelper promotions;
    promotions.pDaily = &daily;
    // The query holds a reference to a local object, so it must be cleared before this function
    // returns. A later lookup would otherwise reach a destroyed helper.
    CKtvPokerLibApplicationFactory::SetServiceQuery([&promotions](const char* pszIID, void** ppService) {
        if (std::strcmp(pszIID, ktvpokerlib::IPromotionsHelperService::IID) != 0)
            return false;
        *ppService = static_cast<ktvpokerlib::IPromotionsHelperService*>(&promotions);
        return true;
    });
    FreezeClock(dbread::Int64(dbread::Find(input, "now")));
    {
        // The inner block ends the life of the page, stage and window while the helper, the daily
        // item and the frozen clock are still in place, so anything the page does on destruction
        // still finds them. Within it the page is declared last and so goes first.
        ktvtest::CRecordingWindow window(libzarn::TSize<int>(320, 240));
        std::shared_ptr<libzarn::CStage> spStage = MakeStage(window, "fuzzCashHost");
        CKtvVariant definitions = ParseText(COUNTDOWN_DEFINITIONS);
        CKtvObject object(&definitions.AsMap());
        CLobbyGameSelectorCashGamesPlaySubPage page;
        page.SetCreationParams(ParseText(R"({"pagerStripDataProviderSuffix": "defFuzzCashRows",
            "pageContainerDefPrefix": "defFuzzCashPlay"})"));
        if (page.Create(spStage->GetDisplayObjectPtr("fuzzCashHost"), &object)) {
            page.SetShowParams(ParseText(R"({"playButtonMessage": 210256, "gameTypeFilter": {"game": "HoldEm",
                "type": "NL", "variant": "trad"}, "dailySpecialsPromo": {"alwaysVisibleInfoButton": true}})"));
            spStage->Lock();
            page.Show(true);
            spStage->Unlock();
            CheckCountdown(page);
            RunCountdownSteps(page, *spStage, input, daily);
            spStage->Lock();
            page.Show(false);
            spStage->Unlock();
        }
    }
    // Done on every path, also when Create failed, so the next input starts without this run's
    // helper and with the clock no longer fixed.
    CKtvPokerLibApplicationFactory::SetServiceQuery(nullptr);
    ktvpokerlib::CDateTimeUtil::SetFixedTime(0);
}

// ---- 6: the games pages

constexpr const char* PAGES_DEFINITIONS = R"({
  "defFuzzGamesPageLandscape": {"type": "group", "id": "fuzzGamesPage", "width": 320, "height": 240, "children": [
    {"type": "pagerstrip", "id": "fuzzGamesPagePagerStrip", "width": 320, "height": 40},
    {"type": "pageswitch", "id": "fuzzGamesPagePageSwitch", "y": 40, "width": 320, "height": 200,
     "pageChangeTime": 50}]},
  "defFuzzGamesTabsDataProviderConfig": {"childrenPatterns": {"landscape": {"text": "0"}}},
  "defFuzzGamesTabsDataProviderItemLandscape": {"type": "group", "width": 80, "height": 40,
    "children": [{"type": "text", "width": 80, "height": 40}]},
  "defFuzzCashPlayLandscape": {"type": "group", "id": "fuzzCashPlay", "width": 320, "height": 200, "children": [
    {"type": "listview", "id": "fuzzCashPlayGamesListView", "width": 320, "height": 150}]},
  "defFuzzCashListDataProviderConfig": {},
  "defFuzzCashListDataProviderItemLandscape": {"type": "group", "width": 300, "height": 30},
  "fuzzGamesSetup": {}})";
constexpr int PAGE_MESSAGES[] = {110239, 110208, 110250, 110206};
// Bounds the list that PagePayload builds. A short input can thus give a very long tag list
// without having to spell it out within the input's size limit.
constexpr size_t MAX_REPEATED_TAGS = 10000;

// The pages' tables beside the frame's.
class CPagesFuzzDatabase : public CFuzzDatabase {
public:
    bool QueryAppDBTable(const char* pszIID, void** ppTable) override
    {
        // The two extra tables are answered here and everything else by the base class. This is a
        // separate database object, so games fed to it don't appear in the one the other runs use.
        if (std::strcmp(pszIID, ktvpokerlib::IKtvPokerDBSNGQueuesTable::IID) == 0) {
            *ppTable = static_cast<ktvpokerlib::IKtvPokerDBSNGQueuesTable*>(&queues);
            return true;
        }
        if (std::strcmp(pszIID, ktvpokerlib::IKtvPokerDBTournamentTicketsTable::IID) == 0) {
            *ppTable = static_cast<ktvpokerlib::IKtvPokerDBTournamentTicketsTable*>(&tournamentTickets);
            return true;
        }
        return CFuzzDatabase::QueryAppDBTable(pszIID, ppTable);
    }
    ktvpokerlib::CKtvPokerDBSNGQueuesTable queues;
    ktvpokerlib::CKtvPokerDBTournamentTicketsTable tournamentTickets;
};

// Odd tournaments have a window of their own.
class CFuzzDetachedLobbies : public IDetachedSpecificMttLobbyService {
public:
    int OnMessage(libzarn::IDisplayObject*, int, const CKtvVariant&) override { return MESSAGE_PASSED_ON; }
    bool InitializeService(const CKtvVariant&) override { return true; }
    void DestroyService() override {}
    bool StartService() override { return true; }
    bool StopService() override { return true; }
    bool OpenTournamentView(uint64_t nId) override
    {
        // Opening is allowed only for an id that IsTournamentViewOpened has to answer with true. A
        // page that raises tournament 6 breaks the rule, while 7 is fine.
        Check(nId != 0 && (nId & 1) != 0, "only an open window is raised");
        return true;
    }
    bool IsTournamentViewOpened(uint64_t nId) override
    {
        Check(nId != 0, "tournament 0 is never asked for");
        return (nId & 1) != 0;
    }
};

// The numbers follow the "page" value of the input. The caller clamps it to 0 to 3, so the default
// case stands for 3.
std::unique_ptr<CLobbyGamesSelectorGamesPageBase> MakeGamesPage(int nKind)
{
    switch (nKind) {
    case 0:
        return std::make_unique<CLobbyGamesSelectorZenTrixPage>();
    case 1:
        return std::make_unique<CLobbyGamesSelectorCashGamesPage>();
    case 2:
        return std::make_unique<CLobbyGamesSelectorSngPage>();
    default:
        return std::make_unique<CLobbyGamesSelectorMttPage>();
    }
}

// The message's payload, its "tags" list repeated to the given length.
CKtvVariant PagePayload(const CKtvVariant& message)
{
    const CKtvVariant* pPayload = dbread::Find(message, "payload");
    CKtvVariant payload = pPayload ? CKtvVariant().CopyFrom(*pPayload) : CKtvVariant();
    // Clamped as a signed number before the cast: -5 becomes 0 here, but would become a huge count
    // if it were cast first.
    const size_t nRepeat = static_cast<size_t>(
        std::clamp<int64_t>(dbread::Int64(dbread::Find(message, "repeatTags")), 0, MAX_REPEATED_TAGS));
    const CKtvVariant* pTags = dbread::IsMap(&payload) ? dbread::Find(payload, "tags") : nullptr;
    const size_t nTags = dbread::VectorSize(pTags);
    // Also keeps the remainder below from dividing by zero when the payload has no tags.
    if (nRepeat == 0 || nTags == 0)
        return payload;
    CKtvVariant::VariantVector vecTags;
    // Goes round the given tags until the length is reached: two tags a and b with a count of 5
    // give a, b, a, b, a. A count below the number of tags shortens the list.
    for (size_t n = 0; n < nRepeat; ++n)
        vecTags.push_back(std::make_shared<CKtvVariant>(*dbread::At(*pTags, n % nTags)));
    // The new list is complete before it replaces the old one, because pTags points into this same
    // payload.
    payload.AddToMap("tags", CKtvVariant(std::move(vecTags)));
    return payload;
}

// The settled page switch's report, as its move ends.
void SettleGamesPage(CLobbyGamesSelectorGamesPageBase& page, libzarn::CStage& stage)
{
    auto* pSet = page.GetCurrentDisplaySet();
    // A hidden page has no move to finish, so it is left as it is.
    if (!page.GetVisible() || !pSet || !pSet->spPageSwitch)
        return;
    stage.Lock();
    // As in the frame run, 100 is twice the definitions' pageChangeTime of 50, so the switch has
    // arrived before its page index is reported.
    pSet->spPageSwitch->UpdateFrame(100);
    page.OnMessage(pSet->spPageSwitch.get(), CLobbyGamesSelectorGamesPageBase::ZRM_PAGE_CHANGE_COMPLETED,
                   CKtvVariant(pSet->spPageSwitch->GetSelectedPageIndex()));
    stage.Unlock();
}

// An index equal to the one before the message passes even when it lies outside the list, for
// instance -1 or an index left from a longer list. Only a newly chosen index has to be in range.
void CheckGamesPage(const CLobbyGamesSelectorGamesPageBase& page, int nBefore)
{
    const auto& vecPages = page.GetAvailablePages();
    const int nNow = page.GetCurrentPageIndex();
    Check(nNow == nBefore || (nNow >= 0 && static_cast<size_t>(nNow) < vecPages.size()),
          "the chosen sub-page is in range or unchanged");
    for (const auto& data : vecPages) {
        if (dbread::Find(data.varExternalParams, "gameId"))
            Check(data.nPageType == CLobbyGamesSelectorGamesPageBase::PAGE_TYPE_PLAY, "a game goes to a play sub-page");
    }
}

void FeedPagesTables(CPagesFuzzDatabase& db, const CKtvVariant& input)
{
    // The resets come first and don't depend on the input, so an input without "games" or "queues"
    // gets empty tables and not those of an earlier one.
    db.cashGames.Reset();
    db.queues.Reset();
    if (const CKtvVariant* pGames = dbread::Find(input, "games")) {
        CKtvVariant payload;
        payload.AddToMap("cashgames", CKtvVariant().CopyFrom(*pGames));
        db.cashGames.Update(payload);
    }
    if (const CKtvVariant* pQueues = dbread::Find(input, "queues")) {
        CKtvVariant payload;
        payload.AddToMap("games", CKtvVariant().CopyFrom(*pQueues));
        db.queues.UpdateBatch(payload);
    }
}

void RunGamesPage(CPagesFuzzDatabase& db, const CKtvVariant& input)
{
    ktvtest::CRecordingWindow window(libzarn::TSize<int>(320, 240));
    std::shared_ptr<libzarn::CStage> spStage = MakeStage(window, "fuzzGamesHost");
    CKtvVariant definitions = ParseText(PAGES_DEFINITIONS);
    if (const CKtvVariant* pPages = dbread::Find(input, "supportedPages"))
        definitions.AsMap().at("fuzzGamesSetup")->AddToMap("supportedPages", CKtvVariant().CopyFrom(*pPages));
    CKtvObject object(&definitions.AsMap());
    // The tables are filled before the page exists, so its creation and first showing already see
    // the input's games and queues.
    FeedPagesTables(db, input);
    std::unique_ptr<CLobbyGamesSelectorGamesPageBase> upPage =
        MakeGamesPage(std::clamp(dbread::Int(dbread::Find(input, "page")), 0, 3));
    upPage->SetCreationParams(ParseText(R"({"pageContainerDefPrefix": "defFuzzGamesPage",
        "pagerStripDataProviderSuffix": "defFuzzGamesTabs", "pagesSetupDataSectionId": "fuzzGamesSetup"})"));
    if (!upPage->Create(spStage->GetDisplayObjectPtr("fuzzGamesHost"), &object))
        return;
    upPage->Show(true);
    SettleGamesPage(*upPage, *spStage);
    const CKtvVariant* pMessages = dbread::Find(input, "messages");
    for (size_t n = 0; n < dbread::VectorSize(pMessages) && n < MAX_STEPS; ++n) {
        const CKtvVariant& message = *dbread::At(*pMessages, n);
        // Switches visibility over instead of only hiding: two such messages in a row hide the
        // page and show it again. The message itself is then sent in either state.
        if (dbread::Bool(dbread::Find(message, "hide")))
            upPage->Show(!upPage->GetVisible());
        // Taken after the visibility change, so an index that Show moved is not blamed on the
        // message.
        const int nBefore = upPage->GetCurrentPageIndex();
        // The remainder keeps any number inside the table of four messages: an id of 6 gives entry
        // 2, which is 110250.
        const size_t nId = static_cast<size_t>(dbread::UInt(dbread::Find(message, "id"))) % std::size(PAGE_MESSAGES);
        upPage->OnMessage(nullptr, PAGE_MESSAGES[nId], PagePayload(message));
        // Checked before the switch settles, so it judges what the message chose and not what the
        // completed move reports afterwards.
        CheckGamesPage(*upPage, nBefore);
        SettleGamesPage(*upPage, *spStage);
    }
    upPage->Show(false);
}

void RunGamesPages(const CKtvVariant& input)
{
    // Both objects are made by the first input that gets here and are then kept. Being static, the
    // detached service can be used in the query below without a capture, and no pointer to it can
    // outlive it.
    static const std::shared_ptr<CPagesFuzzDatabase> spDatabase = std::make_shared<CPagesFuzzDatabase>();
    static CFuzzDetachedLobbies detached;
    CKtvPokerLibApplicationFactory::SetAppDatabase(spDatabase);
    CKtvPokerLibApplicationFactory::SetServiceQuery([](const char* pszIID, void** ppService) {
        if (std::strcmp(pszIID, IDetachedSpecificMttLobbyService::IID) != 0)
            return false;
        *ppService = static_cast<IDetachedSpecificMttLobbyService*>(&detached);
        return true;
    });
    RunGamesPage(*spDatabase, input);
    // The frame's database and an empty query are put back after the page is gone, since
    // RunGamesPage destroys it on return. Other selectors then find what LLVMFuzzerInitialize
    // installed.
    CKtvPokerLibApplicationFactory::SetServiceQuery(nullptr);
    CKtvPokerLibApplicationFactory::SetAppDatabase(g_spDatabase);
}

} // namespace

// libFuzzer calls this once before the first input. The runs rely on it for the display object
// creator and for g_spDatabase, which they use without testing for null.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance();
    // An existing creator is kept, so types already registered with it are not lost.
    if (pBoss && !pBoss->GetDisplayObjectsCreator())
        pBoss->SetDisplayObjectsCreator(new libzarn::CDisplayObjectsCreator());
    g_spDatabase = std::make_shared<CFuzzDatabase>();
    CKtvPokerLibApplicationFactory::SetAppDatabase(g_spDatabase);
    return 0;
}

// Takes the run from the first byte and its data from the rest. Text that isn't a JSON map is
// dropped before any run starts, so the runs may look up keys in the input without testing its
// type again.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    // One byte leaves no room for JSON after the selector, and the upper limit keeps the cost of
    // parsing and copying bounded.
    if (nSize < 2 || nSize > 65536)
        return 0;
    const CKtvVariant input = ParseText(std::string(reinterpret_cast<const char*>(pData + 1), nSize - 1));
    if (!dbread::IsMap(&input))
        return 0;
    // The cast wraps bytes below '0' round to positive numbers, so every byte value selects a run:
    // '3' gives 3, 'A' gives 17 and so 1, and '/' gives 255 and so 7. Without it a negative
    // remainder would match no case and end up in the default.
    switch (static_cast<uint8_t>(pData[0] - '0') % 8) {
    case 0:
        RunFrame(input);
        break;
    case 1:
        RunRows(input);
        break;
    case 2:
        RunCash(input);
        break;
    case 3:
        RunPlay(input);
        break;
    case 4:
        RunCountdown(input);
        break;
    case 5:
        CSngQueuesFuzzRun::Run(input);
        break;
    case 7:
        CVortan20FuzzRun::Run(input);
        break;
    // Only 6 arrives here, as the other seven remainders have cases of their own.
    default:
        RunGamesPages(input);
        break;
    }
    return 0;
}
