// A Game Lab section tile over a tile layout on a headless stage, with the real Game Lab table's level: the
// indicators by the level, the locked look, hover and click on locked and unlocked tiles, and showing twice.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "client/lobby/playerProfile/gameLab/CGameLabSectionWidgetCtrl.h"
#include "client/tests/lobby/playerProfile/gameLab/support/CGameLabTestSupport.h"
#include "framework/app/FrameworkMessageIds.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/displayobj/animations/CPackedFrameAnimation.h"
#include "framework/displayobj/images/IImage.h"
#include "framework/displayobj/text/ITextField.h"
#include "framework/tests/support/KpafWriter.h"
#include "pokerlib/tests/support/CFrameworkSuite.h"
#include "pokerlib/tests/support/CScopedDefaultLocalizer.h"
#include "pokerlib/tests/support/CViewHarnessModule.h"

using ktvpokertest::CViewHarnessModule;
using GameLabTile = CGameLabSectionWidgetCtrl;

namespace {

// Both colours appear again in decimal in kTileCreateParams, because JSON has no hexadecimal
// numbers: 0xFF110000 is 4279304192 and 0xFF00AA00 is 4278233600. Change each pair together, or
// Indicators reports '?'.
constexpr uint32_t kIndicatorLocked = 0xFF110000;
constexpr uint32_t kIndicatorUnlocked = 0xFF00AA00;
// The patterns are child positions within "tile0", so "0" is its image and "6" its covering quad.
// They depend on the child order in GameLabTileLayout.
constexpr const char* kTileCreateParams = R"({"sectionItemCreateParams": {
    "childrenPatterns": {"landscape": {"imageSectionIcon": "0", "animationSectionIcon": "1", "textSectionName": "2",
        "containerPagesItems": "3", "containerUnlockInfo": "4", "textLevelToUnlock": "5", "coverDisabled": "6"}},
    "colors": {"mainViewSectionLevelIndicatorLocked": 4279304192, "mainViewSectionLevelIndicatorUnlocked": 4278233600},
    "textureLockedSection": "lockedIcon"}})";

// Builds the layout with the given number of quads in child 3, the container of the page
// indicators. The tile starts invisible, so a visible tile proves that Show did it.
std::string GameLabTileLayout(int nIndicators)
{
    std::string strItems;
    for (int n = 0; n < nIndicators; ++n)
        strItems += std::string(n ? ", " : "") + R"({"type": "quad", "width": 4, "height": 4})";
    return R"({"type": "framelayout", "id": "host", "width": 320, "height": 240, "children": [
        {"type": "framelayout", "id": "tile0", "width": 100, "height": 100, "visible": false, "children": [
            {"type": "image"}, {"type": "packedanimation", "visible": false}, {"type": "text", "text": ""},
            {"type": "framelayout", "children": [)" + strItems + R"(]}, {"type": "framelayout"},
            {"type": "text", "text": ""}, {"type": "quad", "width": 100, "height": 100}]}]})";
}

// There is no harness in SetUp because the number of indicators differs by case; Make builds a new
// stage and a new tile every time.
class GameLabSectionWidgetCtrlTest : public ktvpokertest::CFrameworkSuite {
protected:
    void TearDown() override
    {
        // The tile uses display objects of the harness, so it has to go first.
        m_upTile.reset();
        m_upHarness.reset();
    }
    // A tile over a layout with that many indicators, shown with the section; null when it cannot be made.
    GameLabTile* Make(const std::string& strSection, int nIndicators = 7)
    {
        // Same order as in TearDown: the old tile must be gone before its harness is replaced.
        m_upTile.reset();
        m_upHarness = std::make_unique<CViewHarnessModule>();
        if (!m_upHarness->IsUp() || !m_upHarness->Build(GameLabTileLayout(nIndicators)))
            return nullptr;
        m_upTile = std::make_unique<GameLabTile>();
        // The patterns and colours have to be set before Create, and the section's data before
        // Show.
        m_upTile->SetCreateParams(CViewHarnessModule::DefinitionValue(kTileCreateParams));
        if (!m_upTile->Create(m_upHarness->Find("tile0"), nullptr))
            return nullptr;
        m_upTile->SetShowParams(CViewHarnessModule::DefinitionValue(strSection));
        // A section that Show refuses gives null, but the tile stays in m_upTile, so a test can
        // still look at its state.
        return m_upTile->Show(true) ? m_upTile.get() : nullptr;
    }
    // The indicators' colours as 'L' and 'U', for the shown ones only.
    std::string Indicators() const
    {
        std::string str;
        for (libzarn::IDisplayObject* pIndicator : m_upTile->GetCurrentSet()->vecPageIndicators) {
            // A colour that is neither of the two becomes '?', so it fails the comparison instead
            // of passing for locked or unlocked. Hidden indicators add nothing, which makes the
            // length of the string the number of shown ones.
            if (pIndicator->GetVisible())
                str += pIndicator->GetColor().m_uARGB == kIndicatorLocked ? 'L' : (pIndicator->GetColor().m_uARGB == kIndicatorUnlocked ? 'U' : '?');
        }
        return str;
    }
    // Empty page objects are enough, since the tests here depend on their number: Pages(2) gives
    // [{}, {}].
    static std::string Pages(int n)
    {
        std::string str = "[";
        for (int k = 0; k < n; ++k)
            str += std::string(k ? ", " : "") + "{}";
        return str + "]";
    }

    ktvclienttest::gamelab::CGameLabEnvironment m_env;
    ktvpokertest::CScopedDefaultLocalizer m_localizer;
    std::unique_ptr<CViewHarnessModule> m_upHarness;
    std::unique_ptr<GameLabTile> m_upTile;
};

TEST_F(GameLabSectionWidgetCtrlTest, TheLastIndicatorsShowTheLevelsReached)
{
    struct SCase {
        const char* pszWhat;
        std::string strSection;
        int nIndicators;
        int nLevel;
        const char* pszIndicators;
    };
    // The reached pages number level - levelToUnlock + 1, limited to the pages there are: level 3
    // with unlock level 2 gives 2, and level 20 gives all 7.
    const std::string strSeven = R"({"type": 2, "levelToUnlock": 2, "pages": )" + Pages(7) + "}";
    // The two sub sections have four pages each and advance together, so each level turns two
    // indicators: level 1 gives 2, level 2 gives 4 and level 4 all 8.
    const std::string strTwoOfFour = R"({"type": 1, "levelToUnlock": 1, "subSections": [{"type": 0, "pages": )" +
                                     Pages(4) + R"(}, {"type": 1, "pages": )" + Pages(4) + "}]}";
    // With 3 indicators for 7 pages at level 7, six pages are reached; the full row would be
    // LUUUUUU and its first three remain. With 7 indicators for 2 pages, the five spare ones are
    // hidden.
    for (const SCase& c : {
             SCase{"seven, below the level", strSeven, 7, 1, "LLLLLLL"},
             SCase{"seven, at the level", strSeven, 7, 2, "LLLLLLU"},
             SCase{"seven, one above", strSeven, 7, 3, "LLLLLUU"},
             SCase{"seven, six above", strSeven, 7, 8, "UUUUUUU"},
             SCase{"seven, far above", strSeven, 7, 20, "UUUUUUU"},
             SCase{"two of four, level 1", strTwoOfFour, 8, 1, "LLLLLLUU"},
             SCase{"two of four, level 2", strTwoOfFour, 8, 2, "LLLLUUUU"},
             SCase{"two of four, level 4", strTwoOfFour, 8, 4, "UUUUUUUU"},
             SCase{"fewer indicators than pages", strSeven, 3, 7, "LUU"},
             SCase{"more indicators than pages", R"({"type": 3, "pages": [{}, {}]})", 7, 1, "LU"},
         }) {
        // The level is set before Make, because the tile colours its indicators while it is being
        // shown.
        m_env.m_table.AnswerLevel(c.nLevel);
        ASSERT_NE(Make(c.strSection, c.nIndicators), nullptr) << c.pszWhat;
        EXPECT_EQ(Indicators(), c.pszIndicators) << c.pszWhat;
    }
}

TEST_F(GameLabSectionWidgetCtrlTest, ALockedTileShowsItsLevelAndTakesNoInput)
{
    // The label has to exist before the tile is shown; {0} then takes the unlock level, which
    // gives "Lv 3".
    m_localizer.Labels({{GameLabTile::LEVEL_TEXT_ID, "Lv {0}"}});
    m_env.m_table.AnswerLevel(1);
    GameLabTile* pTile = Make(R"({"type": 4, "levelToUnlock": 3, "icon": "icon4", "iconAnimationId": "anim4", "sectionNameLangId": "s4",
        "pages": [{}]})");
    ASSERT_NE(pTile, nullptr);
    const GameLabTile::__SDisplayObjectsSet__& set = *pTile->GetCurrentSet();
    auto* pAnimation = set.pIconAnimation;
    const std::vector<uint8_t> vecFile = ktvtest::WriteSolidKpaf(4, 4, 25, 3);
    // Real frames are loaded, so the animation staying still below is due to the lock and not to
    // missing data.
    ASSERT_TRUE(pAnimation->SetAnimationFileData(vecFile.data(), vecFile.size(), true));
    EXPECT_FALSE(set.pContainer->GetTouchable());
    EXPECT_TRUE(set.pDisabledCover->GetVisible());
    EXPECT_TRUE(set.pUnlockInfo->GetVisible());
    std::string strTexture;
    set.pIconImage->GetTextureName(strTexture);
    // The common locked texture replaces the section's own "icon4" until the level is reached.
    EXPECT_EQ(strTexture, "lockedIcon");
    EXPECT_EQ(set.pSectionName->GetTextLangId(), "s4");
    EXPECT_EQ(set.pLevelToUnlock->GetText(), "Lv 3");

    // The hover is claimed as handled with 0 even though the locked tile does nothing visible.
    EXPECT_EQ(pTile->OnMessage(set.pContainer, libzarn::ZRM_MOUSE_OVER, CKtvVariant()), 0);
    EXPECT_FALSE(pAnimation->IsPlaying()) << "a locked tile does not animate";
    EXPECT_FALSE(dynamic_cast<libzarn::IDisplayObject*>(pAnimation)->GetVisible());

    // The table answers the new level before the message arrives, so both agree when the tile
    // refreshes.
    m_env.m_table.AnswerLevel(3);
    EXPECT_EQ(pTile->OnMessage(nullptr, ktvpokerlib::IKtvPokerDBGameLabDataTable::ZRM_KTVPOKERLIB_GAME_LAB_LOYALTY_LEVEL_CHANGED,
                               CKtvVariant(3)),
              -1);
    EXPECT_TRUE(set.pContainer->GetTouchable());
    EXPECT_FALSE(set.pDisabledCover->GetVisible());
    set.pIconImage->GetTextureName(strTexture);
    EXPECT_EQ(strTexture, "icon4");
    // Loaded again after the level change, so the hover finds frames whatever the refresh did to
    // the animation.
    ASSERT_TRUE(pAnimation->SetAnimationFileData(vecFile.data(), vecFile.size(), true));
    EXPECT_EQ(pTile->OnMessage(set.pContainer, libzarn::ZRM_MOUSE_OVER, CKtvVariant()), 0);
    EXPECT_TRUE(pAnimation->IsPlaying()) << "unlocked: hover plays the icon";
    EXPECT_TRUE(pAnimation->GetVisible());
    // The animation takes the place of the still icon; leaving the tile has to bring the icon
    // back.
    EXPECT_FALSE(dynamic_cast<libzarn::IDisplayObject*>(set.pIconImage)->GetVisible());
    EXPECT_EQ(pTile->OnMessage(set.pContainer, libzarn::ZRM_MOUSE_LEAVE, CKtvVariant()), 0);
    EXPECT_FALSE(pAnimation->IsPlaying());
    EXPECT_TRUE(dynamic_cast<libzarn::IDisplayObject*>(set.pIconImage)->GetVisible());
}

TEST_F(GameLabSectionWidgetCtrlTest, AClickPostsTheSectionAndShowingTwiceChangesNothing)
{
    m_env.m_table.AnswerLevel(2);
    // No "levelToUnlock" is given, and the tile takes clicks at level 2.
    GameLabTile* pTile = Make(R"({"type": 5, "pages": [{}, {}]})");
    ASSERT_NE(pTile, nullptr);
    // Show returns true just when it changes the state, so a repeated call gives false.
    EXPECT_FALSE(pTile->Show(true)) << "already shown";
    EXPECT_EQ(pTile->OnMessage(pTile->GetContainerDisplayObject(), libzarn::ZRM_LCLICK_END, CKtvVariant()), 0);
    m_upHarness->Pump();
    const auto vecPosted = m_upHarness->Posted(GameLabTile::GM_KTVPOKER_GAME_LAB_SECTION_SELECTED);
    ASSERT_EQ(vecPosted.size(), 1u);
    // The payload is the section's type, which tells the receiver which tile was chosen.
    EXPECT_EQ(vecPosted[0].payload.AsInt(), 5);

    // Section data stays until it is reset: another section's parameters are read only then.
    pTile->Show(false);
    // The new parameters are set on a hidden tile, but the type 5 read at the first Show stays in
    // force.
    pTile->SetShowParams(CViewHarnessModule::DefinitionValue(R"({"type": 6, "pages": [{}]})"));
    ASSERT_TRUE(pTile->Show(true));
    EXPECT_EQ(pTile->GetSectionType(), 5);
    pTile->Show(false);
    // The reset comes before the next Show, which then reads type 6 from the parameters.
    pTile->ResetSectionData();
    pTile->SetShowParams(CViewHarnessModule::DefinitionValue(R"({"type": 6, "pages": [{}]})"));
    ASSERT_TRUE(pTile->Show(true));
    EXPECT_EQ(pTile->GetSectionType(), 6);
}

TEST_F(GameLabSectionWidgetCtrlTest, SectionsWithoutTypeOrPagesAreRefused)
{
    // Refused are a missing type, neither pages nor sub sections, a sub section without pages, and
    // an empty list of sub sections.
    for (const char* pszSection : {R"({"pages": [{}]})", R"({"type": 2})", R"({"type": 2, "subSections": [{"type": 0}]})",
                                   R"({"type": 2, "subSections": []})"}) {
        m_env.m_table.AnswerLevel(1);
        EXPECT_EQ(Make(pszSection), nullptr) << pszSection;
        // The layout starts the tile hidden, so this shows that the refused Show did not leave it
        // half opened.
        EXPECT_FALSE(m_upTile->GetVisible()) << pszSection;
    }
}

} // namespace
