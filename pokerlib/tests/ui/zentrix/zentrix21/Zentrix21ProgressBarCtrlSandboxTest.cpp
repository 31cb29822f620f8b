// The lobby's multiplier-21 progress bar on the real item against the sandbox (player 1's own session): the
// promo-game service pushes a game's "campaignUpdate", the real promo-games container and item queue and start
// it, the bar plays the announced step, reports it when its fill stops, and shows the item's new collected value:
// 21.00 with a fill limit of 0.8 fills 80% of the bar.

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <memory>
#include <string>

#include "framework/displayobj/CLayoutParams.h"
#include "framework/displayobj/animations/IAnimation.h"
#include "framework/displayobj/images/CImage.h"
#include "framework/displayobj/text/CTextField.h"
#include "pokerlib/services/promotions/PromotionsMessageIds.h"
#include "pokerlib/services/promotions/IPromotionsHelperService.h"
#include "pokerlib/services/promotions/providers/CPromotionProviderTokensTiersPromoGames.h"
#include "pokerlib/services/promotions/providers/zentrix21/CPromotionProviderItemZentrix21.h"
#include "pokerlib/table/IKtvPokerTablesManager.h"
#include "pokerlib/tests/services/promotions/providers/support/CPromoGamesTestDatabase.h"
#include "pokerlib/tests/services/xmpp/support/CSandboxSession.h"
#include "pokerlib/tests/support/CBroadcastWitness.h"
#include "pokerlib/tests/support/CFakeTablesManager.h"
#include "pokerlib/tests/support/CViewHarnessModule.h"
#include "pokerlib/tests/ui/zentrix/zentrix21/support/Zentrix21BarLayout.h"
#include "pokerlib/ui/zentrix/zentrix21/CZentrix21ProgressBarCtrl.h"

using namespace std::chrono_literals;
using BarMessage = ktvpokertest::CMessageRecorder::SMessage;

namespace {

// The promo games database with one table exchanged: the token data comes from the logged-in
// session, and every other table is left to the base class.
class CBarSessionDatabase : public ktvpokertest::CPromoGamesTestDatabase {
public:
    explicit CBarSessionDatabase(ktvpokerlib::IKtvPokerTokenData* pToken) : m_pToken(pToken) {}
    bool QueryAppDBTable(const char* pszIID, void** ppTable) override
    {
        if (std::strcmp(pszIID, ktvpokerlib::IKtvPokerTokenData::IID) == 0) {
            *ppTable = m_pToken;
            return true;
        }
        return CPromoGamesTestDatabase::QueryAppDBTable(pszIID, ppTable);
    }

private:
    // Not owned. It points into the session's database, so the session has to outlive this object
    // and each use of the table.
    ktvpokerlib::IKtvPokerTokenData* m_pToken;
};

// The promotions service as the bar asks it: the provider's multiplier-21 item.
class CBarPromotions : public ktvpokerlib::IPromotionsHelperService {
public:
    bool IsJurisdicitonMonetary(const TKtvString<char>&) override { return true; }
    bool QueryProviderItem(const char* pszIID, bool, void** ppItem) override
    {
        // Until the test has set pItem, the item counts as not offered, and the same answer goes
        // to a query for any other item.
        if (!pItem || std::strcmp(pszIID, ktvpokerlib::IPromotionProviderItemZentrix21::IID) != 0)
            return false;
        *ppItem = static_cast<ktvpokerlib::IPromotionProviderItemZentrix21*>(pItem);
        return true;
    }
    ktvpokerlib::CPromotionProviderItemZentrix21* pItem = nullptr;
};

// Returns the "data" part of a received message whose first tag is "campaignUpdate", otherwise
// null. The pointer leads into the message's own payload and is good only while that message
// lives.
const CKtvVariant* CampaignUpdate(const BarMessage& message)
{
    namespace dbread = ktvpokerlib::dbread;
    // The id is compared first, so other messages are dismissed before their payload is touched. A
    // payload without a variant is turned away as well.
    if (message.id != ktvpokerlib::ZRM_KTVPOKERLIB_XMPP_MESSAGE_RECEIVED || !message.payload.AsVariantPtr())
        return nullptr;
    const CKtvVariant* pData = message.payload.AsVariantPtr()->GetFromMap("data");
    const CKtvVariant* pTags = pData ? dbread::Find(*pData, "tags") : nullptr;
    // Only the tag at position 0 counts. Missing data or tags end in null through the same line.
    return pTags && dbread::String(dbread::At(*pTags, 0)) == "campaignUpdate" ? pData : nullptr;
}

TEST(Zentrix21ProgressBarCtrlSandboxTest, APushedGamePlaysOnTheBarAndEndsAtTheNewValue)
{
    // Declared first and so destroyed last: the database below keeps a pointer to this session's
    // token data.
    ktvpokertest::CSandboxSession session;
    session.Login();
    ASSERT_TRUE(session.WaitForState(false, ktvpokerlib::connection::STATE_LOGGED_IN));
    auto spDatabase = std::make_shared<CBarSessionDatabase>(&session.m_db->m_tokenData);
    CKtvPokerLibApplicationFactory::SetAppDatabase(spDatabase);
    ktvpokertest::CFakeTablesManager tables;
    CBarPromotions promotions;
    // Captures the local fakes by reference, which is why the factory is reset at the end of the
    // test, before they go out of scope.
    CKtvPokerLibApplicationFactory::SetServiceQuery([&](const char* pszIID, void** ppService) {
        if (std::strcmp(pszIID, ktvpokerlib::IKtvPokerTablesManager::IID) == 0) {
            *ppService = static_cast<ktvpokerlib::IKtvPokerTablesManager*>(&tables);
            return true;
        }
        if (std::strcmp(pszIID, ktvpokerlib::IPromotionsHelperService::IID) == 0) {
            *ppService = static_cast<ktvpokerlib::IPromotionsHelperService*>(&promotions);
            return true;
        }
        return false;
    });
    // The time of play lies inside the visible time: it starts 500 after 1799999000 and ends 1000
    // before 1800002000. Both updates are stored before the provider starts, so it finds the
    // promotion and its token from the beginning.
    spDatabase->m_container.Update(ktvpokertest::Json(R"({"zentrix21":{"tiers":[[7]],"visibleStartingTime":1799999000,
        "visibleEndingTime":1800002000,"startingTime":1799999500,"endingTime":1800001000}})"), "promoInfo");
    spDatabase->m_container.Update(ktvpokertest::Json(R"({"zentrix21":{"tokensAvailable":[1]}})"), "promogameupdate");
    ktvpokerlib::CPromotionProviderTokensTiersPromoGames provider;
    ASSERT_TRUE(provider.InitializePromotionProvider(
        ktvpokertest::Json(R"({"id": "promogames", "items": [{"id": "zentrix21"}]})")));
    ASSERT_TRUE(provider.StartPromotionProvider());
    // The provider keeps the item and promotions only borrows it. The bar can find it from here
    // on, so this has to come before the bar is created.
    promotions.pItem =
        dynamic_cast<ktvpokerlib::CPromotionProviderItemZentrix21*>(provider.GetPromotionProviderItemById("zentrix21"));
    ASSERT_NE(promotions.pItem, nullptr);
    {
        // The inner block ends the bar, the witness and the harness before the provider is
        // destroyed, so the bar is gone before the item it asks for.
        ktvpokertest::CViewHarnessModule harness;
        ASSERT_TRUE(harness.IsUp());
        auto spHost = harness.Build(ktvpokertest::BarLayout());
        ASSERT_TRUE(spHost);
        CKtvObject definitions = ktvpokertest::CViewHarnessModule::Definitions(ktvpokertest::BarDefinitions("17", "0.8"));
        ktvpokerlib::CZentrix21ProgressBarCtrl bar;
        bar.SetParentContainer(spHost);
        ASSERT_TRUE(bar.Create(harness.Find("z21bar"), &definitions));
        ASSERT_TRUE(bar.Show(true));

        ktvpokertest::CBroadcastWitness witness;
        // The result is dropped on purpose: announcements made before the push must not reach the
        // bar as part of this game.
        witness.Collect();
        // Empties the recorder before the push, so that a "campaignUpdate" found afterwards can
        // only have come in later.
        session.m_spRecorder->Clear();
        // The numbers fit together: 1750 at the start plus a multiplier of 350 gives the collected
        // 2100, in hundredths 17.50 + 3.50 = 21.00.
        session.m_control.PushMessage(session.MasterJid(), "promogame",
                                      R"({"tags":["campaignUpdate"],"payLoad":{"zentrix21":{"customData":{)"
                                      R"("instance":"table-gone","startFrom":1750,"multiplier":350,)"
                                      R"("collectedMultiplier":2100,"dailyAttempts":[2,5]}}}})");
        bool bArrived = false;
        // Waits up to 20 seconds for the push to travel through the service. What comes back may
        // hold other messages as well, and the loop passes over them.
        for (const BarMessage& message : session.m_spRecorder->WaitUntil(
                 [](const BarMessage& m) { return CampaignUpdate(m) != nullptr; }, 20s)) {
            const CKtvVariant* pData = CampaignUpdate(message);
            if (!pData)
                continue;
            // The container takes the payload first, so the new values are already stored when the
            // provider handles the message on the next line.
            spDatabase->m_container.Update(*ktvpokerlib::dbread::Find(*pData, "payLoad"), "campaignUpdate");
            provider.OnMessage(nullptr, message.id, message.payload);
            // Without this flag a wait that ran out would leave the loop with nothing done, and
            // the failure would show only later, at the bar.
            bArrived = true;
        }
        ASSERT_TRUE(bArrived) << "the push reached the client";
        // What the lobby window hands its banner: the item's announcements.
        auto handOn = [&] {
            // Each call collects what was announced since the last one and passes on just the two
            // kinds the bar is tested with. It runs twice: once to start the step and once after
            // the report, to bring the new value.
            for (const BarMessage& message : witness.Collect())
                if (message.id == ktvpokerlib::ZRM_KTVPOKERLIB_ZENTRIX21_PROGRESS_UPDATE_START ||
                    message.id == ktvpokerlib::ZRM_KTVPOKERLIB_ZENTRIX21_PROMO_UPDATED)
                    bar.OnMessage(nullptr, message.id, message.payload);
        };
        handOn();
        EXPECT_EQ(bar.GetCurrentUpdateId(), 1u) << "the announced game plays";
        // Stands in for the end of the fill animation, so the test need not wait for it. The bar
        // is told with the fill object as the sender, and the update id goes from 1 back to 0,
        // nothing playing.
        bar.OnMessage(harness.Find("barFill").get(), libzarn::ZRM_ANIMATION_STOPPED, CKtvVariant());
        EXPECT_EQ(bar.GetCurrentUpdateId(), 0u);
        EXPECT_EQ(promotions.pItem->GetCollectedMultiplierValue(), 2100) << "reported: the item takes the game's value";
        // The report has made the item announce its new value. The bar has to receive that before
        // its picture and text are read below.
        handOn();
        auto* pFill = harness.Find("barFillPicture").get();
        auto* pThumb = dynamic_cast<libzarn::CImage*>(harness.Find("barThumbImage").get());
        auto* pText = dynamic_cast<libzarn::CTextField*>(harness.Find("barThumbTextField").get());
        ASSERT_TRUE(pFill && pThumb && pText);
        // The clip's right edge holds the part cut away: 1 - 0.8 = 0.2. The thumb's left margin
        // holds the filled part itself, 0.8.
        EXPECT_NEAR(pFill->GetClipRectArea().right, 0.2f, 1e-5) << "80% of the bar shows";
        EXPECT_NEAR(pThumb->GetLayoutParams()->m_fMarginValueLeft, 0.8f, 1e-5);
        // 2100 hundredths are 21.00, and the thumb shows the whole number without decimals.
        EXPECT_EQ(std::string(pText->GetText().c_str()), "21");
        EXPECT_FLOAT_EQ(dynamic_cast<libzarn::CImage*>(harness.Find("barImage").get())->GetAlpha(), 0.5f)
            << "the step crossed the hot threshold";
        bar.Show(false);
    }
    // The provider is taken down while the database and the services are still registered. Only
    // then does the reset let go of them, ahead of the locals they refer to.
    provider.DestroyPromotionProvider();
    CKtvPokerLibApplicationFactory::Reset();
}

} // namespace
