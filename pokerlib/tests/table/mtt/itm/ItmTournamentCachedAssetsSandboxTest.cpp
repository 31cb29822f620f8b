// A tournament of the sandbox's table engine reaching the money while the bubble's and the coin rain's skeletons
// exist only on the sandbox's HTTPS service: the table's first start fetches them through the file cache, the
// bubble loops on them, bursts on them, and the coin rain plays on them after the table's delay. Its tournament,
// table, hands and player are its own (tests run side by side).

#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <fstream>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <utility>

#include "framework/app/CBoss.h"
#include "framework/app/FrameworkMessageIds.h"
#include "framework/assets/CAssetsManager.h"
#include "framework/window/IWindow.h"
#include "framework/window/IWindowMessageCallback.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/app/PokerLibMessageIds.h"
#include "pokerlib/connection/PokerApiRequests.h"
#include "pokerlib/db/tables/tournaments/CKtvPokerDBHandHistoryTable.h"
#include "pokerlib/db/tables/tournaments/CKtvPokerDBTournamentsDataTable.h"
#include "pokerlib/displayobject/platform/CSpineAnimation.h"
#include "pokerlib/table/mtt/MttTableMessageIds.h"
#include "pokerlib/table/mtt/itm/CKtvMttItmAssetsLoader.h"
#include "pokerlib/table/mtt/itm/CKtvMttItmBubbleTableAnimation.h"
#include "pokerlib/table/mtt/itm/CKtvMttItmCoinRainTableAnimation.h"
#include "pokerlib/tests/services/cachedfiles/support/CCachedFilesSandboxFixture.h"
#include "pokerlib/tests/services/xmpp/support/CSandboxSession.h"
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

constexpr int kCachedTable = 84;
// Player 106: its session is this test's alone (client/tests/support/README.md).
constexpr size_t kCachedPlayer = 105;
const uint64_t kCachedTournament = CItmMttTable::Tournament(kCachedTable);
const std::string kCachedHandJid = CItmMttTable::HandJid(kCachedTable);
const char* const kCachedGroup = "itmTournamentCached";

std::string SkeletonSource(const char* pszName)
{
    std::ifstream in(std::string(KTV_SOURCE_DIR) + "/assets/spine/itm/" + pszName, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// The assets manager's ends of its transactions, broadcast to the windows without a sender, kept for the test's
// thread, which hands them to the table as its window would.
class CAssetsEndInbox : public libzarn::IWindowMessageCallback {
public:
    int OnMessage(libzarn::IDisplayObject* pSender, int nId, const CKtvVariant& payload) override
    {
        if (!pSender && (nId == libzarn::ZRM_ASSETS_LOAD_COMPLETED || nId == libzarn::ZRM_ASSETS_LOAD_CANCELED)) {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_queue.emplace_back(nId, payload);
        }
        return MESSAGE_PASSED_ON;
    }
    std::deque<std::pair<int, CKtvVariant>> Take()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return std::exchange(m_queue, {});
    }

private:
    std::mutex m_mutex;
    std::deque<std::pair<int, CKtvVariant>> m_queue;
};

// The session's token with the fixture's tables (its configuration holds the "cdnassets" base).
class CSessionTokenDatabase : public ktvpokertest::CStubAppDatabase {
public:
    CSessionTokenDatabase(std::shared_ptr<ktvpokertest::CFakeAppDatabase> spSession,
                          ktvpokertest::CFakeHelpersDatabase* pTables)
        : m_spSession(std::move(spSession)), m_pTables(pTables)
    {
    }
    bool QueryAppDBTable(const char* pszIID, void** ppTable) override
    {
        if (std::strcmp(pszIID, IKtvPokerTokenData::IID) == 0)
            return m_spSession->QueryAppDBTable(pszIID, ppTable);
        return m_pTables->QueryAppDBTable(pszIID, ppTable);
    }

private:
    std::shared_ptr<ktvpokertest::CFakeAppDatabase> m_spSession;
    ktvpokertest::CFakeHelpersDatabase* m_pTables;
};

// The framework is the session's.
using CachedFilesFixture = ktvpokertest::CCachedFilesSandboxFixtureOn<::testing::Test>;

class ItmTournamentCachedAssetsSandboxTest : public CachedFilesFixture {
protected:
    void SetUp() override
    {
        CachedFilesFixture::SetUp();
        m_strOwner = std::string("itm-cached-") + m_session.Resource();
        m_spDatabase = std::make_shared<CSessionTokenDatabase>(m_session.m_db.Shared(), database.operator->());
        CKtvPokerLibApplicationFactory::SetAppDatabase(m_spDatabase);
        CKtvPokerLibApplicationFactory::SetServiceQuery([this](const char* pszIID, void** ppService) {
            if (std::strcmp(pszIID, IKtvPokerTablesManager::IID) == 0) {
                *ppService = static_cast<IKtvPokerTablesManager*>(&m_tablesManager);
                return true;
            }
            if (std::strcmp(pszIID, IHttpListenerPoolService::IID) == 0) {
                *ppService = static_cast<IHttpListenerPoolService*>(&pool);
                return true;
            }
            if (std::strcmp(pszIID, IKtvCachedFilesService::IID) == 0 && spService) {
                *ppService = static_cast<IKtvCachedFilesService*>(spService.get());
                return true;
            }
            return false;
        });
        Start();
        ktvpokertest::CHeadlessFramework::RootWindow()->RegisterWindowMessageCallback(m_spAssetsEnds);
        // The layout's skeletons have no files of their own.
        m_stage.Stage()->SetVisible(true);
        CItmMttTable::AddLayoutViews(m_stage.Stage(), [](const char* pszId, bool) { return MakeSpine(pszId); });
        m_session.Login();
        ASSERT_TRUE(m_session.WaitForState(false, connection::STATE_LOGGED_IN));
        ASSERT_TRUE(m_session.WaitForState(true, connection::STATE_LOGGED_IN));
    }
    void TearDown() override
    {
        m_driver.Drive(nullptr, {});
        m_upTable.reset();
        m_session.m_control.StopTables(m_strOwner);
        if (libzarn::IWindow* pRoot = ktvpokertest::CHeadlessFramework::RootWindow())
            pRoot->UnregisterWindowMessageCallback(m_spAssetsEnds);
        if (libzarn::CAssetsManager* pAssets = libzarn::CBoss::GetInstance()->GetSharedAssetsManager())
            pAssets->RemoveGroupResources(kCachedGroup, true);
        CachedFilesFixture::TearDown();
    }
    static std::shared_ptr<Spine> MakeSpine(const char* pszId)
    {
        const std::string strDefinition = std::string(R"({"id": ")") + pszId + "\"}";
        return std::dynamic_pointer_cast<Spine>(Spine::CreateWithInit(ktvpokertest::Json(strDefinition.c_str())));
    }
    static std::string Record(const std::string& strFile, const std::string& strId)
    {
        return R"({"file": ")" + strFile + R"(", "id": ")" + strId + R"(", "group": ")" + kCachedGroup + "\"}";
    }
    // Both animations' skeleton as two memory files of the cache.
    std::string Configuration() const
    {
        const std::string strAtlas = owner + "-itmAtlas", strData = owner + "-itmData";
        const std::string strProps = R"("atlas": ")" + strAtlas + R"(", "dataFile": ")" + strData + "\"";
        return R"({"itmBubbleAndCoinRainAnimationAssets": {"memoryFiles": [)" + Record(base + "itm.atlas", strAtlas) +
               "," + Record(base + "itm.json", strData) + R"(]},
            "itmBubbleSpineAnimationIds": ["bubble", "burst"], "animationObjectsRegExpression": "itmBubble[0-9]",
            "itmBubbleSpineAnimationObjectProps": {)" + strProps + R"(},
            "itmCoinRainSpineAnimationId": "rain",
            "itmCoinRainSpineAnimationObjectProps": {"landscape": {)" + strProps + R"(}, "portrait": {}}})";
    }
    void Route(const CKtvVariant& data)
    {
        if (ktvpokertest::CTableMessageBridge::InstanceOf(data) == m_upTable->GetTableInstance().c_str())
            m_upTable->Apply(CKtvObject(&data.AsMap()));
    }
    // Pumps the table, handing it the assets manager's ends of its transactions as they come, until the check holds.
    bool PumpUntil(const std::function<bool()>& fnDone)
    {
        return m_driver.PumpUntil([&] {
            for (auto& [nId, payload] : m_spAssetsEnds->Take())
                m_upTable->OnMessage(nullptr, nId, payload);
            return fnDone();
        });
    }
    Spine& Object(const char* pszId) { return *dynamic_cast<Spine*>(m_stage.Stage()->GetDisplayObject(pszId)); }
    // The Spines' clocks run; what they and the widgets post is handed to the table.
    void Frames(long long llMs)
    {
        for (const char* pszId : {"itmBubble0", "itmBubble1", "mttItmCoinRainTableViewSpineAnimation"})
            Object(pszId).UpdateFrame(llMs);
        PumpUntil([] { return true; });
    }

    // The factory keeps it weakly; it outlives the session, whose connection may still read the token.
    std::shared_ptr<CSessionTokenDatabase> m_spDatabase;
    ktvpokertest::CSandboxSession m_session{kCachedPlayer};
    ktvpokertest::CScopedDefaultLocalizer m_localizer;
    ktvpokertest::CDirectTableStage m_stage{false};
    ktvpokertest::CSandboxTableDriver m_driver{m_session, m_stage};
    ktvpokertest::CFakeTablesManager m_tablesManager;
    CKtvPokerDBTournamentsDataTable m_tournaments;
    CKtvPokerDBHandHistoryTable m_history;
    std::shared_ptr<CAssetsEndInbox> m_spAssetsEnds = std::make_shared<CAssetsEndInbox>();
    std::unique_ptr<CItmMttTable> m_upTable;
    std::string m_strOwner;
};

TEST_F(ItmTournamentCachedAssetsSandboxTest, TheBubbleItsBurstAndTheCoinRainPlayOnSkeletonsFetchedThroughTheCache)
{
    ServeFile("itm.atlas", SkeletonSource("itm.atlas"));
    ServeFile("itm.json", SkeletonSource("itm.json"));
    const std::string strId = m_session.m_control.StartTable(
        CItmMttTable::BubbleScript(kCachedTable, m_strOwner, m_session.m_state.users.at(kCachedPlayer).jid));
    ASSERT_FALSE(strId.empty());
    m_upTable = std::make_unique<CItmMttTable>(m_stage.Stage(), CItmMttTable::Seated(kCachedTable), Configuration(),
                                               &m_tournaments, &m_history, &m_session.m_db->m_tokenData);
    ASSERT_NE(m_upTable->GetItmBubbleAnimation(), nullptr);
    ASSERT_NE(m_upTable->GetItmCoinRainAnimation(), nullptr);
    EXPECT_FALSE(Object("itmBubble0").HasSkeleton()) << "the skeleton exists only on the service";
    m_driver.Drive(m_upTable.get(), [this](const CKtvVariant& data) { Route(data); });
    ASSERT_TRUE(pokerapi::AddPlayer(kCachedTournament, {}, "", 0));

    // Hand 1 ends on the bubble: the table's start fetches the skeleton, then the bubble loops on it.
    ASSERT_TRUE(m_driver.HeroActs(strId, "fold", 0, kCachedHandJid));
    ASSERT_TRUE(PumpUntil([&] { return Object("itmBubble0").IsPlaying(); }))
        << "no bubble: " << m_session.m_control.TableState(strId).json;
    EXPECT_TRUE(m_driver.Posted(ZRM_KTVPOKERLIB_MTT_ITM_BUBBLE_START));
    EXPECT_FALSE(m_upTable->GetItmBubbleAnimation()->IsLoadingAssets());
    for (const char* pszId : {"itmBubble0", "itmBubble1"}) {
        EXPECT_TRUE(Object(pszId).HasSkeleton()) << pszId << ": the skeleton came from the cache";
        EXPECT_EQ(Object(pszId).GetCurrentAnimationId(), "bubble") << pszId;
    }
    EXPECT_EQ(Gets("itm.json", 1).size(), 1u);

    // Hand 2 ends in the money: the bubble bursts, and its end brings the coin rain after the table's delay, on
    // the skeleton the first start fetched (the service is not asked again).
    m_session.m_control.ContinueTable(strId, "end");
    ASSERT_TRUE(m_driver.HeroActs(strId, "fold", 0, kCachedHandJid));
    ASSERT_TRUE(PumpUntil([&] { return Object("itmBubble0").GetCurrentAnimationId() == "burst"; }))
        << "no burst: " << m_session.m_control.TableState(strId).json;
    EXPECT_TRUE(m_driver.Posted(ZRM_KTVPOKERLIB_MTT_ITM_BUBBLE_START_2));
    Frames(0);
    Frames(700);
    ASSERT_TRUE(PumpUntil([&] { return m_driver.Posted(ZRM_KTVPOKERLIB_MTT_ITM_BUBBLE_FINISHED); }))
        << "the burst's end was never told";
    m_stage.Advance(1000);
    ASSERT_TRUE(PumpUntil([&] { return Object("mttItmCoinRainTableViewSpineAnimation").IsPlaying(); }))
        << "no coin rain";
    EXPECT_TRUE(Object("mttItmCoinRainTableViewSpineAnimation").HasSkeleton());
    EXPECT_EQ(Object("mttItmCoinRainTableViewSpineAnimation").GetCurrentAnimationId(), "rain");
    EXPECT_TRUE(m_upTable->GetItmCoinRainAnimation()->GetVisible());
    EXPECT_EQ(Gets("itm.json", 1).size(), 1u);
    EXPECT_TRUE(m_session.m_control.TableState(strId).errorKinds.empty());
}

} // namespace
