// The runtime's atlas reader: page keys and texture hooks, region rectangles, rotation, offsets and texture
// coordinates (from the hook's page size, else the page's own), and bad texts refused or their bad regions left out.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include <standin/spine.h>

namespace {

// What the texture hooks saw and the page sizes they answer with, by page name (none: the size stays 0).
struct SHookRecord {
    // Holds the paths as the runtime built them, while `disposed` below holds bare page names.
    std::vector<std::string> created;
    std::vector<std::string> disposed;
    std::map<std::string, std::pair<int, int>> textureSizes;
};
// Global because the hooks are free C functions called by the runtime, with no parameter through
// which a test could hand them its own record.
SHookRecord g_hooks;

} // namespace

extern "C" void _spAtlasPage_createTexture(spAtlasPage* page, const char* path)
{
    g_hooks.created.emplace_back(path);
    // Sizes are looked up by page name, not path, so a test need not repeat the directory.
    const auto found = g_hooks.textureSizes.find(page->name);
    if (found != g_hooks.textureSizes.end()) {
        page->width = found->second.first;
        page->height = found->second.second;
        // Any address would do; it only has to be non-null, so that a test can see which pages got
        // a texture.
        page->rendererObject = &g_hooks;
    }
}

extern "C" void _spAtlasPage_disposeTexture(spAtlasPage* page)
{
    g_hooks.disposed.emplace_back(page->name);
}

// The tests pass atlas text directly, so this hook reports every file as unreadable, with length 0
// where the caller wants one.
extern "C" char* _spUtil_readFile(const char*, int* length)
{
    if (length)
        *length = 0;
    return nullptr;
}

namespace {

spAtlas* Read(const std::string& text, const char* dir = "")
{
    // The length is passed explicitly, so the reader need not depend on a terminator.
    return spAtlas_create(text.data(), static_cast<int>(text.size()), dir, nullptr);
}

// A null atlas counts as having no regions.
int RegionCount(const spAtlas* atlas)
{
    int count = 0;
    for (const spAtlasRegion* region = atlas ? atlas->regions : nullptr; region; region = region->next)
        ++count;
    return count;
}

class SpineAtlasTest : public ::testing::Test {
protected:
    // The record outlives each test, so it is replaced with an empty one before the next.
    void SetUp() override { g_hooks = SHookRecord(); }
};

// The two pages spell the same facts differently. The first uses bounds and offsets with plain
// line ends; the second uses xy, size, orig and offset with CRLF, and its page name contains a
// directory. The blank line between them ends the first page, so the next name starts a page
// instead of a region.
const char* const kTwoPages = "\n"
                              "box.png\n"
                              "size: 64, 32\n"
                              "filter: Linear, Linear\n"
                              "pma: false\n"
                              "red\n"
                              "  bounds: 0, 0, 32, 32\n"
                              "green\n"
                              "  bounds: 32, 0, 32, 16\n"
                              "  offsets: 2, 3, 40, 20\n"
                              "  index: 4\n"
                              "\n"
                              "more/chips.png\r\n"
                              "size: 128,64\r\n"
                              "pma: true\r\n"
                              "chip\r\n"
                              "  rotate: true\r\n"
                              "  xy: 10, 20\r\n"
                              "  size: 40, 30\r\n"
                              "  orig: 44, 32\r\n"
                              "  offset: 1, 1\r\n"
                              "edge\r\n"
                              "  bounds: 0, 0, 64, 64\r\n"
                              "  rotate: 180\r\n"
                              "  split: 1, 1, 1, 1\r\n";

TEST_F(SpineAtlasTest, PagesAndRegionsReadWithTheirKeys)
{
    // Only the first page gets a texture size; the second has to fall back on the size in the
    // text.
    g_hooks.textureSizes["box.png"] = {64, 32};
    spAtlas* atlas = Read(kTwoPages, "skins");
    ASSERT_NE(atlas, nullptr);
    EXPECT_EQ(g_hooks.created, (std::vector<std::string>{"skins/box.png", "skins/more/chips.png"}));

    const spAtlasPage* box = atlas->pages;
    ASSERT_NE(box, nullptr);
    const spAtlasPage* chips = box->next;
    ASSERT_NE(chips, nullptr);
    EXPECT_EQ(chips->next, nullptr);
    EXPECT_STREQ(box->name, "box.png");
    EXPECT_EQ(box->pma, 0);
    EXPECT_EQ(box->rendererObject, &g_hooks);
    EXPECT_EQ(box->atlas, atlas);
    EXPECT_STREQ(chips->name, "more/chips.png");
    EXPECT_EQ(chips->pma, 1);
    EXPECT_EQ(chips->rendererObject, nullptr) << "no texture: the hook left it";
    EXPECT_EQ(chips->width, 128) << "no texture size: the page's own";
    EXPECT_EQ(chips->height, 64);

    struct SExpected {
        const char* name;
        const spAtlasPage* page;
        int x, y, width, height, offsetX, offsetY, originalWidth, originalHeight, degrees, index;
        float u, v, u2, v2;
    };
    // A quarter turn swaps the area covered on the page: chip is 40 x 30 but takes up 30 x 40, so
    // u2 = (10 + 30) / 128 and v2 = (20 + 40) / 64, while width and height stay as written. The
    // half turn of edge swaps nothing. Without offsets the original size equals the region's own,
    // and a missing index reads as -1.
    const SExpected expected[] = {
        {"red", box, 0, 0, 32, 32, 0, 0, 32, 32, 0, -1, 0.0f, 0.0f, 0.5f, 1.0f},
        {"green", box, 32, 0, 32, 16, 2, 3, 40, 20, 0, 4, 0.5f, 0.0f, 1.0f, 0.5f},
        {"chip", chips, 10, 20, 40, 30, 1, 1, 44, 32, 90, -1, 10 / 128.0f, 20 / 64.0f, 40 / 128.0f, 60 / 64.0f},
        {"edge", chips, 0, 0, 64, 64, 0, 0, 64, 64, 180, -1, 0.0f, 0.0f, 0.5f, 1.0f},
    };
    ASSERT_EQ(RegionCount(atlas), 4);
    const spAtlasRegion* region = atlas->regions;
    for (const SExpected& e : expected) {
        // Stops the test before a list that is too short is followed into null.
        ASSERT_NE(region, nullptr);
        EXPECT_STREQ(region->name, e.name);
        EXPECT_EQ(region->page, e.page) << e.name;
        EXPECT_EQ(region->x, e.x) << e.name;
        EXPECT_EQ(region->y, e.y) << e.name;
        EXPECT_EQ(region->width, e.width) << e.name;
        EXPECT_EQ(region->height, e.height) << e.name;
        EXPECT_EQ(region->offsetX, e.offsetX) << e.name;
        EXPECT_EQ(region->offsetY, e.offsetY) << e.name;
        EXPECT_EQ(region->originalWidth, e.originalWidth) << e.name;
        EXPECT_EQ(region->originalHeight, e.originalHeight) << e.name;
        EXPECT_EQ(region->degrees, e.degrees) << e.name;
        EXPECT_EQ(region->index, e.index) << e.name;
        EXPECT_FLOAT_EQ(region->u, e.u) << e.name;
        EXPECT_FLOAT_EQ(region->v, e.v) << e.name;
        EXPECT_FLOAT_EQ(region->u2, e.u2) << e.name;
        EXPECT_FLOAT_EQ(region->v2, e.v2) << e.name;
        region = region->next;
    }
    // Regions keep the order of the text, which makes chip the third.
    EXPECT_EQ(spAtlas_findRegion(atlas, "chip"), atlas->regions->next->next);
    EXPECT_EQ(spAtlas_findRegion(atlas, "blue"), nullptr);
    spAtlas_dispose(atlas);
    // Every page is passed to the dispose hook, including the one for which no texture was set.
    EXPECT_EQ(g_hooks.disposed, (std::vector<std::string>{"box.png", "more/chips.png"}));
}

TEST_F(SpineAtlasTest, TextureCoordinatesFollowTheSizeTheHookGives)
{
    // A 60 x 30 picture enlarged to a 64 x 32 texture: the hook gives the picture's size.
    g_hooks.textureSizes["box.png"] = {60, 30};
    // The second region starts at the picture's middle: 30 / 60 and 15 / 30 both give 0.5.
    // Dividing by the texture's 64 would give about 0.47.
    spAtlas* atlas = Read("box.png\nsize: 60, 30\nall\n  bounds: 0, 0, 60, 30\nhalf\n  bounds: 30, 15, 30, 15\n");
    ASSERT_EQ(RegionCount(atlas), 2);
    EXPECT_FLOAT_EQ(atlas->regions->u2, 1.0f);
    EXPECT_FLOAT_EQ(atlas->regions->v2, 1.0f);
    EXPECT_FLOAT_EQ(atlas->regions->next->u, 0.5f);
    EXPECT_FLOAT_EQ(atlas->regions->next->v, 0.5f);
    spAtlas_dispose(atlas);
}

// Faults in the page structure or the text's size refuse the whole atlas, while a fault in one
// region drops just that region and reading goes on.
TEST_F(SpineAtlasTest, BadTextsAreRefusedAndBadRegionsLeftOut)
{
    struct SCase {
        const char* name;
        std::string text;
        int regions; // -1: refused
    };
    const std::string page = "p.png\nsize: 64, 64\n";
    std::string manyPages;
    // The loop runs one step past the limit on purpose. The blank line after each name matters,
    // since without it the next name would be read as a region of the first page.
    for (int i = 0; i <= SP_ATLAS_MAX_PAGES; ++i)
        manyPages += "p" + std::to_string(i) + ".png\n\n";
    // Limits are checked on the 64 x 64 page after turning. 56 + 8 = 64 just fits and 60 + 8 = 68
    // does not. Turned by 90 degrees, 8 x 30 covers 30 x 8: at y = 40 it ends at 48 and fits,
    // though unturned it would reach 70; at x = 40 it reaches 70 and is left out.
    const SCase cases[] = {
        {"a key before any page", "size: 64, 64\np.png\nr\n  bounds: 0, 0, 1, 1\n", -1},
        {"blank lines only", "\n\n \n", -1},
        {"more pages than the limit", manyPages, -1},
        {"a region outside its page", page + "r\n  bounds: 60, 0, 8, 8\nok\n  bounds: 56, 56, 8, 8\n", 1},
        {"a turned region covers height x width", page + "r\n  bounds: 0, 40, 8, 30\n  rotate: 90\n", 1},
        {"a turned region outside its page", page + "r\n  bounds: 40, 0, 8, 30\n  rotate: 90\n", 0},
        {"a negative size", page + "r\n  bounds: 0, 0, -1, 8\n", 0},
        {"a negative original size", page + "r\n  bounds: 0, 0, 4, 4\n  offsets: 0, 0, -4, 4\n", 0},
        {"a rotation of 45 degrees", page + "r\n  bounds: 0, 0, 4, 4\n  rotate: 45\n", 0},
        {"a number with letters", page + "r\n  bounds: 0, 0, 4x, 4\n", 0},
        {"a number beyond int", page + "r\n  bounds: 0, 0, 99999999999, 4\n", 0},
        {"too few values", page + "r\n  bounds: 0, 0, 4\n", 0},
        {"unknown keys are ignored", page + "r\n  bounds: 0, 0, 4, 4\n  pad: 1, 2, 3, 4\n  future: x\n", 1},
        {"a page without size or texture keeps any rectangle", "p.png\nr\n  bounds: 500, 500, 4, 4\n", 1},
    };
    for (const SCase& c : cases) {
        spAtlas* atlas = Read(c.text);
        if (c.regions < 0)
            EXPECT_EQ(atlas, nullptr) << c.name;
        else
            EXPECT_EQ(RegionCount(atlas), c.regions) << c.name;
        // Refused texts come through here too, with a null atlas.
        spAtlas_dispose(atlas);
    }
    EXPECT_EQ(spAtlas_create(nullptr, 10, "", nullptr), nullptr);
    // The length given decides, not the characters behind the pointer.
    EXPECT_EQ(spAtlas_create("p.png\n", 0, "", nullptr), nullptr);
    // A valid page followed by blank lines, so its length is the only reason to refuse it: the 19
    // bytes of the page text put it over the limit.
    const std::string huge = page + std::string(SP_ATLAS_MAX_TEXT_BYTES, '\n');
    EXPECT_EQ(Read(huge), nullptr) << "beyond 1 MiB";
}

} // namespace
