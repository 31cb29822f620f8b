// The loyalty brief-info popup against a bare baseline in the same run: rendering a loyalty record of 5 levels with
// 10 step prizes on the current level (bar, indicator, points texts, step markers, the text towards the next prize,
// both level widgets), against the bare reads of the same record's values (goal 3x). Both start from a copy of the
// record, as the popup reads it from the loyalty table.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench/PairedRatio.h"
#include "framework/app/CBoss.h"
#include "framework/app/CDisplayObjectsCreator.h"
#include "framework/stage/CStage.h"
#include "framework/tests/displayobj/support/CRecordingWindow.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/displayobject/bars/CCircleProgressBar.h"
#include "pokerlib/tests/ui/loyalty/support/BriefInfoPopupLayout.h"
#include "pokerlib/ui/loyalty/CKtvPokerLoyaltyBriefInfoPopup.h"
#include "shared/defparser/CKtvDefinitionParser2.h"

namespace {

namespace dbread = ktvpokerlib::dbread;

CKtvVariant Json(const std::string& text)
{
    ktvdefparser::CKtvDefinitionParser2 parser(text.c_str(), static_cast<int>(text.size()), {}, {});
    CKtvVariant value;
    parser.ParseJson(value);
    return value;
}

std::string Record()
{
    std::string strSteps;
    for (int i = 0; i < 10; ++i)
        strSteps += std::string(i ? "," : "") + "[" + std::to_string(i + 1) + R"(, [["Ticket )" + std::to_string(i) +
                    R"("], ["Spins )" + std::to_string(i) + R"("]]])";
    std::string strLevels;
    for (int i = 0; i < 5; ++i)
        strLevels += std::string(i ? "," : "") + R"({"levelUpPoints": )" + std::to_string((i + 1) * 1000) +
                     (i == 2 ? R"(, "stepPrizes": [)" + strSteps + "]" : std::string()) + "}";
    return R"({"loyaltyLevel": 3, "points": 2500, "pointsValueMultiplier": 1.0, "currentStep": 4,
        "pointsToNextStep": 120, "pointsToNextLevel": 500, "rewards": {"loyaltyLevels": [)" + strLevels + "]}}";
}

// A window that drops what the popup posts, so that long runs do not grow a record.
class CQuietWindow : public ktvtest::CRecordingWindow {
public:
    CQuietWindow() : CRecordingWindow(libzarn::TSize<int>(320, 240)) {}
    void PostDisplayObjectMessage(const std::shared_ptr<libzarn::IDisplayObject>&, int, const CKtvVariant&) override {}
};

struct SPopup {
    CQuietWindow window;
    std::shared_ptr<libzarn::CStage> spStage = std::make_shared<libzarn::CStage>(&window);
    ktvpokerlib::CKtvPokerLoyaltyBriefInfoPopup popup;
    CKtvVariant record = Json(Record());

    SPopup()
    {
        libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance();
        if (!pBoss->GetDisplayObjectsCreator())
            pBoss->SetDisplayObjectsCreator(new libzarn::CDisplayObjectsCreator());
        libzarn::CDisplayObjectsCreator* pCreator = pBoss->GetDisplayObjectsCreator();
        pCreator->Register(ktvpokerlib::CCircleProgressBar::TYPE_NAME, ktvpokerlib::CCircleProgressBar::CreateWithInit);
        spStage->SetSize(320, 240);
        auto spContainer = pCreator->CreateDisplayObjectFromDefWithChildren(
            Json(ktvpokertest::BriefInfoPopupDefinition(R"([{"available": true}])")));
        spStage->AddChild(spContainer, true);
        popup.Create(spContainer, nullptr);
        popup.Show(true);
    }
};

// The values the popup shows, read from a copy of the record.
int64_t BareReads(const CKtvVariant& record)
{
    CKtvVariant copy;
    copy.CopyFrom(record);
    int64_t llSum = dbread::Int(dbread::Find(copy, "loyaltyLevel")) + dbread::Int(dbread::Find(copy, "currentStep"));
    llSum += static_cast<int64_t>(dbread::Double(dbread::Find(copy, "points")) *
                                  dbread::Double(dbread::Find(copy, "pointsValueMultiplier"), 1.0));
    llSum += static_cast<int64_t>(dbread::Double(dbread::Find(copy, "pointsToNextStep")));
    const CKtvVariant* pLevels = dbread::Find(*dbread::Find(copy, "rewards"), "loyaltyLevels");
    for (size_t i = 0; i < dbread::VectorSize(pLevels); ++i) {
        const CKtvVariant* pLevel = dbread::At(*pLevels, i);
        llSum += static_cast<int64_t>(dbread::Double(dbread::Find(*pLevel, "levelUpPoints")));
        const CKtvVariant* pSteps = dbread::Find(*pLevel, "stepPrizes");
        for (size_t j = 0; j < dbread::VectorSize(pSteps); ++j) {
            const CKtvVariant* pPrizes = dbread::At(*dbread::At(*pSteps, j), 1);
            for (size_t k = 0; k < dbread::VectorSize(pPrizes); ++k)
                llSum += static_cast<int64_t>(dbread::String(dbread::At(*dbread::At(*pPrizes, k), 0)).size());
        }
    }
    return llSum;
}

void BM_BriefInfoUpdateViewData(benchmark::State& state)
{
    SPopup popup;
    ktvbench::RunPaired(
        state, [&] { popup.popup.ShowLoyaltyData(popup.record); },
        [&] { benchmark::DoNotOptimize(BareReads(popup.record)); });
}
BENCHMARK(BM_BriefInfoUpdateViewData)->UseManualTime();

} // namespace

int main(int argc, char** argv)
{
    return ktvbench::RunAndReport(argc, argv, {{"BM_BriefInfoUpdateViewData", 3.0}});
}
