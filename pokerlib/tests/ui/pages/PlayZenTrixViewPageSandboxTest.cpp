// The multiplier play page against the sandbox: the queues arrive as the answer to "getjpsngs" and the tickets as
// the answer to the page's own "gettourtickets", both into the real tables; the winners and promotion tags come
// from the jackpot sit-and-go document of an HTTPS route, fetched by the real auxiliary-data table, whose
// announcements refresh the selected game as the document changes.

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "framework/animation/CJuggler.h"
#include "framework/displayobj/text/ITextField.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/connection/PokerApiRequests.h"
#include "pokerlib/db/CKtvPokerDBScheduler.h"
#include "pokerlib/db/tables/lobby/CKtvPokerDBJPSNGAuxiliaryDataTable.h"
#include "pokerlib/displayobject/controls/CDigitalDigitCell.h"
#include "pokerlib/services/http/CHttpListenerPoolService.h"
#include "pokerlib/tests/services/xmpp/support/CSandboxSession.h"
#include "pokerlib/tests/support/CBroadcastWitness.h"
#include "pokerlib/tests/support/CFakePromotions.h"
#include "pokerlib/tests/support/CFakeTablesManager.h"
#include "pokerlib/tests/support/CScopedDefaultLocalizer.h"
#include "pokerlib/tests/support/CViewHarnessModule.h"
#include "pokerlib/tests/ui/buyin/support/TaggedPayload.h"
#include "pokerlib/tests/ui/pages/support/CPlayPageDatabase.h"
#include "pokerlib/tests/ui/pages/support/PlayPageDefinition.h"
#include "pokerlib/tests/ui/pages/support/PlayPageHarness.h"
#include "pokerlib/ui/pages/CKtvPokerPlayZenTrixViewPage.h"
#include "pokerlib/utils/CKtvPokerCurrencyFormatter.h"
#include "sandbox/support/CSandboxControl.h"
#include "shared/http/CKtvHttpListener2.h"

using namespace std::chrono_literals;
using Page = ktvpokerlib::CKtvPokerPlayZenTrixViewPage;
using AuxTable = ktvpokerlib::CKtvPokerDBJPSNGAuxiliaryDataTable;
using Message = ktvpokertest::CMessageRecorder::SMessage;

namespace {

constexpr const char* STORE_KEY = "zxPlayLastBuyIn";

std::string Queue(uint32_t nId, int64_t nBuyIn, const char* pszGame)
{
    return "{\"sngid\":" + std::to_string(nId) + ",\"playing\":7,\"queued\":0,\"rules\":{\"buyIn\":" +
           std::to_string(nBuyIn) + R"(,"type":"JPSNG","tournamentType":"JPSNG","game":")" + pszGame +
           R"(","minimumPlayers":3,"tournamentTags":["zx"],"maxMultiplier":10}})";
}

class PlayZenTrixViewPageSandboxTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_upSession = std::make_unique<ktvpokertest::CSandboxSession>();
        m_upSession->Login();
        ASSERT_TRUE(m_upSession->WaitForState(false, ktvpokerlib::connection::STATE_LOGGED_IN));
        m_strOwner = "zxpage-" + m_upSession->Resource();
        m_strPath = "/" + m_strOwner + "/jpsng.json";
        m_spDatabase->m_jurisdictionToken.SetMonitorPassword(m_upSession->m_state.monitorPassword);
        m_spDatabase->m_jurisdictionToken.SetToken(m_upSession->m_token);
        m_spDatabase->m_config.m_mapValues["jpsngleaderboard"] = CKtvVariant(m_upSession->m_state.httpsBase + m_strPath);
        m_spDatabase->m_queues.SetBroadcastJPSNGBatchUpdateMessageId(Page::ZRM_KTVPOKERLIB_JPSNG_QUEUES_BATCH_UPDATED);
        m_spDatabase->m_pAux = &m_auxTable;
        m_auxTable.SetBroadcastUpdateMessageId(Page::ZRM_KTVPOKERLIB_JPSNG_AUX_DATA_UPDATED);
        CKtvHttpListener2::SetGlobalCABundleFile(m_upSession->m_state.caFile);
        ASSERT_TRUE(m_pool.InitializeService(CKtvVariant()));
        ktvpokerlib::CKtvPokerDBScheduler::SetJuggler(m_spJuggler);
        CKtvPokerLibApplicationFactory::SetAppDatabase(m_spDatabase);
        CKtvPokerLibApplicationFactory::SetPokerCurrencyFormatter(m_spFormatter);
        CKtvPokerLibApplicationFactory::SetServiceQuery([this](const char* pszIID, void** ppService) {
            if (std::strcmp(pszIID, ktvpokerlib::IHttpListenerPoolService::IID) == 0) {
                *ppService = static_cast<ktvpokerlib::IHttpListenerPoolService*>(&m_pool);
                return true;
            }
            if (std::strcmp(pszIID, ktvpokerlib::IKtvPokerTablesManager::IID) == 0) {
                *ppService = static_cast<ktvpokerlib::IKtvPokerTablesManager*>(&m_manager);
                return true;
            }
            if (std::strcmp(pszIID, ktvpokerlib::IPromotionsHelperService::IID) == 0) {
                *ppService = static_cast<ktvpokerlib::IPromotionsHelperService*>(&m_promotions);
                return true;
            }
            return false;
        });
        m_manager.m_nLimit = 4;
        m_manager.m_nSpecificFits = 99;
        m_upHarness = ktvpokertest::PlayPageHarness();
        ASSERT_NE(m_upHarness, nullptr);
    }
    void TearDown() override
    {
        m_spPage.reset();
        m_upHarness.reset();
        m_auxTable.Reset();
        ktvpokerlib::CKtvPokerDBScheduler::SetJuggler(nullptr);
        // No session when the sandbox was not there to start one.
        if (m_upSession) {
            m_upSession->m_control.RemoveGameRules(m_strOwner);
            m_upSession->m_control.Call("DELETE", "/_sandbox/http/routes?owner=" + m_strOwner);
        }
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
    // The jackpot sit-and-go document the route serves from now on.
    void Serve(const std::string& strDocument)
    {
        ktvsandbox::CSandboxControl& control = m_upSession->m_control;
        control.Call("DELETE", "/_sandbox/http/routes?owner=" + m_strOwner);
        control.Call("POST", "/_sandbox/http/routes",
                     "{\"routes\":[{\"owner\":" + ktvsandbox::CSandboxControl::Quote(m_strOwner) +
                         ",\"method\":\"GET\",\"path\":" + ktvsandbox::CSandboxControl::Quote(m_strPath) +
                         ",\"json\":" + strDocument + "}]}");
    }
    // The payload of the first answer of this kind the connection handed on.
    const CKtvVariant* WaitFor(const char* pszTag)
    {
        const auto matches = [&](const Message& m) { return ktvpokertest::TaggedPayload(m, pszTag, "ok") != nullptr; };
        m_vecMessages = m_upSession->m_spRecorder->WaitUntil(matches, 20s);
        for (const Message& message : m_vecMessages) {
            if (matches(message))
                return ktvpokertest::TaggedPayload(message, pszTag, "ok");
        }
        return nullptr;
    }
    // Hands the page what reached the stage until the auxiliary-data table has announced a stored answer.
    bool WaitForAuxAnnouncement()
    {
        const auto deadline = std::chrono::steady_clock::now() + 20s;
        while (std::chrono::steady_clock::now() < deadline) {
            if (!m_upHarness->Pump())
                return false;
            if (!m_upHarness->Posted(Page::ZRM_KTVPOKERLIB_JPSNG_AUX_DATA_UPDATED).empty()) {
                // It may have reached the stage after the pump's last hand-out: hand it to the page too.
                m_upHarness->ClearPosted();
                return m_upHarness->Pump();
            }
            std::this_thread::sleep_for(10ms);
        }
        return false;
    }
    // How many times the document was asked for, once at least that many (or the timeout) were recorded.
    size_t Fetches(size_t nAtLeast)
    {
        const std::string strRecords = m_upSession->m_control.Call(
            "GET", "/_sandbox/http/requests?method=GET&path=" + m_strPath + "&min=" + std::to_string(nAtLeast) +
                       "&timeoutMs=20000");
        size_t nCount = 0;
        for (size_t n = strRecords.find("\"path\""); n != std::string::npos; n = strRecords.find("\"path\"", n + 1))
            ++nCount;
        return nCount;
    }
    void Open()
    {
        m_spPage = std::make_shared<Page>();
        m_spPage->SetCreationParams(ktvpokertest::Json(R"({"pageContainerDefPrefix": "ppPage"})"));
        m_definitions = ktvpokertest::CViewHarnessModule::Definitions(ktvpokertest::PlayPageDefinitions());
        ASSERT_TRUE(m_upHarness->Bind(m_spPage, "pageHolder", &m_definitions));
        m_spPage->SetShowParams(ktvpokertest::Json((std::string(R"({"settingsStoreKey": ")") + STORE_KEY +
                                                    R"(", "gameTypeFilter": {"gameType": "HoldEm", "tags": ["zx"]},)"
                                                    R"( "promoBannersData": {"hot": {}}})")
                                                       .c_str()));
        ASSERT_TRUE(m_spPage->Show(true));
        ASSERT_TRUE(m_upHarness->Pump());
    }
    libzarn::IDisplayObject* Object(const std::string& strSuffix) const
    {
        return m_upHarness->Find("pp" + strSuffix).get();
    }
    bool Visible(const std::string& strSuffix) const { return Object(strSuffix) && Object(strSuffix)->GetVisible(); }
    // The shown winner texts, in order.
    std::vector<std::string> Winners() const
    {
        std::vector<std::string> vec;
        for (int n = 0; n < 4; ++n) {
            libzarn::IDisplayObject* pObject = Object("WinnerDataText" + std::to_string(n));
            auto* pField = pObject ? static_cast<libzarn::ITextField*>(
                                         pObject->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_TEXT_FIELD))
                                   : nullptr;
            if (pField && pObject->GetVisible())
                vec.emplace_back(pField->GetText().c_str());
        }
        return vec;
    }
    std::string Euro(int64_t nAmount) const
    {
        return m_spFormatter->FormatEuro(nAmount, libzarn::FORMAT_AMOUNT_AUTO_GROUPED).c_str();
    }
    void Click(const std::string& strSuffix)
    {
        m_upHarness->Post("pp" + strSuffix, Page::ZRM_LCLICK);
        ASSERT_TRUE(m_upHarness->Pump());
    }

    std::unique_ptr<ktvpokertest::CSandboxSession> m_upSession;
    std::string m_strOwner;
    std::string m_strPath;
    ktvpokertest::CScopedDefaultLocalizer m_localizer;
    std::shared_ptr<ktvpokertest::CPlayPageDatabase> m_spDatabase = std::make_shared<ktvpokertest::CPlayPageDatabase>();
    std::shared_ptr<ktvpokerlib::CKtvPokerCurrencyFormatter> m_spFormatter =
        std::make_shared<ktvpokerlib::CKtvPokerCurrencyFormatter>(CKtvVariant());
    ktvpokerlib::CHttpListenerPoolService m_pool;
    std::shared_ptr<libzarn::CJuggler> m_spJuggler = std::make_shared<libzarn::CJuggler>();
    AuxTable m_auxTable{m_spDatabase.get()};
    ktvpokertest::CFakeTablesManager m_manager;
    ktvpokertest::CFakePromotionsHelper m_promotions;
    CKtvObject m_definitions;
    std::unique_ptr<ktvpokertest::CViewHarnessModule> m_upHarness;
    std::shared_ptr<Page> m_spPage;
    std::vector<Message> m_vecMessages;
};

TEST_F(PlayZenTrixViewPageSandboxTest, WinnersTagsAndTicketsFollowTheServersData)
{
    Answer("getjpsngs", "{\"games\":[" + Queue(11, 100, "HoldEm") + "," + Queue(12, 200, "HoldEm") + "," +
                            Queue(13, 500, "HoldEm") + "," + Queue(21, 50, "Omaha") + "]}");
    Answer("gettourtickets", R"({"tourtickets":[[1,"T1",4102444800,100,{"tags":["zx"],"trnids":[]},"active",1735689600]]})");
    // Game 12's board with a short row and a row of the wrong kind, which the page shows as the table keeps them.
    Serve(R"({"jpsngs":{"12":{"promotags":["hot"],"leaderboard":[[1,"Ann",50000,0],[2,"Bo",7000,0],[3],"x"]},)"
          R"("13":{"leaderboard":[[1,"Cy",90000,0]]}},"interval":60})");
    ASSERT_TRUE(pokerapi::GetJPSNGs());
    const CKtvVariant* pQueues = WaitFor("getjpsngs");
    ASSERT_NE(pQueues, nullptr);
    m_spDatabase->m_queues.UpdateBatch(*pQueues);
    m_spDatabase->m_storingSettings.Set(STORE_KEY, CKtvVariant(static_cast<int64_t>(200)));

    // Before the document: no winners and no banner; the page asks for the tickets it lacks.
    Open();
    ASSERT_EQ(m_spPage->GetSelectedGameId(), 12u);
    EXPECT_EQ(Winners(), std::vector<std::string>{});
    EXPECT_FALSE(Visible("MiniPromoContainer"));
    const CKtvVariant* pTickets = WaitFor("gettourtickets");
    ASSERT_NE(pTickets, nullptr);
    m_spDatabase->m_tourTickets.Update(*pTickets, false);
    m_upHarness->Post("", Page::ZRM_KTVPOKERLIB_TOURNAMENT_TICKETS_UPDATED);
    ASSERT_TRUE(m_upHarness->Pump());
    EXPECT_FALSE(Visible("TicketsDataSublayout")) << "the ticket is worth another buy-in";

    // The document arrives: the selected game's winners in the board's order, and its promotion tag's banner.
    m_auxTable.RequestUpdate(CKtvVariant());
    ASSERT_TRUE(WaitForAuxAnnouncement());
    EXPECT_EQ(Winners(), (std::vector<std::string>{Euro(50000) + " - Ann", Euro(7000) + " - Bo", Euro(0) + " - "}));
    EXPECT_TRUE(Visible("WinnersDataSublayout"));
    EXPECT_TRUE(Visible("MiniPromoContainer"));

    // The player goes to the dearest game: its own board, no banner; to the cheapest: the ticket, no board.
    Click("MaxBuyInValueText");
    ASSERT_EQ(m_spPage->GetSelectedGameId(), 13u);
    EXPECT_EQ(Winners(), std::vector<std::string>{Euro(90000) + " - Cy"});
    EXPECT_FALSE(Visible("MiniPromoContainer"));
    Click("MinBuyInValueText");
    ASSERT_EQ(m_spPage->GetSelectedGameId(), 11u);
    EXPECT_EQ(Winners(), std::vector<std::string>{});
    EXPECT_TRUE(Visible("TicketsDataSublayout"));
    EXPECT_FALSE(Visible("WinnersDataSublayout"));

    // After the answer's interval the table fetches again; the new document names game 11, now shown at once.
    Serve(R"({"jpsngs":{"11":{"promotags":["hot"],"leaderboard":[[1,"Di",1200,0]]}},"interval":60})");
    m_spJuggler->AdvanceTime(60000);
    ASSERT_TRUE(WaitForAuxAnnouncement());
    EXPECT_EQ(Winners(), std::vector<std::string>{Euro(1200) + " - Di"});
    EXPECT_TRUE(Visible("MiniPromoContainer"));
}

TEST_F(PlayZenTrixViewPageSandboxTest, AnUnreadableDocumentLeavesTheWinnersAsTheyWere)
{
    Answer("getjpsngs", "{\"games\":[" + Queue(11, 100, "HoldEm") + "]}");
    Answer("gettourtickets", R"({"tourtickets":[]})");
    Serve(R"({"jpsngs":{"11":{"leaderboard":[[1,"Ann",50000,0]]}},"interval":60})");
    ASSERT_TRUE(pokerapi::GetJPSNGs());
    const CKtvVariant* pQueues = WaitFor("getjpsngs");
    ASSERT_NE(pQueues, nullptr);
    m_spDatabase->m_queues.UpdateBatch(*pQueues);
    Open();
    ASSERT_EQ(m_spPage->GetSelectedGameId(), 11u);
    m_auxTable.RequestUpdate(CKtvVariant());
    ASSERT_TRUE(WaitForAuxAnnouncement());
    ASSERT_EQ(Winners(), std::vector<std::string>{Euro(50000) + " - Ann"});

    // A document without games and one that is not a map replace nothing; each still schedules the next fetch.
    for (const char* pszDocument : {R"({"interval":60})", R"([1,2,3])"}) {
        SCOPED_TRACE(pszDocument);
        Serve(pszDocument);
        // The refresh starts the fetch on this thread; its answer comes on the transfer's.
        const size_t nFetches = Fetches(0) + 1;
        m_spJuggler->AdvanceTime(AuxTable::kMaxIntervalMs);
        ASSERT_EQ(Fetches(nFetches), nFetches);
        const auto deadline = std::chrono::steady_clock::now() + 20s;
        while (m_auxTable.IsFetching() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(5ms);
        ASSERT_FALSE(m_auxTable.IsFetching());
        ASSERT_TRUE(m_upHarness->Pump());
        EXPECT_TRUE(m_upHarness->Posted(Page::ZRM_KTVPOKERLIB_JPSNG_AUX_DATA_UPDATED).empty());
        EXPECT_EQ(Winners(), std::vector<std::string>{Euro(50000) + " - Ann"});
        EXPECT_TRUE(m_auxTable.IsRefreshPending());
    }
}

} // namespace
