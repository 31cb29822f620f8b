#pragma once
// The common base of every game module of the library and the application: main and portrait stages shown by
// orientation, routing of framework messages to weakly registered elements, common views told of orientation
// changes, the one-touch close layer, the queue of modal message boxes, the designed viewport and asset lists.

#include <atomic>
#include <deque>
#include <memory>
#include <mutex>
#include <vector>

#include "framework/app/IDevice.h"
#include "framework/app/IGameModule.h"
#include "framework/base/TRect.h"
#include "pokerlib/db/CKtvLifeToken.h"
#include "pokerlib/table/IKtvPokerAppOneWindowModeManager.h"
#include "pokerlib/ui/onetouchlayer/CKtvOneTouchCloseUILayer.h"
#include "shared/variant/CKtvObject.h"
#include "shared/variant/CKtvVariant.h"

namespace libzarn {
class CAssetsManager;
class CEventListener;
class CLangLocalizer;
class CStage;
class IDisplayObject;
class IEvent;
class IStage;
class IWindow;
} // namespace libzarn

namespace ktvpokerlib {

class CCachedAssetsLoadingHelper;
class CKtvFullScreenMsgBox;
class IKtvAppCommonUIView;
class IKtvCachedFilesService;
class IKtvPokerAppDB;
class IKtvPokerJurisdictionService;

class CKtvAppGameModuleBase : public virtual libzarn::IGameModule,
                              public std::enable_shared_from_this<CKtvAppGameModuleBase> {
public:
    using eDeviceOrientation = libzarn::IDevice::eDeviceOrientation;
    using SModalMessageBoxShowData = IKtvPokerAppOneWindowModeManager::SModalMessageBoxShowData;
    // Orientation values: 1 portrait (never reported by the desktop device), 2 landscape.
    static constexpr eDeviceOrientation ORIENTATION_PORTRAIT = static_cast<eDeviceOrientation>(1);
    static constexpr eDeviceOrientation ORIENTATION_LANDSCAPE = libzarn::IDevice::DEVICE_ORIENTATION_LANDSCAPE;

    // Framework messages of the modal queue.
    static constexpr int ZRM_KTVPOKERLIB_SHOW_MODAL_MESSAGE_BOX = 111253;
    static constexpr int ZRM_KTVPOKERLIB_MODAL_MESSAGE_BOX_CLOSED = 111254;

    CKtvAppGameModuleBase();
    ~CKtvAppGameModuleBase() override;
    CKtvAppGameModuleBase(const CKtvAppGameModuleBase&) = delete;
    CKtvAppGameModuleBase& operator=(const CKtvAppGameModuleBase&) = delete;

    bool QueryInterface(const char* pszIID, void** ppOut) override;
    bool Initialize(libzarn::CStage* pStage, void* pData) override;
    bool CanDestroy() override;
    void ShowGameModuleStages(bool bShow) override;
    void GetModuleStages(std::vector<libzarn::CStage*>& vecStages) override;
    libzarn::CStage* GetValidGameModuleMainStage() override;
    int OnMessage(libzarn::IDisplayObject* pSender, int nMessageId, const CKtvVariant& payload) override;

    virtual void SetOneTouchLayerActiveUIComponent(IKtvOneTouchCloseLayerUIItem* pItem);
    virtual bool IsValidStageInFrameworkMessageForHandling(libzarn::IDisplayObject* pSender);
    // Ends the module's pause, resume and orientation listeners, waiting for one that is running. A module that a
    // shared owner holds needs no call (a listener reaches it only while holding it, so never once its destruction
    // has begun); the owner of any other module calls it before that module's destruction begins.
    void DetachAppEventListeners();
    virtual void OnAppPauseEventHandler(libzarn::IEvent* pEvent);
    virtual void OnAppResumeEventHandler(libzarn::IEvent* pEvent);
    virtual void ActivateOrientationChangeEventListener();
    virtual void OnOrientationChangedEventListener(libzarn::IEvent* pEvent);
    virtual void NotifyDeviceOrientationChanged(eDeviceOrientation eOrientation);
    virtual void OnBeforeOrientationChanged(eDeviceOrientation eOrientation);
    virtual void OnOrientationChanged(eDeviceOrientation eOrientation);
    virtual void ShowStagesByDeviceOrientation(eDeviceOrientation eOrientation);
    virtual bool RegisterMessageHandlerUIElement(const std::shared_ptr<libzarn::IWindowMessageCallback>& spHandler);
    virtual bool RegisterCommonUIView(const std::shared_ptr<IKtvAppCommonUIView>& spView);
    virtual bool ReadDesignedVariablesFromDef(const CKtvObject& def);
    virtual void CalculateValidLayoutStageSizeAndViewport(const libzarn::TRect<int>& rcWindow,
                                                          libzarn::TRect<int>& rcViewport);
    virtual void AddAssetsForEnqueueWithFiltering(const CKtvVariant& list,
                                                  std::vector<std::shared_ptr<CKtvVariant>>& out);
    // Hands the five asset lists to the loading helper on the first call (later additions never reach it) and
    // starts it: false while it is still loading, true when it has started.
    virtual bool StartEnqueueAssetsByCachedFileService();
    // Takes over the record's result function whatever the outcome; false without a full-screen message box.
    virtual bool ShowAppModalMessageBox(const SModalMessageBoxShowData& data);
    virtual void CheckShowMessageBoxQueue();
    virtual void OnModalMessageBoxClosedCallback(int nResult, const CKtvVariant& userParam);
    virtual bool CheckAndProceedWithOrientationChange();

    // A registered view, held weakly, with its address kept: a search compares addresses and takes no reference.
    struct SViewRef {
        SViewRef(const std::shared_ptr<IKtvAppCommonUIView>& spView) : wpView(spView), pView(spView.get()) {}
        std::shared_ptr<IKtvAppCommonUIView> lock() const { return wpView.lock(); }
        // Whether this is the view at pOther and it still lives.
        bool Is(const IKtvAppCommonUIView* pOther) const { return pView == pOther && !wpView.expired(); }
        std::weak_ptr<IKtvAppCommonUIView> wpView;
        const IKtvAppCommonUIView* pView;
    };
    using ViewRefs = std::vector<SViewRef>;
    // A registered element, held weakly, with its view side found once as it is registered (null when none).
    struct SMessageHandlerRef {
        std::weak_ptr<libzarn::IWindowMessageCallback> wpHandler;
        const IKtvAppCommonUIView* pView = nullptr;
    };

    // Designed stage size: long side, maximum long side, short side, maximum short side.
    struct SLayoutSize {
        int32_t nLong = 2048;
        int32_t nMaxLong = 2560;
        int32_t nShort = 1152;
        int32_t nMaxShort = 1536;
    };

protected:
    // What the base's own routing did with a message.
    static constexpr int BASE_MESSAGE_NOT_HANDLED = -1;
    static constexpr int BASE_MESSAGE_MODAL_QUEUE = 0;         // a message of the modal queue, consumed
    static constexpr int BASE_MESSAGE_CONSUMED_BY_ELEMENT = 1; // a registered element answered 0
    // The routing of OnMessage (stage check, modal queue, one-touch layer, registered elements) with its outcome,
    // so that a module can tell whether an element consumed the message; OnMessage itself answers -1 then.
    int HandleBaseMessage(libzarn::IDisplayObject* pSender, int nMessageId, const CKtvVariant& payload);
    // Hands one message to one registered element (pView its view side, null when it is no view), on the window's
    // message thread under the handlers' lock: here as it is; a module whose elements keep their objects under a
    // stage's lock takes that lock here.
    virtual int DeliverToMessageHandlerUIElement(libzarn::IWindowMessageCallback& handler,
                                                 const IKtvAppCommonUIView* pView,
                                                 libzarn::IDisplayObject* pSender, int nMessageId,
                                                 const CKtvVariant& payload);

    libzarn::CStage* m_pMainStage = nullptr;
    // The stage Initialize was given, watched: the modules manager removes it while a delivery on the message
    // thread may still hold the module, so the module can outlive it.
    libzarn::CStage* m_pWatchedMainStage = nullptr;
    std::weak_ptr<libzarn::IDisplayObject> m_wpMainStage;
    libzarn::CStage* m_pSecondaryStage = nullptr;
    int64_t m_nGameModuleId = 0;
    CKtvObject m_objModuleDef;
    CKtvVariant m_varModuleData;
    int32_t m_eDeviceType = 0;
    // Written on the module's message thread, read from others (a window's stage asked for from outside).
    std::atomic<eDeviceOrientation> m_eDeviceOrientation{libzarn::IDevice::DEVICE_ORIENTATION_LANDSCAPE};
    libzarn::IDisplayObject* m_pTimerObject = nullptr;
    bool m_bStagesShown = true;
    libzarn::IWindow* m_pRootWindow = nullptr;
    std::shared_ptr<libzarn::CEventListener> m_spAppPauseListener;
    std::shared_ptr<libzarn::CEventListener> m_spAppResumeListener;
    std::shared_ptr<libzarn::CEventListener> m_spOrientationChangeListener;
    // A listener of the boss's events calling the handler: through a weak reference to the module when a shared
    // owner holds it, otherwise while the module's listeners are not detached.
    using AppEventHandler = void (CKtvAppGameModuleBase::*)(libzarn::IEvent*);
    std::shared_ptr<libzarn::CEventListener> MakeAppEventListener(const char* pszEvent, AppEventHandler pHandler);
    CKtvLifeToken m_appEventsLife;
    std::deque<eDeviceOrientation> m_dequePendingOrientations;
    CKtvOneTouchCloseUILayer m_oneTouchCloseLayer;
    std::recursive_mutex m_mutexMessageHandlers;
    std::recursive_mutex m_mutexOrientationChange;
    std::recursive_mutex m_mutexModalMessageBoxes;
    // Guards m_dequePendingOrientations only, never held while a change is applied.
    std::mutex m_mutexPendingOrientations;
    std::vector<SMessageHandlerRef> m_vecMessageHandlerUIElements;
    ViewRefs m_vecCommonUIViews;
    libzarn::CAssetsManager* m_pAssetsManager = nullptr;
    libzarn::CLangLocalizer* m_pLangLocalizer = nullptr;
    std::shared_ptr<IKtvPokerAppDB> m_pAppDB;
    IKtvPokerJurisdictionService* m_pJurisdictionService = nullptr;
    IKtvCachedFilesService* m_pCachedFilesService = nullptr;
    std::unique_ptr<CCachedAssetsLoadingHelper> m_pCachedAssetsLoadingHelper;
    float m_fMinAspectRatioLandscape = 4.0f / 3.0f;
    float m_fMaxAspectRatioLandscape = 20.0f / 9.0f;
    float m_fMinAspectRatioPortrait = 9.0f / 20.0f;
    float m_fMaxAspectRatioPortrait = 3.0f / 4.0f;
    float m_fDesignedAspectRatioLandscape = 16.0f / 9.0f;
    float m_fDesignedAspectRatioPortrait = 9.0f / 16.0f;
    SLayoutSize m_layoutLandscape;
    SLayoutSize m_layoutPortrait;
    std::vector<std::shared_ptr<CKtvVariant>> m_vecTextures;
    std::vector<std::shared_ptr<CKtvVariant>> m_vecSounds;
    std::vector<std::shared_ptr<CKtvVariant>> m_vecFonts;
    std::vector<std::shared_ptr<CKtvVariant>> m_vecBitmaps;
    std::vector<std::shared_ptr<CKtvVariant>> m_vecMemoryFiles;
    std::deque<SModalMessageBoxShowData> m_dequeModalMessageBoxes;
    std::shared_ptr<CKtvFullScreenMsgBox> m_spFullScreenMsgBox;

    // The stage that shows the module in its current orientation.
    libzarn::CStage* CurrentOrientationStage() const;
    // [a, b] with two positive numbers: true and a / b and b / a; anything else (a zero, one number, a text) is
    // ignored and leaves both untouched.
    static bool ReadRatioPair(const CKtvVariant* pValue, float& fRatio, float& fInverse);
};

} // namespace ktvpokerlib
