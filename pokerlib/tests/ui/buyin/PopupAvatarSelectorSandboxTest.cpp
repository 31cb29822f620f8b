// The identity picker's switch through the sandbox: a touch on a slot sends "setidentity" for that alias, a rule
// of the game service answers it, the answer goes into the real player profile table, and its update (108695)
// shows the new identity on the plate.

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>

#include "framework/displayobj/CDisplayObject.h"
#include "framework/displayobj/text/ITextField.h"
#include "pokerlib/app/PokerLibMessageIds.h"
#include "pokerlib/tests/services/xmpp/support/CSandboxSession.h"
#include "pokerlib/tests/support/CViewHarnessModule.h"
#include "pokerlib/tests/ui/buyin/support/CProfileDatabase.h"
#include "pokerlib/ui/buyin/CPopupAvatarSelector.h"

using namespace std::chrono_literals;
using ktvpokerlib::CPopupAvatarSelector;

namespace {

constexpr const char* SELECTOR_DEFINITION = R"({
    "type": "group", "id": "sel", "width": 200, "height": 120,
    "tag": {"objPatterns": {"plateTouchObj": "0", "nicknameText": "1", "avatarsContainer": "2"}},
    "children": [
        {"type": "group", "width": 150, "height": 30},
        {"type": "text", "width": 150, "height": 30},
        {"type": "group", "y": 30, "width": 150, "height": 30, "children": [
            {"type": "group", "width": 150, "height": 30, "tag": {"objPatterns": {"nicknameText": "0"}},
             "children": [{"type": "text", "width": 150, "height": 30}]}]}
    ]
})";

TEST(PopupAvatarSelectorSandboxTest, ASwitchAnsweredByTheServerReachesThePlate)
{
    ktvpokertest::CSandboxSession session;
    session.Login();
    ASSERT_TRUE(session.WaitForState(false, ktvpokerlib::connection::STATE_LOGGED_IN));
    const std::string strOwner = "identity-" + session.Resource();
    session.m_control.AddGameRules(R"([{"owner":")" + strOwner + R"(","from":")" + session.MasterJid() +
                                   R"(","action":"setidentity","answers":[{"json":{"tags":["setidentity","ok"],)"
                                   R"("payLoad":{"alias":"bob"}}}]}])");
    auto spDatabase = std::make_shared<ktvpokertest::CProfileDatabase>();
    spDatabase->m_token.SetToken(session.m_token);
    spDatabase->m_profile.SetBroadcastUpdateMessageId(CPopupAvatarSelector::ZRM_KTVPOKERLIB_PLAYER_PROFILE_UPDATED);
    spDatabase->m_profile.Update(ktvpokertest::ProfilePayload("ann", {"ann", "bob"}), "getplayerprofile");
    CKtvPokerLibApplicationFactory::SetAppDatabase(spDatabase);
    {
        ktvpokertest::CViewHarnessModule harness;
        auto spTree = harness.Build(SELECTOR_DEFINITION);
        ASSERT_NE(spTree, nullptr);
        auto spSelector = std::make_shared<CPopupAvatarSelector>();
        ASSERT_TRUE(spSelector->Create(harness.Find("sel"), nullptr));
        ASSERT_TRUE(spSelector->Show(true));
        const auto Text = [&](const char* pszPath) {
            auto* pField = static_cast<libzarn::ITextField*>(
                libzarn::CDisplayObject::GetChildByIndexPattern(spTree.get(), pszPath)
                    ->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_TEXT_FIELD));
            return std::string(pField->GetText().c_str());
        };
        ASSERT_EQ(Text("2/0/0"), "bob");

        EXPECT_EQ(spSelector->OnMessage(
                      libzarn::CDisplayObject::GetChildByIndexPattern(spTree.get(), "2/0").get(), 514, CKtvVariant()),
                  0);
        const auto vecRequests =
            session.m_control.GameRequests({{"from", session.MasterJid()}, {"action", "setidentity"}}, 1, 10s);
        ASSERT_EQ(vecRequests.size(), 1u);
        EXPECT_EQ(vecRequests[0].body, R"({"action":"setidentity","params":{"alias":"bob"}})");
        EXPECT_EQ(Text("1"), "ann") << "online: the plate waits for the profile";

        // The answer as the connection hands it on; the database's router would give it to the profile table.
        const auto AnswerData = [](const ktvpokertest::CMessageRecorder::SMessage& m) -> const CKtvVariant* {
            if (m.id != ktvpokerlib::ZRM_KTVPOKERLIB_XMPP_MESSAGE_RECEIVED || !m.payload.AsVariantPtr())
                return nullptr;
            const CKtvVariant* pFound = m.payload.AsVariantPtr()->GetFromMap("data");
            const CKtvVariant* pPayload = pFound ? pFound->GetFromMap("payLoad") : nullptr;
            return pPayload && pPayload->GetType() == CKtvVariant::Type::MAP && pPayload->KeyExists("alias") ? pFound
                                                                                                          : nullptr;
        };
        const auto vecAnswers = session.m_spRecorder->WaitUntil(
            [&](const ktvpokertest::CMessageRecorder::SMessage& m) { return AnswerData(m) != nullptr; });
        const CKtvVariant* pData = nullptr;
        for (const auto& message : vecAnswers) {
            if (!pData)
                pData = AnswerData(message);
        }
        ASSERT_NE(pData, nullptr);
        ASSERT_NE(pData->GetFromMap("payLoad"), nullptr);
        spDatabase->m_profile.Update(*pData->GetFromMap("payLoad"), "setidentity");
        ASSERT_TRUE(harness.Pump());
        spSelector->OnMessage(nullptr, CPopupAvatarSelector::ZRM_KTVPOKERLIB_PLAYER_PROFILE_UPDATED, CKtvVariant());
        EXPECT_EQ(Text("1"), "bob");
        EXPECT_EQ(Text("2/0/0"), "ann");
        spSelector.reset();
    }
    session.m_control.RemoveGameRules(strOwner);
}

} // namespace
