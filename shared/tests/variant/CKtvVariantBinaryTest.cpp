// Tests of the variant binary form: worked bytes, round trips, hostile and truncated input, files and atomic saves.

#include <gtest/gtest.h>

#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>
#include <vector>

#include "shared/files/CKtvBlob.h"
#include "shared/files/CKtvPathResolver.h"
#include "shared/variant/CKtvVariant.h"
#include "shared/files/KtvIMemoryStream.h"
#include "shared/files/KtvOMemoryStream.h"

namespace {

using Type = CKtvVariant::Type;
using Bytes = std::vector<unsigned char>;
namespace fs = std::filesystem;

// Serialises through a memory stream and hands back the buffer, the counterpart of Read below. A
// failed save is recorded by EXPECT but does not stop the caller, which still gets whatever bytes
// were written.
Bytes Write(CKtvVariant const& value)
{
    KtvMemoryBuffer::KtvOMemoryStream stream;
    EXPECT_TRUE(value.Serialize(stream));
    return stream.GetBuffer();
}

// Reads one value into `value`; true when the stream is still good afterwards.
bool Read(Bytes const& bytes, CKtvVariant& value, size_t* pConsumed = nullptr)
{
    // The stream takes its length as an int. The largest input in these tests, 100000 nested
    // vectors of 10 bytes each plus a 10-byte leaf, is 1000010 bytes, far below that limit.
    KtvMemoryBuffer::KtvIMemoryStream stream(bytes.data(), static_cast<int>(bytes.size()));
    value.Deserialize(stream);
    // Consumed bytes are the total minus what the stream has left, so a test can tell exact
    // reading from reading too far.
    if (pConsumed)
        *pConsumed = bytes.size() - stream.GetMemoryBuffer().Remaining();
    // True means only that the stream did not fail. Wrong lead bytes at the top leave the stream
    // good and the value untouched, so callers must check the value as well.
    return !stream.fail();
}

// Joins the parts in order, which lets a test spell a stream as header, count and payload. An
// empty part adds nothing.
Bytes ConcatBytes(std::initializer_list<Bytes> parts)
{
    Bytes out;
    for (auto const& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

Bytes Int32Bytes(int32_t n)
{
    // Copies the number in host byte order. The worked bytes below are little-endian, 5 being 5 0
    // 0 0, so both agree on a little-endian machine.
    Bytes b(4);
    std::memcpy(b.data(), &n, 4);
    return b;
}

// Builds the six bytes that open a value: 1, 1 and the kind as an int32, so INT gives 1 1 4 0 0 0.
// For NONE, VOID_P and VARIANT_PTR these six bytes are the complete value.
Bytes Header(Type type)
{
    return ConcatBytes({{1, 1}, Int32Bytes(static_cast<int32_t>(type))});
}

// A value with every kind, nested.
CKtvVariant EveryKind()
{
    CKtvVariant inner;
    // The order of these elements matters: EveryKindRoundTrips looks up position 4 (the UINT) and
    // position 11 (the text with a zero byte).
    inner.AddToVector(static_cast<unsigned char>(0xfe));
    inner.AddToVector(static_cast<short>(-2));
    inner.AddToVector(static_cast<unsigned short>(65535));
    inner.AddToVector(-5);
    // Larger than 2147483647, the greatest int32, so it survives only if the unsigned kind is
    // kept.
    inner.AddToVector(4000000000u);
    inner.AddToVector(-9000000000LL);
    inner.AddToVector(18446744073709551615ULL);
    inner.AddToVector(1.25f);
    inner.AddToVector(-0.1);
    inner.AddToVector(true);
    inner.AddToVector("");
    // The explicit length of 8 keeps the zero byte and what follows; built from the literal alone
    // the text would end after "nul".
    inner.AddToVector(std::string("nul\0byte", 8));
    inner.AddToVector(CKtvVariant());
    CKtvVariant map;
    map.AddToMap("vector", inner);
    map.AddToMap("empty map", CKtvVariant(CKtvVariant::VariantMap{}));
    map.AddToMap("empty vector", CKtvVariant(CKtvVariant::VariantVector{}));
    CKtvVariant nested;
    // Takes map as it stands here, with three entries. The entry "nested" is added to map
    // afterwards, so the structure stays finite and does not contain itself.
    nested.AddToMap("deeper", map);
    map.AddToMap("nested", nested);
    map.AddToMap("\xc3\xa9t\xc3\xa9", "utf-8 key");
    return map;
}

// Checks both directions against the same spelled-out bytes. A round trip alone would still pass
// if writer and reader changed in the same way, while stored files would no longer load.
TEST(CKtvVariantBinaryTest, WorkedBytes)
{
    CKtvVariant map;
    map.AddToMap("a", true);
    struct Case {
        char const* name;
        CKtvVariant value;
        Bytes bytes;
    };
    // The map row reads as 1 1 and kind 0x0d, count 1, key length 1, the key byte 0x61, then a
    // complete BOOL value of seven bytes: 6 + 4 + 4 + 1 + 7 = 22. INT16 -2 is 0xfffe, hence fe ff
    // with the low byte first.
    Case const cases[] = {
        {"INT 5", CKtvVariant(5), {1, 1, 4, 0, 0, 0, 5, 0, 0, 0}},
        {"text ab", CKtvVariant("ab"), {1, 1, 0x0b, 0, 0, 0, 2, 0, 0, 0, 0x61, 0x62}},
        {"map a:true", map, {1, 1, 0x0d, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 0x61, 1, 1, 0x0a, 0, 0, 0, 1}},
        {"NONE", CKtvVariant(), {1, 1, 0, 0, 0, 0}},
        {"VOID_P", CKtvVariant(static_cast<void*>(&map)), {1, 1, 0x0e, 0, 0, 0}},
        {"VARIANT_PTR", CKtvVariant(std::make_shared<CKtvVariant>(1)), {1, 1, 0x0f, 0, 0, 0}},
        {"empty text", CKtvVariant(""), {1, 1, 0x0b, 0, 0, 0, 0, 0, 0, 0}},
        {"empty map", CKtvVariant(CKtvVariant::VariantMap{}), {1, 1, 0x0d, 0, 0, 0, 0, 0, 0, 0}},
        {"INT16 -2", CKtvVariant(static_cast<short>(-2)), {1, 1, 2, 0, 0, 0, 0xfe, 0xff}},
        {"UINT64", CKtvVariant(0x0102030405060708ULL), {1, 1, 7, 0, 0, 0, 8, 7, 6, 5, 4, 3, 2, 1}},
        {"FLOAT 1", CKtvVariant(1.0f), {1, 1, 8, 0, 0, 0, 0, 0, 0x80, 0x3f}},
        {"DOUBLE 1", CKtvVariant(1.0), {1, 1, 9, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xf0, 0x3f}},
        {"BYTE", CKtvVariant(static_cast<unsigned char>(0x41)), {1, 1, 1, 0, 0, 0, 0x41}},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Write(c.value), c.bytes);
        CKtvVariant back;
        size_t nConsumed = 0;
        EXPECT_TRUE(Read(c.bytes, back, &nConsumed));
        EXPECT_EQ(nConsumed, c.bytes.size());
        EXPECT_EQ(back.GetType(), c.value.GetType());
        // Pointer kinds are written without their address and read back as null, so they cannot
        // equal their source; for them only the kind is compared.
        if (c.value.GetType() != Type::VOID_P && c.value.GetType() != Type::VARIANT_PTR) {
            EXPECT_TRUE(back == c.value);
        }
    }
}

TEST(CKtvVariantBinaryTest, PointersReadBackEmpty)
{
    CKtvVariant p, v;
    // The header alone is enough: no payload is expected after a pointer kind, and the read
    // succeeds with a null pointer.
    ASSERT_TRUE(Read(Header(Type::VOID_P), p));
    EXPECT_EQ(p.AsVoidP(), nullptr);
    ASSERT_TRUE(Read(Header(Type::VARIANT_PTR), v));
    EXPECT_EQ(v.AsVariantPtr(), nullptr);
}

TEST(CKtvVariantBinaryTest, EveryKindRoundTrips)
{
    CKtvVariant const value = EveryKind();
    CKtvVariant back;
    ASSERT_TRUE(Read(Write(value), back));
    EXPECT_TRUE(back == value);
    // The kind is checked separately because equality works across integer kinds (INT 5 equals
    // UINT64 5), so a UINT read back as another integer kind could still pass the comparison
    // above.
    EXPECT_EQ(back.GetFromMap("vector")->VectorAt(4)->GetType(), Type::UINT);
    EXPECT_EQ(back.GetFromMap("vector")->VectorAt(4)->ToString(), "4000000000");
    EXPECT_EQ(back.GetFromMap("vector")->VectorAt(11)->AsString().size(), 8u);
    // Written again, the value gives the same bytes.
    EXPECT_EQ(Write(back), Write(value));
}

TEST(CKtvVariantBinaryTest, NegativeInt16ReadsBackInEveryConversion)
{
    CKtvVariant back;
    ASSERT_TRUE(Read(Write(CKtvVariant(static_cast<short>(-2))), back));
    EXPECT_EQ(back.AsInt16(), -2);
    // Widening has to extend the sign. The stored bytes fe ff taken as unsigned would give 65534
    // here.
    EXPECT_EQ(back.AsInt(), -2);
    EXPECT_EQ(back.AsInt64(), -2);
    EXPECT_EQ(back.AsDouble(), -2.0);
    EXPECT_EQ(back.ToString(), "-2");
}

TEST(CKtvVariantBinaryTest, ValuesFollowEachOtherInOneStream)
{
    // Values follow each other without a separator; kind and payload alone tell where one ends.
    // The INT takes 10 bytes and the text 6 + 4 + 3 = 13.
    Bytes bytes = ConcatBytes({Write(CKtvVariant(1)), Write(CKtvVariant("two"))});
    KtvMemoryBuffer::KtvIMemoryStream stream(bytes.data(), static_cast<int>(bytes.size()));
    CKtvVariant a, b, c;
    a.Deserialize(stream);
    b.Deserialize(stream);
    EXPECT_EQ(a.AsInt(), 1);
    EXPECT_EQ(b.AsString(), "two");
    // Reading exactly to the last byte leaves the stream good. Only the third read, which asks for
    // bytes beyond the end, sets the fail state.
    EXPECT_TRUE(stream.good());
    c.Deserialize(stream);
    EXPECT_EQ(c.GetType(), Type::NONE);
    EXPECT_TRUE(stream.fail());
}

TEST(CKtvVariantBinaryTest, WrongLeadBytes)
{
    // At the top the value is left as it was; inside a vector the element becomes NONE and reading goes on two
    // bytes further.
    CKtvVariant v(42);
    EXPECT_TRUE(Read({2, 1, 0, 0, 0, 0}, v));
    EXPECT_EQ(v.AsInt(), 42);

    // The first element uses up just the two bytes 0, 0 and becomes NONE, so the second starts
    // right behind them and reads as INT 7. The four trailing nines belong to no element and must
    // stay unread.
    Bytes bytes = ConcatBytes({Header(Type::VECTOR), Int32Bytes(2), {0, 0}, Write(CKtvVariant(7)), {9, 9, 9, 9}});
    CKtvVariant vec;
    size_t nConsumed = 0;
    ASSERT_TRUE(Read(bytes, vec, &nConsumed));
    ASSERT_EQ(vec.GetSize(), 2u);
    EXPECT_EQ(vec.VectorAt(0)->GetType(), Type::NONE);
    EXPECT_EQ(vec.VectorAt(1)->AsInt(), 7);
    EXPECT_EQ(nConsumed, bytes.size() - 4);
}

TEST(CKtvVariantBinaryTest, CountsOfZeroOrLessAreEmpty)
{
    // Taken as unsigned, -1 and INT32_MIN would be enormous counts. INT32_MIN also has no positive
    // int32 counterpart, so negating it would not help.
    for (int32_t n : {0, -1, INT32_MIN}) {
        SCOPED_TRACE(n);
        for (Type t : {Type::STRING, Type::VECTOR, Type::MAP}) {
            CKtvVariant v;
            ASSERT_TRUE(Read(ConcatBytes({Header(t), Int32Bytes(n)}), v));
            EXPECT_EQ(v.GetType(), t);
            // The size check matters for VECTOR and MAP, since GetSize is 0 for a text of any
            // length; the AsString check matters for STRING, since other kinds give an empty text.
            EXPECT_EQ(v.GetSize(), 0u);
            EXPECT_EQ(v.AsString(), "");
        }
    }
}

TEST(CKtvVariantBinaryTest, UnknownKindCodesAreKept)
{
    // A code such as 77 is read without payload, so writing the value again gives the same six
    // bytes.
    CKtvVariant v;
    ASSERT_TRUE(Read(ConcatBytes({{1, 1}, Int32Bytes(77)}), v));
    EXPECT_EQ(static_cast<int>(v.GetType()), 77);
    EXPECT_EQ(Write(v), ConcatBytes({{1, 1}, Int32Bytes(77)}));
}

TEST(CKtvVariantBinaryTest, MapKeyLengthZeroEndsAndClearsTheMap)
{
    Bytes bytes = ConcatBytes({Header(Type::MAP), Int32Bytes(2), Int32Bytes(0), Write(CKtvVariant(1))});
    CKtvVariant v;
    size_t nConsumed = 0;
    ASSERT_TRUE(Read(bytes, v, &nConsumed));
    EXPECT_EQ(v.GetType(), Type::NONE);
    // 6 bytes of header, 4 of count and 4 of key length. The second promised entry is not looked
    // for and the value behind the zero length stays unread. The stream does not fail, so the kind
    // NONE is the only sign of it.
    EXPECT_EQ(nConsumed, 14u);
}

TEST(CKtvVariantBinaryTest, RepeatedMapKeyKeepsTheFirstValue)
{
    Bytes bytes = ConcatBytes({Header(Type::MAP), Int32Bytes(2), Int32Bytes(1), {'k'}, Write(CKtvVariant(1)), Int32Bytes(1), {'k'},
                          Write(CKtvVariant(2))});
    CKtvVariant v;
    ASSERT_TRUE(Read(bytes, v));
    ASSERT_EQ(v.GetSize(), 1u);
    // Reading keeps an entry that is already there, the reverse of AddToMap, which replaces it.
    EXPECT_EQ(v.GetFromMap("k")->AsInt(), 1);
}

TEST(CKtvVariantBinaryTest, EmptyKeyIsLeftOutWhenWriting)
{
    // Written as a key length of 0 the entry would end the map and wipe it when read back.
    CKtvVariant v;
    v.AddToMap("", 1);
    v.AddToMap("b", 2);
    CKtvVariant back;
    // The written count has to leave out the skipped entry too. With a count of 2 and one entry in
    // the stream, the reader would run past the end and fail.
    ASSERT_TRUE(Read(Write(v), back));
    ASSERT_EQ(back.GetType(), Type::MAP);
    EXPECT_EQ(back.GetSize(), 1u);
    EXPECT_EQ(back.GetFromMap("b")->AsInt(), 2);
}

TEST(CKtvVariantBinaryTest, EmptyElementPointersAreWrittenAsNone)
{
    CKtvVariant vec;
    vec.AddToVector(std::shared_ptr<CKtvVariant>());
    // A null element still takes up a slot as a NONE header, so the count matches the elements
    // that follow and later ones keep their positions.
    EXPECT_EQ(Write(vec), ConcatBytes({Header(Type::VECTOR), Int32Bytes(1), Header(Type::NONE)}));
    CKtvVariant map;
    map.AddToMap("x", std::shared_ptr<CKtvVariant>());
    EXPECT_EQ(Write(map), ConcatBytes({Header(Type::MAP), Int32Bytes(1), Int32Bytes(1), {'x'}, Header(Type::NONE)}));
}

TEST(CKtvVariantBinaryTest, ReadingIntoAValueOfTheSameKindAddsToIt)
{
    CKtvVariant m;
    m.AddToMap("a", 1);
    m.AddToMap("b", 2);
    CKtvVariant incoming;
    incoming.AddToMap("b", 20);
    incoming.AddToMap("c", 30);
    ASSERT_TRUE(Read(Write(incoming), m));
    ASSERT_EQ(m.GetSize(), 3u);
    // Reading merges into a map: the existing "b" keeps 2 rather than taking 20, and only "c" is
    // new. A caller who wants the stored content alone must start from an empty value.
    EXPECT_EQ(m.GetFromMap("b")->AsInt(), 2);
    EXPECT_EQ(m.GetFromMap("c")->AsInt(), 30);

    CKtvVariant vec;
    vec.AddToVector(1);
    CKtvVariant more;
    more.AddToVector(2);
    ASSERT_TRUE(Read(Write(more), vec));
    ASSERT_EQ(vec.GetSize(), 2u);
    EXPECT_EQ(vec.VectorAt(1)->AsInt(), 2);

    CKtvVariant text("old");
    ASSERT_TRUE(Read(Write(CKtvVariant("")), text));
    // An empty text read into a STRING leaves the old text in place. A different kind, as in the
    // next step, replaces the value.
    EXPECT_EQ(text.AsString(), "old");
    ASSERT_TRUE(Read(Write(CKtvVariant(5)), text));
    EXPECT_EQ(text.AsInt(), 5);
}

// ---- hostile input -----------------------------------------------------------------------------------------------

TEST(CKtvVariantBinaryTest, EveryTruncationFailsAndLeavesTheValueUnchanged)
{
    Bytes const full = Write(EveryKind());
    // Cuts the form at each possible length, from empty to one byte short, so the cut falls inside
    // headers, counts, keys and payloads at each level. Entries that were read completely before
    // the cut must be dropped as well.
    for (size_t n = 0; n < full.size(); ++n) {
        Bytes prefix(full.begin(), full.begin() + static_cast<long>(n));
        CKtvVariant fresh;
        EXPECT_FALSE(Read(prefix, fresh)) << n;
        EXPECT_EQ(fresh.GetType(), Type::NONE) << n;
        // A map on purpose: the input is also a map and would be merged, so a reader that added
        // entries directly instead of after a complete read would leave more than the one entry.
        CKtvVariant existing;
        existing.AddToMap("keep", 1);
        Read(prefix, existing);
        EXPECT_EQ(existing.GetSize(), 1u) << n;
    }
}

TEST(CKtvVariantBinaryTest, CorruptCountsAndLengthsFail)
{
    struct Case {
        char const* name;
        Bytes bytes;
    };
    // Counts and lengths have to be checked against the bytes left before they are used: INT32_MAX
    // as a text length would otherwise ask for 2 GiB for two bytes of input. An element takes at
    // least 6 bytes, so a vector count of 2 needs 12, and the row with 6 + 2 = 8 fails.
    Case const cases[] = {
        {"text longer than the input", ConcatBytes({Header(Type::STRING), Int32Bytes(INT32_MAX), {'a', 'b'}})},
        {"text body cut short", ConcatBytes({Header(Type::STRING), Int32Bytes(5), {'a', 'b'}})},
        {"vector count larger than the input", ConcatBytes({Header(Type::VECTOR), Int32Bytes(INT32_MAX), Header(Type::NONE)})},
        {"vector count needs 6 bytes each", ConcatBytes({Header(Type::VECTOR), Int32Bytes(2), Header(Type::NONE), {1, 1}})},
        {"map count larger than the input", ConcatBytes({Header(Type::MAP), Int32Bytes(INT32_MAX), Int32Bytes(1), {'k'}, Header(Type::NONE)})},
        {"negative key length", ConcatBytes({Header(Type::MAP), Int32Bytes(1), Int32Bytes(-1), Header(Type::NONE)})},
        {"huge key length", ConcatBytes({Header(Type::MAP), Int32Bytes(1), Int32Bytes(INT32_MAX), Header(Type::NONE)})},
        {"missing kind code", {1, 1, 4}},
        {"missing payload", ConcatBytes({Header(Type::INT64), {1, 2, 3}})},
        {"empty input", {}},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        CKtvVariant v;
        EXPECT_FALSE(Read(c.bytes, v));
        EXPECT_EQ(v.GetType(), Type::NONE);
    }
}

// Wraps an INT 1 in nDepth vectors of one element each. A level is 10 bytes, header and count. The
// bytes are appended in a loop, so even 100000 levels need no recursion here.
Bytes NestedVectors(int nDepth)
{
    Bytes bytes;
    Bytes const level = ConcatBytes({Header(Type::VECTOR), Int32Bytes(1)});
    for (int i = 0; i < nDepth; ++i)
        bytes.insert(bytes.end(), level.begin(), level.end());
    Bytes const leaf = Write(CKtvVariant(1));
    bytes.insert(bytes.end(), leaf.begin(), leaf.end());
    return bytes;
}

TEST(CKtvVariantBinaryTest, NestingIsLimited)
{
    CKtvVariant ok;
    // The limit itself is still accepted and one level more is refused, which pins the boundary
    // from both sides.
    ASSERT_TRUE(Read(NestedVectors(CKtvVariant::ms_nMaxReadDepth), ok));
    CKtvVariant const* p = &ok;
    for (int i = 0; i < CKtvVariant::ms_nMaxReadDepth; ++i)
        p = p->VectorAt(0);
    EXPECT_EQ(p->AsInt(), 1);

    CKtvVariant tooDeep;
    EXPECT_FALSE(Read(NestedVectors(CKtvVariant::ms_nMaxReadDepth + 1), tooDeep));
    EXPECT_EQ(tooDeep.GetType(), Type::NONE);
    CKtvVariant veryDeep;
    // Reading recurses with the nesting, so the depth must be checked on the way down; a check
    // after the fact could come only once the call stack was used up.
    EXPECT_FALSE(Read(NestedVectors(100000), veryDeep));
}

TEST(CKtvVariantBinaryTest, FailedStreamDeliversNothing)
{
    Bytes bytes = Write(CKtvVariant(3));
    KtvMemoryBuffer::KtvIMemoryStream stream(bytes.data(), static_cast<int>(bytes.size()));
    // The bytes themselves are valid, so the fail state set beforehand is the only thing that
    // keeps the value from changing.
    stream.setstate(std::ios_base::failbit);
    CKtvVariant v("kept");
    v.Deserialize(stream);
    EXPECT_EQ(v.AsString(), "kept");
}

TEST(CKtvVariantBinaryTest, MemoryStreamReadsInOrderAndFailsAtTheEnd)
{
    char const data[] = {'a', 'b', 'c'};
    KtvMemoryBuffer::KtvIMemoryStream stream(data, 3);
    char out[4] = {0, 0, 0, 0};
    stream.read(out, 2);
    EXPECT_EQ(std::string(out, 2), "ab");
    EXPECT_TRUE(stream.good());
    // Asks for 4 bytes with 1 left: that byte is delivered, gcount says 1 and the stream fails.
    // From then on a read delivers nothing.
    stream.read(out, 4);
    EXPECT_EQ(stream.gcount(), 1);
    EXPECT_EQ(out[0], 'c');
    EXPECT_TRUE(stream.fail());
    stream.read(out, 1);
    EXPECT_EQ(stream.gcount(), 0);
    // A null pointer counts as empty whatever length comes with it.
    KtvMemoryBuffer::KtvIMemoryStream empty(static_cast<char const*>(nullptr), 10);
    EXPECT_EQ(empty.GetMemoryBuffer().Remaining(), 0u);
}

TEST(CKtvVariantBinaryTest, BlobSizes)
{
    EXPECT_EQ(CKtvBlob(5).GetSize(), 5u);
    // A negative size gives an empty blob; converted to unsigned it would be a huge one.
    EXPECT_EQ(CKtvBlob(-5).GetSize(), 0u);
    EXPECT_EQ(CKtvBlob(3ul).GetVector(), Bytes(3, 0));
    CKtvBlob a(2), b(7);
    a = b;
    EXPECT_EQ(a.GetSize(), 7u);
}

// ---- files -------------------------------------------------------------------------------------------------------

class CKtvVariantFileTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::string strTemplate = (fs::temp_directory_path() / "ktv-variant-test-XXXXXX").string();
        // mkdtemp writes the folder name over the XXXXXX in the buffer, so it needs a writable
        // string, and m_dir is set only once the folder exists.
        ASSERT_NE(mkdtemp(strTemplate.data()), nullptr);
        m_dir = strTemplate;
    }
    void TearDown() override
    {
        std::error_code ec;
        // The error_code overload keeps a failed removal from throwing out of TearDown.
        fs::remove_all(m_dir, ec);
    }
    TKtvString<char> Path(char const* pszName) const { return TKtvString<char>((m_dir / pszName).string()); }
    // Counts files and folders directly inside the test folder, which is how the tests notice a
    // temporary file left behind.
    size_t EntryCount() const
    {
        return static_cast<size_t>(std::distance(fs::directory_iterator(m_dir), fs::directory_iterator()));
    }

    fs::path m_dir;
};

TEST_F(CKtvVariantFileTest, FileRoundTrip)
{
    CKtvVariant const value = EveryKind();
    ASSERT_TRUE(value.Serialize(Path("settings.dat")));
    CKtvVariant back;
    back.Deserialize(Path("settings.dat"));
    EXPECT_TRUE(back == value);
    // The bytes on disk are exactly the in-memory form, and no temporary file stays behind.
    std::ifstream in(Path("settings.dat"), std::ios::binary);
    Bytes onDisk((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(onDisk, Write(value));
    EXPECT_EQ(EntryCount(), 1u);
}

TEST_F(CKtvVariantFileTest, UnreadableFilesLeaveTheValueUnchanged)
{
    std::ofstream(Path("empty.dat")).close();
    // Starts with 2, 1 instead of 1, 1. The length is passed explicitly because the bytes contain
    // zeros.
    std::ofstream(Path("object.rdf.bin"), std::ios::binary).write("\x02\x01\x00\x00\x00\x00", 6);
    Bytes full = Write(EveryKind());
    std::ofstream(Path("cut.dat"), std::ios::binary).write(reinterpret_cast<char const*>(full.data()), 40);
    for (char const* name : {"missing.dat", "empty.dat", "object.rdf.bin", "cut.dat"}) {
        SCOPED_TRACE(name);
        // The value is a STRING while the cut file holds a map, so taking over any part of it
        // would show as a changed kind.
        CKtvVariant v("unchanged");
        v.Deserialize(Path(name));
        EXPECT_EQ(v.AsString(), "unchanged");
    }
}

TEST_F(CKtvVariantFileTest, SaveReplacesTheFileAndFailsCleanly)
{
    ASSERT_TRUE(CKtvVariant("old").Serialize(Path("s.dat")));
    ASSERT_TRUE(CKtvVariant("new").Serialize(Path("s.dat")));
    CKtvVariant back;
    EXPECT_EQ(back.Deserialize(Path("s.dat")).AsString(), "new");

    // A folder in the way: the save fails and leaves no temporary file.
    fs::create_directory(m_dir / "folder.dat");
    EXPECT_FALSE(CKtvVariant(1).Serialize(Path("folder.dat")));
    EXPECT_TRUE(fs::is_directory(m_dir / "folder.dat"));
    EXPECT_FALSE(CKtvVariant(1).Serialize(TKtvString<char>("")));
    // The two entries are s.dat and folder.dat; a temporary file from either failed save would
    // make it three.
    EXPECT_EQ(EntryCount(), 2u);
}

TEST_F(CKtvVariantFileTest, SchemePathSavesIntoTheResolvedFolder)
{
    // Sends the cache folder into the test folder, so that "cache:/settings.dat" ends up at m_dir
    // / strApp / settings.dat and TearDown removes it.
    ASSERT_EQ(setenv("XDG_CACHE_HOME", m_dir.c_str(), 1), 0);
    std::string const strApp = "ktv-variant-test-" + std::to_string(getpid());
    CKtvPathResolver::Instance().SetAppName(strApp);
    CKtvVariant v;
    v.AddToMap("volume", 0.5);
    ASSERT_TRUE(v.Serialize(TKtvString<char>("cache:/settings.dat")));
    EXPECT_TRUE(fs::is_regular_file(m_dir / strApp / "settings.dat"));
    EXPECT_EQ(std::distance(fs::directory_iterator(m_dir / strApp), fs::directory_iterator()), 1);
    CKtvVariant back;
    back.Deserialize(TKtvString<char>("cache:/settings.dat"));
    EXPECT_TRUE(back == v);
    // The resolver is one instance for the whole process, so the name set above would otherwise
    // outlast this test.
    CKtvPathResolver::Instance().SetAppName("ktv-variant-test-done");
}

// A writer killed at any moment leaves either the complete old file or the complete new one, never a mix.
TEST_F(CKtvVariantFileTest, KilledWriterNeverLeavesAPartialFile)
{
    CKtvVariant oldValue;
    oldValue.AddToMap("version", "old");
    CKtvVariant newValue;
    newValue.AddToMap("version", "new");
    CKtvVariant big;
    // 20000 texts of 200 bytes are about 4 MB, which makes a save long enough for the kill to land
    // in the middle of one.
    for (int i = 0; i < 20000; ++i)
        big.AddToVector(std::string(200, static_cast<char>('a' + i % 26)));
    newValue.AddToMap("payload", big);
    TKtvString<char> const strPath = Path("settings.dat");
    ASSERT_TRUE(oldValue.Serialize(strPath));

    // The old file is not restored between rounds. Once one child has completed a save, later
    // rounds start from the new file and must find it whole.
    for (int delayMs : {0, 2, 5, 11, 23}) {
        SCOPED_TRACE(delayMs);
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            // The child never leaves this loop, so it cannot run on into the rest of the test or
            // into TearDown, which would delete the folder the parent is using.
            for (;;)
                newValue.Serialize(strPath);
        }
        usleep(static_cast<useconds_t>(delayMs) * 1000);
        kill(pid, SIGKILL);
        int status = 0;
        // Waits until the child is gone, so nothing writes any more when the file is read. SIGKILL
        // cannot be caught, which rules out any tidying up in the child.
        waitpid(pid, &status, 0);
        CKtvVariant back;
        back.Deserialize(strPath);
        // An unreadable file would leave back as NONE, so this catches both an absent and a
        // damaged file before the entries are looked up.
        ASSERT_EQ(back.GetType(), Type::MAP);
        TKtvString<char> strVersion = back.GetFromMap("version")->AsString();
        if (strVersion == "old") {
            EXPECT_TRUE(back == oldValue);
        } else {
            EXPECT_EQ(strVersion, "new");
            EXPECT_EQ(back.GetFromMap("payload")->GetSize(), 20000u);
        }
    }
}

} // namespace
