#pragma once
// A table of requests sent over one sandbox session logged in for the whole suite: each one must be the single
// request of its action the connection sent since the one checked before, with the body and the address expected.

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "pokerlib/tests/services/xmpp/support/CSandboxSession.h"

namespace ktvpokertest {

template <typename TCase>
class TSandboxRequestSuite : public ::testing::TestWithParam<TCase> {
protected:
    // For SetUpTestSuite: the session logs in, over the monitor connection too when bMonitor.
    static void LogIn(bool bMonitor)
    {
        ms_pSession = new CSandboxSession();
        ms_pSession->Login();
        ASSERT_TRUE(ms_pSession->WaitForState(false, ktvpokerlib::connection::STATE_LOGGED_IN));
        if (bMonitor) {
            ASSERT_TRUE(ms_pSession->WaitForState(true, ktvpokerlib::connection::STATE_LOGGED_IN));
        }
    }
    static void TearDownTestSuite()
    {
        delete ms_pSession;
        ms_pSession = nullptr;
    }

    // The one request of the action from the JID since the last checked: its body as given, and its address the
    // token's JID of that logical key, or the JID as it is.
    static void ExpectSent(const std::string& strFrom, const char* pszAction, const char* pszBody,
                           const char* pszAddress)
    {
        const auto vecRecords = ms_pSession->m_control.GameRequests(
            {{"from", strFrom}, {"action", pszAction}, {"after", std::to_string(ms_nLastSeq)}}, 1,
            std::chrono::seconds(10));
        ASSERT_EQ(vecRecords.size(), 1u);
        ms_nLastSeq = vecRecords[0].seq;
        EXPECT_EQ(vecRecords[0].body, pszBody);
        const auto& jids = ms_pSession->m_state.jids;
        const auto it = jids.find(pszAddress);
        EXPECT_EQ(vecRecords[0].to, it != jids.end() ? it->second : std::string(pszAddress));
    }

    static inline CSandboxSession* ms_pSession = nullptr;
    static inline long ms_nLastSeq = 0;
};

} // namespace ktvpokertest
