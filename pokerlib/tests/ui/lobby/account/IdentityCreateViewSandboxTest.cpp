// The identity creation view's requests as the sandbox records them: a new identity, one that replaces an
// alias, and a new avatar for the same alias, each sent on the player's submit over a logged-in connection.

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>

#include "framework/app/CBoss.h"
#include "framework/app/CDisplayObjectsCreator.h"
#include "framework/app/FrameworkMessageIds.h"
#include "framework/displayobj/text/IEditBox.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/displayobject/avatar/CKtvPokerAvatar.h"
#include "pokerlib/tests/services/xmpp/support/CSandboxSession.h"
#include "pokerlib/tests/support/CBroadcastWitness.h"
#include "pokerlib/tests/support/CFakeTextureServices.h"
#include "pokerlib/tests/support/CViewHarnessModule.h"
#include "pokerlib/tests/ui/lobby/account/support/CIdentityViewsFixture.h"
#include "pokerlib/ui/lobby/account/CKtvPokerLobbyIdentityCreateView.h"

using namespace std::chrono_literals;
using View = ktvpokerlib::CKtvPokerLobbyIdentityCreateView;

namespace {

// Holds the controls this test drives. The ids are the prefix "ic" plus a suffix, which is how the
// view finds them once it is bound under that prefix. Suggestion items, a clear button and a close
// button are left out, and Bind still has to succeed.
std::string Tree()
{
    const auto group = [](const char* pszSuffix) {
        return std::string(R"({"type": "group", "id": "ic)") + pszSuffix +
               R"(", "width": 20, "height": 20, "touchable": true})";
    };
    return R"({"type": "framelayout", "id": "ic", "layout_size": [320, 240], "children": [
        {"type": "ktvpokeravatar", "id": "icAvatar", "width": 40, "height": 40},
        {"type": "editbox", "id": "icAliasInput", "width": 100, "height": 20},
        {"type": "text", "id": "icInfoText", "width": 300, "height": 30},
        {"type": "listview", "id": "icAvatarsList", "layout_size": [200, 120]}, )" +
           group("ButtonSubmit") + "," + group("ButtonCancel") + "," + group("ButtonShuffle") + "]}";
}

TEST(IdentityCreateViewSandboxTest, SubmitsAreRecordedWithTheAliasTheAvatarAndTheAliasReplaced)
{
    ktvpokertest::CSandboxSession session;
    session.Login();
    // The submits below travel over this connection, so the test stops here unless the login has
    // completed.
    ASSERT_TRUE(session.WaitForState(false, ktvpokerlib::connection::STATE_LOGGED_IN));
    libzarn::CDisplayObjectsCreator* pCreator = libzarn::CBoss::GetInstance()->GetDisplayObjectsCreator();
    // The tree and the grid both use the avatar type, so it must be registered before the harness
    // builds anything. The check avoids registering it again when another test has done so.
    if (!pCreator->IsObjectRegisteredByType(ktvpokerlib::CKtvPokerAvatar::TYPE_NAME))
        pCreator->Register(ktvpokerlib::CKtvPokerAvatar::TYPE_NAME, &ktvpokerlib::CKtvPokerAvatar::CreateWithInit);
    ktvpokertest::CFakeTextureServices services;
    auto spDatabase = std::make_shared<ktvpokertest::CIdentityDatabase>();
    spDatabase->m_token.SetToken(session.m_token);
    // No avatar is locked and three creations remain, so neither a lock nor the limit can hold a
    // submit back. The player owns the aliases ann and bob and may choose from 601 to 603.
    spDatabase->m_profile.Update(
        ktvpokertest::Json(ktvpokertest::IdentityProfile({"ann", "bob"}, "601,602,603", "", "", 3, 0).c_str()),
        "getplayerprofile");
    CKtvPokerLibApplicationFactory::SetAppDatabase(spDatabase);
    // The expected parameters are split around the avatar id because the view picks that id itself
    // and it is known only at run time.
    struct SCase {
        const char* pszWhat;
        const char* pszReplace;
        const char* pszTyped; // null: the alias stays and the avatar is shuffled
        const char* pszAction;
        std::string strParams; // before the avatar id
        std::string strAfter;  // after it
    } const cases[] = {
        {"a new identity", "", "carl", "createidentity", R"("alias":"carl","avatarid":)", ""},
        {"an alias replaced", "bob", "dave", "createidentity", R"("alias":"dave","avatarid":)",
         R"(,"replacealias":"bob")"},
        {"a new avatar", "bob", nullptr, "changeavatar", R"("alias":"bob","avatarid":)", ""},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.pszWhat);
        ktvpokertest::CViewHarnessModule harness;
        ASSERT_NE(harness.Build(Tree()), nullptr);
        CKtvObject definitions =
            ktvpokertest::CViewHarnessModule::Definitions("{" + ktvpokertest::AvatarGridDefinitions() + "}");
        auto spView = std::make_shared<View>();
        ASSERT_TRUE(harness.Bind(spView, "ic", &definitions));
        // The alias must be set before Show, which opens the view either to edit that identity or,
        // with an empty string, to create a new one.
        spView->SetReplaceAlias(c.pszReplace);
        ASSERT_TRUE(spView->Show(true));
        ASSERT_TRUE(harness.Pump());
        // An alias is entered by setting the text and posting the change message, which makes the
        // view judge submit anew. Without a typed alias the shuffle supplies the change, as bob's
        // own avatar isn't among 601 to 603.
        if (c.pszTyped) {
            auto* pInput = static_cast<libzarn::IEditBox*>(
                harness.Find("icAliasInput")->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_EDIT_BOX));
            pInput->SetText(c.pszTyped);
            harness.Post("icAliasInput", libzarn::ZRM_EN_CHANGE);
        } else {
            harness.Post("icButtonShuffle", libzarn::ZRM_LCLICK_END);
        }
        ASSERT_TRUE(harness.Pump());
        ASSERT_TRUE(harness.Find("icButtonSubmit")->GetEnabled());
        // The id is read before the submit, while the view still shows the avatar that is about to
        // be sent.
        const int32_t nAvatar = spView->GetCurrentAvatarId();
        const ktvsandbox::CSandboxControl::Filters filters{{"from", session.MasterJid()}, {"action", c.pszAction}};
        // Two cases use the action "createidentity", so requests already recorded are counted
        // first. Otherwise the second case could be satisfied by the request of the first.
        const size_t nBefore = session.m_control.GameRequests(filters).size();
        harness.Post("icButtonSubmit", libzarn::ZRM_LCLICK_END);
        ASSERT_TRUE(harness.Pump());
        // Sending and recording happen elsewhere, so this waits up to ten seconds for one more
        // request than before.
        const auto vecRequests = session.m_control.GameRequests(filters, nBefore + 1, 10s);
        ASSERT_GT(vecRequests.size(), nBefore) << "the submit is recorded";
        // The whole body is compared as text, so the order of the keys matters as well. With
        // avatar 602 the second case expects
        // {"action":"createidentity","params":{"alias":"dave","avatarid":602,"replacealias":"bob"}}.
        EXPECT_EQ(vecRequests.back().body, std::string(R"({"action":")") + c.pszAction + R"(","params":{)" +
                                               c.strParams + std::to_string(nAvatar) + c.strAfter + "}}");
        spView.reset();
    }
    // The database is installed globally in the factory and must not remain there for later tests.
    CKtvPokerLibApplicationFactory::Reset();
}

} // namespace
