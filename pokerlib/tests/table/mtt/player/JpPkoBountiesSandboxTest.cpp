// A progressive-knockout tournament table against the sandbox's table engine: the "bounties" of hand 1 colour the
// seats' knockout badges by level; the "bountyreveal" after it (two eliminations, one winner twice) plays both
// items through the elimination scenario in order, hands the seats one winner vector with the winner's higher
// record, and the winner's seat levels up to its new badge colour.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "framework/app/FrameworkMessageIds.h"
#include "framework/displayobj/animations/IAnimation.h"
#include "pokerlib/connection/PokerApiRequests.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/db/tables/tournaments/CKtvPokerDBHandHistoryTable.h"
#include "pokerlib/db/tables/tournaments/CKtvPokerDBTournamentsDataTable.h"
#include "pokerlib/displayobject/platform/CSpineAnimation.h"
#include "pokerlib/table/module/TableModuleMessageIds.h"
#include "pokerlib/table/mtt/CMttPokerTableLibBase.h"
#include "pokerlib/table/mtt/elimination/CMttJpPkoEliminationAnimationScene.h"
#include "pokerlib/table/mtt/elimination/CMttJpPkoEliminationScenario.h"
#include "pokerlib/table/mtt/player/CMttTablePlayerContainer.h"
#include "pokerlib/table/mtt/player/CPlayerJPPKOBountyBadge.h"
#include "pokerlib/tests/services/xmpp/support/CSandboxSession.h"
#include "pokerlib/tests/support/CScopedDefaultLocalizer.h"
#include "pokerlib/tests/support/table/CSandboxTableDriver.h"
#include "pokerlib/tests/table/module/support/CDirectTable.h"

namespace {

using namespace ktvpokerlib;
using Parameters = IKtvPokerTable::CPokerTableParameters;

// Script() repeats these values as literals (9300, 57, mt0057), so a change here must be made in
// the script text too, or table and engine no longer talk about the same tournament.
constexpr uint64_t kTournament = 9300;
constexpr uint64_t kTableId = 57;
// Route() hands on only messages whose instance equals the table's own, which Seated() sets from
// this constant.
const char* const kInstance = "mt0057";
// The same template stands in the script as "handJid"; HeroActs is given it to address the hand
// the hero folds in.
const char* const kHandJid = "mh{hid}@game.localhost/57";

// The level skeleton of the repository's bundle sources.
std::string SpineDir()
{
    // Five steps up from the folder of this source (player, mtt, table, tests, pokerlib) end at
    // the repository root. The path comes from __FILE__, so the source tree must still be there at
    // run time. The trailing slash has to stay, because callers append the file name directly.
    return (std::filesystem::path(__FILE__).parent_path() / "../../../../../assets/spine/jppko/").lexically_normal().string();
}

// Three seats on the stage, each with the knockout objects after its own: bounty container (1), level Spines (2,
// 3), eliminated group (4).
std::string SeatJson(int n)
{
    // One definition serves both level Spines; they differ only by their place among the children.
    const std::string spine = R"({"type": "spineanimation", "visible": false, "atlas": ")" + SpineDir() +
                              R"(jppko.atlas", "dataFile": ")" + SpineDir() + R"(jppko.json"})";
    // The x positions are 100, 400 and 700 for seats 0 to 2. The order of the children is a
    // contract with COMMON, which finds them by index: inserting a child shifts the paths after
    // it.
    return R"({"type": "group", "id": "tablePlayerPos)" + std::to_string(n) + R"(", "x": )" + std::to_string(100 + 300 * n) +
           R"(, "y": 100, "children": [{"type": "group", "children": [{"type": "image", "width": 120, "height": 40},
             {"type": "ktvpokeravatar", "width": 40, "height": 40}]},
           {"type": "group", "x": 40, "y": 8, "visible": false, "children": [{"type": "quad", "width": 30, "height": 10},
             {"type": "quad"}, {"type": "quad"}, {"type": "quad"}]},)" + spine + "," + spine +
           R"(, {"type": "group", "visible": false}]})";
}

// Each path is a chain of child indices from the seat's root, so "0/1" is the second child of the
// first child, the avatar. The %d of the masks takes a bounty level, and the mask keys must keep
// this spelling to be found.
constexpr const char* COMMON = R"({"childrenPatterns": {"fadeableGroup": "0", "playerPlateImage": "0/0",
    "avatar": "0/1", "jppkoBountyContainer": "1", "jppkoAvatarLevelDownAnimation": "2",
    "jppkoAvatarLevelUpAnimation": "3", "eliminatedGroup": "4"},
    "mttJpPkoAnimationAvatarLevelDowndIdMask": "avatar_level_down_%d",
    "mttJpPkoAnimationAvatarLevelUpdIdMask": "avatar_level_up_%d"})";

// The tournament table on the test's stage (its layout stage too), with seats and the knockout definitions.
class CJpPkoSandboxTable : public CMttPokerTableLibBase {
public:
    // Fills the base's members by hand with what the test needs. The stage, the token data and
    // both database tables are plain pointers that the fixture owns, so they must outlive this
    // table.
    CJpPkoSandboxTable(libzarn::CStage* pStage, Parameters params, IKtvPokerDBTournamentsDataTable* pTournaments,
                       IKtvPokerDBHandHistoryTable* pHistory, IKtvPokerTokenData* pToken)
    {
        m_pMainStage = pStage;
        m_pTokenData = pToken;
        // Read before the next line moves params away.
        m_uTableId = params.m_uTableId;
        m_spParameters.Reset(std::move(params));
        m_pTournamentsTable = pTournaments;
        m_pHandHistoryTable = pHistory;
        // The layout stage is the test's stage: it shares the window the driver delivers from.
        m_spLayoutStageLandscape = std::shared_ptr<libzarn::IStage>(pStage, [](libzarn::IStage*) {});
        // The seats read their child paths and animation masks from the module data, so it has to
        // be in place before MakeSeats() runs.
        m_varModuleData = ktvpokertest::CScriptedTableState::Parse(
            (std::string(R"({"playerCommonConfig": )") + COMMON + "}").c_str());
        // A level picks the colour at index level minus one: level 1 gives 4278190335, level 2
        // gives 4278255360, level 3 gives 4294901760. The test compares the badge with the first
        // and last of these.
        m_objModuleDef.SetParameter("defMttJpPkoBountyBadgeConfig", ktvpokertest::CScriptedTableState::Parse(R"({
            "childrenPatterns": [{"imgBackground": "0", "imgBountyIcon": "1", "imgBountyText": "3"}],
            "colorBackgroundLevels": {"default": [4278190335, 4278255360, 4294901760]}})"));
        // Two animation ids are enough here, as the eliminated players in the script have levels 1
        // and 2.
        m_objModuleDef.SetParameter("defMttJpPkoEliminationAnimationSceneConfiguration", ktvpokertest::CScriptedTableState::Parse(
            R"({"animationWinAmountFrameDurations": [100], "animationWinAmountWinDisappearsTime": 500,
                "spineAnimationIdsByLevel": ["JB_pop_up_animation_l1", "JB_pop_up_animation_l2"]})"));
        m_objModuleDef.SetParameter("defMttJpPkoEliminationAnimationSceneLandscape", ktvpokertest::CScriptedTableState::Parse(
            (R"({"type": "framelayout", "id": "elim", "children": [{"type": "spineanimation", "id": "elimSpine", "atlas": ")" +
             SpineDir() + R"(jppko.atlas", "dataFile": ")" + SpineDir() + R"(jppko.json"},
             {"type": "text", "id": "elimTextElimination", "text": ""}]})").c_str()));
        CreateCurrentTableState();
    }
    // The UI components go first, while the stage pointers are still set. The layout pointer has
    // an empty deleter, so resetting it does not delete the stage, which belongs to the fixture.
    ~CJpPkoSandboxTable() override
    {
        DestroyUIComponents();
        m_spLayoutStageLandscape.reset();
        m_pMainStage = nullptr;
    }
    // The seats as the table makes them, without the felt's pots and dealer button.
    void MakeSeats()
    {
        // Three seats match both the trees SetUp() adds and the "seats":3 of the script. The index
        // serves as client seat and local index alike. The fatal assertion needs a void method,
        // which is one reason this work is not in the constructor.
        for (int32_t i = 0; i < 3; ++i) {
            std::shared_ptr<CKtvPokerTablePlayerContainer> spSeat = CreatePlayerContainer(i, m_pMainStage);
            ASSERT_NE(spSeat, nullptr);
            RegisterMessageHandlerUIElement(spSeat);
            spSeat->SetLocalIndex(i);
            m_vecPlayerContainers.push_back(spSeat);
        }
    }
    // Left empty so that the seats stay as MakeSeats() made them.
    void ReconfigurePlayers(int32_t) override {}
    // Ignores the format arguments, so 300 becomes "$300" whatever the locale or chip settings
    // are.
    TKtvString<char> FormatMoney(int64_t nAmount, eMoneyFormat, eSpecialChipsFormat) override
    {
        return TKtvString<char>(("$" + std::to_string(nAmount)).c_str());
    }
    using CMttPokerTableLibBase::ShowModalMessageBox;
    // Shows nothing, so no dialog can hold up the run. The using declaration above keeps the
    // base's other overloads visible, which this override would otherwise hide.
    void ShowModalMessageBox(const Str&, const Str&, int32_t, const SMessageBoxParameters::ResultFunction&,
                             const CKtvVariant::VariantVector&, const Str&, uint32_t) override
    {
    }
    // Answers true without showing anything, so the caller goes on as after a successful call.
    bool ShowAppModalMessageBox(const SModalMessageBoxShowData&) override { return true; }
    // Queues the message and has the queue handled in the same call, so a routed message needs no
    // further turn of the table.
    void Apply(const CKtvObject& message)
    {
        PushServerMessage(message);
        HandleServerMessages();
    }
    // Null for an alias that no seat carries yet, which lets the test poll before the players
    // arrive. The raw pointer stays usable after the local shared pointer is gone because
    // m_vecPlayerContainers holds the seat as well.
    CMttTablePlayerContainer* Seat(const char* pszAlias)
    {
        std::shared_ptr<CKtvPokerTablePlayerContainer> spSeat;
        return GetPlayerContainer(pszAlias, spSeat) ? dynamic_cast<CMttTablePlayerContainer*>(spSeat.get()) : nullptr;
    }
};

// Holds the session, the stage, the driver and the table together. The table is made in the test
// body, after the script has started; SetUp() only prepares the stage and the login.
class JpPkoBountiesSandboxTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Script() writes this owner into the request and TearDown() stops tables by it, so a
        // table is also ended when the test fails halfway.
        m_strOwner = std::string("jppko-table-") + m_session.Resource();
        // The seat trees below contain this type, so it is registered before they are added.
        libzarn::CBoss::GetInstance()->GetDisplayObjectsCreator()->Register("spineanimation", CSpineAnimation::CreateWithInit);
        for (int n = 0; n < 3; ++n)
            m_stage.Add(SeatJson(n).c_str());
        // The host for the elimination scene, hidden until a reveal needs it.
        m_stage.Add(R"({"type": "framelayout", "id": "mttJpPkoEliminationScene", "visible": false})");
        m_session.Login();
        // Both waits must succeed before a table is started; a fatal failure in SetUp() keeps the
        // test body from running.
        ASSERT_TRUE(m_session.WaitForState(false, connection::STATE_LOGGED_IN));
        ASSERT_TRUE(m_session.WaitForState(true, connection::STATE_LOGGED_IN));
    }
    void TearDown() override
    {
        // The driver lets go of the table before the table is destroyed, so no message can be
        // routed to a dead object. The table then goes while stage and session still live. All
        // three steps also work if the test ended before it made a table.
        m_driver.Drive(nullptr, {});
        m_upTable.reset();
        m_session.m_control.StopTables(m_strOwner);
    }
    // Three players; hand 1 ends with the bounties (Alva level 1, the hero 2, Bruno 1), then the reveal: Bruno
    // knocked out by Alva, and the hero by Alva again at a higher level.
    std::string Script() const
    {
        // The hero's fold answers "1:hero" and ends the hand, and both tournament messages are
        // sent at that end. The mpko list of the bounties goes by seat: Alva, hero, Bruno. In the
        // reveal Alva has two records, level 2 with avg 40 and avatar 9, then level 3 with avg 10
        // and avatar 11. The second has the higher level but the lower average, so the result
        // shows which of them decides.
        return R"({"owner":")" + m_strOwner + R"(","script":{"hero":")" + m_session.m_state.users.at(0).jid +
               R"(","kind":"mtt","instance":"mt0057","seed":5,)"
               R"("tournament":{"id":9300,"name":"Knockout Night","buyIn":1000,"seats":3,"startStack":10000,)"
               R"("levels":[[100,200,0,99]],"prizes":["50.00","30.00"]},)"
               R"("table":{"tableId":57,"jid":"t57@game.localhost/1","handJid":"mh{hid}@game.localhost/57",)"
               R"("firstHid":5700001,"heroSeat":1,"actSec":15},)"
               R"("players":[{"seat":0,"name":"Alva","avatar":3},{"seat":1,"hero":true},)"
               R"({"seat":2,"name":"Bruno","avatar":7}],)"
               R"("pacing":{"stepMs":0,"handEndMs":0,"heroTimeoutMs":120000},)"
               R"("hands":[{"dealer":0,"pre":["0:fold","1:hero"],"expectHero":["fold"],"pause":["end"],"tour":[)"
               R"({"at":"end","tags":["bounties"],"payLoad":{"mpko":[{"level":1,"min":1,"avg":2,"max":3},)"
               R"({"level":2,"min":1,"avg":5,"max":9},{"level":1,"min":1,"avg":2,"max":3}]}},)"
               R"({"at":"end","tags":["bountyreveal"],"payLoad":{"tid":57,"eliminations":[)"
               R"({"loser":{"alias":"Bruno","level":1},"value":300,"draw":[100,200],)"
               R"("winners":[{"alias":"Alva","mpko":{"level":2,"avg":40},"avatar":9}]},)"
               R"({"loser":{"alias":"x","level":2},"value":500,"draw":[100],)"
               R"("winners":[{"alias":"Alva","mpko":{"level":3,"avg":10},"avatar":11}]}]}}]}],)"
               R"("afterScript":"end"}})";
    }
    // Describes the same table as the script does; the table jid is repeated there as a literal.
    Parameters Seated() const
    {
        Parameters params;
        params.m_uTournamentId = kTournament;
        params.m_uTableId = kTableId;
        params.m_strInstance = kInstance;
        params.m_strResumeInstance = kInstance;
        params.m_strTableJid = "t57@game.localhost/1";
        params.m_bMysteryProgressive = true;
        return params;
    }
    void Route(const CKtvVariant& data)
    {
        // Messages of other instances are dropped. m_upTable needs no null check: Drive() installs
        // this route after the table is made, and TearDown() removes it before the table goes.
        if (ktvpokertest::CTableMessageBridge::InstanceOf(data) == m_upTable->GetTableInstance().c_str())
            m_upTable->Apply(CKtvObject(&data.AsMap()));
    }
    // Reads the first child of the bounty container, which the badge configuration names as its
    // background. A missing seat, container or child gives 0, which is none of the level colours,
    // so a poll simply goes on.
    static uint32_t BadgeColor(CMttTablePlayerContainer* pSeat)
    {
        const auto spContainer = pSeat ? pSeat->GetJpPkoBountyContainerObj() : nullptr;
        return spContainer && spContainer->GetChildrenCount() > 0 ? spContainer->GetChildAt(0)->GetColor().m_uARGB : 0;
    }
    // Steps the stage's frames (the Spines play on them) and the juggler, and hands the table what the objects
    // posted from their own senders (the stage's own posts reach it through the driver).
    bool StepUntil(const std::function<bool()>& fnDone)
    {
        // PumpUntil repeats this step until it returns true. The condition is tested last, so it
        // sees the effects of the messages delivered in the same step.
        return m_driver.PumpUntil([&] {
            // The frame update runs under the stage's lock. It and Advance() get the same 50,
            // which keeps the Spines and the juggler in step.
            m_stage.Stage()->Lock();
            m_stage.Stage()->UpdateFrame(50);
            m_stage.Stage()->Unlock();
            m_stage.Advance(50);
            // A sender that has died in the meantime is skipped. Posts of the stage itself are
            // left out, since handing them over here as well would deliver them twice.
            for (auto& posted : m_stage.m_window.TakePosted())
                if (const auto spSender = posted.wpSender.lock(); spSender && spSender.get() != m_stage.Stage())
                    m_upTable->OnMessage(spSender.get(), posted.nId, posted.payload);
            return fnDone();
        });
    }

    // The order of the members matters: the driver is built from the session and the stage, and
    // the table, declared after the objects it points to, is destroyed before them.
    ktvpokertest::CSandboxSession m_session;
    ktvpokertest::CScopedDefaultLocalizer m_localizer;
    ktvpokertest::CDirectTableStage m_stage{false};
    ktvpokertest::CSandboxTableDriver m_driver{m_session, m_stage};
    CKtvPokerDBTournamentsDataTable m_tournaments;
    CKtvPokerDBHandHistoryTable m_history;
    std::unique_ptr<CJpPkoSandboxTable> m_upTable;
    std::string m_strOwner;
};

// Runs in two phases. Up to the fold and the coloured badges plain pumping is enough; from the
// reveal on the stage's frames must be stepped too, because the elimination and the level change
// wait for animations.
TEST_F(JpPkoBountiesSandboxTest, BountiesColourTheBadgesAndTheRevealLevelsTheWinnerUp)
{
    const std::string strId = m_session.m_control.StartTable(Script());
    // An empty id means that the engine did not accept the script.
    ASSERT_FALSE(strId.empty());
    m_upTable = std::make_unique<CJpPkoSandboxTable>(m_stage.Stage(), Seated(), &m_tournaments, &m_history,
                                                     &m_session.m_db->m_tokenData);
    m_upTable->MakeSeats();
    // Installed before the registration below starts the tournament, so that the first messages
    // already find their way to the table.
    m_driver.Drive(m_upTable.get(), [this](const CKtvVariant& data) { Route(data); });
    // The registration the tables manager sends for a tournament seat starts the engine's tournament.
    ASSERT_TRUE(pokerapi::AddPlayer(kTournament, {}, "", 0));
    ASSERT_TRUE(m_driver.HeroActs(strId, "fold", 0, kHandJid));
    ASSERT_TRUE(m_driver.PumpUntil([&] { return BadgeColor(m_upTable->Seat("Alva")) == 4278190335u; }))
        << "the bounties never coloured Alva's badge: " << m_session.m_control.TableState(strId).json;
    // Needs no wait of its own, as Bruno's level 1 came in the same bounties message as Alva's.
    EXPECT_EQ(BadgeColor(m_upTable->Seat("Bruno")), 4278190335u);
    // Fetched only now, since the alias finds a seat only once its player has been seated.
    CMttTablePlayerContainer* pAlva = m_upTable->Seat("Alva");
    ASSERT_NE(pAlva, nullptr);
    EXPECT_EQ(pAlva->GetPlayerJPPKOBountyLevel(), 1);

    // The reveal: both items in order, then one winner vector with Alva's level 3.
    ASSERT_TRUE(StepUntil([&] { return m_driver.Posted(ZRM_KTVPOKERLIB_JPPKO_ELIMINATION_FINISHED); }))
        << "the reveal never reached its end: reveal " << m_driver.Posted(ZRM_KTVPOKERLIB_MTT_BOUNTY_ELIMINATION_SCENE)
        << ", next " << m_driver.Posted(ZRM_KTVPOKERLIB_JPPKO_ELIMINATION_NEXT) << ", shown "
        << m_driver.Posted(ZRM_KTVPOKERLIB_JPPKO_ELIMINATION_SCENE_DATA) << ", level-up moment "
        << m_driver.Posted(ZRM_KTVPOKERLIB_JPPKO_ELIMINATION_SCENE_DONE) << ", closed "
        << m_driver.Posted(ZRM_KTVPOKERLIB_JPPKO_ELIMINATION_SCENE_CLOSED) << ", "
        << m_session.m_control.TableState(strId).json;
    CMttJpPkoEliminationScenario* pScenario = m_upTable->GetJpPkoEliminationScenario();
    ASSERT_NE(pScenario, nullptr);
    // The finished message is not the end of the work: it is what sets off the seat's own level
    // animations. Hence the wait for all four signs, a stopped scenario, no running level
    // animation, level 3 and the third colour.
    ASSERT_TRUE(StepUntil([&] { return !pScenario->IsRunning() && pAlva->GetRunningLevelAnimations() == 0 &&
                                       pAlva->GetPlayerJPPKOBountyLevel() == 3 && BadgeColor(pAlva) == 4294901760u; }))
        << "Alva's seat never levelled up: level " << pAlva->GetPlayerJPPKOBountyLevel();
    // 11 belongs to the level 3 record; 9 would mean that the first record had won.
    EXPECT_EQ(pAlva->GetLevelUpAvatarId(), 11);
    // The container is hidden during a level change and must be back after it.
    EXPECT_TRUE(pAlva->GetJpPkoBountyContainerObj()->GetVisible());
    // Bruno appears in the reveal only as a loser, so his level stays as the bounties set it.
    EXPECT_EQ(m_upTable->Seat("Bruno")->GetPlayerJPPKOBountyLevel(), 1);
    EXPECT_TRUE(m_session.m_control.TableState(strId).errorKinds.empty());
}

} // namespace
