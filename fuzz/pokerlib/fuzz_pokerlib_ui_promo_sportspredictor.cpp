// Fuzzes what the sports predictor page and predictions view read from the server and from configuration. The first
// byte chooses the input (its value modulo 3); the rest is JSON:
//   0  a campaign on a generated layout: {"layout": [slots, options, teams, unload delay], "category": text,
//      "type": prediction type, "now": the clock, "legs": [{"events": [{"result", "selection", "confirmed",
//      "eventTime", "teams": [...]}...], "settled": bool}...], "steps": [["pick", event, option], ["confirm"],
//      ["ok"], ["fail"], ["leg", n], ["received", n], ["updated"], ["hide"], ["show"], ["logout"]...]}
//   1  a view configuration of any shape ("viewLayoutCreateData", "eventItemChildrenPatterns" with "container" of
//      any length, property blocks of any kind, "delayAssetsUnloading" of any value) under the campaign of 0
//   2  the page's mission: {"mission": {"missionId", "legIndex", "completed", "expires", "current", "max", "step",
//      "stepParams"}, "now": the clock, "legs": a count, "ticks": timer ticks with clock steps}
// Checks: no abort or UB; "setLeg" is never asked for while a confirmation is awaited; the picks of a leg stay one per
// event and within the options shown; the unloading delay stays within 0 … 3600 s; the countdown's digit cells show
// only digits or blanks.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "framework/app/CBoss.h"
#include "framework/app/CDisplayObjectsCreator.h"
#include "framework/app/FrameworkMessageIds.h"
#include "fuzz/support/CFuzzCheck.h"
#include "fuzz/support/CFuzzJson.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/displayobject/controls/CDigitalDigitCell.h"
#include "pokerlib/tests/platform/support/CHeadlessFramework.h"
#include "pokerlib/tests/support/CViewHarnessModule.h"
#include "pokerlib/tests/ui/promotions/sportspredictor/support/CFakeSportsPredictorItem.h"
#include "pokerlib/tests/ui/promotions/sportspredictor/support/SportsPredictorDefinitions.h"
#include "pokerlib/ui/promotions/sportspredictor/CSportsPredictorPromoPredictionsView.h"
#include "pokerlib/ui/promotions/sportspredictor/CSportsPredictorPromoViewPage.h"
#include "pokerlib/utils/CDateTimeUtil.h"
#include "shared/variant/CKtvObject.h"

namespace {

namespace dbread = ktvpokerlib::dbread;
namespace spdef = ktvpokertest::sportspredictor;
using ktvpokertest::CFakeSportsPredictorItem;
using ktvpokertest::CViewHarnessModule;
using View = ktvpokerlib::CSportsPredictorPromoPredictionsView;
using Item = ktvpokerlib::ISportsPredictorPromotionProviderItem;

constexpr CFuzzCheck Check("fuzz_pokerlib_ui_promo_sportspredictor");
// The limit counts the selector byte, so at most 32767 bytes are JSON.
constexpr size_t kMaxInput = 32 * 1024;
// Caps the legs taken from the input and is also the leg count the layout is generated for in
// FuzzView. The two belong together: raising only one would give the item more legs than the
// layout was built for, or the reverse.
constexpr size_t kMaxLegs = 8;
constexpr size_t kMaxEvents = 24;
constexpr size_t kMaxTeams = 6;
constexpr size_t kMaxSteps = 64;

// Gives a reference in every case: when the input is no map or lacks the key, it is the shared
// empty variant. Lookups can therefore be chained without tests, as in At(Part(input, "legs"), 0).
// The reference points into the input, which has to outlive it.
const CKtvVariant& Part(const CKtvVariant& input, const char* pszKey)
{
    const CKtvVariant* pValue = dbread::IsMap(&input) ? dbread::Find(input, pszKey) : nullptr;
    return pValue ? *pValue : CKtvVariant::ms_varEmpty;
}

// The list counterpart of Part. A value that is no list, or a position that finds nothing, gives
// the shared empty variant.
const CKtvVariant& At(const CKtvVariant& list, size_t n)
{
    const CKtvVariant* pValue = dbread::IsVector(&list) ? dbread::At(list, n) : nullptr;
    return pValue ? *pValue : CKtvVariant::ms_varEmpty;
}

// Clamps in 64 bits before narrowing to int, so a value read as 5000000000 with the range 0 to
// 1000 becomes 1000 instead of wrapping to some other number. The default is returned as it is,
// without clamping.
int Bounded(const CKtvVariant& value, int nMin, int nMax, int nDefault)
{
    return dbread::IsNumber(&value) ? static_cast<int>(std::clamp<int64_t>(dbread::Int64(&value), nMin, nMax)) : nDefault;
}

// Limits only how much is copied, not what: selections, results, times and team ids go into the
// item unchecked, because coping with odd server values is what the view is tested for. Ten legs
// in the input give eight in the item.
void FillLegs(CFakeSportsPredictorItem& item, const CKtvVariant& input)
{
    const CKtvVariant& legs = Part(input, "legs");
    for (size_t l = 0; l < std::min(kMaxLegs, dbread::VectorSize(&legs)); ++l) {
        CFakeSportsPredictorItem::SLeg leg;
        const CKtvVariant& source = At(legs, l);
        leg.bSettled = dbread::Bool(&Part(source, "settled"));
        const CKtvVariant& events = Part(source, "events");
        for (size_t e = 0; e < std::min(kMaxEvents, dbread::VectorSize(&events)); ++e) {
            const CKtvVariant& event = At(events, e);
            Item::SPredictionData data;
            data.confirmed = dbread::Bool(&Part(event, "confirmed"));
            // The fallback of -1 is a negative selection, the same sign that CheckPicks reads as
            // no pick, so an event without this key does not start with option 0 chosen.
            data.selection = dbread::Int(&Part(event, "selection"), -1);
            data.result = dbread::Int(&Part(event, "result"), -1);
            data.eventTime = dbread::UInt64(&Part(event, "eventTime"));
            const CKtvVariant& teams = Part(event, "teams");
            for (size_t t = 0; t < std::min(kMaxTeams, dbread::VectorSize(&teams)); ++t)
                data.teams.push_back(dbread::Int(&At(teams, t)));
            leg.events.push_back(std::move(data));
        }
        item.vecLegs.push_back(std::move(leg));
    }
    // The type is tested before AsString is called. A category that is missing, a number or a list
    // becomes football, while a string of any content is passed on.
    item.strCategory = Part(input, "category").GetType() == CKtvVariant::Type::STRING
                           ? Part(input, "category").AsString().c_str()
                           : "football";
    item.nType = dbread::Int(&Part(input, "type"));
}

// Runs after every step. An empty list of picks is accepted beside the one with an entry per leg.
void CheckPicks(const View& view, size_t nLegs)
{
    const auto& vecPicks = view.GetPicks();
    Check(vecPicks.size() == nLegs || vecPicks.empty(), "one pick list per leg");
    // Without a current set there are no shown events to compare with, so only the count above is
    // checked.
    if (!view.GetCurrentSet())
        return;
    for (const auto& leg : vecPicks) {
        for (size_t e = 0; e < leg.size(); ++e) {
            // Negative means no pick. It has to be skipped before the cast below, where -1 would
            // turn into the largest size_t and fail the option check.
            if (leg[e] < 0)
                continue;
            // Comes before the option check because that one indexes vecEventItems with e. All
            // legs are held against the one current set, so with two event items shown, a pick at
            // position 2 of any leg fails here.
            Check(e < view.GetCurrentSet()->vecEventItems.size(), "a pick on a shown event");
            Check(static_cast<size_t>(leg[e]) < view.GetCurrentSet()->vecEventItems[e].vecPredictionItems.size(),
                  "a pick on a shown option");
        }
    }
}

// Plays one script step, using real clicks where a button exists and direct calls where none does.
// An unknown kind, or a kind that needs a set while there is none, only pumps the harness.
void Step(View& view, CFakeSportsPredictorItem& item, CViewHarnessModule& harness, const CKtvVariant& step)
{
    const TKtvString<char> strKind = dbread::String(&At(step, 0));
    const auto* pSet = view.GetCurrentSet();
    if (strKind == "pick" && pSet) {
        // Bounded keeps the number at 0 or above, so the cast to size_t cannot wrap. The upper
        // limit of 1000 lies beyond every generated layout (at most 300 slots and 6 options) on
        // purpose, so positions that are not shown occur too.
        const size_t nEvent = static_cast<size_t>(Bounded(At(step, 1), 0, 1000, 0));
        const size_t nOption = static_cast<size_t>(Bounded(At(step, 2), 0, 1000, 0));
        // A shown option is clicked, and any other position goes straight to SelectPredictionItem.
        // With three options, ["pick", 0, 1] on a shown event is a click, while ["pick", 0, 7]
        // asks for option 7, which CheckPicks must not find among the picks afterwards.
        if (nEvent < pSet->vecEventItems.size() && nOption < pSet->vecEventItems[nEvent].vecPredictionItems.size())
            view.OnMessage(pSet->vecEventItems[nEvent].vecPredictionItems[nOption].spRoot.get(), libzarn::ZRM_LCLICK_END,
                           CKtvVariant());
        else
            view.SelectPredictionItem(view.GetSelectedLeg(), static_cast<int32_t>(nEvent), static_cast<int32_t>(nOption));
    } else if (strKind == "confirm" && pSet) {
        // Both values are read before the click, since the click may change them. If one
        // confirmation is recorded and still awaited, the count has to be 1 after the click as
        // well; if none is awaited, it may grow.
        const bool bWaiting = view.IsWaitingForConfirmation();
        const size_t nBefore = item.vecConfirms.size();
        view.OnMessage(pSet->spButtonConfirm.get(), libzarn::ZRM_LCLICK_END, CKtvVariant());
        Check(!bWaiting || item.vecConfirms.size() == nBefore, "no confirmation while one is awaited");
    } else if (strKind == "ok") {
        // The answers are delivered whether or not a confirmation is awaited, so a script can also
        // send one too early or twice.
        view.OnMessage(nullptr, Item::ZRM_KTVPOKERLIB_SPORTS_PREDICTOR_SET_LEG_OK, CKtvVariant());
    } else if (strKind == "fail") {
        view.OnMessage(nullptr, Item::ZRM_KTVPOKERLIB_SPORTS_PREDICTOR_SET_LEG_FAILED, CKtvVariant());
    } else if (strKind == "updated") {
        view.OnMessage(nullptr, Item::ZRM_KTVPOKERLIB_SPORTS_PREDICTOR_PROMO_UPDATED, CKtvVariant());
    } else if (strKind == "received") {
        // The payload is the step's second element as it stands, of any JSON kind, or the empty
        // variant when it is absent.
        view.OnMessage(nullptr, Item::ZRM_KTVPOKERLIB_SPORTS_PREDICTOR_LEG_RECEIVED, At(step, 1));
    } else if (strKind == "leg" && pSet) {
        const size_t nLeg = static_cast<size_t>(Bounded(At(step, 1), 0, 1000, 0));
        // A button entry can be null, so the position and the pointer are both tested. Otherwise
        // SelectLeg gets the number directly, up to 1000, although the item holds at most eight
        // legs.
        if (nLeg < pSet->vecLegButtons.size() && pSet->vecLegButtons[nLeg])
            view.OnMessage(pSet->vecLegButtons[nLeg].get(), libzarn::ZRM_LCLICK_END, CKtvVariant());
        else
            view.SelectLeg(static_cast<int32_t>(nLeg), true, true);
    } else if (strKind == "hide") {
        view.Show(false);
    } else if (strKind == "show") {
        view.Show(true);
    } else if (strKind == "logout") {
        view.OnMessage(nullptr, View::ZRM_KTVPOKERLIB_XMPP_USER_DISCONNECTED, CKtvVariant());
    }
    harness.Pump();
}

// The item is declared first and so destroyed last, because the view is given its address.
void FuzzView(const CKtvVariant& input, bool bRawConfiguration)
{
    CFakeSportsPredictorItem item;
    FillLegs(item, input);
    const CKtvVariant& layoutPart = Part(input, "layout");
    spdef::SViewLayout layout;
    layout.nLegs = static_cast<int>(kMaxLegs);
    // Slots and events are chosen independently: up to 300 slots against at most 24 events, so a
    // leg may have more events than slots or far fewer. Zero slots also selects the empty
    // container list.
    layout.nSlots = Bounded(At(layoutPart, 0), 0, 300, 2);
    layout.bEmptyContainerList = layout.nSlots == 0;
    layout.nOptions = Bounded(At(layoutPart, 1), 0, 6, 3);
    layout.nTeams = Bounded(At(layoutPart, 2), 0, 4, 2);
    // The whole int range is let through, because limiting the delay is the view's task. A delay
    // of -5 reaches the configuration unchanged, and the check after Bind demands a result from 0
    // to 3600.
    layout.nUnloadDelay = Bounded(At(layoutPart, 3), INT32_MIN, INT32_MAX, 30);
    std::string strDefinitions = spdef::Definitions(layout);
    CKtvObject definitions = CViewHarnessModule::Definitions(strDefinitions);
    CViewHarnessModule harness;
    Check(harness.IsUp(), "a harness");
    harness.Build(spdef::Host());
    // The fixed time is static state that outlives this call, so both exits below set it to 0
    // again. An exit added later has to do the same, or this input's time would still be set when
    // the next one starts.
    ktvpokerlib::CDateTimeUtil::SetFixedTime(dbread::Int64(&Part(input, "now"), 1'800'000'000));
    // These two are declared outside the block that fills them because pDefinitions still points
    // at them when the view is bound.
    CKtvVariant rawDefinitions;
    CKtvObject rawObject;
    CKtvObject* pDefinitions = &definitions;
    if (bRawConfiguration) {
        // The configuration of the input replaces the view's own, beside the generated layouts.
        CKtvVariant parsed = CViewHarnessModule::DefinitionValue(strDefinitions);
        // An input without "config" puts the empty variant here, so a view with no usable
        // configuration is covered too.
        parsed.AddToMap("spvConfig", Part(input, "config"));
        rawDefinitions = parsed;
        // The object is built on the map of the outer rawDefinitions, so the assignment has to
        // come first. The map of parsed would be gone at the end of the block.
        rawObject = CKtvObject(&rawDefinitions.AsMap());
        pDefinitions = &rawObject;
    }
    auto spView = std::make_shared<View>(&item);
    // A refused layout or configuration is an accepted outcome and ends the input.
    if (!harness.Bind(spView, spdef::VIEW_ID, pDefinitions)) {
        ktvpokerlib::CDateTimeUtil::SetFixedTime(0);
        return;
    }
    Check(spView->GetUnloadDelaySeconds() >= 0 && spView->GetUnloadDelaySeconds() <= View::MAX_UNLOAD_DELAY_S,
          "the unloading delay within an hour");
    spView->Show(true);
    harness.Pump();
    const CKtvVariant& steps = Part(input, "steps");
    for (size_t n = 0; n < std::min(kMaxSteps, dbread::VectorSize(&steps)); ++n) {
        Step(*spView, item, harness, At(steps, n));
        CheckPicks(*spView, item.vecLegs.size());
    }
    spView->Show(false);
    harness.Pump();
    ktvpokerlib::CDateTimeUtil::SetFixedTime(0);
}

// Relies on every cell being a CDigitalDigitCell, the class that LLVMFuzzerInitialize makes
// available for the type digitaldigit.
void CheckDigits(const ktvpokerlib::CSportsPredictorPromoViewPage& page)
{
    if (!page.GetCurrentSet())
        return;
    for (const auto& spCell : page.GetCurrentSet()->vecDigitCells) {
        const char c = dynamic_cast<ktvpokerlib::CDigitalDigitCell*>(spCell.get())->GetDigit();
        // Zero is the blank cell; the character '0' is a digit.
        Check(c == 0 || (c >= '0' && c <= '9'), "digit cells show digits or blanks");
    }
}

void FuzzMission(const CKtvVariant& input)
{
    CFakeSportsPredictorItem item;
    // Here "legs" is a number, not the list that FillLegs reads. The legs themselves stay at their
    // default values.
    item.vecLegs.resize(static_cast<size_t>(Bounded(Part(input, "legs"), 0, static_cast<int>(kMaxLegs), 2)));
    const CKtvVariant& mission = Part(input, "mission");
    item.mission.missionId = dbread::UInt(&Part(mission, "missionId"));
    // Nothing ties the mission's numbers together: the leg index may lie outside the legs, and
    // current may exceed max.
    item.mission.legIndex = dbread::Int(&Part(mission, "legIndex"), -1);
    item.mission.completed = dbread::Bool(&Part(mission, "completed"));
    item.mission.expires = dbread::UInt64(&Part(mission, "expires"));
    item.mission.current = dbread::Int(&Part(mission, "current"), -1);
    item.mission.max = dbread::Int(&Part(mission, "max"), -1);
    item.mission.step = dbread::UInt(&Part(mission, "step"));
    const CKtvVariant& params = Part(mission, "stepParams");
    for (size_t n = 0; n < std::min<size_t>(16, dbread::VectorSize(&params)); ++n)
        item.mission.stepParams.push_back(std::make_shared<CKtvVariant>(At(params, n)));
    item.customData = CViewHarnessModule::DefinitionValue(R"({"pageConfigurationDefId": "sppConfig"})");
    CKtvObject definitions = CViewHarnessModule::Definitions(spdef::Definitions());
    CViewHarnessModule harness;
    Check(harness.IsUp(), "a harness");
    harness.Build(spdef::Host());
    int64_t llNow = dbread::Int64(&Part(input, "now"), 1'800'000'000);
    ktvpokerlib::CDateTimeUtil::SetFixedTime(llNow);
    ktvpokerlib::CSportsPredictorPromoViewPage page;
    // Show is reached only if Create succeeds. When either fails, the ticks are skipped, but the
    // pump and the clock reset after the block still run.
    if (page.Create(&item, harness.Find("sppPages"), &definitions) && page.Show(true)) {
        CheckDigits(page);
        const CKtvVariant& ticks = Part(input, "ticks");
        // Each tick moves the clock first and then sends the timer message. Starting at
        // 1800000000, the ticks [60, -120] give 1800000060 and then 1799999940, so the countdown
        // also sees time run backwards.
        for (size_t n = 0; n < std::min<size_t>(16, dbread::VectorSize(&ticks)); ++n) {
            llNow += std::clamp<int64_t>(dbread::Int64(&At(ticks, n)), -1'000'000'000, 1'000'000'000);
            ktvpokerlib::CDateTimeUtil::SetFixedTime(llNow);
            // The set is fetched anew for every tick, and a tick without one only moves the clock.
            if (page.GetCurrentSet())
                page.OnMessage(page.GetCurrentSet()->spMission.get(), ktvpokerlib::CSportsPredictorPromoViewPage::ZRM_TIMER,
                               CKtvVariant());
            CheckDigits(page);
        }
        page.Show(false);
    }
    harness.Pump();
    ktvpokerlib::CDateTimeUtil::SetFixedTime(0);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // Created once for the whole run and never deleted, so it serves every input. It has to be up
    // before the creator is fetched from CBoss.
    static ktvpokertest::CHeadlessFramework* s_pFramework = new ktvpokertest::CHeadlessFramework();
    Check(s_pFramework->IsUp(), "the headless framework starts");
    libzarn::CDisplayObjectsCreator* pCreator = libzarn::CBoss::GetInstance()->GetDisplayObjectsCreator();
    // The type is registered only if the framework has not done so already.
    if (!pCreator->IsObjectRegisteredByType("digitaldigit"))
        pCreator->Register("digitaldigit", &ktvpokerlib::CDigitalDigitCell::CreateWithInit);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    // The lower bound guards the read of the selector byte. A single byte is valid and leaves no
    // JSON to parse, so the fallbacks apply.
    if (nSize < 1 || nSize > kMaxInput)
        return 0;
    const CKtvVariant input = CFuzzJson::Parse(pData + 1, nSize - 1);
    // A first byte of 5 gives 2 and runs the mission; the default branch takes exactly that
    // remainder.
    switch (pData[0] % 3) {
    case 0:
        FuzzView(input, false);
        break;
    case 1:
        FuzzView(input, true);
        break;
    default:
        FuzzMission(input);
        break;
    }
    return 0;
}
