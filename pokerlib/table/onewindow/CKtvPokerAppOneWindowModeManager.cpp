/*
 * Sets up the one-window mode, hands out its state and takes it down again. The constructor hooks
 * pause and resume; Initialize then parses the definition, creates the four stages, builds the
 * views on the pair that matches the device orientation, hooks the remaining events and broadcasts
 * that the mode is ready. Views come from overridable Make methods and pass through CreateView,
 * which registers them weakly, so the members here keep them alive. Accessors read shared state
 * under m_mutexState, while the handler and view lists have a lock of their own. The destructor
 * silences the listeners first, then releases views, queued boxes and stages.
 */
#include "pokerlib/table/onewindow/CKtvPokerAppOneWindowModeManager.h"

#include <algorithm>

#include "framework/app/CBoss.h"
#include "framework/app/CDevice.h"
#include "framework/app/CDisplayObjectsCreator.h"
#include "framework/events/CEvent.h"
#include "framework/events/CEventListener.h"
#include "framework/events/IEvent.h"
#include "framework/stage/IStage.h"
#include "framework/window/IWindow.h"
#include "framework/window/IWindowMessageCallback.h"
#include "framework/window/IWindowsManager.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/IKtvPokerAppDB.h"
#include "pokerlib/db/tables/account/IKtvPokerTokenData.h"
#include "pokerlib/db/tables/settings/IKtvCommonDBUserSettingsTable.h"
#include "pokerlib/services/cip/IKtvPokerCIPService.h"
#include "pokerlib/services/jurisdiction/IKtvPokerJurisdictionService.h"
#include "pokerlib/services/textures/IKtvPokerTextureServices.h"
#include "pokerlib/table/IKtvPokerTablesManager.h"
#include "pokerlib/table/onewindow/IKtvTablesTabStrip.h"
#include "pokerlib/ui/IKtvAppCommonUIView.h"
#include "pokerlib/ui/compliance/CRealityCheckNlOriginPopup.h"
#include "pokerlib/ui/compliance/CPriorityErrorsFrMessageBox.h"
#include "pokerlib/ui/compliance/CRealityCheckPopup.h"
#include "pokerlib/ui/jurisdiction/CKtvComplianceBarFr.h"
#include "pokerlib/ui/msgbox/CKtvFullScreenMsgBox.h"
#include "pokerlib/ui/status/CKtvDisconnectionView.h"
#include "pokerlib/ui/tabs/CAdvTablesTabControl.h"
#include "pokerlib/utils/CKtvPokerLibHelpersCollection.h"
#include "shared/defparser/CKtvDefinitionParser2.h"

namespace ktvpokerlib {

namespace {

// Returns null when the factory does not know the service. The untyped pointer is cast straight to
// T, so this relies on the factory storing a T pointer for T::IID.
template <typename T>
T* QueryService()
{
    void* pService = nullptr;
    return CKtvPokerLibApplicationFactory::QueryKtvPokerLibService(T::IID, &pService) ? static_cast<T*>(pService)
                                                                                        : nullptr;
}

// A definition that parses but holds no parameters counts as a failure too, and an exception from
// the parser becomes false, so Initialize has one result to test.
bool ParseDefinition(const TKtvString<char>& strPath, CKtvObject& out)
{
    try {
        ktvdefparser::CKtvDefinitionParser2 parser(strPath, TKtvString<char>(), TKtvString<char>());
        return parser.Parse(out) && !out.GetParameters().empty();
    } catch (...) {
        return false;
    }
}

} // namespace

// Pause and resume are hooked here and not in Initialize, so their handlers can run before the
// mode is set up, or when it never is.
CKtvPokerAppOneWindowModeManager::CKtvPokerAppOneWindowModeManager() : m_pBoss(libzarn::CBoss::GetInstance())
{
    if (libzarn::CDevice* pDevice = libzarn::CDevice::GetInstance())
        m_eOrientation = pDevice->GetDeviceOrientation();
    m_spPauseListener = Listener(libzarn::CEvent::EVENT_APP_PAUSE,
                                 [this](libzarn::IEvent* pEvent) { OnAppPauseEventHandler(pEvent); });
    m_spResumeListener = Listener(libzarn::CEvent::EVENT_APP_RESUME,
                                  [this](libzarn::IEvent* pEvent) { OnAppResumeEventHandler(pEvent); });
    if (m_pBoss) {
        m_pBoss->AddEventListener(m_spPauseListener);
        m_pBoss->AddEventListener(m_spResumeListener);
    }
}

// The returned listener must be kept in a member: with dispatchers holding it weakly, a dropped
// pointer would end the subscription. The lambda captures its own copy of fnHandle, so the
// caller's function object may be a temporary.
std::shared_ptr<libzarn::CEventListener> CKtvPokerAppOneWindowModeManager::Listener(
    const char* pszEvent, const std::function<void(libzarn::IEvent*)>& fnHandle)
{
    // No handler runs once the manager has begun to go (the dispatchers hold their listeners weakly).
    const CKtvLifeToken::Weak life = m_life.GetWeak();
    return libzarn::CEventListener::Create(
        pszEvent, [life, fnHandle](libzarn::IEvent* pEvent) { life.RunIfAlive([&] { fnHandle(pEvent); }); });
}

CKtvPokerAppOneWindowModeManager::~CKtvPokerAppOneWindowModeManager()
{
    // Comes first so that an event arriving during the teardown below cannot reach a handler that
    // uses members already released.
    m_life.End();
    // The root window may have gone with the framework before the manager.
    libzarn::IWindowsManager* pWindows = m_pBoss && libzarn::CBoss::GetInstance() == m_pBoss
                                             ? m_pBoss->GetWindowsManager()
                                             : nullptr;
    if (!pWindows || pWindows->GetRootWindow() != m_pRootWindow)
        m_pRootWindow = nullptr;
    // The singleton is compared with the pointer taken at construction before that pointer is
    // used, because the framework may have been shut down or replaced in between.
    if (m_pBoss && libzarn::CBoss::GetInstance() == m_pBoss) {
        m_pBoss->RemoveEventListener(m_spPauseListener);
        m_pBoss->RemoveEventListener(m_spResumeListener);
        if (m_spOrientationListener)
            m_pBoss->RemoveEventListener(m_spOrientationListener);
    }
    if (m_pRootWindow) {
        if (m_spResizeListener)
            m_pRootWindow->RemoveEventListener(m_spResizeListener);
        if (m_spRenderFinishedListener)
            m_pRootWindow->RemoveEventListener(m_spRenderFinishedListener);
        if (m_spRenderStartedListener)
            m_pRootWindow->RemoveEventListener(m_spRenderStartedListener);
    }
    m_spRealityCheckPopup.reset();
    m_spFullScreenMsgBox.reset();
    m_spPriorityErrorsBox.reset();
    m_spComplianceBar.reset();
    {
        Lock lock(m_mutexHandlers);
        m_vecHandlers.clear();
        m_vecWorkStageViews.clear();
        m_vecModalStageViews.clear();
    }
    {
        // Every queued request's result function is freed, not only the one shown.
        Lock lock(m_mutexModalQueue);
        // The queue owns these result functions. Deleting a null one does nothing, so requests
        // without a function need no test.
        for (SModalMessageBoxShowData& request : m_queueModal)
            delete request.pResultFunc;
        m_queueModal.clear();
    }
    // After a set-up that stopped early some of these are null and are skipped. All are skipped
    // when the root window is gone, as m_pRootWindow was cleared above.
    for (libzarn::IStage* pStage : {m_pWorkLandscape, m_pWorkPortrait, m_pModalLandscape, m_pModalPortrait})
        if (pStage && m_pRootWindow)
            m_pRootWindow->RemoveStage(pStage);
}

bool CKtvPokerAppOneWindowModeManager::IsModeSupportedByCurrentApp()
{
    return CKtvPokerLibHelpersCollection::IsOneWindowModeSupportedByCurrentApp();
}

// Works once per manager. The steps depend on each other: designed sizes before stages, services
// and stages before views, and the initialized flag before the first layout and the broadcast.
// Returns false when unsupported and not forced, when already started, or when the window,
// definition, objects creator or a stage cannot be had.
bool CKtvPokerAppOneWindowModeManager::Initialize(bool bForce)
{
    if (!bForce && !IsModeSupportedByCurrentApp())
        return false;
    {
        // Set up without the message lock: the services are asked here, and their owner hands messages on with
        // its own lock held. Messages are not handled until the set-up is done.
        Lock state(m_mutexState);
        // Both flags are tested and the second is set under one lock, so of two threads calling
        // together a single one goes on. Nothing below clears m_bInitializeStarted, so a call
        // after a failed attempt also returns false.
        if (m_bInitialized || m_bInitializeStarted)
            return false;
        m_bInitializeStarted = true;
    }
    libzarn::IWindowsManager* pWindows = m_pBoss ? m_pBoss->GetWindowsManager() : nullptr;
    m_pRootWindow = pWindows ? pWindows->GetRootWindow() : nullptr;
    // Evaluated left to right, so the definition is parsed only when there is a window to build
    // on.
    if (!m_pBoss || !m_pRootWindow || !ParseDefinition(GetDefinitionFilename(), m_definition))
        return false;
    // Must run before CreateStages, because SetUpStage gives each stage the size and ratio read
    // here.
    ReadDesignedVariablesFromDef();
    // Checked once here because SetUpStage calls the creator without a null test.
    if (!m_pBoss->GetDisplayObjectsCreator())
        return false;
    // Fetched before the views are made: building them reads the textures and jurisdiction
    // services. Either of those two may be null; the code that uses them here tests for it and
    // goes without the card back or the compliance bar.
    m_pTablesManager = QueryService<IKtvPokerTablesManager>();
    m_pCasinoGames = QueryService<IKtvPokerCIPService>();
    m_pTextures = QueryService<IKtvPokerTextureServices>();
    m_pJurisdiction = QueryService<IKtvPokerJurisdictionService>();
    m_pLocalizer = m_pBoss->GetLangLocalizer(nullptr);
    if (!CreateStages())
        return false;
    CreateAdditionalStages(&m_definition);
    libzarn::CDevice* pDevice = libzarn::CDevice::GetInstance();
    // Read once into a local so that both view builders and the check after them work from the
    // same value, even if the device is turned meanwhile. Without a device, landscape is assumed.
    const eDeviceOrientation eDevice = pDevice ? pDevice->GetDeviceOrientation() : ORIENTATION_LANDSCAPE;
    {
        Lock state(m_mutexState);
        m_eOrientation = eDevice;
    }
    CreateUIObjectsOnWorkStage(GetWorkStage(m_eOrientation), &m_definition);
    CreateUIObjectsOnModalStage(GetModalStage(m_eOrientation), &m_definition);
    // The orientation listener is not registered yet, so a turn made while the views were being
    // built would go unnoticed. The orientation is read again and the handler called directly if
    // it differs.
    if (pDevice && pDevice->GetDeviceOrientation() != eDevice)
        OnOrientationChangedEventListener(nullptr);
    m_spOrientationListener = Listener(libzarn::CEvent::EVENT_DEVICE_ORIENTATION_CHANGED,
                                       [this](libzarn::IEvent* pEvent) { OnOrientationChangedEventListener(pEvent); });
    m_pBoss->AddEventListener(m_spOrientationListener);
    ReadAppManagerVariablesFromDef();
    if (std::shared_ptr<IKtvPokerAppDB> spDb = CKtvPokerLibApplicationFactory::GetAppDatabase()) {
        m_pUserSettings = QueryAppDBTable<IKtvCommonDBUserSettingsTable>(*spDb);
        m_pTokenData = QueryAppDBTable<IKtvPokerTokenData>(*spDb);
    }
    CKtvVariant animation;
    // Only a stored boolean changes the setting; with no table, no such key or a value of another
    // type the animation stays off.
    if (m_pUserSettings && m_pUserSettings->GetValue("tableSwitchAnimation", animation) &&
        animation.GetType() == CKtvVariant::Type::BOOL)
        m_bTableSwitchAnimation = animation.AsBool();
    m_nSavedGamesLimit = m_nGamesLimit;
    // The stages do not report resizes of their window: the root window's resize lays them out.
    m_spResizeListener =
        Listener(libzarn::CEvent::EVENT_RESIZE, [this](libzarn::IEvent* pEvent) { OnStageResize(pEvent); });
    // The frame listeners stay on the window and act only when asked: nothing is added to or taken from the
    // window's listeners while the launched lock is held (the window dispatches frames with its own lock held).
    m_spRenderFinishedListener = Listener(libzarn::IWindow::EVENT_RENDER_FRAME_FINISHES, [this](libzarn::IEvent*) {
        // The flag is read and cleared in one atomic step before the layout runs. A request made
        // during the layout therefore sets it again and is served by the next frame instead of
        // being lost.
        if (m_bLayoutAfterFrame.exchange(false))
            SetStageSizesByActiveTable();
    });
    m_spRenderStartedListener = Listener(libzarn::IWindow::EVENT_RENDER_FRAME_STARTED, [this](libzarn::IEvent*) {
        // Works like the flag above, but at the start of a frame, and runs the full resize
        // handler.
        if (m_bResizeAtFrameStart.exchange(false))
            OnStageResize(nullptr);
    });
    m_pRootWindow->LockRead();
    m_pRootWindow->AddEventListener(m_spResizeListener);
    m_pRootWindow->AddEventListener(m_spRenderFinishedListener);
    m_pRootWindow->AddEventListener(m_spRenderStartedListener);
    m_pRootWindow->UnlockRead();
    {
        Lock state(m_mutexState);
        // Set before the layout and the broadcast below, so code that reacts to the broadcast and
        // asks IsInitialized gets true.
        m_bInitialized = true;
    }
    OnStageResize(nullptr);
    m_pRootWindow->LockRead();
    ShowStagesByDeviceOrientation(GetCurrentOrientation());
    m_pRootWindow->UnlockRead();
    Broadcast(ZRM_KTVPOKERLIB_ONE_WINDOW_MODE_INITIALIZED, CKtvVariant());
    return true;
}

// Each stage is created only if the one before it was, so testing the last pointer covers all
// four. If the third fails, for example, the first two stay in their members and the destructor
// removes them.
bool CKtvPokerAppOneWindowModeManager::CreateStages()
{
    m_pRootWindow->LockRead();
    m_pWorkLandscape = m_pRootWindow->CreateWindowStage();
    m_pWorkPortrait = m_pWorkLandscape ? m_pRootWindow->CreateWindowStage() : nullptr;
    m_pModalLandscape = m_pWorkPortrait ? m_pRootWindow->CreateWindowStage() : nullptr;
    m_pModalPortrait = m_pModalLandscape ? m_pRootWindow->CreateWindowStage() : nullptr;
    m_pRootWindow->UnlockRead();
    if (!m_pModalPortrait)
        return false;
    m_pWorkLandscape->SetLocalZOrder(WORK_STAGE_Z_ORDER);
    m_pWorkPortrait->SetLocalZOrder(WORK_STAGE_Z_ORDER);
    // Modal stages sit above the work stage of the same orientation: 10000 + 10 = 10010.
    m_pModalLandscape->SetLocalZOrder(m_pWorkLandscape->GetLocalZOrder() + MODAL_STAGE_Z_ABOVE_WORK);
    m_pModalPortrait->SetLocalZOrder(m_pWorkPortrait->GetLocalZOrder() + MODAL_STAGE_Z_ABOVE_WORK);
    // The orders were changed after the window created the stages, so it is told to sort them
    // again.
    m_pRootWindow->SetStagesNeedSorting();
    SetUpStage(m_pWorkLandscape, false, "stageWorkLandscape");
    SetUpStage(m_pWorkPortrait, true, "stageWorkPortrait");
    SetUpStage(m_pModalLandscape, false, "stageModalLandscape");
    SetUpStage(m_pModalPortrait, true, "stageModalPortrait");
    return true;
}

// The stage is hidden first and marked in use last, all under its lock, so it is not shown half
// built. Without an entry under the structure key it keeps its size and ratio but gets no display
// objects from the definition.
void CKtvPokerAppOneWindowModeManager::SetUpStage(libzarn::IStage* pStage, bool bPortrait, const char* pszStructureKey)
{
    CKtvVariant structure;
    const bool bStructure = m_definition.GetParameter(pszStructureKey, structure);
    UnderStageLock(pStage, [&] {
        pStage->SetVisible(false);
        if (bPortrait) {
            // The designed size is kept in landscape form, so width and height change places: 2048
            // x 1152 becomes 1152 x 2048.
            pStage->SetLayoutDesignedSize(m_sizeDesigned.height, m_sizeDesigned.width);
            pStage->SetLayoutDesignedAspectRatio(m_fDesignedRatioPortrait);
        } else {
            pStage->SetLayoutDesignedSize(m_sizeDesigned.width, m_sizeDesigned.height);
            pStage->SetLayoutDesignedAspectRatio(m_fDesignedRatioLandscape);
        }
        if (bStructure)
            m_pBoss->GetDisplayObjectsCreator()->CreateStuctureFromDefFile(pStage, structure);
        pStage->SetInUse(true);
    });
}

// Values that are missing or unusable leave the defaults of the members in place, so a definition
// without this map still gives a complete set of sizes and ratios.
void CKtvPokerAppOneWindowModeManager::ReadDesignedVariablesFromDef()
{
    CKtvVariant vars;
    if (!m_definition.GetParameter("designedViewportVars", vars) || vars.GetType() != CKtvVariant::Type::MAP)
        return;
    const CKtvVariant* pWidth = vars.GetFromMap("stageDesignedWidth");
    const CKtvVariant* pHeight = vars.GetFromMap("stageDesignedHeight");
    const int nWidth = pWidth ? pWidth->AsInt() : 0;
    const int nHeight = pHeight ? pHeight->AsInt() : 0;
    // Both must be positive: the ratios divide by each in turn, and taking one without the other
    // would mix a new side with a default one. A missing entry reads as 0 and fails here.
    if (nWidth > 0 && nHeight > 0) {
        m_sizeDesigned = {nWidth, nHeight};
        m_fDesignedRatioLandscape = static_cast<float>(nWidth) / static_cast<float>(nHeight);
        m_fDesignedRatioPortrait = static_cast<float>(nHeight) / static_cast<float>(nWidth);
    }
    // [a, b] of two positive numbers; anything else is ignored.
    auto readRatio = [&](const char* pszKey, double& fLandscape, double& fPortrait) {
        const CKtvVariant* pValue = vars.GetFromMap(pszKey);
        if (!pValue || pValue->GetType() != CKtvVariant::Type::VECTOR || pValue->GetSize() != 2)
            return;
        const double fA = pValue->VectorAt(0)->AsDouble();
        const double fB = pValue->VectorAt(1)->AsDouble();
        // Written as a negated comparison so that a NaN is refused along with zero and negative
        // numbers.
        if (!(fA > 0.0) || !(fB > 0.0))
            return;
        fLandscape = fA / fB;
        fPortrait = fB / fA;
    };
    // Turning the screen inverts a ratio, so the landscape minimum gives the portrait maximum. [4,
    // 3] sets the landscape minimum to 1.333 and the portrait maximum to 0.75; in the next call
    // [20, 9] sets the landscape maximum to 2.222 and the portrait minimum to 0.45.
    readRatio("minSupportedApectRatio", m_fMinRatioLandscape, m_fMaxRatioPortrait);
    readRatio("maxSupportedApectRatio", m_fMaxRatioLandscape, m_fMinRatioPortrait);
}

// The ids are appended, not replaced, so a second call would double them. A missing list, or one
// of another type, adds nothing, and null entries are passed over.
void CKtvPokerAppOneWindowModeManager::ReadAppManagerVariablesFromDef()
{
    CKtvVariant vars;
    if (!m_definition.GetParameter("appOneWindowModeManagerSetupVariables", vars) ||
        vars.GetType() != CKtvVariant::Type::MAP)
        return;
    auto readIds = [&](const char* pszKey, std::vector<int32_t>& vecOut) {
        const CKtvVariant* pList = vars.GetFromMap(pszKey);
        if (!pList || pList->GetType() != CKtvVariant::Type::VECTOR)
            return;
        for (const auto& spId : pList->AsVector())
            if (spId)
                vecOut.push_back(spId->AsInt());
    };
    readIds("tabControlLobbyLocationHomeButtonVisibleMessages", m_vecHomeButtonVisibleMessages);
    readIds("tabControlLobbyLocationHomeButtonHideMessages", m_vecHomeButtonHideMessages);
    readIds("messagesSwitchToLobby", m_vecSwitchToLobbyMessages);
}

// Lets the definition rename a display object; without a string under the key the default id is
// used. The result is returned by value because pId was taken from the local ids.
TKtvString<char> CKtvPokerAppOneWindowModeManager::UiObjectId(const char* pszKey, const char* pszDefault) const
{
    CKtvVariant ids;
    const CKtvVariant* pId = nullptr;
    if (m_definition.GetParameter("uiObjectsIDDefines", ids) && ids.GetType() == CKtvVariant::Type::MAP)
        pId = ids.GetFromMap(pszKey);
    return pId && pId->GetType() == CKtvVariant::Type::STRING ? pId->AsString() : TKtvString<char>(pszDefault);
}

// Returns the view only if it attached itself to the display object with the given id. It is then
// listed for its kind of stage and, if it also takes window messages, as a message handler. Both
// lists hold weak references, so the caller must store the result or the view is gone. A null
// view, as from a Make method that opts out, gives null.
std::shared_ptr<IKtvAppCommonUIView> CKtvPokerAppOneWindowModeManager::CreateView(
    const std::shared_ptr<IKtvAppCommonUIView>& spView, libzarn::IStage* pStage, const TKtvString<char>& strId,
    bool bModal)
{
    if (!spView || !pStage)
        return nullptr;
    bool bCreated = false;
    UnderStageLock(pStage, [&] {
        bCreated = spView->Create(pStage->GetDisplayObjectPtr(std::string(strId.c_str())), &m_definition);
    });
    if (!bCreated)
        return nullptr; // dropped
    // Registration waits until the stage lock has been released, so the handlers lock is not taken
    // inside it.
    if (auto spHandler = std::dynamic_pointer_cast<libzarn::IWindowMessageCallback>(spView))
        RegisterMessageHandlerUIElement(spHandler);
    RegisterCommonUIView(spView, bModal);
    return spView;
}

void CKtvPokerAppOneWindowModeManager::CreateUIObjectsOnWorkStage(libzarn::IStage* pStage, CKtvObject* pDefinition)
{
    if (!pStage)
        return;
    UnderStageLock(pStage, [&] {
        // Held weakly: the display object belongs to the stage's tree and may disappear with it.
        m_wpTableSwitchAnimationObject = pStage->GetDisplayObjectPtr(std::string(
            UiObjectId("tableSwitchFakeAnimation", "ktvpokerAdvMultitablingControlFakeTableSwitchObj").c_str()));
    });
    // A strip that was not made or could not be created leaves the member null, so the code below
    // tests it.
    m_spTabStrip = std::dynamic_pointer_cast<IKtvTablesTabStrip>(
        CreateView(MakeTabStrip(), pStage, UiObjectId("advTablesTabControl", "ktvPokerAdvTablesTabControl"), false));
    if (m_spTabStrip) {
        if (m_pTextures)
            m_spTabStrip->SetCardsBackId(m_pTextures->GetCurrentDeckCardBackId());
        // The strip starts hidden, as no table has been launched at this point.
        m_spTabStrip->Show(false);
    }
    // Runs last, so an override finds the tab strip already created and registered.
    CreateAdditionalUIObjectsOnWorkStage(pStage, pDefinition);
}

void CKtvPokerAppOneWindowModeManager::CreateUIObjectsOnModalStage(libzarn::IStage* pStage, CKtvObject* pDefinition)
{
    if (!pStage)
        return;
    m_spFullScreenMsgBox = std::dynamic_pointer_cast<CKtvFullScreenMsgBox>(
        CreateView(MakeFullScreenMsgBox(), pStage, UiObjectId("fullScreenMsgBox", "appFullScreenMsgBox"), true));
    m_spRealityCheckPopup =
        CreateView(MakeRealityCheckPopup(), pStage, UiObjectId("realityCheckPopup", "realityCheckPopupContainer"), true);
    m_spDisconnectionView = CreateView(MakeDisconnectionView(), pStage,
                                       UiObjectId("disconnectedIndicator", "disconnected_indicator"), true);
    // The bar is built only where the jurisdiction asks for it. Where it does not, the member
    // stays null and the ShowComplianceBar call that follows does nothing.
    if (IsComplianceRequired())
        CreateComplianceBarOnce();
    ShowComplianceBar(IsComplianceRequired());
    CreateAdditionalUIObjectsOnModalStage(pStage, pDefinition);
}

// Does nothing once a bar exists. If creation fails the member stays null, so the next call tries
// again. The object id is fixed here and not looked up through UiObjectId like those of the other
// views.
void CKtvPokerAppOneWindowModeManager::CreateComplianceBarOnce()
{
    if (m_spComplianceBar)
        return;
    m_spComplianceBar = CreateView(MakeComplianceBar(), GetModalStage(GetCurrentOrientation()), "complianceBarFr", true);
}

void CKtvPokerAppOneWindowModeManager::ShowComplianceBar(bool bShow)
{
    if (!m_spComplianceBar)
        return;
    UnderStageLock(GetModalStage(GetCurrentOrientation()), [&] { m_spComplianceBar->Show(bShow); });
}

// This and the Make methods below are the points where a subclass puts in its own view or returns
// null to go without it.
std::shared_ptr<IKtvTablesTabStrip> CKtvPokerAppOneWindowModeManager::MakeTabStrip()
{
    return std::make_shared<CAdvTablesTabControl>();
}

std::shared_ptr<CKtvFullScreenMsgBox> CKtvPokerAppOneWindowModeManager::MakeFullScreenMsgBox()
{
    return std::make_shared<CKtvFullScreenMsgBox>();
}

std::shared_ptr<IKtvAppCommonUIView> CKtvPokerAppOneWindowModeManager::MakeRealityCheckPopup()
{
    return std::make_shared<CRealityCheckPopup>();
}

// CreateUIObjectsOnModalStage does not call this one, unlike MakeRealityCheckPopup.
std::shared_ptr<IKtvRealityCheckOriginPopup> CKtvPokerAppOneWindowModeManager::MakeRealityCheckOriginPopup()
{
    return std::make_shared<CRealityCheckNlOriginPopup>();
}

std::shared_ptr<IKtvAppCommonUIView> CKtvPokerAppOneWindowModeManager::MakeComplianceBar()
{
    return std::make_shared<CKtvComplianceBarFr>();
}

std::shared_ptr<IKtvAppCommonUIView> CKtvPokerAppOneWindowModeManager::MakeDisconnectionView()
{
    return std::make_shared<CKtvDisconnectionView>();
}

std::shared_ptr<IKtvPriorityErrorsBox> CKtvPokerAppOneWindowModeManager::MakePriorityErrorsBox()
{
    return std::make_shared<CPriorityErrorsFrMessageBox>();
}

int32_t CKtvPokerAppOneWindowModeManager::GetPriorityErrorCode(const TKtvString<char>& strErrorCode)
{
    return CPriorityErrorsFrMessageBox::GetPriorityErrorCode(strErrorCode.c_str());
}

// Called by Initialize once the four stages exist and before the first view is built, so an
// override can prepare stages that its own views will need.
void CKtvPokerAppOneWindowModeManager::CreateAdditionalStages(CKtvObject*) {}

void CKtvPokerAppOneWindowModeManager::CreateAdditionalUIObjectsOnWorkStage(libzarn::IStage*, CKtvObject*) {}

void CKtvPokerAppOneWindowModeManager::CreateAdditionalUIObjectsOnModalStage(libzarn::IStage*, CKtvObject*) {}

// Handlers are kept in order of registration and without a check for duplicates, so an element
// registered twice is listed twice.
bool CKtvPokerAppOneWindowModeManager::RegisterMessageHandlerUIElement(
    const std::shared_ptr<libzarn::IWindowMessageCallback>& spElement)
{
    if (!spElement)
        return false;
    Lock lock(m_mutexHandlers);
    m_vecHandlers.push_back(spElement);
    return true;
}

bool CKtvPokerAppOneWindowModeManager::RegisterCommonUIView(const std::shared_ptr<IKtvAppCommonUIView>& spView,
                                                            bool bOnModalStage)
{
    if (!spView)
        return false;
    // The view lists have the handlers lock of their own (never taken before a stage's lock).
    Lock lock(m_mutexHandlers);
    (bOnModalStage ? m_vecModalStageViews : m_vecWorkStageViews).push_back(spView);
    return true;
}

// With a null stage fn still runs, just without a lock, so it must not rely on the stage in that
// case. It must also return normally: Unlock is a plain call after it and would be skipped by an
// exception.
void CKtvPokerAppOneWindowModeManager::UnderStageLock(libzarn::IStage* pStage, const std::function<void()>& fn)
{
    if (pStage)
        pStage->Lock();
    fn();
    if (pStage)
        pStage->Unlock();
}

// Live views are first copied into strong references under the lock and called after it is
// released. Each view thus stays alive during its call, and fn may register further views without
// disturbing the loop. Expired entries are skipped but left in the list.
void CKtvPokerAppOneWindowModeManager::ForEachView(bool bModal,
                                                   const std::function<void(IKtvAppCommonUIView&)>& fn)
{
    std::vector<std::shared_ptr<IKtvAppCommonUIView>> vecViews;
    {
        Lock lock(m_mutexHandlers);
        for (const auto& wpView : bModal ? m_vecModalStageViews : m_vecWorkStageViews)
            if (auto spView = wpView.lock())
                vecViews.push_back(std::move(spView));
    }
    for (const auto& spView : vecViews)
        fn(*spView);
}

// Goes out through the boss as a framework message, whereas PostToRootWindow below addresses the
// root window alone and carries an empty payload. Both do nothing without their target.
void CKtvPokerAppOneWindowModeManager::Broadcast(int nId, const CKtvVariant& payload)
{
    if (m_pBoss)
        m_pBoss->BroadcastFrameworkMessage(nId, payload);
}

void CKtvPokerAppOneWindowModeManager::PostToRootWindow(int nId)
{
    if (m_pRootWindow)
        m_pRootWindow->PostDisplayObjectMessage({}, nId, CKtvVariant());
}

bool CKtvPokerAppOneWindowModeManager::IsComplianceRequired()
{
    return m_pJurisdiction && m_pJurisdiction->IsComplianceBarRequired();
}

bool CKtvPokerAppOneWindowModeManager::IsComplianceRequiredOnTables()
{
    return m_pJurisdiction && m_pJurisdiction->IsComplianceBarRequiredOnTables();
}

// Asks for the device's own orientation, not m_eOrientation, which can lag behind while a change
// waits to be applied. Without a jurisdiction service the height is 0, so no room is kept for a
// bar.
float CKtvPokerAppOneWindowModeManager::ComplianceHeight()
{
    libzarn::CDevice* pDevice = libzarn::CDevice::GetInstance();
    return m_pJurisdiction ? m_pJurisdiction->GetComplianceRelatedHeight(
                                 pDevice ? pDevice->GetDeviceOrientation() : ORIENTATION_LANDSCAPE)
                           : 0.0f;
}

bool CKtvPokerAppOneWindowModeManager::IsInitialized() const
{
    Lock lock(m_mutexState);
    return m_bInitialized;
}

int64_t CKtvPokerAppOneWindowModeManager::GetMaxAllowedOpenedGamesLimit() const
{
    Lock lock(m_mutexState);
    return m_nGamesLimit;
}

// At least one game is allowed: 0 or -3 is stored as 1, while 6 stays 6. The saved limit, copied
// from this one in Initialize, is not touched.
void CKtvPokerAppOneWindowModeManager::SetMaxAllowedOpenedGamesLimit(int64_t nLimit)
{
    Lock lock(m_mutexState);
    m_nGamesLimit = std::max<int64_t>(1, nLimit);
}

// Gives -1 while there is no work stage, which cannot be mistaken for a real order since those
// start from 10000.
int32_t CKtvPokerAppOneWindowModeManager::GetWorkStageZOrder() const
{
    libzarn::IStage* pStage = GetWorkStage(GetCurrentOrientation());
    return pStage ? pStage->GetLocalZOrder() : -1;
}

// Allowed means that a tiling manager is present; whether tiling is on is the separate flag read
// by IsTilingActivated.
bool CKtvPokerAppOneWindowModeManager::IsTilingAllowed() const
{
    Lock lock(m_mutexState);
    return m_pOneWindowTiling != nullptr;
}

bool CKtvPokerAppOneWindowModeManager::IsTilingActivated() const
{
    Lock lock(m_mutexState);
    return m_bTilingActive;
}

// Also false when no bar was built, as in a jurisdiction that does not require one.
bool CKtvPokerAppOneWindowModeManager::GetComplianceBarVisible() const
{
    Lock lock(m_mutexState);
    return m_spComplianceBar && m_spComplianceBar->GetVisible();
}

bool CKtvPokerAppOneWindowModeManager::IsLobbyShown() const
{
    Lock lock(m_mutexState);
    return m_bLobbyShown;
}

libzarn::IWindow* CKtvPokerAppOneWindowModeManager::GetOneWindow() const
{
    Lock lock(m_mutexState);
    return m_pRootWindow;
}

// Any value other than portrait selects the landscape stage. The result is null until CreateStages
// has run, and the stage is removed from its window by the manager's destructor, so callers should
// not keep the pointer beyond that.
libzarn::IStage* CKtvPokerAppOneWindowModeManager::GetWorkStage(eDeviceOrientation eOrientation) const
{
    Lock lock(m_mutexState);
    return eOrientation == ORIENTATION_PORTRAIT ? m_pWorkPortrait : m_pWorkLandscape;
}

libzarn::IStage* CKtvPokerAppOneWindowModeManager::GetModalStage(eDeviceOrientation eOrientation) const
{
    Lock lock(m_mutexState);
    return eOrientation == ORIENTATION_PORTRAIT ? m_pModalPortrait : m_pModalLandscape;
}

CKtvPokerAppOneWindowModeManager::eDeviceOrientation CKtvPokerAppOneWindowModeManager::GetCurrentOrientation() const
{
    Lock lock(m_mutexState);
    return m_eOrientation;
}

libzarn::TSize<int> CKtvPokerAppOneWindowModeManager::GetDesignedSize(eDeviceOrientation eOrientation) const
{
    Lock lock(m_mutexState);
    return eOrientation == ORIENTATION_PORTRAIT ? libzarn::TSize<int>(m_sizeDesigned.height, m_sizeDesigned.width)
                                                : m_sizeDesigned;
}

// The two ratios are inverses of each other: by default 16 / 9, about 1.778, for landscape and 9 /
// 16 = 0.5625 for portrait.
float CKtvPokerAppOneWindowModeManager::GetDesignedAspectRatio(eDeviceOrientation eOrientation) const
{
    Lock lock(m_mutexState);
    return eOrientation == ORIENTATION_PORTRAIT ? m_fDesignedRatioPortrait : m_fDesignedRatioLandscape;
}

// The caller gets a share in the box, so it outlives the manager's own reference if need be. Null
// when the box was not made or could not be created.
std::shared_ptr<CKtvFullScreenMsgBox> CKtvPokerAppOneWindowModeManager::GetFullScreenMsgBox() const
{
    Lock lock(m_mutexState);
    return m_spFullScreenMsgBox;
}

} // namespace ktvpokerlib
