/*
 * Checks a set of named text values: adding, replacing, walking through the names in order, and
 * merging one set into another. Numbers and flags go in as text and are read back as text. The
 * walk keeps its place in the caller's name alone, so that name must go unchanged into the next
 * call.
 */
#include "shared/variant/CKtvParameterSet.h"

#include <gtest/gtest.h>

#include <vector>

using Str = TKtvString<char>;

TEST(CKtvParameterSetTest, AddKeepsFirstValueAndSetReplaces)
{
    CKtvParameterSet set;
    EXPECT_FALSE(set.AddParameter("", Str("v")));
    EXPECT_FALSE(set.AddParameter("", 5));
    EXPECT_FALSE(set.SetParameter("", "v"));
    EXPECT_TRUE(set.IsEmpty());

    EXPECT_TRUE(set.AddParameter("k", Str("first")));
    EXPECT_FALSE(set.AddParameter("k", "second"));
    // The int form reports success for a present name but still changes nothing.
    EXPECT_TRUE(set.AddParameter("k", 7));
    Str value;
    ASSERT_TRUE(set.GetParameter("k", value));
    EXPECT_EQ(value, "first");

    EXPECT_TRUE(set.SetParameter("k", "third"));
    ASSERT_TRUE(set.GetParameter("k", value));
    EXPECT_EQ(value, "third");

    EXPECT_TRUE(set.AddParameter("n", -42));
    EXPECT_TRUE(set.AddParameter("t", true));
    EXPECT_TRUE(set.AddParameter("f", false));
    // Null is stored as an empty text; the cast selects the overload for character pointers.
    EXPECT_TRUE(set.AddParameter("z", static_cast<char const*>(nullptr)));
    struct {
        char const* name;
        // Numbers become decimal text and flags "1" or "0".
        char const* value;
    } const expected[] = {{"n", "-42"}, {"t", "1"}, {"f", "0"}, {"z", ""}};
    for (auto const& e : expected) {
        ASSERT_TRUE(set.GetParameter(e.name, value)) << e.name;
        EXPECT_EQ(value, e.value) << e.name;
    }

    value = "untouched";
    EXPECT_FALSE(set.GetParameter("missing", value));
    EXPECT_EQ(value, "untouched");
    EXPECT_TRUE(set.RemoveParameter("k"));
    EXPECT_FALSE(set.RemoveParameter("k"));
}

TEST(CKtvParameterSetTest, IteratesNamesInByteOrder)
{
    CKtvParameterSet set;
    Str name;
    EXPECT_FALSE(set.GetNextParameterName(name));

    for (char const* n : {"a", "B", "b", "A1"})
        set.AddParameter(n, "v");
    std::vector<Str> visited;
    // An empty name starts the walk at the first entry.
    name.clear();
    while (set.GetNextParameterName(name))
        visited.push_back(name);
    EXPECT_EQ(visited, (std::vector<Str>{"A1", "B", "a", "b"}));
    EXPECT_EQ(name, "b");  // after the last name the name is left as it was

    // An unknown name does not continue at the next greater one, so removing the current name
    // during a walk would end it.
    name = "not-there";
    EXPECT_FALSE(set.GetNextParameterName(name));
    EXPECT_EQ(set.GetNextParameter("B")->first, "a");
    EXPECT_EQ(set.GetNextParameter("zz"), set.GetParameters().end());
}

TEST(CKtvParameterSetTest, CopyReplacesEqualNamesAndKeepsOthers)
{
    CKtvParameterSet target, source;
    target.AddParameter("keep", "1");
    target.AddParameter("same", "old");
    source.AddParameter("same", "new");
    source.AddParameter("added", "2");
    // The result counts the entries of the source, replaced and new alike.
    EXPECT_EQ(target.Copy(source), 2);
    Str value;
    ASSERT_TRUE(target.GetParameter("same", value));
    EXPECT_EQ(value, "new");
    EXPECT_TRUE(target.GetParameter("keep", value));
    EXPECT_TRUE(target.GetParameter("added", value));
    // Copying a set into itself counts its three entries and leaves the size as it was.
    EXPECT_EQ(target.Copy(target), 3);
    EXPECT_EQ(target.GetParameters().size(), 3u);
}
