/*
 * Passes raw message bodies and sender addresses to the message handler's static entry point and
 * reads what reaches the root window through a recorder registered there. A dropped message leaves
 * nothing to wait for, so the fixture's helper sends a sentinel after the bodies and collects
 * everything up to it; an empty result then means dropped, not late. The sentinel needs a
 * recognised sender too, so a database with the fixture's token must be in place whenever the
 * helper runs. One framework serves the whole suite, while the database and the recorder are new
 * for each test.
 */
#include <atomic>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "framework/window/IWindow.h"
#include "pokerlib/app/PokerLibMessageIds.h"
#include "pokerlib/services/xmpp/CXmppMessageHandler.h"
#include "pokerlib/tests/platform/support/CHeadlessFramework.h"
#include "pokerlib/tests/support/CFakeAppDatabase.h"
#include "pokerlib/tests/support/CMessageRecorder.h"

using ktvpokerlib::CXmppMessageHandler;
using ktvpokerlib::ZRM_KTVPOKERLIB_XMPP_MESSAGE_RECEIVED;
using namespace ktvpokertest;

namespace {

// The domains of these addresses decide which senders the tests expect to be accepted.
// "tourctrljids" is a list, the other keys hold one text each.
constexpr const char* TOKEN = R"({"statusjid":"status@game.example","notifyjid":"notify@game.example",)"
                              R"("tourctrljids":["tour1@tourney.example","tour2@tourney.example"],)"
                              R"("cgctrljid":"cg@game.example","promogamejid":"promo@promo.example",)"
                              R"("slotjid":"slot@slots.example","hhjid":"hh@hands.example"})";
// The token does not name this address; it is accepted through the domain it shares with the
// status service.
constexpr const char* TABLE_JID = "table42@game.example/hand7";
// No test body may use this tag, or collecting would stop too early.
constexpr const char* SENTINEL = R"({"tags":["sentinel"]})";

// The framework once per suite (its main thread is the test thread), a fresh database and recorder per test.
class XmppMessageHandlerTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ms_pFramework = new CHeadlessFramework(); }
    static void TearDownTestSuite()
    {
        // Deletes whichever instance is current, since one test replaces the framework midway.
        delete ms_pFramework;
        ms_pFramework = nullptr;
    }

    void SetUp() override
    {
        // A fatal failure here makes googletest skip the test body, but TearDown still runs.
        ASSERT_TRUE(ms_pFramework->IsUp());
        m_db->m_tokenData.SetTokenJson(TOKEN);
        m_spRecorder = std::make_shared<CMessageRecorder>();
        CHeadlessFramework::RootWindow()->RegisterWindowMessageCallback(m_spRecorder);
        // The counters are static and outlive a test; one test below expects an absolute count of
        // 1.
        CXmppMessageHandler::ResetCounters();
    }
    void TearDown() override
    {
        // The root window can be missing when the framework did not come up. Otherwise the
        // recorder must be taken off, because the window outlives the test.
        if (libzarn::IWindow* pRoot = CHeadlessFramework::RootWindow())
            pRoot->UnregisterWindowMessageCallback(m_spRecorder);
    }

    // The records posted for the bodies, up to and including the sentinel sent after them.
    std::vector<CKtvVariant> Handle(const std::vector<std::string>& vecBodies, const char* pszSender = TABLE_JID)
    {
        for (const std::string& strBody : vecBodies)
            CXmppMessageHandler::HandleMessage(strBody.c_str(), pszSender);
        // Sent from the status service rather than from pszSender, so it arrives, and leaves the
        // dropped count alone, even when pszSender is refused.
        CXmppMessageHandler::HandleMessage(SENTINEL, "status@game.example/1");
        std::vector<CKtvVariant> vecRecords;
        // The recorder may hold other messages as well, so the id, the record pointer and the tag
        // are each checked before the text is compared.
        const auto IsSentinel = [](const CMessageRecorder::SMessage& message) {
            const CKtvVariant* pRecord = message.payload.AsVariantPtr().get();
            const CKtvVariant* pTag = pRecord ? pRecord->GetFromMap("tag") : nullptr;
            return message.id == ZRM_KTVPOKERLIB_XMPP_MESSAGE_RECEIVED && pTag && pTag->AsString() == "sentinel";
        };
        for (const auto& message : m_spRecorder->WaitUntil(IsSentinel)) {
            if (message.id != ZRM_KTVPOKERLIB_XMPP_MESSAGE_RECEIVED)
                continue;
            EXPECT_EQ(message.payload.GetType(), CKtvVariant::Type::VARIANT_PTR);
            // The record is copied out because the recorder is cleared below.
            if (message.payload.AsVariantPtr())
                vecRecords.push_back(*message.payload.AsVariantPtr());
        }
        // Without this, the next call in a loop would find the old sentinel and stop waiting at
        // once.
        m_spRecorder->Clear();
        EXPECT_FALSE(vecRecords.empty()) << "the sentinel did not arrive";
        // back() and pop_back() are undefined on an empty vector. With the sentinel removed, the
        // size is the number of bodies that were posted.
        if (!vecRecords.empty()) {
            EXPECT_EQ(vecRecords.back().GetFromMap("tag")->AsString(), "sentinel");
            vecRecords.pop_back();
        }
        return vecRecords;
    }

    // The pointer is borrowed from the record, so the record must outlive its use.
    static const CKtvVariant* Data(const CKtvVariant& record) { return record.GetFromMap("data"); }

    static CHeadlessFramework* ms_pFramework;
    CScopedAppDatabase m_db;
    std::shared_ptr<CMessageRecorder> m_spRecorder;
};

CHeadlessFramework* XmppMessageHandlerTest::ms_pFramework = nullptr;

// With a null pszBody the body is built from pszTag, so one of the two must be set. bHand is the
// expected value of a key that must be present, while the last three flags say whether a key
// exists at all.
struct SClassificationCase {
    const char* pszBody;
    const char* pszSender;
    const char* pszTag; // null: nothing posted
    bool bHand;
    bool bHandJid;
    bool bTableChat;
    bool bPromoGame;
};

TEST_F(XmppMessageHandlerTest, ClassifiesEveryKindOfMessage)
{
    // "lowbb" counts as a hand message yet carries no "hjid". "spin" is posted from the slot
    // domain but dropped from "promo.example2", which differs from a known domain by one
    // character. "ach" is posted as the first tag, but not when it follows "gettourtickets". The
    // remaining rows without a tag are malformed bodies or unusable tag lists.
    std::vector<SClassificationCase> vecCases = {
        {R"({"tags":["act","x"],"payLoad":{}})", TABLE_JID, "act", true, true, false, false},
        {R"({"tags":["lowbb"]})", TABLE_JID, "lowbb", true, false, false, false},
        {R"({"tags":["emote"],"payLoad":{"instance":"cg000001"}})", TABLE_JID, "emote", false, false, true, false},
        {R"({"tags":["ach"]})", "status@game.example/1", "ach", false, false, false, false},
        {R"({"tags":["getbalance","ok"],"payLoad":{"balance":10}})", "status@game.example/1", "getbalance", false,
         false, false, false},
        {R"({"tags":["promoInfo"],"payLoad":{}})", "promo@promo.example/game", "promoInfo", false, false, false, true},
        {R"({"tags":["spin"]})", "slot@slots.example/r", "spin", false, false, false, true},
        {R"({"tags":["spin"]})", "promo@promo.example2/r", nullptr, false, false, false, false},
        {R"({"tags":["gettourtickets","ach"]})", "status@game.example/1", nullptr, false, false, false, false},
        {R"({"tags":[]})", TABLE_JID, nullptr, false, false, false, false},
        {R"({"tags":"notify"})", TABLE_JID, nullptr, false, false, false, false},
        {R"({"payLoad":{}})", TABLE_JID, nullptr, false, false, false, false},
        {R"({"tags":[5]})", TABLE_JID, nullptr, false, false, false, false},
        {R"({"tags":[""]})", TABLE_JID, nullptr, false, false, false, false},
        {"not json at all", TABLE_JID, nullptr, false, false, false, false},
        {"", TABLE_JID, nullptr, false, false, false, false},
        {"[1, 2]", TABLE_JID, nullptr, false, false, false, false},
        {R"("just a string")", TABLE_JID, nullptr, false, false, false, false},
        {R"({"tags":["act"],"payLoad":)", TABLE_JID, nullptr, false, false, false, false},
    };
    // These tags must mark a hand message and add "hjid" even though the built body has no
    // payload.
    for (const char* pszHandTag :
         {"pturn", "act", "finished", "blinds", "init", "deal", "turn", "flop", "river", "showcards", "manualtb", "antes"})
        vecCases.push_back({nullptr, TABLE_JID, pszHandTag, true, true, false, false});

    for (const SClassificationCase& c : vecCases) {
        // For "flop" this builds {"tags":["flop"]}.
        const std::string strBody = c.pszBody ? c.pszBody : std::string(R"({"tags":[")") + c.pszTag + R"("]})";
        SCOPED_TRACE(strBody + " from " + c.pszSender);
        const std::vector<CKtvVariant> vecRecords = Handle({strBody}, c.pszSender);
        // Moves on to the next row here, since the checks below read the first record.
        if (!c.pszTag) {
            EXPECT_TRUE(vecRecords.empty());
            continue;
        }
        ASSERT_EQ(vecRecords.size(), 1u);
        const CKtvVariant& record = vecRecords[0];
        EXPECT_EQ(record.GetFromMap("tag")->AsString(), c.pszTag);
        // "handMsg" must be there even when false; the table chat and promo game flags show by
        // their presence alone.
        ASSERT_TRUE(record.KeyExists("handMsg"));
        EXPECT_EQ(record.GetFromMap("handMsg")->AsBool(), c.bHand);
        EXPECT_EQ(record.KeyExists("tableChatMsg"), c.bTableChat);
        EXPECT_EQ(record.KeyExists("promogameMsg"), c.bPromoGame);
        const CKtvVariant* pData = Data(record);
        ASSERT_NE(pData, nullptr);
        ASSERT_EQ(pData->GetType(), CKtvVariant::Type::MAP);
        // The whole sender address is kept, including the part after the slash.
        EXPECT_EQ(pData->GetFromMap("fromjid")->AsString(), c.pszSender);
        EXPECT_EQ(pData->KeyExists("hjid"), c.bHandJid);
        if (c.bHandJid) {
            EXPECT_EQ(pData->GetFromMap("hjid")->AsString(), c.pszSender);
        }
        EXPECT_TRUE(pData->KeyExists("tags"));
    }
}

TEST_F(XmppMessageHandlerTest, KeepsEveryTopLevelKeyOfTheMessage)
{
    // Only the first tag becomes the record's "tag", but the full list stays in the data, as do
    // keys such as "extra" and "n".
    const auto vecRecords = Handle({R"({"tags":["cgupdate","x"],"payLoad":{"a":[1,2]},"extra":{"k":"v"},"n":3})"});
    ASSERT_EQ(vecRecords.size(), 1u);
    const CKtvVariant* pData = Data(vecRecords[0]);
    EXPECT_EQ(pData->GetFromMap("extra")->GetFromMap("k")->AsString(), "v");
    EXPECT_EQ(pData->GetFromMap("n")->AsInt(), 3);
    EXPECT_EQ(pData->GetFromMap("payLoad")->GetFromMap("a")->GetSize(), 2u);
    EXPECT_EQ(pData->GetFromMap("tags")->VectorAt(1)->AsString(), "x");
}

TEST_F(XmppMessageHandlerTest, NumbersFlashNotificationsOnlyWithAFlashPopup)
{
    const std::string strFlash = R"({"tags":["notify"],"payLoad":{"popup":{"type":"flash"}}})";
    // All seven bodies are posted, but only the first two get an id. The others have another popup
    // type, a popup that is text, a payload that is a list, no payload, or another tag.
    const auto vecRecords = Handle({strFlash, strFlash, R"({"tags":["notify"],"payLoad":{"popup":{"type":"banner"}}})",
                                    R"({"tags":["notify"],"payLoad":{"popup":"flash"}})",
                                    R"({"tags":["notify"],"payLoad":[1]})", R"({"tags":["notify"]})",
                                    R"({"tags":["other"],"payLoad":{"popup":{"type":"flash"}}})"});
    ASSERT_EQ(vecRecords.size(), 7u);
    // Gives null both for a missing payload and for a payload without the id, so the loop below
    // can treat all five other bodies alike.
    const auto IdOf = [](const CKtvVariant& record) -> const CKtvVariant* {
        const CKtvVariant* pPayload = record.GetFromMap("data")->GetFromMap("payLoad");
        return pPayload && pPayload->KeyExists("clientFlashNotificationId")
                   ? pPayload->GetFromMap("clientFlashNotificationId")
                   : nullptr;
    };
    ASSERT_NE(IdOf(vecRecords[0]), nullptr);
    ASSERT_NE(IdOf(vecRecords[1]), nullptr);
    EXPECT_EQ(IdOf(vecRecords[0])->GetType(), CKtvVariant::Type::INT64);
    // Only the order is compared, so the test does not depend on where the numbering stands when
    // it starts.
    EXPECT_LT(IdOf(vecRecords[0])->AsInt64(), IdOf(vecRecords[1])->AsInt64());
    for (size_t i = 2; i < vecRecords.size(); ++i)
        EXPECT_EQ(IdOf(vecRecords[i]), nullptr) << i;
}

TEST_F(XmppMessageHandlerTest, FlashIdsStayDistinctWhenBothConnectionsHandleAtOnce)
{
    constexpr int PER_THREAD = 200;
    const char* pszFlash = R"({"tags":["notify"],"payLoad":{"popup":{"type":"flash"}}})";
    // Both threads use this function's locals by reference, so they must be joined before it
    // returns.
    std::thread master([&] {
        for (int i = 0; i < PER_THREAD; ++i)
            CXmppMessageHandler::HandleMessage(pszFlash, "notify@game.example/m");
    });
    std::thread monitor([&] {
        for (int i = 0; i < PER_THREAD; ++i)
            CXmppMessageHandler::HandleMessage(pszFlash, "notify@game.example/n");
    });
    // Joined before the first ASSERT: an early return with a joinable thread would end the program
    // through std::terminate.
    master.join();
    monitor.join();
    // Waits for a count instead of a sentinel: two threads with 200 messages each give 400.
    const auto vecMessages = m_spRecorder->WaitFor(ZRM_KTVPOKERLIB_XMPP_MESSAGE_RECEIVED, 2 * PER_THREAD);
    ASSERT_EQ(vecMessages.size(), 2u * PER_THREAD);
    std::set<long long> setIds;
    for (const auto& message : vecMessages)
        setIds.insert(message.payload.AsVariantPtr()
                          ->GetFromMap("data")
                          ->GetFromMap("payLoad")
                          ->GetFromMap("clientFlashNotificationId")
                          ->AsInt64());
    // The set drops duplicates, so a single id given twice would leave 399.
    EXPECT_EQ(setIds.size(), 2u * PER_THREAD);
}

TEST_F(XmppMessageHandlerTest, DropsAndCountsMessagesOfSendersThatAreNoService)
{
    // The same well-formed body goes out in every row, so the sender alone decides the outcome.
    const std::string strLogout = R"({"tags":["notify","nlsessionlimit"],"payLoad":{"logout":true}})";
    struct SSenderCase {
        const char* pszSender;
        bool bAccepted;
    };
    // The domain must equal a service's domain, ignoring case; the part before the "@" may be
    // missing and the part after the slash does not matter. Subdomains, longer names that contain
    // a service domain, the bare parent "example" and an address with two "@" are refused.
    const SSenderCase aCases[] = {
        {"status@game.example/1", true},
        {"STATUS@Game.Example/1", true},
        {"game.example", true},
        {"tour2@tourney.example/x", true},
        {"anything@sub.tables.game.example/r", false},
        {"hh@hands.example", true},
        {"player2@localhost/res", false},
        {"status@game.example.attacker.net/1", false},
        {"status@evilgame.example/1", false},
        {"status@example/1", false},
        {"a@b@game.example", false},
        {"", false},
        {"@/", false},
    };
    for (const SSenderCase& c : aCases) {
        SCOPED_TRACE(c.pszSender);
        // The counter keeps growing from row to row, so each row compares against its own starting
        // value.
        const uint64_t nDroppedBefore = CXmppMessageHandler::GetDroppedSenderCount();
        const auto vecRecords = Handle({strLogout}, c.pszSender);
        EXPECT_EQ(vecRecords.size(), c.bAccepted ? 1u : 0u);
        EXPECT_EQ(CXmppMessageHandler::GetDroppedSenderCount() - nDroppedBefore, c.bAccepted ? 0u : 1u);
    }
}

TEST_F(XmppMessageHandlerTest, ATableGreetingFromADomainThatIsNoServiceDomainNeverReachesATable)
{
    const uint64_t nDroppedBefore = CXmppMessageHandler::GetDroppedSenderCount();
    // The body is a complete greeting, but "tables.example" is not among the token's domains, so
    // the message is dropped and counted before its tags can matter.
    const auto vecRecords =
        Handle({R"({"tags":["hello","init"],"payLoad":{"instance":"sg000001","tid":1001}})"}, "t1001@tables.example/1");
    EXPECT_TRUE(vecRecords.empty());
    EXPECT_EQ(CXmppMessageHandler::GetDroppedSenderCount() - nDroppedBefore, 1u);
}

TEST_F(XmppMessageHandlerTest, WithoutTokenDataNoSenderIsRecognised)
{
    // The database stays installed but reports no token data, which leaves no domain to compare
    // the sender with.
    m_db->m_bHasTokenData = false;
    CXmppMessageHandler::HandleMessage(R"({"tags":["notify"]})", "status@game.example/1");
    EXPECT_EQ(CXmppMessageHandler::GetDroppedSenderCount(), 1u);
    // Restored before the helper runs, because its sentinel must come from a recognised sender.
    m_db->m_bHasTokenData = true;
    EXPECT_TRUE(Handle({}).empty());
}

TEST_F(XmppMessageHandlerTest, FollowsANewDatabaseAndANewRootWindow)
{
    EXPECT_EQ(Handle({R"({"tags":["first"]})"}).size(), 1u);
    // A new database with another token replaces the first: its senders count, the old ones no longer.
    {
        // Takes the place of the fixture's database until the end of this block, after which none
        // is installed.
        CScopedAppDatabase replacement;
        replacement->m_tokenData.SetTokenJson(R"({"statusjid":"status@other.example"})");
        CXmppMessageHandler::HandleMessage(R"({"tags":["old"]})", "status@game.example/1");
        CXmppMessageHandler::HandleMessage(R"({"tags":["new"]})", "status@other.example/1");
        // The helper cannot be used here, as the replacement token does not know its sentinel's
        // sender. "old" was handled before "new", so had it been posted, it would be the first
        // record.
        const auto vecMessages = m_spRecorder->WaitFor(ZRM_KTVPOKERLIB_XMPP_MESSAGE_RECEIVED, 1);
        ASSERT_EQ(vecMessages.size(), 1u);
        EXPECT_EQ(vecMessages[0].payload.AsVariantPtr()->GetFromMap("tag")->AsString(), "new");
        m_spRecorder->Clear();
    }
    // With no database at all nothing is posted.
    CXmppMessageHandler::HandleMessage(R"({"tags":["none"]})", "status@game.example/1");
    // Puts the fixture's own database back, so the senders of its token count again.
    CKtvPokerLibApplicationFactory::SetAppDatabase(m_db.Shared());

    // The framework goes and comes back: the message reaches the new root window.
    CHeadlessFramework::RootWindow()->UnregisterWindowMessageCallback(m_spRecorder);
    delete ms_pFramework;
    // Cleared so that the suite's teardown cannot delete the same framework twice if creating the
    // new one fails.
    ms_pFramework = nullptr;
    // With no framework there is no window to post to, and the call must still return normally.
    CXmppMessageHandler::HandleMessage(R"({"tags":["nowhere"]})", "status@game.example/1");
    ms_pFramework = new CHeadlessFramework();
    ASSERT_TRUE(ms_pFramework->IsUp());
    m_spRecorder->Clear();
    // The earlier registration belonged to the old root window, so the recorder has to be
    // registered on the new one.
    CHeadlessFramework::RootWindow()->RegisterWindowMessageCallback(m_spRecorder);
    const auto vecRecords = Handle({R"({"tags":["again"]})"});
    ASSERT_EQ(vecRecords.size(), 1u);
    EXPECT_EQ(vecRecords[0].GetFromMap("tag")->AsString(), "again");
}

TEST_F(XmppMessageHandlerTest, NullTextsAreIgnored)
{
    // Neither a null body nor a null sender may post anything; the empty result that follows also
    // shows that the handler still delivers the sentinel afterwards.
    CXmppMessageHandler::HandleMessage(nullptr, "status@game.example/1");
    CXmppMessageHandler::HandleMessage(R"({"tags":["x"]})", nullptr);
    EXPECT_TRUE(Handle({}).empty());
}

} // namespace
