// A phase details page of the missions pages: one item per step, the first open step expanded and a click
// toggling, step texts with their arguments, progress entries by step and position, progress containers shown only
// when some step counts, prize and expiry, and rebinding to another phase while shown.

#include "pokerlib/tests/ui/promotions/missions/support/CMissionsViewsFixture.h"
#include "pokerlib/ui/promotions/missions/CGenericMissionsPromoViewDetailsPage.h"

namespace {

using namespace ktvpokertest;
using Object = std::shared_ptr<libzarn::IDisplayObject>;

// Drives one details page alone, with clicks sent straight to it. The step helpers dereference
// what they find, so a test should know that a step exists before it asks for its state.
class GenericMissionsPromoViewDetailsPageTest : public CMissionsViewsFixture {
protected:
    ktvpokerlib::CGenericMissionsPromoViewDetailsPage& ShowPhase(int nPhase)
    {
        m_upPage = std::make_unique<ktvpokerlib::CGenericMissionsPromoViewDetailsPage>();
        EXPECT_TRUE(m_upPage->Create(m_spContainer, &m_definitions, &m_item.data));
        // The phase number counts from 1 here, unlike the zero-based index that the phase list
        // posts. The page is bound before it is shown.
        m_upPage->SetMissionIdAndPhaseNo(1, nPhase);
        m_upPage->Show(true);
        return *m_upPage;
    }
    void TearDown() override
    {
        {
            // The inner block releases the lock before the fixture's TearDown destroys the
            // harness, whose stage the lock refers to.
            ktvpokerlib::CKtvStageLock lock(m_upHarness->Stage());
            m_upPage.reset();
        }
        CMissionsViewsFixture::TearDown();
    }
    Object Step(int n) const { return ItemOf("msdItemsContainer", n); }
    // Child 2 is the step's details text; it is visible only while the step is expanded, so its
    // visibility stands for the expansion.
    bool Expanded(int n) const { return ChildOf(Step(n), "2")->GetVisible(); }
    // The pattern "0/0" names the first child of child 0: the progress text inside its container.
    std::string Progress(int n) const { return TextOf(ChildOf(Step(n), "0/0").get()); }
    int Click(int n) { return m_upPage->OnMessage(Step(n).get(), libzarn::ZRM_LCLICK_END, CKtvVariant()); }
    std::unique_ptr<ktvpokerlib::CGenericMissionsPromoViewDetailsPage> m_upPage;
};

TEST_F(GenericMissionsPromoViewDetailsPageTest, OpensOnTheFirstOpenStepAndClicksToggleTheExpansion)
{
    Missions("[" + Mission(1, "[" + Phase(1, 0, "[[8,1],[9,0],[7,0,\"3\",\"Oak\"]]") + "]") + "]");
    ShowPhase(1);
    ASSERT_TRUE(m_upPage->GetVisible());
    ASSERT_EQ(Find("msdItemsContainer")->GetChildrenCount(), 3);
    // The rows are one sequence on one page and cannot be reordered. It opens on step 1, the first
    // open one; clicking 1 collapses it, clicking 2 expands 2, clicking 1 moves the expansion
    // there, and clicking 0 expands even the done step. At most one step is expanded at a time.
    struct SRow {
        int nClick;             // -1: as opened
        int nExpanded;          // the expanded step, -1 none
    } const rows[] = {{-1, 1}, {1, -1}, {2, 2}, {1, 1}, {0, 0}};
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.nClick);
        if (row.nClick >= 0) {
            EXPECT_EQ(Click(row.nClick), 0);
        }
        EXPECT_EQ(m_upPage->GetExpandedStep(), row.nExpanded);
        for (int n = 0; n < 3; ++n) {
            EXPECT_EQ(Expanded(n), n == row.nExpanded) << n;
            // The indicator is turned by 90 degrees on the expanded step and stands at 0 on the
            // others. This holds for the done step 0 too, although its indicator is hidden.
            EXPECT_FLOAT_EQ(ChildOf(Step(n), "3")->GetRotation(), n == row.nExpanded ? 90.0f : 0.0f) << n;
        }
    }
    EXPECT_FALSE(ChildOf(Step(0), "3")->GetVisible()) << "a done step has no expand indicator";
    EXPECT_TRUE(ChildOf(Step(0), "4")->GetVisible());
    EXPECT_FALSE(ChildOf(Step(1), "4")->GetVisible());
    EXPECT_EQ(TextOf(ChildOf(Step(2), "1").get()), "Play 3 hands at Oak");
    EXPECT_EQ(TextOf(ChildOf(Step(0), "1").get()), "Win a pot");
    EXPECT_EQ(ColorOf(ChildOf(Step(0), "1").get()), 4278190091u);
    EXPECT_EQ(ColorOf(ChildOf(Step(1), "1").get()), 4278190092u);
    EXPECT_EQ(TextOf(Find("msdTextRewardValue").get()), "Prize A");
}

TEST_F(GenericMissionsPromoViewDetailsPageTest, ProgressEntriesApplyByStepAndPosition)
{
    // The steps are 8, 9, 9. An entry without "index" reaches every step of its type, while
    // "index":2 reaches only the third step, as positions count from 0. A negative or non-numeric
    // index acts like none, and a missing "current" counts as 0, giving "0/2". Entries with
    // current equal to max, or with max 0, show nothing. In the last row the indexed entry serves
    // position 1 and the general one position 2.
    struct SRow {
        const char* pszProgress; // the phase's "stepProgress"
        const char* apszTexts[3];
        bool bContainers;
    } const rows[] = {
        {R"([{"step":9,"current":3,"max":10}])", {"", "3/10", "3/10"}, true},
        {R"([{"step":9,"index":2,"current":4,"max":10}])", {"", "", "4/10"}, true},
        {R"([{"step":9,"index":-1,"current":1,"max":5}])", {"", "1/5", "1/5"}, true},
        {R"([{"step":9,"current":10,"max":10}])", {"", "", ""}, false},
        {R"([{"step":9,"current":3,"max":0}])", {"", "", ""}, false},
        {R"([{"step":9,"index":"x","current":2,"max":6},{"step":8,"max":2}])", {"0/2", "2/6", "2/6"}, true},
        {R"([{"step":9,"index":1,"current":1,"max":3},{"step":9,"current":2,"max":3}])", {"", "1/3", "2/3"}, true},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.pszProgress);
        Missions("[" + Mission(1, "[" + Phase(1, 0, "[[8,0],[9,0],[9,0]]", row.pszProgress) + "]") + "]");
        ShowPhase(1);
        for (int n = 0; n < 3; ++n) {
            EXPECT_EQ(Progress(n), row.apszTexts[n]) << n;
            // The containers go together: one counting step shows all three, even those whose text
            // is empty.
            EXPECT_EQ(ChildOf(Step(n), "0")->GetVisible(), row.bContainers) << n;
        }
        // Page and tree are dropped under the lock, which ends with this round, so the next
        // ShowPhase starts in an empty container.
        ktvpokerlib::CKtvStageLock lock(m_upHarness->Stage());
        m_upPage.reset();
        m_spContainer->RemoveChildren(0, -1, true);
    }
}

TEST_F(GenericMissionsPromoViewDetailsPageTest, AllStepsDoneOpensNothingExpandedAndShortStepsAreHidden)
{
    // The middle step [9] has no done flag. It is hidden but keeps its place, so the third step is
    // still found at index 2.
    Missions("[" + Mission(1, "[" + Phase(1, 1, "[[8,1],[9],[9,1]]") + "]") + "]");
    ShowPhase(1);
    EXPECT_EQ(m_upPage->GetExpandedStep(), -1);
    EXPECT_FALSE(Step(1)->GetVisible()) << "a step of one element";
    for (int n : {0, 2}) {
        EXPECT_TRUE(Step(n)->GetVisible());
        EXPECT_FALSE(Expanded(n));
        EXPECT_FALSE(ChildOf(Step(n), "3")->GetVisible());
    }
}

TEST_F(GenericMissionsPromoViewDetailsPageTest, RebindingWhileShownShowsTheNewPhaseWithItsOpenStepExpanded)
{
    Missions("[" + Mission(1, "[" + Phase(1, 0, "[[8,0]]") + "," + Phase(2, 0, "[[8,1],[9,1],[7,0,\"1\"]]") + "]") +
             "]");
    ShowPhase(1);
    ASSERT_EQ(Find("msdItemsContainer")->GetChildrenCount(), 1);
    // No second Show is needed: binding a visible page rebuilds it at once. The container grows
    // from one step to three, and the expansion moves to index 2, since the first two steps of
    // phase 2 are done.
    m_upPage->SetMissionIdAndPhaseNo(1, 2);
    ASSERT_EQ(Find("msdItemsContainer")->GetChildrenCount(), 3);
    EXPECT_EQ(m_upPage->GetExpandedStep(), 2);
    EXPECT_TRUE(Expanded(2));
    EXPECT_FALSE(Expanded(0));
    EXPECT_EQ(TextOf(Find("msdTextRewardValue").get()), "Prize B");
    EXPECT_EQ(TextOf(ChildOf(Step(2), "2").get()), "Details of 1");

    // Going back to the shorter phase keeps the three step objects, which is why Step(1) and
    // Step(2) can still be asked for their visibility.
    m_upPage->SetMissionIdAndPhaseNo(1, 1);
    EXPECT_TRUE(Step(0)->GetVisible());
    EXPECT_FALSE(Step(1)->GetVisible()) << "surplus steps are hidden";
    EXPECT_FALSE(Step(2)->GetVisible());
}

} // namespace
