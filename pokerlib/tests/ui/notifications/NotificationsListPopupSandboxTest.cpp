// The notifications list popup against the sandbox's game service: an opening asks for the list once (also when
// the lobby toggles during the slide), the answer fills the real notifications list table, and the three unread
// notifications are acknowledged in one request, not again when the same list is reported once more.

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>

#include "framework/animation/CJuggler.h"
#include "pokerlib/app/PokerLibMessageIds.h"
#include "pokerlib/connection/PokerApiRequests.h"
#include "pokerlib/tests/services/xmpp/support/CSandboxSession.h"
#include "pokerlib/tests/support/CBroadcastWitness.h"
#include "pokerlib/tests/support/CViewHarnessModule.h"
#include "pokerlib/tests/ui/notifications/support/CNotificationsListTestDatabase.h"
#include "pokerlib/ui/notifications/CKtvPokerNotificationsListPopup.h"

using namespace std::chrono_literals;
using ktvpokerlib::CKtvPokerNotificationsListPopup;
using ktvpokertest::NotisEntry;

namespace {

// The payload of a "getnotis" answer the connection handed on.
const CKtvVariant* NotisPayload(const ktvpokertest::CMessageRecorder::SMessage& m)
{
    if (m.id != ktvpokerlib::ZRM_KTVPOKERLIB_XMPP_MESSAGE_RECEIVED || !m.payload.AsVariantPtr())
        return nullptr;
    const CKtvVariant* pData = m.payload.AsVariantPtr()->GetFromMap("data");
    const CKtvVariant* pPayload = pData ? pData->GetFromMap("payLoad") : nullptr;
    return pPayload && pPayload->GetType() == CKtvVariant::Type::MAP && pPayload->KeyExists("notis") ? pPayload
                                                                                                     : nullptr;
}

TEST(NotificationsListPopupSandboxTest, AnOpeningAsksOnceAndAcknowledgesTheUnreadOnce)
{
    ktvpokertest::CSandboxSession session;
    session.Login();
    ASSERT_TRUE(session.WaitForState(false, ktvpokerlib::connection::STATE_LOGGED_IN));
    const std::string strOwner = "notis-" + session.Resource();
    const std::string strList = "[" + NotisEntry(31, 12, 6, 0) + "," + NotisEntry(32, 11, 6, 0) + "," +
                                NotisEntry(33, 20, 7, 1) + "," + NotisEntry(34, 13, 6, 0) + "]";
    session.m_control.AddGameRules(
        R"([{"owner":")" + strOwner + R"(","from":")" + session.MasterJid() +
        R"(","action":"getnotis","answers":[{"json":{"tags":["getnotis","ok"],"payLoad":{"notis":)" + strList +
        R"(}}}]},{"owner":")" + strOwner + R"(","from":")" + session.MasterJid() +
        R"(","action":"acknotis","answers":[{"json":{"tags":["acknotis","ok"],"payLoad":{}}}]}])");
    auto spDatabase = std::make_shared<ktvpokertest::CNotificationsListTestDatabase>();
    spDatabase->m_tokenData.SetMonitorPassword(session.m_state.monitorPassword);
    spDatabase->m_tokenData.SetToken(session.m_token);
    CKtvPokerLibApplicationFactory::SetAppDatabase(spDatabase);
    {
        ktvpokertest::CViewHarnessModule harness;
        ASSERT_NE(harness.Build(ktvpokertest::ListPopupLayout()), nullptr);
        CKtvObject definitions = ktvpokertest::CViewHarnessModule::Definitions(ktvpokertest::LIST_ROW_DEFINITIONS);
        auto spJuggler = std::make_shared<libzarn::CJuggler>();
        auto spPopup = std::make_shared<CKtvPokerNotificationsListPopup>();
        spPopup->SetJuggler(spJuggler);
        ASSERT_TRUE(harness.Bind(spPopup, ktvpokertest::LIST_POPUP_ID, &definitions));

        ASSERT_TRUE(spPopup->Show(true));
        EXPECT_FALSE(spPopup->Show(!spPopup->GetVisible())) << "the lobby's toggle during the opening slide";
        const auto vecAnswers = session.m_spRecorder->WaitUntil(
            [](const ktvpokertest::CMessageRecorder::SMessage& m) { return NotisPayload(m) != nullptr; });
        const CKtvVariant* pPayload = nullptr;
        for (const auto& message : vecAnswers) {
            if (!pPayload)
                pPayload = NotisPayload(message);
        }
        ASSERT_NE(pPayload, nullptr);
        // What the database's router does with the answer; the table reports the new list as 108709.
        spDatabase->m_list.Update(*pPayload);
        ASSERT_TRUE(harness.Pump());
        spJuggler->AdvanceTime(CKtvPokerNotificationsListPopup::ANIMATION_TIME);
        ASSERT_TRUE(harness.Pump());
        EXPECT_TRUE(spPopup->GetVisible());
        EXPECT_EQ(spDatabase->m_list.GetNotificationsCount(), 4);

        const auto vecAcks =
            session.m_control.GameRequests({{"from", session.MasterJid()}, {"action", "acknotis"}}, 1, 10s);
        ASSERT_EQ(vecAcks.size(), 1u);
        EXPECT_EQ(vecAcks[0].body, R"({"action":"acknotis","params":{"nid":[31,32,34]}})");
        // The same list reported again (as after the acknowledgement's count update) acknowledges nothing anew.
        spDatabase->m_list.Update(*pPayload);
        ASSERT_TRUE(harness.Pump());

        const auto vecLists =
            session.m_control.GameRequests({{"from", session.MasterJid()}, {"action", "getnotis"}}, 1, 10s);
        ASSERT_EQ(vecLists.size(), 1u);
        EXPECT_EQ(vecLists[0].body, R"({"action":"getnotis","params":{"amount":20}})");
        // A round trip after the last possible request: whatever the popup sent has reached the service.
        ASSERT_TRUE(pokerapi::GetNotisCount());
        session.m_control.GameRequests({{"from", session.MasterJid()}, {"action", "getnotiscount"}}, 1, 10s);
        EXPECT_EQ(session.m_control.GameRequests({{"from", session.MasterJid()}, {"action", "acknotis"}}, 0, 0ms)
                      .size(),
                  1u);
        EXPECT_EQ(session.m_control.GameRequests({{"from", session.MasterJid()}, {"action", "getnotis"}}, 0, 0ms)
                      .size(),
                  1u);
        spPopup.reset();
    }
    session.m_control.RemoveGameRules(strOwner);
    CKtvPokerLibApplicationFactory::Reset();
}

} // namespace
