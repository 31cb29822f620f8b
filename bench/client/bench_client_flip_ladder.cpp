// The flip game's prize ladder on a layout-mode stage of the headless root window, ten tickets of the test
// definition: the ladder's layout pass (its initial state asked for and the stage laid out, the ladder spacing its
// tickets on the layout event) against a bare pass that sets the same ten margins on ten tickets of the same
// definition and lays the stage out.

#include <memory>
#include <string>
#include <vector>

#include "bench/PairedRatio.h"
#include "client/games/tumblo/CKtvTumbloPrizeLadderCtrl.h"
#include "client/games/tumblo/data/CKtvTumbloPromoGameDataStorage.h"
#include "framework/app/CBoss.h"
#include "framework/app/CDisplayObjectsCreator.h"
#include "framework/stage/CStage.h"
#include "framework/window/IWindow.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/tests/platform/support/CHeadlessFramework.h"
#include "shared/variant/CKtvObject.h"

namespace {

constexpr const char* LADDER_PASS_NAME = "FlipLadderLayoutPass";
constexpr int TICKETS = 10;
constexpr const char* MARGIN_TOP = "layout_marginTop";

CKtvVariant Json(const std::string& str)
{
    CKtvVariant value;
    ktvpokerlib::dbread::ParseJsonText(str.c_str(), value);
    return value;
}

constexpr const char* TICKET = R"({"type": "framelayout", "width": 200, "height": 40, "layout_size": [200, 40],
    "layout_gravity": "top|left", "layout_marginTop": "0vw", "children": [
    {"type": "quad", "width": 200, "height": 40, "layout_size": [200, 40], "layout_gravity": "top|left"},
    {"type": "text", "width": 100, "height": 10, "layout_size": [100, 10]},
    {"type": "text", "width": 100, "height": 10, "layout_size": [100, 10]}]})";

constexpr const char* CONTAINER = R"({"type": "framelayout", "id": "tumbloPrizeLadderCtrl",
    "layout_size": [300, 500], "layout_gravity": "top|left", "tag": {"configurationId": "ladderConfig"}})";

// The login answer of one tier with ten prizes.
std::string LoginText()
{
    std::string strPrizes;
    for (int p = 1; p <= TICKETS; ++p)
        strPrizes += (p > 1 ? "," : "") + std::string("[") + std::to_string(p) + ",\"" + std::to_string(p * 5) +
                     " EUR\\ncash\"]";
    return R"({"tags": ["login", "ok"], "payLoad": {"tokensAvailable": [3], "prizeTable": [{"maxPosition": )" +
           std::to_string(TICKETS) + R"(, "prizes": [)" + strPrizes + "]}]}}";
}

// A layout-mode stage of the root window, designed 1000 wide.
libzarn::CStage* MakeStage(libzarn::IWindow* pWindow)
{
    auto* pStage = dynamic_cast<libzarn::CStage*>(pWindow->CreateWindowStage());
    if (!pStage)
        return nullptr;
    pStage->SetLayoutDesignedSize(1000, 600);
    pStage->SetLayoutDesignedAspectRatio(1000.0f / 600.0f);
    return pStage;
}

void FlipLadderLayoutPass(benchmark::State& state)
{
    libzarn::IWindow* pWindow = ktvpokertest::CHeadlessFramework::RootWindow();
    libzarn::CDisplayObjectsCreator* pCreator = libzarn::CBoss::GetInstance()->GetDisplayObjectsCreator();
    libzarn::CStage* pLadderStage = pWindow && pCreator ? MakeStage(pWindow) : nullptr;
    libzarn::CStage* pBareStage = pLadderStage ? MakeStage(pWindow) : nullptr;
    if (!pBareStage) {
        state.SkipWithError("no stage");
        return;
    }
    ketra_tumblo::CKtvTumbloPromoGameDataStorage storage;
    storage.Parse(Json(LoginText()));
    storage.SetManualGameRoundTier(0);
    CKtvObject definitions;
    definitions.SetParameter("ticketLandscape", Json(TICKET));
    definitions.SetParameter("ladderConfig", Json(R"({"itemDefPrefix": "ticket", "itemChildrenPatterns": {"landscape": {
        "itemContainerTouchArea": "", "itemTicketImageBackground": "0", "itemTicketTextPrizeMain": "1",
        "itemTicketTextPrizeRest": "2"}}})"));
    auto spContainer = pCreator->CreateDisplayObjectFromDefWithChildren(Json(CONTAINER));
    auto spBare = pCreator->CreateDisplayObjectFromDefWithChildren(Json(CONTAINER));
    std::vector<std::shared_ptr<libzarn::IDisplayObject>> vecBare;
    pLadderStage->Lock();
    pLadderStage->AddChild(spContainer, true);
    pLadderStage->Unlock();
    pBareStage->Lock();
    pBareStage->AddChild(spBare, true);
    for (int i = 0; i < TICKETS; ++i) {
        vecBare.push_back(pCreator->CreateDisplayObjectFromDefWithChildren(Json(TICKET)));
        spBare->AddChild(vecBare.back(), true);
    }
    pBareStage->Unlock();
    std::unique_ptr<ketra_tumblo::CKtvTumbloPrizeLadderCtrl> upLadder =
        ketra_tumblo::CKtvTumbloPrizeLadderCtrl::CreateLadder();
    upLadder->AttachDataStorage(&storage);
    if (!upLadder->Create(spContainer, &definitions) || !upLadder->Show(true) ||
        upLadder->GetTicketsCount() != static_cast<size_t>(TICKETS)) {
        state.SkipWithError("the ladder was not made");
        pWindow->RemoveStage(pBareStage);
        pWindow->RemoveStage(pLadderStage);
        return;
    }
    pLadderStage->Render(nullptr, 1.0f);
    // The margins the ladder's pass gives: the first ticket at the top, the others a stack step apart.
    std::vector<float> vecMargins(TICKETS, 0.0f);
    for (int i = 0; i < TICKETS; ++i) {
        CKtvVariant value;
        upLadder->GetTicket(static_cast<size_t>(i))->spTicket->GetPropertyValue(MARGIN_TOP, value);
        vecMargins[static_cast<size_t>(i)] = value.AsFloat();
    }
    if (vecMargins.back() <= 0.0f)
        state.SkipWithError("the ladder's pass spaced nothing");
    ktvbench::RunPaired(
        state,
        [&] {
            upLadder->SetInitialState();
            pLadderStage->Render(nullptr, 1.0f);
        },
        [&] {
            pBareStage->Lock();
            for (size_t n = 0; n < vecBare.size(); ++n) {
                vecBare[n]->SetPropertyValue(MARGIN_TOP, CKtvVariant(vecMargins[n]));
                vecBare[n]->RequestLayout();
            }
            pBareStage->Unlock();
            pBareStage->Render(nullptr, 1.0f);
        });
    // The timed turn is the ladder's own pass: a ticket moved away is put back by it.
    const auto& spLast = upLadder->GetTicket(TICKETS - 1)->spTicket;
    spLast->SetPropertyValue(MARGIN_TOP, CKtvVariant(0.0f));
    upLadder->SetInitialState();
    pLadderStage->Render(nullptr, 1.0f);
    CKtvVariant value;
    spLast->GetPropertyValue(MARGIN_TOP, value);
    if (value.AsFloat() != vecMargins.back())
        state.SkipWithError("the ladder's pass did not run");
    upLadder.reset();
    pWindow->RemoveStage(pBareStage);
    pWindow->RemoveStage(pLadderStage);
}

} // namespace

BENCHMARK(FlipLadderLayoutPass)->Name(LADDER_PASS_NAME)->UseManualTime();

int main(int argc, char** argv)
{
    setenv("ALSOFT_DRIVERS", "null", 1);
    ktvpokertest::CHeadlessFramework framework;
    if (!framework.IsUp())
        return 1;
    return ktvbench::RunAndReport(argc, argv, {{LADDER_PASS_NAME, 1.5}});
}
