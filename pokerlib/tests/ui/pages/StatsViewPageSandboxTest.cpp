// The tournament stats page against the sandbox: the tournament's record arrives in "trnupdate" pushes into the
// real tournaments table; the page shows the first, and a later push, announced as a hero update of the watched
// tournament, refreshes it once its short wait is over.

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "framework/displayobj/text/ITextField.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/tests/services/xmpp/support/CSandboxSession.h"
#include "pokerlib/tests/support/CScopedDefaultLocalizer.h"
#include "pokerlib/tests/support/CViewHarnessModule.h"
#include "pokerlib/tests/ui/buyin/support/TaggedPayload.h"
#include "pokerlib/tests/ui/pages/support/StatsPageParts.h"
#include "pokerlib/utils/CKtvPokerCurrencyFormatter.h"

using namespace std::chrono_literals;
using StatsPage = ktvpokerlib::CKtvPokerStatsViewPage;
using Message = ktvpokertest::CMessageRecorder::SMessage;

namespace {

// The stats page's tables beside the session's token, by which the connection knows the service addresses.
class CSessionStatsDatabase : public ktvpokertest::CStatsDatabase {
public:
    // The token pointer is only borrowed: it points into the session's own data, so this database
    // must not be asked for the token once the session is gone.
    explicit CSessionStatsDatabase(ktvpokerlib::IKtvPokerTokenData* pToken) : m_pToken(pToken) {}
    bool QueryAppDBTable(const char* pszIID, void** ppTable) override
    {
        // The identifier is compared by its characters, not by address. Only the token is answered
        // here; the tournaments and profile tables still come from the base class.
        if (std::strcmp(pszIID, ktvpokerlib::IKtvPokerTokenData::IID) == 0) {
            *ppTable = m_pToken;
            return true;
        }
        return CStatsDatabase::QueryAppDBTable(pszIID, ppTable);
    }

private:
    ktvpokerlib::IKtvPokerTokenData* m_pToken;
};

class StatsViewPageSandboxTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Login has to be complete before anything below runs, since the tournament number is made
        // from the session's id. A failed ASSERT ends SetUp and gtest skips the test body, yet
        // TearDown still runs, possibly with the harness still null.
        m_upSession = std::make_unique<ktvpokertest::CSandboxSession>();
        m_upSession->Login();
        ASSERT_TRUE(m_upSession->WaitForState(false, ktvpokerlib::connection::STATE_LOGGED_IN));
        // A tournament of this session's own, so that parallel tests never see each other's pushes.
        m_nTournament = 7'000'000'000ULL + m_upSession->m_nSessionId;
        m_spDatabase = std::make_shared<CSessionStatsDatabase>(&m_upSession->m_db->m_tokenData);
        // The factory's setters are static, so what is installed here outlasts the fixture until
        // TearDown calls Reset.
        CKtvPokerLibApplicationFactory::SetAppDatabase(m_spDatabase);
        CKtvPokerLibApplicationFactory::SetPokerCurrencyFormatter(m_spFormatter);
        m_localizer.Labels({{"st.playersUntilMoney", "until the money"}, {"st.topPercentOfField", "top {0}%"}});
        m_spDatabase->m_profile.Update(ktvpokertest::StatsProfile("hero", {"hero"}), "getplayerprofile");
        // The tournament's table asks for its hero updates, as a table module does.
        m_spDatabase->m_tournaments.SubscribeTournamentUpdateMessageBroadcast(m_nTournament);
        m_upHarness = std::make_unique<ktvpokertest::CViewHarnessModule>();
        ASSERT_TRUE(m_upHarness->IsUp());
        ASSERT_NE(m_upHarness->Build(R"({"type": "group", "id": "pageHolder", "width": 300, "height": 200})"),
                  nullptr);
        m_definitions = ktvpokertest::CViewHarnessModule::Definitions(ktvpokertest::StatsDefinitions());
    }
    void TearDown() override
    {
        // The fixture lets go of the page first, while the harness whose display objects it is
        // bound to still exists.
        m_spPage.reset();
        m_upHarness.reset();
        m_upSession.reset();
        CKtvPokerLibApplicationFactory::Reset();
    }
    // The service pushes the record's values; the push that arrives goes into the table as the client routes it.
    void Push(const std::string& strRules)
    {
        const std::string strTrid = std::to_string(m_nTournament);
        // Dropping the opening brace of strRules lets its members follow "tname", so
        // {"playersleft":28} becomes {"tname":"Sunday Cup","playersleft":28}. The argument must
        // therefore start with a brace and hold at least one member, or the comma before it would
        // make the JSON invalid. The final "}}" closes the payload and the message.
        m_upSession->m_control.PushMessage(m_upSession->MasterJid(), "tourctrl",
                                           R"({"tags":["trnupdate","rules"],"payLoad":{"trid":)" + strTrid +
                                               R"(,"rules":{"tname":"Sunday Cup",)" + strRules.substr(1) + "}}");
        const uint64_t nId = m_nTournament;
        const auto matches = [nId](const Message& m) {
            const CKtvVariant* pPayload = ktvpokertest::TaggedPayload(m, "trnupdate", "rules");
            return pPayload && ktvpokerlib::dbread::UInt64(ktvpokerlib::dbread::Find(*pPayload, "trid")) == nId;
        };
        // The messages are kept in a member so that the payload pointer picked below stays valid
        // until the table has been updated.
        m_vecMessages = m_upSession->m_spRecorder->WaitUntil(matches, 20s);
        const CKtvVariant* pPayload = nullptr;
        // If several recorded messages match, the last one wins. If none came in time the pointer
        // stays null, and the ASSERT below ends Push alone, with the failure recorded, while the
        // calling test goes on.
        for (const Message& message : m_vecMessages) {
            if (matches(message))
                pPayload = ktvpokertest::TaggedPayload(message, "trnupdate", "rules");
        }
        ASSERT_NE(pPayload, nullptr);
        m_spDatabase->m_tournaments.Update(*pPayload, "rules", 0.0);
        // Both pushes of the test carry the same tournament number, so without clearing the
        // recorder the second wait could be met at once by the first message.
        m_upSession->m_spRecorder->Clear();
    }
    // Gives "-" for a child that is missing or hidden, its text for a visible text field, and
    // "shown" for any other visible child.
    std::string Shown(const char* pszName) const
    {
        const auto spChild = m_upHarness->Find(std::string("stats") + pszName);
        if (!spChild || !spChild->GetVisible())
            return "-";
        auto* pField = static_cast<libzarn::ITextField*>(
            spChild->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_TEXT_FIELD));
        return pField ? std::string(pField->GetText().c_str()) : "shown";
    }

    std::unique_ptr<ktvpokertest::CSandboxSession> m_upSession;
    uint64_t m_nTournament = 0;
    ktvpokertest::CScopedDefaultLocalizer m_localizer;
    std::shared_ptr<CSessionStatsDatabase> m_spDatabase;
    std::shared_ptr<ktvpokerlib::CKtvPokerCurrencyFormatter> m_spFormatter =
        std::make_shared<ktvpokerlib::CKtvPokerCurrencyFormatter>(CKtvVariant());
    std::unique_ptr<ktvpokertest::CViewHarnessModule> m_upHarness;
    CKtvObject m_definitions;
    std::shared_ptr<StatsPage> m_spPage;
    std::vector<Message> m_vecMessages;
};

TEST_F(StatsViewPageSandboxTest, PushedRecordsAreShownAndAHeroUpdateRefreshesAfterItsWait)
{
    // The rows hold the stack first, the alias third and the place fourth. Two rows are malformed
    // on purpose: one is too short, the other has a number for its alias. Expected below are 30 -
    // 27 = 3 places to the money, and for the hero, fifth of 200, 2.5 percent shown as 2.
    Push(R"({"players":[[13000,0,"hero",5,0],[20000,0,"lead",1,0],[900,0],[5,0,7,2]],"playersleft":30,)"
         R"("placesPaid":27,"count":200,"avgstack":12000})");
    m_spPage = std::make_shared<StatsPage>();
    m_spPage->SetCreationParams(ktvpokertest::Json(R"({"pageContainerDefPrefix": "statsPage"})"));
    ASSERT_TRUE(m_upHarness->Bind(m_spPage, "pageHolder", &m_definitions));
    m_spPage->SetTournamentId(m_nTournament);
    ASSERT_TRUE(m_spPage->Show(true));
    EXPECT_EQ(Shown(StatsPage::CHILD_PLAYERS_LEFT_VALUE), "30");
    EXPECT_EQ(Shown(StatsPage::CHILD_MONEY_VALUE), "3");
    EXPECT_EQ(Shown(StatsPage::CHILD_MONEY_OR_PRIZE_TEXT), "until the money");
    EXPECT_EQ(Shown(StatsPage::CHILD_TOP_PERCENT_TEXT), "top 2%");
    EXPECT_EQ(Shown(StatsPage::CHILD_CURRENT_LEADER_ALIAS), "lead");

    // Two players go out: the table announces a hero update of this tournament; the page waits, then refreshes.
    Push(R"({"playersleft":28})");
    // The table already holds 28 at this point, but the page reads the record only when it
    // refreshes, so it must still show 30.
    const auto spRoot = m_upHarness->Find("stats");
    ASSERT_TRUE(m_upHarness->Pump());
    ASSERT_FALSE(m_upHarness->Posted(StatsPage::ZRM_KTVPOKERLIB_TOURNAMENT_HERO_DATA_UPDATED).empty());
    EXPECT_EQ(spRoot->GetTimerSetValue(), StatsPage::HERO_UPDATE_REFRESH_MS);
    EXPECT_EQ(Shown(StatsPage::CHILD_PLAYERS_LEFT_VALUE), "30") << "not before the wait";
    // Posting the timer message by hand stands in for the end of the wait, so the test need not
    // sleep.
    m_upHarness->Post("stats", StatsPage::ZRM_TIMER);
    ASSERT_TRUE(m_upHarness->Pump());
    EXPECT_EQ(Shown(StatsPage::CHILD_PLAYERS_LEFT_VALUE), "28");
    // 28 - 27 = 1. The second push did not repeat the number of paid places, so this also shows
    // that the table kept it from the first.
    EXPECT_EQ(Shown(StatsPage::CHILD_MONEY_VALUE), "1");
    EXPECT_EQ(Shown(StatsPage::CHILD_CURRENT_LEADER_ALIAS), "lead") << "a push without players keeps the rows";
}

} // namespace
