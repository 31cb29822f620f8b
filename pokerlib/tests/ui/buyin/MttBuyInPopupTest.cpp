// The tournament registration popup in the view harness: the opening request, the ticket ids of a registration,
// the registration times on the test clock, payment and entries, the password gate, one request at a time, the
// server's answers, the buy-in allowance, the ticket rows, the phase text, and the frames the window draws of the
// popup's states while its buttons are driven by pointer clicks at their centres.

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <optional>
#include <memory>
#include <string>
#include <vector>

#include "framework/displayobj/text/IEditBox.h"
#include "framework/displayobj/text/ITextField.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/db/tables/tournaments/IKtvPokerDBTournamentsDataTable.h"
#include "pokerlib/displayobject/sliders/CSlider.h"
#include "pokerlib/services/jurisdiction/IKtvPokerJurisdictionService.h"
#include "pokerlib/tests/platform/support/CHeadlessFrames.h"
#include "pokerlib/tests/platform/support/CHeadlessWindows.h"
#include "pokerlib/tests/support/CBroadcastWitness.h"
#include "pokerlib/tests/support/CFakeJurisdictionService.h"
#include "pokerlib/tests/support/CFrameworkSuite.h"
#include "pokerlib/tests/support/CScopedDefaultLocalizer.h"
#include "pokerlib/tests/support/CViewHarnessModule.h"
#include "pokerlib/tests/ui/buyin/support/BuyInAllowanceRows.h"
#include "pokerlib/tests/ui/buyin/support/CMttBuyInDatabase.h"
#include "pokerlib/tests/ui/buyin/support/MttBuyInDefinition.h"
#include "pokerlib/ui/buyin/CKtvPokerMttBuyInPopup.h"
#include "pokerlib/ui/buyin/CKtvPokerMttBuyInPopupTicketsListDataProvider.h"
#include "pokerlib/utils/CDateTimeUtil.h"
#include "pokerlib/utils/CKtvPokerCurrencyFormatter.h"

using ktvpokertest::Json;
using MttPopup = ktvpokerlib::CKtvPokerMttBuyInPopup;
using TicketRecord = ktvpokerlib::CTournamentTicketDBTableRecord;
using Jurisdiction = ktvpokerlib::IKtvPokerJurisdictionService;
using Tournaments = ktvpokerlib::IKtvPokerDBTournamentsDataTable;

namespace {

// The clock of the tests in this fixture. Records start at MTT_NOW + 3600 and close registration
// at MTT_NOW + 7200, so registration is open as long as a test does not move the clock.
constexpr int64_t MTT_NOW = 1'800'000'000;
// The tickets written by TicketJson carry the same number as a literal in their "trnids", so the
// two must change together.
constexpr uint64_t TRID = 12;

// Builds a ticket row in the positional form the tickets table reads: id, name, expiry, value,
// conditions, state and one more time. For id 3 it begins [3,"T3",1800086400,1100, with the expiry
// one day after MTT_NOW.
std::string TicketJson(uint32_t nId, int64_t nValue = 1100)
{
    return "[" + std::to_string(nId) + ",\"T" + std::to_string(nId) + "\"," + std::to_string(MTT_NOW + 86400) + "," +
           std::to_string(nValue) + ",{\"tags\":[\"mtt\"],\"trnids\":[12]},\"active\",1735689600]";
}

// Sets the id alone, which is all that picking ids looks at. The other members keep their
// defaults; the amount of 0 is relied on by the ticket row test.
TicketRecord MakeTicket(uint32_t nId)
{
    TicketRecord ticket;
    ticket.m_uId = nId;
    return ticket;
}

// Runs the popup against real tables, a fixed clock and a view from the harness, with no service
// behind it. Tests change a table or the clock, post messages to the view's objects and read back
// the state, so the answers of the server are messages the test posts itself.
class MttBuyInPopupTest : public ktvpokertest::CFrameworkSuite {
protected:
    void SetUp() override
    {
        CFrameworkSuite::SetUp();
        // Fixed before any record or popup exists, since the states and texts under test are
        // worked out from this time.
        ktvpokerlib::CDateTimeUtil::SetFixedTime(MTT_NOW);
        CKtvPokerLibApplicationFactory::SetAppDatabase(m_spDatabase);
        CKtvPokerLibApplicationFactory::SetPokerCurrencyFormatter(m_spFormatter);
        // The flag is read at each query, so a test can switch the jurisdiction service on after
        // SetUp. The lambda holds this fixture, which is why TearDown has to reset the factory.
        CKtvPokerLibApplicationFactory::SetServiceQuery([this](const char* pszIID, void** ppService) {
            if (m_bWithJurisdiction && std::strcmp(pszIID, Jurisdiction::IID) == 0) {
                *ppService = static_cast<Jurisdiction*>(&m_jurisdiction);
                return true;
            }
            return false;
        });
        // Links the popup wants to open are collected here; the deposit button is checked through
        // this list.
        CKtvPokerLibApplicationFactory::SetAppLinkOpener(
            [this](const TKtvString<char>& strLink, bool) { m_vecLinks.push_back(strLink.c_str()); });
        // The texts differ from their keys, so a label that was not looked up shows in a
        // comparison. "{0}" marks where the date of the next phase goes.
        m_localizer.Labels({{"message.INSUFFICIENT_FUNDS_MAKE_DEPOSIT", "Not enough money"},
                            {"message.REGISTRATION_CLOSED", "Registration closed"},
                            {"message.ERR_INSUFFICIENT_FUNDS_X_MAKE_DEPOSIT", "Top up first"},
                            {"registerDialog.ticketButtonLabel", "ticket"},
                            {"jpSNGMainSelectionView.menu.HoldEm", "Hold'em"},
                            {"mttBuyIn.phaseWithDate", "Next phase {0}"},
                            {"mttBuyIn.phaseNoDate", "Next phase soon"},
                            {"realityCheck.message.genericError", "Compliance failed"}});
        m_upHarness = std::make_unique<ktvpokertest::CViewHarnessModule>();
        ASSERT_TRUE(m_upHarness->IsUp());
        ASSERT_NE(m_upHarness->Build(ktvpokertest::MttBuyInDefinition("mtt")), nullptr);
    }
    void TearDown() override
    {
        // The popup goes before the view it is bound to, then the factory lets go of the callbacks
        // that point to this fixture. The fixed time applies to the whole process and is taken
        // back last.
        m_spPopup.reset();
        m_upHarness.reset();
        CKtvPokerLibApplicationFactory::Reset();
        ktvpokerlib::CDateTimeUtil::SetFixedTime(0);
    }
    // The record of tournament 12: a Sunday cup starting in an hour, registration open for two, three entries.
    void SetRecord(const std::string& strExtra = "", uint64_t nId = TRID)
    {
        // strExtra is pasted in behind the tags inside "rules", so it must begin with a comma. It
        // may repeat a key: the password test gives "tournamentTags" again and relies on the later
        // value counting.
        m_spDatabase->m_tournaments.Update(
            Json(("{\"trid\":" + std::to_string(nId) + ",\"rules\":{\"tname\":\"Sunday Cup\",\"game\":\"HoldEm\","
                  "\"type\":\"NL\",\"time\":" + std::to_string(MTT_NOW + 3600) + ",\"registrationCloses\":" +
                  std::to_string(MTT_NOW + 7200) + ",\"buyIn\":1100,\"rake\":100,\"tournamentTags\":[\"mtt\"]" +
                  strExtra + "}}").c_str()),
            "rules", 0);
    }
    // An empty list is written as an empty "tourtickets" array and takes the held tickets away.
    // The popup is not told by this helper; a test that needs the notice posts it.
    void SetTickets(const std::vector<uint32_t>& vecIds)
    {
        std::string str = "{\"tourtickets\":[";
        for (size_t i = 0; i < vecIds.size(); ++i)
            str += (i ? "," : "") + TicketJson(vecIds[i]);
        m_spDatabase->m_tourTickets.Update(Json((str + "]}").c_str()), false);
    }
    // Not part of SetUp, so that a test can first fill the tables or switch on the jurisdiction
    // service. Calling it again replaces the popup with a new one on the same view.
    void MakePopup()
    {
        m_spPopup = std::make_shared<MttPopup>();
        CKtvObject definitions = ktvpokertest::CViewHarnessModule::Definitions(ktvpokertest::MttBuyInDefinitions());
        ASSERT_TRUE(m_upHarness->Bind(m_spPopup, "mtt", &definitions));
    }
    // A ticket id of 0 means that no ticket is preferred.
    void Open(uint64_t nTicket = 0) { m_spPopup->Open(TRID, nTicket); }
    // The harness keeps the object; the raw pointer is for use within the test. Most helpers use
    // it unchecked, so the suffix must name an object of the definition.
    libzarn::IDisplayObject* Object(const std::string& strSuffix) const
    {
        return m_upHarness->Find("mtt" + strSuffix).get();
    }
    bool Shown(const char* pszSuffix) const { return Object(pszSuffix)->GetVisible(); }
    // The button and the total both register when clicked, so each call also checks that the two
    // are enabled or disabled together.
    bool BuyInEnabled() const
    {
        const bool bEnabled = Object("ButtonBuyIn")->GetEnabled();
        EXPECT_EQ(Object("ValueContainer")->GetEnabled(), bEnabled);
        return bEnabled;
    }
    std::string Text(const char* pszSuffix) const
    {
        auto* pField = static_cast<libzarn::ITextField*>(
            Object(pszSuffix)->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_TEXT_FIELD));
        return pField ? std::string(pField->GetText().c_str()) : "<none>";
    }
    void TypePassword(const char* pszText)
    {
        auto* pEdit = static_cast<libzarn::IEditBox*>(
            Object("PasswordInput")->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_EDIT_BOX));
        ASSERT_NE(pEdit, nullptr);
        // The popup looks at the password when it gets the change message, so setting the text is
        // not enough by itself.
        pEdit->SetText(pszText);
        Post("PasswordInput", MttPopup::ZRM_EN_CHANGE);
    }
    void Post(const std::string& strSuffix, int nId, const CKtvVariant& data = CKtvVariant())
    {
        // An empty suffix addresses the message to no particular object, as the broadcasts of
        // tables and services need. The pump handles what is queued; a message that the popup
        // posts in reply may need another one.
        m_upHarness->Post(strSuffix.empty() ? "" : "mtt" + strSuffix, nId, data);
        ASSERT_TRUE(m_upHarness->Pump());
    }
    void Click(const char* pszSuffix) { Post(pszSuffix, 514); }
    // Delivers the message that makes the popup refresh its times and its buttons, without waiting
    // for a real timer.
    void Tick() { Post("TimeRunningContainer", 275); }
    ktvpokerlib::CSlider* Slider() const { return dynamic_cast<ktvpokerlib::CSlider*>(Object("Slider")); }
    // Expected amounts go through the same formatter as the popup's, so the tests do not fix the
    // look of a currency text.
    std::string Euro(int64_t nAmount) const
    {
        return m_spFormatter->FormatMoney(nAmount, ktvpokerlib::MONEY_FORMAT_MONEY_AND_NATIVE, false, false).c_str();
    }

    ktvpokertest::CScopedDefaultLocalizer m_localizer;
    std::shared_ptr<ktvpokertest::CMttBuyInDatabase> m_spDatabase = std::make_shared<ktvpokertest::CMttBuyInDatabase>();
    std::shared_ptr<ktvpokerlib::CKtvPokerCurrencyFormatter> m_spFormatter =
        std::make_shared<ktvpokerlib::CKtvPokerCurrencyFormatter>(CKtvVariant());
    ktvpokertest::CFakeJurisdictionService m_jurisdiction;
    // Off by default: the popup then finds no jurisdiction service, and the allowance plays no
    // part in whether the buttons are enabled.
    bool m_bWithJurisdiction = false;
    std::vector<std::string> m_vecLinks;
    std::unique_ptr<ktvpokertest::CViewHarnessModule> m_upHarness;
    std::shared_ptr<MttPopup> m_spPopup;
};

// The payload is either a plain tournament number or a map with "gameId" and an optional
// "ticketId". A missing, zero or non-numeric tournament refuses the request, while an unusable
// ticket just means no preference: a gameId of 42 with the ticketId [1] opens 42 with ticket 0.
TEST(MttBuyInRulesTest, TheShowRequestNamesATournamentAndAPreferredTicket)
{
    struct SCase {
        const char* pszPayload;
        bool bOpens;
        uint64_t nTournament, nTicket;
    } const cases[] = {
        {"42", true, 42, 0},
        {"0", false, 0, 0},
        {R"({"gameId": 42, "ticketId": 7})", true, 42, 7},
        {R"({"gameId": 42})", true, 42, 0},
        {R"({"gameId": 0, "ticketId": 7})", false, 0, 7},
        {R"({"ticketId": 7})", false, 0, 0},
        {R"({"gameId": "x"})", false, 0, 0},
        {R"({"gameId": 42, "ticketId": [1]})", true, 42, 0},
        {R"([42])", false, 0, 0},
        {R"("text")", false, 0, 0},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.pszPayload);
        // No row expects 99, so an output that was left unwritten is noticed.
        uint64_t nTournament = 99, nTicket = 99;
        EXPECT_EQ(MttPopup::ReadShowRequest(Json(c.pszPayload), nTournament, nTicket), c.bOpens);
        // The ids are compared for requests that open; for a refused one the return value alone
        // counts.
        if (c.bOpens) {
            EXPECT_EQ(nTournament, c.nTournament);
            EXPECT_EQ(nTicket, c.nTicket);
        }
    }
}

// The selected ticket goes first and the others follow in list order until there is one for each
// entry. Out of 1 to 5, ticket 5 with three entries gives 5, 1, 2. With fewer tickets than entries
// the result is empty, not a shorter list, so a registration cannot go out with too few ids.
TEST(MttBuyInRulesTest, OneTicketPerEntryTheShownTicketFirst)
{
    const std::vector<TicketRecord> five{MakeTicket(1), MakeTicket(2), MakeTicket(3), MakeTicket(4), MakeTicket(5)};
    struct SCase {
        const char* pszWhat;
        std::vector<TicketRecord> vecTickets;
        uint64_t nSelected;
        int32_t nEntries;
        std::vector<uint64_t> vecIds;
    } const cases[] = {
        {"one entry, selected", five, 3, 1, {3}},
        {"one entry, none selected", five, 0, 1, {1}},
        {"three entries, selected fifth", five, 5, 3, {5, 1, 2}},
        {"three entries, selected first", five, 1, 3, {1, 2, 3}},
        {"three entries, selected second", five, 2, 3, {2, 1, 3}},
        {"a preferred ticket not listed gives way to the shown one", five, 77, 2, {1, 2}},
        {"all tickets", five, 4, 5, {4, 1, 2, 3, 5}},
        {"more entries than tickets", five, 1, 6, {}},
        {"no tickets", {}, 0, 1, {}},
        {"entries 0 count as one", five, 2, 0, {2}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.pszWhat);
        // Comparing vectors checks the order as well as the ids.
        EXPECT_EQ(MttPopup::PickTicketIds(c.vecTickets, c.nSelected, c.nEntries), c.vecIds);
    }
}

// The closing second itself is the edge: at 3600 the running time is still shown but buying in is
// off, and from 3601 on the closed text replaces it. An "entryAllowed" of false closes
// registration even before the start, while true does not extend it past the closing time.
TEST_F(MttBuyInPopupTest, RegistrationTimesFollowTheClockAndTheRecord)
{
    struct SCase {
        const char* pszWhat;
        int64_t nNow; // relative to the start (MTT_NOW + 3600); registration closes at +3600
        const char* pszExtra;
        bool bStarts, bRunning, bClosedText, bEnabled, bTimer;
    } const cases[] = {
        {"before the start", -60, "", true, false, false, true, true},
        {"running", 60, "", false, true, false, true, true},
        {"late registration, one second left", 3599, "", false, true, false, true, true},
        {"at the closing time", 3600, "", false, true, false, false, true},
        {"one second after", 3601, "", false, false, true, false, false},
        {"entry not allowed before the start", -60, R"(,"entryAllowed":false)", true, false, true, false, false},
        {"entry allowed past the closing time", 3700, R"(,"entryAllowed":true)", false, true, true, false, true},
        {"entry allowed while running", 60, R"(,"entryAllowed":true)", false, true, false, true, true},
    };
    // One popup serves all the rows, so each opening must also clear what the row before it left
    // on the view.
    MakePopup();
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.pszWhat);
        SetRecord(c.pszExtra);
        // With nNow = 60 the clock stands at MTT_NOW + 3660, one minute after the start. It is set
        // before Open, which already judges the times.
        ktvpokerlib::CDateTimeUtil::SetFixedTime(MTT_NOW + 3600 + c.nNow);
        Open();
        ASSERT_TRUE(m_spPopup->GetVisible());
        // The refresh has to arrive at the same state as the opening did; in the last row but one,
        // for example, it must not stop the timer.
        Tick();
        EXPECT_EQ(Shown("TimeStartsContainer"), c.bStarts);
        EXPECT_EQ(Shown("TimeRunningContainer"), c.bRunning);
        EXPECT_EQ(Shown("TextRegistrationClosed"), c.bClosedText);
        EXPECT_EQ(BuyInEnabled(), c.bEnabled);
        EXPECT_EQ(m_spPopup->IsTimerRunning(), c.bTimer);
        // The running text is the time since the start, so a row at 60 shows one minute. The text
        // is not compared while the container is hidden.
        if (c.bRunning) {
            EXPECT_EQ(Text("TextTimeRunning"), ktvpokerlib::CDateTimeUtil::FormatTimeLeft(c.nNow, false, true).c_str());
        }
        ASSERT_TRUE(m_spPopup->Show(false));
        // Dropping the record keeps a key such as "entryAllowed" from reaching the next row, which
        // may not set it.
        m_spDatabase->m_tournaments.Reset();
    }
}

// Tickets are the first choice when they are held and the funding permits them. The counter's
// maximum is the tournament's multiplier, cut down to the tickets held when paying with tickets: 5
// and three tickets give 3, while 5 paid with money stays 5. With a maximum of one or less the
// counter is hidden.
TEST_F(MttBuyInPopupTest, PaymentEntriesAndTotalsFollowFundingAndTickets)
{
    struct SCase {
        const char* pszWhat;
        const char* pszExtra;
        std::vector<uint32_t> vecTickets;
        bool bCash, bSwitch, bNoTickets, bTicketChoice, bEnabled, bCounter;
        // Looked at only when the counter is expected to show; the zeros of the other rows are
        // fillers.
        int64_t nCounterMax;
    } const cases[] = {
        {"no funding key, tickets", R"(,"wildwestMultiplier":5)", {1, 2, 3}, false, true, false, true, true, true, 3},
        {"no funding key, no tickets", R"(,"wildwestMultiplier":5)", {}, true, false, false, false, true, true, 5},
        {"tickets only, none held", R"(,"funding":{"real":false,"ticket":true})", {}, false, false, true, false,
         false, false, 0},
        {"money only, tickets held", R"(,"funding":{"real":true,"ticket":false},"wildwestMultiplier":3)", {1, 2},
         true, false, false, false, true, true, 3},
        {"neither, no tickets", R"(,"funding":{"real":false,"ticket":false})", {}, false, false, true, false, false,
         false, 0},
        {"neither, tickets held", R"(,"funding":{"real":false,"ticket":false})", {1}, true, false, false, false,
         false, false, 0},
        {"one entry only", R"(,"wildwestMultiplier":1)", {1, 2}, false, true, false, true, true, false, 0},
        {"negative entries", R"(,"wildwestMultiplier":-4)", {}, true, false, false, false, true, false, 0},
        {"funding of another kind", R"(,"funding":[1,2])", {1}, true, false, false, false, false, false, 0},
    };
    MakePopup();
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.pszWhat);
        // The table is emptied first, because rows without a "funding" key must not find the one
        // of an earlier row.
        m_spDatabase->m_tournaments.Reset();
        SetRecord(c.pszExtra);
        SetTickets(c.vecTickets);
        // Record and tickets are both in place by now, since the opening picks the way of paying.
        Open();
        EXPECT_EQ(m_spPopup->IsPayingWithCash(), c.bCash);
        EXPECT_EQ(Shown("PaymentMethodSubLayout"), c.bSwitch);
        EXPECT_EQ(Shown("NoTicketsInfoContainer"), c.bNoTickets);
        EXPECT_EQ(Shown("TicketSelectionContainer"), c.bTicketChoice);
        EXPECT_EQ(BuyInEnabled(), c.bEnabled);
        EXPECT_EQ(Shown("SliderContainer"), c.bCounter);
        if (c.bCounter) {
            EXPECT_EQ(Slider()->GetMax(), c.nCounterMax);
            EXPECT_EQ(Text("TextMaxCounterValue"), std::to_string(c.nCounterMax) + "x");
        }
        // Every opening starts with one entry, whatever the maximum is.
        EXPECT_EQ(m_spPopup->GetEntriesCount(), 1);
        // One entry costs the "buyIn" of 1100; the "rake" of 100 is not added on top. Paying with
        // a ticket appends the label to the amount.
        EXPECT_EQ(Text("InputValueText"), Euro(1100) + (c.bCash ? "" : " ticket"));
        ASSERT_TRUE(m_spPopup->Show(false));
    }
}

TEST_F(MttBuyInPopupTest, SwitchingPaymentAndEntriesChangesCounterTotalAndTicket)
{
    // Five entries allowed against three tickets held, so the counter's maximum tells which way of
    // paying is in force.
    SetRecord(R"(,"wildwestMultiplier":5)");
    SetTickets({1, 2, 3});
    MakePopup();
    Open(2);
    EXPECT_EQ(m_spPopup->GetSelectedTicketId(), 2u) << "the preferred ticket the player holds";
    EXPECT_EQ(Slider()->GetMax(), 3);
    Click("PaymentMethodCashButton");
    EXPECT_TRUE(m_spPopup->IsPayingWithCash());
    EXPECT_FALSE(Shown("TicketSelectionContainer"));
    EXPECT_EQ(Slider()->GetMax(), 5);
    // Moving the slider is not enough; its message has to be pumped before the popup counts two
    // entries.
    Slider()->SetValue(2);
    ASSERT_TRUE(m_upHarness->Pump());
    EXPECT_EQ(m_spPopup->GetEntriesCount(), 2);
    // Two entries of 1100 each.
    EXPECT_EQ(Text("TextBuyInInfo"), Euro(2200));
    EXPECT_EQ(Text("InputValueText"), Euro(2200));
    EXPECT_EQ(Text("TextGameTypeValue"), "Hold'em NL");
    EXPECT_EQ(Text("TextTournamentName"), "Sunday Cup");
    // Clicking the label with the maximum moves the counter to it, here 5 because money is chosen.
    Click("TextMaxCounterValue");
    // A further pump, so that the change the click made to the slider also reaches the popup.
    ASSERT_TRUE(m_upHarness->Pump());
    EXPECT_EQ(m_spPopup->GetEntriesCount(), 5);
    Click("PaymentMethodTicketButton");
    EXPECT_FALSE(m_spPopup->IsPayingWithCash());
    // Going back to tickets lowers the maximum to 3, and the count of 5 has to come down with it.
    EXPECT_EQ(Slider()->GetMax(), 3);
    EXPECT_EQ(m_spPopup->GetEntriesCount(), 3) << "no more entries than tickets";

    // The tickets go: the counter follows, paying with tickets stays, and nothing can be sent.
    SetTickets({});
    Post("", MttPopup::ZRM_KTVPOKERLIB_TOURNAMENT_TICKETS_UPDATED);
    EXPECT_FALSE(m_spPopup->IsPayingWithCash());
    EXPECT_FALSE(BuyInEnabled());
    // The count goes back to 1 and not to 0, although no ticket is left to pay with.
    EXPECT_EQ(m_spPopup->GetEntriesCount(), 1);
    // The button is disabled here, yet the message is delivered to it directly, so the popup
    // itself has to refuse.
    Click("ButtonBuyIn");
    EXPECT_FALSE(m_spPopup->IsRequestPending()) << "no cash registration in place of the tickets";
}

TEST_F(MttBuyInPopupTest, APreferredTicketNotHeldGivesWayToTheFirst)
{
    SetRecord();
    SetTickets({4, 5});
    MakePopup();
    // Ticket 7 is not among 4 and 5, so the choice falls on the first in the list.
    Open(7);
    EXPECT_FALSE(m_spPopup->IsPayingWithCash());
    EXPECT_EQ(m_spPopup->GetSelectedTicketId(), 4u);
    // The selection is an index counted from zero, so 1 means the second ticket, whose id is 5.
    Post("TicketSelector", MttPopup::ZRM_ITEM_SELECTED_CLICKED, Json(R"({"selection": 1})"));
    EXPECT_EQ(m_spPopup->GetSelectedTicketId(), 5u);
    Post("TicketSelector", MttPopup::ZRM_ITEM_SELECTED_CLICKED, Json(R"({"selection": 9})"));
    EXPECT_EQ(m_spPopup->GetSelectedTicketId(), 5u) << "an index beyond the list changes nothing";
}

TEST_F(MttBuyInPopupTest, APasswordOfFourBytesOpensTheGateAndEnterRunsTheSameGates)
{
    // Gives "tournamentTags" a second time within the same rules; the tag "password" is what
    // brings up the password field.
    SetRecord(R"(,"tournamentTags":["mtt","password"])");
    MakePopup();
    Open();
    EXPECT_TRUE(Shown("PasswordContainer"));
    // Three bytes are one short: the gate opens at four, as the next password shows.
    TypePassword("abc");
    EXPECT_FALSE(BuyInEnabled());
    // Enter does not pass through the disabled button, so its handler has to check the password
    // length for itself.
    Post("PasswordInput", MttPopup::ZRM_EN_ENTER);
    EXPECT_FALSE(m_spPopup->IsRequestPending()) << "Enter on three bytes sends nothing";
    TypePassword("abcd");
    EXPECT_TRUE(BuyInEnabled());

    // Enter while registration is closed sends nothing either.
    ktvpokerlib::CDateTimeUtil::SetFixedTime(MTT_NOW + 7200);
    Post("PasswordInput", MttPopup::ZRM_EN_ENTER);
    EXPECT_FALSE(m_spPopup->IsRequestPending());
    // With the clock back, the same password goes through, which shows that the time was what
    // stopped it.
    ktvpokerlib::CDateTimeUtil::SetFixedTime(MTT_NOW);
    Post("PasswordInput", MttPopup::ZRM_EN_ENTER);
    EXPECT_TRUE(m_spPopup->IsRequestPending());
    // The field is locked too, so the password cannot be altered while the request is out.
    EXPECT_FALSE(Object("PasswordInput")->GetEnabled());
}

TEST_F(MttBuyInPopupTest, ARequestOutKeepsTheControlsDisabledUntilItsOwnAnswer)
{
    SetRecord();
    MakePopup();
    Open();
    Click("ButtonBuyIn");
    ASSERT_TRUE(m_spPopup->IsRequestPending());
    // What used to enable the controls again while the request is out.
    Tick();
    Post("", MttPopup::ZRM_KTVPOKERLIB_TOURNAMENT_TICKETS_UPDATED);
    Post("", 4108);
    // Answers are matched by "trid", and 13 is not the tournament that is open.
    Post("", Tournaments::ZRM_KTVPOKERLIB_TOURNAMENT_PLAYER_ADD_FAILED, Json(R"({"trid": 13, "errorcode": "X"})"));
    Post("", Tournaments::ZRM_KTVPOKERLIB_TOURNAMENT_PLAYER_ADDED, Json(R"({"trid": 13})"));
    EXPECT_TRUE(m_spPopup->GetVisible()) << "another tournament's registration closes nothing";
    EXPECT_FALSE(BuyInEnabled());
    EXPECT_TRUE(m_spPopup->IsRequestPending());

    // The right tournament but no error code: the request is over, there is no text to show, and
    // the player can try again.
    Post("", Tournaments::ZRM_KTVPOKERLIB_TOURNAMENT_PLAYER_ADD_FAILED, Json(R"({"trid": 12})"));
    EXPECT_FALSE(m_spPopup->IsRequestPending());
    EXPECT_TRUE(BuyInEnabled()) << "an error without a code only re-enables the controls";
    EXPECT_FALSE(Shown("TextErrorMessage"));
    // The total is the second control that registers, and it works again after the failure.
    Click("ValueContainer");
    EXPECT_TRUE(m_spPopup->IsRequestPending());
    Post("", Tournaments::ZRM_KTVPOKERLIB_TOURNAMENT_PLAYER_ADDED, Json(R"({"trid": 12, "instance": "tt12"})"));
    EXPECT_FALSE(m_spPopup->GetVisible());
    // Closing after a success posts no result message, unlike closing by the button or the outer
    // area.
    EXPECT_TRUE(m_upHarness->Posted(MttPopup::ZRM_KTVPOKERLIB_MTT_BUYIN_POPUP_RESULT).empty());
}

// The code is turned into a label key: REGISTRATION_CLOSED becomes message.REGISTRATION_CLOSED,
// while a code that contains INSUFFICIENT_FUNDS also gets _MAKE_DEPOSIT at its end and brings up
// the deposit button.
TEST_F(MttBuyInPopupTest, ServerErrorsShowTheirTextAndFundsErrorsTheDepositButton)
{
    struct SCase {
        const char* pszCode;
        const char* pszText;
        bool bDeposit;
    } const cases[] = {
        {"INSUFFICIENT_FUNDS", "Not enough money", true},
        {"REGISTRATION_CLOSED", "Registration closed", false},
        {"ERR_INSUFFICIENT_FUNDS_X", "Top up first", true},
        {"\xff\xfe not text", "", false},
    };
    SetRecord();
    MakePopup();
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.pszText);
        Open();
        Click("ButtonBuyIn");
        CKtvVariant error = Json(R"({"trid": 12})");
        // Added as a string after parsing, because the last row's bytes 0xFF 0xFE are not valid
        // UTF-8 and do not belong in JSON text. For that row the error field is shown with an
        // empty text.
        error.AddToMap("errorcode", TKtvString<char>(c.pszCode));
        Post("", Tournaments::ZRM_KTVPOKERLIB_TOURNAMENT_PLAYER_ADD_FAILED, error);
        EXPECT_TRUE(m_spPopup->GetVisible());
        EXPECT_TRUE(Shown("TextErrorMessage"));
        EXPECT_EQ(Text("TextErrorMessage"), c.pszText);
        EXPECT_EQ(Shown("ButtonDeposit"), c.bDeposit);
        // The deposit button takes the place of the total, so exactly one of the two is visible.
        EXPECT_EQ(Shown("ValueContainer"), !c.bDeposit);
        // An error does not lock the popup; the registration can be tried again.
        EXPECT_TRUE(BuyInEnabled());
        if (c.bDeposit) {
            // Opens the link and also puts the total back, so the popup is ready for another try
            // once money has arrived.
            Click("ButtonDeposit");
            EXPECT_EQ(m_vecLinks, std::vector<std::string>{"deposit"});
            EXPECT_TRUE(Shown("ValueContainer"));
            EXPECT_FALSE(Shown("ButtonDeposit"));
            // The list is compared as a whole, so the next funds row needs it empty.
            m_vecLinks.clear();
        }
        ASSERT_TRUE(m_spPopup->Show(false));
    }
}

TEST_F(MttBuyInPopupTest, ClosingByButtonOrOuterAreaTellsTheOwner)
{
    SetRecord();
    MakePopup();
    for (const char* pszSuffix : {"ButtonClose", "OuterTouchArea"}) {
        SCOPED_TRACE(pszSuffix);
        // Drops the result message of the previous round; otherwise the count of one below would
        // be too high in the second round.
        m_upHarness->ClearPosted();
        Open();
        Click(pszSuffix);
        EXPECT_FALSE(m_spPopup->GetVisible());
        // Closing has to stop the timer and forget the tournament, whose id goes back to 0.
        EXPECT_FALSE(m_spPopup->IsTimerRunning());
        EXPECT_EQ(m_spPopup->GetTournamentId(), 0u);
        // The popup posts its result while it handles the click, and this pump delivers that
        // message before it is counted.
        ASSERT_TRUE(m_upHarness->Pump());
        EXPECT_EQ(m_upHarness->Posted(MttPopup::ZRM_KTVPOKERLIB_MTT_BUYIN_POPUP_RESULT).size(), 1u);
    }
    // Opening needs a tournament id.
    m_spPopup->Open(0, 0);
    EXPECT_FALSE(m_spPopup->GetVisible());
}

// Covers the life of one compliance request: asked for at the opening, not repeated by a refresh,
// acted on by its own id alone, and given up once when the popup closes.
TEST_F(MttBuyInPopupTest, TheAllowanceGateAsksOncePerOpeningAndActsOnItsOwnRequestOnly)
{
    struct SCase {
        const char* pszWhat;
        int nAnswer;
        bool bEnabled;
        // The id the request is expected to have, or 0 where no request may be made. It also
        // selects the branch of checks further down.
        int64_t nRequest;
    } const cases[] = {
        {"allowed", Jurisdiction::BUYIN_ALLOWED, true, 0},
        {"not ready", Jurisdiction::BUYIN_SERVICE_NOT_READY, false, 0},
        {"allowance needed", Jurisdiction::BUYIN_ALLOWANCE_NEEDED, false, 41},
    };
    SetRecord();
    m_bWithJurisdiction = true;
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.pszWhat);
        // The answer is set before the popup opens, since the gate is already asked then. The
        // request count starts again at zero for each row.
        m_jurisdiction.m_nAnswer = c.nAnswer;
        m_jurisdiction.m_nRequests = 0;
        MakePopup();
        Open();
        // Two refreshes after the opening: each may look at the gate again, but the number of
        // requests must stay at one.
        Tick();
        Tick();
        EXPECT_EQ(BuyInEnabled(), c.bEnabled);
        EXPECT_EQ(m_spPopup->GetComplianceRequestId(), c.nRequest);
        EXPECT_EQ(m_jurisdiction.m_nRequests, c.nRequest ? 1 : 0) << "one request per opening";
        m_upHarness->ClearPosted();
        if (c.nRequest) {
            // Another view's failure closes nothing here.
            Post("", Jurisdiction::ZRM_KTVPOKERLIB_REALITY_CHECK_COMPLIANCE_FAILED, CKtvVariant(77LL));
            EXPECT_TRUE(m_spPopup->GetVisible());
            // The popup passes the start on as a reality check request of its own, which needs
            // another pump before it can be counted.
            Post("", Jurisdiction::ZRM_KTVPOKERLIB_REALITY_CHECK_COMPLIANCE_STARTED, CKtvVariant(41LL));
            ASSERT_TRUE(m_upHarness->Pump());
            EXPECT_EQ(m_upHarness->Posted(MttPopup::ZRM_KTVPOKERLIB_REALITY_CHECK_NL_REQUEST).size(), 1u);
            // Changed before the completion is posted, because the popup goes by the service's
            // current answer when it enables the buttons.
            m_jurisdiction.m_nAnswer = Jurisdiction::BUYIN_ALLOWED;
            Post("", Jurisdiction::ZRM_KTVPOKERLIB_REALITY_CHECK_COMPLIANCE_COMPLETED, CKtvVariant(41LL));
            EXPECT_TRUE(BuyInEnabled());
            // A failure with the popup's own id closes it even after the completion, and posts a
            // message box with the generic text.
            Post("", Jurisdiction::ZRM_KTVPOKERLIB_REALITY_CHECK_COMPLIANCE_FAILED, CKtvVariant(41LL));
            EXPECT_FALSE(m_spPopup->GetVisible());
            ASSERT_TRUE(m_upHarness->Pump());
            const auto vecBoxes = m_upHarness->Posted(MttPopup::ZRM_KTVPOKERLIB_SHOW_MODAL_MESSAGE_BOX);
            ASSERT_EQ(vecBoxes.size(), 1u);
            EXPECT_STREQ(ktvpokerlib::dbread::String(ktvpokerlib::dbread::Find(vecBoxes[0].payload, "text")).c_str(),
                         "Compliance failed");
            // The owner of the request learns by this message, with the id 41, that the popup no
            // longer needs it.
            const auto vecDropped = m_upHarness->Posted(Jurisdiction::ZRM_KTVPOKERLIB_BUYIN_COMPLIANCE_REQUEST_DROPPED);
            ASSERT_EQ(vecDropped.size(), 1u) << "closing releases the pending request once";
            EXPECT_EQ(vecDropped[0].payload.AsInt64(), 41);
        } else {
            // Without a request there is nothing to give up, so closing must not post the message.
            EXPECT_TRUE(m_spPopup->Show(false));
            ASSERT_TRUE(m_upHarness->Pump());
            EXPECT_TRUE(m_upHarness->Posted(Jurisdiction::ZRM_KTVPOKERLIB_BUYIN_COMPLIANCE_REQUEST_DROPPED).empty());
        }
        // Lets go of the old popup before the next row makes its own, so that two popups do not
        // answer the same messages.
        m_spPopup.reset();
    }
}

// The same allowance rows as the cash-game and sit-and-go popups.
TEST_F(MttBuyInPopupTest, RegistrationAllowanceFollowsTheRowsSharedWithTheCashPopup)
{
    SetRecord();
    // Switched on before the rows open a popup, so that the service is there when the allowance is
    // first asked for.
    m_bWithJurisdiction = true;
    ktvpokertest::SAllowancePopup popup = ktvpokertest::AllowancePopupOf(m_spPopup, m_upHarness.get());
    // The shared rows decide when to open, so the popup is made in here. m_spPopup is still empty
    // when the row object is built and is filled by this callback.
    popup.open = [this] {
        MakePopup();
        Open();
    };
    // A refresh of this popup is its timer message, which makes it ask for the allowance again.
    popup.refresh = [this] { Tick(); };
    popup.buyInEnabled = [this] { return BuyInEnabled(); };
    ktvpokertest::CheckAllowanceRows(m_jurisdiction, popup);
}

TEST_F(MttBuyInPopupTest, TheBalanceIsHiddenUntilUncoveredWhenTheSettingHidesIt)
{
    SetRecord();
    m_spDatabase->m_balance.Update(Json(R"({"balance":{"currency":"EUR","eur":6000}})"));
    // Set before the popup opens, as the opening decides whether the amount or the indicator is
    // shown.
    m_spDatabase->m_storingSettings.Set("showBalance", CKtvVariant(false));
    MakePopup();
    Open();
    EXPECT_TRUE(Shown("CashBalanceContainer"));
    // The container stays visible; the amount alone gives way to the indicator.
    EXPECT_FALSE(Shown("TextCashBalanceValue"));
    EXPECT_TRUE(Shown("BalanceHiddenIndicator"));
    // The click uncovers the amount in this popup although the setting still says to hide it.
    Click("BalanceHiddenIndicator");
    EXPECT_TRUE(Shown("TextCashBalanceValue"));
    EXPECT_FALSE(Shown("BalanceHiddenIndicator"));
    EXPECT_EQ(Text("TextCashBalanceValue"), m_spFormatter->FormatEuro(6000, libzarn::FORMAT_AMOUNT_AUTO_GROUPED).c_str());
}

// The container shows when the record has both a target tournament and a last played level; a
// target alone is not enough. If the target's record is unknown, the text without a date is used.
TEST_F(MttBuyInPopupTest, ThePhaseTextNamesTheTargetsStartOrFallsBack)
{
    struct SCase {
        const char* pszWhat;
        const char* pszExtra;
        bool bTarget;
        const char* pszPrefix; // the text starts with it; null: the container is hidden
    } const cases[] = {
        {"target with a start", R"(,"targetTournament":30,"lastPlayedLevel":2)", true, "Next phase "},
        {"target unknown", R"(,"targetTournament":31,"lastPlayedLevel":2)", false, "Next phase soon"},
        {"not a phase", R"(,"targetTournament":30)", true, nullptr},
        {"no target", "", true, nullptr},
    };
    MakePopup();
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.pszWhat);
        // This also removes tournament 30, which an earlier row may have added.
        m_spDatabase->m_tournaments.Reset();
        SetRecord(c.pszExtra);
        if (c.bTarget)
            m_spDatabase->m_tournaments.Update(
                Json(("{\"trid\":30,\"rules\":{\"time\":" + std::to_string(MTT_NOW + 86400) + "}}").c_str()), "rules", 0);
        Open();
        EXPECT_EQ(Shown("ContainerPhaseInfo"), c.pszPrefix != nullptr);
        if (c.pszPrefix) {
            // Finding the prefix at position 0 means that the text begins with it. The date itself
            // is left open, so the test does not depend on how it is written.
            EXPECT_EQ(Text("TextPhaseInfo").rfind(c.pszPrefix, 0), 0u) << Text("TextPhaseInfo");
            // A placeholder left in the text would mean that the date was not filled in.
            EXPECT_EQ(Text("TextPhaseInfo").find("{0}"), std::string::npos);
        }
        ASSERT_TRUE(m_spPopup->Show(false));
    }
}

// Uses the provider by itself, without a popup. It formats amounts with the currency formatter
// that SetUp gave to the factory.
TEST_F(MttBuyInPopupTest, TicketRowsShowNameValueAndExpiry)
{
    ktvpokerlib::CKtvPokerMttBuyInPopupTicketsListDataProvider provider;
    TicketRecord ticket = MakeTicket(3);
    ticket.m_strName = "Cup seat";
    ticket.m_nExpires = static_cast<uint64_t>(MTT_NOW);
    EXPECT_STREQ(provider.NameText(ticket).c_str(), "Cup seat") << "a ticket worth 0 shows its name alone";
    // An amount above 0 is added in brackets behind the name.
    ticket.m_llAmount = 1100;
    EXPECT_EQ(std::string(provider.NameText(ticket).c_str()),
              "Cup seat (" + std::string(m_spFormatter->FormatEuro(1100, libzarn::FORMAT_AMOUNT_AUTO).c_str()) + ")");
    EXPECT_EQ(std::string(provider.ExpiryText(ticket).c_str()),
              "exp. " + std::string(ktvpokerlib::CDateTimeUtil::FormatTimestamp(MTT_NOW, "%Y-%m-%d %H:%M", true, true,
                                                                                false)
                                        .c_str()));
    // The largest unsigned value does not fit into a signed timestamp. Only the beginning of the
    // text is checked, as the date has no meaningful form here.
    ticket.m_nExpires = UINT64_MAX;
    EXPECT_EQ(std::string(provider.ExpiryText(ticket).c_str()).rfind("exp. ", 0), 0u);

    // The portrait item is a number where an object is needed; the landscape item alone does not
    // make the definitions acceptable.
    CKtvObject rejected = ktvpokertest::CViewHarnessModule::Definitions(R"({"mttTicketsItemObjPortrait": 3,
        "mttTicketsItemObjLandscape": {"type": "group"}})");
    EXPECT_FALSE(provider.Initialize(rejected, "mttTickets"));
    EXPECT_FALSE(provider.Initialize(CKtvObject(), "mttTickets"));
    CKtvObject accepted = ktvpokertest::CViewHarnessModule::Definitions(ktvpokertest::MttBuyInDefinitions());
    // The provider that refused twice accepts good definitions afterwards, so a failed call does
    // not spoil it.
    EXPECT_TRUE(provider.Initialize(accepted, "mttTickets"));
    EXPECT_EQ(provider.GetCount(), 0) << "no list set";
}

// The table can be ahead of what the popup shows, so the click has to count the tickets again
// before it sends anything.
TEST_F(MttBuyInPopupTest, TicketsGoneWithoutANoticeAreNotSent)
{
    SetRecord(R"(,"wildwestMultiplier":3)");
    SetTickets({1, 2});
    MakePopup();
    Open();
    // Two entries use both tickets, which makes the loss of one matter.
    Slider()->SetValue(2);
    ASSERT_TRUE(m_upHarness->Pump());
    ASSERT_EQ(m_spPopup->GetEntriesCount(), 2);
    // One ticket was used elsewhere; the table changed before its notice reached the popup.
    SetTickets({2});
    Click("ButtonBuyIn");
    EXPECT_FALSE(m_spPopup->IsRequestPending()) << "two entries, one ticket";
    // The refused click brings the popup up to date: one ticket is left, the count falls to 1, and
    // the counter disappears because there is nothing to choose.
    EXPECT_EQ(m_spPopup->GetEntriesCount(), 1);
    EXPECT_FALSE(Shown("SliderContainer"));
    // The player has now seen the new count, and a second click sends the registration with ticket
    // 2, the one still held.
    Click("ButtonBuyIn");
    EXPECT_TRUE(m_spPopup->IsRequestPending());
    EXPECT_EQ(m_spPopup->GetSelectedTicketId(), 2u);
}

// The positions and colours belong to the view that MttBuyInDefinition describes. A change of its
// layout or its colours has to be repeated here.
TEST_F(MttBuyInPopupTest, FramesShowEachStateAndButtonsAnswerClicksAtTheirCentres)
{
    using Rgb = std::array<uint8_t, 3>;
    const Rgb green{0, 200, 0}, blue{0, 0, 220}, value{100, 60, 40}, purple{120, 80, 160};
    // Presents one frame and reports a missing one, with an empty frame in its place so that the
    // lambda still has something to return.
    const auto frame = [] {
        std::optional<ktvpokertest::SPresentedFrame> presented = ktvpokertest::PresentRootWindow();
        EXPECT_TRUE(presented.has_value()) << "no frame was presented";
        return presented.value_or(ktvpokertest::SPresentedFrame());
    };
    // Clicks go through the window at a point, so what lies there decides who receives them,
    // unlike the messages posted to a named object. All clicks are made before the frame and the
    // pump, so with nTimes = 2 both are waiting together.
    const auto clickAt = [&](int x, int y, int nTimes = 1) {
        for (int n = 0; n < nTimes; ++n)
            ktvpokertest::CHeadlessWindows::UserClick(m_upHarness->Window(), libzarn::TPoint<int>(x, y));
        ASSERT_TRUE(ktvpokertest::PresentRootWindow().has_value());
        ASSERT_TRUE(m_upHarness->Pump());
    };
    // No tickets are set, so the first opening pays with money and the ticket choice stays hidden.
    SetRecord();
    MakePopup();
    Open();
    ktvpokertest::SPresentedFrame shown = frame();
    EXPECT_EQ(shown.Rgb(250, 210), green) << "buy-in button";
    EXPECT_EQ(shown.Rgb(60, 215), value) << "total";
    EXPECT_NE(shown.Rgb(160, 210), blue) << "no deposit button before an error";
    EXPECT_NE(shown.Rgb(170, 85), purple) << "no ticket choice when paying with money";

    // Two clicks before the next frame: one registration, then a funds error swaps the total for the deposit.
    clickAt(250, 210, 2);
    EXPECT_TRUE(m_spPopup->IsRequestPending());
    EXPECT_FALSE(BuyInEnabled());
    // Posted as the answer for tournament 12. The next frame must show the deposit button and no
    // longer the total.
    Post("", Tournaments::ZRM_KTVPOKERLIB_TOURNAMENT_PLAYER_ADD_FAILED,
         Json(R"({"trid": 12, "errorcode": "INSUFFICIENT_FUNDS"})"));
    shown = frame();
    EXPECT_EQ(shown.Rgb(160, 210), blue) << "deposit button";
    EXPECT_NE(shown.Rgb(60, 215), value) << "the total gave way";
    // The click lands on the place that showed no deposit button before the error; the link proves
    // that the button now takes it.
    clickAt(160, 210);
    EXPECT_EQ(m_vecLinks, std::vector<std::string>{"deposit"});
    shown = frame();
    EXPECT_EQ(shown.Rgb(60, 215), value) << "the total is back";
    EXPECT_NE(shown.Rgb(160, 210), blue);

    clickAt(300, 20);
    EXPECT_FALSE(m_spPopup->GetVisible()) << "the close button";
    // The drawn frame is checked as well as the flag: the button's colour must be gone from the
    // window.
    EXPECT_NE(frame().Rgb(250, 210), green);

    // Paying with tickets shows the ticket choice.
    SetTickets({1, 2});
    Open();
    shown = frame();
    EXPECT_EQ(shown.Rgb(170, 85), purple) << "ticket choice";
    clickAt(50, 110);
    EXPECT_TRUE(m_spPopup->IsPayingWithCash()) << "the cash button";
    // Switching to money has to remove the ticket choice from the picture, not just change the way
    // of paying.
    EXPECT_NE(frame().Rgb(170, 85), purple);
}

} // namespace
