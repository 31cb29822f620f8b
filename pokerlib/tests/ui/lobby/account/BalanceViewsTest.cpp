// The lobby's balance widget and balance popup in the view harness over the real balance, tickets, exclusion and
// settings tables: the widget's text, mask and click, the popup's rows, its slide on a juggler the test advances,
// its clicks and links, and a slide that ends on the window's render thread while the message thread works.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "framework/animation/CJuggler.h"
#include "framework/app/FrameworkMessageIds.h"
#include "framework/displayobj/CDisplayObject.h"
#include "framework/displayobj/text/ITextField.h"
#include "framework/events/CEventDispatcher.h"
#include "framework/displayobj/controls/CButton.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/tables/settings/CKtvPokerGamesExclusionByJurisdictionHelperTable.h"
#include "pokerlib/tests/support/CBroadcastWitness.h"
#include "pokerlib/tests/support/CFrameworkSuite.h"
#include "pokerlib/tests/support/CScopedDefaultLocalizer.h"
#include "pokerlib/tests/support/CViewHarnessModule.h"
#include "pokerlib/tests/ui/buyin/support/CSngBuyInDatabase.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"
#include "pokerlib/ui/lobby/account/CKtvPokerLobbyBalancePopup.h"
#include "pokerlib/ui/lobby/account/CKtvPokerLobbyBalanceWidget.h"
#include "pokerlib/utils/CDateTimeUtil.h"
#include "pokerlib/utils/CKtvPokerCurrencyFormatter.h"

using ktvpokerlib::CKtvPokerLobbyBalancePopup;
using ktvpokerlib::CKtvPokerLobbyBalanceWidget;
using ktvpokertest::CViewHarnessModule;
using ktvpokertest::Json;

namespace {

using Widget = CKtvPokerLobbyBalanceWidget;
using BalancePopup = CKtvPokerLobbyBalancePopup;

// Each test writes balances, settings or tickets straight into the tables, posts the message that
// announces the change, and then reads the views' objects by id. The widget and the popup never
// meet here: each is bound alone to its own small tree, and the messages one would send the other
// are posted by hand or counted. Posting also pumps the message thread, so a handler has run by
// the time a check follows. Slides move only when a test advances the popup's own juggler, except
// in the render-thread test, where the window drives them. Views are released before the harness
// unless the order of release is itself the subject.
constexpr int64_t BALANCE_NOW = 1'800'000'000;

// Adds the exclusion table to the buy-in database and can pretend that there is no balance table,
// which is what the creation test needs to see both views refuse.
class CBalanceDatabase : public ktvpokertest::CSngBuyInDatabase {
public:
    // Answers the exclusion table itself, then refuses the balance table if told to, and leaves
    // the rest to the base class. The refusal has to come before the base call, which would
    // otherwise be asked for the table. The cast to the interface comes before the void pointer,
    // as the caller casts back to that type.
    bool QueryAppDBTable(const char* pszIID, void** ppTable) override
    {
        if (m_bWithExclusion &&
            std::strcmp(pszIID, ktvpokerlib::IKtvPokerGamesExclusionByJurisdictionHelperTable::IID) == 0) {
            *ppTable = static_cast<ktvpokerlib::IKtvPokerGamesExclusionByJurisdictionHelperTable*>(&m_exclusion);
            return true;
        }
        if (!m_bWithBalance && std::strcmp(pszIID, ktvpokerlib::IKtvPokerDBBalanceTable::IID) == 0)
            return false;
        return CSngBuyInDatabase::QueryAppDBTable(pszIID, ppTable);
    }

    ktvpokerlib::CKtvPokerGamesExclusionByJurisdictionHelperTable m_exclusion;
    bool m_bWithExclusion = true;
    bool m_bWithBalance = true;
};

// A popup whose slides run on a juggler the test advances.
class CTestBalancePopup : public BalancePopup {
public:
    libzarn::IJuggler* GetSlideJuggler() const override { return m_spJuggler.get(); }
    void Advance(long long nMs) { m_spJuggler->AdvanceTime(nMs); }

private:
    // Owned by the popup and handed out as a raw pointer, so it stays valid as long as the popup
    // does. Nothing else advances it, which keeps slide times exact.
    std::shared_ptr<libzarn::CJuggler> m_spJuggler = std::make_shared<libzarn::CJuggler>();
};

// The tag goes into the JSON unquoted, so it has to be a complete JSON value such as "{}". The
// children array is left open until the optional hidden indicator is added, and the last line
// closes both the array and the root.
std::string WidgetDefinition(const char* pszTag, bool bHiddenIndicator)
{
    std::string str = R"({"type": "group", "id": "bw", "width": 100, "height": 30, "touchable": true, "tag": )" +
                      std::string(pszTag) + R"(, "children": [
        {"type": "text", "id": "bwBalanceText", "width": 100, "height": 20},
        {"type": "group", "id": "bwOpenedIndicator", "width": 10, "height": 10})";
    if (bHiddenIndicator)
        str += R"(, {"type": "group", "id": "bwHiddenIndicator", "width": 10, "height": 10})";
    return str + "]}";
}

// The group helper adds the prefix "bp" itself, while the text helper takes the full id, because
// the balance text has an id without that prefix. Texts and containers are all siblings, so hiding
// a container does not change the visible flag of its label or value.
std::string BalancePopupDefinition(const char* pszRootTag = "{}")
{
    const auto group = [](const char* pszId, const char* pszExtra = "") {
        return std::string(R"({"type": "group", "id": "bp)") + pszId +
               R"(", "width": 20, "height": 20, "touchable": true)" + pszExtra + "}";
    };
    const auto text = [](const std::string& strId) {
        return R"({"type": "text", "id": ")" + strId + R"(", "width": 150, "height": 10})";
    };
    // In hexadecimal the two colours are FFFF0000 for the highlight and FF0000FF for the normal
    // state, the values the row test expects. The withdraw button has a number as its link id on
    // purpose, to show that only a text opens a link.
    return R"({"type": "group", "id": "bp", "width": 300, "height": 200, "touchable": true, "tag": )" +
           std::string(pszRootTag) + R"(, "children": [)" + group("HeaderContainer") + "," +
           text("lobbyBalanceWidgetPopupBalanceText") + "," + group("BalanceVisibilityContainer") + "," +
           group("ShowBalanceButton") + "," + group("BalanceVisibleIndicator") + "," +
           group("BalanceHiddenIndicator") + "," +
           group("RestrictedBalanceContainer", R"(, "tag": {"colorHightlight": 4294901760, "colorNormal": 4278190335})") +
           "," + text("bpRestrictedBalanceLabel") + "," + text("bpRestrictedBalanceValueText") + "," +
           group("MoneyInPlayContainer") + "," + text("bpMoneyInPlayText") + "," + group("CashTicketsContainer") + "," +
           text("bpCashTicketsBalanceLabel") + "," + text("bpCashTicketsBalanceValueText") + "," +
           group("TournamentTicketsContainer") + "," + text("bpTournamentTicketsBalanceLabel") + "," +
           text("bpTournamentTicketsBalanceValueText") + "," + group("ButtonsContainer") + "," +
           group("ButtonSetLimits", R"(, "tag": {"linkId": "setLimits"})") + "," +
           group("ButtonWithdraw", R"(, "tag": {"linkId": 7})") + "," +
           group("ButtonDeposit", R"(, "tag": {"linkId": "deposit"})") + "]}";
}

// The row is read by position, so the order of the elements matters. CashTicket(1, 500) gives 1,
// "T1", 1, 100000, 1800086400, 500 and so on: the fifth element is one day after the fixed clock
// and the sixth is the amount.
std::string CashTicket(int nId, int nAmount)
{
    return "[" + std::to_string(nId) + ",\"T" + std::to_string(nId) + "\",1,100000," + std::to_string(BALANCE_NOW + 86400) +
           "," + std::to_string(nAmount) + ",1,10,{},\"active\",1735689600,3]";
}

// Has a different layout from a cash ticket: here the time one day ahead is the third element and
// the amount the fourth, so the two builders can't stand in for each other.
std::string TourTicket(int nId, int nAmount)
{
    return "[" + std::to_string(nId) + ",\"T" + std::to_string(nId) + "\"," + std::to_string(BALANCE_NOW + 86400) + "," +
           std::to_string(nAmount) + R"(,{"tags":["sng9"],"trnids":[]},"active",1735689600])";
}

// An object of the widget's stage that holds the widget, so that the widget goes while the stage releases its tree.
class CBalanceWidgetKeeper : public libzarn::CDisplayObject {
public:
    // Takes the pointer by value and moves it on, so a caller that moves its own pointer in keeps
    // no reference to the widget.
    explicit CBalanceWidgetKeeper(std::shared_ptr<Widget> spWidget) : m_spWidget(std::move(spWidget)) {}

private:
    std::shared_ptr<Widget> m_spWidget;
};

// Shares one database and one formatter between the views and the checks. A test that loops over
// cases replaces the harness and the view in each round, but the tables stay, so every case has to
// set whatever an earlier one may have changed.
class BalanceViewsTest : public ktvpokertest::CFrameworkSuite {
protected:
    void SetUp() override
    {
        CFrameworkSuite::SetUp();
        // Fixed before any ticket is stored, because the ticket builders write times relative to
        // this value.
        ktvpokerlib::CDateTimeUtil::SetFixedTime(BALANCE_NOW);
        CKtvPokerLibApplicationFactory::SetAppDatabase(m_spDatabase);
        CKtvPokerLibApplicationFactory::SetPokerCurrencyFormatter(m_spFormatter);
        // Records links instead of opening them and marks deep ones with a suffix. An expected
        // plain "deposit" therefore also checks that the link was not opened as a deep one.
        CKtvPokerLibApplicationFactory::SetAppLinkOpener([this](const TKtvString<char>& strLink, bool bDeep) {
            m_vecLinks.push_back(std::string(strLink.c_str()) + (bDeep ? "+deep" : ""));
        });
        m_localizer.Labels({{"headerBar.balanceDialog.cashTickets", "Cash tickets ({0})"},
                            {"headerBar.balanceDialog.tournamentTickets", "Tournament tickets ({0})"}});
        m_upHarness = std::make_unique<CViewHarnessModule>();
        ASSERT_TRUE(m_upHarness->IsUp());
    }
    // The views let go of their objects while the harness is still up. The factory is reset
    // afterwards, which also drops the link opener that captured this fixture.
    void TearDown() override
    {
        m_spWidget.reset();
        m_spPopup.reset();
        m_upHarness.reset();
        CKtvPokerLibApplicationFactory::Reset();
        ktvpokerlib::CDateTimeUtil::SetFixedTime(0);
    }
    // Changes the table only. The tests post the update message themselves, which lets them
    // separate what a view reads when shown from what it reads when told.
    void Balance(const char* pszJson)
    {
        m_spDatabase->m_balance.Update(Json((std::string(R"({"balance":)") + pszJson + "}").c_str()));
    }
    // An empty optional stores a null value, the state in which the user has never chosen; the
    // tests expect the balance to be visible then.
    void ShowBalanceSetting(std::optional<bool> show)
    {
        m_spDatabase->m_storingSettings.Set(Widget::SHOW_BALANCE_SETTINGS_KEY, show ? CKtvVariant(*show) : CKtvVariant());
    }
    void ExcludeCashGames()
    {
        const CKtvVariant rules = Json(R"({"ALL": {"0": {"all": true}}})");
        m_spDatabase->m_exclusion.UpdateExclusionsData(&rules);
    }
    // Build creates the tree and Bind ties a new widget to its root "bw", so the tree has to come
    // first. The helper returns void because the ASSERT macros require it, and a failed one leaves
    // only this helper.
    void MakeWidget(const char* pszTag = "{}", bool bHiddenIndicator = true)
    {
        ASSERT_NE(m_upHarness->Build(WidgetDefinition(pszTag, bHiddenIndicator)), nullptr);
        m_spWidget = std::make_shared<Widget>();
        ASSERT_TRUE(m_upHarness->Bind(m_spWidget, "bw", nullptr));
    }
    void MakePopup(const char* pszRootTag = "{}")
    {
        ASSERT_NE(m_upHarness->Build(BalancePopupDefinition(pszRootTag)), nullptr);
        m_spPopup = std::make_shared<CTestBalancePopup>();
        ASSERT_TRUE(m_upHarness->Bind(m_spPopup, "bp", nullptr));
    }
    // Show only starts the slide; advancing by the whole default time ends it, and only then does
    // GetVisible hold. The pump at the end lets the messages of the opening be handled before the
    // test goes on.
    void OpenPopup()
    {
        ASSERT_TRUE(m_spPopup->Show(true));
        m_spPopup->Advance(BalancePopup::DEFAULT_SLIDE_TIME);
        ASSERT_TRUE(m_spPopup->GetVisible());
        Pump();
    }
    void Pump() { ASSERT_TRUE(m_upHarness->Pump()); }
    // An empty target is used for messages that concern the whole application, an object id for
    // clicks on that object. The pump makes the call synchronous for the test.
    void Post(const std::string& strTarget, int nId, const CKtvVariant& data = CKtvVariant())
    {
        m_upHarness->Post(strTarget, nId, data);
        Pump();
    }
    libzarn::IDisplayObject* Obj(const std::string& strId) const { return m_upHarness->Find(strId).get(); }
    libzarn::ITextField* Field(const std::string& strId) const
    {
        libzarn::IDisplayObject* pObject = Obj(strId);
        return pObject ? static_cast<libzarn::ITextField*>(
                             pObject->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_TEXT_FIELD))
                       : nullptr;
    }
    std::string Text(const std::string& strId) const
    {
        libzarn::ITextField* pField = Field(strId);
        return pField ? std::string(pField->GetText().c_str()) : "<none>";
    }
    // Expects the object to exist, so an optional one such as the hidden indicator may be asked
    // for only if the definition has it.
    bool Visible(const std::string& strId) const { return Obj(strId)->GetVisible(); }
    std::string Euro(int64_t nAmount) const { return m_spFormatter->FormatEuro(nAmount, libzarn::FORMAT_AMOUNT_AUTO).c_str(); }
    // The count runs from the creation of the harness or the last ClearPosted, so the numbers in a
    // test add up over its steps.
    size_t Count(int nId) const { return m_upHarness->Posted(nId).size(); }

    ktvpokertest::CScopedDefaultLocalizer m_localizer;
    std::shared_ptr<CBalanceDatabase> m_spDatabase = std::make_shared<CBalanceDatabase>();
    std::shared_ptr<ktvpokerlib::CKtvPokerCurrencyFormatter> m_spFormatter =
        std::make_shared<ktvpokerlib::CKtvPokerCurrencyFormatter>(CKtvVariant());
    std::unique_ptr<CViewHarnessModule> m_upHarness;
    std::shared_ptr<Widget> m_spWidget;
    std::shared_ptr<CTestBalancePopup> m_spPopup;
    std::vector<std::string> m_vecLinks;
};

TEST_F(BalanceViewsTest, TheWidgetShowsTheEuroBalanceOrItsMask)
{
    // A shown amount of -1 means that the text is not compared with a balance. A missing euro
    // amount and one that is no number both count as 0. A hidden balance is replaced by the
    // indicator if the tree has one and by the mask otherwise, and a tag can switch the setting
    // off altogether.
    struct SCase {
        const char* pszWhat;
        const char* pszBalance;
        std::optional<bool> show;
        const char* pszTag;
        bool bHiddenIndicator;
        int64_t nShown;      // the formatted amount, when the text is the balance
        bool bMasked;        // "???" in the text
        bool bHiddenVisible; // the hidden indicator shows
    } const cases[] = {
        {"balance", R"({"eur":150000})", std::nullopt, "{}", true, 150000, false, false},
        {"no euro amount", R"({"odamount":5})", std::nullopt, "{}", true, 0, false, false},
        {"euro amount of another kind", R"({"eur":"lots"})", true, "{}", true, 0, false, false},
        {"hidden, with indicator", R"({"eur":150000})", false, "{}", true, -1, false, true},
        {"hidden, without indicator", R"({"eur":150000})", false, "{}", false, -1, true, false},
        {"setting not used", R"({"eur":2500})", false, R"({"useShowBalanceSetting": false})", false, 2500, false,
         false},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.pszWhat);
        // A new tree for each case, since the definition itself differs by tag and indicator.
        m_upHarness = std::make_unique<CViewHarnessModule>();
        Balance(c.pszBalance);
        ShowBalanceSetting(c.show);
        MakeWidget(c.pszTag, c.bHiddenIndicator);
        EXPECT_FALSE(Visible("bw")) << "hidden until login";
        Post("", Widget::ZRM_KTVPOKERLIB_XMPP_USER_LOGGED_IN);
        ASSERT_TRUE(m_spWidget->GetVisible());
        EXPECT_TRUE(Visible("bw"));
        if (c.nShown >= 0) {
            EXPECT_EQ(Text("bwBalanceText"), Euro(c.nShown));
        }
        if (c.bMasked) {
            EXPECT_EQ(Text("bwBalanceText"), "???");
        }
        // Without the indicator in the tree there is no object to ask, so both visibility checks
        // are left out. With it, exactly one of indicator and balance text shows.
        if (c.bHiddenIndicator) {
            EXPECT_EQ(Visible("bwHiddenIndicator"), c.bHiddenVisible);
            EXPECT_EQ(Visible("bwBalanceText"), !c.bHiddenVisible);
        }
        // Released here so that the widget is gone before the next round replaces the harness it
        // was bound in.
        m_spWidget.reset();
    }
}

TEST_F(BalanceViewsTest, TheWidgetFollowsBalanceAndSettingUpdates)
{
    Balance(R"({"eur":100})");
    MakeWidget();
    Post("", Widget::ZRM_KTVPOKERLIB_XMPP_USER_LOGGED_IN);
    Balance(R"({"eur":150000})");
    Post("", Widget::ZRM_KTVPOKERLIB_BALANCE_UPDATED);
    EXPECT_EQ(Text("bwBalanceText"), Euro(150000));

    // The table already says hidden when the unrelated message arrives. That the indicator stays
    // away shows that the widget goes by the key in the message, and only the second message,
    // which names showBalance, makes it look again.
    ShowBalanceSetting(false);
    Post("", Widget::ZRM_KTVPOKERLIB_GLOBAL_USER_SETTINGS_UPDATED, Json(R"({"playInCents": true})"));
    EXPECT_FALSE(Visible("bwHiddenIndicator")) << "another setting changes nothing";
    Post("", Widget::ZRM_KTVPOKERLIB_GLOBAL_USER_SETTINGS_UPDATED, Json(R"({"showBalance": false})"));
    EXPECT_TRUE(Visible("bwHiddenIndicator"));
    EXPECT_FALSE(Visible("bwBalanceText"));

    Post("", Widget::ZRM_KTVPOKERLIB_XMPP_USER_DISCONNECTED);
    EXPECT_FALSE(m_spWidget->GetVisible());
    EXPECT_FALSE(Visible("bw"));
    EXPECT_EQ(Count(Widget::ZRM_KTVPOKERLIB_BALANCE_POPUP_CLOSE_REQUEST), 0u) << "the popup was not open";
}

TEST_F(BalanceViewsTest, AWidgetClickAsksToOpenOrCloseThePopup)
{
    MakeWidget();
    Post("", Widget::ZRM_KTVPOKERLIB_XMPP_USER_LOGGED_IN);
    libzarn::IDisplayObject* pOpened = Obj("bwOpenedIndicator");
    // The indicator is switched by its alpha and not its visibility: 1 while the popup is closed,
    // 0 while it is open.
    EXPECT_FLOAT_EQ(pOpened->GetAlpha(), 1.0f);
    Post("bw", libzarn::ZRM_LCLICK_END);
    EXPECT_EQ(Count(Widget::ZRM_KTVPOKERLIB_BALANCE_POPUP_SHOW), 1u);
    // The text is a child of the widget's root. Its click arrives with another target, so the
    // count of show requests stays at 1.
    Post("bwBalanceText", libzarn::ZRM_LCLICK_END);
    EXPECT_EQ(Count(Widget::ZRM_KTVPOKERLIB_BALANCE_POPUP_SHOW), 1u) << "only the root's click";

    // The widget learns that the popup is open only from this message, not from its own request.
    // Until it arrives a further click would ask to show again.
    Post("", Widget::ZRM_KTVPOKERLIB_BALANCE_POPUP_OPENED);
    EXPECT_TRUE(m_spWidget->IsPopupOpen());
    EXPECT_FLOAT_EQ(pOpened->GetAlpha(), 0.0f);
    Post("bw", libzarn::ZRM_LCLICK_END);
    EXPECT_EQ(Count(Widget::ZRM_KTVPOKERLIB_BALANCE_POPUP_CLOSE_REQUEST), 1u);

    // A disconnection while the popup is open: the widget asks it to close, the popup vanishes without its
    // notification, and the widget's flag stays set, so the next click asks to close again.
    Post("", Widget::ZRM_KTVPOKERLIB_XMPP_USER_DISCONNECTED);
    // One request comes from the click above and the second from the disconnection itself; the
    // next click after logging in brings the third.
    EXPECT_EQ(Count(Widget::ZRM_KTVPOKERLIB_BALANCE_POPUP_CLOSE_REQUEST), 2u);
    Post("", Widget::ZRM_KTVPOKERLIB_XMPP_USER_LOGGED_IN);
    Post("bw", libzarn::ZRM_LCLICK_END);
    EXPECT_EQ(Count(Widget::ZRM_KTVPOKERLIB_BALANCE_POPUP_CLOSE_REQUEST), 3u);
    EXPECT_EQ(Count(Widget::ZRM_KTVPOKERLIB_BALANCE_POPUP_SHOW), 1u);

    // The hidden notice is what clears the flag. After it the same click asks to show again, which
    // takes that count from 1 to 2.
    Post("", Widget::ZRM_KTVPOKERLIB_BALANCE_POPUP_HIDDEN);
    EXPECT_FLOAT_EQ(pOpened->GetAlpha(), 1.0f);
    Post("bw", libzarn::ZRM_LCLICK_END);
    EXPECT_EQ(Count(Widget::ZRM_KTVPOKERLIB_BALANCE_POPUP_SHOW), 2u);
}

TEST_F(BalanceViewsTest, ViewsAreNotCreatedWithoutTheBalanceTableOrAnUsableContainer)
{
    ASSERT_NE(m_upHarness->Build(WidgetDefinition("{}", true)), nullptr);
    ASSERT_NE(m_upHarness->Build(BalancePopupDefinition()), nullptr);
    const auto spDetached = m_upHarness->Find("bwBalanceText");
    EXPECT_FALSE(std::make_shared<Widget>()->Create(nullptr, nullptr));
    EXPECT_FALSE(std::make_shared<BalancePopup>()->Create(nullptr, nullptr));
    m_spDatabase->m_bWithBalance = false;
    EXPECT_FALSE(std::make_shared<Widget>()->Create(m_upHarness->Find("bw"), nullptr));
    EXPECT_FALSE(std::make_shared<BalancePopup>()->Create(m_upHarness->Find("bp"), nullptr));
    m_spDatabase->m_bWithBalance = true;
    // The same containers are accepted once the table is back, which proves that the two refusals
    // above were due to the table and not to the tree.
    EXPECT_TRUE(std::make_shared<Widget>()->Create(m_upHarness->Find("bw"), nullptr));
    EXPECT_TRUE(std::make_shared<BalancePopup>()->Create(m_upHarness->Find("bp"), nullptr));
}

TEST_F(BalanceViewsTest, ThePopupRowsFollowTheTables)
{
    // The restricted row depends on an overdraft amount being present as a number: 0 shows it in
    // the normal colour, 500 in the highlight, and a missing one or an array hides it. Hiding the
    // balance leaves the row in place and takes away only its value. Excluding cash games removes
    // the money in play and the cash tickets.
    struct SCase {
        const char* pszWhat;
        const char* pszBalance;
        std::optional<bool> show;
        const char* pszRootTag;
        bool bExcludeCash;
        bool bRestrictedShown;
        uint32_t uRestrictedColor; // when shown
        bool bBalanceShown;
    } const cases[] = {
        {"no overdraft amount", R"({"eur":150000})", std::nullopt, "{}", false, false, 0, true},
        {"overdraft 0", R"({"eur":150000,"odamount":0})", std::nullopt, "{}", false, true, 0xFF0000FFu, true},
        {"overdraft 500", R"({"eur":150000,"odamount":500})", std::nullopt, "{}", false, true, 0xFFFF0000u, true},
        {"overdraft of another kind", R"({"eur":150000,"odamount":[1]})", std::nullopt, "{}", false, false, 0, true},
        {"balance hidden", R"({"eur":150000,"odamount":500})", false, "{}", false, true, 0xFFFF0000u, false},
        {"setting not used", R"({"eur":150000})", false, R"({"useShowBalanceSetting": false})", false, false, 0,
         true},
        {"cash games excluded", R"({"eur":150000})", std::nullopt, "{}", true, false, 0, true},
    };
    // Stored once ahead of the loop, as the tables outlive each harness. Two cash tickets of 500
    // and 700 give the label's count of 2 and the total of 1200; the single tournament ticket
    // gives 1 and 1100.
    m_spDatabase->m_tickets.Update(Json(("{\"cgtickets\":[" + CashTicket(1, 500) + "," + CashTicket(2, 700) + "]}").c_str()),
                                   false);
    m_spDatabase->m_tourTickets.Update(Json(("{\"tourtickets\":[" + TourTicket(3, 1100) + "]}").c_str()), false);
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.pszWhat);
        m_upHarness = std::make_unique<CViewHarnessModule>();
        Balance(c.pszBalance);
        ShowBalanceSetting(c.show);
        // The exclusion table belongs to the database and keeps its rules from case to case, so
        // the cases without an exclusion have to clear it.
        if (c.bExcludeCash)
            ExcludeCashGames();
        else
            m_spDatabase->m_exclusion.Reset();
        MakePopup(c.pszRootTag);
        OpenPopup();
        // The money in play reaches the popup in the message's payload and not from a table. It is
        // sent in the excluded case too, where its row has to stay hidden all the same.
        Post("", BalancePopup::ZRM_KTVPOKERLIB_MONEY_IN_PLAY_UPDATED, CKtvVariant(int64_t{2500}));
        EXPECT_EQ(Visible("lobbyBalanceWidgetPopupBalanceText"), c.bBalanceShown);
        if (c.bBalanceShown) {
            EXPECT_EQ(Text("lobbyBalanceWidgetPopupBalanceText"), Euro(150000));
        }
        EXPECT_EQ(Visible("bpBalanceVisibleIndicator"), c.bBalanceShown);
        EXPECT_EQ(Visible("bpBalanceHiddenIndicator"), !c.bBalanceShown);
        EXPECT_EQ(Visible("bpRestrictedBalanceContainer"), c.bRestrictedShown);
        if (c.bRestrictedShown) {
            EXPECT_EQ(Field("bpRestrictedBalanceLabel")->GetFontColor().m_uARGB, c.uRestrictedColor);
            // The container stays visible when the balance is hidden, so the value text is checked
            // on its own.
            EXPECT_EQ(Visible("bpRestrictedBalanceValueText"), c.bBalanceShown);
        }
        EXPECT_EQ(Visible("bpMoneyInPlayContainer"), !c.bExcludeCash);
        EXPECT_EQ(Visible("bpCashTicketsContainer"), !c.bExcludeCash);
        if (!c.bExcludeCash) {
            EXPECT_EQ(Text("bpMoneyInPlayText"), Euro(2500));
            EXPECT_EQ(Text("bpCashTicketsBalanceLabel"), "Cash tickets (2)");
            EXPECT_EQ(Text("bpCashTicketsBalanceValueText"), Euro(1200));
        }
        // Tournament tickets are expected in every case, also with cash games excluded, because
        // that rule does not reach them.
        EXPECT_TRUE(Visible("bpTournamentTicketsContainer"));
        EXPECT_EQ(Text("bpTournamentTicketsBalanceLabel"), "Tournament tickets (1)");
        EXPECT_EQ(Text("bpTournamentTicketsBalanceValueText"), Euro(1100));
        m_spPopup.reset();
    }
}

TEST_F(BalanceViewsTest, ThePopupCountsAsShownOnlyOnceTheSlideEnds)
{
    MakePopup();
    ASSERT_TRUE(m_spPopup->Show(true));
    EXPECT_FALSE(m_spPopup->GetVisible());
    EXPECT_TRUE(Visible("bp")) << "visible while it slides in";
    EXPECT_FALSE(m_spPopup->Show(false)) << "a hide request during the slide-in is ignored";
    // The two advances of 200 with the restart between them add up to 400, yet the popup isn't
    // shown. Another 100 ends the slide, 300 after the restart. Without a restart it would have
    // been over before that.
    m_spPopup->Advance(200);
    EXPECT_TRUE(m_spPopup->Show(true)) << "a second show restarts the slide";
    m_spPopup->Advance(200);
    EXPECT_FALSE(m_spPopup->GetVisible());
    m_spPopup->Advance(100);
    EXPECT_TRUE(m_spPopup->GetVisible());
    Pump();
    // Two calls of Show with one completed slide give a single opened notice, since it belongs to
    // the end of the slide and not to the request.
    EXPECT_EQ(Count(BalancePopup::ZRM_KTVPOKERLIB_BALANCE_POPUP_OPENED), 1u);

    // A header click slides it out; clicks meanwhile are consumed without another slide.
    Post("bpHeaderContainer", libzarn::ZRM_LCLICK_END);
    EXPECT_TRUE(m_spPopup->IsSliding());
    EXPECT_TRUE(m_spPopup->GetVisible());
    Post("bpButtonDeposit", libzarn::ZRM_LCLICK_END);
    // One full slide time after the header click is enough. Had the second click started the slide
    // anew, that would not show here, but the single hidden notice below rules out a second
    // closing.
    m_spPopup->Advance(BalancePopup::DEFAULT_SLIDE_TIME);
    EXPECT_FALSE(m_spPopup->GetVisible());
    EXPECT_FALSE(Visible("bp"));
    Pump();
    EXPECT_EQ(Count(BalancePopup::ZRM_KTVPOKERLIB_BALANCE_POPUP_HIDDEN), 1u);
}

// The answers to the requests of a show arrive while the popup slides in: they are shown, not lost until the
// next update.
TEST_F(BalanceViewsTest, AnswersDuringTheSlideInAreShown)
{
    Balance(R"({"eur":100})");
    MakePopup();
    ASSERT_TRUE(m_spPopup->Show(true));
    // Show fills the texts from the tables at once, before the slide has moved at all.
    EXPECT_EQ(Text("lobbyBalanceWidgetPopupBalanceText"), Euro(100));
    Balance(R"({"eur":150000})");
    Post("", BalancePopup::ZRM_KTVPOKERLIB_BALANCE_UPDATED);
    Post("", BalancePopup::ZRM_KTVPOKERLIB_MONEY_IN_PLAY_UPDATED, CKtvVariant(int64_t{2500}));
    // The popup doesn't count as visible yet, so a refresh that depended on GetVisible alone would
    // miss both messages.
    EXPECT_FALSE(m_spPopup->GetVisible());
    EXPECT_EQ(Text("lobbyBalanceWidgetPopupBalanceText"), Euro(150000));
    EXPECT_EQ(Text("bpMoneyInPlayText"), Euro(2500));
    m_spPopup->Advance(BalancePopup::DEFAULT_SLIDE_TIME);
    ASSERT_TRUE(m_spPopup->GetVisible());

    // Sliding out it still counts as shown; once hidden nothing is refreshed.
    Post("bpHeaderContainer", libzarn::ZRM_LCLICK_END);
    Balance(R"({"eur":7})");
    Post("", BalancePopup::ZRM_KTVPOKERLIB_BALANCE_UPDATED);
    EXPECT_EQ(Text("lobbyBalanceWidgetPopupBalanceText"), Euro(7));
    m_spPopup->Advance(BalancePopup::DEFAULT_SLIDE_TIME);
    ASSERT_FALSE(m_spPopup->GetVisible());
    // The table now holds 9 but the text keeps the 7 from the slide-out, which proves that the
    // hidden popup ignored the message.
    Balance(R"({"eur":9})");
    Post("", BalancePopup::ZRM_KTVPOKERLIB_BALANCE_UPDATED);
    EXPECT_EQ(Text("lobbyBalanceWidgetPopupBalanceText"), Euro(7));
}

TEST_F(BalanceViewsTest, TheSlideTimeComesFromTheRootTag)
{
    MakePopup(R"({"slideAnimationTime": 40})");
    ASSERT_TRUE(m_spPopup->Show(true));
    // Forty is far below the default slide time, so the popup can be shown by now only if the tag
    // was read.
    m_spPopup->Advance(40);
    EXPECT_TRUE(m_spPopup->GetVisible());
}

TEST_F(BalanceViewsTest, ADisconnectionHidesThePopupAtOnceAndForgetsTheMoneyInPlay)
{
    MakePopup();
    OpenPopup();
    Post("", BalancePopup::ZRM_KTVPOKERLIB_MONEY_IN_PLAY_UPDATED, CKtvVariant(int64_t{2500}));
    EXPECT_EQ(m_spPopup->GetMoneyInPlay(), 2500);
    // Opening has already posted messages; clearing them leaves only what the disconnection
    // causes.
    m_upHarness->ClearPosted();
    Post("", BalancePopup::ZRM_KTVPOKERLIB_XMPP_USER_DISCONNECTED);
    EXPECT_FALSE(m_spPopup->GetVisible());
    EXPECT_FALSE(Visible("bp"));
    EXPECT_EQ(m_spPopup->GetMoneyInPlay(), 0);
    // No notice is sent when the popup vanishes this way. The widget's test relies on the same
    // rule when its open flag outlasts a disconnection.
    EXPECT_EQ(Count(BalancePopup::ZRM_KTVPOKERLIB_BALANCE_POPUP_HIDDEN), 0u);
    Post("", BalancePopup::ZRM_KTVPOKERLIB_MONEY_IN_PLAY_UPDATED, Json(R"({"moneyinplay": 5})"));
    EXPECT_EQ(m_spPopup->GetMoneyInPlay(), 0) << "a value of another kind counts as 0";
}

TEST_F(BalanceViewsTest, TheToggleWritesTheSettingAndTheButtonsOpenTheirLinks)
{
    MakePopup();
    OpenPopup();
    // No setting has been stored yet, which counts as shown, so the first toggle writes false. The
    // second click goes to the surrounding container and has to act as the same toggle, bringing
    // back true.
    Post("bpShowBalanceButton", libzarn::ZRM_LCLICK_END);
    CKtvVariant value;
    ASSERT_TRUE(m_spDatabase->m_storingSettings.GetValue(Widget::SHOW_BALANCE_SETTINGS_KEY, value));
    EXPECT_FALSE(value.AsBool());
    Post("bpBalanceVisibilityContainer", libzarn::ZRM_LCLICK_END);
    ASSERT_TRUE(m_spDatabase->m_storingSettings.GetValue(Widget::SHOW_BALANCE_SETTINGS_KEY, value));
    EXPECT_TRUE(value.AsBool());
    EXPECT_TRUE(m_spPopup->GetVisible()) << "the toggle leaves the popup open";

    // The links hang on the buttons' touch event, so it is dispatched at the object directly and
    // not posted as a click message. The withdraw button sits in the middle of the order, so its
    // absence from the list also shows that it does not stop the one after it.
    for (const char* pszButton : {"bpButtonDeposit", "bpButtonWithdraw", "bpButtonSetLimits"})
        dynamic_cast<libzarn::CEventDispatcher*>(Obj(pszButton))
            ->DispatchEventWith(libzarn::CButton::TOUCH_ENDED, false, nullptr);
    EXPECT_EQ(m_vecLinks, (std::vector<std::string>{"deposit", "setLimits"})) << "a link id that is no text opens nothing";

    // The root and a button count as inside, whereas a plain row container and a null object
    // don't.
    EXPECT_TRUE(m_spPopup->IsTouchIsInsideOneTouchCloseLayerItem(Obj("bpButtonWithdraw")));
    EXPECT_TRUE(m_spPopup->IsTouchIsInsideOneTouchCloseLayerItem(Obj("bp")));
    EXPECT_FALSE(m_spPopup->IsTouchIsInsideOneTouchCloseLayerItem(Obj("bpMoneyInPlayContainer")));
    EXPECT_FALSE(m_spPopup->IsTouchIsInsideOneTouchCloseLayerItem(nullptr));
    m_spPopup->CloseItemByOneTouchLayer();
    EXPECT_TRUE(m_spPopup->IsSliding());
}

// The slides end on the window's render thread (its own juggler) while the message thread shows, hides and asks
// the one-touch question: every flag and the tween are shared under the stage lock.
TEST_F(BalanceViewsTest, SlidesEndingOnTheRenderThreadWhileTheMessageThreadWorks)
{
    ASSERT_NE(m_upHarness->Build(BalancePopupDefinition(R"({"slideAnimationTime": 5})")), nullptr);
    // Uses the plain popup and not the test subclass, so its slides run on the window's juggler
    // and end on another thread.
    auto spPopup = std::make_shared<BalancePopup>();
    ASSERT_TRUE(m_upHarness->Bind(spPopup, "bp", nullptr));
    // Polls until the popup has the wanted visibility and no slide is running; both are needed,
    // because a popup sliding out still counts as visible. Asking the one-touch question in each
    // turn makes this thread read the shared state while the slide may be ending. The deadline
    // turns a slide that never ends into a failure instead of a hang.
    const auto waitFor = [&](bool bVisible) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (std::chrono::steady_clock::now() < deadline) {
            spPopup->IsTouchIsInsideOneTouchCloseLayerItem(Obj("bpHeaderContainer"));
            if (spPopup->GetVisible() == bVisible && !spPopup->IsSliding())
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    };
    for (int nRound = 0; nRound < 5; ++nRound) {
        ASSERT_TRUE(spPopup->Show(true));
        // Meets the slide at an arbitrary point and may restart it. The count at the end still
        // allows one opened notice for each round.
        spPopup->Show(true);
        ASSERT_TRUE(waitFor(true)) << nRound;
        ASSERT_TRUE(spPopup->Show(false));
        ASSERT_TRUE(waitFor(false)) << nRound;
    }
    // The slides post their notices from the render thread, so the queue is worked off before
    // counting: five rounds, five notices of each kind.
    Pump();
    EXPECT_EQ(Count(BalancePopup::ZRM_KTVPOKERLIB_BALANCE_POPUP_OPENED), 5u);
    EXPECT_EQ(Count(BalancePopup::ZRM_KTVPOKERLIB_BALANCE_POPUP_HIDDEN), 5u);
}

// A widget shown with its popup open goes with its stage's tree or after its stage: hiding itself then needs the
// stage, which is gone, so nothing is done.
TEST_F(BalanceViewsTest, AWidgetGoingWithOrAfterItsStageLeavesTheStageAlone)
{
    for (const bool bWithTheTree : {true, false}) {
        SCOPED_TRACE(bWithTheTree ? "released by the stage's tree" : "released after the stage");
        m_upHarness = std::make_unique<CViewHarnessModule>();
        MakeWidget();
        Post("", Widget::ZRM_KTVPOKERLIB_XMPP_USER_LOGGED_IN);
        // The open flag matters here, because it gives the widget's hiding a further step, the
        // request to close the popup.
        Post("", Widget::ZRM_KTVPOKERLIB_BALANCE_POPUP_OPENED);
        ASSERT_TRUE(m_spWidget->GetVisible());
        ASSERT_TRUE(m_spWidget->IsPopupOpen());
        if (bWithTheTree) {
            // The move leaves m_spWidget empty, so the widget's life now hangs on the keeper in
            // the stage's tree and the reset at the end of the loop has nothing to release.
            auto spKeeper = std::make_shared<CBalanceWidgetKeeper>(std::move(m_spWidget));
            libzarn::CStage* pStage = m_upHarness->Stage();
            // The window's render thread may be walking the tree, so the child is added under the
            // stage lock.
            pStage->Lock();
            pStage->AddChild(spKeeper, false);
            pStage->Unlock();
        }
        // In the first round this releases the tree and the widget along with it; in the second
        // the widget is still held and goes on the next line, when the stage no longer exists.
        // There is no check afterwards: the test passes by getting through both orders.
        m_upHarness.reset();
        m_spWidget.reset();
    }
}

} // namespace
