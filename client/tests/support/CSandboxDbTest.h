#pragma once
// A test of the client database behind a live connection to the sandbox: the database and an XMPP connection manager
// registered with the library factory and on the root window, logged in as player 1 in a session of the test's own.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "client/db/CTalvekDB.h"
#include "client/tests/support/CScratchUserFolders.h"
#include "pokerlib/services/xmpp/CXmppConnectionManager.h"
#include "pokerlib/tests/platform/support/CHeadlessFramework.h"
#include "pokerlib/tests/support/CMessageRecorder.h"
#include "sandbox/support/CSandboxControl.h"
#include "sandbox/support/CSandboxState.h"

namespace ktvclienttest {

class CSandboxDbTest : public ::testing::Test {
protected:
    // Player 16, whom no other test logs in: the table scripts of other suites running at the same time send their
    // notices to every session of their hero, player 1, which would reach a database logged in as that player.
    static constexpr size_t PLAYER_INDEX = 15;

    // Logs in with the sandbox's token for player 16, its token data given this session's id and then whatever
    // fnTokenData adds. The session id, unique across the parallel test processes, is nSessionBase plus a count
    // of this process's; the game rules' owner is strName and the id.
    void Connect(const std::string& strName, unsigned nSessionBase,
                 const std::function<void(CKtvVariant& tokenData)>& fnTokenData = {});
    void TearDown() override;

    // Whether fnDone came true within the time (it is asked every 5 ms).
    static bool WaitUntil(const std::function<bool()>& fnDone,
                          std::chrono::milliseconds timeout = std::chrono::seconds(10));

    // Answers the action, when this test's connection sends it, with the JSON message (after nDelayMs).
    void Answer(const char* pszAction, const std::string& strJson, int nDelayMs = 0);
    // The requests of the action from this test's connection, once there are nAtLeast or the time is out.
    std::vector<ktvsandbox::SSandboxRecord> Requests(const char* pszAction, size_t nAtLeast,
                                                     std::chrono::milliseconds timeout);
    template <typename T>
    T* Table()
    {
        return ktvpokerlib::QueryAppDBTable<T>(*m_spDb);
    }

    ktvpokertest::CHeadlessFramework m_framework;
    ktvsandbox::CSandboxState m_state = ktvsandbox::CSandboxState::Load();
    ktvsandbox::CSandboxControl m_control{m_state};
    CScratchUserFolders m_folders;
    std::shared_ptr<CTalvekDB> m_spDb = std::make_shared<CTalvekDB>();
    std::shared_ptr<ktvpokertest::CMessageRecorder> m_spRecorder = std::make_shared<ktvpokertest::CMessageRecorder>();
    std::shared_ptr<ktvpokerlib::CXmppConnectionManager> m_spManager =
        std::make_shared<ktvpokerlib::CXmppConnectionManager>();
    unsigned m_nSessionId = 0;
    std::string m_strJid;
    std::string m_strOwner;
};

} // namespace ktvclienttest
