#pragma once
// Waits of the sandbox tests that lose the master stream: the server ends it and the client counts the loss (it
// reconnects some seconds later; what it sends meanwhile is queued on the dead stream and dropped at the login),
// then the login that follows, once the manager told it to the windows.

#include <gtest/gtest.h>

#include <chrono>
#include <cstddef>

#include "pokerlib/app/PokerLibMessageIds.h"
#include "pokerlib/services/xmpp/XmppConnectionStates.h"
#include "pokerlib/tests/services/xmpp/support/CSandboxSession.h"

namespace ktvpokertest {

// Ends the master stream at the server once its login was told, and waits for the client to count the loss; the
// number of logins told so far goes to nLoginsBefore.
inline ::testing::AssertionResult LoseMasterStream(CSandboxSession& session, size_t& nLoginsBefore)
{
    nLoginsBefore =
        session.m_spRecorder->WaitFor(ktvpokerlib::ZRM_KTVPOKERLIB_XMPP_USER_LOGGED_IN, 1, std::chrono::seconds(30))
            .size();
    if (nLoginsBefore == 0)
        return ::testing::AssertionFailure() << "the first login was never told";
    session.m_control.DropStream(session.MasterJid(), "");
    if (!session.WaitForState(false, ktvpokerlib::connection::STATE_RECONNECTING, std::chrono::seconds(30)))
        return ::testing::AssertionFailure() << "the client never counted the stream's loss";
    return ::testing::AssertionSuccess();
}

// Waits for the login after the loss, told to the windows after the connection's own state.
inline ::testing::AssertionResult AwaitMasterLoginAgain(CSandboxSession& session, size_t nLoginsBefore)
{
    const size_t nLogins = session.m_spRecorder
                               ->WaitFor(ktvpokerlib::ZRM_KTVPOKERLIB_XMPP_USER_LOGGED_IN, nLoginsBefore + 1,
                                         std::chrono::seconds(90))
                               .size();
    if (nLogins <= nLoginsBefore)
        return ::testing::AssertionFailure() << "the client did not log in again";
    return ::testing::AssertionSuccess();
}

} // namespace ktvpokertest
