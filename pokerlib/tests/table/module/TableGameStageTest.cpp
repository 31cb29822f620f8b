// The table's game stage: the objects and controls found on the felt, the layout ids it lacks, the seats' layout
// for a seat count (the first configuration key not below it in the keys' text order, read by a bounded parse),
// seats hidden and shown again, the announcement of a new layout once per change, and a table whose loading
// goes on once its background control has put the background on.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "framework/displayobj/images/CImage.h"
#include "framework/render/ITexture.h"
#include "framework/tests/render/support/CRecordingVideoDriver.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/displayobject/cards/CKtvPokerPlayingCard3D.h"
#include "pokerlib/table/seats/CKtvPokerTablePlayerContainer.h"
#include "pokerlib/table/background/CKtvPokerTableBackgroundCtrl.h"
#include "pokerlib/table/module/CKtvPokerTableBase.h"
#include "pokerlib/table/module/TableModuleMessageIds.h"
#include "pokerlib/tests/support/CDisplayObjectStageFixture.h"
#include "pokerlib/tests/support/CFakeTextureServices.h"
#include "pokerlib/tests/support/CFrameworkSuite.h"
#include "pokerlib/tests/support/table/CTableTestHarness.h"
#include "pokerlib/tests/table/state/support/TableMessages.h"

namespace {

using namespace ktvpokerlib;
using Parameters = IKtvPokerTable::CPokerTableParameters;

// A seat that records how the table laid it out.
class CRecordingSeat : public CKtvPokerTablePlayerContainer {
public:
    using CKtvPokerTablePlayerContainer::CKtvPokerTablePlayerContainer;
    // Logs the call before handing it to the base class, so a call the base refuses is logged too.
    // The base still has to run, because the tests also read IsShown and IsConfigured, which this
    // class does not set itself.
    bool Configure(int32_t nSeatsCount, const CKtvVariant& seatConfig) override
    {
        vecConfigured.push_back(nSeatsCount);
        varLastConfig = seatConfig;
        return CKtvPokerTablePlayerContainer::Configure(nSeatsCount, seatConfig);
    }
    // Keeps the button without calling the base class; a non-null spDealerButton therefore proves
    // only that the table handed one over.
    void AttachDealerButton(const std::shared_ptr<libzarn::IDisplayObject>& spButton) override
    {
        spDealerButton = spButton;
    }
    bool IsShown() const { return GetVisible(); }
    const libzarn::TPoint<int>& PotPoint() const { return m_ptPot; }

    std::vector<int32_t> vecConfigured;
    CKtvVariant varLastConfig;
    std::shared_ptr<libzarn::IDisplayObject> spDealerButton;
};

// A table whose game stage is the fixture's stage and whose variables the test gives; its seats record.
class CGameStageTable : public CKtvPokerTableBase {
public:
    // Fills the table's members directly instead of opening it. The stage stays owned by the
    // fixture and has to outlive the table.
    CGameStageTable(libzarn::CStage* pStage, const CKtvVariant& variables, Parameters params = {})
    {
        m_pMainStage = pStage;
        m_spParameters.Reset(std::move(params));
        m_varModuleData = variables;
        CreateCurrentTableState();
    }
    // The UI components are torn down while the stage pointer is still set. It is cleared
    // afterwards, so the base destructor that runs next no longer sees a stage this table does not
    // own.
    ~CGameStageTable() override
    {
        DestroyUIComponents();
        m_pMainStage = nullptr;
    }
    // With recording on, this stands in for the table's own seat creation and keeps one of its
    // conditions: without playerCommonConfig there is no seat. A seat whose Create fails on its
    // tablePlayerPos object is dropped and null is returned.
    std::shared_ptr<CKtvPokerTablePlayerContainer> CreatePlayerContainer(int32_t nIndex,
                                                                         libzarn::CStage* pStage) override
    {
        if (!m_bRecordingSeats)
            return CKtvPokerTableBase::CreatePlayerContainer(nIndex, pStage);
        auto spSeat = std::make_shared<CRecordingSeat>(this);
        if (!dbread::Find(m_varModuleData, "playerCommonConfig") ||
            !spSeat->Create(pStage->GetDisplayObjectPtr("tablePlayerPos" + std::to_string(nIndex)), nullptr))
            return nullptr;
        return spSeat;
    }
    // Holds the stage's lock for the whole creation. Anything the elements depend on, such as
    // module definitions, the seat flag or a default background, has to be set before this call.
    void CreateOnStage()
    {
        m_pMainStage->Lock();
        CreateGameStageUIElements(m_pMainStage);
        m_pMainStage->Unlock();
    }
    void SetModuleDefinition(const char* pszKey, const CKtvVariant& value)
    {
        m_objModuleDef.SetParameter(pszKey, value);
    }
    // The cast is valid only for seats made while m_bRecordingSeats was true. An index past the
    // last container throws from at().
    CRecordingSeat& Seat(size_t i) { return static_cast<CRecordingSeat&>(*m_vecPlayerContainers.at(i)); }
    // Read when a seat is created, so changing it after CreateOnStage has no effect on the seats
    // already there.
    bool m_bRecordingSeats = true;
    libzarn::IDisplayObject* GameGroup() const { return m_spGameGroup.get(); }
    libzarn::IDisplayObject* ChatOpenButton() const { return m_spChatOpenButton.get(); }
    libzarn::ITextField* TotalPotText() const { return m_pTotalPotText; }
    bool HasRabbitHunt() const { return m_spRabbitHuntManualButton && m_spRabbitHuntTimer; }
};

// Each entry starts with a comma because AddFelt puts the text straight after a first child.
// Seats(2) yields the ids tablePlayerPos0 and tablePlayerPos1; Seats(0) yields an empty string,
// which is valid there as well.
std::string Seats(int n)
{
    std::string s;
    for (int i = 0; i < n; ++i)
        s += R"(, {"type": "group", "id": "tablePlayerPos)" + std::to_string(i) + R"("})";
    return s;
}

// Builds an array of n seat entries, each marked with the layout it belongs to: SeatConfigs(2)
// gives [{"dealPos": [2, 0]}, {"dealPos": [2, 1]}]. The first number lets a test tell from a
// seat's configuration which layout was taken.
std::string SeatConfigs(int n)
{
    std::string s = "[";
    for (int i = 0; i < n; ++i)
        s += std::string(i ? ", " : "") + R"({"dealPos": [)" + std::to_string(n) + ", " + std::to_string(i) + "]}";
    return s + "]";
}

// A flop of three cards for a two-seat table, without a deal situation.
CKtvObject FlopMessage()
{
    // This fragment has neither a leading nor a trailing comma; the commas around it are supplied
    // where the payload is put together.
    const std::string strCommon = R"("c":["Alva|Bruno",[1,3],[1000,1000],[0,0],[[200]],"","","Kd8s2h",0,12,2,0,0,1,)"
                                  R"([3,0,7],2000,0,1000,0],"hid":700001,"tid":1001)";
    return ktvpokertest::TableMessage("flop", R"({"p":["sg000001",1,0,"AhKh"],)" + strCommon +
                                                  R"(,"d":[[[100,100]],-1,1000]})");
}

class TableGameStageTest : public ktvpokertest::CDisplayObjectStageFixture {
protected:
    // strChildren must be empty or begin with a comma, as it follows the main container in the
    // children array. The group starts hidden, so a test that finds it visible knows the table
    // showed it.
    void AddFelt(const std::string& strChildren)
    {
        const std::string strJson = R"({"type": "group", "id": "gameGroup", "visible": false, "children": [
            {"type": "group", "id": "pokerTableGameStageMainContainer"})" + strChildren + "]}";
        auto spTree = libzarn::CBoss::GetInstance()->GetDisplayObjectsCreator()->CreateDisplayObjectFromDefWithChildren(
            Json(strJson.c_str()));
        // A fatal assertion needs a function returning void, and it leaves only this helper, not
        // the test that called it.
        ASSERT_NE(spTree, nullptr) << strJson;
        m_spStage->AddChild(spTree, false);
    }
    // Lists the announced layout sizes in the order the window recorded them, so a comparison
    // checks order and repeats as well as values.
    std::vector<int> Announced()
    {
        std::vector<int> vec;
        for (const CKtvVariant& payload : m_window.Payloads(ZRM_KTVPOKERLIB_TABLE_PLAYERS_RECONFIGURED))
            vec.push_back(payload.AsInt());
        return vec;
    }
};

TEST_F(TableGameStageTest, TheSeatConfigurationIsTheFirstKeyNotBelowTheCountInTextOrder)
{
    // The expected number is the length of the chosen array, which need not equal its key: the
    // overlong key carries four entries, and 4 is what the seats and the table must report.
    struct SCase {
        const char* pszName;
        std::string strConfigs;
        int n;
        int nChosen; // 0: none, the seats stay as they were
    };
    // For a count of 3 with keys 2, 6 and 9, the 2 is too small and 6 is taken. For a count of 6
    // with keys 10 and 6, the text "10" sorts before "6" and is already large enough, so ten wins
    // over the exact match. A count of zero picks nothing, although 2 is not below it, and a
    // matching key with an empty array leaves the seats alone.
    const SCase aCases[] = {
        {"exact", R"({"2": )" + SeatConfigs(2) + R"(, "6": )" + SeatConfigs(6) + R"(, "9": )" + SeatConfigs(9) + "}", 6, 6},
        {"next larger", R"({"2": )" + SeatConfigs(2) + R"(, "6": )" + SeatConfigs(6) + R"(, "9": )" + SeatConfigs(9) + "}", 3, 6},
        {"ten sorts before six", R"({"10": )" + SeatConfigs(10) + R"(, "6": )" + SeatConfigs(6) + "}", 6, 10},
        {"none large enough", R"({"2": )" + SeatConfigs(2) + "}", 6, 0},
        {"zero seats", R"({"2": )" + SeatConfigs(2) + "}", 0, 0},
        {"no number is skipped", R"({"six": )" + SeatConfigs(6) + R"(, "9": )" + SeatConfigs(9) + "}", 6, 9},
        {"leading digits", R"({"9seats": )" + SeatConfigs(9) + "}", 6, 9},
        // Read by at most nine digits: a huge key neither throws nor wraps below the count.
        {"overlong key", R"({"99999999999999999999": )" + SeatConfigs(4) + "}", 6, 4},
        {"empty entry", R"({"6": []})", 6, 0},
    };
    for (const SCase& c : aCases) {
        // Ten seats cover the largest layout among the cases, so the number of seats never limits
        // which one is applied.
        AddFelt(Seats(10));
        const std::string strVars = R"({"playerCommonConfig": {}, "playerSeatConfig": )" + c.strConfigs + "}";
        CGameStageTable table(m_spStage.get(), Json(strVars.c_str()));
        table.CreateOnStage();
        ASSERT_EQ(table.GetPlayerContainersCount(), 10u) << c.pszName;
        table.ReconfigurePlayers(c.n);
        // When no layout is chosen, Configure must not be called at all, and the count in use
        // keeps its initial -1.
        if (c.nChosen == 0) {
            EXPECT_TRUE(table.Seat(0).vecConfigured.empty()) << c.pszName;
            EXPECT_EQ(table.GetUsedSeatsCountConfiguration(), -1) << c.pszName;
        } else {
            EXPECT_EQ(table.Seat(0).vecConfigured, std::vector<int32_t>{c.nChosen}) << c.pszName;
            // Seat 0 receives entry 0, whose first dealPos number is the layout's size. This shows
            // that the entry itself came from the chosen array, not just that the count was right.
            EXPECT_EQ(dbread::Int(dbread::At(*dbread::Find(table.Seat(0).varLastConfig, "dealPos"), 0)), c.nChosen)
                << c.pszName;
            EXPECT_EQ(table.GetUsedSeatsCountConfiguration(), c.nChosen) << c.pszName;
        }
        // Takes this case's felt off the stage, so the ids in the next case are looked up in its
        // own felt. The table is still alive here and is destroyed at the end of the iteration.
        m_spStage->RemoveChildren(0, -1, false);
    }
}

TEST_F(TableGameStageTest, SeatsBeyondTheLayoutAreHiddenAndShownAgainAndEachChangeIsAnnouncedOnce)
{
    AddFelt(Seats(9));
    const std::string strVars = R"({"playerCommonConfig": {}, "playerSeatConfig": {"2": )" + SeatConfigs(2) +
                                R"(, "6": )" + SeatConfigs(6) + R"(, "9": )" + SeatConfigs(9) + "}}";
    CGameStageTable table(m_spStage.get(), Json(strVars.c_str()));
    table.CreateOnStage();
    ASSERT_EQ(table.GetPlayerContainersCount(), 9u);
    table.ReconfigurePlayers(2);
    for (size_t i = 0; i < 9; ++i)
        EXPECT_EQ(table.Seat(i).IsShown(), i < 2) << i;
    // Repeating a count configures the seats again but announces nothing, since the layout in use
    // does not change.
    table.ReconfigurePlayers(2);
    table.ReconfigurePlayers(1); // the same layout of two
    EXPECT_EQ(Announced(), std::vector<int>{2});
    // Five has no key of its own: 2 is too small and 6 is taken, so seats 2 to 5 come back while 6
    // to 8 stay hidden and have never been configured.
    table.ReconfigurePlayers(5);
    for (size_t i = 0; i < 9; ++i) {
        EXPECT_EQ(table.Seat(i).IsShown(), i < 6) << i;
        EXPECT_EQ(table.Seat(i).IsConfigured(), i < 6) << i;
    }
    EXPECT_EQ(table.Seat(5).vecConfigured, std::vector<int32_t>{6}) << "configured again, not recreated";
    // Seat 1 belongs to both layouts and is configured on every call: for counts 2, 2 and 1 with
    // the layout of two, then for 5 with the layout of six. One unbroken log also shows the seat
    // object was kept.
    EXPECT_EQ(table.Seat(1).vecConfigured, (std::vector<int32_t>{2, 2, 2, 6}));
    EXPECT_EQ(Announced(), (std::vector<int>{2, 6}));
    EXPECT_EQ(table.GetPlayerContainersCount(), 9u);
}

TEST_F(TableGameStageTest, TheFeltsObjectsAreFoundAndSeatsGetTheDealerButtonAndTheMainPotsPoint)
{
    AddFelt(Seats(3) + R"(,
        {"type": "group", "id": "tableDealerButton"},
        {"type": "text", "id": "tableTotalPotTextLabel"},
        {"type": "group", "id": "pokerTableChatOpenButton"},
        {"type": "group", "id": "touchActivateRabbitHuntManual"},
        {"type": "group", "id": "rabbitHuntJustATimer"})");
    // There is no playerSeatConfig here: the seats are created from playerCommonConfig alone,
    // before any layout is applied.
    CGameStageTable table(m_spStage.get(), Json(R"({"playerCommonConfig": {}})"));
    table.CreateOnStage();
    ASSERT_NE(table.GameGroup(), nullptr);
    // AddFelt builds the group hidden, so creating the stage elements must have turned it visible.
    EXPECT_TRUE(table.GameGroup()->GetVisible());
    EXPECT_NE(table.TotalPotText(), nullptr);
    EXPECT_NE(table.ChatOpenButton(), nullptr);
    EXPECT_TRUE(table.HasRabbitHunt());
    ASSERT_EQ(table.GetPlayerContainersCount(), 3u);
    EXPECT_NE(table.Seat(2).spDealerButton, nullptr);
    EXPECT_EQ(table.Seat(2).GetLocalIndex(), 2);
    // Every missing object is named once; the ones present are not.
    const std::vector<TKtvString<char>>& vecMissing = table.GetMissingLayoutIds();
    auto missing = [&](const char* psz) {
        return std::count(vecMissing.begin(), vecMissing.end(), TKtvString<char>(psz));
    };
    for (const char* psz : {"tableBackground", "tablePot0", "tableCardsScene", "heroPlayerHandStrengthContainer",
                            "manualTimebankContainer"})
        EXPECT_EQ(missing(psz), 1) << psz;
    for (const char* psz : {"gameGroup", "tableDealerButton", "tableTotalPotTextLabel", "pokerTableChatOpenButton",
                            "tablePlayerPos0"})
        EXPECT_EQ(missing(psz), 0) << psz;
    // This felt has no tableBackground object, and without one no background control is made.
    EXPECT_EQ(table.GetBackgroundCtrl(), nullptr);
}

TEST_F(TableGameStageTest, WithoutTheCommonSeatConfigurationATableHasNoSeats)
{
    AddFelt(Seats(3));
    // The second set has a layout for three seats and still yields none, so playerSeatConfig
    // cannot replace playerCommonConfig.
    for (const char* pszVars : {R"({})", R"({"playerSeatConfig": {"3": [{}, {}, {}]}})"}) {
        CGameStageTable table(m_spStage.get(), Json(pszVars));
        // Turns the recording seats off so that the table's own creation code decides; it must
        // happen before CreateOnStage, where the seats are made.
        table.m_bRecordingSeats = false;
        table.CreateOnStage();
        EXPECT_EQ(table.GetPlayerContainersCount(), 0u) << pszVars;
    }
    CGameStageTable table(m_spStage.get(), Json(R"({"playerCommonConfig": {"avatar": true}})"));
    table.m_bRecordingSeats = false;
    table.CreateOnStage();
    EXPECT_EQ(table.GetPlayerContainersCount(), 3u);
}

TEST_F(TableGameStageTest, TheBackgroundControlIsMadeOnTheFeltAndAskedForTheTablesBackground)
{
    ktvpokertest::CFakeTextureServices services;
    AddFelt(R"(, {"type": "group", "id": "tableBackground", "children": [{"type": "image"}, {"type": "image"},
                 {"type": "image"}]})");
    // Set before the elements are created, because the request for the background goes out during
    // CreateOnStage.
    services.SetDefaultBackgroundId(4);
    CGameStageTable table(m_spStage.get(), Json("{}"));
    table.CreateOnStage();
    ASSERT_NE(table.GetBackgroundCtrl(), nullptr);
    EXPECT_EQ(services.BackgroundRequests(), std::vector<int>{4});
    libzarn::test::CRecordingVideoDriver driver;
    // Three textures are delivered, matching the three images under tableBackground. Only then are
    // the current id and the single ready message checked.
    services.Deliver(4, {driver.MakeTexture(8, 8), driver.MakeTexture(8, 8), driver.MakeTexture(8, 8)});
    EXPECT_EQ(table.GetBackgroundCtrl()->GetCurrentBackgroundId(), 4);
    EXPECT_EQ(m_window.Payloads(ZRM_KTVPOKERLIB_TABLE_BACKGROUND_TEXTURES_READY).size(), 1u);
}

// A whole table on the headless framework: its loading waits for the background and goes on once it is on.
class TableBackgroundLoadingTest : public ktvpokertest::CFrameworkSuite {};

TEST_F(TableBackgroundLoadingTest, ATableIsLoadedOnceItsBackgroundIsOnTheFelt)
{
    ktvpokertest::CFakeTextureServices services;
    libzarn::test::CRecordingVideoDriver driver;
    const std::string strTable = R"({
        "designedViewportVars": {"stageDesignedWidth": 2048, "stageDesignedHeight": 1152},
        "variables": {"playerCommonConfig": {}, "playerSeatConfig": {"2": [{}, {}]}},
        "stageGameLandscape": [{"type": "group", "id": "gameGroup", "children": [
            {"type": "group", "id": "tableBackground", "children": [{"type": "image"}, {"type": "image"},
                                                                     {"type": "image"}]},
            {"type": "group", "id": "tablePlayerPos0"}, {"type": "group", "id": "tablePlayerPos1"},
            {"type": "group", "id": "pokerTableGameStageMainContainer", "visible": false}]}]})";
    ktvpokertest::CTableTestHarness harness(ktvpokertest::CTableTestHarness::DEFAULT_PRELOADER, strTable);
    Parameters params;
    params.m_nCashGameId = 11;
    params.m_strInstance = "cg000001";
    services.SetDefaultBackgroundId(6);
    ASSERT_EQ(harness.Open(params), 0);
    const auto tpEnd = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // Loading proceeds while the test waits, so it polls until something waits for background 6.
    // After ten seconds the loop gives up, and the assertion on the requests reports the failure
    // instead of the test hanging.
    while (services.Waiting(6).empty() && std::chrono::steady_clock::now() < tpEnd)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_EQ(services.BackgroundRequests(), std::vector<int>{6});
    // Has to come before WaitLoaded: the table's loading does not finish until its background has
    // been put on.
    ASSERT_EQ(services.Deliver(6, {driver.MakeTexture(8, 8), driver.MakeTexture(8, 8), driver.MakeTexture(8, 8)}), 1);
    ASSERT_TRUE(harness.WaitLoaded());
    auto spTable = harness.Table();
    ASSERT_NE(spTable->GetBackgroundCtrl(), nullptr);
    EXPECT_EQ(spTable->GetBackgroundCtrl()->GetCurrentBackgroundId(), 6);
    EXPECT_EQ(spTable->Record().nLoadedAndReady, 1);
}

TEST_F(TableGameStageTest, TheBoardIsMadeOnItsObjectLaidOutForTheSeatCountAndFollowsTheTablesBoard)
{
    // The card's type has to be known to the creator before CreateOnStage, because the board's
    // cards are built from a definition that names it.
    libzarn::CBoss::GetInstance()->GetDisplayObjectsCreator()->Register(CKtvPokerPlayingCard3D::TYPE_NAME,
                                                                         CKtvPokerPlayingCard3D::CreateWithInit);
    // The board's tag holds its position for each seat count; the entry for "2" moves it to x 11
    // once the table is laid out for two.
    AddFelt(Seats(2) + R"(, {"type": "group", "id": "tableCardsScene", "tag": {"2": {"x": 11}}})");
    const std::string strVars = R"({"playerCommonConfig": {}, "playerSeatConfig": {"2": )" + SeatConfigs(2) + "}}";
    CGameStageTable table(m_spStage.get(), Json(strVars.c_str()));
    const char* pszCard = R"({"type": "tweenanimation_ltd", "children": [{"type": "ktvpokerplayingcard3d"}]})";
    table.SetModuleDefinition("defTableCard3dObject", Json(pszCard));
    table.SetModuleDefinition("defTable3dCardsAnimations", Json(R"({"flopCard0": [{"time": 0, "x": 0}]})"));
    table.SetModuleDefinition("defTableCardDeckDefaultSetup", Json(R"({"x": 0, "y": 0, "z": 1})"));
    table.CreateOnStage();
    std::shared_ptr<libzarn::IDisplayObject> spBoard = m_spStage->GetDisplayObjectPtr("tableCardsScene");
    ASSERT_NE(spBoard, nullptr);
    EXPECT_EQ(spBoard->GetChildrenCount(), 5) << "a pile of five board cards";
    table.ReconfigurePlayers(2);
    EXPECT_EQ(spBoard->GetPos().x, 11) << "the board's layout for two seats";

    CKtvPokerDataTableState* pState = table.GetCurrentTableState();
    ASSERT_NE(pState, nullptr);
    ASSERT_TRUE(pState->UpdateFromMessageData(FlopMessage(), "flop"));
    // The message has changed the state, but the drawn board answers for the streets and has not
    // been told yet. It follows only at DispatchChanges, after which the flop counts as dealt.
    EXPECT_FALSE(table.IsFlopCardsDealt());
    pState->DispatchChanges();
    EXPECT_TRUE(table.IsFlopCardsDealt()) << "a flop without a deal situation is placed at once";
    EXPECT_FALSE(table.IsTurnCardDealt());
}

TEST_F(TableGameStageTest, AFeltWithoutADrawnBoardAnswersTheStreetsFromTheTableState)
{
    AddFelt(Seats(2) + R"(, {"type": "group", "id": "tableCardsScene"})");
    const std::string strVars = R"({"playerCommonConfig": {}, "playerSeatConfig": {"2": )" + SeatConfigs(2) + "}}";
    CGameStageTable table(m_spStage.get(), Json(strVars.c_str()));
    table.CreateOnStage();
    EXPECT_FALSE(table.IsFlopCardsDealt());
    // No DispatchChanges follows: without card definitions no board is drawn, so the answer comes
    // straight from the state and changes with the message. Its three board cards make a flop, but
    // no turn or river.
    ASSERT_TRUE(table.GetCurrentTableState()->UpdateFromMessageData(FlopMessage(), "flop"));
    EXPECT_TRUE(table.IsFlopCardsDealt());
    EXPECT_FALSE(table.IsTurnCardDealt());
    EXPECT_FALSE(table.IsRiverCardDealt());
}

} // namespace
