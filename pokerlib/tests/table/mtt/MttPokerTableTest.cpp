// The tournament table on its own, on a stage whose juggler the test steps: rebuy and add-on offers and refusals,
// the break flags and the messages they post, in the money with its settings and the release of its assets,
// bounties kept and applied again, the hand history's tournament data and the reveal of a finished hand, the
// title, background, HUD game type, the rail request, the refresh and the refused-open texts.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "framework/displayobj/DisplayObjectInterfaces.h"
#include "framework/displayobj/text/ITextField.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/connection/PokerApiRequests.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/db/tables/tournaments/CKtvPokerDBHandHistoryTable.h"
#include "pokerlib/table/chips/CKtvPokerTableChipStackPlayer.h"
#include "pokerlib/table/mtt/CMttPokerTableLibBase.h"
#include "pokerlib/table/mtt/MttTableMessageIds.h"
#include "pokerlib/table/seats/CKtvPokerTablePlayerContainer.h"
#include "pokerlib/tests/support/CFakeHelpersDatabase.h"
#include "pokerlib/tests/support/CFakeTablesManager.h"
#include "pokerlib/tests/support/CFrameworkSuite.h"
#include "pokerlib/tests/support/CScopedDefaultLocalizer.h"
#include "pokerlib/tests/table/module/support/CDirectTable.h"
#include "pokerlib/tests/table/module/support/TableHandMessages.h"
#include "pokerlib/utils/CDateTimeUtil.h"
#include "shared/json/KtvJsonFunctions.h"

namespace {

using namespace ktvpokerlib;
using Parameters = IKtvPokerTable::CPokerTableParameters;
using ktvpokertest::CDirectTableStage;
using ktvpokertest::CScriptedTableState;

// The id needs more than 32 bits on purpose. Records are stored under the full value, while the
// window title shows 55 (0x37), so a lookup with a shortened id would find no record.
constexpr uint64_t kTournament = 0x100000037ULL; // low 32 bits: 55

CKtvVariant Json(const std::string& strJson)
{
    return CScriptedTableState::Parse(strJson.c_str());
}

// The hand history that also records the reveals it is given, as "hand:eliminations".
class CRevealRecordingHistory : public CKtvPokerDBHandHistoryTable {
public:
    // Notes the call first and then passes it on to the real history, so recording does not change
    // what is stored. A reveal with one elimination for hand 700001 is noted as "700001:1".
    bool AddBountyRevealMessage(uint64_t uHandId, const CKtvVariant& reveal) override
    {
        vecReveals.push_back(std::to_string(uHandId) + ":" + std::to_string(dbread::VectorSize(&reveal)));
        return CKtvPokerDBHandHistoryTable::AddBountyRevealMessage(uHandId, reveal);
    }
    std::vector<std::string> vecReveals;
};

// A seat at a fixed server seat that records the bounty it shows.
class CBountySeat : public CKtvPokerTablePlayerContainer {
public:
    explicit CBountySeat(int32_t nServerSeat) : m_nSeat(nServerSeat) {}
    int32_t GetServerSeatIndex() const override { return m_nSeat; }
    // Takes the first element of the seat's bounty entry: ["$5",0,"real",0,0,0] leaves "$5".
    void SetBounty(const CKtvVariant& bounty) override { strBounty = dbread::String(dbread::At(bounty, 0)); }
    // The starting value differs from the empty string because an entry without a player sets "".
    // The tests can thus tell a seat that took an empty entry from one that was never given any.
    std::string strBounty = "(none)";

private:
    int32_t m_nSeat;
};

// Opens nothing. It notes the request as the type number, a space and the parameters as JSON, and
// answers with nOpenResult, which the table handles as the return code of the open.
class COpeningTablesManager : public ktvpokertest::CFakeTablesManager {
public:
    int32_t OpenNewTable(eTableType eType, const CKtvVariant& params) override
    {
        vecOpened.push_back(std::to_string(eType) + " " + KtvJsonStringify(params, false).c_str());
        return nOpenResult;
    }
    int32_t nOpenResult = 0;
    std::vector<std::string> vecOpened;
};

// A tournament table without its normal opening: the constructor fills the base's members
// directly, the state is a plain member the tests feed, and message boxes become strings. The
// stage, the tournaments table and the history are borrowed pointers and must outlive it.
class CMttTestTable : public CMttPokerTableLibBase {
public:
    CMttTestTable(libzarn::CStage* pStage, Parameters params, IKtvPokerDBTournamentsDataTable* pTournaments,
                  IKtvPokerDBHandHistoryTable* pHistory)
    {
        m_pMainStage = pStage;
        // The table id has to be copied before the parameters are moved into the shared object on
        // the next line.
        m_uTableId = params.m_uTableId;
        m_spParameters.Reset(std::move(params));
        m_pTournamentsTable = pTournaments;
        m_pHandHistoryTable = pHistory;
    }
    // The interface is taken down here, while m_state and the overrides of this class still exist.
    // In the base destructor, virtual calls would no longer reach them. The stage pointer is
    // cleared afterwards, so the base destructor runs without a stage.
    ~CMttTestTable() override
    {
        DestroyUIComponents();
        m_pMainStage = nullptr;
    }
    CKtvPokerDataTableState* GetCurrentTableState() override { return &m_state; }
    void ReconfigurePlayers(int32_t) override {}
    // Ignores both formats and puts a dollar sign before the raw amount, so 1000 becomes "$1000"
    // and the expected titles do not depend on the real money formatting.
    TKtvString<char> FormatMoney(int64_t nAmount, eMoneyFormat, eSpecialChipsFormat) override
    {
        return TKtvString<char>(("$" + std::to_string(nAmount)).c_str());
    }
    using CMttPokerTableLibBase::ShowModalMessageBox;
    // Keeps the text and the number of buttons, for example "message.REBUY_CLOSED |1". The result
    // callback is dropped, so no button press ever follows a box.
    void ShowModalMessageBox(const Str&, const Str& strText, int32_t nButtons,
                             const SMessageBoxParameters::ResultFunction&, const CKtvVariant::VariantVector&,
                             const Str&, uint32_t) override
    {
        vecBoxes.push_back(std::string(strText.c_str()) + " |" + std::to_string(nButtons));
    }
    // Boxes of the application are kept apart from those of the table. The answer true reports the
    // box as shown.
    bool ShowAppModalMessageBox(const SModalMessageBoxShowData& data) override
    {
        vecAppBoxes.push_back(data.strText.c_str());
        return true;
    }
    // Replaces the whole module data instead of merging into it, so keys from an earlier call are
    // gone, and then has the table read its tournament settings anew.
    void Variables(const char* pszJson)
    {
        m_varModuleData = Json(pszJson);
        ReadMttVariables();
    }
    // Sends one changed setting the way the global settings broadcast does, as a map with a single
    // key. The call is direct, so the table has handled it on return, but what it posts in answer
    // still waits in the window.
    void Setting(const char* pszKey, bool bOn)
    {
        CKtvVariant changes;
        changes.AddToMap(pszKey, bOn);
        OnMessage(nullptr, ZRM_KTVPOKERLIB_GLOBAL_USER_SETTINGS_UPDATED, changes);
    }
    // Puts a recording seat straight into the base's list without a display object. The server
    // seat is fixed for good, and the client seat is the local index.
    void AddSeat(int32_t nServerSeat, int32_t nClientSeat)
    {
        m_vecPlayerContainers.push_back(std::make_shared<CBountySeat>(nServerSeat));
        m_vecPlayerContainers.back()->SetLocalIndex(nClientSeat);
    }
    // The seat at the server seat.
    CBountySeat& Seat(int32_t nServerSeat)
    {
        // When no seat matches, the first one is returned, and an empty list makes at(0) throw.
        // The casts hold only for seats put in by AddSeat, so this must not be used after
        // MakeSeats.
        for (auto& spSeat : m_vecPlayerContainers)
            if (spSeat->GetServerSeatIndex() == nServerSeat)
                return static_cast<CBountySeat&>(*spSeat);
        return static_cast<CBountySeat&>(*m_vecPlayerContainers.at(0));
    }
    // The qualified call skips virtual dispatch and gives the table base's own answer, against
    // which the tournament table's override is compared.
    int32_t BaseBackgroundId() { return CKtvPokerTableBase::GetTableBackgroundId(CKtvVariant()); }
    // Seats made on the stage's "tablePlayerPos<n>" objects from the variables given.
    void MakeSeats(const char* pszVariables, std::vector<libzarn::TPoint<int>> vecPots = {})
    {
        // The variables and the pot positions are both in place before CreateSeats runs, as the
        // seats are built from them. Unlike Variables(), this does not read the tournament
        // settings again.
        m_varModuleData = Json(pszVariables);
        m_spPotPositions = std::make_shared<std::vector<libzarn::TPoint<int>>>(std::move(vecPots));
        CreateSeats(m_pMainStage, nullptr);
    }
    // Returns a shared pointer, so a test can hold the old seat while it is replaced. As long as
    // it is held, a new seat cannot get the same address, which makes comparing the two pointers
    // meaningful.
    std::shared_ptr<CKtvPokerTablePlayerContainer> SeatZero() const
    {
        return m_vecPlayerContainers.empty() ? nullptr : m_vecPlayerContainers.front();
    }
    size_t Seats() const { return m_vecPlayerContainers.size(); }
    const CKtvVariant& Variables() const { return m_varModuleData; }
    const SMttTableRebuyAddonData& Rebuy() const { return m_rebuy; }
    const SMttTableRebuyAddonData& Addon() const { return m_addon; }

    // The modal stage a test gives the table (none by default).
    libzarn::IStage* GetActiveModalStageByCurrentOrientation() override { return pModalStage; }
    CKtvPokerDataTableState m_state;
    std::vector<std::string> vecBoxes;
    std::vector<std::string> vecAppBoxes;
    libzarn::IStage* pModalStage = nullptr;
};

// Shared ground of the tests: the table is called directly on the test's thread, what it posts
// collects in the stage's window, and requests to the server end in a list. A test reads the
// posted ids with Posted() or hands them back to the table with Deliver(); both empty the window,
// so the order of the two decides what is seen.
class MttPokerTableTest : public ktvpokertest::CFrameworkSuite {
protected:
    void SetUp() override
    {
        CFrameworkSuite::SetUp();
        // Answers for the tables manager alone and returns false for any other interface id. The
        // cast to the interface comes before the store into void*, because the caller reads the
        // pointer back as that interface and a derived address could differ.
        CKtvPokerLibApplicationFactory::SetServiceQuery([this](const char* pszIID, void** ppService) {
            if (std::strcmp(pszIID, IKtvPokerTablesManager::IID) != 0)
                return false;
            *ppService = static_cast<IKtvPokerTablesManager*>(&m_tablesManager);
            return true;
        });
        // Keeps each request as "action parameters receiver" in one string and reports it as sent.
        // The lock matches the one in Requests(), so a request may also come from another thread.
        pokerapi::helpers::SetRequestSink([this](const CKtvObject& request, const TKtvString<char>& strTo, bool) {
            CKtvVariant action, params;
            request.GetParameter("action", action);
            request.GetParameter("params", params);
            std::lock_guard<std::mutex> lock(m_mutex);
            m_vecRequests.push_back(std::string(action.AsString().c_str()) + " " +
                                    KtvJsonStringify(params, false).c_str() + " " + strTo.c_str());
            return true;
        });
        m_spSender = m_stage.Add(R"({"type": "group", "id": "sender"})");
    }
    void TearDown() override
    {
        // The table goes first, while its stage, the sink and the service query are still there
        // for its destructor. The sink and the query capture this fixture and must be taken out
        // before it is destroyed.
        m_upTable.reset();
        pokerapi::helpers::SetRequestSink({});
        CKtvPokerLibApplicationFactory::SetServiceQuery(nullptr);
        CKtvPokerLibApplicationFactory::Reset();
    }
    static Parameters Seated(bool bRailing = false)
    {
        Parameters params;
        params.m_uTournamentId = kTournament;
        params.m_uTableId = 9100;
        // A railing table has an instance of its own, while the resume instance below stays that
        // of the tournament in both cases.
        params.m_strInstance = bRailing ? "rl55m9100" : "mt0055";
        params.m_strResumeInstance = "mt0055";
        params.m_strTableJid = "t9100@game.localhost/1";
        params.m_bRailing = bRailing;
        return params;
    }
    CMttTestTable& Open(const Parameters& params = Seated())
    {
        // The old table is destroyed before the new one is built; assigning the new one directly
        // would let both live on the same stage for a moment. References from an earlier Open()
        // are invalid from here on.
        m_upTable.reset();
        m_upTable = std::make_unique<CMttTestTable>(m_stage.Stage(), params, &m_tournaments, &m_history);
        // Empties the window of what the old table's end and the new one's start posted, so the
        // first check of a test sees only its own messages.
        Posted();
        return *m_upTable;
    }
    // The ids posted since the last call that are among the given ones (all when none are given), in order.
    std::vector<int> Posted(std::vector<int> vecOnly = {})
    {
        // The window is emptied even when only some ids are asked for: the others are dropped and
        // can no longer be delivered. Call Deliver() first when the table has to see its own
        // messages.
        std::vector<int> vec;
        for (const auto& message : m_stage.m_window.TakeMessages())
            if (vecOnly.empty() || std::find(vecOnly.begin(), vecOnly.end(), message.first) != vecOnly.end())
                vec.push_back(message.first);
        return vec;
    }
    // Hands what the table posted back to it; the ids handed.
    std::vector<int> Deliver() { return m_stage.Deliver(*m_upTable); }
    std::vector<std::string> Requests(const std::string& strAction)
    {
        // Takes the whole list and returns the requests of one action without the action's name.
        // Requests of other actions are discarded with it, so a call whose result is ignored
        // serves as a reset.
        std::lock_guard<std::mutex> lock(m_mutex);
        std::vector<std::string> vec;
        for (const std::string& strRequest : std::exchange(m_vecRequests, {}))
            if (strRequest.rfind(strAction + " ", 0) == 0)
                vec.push_back(strRequest.substr(strAction.size() + 1));
        return vec;
    }
    // Calls the table's handler directly as kind "notify" with sub-kind "tour", so the result is
    // the handler's own and nothing waits in the window.
    bool Tour(const std::string& strPayload)
    {
        return m_upTable->HandleTableEvent(Json(strPayload), "notify", "tour", "");
    }
    // The table's state after a hand message of the street whose seats all hold the stack.
    void Hand(int nStreet, long long llStack = 500000, const char* pszStatuses = nullptr, uint64_t uHand = 700001)
    {
        // The default payload has three seats, and the texts replaced below depend on that: with
        // another seat count find() would fail and replace() would throw.
        std::string strPayload =
            ktvpokertest::HandPayload({.strKind = "act", .uHand = uHand, .nStreet = nStreet, .nTableType = 1});
        const std::string strStacks = "[500000,500000,500000]";
        const std::string strNew = "[" + std::to_string(llStack) + "," + std::to_string(llStack) + "," +
                                   std::to_string(llStack) + "]";
        strPayload.replace(strPayload.find(strStacks), strStacks.size(), strNew);
        // The first "[1,1,1]" in the payload is the status list, which stands right after the
        // names. Seven is its length; the replacement may be longer or shorter.
        if (pszStatuses)
            strPayload.replace(strPayload.find("[1,1,1]"), 7, pszStatuses);
        // Only the state changes here. The table does not react until the test calls
        // UpdateStageState() or sends it an event.
        m_upTable->m_state.UpdateFromMessageData(ktvpokertest::TableMessage("act", strPayload), "act");
    }
    void Tournament(const std::string& strRecord) { m_tournaments.m_data[kTournament] = Json(strRecord); }

    COpeningTablesManager m_tablesManager;
    ktvpokertest::CFakeTournamentsTable m_tournaments;
    CRevealRecordingHistory m_history;
    ktvpokertest::CScopedDefaultLocalizer m_localizer;
    CDirectTableStage m_stage{false};
    std::shared_ptr<libzarn::IDisplayObject> m_spSender;
    // Holds plain pointers into m_stage, m_tournaments and m_history, so it must be gone before
    // they are.
    std::unique_ptr<CMttTestTable> m_upTable;
    std::mutex m_mutex;
    std::vector<std::string> m_vecRequests;
};

// The filter of the rebuy and add-on tests. Anything else the table posts is left out of the
// comparison.
const std::vector<int> kRebuyIds = {ZRM_KTVPOKERLIB_MTT_REBUY_ADDON_STATE, ZRM_KTVPOKERLIB_MTT_REBUY_ADDON_SHOW,
                                    ZRM_KTVPOKERLIB_TABLE_ATTENTION_REQUIRED, ZRM_KTVPOKERLIB_MTT_BALANCE_POPUP_SHOW};

// All steps run on one table and each builds on the one before, so their order is part of the
// test. After each step the window is read and emptied, so a message that shows up twice is caught
// at the step that posted it.
TEST_F(MttPokerTableTest, RebuyOffersFollowTheStackLimitAndAnnounceOnlyChanges)
{
    struct SStep {
        const char* pszName;
        const char* pszOffer;   // null: a stage update with the stack instead
        long long llStack;
        std::vector<int> vecPosted;
        bool bAvailable;
    };
    // With a limit of 500000, a stack of 600000 makes the offer known but not available, and a
    // stack of exactly 500000 is already within it. The same offer sent twice posts once. After
    // the disable, even a stack of 100 neither posts nor makes the rebuy available.
    const SStep aSteps[] = {
        {"stack above the limit", nullptr, 600000, {}, false},
        {"offer with a limit below the stack", R"({"type":"rebuy","cost":1000,"rake":100,"chips":150000,"stacklimit":500000})",
         0, {ZRM_KTVPOKERLIB_MTT_REBUY_ADDON_STATE}, false},
        {"a second offer changes nothing", R"({"type":"rebuy","cost":1000,"rake":100,"chips":150000,"stacklimit":500000})",
         0, {}, false},
        {"the stack falls to the limit", nullptr, 500000, {ZRM_KTVPOKERLIB_MTT_REBUY_ADDON_STATE}, true},
        {"bust offer asks for attention and the popup", R"({"type":"rebuybroke","rebuytimeout":30})", 0,
         {ZRM_KTVPOKERLIB_TABLE_ATTENTION_REQUIRED, ZRM_KTVPOKERLIB_MTT_BALANCE_POPUP_SHOW}, true},
        {"rebuys disabled", R"({"type":"rebuydisable"})", 0, {ZRM_KTVPOKERLIB_MTT_REBUY_ADDON_STATE}, false},
        {"stage update while disabled", nullptr, 100, {}, false},
    };
    CMttTestTable& table = Open();
    for (const SStep& s : aSteps) {
        if (s.pszOffer) {
            EXPECT_TRUE(Tour(s.pszOffer)) << s.pszName;
        } else {
            // A stack step sets the state first and then runs the stage update, in which the table
            // compares the stack with the limit.
            Hand(1, s.llStack);
            table.UpdateStageState();
        }
        EXPECT_EQ(Posted(kRebuyIds), s.vecPosted) << s.pszName;
        EXPECT_EQ(table.IsMttRebuyAvailable(), s.bAvailable) << s.pszName;
    }
    SMttTableRebuyAddonData* pRebuy = nullptr;
    // The record can still be fetched after rebuys were disabled; it keeps a type of 3 instead of
    // being cleared.
    ASSERT_TRUE(table.GetMttRebuyData(&pRebuy));
    EXPECT_EQ(pRebuy->nRebuyType, 3);
}

// Each payload carries a timeout of 30, but only the bust offer may keep it. The plain rebuy that
// follows on the same table must reset the stored 30 to 0, or a countdown would survive from the
// older offer. The add-on has a record of its own.
TEST_F(MttPokerTableTest, BustOfferKeepsItsTimeoutAndOtherOffersDropIt)
{
    CMttTestTable& table = Open();
    Tour(R"({"type":"rebuybroke","rebuytimeout":30,"maxmultiplier":3})");
    EXPECT_EQ(table.Rebuy().nRebuyTimeout, 30);
    EXPECT_EQ(table.Rebuy().nMaxMultiplier, 3);
    Tour(R"({"type":"rebuy","rebuytimeout":30})");
    EXPECT_EQ(table.Rebuy().nRebuyTimeout, 0);
    Tour(R"({"type":"addon","rebuytimeout":30})");
    EXPECT_EQ(table.Addon().nRebuyTimeout, 0);
}

TEST_F(MttPokerTableTest, AddonOffersAnnounceChangesAndOnlyASeatedTableAsksForThePopup)
{
    struct SStep {
        const char* pszOffer;
        std::vector<int> vecPosted;
    };
    // The steps share a table: the repeated offer posts nothing, while disabling and offering
    // again each count as a change. Nothing is delivered in this loop, so only the first message
    // shows and not what the table would post on receiving it.
    const SStep aSteps[] = {
        {R"({"type":"addon","cost":500,"chips":100000})", {ZRM_KTVPOKERLIB_MTT_REBUY_ADDON_SHOW}},
        {R"({"type":"addon","cost":500,"chips":100000})", {}},
        {R"({"type":"addondisable"})", {ZRM_KTVPOKERLIB_MTT_REBUY_ADDON_SHOW}},
        {R"({"type":"addon"})", {ZRM_KTVPOKERLIB_MTT_REBUY_ADDON_SHOW}},
    };
    Open();
    for (const SStep& s : aSteps) {
        Tour(s.pszOffer);
        EXPECT_EQ(Posted(kRebuyIds), s.vecPosted) << s.pszOffer;
    }
    for (bool bRailing : {false, true}) {
        CMttTestTable& table = Open(Seated(bRailing));
        Tour(R"({"type":"addon"})");
        // The popup takes two stages: the offer posts the show message, and only when that comes
        // back does the table post the attention and popup messages. Without this delivery both
        // lists would hold the show message instead.
        Deliver();
        const std::vector<int> vecAfter = Posted(kRebuyIds);
        const std::vector<int> vecAsked = {ZRM_KTVPOKERLIB_TABLE_ATTENTION_REQUIRED,
                                           ZRM_KTVPOKERLIB_MTT_BALANCE_POPUP_SHOW};
        EXPECT_EQ(vecAfter, bRailing ? std::vector<int>() : vecAsked) << bRailing;
        // A spectator keeps the offer although it never opens the popup.
        EXPECT_TRUE(table.IsMttAddonAvailable());
    }
}

// Payload values are untrusted in kind and size, so each field falls back on its own instead of
// failing the offer. Each case opens a new table, so the records start out empty.
TEST_F(MttPokerTableTest, OffersOfAnyKindReadSafely)
{
    struct SCase {
        const char* pszPayload;
        bool bRebuy;
        bool bOffer;
        int64_t llLimit;
        int32_t nMax;
        int32_t nChips;
    };
    // A limit given as a string reads as 0, a multiplier that is an object or a boolean becomes 1,
    // 5000.0 reads as 5000, and 9000000000000 chips are cut to INT32_MAX. The second value is the
    // kind asked for: an add-on payload is refused when a rebuy is wanted, and the other way
    // round. The -1 values of refused cases are not compared.
    const SCase aCases[] = {
        {R"({"type":"rebuy","stacklimit":"5000","maxmultiplier":{}})", true, true, 0, 1, 0},
        {R"({"type":"rebuy","stacklimit":5000.0,"maxmultiplier":4,"chips":9000000000000})", true, true, 5000, 4, INT32_MAX},
        {R"({"type":"rebuy","cost":[1],"chips":"x","maxmultiplier":true})", true, true, 0, 1, 0},
        {R"({"type":"addon"})", true, false, -1, -1, -1},
        {R"({"type":"rebuy"})", false, false, -1, -1, -1},
        {R"({"type":5})", true, false, -1, -1, -1},
        {R"({"cost":1})", false, false, -1, -1, -1},
        {R"([1,2])", true, false, -1, -1, -1},
    };
    for (const SCase& c : aCases) {
        CMttTestTable& table = Open();
        EXPECT_EQ(table.ParseRebuyAddonData(Json(c.pszPayload), c.bRebuy), c.bOffer) << c.pszPayload;
        const SMttTableRebuyAddonData& record = c.bRebuy ? table.Rebuy() : table.Addon();
        if (!c.bOffer) {
            // A refused payload must leave the fresh record untouched, so both types are still 0.
            EXPECT_EQ(record.nRebuyType + record.nAddonType, 0) << c.pszPayload;
            continue;
        }
        EXPECT_EQ(record.llStackLimit, c.llLimit) << c.pszPayload;
        EXPECT_EQ(record.nMaxMultiplier, c.nMax) << c.pszPayload;
        EXPECT_EQ(record.nChips, c.nChips) << c.pszPayload;
        // An accepted offer is stamped with the time of its arrival, even when all its other
        // fields were unusable.
        EXPECT_GT(record.uReceivedAt, 0u) << c.pszPayload;
    }
}

TEST_F(MttPokerTableTest, RefusalsShowTheirBoxes)
{
    struct SCase {
        const char* pszKind;
        const char* pszSubKind;
        const char* pszPayload;
        std::vector<std::string> vecBoxes;
    };
    // The error code goes into the label key, and as this test sets no labels the key itself is
    // the expected text. The code "%s%n" must come through letter for letter, which shows that it
    // is never used as a format. A missing balance for an add-on leads to the deposit text with
    // two buttons; other add-on errors show no box.
    const SCase aCases[] = {
        {"mttrebuy", "error", R"({"errorcode":"REBUY_CLOSED"})", {"message.REBUY_CLOSED |1"}},
        {"mttrebuy", "error", R"({"errorcode":"%s%n"})", {"message.%s%n |1"}},
        {"mttrebuy", "ok", R"({"errorcode":"X"})", {}},
        {"mttaddon", "error", R"({"errorcode":"INSUFFICIENT_FUNDS"})", {"message.INSUFFICIENT_FUNDS_MAKE_DEPOSIT |2"}},
        {"mttaddon", "error", R"({"errorcode":"ADDON_CLOSED"})", {}},
        {"mttaddon", "error", R"({})", {}},
    };
    for (const SCase& c : aCases) {
        CMttTestTable& table = Open();
        // The event counts as handled whether or not a box appears.
        EXPECT_TRUE(table.HandleTableEvent(Json(c.pszPayload), c.pszKind, c.pszSubKind, "")) << c.pszPayload;
        EXPECT_EQ(table.vecBoxes, c.vecBoxes) << c.pszKind << " " << c.pszPayload;
    }
}

const std::vector<int> kBreakIds = {ZRM_KTVPOKERLIB_MTT_BREAK_POPUP_SHOW, ZRM_KTVPOKERLIB_MTT_BREAK_SIMPLE_POPUP};

// Builds a notice whose break goes on for 300 seconds from now, so the countdown end lies in the
// future. The parameter sets only "breaktype"; the outer type stays "break".
std::string BreakNotice(const char* pszType = "break")
{
    return std::string(R"({"type":"break","breaktype":")") + pszType + R"(","continues":)" +
           std::to_string(CDateTimeUtil::GetTimestamp() + 300) + "}";
}

// Follows one break through its flags: the notice sets both the break and the hand flag, the first
// new hand leaves the break standing, the table update clears the hand flag, and only the next new
// hand ends the break.
TEST_F(MttPokerTableTest, BreakNoticeDuringAHandLastsUntilATableUpdateAndTheNextHandEndsIt)
{
    // The record's break end decides whether the table update opens the advanced popup: about 600
    // seconds are left against the threshold of 60 set below.
    Tournament(R"({"tname":"Sunday","breakEnds":)" + std::to_string(CDateTimeUtil::GetTimestamp() + 600) + "}");
    CMttTestTable& table = Open();
    table.Variables(R"({"dontOpenAdvancedBreakPopupBeforeBreakEndsTime": 60})");
    Hand(1);
    EXPECT_TRUE(Tour(BreakNotice()));
    EXPECT_TRUE(table.GetBreakFlags().bOnBreak);
    EXPECT_TRUE(table.GetBreakFlags().bDuringHand);
    EXPECT_EQ(Posted(kBreakIds), std::vector<int>{ZRM_KTVPOKERLIB_MTT_BREAK_SIMPLE_POPUP}) << "the simple popup";
    // The hand of the notice ends: the break state survives it.
    table.OnMessage(m_stage.Stage(), ZRM_KTVPOKERLIB_TABLE_NEW_HAND_STARTED, CKtvVariant());
    EXPECT_TRUE(table.GetBreakFlags().bOnBreak);
    // The table update clears the hand flag and, with ten minutes left, opens the advanced popup.
    table.HandleServerMsgTUpdate(Json(R"({"instance":"mt0055"})"));
    EXPECT_FALSE(table.GetBreakFlags().bDuringHand);
    EXPECT_EQ(Posted(kBreakIds), std::vector<int>{ZRM_KTVPOKERLIB_MTT_BREAK_POPUP_SHOW});
    // The same message as before now ends the break, because the table update has cleared the hand
    // flag in between.
    table.OnMessage(m_stage.Stage(), ZRM_KTVPOKERLIB_TABLE_NEW_HAND_STARTED, CKtvVariant());
    EXPECT_FALSE(table.GetBreakFlags().bOnBreak);
}

TEST_F(MttPokerTableTest, BreakNoticesByStreetTypeAndLoading)
{
    struct SCase {
        const char* pszName;
        int nStreet;
        const char* pszBreakType;
        bool bLoadedDuringBreak;
        bool bAdvancedOnLoad;
        std::vector<int> vecPosted;
        bool bOnBreak;
        bool bDuringHand;
    };
    // At street 4 no hand is left to wait for, so the advanced popup comes at once and the hand
    // flag stays off. A table loaded during a break shows its popup on loading; the notice that
    // follows adds no second one and does not set the hand flag, even at street 1. Which popup
    // that is depends on the variable and not on the street.
    const SCase aCases[] = {
        {"at showdown: the advanced popup at once", 4, "break", false, false, {ZRM_KTVPOKERLIB_MTT_BREAK_POPUP_SHOW}, true,
         false},
        {"another break type changes nothing", 1, "final", false, false, {}, false, false},
        {"loaded during a break, simple popup", 1, "break", true, false, {ZRM_KTVPOKERLIB_MTT_BREAK_SIMPLE_POPUP}, true,
         false},
        {"loaded during a break, advanced popup", 4, "final", true, true, {ZRM_KTVPOKERLIB_MTT_BREAK_POPUP_SHOW}, true,
         false},
    };
    for (const SCase& c : aCases) {
        Tournament(c.bLoadedDuringBreak ? R"({"tournamentStatus":"ON_BREAK"})" : R"({"tournamentStatus":"RUNNING"})");
        CMttTestTable& table = Open();
        table.Variables(c.bAdvancedOnLoad ? R"({"openAdvancedPopupWhenTableLoadedDuringBreak": true})" : "{}");
        // Loading comes before the hand and the notice, as the table decides here from the
        // tournament status whether it was opened during a break.
        table.OnGameLoadedAndReady();
        Hand(c.nStreet);
        Tour(BreakNotice(c.pszBreakType));
        EXPECT_EQ(Posted(kBreakIds), c.vecPosted) << c.pszName;
        EXPECT_EQ(table.GetBreakFlags().bOnBreak, c.bOnBreak) << c.pszName;
        EXPECT_EQ(table.GetBreakFlags().bDuringHand, c.bDuringHand) << c.pszName;
        EXPECT_EQ(table.GetBreakFlags().bOpenedOnLoad, c.bLoadedDuringBreak) << c.pszName;
        // The destructor takes the interface down once more when the next case opens its table, so
        // DestroyUIComponents() has to bear a second call.
        table.DestroyUIComponents();
    }
}

// Once the rebuy popup is hidden, the advanced popup is not opened directly. A juggler call
// becomes due, posts to the table, and only the handling of that message opens the popup. The
// pending flag covers the whole time in between.
TEST_F(MttPokerTableTest, AdvancedPopupAfterTheRebuyPopupClosesWaitsForTheJuggler)
{
    struct SCase {
        const char* pszName;
        bool bLoadedDuringBreak;
        std::vector<int> vecPosted;
    };
    const SCase aCases[] = {
        {"break announced at showdown", false, {ZRM_KTVPOKERLIB_MTT_BREAK_POPUP_SHOW}},
        {"table loaded during the break", true, {}},
    };
    for (const SCase& c : aCases) {
        Tournament(c.bLoadedDuringBreak ? R"({"tournamentStatus":"ON_BREAK"})" : "{}");
        CMttTestTable& table = Open();
        // Even a delay of 0 goes through the juggler, so nothing may be posted before the stage
        // advances.
        table.Variables(R"({"advancedBreakPopupDelayTime": 0})");
        table.OnGameLoadedAndReady();
        Hand(4);
        Tour(BreakNotice());
        // The notice's own popup message is handed back and the rest dropped, so that the checks
        // below see only what the delayed call brings.
        Deliver();
        Posted();
        table.OnMessage(m_stage.Stage(), ZRM_KTVPOKERLIB_MTT_REBUY_ADDON_POPUP_HIDDEN, CKtvVariant());
        EXPECT_TRUE(table.GetBreakFlags().bDelayPending) << c.pszName;
        EXPECT_EQ(Posted(kBreakIds), std::vector<int>{}) << c.pszName;
        // One millisecond makes the call due, but it only posts. The delivery after it clears the
        // pending flag and opens the popup, unless the table was loaded during the break, where
        // the flag is cleared without a popup.
        m_stage.Advance(1);
        Deliver();
        EXPECT_EQ(Posted(kBreakIds), c.vecPosted) << c.pszName;
        EXPECT_FALSE(table.GetBreakFlags().bDelayPending) << c.pszName;
    }
}

TEST_F(MttPokerTableTest, SimplePopupRequestOpensTheAdvancedOneManually)
{
    CMttTestTable& table = Open();
    // The simple popup's result sets the manual mark and posts the show message for the advanced
    // popup; the mark lasts until that message is handled.
    table.OnMessage(m_stage.Stage(), ZRM_KTVPOKERLIB_MTT_BREAK_SIMPLE_POPUP_RESULT, CKtvVariant());
    EXPECT_TRUE(table.GetBreakFlags().bOpenedManually);
    EXPECT_EQ(Deliver(), std::vector<int>{ZRM_KTVPOKERLIB_MTT_BREAK_POPUP_SHOW});
    // The library has no advanced popup: the request only clears the manual mark.
    EXPECT_FALSE(table.GetBreakFlags().bOpenedManually);
    // The shown flag follows the popup's own opened message and not the request to show it.
    table.OnMessage(m_stage.Stage(), ZRM_KTVPOKERLIB_MTT_BREAK_ADVANCED_POPUP_OPENED, CKtvVariant());
    EXPECT_TRUE(table.GetBreakFlags().bAdvancedShown);
}

TEST_F(MttPokerTableTest, TheAdvancedPopupHiddenBringsBackTheSimpleOneAndEndsTheLoadedMark)
{
    Tournament(R"({"tournamentStatus":"ON_BREAK"})");
    CMttTestTable& table = Open();
    table.OnGameLoadedAndReady();
    // This also empties the window, so the simple popup delivered further down can only come from
    // the closing of the advanced one.
    EXPECT_EQ(Posted(kBreakIds), std::vector<int>{ZRM_KTVPOKERLIB_MTT_BREAK_SIMPLE_POPUP}) << "loaded during the break";
    ASSERT_TRUE(table.GetBreakFlags().bOpenedOnLoad);
    // Closing ends the mark of a table loaded during a break, so later notices are no longer
    // treated as part of the loading.
    table.OnMessage(m_stage.Stage(), ZRM_KTVPOKERLIB_MTT_BREAK_ADVANCED_POPUP_CLOSED, CKtvVariant());
    EXPECT_FALSE(table.GetBreakFlags().bOpenedOnLoad);
    // Deliver() returns the ids it handed over, which is why the simple popup appears here and no
    // longer in Posted().
    EXPECT_EQ(Deliver(), std::vector<int>{ZRM_KTVPOKERLIB_MTT_BREAK_SIMPLE_POPUP});
    // The simple popup's own row asks for nothing more.
    EXPECT_EQ(Posted(kBreakIds), std::vector<int>{});
}

TEST_F(MttPokerTableTest, TableUpdateOpensTheAdvancedPopupOnlyWithMoreThanTheThresholdLeft)
{
    struct SCase {
        int64_t llLeft;
        bool bOpens;
    };
    // The comparison is strict: 61 seconds left against a threshold of 60 open the popup, exactly
    // 60 do not. A break end that has already passed counts as no time left.
    for (const SCase& c : {SCase{61, true}, SCase{60, false}, SCase{-5, false}}) {
        Tournament(R"({"breakEnds":)" + std::to_string(CDateTimeUtil::GetTimestamp() + c.llLeft) + "}");
        CMttTestTable& table = Open();
        table.Variables(R"({"dontOpenAdvancedBreakPopupBeforeBreakEndsTime": 60})");
        Hand(1);
        Tour(BreakNotice());
        EXPECT_EQ(Posted(kBreakIds), std::vector<int>{ZRM_KTVPOKERLIB_MTT_BREAK_SIMPLE_POPUP}) << "during the hand";
        // The popup decision is taken in the table update after the hand. The notice itself, at
        // street 1, brought only the simple popup.
        table.HandleServerMsgTUpdate(Json(R"({"instance":"mt0055"})"));
        EXPECT_EQ(Posted(kBreakIds),
                  c.bOpens ? std::vector<int>{ZRM_KTVPOKERLIB_MTT_BREAK_POPUP_SHOW} : std::vector<int>{})
            << c.llLeft;
    }
}

TEST_F(MttPokerTableTest, BreakCountdownEndIsClampedToADay)
{
    const uint64_t uNow = static_cast<uint64_t>(CDateTimeUtil::GetTimestamp());
    struct SCase {
        std::string strContinues;
        bool bAtMostADay;
        bool bZero;
    };
    // The value comes from the server as any number or text. The largest 64-bit number is cut to a
    // day from now and must not wrap around, while a negative number, zero and a text all give 0,
    // which stands for no countdown.
    const SCase aCases[] = {
        {std::to_string(uNow + 300), true, false},
        {"18446744073709551615", true, false},
        {"-5", true, true},
        {"0", true, true},
        {"\"soon\"", true, true},
    };
    for (const SCase& c : aCases) {
        CMttTestTable& table = Open();
        Hand(1);
        Tour(R"({"type":"break","breaktype":"break","continues":)" + c.strContinues + "}");
        // 86400 seconds are the day allowed; the 5 more cover the time that passes between taking
        // uNow and the handling of the notice.
        EXPECT_LE(table.GetBreakCountdownEnd(), uNow + 86400 + 5) << c.strContinues;
        EXPECT_EQ(table.GetBreakCountdownEnd() == 0, c.bZero) << c.strContinues;
    }
}

TEST_F(MttPokerTableTest, RectanglesOverlapOnlyWithAreaOnBothAxes)
{
    using R = libzarn::TRect<int>;
    struct SCase {
        R a;
        R b;
        bool bOverlap;
    };
    // Rectangles that merely share an edge do not overlap, as with the right edge 10 and the left
    // edge 10. One without width overlaps nothing, even when it lies within the other's bounds.
    const SCase aCases[] = {
        {R(0, 0, 10, 10), R(5, 5, 15, 15), true},
        {R(0, 0, 10, 10), R(10, 0, 20, 10), false}, // edges touch
        {R(0, 0, 10, 10), R(2, 2, 4, 4), true},     // inside
        {R(0, 0, 10, 10), R(0, 10, 10, 20), false},
        {R(0, 0, 0, 10), R(0, 0, 10, 10), false},   // no width
        {R(0, 0, 10, 10), R(-5, -5, 1, 1), true},
        {R(0, 0, 10, 10), R(11, 11, 12, 12), false},
    };
    for (const SCase& c : aCases) {
        // Both orders are checked, because a test of one rectangle's corners against the other
        // would miss the case where one lies wholly inside.
        EXPECT_EQ(CMttPokerTableLibBase::RectanglesOverlap(c.a, c.b), c.bOverlap) << c.b.left << "," << c.b.top;
        EXPECT_EQ(CMttPokerTableLibBase::RectanglesOverlap(c.b, c.a), c.bOverlap) << c.b.left << "," << c.b.top;
    }
}

// Holds the hide messages as well as the starts, so a case that expects nothing also fails when an
// animation is hidden without need.
const std::vector<int> kItmIds = {ZRM_KTVPOKERLIB_MTT_ITM_BUBBLE_START, ZRM_KTVPOKERLIB_MTT_ITM_BUBBLE_START_2,
                                  ZRM_KTVPOKERLIB_MTT_ITM_COIN_RAIN_START, ZRM_KTVPOKERLIB_MTT_ITM_BUBBLE_HIDE,
                                  ZRM_KTVPOKERLIB_MTT_ITM_COIN_RAIN_HIDE};

TEST_F(MttPokerTableTest, MoneyStatusPostsTheAnimationOfItsState)
{
    struct SCase {
        const char* pszStatus;
        bool bBubbleSetting;
        bool bCoinSetting;
        bool bRailing;
        std::vector<int> vecPosted;
    };
    // Both flags together choose the second bubble animation, the bubble alone the first, and the
    // money alone the coin rain. Each animation depends on its own setting, so the second case
    // still rains coins with the bubble setting off. A spectator's table posts none of them.
    const SCase aCases[] = {
        {R"({"inthemoney":true,"onthebubble":true})", true, true, false, {ZRM_KTVPOKERLIB_MTT_ITM_BUBBLE_START_2}},
        {R"({"inthemoney":true,"onthebubble":false})", false, true, false, {ZRM_KTVPOKERLIB_MTT_ITM_COIN_RAIN_START}},
        {R"({"inthemoney":false,"onthebubble":true})", true, true, false, {ZRM_KTVPOKERLIB_MTT_ITM_BUBBLE_START}},
        {R"({"inthemoney":false,"onthebubble":true})", false, true, false, {}},
        {R"({"inthemoney":false,"onthebubble":false})", true, true, false, {}},
        {R"({"inthemoney":true,"onthebubble":true})", true, true, true, {}},
    };
    for (const SCase& c : aCases) {
        CMttTestTable& table = Open(Seated(c.bRailing));
        table.Setting("mttITMBubbleAnimations", c.bBubbleSetting);
        table.Setting("mttITMCoinRainAnimation", c.bCoinSetting);
        // Turning a setting off can post a hide message of its own; it is dropped here so that
        // only the status event's messages are compared.
        Posted();
        EXPECT_TRUE(table.HandleEvent(ktvpokertest::TableMessage("inmoneystatus", c.pszStatus, false), "inmoneystatus",
                                      ""))
            << c.pszStatus;
        EXPECT_EQ(Posted(kItmIds), c.vecPosted) << c.pszStatus << " " << c.bBubbleSetting << c.bRailing;
    }
}

// The coin rain does not start with the bubble's end but a set delay later: the finished message
// starts a juggler call of 1000 ms, and the rain follows when that call's message has been
// handled.
TEST_F(MttPokerTableTest, BubbleReplaysAfterEachHandAndCoinRainFollowsTheBubble)
{
    CMttTestTable& table = Open();
    table.Variables(R"({"executeCoinRainAnimationDelayTime": 1000})");
    table.HandleEvent(ktvpokertest::TableMessage("inmoneystatus", R"({"inthemoney":false,"onthebubble":true})", false),
                      "inmoneystatus", "");
    Posted();
    table.OnMessage(m_stage.Stage(), ZRM_KTVPOKERLIB_TABLE_NEW_HAND_STARTED, CKtvVariant());
    // The status was sent once, and its first animation has already been taken out of the window.
    // This start comes from the new hand alone.
    EXPECT_EQ(Posted(kItmIds), std::vector<int>{ZRM_KTVPOKERLIB_MTT_ITM_BUBBLE_START});
    table.HandleEvent(ktvpokertest::TableMessage("inmoneystatus", R"({"inthemoney":true,"onthebubble":false})", false),
                      "inmoneystatus", "");
    table.OnMessage(m_stage.Stage(), ZRM_KTVPOKERLIB_MTT_ITM_BUBBLE_FINISHED, CKtvVariant());
    // Drops what the new status and the end of the bubble posted at once, so that the delayed
    // start is the only one left to find.
    Posted();
    m_stage.Advance(999);
    // At 999 ms not even the call's own message may be in the window; one more millisecond makes
    // it due.
    EXPECT_EQ(Deliver(), std::vector<int>{});
    m_stage.Advance(1);
    Deliver();
    EXPECT_EQ(Posted(kItmIds), std::vector<int>{ZRM_KTVPOKERLIB_MTT_ITM_COIN_RAIN_START});
}

TEST_F(MttPokerTableTest, AssetsAreReleasedFiveSecondsAfterBothSettingsAreOffUnlessOneReturns)
{
    struct SCase {
        const char* pszName;
        std::vector<std::pair<const char*, bool>> vecSettings; // in order, the first two before the 5 s start
        long long llSecondStepAtMs;                            // when the last setting comes, after the first
        int nReleases;
        std::vector<int> vecPosted;
    };
    // One setting off hides its own animation and releases nothing. The wait begins when the
    // second one goes off. In the last case the coin rain returns at 4999 ms, one before the
    // release, and the 5000 ms that follow pass the old deadline by far, so a call that was not
    // cancelled would show up as a release.
    const SCase aCases[] = {
        {"bubble off while the coin rain is on: no release", {{"mttITMBubbleAnimations", false}}, 0, 0,
         {ZRM_KTVPOKERLIB_MTT_ITM_BUBBLE_HIDE}},
        {"both off: released after 5 s",
         {{"mttITMCoinRainAnimation", false}, {"mttITMBubbleAnimations", false}}, 0, 1,
         {ZRM_KTVPOKERLIB_MTT_ITM_COIN_RAIN_HIDE, ZRM_KTVPOKERLIB_MTT_ITM_BUBBLE_HIDE}},
        {"coin rain back within the 5 s: kept",
         {{"mttITMCoinRainAnimation", false}, {"mttITMBubbleAnimations", false}, {"mttITMCoinRainAnimation", true}},
         4999, 0,
         {ZRM_KTVPOKERLIB_MTT_ITM_COIN_RAIN_HIDE, ZRM_KTVPOKERLIB_MTT_ITM_BUBBLE_HIDE}},
    };
    for (const SCase& c : aCases) {
        CMttTestTable& table = Open();
        table.Variables(R"({"itmBubbleAndCoinRainAssetsGroupId": "mttItmTestGroup"})");
        table.HandleEvent(ktvpokertest::TableMessage("inmoneystatus", R"({"inthemoney":false,"onthebubble":true})", false),
                          "inmoneystatus", "");
        Posted();
        // Time moves only before the third setting, so the first two fall at the same moment and
        // the 5 seconds count from there.
        for (size_t i = 0; i < c.vecSettings.size(); ++i) {
            if (i == 2)
                m_stage.Advance(c.llSecondStepAtMs);
            table.Setting(c.vecSettings[i].first, c.vecSettings[i].second);
        }
        EXPECT_EQ(Posted(kItmIds), c.vecPosted) << c.pszName;
        m_stage.Advance(5000);
        // The due call posts, and the release is counted when the table handles the message, so
        // the number is not final before this delivery.
        Deliver();
        EXPECT_EQ(table.GetItmAssetReleases(), c.nReleases) << c.pszName;
        // Nothing may stay pending in any case: it never began, it ran out, or it was cancelled.
        EXPECT_FALSE(table.IsAssetUnloadPending()) << c.pszName;
        table.Setting("mttITMBubbleAnimations", true);
        table.Setting("mttITMCoinRainAnimation", true);
    }
}

TEST_F(MttPokerTableTest, BountiesAreKeptAndAppliedAgainUntilTheirSeatsAreShown)
{
    CMttTestTable& table = Open();
    // The status list marks server seats 0 and 1 as occupied and seat 2 as not, although the
    // payload below names a bounty for seat 2.
    Hand(1, 500000, "[1,1,0]");
    // Client and server seats differ by how the table is turned, so the state is asked which
    // server seat belongs to each client seat instead of assuming equal numbers.
    for (int32_t nClient : {0, 1, 2})
        table.AddSeat(table.m_state.GetPlayerData(nClient)->GetServerSideSeatPosition(), nClient);
    // The entries stand in the order of the server seats: "$5" for seat 0, an empty entry for seat
    // 1 and "$2" for seat 2.
    EXPECT_TRUE(table.HandleTableEvent(Json(R"({"d":[["$5",0,"real",0,0,0],["",0,"real",0,0,0],["$2",0,"real",0,0,0]]})"),
                                       "bounties", "", ""));
    EXPECT_TRUE(table.AreBountiesKnown());
    EXPECT_EQ(Deliver(), std::vector<int>{ZRM_KTVPOKERLIB_TABLE_BOUNTIES_UPDATE});
    // Server seat 2 is not shown occupied yet: nothing applied, the bounties stay known.
    EXPECT_TRUE(table.AreBountiesKnown());
    EXPECT_EQ(table.Seat(0).strBounty, "(none)");
    Hand(1, 500000, "[1,1,1]");
    // The same payload is applied now without a new bounty event: with seat 2 occupied the stage
    // update finds the stored one still due, and having applied it ends the due state.
    table.UpdateStageState();
    EXPECT_EQ(table.Seat(0).strBounty, "$5");
    EXPECT_EQ(table.Seat(2).strBounty, "$2");
    EXPECT_FALSE(table.AreBountiesKnown());
    // An empty payload is kept but never re-applied.
    table.HandleTableEvent(Json("{}"), "bounties", "update", "");
    EXPECT_FALSE(table.AreBountiesKnown());
}

TEST_F(MttPokerTableTest, BountiesThatReachNoSeatStayDueUntilASeatTakesThem)
{
    CMttTestTable& table = Open();
    Hand(1, 500000, "[1,1,1]");
    for (int32_t nClient : {0, 1, 2})
        table.AddSeat(table.m_state.GetPlayerData(nClient)->GetServerSideSeatPosition(), nClient);
    // No entry names a player and every seat is occupied: no seat takes anything yet.
    EXPECT_TRUE(table.HandleTableEvent(
        Json(R"({"d":[["",0,"real",0,0,0],["",0,"real",0,0,0],["",0,"real",0,0,0]]})"), "bounties", "", ""));
    EXPECT_EQ(Deliver(), std::vector<int>{ZRM_KTVPOKERLIB_TABLE_BOUNTIES_UPDATE});
    // Delivering the update message is not enough to settle the bounties; the due state may end
    // only when at least one seat has taken its entry.
    EXPECT_TRUE(table.AreBountiesKnown()) << "the stored bounties are still to be applied";
    EXPECT_EQ(table.Seat(1).strBounty, "(none)");
    // Server seat 1 empties: the next stage update gives it its entry.
    Hand(1, 500000, "[1,0,1]");
    table.UpdateStageState();
    // The empty string shows that the seat took its entry; an untouched seat would still say
    // "(none)".
    EXPECT_EQ(table.Seat(1).strBounty, "");
    EXPECT_FALSE(table.AreBountiesKnown());
}

TEST_F(MttPokerTableTest, TournamentDataGoesOnlyOnTheFirstMessageOfAHandWithStoredBounties)
{
    for (bool bBounties : {true, false}) {
        // Both rounds use the same hand id, so the history is cleared to make the expected length
        // of 2 hold in the second one as well.
        m_history.Reset();
        CMttTestTable& table = Open();
        if (bBounties)
            table.HandleTableEvent(Json(R"({"d":[["$5",0,"real",0,0,0]]})"), "bounties", "", "");
        const CKtvObject first = ktvpokertest::HandMessage({.strKind = "init", .uHand = 700001});
        const CKtvObject second = ktvpokertest::HandMessage({.strKind = "act", .uHand = 700001});
        // The state is brought to the hand before its messages are added to the history, as it
        // would be at a running table.
        table.m_state.UpdateFromMessageData(first, "init");
        table.AddToHandHistory(first);
        table.AddToHandHistory(second);
        ASSERT_EQ(m_history.GetHistoryLength(700001), 2u) << bBounties;
        CKtvVariant data;
        EXPECT_EQ(m_history.GetHandMessage(700001, 0).GetParameter("__mttData", data), bBounties);
        if (bBounties) {
            // The bounty payload is stored word for word, with its outer "d", and not only the
            // entries.
            EXPECT_EQ(KtvJsonStringify(*dbread::Find(data, "bounties"), false),
                      R"({"d":[["$5",0,"real",0,0,0]]})");
            EXPECT_FALSE(dbread::Bool(dbread::Find(data, "mysteryProgressive")));
        }
        // The second message of the same hand stays without the data even when bounties are
        // stored, so a hand carries it once.
        EXPECT_FALSE(m_history.GetHandMessage(700001, 1).GetParameter("__mttData", data)) << bBounties;
    }
}

TEST_F(MttPokerTableTest, BountyRevealAfterTheNextHandBeganBelongsToTheFinishedHand)
{
    Parameters params = Seated();
    params.m_bMysteryProgressive = true;
    CMttTestTable& table = Open(params);
    table.m_state.UpdateFromMessageData(ktvpokertest::HandMessage({.strKind = "init", .uHand = 700001}), "init");
    table.m_state.UpdateFromMessageData(ktvpokertest::FinishedMessage(5), "finished");
    // The stage update comes while the state still holds the finished hand 700001. The next init
    // replaces the hand, and from then on the state alone could no longer tell which hand a late
    // reveal belongs to.
    table.UpdateStageState();
    table.m_state.UpdateFromMessageData(ktvpokertest::HandMessage({.strKind = "init", .uHand = 700002}), "init");
    Posted();
    struct SCase {
        const char* pszPayload;
        bool bShown;
    };
    // A reveal counts only when the instance and the table id are both this table's and the
    // eliminations are there. The accepted one is stored under 700001 although hand 700002 has
    // already begun.
    const SCase aCases[] = {
        {R"({"instance":"mt0055","tid":9100,"eliminations":[1]})", true},
        {R"({"instance":"mt0056","tid":9100,"eliminations":[1]})", false},
        {R"({"instance":"mt0055","tid":9101,"eliminations":[1]})", false},
        {R"({"instance":"mt0055","tid":9100})", false},
    };
    for (const SCase& c : aCases) {
        m_history.vecReveals.clear();
        table.HandleTableEvent(Json(c.pszPayload), "bountyreveal", "", "");
        EXPECT_EQ(m_history.vecReveals, c.bShown ? std::vector<std::string>{"700001:1"} : std::vector<std::string>{})
            << c.pszPayload;
        // The scene and the entry in the history go together: a refused reveal brings neither.
        EXPECT_EQ(Posted({ZRM_KTVPOKERLIB_MTT_BOUNTY_ELIMINATION_SCENE}).size(), c.bShown ? 1u : 0u) << c.pszPayload;
    }
}

TEST_F(MttPokerTableTest, TitleOfASeatedAndARailingTable)
{
    m_localizer.Labels({{"schedule.ante", "Ante {0}"}, {"common.tableTitle.rail", "Rail"}});
    Tournament(R"({"tname":"Sunday","buyIn":1000,"sb":100,"bb":200,"ante":25,"seats":9})");
    struct SCase {
        bool bRailing;
        const char* pszTitle;
    };
    // The seated title joins buy-in, name, blinds and ante and ends with the low 32 bits of the
    // tournament id. The rail title has only the name and the rail label, with two spaces before
    // the label.
    const SCase aCases[] = {
        {false, "$1000 - Sunday - $100/$200 - Ante $25 (55)"},
        {true, "Sunday -  Rail"},
    };
    for (const SCase& c : aCases) {
        Open(Seated(c.bRailing)).UpdateWindowTitle();
        EXPECT_EQ(m_stage.m_window.m_strTitle, c.pszTitle);
    }
    // With an empty record the parts fall away together with their separators, and two spaces and
    // the id remain.
    Tournament("{}");
    Open().UpdateWindowTitle();
    EXPECT_EQ(m_stage.m_window.m_strTitle, "  (55)");
}

TEST_F(MttPokerTableTest, SubscriptionRailsARailingTableAndRefreshesEveryThreeSeconds)
{
    Tournament(R"({"tname":"Sunday","buyIn":1000,"game":"Omaha"})");
    for (bool bRailing : {false, true}) {
        // Drops requests left over from the round before, so each round counts only its own.
        Requests("rail");
        CMttTestTable& table = Open(Seated(bRailing));
        table.SubscribeForTournamentDataUpdate();
        const std::vector<std::string> vecRails = Requests("rail");
        // A railing table asks with its own instance and not the tournament's, and sends the
        // request to the table's JID. A seated table sends no rail request at all.
        EXPECT_EQ(vecRails, bRailing ? std::vector<std::string>{R"({"instance":"rl55m9100","tid":9100} t9100@game.localhost/1)"}
                                     : std::vector<std::string>{});
        EXPECT_TRUE(table.IsTournamentRefreshRunning());
    }
    CMttTestTable& table = Open();
    table.SubscribeForTournamentDataUpdate();
    // The record changes after the subscription has set the title, so the new name can reach the
    // window only through a refresh.
    Tournament(R"({"tname":"Monday"})");
    m_stage.Advance(2999);
    Deliver();
    // At 2999 ms the old title stands. The millisecond after makes the refresh due, and its
    // message, once delivered, writes the new title.
    EXPECT_EQ(m_stage.m_window.m_strTitle, "$1000 - Sunday -  (55)");
    m_stage.Advance(1);
    Deliver();
    EXPECT_EQ(m_stage.m_window.m_strTitle, "Monday -  (55)");
    // Once the table's interface is gone, its refresh posts nothing more.
    table.DestroyUIComponents();
    EXPECT_FALSE(table.IsTournamentRefreshRunning());
    // Two full periods pass, so a refresh that was not cancelled would have posted by now.
    m_stage.Advance(6000);
    EXPECT_EQ(Deliver(), std::vector<int>{});
}

TEST_F(MttPokerTableTest, HudGameTypeNamesOnlyAPaidGame)
{
    struct SCase {
        const char* pszRecord;
        const char* pszType;
    };
    // The type is "mtt" with the game's name, where Holdem becomes Texas. A buy-in of 0 or a
    // record without a game gives an empty type.
    const SCase aCases[] = {
        {R"({"buyIn":1000,"game":"Omaha"})", "mttOmaha"},
        {R"({"buyIn":1000,"game":"Holdem"})", "mttTexas"},
        {R"({"buyIn":0,"game":"Omaha"})", ""},
        {R"({"buyIn":1000})", ""},
    };
    for (const SCase& c : aCases) {
        Tournament(c.pszRecord);
        CMttTestTable& table = Open();
        table.SubscribeForTournamentDataUpdate();
        EXPECT_EQ(table.GetHUDGameType(), c.pszType) << c.pszRecord;
    }
}

TEST_F(MttPokerTableTest, JackpotBountyBackgroundComesFromTheTournamentOrTheDefault)
{
    struct SCase {
        bool bJackpot;
        const char* pszRecord;
        int32_t nDefault;
        int32_t nExpected; // 0: the table base's answer
    };
    // For a jackpot table the tournament's background 12 wins over the default 7, and the default
    // steps in when the record has none. When both are 0 the table base decides. Other tables go
    // to the base even though the record names a background.
    const SCase aCases[] = {
        {true, R"({"themedBackground":12})", 7, 12},
        {true, R"({})", 7, 7},
        {true, R"({"themedBackground":0})", 0, 0},
        {false, R"({"themedBackground":12})", 7, 0},
    };
    for (const SCase& c : aCases) {
        Tournament(c.pszRecord);
        Parameters params = Seated();
        params.m_bMysteryProgressive = c.bJackpot;
        CMttTestTable& table = Open(params);
        table.Variables(("{\"defaultJPPKOBackgroundId\": " + std::to_string(c.nDefault) + "}").c_str());
        // The base's answer is taken from the same table with the same variables, so no number of
        // the base has to be repeated here.
        const int32_t nBase = table.BaseBackgroundId();
        EXPECT_EQ(table.GetTableBackgroundId(CKtvVariant()), c.nExpected ? c.nExpected : nBase) << c.pszRecord;
    }
}

TEST_F(MttPokerTableTest, RefusedOpensShowTextsWithCountsNeverFormats)
{
    // The first label mixes count places with other percent signs. Only the first two "%d" may
    // take numbers; the rest has to come out unchanged, which a real printf call would not do.
    m_localizer.Labels({{"commom.notification.max_table_reached", "%d of %d %s %n %d %%d"},
                        {"common.notification.cannotStartMttByTableLimit", "limit {0}"},
                        {"cip.preloader.system_error", "error"}});
    m_tablesManager.m_nOpened = 6;
    m_tablesManager.m_nSpecificLimit = 4;
    struct SCase {
        int nCode;
        ePokerTableTypes eKind;
        std::vector<std::string> vecBoxes;
    };
    // Codes 0, 3 and 5 show no box. Code 4 names the specific limit of 4 and picks its label by
    // table kind: "limit 4" for a tournament and "6 of 4" otherwise. A code of -1 falls to the
    // system error text.
    const SCase aCases[] = {
        {0, POKER_TABLE_TYPE_ZENTRIX, {}},
        {3, POKER_TABLE_TYPE_ZENTRIX, {}},
        {5, POKER_TABLE_TYPE_ZENTRIX, {}},
        {1, POKER_TABLE_TYPE_ZENTRIX, {"6 of 6 %s %n %d %%d"}},
        {2, POKER_TABLE_TYPE_ZENTRIX, {""}},
        {4, POKER_TABLE_TYPE_MTT, {"limit 4"}},
        {4, POKER_TABLE_TYPE_ZENTRIX, {"6 of 4 %s %n %d %%d"}},
        {-1, POKER_TABLE_TYPE_ZENTRIX, {"error"}},
    };
    for (const SCase& c : aCases) {
        CMttTestTable& table = Open();
        table.HandleOpenNewTableRequestReturnCode(c.nCode, c.eKind);
        EXPECT_EQ(table.vecAppBoxes, c.vecBoxes) << c.nCode;
    }
    // The break page's multiplier sit-and-go: a table of type 3 with a new instance, its refusal reported.
    m_tablesManager.nOpenResult = 2;
    CMttTestTable& table = Open();
    table.OnMessage(m_stage.Stage(), ZRM_KTVPOKERLIB_MTT_ZENTRIX_PLAY, CKtvVariant(77));
    ASSERT_EQ(m_tablesManager.vecOpened.size(), 1u);
    // The text begins with the type number and the opening brace of the parameters. The instance
    // is new for each open, so only its key can be checked below.
    EXPECT_EQ(m_tablesManager.vecOpened[0].rfind("3 {", 0), 0u) << m_tablesManager.vecOpened[0];
    EXPECT_NE(m_tablesManager.vecOpened[0].find(R"("sngId":77)"), std::string::npos) << m_tablesManager.vecOpened[0];
    EXPECT_NE(m_tablesManager.vecOpened[0].find(R"("instance":)"), std::string::npos) << m_tablesManager.vecOpened[0];
    // The manager answered 2, and the empty text is the one the table above expects for that code:
    // the refusal of an open takes the same path as a direct call.
    EXPECT_EQ(table.vecAppBoxes, std::vector<std::string>{""});
}

TEST_F(MttPokerTableTest, SpectatorSeatReplacesTheHerosSeatOnlyWithAFullTemplate)
{
    // The two marks show whose template is on the stage: "heroMark" lies in the hero's seat and
    // has to vanish with it, "spectatorMark" comes with the template.
    m_stage.Add(R"({"type": "group", "id": "gameGroup", "children": [
        {"type": "group", "id": "tablePlayerPos0", "children": [{"type": "group", "id": "heroMark"}]},
        {"type": "group", "id": "tablePlayerPos1"}, {"type": "group", "id": "tableDealerButton"}]})");
    const std::string strSeats = R"("playerCommonConfig": {"avatar": true},
        "playerSeatConfig": {"2": [{"dealPos": [1, 2]}, {"dealPos": [3, 4]}], "9": []},
        "mttHeroPlayerConversionToSpectatorSeatsLayoutsData": {"2": {"dealPos": [7, 7]}, "6": {"dealPos": [8, 8]}})";
    // The template needs two entries, first portrait and then landscape. The mark is in the
    // landscape one, so finding it later shows that this entry was the one used.
    const std::string strTemplate = R"([{"type": "group", "id": "portrait"},
        {"type": "group", "id": "landscape", "children": [{"type": "group", "id": "spectatorMark"}]}])";
    struct SCase {
        const char* pszName;
        std::string strVariables;
        bool bConverted;
    };
    // Each of the first three cases lacks one part, and the conversion must then leave seat, marks
    // and variables as they were. A half-done conversion would leave the table without a seat 0.
    const SCase aCases[] = {
        {"no template", "{" + strSeats + "}", false},
        {"a template of one entry", "{" + strSeats + R"(, "mttHeroPlayerConversionToSpectatorTemplate": [{"type": "group"}]})", false},
        {"no spectator layouts", R"({"playerCommonConfig": {}, "playerSeatConfig": {"2": [{"dealPos": [1, 2]}, {}]},
            "mttHeroPlayerConversionToSpectatorTemplate": )" + strTemplate + "}", false},
        {"full data", "{" + strSeats + ", \"mttHeroPlayerConversionToSpectatorTemplate\": " + strTemplate + "}", true},
    };
    for (const SCase& c : aCases) {
        CMttTestTable& table = Open(Seated(true));
        table.MakeSeats(c.strVariables.c_str());
        ASSERT_EQ(table.Seats(), 2u) << c.pszName;
        const auto spBefore = table.SeatZero();
        // A copy taken before the conversion, into which pSharedSeat0 points. If the conversion
        // wrote into data the copies share, instead of its own, the old layout seen through this
        // pointer would change too.
        const CKtvVariant variablesBefore = table.Variables();
        const CKtvVariant* pSharedSeat0 =
            dbread::At(*dbread::Find(*dbread::Find(variablesBefore, "playerSeatConfig"), "2"), 0);
        table.ConvertHeroPlayerLayoutToMttSpectatorMode();
        EXPECT_EQ(table.SeatZero() != spBefore, c.bConverted) << c.pszName;
        EXPECT_NE(table.SeatZero(), nullptr) << c.pszName;
        EXPECT_EQ(m_stage.Stage()->GetDisplayObjectPtr(std::string("spectatorMark")) != nullptr, c.bConverted)
            << c.pszName;
        EXPECT_EQ(m_stage.Stage()->GetDisplayObjectPtr(std::string("heroMark")) != nullptr, !c.bConverted)
            << c.pszName;
        const CKtvVariant* pSeat0 =
            dbread::At(*dbread::Find(*dbread::Find(table.Variables(), "playerSeatConfig"), "2"), 0);
        // For two seats the layout under "2" is taken, so seat 0 deals to 7,7; the one under "6"
        // must not be picked.
        EXPECT_EQ(KtvJsonStringify(*pSeat0, false), c.bConverted ? R"({"dealPos":[7,7]})" : R"({"dealPos":[1,2]})")
            << c.pszName;
        // The definitions' own variables are never changed.
        EXPECT_EQ(KtvJsonStringify(*pSharedSeat0, false), R"({"dealPos":[1,2]})") << c.pszName;
        // After a conversion the stage no longer holds the hero's seat, so no further case could
        // start from it. The converting case has to stay last in the list.
        if (c.bConverted)
            break;
    }
}

TEST_F(MttPokerTableTest, TheSpectatorSeatsBetFliesIntoEveryPot)
{
    m_stage.Add(R"({"type": "group", "id": "gameGroup", "children": [
        {"type": "group", "id": "tablePlayerPos0"}, {"type": "group", "id": "tablePlayerPos1"},
        {"type": "group", "id": "tablePlayerPos0PotStack"}, {"type": "group", "id": "tablePlayerPos1PotStack"},
        {"type": "group", "id": "tableDealerButton"}]})");
    const std::string strVariables = R"({"playerCommonConfig": {},
        "playerSeatConfig": {"2": [{"dealPos": [1, 2]}, {"dealPos": [3, 4]}]},
        "mttHeroPlayerConversionToSpectatorSeatsLayoutsData": {"2": {"dealPos": [7, 7]}},
        "mttHeroPlayerConversionToSpectatorTemplate": [{"type": "group"}, {"type": "group"}]})";
    // Three pots, so that a rebuilt seat which knows only the first one fails the comparison.
    const std::vector<libzarn::TPoint<int>> vecPots{{500, 300}, {600, 300}, {700, 300}};
    CMttTestTable& table = Open(Seated(true));
    table.MakeSeats(strVariables.c_str(), vecPots);
    const auto spBefore = table.SeatZero();
    table.ConvertHeroPlayerLayoutToMttSpectatorMode();
    const auto spSeat = table.SeatZero();
    // These checks stop the test at once, because the lines after them go through the pointers.
    ASSERT_NE(spSeat, nullptr);
    ASSERT_NE(spSeat, spBefore) << "the seat was not converted";
    ASSERT_NE(spSeat->GetPotStack(), nullptr);
    const auto* pConfig = spSeat->GetPotStack()->GetPlayerConfig();
    ASSERT_NE(pConfig, nullptr);
    // The seat built by the conversion must be given the pot positions again; they were handed to
    // the seats made by CreateSeats and do not come with the template.
    ASSERT_NE(pConfig->m_spPotCoordinates, nullptr) << "the spectator's bets have nowhere to fly";
    EXPECT_EQ(*pConfig->m_spPotCoordinates, vecPots);
}

// The juggler may run on another thread than the table, so its calls may only post and the table
// acts when it handles the message. The test lets both sides collide for 50 rounds and then checks
// that nothing outlives the interface.
TEST_F(MttPokerTableTest, JugglerCallsFromAnotherThreadOnlyPostAndStopWithTheTable)
{
    Tournament(R"({"tname":"Sunday","inTheMoney":false,"onTheBubble":true})");
    CMttTestTable& table = Open();
    table.Variables(R"({"advancedBreakPopupDelayTime": 10, "itmBubbleAndCoinRainAssetsGroupId": "g"})");
    table.HandleEvent(ktvpokertest::TableMessage("inmoneystatus", R"({"inthemoney":true,"onthebubble":true})", false),
                      "inmoneystatus", "");
    std::atomic<bool> bStop{false};
    // The window's render thread advances the juggler while the table's thread replaces and cancels the calls.
    std::thread render([&] {
        // Each pass moves time by a full second, so the three-second refresh and the five-second
        // release keep falling due while the other thread replaces them. From here to join() the
        // test must not return early, as destroying a joinable std::thread ends the program.
        while (!bStop.load())
            m_stage.Advance(1000);
    });
    // Each round starts the refresh anew, asks for the delayed popup and switches the settings.
    // The coin rain stays off and the bubble alternates, so the release is started in odd rounds
    // and cancelled in even ones.
    for (int i = 0; i < 50; ++i) {
        table.SubscribeForTournamentDataUpdate();
        Tour(BreakNotice());
        table.OnMessage(m_stage.Stage(), ZRM_KTVPOKERLIB_MTT_REBUY_ADDON_POPUP_HIDDEN, CKtvVariant());
        table.Setting("mttITMBubbleAnimations", i % 2 == 0);
        table.Setting("mttITMCoinRainAnimation", false);
        table.OnMessage(m_stage.Stage(), ZRM_KTVPOKERLIB_MTT_ITM_BUBBLE_FINISHED, CKtvVariant());
        Deliver();
    }
    // The interface goes down while the other thread still advances, so cancelling has to hold
    // even against a call that is just running. The delivery after it takes out what was posted
    // before.
    table.DestroyUIComponents();
    Deliver();
    bStop.store(true);
    render.join();
    // Nothing of the table's calls is left to post once its interface is gone.
    m_stage.Advance(10000);
    // The table's internal ids form one range, from the refresh to the unload message. Other
    // messages may still be in the window, but none from this range.
    for (int nId : Deliver())
        EXPECT_TRUE(nId < ZRM_KTVPOKERLIB_MTT_INTERNAL_REFRESH_DUE || nId > ZRM_KTVPOKERLIB_MTT_INTERNAL_UNLOAD_DUE) << nId;
    EXPECT_FALSE(table.IsTournamentRefreshRunning());
    EXPECT_FALSE(table.IsAssetUnloadPending());
}

// The side bar's tournament button shows the information popup and hides it again; while it shows, each
// three-second refresh brings the record's new numbers into it.
TEST_F(MttPokerTableTest, TheInformationButtonTogglesThePopupAndTheRefreshKeepsItCurrent)
{
    ktvpokertest::CScopedHelpersDatabase database;
    auto spPopup = m_stage.Add(R"({"type": "group", "id": "tournamentTableInfoPopup", "visible": false,
        "tag": {"layoutDefaultId": "tournamentTableInfoPopupLayout"}, "children": [
        {"type": "group", "id": "tournamentTableInfoPopupLayout", "children": [
          {"type": "text", "id": "tournamentTableInfoPopupTextItem0", "width": 200, "height": 20}]}]})");
    // Writes the same record to the fixture's tournaments and to the helpers database, so
    // whichever of the two is read gives the same numbers.
    auto record = [&](int nLeft) {
        const std::string str = R"({"tname":"Sunday","playersleft":)" + std::to_string(nLeft) + R"(,"count":120})";
        Tournament(str);
        database->m_tournaments.m_data[kTournament] = Json(str);
    };
    // Looks the item up anew on each call and reads the text that is really on the stage, not a
    // value kept by the table.
    auto itemText = [&] {
        auto spItem = m_stage.Stage()->GetDisplayObjectPtr(std::string("tournamentTableInfoPopupTextItem0"));
        return std::string(static_cast<libzarn::ITextField*>(
                               spItem->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_TEXT_FIELD))
                               ->GetText()
                               .c_str());
    };
    record(45);
    CMttTestTable& table = Open();
    // The table has no modal stage by default; the popup was added to the main stage, so that one
    // is given here before the popup is asked for.
    table.pModalStage = m_stage.Stage();
    table.SubscribeForTournamentDataUpdate();
    EXPECT_EQ(table.OnMessage(m_spSender.get(), ZRM_KTVPOKERLIB_TOURNAMENT_TABLE_INFO_POPUP_SHOW, CKtvVariant()), 0);
    EXPECT_TRUE(spPopup->GetVisible());
    // The record's 45 players left and its count of 120 both appear in the one line.
    EXPECT_EQ(itemText(), "-/45 (120)");
    record(44);
    m_stage.Advance(3000);
    Deliver();
    EXPECT_EQ(itemText(), "-/44 (120)");
    // The same message as before: the table decides from the popup's visibility whether to show or
    // to hide it.
    table.OnMessage(m_spSender.get(), ZRM_KTVPOKERLIB_TOURNAMENT_TABLE_INFO_POPUP_SHOW, CKtvVariant());
    EXPECT_FALSE(spPopup->GetVisible());
    record(43);
    m_stage.Advance(3000);
    Deliver();
    // The record says 43 by now and a refresh has come due, but the hidden popup keeps the 44 of
    // its last update.
    EXPECT_EQ(itemText(), "-/44 (120)") << "no refresh while hidden";
}

} // namespace
