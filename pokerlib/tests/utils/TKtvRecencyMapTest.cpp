// Values by key in the order of their last touch: the bound drops the oldest key, a touch makes a key the newest,
// and dropping by time stops at the first newer key.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pokerlib/utils/TKtvRecencyMap.h"

namespace {

using Map = ktvpokerlib::TKtvRecencyMap<std::string, int>;

std::vector<std::string> KeysOldestFirst(Map& map)
{
    std::vector<std::string> keys;
    for (const auto& entry : map.TakeAll())
        keys.push_back(entry.first);
    return keys;
}

TEST(RecencyMapTest, TheBoundDropsTheKeyTouchedLongestAgo)
{
    Map map(3);
    map.Touch("a", 1) = 10;
    map.Touch("b", 2) = 20;
    map.Touch("c", 3) = 30;
    map.Touch("a", 4) += 1; // a is the newest now
    map.Touch("d", 5) = 40; // b goes
    EXPECT_EQ(map.Size(), 3u);
    EXPECT_EQ(map.Find("b"), nullptr);
    ASSERT_NE(map.Find("a"), nullptr);
    EXPECT_EQ(*map.Find("a"), 11);
    EXPECT_EQ(KeysOldestFirst(map), (std::vector<std::string>{"c", "a", "d"}));
    EXPECT_TRUE(map.Empty());
}

TEST(RecencyMapTest, DroppingByTimeTakesTheDueKeysOldestFirstAndStopsAtANewerOne)
{
    Map map(10);
    map.Touch("a", 1);
    map.Touch("b", 5);
    map.Touch("c", 9);
    map.Touch("a", 12); // touched again: no longer due at 9
    std::vector<std::string> dropped;
    map.DropTouchedUntil(9, [&](const std::string& key, int&) { dropped.push_back(key); });
    EXPECT_EQ(dropped, (std::vector<std::string>{"b", "c"}));
    EXPECT_EQ(map.Size(), 1u);
    int value = -1;
    EXPECT_TRUE(map.Take("a", value));
    EXPECT_FALSE(map.Take("a", value));
    map.Erase("nothing");
    EXPECT_TRUE(map.Empty());
}

} // namespace
