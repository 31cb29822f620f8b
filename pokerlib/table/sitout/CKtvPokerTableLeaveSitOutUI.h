#pragma once
// A table's leave and sit-out panel and sit-out handler: the options list sliding down from the top, the sit-in
// and sit-out requests of its table, the all-tables choices, the hero's sit-out state and the countdown popups.
// Everything runs on the window's message thread under the stage lock; render-frame and tween completions only post.

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>

#include "framework/window/IWindowMessageCallback.h"
#include "pokerlib/db/CKtvLifeToken.h"
#include "pokerlib/db/PokerTableTypes.h"
#include "pokerlib/table/IKtvPokerTable.h"
#include "pokerlib/table/sitout/CKtvPokerTableStateInPlay.h"
#include "pokerlib/table/sitout/CKtvPokerTableStateSittingIn.h"
#include "pokerlib/table/sitout/CKtvPokerTableStateSittingOut.h"
#include "pokerlib/table/sitout/CKtvPokerTableStateWaitingForBigBlind.h"
#include "pokerlib/table/sitout/IKtvPokerTableSitOutUIHandler.h"
#include "pokerlib/ui/IKtvAppCommonUIView.h"
#include "pokerlib/ui/onetouchlayer/IKtvOneTouchCloseLayerUIItem.h"
#include "shared/text/TKtvString.h"
#include "shared/variant/CKtvVariant.h"

namespace libzarn {
class IAnimateable;
class CEventListener;
class CTween;
class IJuggler;
} // namespace libzarn

namespace ktvpokerlib {

class CKtvPokerTableLeaveSitOutListDataProvider;

class CKtvPokerTableLeaveSitOutUI : public libzarn::IWindowMessageCallback,
                                    public IKtvAppCommonUIView,
                                    public IKtvOneTouchCloseLayerUIItem,
                                    public IKtvPokerTableSitOutUIHandler {
public:
    // A countdown longer than a day is shown as a day.
    static constexpr int64_t MAX_COUNTDOWN_SECONDS = 24 * 60 * 60;
    // How long a sit-in or sit-out request waits for the server's answer before another may go.
    static constexpr long long REQUEST_ANSWER_WAIT_MS = 20000;
    // Posted to the panel's stage when that wait runs out (payload: its number).
    static constexpr int ZRM_KTVPOKERLIB_SITOUT_UI_INTERNAL_REQUEST_DUE = 109991;

    explicit CKtvPokerTableLeaveSitOutUI(IKtvPokerTable* pTable);
    // Render-frame and tween completions that are still to come do nothing.
    ~CKtvPokerTableLeaveSitOutUI() override;
    CKtvPokerTableLeaveSitOutUI(const CKtvPokerTableLeaveSitOutUI&) = delete;
    CKtvPokerTableLeaveSitOutUI& operator=(const CKtvPokerTableLeaveSitOutUI&) = delete;

    int OnMessage(libzarn::IDisplayObject* pSender, int nId, const CKtvVariant& data) override;
    bool Create(const std::shared_ptr<libzarn::IDisplayObject>& container, CKtvObject* pDefinitions) override;
    bool GetVisible() const override { return m_bShown; }
    bool Show(bool bShow) override;
    void OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation) override;
    void OnOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation, libzarn::IStage* pStage) override;
    void CloseItemByOneTouchLayer() override;
    bool IsTouchIsInsideOneTouchCloseLayerItem(libzarn::IDisplayObject* pPressed) override;
    std::shared_ptr<libzarn::IDisplayObject> GetPlayButton() override;
    libzarn::IStage* GetSitOutUIAssignedStage() override { return m_pStage; }
    void DisableSitOutUI() override;
    void ResetGame() override;
    uint64_t GetTableId() override;
    void SubmitSitoutmode(int nTarget) override;

    // The juggler the slide runs on; the window's when none is given.
    void SetJuggler(const std::shared_ptr<libzarn::IJuggler>& spJuggler) { m_spJuggler = spJuggler; }
    int GetSitoutTargetMode() const { return m_nTargetMode; }
    bool IsAnimating() const { return m_bAnimating; }
    // The countdown's end in Unix seconds; 0 for none.
    int64_t GetCountdownEndTime() const { return m_nEndTime; }
    const std::shared_ptr<CKtvPokerTableLeaveSitOutListDataProvider>& GetDataProvider() const { return m_spProvider; }
    CKtvPokerTableStateBaseSitOutUI* GetCurrentSitOutState() const { return m_pCurrentState; }

protected:
    virtual void CreateDataProvider();
    virtual bool AssignObjects(libzarn::IStage* pStage);
    virtual void OnTweenComplete(bool bOpening);
    virtual void OnRenderFrameStartsForAnimationSetup();
    virtual void OnRenderFrameFinishedForAnimationSetup();
    virtual void OnTweenGlobalSitoutPopupMoveCompleted(bool bOpening);
    virtual void SetState(int nSeatStatus);
    virtual void SetGlobalSitoutInfoPopupVisiblity(int64_t nSeconds);
    virtual void ChangeGlobalSitoutPopupLayout(bool bForce);
    virtual void StartBriefPopupDelayedShow();

private:
    // The display objects of one stage.
    struct SObjects {
        std::shared_ptr<libzarn::IDisplayObject> spRoot;
        std::shared_ptr<libzarn::IDisplayObject> spList;
        std::shared_ptr<libzarn::IDisplayObject> spPopup;
        std::shared_ptr<libzarn::IDisplayObject> spPopupHeader;
        std::shared_ptr<libzarn::IDisplayObject> spPopupRemaining;
        std::shared_ptr<libzarn::IDisplayObject> spBrief;
        std::shared_ptr<libzarn::IDisplayObject> spBriefRemaining;
        std::shared_ptr<libzarn::IDisplayObject> spPlayButton;
    };

    // Messages.
    bool IsOwnSender(libzarn::IDisplayObject* pSender) const;
    int OnAllTablesMessage(int nId, const CKtvVariant& data);
    int OnPrivateMessage(int nId, const CKtvVariant& data);
    int OnObjectMessage(libzarn::IDisplayObject* pSender, int nId, const CKtvVariant& data);
    void OnItemChosen(int nRow);
    void OnSitoutModeSubmitted(bool bCancel);
    // Requests.
    bool HeroHoldsSeat(const IKtvPokerTable::CPokerTableParameters& params) const;
    bool SendRequest(int nTarget);
    bool SendRequest(int nTarget, const IKtvPokerTable::CPokerTableParameters& params);
    // The request of an all-tables broadcast, sent only where the hero holds a seat; the parameters are read once.
    bool SendSeatedRequest(int nTarget);
    // The request sent last will not be answered (its stream was lost, or the wait ran out): the target it was
    // sent for is forgotten, and any choice may be sent again.
    void ReleasePendingRequest();
    // Sets the pending request's due time, starting a wait unless one is running.
    void ArmRequestWait();
    void StartRequestWait(libzarn::IJuggler& juggler, long long llMs);
    void OnRequestDue(const CKtvVariant& data);
    void OnMasterConnectionState(const CKtvVariant& data);
    // Slide.
    libzarn::IJuggler* Juggler() const;
    void ListenForFrame(bool bStarts);
    void DropFrameListeners();
    void StartTween(const std::shared_ptr<libzarn::IDisplayObject>& spTarget, float fMargin, long long nMs,
                    int nCompletionId, bool bOpening);
    void PostPrivate(int nId, bool bOpening);
    float DesignedExtent() const;
    float RootMargin() const;
    void FinishOpening();
    // Ends a slide where it is: no completion of it is applied, the root is hidden at its saved margin.
    void StopSlide();
    // Closes without a slide (the panel is reset or disabled).
    void HideAtOnce();
    void FinishClosing();
    void BindList(bool bBind);
    // Countdown.
    void OnTargetModeReported(int nMode);
    void OnSitoutInfo(const CKtvVariant& data);
    void OnAttentionRequired();
    void OnCountdownTimer(libzarn::IDisplayObject* pSender);
    void ShowBriefInsteadOfPopup();
    void ApplyPendingInfo();
    void SetPopupMargin(float fMargin);
    int64_t SecondsLeft() const;
    bool IsHeroTurn();
    void RestoreAfterOrientation(bool bPopup, bool bBrief, bool bPlay);

    static bool IsVisible(const std::shared_ptr<libzarn::IDisplayObject>& spObject);
    static void SetVisible(const std::shared_ptr<libzarn::IDisplayObject>& spObject, bool bVisible);
    static void StopTimer(const std::shared_ptr<libzarn::IDisplayObject>& spObject);

    IKtvPokerTable* m_pTable;
    ePokerTableTypes m_eTableType = POKER_TABLE_TYPE_NONE;
    libzarn::IStage* m_pStage = nullptr;
    int m_nOrientation = 2;
    TKtvString<char> m_strContainerId;
    TKtvString<char> m_strGlobalPopupId;
    TKtvString<char> m_strBriefLabelId;
    std::shared_ptr<CKtvPokerTableLeaveSitOutListDataProvider> m_spProvider;
    int m_nTargetMode = SITOUT_TARGET_NONE;
    // The target whose request was sent and is not yet answered; SITOUT_TARGET_NONE for none.
    int m_nPendingRequest = SITOUT_TARGET_NONE;
    // The target before the pending request was sent; the wait for its answer with its number, and the juggler time
    // the answer is due by. A request sent while a wait runs keeps that wait, which waits out the rest when it fires.
    int m_nTargetBeforeRequest = SITOUT_TARGET_NONE;
    std::shared_ptr<libzarn::IAnimateable> m_spRequestWait;
    uint64_t m_uRequestWait = 0;
    long long m_llRequestDueMs = 0;
    CKtvPokerTableStateInPlay m_stateInPlay;
    CKtvPokerTableStateSittingOut m_stateSittingOut;
    CKtvPokerTableStateSittingIn m_stateSittingIn;
    CKtvPokerTableStateWaitingForBigBlind m_stateWaitingForBigBlind;
    CKtvPokerTableStateBaseSitOutUI* m_pCurrentState = nullptr;
    // Changed on the message thread only; atomic so that a reader elsewhere (GetVisible) sees whole values.
    std::atomic<bool> m_bShown{false};
    std::atomic<bool> m_bAnimating{false};
    bool m_bOpening = false;
    bool m_bPopupTweenRunning = false;
    // Root tweens of the current slide whose completion has not been handled.
    int m_nRootTweensRunning = 0;
    CKtvVariant m_varSavedMarginTop;
    long long m_nSlideTimePerItemMs = 40;
    // Completions carry the slide they belong to; an older one is ignored.
    uint64_t m_uSlide = 0;
    // The opening slide whose second step has started.
    uint64_t m_uSecondStep = 0;
    std::shared_ptr<libzarn::IJuggler> m_spJuggler;
    // Held while they run.
    std::shared_ptr<libzarn::CTween> m_spRootTween;
    std::shared_ptr<libzarn::CTween> m_spPopupTween;
    std::shared_ptr<libzarn::CEventListener> m_spFrameStartsListener;
    std::shared_ptr<libzarn::CEventListener> m_spFrameFinishedListener;
    std::map<libzarn::IStage*, SObjects> m_mapSets;
    SObjects* m_pSet = nullptr;
    // Countdown.
    int64_t m_nEndTime = 0;
    bool m_bCountdownMode = true;
    bool m_bTimerRunning = false;
    bool m_bInfoPending = false;
    long long m_nBriefDelayMs = 3000;
    float m_fPopupInitialMargin = 0.0f;
    TKtvString<char> m_strSitoutModeLangId;
    TKtvString<char> m_strLeaveModeLangId;
    bool m_bSavedPopupVisible = false;
    bool m_bSavedBriefVisible = false;
    bool m_bSavedPlayVisible = false;
    CKtvLifeToken m_lifeToken;
};

} // namespace ktvpokerlib
