// Reading server values of every kind never aborts: containers where scalars are expected read as absent.

#include <gtest/gtest.h>

#include <iterator>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/tests/support/CBroadcastWitness.h"

namespace dbread = ktvpokerlib::dbread;
using ktvpokertest::Json;

namespace {

// Checks the readers that turn server values into numbers, strings and entries, feeding them
// parsed JSON. Find and At step into a container and answer null when there is nothing to step
// into; the scalar readers accept that null and fall back to their default, so lookups can be
// chained without checks between them. FindEach is measured against Find on random maps, and the
// hex parser must leave its output alone on failure.
struct SReadCase {
    const char* pszJson; // {"v": ...}
    int32_t nInt;
    int64_t nInt64;
    const char* pszString;
    bool bScalar;
};

TEST(DBValueReadersTest, ReadsEveryKindWithoutAborting)
{
    // The default is -1 for numbers and "dflt" for strings, so a fallback can be told from a value
    // read as 0 or empty. Text "15" reads as a number and true reads as 1. A null value and a
    // missing "v" give the same answers as a container.
    const SReadCase cases[] = {
        {R"({"v":42})", 42, 42, "42", true},
        {R"({"v":-7})", -7, -7, "-7", true},
        {R"({"v":"15"})", 15, 15, "15", true},
        {R"({"v":true})", 1, 1, "true", true},
        {R"({"v":[1,2]})", -1, -1, "dflt", false},
        {R"({"v":{"a":1}})", -1, -1, "dflt", false},
        {R"({"v":null})", -1, -1, "dflt", false},
        {R"({"w":1})", -1, -1, "dflt", false},
        {R"({"v":9223372036854775807})", -1, INT64_MAX, "9223372036854775807", true},
    };
    for (const SReadCase& c : cases) {
        SCOPED_TRACE(c.pszJson);
        const CKtvVariant value = Json(c.pszJson);
        const CKtvVariant* p = dbread::Find(value, "v");
        EXPECT_EQ(dbread::IsScalar(p), c.bScalar);
        EXPECT_EQ(dbread::Int64(p, -1), c.nInt64);
        // Leaves out the one scalar row with nInt -1: INT64_MAX does not fit in 32 bits, so the
        // test makes no claim about what Int gives for it. The rows without a scalar are still
        // checked, where -1 is the default.
        if (c.nInt != -1 || !c.bScalar) {
            EXPECT_EQ(dbread::Int(p, -1), c.nInt);
        }
        EXPECT_EQ(dbread::String(p, "dflt"), c.pszString);
    }
}

TEST(DBValueReadersTest, FindAndAtAnswerNullOutsideTheirContainer)
{
    const CKtvVariant array = Json(R"([1,[2],{"k":3}])");
    EXPECT_EQ(dbread::Find(array, "k"), nullptr);          // not a map
    EXPECT_EQ(dbread::At(array, 3), nullptr);              // past the end
    EXPECT_EQ(dbread::At(*dbread::At(array, 0), 0), nullptr); // a scalar is no vector
    // Without a second argument the default is 0.
    EXPECT_EQ(dbread::Int(dbread::At(array, 1)), 0);       // a vector where a number is expected
    EXPECT_EQ(dbread::Int(dbread::Find(*dbread::At(array, 2), "k")), 3);
    EXPECT_EQ(dbread::VectorSize(dbread::At(array, 1)), 1u);
    EXPECT_EQ(dbread::VectorSize(nullptr), 0u);
}

// The walk of a small map and the search of a larger one give for each key what Find gives: maps of 0 to 12
// entries whose names share prefixes, keys present and absent, repeated, and more keys than places.
TEST(DBValueReadersTest, FindEachGivesWhatFindGivesForEveryKey)
{
    const std::string_view names[] = {"a", "al", "alias", "aliasx", "amount", "initials", "b", "id", "", "z"};
    // A fixed seed gives the same 400 maps in each run, so the world number in a failure message
    // is enough to find the case again.
    std::mt19937 random(20270103);
    for (int nWorld = 0; nWorld < 400; ++nWorld) {
        CKtvVariant map(CKtvVariant::VariantMap{});
        const int nEntries = static_cast<int>(random() % 13);
        for (int i = 0; i < nEntries; ++i) {
            const std::string_view name = names[random() % std::size(names)];
            // Names may repeat, so a map can end up with fewer entries than nEntries; the trace
            // below therefore prints the real size.
            map.AddToMap(std::string(name).c_str(), CKtvVariant(static_cast<int32_t>(i)));
        }
        std::vector<std::string_view> vecKeys(1 + random() % 4);
        for (std::string_view& key : vecKeys)
            key = names[random() % std::size(names)];
        // About one time in four there is one place fewer than keys. With a single key that leaves
        // no place at all, and FindEach must then write nothing.
        const size_t nPlaces = vecKeys.size() - (random() % 4 == 0 ? 1 : 0);
        // Each place starts as the address of the map itself, which is neither null nor an entry,
        // so a place that FindEach forgets to write differs from what Find answers.
        std::vector<const CKtvVariant*> vecValues(nPlaces, &map);
        dbread::FindEach(map, vecKeys, vecValues);
        SCOPED_TRACE(testing::Message() << "world " << nWorld << ", " << map.AsMap().size() << " entries");
        // Compares addresses, not values: both must give the same entry inside the map, or both
        // null.
        for (size_t i = 0; i < nPlaces; ++i)
            EXPECT_EQ(vecValues[i], dbread::Find(map, std::string(vecKeys[i]).c_str())) << "key \"" << vecKeys[i] << '"';
    }
    const CKtvVariant array = Json(R"([{"alias":1}])");
    const std::string_view key[] = {"alias"};
    // Starts as a non-null pointer, so the null below must have been written by FindEach.
    const CKtvVariant* apValue[] = {&array};
    dbread::FindEach(array, key, apValue);
    EXPECT_EQ(apValue[0], nullptr); // not a map
}

TEST(DBValueReadersTest, ParsesHexStrictly)
{
    // Both letter cases pass; empty text, a sign, a "0x" prefix and a foreign letter do not.
    // Sixteen digits fill 64 bits exactly, and the seventeenth overflows and is refused rather
    // than cut.
    const std::pair<const char*, bool> cases[] = {{"0fffff", true}, {"ABCdef", true}, {"", false}, {"12g4", false},
                                                  {"-1", false},     {"0x10", false},  {"ffffffffffffffff", true},
                                                  {"1ffffffffffffffff", false}};
    for (const auto& [pszText, bOk] : cases) {
        // A value that no failing case could produce by accident as 0, so a write before the error
        // shows.
        uint64_t n = 77;
        EXPECT_EQ(dbread::ParseHex(pszText, n), bOk) << pszText;
        if (!bOk) {
            EXPECT_EQ(n, 77u) << pszText;
        }
    }
    uint64_t n = 0;
    ASSERT_TRUE(dbread::ParseHex("0fffff", n));
    EXPECT_EQ(n, 0xfffffu);
}

} // namespace
