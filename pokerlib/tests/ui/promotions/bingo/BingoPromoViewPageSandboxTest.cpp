// The bingo page against the sandbox (player 1's own session): the service pushes the "bingopromo" record, which the
// real bingo table takes as the client's database routes it; shown, the page asks for the finished boards through the
// real provider, the sandbox's rule answers "getbingopromohistory" on the achievements service, and the history area
// appears with its rows.

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>

#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/services/promotions/PromotionsMessageIds.h"
#include "pokerlib/tests/services/xmpp/support/CSandboxSession.h"
#include "pokerlib/tests/support/CViewHarnessModule.h"
#include "pokerlib/tests/ui/promotions/bingo/support/BingoPageDefinitions.h"
#include "pokerlib/tests/ui/promotions/bingo/support/CBingoViewWorld.h"
#include "pokerlib/ui/promotions/bingo/CBingoPromoViewHistoryListDataProvider.h"
#include "pokerlib/ui/promotions/bingo/CBingoPromoViewPage.h"

using namespace std::chrono_literals;

namespace ktvpokertest {
namespace {

namespace dbread = ktvpokerlib::dbread;
using Message = CMessageRecorder::SMessage;

// The record of that first tag the session's connection handed on, or null.
const CKtvVariant* Tagged(const Message& message, const char* pszTag)
{
    if (message.id != ktvpokerlib::ZRM_KTVPOKERLIB_XMPP_MESSAGE_RECEIVED || !message.payload.AsVariantPtr())
        return nullptr;
    const CKtvVariant* pData = message.payload.AsVariantPtr()->GetFromMap("data");
    const CKtvVariant* pTags = pData ? dbread::Find(*pData, "tags") : nullptr;
    return pTags && dbread::String(dbread::At(*pTags, 0)) == pszTag ? pData : nullptr;
}

class BingoPromoViewPageSandboxTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_session.Login();
        ASSERT_TRUE(m_session.WaitForState(false, ktvpokerlib::connection::STATE_LOGGED_IN));
        m_strOwner = "bingo-" + m_session.Resource();
        ASSERT_TRUE(m_world.Start(&m_session.m_db->m_tokenData));
        m_session.m_spRecorder->Clear();
    }
    void TearDown() override
    {
        m_upPage.reset();
        m_upHarness.reset();
        m_session.m_control.RemoveGameRules(m_strOwner);
        m_world.Stop();
    }
    // Waits for the record of the tag and hands its payload to the bingo table as the client's database does.
    bool Route(const char* pszTag)
    {
        const std::vector<Message> vecMessages =
            m_session.m_spRecorder->WaitUntil([pszTag](const Message& m) { return Tagged(m, pszTag) != nullptr; }, 20s);
        bool bTaken = false;
        for (const Message& message : vecMessages) {
            const CKtvVariant* pData = Tagged(message, pszTag);
            const CKtvVariant* pPayload = pData ? dbread::Find(*pData, "payLoad") : nullptr;
            if (pPayload && m_world.m_upBingo->Update(*pPayload, pszTag))
                bTaken = true;
        }
        m_session.m_spRecorder->Clear();
        return bTaken;
    }

    CSandboxSession m_session;
    CBingoViewWorld m_world;
    std::string m_strOwner;
    std::unique_ptr<CViewHarnessModule> m_upHarness;
    CKtvObject m_definitions;
    std::unique_ptr<ktvpokerlib::CBingoPromoViewPage> m_upPage;
};

TEST_F(BingoPromoViewPageSandboxTest, PushedBoardsShowAndTheAnsweredHistoryOpensItsArea)
{
    m_session.m_control.AddGameRules(R"([{"owner":")" + m_strOwner + R"(","from":")" + m_session.MasterJid() +
                                     R"(","action":"getbingopromohistory","answers":[{"json":{"tags":["getbingopromohistory"],
        "payLoad":{"boards":[{"tier":0,"timestamp":1799999000,"collectedCards":3,"board":["Ah","Kd","7c","2s","Qh"]},
                             {"tier":2,"timestamp":1799999500,"board":["2d","3d","4d","5d","6d"],"expired":true}]}}}]}])");
    std::string strPromotion = BingoPagePromotion();
    m_session.m_control.PushMessage(m_session.MasterJid(), "status",
                                    R"({"tags":["bingopromo"],"payLoad":)" + strPromotion + "}");
    ASSERT_TRUE(Route("bingopromo"));
    m_world.m_provider.OnMessage(nullptr, ktvpokerlib::CKtvPokerDBBingoPromoTable::ZRM_KTVPOKERLIB_BINGO_PROMO_UPDATED,
                                 CKtvVariant());
    ASSERT_EQ(m_world.m_provider.GetTiersCount(), 3);

    m_upHarness = std::make_unique<CViewHarnessModule>();
    ASSERT_TRUE(m_upHarness->IsUp());
    ASSERT_TRUE(m_upHarness->Build(R"({"type": "framelayout", "id": "pages", "width": 400, "height": 300})"));
    m_definitions = CViewHarnessModule::Definitions(BingoPageDefinitions());
    m_upPage = std::make_unique<ktvpokerlib::CBingoPromoViewPage>();
    ASSERT_TRUE(m_upPage->Create(&m_world.m_provider, m_upHarness->Find("pages"), &m_definitions));
    m_upPage->SetPromotionProviderItem(&m_world.m_provider);
    ASSERT_TRUE(m_upPage->Show(true));
    ASSERT_EQ(m_upPage->GetCurrentSet()->vecTiers.size(), 3u);
    EXPECT_FALSE(m_upPage->GetCurrentSet()->spHistoryContainer->GetVisible()) << "no history yet";

    // Shown, the page asked for the history: the sandbox answers it.
    ASSERT_TRUE(Route("getbingopromohistory"));
    m_upPage->OnMessage(nullptr, ktvpokerlib::CKtvPokerDBBingoPromoTable::ZRM_KTVPOKERLIB_BINGO_PROMO_HISTORY_UPDATED,
                        CKtvVariant());
    EXPECT_TRUE(m_upPage->GetCurrentSet()->spHistoryContainer->GetVisible());
    EXPECT_EQ(m_upPage->GetHistoryListDataProvider()->GetCount(), 1) << "two boards, three a row";
    const auto vecRequests = m_session.m_control.GameRequests({{"action", "getbingopromohistory"}});
    EXPECT_FALSE(vecRequests.empty());
}

} // namespace
} // namespace ktvpokertest
