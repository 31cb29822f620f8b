// The cash-game buy-in popup in the view harness, without a server: the limits and what they show, the typed
// amount, tickets, the stored default position, close semantics, the buy-in allowance and the answers of the table.

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <limits>
#include <string>
#include <thread>

#include "pokerlib/tests/support/CRequestRecorder.h"
#include "pokerlib/tests/table/state/support/TableMessages.h"
#include "pokerlib/tests/ui/buyin/support/BuyInAllowanceRows.h"
#include "pokerlib/tests/ui/buyin/support/CCashBuyInPopupFixture.h"
#include "pokerlib/ui/buyin/CKtvBuyInAmountText.h"
#include "pokerlib/ui/buyin/CKtvPokerCashGameBuyInPopupTicketsListDataProvider.h"
#include "pokerlib/ui/buyin/CPopupAvatarSelector.h"

using ktvpokerlib::CKtvBuyInAmountText;
using ktvpokertest::Json;
using Jurisdiction = ktvpokerlib::IKtvPokerJurisdictionService;

namespace {

// Drives the cash buy-in popup the way its host would and reads back the visible result. A test
// sets balance, database or jurisdiction first, builds the popup with MakePopup, opens it with
// ShowOneStepBuyin for the first buy-in or with Show(true) for a rebuy, and then feeds it clicks,
// typed text and broadcasts. Where a table of cases needs a new popup, the old one is released at
// the end of the round. From Deliver, 0 means that the popup consumed the message and -1 that it
// passed it on. The class adds nothing to its base; it gives the suite its name.
class CashGameBuyInPopupTest : public ktvpokertest::CCashBuyInPopupFixture {};

// Cents must come from the digits, not from a double: 0.29 * 100 is 28.999... in binary floating
// point and would be cut to 28, while 29 is expected. Digits beyond the second decimal are cut,
// not rounded, so "0.289" gives 28. A comma counts as a decimal point, and blanks around the
// number are ignored.
TEST(CashBuyInAmountTextTest, TypedTextIsReadAsExactCents)
{
    struct SCase {
        const char* pszText;
        // An empty optional means that the text is no amount, which must stay distinct from a real
        // zero such as "-0". Exponents, "nan" and "inf" fall in this group, while a plain number
        // that is too large is held at the int64_t limit. The lower limit is minus the maximum, so
        // a parsed value can be negated without overflow.
        std::optional<int64_t> nCents;
    } const cases[] = {
        {"12,5", 1250},          {"0.29", 29},         {"0.289", 28},   {"60", 6000},
        {" 25.00 ", 2500},       {"-3", -300},         {"-0", 0},       {".5", 50},
        {"7.", 700},             {"", std::nullopt},   {",,", std::nullopt},
        {"1.2.3", std::nullopt}, {"1e300", std::nullopt}, {"nan", std::nullopt},
        {"inf", std::nullopt},   {"abc", std::nullopt}, {"-", std::nullopt},
        {"99999999999999999999", std::numeric_limits<int64_t>::max()},
        {"-99999999999999999999", -std::numeric_limits<int64_t>::max()},
    };
    for (const SCase& c : cases)
        EXPECT_EQ(CKtvBuyInAmountText::ParseCents(c.pszText), c.nCents) << c.pszText;
}

// Whole units are written without decimals and other amounts with two, padded with a zero: 5 cents
// give "0.05". The smallest int64_t is in the table because its magnitude does not fit in int64_t,
// so a formatter that simply negates the value would overflow on it.
TEST(CashBuyInAmountTextTest, AmountBoxTextIsIntegerFormatted)
{
    struct SCase {
        int64_t nCents;
        const char* pszText;
    } const cases[] = {
        {1200, "12"}, {1250, "12.50"}, {123456789, "1234567.89"}, {5, "0.05"}, {-5, "-0.05"}, {0, "0"},
        {std::numeric_limits<int64_t>::min(), "-92233720368547758.08"},
    };
    for (const SCase& c : cases)
        EXPECT_EQ(CKtvBuyInAmountText::EditText(c.nCents), c.pszText) << c.nCents;
}

TEST_F(CashGameBuyInPopupTest, CreateNeedsTheTicketListConfiguration)
{
    // The popup is made directly here, so the same object goes through several refused Create
    // calls and can then be asked to show itself.
    auto spPopup = std::make_shared<Popup>(&m_table);
    EXPECT_FALSE(spPopup->Create(nullptr, nullptr));
    auto spBare = m_upHarness->Build(R"({"type": "group", "id": "bare"})");
    CKtvObject definitions = ktvpokertest::CViewHarnessModule::Definitions(R"({"cgTicketsItemObjLandscape": {}})");
    EXPECT_FALSE(spPopup->Create(spBare, &definitions)) << "no ticketsListProviderPrefix";
    // The definition names are the view's prefix followed by ItemObjLandscape or ItemObjPortrait.
    // The view is the regular one now, so the refusal comes from the definitions.
    CKtvObject noItem = ktvpokertest::CViewHarnessModule::Definitions(R"({"other": {}})");
    EXPECT_FALSE(spPopup->Create(m_upHarness->Find("buyin"), &noItem)) << "no landscape item definition";
    CKtvObject badPortrait = ktvpokertest::CViewHarnessModule::Definitions(
        R"({"cgTicketsItemObjLandscape": {}, "cgTicketsItemObjPortrait": 3})");
    EXPECT_FALSE(spPopup->Create(m_upHarness->Find("buyin"), &badPortrait));
    // After a refused Create, Show has to report failure instead of opening a half-built popup.
    EXPECT_FALSE(spPopup->Show(true));
    // A popup that was created properly still starts hidden; it takes one of the Show calls to
    // open it.
    MakePopup();
    EXPECT_FALSE(Shown(""));
    EXPECT_FALSE(m_spPopup->GetVisible());
}

// Limits for every opening: mode, payment, real range, stack and balance.
TEST_F(CashGameBuyInPopupTest, LimitsFollowModeRangeStackAndBalance)
{
    // The rows follow a table range of 2000 to 10000. A first buy-in runs from the table minimum
    // to the smaller of table maximum and balance. A rebuy subtracts the stack from both ends, not
    // below 0: stack 500 gives 1500 to 9500, stack 3000 gives 0 to 7000. A "realbuyrange" replaces
    // the table range if it has exactly two values, none negative and in ascending order.
    struct SCase {
        const char* pszWhat;
        bool bFirst;
        // Used by the first buy-in alone; a rebuy is opened through Show, which takes no payload,
        // so those rows leave it blank.
        const char* pszPayload;
        long long nStack;
        long long nBalance;
        // nMin is the minimum shown to the player, nSliderMin the lowest amount that can be
        // chosen. They differ when the balance is too small: with 1500 the text still says 2000,
        // but the slider's lower end drops to 1500 so that its minimum does not exceed its
        // maximum.
        int64_t nMin, nMax, nSliderMin;
        // A balance below the minimum hides slider and amount, offers the deposit and disables the
        // buy-in. A rebuy at the table maximum is another case: the slider has no range and goes
        // away, but the amount stays visible, the button stays enabled and no deposit is offered.
        bool bSlider, bValue, bDeposit, bButton;
    } const cases[] = {
        {"first, table range, balance limits", true, "{}", 0, 5000, 2000, 5000, 2000, true, true, false, true},
        {"first, real range", true, R"({"realbuyrange":[3000,4000]})", 0, 5000, 3000, 4000, 3000, true, true, false,
         true},
        {"first, real range of three values ignored", true, R"({"realbuyrange":[3000,4000,1]})", 0, 5000, 2000, 5000,
         2000, true, true, false, true},
        {"first, real range min above max ignored", true, R"({"realbuyrange":[4000,3000]})", 0, 5000, 2000, 5000,
         2000, true, true, false, true},
        {"first, negative real range ignored", true, R"({"realbuyrange":[-1,3000]})", 0, 5000, 2000, 5000, 2000, true,
         true, false, true},
        {"first, balance 0", true, "{}", 0, 0, 2000, 0, 0, false, false, true, false},
        {"first, balance below the minimum", true, "{}", 0, 1500, 2000, 1500, 1500, false, false, true, false},
        {"rebuy with a stack", false, "", 3000, 50000, 0, 7000, 0, true, true, false, true},
        {"rebuy at the table maximum", false, "", 10000, 50000, 0, 0, 0, false, true, false, true},
        {"rebuy, stack below the minimum", false, "", 500, 50000, 1500, 9500, 1500, true, true, false, true},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.pszWhat);
        // Balance and stack are set before the opening, because the limits checked below are those
        // the popup has right after it is shown.
        SetBalance(c.nBalance);
        MakePopup();
        m_spPopup->SetPlayerStackValue(c.nStack);
        // The way of opening decides the mode: ShowOneStepBuyin makes it the initial buy-in, while
        // Show(true) on a newly made popup is a rebuy.
        if (c.bFirst)
            m_spPopup->ShowOneStepBuyin(Json(c.pszPayload), 0);
        else
            ASSERT_TRUE(m_spPopup->Show(true));
        EXPECT_TRUE(Shown(""));
        EXPECT_EQ(m_spPopup->IsInitialBuyInMode(), c.bFirst);
        EXPECT_EQ(m_spPopup->GetCentsMaxAllowed(), c.nMax);
        EXPECT_EQ(m_spPopup->GetCentsMinAllowed(), c.nSliderMin);
        EXPECT_EQ(Slider()->GetMin(), c.nSliderMin);
        EXPECT_EQ(Slider()->GetMax(), c.nMax);
        EXPECT_EQ(Slider()->GetStep(), 5);
        EXPECT_EQ(Shown("SliderContainer"), c.bSlider);
        EXPECT_EQ(Shown("ValueContainer"), c.bValue);
        EXPECT_EQ(Shown("ButtonDeposit"), c.bDeposit);
        EXPECT_EQ(BuyInEnabled(), c.bButton);
        // The text is compared with nMin and not with the slider's minimum. The number after #
        // belongs to the expected text and differs between the fields: 3 for the minimum, 2 for
        // the maximum and the stakes.
        EXPECT_EQ(Text("TextMinBuyInValue"), std::to_string(c.nMin) + "#3");
        EXPECT_EQ(Text("TextMaxBuyInValue"), std::to_string(c.nMax) + "#2");
        EXPECT_EQ(Text("TextStakesValue"), "5#2/10#2");
        // The popup goes before the harness whose views it uses. The harness is then reset
        // explicitly, since assigning the result of make_unique alone would construct the new
        // module while the old one still exists.
        m_spPopup.reset();
        m_upHarness.reset();
        m_upHarness = std::make_unique<ktvpokertest::CViewHarnessModule>();
        ASSERT_NE(m_upHarness->Build(ktvpokertest::CashBuyInDefinition("buyin")), nullptr);
    }
}

// The typed text takes effect when the edit box loses the focus, and the result is held within
// 2000 to 5000, the table minimum and the balance. "0.29" is therefore raised to 2000 and the
// overlong number lowered to 5000. "49.99" gives 4999, so a typed amount is not rounded to the
// slider's step of 5.
TEST_F(CashGameBuyInPopupTest, TypedAmountsMoveTheSliderWithinTheLimits)
{
    SetBalance(5000);
    MakePopup();
    m_spPopup->ShowOneStepBuyin(Json("{}"), 0);
    struct SCase {
        const char* pszText;
        int64_t nSlider;
    } const cases[] = {
        {"30", 3000}, {"30,5", 3050}, {"0.29", 2000}, {"letters", 2000}, {"1e300", 2000},
        {"99999999999999999999", 5000}, {"49.99", 4999}, {"-10", 2000}, {",,", 2000},
    };
    // The popup stays open through the loop, so a row starts from the slider value of the row
    // before. "letters", "1e300" and ",," each follow a row that ended at 2000 and must leave it
    // there.
    for (const SCase& c : cases) {
        Type(c.pszText);
        EXPECT_EQ(Deliver("InputValue", Popup::ZRM_EN_KILLFOCUS), 0) << c.pszText;
        EXPECT_EQ(Slider()->GetValue(), c.nSlider) << c.pszText;
        EXPECT_GE(Slider()->GetValue(), m_spPopup->GetCentsMinAllowed());
        EXPECT_LE(Slider()->GetValue(), m_spPopup->GetCentsMaxAllowed());
    }
    // The focus shows the slider's amount as whole units or with two decimals.
    Slider()->SetValue(3050);
    Deliver("InputValue", Popup::ZRM_EN_SETFOCUS);
    // The edit box is reached through QueryInterface because the display object does not offer
    // GetText itself. The amount of 3050 cents appears as "30.50", the same form as
    // CKtvBuyInAmountText::EditText produces.
    EXPECT_EQ(std::string(static_cast<libzarn::IEditBox*>(
                              Object("InputValue")->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_EDIT_BOX))
                              ->GetText()
                              .c_str()),
              "30.50");
}

TEST_F(CashGameBuyInPopupTest, SliderMovesReachTheTextsThroughTheMessageThread)
{
    MakePopup();
    m_spPopup->ShowOneStepBuyin(Json("{}"), 0);
    Slider()->SetValue(4000);
    // The text may be read only after Pump, since the slider reports its change through a queued
    // message; without pumping, the popup would not have handled it yet.
    ASSERT_TRUE(m_upHarness->Pump());
    EXPECT_EQ(Text("InputValueText"), "4000#3");
}

// Paying with a ticket replaces the cash limits: the maximum becomes the ticket's current value,
// and the ticket container takes the place of the cash balance.
TEST_F(CashGameBuyInPopupTest, TicketsAreSelectedAndPaidWith)
{
    // The second entry has no ticket id and is dropped, which shifts the positions of those after
    // it. The last has neither a start value nor a name and is still offered.
    const char* pszTickets = R"({"tickets":[{"ticketid":5,"currentvalue":2500,"startvalue":3000,"name":"Five"},
                                            {"currentvalue":9999},
                                            {"ticketid":7,"currentvalue":1800,"startvalue":2000,"campaigndesc":"Seven"},
                                            {"ticketid":9,"currentvalue":4000}]})";
    struct SCase {
        const char* pszWhat;
        // 0 stands for no preselection and gives the first ticket. An id that is not in the list,
        // such as 12, ends at the last ticket, id 9, rather than at the first.
        unsigned long long nPreselected;
        uint64_t nSelected;
        int64_t nBalance;
    } const cases[] = {
        {"no preselection: the first", 0, 5, 2500},
        {"preselected", 7, 7, 1800},
        {"an unknown preselection leaves the last", 12, 9, 4000},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.pszWhat);
        MakePopup();
        m_spPopup->ShowOneStepBuyin(Json(pszTickets), c.nPreselected);
        EXPECT_FALSE(m_spPopup->IsPayingWithCash());
        EXPECT_EQ(m_spPopup->GetSelectedTicketId(), c.nSelected);
        EXPECT_EQ(m_spPopup->GetTicketBalance(), c.nBalance);
        EXPECT_EQ(m_spPopup->GetCentsMaxAllowed(), c.nBalance);
        EXPECT_TRUE(Shown("TicketSelectionContainer"));
        EXPECT_FALSE(Shown("CashBalanceContainer"));
        // A new popup for the next row keeps the selection of this one from influencing it.
        m_spPopup.reset();
    }
    MakePopup();
    m_spPopup->ShowOneStepBuyin(Json(pszTickets), 0);
    EXPECT_EQ(Text("TextTicketBalanceValue"), "2500#3");
    // The entry without a ticket id is not offered: three tickets remain.
    Deliver("TicketSelector", Popup::ZRM_ITEM_SELECTED_CLICKED, Json(R"({"selection":1})"));
    // "selection" is a position among the offered tickets 5, 7 and 9, so 1 means ticket 7. Had the
    // entry without an id been kept, position 1 would be the one worth 9999.
    EXPECT_EQ(m_spPopup->GetSelectedTicketId(), 7u);
    EXPECT_EQ(Text("TextTicketBalanceValue"), "1800#3");
    // Position 3 is one past the end of the three tickets. It must be ignored and leave the
    // current ticket selected, not clear the selection or read beyond the list.
    Deliver("TicketSelector", Popup::ZRM_ITEM_SELECTED_CLICKED, Json(R"({"selection":3})"));
    EXPECT_EQ(m_spPopup->GetSelectedTicketId(), 7u) << "outside the list";
    // Switching to cash and back.
    Click("PaymentMethodCashButton");
    EXPECT_TRUE(m_spPopup->IsPayingWithCash());
    // In cash mode the maximum is the balance of 5000 again and no longer the 1800 of the selected
    // ticket.
    EXPECT_EQ(m_spPopup->GetCentsMaxAllowed(), 5000);
    Click("PaymentMethodTicketButton");
    EXPECT_FALSE(m_spPopup->IsPayingWithCash());
}

// Id 0 means cash throughout, so it must not become a selected ticket, neither from the ticket
// list at the opening nor from the "cgticket" of the table's answer.
TEST_F(CashGameBuyInPopupTest, EntriesWithoutATicketIdAreNotOffered)
{
    MakePopup();
    // An entry without "ticketid" would be paid as ticket 0, which the request turns into cash.
    m_spPopup->ShowOneStepBuyin(Json(R"({"tickets":[{"currentvalue":3000}]})"), 0);
    EXPECT_TRUE(m_spPopup->IsPayingWithCash()) << "an entry without id is not a ticket";
    m_spPopup->HandleBuyInOk(Json(R"({"result":{"cgticket":[0,3000,3000]}})"));
    EXPECT_TRUE(m_spPopup->IsPayingWithCash()) << "a ticket id of 0 is cash";
}

// The stored value is a fraction of the table range, and the balance limits the result afterwards:
// 0.125 gives 2000 + 0.125 * 8000 = 3000, and 0.5 gives 6000, held at 5000. NaN and the infinities
// are discarded, which leaves the minimum. 1e30 is finite, so it is used and held at the balance.
// Converting such a double to an integer before limiting it would be undefined behaviour in C++.
TEST_F(CashGameBuyInPopupTest, StoredDefaultPositionIsReadOnlyWhenFinite)
{
    struct SCase {
        const char* pszWhat;
        // A variant and not a number, so that the rows can also store a text; "0.5" as text is not
        // converted and counts as no stored position.
        CKtvVariant stored;
        int64_t nSlider;
    } const cases[] = {
        {"middle", CKtvVariant(0.5f), 5000}, // (2000 + 8000 / 2), held at the balance
        {"quarter", CKtvVariant(0.125f), 3000},
        {"NaN", CKtvVariant(std::nan("")), 2000},
        {"infinity", CKtvVariant(std::numeric_limits<double>::infinity()), 2000},
        {"minus infinity", CKtvVariant(-std::numeric_limits<double>::infinity()), 2000},
        {"1e30", CKtvVariant(1e30), 5000},
        {"a text", CKtvVariant("0.5"), 2000},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.pszWhat);
        // The setting is written before the popup is made and opened, so the opening finds it.
        m_spDatabase->m_storingSettings.Set(Popup::SETTING_MIN_MAX_BY_DEFAULT, c.stored);
        MakePopup();
        m_spPopup->ShowOneStepBuyin(Json("{}"), 0);
        EXPECT_EQ(Slider()->GetValue(), c.nSlider);
        m_spPopup.reset();
    }
}

// The order of the steps matters: one popup goes from the first buy-in through its acceptance to a
// rebuy and then to a low-stack opening. PostedCount adds up over the whole test, so the later
// expectations include the messages of the earlier steps.
TEST_F(CashGameBuyInPopupTest, CloseLeavesTheTableInTheFirstBuyInAndHidesARebuy)
{
    MakePopup();
    m_spPopup->ShowOneStepBuyin(Json("{}"), 0);
    // Asserted rather than expected, because the following lines dereference the selector.
    ASSERT_NE(m_spPopup->GetAvatarSelector(), nullptr);
    EXPECT_TRUE(m_spPopup->GetAvatarSelector()->GetVisible());
    EXPECT_FALSE(m_spPopup->GetAvatarSelector()->IsReadOnly()) << "the identity is chosen with the first buy-in";
    Click("ButtonClose");
    // During the first buy-in the player has no seat to return to, so closing asks the module to
    // close and posts no popup result. The popup stays visible until the module acts on the
    // request.
    EXPECT_EQ(PostedCount(Popup::ZRM_KTVPOKERLIB_GAME_MODULE_CLOSE_REQUEST), 1u);
    EXPECT_EQ(PostedCount(Popup::ZRM_KTVPOKERLIB_CASH_BUYIN_POPUP_RESULT), 0u);
    EXPECT_TRUE(m_spPopup->GetVisible()) << "the table module closes, not the popup";

    // Accepted without "result": a cash buy-in, the popup closes and rebuys from now on.
    m_spPopup->HandleBuyInOk(Json("{}"));
    EXPECT_FALSE(m_spPopup->GetVisible());
    EXPECT_FALSE(m_spPopup->GetAvatarSelector()->GetVisible());
    EXPECT_TRUE(m_spPopup->GetAvatarSelector()->IsReadOnly()) << "seated: the identity is fixed";
    EXPECT_FALSE(m_spPopup->IsInitialBuyInMode());
    EXPECT_EQ(PostedCount(Popup::ZRM_KTVPOKERLIB_TABLE_ATTENTION_CLEARED), 1u);
    EXPECT_EQ(m_upHarness->Posted(Popup::ZRM_KTVPOKERLIB_TABLE_ATTENTION_CLEARED)[0].payload.AsString(),
              "cg000123");

    ASSERT_TRUE(m_spPopup->Show(true));
    // In a rebuy a touch outside the popup closes it like the close button would, with a result
    // posted and no request to close the module.
    EXPECT_TRUE(Object("OutsideTouchArea")->GetTouchable());
    Click("OutsideTouchArea");
    EXPECT_FALSE(m_spPopup->GetVisible());
    EXPECT_EQ(PostedCount(Popup::ZRM_KTVPOKERLIB_CASH_BUYIN_POPUP_RESULT), 1u);
    EXPECT_EQ(PostedCount(Popup::ZRM_KTVPOKERLIB_TABLE_ATTENTION_CLEARED), 1u) << "a rebuy clears nothing";

    // A low-stack opening ignores stack updates and clears the table's attention when it closes.
    m_spPopup->ShowByLowStackWarning(Json("{}"));
    // The maximum is remembered before the stack update, so the check is that it stays unchanged,
    // whatever its value.
    const int64_t nMax = m_spPopup->GetCentsMaxAllowed();
    m_spPopup->SetPlayerStackValue(4000);
    EXPECT_EQ(m_spPopup->GetCentsMaxAllowed(), nMax);
    Click("ButtonClose");
    // The second clearing comes from closing the low-stack opening; the first was posted when the
    // first buy-in was accepted.
    EXPECT_EQ(PostedCount(Popup::ZRM_KTVPOKERLIB_TABLE_ATTENTION_CLEARED), 2u);
}

// In a rebuy the selector shows the identity from the table state, not one the player could pick.
TEST_F(CashGameBuyInPopupTest, ARebuyShowsTheSeatedIdentityReadOnly)
{
    MakePopup();
    m_spPopup->ShowOneStepBuyin(Json("{}"), 0);
    // The accepted first buy-in is what switches the popup to rebuy mode, in which the selector is
    // read-only.
    m_spPopup->HandleBuyInOk(Json("{}"));
    ASSERT_FALSE(m_spPopup->IsInitialBuyInMode());
    ktvpokerlib::CPopupAvatarSelector* pSelector = m_spPopup->GetAvatarSelector();
    ASSERT_NE(pSelector, nullptr);
    // The hero sits at server seat 1, which the state puts at client position 0.
    ASSERT_TRUE(m_table.m_state.UpdateFromMessageData(
        ktvpokertest::TableMessage("init", R"({"p":["sg1",1,0],"hid":1,"c":["a|zed|c",[1,1,1],[100,200,300],
            [0,0,0],[],"","","",0,7,1,0,0,0,[3,12,5],200,0,100,0]})"),
        "init"));
    ASSERT_TRUE(m_spPopup->Show(true));
    EXPECT_TRUE(pSelector->IsReadOnly());
    EXPECT_EQ(std::string(pSelector->GetReadOnlyNickname().c_str()), "zed");
    EXPECT_EQ(pSelector->GetReadOnlyAvatarId(), 12);
}

// A failed send must leave no trace: a pending flag left behind would keep the button disabled,
// and a posted proceed message would announce a buy-in that the table was not sent.
TEST_F(CashGameBuyInPopupTest, ARequestThatCannotBeSentLeavesTheButtonUsable)
{
    // No connection: the request fails, nothing is pending and nothing posted.
    MakePopup();
    m_spPopup->ShowOneStepBuyin(Json("{}"), 0);
    Click("ButtonBuyIn");
    Click("ValueContainer");
    EXPECT_FALSE(m_spPopup->IsRequestPending());
    EXPECT_TRUE(BuyInEnabled());
    // The amount of the initial buy-in is not recorded either; it stays 0.
    EXPECT_EQ(m_spPopup->GetInitialBuyinValueInCents(), 0);
    EXPECT_EQ(PostedCount(Popup::ZRM_KTVPOKERLIB_CASH_BUYIN_PROCEED), 0u);
}

// The allowance of the jurisdiction service: its answer, then the broadcasts with the popup's own id and others.
TEST_F(CashGameBuyInPopupTest, BuyInAllowanceGatesTheFirstBuyIn)
{
    // Set before MakePopup, so that the popup is built with the jurisdiction service present.
    m_bWithJurisdiction = true;
    struct SCase {
        const char* pszWhat;
        int nAnswer;
        bool bButton;
        // The id of the allowance request the popup waits for; 0 means that none is outstanding. A
        // service that is not ready disables the button without starting a request.
        int64_t nRequestId;
    } const answers[] = {
        {"allowed", Jurisdiction::BUYIN_ALLOWED, true, 0},
        {"not ready", Jurisdiction::BUYIN_SERVICE_NOT_READY, false, 0},
        {"needs a request", Jurisdiction::BUYIN_ALLOWANCE_NEEDED, false, 41},
    };
    for (const SCase& c : answers) {
        SCOPED_TRACE(c.pszWhat);
        m_jurisdiction.m_nAnswer = c.nAnswer;
        // The fake's request counter goes back to 0 before the popup opens, so that an opening
        // starts from the same state and can expect the same id, 41.
        m_jurisdiction.m_nRequests = 0;
        MakePopup();
        m_spPopup->ShowOneStepBuyin(Json("{}"), 0);
        EXPECT_EQ(BuyInEnabled(), c.bButton);
        EXPECT_EQ(m_spPopup->GetComplianceRequestId(), c.nRequestId);
        m_spPopup.reset();
    }

    m_jurisdiction.m_nAnswer = Jurisdiction::BUYIN_ALLOWANCE_NEEDED;
    m_jurisdiction.m_nRequests = 0;
    MakePopup();
    m_spPopup->ShowOneStepBuyin(Json("{}"), 0);
    ASSERT_EQ(m_spPopup->GetComplianceRequestId(), 41);
    // A broadcast carries the id of the request it is about. With 99 instead of the popup's own 41
    // it has to be passed on with -1 and change nothing.
    struct SBroadcast {
        int nId;
        long long nRequest;
        int nAnswer;
    } const others[] = {
        {Jurisdiction::ZRM_KTVPOKERLIB_REALITY_CHECK_COMPLIANCE_STARTED, 99, -1},
        {Jurisdiction::ZRM_KTVPOKERLIB_REALITY_CHECK_COMPLIANCE_COMPLETED, 99, -1},
        {Jurisdiction::ZRM_KTVPOKERLIB_REALITY_CHECK_COMPLIANCE_FAILED, 99, -1},
    };
    for (const SBroadcast& b : others)
        EXPECT_EQ(Deliver("", b.nId, CKtvVariant(b.nRequest)), b.nAnswer) << b.nId;
    EXPECT_TRUE(m_spPopup->GetVisible()) << "another request's failure closes nothing";
    EXPECT_EQ(Deliver("", Jurisdiction::ZRM_KTVPOKERLIB_REALITY_CHECK_COMPLIANCE_STARTED, CKtvVariant(41LL)), 0);
    EXPECT_EQ(PostedCount(Popup::ZRM_KTVPOKERLIB_REALITY_CHECK_NL_REQUEST), 1u);
    // The fake must say "allowed" before the completion arrives, since the button is expected to
    // be enabled as soon as that broadcast has been handled.
    m_jurisdiction.m_nAnswer = Jurisdiction::BUYIN_ALLOWED;
    EXPECT_EQ(Deliver("", Jurisdiction::ZRM_KTVPOKERLIB_REALITY_CHECK_COMPLIANCE_COMPLETED, CKtvVariant(41LL)), 0);
    EXPECT_TRUE(BuyInEnabled());

    // Closing with the request pending drops it once; the failure of the own request shows the error and closes.
    EXPECT_EQ(Deliver("", Jurisdiction::ZRM_KTVPOKERLIB_REALITY_CHECK_COMPLIANCE_FAILED, CKtvVariant(41LL)), 0);
    EXPECT_FALSE(m_spPopup->GetVisible());
    EXPECT_EQ(PostedCount(Popup::ZRM_KTVPOKERLIB_SHOW_MODAL_MESSAGE_BOX), 1u);
    EXPECT_EQ(m_spPopup->GetComplianceRequestId(), 0);
    EXPECT_EQ(PostedCount(Jurisdiction::ZRM_KTVPOKERLIB_BUYIN_COMPLIANCE_REQUEST_DROPPED), 1u);
    // Show(false) on a hidden popup returns false and must not run the closing steps again.
    EXPECT_FALSE(m_spPopup->Show(false)) << "already closed: nothing dropped twice";
    EXPECT_EQ(PostedCount(Jurisdiction::ZRM_KTVPOKERLIB_BUYIN_COMPLIANCE_REQUEST_DROPPED), 1u);
}

// The same allowance rows as the tournament registration and sit-and-go popups.
TEST_F(CashGameBuyInPopupTest, BuyInAllowanceFollowsTheRowsSharedWithThePopupsOfTheLobby)
{
    m_bWithJurisdiction = true;
    ktvpokertest::SAllowancePopup popup = ktvpokertest::AllowancePopupOf(m_spPopup, m_upHarness.get());
    // Opening makes a new popup, so the shared rows do not inherit the allowance state of an
    // earlier one.
    popup.open = [this] {
        MakePopup();
        m_spPopup->ShowOneStepBuyin(Json("{}"), 0);
    };
    // The balance broadcast serves as the refresh here: the popup acts on it while open, which
    // lets the shared rows change the service's answer and see the button follow.
    popup.refresh = [this] { Deliver("", Popup::ZRM_KTVPOKERLIB_BALANCE_UPDATED); };
    popup.buyInEnabled = [this] { return BuyInEnabled(); };
    ktvpokertest::CheckAllowanceRows(m_jurisdiction, popup);
}

TEST_F(CashGameBuyInPopupTest, HiddenPopupAndForeignTargetsPassMessagesOn)
{
    MakePopup();
    EXPECT_EQ(Deliver("ButtonBuyIn", 514), -1) << "hidden";
    m_spPopup->ShowOneStepBuyin(Json("{}"), 0);
    // The second module owns a view tree that is not the popup's. It is declared before the view
    // taken from it, so the view's pointer is released first at the end of the test.
    auto spOther = std::make_unique<ktvpokertest::CViewHarnessModule>();
    auto spForeign = spOther->Build(R"({"type": "group", "id": "foreign"})");
    EXPECT_EQ(m_spPopup->OnMessage(spForeign.get(), 514, CKtvVariant()), -1);
    // This text does belong to the popup but has no action attached, so the message is passed on
    // as well.
    EXPECT_EQ(Deliver("TextStakesValue", 514), -1);
    EXPECT_EQ(Deliver("", Popup::ZRM_KTVPOKERLIB_BALANCE_UPDATED), -1) << "acted on, passed on";
}

} // namespace

namespace {

// The provider takes its rows from the popup's tickets, so the popup has to be open with tickets
// before the provider is asked for rows.
TEST_F(CashGameBuyInPopupTest, TicketListRowsShowNameExpiryAndTheSelection)
{
    using Provider = ktvpokerlib::CKtvPokerCashGameBuyInPopupTicketsListDataProvider;
    MakePopup();
    m_spPopup->ShowOneStepBuyin(Json(R"({"tickets":[{"ticketid":5,"name":"Five","expires":86400},
                                                    {"ticketid":7,"name":"Seven","campaigndesc":"Spring"}]})"),
                                0);
    Provider provider(m_spPopup.get());
    EXPECT_FALSE(provider.Initialize(CKtvObject(), "cg")) << "no definitions";
    CKtvObject noLandscape = ktvpokertest::CViewHarnessModule::Definitions(R"({"cgItemObjPortrait": {}})");
    // A portrait definition alone is not enough; the landscape one is required, while the portrait
    // one may be left out, as the accepted definitions below show.
    EXPECT_FALSE(provider.Initialize(noLandscape, "cg"));
    // The "tag" entries map a role to the index of a child: the name goes to child 0 and the
    // expiry to child 1. The keys have to be spelled exactly as here.
    CKtvObject definitions = ktvpokertest::CViewHarnessModule::Definitions(R"({"cgItemObjLandscape":
        {"type": "group", "tag": {"patternName": "0", "patterExpired": "1"},
         "children": [{"type": "text"}, {"type": "text"}]}})");
    ASSERT_TRUE(provider.Initialize(definitions, "cg"));
    EXPECT_EQ(provider.GetCount(), 2);
    // Positions outside 0 to 1 yield no row instead of reading past the tickets.
    EXPECT_EQ(provider.GetDisplayObject(2, nullptr), nullptr);
    EXPECT_EQ(provider.GetDisplayObject(-1, nullptr), nullptr);
    provider.SetSelectedTicketId(7);
    libzarn::SColor normal(0xFF102030u), selected(0xFFA0B0C0u);
    provider.SetListItemNormalColor(normal);
    provider.SetListItemSelectedColor(selected);
    const auto Field = [](const std::shared_ptr<libzarn::IDisplayObject>& spRow, int n) {
        return static_cast<libzarn::ITextField*>(
            spRow->GetChildAt(n)->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_TEXT_FIELD));
    };
    auto spFirst = provider.GetDisplayObject(0, nullptr);
    ASSERT_NE(spFirst, nullptr);
    EXPECT_EQ(std::string(Field(spFirst, 0)->GetText().c_str()), "Five");
    EXPECT_EQ(Field(spFirst, 0)->GetFontColor().m_uARGB, 0xFF102030u);
    // 86400 seconds after the epoch is 2 January 1970 in UTC but still 1 January in zones west of
    // it. The compared prefix stops before the last digit of the day, so the test does not depend
    // on the local time zone. rfind with position 0 matches at the start of the text alone.
    EXPECT_EQ(std::string(Field(spFirst, 1)->GetText().c_str()).rfind("exp. 1970-01-0", 0), 0u);
    // A recycled row is filled again: the campaign text wins over the name, and the selection is highlighted.
    auto spSecond = provider.GetDisplayObject(1, spFirst);
    EXPECT_EQ(spSecond, spFirst);
    EXPECT_EQ(std::string(Field(spSecond, 0)->GetText().c_str()), "Spring");
    EXPECT_EQ(Field(spSecond, 0)->GetFontColor().m_uARGB, 0xFFA0B0C0u);
    // The rows are in landscape already, so there is no change to report.
    EXPECT_FALSE(provider.NotifyOrientationChanged(libzarn::IDevice::DEVICE_ORIENTATION_LANDSCAPE));
}

} // namespace

namespace {

// Whether the popup took back its outstanding request within a generous bound, pumping the window meanwhile.
bool CashBuyInReleasedSoon(ktvpokertest::CViewHarnessModule& harness, const ktvpokerlib::CKtvPokerCashGameBuyInPopup& popup)
{
    // A steady clock, so that an adjustment of the system time can neither shorten nor extend the
    // bound.
    const auto tpEnd = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (popup.IsRequestPending() && std::chrono::steady_clock::now() < tpEnd) {
        // The test thread has to keep dispatching messages itself while it waits; sleeping alone
        // would leave queued ones unhandled.
        harness.Pump();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // The state is read once more, so a release during the last round before the deadline still
    // counts.
    return !popup.IsRequestPending();
}

// Without this release, a rebuy whose answer got lost would keep the popup waiting and the player
// could not buy in again. States 4, 0 and 3 of the master connection end the wait, state 2 does
// not, and the last row relies on the time limit alone.
TEST_F(CashGameBuyInPopupTest, ARebuyWithoutAnAnswerLeavesBuyInUsableAfterTheStreamWentOrTheWaitRanOut)
{
    struct SCase {
        const char* pszName;
        int nState;             // the master connection's state told to the popup; -1 none
        long long llAnswerWait; // the wait for the table's answer
    };
    const SCase aCases[] = {
        {"the stream is reconnecting", 4, Popup::DEFAULT_ANSWER_WAIT_MS},
        {"the stream is down", 0, Popup::DEFAULT_ANSWER_WAIT_MS},
        // Sent while the stream was down: queued, and dropped at the login.
        {"logged in again", 3, Popup::DEFAULT_ANSWER_WAIT_MS},
        {"no answer in time", -1, 1},
    };
    for (const SCase& c : aCases) {
        // Created anew for a case, so the number of recorded "buyin" requests starts at 0. It
        // outlives the popup, which is released at the end of the round.
        ktvpokertest::CRequestRecorder requests;
        MakePopup();
        // The wait is set before the request is sent; the last row shortens it to 1 ms so that it
        // runs out without any broadcast.
        m_spPopup->SetAnswerWaitMs(c.llAnswerWait);
        m_spPopup->ShowOneStepBuyin(Json("{}"), 0);
        m_spPopup->HandleBuyInOk(Json("{}"));
        ASSERT_FALSE(m_spPopup->IsInitialBuyInMode()) << c.pszName;
        ASSERT_TRUE(m_spPopup->Show(true)) << c.pszName;
        Click("ButtonBuyIn");
        ASSERT_EQ(requests.Params("buyin").size(), 1u) << c.pszName;
        // Sending a rebuy hides the popup at once while the request is still pending, so the
        // broadcasts below reach a hidden popup.
        ASSERT_FALSE(m_spPopup->GetVisible()) << c.pszName;
        if (c.nState >= 0) {
            // A stream that opens is no loss: the request still waits.
            Deliver("", Popup::ZRM_KTVPOKERLIB_XMPP_MASTER_CONNECTION_STATE, Json(R"({"state": 2})"));
            EXPECT_TRUE(m_spPopup->IsRequestPending()) << c.pszName;
            Deliver("", Popup::ZRM_KTVPOKERLIB_XMPP_MASTER_CONNECTION_STATE,
                    Json(("{\"state\": " + std::to_string(c.nState) + "}").c_str()));
        }
        ASSERT_TRUE(CashBuyInReleasedSoon(*m_upHarness, *m_spPopup)) << c.pszName;
        // The hero opens Buy-in again and rebuys once.
        ASSERT_TRUE(m_spPopup->Show(true)) << c.pszName;
        EXPECT_TRUE(BuyInEnabled()) << c.pszName;
        Click("ButtonBuyIn");
        Click("ButtonBuyIn");
        // Two in total: the unanswered request and one from the second opening. The second of the
        // two clicks must not send another.
        EXPECT_EQ(requests.Params("buyin").size(), 2u) << c.pszName;
        m_spPopup.reset();
    }
}

} // namespace
