#pragma once
// The hand-history export service as its users find it by interface id: whether pushed hands are stored in local
// files, whether hand-history exports can be requested and downloaded, and where both go. The application
// registers no such service, so every lookup fails; the operations a user does not need answer nothing.

#include <cstdint>
#include <vector>

#include "pokerlib/services/IKtvPokerLibService.h"
#include "shared/text/TKtvString.h"

namespace ktvpokerlib {

class IKtvPokerHandHistoryExportService : public IKtvPokerLibService {
public:
    static constexpr const char* IID = "929f411e-5887-49ef-bc5a-b9d5378a1e45";

    // One export request as the service lists it.
    struct SDownloadRequestRecord {
        int32_t m_iId = 0;
        uint64_t m_uCreated = 0;
        uint64_t m_uPeriodStart = 0;
        uint64_t m_uPeriodEnd = 0;
        uint64_t m_uUpdated = 0;
        TKtvString<char> m_strGameType;
        TKtvString<char> m_strFileUrl;
        // "queued", "processing", "ready" or "failed".
        TKtvString<char> m_strStatus;
    };
    // A running download's bytes received and expected.
    struct SDownloadProgress {
        int64_t m_iDownloaded = 0;
        int64_t m_iTotal = 0;
    };

    virtual bool IsFeederEnabled() { return false; }
    // The feeder is enabled and the player chose to store the hands locally.
    virtual bool IsFeederEnabledByUser() { return false; }
    virtual TKtvString<char> GetFeederFolder() { return {}; }
    // Whether exports of the hand history can be requested and their files downloaded.
    virtual bool IsExporterEnabled() = 0;
    virtual TKtvString<char> GetExporterFolder() { return {}; }
    virtual bool IsExportRequestAllowed() { return false; }
    virtual bool RequestExport(const TKtvString<char>& /*strGameType*/, uint64_t /*uPeriodStart*/,
                               uint64_t /*uPeriodEnd*/)
    {
        return false;
    }
    // Replaces the vector's contents with the request list; a stale list starts a fetch and leaves it as it was.
    virtual void GetExportRequests(std::vector<SDownloadRequestRecord>& /*vecRequests*/) {}
    virtual bool DownloadExportResultFile(int32_t /*iRequestId*/) { return false; }
    virtual bool GetDownloadProgressData(int32_t /*iRequestId*/, SDownloadProgress& /*progress*/) { return false; }
    virtual TKtvString<char> GetDownloadDestinationFilepath(const TKtvString<char>& /*strFileUrl*/) { return {}; }
};

} // namespace ktvpokerlib
