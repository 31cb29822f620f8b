// The settings page base inside the popup, with the real toggle and slider and the real settings tables: generic
// controls read their setting or default and write the player's change at once to the table their tag names;
// visible pages follow the tables' change messages; a page is built once per stage.

#include <gtest/gtest.h>

#include <string>

#include "client/tests/ui/settings/tabbed/support/CSettingsPopupFixture.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/displayobject/sliders/IKtvBetSlider.h"

namespace dbread = ktvpokerlib::dbread;

namespace {

// Posted together with the new state as a bool, and in the last test handed straight to the page's
// OnMessage to read its answer.
constexpr int TOGGLE_CHANGED = 110218;

// A page of type 1 with a local toggle (default on), a user toggle without default, a toggle without a setting
// and a slider of the user settings (default 40).
constexpr const char* CONTROLS_PAGE = R"("controlsLandscape": {"type": "framelayout", "id": "controls",
    "layout_size": [200, 100], "tag": {"toggleObjs": ["localToggle", "userToggle", "plainToggle", "missing"],
                                       "sliderObjs": ["userSlider"]}, "children": [
    {"type": "toggle", "id": "localToggle", "layout_size": [48, 24],
     "tag": {"settingId": "localKey", "local": true, "defaultValue": true}},
    {"type": "toggle", "id": "userToggle", "layout_size": [48, 24], "tag": {"settingId": "userKey"}},
    {"type": "toggle", "id": "plainToggle", "layout_size": [48, 24]},
    {"type": "slider", "id": "userSlider", "layout_size": [100, 24],
     "tag": {"settingId": "sliderKey", "defaultValue": 40}}]})";

// The popup has the controls page as tab 0 and a second page as tab 1, so selecting tab 1 is how
// the tests hide the controls page without closing the popup.
class SettingsPageBaseTest : public ktvclienttest::CSettingsPopupSuite {
protected:
    // The prefix "controls" has to match the start of the definition's key "controlsLandscape".
    // The definition also lists a toggle "missing" that none of its children has, so building the
    // page has to pass over an id it cannot find.
    bool MakeControlsPopup()
    {
        return MakePopup(ktvclienttest::PopupDefinitions(
            R"({"pageType": 1, "pageCreationData": {"pageContainerDefPrefix": "controls"}}, )" +
                ktvclienttest::PageEntry(8),
            CONTROLS_PAGE));
    }
    // The id must be on the stage already, because the found object is used unchecked; call this
    // only after Open has built the page.
    bool Selected(const char* pszId) { return m_upHarness->Find(pszId)->GetSelectedState(); }
    void Switch(const char* pszId, bool bOn)
    {
        // The state is set before the message goes out, so the page finds the toggle already in
        // its new position. Pump then delivers the post, and expectations after Switch see its
        // effect.
        m_upHarness->Find(pszId)->SetSelectedState(bOn);
        m_upHarness->Post(pszId, TOGGLE_CHANGED, CKtvVariant(bOn));
        m_upHarness->Pump();
    }
    bool Has(ktvpokerlib::IKtvCommonDBUserSettingsTable& table, const char* pszKey, CKtvVariant& value)
    {
        return table.GetValue(pszKey, value);
    }
};

TEST_F(SettingsPageBaseTest, AMissingLocalKeyShowsItsDefaultAndTheSwitchWritesOnlyTheLocalTable)
{
    ASSERT_TRUE(MakeControlsPopup());
    ASSERT_TRUE(Open());
    // Nothing is stored under localKey yet, so the true seen here can only be the tag's
    // defaultValue.
    EXPECT_TRUE(Selected("localToggle"));
    Switch("localToggle", false);
    CKtvVariant value;
    ASSERT_TRUE(Has(m_spDatabase->Local(), "localKey", value));
    // The type is checked besides the value, so that the switch is known to be stored as a bool
    // and not as a number.
    EXPECT_EQ(value.GetType(), CKtvVariant::Type::BOOL);
    EXPECT_FALSE(value.AsBool());
    // The tag's "local" flag picks the table, so the same key must stay absent from the user
    // settings.
    EXPECT_FALSE(Has(m_spDatabase->User(), "localKey", value));
    EXPECT_FALSE(Selected("localToggle"));
}

TEST_F(SettingsPageBaseTest, ControlsWithoutADefaultOrASettingAreLeftAlone)
{
    m_upHarness->Build(R"({"type": "group", "id": "elsewhere"})");
    ASSERT_TRUE(MakeControlsPopup());
    ASSERT_TRUE(Open());
    EXPECT_FALSE(Selected("userToggle"));
    auto* pSlider = dynamic_cast<ktvpokerlib::IKtvBetSlider*>(m_upHarness->Find("userSlider").get());
    ASSERT_NE(pSlider, nullptr);
    // The slider exists only once the page is built, so its range is set after the first showing.
    // Closing and opening again makes the page apply the default 40 inside the range 0 to 100.
    ASSERT_TRUE(pSlider->SetLimits(0, 100, 1));
    Close();
    ASSERT_TRUE(Open());
    EXPECT_EQ(pSlider->GetValue(), 40);
    m_spDatabase->User().SetValue("sliderKey", CKtvVariant(70));
    m_upHarness->Pump();
    EXPECT_EQ(pSlider->GetValue(), 70);
    // This toggle has no settingId, so its state is simply what the player made it, and the switch
    // must not touch its neighbour userToggle either.
    Switch("plainToggle", true);
    EXPECT_TRUE(Selected("plainToggle"));
    EXPECT_FALSE(Selected("userToggle"));
}

TEST_F(SettingsPageBaseTest, VisiblePagesFollowTheTablesAndHiddenOnesCatchUpWhenShown)
{
    ASSERT_TRUE(MakeControlsPopup());
    ASSERT_TRUE(Open());
    m_spDatabase->User().SetValue("userKey", CKtvVariant(true));
    m_upHarness->Pump();
    EXPECT_TRUE(Selected("userToggle"));
    SelectTab(1);
    m_spDatabase->User().SetValue("userKey", CKtvVariant(false));
    m_spDatabase->Local().SetValue("localKey", CKtvVariant(false));
    m_upHarness->Pump();
    // Both tables hold false by now, but the toggles still show what they had before the tab
    // change: true from the earlier user value and true from the local default.
    EXPECT_TRUE(Selected("userToggle")) << "a hidden page does not follow";
    EXPECT_TRUE(Selected("localToggle"));
    // Showing the page again reads both tables anew, which makes up for the changes it passed over
    // while hidden.
    SelectTab(0);
    EXPECT_FALSE(Selected("userToggle"));
    EXPECT_FALSE(Selected("localToggle"));
}

TEST_F(SettingsPageBaseTest, OnlyTheVisiblePagesOwnTogglesAreWritten)
{
    // This toggle carries a settingId of its own but stands outside the page and is not in its
    // toggleObjs, so the tag alone must not be enough to get a value written.
    m_upHarness->Build(R"({"type": "toggle", "id": "foreignToggle", "layout_size": [48, 24],
                           "tag": {"settingId": "foreignKey"}})");
    ASSERT_TRUE(MakeControlsPopup());
    ASSERT_TRUE(Open());
    Switch("foreignToggle", true);
    SelectTab(1);
    Switch("userToggle", true);
    CKtvVariant value;
    EXPECT_FALSE(Has(m_spDatabase->User(), "userKey", value)) << "the page is hidden";
    EXPECT_FALSE(Has(m_spDatabase->User(), "foreignKey", value)) << "not a toggle of the page";
}

TEST_F(SettingsPageBaseTest, APageIsBuiltOncePerStage)
{
    ASSERT_TRUE(MakeControlsPopup());
    for (int nShowing = 0; nShowing < 3; ++nShowing) {
        ASSERT_TRUE(Open());
        Close();
    }
    std::vector<libzarn::IDisplayObject*> vecRoots;
    // Collects every object with this id on the stage; a page built anew at each of the three
    // showings would give more than one root.
    m_upHarness->Stage()->GetDisplayObjectsList("controls", vecRoots);
    EXPECT_EQ(vecRoots.size(), 1u);
    CSettingsTabbedViewPageBase* pPage = m_spPopup->GetCreatedPage(1);
    ASSERT_NE(pPage, nullptr);
    // The root's id is the bare prefix, without the layout suffix that the definition's key
    // carries.
    EXPECT_EQ(pPage->GetPageRootId(), "controls");
    EXPECT_NE(pPage->FindSet(m_upHarness->Stage()), nullptr);
}

TEST_F(SettingsPageBaseTest, APageWithoutItsDefinitionShowsNothingAndConsumesNothing)
{
    // No page definition is passed along, so the prefix "absent" finds nothing to build.
    ASSERT_TRUE(MakePopup(ktvclienttest::PopupDefinitions(
        R"({"pageType": 1, "pageCreationData": {"pageContainerDefPrefix": "absent"}})")));
    ASSERT_TRUE(Open());
    CSettingsTabbedViewPageBase* pPage = m_spPopup->GetCreatedPage(1);
    ASSERT_NE(pPage, nullptr);
    // The page object is still created and counts as visible; what it lacks is a set of controls
    // for the stage. Its message handling must therefore cope with a null current set and answer
    // -1.
    EXPECT_TRUE(pPage->GetVisible());
    EXPECT_EQ(pPage->GetCurrentSet(), nullptr);
    EXPECT_EQ(pPage->OnMessage(m_upHarness->Stage(), TOGGLE_CHANGED, CKtvVariant(true)), -1);
}

} // namespace
