// The cash-game table on its own: the automatic top-up and what blocks it (a fold's top-up, a confirmed buy-in,
// a top-up waiting for its answer, another table's hand end), the low-stack warning at the big blind, the
// buy-in answers, the join errors that close the table and those that only inform, the seat queue's numbers,
// the post-early offer, the queue withdrawal on exit and the rebuy query.

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "framework/assets/CLangLocalizer.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/app/PokerLibMessageIds.h"
#include "pokerlib/connection/PokerApiRequests.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/services/promotions/IDailySpecialsPromotionProviderItem.h"
#include "pokerlib/services/promotions/IPromotionsHelperService.h"
#include "pokerlib/table/cash/CCashGameTableLibBase.h"
#include "pokerlib/table/cash/CashTableMessageIds.h"
#include "pokerlib/table/module/TableModuleMessageIds.h"
#include "pokerlib/tests/support/CFakeTablesManager.h"
#include "pokerlib/tests/support/CFakeUserSettingsTable.h"
#include "pokerlib/tests/support/CFrameworkSuite.h"
#include "pokerlib/tests/support/CStubAppDatabase.h"
#include "pokerlib/tests/support/CStubPromotionProviderItem.h"
#include "pokerlib/tests/support/TPromotionsServingItem.h"
#include "pokerlib/tests/table/module/support/CDirectTable.h"
#include "pokerlib/tests/table/module/support/TTableRequestsSuite.h"
#include "pokerlib/ui/buyin/CKtvPokerCashGameBuyInPopup.h"
#include "shared/json/KtvJsonFunctions.h"

namespace {

using namespace ktvpokerlib;
using Parameters = IKtvPokerTable::CPokerTableParameters;
using ktvpokertest::CDirectTableStage;
using ktvpokertest::CScriptedTableState;

// The popup's limits and balance as the test sets them; what the table asked of it, in order.
class CScriptedBuyInPopup : public CKtvPokerCashGameBuyInPopup {
public:
    using CKtvPokerCashGameBuyInPopup::CKtvPokerCashGameBuyInPopup;
    // The limits and the balance come straight from the fields below, so a test can change them
    // after the table already holds the popup, and the next question the table asks sees the new
    // value.
    int64_t GetCentsMaxAllowed() const override { return llMax; }
    int64_t GetInitialBuyinValueInCents() const override { return llInitial; }
    int64_t GetActiveBalance() override { return llActive; }
    bool IsInitialBuyInMode() const override { return bInitialMode; }
    bool GetVisible() const override { return false; }
    // Does nothing, so a refresh asked for by the table cannot replace the limits a test has set.
    void RefreshLimits() override {}
    void SetPlayerStackValue(long long nStack) override { vecCalls.push_back("stack " + std::to_string(nStack)); }
    void ShowOneStepBuyin(const CKtvVariant&, unsigned long long ticketId) override
    {
        vecCalls.push_back("onestep " + std::to_string(ticketId));
    }
    void ShowByLowStackWarning(const CKtvVariant&) override { vecCalls.push_back("lowstack"); }
    void HandleBuyInOk(const CKtvVariant&) override { vecCalls.push_back("ok"); }
    void HandleBuyInError(const CKtvVariant&) override { vecCalls.push_back("error"); }
    bool Show(bool bShow) override
    {
        vecCalls.push_back(bShow ? "show" : "hide");
        return true;
    }

    int64_t llMax = 0;
    int64_t llInitial = 0;
    int64_t llActive = 0;
    bool bInitialMode = false;
    // Tests compare this list as a whole, so an extra, missing or reordered call from the table
    // fails them. The plain getters above are not recorded.
    std::vector<std::string> vecCalls;
};

// Stands in for the tables manager as the second source of the initial buy-in, which the table
// turns to when its popup reports 0.
class CStoredBuyInTablesManager : public ktvpokertest::CFakeTablesManager {
public:
    int64_t GetStoredTempCashGameInitialBuyInValueByInstance(const TKtvString<char>& strInstance) override
    {
        // Only the instance used by Cash() has a stored value. A table that asked with another
        // instance would get 0, the same as nothing stored, and would send no top-up.
        return strInstance == "cg000001" ? llStored : 0;
    }
    int64_t llStored = 0;
};

// A cash table on the test's stage: the hero's balance and the big blind scripted, its boxes recorded.
class CCashTestTable : public CCashGameTableLibBase {
public:
    // Sets by hand the stage, the id and the parameters a table needs. The id is read before
    // params is moved into the shared parameters, so keep that line ahead of the move.
    CCashTestTable(libzarn::CStage* pStage, Parameters params)
    {
        m_pMainStage = pStage;
        m_uTableId = params.m_uTableId;
        m_spParameters.Reset(std::move(params));
    }
    ~CCashTestTable() override
    {
        // Order matters here: the popup was built with a pointer to this table, so the table gives
        // up its hold on it first. The UI components are then taken down while m_pMainStage is
        // still set, and the stage pointer is cleared last.
        m_spBuyInPopup.reset();
        DestroyUIComponents();
        m_pMainStage = nullptr;
    }

    CKtvPokerDataTableState* GetCurrentTableState() override { return &m_state; }
    int64_t GetCachedHandBigBlindValue() override { return llBigBlind; }
    // With bHero false the balance is written as 0 and the call returns false, so the output is
    // set on both paths. Otherwise the scripted stack llHero is reported, which starts at 0,
    // meaning that a test which leaves it alone tops up from an empty stack.
    bool HeroBalance(int64_t& llBalance) override
    {
        llBalance = bHero ? llHero : 0;
        return bHero;
    }
    void ShowSeatQueueInfo(int32_t nInQueue, int32_t nStillNeeded) override
    {
        vecQueueInfo.emplace_back(nInQueue, nStillNeeded);
    }
    using CCashGameTableLibBase::ShowModalMessageBox;
    // Records the box instead of showing it and keeps the callback uncalled, so a test decides
    // when the button is pressed. The using-declaration above keeps the base's overloads of this
    // name visible, which this override would otherwise hide.
    void ShowModalMessageBox(const Str&, const Str& strText, int32_t nButtons,
                             const SMessageBoxParameters::ResultFunction& fnResult, const CKtvVariant::VariantVector&,
                             const Str&, uint32_t) override
    {
        vecBoxes.push_back({strText.c_str(), nButtons, fnResult});
    }

    // The table and the caller share the popup: the table uses it through its base type, the
    // caller scripts it through the derived one. Because the table holds a reference, a test may
    // drop the returned pointer right after setting a field.
    std::shared_ptr<CScriptedBuyInPopup> MakePopup()
    {
        auto spPopup = std::make_shared<CScriptedBuyInPopup>(this);
        m_spBuyInPopup = spPopup;
        return spPopup;
    }
    // The permission is only a member flag, while the switch is written both to its member and to
    // the settings cache. Keep the two in step, or the table could see the switch on in one place
    // and off in the other.
    void SetAutoTopUp(bool bAllowed, bool bEnabled)
    {
        m_bAutoTopUpAllowed = bAllowed;
        m_bAutoTopUpEnabled = bEnabled;
        CKtvVariant changes;
        changes.Reset(CKtvVariant::Type::MAP);
        changes.AddToMap("autoTopUpToInitialBuyinInCashGames", bEnabled);
        m_settingsCache.Update(&changes);
    }
    void SetLocalizer(libzarn::CLangLocalizer* pLocalizer) { m_pLangLocalizer = pLocalizer; }
    void SetLeftServer() { m_bLeftServer = true; }

    struct SBox {
        std::string strText;
        int nButtons;
        // Empty when the box only informs. The join-error test uses this to tell such a box from
        // one that closes the table.
        SMessageBoxParameters::ResultFunction fnResult;
    };
    bool bHero = true;
    int64_t llHero = 0;
    int64_t llBigBlind = 100;
    std::vector<std::pair<int32_t, int32_t>> vecQueueInfo;
    std::vector<SBox> vecBoxes;
    CScriptedTableState m_state;
};

class CashGameTableTest : public ktvpokertest::TTableRequestsSuite<CStoredBuyInTablesManager> {
protected:
    void SetUp() override
    {
        TTableRequestsSuite::SetUp();
        m_spSender = m_stage.Add(R"({"type": "group", "id": "sender"})");
    }
    void ReleaseTable() override { m_upTable.reset(); }

    // These values belong together: BuyInAmount expects instance cg000001 and table 77, the stored
    // buy-in is kept for that instance, and HandEnd names it by default. Passing 0 as the id gives
    // a table that does not know its id yet or is still queued.
    static Parameters Cash(uint64_t uTableId = 77)
    {
        Parameters params;
        params.m_nCashGameId = 11;
        params.m_strInstance = "cg000001";
        params.m_strTableJid = "t77@game.localhost/1";
        params.m_uTableId = uTableId;
        return params;
    }
    // The new table is built before the assignment destroys the old one, so for a moment both
    // exist on the same stage. References and raw pointers to the former table are dead after this
    // call.
    CCashTestTable& Open(const Parameters& params = Cash())
    {
        m_upTable = std::make_unique<CCashTestTable>(m_stage.Stage(), params);
        return *m_upTable;
    }
    // The ids of the messages the table posted to its stage since the last call.
    std::vector<std::string> Posted()
    {
        std::vector<std::string> vec;
        // Taking the messages empties the window's list. A bare Posted() in a test therefore
        // throws away what the set-up caused, so that the next comparison sees only the step under
        // test. Ids are kept as decimal text and payloads are dropped.
        for (const auto& message : m_stage.m_window.TakeMessages())
            vec.push_back(std::to_string(message.first));
        return vec;
    }
    // Two calls for the same instance send identical messages, with the same hid as well. Where
    // the tests expect a different reaction to the second one, it must come from state the table
    // itself has kept.
    void HandEnd(const char* pszInstance = "cg000001")
    {
        CKtvVariant payload;
        payload.AddToMap("instance", pszInstance);
        payload.AddToMap("hid", 5001ULL);
        m_upTable->OnMessage(nullptr, ZRM_KTVPOKERLIB_TABLE_STAGE_STATE_CHANGED, payload);
    }
    void Sender(int nId) { m_upTable->OnMessage(m_spSender.get(), nId, CKtvVariant()); }
    // Feeds a server event to the table directly, with its payload given as JSON. The result says
    // whether the table took the event as its own, which several tests expect to be true even when
    // the payload leads to no action.
    bool Event(const char* pszKind, const char* pszSubKind, const char* pszPayload)
    {
        return m_upTable->HandleTableEvent(CScriptedTableState::Parse(pszPayload), pszKind, pszSubKind, "");
    }

    // Members are destroyed in reverse order, so a table still held here goes before the sender
    // and the stage it points to. Keep m_upTable last.
    CDirectTableStage m_stage{false};
    std::shared_ptr<libzarn::IDisplayObject> m_spSender;
    std::unique_ptr<CCashTestTable> m_upTable;
};

// The amount of a "buyin" request for table 77 of the instance; -1 for any other request.
int64_t BuyInAmount(const std::string& strRequest)
{
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    // The prefix with its blank is six characters long, which is why parsing starts at offset 6.
    if (strRequest.rfind("buyin ", 0) != 0)
        return -1;
    const CKtvVariant params = CScriptedTableState::Parse(strRequest.c_str() + 6);
    if (dbread::String(dbread::Find(params, "instance")) != "cg000001" || dbread::UInt64(dbread::Find(params, "tid")) != 77)
        return -1;
    // A request without an amount also gives -1, so it cannot be mistaken for a request of 0.
    return dbread::Int64(dbread::Find(params, "amount"), -1);
}

TEST_F(CashGameTableTest, TopUpRestoresTheInitialBuyInWithinTheAllowedMaximum)
{
    struct SCase {
        int64_t llStack;
        const char* pszSent; // null: nothing sent
    };
    // With an initial buy-in of 2000 and a maximum of 1500, a stack of 0 lacks 2000 and gets 1500.
    // A stack of 1800 gets its missing 200 although it is already above 1500, so the maximum
    // limits the amount requested and not the resulting stack. At 2000 nothing is missing, and at
    // 2600 the difference is negative; neither sends a request.
    const SCase aCases[] = {{0, "1500"}, {1800, "200"}, {2000, nullptr}, {2600, nullptr}};
    for (const SCase& c : aCases) {
        Open().SetAutoTopUp(true, true);
        auto spPopup = m_upTable->MakePopup();
        spPopup->llInitial = 2000;
        spPopup->llMax = 1500;
        m_upTable->llHero = c.llStack;
        Posted();
        EXPECT_EQ(m_upTable->ProceedWithAutoTopUp(), c.pszSent != nullptr) << c.llStack;
        // Requests() hands over what was sent and starts afresh, so the result is kept in a
        // variable for the checks that follow.
        const std::vector<std::string> vecRequests = Requests();
        if (c.pszSent) {
            ASSERT_EQ(vecRequests.size(), 1u) << c.llStack;
            EXPECT_EQ(std::to_string(BuyInAmount(vecRequests[0])), c.pszSent) << vecRequests[0];
            EXPECT_EQ(Posted(), std::vector<std::string>{"109423"});
        } else {
            EXPECT_TRUE(vecRequests.empty()) << c.llStack;
        }
    }
}

TEST_F(CashGameTableTest, ATableOpenedWithoutItsIdSendsTheIdItsGreetingGave)
{
    Open(Cash(0)).SetAutoTopUp(true, true);
    auto spPopup = m_upTable->MakePopup();
    spPopup->llInitial = 2000;
    spPopup->llMax = 1500;
    m_upTable->llHero = 1800;
    EXPECT_TRUE(Event("hello", "ok", R"({"instance": "cg000001", "tid": 77})"));
    EXPECT_EQ(m_upTable->GetTableParameters().m_uTableId, 77u);
    // Discards whatever the greeting itself made the table send, leaving only the top-up for the
    // checks below.
    Requests();
    ASSERT_TRUE(m_upTable->ProceedWithAutoTopUp());
    const std::vector<std::string> vecRequests = Requests();
    ASSERT_EQ(vecRequests.size(), 1u);
    // The amount is 2000 - 1800 = 200. BuyInAmount gives -1 unless the request carries tid 77, so
    // this check also proves that the id learned from the greeting was sent.
    EXPECT_EQ(BuyInAmount(vecRequests[0]), 200) << vecRequests[0];
}

TEST_F(CashGameTableTest, TopUpTargetComesFromThePopupElseTheTablesManager)
{
    Open().SetAutoTopUp(true, true);
    auto spPopup = m_upTable->MakePopup();
    // llInitial stays 0, so the popup offers no target. The maximum is set high enough not to
    // matter: with 1000 stored and a stack of 300 the table lacks 700.
    spPopup->llMax = 5000;
    m_upTable->llHero = 300;
    // Nowhere known: nothing is sent.
    EXPECT_FALSE(m_upTable->ProceedWithAutoTopUp());
    m_tablesManager.llStored = 1000;
    EXPECT_TRUE(m_upTable->ProceedWithAutoTopUp());
    EXPECT_EQ(m_upTable->GetInitialBuyIn(), 1000);
    // Counts both attempts together: exactly one request means that the first attempt, made with
    // no target known, sent nothing.
    ASSERT_EQ(Requests().size(), 1u);
}

TEST_F(CashGameTableTest, TopUpNeedsPermissionSwitchAndPopup)
{
    struct SCase {
        const char* pszName;
        bool bAllowed, bEnabled, bPopup;
    };
    // Each case lacks exactly one of the three conditions. The stack is 0, 2000 is stored and the
    // popup, where there is one, allows 2000, so a top-up would be due but for that one condition.
    const SCase aCases[] = {{"excluded jurisdiction", false, true, true},
                            {"switched off", true, false, true},
                            {"no popup", true, true, false}};
    for (const SCase& c : aCases) {
        Open().SetAutoTopUp(c.bAllowed, c.bEnabled);
        m_tablesManager.llStored = 2000;
        if (c.bPopup)
            m_upTable->MakePopup()->llMax = 2000;
        EXPECT_FALSE(m_upTable->ProceedWithAutoTopUp()) << c.pszName;
        EXPECT_TRUE(Requests().empty()) << c.pszName;
    }
}

TEST_F(CashGameTableTest, HandEndsAndFoldsTopUpOncePerHand)
{
    Open().SetAutoTopUp(true, true);
    auto spPopup = m_upTable->MakePopup();
    spPopup->llInitial = 2000;
    spPopup->llMax = 2000;
    // A fold tops up at once; the next hand end of this table skips its own attempt.
    Sender(ZRM_KTVPOKERLIB_TABLE_ACTION_FOLD);
    EXPECT_EQ(Requests().size(), 1u);
    // The answer ends the wait for the fold's top-up. Without it, the silence at the next hand end
    // could come from the unanswered request and would prove nothing about the mark left by the
    // fold.
    Event("buyin", "ok", "{}");
    HandEnd();
    EXPECT_TRUE(Requests().empty());
    // The mark is cleared: the next hand end tops up.
    HandEnd();
    EXPECT_EQ(Requests().size(), 1u);
}

TEST_F(CashGameTableTest, TopUpInFlightBlocksAnotherUntilItsAnswerOrFifteenSeconds)
{
    Open().SetAutoTopUp(true, true);
    auto spPopup = m_upTable->MakePopup();
    spPopup->llInitial = 2000;
    spPopup->llMax = 2000;
    HandEnd();
    EXPECT_EQ(Requests().size(), 1u);
    // Still unanswered: the next hand end sends nothing.
    HandEnd();
    EXPECT_TRUE(Requests().empty());
    // Advances by exactly the waiting time, so the block must be gone at the limit itself and not
    // just after it. Using the table's own constant keeps the test valid if the wait is changed.
    m_stage.Advance(CCashGameTableLibBase::kTopUpPendingMs);
    HandEnd();
    EXPECT_EQ(Requests().size(), 1u);
    // An error answer ends the wait as well.
    Event("buyin", "error", R"({"errorcode": "X"})");
    // The request sent just before opened a new wait and no time has passed since, so only the
    // error answer can have released this top-up.
    HandEnd();
    EXPECT_EQ(Requests().size(), 1u);
}

TEST_F(CashGameTableTest, AnotherTablesHandEndNeitherTopsUpNorUnblocksAManualBuyIn)
{
    Open().SetAutoTopUp(true, true);
    auto spPopup = m_upTable->MakePopup();
    spPopup->llInitial = 2000;
    spPopup->llMax = 2000;
    // Tells the table that the player has confirmed a buy-in by hand, which must hold back the
    // automatic top-up until this table's own hand end.
    Sender(ZRM_KTVPOKERLIB_CASH_BUYIN_CONFIRMED);
    HandEnd("cg000002");
    EXPECT_TRUE(Requests().empty());
    // The manual buy-in still blocks this table's own hand end, which then clears the block.
    HandEnd();
    // If the other table's hand end had lifted the block, this hand end would have sent a request.
    // The one after it does, because the block is used up here.
    EXPECT_TRUE(Requests().empty());
    HandEnd();
    EXPECT_EQ(Requests().size(), 1u);
}

TEST_F(CashGameTableTest, LowStackWarningIsSuppressedFromOneBigBlindWhenTheTopUpCoversIt)
{
    struct SCase {
        const char* pszName;
        bool bAllowed, bEnabled;
        int64_t llActive;
        bool bWarned;
    };
    // The big blind is scripted as 100, so an active balance of 100 just suppresses the warning
    // and 99 does not. The last two cases use 500, well above the limit, so that their warning can
    // come only from the missing switch or permission.
    const SCase aCases[] = {{"one big blind", true, true, 100, false},
                            {"a cent less", true, true, 99, true},
                            {"top-up switched off", true, false, 500, true},
                            {"excluded jurisdiction", false, true, 500, true}};
    for (const SCase& c : aCases) {
        Open().SetAutoTopUp(c.bAllowed, c.bEnabled);
        auto spPopup = m_upTable->MakePopup();
        spPopup->llActive = c.llActive;
        Posted();
        // The event counts as handled whether or not a warning follows, so the popup's calls and
        // the posted message have to be checked separately.
        EXPECT_TRUE(Event("lowstack", "", "{}")) << c.pszName;
        EXPECT_EQ(spPopup->vecCalls, c.bWarned ? std::vector<std::string>{"lowstack"} : std::vector<std::string>{})
            << c.pszName;
        EXPECT_EQ(Posted(), c.bWarned ? std::vector<std::string>{"109202"} : std::vector<std::string>{})
            << c.pszName;
    }
}

TEST_F(CashGameTableTest, BuyInAnswersReachThePopupAndPostTheirNotices)
{
    Open();
    auto spPopup = m_upTable->MakePopup();
    spPopup->bInitialMode = true;
    Posted();
    EXPECT_TRUE(Event("buyin", "ok", "{}"));
    // The order is part of the check. Message 109424 appears here, with a popup in initial buy-in
    // mode, and is absent further down where the table has no popup; 109409 comes in both cases.
    EXPECT_EQ(Posted(), (std::vector<std::string>{"109424", "109409"}));
    EXPECT_TRUE(Event("buyin", "error", R"({"errorcode": "LIMIT"})"));
    EXPECT_EQ(Posted(), std::vector<std::string>{"109410"});
    EXPECT_EQ(spPopup->vecCalls, (std::vector<std::string>{"ok", "error"}));
    // Without a popup the notices are still posted.
    Open();
    EXPECT_TRUE(Event("buyin", "ok", "{}"));
    // Nothing is discarded after the second Open(), so this comparison also requires that
    // replacing the table posts no message of its own.
    EXPECT_EQ(Posted(), std::vector<std::string>{"109409"});
}

// The user settings of the recently played games, and nothing else.
class CUserSettingsDatabase : public ktvpokertest::CStubAppDatabase {
public:
    bool QueryAppDBTable(const char* pszIID, void** ppTable) override
    {
        // Interface ids are compared by their text, not by address. The pointer is cast to the
        // exact interface before it becomes a void pointer, since the receiver can only cast it
        // back to that type. For other ids ppTable is left untouched.
        if (std::strcmp(pszIID, IKtvCommonDBUserSettingsTable::IID) != 0)
            return false;
        *ppTable = static_cast<IKtvCommonDBUserSettingsTable*>(&m_settings);
        return true;
    }
    ktvpokertest::CFakeUserSettingsTable m_settings;
};

// The answer to the first buy-in puts the game in front of the recently played cash games; a later buy-in (a
// top-up) and a table without a cash game leave the list.
TEST_F(CashGameTableTest, TheFirstBuyInStoresTheGameAsTheLastPlayedCashGame)
{
    auto spDatabase = std::make_shared<CUserSettingsDatabase>();
    CKtvPokerLibApplicationFactory::SetAppDatabase(spDatabase);
    // Game 11 is already in the list, but second. The expected result "11 5 " shows that it is
    // moved to the front and not entered twice.
    spDatabase->m_settings.Set("lastPlayedCG", CScriptedTableState::Parse(R"([{"gameId": 5, "time": 1},
                                                                             {"gameId": 11, "time": 1}])"));
    // Gives the stored order as text, with a blank after each id, so the list [11, 5] reads "11 5
    // ". It queries the settings afresh at each call.
    auto ids = [&] {
        CKtvVariant list;
        spDatabase->m_settings.GetValue("lastPlayedCG", list);
        std::string strIds;
        for (size_t i = 0; i < dbread::VectorSize(&list); ++i)
            strIds += std::to_string(dbread::Int64(dbread::Find(*dbread::At(list, i), "gameId"))) + " ";
        return strIds;
    };
    Open();
    auto spPopup = m_upTable->MakePopup();
    spPopup->bInitialMode = true;
    EXPECT_TRUE(Event("buyin", "ok", "{}"));
    // Hands the posted messages to the table before the list is read, so that anything it does on
    // receiving them is included in the result.
    m_stage.Deliver(*m_upTable);
    EXPECT_EQ(ids(), "11 5 ");

    // Game 11 is taken out of the list first. If a top-up did store the game, the list would
    // become "11 5 " and the check would notice.
    spDatabase->m_settings.Set("lastPlayedCG", CScriptedTableState::Parse(R"([{"gameId": 5, "time": 1}])"));
    spPopup->bInitialMode = false;
    EXPECT_TRUE(Event("buyin", "ok", "{}"));
    m_stage.Deliver(*m_upTable);
    EXPECT_EQ(ids(), "5 ") << "a top-up is no new game";

    Parameters noGame = Cash();
    noGame.m_nCashGameId = 0;
    Open(noGame);
    // Initial mode is on again, so the cash game id of 0 is the only thing that can keep the list
    // at "5 ".
    m_upTable->MakePopup()->bInitialMode = true;
    EXPECT_TRUE(Event("buyin", "ok", "{}"));
    m_stage.Deliver(*m_upTable);
    EXPECT_EQ(ids(), "5 ");
}

TEST_F(CashGameTableTest, OneStepBuyInTakesTheRequestedTicketInSixtyFourBits)
{
    Parameters params = Cash();
    // The ticket is far above 4294967295, the largest 32-bit value, so cutting it to 32 bits
    // anywhere on the way would change the number the popup records.
    params.m_varSpecific = CScriptedTableState::Parse(R"({"ticket": 9000000000123})");
    Open(params);
    auto spPopup = m_upTable->MakePopup();
    Posted();
    EXPECT_TRUE(Event("onestep", "buyin", "{}"));
    // An unknown sub-kind is still reported as handled but has no effect: the popup's list and the
    // posted messages below hold one entry each, from the first event.
    EXPECT_TRUE(Event("onestep", "other", "{}"));
    EXPECT_EQ(spPopup->vecCalls, std::vector<std::string>{"onestep 9000000000123"});
    EXPECT_EQ(Posted(), std::vector<std::string>{"109202"});
}

TEST_F(CashGameTableTest, JoinErrorsCloseTheTableForThreeCodesAndOnlyInformForOthers)
{
    libzarn::CLangLocalizer localizer;
    CKtvVariant labels;
    // Only SEAT_TAKEN has a label, so its text wins over the server's "raw". The three closing
    // codes have none and show their key. The code "%s%n" falls back to the server's message,
    // whose "%s" must appear unchanged and not be treated as a format. UNKNOWN has neither and
    // gives an empty text, while a payload without a code gives no box.
    labels.AddToMap("message.SEAT_TAKEN", "The seat is taken.");
    localizer.FillLanguageData(labels.AsMap(), "");
    struct SCase {
        const char* pszPayload;
        const char* pszText; // null: no box
        bool bCloses;
    };
    const SCase aCases[] = {
        {R"({"errorcode": "MAX_INSTANCES"})", "message.MAX_INSTANCES", true},
        {R"({"errorcode": "ALREADY_AT_QUEUE"})", "message.ALREADY_AT_QUEUE", true},
        {R"({"errorcode": "TABLE_PAUSED"})", "message.TABLE_PAUSED", true},
        {R"({"errorcode": "SEAT_TAKEN", "errormsg": "raw"})", "The seat is taken.", false},
        {R"({"errorcode": "%s%n", "errormsg": "Try later %s"})", "Try later %s", false},
        {R"({"errorcode": "UNKNOWN"})", "", false},
        {R"({"errormsg": "no code"})", nullptr, false},
    };
    for (const SCase& c : aCases) {
        Open().SetLocalizer(&localizer);
        EXPECT_TRUE(Event("jointables", "error", c.pszPayload)) << c.pszPayload;
        if (!c.pszText) {
            EXPECT_TRUE(m_upTable->vecBoxes.empty()) << c.pszPayload;
            continue;
        }
        ASSERT_EQ(m_upTable->vecBoxes.size(), 1u) << c.pszPayload;
        const auto& box = m_upTable->vecBoxes[0];
        EXPECT_EQ(box.strText, c.pszText);
        EXPECT_EQ(box.nButtons, 1);
        EXPECT_EQ(static_cast<bool>(box.fnResult), c.bCloses) << c.pszPayload;
        // Clears the messages before the button is pressed, so that 108196 can come only from the
        // callback and not from showing the box.
        Posted();
        if (box.fnResult)
            box.fnResult(0, CKtvVariant());
        const std::vector<std::string> vecPosted = Posted();
        EXPECT_EQ(vecPosted, c.bCloses ? std::vector<std::string>{"108196"} : std::vector<std::string>{})
            << c.pszPayload;
        m_upTable->SetLocalizer(nullptr);
    }
}

TEST_F(CashGameTableTest, SeatQueueNumbersAreClampedAtZero)
{
    struct SCase {
        const char* pszPayload;
        std::vector<std::pair<int32_t, int32_t>> vecShown;
    };
    // The first number shown is the third element, not below 0. The second is 3 minus the fifth
    // element, not below 0 either: 1 leaves 2, and 5 leaves 0. The huge negative value is limited
    // to -(INT32_MAX / 2) before the subtraction, so the result stays within 32 bits. Elements of
    // the wrong type count as 0, and without an entry in games nothing is shown.
    const SCase aCases[] = {
        {R"({"games": [[11, "x", 4, 0, 1]]})", {{4, 2}}},
        {R"({"games": [[11, "x", 6, 0, 5]]})", {{6, 0}}},
        {R"({"games": [[11, "x", -3, 0, -9223372036854775807]]})", {{0, 3 + INT32_MAX / 2}}},
        {R"({"games": [["a", {}, "b"]]})", {{0, 3}}},
        {R"({"games": []})", {}},
        {R"({"games": 5})", {}},
        {R"({})", {}},
    };
    for (const SCase& c : aCases) {
        Open();
        EXPECT_TRUE(Event("notify", "queue", c.pszPayload)) << c.pszPayload;
        EXPECT_EQ(m_upTable->vecQueueInfo, c.vecShown) << c.pszPayload;
    }
}

TEST_F(CashGameTableTest, PostEarlyOfferIsPostedOnlyWithItsKey)
{
    Open();
    Posted();
    EXPECT_TRUE(Event("postearly", "", R"({"postearly": 1})"));
    // Without the key the event is still handled, but it must post nothing: the check below finds
    // a single message for the two events.
    EXPECT_TRUE(Event("postearly", "", R"({"other": 1})"));
    EXPECT_EQ(Posted(), std::vector<std::string>{"109232"});
}

TEST_F(CashGameTableTest, ExitWhileQueuedWithdrawsTheInstanceAndNotAfterTheEnd)
{
    struct SCase {
        const char* pszName;
        uint64_t uTableId;
        bool bLeft;
        bool bWithdraws;
    };
    // A withdrawal needs both conditions, a table id of 0 and a server not yet left. The second
    // and third case each break one of them.
    const SCase aCases[] = {{"queued", 0, false, true}, {"seated", 77, false, false}, {"after the end", 0, true, false}};
    for (const SCase& c : aCases) {
        Open(Cash(c.uTableId));
        if (c.bLeft)
            m_upTable->SetLeftServer();
        Requests();
        m_upTable->OnConfirmedGameExitRequest(false);
        bool bWithdrawn = false;
        // Leaving may send other requests too, so all of them are searched. Only the start is
        // compared, the empty games list and the instance; what follows in the request is left
        // open.
        for (const std::string& strRequest : Requests())
            bWithdrawn |= strRequest.rfind(R"(jointables {"games":[],"instance":"cg000001")", 0) == 0;
        EXPECT_EQ(bWithdrawn, c.bWithdraws) << c.pszName;
    }
}

TEST_F(CashGameTableTest, RebuyNeedsTheHeroBelowTheMaximumBuyIn)
{
    // The scripted stack is 0 as well, and 0 is not below a maximum of 0, so no rebuy is offered.
    Open();
    // Without the cash-games table the maximum stays 0.
    EXPECT_FALSE(m_upTable->IsCashGameRebuyAvailableByPlayerStack());
    EXPECT_EQ(m_upTable->GetPokerTableType(), POKER_TABLE_TYPE_CASH);
    m_upTable->SetCashGameAutoTopUpEnabled(true);
    EXPECT_TRUE(m_upTable->GetCashGameAutoTopUpEnabled());
}

// The daily specials as a table meets them: the event of cash game 11 is 17, its leader what the test sets; what the
// table asked is kept ("register cg000001 11", "leader 17", "unregister cg000001").
class CLeaderSpecials : public ktvpokertest::TStubPromotionProviderItem<IDailySpecialsPromotionProviderItem> {
public:
    // Returns a reference, so the empty pointer has to be a member; a temporary would be gone
    // before the caller could look at it.
    const std::shared_ptr<EventRecord>& GetTodayEventRecordPtr() const override { return m_spNone; }
    bool HasActivePromoTodayByGameTags(const std::vector<TKtvString<char>>&, int32_t) override { return false; }
    bool IsActivePromoGameTodayById(int32_t, int32_t) override { return false; }
    int32_t RegisterCashGamesLeaderDataUpdatesPossibleSubscriber(const TKtvString<char>& strSubscriber,
                                                                 int32_t nCashGameId) override
    {
        vecAsked.push_back("register " + std::string(strSubscriber.c_str()) + " " + std::to_string(nCashGameId));
        // Game 11 belongs to event 17 and other games get 0, which stands for no event. The table
        // must remember this number to tell its own leader updates from those of other events.
        return nCashGameId == 11 ? 17 : 0;
    }
    bool UnregisterCashGamesLeaderDataUpdatesPossibleSubscriber(const TKtvString<char>& strSubscriber) override
    {
        vecAsked.push_back("unregister " + std::string(strSubscriber.c_str()));
        return true;
    }
    bool GetEventLeaderData(int32_t nEventId, TKtvString<char>& strName, int64_t& llAmount) override
    {
        vecAsked.push_back("leader " + std::to_string(nEventId));
        strName = "Ann";
        llAmount = 500;
        return true;
    }
    std::vector<std::string> vecAsked;

private:
    std::shared_ptr<EventRecord> m_spNone;
};

TEST_F(CashGameTableTest, ALoadedTableFollowsItsGamesDailySpecialsLeaderUntilItsExit)
{
    CLeaderSpecials specials;
    ktvpokertest::TPromotionsServingItem<IDailySpecialsPromotionProviderItem> promotions;
    promotions.pItem = &specials;
    // One function answers the queries for all services, so it has to offer the tables manager
    // next to the promotions. Any other id gets false.
    CKtvPokerLibApplicationFactory::SetServiceQuery([this, &promotions](const char* pszIID, void** ppService) {
        if (std::strcmp(pszIID, IPromotionsHelperService::IID) == 0) {
            *ppService = static_cast<IPromotionsHelperService*>(&promotions);
            return true;
        }
        if (std::strcmp(pszIID, IKtvPokerTablesManager::IID) != 0)
            return false;
        *ppService = static_cast<IKtvPokerTablesManager*>(&m_tablesManager);
        return true;
    });
    struct SCase {
        const char* pszName;
        int32_t nCashGameId;
        std::vector<std::string> vecAsked;
    };
    // The lists are compared whole. For game 11 there is one leader query although two updates
    // arrive, so the update for event 18 has no effect. Game 12 has no event, so it neither asks
    // for a leader nor unregisters.
    const SCase aCases[] = {
        {"a game of today's event", 11,
         {"register cg000001 11", "leader 17", "unregister cg000001"}},
        {"a game of no event", 12, {"register cg000001 12"}},
    };
    for (const SCase& c : aCases) {
        Parameters params = Cash();
        params.m_nCashGameId = c.nCashGameId;
        CCashTestTable& table = Open(params);
        // Drops anything recorded while the table was being opened, so the list starts with the
        // loading step.
        specials.vecAsked.clear();
        table.OnGameLoadedAndReady();
        // Another event's leader changes nothing; its own event's makes the table read the leader again.
        CKtvVariant other;
        other.AddToMap("eventId", 18);
        table.OnMessage(nullptr, ZRM_KTVPOKERLIB_DAILY_SPECIALS_CURRENT_LEADER_UPDATED, other);
        CKtvVariant own;
        own.AddToMap("eventId", 17);
        table.OnMessage(nullptr, ZRM_KTVPOKERLIB_DAILY_SPECIALS_CURRENT_LEADER_UPDATED, own);
        table.OnConfirmedGameExitRequest(false);
        // Checked while the table still exists, so the unregistering must come from the exit
        // request and not from the destructor. The event id must be back at 0 by then too.
        EXPECT_EQ(specials.vecAsked, c.vecAsked) << c.pszName;
        EXPECT_EQ(table.GetDailySpecialsEventId(), 0) << c.pszName;
        // Destroys the table while specials and promotions, which are locals of this test, are
        // still alive. The reference table must not be used after this.
        m_upTable.reset();
    }
}

} // namespace
