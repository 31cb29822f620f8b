#pragma once
// The start-up's states and what they decide: which message box a state shows, what each button of it does, the
// exit question, and pause and resume. It only decides and records; the start-up module carries out the answers
// on its window's message thread, under its own lock (the machine takes none).

#include <functional>

#include "shared/text/TKtvString.h"

class CTalvekStartupStateMachine {
public:
    enum eGameState : int {
        eStartupStateNone = 0,
        eStartupStateMessageBox = 1,
        eStartupStateLoadingAssets = 2,
        eStartupStateProcedureStart = 3,
        eStartupStateConfigRequest = 4,
        eStartupStateConfigReceived = 5,
        eStartupStateConfigError = 6,
        eStartupStateNoInternet = 7,
        eStartupStateSysNotifications = 8,
        eStartupStateSysNotificationShown = 9,
        eStartupStateVersionCheck = 10,
        eStartupStateVersionReceived = 11,
        eStartupStateUpdateOffered = 12,
        eStartupStateUpdateFailed = 13,
        eStartupStateUpdateCorrupt = 14,
        eStartupStateUpdateConfigError = 15,
        eStartupStateUpdateResume = 16,
        eStartupStateUpdateDownload = 17,
        eStartupStateGeoCheck = 18,
        eStartupStateGeoDeclined = 19,
        eStartupStateRemoteAssetsCheck = 20,
        eStartupStateRemoteAssetsDownload = 21,
        eStartupStateRemoteAssetsMandatoryFailed = 22,
        eStartupStateRemoteAssetsWarning = 23,
        eStartupStateContentValidation = 24,
        eStartupStateContentValidationCheck = 25,
        eStartupStateMainLanguage = 26,
        eStartupStateLobbyFlow = 27,
        eStartupStateFinished = 28,
    };

    // The text of a language key in the loaded language, empty when the key has none.
    using TextLookup = std::function<TKtvString<char>(const char* pszKey)>;

    // What a change of state asks of the module, in this order.
    struct SStateChange {
        bool bPostProcedureStart = false;         // post 208193 to the main stage
        bool bCloseOpenBox = false;               // the exit question replaces the box on screen (no result)
        bool bPauseRemoteAssets = false;          // the exit question stops the remote-assets download meanwhile
        bool bAbortDownload = false;              // ... and the update download (the loading screen shows -1)
        bool bShowBox = false;                    // show the box below, its result going to OnBoxResult
        TKtvString<char> strText;
        TKtvString<char> strFooter;
        int nButtons = 0;
        bool bStartVersionUpdate = false;         // no text for the offer: the update starts without asking
        bool bResumeRemoteAssets = false;         // no text: the remote-assets download goes on
        bool bRemoteAssetsUpdateRequired = false; // no text: the remote-assets update runs
    };

    // What an answer of a box asks of the module, in this order.
    struct SBoxAction {
        TKtvString<char> strOpenUrl;              // open in the browser (https only), first
        bool bShowBoxAgain = false;               // show the box of the restored state (ChangeGameState with 1)
        bool bRestart = false;                    // ChangeGameState with 3
        bool bRemoteAssetsUpdateRequired = false;
        bool bResumeRemoteAssets = false;
        int nPostMessage = 0;                     // a step's message to post, 0 for none
        bool bExit = false;                       // post 208197
    };

    // What pausing or resuming the application asks of the module.
    struct SPauseAction {
        bool bAbortHttp = false;
        bool bPauseAssets = false;
        bool bResumeAssets = false;
        bool bRestart = false;
        bool bPostStartUpdate = false; // post 208205
    };

    explicit CTalvekStartupStateMachine(TextLookup fnText);

    eGameState GetState() const { return m_eState; }
    eGameState GetPreviousState() const { return m_ePreviousState; }
    eGameState GetSavedState() const { return m_eSavedState; }
    bool IsCloseRequested() const { return m_bCloseRequested; }
    bool IsPausedDuringUpdate() const { return m_bPausedDuringUpdate; }
    // A state entered without a box (a step started or answered).
    void EnterState(eGameState eState);

    // The facts the boxes are built from.
    void SetConfigFailureCodes(int nTransferCode, int nHttpCode);
    // Why no configuration could be asked for (the operator profile's problem), shown under the codes; empty: none.
    void SetConfigFailureReason(const TKtvString<char>& strReason) { m_strConfigFailureReason = strReason; }
    // A link that is not https counts as none: server data never opens another scheme.
    void SetSystemNotification(const TKtvString<char>& strText, const TKtvString<char>& strInfoLink);
    void SetUpdateOffer(bool bMandatory, const TKtvString<char>& strWebPage);
    // Whether the module has a message box to show (created with the screens after the assets load).
    void SetBoxAvailable(bool bAvailable) { m_bBoxAvailable = bAvailable; }

    // The module's ChangeGameState: records the new state and answers what to show or do.
    SStateChange ChangeGameState(eGameState eNewState);
    // The module's OnMessageBoxClosedResult, given the pressed button (0 the first).
    SBoxAction OnBoxResult(int nButton);
    // The window is being closed: true when it may close now, else the exit question is in the answer.
    bool CanDestroy(SStateChange& change);
    // The installer was launched: the module closes without asking.
    void SetCloseRequested() { m_bCloseRequested = true; }
    SPauseAction OnPause();
    SPauseAction OnResume();

    // "%d" of the text replaced by the codes in turn (two at most) and "%%" by "%"; everything else, a
    // translation's "%s" too, stays as written.
    static TKtvString<char> FormatCodes(const TKtvString<char>& strFormat, int nFirst, int nSecond);
    static bool IsHttpsLink(const TKtvString<char>& strUrl);

private:
    // The box of the current state; false when the state has none.
    bool BoxForState(SStateChange& change) const;
    SBoxAction ResultForState(eGameState ePrevious, int nButton, bool bAfterExitQuestion);

    TextLookup m_fnText;
    eGameState m_eState = eStartupStateNone;
    eGameState m_ePreviousState = eStartupStateNone;
    eGameState m_eSavedState = eStartupStateNone;
    bool m_bCloseRequested = false;
    bool m_bBoxAvailable = false;
    bool m_bPausedDuringUpdate = false;
    int m_nTransferCode = 0;
    int m_nHttpCode = 0;
    TKtvString<char> m_strConfigFailureReason;
    TKtvString<char> m_strNotificationText;
    TKtvString<char> m_strInfoLink;
    bool m_bUpdateMandatory = false;
    TKtvString<char> m_strUpdateWebPage;
};
