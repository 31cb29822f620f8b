// The daily specials provider against the sandbox: its start asks the status service for the schedule (the next
// week too on a UTC Sunday), the answer fills the real daily-specials table as the database's router does, the
// table's 108736 reaches the provider through the root window, and today's event becomes active (111243, 109032).

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>

#include "framework/window/IWindow.h"
#include "pokerlib/tests/services/promotions/providers/dailyspecials/support/CDailySpecialsSuite.h"
#include "pokerlib/tests/services/promotions/providers/support/CProviderOnRootWindow.h"
#include "pokerlib/tests/services/xmpp/support/CSandboxSession.h"
#include "shared/json/KtvJsonFunctions.h"

using namespace std::chrono_literals;

namespace ktvpokertest {
namespace {

using Provider = ktvpokerlib::CDailySpecialsPromotionProvider;
using SMessage = CMessageRecorder::SMessage;

// Takes the provider from login in a live sandbox session to the announcement that today's event
// is active. The helper picks the getdailyspecials answer out of the recorded messages and gives
// null for anything else, so it serves both as the wait condition and as the lookup afterwards.
// The test plants the server's answer, starts the provider, hands the received payload to the
// daily table itself, then checks broadcasts, state and the request body. Rules and database are
// in place before the start and are removed after the provider's block has ended.
const CKtvVariant* DailySpecialsPayload(const SMessage& m)
{
    if (m.id != ktvpokerlib::ZRM_KTVPOKERLIB_XMPP_MESSAGE_RECEIVED || !m.payload.AsVariantPtr())
        return nullptr;
    const CKtvVariant* pData = m.payload.AsVariantPtr()->GetFromMap("data");
    const CKtvVariant* pTags = pData ? pData->GetFromMap("tags") : nullptr;
    const CKtvVariant* pFirst = pTags ? ktvpokerlib::dbread::At(*pTags, 0) : nullptr;
    if (!pFirst || ktvpokerlib::dbread::String(pFirst) != "getdailyspecials")
        return nullptr;
    return pData->GetFromMap("payLoad");
}

TEST(DailySpecialsProviderSandboxTest, TheServersScheduleMakesTodaysEventActive)
{
    CSandboxSession session;
    session.Login();
    ASSERT_TRUE(session.WaitForState(false, ktvpokerlib::connection::STATE_LOGGED_IN));
    const std::string strOwner = "dailyspecials-" + session.Resource();
    // Every day of the week is event 3, running around now, so the test holds whatever the UTC weekday.
    const int64_t nNow = ktvpokerlib::CDateTimeUtil::GetTimestamp();
    // The window opened 600 seconds ago and closes in an hour. Table type 9 is none of the 0, 1
    // and 2 that DailySpecialsProviderTest pairs with cash games, tournaments and queues; no game
    // data is supplied here, yet activation is expected.
    const std::string strDay = DayJson(3, 9, nNow - 600, nNow + 3600);
    std::string strWeek = "[";
    for (int n = 0; n < 7; ++n)
        strWeek += (n ? "," : "") + strDay;
    strWeek += "]";
    // Two equal weeks are sent, so the answer also fits a Sunday request for the next week. The
    // owner name contains the session's resource, which lets RemoveGameRules take away this run's
    // rule by name.
    session.m_control.AddGameRules(R"([{"owner":")" + strOwner + R"(","from":")" + session.MasterJid() +
                                   R"(","action":"getdailyspecials","answers":[{"json":{"tags":["getdailyspecials","ok"],)" +
                                   R"("payLoad":{"events":[)" + strWeek + "," + strWeek + "]}}}]}]");
    auto spDatabase = std::make_shared<CDailySpecialsTestDatabase>();
    spDatabase->token.SetMonitorPassword(session.m_state.monitorPassword);
    spDatabase->token.SetToken(session.m_token);
    CKtvPokerLibApplicationFactory::SetAppDatabase(spDatabase);
    {
        Provider provider;
        // Event 3 is configured under the id the schedule uses; its empty object names no
        // textures, so no load holds activation back.
        ASSERT_TRUE(provider.InitializePromotionProvider(Json(R"({"id": "dailyspecials", "icon": "ds", "promoTitle": "Daily", "events": {"3": {}}})")));
        auto spOnRoot = std::make_shared<CProviderOnRootWindow>(&provider);
        CHeadlessFramework::RootWindow()->RegisterWindowMessageCallback(spOnRoot);
        ASSERT_TRUE(provider.StartPromotionProvider());
        const auto vecSeen = session.m_spRecorder->WaitUntil(
            [](const SMessage& m) { return DailySpecialsPayload(m) != nullptr; }, 20s);
        const CKtvVariant* pPayload = nullptr;
        for (const auto& message : vecSeen)
            pPayload = pPayload ? pPayload : DailySpecialsPayload(message);
        ASSERT_NE(pPayload, nullptr);
        // Emptied before the update so that vecStarted holds what the schedule causes; pPayload
        // stays usable because it was taken from the local vecSeen.
        session.m_spRecorder->Clear();
        spDatabase->daily.Update(*pPayload); // what the database's router does; the table announces 108736
        const auto vecStarted = session.m_spRecorder->WaitUntil(
            [](const SMessage& m) { return m.id == ktvpokerlib::ZRM_KTVPOKERLIB_DAILY_SPECIALS_EVENT_STARTED; }, 20s);
        ASSERT_FALSE(vecStarted.empty());
        bool bActiveAnnounced = false;
        for (const auto& message : vecStarted)
            bActiveAnnounced = bActiveAnnounced ||
                               (message.id == ktvpokerlib::ZRM_KTVPOKERLIB_PROMOTION_ACTIVE_STATUS_CHANGED &&
                                KtvJsonStringify(message.payload, false) == R"({"active":true,"id":"dailyspecials"})");
        EXPECT_TRUE(bActiveAnnounced);
        EXPECT_EQ(provider.GetCurrentlyActiveEventId(), 3);
        EXPECT_TRUE(provider.IsPromotionProviderItemActive(nullptr));
        const auto vecRequests =
            session.m_control.GameRequests({{"from", session.MasterJid()}, {"action", "getdailyspecials"}}, 1, 10s);
        ASSERT_EQ(vecRequests.size(), 1u);
        const bool bSunday = ktvpokerlib::CDateTimeUtil::GetTodayDayOfTheWeek() == 0;
        // The comparison works both ways: "weeks" must be in the body on a Sunday and absent on
        // the other days.
        EXPECT_EQ(vecRequests[0].body.find("\"weeks\"") != std::string::npos, bSunday) << vecRequests[0].body;
        // The callback object was given the provider's raw address, so it leaves the root window
        // before the provider is destroyed.
        CHeadlessFramework::RootWindow()->UnregisterWindowMessageCallback(spOnRoot);
        provider.DestroyPromotionProvider();
    }
    session.m_control.RemoveGameRules(strOwner);
    CKtvPokerLibApplicationFactory::Reset();
}

} // namespace
} // namespace ktvpokertest
