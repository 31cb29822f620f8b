// The multiplier buy-in popup in the view harness: the "up to" prize (also beyond single precision), the starting
// stack, buy-in stepping within the game, the count buttons and confirmations for each layout and payment, Play
// without a queue, the buy-in allowance broadcasts of other requests, and the boost elements.

#include "pokerlib/tests/support/CStubPromotionProviderItem.h"
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "framework/displayobj/lists/IListView.h"
#include "framework/displayobj/text/ITextField.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/services/jurisdiction/IKtvPokerJurisdictionService.h"
#include "pokerlib/tests/platform/support/CHeadlessFrames.h"
#include "pokerlib/services/promotions/IPromotionProvider.h"
#include "pokerlib/services/promotions/IPromotionProviderItem.h"
#include "pokerlib/services/promotions/IPromotionsHelperService.h"
#include "pokerlib/services/promotions/SPromotionServiceFilter.h"
#include "pokerlib/tests/support/CBroadcastWitness.h"
#include "pokerlib/tests/support/CFakeJurisdictionService.h"
#include "pokerlib/tests/support/CFakeTablesManager.h"
#include "pokerlib/tests/support/CFrameworkSuite.h"
#include "pokerlib/tests/support/CScopedDefaultLocalizer.h"
#include "pokerlib/tests/support/CViewHarnessModule.h"
#include "pokerlib/tests/ui/buyin/support/CSngBuyInDatabase.h"
#include "pokerlib/tests/ui/buyin/support/ZentrixBuyInDefinition.h"
#include "pokerlib/ui/buyin/CZentrixBuyInPopup.h"
#include "pokerlib/utils/CDateTimeUtil.h"
#include "pokerlib/utils/CKtvPokerCurrencyFormatter.h"

using ktvpokertest::Json;
using ZentrixPopup = ktvpokerlib::CZentrixBuyInPopup;
using Jurisdiction = ktvpokerlib::IKtvPokerJurisdictionService;

namespace {

// These tests bind the multiplier buy-in popup to a view built in a headless harness and check
// what it shows and posts. The fixture installs a fake database, tables manager, jurisdiction
// service and promotion service through the application factory, and the popup finds them there. A
// test sets the fakes first, then binds a popup, opens it on a queue id, posts messages and pumps
// them, and finally reads display objects or the recorded posts. The view and the fakes outlive a
// single popup, so tests that loop over cases set their state again for each one. Two tests
// without the fixture call the popup's static calculations directly.
constexpr int64_t ZENTRIX_NOW = 1'800'000'000;
constexpr int64_t INT64_TOP = std::numeric_limits<int64_t>::max();

// The boost promotion: active as a provider, and active for the listed queues only.
class CBoostItem : public ktvpokertest::CStubPromotionProviderItem {
public:
    bool IsPromotionProviderItemActive(const ktvpokerlib::SPromotionServiceFilter* pFilter) override
    {
        // A call without a filter counts as inactive. The queue is compared at each call, so a
        // test can move the promotion to another queue while the popup is open.
        return pFilter && pFilter->m_nTableType == 3 && pFilter->m_nGameId == m_nActiveQueue;
    }
    uint64_t m_nActiveQueue = 0;
};

class CBoostProvider : public ktvpokertest::CStubPromotionProvider {
public:
    ktvpokerlib::IPromotionProviderItem* GetPromotionProviderItemById(const TKtvString<char>& strId) override
    {
        // An id other than m_strId gets null, so a popup asking for the wrong promotion finds no
        // item.
        return strId == m_strId ? m_pItem : nullptr;
    }
    TKtvString<char> m_strId = "zentboost";
    // Not owned: CBoostPromotions points it at its own item member.
    ktvpokerlib::IPromotionProviderItem* m_pItem = nullptr;
};

// Hands out addresses of its own members, so it must outlive each popup that looked a promotion
// up. The fixture holds it as a member for that reason.
class CBoostPromotions : public ktvpokerlib::IPromotionsHelperService {
public:
    bool IsJurisdicitonMonetary(const TKtvString<char>&) override { return false; }
    ktvpokerlib::IPromotionProvider* GetPromotionProviderById(const TKtvString<char>& strId, bool) override
    {
        // Wired on each lookup, before the result is chosen, so the provider is not handed out
        // with a null item.
        m_provider.m_pItem = &m_item;
        return m_bActive && strId == "zentboost" ? &m_provider : nullptr;
    }
    ktvpokerlib::IPromotionProviderItem* GetPromotionProviderItemById(const TKtvString<char>& strId, bool) override
    {
        // Unlike the provider lookup this one does not look at m_bActive; whether the item is
        // active is decided by the item's own filter check.
        return strId == "zentboost" ? &m_item : nullptr;
    }
    bool m_bActive = true;
    CBoostItem m_item;
    CBoostProvider m_provider;
};

// Owns the fakes and the view. The factory gets a lambda that captures this and returns the
// addresses of members, so it has to be reset in TearDown, before those members are gone.
class ZentrixBuyInPopupTest : public ktvpokertest::CFrameworkSuite {
protected:
    void SetUp() override
    {
        CFrameworkSuite::SetUp();
        // The tickets made by SetTickets carry a time one day after this moment, so the clock is
        // pinned to keep the results independent of the day the tests run.
        ktvpokerlib::CDateTimeUtil::SetFixedTime(ZENTRIX_NOW);
        CKtvPokerLibApplicationFactory::SetAppDatabase(m_spDatabase);
        CKtvPokerLibApplicationFactory::SetPokerCurrencyFormatter(m_spFormatter);
        // The flags are read at each query, not when the lambda is installed, so a test can switch
        // a service on after SetUp. A service not offered here is answered with false.
        CKtvPokerLibApplicationFactory::SetServiceQuery([this](const char* pszIID, void** ppService) {
            // The ids are compared by content, not by address. Each branch casts to the interface
            // before storing the pointer, because a void pointer can't be adjusted to the right
            // base afterwards.
            if (std::strcmp(pszIID, ktvpokerlib::IKtvPokerTablesManager::IID) == 0) {
                *ppService = static_cast<ktvpokerlib::IKtvPokerTablesManager*>(&m_manager);
                return true;
            }
            if (m_bWithJurisdiction && std::strcmp(pszIID, Jurisdiction::IID) == 0) {
                *ppService = static_cast<Jurisdiction*>(&m_jurisdiction);
                return true;
            }
            if (m_bWithPromotions && std::strcmp(pszIID, ktvpokerlib::IPromotionsHelperService::IID) == 0) {
                *ppService = static_cast<ktvpokerlib::IPromotionsHelperService*>(&m_promotions);
                return true;
            }
            return false;
        });
        m_localizer.Labels({{"jpSNGBuyInPopup.label.upTo", "Up to"},
                            {"realityCheck.message.genericError", "Try later"}});
        // With this limit the room for new tables is 4 minus m_nOpened: one table open leaves room
        // for 3.
        m_manager.m_nLimit = 4;
        // Queues 11, 12 and 13 form one ascending list of 100, 200 and 500. Queue 21 has the same
        // tag but another game, so only the game keeps it out of that list.
        AddQueue(11, 100);
        AddQueue(12, 200);
        AddQueue(13, 500);
        AddQueue(21, 300, R"("game":"Omaha")");
        SetTickets(0, 200);
        m_upHarness = std::make_unique<ktvpokertest::CViewHarnessModule>();
        // A fatal failure in SetUp makes the test framework skip the test body, so no test runs
        // against a view that was not built.
        ASSERT_TRUE(m_upHarness->IsUp());
        ASSERT_NE(m_upHarness->Build(ktvpokertest::ZentrixBuyInDefinition("zx")), nullptr);
    }
    // The popup goes first, as it is bound to objects of the harness, and the factory is reset
    // only when neither is left to ask it for a service. The clock set in SetUp is put back last.
    void TearDown() override
    {
        m_spPopup.reset();
        m_upHarness.reset();
        CKtvPokerLibApplicationFactory::Reset();
        ktvpokerlib::CDateTimeUtil::SetFixedTime(0);
    }
    // Sends one queue record to the fake database. strExtra is raw JSON placed behind a comma, so
    // it must hold at least one member. With maxMultiplier 0 the popup falls back to a multiplier
    // of 1000, which the prize texts rely on.
    void AddQueue(uint32_t nId, int64_t nBuyIn, const std::string& strExtra = R"("game":"HoldEm")",
                  const char* pszTag = "zx")
    {
        const std::string str = "{\"sngid\":" + std::to_string(nId) + ",\"rules\":{\"buyIn\":" +
                                std::to_string(nBuyIn) + R"(,"type":"JPSNG","tournamentType":"JPSNG",
            "tournamentTags":[")" + std::string(pszTag) + R"("],"minStack":1000,"maxStack":3000,"maxMultiplier":0,)" +
                                strExtra + "}}";
        m_spDatabase->m_queues.Update(Json(str.c_str()), "rules");
    }
    // Sends nCount tickets with the ids 1 to nCount, each worth nAmount and tagged "zx". A count
    // of 0 sends an empty list, and cases that run after one with tickets depend on that removing
    // the earlier ones.
    void SetTickets(int nCount, int64_t nAmount)
    {
        std::string str = "{\"tourtickets\":[";
        for (int n = 1; n <= nCount; ++n)
            str += (n > 1 ? "," : "") + ("[" + std::to_string(n) + ",\"T\"," + std::to_string(ZENTRIX_NOW + 86400) + "," +
                                         std::to_string(nAmount) +
                                         R"(,{"tags":["zx"],"trnids":[]},"active",1735689600])");
        m_spDatabase->m_tourTickets.Update(Json((str + "]}").c_str()), false);
    }
    // Binds a new popup to the shared view without opening it. The configuration has to be a JSON
    // object, as it is pasted in as the value of "zxConfig".
    void MakePopup(const std::string& strConfiguration = R"({"allowBuyInChangeInLobby": true})")
    {
        m_spPopup = std::make_shared<ZentrixPopup>();
        CKtvObject definitions =
            ktvpokertest::CViewHarnessModule::Definitions("{\"zxConfig\": " + strConfiguration + "}");
        ASSERT_TRUE(m_upHarness->Bind(m_spPopup, "zx", &definitions));
    }
    libzarn::IDisplayObject* Object(const std::string& strSuffix) const
    {
        // Names are built from the same "zx" prefix that the view was built and bound with. The
        // raw pointer is not kept alive by the caller, so it is good only while the view holds the
        // object.
        return m_upHarness->Find("zx" + strSuffix).get();
    }
    std::string Text(const char* pszSuffix) const
    {
        auto* pField = static_cast<libzarn::ITextField*>(
            Object(pszSuffix)->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_TEXT_FIELD));
        return pField ? std::string(pField->GetText().c_str()) : "<none>";
    }
    // Posts the click under the button's name and pumps, so the popup has handled it on return.
    // Visibility and enabled state are not looked at here, which lets a test click a hidden or
    // disabled button and check that nothing comes of it.
    void Click(const std::string& strSuffix)
    {
        m_upHarness->Post("zx" + strSuffix, 514);
        ASSERT_TRUE(m_upHarness->Pump());
    }
    // Posts with an empty sender name, as the message belongs to no object of the view.
    void Broadcast(int nId, const CKtvVariant& data = CKtvVariant())
    {
        m_upHarness->Post("", nId, data);
        ASSERT_TRUE(m_upHarness->Pump());
    }
    // The confirmations Play posted, as "queue" or "queue/ticket".
    std::vector<std::string> Confirmations()
    {
        // An EXPECT and not an ASSERT, because a fatal assertion can't be used in a function that
        // returns a value.
        EXPECT_TRUE(m_upHarness->Pump());
        std::vector<std::string> vec;
        // The harness keeps collecting posts until ClearPosted, so a test that plays more than
        // once must clear them in between or it counts the earlier ones too.
        for (const auto& posted : m_upHarness->Posted(ZentrixPopup::ZRM_KTVPOKERLIB_ZENTRIX_BUYIN_CONFIRMED)) {
            std::string str = std::to_string(ktvpokerlib::dbread::UInt(ktvpokerlib::dbread::Find(posted.payload, "id")));
            // The "ticket" entry is there only for a ticket payment: "12/1" is queue 12 paid with
            // ticket 1, a plain "12" is queue 12 paid with cash.
            if (const CKtvVariant* pTicket = ktvpokerlib::dbread::Find(posted.payload, "ticket"))
                str += "/" + std::to_string(ktvpokerlib::dbread::UInt(pTicket));
            vec.push_back(str);
        }
        return vec;
    }
    std::string Euro(int64_t nAmount) const
    {
        // Uses the very formatter the popup gets from the factory, so expected texts don't depend
        // on how amounts are grouped or where the symbol stands.
        return m_spFormatter->FormatEuro(nAmount, libzarn::FORMAT_AMOUNT_AUTO_GROUPED).c_str();
    }
    std::string Credits(int64_t nAmount) const
    {
        return m_spFormatter->FormatCredits(nAmount, libzarn::FORMAT_AMOUNT_AUTO_GROUPED).c_str();
    }
    // A new popup bound with a game-type selector of two rows, the games tagged "zx" and those tagged strSecondTag.
    void BindWithTwoGameTypes(const std::string& strSecondTag)
    {
        // Row 0 of the selector stands for the "zx" queues and row 1 for strSecondTag; these are
        // the numbers a test posts as "selection". A tag that no queue carries makes row 1 a game
        // type without queues.
        m_spPopup = std::make_shared<ZentrixPopup>();
        CKtvObject definitions = ktvpokertest::CViewHarnessModule::Definitions(
            R"({"gtRowLandscape": {"type": "group", "width": 100, "height": 30, "children": [
                   {"type": "image", "width": 100, "height": 30}, {"type": "image", "width": 60, "height": 20}]},
                "zxConfig": {"gameTypePagerConfiguration": {"itemObjDefPrefix": "gtRow",
                   "items": [{"gameTags": ["zx"], "textureLogo": "logoX"},
                             {"gameTags": [")" + strSecondTag + R"("], "textureLogo": "logo2"}]}}})");
        ASSERT_TRUE(m_upHarness->Bind(m_spPopup, "zx", &definitions));
    }
    // The first character stands for the previous button and the second for the next one, with "-"
    // for a hidden one: "->" is the cheapest buy-in, "<-" the dearest and "--" a queue without
    // neighbours.
    std::string StepButtons() const
    {
        return std::string(Object("SelectPrevBuyIn")->GetVisible() ? "<" : "-") +
               (Object("SelectNextBuyIn")->GetVisible() ? ">" : "-");
    }

    ktvpokertest::CScopedDefaultLocalizer m_localizer;
    std::shared_ptr<ktvpokertest::CSngBuyInDatabase> m_spDatabase = std::make_shared<ktvpokertest::CSngBuyInDatabase>();
    std::shared_ptr<ktvpokerlib::CKtvPokerCurrencyFormatter> m_spFormatter =
        std::make_shared<ktvpokerlib::CKtvPokerCurrencyFormatter>(CKtvVariant());
    ktvpokertest::CFakeTablesManager m_manager;
    ktvpokertest::CFakeJurisdictionService m_jurisdiction;
    CBoostPromotions m_promotions;
    // Both optional services are off by default, so most tests run the popup without them. A test
    // that needs one sets the flag before it opens the popup.
    bool m_bWithJurisdiction = false;
    bool m_bWithPromotions = false;
    // Declared after the fakes and before the popup: members are destroyed in reverse order, which
    // matches the order in TearDown.
    std::unique_ptr<ktvpokertest::CViewHarnessModule> m_upHarness;
    std::shared_ptr<ZentrixPopup> m_spPopup;
};

TEST(ZentrixBuyInRulesTest, ThePrizeIsTheBuyInTimesTheLargestMultiplier)
{
    // A multiplier of 0 stands for 1000, so 100 gives 100000. Fractions are rounded: 3 x 2.5 is
    // 7.5 and gives 8. Products outside the 64-bit range stop at its upper or lower end instead of
    // wrapping, infinity does the same, and a multiplier that is not a number gives 0.
    struct SCase {
        int64_t nBuyIn;
        float fMultiplier;
        int64_t nPrize;
    } const cases[] = {
        {100, 0.0f, 100000},
        {500, 12.0f, 6000},
        {3, 2.5f, 8},
        {16777, 1000.0f, 16777000},
        // Beyond 2^24 single precision would lose the last digits.
        {16777217, 1.0f, 16777217},
        {123456789, 1000.0f, 123456789000},
        {INT64_TOP / 2, 4.0f, INT64_TOP},
        {-(INT64_TOP / 2), 4.0f, std::numeric_limits<int64_t>::min()},
        {INT64_TOP, 1.5f, INT64_TOP},
        {100, std::numeric_limits<float>::infinity(), INT64_TOP},
        {100, std::numeric_limits<float>::quiet_NaN(), 0},
        {0, 0.0f, 0},
    };
    for (const SCase& c : cases)
        EXPECT_EQ(ZentrixPopup::PrizepoolValue(c.nBuyIn, c.fMultiplier), c.nPrize) << c.nBuyIn << " x " << c.fMultiplier;
}

TEST(ZentrixBuyInRulesTest, StartingStackAndClosestBuyIn)
{
    // Equal stacks are shown once and a minimum of 0 is dropped. If both are 0, a single stack of
    // 50000 is shown. A maximum of 0 beside a real minimum is kept, so 2000 and 0 give both
    // values.
    struct SStack {
        int64_t nMin, nMax;
        std::vector<int64_t> vecShown;
    } const stacks[] = {
        {1000, 3000, {1000, 3000}}, {1500, 1500, {1500}}, {0, 2000, {2000}}, {0, 0, {50000}}, {2000, 0, {2000, 0}},
    };
    for (const SStack& c : stacks)
        EXPECT_EQ(ZentrixPopup::StartingStackAmounts(c.nMin, c.nMax), c.vecShown) << c.nMin << "-" << c.nMax;
    // The position is that of the last buy-in not above the previous one, in an ascending list. 50
    // lies below them all and falls back to position 0, 5000 ends at the last position, and of two
    // equal entries of 200 the later one, position 2, is taken. An empty list gives -1.
    struct SClosest {
        int64_t nPrevious;
        std::vector<int64_t> vecBuyIns;
        int nPosition;
    } const closest[] = {
        {500, {100, 200, 500, 1000}, 2}, {50, {100, 200, 500, 1000}, 0}, {5000, {100, 200, 500, 1000}, 3},
        {0, {100, 200, 500, 1000}, 0},   {200, {100, 200, 200, 500}, 2}, {200, {}, -1},
    };
    for (const SClosest& c : closest)
        EXPECT_EQ(ZentrixPopup::ClosestBuyInPosition(c.vecBuyIns, c.nPrevious), c.nPosition) << c.nPrevious;
}

TEST_F(ZentrixBuyInPopupTest, OpeningShowsTheQueueTexts)
{
    MakePopup();
    m_spPopup->Open(12, ZentrixPopup::POPUP_LAYOUT_LOBBY);
    ASSERT_TRUE(m_spPopup->GetVisible());
    EXPECT_EQ(Text("BuyInValueText"), Euro(200));
    // The record's maxMultiplier is 0, so the prize is 200 x 1000 = 200000.
    EXPECT_EQ(Text("PrizepoolValueText"), "Up to " + Euro(200000));
    EXPECT_EQ(Text("StartingStackValueText"), Credits(1000) + "-" + Credits(3000));
    // The total equals a single buy-in, so one table is chosen when no count was stored.
    EXPECT_EQ(Text("TotalBuyInValueText"), Euro(200));
    EXPECT_TRUE(Object("PokerLobbyViewLayout")->GetVisible());
    EXPECT_FALSE(Object("BalanceLayout")->GetVisible());
    // SetUp sent no tickets, so there is no payment to choose between and the popup pays with
    // cash.
    EXPECT_FALSE(Object("PaymentMethodSubLayout")->GetVisible());
    EXPECT_TRUE(m_spPopup->IsPayingWithCash());
}

TEST_F(ZentrixBuyInPopupTest, StepButtonsWalkTheBuyInsOfTheGame)
{
    // nAfter is the queue after one click on pszClick. Where that button is hidden, the click must
    // leave the queue as it was, as for "SelectPrevBuyIn" on queue 11.
    struct SCase {
        const char* pszConfiguration;
        uint32_t nQueue;
        const char* pszClick;
        const char* pszButtons;
        uint32_t nAfter;
    } const cases[] = {
        {R"({"allowBuyInChangeInLobby": false})", 12, "SelectNextBuyIn", "--", 12},
        {R"({"allowBuyInChangeInLobby": true})", 11, "SelectPrevBuyIn", "->", 11},
        {R"({"allowBuyInChangeInLobby": true})", 12, "SelectNextBuyIn", "<>", 13},
        {R"({"allowBuyInChangeInLobby": true})", 13, "SelectNextBuyIn", "<-", 13},
        {R"({"allowBuyInChangeInLobby": true})", 12, "SelectPrevBuyIn", "<>", 11},
        // Another game has its own list.
        {R"({"allowBuyInChangeInLobby": true})", 21, "SelectNextBuyIn", "--", 21},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(std::string(c.pszConfiguration) + " " + std::to_string(c.nQueue) + " " + c.pszClick);
        MakePopup(c.pszConfiguration);
        m_spPopup->Open(c.nQueue, ZentrixPopup::POPUP_LAYOUT_LOBBY);
        EXPECT_EQ(StepButtons(), c.pszButtons);
        Click(c.pszClick);
        EXPECT_EQ(m_spPopup->GetQueueId(), c.nAfter);
        // The view was built once in SetUp, so each case lets go of its popup before the next one
        // is bound to the same objects.
        m_spPopup.reset();
    }
}

TEST_F(ZentrixBuyInPopupTest, EqualBuyInsAreStepsOfTheirOwn)
{
    // Queues 12 and 14 now both cost 200, so the list reads 100, 200, 200, 500. At most queue 14
    // lies between 12 and 13, so two clicks have to arrive at 13; a step that found its place by
    // amount alone could stay stuck at 200.
    AddQueue(14, 200);
    MakePopup();
    m_spPopup->Open(12, ZentrixPopup::POPUP_LAYOUT_LOBBY);
    EXPECT_EQ(StepButtons(), "<>");
    Click("SelectNextBuyIn");
    Click("SelectNextBuyIn");
    EXPECT_EQ(m_spPopup->GetQueueId(), 13u);
    EXPECT_EQ(StepButtons(), "<-");
}

// Without configured sub-variant tags a queue has no tags set apart: its own tags still bound its buy-ins, so a
// queue of the same game with other tags is no step of it, with or without the sub-variants configured.
TEST_F(ZentrixBuyInPopupTest, TheQueuesOwnTagsBoundItsBuyInsWithOrWithoutSubVariants)
{
    // At 150 this queue would lie between 11 and 12, so a list that ignored the tags would step
    // from 11 to 31 and not to 12.
    AddQueue(31, 150, R"("game":"HoldEm")", "zy");
    for (const bool bSubVariants : {false, true}) {
        SCOPED_TRACE(bSubVariants ? "sub-variants configured" : "none configured");
        if (bSubVariants) {
            // The setting comes before the records are sent again, so the second round reads the
            // queues with sub-variants known. None of the queues carries "turbo".
            m_spDatabase->m_queues.Configure(Json(R"({"zentrixSubVariantsTags":["turbo"]})"));
            for (const uint32_t nId : {11u, 12u, 13u})
                AddQueue(nId, nId == 11 ? 100 : nId == 12 ? 200 : 500);
            AddQueue(31, 150, R"("game":"HoldEm")", "zy");
        }
        MakePopup();
        m_spPopup->Open(11, ZentrixPopup::POPUP_LAYOUT_LOBBY);
        Click("SelectNextBuyIn");
        EXPECT_EQ(m_spPopup->GetQueueId(), 12u);
        // The same popup is closed and opened again on the other tag, so the list built for queue
        // 11 must not survive into this opening.
        m_spPopup->Show(false);
        m_spPopup->Open(31, ZentrixPopup::POPUP_LAYOUT_LOBBY);
        ASSERT_EQ(m_spPopup->GetQueueId(), 31u);
        EXPECT_EQ(StepButtons(), "--") << "the only queue of its tags";
        m_spPopup.reset();
    }
}

TEST_F(ZentrixBuyInPopupTest, CountButtonsAndConfirmationsPerLayoutAndPayment)
{
    // In the first case 4 tables are stored, there is room for 3 and there are 2 tickets: the
    // fourth button is hidden, the third disabled, and two tickets are played. The table layout
    // ignores the stored count and the free room and plays exactly one, even with 4 of 4 tables
    // open.
    struct SCase {
        const char* pszWhat;
        ZentrixPopup::ePopupLayoutType eLayout;
        int nTickets;
        bool bChooseCash;
        uint32_t nOpened;
        std::optional<int> nStored;
        const char* pszButtons; // per button: U usable, D visible and disabled, H hidden
        bool bCountRow;
        std::vector<std::string> vecConfirmed;
    } const cases[] = {
        {"tickets, room for 3", ZentrixPopup::POPUP_LAYOUT_LOBBY, 2, false, 1, 4, "UUDH", true, {"12/1", "12/2"}},
        // The count the tickets lowered stays when the player then pays with cash.
        {"cash chosen, room for 3", ZentrixPopup::POPUP_LAYOUT_LOBBY, 2, true, 1, 4, "UUUH", true, {"12", "12"}},
        {"cash, room for 3", ZentrixPopup::POPUP_LAYOUT_LOBBY, 0, false, 1, 4, "UUUH", true, {"12", "12", "12"}},
        {"no tickets, stored 2", ZentrixPopup::POPUP_LAYOUT_LOBBY, 0, false, 0, 2, "UUUU", true, {"12", "12"}},
        {"table layout, no free slot", ZentrixPopup::POPUP_LAYOUT_TABLE, 0, false, 4, 4, "UUUU", false, {"12"}},
        {"table layout with tickets", ZentrixPopup::POPUP_LAYOUT_TABLE, 2, false, 0, 3, "UUUU", false, {"12/1"}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.pszWhat);
        m_manager.m_nOpened = c.nOpened;
        SetTickets(c.nTickets, 200);
        // The stored count lives in the database, not in the popup, so it is written anew for each
        // case.
        m_spDatabase->m_storingSettings.Set(ZentrixPopup::SETTING_NUMBER_OF_TABLES,
                                            c.nStored ? CKtvVariant(*c.nStored) : CKtvVariant());
        // Drops the confirmations of the case before, which would otherwise be counted again
        // below.
        m_upHarness->ClearPosted();
        MakePopup();
        m_spPopup->Open(12, c.eLayout);
        ASSERT_TRUE(m_spPopup->GetVisible());
        if (c.bChooseCash)
            Click("PaymentMethodCashButton");
        EXPECT_TRUE(Object("ButtonPlay")->GetEnabled());
        EXPECT_EQ(Object("GameSelectionSubLayout")->GetVisible(), c.bCountRow);
        EXPECT_EQ(Object("PokerLobbyViewLayout")->GetVisible(), c.eLayout == ZentrixPopup::POPUP_LAYOUT_LOBBY);
        EXPECT_EQ(Object("BalanceLayout")->GetVisible(), c.eLayout != ZentrixPopup::POPUP_LAYOUT_LOBBY);
        // The table layout hides the whole count row, so the button states are compared for the
        // lobby layout only.
        if (c.bCountRow) {
            std::string strButtons;
            for (int n = 0; n < 4; ++n) {
                libzarn::IDisplayObject* pButton = Object("SelectGames" + std::to_string(n));
                strButtons += !pButton->GetVisible() ? 'H' : pButton->GetEnabled() ? 'U' : 'D';
            }
            EXPECT_EQ(strButtons, c.pszButtons);
        }
        // The total must agree with what Play then confirms: two confirmations mean 2 x 200 = 400.
        EXPECT_EQ(Text("TotalBuyInValueText"), Euro(200 * static_cast<int64_t>(c.vecConfirmed.size())));
        Click("ButtonPlay");
        EXPECT_EQ(Confirmations(), c.vecConfirmed);
        EXPECT_FALSE(m_spPopup->GetVisible());
        m_spPopup.reset();
    }
}

TEST_F(ZentrixBuyInPopupTest, PlayNeedsAQueueRecord)
{
    MakePopup();
    // No record with id 99 exists. The popup still opens, but it must not offer Play.
    m_spPopup->Open(99, ZentrixPopup::POPUP_LAYOUT_TABLE);
    ASSERT_TRUE(m_spPopup->GetVisible());
    EXPECT_FALSE(Object("ButtonPlay")->GetEnabled());
    Click("ButtonPlay");
    EXPECT_TRUE(Confirmations().empty());

}

// A game type without queues leaves queue 0, which stands for none, even when the server sent a record with id 0.
TEST_F(ZentrixBuyInPopupTest, AGameTypeWithoutQueuesLeavesNothingToPlayEvenBesideARecordWithIdZero)
{
    AddQueue(0, 100);
    // Makes sure the record with id 0 can really be found; without it the test would pass for the
    // wrong reason.
    ASSERT_TRUE(m_spDatabase->m_queues.GetQueueById(0));
    // A fatal failure inside the helper leaves only the helper, so this wrapper is needed to end
    // the test as well.
    ASSERT_NO_FATAL_FAILURE(BindWithTwoGameTypes("none"));
    m_spPopup->Open(11, ZentrixPopup::POPUP_LAYOUT_TABLE);
    // Messages left over from opening are handled first, so that the selection posted below is the
    // only change still to come.
    ASSERT_TRUE(m_upHarness->Pump());
    EXPECT_TRUE(Object("ButtonPlay")->GetEnabled());
    CKtvVariant selection;
    selection.AddToMap("selection", 1);
    m_upHarness->Post("zxGameTypeSelector", libzarn::ZRM_ITEM_SELECTED, selection);
    ASSERT_TRUE(m_upHarness->Pump());
    // Queue 0 does have a record here, so Play has to be refused because of the id and not because
    // a lookup failed.
    EXPECT_EQ(m_spPopup->GetQueueId(), 0u);
    EXPECT_FALSE(Object("ButtonPlay")->GetEnabled());
    Click("ButtonPlay");
    EXPECT_TRUE(Confirmations().empty());
    m_spPopup->Show(false);
}

TEST_F(ZentrixBuyInPopupTest, OnlyTheAllowanceBroadcastsOfItsOwnRequestAct)
{
    m_bWithJurisdiction = true;
    // With this answer, opening the popup starts an allowance request, and Play stays disabled
    // until that request is completed.
    m_jurisdiction.m_nAnswer = Jurisdiction::BUYIN_ALLOWANCE_NEEDED;
    MakePopup();
    m_spPopup->Open(12, ZentrixPopup::POPUP_LAYOUT_TABLE);
    // The broadcasts carry the request id as their payload, so nRequest + 1 below plays the part
    // of a request made by another view.
    const int64_t nRequest = m_spPopup->GetComplianceRequestId();
    ASSERT_GT(nRequest, 0);
    EXPECT_FALSE(Object("ButtonPlay")->GetEnabled());
    // Another view's request failing leaves the only way to buy in at this table open.
    Broadcast(Jurisdiction::ZRM_KTVPOKERLIB_REALITY_CHECK_COMPLIANCE_FAILED,
              CKtvVariant(static_cast<long long>(nRequest + 1)));
    EXPECT_TRUE(m_spPopup->GetVisible());
    Broadcast(Jurisdiction::ZRM_KTVPOKERLIB_REALITY_CHECK_COMPLIANCE_COMPLETED,
              CKtvVariant(static_cast<long long>(nRequest + 1)));
    // A completion that belongs to another request must not unlock Play.
    EXPECT_FALSE(Object("ButtonPlay")->GetEnabled());
    // The answer changes before the popup's own completion is broadcast, so the buy-in is allowed
    // by the time the popup reacts to it.
    m_jurisdiction.m_nAnswer = Jurisdiction::BUYIN_ALLOWED;
    Broadcast(Jurisdiction::ZRM_KTVPOKERLIB_REALITY_CHECK_COMPLIANCE_COMPLETED,
              CKtvVariant(static_cast<long long>(nRequest)));
    EXPECT_TRUE(Object("ButtonPlay")->GetEnabled());
    m_jurisdiction.m_nAnswer = Jurisdiction::BUYIN_ALLOWANCE_NEEDED;
    // A ticket update makes the popup check the allowance again. The answer is "needed" once more,
    // so a request is pending whose id has to be read afresh.
    Broadcast(ZentrixPopup::ZRM_KTVPOKERLIB_TOURNAMENT_TICKETS_UPDATED);
    const int64_t nSecond = m_spPopup->GetComplianceRequestId();
    // Cleared so that the count at the end covers only the message box caused by this failure.
    m_upHarness->ClearPosted();
    Broadcast(Jurisdiction::ZRM_KTVPOKERLIB_REALITY_CHECK_COMPLIANCE_FAILED, CKtvVariant(static_cast<long long>(nSecond)));
    // The failure of the popup's own request closes it, and the player is told by exactly one
    // message box.
    EXPECT_FALSE(m_spPopup->GetVisible());
    ASSERT_TRUE(m_upHarness->Pump());
    EXPECT_EQ(m_upHarness->Posted(ZentrixPopup::ZRM_KTVPOKERLIB_SHOW_MODAL_MESSAGE_BOX).size(), 1u);
}

TEST_F(ZentrixBuyInPopupTest, BoostElementsFollowThePromotionForTheQueue)
{
    m_bWithPromotions = true;
    m_promotions.m_item.m_nActiveQueue = 12;
    MakePopup();
    m_spPopup->Open(12, ZentrixPopup::POPUP_LAYOUT_LOBBY);
    EXPECT_TRUE(Object("BoostPromoElement0")->GetVisible());
    EXPECT_TRUE(Object("BoostPromoElement1")->GetVisible());
    // The promotion now holds for queue 13 while the popup stays on 12. Nothing on screen may
    // change until a status broadcast for this promotion arrives.
    m_promotions.m_item.m_nActiveQueue = 13;
    CKtvVariant other;
    other.AddToMap("id", "bingo");
    Broadcast(ZentrixPopup::ZRM_KTVPOKERLIB_PROMOTION_ACTIVE_STATUS_CHANGED, other);
    // The broadcast names another promotion, so the popup must not look again; if it did, the
    // element would already be hidden here.
    EXPECT_TRUE(Object("BoostPromoElement0")->GetVisible());
    CKtvVariant boost;
    boost.AddToMap("id", "zentboost");
    Broadcast(ZentrixPopup::ZRM_KTVPOKERLIB_PROMOTION_ACTIVE_STATUS_CHANGED, boost);
    EXPECT_FALSE(Object("BoostPromoElement0")->GetVisible());
    EXPECT_FALSE(Object("BoostPromoElement1")->GetVisible());
}

// Two game types: picking the other one moves to its dearest queue not above the previous buy-in; the list's
// echo of the popup's own selection changes nothing.
TEST_F(ZentrixBuyInPopupTest, AGameTypeChangeMovesToTheClosestBuyInNotAbove)
{
    // The second type's buy-ins are 100, 200 and 1000. It has no 500, so coming from queue 13
    // needs a real choice between a lower and a higher one.
    AddQueue(31, 100, R"("game":"HoldEm")", "zy");
    AddQueue(32, 200, R"("game":"HoldEm")", "zy");
    AddQueue(33, 1000, R"("game":"HoldEm")", "zy");
    const std::string strPager = R"({"itemObjDefPrefix": "gtRow",
        "items": [{"gameTags": ["zx"], "textureLogo": "logoX"}, {"gameTags": ["zy"], "textureLogo": "logoY"}]})";
    // Queue 13 costs 500, and the dearest "zy" queue not above that is 32 at 200, not 33 at 1000.
    // From 32 back to row 0, the 200 is met exactly by queue 12. Picking the row that is already
    // chosen keeps queue 13.
    struct SCase {
        uint32_t nOpened;
        int nSelection;
        uint32_t nAfter;
    } const cases[] = {
        {13, 1, 32},
        {11, 1, 31},
        {13, 0, 13},
        {32, 0, 12},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.nOpened) + " -> row " + std::to_string(c.nSelection));
        m_spPopup = std::make_shared<ZentrixPopup>();
        CKtvObject definitions = ktvpokertest::CViewHarnessModule::Definitions(
            R"({"gtRowLandscape": {"type": "group", "width": 100, "height": 30, "children": [
                   {"type": "image", "width": 100, "height": 30}, {"type": "image", "width": 60, "height": 20}]},
                "zxConfig": {"gameTypePagerConfiguration": )" +
            strPager + "}}");
        ASSERT_TRUE(m_upHarness->Bind(m_spPopup, "zx", &definitions));
        m_spPopup->Open(c.nOpened, ZentrixPopup::POPUP_LAYOUT_TABLE);
        ASSERT_TRUE(m_upHarness->Pump());
        EXPECT_TRUE(Object("GameTypeSelector")->GetVisible());
        // Checked after the pump, so a selection message the list sent while opening has been
        // handled and must not have moved the queue.
        EXPECT_EQ(m_spPopup->GetQueueId(), c.nOpened);
        CKtvVariant selection;
        selection.AddToMap("selection", c.nSelection);
        m_upHarness->Post("zxGameTypeSelector", libzarn::ZRM_ITEM_SELECTED, selection);
        ASSERT_TRUE(m_upHarness->Pump());
        EXPECT_EQ(m_spPopup->GetQueueId(), c.nAfter);
        EXPECT_TRUE(Object("ButtonPlay")->GetEnabled());
        m_spPopup->Show(false);
        m_spPopup.reset();
    }
}

// A queue whose tags none of the game types carries keeps its queue when the popup opens: the selector shows no
// game type chosen, and only a game type the player picks moves the popup to that type's queues.
TEST_F(ZentrixBuyInPopupTest, AQueueOfNoListedGameTypeKeepsItsQueueUntilThePlayerPicksAType)
{
    // Neither selector row lists the tag "zw", so queue 41 belongs to no row. It costs 100, which
    // leads to queue 11 in row 0 and to queue 42 in row 1.
    AddQueue(41, 100, R"("game":"HoldEm")", "zw");
    AddQueue(42, 100, R"("game":"HoldEm")", "zy");
    ASSERT_NO_FATAL_FAILURE(BindWithTwoGameTypes("zy"));
    // Each pick after the popup was opened before on a queue of each listed type, so that a choice of the selector
    // left from then would show.
    for (const auto& [nBefore, nPick, nAfter] : {std::tuple<uint32_t, int, uint32_t>{11, 0, 11}, {11, 1, 42},
                                                 {42, 0, 11}, {42, 1, 42}}) {
        SCOPED_TRACE(std::to_string(nBefore) + ", then row " + std::to_string(nPick));
        // This first opening puts the selector on the row of nBefore: row 0 for queue 11, row 1
        // for queue 42.
        m_spPopup->Open(nBefore, ZentrixPopup::POPUP_LAYOUT_TABLE);
        ASSERT_TRUE(m_upHarness->Pump());
        m_spPopup->Show(false);
        // If the old row were still chosen here, picking that same row would count as no change
        // and the popup would stay on 41. The cases 11 with row 0 and 42 with row 1 test just
        // that.
        m_spPopup->Open(41, ZentrixPopup::POPUP_LAYOUT_TABLE);
        ASSERT_TRUE(m_upHarness->Pump());
        EXPECT_EQ(m_spPopup->GetQueueId(), 41u);
        EXPECT_TRUE(Object("ButtonPlay")->GetEnabled());
        CKtvVariant selection;
        selection.AddToMap("selection", nPick);
        m_upHarness->Post("zxGameTypeSelector", libzarn::ZRM_ITEM_SELECTED, selection);
        ASSERT_TRUE(m_upHarness->Pump());
        EXPECT_EQ(m_spPopup->GetQueueId(), nAfter) << "the picked type's queue";
        m_spPopup->Show(false);
    }
}

// The total in the native currency only where the jurisdiction and the account's currency agree.
TEST_F(ZentrixBuyInPopupTest, TheNativeTotalNeedsTheJurisdictionsCurrency)
{
    struct SCase {
        const char* pszJurisdiction;
        const char* pszCurrency;
        bool bNative;
        // Only the last case overrides the rate: with a rate of 0 the native total stays hidden
        // although jurisdiction and currency agree.
        double dRate = 0.1;
    } const cases[] = {{"SE", "SEK", true}, {"SE", "EUR", false}, {"DK", "DKK", true}, {"DK", "SEK", false}, {"", "SEK", false},
                          {"SE", "SEK", false, 0.0}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(std::string(c.pszJurisdiction) + " " + c.pszCurrency);
        m_spDatabase->m_jurisdictionToken.m_strJurisdiction = c.pszJurisdiction;
        // The balance record is sent before the popup is made, so each case opens with its own
        // currency and rate.
        m_spDatabase->m_balance.Update(Json(("{\"balance\":{\"currency\":\"" + std::string(c.pszCurrency) +
                                             "\",\"eur\":5000,\"currencyrate\":" + std::to_string(c.dRate) + "}}").c_str()));
        MakePopup();
        m_spPopup->Open(12, ZentrixPopup::POPUP_LAYOUT_LOBBY);
        EXPECT_EQ(Object("TotalBuyInValueNativeText")->GetVisible(), c.bNative);
        // The two totals take each other's place, so exactly one of them is visible.
        EXPECT_EQ(Object("TotalBuyInValueText")->GetVisible(), !c.bNative);
        if (c.bNative) {
            // Only the start is compared: the euro total followed by an opening bracket. The
            // converted amount behind it is not checked.
            EXPECT_EQ(Text("TotalBuyInValueNativeText").rfind(Euro(200) + " (", 0), 0u);
        }
        m_spPopup.reset();
    }
}

// The window draws the stepping button towards each existing neighbour only, as the clicks walk the buy-ins.
TEST_F(ZentrixBuyInPopupTest, TheWindowDrawsTheStepButtonsOfTheNeighboursThereAre)
{
    // Blue is the colour expected where a stepping button is drawn, and red that of a spot drawn
    // whenever the popup is visible.
    const std::array<uint8_t, 3> blue{0, 0, 200};
    const std::array<uint8_t, 3> red{200, 0, 0};
    MakePopup();
    m_spPopup->Open(11, ZentrixPopup::POPUP_LAYOUT_LOBBY);
    // The clicks lead from queue 11 over 12 to 13, so the three frames show the next button alone,
    // both buttons, and the previous button alone.
    struct SStep {
        const char* pszClick;
        bool bPrev, bNext;
    } const steps[] = {{nullptr, false, true}, {"SelectNextBuyIn", true, true}, {"SelectNextBuyIn", true, false}};
    for (const SStep& step : steps) {
        SCOPED_TRACE(step.pszClick ? step.pszClick : "opened");
        if (step.pszClick)
            Click(step.pszClick);
        std::optional<ktvpokertest::SPresentedFrame> frame = ktvpokertest::PresentRootWindow();
        ASSERT_TRUE(frame.has_value()) << "no frame was presented";
        // The pixel at (20, 20) lies on the previous button and the one at (50, 20) on the next
        // button.
        EXPECT_EQ(frame->Rgb(20, 20) == blue, step.bPrev);
        EXPECT_EQ(frame->Rgb(50, 20) == blue, step.bNext);
        // Shows that the popup itself was drawn, so a missing blue pixel means a hidden button and
        // not an empty frame.
        EXPECT_EQ(frame->Rgb(260, 220), red);
    }
    ASSERT_TRUE(m_spPopup->Show(false));
    std::optional<ktvpokertest::SPresentedFrame> frame = ktvpokertest::PresentRootWindow();
    ASSERT_TRUE(frame.has_value());
    // The red spot must vanish with the popup, which also proves that the check in the loop
    // depended on the popup being shown.
    EXPECT_NE(frame->Rgb(260, 220), red);
}

} // namespace
