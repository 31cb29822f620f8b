// The media page inside the settings popup on a headless stage with the real settings tables: muting, only alerts
// and restoring as sequences of switches, a group that lifts muting, the master volume slider and the display rows.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/tests/ui/settings/tabbed/support/CSettingsPagesDefinitions.h"
#include "client/tests/ui/settings/tabbed/support/CSettingsPopupFixture.h"
#include "client/ui/settings/tabbed/CSettingsTabbedViewPageMedia.h"
#include "framework/app/CBoss.h"
#include "framework/tests/support/CFakeSoundsManager.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/services/sounds/CKtvPokerSoundsManager.h"
#include "pokerlib/displayobject/sliders/CSlider.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"

namespace mediapagetest {

namespace dbread = ktvpokerlib::dbread;
using Page = CSettingsTabbedViewPageMedia;


// Opens a popup with the media page and works its switches the way a player would. Each switch
// reaches the page as a message, the page rewrites the sound groups and modes in the user's
// settings, and the tests read those settings back as short strings. The volume is kept apart in
// the local settings and is driven through the slider. Anything a test stores or configures
// beforehand must be in place before MakeMediaPopup, because opening the popup makes the page.
class SettingsPageMediaTest : public ktvclienttest::CSettingsPopupSuite {
protected:
    bool MakeMediaPopup(bool bTableSwitch = true)
    {
        if (!MakePopup(ktvclienttest::PopupDefinitions(
                R"({"pageType": 8, "pageCreationData": {"pageContainerDefPrefix": "mpDef"}})",
                ktvclienttest::MediaPageDefinitions(bTableSwitch))))
            return false;
        m_spPopup->m_vecApplicationTypes = {8};
        return Open();
    }
    // The toggle's state is set before its message is posted, and the pump lets the page finish
    // its writes before the next step of a sequence.
    void Toggle(const std::string& strId, bool bOn)
    {
        m_upHarness->Find(strId)->SetSelectedState(bOn);
        m_upHarness->Post(strId, 110218, CKtvVariant(bOn));
        m_upHarness->Pump();
    }
    void Mute(bool bOn) { Toggle("settingsPopupMediaPageToggleMute", bOn); }
    void OnlyAlerts(bool bOn) { Toggle("settingsPopupMediaPageOnlyPlayAlerts", bOn); }
    // The toggle's id is "t_" followed by the group's settings key, so an index here is also the
    // position in State: 1 is the chips, 3 the table actions and 6 the alerts.
    void Group(int nIndex, bool bOn) { Toggle(std::string("t_") + Page::GROUP_KEYS[static_cast<size_t>(nIndex)], bOn); }
    // The groups as "1" (on), "0" (off) or "-" (not stored), then the two modes.
    std::string State()
    {
        std::string str;
        for (const char* pszKey : Page::GROUP_KEYS)
            str += Bit(pszKey);
        return str + " " + Bit(Page::ONLY_ALERTS_KEY) + Bit(Page::MUTED_KEY);
    }
    std::string Bit(const char* pszKey)
    {
        CKtvVariant value;
        if (!m_spDatabase->User().GetValue(pszKey, value))
            return "-";
        // A value stored with another type gives "?", which matches no expected text, instead of
        // being read as on or off.
        return value.GetType() != CKtvVariant::Type::BOOL ? "?" : (dbread::Bool(&value) ? "1" : "0");
    }
    // Gives null when the object is not a slider, so callers check the result before the first
    // use. The popup keeps the slider alive; the pointer must not be used after TearDown.
    ktvpokerlib::CSlider* Slider(const char* pszId)
    {
        return dynamic_cast<ktvpokerlib::CSlider*>(m_upHarness->Find(pszId).get());
    }
};

TEST_F(SettingsPageMediaTest, MuteOnlyAlertsAndRestoreSequences)
{
    enum eStep { MUTE_ON, MUTE_OFF, ALERTS_ON, ALERTS_OFF, CHIPS_OFF, CHIPS_ON };
    // The text is twelve groups, a space, only alerts, then muted. For "chips off, mute, unmute",
    // muting saves the groups with chips off, clears all twelve, and unmuting brings back
    // "101111111111". With "only alerts, then chips on" the alerts at position 6 stay on, the
    // chips at position 1 join them and the mode ends.
    struct SCase {
        const char* pszName;
        std::vector<eStep> vecSteps;
        std::string strState;
    } cases[] = {
        {"mute", {MUTE_ON}, "000000000000 01"},
        {"mute and unmute", {MUTE_ON, MUTE_OFF}, "111111111111 00"},
        {"only alerts", {ALERTS_ON}, "000000100000 10"},
        {"only alerts, then mute", {ALERTS_ON, MUTE_ON}, "000000000000 01"},
        // The snapshot of before the only-alerts switch is restored; only alerts stays off.
        {"only alerts, mute, unmute", {ALERTS_ON, MUTE_ON, MUTE_OFF}, "111111111111 00"},
        {"chips off, mute, unmute", {CHIPS_OFF, MUTE_ON, MUTE_OFF}, "101111111111 00"},
        // A group that lifts muting: muting ends, that group is on, the others stay off.
        {"mute, then chips on", {MUTE_ON, CHIPS_ON}, "010000000000 00"},
        {"only alerts, then chips on", {ALERTS_ON, CHIPS_ON}, "010000100000 00"},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.pszName);
        ASSERT_TRUE(MakeMediaPopup());
        for (const eStep step : c.vecSteps) {
            switch (step) {
            case MUTE_ON: Mute(true); break;
            case MUTE_OFF: Mute(false); break;
            case ALERTS_ON: OnlyAlerts(true); break;
            case ALERTS_OFF: OnlyAlerts(false); break;
            case CHIPS_OFF: Group(1, false); break;
            case CHIPS_ON: Group(1, true); break;
            }
        }
        std::string strState = State();
        // Groups never written read as on.
        for (char& ch : strState)
            if (ch == '-')
                ch = strState.find(' ') > static_cast<size_t>(&ch - strState.data()) ? '1' : '0';
        EXPECT_EQ(strState, c.strState);
        // The last character is the muted setting, so this checks that the mute toggle agrees with
        // what is stored.
        EXPECT_EQ(m_upHarness->Find("settingsPopupMediaPageToggleMute")->GetSelectedState(), c.strState.back() == '1');
        TearDown();
        SetUp();
    }
}

TEST_F(SettingsPageMediaTest, MutingSavesTheGroupsOnlyFromAnUnmutedState)
{
    ASSERT_TRUE(MakeMediaPopup());
    Group(3, false);
    // Switching to only alerts takes the saved copies first, so they hold the player's own choice:
    // table actions off, alerts on.
    OnlyAlerts(true);
    EXPECT_EQ(Bit("savedTableActionSounds"), "0");
    EXPECT_EQ(Bit("savedAlertSounds"), "1");
    // Only alerts has turned the button clicks off by now. A second copy taken here would save 0
    // for them, and unmuting could no longer bring them back.
    Mute(true);
    // Not taken again from the only-alerts state, where the alerts are on and the rest off.
    EXPECT_EQ(Bit("savedButtonClickSounds"), "1");
    EXPECT_EQ(Bit("savedTableActionSounds"), "0");
}

TEST_F(SettingsPageMediaTest, RestoreLeavesAGroupWithoutASavedCopyUnchanged)
{
    // Muted by another path: no saved copies but the button clicks'.
    m_spDatabase->User().SetValue("soundsMuted", CKtvVariant(true));
    m_spDatabase->User().SetValue("alertSounds", CKtvVariant(false));
    m_spDatabase->User().SetValue("savedButtonClickSounds", CKtvVariant(false));
    ASSERT_TRUE(MakeMediaPopup());
    // Three groups show the three outcomes: the button clicks have a copy and take its 0, the
    // alerts have none and keep their own 0, and the chips have neither copy nor value and stay
    // unwritten. Muting ends all the same.
    Mute(false);
    EXPECT_EQ(Bit("buttonClickSounds"), "0");
    EXPECT_EQ(Bit("alertSounds"), "0");
    EXPECT_EQ(Bit("chipMovementSounds"), "-");
    EXPECT_EQ(Bit(Page::MUTED_KEY), "0");
}

TEST_F(SettingsPageMediaTest, VolumeSliderWritesWholeNumbersAndReadsWithinRange)
{
    // A stored value is brought into 0 to 100: 150 shows as 100 and -5 as 0. The fraction 62.6 is
    // rounded to 63 and not cut to 62, and a text counts as 0.
    struct SCase {
        CKtvVariant stored;
        int64_t llShown;
    } cases[] = {
        {CKtvVariant(40), 40}, {CKtvVariant(150), 100}, {CKtvVariant(-5), 0}, {CKtvVariant(62.6), 63},
        {CKtvVariant("loud"), 0},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.llShown);
        m_spDatabase->Local().SetValue(Page::VOLUME_KEY, c.stored);
        ASSERT_TRUE(MakeMediaPopup());
        ktvpokerlib::CSlider* pSlider = Slider("settingsPopupMediaPageSliderVolume");
        ASSERT_NE(pSlider, nullptr);
        EXPECT_EQ(pSlider->GetValue(), c.llShown);
        // The web slider's row is hidden on this client.
        EXPECT_FALSE(m_upHarness->Find("volumeWebRow")->GetVisible());
        TearDown();
        SetUp();
    }
    ASSERT_TRUE(MakeMediaPopup());
    ktvpokerlib::CSlider* pSlider = Slider("settingsPopupMediaPageSliderVolume");
    {
        // The value changes under the stage lock, and the block ends before the pump, so the lock
        // is released when the message is handled.
        ktvpokerlib::CKtvStageLock lock(m_upHarness->Stage());
        // The player drags the slider: it announces its new value.
        pSlider->SetValue(37);
    }
    m_upHarness->Pump();
    CKtvVariant value;
    ASSERT_TRUE(m_spDatabase->Local().GetValue(Page::VOLUME_KEY, value));
    // The slider's value is stored as a whole number, and only under the local volume key; the web
    // key stays unwritten.
    EXPECT_EQ(value.GetType(), CKtvVariant::Type::INT64);
    EXPECT_EQ(dbread::Int64(&value), 37);
    EXPECT_FALSE(m_spDatabase->User().GetValue(Page::VOLUME_WEB_KEY, value));
}

TEST_F(SettingsPageMediaTest, DisplayRowsFollowTheConfiguration)
{
    m_spDatabase->m_mapConfig["vortandisabled"] = CKtvVariant(true);
    ASSERT_TRUE(MakeMediaPopup());
    EXPECT_TRUE(m_upHarness->Find("settingsPopupMediaPageContainerBlurAvatar")->GetVisible());
    EXPECT_FALSE(m_upHarness->Find("settingsPopupMediaPageContainerVortan")->GetVisible());
    // No one-window mode manager: no table-switch row.
    EXPECT_FALSE(m_upHarness->Find("settingsPopupMediaPageContainerTableSwitch")->GetVisible());
    // No switch was touched, so this 0 was written by opening the popup. In the second setup
    // below, opening leaves the same key unwritten.
    EXPECT_EQ(Bit("blurAvatars"), "0");
    TearDown();
    SetUp();
    ASSERT_TRUE(MakeMediaPopup(false));
    EXPECT_TRUE(m_upHarness->Find("settingsPopupMediaPageContainerVortan")->GetVisible());
    EXPECT_EQ(Bit("blurAvatars"), "-");
}

// The table sounds manager reading what the page wrote: muted plays nothing, only alerts plays the alert alone,
// restored plays again, and the volume 40 is the framework's 0.4.
TEST_F(SettingsPageMediaTest, TheSoundsManagerFollowsThePage)
{
    ktvtest::CFakeSoundsManager sounds;
    libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance();
    // The sounds manager belongs to a process-wide object, while the fake lives only in this test.
    // The previous one is kept and put back at the end, so later tests do not reach a destroyed
    // fake.
    libzarn::ISoundsManager* pPrevious = pBoss->GetSoundsManager();
    pBoss->SetSoundsManager(&sounds);
    ktvpokerlib::CKtvPokerSoundsManager manager;
    ASSERT_TRUE(manager.InitializeService(CKtvVariant()));
    ASSERT_TRUE(MakeMediaPopup());
    const auto played = [&] {
        // The manager is told to read both the user's and the local settings again before playing,
        // which is how it learns what the page has just written.
        manager.ReadSoundsSettings(nullptr);
        manager.ReadLocalSoundsSettings(nullptr);
        // The fake keeps a growing list of plays, so only the entries added after this point
        // belong to the current call.
        const size_t nBefore = sounds.Plays().size();
        manager.PlayClickSound();
        manager.PlayChipsMoveSound(nullptr);
        manager.PlayAlertSound();
        std::string str;
        for (size_t i = nBefore; i < sounds.Plays().size(); ++i)
            str += (str.empty() ? "" : " ") + sounds.Plays()[i].assetId;
        return str;
    };
    EXPECT_EQ(played(), "click chipsmove alert");
    Mute(true);
    EXPECT_EQ(played(), "");
    EXPECT_TRUE(manager.IsSoundsMuted());
    Mute(false);
    OnlyAlerts(true);
    EXPECT_EQ(played(), "alert");
    OnlyAlerts(false);
    // Leaving only alerts restores the groups saved on entering it, so all three sounds play
    // again.
    EXPECT_EQ(played(), "click chipsmove alert");
    ktvpokerlib::CSlider* pSlider = Slider("settingsPopupMediaPageSliderVolume");
    ASSERT_NE(pSlider, nullptr);
    {
        ktvpokerlib::CKtvStageLock lock(m_upHarness->Stage());
        pSlider->SetValue(40);
    }
    m_upHarness->Pump();
    // Called for its reading of the local settings, which passes the new volume on; the returned
    // text is not needed.
    played();
    EXPECT_FLOAT_EQ(sounds.MasterVolume(), 0.4f);
    // The service is ended while the fake is still installed, and only then is the previous
    // manager put back.
    manager.DestroyService();
    pBoss->SetSoundsManager(pPrevious);
}

} // namespace mediapagetest
