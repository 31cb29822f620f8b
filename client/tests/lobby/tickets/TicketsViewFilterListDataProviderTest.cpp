// The tickets view's filter list provider over a shown view: counts with and without the filler, row margins by
// level with and without a wrap container, colours, hidden zero counts, active counts and orientations.

#include <gtest/gtest.h>

#include <string>

#include "client/lobby/tickets/CTalvekLobbySDITicketsViewFilterListDataProvider.h"
#include "client/tests/lobby/tickets/support/CTicketsViewSuite.h"
#include "framework/displayobj/CLayoutParams.h"
#include "framework/displayobj/text/CTextField.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"

namespace {

using ktvclienttest::CTicketsViewSuite;
using Provider = CTalvekLobbySDITicketsViewFilterListDataProvider;

// The cash category has two sub-filters and the tournament category none, so one list shows rows
// of all three levels as well as a category without children.
constexpr const char* LIST_CATEGORIES = R"([
    {"categoryType": 2, "titleLangId": "tickets.cash", "viewCreationData": {"ticketsFilterItems": [
        {"text": "Hold'em", "ticketsFilter": {"game": "HoldEm"}}, {"text": "Omaha", "ticketsFilter": {"game": "Omaha"}}]}},
    {"categoryType": 4, "titleLangId": "tickets.mtt", "viewCreationData": {"ticketsInclusiveTags": ["mtt"]}}])";
// Both tickets are Hold'em, one active and one expired. Their upper amounts 200 and 600 give the
// buy-in groups €2 and €6, and Omaha is left with no ticket.
constexpr const char* LIST_CASH = R"([[1,"C",100,200,4102444800,500,0,10,{"game":"HoldEm"},"active",1,0],
    [2,"C",300,600,4102444800,500,0,10,{"game":"HoldEm"},"expired",1,0]])";

// Reads the rows as the provider hands them out, while selections go through the view. The helpers
// need a view already made by Make.
class TicketsViewFilterListDataProviderTest : public CTicketsViewSuite {
protected:
    Provider& List() const { return *m_spView->GetFilterListProvider(); }
    // Building a row needs the stage lock; the returned pointer keeps the row alive after the lock
    // is released.
    std::shared_ptr<libzarn::IDisplayObject> Row(int n)
    {
        ktvpokerlib::CKtvStageLock lock(m_upHarness->Stage());
        return List().GetDisplayObject(n, nullptr);
    }
    // In landscape the first child is the container that carries the row's margins, so the level
    // is read from its layout and not from the label.
    static libzarn::IDisplayObject* Wrap(const std::shared_ptr<libzarn::IDisplayObject>& spRow)
    {
        return spRow->GetChildAt(0).get();
    }
    // Field 0 is the label and field 1 the count. The answer is null when the child is no text
    // field.
    static libzarn::CTextField* Field(const std::shared_ptr<libzarn::IDisplayObject>& spRow, int n)
    {
        return dynamic_cast<libzarn::CTextField*>(Wrap(spRow)->GetChildAt(n).get());
    }
    // The false flag lets a choice toggle: choosing an open item again would close it.
    void Select(int64_t llId)
    {
        ktvpokerlib::CKtvStageLock lock(m_upHarness->Stage());
        m_spView->BuildFilterRealSnaphot(m_spView->GetCurrentFilterId(), llId, false);
    }
};

TEST_F(TicketsViewFilterListDataProviderTest, RowsCarryLabelCountColourAndTheMarginsOfTheirLevel)
{
    Feed("[]", LIST_CASH);
    ASSERT_TRUE(Make(Definitions(LIST_CATEGORIES)));
    Select(2);
    // Rows: 1 cash (open), 2 hold'em (open) with groups 3 and 4, 5 omaha, 6 tournaments; then the filler.
    ASSERT_EQ(List().GetCount(), 7);
    // Six visible rows take the indices 0 to 5, so the filler is the seventh item at index 6.
    EXPECT_EQ(List().GetItemViewType(6), Provider::VIEW_TYPE_FILLER);
    EXPECT_EQ(List().GetItemViewType(5), Provider::VIEW_TYPE_ROW);
    // The left margin grows by 10 a level: 0 for a category, 10 for a sub-filter, 20 for a buy-in
    // group. The bottom margin of 6 closes a run of siblings, so it falls on €6, the last group,
    // and on Omaha, the last sub-filter. Open rows are white and the others grey.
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
        {0, "Cash", "2", true, 0xFFFFFFFF, 0, 0, 0},
        {1, "Hold'em", "2", true, 0xFFFFFFFF, 10, 0, 0},
        {2, "€2", "1", true, 0xFF999999, 20, 0, 0},
        {3, "€6", "1", true, 0xFF999999, 20, 0, 6},
        {4, "Omaha", "", false, 0xFF999999, 10, 0, 6},
        {5, "Tournaments", "", false, 0xFF999999, 0, 0, 0},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.pszLabel);
        const auto spRow = Row(r.nRow);
        ASSERT_TRUE(spRow);
        EXPECT_EQ(std::string(Field(spRow, 0)->GetText().c_str()), r.pszLabel);
        EXPECT_EQ(Field(spRow, 0)->GetColor().m_uARGB, r.uColour);
        EXPECT_EQ(Field(spRow, 1)->GetVisible(), r.bCountShown);
        // For a hidden count the text is not compared, as only its being hidden matters.
        if (r.bCountShown) {
            EXPECT_EQ(std::string(Field(spRow, 1)->GetText().c_str()), r.pszCount);
        }
        const libzarn::CLayoutParams* pParams = Wrap(spRow)->GetLayoutParams();
        EXPECT_EQ(pParams->m_nMarginLeft, r.nLeft);
        EXPECT_EQ(pParams->m_nMarginTop, r.nTop);
        EXPECT_EQ(pParams->m_nMarginBottom, r.nBottom);
    }
    // Opening the tournaments closes the cash category, so its sub-rows vanish and item 6 moves
    // from index 5 to index 1.
    Select(6);
    const auto spTournaments = Row(1);
    EXPECT_EQ(Wrap(spTournaments)->GetLayoutParams()->m_nMarginTop, 6) << "an open category below the first row";
    // An index outside the list gives an empty pointer, on both sides of the range.
    EXPECT_FALSE(List().GetDisplayObject(7, nullptr));
    EXPECT_FALSE(List().GetDisplayObject(-1, nullptr));
}

TEST_F(TicketsViewFilterListDataProviderTest, ActiveCountsAndOrientationsFollowTheConfiguration)
{
    Feed("[]", LIST_CASH);
    std::string strDefinitions = Definitions(LIST_CATEGORIES);
    const std::string strConfig = R"("tvFilterDataProviderConfig": {)";
    // Adds the flag just behind the opening brace of the existing configuration. If the suite's
    // definitions stop containing that text, find gives npos and replace throws, so the test can't
    // pass by accident without the flag.
    strDefinitions.replace(strDefinitions.find(strConfig), strConfig.size(), strConfig + R"("showActiveTicketsCount": true, )");
    ASSERT_TRUE(Make(strDefinitions));
    EXPECT_TRUE(List().IsShowActiveTicketsCount());
    EXPECT_EQ(std::string(Field(Row(0), 1)->GetText().c_str()), "1") << "one of two tickets is active";
    EXPECT_EQ(Text("tvTextFilterCategorySelector"), "Cash (1)");

    // Taken from the view, not the provider, so the filler is left out of the number.
    const int nRows = static_cast<int>(m_spView->GetVisibleRows().size());
    // The list is already in landscape, so nothing changes and the answer is false.
    EXPECT_FALSE(List().NotifyOrientationChanged(libzarn::IDevice::DEVICE_ORIENTATION_LANDSCAPE));
    EXPECT_TRUE(List().NotifyOrientationChanged(static_cast<libzarn::IDevice::eDeviceOrientation>(1)));
    EXPECT_EQ(List().GetCount(), nRows) << "no portrait filler";
    const auto spPortrait = Row(1);
    ASSERT_TRUE(spPortrait);
    // In this orientation the indent of 10 sits on the label's own layout instead of the
    // container's.
    EXPECT_EQ(Field(spPortrait, 0)->GetLayoutParams()->m_nMarginLeft, 10) << "without a wrap container the label moves";
    EXPECT_TRUE(List().NotifyOrientationChanged(static_cast<libzarn::IDevice::eDeviceOrientation>(3)));
    EXPECT_EQ(List().GetCount(), nRows);

    // A hidden view must give 0 and not 1: the filler is added only when there are rows to fill
    // up.
    ASSERT_TRUE(m_spView->Show(false));
    EXPECT_EQ(List().GetCount(), 0) << "no rows, no filler";
}

TEST_F(TicketsViewFilterListDataProviderTest, AProviderThatOutlivesItsShownViewHasNoRows)
{
    Feed("[]", LIST_CASH);
    ASSERT_TRUE(Make(Definitions(LIST_CATEGORIES)));
    // The test shares ownership of the provider, so it survives the view it reads its rows from.
    // It then has to answer as an empty list.
    const std::shared_ptr<Provider> spKept = m_spView->GetFilterListProvider();
    ASSERT_GT(spKept->GetCount(), 0);
    m_spView.reset();
    EXPECT_EQ(spKept->GetCount(), 0);
    EXPECT_FALSE(spKept->GetDisplayObject(0, nullptr));
}

TEST_F(TicketsViewFilterListDataProviderTest, InitializeNeedsTheConfigurationAndALandscapeRow)
{
    // The keys are built from the prefix passed to Initialize: with "p" they are
    // pDataProviderConfig and pItemLandscape. An empty configuration map is enough, but the row
    // must be a map with something in it.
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
        // There is no view behind this provider, so its count stays 0 even after a successful
        // Initialize.
        Provider provider(nullptr);
        EXPECT_EQ(provider.Initialize(&definitions, "p"), c.bInitialized);
        // An empty prefix is refused even where the same definitions were accepted a moment ago.
        EXPECT_FALSE(provider.Initialize(&definitions, ""));
        EXPECT_EQ(provider.GetCount(), 0);
    }
}

} // namespace
