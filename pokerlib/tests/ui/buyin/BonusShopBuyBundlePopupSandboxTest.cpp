// The bundle purchase popup's requests as the sandbox's game service receives them: an opening without bundles
// asks for them, the service's answer fills the real bundles table, and three bundles bought are three separate
// "buybundle" requests for the same bundle.

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>

#include "pokerlib/app/PokerLibMessageIds.h"
#include "pokerlib/displayobject/sliders/CSlider.h"
#include "pokerlib/tests/services/xmpp/support/CSandboxSession.h"
#include "pokerlib/tests/support/CBroadcastWitness.h"
#include "pokerlib/tests/support/CViewHarnessModule.h"
#include "pokerlib/tests/ui/buyin/support/BundlePopupDefinition.h"
#include "pokerlib/tests/ui/buyin/support/CBundleDatabase.h"
#include "pokerlib/ui/buyin/CKtvPokerBonusShopBuyBundlePopup.h"

using namespace std::chrono_literals;
using Popup = ktvpokerlib::CKtvPokerBonusShopBuyBundlePopup;

namespace {

// Takes the bundle popup through a whole purchase over a sandbox session. A rule tells the game
// service how to answer "getbundles"; the first opening sends that request, and the test moves the
// answer from the recorder into the bundles table. The second opening then finds bundle 5, the
// slider sets the count to 3, and Submit sends the purchases. What the service received is read
// back through the session's control, filtered by this session's own address.
constexpr const char* BUNDLES_ANSWER = R"({"tags":["getbundles","ok"],"payLoad":{"bundles":[)"
                                       R"({"bundleid":5,"price":500,"items":[{"itemtype":"cgticket","reqturnover":50}]},)"
                                       R"({"bundleid":6,"price":200,"items":[{"itemtype":"ticket"}]}]}})";

// The payload of the first "getbundles" answer the connection handed on.
const CKtvVariant* BundlesPayload(const ktvpokertest::CMessageRecorder::SMessage& m)
{
    // The recorder holds messages of other kinds too, so each level is checked before the next is
    // read, and null simply means that this is not the answer looked for.
    if (m.id != ktvpokerlib::ZRM_KTVPOKERLIB_XMPP_MESSAGE_RECEIVED || !m.payload.AsVariantPtr())
        return nullptr;
    const CKtvVariant* pData = m.payload.AsVariantPtr()->GetFromMap("data");
    const CKtvVariant* pPayload = pData ? pData->GetFromMap("payLoad") : nullptr;
    return pPayload && pPayload->GetType() == CKtvVariant::Type::MAP && pPayload->KeyExists("bundles") ? pPayload
                                                                                                      : nullptr;
}

TEST(BonusShopBuyBundlePopupSandboxTest, BundlesComeFromTheServiceAndEachBundleBoughtIsOneRequest)
{
    ktvpokertest::CSandboxSession session;
    session.Login();
    ASSERT_TRUE(session.WaitForState(false, ktvpokerlib::connection::STATE_LOGGED_IN));
    // The owner's name is built from the session's resource and is what RemoveGameRules uses at
    // the end to take this rule out again.
    const std::string strOwner = "bundles-" + session.Resource();
    session.m_control.AddGameRules(R"([{"owner":")" + strOwner + R"(","from":")" + session.MasterJid() +
                                   R"(","action":"getbundles","answers":[{"json":)" + BUNDLES_ANSWER + "}]}]");
    auto spDatabase = std::make_shared<ktvpokertest::CBundleDatabase>();
    // The live session's credentials are put into the database before the popup can send anything.
    spDatabase->m_tokenData.SetMonitorPassword(session.m_state.monitorPassword);
    spDatabase->m_tokenData.SetToken(session.m_token);
    // At the answer's price of 500 for bundle 5, 2500 points buy 2500 / 500 = 5, the slider's
    // maximum checked below.
    spDatabase->m_balance.UpdateBonusPoints(ktvpokertest::Json(R"({"balance": 2500})"));
    CKtvPokerLibApplicationFactory::SetAppDatabase(spDatabase);
    {
        // The inner scope destroys the harness while the database is still installed in the
        // factory.
        ktvpokertest::CViewHarnessModule harness;
        ASSERT_NE(harness.Build(ktvpokertest::BundlePopupDefinition("bundle")), nullptr);
        auto spPopup = std::make_shared<Popup>();
        ASSERT_TRUE(harness.Bind(spPopup, "bundle", nullptr));
        spPopup->Open(5);
        EXPECT_FALSE(harness.Find("bundleButtonSubmit")->GetEnabled()) << "the bundle is not known yet";

        const auto vecAnswers = session.m_spRecorder->WaitUntil(
            [](const ktvpokertest::CMessageRecorder::SMessage& m) { return BundlesPayload(m) != nullptr; });
        // This will point into vecAnswers, so that vector has to stay alive until the table has
        // been updated.
        const CKtvVariant* pPayload = nullptr;
        for (const auto& message : vecAnswers) {
            if (!pPayload)
                pPayload = BundlesPayload(message);
        }
        ASSERT_NE(pPayload, nullptr);
        // What the database's router does with the answer.
        spDatabase->m_bundles.Update(*pPayload);
        // Closed first, so that the next Open is a new opening that looks the bundle up in the
        // filled table.
        ASSERT_TRUE(spPopup->Show(false));

        spPopup->Open(5);
        auto* pSlider = dynamic_cast<ktvpokerlib::CSlider*>(harness.Find("bundleSlider").get());
        ASSERT_NE(pSlider, nullptr);
        EXPECT_EQ(pSlider->GetMax(), 5);
        // Moving the slider is not enough: the popup's count follows once Pump has handled the
        // messages.
        pSlider->SetValue(3);
        ASSERT_TRUE(harness.Pump());
        ASSERT_EQ(spPopup->GetCount(), 3);
        harness.Post("bundleButtonSubmit", 514);
        ASSERT_TRUE(harness.Pump());
        EXPECT_FALSE(spPopup->GetVisible());

        // The requests travel through the service, so this waits up to 10 seconds for three of
        // them. Their bodies carry no count, which is why three bundles can be told only by three
        // equal requests.
        const auto vecRequests =
            session.m_control.GameRequests({{"from", session.MasterJid()}, {"action", "buybundle"}}, 3, 10s);
        ASSERT_EQ(vecRequests.size(), 3u);
        for (const auto& request : vecRequests) {
            EXPECT_EQ(request.body, R"({"action":"buybundle","params":{"bundleid":5}})");
        }
        // Asks for no minimum and does not wait, so it counts the "getbundles" requests that have
        // arrived by now.
        EXPECT_EQ(session.m_control.GameRequests({{"from", session.MasterJid()}, {"action", "getbundles"}}, 0, 0ms)
                      .size(),
                  1u)
            << "the second opening found the bundles";
        spPopup.reset();
    }
    session.m_control.RemoveGameRules(strOwner);
    CKtvPokerLibApplicationFactory::Reset();
}

} // namespace
