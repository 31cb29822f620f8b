// The pick-a-card game's compiled definition as the game reads it: every card group is a row of tween animations
// with one image each, every step's tween list has one entry per card of the group it animates, the layout stage
// holds the objects the game finds by id with four digit cells, and the configured formats fit what the game passes.

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "assets/tests/support/CBundleDefinitions.h"
#include "framework/tools/KtvPrintfPattern.h"
#include "pokerlib/db/DBValueReaders.h"

namespace {

using ktvbundletest::CBundleDefinitions;
using EV = libzarn::EKtvPrintfValue;
constexpr const char* FILE_PATH = "app:/assets/games/bonustime/bonustime-Desktop.rdf.bin";

// The group's name is given without its orientation: "Landscape" is added here, so the callers and
// their messages use the bare name. The count is taken from the group's "children" list, and each
// card on it is checked on the way. The checks are EXPECT ones because gtest's ASSERT macros
// cannot leave a function that returns a value, so a wrong card is reported and still counted.
size_t CardsOf(const CKtvObject& definition, const char* pszGroup)
{
    const CKtvVariant group = CBundleDefinitions::Value(definition, (std::string(pszGroup) + "Landscape").c_str());
    const CKtvVariant* pChildren = ktvpokerlib::dbread::Find(group, "children");
    const size_t nCards = ktvpokerlib::dbread::VectorSize(pChildren);
    for (size_t i = 0; i < nCards; ++i) {
        const CKtvVariant* pCard = ktvpokerlib::dbread::At(*pChildren, i);
        EXPECT_EQ(CBundleDefinitions::Text(*pCard, "type"), "tweenanimation") << pszGroup << " " << i;
        EXPECT_EQ(ktvpokerlib::dbread::VectorSize(ktvpokerlib::dbread::Find(*pCard, "children")), 1u)
            << pszGroup << " " << i;
    }
    return nCards;
}

// The sizes of the two groups of card backs are the reference. The fronts and the prize texts must
// match them, and so must each step's tween list.
TEST(PickCardGameBundle, EveryTweenListHasOneEntryPerCard)
{
    const CKtvObject definition = CBundleDefinitions::Load(FILE_PATH);
    // An empty definition ends the test here, instead of failing each of the lookups below with
    // its own message.
    ASSERT_FALSE(definition.GetParameters().empty());
    const size_t nSelection = CardsOf(definition, "defBonusTimeSelectionCardBacksGroup");
    const size_t nPrizes = CardsOf(definition, "defBonusTimePrizeCardBacksGroup");
    // The lower bounds matter because the comparisons below only ask for equal sizes: with no
    // cards and empty lists, 0 would equal 0 throughout.
    EXPECT_GE(nSelection, 1u);
    EXPECT_GE(nPrizes, 1u);
    EXPECT_EQ(CardsOf(definition, "defBonusTimeSelectionCardFrontsGroup"), nSelection);
    EXPECT_EQ(CardsOf(definition, "defBonusTimePrizeCardFrontsGroup"), nPrizes);
    EXPECT_EQ(CardsOf(definition, "defBonusTimePrizeCardTextGroup"), nPrizes);
    // Each list stands beside the count of the group it animates. A new list needs the right one
    // of the two counts, as a wrong choice goes unnoticed while both groups have the same size.
    const std::pair<const char*, size_t> aLists[] = {
        {"defBonusTimeSelectionCardsDealAnimationTweens", nSelection},
        {"defBonusTimeSelectionCardsIdleAnimationTweens", nSelection},
        {"defBonusTimePrizeCardsRevealBackAnimationTweens", nPrizes},
        {"defBonusTimePrizeCardsRevealFrontAnimationTweens", nPrizes},
        {"defBonusTimePrizeCardsHighlightPrizeAnimationTweens", nPrizes},
        {"defBonusTimePrizeCardsHideFrontAnimationTweens", nPrizes},
        {"defBonusTimeShowPrizeCardsTextTweens", nPrizes},
        {"defBonusTimeHidePrizeCardsTextTweens", nPrizes},
        {"defBonusTimePickCardFirstStageBackAnimationTweens", nSelection},
        {"defBonusTimePickCardSecondStageFrontAnimationTweens", nSelection},
        {"defBonusTimePickCardSecondStageBackAnimationTweens", nSelection},
        {"defBonusTimeRevealAllSelectionCardsFrontAnimationTweens", nSelection},
        {"defBonusTimeRevealAllSelectionCardsBackAnimationTweens", nSelection},
        {"defBonusTimePutBackPickedCardFrontAnimationTweens", nSelection},
        {"defBonusTimeSelectionCardsHideFrontAnimationTweens", nSelection},
    };
    for (const auto& [pszList, nCards] : aLists) {
        const CKtvVariant list = CBundleDefinitions::Value(definition, pszList);
        // A list of two would be read as a portrait and a landscape entry.
        EXPECT_NE(nCards, 2u) << pszList;
        EXPECT_EQ(ktvpokerlib::dbread::VectorSize(&list), nCards) << pszList;
    }
    // The info panel belongs to no card group, so its lists have no count to match and need only
    // one entry or more.
    for (const char* pszPanel : {"defBonusTimeShowInfoPanelTweens", "defBonusTimeHideInfoPanelTweens"}) {
        const CKtvVariant list = CBundleDefinitions::Value(definition, pszPanel);
        EXPECT_GE(ktvpokerlib::dbread::VectorSize(&list), 1u) << pszPanel;
    }
}

TEST(PickCardGameBundle, TheLayoutHoldsWhatTheGameFinds)
{
    const CKtvObject definition = CBundleDefinitions::Load(FILE_PATH);
    const CKtvVariant layout = CBundleDefinitions::Value(definition, "stageTypeLayoutLandscape");
    // The ids begin with "bonusTime" in some objects and "BonusTime" in others. They are the
    // definition's own spellings and are passed on as they stand.
    for (const char* pszId :
         {"promoStageTypeLayoutContainer", "promoGameButtonExit", "bonusTimePromoGameTitleGroup",
          "bonusTimePromoGameShowTitleAnimation", "bonusTimePromoGameMoveTitleAnimation", "BonusTimePromoGameInfoPanel",
          "BonusTimePromoGameInfoPanelPickCardTitle", "BonusTimePromoGameInfoPanelPickCardDescription",
          "BonusTimePromoGameInfoPanelPickCardTimer", "BonusTimePromoGameInfoPanelWin",
          "BonusTimePromoGameInfoPanelWinDescription", "BonusTimePromoGameInfoPanelLose",
          "BonusTimePromoGameTimeLeftDigits"})
        EXPECT_NE(CBundleDefinitions::FindObject(layout, pszId), nullptr) << pszId;
    // The cells' ids end in their index, from Digit0 to Digit3. A missing cell ends the test,
    // since its type is read through the pointer right after.
    for (int i = 0; i < 4; ++i) {
        const CKtvVariant* pCell = CBundleDefinitions::FindObject(layout, "BonusTimePromoGameTimeLeftDigit" + std::to_string(i));
        ASSERT_NE(pCell, nullptr) << i;
        EXPECT_EQ(CBundleDefinitions::Text(*pCell, "type"), "digitaldigit");
    }
    const CKtvVariant game = CBundleDefinitions::Value(definition, "stageGameTypeLandscape");
    EXPECT_NE(CBundleDefinitions::FindObject(game, "promoGameStageTypeGameMainContainer"), nullptr);
    const CKtvVariant variables = CBundleDefinitions::Value(definition, "variables");
    // A key of the definition's "variables" and the kinds of the values its format takes, in the
    // order they are passed.
    struct SFormat {
        const char* pszKey;
        std::vector<EV> vecValues;
    };
    // The order of the kinds counts: the theme card's file format takes a text first and an
    // integer second, while the other three take a single value.
    for (const SFormat& f : {SFormat{"cardFormatTextureId", {EV::INTEGER}}, SFormat{"cardPrizeTextId", {EV::INTEGER}},
                             SFormat{"themeCardTextureFileFormat", {EV::TEXT, EV::INTEGER}},
                             SFormat{"gameTitleLangId", {EV::TEXT}}}) {
        const std::string strFormat = CBundleDefinitions::Text(variables, f.pszKey);
        // Checked apart from the pattern, so a format that is empty is reported under its key as
        // such.
        EXPECT_FALSE(strFormat.empty()) << f.pszKey;
        EXPECT_TRUE(libzarn::KtvNormalizePrintfPattern(strFormat, f.vecValues)) << f.pszKey << ": " << strFormat;
    }
}

} // namespace
