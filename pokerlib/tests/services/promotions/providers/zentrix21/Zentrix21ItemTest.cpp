// The multiplier-21 item: progress updates from "campaignUpdate" queued one per game and started one at a time
// (at once when the game's table is not open or reported ready first, else by its ready report or the start
// guard), each ended by the display or its completion time-out (longer for a token win); the collected values kept
// between updates and taken from the campaign only while nothing is queued.

#include <gtest/gtest.h>

#include <set>

#include "framework/animation/CJuggler.h"
#include "pokerlib/db/CKtvPokerDBScheduler.h"
#include "pokerlib/services/promotions/PromotionsMessageIds.h"
#include "pokerlib/services/promotions/providers/CPromotionProviderTokensTiersPromoGames.h"
#include "pokerlib/services/promotions/providers/zentrix21/CPromotionProviderItemZentrix21.h"
#include "pokerlib/table/IKtvPokerTablesManager.h"
#include "pokerlib/tests/services/promotions/providers/support/CPromoGamesTestDatabase.h"
#include "pokerlib/tests/support/CFakeTableModule.h"
#include "pokerlib/tests/support/CFakeTablesManager.h"
#include "pokerlib/tests/support/CFrameworkSuite.h"

namespace ktvpokertest {
namespace {

using ktvpokerlib::CPromotionProviderItemZentrix21;
using Record = ktvpokerlib::IPromotionProviderItemZentrix21::SProgressUpdateRecord;
constexpr int LIST_UPDATED = ktvpokerlib::IKtvPokerDBPromoGamesContainerTable::ZRM_KTVPOKERLIB_PROMO_GAMES_LIST_UPDATED;

// Tables open by instance name.
class COpenTablesManager : public CFakeTablesManager {
public:
    // Every open name gets the same module, because the tests need only know whether a table is
    // there. Null means that the table is not open.
    std::shared_ptr<ktvpokerlib::IKtvPokerTable> GetTable(const TKtvString<char>& strInstance) override
    {
        return setOpen.count(strInstance.c_str()) ? spTable : nullptr;
    }
    // Empty at first, so every table counts as closed until a test adds its name.
    std::set<std::string> setOpen;
    std::shared_ptr<CFakeTableModule> spTable = std::make_shared<CFakeTableModule>("table");
};

// The start guard is given in seconds: 5 here is the 5000 ms of juggler time the tests step
// through. The two completion time-outs are left out and keep their defaults.
constexpr const char* ZENTRIX21_DEFINITION = R"({"id": "promogames", "items": [{"id": "zentrix21",
    "customDefData": {"providerItem": {"progressUpdateStartGuardTimeout": 5}}}]})";

// Each test begins with a running provider whose item has read collected 300, attempts 1 of 3 and
// the list 100, 200. Pushes reach the item through the provider, its announcements are read from
// the witness, and time moves only through Advance().
class Zentrix21ItemTest : public CFrameworkSuite {
protected:
    void SetUp() override
    {
        CFrameworkSuite::SetUp();
        m_spDb = std::make_shared<CPromoGamesTestDatabase>();
        m_spDb->SetToken(R"({"jurisdiction":"SE","country":"SE"})");
        CKtvPokerLibApplicationFactory::SetAppDatabase(m_spDb);
        CKtvPokerLibApplicationFactory::SetServiceQuery([this](const char* pszIID, void** ppService) {
            if (std::strcmp(pszIID, ktvpokerlib::IKtvPokerTablesManager::IID) != 0)
                return false;
            *ppService = static_cast<ktvpokerlib::IKtvPokerTablesManager*>(&m_tables);
            return true;
        });
        // The scheduler's juggler is set before the provider starts, so time-outs run on the
        // test's clock and not on real time.
        ktvpokerlib::CKtvPokerDBScheduler::SetJuggler(m_spJuggler);
        Start(ZENTRIX21_DEFINITION);
    }
    void TearDown() override
    {
        // The provider is destroyed while the scheduler still has its juggler and the factory
        // still has the database and the tables manager.
        m_upProvider->DestroyPromotionProvider();
        m_upProvider.reset();
        ktvpokerlib::CKtvPokerDBScheduler::SetJuggler(nullptr);
        m_witness.Collect();
        CKtvPokerLibApplicationFactory::Reset();
    }
    void Start(const char* pszDefinition, const char* pszCustomData = R"({"collectedMultiplier":300,
        "dailyAttempts":[1,3],"recentMultipliers":[100,200]})")
    {
        // Tests call Start() again to run with another definition. The old provider is destroyed
        // first, and m_pItem must not be used until it is looked up again below.
        if (m_upProvider)
            m_upProvider->DestroyPromotionProvider();
        m_upProvider = std::make_unique<ktvpokerlib::CPromotionProviderTokensTiersPromoGames>();
        ASSERT_TRUE(m_upProvider->InitializePromotionProvider(Json(pszDefinition)));
        ASSERT_TRUE(m_upProvider->StartPromotionProvider());
        // There are two tiers, [101,102] and [7]. The container is filled after the provider has
        // started, so the list message below is what tells it about the game.
        m_spDb->m_container.Update(Json(R"({"zentrix21":{"tiers":[[101,102],[7]],"visibleStartingTime":1799999000,
            "visibleEndingTime":1800002000,"startingTime":1799999500,"endingTime":1800001000}})"),
                                   "promoInfo");
        m_spDb->m_container.Update(Json(R"({"zentrix21":{"tokensAvailable":[1,0]}})"), "promogameupdate");
        // The campaign's data must be in the container before the list message, since the item
        // reads its values on that message.
        SetCampaignData(pszCustomData);
        m_upProvider->OnMessage(nullptr, LIST_UPDATED, Json(R"(["zentrix21"])"));
        m_pItem = dynamic_cast<CPromotionProviderItemZentrix21*>(m_upProvider->GetPromotionProviderItemById("zentrix21"));
        ASSERT_NE(m_pItem, nullptr);
        // Throws away what the start itself announced, so the first Starts() in a test shows only
        // that test's updates.
        Starts();
    }
    void SetCampaignData(const char* pszCustomData)
    {
        // This changes the container alone. The item takes the values at the next list message if
        // nothing is queued, or when its last queued update ends.
        m_spDb->m_container.Update(Json((std::string(R"({"zentrix21":{"customData":)") + pszCustomData + "}}").c_str()),
                                   "campaignUpdate");
    }
    // The server's "campaignUpdate" for the game on a table.
    void Push(const char* pszInstance, int nMultiplier, int nCollected, int nWinToken = -1)
    {
        // The closing brace is left off so that a token win can still be added. Push("closed-1",
        // 150, 450) ends up as
        // {"instance":"closed-1","multiplier":150,"collectedMultiplier":450,"dailyAttempts":[2,3]}.
        std::string strCustom = std::string(R"({"instance":")") + pszInstance + R"(","multiplier":)" +
                                std::to_string(nMultiplier) + R"(,"collectedMultiplier":)" + std::to_string(nCollected) +
                                R"(,"dailyAttempts":[2,3])";
        // The default of -1 leaves the key out. Zero is written, because it is a valid win token.
        if (nWinToken >= 0)
            strCustom += R"(,"winToken":)" + std::to_string(nWinToken);
        PushCustom((strCustom + "}").c_str());
    }
    void PushCustom(const char* pszCustomData)
    {
        // Only the message to the provider is built here and the container is not touched. After a
        // push the campaign therefore still holds what SetCampaignData() last put there.
        const std::string strData = std::string(R"({"tags":["campaignUpdate"],"payLoad":{"zentrix21":{"customData":)") +
                                    pszCustomData + "}}}";
        CKtvVariant::VariantMap record;
        record["data"] = std::make_shared<CKtvVariant>(Json(strData.c_str()));
        // The payload is a variant that points to another variant, whose map holds the record
        // under "data". This is the shape in which the connection hands on a received message.
        m_upProvider->OnMessage(nullptr, ktvpokerlib::ZRM_KTVPOKERLIB_XMPP_MESSAGE_RECEIVED,
                                CKtvVariant(std::make_shared<CKtvVariant>(CKtvVariant(std::move(record)))));
    }
    // The update ids announced with 109048 since the last call.
    std::vector<uint64_t> Starts()
    {
        std::vector<uint64_t> vec;
        // Collecting empties the witness, so messages of other kinds seen here are lost to later
        // checks.
        for (const auto& message : m_witness.Collect())
            if (message.id == ktvpokerlib::ZRM_KTVPOKERLIB_ZENTRIX21_PROGRESS_UPDATE_START)
                vec.push_back(ktvpokerlib::dbread::UInt64(&message.payload));
        return vec;
    }
    // Milliseconds, while the definitions give their time-outs in seconds.
    void Advance(long long llMs) { m_spJuggler->AdvanceTime(llMs); }

    std::shared_ptr<CPromoGamesTestDatabase> m_spDb;
    COpenTablesManager m_tables;
    std::shared_ptr<libzarn::CJuggler> m_spJuggler = std::make_shared<libzarn::CJuggler>();
    std::unique_ptr<ktvpokerlib::CPromotionProviderTokensTiersPromoGames> m_upProvider;
    CPromotionProviderItemZentrix21* m_pItem = nullptr;
    CBroadcastWitness m_witness;
};

TEST_F(Zentrix21ItemTest, TheCampaignsValuesAreKeptAndTheItemAnswersItsInterface)
{
    void* pFace = nullptr;
    ASSERT_TRUE(m_pItem->QueryInterface(ktvpokerlib::IPromotionProviderItemZentrix21::IID, &pFace));
    // The item has several bases, so the answer must be the address of the interface part and not
    // just that of the item.
    EXPECT_EQ(pFace, static_cast<ktvpokerlib::IPromotionProviderItemZentrix21*>(m_pItem));
    EXPECT_EQ(m_pItem->GetCollectedMultiplierValue(), 300);
    EXPECT_EQ(m_pItem->GetRecentMultipers(), (std::vector<int>{100, 200}));
    EXPECT_EQ(m_pItem->GetDailyAttempts(), (std::pair<int32_t, int32_t>{1, 3}));
    // One of three attempts is used, so collecting goes on.
    EXPECT_TRUE(m_pItem->IsActiveCollectingTokens());
    EXPECT_EQ(m_pItem->GetAvailableTiersCount(), 2);
    EXPECT_TRUE(m_pItem->IsEligibleGame(7)) << "tier 1 lists queue 7 for every table type";
    EXPECT_FALSE(m_pItem->IsEligibleGame(8));
    // Attempts that are not a pair of two read as none, and no attempts left means no collecting.
    for (const char* pszCustom : {R"({"dailyAttempts":[3,3]})", R"({"dailyAttempts":[1,2,3]})", R"({"dailyAttempts":7})",
                                  R"({})"}) {
        // The four cases are attempts used up, a list of three, a plain number and a missing key.
        // None of them has "recentMultipliers", so the earlier 100 and 200 must be gone and not
        // kept.
        SetCampaignData(pszCustom);
        m_upProvider->OnMessage(nullptr, LIST_UPDATED, Json(R"(["zentrix21"])"));
        EXPECT_FALSE(m_pItem->IsActiveCollectingTokens()) << pszCustom;
        EXPECT_TRUE(m_pItem->GetRecentMultipers().empty()) << pszCustom;
    }
}

TEST_F(Zentrix21ItemTest, TwoUpdatesInARowTheSecondWaitsForTheFirstsCompletion)
{
    // Both updates are queued before either ends. They get the ids 1 and 2, and only the first may
    // start.
    Push("closed-1", 150, 450);
    Push("closed-2", 250, 700);
    EXPECT_EQ(Starts(), std::vector<uint64_t>{1}) << "the table is not open: the first starts at once";
    Record record;
    // A waiting update can be read as well as the running one.
    ASSERT_TRUE(m_pItem->GetProgressUpdateRecord(2, record));
    EXPECT_FALSE(record.m_bStarted);
    EXPECT_EQ(record.m_nMultiplier, 250);
    // With no win token in the push the record holds -1.
    EXPECT_EQ(record.m_nWinToken, -1);
    m_pItem->ReportProgressUpdateCompleted(2);
    EXPECT_EQ(m_pItem->QueuedUpdatesCount(), 2u) << "a waiting update does not end before its turn";
    m_pItem->ReportProgressUpdateCompleted(1);
    // Ending the first update starts the second at once, since its table is not open either.
    EXPECT_EQ(Starts(), std::vector<uint64_t>{2});
    // With update 2 still queued the values come from the finished update and not from the
    // campaign: 450 replaces 300, 150 is added to the list, and the attempts become 2 of 3.
    EXPECT_EQ(m_pItem->GetCollectedMultiplierValue(), 450);
    EXPECT_EQ(m_pItem->GetRecentMultipers(), (std::vector<int>{100, 200, 150}));
    EXPECT_EQ(m_pItem->GetDailyAttempts(), (std::pair<int32_t, int32_t>{2, 3}));
    // Update 1 has already left the queue, so reporting it again must not end update 2, which is
    // now running.
    m_pItem->ReportProgressUpdateCompleted(1);
    EXPECT_EQ(m_pItem->QueuedUpdatesCount(), 1u) << "a second report finds nothing";
    // The last completion re-reads the campaign: the server's list again.
    m_pItem->ReportProgressUpdateCompleted(2);
    EXPECT_EQ(m_pItem->QueuedUpdatesCount(), 0u);
    EXPECT_EQ(m_pItem->GetRecentMultipers(), (std::vector<int>{100, 200}));
    // Push() did not change the container, so the campaign's 300 is back, and neither 450 nor 700
    // remains.
    EXPECT_EQ(m_pItem->GetCollectedMultiplierValue(), 300);
}

TEST_F(Zentrix21ItemTest, AReadyReportBeforeTheUpdateIsRememberedUntilTheTableCloses)
{
    // Both tables are open, so an update for them needs a ready report or the start guard before
    // it starts.
    m_tables.setOpen = {"open-1", "open-2"};
    // False means that no update was found for the table. The report is kept all the same, as the
    // push below shows.
    EXPECT_FALSE(m_pItem->ReportTableReadyForProgressUpdate("open-1"));
    EXPECT_FALSE(m_pItem->ReportTableReadyForProgressUpdate(""));
    Push("open-1", 100, 400);
    EXPECT_EQ(Starts(), std::vector<uint64_t>{1}) << "ready before it arrived: starts at once";
    // Clears the queue, so that nothing but the missing ready report can hold back the next
    // update.
    m_pItem->ReportProgressUpdateCompleted(1);
    // Ready, then closed: forgotten, so the next update waits for the start guard.
    EXPECT_FALSE(m_pItem->ReportTableReadyForProgressUpdate("open-2"));
    // The message carries the instance name, by which the remembered report is dropped. The name
    // stays in setOpen, so the next update finds an open table that has not reported ready.
    m_upProvider->OnMessage(nullptr, ktvpokerlib::ZRM_KTVPOKERLIB_PROMOTIONS_TABLE_MODULE_DESTROYED, CKtvVariant("open-2"));
    Push("open-2", 100, 500);
    EXPECT_TRUE(Starts().empty());
    // One millisecond short of the guard's 5 seconds nothing may start, and the next step reaches
    // 5000 exactly.
    Advance(4999);
    EXPECT_TRUE(Starts().empty());
    Advance(1);
    EXPECT_EQ(Starts(), std::vector<uint64_t>{2}) << "the start guard";
}

TEST_F(Zentrix21ItemTest, AnOpenTablesReadyReportStartsItsUpdate)
{
    m_tables.setOpen = {"open-1"};
    Push("open-1", 100, 400);
    EXPECT_TRUE(Starts().empty());
    // The guard has 2 of its 5 seconds left, so a start seen below comes from the report and not
    // from the guard.
    Advance(3000);
    // Another ready report for a table with no update does not postpone the guard.
    EXPECT_FALSE(m_pItem->ReportTableReadyForProgressUpdate("other"));
    // True, because this time an update for the table is queued.
    EXPECT_TRUE(m_pItem->ReportTableReadyForProgressUpdate("open-1"));
    EXPECT_EQ(Starts(), std::vector<uint64_t>{1});
}

TEST_F(Zentrix21ItemTest, ATokenWinGetsTheLongerCompletionTimeOut)
{
    struct SCase {
        int nWinToken;
        long long llTimeout;
    };
    // Without a token the update ends after 4 seconds, with one after 6. Token 0 is tested apart
    // from 3 because it counts as a win too, and a plain test for non-zero would miss it.
    const SCase aCases[] = {{-1, 4000}, {0, 6000}, {3, 6000}};
    uint64_t ullId = 0;
    for (const SCase& c : aCases) {
        // The same instance can be used for each case, as the time-out has removed the previous
        // update by then. The ids still go on: 1, 2, 3.
        Push("closed", 100, 400, c.nWinToken);
        ++ullId;
        EXPECT_EQ(Starts(), std::vector<uint64_t>{ullId}) << c.nWinToken;
        // Stopping 1 ms early shows that the time-out is not shorter than expected, and the last
        // step shows that it is not longer.
        Advance(c.llTimeout - 1);
        EXPECT_EQ(m_pItem->QueuedUpdatesCount(), 1u) << c.nWinToken;
        Advance(1);
        EXPECT_EQ(m_pItem->QueuedUpdatesCount(), 0u) << c.nWinToken << ": the time-out completes it";
    }
}

TEST_F(Zentrix21ItemTest, ConfiguredTimeOutsReplaceTheDefaults)
{
    // Replaces the provider from SetUp, so the new item numbers its updates from 1 again.
    Start(R"({"id": "promogames", "items": [{"id": "zentrix21", "customDefData": {"providerItem": {
        "progressUpdateRequestTimeout": 2, "progressUpdateWinTokenRequestTimeout": 3,
        "progressUpdateStartGuardTimeout": 1}}}]})");
    m_tables.setOpen = {"open"};
    Push("open", 100, 400);
    // The table is open and never reports ready, so the guard starts the update. The guard is now
    // 1 second instead of the 5 in the shared definition.
    Advance(1000);
    EXPECT_EQ(Starts(), std::vector<uint64_t>{1}) << "start guard 1 s";
    // The completion time-out counts from the start at 1000 ms and ends the update at 3000 ms. The
    // push has no win token, so the 2 seconds apply and not the 3.
    Advance(2000);
    EXPECT_EQ(m_pItem->QueuedUpdatesCount(), 0u) << "progress time-out 2 s";
}

TEST_F(Zentrix21ItemTest, AReadyReportForAStartedUpdateKeepsItsCompletionTimeOut)
{
    m_tables.setOpen = {"open"};
    Push("open", 100, 400);
    ASSERT_TRUE(m_pItem->ReportTableReadyForProgressUpdate("open"));
    EXPECT_EQ(Starts(), std::vector<uint64_t>{1});
    // Half of the default 4 seconds has gone when the second report comes.
    Advance(2000);
    EXPECT_TRUE(m_pItem->ReportTableReadyForProgressUpdate("open")) << "its record is found";
    EXPECT_TRUE(Starts().empty()) << "and nothing starts again";
    // This makes 4000 ms since the start. Had the second report begun the time-out anew, the
    // update would still be queued until 6000 ms.
    Advance(2000);
    EXPECT_EQ(m_pItem->QueuedUpdatesCount(), 0u) << "the completion time-out still ends it when no display reports";
}

TEST_F(Zentrix21ItemTest, TheCampaignsChangeDoesNotOverwriteValuesWhileUpdatesAreQueued)
{
    // The table is closed, so the update starts at once and stays queued until it is reported
    // complete.
    Push("closed", 150, 450);
    SetCampaignData(R"({"collectedMultiplier":900,"dailyAttempts":[3,3],"recentMultipliers":[1]})");
    // The item hears of the change while an update is queued, so it must keep 300 and its old
    // list. Otherwise the display would show the result before the update had run.
    m_upProvider->OnMessage(nullptr, LIST_UPDATED, Json(R"(["zentrix21"])"));
    EXPECT_EQ(m_pItem->GetCollectedMultiplierValue(), 300);
    EXPECT_EQ(m_pItem->GetRecentMultipers(), (std::vector<int>{100, 200}));
    m_pItem->ReportProgressUpdateCompleted(1);
    // The queue is empty now, so the campaign's 900 is taken and not the 450 of the update, and
    // the list is the campaign's [1] without 150 added.
    EXPECT_EQ(m_pItem->GetCollectedMultiplierValue(), 900);
    EXPECT_EQ(m_pItem->GetRecentMultipers(), std::vector<int>{1});
}

TEST_F(Zentrix21ItemTest, UpdatesWithoutAnInstanceAreIgnoredAndMissingValuesDefault)
{
    // The cases are no instance, an empty one, a number in its place, and custom data that is a
    // string or an array. None of them uses up an id, as the next update is number 1.
    for (const char* pszCustom : {R"({"multiplier":100})", R"({"instance":""})", R"({"instance":7})", R"("t1")", "[]"})
        PushCustom(pszCustom);
    EXPECT_EQ(m_pItem->QueuedUpdatesCount(), 0u);
    // A value of the wrong type is not converted: the text multiplier reads as 0, the number for
    // "bust" as false, the object for "winToken" as -1, and attempts that are not a pair as 0.
    PushCustom(R"({"instance":"t1","multiplier":"big","bust":1,"winToken":{},"dailyAttempts":[1]})");
    Record record;
    ASSERT_TRUE(m_pItem->GetProgressUpdateRecord(1, record));
    EXPECT_EQ(record.m_nMultiplier, 0);
    EXPECT_FALSE(record.m_bBust);
    EXPECT_EQ(record.m_nWinToken, -1);
    EXPECT_EQ(record.m_nAttemptsAllowed, 0);
    EXPECT_TRUE(record.m_bStarted);
    // Ids begin at 1, so 0 finds no record.
    EXPECT_FALSE(m_pItem->GetProgressUpdateRecord(0, record));
}

TEST_F(Zentrix21ItemTest, ALogoutRetiresTheItemWithItsQueueAndTimeOuts)
{
    // One update is running with its completion time-out and one is waiting, so the stop has both
    // kinds to clear.
    Push("closed-1", 100, 400);
    Push("closed-2", 100, 500);
    EXPECT_EQ(Starts(), std::vector<uint64_t>{1});
    m_upProvider->StopPromotionProvider();
    // The provider no longer hands out the item, while the pointer kept in m_pItem is still used
    // below.
    EXPECT_EQ(m_upProvider->GetPromotionProviderItemById("zentrix21"), nullptr);
    // Twenty seconds is beyond the start guard of 5 and both completion time-outs of 4 and 6, so
    // anything still scheduled would have fired.
    m_spJuggler->AdvanceTime(20'000);
    EXPECT_TRUE(Starts().empty()) << "no time-out of a retired item fires";
    // Still readable by a view that kept it, with nothing queued.
    EXPECT_EQ(m_pItem->QueuedUpdatesCount(), 0u);
    // The waiting update is gone too, so a late ready report finds nothing and starts nothing.
    EXPECT_FALSE(m_pItem->ReportTableReadyForProgressUpdate("closed-2"));
    // The provider can be started again after the logout.
    ASSERT_TRUE(m_upProvider->StartPromotionProvider());
}

TEST_F(Zentrix21ItemTest, TexturesLoadOnceAndACancelledLoadIsNotLoaded)
{
    Start(R"({"id": "promogames", "items": [{"id": "zentrix21", "customDefData": {"providerItem": {"assets": {
        "textures": [{"id": "z21Wheel", "file": "zentrix21/wheel.png"}], "sharedMemoryFiles": []}}}}]})");
    // Announcements from the start are dropped, so the count below covers only what the handler
    // sends.
    m_witness.Collect();
    EXPECT_FALSE(m_pItem->IsAssetsLoaded());
    // The test calls the handler itself, so the outcome does not depend on a real download. The
    // argument true reports a cancelled load.
    m_pItem->OnAssetsLoadedHandler(true);
    EXPECT_FALSE(m_pItem->IsAssetsLoaded()) << "cancelled";
    int nActive = 0;
    for (const auto& message : m_witness.Collect())
        nActive += message.id == ktvpokerlib::ZRM_KTVPOKERLIB_PROMOTION_ACTIVE_STATUS_CHANGED ? 1 : 0;
    // A cancelled load must not announce a change, since there are no new assets to show.
    EXPECT_EQ(nActive, 0);
    // A cancelled load does not shut out a later one: the same item still becomes loaded.
    m_pItem->OnAssetsLoadedHandler(false);
    EXPECT_TRUE(m_pItem->IsAssetsLoaded());
    bool bAnnounced = false;
    // The status message names its promotion in "id", so the id is compared too, and a message
    // about another promotion does not count.
    for (const auto& message : m_witness.Collect())
        bAnnounced = bAnnounced || (message.id == ktvpokerlib::ZRM_KTVPOKERLIB_PROMOTION_ACTIVE_STATUS_CHANGED &&
                                    ktvpokerlib::dbread::String(ktvpokerlib::dbread::Find(message.payload, "id")) ==
                                        "zentrix21");
    EXPECT_TRUE(bAnnounced);
}

} // namespace
} // namespace ktvpokertest
