// The multiplier-21 item against the sandbox (player 1's own session): the promo-game service pushes
// "campaignUpdate" for the wheel campaign; the message goes into the real promo-games container as the client
// routes it and reaches the item, which queues the game's progress update, starts it (its table is not open) and,
// when the display reports it, takes the collected values of the game.

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <memory>
#include <string>

#include "pokerlib/services/promotions/PromotionsMessageIds.h"
#include "pokerlib/services/promotions/providers/CPromotionProviderTokensTiersPromoGames.h"
#include "pokerlib/services/promotions/providers/zentrix21/CPromotionProviderItemZentrix21.h"
#include "pokerlib/table/IKtvPokerTablesManager.h"
#include "pokerlib/tests/services/promotions/providers/support/CPromoGamesTestDatabase.h"
#include "pokerlib/tests/services/xmpp/support/CSandboxSession.h"
#include "pokerlib/tests/support/CFakeTablesManager.h"

using namespace std::chrono_literals;
using Message = ktvpokertest::CMessageRecorder::SMessage;

namespace {

// The promotion tables beside the session's token, by which the connection knows the service addresses.
class CSessionPromoGamesDatabase : public ktvpokertest::CPromoGamesTestDatabase {
public:
    // The token data is borrowed, not copied: it lives in the session's database, so the session
    // must exist for as long as the table is queried.
    explicit CSessionPromoGamesDatabase(ktvpokerlib::IKtvPokerTokenData* pToken) : m_pToken(pToken) {}
    // Only the token query is answered here. Every other IID goes on to the promo-games database,
    // which would otherwise answer with its own token instead of the session's.
    bool QueryAppDBTable(const char* pszIID, void** ppTable) override
    {
        if (std::strcmp(pszIID, ktvpokerlib::IKtvPokerTokenData::IID) == 0) {
            *ppTable = m_pToken;
            return true;
        }
        return CPromoGamesTestDatabase::QueryAppDBTable(pszIID, ppTable);
    }

private:
    ktvpokerlib::IKtvPokerTokenData* m_pToken;
};

// The "campaignUpdate" record the session's connection handed on, or null.
const CKtvVariant* CampaignUpdateData(const Message& message)
{
    namespace dbread = ktvpokerlib::dbread;
    // Messages with another id or without a variant payload are passed over before the payload is
    // read.
    if (message.id != ktvpokerlib::ZRM_KTVPOKERLIB_XMPP_MESSAGE_RECEIVED || !message.payload.AsVariantPtr())
        return nullptr;
    const CKtvVariant* pData = message.payload.AsVariantPtr()->GetFromMap("data");
    // The result points into the message's payload, so it may be used only while that message is
    // alive. PushGame keeps the whole vector during its loop.
    const CKtvVariant* pTags = pData ? dbread::Find(*pData, "tags") : nullptr;
    // Only the first tag is compared. A record without tags, or with another tag in front, gives
    // null.
    return pTags && dbread::String(dbread::At(*pTags, 0)) == "campaignUpdate" ? pData : nullptr;
}

// The session supplies the connection and the recorder, the database holds the container, and the
// provider owns the path to the item. The test itself carries each pushed record from the recorder
// to the container and the provider.
class Zentrix21ItemSandboxTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_upSession = std::make_unique<ktvpokertest::CSandboxSession>();
        m_upSession->Login();
        // The session has to be logged in before its token data is handed on and before the
        // service can push to it.
        ASSERT_TRUE(m_upSession->WaitForState(false, ktvpokerlib::connection::STATE_LOGGED_IN));
        m_spDatabase = std::make_shared<CSessionPromoGamesDatabase>(&m_upSession->m_db->m_tokenData);
        CKtvPokerLibApplicationFactory::SetAppDatabase(m_spDatabase);
        // Only the tables manager is offered and every other service is refused. The lambda
        // captures the fixture, so TearDown resets the factory before the fixture is gone.
        CKtvPokerLibApplicationFactory::SetServiceQuery([this](const char* pszIID, void** ppService) {
            if (std::strcmp(pszIID, ktvpokerlib::IKtvPokerTablesManager::IID) != 0)
                return false;
            *ppService = static_cast<ktvpokerlib::IKtvPokerTablesManager*>(&m_tables);
            return true;
        });
        // The game has one tier, which lists 7. Its visible time starts 500 before the running
        // time and ends 1000 after it. The container is filled before the provider starts, so the
        // game is already there when the item is looked up below.
        m_spDatabase->m_container.Update(
            ktvpokertest::Json(R"({"zentrix21":{"tiers":[[7]],"visibleStartingTime":1799999000,
                "visibleEndingTime":1800002000,"startingTime":1799999500,"endingTime":1800001000}})"),
            "promoInfo");
        // One entry for the one tier above.
        m_spDatabase->m_container.Update(ktvpokertest::Json(R"({"zentrix21":{"tokensAvailable":[1]}})"),
                                         "promogameupdate");
        // The definition sets no time-outs for the item, so it works with its defaults.
        ASSERT_TRUE(m_provider.InitializePromotionProvider(
            ktvpokertest::Json(R"({"id": "promogames", "items": [{"id": "zentrix21"}]})")));
        ASSERT_TRUE(m_provider.StartPromotionProvider());
        // The cast gives null both for a missing item and for one of another class, and the
        // assertion below catches either.
        m_pItem = dynamic_cast<ktvpokerlib::CPromotionProviderItemZentrix21*>(
            m_provider.GetPromotionProviderItemById("zentrix21"));
        ASSERT_NE(m_pItem, nullptr);
        // Messages from the login are dropped, so the wait in PushGame looks at what comes after.
        m_upSession->m_spRecorder->Clear();
    }
    void TearDown() override
    {
        // The provider goes first, while the session, the database and the tables manager it was
        // given can still be reached.
        m_provider.DestroyPromotionProvider();
        m_upSession.reset();
        CKtvPokerLibApplicationFactory::Reset();
    }
    // The service pushes the game's result; the record goes into the container and to the provider.
    void PushGame(const std::string& strInstance, int nMultiplier, int nCollected)
    {
        // For PushGame("table-5", 250, 1250) this gives
        // {"instance":"table-5","multiplier":250,"collectedMultiplier":1250,"dailyAttempts":[2,5],"recentMultipliers":[250]}.
        const std::string strCustom = R"({"instance":")" + strInstance + R"(","multiplier":)" +
                                      std::to_string(nMultiplier) + R"(,"collectedMultiplier":)" +
                                      std::to_string(nCollected) + R"(,"dailyAttempts":[2,5],"recentMultipliers":[)" +
                                      std::to_string(nMultiplier) + "]}";
        m_upSession->m_control.PushMessage(m_upSession->MasterJid(), "promogame",
                                           R"({"tags":["campaignUpdate"],"payLoad":{"zentrix21":{"customData":)" +
                                               strCustom + "}}}");
        // The wait ends with the first matching record or after 20 seconds. The vector may hold
        // other messages as well, so the loop filters again.
        const std::vector<Message> vecMessages = m_upSession->m_spRecorder->WaitUntil(
            [](const Message& m) { return CampaignUpdateData(m) != nullptr; }, 20s);
        for (const Message& message : vecMessages) {
            const CKtvVariant* pData = CampaignUpdateData(message);
            if (!pData)
                continue;
            // The container takes only the "payLoad" part, while the provider gets the whole
            // message. With the container filled first, the campaign's values are in place
            // whenever the item reads them.
            m_spDatabase->m_container.Update(*ktvpokerlib::dbread::Find(*pData, "payLoad"), "campaignUpdate");
            m_provider.OnMessage(nullptr, message.id, message.payload);
            // After a time-out the flag stays false, and the test stops there instead of failing
            // later on a missing record.
            m_bArrived = true;
        }
        m_upSession->m_spRecorder->Clear();
    }

    std::unique_ptr<ktvpokertest::CSandboxSession> m_upSession;
    std::shared_ptr<CSessionPromoGamesDatabase> m_spDatabase;
    ktvpokertest::CFakeTablesManager m_tables;
    ktvpokerlib::CPromotionProviderTokensTiersPromoGames m_provider;
    // Borrowed from the provider, so it is not deleted here.
    ktvpokerlib::CPromotionProviderItemZentrix21* m_pItem = nullptr;
    bool m_bArrived = false;
};

TEST_F(Zentrix21ItemSandboxTest, APushedGameResultIsQueuedStartedAndTakenOverWhenShown)
{
    // The session's id in the name ties the game to this run.
    const std::string strInstance = "table-" + std::to_string(m_upSession->m_nSessionId);
    PushGame(strInstance, 250, 1250);
    ASSERT_TRUE(m_bArrived) << "the push reached the client";
    ktvpokerlib::IPromotionProviderItemZentrix21::SProgressUpdateRecord record;
    // Update ids count from 1 in the order of arrival, so the first push is update 1.
    ASSERT_TRUE(m_pItem->GetProgressUpdateRecord(1, record));
    EXPECT_EQ(record.m_strTableInstance, strInstance.c_str());
    EXPECT_EQ(record.m_nMultiplier, 250);
    EXPECT_TRUE(record.m_bStarted) << "its table is not open";
    // Ending the one queued update empties the queue, and the item then shows what the campaign
    // holds: 1250 collected, 2 of 5 attempts and the list with 250.
    m_pItem->ReportProgressUpdateCompleted(1);
    EXPECT_EQ(m_pItem->QueuedUpdatesCount(), 0u);
    EXPECT_EQ(m_pItem->GetCollectedMultiplierValue(), 1250);
    EXPECT_EQ(m_pItem->GetDailyAttempts(), (std::pair<int32_t, int32_t>{2, 5}));
    EXPECT_EQ(m_pItem->GetRecentMultipers(), std::vector<int>{250}) << "the campaign's list, as the server sent it";
}

} // namespace
