// The money bubble and the coin rain at a tournament table of the sandbox's table engine: the table on the bubble
// loops the bubble, the money's arrival bursts it, the burst's end brings the coin rain after the table's delay,
// and switching the settings off closes both. Its tournament, table and hands are its own (tests run side by side).

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "framework/displayobj/layouts/CFrameLayout.h"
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

namespace {

using namespace ktvpokerlib;
using namespace std::chrono_literals;
using Parameters = IKtvPokerTable::CPokerTableParameters;
using Spine = CSpineAnimation;

constexpr uint64_t kTournament = 9263;
const char* const kInstance = "mt0063";
const char* const kHandJid = "mh{hid}@game.localhost/63";

std::string SpineFiles()
{
    const std::string strDir = std::string(KTV_SOURCE_DIR) + "/assets/spine/itm/";
    return R"("atlas": ")" + strDir + R"(itm.atlas", "dataFile": ")" + strDir + R"(itm.json")";
}

// The tournament table on the test's stage with the bubble's and rain's configuration; it makes both as a seated
// table makes them on its layout.
class CItmMttTable : public CMttPokerTableLibBase {
public:
    CItmMttTable(libzarn::CStage* pStage, Parameters params, IKtvPokerDBTournamentsDataTable* pTournaments,
                 IKtvPokerDBHandHistoryTable* pHistory, IKtvPokerTokenData* pToken)
    {
        m_pMainStage = pStage;
        m_pTokenData = pToken;
        m_uTableId = params.m_uTableId;
        m_spParameters = std::make_shared<Parameters>(std::move(params));
        m_pTournamentsTable = pTournaments;
        m_pHandHistoryTable = pHistory;
        m_llCoinRainDelayMs = 1000;
        const std::string strConfig = R"({"itmBubbleAndCoinRainAnimationAssets": {},
            "itmBubbleSpineAnimationIds": ["bubble", "burst"], "animationObjectsRegExpression": "itmBubble[0-9]",
            "itmBubbleSpineAnimationObjectProps": {)" + SpineFiles() + R"(},
            "itmCoinRainSpineAnimationId": "rain",
            "itmCoinRainSpineAnimationObjectProps": {"landscape": {)" + SpineFiles() + R"(}, "portrait": {}}})";
        m_objModuleDef.SetParameter(CKtvMttItmAssetsLoader::CONFIGURATION, ktvpokertest::Json(strConfig.c_str()));
        CreateCurrentTableState();
        CreateItmAnimations(pStage);
    }
    ~CItmMttTable() override
    {
        DestroyUIComponents();
        m_pMainStage = nullptr;
    }
    void ReconfigurePlayers(int32_t) override {}
    TKtvString<char> FormatMoney(int64_t nAmount, eMoneyFormat, eSpecialChipsFormat) override
    {
        return TKtvString<char>(("$" + std::to_string(nAmount)).c_str());
    }
    using CMttPokerTableLibBase::ShowModalMessageBox;
    void ShowModalMessageBox(const Str&, const Str&, int32_t, const SMessageBoxParameters::ResultFunction&,
                             const CKtvVariant::VariantVector&, const Str&, uint32_t) override
    {
    }
    bool ShowAppModalMessageBox(const SModalMessageBoxShowData&) override { return true; }
    void Apply(const CKtvObject& message)
    {
        PushServerMessage(message);
        HandleServerMessages();
    }
    void Setting(const char* pszKey, bool bOn)
    {
        CKtvVariant changes;
        changes.AddToMap(pszKey, bOn);
        OnMessage(nullptr, ZRM_KTVPOKERLIB_GLOBAL_USER_SETTINGS_UPDATED, changes);
    }
};

class ItmTournamentSandboxTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_strOwner = std::string("itm-table-") + m_session.Resource();
        CKtvPokerLibApplicationFactory::SetServiceQuery([this](const char* pszIID, void** ppService) {
            if (std::strcmp(pszIID, IKtvPokerTablesManager::IID) != 0)
                return false;
            *ppService = static_cast<IKtvPokerTablesManager*>(&m_tablesManager);
            return true;
        });
        // The layout: the bubble's container with two skeletons and the rain's container with its own.
        libzarn::CStage* pStage = m_stage.Stage();
        pStage->SetVisible(true);
        auto spBubble = libzarn::CFrameLayout::Create();
        spBubble->SetID("mttItmBubbleAnimationMainAnimation");
        for (const char* pszId : {"itmBubble0", "itmBubble1"})
            spBubble->AddChild(MakeSpine(pszId, true), false);
        pStage->AddChild(spBubble, false);
        auto spRain = libzarn::CFrameLayout::Create();
        spRain->SetID("mttItmCoinRainTableView");
        spRain->SetVisible(false);
        spRain->AddChild(MakeSpine("mttItmCoinRainTableViewSpineAnimation", false), false);
        pStage->AddChild(spRain, false);
        m_session.Login();
        ASSERT_TRUE(m_session.WaitForState(false, connection::STATE_LOGGED_IN));
        ASSERT_TRUE(m_session.WaitForState(true, connection::STATE_LOGGED_IN));
    }
    void TearDown() override
    {
        m_driver.Drive(nullptr, {});
        m_upTable.reset();
        m_session.m_control.StopTables(m_strOwner);
        CKtvPokerLibApplicationFactory::SetServiceQuery(nullptr);
    }
    static std::shared_ptr<Spine> MakeSpine(const char* pszId, bool bFiles)
    {
        const std::string strDefinition =
            std::string(R"({"id": ")") + pszId + "\"" + (bFiles ? ", " + SpineFiles() : std::string()) + "}";
        return std::dynamic_pointer_cast<Spine>(Spine::CreateWithInit(ktvpokertest::Json(strDefinition.c_str())));
    }
    // Three players; the hero folds two hands. The first ends on the bubble, the second in the money.
    std::string Script() const
    {
        return R"({"owner":")" + m_strOwner + R"(","script":{"hero":")" + m_session.m_state.users.at(0).jid +
               R"(","kind":"mtt","instance":")" + kInstance + R"(","seed":5,)"
               R"("tournament":{"id":9263,"name":"Bubble Sunday","buyIn":1000,"seats":3,"startStack":10000,)"
               R"("levels":[[100,200,0,99]],"prizes":["50.00","30.00"]},)"
               R"("table":{"tableId":63,"jid":"t63@game.localhost/1","handJid":"mh{hid}@game.localhost/63",)"
               R"("firstHid":6300001,"heroSeat":1,"actSec":15},)"
               R"("players":[{"seat":0,"name":"Alva","avatar":3},{"seat":1,"hero":true},)"
               R"({"seat":2,"name":"Bruno","avatar":7}],)"
               R"("pacing":{"stepMs":0,"handEndMs":0,"heroTimeoutMs":120000},)"
               R"("hands":[{"dealer":0,"pre":["0:fold","1:hero"],"expectHero":["fold"],"pause":["end"],"tour":[)"
               R"({"at":"end","tags":["inmoneystatus"],"payLoad":{"inthemoney":false,"onthebubble":true}}]},)"
               R"({"dealer":1,"pre":["1:hero","2:fold"],"expectHero":["fold"],"pause":["end"],"tour":[)"
               R"({"at":"end","tags":["inmoneystatus"],"payLoad":{"inthemoney":true,"onthebubble":false}}]}],)"
               R"("afterScript":"end"}})";
    }
    Parameters Seated() const
    {
        Parameters params;
        params.m_uTournamentId = kTournament;
        params.m_uTableId = 63;
        params.m_strInstance = kInstance;
        params.m_strResumeInstance = kInstance;
        params.m_strTableJid = "t63@game.localhost/1";
        return params;
    }
    void Route(const CKtvVariant& data)
    {
        if (ktvpokertest::CTableMessageBridge::InstanceOf(data) == m_upTable->GetTableInstance().c_str())
            m_upTable->Apply(CKtvObject(&data.AsMap()));
    }
    Spine& Object(const char* pszId) { return *dynamic_cast<Spine*>(m_stage.Stage()->GetDisplayObject(pszId)); }
    // The Spines' clocks run; what they and the widgets post is handed to the table, each from its sender.
    void Frames(long long llMs)
    {
        for (const char* pszId : {"itmBubble0", "itmBubble1", "mttItmCoinRainTableViewSpineAnimation"})
            Object(pszId).UpdateFrame(llMs);
        m_driver.PumpUntil([] { return true; });
    }

    ktvpokertest::CSandboxSession m_session;
    ktvpokertest::CScopedDefaultLocalizer m_localizer;
    ktvpokertest::CDirectTableStage m_stage{false};
    ktvpokertest::CSandboxTableDriver m_driver{m_session, m_stage};
    ktvpokertest::CFakeTablesManager m_tablesManager;
    CKtvPokerDBTournamentsDataTable m_tournaments;
    CKtvPokerDBHandHistoryTable m_history;
    std::unique_ptr<CItmMttTable> m_upTable;
    std::string m_strOwner;
};

TEST_F(ItmTournamentSandboxTest, TheTournamentReachesTheMoneyThroughTheBubbleItsBurstAndTheCoinRain)
{
    const std::string strId = m_session.m_control.StartTable(Script());
    ASSERT_FALSE(strId.empty());
    m_upTable = std::make_unique<CItmMttTable>(m_stage.Stage(), Seated(), &m_tournaments, &m_history,
                                               &m_session.m_db->m_tokenData);
    ASSERT_NE(m_upTable->GetItmBubbleAnimation(), nullptr);
    ASSERT_NE(m_upTable->GetItmCoinRainAnimation(), nullptr);
    m_driver.Drive(m_upTable.get(), [this](const CKtvVariant& data) { Route(data); });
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
    ASSERT_TRUE(m_driver.HeroActs(strId, "fold", 0, kHandJid));
    ASSERT_TRUE(m_driver.PumpUntil([&] { return Object("itmBubble0").GetCurrentAnimationId() == "burst"; }))
        << "no burst: " << m_session.m_control.TableState(strId).json;
    EXPECT_TRUE(m_driver.Posted(ZRM_KTVPOKERLIB_MTT_ITM_BUBBLE_START_2));
    EXPECT_TRUE(m_upTable->IsInTheMoney());
    Frames(0);
    Frames(700);
    ASSERT_TRUE(m_driver.PumpUntil([&] { return m_driver.Posted(ZRM_KTVPOKERLIB_MTT_ITM_BUBBLE_FINISHED); }))
        << "the burst's end was never told";
    EXPECT_FALSE(Object("itmBubble0").IsPlaying());
    EXPECT_FALSE(Object("mttItmCoinRainTableViewSpineAnimation").IsPlaying()) << "the rain waits for its delay";
    m_stage.Advance(1000);
    ASSERT_TRUE(m_driver.PumpUntil([&] { return Object("mttItmCoinRainTableViewSpineAnimation").IsPlaying(); }))
        << "no coin rain";
    EXPECT_TRUE(m_driver.Posted(ZRM_KTVPOKERLIB_MTT_ITM_COIN_RAIN_START));
    EXPECT_EQ(Object("mttItmCoinRainTableViewSpineAnimation").GetCurrentAnimationId(), "rain");
    EXPECT_TRUE(m_upTable->GetItmCoinRainAnimation()->GetVisible());

    // The player switches the coin rain off: the table closes it.
    m_upTable->Setting("mttITMCoinRainAnimation", false);
    ASSERT_TRUE(m_driver.PumpUntil([&] { return !m_upTable->GetItmCoinRainAnimation()->GetVisible(); }));
    EXPECT_TRUE(m_driver.Posted(ZRM_KTVPOKERLIB_MTT_ITM_COIN_RAIN_HIDE));
    EXPECT_FALSE(Object("mttItmCoinRainTableViewSpineAnimation").IsPlaying());
    EXPECT_TRUE(m_session.m_control.TableState(strId).errorKinds.empty());
}

} // namespace
