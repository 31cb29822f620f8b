// The app rating service on a fixed clock: the configuration layers and their floors, the stored record per
// platform, the activation with its resets and quiet days, the logins counted, the wins of a login, the gates of a
// good moment, and the custom view's answers.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "framework/animation/CJuggler.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/services/rating/CKtvAppRatingService.h"
#include "pokerlib/tests/services/rating/support/CRatingServiceFixture.h"
#include "pokerlib/tests/support/CFakeTablesManager.h"
#include "pokerlib/utils/CDateTimeUtil.h"
#include "shared/json/KtvJsonFunctions.h"

namespace ktvpokerlib {
namespace {

using ktvpokertest::CRatingDatabase;
using ktvpokertest::CTestRatingService;

constexpr int64_t kNow = 1800000000;
constexpr int64_t kDay = 86400;
constexpr int kGoodMoment = 5555;

CKtvVariant Json(const std::string& strText)
{
    CKtvVariant value;
    dbread::ParseJsonText(strText.c_str(), value);
    return value;
}

// A server message as the connection posts it (108996): a pointer to its record.
CKtvVariant ServerMessage(const std::string& strTag, const std::string& strDataJson)
{
    // The variant returned wraps a shared pointer to the record, while "data" is stored in the
    // record as a value; this differs from a plain JSON object, which the service is also given in
    // the malformed case below.
    auto spRecord = std::make_shared<CKtvVariant>(CKtvVariant::VariantMap{});
    spRecord->AddToMap("tag", TKtvString<char>(strTag.c_str()));
    spRecord->AddToMap("data", Json(strDataJson));
    return CKtvVariant(spRecord);
}

// A test usually goes through Make, Login and Post: Make configures a service, Login starts it and
// runs its delayed activation, and Post hands it messages directly, without a window. Outcomes are
// read with Ids and the stored state with Record. The database belongs to the fixture and not to
// the service, so records survive from one Make to the next within a test.
class AppRatingServiceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        CDateTimeUtil::SetFixedTime(kNow);
        // Starts as an empty map, so that a test can add server configuration with AddToMap.
        m_spDatabase->m_config.m_values = CKtvVariant(CKtvVariant::VariantMap{});
        CKtvPokerLibApplicationFactory::SetAppDatabase(m_spDatabase);
        CKtvPokerLibApplicationFactory::SetServiceQuery([this](const char* pszIID, void** ppService) {
            if (!m_bHasTablesManager || std::string(pszIID) != IKtvPokerTablesManager::IID)
                return false;
            *ppService = static_cast<IKtvPokerTablesManager*>(&m_tables);
            return true;
        });
    }
    void TearDown() override
    {
        // The service goes first, while the database and the query it was made with are still
        // installed. The fixed time is static state, so it is set back to 0 for the tests that
        // follow.
        m_spService.reset();
        CKtvPokerLibApplicationFactory::Reset();
        CDateTimeUtil::SetFixedTime(0);
    }
    // strExtra is pasted right behind the defaults object, so it has to begin with a comma, as in
    // ', "delayServiceActivation": 500'. An empty string leaves "defaults" as the last key.
    static CKtvVariant Block(const std::string& strDefaults, const std::string& strExtra = "")
    {
        return Json("{\"appRatingService\": {\"messagesListForGoodMomentLogicActivation\": [" +
                    std::to_string(kGoodMoment) + "], \"defaults\": " + strDefaults + strExtra + "}}");
    }
    // Replaces the service of an earlier call, so a reference returned before is dead afterwards.
    // The stored record is not cleared: logins counted under the previous service are still there
    // for the new one.
    CTestRatingService& Make(const std::string& strDefaults = R"({"hasCustomRating": true, "minLoginsCount": 1})",
                             const std::string& strExtra = "")
    {
        m_spService = std::make_unique<CTestRatingService>();
        EXPECT_TRUE(m_spService->InitializeService(Block(strDefaults, strExtra))) << strDefaults;
        return *m_spService;
    }
    // A login: the start and its delayed activation.
    void Login()
    {
        // A failed ASSERT leaves only this helper, not the test that called it. Advancing the
        // juggler by exactly the service's own delay is enough to run the activation, so no real
        // time passes.
        ASSERT_TRUE(m_spService->StartService());
        m_spService->m_spJuggler->AdvanceTime(m_spService->GetActivationDelay());
    }
    void Post(int nId, const CKtvVariant& data = CKtvVariant()) { m_spService->OnMessage(nullptr, nId, data); }
    void BuyIn(const char* pszInstance, long long llTaken)
    {
        // The tag appears twice, as the record's "tag" and within "tags" beside "ok"; the test of
        // malformed messages shows that a buy-in without "ok" does not count.
        Post(108996, ServerMessage("buyin", std::string(R"({"tags": ["buyin", "ok"], "payLoad": {"instance": ")") +
                                                pszInstance + R"(", "result": {"taken": )" +
                                                std::to_string(llTaken) + "}}}"));
    }
    void Leave(const std::string& strPayLoad) { Post(108996, ServerMessage("leave", "{\"payLoad\": " + strPayLoad + "}")); }
    // A won cash game at "t1": a buy-in of 100 and a balance of 100 when the player leaves.
    void WinOneGame()
    {
        // The order matters: the buy-in is known first, the balance is in place before 109420
        // names the table, and the leave message then settles the game. Equal amounts are enough
        // for a win.
        BuyIn("t1", 100);
        m_spService->m_mapBalances["t1"] = 100;
        Post(109420, Json(R"({"instance": "t1"})"));
        Leave(R"({"instance": "t1"})");
    }
    // A wait of 0 takes the outcomes gathered so far. They build up over the life of one service,
    // so the list holds each request since the last Make.
    std::vector<int> Ids() const
    {
        std::vector<int> vec;
        for (const auto& outcome : m_spService->WaitFor(0, {}))
            vec.push_back(outcome.nId);
        return vec;
    }
    CKtvVariant Record()
    {
        CKtvVariant root;
        m_spDatabase->m_settings.GetValue("appRatingDataStorage", root);
        // The setting holds one record per platform, and these tests work on "macos". With no
        // record yet an empty variant comes back; otherwise it is a copy, since root ends with the
        // function.
        const CKtvVariant* pRecord = dbread::Find(root, "macos");
        return pRecord ? *pRecord : CKtvVariant();
    }
    void StoreRecord(const std::string& strRecordJson)
    {
        // Overwrites the whole setting, so nothing from an earlier record or another platform is
        // left.
        m_spDatabase->m_settings.SetValue("appRatingDataStorage", Json("{\"macos\": " + strRecordJson + "}"));
    }

    std::shared_ptr<CRatingDatabase> m_spDatabase = std::make_shared<CRatingDatabase>();
    ktvpokertest::CFakeTablesManager m_tables;
    bool m_bHasTablesManager = true;
    std::unique_ptr<CTestRatingService> m_spService;
};

TEST_F(AppRatingServiceTest, NineLoginsAreStoredAndTheTenthWaitsForAGoodMoment)
{
    // No "minLoginsCount" is given, so the default of 10 applies.
    Make(R"({"hasCustomRating": true})");
    for (int nLogin = 1; nLogin <= 10; ++nLogin) {
        Login();
        ASSERT_TRUE(m_spService->IsCountingLogins()) << nLogin;
        // The message is sent twice on purpose: a login counts at the first one only, so login 3
        // stores 3 and not 4.
        Post(109208);
        Post(109208);
        EXPECT_EQ(nLogin, dbread::Int(dbread::Find(Record(), "loginsCount"))) << "counted once per login";
        // Below the minimum the service ends by itself once the login is stored; at the tenth it
        // stays started and waits for a good moment.
        EXPECT_EQ(nLogin == 10, m_spService->IsStarted()) << nLogin;
        m_spService->StopService();
    }
}

struct SDelayCase {
    const char* pszExtra;
    int32_t nDelay;
};

TEST_F(AppRatingServiceTest, TheActivationDelayHasAFloor)
{
    // A value below the floor is replaced by the default and not raised to the floor: 200 gives
    // 3000, just as no value does, while 500 is taken as it is.
    const SDelayCase cases[] = {
        {"", 3000}, {", \"delayServiceActivation\": 200", 3000}, {", \"delayServiceActivation\": 500", 500},
        {", \"delayServiceActivation\": 4000", 4000}};
    for (const SDelayCase& c : cases) {
        auto& service = Make(R"({"hasCustomRating": true})", c.pszExtra);
        EXPECT_EQ(c.nDelay, service.GetActivationDelay()) << c.pszExtra;
        ASSERT_TRUE(service.StartService());
        // One step short of the delay, 2999 of 3000, the activation is still pending; the single
        // step that follows runs it.
        service.m_spJuggler->AdvanceTime(c.nDelay - 1);
        EXPECT_TRUE(service.IsActivationPending()) << c.pszExtra;
        service.m_spJuggler->AdvanceTime(1);
        EXPECT_FALSE(service.IsActivationPending()) << c.pszExtra;
        EXPECT_TRUE(service.IsCountingLogins()) << c.pszExtra;
    }
}

TEST_F(AppRatingServiceTest, SettingsLoadedRunThePendingActivationAndAStopCancelsIt)
{
    auto& service = Make();
    ASSERT_TRUE(service.StartService());
    // The table message arrives before the activation. It is remembered and not counted yet, so
    // the login appears in the record only after 108694 has run the activation.
    Post(109208);
    EXPECT_TRUE(service.IsActivationPending()) << "a table module starts no activation";
    Post(108694);
    EXPECT_FALSE(service.IsActivationPending());
    EXPECT_EQ(1, dbread::Int(dbread::Find(Record(), "loginsCount"))) << "the table's login counts once activated";
    // The login was already counted from the remembered message, so this one leaves the count at
    // 1.
    Post(109208);
    EXPECT_EQ(1, dbread::Int(dbread::Find(Record(), "loginsCount")));
    // One login meets the minimum of 1 from Make's default block, which keeps the service started.
    EXPECT_TRUE(service.IsStarted());
    service.StopService();
    ASSERT_TRUE(service.StartService());
    service.StopService();
    // 10000 is far beyond the 3000 of the delay, so an activation that had survived the stop would
    // have run by now.
    service.m_spJuggler->AdvanceTime(10000);
    EXPECT_FALSE(service.IsCountingLogins());
    EXPECT_FALSE(service.IsStarted());
}

// Says at which of three points the test sends its first 109208, relative to the delay and to the
// arrival of the synced settings.
enum class ETableReady { AfterTheSettings, BeforeTheDelayPassed, AfterTheDelayPassed };

struct SLateSettingsCase {
    const char* pszName;
    ETableReady tableReady;
};

// This computer still holds an old record (one login) when the delay passes and a local change is announced; the
// settings service's copy (nine logins from other computers) comes later. The login is counted on the server's,
// once, whenever the table became ready.
TEST_F(AppRatingServiceTest, TheActivationWaitsForTheSettingsServiceCopyOfTheRecord)
{
    const SLateSettingsCase cases[] = {
        {"the table opens after the settings came", ETableReady::AfterTheSettings},
        {"the table opened before the delay passed", ETableReady::BeforeTheDelayPassed},
        {"the table opened while the settings were on their way", ETableReady::AfterTheDelayPassed}};
    for (const SLateSettingsCase& c : cases) {
        auto& service = Make(R"({"hasCustomRating": true})");
        // Set again for each case, because the previous one ended with the settings synced and a
        // count of 10 in the record.
        m_spDatabase->m_settings.m_bSynced = false;
        StoreRecord(R"({"loginsCount": 1})");
        ASSERT_TRUE(service.StartService());
        Post(108694, Json(R"({"language": "en"})"));
        if (c.tableReady == ETableReady::BeforeTheDelayPassed)
            Post(109208);
        // Goes 1000 past the delay, so the service is held back by the missing settings alone and
        // not by the clock.
        service.m_spJuggler->AdvanceTime(service.GetActivationDelay() + 1000);
        // An announcement with a payload while the settings are not synced must not release the
        // activation, which the two checks below confirm.
        Post(108694, Json(R"({"language": "en"})"));
        if (c.tableReady == ETableReady::AfterTheDelayPassed)
            Post(109208);
        EXPECT_TRUE(service.IsActivationPending()) << c.pszName;
        EXPECT_TRUE(service.IsWaitingForSettings()) << c.pszName;
        EXPECT_EQ(1, dbread::Int(dbread::Find(Record(), "loginsCount"))) << c.pszName << ": nothing stored yet";

        // The newer record and the synced flag are both in place before 108694 is posted, because
        // that message runs the activation and the record is read then.
        StoreRecord(R"({"loginsCount": 9})");
        m_spDatabase->m_settings.m_bSynced = true;
        Post(108694);
        EXPECT_FALSE(service.IsActivationPending()) << c.pszName;
        if (c.tableReady == ETableReady::AfterTheSettings)
            Post(109208);
        // Sent in each case in addition to the first one, so every case has two table messages.
        // Counting both would give 11; 9 and one login give 10.
        Post(109208);
        EXPECT_EQ(10, dbread::Int(dbread::Find(Record(), "loginsCount"))) << c.pszName << ": counted once";
        EXPECT_TRUE(service.IsStarted()) << c.pszName << ": the tenth login waits for a good moment";
        EXPECT_FALSE(service.IsCountingLogins()) << c.pszName;
        service.StopService();
    }
}

struct SWinCase {
    const char* pszName;
    std::vector<long long> vecBuyIns;
    long long llBalance;
    const char* pszLeave;
    bool bWon;
};

TEST_F(AppRatingServiceTest, WhatCountsAsAWin)
{
    // Buy-ins at one table are added up, so 50 and 50 need a balance of 100. A buy-in of 0 leaves
    // no stake to compare with, and even a balance of 100 is then no win. Table "t9" has no buy-in
    // at all, so its cases depend on the error code alone.
    const SWinCase cases[] = {
        {"balance equals the buy-in", {100}, 100, R"({"instance": "t1"})", true},
        {"balance one below", {100}, 99, R"({"instance": "t1"})", false},
        {"two buy-ins of 50", {50, 50}, 100, R"({"instance": "t1"})", true},
        {"a buy-in of 0 is ignored", {0}, 100, R"({"instance": "t1"})", false},
        {"tournament finished", {}, 0, R"({"instance": "t9", "errorcode": "TOURFINISH"})", true},
        {"tournament won", {}, 0, R"({"instance": "t9", "errorcode": "TOURWIN"})", true},
        {"another code", {}, 0, R"({"instance": "t9", "errorcode": "TOURBUST"})", false},
        {"no code", {}, 0, R"({"instance": "t9"})", false},
    };
    for (const SWinCase& c : cases) {
        // A new service for each case, so that buy-ins and wins do not carry over. The login count
        // in the settings does grow from case to case, which is harmless with a minimum of 1.
        auto& service = Make(R"({"hasCustomRating": true, "minLoginsCount": 1})");
        Login();
        Post(109208);
        for (long long llTaken : c.vecBuyIns)
            BuyIn("t1", llTaken);
        service.m_mapBalances["t1"] = c.llBalance;
        Post(109420, Json(R"({"instance": "t1"})"));
        Leave(c.pszLeave);
        EXPECT_EQ(c.bWon, service.HasAnyGameWon()) << c.pszName;
    }
}

TEST_F(AppRatingServiceTest, FlaggedOrMalformedServerMessagesAreIgnored)
{
    auto& service = Make();
    Login();
    Post(109208);
    // The first three buy-ins each have one defect: an "error" tag, no "ok" tag, and an instance
    // that is a number instead of a string.
    Post(108996, ServerMessage("buyin", R"({"tags": ["buyin", "error"], "payLoad": {"instance": "t1", "result": {"taken": 100}}})"));
    Post(108996, ServerMessage("buyin", R"({"tags": ["buyin"], "payLoad": {"instance": "t1", "result": {"taken": 100}}})"));
    Post(108996, ServerMessage("buyin", R"({"tags": ["buyin", "ok"], "payLoad": {"instance": 5, "result": {"taken": 100}}})"));
    auto spFlagged = std::make_shared<CKtvVariant>(CKtvVariant::VariantMap{});
    // Without "handMsg" this would be a tournament win, as the TOURWIN case above shows, so only
    // the flag keeps it from counting.
    spFlagged->AddToMap("tag", TKtvString<char>("leave"));
    spFlagged->AddToMap("handMsg", true);
    spFlagged->AddToMap("data", Json(R"({"payLoad": {"instance": "t9", "errorcode": "TOURWIN"}})"));
    Post(108996, CKtvVariant(spFlagged));
    // A plain array instead of a pointer to a record, which must be passed over without effect.
    Post(108996, Json("[1, 2]"));
    // From here on it is a regular end of a game with a balance of 100. Had one of the buy-ins of
    // 100 above been accepted, this would be a win, so the false below covers them all.
    service.m_mapBalances["t1"] = 100;
    Post(109420, Json(R"({"instance": "t1"})"));
    Leave(R"({"instance": "t1"})");
    EXPECT_FALSE(service.HasAnyGameWon());
}

struct SGateCase {
    const char* pszName;
    uint32_t nOpenTables;
    std::vector<int64_t> vecStarts;
    bool bRequested;
};

TEST_F(AppRatingServiceTest, AGoodMomentNeedsNoOpenTableAndNoTournamentAboutToStart)
{
    // The limit of 120 seconds is inclusive: a tournament in 120 seconds still blocks the request
    // and one in 121 does not. A start that lies in the past does not block either.
    const SGateCase cases[] = {
        {"nothing in the way", 0, {}, true},
        {"a table open", 1, {}, false},
        {"a tournament in 60 s", 0, {kNow + 60}, false},
        {"a tournament in 120 s", 0, {kNow + 120}, false},
        {"a tournament in 121 s", 0, {kNow + 121}, true},
        {"a tournament that started", 0, {kNow - 5}, true},
    };
    for (const SGateCase& c : cases) {
        // No table is open during the login and the win, and the case's own number is set just
        // before the good moment. Each case thus reaches that point in the same state, and only
        // the gate decides.
        m_tables.m_nOpened = 0;
        m_spDatabase->m_tournaments.m_vecStarts = c.vecStarts;
        Make();
        Login();
        Post(109208);
        WinOneGame();
        m_tables.m_nOpened = c.nOpenTables;
        Post(kGoodMoment);
        EXPECT_EQ(c.bRequested ? std::vector<int>{109023} : std::vector<int>{}, Ids()) << c.pszName;
    }
}

TEST_F(AppRatingServiceTest, OneRequestPerLoginAndNoneWithoutAWin)
{
    Make();
    Login();
    Post(109208);
    // The login is counted and no table is open, so the missing win is the only thing that holds
    // the request back.
    Post(kGoodMoment);
    EXPECT_TRUE(Ids().empty()) << "no game won yet";
    WinOneGame();
    Post(kGoodMoment);
    // The second good moment after the win adds no further 109023, which is why the list below has
    // one entry and not two.
    Post(kGoodMoment);
    EXPECT_EQ(std::vector<int>{109023}, Ids());
    EXPECT_TRUE(m_spService->IsStarted()) << "the view's answer is awaited";
}

struct SStarsCase {
    int nStars;
    bool bAnswered;
    bool bGood;
};

TEST_F(AppRatingServiceTest, SubmittedStarsAreStoredAndJudged)
{
    // Ratings outside 1 to 5 are dropped without an answer. With a threshold of 4, a rating of 3
    // is stored but not good, and 4 itself already counts as good.
    const SStarsCase cases[] = {{0, false, false}, {6, false, false}, {3, true, false}, {4, true, true}, {5, true, true}};
    for (const SStarsCase& c : cases) {
        // The record is wiped for each case, since a stored low rating, such as the 3 of this
        // list, keeps a later service from staying started.
        m_spDatabase->m_settings.m_values = CKtvVariant(CKtvVariant::VariantMap{});
        auto& service = Make(R"({"hasCustomRating": true, "minLoginsCount": 1, "minStarsCountToActivateDeviceSystemRating": 4})");
        Login();
        service.SubmitCustomRating(c.nStars);
        const auto vecOutcomes = service.WaitFor(0, {});
        ASSERT_EQ(c.bAnswered ? 1u : 0u, vecOutcomes.size()) << c.nStars;
        // A dropped rating does not use up the question: the service is still started and can take
        // a valid answer.
        if (!c.bAnswered) {
            EXPECT_TRUE(service.IsStarted());
            continue;
        }
        EXPECT_EQ(109024, vecOutcomes[0].nId);
        // The payload is compared as text, so the order of the keys and the absence of spaces are
        // part of the check.
        EXPECT_EQ("{\"isGoodRating\":" + std::string(c.bGood ? "true" : "false") + ",\"ratingValue\":" +
                      std::to_string(c.nStars) + ",\"systemRatingAllowed\":false}",
                  std::string(KtvJsonStringify(vecOutcomes[0].payload, false).c_str()));
        EXPECT_EQ(c.nStars, dbread::Int(dbread::Find(Record(), "customRatingValue")));
        EXPECT_EQ("2.0.0", std::string(dbread::String(dbread::Find(Record(), "appVersionCustomRating")).c_str()));
        EXPECT_FALSE(service.IsStarted());
    }
    // Made but never started, so the rating of 4 that was accepted in the loop has no effect here.
    // Ids sees only this new service, not the outcomes of the loop.
    Make(R"({"hasCustomRating": true})").SubmitCustomRating(4);
    EXPECT_TRUE(Ids().empty()) << "a stopped service ignores the rating";
}

TEST_F(AppRatingServiceTest, ADismissalIsQuietForTheConfiguredDays)
{
    // The interval is inclusive at its end: 9 days after the dismissal the service does not stay
    // started, and at exactly 10 days it counts logins again.
    auto& service = Make(R"({"hasCustomRating": true, "minLoginsCount": 1, "daysIntervalSinceLastDismissedCustomRating": 10})");
    Login();
    service.DismissCustomRating();
    EXPECT_EQ(std::vector<int>{109025}, Ids());
    EXPECT_EQ("{\"custom\":true}",
              std::string(KtvJsonStringify(service.WaitFor(0, {}).back().payload, false).c_str()));
    EXPECT_FALSE(service.IsStarted());
    // The time of the dismissal is what the quiet days are measured from, so it has to be stored
    // and not only kept in the service.
    EXPECT_EQ(static_cast<uint64_t>(kNow), dbread::UInt64(dbread::Find(Record(), "timeCustomRating")));
    CDateTimeUtil::SetFixedTime(kNow + 9 * kDay);
    // StartService still succeeds during the quiet days, as Login asserts; it is the activation
    // that then ends the service. This leaves it free to be started again for the tenth day.
    Login();
    EXPECT_FALSE(service.IsStarted()) << "nine days later";
    CDateTimeUtil::SetFixedTime(kNow + 10 * kDay);
    Login();
    EXPECT_TRUE(service.IsCountingLogins()) << "ten days later";
}

TEST_F(AppRatingServiceTest, ALowRatingClosesTheCustomSide)
{
    // The version stored is the one the service reports, so no version reset clears the low rating
    // before it is judged.
    StoreRecord(R"({"customRatingValue": 2, "appVersionCustomRating": "2.0.0"})");
    Make();
    Login();
    EXPECT_FALSE(m_spService->IsStarted());
}

struct SResetCase {
    const char* pszName;
    const char* pszRecord;
    const char* pszParams;
    int32_t nLoginsAfter;
};

TEST_F(AppRatingServiceTest, VersionAndForcedResetsClearTheRecord)
{
    // Forced resets compare three times: the configured one, the last reset made and the current
    // 1800000000. 1700000000 is past and due; a last reset at 1700000001 is later than that and
    // settles it; 1900000000 has not come yet. A version reset needs an older stored version and
    // can be switched off.
    const SResetCase cases[] = {
        {"older version", R"({"loginsCount": 7, "appVersionCustomRating": "1.9.0", "timeCustomRating": 1})",
         R"({"hasCustomRating": true})", 0},
        {"older version, resets off", R"({"loginsCount": 7, "appVersionCustomRating": "1.9.0", "timeCustomRating": 1})",
         R"({"hasCustomRating": true, "newAppVersionResetsCounters": false})", 7},
        {"same version", R"({"loginsCount": 7, "appVersionCustomRating": "2.0.0", "timeCustomRating": 1})",
         R"({"hasCustomRating": true})", 7},
        {"forced reset due", R"({"loginsCount": 7})",
         R"({"hasCustomRating": true, "timeForceResetCounters": 1700000000})", 0},
        {"forced reset already made", R"({"loginsCount": 7, "timeLastForceCounterResetMade": 1700000001})",
         R"({"hasCustomRating": true, "timeForceResetCounters": 1700000000})", 7},
        {"forced reset in the future", R"({"loginsCount": 7})",
         R"({"hasCustomRating": true, "timeForceResetCounters": 1900000000})", 7},
    };
    for (const SResetCase& c : cases) {
        StoreRecord(c.pszRecord);
        Make(c.pszParams);
        Login();
        // Read after the activation but before any 109208, so this login is not in the number yet:
        // a kept record shows 7 and not 8.
        EXPECT_EQ(c.nLoginsAfter, m_spService->GetLoginsCount()) << c.pszName;
        EXPECT_TRUE(m_spService->IsCountingLogins()) << c.pszName;
    }
}

TEST_F(AppRatingServiceTest, AForcedResetHappensOnce)
{
    StoreRecord(R"({"loginsCount": 7})");
    // A minimum of 20 keeps both logins below it, so the service ends after each and can be
    // started again.
    Make(R"({"hasCustomRating": true, "minLoginsCount": 20, "timeForceResetCounters": 1700000000})");
    Login();
    EXPECT_EQ(0, m_spService->GetLoginsCount());
    Post(109208);
    // The stored time of the reset, 1800000000, is later than the configured 1700000000, and this
    // is what stops the next login from resetting again.
    EXPECT_EQ(static_cast<uint64_t>(kNow), dbread::UInt64(dbread::Find(Record(), "timeLastForceCounterResetMade")));
    Login();
    Post(109208);
    // The first login after the reset gave 1 and this one gives 2; a second reset would have
    // brought it back to 1.
    EXPECT_EQ(2, dbread::Int(dbread::Find(Record(), "loginsCount")));
}

struct SInitCase {
    const char* pszName;
    std::string strBlock;
    int nOSType;
    const char* pszServer;
};

TEST_F(AppRatingServiceTest, InitialisationFailsWithoutAUsableConfiguration)
{
    // The first six cases fail on the block or the OS type alone; the last has a usable block that
    // the server's configuration switches off. In the platform case "enabled" is true in the
    // defaults and false under "macos", so it also shows that the platform's value wins.
    const SInitCase cases[] = {
        {"no block", "{}", 2, nullptr},
        {"unlisted OS type", R"({"appRatingService": {"messagesListForGoodMomentLogicActivation": [1], "defaults": {"hasCustomRating": true}}})", 1, nullptr},
        {"empty message list", R"({"appRatingService": {"messagesListForGoodMomentLogicActivation": [], "defaults": {"hasCustomRating": true}}})", 2, nullptr},
        {"no defaults", R"({"appRatingService": {"messagesListForGoodMomentLogicActivation": [1]}})", 2, nullptr},
        {"no custom rating and no system rating", R"({"appRatingService": {"messagesListForGoodMomentLogicActivation": [1], "defaults": {}}})", 2, nullptr},
        {"disabled on the platform", R"({"appRatingService": {"messagesListForGoodMomentLogicActivation": [1], "defaults": {"hasCustomRating": true, "enabled": true}, "macos": {"enabled": false}}})", 2, nullptr},
        {"disabled by the server", R"({"appRatingService": {"messagesListForGoodMomentLogicActivation": [1], "defaults": {"hasCustomRating": true}}})", 2,
         R"({"defaults": {"enabled": false}})"},
    };
    for (const SInitCase& c : cases) {
        // Cleared for each case, so that a server block added for one case cannot make another one
        // fail for the wrong reason.
        m_spDatabase->m_config.m_values = CKtvVariant(CKtvVariant::VariantMap{});
        if (c.pszServer)
            m_spDatabase->m_config.m_values.AddToMap("appRatingServiceConfiguration", Json(c.pszServer));
        // Made locally and not through Make, because Make expects the initialisation to succeed.
        CTestRatingService service;
        service.m_nOSType = c.nOSType;
        EXPECT_FALSE(service.InitializeService(Json(c.strBlock))) << c.pszName;
        // Filled beforehand to show that a failed call returns false and also leaves the caller's
        // string as it was.
        TKtvString<char> strUrl = "unchanged";
        EXPECT_FALSE(service.GetCustomRatingQuestionnaireUrl(strUrl)) << c.pszName;
        EXPECT_EQ("unchanged", std::string(strUrl.c_str()));
    }
    // The block used here is a good one, so the missing settings table is the only cause of the
    // failure.
    m_spDatabase->m_bHasSettings = false;
    CTestRatingService service;
    EXPECT_FALSE(service.InitializeService(Block(R"({"hasCustomRating": true})")));
}

TEST_F(AppRatingServiceTest, TheServerPlatformLayerComesLastAndFloorsApply)
{
    // Four layers set the minimum, and each overrides the one before: 5 from the local defaults, 4
    // from the local platform, 3 from the server's defaults and 2 from the server's platform. The
    // value 9 for "windows" does not apply. The block is found under "ratingCfg" because
    // "appConfigKeyName" names that key.
    m_spDatabase->m_config.m_values.AddToMap(
        "ratingCfg", Json(R"({"defaults": {"minLoginsCount": 3, "urlCustomRatingQuestionnaire": "https://q.example/a"},
                             "macos": {"minLoginsCount": 2}, "windows": {"minLoginsCount": 9}})"));
    Make(R"({"hasCustomRating": true, "minLoginsCount": 5})", R"(, "appConfigKeyName": "ratingCfg", "macos": {"minLoginsCount": 4}})");
    TKtvString<char> strUrl;
    EXPECT_TRUE(m_spService->GetCustomRatingQuestionnaireUrl(strUrl));
    EXPECT_EQ("https://q.example/a", std::string(strUrl.c_str()));
    Login();
    Post(109208);
    EXPECT_FALSE(m_spService->IsStarted()) << "one login of two";
    Login();
    Post(109208);
    EXPECT_TRUE(m_spService->IsStarted());

    // The record still holds the two logins from above, so this is the third. If 0 were taken as
    // it is, the service would stay started; with 10 in its place, three logins are too few and it
    // ends.
    Make(R"({"hasCustomRating": true, "minLoginsCount": 0})");
    Login();
    Post(109208);
    EXPECT_FALSE(m_spService->IsStarted()) << "0 logins becomes 10";
}

} // namespace
} // namespace ktvpokerlib
