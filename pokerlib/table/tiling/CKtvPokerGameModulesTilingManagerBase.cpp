/*
 * Follows game modules from ready to destroyed and keeps each tileable one as a record inside a
 * set of linked modules. A ready event makes a record and a set and hands the set to the concrete
 * manager's grid; LinkGameModule adds further modules to an existing set; a destroy event undoes
 * this and returns record and set to their pools. In both pools the items in use form the front
 * part, counted by a separate number. The modules manager is called before the tiler lock is
 * taken, so state is looked up again once the lock is held.
 */
#include "pokerlib/table/tiling/CKtvPokerGameModulesTilingManagerBase.h"

#include <algorithm>

#include "framework/app/CBoss.h"
#include "framework/app/CGameModulesManager.h"
#include "framework/events/CEvent.h"
#include "framework/events/CEventListener.h"
#include "framework/events/IEvent.h"
#include "framework/window/IWindowsManager.h"
#include "pokerlib/table/tiling/IKtvTileableGameModule.h"

namespace ktvpokerlib {

namespace {

// Null when the boss, its windows manager or the root window does not exist.
libzarn::IWindow* RootWindow()
{
    libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance();
    libzarn::IWindowsManager* pWindows = pBoss ? pBoss->GetWindowsManager() : nullptr;
    return pWindows ? pWindows->GetRootWindow() : nullptr;
}

} // namespace

CKtvPokerGameModulesTilingManagerBase::CKtvPokerGameModulesTilingManagerBase()
{
    libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance();
    m_pModules = pBoss ? pBoss->GetGameModulesManager() : nullptr;
    // The listeners capture a raw this, so each body runs only through the weak life token; once
    // the destructor has ended the token, a late event does nothing.
    const CKtvLifeToken::Weak life = m_life.GetWeak();
    m_spReadyListener = libzarn::CEventListener::Create(libzarn::CGameModulesManager::GAME_READY,
                                                        [this, life](libzarn::IEvent* pEvent) {
                                                            life.RunIfAlive([&] { OnGameReady(pEvent); });
                                                        });
    m_spDestroyListener = libzarn::CEventListener::Create(libzarn::CEvent::EVENT_GAME_DESTROY,
                                                          [this, life](libzarn::IEvent* pEvent) {
                                                              life.RunIfAlive([&] { OnGameDestroyed(pEvent); });
                                                          });
    if (m_pModules) {
        m_pModules->AddEventListener(m_spReadyListener);
        m_pModules->AddEventListener(m_spDestroyListener);
    }
}

CKtvPokerGameModulesTilingManagerBase::~CKtvPokerGameModulesTilingManagerBase()
{
    // No listener body runs from here on; the dispatcher holds the listeners weakly.
    m_life.End();
    libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance();
    // m_pModules is a plain pointer fetched in the constructor. It is used here only if the boss
    // still reports the same manager, since otherwise it could point to one that has been
    // destroyed.
    if (m_pModules && pBoss && pBoss->GetGameModulesManager() == m_pModules) {
        m_pModules->RemoveEventListener(m_spReadyListener);
        m_pModules->RemoveEventListener(m_spDestroyListener);
    }
    m_spReadyListener.reset();
    m_spDestroyListener.reset();
}

int CKtvPokerGameModulesTilingManagerBase::OnMessage(libzarn::IDisplayObject*, int, const CKtvVariant&)
{
    return -1;
}

bool CKtvPokerGameModulesTilingManagerBase::InitializeService(const CKtvVariant&)
{
    return true;
}

void CKtvPokerGameModulesTilingManagerBase::DestroyService() {}

bool CKtvPokerGameModulesTilingManagerBase::StartService()
{
    return true;
}

bool CKtvPokerGameModulesTilingManagerBase::StopService()
{
    return true;
}

// The event's user data is read as a pointer to a long long id. A missing event or missing data
// gives -1, which OnGameReady turns away.
int64_t CKtvPokerGameModulesTilingManagerBase::EventGameId(libzarn::IEvent* pEvent)
{
    const auto* pId = pEvent ? static_cast<const long long*>(pEvent->GetUserData()) : nullptr;
    return pId ? static_cast<int64_t>(*pId) : -1;
}

void CKtvPokerGameModulesTilingManagerBase::OnGameReady(libzarn::IEvent* pEvent)
{
    const int64_t nGameId = EventGameId(pEvent);
    if (nGameId < 0 || !m_pModules)
        return;
    // The modules manager is asked before the tiler lock is taken, never under it.
    libzarn::IWindow* pWindow = m_pModules->GetGameModuleMainWindow(nGameId);
    {
        std::lock_guard<std::recursive_mutex> lock(m_mutexTiler);
        // A record already exists when the module was linked through LinkGameModule before it
        // became ready, or when ready is reported again. It then keeps its set, gets a window only
        // if it had none, and no second set is made.
        if (STilingLinkedModuleInfo* pRecord = FindLinkedModuleInfoData(nGameId)) {
            if (!pRecord->m_pWindow)
                pRecord->m_pWindow = pWindow;
            if (pRecord->m_pGameModule && pRecord->m_pTileableModule)
                OnLinkedModuleReady(pRecord->m_pSet);
            return;
        }
    }
    // Modules shown in the root window (the lobby) are not tiled, unless every module lives there.
    if (!pWindow || (pWindow == RootWindow() && !TilesModulesOfRootWindow()))
        return;
    // Null for a module that is gone or does not offer the tileable interface; such modules stay
    // outside the grid.
    STilingLinkedModuleInfo* pRecord = CreateLinkedModuleInfoData(nGameId);
    if (!pRecord)
        return;
    std::lock_guard<std::recursive_mutex> lock(m_mutexTiler);
    // A second ready report of the same module, handled meanwhile, already made its set.
    if (FindLinkedModuleInfoData(nGameId)) {
        // This record was never put in a set, so releasing it only wipes it and returns it to the
        // pool.
        ReleaseModuleInfoStruct(pRecord);
        return;
    }
    CTilingLinkedModuleSet* pSet = TakeFreeSet();
    pSet->AddModule(pRecord);
    // Counted before the grid is told, so a count read inside AddModuleToGrid includes the new
    // set.
    ++m_nGridModuleCount;
    AddModuleToGrid(pSet);
}

void CKtvPokerGameModulesTilingManagerBase::OnGameDestroyed(libzarn::IEvent* pEvent)
{
    const int64_t nGameId = EventGameId(pEvent);
    std::lock_guard<std::recursive_mutex> lock(m_mutexTiler);
    STilingLinkedModuleInfo* pRecord = FindLinkedModuleInfoData(nGameId);
    if (!pRecord || !pRecord->m_pSet)
        return;
    CTilingLinkedModuleSet* pSet = pRecord->m_pSet;
    // For the last module of a set the grid is told while record and set are still joined, so an
    // override can still find the set by game id. With other modules left the set stays in the
    // grid, and only a change of its window is reported.
    if (pSet->GetCount() <= 1) {
        --m_nGridModuleCount;
        RemoveModuleFromGrid(nGameId);
    } else {
        libzarn::IWindow* pOldWindow = pSet->GetWindow();
        pSet->RemoveModule(nGameId);
        if (pSet->GetWindow() != pOldWindow)
            OnLinkedSetWindowChanged(pSet, pOldWindow);
    }
    // Must come last: it wipes the record, and when the set has become empty it frees the set as
    // well.
    ReleaseModuleInfoStruct(pRecord);
}

void CKtvPokerGameModulesTilingManagerBase::OnLinkedSetWindowChanged(CTilingLinkedModuleSet*, libzarn::IWindow*) {}

// Returns a snapshot of pointers, so a caller's loop does not depend on the pool vector. The lock
// is recursive, which lets the lookups below call this while they hold it.
std::vector<CTilingLinkedModuleSet*> CKtvPokerGameModulesTilingManagerBase::SetsInUse()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutexTiler);
    std::vector<CTilingLinkedModuleSet*> vecSets;
    for (int64_t i = 0; i < m_nSetsInUse; ++i)
        vecSets.push_back(m_vecSets[static_cast<size_t>(i)].get());
    return vecSets;
}

STilingLinkedModuleInfo* CKtvPokerGameModulesTilingManagerBase::FindLinkedModuleInfoData(int64_t nGameId)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutexTiler);
    for (CTilingLinkedModuleSet* pSet : SetsInUse())
        if (STilingLinkedModuleInfo* pRecord = pSet->Find(nGameId))
            return pRecord;
    return nullptr;
}

STilingLinkedModuleInfo* CKtvPokerGameModulesTilingManagerBase::FindLinkedModuleInfoData(
    const libzarn::IGameModule* pModule)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutexTiler);
    if (!pModule)
        return nullptr;
    // The inner loop ends when Get returns null, which marks the end of the set.
    for (CTilingLinkedModuleSet* pSet : SetsInUse())
        for (size_t i = 0; STilingLinkedModuleInfo* pRecord = pSet->Get(i); ++i)
            if (pRecord->m_pGameModule == pModule)
                return pRecord;
    return nullptr;
}

CTilingLinkedModuleSet* CKtvPokerGameModulesTilingManagerBase::FindLinkedModuleSet(int64_t nGameId)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutexTiler);
    STilingLinkedModuleInfo* pRecord = FindLinkedModuleInfoData(nGameId);
    return pRecord ? pRecord->m_pSet : nullptr;
}

STilingLinkedModuleInfo* CKtvPokerGameModulesTilingManagerBase::CreateLinkedModuleInfoData(int64_t nGameId)
{
    if (!m_pModules)
        return nullptr;
    std::shared_ptr<libzarn::IGameModule> spModule = m_pModules->GetGameModuleInstance(nGameId);
    if (!spModule)
        return nullptr;
    void* pTileable = nullptr;
    // Both the answer and the pointer are checked, so a record is taken from the pool only for a
    // module that can be tiled.
    if (!spModule->QueryInterface(IKtvTileableGameModule::IID, &pTileable) || !pTileable)
        return nullptr;
    libzarn::IWindow* pWindow = m_pModules->GetGameModuleMainWindow(nGameId);
    STilingLinkedModuleInfo* pRecord = GetFreeLinkedModuleInfoStruct();
    pRecord->m_nModuleId = nGameId;
    // The record keeps a plain pointer and does not prolong the module's life; the destroy event
    // is what retires the record.
    pRecord->m_pGameModule = spModule.get();
    pRecord->m_pTileableModule = static_cast<IKtvTileableGameModule*>(pTileable);
    pRecord->m_pWindow = pWindow;
    return pRecord;
}

STilingLinkedModuleInfo* CKtvPokerGameModulesTilingManagerBase::GetFreeLinkedModuleInfoStruct()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutexTiler);
    // Indexes below m_nRecordsInUse are taken, the rest are free. With 3 records and 2 in use,
    // index 2 is handed out; with 3 in use a fourth is created. The vector holds unique_ptrs, so
    // growing it does not move the records others point to.
    if (m_nRecordsInUse >= static_cast<int64_t>(m_vecRecords.size()))
        m_vecRecords.push_back(std::make_unique<STilingLinkedModuleInfo>());
    return m_vecRecords[static_cast<size_t>(m_nRecordsInUse++)].get();
}

// Takes a record out of the pool's used part and out of its set, frees the set if that leaves it
// empty, then wipes the record. A record without a set is accepted too.
void CKtvPokerGameModulesTilingManagerBase::ReleaseModuleInfoStruct(STilingLinkedModuleInfo* pRecord)
{
    if (!pRecord)
        return;
    std::lock_guard<std::recursive_mutex> lock(m_mutexTiler);
    const auto itEnd = m_vecRecords.begin() + m_nRecordsInUse;
    auto it = std::find_if(m_vecRecords.begin(), itEnd, [pRecord](const auto& up) { return up.get() == pRecord; });
    if (it != itEnd) {
        // Swapping with the last used record keeps the used part unbroken: from A, B, C in use,
        // releasing A gives C, B in use and A free. Only the unique_ptrs trade places, so pointers
        // to C stay valid.
        std::iter_swap(it, itEnd - 1);
        --m_nRecordsInUse;
    }
    // Needs the record's set and module id, so it has to run before WipeData.
    if (CTilingLinkedModuleSet* pSet = pRecord->m_pSet) {
        pSet->RemoveModule(pRecord->m_nModuleId);
        if (pSet->GetCount() == 0)
            ReleaseSet(pSet);
    }
    pRecord->WipeData();
}

// Takes no lock itself; the caller holds the tiler lock. Works as the record pool does, reusing
// the first free set before creating one.
CTilingLinkedModuleSet* CKtvPokerGameModulesTilingManagerBase::TakeFreeSet()
{
    if (m_nSetsInUse >= static_cast<int64_t>(m_vecSets.size()))
        m_vecSets.push_back(std::make_unique<CTilingLinkedModuleSet>());
    return m_vecSets[static_cast<size_t>(m_nSetsInUse++)].get();
}

void CKtvPokerGameModulesTilingManagerBase::ReleaseSet(CTilingLinkedModuleSet* pSet)
{
    const auto itEnd = m_vecSets.begin() + m_nSetsInUse;
    auto it = std::find_if(m_vecSets.begin(), itEnd, [pSet](const auto& up) { return up.get() == pSet; });
    // A set that is already free is left alone, so the count cannot drop twice for it.
    if (it == itEnd)
        return;
    // The swap can change the order of the sets in use, so their positions in the pool are not
    // stable ids.
    std::iter_swap(it, itEnd - 1);
    pSet->WipeData();
    --m_nSetsInUse;
}

bool CKtvPokerGameModulesTilingManagerBase::LinkGameModule(int64_t nGameId, int64_t nLinkedGameId)
{
    CTilingLinkedModuleSet* pSet = nullptr;
    {
        std::lock_guard<std::recursive_mutex> lock(m_mutexTiler);
        STilingLinkedModuleInfo* pFirst = FindLinkedModuleInfoData(nGameId);
        // The first module must already be in a set and the second in none. Linking a module to
        // itself fails here too, because it is found as the second one.
        if (!pFirst || FindLinkedModuleInfoData(nLinkedGameId) || !pFirst->m_pSet)
            return false;
        pSet = pFirst->m_pSet;
    }
    // The record is made without the tiler lock: it asks the modules manager.
    STilingLinkedModuleInfo* pLinked = CreateLinkedModuleInfoData(nLinkedGameId);
    if (!pLinked)
        return false;
    std::lock_guard<std::recursive_mutex> lock(m_mutexTiler);
    // Meanwhile the first module may have gone, or the second been linked elsewhere.
    STilingLinkedModuleInfo* pFirst = FindLinkedModuleInfoData(nGameId);
    // The set pointer is compared as well, since the first module may have been moved to another
    // set while the lock was free. The unused record then goes back to the pool.
    if (!pFirst || pFirst->m_pSet != pSet || FindLinkedModuleInfoData(nLinkedGameId)) {
        ReleaseModuleInfoStruct(pLinked);
        return false;
    }
    // The grid count does not change: it counts sets, however many modules each holds.
    pSet->AddModule(pLinked);
    return true;
}

size_t CKtvPokerGameModulesTilingManagerBase::GetSetPoolSize()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutexTiler);
    return m_vecSets.size();
}

int64_t CKtvPokerGameModulesTilingManagerBase::GetSetsInUseCount()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutexTiler);
    return m_nSetsInUse;
}

// The index runs over the whole pool, free sets included; null past its end.
CTilingLinkedModuleSet* CKtvPokerGameModulesTilingManagerBase::GetSetInPool(size_t nIndex)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutexTiler);
    return nIndex < m_vecSets.size() ? m_vecSets[nIndex].get() : nullptr;
}

int64_t CKtvPokerGameModulesTilingManagerBase::GetRecordsInUseCount()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutexTiler);
    return m_nRecordsInUse;
}

int32_t CKtvPokerGameModulesTilingManagerBase::GetGridModuleCount()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutexTiler);
    return m_nGridModuleCount;
}

} // namespace ktvpokerlib
