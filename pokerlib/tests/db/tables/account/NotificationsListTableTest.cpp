// The inbox page and its counters: malformed entries skipped, counters kept when absent, category notifications.

#include <gtest/gtest.h>

#include <mutex>
#include <vector>

#include "pokerlib/db/CKtvPokerDBServerRequests.h"
#include "pokerlib/db/tables/account/CKtvPokerDBNotificationsListTable.h"
#include "pokerlib/tests/support/CBroadcastWitness.h"
#include "pokerlib/tests/support/CFrameworkSuite.h"

using namespace ktvpokerlib;
using ktvpokertest::CBroadcastWitness;
using ktvpokertest::Json;

namespace {

// Checks the inbox list, its counters and the requests for fresh counters. The list and the
// counters arrive in separate answers and are announced under separate ids. The fixture puts its
// own sender in place of the real one, so that what the table asks of the server ends up in a
// vector that the last test reads.
constexpr int LIST_ID = 108709;
constexpr int COUNT_ID = 108710;

class NotificationsListTableTest : public ktvpokertest::CFrameworkSuite {
protected:
    void SetUp() override
    {
        CFrameworkSuite::SetUp();
        m_table.SetBroadcastListUpdateMessageId(LIST_ID);
        m_table.SetBroadcastCountUpdateMessageId(COUNT_ID);
        // The sender is set through a static call and is not tied to the table, so it outlasts
        // this fixture unless it is taken out again. The lock lets it be called from another
        // thread than the test's.
        CKtvPokerDBServerRequests::SetSender([this](const TKtvString<char>& strAction, const TKtvString<char>& strJID) {
            std::lock_guard<std::mutex> lock(m_mutex);
            // Action and address are joined into one text, so a single comparison checks both.
            m_vecRequests.push_back(strAction + "@" + strJID);
            return true;
        });
    }
    // The sender holds this fixture's address; left in place, a later request would write into a
    // destroyed vector.
    void TearDown() override { CKtvPokerDBServerRequests::SetSender(nullptr); }

    CKtvPokerDBNotificationsListTable m_table;
    CBroadcastWitness m_witness;
    std::mutex m_mutex;
    std::vector<std::string> m_vecRequests;
};

TEST_F(NotificationsListTableTest, KeepsWellFormedEntriesInOrder)
{
    // An entry needs at least six values and three numbers in its id list. That drops "short" with
    // five values, "twoids" with two ids and the bare string. Values beyond the sixth are ignored,
    // so "ticket" stays, and the kept entries close up to indexes 0, 1 and 2.
    m_table.Update(Json(R"({"notis":[
        ["promo",11,[1,2,3],0,{"ph":["a",7]},1700000000],
        ["short",12,[1,2,3],0,{}],
        ["twoids",13,[1,2],0,{},1],
        "not an array",
        ["ticket",14,[4,5,6],1,{"other":1},1700000001,"extra"],
        [[1],{"x":1},[{"y":1},[2],3],[9],[],[]]
    ]})"));
    ASSERT_EQ(m_table.GetNotificationsCount(), 3);
    auto spFirst = m_table.GetNotificationRecord(0);
    ASSERT_TRUE(spFirst);
    EXPECT_EQ(spFirst->m_strTag, "promo");
    EXPECT_EQ(spFirst->m_nId, 11);
    EXPECT_EQ(spFirst->m_nSubjectId, 1);
    EXPECT_EQ(spFirst->m_nBodyId, 2);
    EXPECT_EQ(spFirst->m_nThirdId, 3);
    EXPECT_EQ(spFirst->m_nReadFlag, 0);
    ASSERT_EQ(spFirst->m_vecPlaceholders.size(), 2u);
    EXPECT_EQ(spFirst->m_vecPlaceholders[0]->AsString(), "a");
    EXPECT_EQ(spFirst->m_ullTime, 1700000000u);
    // The map of this entry has no "ph", which gives no placeholders and does not drop the entry.
    EXPECT_TRUE(m_table.GetNotificationRecord(1)->m_vecPlaceholders.empty());
    // The entry of wrong kinds everywhere reads as defaults instead of aborting.
    auto spOdd = m_table.GetNotificationRecord(2);
    EXPECT_EQ(spOdd->m_strTag, "");
    EXPECT_EQ(spOdd->m_nId, 0);
    // A read flag of the wrong kind counts as read, so a broken entry does not raise the unread
    // number.
    EXPECT_EQ(spOdd->m_nReadFlag, 1);
    // The indexes just outside 0 to 2 give id 0 and a null record.
    for (int nIndex : {-1, 3}) {
        EXPECT_EQ(m_table.GetNotificationServerId(nIndex), 0);
        EXPECT_FALSE(m_table.GetNotificationRecord(nIndex));
    }
    // Of the three kept entries, "ticket" has flag 1 and the odd one defaults to 1, so 11 alone is
    // unread.
    auto vecUnread = m_table.GetUnreadNotificationsIDs();
    ASSERT_EQ(vecUnread.size(), 1u);
    EXPECT_EQ(vecUnread[0]->AsInt(), 11);
    auto vec = m_witness.Collect();
    ASSERT_EQ(vec.size(), 1u);
    EXPECT_EQ(vec[0].id, LIST_ID);
}

TEST_F(NotificationsListTableTest, ListWithoutAnArrayChangesNothing)
{
    m_table.Update(Json(R"({"notis":[["promo",11,[1,2,3],1,{},1]]})"));
    // Takes away the message of the first list, so that the check after the loop sees what the bad
    // payloads caused.
    m_witness.Collect();
    for (const char* pszPayload : {R"({})", R"({"notis":{"a":1}})", R"({"notis":"x"})", R"([1])"}) {
        m_table.Update(Json(pszPayload));
        EXPECT_EQ(m_table.GetNotificationsCount(), 1) << pszPayload;
    }
    EXPECT_TRUE(m_witness.Collect().empty());
    // Held across the next update, which empties the list, to show that the record does not die
    // with its place in the table.
    auto spKept = m_table.GetNotificationRecord(0);
    // An empty array is a valid list: it replaces the old one and is announced, unlike a missing
    // or wrong "notis".
    m_table.Update(Json(R"({"notis":[]})"));
    EXPECT_EQ(m_table.GetNotificationsCount(), 0);
    EXPECT_EQ(spKept->m_nId, 11) << "a record handed out stays valid";
    EXPECT_EQ(m_witness.Collect().size(), 1u);
}

TEST_F(NotificationsListTableTest, CountersKeepMissingValuesAndAreAlwaysAnnounced)
{
    // Each row starts from the counts the previous one left. A missing counter keeps its value,
    // while one of the wrong kind reads as 0, so the last row turns 5 into 0 but keeps the unread
    // 1.
    const std::pair<const char*, std::pair<int, int>> steps[] = {
        {R"({"notiscount":5,"unreadnotiscount":2})", {5, 2}},
        {R"({"unreadnotiscount":1})", {5, 1}},
        {R"({})", {5, 1}},
        {R"({"notiscount":[3]})", {0, 1}},
    };
    for (const auto& [pszPayload, counts] : steps) {
        m_table.UpdateNotisCount(Json(pszPayload));
        EXPECT_EQ(m_table.GetTotalNotificationsCount(), counts.first) << pszPayload;
        EXPECT_EQ(m_table.GetUnreadNotificationsCount(), counts.second) << pszPayload;
        auto vec = m_witness.Collect();
        ASSERT_EQ(vec.size(), 1u);
        EXPECT_EQ(vec[0].id, COUNT_ID);
        // The message has both counters even if the answer brought one or none.
        CKtvVariant expected;
        expected.AddToMap("totalMessages", counts.first);
        expected.AddToMap("unreadMessages", counts.second);
        EXPECT_EQ(vec[0].payload, expected);
    }
    m_table.Reset();
    EXPECT_EQ(m_table.GetUnreadNotificationsCount(), 0);
    EXPECT_EQ(m_table.GetTotalNotificationsCount(), 0);
    EXPECT_TRUE(m_witness.Collect().empty());
}

TEST_F(NotificationsListTableTest, CategoryNotificationsAskForTheCounters)
{
    // The first three tags trigger a request. The match is exact: another letter case, a longer
    // word and the empty tag ask for nothing.
    for (const char* pszTag : {"ticket", "admin", "system", "Ticket", "tickets", "", "balance"})
        m_table.AddMessage(CKtvVariant(), pszTag);
    std::lock_guard<std::mutex> lock(m_mutex);
    // Three messages give three equal requests; they are not merged into one.
    EXPECT_EQ(m_vecRequests, (std::vector<std::string>{"getnotiscount@notifyjid", "getnotiscount@notifyjid",
                                                      "getnotiscount@notifyjid"}));
}

} // namespace
