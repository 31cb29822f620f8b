// The cash-game buy-in popup against bare baselines in the same run:
// - 1,000 slider changes handled by the popup (the amount as a money text into the amount label and the amount
//   box, under the stage lock), against two SetText of ready strings on the same two fields (goal 3x);
// - opening the bound popup with three tickets offered (limits, layout values, texts), against the 31 by-id
//   lookups of a first binding on the same stage (goal 2x).

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "bench/PairedRatio.h"
#include "framework/app/CBoss.h"
#include "framework/app/CDisplayObjectsCreator.h"
#include "framework/displayobj/text/IEditBox.h"
#include "framework/displayobj/text/ITextField.h"
#include "framework/stage/CStage.h"
#include "framework/tests/displayobj/support/CRecordingWindow.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/displayobject/controls/CCheckBox2.h"
#include "pokerlib/displayobject/sliders/CSlider.h"
#include "pokerlib/displayobject/controls/CToggle.h"
#include "pokerlib/tests/ui/buyin/support/CBuyInDatabase.h"
#include "pokerlib/tests/ui/buyin/support/CBuyInTable.h"
#include "pokerlib/tests/ui/buyin/support/CashBuyInDefinition.h"
#include "pokerlib/ui/buyin/CKtvPokerCashGameBuyInPopup.h"
#include "shared/defparser/CKtvDefinitionParser2.h"

namespace {

using ktvpokerlib::CKtvPokerCashGameBuyInPopup;
// Builds a working buy-in popup on a small in-memory stage and times two of its paths, each paired
// with plain stage calls doing comparable work. Each benchmark constructs its own SPopup, which
// fills a test database, builds the layout tree, opens the popup with tickets and keeps direct
// pointers to the fields the baseline writes. The popup and the baseline therefore work on the
// same display objects. The constructor's order matters: control types and database come before
// the tree and popup, and the lookups by id come last.
constexpr int SLIDER_MOVED = CKtvPokerCashGameBuyInPopup::ZRM_KTVPOKERLIB_CASH_BUYIN_SLIDER_MOVED;

// Each entry becomes a full id once the "buyin" prefix is put in front, so "Slider" is looked up
// as "buyinSlider". The number of entries is the baseline's amount of work: adding or dropping one
// shifts the measured ratio.
const char* const SUFFIXES[] = {
    "OutsideTouchArea", "Container", "ButtonClose", "MainMoveableArea", "TicketSelectionContainer",
    "TicketSelector", "TextStakesValue", "TextGameTypeValue", "TicketBalanceContainer", "TextTicketBalanceValue",
    "CashBalanceContainer", "TextCashBalanceValue", "BalanceHiddenIndicator", "PaymentMethodSubLayout",
    "PaymentMethodCashButton", "PaymentMethodTicketButton", "SliderContainer", "MinBuyInContainer",
    "MaxBuyInContainer", "TextMinBuyInValue", "TextMaxBuyInValue", "Slider", "ValueContainer", "InputValueText",
    "InputValue", "ButtonBuyIn", "ButtonDeposit", "AutoTopUpContainer", "AutoTopUpToggle", "AutoTopUpStatusText",
    "BottomInfoText"};

// A parse error leaves here as an exception that nothing in this program catches, so the JSON
// literals passed in have to be well formed.
CKtvVariant Json(const std::string& text)
{
    ktvdefparser::CKtvDefinitionParser2 parser(text.c_str(), static_cast<int>(text.size()), {}, {});
    CKtvVariant value;
    parser.ParseJson(value);
    return value;
}

// A window that drops what the popup posts, so that long runs do not grow a record.
class CQuietWindow : public ktvtest::CRecordingWindow {
public:
    CQuietWindow() : CRecordingWindow(libzarn::TSize<int>(320, 240)) {}
    void PostDisplayObjectMessage(const std::shared_ptr<libzarn::IDisplayObject>&, int, const CKtvVariant&) override {}
};

// Member order carries lifetimes: the stage is given the window's address and the popup the
// table's, so window and table are declared first and destroyed last. The three raw pointers refer
// to objects in the stage's tree and own nothing.
struct SPopup {
    std::shared_ptr<ktvpokertest::CBuyInDatabase> spDatabase = std::make_shared<ktvpokertest::CBuyInDatabase>();
    CQuietWindow window;
    std::shared_ptr<libzarn::CStage> spStage = std::make_shared<libzarn::CStage>(&window);
    ktvpokertest::CBuyInTable table;
    std::unique_ptr<CKtvPokerCashGameBuyInPopup> upPopup;
    libzarn::IDisplayObject* pSlider = nullptr;
    libzarn::ITextField* pLabel = nullptr;
    libzarn::IEditBox* pBox = nullptr;
    std::vector<CKtvVariant> vecValues;
    std::vector<std::string> vecIds;
    // Two different texts, so that consecutive SetText calls in the baseline do not hand a field
    // the string it was just given.
    TKtvString<char> strA = "2500,00 EUR", strB = "2505,00 EUR";

    SPopup()
    {
        libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance();
        // The creator lives in a process-wide singleton, so only the first SPopup makes one and
        // later ones reuse it.
        if (!pBoss->GetDisplayObjectsCreator())
            pBoss->SetDisplayObjectsCreator(new libzarn::CDisplayObjectsCreator());
        libzarn::CDisplayObjectsCreator* pCreator = pBoss->GetDisplayObjectsCreator();
        // The layout is built by type name, so these controls are registered before the definition
        // is turned into objects.
        pCreator->Register(ktvpokerlib::CSlider::TYPE_NAME, ktvpokerlib::CSlider::CreateWithInit);
        pCreator->Register(ktvpokerlib::CToggle::TYPE_NAME, ktvpokerlib::CToggle::CreateWithInit);
        pCreator->Register(ktvpokerlib::CCheckBox2::TYPE_NAME, ktvpokerlib::CCheckBox2::CreateWithInit);
        spDatabase->m_cashGames.Update(
            Json(R"({"cashgames":[[101,"Bellatrix","trad","Texas","NL",5,10,2000,10000,0,"",0]]})"));
        spDatabase->m_balance.Update(Json(R"({"balance":{"currency":"EUR","eur":500000}})"));
        CKtvPokerLibApplicationFactory::SetAppDatabase(spDatabase);
        spStage->SetSize(320, 240);
        auto spContainer =
            pCreator->CreateDisplayObjectFromDefWithChildren(Json(ktvpokertest::CashBuyInDefinition("buyin")));
        spStage->AddChild(spContainer, true);
        upPopup = std::make_unique<CKtvPokerCashGameBuyInPopup>(&table);
        // definitions is made from the address of the map inside items, so items has to stay alive
        // through Create.
        CKtvVariant items;
        items.AddToMap("cgTicketsItemObjLandscape", Json("{}"));
        CKtvObject definitions(&items.AsMap());
        upPopup->Create(spContainer, &definitions);
        // This leaves the popup open with its tickets; a benchmark that times the opening has to
        // hide it first.
        upPopup->ShowOneStepBuyin(Json(R"({"tickets":[{"ticketid":5,"currentvalue":2500,"startvalue":3000},
                                                     {"ticketid":6,"currentvalue":4000,"startvalue":4000},
                                                     {"ticketid":7,"currentvalue":9000,"startvalue":9000}]})"),
                                  0);
        // Lookups by id work only after the tree is on the stage. The label and box results are
        // used at once, without a null check, so the definition must hold both ids with these
        // interfaces.
        pSlider = spStage->GetDisplayObject(std::string("buyinSlider"));
        pLabel = static_cast<libzarn::ITextField*>(spStage->GetDisplayObject(std::string("buyinInputValueText"))
                                                       ->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_TEXT_FIELD));
        pBox = static_cast<libzarn::IEditBox*>(spStage->GetDisplayObject(std::string("buyinInputValue"))
                                                   ->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_EDIT_BOX));
        // Steps of 5 run from 2000 to 4995 and wrap at i = 600, ending at 3995 for i = 999. No
        // value equals the one before it, not even when the next pass starts again at 2000, so the
        // popup gets a changed amount with each message.
        for (int i = 0; i < 1000; ++i)
            vecValues.emplace_back(static_cast<long long>(2000 + 5 * (i % 600)));
        // The ids are joined here, so that the timed loop measures lookups and not string
        // building.
        for (const char* pszSuffix : SUFFIXES)
            vecIds.push_back(std::string("buyin") + pszSuffix);
    }
    // The popup goes first, while the application database is still set; the factory is reset
    // after it. The stage and window follow as ordinary members.
    ~SPopup()
    {
        upPopup.reset();
        CKtvPokerLibApplicationFactory::Reset();
    }
};

void BM_SliderChanges(benchmark::State& state)
{
    SPopup popup;
    ktvbench::RunPaired(
        state,
        [&] {
            // The message goes straight to the popup's handler with the slider as sender, so
            // moving the slider object itself is not part of the time.
            for (const CKtvVariant& value : popup.vecValues)
                popup.upPopup->OnMessage(popup.pSlider, SLIDER_MOVED, value);
        },
        [&] {
            for (size_t i = 0; i < popup.vecValues.size(); ++i) {
                // Locking once per value, not once around the loop, matches the popup, which takes
                // the lock for each change it handles.
                popup.spStage->Lock();
                popup.pLabel->SetText(i % 2 ? popup.strA : popup.strB);
                popup.pBox->SetText(i % 2 ? popup.strA : popup.strB);
                popup.spStage->Unlock();
            }
        });
}
// With manual time the library counts only what is reported through the state, so the measuring is
// left to RunPaired.
BENCHMARK(BM_SliderChanges)->UseManualTime();

void BM_OpenWithTickets(benchmark::State& state)
{
    SPopup popup;
    // The constructor left the popup open. Without this the first Show(true) would meet a popup
    // already shown. The last callback below hides it again for the same reason.
    popup.upPopup->Show(false);
    ktvbench::RunPaired(
        state, [&] { popup.upPopup->Show(true); },
        [&] {
            // DoNotOptimize keeps the compiler from dropping lookups whose results are otherwise
            // unused.
            for (const std::string& strId : popup.vecIds)
                benchmark::DoNotOptimize(popup.spStage->GetDisplayObject(strId));
        },
        [&] { popup.upPopup->Show(false); });
}
BENCHMARK(BM_OpenWithTickets)->UseManualTime();

} // namespace

int main(int argc, char** argv)
{
    // The names must equal the registered benchmark names, as they tie each goal ratio to its
    // result.
    return ktvbench::RunAndReport(argc, argv, {{"BM_SliderChanges", 3.0}, {"BM_OpenWithTickets", 2.0}});
}
