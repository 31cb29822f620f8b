// The six bundle grids over their pages: rows and the bottom item per orientation, what every tile shows and hides
// by the record and the player's points, recycled rows refilled in place, and what Initialize requires.

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <thread>
#include <string>

#include "client/lobby/bonusShop/CBonusShopBundlesListViewDataProvider.h"
#include "client/lobby/bonusShop/cashGames/CCashGamesBonusShopBundlesListViewDataProvider.h"
#include "client/lobby/bonusShop/cashGames/CCashGamesBonusShopBundlesViewPage.h"
#include "client/lobby/bonusShop/cashVoucher/CCashVoucherBonusShopBundlesListViewDataProvider.h"
#include "client/lobby/bonusShop/cashVoucher/CCashVoucherBonusShopBundlesViewPage.h"
#include "client/lobby/bonusShop/mtt/CMttBonusShopBundlesViewPage.h"
#include "client/lobby/bonusShop/playBonus/CPlayBonusBonusShopBundlesListViewDataProvider.h"
#include "client/lobby/bonusShop/playBonus/CPlayBonusBonusShopBundlesViewPage.h"
#include "client/lobby/bonusShop/sng/CSngBonusShopBundlesViewPage.h"
#include "client/lobby/bonusShop/zentrix/CZentrixBonusShopBundlesViewPage.h"
#include "client/tests/lobby/bonusShop/support/CBundlePagesSuite.h"
#include "framework/app/CDevice.h"
#include "framework/app/FrameworkMessageIds.h"
#include "client/lobby/bonusShop/BonusShopMessageIds.h"
#include "framework/displayobj/text/CTextField.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"

namespace {

using ktvclienttest::CBundlePagesSuite;
using BundleGrid = CBonusShopBundlesListViewDataProvider;

// Feeds bundle records to a real page, lets the page build its grid, and reads the rows back as
// the list view would get them. Bundles, points, games and orientation are set first, then Make
// builds the page from them, Row hands out a row, and Shown and TextOf read its tiles. DropPage
// ends one page before the next is made, so a test can run through several kinds of page. The last
// test adds a second thread that reads the grid while the page rebuilds its records.
class BonusShopBundlesListViewDataProviderTest : public CBundlePagesSuite {
public:
    // Borrowed from the page and asked for anew each time, so it belongs to the current page; a
    // pointer kept over DropPage would dangle.
    BundleGrid* Grid() const { return m_spPage->GetProvider().get(); }
    int Rows()
    {
        // The grid is read under the stage lock, as the render thread reads it in the last test.
        ktvpokerlib::CKtvStageLock lock(m_upHarness->Stage());
        return Grid()->GetCount();
    }
    // "v" or "h" for each of the row's first tiles.
    static std::string Shown(const std::shared_ptr<libzarn::IDisplayObject>& spRow, int nTiles, int nChild = -1)
    {
        std::string str;
        for (int i = 0; i < nTiles; ++i) {
            // With nChild at -1 this is the tile itself, otherwise the child at that index. A
            // missing one gives "-", which keeps "not there" apart from "there but hidden".
            libzarn::IDisplayObject* p = TileChild(spRow, i, nChild);
            str += p ? (p->GetVisible() ? "v" : "h") : "-";
        }
        return str;
    }
    static std::string Bundles(int nCount, const std::string& strItemExtra = "")
    {
        std::string str = "[";
        // Bundle n gets the id n, a price of n points and a buy-in of 100, which a tile shows as
        // "€1". The points tests rely on the rising price. A count of 0 gives an empty array.
        for (int n = 0; n < nCount; ++n)
            str += (n ? "," : "") + Bundle(std::to_string(n + 1), std::to_string(n + 1), "100", strItemExtra);
        return str + "]";
    }
};

TEST_F(BonusShopBundlesListViewDataProviderTest, RowsHoldTheBundlesPerRowThenTheBottomItem)
{
    // The rows are the bundles divided by the bundles per row, rounded up, plus one for the bottom
    // item. Five vouchers at four per row fill 2 rows, and the bottom item makes 3. Seven
    // tournament bundles at two per row make 4. With no bundles the bottom item is left out too,
    // so the count is 0.
    struct SCase {
        const char* pszName;
        // A function and not a page, because Make takes ownership and each case needs a page of
        // its own, built after the case's settings are in place.
        std::function<std::unique_ptr<CBonusShopBundlesViewPage>()> make;
        int nBundles;
        bool bBottom;
        // 1 is portrait and 2 is landscape; 3 stands for any other value.
        int nOrientation;
        int nRows;
        int nPerRow;
    } cases[] = {
        {"five vouchers and the bottom item in landscape", [] { return std::make_unique<CCashVoucherBonusShopBundlesViewPage>(); },
         5, true, 2, 3, 4},
        {"five vouchers in portrait", [] { return std::make_unique<CCashVoucherBonusShopBundlesViewPage>(); }, 5, true, 1,
         3, 3},
        {"seven tournament bundles in landscape", [] { return std::make_unique<CMttBonusShopBundlesViewPage>(); }, 7,
         false, 2, 3, 3},
        {"seven tournament bundles in portrait", [] { return std::make_unique<CMttBonusShopBundlesViewPage>(); }, 7,
         false, 1, 4, 2},
        {"an orientation other than 1 or 2 lays out as landscape", [] { return std::make_unique<CSngBonusShopBundlesViewPage>(); },
         7, false, 3, 3, 3},
        {"no bundles: no row, no bottom item", [] { return std::make_unique<CPlayBonusBonusShopBundlesViewPage>(); }, 0,
         true, 2, 0, 4},
        {"cash games in landscape", [] { return std::make_unique<CCashGamesBonusShopBundlesViewPage>(); }, 4, true, 2, 3,
         3},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.pszName);
        // Orientation, bottom item and bundles are all set before Make, so the page is built with
        // them.
        libzarn::CDevice::SetDeviceOrientationForTesting(c.nOrientation);
        m_bBottom = c.bBottom;
        SetBundles(Bundles(c.nBundles));
        ASSERT_TRUE(Make(c.make()));
        EXPECT_EQ(Rows(), c.nRows);
        EXPECT_EQ(Grid()->BundlesPerRow(), c.nPerRow);
        if (c.nRows > 0) {
            // View type 1 is the bottom item and 0 a row of bundles. The bottom item is the last
            // row when there is one.
            EXPECT_EQ(Grid()->GetItemViewType(c.nRows - 1), c.bBottom ? 1 : 0);
            EXPECT_EQ(Grid()->GetItemViewType(0), c.nRows == 1 && c.bBottom ? 1 : 0);
        }
        // The index equal to the count is the first one past the end. For the case without bundles
        // that is row 0.
        EXPECT_EQ(Row(c.nRows), nullptr) << "beyond the rows";
        EXPECT_EQ(Row(-1), nullptr);
        DropPage();
        // The override is static and would otherwise carry over into later tests, which count on
        // the landscape layout that 0 gives.
        libzarn::CDevice::SetDeviceOrientationForTesting(0);
    }
}

TEST_F(BonusShopBundlesListViewDataProviderTest, ARowShowsItsBundlesAndHidesTheRestOfItsTiles)
{
    m_bBottom = true;
    // At four per row, bundles 1 to 4 fill row 0, bundle 5 stands alone in row 1, and row 2 is the
    // bottom item.
    SetBundles(Bundles(5));
    ASSERT_TRUE(Make(std::make_unique<CCashVoucherBonusShopBundlesViewPage>()));
    const auto spRow0 = Row(0);
    EXPECT_EQ(Shown(spRow0, 4), "vvvv");
    EXPECT_EQ(TextOf(TileChild(spRow0, 3, BUY_IN)), "€1");
    EXPECT_EQ(TextOf(TileChild(spRow0, 3, PRICE)), "4");
    // The row handed in still shows four bundles. Refilling it must hide tiles 1 to 3, or bundles
    // 2 to 4 would appear a second time.
    const auto spRow1 = Row(1, spRow0);
    EXPECT_EQ(spRow1, spRow0) << "a recycled row is refilled in place";
    EXPECT_EQ(Shown(spRow1, 4), "vhhh");
    EXPECT_EQ(TextOf(TileChild(spRow1, 0, PRICE)), "5");
    const auto spBottom = Row(2);
    ASSERT_NE(spBottom, nullptr);
    EXPECT_EQ(spBottom->GetChildrenCount(), 0) << "the bottom item carries no tiles";
    DropPage();
    SetBundles(Bundles(3));
    ASSERT_TRUE(Make(std::make_unique<CMttBonusShopBundlesViewPage>()));
    // The row has a fourth tile although this page uses three per row: "h" and not "-" at the end.
    EXPECT_EQ(Shown(Row(0), 4), "vvvh") << "a tile beyond the bundles per row is hidden";
}

TEST_F(BonusShopBundlesListViewDataProviderTest, WhatThePointsDoNotCoverIsDimmed)
{
    m_strGridExtra = R"("enabledImageAlphaValue": 0.9, "disabledImageAlphaValue": 0.25, )";
    // Two points against prices of 1, 2 and 3: bundles 1 and 2 are covered, bundle 3 is not.
    // Equality counts as covered.
    FeedBonusPoints(2);
    SetBundles(Bundles(3));
    ASSERT_TRUE(Make(std::make_unique<CCashVoucherBonusShopBundlesViewPage>()));
    auto spRow = Row(0);
    EXPECT_FLOAT_EQ(TileChild(spRow, 1, -1)->GetAlpha(), 0.9f) << "points equal to the price";
    EXPECT_FLOAT_EQ(TileChild(spRow, 2, -1)->GetAlpha(), 0.25f) << "one point short";
    DropPage();
    // Without the two alpha entries the grid falls back to 1.0 and 0.5.
    m_strGridExtra.clear();
    ASSERT_TRUE(Make(std::make_unique<CPlayBonusBonusShopBundlesViewPage>()));
    spRow = Row(0);
    EXPECT_FLOAT_EQ(TileChild(spRow, 0, -1)->GetAlpha(), 1.0f) << "the default active alpha";
    EXPECT_FLOAT_EQ(TileChild(spRow, 2, -1)->GetAlpha(), 0.5f) << "the default non-active alpha";
    DropPage();
    ASSERT_TRUE(Make(std::make_unique<CMttBonusShopBundlesViewPage>()));
    // This page marks what is not covered with an overlay on the tile, so here "v" means out of
    // reach: only bundle 3.
    EXPECT_EQ(Shown(Row(0), 3, OVERLAY), "hhv");
    FeedBonusPoints(-1);
    // The page already exists, so it has to be told that the balance changed before its rows are
    // read again.
    m_spPage->UpdateBonusPointsBalance();
    EXPECT_EQ(Shown(Row(0), 3, OVERLAY), "vvv") << "negative points cover nothing";
}

TEST_F(BonusShopBundlesListViewDataProviderTest, TheVariantImagesAndTheGameTypeFollowTheFilterBits)
{
    // Each item's value is a bit that a bundle gets for a matching tag: "a" gives 1, "b" gives 2,
    // both give 3, and "c" matches nothing and leaves 0.
    const std::string strItems = R"(, "bundlesFilterItems": [{"internalValue": 1, "bundlesSupportedTags": ["a"]},
        {"internalValue": 2, "bundlesSupportedTags": ["b"]}])";
    const auto tagged = [](int nId, const char* pszTags) {
        return Bundle(std::to_string(nId), std::to_string(nId), "0", std::string(R"("filters": {"tags": )") + pszTags + "}");
    };
    SetBundles("[" + tagged(1, R"(["a", "b"])") + "," + tagged(2, R"(["b"])") + "," + tagged(3, R"(["c"])") + "]");
    ASSERT_TRUE(Make(std::make_unique<CSngBonusShopBundlesViewPage>(), strItems));
    auto spRow = Row(0);
    // Bundles 1, 2 and 3 have the bits 3, 2 and 0. The first image follows bit 1, the second
    // follows bit 2, and the separator appears only between two visible images, so only on bundle
    // 1.
    EXPECT_EQ(Shown(spRow, 3, VARIANT0), "vhh");
    EXPECT_EQ(Shown(spRow, 3, SEPARATOR), "vhh");
    EXPECT_EQ(Shown(spRow, 3, VARIANT1), "vvh");
    DropPage();
    SetBundles("[" + tagged(1, R"(["a"])") + "," + tagged(2, R"(["a", "b"])") + "," + tagged(3, R"(["b"])") + "," +
               tagged(4, R"(["c"])") + "]");
    m_bBottom = false;
    ASSERT_TRUE(Make(std::make_unique<CZentrixBonusShopBundlesViewPage>(), strItems));
    spRow = Row(0);
    // Here the bits are 1, 3, 2 and 0. A single bit names the game type, 1 as "Classic" and 2 as
    // "Vortan"; with both set there is no one type to name, and the field is hidden.
    EXPECT_EQ(TextOf(TileChild(spRow, 0, GAME_TYPE)), "Classic");
    EXPECT_EQ(Shown(spRow, 3, GAME_TYPE), "vhv");
    EXPECT_EQ(TextOf(TileChild(spRow, 1, GAME_TYPE)), "") << "hidden with its text unchanged";
    EXPECT_EQ(TextOf(TileChild(spRow, 2, GAME_TYPE)), "Vortan");
    // The recycled row: bundle 4 (no bits) lands in tile 0, which keeps the text of its last fill and shows it.
    spRow = Row(1, spRow);
    EXPECT_EQ(TextOf(TileChild(spRow, 0, GAME_TYPE)), "Classic");
    EXPECT_EQ(Shown(spRow, 1, GAME_TYPE), "v");
}

TEST_F(BonusShopBundlesListViewDataProviderTest, TheCashGameTileShowsItsGamesOrNameAndTheFlopsToPlay)
{
    FeedCashGames(R"([[1,"Birch","trad","HoldEm","NL",5,10,200,2000,0,"",0]])");
    // Stake level 200 finds the game fed above, so that tile takes the name "Birch". Level 900
    // finds none, so the tile falls back to the bundle's own name, "Seat".
    SetBundles("[" + Bundle("1", "1", "100", R"("minstakelevel": 200, "maxstakelevel": 200, "reqturnover": 25)") +
               "," + Bundle("2", "2", "100", R"("minstakelevel": 900, "maxstakelevel": 900, "reqturnover": 0)", "Seat") +
               "]");
    ASSERT_TRUE(Make(std::make_unique<CCashGamesBonusShopBundlesViewPage>()));
    auto spRow = Row(0);
    // Bundle 2 serves no game (stake 0) and sorts first.
    EXPECT_EQ(TextOf(TileChild(spRow, 0, NAME)), "Seat");
    EXPECT_EQ(Shown(spRow, 2, LABEL_IMAGE), "hv");
    EXPECT_EQ(TextOf(TileChild(spRow, 1, NAME)), "Birch");
    // The required turnover of 25 replaces "{0}" in the template. A turnover of 0 hides the field
    // instead of showing "0 flops to play".
    EXPECT_EQ(TextOf(TileChild(spRow, 1, FLOPS)), "25 flops to play");
    EXPECT_EQ(Shown(spRow, 2, FLOPS), "hv");
    EXPECT_EQ(TextOf(TileChild(spRow, 0, FLOPS)), "") << "a hidden field keeps its text";
    // The cast is unchecked and right only because this test made a cash games page, whose grid
    // has this type.
    EXPECT_EQ(static_cast<CCashGamesBonusShopBundlesListViewDataProvider*>(Grid())->GetFlopsLeftTemplate(),
              "{0} flops to play");
}

TEST_F(BonusShopBundlesListViewDataProviderTest, InitializeNeedsTheConfigurationAndALandscapeRow)
{
    m_definitions = ktvpokertest::CViewHarnessModule::Definitions(Definitions("", true));
    // Declared before the providers, which keep its address, so it outlives each of them.
    CCashVoucherBonusShopBundlesViewPage page;
    struct SCase {
        const char* pszName;
        std::string strDefinitions;
        bool bInitialized;
    } cases[] = {
        {"everything", R"({"gDataProviderConfig": {}, "gItemLandscape": {"type": "group"}})", true},
        {"no configuration", R"({"gItemLandscape": {"type": "group"}})", false},
        {"an empty landscape row", R"({"gDataProviderConfig": {}, "gItemLandscape": {}})", false},
        {"a landscape row that is no map", R"({"gDataProviderConfig": {}, "gItemLandscape": 3})", false},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.pszName);
        CCashVoucherBonusShopBundlesListViewDataProvider provider(&page);
        const CKtvObject definitions = ktvpokertest::CViewHarnessModule::Definitions(c.strDefinitions);
        // The prefix "g" is put before the entry names, which makes "gDataProviderConfig" and
        // "gItemLandscape". An empty configuration map is enough, but the landscape row must be a
        // map with content. A portrait row is not required.
        EXPECT_EQ(provider.Initialize(&definitions, "g"), c.bInitialized);
        // An empty prefix is refused even on a provider that is already initialised, and the
        // values checked below still hold afterwards.
        EXPECT_FALSE(provider.Initialize(&definitions, ""));
        if (c.bInitialized) {
            EXPECT_FLOAT_EQ(provider.GetEnabledAlpha(), 1.0f);
            EXPECT_FLOAT_EQ(provider.GetDisabledAlpha(), 0.5f);
            // The return value tells whether the layout changed: the provider starts in landscape,
            // so only the switch to portrait reports true, and the vouchers then stand three per
            // row.
            EXPECT_FALSE(provider.NotifyOrientationChanged(libzarn::IDevice::DEVICE_ORIENTATION_LANDSCAPE));
            EXPECT_TRUE(provider.NotifyOrientationChanged(static_cast<libzarn::IDevice::eDeviceOrientation>(1)));
            EXPECT_EQ(provider.GetBundlesPerRow(), 3);
        }
    }
    // A provider without a page must still answer: it uses three per row and has no rows.
    CPlayBonusBonusShopBundlesListViewDataProvider orphan(nullptr);
    EXPECT_EQ(orphan.GetTicketsPerRow(), 3) << "without a page";
    EXPECT_EQ(orphan.GetCount(), 0);
}

TEST_F(BonusShopBundlesListViewDataProviderTest, TheGridReadsWholeRecordsWhileThePageRebuildsThem)
{
    FeedCashGames(R"([[1,"Birch","trad","HoldEm","NL",5,10,200,2000,0,"",0]])");
    SetBundles(Bundles(9, R"("minstakelevel": 200, "maxstakelevel": 200, "reqturnover": 3)"));
    ASSERT_TRUE(Make(std::make_unique<CCashGamesBonusShopBundlesViewPage>()));
    // Both are shared between the two threads without the stage lock, hence atomic.
    std::atomic<bool> bDone{false};
    std::atomic<int> nRowsBuilt{0};
    // The render thread lays rows out under the stage lock while the message thread rebuilds and re-localises.
    std::thread render([&] {
        // Kept over all passes, so after the first row the grid mostly refills a recycled one, the
        // path where half-written records would show.
        std::shared_ptr<libzarn::IDisplayObject> spRow;
        while (!bDone.load()) {
            // Taken anew for each pass, so the rebuilding thread gets its turns. The count and the
            // rows are read under one lock, which keeps every index below nRows valid for the
            // whole pass.
            ktvpokerlib::CKtvStageLock lock(m_upHarness->Stage());
            const int nRows = Grid()->GetCount();
            for (int i = 0; i < nRows; ++i)
                if (Grid()->GetItemViewType(i) == 0 && (spRow = Grid()->GetDisplayObject(i, spRow)))
                    ++nRowsBuilt;
        }
    });
    for (int n = 0; n < 50; ++n) {
        FeedBonusPoints(n);
        m_spPage->OnMessage(nullptr, talveklobby::ZRM_KTVPOKERLIB_BONUS_POINTS_UPDATED, CKtvVariant());
        m_spPage->OnMessage(nullptr, libzarn::ZRM_LANGUAGE_CHANGED, CKtvVariant());
        // The generation rises by one with each round, so each list handed over is newer than the
        // one before.
        m_spPage->ShowBundles(&m_vecBundles, m_uGeneration + static_cast<uint64_t>(n) + 1);
        m_spPage->OnBeforeOrientationChanged(libzarn::IDevice::DEVICE_ORIENTATION_LANDSCAPE);
        // Alternates between 1 and 2, so the bundles per row change while the other thread lays
        // rows out.
        m_spPage->OnOrientationChanged(static_cast<libzarn::IDevice::eDeviceOrientation>(n % 2 + 1),
                                       m_upHarness->Stage());
    }
    // The 50 rounds can be over before the render thread has built a single row, and the test
    // would then have shown nothing.
    while (nRowsBuilt.load() == 0)
        std::this_thread::yield();
    bDone = true;
    // The thread uses locals of this test by reference, so it must have ended before they go, and
    // before the records are read without it.
    render.join();
    // Id, price and buy-in of each bundle: after all the rebuilds none is lost, doubled or out of
    // order.
    EXPECT_EQ(Items(), "1:1:100 2:2:100 3:3:100 4:4:100 5:5:100 6:6:100 7:7:100 8:8:100 9:9:100");
}

} // namespace
