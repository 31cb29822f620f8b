// The three-reel slot's definition and language file as the bundle carries them: the objects the module and the
// reels spinner find by id, in the places they look, with the kinds they use; the tween lists of the controls and
// popups with the messages that end their steps; settings the spinner can turn; formats the module accepts; every
// file named present; and the texts of the boxes, titles, subtitles and prizes.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "assets/tests/support/CBundleDefinitions.h"
#include "framework/tools/KtvPrintfPattern.h"
#include "pokerlib/db/DBValueReaders.h"

namespace mysteryspinbundletest {

namespace {

using ktvbundletest::CBundleDefinitions;
namespace dbread = ktvpokerlib::dbread;
using EV = libzarn::EKtvPrintfValue;

// The definition that each test below loads afresh, so no test depends on another having run.
constexpr const char* SLOT_DEFINITION = "app:/assets/games/mysteryspin/mysterySpin-Desktop.rdf.bin";
// The file the labels are looked up in. The texts test compares it with the path the definition
// itself gives, so the two can't drift apart unnoticed.
constexpr const char* SLOT_LANGUAGE = "app:/assets/games/mysteryspin/language/en_US.txt";
// Tiers are numbered from 0, so formats are filled with 0, 1 and 2. The count sets how many
// machine files, subtitles and prize rows are checked, and how many colours each title theme must
// have.
constexpr int TIERS = 3;
// The module name, which names its text localizer too.
constexpr const char* GAME_MODULE = "mysteryspin";

// One row per object: where the search starts, what it looks for and what kind must be found. A
// new object that the code finds by id needs just a row in the table below.
struct SPlaced {
    // The name of a top-level value of the definition, which must be a vector of objects.
    const char* pszStage;
    const char* pszId;
    // Null where the kind is left open; the object must still exist.
    const char* pszType;
    // Null makes the whole stage the search area.
    const char* pszAncestor; // the object it must sit below, or null
};

// Where the module and the spinner look for each object (below the ancestor they search from).
const SPlaced PLACED[] = {
    {"stageGameTypeLandscape", "promoGameStageTypeGameMainContainer", "group", nullptr},
    {"stageGameTypeLandscape", "promoGameBackgroundMainImage", "image", "promoGameStageTypeGameMainContainer"},
    {"stageGameTypeLandscape", "mysteryspinSlotMachineGroup", "group", "promoGameStageTypeGameMainContainer"},
    {"stageGameTypeLandscape", "mysteryspinSlotMachineShowAnimation", "tweenanimation", "mysteryspinSlotMachineGroup"},
    {"stageGameTypeLandscape", "mysteryspinSlotMachineImage", "image", "mysteryspinSlotMachineGroup"},
    {"stageGameTypeLandscape", "mysteryspinSlotMachinePaylineSymbolWinEffectBackAnimation", "tweenanimation",
     "mysteryspinSlotMachineImage"},
    {"stageGameTypeLandscape", "mysteryspinSlotMachinePaylineSymbolWinEffectFrontAnimation", "tweenanimation",
     "mysteryspinSlotMachineImage"},
    {"stageGameTypeLandscape", "mysteryspinSlotMachinePaylineSymbolWinEffectBackImage0", "image", "mysteryspinSlotMachineImage"},
    {"stageGameTypeLandscape", "mysteryspinSlotMachinePaylineSymbolWinEffectBackImage1", "image", "mysteryspinSlotMachineImage"},
    {"stageGameTypeLandscape", "mysteryspinSlotMachinePaylineSymbolWinEffectBackImage2", "image", "mysteryspinSlotMachineImage"},
    {"stageGameTypeLandscape", "mysteryspinSlotMachinePaylineSymbolWinEffectFrontImage0", "image", "mysteryspinSlotMachineImage"},
    {"stageGameTypeLandscape", "mysteryspinSlotMachinePaylineSymbolWinEffectFrontImage1", "image", "mysteryspinSlotMachineImage"},
    {"stageGameTypeLandscape", "mysteryspinSlotMachinePaylineSymbolWinEffectFrontImage2", "image", "mysteryspinSlotMachineImage"},
    {"stageGameTypeLandscape", "mysteryspinSlotMachineReel0", "tweenanimation", "mysteryspinSlotMachineGroup"},
    {"stageGameTypeLandscape", "mysteryspinSlotMachineReel1", "tweenanimation", "mysteryspinSlotMachineGroup"},
    {"stageGameTypeLandscape", "mysteryspinSlotMachineReel2", "tweenanimation", "mysteryspinSlotMachineGroup"},
    {"stageGameTypeLandscape", "mysteryspinSlotMachineReelAnimation0", "reelanimation", "mysteryspinSlotMachineReel0"},
    {"stageGameTypeLandscape", "mysteryspinSlotMachineReelAnimation1", "reelanimation", "mysteryspinSlotMachineReel1"},
    {"stageGameTypeLandscape", "mysteryspinSlotMachineReelAnimation2", "reelanimation", "mysteryspinSlotMachineReel2"},
    {"stageTypeLayoutLandscape", "mysteryspinPromoGameTitleGroup", "group", nullptr},
    {"stageTypeLayoutLandscape", "mysteryspinPromoGameShowTitleAnimation", "tweenanimation", "mysteryspinPromoGameTitleGroup"},
    {"stageTypeLayoutLandscape", "mysteryspinPromoGameShowTitle", "text", "mysteryspinPromoGameTitleGroup"},
    {"stageTypeLayoutLandscape", "mysteryspinPromoGameMoveTitleAnimation", "tweenanimation", "mysteryspinPromoGameTitleGroup"},
    {"stageTypeLayoutLandscape", "mysteryspinPromoGameMoveTitle", "text", "mysteryspinPromoGameTitleGroup"},
    {"stageTypeLayoutLandscape", "mysteryspinPromoGameShowSubTitleAnimation", "tweenanimation", "mysteryspinPromoGameTitleGroup"},
    {"stageTypeLayoutLandscape", "mysteryspinPromoGameSubTitle", "text", "mysteryspinPromoGameTitleGroup"},
    {"stageTypeLayoutLandscape", "mysteryspinPrizeTableGroup", "group", nullptr},
    {"stageTypeLayoutLandscape", "mysteryspinPrizeTableGroupAnimation", "tweenanimation", "mysteryspinPrizeTableGroup"},
    {"stageTypeLayoutLandscape", "mysteryspinOneColumnPrizeTableGroup", "group", "mysteryspinPrizeTableGroupAnimation"},
    {"stageTypeLayoutLandscape", "mysteryspinTwoColumnPrizeTableGroup", "group", "mysteryspinPrizeTableGroupAnimation"},
    {"stageTypeLayoutLandscape", "mysteryspinSpinButtonAnimation", "tweenanimation", nullptr},
    {"stageTypeLayoutLandscape", "mysteryspinSpinButton", nullptr, nullptr},
    {"stageTypeLayoutLandscape", "mysteryspinLosePopupAnimation", "tweenanimation", nullptr},
    {"stageTypeLayoutLandscape", "mysteryspinWinPopupAnimation", "tweenanimation", nullptr},
    {"stageTypeLayoutLandscape", "mysteryspinWinPopupPrizeText", "text", "mysteryspinWinPopupAnimation"},
    {"stageTypeLayoutLandscape", "promogameTierSelectorAnimation", "tweenanimation", nullptr},
    {"stageTypeLayoutLandscape", "promogameTierSelector", "group", nullptr},
    {"stageTypeLayoutLandscape", "promoGameButtonExit", nullptr, nullptr},
    {"stageTypeLayoutLandscape", "promoGameButtonExitTouchContainer", nullptr, nullptr},
    {"stageTypeLayoutLandscape", "promoGameButtonInfo", nullptr, nullptr},
    {"stageTypeLayoutLandscape", "promoGameButtonMuteSounds", nullptr, nullptr},
    {"stageTypeLayoutLandscape", "promogameInfobarCtrl", nullptr, nullptr},
    {"stageTypeLayoutLandscape", "promogameInfoPopup", nullptr, nullptr},
    {"stageTypeLayoutLandscape", "appFullScreenMsgBox", nullptr, nullptr},
};

// Repeats the lookup in two steps, first the ancestor and then the object below it. An object with
// the right id in the wrong branch therefore fails, as it would for code that searches from that
// ancestor.
TEST(MysterySpinGameBundle, EveryObjectIsWhereTheModuleAndTheSpinnerLook)
{
    const CKtvObject definition = CBundleDefinitions::Load(SLOT_DEFINITION);
    for (const SPlaced& placed : PLACED) {
        SCOPED_TRACE(placed.pszId);
        const CKtvVariant stage = CBundleDefinitions::Value(definition, placed.pszStage);
        ASSERT_TRUE(dbread::IsVector(&stage));
        // Starts as the whole stage and is narrowed when the row names an ancestor. For
        // mysteryspinSlotMachineReelAnimation1 the scope becomes mysteryspinSlotMachineReel1, so
        // an animation placed under reel 0 would not be found. The pointer leads into stage, which
        // lives until the end of this pass.
        const CKtvVariant* pScope = &stage;
        if (placed.pszAncestor) {
            pScope = CBundleDefinitions::FindObject(stage, placed.pszAncestor);
            // Asserted apart from the object itself, so a failure tells a missing ancestor from a
            // missing object. The scope is also dereferenced right after.
            ASSERT_NE(pScope, nullptr) << placed.pszAncestor;
        }
        const CKtvVariant* pObject = CBundleDefinitions::FindObject(*pScope, placed.pszId);
        ASSERT_NE(pObject, nullptr);
        if (placed.pszType) {
            EXPECT_EQ(CBundleDefinitions::Text(*pObject, "type"), placed.pszType);
        }
    }
}

// Both prize groups use the same item ids, and each item uses the same ids for its picture and
// text. Each search must therefore start from the group or the item, or it could find the other
// column's object.
TEST(MysterySpinGameBundle, EachPrizeColumnHoldsItemsWithAPictureAndAText)
{
    const CKtvObject definition = CBundleDefinitions::Load(SLOT_DEFINITION);
    const CKtvVariant layout = CBundleDefinitions::Value(definition, "stageTypeLayoutLandscape");
    // One column below four prizes, two from four: the two columns show every symbol of the set.
    const CKtvVariant variables = CBundleDefinitions::Value(definition, "variables");
    const CKtvVariant* pConfig = variables.GetFromMap("slotMachineReelsSpinnerConfiguration");
    ASSERT_TRUE(dbread::IsMap(pConfig));
    // Read from the spinner's configuration instead of written as a number, so a larger symbol set
    // demands more items in the two-column table without a change here.
    const int nSymbols = dbread::Int(pConfig->GetFromMap("symbolSetSize"));
    // The items each group must hold, no more and no fewer: 3 in the one-column table, one per
    // symbol in the other.
    const struct {
        const char* pszGroup;
        int nItems;
    } columns[] = {{"mysteryspinOneColumnPrizeTableGroup", 3}, {"mysteryspinTwoColumnPrizeTableGroup", nSymbols}};
    for (const auto& column : columns) {
        SCOPED_TRACE(column.pszGroup);
        const CKtvVariant* pGroup = CBundleDefinitions::FindObject(layout, column.pszGroup);
        ASSERT_NE(pGroup, nullptr);
        // Goes one step past the count on purpose. For the one-column group items 0, 1 and 2 must
        // exist, and at i = 3 the lookup must give null.
        for (int i = 0; i <= column.nItems; ++i) {
            const CKtvVariant* pItem = CBundleDefinitions::FindObject(*pGroup, "mysteryspinPrizeTableItem" + std::to_string(i));
            // Items are looked up from 0 until one is missing: exactly the column's count.
            if (i == column.nItems) {
                EXPECT_EQ(pItem, nullptr) << i;
                break;
            }
            ASSERT_NE(pItem, nullptr) << i;
            const CKtvVariant* pImage = CBundleDefinitions::FindObject(*pItem, "prizeItemImage");
            const CKtvVariant* pText = CBundleDefinitions::FindObject(*pItem, "prizeItemText");
            // Checked together before either is dereferenced for its kind.
            ASSERT_TRUE(pImage && pText) << i;
            EXPECT_EQ(CBundleDefinitions::Text(*pImage, "type"), "image");
            EXPECT_EQ(CBundleDefinitions::Text(*pText, "type"), "text");
        }
    }
}

// Whether some key of the list posts the message.
bool PostsMessage(const CKtvVariant& keys, int nMessage)
{
    // The caller must have made sure that keys is a vector. A key without "__sendMsg", or with one
    // that isn't a number, is passed over, since most steps of a list needn't post anything.
    for (const auto& spKey : keys.AsVector())
        if (const CKtvVariant* pMessage = spKey->GetFromMap("__sendMsg"); dbread::IsNumber(pMessage))
            if (dbread::Int(pMessage) == nMessage)
                return true;
    return false;
}

// Checks two things for each list: its times never go back, and the messages it is meant to post
// are among its keys. Both are asked of the portrait and the landscape keys alike, so a message
// left out of one orientation is noticed.
TEST(MysterySpinGameBundle, TweenListsArePortraitAndLandscapeAndPostTheirMessages)
{
    const CKtvObject definition = CBundleDefinitions::Load(SLOT_DEFINITION);
    // The show and hide steps end on the control's message; a popup sounds the result and then ends the round.
    const struct {
        // The list's name in the definition and each message that must occur in both of its
        // orientations. The lose popup has two numbers where the win popup has one: 358199 comes
        // with the winning symbols' highlight in the case of a win, which is checked at the end of
        // this test.
        const char* pszName;
        std::vector<int> vecMessages;
    } lists[] = {
        {"defMysteryspinShowTierSelectorAnimationTweens", {358192}},
        {"defMysteryspinHideTierSelectorAnimationTweens", {358193}},
        {"defMysteryspinShowSpinButtonAnimationTweens", {358194}},
        {"defMysteryspinHideSpinButtonAnimationTweens", {358195}},
        {"defMysteryspinShowWinPopupAnimationTweens", {358200}},
        {"defMysteryspinShowLosePopupAnimationTweens", {358199, 358200}},
    };
    for (const auto& list : lists) {
        SCOPED_TRACE(list.pszName);
        // An exact count of two, since a third list would be as wrong as a single one.
        const CKtvVariant value = CBundleDefinitions::Value(definition, list.pszName);
        // The module plays only a pair: the portrait list, then the landscape one.
        ASSERT_EQ(dbread::VectorSize(&value), 2u);
        for (const auto& spKeys : value.AsVector()) {
            ASSERT_TRUE(dbread::IsVector(spKeys.get()));
            // Lies below time 0, so a first key at 0 passes. Equal times are allowed: 0, 0.2, 0.2
            // passes, while 0.3 followed by 0.1 fails.
            double dLast = -1;
            for (const auto& spKey : spKeys->AsVector()) {
                const CKtvVariant* pTime = spKey->GetFromMap("time");
                // Asserted before the value is read, so a key without a time fails by itself
                // instead of being compared as some default number.
                ASSERT_TRUE(dbread::IsNumber(pTime));
                EXPECT_GE(dbread::Double(pTime), dLast);
                dLast = dbread::Double(pTime);
            }
            for (int nMessage : list.vecMessages)
                EXPECT_TRUE(PostsMessage(*spKeys, nMessage)) << nMessage;
        }
    }
    // A win sounds its result as its highlight starts; the highlight's end opens the win popup.
    const CKtvVariant game = CBundleDefinitions::Value(definition, "stageGameTypeLandscape");
    // This animation carries its keys in its own "tweens", as a single list of keys and not as a
    // portrait and landscape pair.
    const CKtvVariant* pFront =
        CBundleDefinitions::FindObject(game, "mysteryspinSlotMachinePaylineSymbolWinEffectFrontAnimation");
    ASSERT_NE(pFront, nullptr);
    // The message search reads the value as a vector, so its kind must be settled first.
    ASSERT_TRUE(dbread::IsVector(pFront->GetFromMap("tweens")));
    EXPECT_TRUE(PostsMessage(*pFront->GetFromMap("tweens"), 358199));
}

// Covers the numbers the spinner's motion rests on and the formats of the ids and labels. A format
// is judged by the kinds of value it is given, not by its wording.
TEST(MysterySpinGameBundle, TheReelsCanTurnAndTheFormatsTakeTheirValues)
{
    const CKtvObject definition = CBundleDefinitions::Load(SLOT_DEFINITION);
    const CKtvVariant variables = CBundleDefinitions::Value(definition, "variables");
    ASSERT_TRUE(dbread::IsMap(&variables));
    const CKtvVariant* pConfig = variables.GetFromMap("slotMachineReelsSpinnerConfiguration");
    ASSERT_TRUE(dbread::IsMap(pConfig));
    // Agrees with the placement table, which has the reels and their animations numbered 0 to 2.
    EXPECT_EQ(dbread::Int(pConfig->GetFromMap("reelsCount")), 3);
    // The rate, the frames per symbol and the frame height must all be above zero. A missing key
    // that reads as 0 fails here too.
    EXPECT_GT(dbread::Double(pConfig->GetFromMap("animationSymbolsPerSecond")), 0.0);
    EXPECT_GT(dbread::Int(pConfig->GetFromMap("animationFramesPerSymbol")), 0);
    EXPECT_GT(dbread::Int(pConfig->GetFromMap("reelSymbolFrameHeight")), 0);
    EXPECT_TRUE(dbread::IsMap(pConfig->GetFromMap("defReelSymbol")));
    // The keys of these lists are placed by "frame", unlike the popups' keys above, which are
    // placed by "time".
    for (const char* pszTweens : {"reelsKickbackTweens", "reelsSettleBackTweens"}) {
        const CKtvVariant* pKeys = pConfig->GetFromMap(pszTweens);
        ASSERT_TRUE(dbread::IsVector(pKeys)) << pszTweens;
        for (const auto& spKey : pKeys->AsVector())
            EXPECT_TRUE(dbread::IsNumber(spKey->GetFromMap("frame"))) << pszTweens;
    }
    // Each row gives the map that holds the format, its key and the kinds of the values in the
    // order they are filled in. The prize label takes two integers, which the texts test fills as
    // tier and then symbol; the title takes a text, the theme's name.
    const struct {
        const CKtvVariant* pHolder;
        const char* pszKey;
        std::vector<EV> vecValues;
    } formats[] = {
        {&variables, "prizeTableSlotSymbolPrizeTextId", {EV::INTEGER, EV::INTEGER}},
        {&variables, "prizeTableSlotSymbolTextureId", {EV::INTEGER}},
        {&variables, "slotMachineSymbolWinEffectBackTextureId", {EV::INTEGER}},
        {&variables, "slotMachineSymbolWinEffectFrontTextureId", {EV::INTEGER}},
        {&variables, "inGameSubTitleLangId", {EV::INTEGER}},
        {&variables, "inGameTitleLangId", {EV::TEXT}},
        {pConfig, "reelSymbolTextureId", {EV::INTEGER}},
        {variables.GetFromMap("dynamicAssetsSlotMachine"), "id", {EV::INTEGER}},
        {variables.GetFromMap("dynamicAssetsSlotMachine"), "file", {EV::INTEGER}},
    };
    for (const auto& format : formats) {
        SCOPED_TRACE(format.pszKey);
        // The holder is null when the definition has no dynamicAssetsSlotMachine, so it is checked
        // before it is dereferenced.
        ASSERT_TRUE(dbread::IsMap(format.pHolder));
        // Receives the normalized pattern, which isn't looked at here; the return value alone says
        // whether the format takes these values.
        TKtvString<char> strNormalized;
        EXPECT_TRUE(libzarn::KtvNormalizePrintfPattern(TKtvString<char>(CBundleDefinitions::Text(*format.pHolder, format.pszKey)),
                                                       format.vecValues, &strNormalized));
    }
}

// A "%d" format filled with the values.
std::string Filled(const std::string& strFormat, std::initializer_list<int> values)
{
    // Each value takes the place of the first "%d" still left, so values go in from left to right:
    // "a.%d.%d" with 1 and 4 becomes "a.1.4". Surplus values are dropped, and a "%d" without a
    // value stays in the text, where a later lookup would fail on it.
    std::string str = strFormat;
    for (int nValue : values)
        if (const size_t nAt = str.find("%d"); nAt != std::string::npos)
            str.replace(nAt, 2, std::to_string(nValue));
    return str;
}

// Works in two passes. The first checks the files that the texture and sound lists name and
// gathers the texture ids; the second fills the id formats for each symbol and looks the results
// up among those gathered ids.
TEST(MysterySpinGameBundle, EveryFileTheSlotNamesIsInTheBundleAndEveryTextureItUsesIsDefined)
{
    const CKtvObject definition = CBundleDefinitions::Load(SLOT_DEFINITION);
    const CKtvVariant variables = CBundleDefinitions::Value(definition, "variables");
    // Must be complete before the first call of the lookup below.
    std::vector<std::string> vecTextureIds;
    for (const char* pszAssets : {"textures", "sounds"}) {
        const CKtvVariant assets = CBundleDefinitions::Value(definition, pszAssets);
        ASSERT_TRUE(dbread::IsVector(&assets)) << pszAssets;
        for (const auto& spAsset : assets.AsVector()) {
            const std::string strFile = CBundleDefinitions::Text(*spAsset, "file");
            EXPECT_TRUE(std::filesystem::exists(CBundleDefinitions::PathOf(strFile))) << strFile;
            // Sound ids are left out, or a sound could stand in for a texture of the same id.
            if (std::string(pszAssets) == "textures")
                vecTextureIds.push_back(CBundleDefinitions::Text(*spAsset, "id"));
        }
    }
    // Holds the gathered ids by reference, so it must not outlive this test's body.
    const auto defined = [&vecTextureIds](const std::string& strId) {
        return std::find(vecTextureIds.begin(), vecTextureIds.end(), strId) != vecTextureIds.end();
    };
    // The machine of each tier, loaded on first need.
    const CKtvVariant* pMachine = variables.GetFromMap("dynamicAssetsSlotMachine");
    ASSERT_TRUE(dbread::IsMap(pMachine));
    // The file name is a format with the tier in it, so each of the tiers 0, 1 and 2 is filled in
    // and must lead to a file of its own name on disk.
    for (int t = 0; t < TIERS; ++t)
        EXPECT_TRUE(std::filesystem::exists(
            CBundleDefinitions::PathOf(Filled(CBundleDefinitions::Text(*pMachine, "file"), {t}))))
            << t;
    // Every symbol of the set on the reels, in the prize table and behind and in front of a win.
    const CKtvVariant* pConfig = variables.GetFromMap("slotMachineReelsSpinnerConfiguration");
    ASSERT_TRUE(dbread::IsMap(pConfig));
    const int nSymbols = dbread::Int(pConfig->GetFromMap("symbolSetSize"));
    // With no symbols the loop below would not run at all and the test would pass without having
    // looked at a single symbol texture.
    ASSERT_GT(nSymbols, 0);
    // Symbols are numbered from 0 to one below the set's size, and each needs four textures: one
    // for the reel, one for the prize table and one each behind and in front of a win. A set of 8
    // symbols would make 32 lookups.
    for (int s = 0; s < nSymbols; ++s) {
        EXPECT_TRUE(defined(Filled(CBundleDefinitions::Text(*pConfig, "reelSymbolTextureId"), {s}))) << s;
        for (const char* pszFormat : {"prizeTableSlotSymbolTextureId", "slotMachineSymbolWinEffectBackTextureId",
                                      "slotMachineSymbolWinEffectFrontTextureId"})
            EXPECT_TRUE(defined(Filled(CBundleDefinitions::Text(variables, pszFormat), {s}))) << pszFormat << s;
    }
    // These two ids are fixed names without a number, one ending in L and one in P, and are
    // compared as they stand.
    for (const char* pszBackground : {"mysteryspin/backgroundL", "mysteryspin/backgroundP"})
        EXPECT_TRUE(defined(pszBackground)) << pszBackground;
}

// Compares ids in one direction: those listed here must be in the definition, which may hold
// others besides. That their files exist is checked with the textures above.
TEST(MysterySpinGameBundle, EverySoundTheModulePlaysIsListed)
{
    const CKtvObject definition = CBundleDefinitions::Load(SLOT_DEFINITION);
    const CKtvVariant sounds = CBundleDefinitions::Value(definition, "sounds");
    std::vector<std::string> vecIds;
    for (const auto& spSound : sounds.AsVector())
        vecIds.push_back(CBundleDefinitions::Text(*spSound, "id"));
    // The first two reels have one stop sound each, while the third has two, one for a win and one
    // for a fail. Both must be present, because a single round uses no more than one of them and
    // the other's absence would be easy to miss.
    for (const char* pszSound : {"mysteryspin_start_spin", "mysteryspin_click_tier_button", "mysteryspin_spin_loop",
                                 "mysteryspin_reel_stop_1", "mysteryspin_reel_stop_2", "mysteryspin_reel_stop_win_3",
                                 "mysteryspin_reel_stop_fail_3", "mysteryspin_spin_slowdown", "mysteryspin_symbol_win",
                                 "mysteryspin_result_win", "mysteryspin_result_fail"})
        EXPECT_NE(std::find(vecIds.begin(), vecIds.end(), pszSound), vecIds.end()) << pszSound;
}

// Collects labels from four sources, takes the localizer prefix off those that carry one and then
// asks the language file for each. Collecting first lets one final loop report all the labels
// without a text in a single run.
TEST(MysterySpinGameBundle, TheBoxesTitlesSubtitlesAndPrizesHaveTexts)
{
    const CKtvObject definition = CBundleDefinitions::Load(SLOT_DEFINITION);
    const CKtvVariant variables = CBundleDefinitions::Value(definition, "variables");
    // Ties the constant to the definition: the path given there plus the file name must be the
    // very file the labels are looked up in.
    EXPECT_EQ(CBundleDefinitions::Text(variables, "gameLanguageFilesPath") + "en_US.txt", SLOT_LANGUAGE);
    // These labels are written without a localizer prefix, which the loop that removes prefixes
    // has to allow for.
    std::vector<std::string> vecLabels = {"message.unfinishedRound", "message.noAvailableTokens",
                                          "message.error.technical", "message.loggingin"};
    const CKtvVariant* pThemes = variables.GetFromMap("gameTitleColors");
    // With an empty list no title would be collected and none checked.
    ASSERT_GT(dbread::VectorSize(pThemes), 0u);
    const std::string strTitle = CBundleDefinitions::Text(variables, "inGameTitleLangId");
    for (const auto& spTheme : pThemes->AsVector()) {
        std::string strLabel = strTitle;
        // Needs a "%s" in the title's format. Without one, find returns npos and replace throws
        // std::out_of_range, which ends the test as a failure.
        strLabel.replace(strLabel.find("%s"), 2, CBundleDefinitions::Text(*spTheme, "theme"));
        vecLabels.push_back(strLabel);
        // A colour per tier, or the title of a higher tier would keep the last one's.
        EXPECT_EQ(dbread::VectorSize(spTheme->GetFromMap("tierColors")), static_cast<size_t>(TIERS)) << strLabel;
    }
    const int nSymbols =
        dbread::Int(variables.GetFromMap("slotMachineReelsSpinnerConfiguration")->GetFromMap("symbolSetSize"));
    // Adds one subtitle for each tier and one prize label for each pair of tier and symbol. A set
    // of 8 symbols would give 3 subtitles and 24 prize labels. The tier comes before the symbol,
    // as the format takes its values from left to right.
    for (int t = 0; t < TIERS; ++t) {
        vecLabels.push_back(Filled(CBundleDefinitions::Text(variables, "inGameSubTitleLangId"), {t}));
        for (int s = 0; s < nSymbols; ++s)
            vecLabels.push_back(Filled(CBundleDefinitions::Text(variables, "prizeTableSlotSymbolPrizeTextId"), {t, s}));
    }
    // The title, subtitle and prize labels are given to text fields, which read them with the slot's own localizer
    // only under its prefix: without it they would look in the lobby's texts and show nothing.
    const std::string strPrefix = std::string("[") + GAME_MODULE + "]:";
    // Changes the labels in place, so that the last loop sees them as the language file spells
    // them. "[mysteryspin]:" has 14 characters, and "[mysteryspin]:a.b" becomes "a.b".
    for (std::string& strLabel : vecLabels) {
        if (strLabel.rfind("message.", 0) == 0)
            continue;
        // An expectation and not an assertion, so one label without the prefix doesn't hide the
        // others that lack it.
        EXPECT_EQ(strLabel.rfind(strPrefix, 0), 0u) << strLabel;
        strLabel.erase(0, std::min(strLabel.size(), strPrefix.size()));
    }
    // Must come after the prefixes are gone, since the language file is asked for the bare label.
    for (const std::string& strLabel : vecLabels)
        EXPECT_FALSE(CBundleDefinitions::LanguageText(SLOT_LANGUAGE, strLabel).empty()) << strLabel;
}

// A text the definition names by its label shows the slot's own text: the label is in the slot's language file
// (the info popup's rules, the lose popup's line).
TEST(MysterySpinGameBundle, EveryTextTheLayoutNamesIsInTheSlotsLanguageFile)
{
    const CKtvObject definition = CBundleDefinitions::Load(SLOT_DEFINITION);
    // A set, so a label that several objects share is looked up and reported once.
    std::set<std::string> setNamed;
    for (const char* pszStage : {"stageGameTypeLandscape", "stageTypeLayoutLandscape"}) {
        const CKtvVariant stage = CBundleDefinitions::Value(definition, pszStage);
        ASSERT_TRUE(dbread::IsVector(&stage)) << pszStage;
        // The walk hands over each object of the stage at whatever depth, so texts inside popups
        // and groups are reached without naming their parents.
        CBundleDefinitions::ForEachObject(stage, [&](const CKtvVariant& object, const std::string&) {
            // Stands before the early return below, so that it also covers objects without a
            // "langid_text".
            EXPECT_EQ(object.GetFromMap("textLangId"), nullptr) << "a key text fields do not read";
            // Text fields read "langid_text", "[localizer]:label" with the slot's own localizer.
            const std::string strId = CBundleDefinitions::Text(object, "langid_text");
            const std::string strPrefix = std::string("[") + GAME_MODULE + "]:";
            // Most kinds of object name no label, and an empty one must not be held to the prefix
            // rule.
            if (strId.empty())
                return;
            EXPECT_EQ(strId.rfind(strPrefix, 0), 0u) << strId;
            // The start is capped at the string's length because substr throws when it begins past
            // the end. A label shorter than the prefix then ends up empty and fails in the last
            // loop.
            setNamed.insert(strId.substr(std::min(strId.size(), strPrefix.size())));
        });
    }
    // These two must be named by the layout itself and not just exist in the language file, where
    // a text that no object refers to would never be shown by the layout.
    for (const char* pszLabel : {"mysteryspin.info.text", "mysteryspin.lose.text"})
        EXPECT_EQ(setNamed.count(pszLabel), 1u) << pszLabel;
    for (const std::string& strLabel : setNamed)
        EXPECT_FALSE(CBundleDefinitions::LanguageText(SLOT_LANGUAGE, strLabel).empty()) << strLabel;
}

} // namespace

} // namespace mysteryspinbundletest
