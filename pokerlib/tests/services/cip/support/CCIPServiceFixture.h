/*
 * Gives each test its own sandbox path, under an owner name that goes both into the configured
 * base address and into the routes, so runs do not take each other's answers. A test sets a reply
 * with Answer and builds a service with Make; StartedWith does both, starts the service and waits
 * for the list's announcement. The fixture holds one service at a time, so a further Make ends the
 * previous one and the references to it. The recording service replaces the outgoing hooks by
 * lists that tests read as copies under a mutex.
 */
#pragma once
// A fixture that runs the casino games service against the sandbox's HTTPS service with the framework up: the
// helpers' database (token with player id, session token and jurisdiction; configuration), a real listener pool,
// and a service whose broadcasts, server requests, root-stage messages and log lines are kept.

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/services/cip/CKtvPokerCIPService.h"
#include "pokerlib/services/http/CHttpListenerPoolService.h"
#include "pokerlib/tests/services/jurisdiction/support/CJurisdictionTestService.h"
#include "pokerlib/tests/support/CFrameworkSuite.h"
#include "pokerlib/tests/support/PoolServiceQuery.h"
#include "pokerlib/tests/support/TBroadcastRecorder.h"
#include "sandbox/support/CSandboxControl.h"
#include "sandbox/support/CSandboxState.h"
#include "shared/http/CKtvHttpListener2.h"

namespace ktvpokertest {

class CRecordingCIPService : public TBroadcastRecorder<ktvpokerlib::CKtvPokerCIPService> {
public:
    // Both calls are made here, while the overrides and the record lists still exist; in the base
    // destructor a late callback would find them gone. A test may have stopped the service
    // already, so the result is ignored.
    ~CRecordingCIPService() override
    {
        EndCallbacks();
        StopService();
    }

    // The ids broadcast so far (waiting for at least nAtLeast).
    std::vector<int> Ids(size_t nAtLeast = 0)
    {
        std::vector<int> vec;
        for (const auto& outcome : WaitFor(nAtLeast, std::chrono::milliseconds(0)))
            vec.push_back(outcome.nId);
        return vec;
    }
    // "freespins", "balance" and "post <id> <text>" in the order they were asked for.
    std::vector<std::string> Requests()
    {
        std::lock_guard lock(m_mutexRecords);
        return m_vecRequests;
    }
    std::vector<std::string> LogLines()
    {
        std::lock_guard lock(m_mutexRecords);
        return m_vecLog;
    }

protected:
    void WriteLog(const TKtvString<char>& strLine) override { Record(m_vecLog, strLine.c_str()); }
    void RequestFreeSpins() override { Record(m_vecRequests, "freespins"); }
    void RequestBalance() override { Record(m_vecRequests, "balance"); }
    // One line for each message, with the buttons value last: id 7 with the text hi and buttons 3
    // gives "post 7 hi 3".
    void PostToRootStage(int nId, const CKtvVariant& payload) override
    {
        Record(m_vecRequests, "post " + std::to_string(nId) + " " +
                                  std::string(ktvpokerlib::dbread::String(ktvpokerlib::dbread::Find(payload, "text")).c_str()) +
                                  " " + std::to_string(ktvpokerlib::dbread::UInt(ktvpokerlib::dbread::Find(payload, "buttons"))));
    }

private:
    // Takes m_mutexRecords itself, so a caller must not already hold it: a std::mutex cannot be
    // locked twice by one thread.
    void Record(std::vector<std::string>& vec, const std::string& strEntry)
    {
        std::lock_guard lock(m_mutexRecords);
        vec.push_back(strEntry);
    }
    std::mutex m_mutexRecords;
    std::vector<std::string> m_vecRequests;
    std::vector<std::string> m_vecLog;
};

class CCIPServiceFixture : public CFrameworkSuite {
protected:
    void SetUp() override
    {
        CFrameworkSuite::SetUp();
        CKtvHttpListener2::SetGlobalCABundleFile(state.caFile);
        // The process id separates parallel runs, the counter repeated tests within one process:
        // process 812 and its second test give cip-812-2- and the test's name.
        static std::atomic<int> s_nRun{0};
        owner = "cip-" + std::to_string(getpid()) + "-" + std::to_string(++s_nRun) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name();
        spDatabase->m_config.m_values = CKtvVariant(CKtvVariant::VariantMap{});
        CKtvPokerLibApplicationFactory::SetAppDatabase(spDatabase);
        ASSERT_TRUE(pool.InitializeService(CKtvVariant()));
        OfferPoolService(pool);
        SetConfig("pokercapi", CKtvVariant(TKtvString<char>(state.httpsBase + "/t/" + owner)));
        spDatabase->m_player.m_strJurisdiction = "NL";
    }
    void TearDown() override
    {
        // The service goes first: its destructor stops it, which has to happen while the database
        // and the listener pool are still there.
        spService.reset();
        CKtvPokerLibApplicationFactory::Reset();
        pool.DestroyService();
        control.Call("DELETE", "/_sandbox/http/routes?owner=" + owner);
    }
    void SetConfig(const char* pszKey, const CKtvVariant& value)
    {
        spDatabase->m_config.m_values.AsMap()[pszKey] = std::make_shared<CKtvVariant>(value);
    }
    void SetConfigJson(const char* pszKey, const std::string& strJson)
    {
        CKtvVariant value;
        ktvpokerlib::dbread::ParseJsonText(strJson.c_str(), value);
        SetConfig(pszKey, value);
    }
    // Has to agree with the pokercapi value from SetUp, whose address ends in the same /t/ and
    // owner; a route under another path would not answer the service's request.
    std::string ListPath() const { return "/t/" + owner + "/" + ktvpokerlib::CKtvPokerCIPService::GAMES_LIST_PATH; }
    // The answer of every games-list request from now on, given as the route's members.
    void Answer(const std::string& strMembers)
    {
        // Removing the owner's routes first makes this a replacement. strMembers is spliced in as
        // it stands, so it has to be members without outer braces, for example "delayMs": 1500,
        // "json": {...}.
        control.Call("DELETE", "/_sandbox/http/routes?owner=" + owner);
        control.Call("POST", "/_sandbox/http/routes",
                     "{\"routes\":[{\"owner\":" + ktvsandbox::CSandboxControl::Quote(owner) +
                         ",\"method\":\"POST\",\"path\":" + ktvsandbox::CSandboxControl::Quote(ListPath()) + "," +
                         strMembers + "}]}");
    }
    // A service made from the services block (JSON), expecting the initialisation's result.
    CRecordingCIPService& Make(const std::string& strBlockJson = "{\"cipService\": {\"webGameModuleName\": \"cipTestWebGame\"}}",
                               bool bExpectInit = true)
    {
        spService = std::make_unique<CRecordingCIPService>();
        CKtvVariant block;
        ktvpokerlib::dbread::ParseJsonText(strBlockJson.c_str(), block);
        // A mismatch is reported without an early return, so a test of a refused configuration
        // gets the service back and can check that it does not start either.
        EXPECT_EQ(bExpectInit, spService->InitializeService(block));
        return *spService;
    }
    // A started service whose games list is the games array given (JSON), parsed and announced.
    CRecordingCIPService& StartedWith(const std::string& strGamesJson)
    {
        // The route comes before the start because the start itself sends the games-list request.
        Answer("\"json\": {\"games\": " + strGamesJson + "}");
        CRecordingCIPService& service = Make();
        EXPECT_TRUE(service.StartService());
        EXPECT_EQ(std::vector<int>{109012}, service.Ids(1)) << strGamesJson;
        return service;
    }
    static std::vector<std::string> Ids(const std::vector<ktvpokerlib::IKtvPokerCIPService::SGameEntry>& vec)
    {
        std::vector<std::string> ids;
        for (const auto& entry : vec)
            ids.emplace_back(entry.first.c_str());
        return ids;
    }

    ktvsandbox::CSandboxState state = ktvsandbox::CSandboxState::Load();
    ktvsandbox::CSandboxControl control{state};
    std::string owner;
    std::shared_ptr<CJurisdictionDatabase> spDatabase = std::make_shared<CJurisdictionDatabase>();
    ktvpokerlib::CHttpListenerPoolService pool;
    std::unique_ptr<CRecordingCIPService> spService;
};

} // namespace ktvpokertest
