// The Game Lab view's moves and the location it stores: the coded keys, the open request with another and with
// the stored section, the accordion's page changes with an integer and another payload, the previous and next
// buttons on the first and the last page, and the sub-sections list of a section with two.

#include <gtest/gtest.h>

#include <string>

#include "client/lobby/playerProfile/gameLab/CLobbyPlayerProfileGameLabView.h"
#include "client/tests/lobby/playerProfile/gameLab/support/CGameLabViewSuite.h"
#include "framework/app/FrameworkMessageIds.h"
#include "framework/displayobj/IDisplayObject.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/displayobject/accordion/CGameLabSectionPagesAccordion.h"

using namespace ktvclienttest::gamelab;
using NavView = CLobbyPlayerProfileGameLabView;

namespace {

// Drives the Game Lab view with messages and open requests and checks both where it ends up and
// what it writes to the settings. A location is packed as the section times 256 plus the
// sub-section: "glLast" holds the last one, "glSub" plus the section its sub-section, and "glPage"
// plus the packed location its page. Tests that start from a stored place write these keys before
// Show; the others read them back through Stored. Opening by a tile message and closing both run
// transitions, which have to finish before the next step relies on the new place.
class GameLabViewNavigationTest : public CGameLabViewSuite {
protected:
    // The stored number of the key, or a marker of none.
    int Stored(const std::string& strKey)
    {
        CKtvVariant value;
        // A value that is present but not a number counts as none, so a wrongly typed entry cannot
        // pass for a stored page.
        return m_env.m_spDatabase->m_settings.GetValue(strKey.c_str(), value) && ktvpokerlib::dbread::IsNumber(&value)
                   ? ktvpokerlib::dbread::Int(&value)
                   : NONE;
    }
    CKtvVariant Map(const std::string& strJson) { return ktvpokertest::CViewHarnessModule::DefinitionValue(strJson); }
    // Lies outside the pages and packed locations used here, which matters because a closed
    // section stores negative numbers such as -255.
    static constexpr int NONE = -9999;
};

TEST_F(GameLabViewNavigationTest, TheCodersPackSectionAndSubSection)
{
    CProbeView* pView = Make();
    ASSERT_NE(pView, nullptr);
    ASSERT_TRUE(pView->Show(true));
    ASSERT_EQ(pView->GetCurrentSection(), -1);
    // 2 * 256 + 0 = 512, and below 1 * 256 + 1 = 257. The main view is section -1, which gives
    // -256 with sub-section 0.
    EXPECT_EQ(pView->GetCodedPageLocationForSettingsKey(2, 0), 512);
    EXPECT_EQ(pView->GetCodedPageLocationForSettingsKey(1, 1), 257);
    EXPECT_EQ(pView->GetCodedPageLocationForSettingsKey(-1, 0), -256) << "the main view's own section";
    EXPECT_EQ(pView->GetCodedSubSectionForSettingsKey(-1), -1);

    // The school's second sub-section, then closed: the stored location keeps the sub-section and reads as none.
    EXPECT_EQ(Post(nullptr, NavView::GM_KTVPOKER_GAME_LAB_SECTION_SELECTED, CKtvVariant(1)), 0);
    RunTransitions();
    EXPECT_EQ(Post(Set().pSubSectionsList, libzarn::ZRM_ITEM_SELECTED_CLICKED, Map(R"({"selection": 1})")), 0);
    ASSERT_EQ(pView->GetCurrentSubSection(), 1);
    EXPECT_EQ(Post(Set().pSectionCloseButton, libzarn::ZRM_LCLICK_END), -1);
    RunTransitions();
    // Here -1 stands for the current value. The section is -1 after closing while the sub-section
    // is still 1, so the result is -256 + 1 = -255. Shifting that right by 8 bits gives -1 again,
    // which is why the stored value reads as no section.
    EXPECT_EQ(pView->GetCodedPageLocationForSettingsKey(-1, -1), -255);
    EXPECT_EQ(Stored("glLast"), -255);
    EXPECT_EQ(pView->GetLastVisitedSectionIndexFromSettings(), -1);
}

TEST_F(GameLabViewNavigationTest, TheOpenRequestGoesToItsSectionOrBackToTheStoredOne)
{
    // Section 1, sub-section 1, page 1, written before Show because that is when the view restores
    // its place. The page key ends in 257, the packed form of the same location.
    m_env.m_spDatabase->m_settings.Set("glLast", CKtvVariant((1 << 8) | 1));
    m_env.m_spDatabase->m_settings.Set("glSub1", CKtvVariant(1));
    m_env.m_spDatabase->m_settings.Set("glPage257", CKtvVariant(1));
    CProbeView* pView = Make();
    ASSERT_NE(pView, nullptr);
    ASSERT_TRUE(pView->Show(true));
    ASSERT_EQ(pView->GetCurrentSection(), 1);
    ASSERT_EQ(Set().spAccordion->GetCurrentPageIndex(), 1) << "the stored page";
    struct SCase {
        const char* pszWhat;
        const char* pszPayload;
        int nSection;
        int nSubSection;
        int nPage;
    };
    // The cases build on each other in one view. The second moves to section 2 and stores it, so
    // the third, which names no section, lands there. Its page 5 would exist among the eleven
    // pages, yet the section opens at page 0.
    for (const SCase& c : {
             SCase{"the stored section: its stored sub-section from its first page", R"({"sectionType": 1})", 1, 1, 0},
             SCase{"another section at its page", R"({"sectionType": 2, "pageNo": 2})", 2, 0, 2},
             SCase{"no section: the stored one", R"({"pageNo": 5})", 2, 0, 0},
         }) {
        Post(nullptr, NavView::ZRM_KTVPOKERLIB_OPEN_GAME_LAB, Map(c.pszPayload));
        EXPECT_EQ(pView->GetCurrentSection(), c.nSection) << c.pszWhat;
        EXPECT_EQ(pView->GetCurrentSubSection(), c.nSubSection) << c.pszWhat;
        EXPECT_EQ(Set().spAccordion->GetCurrentPageIndex(), c.nPage) << c.pszWhat;
        EXPECT_TRUE(Set().pSectionView->GetVisible()) << c.pszWhat;
        EXPECT_FALSE(Set().pMainView->GetVisible()) << c.pszWhat;
        EXPECT_EQ(pView->GetLastVisitedSectionIndexFromSettings(), c.nSection) << c.pszWhat;
    }
}

TEST_F(GameLabViewNavigationTest, APageChangeStoresAnIntegerPageOnly)
{
    CProbeView* pView = Make();
    ASSERT_NE(pView, nullptr);
    ASSERT_TRUE(pView->Show(true));
    pView->ShowOrSelectSpecificSectionAndPage(2, 0, 0);
    ASSERT_EQ(pView->GetCurrentSection(), 2);
    libzarn::IDisplayObject* pAccordion = Set().spAccordion.get();
    EXPECT_EQ(Post(pAccordion, NavView::ZRM_KTVPOKERLIB_GAME_LAB_ACCORDION_CHANGED, CKtvVariant(3)), 0);
    EXPECT_EQ(Stored("glPage512"), 3);
    // A numeric string, a fraction, a boolean and an empty value: none may be taken as a page, not
    // even "4", which reads like one.
    for (const CKtvVariant& payload : {CKtvVariant("4"), CKtvVariant(4.5), CKtvVariant(true), CKtvVariant()}) {
        // Cleared in each round so that the 512 below proves a fresh write and not a leftover of
        // the round before.
        m_env.m_spDatabase->m_settings.Set("glLast", CKtvVariant(0));
        EXPECT_EQ(Post(pAccordion, NavView::ZRM_KTVPOKERLIB_GAME_LAB_ACCORDION_CHANGED, payload), 0);
        EXPECT_EQ(Stored("glPage512"), 3) << "the page key keeps its page";
        EXPECT_EQ(Stored("glLast"), 512) << "the location is written all the same";
    }
    EXPECT_EQ(Post(nullptr, NavView::ZRM_KTVPOKERLIB_GAME_LAB_ACCORDION_CHANGED, CKtvVariant(6)), -1)
        << "only the accordion's own notice counts";
    EXPECT_EQ(Stored("glPage512"), 3);
}

TEST_F(GameLabViewNavigationTest, ThePageButtonsShowOnlyWhereThereIsAPageToGoTo)
{
    CProbeView* pView = Make();
    ASSERT_NE(pView, nullptr);
    ASSERT_TRUE(pView->Show(true));
    EXPECT_FALSE(Set().pPrevPageButton->GetVisible()) << "none on the main view";
    EXPECT_FALSE(Set().pNextPageButton->GetVisible());
    struct SCase {
        int nPage;
        bool bPrev;
        bool bNext;
    };
    // Section 2 has eleven pages.
    for (const SCase& c : {SCase{0, false, true}, SCase{5, true, true}, SCase{10, true, false}}) {
        pView->ShowOrSelectSpecificSectionAndPage(2, 0, c.nPage);
        ASSERT_EQ(pView->GetPagesCount(), 11);
        EXPECT_EQ(Set().pPrevPageButton->GetVisible(), c.bPrev) << "page " << c.nPage;
        EXPECT_EQ(Set().pNextPageButton->GetVisible(), c.bNext) << "page " << c.nPage;
    }
    // Called on the last page, where the previous button was showing, so hiding it is a real
    // change.
    pView->UpdateNavigationControlsVisibility(false);
    EXPECT_FALSE(Set().pPrevPageButton->GetVisible());
    EXPECT_FALSE(Set().pNextPageButton->GetVisible());
}

TEST_F(GameLabViewNavigationTest, OnlyASectionOfTwoSubSectionsHasTheListAndItsOwnEntryChangesNothing)
{
    // The list needs definitions of its own under the prefix "glNavList"; they have no children
    // patterns, since this test looks at the list's visibility and not at its labels.
    CProbeView* pView = Make(R"("prefixSubSectionsListDefId": "glNavList")", true,
                             R"(, "glNavListDataProviderConfig": {"colorTextNormal": 1},
                                 "glNavListItemLandscape": {"type": "framelayout", "children": [{"type": "text", "text": ""}]})");
    ASSERT_NE(pView, nullptr);
    ASSERT_TRUE(pView->Show(true));
    EXPECT_EQ(Post(nullptr, NavView::GM_KTVPOKER_GAME_LAB_SECTION_SELECTED, CKtvVariant(2)), 0);
    RunTransitions();
    EXPECT_FALSE(Set().pSubSectionsList->GetVisible()) << "one sub-section: no list";
    EXPECT_EQ(Post(Set().pSectionCloseButton, libzarn::ZRM_LCLICK_END), -1);
    RunTransitions();

    EXPECT_EQ(Post(nullptr, NavView::GM_KTVPOKER_GAME_LAB_SECTION_SELECTED, CKtvVariant(1)), 0);
    RunTransitions();
    EXPECT_TRUE(Set().pSubSectionsList->GetVisible());
    EXPECT_EQ(pView->GetSubSectionsCount(), 2);
    const size_t nSounds = m_sounds.FeatureSounds().size();
    // Zero is a marker: choosing the entry that is already current must leave it untouched,
    // whereas the real choice further down replaces it with 257.
    m_env.m_spDatabase->m_settings.Set("glLast", CKtvVariant(0));
    EXPECT_EQ(Post(Set().pSubSectionsList, libzarn::ZRM_ITEM_SELECTED_CLICKED, Map(R"({"selection": 0})")), 0);
    EXPECT_EQ(pView->GetCurrentSubSection(), 0);
    EXPECT_EQ(m_sounds.FeatureSounds().size(), nSounds) << "no sound for the current entry";
    EXPECT_EQ(Stored("glLast"), 0) << "nothing stored for the current entry";

    EXPECT_EQ(Post(Set().pSubSectionsList, libzarn::ZRM_ITEM_SELECTED_CLICKED, Map(R"({"selection": 1})")), 0);
    EXPECT_EQ(pView->GetCurrentSubSection(), 1);
    EXPECT_EQ(pView->GetPagesCount(), 2) << "the second sub-section's pages";
    EXPECT_EQ(Stored("glSub1"), 1);
    EXPECT_EQ(Stored("glLast"), 257);
    // Only growth is checked, so the number of sounds that a change plays stays open.
    EXPECT_GT(m_sounds.FeatureSounds().size(), nSounds);
}

} // namespace
