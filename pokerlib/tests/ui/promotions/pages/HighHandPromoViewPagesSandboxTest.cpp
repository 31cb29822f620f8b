// The high hand page against the sandbox (player 1's own session): the service pushes "besthandspromo" records for
// both campaigns; each goes into the real high hand table as the client's database routes it, and the table's
// notice makes the page hosted as the promotions window hosts it show the hands, their cards and the countdown.

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <memory>
#include <string>

#include "framework/app/CBoss.h"
#include "framework/app/CDisplayObjectsCreator.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/db/tables/promotions/CKtvPokerDBHighHandPromoTable.h"
#include "pokerlib/db/tables/promotions/CKtvPokerPromoEligibilityTable.h"
#include "pokerlib/displayobject/controls/CDigitalDigitCell.h"
#include "pokerlib/services/promotions/PromotionsMessageIds.h"
#include "pokerlib/tests/services/xmpp/support/CSandboxSession.h"
#include "pokerlib/tests/support/CBroadcastWitness.h"
#include "pokerlib/tests/support/CFakeTextureServices.h"
#include "pokerlib/tests/support/CFrameworkSuite.h"
#include "pokerlib/tests/support/CStubAppDatabase.h"
#include "pokerlib/tests/support/CStubPromotionProviderItem.h"
#include "pokerlib/tests/support/CViewHarnessModule.h"
#include "pokerlib/tests/ui/promotions/support/CPromotionPageReader.h"
#include "pokerlib/ui/promotions/pages/CHighHandPromoViewPages.h"
#include "pokerlib/utils/CDateTimeUtil.h"

using namespace std::chrono_literals;
using Message = ktvpokertest::CMessageRecorder::SMessage;

namespace {

namespace dbread = ktvpokerlib::dbread;

// The session's token, an eligibility window around now and the real high hand table.
class CHighHandSessionDatabase : public ktvpokertest::CStubAppDatabase {
public:
    // The token data is borrowed: it lives in the session's database and is not freed here.
    explicit CHighHandSessionDatabase(ktvpokerlib::IKtvPokerTokenData* pToken) : m_pToken(pToken) {}
    bool QueryAppDBTable(const char* pszIID, void** ppTable) override
    {
        // The pointer already has the interface's type, so it goes out as it is, while the two
        // tables below must first be cast to theirs.
        if (std::strcmp(pszIID, ktvpokerlib::IKtvPokerTokenData::IID) == 0) {
            *ppTable = m_pToken;
            return true;
        }
        if (std::strcmp(pszIID, ktvpokerlib::IKtvPokerPromoEligibilityTable::IID) == 0) {
            *ppTable = static_cast<ktvpokerlib::IKtvPokerPromoEligibilityTable*>(&eligibility);
            return true;
        }
        if (std::strcmp(pszIID, ktvpokerlib::IKtvPokerDBHighHandPromoTable::IID) == 0) {
            *ppTable = static_cast<ktvpokerlib::IKtvPokerDBHighHandPromoTable*>(&highHand);
            return true;
        }
        // Other tables are refused and *ppTable stays untouched, so a caller has to look at the
        // result before using the pointer.
        return false;
    }
    // The tables look their token and eligibility tables up when they are made: those come first.
    ktvpokerlib::IKtvPokerTokenData* m_pToken;
    ktvpokerlib::CKtvPokerPromoEligibilityTable eligibility{"desktop"};
    // The table gets this object while it is still being constructed. Its lookups already land in
    // the override above, because the base is complete by the time members are initialised, and
    // they find the two members declared before it.
    ktvpokerlib::CKtvPokerDBHighHandPromoTable highHand{this};
};

class CDeckTextureServices : public ktvpokertest::CFakeTextureServices {
public:
    TKtvString<char> GetCurrentCardsDeckId() override { return "Classic"; }
};

// The "besthandspromo" record the session's connection handed on, or null.
const CKtvVariant* HighHandData(const Message& message)
{
    // The recorder also holds messages of other kinds, so both the id and the kind of payload are
    // checked before the map is opened.
    if (message.id != ktvpokerlib::ZRM_KTVPOKERLIB_XMPP_MESSAGE_RECEIVED || !message.payload.AsVariantPtr())
        return nullptr;
    const CKtvVariant* pData = message.payload.AsVariantPtr()->GetFromMap("data");
    const CKtvVariant* pTags = pData ? dbread::Find(*pData, "tags") : nullptr;
    // Only the first tag decides. The result points into the message's payload and is valid no
    // longer than the message itself.
    return pTags && dbread::String(dbread::At(*pTags, 0)) == "besthandspromo" ? pData : nullptr;
}

// Each cell starts with a comma, so the text must follow another child in the array.
// Cells("TimeToFinish") gives the ids shhTimeToFinishDigit0 to shhTimeToFinishDigit5.
std::string Cells(const char* pszKind)
{
    std::string strCells;
    for (int n = 0; n < 6; ++n)
        strCells += R"(,{"type": "digitaldigitcell", "id": "shh)" + std::string(pszKind) + "Digit" + std::to_string(n) + R"("})";
    return strCells;
}

class HighHandPromoViewPagesSandboxTest : public ktvpokertest::CFrameworkSuite {
protected:
    void SetUp() override
    {
        CFrameworkSuite::SetUp();
        libzarn::CDisplayObjectsCreator* pCreator = libzarn::CBoss::GetInstance()->GetDisplayObjectsCreator();
        if (!pCreator->IsObjectRegisteredByType("digitaldigitcell"))
            pCreator->Register("digitaldigitcell", &ktvpokerlib::CDigitalDigitCell::CreateWithInit);
        m_upSession = std::make_unique<ktvpokertest::CSandboxSession>();
        m_upSession->Login();
        // The session must be logged in before the rest is built: the database below takes its
        // token from it, and the pushes travel over its connection.
        ASSERT_TRUE(m_upSession->WaitForState(false, ktvpokerlib::connection::STATE_LOGGED_IN));
        // The server clock stands still from here on, so that the countdown reads one value.
        m_nNow = ktvpokerlib::CDateTimeUtil::GetTimestamp();
        // The time is read once and then pinned to that same value, so the eligibility window, the
        // pushed periods and the page's countdown share one now. Without it the digits would
        // depend on how long the pushes take.
        ktvpokerlib::CDateTimeUtil::SetFixedTime(m_nNow);
        m_spDatabase = std::make_shared<CHighHandSessionDatabase>(&m_upSession->m_db->m_tokenData);
        // From an hour before now to a day after, which holds the whole period the test pushes: it
        // ends 10925 seconds ahead.
        const std::string strEligibility = R"({"besthand":{"start":)" + std::to_string(m_nNow - 3600) + R"(,"stop":)" +
                                           std::to_string(m_nNow + 86400) + "}}";
        ASSERT_TRUE(m_spDatabase->eligibility.Parse(ktvpokertest::Json(strEligibility.c_str())));
        CKtvPokerLibApplicationFactory::SetAppDatabase(m_spDatabase);
        CKtvPokerLibApplicationFactory::SetServiceQuery([this](const char* pszIID, void** ppService) {
            if (std::strcmp(pszIID, ktvpokerlib::IKtvPokerTextureServices::IID) != 0)
                return false;
            *ppService = static_cast<ktvpokerlib::IKtvPokerTextureServices*>(&m_textures);
            return true;
        });
        m_upHarness = std::make_unique<ktvpokertest::CViewHarnessModule>();
        ASSERT_TRUE(m_upHarness->IsUp());
        ASSERT_TRUE(m_upHarness->Build(R"({"type": "framelayout", "id": "pages"})"));
        // The children's ids start with the id of the root, here "shh". The layout is a reduced
        // one: two card slots for the first hand, none for the second, and no cells in the waiting
        // phase. Create has to succeed with those objects absent.
        m_definitions = ktvpokertest::CViewHarnessModule::Definitions(
            R"({"defHighHandPromoViewLandscape": {"type": "framelayout", "id": "shh", "children": [
              {"type": "framelayout", "id": "shhItem0", "children": [{"type": "text", "id": "shhItem0TextHandValue"},
                {"type": "text", "id": "shhItem0TextAlias"}, {"type": "image", "id": "shhItem0Card0"},
                {"type": "image", "id": "shhItem0Card1"}]},
              {"type": "framelayout", "id": "shhItem1", "children": [{"type": "text", "id": "shhItem1TextHandValue"}]},
              {"type": "framelayout", "id": "shhContainerPhaseActive", "children": [
                {"type": "framelayout", "id": "shhTimeToFinishHourDigitsContainer"})" + Cells("TimeToFinish") + R"(]},
              {"type": "framelayout", "id": "shhContainerPhaseNotActive"}]}})");
        // Drops what the login recorded, so the first push waits for its own message.
        m_upSession->m_spRecorder->Clear();
    }
    void TearDown() override
    {
        // The page goes before the harness that holds its parent object. The session follows when
        // no page is left to listen.
        m_upPage.reset();
        m_upHarness.reset();
        m_upSession.reset();
        CKtvPokerLibApplicationFactory::Reset();
        // The pinned time is not part of the fixture and would otherwise carry over into the next
        // test.
        ktvpokerlib::CDateTimeUtil::Reset();
    }
    // The service pushes the campaign's record; it goes into the table, whose notice reaches the page.
    bool PushCampaign(const std::string& strRecord)
    {
        // strRecord is spliced in as raw JSON and must be a complete object. The tag in front of
        // it is the one HighHandData looks for.
        m_upSession->m_control.PushMessage(m_upSession->MasterJid(), "status",
                                           R"({"tags":["besthandspromo"],"payLoad":)" + strRecord + "}");
        // Returns as soon as a matching record is there, or after 20 seconds without one. In the
        // second case the loop below finds nothing and the method answers false.
        const std::vector<Message> vecMessages =
            m_upSession->m_spRecorder->WaitUntil([](const Message& m) { return HighHandData(m) != nullptr; }, 20s);
        bool bArrived = false;
        // The list may hold unrelated messages next to the record, so each one is put through the
        // filter again.
        for (const Message& message : vecMessages) {
            const CKtvVariant* pData = HighHandData(message);
            const CKtvVariant* pPayload = pData ? dbread::Find(*pData, "payLoad") : nullptr;
            // A record counts as arrived only if it carries a payload and the table accepts it.
            if (pPayload && m_spDatabase->highHand.Update(*pPayload)) {
                bArrived = true;
                // The notice is handed to the page directly, since the page is not registered
                // anywhere to receive it. On the first push there is no page yet; it reads the
                // table when it is made.
                if (m_upPage)
                    m_upPage->OnMessage(nullptr, ktvpokerlib::ZRM_KTVPOKERLIB_HIGH_HAND_PROMO_TABLE_UPDATED, CKtvVariant());
            }
        }
        // Without this the next call would find the previous campaign's record at once and return
        // before its own had arrived.
        m_upSession->m_spRecorder->Clear();
        return bArrived;
    }

    std::unique_ptr<ktvpokertest::CSandboxSession> m_upSession;
    std::shared_ptr<CHighHandSessionDatabase> m_spDatabase;
    CDeckTextureServices m_textures;
    std::unique_ptr<ktvpokertest::CViewHarnessModule> m_upHarness;
    CKtvObject m_definitions;
    ktvpokertest::CStubPromotionProviderItem m_item;
    std::unique_ptr<ktvpokerlib::CHighHandPromoViewPages> m_upPage;
    // The pinned server time in seconds, set in SetUp once the session is logged in. The test
    // builds its periods from it.
    int64_t m_nNow = 0;
};

TEST_F(HighHandPromoViewPagesSandboxTest, PushedCampaignsShowTheirHandsAndTheRunningPeriodsCountdown)
{
    // Shared by both campaigns. It has no braces and no comma at either end, so the caller
    // supplies both. The end is 3 * 3600 + 2 * 60 + 5 seconds ahead.
    const std::string strPeriod = R"("periodStart":)" + std::to_string(m_nNow - 60) + R"(,"periodEnd":)" +
                                  std::to_string(m_nNow + 3 * 3600 + 2 * 60 + 5);
    // Pushed before the page exists, so the checks after Show cover a page that fills itself from
    // the table. The second push covers the other path, a page already shown that must refresh on
    // the notice.
    ASSERT_TRUE(PushCampaign(R"({"campaignType":"texasHighHand",)" + strPeriod +
                             R"(,"lead":{"winningHand":["Ah","Kh"],"handName":"Ace high","leaders":["ann"]}})"));
    m_upPage = std::make_unique<ktvpokerlib::CHighHandPromoViewPages>();
    ASSERT_TRUE(m_upPage->Create(&m_item, m_upHarness->Find("pages"), &m_definitions));
    m_upPage->SetPromotionProviderItem(&m_item);
    ASSERT_TRUE(m_upPage->Show(true));
    // Looks the objects up at the time of each call, so the same reader also serves after the
    // second push.
    const ktvpokertest::CPromotionPageReader reader(m_upHarness.get());
    EXPECT_EQ(reader.Text("shhItem0TextHandValue"), "Ace high");
    EXPECT_EQ(reader.Text("shhItem0TextAlias"), "ann");
    // Two cards in the record and two slots in the layout: the second slot must be in use.
    EXPECT_TRUE(reader.Visible("shhItem0Card1"));
    EXPECT_FALSE(reader.Visible("shhItem1")) << "no Omaha record yet";
    // Holds however long the push took, because the clock is pinned.
    EXPECT_EQ(reader.Digits("shhTimeToFinishDigit"), "030205");

    // Four cards arrive for an item without a single card slot. The hand's name must still be
    // shown.
    ASSERT_TRUE(PushCampaign(R"({"campaignType":"omahaHighHand",)" + strPeriod +
                             R"(,"lead":{"winningHand":["2c","2d","9s","9h"],"handName":"Two pairs","leaders":["bo"]}})"));
    EXPECT_TRUE(m_upPage->GetVisible()) << "the promotion runs";
    EXPECT_TRUE(reader.Visible("shhItem1"));
    EXPECT_EQ(reader.Text("shhItem1TextHandValue"), "Two pairs");
    // The second campaign has the same period, so its arrival must not move the page out of the
    // running phase.
    EXPECT_TRUE(reader.Visible("shhContainerPhaseActive"));
}

} // namespace
