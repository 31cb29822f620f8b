// The keys of an assets group: joining order kept through removals from any place and through erasing while
// walking, each key at most once, and the index agreeing with the list after every change.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/assets/CGroupKeys.h"

namespace {

using libzarn::CGroupKeys;
using String = TKtvString<char>;

std::vector<std::string> Walk(const CGroupKeys& keys)
{
    std::vector<std::string> vecKeys;
    for (const String& strKey : keys)
        vecKeys.emplace_back(strKey.c_str());
    return vecKeys;
}

CGroupKeys Of(const std::vector<std::string>& vecKeys)
{
    CGroupKeys keys;
    for (const std::string& strKey : vecKeys)
        keys.Add(strKey.c_str());
    return keys;
}

// Every key walked is found by the index, and the index holds no key the walk missed.
void ExpectConsistent(const CGroupKeys& keys, const std::vector<std::string>& vecAbsent)
{
    for (const std::string& strKey : Walk(keys))
        EXPECT_TRUE(keys.Contains(strKey.c_str())) << strKey;
    for (const std::string& strKey : vecAbsent)
        EXPECT_FALSE(keys.Contains(strKey.c_str())) << strKey;
    EXPECT_EQ(keys.Size(), Walk(keys).size());
    EXPECT_EQ(keys.Empty(), keys.Size() == 0);
}

} // namespace

TEST(GroupKeys, AKeyJoinsOnceAndKeepsItsPlace)
{
    CGroupKeys keys = Of({"a", "b", "c"});
    EXPECT_FALSE(keys.Add("b"));
    EXPECT_FALSE(keys.Add("a"));
    EXPECT_EQ(Walk(keys), (std::vector<std::string>{"a", "b", "c"}));
    ExpectConsistent(keys, {});
}

TEST(GroupKeys, RemovingFromAnyPlaceKeepsTheOthersInOrder)
{
    struct SCase {
        std::vector<std::string> vecRemoved;
        std::vector<std::string> vecLeft;
    };
    const SCase cases[] = {
        {{"c"}, {"a", "b", "d", "e"}},
        {{"a"}, {"b", "c", "d", "e"}},
        {{"e"}, {"a", "b", "c", "d"}},
        {{"b", "d"}, {"a", "c", "e"}},
        {{"e", "a", "c"}, {"b", "d"}},
        {{"a", "b", "c", "d", "e"}, {}},
    };
    for (const SCase& c : cases) {
        CGroupKeys keys = Of({"a", "b", "c", "d", "e"});
        for (const std::string& strKey : c.vecRemoved)
            EXPECT_TRUE(keys.Remove(strKey.c_str())) << strKey;
        EXPECT_EQ(Walk(keys), c.vecLeft);
        ExpectConsistent(keys, c.vecRemoved);
        for (const std::string& strKey : c.vecRemoved)
            EXPECT_FALSE(keys.Remove(strKey.c_str())) << "removed twice: " << strKey;
    }
}

TEST(GroupKeys, ARemovedKeyJoinsAgainAtTheEnd)
{
    CGroupKeys keys = Of({"a", "b", "c"});
    ASSERT_TRUE(keys.Remove("b"));
    EXPECT_TRUE(keys.Add("b"));
    EXPECT_EQ(Walk(keys), (std::vector<std::string>{"a", "c", "b"}));
    ASSERT_TRUE(keys.Remove("b"));
    EXPECT_EQ(Walk(keys), (std::vector<std::string>{"a", "c"}));
    ExpectConsistent(keys, {"b"});
}

TEST(GroupKeys, ErasingWhileWalkingLeavesTheKeysSkipped)
{
    CGroupKeys keys = Of({"a", "b", "c", "d", "e"});
    for (auto it = keys.begin(); it != keys.end();) {
        if (*it == "b" || *it == "e")
            it = keys.Erase(it);
        else
            ++it;
    }
    EXPECT_EQ(Walk(keys), (std::vector<std::string>{"a", "c", "d"}));
    ExpectConsistent(keys, {"b", "e"});
    EXPECT_TRUE(keys.Add("e"));
    EXPECT_EQ(Walk(keys), (std::vector<std::string>{"a", "c", "d", "e"}));
}
