// The general page inside the settings popup on a headless stage with the real settings tables, and test doubles
// of the services the application does not make (export, biometric login, casino games) and of the folder chooser:
// the extra-button choices, the rows that follow the system's features, the biometric confirmation in the lobby and
// the hand-history folders.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "client/tests/ui/settings/tabbed/support/CSettingsPagesDefinitions.h"
#include "client/tests/ui/settings/tabbed/support/CSettingsPopupFixture.h"
#include "client/ui/settings/tabbed/CSettingsTabbedViewPageGeneral.h"
#include "client/ui/settings/tabbed/IFolderChooser.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/services/biometric/IBiometricAuthenticationService.h"
#include "pokerlib/services/export/IKtvPokerHandHistoryExportService.h"
#include "pokerlib/tests/support/CFakeOneWindowModeManager.h"
#include "pokerlib/tests/ui/widgets/support/CFakeCIPService.h"

namespace generalpagetest {

namespace dbread = ktvpokerlib::dbread;
using Page = CSettingsTabbedViewPageGeneral;

// Stands in for the hand-history export service. The lifecycle calls report success and do
// nothing, so the two public flags and the fixed folder names are what the page's rows and folder
// buttons react to.
class CExportService : public ktvpokerlib::IKtvPokerHandHistoryExportService {
public:
    int OnMessage(libzarn::IDisplayObject*, int, const CKtvVariant&) override { return -1; }
    bool InitializeService(const CKtvVariant&) override { return true; }
    void DestroyService() override {}
    bool StartService() override { return true; }
    bool StopService() override { return true; }
    bool IsFeederEnabled() override { return m_bFeeder; }
    // The two folders differ in their last part, so a test can tell from the recorded start folder
    // which button opened the chooser.
    TKtvString<char> GetFeederFolder() override { return "/home/p/Automatic"; }
    bool IsExporterEnabled() override { return m_bExporter; }
    TKtvString<char> GetExporterFolder() override { return "/home/p/Manual"; }
    // Both features start on, so a test that only makes the service available gets the feeder and
    // the exporter together.
    bool m_bFeeder = true;
    bool m_bExporter = true;
};

// Stands in for the biometric service and always reports itself available. Whether the page can
// find it at all is decided by m_bBiometric in the fixture's service query.
class CBiometricService : public ktvpokerlib::IBiometricAuthenticationService {
public:
    int OnMessage(libzarn::IDisplayObject*, int, const CKtvVariant&) override { return -1; }
    bool InitializeService(const CKtvVariant&) override { return true; }
    void DestroyService() override {}
    bool StartService() override { return true; }
    bool StopService() override { return true; }
    bool IsBiometricAuthenticationAvailable() override { return true; }
    // A face kind is reported, yet the lobby test expects the fingerprint row to show: the row
    // does not depend on the fingerprint kind.
    int32_t GetBiometricKind() override { return BIOMETRIC_KIND_FACE; }
};

// A folder chooser without a window. Open keeps the callback, and the test later plays the
// player's part with Choose, or the page ends it with Close. The kept callback is also the open
// state, so the two cannot disagree.
class CFolderChooser : public IFolderChooser {
public:
    bool IsAvailable() override { return true; }
    bool IsOpen() override { return static_cast<bool>(m_onChosen); }
    bool Open(const TKtvString<char>& strStart, libzarn::IStage*, Chosen onChosen) override
    {
        // The start folder is copied into a std::string, so the record stays valid after the
        // caller's string is gone.
        m_vecStarts.push_back(strStart.c_str());
        m_onChosen = std::move(onChosen);
        return true;
    }
    void BringToFront() override { ++m_nFronts; }
    void Close() override
    {
        // Each call is counted, even one made while nothing is open, so a test that expects one
        // close also proves there was no extra one. Dropping the callback uncalled means that
        // nothing is reported as chosen.
        ++m_nCloses;
        m_onChosen = nullptr;
    }
    // Needs an open chooser, because the kept callback is called without a check.
    void Choose(const char* pszFolder)
    {
        // The callback is moved out and the member cleared before the call. The chooser therefore
        // already reads as closed while the callback runs, and a callback that opened it again
        // would not have its new callback wiped afterwards. The explicit null matters because a
        // moved-from callable need not be empty.
        Chosen onChosen = std::move(m_onChosen);
        m_onChosen = nullptr;
        onChosen(pszFolder);
    }
    std::vector<std::string> m_vecStarts;
    int m_nFronts = 0;
    int m_nCloses = 0;

private:
    Chosen m_onChosen;
};


// Puts the doubles behind the application's service query and opens a popup that holds the general
// page. The page is made while the popup opens, so the flags, configuration and stored settings a
// test relies on must be set before MakeGeneralPopup. After that, tests act through Click and
// Switch and read the result from the widgets, the stored settings, the posted messages or the
// chooser.
class SettingsPageGeneralTest : public ktvclienttest::CSettingsPopupSuite {
protected:
    void SetUp() override
    {
        CSettingsPopupSuite::SetUp();
        // The query captures the fixture and reads the flags at each call, so a test may change
        // them after SetUp without registering it again. An unknown or switched-off service gives
        // false and leaves the output pointer untouched.
        CKtvPokerLibApplicationFactory::SetServiceQuery([this](const char* pszIID, void** ppService) {
            if (m_bExport && std::strcmp(pszIID, ktvpokerlib::IKtvPokerHandHistoryExportService::IID) == 0)
                *ppService = static_cast<ktvpokerlib::IKtvPokerHandHistoryExportService*>(&m_export);
            else if (m_bBiometric && std::strcmp(pszIID, ktvpokerlib::IBiometricAuthenticationService::IID) == 0)
                *ppService = static_cast<ktvpokerlib::IBiometricAuthenticationService*>(&m_biometric);
            else if (m_bCasino && std::strcmp(pszIID, ktvpokerlib::IKtvPokerCIPService::IID) == 0)
                *ppService = static_cast<ktvpokerlib::IKtvPokerCIPService*>(&m_casino);
            else
                return false;
            return true;
        });
    }
    // The first argument lists the extra-button choices that get definitions. Layout 1 is the one
    // in which the fingerprint row can show; the table popup test passes 0. The result is false
    // when the popup cannot be made or does not open.
    bool MakeGeneralPopup(const std::vector<int>& vecChoices = {0, 1, 2}, int nLayout = 1)
    {
        if (!MakePopup(ktvclienttest::PopupDefinitions(
                           R"({"pageType": 1, "pageCreationData": {"pageContainerDefPrefix": "gpDef"}})",
                           ktvclienttest::GeneralPageDefinitions(vecChoices)),
                       nLayout))
            return false;
        // Must be set before Open. The 1 is the pageType of the definition above and the number
        // GeneralPage asks for.
        m_spPopup->m_vecApplicationTypes = {1};
        // The page is made on showing; the chooser is handed over right after.
        const bool bOpen = Open();
        // A failed opening may leave no page, so the chooser is handed over only when there is one
        // and the caller still gets the result of Open.
        if (Page* pPage = GeneralPage())
            pPage->SetFolderChooser(m_spChooser);
        return bOpen;
    }
    Page* GeneralPage() const { return dynamic_cast<Page*>(m_spPopup->GetCreatedPage(1)); }
    // The found object is used without a null check, so the id must exist in the definitions.
    bool Visible(const char* pszId) { return m_upHarness->Find(pszId)->GetVisible(); }
    // Sets the toggle's own state, posts its message and pumps, so the page has reacted by the
    // time this returns. As the widget has already changed, a different state afterwards means
    // that the page put it back.
    void Switch(const char* pszId, bool bOn)
    {
        m_upHarness->Find(pszId)->SetSelectedState(bOn);
        m_upHarness->Post(pszId, 110218, CKtvVariant(bOn));
        m_upHarness->Pump();
    }
    // Returns the payloads of the confirmation requests in posting order. Comparing the whole
    // vector with one value checks both the answer asked for and that it was asked once. Call
    // ClearPosted first to leave out earlier messages.
    std::vector<bool> Confirmations()
    {
        std::vector<bool> vec;
        for (const auto& posted : m_upHarness->Posted(Page::ZRM_KTVPOKERLIB_BIOMETRIC_AUTH_ENABLE_CONFIRM))
            vec.push_back(dbread::Bool(&posted.payload));
        return vec;
    }

    CExportService m_export;
    CBiometricService m_biometric;
    ktvpokertest::CFakeCIPService m_casino;
    // Off by default, so a test sees no service it did not ask for. Calling TearDown and SetUp by
    // hand does not reset these flags or the doubles, so a loop must set what each case needs.
    bool m_bExport = false;
    bool m_bBiometric = false;
    bool m_bCasino = false;
    // Shared with the page, which lets the test look into the same chooser the page uses.
    std::shared_ptr<CFolderChooser> m_spChooser = std::make_shared<CFolderChooser>();
};

TEST_F(SettingsPageGeneralTest, ExtraButtonShowsTheStoredChoiceAndWritesOnlyThePlayersChoice)
{
    ASSERT_TRUE(MakeGeneralPopup());
    const auto radio = [this](int i) {
        return m_upHarness->Find("settingsPopupGeneralPageRadioButtonExtraButton" + std::to_string(i))->GetSelectedState();
    };
    CKtvVariant value;
    EXPECT_EQ(GeneralPage()->GetSelectedExtraButton(), 0);
    EXPECT_TRUE(radio(0));
    // The page shows choice 0 although nothing is stored, and opening it must not write that
    // default.
    EXPECT_FALSE(m_spDatabase->User().GetValue(Page::EXTRA_BUTTON_KEY, value));
    Click("settingsPopupGeneralPageSideExtraButtonContainer2");
    ASSERT_TRUE(m_spDatabase->User().GetValue(Page::EXTRA_BUTTON_KEY, value));
    // The type is checked as well as the number, because the reader alone would not show in which
    // form the choice was stored.
    EXPECT_EQ(value.GetType(), CKtvVariant::Type::INT);
    EXPECT_EQ(dbread::Int(&value), 2);
    EXPECT_TRUE(radio(2));
    EXPECT_FALSE(radio(0));
    // Another window's choice is followed.
    m_spDatabase->User().SetValue(Page::EXTRA_BUTTON_KEY, CKtvVariant(1));
    m_upHarness->Pump();
    EXPECT_TRUE(radio(1));
}

TEST_F(SettingsPageGeneralTest, ExtraButtonChoicesEndAtTheFirstMissingOne)
{
    // The choices are collected by counting up from 0. With {0, 2} the search stops at the missing
    // 1, so 2 is not reached and one choice is collected; with {1, 2} it stops at once and
    // collects none.
    struct SCase {
        std::vector<int> vecChoices;
        size_t nCollected;
    } cases[] = {{{0, 1, 2}, 3}, {{0, 1}, 2}, {{0, 2}, 1}, {{1, 2}, 0}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.nCollected);
        ASSERT_TRUE(MakeGeneralPopup(c.vecChoices));
        EXPECT_EQ(GeneralPage()->GeneralSet()->vecExtraButtonChoices.size(), c.nCollected);
        // Each case gets a fresh popup and database. The last SetUp leaves a complete fixture for
        // the TearDown that the test framework runs itself.
        TearDown();
        SetUp();
    }
}

TEST_F(SettingsPageGeneralTest, RowsFollowTheSystemsFeatures)
{
    struct SCase {
        const char* pszName;
        bool bExport, bFeeder, bExporter, bOneWindow, bCasino;
        // The positions match apszRows, because one index walks both; a new row has to be added to
        // both at the same place. In "feeder off" the first two rows go and the exports row stays,
        // since each folder follows its own flag. Without the service all three go, although both
        // flags are on.
        std::vector<bool> vecShown; // store locally, local folder, exports folder, tiling, casino icons, HUD
    } cases[] = {
        {"no export service", false, true, true, false, false, {false, false, false, true, false, false}},
        {"feeder off", true, false, true, false, false, {false, false, true, true, false, false}},
        {"exporter off", true, true, false, true, true, {true, true, false, false, true, false}},
    };
    const char* apszRows[] = {"settingsPopupgeneralPageToggleStoreHHLocallyContainer",
                              "settingsPopupGeneralPageSelectHHLocalFolderContainer",
                              "settingsPopupGeneralPageSelectHHExportsLocalFolderContainer",
                              "settingsPopupgeneralPageToggleTilingMode1Container",
                              "settingsPopupgeneralPageContainerToggleTableCasinoIcons",
                              "settingsPopupgeneralPageContainerToggleShowHUDIconOnTable"};
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.pszName);
        m_bExport = c.bExport;
        m_export.m_bFeeder = c.bFeeder;
        m_export.m_bExporter = c.bExporter;
        m_bCasino = c.bCasino;
        auto spOneWindow = std::make_shared<ktvpokertest::CFakeOneWindowModeManager>();
        // A null manager means no one-window mode. The tiling row shows in the two cases without a
        // manager and is hidden in the third, which has one.
        CKtvPokerLibApplicationFactory::SetAppOneWindowModeManagerQuery(
            [&]() -> std::shared_ptr<ktvpokerlib::IKtvPokerAppOneWindowModeManager> {
                return c.bOneWindow ? spOneWindow : nullptr;
            });
        // Storing is switched on in each case, so a hidden local folder row comes from the missing
        // service or feeder and not from this setting.
        m_spDatabase->Local().SetValue(Page::STORE_LOCALLY_KEY, CKtvVariant(true));
        ASSERT_TRUE(MakeGeneralPopup());
        for (size_t i = 0; i < c.vecShown.size(); ++i) {
            SCOPED_TRACE(apszRows[i]);
            EXPECT_EQ(Visible(apszRows[i]), c.vecShown[i]);
        }
        TearDown();
        SetUp();
    }
}

TEST_F(SettingsPageGeneralTest, ConfigurationSwitchesTwoRowsOff)
{
    // The two keys get opposite values: true hides the hole-card row, while false leaves the
    // extra-feature row visible. Both must be in place before the popup is made.
    m_spDatabase->m_mapConfig["dealHeroHandCardsFaceDownDisabled"] = CKtvVariant(true);
    m_spDatabase->m_mapConfig["disableJPSNGExtra"] = CKtvVariant(false);
    ASSERT_TRUE(MakeGeneralPopup());
    EXPECT_FALSE(Visible("settingsPopupgeneralPageHeroDealHoleCardsFaceDownContainer"));
    EXPECT_TRUE(Visible("settingsPopupgeneralPageContainerToggleEnableZentrixExtraFeature"));
}

TEST_F(SettingsPageGeneralTest, FingerprintIsSwitchedOffOnlyAfterTheLobbyConfirms)
{
    m_bBiometric = true;
    m_spDatabase->Local().SetValue(Page::FINGERPRINT_KEY, CKtvVariant(1));
    ASSERT_TRUE(MakeGeneralPopup());
    ASSERT_TRUE(Visible("settingsPopupGeneralPageFingerprintContainer"));
    EXPECT_TRUE(m_upHarness->Find("settingsPopupgeneralPageToggleFingerprint")->GetSelectedState());
    // Drops what opening the popup posted, so only requests caused by the switch are counted.
    m_upHarness->ClearPosted();
    Switch("settingsPopupgeneralPageToggleFingerprint", false);
    // Switch itself turned the toggle off, so finding it on shows that the page reverted it while
    // the answer is pending.
    EXPECT_TRUE(m_upHarness->Find("settingsPopupgeneralPageToggleFingerprint")->GetSelectedState());
    EXPECT_EQ(Confirmations(), std::vector<bool>{false});
    CKtvVariant value;
    ASSERT_TRUE(m_spDatabase->Local().GetValue(Page::FINGERPRINT_KEY, value));
    EXPECT_EQ(dbread::Int(&value), 1);

    // The test plays the confirming side here and stores the 0 itself. The page has to follow it
    // before the opposite direction is tried.
    m_spDatabase->Local().SetValue(Page::FINGERPRINT_KEY, CKtvVariant(0));
    m_upHarness->Pump();
    m_upHarness->ClearPosted();
    Switch("settingsPopupgeneralPageToggleFingerprint", true);
    EXPECT_EQ(Confirmations(), std::vector<bool>{true});
    ASSERT_TRUE(m_spDatabase->Local().GetValue(Page::FINGERPRINT_KEY, value));
    // Switching on is not held back: the stored value was 0 just before, so true can only come
    // from the page, written along with the request.
    EXPECT_TRUE(dbread::Bool(&value));
}

TEST_F(SettingsPageGeneralTest, FingerprintRowStaysHiddenInATablesPopupAndWithoutTheService)
{
    // Each half lacks one condition of the lobby test: here the service is missing, below it is
    // present but the layout is the table's.
    ASSERT_TRUE(MakeGeneralPopup());
    EXPECT_FALSE(Visible("settingsPopupGeneralPageFingerprintContainer"));
    TearDown();
    SetUp();
    m_bBiometric = true;
    ASSERT_TRUE(MakeGeneralPopup({0, 1, 2}, 0));
    EXPECT_FALSE(Visible("settingsPopupGeneralPageFingerprintContainer"));
}

TEST_F(SettingsPageGeneralTest, FolderButtonsOpenOneChooserThatStoresTheFolder)
{
    m_bExport = true;
    ASSERT_TRUE(MakeGeneralPopup());
    Click("settingsPopupGeneralPageSelectHHLocalFolderButton");
    Click("settingsPopupGeneralPageSelectHHExportsLocalFolderButton");
    // The second click finds the chooser open, so it is brought to the front instead of being
    // opened again: one start folder, one front call.
    EXPECT_EQ(m_spChooser->m_vecStarts, std::vector<std::string>{"/home/p/Automatic"});
    EXPECT_EQ(m_spChooser->m_nFronts, 1);
    m_spChooser->Choose("/home/p/Hands");
    CKtvVariant value;
    // The folder goes to the setting of the button that opened the chooser, although the exports
    // button was clicked last.
    ASSERT_TRUE(m_spDatabase->Local().GetValue(Page::FEEDER_FOLDER_KEY, value));
    EXPECT_EQ(std::string(dbread::String(&value).c_str()), "/home/p/Hands");
    // Switching storing off closes an open chooser, which then stores nothing.
    Click("settingsPopupGeneralPageSelectHHExportsLocalFolderButton");
    Switch("settingsPopupgeneralPageToggleStoreHHLocally", false);
    EXPECT_EQ(m_spChooser->m_nCloses, 1);
    EXPECT_FALSE(m_spChooser->IsOpen());
    // The exports folder was never stored: its first click only raised the other chooser, and its
    // second one ended in a close.
    EXPECT_FALSE(m_spDatabase->Local().GetValue(Page::EXPORTS_FOLDER_KEY, value));
}

TEST(SettingsPageGeneralChooser, ThisPlatformReportsNoFolderChooser)
{
    // The factory returns an object even where choosing is not possible, so callers ask
    // IsAvailable instead of testing for null. Open then refuses by returning false.
    const auto spChooser = IFolderChooser::CreateForPlatform();
    ASSERT_TRUE(spChooser);
    EXPECT_FALSE(spChooser->IsAvailable());
    EXPECT_FALSE(spChooser->Open("/tmp", nullptr, [](const TKtvString<char>&) {}));
}

} // namespace generalpagetest
