// The dashboard service and the widget control base over outside input. Selector "configuration": the
// "dashboardViewService" block of any shape (types, areas and priorities of any kind and size, jurisdictions and
// special conditions of any kind) with a stored login counter of any kind ("counter"), through initialise, start,
// the tile-area query for areas -1 to 30, readiness reports of any payload ("ready"), stop and destroy. Selector
// "widgetControlData": a control's data of any kind, with a definition parameter of any kind ("parameter") that a
// "configurationId" may name, into the control base's Create and showing. Selector "lists": synced user settings
// of any shape ("settings": the recently-played lists and their slaves, key ages, never-played counters), cash
// games, queues, tournaments ("tournaments": rules of any shape) and ticket lists into the real tables, at a moment
// of any kind ("now"), through the widget providers' updates (entries of any shape under "entries") and the
// controls' fills. Never a crash or undefined behaviour; provider ids are 1..n without gaps; a chosen provider is
// ready, active and in its area; a chosen game exists in its table; the schedule respects "maxRecords" and no row
// is filled beyond the records. Selectors "loyalty" and "playthrough": the loyalty, Game Lab and playthrough-bonus
// widgets (fuzz/client/support/CDashboardLoyaltyFuzzRun.h). Selector "promotions": the promotion widgets
// (fuzz/client/support/CDashboardPromotionsFuzzRun.h).

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "client/lobby/dashboard/widgets/CDashboardViewWidgetControlBase.h"
#include "client/lobby/dashboard/widgets/CDashboardWidgetControlCashGamesTicketsToExpire.h"
#include "client/lobby/dashboard/widgets/CDashboardWidgetControlLastPlayedCashGame.h"
#include "client/lobby/dashboard/widgets/CDashboardWidgetControlLastPlayedZentrix.h"
#include "client/lobby/dashboard/widgets/CDashboardWidgetControlMTT.h"
#include "client/lobby/dashboard/widgets/CDashboardWidgetControlTournamentTicketsToExpire.h"
#include "client/services/dashboard/providers/CDashboardWidgetProviderByNotExistedSettingsKeys.h"
#include "client/services/dashboard/providers/CDashboardWidgetProviderLastPlayedGame.h"
#include "client/services/dashboard/providers/CDashboardWidgetProviderMTT.h"
#include "client/services/dashboard/providers/CDashboardWidgetProviderNeverPlayedGame.h"
#include "client/services/dashboard/providers/CDashboardWidgetProviderTicketsToExpire.h"
#include "client/services/dashboard/CKtvPokerDashboardViewHelperService.h"
#include "client/services/dashboard/DashboardMessageIds.h"
#include "client/tests/services/dashboard/support/CDashboardTestSupport.h"
#include "framework/app/CBoss.h"
#include "framework/app/CDisplayObjectsCreator.h"
#include "framework/app/FrameworkMessageIds.h"
#include "framework/stage/CStage.h"
#include "framework/tests/displayobj/support/CRecordingWindow.h"
#include "fuzz/client/support/CDashboardLoyaltyFuzzRun.h"
#include "fuzz/client/support/CDashboardPromotionsFuzzRun.h"
#include "fuzz/support/CFuzzCheck.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/db/tables/lobby/CKtvPokerDBCashGamesTable.h"
#include "pokerlib/db/tables/lobby/CKtvPokerDBCashGamesTicketsTable.h"
#include "pokerlib/db/tables/lobby/CKtvPokerDBSNGQueuesTable.h"
#include "pokerlib/db/tables/tournaments/CKtvPokerDBTournamentTicketsTable.h"
#include "pokerlib/db/tables/tournaments/CKtvPokerDBTournamentsDataTable.h"
#include "pokerlib/utils/CDateTimeUtil.h"
#include "shared/variant/CKtvObject.h"

namespace dbread = ktvpokerlib::dbread;
using namespace ktvclienttest::dashboard;

namespace {

constexpr CFuzzCheck Check("fuzz_client_dashboard");
// The caps keep one input from spending its time on sheer volume. Of 20 reports under "ready", the
// first 16 are sent on each login.
constexpr size_t MAX_READY_REPORTS = 16;
constexpr size_t MAX_LIST_ITEMS = 64;
// RunLists clamps "rows" to 0 to 6, and that one number drives both the containers PageDefinitions
// builds and the rows CheckSchedule looks up.
constexpr int MAX_ROWS = 6;

// Shared by all runs of RunConfiguration, which hands its address to the world. It is a global and
// so outlives each world, and bMonetary is written anew on every run, so the flag of an earlier
// input does not carry over.
CMarketPromotions g_promotions;

// Expects the service to be initialised. It is called after the start and again after the
// messages, because readiness and activity may have changed in between.
void CheckProviders(CKtvPokerDashboardViewHelperService& service)
{
    // Counts along with the iteration, so the order matters as well as the values: three providers
    // have to be visited as 1, 2, 3, and both 1, 3 and 2, 1, 3 fail.
    int32_t nExpected = 1;
    for (const auto& [nId, upProvider] : service.GetProviders()) {
        Check(nId == nExpected++, "provider ids are 1..n without gaps");
        Check(upProvider && upProvider->GetWidgetProviderId() == nId, "a provider knows its id");
    }
    // Areas -1 and 0 and the high end are asked for on purpose, whether or not a provider sits
    // there. A null answer is a valid one and is passed over.
    for (int32_t nArea = -1; nArea <= 30; ++nArea) {
        IKtvPokerDashboardViewServiceWidgetProvider* pChosen = service.GetActiveWidgetProviderByTileArea(nArea);
        if (!pChosen)
            continue;
        // Asks the provider itself after the choice was made, so a service that chose from
        // outdated state fails here.
        Check(pChosen->IsReady() && pChosen->IsActive(), "a chosen provider is ready and active");
        Check(pChosen->GetWidgetTileArea() == nArea, "a chosen provider is in its area");
    }
}

// Takes one service through its whole life: initialise once, start and stop twice, destroy once.
// The block may be of any type, and a refusal by InitializeService is a valid end of the run.
void RunConfiguration(const CKtvVariant& input, const CKtvVariant& block)
{
    // Declared before the service, so it is destroyed after it and the service's destructor still
    // finds the world in place.
    CScopedDashboardWorld world(&g_promotions);
    g_promotions.bMonetary = dbread::Bool(dbread::Find(input, "monetary"), true);
    world.spDatabase->token.strJurisdiction = dbread::String(dbread::Find(input, "jurisdiction"));
    // The counter is stored before the service exists, so the first start already sees it. It goes
    // under "counterKey", or under "k" when the input names no key, and a value of type NONE is
    // not stored at all.
    if (const CKtvVariant* pCounter = dbread::Find(input, "counter"); pCounter && pCounter->GetType() != CKtvVariant::Type::NONE)
        world.spDatabase->settings.SetValue(dbread::String(dbread::Find(input, "counterKey"), "k"), *pCounter);
    CKtvVariant services;
    services.AddToMap("dashboardViewService", block);
    CKtvPokerDashboardViewHelperService service;
    if (!service.InitializeService(services))
        return;
    // The same block that was just accepted has to be refused the second time, so the refusal
    // comes from the service's state and not from the data.
    Check(!service.InitializeService(services), "initialised once");
    // The second round starts the service again after a stop without initialising it again, so
    // whatever StopService leaves behind has to allow a full restart with the same provider ids.
    for (int nLogin = 0; nLogin < 2; ++nLogin) {
        service.StartService();
        CheckProviders(service);
        // The pointer is null when the input has no "ready". It is dereferenced in the loop body
        // alone, which is reached when VectorSize reports at least one element.
        const CKtvVariant* pReady = dbread::Find(input, "ready");
        for (size_t n = 0; n < dbread::VectorSize(pReady) && n < MAX_READY_REPORTS; ++n)
            service.OnMessage(nullptr, dashboard::ZRM_TALVEK_DASHBOARD_WIDGET_PROVIDER_READY, *dbread::At(*pReady, n));
        service.OnMessage(nullptr, 108693, CKtvVariant());
        service.RequestProvidersDataUpdate();
        CheckProviders(service);
        service.StopService();
        // Covers the same areas as CheckProviders, so a provider that could be chosen a moment ago
        // must no longer be found, even if it reported itself ready.
        for (int32_t nArea = -1; nArea <= 30; ++nArea)
            Check(!service.GetActiveWidgetProviderByTileArea(nArea), "stopped providers are never chosen");
    }
    // Comes after the last stop. The providers have to survive StopService, since the second login
    // uses them again, but not this call.
    service.DestroyService();
    Check(service.GetProviders().empty(), "destroyed providers are gone");
}

// Type and area are fixed, so the control data and the definition parameter are what varies. The
// control gets a real stage with one tile, and every step after Create depends on Create having
// accepted the data.
void RunControl(const CKtvVariant& input, const CKtvVariant& controlData)
{
    CScopedDashboardWorld world;
    // Declared before the provider that is initialised with its address, so it outlives the
    // provider.
    CKtvVariant entry;
    entry.AddToMap("widgetType", 5);
    entry.AddToMap("tileArea", 1);
    entry.AddToMap("widgetControlData", controlData);
    CTestProvider provider;
    if (!provider.Initialize(1, &entry))
        return;
    ktvtest::CRecordingWindow window(libzarn::TSize<int>(400, 200));
    auto spStage = std::make_shared<libzarn::CStage>(&window);
    // Used below without a null test: LLVMFuzzerInitialize has installed a creator by the time
    // inputs run.
    libzarn::CDisplayObjectsCreator* pCreator = libzarn::CBoss::GetInstance()->GetDisplayObjectsCreator();
    CKtvVariant tile;
    dbread::ParseJsonText(R"({"type": "framelayout", "id": "tile", "width": 200, "height": 100})", tile);
    // The tile has to be on the stage before Create, because the control's parent is looked up
    // there by the id "tile".
    spStage->AddChild(pCreator->CreateDisplayObjectFromDefWithChildren(tile), true);
    // There is a page for the prefix "w" in landscape and none for another orientation, so control
    // data with a different prefix exercises the path where the definition is not found.
    CKtvVariant defs;
    dbread::ParseJsonText(R"({"wLandscape": {"type": "framelayout", "id": "w", "width": 200, "height": 100}})", defs);
    // Added before the definitions object is built from the address of this map. The key is fixed,
    // so a "configurationId" reaches the parameter by naming "param".
    if (const CKtvVariant* pParameter = dbread::Find(input, "parameter"))
        defs.AddToMap("param", *pParameter);
    // Built on the map inside defs, so defs has to stay alive and in place as long as the control
    // may read the definitions.
    CKtvObject definitions(&defs.AsMap());
    CDashboardViewWidgetControlBase control;
    control.SetWidgetProvider(&provider);
    if (!control.Create(spStage->GetDisplayObjectPtr("tile"), &definitions))
        return;
    Check(!control.GetPagePrefix().empty(), "a created control has its page prefix");
    control.Show(true);
    // The click is sent as if it came from the page's own root, and is left out when the control
    // has no root.
    if (auto spRoot = control.GetPageRoot())
        control.OnMessage(spRoot.get(), libzarn::ZRM_LCLICK_END, CKtvVariant());
    CKtvVariant report;
    // Matches the id 1 given to provider.Initialize, so the update is addressed to this control's
    // provider.
    report.AddToMap("id", 1);
    control.OnMessage(nullptr, dashboard::ZRM_TALVEK_DASHBOARD_WIDGET_DATA_UPDATED, report);
    control.Show(false);
}

// The world's tables, real, beside the settings and the token.
class CListsDatabase : public CDashboardDatabase {
public:
    // Hands out the addresses of the members below, so a table pointer is valid no longer than
    // this database. The cast to the interface comes before the pointer becomes void, because the
    // caller can only turn it back into the interface type, and that base need not share the
    // object's address. Other ids go to the base class.
    bool QueryAppDBTable(const char* pszIID, void** ppTable) override
    {
        // Makes the comparisons below compare characters instead of pointers. The id must not be
        // null.
        const std::string strIID = pszIID;
        if (strIID == ktvpokerlib::IKtvPokerDBCashGamesTable::IID)
            *ppTable = static_cast<ktvpokerlib::IKtvPokerDBCashGamesTable*>(&cashGames);
        else if (strIID == ktvpokerlib::IKtvPokerDBSNGQueuesTable::IID)
            *ppTable = static_cast<ktvpokerlib::IKtvPokerDBSNGQueuesTable*>(&queues);
        else if (strIID == ktvpokerlib::IKtvPokerDBTournamentsDataTable::IID)
            *ppTable = static_cast<ktvpokerlib::IKtvPokerDBTournamentsDataTable*>(&tournaments);
        else if (strIID == ktvpokerlib::IKtvPokerDBCashGamesTicketsTable::IID)
            *ppTable = static_cast<ktvpokerlib::IKtvPokerDBCashGamesTicketsTable*>(&cashTickets);
        else if (strIID == ktvpokerlib::IKtvPokerDBTournamentTicketsTable::IID)
            *ppTable = static_cast<ktvpokerlib::IKtvPokerDBTournamentTicketsTable*>(&tourTickets);
        else
            return CDashboardDatabase::QueryAppDBTable(pszIID, ppTable);
        return true;
    }
    ktvpokerlib::CKtvPokerDBCashGamesTable cashGames;
    ktvpokerlib::CKtvPokerDBSNGQueuesTable queues;
    ktvpokerlib::CKtvPokerDBTournamentsDataTable tournaments;
    ktvpokerlib::CKtvPokerDBCashGamesTicketsTable cashTickets;
    ktvpokerlib::CKtvPokerDBTournamentTicketsTable tourTickets;
};

// Each list is optional and goes to its table in whatever shape the input gives it, so refusing
// bad data is up to the tables. It has to run before the providers start, so that they find the
// data in place.
void FeedLists(CListsDatabase& db, const CKtvVariant& lists)
{
    if (const CKtvVariant* pSettings = dbread::Find(lists, "settings"); dbread::IsMap(pSettings)) {
        size_t n = 0;
        // A null value neither counts nor is stored, since the test for it comes before the
        // increment. With 70 real values the first 64 in the map's order are stored, and the loop
        // runs on without effect.
        for (const auto& [strKey, spValue] : pSettings->AsMap())
            if (spValue && n++ < MAX_LIST_ITEMS)
                db.settings.SetValue(strKey, *spValue);
    }
    if (const CKtvVariant* pGames = dbread::Find(lists, "cashGames"))
        db.cashGames.Update(*pGames);
    if (const CKtvVariant* pPools = dbread::Find(lists, "pools"))
        db.cashGames.UpdatePool(*pPools);
    if (const CKtvVariant* pQueues = dbread::Find(lists, "queues"))
        db.queues.UpdateBatch(*pQueues);
    if (const CKtvVariant* pCash = dbread::Find(lists, "cashTickets"))
        db.cashTickets.Update(*pCash, false);
    if (const CKtvVariant* pTour = dbread::Find(lists, "tourTickets"))
        db.tourTickets.Update(*pTour, false);
    const CKtvVariant* pTournaments = dbread::Find(lists, "tournaments");
    for (size_t n = 0; n < dbread::VectorSize(pTournaments) && n < MAX_LIST_ITEMS; ++n) {
        const CKtvVariant* pRules = dbread::At(*pTournaments, n);
        CKtvVariant payload;
        // The rules' own "trid" is used as it is, of any kind. Without one the position counts
        // from 1, so the third tournament gets 3 and no generated id is 0. Ids may repeat: a first
        // item with "trid" 3 and a third without one both arrive as 3, which updates the same
        // tournament twice.
        payload.AddToMap("trid", dbread::IsMap(pRules) && pRules->KeyExists("trid") ? *dbread::Find(*pRules, "trid")
                                                                                     : CKtvVariant(static_cast<int>(n + 1)));
        payload.AddToMap("rules", pRules ? *pRules : CKtvVariant());
        db.tournaments.Update(payload, "rules", 0.0);
    }
}

// The entry under the name (a map of any shape), or the default, with the type and area it needs.
CKtvVariant EntryOf(const CKtvVariant& lists, const char* pszName, int nType, const char* pszDefault)
{
    // A map given by the input replaces the default as a whole and is not merged with it, so an
    // entry holding just "maxRecords" has no control data. Anything else under the name, such as a
    // number, leads to the default.
    CKtvVariant entry;
    const CKtvVariant* pEntries = dbread::Find(lists, "entries");
    const CKtvVariant* pGiven = pEntries ? dbread::Find(*pEntries, pszName) : nullptr;
    if (dbread::IsMap(pGiven))
        entry.CopyFrom(*pGiven);
    else
        dbread::ParseJsonText(pszDefault, entry);
    // Set last, after the copy or the parse, so neither the input nor the default text has to
    // supply them.
    entry.AddToMap("widgetType", nType);
    entry.AddToMap("tileArea", 1);
    return entry;
}

// Exercise sends these in this order with an empty payload, so a provider has to cope with a
// refresh that says nothing about what changed.
constexpr int REFRESH_IDS[] = {dashboard::ZRM_KTVPOKERLIB_CASH_GAMES_LIST_UPDATED, dashboard::ZRM_KTVPOKERLIB_GAME_RULES_UPDATED,
                               dashboard::ZRM_KTVPOKERLIB_GAME_REMOVED, dashboard::ZRM_KTVPOKERLIB_SNG_QUEUES_BATCH_UPDATED,
                               dashboard::ZRM_KTVPOKERLIB_JPSNG_QUEUES_BATCH_UPDATED,
                               dashboard::ZRM_KTVPOKERLIB_TOURNAMENT_MONITOR_UPDATED, 108699, 109217};

// Starts the provider, offers it every refresh message and the settings' change, shows and hides its widget.
void Exercise(CDashboardWidgetProviderBase& provider, const CKtvVariant& settingsChange)
{
    // The callers go on either way, so their checks also have to hold for a provider that refused
    // to start and got no message.
    if (!provider.StartProvider())
        return;
    for (int nId : REFRESH_IDS)
        provider.OnMessage(nullptr, nId, CKtvVariant());
    // Sent after the plain refreshes and, unlike them, with the input's payload.
    provider.OnMessage(nullptr, dashboard::ZRM_KTVPOKERLIB_GLOBAL_USER_SETTINGS_UPDATED, settingsChange);
    provider.NotifyWidgetBecomesVisibile();
    provider.RequestDataUpdate();
    // The answers are dropped here; the calls are made for what they run through. The provider is
    // left started, so the checks and fills that follow see its data.
    provider.IsReady();
    provider.IsActive();
}

// A page of the prefix with the row containers and every text the tiles look for.
CKtvVariant PageDefinitions(int nRows)
{
    // Builds the inside of a JSON array. This first element has no leading comma, and everything
    // appended later brings its own, so the text stays valid JSON even with no rows.
    std::string strChildren = R"({"type": "text", "id": "pTextMTTStartDay", "width": 10, "height": 10})";
    // The ids carry the page prefix "p", so "TextName" becomes "pTextName", the id that the
    // default control data in RunLists names in its layout.
    for (const char* pszSuffix : {"TextName", "TextAmount", "TextExpiresLabel", "TextExpires", "TextFlopsLeft",
                                  "TextBuyInValue", "TextGameName", "TextPlayersCount"})
        strChildren += std::string(R"(, {"type": "text", "id": "p)") + pszSuffix + R"(", "width": 10, "height": 10})";
    strChildren += R"(, {"type": "framelayout", "id": "pContainerTicketLayout", "width": 10, "height": 10})";
    // Row 2 becomes "pRecordContainer2", the id CheckSchedule builds again to find it. Both sides
    // have to keep the same numbering from 0.
    for (int n = 0; n < nRows; ++n)
        strChildren += R"(, {"type": "framelayout", "id": "pRecordContainer)" + std::to_string(n) +
                       R"(", "width": 10, "height": 10, "children": [{"type": "text", "width": 10, "height": 10}]})";
    CKtvVariant defs;
    dbread::ParseJsonText(R"({"pLandscape": {"type": "framelayout", "id": "p", "width": 200, "height": 100, "children": [)" +
                              strChildren + "]}}",
                          defs);
    return defs;
}

// Drives one control type through create, show, updates, click and hide on the shared stage. It
// asserts nothing itself, so what it finds is crashes and undefined behaviour.
template <typename TControl>
void Fill(CDashboardWidgetProviderBase& provider, libzarn::CStage& stage, CKtvObject& definitions, const CKtvVariant& controlExtra)
{
    TControl control;
    // The provider is set before Create, so the control has it while it builds its page.
    control.SetWidgetProvider(&provider);
    if (!control.Create(stage.GetDisplayObjectPtr("tile"), &definitions))
        return;
    control.Show(true);
    CKtvVariant report;
    report.AddToMap("id", provider.GetWidgetProviderId());
    control.OnMessage(nullptr, dashboard::ZRM_TALVEK_DASHBOARD_WIDGET_DATA_UPDATED, report);
    // The pool update carries the caller's value, which in RunLists is the settings change, so the
    // control meets a payload of any shape where it expects pool data.
    control.OnMessage(nullptr, dashboard::ZRM_KTVPOKERLIB_CASH_GAMES_POOLS_UPDATED, controlExtra);
    control.OnMessage(nullptr, dashboard::ZRM_KTVPOKERLIB_CASH_GAMES_LIST_UPDATED, CKtvVariant());
    control.OnMessage(nullptr, dashboard::ZRM_KTVPOKERLIB_JPSNG_QUEUES_BATCH_UPDATED, CKtvVariant());
    if (auto spRoot = control.GetPageRoot())
        control.OnMessage(spRoot.get(), libzarn::ZRM_LCLICK_END, CKtvVariant());
    control.Show(false);
    // All controls of a run build their page from the same prefix on the same stage. Without this
    // removal the next control's ids would be there twice, and a lookup by id could find the old
    // page.
    if (auto spRoot = control.GetPageRoot())
        spRoot->RemoveFromParent(false);
}

void CheckSchedule(CDashboardWidgetProviderMTT& provider, libzarn::CStage& stage, CKtvObject& definitions, int nRows)
{
    // Read before the control exists, so the rows are compared with what the provider held when
    // the control was created.
    const size_t nRecords = provider.GetRecords().size();
    // Zero or less is not held to be a limit, so the count goes unchecked then. With the default
    // entry's 2, five matching tournaments may leave at most two records.
    if (provider.GetMaxRecords() > 0)
        Check(nRecords <= static_cast<size_t>(provider.GetMaxRecords()), "the schedule respects maxRecords");
    for (const auto& record : provider.GetRecords())
        Check(record.ullTournamentId != 0, "a listed tournament has an id");
    CDashboardWidgetControlMTT control;
    control.SetWidgetProvider(&provider);
    if (!control.Create(stage.GetDisplayObjectPtr("tile"), &definitions))
        return;
    control.Show(true);
    for (int n = 0; n < nRows; ++n) {
        auto spRow = stage.GetDisplayObjectPtr("pRecordContainer" + std::to_string(n));
        // Checks one direction: with 3 rows and 2 records, row 2 has to be hidden, while rows 0
        // and 1 are not looked at. A row that is not on the stage is passed over.
        if (spRow && static_cast<size_t>(n) >= nRecords)
            Check(!spRow->GetVisible(), "no row is filled beyond the records");
    }
    if (auto spRoot = control.GetPageRoot())
        control.OnMessage(spRoot.get(), libzarn::ZRM_LCLICK_END, CKtvVariant());
    control.Show(false);
    if (auto spRoot = control.GetPageRoot())
        spRoot->RemoveFromParent(false);
}

// Installs the real tables and a fixed time, feeds the lists, then runs each provider type in turn
// on one stage. The set-up is process-wide, so the last two statements have to be reached on every
// path: a refused entry skips its own block and never returns.
void RunLists(const CKtvVariant& input, const CKtvVariant& lists)
{
    CScopedDashboardWorld world;
    auto spDb = std::make_shared<CListsDatabase>();
    CKtvPokerLibApplicationFactory::SetAppDatabase(spDb);
    const CKtvVariant* pNow = dbread::Find(lists, "now");
    // Fixed before the lists are fed, so the tables and the providers work with the same moment. A
    // number is brought into range, so -5 becomes 1, and anything that is not a number gives the
    // default.
    ktvpokerlib::CDateTimeUtil::SetFixedTime(dbread::IsNumber(pNow) ? std::clamp<int64_t>(dbread::Int64(pNow), 1, 253402300799)
                                                                   : 1'798'977'600);
    FeedLists(*spDb, lists);
    const CKtvVariant* pChange = dbread::Find(lists, "changed");
    const CKtvVariant settingsChange = pChange ? *pChange : CKtvVariant();
    // Read from the top level of the input, not from "lists". A value of 9 becomes 6, -2 becomes
    // 0, and without one there are 3 rows.
    const int nRows = std::clamp(dbread::Int(dbread::Find(input, "rows"), 3), 0, MAX_ROWS);
    ktvtest::CRecordingWindow window(libzarn::TSize<int>(400, 200));
    auto spStage = std::make_shared<libzarn::CStage>(&window);
    CKtvVariant tile;
    dbread::ParseJsonText(R"({"type": "framelayout", "id": "tile", "width": 200, "height": 100})", tile);
    spStage->AddChild(libzarn::CBoss::GetInstance()->GetDisplayObjectsCreator()->CreateDisplayObjectFromDefWithChildren(tile), true);
    CKtvVariant defs = PageDefinitions(nRows);
    CKtvObject definitions(&defs.AsMap());
    // A fragment without outer braces, which withControl joins to the other keys of an entry. Its
    // prefix "p" has to match the name "pLandscape" in PageDefinitions, or no page would be found.
    const char* pszControl = R"("widgetControlData": {"pageContainerDefPrefix": "p", "clickMessageId": 209300,
        "mttRecordItemChildrenPatterns": {"landscape": {"textTimeStart": "0", "textName": "0", "textBuyin": "0"}},
        "gameTypeObjectsLayouts": {"default": {"landscape": [{"id": "pTextName", "alpha": 0.5}]}}})";
    auto withControl = [&](const std::string& strKeys) { return "{" + strKeys + ", " + pszControl + "}"; };

    CDashboardWidgetProviderMTT mtt;
    // The text pointer comes from a temporary string. That string lives until the end of the full
    // statement, so it is still there while EntryOf parses it.
    CKtvVariant mttEntry = EntryOf(lists, "mtt", 2, withControl(R"("tags": ["daily"], "maxRecords": 2)").c_str());
    if (mtt.Initialize(1, &mttEntry)) {
        Exercise(mtt, settingsChange);
        CheckSchedule(mtt, *spStage, definitions, nRows);
    }
    for (const char* pszName : {"lastPlayedCash", "lastPlayedQueue"}) {
        // Picks the widget type and the default entry. The two defaults mirror each other, each
        // having the other's key as a slave, and the cash one gives its slaves in both forms, as a
        // plain name and as a pair of name and flag.
        const bool bQueue = std::string(pszName) == "lastPlayedQueue";
        CDashboardWidgetProviderLastPlayedGame lastPlayed;
        CKtvVariant entry = EntryOf(lists, pszName, bQueue ? 18 : 19,
                                    withControl(bQueue ? R"("settingsKey": "lastPlayedZentrix", "sngQueue": true, "settingsKeySlaves": ["lastPlayedCG"])"
                                                       : R"("settingsKey": "lastPlayedCG", "settingsKeySlaves": [["lastPlayedZentrix", true], "lastPlayedVortan20"])")
                                        .c_str());
        if (!lastPlayed.Initialize(1, &entry))
            continue;
        Exercise(lastPlayed, settingsChange);
        // Id 0 means that no game was chosen. The table is picked by what the provider says and
        // not by bQueue, because an entry from the input replaces the default and need not fit the
        // name it stands under.
        if (const uint32_t uGame = lastPlayed.GetGameId(); uGame != 0)
            Check(lastPlayed.IsCashGame() ? spDb->cashGames.IsCashGameExist(uGame) : spDb->queues.IsQueueByIdExist(uGame),
                  "a chosen game exists in its table");
        if (lastPlayed.IsCashGame())
            Fill<CDashboardWidgetControlLastPlayedCashGame>(lastPlayed, *spStage, definitions, settingsChange);
        else
            Fill<CDashboardWidgetControlLastPlayedZentrix>(lastPlayed, *spStage, definitions, settingsChange);
    }
    for (const char* pszName : {"cashTicketsEntry", "tourTicketsEntry"}) {
        // Here the name alone decides the type and, further down, the control, even when the
        // input's entry sets "cashGamesTickets" differently.
        const bool bCash = std::string(pszName) == "cashTicketsEntry";
        CDashboardWidgetProviderTicketsToExpire tickets;
        CKtvVariant entry = EntryOf(lists, pszName, bCash ? 3 : 4,
                                    withControl(bCash ? R"("cashGamesTickets": true, "hoursToExpire": 48)"
                                                      : R"("hoursToExpire": 48, "tagsToInclude": ["mtt"])")
                                        .c_str());
        if (!tickets.Initialize(1, &entry))
            continue;
        Exercise(tickets, settingsChange);
        if (bCash)
            Fill<CDashboardWidgetControlCashGamesTicketsToExpire>(tickets, *spStage, definitions, settingsChange);
        else
            Fill<CDashboardWidgetControlTournamentTicketsToExpire>(tickets, *spStage, definitions, settingsChange);
    }
    CDashboardWidgetProviderNeverPlayedGame neverPlayed;
    CKtvVariant neverEntry = EntryOf(lists, "neverPlayed", 17,
                                     R"({"settingsKeysNotExisted": ["lastPlayedZentrix"], "settingsKeyExistenceMinHoursValue": 24,
                                         "maxShowTimes": 2, "storageSettingsKey": "neverPlayed",
                                         "settingsKeysExistenceForMaxShowTimes": ["lastPlayedCG"]})");
    // With the default of two showings, four rounds go past the limit, so the stored counter is
    // met below, at and above it. Each round ends with a stop so that the next one can start the
    // provider afresh.
    if (neverPlayed.Initialize(1, &neverEntry))
        for (int n = 0; n < 4; ++n) {
            Exercise(neverPlayed, settingsChange);
            neverPlayed.StopProvider();
        }
    // The fixed time and the database belong to the process and would reach the next input. Zero
    // cannot come from the clamp above, and the world's own database takes the place of this run's
    // tables.
    ktvpokerlib::CDateTimeUtil::SetFixedTime(0);
    CKtvPokerLibApplicationFactory::SetAppDatabase(world.spDatabase);
}

} // namespace

// libFuzzer calls this once before the first input. A creator that is already installed is kept,
// so nothing is replaced.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance();
    if (pBoss && !pBoss->GetDisplayObjectsCreator())
        pBoss->SetDisplayObjectsCreator(new libzarn::CDisplayObjectsCreator());
    return 0;
}

// The whole input is one JSON text with no selector byte in front. The selectors are top-level
// keys, so one input may start several runs, which follow each other in the order below and read
// from the same parsed map.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    if (nSize < 1 || nSize > 65536)
        return 0;
    CKtvVariant input;
    // The length is passed along because the fuzzer's data does not end with a zero byte. Text
    // that does not parse to a map ends the run at the next test.
    dbread::ParseJsonText(TKtvString<char>(reinterpret_cast<const char*>(pData), nSize), input);
    if (!dbread::IsMap(&input))
        return 0;
    // This block and the control data are passed on whatever their type, since wrong types are
    // part of what they try out. The lists, playthrough and promotions runs need a map to look up
    // their parts and are skipped without one.
    if (const CKtvVariant* pBlock = dbread::Find(input, "configuration"))
        RunConfiguration(input, *pBlock);
    if (const CKtvVariant* pControlData = dbread::Find(input, "widgetControlData"))
        RunControl(input, *pControlData);
    if (const CKtvVariant* pLists = dbread::Find(input, "lists"); dbread::IsMap(pLists))
        RunLists(input, *pLists);
    // The loyalty, Game Lab and playthrough-bonus widgets.
    if (const CKtvVariant* pLoyalty = dbread::Find(input, "loyalty"))
        CDashboardLoyaltyFuzzRun::RunLoyalty(*pLoyalty);
    if (const CKtvVariant* pPlaythrough = dbread::Find(input, "playthrough"); dbread::IsMap(pPlaythrough))
        CDashboardLoyaltyFuzzRun::RunPlaythrough(*pPlaythrough);
    // The promotion widgets.
    if (const CKtvVariant* pPromotions = dbread::Find(input, "promotions"); dbread::IsMap(pPromotions))
        CDashboardPromotionsFuzzRun::Run(*pPromotions);
    return 0;
}
