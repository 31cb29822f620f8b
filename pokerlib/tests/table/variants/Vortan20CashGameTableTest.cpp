// The levelled cash table on its own: the stakes theme chosen by the game's minimum buy-in (keys that are no
// amount skipped), the big pot threshold from the definitions or the application, the seat configuration walked
// in text order, the big pot trigger's arithmetic, the pot contributions summed without trapping, and the all-in
// stage that starts only on a flop of situation 2 and ends on a table update or at the hand's end.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "framework/app/FrameworkMessageIds.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/DBValueReaders.h"
#include "framework/displayobj/DisplayObjectInterfaces.h"
#include "framework/displayobj/text/ITextField.h"
#include "pokerlib/table/chips/CKtvPokerTableChipStackPotBase.h"
#include "pokerlib/table/module/TableModuleMessageIds.h"
#include "pokerlib/table/state/CKtvPokerTableTagData.h"
#include "pokerlib/table/variants/CVortan20CashGameTableLibBase.h"
#include "pokerlib/table/variants/vortan20/CVortan20StakesThemes.h"
#include "pokerlib/table/variants/vortan20/CVortan20ProgressToLevelUpView.h"
#include "pokerlib/table/variants/vortan20/CVortan20TableBigAllInPreFlopScene.h"
#include "pokerlib/tests/support/CFakeHelpersDatabase.h"
#include "pokerlib/tests/support/CFrameworkSuite.h"
#include "pokerlib/tests/support/CScopedDefaultLocalizer.h"
#include "pokerlib/tests/table/module/support/CDirectTable.h"
#include "pokerlib/tests/table/state/support/SeatRecords.h"

namespace {

using namespace ktvpokerlib;
using Table = CVortan20CashGameTableLibBase;
using Parameters = IKtvPokerTable::CPokerTableParameters;
using ktvpokertest::CScriptedTableState;

CKtvVariant Json(const char* pszJson)
{
    return CScriptedTableState::Parse(pszJson);
}

// The street the test sets; the seats the test names are in play (the first one unless told).
class CStreetState : public CScriptedTableState {
public:
    int32_t GetStreet() const override { return nStreet; }
    // Seats in vecInPlay get a record on first request, already marked as in play, and the same
    // record on later requests, so changes to it last. Other seats are answered by the scripted
    // state.
    SeatPtr GetPlayerData(int32_t nClientSeat) override
    {
        if (!IsIn(vecInPlay, nClientSeat))
            return CScriptedTableState::GetPlayerData(nClientSeat);
        auto& spRecord = mapRecords[nClientSeat];
        if (!spRecord) {
            spRecord = std::make_shared<ktvpokerlib::CKtvPokerTableDataPlayerState>(nClientSeat);
            ktvpokertest::UpdateSeatRecord(*spRecord, POKER_TABLE_PLAYER_STATUS_IN_PLAY);
        }
        return spRecord;
    }
    static bool IsIn(const std::vector<int32_t>& vec, int32_t n) { return std::find(vec.begin(), vec.end(), n) != vec.end(); }
    int32_t nStreet = 0;
    std::vector<int32_t> vecInPlay{0};
    std::map<int32_t, SeatPtr> mapRecords;
};

// The all-in scene with the participants the test names.
class CListedParticipantsScene : public CVortan20TableBigAllInPreFlopScene {
public:
    using CVortan20TableBigAllInPreFlopScene::CVortan20TableBigAllInPreFlopScene;
    const std::vector<int32_t>& GetParicipatedPlayersIndexesList() const override { return vecParticipants; }
    std::vector<int32_t> vecParticipants;
};

// A table put together by hand: the constructor sets the stage, parameters and database directly
// instead of opening the module, so tests can call single steps of the real table. The stage is
// borrowed and must outlive the table.
class CLevelledTestTable : public Table {
public:
    CLevelledTestTable(libzarn::CStage* pStage, std::shared_ptr<IKtvPokerAppDB> spDb)
    {
        m_pMainStage = pStage;
        Parameters params;
        // Game 21 is the id that SetMinBuyIn gives its record and that the level events name when
        // they mean this table. A change here must be made there too.
        params.m_nCashGameId = 21;
        params.m_strInstance = "cg000021";
        params.m_uTableId = 91;
        // Copied before the parameters are moved away in the next statement.
        m_uTableId = params.m_uTableId;
        m_spParameters.Reset(std::move(params));
        m_pAppDB = std::move(spDb);
        m_objModuleDef.SetParameter("allInSceneConfig", Json("{}"));
    }
    ~CLevelledTestTable() override
    {
        // Done here and not left to the base destructor: during this body the overrides and
        // m_state still exist, so calls from the components being destroyed still reach them. The
        // borrowed stage pointer is cleared afterwards, so later destructors find none.
        DestroyUIComponents();
        m_pMainStage = nullptr;
    }
    CKtvPokerDataTableState* GetCurrentTableState() override { return &m_state; }
    TKtvString<char> FormatMoney(int64_t nAmount, eMoneyFormat, eSpecialChipsFormat) override
    {
        // Both format arguments are ignored, so expected texts depend on the amount alone: 2000
        // gives "$2000".
        return TKtvString<char>(("$" + std::to_string(nAmount)).c_str());
    }
    std::shared_ptr<CVortan20TableBigAllInPreFlopScene> MakeBigAllInScene() override
    {
        // The table and the test share the same scene object; the test's handle is what lets it
        // fill vecParticipants.
        m_spScene = std::make_shared<CListedParticipantsScene>(this);
        return m_spScene;
    }
    void SetModuleData(const CKtvVariant& data) { m_varModuleData = data; }
    // The stage as the layout stage, not owned.
    void UseLayoutStage(libzarn::CStage* pStage)
    {
        // The aliasing constructor with an empty owner gives a pointer that is not null but has no
        // control block: copies of it count nothing and delete nothing. The stage passed in must
        // therefore outlive the table.
        m_spLayoutStageLandscape = std::shared_ptr<libzarn::IStage>(std::shared_ptr<libzarn::IStage>(), pStage);
    }
    void SetDefinition(const char* pszName, const CKtvVariant& value) { m_objModuleDef.SetParameter(pszName, value); }

    CStreetState m_state;
    std::shared_ptr<CListedParticipantsScene> m_spScene;
};

class Vortan20CashGameTableTest : public ktvpokertest::CFrameworkSuite {
protected:
    void SetUp() override
    {
        CFrameworkSuite::SetUp();
        m_spDb = std::make_shared<ktvpokertest::CFakeHelpersDatabase>();
        m_spSender = m_stage.Add(R"({"type": "group", "id": "sender"})");
    }
    // The table goes first, while the stage it borrows still exists.
    void TearDown() override { m_upTable.reset(); }
    CLevelledTestTable& Open()
    {
        // The new table is built before the assignment destroys the previous one, so for a moment
        // both exist on the same stage. References from an earlier Open are dead after this line.
        m_upTable = std::make_unique<CLevelledTestTable>(m_stage.Stage(), m_spDb);
        return *m_upTable;
    }
    // Replaces the whole list with one game. The id must equal the table's game id, or the table
    // would look up a game that is not there; the tests call this before the configuration is
    // read.
    void SetMinBuyIn(int64_t llMinBuyIn)
    {
        ktvpokertest::CFakeCashGamesTable::Record record;
        record.m_uId = 21;
        record.m_llMinBuyIn = llMinBuyIn;
        m_spDb->m_cashGames.m_games = {record};
    }

    // The all-in scene's container, naming its (empty) configuration block.
    void AddScene()
    {
        m_stage.Add(R"({"type": "group", "id": "bigAllInPreFlopScene", "tag": {"configurationId": "allInSceneConfig"}})");
    }
    // Seat trees "vortan20TablePlayerCopyPos<n>" (a group holding a plate and an avatar) and the all-in scene's
    // container; the table's seat configurations keyed as given.
    void AddCopies(int nCopies, const char* pszSeatConfigs)
    {
        // Needs Open first, as the last steps work on m_upTable. The copies, the scene container
        // and the module data have to be in place before the elements are created, because that
        // call searches the stage for them.
        for (int n = 0; n < nCopies; ++n)
            m_stage.Add((R"({"type": "framelayout", "id": "vortan20TablePlayerCopyPos)" + std::to_string(n) +
                         R"(", "children": [{"type": "framelayout", "children": [
                             {"type": "image", "width": 10, "height": 10}, {"type": "avatar"}]}]})")
                            .c_str());
        AddScene();
        CKtvVariant data;
        // The patterns are paths of child indexes inside a copy: "0" is the inner group, "0/0" its
        // image and "0/1" its avatar. They must follow the tree built above.
        data.AddToMap("playerCommonConfig", Json(R"([{}, {"childrenPatterns": {"fadeableGroup": "0",
            "playerPlateImage": "0/0", "avatar": "0/1"}}])"));
        data.AddToMap("playerSeatConfig", Json(pszSeatConfigs));
        m_upTable->SetModuleData(data);
        m_upTable->CreateAdditionalTypeStageUIElements(m_stage.Stage());
    }
    std::shared_ptr<CKtvPokerTablePlayerContainer> Copy(int n)
    {
        // An EXPECT and not an ASSERT, since the helper returns a value: on failure the error is
        // recorded and the caller gets a null pointer.
        std::shared_ptr<CKtvPokerTablePlayerContainer> spCopy;
        EXPECT_TRUE(m_upTable->GetPlayerCopyContainer(n, spCopy));
        return spCopy;
    }

    // Declared before the table and so destroyed after it, which the borrowed stage pointer
    // requires.
    ktvpokertest::CDirectTableStage m_stage{false};
    std::shared_ptr<ktvpokertest::CFakeHelpersDatabase> m_spDb;
    std::shared_ptr<libzarn::IDisplayObject> m_spSender;
    std::unique_ptr<CLevelledTestTable> m_upTable;
};

TEST(Vortan20StakesThemesTest, OnlyDecimalAmountsAreKeys)
{
    struct Case {
        const char* key;
        bool ok;
        int64_t value;
    };
    // The whole key must be a number: a sign is accepted but not on its own, and blanks, trailing
    // letters and exponents are refused. The greatest 64-bit value passes, while one more is
    // refused, not clamped.
    const Case cases[] = {
        {"1000", true, 1000},
        {"0", true, 0},
        {"-5", true, -5},
        {"+7", true, 7},
        {"9223372036854775807", true, INT64_MAX},
        {"9223372036854775808", false, 0},
        {"99999999999999999999999", false, 0},
        {"", false, 0},
        {"abc", false, 0},
        {"10x", false, 0},
        {" 10", false, 0},
        {"1e3", false, 0},
        {"+", false, 0},
    };
    for (const Case& c : cases) {
        int64_t llValue = 0;
        EXPECT_EQ(CVortan20StakesThemes::ParseAmountKey(c.key, llValue), c.ok) << c.key;
        // The output is compared only after success; what a refused key leaves in it is not part
        // of the contract tested here.
        if (c.ok) {
            EXPECT_EQ(llValue, c.value) << c.key;
        }
    }
}

TEST_F(Vortan20CashGameTableTest, TheThemeIsTheGreatestAmountNotAboveTheMinimumBuyIn)
{
    struct Case {
        const char* stakes;
        int64_t minBuyIn;
        int32_t background;
    };
    // The limit is inclusive: of the keys 0, 1000 and 5000, a minimum buy-in of 4999 takes 1000
    // and one of 5000 takes 5000. Below all keys the smallest is used, so 500 with keys 1000 and
    // 5000 gives background 2. A chosen theme without a backgroundId, or no usable key at all,
    // gives the default.
    const Case cases[] = {
        {R"({"0": {"backgroundId": 1}, "1000": {"backgroundId": 2}, "5000": {"backgroundId": 3}})", 4999, 2},
        {R"({"0": {"backgroundId": 1}, "1000": {"backgroundId": 2}, "5000": {"backgroundId": 3}})", 5000, 3},
        {R"({"0": {"backgroundId": 1}, "1000": {"backgroundId": 2}, "5000": {"backgroundId": 3}})", 70000, 3},
        {R"({"0": {"backgroundId": 1}, "1000": {"backgroundId": 2}, "5000": {"backgroundId": 3}})", 999, 1},
        {R"({"1000": {"backgroundId": 2}, "5000": {"backgroundId": 3}})", 500, 2},
        // A key that is no amount is no theme: it does not become the smallest.
        {R"({"cheap": {"backgroundId": 9}, "1000": {"backgroundId": 2}})", 0, 2},
        {R"({"1000": {"other": 1}})", 2000, Table::kDefaultBackgroundId},
        {R"({"only": {"backgroundId": 9}})", 2000, Table::kDefaultBackgroundId},
    };
    for (const Case& c : cases) {
        SetMinBuyIn(c.minBuyIn);
        CLevelledTestTable& table = Open();
        CKtvVariant config;
        config.AddToMap("stakesThemedData", Json(c.stakes));
        table.ReadAdditionalCommonConfigValues(config);
        EXPECT_EQ(table.GetThemedBackgroundId(), c.background) << c.stakes << " " << c.minBuyIn;
        // The 7 stands for an ordinary background setting; the themed id must win over it, even
        // where that id is the default.
        EXPECT_EQ(table.GetTableBackgroundId(CKtvVariant(7)), c.background);
    }
}

TEST_F(Vortan20CashGameTableTest, TheThresholdNeedsTheStakesBlockAndTheApplicationKeyWins)
{
    SetMinBuyIn(1000);
    struct Case {
        const char* config;
        const char* appValue;
        int64_t threshold;
    };
    // Without the stakes block neither source counts, so 40 and 25 both give 0. With it, the
    // application's 25 replaces the definition's 40, and 40 stands if the application has no
    // value. An empty stakes block is enough to switch the threshold on.
    const Case cases[] = {
        {R"({"bigPotPostFlopTotalPotValueBBScenarioActivaton": 40})", "25", 0},
        {R"({"stakesThemedData": {"0": {}}, "bigPotPostFlopTotalPotValueBBScenarioActivaton": 40})", nullptr, 40},
        {R"({"stakesThemedData": {"0": {}}, "bigPotPostFlopTotalPotValueBBScenarioActivaton": 40})", "25", 25},
        {R"({"stakesThemedData": {}})", "25", 25},
        {R"({"stakesThemedData": {}})", nullptr, 0},
    };
    for (const Case& c : cases) {
        // The database outlives the tables of this loop, so the value of the previous case has to
        // be cleared, or a case without an application value would still find it.
        m_spDb->m_config.m_values = CKtvVariant();
        if (c.appValue)
            m_spDb->m_config.m_values.AddToMap("vortan20BigPotPostFlopTotalPotValueBBScenarioActivaton",
                                              Json(c.appValue));
        CLevelledTestTable& table = Open();
        table.ReadAdditionalCommonConfigValues(Json(c.config));
        EXPECT_EQ(table.GetBigPotSceneThresholdBB(), c.threshold) << c.config;
        if (c.threshold == 0) {
            EXPECT_EQ(table.GetThemedBackgroundId(), Table::kDefaultBackgroundId);
        }
    }
}

TEST(Vortan20SeatConfigTest, TheFirstEntryInTextOrderWithEnoughSeatsIsTaken)
{
    struct Case {
        const char* configs;
        uint32_t players;
        const char* chosen; // the "n" of the entry taken, or nullptr
    };
    // For 4 players "2" is too small and "6" is the first that fits; for 10 players nothing fits.
    // "-1" sorts before "6" and must be passed over, not read as a huge count. A list instead of a
    // map has no keys and gives no entry.
    const Case cases[] = {
        {R"({"2": [{"n": 2}], "6": [{"n": 6}], "9": [{"n": 9}]})", 4, "6"},
        {R"({"2": [{"n": 2}], "6": [{"n": 6}], "9": [{"n": 9}]})", 2, "2"},
        {R"({"2": [{"n": 2}], "6": [{"n": 6}], "9": [{"n": 9}]})", 9, "9"},
        {R"({"2": [{"n": 2}], "6": [{"n": 6}], "9": [{"n": 9}]})", 10, nullptr},
        // Text order: "10" comes before "6".
        {R"({"10": [{"n": 10}], "6": [{"n": 6}]})", 4, "10"},
        {R"({"six": [{"n": 0}], "6": [{"n": 6}]})", 4, "6"},
        {R"({"-1": [{"n": -1}], "99999999999": [{"n": 1}], "6": [{"n": 6}]})", 4, "6"},
        {R"([1, 2])", 4, nullptr},
    };
    for (const Case& c : cases) {
        const CKtvVariant configs = Json(c.configs);
        const CKtvVariant* pEntry = Table::FindSeatConfigEntry(configs, c.players);
        if (!c.chosen) {
            EXPECT_EQ(pEntry, nullptr) << c.configs;
            // A case that expects no entry ends here, because the rest reads through the pointer.
            continue;
        }
        ASSERT_NE(pEntry, nullptr) << c.configs;
        EXPECT_EQ(std::to_string(dbread::Int(dbread::Find(*dbread::At(*pEntry, 0), "n"))), c.chosen) << c.configs;
    }
}

TEST(Vortan20BigPotTest, ThePotInWholeBigBlindsMustReachTheThreshold)
{
    struct Case {
        int64_t pots;
        int64_t bigBlind;
        int64_t threshold;
        bool reached;
    };
    // The division drops the remainder: 3999 / 100 is 39 and misses 40, and 4099 / 100 is 40 and
    // misses 41. A big blind or threshold of zero or less gives false, so there is no division by
    // zero.
    const Case cases[] = {
        {3999, 100, 40, false}, {4000, 100, 40, true},  {4099, 100, 41, false}, {4000, 0, 40, false},
        {4000, -100, 40, false}, {4000, 100, 0, false}, {INT64_MAX, 1, 40, true}, {INT64_MIN, 1, 1, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Table::IsBigPotThresholdReached(c.pots, c.bigBlind, c.threshold), c.reached)
            << c.pots << "/" << c.bigBlind << " >= " << c.threshold;
}

TEST(Vortan20BigPotTest, PotContributionsAreSummedWithoutTrapping)
{
    struct Case {
        const char* data;
        bool contributions;
    };
    // Contributions exist when the sum, read as a signed number, is above zero. The sum is
    // unsigned, so an overflow wraps instead of being undefined: 9223372036854775807 + 1 becomes
    // the lowest signed value and counts as none. An entry that is no number adds 0, which leaves
    // 5 in the last case.
    const Case cases[] = {
        {R"([[0, 0], [0]])", false},
        {R"([[0, 25], [0]])", true},
        {R"([[18446744073709551615, 1]])", false}, // the unsigned sum wraps to 0
        {R"([[9223372036854775807, 1]])", false}, // negative as a signed number
        {R"([])", false},
        {R"([["x", 5]])", true},
    };
    for (const Case& c : cases) {
        // The contributions travel in the kind's data array as its first element for a flop message.
        CKtvVariant data;
        data.Reset(CKtvVariant::Type::VECTOR);
        data.AddToVector(Json(c.data));
        const CKtvPokerTableTagData tag("flop", data.AsVector(), 1);
        EXPECT_EQ(Table::HasPotContributions(&tag), c.contributions) << c.data;
    }
    // A state without a tag has no contributions; the null pointer must be accepted.
    EXPECT_FALSE(Table::HasPotContributions(nullptr));
}

TEST_F(Vortan20CashGameTableTest, TheAllInStageStartsOnlyOnAFlopOfSituationTwo)
{
    struct Case {
        const char* kind;
        const char* data;
        int32_t street;
        bool active;
    };
    // The situation is the second element of the data, after the contributions. A flop without
    // that element does not start the stage, and neither does a 2 on the turn or the river, where
    // the number belongs to another kind of message.
    const Case cases[] = {
        {"flop", R"([[], 2])", 1, true},
        {"flop", R"([[], 1])", 1, false},
        {"flop", R"([[]])", 1, false},
        {"turn", R"([[], 2])", 2, false},
        {"river", R"([[], 2])", 3, false},
    };
    for (const Case& c : cases) {
        // Each round adds objects with the same ids, so the stage is emptied first; otherwise the
        // table could find the copies of the round before.
        m_stage.Stage()->RemoveChildren(0, -1, false);
        CLevelledTestTable& table = Open();
        AddCopies(1, R"({"2": [{}, {}]})");
        ASSERT_NE(table.GetBigAllInScene(), nullptr);
        // Kind and street are set together, as a real state would have them, and before the update
        // that reads them.
        table.m_state.SetTag(c.kind, c.data);
        table.m_state.nStreet = c.street;
        table.UpdateStageState();
        // Three views of one state: the flag, the scene's visibility and the ordinary total pot
        // display, which has to give way exactly while the stage is active.
        EXPECT_EQ(table.IsAllInStageActive(), c.active) << c.kind << " " << c.data;
        EXPECT_EQ(table.GetBigAllInScene()->GetVisible(), c.active);
        EXPECT_EQ(table.IsDefaultTotalPotDisplayAllowed(), !c.active);
    }
}

TEST_F(Vortan20CashGameTableTest, TheAllInStageEndsOnATableUpdateAndAtTheHandsEnd)
{
    // The common start of both parts. An ASSERT inside a lambda leaves only the lambda, so after a
    // failure the part goes on, with the error already recorded.
    auto start = [&](CLevelledTestTable& table) {
        table.m_state.SetTag("flop", R"([[], 2])");
        table.m_state.nStreet = 1;
        table.UpdateStageState();
        ASSERT_TRUE(table.IsAllInStageActive());
    };
    {
        m_stage.Stage()->RemoveChildren(0, -1, false);
        CLevelledTestTable& table = Open();
        AddCopies(1, R"({"2": [{}, {}]})");
        start(table);
        // An action is the normal next message of a hand and must leave the stage running; the
        // table update after it is what ends it.
        table.m_state.SetTag("act", R"([[], 3, 1, 0])");
        table.UpdateStageState();
        EXPECT_TRUE(table.IsAllInStageActive()) << "an action goes on with the stage";
        table.m_state.SetTag("tupdate", R"([[], 0, 0, 0, 0, 0])");
        table.UpdateStageState();
        EXPECT_FALSE(table.IsAllInStageActive());
        EXPECT_FALSE(table.GetBigAllInScene()->GetVisible());
    }
    {
        m_stage.Stage()->RemoveChildren(0, -1, false);
        CLevelledTestTable& table = Open();
        AddCopies(1, R"({"2": [{}, {}]})");
        start(table);
        // Only the message is sent, with no state update after it, so the scene has to hide within
        // this call and not through a later update or an animation.
        table.OnMessage(m_spSender.get(), ZRM_KTVPOKERLIB_TABLE_NEW_HAND_STARTED, CKtvVariant());
        EXPECT_FALSE(table.IsAllInStageActive());
        EXPECT_FALSE(table.GetBigAllInScene()->GetVisible()) << "hidden at once";
    }
}

TEST_F(Vortan20CashGameTableTest, WithoutTheAllInSceneNoCopyIsMadeAndNoStageStarts)
{
    // The pot copy is there on purpose: it shows that copies are skipped because the scene is
    // absent, not because the stage has nothing to copy.
    m_stage.Add(R"({"type": "group", "id": "vortan20TablePotCopy0"})");
    CLevelledTestTable& table = Open();
    table.CreateAdditionalTypeStageUIElements(m_stage.Stage());
    EXPECT_EQ(table.GetBigAllInScene(), nullptr);
    EXPECT_TRUE(table.GetTablePotsCopyObjects().empty());
    EXPECT_EQ(table.GetPlayersCopiesCount(), 0u);
    table.m_state.SetTag("flop", R"([[], 2])");
    table.m_state.nStreet = 1;
    table.UpdateStageState();
    EXPECT_FALSE(table.IsAllInStageActive());
    std::shared_ptr<CKtvPokerTablePlayerContainer> spCopy;
    // Index 0 is refused like the others, since the list of copies is empty.
    for (int nIndex : {-1, 0, 1, 1000})
        EXPECT_FALSE(table.GetPlayerCopyContainer(nIndex, spCopy)) << nIndex;
}

TEST_F(Vortan20CashGameTableTest, TheSeatCopiesTakeTheEntryForTheSeatCountAndTheRestHide)
{
    struct Case {
        const char* configs;
        uint32_t seats;
        int configured;
    };
    // Four seats take "6", so six copies are configured and three hide. In the second case text
    // order takes "10" with its ten entries, but only nine copies exist, so all nine are used and
    // the tenth entry is ignored. An empty entry configures none.
    const Case cases[] = {
        {R"({"2": [{}, {}], "6": [{}, {}, {}, {}, {}, {}], "9": [{}, {}, {}, {}, {}, {}, {}, {}, {}]})", 4, 6},
        {R"({"10": [{}, {}, {}, {}, {}, {}, {}, {}, {}, {}], "6": [{}, {}, {}, {}, {}, {}]})", 4, 9},
        {R"({"2": [{}, {}]})", 2, 2},
        {R"({"2": []})", 2, 0},
    };
    for (const Case& c : cases) {
        Open();
        AddCopies(9, c.configs);
        ASSERT_EQ(m_upTable->GetPlayersCopiesCount(), 9u);
        // All copies are shown first, so a copy hidden afterwards was hidden by the
        // reconfiguration and not from the start.
        for (int n = 0; n < 9; ++n)
            Copy(n)->Show(true);
        m_upTable->ReconfigurePlayersCopies(c.seats);
        for (int n = 0; n < 9; ++n) {
            EXPECT_EQ(Copy(n)->IsConfigured(), n < c.configured) << c.configs << " copy " << n;
            // With an empty entry only the configured state is checked; visibility is left open.
            if (c.configured > 0) {
                EXPECT_EQ(Copy(n)->GetVisible(), n < c.configured) << c.configs << " copy " << n;
            }
        }
        // The table is destroyed before its objects leave the stage, and the next round starts
        // with neither.
        m_upTable.reset();
        m_stage.Stage()->RemoveChildren(0, -1, false);
    }
}

TEST_F(Vortan20CashGameTableTest, AnEmoteForAParticipantBeyondTheCopiesIsSkipped)
{
    Open();
    AddCopies(3, R"({"6": [{}, {}, {}, {}, {}, {}]})");
    m_upTable->ReconfigurePlayersCopies(6);
    // The list names seats that have no copy: only 0 to 2 exist, while -1, 7 and 50 point outside.
    // The seat being a participant must therefore not be enough for an emote; its index has to be
    // checked against the copies too. The list is set before the stage starts.
    m_upTable->m_spScene->vecParticipants = {-1, 0, 7, 50, 2};
    m_upTable->m_state.SetTag("flop", R"([[], 2])");
    m_upTable->m_state.nStreet = 1;
    m_upTable->UpdateStageState();
    ASSERT_TRUE(m_upTable->IsAllInStageActive());
    for (const char* pszEmote : {R"({"seat": 7, "assetid": 1})", R"({"seat": -1, "assetid": 1})",
                                 R"({"seat": 50, "assetid": 1})", R"({"seat": "x"})"})
        EXPECT_FALSE(m_upTable->HandleEmoteServerMessage(Json(pszEmote))) << pszEmote;
}

TEST_F(Vortan20CashGameTableTest, ThePotCopiesFollowTheStatesPotsAndTheTotalCountsTheBets)
{
    // The label exists only while this object lives. Its {0} takes the formatted total, so 2000
    // becomes "Pot: $2000".
    ktvpokertest::CScopedDefaultLocalizer localizer;
    localizer.Labels({{"table.stage.totalpot", "Pot: {0}"}});
    for (int i = 0; i < 3; ++i)
        m_stage.Add((R"({"type": "group", "id": "vortan20TablePotCopy)" + std::to_string(i) + R"("})").c_str());
    auto spTotal = m_stage.Add(R"({"type": "text", "id": "vortan20TableTotalPotTextLabelCopy", "text": "old",
                                   "width": 100, "height": 10})");
    // Needed although the test is about pots: without the scene's container no pot copies are
    // collected.
    AddScene();
    CLevelledTestTable& table = Open();
    table.CreateAdditionalTypeStageUIElements(m_stage.Stage());
    const auto vecPots = table.GetTablePotsCopyObjects();
    ASSERT_EQ(vecPots.size(), 3u);
    auto* pText = static_cast<libzarn::ITextField*>(spTotal->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_TEXT_FIELD));
    struct Case {
        const char* pots;
        int64_t mot;
        int64_t values[3];
        const char* text;
    };
    // The cases run in order on one table. The first adds pots and bets: 1200 + 300 + 500 = 2000.
    // The third has a sum of 0 and so expects the text of the case before it. In the last, pot
    // copy 0 takes the -5, but the total stays at 40 and does not drop to 35; the pot that is no
    // number counts as 0.
    const Case cases[] = {
        {R"([[1200], [300]])", 500, {1200, 300, 0}, "Pot: $2000"},
        {R"([[1200]])", 0, {1200, 0, 0}, "Pot: $1200"},
        {R"([])", 0, {0, 0, 0}, "Pot: $1200"}, // a sum of 0 leaves the text
        {R"([[-5], ["x"]])", 40, {-5, 0, 0}, "Pot: $40"},
    };
    for (const Case& c : cases) {
        table.m_state.SetTag("act", R"([[], 3, 1, 0])");
        table.m_state.SetPots(c.pots);
        table.m_state.m_nScriptedTotalMot = c.mot;
        table.UpdateTablePotsCopyByCurrentState();
        for (size_t i = 0; i < 3; ++i)
            EXPECT_EQ(vecPots[i]->GetValue(), c.values[i]) << c.pots << " pot " << i;
        EXPECT_EQ(std::string(pText->GetText().c_str()), c.text) << c.pots;
    }
}

TEST_F(Vortan20CashGameTableTest, LevelEventsAreAlwaysHandled)
{
    CLevelledTestTable& table = Open();
    struct Case {
        const char* message;
        const char* subKind;
    };
    // The events range from no payload at all, through another game's id, to a payload that is a
    // number instead of a map. The result is true for each, so none is offered to another handler.
    for (const Case& c : {Case{R"({})", "xp"}, Case{R"({"payLoad": {"gameid": 5}})", "topstack"},
                          Case{R"({"payLoad": {"gameid": 21}})", "topstack"}, Case{R"({"payLoad": {"level": 2}})", "xp"},
                          Case{R"({"payLoad": 3})", "senseiupdate"}}) {
        // The object is built from a pointer to this variant's map, so the variant is a named
        // local that lives as long as the object.
        const CKtvVariant message = Json(c.message);
        const CKtvObject object(&message.AsMap());
        EXPECT_TRUE(table.HandleEvent(object, "vortan20", c.subKind)) << c.message;
    }
}

TEST_F(Vortan20CashGameTableTest, ChipsReachingAPotWhileTheAllInSceneRunsAddToItsCopyAndPassOn)
{
    for (int i = 0; i < 2; ++i)
        m_stage.Add((R"({"type": "group", "id": "vortan20TablePotCopy)" + std::to_string(i) + R"("})").c_str());
    CLevelledTestTable& table = Open();
    // Creates the scene and collects the two pot copies, which is why they are added to the stage
    // before it.
    AddCopies(1, R"({"2": [{}, {}]})");
    const auto vecPots = table.GetTablePotsCopyObjects();
    ASSERT_EQ(vecPots.size(), 2u);
    CVortan20TableBigAllInPreFlopScene* pScene = table.GetBigAllInScene();
    ASSERT_NE(pScene, nullptr);
    // The chips that fly to a pot add up to its final amount.
    for (const auto& spPot : vecPots)
        spPot->SetFinalValue(1000);
    auto chips = [&](const char* pszPayload) {
        return pScene->OnMessage(m_spSender.get(), ZRM_KTVPOKERLIB_TABLE_CHIPS_ANIMATION_FINISHED, Json(pszPayload));
    };
    // The -1 means the message was not consumed and goes on to others. That holds for a hidden
    // scene as well as for a shown one; only the adding depends on the scene being shown.
    EXPECT_EQ(chips(R"({"potIndex": 0, "addedValue": 40})"), -1);
    EXPECT_EQ(vecPots[0]->GetValue(), 0) << "ignored while the scene is hidden";
    ASSERT_TRUE(pScene->Show(true));
    // The values build on each other from case to case. 4294967296 is 2 to the power of 32: cut to
    // 32 bits it would be 0 and raise pot 0 from 15 to 30, so the range has to be checked on the
    // full number. An absent potIndex must not be taken as 0 either.
    struct Case {
        const char* payload;
        int64_t values[2];
    };
    // Indexes that name no pot copy change nothing.
    for (const Case& c : {Case{R"({"potIndex": 1, "addedValue": 40})", {0, 40}},
                          Case{R"({"potIndex": 0, "addedValue": 15})", {15, 40}},
                          Case{R"({"potIndex": 2, "addedValue": 15})", {15, 40}},
                          Case{R"({"potIndex": -1, "addedValue": 15})", {15, 40}},
                          Case{R"({"potIndex": 4294967296, "addedValue": 15})", {15, 40}},
                          Case{R"({"addedValue": 15})", {15, 40}}}) {
        EXPECT_EQ(chips(c.payload), -1) << "passed on: " << c.payload;
        EXPECT_EQ(vecPots[0]->GetValue(), c.values[0]) << c.payload;
        EXPECT_EQ(vecPots[1]->GetValue(), c.values[1]) << c.payload;
    }
}

TEST_F(Vortan20CashGameTableTest, TheFirstLevelEventMakesTheProgressViewAndEveryEventReachesIt)
{
    CLevelledTestTable& table = Open();
    const CKtvVariant xp = Json(R"({"payLoad": {"level": 2, "count": 1, "levelUp": 4}})");
    const CKtvObject xpEvent(&xp.AsMap());
    EXPECT_TRUE(table.HandleEvent(xpEvent, "vortan20", "xp"));
    // The view needs a layout stage and, on it, a container. Each is added in turn, and until both
    // are there the event is still handled, just without a view.
    EXPECT_EQ(table.GetProgressToLevelUpView(), nullptr) << "no layout stage: no view";
    table.UseLayoutStage(m_stage.Stage());
    EXPECT_TRUE(table.HandleEvent(xpEvent, "vortan20", "xp"));
    EXPECT_EQ(table.GetProgressToLevelUpView(), nullptr) << "no container: no view";
    m_stage.Add(R"({"type": "group", "id": "vortan20ProgressToLevelUpView", "visible": false,
        "tag": {"configurationDefId": "pvConfig"}})");
    // The container's tag names this block, so it is set before the event that creates the view.
    table.SetDefinition("pvConfig", Json(R"({"levelColors": [1, 2, 3]})"));
    struct Case {
        const char* message;
        const char* subKind;
        int32_t level;
    };
    // A top stack of another game never reaches the view; every other event does.
    for (const Case& c : {Case{R"({"payLoad": {"gameid": 5, "has_sensei": true}})", "topstack", 0},
                          Case{R"({"payLoad": {"level": 2, "count": 1, "levelUp": 4}})", "xp", 2},
                          Case{R"({"payLoad": {"gameid": 21, "has_sensei": true, "topstack": 10}})", "topstack", 2},
                          Case{R"({"payLoad": {"level": 1, "count": 3, "levelUp": 4}})", "xp", 1}}) {
        const CKtvVariant message = Json(c.message);
        const CKtvObject object(&message.AsMap());
        EXPECT_TRUE(table.HandleEvent(object, "vortan20", c.subKind)) << c.message;
        CVortan20ProgressToLevelUpView* pView = table.GetProgressToLevelUpView();
        ASSERT_EQ(pView == nullptr, c.level == 0) << c.message;
        if (pView) {
            EXPECT_TRUE(pView->GetVisible()) << c.message;
            EXPECT_EQ(pView->GetLevel(), c.level) << c.message;
        }
    }
}

TEST_F(Vortan20CashGameTableTest, TheChatCopyOpensTheChatOnlyWhileShownAndAClickIsAlwaysSwallowed)
{
    auto spButton = m_stage.Add(R"({"type": "quad", "id": "vortan20TableChatOpenButtonCopy", "width": 10, "height": 10})");
    CLevelledTestTable& table = Open();
    table.CreateAdditionalTypeStageUIElements(m_stage.Stage());
    // Throws away whatever was posted while the table was set up, so the first count starts from
    // nothing.
    m_stage.m_window.TakeMessages();
    auto chatPosts = [&] {
        int n = 0;
        // Taking the messages also empties the window's list, so each call counts what was posted
        // since the one before.
        for (const auto& message : m_stage.m_window.TakeMessages())
            n += message.first == ZRM_KTVPOKERLIB_TABLE_CHAT_POPUP_SHOW ? 1 : 0;
        return n;
    };
    spButton->SetVisible(false);
    // A result of 0 means the click is used up: a hidden copy swallows it without opening the
    // chat.
    EXPECT_EQ(table.OnMessage(spButton.get(), libzarn::ZRM_LCLICK_END, CKtvVariant()), 0);
    EXPECT_EQ(chatPosts(), 0);
    spButton->SetVisible(true);
    EXPECT_EQ(table.OnMessage(spButton.get(), libzarn::ZRM_LCLICK_END, CKtvVariant()), 0);
    EXPECT_EQ(chatPosts(), 1);
    // The click that opens the chat also hides the button copy, so a second click would fall under
    // the hidden case above.
    EXPECT_FALSE(spButton->GetVisible());
}

// The answer to the first buy-in puts the levelled game in front of its own recently played list, which the
// lobby's levelled last-played tile reads; the plain cash games' list stays as it was.
TEST_F(Vortan20CashGameTableTest, TheFirstBuyInStoresTheGameAsTheLastPlayedLevelledGame)
{
    // The same database is also made the application's own, for this call only; it is taken out
    // again below so that later tests do not find it.
    CKtvPokerLibApplicationFactory::SetAppDatabase(m_spDb);
    m_spDb->m_settings.Set("lastPlayedCG", Json(R"([{"gameId": 5, "time": 1}])"));
    m_spDb->m_settings.Set("lastPlayedVortan20", Json(R"([{"gameId": 8, "time": 1}, {"gameId": 21, "time": 1}])"));
    auto ids = [&](const char* pszKey) {
        CKtvVariant list;
        m_spDb->m_settings.GetValue(pszKey, list);
        std::string strIds;
        // Each id is followed by a blank, which is why the expected texts end in one.
        for (size_t i = 0; i < dbread::VectorSize(&list); ++i)
            strIds += std::to_string(dbread::Int64(dbread::Find(*dbread::At(list, i), "gameId"))) + " ";
        return strIds;
    };
    Open().OnHandleInitialBuyInResponseOk(CKtvVariant());
    CKtvPokerLibApplicationFactory::SetAppDatabase(nullptr);
    // Game 21 was second in the list and moves to the front without a second entry, so "8 21"
    // becomes "21 8".
    EXPECT_EQ(ids("lastPlayedVortan20"), "21 8 ");
    EXPECT_EQ(ids("lastPlayedCG"), "5 ") << "not a plain cash game";
}

} // namespace
