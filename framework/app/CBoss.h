#pragma once
// The process-wide owner of the framework's managers and the dispatcher of the per-pass "next_frame" and the
// application-level events. Initialize and Destroy run once each on the main thread; posting works from any thread.

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <span>
#include <utility>

#include "framework/assets/CAssetsManager.h"
#include "framework/events/CEventDispatcher.h"
#include "framework/assets/CLangLocalizer.h"
#include "framework/window/CWindowsManager.h"
#include "framework/window/IWindowsHost.h"
#include "shared/variant/CKtvVariant.h"
#include "shared/text/TKtvString.h"

namespace libzarn {

class CDisplayObjectsCreator;
class CGameModulesManager;
class IDisplayObject;
class IGPUProgram;
class ILibZarneloExternalLog;
class ISoundsManager;
class IVideoDriver;

class CBoss : public CEventDispatcher, public IWindowsHost {
public:
    static constexpr const char* EVENT_APP_INVOKE = "app_invoke";
    static constexpr const char* EVENT_APP_PAUSE = "app_pause";
    static constexpr const char* EVENT_APP_RESUME = "app_resume";
    static constexpr const char* EVENT_SCREEN_RESOLUTION_CHANGED = "screenResolutionChanged";
    // The id of the localizer that a missing or too short id selects.
    static constexpr const char* DEFAULT_LANGUAGE_LOCALIZER_ID = "libzarnelo_default";

    // The boss, created on first use; null when it cannot be allocated.
    static CBoss* GetInstance();
    // The boss when one exists, never creating one (for what may outlive the application).
    static CBoss* GetExistingInstance();

    CBoss();
    ~CBoss() override;

    CBoss(const CBoss&) = delete;
    CBoss& operator=(const CBoss&) = delete;

    // Main thread. Creates the windows manager with its root window, then the other managers; true when already
    // initialised, false when the root window or its video driver could not be made.
    bool Initialize();
    // Main thread. Deletes the managers in a fixed order and then the boss itself; false when no boss exists.
    bool Destroy();
    bool IsInitialized() const { return m_bInitialized.load(); }

    IVideoDriver* GetSharedVideoDriver() override { return m_pSharedVideoDriver.load(); }
    void SetSharedVideoDriver(IVideoDriver* driver) override { m_pSharedVideoDriver = driver; }
    // Null before Initialize and after Destroy.
    CWindowsManager* GetWindowsManager() override { return m_pWindowsManager.load(); }
    CAssetsManager* GetSharedAssetsManager() const override { return m_pAssetsManager; }
    CGameModulesManager* GetGameModulesManager() const { return m_pGameModulesManager; }
    ISoundsManager* GetSoundsManager() const { return m_pSoundsManager; }
    // For tests: puts a manager the caller owns in place of the boss's own (which is deleted); null leaves none.
    // The boss never deletes a manager handed in here.
    void SetSoundsManager(ISoundsManager* manager);
    CDisplayObjectsCreator* GetDisplayObjectsCreator() const { return m_pDisplayObjectsCreator; }
    // For tests and tools that build definitions without initialising the boss: the boss takes the creator over
    // (deleting any earlier one); null removes it. Initialize makes its own in any case.
    void SetDisplayObjectsCreator(CDisplayObjectsCreator* creator);

    // The localizer registered under the id, created when there is none; null for an id of fewer than 2 characters.
    CLangLocalizer* CreateLangLocalizer(const TKtvString<char>& id);
    // The localizer registered under the id (a null id or one of fewer than 2 characters: the default), or null.
    CLangLocalizer* GetLangLocalizer(const char* id) const;
    // Deletes the localizer registered under the id; false when there is none.
    bool RemoveLangLocalizer(const TKtvString<char>& id);

    // Any thread: queues the message without target on every window; false before Initialize or after Destroy.
    bool BroadcastFrameworkMessage(int id, const CKtvVariant& payload) override;
    // Any thread: queues the messages, in order, on every window, each window's message thread woken once for all.
    bool BroadcastFrameworkMessages(std::span<const std::pair<int, CKtvVariant>> messages) override;
    // Any thread: queues the message on the root window only; dropped when there is none. The second form moves
    // the payload into the window's queue, so the caller's reference is not the one the window outlives.
    void PostMessageRootWindow(const std::shared_ptr<IDisplayObject>& target, int id, const CKtvVariant& payload);
    void PostMessageRootWindow(const std::shared_ptr<IDisplayObject>& target, int id, CKtvVariant&& payload);

    // A program built by the shared video driver, or null without one.
    IGPUProgram* CreateGPUProgramWithByteArrays(const char* pszVertexProgram, const char* pszFragmentProgram,
                                                bool bMakeCurrent);

    // Any thread. The sink is not owned; null unregisters. Lines reach the sink one at a time.
    void RegisterExternalLog(ILibZarneloExternalLog* sink);
    void WriteToExternalLog(const char* pszText);

    // Main thread, once per main-loop pass: dispatches "next_frame" (CEvent::EVENT_NEXT_FRAME) while initialised.
    void UpdateOnNextFrame();

    virtual void ScreenResolutionChangedNotify();
    virtual void applicationDidEnterBackground();
    virtual void applicationWillEnterForeground();
    // Dispatches "app_invoke"; the event's user data points to the URL text.
    virtual void ApplicationInvokedFire(const TKtvString<char>& url);

    // The windows host side: the boss is the frame dispatcher, the application object holds the rest.
    IEventDispatcher* GetFrameEventDispatcher() override { return this; }
    void* GetSystemForegroundWindow() override;
    void SetQuitFlag() override;

    // For tests: told the name of each manager as Destroy deletes it ("creator", "game modules", "windows",
    // "localizers", "assets", "sounds"). Set while no boss is being destroyed.
    using DestroyStepObserver = std::function<void(const char* step)>;
    static void SetDestroyStepObserver(DestroyStepObserver observer);

private:
    void CreateSoundsManager();
    void DestroySoundsManager();
    void DeleteLangLocalizers();
    static void ReportDestroyStep(const char* step);

    // Set by the constructor once every member is built, cleared first thing by the destructor.
    static std::atomic<CBoss*> m_spBossSingleton;

    // Read by posting threads while the main thread initialises and destroys.
    std::atomic<bool> m_bInitialized{false};
    CAssetsManager* m_pAssetsManager = nullptr;
    CGameModulesManager* m_pGameModulesManager = nullptr;
    ISoundsManager* m_pSoundsManager = nullptr;
    bool m_bOwnsSoundsManager = false;
    std::map<TKtvString<char>, CLangLocalizer*> m_mapLangLocalizers;
    std::atomic<IVideoDriver*> m_pSharedVideoDriver{nullptr};
    std::atomic<CWindowsManager*> m_pWindowsManager{nullptr};
    // Posts that may still use the windows manager; Destroy waits for them before deleting it.
    std::atomic<int> m_nPostsInFlight{0};
    CDisplayObjectsCreator* m_pDisplayObjectsCreator = nullptr;
    ILibZarneloExternalLog* m_pExternalLog = nullptr;
    std::recursive_mutex m_mutexLog;
};

} // namespace libzarn
