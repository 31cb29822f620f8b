// The sit-and-go buy-in popup against the sandbox's game service: the queue arrives as the answer to "getsngs" and
// the tickets as the answer to the popup's own "gettourtickets", both into the real tables; the tickets are asked
// for once, while none are held, and Play joins one table per count with cash and one per held ticket with tickets.

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/app/PokerLibMessageIds.h"
#include "pokerlib/connection/PokerApiRequests.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/tests/services/xmpp/support/CSandboxSession.h"
#include "pokerlib/tests/support/CScopedDefaultLocalizer.h"
#include "pokerlib/tests/support/CViewHarnessModule.h"
#include "pokerlib/tests/ui/buyin/support/CSngBuyInDatabase.h"
#include "pokerlib/tests/ui/buyin/support/TaggedPayload.h"
#include "pokerlib/tests/ui/buyin/support/SngBuyInDefinition.h"
#include "pokerlib/ui/buyin/CKtvPokerSngBuyInPopup.h"

using namespace std::chrono_literals;
using SngPopup = ktvpokerlib::CKtvPokerSngBuyInPopup;
using Message = ktvpokertest::CMessageRecorder::SMessage;

namespace {

constexpr const char* SNG_FENCE_JID = "sng000777@game.localhost";
constexpr uint32_t QUEUE = 31;

using ktvpokertest::TaggedPayload;

std::string Ticket(uint32_t nId, const char* pszTags)
{
    return "[" + std::to_string(nId) + ",\"T" + std::to_string(nId) + "\",4102444800,1100,{\"tags\":" + pszTags +
           ",\"trnids\":[]},\"active\",1735689600]";
}

class SngBuyInPopupSandboxTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_upSession = std::make_unique<ktvpokertest::CSandboxSession>();
        m_upSession->Login();
        ASSERT_TRUE(m_upSession->WaitForState(false, ktvpokerlib::connection::STATE_LOGGED_IN));
        m_strOwner = "sng-" + m_upSession->Resource();
        m_spDatabase->m_jurisdictionToken.SetMonitorPassword(m_upSession->m_state.monitorPassword);
        m_spDatabase->m_jurisdictionToken.SetToken(m_upSession->m_token);
        CKtvPokerLibApplicationFactory::SetAppDatabase(m_spDatabase);
        m_localizer.Labels({{"lobby.sngTypes.nineMax", "Nine max"}});
        m_upHarness = std::make_unique<ktvpokertest::CViewHarnessModule>();
        ASSERT_TRUE(m_upHarness->IsUp());
        ASSERT_NE(m_upHarness->Build(ktvpokertest::SngBuyInDefinition("sng")), nullptr);
        m_spPopup = std::make_shared<SngPopup>();
        ASSERT_TRUE(m_upHarness->Bind(m_spPopup, "sng", nullptr));
    }
    void TearDown() override
    {
        m_spPopup.reset();
        m_upHarness.reset();
        // No session when the sandbox was not there to start one.
        if (m_upSession)
            m_upSession->m_control.RemoveGameRules(m_strOwner);
        m_upSession.reset();
        CKtvPokerLibApplicationFactory::Reset();
    }

    // The service answers the session's "action" to the status component with this payload.
    void Answer(const char* pszAction, const std::string& strPayload)
    {
        m_upSession->m_control.AddGameRules(R"([{"owner":")" + m_strOwner + R"(","from":")" +
                                            m_upSession->MasterJid() + R"(","action":")" + pszAction +
                                            R"(","to":"status","answers":[{"json":{"tags":[")" + pszAction +
                                            R"(","ok"],"payLoad":)" + strPayload + "}}]}]");
    }
    // The payload of the first answer of this kind the connection handed on.
    const CKtvVariant* WaitFor(const char* pszTag)
    {
        const auto matches = [&](const Message& m) { return TaggedPayload(m, pszTag, "ok") != nullptr; };
        m_vecMessages = m_upSession->m_spRecorder->WaitUntil(matches, 20s);
        for (const Message& message : m_vecMessages) {
            if (matches(message))
                return TaggedPayload(message, pszTag, "ok");
        }
        return nullptr;
    }
    // The tickets requests this session sent, once a later request of the same connection arrived.
    size_t TicketRequests()
    {
        ++m_nFences;
        EXPECT_TRUE(pokerapi::PostEarly(77, "fence", SNG_FENCE_JID, true));
        const std::string strFrom = m_upSession->MasterJid();
        EXPECT_EQ(m_upSession->m_control.GameRequests({{"from", strFrom}, {"action", "postearly"}}, m_nFences, 20s)
                      .size(),
                  m_nFences);
        return m_upSession->m_control.GameRequests({{"from", strFrom}, {"action", "gettourtickets"}}).size();
    }
    void Click(const std::string& strSuffix)
    {
        m_upHarness->Post("sng" + strSuffix, 514);
        ASSERT_TRUE(m_upHarness->Pump());
    }
    // The confirmations Play posted since the last call: the ticket of each ("" for none).
    std::vector<std::string> Confirmations()
    {
        EXPECT_TRUE(m_upHarness->Pump());
        std::vector<std::string> vec;
        for (const auto& posted : m_upHarness->Posted(SngPopup::ZRM_KTVPOKERLIB_SNG_BUYIN_CONFIRMED)) {
            EXPECT_EQ(ktvpokerlib::dbread::UInt(ktvpokerlib::dbread::Find(posted.payload, "id")), QUEUE);
            const CKtvVariant* pTicket = ktvpokerlib::dbread::Find(posted.payload, "ticket");
            vec.push_back(pTicket ? std::to_string(ktvpokerlib::dbread::UInt(pTicket)) : "");
        }
        m_upHarness->ClearPosted();
        return vec;
    }
    std::string CountButtons() const
    {
        std::string str;
        for (int n = 0; n < 4; ++n) {
            const auto spButton = m_upHarness->Find("sngSelectGames" + std::to_string(n));
            str += !spButton->GetVisible() ? 'H' : spButton->GetEnabled() ? 'U' : 'D';
        }
        return str;
    }

    std::unique_ptr<ktvpokertest::CSandboxSession> m_upSession;
    std::string m_strOwner;
    ktvpokertest::CScopedDefaultLocalizer m_localizer;
    std::shared_ptr<ktvpokertest::CSngBuyInDatabase> m_spDatabase = std::make_shared<ktvpokertest::CSngBuyInDatabase>();
    std::unique_ptr<ktvpokertest::CViewHarnessModule> m_upHarness;
    std::shared_ptr<SngPopup> m_spPopup;
    std::vector<Message> m_vecMessages;
    size_t m_nFences = 0;
};

TEST_F(SngBuyInPopupSandboxTest, TicketsAreAskedOnceAndPlayJoinsOneTablePerCountOrHeldTicket)
{
    Answer("getsngs", R"({"games":[{"sngid":31,"rules":{"buyIn":1100,"rake":100,"stack":1500,"levelLength":300,)"
                      R"("levelTimeUnits":"seconds","minimumPlayers":9,"tournamentType":"sng","type":"NL",)"
                      R"("game":"HoldEm","tournamentTags":["sng9"]}}]})");
    // Three tickets for this queue and one for another kind of game.
    Answer("gettourtickets", "{\"tourtickets\":[" + Ticket(1, R"(["sng9"])") + "," + Ticket(2, R"(["sng9"])") + "," +
                                 Ticket(3, R"(["sng9"])") + "," + Ticket(4, R"(["mtt"])") + "]}");
    ASSERT_TRUE(pokerapi::GetSNGs());
    const CKtvVariant* pQueues = WaitFor("getsngs");
    ASSERT_NE(pQueues, nullptr);
    m_spDatabase->m_queues.UpdateBatch(*pQueues);
    ASSERT_TRUE(m_spDatabase->m_queues.GetQueueById(QUEUE));
    m_spDatabase->m_storingSettings.Set(SngPopup::SETTING_NUMBER_OF_TABLES, CKtvVariant(4));

    // No tickets held: the opening asks for them and pays with money, four tables as stored.
    m_spPopup->Open(QUEUE, SngPopup::POPUP_LAYOUT_LOBBY);
    ASSERT_TRUE(m_spPopup->GetVisible());
    EXPECT_TRUE(m_spPopup->IsPayingWithCash());
    EXPECT_EQ(m_spPopup->GetNumberOfTables(), 4);
    EXPECT_EQ(CountButtons(), "UUUU");
    const CKtvVariant* pTickets = WaitFor("gettourtickets");
    ASSERT_NE(pTickets, nullptr);
    m_spDatabase->m_tourTickets.Update(*pTickets, false);
    m_upHarness->Post("", SngPopup::ZRM_KTVPOKERLIB_TOURNAMENT_TICKETS_UPDATED);
    ASSERT_TRUE(m_upHarness->Pump());
    EXPECT_TRUE(m_spPopup->IsPayingWithCash()) << "the tickets arriving change no choice the popup opened with";
    EXPECT_EQ(m_spPopup->GetTicketsCount(), 3u);
    Click("ButtonPlay");
    EXPECT_EQ(Confirmations(), (std::vector<std::string>{"", "", "", ""}));
    EXPECT_FALSE(m_spPopup->GetVisible());

    // Tickets held: the next opening asks nothing, pays with them and joins as many tables as there are tickets.
    m_spPopup->Open(QUEUE, SngPopup::POPUP_LAYOUT_LOBBY);
    ASSERT_TRUE(m_spPopup->GetVisible());
    EXPECT_FALSE(m_spPopup->IsPayingWithCash());
    EXPECT_EQ(CountButtons(), "UUUD");
    EXPECT_EQ(m_spPopup->GetNumberOfTables(), 3);
    Click("ButtonPlay");
    EXPECT_EQ(Confirmations(), (std::vector<std::string>{"1", "2", "3"}));
    EXPECT_EQ(TicketRequests(), 1u);
}

} // namespace
