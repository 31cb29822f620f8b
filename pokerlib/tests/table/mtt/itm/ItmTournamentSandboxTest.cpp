// The money bubble and the coin rain at a tournament table of the sandbox's table engine: the table on the bubble
// loops the bubble, the money's arrival bursts it, the burst's end brings the coin rain after the table's delay,
// and switching the settings off closes both. Its tournament, table and hands are its own (tests run side by side).

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/app/PokerLibMessageIds.h"
#include "pokerlib/connection/PokerApiRequests.h"
#include "pokerlib/db/tables/tournaments/CKtvPokerDBHandHistoryTable.h"
#include "pokerlib/db/tables/tournaments/CKtvPokerDBTournamentsDataTable.h"
#include "pokerlib/displayobject/platform/CSpineAnimation.h"
#include "pokerlib/table/mtt/CMttPokerTableLibBase.h"
#include "pokerlib/table/mtt/MttTableMessageIds.h"
#include "pokerlib/table/mtt/itm/CKtvMttItmBubbleTableAnimation.h"
#include "pokerlib/table/mtt/itm/CKtvMttItmCoinRainTableAnimation.h"
#include "pokerlib/tests/services/xmpp/support/CSandboxSession.h"
#include "pokerlib/tests/support/CBroadcastWitness.h"
#include "pokerlib/tests/support/CFakeTablesManager.h"
#include "pokerlib/tests/support/CScopedDefaultLocalizer.h"
#include "pokerlib/tests/support/table/CSandboxTableDriver.h"
#include "pokerlib/tests/table/module/support/CDirectTable.h"
#include "pokerlib/tests/table/mtt/itm/support/CItmMttTable.h"

namespace {

using namespace ktvpokerlib;
using namespace std::chrono_literals;
using Spine = CSpineAnimation;

using ktvpokertest::CItmMttTable;

// Drives one seated table through two scripted hands and checks the animations by the Spine
// objects on the stage and by the messages posted. The fixture logs a session in, puts the views
// on the stage and answers the application factory's query for a tables manager; the test then
// starts the scripted table, builds m_upTable and has m_driver route server messages into it. The
// views must be on the stage before the table is made, because its constructor creates the
// animations there. The test moves the Spines' clocks with Frames and the stage's clock with
// Advance.
constexpr int kTable = 63;
// Comes to 9200 + 63 = 9263. BubbleScript uses the same function, so script and client agree on
// the id.
const uint64_t kTournament = CItmMttTable::Tournament(kTable);
// Keeps "{hid}" as literal text: "mh{hid}@game.localhost/63", the same string that the script
// carries as its handJid.
const std::string kHandJid = CItmMttTable::HandJid(kTable);

// Returns two JSON members without braces, so the caller can use them as a whole object or append
// them after an id.
std::string SpineFiles()
{
    const std::string strDir = std::string(KTV_SOURCE_DIR) + "/assets/spine/itm/";
    return R"("atlas": ")" + strDir + R"(itm.atlas", "dataFile": ")" + strDir + R"(itm.json")";
}

std::string Configuration()
{
    // The expression must match the ids that AddLayoutViews gives the skeletons, "itmBubble0" and
    // "itmBubble1". Of the two bubble ids the first is the one seen on the bubble, the second the
    // one seen once the money is reached.
    return R"({"itmBubbleAndCoinRainAnimationAssets": {},
        "itmBubbleSpineAnimationIds": ["bubble", "burst"], "animationObjectsRegExpression": "itmBubble[0-9]",
        "itmBubbleSpineAnimationObjectProps": {)" + SpineFiles() + R"(},
        "itmCoinRainSpineAnimationId": "rain",
        "itmCoinRainSpineAnimationObjectProps": {"landscape": {)" + SpineFiles() + R"(}, "portrait": {}}})";
}

class ItmTournamentSandboxTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // TearDown stops tables by this owner name, so it must be the one the script is started
        // with.
        m_strOwner = std::string("itm-table-") + m_session.Resource();
        // The lambda captures this, so TearDown has to take it out again before the fixture is
        // gone. It answers for the tables manager alone. The cast to the interface comes before
        // the pointer is stored as void*, since the receiver can only read it back as that
        // interface.
        CKtvPokerLibApplicationFactory::SetServiceQuery([this](const char* pszIID, void** ppService) {
            if (std::strcmp(pszIID, IKtvPokerTablesManager::IID) != 0)
                return false;
            *ppService = static_cast<IKtvPokerTablesManager*>(&m_tablesManager);
            return true;
        });
        // The bubble's skeletons have their files; the rain's has its files from its properties.
        m_stage.Stage()->SetVisible(true);
        CItmMttTable::AddLayoutViews(m_stage.Stage(),
                                     [](const char* pszId, bool bBubble) { return MakeSpine(pszId, bBubble); });
        m_session.Login();
        // A failure here skips the test body, but googletest still runs TearDown, which therefore
        // has to cope with a null m_upTable.
        ASSERT_TRUE(m_session.WaitForState(false, connection::STATE_LOGGED_IN));
        ASSERT_TRUE(m_session.WaitForState(true, connection::STATE_LOGGED_IN));
    }
    void TearDown() override
    {
        // Detaches the table and the Route callback first, because Route dereferences m_upTable,
        // which the next line empties.
        m_driver.Drive(nullptr, {});
        m_upTable.reset();
        m_session.m_control.StopTables(m_strOwner);
        CKtvPokerLibApplicationFactory::SetServiceQuery(nullptr);
    }
    // With files the definition has an id, an atlas and a data file; without them it is only
    // {"id": "..."}. The result is null if the created object is not a Spine.
    static std::shared_ptr<Spine> MakeSpine(const char* pszId, bool bFiles)
    {
        const std::string strDefinition =
            std::string(R"({"id": ")") + pszId + "\"" + (bFiles ? ", " + SpineFiles() : std::string()) + "}";
        return std::dynamic_pointer_cast<Spine>(Spine::CreateWithInit(ktvpokertest::Json(strDefinition.c_str())));
    }
    // Drops messages for other instances: table 63 takes only those for "mt0063". The object is
    // built from the address of data's map, so data must hold a map.
    void Route(const CKtvVariant& data)
    {
        if (ktvpokertest::CTableMessageBridge::InstanceOf(data) == m_upTable->GetTableInstance().c_str())
            m_upTable->Apply(CKtvObject(&data.AsMap()));
    }
    // The cast is dereferenced unchecked, so the id must name a Spine that SetUp put on the stage.
    Spine& Object(const char* pszId) { return *dynamic_cast<Spine*>(m_stage.Stage()->GetDisplayObject(pszId)); }
    // The Spines' clocks run; what they and the widgets post is handed to the table, each from its sender.
    void Frames(long long llMs)
    {
        for (const char* pszId : {"itmBubble0", "itmBubble1", "mttItmCoinRainTableViewSpineAnimation"})
            Object(pszId).UpdateFrame(llMs);
        // The condition holds from the start, so this pump waits for no particular outcome.
        m_driver.PumpUntil([] { return true; });
    }

    ktvpokertest::CSandboxSession m_session;
    ktvpokertest::CScopedDefaultLocalizer m_localizer;
    ktvpokertest::CDirectTableStage m_stage{false};
    // Built from the session and the stage, so both must be declared before it.
    ktvpokertest::CSandboxTableDriver m_driver{m_session, m_stage};
    ktvpokertest::CFakeTablesManager m_tablesManager;
    CKtvPokerDBTournamentsDataTable m_tournaments;
    CKtvPokerDBHandHistoryTable m_history;
    std::unique_ptr<CItmMttTable> m_upTable;
    std::string m_strOwner;
};

TEST_F(ItmTournamentSandboxTest, TheTournamentReachesTheMoneyThroughTheBubbleItsBurstAndTheCoinRain)
{
    // The hero is the session's first user. The script pauses at the end of each hand, which lets
    // the test check the bubble before the money arrives.
    const std::string strId = m_session.m_control.StartTable(
        CItmMttTable::BubbleScript(kTable, m_strOwner, m_session.m_state.users.at(0).jid));
    ASSERT_FALSE(strId.empty());
    m_upTable = std::make_unique<CItmMttTable>(m_stage.Stage(), CItmMttTable::Seated(kTable), Configuration(),
                                               &m_tournaments, &m_history, &m_session.m_db->m_tokenData);
    ASSERT_NE(m_upTable->GetItmBubbleAnimation(), nullptr);
    ASSERT_NE(m_upTable->GetItmCoinRainAnimation(), nullptr);
    m_driver.Drive(m_upTable.get(), [this](const CKtvVariant& data) { Route(data); });
    // Comes after Drive, so that what the server sends from here on has its way into the table.
    ASSERT_TRUE(pokerapi::AddPlayer(kTournament, {}, "", 0));

    // Hand 1 ends on the bubble: it loops.
    ASSERT_TRUE(m_driver.HeroActs(strId, "fold", 0, kHandJid));
    ASSERT_TRUE(m_driver.PumpUntil([&] { return Object("itmBubble0").IsPlaying(); }))
        << "no bubble: " << m_session.m_control.TableState(strId).json;
    EXPECT_TRUE(m_driver.Posted(ZRM_KTVPOKERLIB_MTT_ITM_BUBBLE_START));
    EXPECT_EQ(Object("itmBubble0").GetCurrentAnimationId(), "bubble");
    EXPECT_TRUE(Object("itmBubble1").IsPlaying());

    // Hand 2 ends in the money: the bubble bursts, and its end brings the coin rain after the table's delay.
    m_session.m_control.ContinueTable(strId, "end");
    // The second hand is dealt only after ContinueTable has lifted the pause at the end of the
    // first.
    ASSERT_TRUE(m_driver.HeroActs(strId, "fold", 0, kHandJid));
    ASSERT_TRUE(m_driver.PumpUntil([&] { return Object("itmBubble0").GetCurrentAnimationId() == "burst"; }))
        << "no burst: " << m_session.m_control.TableState(strId).json;
    EXPECT_TRUE(m_driver.Posted(ZRM_KTVPOKERLIB_MTT_ITM_BUBBLE_START_2));
    EXPECT_TRUE(m_upTable->IsInTheMoney());
    Frames(0);
    Frames(700);
    ASSERT_TRUE(m_driver.PumpUntil([&] { return m_driver.Posted(ZRM_KTVPOKERLIB_MTT_ITM_BUBBLE_FINISHED); }))
        << "the burst's end was never told";
    // Unlike the looping bubble, the burst plays once and stops.
    EXPECT_FALSE(Object("itmBubble0").IsPlaying());
    EXPECT_FALSE(Object("mttItmCoinRainTableViewSpineAnimation").IsPlaying()) << "the rain waits for its delay";
    // Equals the m_llCoinRainDelayMs that CItmMttTable's constructor sets; the two must change
    // together.
    m_stage.Advance(1000);
    ASSERT_TRUE(m_driver.PumpUntil([&] { return Object("mttItmCoinRainTableViewSpineAnimation").IsPlaying(); }))
        << "no coin rain";
    EXPECT_TRUE(m_driver.Posted(ZRM_KTVPOKERLIB_MTT_ITM_COIN_RAIN_START));
    EXPECT_EQ(Object("mttItmCoinRainTableViewSpineAnimation").GetCurrentAnimationId(), "rain");
    // AddLayoutViews starts the rain's container hidden, so being visible now is the animation's
    // work.
    EXPECT_TRUE(m_upTable->GetItmCoinRainAnimation()->GetVisible());

    // The player switches the coin rain off: the table closes it.
    m_upTable->Setting("mttITMCoinRainAnimation", false);
    // The setting goes straight into the table's OnMessage, yet the closing is awaited by pumping,
    // so it need not happen within that call.
    ASSERT_TRUE(m_driver.PumpUntil([&] { return !m_upTable->GetItmCoinRainAnimation()->GetVisible(); }));
    EXPECT_TRUE(m_driver.Posted(ZRM_KTVPOKERLIB_MTT_ITM_COIN_RAIN_HIDE));
    EXPECT_FALSE(Object("mttItmCoinRainTableViewSpineAnimation").IsPlaying());
    EXPECT_TRUE(m_session.m_control.TableState(strId).errorKinds.empty());
}

} // namespace
