// The tournament table at a tournament of the sandbox's table engine: the tournament's data from the monitor
// connection in the title, the table's greeting, rebuy and break offers, the money state and bounties beside the
// hands, the bounties stored with the next hand's first message, and the elimination whose rail answer sends
// "rail" with the watching instance to the table.

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/connection/PokerApiRequests.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/db/tables/tournaments/CKtvPokerDBHandHistoryTable.h"
#include "pokerlib/db/tables/tournaments/CKtvPokerDBTournamentsDataTable.h"
#include "pokerlib/table/mtt/CMttPokerTableLibBase.h"
#include "pokerlib/table/mtt/MttTableMessageIds.h"
#include "pokerlib/tests/services/xmpp/support/CSandboxSession.h"
#include "pokerlib/tests/support/CFakeTablesManager.h"
#include "pokerlib/tests/support/CScopedDefaultLocalizer.h"
#include "pokerlib/tests/support/table/CSandboxTableDriver.h"
#include "pokerlib/tests/table/module/support/CDirectTable.h"
#include "shared/json/KtvJsonFunctions.h"

namespace {

using namespace ktvpokerlib;
using namespace std::chrono_literals;
using Parameters = IKtvPokerTable::CPokerTableParameters;

constexpr uint64_t kTournament = 9100;
constexpr uint64_t kTableId = 55;
constexpr uint64_t kFirstHand = 5500001;
const char* const kInstance = "mt0055";
const char* const kRailInstance = "rl55m9100";
const char* const kTableJid = "t55@game.localhost/1";
const char* const kHandJid = "mh{hid}@game.localhost/55";

// The tournament table on the test's stage; what its boxes showed is kept, with the answer functions.
class CSandboxMttTable : public CMttPokerTableLibBase {
public:
    CSandboxMttTable(libzarn::CStage* pStage, Parameters params, IKtvPokerDBTournamentsDataTable* pTournaments,
                     IKtvPokerDBHandHistoryTable* pHistory, IKtvPokerTokenData* pToken)
    {
        m_pMainStage = pStage;
        // The services' addresses come from the login token, as in the client: none of them becomes the table's.
        m_pTokenData = pToken;
        m_uTableId = params.m_uTableId;
        m_spParameters.Reset(std::move(params));
        m_pTournamentsTable = pTournaments;
        m_pHandHistoryTable = pHistory;
        CreateCurrentTableState();
    }
    ~CSandboxMttTable() override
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
    void ShowModalMessageBox(const Str&, const Str& strText, int32_t nButtons,
                             const SMessageBoxParameters::ResultFunction& fnResult, const CKtvVariant::VariantVector&,
                             const Str&, uint32_t) override
    {
        vecBoxes.push_back({strText.c_str(), nButtons, fnResult});
    }
    bool ShowAppModalMessageBox(const SModalMessageBoxShowData& data) override
    {
        vecBoxes.push_back({data.strText.c_str(), 0, {}});
        return true;
    }
    // What the connection handed over for this table, applied as the table's thread applies it.
    void Apply(const CKtvObject& message)
    {
        PushServerMessage(message);
        HandleServerMessages();
    }
    const Parameters& Params() const { return *m_spParameters; }

    struct SBox {
        std::string strText;
        int32_t nButtons;
        SMessageBoxParameters::ResultFunction fnResult;
    };
    std::vector<SBox> vecBoxes;
};

// Opens nothing, with room for more tables; the switch to a watching instance is taken and recorded.
class CRailingTablesManager : public ktvpokertest::CFakeTablesManager {
public:
    bool ChangeTableInstance(const TKtvString<char>& strOld, const TKtvString<char>& strNew) override
    {
        vecChanges.push_back(std::string(strOld.c_str()) + ">" + strNew.c_str());
        return true;
    }
    std::vector<std::string> vecChanges;
};

class MttTableSandboxTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_strOwner = std::string("mtt-table-") + m_session.Resource();
        CKtvPokerLibApplicationFactory::SetServiceQuery([this](const char* pszIID, void** ppService) {
            if (std::strcmp(pszIID, IKtvPokerTablesManager::IID) != 0)
                return false;
            *ppService = static_cast<IKtvPokerTablesManager*>(&m_tablesManager);
            return true;
        });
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
    // Three players at a tournament table. Hand 1 comes with a rebuy offer, a break notice, the bubble and the
    // bounties, and the hero folds its small blind; in hand 2 the hero's all-in loses to the small blind's aces.
    std::string Script() const
    {
        return R"({"owner":")" + m_strOwner + R"(","script":{"hero":")" + m_session.m_state.users.at(0).jid +
               R"(","kind":"mtt","instance":"mt0055","seed":3,)"
               R"("tournament":{"id":9100,"name":"Sandbox Sunday","buyIn":1000,"seats":3,"startStack":10000,)"
               R"("levels":[[100,200,0,99]],"prizes":["50.00","30.00"]},)"
               R"("table":{"tableId":55,"jid":"t55@game.localhost/1","handJid":"mh{hid}@game.localhost/55",)"
               R"("firstHid":5500001,"heroSeat":1,"actSec":15},)"
               R"("players":[{"seat":0,"name":"Alva","avatar":3},{"seat":1,"hero":true},)"
               R"({"seat":2,"name":"Bruno","avatar":7}],)"
               R"("pacing":{"stepMs":0,"handEndMs":0,"heroTimeoutMs":120000},)"
               R"("hands":[{"dealer":0,"pre":["0:fold","1:hero"],"expectHero":["fold"],"pause":["end"],"tour":[)"
               R"({"at":"start","from":"notify","tags":["notify","tour"],)"
               R"("payLoad":{"type":"rebuy","cost":1000,"rake":100,"chips":10000,"stacklimit":20000}},)"
               R"({"at":"start","from":"notify","tags":["notify","tour"],)"
               R"("payLoad":{"type":"break","breaktype":"break","continues":300}},)"
               R"({"at":"start","tags":["inmoneystatus"],"payLoad":{"inthemoney":false,"onthebubble":true}},)"
               R"({"at":"end","tags":["bounties"],"payLoad":{"d":[["Alva","$5"],["Bruno","$5"]]}}]},)"
               R"({"dealer":1,"cards":{"1":"7c2d","2":"AhAs"},"board":"AdKs9h4c3s",)"
               R"("pre":["1:hero","2:call","0:fold"],"expectHero":["allin"],"pause":["tourend"]}],)"
               R"("afterScript":"end"}})";
    }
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
    // The table's own messages by its instance, as the tables manager routes them, and the tournament's data
    // from the monitor connection into the tournaments table.
    void Route(const CKtvVariant& data)
    {
        using ktvpokertest::CConnectionInbox;
using ktvpokertest::CTableMessageBridge;
        if (CConnectionInbox::TagOf(data, 0) == "trnupdate") {
            if (const CKtvVariant* pPayload = dbread::Find(data, "payLoad"))
                m_tournaments.Update(*pPayload, CConnectionInbox::TagOf(data, 1).c_str(), 0);
            return;
        }
        if (CTableMessageBridge::InstanceOf(data) == m_upTable->GetTableInstance().c_str())
            m_upTable->Apply(CKtvObject(&data.AsMap()));
    }
    bool PumpUntil(const std::function<bool()>& fnDone) { return m_driver.PumpUntil(fnDone); }
    bool Posted(int nId) const { return m_driver.Posted(nId); }
    std::string Boxes() const
    {
        std::string str;
        for (const auto& box : m_upTable->vecBoxes)
            str += "[" + box.strText + " |" + std::to_string(box.nButtons) + "]";
        return str;
    }

    ktvpokertest::CSandboxSession m_session;
    ktvpokertest::CScopedDefaultLocalizer m_localizer;
    ktvpokertest::CDirectTableStage m_stage{false};
    ktvpokertest::CSandboxTableDriver m_driver{m_session, m_stage};
    CRailingTablesManager m_tablesManager;
    CKtvPokerDBTournamentsDataTable m_tournaments;
    CKtvPokerDBHandHistoryTable m_history;
    std::unique_ptr<CSandboxMttTable> m_upTable;
    std::string m_strOwner;
};

TEST_F(MttTableSandboxTest, ATournamentTablePlaysToTheEliminationAndRailsItsTable)
{
    const std::string strId = m_session.m_control.StartTable(Script());
    ASSERT_FALSE(strId.empty());
    m_upTable = std::make_unique<CSandboxMttTable>(m_stage.Stage(), Seated(), &m_tournaments, &m_history,
                                                   &m_session.m_db->m_tokenData);
    m_driver.Drive(m_upTable.get(), [this](const CKtvVariant& data) { Route(data); });
    // What the tables manager sends for a tournament seat: the registration and the tournament's subscription.
    ASSERT_TRUE(pokerapi::AddPlayer(kTournament, {}, "", 0));
    ASSERT_TRUE(pokerapi::TourDetailsSubscribe(kTournament, "MTT", true, 0));
    CKtvVariant tournament;
    ASSERT_TRUE(PumpUntil([&] { return m_tournaments.GetTournamentData(kTournament, tournament); }))
        << "no trnupdate reached the tournament data";
    m_upTable->OnMessage(m_stage.Stage(), ZRM_KTVPOKERLIB_MTT_TOURNAMENT_SUBSCRIBE, CKtvVariant());
    EXPECT_NE(m_stage.m_window.m_strTitle.find("Sandbox Sunday"), std::string::npos) << m_stage.m_window.m_strTitle;

    // Hand 1: the offers and the money state came with it, the hero folds its small blind; the bounties come at
    // its end.
    ASSERT_TRUE(m_driver.HeroActs(strId, "fold", 0, kHandJid));
    ASSERT_TRUE(PumpUntil([&] { return Posted(ZRM_KTVPOKERLIB_TABLE_BOUNTIES_UPDATE); }))
        << "the bounties never arrived: " << m_session.m_control.TableState(strId).json;
    EXPECT_EQ(m_session.m_control.TableState(strId).waiting, "pause:end") << "the bounties come at hand 1's end";
    SMttTableRebuyAddonData* pRebuy = nullptr;
    ASSERT_TRUE(m_upTable->GetMttRebuyData(&pRebuy));
    EXPECT_EQ(pRebuy->nChips, 10000);
    EXPECT_TRUE(m_upTable->IsMttRebuyAvailable()) << "the stack is below the offer's limit";
    EXPECT_TRUE(Posted(ZRM_KTVPOKERLIB_MTT_REBUY_ADDON_STATE));
    EXPECT_TRUE(m_upTable->GetBreakFlags().bOnBreak);
    EXPECT_TRUE(m_upTable->GetBreakFlags().bDuringHand) << "the notice came before the showdown";
    EXPECT_TRUE(m_upTable->IsOnTheBubble());
    EXPECT_FALSE(m_upTable->IsInTheMoney());
    CKtvVariant data;
    EXPECT_FALSE(m_history.GetHandMessage(kFirstHand, 0).GetParameter("__mttData", data))
        << "hand 1 began before any bounties";

    // Hand 2: the hero's all-in loses and the table asks whether to watch on.
    m_session.m_control.ContinueTable(strId, "end");
    ASSERT_TRUE(m_driver.HeroActs(strId, "allin", 9900, kHandJid));
    ASSERT_TRUE(PumpUntil([&] { return !m_upTable->vecBoxes.empty(); })) << "no elimination box";
    ASSERT_EQ(m_upTable->vecBoxes.size(), 1u) << Boxes();
    EXPECT_EQ(m_upTable->vecBoxes[0].nButtons, 2) << Boxes();
    ASSERT_TRUE(m_history.GetHandMessage(kFirstHand + 1, 0).GetParameter("__mttData", data))
        << "the stored bounties belong with the next hand's first message";
    EXPECT_NE(std::string(KtvJsonStringify(data, false).c_str()).find("Bruno"), std::string::npos);
    EXPECT_FALSE(m_history.GetHandMessage(kFirstHand + 1, 1).GetParameter("__mttData", data));

    // Watching on: the table takes the watching instance and tells the table.
    ASSERT_TRUE(m_upTable->vecBoxes[0].fnResult);
    m_upTable->vecBoxes[0].fnResult(0, CKtvVariant());
    EXPECT_EQ(m_tablesManager.vecChanges, std::vector<std::string>{std::string(kInstance) + ">" + kRailInstance});
    EXPECT_EQ(m_upTable->GetTableInstance(), kRailInstance);
    const auto vecRails = m_session.m_control.GameRequests(
        {{"from", m_session.MasterJid()}, {"action", "rail"}}, 1, 20s);
    ASSERT_EQ(vecRails.size(), 1u);
    EXPECT_EQ(vecRails[0].to, kTableJid);
    EXPECT_NE(vecRails[0].body.find(std::string("\"instance\":\"") + kRailInstance + "\""), std::string::npos)
        << vecRails[0].body;
    const ktvsandbox::SSandboxTableState end = m_session.m_control.TableState(strId);
    EXPECT_TRUE(end.errorKinds.empty()) << end.json;
    EXPECT_NE(end.json.find("ELIMINATED"), std::string::npos) << end.json;
}

} // namespace
