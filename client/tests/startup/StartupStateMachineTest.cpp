// The start-up's state machine: the box of every state, the action of every button, boxes without text, the
// exit question replacing a box and giving it back, steps started again after a declined question, closing
// without a box, the code formatter, the https-only links, and pause and resume.

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "client/startup/CTalvekStartupStateMachine.h"
#include "client/startup/TalvekStartupMessageIds.h"

namespace {

using Machine = CTalvekStartupStateMachine;
using State = Machine::eGameState;

// A language file holding every key as "<key>", unless the test removes it.
struct SLanguage {
    // Only the presence of a key counts here, so the tests store an empty value. A key in this map
    // wins over the same key in overrides.
    std::map<std::string, std::string> removed;
    std::map<std::string, std::string> overrides;
    // The returned function captures this and reads both maps on each call. A test can therefore
    // remove or override a key after a machine was built and the next lookup sees it, but the
    // SLanguage has to outlive every machine that holds the function and must stay at its address.
    Machine::TextLookup Lookup()
    {
        return [this](const char* pszKey) -> TKtvString<char> {
            // An empty text is how the lookup reports a missing key; the fallback tests below rely
            // on it.
            if (removed.count(pszKey))
                return {};
            auto it = overrides.find(pszKey);
            // With the key itself as text, an expected "<startup.message.noInternet>" proves which
            // key the machine asked for, with no real language file involved.
            return it != overrides.end() ? it->second : "<" + std::string(pszKey) + ">";
        };
    }
};

// Googletest builds a new fixture for each test, so language and machine start fresh there. The
// rows of a table inside one test share the same machine, so offers, codes and links set for one
// row are still set for the next, and In() puts just the state right again.
class StartupStateMachineTest : public ::testing::Test {
protected:
    // The machine in a state with the screens built.
    Machine& In(State eState)
    {
        // Needed for the tests that close the client: a machine without an available box lets
        // CanDestroy through at once instead of asking.
        m_machine.SetBoxAvailable(true);
        m_machine.EnterState(eState);
        return m_machine;
    }
    // The box shown for the state, as the module would show it.
    Machine::SStateChange BoxFor(State eState) { return In(eState).ChangeGameState(Machine::eStartupStateMessageBox); }

    // Has to stay above m_machine: members are built in the order of declaration and destroyed in
    // reverse, and the machine's initialiser calls Lookup() on this object.
    SLanguage m_language;
    Machine m_machine{m_language.Lookup()};
};

// Each row enters its state and then asks for the message box state, which is how a box is
// requested. The answer comes back as an SStateChange for the caller to act on. Several states
// share a text, so the previous state, not the text, tells the boxes apart.
TEST_F(StartupStateMachineTest, EachStateShowsItsBoxWithItsButtons)
{
    struct SCase {
        State eState;
        const char* pszText;
        int nButtons;
    };
    const SCase cases[] = {
        {Machine::eStartupStateProcedureStart, "<startup.message.noconnection>", 2},
        {Machine::eStartupStateConfigReceived, "<startup.message.config_error_1>", 2},
        {Machine::eStartupStateNoInternet, "<startup.message.noInternet>", 2},
        {Machine::eStartupStateVersionCheck, "<startup.message.config_error_2>", 2},
        {Machine::eStartupStateVersionReceived, "<startup.message.update_version>", 2},
        {Machine::eStartupStateUpdateOffered, "<startup.message.update_version>", 2},
        {Machine::eStartupStateUpdateFailed, "<startup.message.version_update_failed>", 2},
        {Machine::eStartupStateUpdateDownload, "<startup.message.version_update_failed>", 2},
        {Machine::eStartupStateUpdateCorrupt, "<startup.message.version_update_corrupt>", 2},
        {Machine::eStartupStateUpdateConfigError, "<startup.message.version_update_config_error>", 2},
        {Machine::eStartupStateGeoCheck, "<startup.message.geo_unable_identify>", 2},
        {Machine::eStartupStateGeoDeclined, "<startup.message.geo_declined>", 2},
        {Machine::eStartupStateRemoteAssetsMandatoryFailed, "<startup.message.remoteAssets.mandatoryFailed>", 1},
        {Machine::eStartupStateRemoteAssetsWarning, "<startup.message.remoteAssets.downloadFailedWarning>", 2},
        {Machine::eStartupStateContentValidationCheck, "<startup.message.contentValidationFailed>", 1},
        {Machine::eStartupStateLobbyFlow, "<startup.message.lobbyCreateFailed>", 2},
    };
    for (const auto& c : cases) {
        const Machine::SStateChange change = BoxFor(c.eState);
        EXPECT_TRUE(change.bShowBox) << c.eState;
        EXPECT_EQ(change.strText, c.pszText) << c.eState;
        EXPECT_EQ(change.nButtons, c.nButtons) << c.eState;
        EXPECT_EQ(m_machine.GetState(), Machine::eStartupStateMessageBox);
        EXPECT_EQ(m_machine.GetPreviousState(), c.eState) << "the previous state says whose box it is";
    }
    // Set after the loop because the UpdateOffered row there expects the optional offer with its
    // two buttons. The offer is kept in the machine, so EnterState in BoxFor does not undo it.
    m_machine.SetUpdateOffer(true, "");
    EXPECT_EQ(BoxFor(Machine::eStartupStateUpdateOffered).nButtons, 1) << "a mandatory update has one button";
    // These states have no box of their own. The change to the message box state is then refused
    // as a whole: asking from ConfigRequest leaves the machine in ConfigRequest.
    for (State eState : {Machine::eStartupStateConfigRequest, Machine::eStartupStateSysNotifications,
                         Machine::eStartupStateContentValidation, Machine::eStartupStateMainLanguage}) {
        EXPECT_FALSE(BoxFor(eState).bShowBox) << eState;
        EXPECT_EQ(m_machine.GetState(), eState) << "no box, the state stays";
    }
}

TEST_F(StartupStateMachineTest, TheConfigurationFailureShowsItsCodesAndAFormatIsNeverTrusted)
{
    // Three "%d" meet two codes: the first becomes 22, the second 500 and the third stays as
    // written. "%s" is copied unchanged and "%%" becomes a single "%", so a language file cannot
    // make the formatter read an argument that does not exist.
    m_language.overrides["startup.message.getConfigFileFailed"] = "Error %d (HTTP %d) %s 100%% %d";
    m_machine.SetConfigFailureCodes(22, 500);
    const Machine::SStateChange change = BoxFor(Machine::eStartupStateConfigError);
    EXPECT_EQ(change.strText, "Error 22 (HTTP 500) %s 100% %d");
    EXPECT_EQ(Machine::FormatCodes("%", 1, 2), "%");
    // Two numbers side by side, -2 and then 0, not the number -20.
    EXPECT_EQ(Machine::FormatCodes("%d%d", -2, 0), "-20");
    EXPECT_EQ(Machine::FormatCodes("", 1, 2), "");
    // Without a usable operator profile the box says why under the codes.
    m_machine.SetConfigFailureReason("Operator profile not usable: /x.json may be changed by other users");
    // The codes 22 and 500 were set before the first box and still apply: entering the state again
    // does not clear them. The reason follows the formatted text after an empty line and does not
    // pass through the code formatter's pattern.
    EXPECT_EQ(BoxFor(Machine::eStartupStateConfigError).strText,
              "Error 22 (HTTP 500) %s 100% %d\n\nOperator profile not usable: /x.json may be changed by other users");
}

TEST_F(StartupStateMachineTest, TheLobbyBoxFallsBackToItsFixedTextWithoutALocalisedOne)
{
    // The lookup now returns an empty text for this key, yet the lobby state still gets a box,
    // unlike the states in the next test. The colour marks in the fixed text come through as they
    // are.
    m_language.removed["startup.message.lobbyCreateFailed"] = "";
    const Machine::SStateChange change = BoxFor(Machine::eStartupStateLobbyFlow);
    EXPECT_EQ(change.strText, "{c1}Application not implemented finally!\n{c2}Do you want to continue?");
    EXPECT_EQ(change.strFooter, "It is not a joke :-)");
}

// A request for a box that cannot be shown may turn into an action. An update offer without text
// starts the update, the two remote-assets states resume or require their update, and NoInternet
// yields nothing. In each case the state stays, since no box took over.
TEST_F(StartupStateMachineTest, WithoutTextSomeStatesActAndTheOthersShowNothing)
{
    struct SCase {
        State eState;
        const char* pszKey;
        bool bStartUpdate, bResumeRemote, bRemoteRequired;
    };
    const SCase cases[] = {
        {Machine::eStartupStateUpdateOffered, "startup.message.update_version", true, false, false},
        {Machine::eStartupStateRemoteAssetsDownload, "", false, true, false},
        {Machine::eStartupStateRemoteAssetsCheck, "", false, false, true},
        {Machine::eStartupStateNoInternet, "startup.message.noInternet", false, false, false},
    };
    for (const auto& c : cases) {
        // Removals add up over the rows, which does no harm as no later row needs a key removed
        // earlier.
        m_language.removed[c.pszKey] = "";
        const Machine::SStateChange change = BoxFor(c.eState);
        EXPECT_FALSE(change.bShowBox) << c.eState;
        EXPECT_EQ(change.bStartVersionUpdate, c.bStartUpdate) << c.eState;
        EXPECT_EQ(change.bResumeRemoteAssets, c.bResumeRemote) << c.eState;
        EXPECT_EQ(change.bRemoteAssetsUpdateRequired, c.bRemoteRequired) << c.eState;
        EXPECT_EQ(m_machine.GetState(), c.eState);
    }
}

TEST_F(StartupStateMachineTest, EveryButtonOfEveryBoxDoesWhatItsStateSays)
{
    struct SCase {
        State eState;
        int nButton;
        bool bRestart, bExit;
        int nPost;
        State eAfter; // the state after the answer
    };
    // The usual state after an answer: OnBoxResult returns what to do and leaves the machine in
    // the message box state. Three of the exit rows end in Finished instead, so bExit alone does
    // not tell which state follows.
    constexpr State BOX = Machine::eStartupStateMessageBox;
    const SCase cases[] = {
        {Machine::eStartupStateProcedureStart, 0, true, false, 0, BOX},
        {Machine::eStartupStateProcedureStart, 1, false, true, 0, BOX},
        {Machine::eStartupStateConfigError, 0, true, false, 0, BOX},
        {Machine::eStartupStateGeoDeclined, 1, false, true, 0, BOX},
        {Machine::eStartupStateVersionReceived, 1, false, false, ZRM_TALVEK_STARTUP_GEO_LOCATION_FLOW, BOX},
        {Machine::eStartupStateUpdateOffered, 0, false, false, ZRM_TALVEK_STARTUP_START_VERSION_UPDATE, BOX},
        {Machine::eStartupStateUpdateOffered, 1, false, false, ZRM_TALVEK_STARTUP_GEO_LOCATION_FLOW, BOX},
        {Machine::eStartupStateUpdateFailed, 0, false, false, ZRM_TALVEK_STARTUP_START_VERSION_UPDATE, BOX},
        {Machine::eStartupStateUpdateCorrupt, 1, false, true, 0, BOX},
        {Machine::eStartupStateUpdateConfigError, 1, false, true, 0, Machine::eStartupStateFinished},
        {Machine::eStartupStateUpdateDownload, 0, false, false, 0, BOX},
        {Machine::eStartupStateRemoteAssetsMandatoryFailed, 0, false, false, ZRM_TALVEK_STARTUP_CHECK_REMOTE_ASSETS,
         BOX},
        {Machine::eStartupStateRemoteAssetsMandatoryFailed, 1, false, true, 0, Machine::eStartupStateFinished},
        {Machine::eStartupStateRemoteAssetsWarning, 1, false, false, ZRM_TALVEK_STARTUP_CONTENT_VALIDATION, BOX},
        {Machine::eStartupStateContentValidationCheck, 0, false, true, 0, Machine::eStartupStateFinished},
        {Machine::eStartupStateLobbyFlow, 0, false, false, ZRM_TALVEK_STARTUP_LOBBY_FLOW, BOX},
        {Machine::eStartupStateLobbyFlow, 1, false, true, 0, BOX},
    };
    for (const auto& c : cases) {
        // An answer is judged by the state that owns the open box, so without a box the checks
        // below would mean nothing; the assertion ends the test there. The button number is not
        // tied to the buttons shown: RemoteAssetsMandatoryFailed has one button, and result 1
        // still exits.
        ASSERT_TRUE(BoxFor(c.eState).bShowBox) << c.eState;
        const Machine::SBoxAction action = m_machine.OnBoxResult(c.nButton);
        EXPECT_EQ(action.bRestart, c.bRestart) << c.eState << "/" << c.nButton;
        EXPECT_EQ(action.bExit, c.bExit) << c.eState << "/" << c.nButton;
        EXPECT_EQ(action.nPostMessage, c.nPost) << c.eState << "/" << c.nButton;
        EXPECT_EQ(m_machine.GetState(), c.eAfter) << c.eState << "/" << c.nButton;
    }
}

TEST_F(StartupStateMachineTest, OnlyHttpsLinksFromServerDataAreOpened)
{
    struct SCase {
        const char* pszLink;
        bool bKept;
    };
    const SCase cases[] = {{"https://127.0.0.1:4433/status.html", true}, {"HTTPS://example.test/x", true},
                           {"http://example.test/", false},            {"file:///etc/passwd", false},
                           {"https://", false},                        {"https:///path", false},
                           {"https://host/a b", false},                {"", false}};
    for (const auto& c : cases) {
        m_machine.SetSystemNotification("Maintenance", c.pszLink);
        const Machine::SStateChange change = BoxFor(Machine::eStartupStateSysNotificationShown);
        // Dropping the link also changes the question, from reading more to trying again, so the
        // text does not promise a page that will not open.
        EXPECT_EQ(change.strText, c.bKept ? "Maintenance\n\n<startup.emergency.question.readMore>"
                                          : "Maintenance\n\n<startup.emergency.question.retry>")
            << c.pszLink;
        const Machine::SBoxAction first = m_machine.OnBoxResult(0);
        // A kept link is handed on exactly as received, upper-case scheme included. The first
        // button posts the notification check whether or not there is a link.
        EXPECT_EQ(first.strOpenUrl, c.bKept ? c.pszLink : "") << c.pszLink;
        EXPECT_EQ(first.nPostMessage, ZRM_TALVEK_STARTUP_CHECK_SYSTEM_NOTIFICATIONS);
        // The second answer needs a box of its own; the notification set above is still in the
        // machine.
        BoxFor(Machine::eStartupStateSysNotificationShown);
        const Machine::SBoxAction second = m_machine.OnBoxResult(1);
        EXPECT_EQ(second.bExit, !c.bKept) << c.pszLink << ": without a link the second button quits";
    }
    // The link of an update offer is filtered too. With it dropped, the first button of the
    // version box has no page to open and exits.
    m_machine.SetUpdateOffer(false, "javascript:alert(1)");
    BoxFor(Machine::eStartupStateVersionReceived);
    const Machine::SBoxAction page = m_machine.OnBoxResult(0);
    EXPECT_EQ(page.strOpenUrl, "");
    EXPECT_TRUE(page.bExit);
}

TEST_F(StartupStateMachineTest, TheExitQuestionReplacesAnOpenBoxAndDecliningItBringsTheBoxBack)
{
    ASSERT_TRUE(BoxFor(Machine::eStartupStateVersionCheck).bShowBox);
    Machine::SStateChange question;
    // CanDestroy returning false means "not yet": the caller has to show the question it filled
    // in, after closing the box that is open. The saved state is the owner of that box,
    // VersionCheck, not the message box state.
    EXPECT_FALSE(m_machine.CanDestroy(question));
    EXPECT_TRUE(question.bShowBox);
    EXPECT_TRUE(question.bCloseOpenBox);
    EXPECT_EQ(question.strText, "<common.questions.exit_from_app>");
    EXPECT_EQ(question.nButtons, 2);
    EXPECT_EQ(m_machine.GetSavedState(), Machine::eStartupStateVersionCheck);
    Machine::SStateChange again;
    // This second call does not withdraw the question; the answer below is still taken as the
    // answer to it.
    EXPECT_TRUE(m_machine.CanDestroy(again)) << "asked already: the second close goes through";

    // Declined: the version box comes back.
    const Machine::SBoxAction declined = m_machine.OnBoxResult(1);
    EXPECT_TRUE(declined.bShowBoxAgain);
    EXPECT_FALSE(m_machine.IsCloseRequested());
    // No EnterState comes before this call, so the declined answer itself must have put
    // VersionCheck back, or the wrong box would appear. Showing it again is left to the caller,
    // told by bShowBoxAgain.
    const Machine::SStateChange back = m_machine.ChangeGameState(Machine::eStartupStateMessageBox);
    EXPECT_EQ(back.strText, "<startup.message.config_error_2>");
    EXPECT_EQ(m_machine.GetPreviousState(), Machine::eStartupStateVersionCheck);

    // Accepted: exit.
    EXPECT_FALSE(m_machine.CanDestroy(question));
    EXPECT_TRUE(m_machine.OnBoxResult(0).bExit);
}

TEST_F(StartupStateMachineTest, ADeclinedExitQuestionLetsTheRunningStepGoOn)
{
    // bAbortDownload and bPauseRemote are expected when the question is asked, the other flags and
    // nPost when it is declined. What asking stops, declining starts again: UpdateResume aborts
    // the download and then posts the update message, RemoteAssetsDownload pauses and then
    // resumes.
    struct SCase {
        State eState;
        bool bRestart, bAbortDownload, bPauseRemote;
        int nPost;
        // The defaults let the rows without remote assets leave out the last two values.
        bool bResumeRemote = false;
        bool bRemoteRequired = false;
    };
    const SCase cases[] = {
        {Machine::eStartupStateConfigRequest, true, false, false, 0},
        {Machine::eStartupStateGeoCheck, true, false, false, 0},
        {Machine::eStartupStateSysNotifications, false, false, false, ZRM_TALVEK_STARTUP_CHECK_SYSTEM_NOTIFICATIONS},
        {Machine::eStartupStateContentValidation, false, false, false, ZRM_TALVEK_STARTUP_CONTENT_VALIDATION},
        {Machine::eStartupStateMainLanguage, false, false, false, ZRM_TALVEK_STARTUP_LOAD_MAIN_LANGUAGE_FILE},
        {Machine::eStartupStateUpdateResume, false, true, false, ZRM_TALVEK_STARTUP_START_VERSION_UPDATE},
        {Machine::eStartupStateRemoteAssetsDownload, false, false, true, 0, true, false},
        {Machine::eStartupStateRemoteAssetsCheck, false, false, false, 0, false, true},
    };
    for (const auto& c : cases) {
        Machine::SStateChange question;
        // No box is open in these states, so there is none to close. The rows share one machine,
        // so this also needs the previous row's refusal to have cleared the close request;
        // otherwise CanDestroy would return true.
        EXPECT_FALSE(In(c.eState).CanDestroy(question)) << c.eState;
        EXPECT_FALSE(question.bCloseOpenBox);
        EXPECT_EQ(question.bAbortDownload, c.bAbortDownload) << c.eState;
        EXPECT_EQ(question.bPauseRemoteAssets, c.bPauseRemote) << c.eState;
        const Machine::SBoxAction action = m_machine.OnBoxResult(1);
        EXPECT_EQ(action.bRestart, c.bRestart) << c.eState;
        EXPECT_FALSE(action.bExit) << c.eState;
        EXPECT_EQ(action.nPostMessage, c.nPost) << c.eState;
        EXPECT_EQ(action.bResumeRemoteAssets, c.bResumeRemote) << c.eState;
        EXPECT_EQ(action.bRemoteAssetsUpdateRequired, c.bRemoteRequired) << c.eState;
        // Rows that restart the procedure or the update are left out, so the restored state is
        // checked for five of the eight rows.
        if (!c.bRestart && c.eState != Machine::eStartupStateUpdateResume) {
            EXPECT_EQ(m_machine.GetState(), c.eState) << "the step's state is restored";
        }
    }
}

TEST_F(StartupStateMachineTest, ClosingWithoutAWayToAskClosesAtOnce)
{
    Machine::SStateChange change;
    // Entered directly and not through In(), which would make the box available.
    m_machine.EnterState(Machine::eStartupStateLoadingAssets);
    EXPECT_TRUE(m_machine.CanDestroy(change)) << "no box yet";
    Machine other(m_language.Lookup());
    other.SetBoxAvailable(true);
    other.EnterState(Machine::eStartupStateLobbyFlow);
    EXPECT_TRUE(other.CanDestroy(change)) << "the lobby is being created";
    EXPECT_FALSE(change.bShowBox);
    // The GeoCheck state does ask when the question has its text, as the test above shows, so the
    // missing text is the one reason for closing at once here.
    m_language.removed["common.questions.exit_from_app"] = "";
    Machine mute(m_language.Lookup());
    mute.SetBoxAvailable(true);
    mute.EnterState(Machine::eStartupStateGeoCheck);
    EXPECT_TRUE(mute.CanDestroy(change)) << "the question has no text";
}

// Unlike the message box state, this target is entered at once and the old state becomes the
// previous one. The machine posts nothing itself; the flag asks the caller to do so.
TEST_F(StartupStateMachineTest, TheProcedureStartPostsItsMessage)
{
    const Machine::SStateChange change = In(Machine::eStartupStateNoInternet).ChangeGameState(
        Machine::eStartupStateProcedureStart);
    EXPECT_TRUE(change.bPostProcedureStart);
    EXPECT_FALSE(change.bShowBox);
    EXPECT_EQ(m_machine.GetState(), Machine::eStartupStateProcedureStart);
    EXPECT_EQ(m_machine.GetPreviousState(), Machine::eStartupStateNoInternet);
}

TEST_F(StartupStateMachineTest, PauseStopsTheRequestsAndResumeStartsThemAgain)
{
    struct SCase {
        State eState;
        bool bAbort, bPauseAssets, bRestart, bPostUpdate, bResumeAssets;
    };
    // What resume does depends on the step. An aborted request step restarts the whole procedure,
    // an aborted download just posts the update again, and paused assets go on. GeoDeclined has
    // nothing to abort but still restarts, and MainLanguage is left alone.
    const SCase cases[] = {
        {Machine::eStartupStateLoadingAssets, false, true, false, false, true},
        {Machine::eStartupStateConfigRequest, true, false, true, false, false},
        {Machine::eStartupStateSysNotifications, true, false, true, false, false},
        {Machine::eStartupStateVersionCheck, true, false, true, false, false},
        {Machine::eStartupStateGeoDeclined, false, false, true, false, false},
        {Machine::eStartupStateUpdateDownload, true, false, false, true, false},
        {Machine::eStartupStateMainLanguage, false, false, false, false, false},
    };
    for (const auto& c : cases) {
        const Machine::SPauseAction pause = In(c.eState).OnPause();
        EXPECT_EQ(pause.bAbortHttp, c.bAbort) << c.eState;
        EXPECT_EQ(pause.bPauseAssets, c.bPauseAssets) << c.eState;
        // Called without entering the state again: resume decides by the state the machine kept
        // through the pause, so OnPause must not change it.
        const Machine::SPauseAction resume = m_machine.OnResume();
        EXPECT_EQ(resume.bRestart, c.bRestart) << c.eState;
        EXPECT_EQ(resume.bPostStartUpdate, c.bPostUpdate) << c.eState;
        EXPECT_EQ(resume.bResumeAssets, c.bResumeAssets) << c.eState;
    }
}

} // namespace
