// Tests of CKtvObject: parameters, children, sharing, and the ".rdf.bin" reader on good and hostile bytes.

#include <gtest/gtest.h>

#include <stdlib.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>
#include <vector>

#include "shared/variant/CKtvObject.h"
#include "shared/files/KtvOMemoryStream.h"

namespace {

using Type = CKtvVariant::Type;
using Bytes = std::vector<unsigned char>;

// Copies the number in the byte order of the machine. The byte lists written by hand further down
// put the low byte first, so the two agree on little-endian machines.
Bytes Int32(int32_t n)
{
    Bytes b(4);
    std::memcpy(b.data(), &n, 4);
    return b;
}

// Takes the bytes from the variant's own writer, so the reader tests depend on Serialize and the
// reader agreeing.
Bytes Value(CKtvVariant const& v)
{
    KtvMemoryBuffer::KtvOMemoryStream stream;
    v.Serialize(stream);
    return stream.GetBuffer();
}

// Parts may be written as brace lists. {2, 1} then means the bytes 2 and 1, not two bytes of value
// 1, because vector prefers its initializer list constructor.
Bytes Concat(std::initializer_list<Bytes> parts)
{
    Bytes out;
    for (auto const& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

// One named value as the reader expects it: four bytes of name length, the name without a closing
// zero, then the serialized value. "a" starts with 1, 0, 0, 0, 'a'.
Bytes Entry(char const* pszName, CKtvVariant const& v)
{
    size_t n = std::strlen(pszName);
    return Concat({Int32(static_cast<int32_t>(n)), Bytes(pszName, pszName + n), Value(v)});
}

bool Load(CKtvObject& obj, Bytes const& bytes)
{
    return obj.DeserializeBuffer(reinterpret_cast<char const*>(bytes.data()), static_cast<int>(bytes.size()));
}

TEST(CKtvObjectTest, AddAndSetParameters)
{
    CKtvObject obj;
    EXPECT_TRUE(obj.AddParameter("a", 1));
    // Adding never overwrites: the call fails and the reads below still find 1. SetParameter is
    // the one that replaces.
    EXPECT_FALSE(obj.AddParameter("a", 2));
    int n = 0;
    EXPECT_TRUE(obj.GetParameter("a", n));
    EXPECT_EQ(n, 1);
    EXPECT_TRUE(obj.SetParameter("a", 3));
    EXPECT_TRUE(obj.GetParameter("a", n));
    EXPECT_EQ(n, 3);
    // An empty name is refused by all three calls, and the size check after the loop shows that
    // nothing was stored under it.
    for (bool bResult : {obj.AddParameter("", 1), obj.SetParameter("", 1), obj.AddChild("", CKtvObject())})
        EXPECT_FALSE(bResult);
    EXPECT_EQ(obj.GetParameters().size(), 1u);
    EXPECT_TRUE(obj.RemoveParameter("a"));
    EXPECT_FALSE(obj.RemoveParameter("a"));
}

TEST(CKtvObjectTest, SetParameterKinds)
{
    struct Case {
        char const* name;
        bool (*set)(CKtvObject&);
        Type type;
    };
    // Each row pins the overload a C++ type selects. A character pointer converts to bool more
    // readily than to a class, so text would turn into BOOL without an overload of its own. On
    // 64-bit Linux int64_t is long, a type distinct from long long, and both must end as INT64.
    Case const cases[] = {
        {"text", [](CKtvObject& o) { return o.SetParameter("p", TKtvString<char>("t")); }, Type::STRING},
        {"char const*", [](CKtvObject& o) { return o.SetParameter("p", "t"); }, Type::STRING},
        {"int", [](CKtvObject& o) { return o.SetParameter("p", 1); }, Type::INT},
        {"unsigned", [](CKtvObject& o) { return o.SetParameter("p", 1u); }, Type::UINT},
        {"long long", [](CKtvObject& o) { return o.SetParameter("p", 1LL); }, Type::INT64},
        {"int64_t", [](CKtvObject& o) { return o.SetParameter("p", int64_t{1}); }, Type::INT64},
        {"unsigned long long", [](CKtvObject& o) { return o.SetParameter("p", 1ULL); }, Type::UINT64},
        {"bool", [](CKtvObject& o) { return o.SetParameter("p", true); }, Type::BOOL},
        {"double", [](CKtvObject& o) { return o.SetParameter("p", 1.5); }, Type::DOUBLE},
        {"vector", [](CKtvObject& o) { return o.SetParameter("p", CKtvVariant::VariantVector{}); }, Type::VECTOR},
        {"variant", [](CKtvObject& o) { return o.SetParameter("p", CKtvVariant(1.0f)); }, Type::FLOAT},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        CKtvObject obj;
        // The text stored first makes sure that setting replaces the type along with the value.
        obj.SetParameter("p", "previous");
        EXPECT_TRUE(c.set(obj));
        CKtvVariant v;
        ASSERT_TRUE(obj.GetParameter("p", v));
        EXPECT_EQ(v.GetType(), c.type);
    }
}

TEST(CKtvObjectTest, GetParameterConversions)
{
    CKtvObject obj;
    obj.AddParameter("n", 5);
    obj.AddParameter("flag", "false");
    TKtvString<char> str = "untouched";
    // True means that the name is present, not that the value could be converted: a number read as
    // text succeeds and overwrites the output with an empty string.
    EXPECT_TRUE(obj.GetParameter("n", str));
    EXPECT_EQ(str, "");
    int n = 0;
    EXPECT_TRUE(obj.GetParameter("n", n));
    EXPECT_EQ(n, 5);
    // Starts as true so that the text "false" has to change it.
    bool b = true;
    EXPECT_TRUE(obj.GetParameter("flag", b));
    EXPECT_FALSE(b);
    // For an absent name the output keeps its former value, for a variant as well as for an int,
    // so callers can preset a default.
    CKtvVariant v("untouched");
    EXPECT_FALSE(obj.GetParameter("absent", v));
    EXPECT_EQ(v.AsString(), "untouched");
    n = 9;
    EXPECT_FALSE(obj.GetParameter("absent", n));
    EXPECT_EQ(n, 9);
}

TEST(CKtvObjectTest, AddParameterRvalueIsMovedFromInBothOutcomes)
{
    CKtvObject obj;
    CKtvVariant a("first");
    EXPECT_TRUE(obj.AddParameter("k", std::move(a)));
    EXPECT_EQ(a.GetType(), Type::NONE);
    CKtvVariant b("second");
    // The argument is emptied even though the name is taken and nothing is stored. A caller who
    // needs the value after a failure must keep a copy.
    EXPECT_FALSE(obj.AddParameter("k", std::move(b)));
    EXPECT_EQ(b.GetType(), Type::NONE);
    TKtvString<char> str;
    obj.GetParameter("k", str);
    EXPECT_EQ(str, "first");
}

TEST(CKtvObjectTest, ChildrenShareTheirValues)
{
    // The parent takes over pointers to the child's values and not copies of them, so a change
    // made through either side shows in the other.
    CKtvObject child;
    child.AddParameter("x", 1);
    CKtvObject parent;
    ASSERT_TRUE(parent.AddChild("child", child));
    // Through the child's map the value variant is the same one the parent holds.
    *child.GetParameters().at("x") = 2;
    CKtvObject back;
    ASSERT_TRUE(parent.GetChild("child", back));
    int n = 0;
    back.GetParameter("x", n);
    EXPECT_EQ(n, 2);

    // A vector is stored under this name, but it is no child. GetChild fails as it does for an
    // absent name and leaves the output object alone.
    parent.SetParameter("list", CKtvVariant::VariantVector{});
    CKtvObject untouched;
    untouched.AddParameter("keep", 1);
    EXPECT_FALSE(parent.GetChild("list", untouched));
    EXPECT_FALSE(parent.GetChild("absent", untouched));
    EXPECT_EQ(untouched.GetParameters().size(), 1u);
}

TEST(CKtvObjectTest, GetChildMergesIntoTheOutObject)
{
    CKtvObject child;
    child.AddParameter("a", 1);
    CKtvObject parent;
    parent.AddChild("c", child);
    CKtvObject out;
    // GetChild does not clear the output first. The child's "a" replaces the 0 here, while "other"
    // stays, which makes two parameters.
    out.AddParameter("a", 0);
    out.AddParameter("other", 3);
    ASSERT_TRUE(parent.GetChild("c", out));
    int n = 0;
    out.GetParameter("a", n);
    EXPECT_EQ(n, 1);
    EXPECT_EQ(out.GetParameters().size(), 2u);
}

TEST(CKtvObjectTest, CopiesAndMoves)
{
    CKtvObject a;
    a.AddParameter("k", "v");
    CKtvObject b(a);
    // The map holds pointers, so equality here means the same variant and not merely an equal
    // value.
    EXPECT_EQ(b.GetParameters().at("k"), a.GetParameters().at("k"));
    CKtvObject c(std::move(a));
    EXPECT_TRUE(a.GetParameters().empty());
    EXPECT_EQ(c.GetParameters().size(), 1u);
    // The cast picks the constructor that takes a map pointer; null gives an empty object.
    CKtvObject d(static_cast<CKtvObject::ParameterMap const*>(nullptr));
    EXPECT_TRUE(d.GetParameters().empty());
    CKtvObject e(&c.GetParameters());
    EXPECT_EQ(e.GetParameters().size(), 1u);
    // Copy returns the number of entries it took from the source. "k" is already present and is
    // counted all the same.
    EXPECT_EQ(e.Copy(b.GetParameters()), 1u);
}

// The copy constructors copy the map whole; the plain path inserts each entry into an empty object. Both must give
// the same names in the same order, sharing the same value variants.
TEST(CKtvObjectTest, CopiesMatchThePlainEntryByEntryCopy)
{
    // ASSERT macros need a function returning void and leave just this lambda. The size check
    // comes first so that the second iterator cannot run past its end.
    auto Same = [](CKtvObject const& fast, CKtvObject const& plain) {
        ASSERT_EQ(fast.GetParameters().size(), plain.GetParameters().size());
        auto it = plain.GetParameters().begin();
        for (auto const& [name, ptr] : fast.GetParameters()) {
            EXPECT_EQ(name, it->first);
            EXPECT_EQ(ptr, it->second);
            ++it;
        }
    };
    // Four kinds of source: empty, a single entry, names with mixed case and a byte above 0x7F,
    // and a large one with a child.
    std::vector<CKtvObject> vecSources(4);
    vecSources[1].AddParameter("only", 1);
    for (char const* pszName : {"z", "a", "M", "payLoad", "tags", "aa", "\xff", "0"})
        vecSources[2].AddParameter(pszName, pszName);
    // 7919 and 1000 share no factor, so the 300 names are all different and arrive out of order:
    // 0, 919, 838 and so on.
    for (int i = 0; i < 300; ++i)
        vecSources[3].SetParameter(TKtvString<char>(std::to_string(i * 7919 % 1000).c_str()), i);
    vecSources[3].AddChild("child", vecSources[2]);
    for (CKtvObject const& source : vecSources) {
        CKtvObject plain;
        plain.Copy(source.GetParameters());
        Same(CKtvObject(source), plain);
        Same(CKtvObject(&source.GetParameters()), plain);
        CKtvObject assigned;
        assigned = source;
        Same(assigned, plain);
        // A copy is independent of its source's later changes.
        CKtvObject copy(source);
        // A copy shares the variants but has its own map, so a name added to one copy does not
        // appear in the other.
        CKtvObject changed(source);
        changed.SetParameter("added", 1);
        Same(copy, plain);
    }
}

TEST(CKtvObjectTest, ParametersInByteOrder)
{
    CKtvObject obj;
    obj.AddParameter("params", 1);
    obj.AddParameter("action", "login");
    obj.AddParameter("Zed", 1);
    std::vector<TKtvString<char>> names;
    for (auto const& [name, value] : obj.GetParameters())
        names.push_back(name);
    // Names sort by byte value and not by alphabet: 'Z' is 0x5A and comes before 'a', which is
    // 0x61.
    EXPECT_EQ(names, (std::vector<TKtvString<char>>{"Zed", "action", "params"}));
}

// ---- ".rdf.bin" reader -------------------------------------------------------------------------------------------

TEST(CKtvObjectTest, ReadsDefinitionBytes)
{
    CKtvVariant block;
    block.AddToMap("width", 800);
    // The two lead bytes, the count, then the entries. Loading stops after the third entry, so the
    // two bytes at the end do no harm.
    Bytes bytes = Concat({{2, 1}, Int32(3), Entry("screen", block), Entry("skip", CKtvVariant()),
                          Entry("title", CKtvVariant("Lobby")), {0xde, 0xad}});
    CKtvObject obj;
    // Loading adds to what is there and does not replace it: this title wins over "Lobby" from the
    // bytes.
    obj.AddParameter("title", "kept");
    ASSERT_TRUE(Load(obj, bytes));
    // "title" and "screen" remain. The entry "skip" has a value without a type and is read but not
    // stored.
    EXPECT_EQ(obj.GetParameters().size(), 2u);
    CKtvObject screen;
    ASSERT_TRUE(obj.GetChild("screen", screen));
    int n = 0;
    screen.GetParameter("width", n);
    EXPECT_EQ(n, 800);
    CKtvVariant skipped;
    EXPECT_FALSE(obj.GetParameter("skip", skipped));
    TKtvString<char> str;
    obj.GetParameter("title", str);
    EXPECT_EQ(str, "kept");
}

TEST(CKtvObjectTest, AnEmptyNameInDefinitionBytesIsSkipped)
{
    CKtvObject obj;
    // The value behind the empty name must still be read, or the entry "a" after it would be
    // looked for at the wrong position.
    ASSERT_TRUE(Load(obj, Concat({{2, 1}, Int32(2), Entry("", CKtvVariant(5)), Entry("a", CKtvVariant(1))})));
    EXPECT_EQ(obj.GetParameters().size(), 1u);
    EXPECT_EQ(obj.GetParameters().count(""), 0u);
    int n = 0;
    EXPECT_TRUE(obj.GetParameter("a", n));
    EXPECT_EQ(n, 1);
}

TEST(CKtvObjectTest, LeadBytesAndEmptyObjects)
{
    struct Case {
        char const* name;
        Bytes bytes;
        bool result;
    };
    // True with an empty object is a proper result for a count of zero or below. Wrong lead bytes
    // or a missing count give false instead.
    Case const cases[] = {
        {"no parameters", {2, 1, 0, 0, 0, 0}, true},
        {"negative count", Concat({{2, 1}, Int32(-4)}), true},
        {"variant file", {1, 1, 0, 0, 0, 0}, false},
        {"one byte", {2}, false},
        {"lead only", {2, 1}, false},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        CKtvObject obj;
        EXPECT_EQ(Load(obj, c.bytes), c.result);
        EXPECT_TRUE(obj.GetParameters().empty());
    }
    CKtvObject obj;
    // A null buffer fails even with a positive length, and so does a real buffer of length zero.
    EXPECT_FALSE(obj.DeserializeBuffer(nullptr, 10));
    EXPECT_FALSE(obj.DeserializeBuffer("\x02\x01", 0));
}

TEST(CKtvObjectTest, CorruptDefinitionsAddNothing)
{
    Bytes const good = Concat({{2, 1}, Int32(2), Entry("a", CKtvVariant(1)), Entry("b", CKtvVariant("text"))});
    // Cuts the definition at each length from the bare lead bytes to one byte short of complete.
    // Even where "a" is already whole the object must stay empty: a load adds everything or
    // nothing.
    for (size_t n = 2; n < good.size(); ++n) {
        SCOPED_TRACE(n);
        CKtvObject obj;
        EXPECT_FALSE(Load(obj, Bytes(good.begin(), good.begin() + static_cast<long>(n))));
        EXPECT_TRUE(obj.GetParameters().empty());
    }
    struct Case {
        char const* name;
        Bytes bytes;
    };
    // Counts and lengths from the bytes must be checked against what is left before they are used.
    // INT32_MAX is far beyond these few bytes, and -1 would become huge if it were taken as
    // unsigned. The corrupt value ends in the bytes of INT32_MAX, low byte first, with nothing
    // behind them.
    Case const cases[] = {
        {"huge count", Concat({{2, 1}, Int32(INT32_MAX), Entry("a", CKtvVariant(1))})},
        {"negative name length", Concat({{2, 1}, Int32(1), Int32(-1), Value(CKtvVariant(1))})},
        {"huge name length", Concat({{2, 1}, Int32(1), Int32(INT32_MAX), Value(CKtvVariant(1))})},
        {"corrupt value", Concat({{2, 1}, Int32(1), Int32(1), {'a'}, {1, 1, 0x0b, 0, 0, 0, 0xff, 0xff, 0xff, 0x7f}})},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        CKtvObject obj;
        EXPECT_FALSE(Load(obj, c.bytes));
        EXPECT_TRUE(obj.GetParameters().empty());
    }
}

TEST(CKtvObjectTest, DeserializeFile)
{
    std::string strTemplate = (std::filesystem::temp_directory_path() / "ktv-object-test-XXXXXX").string();
    // mkdtemp writes the final name over the six X characters, so it needs a writable buffer, and
    // the path may be taken from the string only after this call.
    ASSERT_NE(mkdtemp(strTemplate.data()), nullptr);
    std::filesystem::path dir = strTemplate;
    Bytes bytes = Concat({{2, 1}, Int32(1), Entry("startup", CKtvVariant("ok"))});
    // The temporary stream is destroyed at the end of the statement, which flushes and closes the
    // file before Deserialize opens it.
    std::ofstream((dir / "startup.rdf.bin"), std::ios::binary)
        .write(reinterpret_cast<char const*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    std::ofstream(dir / "empty.rdf.bin").close();

    CKtvObject obj;
    obj.Deserialize(TKtvString<char>((dir / "startup.rdf.bin").string()));
    TKtvString<char> str;
    EXPECT_TRUE(obj.GetParameter("startup", str));
    EXPECT_EQ(str, "ok");
    // An empty file and a missing one both leave the object without parameters.
    for (char const* name : {"empty.rdf.bin", "missing.rdf.bin"}) {
        CKtvObject other;
        other.Deserialize(TKtvString<char>((dir / name).string()));
        EXPECT_TRUE(other.GetParameters().empty()) << name;
    }
    // The checks after the directory is made do not leave the test when they fail, so this cleanup
    // is still reached.
    std::filesystem::remove_all(dir);
}

} // namespace
