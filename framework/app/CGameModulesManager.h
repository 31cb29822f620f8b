#pragma once
// Creates game modules by registered name, gives each an id, a window and a stage, and destroys them again,
// announcing readiness (4101) and destruction (4102) to every window and as events on itself.

#include <atomic>
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "framework/events/CEventDispatcher.h"
#include "framework/app/IGameModule.h"
#include "shared/variant/CKtvVariant.h"
#include "shared/text/TKtvString.h"

namespace libzarn {

class CFrameworkMessage;
class CWindowMessageDeliveries;
class CStage;
class IEvent;
class IWindow;
class IWindowsManager;

class CGameModulesManager : public CEventDispatcher {
public:
    // Dispatched on the manager when a module is ready; the user data points to its 64-bit game id.
    static constexpr const char* GAME_READY = "GameModulesManager.GAME_READY";

    using GameModuleFactory = std::function<std::shared_ptr<IGameModule>()>;
    // Posts a framework message without target to every window (the boss's broadcast in the program).
    using BroadcastFunction = std::function<bool(int id, const CKtvVariant& payload)>;

    struct SGameModuleData {
        long long llGameId = 0;
        TKtvString<char> strModuleName;
        std::shared_ptr<IGameModule> spModule;
        CStage* pStage = nullptr;
        IWindow* pWindow = nullptr;
        bool bReady = false;
        // Set while one destruction runs on the record, so that nested walks leave the record to it.
        bool bBeingDestroyed = false;
    };

    // Windows are found, made and destroyed through the windows manager (null: no window can be found).
    CGameModulesManager(IWindowsManager* windowsManager, BroadcastFunction broadcast);
    // Drops every record and listener; nothing is announced.
    ~CGameModulesManager() override;

    CGameModulesManager(const CGameModulesManager&) = delete;
    CGameModulesManager& operator=(const CGameModulesManager&) = delete;

    // -1 for an empty name or factory, 1 when the name is taken (the first factory stays), 0 when registered.
    virtual int RegisterGameModule(const TKtvString<char>& name, const GameModuleFactory& factory);
    virtual bool IsGameModuleRegistered(const TKtvString<char>& name);
    // 0 created and initialised; -1 empty name; 1 not registered; 2 the factory made nothing; 3 Initialize failed
    // (the module stays registered for the caller to destroy); 4 no window or stage could be found or made. A
    // gameId of 0 is replaced by a new id.
    virtual int CreateGameModule(long long& gameId, const TKtvString<char>& name, void* param, IWindow* window);
    // 0 when the module's Load succeeded, 1 when it failed, -1 when no live module has the id.
    virtual int LoadGameModule(long long gameId, const IGameModule::ProgressFunction& progress, void* param);
    // Destroys the module of the id (every module for -1; a positive id stops at the first); unless forced, only
    // modules whose CanDestroy agrees. A delivery to the module under way on another thread is waited for, with no
    // lock held; asked from code a window's frame runs, the destruction is done at the frame's end. Always -1.
    virtual int DestroyGameModule(long long gameId, bool force, bool destroyWindow);
    // -1 for an empty name, otherwise 0.
    virtual int UnregisterGameModule(const TKtvString<char>& name);
    // Marks the module of the id ready and announces it; false when no live module has the id.
    virtual bool GameReadyToUse(long long gameId);
    virtual std::shared_ptr<IGameModule> GetGameModuleInstance(long long gameId);
    // Empty for an entry emptied by its window's destruction and for an index beyond the list.
    virtual std::shared_ptr<IGameModule> GetGameModuleInstanceByIndex(int index);
    // Offers the message to every module of the window (of every window for null); true when the last module
    // called consumed it (0).
    virtual bool HandleFrameworkMessage(IWindow* window, const CFrameworkMessage& message);
    virtual IWindow* GetGameModuleMainWindow(long long gameId);
    virtual size_t GetActiveGameModulesCount();
    virtual long long GenerateNextGameId();

    // Places the listener on the window unless one is already placed for that window and event name.
    void AddWindowEventListener(IWindow* window, const std::shared_ptr<CEventListener>& listener);

private:
    using RecordPtr = std::shared_ptr<SGameModuleData>;

    // The records mutex held for a scope; knows whether the calling thread already held it from an outer scope.
    class SRecordsHold {
    public:
        explicit SRecordsHold(std::recursive_mutex& mutex);
        ~SRecordsHold();
        SRecordsHold(const SRecordsHold&) = delete;
        SRecordsHold& operator=(const SRecordsHold&) = delete;
        bool IsNested() const { return m_bNested; }
        // Lets the mutex go for a call out and takes it again; only for a hold that is not nested.
        void LetGo();
        void TakeAgain();

    private:
        std::recursive_mutex& m_mutex;
        bool m_bNested;
    };

    // A destruction between its announcement (under the records mutex) and its end (under it again), with the
    // window's deliveries it waits on in between, holding no lock.
    struct SFinishing {
        RecordPtr record;
        bool bDestroyWindow = false;
        std::shared_ptr<CWindowMessageDeliveries> spDeliveries;
        const IWindowMessageCallback* pCallback = nullptr;
    };
    // Lets a destruction a window runs at a frame's end reach the manager only while the manager exists.
    struct SLifeline {
        std::mutex mutex;
        CGameModulesManager* pManager = nullptr;
    };

    GameModuleFactory FindFactory(const TKtvString<char>& name);
    IWindow* ChooseWindow(IWindow* requested);
    CStage* ClaimStage(IWindow* window);
    void AddDestroyAndCloseListeners(IWindow* window);
    void RemoveWindowEventListeners(IWindow* window);
    bool IsWindowUsedByRecord(IWindow* window);

    // Take the records mutex for their own span only.
    std::vector<RecordPtr> Snapshot() const;
    // The record's module unless the record is being destroyed or no longer listed.
    std::shared_ptr<IGameModule> ModuleIfListed(const RecordPtr& record) const;

    // Called with the records mutex held.
    std::vector<RecordPtr> SnapshotRecords() const;
    bool IsListed(const RecordPtr& record) const;
    RecordPtr FindLiveRecord(long long gameId) const;
    void DestroyRecord(SRecordsHold& hold, const RecordPtr& record, long long announcedId, bool destroyWindow);
    // The two halves of a destruction that must wait for its module's delivery in progress: the announcement and
    // the record's removal, then (after the wait) the module's release and its stage's and window's end. False
    // when nothing is left for the second half.
    bool BeginDestroyRecord(SRecordsHold& hold, const RecordPtr& record, long long announcedId,
                            SFinishing& finishing);
    void FinishDestroyRecord(const SFinishing& finishing);
    // Without any lock: waits for the module's delivery, then ends the destruction.
    void CompleteDestruction(const SFinishing& finishing);
    // The module goes, then its stage, then (when asked and it has no stage left) its window.
    void ReleaseRecordStageAndWindow(const RecordPtr& record, bool destroyWindow);
    bool IsStageFinishing(const CStage* stage) const;
    void Announce(int messageId, const TKtvString<char>& eventName, long long gameId);
    // Announces with the records let go unless the hold is nested in an outer one.
    void AnnounceLettingGo(SRecordsHold& hold, int messageId, const TKtvString<char>& eventName, long long gameId);

    void OnWindowDestroy(IWindow* window);
    void OnWindowClose(IWindow* window, IEvent* event);

    static std::atomic<long long> ms_llGameIDIncreaser;

    IWindowsManager* m_pWindowsManager;
    BroadcastFunction m_fnBroadcast;

    std::map<TKtvString<char>, GameModuleFactory> m_mapFactories;
    std::mutex m_mutexFactories;
    std::vector<RecordPtr> m_vecRecords;
    // Records taken out of the list whose destruction waits for a delivery to its module.
    std::vector<RecordPtr> m_vecFinishing;
    mutable std::recursive_mutex m_mutexRecords;
    std::map<std::pair<IWindow*, TKtvString<char>>, std::shared_ptr<CEventListener>> m_mapWindowListeners;
    std::mutex m_mutexWindowListeners;
    std::shared_ptr<SLifeline> m_spLifeline = std::make_shared<SLifeline>();
};

} // namespace libzarn
