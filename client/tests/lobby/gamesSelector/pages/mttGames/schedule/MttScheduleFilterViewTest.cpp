// The schedule's filter view on a harness stage of its own definition, with the real check boxes and edit box, the
// real user settings and the real currency formatter: the buttons' labels, the filter map each click posts, the
// series that never has every visible button selected, buy-in ranges, include and exclude tags, the outside filter's
// remainder, the preset, the name that is posted but never remembered, the switch, the expander and the
// disconnection.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "client/lobby/gamesSelector/pages/mttGames/schedule/CLobbyGamesSelectorMttScheduleFilterView.h"
#include "client/tests/lobby/gamesSelector/support/CGamesSelectorTestDatabase.h"
#include "framework/app/CBoss.h"
#include "framework/app/CDevice.h"
#include "framework/app/CDisplayObjectsCreator.h"
#include "framework/displayobj/images/IImage.h"
#include "framework/displayobj/DisplayObjectInterfaces.h"
#include "framework/displayobj/text/CEditBox.h"
#include "framework/displayobj/text/ITextField.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/displayobject/controls/CCheckBox2Frame.h"
#include "pokerlib/tests/support/CBroadcastWitness.h"
#include "pokerlib/tests/support/CFrameworkSuite.h"
#include "pokerlib/tests/support/CScopedDefaultLocalizer.h"
#include "pokerlib/tests/support/CViewHarnessModule.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"
#include "pokerlib/utils/CKtvPokerCurrencyFormatter.h"

using ktvpokertest::CViewHarnessModule;
using ktvpokertest::Json;

// Named, not anonymous: the folder's unity batch joins this file with its neighbours.
namespace mttschedulefilterviewtest {

using FilterView = CLobbyGamesSelectorMttScheduleFilterView;
using CheckBox = ktvpokerlib::CCheckBox2Frame;
// The message id under which the harness collects what the view posts; LastPosted and PostedCount
// both filter by it.
constexpr int FILTER_CHANGED = FilterView::GM_KTVPOKER_MTT_SCHEDULE_FILTER_CHANGED;
// The two colours equal the decimal numbers in "mfSetup": 0xFF0000FF is 4278190335 and 0xFFFF0000
// is 4294901760. A change on one side needs the same change on the other.
constexpr uint32_t NAME_NORMAL = 0xFF0000FF;
constexpr uint32_t NAME_ACTIVE = 0xFFFF0000;
constexpr const char* FILTER_FORMATS = R"({"euro": {"default": {"currency": "EUR{amount}"}}})";

// Builds one box with a text overlay, whose content Label reads back. The three-state flag is
// written for the tag buttons alone, since they alone tell included from excluded.
std::string CheckBoxDef(const std::string& strId, bool bThreeState = false)
{
    return R"({"type": "checkbox2frame", "id": ")" + strId + R"(", "width": 40, "height": 20,)" +
           (bThreeState ? R"( "enable3State": true,)" : "") +
           R"( "overlay": [{"type": "text", "text": "", "width": 40, "height": 20}], "textData": {"indexPattern": "0"}})";
}

// The panel: its container "mf" names the setup section and the reset-on-hide flag in its tag.
std::string FilterTree(const std::string& strSection, bool bResetOnHide)
{
    std::string str = R"({"type": "group", "id": "mf", "width": 800, "height": 200, "visible": false,
        "tag": {"viewSetupDataDef": ")" + strSection + R"(", "resetFiltersOnHide": )" +
                      (bResetOnHide ? "true" : "false") + R"(}, "children": [
        {"type": "group", "id": "mfExpandedViewContainer", "width": 100, "height": 50, "visible": false},
        {"type": "button", "id": "mfButtonActivateFilter", "width": 20, "height": 20},
        {"type": "button", "id": "mfButtonExpandView", "width": 20, "height": 20},
        {"type": "image", "id": "mfIndicatorExpandView", "width": 10, "height": 10},
        {"type": "button", "id": "mfButtonNameSearch", "width": 20, "height": 20},
        {"type": "editbox", "id": "mfInputName", "width": 100, "height": 20, "visible": false},
        {"type": "quad", "id": "mfTourNameActivationIndicator", "width": 10, "height": 10},
        )" + CheckBoxDef("mfButtonPresetOn");
    // The number at the end of an id is the button's place in the "buttons" list of its category.
    // The tree holds enough boxes for "mfSetup"; a section with fewer entries, such as
    // "mfNoExclusion" with one players button, leaves boxes over, and the view has to hide them.
    for (int n = 0; n < 4; ++n)
        str += ",\n" + CheckBoxDef("mfButtonBuyIn" + std::to_string(n));
    for (int n = 0; n < 3; ++n)
        str += ",\n" + CheckBoxDef("mfButtonPlayers" + std::to_string(n));
    for (int n = 0; n < 3; ++n)
        str += ",\n" + CheckBoxDef("mfButtonGameType" + std::to_string(n));
    // The tags are three-state boxes: a first click includes, a second excludes and a third
    // returns to neutral.
    for (int n = 0; n < 3; ++n)
        str += ",\n" + CheckBoxDef("mfButtonTag" + std::to_string(n), true);
    return str + "]}";
}

// "mfSetup": every category; "mfNoExclusion": tags without an exclusion key and a single players button;
// "mfSingle": single-choice categories.
constexpr const char* FILTER_DEFINITIONS = R"({
  "mfSetup": {"colorTourNameFilterColorNormal": 4278190335, "colorTourNameFilterColorActive": 4294901760,
    "landscape": {"filters": {
      "buyIn": {"internalKey": "buyIn", "buttons": [
        {"minValue": 0, "maxValue": 100, "textPattern": "{0} - {1}", "formatMoney": true},
        {"minValue": 100, "maxValue": 500, "textPattern": "{0} - {1}", "formatMoney": true},
        {"textPattern": "any"},
        {"minValue": 500, "textPattern": "{0}+{1}", "formatMoney": true}]},
      "players": {"internalKey": "seats", "buttons": [
        {"value": 2, "text": "HU"}, {"value": 6, "textPattern": "{0}-max"}, {"value": 9, "textLangId": "mf.fullRing"}]},
      "gameTypes": {"internalKey": "game", "buttons": [
        {"value": "HoldEm", "textPattern": "{0}"}, {"value": "Omaha", "textPattern": "{0}%s%n{2}{1}"}, "broken"]},
      "tags": {"internalKey": "tags", "internalExclusionKey": "tagsExclude", "buttons": [
        {"values": ["a", "b"], "text": "AB"}, {"values": ["turbo"], "text": "Turbo"}, {"valid": false}]}}}},
  "mfNoExclusion": {"filters": {
      "players": {"internalKey": "seats", "buttons": [{"value": 6, "text": "6"}]},
      "gameTypes": {"internalKey": "tname", "buttons": [{"value": "HoldEm", "text": "H"}]},
      "tags": {"internalKey": "tags", "internalExclusionKey": "tname", "buttons": [{"values": ["a", "b"], "text": "AB"}]}}},
  "mfBoth": {"landscape": {"filters": {"players": {"internalKey": "seats", "buttons": [{"value": 6, "text": "L6"},
                                                                                     {"value": 9, "text": "L9"}]}}},
             "portrait": {"filters": {"players": {"internalKey": "seats", "buttons": [{"value": 9, "text": "P9"}]}}}},
  "mfSingle": {"filters": {
      "buyIn": {"type": "toggle", "internalKey": "buyIn", "buttons": [
        {"minValue": 0, "maxValue": 100}, {"minValue": 100, "maxValue": 500}]},
      "players": {"type": "toggle", "internalKey": "seats", "buttons": [{"value": 6}, {"value": 6}]}}}})";

class MttScheduleFilterViewTest : public ktvpokertest::CFrameworkSuite {
protected:
    void SetUp() override
    {
        CFrameworkSuite::SetUp();
        // The formatter is set up and installed before any view exists, because the money labels
        // are made from it.
        m_spFormatter->Setup("en_US");
        CKtvPokerLibApplicationFactory::SetPokerCurrencyFormatter(m_spFormatter);
        m_localizer.Labels({{"mf.fullRing", "Full ring"}});
        m_upHarness = std::make_unique<CViewHarnessModule>();
        ASSERT_TRUE(m_upHarness->IsUp());
        libzarn::CDisplayObjectsCreator* pCreator = libzarn::CBoss::GetInstance()->GetDisplayObjectsCreator();
        // The creator belongs to the CBoss singleton, so the type may already be registered when a
        // later test gets here. It has to be known before Build meets the first box in the tree.
        if (!pCreator->IsObjectRegisteredByType(CheckBox::TYPE_NAME))
            pCreator->Register(CheckBox::TYPE_NAME, &CheckBox::CreateWithInit);
        // Parsed once per test and kept in a member, because Make binds the view with a pointer to
        // it.
        m_definitions = CViewHarnessModule::Definitions(FILTER_DEFINITIONS);
    }
    void TearDown() override
    {
        // The view goes before the harness whose stage it is bound to. The orientation and the
        // currency formatter are global and are put back last, so the next test does not inherit
        // them.
        m_spView.reset();
        m_upHarness.reset();
        libzarn::CDevice::SetDeviceOrientationForTesting(0);
        CKtvPokerLibApplicationFactory::SetPokerCurrencyFormatter(nullptr);
    }
    // Builds the stage, binds the view to the container "mf" and shows it unless told not to. With
    // bShow false the view stays bound but has never been shown, which the tests of a link
    // arriving before the first showing need. Some expectations depend on the closing Pump, since
    // it lets the work of the showing run before a test looks at the result.
    void Make(const std::string& strSection = "mfSetup", bool bResetOnHide = false, bool bShow = true)
    {
        ASSERT_TRUE(m_upHarness->Build(FilterTree(strSection, bResetOnHide)));
        m_spView = std::make_shared<FilterView>();
        ASSERT_TRUE(m_upHarness->Bind(m_spView, "mf", &m_definitions));
        if (bShow) {
            ASSERT_TRUE(m_spView->Show(true));
        }
        Pump();
    }
    void Pump() { ASSERT_TRUE(m_upHarness->Pump()); }
    // A new stage for the next case of a table.
    void Fresh()
    {
        // The old harness is destroyed before the new one is built; assigning the new one directly
        // would construct it while the old one was still alive. The settings database is left
        // alone, so a preset stored before this call is still there for the next view.
        m_spView.reset();
        m_upHarness.reset();
        m_upHarness = std::make_unique<CViewHarnessModule>();
        ASSERT_TRUE(m_upHarness->IsUp());
    }
    // The cast is not checked, so the id must be that of a check box. The raw pointer must not be
    // used after Fresh, which destroys the stage.
    CheckBox* Box(const std::string& strId) const { return static_cast<CheckBox*>(m_upHarness->Find(strId).get()); }
    // A user's click: a box changes its state as a pointer release does and says so; a button's release is
    // handed to the view as the window hands it on.
    void Click(const std::string& strId)
    {
        const std::shared_ptr<libzarn::IDisplayObject> spObject = m_upHarness->Find(strId);
        if (auto* pBox = dynamic_cast<CheckBox*>(spObject.get())) {
            // The stage is locked while the box changes its state. The lock ends with this block,
            // before Pump runs.
            ktvpokerlib::CKtvStageLock lock(m_upHarness->Stage());
            pBox->OnLClickEnd(CKtvVariant());
        } else {
            // Buttons do not keep a state of their own here, so the release goes straight to the
            // view, with the button as the sender.
            m_spView->OnMessage(spObject.get(), FilterView::ZRM_LCLICK_END, CKtvVariant());
        }
        Pump();
    }
    void SendPreset(bool bOn)
    {
        // The box's state is set first and the message is then sent with the same value, so the
        // view finds both in agreement whichever it reads.
        Box("mfButtonPresetOn")->SetSelectedState(bOn);
        m_spView->OnMessage(Box("mfButtonPresetOn"), FilterView::ZRM_KTVPOKERLIB_TOGGLE_CHANGED, CKtvVariant(bOn));
        Pump();
    }
    // Sets the text and then sends the change message by hand. It does not open the input field,
    // so a test that needs it visible has to show it itself.
    void Type(const char* pszText)
    {
        auto* pInput = static_cast<libzarn::CEditBox*>(m_upHarness->Find("mfInputName").get());
        pInput->SetText(pszText);
        m_spView->OnMessage(pInput, FilterView::ZRM_EN_CHANGE, CKtvVariant());
        Pump();
    }
    // The last filter posted; a text when nothing was posted, equal to no filter.
    CKtvVariant LastPosted() const
    {
        // The text stands for nothing posted. It differs from an empty map, so a comparison with
        // {} fails when the view stayed silent and passes only when an empty filter was really
        // sent.
        const auto vec = m_upHarness->Posted(FILTER_CHANGED);
        return vec.empty() ? CKtvVariant("nothing posted") : vec.back().payload;
    }
    size_t PostedCount() const { return m_upHarness->Posted(FILTER_CHANGED).size(); }
    static std::string Label(CheckBox* pBox)
    {
        auto* pText = static_cast<libzarn::ITextField*>(
            pBox->GetPart(CheckBox::PART_TEXT)->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_TEXT_FIELD));
        // A part without the text interface yields a marker instead of a crash, and the marker
        // cannot be confused with an empty label, which one case expects.
        return pText ? std::string(pText->GetText().c_str()) : "<no text>";
    }
    // Expected money labels come from the same formatter that was installed for the view, so the
    // test checks how the label is put together and not how an amount is written.
    std::string Euro(int64_t llAmount) const
    {
        return m_spFormatter->FormatEuro(llAmount, libzarn::FORMAT_AMOUNT_AUTO).c_str();
    }
    // Reads the settings table itself and not the view's copy, which proves that the preset was
    // really written.
    bool StoredPreset(CKtvVariant& value) { return m_db.Tables().m_settings.GetValue(FilterView::PRESET_SETTINGS_KEY, value); }

    ktvpokertest::CScopedDefaultLocalizer m_localizer;
    ktvclienttest::CGamesSelectorTestDatabase m_db;
    std::shared_ptr<ktvpokerlib::CKtvPokerCurrencyFormatter> m_spFormatter =
        std::make_shared<ktvpokerlib::CKtvPokerCurrencyFormatter>(Json(FILTER_FORMATS));
    std::unique_ptr<CViewHarnessModule> m_upHarness;
    // Declared before m_spView, so it is destroyed after the view that was given its address.
    CKtvObject m_definitions;
    std::shared_ptr<FilterView> m_spView;
};

TEST_F(MttScheduleFilterViewTest, ButtonsAreLabelledFromTheirDefinitionAndHiddenWithoutOne)
{
    Make();
    struct SCase {
        const char* pszId;
        bool bVisible;
        std::string strLabel;
    };
    // The open range has the pattern "{0}+{1}" and no maximum, so {1} becomes nothing and the
    // label ends in the plus sign. The amounts go through Euro because these buttons set
    // formatMoney; the players pattern "{0}-max" takes the plain value 6.
    const std::vector<SCase> vecCases = {
        {"mfButtonBuyIn0", true, Euro(0) + " - " + Euro(100)},
        {"mfButtonBuyIn1", true, Euro(100) + " - " + Euro(500)},
        {"mfButtonBuyIn2", true, ""}, // neither a value nor a range: an empty label
        {"mfButtonBuyIn3", true, Euro(500) + "+"},
        {"mfButtonPlayers0", true, "HU"},
        {"mfButtonPlayers1", true, "6-max"},
        {"mfButtonPlayers2", true, "Full ring"},
        {"mfButtonGameType0", true, "HoldEm"},
        {"mfButtonGameType1", true, "Omaha%s%n{2}"}, // only {0} and {1} are placeholders; nothing is a format
        {"mfButtonGameType2", false, ""},            // an entry that is not a map keeps its place, hidden
        {"mfButtonTag0", true, "AB"},
        {"mfButtonTag2", false, ""},                 // "valid": false
    };
    for (const SCase& c : vecCases) {
        SCOPED_TRACE(c.pszId);
        EXPECT_EQ(Box(c.pszId)->GetVisible(), c.bVisible);
        // A hidden box is not asked for its label, since the definition gives it none.
        if (c.bVisible) {
            EXPECT_EQ(Label(Box(c.pszId)), c.strLabel);
        }
    }
}

TEST_F(MttScheduleFilterViewTest, EachClickPostsTheFilterOfTheSelectedButtons)
{
    struct SCase {
        const char* pszName;
        std::vector<std::string> vecClicks;
        const char* pszFilter;
    };
    // Ranges add up to a list in the order of the buttons, not of the clicks: button 1 is clicked
    // first, yet 0 to 100 is listed first. Seats hold a single value, so with 2 and 6 both
    // selected the later button's 6 is what remains.
    const std::vector<SCase> vecCases = {
        {"two ranges in button order", {"mfButtonBuyIn1", "mfButtonBuyIn0"},
         R"({"buyIn": [{"minValue": 0, "maxValue": 100}, {"minValue": 100, "maxValue": 500}]})"},
        {"an unbounded button adds nothing", {"mfButtonBuyIn2"}, R"({})"},
        {"an open range has its one bound", {"mfButtonBuyIn3"}, R"({"buyIn": [{"minValue": 500}]})"},
        {"the later players button wins", {"mfButtonPlayers0", "mfButtonPlayers1"}, R"({"seats": 6})"},
        {"game type", {"mfButtonGameType1"}, R"({"game": "Omaha"})"},
        {"include", {"mfButtonTag0"}, R"({"tags": ["a", "b"]})"},
        {"exclude on the second click", {"mfButtonTag0", "mfButtonTag0"}, R"({"tagsExclude": ["a", "b"]})"},
        {"neutral on the third", {"mfButtonTag0", "mfButtonTag0", "mfButtonTag0"}, R"({})"},
        {"include and exclude", {"mfButtonTag1", "mfButtonTag0", "mfButtonTag0"},
         R"({"tags": ["turbo"], "tagsExclude": ["a", "b"]})"},
    };
    for (const SCase& c : vecCases) {
        SCOPED_TRACE(c.pszName);
        // A new stage gives each case unselected boxes and an empty record of posted messages, so
        // the count below equals the clicks of this case alone.
        Fresh();
        Make();
        for (const std::string& strId : c.vecClicks)
            Click(strId);
        // One message per click, including a click whose filter is empty, such as the button
        // without a range.
        EXPECT_EQ(PostedCount(), c.vecClicks.size());
        EXPECT_EQ(LastPosted(), Json(c.pszFilter));
        // Equal to the posted filter here because no name has been typed; with a name the two
        // differ.
        EXPECT_EQ(m_spView->GetLastAppliedFilter(), Json(c.pszFilter));
    }
}

TEST_F(MttScheduleFilterViewTest, AnExcludedTagNeedsAnExclusionKeyAndSingleChoiceTakesTheFirstButton)
{
    // In this section the exclusion key of the tags is "tname", which the name search owns, so the
    // tags are treated as having no exclusion key.
    Make("mfNoExclusion");
    Click("mfButtonTag0");
    EXPECT_EQ(LastPosted(), Json(R"({"tags": ["a", "b"]})"));
    // The second click moves the box to excluded. The view still posts, and the filter no longer
    // includes the tags.
    Click("mfButtonTag0");
    EXPECT_EQ(LastPosted(), Json("{}")) << "excluded, but there is no key to write it under";
    // "tname" belongs to the name search: a category configured under it is left out.
    EXPECT_FALSE(Box("mfButtonGameType0")->GetVisible());
    EXPECT_EQ(m_spView->GetCategories().count(FilterView::CATEGORY_GAME_TYPES), 0u);

    Fresh();
    Make("mfSingle");
    // Button 1 is clicked first and button 0 second, yet the filter holds the range of button 0
    // alone, still written as a list with one entry.
    Click("mfButtonBuyIn1");
    Click("mfButtonBuyIn0");
    EXPECT_EQ(LastPosted(), Json(R"({"buyIn": [{"minValue": 0, "maxValue": 100}]})"));
}

TEST_F(MttScheduleFilterViewTest, ASeriesNeverHasAllItsVisibleButtonsSelected)
{
    struct SCase {
        const char* pszSection;
        std::vector<std::string> vecClicks;
        std::vector<bool> vecSelected; // players 0, 1, 2
    };
    // In the first case the third click would leave all three selected, so button 0, the first one
    // other than the clicked button 2, is cleared. In the second case the last click is on button
    // 0, so the search passes over it and clears button 1.
    const std::vector<SCase> vecCases = {
        {"mfSetup", {"mfButtonPlayers0", "mfButtonPlayers1", "mfButtonPlayers2"}, {false, true, true}},
        // The first other visible button gives way, whichever was clicked last.
        {"mfSetup", {"mfButtonPlayers2", "mfButtonPlayers1", "mfButtonPlayers0"}, {true, false, true}},
        {"mfSetup", {"mfButtonPlayers0", "mfButtonPlayers1"}, {true, true, false}},
        // One visible button: there is no other button to give way, and it stays selected.
        {"mfNoExclusion", {"mfButtonPlayers0"}, {true, false, false}},
    };
    for (const SCase& c : vecCases) {
        SCOPED_TRACE(c.vecClicks.back());
        Fresh();
        Make(c.pszSection);
        for (const std::string& strId : c.vecClicks)
            Click(strId);
        // All three boxes exist on the stage in both sections; those without a definition must
        // stay unselected.
        for (int n = 0; n < 3; ++n)
            EXPECT_EQ(Box("mfButtonPlayers" + std::to_string(n))->GetSelectedState(), c.vecSelected[n]) << n;
    }
    // The posted filter belongs to the last case, where the single button stays selected and keeps
    // its seats value.
    EXPECT_EQ(LastPosted(), Json(R"({"seats": 6})"));
}

TEST_F(MttScheduleFilterViewTest, AnOutsideFilterShowsWhatItCanAndPassesTheRestUntilHidden)
{
    Make("mfSetup", false, false);
    // Before the first showing, as the page hands a link on while it shows itself.
    const CKtvVariant outside = Json(R"({"tags": ["a", "b", "c"], "seats": 9, "buyIn": [{"minValue": 0,
        "maxValue": 500}, {"minValue": 7, "maxValue": 50}], "region": "nordic"})");
    // The view is bound but still hidden, so the filter has to be kept until the showing below
    // brings the boxes into line with it.
    m_spView->SetupUIByExternalFilterData(&outside);
    ASSERT_TRUE(m_spView->Show(true));
    Pump();
    // The button for a and b is included because both are in the outside list, and c is left over.
    // The range 0 to 500 covers 0 to 100 and 100 to 500, so both of those buttons are selected and
    // the range is used up. The button from 500 upwards is not covered, and 7 to 50 covers no
    // button.
    EXPECT_EQ(Box("mfButtonTag0")->GetCheck3StateValue(), 1);
    EXPECT_EQ(Box("mfButtonTag1")->GetCheck3StateValue(), 0);
    EXPECT_TRUE(Box("mfButtonPlayers2")->GetSelectedState());
    EXPECT_TRUE(Box("mfButtonBuyIn0")->GetSelectedState());
    EXPECT_TRUE(Box("mfButtonBuyIn1")->GetSelectedState());
    EXPECT_FALSE(Box("mfButtonBuyIn3")->GetSelectedState());
    // What no button can show: the tag c, the range 7 to 50 and the unknown key "region". Seats
    // are missing because the button for 9 took over the whole value.
    EXPECT_EQ(m_spView->GetExternalFilter(),
              Json(R"({"tags": ["c"], "buyIn": [{"minValue": 7, "maxValue": 50}], "region": "nordic"})"));
    EXPECT_EQ(outside, Json(R"({"tags": ["a", "b", "c"], "seats": 9, "buyIn": [{"minValue": 0,
        "maxValue": 500}, {"minValue": 7, "maxValue": 50}], "region": "nordic"})")) << "the caller's filter is not changed";
    // Within a list the values of the buttons come first and the remainder follows, so 7 to 50
    // stands after the two button ranges and c after a and b.
    const CKtvVariant shown = Json(R"({"buyIn": [{"minValue": 0, "maxValue": 100}, {"minValue": 100,
        "maxValue": 500}, {"minValue": 7, "maxValue": 50}], "seats": 9, "tags": ["a", "b", "c"], "region": "nordic"})");
    EXPECT_EQ(LastPosted(), shown);
    // The switch is on after an outside filter too, without a click by the user.
    EXPECT_TRUE(m_upHarness->Find("mfButtonActivateFilter")->GetSelectedState());

    // Unselecting the seats button drops seats: what a button shows is not passed on behind it.
    Click("mfButtonPlayers2");
    EXPECT_EQ(LastPosted(), Json(R"({"buyIn": [{"minValue": 0, "maxValue": 100}, {"minValue": 100,
        "maxValue": 500}, {"minValue": 7, "maxValue": 50}], "tags": ["a", "b", "c"], "region": "nordic"})"));
    ASSERT_TRUE(m_spView->Show(false));
    // Hiding throws the remainder away but keeps what the buttons show.
    EXPECT_EQ(m_spView->GetExternalFilter().GetType(), CKtvVariant::Type::NONE);
    ASSERT_TRUE(m_spView->Show(true));
    Pump();
    // The second showing posts the boxes' part alone: c, 7 to 50 and "region" went with the
    // hiding, and seats were already dropped by the click.
    EXPECT_EQ(LastPosted(), Json(R"({"buyIn": [{"minValue": 0, "maxValue": 100}, {"minValue": 100,
        "maxValue": 500}], "tags": ["a", "b"]})"));
}

TEST_F(MttScheduleFilterViewTest, ATargetTournamentBecomesTheNameWhichIsPostedButNeverRemembered)
{
    struct SCase {
        const char* pszOutside;
        const char* pszName;
        const char* pszPosted;
    };
    // The number 12 is turned into the text "12" and a text is taken as it is. A list gives no
    // name, and a filter that is not a map is treated as empty.
    const std::vector<SCase> vecCases = {
        {R"({"tags": ["turbo"], "targetTournamentId": 12})", "12", R"({"tags": ["turbo"], "tname": "12"})"},
        {R"({"targetTournamentId": "7301"})", "7301", R"({"tname": "7301"})"},
        {R"({"targetTournamentId": [1]})", "", R"({})"},
        {R"(["not", "a", "map"])", "", R"({})"},
    };
    for (const SCase& c : vecCases) {
        SCOPED_TRACE(c.pszOutside);
        Fresh();
        Make();
        const CKtvVariant outside = Json(c.pszOutside);
        m_spView->SetupUIByExternalFilterData(&outside);
        Pump();
        EXPECT_EQ(std::string(m_spView->GetTournamentName().c_str()), c.pszName);
        // The two unusable inputs expect {}, which LastPosted tells apart from silence, so a
        // filter is posted for them as well.
        EXPECT_EQ(LastPosted(), Json(c.pszPosted));
        // The name is part of the posted filter but is kept out of the last applied one, so
        // restoring that filter later cannot bring back an old name.
        EXPECT_FALSE(m_spView->GetLastAppliedFilter().KeyExists(FilterView::NAME_KEY));
        // The key for the target is taken out of the remainder even when its value is unusable, as
        // with the list [1]; otherwise it would be passed on with the posted filter.
        EXPECT_FALSE(m_spView->GetExternalFilter().KeyExists(FilterView::TARGET_TOURNAMENT_KEY));
        auto* pInput = static_cast<libzarn::CEditBox*>(m_upHarness->Find("mfInputName").get());
        EXPECT_EQ(std::string(pInput->GetText().c_str()), c.pszName);
        // The input field is opened when the link brings a name and stays closed otherwise.
        EXPECT_EQ(pInput->GetVisible(), *c.pszName != 0);
        EXPECT_EQ(m_upHarness->Find("mfTourNameActivationIndicator")->GetColor(),
                  libzarn::SColor(*c.pszName ? NAME_ACTIVE : NAME_NORMAL));
    }
}

TEST_F(MttScheduleFilterViewTest, AnOutsideListIsMergedWithoutRepeatingWhatTheButtonsAdd)
{
    Make();
    // No button stands for "a" alone: it stays outside, and the button for a and b adds only b.
    const CKtvVariant outside = Json(R"({"tags": ["a"]})");
    // The button needs both a and b to be in the outside list, so one matching tag is not enough
    // to select it.
    m_spView->SetupUIByExternalFilterData(&outside);
    Pump();
    EXPECT_EQ(Box("mfButtonTag0")->GetCheck3StateValue(), 0);
    EXPECT_EQ(LastPosted(), Json(R"({"tags": ["a"]})"));
    // The button contributes a and b, and the remainder contributes a. The merged list holds a
    // once.
    Click("mfButtonTag0");
    EXPECT_EQ(LastPosted(), Json(R"({"tags": ["a", "b"]})"));
    Click("mfButtonTag0");
    // Excluding moves the button's tags to the other key. The outside a is not the button's, so it
    // stays under "tags", and the exclusion list still has both entries.
    EXPECT_EQ(LastPosted(), Json(R"({"tags": ["a"], "tagsExclude": ["a", "b"]})"));
}

TEST_F(MttScheduleFilterViewTest, ATournamentLinkBeforeTheFirstShowingKeepsItsName)
{
    // Not shown yet, so the first showing runs its setup after the link has been handed over. That
    // setup must not wipe the name.
    Make("mfSetup", false, false);
    const CKtvVariant outside = Json(R"({"targetTournamentId": 7301})");
    m_spView->SetupUIByExternalFilterData(&outside);
    ASSERT_TRUE(m_spView->Show(true));
    Pump();
    EXPECT_EQ(std::string(m_spView->GetTournamentName().c_str()), "7301");
    EXPECT_EQ(LastPosted(), Json(R"({"tname": "7301"})"));
    // A name alone is enough to turn the switch on; no button is selected here.
    EXPECT_TRUE(m_upHarness->Find("mfButtonActivateFilter")->GetSelectedState());
}

TEST_F(MttScheduleFilterViewTest, TypingANamePostsItAndNeitherTheLastFilterNorThePresetKeepsIt)
{
    Make();
    Type("abc");
    EXPECT_EQ(LastPosted(), Json(R"({"tname": "abc"})"));
    EXPECT_EQ(m_upHarness->Find("mfTourNameActivationIndicator")->GetColor(), libzarn::SColor(NAME_ACTIVE));
    // The change message arrives a second time with the same text, and the view posts nothing for
    // it.
    Type("abc");
    EXPECT_EQ(PostedCount(), 1u) << "the same text again changes nothing";
    Click("mfButtonTag1");
    // The typed name is added to what the buttons give, so a click after typing posts both.
    EXPECT_EQ(LastPosted(), Json(R"({"tags": ["turbo"], "tname": "abc"})"));
    EXPECT_EQ(m_spView->GetLastAppliedFilter(), Json(R"({"tags": ["turbo"]})"));
    EXPECT_EQ(m_spView->GetPresetFilter(), Json(R"({"tags": ["turbo"]})"));
    CKtvVariant stored;
    // A fatal assertion, because the comparison that follows needs the value read from the
    // settings.
    ASSERT_TRUE(StoredPreset(stored));
    EXPECT_EQ(stored, Json(R"({"tags": ["turbo"]})"));
    // The search button closes the field it opened: the name goes and the filter follows.
    m_upHarness->Find("mfInputName")->SetVisible(true);
    Click("mfButtonNameSearch");
    EXPECT_EQ(LastPosted(), Json(R"({"tags": ["turbo"]})"));
    EXPECT_FALSE(m_upHarness->Find("mfInputName")->GetVisible());
    EXPECT_EQ(m_upHarness->Find("mfTourNameActivationIndicator")->GetColor(), libzarn::SColor(NAME_NORMAL));
}

TEST_F(MttScheduleFilterViewTest, TheFirstFilterBecomesThePresetWhichLaterClicksChangeOnlyWhileItIsOn)
{
    Make();
    CheckBox* pPreset = Box("mfButtonPresetOn");
    EXPECT_FALSE(pPreset->GetEnabled()) << "no preset since the login";
    // The first filter since the login is stored as the preset at once, and the preset box is
    // turned on and enabled along with it.
    Click("mfButtonPlayers1");
    EXPECT_EQ(m_spView->GetPresetFilter(), Json(R"({"seats": 6})"));
    EXPECT_TRUE(pPreset->GetSelectedState());
    EXPECT_TRUE(pPreset->GetEnabled());
    Click("mfButtonTag1");
    EXPECT_EQ(m_spView->GetPresetFilter(), Json(R"({"seats": 6, "tags": ["turbo"]})")) << "on: follows the clicks";

    // Turning the preset off clears the buttons and posts an empty filter, but the preset itself
    // is kept for turning it on again.
    SendPreset(false);
    EXPECT_EQ(LastPosted(), Json("{}")) << "off: the buttons are cleared";
    EXPECT_FALSE(Box("mfButtonPlayers1")->GetSelectedState());
    // This click makes a filter of its own while the preset is off, so it must leave the stored
    // one as it is.
    Click("mfButtonGameType0");
    EXPECT_EQ(m_spView->GetPresetFilter(), Json(R"({"seats": 6, "tags": ["turbo"]})")) << "off: kept";

    // The preset replaces the current selection and is not merged with it: the game type chosen
    // while it was off is cleared again.
    SendPreset(true);
    EXPECT_EQ(LastPosted(), Json(R"({"seats": 6, "tags": ["turbo"]})"));
    EXPECT_TRUE(Box("mfButtonPlayers1")->GetSelectedState());
    EXPECT_EQ(Box("mfButtonTag1")->GetCheck3StateValue(), 1);
    EXPECT_FALSE(Box("mfButtonGameType0")->GetSelectedState());
    CKtvVariant stored;
    // The stored value still matches the two clicks made while the preset was on; neither toggling
    // it nor the click in between wrote anything else.
    ASSERT_TRUE(StoredPreset(stored));
    EXPECT_EQ(stored, Json(R"({"seats": 6, "tags": ["turbo"]})"));
}

TEST_F(MttScheduleFilterViewTest, AStoredPresetOfAnyKindIsReadAtTheShowing)
{
    struct SCase {
        const char* pszStored;
        bool bEnabled;
    };
    // Just the first entry is a map with content. An empty map, a list and a text must leave the
    // preset box disabled, as if nothing had been stored.
    const std::vector<SCase> vecCases = {
        {R"({"seats": 9})", true}, {R"({})", false}, {R"(["seats"])", false}, {R"("seats")", false}};
    for (const SCase& c : vecCases) {
        SCOPED_TRACE(c.pszStored);
        // Written before the new view is made, since the preset is read when the view is shown.
        // Fresh does not touch the settings.
        m_db.Tables().m_settings.SetValue(FilterView::PRESET_SETTINGS_KEY, Json(c.pszStored));
        Fresh();
        Make();
        EXPECT_EQ(Box("mfButtonPresetOn")->GetEnabled(), c.bEnabled);
        EXPECT_EQ(FilterView::IsNonEmptyMap(m_spView->GetPresetFilter()), c.bEnabled);
    }
    // The stored value is still the text "seats" of the last case. The message is sent although
    // the box is disabled, and the view answers with an empty filter.
    SendPreset(true);
    EXPECT_EQ(LastPosted(), Json("{}")) << "an unreadable preset is no filter";
}

TEST_F(MttScheduleFilterViewTest, TheSwitchTurnsTheFilterOffAndBackToTheLastOne)
{
    Make();
    auto spSwitch = m_upHarness->Find("mfButtonActivateFilter");
    // Off at the start, because no filter has been applied yet.
    EXPECT_FALSE(spSwitch->GetSelectedState());
    Click("mfButtonBuyIn0");
    Click("mfButtonTag0");
    EXPECT_TRUE(spSwitch->GetSelectedState());
    // Turning the switch off clears the boxes and posts an empty filter, while the filter of the
    // two clicks is remembered for the way back.
    Click("mfButtonActivateFilter");
    EXPECT_EQ(LastPosted(), Json("{}"));
    EXPECT_FALSE(spSwitch->GetSelectedState());
    EXPECT_TRUE(spSwitch->GetEnabled()) << "a last filter to go back to";
    EXPECT_FALSE(Box("mfButtonBuyIn0")->GetSelectedState());
    // The second click puts the remembered filter back into the boxes as well as into the posted
    // message.
    Click("mfButtonActivateFilter");
    EXPECT_EQ(LastPosted(), Json(R"({"buyIn": [{"minValue": 0, "maxValue": 100}], "tags": ["a", "b"]})"));
    EXPECT_TRUE(spSwitch->GetSelectedState());
    EXPECT_TRUE(Box("mfButtonBuyIn0")->GetSelectedState());
}

TEST_F(MttScheduleFilterViewTest, TheExpanderFlipsItsIndicatorWithThePanel)
{
    Make();
    auto spPanel = m_upHarness->Find("mfExpandedViewContainer");
    // The flip of the texture belongs to the image interface, so the object is asked for that
    // interface before the cast.
    auto* pIndicator = static_cast<libzarn::IImage*>(
        m_upHarness->Find("mfIndicatorExpandView")->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_IMAGE));
    ASSERT_TRUE(pIndicator);
    // Starts closed, as the tree defines the panel, and goes through open, closed and open again,
    // so a state that sticks after one change would show.
    for (bool bExpanded : {true, false, true}) {
        Click("mfButtonExpandView");
        EXPECT_EQ(spPanel->GetVisible(), bExpanded);
        EXPECT_EQ(m_spView->IsExpanded(), bExpanded);
        EXPECT_EQ(pIndicator->GetFlipTextureV(), bExpanded);
    }
    // Opening and closing the panel changes no filter, so the list behind it is not told anything.
    EXPECT_EQ(PostedCount(), 0u);
}

TEST_F(MttScheduleFilterViewTest, AShowingPostsTheKeptFilterAndResetOnHideStartsClean)
{
    struct SCase {
        bool bResetOnHide;
        const char* pszAfterShow; // null: nothing posted
    };
    // The kept case shows that the typed name also outlives the hiding, although it is left out of
    // the last applied filter. The reset case expects no message at all, not even an empty filter.
    const std::vector<SCase> vecCases = {{false, R"({"seats": 2, "tname": "x"})"}, {true, nullptr}};
    for (const SCase& c : vecCases) {
        SCOPED_TRACE(c.bResetOnHide);
        Fresh();
        Make("mfSetup", c.bResetOnHide);
        Click("mfButtonPlayers0");
        Type("x");
        ASSERT_TRUE(m_spView->Show(false));
        // Drops the messages of the click and the typing, so what is found below comes from the
        // second showing.
        m_upHarness->ClearPosted();
        ASSERT_TRUE(m_spView->Show(true));
        Pump();
        if (c.pszAfterShow) {
            EXPECT_EQ(LastPosted(), Json(c.pszAfterShow));
        } else {
            EXPECT_EQ(PostedCount(), 0u);
        }
        // With the reset, the box, the last applied filter and the name must all be gone; without
        // it all three stay.
        EXPECT_EQ(Box("mfButtonPlayers0")->GetSelectedState(), !c.bResetOnHide);
        EXPECT_EQ(FilterView::IsNonEmptyMap(m_spView->GetLastAppliedFilter()), !c.bResetOnHide);
        EXPECT_EQ(m_spView->GetTournamentName().empty(), c.bResetOnHide);
    }
}

TEST_F(MttScheduleFilterViewTest, ADisconnectionForgetsTheFiltersAndTheNextShowingStartsClean)
{
    Make();
    Click("mfButtonPlayers0");
    const CKtvVariant outside = Json(R"({"region": "nordic"})");
    m_spView->SetupUIByExternalFilterData(&outside);
    Pump();
    // The view is hidden when the disconnection arrives. Clicks are ignored in that state, but
    // this message has to be acted on.
    ASSERT_TRUE(m_spView->Show(false));
    // The result -1 passes the message on, so others can react to the disconnection too.
    EXPECT_EQ(m_spView->OnMessage(nullptr, FilterView::ZRM_KTVPOKERLIB_XMPP_USER_DISCONNECTED, CKtvVariant()), -1);
    EXPECT_FALSE(m_spView->IsInitializedSinceLogin());
    EXPECT_EQ(m_spView->GetLastAppliedFilter().GetType(), CKtvVariant::Type::NONE);
    EXPECT_EQ(m_spView->GetExternalFilter().GetType(), CKtvVariant::Type::NONE);
    m_upHarness->ClearPosted();
    ASSERT_TRUE(m_spView->Show(true));
    Pump();
    // The click before the disconnection had selected this box, so an unselected box shows that
    // the login state was rebuilt and not just hidden.
    EXPECT_FALSE(Box("mfButtonPlayers0")->GetSelectedState());
    EXPECT_FALSE(Box("mfButtonPresetOn")->GetSelectedState());
    // With nothing remembered there is no filter to announce, and the showing stays silent.
    EXPECT_EQ(PostedCount(), 0u);
    EXPECT_TRUE(m_spView->IsInitializedSinceLogin());
}

TEST_F(MttScheduleFilterViewTest, ClicksElsewhereAndMessagesWhileHiddenPassThrough)
{
    Make();
    // The indicator belongs to the panel but is not one of its buttons, so a release on it is
    // passed on with -1. The same goes for a release without a sender.
    EXPECT_EQ(m_spView->OnMessage(m_upHarness->Find("mfTourNameActivationIndicator").get(), FilterView::ZRM_LCLICK_END,
                                  CKtvVariant()),
              -1);
    EXPECT_EQ(m_spView->OnMessage(nullptr, FilterView::ZRM_LCLICK_END, CKtvVariant()), -1);
    ASSERT_TRUE(m_spView->Show(false));
    EXPECT_FALSE(m_upHarness->Find("mf")->GetVisible());
    // The sender is a real filter button, so it is the hidden state alone that makes the view pass
    // the click on.
    EXPECT_EQ(m_spView->OnMessage(Box("mfButtonPlayers0"), FilterView::ZRM_LCLICK_END, CKtvVariant()), -1);
    // Hiding a view that is already hidden changes nothing and is reported as false.
    EXPECT_FALSE(m_spView->Show(false));
    EXPECT_EQ(PostedCount(), 0u);
}

TEST_F(MttScheduleFilterViewTest, AnOrientationChangeCarriesTheFilterToTheNewStage)
{
    Make();
    Click("mfButtonTag1");
    Type("zz");
    // The first half of the change hides the panel. The filter and the name have to survive it,
    // since the second half reads them back.
    m_spView->OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation(2));
    EXPECT_FALSE(m_upHarness->Find("mf")->GetVisible());
    m_upHarness->ClearPosted();
    // The second half binds the view to the stage it is given, shows it again and posts the
    // carried filter; the record was cleared just before, so the message can only come from here.
    m_spView->OnOrientationChanged(libzarn::IDevice::eDeviceOrientation(2), m_upHarness->Stage());
    Pump();
    EXPECT_TRUE(m_upHarness->Find("mf")->GetVisible());
    EXPECT_EQ(LastPosted(), Json(R"({"tags": ["turbo"], "tname": "zz"})"));
    EXPECT_EQ(Box("mfButtonTag1")->GetCheck3StateValue(), 1);
}

TEST_F(MttScheduleFilterViewTest, EachOrientationHasItsOwnButtonsAndTheFilterIsCarriedAcross)
{
    // Set before Make, because the orientation decides which half of "mfBoth" supplies the
    // buttons: with 1 the portrait labels appear, with 2 the landscape ones. TearDown sets it back
    // to 0.
    libzarn::CDevice::SetDeviceOrientationForTesting(1);
    Make("mfBoth");
    EXPECT_EQ(Label(Box("mfButtonPlayers0")), "P9");
    EXPECT_FALSE(Box("mfButtonPlayers1")->GetVisible()) << "the portrait setup has one players button";
    Click("mfButtonPlayers0");
    EXPECT_EQ(LastPosted(), Json(R"({"seats": 9})"));
    m_spView->OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation(2));
    // The device must already report the new orientation when OnOrientationChanged runs, or the
    // view would pick the portrait buttons again.
    libzarn::CDevice::SetDeviceOrientationForTesting(2);
    m_spView->OnOrientationChanged(libzarn::IDevice::eDeviceOrientation(2), m_upHarness->Stage());
    Pump();
    EXPECT_EQ(Label(Box("mfButtonPlayers0")), "L6");
    EXPECT_EQ(Label(Box("mfButtonPlayers1")), "L9");
    // The filter is carried by value and not by position: 9 seats was button 0 in portrait and is
    // button 1 in landscape, so button 0, now 6 seats, must be unselected.
    EXPECT_FALSE(Box("mfButtonPlayers0")->GetSelectedState());
    EXPECT_TRUE(Box("mfButtonPlayers1")->GetSelectedState()) << "nine seats is the landscape setup's second button";
    EXPECT_EQ(LastPosted(), Json(R"({"seats": 9})"));
}

TEST(MttScheduleFilterViewPatternTest, PlaceholdersAreReplacedAsWrittenAndNothingElse)
{
    struct SCase {
        const char* pszPattern;
        const char* pszFirst;
        const char* pszSecond;
        const char* pszOut;
    };
    // A placeholder may occur more than once, and inserted text is not searched again: "{0}"
    // filled with "{1}" stays "{1}" although a second value is given. An unclosed brace, an
    // unknown number and percent signs are copied as they stand.
    const std::vector<SCase> vecCases = {
        {"{0} - {1}", "1", "2", "1 - 2"},
        {"{1}{0}{1}", "a", "b", "bab"},
        {"{0}", "{1}", "x", "{1}"},
        {"%s%n%d{2}", "a", "b", "%s%n%d{2}"},
        {"{0", "a", "b", "{0"},
        {"", "a", "b", ""},
    };
    for (const SCase& c : vecCases)
        EXPECT_EQ(std::string(FilterView::ApplyPattern(c.pszPattern, c.pszFirst, c.pszSecond).c_str()), c.pszOut)
            << c.pszPattern;
}

} // namespace mttschedulefilterviewtest
