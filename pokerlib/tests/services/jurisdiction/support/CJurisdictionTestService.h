#pragma once
// A jurisdiction service whose broadcasts and log lines are kept and whose periodic timer runs on a juggler the
// caller advances; the helpers' database with a token (player id, session token, jurisdiction) that may be
// missing; the application object of UI view type 0. For tests and fuzz targets.

#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "framework/animation/CJuggler.h"
#include "pokerlib/app/CKtvPokerLibApp.h"
#include "pokerlib/services/jurisdiction/CKtvPokerJurisdictionService.h"
#include "pokerlib/tests/support/CFakeHelpersDatabase.h"
#include "pokerlib/tests/support/TBroadcastRecorder.h"

namespace ktvpokertest {

class CRecordingJurisdictionService : public TBroadcastRecorder<ktvpokerlib::CKtvPokerJurisdictionService> {
public:
    // No listener's answer may record into the members below while they go.
    ~CRecordingJurisdictionService() override { EndCallbacks(); }

    std::vector<int> Ids(size_t nAtLeast = 0, std::chrono::milliseconds quiet = std::chrono::milliseconds(0))
    {
        std::vector<int> vec;
        for (const auto& outcome : WaitFor(nAtLeast, quiet))
            vec.push_back(outcome.nId);
        return vec;
    }
    std::vector<std::string> LogLines()
    {
        std::lock_guard<std::mutex> lock(m_mutexLog);
        return m_vecLog;
    }

    std::shared_ptr<libzarn::CJuggler> m_spJuggler = std::make_shared<libzarn::CJuggler>();

protected:
    void WriteLog(const TKtvString<char>& strLine) override
    {
        std::lock_guard<std::mutex> lock(m_mutexLog);
        m_vecLog.emplace_back(strLine.c_str());
    }
    libzarn::IJuggler* GetRootJuggler() override { return m_spJuggler.get(); }

private:
    std::mutex m_mutexLog;
    std::vector<std::string> m_vecLog;
};

class CPlayerTokenData : public CJurisdictionTokenData {
public:
    TKtvString<char> GetPlayerID() override { return "4711"; }
    TKtvString<char> GetPassword() override { return "session-token"; }
};

class CJurisdictionDatabase : public CFakeHelpersDatabase {
public:
    bool QueryAppDBTable(const char* pszIID, void** ppTable) override
    {
        if (std::strcmp(pszIID, ktvpokerlib::IKtvPokerTokenData::IID) != 0)
            return CFakeHelpersDatabase::QueryAppDBTable(pszIID, ppTable);
        if (!m_bHasToken)
            return false;
        *ppTable = static_cast<ktvpokerlib::IKtvPokerTokenData*>(&m_player);
        return true;
    }
    CPlayerTokenData m_player;
    bool m_bHasToken = true;
};

// The application object with the UI view type 0 that the client has.
class CJurisdictionTestApp : public ktvpokerlib::CKtvPokerLibApp {
public:
    bool applicationDidFinishLaunching() override { return true; }
};

} // namespace ktvpokertest
