/*
 * Checks how the tiling manager loads grids from the "gridsV2" list of its file and how it saves
 * them again. Snippets of JSON are joined in a chosen order, written to disk before the manager
 * starts, and the grids it then reports are compared with the expected keys. The order counts:
 * some bad entries stop the reading and others are merely passed over, so a good entry placed
 * behind a bad one tells the two apart. Saving is provoked by destroying the service, after which
 * the file is looked at.
 */
#include <filesystem>

#include <gtest/gtest.h>

#include "pokerlib/tests/table/tiling/support/CMultiWindowTilingFixture.h"

namespace ktvpokertest {
namespace {

using libzarn::TPoint;
using libzarn::TRect;
using libzarn::TSize;

class MultiWindowTilingFileTest : public CMultiWindowTilingFixture {
protected:
    // A grid entry of the file with the key's numbers as given.
    static const char* Entry(int n)
    {
        // The key's numbers are monitor, left, top, width, height and mode, while Key in the tests
        // takes monitor, mode and work area. Entry 1 with [1, 1920, 0, 1280, 1024, 1] is thus
        // found as Key{1, 1, kWork1}.
        static const char* const kEntries[] = {
            // 0: monitor 0, mode 0, a 2 x 2 grid.
            R"({"key": [0, 0, 0, 1920, 1040, 0], "targetWindowSize": [960, 567], "gridSize": [2, 2],
                "xSpacing": 960, "ySpacing": 473, "sizingType": 2})",
            // 1: monitor 1, mode 1, window data with a slot of three numbers that is skipped.
            R"({"key": [1, 1920, 0, 1280, 1024, 1], "targetWindowSize": [640, 388], "gridSize": [2, 1],
                "xSpacing": 640, "ySpacing": 388, "sizingType": 1,
                "windows": [[1930, 10, 640, 388], [1, 2, 3], [2560, 10, 600, 366]]})",
            // 2: a key of four numbers.
            R"({"key": [0, 0, 0, 1920], "targetWindowSize": [960, 567], "gridSize": [2, 2],
                "xSpacing": 960, "ySpacing": 473, "sizingType": 2})",
            // 3: a key of five numbers: mode 0.
            R"({"key": [1, 1920, 0, 1280, 1024], "targetWindowSize": [640, 388], "gridSize": [3, 1],
                "xSpacing": 320, "ySpacing": 388, "sizingType": 1})",
            // 4: 17 columns: refused, the walk goes on.
            R"({"key": [0, 0, 0, 1920, 1040, 1], "targetWindowSize": [100, 60], "gridSize": [17, 1],
                "xSpacing": 100, "ySpacing": 60, "sizingType": 1})",
            // 5: a key of texts.
            R"({"key": ["0", 0, 0, 1920, 1040], "targetWindowSize": [960, 567], "gridSize": [2, 2],
                "xSpacing": 960, "ySpacing": 473, "sizingType": 2})",
            // 6: no sizing type.
            R"({"key": [0, 0, 0, 1920, 1040, 2], "targetWindowSize": [960, 567], "gridSize": [2, 2],
                "xSpacing": 960, "ySpacing": 473})",
            // 7: a target size too large to be a window.
            R"({"key": [0, 0, 0, 1920, 1040, 3], "targetWindowSize": [20000, 567], "gridSize": [2, 2],
                "xSpacing": -5, "ySpacing": 473, "sizingType": 2})",
        };
        // Precondition: n is 0 to 7, a position in the table above.
        return kEntries[n];
    }
    // Keeps the order of the entries and does not check them, so malformed ones reach the manager
    // as they are.
    static CKtvVariant File(std::initializer_list<const char*> entries)
    {
        std::string strText = R"({"gridsV2": [)";
        // Empty before the first entry and a comma from then on, so two entries give [e0,e1] and
        // none gives a valid empty list.
        const char* pszSeparator = "";
        for (const char* pszEntry : entries) {
            strText += pszSeparator;
            strText += pszEntry;
            pszSeparator = ",";
        }
        return Json((strText + "]}").c_str());
    }
};

TEST_F(MultiWindowTilingFileTest, GridsAreReadWithTheirKeysAndWindowDataAndWrittenBackTheSame)
{
    WriteTilingFile(File({Entry(0), Entry(1)}));
    Manager& manager = Start();
    EXPECT_TRUE(manager.IsTilingModeActivated());
    // A copy of the manager's map, so the references taken from it below do not depend on what the
    // manager does later.
    const auto grids = manager.GetGrids();
    ASSERT_EQ(grids.size(), 2u);
    const Grid& first = grids.at(Key{0, 0, kWork0});
    EXPECT_EQ(first.m_sizeTargetWindow, TSize<int>(960, 567));
    EXPECT_EQ(first.m_ptGridSize, TPoint<int>(2, 2));
    EXPECT_EQ(first.m_ptOrigin, TPoint<int>(0, 0));
    EXPECT_EQ(first.m_ptSpacing, TPoint<int>(960, 473));
    EXPECT_EQ(first.m_nSizingType, 2);
    // Entry 0 has no "windows" member; entry 1 has one, which is what sets the flag there.
    EXPECT_FALSE(first.m_bWindowData);
    EXPECT_FALSE(first.m_bTemporary);
    const Grid& second = grids.at(Key{1, 1, kWork1});
    EXPECT_EQ(second.m_ptOrigin, TPoint<int>(1920, 0));
    EXPECT_TRUE(second.m_bWindowData);
    // Three slots are listed, but [1, 2, 3] is dropped, so the third one moves up to index 1 with
    // x 2560 and width 600.
    ASSERT_EQ(second.m_vecSlots.size(), 2u);
    EXPECT_EQ(second.m_vecSlots[1].m_nX, 2560);
    EXPECT_EQ(second.m_vecSlots[1].m_nWidth, 600);
    EXPECT_EQ(second.m_vecSlots[1].m_pWindow, nullptr);

    // The file is rewritten from the grids; a second manager reads the same grids.
    std::filesystem::remove(TilingFile());
    // With the old file removed first, its presence afterwards can only come from this save.
    manager.DestroyService();
    ASSERT_TRUE(std::filesystem::exists(TilingFile()));
    const auto reread = Start().GetGrids();
    ASSERT_EQ(reread.size(), 2u);
    EXPECT_EQ(reread.at(Key{0, 0, kWork0}).m_ptSpacing, TPoint<int>(960, 473));
    EXPECT_EQ(reread.at(Key{1, 1, kWork1}).m_vecSlots.size(), 2u);
    const CKtvVariant saved = ReadTilingFile();
    const CKtvVariant* pWindows = saved.GetFromMap("gridsV2")->VectorAt(1)->GetFromMap("windows");
    ASSERT_NE(pWindows, nullptr);
    // The dropped slot is not written back either: two remain of the three.
    EXPECT_EQ(pWindows->GetSize(), 2u);
}

TEST_F(MultiWindowTilingFileTest, BadEntriesEndTheWalkOrAreRefused)
{
    struct Case {
        const char* name;
        CKtvVariant file;
        std::vector<Key> loaded;
    };
    // In the first case entry 0 loads, entry 2 stops the reading and the good entry 1 is never
    // reached. In the third, entry 4 is passed over and entry 1 still loads. The "missing key" of
    // entry 6 is its sizing type, not its "key" list.
    const Case cases[] = {
        {"a key of four numbers ends the walk", File({Entry(0), Entry(2), Entry(1)}), {Key{0, 0, kWork0}}},
        {"a key of five numbers is mode 0", File({Entry(3)}), {Key{1, 0, kWork1}}},
        {"17 columns are refused", File({Entry(4), Entry(1)}), {Key{1, 1, kWork1}}},
        {"a key of texts ends the walk", File({Entry(0), Entry(5), Entry(1)}), {Key{0, 0, kWork0}}},
        {"a missing key ends the walk", File({Entry(6), Entry(0)}), {}},
        {"a window size beyond any screen is refused", File({Entry(7), Entry(0)}), {Key{0, 0, kWork0}}},
        {"an entry that is not a map ends the walk", Json(R"({"gridsV2": [3]})"), {}},
        {"a root that is not a map", Json(R"([1, 2])"), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The manager of the case before saves its grids as it goes.
        m_upManager.reset();
        WriteTilingFile(c.file);
        const auto grids = Start().GetGrids();
        std::vector<Key> vecKeys;
        for (const auto& [key, grid] : grids)
            vecKeys.push_back(key);
        EXPECT_EQ(vecKeys, c.loaded);
    }
}

TEST_F(MultiWindowTilingFileTest, NoFileIsWrittenWhenThereWereNoGrids)
{
    Manager& manager = Start();
    EXPECT_FALSE(manager.IsTilingModeActivated());
    // The save at shutdown is what could create a file, so the check has to follow it.
    manager.DestroyService();
    EXPECT_FALSE(std::filesystem::exists(TilingFile()));
}

} // namespace
} // namespace ktvpokertest
