// The new-ticket award in the client run in this process against the sandbox, as a player meets it: the first login
// with gift cash tickets opens the lobby's gift scene once, for the best of them (the highest stake, then the
// earliest expiry) with the count of new ones, and the seen mark reaches the player's settings at the operator's
// settings service; a later login on a computer with nothing of the first (fresh folders) reads that mark from the
// service, so the tickets already announced stay quiet and only the newer gift ticket is announced. Each login also
// sends the start-up's login achievement trigger to the game service, once.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>

#include "client/lobby/CTalvekLobby.h"
#include "client/lobby/TalvekLobbyIds.h"
#include "client/tests/support/CSandboxPlayerSettings.h"
#include "client/tests/support/platform/CSandboxClientViewsRun.h"
#include "client/tests/support/platform/StageObjectReads.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/ui/lobby/CKtvPokerLobbyNewTicketGiftScene.h"
#include "sandbox/support/CSandboxControl.h"
#include "sandbox/support/CSandboxState.h"
#include "shared/variant/CKtvVariant.h"

using namespace std::chrono_literals;

namespace newticketawardclientsandboxtest {

namespace {

using ClientRun = ktvclienttest::CSandboxClientViewsRun;
using Scene = ktvpokerlib::CKtvPokerLobbyNewTicketGiftScene;
using Settings = ktvclienttest::CSandboxPlayerSettings;

// Player 101: no other test logs in with it (client/tests/support/README.md).
constexpr size_t AWARD_USER_INDEX = 100;
// The creation time of the first login's tickets, and of the gift ticket awarded after it.
constexpr unsigned long long FIRST_CREATED = 1767225600ull;
constexpr unsigned long long LATER_CREATED = 1767312000ull;

// A cash-game ticket as the game service lists it: id, name, buy-in range, expiry, amount, flops played and
// granted, restrictions, status, creation time, extra value and promo code.
std::string Ticket(int nId, const std::string& strName, int nMaxBuyIn, unsigned long long ullExpires,
                   unsigned long long ullCreated, const std::string& strPromoCode)
{
    return "[" + std::to_string(nId) + ",\"" + strName + "\",100," + std::to_string(nMaxBuyIn) + "," +
           std::to_string(ullExpires) + ",500,0,10,{\"variant\":\"trad\"},\"active\"," + std::to_string(ullCreated) +
           ",0,\"" + strPromoCode + "\"]";
}

// The first login's tickets: three of the gift promotions (two of the highest stake, the one expiring first the
// best) and one of no promotion, which is never announced.
std::string FirstTickets()
{
    return Ticket(501, "Welcome ticket", 200, 4102444800ull, FIRST_CREATED, "WELCOME") + "," +
           Ticket(502, "Gift ticket late", 400, 4102444800ull, FIRST_CREATED, "GIFT") + "," +
           Ticket(503, "Gift ticket early", 400, 4000000000ull, FIRST_CREATED, "GIFT") + "," +
           Ticket(7, "Cash ticket", 800, 4102444800ull, FIRST_CREATED + 10, "");
}

class NewTicketAwardClientSandbox : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_GT(m_state.users.size(), AWARD_USER_INDEX) << "the sandbox fixture starts 102 players or more";
        m_user = m_state.users[AWARD_USER_INDEX];
        m_strOwner = "award-" + std::to_string(getpid());
        // The player's settings at the operator's service start empty: nothing of an earlier run is seen.
        m_settings = std::make_unique<Settings>(m_control, m_user);
        ASSERT_TRUE(m_settings->Replace("{}"));
    }
    void TearDown() override { m_control.RemoveGameRules(m_strOwner); }

    // The award's seen mark of the start-up's gift record as the settings service keeps it; 0 when there is none.
    unsigned long long StoredMark()
    {
        const CKtvVariant settings = m_settings->Stored();
        return ktvpokerlib::dbread::UInt64(Settings::Find(settings, {"ktvNewTicketAwardService", "1"}), 0);
    }
    // The game service's answer to the player's cash-ticket requests, over the client defaults' empty one.
    void AnswerTickets(const std::string& strTickets)
    {
        m_control.RemoveGameRules(m_strOwner);
        m_control.Call("POST", "/_sandbox/game/rules",
                       "{\"rules\":[{\"owner\":\"" + m_strOwner + "\",\"from\":\"" + m_user.jid +
                           "\",\"action\":\"getcgtickets\",\"answers\":[{\"json\":{\"tags\":[\"getcgtickets\",\"ok\"],"
                           "\"payLoad\":{\"cgtickets\":[" + strTickets + "]}}}]}]}");
    }
    // Runs the client on fresh folders until the gift scene shows and the settings service holds the mark; the
    // scene's ticket, count and name.
    void RunUntilScene(const std::string& strName, unsigned long long ullMark, uint32_t& uTicketOut,
                       std::string& strCountOut, std::string& strNameOut)
    {
        ClientRun run(AWARD_USER_INDEX, strName);
        long nAfter = 0;
        for (const ktvsandbox::SSandboxRecord& record : m_control.GameRequests({{"from", m_user.jid}}))
            nAfter = std::max(nAfter, record.seq);
        const ktvsandbox::CSandboxControl::Filters triggers = {
            {"from", m_user.jid}, {"action", "achtrigger"}, {"after", std::to_string(nAfter)}};
        const int nResult = run.Run({}, [&](const ClientRun::SClient& client) {
            std::shared_ptr<Scene> spScene;
            ASSERT_TRUE(ClientRun::WaitUntil([&] {
                spScene = std::dynamic_pointer_cast<Scene>(client.spLobby->GetView(talveklobby::GIFT_SCENE));
                return spScene && spScene->GetVisible() &&
                       ktvclienttest::ShownOnStage(client.pModalStage, talveklobby::GIFT_SCENE);
            }, 90s)) << "the award opens the gift scene\n" << run.LogTail();
            const std::string strScene = talveklobby::GIFT_SCENE;
            uTicketOut = spScene->GetTicketId();
            strCountOut = ktvclienttest::TextOn(client.pModalStage, strScene + "TextTicketsCount");
            strNameOut = ktvclienttest::TextOn(client.pModalStage, strScene + "TextTicketName");
            // The mark goes up with the settings' delayed save while the player is still in.
            EXPECT_TRUE(ClientRun::WaitUntil([&] { return StoredMark() == ullMark; }, 60s))
                << StoredMark() << "\n" << run.LogTail();
            const auto vecTriggers = m_control.GameRequests(triggers, 1, 20s);
            ASSERT_EQ(1u, vecTriggers.size()) << "the login's achievement trigger, once";
            CKtvVariant body;
            ktvpokerlib::dbread::ParseJsonText(vecTriggers[0].body.c_str(), body);
            const CKtvVariant* pParams = ktvpokerlib::dbread::Find(body, "params");
            EXPECT_EQ("login", std::string(ktvpokerlib::dbread::String(
                                   pParams ? ktvpokerlib::dbread::Find(*pParams, "event") : nullptr).c_str()));
        });
        EXPECT_EQ(0, nResult);
    }

    ktvsandbox::CSandboxState m_state = ktvsandbox::CSandboxState::Load();
    ktvsandbox::CSandboxControl m_control{m_state};
    ktvsandbox::SSandboxUser m_user;
    std::unique_ptr<Settings> m_settings;
    std::string m_strOwner;
};

TEST_F(NewTicketAwardClientSandbox, AGiftTicketIsAnnouncedOnceAcrossComputersAndANewerOneAfterIt)
{
    AnswerTickets(FirstTickets());
    uint32_t uTicket = 0;
    std::string strCount, strName;
    RunUntilScene("award-first", FIRST_CREATED, uTicket, strCount, strName);
    EXPECT_EQ(503u, uTicket) << "the highest stake, then the earliest expiry";
    EXPECT_EQ("Gift ticket early", strName);
    EXPECT_EQ("3", strCount) << "the three gift tickets are new";

    // The same tickets and a newer gift one, at a login on fresh folders: only the newer one is new.
    AnswerTickets(FirstTickets() + "," + Ticket(504, "Gift ticket new", 100, 4102444800ull, LATER_CREATED, "GIFT"));
    RunUntilScene("award-second", LATER_CREATED, uTicket, strCount, strName);
    EXPECT_EQ(504u, uTicket) << "the tickets already announced stay quiet";
    EXPECT_EQ("Gift ticket new", strName);
    EXPECT_EQ("1", strCount);
}

} // namespace

} // namespace newticketawardclientsandboxtest
