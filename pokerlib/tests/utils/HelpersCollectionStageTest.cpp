// The helpers that touch display objects and the root window: definitions applied as a map or by the device's
// orientation, and the test message that travels like a server message.

#include <gtest/gtest.h>

#include "framework/displayobj/images/CQuad.h"
#include "framework/window/IWindow.h"
#include "pokerlib/app/PokerLibMessageIds.h"
#include "pokerlib/tests/support/CBroadcastWitness.h"
#include "pokerlib/tests/support/CFrameworkSuite.h"
#include "pokerlib/tests/support/CMessageRecorder.h"
#include "pokerlib/utils/CKtvPokerLibHelpersCollection.h"
#include "shared/json/KtvJsonFunctions.h"

using namespace ktvpokerlib;
using ktvpokertest::Json;
using H = CKtvPokerLibHelpersCollection;

namespace {

class HelpersCollectionStageTest : public ktvpokertest::CFrameworkSuite {};

TEST_F(HelpersCollectionStageTest, DefinitionsApplyAsAMapOrByTheLandscapeEntry)
{
    auto spQuad = libzarn::CQuad::Create();
    EXPECT_TRUE(H::ApplyObjectPropertiesFromDef(spQuad.get(), Json(R"({"x": 5, "y": 6})"), true));
    EXPECT_EQ(spQuad->GetPosX(), 5);
    EXPECT_TRUE(spQuad->GetVisible());
    // The desktop is landscape: the second entry, or the last of a shorter list.
    const CKtvVariant list = *Json(R"({"v": [{"x": 1}, {"x": 2}, {"x": 3}]})").GetFromMap("v");
    EXPECT_TRUE(H::ApplyObjectPropertiesFromDef(spQuad.get(), list, false));
    EXPECT_EQ(spQuad->GetPosX(), 2);
    const CKtvVariant single = *Json(R"({"v": [{"x": 9}]})").GetFromMap("v");
    EXPECT_TRUE(H::ApplyObjectPropertiesFromDef(spQuad.get(), single, false));
    EXPECT_EQ(spQuad->GetPosX(), 9);
    // Nothing to apply: false, and hidden when asked to show the outcome.
    EXPECT_FALSE(H::ApplyObjectPropertiesFromDef(spQuad.get(), CKtvVariant(5), true));
    EXPECT_FALSE(spQuad->GetVisible());
    EXPECT_FALSE(H::ApplyObjectPropertiesFromDef(spQuad.get(), Json("{}"), false));
    EXPECT_EQ(spQuad->GetPosX(), 9);
}

TEST_F(HelpersCollectionStageTest, TestMessageTravelsLikeAServerMessage)
{
    auto spRecorder = std::make_shared<ktvpokertest::CMessageRecorder>();
    libzarn::IWindow* pRoot = ktvpokertest::CHeadlessFramework::RootWindow();
    ASSERT_NE(pRoot, nullptr);
    pRoot->RegisterWindowMessageCallback(spRecorder);
    H::PostXmppTestMessage(CKtvVariant(5), "notify", "", false);
    H::PostXmppTestMessage(Json(R"({"a": 1})"), "", "", false);
    H::PostXmppTestMessage(Json(R"({"a": 1})"), "notify", "balance", true);
    const auto vecMessages = spRecorder->WaitFor(ZRM_KTVPOKERLIB_XMPP_MESSAGE_RECEIVED, 1);
    pRoot->UnregisterWindowMessageCallback(spRecorder);
    ASSERT_EQ(vecMessages.size(), 1u);
    const auto& spRecord = vecMessages[0].payload.AsVariantPtr();
    ASSERT_TRUE(spRecord);
    EXPECT_EQ(KtvJsonStringify(*spRecord, false),
              R"({"data":{"payLoad":{"a":1},"tags":["notify","balance"]},"handMsg":true,"tag":"notify"})");
}

} // namespace
