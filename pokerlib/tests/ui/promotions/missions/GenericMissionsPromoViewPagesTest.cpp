// The missions pages: the mission from the item's native id, the start-up page on the first open phase, the
// context view for two phases or more, the completed-progress answer, abbreviations, the phase list's selection
// sliding the details in, another mission while shown, hiding, and a rotation keeping what was shown.

#include "pokerlib/tests/ui/promotions/missions/support/CMissionsViewsFixture.h"
#include "pokerlib/ui/promotions/missions/CGenericMissionsPromoViewDetailsPage.h"

namespace {

using namespace ktvpokertest;

// Drives the whole view: details pages in two slots, the page switch and the phase list. Page
// indexes count from 0 and phase numbers from 1, so page 2 shows phase 3.
class GenericMissionsPromoViewPagesTest : public CMissionsViewsFixture {
protected:
    // Adds a mission whose first nDone phases are done and sends all missions gathered so far in
    // one answer, so a second call keeps the first mission. Each phase has the same steps, one of
    // them open, so only the phase's own flag separates done from open.
    void ThreePhases(int nMission, int nDone)
    {
        std::string strPhases;
        for (int n = 1; n <= 3; ++n)
            strPhases += (n > 1 ? "," : "") + Phase(n, n <= nDone ? 1 : 0, "[[8,1],[9,0]]");
        m_vecMissions.push_back(Mission(nMission, "[" + strPhases + "]"));
        std::string strAll;
        for (const std::string& strMission : m_vecMissions)
            strAll += (strAll.empty() ? "" : ",") + strMission;
        Missions("[" + strAll + "]");
    }
    ktvpokerlib::CGenericMissionsPromoViewDetailsPage* CurrentPage() const
    {
        // The pages are held by slot and not by page index, so the current slot has to be asked
        // for first. The result can be null.
        return m_upPages->GetSlotPage(m_upPages->GetCurrentSlot());
    }
    std::vector<std::string> m_vecMissions;
};

TEST_F(GenericMissionsPromoViewPagesTest, StartupPageAndAnswersFollowTheMissionsProgress)
{
    // With two of three phases done, the first open phase has index 2 and the last completed one
    // index 1. With all three done no page opens, and the completed item is -2, which differs from
    // the -1 for no completed phase. A mission of one phase has no context view.
    struct SRow {
        int nPhases;
        int nDone;
        int nCurrentPage;   // -1: no page opened
        int nCompletedItem; // GetCompletedProgressItemNo
        bool bContextView;
    } const rows[] = {{3, 0, 0, -1, true}, {3, 2, 2, 1, true}, {3, 3, -1, -2, true}, {1, 0, 0, -1, false}};
    for (const SRow& row : rows) {
        SCOPED_TRACE(std::to_string(row.nPhases) + " phases, done " + std::to_string(row.nDone));
        std::string strPhases;
        for (int n = 1; n <= row.nPhases; ++n)
            strPhases += (n > 1 ? "," : "") + Phase(n, n <= row.nDone ? 1 : 0, "[[8,1],[9,0]]");
        Missions("[" + Mission(1, "[" + strPhases + "]") + "]");
        auto& pages = MakePages();
        ASSERT_TRUE(pages.Show(true));
        EXPECT_EQ(pages.GetMissionId(), 1u);
        EXPECT_EQ(pages.GetCurrentDetailsPage(), row.nCurrentPage);
        EXPECT_EQ(pages.GetCompletedProgressItemNo(), row.nCompletedItem);
        EXPECT_EQ(pages.HasContextView(), row.bContextView);
        EXPECT_EQ(pages.GetViewPagesCount(), row.nPhases);
        std::vector<TKtvString<char>> vecAbbreviations;
        EXPECT_TRUE(pages.GetProgressiveDetailPagesAbbreviations(vecAbbreviations));
        ASSERT_EQ(static_cast<int>(vecAbbreviations.size()), row.nPhases);
        EXPECT_STREQ(vecAbbreviations.back().c_str(), std::to_string(row.nPhases).c_str());
        // When all phases are done there is no current page to look at, so these checks apply only
        // to rows that open one.
        if (row.nCurrentPage >= 0) {
            ASSERT_TRUE(CurrentPage());
            EXPECT_EQ(CurrentPage()->GetPhaseNo(), row.nCurrentPage + 1);
            EXPECT_TRUE(CurrentPage()->GetVisible());
            EXPECT_TRUE(PageSwitch()->GetVisible());
        }
        // The pages go before their display objects, both under the lock, so the next row can
        // build the same ids again.
        ktvpokerlib::CKtvStageLock lock(m_upHarness->Stage());
        m_upPages.reset();
        m_spContainer->RemoveChildren(0, -1, true);
    }
}

TEST_F(GenericMissionsPromoViewPagesTest, CreateNeedsTheViewBlockWithPrefixAndContainerId)
{
    // The first value lacks the container id, the second the prefix, and the third is no map at
    // all. Each must make Create fail.
    for (const char* pszView : {R"({"containerDefPrefix": "msPages"})", R"({"containerId": "msp"})", "1"}) {
        SCOPED_TRACE(pszView);
        m_item.data.AddToMap("view", CViewHarnessModule::DefinitionValue(pszView));
        CTestMissionsPages pages(m_spJuggler.get());
        EXPECT_FALSE(pages.Create(&m_item, m_spContainer, &m_definitions));
    }
}

TEST_F(GenericMissionsPromoViewPagesTest, PhaseListSelectionSlidesToThatPhase)
{
    // Two done phases make page 2 the start, so the later selection of the first phase is a
    // visible change.
    ThreePhases(1, 2);
    auto& pages = MakePages();
    ASSERT_TRUE(pages.Show(true));
    ASSERT_EQ(pages.GetCurrentDetailsPage(), 2);
    ASSERT_TRUE(pages.ShowContextPageWithResult());
    // The slide needs 400 ms on the juggler, and the messages posted on the way then go back to
    // the pages.
    Advance(400);
    PumpToPages();
    ASSERT_TRUE(pages.IsContextViewVisible());
    EXPECT_FALSE(PageSwitch()->GetVisible());
    EXPECT_GE(PostedCount(ktvpokerlib::IPromotionPagesView::ZRM_KTVPOKERLIB_PROMOTIONS_CONTEXT_INDICATOR), 1);
    // The list counts as a single page while it shows, whatever the number of phases.
    EXPECT_EQ(pages.GetViewPagesCount(), 1);

    const auto spFirstPhase = ItemOf("mscItemsContainer", 0);
    ASSERT_TRUE(spFirstPhase);
    EXPECT_EQ(Deliver(spFirstPhase.get(), libzarn::ZRM_LCLICK_END), 0);
    // The order matters. The first pump hands the posted selection to the pages, Advance plays the
    // slide, FinishPageChange brings the switch to its end, and the second pump delivers its
    // completion message.
    PumpToPages();
    Advance(400);
    FinishPageChange();
    PumpToPages();
    EXPECT_FALSE(pages.IsContextViewVisible());
    EXPECT_TRUE(PageSwitch()->GetVisible());
    EXPECT_EQ(pages.GetCurrentDetailsPage(), 0);
    ASSERT_TRUE(CurrentPage());
    EXPECT_EQ(CurrentPage()->GetPhaseNo(), 1);
    EXPECT_TRUE(CurrentPage()->GetVisible());
}

TEST_F(GenericMissionsPromoViewPagesTest, AnotherMissionWhileShownReopensOnItsFirstOpenPhase)
{
    ThreePhases(1, 2);
    ThreePhases(2, 1);
    auto& pages = MakePages();
    ASSERT_TRUE(pages.Show(true));
    ASSERT_EQ(pages.GetCurrentDetailsPage(), 2);
    CMissionItem other;
    // The configuration is copied, so the two items differ only in their native id.
    other.data = m_item.data;
    other.strNativeId = "2";
    pages.SetPromotionProviderItem(&other);
    EXPECT_EQ(pages.GetMissionId(), 2u);
    FinishPageChange();
    PumpToPages();
    EXPECT_EQ(pages.GetCompletedProgressItemNo(), 0) << "mission 2 has its first phase done";
    // Both slots are searched instead of the current one, to prove that mission 1's page no longer
    // shows beside the new one.
    int nShown = 0;
    for (int nSlot = 0; nSlot < 2; ++nSlot) {
        auto* pPage = pages.GetSlotPage(nSlot);
        if (pPage && pPage->GetVisible()) {
            ++nShown;
            EXPECT_EQ(pPage->GetPhaseNo(), 2) << "mission 2's first open phase";
        }
    }
    EXPECT_EQ(nShown, 1);

    // An id that is no plain 32-bit number gives mission 0 and no context view. 4294967296 is one
    // more than an unsigned 32-bit value can hold, and -1 must not wrap to a large id.
    for (const char* pszId : {"x7", "", "4294967296", "-1"}) {
        CMissionItem odd;
        odd.data = m_item.data;
        odd.strNativeId = pszId;
        pages.SetPromotionProviderItem(&odd);
        EXPECT_EQ(pages.GetMissionId(), 0u) << pszId;
        EXPECT_FALSE(pages.HasContextView());
        // Puts the valid item back, so each odd id is tried as a change from mission 2 and the
        // pages are not left with an item that ends with this round.
        pages.SetPromotionProviderItem(&other);
    }
}

TEST_F(GenericMissionsPromoViewPagesTest, HidingHidesEveryPageAndShowingAgainReopens)
{
    ThreePhases(1, 1);
    auto& pages = MakePages();
    ASSERT_TRUE(pages.Show(true));
    ASSERT_TRUE(pages.Show(false));
    EXPECT_FALSE(Find("msp")->GetVisible());
    for (int nSlot = 0; nSlot < 2; ++nSlot)
        EXPECT_FALSE(pages.GetSlotPage(nSlot) && pages.GetSlotPage(nSlot)->GetVisible());
    // Hiding also forgets the current page, so the next Show chooses the first open phase afresh:
    // phase 2, as one is done.
    EXPECT_EQ(pages.GetCurrentDetailsPage(), -1);
    ASSERT_TRUE(pages.Show(true));
    FinishPageChange();
    PumpToPages();
    EXPECT_TRUE(Find("msp")->GetVisible());
    ASSERT_TRUE(CurrentPage());
    EXPECT_EQ(CurrentPage()->GetPhaseNo(), 2);
}

TEST_F(GenericMissionsPromoViewPagesTest, RotationKeepsTheDetailsPageOrTheListThatWasShowing)
{
    for (const bool bList : {false, true}) {
        SCOPED_TRACE(bList ? "the list showing" : "a details page showing");
        // ThreePhases only appends, so without this the second round would send mission 1 twice.
        m_vecMissions.clear();
        ThreePhases(1, 1);
        auto& pages = MakePages();
        ASSERT_TRUE(pages.Show(true));
        if (bList) {
            ASSERT_TRUE(pages.ShowContextPageWithResult());
            Advance(400);
            PumpToPages();
            ASSERT_TRUE(pages.IsContextViewVisible());
        }
        // Any value other than the 0 set by the fixture will do. The device is switched first,
        // then the pages get the call before the change and the one after it.
        const auto eOrientation = libzarn::IDevice::eDeviceOrientation(1);
        libzarn::CDevice::SetDeviceOrientationForTesting(eOrientation);
        pages.OnBeforeOrientationChanged(eOrientation);
        pages.OnOrientationChanged(eOrientation, m_upHarness->Stage());
        FinishPageChange();
        PumpToPages();
        EXPECT_EQ(pages.IsContextViewVisible(), bList);
        EXPECT_EQ(PageSwitch()->GetVisible(), !bList);
        if (!bList) {
            EXPECT_EQ(pages.GetCurrentDetailsPage(), 1);
            ASSERT_TRUE(CurrentPage());
            EXPECT_TRUE(CurrentPage()->GetVisible());
            EXPECT_EQ(CurrentPage()->GetPhaseNo(), 2);
        }
        // Back to the starting orientation, so that the second round rotates as well.
        libzarn::CDevice::SetDeviceOrientationForTesting(0);
        ktvpokerlib::CKtvStageLock lock(m_upHarness->Stage());
        m_upPages.reset();
        m_spContainer->RemoveChildren(0, -1, true);
    }
}

} // namespace
