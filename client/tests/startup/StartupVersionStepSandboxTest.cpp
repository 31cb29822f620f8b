// The version step with the real state machine and a real listener against the sandbox's file routes, the test
// playing the module: it carries the posted messages back to the step and presses the boxes' buttons. Versions
// older, equal, newer optional (continue and update) and newer forced; the download clean, resumed, resumed and
// refused, already complete; a corrupt package, a bad signature, a failed download, the installer's launch and
// its fallbacks; the package that was launched is the one the real updater unpacks in its dry run.

#include <gtest/gtest.h>

#include <unistd.h>

#include <cctype>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "client/platform/IAppUpdateInstaller.h"
#include "client/startup/CTalvekStartupStateMachine.h"
#include "client/startup/CTalvekStartupVersionStep.h"
#include "client/startup/TalvekStartupMessageIds.h"
#include "client/tests/startup/update/support/UpdateTestPackage.h"
#include "client/tests/support/CSandboxUpdateTest.h"
#include "pokerlib/db/tables/settings/IKtvCommonDBUserSettingsTable.h"
#include "sandbox/support/CSandboxControl.h"
#include "sandbox/support/CSandboxState.h"
#include "shared/http/CKtvHttpListener2.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using ktvsandbox::CSandboxControl;
using ktvsandbox::CSandboxState;
using State = CTalvekStartupStateMachine;
using Step = CTalvekStartupVersionStep;

// The local settings as a plain map.
class CMapSettings : public ktvpokerlib::IKtvCommonDBUserSettingsTable {
public:
    // A missing key answers false and leaves valueOut as the caller set it. A stored value comes
    // back as text, whatever type it had when it was set.
    bool GetValue(const TKtvString<char>& strKey, CKtvVariant& valueOut) override
    {
        auto it = m_values.find(strKey.c_str());
        if (it == m_values.end())
            return false;
        valueOut = CKtvVariant(TKtvString<char>(it->second.c_str()));
        return true;
    }
    void SetValue(const TKtvString<char>& strKey, const CKtvVariant& value) override
    {
        m_values[strKey.c_str()] = value.AsString().c_str();
    }
    bool RemoveKey(const TKtvString<char>& strKey) override { return m_values.erase(strKey.c_str()) > 0; }
    bool UpdateSettings(const CKtvVariant&, bool) override { return false; }
    std::map<std::string, std::string> m_values;
};

// Starts nothing: it notes the path and gives the answer m_bStarts selects. The fixture and the
// step's host share the object, so a test can change the answer after the step has been built.
class CRecordingInstaller : public IAppUpdateInstaller {
public:
    bool Launch(const std::string& verifiedPath, std::string& strWhy) override
    {
        // Noted before the answer is given, so a refused launch counts as well: two refusals leave
        // two entries.
        m_vecLaunched.push_back(verifiedPath);
        strWhy = m_bStarts ? "" : "refused by the test";
        return m_bStarts;
    }
    bool m_bStarts = true;
    std::vector<std::string> m_vecLaunched;
};

// nState is the state that asked for the box, not the message-box state itself. nButtons is 0 when
// a box is merely shown again, because the action that asks for that carries no count.
struct SBox {
    int nState;
    int nButtons;
};

// The step talks to the fixture through the host's callbacks, and the fixture answers by Receive,
// Press and Pump. m_mutex guards m_posted alone; boxes, progress and opened pages are recorded
// without it.
class StartupVersionStepSandboxTest : public ktvclienttest::CSandboxUpdateTest {
protected:
    // What Pump and Press answer when a box came up.
    static constexpr int BOX = -1;

    void SetUp() override
    {
        ServePackage("version-step");
        // A fatal assertion inside ServePackage leaves that function but not this one, so SetUp
        // has to stop itself before it builds a step for a package that is not there.
        if (HasFatalFailure())
            return;
        m_machine.SetBoxAvailable(true);
        m_spListener->SetFailOnError(true);
        Step::SHost host;
        // Queues the message instead of calling the step, so a handler is not entered from inside
        // another one. The lock and the notify let a post from another thread wake a waiting Pump.
        host.fnPost = [this](int nId, const CKtvVariant& payload) {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_posted.push_back({nId, payload});
            m_cond.notify_all();
        };
        host.fnEnter = [this](State::eGameState eState) { m_machine.EnterState(eState); };
        // The machine decides what the request becomes: a box, which is recorded, or a restart of
        // the update, which is posted and leaves no box behind.
        host.fnShowBox = [this] {
            const State::SStateChange change = m_machine.ChangeGameState(State::eStartupStateMessageBox);
            // Read after the change, when the previous state is the one that asked: an offer gives
            // eStartupStateUpdateOffered here.
            if (change.bShowBox)
                m_vecBoxes.push_back({static_cast<int>(m_machine.GetPreviousState()), change.nButtons});
            if (change.bStartVersionUpdate)
                Post(ZRM_TALVEK_STARTUP_START_VERSION_UPDATE);
        };
        host.fnOpenUrl = [this](const TKtvString<char>& strUrl) { m_vecOpened.push_back(strUrl.c_str()); };
        host.fnShowProgress = [this](float f) { m_vecProgress.push_back(f); };
        host.fnProgressDescription = [this](const char* pszKey) { m_strDescription = pszKey; };
        host.spListener = m_spListener;
        host.pLocalSettings = &m_settings;
        host.spInstaller = m_spInstaller;
        host.strCacheFolder = (m_root / "cache").string() + "/";
        // Copied before the move below empties host. A test can then change some fields of the
        // copy and build another step from it.
        m_host = host;
        m_spStep = std::make_unique<Step>(m_machine, std::move(host));
        m_machine.EnterState(State::eStartupStateVersionCheck);
    }
    void TearDown() override
    {
        // The step has to go here and not with the members: m_mutex, m_cond and m_posted are
        // declared after m_spStep, so they would be destroyed first, while the step's callbacks
        // still use them.
        m_spStep.reset();
        CSandboxUpdateTest::TearDown();
    }

    // The text is joined without escaping, so no argument may hold a quote or a backslash. The
    // linux entry stands first with 99.0 as a decoy: if the step took it, an osx version of
    // "1.0.0" would bring up an offer instead of going on.
    std::string VersionFile(const std::string& version, bool bMandatory, const std::string& download,
                            const std::string& md5, const std::string& sig, const std::string& url = "") const
    {
        return "{\"versions\":[{\"os\":\"linux\",\"version\":\"99.0\"},{\"os\":\"osx\",\"version\":\"" + version +
               "\",\"mandatory\":" + (bMandatory ? "true" : "false") + ",\"url\":\"" + url + "\",\"md5\":\"" + md5 +
               "\",\"sig\":\"" + sig + "\",\"download\":\"" + download + "\"}]}";
    }
    // An offer whose checksum and signature both fit the served package, so whatever stops it in a
    // test comes from what that test changed.
    std::string NewerFile(bool bMandatory = false, const std::string& url = "") const
    {
        return VersionFile(kPackageVersion, bMandatory, Url("/update/ketrapoker-9.9.9.tar.gz"), m_md5, m_sig, url);
    }

    // Needs no notify: it is called on the thread that runs Pump, and Pump looks at the queue
    // before it waits.
    void Post(int nId)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_posted.push_back({nId, CKtvVariant()});
    }

    // Carries posted messages to the step, as the module's message thread does, until one of the step's ends
    // (the geo check, the exit, a box) or the time runs out. Answers the last message handled.
    int Pump(std::chrono::milliseconds timeout = 60s)
    {
        // One deadline for the whole call. A steady run of progress messages cannot extend it.
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        // Counted on entry, so a box that was already up does not end the loop. Callers that may
        // have raised one beforehand check for it themselves.
        const size_t nBoxes = m_vecBoxes.size();
        for (;;) {
            std::pair<int, CKtvVariant> message;
            {
                // The lock ends with this block, before the handler runs. A handler may post
                // through fnPost, which takes the same mutex, and std::mutex cannot be locked
                // twice by one thread.
                std::unique_lock<std::mutex> lock(m_mutex);
                // On a timeout the answer is 0, which no handled message gives. The pause test
                // relies on it to show that nothing ended the step.
                if (!m_cond.wait_until(lock, deadline, [&] { return !m_posted.empty(); }))
                    return 0;
                message = m_posted.front();
                m_posted.pop_front();
            }
            const int nId = message.first;
            switch (nId) {
            case ZRM_TALVEK_STARTUP_START_VERSION_UPDATE: m_spStep->StartVersionUpdateProcess(); break;
            case ZRM_TALVEK_STARTUP_UPDATE_FILE_DOWNLOADED: m_spStep->OnVersionUpdateFileDownloaded(message.second); break;
            case Step::ZRM_TALVEK_STARTUP_UPDATE_DOWNLOAD_FAILED: m_spStep->OnDownloadFailed(message.second); break;
            case Step::ZRM_TALVEK_STARTUP_UPDATE_PROGRESS: m_spStep->OnProgress(); break;
            default: return nId; // 208207 (the geo check) or 208197 (exit)
            }
            // Looked at after each handled message. Messages still queued at that point stay there
            // for the next Pump, as they do when an end message returns above.
            if (m_vecBoxes.size() != nBoxes)
                return BOX;
        }
    }

    // The file arrives, then its messages run until the step ends.
    int Receive(const std::string& strFile)
    {
        // Counted before the file is handed over, because the box can come up inside that very
        // call.
        const size_t nBoxes = m_vecBoxes.size();
        m_spStep->OnVersionFileReceived(strFile.c_str(), "1.0.0");
        // With a box already up, Pump must not run: it would include that box in its own starting
        // count and wait out the five seconds for another. The "1.0.0" passed above is the version
        // the file's entry is compared with.
        return m_vecBoxes.size() != nBoxes ? BOX : Pump(5s);
    }
    // Presses a button of the box on screen as the module would, then runs the messages.
    int Press(int nButton)
    {
        // Buttons count from 0. The machine turns the button into an action and the lines below
        // carry it out; the step hears of it through the posted messages.
        const State::SBoxAction action = m_machine.OnBoxResult(nButton);
        if (!action.strOpenUrl.empty())
            m_vecOpened.push_back(action.strOpenUrl.c_str());
        if (action.nPostMessage)
            Post(action.nPostMessage);
        // Queued behind the message posted above, so if an action has both, the step handles the
        // other one before Pump returns the exit.
        if (action.bExit)
            Post(ZRM_TALVEK_STARTUP_EXIT_REQUEST);
        const size_t nBoxes = m_vecBoxes.size();
        // The same box comes up again and nothing is pumped, so what the action posted stays
        // queued until the next Pump.
        if (action.bShowBoxAgain) {
            m_vecBoxes.push_back({static_cast<int>(m_machine.GetPreviousState()), 0});
            return BOX;
        }
        const int nEnd = Pump();
        return m_vecBoxes.size() != nBoxes ? BOX : nEnd;
    }
    // Counts what the sandbox recorded, so it shows what reached the server and not what the step
    // reports.
    size_t PackageRequests()
    {
        return m_control.HttpRequests({{"method", "GET"}, {"path", m_prefix + "/update/ketrapoker-9.9.9.tar.gz"}})
            .size();
    }
    std::shared_ptr<CRecordingInstaller> m_spInstaller = std::make_shared<CRecordingInstaller>();
    CMapSettings m_settings;
    // The text lookup answers the key itself, so the boxes need no language tables.
    State m_machine{[](const char* pszKey) { return TKtvString<char>(pszKey); }};
    Step::SHost m_host;
    std::unique_ptr<Step> m_spStep;
    std::mutex m_mutex;
    std::condition_variable m_cond;
    std::deque<std::pair<int, CKtvVariant>> m_posted;
    std::vector<SBox> m_vecBoxes;
    std::vector<std::string> m_vecOpened;
    std::vector<float> m_vecProgress;
    std::string m_strDescription;
};

// All rows carry the mandatory flag, which must not matter when the version is not newer. bRemoved
// is about m_local: in the "1.0" row the stored path points outside the cache, so m_local stays
// although the key goes.
TEST_F(StartupVersionStepSandboxTest, OlderOrEqualVersionsGoOnAndRemoveOnlyTheStoredPackageInsideTheCache)
{
    const std::string outside = (m_root / "served" / "keep.tar.gz").string();
    std::ofstream(outside) << "not ours";
    struct {
        const char* pszVersion;
        std::string strStored;
        bool bRemoved;
    } cases[] = {{"1.0.0", m_local, true}, {"0.9.9", m_local, true}, {"1.0", outside, false}, {"", m_local, false}};
    for (const auto& c : cases) {
        // Written again for every row, since the first two rows delete it. The temporary stream
        // closes at the end of the statement, so the file is complete before the step looks at it.
        std::ofstream(m_local) << "old package";
        m_settings.m_values[Step::VERSION_UPDATE_PATH_KEY] = c.strStored;
        m_machine.EnterState(State::eStartupStateVersionCheck);
        EXPECT_EQ(Receive(VersionFile(c.pszVersion, true, Url("/p.tar.gz"), m_md5, m_sig)),
                  ZRM_TALVEK_STARTUP_GEO_LOCATION_FLOW)
            << c.pszVersion;
        EXPECT_TRUE(m_vecBoxes.empty()) << c.pszVersion;
        EXPECT_EQ(!fs::exists(m_local), c.bRemoved) << c.pszVersion;
        // Not newer: the key goes; no version at all: nothing is touched.
        EXPECT_EQ(m_settings.m_values.count(Step::VERSION_UPDATE_PATH_KEY), *c.pszVersion ? 0u : 1u)
            << c.pszVersion;
    }
    EXPECT_TRUE(fs::exists(outside)) << "a stored path outside the cache folder is never deleted";
    EXPECT_EQ(PackageRequests(), 0u);
}

// On an offer button 0 accepts and button 1 declines. Declining leads on to the geo check, not to
// the exit.
TEST_F(StartupVersionStepSandboxTest, AnOptionalUpdateCanBeDeclined)
{
    ASSERT_EQ(Receive(NewerFile()), BOX);
    ASSERT_EQ(m_vecBoxes.size(), 1u);
    EXPECT_EQ(m_vecBoxes[0].nState, static_cast<int>(State::eStartupStateUpdateOffered));
    EXPECT_EQ(m_vecBoxes[0].nButtons, 2);
    EXPECT_EQ(Press(1), ZRM_TALVEK_STARTUP_GEO_LOCATION_FLOW);
    EXPECT_EQ(PackageRequests(), 0u);
    EXPECT_TRUE(m_spInstaller->m_vecLaunched.empty());
}

TEST_F(StartupVersionStepSandboxTest, AnAcceptedUpdateIsDownloadedCheckedStoredAndLaunched)
{
    ASSERT_EQ(Receive(NewerFile()), BOX);
    // This one call runs the whole chain: the button posts the start message, Pump starts the
    // transfer, passes on its progress and its end, and returns when the exit message arrives
    // after the launch.
    EXPECT_EQ(Press(0), ZRM_TALVEK_STARTUP_EXIT_REQUEST);
    ASSERT_EQ(m_spInstaller->m_vecLaunched.size(), 1u);
    EXPECT_EQ(m_spInstaller->m_vecLaunched[0], m_local);
    EXPECT_EQ(m_settings.m_values[Step::VERSION_UPDATE_PATH_KEY], m_local);
    EXPECT_TRUE(m_machine.IsCloseRequested());
    EXPECT_EQ(m_strDescription, Step::DOWNLOADING_KEY);
    ASSERT_GE(m_vecProgress.size(), 2u);
    EXPECT_FLOAT_EQ(m_vecProgress.back(), -1.0f) << "the bar goes before the checks";
    float fLast = 0;
    // Skips the first entry and the closing -1. For {first, 0.4, 1.0, -1} it checks 0.4 > 0 and
    // then 1.0 > 0.4; with just two entries the body does not run, so a very quick transfer passes
    // too.
    for (size_t i = 1; i + 1 < m_vecProgress.size(); ++i) {
        EXPECT_GT(m_vecProgress[i], fLast) << "shown only when a new step was published";
        EXPECT_LE(m_vecProgress[i], 1.0f);
        fLast = m_vecProgress[i];
    }
    EXPECT_EQ(Bytes(m_local), Bytes(m_served));
    // The launched package is the one the real updater accepts: it checks the stored signature and unpacks it.
    EXPECT_EQ(ktvupdatetest::RunProgram({KTV_UPDATER_EXECUTABLE, "--dry-run", "--package", m_local}), 0);
}

TEST_F(StartupVersionStepSandboxTest, AMandatoryUpdateHasOneButtonAndNoWayPast)
{
    ASSERT_EQ(Receive(NewerFile(true)), BOX);
    ASSERT_EQ(m_vecBoxes.size(), 1u);
    // The button that is absent is the one that declines an optional offer.
    EXPECT_EQ(m_vecBoxes[0].nButtons, 1);
    EXPECT_EQ(Press(0), ZRM_TALVEK_STARTUP_EXIT_REQUEST);
    EXPECT_EQ(m_spInstaller->m_vecLaunched.size(), 1u);
}

TEST_F(StartupVersionStepSandboxTest, HalfAPackageOnDiskIsResumedAndTheBarStartsAtHalf)
{
    const std::string whole = Bytes(m_served);
    // A true prefix of the package, so that the joined file can still pass the checksum and the
    // signature.
    std::ofstream(m_local, std::ios::binary) << whole.substr(0, whole.size() / 2);
    ASSERT_EQ(Receive(NewerFile(true)), BOX);
    EXPECT_EQ(Press(0), ZRM_TALVEK_STARTUP_EXIT_REQUEST);
    ASSERT_EQ(m_spInstaller->m_vecLaunched.size(), 1u);
    const auto requests = m_control.HttpRequests(
        {{"method", "GET"}, {"path", m_prefix + "/update/ketrapoker-9.9.9.tar.gz"}}, 1, 5000ms);
    ASSERT_EQ(requests.size(), 1u);
    // The header shows that the rest was asked for, and the single request above shows that no
    // clean download followed.
    EXPECT_EQ(requests[0].headers.count("Range"), 1u);
    ASSERT_GE(m_vecProgress.size(), 2u);
    // The bound lies a little under one half because the division rounds down: 500 bytes of 1001
    // are 0.4995.
    EXPECT_GE(m_vecProgress[1], 0.495f) << "the first progress counts the bytes already there";
}

TEST_F(StartupVersionStepSandboxTest, ARefusedResumeFallsBackToACleanDownloadWithoutABox)
{
    const std::string served = (m_root / "served" / "norange.tar.gz").string();
    fs::copy_file(m_served, served);
    // The route refuses just the requests with a range, so the resume fails while a plain download
    // of the same path works.
    Serve("/update/norange.tar.gz", served, ",\"rangeStatus\":500");
    const std::string whole = Bytes(m_served);
    const std::string local = (m_root / "cache" / "norange.tar.gz").string();
    std::ofstream(local, std::ios::binary) << whole.substr(0, whole.size() / 3);
    // Signed for version "2" and this file name, since m_sig was made for another offer.
    ASSERT_EQ(Receive(VersionFile("2", true, Url("/update/norange.tar.gz"), m_md5,
                                  ktvupdatetest::Sign(m_served, "2", "norange.tar.gz"))), BOX);
    EXPECT_EQ(Press(0), ZRM_TALVEK_STARTUP_EXIT_REQUEST);
    EXPECT_EQ(m_vecBoxes.size(), 1u) << "only the offer";
    ASSERT_EQ(m_spInstaller->m_vecLaunched.size(), 1u);
    // The clean download has to replace the partial file. Appended to the third already there, it
    // would give about four thirds of the size.
    EXPECT_EQ(Bytes(local), whole);
    // The refused resume and the clean download after it.
    EXPECT_EQ(m_control.HttpRequests({{"method", "GET"}, {"path", m_prefix + "/update/norange.tar.gz"}}).size(), 2u);
}

TEST_F(StartupVersionStepSandboxTest, ACompletePackageOnDiskIsLaunchedWithoutItsBytes)
{
    // There before the offer, so the resume starts at the very end of the file.
    fs::copy_file(m_served, m_local);
    ASSERT_EQ(Receive(NewerFile(true)), BOX);
    EXPECT_EQ(Press(0), ZRM_TALVEK_STARTUP_EXIT_REQUEST);
    EXPECT_EQ(m_spInstaller->m_vecLaunched.size(), 1u);
    // Bytes added to the finished file, or a damaged rewrite, would show here.
    EXPECT_EQ(Bytes(m_local), Bytes(m_served));
}

// Each row spoils one thing and leaves the rest of the offer valid, so the corrupt box can be put
// down to that one check. The test applies the flags to copies of the good checksum and signature.
struct SBadPackage {
    const char* pszName;
    bool bUpperCaseMd5;
    bool bForeignSignature;
    bool bCorruptServed;
    const char* pszSignedVersion; // the version the package's signature names (null: the offered one)
};

class StartupVersionStepBadPackages : public StartupVersionStepSandboxTest,
                                      public ::testing::WithParamInterface<SBadPackage> {};

TEST_P(StartupVersionStepBadPackages, ShowTheCorruptBoxLaunchNothingAndRetryOnTheFirstButton)
{
    const SBadPackage& c = GetParam();
    std::string md5 = m_md5;
    std::string sig = m_sig;
    std::string served = m_served;
    // The same digest in other letters, such as "9f" turned into "9F". It is refused, so the
    // comparison minds the case.
    if (c.bUpperCaseMd5)
        for (char& ch : md5)
            ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    if (c.bForeignSignature) {
        const std::string other = (m_root / "served" / "other.tar.gz").string();
        ASSERT_TRUE(ktvupdatetest::MakePackage(m_root / "work2", other, "9.9.8"));
        // Made over the other package but for the offered version, so it is the contents that do
        // not fit.
        sig = ktvupdatetest::Sign(other, kPackageVersion);
    }
    // The bytes and the checksum are right here; the version named in the signature is what does
    // not match the offer.
    if (c.pszSignedVersion)
        sig = ktvupdatetest::Sign(m_served, c.pszSignedVersion);
    if (c.bCorruptServed) {
        served = (m_root / "served" / "corrupt.tar.gz").string();
        std::string bytes = Bytes(m_served);
        // Flips a single bit and keeps the length, so a comparison of sizes would not notice it.
        bytes[bytes.size() / 3] ^= 0x40;
        std::ofstream(served, std::ios::binary) << bytes;
        Serve("/update/ketrapoker-9.9.9.tar.gz", served);
    }
    ASSERT_EQ(Receive(VersionFile(kPackageVersion, false, Url("/update/ketrapoker-9.9.9.tar.gz"), md5, sig)), BOX);
    ASSERT_EQ(Press(0), BOX) << c.pszName;
    EXPECT_EQ(m_vecBoxes.back().nState, static_cast<int>(State::eStartupStateUpdateCorrupt)) << c.pszName;
    EXPECT_EQ(m_vecBoxes.back().nButtons, 2);
    EXPECT_TRUE(m_spInstaller->m_vecLaunched.empty()) << c.pszName;
    // A full-sized bad file left behind could be taken for a finished download on the retry. The
    // request count below confirms that the package is fetched again.
    EXPECT_FALSE(fs::exists(m_local)) << "the package is deleted";
    EXPECT_FALSE(fs::exists(m_local + ".sig"));
    EXPECT_EQ(m_settings.m_values.count(Step::VERSION_UPDATE_PATH_KEY), 0u);
    const size_t nBefore = PackageRequests();
    ASSERT_EQ(Press(0), BOX) << "the first button downloads again";
    EXPECT_EQ(PackageRequests(), nBefore + 1);
    // The route still serves the same package, so the retry ends in the same box.
    EXPECT_EQ(m_vecBoxes.back().nState, static_cast<int>(State::eStartupStateUpdateCorrupt));
    EXPECT_EQ(Press(1), ZRM_TALVEK_STARTUP_EXIT_REQUEST) << "the second exits";
    EXPECT_TRUE(m_spInstaller->m_vecLaunched.empty());
}

INSTANTIATE_TEST_SUITE_P(Packages, StartupVersionStepBadPackages,
                         ::testing::Values(SBadPackage{"corrupt bytes", false, false, true, nullptr},
                                           SBadPackage{"upper-case md5", true, false, false, nullptr},
                                           SBadPackage{"another package's signature", false, true, false, nullptr},
                                           // An older release's signed package offered as the newer version.
                                           SBadPackage{"signed as an older version", false, false, false, "0.9.0"}),
                         [](const ::testing::TestParamInfo<SBadPackage>& info) {
                             std::string name = info.param.pszName;
                             // GoogleTest accepts letters, digits and underscores in these names,
                             // and they must differ within the suite. "another package's
                             // signature" becomes "another_package_s_signature".
                             for (char& ch : name)
                                 if (!std::isalnum(static_cast<unsigned char>(ch)))
                                     ch = '_';
                             return name;
                         });

TEST_F(StartupVersionStepSandboxTest, FailedDownloadsAndUnusableOffersShowTheirBoxes)
{
    // 404: the update-failed box, nothing left on disk.
    ASSERT_EQ(Receive(VersionFile("2", false, Url("/update/none.tar.gz"), m_md5, m_sig)), BOX);
    // m_md5 and m_sig belong to another offer, which does not matter here: the transfer fails
    // before there is a package to check.
    ASSERT_EQ(Press(0), BOX);
    EXPECT_EQ(m_vecBoxes.back().nState, static_cast<int>(State::eStartupStateUpdateFailed));
    EXPECT_FALSE(fs::exists(m_root / "cache" / "none.tar.gz"));
    // An http package is never fetched.
    m_machine.EnterState(State::eStartupStateVersionCheck);
    // This box answers the file itself, before a button is pressed, unlike the failed download
    // above.
    ASSERT_EQ(Receive(VersionFile("2", false, "http://127.0.0.1/p.tar.gz", m_md5, m_sig)), BOX);
    EXPECT_EQ(m_vecBoxes.back().nState, static_cast<int>(State::eStartupStateUpdateFailed));
    // Nothing to get it with: the configuration error of state 15; its second button ends the start-up.
    m_machine.EnterState(State::eStartupStateVersionCheck);
    ASSERT_EQ(Receive(VersionFile("2", false, "", "", "")), BOX);
    EXPECT_EQ(m_vecBoxes.back().nState, static_cast<int>(State::eStartupStateUpdateConfigError));
    EXPECT_EQ(Press(1), ZRM_TALVEK_STARTUP_EXIT_REQUEST);
    // A web page only: the first button opens it and exits.
    m_machine.EnterState(State::eStartupStateVersionCheck);
    ASSERT_EQ(Receive(VersionFile("2", false, "", "", "", "https://127.0.0.1/notes")), BOX);
    EXPECT_EQ(m_vecBoxes.back().nState, static_cast<int>(State::eStartupStateVersionReceived));
    EXPECT_EQ(Press(0), ZRM_TALVEK_STARTUP_EXIT_REQUEST);
    EXPECT_EQ(m_vecOpened, std::vector<std::string>{"https://127.0.0.1/notes"});
    // Holds for all four offers together, as the installer's record is not cleared between them.
    EXPECT_TRUE(m_spInstaller->m_vecLaunched.empty());
}

TEST_F(StartupVersionStepSandboxTest, AnInstallerThatCannotStartOpensTheVersionsPageElseShowsTheFailure)
{
    // The package passes its checks in both halves; the launch is what fails. The first offer has
    // a page to fall back on, the second has none.
    m_spInstaller->m_bStarts = false;
    ASSERT_EQ(Receive(NewerFile(true, "https://127.0.0.1/notes")), BOX);
    EXPECT_EQ(Press(0), ZRM_TALVEK_STARTUP_EXIT_REQUEST);
    EXPECT_EQ(m_vecOpened, std::vector<std::string>{"https://127.0.0.1/notes"});
    // The first half ended in an exit, so the second starts with a fresh machine. It is assigned
    // in place: the step and the callbacks go on using the same object. Its box setting has to be
    // made again.
    m_machine = State([](const char* pszKey) { return TKtvString<char>(pszKey); });
    m_machine.SetBoxAvailable(true);
    m_machine.EnterState(State::eStartupStateVersionCheck);
    ASSERT_EQ(Receive(NewerFile(true)), BOX);
    ASSERT_EQ(Press(0), BOX);
    EXPECT_EQ(m_vecBoxes.back().nState, static_cast<int>(State::eStartupStateUpdateFailed));
    // One refused launch from each half.
    EXPECT_EQ(m_spInstaller->m_vecLaunched.size(), 2u);
}

TEST_F(StartupVersionStepSandboxTest, ABuildWithoutASigningKeyDownloadsTheOfferButHandsNothingOver)
{
    // A copy of the host from SetUp with its key taken out. The listener, the settings and the
    // installer stay shared, so the fixture's records still show what this second step does.
    Step::SHost host = m_host;
    host.signingKey.reset();
    host.strNoKeyReason = "no key in this test";
    m_spStep = std::make_unique<Step>(m_machine, std::move(host));
    ASSERT_EQ(Receive(NewerFile(true)), BOX);
    ASSERT_EQ(Press(0), BOX);
    EXPECT_EQ(m_vecBoxes.back().nState, static_cast<int>(State::eStartupStateUpdateFailed));
    EXPECT_EQ(PackageRequests(), 1u) << "the offer and the download still run";
    EXPECT_TRUE(m_spInstaller->m_vecLaunched.empty());
    EXPECT_FALSE(fs::exists(m_local + ".sig")) << "nothing is kept for the helper";
    EXPECT_EQ(m_settings.m_values.count(Step::VERSION_UPDATE_PATH_KEY), 0u);
}

TEST_F(StartupVersionStepSandboxTest, AnExitQuestionDuringTheDownloadStopsItAndDecliningItDownloadsAgain)
{
    // The answer waits long enough that a loaded machine cannot end the transfer before the test stops it.
    Serve("/update/slow.tar.gz", m_served, ",\"delayMs\":2000");
    ASSERT_EQ(Receive(VersionFile("2", true, Url("/update/slow.tar.gz"), m_md5,
                                  ktvupdatetest::Sign(m_served, "2", "slow.tar.gz"))),
              BOX);
    // Done by hand instead of with Press, which would pump until the transfer had ended. The test
    // needs to act while the download is running.
    ASSERT_EQ(m_machine.OnBoxResult(0).nPostMessage, ZRM_TALVEK_STARTUP_START_VERSION_UPDATE);
    m_spStep->StartVersionUpdateProcess();
    ASSERT_EQ(m_machine.GetState(), State::eStartupStateUpdateDownload);
    // The end of a transfer the step no longer runs changes nothing.
    CKtvVariant stale;
    // Generation 0 stands for an earlier transfer. Both ends are tried with it, failure and
    // success, and the running download must survive them.
    stale.AddToMap("generation", 0);
    m_spStep->OnDownloadFailed(stale);
    m_spStep->OnVersionUpdateFileDownloaded(stale);
    EXPECT_EQ(m_machine.GetState(), State::eStartupStateUpdateDownload);
    EXPECT_EQ(m_vecBoxes.size(), 1u);
    // The window is closed meanwhile: the exit question stops the transfer, as the module does.
    State::SStateChange change;
    ASSERT_FALSE(m_machine.CanDestroy(change));
    ASSERT_TRUE(change.bAbortDownload);
    // The test takes this change straight from the machine, not through fnShowBox, so the exit
    // question is missing from m_vecBoxes and the count below stays at 1.
    ASSERT_TRUE(change.bShowBox);
    m_spListener->AbortOperation();
    // Button 1 declines the exit. Pump may also meet the end message of the stopped transfer here,
    // which must not be taken for a failure of the new one.
    EXPECT_EQ(Press(1), ZRM_TALVEK_STARTUP_EXIT_REQUEST) << "declined: downloaded again and launched";
    EXPECT_EQ(m_vecBoxes.size(), 1u) << "no failure box for the stopped transfer";
    EXPECT_EQ(m_spInstaller->m_vecLaunched.size(), 1u);
}

TEST_F(StartupVersionStepSandboxTest, APauseDuringTheDownloadStopsItAndTheResumeContinues)
{
    // The answer waits long enough that a loaded machine cannot end the transfer before the test stops it.
    Serve("/update/slow.tar.gz", m_served, ",\"delayMs\":2000");
    ASSERT_EQ(Receive(VersionFile("2", true, Url("/update/slow.tar.gz"), m_md5,
                                  ktvupdatetest::Sign(m_served, "2", "slow.tar.gz"))),
              BOX);
    m_machine.OnBoxResult(0);
    m_spStep->StartVersionUpdateProcess();
    const State::SPauseAction pause = m_machine.OnPause();
    ASSERT_TRUE(pause.bAbortHttp);
    m_spListener->AbortOperation();
    // While paused the stopped transfer's end shows nothing.
    EXPECT_EQ(Pump(1s), 0);
    EXPECT_EQ(m_vecBoxes.size(), 1u);
    const State::SPauseAction resume = m_machine.OnResume();
    ASSERT_TRUE(resume.bPostStartUpdate);
    // The machine just says that the update should start again; posting the message is the
    // module's part, played here by the test.
    Post(ZRM_TALVEK_STARTUP_START_VERSION_UPDATE);
    EXPECT_EQ(Pump(), ZRM_TALVEK_STARTUP_EXIT_REQUEST);
    EXPECT_EQ(m_spInstaller->m_vecLaunched.size(), 1u);
    // After a stop and a second start the file must still be the exact package, with nothing
    // doubled or lost.
    EXPECT_EQ(Bytes(m_root / "cache" / "slow.tar.gz"), Bytes(m_served));
}

} // namespace
