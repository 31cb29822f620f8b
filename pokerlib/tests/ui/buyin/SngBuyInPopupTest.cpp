// The sit-and-go buy-in popup in the view harness: the free table slots and the table-count buttons, the
// confirmations Play posts (one per table, with tickets only when paying with them), tickets that run out, the
// queue's texts and totals, the buy-in allowance, and the frames the window draws of the count buttons.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/displayobj/text/ITextField.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/services/jurisdiction/IKtvPokerJurisdictionService.h"
#include "pokerlib/tests/platform/support/CHeadlessFrames.h"
#include "pokerlib/tests/support/CBroadcastWitness.h"
#include "pokerlib/tests/support/CFakeJurisdictionService.h"
#include "pokerlib/tests/support/CFakeTablesManager.h"
#include "pokerlib/tests/support/CFrameworkSuite.h"
#include "pokerlib/tests/support/CScopedDefaultLocalizer.h"
#include "pokerlib/tests/support/CViewHarnessModule.h"
#include "pokerlib/tests/ui/buyin/support/BuyInAllowanceRows.h"
#include "pokerlib/tests/ui/buyin/support/CSngBuyInDatabase.h"
#include "pokerlib/tests/ui/buyin/support/SngBuyInDefinition.h"
#include "pokerlib/ui/buyin/CKtvPokerSngBuyInPopup.h"
#include "pokerlib/utils/CDateTimeUtil.h"
#include "pokerlib/utils/CKtvPokerCurrencyFormatter.h"

using ktvpokertest::Json;
using SngPopup = ktvpokerlib::CKtvPokerSngBuyInPopup;
using Jurisdiction = ktvpokerlib::IKtvPokerJurisdictionService;

namespace {

// The clock the suite runs at, set before any ticket is made. SngTicketJson dates its tickets from
// it, so what the tests see does not depend on the day they run.
constexpr int64_t SNG_NOW = 1'800'000'000;
constexpr uint32_t QUEUE = 31;

// One ticket as a positional array, so the order of the values matters. Id 2 gives
// [2,"T2",1800086400,1100,{"tags":["sng9"],"trnids":[]},"active",1735689600], where the third
// value is one day after the fixed clock. The default tag and amount equal the tag and buy-in of
// the queue SetUp stores, which is what lets such a ticket pay for it.
std::string SngTicketJson(uint32_t nId, const char* pszTags = R"(["sng9"])", int64_t nAmount = 1100)
{
    return "[" + std::to_string(nId) + ",\"T" + std::to_string(nId) + "\"," + std::to_string(SNG_NOW + 86400) + "," +
           std::to_string(nAmount) + ",{\"tags\":" + pszTags + ",\"trnids\":[]},\"active\",1735689600]";
}

// Runs the real popup on a view built by the harness, with the database tables filled directly and
// the tables manager and jurisdiction service replaced by fakes. SetUp prepares a payable queue
// without tickets but creates no popup: a test first sets its flags, limits, tickets and stored
// count, then calls MakePopup and Open. Clicks and broadcasts go through the harness's message
// queue, and the tests read the outcome from the view objects and the posted messages.
class SngBuyInPopupTest : public ktvpokertest::CFrameworkSuite {
protected:
    void SetUp() override
    {
        CFrameworkSuite::SetUp();
        ktvpokerlib::CDateTimeUtil::SetFixedTime(SNG_NOW);
        CKtvPokerLibApplicationFactory::SetAppDatabase(m_spDatabase);
        CKtvPokerLibApplicationFactory::SetPokerCurrencyFormatter(m_spFormatter);
        // The lambda reads the two flags at each query, so a test can still switch a service on or
        // off after SetUp, as long as it does so before the popup asks. Each fake is cast to its
        // interface before it is stored, because the void pointer loses the type and the caller
        // will read it back as that interface. An id that matches neither is answered with false.
        CKtvPokerLibApplicationFactory::SetServiceQuery([this](const char* pszIID, void** ppService) {
            if (m_bWithManager && std::strcmp(pszIID, ktvpokerlib::IKtvPokerTablesManager::IID) == 0) {
                *ppService = static_cast<ktvpokerlib::IKtvPokerTablesManager*>(&m_manager);
                return true;
            }
            if (m_bWithJurisdiction && std::strcmp(pszIID, Jurisdiction::IID) == 0) {
                *ppService = static_cast<Jurisdiction*>(&m_jurisdiction);
                return true;
            }
            return false;
        });
        m_localizer.Labels({{"lobby.sngTypes.nineMax", "Nine max"}, {"lobby.sngTypes.sixMax", "Six max"}});
        SetQueue(R"({"buyIn":1100,"rake":100,"stack":1500,"levelLength":300,"levelTimeUnits":"seconds",
            "minimumPlayers":9,"tournamentType":"sng","type":"NL","game":"HoldEm","tournamentTags":["sng9"],
            "prizes":[{"first":1,"prize":{"description":"50%"}},{"first":2,"prize":{"description":"30%"}},
                      {"first":3,"prize":{"description":"20%"}}]})");
        SetTickets({});
        m_upHarness = std::make_unique<ktvpokertest::CViewHarnessModule>();
        ASSERT_TRUE(m_upHarness->IsUp());
        ASSERT_NE(m_upHarness->Build(ktvpokertest::SngBuyInDefinition("sng")), nullptr);
    }
    // The popup goes before the harness it is bound to, the reverse of their creation. Resetting
    // the factory drops the service query, which holds this fixture's address and must not be
    // called once the fixture is gone. Tests that already released the popup or the harness can
    // still end here, since resetting an empty pointer does nothing.
    void TearDown() override
    {
        m_spPopup.reset();
        m_upHarness.reset();
        CKtvPokerLibApplicationFactory::Reset();
        ktvpokerlib::CDateTimeUtil::SetFixedTime(0);
    }
    // Stores the rules under the one queue id the tests open. A second call within a test changes
    // the rules for the same id, and the next Open shows them.
    void SetQueue(const std::string& strRules)
    {
        m_spDatabase->m_queues.Update(Json(("{\"sngid\":" + std::to_string(QUEUE) + ",\"rules\":" + strRules + "}").c_str()),
                                      "rules");
    }
    // Makes the given tickets the whole set held: after a call with ticket 2 alone, ticket 1 is no
    // longer there to pay with, and an empty list leaves none. It changes only the table and sends
    // no message, so an open popup is not told; a test that wants it told broadcasts the update
    // itself.
    void SetTickets(const std::vector<std::string>& vecTickets)
    {
        std::string str = "{\"tourtickets\":[";
        for (size_t i = 0; i < vecTickets.size(); ++i)
            str += (i ? "," : "") + vecTickets[i];
        m_spDatabase->m_tourTickets.Update(Json((str + "]}").c_str()), false);
    }
    // Kept out of SetUp so that a test can arrange services and data first. A failed assertion in
    // here ends this helper and not the test that called it.
    void MakePopup()
    {
        m_spPopup = std::make_shared<SngPopup>();
        ASSERT_TRUE(m_upHarness->Bind(m_spPopup, "sng", nullptr));
    }
    void Open() { m_spPopup->Open(QUEUE, SngPopup::POPUP_LAYOUT_LOBBY); }
    // The smart pointer Find returns is gone when this returns, so the raw pointer keeps nothing
    // alive. Use it at once, and not after the harness is reset.
    libzarn::IDisplayObject* Object(const std::string& strSuffix) const
    {
        return m_upHarness->Find("sng" + strSuffix).get();
    }
    libzarn::IDisplayObject* CountButton(int nIndex) const { return Object("SelectGames" + std::to_string(nIndex)); }
    std::string Text(const char* pszSuffix) const
    {
        auto* pField = static_cast<libzarn::ITextField*>(
            Object(pszSuffix)->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_TEXT_FIELD));
        return pField ? std::string(pField->GetText().c_str()) : "<none>";
    }
    // Posts to the object by its id and pumps the queue, so the popup has handled the click when
    // this returns. The message is posted whether or not the button is enabled, which lets tests
    // show that a disabled Play joins nothing.
    void Click(const std::string& strSuffix)
    {
        m_upHarness->Post("sng" + strSuffix, 514);
        ASSERT_TRUE(m_upHarness->Pump());
    }
    void Broadcast(int nId, const CKtvVariant& data = CKtvVariant())
    {
        m_upHarness->Post("", nId, data);
        ASSERT_TRUE(m_upHarness->Pump());
    }
    // The confirmations Play posted: the ticket of each ("" for none).
    std::vector<std::string> Confirmations()
    {
        // Play's handler posts its confirmations, so the queue is pumped before they are read. The
        // recorded posts are not cleared here: a test that calls this again after another Play has
        // to call ClearPosted in between, or it gets the earlier confirmations too.
        EXPECT_TRUE(m_upHarness->Pump());
        std::vector<std::string> vec;
        for (const auto& posted : m_upHarness->Posted(SngPopup::ZRM_KTVPOKERLIB_SNG_BUYIN_CONFIRMED)) {
            EXPECT_EQ(ktvpokerlib::dbread::UInt(ktvpokerlib::dbread::Find(posted.payload, "id")), QUEUE);
            const CKtvVariant* pTicket = ktvpokerlib::dbread::Find(posted.payload, "ticket");
            vec.push_back(pTicket ? std::to_string(ktvpokerlib::dbread::UInt(pTicket)) : "");
        }
        return vec;
    }
    // Expected texts come from the same formatter the popup is given, so the tests check which
    // amount is shown and do not depend on how it is written.
    std::string Euro(int64_t nAmount) const
    {
        return m_spFormatter->FormatEuro(nAmount, libzarn::FORMAT_AMOUNT_AUTO_GROUPED).c_str();
    }

    ktvpokertest::CScopedDefaultLocalizer m_localizer;
    std::shared_ptr<ktvpokertest::CSngBuyInDatabase> m_spDatabase = std::make_shared<ktvpokertest::CSngBuyInDatabase>();
    std::shared_ptr<ktvpokerlib::CKtvPokerCurrencyFormatter> m_spFormatter =
        std::make_shared<ktvpokerlib::CKtvPokerCurrencyFormatter>(CKtvVariant());
    ktvpokertest::CFakeTablesManager m_manager;
    ktvpokertest::CFakeJurisdictionService m_jurisdiction;
    // With no manager the number of count buttons stands in for the table limit, as the first rows
    // of the slot test show. The jurisdiction service is off by default, so Play is not held back
    // by an allowance request in tests about other things.
    bool m_bWithManager = true;
    bool m_bWithJurisdiction = false;
    std::unique_ptr<ktvpokertest::CViewHarnessModule> m_upHarness;
    std::shared_ptr<SngPopup> m_spPopup;
};

TEST(SngBuyInRulesTest, FreeSlotsAskTheSpecificLimitAtMostOncePerCountButton)
{
    // The inputs come first, then the expected slots. A specific limit of -1 means there is none
    // and the opened-tables limit counts: 6 with 3 open. Otherwise the opened number is worked
    // back from what fits: with limit 10000 and 3 fitting, 9997 count as opened, leaving 3 free.
    // nMaxAsked is the smaller of the specific limit and the button count, the latter taken as at
    // least 1: 4 for limit 10000 with four buttons, 2 for limit 2, 1 for limit 7 without buttons.
    struct SCase {
        const char* pszWhat;
        bool bManager;
        uint32_t nLimit, nOpened;
        int32_t nSpecific, nFits;
        int nButtons;
        int64_t nSlotsLimit, nSlotsOpened, nMaxAsked;
    } const cases[] = {
        {"no manager", false, 0, 0, -1, 0, 4, 4, 0, 0},
        {"no manager, no buttons", false, 0, 0, -1, 0, 0, 1, 0, 0},
        {"opened-tables limit", true, 6, 3, -1, 0, 4, 6, 3, 0},
        {"specific limit of the server", true, 6, 0, 10000, 3, 4, 10000, 9997, 4},
        {"specific limit below the buttons", true, 6, 0, 2, 5, 4, 2, 0, 2},
        {"specific limit, nothing fits", true, 6, 0, 5, 0, 4, 5, 5, 4},
        {"specific limit 0", true, 6, 0, 0, 9, 4, 0, 0, 0},
        {"specific limit without buttons", true, 6, 0, 7, 7, 0, 7, 6, 1},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.pszWhat);
        ktvpokertest::CFakeTablesManager manager;
        manager.m_nLimit = c.nLimit;
        manager.m_nOpened = c.nOpened;
        manager.m_nSpecificLimit = c.nSpecific;
        manager.m_nSpecificFits = c.nFits;
        const SngPopup::STableSlots slots = SngPopup::ReadTableSlots(c.bManager ? &manager : nullptr, c.nButtons);
        EXPECT_EQ(slots.nLimit, c.nSlotsLimit);
        EXPECT_EQ(slots.nOpened, c.nSlotsOpened);
        // An upper bound, so asking fewer times passes as well. What must not happen is a question
        // for every table up to a limit such as 10000.
        EXPECT_LE(manager.m_nSpecificAsked.load(), c.nMaxAsked);
    }
}

TEST(SngBuyInRulesTest, TheNativeTotalNeedsARateAboveZero)
{
    // The native total is the total divided by the rate, cut toward zero: 1100 / 0.1 is 11000 and
    // 999 / 2.0 is 499, not 500. NaN has a row of its own because it compares false with
    // everything, so a test for "zero or less" alone would let it through. An infinite rate would
    // give a total of 0, and the largest total over 1e-300 exceeds even a double, so neither may
    // be turned into an integer.
    struct SCase {
        int64_t nTotal;
        double dRate;
        std::optional<int64_t> nNative;
    } const cases[] = {
        {1100, 0.1, 11000},
        {1100, 0.0, std::nullopt},
        {1100, -2.0, std::nullopt},
        {1100, std::nan(""), std::nullopt},
        {1100, std::numeric_limits<double>::infinity(), std::nullopt},
        {std::numeric_limits<int64_t>::max(), 1e-300, std::nullopt},
        {-1100, 0.5, -2200},
        {999, 2.0, 499},
    };
    for (const SCase& c : cases) {
        int64_t nNative = 0;
        const bool bNative = SngPopup::NativeTotal(c.nTotal, c.dRate, nNative);
        EXPECT_EQ(bNative ? std::optional<int64_t>(nNative) : std::nullopt, c.nNative) << c.nTotal << " / " << c.dRate;
    }
}

// The count buttons and the confirmations for each payment, ticket count, free slots and stored count.
TEST_F(SngBuyInPopupTest, CountButtonsFollowTicketsFreeSlotsAndTheStoredCount)
{
    // Free slots decide which buttons are hidden, held tickets which of the rest are disabled, and
    // the stored count is then brought into the usable range. First row: limit 3 with none open
    // hides the fourth button, two tickets disable the third, and the stored 4 becomes 2, giving
    // "UUDH". Paying with cash, the tickets no longer limit the count. A stored value that is
    // missing, zero, negative or text gives 1, and a huge one gives the last usable button.
    struct SCase {
        const char* pszWhat;
        int nTickets;
        bool bCash;
        uint32_t nLimit, nOpened;
        int32_t nSpecific, nFits;
        std::optional<CKtvVariant> stored;
        const char* pszButtons; // per button: U usable, D visible and disabled, H hidden
        int32_t nTables;
        std::vector<std::string> vecConfirmed;
    } const cases[] = {
        {"tickets, room for 3", 2, false, 3, 0, -1, 0, CKtvVariant(4), "UUDH", 2, {"1", "2"}},
        {"cash, room for 3", 0, true, 3, 0, -1, 0, CKtvVariant(4), "UUUH", 3, {"", "", ""}},
        {"tickets held, cash chosen", 2, true, 3, 0, -1, 0, CKtvVariant(1), "UUUH", 1, {""}},
        {"four tables", 0, true, 4, 0, -1, 0, CKtvVariant(4), "UUUU", 4, {"", "", "", ""}},
        {"no stored count", 0, true, 4, 0, -1, 0, std::nullopt, "UUUU", 1, {""}},
        {"stored 0", 0, true, 4, 0, -1, 0, CKtvVariant(0), "UUUU", 1, {""}},
        {"stored negative", 0, true, 4, 0, -1, 0, CKtvVariant(-3), "UUUU", 1, {""}},
        {"stored huge", 0, true, 4, 0, -1, 0, CKtvVariant(2147483647), "UUUU", 4, {"", "", "", ""}},
        {"stored text", 0, true, 4, 0, -1, 0, CKtvVariant("two"), "UUUU", 1, {""}},
        {"two open of four", 0, true, 4, 2, -1, 0, CKtvVariant(3), "UUHH", 2, {"", ""}},
        {"specific limit fits 3", 0, true, 9, 0, 10000, 3, CKtvVariant(4), "UUUH", 3, {"", "", ""}},
        {"tickets, four tables", 4, false, 4, 0, -1, 0, CKtvVariant(4), "UUUU", 4, {"1", "2", "3", "4"}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.pszWhat);
        m_manager.m_nLimit = c.nLimit;
        m_manager.m_nOpened = c.nOpened;
        m_manager.m_nSpecificLimit = c.nSpecific;
        m_manager.m_nSpecificFits = c.nFits;
        std::vector<std::string> vecTickets;
        for (int n = 1; n <= c.nTickets; ++n)
            vecTickets.push_back(SngTicketJson(static_cast<uint32_t>(n)));
        SetTickets(vecTickets);
        m_spDatabase->m_storingSettings.Set(SngPopup::SETTING_NUMBER_OF_TABLES,
                                            c.stored ? *c.stored : CKtvVariant());
        // The rows share one harness, so confirmations of the row before have to go first.
        m_upHarness->ClearPosted();
        MakePopup();
        Open();
        ASSERT_TRUE(m_spPopup->GetVisible());
        // A popup opened with tickets held starts out paying with them, so a cash row that has
        // tickets must switch by hand. The buttons checked below then also show that the switch
        // refreshed them.
        if (c.bCash && c.nTickets > 0)
            Click("PaymentMethodCashButton");
        EXPECT_EQ(m_spPopup->IsPayingWithCash(), c.bCash);
        std::string strButtons;
        for (int n = 0; n < 4; ++n)
            strButtons += !CountButton(n)->GetVisible() ? 'H' : CountButton(n)->GetEnabled() ? 'U' : 'D';
        EXPECT_EQ(strButtons, c.pszButtons);
        EXPECT_EQ(m_spPopup->GetNumberOfTables(), c.nTables);
        // Button n stands for n + 1 tables. Every row expects at least one table, so the index
        // does not fall below 0.
        EXPECT_TRUE(CountButton(c.nTables - 1)->GetSelectedState());
        EXPECT_TRUE(Object("ButtonPlay")->GetEnabled());
        // The total is the buy-in times the count, with the rake not added on top: 3 tables at
        // 1100 show 3300.
        EXPECT_EQ(Text("TotalBuyInValueText"), Euro(1100 * c.nTables));
        Click("ButtonPlay");
        EXPECT_EQ(Confirmations(), c.vecConfirmed);
        EXPECT_FALSE(m_spPopup->GetVisible());
        m_spPopup.reset();
    }
}

// Limit 2 with 2 open leaves no slot. The click on the disabled Play is still delivered, so this
// also tests the handler: it must post no confirmation and leave the popup open.
TEST_F(SngBuyInPopupTest, WithoutAFreeSlotPlayIsDisabledAndJoinsNothing)
{
    m_manager.m_nLimit = 2;
    m_manager.m_nOpened = 2;
    MakePopup();
    Open();
    EXPECT_FALSE(Object("ButtonPlay")->GetEnabled());
    EXPECT_FALSE(Object("GameSelectionSubLayout")->GetVisible());
    Click("ButtonPlay");
    EXPECT_TRUE(Confirmations().empty());
    EXPECT_TRUE(m_spPopup->GetVisible());
}

TEST_F(SngBuyInPopupTest, ALayoutWithoutCountButtonsConfirmsOneTable)
{
    m_bWithManager = false;
    m_spDatabase->m_storingSettings.Set(SngPopup::SETTING_NUMBER_OF_TABLES, CKtvVariant(0));
    // Released on its own line so that the old harness is gone before the new one is constructed;
    // a plain assignment would build the second while the first still exists.
    m_upHarness.reset();
    m_upHarness = std::make_unique<ktvpokertest::CViewHarnessModule>();
    // Only the Play button and the count group are present, so the popup also has to open without
    // its texts and other controls. With neither count buttons nor a manager there is one slot,
    // and the stored 0 still ends up as one table.
    ASSERT_NE(m_upHarness->Build(R"({"type": "group", "id": "sng", "visible": false, "children": [
        {"type": "group", "id": "sngButtonPlay", "touchable": true},
        {"type": "group", "id": "sngGameSelectionSubLayout"}]})"),
              nullptr);
    MakePopup();
    Open();
    EXPECT_EQ(m_spPopup->GetNumberOfTables(), 1);
    EXPECT_TRUE(Object("ButtonPlay")->GetEnabled());
    Click("ButtonPlay");
    EXPECT_EQ(Confirmations(), std::vector<std::string>{""});
}

TEST_F(SngBuyInPopupTest, TicketsRunningOutNeverTurnIntoCashTables)
{
    SetTickets({SngTicketJson(1), SngTicketJson(2)});
    m_spDatabase->m_storingSettings.Set(SngPopup::SETTING_NUMBER_OF_TABLES, CKtvVariant(2));
    MakePopup();
    Open();
    ASSERT_FALSE(m_spPopup->IsPayingWithCash());
    ASSERT_EQ(m_spPopup->GetNumberOfTables(), 2);

    // One ticket used elsewhere before the table learns it: one table only, with the ticket left.
    SetTickets({SngTicketJson(2)});
    // The popup has not been told and still shows two tables, so Play has to look at the tickets
    // held at this moment. A second confirmation would carry no ticket, which means paying with
    // cash, something the player did not choose.
    Click("ButtonPlay");
    EXPECT_EQ(Confirmations(), std::vector<std::string>{"2"});

    m_upHarness->ClearPosted();
    SetTickets({SngTicketJson(1)});
    Open();
    SetTickets({});
    // This time the popup is told that the last ticket is gone. It stays on ticket payment with
    // Play disabled until the cash button is clicked.
    Broadcast(SngPopup::ZRM_KTVPOKERLIB_TOURNAMENT_TICKETS_UPDATED);
    EXPECT_FALSE(m_spPopup->IsPayingWithCash()) << "only the player switches to cash";
    EXPECT_FALSE(Object("ButtonPlay")->GetEnabled());
    EXPECT_TRUE(Object("PaymentMethodSubLayout")->GetVisible()) << "the switch to cash stays reachable";
    Click("ButtonPlay");
    EXPECT_TRUE(Confirmations().empty());
    Click("PaymentMethodCashButton");
    EXPECT_TRUE(Object("ButtonPlay")->GetEnabled());
    Click("ButtonPlay");
    EXPECT_EQ(Confirmations(), std::vector<std::string>{""});
}

TEST_F(SngBuyInPopupTest, ChoosingACountStoresItAndTheSelectedOneStoresNothing)
{
    MakePopup();
    Open();
    // Nothing is stored, so the popup opened with one table and the first button selected. The
    // third button makes it 3, moves the selection and stores the 3.
    Click("SelectGames2");
    EXPECT_EQ(m_spPopup->GetNumberOfTables(), 3);
    EXPECT_TRUE(CountButton(2)->GetSelectedState());
    EXPECT_FALSE(CountButton(0)->GetSelectedState());
    EXPECT_EQ(Text("TotalBuyInValueText"), Euro(3300));
    CKtvVariant stored;
    ASSERT_TRUE(m_spDatabase->m_storingSettings.GetValue(SngPopup::SETTING_NUMBER_OF_TABLES, stored));
    EXPECT_EQ(stored.AsInt(), 3);
    // The 9 is a marker written past the popup. If clicking the selected button stored its count
    // again, the value would be back at 3.
    m_spDatabase->m_storingSettings.Set(SngPopup::SETTING_NUMBER_OF_TABLES, CKtvVariant(9));
    Click("SelectGames2");
    ASSERT_TRUE(m_spDatabase->m_storingSettings.GetValue(SngPopup::SETTING_NUMBER_OF_TABLES, stored));
    EXPECT_EQ(stored.AsInt(), 9) << "the selected count again";
}

TEST_F(SngBuyInPopupTest, TheQueueShowsItsTypeBuyInPrizesChipsLevelAndRake)
{
    MakePopup();
    Open();
    EXPECT_EQ(Text("SngGameTypeText"), "Nine max");
    EXPECT_EQ(Text("BuyInValueText"), Euro(1100));
    EXPECT_EQ(Text("TextPrize1"), "50%");
    EXPECT_EQ(Text("TextPrize2"), "30%, 20%") << "every place after the first";
    EXPECT_TRUE(Object("ContainerPrize2")->GetVisible());
    EXPECT_FALSE(Object("SelectPrevBuyIn")->GetVisible());
    EXPECT_FALSE(Object("BalanceLayout")->GetVisible());
    EXPECT_TRUE(Object("BuyInWithRakeInfoContainer")->GetVisible());
    EXPECT_EQ(Text("TextBuyInWithRakeInfo"),
              std::string(m_spFormatter->FormatMoney(100, ktvpokerlib::MONEY_FORMAT_MONEY, false, false).c_str()));
    EXPECT_EQ(Text("TextChipsValue"), "1,500") << "a starting stack of 1,500 chips";
    EXPECT_FALSE(Text("TextBlindLevelValue").empty());
    EXPECT_FALSE(Object("PaymentMethodSubLayout")->GetVisible()) << "no tickets";
    ASSERT_TRUE(m_spPopup->Show(false));

    // The same queue id gets rules with no rake and no prizes, and the same popup is opened again.
    // Rows filled by the first opening must be hidden now, not left standing with their old
    // content.
    SetQueue(R"({"buyIn":500,"rake":0,"minimumPlayers":4,"prizes":[]})");
    Open();
    EXPECT_EQ(Text("SngGameTypeText"), "Nine max") << "a type without an entry leaves the text";
    EXPECT_FALSE(Object("TextPrize1")->GetVisible());
    EXPECT_FALSE(Object("ContainerPrize2")->GetVisible());
    EXPECT_FALSE(Object("BuyInWithRakeInfoContainer")->GetVisible());
}

// The second row holds every place after the first in the order of the places, so that a third place does not
// take the second's room; places without a number come last and prizes without a text are left out.
TEST_F(SngBuyInPopupTest, ThePrizeRowsShowEveryPlaceInTheOrderOfThePlaces)
{
    struct SCase {
        const char* pszPrizes;
        const char* pszFirst; // nullptr: the first row hidden
        const char* pszOthers; // nullptr: the second row hidden
    };
    // In the first row the places arrive as 3, 1, 2 and still read "50%" and "30%, 20%". Without a
    // first place the first row stays hidden; second place does not move up into it. A second
    // place with no description is skipped without leaving an empty entry or a stray comma.
    const SCase cases[] = {
        {R"([{"first":3,"prize":{"description":"20%"}},{"first":1,"prize":{"description":"50%"}},
             {"first":2,"prize":{"description":"30%"}}])", "50%", "30%, 20%"},
        {R"([{"first":1,"prize":{"description":"100%"}}])", "100%", nullptr},
        {R"([{"first":1,"prize":{"description":"65%"}},{"first":2,"prize":{"description":"35%"}}])", "65%", "35%"},
        {R"([{"first":"bubble","prize":{"description":"Ticket"}},{"first":2,"prize":{"description":"30%"}}])",
         nullptr, "30%, Ticket"},
        {R"([{"first":1,"prize":{"description":"70%"}},{"first":2,"prize":{}},
             {"first":3,"prize":{"description":"30%"}}])", "70%", "30%"},
    };
    MakePopup();
    for (const SCase& c : cases) {
        SetQueue(std::string(R"({"buyIn":1100,"rake":100,"minimumPlayers":9,"type":"NL","game":"HoldEm",
            "tournamentTags":["sng9"],"prizes":)") + c.pszPrizes + "}");
        Open();
        // One popup serves all the rows, so visibility is checked first and the text only where it
        // should be seen: a hidden field may still hold the text of an earlier row.
        EXPECT_EQ(Object("TextPrize1")->GetVisible(), c.pszFirst != nullptr) << c.pszPrizes;
        if (c.pszFirst) {
            EXPECT_EQ(Text("TextPrize1"), c.pszFirst) << c.pszPrizes;
        }
        EXPECT_EQ(Object("ContainerPrize2")->GetVisible(), c.pszOthers != nullptr) << c.pszPrizes;
        if (c.pszOthers) {
            EXPECT_EQ(Text("TextPrize2"), c.pszOthers) << c.pszPrizes;
        }
        ASSERT_TRUE(m_spPopup->Show(false));
    }
}

TEST_F(SngBuyInPopupTest, TheNativeTotalShowsOnlyInItsJurisdictionAndCurrency)
{
    struct SCase {
        const char* pszJurisdiction;
        const char* pszBalance;
        bool bNative;
    } const cases[] = {
        {"SE", R"({"balance":{"currency":"SEK","eur":5000,"currencyrate":0.1}})", true},
        {"SE", R"({"balance":{"currency":"EUR","eur":5000,"currencyrate":0.1}})", false},
        {"DK", R"({"balance":{"currency":"DKK","eur":5000,"currencyrate":0.5}})", true},
        {"SE", R"({"balance":{"currency":"SEK","eur":5000,"currencyrate":0}})", false},
        {"", R"({"balance":{"currency":"SEK","eur":5000,"currencyrate":0.1}})", false},
    };
    MakePopup();
    for (const SCase& c : cases) {
        SCOPED_TRACE(std::string(c.pszJurisdiction) + " " + c.pszBalance);
        m_spDatabase->m_jurisdictionToken.m_strJurisdiction = c.pszJurisdiction;
        m_spDatabase->m_balance.Update(Json(c.pszBalance));
        Open();
        EXPECT_EQ(Object("TotalBuyInValueNativeText")->GetVisible(), c.bNative);
        EXPECT_EQ(Object("TotalBuyInValueText")->GetVisible(), !c.bNative);
        if (c.bNative) {
            // Searching backwards from position 0 can match only at the start, so this is a prefix
            // test: the euro total comes first, followed by an opening bracket. The converted
            // amount itself is covered by the NativeTotal rows.
            EXPECT_EQ(Text("TotalBuyInValueNativeText").rfind(Euro(1100) + " (", 0), 0u);
        }
        ASSERT_TRUE(m_spPopup->Show(false));
    }
}

TEST_F(SngBuyInPopupTest, TheAllowanceGateActsOnlyOnItsOwnRequest)
{
    m_bWithJurisdiction = true;
    m_jurisdiction.m_nAnswer = Jurisdiction::BUYIN_ALLOWANCE_NEEDED;
    MakePopup();
    Open();
    const int64_t nRequest = m_spPopup->GetComplianceRequestId();
    ASSERT_GT(nRequest, 0);
    EXPECT_FALSE(Object("ButtonPlay")->GetEnabled());
    Broadcast(SngPopup::ZRM_KTVPOKERLIB_TABLE_MODULE_READY);
    EXPECT_EQ(m_spPopup->GetComplianceRequestId(), nRequest) << "one request per opening";

    // The compliance messages reach every view and carry the id of the request they answer. An id
    // that is not the popup's own must not close it.
    Broadcast(Jurisdiction::ZRM_KTVPOKERLIB_REALITY_CHECK_COMPLIANCE_FAILED, CKtvVariant(nRequest + 7));
    EXPECT_TRUE(m_spPopup->GetVisible()) << "another view's request";
    Broadcast(Jurisdiction::ZRM_KTVPOKERLIB_REALITY_CHECK_COMPLIANCE_STARTED, CKtvVariant(nRequest));
    EXPECT_EQ(m_upHarness->Posted(SngPopup::ZRM_KTVPOKERLIB_REALITY_CHECK_NL_REQUEST).size(), 1u);
    // The fake's answer changes before the message goes out, so a popup that asks the service
    // again on completion finds the buy-in allowed.
    m_jurisdiction.m_nAnswer = Jurisdiction::BUYIN_ALLOWED;
    Broadcast(Jurisdiction::ZRM_KTVPOKERLIB_REALITY_CHECK_COMPLIANCE_COMPLETED, CKtvVariant(nRequest));
    EXPECT_TRUE(Object("ButtonPlay")->GetEnabled());

    m_jurisdiction.m_nAnswer = Jurisdiction::BUYIN_ALLOWANCE_NEEDED;
    ASSERT_TRUE(m_spPopup->Show(false));
    // A new opening makes a request of its own. When that one fails, the popup closes, shows one
    // message box and gives up the id, which reads 0 while no request is pending.
    Open();
    const int64_t nSecond = m_spPopup->GetComplianceRequestId();
    Broadcast(Jurisdiction::ZRM_KTVPOKERLIB_REALITY_CHECK_COMPLIANCE_FAILED, CKtvVariant(nSecond));
    EXPECT_FALSE(m_spPopup->GetVisible());
    EXPECT_EQ(m_upHarness->Posted(SngPopup::ZRM_KTVPOKERLIB_SHOW_MODAL_MESSAGE_BOX).size(), 1u);
    EXPECT_EQ(m_spPopup->GetComplianceRequestId(), 0);
}

// The same allowance rows as the cash-game and tournament registration popups.
TEST_F(SngBuyInPopupTest, PlayAllowanceFollowsTheRowsSharedWithTheCashPopup)
{
    m_bWithJurisdiction = true;
    ktvpokertest::SAllowancePopup popup = ktvpokertest::AllowancePopupOf(m_spPopup, m_upHarness.get());
    // Each call replaces the popup with a newly bound one, so a row does not inherit the request
    // or button state of the row before.
    popup.open = [this] {
        MakePopup();
        Open();
    };
    popup.refresh = [this] { Broadcast(SngPopup::ZRM_KTVPOKERLIB_TABLE_MODULE_READY); };
    popup.buyInEnabled = [this] { return Object("ButtonPlay")->GetEnabled(); };
    ktvpokertest::CheckAllowanceRows(m_jurisdiction, popup);
}

// A popup (and its avatar selector) that outlives its stage neither locks the stage nor posts to it.
TEST_F(SngBuyInPopupTest, APopupThatOutlivesItsStageLeavesItAlone)
{
    MakePopup();
    Open();
    ASSERT_TRUE(m_spPopup->GetVisible());
    m_upHarness.reset();
    // With the harness gone there is no queue to pump, so the message is handed to the popup
    // directly.
    EXPECT_EQ(m_spPopup->OnMessage(nullptr, SngPopup::ZRM_KTVPOKERLIB_BALANCE_UPDATED, CKtvVariant()),
              libzarn::IWindowMessageCallback::MESSAGE_PASSED_ON);
    EXPECT_FALSE(m_spPopup->Show(false)) << "closing needs the stage";
    // Destroyed here, with the stage already gone, because the destructor too must manage without
    // it.
    m_spPopup.reset();
}

TEST_F(SngBuyInPopupTest, CloseTellsTheLobbyAndDropsAPendingRequest)
{
    m_bWithJurisdiction = true;
    m_jurisdiction.m_nAnswer = Jurisdiction::BUYIN_ALLOWANCE_NEEDED;
    MakePopup();
    Open();
    const int64_t nRequest = m_spPopup->GetComplianceRequestId();
    Click("ButtonClose");
    EXPECT_FALSE(m_spPopup->GetVisible());
    EXPECT_EQ(m_upHarness->Posted(SngPopup::ZRM_KTVPOKERLIB_SNG_BUYIN_RESULT_AT_TABLE).size(), 1u);
    ASSERT_TRUE(m_upHarness->Pump());
    // The lobby's message alone is not enough: the service also has to learn that the pending
    // request is dropped, and the payload must be the id that was open before closing.
    const auto vecDropped = m_upHarness->Posted(Jurisdiction::ZRM_KTVPOKERLIB_BUYIN_COMPLIANCE_REQUEST_DROPPED);
    ASSERT_EQ(vecDropped.size(), 1u);
    EXPECT_EQ(vecDropped[0].payload.AsInt64(), nRequest);
    // The popup is closed already, and closing it again reports false.
    EXPECT_FALSE(m_spPopup->Show(false));
}

TEST_F(SngBuyInPopupTest, TheWindowDrawsTheUsableAndDisabledCountButtonsButNotTheHiddenOnes)
{
    const std::array<uint8_t, 3> green{0, 200, 0};
    SetTickets({SngTicketJson(1), SngTicketJson(2)});
    m_manager.m_nLimit = 3;
    MakePopup();
    Open();
    std::optional<ktvpokertest::SPresentedFrame> frame = ktvpokertest::PresentRootWindow();
    ASSERT_TRUE(frame.has_value()) << "no frame was presented";
    for (int n = 0; n < 4; ++n) {
        // Two tickets and room for three give the "UUDH" state: two usable buttons, one disabled
        // but still drawn, one hidden. The points lie 30 apart at x 190, 220, 250 and 280, and the
        // last must not be green.
        EXPECT_EQ(frame->Rgb(190 + 30 * n, 160) == green, n < 3) << "count button " << n;
    }
    ASSERT_TRUE(m_spPopup->Show(false));
    frame = ktvpokertest::PresentRootWindow();
    ASSERT_TRUE(frame.has_value());
    // The first button's point loses its green once the popup is closed, which shows that the
    // colour came from the popup and not from something behind it.
    EXPECT_NE(frame->Rgb(190, 160), green);
}

} // namespace
