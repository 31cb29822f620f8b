#pragma once
// The base of the tiling managers: every tileable module the game modules manager reports ready gets a record in
// a set of linked modules, which is offered to the concrete manager's grid; destroyed modules leave their sets.
// Pools of sets and records are reused; everything about them and the grids is guarded by the tiler lock.

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "pokerlib/db/CKtvLifeToken.h"
#include "pokerlib/table/tiling/CTilingLinkedModuleSet.h"
#include "pokerlib/table/tiling/IKtvPokerGameModulesTilingManager.h"
#include "pokerlib/table/tiling/STilingLinkedModuleInfo.h"

namespace libzarn {
class CEventListener;
class CGameModulesManager;
class IEvent;
class IGameModule;
} // namespace libzarn

namespace ktvpokerlib {

class CKtvPokerGameModulesTilingManagerBase : public IKtvPokerGameModulesTilingManager {
public:
    // Listens to the boss's game modules manager from here on.
    CKtvPokerGameModulesTilingManagerBase();
    ~CKtvPokerGameModulesTilingManagerBase() override;
    CKtvPokerGameModulesTilingManagerBase(const CKtvPokerGameModulesTilingManagerBase&) = delete;
    CKtvPokerGameModulesTilingManagerBase& operator=(const CKtvPokerGameModulesTilingManagerBase&) = delete;

    int OnMessage(libzarn::IDisplayObject* pSender, int nId, const CKtvVariant& data) override;
    bool InitializeService(const CKtvVariant& config) override;
    void DestroyService() override;
    bool StartService() override;
    bool StopService() override;
    bool LinkGameModule(int64_t nGameId, int64_t nLinkedGameId) override;

    // The record of the module among the sets in use, or null.
    STilingLinkedModuleInfo* FindLinkedModuleInfoData(int64_t nGameId);
    STilingLinkedModuleInfo* FindLinkedModuleInfoData(const libzarn::IGameModule* pModule);
    CTilingLinkedModuleSet* FindLinkedModuleSet(int64_t nGameId);
    // A filled record for a live tileable module (in no set yet), or null.
    STilingLinkedModuleInfo* CreateLinkedModuleInfoData(int64_t nGameId);
    STilingLinkedModuleInfo* GetFreeLinkedModuleInfoStruct();
    void ReleaseModuleInfoStruct(STilingLinkedModuleInfo* pRecord);
    void LockTilerData() { m_mutexTiler.lock(); }
    void UnlockTilerData() { m_mutexTiler.unlock(); }

    // What the pools hold, for the managers' callers and tests.
    size_t GetSetPoolSize();
    int64_t GetSetsInUseCount();
    CTilingLinkedModuleSet* GetSetInPool(size_t nIndex);
    int64_t GetRecordsInUseCount();
    int32_t GetGridModuleCount();

protected:
    void OnGameReady(libzarn::IEvent* pEvent);
    void OnGameDestroyed(libzarn::IEvent* pEvent);
    // A module left a set that keeps others, and the set's window changed from pOldWindow (tiler lock held).
    virtual void OnLinkedSetWindowChanged(CTilingLinkedModuleSet* pSet, libzarn::IWindow* pOldWindow);
    // Whether modules shown in the root window are tiled too (they are the lobby where tables have windows).
    virtual bool TilesModulesOfRootWindow() const { return false; }

    // No ready or destroy event is handled from here on (a subclass's destructor calls it first).
    void StopFollowingModules() { m_life.End(); }
    libzarn::CGameModulesManager* GetModulesManager() const { return m_pModules; }

    // The sets in use, in pool order (tiler lock held).
    std::vector<CTilingLinkedModuleSet*> SetsInUse();

    std::recursive_mutex m_mutexTiler;

private:
    static int64_t EventGameId(libzarn::IEvent* pEvent);
    CTilingLinkedModuleSet* TakeFreeSet();
    void ReleaseSet(CTilingLinkedModuleSet* pSet);

    std::vector<std::unique_ptr<CTilingLinkedModuleSet>> m_vecSets;
    int64_t m_nSetsInUse = 0;
    std::vector<std::unique_ptr<STilingLinkedModuleInfo>> m_vecRecords;
    int64_t m_nRecordsInUse = 0;
    std::shared_ptr<libzarn::CEventListener> m_spReadyListener;
    std::shared_ptr<libzarn::CEventListener> m_spDestroyListener;
    libzarn::CGameModulesManager* m_pModules = nullptr;
    int32_t m_nGridModuleCount = 0;
    CKtvLifeToken m_life;
};

} // namespace ktvpokerlib
