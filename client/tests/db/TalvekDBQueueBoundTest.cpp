// The database's queue under a flood: while its thread is held in one message, the queue takes messages up to its
// bound and drops the rest with one log line for the burst; what it took is handled in order, and once it drains
// the next message is taken, ends the burst with its count, and is handled.

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "client/tests/support/CTalvekDBSuite.h"
#include "pokerlib/app/PokerLibMessageIds.h"
#include "pokerlib/db/CKtvPokerDBServerRequests.h"
#include "pokerlib/tests/support/CCapturedBossLog.h"

using namespace ktvpokerlib;

namespace {

// A record as the message handler posts it.
CKtvVariant QueueRecord(const char* pszMessage)
{
    auto spRecord = std::make_shared<CKtvVariant>();
    spRecord->AddToMap("data", ktvpokertest::Json(pszMessage));
    spRecord->AddToMap("handMsg", false);
    return CKtvVariant(spRecord);
}

// An open buy-in of the cash table instance: handling it moves the instance counter past it.
CKtvVariant BuyIn(const char* pszInstance)
{
    return QueueRecord((std::string(R"({"tags":["getbuyins","ok"],"payLoad":{"buyins":[[")") + pszInstance +
                        R"(",1,2,0]]}})")
                           .c_str());
}

class TalvekDBQueueBoundTest : public ktvclienttest::CTalvekDBSuite {
protected:
    void SetUp() override
    {
        CTalvekDBSuite::SetUp();
        // The count request of "acknotis" holds the database's thread until the test lets it go.
        CKtvPokerDBServerRequests::SetSender([this](const TKtvString<char>&, const TKtvString<char>&) {
            std::unique_lock<std::mutex> lock(m_mutex);
            m_bHeld = true;
            m_cv.notify_all();
            m_cv.wait(lock, [this] { return m_bReleased; });
            return true;
        });
    }
    void TearDown() override
    {
        Release();
        CTalvekDBSuite::TearDown();
        CKtvPokerDBServerRequests::SetSender(nullptr);
    }
    void Enqueue(const CKtvVariant& record)
    {
        m_spDb->OnMessage(nullptr, ZRM_KTVPOKERLIB_XMPP_MESSAGE_RECEIVED, record);
    }
    ::testing::AssertionResult HoldTheThread()
    {
        Enqueue(QueueRecord(R"({"tags":["acknotis"],"payLoad":{}})"));
        std::unique_lock<std::mutex> lock(m_mutex);
        if (m_cv.wait_for(lock, std::chrono::seconds(30), [this] { return m_bHeld; }))
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "the thread never handled the message";
    }
    void Release()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_bReleased = true;
        m_cv.notify_all();
    }
    ::testing::AssertionResult WaitDrained()
    {
        const auto tpEnd = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (m_spDb->GetQueuedMessageCount() > 0 && std::chrono::steady_clock::now() < tpEnd)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        // The last message taken may still be in its table: routing one more synchronously waits for it.
        m_spDb->HandleXmppMessage(nullptr);
        if (m_spDb->GetQueuedMessageCount() == 0)
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << m_spDb->GetQueuedMessageCount() << " messages never handled";
    }
    std::string NextInstance() { return m_spDb->GetNextUniqueInstance(false).c_str(); }

    std::mutex m_mutex;
    std::condition_variable m_cv;
    bool m_bHeld = false;
    bool m_bReleased = false;
};

TEST_F(TalvekDBQueueBoundTest, AFloodPastTheBoundKeepsTheOldestAndLogsTheBurstOnce)
{
    constexpr size_t BOUND = CTalvekDB::MAX_QUEUED_MESSAGES;
    constexpr size_t OVER = 1000;
    const std::string strName = "database messages";
    ktvpokertest::CCapturedBossLog log;
    m_spDb->SeedInstanceCounter(0);
    ASSERT_TRUE(HoldTheThread());
    // The held message counts: the queue takes BOUND - 1 more, the last of them a buy-in, and refuses the rest.
    const CKtvVariant unrouted = QueueRecord(R"({"tags":["nosuchrow"],"payLoad":{}})");
    for (size_t i = 0; i < BOUND - 2; ++i)
        Enqueue(unrouted);
    Enqueue(BuyIn("cg200000"));
    const CKtvVariant refused = BuyIn("cg300000");
    for (size_t i = 0; i < OVER; ++i)
        Enqueue(refused);
    EXPECT_EQ(m_spDb->GetQueuedMessageCount(), BOUND);
    const std::string strFull =
        strName + ": " + std::to_string(BOUND) + " messages wait; newer ones are dropped until it drains";
    EXPECT_EQ(log.LinesContaining(strName), std::vector<std::string>{strFull});

    Release();
    ASSERT_TRUE(WaitDrained());
    // The last message taken was handled; none of those refused was.
    EXPECT_EQ(NextInstance(), "cg200002");
    Enqueue(BuyIn("cg400000"));
    ASSERT_TRUE(WaitDrained());
    EXPECT_EQ(NextInstance(), "cg400002");
    EXPECT_EQ(log.LinesContaining(strName),
              (std::vector<std::string>{strFull, strName + ": " + std::to_string(OVER) + " messages were dropped"}));
}

// A disconnection while the queue refuses messages empties it: the burst ends there, with its count.
TEST_F(TalvekDBQueueBoundTest, AResetEndsTheBurstAndTheQueueTakesMessagesAgain)
{
    ktvpokertest::CCapturedBossLog log;
    m_spDb->SeedInstanceCounter(0);
    ASSERT_TRUE(HoldTheThread());
    const CKtvVariant unrouted = QueueRecord(R"({"tags":["nosuchrow"],"payLoad":{}})");
    for (size_t i = 0; i < CTalvekDB::MAX_QUEUED_MESSAGES + 3; ++i)
        Enqueue(unrouted);
    Release();
    m_spDb->OnMessage(nullptr, ZRM_KTVPOKERLIB_XMPP_USER_DISCONNECTED, {});
    EXPECT_EQ(m_spDb->GetQueuedMessageCount(), 0u);
    const std::vector<std::string> vecLines = log.LinesContaining("database messages");
    ASSERT_EQ(vecLines.size(), 2u);
    EXPECT_EQ(vecLines[1], "database messages: 4 messages were dropped");
    Enqueue(BuyIn("cg500000"));
    ASSERT_TRUE(WaitDrained());
    EXPECT_EQ(NextInstance(), "cg500002");
}

} // namespace
