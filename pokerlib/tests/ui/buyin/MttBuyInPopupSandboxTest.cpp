// The tournament registration popup against the sandbox's game service: the tournament arrives as a "trnupdate"
// push and the tickets as the answer to the popup's own "gettourtickets", both into the real tables; each
// confirmation is exactly one "addPlayer" (cash, one ticket, three entries, a password), byte for byte, whatever is
// clicked while it is out, and the service's answers (accepted, not enough money, registration closed) reach the
// popup through the real tournaments table.

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "framework/displayobj/text/IEditBox.h"
#include "framework/displayobj/text/ITextField.h"
#include "pokerlib/app/PokerLibMessageIds.h"
#include "pokerlib/connection/PokerApiRequests.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/displayobject/sliders/CSlider.h"
#include "pokerlib/tests/services/xmpp/support/CSandboxSession.h"
#include "pokerlib/tests/support/CBroadcastWitness.h"
#include "pokerlib/tests/support/CScopedDefaultLocalizer.h"
#include "pokerlib/tests/support/CViewHarnessModule.h"
#include "pokerlib/tests/ui/buyin/support/CMttBuyInDatabase.h"
#include "pokerlib/tests/ui/buyin/support/TaggedPayload.h"
#include "pokerlib/tests/ui/buyin/support/MttBuyInDefinition.h"
#include "pokerlib/ui/buyin/CKtvPokerMttBuyInPopup.h"
#include "pokerlib/utils/CDateTimeUtil.h"

using namespace std::chrono_literals;
using MttPopup = ktvpokerlib::CKtvPokerMttBuyInPopup;
using Message = ktvpokertest::CMessageRecorder::SMessage;

namespace {

// Addressee of the marker requests that Sent posts, kept apart from the "tourctrl" service that
// takes the registrations.
constexpr const char* MTT_FENCE_JID = "mtt000777@game.localhost";

using ktvpokertest::TaggedPayload;

// Holds a logged-in session, the real tables and a popup bound to a harness view. Pushes and
// answers arrive over the session's connection, and the test hands them to the tables itself, so
// it decides when the popup learns of them.
class MttBuyInPopupSandboxTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The session comes first because the owner name, the monitor password and the token used
        // below are all read from it.
        m_upSession = std::make_unique<ktvpokertest::CSandboxSession>();
        m_upSession->Login();
        ASSERT_TRUE(m_upSession->WaitForState(false, ktvpokerlib::connection::STATE_LOGGED_IN));
        // Rules added to the game service carry this owner, and TearDown removes them by it. The
        // session's resource makes the name differ between sessions.
        m_strOwner = "mtt-" + m_upSession->Resource();
        m_spDatabase->m_jurisdictionToken.SetMonitorPassword(m_upSession->m_state.monitorPassword);
        m_spDatabase->m_jurisdictionToken.SetToken(m_upSession->m_token);
        // The database has to be in place before the popup is made further down.
        CKtvPokerLibApplicationFactory::SetAppDatabase(m_spDatabase);
        m_localizer.Labels({{"message.INSUFFICIENT_FUNDS_MAKE_DEPOSIT", "Not enough money"},
                            {"message.REGISTRATION_CLOSED", "Registration closed"}});
        m_upHarness = std::make_unique<ktvpokertest::CViewHarnessModule>();
        ASSERT_TRUE(m_upHarness->IsUp());
        ASSERT_NE(m_upHarness->Build(ktvpokertest::MttBuyInDefinition("mtt")), nullptr);
        m_spPopup = std::make_shared<MttPopup>();
        CKtvObject definitions = ktvpokertest::CViewHarnessModule::Definitions(ktvpokertest::MttBuyInDefinitions());
        ASSERT_TRUE(m_upHarness->Bind(m_spPopup, "mtt", &definitions));
    }
    void TearDown() override
    {
        // The popup is released before the view it is bound to. The rules are removed while the
        // session's control channel still exists, and the factory is reset last.
        m_spPopup.reset();
        m_upHarness.reset();
        // No session when the sandbox was not there to start one.
        if (m_upSession)
            m_upSession->m_control.RemoveGameRules(m_strOwner);
        m_upSession.reset();
        CKtvPokerLibApplicationFactory::Reset();
    }

    // The service pushes the tournament's rules; the test does what the database's router does with them.
    void PushTournament(uint64_t nId, const std::string& strTags)
    {
        // Real time is used here, not a fixed clock. The start is one hour ahead and the closing
        // two, so registration stays open through the test.
        const int64_t nNow = ktvpokerlib::CDateTimeUtil::GetTimestamp();
        // strTags goes into the text as it is and must be a JSON array, such as ["mtt"]. The
        // multiplier of 3 is what later lets the slider reach three entries.
        const std::string strBody =
            R"({"tags":["trnupdate","rules"],"payLoad":{"trid":)" + std::to_string(nId) +
            R"(,"rules":{"tname":"Sunday Cup","game":"HoldEm","type":"NL","time":)" + std::to_string(nNow + 3600) +
            R"(,"registrationCloses":)" + std::to_string(nNow + 7200) +
            R"(,"buyIn":1100,"rake":100,"tournamentTags":)" + strTags +
            R"(,"wildwestMultiplier":3,"funding":{"real":true,"ticket":true}}}})";
        m_upSession->m_control.PushMessage(m_upSession->MasterJid(), "tourctrl", strBody);
        // Matching on the id keeps the earlier push of tournament 12 from being taken for the one
        // of tournament 14.
        const CKtvVariant* pPayload = WaitFor("trnupdate", "rules", [nId](const CKtvVariant& payload) {
            return ktvpokerlib::dbread::UInt64(ktvpokerlib::dbread::Find(payload, "trid")) == nId;
        });
        ASSERT_NE(pPayload, nullptr);
        // The payload is used at once, since the next WaitFor replaces the messages it belongs to.
        m_spDatabase->m_tournaments.Update(*pPayload, "rules", 0);
    }
    // Waits up to 20 seconds for a message with both tags whose payload passes the predicate, and
    // returns the first match or null. The pointer refers to a message kept in m_vecMessages, so
    // it is good until the next call.
    template <typename Predicate>
    const CKtvVariant* WaitFor(const char* pszTag, const char* pszSubTag, Predicate predicate)
    {
        // The wait and the search below share this test, so the message that ended the wait is
        // also the one that is found.
        const auto matches = [&](const Message& m) {
            const CKtvVariant* pPayload = TaggedPayload(m, pszTag, pszSubTag);
            return pPayload && predicate(*pPayload);
        };
        // A wait that runs out comes back without a match; the loop then finds nothing and the
        // result is null.
        m_vecMessages = m_upSession->m_spRecorder->WaitUntil(matches, 20s);
        for (const Message& message : m_vecMessages) {
            if (matches(message))
                return TaggedPayload(message, pszTag, pszSubTag);
        }
        return nullptr;
    }
    // The next "addPlayer" the service takes is answered with this (each answer of a test differs in its code).
    void AnswerRegistration(const std::string& strSubTag, const std::string& strCode)
    {
        // An empty code stands for acceptance and yields a payload with the instance; any other
        // code yields an error payload. Both name tournament 12, so this helper does not fit an
        // answer for 14.
        const std::string strPayload =
            strCode.empty() ? R"({"trid":12,"instance":"tt12"})" : R"({"trid":12,"errorcode":")" + strCode + "\"}";
        // With "times":1 the rule covers a single request, so each registration that needs an
        // answer gets its own call beforehand. The "from" entry limits it to this session.
        m_upSession->m_control.AddGameRules(
            R"([{"owner":")" + m_strOwner + R"(","from":")" + m_upSession->MasterJid() +
            R"(","action":"addPlayer","to":"tourctrl","times":1,"answers":[{"json":{"tags":["addPlayer",")" +
            strSubTag + R"("],"payLoad":)" + strPayload + "}}]}]");
        // Remembered so that DeliverAnswer can tell this answer from the earlier ones of the same
        // test.
        m_strAnswerKind = strSubTag;
        m_strAnswerCode = strCode;
    }
    // Hands the service's answer to the tournaments table as the database's router does.
    void DeliverAnswer()
    {
        const std::string strCode = m_strAnswerCode;
        // An accepted answer carries no error code, which has to read as an empty string to equal
        // the empty code remembered for it.
        const CKtvVariant* pPayload = WaitFor("addPlayer", m_strAnswerKind.c_str(), [&](const CKtvVariant& payload) {
            return std::string(ktvpokerlib::dbread::String(ktvpokerlib::dbread::Find(payload, "errorcode")).c_str()) ==
                   strCode;
        });
        ASSERT_NE(pPayload, nullptr);
        // The table announces the result as a message, so the popup reacts during the pump that
        // follows and not in this call.
        m_spDatabase->m_tournaments.HandleAddPlayer(*pPayload, m_strAnswerKind.c_str());
        ASSERT_TRUE(m_upHarness->Pump());
    }
    // Posts all the clicks before pumping once, so the later ones are already queued when the
    // first is handled, as with a fast double click.
    void Click(std::initializer_list<const char*> suffixes)
    {
        for (const char* pszSuffix : suffixes)
            m_upHarness->Post(std::string("mtt") + pszSuffix, 514);
        ASSERT_TRUE(m_upHarness->Pump());
    }
    // The registrations this session sent, once a later request of the same connection arrived.
    std::vector<std::string> Sent()
    {
        // The log of fences grows over the whole session, so the second call has to wait for two
        // of them and the fourth for four.
        ++m_nFences;
        // The fence goes out on the same connection after the registrations. Once the service has
        // logged it, the registrations sent before it are logged too, and a count that is too high
        // cannot be missed by looking too early.
        EXPECT_TRUE(pokerapi::PostEarly(77, "fence", MTT_FENCE_JID, true));
        const std::string strFrom = m_upSession->MasterJid();
        EXPECT_EQ(m_upSession->m_control.GameRequests({{"from", strFrom}, {"action", "postearly"}}, m_nFences, 20s)
                      .size(),
                  m_nFences);
        std::vector<std::string> vecBodies;
        // Collects every registration of the session, not those since the last call; the test
        // therefore expects 1, 2, 3 and 4 bodies in turn.
        for (const auto& record : m_upSession->m_control.GameRequests({{"from", strFrom}, {"action", "addPlayer"}}))
            vecBodies.push_back(record.body);
        return vecBodies;
    }

    // Stays null when SetUp did not get as far as making it, which TearDown allows for.
    std::unique_ptr<ktvpokertest::CSandboxSession> m_upSession;
    std::string m_strOwner;
    ktvpokertest::CScopedDefaultLocalizer m_localizer;
    std::shared_ptr<ktvpokertest::CMttBuyInDatabase> m_spDatabase = std::make_shared<ktvpokertest::CMttBuyInDatabase>();
    std::unique_ptr<ktvpokertest::CViewHarnessModule> m_upHarness;
    std::shared_ptr<MttPopup> m_spPopup;
    // Keeps the messages of the latest WaitFor alive for the pointer it returned.
    std::vector<Message> m_vecMessages;
    std::string m_strAnswerKind;
    std::string m_strAnswerCode;
    size_t m_nFences = 0;
};

// The steps share one session and one popup, and their order matters: the first opening requests
// the tickets that the second and third registrations spend, and each count of sent bodies builds
// on the one before.
TEST_F(MttBuyInPopupSandboxTest, EachConfirmationIsOneAddPlayerAndTheAnswersReachThePopup)
{
    PushTournament(12, R"(["mtt"])");
    m_upSession->m_control.AddGameRules(
        R"([{"owner":")" + m_strOwner + R"(","from":")" + m_upSession->MasterJid() +
        R"(","action":"gettourtickets","answers":[{"json":{"tags":["gettourtickets","ok"],"payLoad":{"tourtickets":[)"
        R"([1,"Ticket A",4102444800,1100,{"tags":["mtt"],"trnids":[12]},"active",1735689600],)"
        R"([2,"Ticket B",4102444800,1100,{"tags":["mtt"],"trnids":[12]},"active",1735689600],)"
        R"([3,"Ticket C",4102444800,1100,{"tags":["mtt"],"trnids":[12]},"active",1735689600]]}}}]}])");

    // No tickets yet: the opening asks for them and registers with money.
    m_spPopup->Open(12, 0);
    ASSERT_TRUE(m_spPopup->GetVisible());
    ASSERT_TRUE(m_spPopup->IsPayingWithCash());
    // The answer is set up before the click; otherwise the request could reach the service with no
    // rule waiting for it.
    AnswerRegistration("error", "INSUFFICIENT_FUNDS");
    // Three clicks in one pump, on both controls that register. Only the first may send.
    Click({"ButtonBuyIn", "ButtonBuyIn", "ValueContainer"});
    // This and the tickets notice both make the popup refresh its controls. The click after them
    // would send a second request if either had enabled the controls while the first was out.
    m_upHarness->Post("mttTimeRunningContainer", 275);
    m_upHarness->Post("", MttPopup::ZRM_KTVPOKERLIB_TOURNAMENT_TICKETS_UPDATED);
    Click({"ButtonBuyIn"});
    std::vector<std::string> vecSent = Sent();
    ASSERT_EQ(vecSent.size(), 1u) << "nothing more while the first is out";
    // The full text is compared, so key order and number format count. The instance is "tt"
    // followed by the tournament id, and paying with money sends no ticket id.
    EXPECT_EQ(vecSent[0],
              R"({"action":"addPlayer","params":{"buyInType":"real","instance":"tt12","multiplier":1,"trid":12}})");
    DeliverAnswer();
    EXPECT_TRUE(m_spPopup->GetVisible());
    EXPECT_TRUE(m_upHarness->Find("mttButtonDeposit")->GetVisible());
    // The field belongs to the view, which stays while the popup closes and opens, so the pointer
    // is used again for the next error.
    auto* pError = static_cast<libzarn::ITextField*>(
        m_upHarness->Find("mttTextErrorMessage")->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_TEXT_FIELD));
    EXPECT_STREQ(pError->GetText().c_str(), "Not enough money");
    ASSERT_TRUE(m_spPopup->Show(false));

    // The tickets arrived: one ticket, the one the lobby named.
    const CKtvVariant* pTickets = WaitFor("gettourtickets", "ok", [](const CKtvVariant&) { return true; });
    ASSERT_NE(pTickets, nullptr);
    m_spDatabase->m_tourTickets.Update(*pTickets, false);
    EXPECT_EQ(m_upSession->m_control.GameRequests({{"from", m_upSession->MasterJid()}, {"action", "gettourtickets"}})
                  .size(),
              1u);
    // Ticket 2 is asked for by id, so it must be sent although ticket 1 stands first in the list.
    m_spPopup->Open(12, 2);
    ASSERT_FALSE(m_spPopup->IsPayingWithCash());
    AnswerRegistration("error", "REGISTRATION_CLOSED");
    Click({"ButtonBuyIn", "ButtonBuyIn"});
    vecSent = Sent();
    ASSERT_EQ(vecSent.size(), 2u);
    // A single entry sends its ticket id as a plain number; several entries send an array, as the
    // third registration does.
    EXPECT_EQ(vecSent[1], R"({"action":"addPlayer","params":{"buyInType":"ticket","instance":"tt12","multiplier":1,)"
                          R"("ticketId":2,"trid":12}})");
    DeliverAnswer();
    EXPECT_STREQ(pError->GetText().c_str(), "Registration closed");
    EXPECT_FALSE(m_upHarness->Find("mttButtonDeposit")->GetVisible());

    // Three entries with tickets: three ids, the shown one first; accepted, the popup closes.
    auto* pSlider = dynamic_cast<ktvpokerlib::CSlider*>(m_upHarness->Find("mttSlider").get());
    ASSERT_NE(pSlider, nullptr);
    // Three is allowed because both limits are 3: the tournament's multiplier and the tickets
    // held. The popup takes the new count from the slider's message, hence the pump.
    pSlider->SetValue(3);
    ASSERT_TRUE(m_upHarness->Pump());
    ASSERT_EQ(m_spPopup->GetEntriesCount(), 3);
    AnswerRegistration("ok", "");
    Click({"ButtonBuyIn", "ValueContainer"});
    vecSent = Sent();
    ASSERT_EQ(vecSent.size(), 3u);
    // The chosen ticket leads and the others follow in list order, so 2 with three entries gives
    // 2, 1, 3.
    EXPECT_EQ(vecSent[2], R"({"action":"addPlayer","params":{"buyInType":"ticket","instance":"tt12","multiplier":3,)"
                          R"("ticketId":[2,1,3],"trid":12}})");
    DeliverAnswer();
    EXPECT_FALSE(m_spPopup->GetVisible());

    // A password tournament: Enter sends the password with the registration.
    PushTournament(14, R"(["password"])");
    m_spPopup->Open(14, 0);
    ASSERT_TRUE(m_spPopup->GetVisible());
    // Money is chosen explicitly, so the expected body does not depend on which tickets are
    // offered for this tournament.
    Click({"PaymentMethodCashButton"});
    auto* pEdit = static_cast<libzarn::IEditBox*>(
        m_upHarness->Find("mttPasswordInput")->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_EDIT_BOX));
    ASSERT_NE(pEdit, nullptr);
    // Four bytes are just enough to open the password gate. The change message is posted by hand
    // so that the popup looks at the new text.
    pEdit->SetText("abcd");
    m_upHarness->Post("mttPasswordInput", MttPopup::ZRM_EN_CHANGE);
    // Two Enters wait in the queue together, and the count of four below allows just one of them
    // to send.
    m_upHarness->Post("mttPasswordInput", MttPopup::ZRM_EN_ENTER);
    m_upHarness->Post("mttPasswordInput", MttPopup::ZRM_EN_ENTER);
    ASSERT_TRUE(m_upHarness->Pump());
    vecSent = Sent();
    ASSERT_EQ(vecSent.size(), 4u);
    EXPECT_EQ(vecSent[3], R"({"action":"addPlayer","params":{"buyInType":"real","instance":"tt14","multiplier":1,)"
                          R"("password":"abcd","trid":14}})");
}

} // namespace
