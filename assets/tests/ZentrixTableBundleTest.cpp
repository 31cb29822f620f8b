// The multiplier table's definitions under both brands' names: the draw's objects with the types the draw binds,
// its tiles' parts where its child patterns point, a colour for every tile, the pictures it names among the table's
// textures, the table's controls inside the layout the table hides while the draw plays, and its buy-in popup.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "assets/tests/support/CBundleDefinitions.h"

namespace {

using ktvbundletest::CBundleDefinitions;

// Each test below runs its whole set of checks on both files, so an object, part or texture added
// for one table has to be added to the other as well. The trace set at the top of each loop tells
// which file a failure belongs to.
const char* const ZENTRIX_TABLES[] = {"app:/assets/table/zentrixTable-Desktop.rdf.bin",
                                      "app:/assets/table/morvaneTable-Desktop.rdf.bin"};

// A null pointer gives "(none)", which is no type named in the tests' tables. A missing object
// therefore fails the same comparison as one of the wrong type, and the message shows which it
// was, without a null check at each call.
std::string TypeOf(const CKtvVariant* pObject)
{
    return pObject ? CBundleDefinitions::Text(*pObject, "type") : std::string("(none)");
}

// Collects the ids under which the definition lists its textures, so that the tests can ask
// whether a picture named elsewhere is among them. An id listed twice counts once.
std::set<std::string> TextureIds(const CKtvObject& definition)
{
    std::set<std::string> setIds;
    const CKtvVariant textures = CBundleDefinitions::Value(definition, "textures");
    for (int i = 0; i < static_cast<int>(textures.GetSize()); ++i)
        setIds.insert(CBundleDefinitions::Text(*textures.VectorAt(i), "id"));
    return setIds;
}

// Each row is checked with a non-fatal expectation, so one run reports every object that is
// missing or of the wrong type, in both files.
TEST(ZentrixTableBundle, TheDrawAndTheTablesOwnObjectsAreOnTheirStagesWithTheirTypes)
{
    // Each row gives the stage's parameter name, the object's id and its exact type. The types are
    // compared as text, so a "framelayout" does not pass where a "group" is asked for.
    const std::vector<std::tuple<const char*, const char*, const char*>> vecObjects = {
        {"stageGameLandscape", "ktvpokerJPSNGLotteryGameGroup", "group"},
        {"stageGameLandscape", "ktvpokerJPSNGLotteryJustATimer", "group"},
        {"stageGameLandscape", "ktvpokerJPSNGLotteryWaitingScreen", "group"},
        {"stageGameLandscape", "ktvpokerJPSNGLotteryWaitingScreenGameTypeTradLayout", "group"},
        {"stageGameLandscape", "jpsngLotteryWaitingScreenIdleLogo1", "tweenanimation"},
        {"stageGameLandscape", "jpsngLotteryWaitingScreenIdleLogo2", "tweenanimation"},
        {"stageGameLandscape", "ktvpokerJPSNGLotteryWaitingScreenSitInPlayer0", "image"},
        {"stageGameLandscape", "ktvpokerJPSNGLotteryWaitingScreenSitInPlayer1", "image"},
        {"stageGameLandscape", "ktvpokerJPSNGLotteryLevel0", "group"},
        {"stageGameLandscape", "ktvpokerJPSNGLotteryTransitionLevel0", "animation"},
        {"stageGameLandscape", "ktvpokerJPSNGLotteryBackgroundLevel0", "image"},
        {"stageGameLandscape", "ktvpokerJPSNGLotteryLevel1", "group"},
        {"stageGameLandscape", "ktvpokerJPSNGLotteryTransitionLevel1", "animation"},
        {"stageGameLandscape", "ktvpokerJPSNGLotteryWinshow", "group"},
        {"stageGameLandscape", "ktvpokerJPSNGLotteryTransitionWinshow", "animation"},
        {"stageGameLandscape", "ktvpokerJPSNGLotteryBigWinItemAni", "animation"},
        {"stageGameLandscape", "image_lottery_item_winshow", "image"},
        {"stageGameLandscape", "text_lottery_value_winshow_item", "text"},
        {"stageGameLandscape", "jpsng_lottery_count_indicator_winshow_item", "group"},
        {"stageGameLandscape", "jpsng_text_lottery_prizescount_winshow_item", "text"},
        {"stageGameLandscape", "jpsng_lottery_ticket_prize_image_winshow_item", "image"},
        {"stageGameLandscape", "ktvpokerJPSNGLotteryBigWinHighlightAni0", "animation"},
        {"stageGameLandscape", "ktvpokerJPSNGLotteryTransitionTable", "animation"},
        {"stageGameLandscape", "3dscene_table_background_texts", "group"},
        {"stageGameLandscape", "table_background_main_text", "text_perspective"},
        {"stageGameLandscape", "table_background_sub_text", "text_perspective"},
        {"stageGameLandscape", "table_background_main_ticket_text", "text_perspective"},
        {"stageGameLandscape", "table_background_prizescount_text", "text_perspective"},
        {"stageUILayoutLandscape", "jpsngWaitingQueueText", "text"},
        {"stageUILayoutLandscape", "jpsngLotteryGameTypeStakeInfo", "framelayout"},
        {"stageUILayoutLandscape", "jpsngLotteryTextGameTypeInfo", "text"},
        {"stageUILayoutLandscape", "jpsngLotteryTextGameStakeInfo", "text"},
        {"stageUILayoutLandscape", "jpsngBlindsPanel", "framelayout"},
        {"stageUILayoutLandscape", "jpsngBlindsPanelCurrentSBText", "text"},
        {"stageUILayoutLandscape", "jpsngBlindsPanelCurrentBBText", "text"},
        {"stageUILayoutLandscape", "jpsngBlindsPanelNextBlindsText", "text"},
        {"stageUILayoutLandscape", "jpsngBlindsPanelTimerLayout", "framelayout"},
        {"stageUILayoutLandscape", "jpsngBlindsPanelFlashingDotsLayout", "framelayout"},
        {"stageUILayoutLandscape", "jpsngBlindsPanelExtraFeatureIndicator", "image"},
        {"stageUILayoutLandscape", "jpsngBlindsPanelDigit0", "digitaldigit"},
        {"stageUILayoutLandscape", "jpsngBlindsPanelDigit3", "digitaldigit"},
        {"stageModalLandscape", "zentrixBuyInPopup", "framelayout"},
        {"stageModalLandscape", "zentrixBuyInPopupButtonPlay", "button"},
    };
    for (const char* pszFile : ZENTRIX_TABLES) {
        SCOPED_TRACE(pszFile);
        const CKtvObject definition = CBundleDefinitions::Load(pszFile);
        // A definition without parameters stops the test here, rather than failing once for every
        // row of the table.
        ASSERT_FALSE(definition.GetParameters().empty());
        for (const auto& [pszKey, pszName, pszType] : vecObjects) {
            const CKtvVariant layout = CBundleDefinitions::Value(definition, pszKey);
            EXPECT_EQ(TypeOf(CBundleDefinitions::FindObject(layout, pszName)), pszType) << pszKey << ": " << pszName;
        }
        // The table's controls are inside the layout the table hides while the draw plays.
        const CKtvVariant layout = CBundleDefinitions::Value(definition, "stageUILayoutLandscape");
        // The controls are searched for from this layout and not from the stage, because one
        // placed beside it would be found on the stage and yet stay visible when the layout is
        // hidden.
        const CKtvVariant* pControls = CBundleDefinitions::FindObject(layout, "tableUILayout");
        ASSERT_NE(pControls, nullptr);
        for (const char* pszControl : {"tableMainMenuButton", "ktvPokerTableExitButton", "tableActionUI"})
            EXPECT_NE(CBundleDefinitions::FindObject(*pControls, pszControl), nullptr) << pszControl;
        // The panel is required on the stage by the table above and must be absent from this
        // layout. Inside it, the panel would disappear whenever the controls are hidden.
        EXPECT_EQ(CBundleDefinitions::FindObject(*pControls, "jpsngBlindsPanel"), nullptr)
            << "the blinds panel shows and hides on its own";
        EXPECT_EQ(CBundleDefinitions::Value(definition, "zentrixBuyInPopupConfiguration").GetType(),
                  CKtvVariant::Type::MAP);
    }
}

// The definition tells by itself where a tile's parts are: "childrenPatterns" holds a list for
// each level, whose first entry maps a part's name to a path below the tile. The test follows
// those paths on every tile, so moving a part inside the tiles means changing the pattern too, and
// all tiles of a level need the same inner structure.
TEST(ZentrixTableBundle, EveryTileHasItsPartsWhereTheDrawLooksAndAColour)
{
    // The kinds the draw binds each part to, by the names of its "childrenPatterns".
    const std::vector<std::pair<const char*, std::set<std::string>>> vecParts = {
        {"imageColored", {"image"}}, {"textValue", {"text"}},   {"aniHighlight", {"animation"}},
        {"aniDisappear", {"animation"}}, {"imageTicket", {"image"}}, {"indicatorCount", {"group"}},
        {"textCountValue", {"text"}}};
    for (const char* pszFile : ZENTRIX_TABLES) {
        SCOPED_TRACE(pszFile);
        const CKtvObject definition = CBundleDefinitions::Load(pszFile);
        const CKtvVariant variables = CBundleDefinitions::Value(definition, "jpsng_variables");
        ASSERT_EQ(variables.GetType(), CKtvVariant::Type::MAP);
        const CKtvVariant* pColors = variables.GetFromMap("lottery_items_colors");
        const CKtvVariant* pPatterns = variables.GetFromMap("childrenPatterns");
        ASSERT_TRUE(pColors && pPatterns);
        const CKtvVariant game = CBundleDefinitions::Value(definition, "stageGameLandscape");
        // Level 0 has seven tiles and level 1 has two. The counts are exact, since the tile after
        // the last one must not exist.
        for (const auto& [pszLevel, nItems] : {std::pair{"itemLevel0", 7}, std::pair{"itemLevel1", 2}}) {
            const CKtvVariant* pList = pPatterns->GetFromMap(pszLevel);
            ASSERT_TRUE(pList && pList->GetSize() >= 1) << pszLevel;
            // Only the first entry of the level's list is used, and it serves for all tiles of
            // that level.
            const CKtvVariant& pattern = *pList->VectorAt(0);
            // Index 9 is the digit at the end of "itemLevel0", which gives
            // "jpsng_lottery_level0_item". The key has to keep its length and a single digit for
            // this to work.
            const std::string strPrefix = std::string("jpsng_lottery_level") + pszLevel[9] + "_item";
            for (int k = 0; k < nItems; ++k) {
                // For level 0 this gives "jpsng_lottery_level0_item0" to
                // "jpsng_lottery_level0_item6".
                const std::string strItem = strPrefix + std::to_string(k);
                const CKtvVariant* pItem = CBundleDefinitions::FindObject(game, strItem);
                ASSERT_NE(pItem, nullptr) << strItem;
                for (const auto& [pszPart, setKinds] : vecParts) {
                    const CKtvVariant* pIndex = pattern.GetFromMap(pszPart);
                    // A level's pattern may leave parts out. Those it does not name are skipped,
                    // and those it names must be there with the right type.
                    if (!pIndex)
                        continue;
                    const std::string strType = TypeOf(CBundleDefinitions::Descend(*pItem, pIndex->AsString().c_str()));
                    EXPECT_TRUE(setKinds.count(strType)) << strItem << " " << pszPart << ": " << strType;
                }
            }
            // The number after the last tile must be free: "jpsng_lottery_level0_item7" and
            // "jpsng_lottery_level1_item2" must not be on the stage. When a tile is added, the
            // count in the loop above has to grow with it.
            EXPECT_EQ(CBundleDefinitions::FindObject(game, strPrefix + std::to_string(nItems)), nullptr)
                << "the draw shows as many tiles as it has";
        }
        // More colours than tiles are accepted, fewer are not. The size is cast to int so that it
        // is compared with a signed number.
        EXPECT_GE(static_cast<int>(pColors->GetSize()), 7) << "a colour for every level-0 tile";
        // The pictures the draw names and the table's own are all loaded with the table.
        const std::set<std::string> setTextures = TextureIds(definition);
        // These two keys hold texture ids, so the id is read from the variables first and then
        // looked up among the textures. The ids in the next loop are given directly.
        for (const char* pszKey :
             {"waitingScreenOpponentPlayerNormalTextureId", "waitingScreenOpponentPlayerActiveTextureId"}) {
            const CKtvVariant* pId = variables.GetFromMap(pszKey);
            ASSERT_NE(pId, nullptr) << pszKey;
            EXPECT_TRUE(setTextures.count(pId->AsString().c_str())) << pId->AsString().c_str();
        }
        for (const char* pszId : {"zentrixDrawTile", "zentrixDrawRing", "revealEye", "dot", "zentrixEmblem"})
            EXPECT_TRUE(setTextures.count(pszId)) << pszId;
    }
}

// The round is checked by following its references: the root object's tag names the round's
// configuration, and that configuration names the draw's. Each name is used as a parameter of the
// same definition, so renaming one of these parameters means changing the text that points to it.
TEST(ZentrixTableBundle, TheExtraRoundHasItsObjectsTilePartsConfigurationAndEmblem)
{
    const std::string strRoot = "zentrixExtraFeatureLottery";
    // The first value is only the end of the id. With the root's name in front, "ButtonBuyIn"
    // becomes "zentrixExtraFeatureLotteryButtonBuyIn".
    const std::vector<std::pair<const char*, const char*>> vecObjects = {
        {"AnimationLogo", "tweenanimation"}, {"TextDescription", "text"}, {"TextCurrentPrizePool", "text"},
        {"PaymentMethodSubLayout", "framelayout"}, {"PaymentMethodCashButton", "button"},
        {"PaymentMethodTicketButton", "checkbox2"}, {"ContainerActionUIMain", "framelayout"},
        {"ContainerActionUI0", "framelayout"}, {"ButtonCancel", "button"}, {"ButtonBuyIn", "button"},
        {"TextBuyInValue", "text"}, {"ContainerConfirmationUI", "framelayout"}, {"TextConfirmedBuyInValue", "text"},
        {"ContainerTimeLeft", "framelayout"}, {"TextTimeLeft", "text"}};
    // Unlike the tile parts in the test before, all four of these are required; a pattern without
    // one of them fails.
    const std::vector<std::pair<const char*, const char*>> vecParts = {
        {"animationColor", "tweenanimation"}, {"objColor", "image"}, {"objHighlight", "image"},
        {"textPrizepool", "text"}};
    for (const char* pszFile : ZENTRIX_TABLES) {
        SCOPED_TRACE(pszFile);
        const CKtvObject definition = CBundleDefinitions::Load(pszFile);
        const CKtvVariant layout = CBundleDefinitions::Value(definition, "stageUILayoutLandscape");
        const CKtvVariant* pRoot = CBundleDefinitions::FindObject(layout, strRoot);
        ASSERT_NE(pRoot, nullptr);
        EXPECT_EQ(CBundleDefinitions::FindObject(
                      *CBundleDefinitions::FindObject(layout, "tableUILayout"), strRoot), nullptr)
            << "the round is not hidden with the table's controls";
        // The search starts at the round's root, so an object with the right id elsewhere on the
        // stage does not count.
        for (const auto& [pszSuffix, pszType] : vecObjects)
            EXPECT_EQ(TypeOf(CBundleDefinitions::FindObject(*pRoot, strRoot + pszSuffix)), pszType) << pszSuffix;
        // The round names its configuration in its tag, and that the draw's.
        const CKtvVariant* pTag = pRoot->GetFromMap("tag");
        // The tag and the name in it are both asserted before use, because the next statement
        // reads through the two pointers.
        ASSERT_TRUE(pTag && pTag->GetFromMap("configurationDefId"));
        const CKtvVariant config =
            CBundleDefinitions::Value(definition, pTag->GetFromMap("configurationDefId")->AsString().c_str());
        ASSERT_EQ(config.GetType(), CKtvVariant::Type::MAP);
        const CKtvVariant* pDrawId = config.GetFromMap("zentrixLotteryConfigurationDefId");
        ASSERT_NE(pDrawId, nullptr);
        EXPECT_EQ(CBundleDefinitions::Value(definition, pDrawId->AsString().c_str()).GetType(), CKtvVariant::Type::MAP);
        const CKtvVariant* pPatterns = config.GetFromMap("animationZentgonChildrenPatterns");
        // Exactly one pattern is expected, and the four tiles share it, so their parts have to lie
        // at the same paths in each tile.
        ASSERT_TRUE(pPatterns && pPatterns->GetSize() == 1);
        // The tiles run from "zentrixExtraFeatureLotteryZentgonAnimation0" to
        // "zentrixExtraFeatureLotteryZentgonAnimation3".
        for (int k = 0; k < 4; ++k) {
            const std::string strTile = strRoot + "ZentgonAnimation" + std::to_string(k);
            const CKtvVariant* pTile = CBundleDefinitions::FindObject(*pRoot, strTile);
            ASSERT_NE(pTile, nullptr) << strTile;
            // The tile is a tween animation itself, and its "animationColor" part has to be a
            // second one, found below it.
            EXPECT_EQ(TypeOf(pTile), "tweenanimation");
            for (const auto& [pszPart, pszType] : vecParts) {
                const CKtvVariant* pIndex = pPatterns->VectorAt(0)->GetFromMap(pszPart);
                ASSERT_NE(pIndex, nullptr) << pszPart;
                EXPECT_EQ(TypeOf(CBundleDefinitions::Descend(*pTile, pIndex->AsString().c_str())), pszType)
                    << strTile << " " << pszPart;
            }
        }
        // A missing list counts as size 0, so it fails the comparison with its key in the message
        // instead of being read through a null pointer.
        for (const char* pszKey : {"animationBlinkColorTweens", "animationBlinkFinalColorTweens"})
            EXPECT_GE(config.GetFromMap(pszKey) ? config.GetFromMap(pszKey)->GetSize() : 0, 2u) << pszKey;
        EXPECT_TRUE(TextureIds(definition).count("zentrixExtraEmblem"));
    }
}

} // namespace
