#pragma once
// A tournament monitor whose root-window posts and client-log lines are kept for the test and whose monitor
// connection is logged in when the test says so; and the server requests of a test, recorded instead of sent.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "pokerlib/connection/PokerApiRequests.h"
#include "pokerlib/services/tournaments/CKtvPokerTournamentMonitorService.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/tests/support/CFakeHelpersDatabase.h"
#include "shared/json/KtvJsonFunctions.h"
#include "shared/variant/CKtvObject.h"

namespace ktvpokertest {

class CRecordingTournamentMonitor : public ktvpokerlib::CKtvPokerTournamentMonitorService {
public:
    struct SPost {
        int nId = 0;
        CKtvVariant payload;
    };

    CRecordingTournamentMonitor() = default;
    // No listener's answer may record into the members below while they go.
    ~CRecordingTournamentMonitor() override { EndCallbacks(); }
    CRecordingTournamentMonitor(const CRecordingTournamentMonitor&) = delete;
    CRecordingTournamentMonitor& operator=(const CRecordingTournamentMonitor&) = delete;

    std::vector<SPost> Posts()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_vecPosts;
    }
    std::vector<int> PostIds()
    {
        std::vector<int> vec;
        for (const SPost& post : Posts())
            vec.push_back(post.nId);
        return vec;
    }
    std::vector<std::string> LogLines()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_vecLog;
    }
    void ClearRecords()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_vecPosts.clear();
        m_vecLog.clear();
    }
    // Waits until the predicate holds over the posts (generous deadline); answers whether it did.
    template <typename Pred>
    bool WaitForPosts(Pred pred, std::chrono::seconds deadline = std::chrono::seconds(20))
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_cv.wait_for(lock, deadline, [&] { return pred(m_vecPosts); });
    }
    // Delivers every 109015 posted so far until the list is applied (109034), as the root window would.
    void DeliverParseDone()
    {
        for (size_t i = 0; i < 100000; ++i) {
            const std::vector<SPost> vecPosts = Posts();
            if (i >= vecPosts.size())
                return;
            if (vecPosts[i].nId == ZRM_KTVPOKERLIB_TOURNAMENT_MONITOR_PARSE_DONE)
                OnMessage(nullptr, vecPosts[i].nId, vecPosts[i].payload);
        }
    }

    std::atomic<bool> m_bMonitorLoggedIn{true};

protected:
    void PostToRootWindow(int nId, const CKtvVariant& payload) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_vecPosts.push_back({nId, payload});
        m_cv.notify_all();
    }
    void WriteClientLog(const TKtvString<char>& strLine) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_vecLog.emplace_back(strLine.c_str());
        m_cv.notify_all();
    }
    bool IsMonitorConnectionLoggedIn() override { return m_bMonitorLoggedIn; }

private:
    std::mutex m_mutex;
    std::condition_variable m_cv;
    std::vector<SPost> m_vecPosts;
    std::vector<std::string> m_vecLog;
};

// A tournaments table that keeps every update it is given (payload, sub-kind, time), from any thread.
class CRecordingTournamentsTable : public CFakeTournamentsTable {
public:
    struct SUpdate {
        CKtvVariant payload;
        TKtvString<char> strSubKind;
        double dTime = 0;
    };
    void Update(const CKtvVariant& payload, const TKtvString<char>& strSubKind, double dTime) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_vecUpdates.push_back({payload, strSubKind, dTime});
    }
    std::vector<SUpdate> Updates()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_vecUpdates;
    }

private:
    std::mutex m_mutex;
    std::vector<SUpdate> m_vecUpdates;
};

// The helpers' database with the recording tournaments table in place of the plain one.
class CMonitorDatabase : public CFakeHelpersDatabase {
public:
    bool QueryAppDBTable(const char* pszIID, void** ppTable) override
    {
        if (std::strcmp(pszIID, ktvpokerlib::IKtvPokerDBTournamentsDataTable::IID) != 0)
            return CFakeHelpersDatabase::QueryAppDBTable(pszIID, ppTable);
        *ppTable = static_cast<ktvpokerlib::IKtvPokerDBTournamentsDataTable*>(&m_recording);
        return true;
    }
    CRecordingTournamentsTable m_recording;
};

// Registers a new monitor database with the factory for its lifetime.
class CScopedMonitorDatabase {
public:
    CScopedMonitorDatabase() : m_spDatabase(std::make_shared<CMonitorDatabase>())
    {
        CKtvPokerLibApplicationFactory::SetAppDatabase(m_spDatabase);
    }
    ~CScopedMonitorDatabase() { CKtvPokerLibApplicationFactory::Reset(); }
    CScopedMonitorDatabase(const CScopedMonitorDatabase&) = delete;
    CScopedMonitorDatabase& operator=(const CScopedMonitorDatabase&) = delete;

    CMonitorDatabase* operator->() { return m_spDatabase.get(); }

private:
    std::shared_ptr<CMonitorDatabase> m_spDatabase;
};

// Every request as "action params to" (params as compact JSON), in order; any thread.
class CMonitorRequestLog {
public:
    CMonitorRequestLog()
    {
        pokerapi::helpers::SetRequestSink([this](const CKtvObject& request, const TKtvString<char>& strTo, bool) {
            CKtvVariant action;
            CKtvVariant params;
            request.GetParameter("action", action);
            request.GetParameter("params", params);
            std::lock_guard<std::mutex> lock(m_mutex);
            m_vecRequests.push_back(std::string(action.AsString().c_str()) + " " +
                                    KtvJsonStringify(params, false).c_str() + " " + strTo.c_str());
            return true;
        });
    }
    ~CMonitorRequestLog() { pokerapi::helpers::SetRequestSink({}); }
    CMonitorRequestLog(const CMonitorRequestLog&) = delete;
    CMonitorRequestLog& operator=(const CMonitorRequestLog&) = delete;

    std::vector<std::string> Take()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        std::vector<std::string> vec;
        vec.swap(m_vecRequests);
        return vec;
    }

private:
    std::mutex m_mutex;
    std::vector<std::string> m_vecRequests;
};

} // namespace ktvpokertest
