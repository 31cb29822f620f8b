// The hands list against a scripted listener: records read from their wire positions, the refresh merge, the
// chain of pages and where it stops, the days fetched again or not, the request bodies, the sort and the rows.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/lobby/history/CLobbyHistoryPageHandsListDataProvider.h"
#include "client/tests/lobby/history/support/CHandsListTestRig.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/utils/CDateTimeUtil.h"
#include "shared/json/KtvJsonFunctions.h"

namespace handslistproviderunit {
namespace {

using Provider = CLobbyHistoryPageHandsListDataProvider;
using Record = Provider::SHandHistoryRecord;
namespace dbread = ktvpokerlib::dbread;

// Feeds hand-written JSON pages to the provider and checks which records it holds, in what order
// it shows them and which requests it sends. Hand and Page build the answers and Day builds the
// payload for RequestData. A test asks for a day, answers the running request, and may find the
// next one already posted, because a page with a usable continuation triggers it from within the
// answer. Posts accumulate in the shared rig for the whole test, so loops move on to an unused day
// and compare counts with an earlier value.
constexpr uint64_t PAST_DAY = 1700000000;

CKtvVariant Value(const std::string& strJson)
{
    // The parser returns an object, so the text is wrapped under a key; that way arrays and plain
    // strings can be used as test values too.
    CKtvObject object = KtvJsonParse(("{\"v\": " + strJson + "}").c_str());
    CKtvVariant value;
    object.GetParameter("v", value);
    return value;
}

// A hand entry: id, end stack, time, pot, (unused), game id, instance, cards, start stack.
std::string Hand(uint64_t uId, int64_t nEnd = 100, int64_t nPot = 10, int64_t nStart = 100, uint64_t uGame = 7,
                 uint64_t uTime = 0)
{
    // Without a time the id serves as the time, so a higher id is also a newer hand. Hand(30) has
    // end stack 100, time 30, pot 10, game 7 and start stack 100, hence winnings of 0.
    return "[" + std::to_string(uId) + "," + std::to_string(nEnd) + "," + std::to_string(uTime ? uTime : uId) + "," +
           std::to_string(nPot) + ",0," + std::to_string(uGame) + ",\"hh156-t\",\"AhKd\"," + std::to_string(nStart) +
           "]";
}

std::string Page(const std::vector<std::string>& vecHands, const std::string& strNext = "",
                 const std::string& strRefs = R"({"7": "Holdem 1/2"})")
{
    std::string str = R"({"status": "ok", "hands": [)";
    for (size_t i = 0; i < vecHands.size(); ++i)
        str += (i ? "," : "") + vecHands[i];
    str += "], \"refs\": " + strRefs;
    // The continuation is inserted as raw JSON, so a caller can pass 28 for a number or a quoted
    // "27" for text. When it is empty the key is left out entirely, which marks the last page.
    if (!strNext.empty())
        str += ", \"nexthid\": " + strNext;
    return str + "}";
}

std::vector<uint64_t> HeldIds(Provider& provider)
{
    std::vector<uint64_t> vec;
    for (const Record* pRecord : provider.GetHeldRecords())
        vec.push_back(pRecord->m_uHandId);
    return vec;
}

CKtvVariant Day(uint64_t uDay, int nTableType = -1)
{
    CKtvVariant payload;
    payload.AddToMap("selectedDate", static_cast<unsigned long long>(uDay));
    payload.AddToMap("tableType", nTableType);
    return payload;
}

class HandsListDataProviderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The clock stands ten days after PAST_DAY, so that day and those before it count as
        // finished. The fixed time is global and TearDown has to release it for other tests.
        ktvpokerlib::CDateTimeUtil::SetFixedTime(PAST_DAY + 10 * 86400);
        m_upProvider = std::make_unique<Provider>(&m_rig.m_owner);
        // In landscape a filler row is added above 10 hands; in portrait -1 turns it off, and no
        // portrait filler item is defined.
        CKtvObject defs = KtvJsonParse(R"({"hhDataProviderConfig": {"minRecordsForEmptyItem": {"landscape": 10,
            "portrait": -1}}, "hhItemLandscape": {"type": "group"}, "hhItemPortrait": {"type": "group"},
            "hhEmptyBottomItemLandscape": {"type": "group"}})");
        // A fatal failure here makes the framework skip the test body, so no test runs on a
        // provider that is not set up.
        ASSERT_TRUE(m_upProvider->Initialize(&defs, "hh"));
    }
    void TearDown() override
    {
        m_upProvider.reset();
        ktvpokerlib::CDateTimeUtil::SetFixedTime(0);
    }
    // Needs at least one post; back() on an empty list is undefined.
    const CKtvObject& LastBody() { return m_rig.Listener().m_vecPosts.back().body; }
    size_t Posts() { return m_rig.Listener().m_vecPosts.size(); }

    handhistorytest::CHandsListRig m_rig;
    std::unique_ptr<Provider> m_upProvider;
};

TEST(HandHistoryRecord, ReadsTheWirePositions)
{
    // Winnings are position 1 minus position 8: 150 - 100 = 50 and 60 - 100 = -40. Nine positions
    // are required, so the entry without a start stack is refused and its record stays at zero,
    // while a tenth value is ignored. Cards are cut into pairs, and "AhK" leaves the single "K".
    const struct {
        const char* pszEntry;
        bool bTaken;
        uint64_t uId;
        int64_t nWinnings;
        std::vector<std::string> vecCards;
    } cases[] = {
        {R"([11, 150, 1700000100, 40, 99, 7, "t1", "AhKd", 100])", true, 11, 50, {"Ah", "Kd"}},
        {R"([12, 60, 1700000100, 40, 99, 7, "t1", "AhK", 100])", true, 12, -40, {"Ah", "K"}},
        {R"([13, 60, 1700000100, 40, 99, 7, "t1", "", 100, "extra"])", true, 13, -40, {}},
        {R"([14, 60, 1700000100, 40, 99, 7, "t1", "AhKd"])", false, 0, 0, {}},
        {R"({"id": 15})", false, 0, 0, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszEntry);
        Record record;
        EXPECT_EQ(record.Fill(Value(c.pszEntry)), c.bTaken);
        EXPECT_EQ(record.m_uHandId, c.uId);
        EXPECT_EQ(record.m_nWinnings, c.nWinnings);
        ASSERT_EQ(record.m_vecCards.size(), c.vecCards.size());
        for (size_t i = 0; i < c.vecCards.size(); ++i)
            EXPECT_EQ(record.m_vecCards[i].c_str(), c.vecCards[i]);
        if (c.bTaken) {
            EXPECT_EQ(record.m_uTime, 1700000100u);
            EXPECT_EQ(record.m_nTotalPot, 40);
            EXPECT_EQ(record.m_uGameId, 7u) << "position 5, not the unused position 4";
            EXPECT_STREQ(record.m_strInstance.c_str(), "t1");
        }
    }
}

TEST(HandHistoryRecord, CardTexturesAreLowerCaseCodesOfTheCardAlphabetOnly)
{
    // A code must be exactly two characters, a known rank and a known suit, in either case.
    // Anything else gives an empty name and not a partial one.
    const struct {
        const char* pszCard;
        const char* pszTexture;
    } cases[] = {{"Ah", "deck/card-ah"}, {"tc", "deck/card-tc"}, {"K", ""}, {"10h", ""}, {"x7", ""}, {"A?", ""}};
    for (const auto& c : cases)
        EXPECT_STREQ(Provider::GetCardTextureName("deck", c.pszCard).c_str(), c.pszTexture) << c.pszCard;
}

TEST(HandHistoryRecord, CardPiecesKeepTheirExactBytesSoANulNamesNoCardAndMovesNoOther)
{
    const struct {
        std::string strCards;
        std::vector<std::string> vecPieces;
        std::vector<std::string> vecTextures;
    } cases[] = {
        {std::string("\0hKd", 4), {std::string("\0h", 2), "Kd"}, {"", "deck/card-kd"}},
        {std::string("A\0Kd", 4), {std::string("A\0", 2), "Kd"}, {"", "deck/card-kd"}},
        {std::string("Kd\0", 3), {"Kd", std::string("\0", 1)}, {"deck/card-kd", ""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.vecPieces.size());
        // The entry is parsed with empty cards and position 7 is then replaced in place, so the
        // NUL reaches Fill without passing through the JSON parser.
        CKtvVariant entry = Value(R"([21, 150, 1700000100, 40, 99, 7, "t1", "", 100])");
        *entry.VectorAt(7) = CKtvVariant(TKtvString<char>(c.strCards));
        Record record;
        ASSERT_TRUE(record.Fill(entry));
        ASSERT_EQ(record.m_vecCards.size(), c.vecPieces.size());
        for (size_t i = 0; i < c.vecPieces.size(); ++i) {
            // Compared by data and size, since a comparison through c_str() would stop at the NUL
            // and accept a shortened piece.
            EXPECT_EQ(std::string(record.m_vecCards[i].data(), record.m_vecCards[i].size()), c.vecPieces[i]) << i;
            EXPECT_STREQ(Provider::GetCardTextureName("deck", record.m_vecCards[i]).c_str(), c.vecTextures[i].c_str())
                << i;
        }
    }
}

TEST_F(HandsListDataProviderTest, ThreePagesArriveAsThreeRequestsAndATextContinuationEndsTheChain)
{
    EXPECT_TRUE(m_upProvider->RequestData(Day(PAST_DAY)));
    ASSERT_EQ(Posts(), 1u);
    EXPECT_EQ(m_rig.Listener().m_vecPosts[0].strUrl, "https://hh156.test/api/poker/handhistory/gethands");
    // The number 28 makes the provider post the second request itself; the test calls RequestData
    // just once.
    m_rig.Listener().Answer(Page({Hand(30), Hand(29)}, "28"));
    EXPECT_EQ(m_upProvider->GetCount(), 2);
    ASSERT_EQ(Posts(), 2u);
    m_rig.Listener().Answer(Page({Hand(28), Hand(27)}, "26"));
    EXPECT_EQ(m_upProvider->GetCount(), 4);
    ASSERT_EQ(Posts(), 3u);
    m_rig.Listener().Answer(Page({Hand(26)}, "\"27\""));
    EXPECT_EQ(Posts(), 3u) << "a text continuation ends the chain";
    EXPECT_EQ(HeldIds(*m_upProvider), (std::vector<uint64_t>{30, 29, 28, 27, 26}));
    EXPECT_TRUE(m_upProvider->IsDayComplete());
    // The owner hears of each page separately, so hands can be shown before the chain is finished.
    EXPECT_EQ(m_rig.m_owner.m_nUpdates, 3);
    EXPECT_EQ(m_rig.m_owner.m_nErrors, 0);
}

TEST_F(HandsListDataProviderTest, RequestBodiesCarryTheTableTypeAndContinuationAsTheServiceExpects)
{
    m_rig.m_spDatabase->m_settings.Set("language", CKtvVariant("de_DE"));
    // Type -1 is left out of a first request but sent as -1 in the follow-up. The last step shows
    // that 0 is sent in a first request, so it must not be treated as unset.
    m_upProvider->RequestData(Day(PAST_DAY, -1));
    CKtvVariant value;
    EXPECT_FALSE(LastBody().GetParameter("tabletype", value)) << "no table type in a first request at -1";
    EXPECT_FALSE(LastBody().GetParameter("hid", value));
    ASSERT_TRUE(LastBody().GetParameter("stime", value));
    EXPECT_EQ(value.AsUInt64(), PAST_DAY);
    ASSERT_TRUE(LastBody().GetParameter("locale", value));
    EXPECT_STREQ(value.AsString().c_str(), "de_DE");
    ASSERT_TRUE(LastBody().GetParameter("playerid", value));
    EXPECT_STREQ(value.AsString().c_str(), "hh156-player");
    ASSERT_TRUE(LastBody().GetParameter("ketratoken", value));
    EXPECT_STREQ(value.AsString().c_str(), "hh156-token");
    m_rig.Listener().Answer(Page({Hand(30)}, "29"));
    ASSERT_TRUE(LastBody().GetParameter("tabletype", value)) << "follow-ups always carry it";
    EXPECT_EQ(value.AsInt(), -1);
    ASSERT_TRUE(LastBody().GetParameter("hid", value));
    EXPECT_EQ(value.AsUInt64(), 29u);

    m_upProvider->RequestData(Day(PAST_DAY - 86400, 0));
    ASSERT_TRUE(LastBody().GetParameter("tabletype", value));
    EXPECT_EQ(value.AsInt(), 0);
}

TEST_F(HandsListDataProviderTest, AFinishedPastDayIsNotRequestedAgainButAFailedOrCancelledFirstPageIs)
{
    m_upProvider->RequestData(Day(PAST_DAY));
    m_rig.Listener().Answer(Page({Hand(30)}));
    ASSERT_EQ(Posts(), 1u);
    // The result does not tell whether a request was sent: here it is false with no post, and
    // further down it is false for a day that is fetched again. The number of posts is what
    // decides.
    EXPECT_FALSE(m_upProvider->RequestData(Day(PAST_DAY)));
    EXPECT_EQ(Posts(), 1u) << "the day is complete";

    // Three ways to lose the first page: a cancel by the caller, an HTTP error and a refusal
    // inside a normal answer. None of them may mark the day as complete.
    const struct {
        const char* pszName;
        std::function<void(handhistorytest::CScriptedListener&, Provider&)> fnLose;
    } cases[] = {
        {"cancelled", [](handhistorytest::CScriptedListener&, Provider& p) { p.CancelActivities(); }},
        {"failed", [](handhistorytest::CScriptedListener& l, Provider&) { l.Answer("{}", 500); }},
        {"refused", [](handhistorytest::CScriptedListener& l, Provider&) { l.Answer(R"({"status": "error"})"); }},
    };
    uint64_t uDay = PAST_DAY - 86400;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszName);
        // Each case takes another day, so neither the completed PAST_DAY nor an earlier case
        // affects it.
        uDay -= 86400;
        EXPECT_TRUE(m_upProvider->RequestData(Day(uDay)));
        const size_t nBefore = Posts();
        c.fnLose(m_rig.Listener(), *m_upProvider);
        EXPECT_FALSE(m_upProvider->IsDayComplete());
        EXPECT_FALSE(m_upProvider->RequestData(Day(uDay)));
        ASSERT_EQ(Posts(), nBefore + 1) << "the day is fetched again";
        m_rig.Listener().Answer(Page({Hand(30), Hand(20)}));
        EXPECT_EQ(HeldIds(*m_upProvider), (std::vector<uint64_t>{30, 20}));
    }
    EXPECT_EQ(m_rig.m_owner.m_nErrors, 2) << "a cancel is silent, the two failures are shown";
}

TEST_F(HandsListDataProviderTest, TheChainStopsWhenTheServerRepeatsItselfOrAddsNothing)
{
    // Each chain would go on forever if the continuation alone were trusted. Entries that are too
    // short or no arrays add no record, so such a page counts as empty.
    const struct {
        const char* pszName;
        std::vector<std::string> vecPages;
        size_t nPosts;
    } cases[] = {
        {"the same continuation", {Page({Hand(30)}, "29"), Page({Hand(29)}, "29")}, 2},
        {"an empty page with a continuation", {Page({Hand(30)}, "29"), Page({}, "28")}, 2},
        {"entries that are not hands", {Page({Hand(30)}, "29"), Page({"[1, 2]", "\"x\""}, "28")}, 2},
    };
    uint64_t uDay = PAST_DAY;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszName);
        uDay -= 86400;
        m_upProvider->RequestData(Day(uDay));
        const size_t nFirst = Posts();
        for (const std::string& strPage : c.vecPages)
            m_rig.Listener().Answer(strPage);
        // nFirst already includes the first request, and the 1 brings it back into the count:
        // first page plus one follow-up gives 2.
        EXPECT_EQ(Posts() - nFirst + 1, c.nPosts);
        EXPECT_TRUE(m_upProvider->IsDayComplete());
        // The continuation offered last is dropped, so nothing can take up the stopped chain
        // later.
        EXPECT_EQ(m_upProvider->GetNextPageId(), 0u);
    }
}

TEST_F(HandsListDataProviderTest, AStaleAnswerChangesNothing)
{
    m_upProvider->RequestData(Day(PAST_DAY));
    // Keeps the callback of the first day's request, which the request for the second day then
    // replaces.
    const auto fnStale = m_rig.Listener().TakeCompletion();
    m_upProvider->RequestData(Day(PAST_DAY - 86400));
    m_rig.Listener().Answer(Page({Hand(50)}));
    // The first day's answer arrives late, through the callback of its own request.
    m_rig.Listener().SetResponse(Page({Hand(90), Hand(80)}, "70"));
    // The late page also offers continuation 70, so the unchanged count proves that it is not
    // followed either.
    const size_t nPosts = Posts();
    fnStale(&m_rig.Listener(), 200);
    EXPECT_EQ(HeldIds(*m_upProvider), (std::vector<uint64_t>{50}));
    EXPECT_EQ(Posts(), nPosts);
}

TEST_F(HandsListDataProviderTest, TodayIsRefreshedWithoutDuplicatesNewestFirst)
{
    const uint64_t uToday = Provider::GetTodayStart();
    EXPECT_TRUE(m_upProvider->RequestData(Day(uToday)));
    m_rig.Listener().Answer(Page({Hand(50), Hand(40), Hand(30)}));
    EXPECT_FALSE(m_upProvider->RequestData(Day(uToday)));
    ASSERT_EQ(Posts(), 2u) << "today is asked again";
    CKtvVariant value;
    // The refresh starts again from the newest hand, so it carries no continuation id.
    EXPECT_FALSE(LastBody().GetParameter("hid", value));
    m_rig.Listener().Answer(Page({Hand(60), Hand(55), Hand(50), Hand(45), Hand(40), Hand(10)}));
    // Hands 50 and 40 are in both pages and appear once, and 45 goes between them. Hand 30 stays
    // although the new page lacks it, and the older 10 ends up behind it.
    EXPECT_EQ(HeldIds(*m_upProvider), (std::vector<uint64_t>{60, 55, 50, 45, 40, 30, 10}));
}

TEST_F(HandsListDataProviderTest, RowsCountTheBottomFillerPastTheThreshold)
{
    // The threshold itself gets no filler: 10 hands make 10 rows, while 11 make 12.
    const struct {
        int nHands;
        int nRows;
    } cases[] = {{0, 0}, {10, 10}, {11, 12}};
    uint64_t uDay = PAST_DAY;
    for (const auto& c : cases) {
        uDay -= 86400;
        m_upProvider->RequestData(Day(uDay));
        std::vector<std::string> vecHands;
        for (int i = 0; i < c.nHands; ++i)
            vecHands.push_back(Hand(static_cast<uint64_t>(100 - i)));
        m_rig.Listener().Answer(Page(vecHands));
        EXPECT_EQ(m_upProvider->GetCount(), c.nRows) << c.nHands << " hands";
        if (c.nRows > c.nHands) {
            // The filler has view type 1 and is the row right after the last hand; with 11 hands
            // that is row 11.
            EXPECT_EQ(m_upProvider->GetItemViewType(c.nHands), 1);
            EXPECT_EQ(m_upProvider->GetItemViewType(c.nHands - 1), 0);
        }
    }
    // The 11 hands of the last case are still held, so only the filler disappears from the count.
    EXPECT_TRUE(m_upProvider->NotifyOrientationChanged(1));
    EXPECT_EQ(m_upProvider->GetCount(), 11) << "no filler in portrait";
    EXPECT_EQ(m_rig.m_owner.m_nUpdates, 3) << "an empty day is a change too";
}

TEST_F(HandsListDataProviderTest, SortsByEachColumnStablyAndTheDirectionOnlyRemapsPositions)
{
    m_upProvider->RequestData(Day(PAST_DAY));
    // id, end, pot, start: winnings 30, -20, 0, 30.
    m_rig.Listener().Answer(Page({Hand(4, 130, 5, 100, 7, 1000), Hand(3, 80, 50, 100, 7, 3000),
                                  Hand(2, 100, 5, 100, 7, 2000), Hand(1, 130, 20, 100, 7, 4000)}));
    // Column 0 sorts by time, 1 by pot and 2 by winnings, largest first. Equal values keep the
    // held order: hands 4 and 2 both have pot 5, and 4 stays ahead. The unknown column 7 gives the
    // held order, and the repeated column 0 shows that earlier sorts leave no trace.
    const struct {
        int nColumn;
        std::vector<uint64_t> vecOrder;
    } cases[] = {{0, {1, 3, 2, 4}}, {1, {3, 1, 4, 2}}, {2, {4, 1, 2, 3}}, {7, {4, 3, 2, 1}}, {0, {1, 3, 2, 4}}};
    for (const auto& c : cases) {
        SCOPED_TRACE("column " + std::to_string(c.nColumn));
        m_upProvider->SetSortParameters(c.nColumn, false);
        for (bool bReversed : {false, true}) {
            m_upProvider->SetSortParameters(c.nColumn, bReversed);
            for (size_t p = 0; p < c.vecOrder.size(); ++p) {
                const Record* pRecord = m_upProvider->GetHandRecordData(static_cast<int>(p));
                ASSERT_NE(pRecord, nullptr);
                // Reversed reads the same order from the end, so ties turn round too: column 1
                // becomes 2, 4, 1, 3.
                EXPECT_EQ(pRecord->m_uHandId, c.vecOrder[bReversed ? c.vecOrder.size() - 1 - p : p]);
            }
        }
    }
    // Positions outside the four hands give null on both sides, so callers have to check the
    // result.
    EXPECT_EQ(m_upProvider->GetHandRecordData(4), nullptr);
    EXPECT_EQ(m_upProvider->GetHandRecordData(-1), nullptr);
}

TEST_F(HandsListDataProviderTest, GameNamesOfRefsFilterTheShownHands)
{
    m_upProvider->RequestData(Day(PAST_DAY));
    m_rig.Listener().Answer(Page({Hand(4, 100, 5, 100, 7), Hand(3, 100, 5, 100, 8), Hand(2, 100, 5, 100, 0)}, "",
                                 R"({"7": "Omaha", "8": "Holdem", "9": "Omaha", "x7": "Odd"})"));
    const auto mapNames = m_upProvider->GetRefrerences();
    // Four refs make three names, because Omaha stands for both 7 and 9.
    ASSERT_EQ(m_upProvider->GetReferencesCount(), 3u);
    CKtvVariant payload = Day(PAST_DAY);
    const struct {
        const char* pszName;
        std::vector<uint64_t> vecShown;
    } cases[] = {{"Omaha", {4}}, {"Holdem", {3}}, {"Odd", {2}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszName);
        ASSERT_TRUE(mapNames.count(c.pszName));
        payload.AddToMap("buyIn", mapNames.at(c.pszName));
        m_upProvider->RequestData(payload);
        std::vector<uint64_t> vecShown;
        // Three hands are below the filler threshold, so every row has a record and the pointer
        // can be used without a check.
        for (int p = 0; p < m_upProvider->GetCount(); ++p)
            vecShown.push_back(m_upProvider->GetHandRecordData(p)->m_uHandId);
        EXPECT_EQ(vecShown, c.vecShown) << "a key that is no number stands for game 0";
    }
    EXPECT_EQ(Posts(), 1u) << "changing only the game filter sends nothing";
}

TEST_F(HandsListDataProviderTest, RecordsArePooledAcrossClears)
{
    m_upProvider->RequestData(Day(PAST_DAY));
    m_rig.Listener().Answer(Page({Hand(4), Hand(3)}));
    // The address is kept to see whether the object itself comes back; the record survives the
    // clear and is handed out again, not freed.
    const Record* pFirst = m_upProvider->GetHeldRecords()[0];
    m_upProvider->ClearCachedData();
    EXPECT_EQ(m_upProvider->GetHeldCount(), 0u);
    EXPECT_EQ(m_upProvider->GetCount(), 0);
    Record* pReused = m_upProvider->GetNextAvailableRecord();
    EXPECT_EQ(pReused, pFirst);
    // The old values must be gone, otherwise a reused record could show the id or cards of an
    // earlier hand.
    EXPECT_EQ(pReused->m_uHandId, 0u) << "reset before reuse";
    EXPECT_TRUE(pReused->m_vecCards.empty());
}

} // namespace
} // namespace handslistproviderunit
