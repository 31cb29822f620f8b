// The high hand and cup series providers as the promotions service runs them: activity for a game context, the
// active-status announcement, priorities and expiry before and after a start, the opt-in steps.

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "pokerlib/db/tables/promotions/IKtvPokerDBPromotionTable.h"
#include "pokerlib/db/tables/tournaments/CKtvPokerDBTournamentsDataTable.h"
#include "pokerlib/services/promotions/PromotionsMessageIds.h"
#include "pokerlib/services/promotions/providers/CPromotionProviderFrenchCup.h"
#include "pokerlib/services/promotions/providers/CPromotionProviderHighHandPromo.h"
#include "pokerlib/tests/services/promotions/support/CPromotionsServiceFixture.h"

namespace ktvpokertest {
namespace {

using ktvpokerlib::IPromotionProviderItem;
using ktvpokerlib::SPromotionServiceFilter;
using ktvpokerlib::ZRM_KTVPOKERLIB_PROMOTION_ACTIVE_STATUS_CHANGED;

// The tests change plain fields of the fixture's fake database, then either drive the whole
// service through m_spService or a provider built on the spot, which lets them choose its
// definition and call its start, stop and messages directly.
class TableBackedProvidersTest : public CPromotionsServiceSuite {
protected:
    // The false asks for the item whether or not it is active. With true the service gives null
    // for an inactive provider, as the end of HighHandActivityForAGameContext checks, so tests of
    // stopped or inactive items must go through here.
    IPromotionProviderItem* Item(const char* pszId) { return m_spService->GetPromotionProviderItemById(pszId, false); }
    // The {"id", "active"} payloads of the active-status announcements.
    static std::vector<std::string> Announcements(const std::vector<CMessageRecorder::SMessage>& vec)
    {
        // Payloads are compared as compact JSON text, so an expected string has to put "active"
        // before "id" and use no spaces. Other messages are skipped and the order of arrival is
        // kept.
        std::vector<std::string> vecOut;
        for (const auto& message : vec) {
            if (message.id == ZRM_KTVPOKERLIB_PROMOTION_ACTIVE_STATUS_CHANGED)
                vecOut.push_back(KtvJsonStringify(message.payload, false).c_str());
        }
        return vecOut;
    }
};

TEST_F(TableBackedProvidersTest, HighHandAnnouncesOncePerChangeOfTheTable)
{
    // The first step below expects an announcement of true, so it also depends on this start
    // leaving the provider with an inactive state to change from.
    ASSERT_TRUE(StartWithToken("{}"));
    struct SStep {
        bool bActive;
        int nMessage;
        std::vector<std::string> vecAnnounced;
    };
    // An announcement needs both message 108711 and a changed table. Step 2 turns the table off
    // but sends 108712, so nothing is announced. Step 3 sends 108711 with the table still off, and
    // the pending change to false comes out then. Steps 1 and 4 repeat a known state and stay
    // silent.
    const std::vector<SStep> vecSteps = {
        {true, 108711, {R"({"active":true,"id":"besthands"})"}},
        {true, 108711, {}},
        {false, 108712, {}},
        {false, 108711, {R"({"active":false,"id":"besthands"})"}},
        {false, 108711, {}},
        {true, 108711, {R"({"active":true,"id":"besthands"})"}},
    };
    CBroadcastWitness witness;
    for (size_t i = 0; i < vecSteps.size(); ++i) {
        m_spDatabase->highHand.bActive = vecSteps[i].bActive;
        // Drains what came before, so the Collect after OnMessage holds the messages of this step
        // alone.
        witness.Collect();
        // The result is -1 on the announcing steps as well as the silent ones, so a caller can't
        // learn from it that the status changed.
        EXPECT_EQ(m_spService->OnMessage(nullptr, vecSteps[i].nMessage, CKtvVariant()), -1);
        EXPECT_EQ(Announcements(witness.Collect()), vecSteps[i].vecAnnounced) << "step " << i;
    }
}

TEST_F(TableBackedProvidersTest, HighHandActivityForAGameContext)
{
    m_spDatabase->highHand.bActive = true;
    // The filters below hold a table type and then a game id. Game 12 is not in this list and
    // passes; game 77 is refused.
    m_spDatabase->eligibility.setIneligibleGames = {77};
    ASSERT_TRUE(m_spService->InitializeService(PromotionsConfig(kTwoProviders)));
    const SPromotionServiceFilter eligible{0, 12};
    const SPromotionServiceFilter ineligible{0, 77};
    // The table already says active here, so the false comes from the provider not being started.
    EXPECT_FALSE(Item("besthands")->IsPromotionProviderItemActive(nullptr)) << "not started";
    ASSERT_TRUE(m_spService->StartService());
    struct SCase {
        const SPromotionServiceFilter* pFilter;
        bool bEligibilityTable;
        bool bActive;
    };
    // A null filter names no game and skips the eligibility question. In the last case game 77
    // counts as eligible because there is no eligibility table to refuse it.
    const SCase aCases[] = {
        {nullptr, true, true}, {&eligible, true, true}, {&ineligible, true, false}, {&ineligible, false, true},
    };
    for (const SCase& c : aCases) {
        m_spDatabase->bHasEligibility = c.bEligibilityTable;
        // A provider of its own for each case, built after the table flag is set, so no state from
        // the previous case can carry over.
        ktvpokerlib::CPromotionProviderHighHandPromo provider;
        ASSERT_TRUE(provider.InitializePromotionProvider(Json(R"({"id": "besthands", "icon": "hh"})")));
        ASSERT_TRUE(provider.StartPromotionProvider());
        EXPECT_EQ(provider.IsPromotionProviderItemActive(c.pFilter), c.bActive);
        // The null entry is there to be kept. An active item makes the size 2 and an inactive one
        // leaves 1; if the provider cleared the list first, the sizes would be 1 and 0.
        std::vector<IPromotionProviderItem*> vecItems{nullptr};
        EXPECT_EQ(provider.GetActivePromotionProviderItems(c.pFilter, false, vecItems), c.bActive);
        EXPECT_EQ(vecItems.size(), c.bActive ? 2u : 1u) << "appended, never cleared";
    }
    // The last case left the eligibility table off. Without this line game 77 would count as
    // eligible and the list for it below would not be empty.
    m_spDatabase->bHasEligibility = true;
    EXPECT_TRUE(m_spService->IsAnyActivePromotionExists(&eligible));
    EXPECT_EQ(m_spService->GetActivePromotionProviderItemsList(&ineligible, false).size(), 0u);
    EXPECT_EQ(m_spService->GetPromotionProviderById("besthands", true), m_spService->GetPromotionProviderById("besthands", false));
    // No message and no restart follow this change, yet the lookups for active providers give null
    // at once. Activity therefore follows the table as it is at the time of the question, not the
    // last announced status.
    m_spDatabase->highHand.bActive = false;
    EXPECT_EQ(m_spService->GetPromotionProviderById("besthands", true), nullptr);
    EXPECT_EQ(m_spService->GetPromotionProviderItemById("besthands", true), nullptr);
}

TEST_F(TableBackedProvidersTest, HighHandValuesBeforeAndAfterAStart)
{
    m_spDatabase->highHand.nPriority = 40;
    m_spDatabase->highHand.nExpire = 1'800'086'399u;
    // Completed and total steps travel together in one integer. The loop below unpacks it again
    // and must get 3 and 10 back.
    m_spDatabase->highHand.nProgress = ktvpokerlib::IKtvPokerDBPromotionTable::PackProgress(3, 10);
    ASSERT_TRUE(m_spService->InitializeService(PromotionsConfig(
        R"({"promotionProviders": [{"id": "besthands", "icon": "hh", "promoTitle": "Best hands"}]})")));
    // Fetched once, before the first start, and used through two starts and stops, so the service
    // must keep the same item object across them.
    IPromotionProviderItem* pItem = Item("besthands");
    ASSERT_NE(pItem, nullptr);
    // The second round shows that a stop really returns the priority to the default 1000 and that
    // the next start brings back 40. The expiry date is the table's in both states.
    for (int nRound = 0; nRound < 2; ++nRound) {
        EXPECT_EQ(pItem->GetPromotionProviderItemPriority(), 1000) << "stopped";
        EXPECT_EQ(pItem->GetPromotionProviderItemExpireDate(), 1'800'086'399u);
        ASSERT_TRUE(m_spService->StartService());
        EXPECT_EQ(pItem->GetPromotionProviderItemPriority(), 40);
        const int64_t nProgress = pItem->GetPromotionProviderItemProgressData();
        EXPECT_EQ(ktvpokerlib::IKtvPokerDBPromotionTable::ProgressCompleted(nProgress), 3);
        EXPECT_EQ(ktvpokerlib::IKtvPokerDBPromotionTable::ProgressTotal(nProgress), 10);
        m_spService->StopService();
    }
    // The service is stopped by now, so these texts must come from the definition given at
    // initialization. It has no subtitle, hence the false below.
    TKtvString<char> strText;
    EXPECT_TRUE(pItem->GetPromotionProviderItemTitle(strText));
    EXPECT_EQ(strText, "Best hands");
    EXPECT_TRUE(pItem->GetPromotionProviderItemNativeId(strText));
    EXPECT_EQ(strText, "besthands");
    EXPECT_FALSE(pItem->GetPromotionProviderItemSubTitle(strText));
    void* pFace = nullptr;
    EXPECT_TRUE(pItem->QueryInterface(libzarn::ILibZarneloUnknown::IID, &pFace));
    // The queried interface must have the same address as the item pointer, since the two are
    // compared as raw addresses. An interface id the item does not know is refused in the next
    // check.
    EXPECT_EQ(pFace, static_cast<void*>(pItem));
    EXPECT_FALSE(pItem->QueryInterface("3d0db5e0-5074-4111-9a21-1e1b65252e6f", &pFace));
}

TEST_F(TableBackedProvidersTest, HighHandOptInGoesThroughTheServiceWithTheServerId)
{
    m_spDatabase->highHand.bActive = true;
    ASSERT_TRUE(StartWithToken(R"({"bonusoptout": false})"));
    m_spService->OnMessage(nullptr, ktvpokerlib::ZRM_KTVPOKERLIB_XMPP_MESSAGE_RECEIVED,
                           ServerMessage(R"({"tags": ["getoptins"], "payLoad": {"optableIn": ["besthand_week"]}})"));
    IPromotionProviderItem* pItem = Item("besthands");
    // The server's list of possible opt-ins makes the item dynamically active, but the player
    // still has to opt in, so both questions are true at the same time.
    EXPECT_TRUE(pItem->IsPromotionProviderItemActivedDynamically());
    EXPECT_TRUE(pItem->IsPromotionNeedsDynamicActivationByUser("", false));
    // Drops the requests sent while starting, so the comparison below sees just what the
    // activation sends.
    m_requests.Clear();
    EXPECT_TRUE(pItem->ActivatePromotionByUser(""));
    // The request names besthand_week, the id taken from the server's optableIn list, and not
    // besthands, the id of the provider. The server would not be answered in its own terms
    // otherwise.
    EXPECT_EQ(m_requests.Params("selectoptin"),
              std::vector<std::string>{R"({"optInCategory":"besthand_week","optInChoice":true})"});
    m_spService->OnMessage(nullptr, ktvpokerlib::ZRM_KTVPOKERLIB_XMPP_MESSAGE_RECEIVED,
                           ServerMessage(R"({"tags": ["selectoptin"], "payLoad": {"optInCategory": "besthand_week",
                                             "optInChoice": true}})"));
    // The opt-in counts as done after the server's selectoptin answer has been handled. From then
    // on a further activation is turned down.
    EXPECT_FALSE(pItem->IsPromotionNeedsDynamicActivationByUser("", false));
    EXPECT_FALSE(pItem->ActivatePromotionByUser(""));
    // Bonuses switched off block the item; only dynamically active items are then listed.
    m_spService->UpdateGlobalDynamicPromoActivationStatus(Json(R"({"bonusoptout": true})"), false);
    EXPECT_FALSE(pItem->IsPromotionProviderItemActivedDynamically());
    EXPECT_TRUE(m_spService->GetActivePromotionProviderItemsList(nullptr, true).empty());
    EXPECT_EQ(m_spService->GetActivePromotionProviderItemsList(nullptr, false).size(), 1u);
}

// The cup series with the tournament question answered by the test.
class CTestCupSeries : public ktvpokerlib::CPromotionProviderFrenchCup {
public:
    bool IsFrenchCupTournamentsExist() override
    {
        // Counting the calls shows how often the base class asks, which its active status alone
        // can't tell.
        ++nChecks;
        return bExist;
    }
    bool bExist = false;
    int nChecks = 0;
};

TEST_F(TableBackedProvidersTest, CupSeriesModesAndItsOneCheckPerStart)
{
    struct SCase {
        const char* pszBlock; // "promotionFrenchCup", null for none
        bool bActiveBeforeStart;
        bool bExistAtFirstUpdate;
        bool bActiveAfterUpdates;
        int nChecks;
    };
    // Status 1 is active and 0 inactive without asking about tournaments. Status 2 asks, and takes
    // the answer. A missing block and the text "2" both end up inactive with no check, so the
    // status has to be a number.
    const SCase aCases[] = {
        {R"({"activeStatus": 1})", true, false, true, 0},
        {R"({"activeStatus": 0})", false, true, false, 0},
        {nullptr, false, true, false, 0},
        {R"({"activeStatus": 2})", false, true, true, 1},
        {R"({"activeStatus": 2})", false, false, false, 1},
        {R"({"activeStatus": "2"})", false, true, false, 0},
    };
    // One witness for the whole test: a witness made right after another one went may see its last sentinel.
    CBroadcastWitness witness;
    for (const SCase& c : aCases) {
        m_spDatabase->m_mapValues.clear();
        if (c.pszBlock)
            m_spDatabase->m_mapValues["promotionFrenchCup"] = Json(c.pszBlock);
        CTestCupSeries cup;
        ASSERT_TRUE(cup.InitializePromotionProvider(Json(R"({"id": "frenchcup", "icon": "fc"})")));
        // The fixed modes already answer before a start: status 1 is active here. Status 2 is
        // still inactive, because it has not asked yet.
        EXPECT_EQ(cup.IsPromotionProviderItemActive(nullptr), c.bActiveBeforeStart) << c.pszBlock;
        cup.OnMessage(nullptr, ktvpokerlib::ZRM_KTVPOKERLIB_TOURNAMENT_MONITOR_DATA_UPDATED, CKtvVariant());
        EXPECT_EQ(cup.nChecks, 0) << "not started";
        ASSERT_TRUE(cup.StartPromotionProvider());
        cup.bExist = c.bExistAtFirstUpdate;
        // Drained after the start, so the announcements compared below are those of the two
        // updates.
        witness.Collect();
        cup.OnMessage(nullptr, ktvpokerlib::ZRM_KTVPOKERLIB_TOURNAMENT_MONITOR_DATA_UPDATED, CKtvVariant());
        // The answer is turned round before the second update to show that the first one is kept.
        // With status 2 and true, then false, the cup stays active; with false, then true, it
        // stays inactive. Either way nChecks is 1.
        cup.bExist = !c.bExistAtFirstUpdate;
        cup.OnMessage(nullptr, ktvpokerlib::ZRM_KTVPOKERLIB_TOURNAMENT_MONITOR_DATA_UPDATED, CKtvVariant());
        EXPECT_EQ(cup.nChecks, c.nChecks) << c.pszBlock;
        EXPECT_EQ(cup.IsPromotionProviderItemActive(nullptr), c.bActiveAfterUpdates) << c.pszBlock;
        // An announcement goes out when the one check says yes. Status 1 is active without a
        // check, so its updates announce nothing.
        const bool bAnnounced = c.nChecks == 1 && c.bExistAtFirstUpdate;
        EXPECT_EQ(Announcements(witness.Collect()),
                  bAnnounced ? std::vector<std::string>{R"({"active":true,"id":"frenchcup"})"}
                             : std::vector<std::string>{})
            << c.pszBlock;
        // A new start checks again on its first update; an ended cup is never announced.
        cup.StopPromotionProvider();
        // The stop lets the next start check once more, so status 2 reaches 2 checks in total and
        // the other modes stay at 0. The Collect below also covers the stop itself, which must be
        // silent even for a cup that was active.
        ASSERT_TRUE(cup.StartPromotionProvider());
        cup.bExist = false;
        cup.OnMessage(nullptr, ktvpokerlib::ZRM_KTVPOKERLIB_TOURNAMENT_MONITOR_DATA_UPDATED, CKtvVariant());
        EXPECT_EQ(cup.nChecks, 2 * c.nChecks) << c.pszBlock;
        EXPECT_TRUE(Announcements(witness.Collect()).empty()) << c.pszBlock;
    }
}

TEST_F(TableBackedProvidersTest, CupSeriesPriorityComesFromTheTokenOnceStarted)
{
    struct SCase {
        const char* pszToken;
        int nPriority;
    };
    // Only a number stored under the provider's own id is taken. The text "5", an array in place
    // of the map and a missing entry each leave the default 1000.
    const SCase aCases[] = {
        {R"({"promopriority": {"frenchcup": 5, "besthands": 9}})", 5},
        {R"({"promopriority": {"besthands": 9}})", 1000},
        {R"({"promopriority": {"frenchcup": "5"}})", 1000},
        {R"({"promopriority": [5]})", 1000},
        {R"({})", 1000},
    };
    for (const SCase& c : aCases) {
        m_spDatabase->token.SetTokenJson(c.pszToken);
        ktvpokerlib::CPromotionProviderFrenchCup cup;
        ASSERT_TRUE(cup.InitializePromotionProvider(Json(R"({"id": "frenchcup", "icon": "fc"})")));
        EXPECT_EQ(cup.GetPromotionProviderItemPriority(), 1000) << "not started " << c.pszToken;
        cup.StartPromotionProvider();
        EXPECT_EQ(cup.GetPromotionProviderItemPriority(), c.nPriority) << c.pszToken;
        // The new token tells a found priority from a default. In the first case 5 was found and
        // stays 5 after the restart; in the others nothing was found, so the restart looks again
        // and takes 7.
        m_spDatabase->token.SetTokenJson(R"({"promopriority": {"frenchcup": 7}})");
        cup.StopPromotionProvider();
        cup.StartPromotionProvider();
        EXPECT_EQ(cup.GetPromotionProviderItemPriority(), c.nPriority == 1000 ? 7 : c.nPriority)
            << "a found value stays " << c.pszToken;
    }
}

// The cup series asks the real tournaments table for a valid tournament carrying every configured tag.
TEST_F(TableBackedProvidersTest, CupSeriesIsActiveWhileTheTournamentsHoldOneWithItsTags)
{
    ktvpokerlib::CKtvPokerDBTournamentsDataTable tournaments;
    // Feeds one tournament to the table as a "rules" update. The id stands on the wrapper as well
    // as inside the rules, and callers keep the two equal.
    const auto fnRules = [&](uint64_t nId, const char* pszRules) {
        CKtvVariant wrapper(CKtvVariant::VariantMap{});
        wrapper.AddToMap("trid", static_cast<unsigned long long>(nId));
        wrapper.AddToMap("rules", Json(pszRules));
        tournaments.Update(wrapper, "rules", 0.0);
    };
    fnRules(1, R"({"trid":1,"tname":"Daily","tournamentType":"MTT","time":1000,"tournamentTags":["turbo"]})");
    fnRules(2, R"({"trid":2,"tname":"Cup","tournamentType":"MTT","time":1000,"tournamentStatus":"CANCELLED",
        "tournamentTags":["cupseries","main"]})");
    m_spDatabase->pTournaments = &tournaments;
    struct SCase {
        const char* pszCustom; // the provider's custom definition data
        bool bExist;
    };
    // One tournament has to carry the whole list: "turbo" is on tournament 1 and "main" on
    // tournament 2, so asking for both finds none. A plain string in place of the array, or no
    // tags at all, matches nothing rather than everything.
    const SCase aCases[] = {
        {R"({"determineActiveStatusTags": ["turbo"]})", true},
        {R"({"determineActiveStatusTags": ["cupseries"]})", false}, // only a cancelled one carries it
        {R"({"determineActiveStatusTags": ["turbo", "main"]})", false},
        {R"({"determineActiveStatusTags": "turbo"})", false},
        {R"({})", false},
    };
    for (const SCase& c : aCases) {
        ktvpokerlib::CPromotionProviderFrenchCup cup;
        const std::string strDefinition = std::string(R"({"id": "frenchcup", "icon": "fc", "customDefData": )") +
                                          c.pszCustom + "}";
        ASSERT_TRUE(cup.InitializePromotionProvider(Json(strDefinition.c_str())));
        // Asked without a start, so the tags must be ready once the provider is initialized.
        EXPECT_EQ(cup.IsFrenchCupTournamentsExist(), c.bExist) << c.pszCustom;
    }
    // A cup tournament opens: the configured tags find it.
    fnRules(3, R"({"trid":3,"tname":"Cup Final","tournamentType":"MTT","time":2000,
        "tournamentTags":["main","cupseries"]})");
    ktvpokerlib::CPromotionProviderFrenchCup cup;
    ASSERT_TRUE(cup.InitializePromotionProvider(
        Json(R"({"id": "frenchcup", "icon": "fc", "customDefData": {"determineActiveStatusTags": ["cupseries"]}})")));
    // The same tag list gave false above, while tournament 2 was its only carrier. Tournament 3 is
    // not cancelled, and its extra tag "main" does no harm.
    EXPECT_TRUE(cup.IsFrenchCupTournamentsExist());
    // The table is a local of this test and the fixture's database outlives it, so clearing the
    // pointer also keeps it from dangling during teardown.
    m_spDatabase->pTournaments = nullptr;
    EXPECT_FALSE(cup.IsFrenchCupTournamentsExist()) << "without the table";
}


// A view reads the items on its own thread while the message thread stops, starts and updates the providers.
TEST_F(TableBackedProvidersTest, ItemsAreReadOnAViewThreadWhileTheProvidersChange)
{
    ASSERT_TRUE(StartWithToken(R"({"bonusoptout": false, "promopriority": {"frenchcup": 3}})"));
    std::vector<IPromotionProviderItem*> vecItems = {Item("besthands"), Item("frenchcup")};
    // These assertions stand before the thread is created for a reason: a failed ASSERT returns
    // from the test, and destroying a std::thread that is still joinable ends the whole process.
    ASSERT_NE(vecItems[0], nullptr);
    ASSERT_NE(vecItems[1], nullptr);
    std::atomic<bool> bStop{false};
    std::atomic<int> nReads{0};
    std::thread view([&] {
        while (!bStop.load()) {
            for (IPromotionProviderItem* pItem : vecItems) {
                TKtvString<char> strText;
                pItem->GetPromotionProviderItemId(strText);
                pItem->GetPromotionProviderItemTitle(strText);
                pItem->IsPromotionProviderItemActive(nullptr);
                pItem->IsPromotionProviderItemActivedDynamically();
                pItem->GetPromotionProviderItemPriority();
                pItem->GetPromotionProviderItemExpireDate();
            }
            m_spService->GetActivePromotionProviderItemsList(nullptr, true);
            m_spService->GetPromotionDynamicActivationStatus("besthand");
            ++nReads;
        }
    });
    // The table flips on each round, so the high hand status keeps changing, and every tenth round
    // restarts the service, 20 times in all. The view thread goes on using the item pointers it
    // got before the loop.
    for (int i = 0; i < 200; ++i) {
        m_spDatabase->highHand.bActive = (i % 2) == 0;
        m_spService->OnMessage(nullptr, 108711, CKtvVariant());
        m_spService->OnMessage(nullptr, ktvpokerlib::ZRM_KTVPOKERLIB_XMPP_MESSAGE_RECEIVED,
                               ServerMessage(R"({"tags": ["getoptins"], "payLoad": {"optableIn": ["besthand_w"]}})"));
        if (i % 10 == 0) {
            m_spService->StopService();
            m_spService->StartService();
        }
    }
    // The 200 rounds may finish before the view thread gets going. Waiting for three full passes
    // makes sure that it did read.
    while (nReads.load() < 3)
        std::this_thread::yield();
    bStop = true;
    view.join();
    EXPECT_EQ(Item("besthands"), vecItems[0]) << "single items live as long as their provider";
}

} // namespace
} // namespace ktvpokertest
