// The start-up's state machine: the box of each state, the results of its buttons, the exit question that may
// replace a box and give it back, and the pause and resume rules.

#include "client/startup/CTalvekStartupStateMachine.h"

#include <cctype>
#include <string>
#include <utility>

#include "client/startup/TalvekStartupMessageIds.h"

namespace {

using Machine = CTalvekStartupStateMachine;

constexpr const char* EXIT_QUESTION_KEY = "common.questions.exit_from_app";
constexpr const char* LOBBY_FAILED_KEY = "startup.message.lobbyCreateFailed";
// Used with the footer only when the text lookup has nothing for the lobby key.
constexpr const char* LOBBY_FAILED_TEXT = "{c1}Application not implemented finally!\n{c2}Do you want to continue?";
constexpr const char* LOBBY_FAILED_FOOTER = "It is not a joke :-)";

// The plain boxes: state, text key, buttons (this platform shows two where a mobile one shows one).
struct SPlainBox {
    Machine::eGameState eState;
    const char* pszKey;
    int nButtons;
};
// BoxForState searches this table before its switch, so a state listed here never reaches a case
// there. A state found in neither has no box, and asking for one leaves the machine in that state.
constexpr SPlainBox PLAIN_BOXES[] = {
    {Machine::eStartupStateProcedureStart, "startup.message.noconnection", 2},
    {Machine::eStartupStateConfigReceived, "startup.message.config_error_1", 2},
    {Machine::eStartupStateNoInternet, "startup.message.noInternet", 2},
    {Machine::eStartupStateVersionCheck, "startup.message.config_error_2", 2},
    {Machine::eStartupStateUpdateFailed, "startup.message.version_update_failed", 2},
    {Machine::eStartupStateUpdateDownload, "startup.message.version_update_failed", 2},
    {Machine::eStartupStateUpdateCorrupt, "startup.message.version_update_corrupt", 2},
    {Machine::eStartupStateUpdateConfigError, "startup.message.version_update_config_error", 2},
    {Machine::eStartupStateGeoCheck, "startup.message.geo_unable_identify", 2},
    {Machine::eStartupStateGeoDeclined, "startup.message.geo_declined", 2},
    {Machine::eStartupStateRemoteAssetsMandatoryFailed, "startup.message.remoteAssets.mandatoryFailed", 1},
    {Machine::eStartupStateRemoteAssetsWarning, "startup.message.remoteAssets.downloadFailedWarning", 2},
    {Machine::eStartupStateContentValidationCheck, "startup.message.contentValidationFailed", 1},
};

} // namespace

CTalvekStartupStateMachine::CTalvekStartupStateMachine(TextLookup fnText) : m_fnText(std::move(fnText)) {}

// Keeps one step of history, which the box results depend on. Going from the geo check to the
// message box leaves the geo check as the previous state, and OnBoxResult reads the button by it.
void CTalvekStartupStateMachine::EnterState(eGameState eState)
{
    m_ePreviousState = m_eState;
    m_eState = eState;
}

void CTalvekStartupStateMachine::SetConfigFailureCodes(int nTransferCode, int nHttpCode)
{
    m_nTransferCode = nTransferCode;
    m_nHttpCode = nHttpCode;
}

void CTalvekStartupStateMachine::SetSystemNotification(const TKtvString<char>& strText,
                                                       const TKtvString<char>& strInfoLink)
{
    m_strNotificationText = strText;
    // A link that isn't https is stored as empty. That also changes the box: it asks whether to
    // retry instead of offering to read more, and its second button quits instead of checking
    // again.
    m_strInfoLink = IsHttpsLink(strInfoLink) ? strInfoLink : TKtvString<char>();
}

void CTalvekStartupStateMachine::SetUpdateOffer(bool bMandatory, const TKtvString<char>& strWebPage)
{
    m_bUpdateMandatory = bMandatory;
    // Stored as given; the https test is made when the button that opens the page is pressed.
    m_strUpdateWebPage = strWebPage;
}

bool CTalvekStartupStateMachine::IsHttpsLink(const TKtvString<char>& strUrl)
{
    static constexpr char PREFIX[] = "https://";
    // The array's size counts the closing zero, so 9 - 1 = 8 characters are compared. A text must
    // be longer than that, which also makes the read of the character after the prefix valid.
    constexpr size_t LENGTH = sizeof PREFIX - 1;
    if (strUrl.size() <= LENGTH)
        return false;
    for (size_t i = 0; i < LENGTH; ++i)
        if (std::tolower(static_cast<unsigned char>(strUrl[i])) != PREFIX[i])
            return false;
    // A host must follow; no spaces or controls anywhere.
    if (strUrl[LENGTH] == '/')
        return false;
    // The cast to unsigned matters where char is signed: bytes of 0x80 and above would be negative
    // there and be refused as if they were controls.
    for (char c : strUrl)
        if (static_cast<unsigned char>(c) <= ' ' || c == 0x7f)
            return false;
    return true;
}

// Fills the codes in by hand, so a text with too many or unknown placeholders can't read arguments
// that aren't there. "Error %d/%d" with -2 and 0 gives "Error -2/0"; a third "%d" or a "%s" is
// copied as it stands, and "%%" becomes "%".
TKtvString<char> CTalvekStartupStateMachine::FormatCodes(const TKtvString<char>& strFormat, int nFirst, int nSecond)
{
    std::string out;
    int nUsed = 0;
    for (size_t i = 0; i < strFormat.size(); ++i) {
        const char c = strFormat[i];
        // The zero stands in for the character after the last one, so a percent sign at the end is
        // copied like any other.
        const char next = i + 1 < strFormat.size() ? strFormat[i + 1] : '\0';
        if (c == '%' && next == '%') {
            out.push_back('%');
            ++i;
        } else if (c == '%' && next == 'd' && nUsed < 2) {
            out += std::to_string(nUsed++ == 0 ? nFirst : nSecond);
            ++i;
        } else {
            out.push_back(c);
        }
    }
    return TKtvString<char>(out);
}

// The caller goes by the text, not by the returned value: a state that has a box but whose text
// lookup gives nothing is treated like a state without one.
bool CTalvekStartupStateMachine::BoxForState(SStateChange& change) const
{
    auto text = [this](const char* pszKey) { return m_fnText ? m_fnText(pszKey) : TKtvString<char>(); };
    for (const SPlainBox& box : PLAIN_BOXES) {
        if (box.eState == m_eState) {
            change.strText = text(box.pszKey);
            change.nButtons = box.nButtons;
            return true;
        }
    }
    switch (m_eState) {
    case eStartupStateConfigError:
        change.strText = FormatCodes(text("startup.message.getConfigFileFailed"), m_nTransferCode, m_nHttpCode);
        if (!m_strConfigFailureReason.empty())
            change.strText += TKtvString<char>("\n\n") + m_strConfigFailureReason;
        change.nButtons = 2;
        return true;
    case eStartupStateSysNotificationShown:
        // Without a notification text the box text stays empty, so no box appears.
        if (!m_strNotificationText.empty())
            change.strText = m_strNotificationText + TKtvString<char>("\n\n") +
                             text(m_strInfoLink.empty() ? "startup.emergency.question.retry"
                                                        : "startup.emergency.question.readMore");
        change.nButtons = 2;
        return true;
    case eStartupStateVersionReceived:
    case eStartupStateUpdateOffered:
        change.strText = text("startup.message.update_version");
        // A mandatory update leaves out the second button, the one that goes on without updating.
        change.nButtons = m_bUpdateMandatory ? 1 : 2;
        return true;
    case eStartupStateLobbyFlow:
        change.strText = text(LOBBY_FAILED_KEY);
        if (change.strText.empty()) {
            change.strText = LOBBY_FAILED_TEXT;
            change.strFooter = LOBBY_FAILED_FOOTER;
        }
        change.nButtons = 2;
        return true;
    default:
        return false;
    }
}

// Changes the state and tells the caller what to do through the returned flags; it shows and posts
// nothing itself. Asking for the message box is the special case: the current state selects the
// text, and without a text the state isn't changed.
CTalvekStartupStateMachine::SStateChange CTalvekStartupStateMachine::ChangeGameState(eGameState eNewState)
{
    SStateChange change;
    if (eNewState == eStartupStateProcedureStart) {
        change.bPostProcedureStart = true;
        EnterState(eNewState);
        return change;
    }
    if (eNewState == eStartupStateMessageBox) {
        // A pending close request outranks the state's own box.
        if (m_bBoxAvailable && m_bCloseRequested) {
            // The exit question: a box on screen is put aside and comes back when the question is declined.
            m_eSavedState = m_eState == eStartupStateMessageBox ? m_ePreviousState : eStartupStateNone;
            change.bCloseOpenBox = m_eState == eStartupStateMessageBox;
            change.bPauseRemoteAssets = m_eState == eStartupStateRemoteAssetsDownload;
            change.bAbortDownload = m_eState == eStartupStateUpdateResume || m_eState == eStartupStateUpdateDownload;
            change.strText = m_fnText ? m_fnText(EXIT_QUESTION_KEY) : TKtvString<char>();
            change.nButtons = 2;
        } else if (m_bBoxAvailable) {
            BoxForState(change);
        }
        if (change.strText.empty()) {
            // No box, and the state stays; some states then act without asking.
            change.bCloseOpenBox = change.bPauseRemoteAssets = change.bAbortDownload = false;
            // Without a text an offered update starts at once, and the remote assets states carry
            // on with their work.
            change.bStartVersionUpdate = m_eState == eStartupStateUpdateOffered;
            change.bResumeRemoteAssets = m_eState == eStartupStateRemoteAssetsDownload;
            change.bRemoteAssetsUpdateRequired = m_eState == eStartupStateRemoteAssetsCheck;
            return change;
        }
        change.bShowBox = true;
    }
    EnterState(eNewState);
    return change;
}

// Returns true when the window may close now. The first request normally shows the exit question
// and returns false; another one while the question is open returns true, and so does any request
// during the lobby flow.
bool CTalvekStartupStateMachine::CanDestroy(SStateChange& change)
{
    change = SStateChange();
    if (m_bCloseRequested || m_eState == eStartupStateLobbyFlow)
        return true;
    // Must be set before the call below, which shows the exit question and not the state's own box
    // only because of it.
    m_bCloseRequested = true;
    change = ChangeGameState(eStartupStateMessageBox);
    // Without a box to ask with (the screens are not built yet, or the question has no text) the window closes
    // at once instead of refusing for ever.
    return !change.bShowBox;
}

CTalvekStartupStateMachine::SBoxAction CTalvekStartupStateMachine::OnBoxResult(int nButton)
{
    if (m_bCloseRequested) {
        if (nButton == 0) {
            // The close request stays set, so a later CanDestroy lets the window go without asking
            // again.
            SBoxAction action;
            action.bExit = true;
            return action;
        }
        m_bCloseRequested = false;
        if (m_eSavedState != eStartupStateNone) {
            // The box that was put aside comes back. If the geo-declined box was open, both states
            // become geo-declined again, and the next request for a box finds its text.
            m_ePreviousState = m_eState = m_eSavedState;
            m_eSavedState = eStartupStateNone;
            SBoxAction action;
            action.bShowBoxAgain = true;
            return action;
        }
        // The question had interrupted a running step, not a box. The previous state is that step,
        // and the flag makes it start again or go on where the refusing button alone would mean
        // quitting.
        return ResultForState(m_ePreviousState, nButton, true);
    }
    return ResultForState(m_ePreviousState, nButton, false);
}

CTalvekStartupStateMachine::SBoxAction CTalvekStartupStateMachine::ResultForState(eGameState ePrevious, int nButton,
                                                                                  bool bAfterExitQuestion)
{
    SBoxAction action;
    const bool bFirst = nButton == 0;
    // Enters the finished state as well as asking for the exit; the branches that set only bExit
    // leave the state as it is.
    auto finish = [&] {
        EnterState(eStartupStateFinished);
        action.bExit = true;
    };
    switch (ePrevious) {
    case eStartupStateProcedureStart:
    case eStartupStateConfigRequest:
    case eStartupStateConfigReceived:
    case eStartupStateConfigError:
    case eStartupStateNoInternet:
    case eStartupStateVersionCheck:
    case eStartupStateGeoCheck:
    case eStartupStateGeoDeclined:
        // Declining the exit question arrives here with a button other than 0, which alone would
        // mean quitting. The flag turns it into a restart.
        action.bRestart = bFirst || bAfterExitQuestion;
        action.bExit = !action.bRestart;
        break;
    case eStartupStateSysNotificationShown:
        if (bFirst) {
            // An empty link leaves nothing to open, and the first button is then a plain retry.
            // With a link the second button checks again too; without one it quits.
            action.strOpenUrl = m_strInfoLink;
            action.nPostMessage = ZRM_TALVEK_STARTUP_CHECK_SYSTEM_NOTIFICATIONS;
        } else if (!m_strInfoLink.empty()) {
            action.nPostMessage = ZRM_TALVEK_STARTUP_CHECK_SYSTEM_NOTIFICATIONS;
        } else {
            finish();
        }
        break;
    case eStartupStateVersionReceived:
        if (bFirst) {
            action.strOpenUrl = IsHttpsLink(m_strUpdateWebPage) ? m_strUpdateWebPage : TKtvString<char>();
            action.bExit = true;
        } else {
            action.nPostMessage = ZRM_TALVEK_STARTUP_GEO_LOCATION_FLOW;
        }
        break;
    case eStartupStateUpdateOffered:
        action.nPostMessage = bFirst ? ZRM_TALVEK_STARTUP_START_VERSION_UPDATE : ZRM_TALVEK_STARTUP_GEO_LOCATION_FLOW;
        break;
    case eStartupStateUpdateFailed:
    case eStartupStateUpdateCorrupt:
        if (bFirst)
            action.nPostMessage = ZRM_TALVEK_STARTUP_START_VERSION_UPDATE;
        else
            action.bExit = true;
        break;
    case eStartupStateUpdateConfigError:
        if (bFirst)
            action.nPostMessage = ZRM_TALVEK_STARTUP_START_VERSION_UPDATE;
        else
            finish();
        break;
    case eStartupStateUpdateResume:
    case eStartupStateUpdateDownload:
        // The exit question had asked for the download to be aborted, so declining it has to start
        // the update process again.
        if (bAfterExitQuestion)
            action.nPostMessage = ZRM_TALVEK_STARTUP_START_VERSION_UPDATE;
        break;
    case eStartupStateRemoteAssetsCheck:
        // The two remote assets states are put back directly because their work continues through
        // a flag and not through a message that would enter the state again.
        m_eState = eStartupStateRemoteAssetsCheck;
        action.bRemoteAssetsUpdateRequired = true;
        break;
    case eStartupStateRemoteAssetsDownload:
        m_eState = eStartupStateRemoteAssetsDownload;
        action.bResumeRemoteAssets = true;
        break;
    case eStartupStateRemoteAssetsMandatoryFailed:
        if (bFirst)
            action.nPostMessage = ZRM_TALVEK_STARTUP_CHECK_REMOTE_ASSETS;
        else
            finish();
        break;
    case eStartupStateRemoteAssetsWarning:
        action.nPostMessage = bFirst ? ZRM_TALVEK_STARTUP_CHECK_REMOTE_ASSETS : ZRM_TALVEK_STARTUP_CONTENT_VALIDATION;
        break;
    case eStartupStateContentValidationCheck:
        finish();
        break;
    case eStartupStateLobbyFlow:
        // The first button tries to open the lobby again, the second quits.
        if (bFirst)
            action.nPostMessage = ZRM_TALVEK_STARTUP_LOBBY_FLOW;
        else
            action.bExit = nButton == 1;
        break;
    // A step whose answer was still awaited when the exit question came: the step starts again.
    case eStartupStateSysNotifications:
    case eStartupStateContentValidation:
    case eStartupStateMainLanguage:
        if (bAfterExitQuestion) {
            m_eState = ePrevious;
            action.nPostMessage = ePrevious == eStartupStateSysNotifications ? ZRM_TALVEK_STARTUP_CHECK_SYSTEM_NOTIFICATIONS
                                  : ePrevious == eStartupStateContentValidation ? ZRM_TALVEK_STARTUP_CONTENT_VALIDATION
                                                                                : ZRM_TALVEK_STARTUP_LOAD_MAIN_LANGUAGE_FILE;
        }
        break;
    default:
        break;
    }
    return action;
}

// The state is left unchanged, because OnResume decides by it what to restart. Requests are
// aborted here and not kept: the step or the whole procedure is run again on return.
CTalvekStartupStateMachine::SPauseAction CTalvekStartupStateMachine::OnPause()
{
    SPauseAction action;
    switch (m_eState) {
    case eStartupStateConfigRequest:
    case eStartupStateConfigError:
    case eStartupStateSysNotifications:
    case eStartupStateVersionCheck:
    case eStartupStateGeoCheck:
        action.bAbortHttp = true;
        break;
    case eStartupStateUpdateResume:
    case eStartupStateUpdateDownload:
        m_bPausedDuringUpdate = true;
        action.bAbortHttp = true;
        break;
    case eStartupStateLoadingAssets:
        action.bPauseAssets = true;
        break;
    default:
        break;
    }
    return action;
}

CTalvekStartupStateMachine::SPauseAction CTalvekStartupStateMachine::OnResume()
{
    SPauseAction action;
    const int nState = m_eState;
    // The range relies on the order of the enum's values. A state added or moved between these two
    // changes what a resume restarts.
    if ((nState >= eStartupStateProcedureStart && nState <= eStartupStateSysNotifications) ||
        nState == eStartupStateVersionCheck || nState == eStartupStateGeoCheck || nState == eStartupStateGeoDeclined) {
        action.bRestart = true;
    } else if (nState == eStartupStateUpdateResume || nState == eStartupStateUpdateDownload) {
        m_bPausedDuringUpdate = false;
        // The counterpart of the abort in OnPause: only the update is started again, not the whole
        // procedure.
        action.bPostStartUpdate = true;
    } else if (nState == eStartupStateLoadingAssets) {
        action.bResumeAssets = true;
    }
    return action;
}
