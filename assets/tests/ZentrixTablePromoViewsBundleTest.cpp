// The multiplier table's promotion views under both brands' names: the token overlay, the multiplier-21 nudge and
// the boost prize popup on the layout stage and the boost view on the additional stage, each child where its view
// looks it up and of the kind it binds; the definitions the views read (a start the overlay accepts for every
// tier, the progress bar's configuration and child patterns, the boost view's children) and their texts.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "assets/tests/support/CBundleDefinitions.h"

namespace {

using ktvbundletest::CBundleDefinitions;

// Each test below repeats its whole set of checks for both tables, so a definition changed in one
// brand's table has to be changed in the other as well. The tests share no state: each one loads
// the bundle afresh, takes the definitions it needs by key into locals, and follows pointers into
// those locals, which therefore have to stay alive until the last check on them.
const char* const PROMO_VIEW_TABLES[] = {"app:/assets/table/zentrixTable-Desktop.rdf.bin",
                                         "app:/assets/table/morvaneTable-Desktop.rdf.bin"};
// Only the English texts are looked up, so a label missing from another language does not show
// here.
const char* const PROMO_VIEW_LANGUAGE = "assets/language/en_US.txt";

// A missing object yields "(none)" instead of a null access, so a comparison with the expected
// type fails with readable text. Callers rely on this and pass the result of a lookup straight in.
std::string PromoViewTypeOf(const CKtvVariant* pObject)
{
    return pObject ? CBundleDefinitions::Text(*pObject, "type") : std::string("(none)");
}

// Null passes through at each step: no object, no tag, or a tag that is not a map all give null. A
// caller can therefore chain it onto a lookup and check only the final value.
const CKtvVariant* PromoViewTagValue(const CKtvVariant* pObject, const char* pszKey)
{
    const CKtvVariant* pTag = pObject ? pObject->GetFromMap("tag") : nullptr;
    return pTag && pTag->GetType() == CKtvVariant::Type::MAP ? pTag->GetFromMap(pszKey) : nullptr;
}

// The width is the first of exactly two entries in layout_size, so [320, 40] gives 320. A missing
// object, a missing size or a vector of another length gives -1.
int PromoViewWidth(const CKtvVariant* pObject)
{
    const CKtvVariant* pSize = pObject ? pObject->GetFromMap("layout_size") : nullptr;
    return pSize && pSize->GetType() == CKtvVariant::Type::VECTOR && pSize->GetSize() == 2
               ? static_cast<int>(pSize->AsVector()[0]->AsInt64())
               : -1;
}

// What the bar's drawing needs of its parts: the fill over the bar image, which it would otherwise hide; the fill
// shown through a clipping frame (an object's clip cuts its children, not itself); the thumb's wrapper as wide as
// the fill, since the thumb's left margin is a share of its parent's width.
void ExpectTheBarDrawsItsShare(const CKtvVariant& bar, const CKtvVariant& patterns)
{
    // The pattern's value is text that serves two purposes: std::stoi turns it into a number for
    // the drawing order, and ChildAt takes it as it stands to find the part. A part without a
    // pattern gives empty text, on which std::stoi throws, so the caller has to have checked that
    // every part has its index.
    const auto fnIndex = [&](const char* pszPart) {
        const CKtvVariant* pIndex = patterns.GetFromMap(pszPart);
        return pIndex ? std::string(pIndex->AsString().c_str()) : std::string();
    };
    // The indices are compared as numbers because text would order them wrongly: 2 is below 10,
    // but "10" sorts before "2". The higher index has to belong to the fill.
    EXPECT_LT(std::stoi(fnIndex("imgProgressBar")), std::stoi(fnIndex("progressFill"))) << "the fill over the bar";
    // The ordinary fill and the bust fill are separate children, each with its own thumb, so both
    // pairs have to meet the same conditions.
    for (const auto& [pszFill, pszThumb] : {std::pair{"progressFill", "imageThumb"},
                                            std::pair{"bustProgressFill", "bustImageThumb"}}) {
        const CKtvVariant* pFill = CBundleDefinitions::ChildAt(bar, fnIndex(pszFill));
        const CKtvVariant* pThumb = CBundleDefinitions::ChildAt(bar, fnIndex(pszThumb));
        ASSERT_TRUE(pFill && pThumb) << pszFill;
        // Two levels are needed under the fill: child "0" is the clipping frame, and that frame's
        // own child "0" is the picture being cut. A clip set on the picture itself would not
        // satisfy the check.
        const CKtvVariant* pPicture = CBundleDefinitions::ChildAt(*pFill, "0");
        ASSERT_NE(pPicture, nullptr) << pszFill;
        const CKtvVariant* pClip = pPicture->GetFromMap("clip");
        EXPECT_TRUE(pClip && pClip->AsBool()) << pszFill << ": its first child clips";
        EXPECT_NE(CBundleDefinitions::ChildAt(*pPicture, "0"), nullptr) << pszFill << ": a picture inside the clip";
        // With a margin of half the parent's width, a fill 400 wide needs the thumb at 200. A
        // wrapper only 300 wide would put it at 150, away from the edge of the fill.
        EXPECT_EQ(PromoViewWidth(pThumb), PromoViewWidth(pFill)) << pszThumb << " spans " << pszFill;
    }
}

TEST(ZentrixTablePromoViewsBundle, EveryViewsChildIsOnItsStageWithTheKindItsViewBinds)
{
    // Each row holds the definition key of the stage, the object's name and the type text expected
    // of it. A child added to a view needs a row here to be covered.
    const std::vector<std::tuple<const char*, const char*, const char*>> vecObjects = {
        {"stageUILayoutLandscape", "zentrix21TokenWinAnimation", "framelayout"},
        {"stageUILayoutLandscape", "zentrix21TokenWinAnimationIntroFlyAnimation", "tweenanimation"},
        {"stageUILayoutLandscape", "zentrix21TokenWinAnimationJumbotronSpinAnimationMetal", "tweenanimation"},
        {"stageUILayoutLandscape", "zentrix21TokenWinAnimationJumbotronSpinAnimationDiamond", "tweenanimation"},
        {"stageUILayoutLandscape", "zentrix21TokenWinAnimationGlow", "tweenanimation"},
        {"stageUILayoutLandscape", "zentrix21TokenWinAnimationTierWinTextAnimation", "tweenanimation"},
        {"stageUILayoutLandscape", "zentrix21TokenWinAnimationWinTierText", "text"},
        {"stageUILayoutLandscape", "zentrix21TokenWinAnimationGlowImage", "image"},
        {"stageUILayoutLandscape", "zentrix21TableProgressNudge", "framelayout"},
        {"stageUILayoutLandscape", "zentrix21TableProgressNudgeButtonClose", "button"},
        {"stageUILayoutLandscape", "zentrixBoostPromoPrizePopup", "framelayout"},
        {"stageUILayoutLandscape", "zentrixBoostPromoPrizePopupButtonClose", "button"},
        {"stageUILayoutLandscape", "zentrixBoostPromoPrizePopupTextPrize", "text"},
        {"stageAdditionalTypeLandscape", "zentrixBoostPromoTableView", "framelayout"},
    };
    for (const char* pszFile : PROMO_VIEW_TABLES) {
        SCOPED_TRACE(pszFile);
        const CKtvObject definition = CBundleDefinitions::Load(pszFile);
        // An empty definition stops the test at once, because every lookup after it would fail for
        // the same reason.
        ASSERT_FALSE(definition.GetParameters().empty());
        for (const auto& [pszKey, pszName, pszType] : vecObjects) {
            const CKtvVariant layout = CBundleDefinitions::Value(definition, pszKey);
            // This is an EXPECT, so one missing or mistyped object does not hide the rest of the
            // list. A missing one reads as "(none)".
            EXPECT_EQ(PromoViewTypeOf(CBundleDefinitions::FindObject(layout, pszName)), pszType)
                << pszKey << ": " << pszName;
        }
        // The overlay's intro places its first child by layout margins: the child must be one a layout moves.
        const CKtvVariant layout = CBundleDefinitions::Value(definition, "stageUILayoutLandscape");
        const CKtvVariant* pIntro = CBundleDefinitions::FindObject(layout, "zentrix21TokenWinAnimationIntroFlyAnimation");
        // The intro animation may itself be missing, in which case the token stays null and the
        // assertion below reports it.
        const CKtvVariant* pToken = pIntro ? CBundleDefinitions::ChildAt(*pIntro, "0") : nullptr;
        ASSERT_NE(pToken, nullptr) << "the flying token";
        EXPECT_NE(pToken->GetFromMap("layout_gravity"), nullptr) << "the token is laid out";
        // The views hide over the table's own controls, which the draw hides.
        const CKtvVariant* pControls = CBundleDefinitions::FindObject(layout, "tableUILayout");
        ASSERT_NE(pControls, nullptr);
        for (const char* pszView : {"zentrix21TokenWinAnimation", "zentrix21TableProgressNudge",
                                    "zentrixBoostPromoPrizePopup"}) {
            // The two lookups work as a pair: the view must not be found under the controls, yet
            // must be found in the whole layout. Together they show that it lies outside the
            // controls' subtree, so hiding the controls does not hide the view too.
            EXPECT_EQ(CBundleDefinitions::FindObject(*pControls, pszView), nullptr) << pszView;
            const CKtvVariant* pView = CBundleDefinitions::FindObject(layout, pszView);
            ASSERT_NE(pView, nullptr) << pszView;
            const CKtvVariant* pVisible = pView->GetFromMap("visible");
            // The flag has to be present and false. A view that leaves it out fails, so nothing
            // here depends on a default.
            EXPECT_TRUE(pVisible && !pVisible->AsBool()) << pszView << " starts hidden";
        }
    }
}

TEST(ZentrixTablePromoViewsBundle, TheTokenOverlayStartsForEveryTierWithItsTextAndColours)
{
    for (const char* pszFile : PROMO_VIEW_TABLES) {
        SCOPED_TRACE(pszFile);
        const CKtvObject definition = CBundleDefinitions::Load(pszFile);
        const CKtvVariant tweens = CBundleDefinitions::Value(definition, "zentrix21TokenWinAnimationTweenDefinitions");
        const CKtvVariant variables = CBundleDefinitions::Value(definition, "zentrix21TokenWinAnimationVariables");
        ASSERT_EQ(tweens.GetType(), CKtvVariant::Type::MAP);
        ASSERT_EQ(variables.GetType(), CKtvVariant::Type::MAP);
        // The start is refused with fewer than four coloured lists or a first list whose last key is at 0.
        const CKtvVariant* pColored = tweens.GetFromMap("coloredTokenTweenDefinitions");
        // This has to be an ASSERT, since the first list is dereferenced right after it.
        ASSERT_TRUE(pColored && pColored->GetSize() >= 4);
        const CKtvVariant& first = *pColored->VectorAt(0);
        ASSERT_GE(first.GetSize(), 1u);
        // The last key frame is at size minus one, so a list of three is read at index 2. The size
        // check above keeps the index from becoming -1 on an empty list.
        const CKtvVariant* pStep = first.VectorAt(static_cast<int>(first.GetSize()) - 1)->GetFromMap("time");
        ASSERT_NE(pStep, nullptr);
        EXPECT_GT(pStep->AsDouble(), 0.0) << "a step of 0 would refuse every start";
        for (const char* pszList : {"greyTokenTweens", "glowWinAnimationTweens", "tierWinTextAnimationTweens"}) {
            const CKtvVariant* pList = tweens.GetFromMap(pszList);
            EXPECT_TRUE(pList && pList->GetSize() >= 2) << pszList;
        }
        for (const char* pszColors : {"tierGlowColors", "tierPrizeTextColors"}) {
            const CKtvVariant* pColors = variables.GetFromMap(pszColors);
            EXPECT_TRUE(pColors && pColors->GetSize() >= 4) << pszColors << ": a colour for tiers 0 to 3";
        }
        const CKtvVariant* pMin = variables.GetFromMap("timeMinSpinLimit");
        const CKtvVariant* pMax = variables.GetFromMap("timeMaxSpinLimit");
        ASSERT_TRUE(pMin && pMax);
        // Equal limits are accepted; only a minimum above the maximum fails.
        EXPECT_LE(pMin->AsInt64(), pMax->AsInt64());
        const CKtvVariant* pPrefix = variables.GetFromMap("tierPrizeTextLangIdPrefix");
        ASSERT_NE(pPrefix, nullptr);
        // The label is the prefix with the tier's digit appended, so a prefix "a.tier" would need
        // texts for "a.tier0" up to "a.tier3". Changing the prefix means renaming all four texts.
        for (int nTier = 0; nTier <= 3; ++nTier) {
            const std::string strLabel = std::string(pPrefix->AsString().c_str()) + std::to_string(nTier);
            EXPECT_FALSE(CBundleDefinitions::LanguageText(PROMO_VIEW_LANGUAGE, strLabel).empty()) << strLabel;
        }
    }
}

TEST(ZentrixTablePromoViewsBundle, TheNudgesProgressBarFindsItsConfigurationAndEveryPart)
{
    const char* const aParts[] = {"progressFill",     "imgProgressBar",   "imageThumb",
                                  "textThumbMultiplierValue", "bustProgressFill", "bustImageThumb",
                                  "bustTextMultiplierValue"};
    for (const char* pszFile : PROMO_VIEW_TABLES) {
        SCOPED_TRACE(pszFile);
        const CKtvObject definition = CBundleDefinitions::Load(pszFile);
        const CKtvVariant layout = CBundleDefinitions::Value(definition, "stageUILayoutLandscape");
        const CKtvVariant* pNudge = CBundleDefinitions::FindObject(layout, "zentrix21TableProgressNudge");
        // The search for the nudge is not checked separately: a missing nudge gives a null tag
        // value, so the assertion below also covers the dereference of the nudge further down.
        const CKtvVariant* pBarId = PromoViewTagValue(pNudge, "progressCtrlObjId");
        ASSERT_NE(pBarId, nullptr) << "the nudge names its progress bar";
        const std::string strBarId = pBarId->AsString().c_str();
        // The search starts at the nudge rather than the layout, so a bar of the right name
        // elsewhere on the stage does not count.
        const CKtvVariant* pBar = CBundleDefinitions::FindObject(*pNudge, strBarId);
        ASSERT_NE(pBar, nullptr) << "the bar is inside the nudge: " << strBarId;
        const CKtvVariant* pConfigId = PromoViewTagValue(pBar, "configurationDefId");
        ASSERT_NE(pConfigId, nullptr);
        // The configuration is reached through the name in the bar's tag, so renaming the
        // definition requires changing that tag too. The local keeps it alive for the pattern and
        // tween pointers taken from it below.
        const CKtvVariant configuration = CBundleDefinitions::Value(definition, pConfigId->AsString().c_str());
        ASSERT_EQ(configuration.GetType(), CKtvVariant::Type::MAP) << pConfigId->AsString().c_str();
        const CKtvVariant* pPatterns = configuration.GetFromMap("childrenPatterns");
        ASSERT_NE(pPatterns, nullptr);
        const CKtvVariant* pLandscape = pPatterns->GetFromMap("landscape");
        ASSERT_NE(pLandscape, nullptr);
        for (const char* pszPart : aParts) {
            const CKtvVariant* pIndex = pLandscape->GetFromMap(pszPart);
            ASSERT_NE(pIndex, nullptr) << pszPart;
            const CKtvVariant* pChild = CBundleDefinitions::ChildAt(*pBar, pIndex->AsString().c_str());
            ASSERT_NE(pChild, nullptr) << pszPart;
            // The bar image is bound as a picture, every other part is animated.
            EXPECT_EQ(PromoViewTypeOf(pChild), std::string(pszPart) == "imgProgressBar" ? "image" : "tweenanimation")
                << pszPart;
        }
        // This runs after the loop because the helper converts the indices to numbers without
        // checking them; the loop has just proved that each part has an index and a child.
        ExpectTheBarDrawsItsShare(*pBar, *pLandscape);
        const CKtvVariant* pTweens = configuration.GetFromMap("tweensDef");
        ASSERT_NE(pTweens, nullptr);
        for (const char* pszKind : {"normalProgress", "tokenProgress", "bustProgress"})
            EXPECT_NE(pTweens->GetFromMap(pszKind), nullptr) << pszKind;
    }
}

// The last key frame's time of the tween list, -1 without one.
int64_t PromoViewTweensEnd(const CKtvVariant* pTweens)
{
    // Starting at -1 keeps a list without times apart from one whose only key frame is at 0, which
    // gives 0.
    int64_t llEnd = -1;
    // A null list or one that is not a vector counts as empty, so the loop is skipped and -1 is
    // returned.
    const size_t nCount = pTweens && pTweens->GetType() == CKtvVariant::Type::VECTOR ? pTweens->AsVector().size() : 0;
    for (size_t i = 0; i < nCount; ++i) {
        const CKtvVariant* pTime = pTweens->AsVector()[i] ? pTweens->AsVector()[i]->GetFromMap("time") : nullptr;
        if (pTime)
            llEnd = std::max<int64_t>(llEnd, pTime->AsInt64());
    }
    // The largest time is taken whatever the order of the entries: 0, 900, 400 gives 900, as does
    // 0, 400, 900.
    return llEnd;
}

// A step ends when its fill's tweens end, and its record goes with it: the thumb's timer (which hands a won token
// to the table) and the text's must fire before, or the token is lost and the thumb shows an empty record's value.
TEST(ZentrixTablePromoViewsBundle, TheProgressBarsStepTimersFireBeforeItsFillEnds)
{
    // The bust step's text timer is 500 ms unless its set gives one.
    const std::tuple<const char*, int64_t> aKinds[] = {{"normalProgress", 0}, {"tokenProgress", 0},
                                                       {"bustProgress", 500}};
    for (const char* pszFile : PROMO_VIEW_TABLES) {
        SCOPED_TRACE(pszFile);
        const CKtvObject definition = CBundleDefinitions::Load(pszFile);
        const CKtvVariant configuration = CBundleDefinitions::Value(definition, "zentrix21TableProgressBarConfig");
        const CKtvVariant* pTweens = configuration.GetFromMap("tweensDef");
        ASSERT_NE(pTweens, nullptr);
        for (const auto& [pszKind, llTextDefault] : aKinds) {
            const CKtvVariant* pSet = pTweens->GetFromMap(pszKind);
            ASSERT_NE(pSet, nullptr) << pszKind;
            const int64_t llFillEnd = PromoViewTweensEnd(pSet->GetFromMap("progressFill"));
            // This rejects both a missing fill, which gives -1, and one whose key frames all sit
            // at 0.
            EXPECT_GT(llFillEnd, 0) << pszKind << " has a fill that plays";
            const CKtvVariant* pThumb = pSet->GetFromMap("timerThumb");
            const CKtvVariant* pText = pSet->GetFromMap("timerTextMultiplierValue");
            // A set without a thumb timer counts as 0, which fits within any fill that plays.
            const int64_t llThumb = pThumb ? pThumb->AsInt64() : 0;
            const int64_t llText = pText ? pText->AsInt64() : llTextDefault;
            EXPECT_LT(llThumb, llFillEnd) << pszKind << ": the thumb's timer within the step";
            // The comparison is strict: a timer at 900 fails with a fill ending at 900, and 899
            // passes. A bust set without its own text timer is measured at 500, so its fill has to
            // end at 501 or later.
            EXPECT_LT(llText, llFillEnd) << pszKind << ": the text's timer within the step";
        }
    }
}

TEST(ZentrixTablePromoViewsBundle, TheBoostViewPlaysItsThemesOnItsOwnStageAndNamesThePrize)
{
    for (const char* pszFile : PROMO_VIEW_TABLES) {
        SCOPED_TRACE(pszFile);
        const CKtvObject definition = CBundleDefinitions::Load(pszFile);
        // The table makes its additional stage from the prefix its variables name.
        const CKtvVariant variables = CBundleDefinitions::Value(definition, "variables");
        const CKtvVariant* pPrefix = variables.GetFromMap("stageAdditionalTypePrefixDef");
        ASSERT_NE(pPrefix, nullptr);
        // With "Landscape" appended, this prefix gives the key of the stage read below. A
        // different prefix would leave the boost view defined on a stage the table does not make.
        EXPECT_EQ(std::string(pPrefix->AsString().c_str()), "stageAdditionalType");
        for (const char* pszKept : {"playerCommonConfig", "playerSeatConfig", "additionalCommonConfig"})
            EXPECT_NE(variables.GetFromMap(pszKept), nullptr) << "the sit-and-go table's " << pszKept << " is kept";
        const CKtvVariant stage = CBundleDefinitions::Value(definition, "stageAdditionalTypeLandscape");
        const CKtvVariant* pView = CBundleDefinitions::FindObject(stage, "zentrixBoostPromoTableView");
        const CKtvVariant* pChildren = PromoViewTagValue(pView, "prefixChildrenObjsDef");
        ASSERT_NE(pChildren, nullptr);
        // The children are not nested in the view. Its tag holds a prefix, and the prefix plus
        // "Landscape" names a separate definition that lists them.
        const CKtvVariant children =
            CBundleDefinitions::Value(definition, (std::string(pChildren->AsString().c_str()) + "Landscape").c_str());
        ASSERT_EQ(children.GetType(), CKtvVariant::Type::VECTOR);
        EXPECT_EQ(PromoViewTypeOf(CBundleDefinitions::FindObject(children, "zentrixBoostPromoTableViewAnimationFadeView")),
                  "tweenanimation");
        // The view counts its themes from 0 until a number is missing: three, each one that ends.
        for (int i = 0; i < 3; ++i) {
            const std::string strTheme = "zentrixBoostPromoTableViewAnimationTheme" + std::to_string(i);
            const CKtvVariant* pTheme = CBundleDefinitions::FindObject(children, strTheme);
            // The type check also guards the pointer: a missing theme reads as "(none)" and stops
            // the test before its repeat count is read.
            ASSERT_EQ(PromoViewTypeOf(pTheme), "tweenanimation") << strTheme;
            const CKtvVariant* pRepeat = pTheme->GetFromMap("repeat");
            // The count has to be given and be at least 1; a missing, zero or negative value
            // fails.
            EXPECT_TRUE(pRepeat && pRepeat->AsInt64() > 0) << strTheme << " ends, so that the popup follows";
        }
        EXPECT_EQ(PromoViewTypeOf(CBundleDefinitions::FindObject(children, "zentrixBoostPromoTableViewPrizeText0")),
                  "text");
        // These labels do not come from the table's definition, so the loop checks the same texts
        // for both brands.
        for (const char* pszLabel : {"zentrixBoost.prize.desc.1", "zentrixBoost.prize.desc.2",
                                     "zentrixBoost.prize.desc.3", "table.zentrixBoost.prizeTitle"})
            EXPECT_FALSE(CBundleDefinitions::LanguageText(PROMO_VIEW_LANGUAGE, pszLabel).empty()) << pszLabel;
    }
}

} // namespace
