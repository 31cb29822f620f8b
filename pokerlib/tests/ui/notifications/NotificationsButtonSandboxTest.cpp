// The lobby's notifications button against the sandbox's game service: the counts a "getnotiscount" answer brings
// go through the real notifications list table, which reports them as 108710, and light the button while there
// are unread notifications; a count of 0 puts it out again.

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>

#include "pokerlib/app/PokerLibMessageIds.h"
#include "pokerlib/connection/PokerApiRequests.h"
#include "pokerlib/tests/services/xmpp/support/CSandboxSession.h"
#include "pokerlib/tests/support/CViewHarnessModule.h"
#include "pokerlib/tests/ui/notifications/support/CNotificationsListTestDatabase.h"
#include "pokerlib/ui/notifications/CKtvPokerNotificationsButton.h"

using namespace std::chrono_literals;
using ktvpokerlib::CKtvPokerNotificationsButton;

namespace {

// Sends a real count request for each case, picks the matching answer from the session's recorder
// and feeds its payload to the list table by hand, then checks the button's selection. The table
// turns the payload into the count message, which the harness delivers to the button when pumped.
// The session must be logged in and the database installed in the application factory before the
// button is bound. The inner scope ends the harness and the button before the factory is reset.
constexpr const char* BUTTON_LAYOUT = R"({"type": "group", "id": "buttonRoot", "width": 320, "height": 240,
    "children": [{"type": "group", "id": "lobbyOpenNotificationsListPopupButton", "x": 100, "y": 100, "width": 40,
        "height": 40, "visible": false, "touchable": true,
        "tag": {"colorNormalState": 4294967295, "colorSelectedState": 4294901760}, "children": [
            {"type": "image", "id": "lobbyOpenNotificationsListPopupButtonImage", "width": 40, "height": 40}]}]})";

// The payload of a "getnotiscount" answer with that unread count, as the connection handed it on.
const CKtvVariant* CountPayload(const ktvpokertest::CMessageRecorder::SMessage& m, int nUnread)
{
    // A recorded message may be of another kind or carry no variant, so both are checked before
    // the payload is opened.
    if (m.id != ktvpokerlib::ZRM_KTVPOKERLIB_XMPP_MESSAGE_RECEIVED || !m.payload.AsVariantPtr())
        return nullptr;
    const CKtvVariant* pData = m.payload.AsVariantPtr()->GetFromMap("data");
    const CKtvVariant* pPayload = pData ? pData->GetFromMap("payLoad") : nullptr;
    // The type is checked first because an answer's "payLoad" need not be a map.
    const CKtvVariant* pUnread = pPayload && pPayload->GetType() == CKtvVariant::Type::MAP
                                     ? pPayload->GetFromMap("unreadnotiscount")
                                     : nullptr;
    // A missing key gives null rather than counting as 0, which matters for the case that waits
    // for 0. The returned pointer points into the message, so the message has to outlive it.
    return pUnread && pUnread->AsInt() == nUnread ? pPayload : nullptr;
}

TEST(NotificationsButtonSandboxTest, TheServicesUnreadCountLightsTheButton)
{
    ktvpokertest::CSandboxSession session;
    session.Login();
    ASSERT_TRUE(session.WaitForState(false, ktvpokerlib::connection::STATE_LOGGED_IN));
    // The session's resource is part of the owner name, so removing the rules by owner takes away
    // those of this session.
    const std::string strOwner = "notiscount-" + session.Resource();
    auto spDatabase = std::make_shared<ktvpokertest::CNotificationsListTestDatabase>();
    // The table broadcasts count changes under an id that is set here. Without this the button
    // would not hear of them, as it listens for its own constant.
    spDatabase->m_list.SetBroadcastCountUpdateMessageId(
        CKtvPokerNotificationsButton::ZRM_KTVPOKERLIB_NOTIFICATIONS_COUNT_UPDATED);
    spDatabase->m_tokenData.SetMonitorPassword(session.m_state.monitorPassword);
    spDatabase->m_tokenData.SetToken(session.m_token);
    CKtvPokerLibApplicationFactory::SetAppDatabase(spDatabase);
    {
        ktvpokertest::CViewHarnessModule harness;
        ASSERT_NE(harness.Build(BUTTON_LAYOUT), nullptr);
        auto spButton = std::make_shared<CKtvPokerNotificationsButton>();
        ASSERT_TRUE(harness.Bind(spButton, "lobbyOpenNotificationsListPopupButton", nullptr));
        // The button starts hidden and comes up at log-in. The session's own log-in took place
        // before the button existed, so the message is posted again for it.
        harness.Post("", ktvpokerlib::ZRM_KTVPOKERLIB_XMPP_USER_LOGGED_IN);
        ASSERT_TRUE(harness.Pump());
        ASSERT_TRUE(spButton->GetVisible());

        // The order makes each case a change: 3 lights the button, 0 puts it out and 1 lights it
        // again. With 0 first, a button that ignores the count would pass that case.
        struct SCase {
            int nUnread;
            bool bSelected;
        } const cases[] = {{3, true}, {0, false}, {1, true}};
        for (const SCase& c : cases) {
            SCOPED_TRACE(c.nUnread);
            session.m_control.AddGameRules(
                R"([{"owner":")" + strOwner + R"(","from":")" + session.MasterJid() +
                R"(","action":"getnotiscount","times":1,"answers":[{"json":{"tags":["getnotiscount","ok"],)" +
                R"("payLoad":{"notiscount":5,"unreadnotiscount":)" + std::to_string(c.nUnread) + "}}}]}]");
            // Cleared before the request goes out, so that WaitUntil can't be satisfied by an
            // answer from an earlier case.
            session.m_spRecorder->Clear();
            ASSERT_TRUE(pokerapi::GetNotisCount());
            const CKtvVariant* pPayload = nullptr;
            const auto vecMessages = session.m_spRecorder->WaitUntil(
                [&](const ktvpokertest::CMessageRecorder::SMessage& m) { return CountPayload(m, c.nUnread) != nullptr; },
                20s);
            // Keeps the first match. The pointer refers to an element of vecMessages, which stays
            // in scope until the table has been updated below.
            for (const auto& message : vecMessages) {
                if (!pPayload)
                    pPayload = CountPayload(message, c.nUnread);
            }
            ASSERT_NE(pPayload, nullptr) << "no answer with the count";
            // What the database's router does with the answer: the table reports the counts to every window.
            spDatabase->m_list.UpdateNotisCount(*pPayload);
            ASSERT_TRUE(harness.Pump());
            EXPECT_EQ(spButton->GetSelectedState(), c.bSelected);
            session.m_control.RemoveGameRules(strOwner);
        }
        spButton.reset();
    }
    CKtvPokerLibApplicationFactory::Reset();
}

} // namespace
