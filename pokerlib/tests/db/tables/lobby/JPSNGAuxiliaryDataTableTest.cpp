// Reading the jackpot sit-and-go document: games by key, tags and leaderboard entries by position, answers that
// leave the table as it was, and the delay of the next fetch kept between 30 seconds and a day.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pokerlib/db/tables/lobby/CKtvPokerDBJPSNGAuxiliaryDataTable.h"

namespace ktvpokerlib {
namespace {

using Table = CKtvPokerDBJPSNGAuxiliaryDataTable;

// The table takes the raw bytes of a reply, so the text is copied byte by byte. The returned
// number is the delay before the next fetch in milliseconds, which the interval test compares and
// the other tests ignore.
long long Apply(Table& table, const std::string& strBody)
{
    return table.ApplyAnswer(std::vector<unsigned char>(strBody.begin(), strBody.end()));
}

TEST(JPSNGAuxiliaryDataTable, GamesAreReadByKeyAndEntriesByPosition)
{
    Table table(nullptr);
    // The raw string runs over two source lines. The line break falls between array elements,
    // where JSON allows white space.
    Apply(table, R"({"jpsngs":{"17":{"promotags":["hot",5],"leaderboard":[[1,"alice",5000,9],[3],"skip",[],
                  [-2,"bob",12345678901]]},"x7":{"promotags":["odd"]}}})");
    const auto spGame = table.GetGameAuxiliaryData(17);
    ASSERT_TRUE(spGame);
    EXPECT_EQ(spGame->m_iGameId, 17);
    EXPECT_EQ(spGame->m_vecPromoTags, (std::vector<TKtvString<char>>{"hot", "5"}));
    ASSERT_EQ(spGame->m_vecLeaderboard.size(), 4u) << "an element that is not an array is skipped";
    const auto& first = spGame->m_vecLeaderboard[0];
    EXPECT_EQ(first.m_iValue, 1);
    EXPECT_EQ(first.m_strName, "alice");
    EXPECT_EQ(first.m_llAmount, 5000);
    EXPECT_EQ(first.m_llExtraValue, 9);
    const auto& onlyValue = spGame->m_vecLeaderboard[1];
    EXPECT_EQ(onlyValue.m_iValue, 3);
    EXPECT_TRUE(onlyValue.m_strName.empty());
    EXPECT_EQ(onlyValue.m_llAmount, 0);
    EXPECT_EQ(spGame->m_vecLeaderboard[2].m_iValue, 0) << "an empty array gives the defaults";
    // 12345678901 does not fit in 32 bits, so the amount has to be read as a 64-bit number.
    EXPECT_EQ(spGame->m_vecLeaderboard[3].m_llAmount, 12345678901);
    ASSERT_TRUE(table.GetGameAuxiliaryData(0)) << "a key that is not a number is game 0";
    EXPECT_FALSE(table.GetGameAuxiliaryData(18));
}

TEST(JPSNGAuxiliaryDataTable, ALaterAnswerReplacesOnlyTheGamesItNames)
{
    Table table(nullptr);
    Apply(table, R"({"jpsngs":{"17":{"promotags":["a"]},"18":{"promotags":["b"]}}})");
    const auto spOld17 = table.GetGameAuxiliaryData(17);
    Apply(table, R"({"jpsngs":{"18":{"promotags":["c"]}}})");
    // Both sides are pointers: game 17 must still be the very same record, not an equal copy,
    // since the second answer names game 18 alone.
    EXPECT_EQ(table.GetGameAuxiliaryData(17), spOld17);
    EXPECT_EQ(table.GetGameAuxiliaryData(18)->m_vecPromoTags.at(0), "c");
    EXPECT_EQ(spOld17->m_vecPromoTags.at(0), "a") << "a record lent out never changes";
    // Bodies with no map under "jpsngs": nothing at all, text that does not parse, a root of the
    // wrong kind, a list in place of the map, and a map without the key. Game 18 has to keep the
    // tag "c" through all five.
    for (const char* pszBody : {"", "not json", "[1,2]", R"({"jpsngs":[1]})", R"({"interval":60})"})
        Apply(table, pszBody);
    EXPECT_EQ(table.GetGameAuxiliaryData(18)->m_vecPromoTags.at(0), "c");
    table.Reset();
    EXPECT_FALSE(table.GetGameAuxiliaryData(17));
    EXPECT_FALSE(table.IsRefreshPending());
}

TEST(JPSNGAuxiliaryDataTable, TheNextFetchIsKeptBetweenHalfAMinuteAndADay)
{
    struct SCase {
        const char* pszBody;
        long long nDelayMs;
    };
    // Seconds go in and milliseconds come out: 60 gives 60000, and 90.5 loses its fraction and
    // gives 90000. Zero, negative, non-numeric and absent intervals take the default, while 1 is
    // raised to the minimum. The largest 64-bit value would overflow when multiplied by 1000, yet
    // it must still end at the maximum.
    const SCase cases[] = {
        {R"({"jpsngs":{},"interval":60})", 60000},
        {R"({"interval":0})", Table::kDefaultIntervalMs},
        {R"({"interval":-5})", Table::kDefaultIntervalMs},
        {R"({"interval":1})", Table::kMinIntervalMs},
        {R"({"interval":2147483647})", Table::kMaxIntervalMs},
        {R"({"interval":9223372036854775807})", Table::kMaxIntervalMs},
        {R"({"interval":90.5})", 90000},
        {R"({"interval":"60"})", Table::kDefaultIntervalMs},
        {R"({"jpsngs":{}})", Table::kDefaultIntervalMs},
        {"", Table::kDefaultIntervalMs},
        {"<html>500</html>", Table::kDefaultIntervalMs},
    };
    for (const SCase& c : cases) {
        // A new table per case keeps one interval from affecting the next.
        Table table(nullptr);
        EXPECT_EQ(Apply(table, c.pszBody), c.nDelayMs) << c.pszBody;
    }
}

TEST(JPSNGAuxiliaryDataTable, WithoutConfigurationNothingIsFetched)
{
    Table table(nullptr);
    table.RequestUpdate(CKtvVariant());
    EXPECT_FALSE(table.IsFetching());
    EXPECT_FALSE(table.IsRefreshPending());
}

} // namespace
} // namespace ktvpokerlib
