#pragma once
// CKtvPokerHandHistoryExportService: appends the hands the server pushes ("hhfeed": Base64 of a zlib stream) to
// local text files on a feeder thread of its own, and requests, lists and downloads hand-history exports through
// pooled HTTP listeners. The exporter's state is guarded by one lock, the feeder's queue and folder by another.

#include <atomic>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <vector>

#include "pokerlib/db/CKtvLifeToken.h"
#include "pokerlib/services/export/IKtvPokerHandHistoryExportService.h"
#include "shared/sync/KtvSyncEvent.h"
#include "shared/variant/CKtvVariant.h"

class CKtvHttpListener2;
class CKtvObject;

namespace libzarn {
class IAnimateable;
class IJuggler;
}

namespace ktvpokerlib {

class IHttpListenerPoolService;
class IKtvCommonDBUserLocalSettingsTable;
class IKtvPokerTokenData;

class CKtvPokerHandHistoryExportService : public IKtvPokerHandHistoryExportService {
public:
    static constexpr int ZRM_KTVPOKERLIB_LOCAL_USER_SETTINGS_UPDATED = 108705;
    static constexpr int ZRM_KTVPOKERLIB_XMPP_USER_DISCONNECTED = 108992;
    static constexpr int ZRM_KTVPOKERLIB_XMPP_USER_LOGGED_IN = 108993;
    static constexpr int ZRM_KTVPOKERLIB_XMPP_MESSAGE_RECEIVED = 108996;
    static constexpr int ZRM_KTVPOKERLIB_HAND_HISTORY_EXPORT_REQUESTS_UPDATED = 108745;
    static constexpr int ZRM_KTVPOKERLIB_HAND_HISTORY_EXPORT_DOWNLOAD_PROGRESS = 108746;
    static constexpr int ZRM_KTVPOKERLIB_HAND_HISTORY_EXPORT_ERROR = 108747;
    static constexpr int ZRM_KTVPOKERLIB_HAND_HISTORY_EXPORT_COOLDOWN_RESET = 108748;
    static constexpr int ZRM_KTVPOKERLIB_SYSTEM_NOTIFICATION_SHOW = 110212;
    // The transfer result of a transfer this service aborted: not reported.
    static constexpr int TRANSFER_ABORTED = 42;
    // Inflating steps of this many bytes; a hand that inflates beyond the bound is not written at all.
    static constexpr size_t INFLATE_STEP_BYTES = 50;
    static constexpr size_t MAX_INFLATED_HAND_BYTES = 4u * 1024 * 1024;

    struct __SDownload__ {
        std::shared_ptr<CKtvHttpListener2> spListener;
        SDownloadProgress progress;
    };

    CKtvPokerHandHistoryExportService() = default;
    ~CKtvPokerHandHistoryExportService() override;
    CKtvPokerHandHistoryExportService(const CKtvPokerHandHistoryExportService&) = delete;
    CKtvPokerHandHistoryExportService& operator=(const CKtvPokerHandHistoryExportService&) = delete;

    // Always -1; nothing before the initialisation.
    int OnMessage(libzarn::IDisplayObject* pSender, int nId, const CKtvVariant& data) override;
    // False when the client configuration disables both the feeder and the exporter.
    bool InitializeService(const CKtvVariant& config) override;
    void DestroyService() override;
    // Starts the feeder thread; false before the initialisation or while it runs.
    bool StartService() override;
    // Ends the feeder thread, aborts every transfer (without failure notices) and empties the request list.
    bool StopService() override;

    bool IsFeederEnabled() override;
    bool IsFeederEnabledByUser() override;
    TKtvString<char> GetFeederFolder() override;
    bool IsExporterEnabled() override;
    TKtvString<char> GetExporterFolder() override;
    bool IsExportRequestAllowed() override;
    bool RequestExport(const TKtvString<char>& strGameType, uint64_t uPeriodStart, uint64_t uPeriodEnd) override;
    void GetExportRequests(std::vector<SDownloadRequestRecord>& vecRequests) override;
    bool DownloadExportResultFile(int32_t iRequestId) override;
    bool GetDownloadProgressData(int32_t iRequestId, SDownloadProgress& progress) override;
    TKtvString<char> GetDownloadDestinationFilepath(const TKtvString<char>& strFileUrl) override;

    virtual void CheckAndCreateDefaultOutputFolders();
    virtual void ThreadFunction();
    virtual bool FetchExportRequests();
    virtual void NotifyRequestsUpdated();
    virtual void ResetRequestCooldown(const CKtvVariant& argument);
    virtual void SendError(const CKtvVariant& error);
    virtual void HandleResponseError(int nHttpCode, const CKtvObject& answer);
    virtual bool ParseResponseData(const std::vector<unsigned char>& vecBytes, CKtvObject& answer);
    virtual void OnRequestExportCompleted(CKtvHttpListener2* pListener, int nHttpCode);
    virtual void OnRequestExportFailed(CKtvHttpListener2* pListener, int nTransferCode, int nHttpCode);
    virtual void OnGetExportsCompleted(CKtvHttpListener2* pListener, int nHttpCode);
    virtual void OnGetExportsFailed(CKtvHttpListener2* pListener, int nTransferCode, int nHttpCode);
    virtual void OnDownloadProgress(int32_t iRequestId, CKtvHttpListener2* pListener, long long llExpected,
                                    long long llReceived);
    virtual void OnDownloadCompleted(int32_t iRequestId, CKtvHttpListener2* pListener, int nHttpCode);
    virtual void OnDownloadError(int32_t iRequestId, CKtvHttpListener2* pListener, int nTransferCode, int nHttpCode);

    // One queued "hhfeed" message: the hand text appended to its file (what the feeder thread does per message).
    void HandleFeedMessage(const CKtvVariant& message);
    // The feeder file of a "hhfeed" payload, or empty when it names no usable file.
    TKtvString<char> GetFeederFilePath(const CKtvVariant& payLoad);
    // The hand text of a Base64 zlib stream, inflated in steps; false when it inflates beyond the bound.
    static bool InflateHandText(const TKtvString<char>& strBase64, std::string& strOut);
    // A file name the server gives is used only when it stays in its folder.
    static bool IsSafeFileName(const TKtvString<char>& strName);
    bool IsInitialized();
    bool IsRequestsListStale();

protected:
    virtual void Broadcast(int nId, const CKtvVariant& payload);
    virtual libzarn::IJuggler* GetRootJuggler();
    virtual TKtvString<char> GetDocumentsFolder();
    virtual void WriteLog(const TKtvString<char>& strLine);

private:
    static TKtvString<char> WithDelimiter(TKtvString<char> strFolder);
    TKtvString<char> DefaultFolder(const char* pszSubFolder);
    CKtvVariant CredentialsBody();
    std::shared_ptr<CKtvHttpListener2> LendListener();
    void HandleExportsAnswer(const CKtvObject& answer);
    void NotifyDownload(const char* pszBodyKey);
    static bool AppendToFile(const TKtvString<char>& strPath, const std::string& strText);

    // The flags are read by the views' and tables' threads too.
    std::atomic<bool> m_bInitialized{false};
    TKtvString<char> m_strCapiBase;
    std::recursive_mutex m_mtxFeeder;
    std::recursive_mutex m_mtxRequests;
    std::atomic<bool> m_bFeederEnabled{true};
    std::atomic<bool> m_bStoreHHLocally{false};
    TKtvString<char> m_strFeederFolder;
    std::unique_ptr<std::thread> m_pFeederThread;
    KtvEventT* m_hStopEvent = nullptr;
    KtvEventT* m_hDataEvent = nullptr;
    std::deque<CKtvVariant> m_dequeFeedMessages;
    std::atomic<bool> m_bExporterEnabled{true};
    TKtvString<char> m_strExporterFolder;
    bool m_bRequestsListStale = true;
    uint64_t m_uExportRequestTimeLimit = 0;
    std::shared_ptr<libzarn::IAnimateable> m_spDelayedCooldown;
    IKtvPokerTokenData* m_pTokenData = nullptr;
    IHttpListenerPoolService* m_pHttpListenerPool = nullptr;
    IKtvCommonDBUserLocalSettingsTable* m_pLocalSettings = nullptr;
    bool m_bRequestInProgress = false;
    SDownloadRequestRecord m_recCurrentRequest;
    std::vector<SDownloadRequestRecord> m_vecRequests;
    std::shared_ptr<CKtvHttpListener2> m_spRequestListener;
    std::shared_ptr<CKtvHttpListener2> m_spFetchListener;
    std::unordered_map<int32_t, __SDownload__> m_mapDownloads;
    // Last: listener and delayed callbacks run only while the service lives.
    CKtvLifeToken m_life;
};

} // namespace ktvpokerlib
