// The rebuy and add-on popup in the view harness over a test table: the modes and the requests of its buttons and
// of the table's availability notices, the multiplier slider, the price texts, the bust offer's countdown on the
// test clock, the buy-in allowance, one purchase per mode entry and tickets that never turn into money.

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/displayobj/text/ITextField.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/displayobject/sliders/CSlider.h"
#include "pokerlib/services/jurisdiction/IKtvPokerJurisdictionService.h"
#include "pokerlib/table/mtt/MttTableMessageIds.h"
#include "pokerlib/table/tournament/CKtvPokerMttRebuyAddonPopup.h"
#include "pokerlib/tests/support/CFakeJurisdictionService.h"
#include "pokerlib/tests/support/CFakeOneWindowModeManager.h"
#include "pokerlib/tests/platform/support/CHeadlessFrames.h"
#include "pokerlib/tests/platform/support/CHeadlessWindows.h"
#include "pokerlib/tests/support/CFrameworkSuite.h"
#include "pokerlib/tests/support/CRequestRecorder.h"
#include "pokerlib/tests/support/CScopedDefaultLocalizer.h"
#include "pokerlib/tests/support/CViewHarnessModule.h"
#include "pokerlib/tests/table/tournament/support/CRebuyTestTable.h"
#include "pokerlib/tests/table/tournament/support/CTournamentPopupsDatabase.h"
#include "pokerlib/tests/table/tournament/support/TournamentPopupDefinitions.h"
#include "pokerlib/utils/CDateTimeUtil.h"

namespace mttrebuyaddonpopuptest {

using namespace ktvpokerlib;
using Popup = CKtvPokerMttRebuyAddonPopup;
using Jurisdiction = IKtvPokerJurisdictionService;
using ktvpokertest::CRebuyTestTable;

// The fixed clock starts at this second and Offer stamps its offers with it, so the time left is
// the time-out minus however far a test moves the clock: 90 s seen at NOW + 25 leaves 65 s, shown
// as 1:05.
constexpr int64_t NOW = 1'800'000'000;
// Price of one rebuy or add-on. The expected texts are multiples of it, so a count of 4 reads
// $4000; changing it breaks the literal strings in the tests.
constexpr int64_t COST = 1000;
// The portrait orientation, which only the orientation calls reach on the desktop.
constexpr auto kPortrait = static_cast<libzarn::IDevice::eDeviceOrientation>(1);

CKtvVariant Json(const std::string& strJson)
{
    return ktvpokertest::CViewHarnessModule::DefinitionValue(strJson);
}

// The popup is given a pointer to m_table, so a test steers it by changing the table's fields and
// then calling Show or posting a notice. An offer in m_table opens nothing by itself: bRebuy or
// bAddon must be set as well.
class MttRebuyAddonPopupTest : public ktvpokertest::CFrameworkSuite {
protected:
    void SetUp() override
    {
        // Clock, database and service query are in place before the harness exists, and so before
        // a test can build a popup that reads them.
        CFrameworkSuite::SetUp();
        CDateTimeUtil::SetFixedTime(NOW);
        CKtvPokerLibApplicationFactory::SetAppDatabase(m_spDatabase);
        // The flag is read at the time of the query, not here, so a test can still switch the
        // jurisdiction service on after SetUp. The lambda captures the fixture, which is why
        // TearDown resets the factory while the fixture is still alive.
        CKtvPokerLibApplicationFactory::SetServiceQuery([this](const char* pszIID, void** ppService) {
            if (m_bWithJurisdiction && std::string(pszIID) == Jurisdiction::IID) {
                *ppService = static_cast<Jurisdiction*>(&m_jurisdiction);
                return true;
            }
            return false;
        });
        // {0} is filled in by the popup. The chips label gets the number together with its unit,
        // so "get {0}" comes out as "get 5000 chips".
        m_localizer.Labels({{"table.dialogs.tournamentRebuy.brokeShort", "Rebuy {0}"},
                            {"table.dialogs.tournamentRebuy.addonShort", "Add-on {0}"},
                            {"table.dialogs.tournamentRebuy.chips", "get {0}"},
                            {"table.dialogs.tournamentRebuy.timeLeft", "left {0}"},
                            {"realityCheck.message.genericError", "Compliance failed"}});
        // The default pair is a bust rebuy (type 2, with a 90 s time-out) and a plain add-on.
        // Tests that need another kind overwrite these before Open.
        m_table.rebuy = Offer(2, 0);
        m_table.addon = Offer(0, 1);
        m_upHarness = std::make_unique<ktvpokertest::CViewHarnessModule>();
        ASSERT_TRUE(m_upHarness->IsUp());
    }
    void TearDown() override
    {
        // The popup goes first because it is bound to objects of the harness; the factory is reset
        // after both, when no popup is left to ask it for the database or a service.
        m_spPopup.reset();
        m_upHarness.reset();
        CKtvPokerLibApplicationFactory::Reset();
        CDateTimeUtil::SetFixedTime(0);
    }
    // One structure serves both offers, so callers pass 0 for the kind they do not mean: Offer(2,
    // 0) is a rebuy, Offer(0, 1) an add-on. Just type 2 gets a time-out here; a test that wants
    // one on a plain rebuy sets nRebuyTimeout itself. The rake is a part of llCost, not an
    // addition to it.
    static SMttTableRebuyAddonData Offer(int32_t nRebuy, int32_t nAddon, int32_t nMax = 1, int64_t nRake = 0)
    {
        SMttTableRebuyAddonData offer;
        offer.nRebuyType = nRebuy;
        offer.nAddonType = nAddon;
        offer.llCost = COST;
        offer.llRake = nRake;
        offer.nChips = 5000;
        offer.nMaxMultiplier = nMax;
        offer.nRebuyTimeout = nRebuy == 2 ? 90 : 0;
        offer.uReceivedAt = NOW;
        return offer;
    }
    void Record(const std::string& strFunding = "")
    {
        // strFunding is spliced into the rules object behind the tags, so it has to begin with a
        // comma, as in `, "rebuyFunding": {...}`. Left empty, the key is absent, which the popup
        // reads as both payments allowed; an empty object means neither.
        m_spDatabase->m_tournaments.Update(
            Json(R"({"trid": 77, "rules": {"tname": "Cup", "tournamentTags": ["mtt"])" + strFunding + "}}"), "rules", 0);
    }
    void Tickets(int nCount)
    {
        // Builds tickets numbered from 301, so Tickets(2) yields 301 and 302, the numbers expected
        // in the request. They name tournament 77, the one Record stores, and are worth COST.
        // Tickets(0) writes an empty list, which is how a test takes tickets away again.
        std::string str = R"({"tourtickets": [)";
        for (int i = 0; i < nCount; ++i)
            str += std::string(i ? "," : "") + "[" + std::to_string(301 + i) + R"(,"T",)" +
                   std::to_string(NOW + 86400) + "," + std::to_string(COST) +
                   R"(,{"tags":["mtt"],"trnids":[77]},"active",1735689600])";
        m_spDatabase->m_tourTickets.Update(Json(str + "]}"), false);
    }
    // A fresh database and harness: a tournament record keeps every key it was ever given.
    void NewDatabase()
    {
        // Callers reset m_spPopup before coming here, in the same order as TearDown, since the old
        // popup is bound to the harness replaced on this line. They then have to call MakePopup,
        // Record and Tickets again, as nothing carries over.
        m_upHarness = std::make_unique<ktvpokertest::CViewHarnessModule>();
        m_spDatabase = std::make_shared<ktvpokertest::CTournamentPopupsDatabase>();
        CKtvPokerLibApplicationFactory::SetAppDatabase(m_spDatabase);
    }
    void MakePopup(bool bPayment = true)
    {
        // The popup's objects are built under the name "rb", the prefix that Object and Post put
        // before a suffix. A failed ASSERT in this helper leaves the helper alone, not the calling
        // test.
        ASSERT_NE(m_upHarness->Build(ktvpokertest::RebuyPopupDefinition("rb", bPayment)), nullptr);
        m_spPopup = std::make_shared<Popup>(&m_table);
        ASSERT_TRUE(m_upHarness->Bind(m_spPopup, "rb", nullptr));
    }
    void Open()
    {
        // Show must succeed here, so a popup still open from an earlier case fails the test; the
        // table-driven tests that reuse one popup therefore end a case with Show(false). Pump then
        // delivers what showing has posted.
        ASSERT_TRUE(m_spPopup->Show(true));
        ASSERT_TRUE(m_upHarness->Pump());
    }
    libzarn::IDisplayObject* Object(const std::string& strSuffix) const
    {
        // An empty suffix names the popup's root, "rb". The pointer is borrowed and is good just
        // as long as the harness keeps the object.
        return m_upHarness->Find("rb" + strSuffix).get();
    }
    std::string Text(const char* pszSuffix) const
    {
        auto* pField = static_cast<libzarn::ITextField*>(
            Object(pszSuffix)->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_TEXT_FIELD));
        return pField ? std::string(pField->GetText().c_str()) : "<none>";
    }
    bool Shown(const char* pszSuffix) const { return Object(pszSuffix)->GetVisible(); }
    void Post(const std::string& strSuffix, int nId, const CKtvVariant& data = CKtvVariant())
    {
        // Unlike in Object, an empty suffix does not mean the root "rb" here: the harness gets an
        // empty name. A message meant for the root itself has to be posted through Find("rb"), as
        // the unlock in the double click test is.
        m_upHarness->Post(strSuffix.empty() ? "" : "rb" + strSuffix, nId, data);
        ASSERT_TRUE(m_upHarness->Pump());
    }
    // A notice of the table, posted to the stage as the table posts to its own.
    void TableNotice(int nId, bool bValue)
    {
        // Set the table's flags before calling this: the popup is expected to act on the notice
        // together with what m_table says at that moment.
        m_upHarness->Window()->PostDisplayObjectMessage(m_upHarness->Stage()->GetSelfDisplayObjectPtr(), nId,
                                                        CKtvVariant(bValue));
        ASSERT_TRUE(m_upHarness->Pump());
    }
    // The message is addressed to the button object, not to a screen position. Tests also send it
    // to a disabled button to check that no request goes out.
    void Click(const char* pszSuffix) { Post(pszSuffix, 514); }
    CSlider* Slider() const { return dynamic_cast<CSlider*>(Object("Slider")); }
    // The parameters come back as JSON text and are compared as whole strings, so the order of the
    // keys in the expected literals matters.
    std::vector<std::string> Requests(const char* pszAction) const { return m_requests.Params(pszAction); }

    ktvpokertest::CScopedDefaultLocalizer m_localizer;
    std::shared_ptr<ktvpokertest::CTournamentPopupsDatabase> m_spDatabase =
        std::make_shared<ktvpokertest::CTournamentPopupsDatabase>();
    ktvpokertest::CFakeJurisdictionService m_jurisdiction;
    bool m_bWithJurisdiction = false;
    ktvpokertest::CRequestRecorder m_requests;
    // Declared before m_spPopup, and so destroyed after it, because the popup keeps working
    // through a pointer to this table.
    CRebuyTestTable m_table;
    std::unique_ptr<ktvpokertest::CViewHarnessModule> m_upHarness;
    std::shared_ptr<Popup> m_spPopup;
};

constexpr const char* kMoneyRebuy = R"({"buyInType":"real","instance":"inst1","multiplier":1,"tid":5})";
// Declining goes out under the same action as buying, "mttrebuy"; the null buyInType and the
// absent multiplier tell the two apart.
constexpr const char* kDecline = R"({"buyInType":null,"instance":"inst1","tid":5})";

TEST_F(MttRebuyAddonPopupTest, ModesAndRequestsFollowTheButtonsAndTheTablesNotices)
{
    // The popup can stand in three modes: 0 hidden, 1 rebuy, 2 add-on. A rebuy that is bought,
    // closed or withdrawn gives way to an offered add-on, and without one the popup hides. Closing
    // a bust rebuy (type 2) also sends a decline, while closing a plain one (type 1) sends
    // nothing.
    enum eAction { CLOSE, BUY, REBUY_ON, REBUY_OFF, ADDON_OFF };
    struct SCase {
        const char* pszName;
        int32_t nRebuyKind, nAddonKind;
        bool bRebuy, bAddon;
        eAction eDo;
        // What the table says after the action (availability notices change it first).
        std::vector<std::string> vecRebuys, vecAddons;
        int32_t nMode;
        bool bShown;
    } const cases[] = {
        {"close a bust rebuy: declined, hidden", 2, 0, true, false, CLOSE, {kDecline}, {}, 0, false},
        {"close a plain rebuy: nothing sent", 1, 0, true, false, CLOSE, {}, {}, 0, false},
        {"close a bust rebuy with an add-on: declined, add-on", 2, 1, true, true, CLOSE, {kDecline}, {}, 2, true},
        {"close the add-on: hidden, nothing sent", 0, 1, false, true, CLOSE, {}, {}, 0, false},
        {"buy a rebuy: sent, hidden", 2, 0, true, false, BUY, {kMoneyRebuy}, {}, 0, false},
        {"buy a rebuy with an add-on: the add-on next", 1, 1, true, true, BUY, {kMoneyRebuy}, {}, 2, true},
        {"buy the add-on during a bust rebuy: declined first", 2, 1, true, true, REBUY_OFF, {}, {}, 2, true},
        {"rebuy ends without add-on: hidden", 1, 0, true, false, REBUY_OFF, {}, {}, 0, false},
        {"rebuy comes back in add-on mode: rebuy", 1, 1, false, true, REBUY_ON, {}, {}, 1, true},
        {"rebuy stays in rebuy mode: nothing", 1, 0, true, false, REBUY_ON, {}, {}, 1, true},
        {"add-on ends in add-on mode: hidden", 0, 1, false, true, ADDON_OFF, {}, {}, 0, false},
        {"add-on ends in rebuy mode: rebuy stays", 1, 1, true, true, ADDON_OFF, {}, {}, 1, true},
        {"disabled rebuys, add-on offered: add-on", 3, 1, false, true, BUY,
         {}, {R"({"buyInType":"real","instance":"inst1","multiplier":1,"tid":5})"}, 0, false},
    };
    // One popup serves all the cases, so this also checks that nothing leaks between them: the
    // case that buys a rebuy and hides is followed by another that has to be able to buy at once.
    MakePopup();
    // With no funding entry and no tickets stored, the popup pays with money, hence "real" in the
    // expected requests.
    Record();
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.pszName);
        m_requests.Clear();
        m_table.rebuy = Offer(c.nRebuyKind, 0);
        m_table.addon = Offer(0, c.nAddonKind);
        m_table.bRebuy = c.bRebuy;
        m_table.bAddon = c.bAddon;
        Open();
        switch (c.eDo) {
        case CLOSE: Click("ButtonClose"); break;
        case BUY: Click("ButtonBuyIn"); break;
        case REBUY_ON:
            // The flag changes before the notice, as it would at a real table. In add-on mode this
            // brings the popup back to the rebuy; in rebuy mode it changes nothing.
            m_table.bRebuy = true;
            TableNotice(ZRM_KTVPOKERLIB_MTT_REBUY_ADDON_STATE, true);
            break;
        case REBUY_OFF:
            // With an add-on on offer the popup moves on to mode 2, and nothing is sent, not even
            // for a bust rebuy: the table ended it, not the player.
            m_table.bRebuy = false;
            TableNotice(ZRM_KTVPOKERLIB_MTT_REBUY_ADDON_STATE, false);
            break;
        case ADDON_OFF:
            m_table.bAddon = false;
            TableNotice(ZRM_KTVPOKERLIB_MTT_REBUY_ADDON_SHOW, false);
            break;
        }
        EXPECT_EQ(Requests("mttrebuy"), c.vecRebuys);
        EXPECT_EQ(Requests("mttaddon"), c.vecAddons);
        EXPECT_EQ(m_spPopup->GetMode(), c.nMode);
        // The popup's own state and the visibility of its root object are checked separately,
        // since they could drift apart.
        EXPECT_EQ(m_spPopup->GetVisible(), c.bShown);
        EXPECT_EQ(Shown(""), c.bShown);
        // Cases that end shown would make the next Open fail; for those already hidden this call
        // changes nothing the test depends on.
        m_spPopup->Show(false);
    }
}

TEST_F(MttRebuyAddonPopupTest, TheAddonBoughtDuringABustRebuyDeclinesTheRebuyFirst)
{
    // The popup opens on the bust rebuy and the notice moves it to the add-on. Then bRebuy is set
    // again without a notice, so the mode stays at add-on while the table still reports an open
    // rebuy. Buying now has to send the decline as well as the add-on request.
    MakePopup();
    Record();
    m_table.rebuy = Offer(2, 0);
    m_table.bRebuy = true;
    m_table.bAddon = true;
    Open();
    m_table.bRebuy = false;
    TableNotice(ZRM_KTVPOKERLIB_MTT_REBUY_ADDON_STATE, false);
    ASSERT_EQ(m_spPopup->GetMode(), Popup::MODE_ADDON);
    // The rebuy is still open at the server: the add-on declines it first.
    m_table.bRebuy = true;
    Click("ButtonBuyIn");
    EXPECT_EQ(Requests("mttrebuy"), std::vector<std::string>{kDecline});
    EXPECT_EQ(Requests("mttaddon").size(), 1u);
    EXPECT_FALSE(m_spPopup->GetVisible());
}

TEST_F(MttRebuyAddonPopupTest, ShowingNeedsAnOfferAndAnnouncesItself)
{
    // SetUp has already filled in both offers, yet the first Show fails because neither flag is
    // set. That failed attempt must not announce anything either, or the count of shown messages
    // below would be 2.
    MakePopup();
    EXPECT_FALSE(m_spPopup->Show(true)) << "neither a rebuy nor an add-on";
    m_table.bAddon = true;
    Open();
    EXPECT_EQ(m_spPopup->GetMode(), Popup::MODE_ADDON);
    EXPECT_EQ(m_upHarness->Posted(ZRM_KTVPOKERLIB_MTT_REBUY_ADDON_POPUP_SHOWN).size(), 1u);
    EXPECT_FALSE(m_spPopup->Show(true)) << "already shown";
    m_spPopup->Show(false);
    ASSERT_TRUE(m_upHarness->Pump());
    EXPECT_EQ(m_upHarness->Posted(ZRM_KTVPOKERLIB_MTT_REBUY_ADDON_POPUP_HIDDEN).size(), 1u);
    // Hiding also clears the table's call for attention; the payload names the table instance so
    // that a listener can tell which one is meant.
    const auto vecCleared = m_upHarness->Posted(ZRM_KTVPOKERLIB_TABLE_ATTENTION_CLEARED);
    ASSERT_EQ(vecCleared.size(), 1u);
    EXPECT_EQ(std::string(vecCleared[0].payload.AsString().c_str()), "inst1");
}

TEST_F(MttRebuyAddonPopupTest, TheSliderFollowsTheMaximumAndTheTickets)
{
    // The limit is the offer's maximum when paying with money and the smaller of that maximum and
    // the tickets held when paying with tickets: min(5, 3) gives "3x". At a limit of 1, as with
    // min(5, 1), there is nothing to choose, so the slider is hidden and the count is 1.
    struct SCase {
        const char* pszName;
        int32_t nMax;
        int nTickets;
        bool bTickets; // paying with tickets after the switch
        bool bSlider;
        const char* pszMax;
    } const cases[] = {
        {"maximum 1", 1, 0, false, false, ""},
        {"money, maximum 5", 5, 0, false, true, "5x"},
        {"tickets fewer than the maximum", 5, 3, true, true, "3x"},
        {"one ticket", 5, 1, true, false, ""},
        {"money with tickets held", 5, 3, false, true, "5x"},
    };
    MakePopup();
    Record();
    m_table.bRebuy = true;
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.pszName);
        m_table.rebuy = Offer(1, 0, c.nMax);
        Tickets(c.nTickets);
        Open();
        // With tickets held the popup starts out paying with them, so the cash button has to be
        // pressed to see the limit for money.
        Click(c.bTickets ? "PaymentMethodTicketButton" : "PaymentMethodCashButton");
        EXPECT_EQ(m_spPopup->IsPayingWithMoney(), !c.bTickets);
        EXPECT_EQ(Shown("SliderContainer"), c.bSlider);
        if (c.bSlider) {
            EXPECT_EQ(Text("TextMaxCounterValue"), c.pszMax);
            EXPECT_EQ(Text("TextMinCounterValue"), "1x");
        } else {
            EXPECT_EQ(m_spPopup->GetCount(), 1);
        }
        m_spPopup->Show(false);
    }
}

TEST_F(MttRebuyAddonPopupTest, SwitchingToFewerTicketsLowersTheCountAndTheRequestCarriesThem)
{
    // Money allows a count of 4 under the maximum of 5, priced at 4 x 1000 = $4000. Changing to
    // tickets with two held cuts the count to min(4, 2) = 2, and the request then lists exactly
    // those two ticket numbers next to multiplier 2.
    MakePopup();
    Record();
    m_table.bRebuy = true;
    m_table.rebuy = Offer(1, 0, 5);
    Tickets(2);
    Open();
    Click("PaymentMethodCashButton");
    Post("Slider", Popup::ZRM_KTVPOKERLIB_MTT_REBUY_SLIDER_MOVED, CKtvVariant(4LL));
    EXPECT_EQ(m_spPopup->GetCount(), 4);
    EXPECT_EQ(Text("InputValueText"), "$4000");
    Click("PaymentMethodTicketButton");
    EXPECT_EQ(m_spPopup->GetCount(), 2) << "no more than the tickets held";
    Click("ButtonBuyIn");
    EXPECT_EQ(Requests("mttrebuy"), std::vector<std::string>{
                                        R"({"buyInType":"ticket","instance":"inst1","multiplier":2,"ticketId":[301,302],"tid":5})"});
}

TEST_F(MttRebuyAddonPopupTest, ARebuyComingBackWhileTheSliderStandsAtThreeStartsAgainAtOne)
{
    // The count belongs to the mode it was chosen in. Three add-ons picked on the slider must not
    // turn into three rebuys when the rebuy returns, so the change of mode sets the count, the
    // slider and the price back to one.
    MakePopup();
    Record();
    m_table.bAddon = true;
    m_table.addon = Offer(0, 1, 5);
    m_table.rebuy = Offer(1, 0, 5);
    Open();
    Post("Slider", Popup::ZRM_KTVPOKERLIB_MTT_REBUY_SLIDER_MOVED, CKtvVariant(3LL));
    ASSERT_EQ(m_spPopup->GetCount(), 3);
    m_table.bRebuy = true;
    TableNotice(ZRM_KTVPOKERLIB_MTT_REBUY_ADDON_STATE, true);
    EXPECT_EQ(m_spPopup->GetMode(), Popup::MODE_REBUY);
    EXPECT_EQ(m_spPopup->GetCount(), 1);
    EXPECT_EQ(Slider()->GetValue(), 1);
    EXPECT_EQ(Text("InputValueText"), "$1000");
}

TEST_F(MttRebuyAddonPopupTest, SliderValuesOutsideTheRangeAreBounded)
{
    MakePopup();
    Record();
    m_table.bRebuy = true;
    m_table.rebuy = Offer(1, 0, 4);
    Open();
    // Values are held between 1 and the maximum of 4. INT64_MAX shows that the bounding must come
    // before any narrowing to int: its low 32 bits read as -1, which would end up as 1 instead of
    // 4.
    for (const auto& [nValue, nCount] : std::vector<std::pair<long long, int>>{{0, 1}, {-7, 1}, {9, 4}, {INT64_MAX, 4}}) {
        Post("Slider", Popup::ZRM_KTVPOKERLIB_MTT_REBUY_SLIDER_MOVED, CKtvVariant(nValue));
        EXPECT_EQ(m_spPopup->GetCount(), nCount) << nValue;
    }
}

TEST_F(MttRebuyAddonPopupTest, PricesShowTheRakeOnlyWhenThereIsOne)
{
    // The rake is split out of the price, not added, and both parts grow with the count. At 3 with
    // a rake of 100 the total is 3000, the rake 300 and the remainder 2700. With a rake of 0 the
    // bracket is left out.
    struct SCase {
        int32_t nRebuy, nAddon;
        int64_t nRake;
        long long nCount;
        const char* pszOperation;
        const char* pszChips;
    } const cases[] = {
        {1, 0, 0, 1, "Rebuy $1000", "get 5000 chips"},
        {1, 0, 100, 1, "Rebuy $1000($900 + $100)", "get 5000 chips"},
        {1, 0, 100, 3, "Rebuy $3000($2700 + $300)", "get 15000 chips"},
        {0, 1, 0, 2, "Add-on $2000", "get 10000 chips"},
        {0, 1, 250, 1, "Add-on $1000($750 + $250)", "get 5000 chips"},
    };
    MakePopup();
    Record();
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.pszOperation);
        m_table.bRebuy = c.nRebuy != 0;
        m_table.bAddon = c.nAddon != 0;
        m_table.rebuy = Offer(c.nRebuy, 0, 5, c.nRake);
        m_table.addon = Offer(0, c.nAddon, 5, c.nRake);
        Open();
        // Posted for a count of 1 too, so the cases take the same path through the slider's
        // message.
        Post("Slider", Popup::ZRM_KTVPOKERLIB_MTT_REBUY_SLIDER_MOVED, CKtvVariant(c.nCount));
        EXPECT_EQ(Text("TextOperationInfo"), c.pszOperation);
        EXPECT_EQ(Text("TextChipsInfo"), c.pszChips);
        m_spPopup->Show(false);
    }
}

TEST_F(MttRebuyAddonPopupTest, HugeOffersSaturateInsteadOfOverflowing)
{
    MakePopup();
    Record();
    m_table.bRebuy = true;
    // Nine times INT64_MAX does not fit into 64 bits, so the price stays at INT64_MAX. The rake of
    // INT64_MIN adds a value that can be neither negated nor taken off the cost without overflow.
    // The chips, 9 x 2147483647 = 19327352823, fit into 64 bits but not into 32, so that product
    // has to be formed in the wider type.
    m_table.rebuy = Offer(1, 0, 9, INT64_MIN);
    m_table.rebuy.llCost = INT64_MAX;
    m_table.rebuy.nChips = INT32_MAX;
    Open();
    Post("Slider", Popup::ZRM_KTVPOKERLIB_MTT_REBUY_SLIDER_MOVED, CKtvVariant(9LL));
    EXPECT_EQ(Text("InputValueText"), "$" + std::to_string(INT64_MAX));
    EXPECT_EQ(Text("TextChipsInfo"), "get " + std::to_string(9LL * INT32_MAX) + " chips");
}

TEST_F(MttRebuyAddonPopupTest, TheBustOffersCountdownRunsOnTheServerClock)
{
    MakePopup();
    Record();
    m_table.bRebuy = true;
    // The popup works out the time left from the clock again at each 275 posted to the text, so
    // the test moves the clock first and posts afterwards; moving the clock alone changes nothing
    // on the screen.
    m_table.rebuy = Offer(2, 0); // 90 s from NOW
    Open();
    EXPECT_TRUE(Shown("TextTimeLeft"));
    EXPECT_EQ(Text("TextTimeLeft"), "left 1:30");
    CDateTimeUtil::SetFixedTime(NOW + 25);
    Post("TextTimeLeft", 275);
    EXPECT_EQ(Text("TextTimeLeft"), "left 1:05");
    // At exactly 90 s the offer stands at 0:00 and is still open; it counts as run out from the
    // 91st second on.
    CDateTimeUtil::SetFixedTime(NOW + 90);
    Post("TextTimeLeft", 275);
    EXPECT_EQ(Text("TextTimeLeft"), "left 0:00");
    // Past the time-out: an add-on keeps the popup as it is until the table says otherwise.
    m_table.bAddon = true;
    CDateTimeUtil::SetFixedTime(NOW + 91);
    Post("TextTimeLeft", 275);
    EXPECT_TRUE(m_spPopup->GetVisible());
    EXPECT_EQ(m_spPopup->GetMode(), Popup::MODE_REBUY);
    // With the add-on gone too there is nothing left to wait for, so the next tick hides the
    // popup.
    m_table.bAddon = false;
    Post("TextTimeLeft", 275);
    EXPECT_FALSE(m_spPopup->GetVisible());
}

// A bust offer whose time ran out before the popup was asked for opens nothing, unless an add-on is offered too.
TEST_F(MttRebuyAddonPopupTest, ABustOfferAlreadyOutOpensNothingWithoutAnAddon)
{
    MakePopup();
    Record();
    m_table.bRebuy = true;
    m_table.rebuy = Offer(2, 0);
    // 90 s counted from NOW - 91 ended one second ago. Both the popup's state and its root object
    // must stay hidden after the refused Show.
    m_table.rebuy.uReceivedAt = NOW - 91;
    EXPECT_FALSE(m_spPopup->Show(true));
    EXPECT_FALSE(m_spPopup->GetVisible());
    EXPECT_FALSE(Object("")->GetVisible());
    m_table.rebuy.uReceivedAt = NOW - 90;
    Open();
    EXPECT_EQ(Text("TextTimeLeft"), "left 0:00") << "the last second still opens it";
    m_spPopup->Show(false);
    m_table.rebuy.uReceivedAt = NOW - 91;
    m_table.bAddon = true;
    // The add-on lets the popup open, but it starts in rebuy mode all the same, because the table
    // still has bRebuy set.
    Open();
    EXPECT_EQ(m_spPopup->GetMode(), Popup::MODE_REBUY);
}

TEST_F(MttRebuyAddonPopupTest, AReceiptTimeFromTheFutureShowsNoMoreThanTheTimeOut)
{
    MakePopup();
    Record();
    m_table.bRebuy = true;
    m_table.rebuy = Offer(2, 0);
    // The time left is capped at the time-out, here 90 s. The extreme value also catches a wrapped
    // sum: UINT64_MAX + 90 in unsigned 64-bit arithmetic is 89, which would make the offer look
    // long expired.
    m_table.rebuy.uReceivedAt = UINT64_MAX;
    Open();
    EXPECT_EQ(Text("TextTimeLeft"), "left 1:30");
}

TEST_F(MttRebuyAddonPopupTest, APlainRebuyWithATimeOutShowsAStillText)
{
    MakePopup();
    Record();
    m_table.bRebuy = true;
    m_table.rebuy = Offer(1, 0);
    // Offer gives type 1 no time-out, so it is set by hand: 60 s has to read 1:00 although this is
    // not a bust offer.
    m_table.rebuy.nRebuyTimeout = 60;
    Open();
    EXPECT_TRUE(Shown("TextTimeLeft"));
    EXPECT_EQ(Text("TextTimeLeft"), "left 1:00");
}

TEST_F(MttRebuyAddonPopupTest, FundingDecidesThePaymentAndTheButton)
{
    // Without a funding entry both payments are allowed: tickets are preferred when held, and the
    // choice appears only then. With tickets alone allowed and none held, the button is disabled
    // and the note about missing tickets shows. An entry that allows neither, or is not an object,
    // ends the same way. Numbers count as flags, so 1 allows and 0 forbids.
    struct SCase {
        const char* pszFunding;
        int nTickets;
        bool bMoney, bChoice, bEnabled, bNoTickets;
    } const cases[] = {
        {"", 0, true, false, true, false},
        {"", 2, false, true, true, false},
        {R"(, "rebuyFunding": {"real": true})", 2, true, false, true, false},
        {R"(, "rebuyFunding": {"ticket": true})", 0, false, false, false, true},
        {R"(, "rebuyFunding": {"ticket": true})", 1, false, false, true, false},
        {R"(, "rebuyFunding": {})", 0, false, false, false, true},
        {R"(, "rebuyFunding": "x")", 0, false, false, false, true},
        {R"(, "rebuyFunding": {"real": 1, "ticket": 0})", 2, true, false, true, false},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(std::string(c.pszFunding) + " tickets " + std::to_string(c.nTickets));
        // The popup has to go before NewDatabase replaces the harness. A fresh database is needed
        // because a funding entry from an earlier case would otherwise remain in the record.
        m_spPopup.reset();
        NewDatabase();
        MakePopup();
        Record(c.pszFunding);
        Tickets(c.nTickets);
        m_table.bRebuy = true;
        m_table.rebuy = Offer(1, 0);
        Open();
        EXPECT_EQ(m_spPopup->IsPayingWithMoney(), c.bMoney);
        EXPECT_EQ(Shown("PaymentMethodSubLayout"), c.bChoice);
        EXPECT_EQ(Object("ButtonBuyIn")->GetEnabled(), c.bEnabled);
        EXPECT_EQ(Shown("NoTicketsInfoContainer"), c.bNoTickets);
    }
}

TEST_F(MttRebuyAddonPopupTest, FundingEntriesReadAsFlags)
{
    // Money is bit 1 and tickets bit 2, so 3 means both and 2 tickets alone. A missing entry
    // (null) allows both, while an entry of the wrong type, such as a list, allows nothing.
    EXPECT_EQ(Popup::ReadFunding(nullptr), 3);
    const CKtvVariant both = Json(R"({"real": true, "ticket": true})");
    EXPECT_EQ(Popup::ReadFunding(&both), 3);
    const CKtvVariant ticket = Json(R"({"ticket": true, "real": false})");
    EXPECT_EQ(Popup::ReadFunding(&ticket), 2);
    const CKtvVariant list = Json(R"([1, 2])");
    EXPECT_EQ(Popup::ReadFunding(&list), 0);
    // 125 s is 2 x 60 + 5, with the seconds padded to two digits; a negative time gives an empty
    // text.
    EXPECT_EQ(Popup::MinutesText(125).c_str(), std::string("2:05"));
    EXPECT_EQ(Popup::MinutesText(-1).c_str(), std::string(""));
}

TEST_F(MttRebuyAddonPopupTest, ADoubleClickBuysOnceAndTheAddonOnlyAfterTheLock)
{
    // The same button buys the rebuy and then the add-on. Once the first click has moved the popup
    // to add-on mode, a second click already in the queue would buy an add-on, so a purchase locks
    // the button until the unlock message or a notice of the table arrives.
    MakePopup();
    Record();
    m_table.bRebuy = true;
    m_table.bAddon = true;
    m_table.rebuy = Offer(1, 0);
    Open();
    // Both clicks in one drain: the second meets the add-on mode with its button still disabled.
    m_upHarness->Post("rbButtonBuyIn", 514);
    m_upHarness->Post("rbButtonBuyIn", 514);
    ASSERT_TRUE(m_upHarness->Pump());
    EXPECT_EQ(Requests("mttrebuy").size(), 1u);
    EXPECT_TRUE(Requests("mttaddon").empty()) << "no add-on the player did not choose";
    EXPECT_EQ(m_spPopup->GetMode(), Popup::MODE_ADDON);
    EXPECT_TRUE(m_spPopup->IsBuyLocked());
    EXPECT_FALSE(Object("ButtonBuyIn")->GetEnabled());
    // The lock's end (the delay's post to the root) enables the add-on.
    m_upHarness->Window()->PostDisplayObjectMessage(m_upHarness->Find("rb"), Popup::ZRM_KTVPOKERLIB_MTT_REBUY_BUY_UNLOCK,
                                                    CKtvVariant());
    // The message is posted by hand, so the test does not have to wait for the delay.
    ASSERT_TRUE(m_upHarness->Pump());
    EXPECT_FALSE(m_spPopup->IsBuyLocked());
    EXPECT_TRUE(Object("ButtonBuyIn")->GetEnabled());
    Click("ButtonBuyIn");
    EXPECT_EQ(Requests("mttaddon").size(), 1u);
}

TEST_F(MttRebuyAddonPopupTest, TwoClicksOnTheDrawnButtonBuyOnce)
{
    // The same double click, this time through the window at a screen position instead of straight
    // to the button object. The pixel check proves that the point lies on the drawn button;
    // without it, clicks that hit nothing could hide the reason for a failure.
    MakePopup();
    Record();
    m_table.bRebuy = true;
    m_table.bAddon = true;
    m_table.rebuy = Offer(1, 0);
    Open();
    const std::optional<ktvpokertest::SPresentedFrame> shown = ktvpokertest::PresentRootWindow();
    ASSERT_TRUE(shown.has_value());
    ASSERT_EQ(shown->Rgb(250, 210), (std::array<uint8_t, 3>{0, 200, 0})) << "the buy button is drawn there";
    // Both clicks reach the window before the next frame, as a double click does.
    for (int i = 0; i < 2; ++i)
        ktvpokertest::CHeadlessWindows::UserClick(m_upHarness->Window(), libzarn::TPoint<int>(250, 210));
    ASSERT_TRUE(ktvpokertest::PresentRootWindow().has_value());
    ASSERT_TRUE(m_upHarness->Pump());
    EXPECT_EQ(Requests("mttrebuy").size(), 1u);
    EXPECT_TRUE(Requests("mttaddon").empty());
    EXPECT_EQ(m_spPopup->GetMode(), Popup::MODE_ADDON);
}

TEST_F(MttRebuyAddonPopupTest, AnAvailabilityNoticeEndsTheBuyLock)
{
    // The lock guards against a leftover click, but a notice changes what is on offer, so the
    // button is freed without waiting for the delay. This is checked in both directions: staying
    // on the add-on when the rebuy ends, and going back to a rebuy that is offered again.
    MakePopup();
    Record();
    m_table.bRebuy = true;
    m_table.bAddon = true;
    m_table.rebuy = Offer(1, 0);
    Open();
    Click("ButtonBuyIn");
    ASSERT_TRUE(m_spPopup->IsBuyLocked());
    m_table.bRebuy = false;
    TableNotice(ZRM_KTVPOKERLIB_MTT_REBUY_ADDON_STATE, false);
    EXPECT_FALSE(m_spPopup->IsBuyLocked());
    EXPECT_TRUE(Object("ButtonBuyIn")->GetEnabled());
    // A rebuy offered again while the add-on's purchase is locked: the rebuy's button is free at once.
    Click("ButtonBuyIn");
    ASSERT_FALSE(m_spPopup->GetVisible()) << "the add-on was bought";
    m_table.bRebuy = true;
    // Opening again starts without the lock of the add-on purchase just made, so the next click
    // buys the rebuy and locks anew.
    Open();
    Click("ButtonBuyIn");
    ASSERT_TRUE(m_spPopup->IsBuyLocked());
    TableNotice(ZRM_KTVPOKERLIB_MTT_REBUY_ADDON_STATE, true);
    EXPECT_EQ(m_spPopup->GetMode(), Popup::MODE_REBUY);
    EXPECT_FALSE(m_spPopup->IsBuyLocked());
    EXPECT_TRUE(Object("ButtonBuyIn")->GetEnabled());
}

TEST_F(MttRebuyAddonPopupTest, TicketsThatVanishNeverBecomeAMoneyPurchase)
{
    // The tickets are looked up again at the click. When the ones shown are gone, that click sends
    // nothing and just updates the popup: to money where it is allowed, otherwise to a disabled
    // button. The player is thus not charged for something the popup did not show when it was
    // pressed.
    struct SCase {
        const char* pszFunding;
        bool bMoneyAfter;
        std::vector<std::string> vecRequests;
    } const cases[] = {
        // Money allowed: the popup shows money and the next click buys with money, seen by the player.
        {"", true, {}},
        // Tickets only: the button goes disabled, nothing is sent.
        {R"(, "rebuyFunding": {"ticket": true})", false, {}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.pszFunding);
        m_spPopup.reset();
        NewDatabase();
        m_requests.Clear();
        MakePopup();
        Record(c.pszFunding);
        Tickets(1);
        m_table.bRebuy = true;
        m_table.rebuy = Offer(1, 0);
        Open();
        ASSERT_FALSE(m_spPopup->IsPayingWithMoney());
        // The ticket is used elsewhere; the click comes before the tickets notice.
        Tickets(0);
        Click("ButtonBuyIn");
        EXPECT_EQ(Requests("mttrebuy"), c.vecRequests);
        EXPECT_EQ(m_spPopup->IsPayingWithMoney(), c.bMoneyAfter);
        EXPECT_EQ(Object("ButtonBuyIn")->GetEnabled(), c.bMoneyAfter);
        EXPECT_TRUE(m_spPopup->GetVisible());
        // The tickets notice arrives after the click has already brought the popup up to date, so
        // it must leave the button as it is.
        Post("", Popup::ZRM_KTVPOKERLIB_TOURNAMENT_TICKETS_UPDATED);
        EXPECT_EQ(Object("ButtonBuyIn")->GetEnabled(), c.bMoneyAfter);
    }
}

TEST_F(MttRebuyAddonPopupTest, WithoutThePaymentChoiceTicketsStillDecide)
{
    // This layout lacks the payment choice. With funding by ticket and none held, the popup still
    // must not fall back to money, so the button is disabled and a click sends nothing.
    MakePopup(false);
    Record(R"(, "rebuyFunding": {"ticket": true})");
    m_table.bRebuy = true;
    m_table.rebuy = Offer(1, 0);
    Open();
    EXPECT_FALSE(Object("ButtonBuyIn")->GetEnabled());
    Click("ButtonBuyIn");
    EXPECT_TRUE(Requests("mttrebuy").empty());
}

TEST_F(MttRebuyAddonPopupTest, TheAllowanceGatesTheButtonAndAnswersOnlyItsOwnRequest)
{
    // Set before Open, as the popup asks for the allowance when it is shown. While the answer is
    // "needed" the button stays disabled and the popup holds the number of its request; the fake
    // service hands out 41 first.
    m_bWithJurisdiction = true;
    m_jurisdiction.m_nAnswer = Jurisdiction::BUYIN_ALLOWANCE_NEEDED;
    MakePopup();
    Record();
    m_table.bRebuy = true;
    m_table.rebuy = Offer(2, 0);
    Open();
    EXPECT_FALSE(Object("ButtonBuyIn")->GetEnabled());
    ASSERT_EQ(m_spPopup->GetPendingRequestId(), 41);
    EXPECT_EQ(m_jurisdiction.m_nRequests, 1);
    // Another request's start and completion pass on; its own start asks for the check's popup.
    Post("", Jurisdiction::ZRM_KTVPOKERLIB_REALITY_CHECK_COMPLIANCE_STARTED, CKtvVariant(7LL));
    EXPECT_TRUE(m_upHarness->Posted(Popup::ZRM_KTVPOKERLIB_REALITY_CHECK_NL_REQUEST).empty());
    Post("", Jurisdiction::ZRM_KTVPOKERLIB_REALITY_CHECK_COMPLIANCE_STARTED, CKtvVariant(41LL));
    EXPECT_EQ(m_upHarness->Posted(Popup::ZRM_KTVPOKERLIB_REALITY_CHECK_NL_REQUEST).size(), 1u);
    // The answer changes before either completion arrives. A popup that asked again on the foreign
    // completion 7 would therefore enable its button, and the next check would catch it.
    m_jurisdiction.m_nAnswer = Jurisdiction::BUYIN_ALLOWED;
    Post("", Jurisdiction::ZRM_KTVPOKERLIB_REALITY_CHECK_COMPLIANCE_COMPLETED, CKtvVariant(7LL));
    EXPECT_FALSE(Object("ButtonBuyIn")->GetEnabled()) << "another request's completion";
    Post("", Jurisdiction::ZRM_KTVPOKERLIB_REALITY_CHECK_COMPLIANCE_COMPLETED, CKtvVariant(41LL));
    EXPECT_TRUE(Object("ButtonBuyIn")->GetEnabled());
    // Hiding drops the pending request once, through the root window.
    m_spPopup->Show(false);
    ASSERT_TRUE(m_upHarness->Pump());
    const auto vecDropped = m_upHarness->Posted(Jurisdiction::ZRM_KTVPOKERLIB_BUYIN_COMPLIANCE_REQUEST_DROPPED);
    ASSERT_EQ(vecDropped.size(), 1u);
    EXPECT_EQ(vecDropped[0].payload.AsInt64(), 41);
    EXPECT_EQ(m_spPopup->GetPendingRequestId(), 0);
}

TEST_F(MttRebuyAddonPopupTest, AComplianceFailureClosesThePopupAndShowsTheErrorOnlyForItsOwnRequest)
{
    // Two rounds on one popup. A failure closes it in both, but the error box is posted only when
    // the number is its own. Each Open makes a new request, 41 and then 42, so 7 is foreign in the
    // first round and 42 is its own in the second.
    m_bWithJurisdiction = true;
    m_jurisdiction.m_nAnswer = Jurisdiction::BUYIN_ALLOWANCE_NEEDED;
    MakePopup();
    Record();
    m_table.bRebuy = true;
    for (const auto& [nId, nBoxes] : std::vector<std::pair<long long, size_t>>{{7, 0}, {42, 1}}) {
        SCOPED_TRACE(nId);
        // Drops the messages of the round before, so that the number of boxes counted is this
        // round's alone.
        m_upHarness->ClearPosted();
        Open();
        Post("", Jurisdiction::ZRM_KTVPOKERLIB_REALITY_CHECK_COMPLIANCE_FAILED, CKtvVariant(nId));
        EXPECT_FALSE(m_spPopup->GetVisible());
        const auto vecBoxes = m_upHarness->Posted(Popup::ZRM_KTVPOKERLIB_SHOW_MODAL_MESSAGE_BOX);
        ASSERT_EQ(vecBoxes.size(), nBoxes);
        if (nBoxes) {
            EXPECT_EQ(std::string(vecBoxes[0].payload.GetFromMap("text")->AsString().c_str()), "Compliance failed");
        }
    }
}

TEST_F(MttRebuyAddonPopupTest, InTheOneWindowTheComplianceErrorGoesThroughItsManager)
{
    // When the factory can supply a one-window manager, the error goes to it by a direct call and
    // the message for a box must not be posted as well, or the player would see the error twice.
    auto spManager = std::make_shared<ktvpokertest::CFakeOneWindowModeManager>();
    CKtvPokerLibApplicationFactory::SetAppOneWindowModeManagerQuery([spManager] { return spManager; });
    m_bWithJurisdiction = true;
    m_jurisdiction.m_nAnswer = Jurisdiction::BUYIN_ALLOWANCE_NEEDED;
    MakePopup();
    Record();
    m_table.bRebuy = true;
    Open();
    Post("", Jurisdiction::ZRM_KTVPOKERLIB_REALITY_CHECK_COMPLIANCE_FAILED, CKtvVariant(41LL));
    EXPECT_FALSE(m_spPopup->GetVisible());
    EXPECT_EQ(spManager->Calls(), std::vector<std::string>{"ShowModalMessageBox Compliance failed"});
    EXPECT_TRUE(m_upHarness->Posted(Popup::ZRM_KTVPOKERLIB_SHOW_MODAL_MESSAGE_BOX).empty());
    // Takes the manager out again; until then the query's lambda holds a share of it.
    CKtvPokerLibApplicationFactory::SetAppOneWindowModeManagerQuery({});
}

TEST_F(MttRebuyAddonPopupTest, AnOrientationChangeRebindsTheNewStageAndKeepsTheCount)
{
    MakePopup();
    Record();
    m_table.bRebuy = true;
    m_table.rebuy = Offer(1, 0, 5);
    Open();
    Post("Slider", Popup::ZRM_KTVPOKERLIB_MTT_REBUY_SLIDER_MOVED, CKtvVariant(3LL));
    // The two calls come as a pair: the first hides the root on the old stage, the second binds to
    // the stage it is given and restores what was shown. The count of 3 has to survive and be
    // written back to the slider and the price, 3 x 1000.
    m_spPopup->OnBeforeOrientationChanged(kPortrait);
    EXPECT_FALSE(Shown(""));
    m_spPopup->OnOrientationChanged(kPortrait, m_upHarness->Stage());
    EXPECT_TRUE(Shown(""));
    EXPECT_EQ(m_spPopup->GetCount(), 3);
    EXPECT_EQ(Slider()->GetValue(), 3);
    EXPECT_EQ(Text("InputValueText"), "$3000");
}

} // namespace mttrebuyaddonpopuptest
