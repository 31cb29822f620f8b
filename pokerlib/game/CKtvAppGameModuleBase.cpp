// The game-module base: construction, initialisation and destruction, message routing, the stages, the designed
// viewport and the asset lists. The modal queue and the orientation changes are in CKtvAppGameModuleBaseModal.cpp.

#include "pokerlib/game/CKtvAppGameModuleBase.h"

#include <climits>
#include <cmath>
#include <cstdint>

#include "framework/app/CBoss.h"
#include "framework/app/CDevice.h"
#include "framework/app/FrameworkMessageIds.h"
#include "framework/displayobj/CDisplayObject.h"
#include "framework/events/CEvent.h"
#include "framework/events/CEventListener.h"
#include "framework/stage/CStage.h"
#include "framework/window/CWindowsManager.h"
#include "framework/window/IWindow.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/IKtvPokerAppDB.h"
#include "pokerlib/game/CKtvDesignedViewport.h"
#include "pokerlib/game/CKtvModalResultHandoff.h"
#include "pokerlib/services/cachedfiles/CCachedAssetsLoadingHelper.h"
#include "pokerlib/services/cachedfiles/IKtvCachedFilesService.h"
#include "pokerlib/services/jurisdiction/IKtvPokerJurisdictionService.h"
#include "pokerlib/ui/IKtvAppCommonUIView.h"
#include "pokerlib/ui/msgbox/CKtvFullScreenMsgBox.h"
#include "pokerlib/utils/CKtvPokerLibHelpersCollection.h"

namespace ktvpokerlib {

bool CKtvAppGameModuleBase::ReadRatioPair(const CKtvVariant* pValue, float& fRatio, float& fInverse)
{
    return CKtvDesignedViewport::ReadRatioPair(pValue, fRatio, fInverse);
}

CKtvAppGameModuleBase::CKtvAppGameModuleBase()
{
    libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance();
    if (pBoss) {
        m_pAssetsManager = pBoss->GetSharedAssetsManager();
        m_pLangLocalizer = pBoss->GetLangLocalizer(nullptr);
        if (libzarn::CWindowsManager* pWindows = pBoss->GetWindowsManager())
            m_pRootWindow = pWindows->GetRootWindow();
    }
    void* pService = nullptr;
    if (CKtvPokerLibApplicationFactory::QueryKtvPokerLibService(IKtvPokerJurisdictionService::IID, &pService))
        m_pJurisdictionService = static_cast<IKtvPokerJurisdictionService*>(pService);
    pService = nullptr;
    if (CKtvPokerLibApplicationFactory::QueryKtvPokerLibService(IKtvCachedFilesService::IID, &pService))
        m_pCachedFilesService = static_cast<IKtvCachedFilesService*>(pService);
    m_pAppDB = CKtvPokerLibApplicationFactory::GetAppDatabase();
    if (libzarn::CDevice* pDevice = libzarn::CDevice::GetInstance())
        m_eDeviceOrientation = pDevice->GetDeviceOrientation();
}

CKtvAppGameModuleBase::~CKtvAppGameModuleBase()
{
    DetachAppEventListeners();
    // First, while the main stage its notices go to still exists.
    m_pCachedAssetsLoadingHelper.reset();
    {
        // Every queued result function is freed uncalled, the one on show included.
        std::lock_guard<std::recursive_mutex> lock(m_mutexModalMessageBoxes);
        for (auto& entry : m_dequeModalMessageBoxes)
            delete entry.pResultFunc;
        m_dequeModalMessageBoxes.clear();
    }
    {
        std::lock_guard<std::recursive_mutex> lock(m_mutexMessageHandlers);
        m_vecMessageHandlerUIElements.clear();
    }
    m_vecCommonUIViews.clear();
    if (m_pSecondaryStage) {
        if (libzarn::IWindow* pWindow = m_pSecondaryStage->GetWindowDevice())
            pWindow->RemoveStage(m_pSecondaryStage);
        m_pSecondaryStage = nullptr;
    }
    // A watched stage that has gone took the module's objects with it; one still there is held while emptied.
    std::shared_ptr<libzarn::IDisplayObject> spStage;
    const bool bGone = m_pMainStage && m_pMainStage == m_pWatchedMainStage && !(spStage = m_wpMainStage.lock());
    if (m_pMainStage && !bGone) {
        m_pMainStage->Lock();
        m_pMainStage->RemoveChildren(0, -1, false);
        m_pMainStage->Unlock();
    }
    m_pMainStage = nullptr;
}

std::shared_ptr<libzarn::CEventListener> CKtvAppGameModuleBase::MakeAppEventListener(const char* pszEvent,
                                                                                     AppEventHandler pHandler)
{
    // Known once the shared owner holds the module; a module made and initialised without one never gets one.
    std::weak_ptr<CKtvAppGameModuleBase> wpSelf = weak_from_this();
    if (!wpSelf.expired()) {
        return libzarn::CEventListener::Create(pszEvent, [wpSelf, pHandler](libzarn::IEvent* pEvent) {
            if (const std::shared_ptr<CKtvAppGameModuleBase> spSelf = wpSelf.lock())
                (spSelf.get()->*pHandler)(pEvent);
        });
    }
    CKtvLifeToken::Weak life = m_appEventsLife.GetWeak();
    return libzarn::CEventListener::Create(pszEvent, [this, life, pHandler](libzarn::IEvent* pEvent) {
        life.RunIfAlive([&] { (this->*pHandler)(pEvent); });
    });
}

void CKtvAppGameModuleBase::DetachAppEventListeners()
{
    if (libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance()) {
        for (const auto* pListener : {&m_spAppPauseListener, &m_spAppResumeListener, &m_spOrientationChangeListener}) {
            if (*pListener)
                pBoss->RemoveEventListener(*pListener);
        }
    }
    m_appEventsLife.End();
}

bool CKtvAppGameModuleBase::QueryInterface(const char* pszIID, void** ppOut)
{
    if (!pszIID || !ppOut)
        return false;
    const TKtvString<char> strIID(pszIID);
    if (strIID == libzarn::ILibZarneloUnknown::IID) {
        *ppOut = static_cast<libzarn::ILibZarneloUnknown*>(this);
        return true;
    }
    if (strIID == libzarn::IGameModule::IID) {
        *ppOut = static_cast<libzarn::IGameModule*>(this);
        return true;
    }
    return false;
}

bool CKtvAppGameModuleBase::Initialize(libzarn::CStage* pStage, void* pData)
{
    if (!pStage)
        return false;
    m_pMainStage = pStage;
    // A stage no shared owner holds (a test's own) cannot be watched and is trusted to outlive the module.
    try {
        m_wpMainStage = pStage->GetSelfDisplayObjectPtr();
    } catch (const std::bad_weak_ptr&) {
        m_wpMainStage.reset();
    }
    m_pWatchedMainStage = m_wpMainStage.expired() ? nullptr : pStage;
    libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance();
    m_spAppPauseListener =
        MakeAppEventListener(libzarn::CEvent::EVENT_APP_PAUSE, &CKtvAppGameModuleBase::OnAppPauseEventHandler);
    m_spAppResumeListener =
        MakeAppEventListener(libzarn::CEvent::EVENT_APP_RESUME, &CKtvAppGameModuleBase::OnAppResumeEventHandler);
    if (pBoss) {
        pBoss->AddEventListener(m_spAppPauseListener);
        pBoss->AddEventListener(m_spAppResumeListener);
    }
    if (pData)
        m_nGameModuleId = *static_cast<const int64_t*>(pData);
    libzarn::CDevice* pDevice = libzarn::CDevice::GetInstance();
    m_eDeviceType = pDevice ? pDevice->GetDeviceType() : 0;
    if (m_eDeviceType == 0)
        return false;
    if (libzarn::IWindow* pWindow = pStage->GetWindowDevice()) {
        m_pSecondaryStage = dynamic_cast<libzarn::CStage*>(pWindow->CreateWindowStage());
        if (m_pSecondaryStage) {
            m_pSecondaryStage->Lock();
            m_pSecondaryStage->SetInUse(true);
            m_pSecondaryStage->SetVisible(false);
            m_pSecondaryStage->Unlock();
        }
    }
    if (auto spTimer = libzarn::CDisplayObject::Create()) {
        pStage->Lock();
        pStage->AddChild(spTimer, false);
        pStage->Unlock();
        m_pTimerObject = spTimer.get();
    }
    return true;
}

bool CKtvAppGameModuleBase::CanDestroy()
{
    return true;
}

void CKtvAppGameModuleBase::GetModuleStages(std::vector<libzarn::CStage*>& vecStages)
{
    vecStages.push_back(m_pMainStage);
    if (m_pSecondaryStage)
        vecStages.push_back(m_pSecondaryStage);
}

libzarn::CStage* CKtvAppGameModuleBase::GetValidGameModuleMainStage()
{
    if (m_eDeviceOrientation == ORIENTATION_PORTRAIT && m_pSecondaryStage)
        return m_pSecondaryStage;
    return m_pMainStage;
}

libzarn::CStage* CKtvAppGameModuleBase::CurrentOrientationStage() const
{
    if (m_eDeviceOrientation == libzarn::IDevice::DEVICE_ORIENTATION_LANDSCAPE || !m_pSecondaryStage)
        return m_pMainStage;
    return m_pSecondaryStage;
}

bool CKtvAppGameModuleBase::IsValidStageInFrameworkMessageForHandling(libzarn::IDisplayObject* pSender)
{
    if (!pSender)
        return true;
    libzarn::IStage* pStage = pSender->GetStage();
    if (!pStage)
        return true;
    return pStage == static_cast<libzarn::IStage*>(m_pMainStage) ||
           (m_pSecondaryStage && pStage == static_cast<libzarn::IStage*>(m_pSecondaryStage));
}

int CKtvAppGameModuleBase::OnMessage(libzarn::IDisplayObject* pSender, int nMessageId, const CKtvVariant& payload)
{
    const int nResult = HandleBaseMessage(pSender, nMessageId, payload);
    // The modal queue's own messages are consumed; whatever a registered element did, the rest passes on.
    return nResult == BASE_MESSAGE_MODAL_QUEUE ? 0 : -1;
}

int CKtvAppGameModuleBase::HandleBaseMessage(libzarn::IDisplayObject* pSender, int nMessageId,
                                             const CKtvVariant& payload)
{
    if (!IsValidStageInFrameworkMessageForHandling(pSender))
        return BASE_MESSAGE_NOT_HANDLED;
    if (pSender) {
        m_oneTouchCloseLayer.CheckOneTouchCloseLayerItemForTouchMessage(pSender, nMessageId);
        if (nMessageId == ZRM_KTVPOKERLIB_MODAL_MESSAGE_BOX_CLOSED) {
            CheckShowMessageBoxQueue();
            return BASE_MESSAGE_MODAL_QUEUE;
        }
        if (nMessageId == ZRM_KTVPOKERLIB_SHOW_MODAL_MESSAGE_BOX) {
            SModalMessageBoxShowData data;
            if (const CKtvVariant* p = payload.GetType() == CKtvVariant::Type::MAP ? &payload : nullptr) {
                if (const CKtvVariant* pText = p->GetFromMap("text"))
                    data.strText = pText->AsString();
                if (const CKtvVariant* pFooter = p->GetFromMap("textFooter"))
                    data.strTextFooter = pFooter->AsString();
                if (const CKtvVariant* pButtons = p->GetFromMap("buttons"))
                    data.nButtons = pButtons->AsInt();
                if (const CKtvVariant* pParam = p->GetFromMap("userParam"))
                    data.varUserParam.CopyFrom(*pParam);
                // Only a function handed over by the payload is taken: a raw pointer has no owner once no module
                // takes it.
                if (const CKtvVariant* pFunc = p->GetFromMap("resultFunc"))
                    data.pResultFunc = CKtvModalResultHandoff::Take(*pFunc);
            }
            ShowAppModalMessageBox(data);
            return BASE_MESSAGE_MODAL_QUEUE;
        }
        if (nMessageId == libzarn::ZRM_LCLICK)
            CKtvPokerLibApplicationFactory::ResetInactivityTimeout();
    }
    std::lock_guard<std::recursive_mutex> lock(m_mutexMessageHandlers);
    const size_t nCount = m_vecMessageHandlerUIElements.size();
    for (size_t i = 0; i < nCount; ++i) {
        // Copied: a handler may register another one, which reallocates the list.
        const IKtvAppCommonUIView* pView = m_vecMessageHandlerUIElements[i].pView;
        std::shared_ptr<libzarn::IWindowMessageCallback> spHandler = m_vecMessageHandlerUIElements[i].wpHandler.lock();
        if (spHandler && DeliverToMessageHandlerUIElement(*spHandler, pView, pSender, nMessageId, payload) == 0)
            return BASE_MESSAGE_CONSUMED_BY_ELEMENT;
    }
    return BASE_MESSAGE_NOT_HANDLED;
}

int CKtvAppGameModuleBase::DeliverToMessageHandlerUIElement(libzarn::IWindowMessageCallback& handler,
                                                            const IKtvAppCommonUIView* /*pView*/,
                                                            libzarn::IDisplayObject* pSender, int nMessageId,
                                                            const CKtvVariant& payload)
{
    return handler.OnMessage(pSender, nMessageId, payload);
}

void CKtvAppGameModuleBase::SetOneTouchLayerActiveUIComponent(IKtvOneTouchCloseLayerUIItem* pItem)
{
    m_oneTouchCloseLayer.SetShownOneTouchCloseLayerItem(pItem, nullptr);
}

void CKtvAppGameModuleBase::OnAppResumeEventHandler(libzarn::IEvent*) {}

bool CKtvAppGameModuleBase::RegisterMessageHandlerUIElement(
    const std::shared_ptr<libzarn::IWindowMessageCallback>& spHandler)
{
    if (!spHandler)
        return false;
    std::lock_guard<std::recursive_mutex> lock(m_mutexMessageHandlers);
    // The view side is found here once rather than for every message the element is handed.
    m_vecMessageHandlerUIElements.push_back({spHandler, dynamic_cast<const IKtvAppCommonUIView*>(spHandler.get())});
    return true;
}

bool CKtvAppGameModuleBase::RegisterCommonUIView(const std::shared_ptr<IKtvAppCommonUIView>& spView)
{
    if (!spView)
        return false;
    libzarn::CStage* pStage = CurrentOrientationStage();
    if (pStage)
        pStage->Lock();
    m_vecCommonUIViews.push_back(spView);
    if (pStage)
        pStage->Unlock();
    return true;
}

bool CKtvAppGameModuleBase::ReadDesignedVariablesFromDef(const CKtvObject& def)
{
    CKtvVariant vars;
    if (def.GetParameters().empty() || !def.GetParameter("designedViewportVars", vars) ||
        vars.GetType() != CKtvVariant::Type::MAP)
        return false;
    // A list or an object where a size belongs is no size: read as absent.
    auto size = [&vars](const char* pszKey) -> const CKtvVariant* {
        const CKtvVariant* pValue = vars.GetFromMap(pszKey);
        return pValue && pValue->GetType() != CKtvVariant::Type::VECTOR && pValue->GetType() != CKtvVariant::Type::MAP
                   ? pValue
                   : nullptr;
    };
    int32_t nWidth = 0;
    if (const CKtvVariant* pWidth = size("stageDesignedWidth")) {
        nWidth = pWidth->AsInt();
        m_layoutLandscape.nLong = nWidth;
        m_layoutPortrait.nLong = nWidth;
    }
    if (const CKtvVariant* pHeight = size("stageDesignedHeight")) {
        const int32_t nHeight = pHeight->AsInt();
        m_layoutLandscape.nShort = nHeight;
        m_layoutPortrait.nShort = nHeight;
        if (nWidth != 0 && nHeight != 0) {
            m_fDesignedAspectRatioLandscape = static_cast<float>(nWidth) / static_cast<float>(nHeight);
            m_fDesignedAspectRatioPortrait = 1.0f / m_fDesignedAspectRatioLandscape;
        }
    }
    float fRatio = 0.0f, fInverse = 0.0f;
    if (ReadRatioPair(vars.GetFromMap("minSupportedApectRatio"), fRatio, fInverse)) {
        m_fMinAspectRatioLandscape = fRatio;
        m_fMaxAspectRatioPortrait = fInverse;
    }
    if (ReadRatioPair(vars.GetFromMap("maxSupportedApectRatio"), fRatio, fInverse)) {
        m_fMaxAspectRatioLandscape = fRatio;
        m_fMinAspectRatioPortrait = fInverse;
    }
    return true;
}

void CKtvAppGameModuleBase::CalculateValidLayoutStageSizeAndViewport(const libzarn::TRect<int>& rcWindow,
                                                                     libzarn::TRect<int>& rcViewport)
{
    if (rcWindow.bottom == rcWindow.top)
        return;
    const bool bLandscape = m_eDeviceOrientation == libzarn::IDevice::DEVICE_ORIENTATION_LANDSCAPE;
    const float fMin = bLandscape ? m_fMinAspectRatioLandscape : m_fMinAspectRatioPortrait;
    const float fMax = bLandscape ? m_fMaxAspectRatioLandscape : m_fMaxAspectRatioPortrait;
    libzarn::TRect<int> rcSafe;
    if (m_pMainStage)
        if (libzarn::IWindow* pWindow = m_pMainStage->GetWindowDevice())
            rcSafe = pWindow->GetSafeAreaViewport();
    CKtvDesignedViewport::Fit(rcWindow, rcSafe, fMin, fMax, rcViewport);
}

void CKtvAppGameModuleBase::AddAssetsForEnqueueWithFiltering(const CKtvVariant& list,
                                                             std::vector<std::shared_ptr<CKtvVariant>>& out)
{
    if (list.GetType() != CKtvVariant::Type::VECTOR)
        return;
    for (const auto& spEntry : list.AsVector()) {
        if (!spEntry)
            continue;
        const CKtvVariant* pFilter =
            spEntry->GetType() == CKtvVariant::Type::MAP ? spEntry->GetFromMap("availabilityFilter") : nullptr;
        if (pFilter && !CKtvPokerLibHelpersCollection::IsPassedAvailabilityFilter(*pFilter, true))
            continue;
        out.push_back(spEntry);
    }
}

bool CKtvAppGameModuleBase::StartEnqueueAssetsByCachedFileService()
{
    if (!m_pCachedAssetsLoadingHelper) {
        m_pCachedAssetsLoadingHelper =
            std::make_unique<CCachedAssetsLoadingHelper>(m_pAssetsManager, m_pCachedFilesService);
        m_pCachedAssetsLoadingHelper->SetMessageOwnerObject(m_pMainStage);
        m_pCachedAssetsLoadingHelper->SetTexturesList(m_vecTextures);
        m_pCachedAssetsLoadingHelper->SetSoundsList(m_vecSounds);
        m_pCachedAssetsLoadingHelper->SetFontsList(m_vecFonts);
        m_pCachedAssetsLoadingHelper->SetBitmapsList(m_vecBitmaps);
        m_pCachedAssetsLoadingHelper->SetMemoryFilesList(m_vecMemoryFiles);
    }
    return m_pCachedAssetsLoadingHelper->StartEnqueueAssetsByCachedFileService();
}

} // namespace ktvpokerlib
