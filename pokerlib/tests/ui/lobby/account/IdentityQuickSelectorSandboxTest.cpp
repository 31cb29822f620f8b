// The identity badge's switch through the sandbox: a touch on another identity in the open popup sends
// "setidentity" for that alias over a logged-in connection, the game service's default rules answer it with the
// alias, the answer goes into the real player profile table and the badge shows the new identity; touches that
// only ask for the creation view send nothing.

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "framework/animation/CJuggler.h"
#include "framework/app/CBoss.h"
#include "framework/app/CDisplayObjectsCreator.h"
#include "framework/app/FrameworkMessageIds.h"
#include "framework/displayobj/text/ITextField.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/app/PokerLibMessageIds.h"
#include "pokerlib/connection/PokerApiRequests.h"
#include "pokerlib/displayobject/avatar/CKtvPokerAvatar.h"
#include "pokerlib/tests/services/xmpp/support/CSandboxSession.h"
#include "pokerlib/tests/support/CFakeTextureServices.h"
#include "pokerlib/tests/support/CViewHarnessModule.h"
#include "pokerlib/tests/ui/lobby/account/support/CIdentityViewsFixture.h"
#include "pokerlib/ui/lobby/account/CKtvPokerLobbyIdentityQuickSelector.h"

using namespace std::chrono_literals;
using Selector = ktvpokerlib::CKtvPokerLobbyIdentityQuickSelector;

namespace {

// The tree gets this many item slots, numbered 0 to 2. The limit of 3 set below counts the current
// identity too, so slots 0 and 1 are the ones that can be filled.
constexpr int ITEMS = 3;

// A selector whose slides run on a juggler the test advances.
class CTestSelector : public Selector {
public:
    libzarn::IJuggler* GetSlideJuggler() const override { return m_spJuggler.get(); }
    // The tree sets a slide time of 300, so one call with 1000 carries a running slide past its
    // end.
    void Advance(long long nMs) { m_spJuggler->AdvanceTime(nMs); }

private:
    // Built after the Selector base and released before it, so the override above cannot serve the
    // base's constructor or destructor.
    std::shared_ptr<libzarn::CJuggler> m_spJuggler = std::make_shared<libzarn::CJuggler>();
};

// Builds the layout as JSON text. Every id starts with "qs", the same prefix the test gives to
// Bind and puts before the suffixes it touches.
std::string SelectorTree()
{
    const auto group = [](const std::string& strSuffix) {
        return R"({"type": "group", "id": "qs)" + strSuffix + R"(", "width": 20, "height": 20, "touchable": true})";
    };
    std::string strItems;
    for (int i = 0; i < ITEMS; ++i) {
        const std::string n = std::to_string(i);
        // For i = 0 this appends qsIdentityContainer0, qsIdentityAvatar0, qsIdentityAddButton0,
        // qsIdentityAlias0 and qsIdentityEditButton0. The comma leads because the items follow the
        // animation cover in the same list.
        strItems += "," + group("IdentityContainer" + n) + R"(, {"type": "ktvpokeravatar", "id": "qsIdentityAvatar)" +
                    n + R"(", "width": 20, "height": 20}, )" + group("IdentityAddButton" + n) +
                    R"(, {"type": "text", "id": "qsIdentityAlias)" + n + R"(", "width": 80, "height": 10}, )" +
                    group("IdentityEditButton" + n);
    }
    // The items end up as siblings of qsPopup, not as its children, so the popup's own visible
    // flag says nothing about theirs.
    return R"({"type": "framelayout", "id": "qs", "layout_size": [320, 240], "children": [
        {"type": "group", "id": "qsCurrentIdentityContainer"},
        {"type": "ktvpokeravatar", "id": "qsCurrentAvatar", "width": 40, "height": 40, "touchable": true},
        {"type": "text", "id": "qsCurrentAlias", "width": 80, "height": 10},
        )" + group("CurrentIdentityOpenedIndicator") + "," + group("CurrentIdentityContainerExtraTouchContainer") + "," +
           group("CurrentIdentityEditButton") + "," + group("CurrentIdentityAliasHilghlight") + "," +
           R"({"type": "framelayout", "id": "qsPopup", "layout_size": [300, 200], "layout_gravity": "left|bottom",
            "layout_marginBottom": -1.0, "visible": false, "tag": {"slideAnimationTime": 300}}, )" +
           group("PopupAnimationCover") + strItems + "]}";
}

std::string Text(ktvpokertest::CViewHarnessModule& harness, const char* pszId)
{
    auto* pField = static_cast<libzarn::ITextField*>(
        harness.Find(pszId)->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_TEXT_FIELD));
    return pField ? std::string(pField->GetText().c_str()) : "<none>";
}

// The game service's default answers for this session's connection, under the test's own owner.
void AddDefaultRules(ktvpokertest::CSandboxSession& session, const std::string& strOwner)
{
    // A file that cannot be opened leaves the text empty, and the assertion below turns that into
    // a clear failure.
    std::ifstream in(std::string(KTV_SOURCE_DIR) + "/sandbox/profiles/client-default.json");
    std::stringstream text;
    text << in.rdbuf();
    std::string strRules = text.str();
    ASSERT_FALSE(strRules.empty()) << "no default game rules in the source tree";
    // The replacement closes the owner string and adds a second field to the same JSON object: a
    // value "client-default" becomes "quickselector-x","from":"jid". This ties each rule to this
    // session's sender as well as to the test's owner.
    const std::string strFrom = "\"" + strOwner + "\",\"from\":\"" + session.MasterJid() + "\"";
    // The 16 characters replaced are client-default plus its two quotes. The search goes on behind
    // the inserted text, so that text is never scanned again.
    for (size_t at = strRules.find("\"client-default\""); at != std::string::npos;
         at = strRules.find("\"client-default\"", at + strFrom.size()))
        strRules.replace(at, 16, strFrom);
    session.m_control.Call("POST", "/_sandbox/game/rules", strRules);
}

// The alias of a "setidentity" answer as the connection hands it on, or "" for any other message.
std::string AnsweredAlias(const ktvpokertest::CMessageRecorder::SMessage& m)
{
    // Walks data, payLoad and alias one level at a time. A missing level, a payload that is no map
    // or an alias that is no string ends in "", which equals none of the aliases the cases send.
    if (m.id != ktvpokerlib::ZRM_KTVPOKERLIB_XMPP_MESSAGE_RECEIVED || !m.payload.AsVariantPtr())
        return "";
    const CKtvVariant* pData = m.payload.AsVariantPtr()->GetFromMap("data");
    const CKtvVariant* pPayload = pData ? pData->GetFromMap("payLoad") : nullptr;
    const CKtvVariant* pAlias = pPayload && pPayload->GetType() == CKtvVariant::Type::MAP
                                    ? pPayload->GetFromMap("alias")
                                    : nullptr;
    return pAlias && pAlias->GetType() == CKtvVariant::Type::STRING ? pAlias->AsString().c_str() : "";
}

TEST(IdentityQuickSelectorSandboxTest, ATouchedIdentityIsSetByTheServerAndOtherTouchesSendNothing)
{
    ktvpokertest::CSandboxSession session;
    session.Login();
    ASSERT_TRUE(session.WaitForState(false, ktvpokerlib::connection::STATE_LOGGED_IN));
    libzarn::CDisplayObjectsCreator* pCreator = libzarn::CBoss::GetInstance()->GetDisplayObjectsCreator();
    // The creator hangs on the CBoss singleton and can outlive a test, so the avatar type may
    // already be registered by another one in the same process.
    if (!pCreator->IsObjectRegisteredByType(ktvpokerlib::CKtvPokerAvatar::TYPE_NAME))
        pCreator->Register(ktvpokerlib::CKtvPokerAvatar::TYPE_NAME, &ktvpokerlib::CKtvPokerAvatar::CreateWithInit);
    ktvpokertest::CFakeTextureServices services;
    // The session's resource in the name keeps these rules apart from those of other sessions, and
    // the same name removes them at the end.
    const std::string strOwner = "quickselector-" + session.Resource();
    AddDefaultRules(session, strOwner);
    // A fatal assertion inside a helper only leaves the helper, so the test has to check for it
    // and stop by itself.
    if (HasFatalFailure())
        return;
    const ktvsandbox::CSandboxControl::Filters switches{{"from", session.MasterJid()}, {"action", "setidentity"}};
    const ktvsandbox::CSandboxControl::Filters markers{{"from", session.MasterJid()}, {"action", "getbalance"}};
    struct SCase {
        const char* pszWhat;
        std::vector<const char*> identities; // the current one first
        const char* pszTouched;
        const char* pszSent; // null: nothing is sent and the badge keeps the current identity
    } const cases[] = {
        {"the first other identity", {"ann", "bob", "cat"}, "IdentityContainer0", "bob"},
        {"the second other identity", {"ann", "bob", "cat"}, "IdentityContainer1", "cat"},
        {"an alias of two words", {"ann", "big joe"}, "IdentityContainer0", "big joe"},
        {"a free slot", {"ann"}, "IdentityContainer0", nullptr},
        {"an identity's edit button", {"ann", "bob"}, "IdentityEditButton0", nullptr},
        {"the badge's edit button", {"ann", "bob"}, "CurrentIdentityEditButton", nullptr},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.pszWhat);
        auto spDatabase = std::make_shared<ktvpokertest::CIdentityDatabase>();
        spDatabase->m_token.SetToken(session.m_token);
        // With "ann" alone this limit leaves free slots, which the free slot case needs.
        spDatabase->m_token.m_nMax = 3;
        spDatabase->m_profile.SetBroadcastUpdateMessageId(Selector::ZRM_KTVPOKERLIB_PLAYER_PROFILE_UPDATED);
        spDatabase->m_profile.Update(
            ktvpokertest::Json(ktvpokertest::IdentityProfile(c.identities, "601", "", "", 3, 0).c_str()),
            "getplayerprofile");
        // The database has to be in the factory before the selector is bound, because creating a
        // selector fails without a player profile table.
        CKtvPokerLibApplicationFactory::SetAppDatabase(spDatabase);
        {
            ktvpokertest::CViewHarnessModule harness;
            ASSERT_NE(harness.Build(SelectorTree()), nullptr);
            auto spSelector = std::make_shared<CTestSelector>();
            ASSERT_TRUE(harness.Bind(spSelector, "qs", nullptr));
            // Keeps profile updates from showing the badge, so that it is the Show call below that
            // makes it visible.
            spSelector->ActivateVisibilityOnPlayerProfileUpdate(false);
            ASSERT_TRUE(spSelector->Show(true));
            ASSERT_TRUE(harness.Pump());
            ASSERT_EQ(Text(harness, "qsCurrentAlias"), c.identities[0]);
            harness.Post("qsCurrentAvatar", libzarn::ZRM_LCLICK_END);
            ASSERT_TRUE(harness.Pump());
            // The pump before this handles the click and starts the slide; the one after it
            // delivers what the end of the slide posted.
            spSelector->Advance(1000);
            ASSERT_TRUE(harness.Pump());
            ASSERT_TRUE(spSelector->IsPopupOpen());

            // All cases share one session and its request log, so a case counts from here and not
            // from zero.
            const size_t nSwitchesBefore = session.m_control.GameRequests(switches).size();
            harness.Post(std::string("qs") + c.pszTouched, libzarn::ZRM_LCLICK_END);
            ASSERT_TRUE(harness.Pump());
            if (c.pszSent) {
                // Waits up to 10 seconds for one entry more than before. The assertion also keeps
                // back() below from reading an older switch.
                const auto vecSwitches = session.m_control.GameRequests(switches, nSwitchesBefore + 1, 10s);
                ASSERT_GT(vecSwitches.size(), nSwitchesBefore) << "the switch is recorded";
                EXPECT_EQ(vecSwitches.back().body,
                          std::string(R"({"action":"setidentity","params":{"alias":")") + c.pszSent + "\"}}");
                // The answer as the connection hands it on; the database's router would give it to the table.
                const std::string strSent = c.pszSent;
                // The cases send different aliases, so an answer recorded for an earlier case
                // cannot end this wait.
                const auto vecMessages = session.m_spRecorder->WaitUntil(
                    [&](const ktvpokertest::CMessageRecorder::SMessage& m) { return AnsweredAlias(m) == strSent; });
                const CKtvVariant* pAnswer = nullptr;
                // Iterates by reference because pAnswer points into the payload of an element,
                // which has to live until the table update below.
                for (const auto& message : vecMessages)
                    if (!pAnswer && AnsweredAlias(message) == strSent)
                        pAnswer = message.payload.AsVariantPtr()->GetFromMap("data")->GetFromMap("payLoad");
                ASSERT_NE(pAnswer, nullptr) << "the server's answer arrives";
                spDatabase->m_profile.Update(*pAnswer, "setidentity");
                harness.Post("", Selector::ZRM_KTVPOKERLIB_PLAYER_PROFILE_UPDATED);
                ASSERT_TRUE(harness.Pump());
                EXPECT_EQ(Text(harness, "qsCurrentAlias"), strSent);
            } else {
                // A request sent after the touch: once the sandbox has it, a switch sent before it would be there.
                const size_t nMarkersBefore = session.m_control.GameRequests(markers).size();
                ASSERT_TRUE(pokerapi::GetBalance());
                ASSERT_GT(session.m_control.GameRequests(markers, nMarkersBefore + 1, 10s).size(), nMarkersBefore);
                EXPECT_EQ(session.m_control.GameRequests(switches).size(), nSwitchesBefore) << "nothing is switched";
                // The harness is new for each case, so a request found here comes from this case's
                // touches.
                EXPECT_FALSE(harness.Posted(Selector::ZRM_KTVPOKERLIB_IDENTITY_CREATE_VIEW_REQUEST).empty())
                    << "the creation view is asked for instead";
                EXPECT_EQ(Text(harness, "qsCurrentAlias"), c.identities[0]);
            }
            // Lets go of the test's selector while the harness and its tree still exist.
            spSelector.reset();
        }
    }
    session.m_control.RemoveGameRules(strOwner);
    CKtvPokerLibApplicationFactory::Reset();
}

} // namespace
