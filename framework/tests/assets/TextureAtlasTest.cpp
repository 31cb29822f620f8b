/*
 * Checks how an atlas turns a description of named regions into lookups by name, over a small test
 * texture. Blob wraps XML text and Json parses slice lists, two of the inputs the constructor
 * takes, and Names reads the stored names back in sorted order. The case tables build a new atlas
 * per row over one shared texture, so no row sees the regions of another. The later tests start
 * from an empty blob and fill the atlas through AddRegion, which lets them look at prefixes,
 * unknown names, outside holders and threads without parsing.
 */
#include "framework/assets/CTextureAtlas.h"
#include "framework/render/CSubTexture.h"
#include "framework/tests/render/support/CTestTexture.h"

#include <gtest/gtest.h>

#include <tinyxml2.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "shared/defparser/CKtvDefinitionParser2.h"

namespace {

using libzarn::CTextureAtlas;
using libzarn::ITexture;
using libzarn::TRect;
using libzarn::TSize;

// The size is what matters here, as regions are checked against it. The data is a single zero byte
// whatever the size, so a test must not read pixels from this texture.
std::shared_ptr<ITexture> MakeTexture(int width, int height)
{
    return std::make_shared<libzarn::test::CTestTexture>(
        TSize<int>(width, height), std::vector<std::vector<unsigned char>>{{0}}, false, false, false);
}

// Copies the characters without a terminating zero, so whoever reads the blob has to go by its
// size. An empty string gives an empty blob.
CKtvBlob Blob(const std::string& text)
{
    CKtvBlob blob;
    blob.m_vecData.assign(text.begin(), text.end());
    return blob;
}

// The text has to be valid JSON: a parse failure is not reported here, and a row that expects no
// slices could then pass without reaching the check it names.
CKtvVariant Json(const std::string& text)
{
    CKtvVariant value;
    ktvdefparser::CKtvDefinitionParser2 parser(text.c_str(), int(text.size()), {}, {});
    parser.ParseJson(value);
    return value;
}

// The default empty prefix selects every name. The strings are converted so that a test can
// compare them with a plain list of literals.
std::vector<std::string> Names(const CTextureAtlas& atlas, const std::string& prefix = "")
{
    std::vector<TKtvString<char>> names;
    atlas.GetNames(prefix, names);
    return std::vector<std::string>(names.begin(), names.end());
}

// The names are compared in order, so a row must list them sorted, not in the order of its XML:
// the first row of XmlRegionList has b before a and expects a, b.
struct SXmlCase {
    const char* name;
    std::string body; // children of <TextureAtlas>
    std::vector<std::string> names;
};

TEST(TextureAtlasTest, XmlRegionList)
{
    // The third row pins down how the list is walked: the element name matters for finding the
    // first SubTexture, and from there on a sibling counts if it has a name. Other comes too early
    // and is passed over, Frame comes later and is kept.
    const std::vector<SXmlCase> cases = {
        {"every SubTexture with a name", R"(<SubTexture name="b"/><SubTexture name="a"/>)", {"a", "b"}},
        {"an element without name is skipped", R"(<SubTexture name="a"/><SubTexture x="1"/>)", {"a"}},
        {"siblings after the first SubTexture count whatever their name",
         R"(<Other name="before"/><SubTexture name="a"/><Frame name="after"/>)", {"a", "after"}},
        {"a duplicate name replaces", R"(<SubTexture name="a" x="1"/><SubTexture name="a" x="2"/>)", {"a"}},
        {"no SubTexture, no regions", R"(<Other name="x"/>)", {}},
    };
    const auto spTexture = MakeTexture(256, 256);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CTextureAtlas atlas(spTexture, Blob("<TextureAtlas imagePath=\"a.png\">" + c.body + "</TextureAtlas>"));
        EXPECT_EQ(Names(atlas), c.names);
        EXPECT_EQ(atlas.GetSubTexturesCount(), c.names.size());
    }
}

TEST(TextureAtlasTest, XmlAttributesGiveRegionFrameAndRotation)
{
    // Region a has no frame and no rotation, b has everything, c has text where a number and a
    // boolean belong, and d is there for the texture lookup at the end.
    CTextureAtlas atlas(MakeTexture(256, 256),
                        Blob(R"(<?xml version="1.0"?><TextureAtlas>
  <SubTexture name="a" x="2" y="3" width="4" height="5"/>
  <SubTexture name="b" x="10" y="20" width="30" height="40" frameX="-1" frameY="-2" frameWidth="32"
              frameHeight="44" rotated="true"/>
  <SubTexture name="c" x="oops" y="7" width="8" height="9" rotated="maybe"/>
  <SubTexture name="d" x="1" y="1" width="4" height="4"/>
</TextureAtlas>)"));
    // Rects hold edges, not sizes: x 2 plus width 4 gives right 6, and y 3 plus height 5 gives
    // bottom 8.
    EXPECT_EQ(atlas.GetRegion("a"), TRect<int>(2, 3, 6, 8));
    EXPECT_EQ(atlas.GetFrame("a"), TRect<int>());
    EXPECT_FALSE(atlas.GetRotation("a"));
    EXPECT_EQ(atlas.GetRegion("b"), TRect<int>(10, 20, 40, 60));
    // A frame may start at negative coordinates, unlike a region: -1 + 32 gives 31 and -2 + 44
    // gives 42.
    EXPECT_EQ(atlas.GetFrame("b"), TRect<int>(-1, -2, 31, 42));
    EXPECT_TRUE(atlas.GetRotation("b"));
    // Text that does not parse leaves the default.
    EXPECT_EQ(atlas.GetRegion("c"), TRect<int>(0, 7, 8, 16));
    EXPECT_FALSE(atlas.GetRotation("c"));
    // The shared pointer returned here ends with this statement, so pSub relies on the atlas
    // keeping the subtexture alive.
    auto* pSub = dynamic_cast<libzarn::CSubTexture*>(atlas.GetTexture("d").get());
    ASSERT_NE(pSub, nullptr);
    EXPECT_EQ(pSub->GetParentTexture(), atlas.GetAtlasTexture());
}

// Touching the edge is allowed, passing it by one pixel is not: 91 + 10 = 101 is past 100, and 45
// + 6 = 51 is past 50. A negative width must be refused for itself, because 50 - 10 = 40 would
// look like a valid right edge. The row with 2147483647 does the same for overflow: 90 plus that
// value does not fit an int, and a wrapped, negative sum would seem to lie inside.
TEST(TextureAtlasTest, XmlRegionsOutsideTheTextureAreSkipped)
{
    // The texture is 100 x 50.
    const std::vector<SXmlCase> cases = {
        {"the whole texture", R"(<SubTexture name="s" x="0" y="0" width="100" height="50"/>)", {"s"}},
        {"no size names the whole texture", R"(<SubTexture name="s"/>)", {"s"}},
        {"negative x", R"(<SubTexture name="s" x="-1" y="0" width="10" height="10"/>)", {}},
        {"negative y", R"(<SubTexture name="s" x="0" y="-1" width="10" height="10"/>)", {}},
        {"right edge past the width", R"(<SubTexture name="s" x="91" y="0" width="10" height="10"/>)", {}},
        {"bottom edge past the height", R"(<SubTexture name="s" x="0" y="45" width="10" height="6"/>)", {}},
        {"corner past the texture", R"(<SubTexture name="s" x="200" y="200"/>)", {}},
        {"negative width with a right edge inside", R"(<SubTexture name="s" x="50" y="0" width="-10" height="10"/>)",
         {}},
        {"a sum past the int range", R"(<SubTexture name="s" x="90" y="0" width="2147483647" height="10"/>)", {}},
        {"a rotated region is checked as stored", R"(<SubTexture name="s" width="100" height="50" rotated="true"/>)",
         {"s"}},
        {"only the region outside is skipped",
         R"(<SubTexture name="a" width="10" height="10"/><SubTexture name="b" x="95" width="10" height="10"/>)",
         {"a"}},
    };
    // Width and height differ, so the rotated row can tell whether the sides are swapped before
    // the check: 50 by 100 would not fit a height of 50.
    const auto spTexture = MakeTexture(100, 50);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CTextureAtlas atlas(spTexture, Blob("<TextureAtlas>" + c.body + "</TextureAtlas>"));
        EXPECT_EQ(Names(atlas), c.names);
    }
}

TEST(TextureAtlasTest, BrokenOrOversizedXmlGivesNoRegions)
{
    const auto spTexture = MakeTexture(64, 64);
    // Well-formed XML with one region, padded with as many spaces as the limit allows for the
    // whole text. The tags push it over, so its size is the sole reason to refuse it.
    const std::string oversized = "<TextureAtlas><SubTexture name=\"a\"/>" +
                                  std::string(CTextureAtlas::MAX_ATLAS_XML_SIZE, ' ') + "</TextureAtlas>";
    for (const std::string& text : {std::string("<TextureAtlas><SubTexture name=\"a\">"), std::string(),
                                    std::string("<Atlas><SubTexture name=\"a\"/></Atlas>"), oversized}) {
        CTextureAtlas atlas(spTexture, Blob(text));
        EXPECT_EQ(atlas.GetSubTexturesCount(), 0u);
    }
}

TEST(TextureAtlasTest, FromParsedDocument)
{
    tinyxml2::XMLDocument document;
    ASSERT_EQ(document.Parse(R"(<TextureAtlas><SubTexture name="x" width="3" height="3"/></TextureAtlas>)"),
              tinyxml2::XML_SUCCESS);
    CTextureAtlas atlas(MakeTexture(16, 16), &document);
    EXPECT_EQ(Names(atlas), std::vector<std::string>{"x"});
    // The cast selects the document constructor; a null document gives an empty atlas.
    CTextureAtlas none(MakeTexture(16, 16), static_cast<tinyxml2::XMLDocument*>(nullptr));
    EXPECT_EQ(none.GetSubTexturesCount(), 0u);
}

struct SSliceCase {
    const char* name;
    std::string slice;
    bool accepted;
};

// A slice needs a string id and exactly two plain numbers in both pos and size; one wrong part
// drops the slice. The bounds follow the same rules as for XML: 40 - 20 = 20 is a bottom edge
// inside the texture, yet the negative height is refused.
TEST(TextureAtlasTest, SliceTable)
{
    // The texture is 100 x 50.
    const std::vector<SSliceCase> cases = {
        {"the whole texture", R"({"id": "s", "pos": [0, 0], "size": [100, 50]})", true},
        {"inside", R"({"id": "s", "pos": [10, 5], "size": [20, 10]})", true},
        {"negative x", R"({"id": "s", "pos": [-1, 0], "size": [10, 10]})", false},
        {"right edge past the width", R"({"id": "s", "pos": [91, 0], "size": [10, 10]})", false},
        {"bottom edge past the height", R"({"id": "s", "pos": [0, 45], "size": [10, 6]})", false},
        {"three positions", R"({"id": "s", "pos": [0, 0, 0], "size": [10, 10]})", false},
        {"one size", R"({"id": "s", "pos": [0, 0], "size": [10]})", false},
        {"id is a number", R"({"id": 5, "pos": [0, 0], "size": [10, 10]})", false},
        {"no id", R"({"pos": [0, 0], "size": [10, 10]})", false},
        {"pos is a map", R"({"id": "s", "pos": {"x": 0, "y": 0}, "size": [10, 10]})", false},
        {"a list inside the size", R"({"id": "s", "pos": [0, 0], "size": [[1], 10]})", false},
        {"an object inside the position", R"({"id": "s", "pos": [0, {"y": 1}], "size": [10, 10]})", false},
        {"negative width with a right edge inside", R"({"id": "s", "pos": [50, 0], "size": [-10, 10]})", false},
        {"negative height with a bottom edge inside", R"({"id": "s", "pos": [0, 40], "size": [10, -20]})", false},
        {"a sum past the int range", R"({"id": "s", "pos": [90, 0], "size": [2147483647, 10]})", false},
    };
    const auto spTexture = MakeTexture(100, 50);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CTextureAtlas atlas(spTexture, Json("[" + c.slice + "]"));
        EXPECT_EQ(atlas.GetSubTexturesCount(), c.accepted ? 1u : 0u);
    }
}

TEST(TextureAtlasTest, SliceRegionsHaveNoFrameAndNoRotation)
{
    // The string between the two slices shows that a bad entry is skipped and does not end the
    // list.
    CTextureAtlas atlas(MakeTexture(100, 50),
                        Json(R"([{"id": "a", "pos": [1, 2], "size": [3, 4]}, "junk", {"id": "b", "pos": [0, 0],
                                  "size": [5, 5]}])"));
    EXPECT_EQ(Names(atlas), (std::vector<std::string>{"a", "b"}));
    // Position and size become edges: 1 + 3 = 4 and 2 + 4 = 6.
    EXPECT_EQ(atlas.GetRegion("a"), TRect<int>(1, 2, 4, 6));
    EXPECT_EQ(atlas.GetFrame("a"), TRect<int>());
    EXPECT_FALSE(atlas.GetRotation("a"));
    // Not a vector, or no texture: nothing.
    EXPECT_EQ(CTextureAtlas(MakeTexture(100, 50), Json(R"({"id": "a"})")).GetSubTexturesCount(), 0u);
    // The slice itself is well formed, so the missing texture alone is why nothing is stored.
    EXPECT_EQ(CTextureAtlas(nullptr, Json(R"([{"id": "a", "pos": [0, 0], "size": [1, 1]}])")).GetSubTexturesCount(),
              0u);
}

TEST(TextureAtlasTest, PrefixLookupsInNameOrder)
{
    CTextureAtlas atlas(MakeTexture(64, 64), CKtvBlob());
    // Added out of order, with near misses around the prefix: bt is shorter than it, and xbtn_c
    // contains it but does not begin with it.
    for (const char* name : {"xbtn_c", "btn_b", "btn_a", "btn", "bt"})
        atlas.AddRegion(name, TRect<int>(0, 0, 8, 8), TRect<int>(), false);
    // The null entry placed first shows that GetTextures leaves existing content alone; the
    // matches follow it in name order.
    std::vector<std::shared_ptr<ITexture>> textures{nullptr};
    atlas.GetTextures("btn_", textures);
    ASSERT_EQ(textures.size(), 3u); // appended, not cleared
    EXPECT_EQ(textures[1], atlas.GetTexture("btn_a"));
    EXPECT_EQ(textures[2], atlas.GetTexture("btn_b"));
    EXPECT_EQ(Names(atlas, "btn"), (std::vector<std::string>{"btn", "btn_a", "btn_b"}));
    EXPECT_EQ(Names(atlas), (std::vector<std::string>{"bt", "btn", "btn_a", "btn_b", "xbtn_c"}));

    // zz does not match the prefix but stays in the vector, and it moves from the front to the
    // back when the matches are sorted in with it.
    std::vector<TKtvString<char>> names{"zz"};
    atlas.GetNames("bt", names); // the whole vector is sorted afterwards
    EXPECT_EQ(names.front(), "bt");
    EXPECT_EQ(names.back(), "zz");
}

// An unknown name gives the same empty rect as a region without a frame, so the rect can't tell
// the two apart; a null from GetTexture can.
TEST(TextureAtlasTest, UnknownNames)
{
    CTextureAtlas atlas(MakeTexture(64, 64), CKtvBlob());
    EXPECT_EQ(atlas.GetTexture("nope"), nullptr);
    EXPECT_EQ(atlas.GetRegion("nope"), TRect<int>());
    EXPECT_EQ(atlas.GetFrame("nope"), TRect<int>());
    EXPECT_FALSE(atlas.GetRotation("nope"));
    atlas.RemoveRegion("nope");
    EXPECT_EQ(atlas.GetSubTexturesCount(), 0u);
}

TEST(TextureAtlasTest, InUseWhileAnybodyHoldsTheTextureOrARegion)
{
    // The texture is passed as a temporary, so the test keeps no reference to it. A named shared
    // pointer here would itself count as a holder and make the first check fail.
    CTextureAtlas atlas(MakeTexture(64, 64), CKtvBlob());
    atlas.AddRegion("a", TRect<int>(0, 0, 8, 8), TRect<int>(), false);
    atlas.AddRegion("b", TRect<int>(8, 0, 16, 8), TRect<int>(), false);
    // Having regions is not use: the references that the atlas and its own subtextures hold must
    // not count.
    EXPECT_FALSE(atlas.IsInUse());
    {
        auto spRegion = atlas.GetTexture("b");
        EXPECT_TRUE(atlas.IsInUse());
    }
    EXPECT_FALSE(atlas.IsInUse());
    {
        auto spTexture = atlas.GetAtlasTexture();
        EXPECT_TRUE(atlas.IsInUse());
    }
    // Removing a region must not leave a stray reference behind that would read as an outside
    // holder.
    atlas.RemoveRegion("a");
    EXPECT_FALSE(atlas.IsInUse());
    EXPECT_FALSE(CTextureAtlas(nullptr, CKtvBlob()).IsInUse());
}

// Regions come and go on one thread while two others read: run under ThreadSanitizer.
TEST(TextureAtlasTest, ConcurrentEditsAndLookups)
{
    CTextureAtlas atlas(MakeTexture(64, 64), CKtvBlob());
    std::atomic<bool> stop{false};
    std::vector<std::thread> readers;
    for (int t = 0; t < 2; ++t) {
        readers.emplace_back([&] {
            while (!stop) {
                // What a reader finds depends on timing, so nothing is asserted about it; the
                // calls are there to overlap with the edits.
                std::vector<TKtvString<char>> names;
                atlas.GetNames("r", names);
                std::vector<std::shared_ptr<ITexture>> textures;
                atlas.GetTextures("", textures);
                atlas.GetTexture("r1");
                atlas.IsInUse();
            }
        });
    }
    // The seven names and the cycle of three steps mix the operations: r0 is added at 0, added
    // again over itself at 7 and removed at 14. Some removals meet a name that is not there, such
    // as r2 at step 2.
    for (int i = 0; i < 2000; ++i) {
        const std::string name = "r" + std::to_string(i % 7);
        if (i % 3 == 2)
            atlas.RemoveRegion(name);
        else
            atlas.AddRegion(name, TRect<int>(0, 0, 4, 4), TRect<int>(), false);
    }
    // Must come before the joins, as the readers loop until they see it.
    stop = true;
    for (auto& thread : readers)
        thread.join();
}

} // namespace
