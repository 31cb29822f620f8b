// The leaderboard tile against the sandbox: its provider's start subscribes the real leaderboards table, which posts
// the list request over HTTPS; the sandbox's answer becomes the table's standings, its announcement the provider's
// update, and the tile's rows show the boards best first with the positions the sandbox sent.

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <memory>
#include <string>
#include <thread>

#include "client/lobby/dashboard/widgets/promotions/CDashboardWidgetControlLeaderboard.h"
#include "client/services/dashboard/providers/promotions/CDashboardWidgetProviderLeaderboard.h"
#include "framework/animation/CJuggler.h"
#include "framework/displayobj/text/CTextField.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/CKtvPokerDBScheduler.h"
#include "pokerlib/db/tables/promotions/CKtvPokerDBLeaderboardsTable.h"
#include "pokerlib/services/http/CHttpListenerPoolService.h"
#include "pokerlib/tests/support/CBroadcastWitness.h"
#include "pokerlib/tests/support/CFrameworkSuite.h"
#include "pokerlib/tests/support/CLeaderboardsTestDatabase.h"
#include "pokerlib/tests/support/CViewHarnessModule.h"
#include "pokerlib/tests/support/PoolServiceQuery.h"
#include "sandbox/support/CSandboxControl.h"
#include "sandbox/support/CSandboxState.h"
#include "shared/http/CKtvHttpListener2.h"

namespace {

using namespace std::chrono_literals;
using ktvpokerlib::IKtvPokerDBLeaderboardsTable;
using ktvsandbox::CSandboxControl;

// The time handed to the test database. The boards' visibility, from 1 to 4102444800, encloses it,
// and the answer's next update lies 1000 after it.
constexpr int64_t PROMOTIONS_NOW = 1'800'000'000;

const std::string BOARDS = R"({"status":"ok","nextupdate":1800001000,"leaderboards":[
    {"id":"lbDaily","name":"Daily race","startVisibility":1,"endVisibility":4102444800,"position":5,"size":100},
    {"id":"lbWeekly","name":"Weekly race","startVisibility":1,"endVisibility":4102444800,"position":2,"size":100},
    {"id":"lbNone","name":"Not in it","startVisibility":1,"endVisibility":4102444800}]})";

// The leaderboards table's test database that also hands out the table.
class CBoardsDatabase : public ktvpokertest::CLeaderboardsTestDatabase {
public:
    using CLeaderboardsTestDatabase::CLeaderboardsTestDatabase;
    // Answers for the leaderboards table only while one is set; other ids, and this one without a
    // table, go to the base class.
    bool QueryAppDBTable(const char* pszIID, void** ppTable) override
    {
        // The id is compared by content, so a caller's own copy of the string matches too. The
        // cast to the interface comes before the pointer is stored as void, because the caller
        // takes it back as the interface, whose address may differ from the object's.
        if (pTable && std::strcmp(pszIID, IKtvPokerDBLeaderboardsTable::IID) == 0) {
            *ppTable = static_cast<IKtvPokerDBLeaderboardsTable*>(pTable);
            return true;
        }
        return CLeaderboardsTestDatabase::QueryAppDBTable(pszIID, ppTable);
    }
    // Not owned: the fixture's upTable holds the table and must clear this pointer before freeing
    // it.
    ktvpokerlib::CKtvPokerDBLeaderboardsTable* pTable = nullptr;
};

class DashboardPromotionsSandboxTest : public ktvpokertest::CFrameworkSuite {
protected:
    // The order carries dependencies: the certificate bundle and the service address are set
    // before anything can post, and the table is attached to the database before the database
    // becomes the application's, so that a lookup finds it.
    void SetUp() override
    {
        CFrameworkSuite::SetUp();
        CKtvHttpListener2::SetGlobalCABundleFile(state.caFile);
        // Serves both as the owner of the route and as the first part of its path; the process id
        // keeps runs at the same time apart.
        owner = "dashboard-promotions-" + std::to_string(getpid());
        spDb->m_mapValues["pokercapi"] = CKtvVariant(state.httpsBase + "/" + owner);
        spDb->SetToken(R"({"jurisdiction":"SE","xmpp":{"username":"p1","password":"token"}})");
        ASSERT_TRUE(pool.InitializeService(CKtvVariant()));
        ktvpokertest::OfferPoolService(pool);
        ktvpokerlib::CKtvPokerDBScheduler::SetJuggler(spJuggler);
        // Table and database point at each other without owning: the table takes the raw database
        // pointer, and the next line gives the database the table's.
        upTable = std::make_unique<ktvpokerlib::CKtvPokerDBLeaderboardsTable>(spDb.get());
        spDb->pTable = upTable.get();
        CKtvPokerLibApplicationFactory::SetAppDatabase(spDb);
        upHarness = std::make_unique<ktvpokertest::CViewHarnessModule>();
        ASSERT_TRUE(upHarness->IsUp());
        ASSERT_TRUE(upHarness->Build(R"({"type": "framelayout", "id": "host", "width": 400, "height": 300, "children": [
            {"type": "framelayout", "id": "tile", "width": 400, "height": 300}]})"));
        witness.Collect();
    }
    // Users go before what they use: the control holds a raw pointer to the provider, so it is
    // freed first. The database's table pointer is cleared before the table is freed, so no lookup
    // can return a dangling one.
    void TearDown() override
    {
        upControl.reset();
        upProvider.reset();
        upHarness.reset();
        spDb->pTable = nullptr;
        upTable.reset();
        ktvpokerlib::CKtvPokerDBScheduler::SetJuggler(nullptr);
        CKtvPokerLibApplicationFactory::Reset();
        control.Call("DELETE", "/_sandbox/http/routes?owner=" + owner);
    }
    // Must be called before the provider starts, as the start posts the list request at once. The
    // argument is inserted as it stands and so has to be valid JSON.
    void Answer(const std::string& strJson)
    {
        control.Call("POST", "/_sandbox/http/routes",
                     "{\"routes\":[{\"owner\":" + CSandboxControl::Quote(owner) + ",\"method\":\"POST\",\"path\":" +
                         CSandboxControl::Quote("/" + owner + "/poker/leaderboard/myleaderboards") +
                         ",\"json\":" + strJson + "}]}");
    }
    // Hands the table's first standings announcement to the provider (the list comes over HTTPS, slow on a loaded
    // machine under the checkers). Read from the witness's recorder, which keeps what arrives: a collect drops what
    // comes in after its own sentinel.
    bool DeliverStandings()
    {
        constexpr int STANDING_UPDATED = IKtvPokerDBLeaderboardsTable::ZRM_KTVPOKERLIB_LEADERBOARD_STANDING_UPDATED;
        // The wait can also end by its time limit, so the returned messages are searched again
        // below, and the method gives false when none of them is the announcement.
        const auto messages = witness.Recorder().WaitUntil(
            [](const ktvpokertest::CMessageRecorder::SMessage& m) { return m.id == STANDING_UPDATED; }, 30s);
        for (const auto& message : messages)
            if (message.id == STANDING_UPDATED) {
                // The provider is called directly with the recorded id and payload, and the return
                // right after it means that a second announcement is not delivered.
                upProvider->OnMessage(nullptr, message.id, message.payload);
                return true;
            }
        return false;
    }
    // The marker text tells an object that is absent or is no text field from one whose text is
    // empty.
    std::string Text(const std::string& strId) const
    {
        auto spText = std::dynamic_pointer_cast<libzarn::CTextField>(upHarness->Find(strId));
        return spText ? std::string(spText->GetText().c_str()) : "<missing>";
    }

    // Declared before the control, which is built from it: members are initialised in the order of
    // their declaration.
    ktvsandbox::CSandboxState state = ktvsandbox::CSandboxState::Load();
    CSandboxControl control{state};
    std::string owner;
    std::shared_ptr<CBoardsDatabase> spDb = std::make_shared<CBoardsDatabase>(PROMOTIONS_NOW);
    ktvpokerlib::CHttpListenerPoolService pool;
    std::shared_ptr<libzarn::CJuggler> spJuggler = std::make_shared<libzarn::CJuggler>();
    std::unique_ptr<ktvpokerlib::CKtvPokerDBLeaderboardsTable> upTable;
    ktvpokertest::CBroadcastWitness witness;
    std::unique_ptr<ktvpokertest::CViewHarnessModule> upHarness;
    // A member rather than a local of the test, because the control is given its address; it stays
    // valid until TearDown has freed the control.
    CKtvObject definitions;
    std::unique_ptr<CDashboardWidgetProviderLeaderboard> upProvider;
    std::unique_ptr<CDashboardWidgetControlLeaderboard> upControl;
};

TEST_F(DashboardPromotionsSandboxTest, TheLeaderboardTileShowsTheSandboxsStandingsBestFirst)
{
    Answer(BOARDS);
    upProvider = std::make_unique<CDashboardWidgetProviderLeaderboard>();
    // The prefix "lb" ties the entry to the layout below: the definition is named "lbLandscape"
    // and its rows "lbLBRecordContainer0" to "2". The patterns "0" and "1" are the places of the
    // name and position texts among a row's children.
    const CKtvVariant entry = ktvpokertest::CViewHarnessModule::DefinitionValue(
        R"({"widgetType": 9, "tileArea": 1, "widgetControlData": {"pageContainerDefPrefix": "lb",
            "lbRecordItemChildrenPatterns": {"landscape": {"textName": "0", "textPosition": "1"}}}})");
    ASSERT_TRUE(upProvider->Initialize(1, &entry));
    ASSERT_TRUE(upProvider->StartProvider()) << "the start subscribes the list, which posts at once";
    ASSERT_TRUE(DeliverStandings());
    ASSERT_TRUE(upProvider->IsReady() && upProvider->IsActive());

    std::string strRows;
    // Three rows are built for two listed boards, so the last one is there to be found hidden. The
    // comma is put before a row except the first, which keeps the list valid JSON.
    for (int n = 0; n < 3; ++n) {
        const std::string strId = "lbLBRecordContainer" + std::to_string(n);
        strRows += std::string(n ? "," : "") + R"({"type": "framelayout", "id": ")" + strId +
                   R"(", "width": 300, "height": 20, "children": [
            {"type": "text", "id": ")" + strId + R"(Name", "width": 200, "height": 20, "text": "-"},
            {"type": "text", "id": ")" + strId + R"(Position", "width": 50, "height": 20, "text": "-"}]})";
    }
    definitions = ktvpokertest::CViewHarnessModule::Definitions(
        R"({"lbLandscape": {"type": "framelayout", "id": "lb", "width": 400, "height": 300, "children": [)" + strRows + "]}}");
    upControl = std::make_unique<CDashboardWidgetControlLeaderboard>();
    // The provider is set before Create and already holds the standings, so the rows can be filled
    // without another message.
    upControl->SetWidgetProvider(upProvider.get());
    ASSERT_TRUE(upControl->Create(upHarness->Find("tile"), &definitions));
    upControl->Show(true);
    EXPECT_EQ(Text("lbLBRecordContainer0Name"), "Weekly race");
    EXPECT_EQ(Text("lbLBRecordContainer0Position"), "2");
    EXPECT_EQ(Text("lbLBRecordContainer1Name"), "Daily race");
    EXPECT_EQ(Text("lbLBRecordContainer1Position"), "5");
    auto spThird = upHarness->Find("lbLBRecordContainer2");
    // Checked apart from the visibility: the row must exist in the built layout and be hidden, not
    // be missing from it.
    ASSERT_TRUE(spThird);
    EXPECT_FALSE(spThird->GetVisible()) << "the board the player has no position in is not listed";
    upControl->Show(false);
}

} // namespace
