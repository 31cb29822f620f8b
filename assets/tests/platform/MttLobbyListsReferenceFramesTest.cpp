// The tournament lobby's players tab as the bundle builds its rows, drawn headless in the logged-in lobby's content
// area: a tournament of the real tournaments table with three players (one knocked out in third place, a bounty on
// each) and ten paid places, sorted by chips, the second player's row selected; compared with its committed frame.
// KTV_UPDATE_REFERENCE_FRAMES=1 rewrites it.

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "assets/tests/platform/support/CScreenRun.h"
#include "assets/tests/platform/support/LobbyScreenSupport.h"
#include "assets/tests/support/CBundleDefinitions.h"
#include "client/lobby/mtt/CTalvekLobbyMttSpecificPlayersListDataProvider.h"
#include "client/lobby/mtt/ITalvekLobbyMttSpecificListOwner.h"
#include "framework/app/CBoss.h"
#include "framework/app/CDisplayObjectsCreator.h"
#include "framework/displayobj/DisplayObjectInterfaces.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/displayobj/lists/IListView.h"
#include "framework/stage/IStage.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/tables/tournaments/CKtvPokerDBTournamentsDataTable.h"
#include "pokerlib/tests/support/CStubAppDatabase.h"
#include "pokerlib/utils/CDateTimeUtil.h"
#include "pokerlib/utils/CKtvPokerCurrencyFormatter.h"
#include "shared/variant/CKtvObject.h"

// This file's helpers in a namespace of their own: the unity build puts other frame tests beside them.
namespace mttlobbylistsreferencetest {

namespace {

namespace lobbyscreen = ktvbundletest::lobbyscreen;
using ktvbundletest::CScreenRun;
using libzarn::IStage;
using Players = CTalvekLobbyMttSpecificPlayersListDataProvider;
using ktvbundletest::definitions::LOBBY;

// Pinned through CDateTimeUtil for the length of a run, so whatever reads the time there does not
// change from one run to the next and the frame stays comparable.
constexpr int64_t FRAME_NOW = 1798459200;

// Stands in for the application's database with the tournaments table as its one answer.
class CFrameTournamentsDatabase : public ktvpokertest::CStubAppDatabase {
public:
    // IIDs are strings and are compared by content. Any other IID returns false and leaves ppTable
    // untouched. The cast to the interface matters because the pointer travels as void*: the
    // interface part of the table may lie at another address than the table itself.
    bool QueryAppDBTable(const char* pszIID, void** ppTable) override
    {
        if (std::strcmp(pszIID, ktvpokerlib::IKtvPokerDBTournamentsDataTable::IID) != 0)
            return false;
        *ppTable = static_cast<ktvpokerlib::IKtvPokerDBTournamentsDataTable*>(&m_tournaments);
        return true;
    }
    // Held by value, so the pointer handed out above is good only while this database lives.
    ktvpokerlib::CKtvPokerDBTournamentsDataTable m_tournaments;
};

class CFrameOwner : public ITalvekLobbyMttSpecificListOwner {
public:
    libzarn::IStage* GetListOwnerStage() override { return pStage; }
    bool IsListOwnerTournamentEnded() override { return false; }
    // Null until ShowPlayers sets it, which it does before the provider receives the owner.
    libzarn::IStage* pStage = nullptr;
};

// The tournament, the formatter, the list and its provider, kept from the preparation until the frame is read.
struct SPlayersRun {
    // The members below are initialised before this body runs, so the database and the formatter
    // already exist when they are registered.
    SPlayersRun()
    {
        ktvpokerlib::CDateTimeUtil::SetFixedTime(FRAME_NOW);
        CKtvPokerLibApplicationFactory::SetAppDatabase(spDatabase);
        CKtvPokerLibApplicationFactory::SetPokerCurrencyFormatter(spFormatter);
        auto& tournaments = spDatabase->m_tournaments;
        // The prize ranges add up to placesPaid: three single places, 4 to 6 and 7 to 10 give 1 +
        // 1 + 1 + 3 + 4 = 10. Change both together.
        tournaments.Update(lobbyscreen::Json(R"({"trid": 7301, "rules": {"trid": 7301, "tournamentType": "MTT",
            "tname": "Sandbox Evening", "tournamentTags": ["bounty"], "placesPaid": 10, "prizes": [
            {"first": 1, "last": 1, "prize": {"value": 50000, "description": "500.00"}},
            {"first": 2, "last": 2, "prize": {"value": 30000, "description": "300.00"}},
            {"first": 3, "last": 3, "prize": {"value": 20000, "description": "200.00"}},
            {"first": 4, "last": 6, "prize": {"value": 10000, "description": "100.00"}},
            {"first": 7, "last": 10, "prize": {"value": 5000, "description": "50.00"}}]}})"),
                           "rules", 0);
        // The same trid as the rules above, so both updates concern one tournament. The second
        // value of a row is the finishing place, -1 for a player still in: Cedar has 0 chips and
        // place 3.
        tournaments.Update(lobbyscreen::Json(R"({"trid": 7301, "players": [
            [15400, -1, "Alder", 1, {"bounties": 750}], [9600, -1, "Birch", 2, {"bounties": 500}],
            [0, 3, "Cedar", 3, {"bounties": 0}]]})"),
                           "players", 0);
        // Read after both updates, so that the record is taken with the rules and the players in
        // place.
        tournaments.GetTournamentData(7301, record);
    }
    // Undoes the process-wide settings of the constructor. The body runs before the members are
    // destroyed, so the database and the formatter are still alive during the reset.
    ~SPlayersRun()
    {
        CKtvPokerLibApplicationFactory::Reset();
        ktvpokerlib::CDateTimeUtil::Reset();
    }
    // The provider is given the addresses of this object's owner, definitions and record; a copy
    // would share a provider that points into the original, and its destructor would reset the
    // global services a second time.
    SPlayersRun(const SPlayersRun&) = delete;
    SPlayersRun& operator=(const SPlayersRun&) = delete;

    std::shared_ptr<CFrameTournamentsDatabase> spDatabase = std::make_shared<CFrameTournamentsDatabase>();
    std::shared_ptr<ktvpokerlib::CKtvPokerCurrencyFormatter> spFormatter =
        std::make_shared<ktvpokerlib::CKtvPokerCurrencyFormatter>(CKtvVariant());
    CKtvVariant record;
    CKtvObject definitions;
    CFrameOwner owner;
    // Members are destroyed in reverse order, so the list and the provider go before the owner,
    // definitions and record declared above them. Keep these two last.
    std::shared_ptr<Players> spProvider;
    std::shared_ptr<libzarn::IDisplayObject> spList;
};

// The players list on the content area's page view, as the tournament lobby's players tab shows it.
void ShowPlayers(IStage& stage, SPlayersRun& run)
{
    lobbyscreen::PrepareLoggedInLobby(stage);
    run.definitions.Deserialize(LOBBY);
    run.owner.pStage = &stage;
    run.spProvider = std::make_shared<Players>(&run.owner);
    // A failed ASSERT leaves only this function, so the run can stay half built, with spList still
    // null; the release step has to allow for that.
    ASSERT_TRUE(run.spProvider->Initialize(&run.definitions, Players::DEF_PREFIX));
    run.spProvider->SetDataStoragePointer(&run.record);
    run.spProvider->SetSelectedAlias("Birch");
    // The count follows the ten paid places and not the three players: 10 + 1 = 11.
    ASSERT_EQ(run.spProvider->GetCount(), 11) << "ten places and the closing empty row";
    run.spList = libzarn::CBoss::GetInstance()->GetDisplayObjectsCreator()->CreateDisplayObjectFromDefWithChildren(
        lobbyscreen::Json(R"({"type": "listview", "id": "mttFramePlayersList", "layout_size": [600, 320],
            "layout_gravity": "top|left", "layout_marginLeft": 40, "layout_marginTop": 24})"));
    ASSERT_TRUE(run.spList);
    libzarn::IDisplayObject* pPageView = stage.GetDisplayObject(std::string("lobbyMainSDIContainerPageView"));
    ASSERT_NE(pPageView, nullptr);
    pPageView->AddChild(run.spList, true);
    auto* pList = static_cast<libzarn::IListView*>(run.spList->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_LIST_VIEW));
    ASSERT_NE(pList, nullptr);
    pList->SetDataProvider(run.spProvider);
}

TEST(MttLobbyListsReferenceFrames, ThePlayersTabWithThreePlayersAndTenPaidPlaces)
{
    // Static, so the lambdas below can reach it without a capture.
    static std::unique_ptr<SPlayersRun> s_upRun;
    CScreenRun::SScreen screen;
    screen.strDefinition = LOBBY;
    screen.vecLayoutKeys = {"layout"};
    screen.fnPrepare = [](IStage& stage) {
        s_upRun = std::make_unique<SPlayersRun>();
        ShowPlayers(stage, *s_upRun);
    };
    screen.fnRelease = [](IStage&) {
        // Null when the preparation never ran.
        if (!s_upRun)
            return;
        // The list lets go of its provider before the run drops its own reference below. The list
        // is null if the preparation stopped before creating it.
        if (auto* pList = s_upRun->spList ? static_cast<libzarn::IListView*>(s_upRun->spList->QueryInterface(
                                                libzarn::DISPLAY_OBJECT_INTERFACE_LIST_VIEW))
                                          : nullptr)
            pList->SetDataProvider(nullptr);
        s_upRun->spProvider.reset();
    };
    lobbyscreen::Check("mtt-lobby-players-tab", screen);
    // A static would otherwise live until the process exits, and the fixed time and the registered
    // services would carry over into later tests.
    s_upRun.reset();
}

} // namespace

} // namespace mttlobbylistsreferencetest
