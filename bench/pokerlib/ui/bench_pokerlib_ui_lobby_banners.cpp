// The multiplier banner page's time-based refresh, which runs every 250 ms while the banner is shown, against a bare
// baseline in the same run: the page's refresh of its six time-based cells, against one snprintf of the same
// "%02d%02d%02d" and six SetDigit calls on the same cells (goal 1.5x).

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "bench/PairedRatio.h"
#include "framework/app/CBoss.h"
#include "framework/app/CDisplayObjectsCreator.h"
#include "framework/stage/CStage.h"
#include "framework/tests/displayobj/support/CRecordingWindow.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/displayobject/controls/CDigitalDigitCell.h"
#include "pokerlib/tests/ui/lobby/support/CFakeMultiplierPromotions.h"
#include "pokerlib/ui/lobby/CZentrixPromoBannerPage.h"
#include "pokerlib/utils/CDateTimeUtil.h"
#include "shared/defparser/CKtvDefinitionParser2.h"

namespace {

// Shows a promo banner page with a running countdown and times its refresh against writing the
// same six digits by hand. The page gets its promotion from a fake helper handed out by the
// application's service query, and its layout from a definition built here. Both timed callbacks
// share one tick counter and move a fixed clock, so the remaining time is the same function of the
// tick on either side.
constexpr int64_t NOW = 1'800'000'000;

CKtvVariant Json(const std::string& strText)
{
    ktvdefparser::CKtvDefinitionParser2 parser(strText.c_str(), static_cast<int>(strText.size()), {}, {});
    CKtvVariant value;
    parser.ParseJson(value);
    return value;
}

// Can be called repeatedly: the creator is made once per process and the cell type registered only
// if it is not there yet.
libzarn::CDisplayObjectsCreator* Creator()
{
    libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance();
    if (!pBoss->GetDisplayObjectsCreator())
        pBoss->SetDisplayObjectsCreator(new libzarn::CDisplayObjectsCreator());
    libzarn::CDisplayObjectsCreator* pCreator = pBoss->GetDisplayObjectsCreator();
    if (!pCreator->IsObjectRegisteredByType("digitaldigitcell"))
        pCreator->Register("digitaldigitcell", &ktvpokerlib::CDigitalDigitCell::CreateWithInit);
    return pCreator;
}

void BM_TimeBasedRefresh(benchmark::State& state)
{
    libzarn::CDisplayObjectsCreator* pCreator = Creator();
    ktvtest::CRecordingWindow window(libzarn::TSize<int>(320, 240));
    auto spStage = std::make_shared<libzarn::CStage>(&window);
    auto spHolder = pCreator->CreateDisplayObjectFromDefWithChildren(Json(R"({"type": "group", "id": "holder"})"));
    spStage->AddChild(spHolder, true);
    // Each piece starts with a comma because it follows the two groups in the children list; n = 2
    // adds a cell with the id "bnTimeBasedCounterDigit2".
    std::string strCells;
    for (int n = 0; n < 6; ++n)
        strCells += R"(, {"type": "digitaldigitcell", "id": "bnTimeBasedCounterDigit)" + std::to_string(n) + R"("})";
    // The key is the page's "bn" prefix plus "Landscape". The prefix also begins the ids inside
    // and is repeated in the creation parameters below, so all of them change together.
    CKtvVariant definitions;
    definitions.AddToMap("bnLandscape", Json(R"({"type": "group", "id": "bn", "children": [
        {"type": "group", "id": "bnTimeBasedContainer"}, {"type": "group", "id": "bnTimeBasedContainerCountdownHours"})" +
                                             strCells + "]}"));
    CKtvObject object(&definitions.AsMap());

    // The end lies 7384 seconds after NOW, which is 2 h 3 min 4 s, or "020304" on the cells.
    ktvpokertest::CFakeZentrixPromoItem item;
    item.bTimeBased = true;
    item.spTimeBased = std::make_shared<ktvpokerlib::SZentrixLaunchPromoJackpotHitData>();
    item.spTimeBased->m_bActive = true;
    item.spTimeBased->m_ullEndingTime = NOW + 7384;
    ktvpokertest::CFakeMultiplierPromotionsHelper helper;
    helper.pZentrix = &item;
    // The ids are compared by content, and other services are reported as absent. The cast to the
    // interface comes before the pointer is stored as void*, since the receiver can only cast back
    // to that interface type.
    CKtvPokerLibApplicationFactory::SetServiceQuery([&helper](const char* pszIID, void** ppService) {
        if (std::strcmp(pszIID, ktvpokerlib::IPromotionsHelperService::IID) != 0)
            return false;
        *ppService = static_cast<ktvpokerlib::IPromotionsHelperService*>(&helper);
        return true;
    });
    ktvpokerlib::CZentrixPromoBannerPage page;
    page.SetCreationParams(Json(R"({"pageContainerDefPrefix": "bn", "configuration": {"supportedGames": {}}})"));
    page.SetParentContainer(spHolder);
    if (!page.Create(spHolder, &object) || !page.Show(true)) {
        state.SkipWithError("the page does not show");
        return;
    }
    // The cells exist only once the page has built its layout. They are kept in digit order, so
    // index n matches character n of the text.
    ktvpokerlib::CZentrixPromoBannerPage::DigitCells vecCells;
    for (int n = 0; n < 6; ++n)
        vecCells.push_back(std::dynamic_pointer_cast<ktvpokerlib::CDigitalDigitCell>(
            spStage->GetDisplayObjectPtr("bnTimeBasedCounterDigit" + std::to_string(n))));
    // Either callback advances this counter, so each call sees a new second. The modulo keeps the
    // remaining time between 385 and 7384 seconds, so the countdown never runs out however long
    // the run is.
    int64_t nTick = 0;
    ktvbench::RunPaired(
        state,
        [&] {
            ktvpokerlib::CDateTimeUtil::SetFixedTime(NOW + (++nTick % 7000));
            page.UpdateTimebasedTimer();
        },
        [&] {
            // The baseline sets the clock too, although it does not read it, so that this cost
            // falls on both sides.
            ktvpokerlib::CDateTimeUtil::SetFixedTime(NOW + (++nTick % 7000));
            // Equals the ending time minus the fixed time. At tick 10 it is 7374, which gives 2 h,
            // 2 min and 54 s and the text "020254".
            const int64_t nLeft = 7384 - nTick % 7000;
            char szText[16];
            std::snprintf(szText, sizeof(szText), "%02d%02d%02d", static_cast<int>(nLeft / 3600),
                          static_cast<int>(nLeft % 3600 / 60), static_cast<int>(nLeft % 60));
            // SetDigit gets the character, such as '5', and not the number 5.
            for (int n = 0; n < 6; ++n)
                vecCells[n]->SetDigit(szText[n], false);
        });
    page.Show(false);
    // The service query refers to helper, a local variable, so the factory is reset before the
    // function ends.
    CKtvPokerLibApplicationFactory::Reset();
    ktvpokerlib::CDateTimeUtil::SetFixedTime(0);
}
BENCHMARK(BM_TimeBasedRefresh)->UseManualTime();

} // namespace

int main(int argc, char** argv)
{
    // The name has to match the registered benchmark for the goal to apply to it.
    return ktvbench::RunAndReport(argc, argv, {{"BM_TimeBasedRefresh", 1.5}});
}
