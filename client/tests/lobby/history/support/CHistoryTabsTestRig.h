/*
 * Widens the hands list's doubles for the whole history page. CTabsDatabase answers for the
 * hand-history table and passes other ids down to CRigDatabase, and CSandboxTokenDatabase puts a
 * different token table in front of that chain. CHistoryTabsRig does its own registration instead
 * of building on CHandsListRig; both use the same static factory, so a test should hold one or the
 * other. The export service takes part only when a test passes one in, and it then reports what
 * the test stored in its public fields.
 */
#pragma once
// What the history page's tabs need around them in a test: the hands list's rig (configuration, token, settings,
// a scripted listener pool) plus a hand-history table that holds the hands a test names and, when a test asks,
// an export service fake with records, progress, a download folder under the build folder and its calls recorded.

#include <chrono>
#include <cstring>
#include <functional>
#include <thread>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "client/tests/lobby/history/support/CHandsListTestRig.h"
#include "pokerlib/db/tables/account/CKtvPokerTokenData.h"
#include "pokerlib/db/tables/tournaments/IKtvPokerDBHandHistoryTable.h"
#include "pokerlib/services/export/IKtvPokerHandHistoryExportService.h"

namespace handhistorytest {

// Only the set of ids has any effect. The other lookups answer as if nothing were stored (0, -1 or
// empty), and the message calls are ignored, so a hand becomes known by inserting its id into
// m_setHands and not by feeding messages.
class CHeldHandsTable : public ktvpokerlib::IKtvPokerDBHandHistoryTable {
public:
    uint64_t GetNextHandId(uint64_t) override { return 0; }
    uint64_t GetPreviousHandId(uint64_t) override { return 0; }
    // The second argument is ignored: a held id exists whatever is passed there.
    bool IsHandRecordExist(uint64_t nHandId, bool) override { return m_setHands.count(nHandId) != 0; }
    TKtvString<char> GetTableInstance(uint64_t) override { return {}; }
    uint64_t GetFirstHandIdByTableInstance(const TKtvString<char>&) override { return 0; }
    uint64_t GetLastHandIdByTableInstance(const TKtvString<char>&) override { return 0; }
    HistoryPtr GetHandHistoryMessageData(uint64_t) override { return {}; }
    CKtvObject GetHandMessage(uint64_t, uint32_t) override { return {}; }
    int32_t GetHandFlopIndex(uint64_t) override { return -1; }
    int32_t GetHandTurnIndex(uint64_t) override { return -1; }
    int32_t GetHandRiverIndex(uint64_t) override { return -1; }
    int32_t GetHandEndIndex(uint64_t) override { return -1; }
    uint32_t GetHistoryLength(uint64_t) override { return 0; }
    CKtvVariant GetStoredHandIds() override { return {}; }
    void OnHandMessage(const CKtvObject&) override {}
    bool AddBountyRevealMessage(uint64_t, const CKtvVariant&) override { return false; }
    void Reset() override { m_setHands.clear(); }
    void AddHandMessage(const CKtvObject&) override {}

    std::set<uint64_t> m_setHands;
};

class CTabsDatabase : public CRigDatabase {
public:
    bool QueryAppDBTable(const char* pszIID, void** ppTable) override
    {
        // Only the one new id is handled here. The base class answers the rest, including the
        // false for an unknown id.
        if (std::strcmp(pszIID, ktvpokerlib::IKtvPokerDBHandHistoryTable::IID) != 0)
            return CRigDatabase::QueryAppDBTable(pszIID, ppTable);
        *ppTable = static_cast<ktvpokerlib::IKtvPokerDBHandHistoryTable*>(&m_handHistory);
        return true;
    }
    CHeldHandsTable m_handHistory;
};

// The tabs' database with the token data of a sandbox login, for the tests that talk to the sandbox.
class CSandboxTokenDatabase : public CTabsDatabase {
public:
    bool QueryAppDBTable(const char* pszIID, void** ppTable) override
    {
        // Must come before the call to the base, which would answer this id with the fixed token
        // of CRigDatabase. That inherited token still exists but is not reached through this
        // query.
        if (std::strcmp(pszIID, ktvpokerlib::IKtvPokerTokenData::IID) == 0) {
            *ppTable = static_cast<ktvpokerlib::IKtvPokerTokenData*>(&m_realToken);
            return true;
        }
        return CTabsDatabase::QueryAppDBTable(pszIID, ppTable);
    }
    ktvpokerlib::CKtvPokerTokenData m_realToken;
};

// Polls until the condition holds or the time is up; the condition's last answer.
inline bool WaitUntil(const std::function<bool()>& fnDone,
                      std::chrono::milliseconds timeout = std::chrono::milliseconds(30000))
{
    // The steady clock keeps the deadline right when the system time is changed during the wait.
    const auto tpEnd = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < tpEnd) {
        if (fnDone())
            return true;
        // Pauses between checks so that other threads get to run; with the default limit that
        // means at most about 6000 checks. The condition runs on the calling thread and must bear
        // being repeated. One that blocks is not cut short by the timeout.
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // One more check after the deadline, so a condition that came true during the last pause still
    // counts, and a timeout of zero still asks once.
    return fnDone();
}

// Nothing is exported or downloaded: calls are noted in the vectors, and answers come from fields
// the test fills beforehand.
class CFakeExportService : public ktvpokerlib::IKtvPokerHandHistoryExportService {
public:
    struct SRequest {
        std::string strGameType;
        uint64_t uStart = 0;
        uint64_t uEnd = 0;
    };
    int OnMessage(libzarn::IDisplayObject*, int, const CKtvVariant&) override { return -1; }
    bool InitializeService(const CKtvVariant&) override { return true; }
    void DestroyService() override {}
    bool StartService() override { return true; }
    bool StopService() override { return true; }
    bool IsExporterEnabled() override { return true; }
    bool IsExportRequestAllowed() override { return m_bAllowed; }
    bool RequestExport(const TKtvString<char>& strGameType, uint64_t uStart, uint64_t uEnd) override
    {
        // Recorded before the answer is known, so a refused request counts too: with m_bAllowed
        // false, one call adds one entry and returns false.
        m_vecRequests.push_back({strGameType.c_str(), uStart, uEnd});
        return m_bAllowed;
    }
    // Replaces whatever the caller's vector held instead of adding to it.
    void GetExportRequests(std::vector<SDownloadRequestRecord>& vecRequests) override { vecRequests = m_vecRecords; }
    bool DownloadExportResultFile(int32_t iRequestId) override
    {
        // Starting a download creates no progress entry; the test must put one into m_mapProgress
        // under the same id.
        m_vecDownloads.push_back(iRequestId);
        return true;
    }
    bool GetDownloadProgressData(int32_t iRequestId, SDownloadProgress& progress) override
    {
        // An id without an entry returns false and leaves progress unchanged.
        const auto it = m_mapProgress.find(iRequestId);
        if (it == m_mapProgress.end())
            return false;
        progress = it->second;
        return true;
    }
    // The file name of the address inside the folder, as the service's own check keeps it.
    TKtvString<char> GetDownloadDestinationFilepath(const TKtvString<char>& strFileUrl) override
    {
        m_vecDestinationAsked.push_back(strFileUrl.c_str());
        const std::string strUrl = strFileUrl.c_str();
        // Takes the part after the last slash, so an address ending in /exports/hands.zip gives
        // hands.zip and one ending in a slash gives an empty name.
        const std::string strName = std::filesystem::path(strUrl).filename().string();
        // An empty name would yield the folder itself and ".." its parent, so both become
        // "export". With m_folder left unset the result is a relative path. The temporary string
        // lives until the return value has been built from its characters.
        return (m_folder / (strName.empty() || strName == ".." ? "export" : strName)).string().c_str();
    }

    std::filesystem::path m_folder;
    bool m_bAllowed = true;
    std::vector<SDownloadRequestRecord> m_vecRecords;
    std::map<int32_t, SDownloadProgress> m_mapProgress;
    std::vector<SRequest> m_vecRequests;
    std::vector<int32_t> m_vecDownloads;
    std::vector<std::string> m_vecDestinationAsked;
};

// Registers the database, the pool and, when given, the export service with the library for its lifetime.
class CHistoryTabsRig {
public:
    // The service is borrowed, not owned, and must outlive the rig. Without one, a query for it
    // returns false, as for any service this rig doesn't know.
    explicit CHistoryTabsRig(CFakeExportService* pExport = nullptr) : m_pExport(pExport)
    {
        m_spDatabase->m_mapConfig["pokercapi"] = CKtvVariant("https://hh157.test/api");
        CKtvPokerLibApplicationFactory::SetAppDatabase(m_spDatabase);
        CKtvPokerLibApplicationFactory::SetServiceQuery([this](const char* pszIID, void** ppService) {
            if (std::strcmp(pszIID, ktvpokerlib::IHttpListenerPoolService::IID) == 0) {
                *ppService = static_cast<ktvpokerlib::IHttpListenerPoolService*>(&m_pool);
                return true;
            }
            // The pointer is read at each query and not at registration, so a change to m_pExport
            // takes effect from the next query.
            if (m_pExport && std::strcmp(pszIID, ktvpokerlib::IKtvPokerHandHistoryExportService::IID) == 0) {
                *ppService = static_cast<ktvpokerlib::IKtvPokerHandHistoryExportService*>(m_pExport);
                return true;
            }
            return false;
        });
    }
    // The body runs before the members are destroyed, so the factory is reset while the pool that
    // the query points to still exists.
    ~CHistoryTabsRig() { CKtvPokerLibApplicationFactory::Reset(); }
    CHistoryTabsRig(const CHistoryTabsRig&) = delete;
    CHistoryTabsRig& operator=(const CHistoryTabsRig&) = delete;

    CScriptedListener& Listener() { return *m_pool.m_spListener; }

    // Held by its own type so that tests can reach m_handHistory and the configuration after
    // construction. The fixture adds its entries that way, and one with the same key replaces the
    // address set above.
    std::shared_ptr<CTabsDatabase> m_spDatabase = std::make_shared<CTabsDatabase>();
    CScriptedPool m_pool;
    CFakeExportService* m_pExport = nullptr;
};

} // namespace handhistorytest
