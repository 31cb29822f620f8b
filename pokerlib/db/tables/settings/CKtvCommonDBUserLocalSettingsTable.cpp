/*
 * Wraps a CKtvDBSettingsStore with change broadcasts and a save that waits for a burst of changes
 * to end. A write goes to the store first, and when the store reports no change, nothing is
 * broadcast or scheduled. The handle of the waiting save is shared by the callers and the delayed
 * call, so m_mtxPending guards it. The life token keeps a late call from touching a table that is
 * gone.
 */
#include "pokerlib/db/tables/settings/CKtvCommonDBUserLocalSettingsTable.h"

#include <cstring>
#include <utility>

#include "pokerlib/db/CKtvPokerDBAnnouncer.h"
#include "pokerlib/db/CKtvPokerDBScheduler.h"

namespace ktvpokerlib {

CKtvCommonDBUserLocalSettingsTable::~CKtvCommonDBUserLocalSettingsTable()
{
    // A delayed save running now finishes first and none starts afterwards; then changes not saved yet (waiting for
    // their delay, or after a failed save) are written.
    m_life.End();
    {
        // Declared before the lock, so it is destroyed after the unlock: the handle is released
        // while m_mtxPending is free.
        std::shared_ptr<libzarn::IAnimateable> spPending;
        std::lock_guard<std::mutex> lock(m_mtxPending);
        spPending = std::move(m_spPendingSave);
    }
    m_store.SaveIfUnsaved();
}

bool CKtvCommonDBUserLocalSettingsTable::QueryInterface(const char* pszIID, void** ppOut)
{
    if (!pszIID || !ppOut)
        return false;
    if (std::strcmp(pszIID, IKtvCommonDBUserLocalSettingsTable::IID) == 0) {
        *ppOut = static_cast<IKtvCommonDBUserLocalSettingsTable*>(this);
        return true;
    }
    if (std::strcmp(pszIID, libzarn::IEventDispatcher::IID) == 0) {
        *ppOut = static_cast<libzarn::IEventDispatcher*>(this);
        return true;
    }
    return false;
}

bool CKtvCommonDBUserLocalSettingsTable::Initialize(const CKtvVariant& defaults, const TKtvString<char>& strPath)
{
    m_store.Load(defaults, strPath);
    return true;
}

bool CKtvCommonDBUserLocalSettingsTable::GetValue(const TKtvString<char>& strKey, CKtvVariant& valueOut)
{
    return m_store.Get(strKey, valueOut);
}

bool CKtvCommonDBUserLocalSettingsTable::GetValueRaw(const TKtvString<char>& strKey, CKtvVariant*& pValueOut)
{
    return m_store.GetRaw(strKey, pValueOut);
}

void CKtvCommonDBUserLocalSettingsTable::SetValue(const TKtvString<char>& strKey, const CKtvVariant& value)
{
    if (!m_store.Set(strKey, value, false))
        return;
    // The broadcast is a map of the one changed key: setting "sound" to 0 sends {"sound": 0}, not
    // all settings.
    CKtvVariant change;
    change.AddToMap(strKey.c_str(), CKtvVariant().CopyFrom(value));
    CKtvPokerDBAnnouncer::Broadcast(m_nLoadedId, change);
    ActivateDelayedSave();
}

bool CKtvCommonDBUserLocalSettingsTable::RemoveKey(const TKtvString<char>& strKey)
{
    if (!m_store.Remove(strKey))
        return false;
    ActivateDelayedSave();
    return true;
}

bool CKtvCommonDBUserLocalSettingsTable::UpdateSettings(const CKtvVariant& changes, bool bImmediateSave)
{
    if (!m_store.Merge(changes))
        return false;
    {
        // The waiting save is dropped because one of the two branches below writes or schedules a
        // save that covers its changes too.
        std::shared_ptr<libzarn::IAnimateable> spCancelled;
        std::lock_guard<std::mutex> lock(m_mtxPending);
        spCancelled = std::move(m_spPendingSave);
    }
    CKtvPokerDBAnnouncer::Broadcast(m_nLoadedId, CKtvVariant().CopyFrom(changes));
    if (bImmediateSave)
        Save();
    else
        ActivateDelayedSave();
    return true;
}

void CKtvCommonDBUserLocalSettingsTable::SetBroadcastLoadedMessageId(int nId) { m_nLoadedId = nId; }

void CKtvCommonDBUserLocalSettingsTable::Save() { m_store.Save(); }

bool CKtvCommonDBUserLocalSettingsTable::UpdateMap(const CKtvVariant& source, CKtvVariant& destination)
{
    return CKtvDBSettingsStore::UpdateMap(source, destination);
}

// Each call restarts the delay: changes at 0, 2000 and 4000 ms give one save at about 9000 ms.
void CKtvCommonDBUserLocalSettingsTable::ActivateDelayedSave()
{
    const CKtvLifeToken::Weak life = m_life.GetWeak();
    std::shared_ptr<libzarn::IAnimateable> spCall = CKtvPokerDBScheduler::DelayCall(
        [this, life](const CKtvVariant&) {
            life.RunIfAlive([&] {
                {
                    // The handle is cleared in its own scope, so the file is written without
                    // m_mtxPending held and a change made meanwhile can schedule the next save.
                    std::lock_guard<std::mutex> lock(m_mtxPending);
                    m_spPendingSave.reset();
                }
                Save();
            });
        },
        SAVE_DELAY_MS);
    if (!spCall) {
        // No juggler takes the delay (no root window yet, or none any more): saved at once instead.
        Save();
        return;
    }
    // Like the cancelled handle in UpdateSettings, the old one must outlive the lock, hence this
    // order of declarations.
    std::shared_ptr<libzarn::IAnimateable> spReplaced;
    std::lock_guard<std::mutex> lock(m_mtxPending);
    // Replacing the handle cancels the earlier call: the save comes after the last change of a burst.
    spReplaced = std::exchange(m_spPendingSave, std::move(spCall));
}

bool CKtvCommonDBUserLocalSettingsTable::HasPendingSave()
{
    std::lock_guard<std::mutex> lock(m_mtxPending);
    return m_spPendingSave != nullptr;
}

} // namespace ktvpokerlib
