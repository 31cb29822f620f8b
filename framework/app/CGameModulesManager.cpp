#include "framework/app/CGameModulesManager.h"

#include <algorithm>

#include "framework/events/CEvent.h"
#include "framework/events/CEventListener.h"
#include "framework/app/CFrameworkMessage.h"
#include "framework/stage/CStage.h"
#include "framework/app/FrameworkMessageIds.h"
#include "framework/window/CWindowMessageDeliveries.h"
#include "framework/window/IWindow.h"
#include "framework/window/IWindowsManager.h"

namespace libzarn {

namespace {

// Records mutexes the calling thread holds, of any manager: a destruction asked for inside one cannot wait for a
// delivery that may need the mutex.
thread_local int t_nRecordsHolds = 0;

} // namespace

// Atomic because modules are created on the main thread and on windows' message threads alike.
std::atomic<long long> CGameModulesManager::ms_llGameIDIncreaser{1};

CGameModulesManager::SRecordsHold::SRecordsHold(std::recursive_mutex& mutex)
    : m_mutex(mutex), m_bNested(t_nRecordsHolds > 0)
{
    m_mutex.lock();
    ++t_nRecordsHolds;
}

CGameModulesManager::SRecordsHold::~SRecordsHold()
{
    --t_nRecordsHolds;
    m_mutex.unlock();
}

void CGameModulesManager::SRecordsHold::LetGo()
{
    --t_nRecordsHolds;
    m_mutex.unlock();
}

void CGameModulesManager::SRecordsHold::TakeAgain()
{
    m_mutex.lock();
    ++t_nRecordsHolds;
}

CGameModulesManager::CGameModulesManager(IWindowsManager* windowsManager, BroadcastFunction broadcast)
    : m_pWindowsManager(windowsManager), m_fnBroadcast(std::move(broadcast))
{
    m_spLifeline->pManager = this;
}

CGameModulesManager::~CGameModulesManager()
{
    {
        // A destruction a window still holds for after its input finds the manager gone.
        std::lock_guard<std::mutex> lock(m_spLifeline->mutex);
        m_spLifeline->pManager = nullptr;
    }
    std::vector<RecordPtr> records;
    {
        const SRecordsHold hold(m_mutexRecords);
        records.swap(m_vecRecords);
    }
    // Dropping the listeners ends the subscriptions on the windows, which hold them only weakly.
    std::map<std::pair<IWindow*, TKtvString<char>>, std::shared_ptr<CEventListener>> listeners;
    {
        std::lock_guard<std::mutex> lock(m_mutexWindowListeners);
        listeners.swap(m_mapWindowListeners);
    }
}

int CGameModulesManager::RegisterGameModule(const TKtvString<char>& name, const GameModuleFactory& factory)
{
    if (name.empty() || !factory)
        return -1;
    std::lock_guard<std::mutex> lock(m_mutexFactories);
    return m_mapFactories.emplace(name, factory).second ? 0 : 1;
}

bool CGameModulesManager::IsGameModuleRegistered(const TKtvString<char>& name)
{
    std::lock_guard<std::mutex> lock(m_mutexFactories);
    return m_mapFactories.count(name) != 0;
}

int CGameModulesManager::UnregisterGameModule(const TKtvString<char>& name)
{
    if (name.empty())
        return -1;
    std::lock_guard<std::mutex> lock(m_mutexFactories);
    m_mapFactories.erase(name);
    return 0;
}

CGameModulesManager::GameModuleFactory CGameModulesManager::FindFactory(const TKtvString<char>& name)
{
    std::lock_guard<std::mutex> lock(m_mutexFactories);
    const auto it = m_mapFactories.find(name);
    return it == m_mapFactories.end() ? GameModuleFactory() : it->second;
}

long long CGameModulesManager::GenerateNextGameId()
{
    return ms_llGameIDIncreaser.fetch_add(1);
}

int CGameModulesManager::CreateGameModule(long long& gameId, const TKtvString<char>& name, void* param,
                                          IWindow* window)
{
    if (name.empty())
        return -1;
    const GameModuleFactory factory = FindFactory(name);
    if (!factory)
        return 1;
    std::shared_ptr<IGameModule> module = factory();
    if (!module)
        return 2;
    // No lock is held from here to the window's creation: a window made for another thread waits for the main
    // loop, which may itself need the records.
    IWindow* chosen = ChooseWindow(window);
    if (!chosen)
        return 4;
    CStage* stage = ClaimStage(chosen);
    if (!stage)
        return 4;
    if (gameId == 0)
        gameId = GenerateNextGameId();

    auto record = std::make_shared<SGameModuleData>();
    record->llGameId = gameId;
    record->strModuleName = name;
    record->spModule = module;
    record->pStage = stage;
    record->pWindow = chosen;
    chosen->RegisterWindowMessageCallback(module);
    {
        const SRecordsHold hold(m_mutexRecords);
        m_vecRecords.push_back(record);
    }
    return module->Initialize(stage, param) ? 0 : 3;
}

IWindow* CGameModulesManager::ChooseWindow(IWindow* requested)
{
    if (requested) {
        if (IsWindowUsedByRecord(requested))
            return requested;
        if (!m_pWindowsManager)
            return nullptr;
        const size_t count = m_pWindowsManager->GetWindowsCount();
        for (size_t i = 0; i < count; ++i) {
            if (m_pWindowsManager->GetWindow(i) == requested) {
                AddDestroyAndCloseListeners(requested);
                return requested;
            }
        }
        return nullptr;
    }
    if (!m_pWindowsManager)
        return nullptr;
    IWindow* chosen = nullptr;
    if (m_pWindowsManager->GetWindowsCount() == 1) {
        IWindow* root = m_pWindowsManager->GetRootWindow();
        CStage* primary = root ? dynamic_cast<CStage*>(root->GetPrimaryStage()) : nullptr;
        if (primary && !primary->IsInUse())
            chosen = root;
    }
    if (!chosen)
        chosen = m_pWindowsManager->CreateNewWindow();
    if (!chosen)
        chosen = m_pWindowsManager->GetRootWindow();
    if (chosen)
        AddDestroyAndCloseListeners(chosen);
    return chosen;
}

CStage* CGameModulesManager::ClaimStage(IWindow* window)
{
    // Checked, made and claimed in one step: two modules created at once never share the primary stage, and a new
    // stage that becomes the primary (its predecessor removed) cannot be claimed by another module before its own.
    const SRecordsHold hold(m_mutexRecords);
    CStage* primary = dynamic_cast<CStage*>(window->GetPrimaryStage());
    if (primary && !primary->IsInUse() && !IsStageFinishing(primary)) {
        primary->SetInUse(true);
        return primary;
    }
    CStage* stage = dynamic_cast<CStage*>(window->CreateWindowStage());
    if (stage)
        stage->SetInUse(true);
    return stage;
}

bool CGameModulesManager::IsWindowUsedByRecord(IWindow* window)
{
    const SRecordsHold hold(m_mutexRecords);
    return std::any_of(m_vecRecords.begin(), m_vecRecords.end(),
                       [window](const RecordPtr& record) { return record && record->pWindow == window; });
}

void CGameModulesManager::AddDestroyAndCloseListeners(IWindow* window)
{
    AddWindowEventListener(window, CEventListener::Create(CEvent::EVENT_DESTROY,
                                                          [this, window](IEvent*) { OnWindowDestroy(window); }));
    AddWindowEventListener(window, CEventListener::Create(CEvent::EVENT_CLOSE, [this, window](IEvent* event) {
                               OnWindowClose(window, event);
                           }));
}

void CGameModulesManager::AddWindowEventListener(IWindow* window, const std::shared_ptr<CEventListener>& listener)
{
    if (!window || !listener)
        return;
    std::lock_guard<std::mutex> lock(m_mutexWindowListeners);
    if (!m_mapWindowListeners.emplace(std::make_pair(window, listener->GetEventName()), listener).second)
        return;
    window->AddEventListener(listener);
}

void CGameModulesManager::RemoveWindowEventListeners(IWindow* window)
{
    // Released outside the lock; the window holds them weakly, so this ends the subscriptions.
    std::vector<std::shared_ptr<CEventListener>> released;
    std::lock_guard<std::mutex> lock(m_mutexWindowListeners);
    for (const char* name : {CEvent::EVENT_DESTROY, CEvent::EVENT_CLOSE}) {
        const auto it = m_mapWindowListeners.find(std::make_pair(window, TKtvString<char>(name)));
        if (it != m_mapWindowListeners.end()) {
            released.push_back(std::move(it->second));
            m_mapWindowListeners.erase(it);
        }
    }
}

std::vector<CGameModulesManager::RecordPtr> CGameModulesManager::SnapshotRecords() const
{
    // Walks go over a copy: modules and listeners called during a walk may create and destroy modules.
    std::vector<RecordPtr> snapshot;
    snapshot.reserve(m_vecRecords.size());
    for (const RecordPtr& record : m_vecRecords) {
        if (record)
            snapshot.push_back(record);
    }
    return snapshot;
}

std::vector<CGameModulesManager::RecordPtr> CGameModulesManager::Snapshot() const
{
    const SRecordsHold hold(m_mutexRecords);
    return SnapshotRecords();
}

std::shared_ptr<IGameModule> CGameModulesManager::ModuleIfListed(const RecordPtr& record) const
{
    const SRecordsHold hold(m_mutexRecords);
    return record->bBeingDestroyed || !IsListed(record) ? nullptr : record->spModule;
}

void CGameModulesManager::AnnounceLettingGo(SRecordsHold& hold, int messageId, const TKtvString<char>& eventName,
                                            long long gameId)
{
    // A hold nested in an outer one cannot let the mutex go; the outer scope's caller has accepted that.
    if (hold.IsNested()) {
        Announce(messageId, eventName, gameId);
        return;
    }
    hold.LetGo();
    Announce(messageId, eventName, gameId);
    hold.TakeAgain();
}

bool CGameModulesManager::IsListed(const RecordPtr& record) const
{
    return std::find(m_vecRecords.begin(), m_vecRecords.end(), record) != m_vecRecords.end();
}

CGameModulesManager::RecordPtr CGameModulesManager::FindLiveRecord(long long gameId) const
{
    for (const RecordPtr& record : m_vecRecords) {
        if (record && record->llGameId == gameId && record->spModule)
            return record;
    }
    return {};
}

void CGameModulesManager::Announce(int messageId, const TKtvString<char>& eventName, long long gameId)
{
    if (m_fnBroadcast)
        m_fnBroadcast(messageId, CKtvVariant(gameId));
    long long announcedId = gameId;
    DispatchEventWith(eventName, false, &announcedId);
}

int CGameModulesManager::DestroyGameModule(long long gameId, bool force, bool destroyWindow)
{
    // A frame's code (input handlers, animations) runs under its window's stage locks, under which neither the
    // records mutex nor a stage's removal may be waited for: the destruction is done at the frame's end, on the same
    // thread.
    if (CWindowMessageDeliveries* pFrame = CWindowMessageDeliveries::OfFrameOnThisThread()) {
        const std::shared_ptr<SLifeline> spLifeline = m_spLifeline;
        if (pFrame->DeferUntilFrameEnds([spLifeline, gameId, force, destroyWindow] {
                std::lock_guard<std::mutex> lock(spLifeline->mutex);
                if (CGameModulesManager* pManager = spLifeline->pManager)
                    pManager->DestroyGameModule(gameId, force, destroyWindow);
            }))
            return -1;
    }
    std::vector<SFinishing> vecFinishing;
    for (const RecordPtr& record : Snapshot()) {
        if (gameId != -1 && record->llGameId != gameId)
            continue;
        const std::shared_ptr<IGameModule> module = ModuleIfListed(record);
        // Asked with the records let go; the module may have had itself destroyed while it was asked.
        if (!module || (!force && !module->CanDestroy()))
            continue;
        SRecordsHold hold(m_mutexRecords);
        if (record->bBeingDestroyed || !record->spModule || !IsListed(record))
            continue;
        // Inside a scope that already holds the mutex nothing may wait: the destruction ends at once.
        SFinishing finishing{record, destroyWindow, nullptr, nullptr};
        if (hold.IsNested())
            DestroyRecord(hold, record, gameId, destroyWindow);
        else if (BeginDestroyRecord(hold, record, gameId, finishing))
            vecFinishing.push_back(std::move(finishing));
        if (gameId > 0)
            break;
    }
    // Without the mutex, which a delivery in progress may need: the module is let go of here, not at the end of
    // a delivery on the window's message thread.
    for (const SFinishing& finishing : vecFinishing)
        CompleteDestruction(finishing);
    return -1;
}

void CGameModulesManager::CompleteDestruction(const SFinishing& finishing)
{
    if (finishing.spDeliveries)
        finishing.spDeliveries->WaitUntilNotDelivering(finishing.pCallback);
    const SRecordsHold hold(m_mutexRecords);
    FinishDestroyRecord(finishing);
}

void CGameModulesManager::DestroyRecord(SRecordsHold& hold, const RecordPtr& record, long long announcedId,
                                        bool destroyWindow)
{
    SFinishing finishing{record, destroyWindow, nullptr, nullptr};
    if (BeginDestroyRecord(hold, record, announcedId, finishing))
        FinishDestroyRecord(finishing);
}

bool CGameModulesManager::BeginDestroyRecord(SRecordsHold& hold, const RecordPtr& record, long long announcedId,
                                             SFinishing& finishing)
{
    record->bBeingDestroyed = true;
    CStage* stage = record->pStage;
    IWindow* window = record->pWindow;
    if (stage) {
        stage->Lock();
        stage->SetInUse(false);
        stage->Unlock();
    }
    // Listed as finishing before the records are let go for the announcement: its stage, no longer in use, cannot
    // be claimed by a module created meanwhile.
    m_vecFinishing.push_back(record);
    AnnounceLettingGo(hold, ZRM_GAME_MODULE_DESTROYED, CEvent::EVENT_GAME_DESTROY, announcedId);
    // A listener may have had the window destroyed, which took the record (and the stage) with it.
    if (!IsListed(record)) {
        const auto it = std::find(m_vecFinishing.begin(), m_vecFinishing.end(), record);
        if (it != m_vecFinishing.end())
            m_vecFinishing.erase(it);
        return false;
    }
    if (window) {
        window->SetDisabledWindowMessageCallback(record->spModule, true);
        finishing.spDeliveries = window->GetMessageDeliveries();
        finishing.pCallback = record->spModule.get();
    }
    m_vecRecords.erase(std::find(m_vecRecords.begin(), m_vecRecords.end(), record));
    return true;
}

void CGameModulesManager::FinishDestroyRecord(const SFinishing& finishing)
{
    const auto it = std::find(m_vecFinishing.begin(), m_vecFinishing.end(), finishing.record);
    if (it != m_vecFinishing.end())
        m_vecFinishing.erase(it);
    ReleaseRecordStageAndWindow(finishing.record, finishing.bDestroyWindow);
}

void CGameModulesManager::ReleaseRecordStageAndWindow(const RecordPtr& record, bool destroyWindow)
{
    CStage* stage = record->pStage;
    IWindow* window = record->pWindow;
    // The manager's reference ends here; the module usually goes with it, while its stage still exists. A window
    // destroyed meanwhile has taken the module, the stage and itself already.
    record->spModule.reset();
    if (!window)
        return;
    if (window->GetStagesCount() == 1)
        window->Show(false);
    window->RemoveStage(stage);
    if (destroyWindow && window->GetStagesCount() == 0) {
        RemoveWindowEventListeners(window);
        if (m_pWindowsManager)
            m_pWindowsManager->DestroyWindow(window);
    }
}

bool CGameModulesManager::IsStageFinishing(const CStage* stage) const
{
    return std::any_of(m_vecFinishing.begin(), m_vecFinishing.end(),
                       [stage](const RecordPtr& record) { return record->pStage == stage; });
}

bool CGameModulesManager::GameReadyToUse(long long gameId)
{
    {
        const SRecordsHold hold(m_mutexRecords);
        const RecordPtr record = FindLiveRecord(gameId);
        if (!record)
            return false;
        record->bReady = true;
    }
    Announce(ZRM_GAME_MODULE_READY_TO_USE, GAME_READY, gameId);
    return true;
}

int CGameModulesManager::LoadGameModule(long long gameId, const IGameModule::ProgressFunction& progress, void* param)
{
    const std::shared_ptr<IGameModule> module = GetGameModuleInstance(gameId);
    if (!module)
        return -1;
    return module->Load(progress, param) ? 0 : 1;
}

std::shared_ptr<IGameModule> CGameModulesManager::GetGameModuleInstance(long long gameId)
{
    const SRecordsHold hold(m_mutexRecords);
    const RecordPtr record = FindLiveRecord(gameId);
    return record ? record->spModule : nullptr;
}

std::shared_ptr<IGameModule> CGameModulesManager::GetGameModuleInstanceByIndex(int index)
{
    const SRecordsHold hold(m_mutexRecords);
    if (index < 0 || static_cast<size_t>(index) >= m_vecRecords.size() || !m_vecRecords[index])
        return {};
    return m_vecRecords[index]->spModule;
}

IWindow* CGameModulesManager::GetGameModuleMainWindow(long long gameId)
{
    const SRecordsHold hold(m_mutexRecords);
    for (const RecordPtr& record : m_vecRecords) {
        if (record && record->llGameId == gameId)
            return record->pWindow;
    }
    return nullptr;
}

size_t CGameModulesManager::GetActiveGameModulesCount()
{
    const SRecordsHold hold(m_mutexRecords);
    return static_cast<size_t>(
        std::count_if(m_vecRecords.begin(), m_vecRecords.end(), [](const RecordPtr& record) { return !!record; }));
}

bool CGameModulesManager::HandleFrameworkMessage(IWindow* window, const CFrameworkMessage& message)
{
    const std::shared_ptr<IDisplayObject> target = message.LockTarget();
    bool called = false;
    int lastResult = IWindowMessageCallback::MESSAGE_PASSED_ON;
    for (const RecordPtr& record : Snapshot()) {
        std::shared_ptr<IGameModule> module;
        {
            const SRecordsHold hold(m_mutexRecords);
            if ((window && record->pWindow != window) || !IsListed(record))
                continue;
            module = record->spModule;
        }
        if (!module)
            continue;
        lastResult = module->OnMessage(target.get(), message.GetID(), message.GetData());
        called = true;
    }
    return called && lastResult == IWindowMessageCallback::MESSAGE_CONSUMED;
}

void CGameModulesManager::OnWindowDestroy(IWindow* window)
{
    // Announced once the records are let go, which a listener's thread may need.
    std::vector<long long> vecAnnounced;
    {
        const SRecordsHold hold(m_mutexRecords);
        for (const RecordPtr& record : SnapshotRecords()) {
            if (record->pWindow != window || !IsListed(record))
                continue;
            // A destruction already under way has announced the module; only the entry is left to empty.
            if (!record->bBeingDestroyed) {
                record->bBeingDestroyed = true;
                vecAnnounced.push_back(record->llGameId);
            }
            if (record->spModule)
                window->UnregisterWindowMessageCallback(record->spModule);
            const auto it = std::find(m_vecRecords.begin(), m_vecRecords.end(), record);
            if (it != m_vecRecords.end())
                it->reset();
            record->spModule.reset();
        }
        // Destructions waiting for a delivery: the window's threads have ended, and the module, the stage and the
        // window go now; the destruction finds nothing left to do.
        for (const RecordPtr& record : m_vecFinishing) {
            if (record->pWindow != window)
                continue;
            if (record->spModule)
                window->UnregisterWindowMessageCallback(record->spModule);
            record->spModule.reset();
            record->pWindow = nullptr;
            record->pStage = nullptr;
        }
        std::erase_if(m_vecFinishing, [](const RecordPtr& record) { return !record->pWindow; });
    }
    RemoveWindowEventListeners(window);
    for (long long gameId : vecAnnounced)
        Announce(ZRM_GAME_MODULE_DESTROYED, CEvent::EVENT_GAME_DESTROY, gameId);
}

void CGameModulesManager::OnWindowClose(IWindow* window, IEvent* event)
{
    // Asked with the records let go: a module's answer may wait for a thread of its own that needs them.
    for (const RecordPtr& record : Snapshot()) {
        const std::shared_ptr<IGameModule> module = ModuleIfListed(record);
        if (!module || record->pWindow != window)
            continue;
        if (!module->CanDestroy()) {
            if (event)
                event->StopImmediatePropagation();
            return;
        }
    }
}

} // namespace libzarn
