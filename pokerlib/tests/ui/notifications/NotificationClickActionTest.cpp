// Which ids a click on outside content may send: the user-interface actions (the lobby, its views and popups, a
// table, a tournament lobby, a promotion, a configured link such as the cashier) and nothing else, so that a
// notification's data can neither pose as the connection, the login or a server message nor control modules.

#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "pokerlib/ui/notifications/CKtvNotificationClickAction.h"

using ktvpokerlib::CKtvNotificationClickAction;

namespace {

TEST(NotificationClickActionTest, OnlyTheUserInterfaceActionsAreAccepted)
{
    struct SCase {
        long long nId;
        bool bAccepted;
        const char* pszWhat;
    } const cases[] = {
        {110197, true, "the lobby's front page"},
        {110206, true, "a tournament lobby"},
        {111192, true, "a cash table"},
        {111274, true, "the tournament registration popup"},
        {110255, true, "a promotion"},
        {209200, true, "a configured link (the cashier)"},
        {210290, true, "the welcome screen"},
        {108992, false, "the disconnection notice"},
        {108993, false, "the logged-in notice"},
        {108994, false, "the master connection's state"},
        {108996, false, "a server message"},
        {109000, false, "a login ticket"},
        {109009, false, "a credential login"},
        {109010, false, "an operator cookie"},
        {108196, false, "a module's close"},
        {108197, false, "closing every table"},
        {109204, false, "a table's exit"},
        {108692, false, "a database change"},
        {210343, false, "any address in the in-app browser"},
        {110212, false, "another system notification"},
        {4108, false, "a framework notice"},
        {0, false, "nothing"},
        {-110197, false, "a negative id"},
        {110197LL + (1LL << 32), false, "an id beyond the range that wraps onto an accepted one"},
        {LLONG_MAX, false, "the largest"},
    };
    for (const SCase& c : cases)
        EXPECT_EQ(CKtvNotificationClickAction::IsAcceptedId(c.nId), c.bAccepted) << c.pszWhat << " (" << c.nId << ")";
}

TEST(NotificationClickActionTest, ARefusedIdSendsNothingAndIsLoggedOnce)
{
    testing::internal::CaptureStderr();
    EXPECT_FALSE(CKtvNotificationClickAction::Send(111253, CKtvVariant(), false, nullptr));
    EXPECT_FALSE(CKtvNotificationClickAction::Send(111253, CKtvVariant(), false, nullptr));
    const std::string strLog = testing::internal::GetCapturedStderr();
    const std::string strLine = "message id 111253 is refused";
    const size_t nFirst = strLog.find(strLine);
    ASSERT_NE(nFirst, std::string::npos) << strLog;
    EXPECT_EQ(strLog.find(strLine, nFirst + 1), std::string::npos) << "logged once: " << strLog;
}

} // namespace
