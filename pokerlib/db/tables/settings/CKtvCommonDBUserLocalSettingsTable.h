#pragma once
// This computer's settings in "cache:/local.dat": the user settings' behaviour without server, event or first-sync
// notice; an equal value of any kind is no change. A change is saved 5000 ms after the last one of a burst (at once
// on request or when no juggler takes the delay); whatever is unsaved when the table goes is written then.

#include <memory>
#include <mutex>

#include "framework/animation/IAnimateable.h"
#include "framework/events/CEventDispatcher.h"
#include "pokerlib/db/CKtvDBSettingsStore.h"
#include "pokerlib/db/CKtvLifeToken.h"
#include "pokerlib/db/tables/settings/IKtvCommonDBUserLocalSettingsTable.h"

namespace ktvpokerlib {

class CKtvCommonDBUserLocalSettingsTable : public IKtvCommonDBUserLocalSettingsTable, public libzarn::CEventDispatcher {
public:
    static constexpr long long SAVE_DELAY_MS = 5000;

    CKtvCommonDBUserLocalSettingsTable() = default;
    ~CKtvCommonDBUserLocalSettingsTable() override;

    bool QueryInterface(const char* pszIID, void** ppOut) override;
    bool GetValue(const TKtvString<char>& strKey, CKtvVariant& valueOut) override;
    bool GetValueRaw(const TKtvString<char>& strKey, CKtvVariant*& pValueOut) override;
    void SetValue(const TKtvString<char>& strKey, const CKtvVariant& value) override;
    bool RemoveKey(const TKtvString<char>& strKey) override;
    bool UpdateSettings(const CKtvVariant& changes, bool bImmediateSave) override;
    bool IsSyncedWithServerStorage() override { return false; }
    bool Initialize(const CKtvVariant& defaults, const TKtvString<char>& strPath) override;
    void SetBroadcastLoadedMessageId(int nId);
    void Save();
    bool UpdateMap(const CKtvVariant& source, CKtvVariant& destination);
    void ActivateDelayedSave();
    bool HasPendingSave();

private:
    CKtvDBSettingsStore m_store;
    std::mutex m_mtxPending;
    std::shared_ptr<libzarn::IAnimateable> m_spPendingSave;
    int m_nLoadedId = 0;
    CKtvLifeToken m_life;
};

} // namespace ktvpokerlib
