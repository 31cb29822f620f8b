// Tests of CKtvVariant: construction, conversions, comparison, copy semantics, containers and tag formatting.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "shared/variant/CKtvVariant.h"

namespace {

using Type = CKtvVariant::Type;
using VariantVector = CKtvVariant::VariantVector;

// Takes any type a CKtvVariant can be built from, through the implicit conversion of the
// parameter, and moves it into a new shared variant, the element type of VariantVector and
// VariantMap.
std::shared_ptr<CKtvVariant> Shared(CKtvVariant v)
{
    return std::make_shared<CKtvVariant>(std::move(v));
}

TEST(CKtvVariantTest, ConstructorsSetTheKind)
{
    struct Case {
        CKtvVariant value;
        Type type;
    };
    int nDummy = 0;
    // Pins which constructor each argument type selects. A char const* or void* converts to bool
    // by a built-in conversion, so without constructors of their own such arguments would silently
    // become BOOL. int64_t and size_t may be long types distinct from long long and must still
    // land on INT64 and UINT64.
    Case const cases[] = {
        {CKtvVariant(), Type::NONE},
        {CKtvVariant(static_cast<unsigned char>(1)), Type::BYTE},
        {CKtvVariant(static_cast<short>(1)), Type::INT16},
        {CKtvVariant(static_cast<unsigned short>(1)), Type::UINT16},
        {CKtvVariant(1), Type::INT},
        {CKtvVariant(1u), Type::UINT},
        {CKtvVariant(1LL), Type::INT64},
        {CKtvVariant(1ULL), Type::UINT64},
        {CKtvVariant(int64_t{1}), Type::INT64},
        {CKtvVariant(size_t{1}), Type::UINT64},
        {CKtvVariant(1.0f), Type::FLOAT},
        {CKtvVariant(1.0), Type::DOUBLE},
        {CKtvVariant(true), Type::BOOL},
        {CKtvVariant("x"), Type::STRING},
        {CKtvVariant(TKtvString<char>("x")), Type::STRING},
        {CKtvVariant(VariantVector{}), Type::VECTOR},
        {CKtvVariant(CKtvVariant::VariantMap{}), Type::MAP},
        {CKtvVariant(static_cast<void*>(&nDummy)), Type::VOID_P},
        {CKtvVariant(std::make_shared<CKtvVariant>(1)), Type::VARIANT_PTR},
    };
    for (auto const& c : cases)
        EXPECT_EQ(c.value.GetType(), c.type) << static_cast<int>(c.type);
}

TEST(CKtvVariantTest, NullAndEmptyTextsGiveAnEmptyString)
{
    char const* pszNull = nullptr;
    CKtvVariant a(pszNull);
    CKtvVariant b("");
    CKtvVariant c(5);
    // Covers assignment as well as construction: the null text turns an INT into an empty STRING,
    // not into NONE.
    c = pszNull;
    for (CKtvVariant const* p : {&a, &b, &c}) {
        EXPECT_EQ(p->GetType(), Type::STRING);
        EXPECT_EQ(p->AsString(), "");
    }
}

// ---- conversions -------------------------------------------------------------------------------------------------

struct IntConversionCase {
    char const* name;
    CKtvVariant value;
    // The expected results stand in the order of the columns in the table below, from the widest
    // type to the narrowest.
    long long asInt64;
    unsigned long long asUInt64;
    int asInt;
    unsigned int asUInt;
    short asInt16;
    unsigned short asUInt16;
    unsigned char asByte;
};

// Runs one source value through the integer conversions side by side, because they follow
// different rules: integers are cut to their low bits, floating values are truncated toward zero
// and limited to a range, and texts are read up to the first character that is not part of a
// number.
TEST(CKtvVariantTest, IntegerConversions)
{
    // Cutting to low bits: 300 - 256 = 44 as a byte, 40000 - 65536 = -25536 as a short, 4000000000
    // - 4294967296 = -294967296 as an int. A double too large for int gives the greatest int, yet
    // -1 as a short, whose 16 bits are all set. Twenty nines as a text stop at the greatest 64-bit
    // value and are then cut, so AsInt gives -1 where DOUBLE 1e300 gives the greatest int.
    IntConversionCase const cases[] = {
        {"INT -1", CKtvVariant(-1), -1, 18446744073709551615ULL, -1, 4294967295u, -1, 65535, 255},
        {"INT 300", CKtvVariant(300), 300, 300, 300, 300, 300, 300, 44},
        {"UINT 40000", CKtvVariant(40000u), 40000, 40000, 40000, 40000, -25536, 40000, 64},
        {"UINT 4000000000", CKtvVariant(4000000000u), 4000000000LL, 4000000000ULL, -294967296, 4000000000u, 10240,
         10240, 0},
        {"INT16 -2", CKtvVariant(static_cast<short>(-2)), -2, 18446744073709551614ULL, -2, 4294967294u, -2, 65534, 254},
        {"BYTE 200", CKtvVariant(static_cast<unsigned char>(200)), 200, 200, 200, 200, 200, 200, 200},
        {"BOOL true", CKtvVariant(true), 1, 1, 1, 1, 1, 1, 1},
        {"DOUBLE -1.5", CKtvVariant(-1.5), -1, 18446744073709551615ULL, -1, 4294967295u, -1, 65535, 255},
        {"DOUBLE 1e300", CKtvVariant(1e300), std::numeric_limits<long long>::max(),
         std::numeric_limits<unsigned long long>::max(), std::numeric_limits<int>::max(), 4294967295u, -1, 65535, 255},
        {"DOUBLE 2^63", CKtvVariant(9223372036854775808.0), std::numeric_limits<long long>::max(),
         9223372036854775808ULL, std::numeric_limits<int>::max(), 4294967295u, -1, 65535, 255},
        {"FLOAT NaN", CKtvVariant(std::numeric_limits<float>::quiet_NaN()), 0, 0, 0, 0, 0, 0, 0},
        {"STRING 12abc", CKtvVariant("12abc"), 12, 12, 12, 12, 12, 12, 12},
        {"STRING abc", CKtvVariant("abc"), 0, 0, 0, 0, 0, 0, 0},
        {"STRING -1", CKtvVariant("-1"), -1, 18446744073709551615ULL, -1, 4294967295u, -1, 65535, 255},
        {"STRING 20 nines", CKtvVariant("99999999999999999999"), std::numeric_limits<long long>::max(),
         std::numeric_limits<unsigned long long>::max(), -1, 4294967295u, -1, 65535, 255},
        {"NONE", CKtvVariant(), 0, 0, 0, 0, 0, 0, 0},
        {"VOID_P", CKtvVariant(static_cast<void*>(nullptr)), 0, 0, 0, 0, 0, 0, 0},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.value.AsInt64(), c.asInt64);
        EXPECT_EQ(c.value.AsUInt64(), c.asUInt64);
        EXPECT_EQ(c.value.AsInt(), c.asInt);
        EXPECT_EQ(c.value.AsUInt(), c.asUInt);
        EXPECT_EQ(c.value.AsInt16(), c.asInt16);
        EXPECT_EQ(c.value.AsUInt16(), c.asUInt16);
        EXPECT_EQ(c.value.AsByte(), c.asByte);
    }
}

TEST(CKtvVariantTest, FloatingConversions)
{
    struct Case {
        char const* name;
        CKtvVariant value;
        double asDouble;
        float asFloat;
    };
    // Text is parsed from the front: leading spaces are skipped, "2.5x" stops at the x, "0x10" is
    // read as hexadecimal 16 and "x1" gives 0. The greatest UINT64 has no exact double and is
    // rounded to 2^64, as the literal in the expected column is.
    Case const cases[] = {
        {"BYTE", CKtvVariant(static_cast<unsigned char>(255)), 255.0, 255.0f},
        {"BOOL", CKtvVariant(true), 1.0, 1.0f},
        {"INT -3", CKtvVariant(-3), -3.0, -3.0f},
        {"UINT64 max", CKtvVariant(18446744073709551615ULL), 18446744073709551615.0, 18446744073709551615.0f},
        {"DOUBLE", CKtvVariant(0.1), 0.1, 0.1f},
        {"STRING 2.5x", CKtvVariant("  2.5x"), 2.5, 2.5f},
        {"STRING hex", CKtvVariant("0x10"), 16.0, 16.0f},
        {"STRING none", CKtvVariant("x1"), 0.0, 0.0f},
        {"NONE", CKtvVariant(), 0.0, 0.0f},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        // These macros allow a difference of a few units in the last place, so 0.1 as a float is
        // compared with the nearest float and not with the double.
        EXPECT_DOUBLE_EQ(c.value.AsDouble(), c.asDouble);
        EXPECT_FLOAT_EQ(c.value.AsFloat(), c.asFloat);
    }
}

TEST(CKtvVariantTest, BoolConversions)
{
    struct Case {
        CKtvVariant value;
        bool expected;
    };
    // For texts the spelling counts, not the number: "0" and "false" are false, while "00",
    // "False" and the empty text are true. 0x100000000 has 32 low bits of zero, so a detour
    // through int would wrongly give false. NaN is not equal to zero and therefore true.
    Case const cases[] = {
        {CKtvVariant("0"), false},      {CKtvVariant("false"), false}, {CKtvVariant("False"), true},
        {CKtvVariant("00"), true},      {CKtvVariant(""), true},       {CKtvVariant(0), false},
        {CKtvVariant(0x100000000LL), true}, {CKtvVariant(0.0f), false},  {CKtvVariant(std::nan("")), true},
        {CKtvVariant(), false},         {CKtvVariant(static_cast<unsigned char>(2)), true},
    };
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(cases[i].value.AsBool(), cases[i].expected) << "case " << i;
}

TEST(CKtvVariantTest, ToString)
{
    struct Case {
        CKtvVariant value;
        char const* expected;
    };
    // A BYTE prints as the character with that code, so 65 is "A" and not "65". FLOAT is printed
    // with 7 decimals and DOUBLE with 16. A VARIANT_PTR is not followed, so it gives an empty text
    // even when it points at a number.
    Case const cases[] = {
        {CKtvVariant(static_cast<unsigned char>(65)), "A"},
        {CKtvVariant(0.1f), "0.1000000"},
        {CKtvVariant(1.5f), "1.5000000"},
        {CKtvVariant(2.0), "2.0000000000000000"},
        {CKtvVariant(-7), "-7"},
        {CKtvVariant(static_cast<short>(-2)), "-2"},
        {CKtvVariant(4000000000u), "4000000000"},
        {CKtvVariant(18446744073709551615ULL), "18446744073709551615"},
        {CKtvVariant(true), "true"},
        {CKtvVariant(false), "false"},
        {CKtvVariant("text"), "text"},
        {CKtvVariant(), ""},
        {CKtvVariant(std::make_shared<CKtvVariant>(1)), ""},
    };
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(cases[i].value.ToString(), cases[i].expected) << "case " << i;
    // The largest double still fits in fixed notation.
    EXPECT_EQ(CKtvVariant(std::numeric_limits<double>::max()).ToString().size(), 309u + 1 + 16);
}

// AsString only gives access to a stored text; ToString is the method that converts.
TEST(CKtvVariantTest, AsStringConvertsNothing)
{
    EXPECT_EQ(CKtvVariant(5).AsString(), "");
    // Other kinds return a reference to the one shared empty string. It does not belong to the
    // variant, so its address can still be compared here although it came from a temporary.
    EXPECT_EQ(&CKtvVariant(5).AsString(), &CKtvVariant::ms_strEmpty);
}

// ---- comparison --------------------------------------------------------------------------------------------------

TEST(CKtvVariantTest, Equality)
{
    int n = 0;
    struct Case {
        char const* name;
        CKtvVariant a;
        CKtvVariant b;
        bool equal;
    };
    // BYTE compares the low 8 bits, so 44 equals 300 (300 - 256 = 44), while INT16 -1 and UINT16
    // 65535 differ although they hold the same 16 bits. Doubles have a tolerance: 1 equals
    // 1.0000001 but not 1.000001. FLOAT and DOUBLE never match, nor does BOOL match an integer.
    // Vectors compare element by element with these same rules, so 1 matches 1u inside them. A
    // VARIANT_PTR compares the address, not the variant behind it.
    Case const cases[] = {
        {"INT 5 / UINT64 5", CKtvVariant(5), CKtvVariant(5ULL), true},
        {"INT -1 / UINT64 max", CKtvVariant(-1), CKtvVariant(18446744073709551615ULL), true},
        {"INT16 -1 / UINT16 65535", CKtvVariant(static_cast<short>(-1)), CKtvVariant(static_cast<unsigned short>(65535)),
         false},
        {"BYTE 44 / INT 300", CKtvVariant(static_cast<unsigned char>(44)), CKtvVariant(300), true},
        {"DOUBLE 1 / 1.0000001", CKtvVariant(1.0), CKtvVariant(1.0000001), true},
        {"DOUBLE 1 / 1.000001", CKtvVariant(1.0), CKtvVariant(1.000001), false},
        {"FLOAT / DOUBLE", CKtvVariant(1.0f), CKtvVariant(1.0), false},
        {"BOOL / BYTE", CKtvVariant(true), CKtvVariant(static_cast<unsigned char>(1)), false},
        {"INT 1 / BOOL", CKtvVariant(1), CKtvVariant(true), false},
        {"NONE / NONE", CKtvVariant(), CKtvVariant(), true},
        {"STRING", CKtvVariant("ab"), CKtvVariant("ab"), true},
        {"STRING prefix", CKtvVariant("ab"), CKtvVariant("abc"), false},
        {"VOID_P", CKtvVariant(static_cast<void*>(&n)), CKtvVariant(static_cast<void*>(&n)), true},
        {"VARIANT_PTR", CKtvVariant(std::make_shared<CKtvVariant>(1)), CKtvVariant(std::make_shared<CKtvVariant>(1)),
         false},
        {"VECTOR", CKtvVariant(VariantVector{Shared(1), Shared("x")}), CKtvVariant(VariantVector{Shared(1u), Shared("x")}),
         true},
        {"VECTOR order", CKtvVariant(VariantVector{Shared(1), Shared(2)}), CKtvVariant(VariantVector{Shared(2), Shared(1)}),
         false},
        {"VECTOR null elements", CKtvVariant(VariantVector{nullptr}), CKtvVariant(VariantVector{nullptr}), true},
        {"VECTOR null / value", CKtvVariant(VariantVector{nullptr}), CKtvVariant(VariantVector{Shared(1)}), false},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.a == c.b, c.equal);
        // Inequality must be the exact opposite for each row, including those where the kinds do
        // not match.
        EXPECT_EQ(c.a != c.b, !c.equal);
    }
}

TEST(CKtvVariantTest, MapEqualityLooksUpEveryKey)
{
    CKtvVariant a, b, c;
    a.AddToMap("x", 1);
    a.AddToMap("y", "t");
    b.AddToMap("y", "t");
    // Added in another order and as UINT instead of INT: neither may matter, since entries are
    // found by key and values compared across integer kinds.
    b.AddToMap("x", 1u);
    c.AddToMap("x", 1);
    // Same number of entries and the same values as a, with just one key different, so comparing
    // sizes or values alone would not tell them apart.
    c.AddToMap("z", "t");
    EXPECT_TRUE(a == b);
    EXPECT_FALSE(a == c);
}

TEST(CKtvVariantTest, Ordering)
{
    using Op = std::function<bool(CKtvVariant const&, CKtvVariant const&)>;
    Op const lt = [](auto const& a, auto const& b) { return a < b; };
    Op const le = [](auto const& a, auto const& b) { return a <= b; };
    Op const gt = [](auto const& a, auto const& b) { return a > b; };
    Op const ge = [](auto const& a, auto const& b) { return a >= b; };
    struct Case {
        char const* name;
        CKtvVariant a;
        CKtvVariant b;
        // All four results are listed because none follows from another: the NaN and BOOL rows are
        // false for each operator, so a > b is not simply the opposite of a <= b.
        bool lt, le, gt, ge;
    };
    float const fNaN = std::numeric_limits<float>::quiet_NaN();
    // The kind on the left decides how integers compare. INT -1 against 1u is signed, so -1 is
    // less. UINT 1 against -1 is unsigned, so 1 is less than 4294967295. BYTE 255 against 256 sees
    // only the low 8 bits, 0, and is greater. Text bytes count as unsigned, so 0xff comes after
    // "a". BOOL, vectors and mixed kinds answer false to all four, even for <= on two empty
    // vectors.
    Case const cases[] = {
        {"NONE", CKtvVariant(), CKtvVariant(), true, true, true, true},
        {"INT signed", CKtvVariant(-1), CKtvVariant(1u), true, true, false, false},
        {"UINT left unsigned", CKtvVariant(1u), CKtvVariant(-1), true, true, false, false},
        {"BYTE low bits", CKtvVariant(static_cast<unsigned char>(255)), CKtvVariant(256), false, false, true, true},
        {"FLOAT", CKtvVariant(1.0f), CKtvVariant(2.0f), true, true, false, false},
        {"FLOAT NaN", CKtvVariant(fNaN), CKtvVariant(1.0f), false, false, false, false},
        {"STRING prefix", CKtvVariant("ab"), CKtvVariant("abc"), true, true, false, false},
        {"STRING unsigned bytes", CKtvVariant("\xff"), CKtvVariant("a"), false, false, true, true},
        {"BOOL", CKtvVariant(false), CKtvVariant(true), false, false, false, false},
        {"different kinds", CKtvVariant(1), CKtvVariant("1"), false, false, false, false},
        {"VECTOR", CKtvVariant(VariantVector{}), CKtvVariant(VariantVector{}), false, false, false, false},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(lt(c.a, c.b), c.lt);
        EXPECT_EQ(le(c.a, c.b), c.le);
        EXPECT_EQ(gt(c.a, c.b), c.gt);
        EXPECT_EQ(ge(c.a, c.b), c.ge);
    }
}

// A variant compared with itself follows other rules than two equal ones. Two separate NONE values
// answer true to < and >, but one NONE against itself answers false. NaN equals itself here,
// unlike a plain floating comparison, and yet is not <= itself.
TEST(CKtvVariantTest, ComparedWithItself)
{
    CKtvVariant none;
    CKtvVariant n(3);
    CKtvVariant nan(std::nan(""));
    for (CKtvVariant const* p : {&none, &n, &nan}) {
        CKtvVariant const& v = *p;
        EXPECT_TRUE(v == v);
        EXPECT_FALSE(v != v);
        EXPECT_FALSE(v < v);
        EXPECT_FALSE(v > v);
    }
    EXPECT_TRUE(none <= none);
    EXPECT_TRUE(n >= n);
    EXPECT_FALSE(nan <= nan);
}

// ---- copies ------------------------------------------------------------------------------------------------------

TEST(CKtvVariantTest, CopiesShareElementsAndCopyFromDoesNot)
{
    CKtvVariant b;
    b.AddToMap("k", 1);
    CKtvVariant a;
    // Assignment copies the map but not the variants in it: both maps point at the same entry, so
    // the 2 written through a is seen through b.
    a = b;
    EXPECT_EQ(a.GetFromMap("k"), b.GetFromMap("k"));
    *a.GetFromMap("k") = 2;
    EXPECT_EQ(b.GetFromMap("k")->AsInt(), 2);

    CKtvVariant c;
    // CopyFrom makes new entries with equal content, so writing 3 into the copy leaves b at 2.
    // This is the call to use when a copy is going to be edited.
    c.CopyFrom(b);
    EXPECT_NE(c.GetFromMap("k"), b.GetFromMap("k"));
    EXPECT_TRUE(c == b);
    *c.GetFromMap("k") = 3;
    EXPECT_EQ(b.GetFromMap("k")->AsInt(), 2);
}

TEST(CKtvVariantTest, CopyFromIsDeepAtEveryLevel)
{
    CKtvVariant inner;
    inner.AddToVector(1);
    CKtvVariant outer;
    outer.AddToVector(inner);
    // A null element is part of the test: the copy must keep it null and not put a NONE variant in
    // its place.
    outer.AddToVector(std::shared_ptr<CKtvVariant>());
    CKtvVariant copy;
    copy.CopyFrom(outer);
    ASSERT_EQ(copy.GetSize(), 2u);
    EXPECT_NE(copy.VectorAt(0), outer.VectorAt(0));
    // One level further down: the inner vector must have new elements too, not just be a new
    // vector around the shared ones.
    EXPECT_NE(copy.VectorAt(0)->VectorAt(0), outer.VectorAt(0)->VectorAt(0));
    EXPECT_EQ(copy.VectorPtrAt(1), nullptr);
    EXPECT_TRUE(copy == outer);
    // Compares the capacity, not the size: the copy must have at least as much room reserved as
    // the source.
    EXPECT_GE(copy.AsVector().capacity(), outer.AsVector().capacity());
}

// Every kind as a map entry and as a vector element: the copy equals the source, owns new element variants (texts
// included) and keeps null entries null; a VARIANT_PTR keeps pointing at the same variant.
TEST(CKtvVariantTest, CopyFromCopiesEveryKindOfElement)
{
    static int s_nTarget = 0;
    auto spPointee = std::make_shared<CKtvVariant>(5);
    // The order matters, as the index doubles as the position in vec: the nested map must stay at
    // 7, which is used further down. The text is long enough to live on the heap, so a different
    // data address proves that its characters were really copied.
    std::vector<std::pair<char const*, std::shared_ptr<CKtvVariant>>> const entries = {
        {"none", std::make_shared<CKtvVariant>()},
        {"byte", std::make_shared<CKtvVariant>(static_cast<unsigned char>(7))},
        {"int64", std::make_shared<CKtvVariant>(-3LL)},
        {"double", std::make_shared<CKtvVariant>(2.5)},
        {"bool", std::make_shared<CKtvVariant>(true)},
        {"text", std::make_shared<CKtvVariant>("a text longer than the short-string buffer")},
        {"vector", std::make_shared<CKtvVariant>(VariantVector{Shared(1), nullptr})},
        {"map", std::make_shared<CKtvVariant>(CKtvVariant::VariantMap{{"b", Shared(2)}, {"a", Shared("x")}})},
        {"pointer", std::make_shared<CKtvVariant>(static_cast<void*>(&s_nTarget))},
        {"shared", std::make_shared<CKtvVariant>(spPointee)},
        {"null", nullptr},
    };
    // Both containers are given the same pointers, so one list of sources serves to check the copy
    // of either.
    CKtvVariant map;
    CKtvVariant vec;
    for (auto const& [pszKey, ptr] : entries) {
        map.AddToMap(pszKey, ptr);
        vec.AddToVector(ptr);
    }
    for (CKtvVariant const* pSource : {&map, &vec}) {
        CKtvVariant copy;
        copy.CopyFrom(*pSource);
        ASSERT_EQ(copy.GetSize(), entries.size());
        for (size_t i = 0; i < entries.size(); ++i) {
            SCOPED_TRACE(entries[i].first);
            auto spCopy = pSource == &map ? copy.GetPtrFromMap(entries[i].first) : copy.VectorPtrAt(int(i));
            auto const& spSource = entries[i].second;
            if (!spSource) {
                EXPECT_EQ(spCopy, nullptr);
                continue;
            }
            ASSERT_NE(spCopy, nullptr);
            // A different address shows that the element is a new variant; the checks below then
            // show that its content is the same.
            EXPECT_NE(spCopy, spSource);
            EXPECT_EQ(spCopy->GetType(), spSource->GetType());
            // A VARIANT_PTR equals only itself.
            if (spSource->GetType() != Type::VARIANT_PTR) {
                EXPECT_TRUE(*spCopy == *spSource);
            }
            if (spSource->GetType() == Type::STRING) {
                EXPECT_NE(spCopy->AsString().data(), spSource->AsString().data());
            }
            if (spSource->GetType() == Type::VARIANT_PTR) {
                // The copied element is new, but what it points at is not cloned: both lead to the
                // same spPointee.
                EXPECT_EQ(spCopy->AsVariantPtr(), spPointee);
            }
        }
        // The nested map keeps its order and its elements are new too.
        auto spNested = pSource == &map ? copy.GetPtrFromMap("map") : copy.VectorPtrAt(7);
        ASSERT_NE(spNested, nullptr);
        ASSERT_EQ(spNested->GetSize(), 2u);
        // "b" is listed first in the initialiser, yet "a" comes first here, because the map is
        // ordered by key.
        EXPECT_EQ(spNested->AsMap().begin()->first, "a");
        EXPECT_NE(spNested->GetFromMap("b"), entries[7].second->GetFromMap("b"));
    }
    // A map copied from its own entry.
    CKtvVariant own;
    own.AddToMap("inner", CKtvVariant(CKtvVariant::VariantMap{{"k", Shared(9)}}));
    // The source is owned by the map that is being overwritten, so its content has to be copied
    // before the old entries are released. Afterwards "inner" is gone and "k" is on the top level.
    own.CopyFrom(*own.GetFromMap("inner"));
    ASSERT_EQ(own.GetSize(), 1u);
    EXPECT_EQ(own.GetFromMap("k")->AsInt(), 9);
}

TEST(CKtvVariantTest, MoveLeavesTheSourceEmpty)
{
    CKtvVariant a("text");
    CKtvVariant b(std::move(a));
    // A moved-from variant has a defined state, NONE, so it can go on being used; both move
    // construction and move assignment promise this.
    EXPECT_EQ(a.GetType(), Type::NONE);
    EXPECT_EQ(b.AsString(), "text");
    CKtvVariant c(1);
    c = std::move(b);
    EXPECT_EQ(b.GetType(), Type::NONE);
    EXPECT_EQ(c.AsString(), "text");
}

TEST(CKtvVariantTest, AssigningFromOwnElementIsSafe)
{
    // The source lives only inside the target's own storage; each assignment must read it before freeing it.
    CKtvVariant v;
    v.AddToVector("first");
    v = *v.VectorAt(0);
    EXPECT_EQ(v.AsString(), "first");

    CKtvVariant m;
    m.AddToMap("k", 7);
    // The same hazard on the move path; the first block uses copy assignment and the last one the
    // deep copy. The map entry is destroyed with the map, so 7 must be taken out first.
    m = std::move(*m.GetFromMap("k"));
    EXPECT_EQ(m.AsInt(), 7);

    CKtvVariant d;
    CKtvVariant nested;
    nested.AddToVector(1);
    d.AddToVector(nested);
    d.CopyFrom(*d.VectorAt(0));
    // d now is the inner vector with its single 1, not a vector that contains it.
    ASSERT_EQ(d.GetSize(), 1u);
    EXPECT_EQ(d.VectorAt(0)->AsInt(), 1);
}

TEST(CKtvVariantTest, ContainerRvaluesAreTakenOver)
{
    VariantVector vec{Shared(1)};
    CKtvVariant v(std::move(vec));
    // An empty source shows that the elements were taken over and not copied. The same is checked
    // for assigning a map to a variant that already holds a vector.
    EXPECT_TRUE(vec.empty());
    EXPECT_EQ(v.GetSize(), 1u);
    CKtvVariant::VariantMap map{{"a", Shared(1)}};
    v = std::move(map);
    EXPECT_TRUE(map.empty());
    EXPECT_EQ(v.GetType(), Type::MAP);
}

TEST(CKtvVariantTest, ResetKeepsOrReplacesContent)
{
    CKtvVariant v("keep");
    // Resetting to the kind the value already has keeps the content; only true as the second
    // argument forces a new empty one.
    v.Reset(Type::STRING);
    EXPECT_EQ(v.AsString(), "keep");
    v.Reset(Type::STRING, true);
    EXPECT_EQ(v.AsString(), "");
    // A code outside the known kinds is accepted and kept. Conversions then give neutral results,
    // 0 and an empty text, just as reading such a code from a stream must not break later use.
    v.Reset(static_cast<Type>(99));
    EXPECT_EQ(static_cast<int>(v.GetType()), 99);
    EXPECT_EQ(v.AsInt(), 0);
    EXPECT_EQ(v.ToString(), "");
    v.Clear();
    EXPECT_EQ(v.GetType(), Type::NONE);
}

TEST(CKtvVariantTest, ScalarAssignmentChangesKind)
{
    CKtvVariant v;
    v.AddToMap("k", 1);
    v = 2.5;
    EXPECT_EQ(v.GetType(), Type::DOUBLE);
    EXPECT_DOUBLE_EQ(v.AsDouble(), 2.5);
    v = static_cast<unsigned char>(7);
    EXPECT_EQ(v.GetType(), Type::BYTE);
    // Reads the byte through the widest integer conversion: any bits left over from the earlier
    // 2.5 would make the result differ from 7.
    EXPECT_EQ(v.AsUInt64(), 7u);
}

// ---- containers --------------------------------------------------------------------------------------------------

TEST(CKtvVariantTest, AddToMapReplacesWithANewVariant)
{
    CKtvVariant v;
    // A NONE value becomes a map on the first add; no Reset is needed beforehand.
    EXPECT_TRUE(v.AddToMap("k", 1));
    EXPECT_EQ(v.GetType(), Type::MAP);
    EXPECT_EQ(v.GetSize(), 1u);
    auto earlier = v.GetPtrFromMap("k");
    EXPECT_TRUE(v.AddToMap("k", 2));
    EXPECT_EQ(v.GetSize(), 1u);
    // Adding an existing key puts a new variant into the map and does not write into the old one,
    // so whoever holds the earlier shared pointer still sees 1. Assigning through GetFromMap does
    // the opposite and is seen by each holder.
    EXPECT_EQ(earlier->AsInt(), 1);
    EXPECT_EQ(v.GetFromMap("k")->AsInt(), 2);
}

TEST(CKtvVariantTest, AddToMapWithASharedPointerStoresThatPointer)
{
    auto ptr = std::make_shared<CKtvVariant>("x");
    CKtvVariant v;
    v.AddToMap("k", ptr);
    // A shared pointer is stored as the entry itself. It is neither copied nor wrapped in a
    // VARIANT_PTR, so the caller and the map share the variant.
    EXPECT_EQ(v.GetPtrFromMap("k"), ptr);
    CKtvVariant moved("y");
    v.AddToMap("m", std::move(moved));
    // Passing an rvalue moves the content into the new entry and leaves the source as NONE.
    EXPECT_EQ(moved.GetType(), Type::NONE);
    EXPECT_EQ(v.GetFromMap("m")->AsString(), "y");
}

TEST(CKtvVariantTest, LookupsNeverChangeTheMap)
{
    CKtvVariant v;
    v.AddToMap("a", 1);
    // An absent key gives null and adds nothing, unlike operator[] on a std::map; the size check
    // below confirms it.
    EXPECT_EQ(v.GetFromMap("absent"), nullptr);
    EXPECT_EQ(v.GetPtrFromMap("absent"), nullptr);
    EXPECT_FALSE(v.KeyExists("absent"));
    EXPECT_FALSE(v.KeyExists(TKtvString<char>("absent")));
    EXPECT_EQ(v.GetSize(), 1u);
    // Starts with a 9 so that the failed lookup can be seen to leave the output as it was. A
    // successful one makes it share the stored entry.
    std::shared_ptr<CKtvVariant> out = std::make_shared<CKtvVariant>(9);
    EXPECT_FALSE(v.GetExistingValue("absent", out));
    EXPECT_EQ(out->AsInt(), 9);
    EXPECT_TRUE(v.GetExistingValue("a", out));
    EXPECT_EQ(out.get(), v.GetFromMap("a"));
    CKtvVariant* pRaw = nullptr;
    EXPECT_TRUE(v.GetExistingValueRaw("a", pRaw));
    EXPECT_EQ(pRaw, v.GetFromMap("a"));
    // These two lookups answer false for a value that is not a map, so they can be used without
    // checking the kind first. GetFromMap has MAP as a precondition.
    EXPECT_FALSE(CKtvVariant("a").KeyExists("a"));
    EXPECT_FALSE(CKtvVariant(1).GetExistingValueRaw("a", pRaw));
}

TEST(CKtvVariantTest, VectorAccess)
{
    CKtvVariant v;
    v.AddToVector(1);
    v.AddToVector("two");
    v.AddToVector(CKtvVariant(3.0));
    EXPECT_EQ(v.GetType(), Type::VECTOR);
    ASSERT_EQ(v.GetSize(), 3u);
    EXPECT_EQ(v.VectorAt(1)->AsString(), "two");
    CKtvVariant const& cv = v;
    EXPECT_EQ(cv.VectorAt(2)->AsDouble(), 3.0);
    EXPECT_EQ(cv.VectorPtrAt(0).get(), v.VectorAt(0));
    // The index is signed, and a negative one is refused with the same exception as one past the
    // end.
    EXPECT_THROW(v.VectorAt(-1), std::out_of_range);
    EXPECT_THROW(v.VectorAt(3), std::out_of_range);
    EXPECT_THROW(cv.VectorPtrAt(3), std::out_of_range);

    CKtvVariant fresh;
    EXPECT_THROW(fresh.VectorAt(0), std::out_of_range);
    // The non-const VectorAt turns a NONE value into a vector before it checks the index, so the
    // value has changed its kind even though the call threw.
    EXPECT_EQ(fresh.GetType(), Type::VECTOR);
    CKtvVariant const none;
    EXPECT_EQ(none.AsVector().size(), 0u);
    // A const value cannot be turned into a container, so it hands out a shared empty one;
    // comparing the addresses proves that no map was made.
    EXPECT_EQ(&none.AsMap(), &CKtvVariant::ms_mapEmpty);
}

TEST(CKtvVariantTest, SizesOfOtherKinds)
{
    // GetSize counts the elements of a vector or map. For the length of a text, ask
    // AsString().size().
    EXPECT_EQ(CKtvVariant("abc").GetSize(), 0u);
    EXPECT_EQ(CKtvVariant().GetSize(), 0u);
}

TEST(CKtvVariantTest, VariantAndVoidPointers)
{
    auto target = std::make_shared<CKtvVariant>(5);
    CKtvVariant v(target);
    // The pointer comes back as it was given, so the variant shares ownership of the target and
    // does not hold a copy of the 5.
    EXPECT_EQ(v.AsVariantPtr(), target);
    int n = 0;
    CKtvVariant p(static_cast<void*>(&n));
    EXPECT_EQ(p.AsVoidP(), &n);
    // Asking another kind for a variant pointer just gives null, while AsVoidP has the kind as a
    // precondition.
    EXPECT_EQ(CKtvVariant(1).AsVariantPtr(), nullptr);
}

// A kind precondition stops debug builds; release builds answer the neutral result. The messages are matched as
// substrings: oniguruma exports its own regcomp/regexec, which a death test's regular expression would pick up.
TEST(CKtvVariantTest, KindPreconditions)
{
    using ::testing::HasSubstr;
    // In this style the death test runs the test program anew for the child instead of continuing
    // from a plain fork, which matters once threads are running.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    CKtvVariant vec;
    vec.AddToVector(1);
    CKtvVariant text("x");
    // Each statement does double duty: a debug build must die with the named condition, and a
    // release build runs the inner expectation in this process and so checks the neutral result.
    EXPECT_DEBUG_DEATH(EXPECT_EQ(vec.AsInt(), 0), HasSubstr("m_type != Type::VECTOR && m_type != Type::MAP"));
    EXPECT_DEBUG_DEATH(EXPECT_EQ(text.GetFromMap("k"), nullptr), HasSubstr("m_type == Type::MAP"));
    EXPECT_DEBUG_DEATH(EXPECT_FALSE(text.AddToMap("k", 1)), HasSubstr("m_type == Type::MAP"));
    EXPECT_DEBUG_DEATH(EXPECT_EQ(text.AsVoidP(), nullptr), HasSubstr("m_type == Type::VOID_P"));
    // In a release build the wrong kind ends in the same out_of_range as a bad index, not in a
    // neutral value.
    EXPECT_DEBUG_DEATH(EXPECT_THROW(text.VectorAt(0), std::out_of_range), HasSubstr("m_type == Type::VECTOR"));
    EXPECT_DEBUG_DEATH(EXPECT_TRUE(text.AsMap().empty()), HasSubstr("m_type == Type::MAP"));
    // None of the refused calls may have changed the value; in a release build this includes
    // AddToMap, which must not turn the text into a map.
    EXPECT_EQ(text.AsString(), "x");
}

// ---- tag formatting ----------------------------------------------------------------------------------------------

TEST(CKtvVariantTest, FormatStringWithTags)
{
    struct Case {
        char const* text;
        VariantVector args;
        char const* expected;
    };
    // Tags count from 0 and may appear in any order. An argument that is not a text, such as the
    // INT 5, inserts nothing, so numbers have to be turned into texts by the caller. An index
    // beyond the arguments and a null argument also insert nothing. "{01}" and "{name}" are not
    // tags and stay as they are.
    Case const cases[] = {
        {"{1} and {0}", {Shared("a"), Shared("b")}, "b and a"},
        {"{1} and {0}", {Shared(5), Shared("b")}, "b and "},
        {"{0}{1}{2}", {Shared("x")}, "x"},
        {"{01} {name}", {Shared("a"), Shared("b")}, "{01} {name}"},
        {"{999999999}", {}, ""},
        {"no tags", {Shared("a")}, "no tags"},
        {"{0}", {nullptr}, ""},
    };
    for (auto const& c : cases)
        EXPECT_EQ(FormatStringWithTags(c.text, c.args), c.expected) << c.text;
}

} // namespace
