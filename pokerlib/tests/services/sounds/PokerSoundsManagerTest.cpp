// The poker sounds gate on a recording framework sounds manager and settings tables in memory: the first-start
// write-backs, the gate of each play operation, settings changes with their broadcasts, and the master volume.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "framework/app/CBoss.h"
#include "framework/stage/IStage.h"
#include "framework/tests/support/CFakeSoundsManager.h"
#include "framework/window/IWindow.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/tables/settings/IKtvCommonDBAppConfigTable.h"
#include "pokerlib/db/tables/settings/IKtvCommonDBUserLocalSettingsTable.h"
#include "pokerlib/services/sounds/CKtvPokerSoundsManager.h"
#include "pokerlib/tests/platform/support/CForegroundAppRun.h"
#include "pokerlib/tests/platform/support/CHeadlessFramework.h"
#include "pokerlib/tests/support/CBroadcastWitness.h"
#include "pokerlib/tests/support/CFrameworkSuite.h"
#include "pokerlib/tests/support/CStubAppDatabase.h"

namespace ktvpokerlib {
namespace {

using Manager = CKtvPokerSoundsManager;

// A settings table of values in memory, of the kind the interface names.
template <typename TTable>
class CSettings : public TTable {
public:
    // A missing key returns false and leaves valueOut as the caller set it.
    bool GetValue(const TKtvString<char>& strKey, CKtvVariant& valueOut) override
    {
        auto it = m_values.find(strKey);
        if (it == m_values.end())
            return false;
        valueOut = it->second;
        return true;
    }
    // Hands out a pointer into the map rather than a copy. It survives the insertion of other
    // keys, but not a clear() of m_values.
    bool GetValueRaw(const TKtvString<char>& strKey, CKtvVariant*& pValue) override
    {
        auto it = m_values.find(strKey);
        pValue = it == m_values.end() ? nullptr : &it->second;
        return pValue != nullptr;
    }
    void SetValue(const TKtvString<char>& strKey, const CKtvVariant& value) override { m_values[strKey] = value; }
    // Accepts the update and drops it, so a value the tests find written came through SetValue or
    // through the pointer from GetValueRaw.
    bool UpdateSettings(const CKtvVariant&, bool) override { return true; }
    std::map<TKtvString<char>, CKtvVariant> m_values;
};

class CAppConfig : public IKtvCommonDBAppConfigTable {
public:
    bool GetValue(const TKtvString<char>& strKey, CKtvVariant& value) override
    {
        auto it = m_values.find(strKey);
        if (it == m_values.end())
            return false;
        value = it->second;
        return true;
    }
    // The raw lookup fails for every key and does not set the pointer; configuration values can
    // only be had as copies from GetValue.
    bool GetValueRaw(const TKtvString<char>&, CKtvVariant*&) override { return false; }
    std::map<TKtvString<char>, CKtvVariant> m_values;
};

class CSettingsDatabase : public ktvpokertest::CStubAppDatabase {
public:
    bool QueryAppDBTable(const char* pszIID, void** ppTable) override
    {
        const std::string strIID = pszIID;
        if (strIID == IKtvCommonDBUserSettingsTable::IID)
            *ppTable = static_cast<IKtvCommonDBUserSettingsTable*>(&m_user);
        else if (strIID == IKtvCommonDBUserLocalSettingsTable::IID)
            *ppTable = static_cast<IKtvCommonDBUserLocalSettingsTable*>(&m_local);
        else if (strIID == IKtvCommonDBAppConfigTable::IID)
            *ppTable = static_cast<IKtvCommonDBAppConfigTable*>(&m_config);
        else
            return false;
        return true;
    }
    // The user and local tables are separate stores: the tests put the sound switches in m_user
    // and masterVolume in m_local.
    CSettings<IKtvCommonDBUserSettingsTable> m_user;
    CSettings<IKtvCommonDBUserLocalSettingsTable> m_local;
    CAppConfig m_config;
};

// Tests call InitializeService themselves, so that they can fill the tables first; it already
// reads the stored settings and writes switches back.
class PokerSoundsManagerTest : public ktvpokertest::CFrameworkSuite {
protected:
    void SetUp() override
    {
        CFrameworkSuite::SetUp();
        pBoss = libzarn::CBoss::GetInstance();
        // The suite's own sounds manager is remembered and put back in TearDown, because the boss
        // would otherwise keep a pointer to a member of a finished fixture.
        pPrevious = pBoss->GetSoundsManager();
        pBoss->SetSoundsManager(&sounds);
        CKtvPokerLibApplicationFactory::SetAppDatabase(spDatabase);
    }
    void TearDown() override
    {
        // Some tests have destroyed the service by now, so this can be a second call. It comes
        // before the previous sounds manager and the factory are restored.
        spManager->DestroyService();
        pBoss->SetSoundsManager(pPrevious);
        CKtvPokerLibApplicationFactory::Reset();
    }
    // The configuration with the "gamelab" feature (its switch default given) and a feature announcing 777001.
    static CKtvVariant Config(bool bGameLabDefault)
    {
        // The feature's name also forms its settings key: "gamelab" is switched by
        // gamelabSoundsEnabled and "lights" by lightsSoundsEnabled. Only "lights" has a message of
        // its own to announce a change.
        return ktvpokertest::Json(bGameLabDefault
                                      ? R"({"pokerSoundsService": {"registeredFeatures": {"gamelab": {},
                                           "lights": {"availabilityChangeNotificationMsg": 777001}}}})"
                                      : R"({"pokerSoundsService": {"registeredFeatures": {
                                           "gamelab": {"defaultAvailabilityState": false},
                                           "lights": {"availabilityChangeNotificationMsg": 777001}}}})");
    }
    // Indexing inserts a default value for a key that is not there, so the absence of a key has to
    // be tested with UserHas.
    CKtvVariant& User(const char* pszKey) { return spDatabase->m_user.m_values[pszKey]; }
    bool UserHas(const char* pszKey) const { return spDatabase->m_user.m_values.count(pszKey) != 0; }
    void Change(const char* pszJson)
    {
        // The message goes straight to the manager and the helper leaves the table alone: the
        // payload is the only place where the new values are.
        spManager->OnMessage(nullptr, Manager::ZRM_KTVPOKERLIB_GLOBAL_USER_SETTINGS_UPDATED, ktvpokertest::Json(pszJson));
    }
    std::vector<std::string> PlayedIds() const
    {
        std::vector<std::string> vec;
        for (const auto& play : sounds.Plays())
            vec.push_back(play.assetId);
        return vec;
    }
    // Every play operation once, in a fixed order; the ids of those that played.
    std::vector<std::string> PlayEverything()
    {
        // The fake keeps every play since the fixture was created, so the count taken here cuts
        // off those made before this call.
        const size_t nBefore = sounds.Plays().size();
        spManager->PlayPokerSound("poker", nullptr, false, -1, 1.0f, true);
        spManager->PlayZenTrixFeatureSound("zentrix", nullptr, false, -1, 1.0f, true);
        spManager->PlayRegisteredFeatureSound("gamelab", "gamelab", nullptr, false, -1, 1.0f, true);
        // "unknown" is not a registered feature and should stay silent under any settings; these
        // eleven calls therefore give ten ids at most.
        spManager->PlayRegisteredFeatureSound("unknown", "unknown", nullptr, false, -1, 1.0f, true);
        spManager->PlayTableActionSoundByID("action", POKER_GAME_VARIANT_DEFAULT, nullptr);
        // A null stage leaves out the visibility check, so that this and the next two sounds
        // depend on the settings alone.
        spManager->PlayNotificationsSound(nullptr);
        spManager->PlayCardsMoveSound(nullptr);
        spManager->PlayChipsMoveSound(nullptr);
        spManager->PlayClickSound();
        spManager->PlayAlertSound();
        spManager->PlayTurnToActSound();
        std::vector<std::string> vec = PlayedIds();
        return std::vector<std::string>(vec.begin() + static_cast<long>(nBefore), vec.end());
    }

    // Members are destroyed in reverse order, so the manager declared below goes before the sounds
    // and the database it works with.
    ktvtest::CFakeSoundsManager sounds;
    std::shared_ptr<CSettingsDatabase> spDatabase = std::make_shared<CSettingsDatabase>();
    std::unique_ptr<Manager> spManager = std::make_unique<Manager>();
    libzarn::CBoss* pBoss = nullptr;
    libzarn::ISoundsManager* pPrevious = nullptr;
};

TEST_F(PokerSoundsManagerTest, FirstStartWritesTheSwitchesBack)
{
    // Nothing stored: the multiplier format's switch and the features come on and are written.
    ASSERT_TRUE(spManager->InitializeService(Config(true)));
    EXPECT_TRUE(spManager->StartService());
    EXPECT_EQ(User("zentrixSounds").GetType(), CKtvVariant::Type::BOOL);
    EXPECT_TRUE(User("zentrixSounds").AsBool());
    // No saved copy is written for a switch that comes on; the second half of the test shows one
    // appearing when the switch is off.
    EXPECT_FALSE(UserHas("savedZentrixSounds"));
    EXPECT_TRUE(User("gamelabSoundsEnabled").AsBool());
    EXPECT_FALSE(UserHas("gamelabSoundsEnabledSaved"));
    spManager->DestroyService();

    // Only alerts wanted, and a feature that starts off: it stays off, is written off and its state is saved.
    spDatabase->m_user.m_values.clear();
    User("onlyPlayAlerts") = CKtvVariant(true);
    User("zentrixSounds") = CKtvVariant(false);
    ASSERT_TRUE(spManager->InitializeService(Config(false)));
    // StartService is not called this time, so these values must have been written by
    // InitializeService.
    EXPECT_FALSE(User("gamelabSoundsEnabled").AsBool());
    EXPECT_TRUE(User("gamelabSoundsEnabledSaved").AsBool());
    EXPECT_FALSE(User("zentrixSounds").AsBool());
    EXPECT_TRUE(User("savedZentrixSounds").AsBool());
    // Only "zentrix" and "gamelab" drop out, through their own switches. With onlyPlayAlerts
    // stored, "poker", "action" and the rest are still heard.
    EXPECT_EQ(PlayEverything(), (std::vector<std::string>{"poker", "action", "notification", "deal", "chipsmove",
                                                          "click", "alert", "alert_short"}));
}

TEST_F(PokerSoundsManagerTest, EachPlayHasItsGate)
{
    struct SCase {
        const char* pszSettings;
        std::vector<std::string> vecPlayed;
    };
    // In the last case "yes" is neither bool nor integer, so nothing is muted, and [false] leaves
    // the alerts on. The 0 given for buttonClickSounds is an integer and counts as false, so
    // "click" is the one id missing. "poker" disappears only in the muted case.
    const SCase cases[] = {
        {"{}", {"poker", "zentrix", "gamelab", "action", "notification", "deal", "chipsmove", "click", "alert",
                "alert_short"}},
        {R"({"soundsMuted": true})", {}},
        {R"({"alertSounds": false, "buttonClickSounds": false})",
         {"poker", "zentrix", "gamelab", "action", "notification", "deal", "chipsmove"}},
        {R"({"tableActionSounds": false, "notificationSounds": false, "cardMovementSounds": false,
             "chipMovementSounds": false, "zentrixSounds": false, "gamelabSoundsEnabled": false})",
         {"poker", "click", "alert", "alert_short"}},
        // Kinds other than a bool or an integer count as absent.
        {R"({"soundsMuted": "yes", "alertSounds": [false], "buttonClickSounds": 0})",
         {"poker", "zentrix", "gamelab", "action", "notification", "deal", "chipsmove", "alert", "alert_short"}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.pszSettings);
        // Each case starts from an empty table and a new manager, because the previous run has
        // written its switches back into m_user.
        spDatabase->m_user.m_values.clear();
        spManager = std::make_unique<Manager>();
        // The parsed settings need a name: the loop below walks a map inside them, and a temporary
        // could be gone before the first step.
        const CKtvVariant settings = ktvpokertest::Json(c.pszSettings);
        for (const auto& [strKey, spValue] : settings.AsMap())
            User(strKey.c_str()) = *spValue;
        ASSERT_TRUE(spManager->InitializeService(Config(true)));
        EXPECT_EQ(PlayEverything(), c.vecPlayed);
        spManager->DestroyService();
    }
    // After the service is destroyed nothing plays.
    EXPECT_TRUE(PlayEverything().empty());
}

TEST_F(PokerSoundsManagerTest, ChangesSwitchAndAnnounce)
{
    ASSERT_TRUE(spManager->InitializeService(Config(true)));
    // Set before the change arrives, so that the manager finds the format disabled when it handles
    // vortanSounds.
    spDatabase->m_config.m_values["vortandisabled"] = CKtvVariant(true);
    ktvpokertest::CBroadcastWitness witness;
    // Four keys lead to three announcements: soundsMuted gives the ambient message with true,
    // zentrixSounds the lobby ambient message with false, and lightsSoundsEnabled 777001 with
    // false.
    Change(R"({"soundsMuted": true, "zentrixSounds": false, "vortanSounds": true, "lightsSoundsEnabled": false})");
    // Keyed by message id, so the order of the broadcasts does not matter and a repeated id keeps
    // its last value. In this first round a payload that is not a bool is noted as false.
    std::map<int, bool> announced;
    for (const auto& message : witness.Collect())
        announced[message.id] = message.payload.GetType() == CKtvVariant::Type::BOOL && message.payload.AsBool();
    // The levelled cash format is disabled by the configuration: its change is not announced.
    EXPECT_EQ(announced, (std::map<int, bool>{{Manager::ZRM_KTVPOKERLIB_AMBIENT_SOUND_SETTING_CHANGED, true},
                                             {Manager::ZRM_KTVPOKERLIB_LOBBY_AMBIENT_SOUND_SETTING_CHANGED, false},
                                             {777001, false}}));
    EXPECT_TRUE(spManager->IsSoundsMuted());
    EXPECT_TRUE(PlayEverything().empty());

    // While muted only a volume of 0 reaches a playing sound.
    spManager->SetPokerSoundPlayVolume(5, 0.5f);
    spManager->SetPokerSoundPlayVolume(5, 0.0f);
    spManager->SetPokerSoundPlayVolume(0, 0.0f);
    EXPECT_EQ(sounds.Volumes(), (std::vector<std::pair<long long, float>>{{5, 0.0f}}));
    // Stopping is not gated by the mute.
    spManager->StopPokerSound(5);
    EXPECT_EQ(sounds.Stops(), (std::vector<long long>{5}));

    // With the disabling entry gone, the same vortanSounds value that was passed over before is
    // now announced.
    spDatabase->m_config.m_values.clear();
    Change(R"({"soundsMuted": false, "vortanSounds": true})");
    announced.clear();
    for (const auto& message : witness.Collect())
        announced[message.id] = message.payload.AsBool();
    EXPECT_EQ(announced, (std::map<int, bool>{{Manager::ZRM_KTVPOKERLIB_AMBIENT_SOUND_SETTING_CHANGED, false},
                                             {Manager::ZRM_KTVPOKERLIB_SOUND_SETTINGS_UPDATED, true}}));
    // The second change did not mention zentrixSounds, so that switch keeps the false it got from
    // the first and "zentrix" stays out although the mute is lifted.
    EXPECT_EQ(PlayEverything(), (std::vector<std::string>{"poker", "gamelab", "action", "notification", "deal",
                                                          "chipsmove", "click", "alert", "alert_short"}));
}

TEST_F(PokerSoundsManagerTest, MasterVolumeIsAPercentageKeptInRange)
{
    struct SCase {
        const char* pszChange;
        float fExpected;
    };
    // The cases run in order on one manager, and the last three rely on it: a string, a map and a
    // missing key leave the volume at the 0.125 set by 12.5. Before them 50 becomes 50 / 100 =
    // 0.5, 250 is held at 1.0 and -5 at 0.0.
    const SCase cases[] = {
        {R"({"masterVolume": 50})", 0.5f},
        {R"({"masterVolume": 250})", 1.0f},
        {R"({"masterVolume": -5})", 0.0f},
        {R"({"masterVolume": 12.5})", 0.125f},
        {R"({"masterVolume": "80"})", 0.125f},
        {R"({"masterVolume": {"v": 1}})", 0.125f},
        {R"({"other": 1})", 0.125f},
    };
    // The stored percentage is applied during InitializeService: 20 gives 0.2 before any message
    // arrives.
    spDatabase->m_local.m_values["masterVolume"] = CKtvVariant(20);
    ASSERT_TRUE(spManager->InitializeService(Config(true)));
    EXPECT_FLOAT_EQ(sounds.MasterVolume(), 0.2f);
    // The table is emptied so that the volumes below can only come from the message payloads.
    spDatabase->m_local.m_values.clear();
    for (const SCase& c : cases) {
        // The volume listens to the local settings message, not to the user settings message that
        // Change sends.
        spManager->OnMessage(nullptr, Manager::ZRM_KTVPOKERLIB_LOCAL_USER_SETTINGS_UPDATED, ktvpokertest::Json(c.pszChange));
        EXPECT_FLOAT_EQ(sounds.MasterVolume(), c.fExpected) << c.pszChange;
    }
}

TEST_F(PokerSoundsManagerTest, ShortSoundsOfABackgroundStageAreNotHeard)
{
    ASSERT_TRUE(spManager->InitializeService(Config(true)));
    libzarn::IWindow* pRoot = ktvpokertest::CHeadlessFramework::RootWindow();
    ASSERT_NE(pRoot, nullptr);
    libzarn::IStage* pStage = pRoot->CreateWindowStage();
    ASSERT_NE(pStage, nullptr);
    // The headless framework runs no application loop, so it has no foreground window.
    EXPECT_EQ(spManager->PlayNotificationsSound(pStage), -1);
    EXPECT_EQ(spManager->PlayChipsMoveSound(pStage), -1);
    EXPECT_EQ(spManager->PlayShortSoundInVisibleStage("deal", pStage), -1);
    EXPECT_GT(spManager->PlayShortSoundInVisibleStage("deal", nullptr), 0);
    // A stage tied to its window: the play names the window.
    EXPECT_GT(spManager->PlayPokerSound("loop", pStage, true, 7, 0.25f, false), 0);
    const auto plays = sounds.Plays();
    // The three refused sounds left no record, so plays[0] is the "deal" without a stage and
    // plays[1] is "loop". The size is asserted first because the lines below index the vector.
    ASSERT_EQ(plays.size(), 2u);
    EXPECT_EQ(plays[1].playWindow, pRoot->GetWindowHandle());
    EXPECT_EQ(plays[1].playAfterId, 7);
    EXPECT_TRUE(plays[1].loop);
    // The root window is not owned by this test, so the stage made on it is taken off again.
    pRoot->RemoveStage(pStage);
}

// The application's own loop with the root window as the key window, instead of the suite's framework: short
// sounds of a visible stage of that window are heard while it is the foreground window, and no longer once it is
// not; a hidden stage of the foreground window is never heard.
class PokerSoundsManagerForegroundTest : public PokerSoundsManagerTest {
protected:
    // These hide the suite's static set-up and tear-down, since CForegroundAppRun brings up a
    // framework of its own.
    static void SetUpTestSuite() {}
    static void TearDownTestSuite() {}
    // The base SetUp is left out on purpose, so pBoss and pPrevious stay null here. The base
    // TearDown must not be called either, because it would use the null pBoss.
    void SetUp() override { CKtvPokerLibApplicationFactory::SetAppDatabase(spDatabase); }
    void TearDown() override { CKtvPokerLibApplicationFactory::Reset(); }

    // Plays the short sounds of the stage; the ids that played.
    std::vector<std::string> PlayShortSounds(libzarn::IStage* pStage)
    {
        const size_t nBefore = sounds.Plays().size();
        spManager->PlayNotificationsSound(pStage);
        spManager->PlayChipsMoveSound(pStage);
        spManager->PlayShortSoundInVisibleStage("deal", pStage);
        std::vector<std::string> vec = PlayedIds();
        return std::vector<std::string>(vec.begin() + static_cast<long>(nBefore), vec.end());
    }
};

TEST_F(PokerSoundsManagerForegroundTest, ShortSoundsOfTheForegroundWindowAreHeardOnlyWhileItIsInFront)
{
    // The order is that of the calls in PlayShortSounds.
    const std::vector<std::string> vecAll = {"notification", "chipsmove", "deal"};
    std::vector<std::string> vecFront;
    std::vector<std::string> vecHidden;
    std::vector<std::string> vecBack;
    // Results are gathered in locals and checked after Run, because a failed ASSERT inside a
    // callback would leave only that callback.
    bool bInitialized = false;
    libzarn::IStage* pStage = nullptr;
    const bool bRan = ktvpokertest::CForegroundAppRun::Run(
        [&] {
            // The running boss's own sounds manager gives way to the recording one (which the boss does not own).
            libzarn::CBoss::GetInstance()->SetSoundsManager(&sounds);
            bInitialized = spManager->InitializeService(Config(true));
            libzarn::IWindow* pRoot = ktvpokertest::CHeadlessFramework::RootWindow();
            pStage = pRoot ? pRoot->CreateWindowStage() : nullptr;
            // Without a stage the first callback ends early; the second then skips its stage steps
            // but still cleans up, and the check of pStage after the run reports the failure.
            if (!pStage)
                return;
            pStage->SetVisible(true);
            vecFront = PlayShortSounds(pStage);
            pStage->SetVisible(false);
            vecHidden = PlayShortSounds(pStage);
            // The stage is shown again before the window loses the foreground, so that silence in
            // the second callback can only be due to the window and not to a hidden stage.
            pStage->SetVisible(true);
        },
        [&] {
            if (pStage)
                vecBack = PlayShortSounds(pStage);
            // The clean-up happens here, while the application run still has its boss and root
            // window, and not in TearDown, which runs after both callbacks.
            spManager->DestroyService();
            if (pStage)
                ktvpokertest::CHeadlessFramework::RootWindow()->RemoveStage(pStage);
            // The boss must let go of the recording manager, which is a member of this fixture.
            libzarn::CBoss::GetInstance()->SetSoundsManager(nullptr);
        });
    // Checked first because vecHidden and vecBack would also be empty if the callbacks had not run
    // or the manager had not been initialized.
    ASSERT_TRUE(bRan);
    ASSERT_TRUE(bInitialized);
    ASSERT_NE(pStage, nullptr);
    EXPECT_EQ(vecFront, vecAll);
    EXPECT_TRUE(vecHidden.empty());
    EXPECT_TRUE(vecBack.empty());
}

} // namespace
} // namespace ktvpokerlib
