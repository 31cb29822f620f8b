// The loyalty page's refresh: UpdatePageUI over ten levels of six steps each, with ten level badges, against the
// bare work of the same result: setting the page's texts to the strings it writes and the badges to their level,
// progress and multiplier directly (goal 2x).

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "bench/PairedRatio.h"
#include "client/lobby/playerProfile/loyalty/CLobbyPlayerProfileLoyaltyFrView.h"
#include "framework/app/CBoss.h"
#include "framework/app/CDisplayObjectsCreator.h"
#include "framework/displayobj/DisplayObjectInterfaces.h"
#include "framework/displayobj/text/ITextField.h"
#include "framework/stage/CStage.h"
#include "pokerlib/app/CKtvPokerLibApp.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/displayobject/bars/CCircleProgressBar.h"
#include "pokerlib/tests/platform/support/CHeadlessFramework.h"
#include "pokerlib/tests/support/CBroadcastWitness.h"
#include "pokerlib/tests/support/CScopedDefaultLocalizer.h"
#include "pokerlib/tests/support/CViewHarnessModule.h"
#include "pokerlib/tests/ui/loyalty/support/CLoyaltyTestDatabase.h"
#include "pokerlib/tests/ui/loyalty/support/LoyaltyWidgetLayout.h"
#include "pokerlib/ui/loyalty/CKtvPokerLoyaltyWidgetCtrl.h"

namespace {

using View = CLobbyPlayerProfileLoyaltyFrView;
// Used both to register the benchmark and as the key of its goal in main, so the two can't drift
// apart.
constexpr const char* NAME = "client_loyalty_page_refresh";
constexpr int LEVELS = 10;
constexpr int STEPS = 6;
// Layout() creates one text object per id and Refresh() looks the same ids up again, so an id
// added here reaches both.
const char* const TEXTS[] = {"lvTextTotalPoints", "lvTextNextReset", "lvTextLevelPointsExplanation",
                             "lvTextBonusPoints", "lvTextCurrentLevelWithName", "lvTextCurrentLevelPrizes",
                             "lvTextNextLevelPrizes"};

// Launching succeeds without doing any work, so none of its cost or side effects reach the
// benchmark.
class CBenchApp : public ktvpokerlib::CKtvPokerLibApp {
public:
    bool applicationDidFinishLaunching() override { return true; }
};

// Builds the definitions for the page. The same page string goes under the landscape and the
// portrait key, so the content doesn't depend on the orientation picked.
std::string Layout()
{
    std::string strChildren;
    for (const char* pszId : TEXTS)
        strChildren += std::string(R"({"type": "text", "id": ")") + pszId + R"(", "width": 300, "height": 20},)";
    // Each text above ends with a comma because a badge follows it; here the last badge must go
    // without one to keep the JSON valid.
    for (int i = 0; i < LEVELS; ++i)
        strChildren += ktvpokertest::LoyaltyWidgetDefinition("lvLevelItemContainer" + std::to_string(i), 90 * i, 200) +
                       (i + 1 < LEVELS ? "," : "");
    const std::string strPage = R"({"type": "framelayout", "id": "lv", "width": 1280, "height": 720, "children": [)" +
                                strChildren + "]}";
    return R"({"loyaltyConfiguration": {"useLoyalty2026": true}, "lvPageLandscape": )" + strPage +
           R"(, "lvPagePortrait": )" + strPage + "}";
}

// Ten levels of 300 points, six steps each with two prizes; the player half way through level 6.
std::string Data()
{
    std::string strLevels;
    for (int i = 0; i < LEVELS; ++i) {
        std::string strSteps;
        // The first number of a step is its share of the level in whole percent, rounded down:
        // with six steps 16, 33, 50, 66, 83 and 100.
        for (int s = 0; s < STEPS; ++s)
            strSteps += (s ? "," : "") + std::string("[") + std::to_string((s + 1) * 100 / STEPS) +
                        R"(, [["Prize )" + std::to_string(i) + "-" + std::to_string(s) + R"(", 1], ["Spins", 2]]])";
        // Level i + 1 ends at (i + 1) * 300 points with multiplier 1 + i * 0.5, so level 6 (i = 5)
        // ends at 1800 with 3.5.
        strLevels += (i ? "," : "") + std::string(R"({"levelUpPoints": )") + std::to_string((i + 1) * 300) +
                     R"(, "pointMultiplier": )" + std::to_string(1 + i * 0.5) + R"(, "stepPrizes": [)" + strSteps + "]}";
    }
    // Level 6 runs from 1500 to 1800 points, so 1650 is exactly half of it. The bare path in
    // Refresh() hard-codes the matching 0.5 progress and 3.5 multiplier; change them together.
    return R"({"loyaltyLevel": 6, "loyaltyLevelRetained": 5, "points": 1650, "pointMultiplier": 3.5,
               "resets": 1735689600, "rewards": {"loyaltyLevels": [)" + strLevels + "]}}";
}

// Shows the page once with the data, records what it wrote, then times UpdatePageUI() against
// writing that same result directly. The data stays the same between turns, so both sides keep
// producing one result.
void Refresh(benchmark::State& state)
{
    ktvpokertest::CLoyaltyEnvironment env;
    ktvpokertest::CScopedDefaultLocalizer localizer;
    localizer.Labels({{"newLoyalty.text.experiencePointsAbbrev", "XP"},
                      {"loyalty2026.text.currentLevelWithName", "Level {0}: {1}"},
                      {"loyalty2026.text.currentLevelPointsToNextExplanation", "Level {0} ({1}): {2} XP to {3} ({4})"},
                      {"newLoyaltyFullView.label.multiplierPrizeDescription", "Points multiplier x{0}"}});
    ktvpokertest::CViewHarnessModule harness;
    // Passed by address to the view and to the badge controllers, so it is declared before them
    // and outlives these locals.
    CKtvObject definitions = ktvpokertest::CViewHarnessModule::Definitions(Layout());
    auto spView = std::make_shared<View>();
    // "lvPage" is the common start of the two page keys in Layout(), and the second value names
    // its configuration entry.
    spView->SetCreationParams(
        ktvpokertest::Json(R"({"pageContainerDefPrefix": "lvPage", "configurationDefId": "loyaltyConfiguration"})"));
    if (!harness.IsUp() || !harness.Build(R"({"type": "framelayout", "id": "host", "width": 1280, "height": 720})") ||
        !harness.Bind(spView, "host", &definitions)) {
        state.SkipWithError("the page did not bind");
        return;
    }
    // The data must be in place before the page is shown and pumped, because the texts read below
    // become the bare path's input.
    env.Loyalty().Update(ktvpokertest::Json(Data().c_str()));
    spView->Show(true);
    harness.Pump();
    libzarn::CStage* pStage = harness.Stage();
    // The result the bare path writes: the page's texts as the page wrote them, the badges' values.
    std::vector<std::pair<libzarn::ITextField*, TKtvString<char>>> vecTexts;
    // A text that isn't found is left out here, which the count check below turns into a skipped
    // benchmark.
    for (const char* pszId : TEXTS) {
        auto spObject = harness.Find(pszId);
        auto* pText = spObject ? static_cast<libzarn::ITextField*>(
                                     spObject->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_TEXT_FIELD))
                               : nullptr;
        if (pText)
            vecTexts.emplace_back(pText, pText->GetText());
    }
    // Separate controllers over the layout's badge containers let the bare path set values without
    // going through the page.
    std::vector<std::unique_ptr<ktvpokerlib::CKtvPokerLoyaltyWidgetCtrl>> vecWidgets;
    for (int i = 0; i < LEVELS; ++i) {
        auto upWidget = std::make_unique<ktvpokerlib::CKtvPokerLoyaltyWidgetCtrl>();
        if (upWidget->Create(harness.Find("lvLevelItemContainer" + std::to_string(i)), &definitions))
            vecWidgets.push_back(std::move(upWidget));
    }
    // With a text missing, the bare path would do less work and the ratio would mean nothing, so
    // the run is skipped.
    if (vecTexts.size() != std::size(TEXTS) || spView->GetLevelWidgetsCount() != LEVELS) {
        state.SkipWithError("the page's objects are missing");
        return;
    }
    ktvbench::RunPaired(
        state,
        [&] {
            // Both paths hold the stage lock while they write, so its cost falls on each side of
            // the ratio.
            pStage->Lock();
            spView->UpdatePageUI();
            pStage->Unlock();
        },
        [&] {
            pStage->Lock();
            for (auto& [pText, strText] : vecTexts)
                pText->SetText(strText);
            for (size_t i = 0; i < vecWidgets.size(); ++i) {
                vecWidgets[i]->SetLevelValue(static_cast<int>(i) + 1);
                // Badges for levels 1 to 5 are full, level 6 (i = 5) is half full and levels 7 to
                // 10 are empty, as 1650 points give.
                vecWidgets[i]->SetProgressValue(i < 5 ? 1.0f : i == 5 ? 0.5f : 0.0f);
                vecWidgets[i]->SetMultiplerValue(1.0f + static_cast<float>(i) * 0.5f);
            }
            pStage->Unlock();
        });
}

// Manual time because one turn runs two paths, which the library's own clock would measure as one.
BENCHMARK(Refresh)->Name(NAME)->UseManualTime()->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    // Created before the framework and, as locals go in reverse order, destroyed after it.
    auto upApp = std::make_unique<CBenchApp>();
    ktvpokerlib::CCircleProgressBar::RegisterGPUProgram();
    ktvpokertest::CHeadlessFramework framework;
    if (!framework.IsUp())
        return 1;
    // Refresh() builds its objects from definitions by type name, so the type has to be known
    // before the run. The check avoids registering it twice.
    if (libzarn::CDisplayObjectsCreator* pCreator = libzarn::CBoss::GetInstance()->GetDisplayObjectsCreator();
        pCreator && !pCreator->IsObjectRegisteredByType(ktvpokerlib::CCircleProgressBar::TYPE_NAME))
        pCreator->Register(ktvpokerlib::CCircleProgressBar::TYPE_NAME, ktvpokerlib::CCircleProgressBar::CreateWithInit);
    return ktvbench::RunAndReport(argc, argv, {{NAME, 2.0}});
}
