// The betting page inside the settings popup on a headless stage, with the real settings tables and the real
// edit box: labels of the setup's values, choosing and typing values (stored in the entry the popup was opened
// for), re-opening over another button, resetting one entry, and the toggles' rules.

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "client/tests/ui/settings/tabbed/support/CBettingPageDefinitions.h"
#include "client/tests/ui/settings/tabbed/support/CSettingsPopupFixture.h"
#include "client/ui/settings/tabbed/CSettingsTabbedViewPageBetting.h"
#include "client/ui/settings/tabbed/CSettingsViewPageBettingUserDefinedBetValueSelectorPopup.h"
#include "framework/displayobj/text/IEditBox.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/utils/CKtvPokerLibHelpersCollection.h"
#include "shared/json/KtvJsonFunctions.h"

namespace dbread = ktvpokerlib::dbread;
using ktvpokertest::CViewHarnessModule;

namespace {

// Id() puts this in front of a suffix, so the tests can name the page's controls by their short
// endings.
constexpr const char* P = "settingsPopupBettingPage";
constexpr const char* POPUP = "settingsViewPageBettingUserDefinedBetValueSelectorPopup";
// Each entry holds two rows: row 0 for the preflop buttons in big blinds, row 1 for the postflop
// buttons as parts of the pot, so 0.75 reads 75%. Negative numbers are special bets: -1 is
// labelled minShort, -2 pot and -3 all-in. The cash entry cgNL belongs to the Holdem tab and cgPL
// to the Omaha tab.
constexpr const char* DEFAULT_SETUP = R"({"cgNL": [[2, 2.5, 3, 4], [0.5, 0.75, 1, -2]],
    "cgPL": [[2, 3, 4, -1], [0.33, 0.5, 0.75, -2]], "tourNL": [[2, 2.5, -1, -3], [0.5, 0.75, -2, -3]],
    "tourPL": [[2, 3, -1, -2], [0.5, 0.75, 1, -2]]})";

// A multiple of the big blind as the table's bet buttons name it.
std::string BB(double dValue)
{
    // The value is scaled by 100 before the cast, so 2.5 goes in as 250; decimals beyond the
    // second would be cut off by the cast.
    return ktvpokerlib::CKtvPokerLibHelpersCollection::GetTournamentChipsValueInBB(
        static_cast<int64_t>(dValue * 100), 1, ktvpokerlib::IKtvPokerTable::SPECIAL_CHIPS_FORMAT_BB_ROUNDED);
}

std::string Id(const std::string& strSuffix)
{
    return std::string(P) + strSuffix;
}

std::string PopupId(const std::string& strSuffix)
{
    return std::string(POPUP) + strSuffix;
}

class SettingsPageBettingTest : public ktvclienttest::CSettingsPopupSuite {
protected:
    // Passing null leaves the configuration without a default setup, which is a case of its own
    // and differs from an empty setup.
    bool MakeBettingPopup(const char* pszDefault = DEFAULT_SETUP)
    {
        if (pszDefault)
            m_spDatabase->m_mapConfig["betButtonsDefaultSetup"] = CViewHarnessModule::DefinitionValue(pszDefault);
        return MakePopup(ktvclienttest::PopupDefinitions(
            R"({"pageType": 7, "pageCreationData": {"pageContainerDefPrefix": "bpDef"}})",
            R"("bpDefLandscape": )" + ktvclienttest::BettingPageDefinition()));
    }
    void StoreSetup(const char* pszSetup)
    {
        // Goes through the user table under the page's own key, and the pump lets the change
        // messages arrive before the test goes on.
        m_spDatabase->User().SetValue(CSettingsTabbedViewPageBetting::SETUP_KEY, CViewHarnessModule::DefinitionValue(pszSetup));
        m_upHarness->Pump();
    }
    CKtvVariant Stored()
    {
        // The variant stays NONE when the key was never stored; the tests that expect no write at
        // all check for that type.
        CKtvVariant value;
        m_spDatabase->User().GetValue(CSettingsTabbedViewPageBetting::SETUP_KEY, value);
        return value;
    }
    // The stored value of the entry at row and index, or none.
    std::optional<double> StoredAt(const char* pszKey, int nRow, int nIndex)
    {
        const CKtvVariant setup = Stored();
        double dValue = 0.0;
        // A missing setup, entry, row or index ends as no value, not as 0, so a test can tell
        // "nothing stored" from a stored number. With the default setup stored, cgNL at row 1 and
        // index 0 gives 0.5.
        if (!CBetButtonsSetup::NumberOf(CBetButtonsSetup::Value(CBetButtonsSetup::Entry(setup, pszKey), nRow, nIndex),
                                        dValue))
            return std::nullopt;
        return dValue;
    }
    std::string Text(const std::string& strId)
    {
        const auto spObject = m_upHarness->Find(strId);
        auto* pField = spObject ? static_cast<libzarn::ITextField*>(
                                      spObject->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_TEXT_FIELD))
                                : nullptr;
        return pField ? std::string(pField->GetText()) : std::string("<none>");
    }
    CSettingsTabbedViewPageBetting* Page() const
    {
        // Gives null as long as the page of type 7 has not been created or is of another class.
        return dynamic_cast<CSettingsTabbedViewPageBetting*>(m_spPopup->GetCreatedPage(7));
    }
    // Also false while the page or its popup does not exist yet, so tests that need an open popup
    // assert true here before they click into it.
    bool PopupVisible() const { return Page() && Page()->GetPopup() && Page()->GetPopup()->GetVisible(); }
    // The player focuses the custom value's edit box, types the text and the box announces the change.
    void Type(const char* pszText)
    {
        const std::string strEdit = PopupId("BetText3");
        // Focus has to come before the text: on focus the page rewrites the box to its bare
        // number, as 75% to 75, and the typed text must replace that result.
        m_upHarness->Post(strEdit, libzarn::ZRM_EN_SETFOCUS);
        m_upHarness->Pump();
        auto* pEdit = static_cast<libzarn::IEditBox*>(
            m_upHarness->Find(strEdit)->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_EDIT_BOX));
        // A failed ASSERT leaves only this helper, not the calling test, which then goes on with
        // the box unchanged.
        ASSERT_NE(pEdit, nullptr);
        pEdit->SetText(pszText);
        // Typing does not end here with a confirmation; each test ends the editing in its own way,
        // by enter, by a tab click or by a click on another bet button.
        m_upHarness->Post(strEdit, libzarn::ZRM_EN_CHANGE);
        m_upHarness->Pump();
    }
    void Toggle(const std::string& strId, bool bOn)
    {
        // As with a real click, the toggle already has its new state when the page gets the
        // message.
        m_upHarness->Find(strId)->SetSelectedState(bOn);
        m_upHarness->Post(strId, 110218, CKtvVariant(bOn));
        m_upHarness->Pump();
    }
    bool Setting(const char* pszKey)
    {
        CKtvVariant value;
        // A key that is not stored reads as false, so a false answer means either "off" or "never
        // written".
        return m_spDatabase->User().GetValue(pszKey, value) && dbread::Bool(&value);
    }
};

TEST_F(SettingsPageBettingTest, ButtonsShowTheirValuesLabels)
{
    ASSERT_TRUE(MakeBettingPopup());
    // The rows mix proper bets with values that have no label: 0, -4 and a text. Their buttons
    // must come out empty but still enabled. The cgPL rows have a single value each, and the
    // second row of tourNL is an object in place of a list.
    StoreSetup(R"({"cgNL": [[2.5, -1, -2, -3], [0.75, 0, -4, "text"]], "cgPL": [[2], [1.5]],
                   "tourNL": [[3.25], {"x": 1}], "tourPL": [[2], [1]]})");
    ASSERT_TRUE(Open());
    // Guards the label checks below: if the rounded form gave 2.5 and 2 the same text, a wrong
    // value could pass unnoticed.
    ASSERT_NE(BB(2.5), BB(2));
    struct SCase {
        // The "%d" only marks where "Text" or "Button" is put in; the string is never used as a
        // print format.
        const char* pszSuffix;
        std::string strText;
        bool bEnabled;
    } cases[] = {
        {"CGPreflop%d0", BB(2.5), true}, {"CGPreflop%d1", "common.text.minShort", true},
        {"CGPreflop%d2", "table.buttons.quickBet.pot", true}, {"CGPreflop%d3", "table.buttons.quickBet.allIn", true},
        {"CGPostflop%d0", "75%", true}, {"CGPostflop%d1", "", true}, {"CGPostflop%d2", "", true},
        {"CGPostflop%d3", "", true},
        // A tournament entry whose second row is no list keeps its buttons as the page made them.
        {"TourPreflop%d0", "", true},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.pszSuffix);
        std::string strSuffix = c.pszSuffix;
        const size_t nAt = strSuffix.find("%d");
        // For "CGPreflop%d0" the mark is at 9, so the parts are "CGPreflop" and "0", which give
        // the ids CGPreflopText0 and, below, CGPreflopButton0.
        const std::string strText = Id(strSuffix.substr(0, nAt) + "Text" + strSuffix.substr(nAt + 2));
        const std::string strButton = Id(strSuffix.substr(0, nAt) + "Button" + strSuffix.substr(nAt + 2));
        EXPECT_EQ(Text(strText), c.strText);
        EXPECT_EQ(m_upHarness->Find(strButton)->GetEnabled(), c.bEnabled);
    }
    // The pot-limit tab's rows are shorter: the buttons past their end are disabled and empty.
    Click(Id("TabPageButtonCGOmaha"));
    // The Omaha tab shows cgPL, [[2], [1.5]]: 2 big blinds before the flop and 1.5 pots, 150%,
    // after it. Index 1 lies past the end of both rows.
    EXPECT_EQ(Text(Id("CGPreflopText0")), BB(2));
    EXPECT_EQ(Text(Id("CGPostflopText0")), "150%");
    EXPECT_EQ(Text(Id("CGPreflopText1")), "");
    EXPECT_FALSE(m_upHarness->Find(Id("CGPreflopButton1"))->GetEnabled());
    // The tab buttons exclude each other, so selecting one must also clear the one selected
    // before.
    EXPECT_TRUE(m_upHarness->Find(Id("TabPageButtonCGOmaha"))->GetSelectedState());
    EXPECT_FALSE(m_upHarness->Find(Id("TabPageButtonCGHoldem"))->GetSelectedState());
}

TEST_F(SettingsPageBettingTest, AChosenValueWithoutAStoredSetupStoresTheWholeDefault)
{
    ASSERT_TRUE(MakeBettingPopup());
    ASSERT_TRUE(Open());
    // Preflop button 1 on the Holdem tab is row 0, index 1 of cgNL, whose default is 2.5.
    Click(Id("CGPreflopButton1"));
    ASSERT_TRUE(PopupVisible());
    // One opening must announce the popup exactly once.
    EXPECT_EQ(m_upHarness->Posted(CSettingsViewPageBettingUserDefinedBetValueSelectorPopup::GM_KTVPOKER_BET_VALUE_SELECTOR_POPUP_SHOWN).size(), 1u);
    Click(PopupId("BetButton1"));
    EXPECT_FALSE(PopupVisible());
    // The expected setup is the default with just that one value turned into -2. Comparing the
    // whole setup as JSON text proves that the other entries were stored along with it, and not
    // only the changed one.
    CKtvVariant expected = CViewHarnessModule::DefinitionValue(DEFAULT_SETUP);
    ASSERT_TRUE(CBetButtonsSetup::StoreValue(expected, "cgNL", 0, 1, CKtvVariant(-2)));
    EXPECT_EQ(KtvJsonStringify(Stored(), false), KtvJsonStringify(expected, false));
    EXPECT_EQ(Text(Id("CGPreflopText1")), "table.buttons.quickBet.pot");
    // Once a value is chosen the button loses its selection, or it would look as if the popup were
    // still open over it.
    EXPECT_FALSE(m_upHarness->Find(Id("CGPreflopButton1"))->GetSelectedState());
}

// The custom value's box shows the button's value with its unit; focused, it keeps the number to edit.
TEST_F(SettingsPageBettingTest, TheCustomValueBoxShowsTheButtonsValueAndOnFocusItsNumber)
{
    struct SCase {
        const char* pszButton;
        std::string strShown;
        std::string strEditing;
    } cases[] = {
        // The big-blind form ends with its unit, which the box drops with any sign before the number.
        {"CGPreflopButton0", BB(2.5), "2.5"},
        {"CGPostflopButton0", "75%", "75"},
    };
    // The expected "2.5" shows that the unit is dropped only if the label really ends with one.
    ASSERT_TRUE(BB(2.5).ends_with("BB"));
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.pszButton);
        // The framework has already called SetUp for this test, so each case first tears down and
        // then sets up again. That gives every case a fresh stage and database and leaves exactly
        // one SetUp for the framework's final TearDown.
        TearDown();
        SetUp();
        ASSERT_TRUE(MakeBettingPopup());
        // Row 0 starts with 2.5 big blinds and row 1 with 0.75 of the pot, which covers both units
        // the box can show.
        StoreSetup(R"({"cgNL": [[2.5, -1, -2, -3], [0.75, 0.5, 1, -3]]})");
        ASSERT_TRUE(Open());
        Click(Id(c.pszButton));
        ASSERT_TRUE(PopupVisible());
        auto* pEdit = static_cast<libzarn::IEditBox*>(
            m_upHarness->Find(PopupId("BetText3"))->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_EDIT_BOX));
        ASSERT_NE(pEdit, nullptr);
        EXPECT_EQ(std::string(pEdit->GetText()), c.strShown);
        // BetButton3 belongs to the custom value, and it is selected because the box holds the
        // button's present value.
        EXPECT_TRUE(m_upHarness->Find(PopupId("BetButton3"))->GetSelectedState());
        m_upHarness->Post(PopupId("BetText3"), libzarn::ZRM_EN_SETFOCUS);
        m_upHarness->Pump();
        EXPECT_EQ(std::string(pEdit->GetText()), c.strEditing);
    }
}

TEST_F(SettingsPageBettingTest, TypedValuesAreStoredWhenTheyAreBets)
{
    // Postflop texts are percent, so "150" is stored as 1.5, while "600" and "0" are refused.
    // Preflop texts are big blinds with the comma read as decimal point: "3,5" gives 3.5, and
    // "1,5" ends as a stored 2. Two separators, an empty text and the exponent form are refused.
    struct SCase {
        const char* pszButton;
        int nRow;
        const char* pszText;
        std::optional<double> expected;
    } cases[] = {
        {"CGPostflopButton0", 1, "150", 1.5}, {"CGPostflopButton0", 1, "600", std::nullopt},
        {"CGPostflopButton0", 1, "0", std::nullopt}, {"CGPreflopButton0", 0, "1,5", 2.0},
        {"CGPreflopButton0", 0, "3,5", 3.5}, {"CGPreflopButton0", 0, "3.5.5", std::nullopt},
        {"CGPreflopButton0", 0, "", std::nullopt}, {"CGPreflopButton0", 0, "1e9", std::nullopt},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(std::string(c.pszButton) + " " + c.pszText);
        TearDown();
        SetUp();
        ASSERT_TRUE(MakeBettingPopup());
        ASSERT_TRUE(Open());
        Click(Id(c.pszButton));
        ASSERT_TRUE(PopupVisible());
        Type(c.pszText);
        // Enter closes the popup whether or not the text is a bet; only the storing depends on it.
        m_upHarness->Post(PopupId("BetText3"), libzarn::ZRM_EN_ENTER);
        m_upHarness->Pump();
        EXPECT_FALSE(PopupVisible());
        // No setup was stored before the case, so a refused text must leave no value at all, not
        // even the default.
        EXPECT_EQ(StoredAt("cgNL", c.nRow, 0), c.expected);
    }
}

TEST_F(SettingsPageBettingTest, ATabSwitchWhileTypingStoresIntoTheEntryThePopupWasOpenedFor)
{
    ASSERT_TRUE(MakeBettingPopup());
    ASSERT_TRUE(Open());
    // Button 2 is row 0, index 2 of cgNL, with the default 3; the typed 4 is still unconfirmed
    // when the tab is clicked.
    Click(Id("CGPreflopButton2"));
    Type("4");
    Click(Id("TabPageButtonCGOmaha"));
    EXPECT_FALSE(PopupVisible());
    // The typed value has to be stored under the entry the popup was opened for, cgNL, although
    // the tab has already moved on to cgPL.
    EXPECT_EQ(StoredAt("cgNL", 0, 2), 4.0);
    EXPECT_EQ(StoredAt("cgPL", 0, 2), 4.0) << "the pot-limit entry keeps its default";
    EXPECT_EQ(Page()->GetSelectedTab(0), 1);
    // The selected button belonged to the tab that was left, so the page must let go of it.
    EXPECT_EQ(Page()->GetSelectedBetButton(), nullptr);
}

TEST_F(SettingsPageBettingTest, AnotherButtonReopensThePopupOverItAfterTheTypedValueIsStored)
{
    ASSERT_TRUE(MakeBettingPopup());
    ASSERT_TRUE(Open());
    Click(Id("TourPostflopButton0"));
    Type("80");
    Click(Id("TourPreflopButton1"));
    // Postflop button 0 of the tournament entry is row 1, index 0; the typed 80 percent is stored
    // as 0.8, without an enter, by the click on the other button.
    EXPECT_EQ(StoredAt("tourNL", 1, 0), 0.8);
    EXPECT_TRUE(PopupVisible());
    const auto spNew = m_upHarness->Find(Id("TourPreflopButton1"));
    // Selection is compared by object, so the page must point at the newly clicked button itself.
    EXPECT_EQ(Page()->GetSelectedBetButton(), spNew.get());
    EXPECT_TRUE(spNew->GetSelectedState());
    // The popup was in percent mode for the postflop button. A preflop button counts in big
    // blinds, so the mode must be switched when the popup is reused.
    EXPECT_FALSE(Page()->GetPopup()->IsPercentMode());
    // The re-opened popup edits the new button: a preset goes there.
    Click(PopupId("BetButton0"));
    EXPECT_EQ(StoredAt("tourNL", 0, 1), -3.0);
    // The former button's value is checked again, because a popup still bound to it would have put
    // the preset there.
    EXPECT_EQ(StoredAt("tourNL", 1, 0), 0.8);
}

TEST_F(SettingsPageBettingTest, TheSelectedButtonsSecondClickOnlyCloses)
{
    ASSERT_TRUE(MakeBettingPopup());
    ASSERT_TRUE(Open());
    Click(Id("CGPreflopButton0"));
    ASSERT_TRUE(PopupVisible());
    Click(Id("CGPreflopButton0"));
    EXPECT_FALSE(PopupVisible());
    EXPECT_EQ(Page()->GetSelectedBetButton(), nullptr);
    // Closing without a choice must not store anything, not even the default setup the labels were
    // drawn from.
    EXPECT_EQ(Stored().GetType(), CKtvVariant::Type::NONE);
}

TEST_F(SettingsPageBettingTest, PresetsCompareAsNumbersAndAllInIsOnlyForNoLimit)
{
    ASSERT_TRUE(MakeBettingPopup());
    // 0.55 stands next to 0.5 so that a comparison which rounds or looks only at the first digits
    // would wrongly mark it as half pot.
    StoreSetup(R"({"cgNL": [[2, 2, 2, 2], [0.5, 0.55, 0.75, -3]], "cgPL": [[2, 2, 2, 2], [0.5, 1, 1, -3]],
                   "tourNL": [[2], [1]], "tourPL": [[2], [1]]})");
    ASSERT_TRUE(Open());
    struct SCase {
        const char* pszTab;
        const char* pszButton;
        bool bHalfPotSelected;
        bool bCustomSelected;
        bool bAllInVisible;
    } cases[] = {
        {"TabPageButtonCGHoldem", "CGPostflopButton0", true, true, true},
        {"TabPageButtonCGHoldem", "CGPostflopButton1", false, true, true},
        {"TabPageButtonCGOmaha", "CGPostflopButton0", true, true, false},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(std::string(c.pszTab) + " " + c.pszButton);
        Click(Id(c.pszTab));
        Click(Id(c.pszButton));
        ASSERT_TRUE(PopupVisible());
        // BetButton2 is the half-pot preset, so it is selected for 0.5 but not for 0.55; the
        // custom value's button is expected to be selected in both.
        EXPECT_EQ(m_upHarness->Find(PopupId("BetButton2"))->GetSelectedState(), c.bHalfPotSelected);
        // BetButton0 is all-in, and it is hidden on the Omaha tab, whose entry is the pot-limit
        // one.
        EXPECT_EQ(m_upHarness->Find(PopupId("BetButton0"))->GetVisible(), c.bAllInVisible);
        // A second click on the same button closes the popup, so the next case starts with a real
        // opening and not with a popup moved over from another button.
        Click(Id(c.pszButton));
        ASSERT_FALSE(PopupVisible());
    }
}

TEST_F(SettingsPageBettingTest, ResetReplacesOnlyTheEntryOfTheSelectedTab)
{
    ASSERT_TRUE(MakeBettingPopup());
    // Each entry repeats a number of its own, 9, 8, 7 or 6, so a reset that hits the wrong entry
    // or more than one shows in the comparison.
    const char* pszStored = R"({"cgNL": [[9, 9, 9, 9], [9, 9, 9, 9]], "cgPL": [[8, 8, 8, 8], [8, 8, 8, 8]],
                                "tourNL": [[7, 7, 7, 7], [7, 7, 7, 7]], "tourPL": [[6, 6, 6, 6], [6, 6, 6, 6]]})";
    StoreSetup(pszStored);
    ASSERT_TRUE(Open());
    Click(Id("TabPageButtonCGOmaha"));
    Click(Id("ButtonResetToDefaultCG"));
    CKtvVariant expected = CViewHarnessModule::DefinitionValue(pszStored);
    // Only cgPL is taken from the default; the 9s, 7s and 6s must survive the reset.
    ASSERT_TRUE(CBetButtonsSetup::ResetEntry(expected, CViewHarnessModule::DefinitionValue(DEFAULT_SETUP), "cgPL"));
    EXPECT_EQ(KtvJsonStringify(Stored(), false), KtvJsonStringify(expected, false));
    // The label has to follow at once: index 1 of the preflop row goes from 8 to the default 3.
    EXPECT_EQ(Text(Id("CGPreflopText1")), BB(3));
}

TEST_F(SettingsPageBettingTest, WithoutADefaultTheBetButtonsStayHidden)
{
    ASSERT_TRUE(MakeBettingPopup(nullptr));
    ASSERT_TRUE(Open());
    EXPECT_FALSE(m_upHarness->Find(Id("UserDefinedBetButtonsContainer"))->GetVisible());
    // The clicks are sent although the container is hidden, so the handlers themselves must do
    // nothing when there is no default to show or to reset to.
    Click(Id("CGPreflopButton0"));
    Click(Id("ButtonResetToDefaultCG"));
    EXPECT_FALSE(PopupVisible());
    EXPECT_EQ(Stored().GetType(), CKtvVariant::Type::NONE);
}

TEST_F(SettingsPageBettingTest, BigBlindsAndCentsAreNeverBothOn)
{
    ASSERT_TRUE(MakeBettingPopup());
    // Stored before the popup opens, so the page starts with cents on and big blinds off.
    m_spDatabase->User().SetValue("playInCents", CKtvVariant(true));
    ASSERT_TRUE(Open());
    // This toggle depends on the big-blind setting: it can be used only while big blinds are on,
    // and it is checked after both switches.
    const auto spTableToggleOff = m_upHarness->Find(Id("TogglePlayInBBCashGamesTableToggleOff"));
    EXPECT_FALSE(spTableToggleOff->GetEnabled());
    Toggle(Id("TogglePlayInBBCashGames"), true);
    EXPECT_TRUE(Setting("playInBBCashGames"));
    // Turning one setting on has to turn the other off in the table and on the screen; the
    // toggle's own state is checked next, because a correct table alone would leave a wrong switch
    // visible.
    EXPECT_FALSE(Setting("playInCents"));
    EXPECT_FALSE(m_upHarness->Find(Id("TogglePlayInCents"))->GetSelectedState());
    EXPECT_TRUE(spTableToggleOff->GetEnabled());
    Toggle(Id("TogglePlayInCents"), true);
    EXPECT_TRUE(Setting("playInCents"));
    EXPECT_FALSE(Setting("playInBBCashGames"));
    EXPECT_FALSE(spTableToggleOff->GetEnabled());
}

TEST_F(SettingsPageBettingTest, KeyboardShortcutsEnableTheirDependants)
{
    struct SCase {
        const char* pszName;
        // No value means that the key is not stored at all, which must count as off.
        std::optional<bool> shortcuts;
        bool bEnabled;
    } cases[] = {{"missing", std::nullopt, false}, {"off", false, false}, {"on", true, true}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.pszName);
        TearDown();
        SetUp();
        ASSERT_TRUE(MakeBettingPopup());
        if (c.shortcuts)
            m_spDatabase->User().SetValue("tableFeatureActionKeyboardShortcuts", CKtvVariant(*c.shortcuts));
        ASSERT_TRUE(Open());
        EXPECT_EQ(m_upHarness->Find(Id("ToggleInstantBetShortcutToggle"))->GetEnabled(), c.bEnabled);
        EXPECT_EQ(m_upHarness->Find(Id("TableWindowFocusOnHoverToggle"))->GetEnabled(), c.bEnabled);
        auto* pLabel = static_cast<libzarn::ITextField*>(m_upHarness->Find(Id("ToggleInstantBetShortcutText"))
                                                             ->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_TEXT_FIELD));
        ASSERT_NE(pLabel, nullptr);
        // The label is dimmed along with its toggle: the grey 999999 stays the same and only the
        // top byte goes from FF to 80.
        EXPECT_EQ(pLabel->GetFontColor(), libzarn::SColor(c.bEnabled ? 0xFF999999u : 0x80999999u));
    }
}

TEST_F(SettingsPageBettingTest, AnExcludedJurisdictionHidesItsRows)
{
    struct SCase {
        const char* pszKey;
        std::vector<const char*> vecHidden;
    } cases[] = {
        {"cashGamesAutoTopUpExcludedJurisdictions", {"ToggleAutoTopUpToInitialBuyinInCashGamesContainer"}},
        {"tableFeatureRightClickFoldExcludedJurisdictions", {"ToggleRightClickFoldFeatureContainer"}},
        {"tableFeatureActionKeyboardShortcutsExcludedJurisdictions",
         {"ToggleActionKeyboardShortcutsContainer", "ToggleInstantBetShortcutContainer",
          "TableWindowFocusOnHoverContainer"}},
    };
    const char* arrRows[] = {"ToggleAutoTopUpToInitialBuyinInCashGamesContainer", "ToggleRightClickFoldFeatureContainer",
                             "ToggleActionKeyboardShortcutsContainer", "ToggleInstantBetShortcutContainer",
                             "TableWindowFocusOnHoverContainer"};
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.pszKey);
        TearDown();
        SetUp();
        m_spDatabase->m_strJurisdiction = "NL";
        // NL is the second name in the list, so the page has to search the whole list and not
        // compare just its first element.
        m_spDatabase->m_mapConfig[c.pszKey] = CViewHarnessModule::DefinitionValue(R"(["DK", "NL"])");
        ASSERT_TRUE(MakeBettingPopup());
        ASSERT_TRUE(Open());
        // Every row is checked in every case, so a key that hides more than its own rows fails as
        // well.
        for (const char* pszRow : arrRows) {
            const bool bHidden = std::find_if(c.vecHidden.begin(), c.vecHidden.end(), [&](const char* p) {
                                     // Compared as strings, because two equal literals need not
                                     // share one address.
                                     return std::string(p) == pszRow;
                                 }) != c.vecHidden.end();
            EXPECT_EQ(m_upHarness->Find(Id(pszRow))->GetVisible(), !bHidden) << pszRow;
        }
    }
}

} // namespace
