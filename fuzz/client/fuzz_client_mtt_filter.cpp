// The tournament schedule's filter panel and legend under input of any kind, chosen by the first byte (the rest is a
// JSON map), the selector a digit ('0' is 0):
// 0 the filter panel: "setup" (the definitions section: "filters" categories with "type", keys and "buttons" of any
//   kind, colours, "landscape"/"portrait"), "tag" (the container's tag: "resetFiltersOnHide", "viewSetupDataDef"),
//   "counts" (buttons per series, up to 8), "preset" (the stored preset, any kind), then "script" steps {"op", "index",
//   "text", "on", "filter"}: clicks on a series' button (0 buy-in, 1 players, 2 game type, 3 tags), 4 a click on the
//   switch, expander, name search or preset button, 5 a typed name (768), 6 the preset switched (110218), 7 an outside
//   filter, 8 showing or hiding, 9 a disconnection (108992), 10 an orientation change;
// 1 the legend: "config" (the JP PKO switch, any kind), "parts" (a bit per object present), then "script" steps: 0 the
//   expand button's click, 1 another object's click, 2 showing or hiding, 3 an orientation change.
// Never a crash or undefined behaviour; what is kept of an outside filter has only its keys and the elements of its
// lists; the remembered filter never holds the name; a clicked players or game-type series never has every visible
// button selected; a posted filter is a map; the legend shows exactly one of its faces while shown and is folded
// while hidden.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "client/lobby/gamesSelector/pages/mttGames/schedule/CLobbyGamesSelectorMttScheduleFilterView.h"
#include "client/lobby/gamesSelector/pages/mttGames/schedule/CLobbyGamesSelectorMttScheduleLegendView.h"
#include "framework/app/CBoss.h"
#include "framework/app/CDisplayObjectsCreator.h"
#include "framework/displayobj/text/CEditBox.h"
#include "framework/stage/CStage.h"
#include "framework/tests/displayobj/support/CRecordingWindow.h"
#include "fuzz/support/CFuzzCheck.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/db/tables/settings/CKtvCommonDBAppConfigTable.h"
#include "pokerlib/db/tables/settings/CKtvCommonDBUserSettingsTable.h"
#include "pokerlib/displayobject/controls/CCheckBox2Frame.h"
#include "pokerlib/tests/support/CStubAppDatabase.h"
#include "pokerlib/utils/CKtvPokerCurrencyFormatter.h"
#include "shared/defparser/CKtvDefinitionParser2.h"
#include "shared/variant/CKtvObject.h"

namespace dbread = ktvpokerlib::dbread;

namespace {

// Code after a Check relies on what it has just asserted: CheckRemainder, for one, dereferences an
// iterator right after checking it. So a failed Check must not return to its caller.
constexpr CFuzzCheck Check("fuzz_client_mtt_filter");
// Caps the script, since an input of up to 65536 bytes can hold thousands of steps and each one
// runs the view's handlers.
constexpr size_t MAX_STEPS = 48;
constexpr int MAX_BUTTONS = 8;
using FilterView = CLobbyGamesSelectorMttScheduleFilterView;
using LegendView = CLobbyGamesSelectorMttScheduleLegendView;
using CheckBox = ktvpokerlib::CCheckBox2Frame;

// Serves the two tables the views are fed from. Both are members, so the raw pointers handed out
// stay valid as long as the database, which g_spDatabase holds for the whole process.
class CFuzzDatabase : public ktvpokertest::CStubAppDatabase {
public:
    // Matches the table by the text of its id, not by the pointer's value.
    bool QueryAppDBTable(const char* pszIID, void** ppTable) override
    {
        using namespace ktvpokerlib;
        // Each table is cast to its interface before it becomes a void*. A base may lie at another
        // address than the whole object, and the caller can only turn the void* back into the
        // interface it asked for.
        void* pTable = nullptr;
        if (std::strcmp(pszIID, IKtvCommonDBAppConfigTable::IID) == 0)
            pTable = static_cast<IKtvCommonDBAppConfigTable*>(&config);
        else if (std::strcmp(pszIID, IKtvCommonDBUserSettingsTable::IID) == 0)
            pTable = static_cast<IKtvCommonDBUserSettingsTable*>(&settings);
        // For an unknown id the caller's pointer stays as it was, and only the result tells of the
        // failure.
        if (!pTable)
            return false;
        *ppTable = pTable;
        return true;
    }
    ktvpokerlib::CKtvCommonDBAppConfigTable config;
    ktvpokerlib::CKtvCommonDBUserSettingsTable settings;
};

// Made once and shared by all inputs, so what one input stores is still there for the next unless
// it is removed, as RunPanel does with the preset.
std::shared_ptr<CFuzzDatabase> g_spDatabase;

// A recording window that keeps what was posted to it.
class CPayloadWindow : public ktvtest::CRecordingWindow {
public:
    using CRecordingWindow::CRecordingWindow;
    // Checks the payload at the moment of posting, so a wrong one is caught whichever step led to
    // it. Other message ids pass unchecked, and the base call keeps the recording going.
    void PostDisplayObjectMessage(const std::shared_ptr<libzarn::IDisplayObject>& target, int id,
                                  const CKtvVariant& payload) override
    {
        if (id == FilterView::GM_KTVPOKER_MTT_SCHEDULE_FILTER_CHANGED)
            Check(payload.GetType() == CKtvVariant::Type::MAP, "a posted filter is a map");
        CRecordingWindow::PostDisplayObjectMessage(target, id, payload);
    }
};

// Parses both the raw input and the trees built here. Callers test the result or the object made
// from it, as there is no other sign of a failure.
CKtvVariant ParseText(const std::string& strText)
{
    CKtvVariant value;
    try {
        ktvdefparser::CKtvDefinitionParser2 parser(strText.c_str(), static_cast<int>(strText.size()), {}, {});
        parser.ParseJson(value);
    } catch (...) {
        // A fresh variant is returned because the parser may have filled part of the value before
        // it threw.
        return CKtvVariant();
    }
    return value;
}

// ---- 0: the filter panel

std::string CheckBoxDef(const std::string& strId, bool bThreeState)
{
    // The id is pasted into the JSON without escaping, so it must hold no quotes or backslashes;
    // the callers pass fixed names with at most a number added.
    return R"({"type": "checkbox2frame", "id": ")" + strId + R"(", "width": 30, "height": 20,)" +
           (bThreeState ? R"( "enable3State": true,)" : "") +
           R"( "overlay": [{"type": "text", "text": ""}], "textData": {"indexPattern": "0"}})";
}

// Builds the panel's definition as text. The named controls are fixed, and the input only decides
// how many buttons each series has.
std::string PanelTree(const CKtvVariant& input)
{
    const CKtvVariant* pCounts = dbread::Find(input, "counts");
    // The text ends with a complete check box, so every series button can be added with a comma
    // before it and the list stays valid JSON even when all counts are 0.
    std::string str = R"({"type": "group", "id": "fz", "width": 640, "height": 200, "children": [
        {"type": "group", "id": "fzExpandedViewContainer"}, {"type": "button", "id": "fzButtonActivateFilter"},
        {"type": "button", "id": "fzButtonExpandView"}, {"type": "image", "id": "fzIndicatorExpandView"},
        {"type": "button", "id": "fzButtonNameSearch"}, {"type": "editbox", "id": "fzInputName"},
        {"type": "quad", "id": "fzTourNameActivationIndicator"}, )" +
                      CheckBoxDef("fzButtonPresetOn", false);
    // The order must match the numbers in Series() and the ops 0 to 3 in RunStep. The last one,
    // the tags, is the only series built with three states.
    const char* arrSeries[] = {"BuyIn", "Players", "GameType", "Tag"};
    for (size_t nSeries = 0; nSeries < 4; ++nSeries) {
        // A missing count means 3, and the rest is clamped: "counts" of [2, 99, -1] gives 2 buy-in
        // buttons, 8 for players, none for game type and 3 for tags. The two buy-in ids are then
        // fzButtonBuyIn0 and fzButtonBuyIn1.
        const int nCount = std::clamp(dbread::Int(dbread::At(pCounts ? *pCounts : CKtvVariant(), nSeries), 3), 0,
                                      MAX_BUTTONS);
        for (int n = 0; n < nCount; ++n)
            str += ", " + CheckBoxDef(std::string("fzButton") + arrSeries[nSeries] + std::to_string(n), nSeries == 3);
    }
    return str + "]}";
}

// Every kept key was the outside filter's; a kept list holds only elements of the outside filter's list.
void CheckRemainder(const CKtvVariant& remainder, const CKtvVariant& outside)
{
    // Nothing kept is a valid outcome for an outside filter of any kind, a missing one included.
    if (remainder.GetType() == CKtvVariant::Type::NONE)
        return;
    // This comes before the loop because AsMap() is called on both variants there. An empty map
    // fails too: when no key is left, the remainder must be NONE.
    Check(FilterView::IsNonEmptyMap(remainder) && dbread::IsMap(&outside),
          "what is kept of an outside filter is a map with keys");
    for (const auto& [strKey, spValue] : remainder.AsMap()) {
        const auto itInput = outside.AsMap().find(strKey);
        Check(itInput != outside.AsMap().end() && itInput->second, "a kept key was the outside filter's");
        const CKtvVariant* pInput = itInput->second.get();
        // Unless both values are lists they must be equal as a whole, so a list kept in place of a
        // single value does not pass unless the two compare equal.
        if (!dbread::IsVector(spValue.get()) || !dbread::IsVector(pInput)) {
            Check(*spValue == *pInput, "a kept value is the outside filter's");
            continue;
        }
        // Only membership is tested, not order or repeats. With [1, 2, 3] outside, a kept [2]
        // passes and a kept [4] fails.
        for (const auto& spElement : spValue->AsVector()) {
            const auto& vecInput = pInput->AsVector();
            Check(std::any_of(vecInput.begin(), vecInput.end(), [&](const auto& sp) { return sp && *sp == *spElement; }),
                  "a kept element was in the outside filter's list");
        }
    }
}

// Counts the visible buttons and the selected ones among them; a hidden button counts in neither,
// whatever its state.
void CheckSeries(const FilterView::Buttons& buttons, const CheckBox* pClicked)
{
    size_t nVisible = 0, nSelected = 0;
    for (const auto& spButton : buttons) {
        if (!spButton->GetVisible())
            continue;
        ++nVisible;
        nSelected += spButton->GetSelectedState() ? 1 : 0;
    }
    // The rule needs at least two visible buttons, since a single one that is selected is already
    // the whole series. With three visible, two selected pass and three fail.
    if (pClicked && pClicked->GetVisible() && nVisible >= 2)
        Check(nSelected < nVisible, "a clicked series never has every visible button selected");
}

// Returns a pointer into the given set, so it is valid only as long as that set. Any number other
// than 0, 1 or 2 gives the tags.
const FilterView::Buttons* Series(const FilterView::__SDisplayObjectsSet__& set, int nSeries)
{
    switch (nSeries) {
    case 0:
        return &set.vecBuyInButtons;
    case 1:
        return &set.vecPlayersButtons;
    case 2:
        return &set.vecGameTypeButtons;
    default:
        return &set.vecTagButtons;
    }
}

// Plays a click in its two halves, first on the button and then on the view, and afterwards checks
// the series that have a selection rule.
void ClickSeries(FilterView& view, libzarn::CStage& stage, int nSeries, const CKtvVariant& step)
{
    const FilterView::__SDisplayObjectsSet__* pSet = view.GetCurrentSet();
    if (!pSet)
        return;
    const FilterView::Buttons& buttons = *Series(*pSet, nSeries);
    if (buttons.empty())
        return;
    // The modulo lets any index hit a button: 10 with three buttons is the second one. The test
    // for an empty series above keeps it from dividing by zero.
    CheckBox* pButton = buttons[dbread::UInt(dbread::Find(step, "index")) % buttons.size()].get();
    // A pointer reaches only what is shown.
    if (!view.GetVisible() || !pButton->GetVisible())
        return;
    // The button handles the click before the view hears of it, so the view works with the state
    // the button has afterwards. The stage lock covers only the button's part and is released
    // before the view's handler runs.
    stage.Lock();
    pButton->OnLClickEnd(CKtvVariant());
    stage.Unlock();
    view.OnMessage(pButton, FilterView::ZRM_LCLICK_END, CKtvVariant());
    // Only players and game type are held to the rule; buy-in and tag clicks may leave any
    // selection.
    if (nSeries == 1 || nSeries == 2)
        CheckSeries(buttons, pButton);
}

// Tells the view of a click without running the object's own click handler and without asking
// whether it is visible, unlike ClickSeries.
void ClickOther(FilterView& view, const CKtvVariant& step)
{
    const FilterView::__SDisplayObjectsSet__* pSet = view.GetCurrentSet();
    if (!pSet)
        return;
    // "index" picks by position, so 7 is the name search (7 % 5 = 2). The last entry is the root,
    // a sender that is none of the four buttons. The array holds const pointers because the set is
    // const, hence the cast below for OnMessage.
    const libzarn::IDisplayObject* arrObjects[] = {pSet->spButtonActivateFilter.get(), pSet->spButtonExpandView.get(),
                                                   pSet->spButtonNameSearch.get(), pSet->spButtonPresetOn.get(),
                                                   pSet->spRoot.get()};
    auto* pObject = const_cast<libzarn::IDisplayObject*>(arrObjects[dbread::UInt(dbread::Find(step, "index")) % 5]);
    view.OnMessage(pObject, FilterView::ZRM_LCLICK_END, CKtvVariant());
}

// Runs one script step and then checks the remembered filter. The set is fetched anew for each
// step, as an earlier one may have run the orientation handlers.
void RunStep(FilterView& view, libzarn::CStage& stage, const CKtvVariant& step)
{
    const FilterView::__SDisplayObjectsSet__* pSet = view.GetCurrentSet();
    // Any number becomes one of the eleven steps: 11 is 0 again, and 10 ends in the default
    // branch.
    const int nOp = static_cast<int>(dbread::UInt(dbread::Find(step, "op")) % 11);
    switch (nOp) {
    case 0:
    case 1:
    case 2:
    case 3:
        // Ops 0 to 3 are also the series numbers, so the op is passed on unchanged.
        ClickSeries(view, stage, nOp, step);
        break;
    case 4:
        ClickOther(view, step);
        break;
    case 5:
        if (pSet && pSet->spInputName) {
            // The text goes into the field before the message is sent, because the message carries
            // an empty payload and the view can learn the name only from the field.
            pSet->spInputName->SetText(dbread::String(dbread::Find(step, "text")));
            view.OnMessage(pSet->spInputName.get(), FilterView::ZRM_EN_CHANGE, CKtvVariant());
        }
        break;
    case 6:
        if (pSet && pSet->spButtonPresetOn) {
            const bool bOn = dbread::Bool(dbread::Find(step, "on"));
            // The button's state and the message's payload are set from the same value, so the
            // view finds them in agreement whichever it reads.
            pSet->spButtonPresetOn->SetSelectedState(bOn);
            view.OnMessage(pSet->spButtonPresetOn.get(), FilterView::ZRM_KTVPOKERLIB_TOGGLE_CHANGED, CKtvVariant(bOn));
        }
        break;
    case 7: {
        const CKtvVariant* pFilter = dbread::Find(step, "filter");
        // Copied before the call, so the check compares with the filter as it was handed over.
        // Without "filter" the view gets null and the copy is empty, which lets CheckRemainder
        // accept only NONE.
        const CKtvVariant outside = pFilter ? CKtvVariant().CopyFrom(*pFilter) : CKtvVariant();
        view.SetupUIByExternalFilterData(pFilter);
        CheckRemainder(view.GetExternalFilter(), outside);
        break;
    }
    case 8:
        view.Show(!view.GetVisible());
        break;
    case 9:
        view.OnMessage(nullptr, FilterView::ZRM_KTVPOKERLIB_XMPP_USER_DISCONNECTED, CKtvVariant());
        break;
    default:
        // Both halves of an orientation change are called in their order and with the same
        // orientation.
        view.OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation(2));
        view.OnOrientationChanged(libzarn::IDevice::eDeviceOrientation(2), &stage);
        break;
    }
    // Checked after every step and not only after a typed name, since a click, a preset switch or
    // hiding can also change what is remembered.
    Check(!view.GetLastAppliedFilter().KeyExists(FilterView::NAME_KEY), "the remembered filter never holds the name");
}

// Builds the tree and its tag, the definitions and the stored preset first, since the view is
// created from them; then shows the view and runs the script.
void RunPanel(const CKtvVariant& input)
{
    // Declared before the stage, which gets its address, so that it is destroyed after it.
    CPayloadWindow window(libzarn::TSize<int>(640, 200));
    auto spStage = std::make_shared<libzarn::CStage>(&window);
    libzarn::CDisplayObjectsCreator* pCreator = libzarn::CBoss::GetInstance()->GetDisplayObjectsCreator();
    CKtvVariant tree = ParseText(PanelTree(input));
    // The tag names the definitions section added below as "fzSetup". The input's own "tag" is
    // laid over it key by key, so it may replace even this name with a value of any kind.
    CKtvVariant tag = ParseText(R"({"viewSetupDataDef": "fzSetup"})");
    if (const CKtvVariant* pTag = dbread::Find(input, "tag"); dbread::IsMap(pTag)) {
        for (const auto& [strKey, spValue] : pTag->AsMap())
            tag.AsMap()[strKey] = std::make_shared<CKtvVariant>(CKtvVariant().CopyFrom(*spValue));
    }
    tree.AddToMap("tag", std::move(tag));
    auto spTree = pCreator->CreateDisplayObjectFromDefWithChildren(tree);
    if (!spTree)
        return;
    spStage->AddChild(spTree, true);
    CKtvVariant definitions(CKtvVariant::VariantMap{});
    if (const CKtvVariant* pSetup = dbread::Find(input, "setup"))
        definitions.AddToMap("fzSetup", CKtvVariant().CopyFrom(*pSetup));
    // Built over the address of the definitions' map, so the section is added first, and the map
    // is declared earlier to outlive both this object and the view.
    CKtvObject object(&definitions.AsMap());
    // The settings outlive a single input. Without this a preset from an earlier input would stay,
    // and a crash could not be repeated from its own input alone.
    g_spDatabase->settings.RemoveKey(FilterView::PRESET_SETTINGS_KEY);
    if (const CKtvVariant* pPreset = dbread::Find(input, "preset"))
        g_spDatabase->settings.SetValue(FilterView::PRESET_SETTINGS_KEY, CKtvVariant().CopyFrom(*pPreset));
    FilterView view;
    if (!view.Create(spStage->GetDisplayObjectPtr("fz"), &object))
        return;
    view.Show(true);
    const CKtvVariant* pScript = dbread::Find(input, "script");
    // A missing script counts as one with no steps, and the size test keeps At() within the list,
    // so its result can be dereferenced.
    for (size_t n = 0; n < dbread::VectorSize(pScript) && n < MAX_STEPS; ++n)
        RunStep(view, *spStage, *dbread::At(*pScript, n));
    // Gives every created panel a final hide, so scripts without a step 8 reach that path too.
    view.Show(false);
}

// ---- 1: the legend

void CheckLegend(const LegendView& legend)
{
    const LegendView::__SDisplayObjectsSet__* pSet = legend.GetCurrentSet();
    // While hidden, only the folded state matters; the faces' own visibility is not looked at.
    if (!legend.GetVisible()) {
        Check(!legend.IsExpanded(), "a hidden legend is folded");
        return;
    }
    // "parts" may have left out either container, and the rule needs both. Comparing with != fails
    // when both are shown as well as when neither is.
    if (pSet && pSet->spExpandedViewContainer && pSet->spClosedViewContainer)
        Check(pSet->spExpandedViewContainer->GetVisible() != pSet->spClosedViewContainer->GetVisible(),
              "a shown legend shows one face");
}

void RunLegend(const CKtvVariant& input)
{
    CPayloadWindow window(libzarn::TSize<int>(320, 240));
    auto spStage = std::make_shared<libzarn::CStage>(&window);
    // Bit n keeps entry n of the list below: 5 is binary 101 and keeps the expanded container and
    // the expand button. The default 0xFF covers all six entries.
    const uint32_t uParts = dbread::UInt(dbread::Find(input, "parts"), 0xFF);
    // The indicator's id appears twice, as an image and as a quad, so the bits can give the legend
    // either kind, both or none.
    const char* arrParts[] = {R"({"type": "group", "id": "lzExpandedViewContainer"})",
                              R"({"type": "group", "id": "lzClosedViewContainer"})",
                              R"({"type": "button", "id": "lzButtonExpand"})",
                              R"({"type": "image", "id": "lzExpandedIndicator"})",
                              R"({"type": "quad", "id": "lzExpandedIndicator"})",
                              R"({"type": "image", "id": "lzIndicatorJpPko"})"};
    // The legend's group sits inside a page, which serves as the parent view and as the foreign
    // sender in step 1.
    std::string str = R"({"type": "group", "id": "lzPage", "children": [{"type": "group", "id": "lz", "children": [)";
    bool bFirst = true;
    for (size_t n = 0; n < std::size(arrParts); ++n) {
        if ((uParts & (1u << n)) == 0)
            continue;
        // The comma depends on what was kept so far, not on n, because the first entries may be
        // left out.
        str += (bFirst ? "" : ", ") + std::string(arrParts[n]);
        bFirst = false;
    }
    str += "]}]}";
    auto spTree = libzarn::CBoss::GetInstance()->GetDisplayObjectsCreator()->CreateDisplayObjectFromDefWithChildren(
        ParseText(str));
    if (!spTree)
        return;
    spStage->AddChild(spTree, true);
    if (const CKtvVariant* pConfig = dbread::Find(input, "config"))
        g_spDatabase->config.AddCustomParameter(LegendView::SHOW_JP_PKO_CONFIG_KEY, CKtvVariant().CopyFrom(*pConfig));
    LegendView legend;
    // The legend gets a raw pointer; the tree is declared earlier and held to the end of the
    // function, so it outlives the legend.
    legend.SetParentView(spTree.get());
    if (!legend.Create(spStage->GetDisplayObjectPtr("lz"), nullptr))
        return;
    const CKtvVariant* pScript = dbread::Find(input, "script");
    for (size_t n = 0; n < dbread::VectorSize(pScript) && n < MAX_STEPS; ++n) {
        const LegendView::__SDisplayObjectsSet__* pSet = legend.GetCurrentSet();
        switch (dbread::UInt(dbread::Find(*dbread::At(*pScript, n), "op")) % 4) {
        case 0:
            // The sender is null when there is no set or "parts" left the button out, so the
            // legend must cope with a click from nobody.
            legend.OnMessage(pSet ? pSet->spButtonExpand.get() : nullptr, LegendView::ZRM_LCLICK_END, CKtvVariant());
            break;
        case 1:
            legend.OnMessage(spTree.get(), LegendView::ZRM_LCLICK_END, CKtvVariant());
            break;
        case 2:
            legend.Show(!legend.GetVisible());
            break;
        default:
            legend.OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation(2));
            legend.OnOrientationChanged(libzarn::IDevice::eDeviceOrientation(2), spStage.get());
            break;
        }
        CheckLegend(legend);
    }
}

} // namespace

// libFuzzer calls this once before the first input, so everything set up here is shared by all
// runs.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance();
    if (pBoss && !pBoss->GetDisplayObjectsCreator())
        pBoss->SetDisplayObjectsCreator(new libzarn::CDisplayObjectsCreator());
    libzarn::CDisplayObjectsCreator* pCreator = pBoss->GetDisplayObjectsCreator();
    // The panel's check boxes are made by type name, so the type must be registered before the
    // first tree is built; the test avoids registering it twice.
    if (!pCreator->IsObjectRegisteredByType(CheckBox::TYPE_NAME))
        pCreator->Register(CheckBox::TYPE_NAME, &CheckBox::CreateWithInit);
    g_spDatabase = std::make_shared<CFuzzDatabase>();
    // The factory and g_spDatabase share one database, so what RunPanel and RunLegend write there
    // is what code asking the factory finds.
    CKtvPokerLibApplicationFactory::SetAppDatabase(g_spDatabase);
    auto spFormatter = std::make_shared<ktvpokerlib::CKtvPokerCurrencyFormatter>(
        ParseText(R"({"euro": {"default": {"currency": "EUR{amount}"}}})"));
    spFormatter->Setup("en_US");
    CKtvPokerLibApplicationFactory::SetPokerCurrencyFormatter(spFormatter);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    // The shortest input is the selector and one byte of JSON; the upper limit keeps a single run
    // short.
    if (nSize < 2 || nSize > 65536)
        return 0;
    const CKtvVariant input = ParseText(std::string(reinterpret_cast<const char*>(pData + 1), nSize - 1));
    if (!dbread::IsMap(&input))
        return 0;
    // The cast wraps bytes below '0' instead of leaving them negative: '/' gives 255, which is
    // odd, so it runs the legend. Every even byte runs the panel.
    if (static_cast<uint8_t>(pData[0] - '0') % 2 == 0)
        RunPanel(input);
    else
        RunLegend(input);
    return 0;
}
