// The flip game's prize ladder on a layout-mode stage of the headless root window, ten tickets of the test
// definition: the ladder's layout pass (its initial state asked for and the stage laid out, the ladder spacing its
// tickets on the layout event) against a bare pass that sets the same ten margins on ten tickets of the same
// definition and lays the stage out. The prize table's list: binding a recycled item of a ten-prize tier (its two
// texts and two progress bars) against setting the same texts and progress on the item's children directly, the
// item bound again to its own row, and recycled between two rows as a scrolled list does. A binding hands the
// item back to the list as an owning pointer (the list keeps what it is given), so the bare binding hands back its
// item too: without that copy of a shared pointer (an atomic count up and down) the bare side did less than any
// binding must. What the binding does beyond it is the tier's prize count and record look-up, the item's parts
// found in the last resolved entry, and a still level's progress read at the records' change count.

#include <memory>
#include <string>
#include <vector>

#include "bench/PairedRatio.h"
#include "client/games/tumblo/CKtvTumbloPrizeLadderCtrl.h"
#include "client/games/tumblo/CKtvTumbloPrizeTableCtrl.h"
#include "client/games/tumblo/CKtvTumbloPrizeTableCtrlListDataProvider.h"
#include "client/games/tumblo/data/CKtvTumbloPromoGameDataStorage.h"
#include "framework/app/CBoss.h"
#include "framework/app/CDisplayObjectsCreator.h"
#include "framework/displayobj/CDisplayObject.h"
#include "framework/displayobj/images/IProgressBar.h"
#include "framework/displayobj/text/ITextField.h"
#include "framework/stage/CStage.h"
#include "framework/window/IWindow.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/tests/platform/support/CHeadlessFramework.h"
#include "shared/variant/CKtvObject.h"

namespace {

constexpr const char* LADDER_PASS_NAME = "FlipLadderLayoutPass";
constexpr const char* TABLE_ITEM_NAME = "FlipTableRecycledItem";
constexpr const char* TABLE_ROWS_NAME = "FlipTableItemRecycledBetweenRows";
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

// The storage with the ten-prize tier's login taken and that tier chosen.
void TakeTenPrizeLogin(ketra_tumblo::CKtvTumbloPromoGameDataStorage& storage)
{
    storage.Parse(Json(LoginText()));
    storage.SetManualGameRoundTier(0);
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
    TakeTenPrizeLogin(storage);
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

constexpr const char* TABLE_CONNECTED_ITEM = R"({"type": "group", "width": 300, "height": 80, "children": [
    {"type": "group"}, {"type": "progressbar", "width": 100, "height": 10}, {"type": "group"},
    {"type": "progressbar", "width": 5, "height": 20},
    {"type": "text", "width": 100, "height": 20}, {"type": "text", "width": 100, "height": 20}]})";

// bBetweenRows: the item is bound to rows 3 and 4 in turn (the bare side sets their prizes in turn), else to row 3.
void BindRecycledTableItem(benchmark::State& state, bool bBetweenRows)
{
    libzarn::IWindow* pWindow = ktvpokertest::CHeadlessFramework::RootWindow();
    libzarn::CDisplayObjectsCreator* pCreator = libzarn::CBoss::GetInstance()->GetDisplayObjectsCreator();
    libzarn::CStage* pStage = pWindow && pCreator ? MakeStage(pWindow) : nullptr;
    if (!pStage) {
        state.SkipWithError("no stage");
        return;
    }
    ketra_tumblo::CKtvTumbloPromoGameDataStorage storage;
    TakeTenPrizeLogin(storage);
    CKtvObject definitions;
    definitions.SetParameter("tableListDataProviderConfig", Json(R"({"itemsData": {"landscape": {
        "itemConnectedAnimationTicket": "0", "itemConnectedProgressCtrlTicket": "1", "itemConnectedAnimationLine": "2",
        "itemConnectedProgressCtrlLine": "3", "itemConnectedTextPrizeNameMain": "4",
        "itemConnectedTextPrizeNameRest": "5", "itemTextPrizeNameMain": "4", "itemTextPrizeNameRest": "5",
        "itemProgressCtrl": "1", "itemAnimation": "0"}}})"));
    definitions.SetParameter("tableListItemLandscape", Json(TABLE_CONNECTED_ITEM));
    definitions.SetParameter("tableListItemPrizeConnectedLandscape", Json(TABLE_CONNECTED_ITEM));
    auto spContainer = pCreator->CreateDisplayObjectFromDefWithChildren(
        Json(R"({"type": "group", "id": "benchTable", "tag": {"prizeTableListDataProviderPrefix": "tableList"}})"));
    pStage->Lock();
    pStage->AddChild(spContainer, true);
    pStage->Unlock();
    ketra_tumblo::CKtvTumbloPrizeTableCtrl table;
    table.AttachDataStorage(&storage);
    if (!table.Create(spContainer, &definitions)) {
        state.SkipWithError("the table was not made");
        pWindow->RemoveStage(pStage);
        return;
    }
    ketra_tumblo::CKtvTumbloPrizeTableCtrlListDataProvider& provider = *table.GetProvider();
    const std::shared_ptr<libzarn::IDisplayObject> spItem = provider.GetDisplayObject(3, nullptr);
    const std::shared_ptr<libzarn::IDisplayObject> spBare =
        pCreator->CreateDisplayObjectFromDefWithChildren(Json(TABLE_CONNECTED_ITEM));
    if (!spItem || !spBare) {
        state.SkipWithError("no item");
        pWindow->RemoveStage(pStage);
        return;
    }
    // The bare binding: the texts and progress of the same prize set on children already at hand.
    const auto fnText = [&](size_t n) { return dynamic_cast<libzarn::ITextField*>(spBare->GetChildAt(n).get()); };
    const auto fnBar = [&](size_t n) {
        return static_cast<libzarn::IProgressBar*>(
            spBare->GetChildAt(n)->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_PROGRESS_BAR));
    };
    libzarn::ITextField* pMain = fnText(4);
    libzarn::ITextField* pRest = fnText(5);
    libzarn::IProgressBar* pTicket = fnBar(1);
    libzarn::IProgressBar* pLine = fnBar(3);
    const ketra_tumblo::SKtvTumbloPromoGamePrizeTableRecord records[] = {
        storage.GetPrizeTableItem(0, TICKETS - 2 - 3), storage.GetPrizeTableItem(0, TICKETS - 2 - 4)};
    const int nRows = bBetweenRows ? 2 : 1;
    int nSubject = 0;
    int nBare = 0;
    if (!pMain || !pRest || !pTicket || !pLine) {
        state.SkipWithError("the item has not its children");
        pWindow->RemoveStage(pStage);
        return;
    }
    pStage->Lock();
    ktvbench::RunPaired(
        state, [&] { benchmark::DoNotOptimize(provider.GetDisplayObject(3 + nSubject++ % nRows, spItem)); },
        [&] {
            const ketra_tumblo::SKtvTumbloPromoGamePrizeTableRecord& record = records[nBare++ % nRows];
            pMain->SetText(record.strMainName);
            pRest->SetText(record.strRestName);
            pTicket->SetProgressRatio(0.0f);
            pLine->SetProgressRatio(0.0f);
            benchmark::DoNotOptimize(std::shared_ptr<libzarn::IDisplayObject>(spBare));
        });
    pStage->Unlock();
    auto* pBound = dynamic_cast<libzarn::ITextField*>(spItem->GetChildAt(4).get());
    const std::string strBound = pBound ? std::string(pBound->GetText()) : std::string();
    if (strBound != records[0].strMainName.c_str() && strBound != records[1].strMainName.c_str())
        state.SkipWithError("the recycled item was not bound");
    pWindow->RemoveStage(pStage);
}

void FlipTableRecycledItem(benchmark::State& state)
{
    BindRecycledTableItem(state, false);
}

void FlipTableItemRecycledBetweenRows(benchmark::State& state)
{
    BindRecycledTableItem(state, true);
}

} // namespace

BENCHMARK(FlipLadderLayoutPass)->Name(LADDER_PASS_NAME)->UseManualTime();
BENCHMARK(FlipTableRecycledItem)->Name(TABLE_ITEM_NAME)->UseManualTime();
BENCHMARK(FlipTableItemRecycledBetweenRows)->Name(TABLE_ROWS_NAME)->UseManualTime();

int main(int argc, char** argv)
{
    setenv("ALSOFT_DRIVERS", "null", 1);
    ktvpokertest::CHeadlessFramework framework;
    if (!framework.IsUp())
        return 1;
    return ktvbench::RunAndReport(argc, argv,
                                  {{LADDER_PASS_NAME, 1.5}, {TABLE_ITEM_NAME, 1.5}, {TABLE_ROWS_NAME, 1.5}});
}
