// The tournament table's popups at a tournament of the sandbox's table engine: a bust offer opens the rebuy and
// add-on popup, closing it records the decline, the next bust offer bought with two tickets records "mttrebuy"
// with the multiplier and the ticket ids, and the hand-for-hand notice of the hand's end shows in the notice popup.

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "framework/app/CBoss.h"
#include "framework/app/CDisplayObjectsCreator.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/connection/PokerApiRequests.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/displayobject/controls/CCheckBox2.h"
#include "pokerlib/displayobject/sliders/CSlider.h"
#include "pokerlib/table/mtt/CMttPokerTableLibBase.h"
#include "pokerlib/table/mtt/MttTableMessageIds.h"
#include "pokerlib/table/tournament/CKtvPokerMttBreakSimplePopup.h"
#include "pokerlib/table/tournament/CKtvPokerMttNotificationSimplePopup.h"
#include "pokerlib/table/tournament/CKtvPokerMttRebuyAddonPopup.h"
#include "pokerlib/tests/services/xmpp/support/CSandboxSession.h"
#include "pokerlib/tests/support/CFakeTablesManager.h"
#include "pokerlib/tests/support/CScopedDefaultLocalizer.h"
#include "pokerlib/tests/support/table/CSandboxTableDriver.h"
#include "pokerlib/tests/table/module/support/CDirectTable.h"
#include "pokerlib/tests/table/tournament/support/CTournamentPopupsDatabase.h"
#include "pokerlib/tests/table/tournament/support/TournamentPopupDefinitions.h"
#include "shared/json/KtvJsonFunctions.h"

namespace mtttablepopupssandboxtest {

using namespace ktvpokerlib;
using namespace std::chrono_literals;
using Parameters = IKtvPokerTable::CPokerTableParameters;

// The script text and the expected request strings repeat these values as literals (9200, 56,
// "mt0056" and both jids), so a change here must be made there as well, or messages stop matching
// the table.
constexpr uint64_t kTournament = 9200;
constexpr uint64_t kTableId = 56;
const char* const kInstance = "mt0056";
const char* const kTableJid = "t56@game.localhost/1";
const char* const kHandJid = "mh{hid}@game.localhost/56";

// The tournament table with its popups on the test's one stage.
class CPopupsSandboxTable : public CMttPokerTableLibBase {
public:
    // Sets the base's fields by hand. The table id is read from params before the move empties it,
    // and the fields are filled before the state and then the popups are created on the given
    // stage, so that stage must already hold their definitions.
    CPopupsSandboxTable(libzarn::CStage* pStage, Parameters params, IKtvPokerDBTournamentsDataTable* pTournaments,
                        IKtvPokerTokenData* pToken)
    {
        m_pMainStage = pStage;
        m_pTokenData = pToken;
        m_uTableId = params.m_uTableId;
        m_spParameters.Reset(std::move(params));
        m_pTournamentsTable = pTournaments;
        CreateCurrentTableState();
        CreateModalStageUIElements(pStage);
    }
    // The popups are torn down here, while the stage pointer is still set and this class's
    // overrides still apply; the base destructor runs later. The stage belongs to the fixture, so
    // the pointer is dropped and not deleted.
    ~CPopupsSandboxTable() override
    {
        DestroyUIComponents();
        m_pMainStage = nullptr;
    }
    libzarn::IStage* GetActiveModalStageByCurrentOrientation() override { return m_pMainStage; }
    void ReconfigurePlayers(int32_t) override {}
    // Ignores both format arguments, so texts don't depend on currency or chip settings: 1000
    // becomes "$1000".
    TKtvString<char> FormatMoney(int64_t nAmount, eMoneyFormat, eSpecialChipsFormat) override
    {
        return TKtvString<char>(("$" + std::to_string(nAmount)).c_str());
    }
    // Queues the message and handles the queue in the same call, so a caller can check the popups
    // as soon as this returns.
    void Apply(const CKtvObject& message)
    {
        PushServerMessage(message);
        HandleServerMessages();
    }
};

// The session's database with the tournaments, tournament tickets and local settings tables of the popups' tests.
class CSessionPopupsDatabase : public ktvpokertest::CTournamentPopupsDatabase {
public:
    explicit CSessionPopupsDatabase(std::shared_ptr<IKtvPokerAppDB> spSession) : m_spSession(std::move(spSession)) {}
    // Compares interface ids by content, not by pointer. The three listed tables come from the
    // popups' database, which the test can fill; any other id goes on to the session's database,
    // so code that needs the session's own tables still finds them.
    bool QueryAppDBTable(const char* pszIID, void** ppTable) override
    {
        for (const char* pszOwn : {IKtvPokerDBTournamentsDataTable::IID, IKtvPokerDBTournamentTicketsTable::IID,
                                   IKtvCommonDBUserLocalSettingsTable::IID})
            if (std::strcmp(pszIID, pszOwn) == 0)
                return CTournamentPopupsDatabase::QueryAppDBTable(pszIID, ppTable);
        return m_spSession->QueryAppDBTable(pszIID, ppTable);
    }

private:
    // Shared ownership keeps the wrapped database alive while lookups are still passed on to it.
    std::shared_ptr<IKtvPokerAppDB> m_spSession;
};

class MttTablePopupsSandboxTest : public ::testing::Test {
protected:
    // Runs login first, then the database swap, then the popup definitions. A failed ASSERT here
    // ends SetUp, and googletest then skips the test body but still calls TearDown.
    void SetUp() override
    {
        // The session's resource makes the owner name particular to this session. The script
        // carries it to the engine, and TearDown stops tables by the same name.
        m_strOwner = std::string("mtt-popups-") + m_session.Resource();
        // Answers for the tables manager alone and returns false for other ids. The lambda holds
        // this, so TearDown has to clear it before the fixture goes away.
        CKtvPokerLibApplicationFactory::SetServiceQuery([this](const char* pszIID, void** ppService) {
            if (std::strcmp(pszIID, IKtvPokerTablesManager::IID) != 0)
                return false;
            *ppService = static_cast<IKtvPokerTablesManager*>(&m_tablesManager);
            return true;
        });
        m_session.Login();
        ASSERT_TRUE(m_session.WaitForState(false, connection::STATE_LOGGED_IN));
        ASSERT_TRUE(m_session.WaitForState(true, connection::STATE_LOGGED_IN));
        // The current database is saved before it is replaced, both as the fallback inside the new
        // one and for TearDown to put back.
        m_spSavedDatabase = CKtvPokerLibApplicationFactory::GetAppDatabase();
        m_spDatabase = std::make_shared<CSessionPopupsDatabase>(m_spSavedDatabase);
        CKtvPokerLibApplicationFactory::SetAppDatabase(m_spDatabase);
        // The library's controls of the popup, by the names the application's factory gives them.
        libzarn::CDisplayObjectsCreator* pCreator = libzarn::CBoss::GetInstance()->GetDisplayObjectsCreator();
        ASSERT_NE(pCreator, nullptr);
        // The creator is a process-wide instance and keeps its registrations after this fixture,
        // so a type that is already registered is left alone.
        if (!pCreator->IsObjectRegisteredByType(CSlider::TYPE_NAME))
            pCreator->Register(CSlider::TYPE_NAME, &CSlider::CreateWithInit);
        if (!pCreator->IsObjectRegisteredByType(CCheckBox2::TYPE_NAME))
            pCreator->Register(CCheckBox2::TYPE_NAME, &CCheckBox2::CreateWithInit);
        // The stage gets the three popups now because the table's constructor, run later in the
        // test body, sets up its popups on it.
        for (const std::string& strDefinition : {ktvpokertest::RebuyPopupDefinition("mttRebuyAddonPopup"),
                                                  ktvpokertest::NotificationDefinition("mttNotificationSimplePopup"),
                                                  ktvpokertest::BreakSimpleDefinition("mttBreakSimplePopup")})
            ASSERT_NE(m_stage.Add(strDefinition.c_str()), nullptr);
    }
    // The order matters: the driver first lets go of the table and of the callback into this
    // fixture, then the table is destroyed while its stage and database still exist. The engine's
    // tables are stopped next, and the application's database and service query are reset last.
    void TearDown() override
    {
        m_driver.Drive(nullptr, {});
        m_upTable.reset();
        m_session.m_control.StopTables(m_strOwner);
        CKtvPokerLibApplicationFactory::SetAppDatabase(m_spSavedDatabase);
        CKtvPokerLibApplicationFactory::SetServiceQuery(nullptr);
    }
    // Three players; hand 1 begins with a bust offer and ends with a bust offer of up to three rebuys, the
    // hand-for-hand notice and a break; the hero folds its small blind.
    std::string Script() const
    {
        // With the dealer at seat 0 and three players, seat 0 acts first before the flop and the
        // hero at seat 1 is next. Both fold, which leaves seat 2 alone and ends the hand without a
        // flop; that end releases the second offer, the notice and the break. The first offer has
        // no maxmultiplier, the second allows 3.
        return R"({"owner":")" + m_strOwner + R"(","script":{"hero":")" + m_session.m_state.users.at(0).jid +
               R"(","kind":"mtt","instance":"mt0056","seed":3,)"
               R"("tournament":{"id":9200,"name":"Sandbox Rebuy","buyIn":1000,"seats":3,"startStack":10000,)"
               R"("levels":[[100,200,0,99]],"prizes":["50.00","30.00"]},)"
               R"("table":{"tableId":56,"jid":"t56@game.localhost/1","handJid":"mh{hid}@game.localhost/56",)"
               R"("firstHid":5600001,"heroSeat":1,"actSec":15},)"
               R"("players":[{"seat":0,"name":"Alva","avatar":3},{"seat":1,"hero":true},)"
               R"({"seat":2,"name":"Bruno","avatar":7}],)"
               R"("pacing":{"stepMs":0,"handEndMs":0,"heroTimeoutMs":120000},)"
               R"("hands":[{"dealer":0,"pre":["0:fold","1:hero"],"expectHero":["fold"],"pause":["end"],"tour":[)"
               R"({"at":"start","from":"notify","tags":["notify","tour"],)"
               R"("payLoad":{"type":"rebuybroke","cost":1000,"chips":10000,"rebuytimeout":120}},)"
               R"({"at":"end","from":"notify","tags":["notify","tour"],)"
               R"("payLoad":{"type":"rebuybroke","cost":1000,"chips":10000,"rebuytimeout":120,"maxmultiplier":3}},)"
               R"({"at":"end","from":"notify","tags":["notify","tour"],"payLoad":{"type":"handforhand"}},)"
               R"({"at":"end","from":"notify","tags":["notify","tour"],)"
               R"("payLoad":{"type":"break","breaktype":"break","continues":4102444800}}]}],)"
               R"("afterScript":"end"}})";
    }
    // The lobby's record of the tournament names its tags; two tickets of the tournament.
    void Tickets()
    {
        m_spDatabase->m_tournaments.Update(ktvpokertest::CScriptedTableState::Parse(
                                               R"({"trid": 9200, "rules": {"tname": "Sandbox Rebuy",
                                                   "tournamentTags": ["mtt"]}})"),
                                           "rules", 0);
        // The tickets differ in their id alone, and both name tournament 9200 and the tag "mtt"
        // that the record above was given. Their ids, 401 and 402, come back in the expected
        // purchase request.
        m_spDatabase->m_tourTickets.Update(
            ktvpokertest::CScriptedTableState::Parse(
                R"({"tourtickets": [[401,"T",4102444800,1000,{"tags":["mtt"],"trnids":[9200]},"active",1735689600],
                                    [402,"T",4102444800,1000,{"tags":["mtt"],"trnids":[9200]},"active",1735689600]]})"),
            false);
    }
    // The instance and the resume instance are the same, so the table starts out on the instance
    // the script plays.
    Parameters Seated() const
    {
        Parameters params;
        params.m_uTournamentId = kTournament;
        params.m_uTableId = kTableId;
        params.m_strInstance = kInstance;
        params.m_strResumeInstance = kInstance;
        params.m_strTableJid = kTableJid;
        return params;
    }
    // Splits the incoming messages in two. A "trnupdate" changes the tournaments table, with its
    // second tag naming the part to update, and never reaches the table, even without a payload.
    // Other messages go to the table if their instance is the table's own, and are dropped
    // otherwise.
    void Route(const CKtvVariant& data)
    {
        using ktvpokertest::CConnectionInbox;
        if (CConnectionInbox::TagOf(data, 0) == "trnupdate") {
            if (const CKtvVariant* pPayload = dbread::Find(data, "payLoad"))
                m_spDatabase->m_tournaments.Update(*pPayload, CConnectionInbox::TagOf(data, 1).c_str(), 0);
            return;
        }
        // Uses m_upTable without a null check: the test installs this callback after creating the
        // table, and TearDown removes it before the table is destroyed.
        if (ktvpokertest::CTableMessageBridge::InstanceOf(data) == m_upTable->GetTableInstance().c_str())
            m_upTable->Apply(CKtvObject(&data.AsMap()));
    }
    // Hands message 514 for the named display object straight to the table's handler, bypassing
    // stage input, so the effect is there when the call returns.
    void Click(const char* pszId)
    {
        m_upTable->OnMessage(m_stage.Stage()->GetDisplayObject(std::string(pszId)), 514, CKtvVariant());
    }
    // Returns the params of this session's requests with the given action as JSON text. Earlier
    // requests stay in the list, so nCount is the total so far, not the number of new ones.
    // Callers compare whole strings, so the key order written by KtvJsonStringify is part of the
    // expectation.
    std::vector<std::string> Requests(const char* pszAction, size_t nCount)
    {
        std::vector<std::string> vec;
        for (const auto& record : m_session.m_control.GameRequests(
                 {{"from", m_session.MasterJid()}, {"action", pszAction}}, nCount, 20s)) {
            const CKtvObject body = KtvJsonParse(record.body.c_str());
            CKtvVariant params;
            body.GetParameter("params", params);
            vec.push_back(KtvJsonStringify(params, false).c_str());
        }
        return vec;
    }

    // Declaration order counts: m_driver is built from m_session and m_stage, so both must stand
    // above it. Members are destroyed in reverse, so the table would also go before the stage.
    ktvpokertest::CSandboxSession m_session;
    ktvpokertest::CScopedDefaultLocalizer m_localizer;
    ktvpokertest::CDirectTableStage m_stage{false};
    ktvpokertest::CSandboxTableDriver m_driver{m_session, m_stage};
    ktvpokertest::CFakeTablesManager m_tablesManager;
    std::shared_ptr<IKtvPokerAppDB> m_spSavedDatabase;
    // Kept by its concrete type so that the test can write to the tournaments and tickets tables
    // directly.
    std::shared_ptr<CSessionPopupsDatabase> m_spDatabase;
    std::unique_ptr<CPopupsSandboxTable> m_upTable;
    std::string m_strOwner;
};

TEST_F(MttTablePopupsSandboxTest, ABustOfferOpensThePopupAndItsDeclineAndTicketPurchaseReachTheEngine)
{
    const std::string strId = m_session.m_control.StartTable(Script());
    ASSERT_FALSE(strId.empty());
    m_upTable = std::make_unique<CPopupsSandboxTable>(m_stage.Stage(), Seated(), &m_spDatabase->m_tournaments,
                                                      &m_session.m_db->m_tokenData);
    // Attached before the registration below, so that messages following it already have a table
    // to go to.
    m_driver.Drive(m_upTable.get(), [this](const CKtvVariant& data) { Route(data); });
    // What the tables manager sends for a tournament seat: the registration and the tournament's subscription.
    ASSERT_TRUE(pokerapi::AddPlayer(kTournament, {}, "", 0));
    ASSERT_TRUE(pokerapi::TourDetailsSubscribe(kTournament, "MTT", true, 0));

    // Hand 1's start: the bust offer opens the popup.
    ASSERT_TRUE(m_driver.PumpUntil([&] {
        return m_upTable->GetRebuyAddonPopup() && m_upTable->GetRebuyAddonPopup()->GetVisible();
    })) << "the bust offer opened no popup: " << m_session.m_control.TableState(strId).json;
    // The same popup object is used for both offers, so this pointer is kept for the rest of the
    // test.
    CKtvPokerMttRebuyAddonPopup* pPopup = m_upTable->GetRebuyAddonPopup();

    // Closing the bust offer declines it.
    Click("mttRebuyAddonPopupButtonClose");
    EXPECT_FALSE(pPopup->GetVisible());
    // A decline is the same "mttrebuy" action as a purchase, told apart by its null buyInType and
    // by having no multiplier or ticket ids.
    EXPECT_EQ(Requests("mttrebuy", 1),
              std::vector<std::string>{R"({"buyInType":null,"instance":"mt0056","tid":56})"});

    // The hand ends with the next bust offer: two tickets for two rebuys. The popups read the tickets from the
    // application's tickets table (after the login's own ticket list, which would replace them).
    Tickets();
    ASSERT_TRUE(m_driver.HeroActs(strId, "fold", 0, kHandJid));
    // The popup was checked as hidden after the decline, so its being visible here shows that the
    // second offer arrived.
    ASSERT_TRUE(m_driver.PumpUntil([&] { return pPopup->GetVisible(); }))
        << "the second offer opened no popup: " << m_session.m_control.TableState(strId).json;
    // The record is fetched just for the failure text, to show which tournament data the popup's
    // choice between tickets and money was based on.
    CKtvVariant record;
    m_spDatabase->m_tournaments.GetTournamentData(kTournament, record);
    ASSERT_FALSE(pPopup->IsPayingWithMoney())
        << "tickets are taken and held: " << KtvJsonStringify(record, false).c_str();
    // The hand-for-hand notice came with the hand's end and stays until the next hand.
    auto* pNotice = static_cast<CKtvPokerMttNotificationSimplePopup*>(m_upTable->GetNotificationPopup());
    ASSERT_TRUE(m_driver.PumpUntil([&] { return pNotice->GetVisible(); }));
    // Visibility alone would not tell which notice is showing, so the kind is checked too.
    EXPECT_EQ(pNotice->GetNoticeKind(), CKtvPokerMttNotificationSimplePopup::NOTICE_HAND_FOR_HAND);
    // The break, with the rebuy popup still open: its counter shows beside it.
    ASSERT_TRUE(m_driver.PumpUntil([&] {
        const CKtvPokerMttBreakSimplePopup* pCounter = m_upTable->GetBreakSimplePopup();
        // The pointer is tested first because the counter may not exist yet while the pump is
        // still waiting.
        return pCounter && pCounter->GetVisible();
    })) << "the break showed no counter";
    // Reports slider position 2 straight to the table, within the offer's limit of 3. The count
    // becomes 2, which takes both tickets and gives "multiplier":2 with ids 401 and 402 in the
    // request.
    m_upTable->OnMessage(m_stage.Stage()->GetDisplayObject(std::string("mttRebuyAddonPopupSlider")),
                         CKtvPokerMttRebuyAddonPopup::ZRM_KTVPOKERLIB_MTT_REBUY_SLIDER_MOVED, CKtvVariant(2LL));
    EXPECT_EQ(pPopup->GetCount(), 2);
    Click("mttRebuyAddonPopupButtonBuyIn");
    EXPECT_FALSE(pPopup->GetVisible());
    const std::vector<std::string> vecRebuys = Requests("mttrebuy", 2);
    // The list holds the decline at index 0 and the purchase at index 1; the assertion on the size
    // protects the access to index 1.
    ASSERT_EQ(vecRebuys.size(), 2u);
    EXPECT_EQ(vecRebuys[1],
              R"({"buyInType":"ticket","instance":"mt0056","multiplier":2,"ticketId":[401,402],"tid":56})");
    // Read after both requests have been recorded, so an error the engine noted for either by then
    // fails the test and prints the table's state.
    const ktvsandbox::SSandboxTableState state = m_session.m_control.TableState(strId);
    EXPECT_TRUE(state.errorKinds.empty()) << state.json;
}

} // namespace mtttablepopupssandboxtest
