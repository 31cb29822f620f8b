// The bonus shop's filter list provider over a shown view: counts with and without the bottom item, row margins by
// level with and without a wrap container, colours, the bundle counts of each node, hidden zero counts, orientations
// and what Initialize needs.

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>

#include "client/lobby/bonusShop/CTalvekLobbySDIBonusShopViewFilterListDataProvider.h"
#include "client/tests/lobby/bonusShop/support/CBonusShopViewSuite.h"
#include "framework/app/CDevice.h"
#include "framework/displayobj/CLayoutParams.h"
#include "framework/displayobj/text/CTextField.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"

namespace {

using ktvclienttest::CBonusShopViewSuite;
using Provider = CTalvekLobbySDIBonusShopViewFilterListDataProvider;

// Cash (1) with Hold'em (2: stake groups 3 and 4) and Omaha (5, no bundles), then sit-and-go (6).
constexpr const char* LIST_CATEGORIES = R"([
    {"categoryType": 2, "titleLangId": "shop.cash", "viewCreationData": {"bundleType": "cash",
        "bundlesFilterItems": [{"langId": "shop.holdem", "bundlesFilter": {"game": "HoldEm"}},
                               {"langId": "shop.omaha", "bundlesFilter": {"game": "Omaha"}}]}},
    {"categoryType": 3, "titleLangId": "shop.sng", "viewCreationData": {"bundleType": "sng"}}])";

// The tests read rows the way the list does, by asking the provider for display objects. A row's
// first child holds the label as child 0 and the count as child 1, which the static helpers rely
// on.
class BonusShopViewFilterListDataProviderTest : public CBonusShopViewSuite {
protected:
    void SetUp() override
    {
        CBonusShopViewSuite::SetUp();
        // Bundles 1 and 3 span 100 to 200 and take in the first game's minimum buy-in of 150, so
        // they join the group keyed 200, "€2". Bundle 2 spans 300 to 400, takes in 350 and joins
        // the group keyed 600, "€6". Nothing is for Omaha, which gives the tests a node with a
        // count of zero.
        Feed("[" + Bundle(1, "cash", "[]", "100", "200", 0, "HoldEm") + "," + Bundle(2, "cash", "[]", "300", "400", 0, "HoldEm") +
                 "," + Bundle(3, "cash", "[]", "100", "200", 0, "HoldEm") + "," + Bundle(4, "sng") + "]",
             "[" + CashGame(11, "HoldEm", "trad", 150, 200) + "," + CashGame(12, "HoldEm", "trad", 350, 600) + "]");
    }
    // Goes through the view on each call, so it cannot be used once m_spView is reset; the test
    // that does so keeps the shared pointer itself.
    Provider& List() const { return *m_spView->GetFilterListProvider(); }
    std::shared_ptr<libzarn::IDisplayObject> Row(int n)
    {
        // Rows are built under the stage lock, as the list does when it lays them out on the
        // render thread.
        ktvpokerlib::CKtvStageLock lock(m_upHarness->Stage());
        return List().GetDisplayObject(n, nullptr);
    }
    // The pointer is borrowed from the row. The caller must keep the row alive, either in a
    // variable or as a temporary within the same expression.
    static libzarn::IDisplayObject* Wrap(const std::shared_ptr<libzarn::IDisplayObject>& spRow)
    {
        return spRow->GetChildAt(0).get();
    }
    static libzarn::CTextField* Field(const std::shared_ptr<libzarn::IDisplayObject>& spRow, int n)
    {
        // The cast gives null if the child is not a text field.
        return dynamic_cast<libzarn::CTextField*>(Wrap(spRow)->GetChildAt(n).get());
    }
};

// In the Rows text e marks an open row and l the last one among its siblings. These decide the
// layout: 10 of left margin per level, 6 of bottom margin after a last sibling, white for open
// rows and grey for closed ones.
TEST_F(BonusShopViewFilterListDataProviderTest, RowsCarryLabelCountColourAndTheMarginsOfTheirLevel)
{
    ASSERT_TRUE(Make(Definitions(LIST_CATEGORIES)));
    Select(2);
    ASSERT_EQ(Rows(), "1e 2e 3 4l 5l 6");
    ASSERT_EQ(List().GetCount(), 7) << "six rows and the bottom item";
    EXPECT_EQ(List().GetItemViewType(6), Provider::VIEW_TYPE_FILLER);
    EXPECT_EQ(List().GetItemViewType(5), Provider::VIEW_TYPE_ROW);
    // Row 3, "€6", sits at level 2 and is the last of its group, so it gets 20 on the left and 6
    // below. Omaha has no bundles and its count field is hidden instead of showing 0, so its text
    // is not compared.
    const struct {
        int nRow;
        const char* pszLabel;
        const char* pszCount;
        bool bCountShown;
        uint32_t uColour;
        int nLeft;
        int nTop;
        int nBottom;
    } rows[] = {
        {0, "Cash", "3", true, 0xFFFFFFFF, 0, 0, 0},
        {1, "Hold'em", "3", true, 0xFFFFFFFF, 10, 0, 0},
        {2, "€2", "2", true, 0xFF999999, 20, 0, 0},
        {3, "€6", "1", true, 0xFF999999, 20, 0, 6},
        {4, "Omaha", "", false, 0xFF999999, 10, 0, 6},
        {5, "Sit & Go", "1", true, 0xFF999999, 0, 0, 0},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.pszLabel);
        // Held for the whole round because the field and layout pointers below belong to it.
        const auto spRow = Row(r.nRow);
        ASSERT_TRUE(spRow);
        EXPECT_EQ(std::string(Field(spRow, 0)->GetText().c_str()), r.pszLabel);
        EXPECT_EQ(Field(spRow, 0)->GetColor().m_uARGB, r.uColour);
        EXPECT_EQ(Field(spRow, 1)->GetVisible(), r.bCountShown);
        if (r.bCountShown) {
            EXPECT_EQ(std::string(Field(spRow, 1)->GetText().c_str()), r.pszCount);
        }
        const libzarn::CLayoutParams* pParams = Wrap(spRow)->GetLayoutParams();
        EXPECT_EQ(pParams->m_nMarginLeft, r.nLeft);
        EXPECT_EQ(pParams->m_nMarginTop, r.nTop);
        EXPECT_EQ(pParams->m_nMarginBottom, r.nBottom);
    }
    // Opening sit-and-go closes Cash and its items, so sit-and-go moves up to index 1. Cash was
    // open too but had no top margin, because it is the first row.
    Select(6);
    EXPECT_EQ(Wrap(Row(1))->GetLayoutParams()->m_nMarginTop, 6) << "an open category below the first row";
    // GetCount includes the bottom item, so this is the first index past everything the list can
    // show; it and -1 both give null.
    EXPECT_FALSE(List().GetDisplayObject(List().GetCount(), nullptr));
    EXPECT_FALSE(List().GetDisplayObject(-1, nullptr));
}

// The return value of NotifyOrientationChanged tells whether anything changed: false for
// landscape, which is already in use, and true for each new orientation.
TEST_F(BonusShopViewFilterListDataProviderTest, OrientationsPickTheirRowsAndPatterns)
{
    ASSERT_TRUE(Make(Definitions(LIST_CATEGORIES)));
    // The view's rows without the bottom item. Landscape adds one to this number and portrait does
    // not, which is how the counts below tell them apart.
    const int nRows = static_cast<int>(m_spView->GetRows().size());
    EXPECT_FALSE(List().NotifyOrientationChanged(libzarn::IDevice::DEVICE_ORIENTATION_LANDSCAPE));
    EXPECT_TRUE(List().NotifyOrientationChanged(static_cast<libzarn::IDevice::eDeviceOrientation>(1)));
    EXPECT_EQ(List().GetCount(), nRows) << "no portrait bottom item";
    const auto spPortrait = Row(1);
    ASSERT_TRUE(spPortrait);
    EXPECT_EQ(Field(spPortrait, 0)->GetLayoutParams()->m_nMarginLeft, 10) << "without a wrap container the label moves";
    EXPECT_EQ(std::string(Field(spPortrait, 0)->GetText().c_str()), "Hold'em");
    EXPECT_TRUE(List().NotifyOrientationChanged(static_cast<libzarn::IDevice::eDeviceOrientation>(3)));
    const auto spOther = Row(1);
    ASSERT_TRUE(spOther);
    EXPECT_EQ(std::string(Field(spOther, 0)->GetText().c_str()), "Hold'em") << "any other orientation is drawn upright";
    EXPECT_EQ(Field(spOther, 0)->GetLayoutParams()->m_nMarginLeft, 10);
    // The orientation was set on the provider only. Hiding and showing the view replaces it with
    // the device's, landscape, and the bottom item is counted again.
    ASSERT_TRUE(m_spView->Show(false));
    ASSERT_TRUE(m_spView->Show(true));
    EXPECT_EQ(List().GetCount(), nRows + 1) << "a show brings the device's orientation back";
    // A second owner keeps the provider alive past its view, so the count can be asked for when
    // there is no view left to take rows from.
    const std::shared_ptr<Provider> spKept = m_spView->GetFilterListProvider();
    m_spView.reset();
    EXPECT_EQ(spKept->GetCount(), 0) << "a provider that outlives its view has no rows";
}

TEST_F(BonusShopViewFilterListDataProviderTest, APortraitShopUsesItsPortraitLayouts)
{
    // Set before Make, because the layout is chosen when the view is built.
    libzarn::CDevice::SetDeviceOrientationForTesting(1);
    std::string strDefinitions = Definitions(LIST_CATEGORIES);
    const std::string strLandscape = R"("bsLandscape": )";
    const size_t nAt = strDefinitions.find(strLandscape);
    ASSERT_NE(nAt, std::string::npos);
    // The landscape entry is renamed, not copied, so no landscape layout remains and a current set
    // can only have come from the portrait one.
    strDefinitions.replace(nAt, strLandscape.size(), R"("bsPortrait": )");
    ASSERT_TRUE(Make(strDefinitions));
    ASSERT_NE(m_spView->GetCurrentSet(), nullptr) << "the portrait layout is the one built";
    EXPECT_EQ(List().GetCount(), static_cast<int>(m_spView->GetRows().size()));
    EXPECT_EQ(Text("bsTextFilterCategorySelector"), "Cash (3)");
}

// The list lays its rows out on the render thread under the stage lock while bundle changes rebuild the tree.
TEST_F(BonusShopViewFilterListDataProviderTest, RowsAreDrawnOnAnotherThreadWhileTheTreeIsRebuilt)
{
    ASSERT_TRUE(Make(Definitions(LIST_CATEGORIES)));
    std::atomic<bool> bStop{false};
    std::atomic<int> nDrawn{0};
    // The thread uses the locals by reference and must be joined before they go. No ASSERT stands
    // between here and the join: its early return would destroy a running std::thread, which ends
    // the whole program.
    std::thread drawer([&] {
        while (!bStop) {
            // One lock spans the count and the rows of a pass, since a rebuild in between would
            // make the count stale. It is released after each pass so that the other thread gets
            // its turn.
            ktvpokerlib::CKtvStageLock lock(m_upHarness->Stage());
            const int nCount = List().GetCount();
            for (int i = 0; i < nCount; ++i)
                if (List().GetDisplayObject(i, nullptr))
                    ++nDrawn;
        }
    });
    const std::string strFew = "[" + Bundle(4, "sng") + "]";
    const std::string strMany = "[" + Bundle(1, "cash", "[]", "100", "200", 0, "HoldEm") + "," + Bundle(4, "sng") + "]";
    // At least 40 rounds, and more until a row has been drawn, so the test cannot pass without the
    // two threads having worked side by side. Even rounds feed the cash bundle and select a node
    // below its category; odd rounds take both away.
    for (int i = 0; i < 40 || nDrawn == 0; ++i) {
        Feed(i % 2 ? strFew : strMany);
        Message(108723);
        Select(i % 2 ? 1 : 2);
    }
    bStop = true;
    drawer.join();
    // The number of rounds varies, so the last list fed is not known; a fixed one is fed before
    // the tree is compared. The cash games from SetUp are still in the table and give bundle 1 its
    // "€2" group. With one stake group instead of two, Omaha is now 4 and sit-and-go 5.
    Feed(strMany);
    Message(108723);
    EXPECT_EQ(Tree(), "1:0:1 2:1:1 3:2:1:€2 4:1:0 5:0:1");
}

// The names looked up are the prefix followed by a fixed ending, here "p". The configuration may
// be an empty map, but the landscape row must be a map with something in it.
TEST_F(BonusShopViewFilterListDataProviderTest, InitializeNeedsTheConfigurationAndALandscapeRow)
{
    const struct {
        const char* pszName;
        const char* pszDefinitions;
        bool bInitialized;
    } cases[] = {
        {"both", R"({"pDataProviderConfig": {}, "pItemLandscape": {"type": "group"}})", true},
        {"no configuration", R"({"pItemLandscape": {"type": "group"}})", false},
        {"an empty row", R"({"pDataProviderConfig": {}, "pItemLandscape": {}})", false},
        {"a row that is no map", R"({"pDataProviderConfig": {}, "pItemLandscape": "row"})", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszName);
        const CKtvObject definitions = ktvpokertest::CViewHarnessModule::Definitions(c.pszDefinitions);
        // Made without a view, so the count is 0 even where Initialize succeeds.
        Provider provider(nullptr);
        EXPECT_EQ(provider.Initialize(&definitions, "p"), c.bInitialized);
        // An empty prefix is refused in each case, including the one whose definitions were just
        // accepted.
        EXPECT_FALSE(provider.Initialize(&definitions, ""));
        EXPECT_EQ(provider.GetCount(), 0);
    }
}

} // namespace
