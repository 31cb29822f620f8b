#include "framework/app/CBoss.h"

#include <atomic>
#include <cassert>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <new>
#include <thread>
#include <utility>

#include "framework/app/CDisplayObjectsCreator.h"
#include "framework/events/CEvent.h"
#include "framework/app/CGameModulesManager.h"
#include "framework/app/FrameworkMessageIds.h"
#include "framework/base/ILibZarneloExternalLog.h"
#include "framework/sounds/ISoundsManager.h"
#include "framework/sounds/ISoundsManagerInternal.h"
#include "framework/render/IVideoDriver.h"
#include "framework/platform/osx/CApp.h"
#include "framework/sounds/OpenAL/CSoundsManager.h"

namespace libzarn {

std::atomic<CBoss*> CBoss::m_spBossSingleton{nullptr};

namespace {
std::mutex g_mutexBossSingleton;

// Counts a post for as long as it may use the windows manager.
class CPostInFlight {
public:
    explicit CPostInFlight(std::atomic<int>& counter) : m_counter(counter) { ++m_counter; }
    ~CPostInFlight() { --m_counter; }
    CPostInFlight(const CPostInFlight&) = delete;
    CPostInFlight& operator=(const CPostInFlight&) = delete;

private:
    std::atomic<int>& m_counter;
};

// Runs the post with the windows manager while it is kept (the posts in flight hold Destroy off); false before
// Initialize or after Destroy.
template <typename Post>
bool PostWithKeptManager(std::atomic<int>& nPostsInFlight, const std::atomic<CWindowsManager*>& pKeptManager,
                         const std::atomic<bool>& bInitialized, Post&& post)
{
    const CPostInFlight inFlight(nPostsInFlight);
    CWindowsManager* pManager = pKeptManager;
    if (!pManager || !bInitialized)
        return false;
    post(*pManager);
    return true;
}

// Runs the post once per window index while the windows manager is kept; false before Initialize or after Destroy.
template <typename Post>
bool PostToEveryWindow(std::atomic<int>& nPostsInFlight, const std::atomic<CWindowsManager*>& pKeptManager,
                       const std::atomic<bool>& bInitialized, const Post& post)
{
    return PostWithKeptManager(nPostsInFlight, pKeptManager, bInitialized, [&](CWindowsManager& manager) {
        const size_t count = manager.GetWindowsCount();
        for (size_t i = 0; i < count; ++i)
            post(manager, i);
    });
}

CBoss::DestroyStepObserver g_destroyStepObserver;

// The localizers' map of the one boss: text fields look it up on any thread (one released by a message thread),
// while the main thread adds and removes localizers.
std::mutex& LangLocalizersMutex()
{
    static std::mutex s_mutex;
    return s_mutex;
}

// Counts the changes of the localizers; each thread looks ids up in a copy of its own, taken again after a change,
// so that windows' threads reading texts at once do not queue on the lock.
std::atomic<uint64_t> g_uLocalizerChanges{1};

struct SLocalizersCopy {
    const void* pBoss = nullptr;
    uint64_t uChanges = 0;
    std::map<std::string, CLangLocalizer*, std::less<>> mapLocalizers;
};
} // namespace

// The boss in place is read without the lock: the lock only orders a creation after a destruction (Destroy holds
// it while it deletes). A pointer read here was never kept alive by the lock either: the boss must not be
// destroyed while other threads use it.
CBoss* CBoss::GetInstance()
{
    if (CBoss* pBoss = m_spBossSingleton.load(std::memory_order_acquire))
        return pBoss;
    std::lock_guard<std::mutex> lock(g_mutexBossSingleton);
    if (!m_spBossSingleton.load(std::memory_order_acquire))
        new (std::nothrow) CBoss(); // registers itself
    return m_spBossSingleton.load(std::memory_order_acquire);
}

CBoss* CBoss::GetExistingInstance()
{
    return m_spBossSingleton.load(std::memory_order_acquire);
}

CBoss::CBoss()
{
    assert(!m_spBossSingleton.load());
    m_spBossSingleton.store(this, std::memory_order_release);
}

CBoss::~CBoss()
{
    assert(m_spBossSingleton.load() == this);
    m_spBossSingleton.store(nullptr, std::memory_order_release);
    if (IWindowsHost::Get() == this)
        IWindowsHost::Set(nullptr);
    DeleteLangLocalizers();
    delete m_pDisplayObjectsCreator;
    delete m_pGameModulesManager;
    delete m_pAssetsManager;
    DestroySoundsManager();
    delete m_pWindowsManager.load();
}

bool CBoss::Initialize()
{
    if (m_bInitialized)
        return true;
    // Windows find the frame dispatcher and the shared driver slot through the host while they are created.
    IWindowsHost::Set(this);
    auto* pManager = new CWindowsManager();
    m_pWindowsManager = pManager;
    if (!pManager->Init()) {
        m_pWindowsManager = nullptr;
        delete pManager;
        return false;
    }
    if (!m_pSharedVideoDriver)
        return false;
    CreateSoundsManager();
    delete m_pGameModulesManager;
    m_pGameModulesManager = new CGameModulesManager(
        pManager, [this](int id, const CKtvVariant& payload) { return BroadcastFrameworkMessage(id, payload); });
    CreateLangLocalizer(DEFAULT_LANGUAGE_LOCALIZER_ID);
    delete m_pAssetsManager;
    m_pAssetsManager = new CAssetsManager();
    m_pAssetsManager->Init(m_pSharedVideoDriver);
    delete m_pDisplayObjectsCreator;
    m_pDisplayObjectsCreator = new CDisplayObjectsCreator();
    m_bInitialized = true;
    return true;
}

bool CBoss::Destroy()
{
    m_bInitialized = false;
    delete m_pDisplayObjectsCreator;
    m_pDisplayObjectsCreator = nullptr;
    ReportDestroyStep("creator");
    // No window handles a message while the modules go: a handler reading the modules manager would race its
    // deletion.
    if (CWindowsManager* pManager = m_pWindowsManager.load())
        pManager->EndMessageDelivery();
    delete m_pGameModulesManager;
    m_pGameModulesManager = nullptr;
    ReportDestroyStep("game modules");
    if (CWindowsManager* pManager = m_pWindowsManager.load()) {
        pManager->DestroyInstance();
        m_pWindowsManager = nullptr;
        // A post that read the manager before it was forgotten ends before the manager goes.
        while (m_nPostsInFlight.load() != 0)
            std::this_thread::yield();
        delete pManager;
    }
    ReportDestroyStep("windows");
    DeleteLangLocalizers();
    ReportDestroyStep("localizers");
    delete m_pAssetsManager;
    m_pAssetsManager = nullptr;
    ReportDestroyStep("assets");
    DestroySoundsManager();
    ReportDestroyStep("sounds");
    std::lock_guard<std::mutex> lock(g_mutexBossSingleton);
    delete this;
    return true;
}

void CBoss::CreateSoundsManager()
{
    DestroySoundsManager();
    m_pSoundsManager = CSoundsManager::CreateSoundsManager();
    if (!m_pSoundsManager)
        return;
    m_bOwnsSoundsManager = true;
    if (auto* pInternal = dynamic_cast<ISoundsManagerInternal*>(m_pSoundsManager))
        pInternal->Start();
    m_pSoundsManager->SetMasterVolume(1.0f);
}

void CBoss::DestroySoundsManager()
{
    if (!m_pSoundsManager)
        return;
    if (m_bOwnsSoundsManager) {
        if (auto* pInternal = dynamic_cast<ISoundsManagerInternal*>(m_pSoundsManager))
            pInternal->Stop();
        delete m_pSoundsManager;
    }
    m_pSoundsManager = nullptr;
    m_bOwnsSoundsManager = false;
}

void CBoss::SetDisplayObjectsCreator(CDisplayObjectsCreator* creator)
{
    if (creator == m_pDisplayObjectsCreator)
        return;
    delete m_pDisplayObjectsCreator;
    m_pDisplayObjectsCreator = creator;
}

void CBoss::SetSoundsManager(ISoundsManager* manager)
{
    DestroySoundsManager();
    m_pSoundsManager = manager;
}

void CBoss::DeleteLangLocalizers()
{
    std::lock_guard<std::mutex> lock(LangLocalizersMutex());
    for (auto& entry : m_mapLangLocalizers)
        delete entry.second;
    m_mapLangLocalizers.clear();
    g_uLocalizerChanges.fetch_add(1, std::memory_order_release);
}

CLangLocalizer* CBoss::CreateLangLocalizer(const TKtvString<char>& id)
{
    if (id.size() < 2)
        return nullptr;
    std::lock_guard<std::mutex> lock(LangLocalizersMutex());
    CLangLocalizer*& slot = m_mapLangLocalizers[id];
    if (!slot) {
        slot = new CLangLocalizer();
        g_uLocalizerChanges.fetch_add(1, std::memory_order_release);
    }
    return slot;
}

CLangLocalizer* CBoss::GetLangLocalizer(const char* id) const
{
    const std::string_view key = (id && std::strlen(id) >= 2) ? id : DEFAULT_LANGUAGE_LOCALIZER_ID;
    thread_local SLocalizersCopy t_copy;
    if (t_copy.pBoss != this || t_copy.uChanges != g_uLocalizerChanges.load(std::memory_order_acquire)) {
        std::lock_guard<std::mutex> lock(LangLocalizersMutex());
        t_copy.mapLocalizers.clear();
        for (const auto& [strId, pLocalizer] : m_mapLangLocalizers)
            t_copy.mapLocalizers.emplace(strId, pLocalizer);
        t_copy.pBoss = this;
        t_copy.uChanges = g_uLocalizerChanges.load(std::memory_order_relaxed);
    }
    const auto it = t_copy.mapLocalizers.find(key);
    return it == t_copy.mapLocalizers.end() ? nullptr : it->second;
}

bool CBoss::RemoveLangLocalizer(const TKtvString<char>& id)
{
    std::lock_guard<std::mutex> lock(LangLocalizersMutex());
    const auto it = m_mapLangLocalizers.find(id.empty() ? TKtvString<char>(DEFAULT_LANGUAGE_LOCALIZER_ID) : id);
    if (it == m_mapLangLocalizers.end())
        return false;
    delete it->second;
    m_mapLangLocalizers.erase(it);
    g_uLocalizerChanges.fetch_add(1, std::memory_order_release);
    return true;
}

bool CBoss::BroadcastFrameworkMessage(int id, const CKtvVariant& payload)
{
    return PostToEveryWindow(m_nPostsInFlight, m_pWindowsManager, m_bInitialized,
                             [&](CWindowsManager& manager, size_t i) {
                                 manager.PostMessageToWindow(i, nullptr, id, payload);
                             });
}

bool CBoss::BroadcastFrameworkMessages(std::span<const std::pair<int, CKtvVariant>> messages)
{
    return PostToEveryWindow(m_nPostsInFlight, m_pWindowsManager, m_bInitialized,
                             [&](CWindowsManager& manager, size_t i) { manager.PostMessagesToWindow(i, messages); });
}

void CBoss::PostMessageRootWindow(const std::shared_ptr<IDisplayObject>& target, int id, const CKtvVariant& payload)
{
    PostWithKeptManager(m_nPostsInFlight, m_pWindowsManager, m_bInitialized,
                        [&](CWindowsManager& manager) { manager.PostMessageToWindow(0, target, id, payload); });
}

void CBoss::PostMessageRootWindow(const std::shared_ptr<IDisplayObject>& target, int id, CKtvVariant&& payload)
{
    PostWithKeptManager(m_nPostsInFlight, m_pWindowsManager, m_bInitialized, [&](CWindowsManager& manager) {
        manager.PostMessageToWindow(0, target, id, std::move(payload));
    });
}

IGPUProgram* CBoss::CreateGPUProgramWithByteArrays(const char* pszVertexProgram, const char* pszFragmentProgram,
                                                   bool bMakeCurrent)
{
    IVideoDriver* pDriver = m_pSharedVideoDriver;
    if (!pDriver)
        return nullptr;
    if (bMakeCurrent)
        pDriver->MakeVideoDriverCurrent();
    IGPUProgram* pProgram = pDriver->CreateGPUProgramWithByteArrays(pszVertexProgram, pszFragmentProgram, true);
    if (bMakeCurrent)
        pDriver->ResetVideoDriverCurrent();
    return pProgram;
}

void CBoss::RegisterExternalLog(ILibZarneloExternalLog* sink)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutexLog);
    m_pExternalLog = sink;
}

void CBoss::WriteToExternalLog(const char* pszText)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutexLog);
    if (!m_pExternalLog)
        return;
    try {
        m_pExternalLog->WriteToLog(pszText);
    } catch (...) {
        // A failing sink must not take the caller down with it.
    }
}

void CBoss::UpdateOnNextFrame()
{
    if (m_bInitialized)
        DispatchEventWith(CEvent::EVENT_NEXT_FRAME, false, nullptr);
}

void CBoss::ScreenResolutionChangedNotify()
{
    DispatchEventWith(EVENT_SCREEN_RESOLUTION_CHANGED, false, nullptr);
    if (m_bInitialized)
        BroadcastFrameworkMessage(ZRM_SCREEN_RESOLUTION_CHANGED, CKtvVariant());
}

void CBoss::applicationDidEnterBackground()
{
    DispatchEventWith(EVENT_APP_PAUSE, false, nullptr);
    if (auto* pInternal = dynamic_cast<ISoundsManagerInternal*>(m_pSoundsManager))
        pInternal->Suspend(false);
    if (CWindowsManager* pManager = m_pWindowsManager.load())
        pManager->PauseWindowsActivity();
}

void CBoss::applicationWillEnterForeground()
{
    if (CWindowsManager* pManager = m_pWindowsManager.load())
        pManager->ResumeWindowsActivity();
    if (auto* pInternal = dynamic_cast<ISoundsManagerInternal*>(m_pSoundsManager))
        pInternal->Resume();
    DispatchEventWith(EVENT_APP_RESUME, false, nullptr);
}

void CBoss::ApplicationInvokedFire(const TKtvString<char>& url)
{
    DispatchEventWith(EVENT_APP_INVOKE, false, const_cast<TKtvString<char>*>(&url));
}

void* CBoss::GetSystemForegroundWindow()
{
    // The audio thread asks while the application may be being made or ended on the main thread.
    return CApp::TryGetSystemForegroundWindow();
}

void CBoss::SetQuitFlag()
{
    if (CApp* pApp = CApp::TryGetInstance())
        pApp->SetQuitFlag();
}

void CBoss::SetDestroyStepObserver(DestroyStepObserver observer)
{
    g_destroyStepObserver = std::move(observer);
}

void CBoss::ReportDestroyStep(const char* step)
{
    if (g_destroyStepObserver)
        g_destroyStepObserver(step);
}

} // namespace libzarn
