// The promotion-game page's refresh (on every campaign or opt-in change) and the multiplier-21 bar's static
// display (on every change of the item), each against a bare baseline in the same run:
// - a three-tier mission-based page's UpdateViewData, against the same texts formatted with snprintf (and the same
//   date formatting) and set on the same text fields (goal 3x);
// - the bar's UpdateUIByStaticData, against setting its four properties directly: value text, thumb margin, fill
//   clip inset and the bar's look (goal 2x).

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "bench/PairedRatio.h"
#include "framework/app/CBoss.h"
#include "framework/app/CDisplayObjectsCreator.h"
#include "framework/displayobj/CLayoutParams.h"
#include "framework/displayobj/text/ITextField.h"
#include "framework/stage/CStage.h"
#include "framework/tests/displayobj/support/CRecordingWindow.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/tests/ui/lobby/support/CFakeMultiplierPromotions.h"
#include "pokerlib/tests/ui/promotions/pages/support/CPromoGamePagesDatabase.h"
#include "pokerlib/tests/ui/promotions/pages/support/TPageTestItem.h"
#include "pokerlib/ui/promotions/pages/CGenericPromoGamesPromoViewPages.h"
#include "pokerlib/ui/zentrix/zentrix21/CZentrix21ProgressBarCtrl.h"
#include "pokerlib/utils/CDateTimeUtil.h"
#include "shared/defparser/CKtvDefinitionParser2.h"

namespace {

CKtvVariant Json(const std::string& strText)
{
    ktvdefparser::CKtvDefinitionParser2 parser(strText.c_str(), static_cast<int>(strText.size()), {}, {});
    CKtvVariant value;
    parser.ParseJson(value);
    return value;
}

// The first caller installs the creator in the process-wide CBoss and later callers get the same
// one, so the benchmarks can run in either order or alone.
libzarn::CDisplayObjectsCreator* Creator()
{
    libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance();
    if (!pBoss->GetDisplayObjectsCreator())
        pBoss->SetDisplayObjectsCreator(new libzarn::CDisplayObjectsCreator());
    return pBoss->GetDisplayObjectsCreator();
}

// Gives null for an unknown id. The pointer is borrowed from the stage and holds only while the
// object stays in its tree.
libzarn::ITextField* Text(libzarn::IStage& stage, const std::string& strId)
{
    auto spObject = stage.GetDisplayObjectPtr(strId);
    return spObject ? static_cast<libzarn::ITextField*>(spObject->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_TEXT_FIELD))
                    : nullptr;
}

// The using-declaration makes the refresh public here, so it can be timed directly without going
// through a campaign change.
class CPageUnderTest : public ktvpokerlib::CGenericPromoGamesPromoViewPages {
public:
    using CGenericPromoGamesPromoViewPages::UpdateViewData;
};

class CBarUnderTest : public ktvpokerlib::CZentrix21ProgressBarCtrl {
public:
    using CZentrix21ProgressBarCtrl::UpdateUIByStaticData;
};

// The page finds these children by position, so their order is part of the contract with
// itemChildrenPatterns: tokens at 2, the daily container at 3 with its progress at 0 and info at
// 1, the steps at 5. The untitled children hold the places in between. The ids, such as r1Tokens
// for n = 1, are there for the baseline's own lookups.
std::string Row(int n)
{
    const std::string strId = "r" + std::to_string(n);
    return R"({"type": "framelayout", "id": "bpItem)" + std::to_string(n) + R"(", "children": [
        {"type": "image"}, {"type": "button"}, {"type": "text", "id": ")" + strId + R"(Tokens"},
        {"type": "framelayout", "children": [{"type": "text", "id": ")" + strId + R"(Daily"}, {"type": "text"}]},
        {"type": "framelayout"}, {"type": "linearlayout", "id": ")" + strId + R"(Steps"}]})";
}

// Builds a stage, a three-tier campaign, labels and layout definitions, shows the page once, and
// then times its refresh against plain writes to the same fields. The expected texts are worked
// out by hand in the baseline, so a change to the data below needs the matching change there.
void BM_MissionPageUpdate(benchmark::State& state)
{
    libzarn::CDisplayObjectsCreator* pCreator = Creator();
    ktvtest::CRecordingWindow window(libzarn::TSize<int>(800, 600));
    auto spStage = std::make_shared<libzarn::CStage>(&window);
    auto spPages = pCreator->CreateDisplayObjectFromDefWithChildren(Json(R"({"type": "group", "id": "pages"})"));
    spStage->AddChild(spPages, true);
    auto spDatabase = std::make_shared<ktvpokertest::CPromoGamePagesDatabase>();
    spDatabase->m_container.Update(Json(R"({"tumblo": {"tiers": [[1], [2], [3]], "visibleStartingTime": 1799990000,
        "visibleEndingTime": 1800090000, "startingTime": 1799990000, "endingTime": 1800050000}})"), "promoInfo");
    // Each update feeds the same "tumblo" entry under a different message name: the tiers and
    // times first, then the tokens, then the missions and daily attempts.
    spDatabase->m_container.Update(Json(R"({"tumblo": {"tokensAvailable": [2, 1, 3]}})"), "promogameupdate");
    spDatabase->m_container.Update(Json(R"({"tumblo": {"campaignId": "C", "tiersMissions": [[5], [5], [5]],
        "customData": {"dailyAttempts": [1, 3], "dailyAttemptsPerTier": [[1, 2], [0, 2], [2, 2]]}}})"),
                                   "campaignUpdate");
    // All three tiers point to mission 5, so its three steps are shown three times, nine step rows
    // in all. Step 11 with 30 and "NL" reads "Play 30 hands at NL", and its progress reads 4/30.
    spDatabase->missions.Update(Json(R"({"missions": [{"missionid": 5, "phases": [{"phase": 1,
        "steps": [[11, 0, 30, "NL"], [12, 1, 2, "PLO"], [13, 0, 5, "SNG"]],
        "stepProgress": [{"step": 11, "current": 4, "max": 30}, {"step": 12, "current": 2, "max": 2},
                         {"step": 13, "current": 1, "max": 5}]}]}]})"));
    CKtvPokerLibApplicationFactory::SetAppDatabase(spDatabase);
    // Registered process-wide under the default id, and taken out again at the end of the
    // function.
    libzarn::CLangLocalizer* pLocalizer =
        libzarn::CBoss::GetInstance()->CreateLangLocalizer(libzarn::CBoss::DEFAULT_LANGUAGE_LOCALIZER_ID);
    CKtvVariant labels;
    // The key is the configured prefix "m.desc." followed by the step id, so these three endings
    // must match the steps of mission 5.
    labels.AddToMap("m.desc.11", "Play {0} hands at {1}");
    labels.AddToMap("m.desc.12", "Win {0} pots at {1}");
    labels.AddToMap("m.desc.13", "Finish {0} games of {1}");
    pLocalizer->FillLanguageData(labels.AsMap(), "");
    CKtvVariant definitions;
    // The numbers are child indices into Row() and, for the last two, into the step row: progress
    // at 0, description at 1. defMissionProgressItem names bpStep, while the definition itself is
    // stored below as bpStepLandscape, with the orientation added.
    definitions.AddToMap("defGenericPromoGamesPromoViewPageConfiguration", Json(R"({"langIdPrefixMissionStepDesc": "m.desc.",
        "defMissionProgressItem": "bpStep", "itemChildrenPatterns": {"landscape": {"textTokensCounter": "2",
        "containerDailyLimit": "3", "textProgress": "0", "textInfo": "1", "missionProgressContainer": "5",
        "missionProgressItemProgress": "0", "missionProgressItemDescription": "1"}}})"));
    definitions.AddToMap("defGenericPromoGamesPromoViewPageLandscape", Json(R"({"type": "framelayout", "id": "bp",
        "children": [{"type": "text", "id": "bpTextExpiredValue"}, {"type": "framelayout", "id": "bpDailyAttemptsContainer",
        "children": [{"type": "text", "id": "bpProgressDailyAttempts"}]},)" + Row(0) + "," + Row(1) + "," + Row(2) + "]}"));
    definitions.AddToMap("bpStepLandscape", Json(R"({"type": "framelayout", "children": [{"type": "text"}, {"type": "text"}]})"));
    // Built on a pointer to the map inside definitions, which therefore has to stay in place while
    // the page uses it.
    CKtvObject object(&definitions.AsMap());
    ktvpokertest::TPageTestItem<> item;
    // missionBased is what the step rows depend on; the step texts are the larger part of the
    // baseline, 18 of its 26 SetText calls.
    item.customData = Json(R"({"view": {"missionBased": true, "prefixLangId": "p"}})");
    CPageUnderTest page;
    if (!page.Create(&item, spPages, &object) || !page.Show(true)) {
        state.SkipWithError("the page does not show");
        return;
    }
    // The fields are looked up once before timing, so the baseline pays only for formatting and
    // setting.
    libzarn::ITextField* pExpired = Text(*spStage, "bpTextExpiredValue");
    libzarn::ITextField* pDaily = Text(*spStage, "bpProgressDailyAttempts");
    libzarn::ITextField* pTokens[3];
    libzarn::ITextField* pTierDaily[3];
    // Indexed by tier, then kind (0 for progress, 1 for description), then step. The kind follows
    // the child order of the bpStepLandscape row.
    libzarn::ITextField* pSteps[3][2][3];
    for (int n = 0; n < 3; ++n) {
        pTokens[n] = Text(*spStage, "r" + std::to_string(n) + "Tokens");
        pTierDaily[n] = Text(*spStage, "r" + std::to_string(n) + "Daily");
        // Row() defines this container empty; its step rows exist only because the page has been
        // shown above, so the lookup cannot move ahead of Show.
        auto spSteps = spStage->GetDisplayObjectPtr("r" + std::to_string(n) + "Steps");
        for (int j = 0; j < 3; ++j)
            for (int k = 0; k < 2; ++k)
                pSteps[n][k][j] = static_cast<libzarn::ITextField*>(
                    spSteps->GetChildAt(j)->GetChildAt(k)->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_TEXT_FIELD));
    }
    // The labels again in printf form. Each format must take an int and then a string, in that
    // order, because one snprintf call serves all three.
    const char* pszFormats[3] = {"Play %d hands at %s", "Win %d pots at %s", "Finish %d games of %s"};
    const int nArgs[3] = {30, 2, 5};
    const char* pszKinds[3] = {"NL", "PLO", "SNG"};
    // Current and maximum of steps 11, 12 and 13, copied from stepProgress.
    const int nProgress[3][2] = {{4, 30}, {2, 2}, {1, 5}};
    ktvbench::RunPaired(
        state, [&] { page.UpdateViewData(); },
        [&] {
            // One buffer serves all texts in turn. The longest, such as "Finish 5 games of SNG",
            // fits easily, and snprintf would cut a longer one short rather than write past the
            // end.
            char szText[96];
            // Comes from dailyAttempts, [1, 3], and reads 1/3.
            std::snprintf(szText, sizeof(szText), "%d/%d", 1, 3);
            pDaily->SetText(szText);
            // The stamp is the campaign's endingTime, not its later visibleEndingTime.
            pExpired->SetText(ktvpokerlib::CDateTimeUtil::FormatTimestamp(1800050000, "%Y-%m-%d  %H:%M", true, true, false));
            for (int n = 0; n < 3; ++n) {
                // The tiers get 1, 2 and 3 as token counts, and 0/2, 1/2 and 2/2 as daily
                // attempts.
                std::snprintf(szText, sizeof(szText), "%d", n + 1);
                pTokens[n]->SetText(szText);
                std::snprintf(szText, sizeof(szText), "%d/%d", n, 2);
                pTierDaily[n]->SetText(szText);
                for (int j = 0; j < 3; ++j) {
                    std::snprintf(szText, sizeof(szText), pszFormats[j], nArgs[j], pszKinds[j]);
                    pSteps[n][1][j]->SetText(szText);
                    std::snprintf(szText, sizeof(szText), "%d/%d", nProgress[j][0], nProgress[j][1]);
                    pSteps[n][0][j]->SetText(szText);
                }
            }
        });
    // The page is hidden first, while the localizer and the database it draws on are still
    // installed; after that both are removed, so the next benchmark does not inherit them.
    page.Show(false);
    libzarn::CBoss::GetInstance()->RemoveLangLocalizer(libzarn::CBoss::DEFAULT_LANGUAGE_LOCALIZER_ID);
    CKtvPokerLibApplicationFactory::Reset();
}
BENCHMARK(BM_MissionPageUpdate)->UseManualTime();

// Shows the bar with a fake item behind the promotions service, then times its static update
// against direct writes to the four objects it is made of.
void BM_BarStaticUpdate(benchmark::State& state)
{
    libzarn::CDisplayObjectsCreator* pCreator = Creator();
    ktvtest::CRecordingWindow window(libzarn::TSize<int>(400, 100));
    auto spStage = std::make_shared<libzarn::CStage>(&window);
    // Wraps one child in a tween animation and names it after the wrapper: tween("fill", "image")
    // gives "fill" holding "fillChild". The baseline writes to the inner child.
    auto tween = [](const char* pszId, const char* pszChild) {
        return std::string(R"({"type": "tweenanimation", "id": ")") + pszId + R"(", "children": [{"type": ")" +
               pszChild + R"(", "id": ")" + pszId + R"(Child"}]})";
    };
    // The order of the bar's children, fill, image, thumb and thumb text, must match the indices 0
    // to 3 in childrenPatterns below. The tag names "cfg", the key under which that configuration
    // is stored.
    auto spHost = pCreator->CreateDisplayObjectFromDefWithChildren(Json(R"({"type": "group", "id": "host", "children": [
        {"type": "group", "id": "bar", "tag": {"configurationDefId": "cfg"}, "children": [)" +
                                                                        tween("fill", "image") +
                                                                        R"(, {"type": "image", "id": "barImage"},)" +
                                                                        tween("thumb", "image") + "," +
                                                                        tween("thumbText", "text") + "]}]}"));
    spStage->AddChild(spHost, true);
    CKtvVariant definitions;
    definitions.AddToMap("cfg", Json(R"({"limitProgressBarFillRatio": 0.8, "propsProgressFill": {"normal": {"alpha": 0.9},
        "hot": {"alpha": 1}}, "childrenPatterns": {"landscape": {"progressFill": "0", "imgProgressBar": "1",
        "imageThumb": "2", "textThumbMultiplierValue": "3"}}})"));
    CKtvObject object(&definitions.AsMap());
    // The item is used as constructed, so the baseline writes its starting state: text 0, left
    // margin 0 and right clip 1.0.
    ktvpokertest::CFakeZentrix21Item item;
    ktvpokertest::CFakeMultiplierPromotionsHelper helper;
    helper.pZentrix21 = &item;
    // The lambda holds helper by reference, so it may be called only while this function's locals
    // exist.
    CKtvPokerLibApplicationFactory::SetServiceQuery([&helper](const char* pszIID, void** ppService) {
        // Ids are compared as text, since equal strings need not share an address. Other services
        // get false and leave ppService alone. The cast comes before the store because a void
        // pointer must carry the address of the interface part, which can differ from that of the
        // whole object.
        if (std::strcmp(pszIID, ktvpokerlib::IPromotionsHelperService::IID) != 0)
            return false;
        *ppService = static_cast<ktvpokerlib::IPromotionsHelperService*>(&helper);
        return true;
    });
    CBarUnderTest bar;
    bar.SetParentContainer(spHost);
    if (!bar.Create(spStage->GetDisplayObjectPtr("bar"), &object) || !bar.Show(true)) {
        state.SkipWithError("the bar does not show");
        return;
    }
    libzarn::ITextField* pText = Text(*spStage, "thumbTextChild");
    auto spThumb = spStage->GetDisplayObjectPtr("thumbChild");
    auto spFill = spStage->GetDisplayObjectPtr("fillChild");
    auto spBar = spStage->GetDisplayObjectPtr("barImage");
    // Parsed once outside the timed code, so the baseline does not pay for reading JSON. It
    // repeats the "normal" entry of propsProgressFill.
    const CKtvVariant normal = Json(R"({"alpha": 0.9})");
    ktvbench::RunPaired(
        state, [&] { bar.UpdateUIByStaticData(false); },
        [&] {
            char szText[32];
            std::snprintf(szText, sizeof(szText), "%d", 0);
            pText->SetText(szText);
            // Copies the thumb's current layout, changes only the left margin and writes it back,
            // so the other parameters keep their values. The clip area below is handled the same
            // way, with only its right side changed.
            libzarn::CLayoutParams params(*spThumb->GetLayoutParams());
            params.m_nMarginModeLeft = libzarn::CLayoutParams::MARGIN_PERCENT_OF_PARENT;
            params.m_fMarginValueLeft = 0.0f;
            spThumb->SetLayoutParams(params);
            libzarn::TRect<float> area = spFill->GetClipRectArea();
            area.right = 1.0f;
            spFill->SetClipRectArea(area);
            spBar->SetPropertiesAsVariant(normal);
        });
    // The bar is hidden while its service can still be reached; Reset comes after.
    bar.Show(false);
    CKtvPokerLibApplicationFactory::Reset();
}
BENCHMARK(BM_BarStaticUpdate)->UseManualTime();

} // namespace

// The page is held to 3 times its baseline and the bar to 2. Renaming a benchmark function means
// renaming its entry here too.
int main(int argc, char** argv)
{
    return ktvbench::RunAndReport(argc, argv, {{"BM_MissionPageUpdate", 3.0}, {"BM_BarStaticUpdate", 2.0}});
}
