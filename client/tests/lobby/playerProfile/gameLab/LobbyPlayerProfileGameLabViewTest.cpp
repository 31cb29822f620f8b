// The Game Lab view over a whole layout on a headless stage with the real Game Lab table and accordion: showing
// and hiding with the data poll, the tiles of the available sections, the stored location kept in range, the
// info popup's texts and hiding, the forwarding of the level change, a layout without a required object, and the
// page directory behind the accordion adapter.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "client/lobby/playerProfile/gameLab/CGameLabAccordionPagesAdapter.h"
#include "client/lobby/playerProfile/gameLab/CGameLabSectionPageBase.h"
#include "client/lobby/playerProfile/gameLab/CGameLabSectionWidgetCtrl.h"
#include "client/lobby/playerProfile/gameLab/CLobbyPlayerProfileGameLabView.h"
#include "client/tests/lobby/playerProfile/gameLab/support/CGameLabSchoolDefinitions.h"
#include "client/tests/lobby/playerProfile/gameLab/support/CGameLabViewDefinitions.h"
#include "client/tests/lobby/playerProfile/gameLab/support/CGameLabViewSuite.h"
#include "framework/animation/CJuggler.h"
#include "framework/app/FrameworkMessageIds.h"
#include "framework/base/TRect.h"
#include "framework/displayobj/CLayoutParams.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/events/CEvent.h"
#include "framework/stage/IStage.h"
#include "framework/displayobj/text/ITextField.h"
#include "pokerlib/displayobject/accordion/CGameLabSectionPagesAccordion.h"
#include "pokerlib/tests/support/CFakePokerSoundsManager.h"
#include "pokerlib/tests/support/CFrameworkSuite.h"
#include "pokerlib/tests/support/CScopedDefaultLocalizer.h"
#include "pokerlib/tests/support/CViewHarnessModule.h"

using ktvpokertest::CViewHarnessModule;
using GameLabView = CLobbyPlayerProfileGameLabView;
using namespace ktvclienttest::gamelab;

namespace {

// Exercises the whole Game Lab view on a headless stage: its data requests, tiles, stored places,
// info popup, page directory and the zoom between tiles and section. Most tests make a view, show
// it, send it messages as its buttons and tiles would, and read the result from the current set of
// layout objects. For a message, 0 means handled here and -1 passed on, even where the view has
// acted on it. Zooms and fades advance only when a test moves the juggler or runs the transitions,
// so states in between can be checked exactly.
constexpr int kViewLevelChanged = ktvpokerlib::IKtvPokerDBGameLabDataTable::ZRM_KTVPOKERLIB_GAME_LAB_LOYALTY_LEVEL_CHANGED;

class LobbyPlayerProfileGameLabViewTest : public CGameLabViewSuite {};

// The interval is given in minutes and the juggler counts milliseconds: 5 minutes are 300000, so
// 299999 brings no request and one more millisecond does. Showing asks once at the start, without
// waiting for the interval.
TEST_F(LobbyPlayerProfileGameLabViewTest, ShownItAsksForTheDataEveryIntervalAndStopsWhenHidden)
{
    CProbeView* pView = Make(R"("intervalRequestDataUpdate": 5)");
    ASSERT_NE(pView, nullptr);
    ASSERT_TRUE(pView->Show(true));
    EXPECT_FALSE(pView->Show(true)) << "already shown";
    EXPECT_EQ(Asked(), (std::vector<std::array<int, 3>>{{0, 0, 0}}));
    pView->juggler.AdvanceTime(299999);
    // Asked empties the record as it reads it; otherwise the request made on showing would still
    // be listed here.
    EXPECT_TRUE(Asked().empty());
    pView->juggler.AdvanceTime(1);
    EXPECT_EQ(Asked(), (std::vector<std::array<int, 3>>{{0, 0, 0}}));
    ASSERT_TRUE(pView->Show(false));
    pView->juggler.AdvanceTime(600000);
    EXPECT_TRUE(Asked().empty()) << "no poll while hidden";
    // The shown and hidden notices are posted, so the queue has to be pumped before they can be
    // counted. The second Show(true) changed nothing and adds no notice.
    m_upHarness->Pump();
    EXPECT_EQ(m_upHarness->Posted(GameLabView::GM_KTVPOKER_PROFILE_GAME_LAB_VIEW_SHOWN).size(), 1u);
    EXPECT_EQ(m_upHarness->Posted(GameLabView::GM_KTVPOKER_PROFILE_GAME_LAB_VIEW_HIDDEN).size(), 1u);
}

TEST_F(LobbyPlayerProfileGameLabViewTest, TheTilesFollowTheAvailableSectionsInOrder)
{
    CProbeView* pView = Make();
    ASSERT_NE(pView, nullptr);
    ASSERT_TRUE(pView->Show(true));
    std::vector<int> vecTypes;
    std::vector<bool> vecVisible;
    for (const auto& upWidget : pView->GetSectionWidgets()) {
        vecTypes.push_back(upWidget->GetSectionType());
        vecVisible.push_back(upWidget->GetVisible());
    }
    // The tiles without a section stay in the list with type 0 and are hidden, so code that walks
    // the list must not take each entry for a real section.
    EXPECT_EQ(vecTypes, (std::vector<int>{2, 3, 1, 0, 0, 0})) << "section 4 is filtered out";
    EXPECT_EQ(vecVisible, (std::vector<bool>{true, true, true, false, false, false}));
    EXPECT_EQ(pView->GetCurrentSection(), -1);
    EXPECT_TRUE(Set().pMainView->GetVisible());
    EXPECT_FALSE(Set().pSectionView->GetVisible());
    ASSERT_EQ(m_sounds.FeatureSounds().size(), 1u);
    EXPECT_EQ(m_sounds.FeatureSounds()[0].strFeature, "gamelab");
    EXPECT_EQ(m_sounds.FeatureSounds()[0].strSoundId, "gamelabAmbient");
    EXPECT_TRUE(m_sounds.FeatureSounds()[0].bLoop);
}

// Each case stores a place, shows a new view and checks where it opens. Page 40 of eleven becomes
// 10, page -3 becomes 0, sub-section 5 of two falls back to 0, and a section without a tile leads
// to the main view.
TEST_F(LobbyPlayerProfileGameLabViewTest, AStoredLocationIsKeptWithinTheSection)
{
    struct SCase {
        const char* pszWhat;
        int nCoded;
        int nSubSection;
        int nPage;
        int nSection;
        int nExpectSub;
        int nExpectPage;
    };
    for (const SCase& c : {
             SCase{"a page beyond the pages", 2 << 8, 0, 40, 2, 0, 10},
             SCase{"a negative page", 2 << 8, 0, -3, 2, 0, 0},
             SCase{"a sub-section beyond the list", (1 << 8) | 5, 5, 1, 1, 0, 1},
             SCase{"the second sub-section", (1 << 8) | 1, 1, 1, 1, 1, 1},
             SCase{"a section without tile", 4 << 8, 0, 0, -1, 0, 0},
         }) {
        m_env.m_spDatabase->m_settings.Set("glLast", CKtvVariant(c.nCoded));
        m_env.m_spDatabase->m_settings.Set(KtvFormatString("glSub%d", c.nCoded >> 8).c_str(), CKtvVariant(c.nSubSection));
        // The page is stored under the corrected sub-section, not the stored one. For the coded
        // value 261, section 1 with sub-section 5, the key is "glPage256", and page 1 is still
        // found there after the fallback to sub-section 0.
        m_env.m_spDatabase->m_settings.Set(KtvFormatString("glPage%d", ((c.nCoded >> 8) << 8) | c.nExpectSub).c_str(),
                                           CKtvVariant(c.nPage));
        CProbeView* pView = Make();
        ASSERT_NE(pView, nullptr);
        ASSERT_TRUE(pView->Show(true)) << c.pszWhat;
        EXPECT_EQ(pView->GetCurrentSection(), c.nSection) << c.pszWhat;
        EXPECT_EQ(pView->GetCurrentSubSection(), c.nExpectSub) << c.pszWhat;
        // On the main view there is no section page to compare.
        if (c.nSection > 0) {
            EXPECT_TRUE(Set().pSectionView->GetVisible()) << c.pszWhat;
            EXPECT_EQ(Set().spAccordion->GetCurrentPageIndex(), c.nExpectPage) << c.pszWhat;
        }
        // Drops this round's view before the next settings are written, so that each case begins
        // with a view that has seen only its own.
        m_upView.reset();
    }
}

TEST_F(LobbyPlayerProfileGameLabViewTest, TheInfoPopupExplainsTheCurrentPageAndAClickElsewhereHidesIt)
{
    // The text id ends in section, sub-section and page, two hexadecimal digits each: section 2,
    // sub-section 0, page 10 gives 02000a. Page 10 is used because decimal digits would give
    // another id.
    m_localizer.Labels({{"gameLab.infoPopupText.02000a", "two-zero-ten"}, {"gameLab.infoPopupText.030006", "three-zero-six"}});
    CProbeView* pView = Make();
    ASSERT_NE(pView, nullptr);
    ASSERT_TRUE(pView->Show(true));
    // The popup remembers who asked for it, and a click on that object does not close it. The
    // close button serves here merely as some object of the layout.
    libzarn::IDisplayObject* pSender = Set().pCloseButton;
    EXPECT_EQ(Post(pSender, GameLabView::GM_KTVPOKER_GAME_LAB_INFO_BUTTON), 0);
    EXPECT_FALSE(Set().pInfoPopup->GetVisible()) << "nothing on the main view";

    struct SCase {
        int nSection;
        int nPage;
        const char* pszText;
    };
    for (const SCase& c : {SCase{2, 10, "two-zero-ten"}, SCase{3, 6, "three-zero-six"}}) {
        pView->ShowOrSelectSpecificSectionAndPage(c.nSection, 0, c.nPage);
        ASSERT_EQ(pView->GetCurrentSection(), c.nSection);
        ASSERT_EQ(Set().spAccordion->GetCurrentPageIndex(), c.nPage);
        EXPECT_EQ(Post(pSender, GameLabView::GM_KTVPOKER_GAME_LAB_INFO_BUTTON), 0);
        EXPECT_TRUE(Set().pInfoPopup->GetVisible());
        EXPECT_EQ(Set().pInfoPopupText->GetText(), c.pszText);
        EXPECT_EQ(Post(Set().pInfoPopup, libzarn::ZRM_LCLICK), 0) << "a click on the popup stays there";
        EXPECT_EQ(Post(pSender, libzarn::ZRM_LCLICK), 0) << "and one on its sender";
        EXPECT_TRUE(Set().pInfoPopup->GetVisible());
        // This click does two things: it hides the popup and still returns -1, so that whatever
        // was clicked can react as well.
        EXPECT_EQ(Post(Set().pSectionView, libzarn::ZRM_LCLICK), -1) << "a click elsewhere is passed on";
        EXPECT_FALSE(Set().pInfoPopup->GetVisible()) << "and hides the popup";
        // Opens the popup again, since the click before has closed it and the hide request needs
        // something to hide.
        EXPECT_EQ(Post(pSender, GameLabView::GM_KTVPOKER_GAME_LAB_INFO_BUTTON), 0);
        EXPECT_EQ(Post(pSender, GameLabView::GM_KTVPOKER_GAME_LAB_INFO_HIDE_REQUEST), 0);
        EXPECT_FALSE(Set().pInfoPopup->GetVisible());
    }
}

// The view forwards the level to its text and tiles and still passes the message on, so other
// receivers get it too.
TEST_F(LobbyPlayerProfileGameLabViewTest, TheLevelChangeReachesTheLevelTextAndTheTiles)
{
    m_localizer.Labels({{GameLabView::LEVEL_TEXT_ID, "Level {0}"}});
    CProbeView* pView = Make();
    ASSERT_NE(pView, nullptr);
    ASSERT_TRUE(pView->Show(true));
    EXPECT_EQ(Set().pLevelText->GetText(), "Level 3");
    // The hall of fame's tile: seven pages on three indicators.
    const auto& upTile = pView->GetSectionWidgets()[1];
    // Writes one letter for each indicator, U for the tile's unlocked colour and L for anything
    // else, so that a failure shows the whole row at once.
    auto colours = [&] {
        std::string str;
        for (libzarn::IDisplayObject* pIndicator : upTile->GetCurrentSet()->vecPageIndicators)
            str += pIndicator->GetColor().m_uARGB == upTile->GetUnlockedColor() ? 'U' : 'L';
        return str;
    };
    EXPECT_EQ(colours(), "LLL");
    // The table is brought to level 6 before the message announces it, so both sources agree
    // whichever of them the view reads.
    m_env.m_table.AnswerLevel(6);
    EXPECT_EQ(Post(nullptr, kViewLevelChanged, CKtvVariant(6)), -1) << "passed on";
    EXPECT_EQ(Set().pLevelText->GetText(), "Level 6");
    EXPECT_EQ(colours(), "LUU");
}

TEST_F(LobbyPlayerProfileGameLabViewTest, ATileOpensItsSectionAndCloseReturnsToTheTiles)
{
    CProbeView* pView = Make();
    ASSERT_NE(pView, nullptr);
    ASSERT_TRUE(pView->Show(true));
    // Only an integer that matches a shown tile opens a section. Section 4 is filtered out of the
    // tiles, and "3" is refused as a string although section 3 can be opened a few lines below.
    for (const CKtvVariant& payload : {CKtvVariant(9), CKtvVariant(4), CKtvVariant("3"), CKtvVariant(2.5)}) {
        EXPECT_EQ(Post(nullptr, GameLabView::GM_KTVPOKER_GAME_LAB_SECTION_SELECTED, payload), 0);
        EXPECT_EQ(pView->GetCurrentSection(), -1) << "no shown tile of that section";
    }
    EXPECT_EQ(Post(nullptr, GameLabView::GM_KTVPOKER_GAME_LAB_SECTION_SELECTED, CKtvVariant(3)), 0);
    EXPECT_EQ(pView->GetCurrentSection(), 3);
    RunTransitions();
    EXPECT_EQ(pView->GetPagesCount(), 7);
    EXPECT_TRUE(Set().pSectionView->GetVisible());
    EXPECT_FALSE(Set().pMainView->GetVisible());
    EXPECT_FALSE(Set().pPrevPageButton->GetVisible()) << "on the first page only next";
    EXPECT_TRUE(Set().pNextPageButton->GetVisible());
    EXPECT_EQ(m_sounds.FeatureSounds().back().strSoundId, "gamelabEnterSection");

    EXPECT_EQ(Post(Set().pSectionCloseButton, libzarn::ZRM_LCLICK_END), -1) << "passed on";
    // The section may not be cleared at the click, because its view is still on screen during the
    // fade; the change to -1 comes when the transitions have run.
    EXPECT_EQ(pView->GetCurrentSection(), 3) << "the section stays current while its view fades out";
    RunTransitions();
    EXPECT_EQ(pView->GetCurrentSection(), -1);
    EXPECT_TRUE(Set().pMainView->GetVisible());
    EXPECT_FALSE(Set().pSectionView->GetVisible());
    EXPECT_EQ(m_sounds.FeatureSounds().back().strSoundId, "gamelabExitSection");
    EXPECT_EQ(pView->GetLastVisitedSectionIndexFromSettings(), -1) << "closing stores the main view";
}

// Without a required object Show fails as a whole: the view stays hidden and has no current set.
// Code that handles messages must therefore check for a set first, as the level change here still
// arrives and is passed on.
TEST_F(LobbyPlayerProfileGameLabViewTest, ALayoutWithoutTheTouchCoverLeavesTheViewHidden)
{
    CProbeView* pView = Make("", false);
    ASSERT_NE(pView, nullptr);
    EXPECT_FALSE(pView->Show(true));
    EXPECT_FALSE(pView->GetVisible());
    EXPECT_EQ(pView->GetCurrentSet(), nullptr);
    EXPECT_EQ(Post(nullptr, kViewLevelChanged, CKtvVariant(1)), -1);
}

TEST_F(LobbyPlayerProfileGameLabViewTest, CreateNeedsThePrefixItsConfigurationAndTheTable)
{
    // Make also fills m_definitions, which the attempts below share, so it has to come first.
    EXPECT_NE(Make(), nullptr);
    EXPECT_FALSE(m_upView->Create(m_upHarness->Find("host"), &m_definitions)) << "created before";
    // The prefix is missing, empty, or names a configuration that the definitions do not hold;
    // each of these stops Create.
    for (const char* pszParams : {R"({})", R"({"pageContainerDefPrefix": ""})", R"({"pageContainerDefPrefix": "gpb"})"}) {
        CProbeView view;
        view.SetCreationParams(CViewHarnessModule::DefinitionValue(pszParams));
        EXPECT_FALSE(view.Create(m_upHarness->Find("host"), &m_definitions)) << pszParams;
    }
    // The parameters and definitions are in order this time, so the absent table alone makes
    // Create fail.
    m_env.m_spDatabase->m_bHasGameLab = false;
    CProbeView view;
    view.SetCreationParams(CViewHarnessModule::DefinitionValue(R"({"pageContainerDefPrefix": "gl"})"));
    EXPECT_FALSE(view.Create(m_upHarness->Find("host"), &m_definitions)) << "no Game Lab table";
}

TEST_F(LobbyPlayerProfileGameLabViewTest, TheDirectoryServesEachLocationOnceWithCompletedParameters)
{
    CProbeView* pView = Make();
    ASSERT_NE(pView, nullptr);
    ASSERT_TRUE(pView->Show(true));
    CGameLabAccordionPagesAdapter adapter(pView);
    // The adapter counts the pages of the view's current section, and on the main view there is
    // none, so it also has no container to give.
    EXPECT_EQ(adapter.GetPagesCount(), 0) << "the main view has no pages";
    EXPECT_EQ(adapter.GetPageContainerInstance(0), nullptr);

    // Pages can be fetched by location while the main view is showing; the section need not be
    // open. The directory keeps the instance, so callers get a pointer they do not own.
    IGameLabSectionPage* pFirst = pView->GetPageInstance(1, 0, 0);
    ASSERT_NE(pFirst, nullptr);
    EXPECT_EQ(pView->GetPageInstance(1, 0, 0), pFirst) << "the same location, the same page";
    IGameLabSectionPage* pOther = pView->GetPageInstance(1, 1, 0);
    ASSERT_NE(pOther, nullptr);
    EXPECT_NE(pOther, pFirst) << "another sub-section, another page";
    // Page numbers start at 0: the sub-section has two pages and section 2 has eleven, so 2 and 11
    // are the first numbers out of range.
    EXPECT_EQ(pView->GetPageInstance(1, 1, 2), nullptr) << "beyond the sub-section's pages";
    EXPECT_EQ(pView->GetPageInstance(2, 0, 11), nullptr) << "beyond the section's pages";
    EXPECT_EQ(pView->GetPageInstance(7, 0, 0), nullptr) << "a section without configuration";

    struct SCase {
        int nSection;
        int nSubSection;
        const char* pszSectionName;
    };
    for (const SCase& c : {SCase{1, 1, "own"}, SCase{2, 0, "ach.page"}, SCase{3, 0, "hof"}}) {
        auto* pPage = dynamic_cast<CGameLabSectionPageBase*>(pView->GetPageInstance(c.nSection, c.nSubSection, 0));
        ASSERT_NE(pPage, nullptr);
        EXPECT_EQ(pPage->GetSectionType(), c.nSection);
        EXPECT_EQ(pPage->GetSectionSubType(), c.nSubSection);
        EXPECT_EQ(pPage->GetPageLevel(), 1);
        EXPECT_EQ(pPage->GetBaseSet()->pTextSectionName->GetTextLangId(), c.pszSectionName);
    }
    // Each part has a byte of its own: section 3 gives 0x03000000, sub-section 1 adds 0x00010000
    // and page 6 adds 0x00000600. The lowest byte stays zero.
    EXPECT_EQ(pView->BuildPageInternalId(3, 1, 6), 0x03010600u);

    // With section 3 open the same adapter now sees seven pages, numbered 0 to 6; it was not told
    // of the change.
    pView->ShowOrSelectSpecificSectionAndPage(3, 0, 0);
    EXPECT_EQ(adapter.GetPagesCount(), 7);
    EXPECT_NE(adapter.GetPageContainerInstance(6), nullptr);
    EXPECT_EQ(adapter.GetPageContainerInstance(7), nullptr);
}

// The zoom into a tile and the way back, in both orders of the way back: the main view ends where it was.
TEST_F(LobbyPlayerProfileGameLabViewTest, OpeningAndClosingASectionRestoresTheMainView)
{
    m_upHarness->Stage()->SetLayoutDesignedAspectRatio(4.0f / 3.0f);
    // Closing can run the fade and the zoom together or one after the other, and both ways have to
    // end in the same layout.
    for (const char* pszTogether : {"true", "false"}) {
        CProbeView* pView = Make(std::string(R"("startAnimationsFromSectionViewTogether": )") + pszTogether);
        ASSERT_NE(pView, nullptr);
        ASSERT_TRUE(pView->Show(true));
        libzarn::IDisplayObject* pMain = Set().pMainView;
        // A copy, not a reference: the zoom changes the margins of the live object, and the
        // comparison at the end needs the values from before.
        const libzarn::CLayoutParams before = *pMain->GetLayoutParams();
        EXPECT_EQ(Post(nullptr, GameLabView::GM_KTVPOKER_GAME_LAB_SECTION_SELECTED, CKtvVariant(2)), 0);
        EXPECT_TRUE(Set().pTouchCover->GetVisible()) << "no input while the zoom runs";
        EXPECT_FALSE(Set().pSectionView->GetVisible());
        RunTransitions();
        EXPECT_FALSE(pMain->GetVisible()) << pszTogether;
        EXPECT_TRUE(Set().pSectionView->GetVisible());
        EXPECT_FLOAT_EQ(Set().pSectionView->GetAlpha(), 1.0f);
        EXPECT_FALSE(Set().pTouchCover->GetVisible());
        EXPECT_TRUE(Set().pSectionCloseButton->GetVisible());
        // The main view is hidden but keeps its zoomed scale, which is where the way back starts.
        EXPECT_FLOAT_EQ(pMain->GetScaleX(), 2.0f);

        // The home button closes the section just as its close button does. The main view must be
        // visible from the first moment, as it is seen shrinking back, while the touch cover
        // blocks input until the end.
        EXPECT_EQ(Post(Set().pHomeButton, libzarn::ZRM_LCLICK_END), -1);
        EXPECT_TRUE(pMain->GetVisible());
        EXPECT_TRUE(Set().pTouchCover->GetVisible());
        RunTransitions();
        EXPECT_EQ(pView->GetCurrentSection(), -1) << pszTogether;
        EXPECT_FALSE(Set().pSectionView->GetVisible());
        EXPECT_FALSE(Set().pTouchCover->GetVisible());
        EXPECT_FLOAT_EQ(pMain->GetScaleX(), 1.0f) << pszTogether;
        EXPECT_FLOAT_EQ(pMain->GetScaleY(), 1.0f);
        EXPECT_FLOAT_EQ(pMain->GetAlpha(), 1.0f);
        const libzarn::CLayoutParams& after = *pMain->GetLayoutParams();
        EXPECT_FLOAT_EQ(after.m_fMarginValueLeft, before.m_fMarginValueLeft) << pszTogether;
        EXPECT_FLOAT_EQ(after.m_fMarginValueTop, before.m_fMarginValueTop);
        EXPECT_FLOAT_EQ(after.m_fMarginValueRight, before.m_fMarginValueRight);
        EXPECT_FLOAT_EQ(after.m_fMarginValueBottom, before.m_fMarginValueBottom);
        m_upView.reset();
    }
}

// The target margins pull the tile to the middle: a tile left of and above the centre moves by the right and
// bottom margins, scaled by the landscape zoom scale over the designed width; one in the centre by scale only.
TEST_F(LobbyPlayerProfileGameLabViewTest, TheZoomMovesTheTileToTheCentre)
{
    m_upHarness->Stage()->SetLayoutDesignedAspectRatio(4.0f / 3.0f);
    // Two different scales in each pair make it visible which one is taken; with equal numbers a
    // mix-up would go unnoticed.
    CProbeView* pView = Make(R"("scaleXFactorMainViewSectionWidget": [1.5, 3.0], "scaleYFactorMainViewSectionWidget": [1.5, 3.0])");
    ASSERT_NE(pView, nullptr);
    ASSERT_TRUE(pView->Show(true));
    libzarn::IDisplayObject* pMain = Set().pMainView;
    libzarn::IDisplayObject* pTile = pView->GetSectionWidgets().front()->GetContainerDisplayObject();
    libzarn::TRect<int> bounds;
    pTile->GetBounds(pMain, bounds);
    // The distance from the tile's centre to the centre of the main view, measured in the main
    // view's own coordinates.
    const int dx = pMain->GetWidth() / 2 - (bounds.left + bounds.right) / 2;
    const int dy = pMain->GetHeight() / 2 - (bounds.top + bounds.bottom) / 2;
    // The expected values below hold only for a tile left of and above the centre. If the layout
    // changes, this stops the test before it compares the wrong margins.
    ASSERT_GT(dx, 0);
    ASSERT_GT(dy, 0);
    // Both axes are divided by the designed width, the vertical one too. With dx = 100, scale 3
    // and a width of 800, the right margin would be 100 * 3 / 800 = 0.375.
    const double D = pView->GetStage()->GetLayoutDesignedSizeCalculated().width;
    ASSERT_GT(D, 0.0);
    float l = 0, t = 0, r = 0, b = 0;
    ASSERT_TRUE(pView->CalculateMainViewTargetMarginsForTransition(pView->GetSectionWidgets().front()->GetSectionType(),
                                                                   2, l, t, r, b));
    EXPECT_FLOAT_EQ(l, 0.0f);
    EXPECT_FLOAT_EQ(t, 0.0f);
    EXPECT_NEAR(r, dx * 3.0 / D, 1e-4);
    EXPECT_NEAR(b, dy * 3.0 / D, 1e-4);

    l = t = r = b = 0;
    // This overload takes the object itself. The main view is centred in itself, so no margin is
    // needed.
    pView->CalculateMainViewTargetMarginsForTransition(pMain, 2, l, t, r, b);
    EXPECT_EQ(std::vector<float>({l, t, r, b}), std::vector<float>(4, 0.0f)) << "the centre itself";
    // No shown tile has these types, not even 0, which the unused tiles carry, so the call reports
    // failure and gives no target.
    for (const int nType : {0, -1, 9})
        EXPECT_FALSE(pView->CalculateMainViewTargetMarginsForTransition(nType, 2, l, t, r, b)) << nType;

    EXPECT_EQ(Post(nullptr, GameLabView::GM_KTVPOKER_GAME_LAB_SECTION_SELECTED,
                   CKtvVariant(pView->GetSectionWidgets().front()->GetSectionType())), 0);
    RunTransitions();
    EXPECT_FLOAT_EQ(pMain->GetScaleX(), 3.0f) << "landscape takes the second scale";
    // The finished transition must rest at the same margin that was calculated above, so the
    // animation and the calculation cannot drift apart.
    EXPECT_NEAR(pMain->GetLayoutParams()->m_fMarginValueRight, dx * 3.0 / D, 1e-4);
}

// A stored section opens at once; the first layout then puts the hidden main view in its zoomed place, so that
// closing animates back from there.
TEST_F(LobbyPlayerProfileGameLabViewTest, AStoredSectionOpensAtOnceAndClosesFromTheZoom)
{
    m_upHarness->Stage()->SetLayoutDesignedAspectRatio(4.0f / 3.0f);
    // 2 << 8 is 512, section 2 with sub-section 0. It has to be stored before Show, which reads
    // it.
    m_env.m_spDatabase->m_settings.Set("glLast", CKtvVariant(2 << 8));
    CProbeView* pView = Make();
    ASSERT_NE(pView, nullptr);
    ASSERT_TRUE(pView->Show(true));
    // Checked without running any transitions, because a restored section appears at once and not
    // through the zoom.
    EXPECT_TRUE(Set().pSectionView->GetVisible());
    EXPECT_FALSE(Set().pMainView->GetVisible());
    // The zoomed place depends on the tile's position, which is known only after a layout pass, so
    // the event stands in for the stage's first one.
    m_upHarness->Stage()->DispatchEventWith(libzarn::CEvent::EVENT_STAGE_LAYOUT_RECALCULATED, false,
                                            static_cast<libzarn::IStage*>(m_upHarness->Stage()));
    EXPECT_FLOAT_EQ(Set().pMainView->GetScaleX(), 2.0f);
    EXPECT_GT(Set().pMainView->GetLayoutParams()->m_fMarginValueRight, 0.0f);
    EXPECT_EQ(Post(Set().pSectionCloseButton, libzarn::ZRM_LCLICK_END), -1);
    // 25 milliseconds are enough to start the way back but not to end it, so the scale lies
    // strictly between 2 and 1. A jump to either end would fail here.
    m_upView->juggler.AdvanceTime(25);
    EXPECT_GT(Set().pMainView->GetScaleX(), 1.0f) << "on its way back";
    EXPECT_LT(Set().pMainView->GetScaleX(), 2.0f);
    RunTransitions();
    EXPECT_FLOAT_EQ(Set().pMainView->GetScaleX(), 1.0f);
    EXPECT_EQ(pView->GetLastVisitedSectionIndexFromSettings(), -1);
}

// Checks the choice of page class without view, stage or fixture, as both functions are static. A
// location with no class of its own gets CGameLabSectionPageBase instead of an error, for instance
// page 4 of the school or page 7 of section 2. Section 4 answers with its one class even for
// sub-section 5, page 99, so range checks on pages have to happen elsewhere.
TEST(GameLabPageDirectoryTest, EachLocationHasItsPageClass)
{
    struct SCase {
        int nSection;
        int nSubSection;
        int nPage;
        const char* pszClass;
    };
    for (const SCase& c : {
             SCase{1, 0, 0, "CGameLabSchoolSectionPageBase"}, SCase{1, 0, 1, "CGameLabSchoolSectionTexasLevel2Page"},
             SCase{1, 0, 2, "CGameLabSchoolSectionPageBase"}, SCase{1, 0, 3, "CGameLabSchoolSectionTexasLevel4Page"},
             SCase{1, 0, 4, "CGameLabSectionPageBase"}, SCase{1, 1, 3, "CGameLabSchoolSectionPageBase"},
             SCase{1, 1, 4, "CGameLabSectionPageBase"}, SCase{1, 2, 0, "CGameLabSectionPageBase"},
             SCase{2, 3, 6, "CGameLabAchievementsLevelPage"}, SCase{2, 0, 7, "CGameLabSectionPageBase"},
             SCase{3, 0, 0, "CGameLabHoFLevelPage"}, SCase{3, 0, -1, "CGameLabSectionPageBase"},
             SCase{4, 5, 99, "CGameLabSectionZentrixPage"}, SCase{5, 0, 3, "CGameLabSectionMttPage"},
             SCase{6, 0, 0, "CGameLabVortan20Level1Page"}, SCase{6, 2, 1, "CGameLabVortan20Level2Page"},
             SCase{6, 0, 2, "CGameLabSectionPageBase"}, SCase{7, 0, 0, "CGameLabSectionPageBase"},
             SCase{0, 0, 0, "CGameLabSectionPageBase"},
         }) {
        // Compares the characters of the names and not their addresses; the location is printed
        // because many cases share a class name.
        EXPECT_STREQ(GameLabView::PageClassName(GameLabView::PageClassForLocation(c.nSection, c.nSubSection, c.nPage)), c.pszClass)
            << c.nSection << "/" << c.nSubSection << "/" << c.nPage;
    }
}

} // namespace
