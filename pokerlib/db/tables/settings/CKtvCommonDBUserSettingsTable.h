#pragma once
// The player's settings in "cache:/settings.dat", synchronised with the operator's settings service once a player
// logged in: downloaded and merged at each new platform token, uploaded with every save only after a download
// succeeded (so defaults never overwrite the server's copy), the platform token sent to https addresses only.
// Changes are announced (broadcast and event, outside the lock) and saved 5000 ms after the last of a burst (at once
// when no juggler takes the delay; what is unsaved when the table goes is written to the file then); only the answer
// of the current request acts, and keys changed here after it was sent keep their newer local values; no callback
// runs once the table is gone.

#include <atomic>
#include <memory>
#include <mutex>
#include <set>

#include "framework/animation/IAnimateable.h"
#include "framework/events/CEventDispatcher.h"
#include "pokerlib/db/CKtvDBSettingsStore.h"
#include "pokerlib/db/CKtvLifeToken.h"
#include "pokerlib/db/IKtvPokerAppDB.h"
#include "pokerlib/db/tables/settings/IKtvCommonDBUserSettingsTable.h"
#include "shared/variant/CKtvObject.h"

class CKtvHttpListener2;

namespace ktvpokerlib {

class CKtvCommonDBUserSettingsTable : public IKtvCommonDBUserSettingsTable, public libzarn::CEventDispatcher {
public:
    static constexpr long long SAVE_DELAY_MS = 5000;

    // The owner (may be null) gives the token data and the app configuration.
    explicit CKtvCommonDBUserSettingsTable(IKtvPokerAppDB* pOwner = nullptr) : m_pOwner(pOwner) {}
    ~CKtvCommonDBUserSettingsTable() override;
    CKtvCommonDBUserSettingsTable(const CKtvCommonDBUserSettingsTable&) = delete;
    CKtvCommonDBUserSettingsTable& operator=(const CKtvCommonDBUserSettingsTable&) = delete;

    bool QueryInterface(const char* pszIID, void** ppOut) override;
    bool GetValue(const TKtvString<char>& strKey, CKtvVariant& valueOut) override;
    bool GetValueRaw(const TKtvString<char>& strKey, CKtvVariant*& pValueOut) override;
    void SetValue(const TKtvString<char>& strKey, const CKtvVariant& value) override;
    bool RemoveKey(const TKtvString<char>& strKey) override;
    bool UpdateSettings(const CKtvVariant& changes, bool bImmediateSave) override;
    bool IsSyncedWithServerStorage() override { return m_bSynced.load(); }
    bool Initialize(const CKtvVariant& defaults, const TKtvString<char>& strPath) override;
    // Credentials from the token data, the service's base from "gettoken", then the download.
    virtual bool InitializeWithPokerToken();
    void SetBroadcastLoadedMessageId(int nId) { m_nLoadedId.store(nId); }
    // Writes the file, and uploads the whole map once synchronised.
    virtual void Save(const CKtvVariant& unused = CKtvVariant());
    bool RequestFromServer();
    bool ResetCredentials();
    static bool UpdateMap(const CKtvVariant& source, CKtvVariant& destination);
    void ActivateDelayedSave();
    // The settings service's outcomes, on the listener's worker thread; another listener's are ignored.
    void OnHttpOperationCompleted(CKtvHttpListener2* pListener, int nHttpCode);
    void OnHttpOperationError(CKtvHttpListener2* pListener, int nTransferCode, int nHttpCode);
    // Applies a download answer's body as a successful download does (the fuzzer and tests).
    void ApplyServerAnswer(const TKtvString<char>& strBody);

    // No server callback or delayed save runs from here on (one running is waited for). A derived table calls it
    // first in its own destructor, before its parts go and while its overrides are still the ones called.
    void EndCallbacks() { m_life.End(); }
    bool HasPendingSave();
    // Files written and uploads sent so far.
    uint64_t GetSaveCount() const { return m_nSaves.load(); }
    uint64_t GetUploadCount() const { return m_nUploads.load(); }
    int64_t GetLastSaveLockNanoseconds() const { return m_store.GetLastSaveLockNanoseconds(); }

protected:
    // After the first successful download of a credentials' life.
    virtual void OnServerSettingsSyncedFirstTimeNotify() {}

private:
    void Announce(const CKtvVariant& changes);
    std::shared_ptr<CKtvHttpListener2> Post(const char* pszPath, const TKtvString<char>& strBody);
    void CancelPendingSave();
    // Keys set, merged or removed here since the current download was requested: newer than the server's copy.
    void NoteLocalChange(const TKtvString<char>& strKey);
    void NoteLocalChanges(const CKtvVariant& changes);
    // The server's settings without the keys changed here since the request; true when some were held back.
    bool WithoutLocalChanges(const CKtvVariant& serverSettings, CKtvVariant& kept);

    IKtvPokerAppDB* const m_pOwner;
    CKtvDBSettingsStore m_store;
    std::atomic<int> m_nLoadedId{0};
    std::atomic<bool> m_bSyncEnabled{false};
    std::atomic<bool> m_bSynced{false};
    std::atomic<uint64_t> m_nSaves{0};
    std::atomic<uint64_t> m_nUploads{0};
    // Credentials, the service's base and the requests in flight.
    std::mutex m_mtxServer;
    CKtvObject m_credentials;
    TKtvString<char> m_strBase;
    std::shared_ptr<CKtvHttpListener2> m_spDownload;
    std::shared_ptr<CKtvHttpListener2> m_spUpload;
    std::mutex m_mtxPending;
    std::shared_ptr<libzarn::IAnimateable> m_spPendingSave;
    std::mutex m_mtxLocalChanges;
    std::set<TKtvString<char>> m_setChangedSinceRequest;
    CKtvLifeToken m_life;
};

} // namespace ktvpokerlib
