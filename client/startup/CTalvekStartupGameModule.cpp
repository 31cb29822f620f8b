// The start-up module's life: initialisation, the screens, message routing, the boxes, the listener and the
// hand-over to the lobby. The steps' own handlers are in CTalvekStartupGameModuleSteps.cpp.

#include "client/startup/CTalvekStartupGameModule.h"

#include <chrono>

#include "client/app/CTalvekApp.h"
#include "client/log/CClientLog.h"
#include "client/manager/CTalvekPokerManager.h"
#include "client/startup/CTalvekStartupAnswers.h"
#include "client/startup/CTalvekStartupDirectTextures.h"
#include "client/startup/CTalvekStartupVersionStep.h"
#include "client/startup/TalvekStartupMessageIds.h"
#include "framework/app/CBoss.h"
#include "framework/app/CDevice.h"
#include "framework/app/CDisplayObjectsCreator.h"
#include "framework/app/CGameModulesManager.h"
#include "framework/app/FrameworkMessageIds.h"
#include "framework/assets/CAssetsManager.h"
#include "framework/assets/CLangLocalizer.h"
#include "framework/events/CEvent.h"
#include "framework/events/CEventListener.h"
#include "framework/platform/osx/CApp.h"
#include "framework/render/IVideoDriver.h"
#include "framework/stage/CStage.h"
#include "framework/window/IWindow.h"
#include "pokerlib/app/CKtvPokerLibApp.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/IKtvPokerAppDB.h"
#include "pokerlib/db/tables/settings/IKtvCommonDBAppConfigTable.h"
#include "pokerlib/db/tables/settings/IKtvCommonDBUserSettingsTable.h"
#include "pokerlib/services/http/IHttpListenerPoolService.h"
#include "pokerlib/services/textures/IKtvPokerTextureServices.h"
#include "pokerlib/ui/loadingscreen/CKtvLoadingScreen.h"
#include "pokerlib/ui/msgbox/CKtvFullScreenMsgBox.h"
#include "shared/http/CKtvHttpListener2.h"

using State = CTalvekStartupStateMachine;

namespace {

// A steady clock, so a change of the system time cannot hasten or stall the listener retry. Its
// zero point is arbitrary, so the values serve for comparison with one another.
double SteadySeconds()
{
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// A vector [a, b] of two numbers.
bool ReadPair(const CKtvVariant* p, int& a, int& b)
{
    // On false, a and b keep their old values, so a caller may use them after a true result and
    // not otherwise. The element count must be exactly two.
    if (!p || p->GetType() != CKtvVariant::Type::VECTOR || p->GetSize() != 2 || !p->VectorAt(0) || !p->VectorAt(1))
        return false;
    a = p->VectorAt(0)->AsInt();
    b = p->VectorAt(1)->AsInt();
    return true;
}

} // namespace

// Callable from any thread. The mutex is held across the post, and the destructor clears pStage
// under the same mutex, so once it has done so no thread can still be posting to the stage.
// Without a stage the message is dropped silently.
void CTalvekStartupGameModule::SAnchor::Post(int nId, const CKtvVariant& payload)
{
    std::lock_guard<std::mutex> lock(mutex);
    if (pStage)
        pStage->PostFrameworkMessage(nId, payload);
}

// Relies on request ids growing: with llLiveRequests at 8, an answer to request 7 is stale and one
// to request 8 is live. A null listener is not treated as stale.
bool CTalvekStartupGameModule::SAnchor::IsStale(CKtvHttpListener2* pListener) const
{
    return pListener && pListener->GetHttpOperationRequestId() < llLiveRequests.load();
}

// Copies the machine's state into the anchor, where the HTTP callbacks read it without the
// module's lock. It must follow each call that may change the machine's state, or an answer would
// be routed by the old step.
void CTalvekStartupGameModule::SyncState()
{
    const int nState = static_cast<int>(m_machine.GetState());
    // exchange returns the former value, so requests are invalidated on a real change of state and
    // not when the same state is entered again.
    if (m_spAnchor->nState.exchange(nState) != nState)
        DropRequestsSoFar();
}

void CTalvekStartupGameModule::DropRequestsSoFar()
{
    // A newly generated id becomes the lower bound: requests already under way carry smaller ids
    // and turn stale, later ones pass.
    if (m_spListener)
        m_spAnchor->llLiveRequests.store(m_spListener->GenerateNextHttpRequestId());
}

std::shared_ptr<libzarn::IGameModule> CTalvekStartupGameModule::CreateKtvPokerStartupGameModule()
{
    return std::make_shared<CTalvekStartupGameModule>();
}

// The machine gets its texts through a callback into this module, so it sees whatever language
// file is loaded at the time of the call. The anchor is shared because HTTP callbacks may hold it
// longer than the module lives.
CTalvekStartupGameModule::CTalvekStartupGameModule()
    : m_machine([this](const char* pszKey) { return Text(pszKey); }), m_spAnchor(std::make_shared<SAnchor>())
{
}

// Takes down in order what could still call into the module: first the route for posted messages,
// then the HTTP listener, then the event listeners whose lambdas hold a plain "this".
CTalvekStartupGameModule::~CTalvekStartupGameModule()
{
    {
        std::lock_guard<std::mutex> lock(m_spAnchor->mutex);
        m_spAnchor->pStage = nullptr;
    }
    ReleaseListener();
    if (m_spResizeListener && m_pMainStage)
        m_pMainStage->RemoveEventListener(m_spResizeListener);
    {
        // Waits for a retry callback that is running. One that gets the mutex later finds
        // bModuleAlive false or no listener and leaves without touching the module.
        std::lock_guard<std::recursive_mutex> lock(m_spResizeRetry->mutex);
        m_spResizeRetry->bModuleAlive = false;
        if (m_spResizeRetry->spListener && m_pMainStage) {
            if (libzarn::IWindow* pWindow = m_pMainStage->GetWindowDevice())
                pWindow->RemoveEventListener(m_spResizeRetry->spListener);
        }
        m_spResizeRetry->spListener.reset();
    }
    // The retry lambda uses "this", so it has to be off the boss before the members go.
    if (m_spListenerRetry) {
        if (libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance())
            pBoss->RemoveEventListener(m_spListenerRetry);
    }
    // A secondary stage only this module still holds has left its window, which may be gone: the base must not
    // ask it for its window. The main stage stays alive through the base's destructor (the hold is a base before it).
    if (spSecondaryStageHold && spSecondaryStageHold.use_count() == 1)
        m_pSecondaryStage = nullptr;
}

// Without a localizer the text is empty.
TKtvString<char> CTalvekStartupGameModule::Text(const char* pszKey) const
{
    return m_pLangLocalizer ? m_pLangLocalizer->GetText(pszKey, false) : TKtvString<char>();
}

// No configuration table, no such key and a value that is not a text all give an empty text.
TKtvString<char> CTalvekStartupGameModule::ConfigText(const char* pszKey)
{
    CKtvVariant value;
    if (!m_pAppConfig || !m_pAppConfig->GetValue(pszKey, value) || value.GetType() != CKtvVariant::Type::STRING)
        return TKtvString<char>();
    return value.AsString();
}

// Going through the anchor makes this a no-op before Initialize has set the stage and after the
// destructor has cleared it.
void CTalvekStartupGameModule::Post(int nId, const CKtvVariant& payload)
{
    m_spAnchor->Post(nId, payload);
}

// Sets the state and nothing more: boxes, aborts and follow-up messages belong to ChangeGameState.
// Use this where the caller does the step's work itself.
void CTalvekStartupGameModule::Enter(State::eGameState eState)
{
    m_machine.EnterState(eState);
    SyncState();
}

// Prepares everything up to a visible splash; the queued assets are not loaded until Load is
// called. A missing definition, manager, language list or assets manager makes it return false,
// and what was set up by then is left to the destructor.
bool CTalvekStartupGameModule::Initialize(libzarn::CStage* pStage, void* pData)
{
    CClientLog::GetInstance().Write("Initializing startup module...");
    if (!CKtvAppGameModuleBase::Initialize(pStage, pData))
        return false;
    {
        // From here on Post reaches the main stage. The lock pairs with SAnchor::Post, which may
        // run on another thread.
        std::lock_guard<std::mutex> lock(m_spAnchor->mutex);
        m_spAnchor->pStage = m_pMainStage;
    }
    // Shared holds keep both stages alive for the destructor, which still removes listeners
    // through the main stage's pointer.
    spMainStageHold = m_pMainStage->shared_from_this();
    if (m_pSecondaryStage)
        spSecondaryStageHold = m_pSecondaryStage->shared_from_this();
    // Deserialize may throw on an unreadable file; turning that into false keeps the exception
    // from leaving Initialize.
    try {
        m_objModuleDef.Deserialize(GetRdfFilePath());
    } catch (...) {
        CClientLog::GetInstance().Write("The start-up definition cannot be read");
        return false;
    }
    if (m_objModuleDef.GetParameters().empty()) {
        CClientLog::GetInstance().Write("The start-up definition cannot be read");
        return false;
    }
    ReadDesignedVariablesFromDef(m_objModuleDef);
    CTalvekPokerManager* pManager = CTalvekPokerManager::GetInstance();
    if (!pManager || !pManager->Initialize(m_objModuleDef))
        return false;
    m_pAppDB = CKtvPokerLibApplicationFactory::GetAppDatabase();
    auto it = m_objModuleDef.GetParameters().find("appSupportedLanguagesList");
    if (it == m_objModuleDef.GetParameters().end() || !it->second)
        return false;
    // The pointer leads into m_objModuleDef, so the language list must not be replaced or removed
    // there while the locale rules use it.
    m_pSupportedLanguages = it->second.get();
    // Needs the database and the supported languages found above; the language it settles on is
    // what LoadStartupLanguageFile asks for later.
    ChooseLanguage();
    m_spResizeListener = libzarn::CEventListener::Create(libzarn::CEvent::EVENT_RESIZE,
                                                         [this](libzarn::IEvent* pEvent) { OnStageResize(pEvent); });
    m_pMainStage->AddEventListener(m_spResizeListener);
    CKtvVariant restrictions;
    // A map without this platform's key gives an empty list, which the geo decision takes as every
    // country allowed.
    if (m_objModuleDef.GetParameter("country_restrictions_by_os_and_appstores", restrictions) &&
        restrictions.GetType() == CKtvVariant::Type::MAP)
        m_vecCountryAllowList =
            CTalvekStartupAnswers::TextsOf(restrictions.GetFromMap(GAMEMODULE_OS_KEY_IN_VERSION_FILE));
    libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance();
    m_pAssetsManager = pBoss ? pBoss->GetSharedAssetsManager() : nullptr;
    if (!m_pAssetsManager)
        return false;
    CKtvVariant list;
    int64_t llTransaction = 0;
    // The transaction must be open before anything is queued. Its id is later passed to LoadQueue
    // and identifies the completion message in Dispatch.
    if (m_pAssetsManager->StartTransaction(llTransaction) != libzarn::CAssetsManager::AR_OK)
        return false;
    m_llTransactionId = llTransaction;
    // The splash's own textures are made at once: the splash shows them before the transaction's load completes.
    if (m_objModuleDef.GetParameter("startup_textures", list))
        CTalvekStartupDirectTextures::Load(list, *m_pAssetsManager, pBoss->GetSharedVideoDriver());
    if (m_objModuleDef.GetParameter("textures", list) && list.GetType() == CKtvVariant::Type::VECTOR)
        m_pAssetsManager->EnqueueTextures(m_llTransactionId, list, GAMEMODULE_MAIN_ASSETS_GROUP);
    if (m_objModuleDef.GetParameter("fonts", list) && list.GetType() == CKtvVariant::Type::VECTOR)
        m_pAssetsManager->EnqueueTTFonts(m_llTransactionId, list, GAMEMODULE_MAIN_ASSETS_GROUP);
    // Layouts come first, then the window's designed size, then the resize, so the stages are
    // measured against the final window. Showing the window comes last, with the splash in place.
    CreateLayoutsForStartup();
    SetupAppWindowParams();
    OnStageResize();
    ShowStagesByDeviceOrientation(m_eDeviceOrientation);
    if (libzarn::IWindow* pWindow = m_pMainStage->GetWindowDevice())
        pWindow->Show(true);
    return true;
}

// Tries its sources in turn until one yields a supported locale: stored setting, device locale,
// start-up parameter "locale", start-up parameter "language" or "lang", and finally "en_US". The
// result becomes the app's default language and is written back as the user setting, so the next
// start normally ends at the first source.
void CTalvekStartupGameModule::ChooseLanguage()
{
    using Answers = CTalvekStartupAnswers;
    TKtvString<char> strLocale;
    const char* pszRule = "the default";
    ktvpokerlib::IKtvCommonDBUserSettingsTable* pSettings =
        m_pAppDB ? ktvpokerlib::QueryAppDBTable<ktvpokerlib::IKtvCommonDBUserSettingsTable>(*m_pAppDB) : nullptr;
    CKtvVariant value;
    // The stored locale needs an exact match. One that has left the supported list is ignored and
    // the later sources decide.
    if (pSettings && pSettings->GetValue("language", value) && value.GetType() == CKtvVariant::Type::STRING &&
        Answers::IsLocaleAvailable(m_pSupportedLanguages, value.AsString())) {
        strLocale = value.AsString();
        pszRule = "the user setting";
    }
    bool bSkipOs = false;
    m_objModuleDef.GetParameter("nativeAppSkipLocaleDeterminationByOSData", bSkipOs);
    // Does nothing once a locale is set, which is what gives earlier sources precedence. Given
    // "de_CH" with just "de_DE" supported, the exact test fails and the prefix "de" yields
    // "de_DE". The rule's name is recorded if it produced a locale, so the log names the source
    // that won.
    auto byRule = [&](const TKtvString<char>& strGiven, const char* pszName) {
        if (strLocale.empty() && !strGiven.empty()) {
            strLocale = Answers::IsLocaleAvailable(m_pSupportedLanguages, strGiven)
                            ? strGiven
                            : Answers::GetPossibleLocaleByTheLanguage(m_pSupportedLanguages, strGiven);
            if (!strLocale.empty())
                pszRule = pszName;
        }
    };
    // The definition can switch the device locale off, in which case the start-up parameters are
    // next in line.
    if (!bSkipOs) {
        TKtvString<char> strDevice;
        if (libzarn::CDevice* pDevice = libzarn::CDevice::GetInstance())
            pDevice->GetDeviceLocale(strDevice);
        byRule(strDevice, "the device locale");
    }
    ktvpokerlib::CKtvPokerLibApp* pApp = ktvpokerlib::CKtvPokerLibApp::GetPokerLibApp();
    // Start-up parameters that are missing or not texts come back empty, which the rules treat as
    // not given.
    auto parameter = [&](const char* pszName) {
        const CKtvVariant* p = pApp && pApp->m_varAppStartupParameters.GetType() == CKtvVariant::Type::MAP
                                   ? pApp->m_varAppStartupParameters.GetFromMap(pszName)
                                   : nullptr;
        return p && p->GetType() == CKtvVariant::Type::STRING ? p->AsString() : TKtvString<char>();
    };
    byRule(parameter("locale"), "the start-up parameter locale");
    TKtvString<char> strLanguage = parameter("language");
    if (strLanguage.empty())
        strLanguage = parameter("lang");
    // A bare language such as "fr" is no complete locale, so this goes straight to the prefix
    // search instead of testing for an exact match first.
    if (strLocale.empty() && !strLanguage.empty()) {
        strLocale = Answers::GetPossibleLocaleByTheLanguage(m_pSupportedLanguages, strLanguage);
        if (!strLocale.empty())
            pszRule = "the start-up parameter language";
    }
    // The last resort is used without looking at the supported list.
    if (strLocale.empty())
        strLocale = "en_US";
    CClientLog::GetInstance().Write(
        TKtvString<char>().Format("[Startup] language %s, from %s", strLocale.c_str(), pszRule));
    if (pApp)
        pApp->SetAppDefaultLanguage(strLocale);
    if (pSettings)
        pSettings->SetValue("language", CKtvVariant(strLocale));
}

// Applies the optional "window" map. Each key stands alone, so a missing or malformed pair leaves
// that property of the window as it was.
void CTalvekStartupGameModule::SetupAppWindowParams()
{
    libzarn::IWindow* pWindow = m_pMainStage ? m_pMainStage->GetWindowDevice() : nullptr;
    CKtvVariant window;
    if (!pWindow)
        return;
    if (m_objModuleDef.GetParameter("window", window) && window.GetType() == CKtvVariant::Type::MAP) {
        int a = 0, b = 0;
        // a and b are reused from key to key. Because each setter runs after a successful
        // ReadPair, values left from an earlier key are not applied to a later one.
        if (ReadPair(window.GetFromMap("pos"), a, b))
            pWindow->SetPos(a, b);
        // Size is the one pair also required to be positive; the others are handed on as the
        // definition gives them.
        if (ReadPair(window.GetFromMap("size"), a, b) && a > 0 && b > 0)
            pWindow->SetWindowSize(a, b);
        if (ReadPair(window.GetFromMap("min_size"), a, b))
            pWindow->SetWindowContentMinSize(a, b);
        if (ReadPair(window.GetFromMap("max_size"), a, b))
            pWindow->SetWindowContentMaxSize(a, b);
        if (ReadPair(window.GetFromMap("aspect_ratio"), a, b))
            pWindow->SetWindowContentAspectRatio(a, b);
    }
    TKtvString<char> strName, strVersion;
    if (libzarn::CApp* pApp = libzarn::CApp::TryGetInstance()) {
        pApp->GetAppName(strName);
        pApp->GetAppVersion(strVersion);
    }
    pWindow->SetTitle(TKtvString<char>().Format("%s v%s", strName.c_str(), strVersion.c_str()).c_str());
    // A flat scene in drawing order: no depth or stencil comparisons. Under the stage's lock, which its drawing
    // holds.
    if (libzarn::IVideoDriver* pDriver = pWindow->GetVideoDriver()) {
        m_pMainStage->Lock();
        pDriver->EnableDepthTest(false);
        pDriver->EnableStencilTest(false);
        m_pMainStage->Unlock();
    }
}

namespace {

// Builds the layout on the stage under its lock, the stage then in use and shown.
void BuildOnStage(libzarn::CDisplayObjectsCreator& creator, libzarn::CStage& stage, const CKtvVariant& layout,
                  bool bClearFirst, bool bShow)
{
    // The lock spans clearing, building and showing, so the stage's drawing, which takes the same
    // lock, cannot show a half-built scene.
    stage.Lock();
    if (bClearFirst)
        stage.RemoveChildren(0, -1, true);
    stage.SetInUse(true);
    if (layout.GetType() == CKtvVariant::Type::VECTOR)
        creator.CreateStuctureFromDefFile(&stage, layout);
    // With bShow false the visibility stays as it was, which leaves the choice between the two
    // stages to the orientation code.
    if (bShow)
        stage.SetVisible(true);
    stage.Unlock();
}

} // namespace

void CTalvekStartupGameModule::CreateLayoutsForStartup()
{
    libzarn::CDisplayObjectsCreator* pCreator =
        libzarn::CBoss::GetInstance() ? libzarn::CBoss::GetInstance()->GetDisplayObjectsCreator() : nullptr;
    if (!pCreator)
        return;
    // The splash: "layout_startup", else the full "layout"; the portrait stage its own or the same.
    CKtvVariant layout;
    // GetParameter may leave a value of the wrong kind in layout. If neither key holds a vector it
    // is reset, so the main stage is skipped and the portrait fallback below gets an empty layout.
    if (!(m_objModuleDef.GetParameter("layout_startup", layout) && layout.GetType() == CKtvVariant::Type::VECTOR) &&
        !(m_objModuleDef.GetParameter("layout", layout) && layout.GetType() == CKtvVariant::Type::VECTOR))
        layout = CKtvVariant();
    if (layout.GetType() == CKtvVariant::Type::VECTOR)
        BuildOnStage(*pCreator, *m_pMainStage, layout, false, true);
    CKtvVariant portrait;
    // The key itself decides whether the portrait stage gets a splash: absent, the stage is left
    // unbuilt; present but not a vector, it takes the main layout.
    if (m_pSecondaryStage && m_objModuleDef.GetParameter("layout_startup_portrait", portrait))
        BuildOnStage(*pCreator, *m_pSecondaryStage,
                     portrait.GetType() == CKtvVariant::Type::VECTOR ? portrait : layout, false, false);
}

// Replaces the splash with the full layout once the assets are loaded, then binds the loading
// screen and message box to objects in it. It has to run before the first change of state that may
// want a box.
void CTalvekStartupGameModule::CreateLayouts()
{
    libzarn::CDisplayObjectsCreator* pCreator =
        libzarn::CBoss::GetInstance() ? libzarn::CBoss::GetInstance()->GetDisplayObjectsCreator() : nullptr;
    CKtvVariant layout;
    if (!m_objModuleDef.GetParameter("layout", layout))
        layout = CKtvVariant();
    // Clearing is asked for here, so the splash goes even when the definition has no usable
    // "layout" and the stage ends up empty.
    if (pCreator)
        BuildOnStage(*pCreator, *m_pMainStage, layout, true, false);
    CKtvVariant portrait;
    if (pCreator && m_pSecondaryStage && m_objModuleDef.GetParameter("layout_portrait", portrait))
        BuildOnStage(*pCreator, *m_pSecondaryStage, portrait, true, false);
    // The screens live on the stage of the orientation the device has now.
    libzarn::CStage* pContainerStage =
        m_eDeviceOrientation == ORIENTATION_PORTRAIT && m_pSecondaryStage && m_pSecondaryStage->GetChildrenCount() > 0
            ? m_pSecondaryStage
            : m_pMainStage;
    // The lock covers the two lookups alone; the shared pointers keep the objects alive after it
    // is released.
    pContainerStage->Lock();
    std::shared_ptr<libzarn::IDisplayObject> spLoading = pContainerStage->GetDisplayObjectPtr("appLoadingScreen");
    std::shared_ptr<libzarn::IDisplayObject> spBox = pContainerStage->GetDisplayObjectPtr("appFullScreenMsgBox");
    pContainerStage->Unlock();
    // The screen is built in a local and stored after Create succeeds. A non-null member therefore
    // means a usable screen, and the code elsewhere tests for just that.
    auto spLoadingScreen = std::make_shared<ktvpokerlib::CKtvLoadingScreen>();
    if (spLoading && spLoadingScreen->Create(spLoading, &m_objModuleDef)) {
        m_spLoadingScreen = spLoadingScreen;
        RegisterCommonUIView(m_spLoadingScreen);
        m_spLoadingScreen->Show(true);
    }
    auto spMsgBox = std::make_shared<ktvpokerlib::CKtvFullScreenMsgBox>();
    if (spBox && spMsgBox->Create(spBox, &m_objModuleDef)) {
        m_spFullScreenMsgBox = spMsgBox;
        // The box is also registered as a message handler, unlike the loading screen, because it
        // has buttons to answer.
        RegisterMessageHandlerUIElement(m_spFullScreenMsgBox);
        RegisterCommonUIView(m_spFullScreenMsgBox);
    }
    // Tells the machine whether a box can appear at all. It must come after the attempt above, as
    // the machine's decisions about boxes depend on it.
    m_machine.SetBoxAvailable(m_spFullScreenMsgBox != nullptr);
    ActivateOrientationChangeEventListener();
}

// Loads the texts for the language ChooseLanguage settled on. If that file cannot be loaded,
// "en_US.txt" takes its place, so the boxes still have texts.
void CTalvekStartupGameModule::LoadStartupLanguageFile()
{
    ktvpokerlib::CKtvPokerLibApp* pApp = ktvpokerlib::CKtvPokerLibApp::GetPokerLibApp();
    TKtvString<char> strLanguage = pApp ? pApp->GetAppDefaultLanguage() : TKtvString<char>();
    if (strLanguage.empty())
        strLanguage = "en_US";
    if (!m_pLangLocalizer)
        return;
    const TKtvString<char> strFolder = APP_STARTUP_LANGUAGE_FILE_PATH;
    if (!m_pLangLocalizer->Load(strFolder + strLanguage + ".txt", strLanguage, true))
        m_pLangLocalizer->Load(strFolder + "en_US.txt", "en_US", true);
}

// Runs in three ways: from the stage's resize event, directly with no event, and from the one-time
// retry below. Fits both stages to the window, or puts that off while an orientation change is
// under way.
void CTalvekStartupGameModule::OnStageResize(libzarn::IEvent* pEvent)
{
    libzarn::IWindow* pWindow = m_pMainStage ? m_pMainStage->GetWindowDevice() : nullptr;
    if (!pWindow)
        return;
    // The event carries the new size in its user data. Direct calls and the retry have no event
    // and ask the window instead, which gives its size at that moment.
    const auto* pEventSize = pEvent ? static_cast<const libzarn::TSize<int>*>(pEvent->GetUserData()) : nullptr;
    const libzarn::TSize<int> size = pEventSize ? *pEventSize : pWindow->GetSize();
    if (!CheckAndProceedWithOrientationChange()) {
        // An orientation change holds the stages: once, on the next rendered frame, with the window's size then.
        std::shared_ptr<SResizeRetry> spRetry = m_spResizeRetry;
        std::lock_guard<std::recursive_mutex> lock(spRetry->mutex);
        // One pending retry is enough, since it reads the window's size when it runs; further
        // resizes during the same orientation change add nothing.
        if (spRetry->spListener)
            return;
        // The lambda holds spRetry as a shared pointer, so the mutex and flag outlive the module
        // if a frame event comes late. "this" may be used only after the flag has been checked
        // under that mutex.
        spRetry->spListener = libzarn::CEventListener::Create(
            libzarn::IWindow::EVENT_RENDER_FRAME_STARTED, [this, spRetry, pWindow](libzarn::IEvent*) {
                // Recursive, because OnStageResize below may take the same mutex on this thread to
                // register another retry.
                std::lock_guard<std::recursive_mutex> onceLock(spRetry->mutex);
                std::shared_ptr<libzarn::CEventListener> spOnce;
                // Emptying the slot before the resize lets a still unfinished orientation change
                // register a new retry. The local pointer keeps this listener alive while its own
                // callback runs.
                spOnce.swap(spRetry->spListener);
                if (!spOnce || !spRetry->bModuleAlive)
                    return;
                pWindow->RemoveEventListener(spOnce);
                OnStageResize();
            });
        pWindow->AddEventListener(spRetry->spListener);
        return;
    }
    // A window without area leaves the stages at their last valid size.
    if (size.width <= 0 || size.height <= 0)
        return;
    // The designed aspect ratios keep the stages to a centred part of a window too wide or too tall for them.
    libzarn::TRect<int> rcViewport(0, 0, size.width, size.height);
    CalculateValidLayoutStageSizeAndViewport(libzarn::TRect<int>(0, 0, size.width, size.height), rcViewport);
    const libzarn::TSize<int> stageSize(rcViewport.GetWidth(), rcViewport.GetHeight());
    // Both stages get the same size and viewport, also the one not in view, so it is already
    // measured when the orientation brings it up.
    for (libzarn::CStage* pStage : {m_pMainStage, m_pSecondaryStage}) {
        if (!pStage)
            continue;
        pStage->Lock();
        pStage->SetSize(stageSize);
        pStage->SetViewport(rcViewport);
        pStage->RequestLayout();
        pStage->Unlock();
    }
}

// Works once: outside the initial state it returns false, so a second call cannot queue the
// transaction again. True means the loading was started; the end arrives as a message in Dispatch.
bool CTalvekStartupGameModule::Load(const ProgressFunction& /*fnProgress*/, void* /*pData*/)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    if (m_machine.GetState() != State::eStartupStateNone)
        return false;
    // The state is entered before the load is started. Dispatch honours the listener retry in this
    // state alone, so it has to be in place by the time the assets are complete.
    Enter(State::eStartupStateLoadingAssets);
    if (m_llTransactionId <= 0 || !m_pAssetsManager)
        return false;
    m_pAssetsManager->LoadQueue(m_llTransactionId, {});
    if (libzarn::CDevice* pDevice = libzarn::CDevice::GetInstance())
        pDevice->SetKeepScreenOn(true);
    return true;
}

// Gets an HTTP listener from the pool service and wires it to the anchor. On false the module has
// no listener, and ShowStartupScreens arranges another try.
bool CTalvekStartupGameModule::BorrowListener()
{
    void* pService = nullptr;
    if (!CKtvPokerLibApplicationFactory::QueryKtvPokerLibService(
            ktvpokerlib::IHttpListenerPoolService::IID, &pService) ||
        !pService)
        return false;
    m_spListener = static_cast<ktvpokerlib::IHttpListenerPoolService*>(pService)->GetHttpListener();
    if (!m_spListener)
        return false;
    // The callbacks capture the anchor and not "this", since they may run on another thread or
    // after the module has gone. What they learn reaches the module as a posted message.
    std::shared_ptr<SAnchor> spAnchor = m_spAnchor;
    // Answers of 400 and more count as failures: each step then ends in its box, never in a silent wait.
    m_spListener->SetFailOnError(true);
    m_spListener->SetHttpRequestCompleteCallback([spAnchor](CKtvHttpListener2* pListener, int nHttpCode) {
        OnHttpOperationCompleted(spAnchor, pListener, nHttpCode);
    });
    m_spListener->SetHttpRequestErrorCallback([spAnchor](CKtvHttpListener2* pListener, int nTransfer, int nHttpCode) {
        OnHttpOperationError(spAnchor, pListener, nTransfer, nHttpCode);
    });
    return true;
}

// May be called repeatedly: the lobby hand-over, the exit and the destructor all come through
// here, and without a listener it stops after the version step.
void CTalvekStartupGameModule::ReleaseListener()
{
    m_spVersionStep.reset(); // its download, if any, shares the listener
    if (!m_spListener)
        return;
    // The transfer is stopped first, then the callbacks are emptied before the listener is let go.
    // Otherwise the pool's next user could trigger this module's callbacks.
    m_spListener->AbortOperation();
    m_spListener->SetHttpRequestCompleteCallback({});
    m_spListener->SetHttpRequestErrorCallback({});
    m_spListener->SetHttpRequestProgressCallback({});
    m_spListener.reset();
}

// Static, so it works without a module: it turns an answer into the message of the step that
// asked, and the step's handler runs later in Dispatch under the module's lock.
void CTalvekStartupGameModule::OnHttpOperationCompleted(const std::shared_ptr<SAnchor>& spAnchor,
                                                        CKtvHttpListener2* pListener, int nHttpCode)
{
    // Read from the anchor, because m_machine belongs to the module and is guarded by its lock,
    // which this callback does not take.
    const int nState = spAnchor->nState.load();
    CClientLog::GetInstance().Write(TKtvString<char>().Format("[Startup] HTTP %d, state: %d", nHttpCode, nState));
    // An answer may arrive after the start-up has moved on. Without this check its body would be
    // delivered as the answer to the present step.
    if (spAnchor->IsStale(pListener)) {
        CClientLog::GetInstance().Write("[Startup] the answer of a request left behind is dropped");
        return;
    }
    if (nHttpCode < 200 || nHttpCode > 299)
        return;
    const std::vector<unsigned char>& body = pListener->GetResponseData();
    // The body passes through a zero-terminated text, so a zero byte would end it early.
    const CKtvVariant text(TKtvString<char>(std::string(body.begin(), body.end()).c_str()));
    switch (nState) {
    case State::eStartupStateConfigRequest: spAnchor->Post(ZRM_TALVEK_STARTUP_CONFIG_FILE_RECEIVED, text); break;
    // In this state the request just probes the connection: its body is ignored, and a 2xx code is
    // enough to report the internet as available.
    case State::eStartupStateConfigError: {
        CKtvVariant payload;
        payload.AddToMap("available", true);
        spAnchor->Post(ZRM_TALVEK_STARTUP_INTERNET_AVAILABILITY, payload);
        break;
    }
    case State::eStartupStateSysNotifications: spAnchor->Post(ZRM_TALVEK_STARTUP_SYSTEM_NOTIFICATION_DATA, text); break;
    case State::eStartupStateVersionCheck: spAnchor->Post(ZRM_TALVEK_STARTUP_VERSION_FILE_RECEIVED, text); break;
    case State::eStartupStateContentValidation: spAnchor->Post(ZRM_TALVEK_STARTUP_CONTENT_VALIDATION_DATA, text); break;
    case State::eStartupStateGeoCheck: spAnchor->Post(ZRM_TALVEK_STARTUP_GEO_CHECK_DATA_RECEIVED, text); break;
    default: break;
    }
}

// Decides nothing itself. It forwards both codes, and OnHttpFailed judges them under the module's
// lock by the machine's own state.
void CTalvekStartupGameModule::OnHttpOperationError(const std::shared_ptr<SAnchor>& spAnchor,
                                                    CKtvHttpListener2* pListener, int nTransferCode, int nHttpCode)
{
    CClientLog::GetInstance().Write(TKtvString<char>().Format("[Startup] HTTP %d/%d, state: %d", nHttpCode,
                                                              nTransferCode, spAnchor->nState.load()));
    if (spAnchor->IsStale(pListener)) {
        CClientLog::GetInstance().Write("[Startup] the failure of a request left behind is dropped");
        return;
    }
    CKtvVariant payload;
    payload.AddToMap("transfer", nTransferCode);
    payload.AddToMap("http", nHttpCode);
    spAnchor->Post(ZRM_TALVEK_STARTUP_HTTP_FAILED, payload);
}

// Gives each step its own reaction to a failed request: the optional steps go on to the next one,
// a failed configuration leads to the connection probe, and the version, geo and probe failures
// end in a box. Returns 0, as the message is handled in any case.
int CTalvekStartupGameModule::OnHttpFailed(int nTransferCode, int nHttpCode)
{
    const char* pszLabel = "OnHttpError";
    bool bBox = false;
    switch (m_machine.GetState()) {
    // The system notification is optional, so its failure moves straight on to the version check,
    // without a box or a log line here.
    case State::eStartupStateSysNotifications:
        Post(ZRM_TALVEK_STARTUP_VERSION_CHECK);
        return 0;
    case State::eStartupStateConfigRequest:
        pszLabel = "Config File";
        // The codes are stored before the message is posted, so they are in the machine when the
        // download error is handled.
        m_machine.SetConfigFailureCodes(nTransferCode, nHttpCode);
        Post(ZRM_TALVEK_STARTUP_CONFIG_FILE_DOWNLOAD_ERROR);
        break;
    case State::eStartupStateConfigError:
        pszLabel = "No Internet";
        // The probe failed too. NoInternet is entered first so that the box opens on top of that
        // state and the machine can tell which failure it is about.
        Enter(State::eStartupStateNoInternet);
        bBox = true;
        break;
    case State::eStartupStateVersionCheck: pszLabel = "Version File"; bBox = true; break;
    case State::eStartupStateGeoCheck: pszLabel = "GeoIP"; bBox = true; break;
    // Failed validation data does not stop the start-up; it goes on with the main language file.
    case State::eStartupStateContentValidation:
        pszLabel = "Content Validation Data Download";
        Post(ZRM_TALVEK_STARTUP_LOAD_MAIN_LANGUAGE_FILE);
        break;
    case State::eStartupStateMessageBox:
    case State::eStartupStateFinished:
        break; // a step's late answer while a box is on screen or after the end: nothing to do
    default: bBox = true; break;
    }
    CClientLog::GetInstance().Write(
        TKtvString<char>().Format("[%s] CURL/HTTP: %d/%d", pszLabel, nTransferCode, nHttpCode));
    if (bBox)
        ChangeGameState(State::eStartupStateMessageBox);
    return 0;
}

// The usual way to change state: the machine decides, the anchor is brought up to date, and Apply
// carries out what the change asks for.
bool CTalvekStartupGameModule::ChangeGameState(State::eGameState eNewState)
{
    const State::SStateChange change = m_machine.ChangeGameState(eNewState);
    // Must come before Apply. After a change of state it marks earlier requests stale, so the
    // failure reported for a download that Apply aborts is dropped and does not count against the
    // new state.
    SyncState();
    Apply(change);
    return true;
}

// Carries out the machine's decision; the flags are independent and several can be set at once. An
// open box is closed before a new one is shown, as both use the same box object.
void CTalvekStartupGameModule::Apply(const State::SStateChange& change)
{
    if (change.bPostProcedureStart)
        Post(ZRM_TALVEK_STARTUP_PROCEDURE_START);
    if (change.bCloseOpenBox && m_spFullScreenMsgBox)
        m_spFullScreenMsgBox->Show(false);
    if (change.bAbortDownload && m_spListener) {
        m_spListener->AbortOperation();
        if (m_spLoadingScreen)
            m_spLoadingScreen->ShowProgress(-1.0f);
    }
    if (change.bShowBox && m_spFullScreenMsgBox) {
        CClientLog::GetInstance().Write(TKtvString<char>().Format(
            "[Startup] message box for state %d, %d button(s)", static_cast<int>(m_machine.GetPreviousState()),
            change.nButtons));
        // The callback takes the module's lock itself, since a click need not come through
        // Dispatch. The lock is recursive, so a result reported while it is already held does not
        // deadlock.
        m_spFullScreenMsgBox->ShowMsgBox(
            change.strText, change.nButtons, change.strFooter,
            [this](int nResult, const CKtvVariant&) {
                std::lock_guard<std::recursive_mutex> lock(m_mutex);
                OnMessageBoxClosedResult(nResult);
            },
            nullptr);
    }
    if (change.bStartVersionUpdate)
        Post(ZRM_TALVEK_STARTUP_START_VERSION_UPDATE);
}

// The caller must hold m_mutex. The machine translates the button into an action according to the
// box it last asked for.
void CTalvekStartupGameModule::OnMessageBoxClosedResult(int nButton)
{
    const State::SBoxAction action = m_machine.OnBoxResult(nButton);
    SyncState();
    Apply(action);
}

void CTalvekStartupGameModule::OpenUrl(const TKtvString<char>& strUrl)
{
    // The check sits at the one place that hands links to the system, so a link of another scheme,
    // such as file:, is logged and goes no further.
    if (!CTalvekStartupStateMachine::IsHttpsLink(strUrl)) {
        CClientLog::GetInstance().Write("A link that is not https was not opened");
        return;
    }
    if (libzarn::CApp* pApp = libzarn::CApp::TryGetInstance())
        pApp->openURL(strUrl.c_str());
}

// The link is opened first, and showing the box again comes after it, so a button that merely
// opens a page can leave the player at the same box.
void CTalvekStartupGameModule::Apply(const State::SBoxAction& action)
{
    if (!action.strOpenUrl.empty())
        OpenUrl(action.strOpenUrl);
    if (action.bShowBoxAgain)
        ChangeGameState(State::eStartupStateMessageBox);
    if (action.bRestart)
        ChangeGameState(State::eStartupStateProcedureStart);
    // 0 means there is no message to post.
    if (action.nPostMessage)
        Post(action.nPostMessage);
    if (action.bExit)
        Post(ZRM_TALVEK_STARTUP_EXIT_REQUEST);
}

// Not a pure query: when the machine refuses, it fills in a change, which is applied here before
// false is returned, for instance to put a box in front of the player.
bool CTalvekStartupGameModule::CanDestroy()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    State::SStateChange change;
    if (m_machine.CanDestroy(change))
        return true;
    SyncState();
    Apply(change);
    return false;
}

// The module stops its own work before the base pauses, and resuming runs the other way round. The
// inner block releases the lock before the base is called.
void CTalvekStartupGameModule::OnAppPauseEventHandler(libzarn::IEvent* pEvent)
{
    {
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        const State::SPauseAction action = m_machine.OnPause();
        if (action.bAbortHttp && m_spListener) {
            // The stopped request's failure is not the step's: resuming asks again.
            DropRequestsSoFar();
            // The requests must be marked stale before this call: the abort may report its failure
            // at once, and OnHttpFailed would then act on it as a failure of the step.
            m_spListener->AbortOperation();
        }
        if (action.bPauseAssets && m_pAssetsManager)
            m_pAssetsManager->PauseActivities();
    }
    CKtvAppGameModuleBase::OnAppPauseEventHandler(pEvent);
}

// The base resumes first, so its part is running again before a restart or an update message sets
// the start-up's steps going.
void CTalvekStartupGameModule::OnAppResumeEventHandler(libzarn::IEvent* pEvent)
{
    CKtvAppGameModuleBase::OnAppResumeEventHandler(pEvent);
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    const State::SPauseAction action = m_machine.OnResume();
    if (action.bResumeAssets && m_pAssetsManager)
        m_pAssetsManager->ResumeActivities();
    // Restarting goes back to the beginning of the procedure, because the request stopped by the
    // pause left no answer to continue from.
    if (action.bRestart)
        ChangeGameState(State::eStartupStateProcedureStart);
    if (action.bPostStartUpdate)
        Post(ZRM_TALVEK_STARTUP_START_VERSION_UPDATE);
}

int CTalvekStartupGameModule::OnStartupAssetsLoaded()
{
    // Dispatch accepts a completion with a positive id alone, so -1 makes a repeated message for
    // this transaction fall through.
    m_llTransactionId = -1;
    CreateLayouts();
    LoadStartupLanguageFile();
    m_nListenerTries = 0;
    // The try counter is reset just before the first attempt. Later attempts come from the retry
    // message and keep counting.
    ShowStartupScreens(BorrowListener());
    return 0;
}

// Reached after the assets are loaded and again on each retry message. Without a listener it
// schedules another try or gives up; with one it starts the procedure and reports the module as
// ready.
void CTalvekStartupGameModule::ShowStartupScreens(bool bReady)
{
    if (!bReady) {
        // No listener yet: try again once a second, then tell the player there is no connection.
        if (++m_nListenerTries >= LISTENER_TRIES) {
            // Leaving the loading state makes Dispatch ignore a late retry message. It also gives
            // the box a state to belong to and to return to.
            Enter(State::eStartupStateProcedureStart);
            ChangeGameState(State::eStartupStateMessageBox);
            return;
        }
        // Set before the frame listener exists and before the wake-up is requested, so the pass
        // that follows finds the due time in place.
        m_dNextListenerTry = SteadySeconds() + 1.0;
        // A pass runs when the try is due, also while every window is minimised.
        libzarn::CApp::WakeMainLoopAt(std::chrono::steady_clock::now() + std::chrono::seconds(1));
        // One listener serves all tries; on later rounds a new due time is enough to arm it again.
        if (!m_spListenerRetry) {
            m_spListenerRetry = libzarn::CEventListener::Create(libzarn::CEvent::EVENT_NEXT_FRAME,
                                                                [this](libzarn::IEvent*) {
                                                                    double dDue = m_dNextListenerTry.load();
                                                                    // The exchange moves the due time out to 1e300, so
                                                                    // one due try posts one message however many frames
                                                                    // pass before it is handled. If dDue changed in the
                                                                    // meantime the exchange fails and nothing is posted.
                                                                    if (SteadySeconds() >= dDue &&
                                                                        m_dNextListenerTry.compare_exchange_strong(
                                                                            dDue, 1e300))
                                                                        Post(ZRM_TALVEK_STARTUP_LISTENER_RETRY);
                                                                });
            if (libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance())
                pBoss->AddEventListener(m_spListenerRetry);
        }
        return;
    }
    // With a listener in hand the per-frame check has no more work.
    if (m_spListenerRetry) {
        if (libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance())
            pBoss->RemoveEventListener(m_spListenerRetry);
        m_spListenerRetry.reset();
    }
    // CreateLayouts has rebuilt the stages since the last resize, so they are measured again
    // before they are shown.
    OnStageResize();
    ShowStagesByDeviceOrientation(m_eDeviceOrientation);
    ChangeGameState(State::eStartupStateProcedureStart);
    // The id is copied so the deferred function does not need the module. It runs after m_mutex is
    // released, so the modules manager is not called with this module's lock held.
    const int64_t llId = m_nGameModuleId;
    AfterUnlock([llId] {
        if (libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance()) {
            if (libzarn::CGameModulesManager* pModules = pBoss->GetGameModulesManager())
                pModules->GameReadyToUse(llId);
        }
    });
}

void CTalvekStartupGameModule::ClearStages()
{
    for (libzarn::CStage* pStage : {m_pMainStage, m_pSecondaryStage}) {
        if (!pStage)
            continue;
        // Hiding and emptying happen under one lock, so no frame shows a partly cleared stage.
        pStage->Lock();
        pStage->SetVisible(false);
        pStage->RemoveChildren(0, -1, false);
        pStage->Unlock();
    }
}

// The state changes at once under the lock, while the creation of the lobby is put off until the
// lock is released, since it calls into the modules manager.
int CTalvekStartupGameModule::OnStartLobbyFlow()
{
    Enter(State::eStartupStateLobbyFlow);
    AfterUnlock([this] {
        StartTextureServices();
        libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance();
        libzarn::CGameModulesManager* pModules = pBoss ? pBoss->GetGameModulesManager() : nullptr;
        libzarn::IWindow* pWindow = m_pMainStage ? m_pMainStage->GetWindowDevice() : nullptr;
        long long llLobby = 0;
        // A missing manager or window system is handled like a refused creation: the failure is
        // logged and ends in a box, not in a start-up that hangs.
        if (!pModules || pModules->CreateGameModule(llLobby, "talvekLobby", &llLobby, pWindow) != 0) {
            CClientLog::GetInstance().Write("Could not create the lobby game module");
            // This function runs after Dispatch has released the lock, so it has to take it again
            // before touching the machine.
            std::lock_guard<std::recursive_mutex> lock(m_mutex);
            ChangeGameState(State::eStartupStateMessageBox);
            return;
        }
        {
            std::lock_guard<std::recursive_mutex> lock(m_mutex);
            // The id is stored before loading begins, because OnLobbyLoadingCompleted compares the
            // ready message with it and would reject a lobby that finished sooner.
            m_llLobbyModuleId = llLobby;
        }
        pModules->LoadGameModule(llLobby, nullptr, &llLobby);
    });
    return 0;
}

void CTalvekStartupGameModule::StartTextureServices()
{
    // Decks, avatars and backgrounds start loading before the lobby exists, so its first table finds them ready.
    void* pService = nullptr;
    // A missing service is no reason to stop: the lobby is created all the same.
    if (!CKtvPokerLibApplicationFactory::QueryKtvPokerLibService(ktvpokerlib::IKtvPokerTextureServices::IID, &pService))
        return;
    if (!static_cast<ktvpokerlib::IKtvPokerTextureServices*>(pService)->StartService())
        CClientLog::GetInstance().Write("The texture services did not start: no deck, avatar or background loads");
}

// Ends the start-up once its lobby is ready. -1 is returned on success too, which leaves the
// message unhandled, so others can still react to it.
int CTalvekStartupGameModule::OnLobbyLoadingCompleted(int64_t llModuleId)
{
    {
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        // Ready messages of other modules are turned away here. OnGameExitRequest sets the stored
        // id to 0, and the first test keeps a message carrying 0 from matching that.
        if (llModuleId <= 0 || llModuleId != m_llLobbyModuleId)
            return -1;
        Enter(State::eStartupStateLobbyFlow);
        // The listener goes back before the stages are emptied, so no new answer arrives for
        // screens that are being removed.
        ReleaseListener();
        ClearStages();
        Enter(State::eStartupStateFinished);
    }
    CClientLog::GetInstance().Write("Start-up finished, the lobby is ready");
    if (libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance()) {
        // Called without the lock and as the last step, since it may end this object; nothing
        // after it touches a member.
        if (libzarn::CGameModulesManager* pModules = pBoss->GetGameModulesManager())
            pModules->DestroyGameModule(m_nGameModuleId, true, true);
    }
    return -1;
}

// Shuts down in order: the start-up's own requests and screens under the lock, then the lobby, the
// quit flag, and this module last.
int CTalvekStartupGameModule::OnGameExitRequest()
{
    libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance();
    libzarn::CGameModulesManager* pModules = pBoss ? pBoss->GetGameModulesManager() : nullptr;
    long long llLobby = 0;
    {
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        // Tells the machine that the close is wanted before the destroy call below, as CanDestroy
        // asks the machine for permission.
        m_machine.SetCloseRequested();
        ReleaseListener();
        llLobby = m_llLobbyModuleId;
        // Clearing the id makes OnLobbyLoadingCompleted ignore a lobby that reports ready while
        // the exit is running.
        m_llLobbyModuleId = 0;
        if (libzarn::IWindow* pWindow = m_pMainStage->GetWindowDevice())
            pWindow->Show(false);
        ClearStages();
    }
    // The lobby's id was copied under the lock and is used here after its release, so destroying
    // the lobby does not happen with this module's lock held.
    if (llLobby > 0 && pModules)
        pModules->DestroyGameModule(llLobby, true, false);
    CClientLog::GetInstance().Write("Start-up ended by the player");
    // The root window goes with the module, so the main loop ends and the application terminates normally.
    if (libzarn::CApp* pApp = libzarn::CApp::TryGetInstance())
        pApp->SetQuitFlag();
    if (pModules)
        pModules->DestroyGameModule(m_nGameModuleId, true, true);
    return 0;
}

// The entry point for messages. Lobby-ready and exit are taken before the lock because they
// destroy modules and lock for themselves; the rest goes through Dispatch under the lock.
int CTalvekStartupGameModule::OnMessage(libzarn::IDisplayObject* pSender, int nMessageId, const CKtvVariant& payload)
{
    // The ready message comes without a sender, while the start-up's own messages are posted
    // through a stage and have one.
    if (nMessageId == libzarn::ZRM_GAME_MODULE_READY_TO_USE && !pSender)
        return OnLobbyLoadingCompleted(payload.AsInt64());
    if (nMessageId == ZRM_TALVEK_STARTUP_EXIT_REQUEST && pSender && IsValidStageInFrameworkMessageForHandling(pSender))
        return OnGameExitRequest();
    std::vector<std::function<void()>> vecAfter;
    int nResult;
    {
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        nResult = Dispatch(pSender, nMessageId, payload);
        // The list is swapped out while the lock is held, so the functions can run after its
        // release without another thread changing the vector under them.
        vecAfter.swap(m_vecAfterUnlock);
    }
    for (const std::function<void()>& fn : vecAfter)
        fn();
    return nResult;
}

// Must be called with m_mutex held. The base sees each message first and 0 from it ends the
// matter; -1 means not handled here.
int CTalvekStartupGameModule::Dispatch(libzarn::IDisplayObject* pSender, int nMessageId, const CKtvVariant& payload)
{
    if (!IsValidStageInFrameworkMessageForHandling(pSender))
        return -1;
    if (CKtvAppGameModuleBase::OnMessage(pSender, nMessageId, payload) == 0)
        return 0;
    if (!pSender) {
        // The payload names the transaction, so completions of other modules' loads are passed
        // over.
        if (nMessageId == libzarn::ZRM_ASSETS_LOAD_COMPLETED && m_llTransactionId > 0 && payload.AsInt64() == m_llTransactionId)
            return OnStartupAssetsLoaded();
        return -1;
    }
    // A payload that is not a text becomes an empty body, so the handlers that take strBody need
    // not check the kind themselves.
    const TKtvString<char> strBody =
        payload.GetType() == CKtvVariant::Type::STRING ? payload.AsString() : TKtvString<char>();
    switch (nMessageId) {
    case ZRM_TALVEK_STARTUP_LISTENER_RETRY:
        // A retry message can still be queued after a listener was found or the tries were used
        // up. The state and listener tests make such a message harmless.
        if (m_machine.GetState() == State::eStartupStateLoadingAssets && !m_spListener)
            ShowStartupScreens(BorrowListener());
        return 0;
    case ZRM_TALVEK_STARTUP_PROCEDURE_START: return OnStartupProcedureStart();
    case ZRM_TALVEK_STARTUP_CONFIG_FILE_RECEIVED: return OnConfigFileReceived(strBody);
    case ZRM_TALVEK_STARTUP_CONFIG_FILE_DOWNLOAD_ERROR: return OnConfigFileDownloadError();
    case ZRM_TALVEK_STARTUP_INTERNET_AVAILABILITY: return OnInternetAvailabilityStatusReceived(payload);
    case ZRM_TALVEK_STARTUP_LOBBY_FLOW: return OnStartLobbyFlow();
    case ZRM_TALVEK_STARTUP_LOAD_MAIN_LANGUAGE_FILE: return OnStartLoadMainLanguageFile(payload);
    case ZRM_TALVEK_STARTUP_CHECK_SYSTEM_NOTIFICATIONS: return OnCheckSystemNotifications();
    case ZRM_TALVEK_STARTUP_VERSION_CHECK: return OnStartVersionCheck();
    case ZRM_TALVEK_STARTUP_SYSTEM_NOTIFICATION_DATA: return OnSysNotificationDataReceived(strBody);
    case ZRM_TALVEK_STARTUP_VERSION_FILE_RECEIVED: return OnVersionFileReceived(strBody);
    // Starting, progress, completion and failure of the update share one handler, which tells them
    // apart by the message id.
    case ZRM_TALVEK_STARTUP_START_VERSION_UPDATE:
    case ZRM_TALVEK_STARTUP_UPDATE_FILE_DOWNLOADED:
    case CTalvekStartupVersionStep::ZRM_TALVEK_STARTUP_UPDATE_DOWNLOAD_FAILED:
    case CTalvekStartupVersionStep::ZRM_TALVEK_STARTUP_UPDATE_PROGRESS: return OnVersionStepMessage(nMessageId, payload);
    case ZRM_TALVEK_STARTUP_GEO_LOCATION_FLOW: return OnStartGeoLocationFlow();
    case ZRM_TALVEK_STARTUP_GEO_CHECK_DATA_RECEIVED: return OnGeoCheckDataReceived(strBody);
    case ZRM_TALVEK_STARTUP_CHECK_REMOTE_ASSETS: return OnCheckRemoteAssets();
    case ZRM_TALVEK_STARTUP_CONTENT_VALIDATION: return OnStartContentValidationProcedure();
    case ZRM_TALVEK_STARTUP_CONTENT_VALIDATION_DATA: return OnContentValidationDataDownloaded(strBody);
    case ZRM_TALVEK_STARTUP_HTTP_FAILED: {
        // A payload without the codes gives 0 for both, and the failure is still handled by the
        // current state.
        const CKtvVariant* pTransfer = payload.GetType() == CKtvVariant::Type::MAP ? payload.GetFromMap("transfer") : nullptr;
        const CKtvVariant* pHttp = payload.GetType() == CKtvVariant::Type::MAP ? payload.GetFromMap("http") : nullptr;
        return OnHttpFailed(pTransfer ? pTransfer->AsInt() : 0, pHttp ? pHttp->AsInt() : 0);
    }
    default: return -1;
    }
}
