// The extra-multiplier round on a stage with its layout, the real queues, tickets, balance and token tables filled
// by their parsers: the offer by payment, buying and cancelling, the countdown, results counted once, state 5, the
// first hand, the blink sequence over many seeds and its key frames, and a turn during the result animation.

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "framework/app/CDevice.h"
#include "framework/app/CDisplayObjectsCreator.h"
#include "framework/app/FrameworkMessageIds.h"
#include "framework/displayobj/text/ITextField.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/CKtvPokerDBThread.h"
#include "pokerlib/displayobject/controls/CCheckBox2.h"
#include "pokerlib/table/state/CKtvPokerDataTableState.h"
#include "pokerlib/table/variants/zentrix/CZentrixExtraFeatureLottery.h"
#include "pokerlib/table/variants/zentrix/ZentrixDrawObjects.h"
#include "pokerlib/tests/support/CDisplayObjectStageFixture.h"
#include "pokerlib/tests/support/CScopedDefaultLocalizer.h"
#include "pokerlib/tests/table/variants/zentrix/support/ZentrixDrawLayout.h"
#include "pokerlib/tests/table/variants/zentrix/support/ZentrixExtraLayout.h"
#include "pokerlib/tests/ui/buyin/support/CSngBuyInDatabase.h"
#include "pokerlib/utils/CDateTimeUtil.h"
#include "pokerlib/utils/CKtvPokerCurrencyFormatter.h"
#include "shared/variant/CKtvObject.h"

namespace ktvpokertest {
namespace {

using namespace ktvpokerlib;
using Round = CZentrixExtraFeatureLottery;

// The fixed moment the tests run at, in seconds. Ticket expiry and the countdown are both set
// against it, so texts such as "0:06" come out the same on each run.
constexpr int64_t NOW = 1'800'000'000;
constexpr int32_t QUEUE = 77;
// The price of one extra round. The queue row carries it as its buy-in and the tickets carry the
// same amount, which is how a ticket comes to count for this round.
constexpr int64_t BUY_IN = 200;

// The round with its requests recorded instead of sent.
class CRecordingRound : public Round {
public:
    using Round::Round;
    // Replaces the sending step, so a test can read purchases (true) and declines (false) in
    // order. A ticket id of 0 stands for payment with money.
    void SendZentrixExtraCommand(bool bExtra, uint64_t uTicketId) override { vecSent.emplace_back(bExtra, uTicketId); }
    std::vector<std::pair<bool, uint64_t>> vecSent;
};

// Hands the round a table state owned by the test, so that a change of hand can be raised by
// dispatching the event on that state directly.
class CRoundTable : public CZentrixDrawTable {
public:
    CKtvPokerDataTableState* GetCurrentTableState() override { return &state; }
    CKtvPokerDataTableState state;
};

// Details of the draw or of a result: modes worth 100, 200, ...; the order ends with the drawn mode.
std::string Details(const std::vector<int>& vecOrder, bool bAvailable, int nTimes = -1, int nScreen = 10)
{
    // Mode i is worth (i + 1) * 100, so the order {1, 0, 2} draws mode 2 and yields 300, while {0,
    // 2, 1} draws mode 1 and yields 200. The prize pool figures in the tests follow from this.
    std::string strModes, strOrder;
    for (size_t i = 0; i < vecOrder.size(); ++i) {
        strModes += std::string(i ? "," : "") + R"({"value": )" + std::to_string((i + 1) * 100) + "}";
        strOrder += std::string(i ? "," : "") + std::to_string(vecOrder[i]);
    }
    // The key extraTimes is left out when nTimes is negative, which is the form used for an offer.
    // A result passes the number of the round it belongs to, counted from 1.
    return R"({"modeList": [)" + strModes + R"(], "eliminationOrder": [)" + strOrder +
           R"(], "extraAvailable": )" + (bAvailable ? "true" : "false") +
           R"(, "extraScreenTime": )" + std::to_string(nScreen) +
           R"(, "maximumExtraTimes": 3, "maximumExtraMultiplier": 50, "totalIntroTime": 3000)" +
           (nTimes >= 0 ? ", \"extraTimes\": " + std::to_string(nTimes) : std::string()) + "}";
}

// Holds what the round depends on: labels, database, formatter, table and definitions. A test
// normally calls SetTickets if it needs any, then Build, then Offer, and drives the round by
// clicks and table events.
class ZentrixExtraFeatureLotteryTest : public CDisplayObjectStageFixture {
protected:
    void SetUp() override
    {
        CDisplayObjectStageFixture::SetUp();
        // The check box type has to be known to the creator before a layout is built, because the
        // ticket button is later cast to CCheckBox2.
        libzarn::CBoss::GetInstance()->GetDisplayObjectsCreator()->Register(CCheckBox2::TYPE_NAME,
                                                                           CCheckBox2::CreateWithInit);
        CDateTimeUtil::SetFixedTime(NOW);
        // Short labels with placeholders make the arguments visible: "up to x{0} in {1}" shows
        // both the multiplier and the number of rounds that were filled in.
        m_localizer.Labels({{"zxExtraFeatureLottery.text.description", "up to x{0} in {1}"},
                            {"zxExtraFeatureLottery.text.currentPrizePool", "pool {0}"}});
        {
            const CKtvPokerDBThread::CScope scope;
            // The row's sngid equals the table's m_nSngId set below, 77, and that is how the round
            // finds its buy-in of 200. The tag "zx" also appears on the tickets.
            m_spDatabase->m_queues.Update(
                Json((R"({"sngid": )" + std::to_string(QUEUE) + R"(, "rules": {"buyIn": )" + std::to_string(BUY_IN) +
                      R"(, "type": "JPSNG", "tournamentType": "JPSNG", "tournamentTags": ["zx"], "game": "HoldEm"}})")
                         .c_str()),
                "rules");
        }
        CKtvPokerLibApplicationFactory::SetAppDatabase(m_spDatabase);
        m_spFormatter = std::make_shared<CKtvPokerCurrencyFormatter>(CKtvVariant());
        CKtvPokerLibApplicationFactory::SetPokerCurrencyFormatter(m_spFormatter);
        IKtvPokerTable::CPokerTableParameters params;
        params.m_nSngId = QUEUE;
        params.m_strInstance = "zx077";
        params.m_uTableId = 7701;
        params.m_strTableJid = "table@sandbox";
        // The instance name must be in the parameters before this call. Results and errors are
        // matched against "zx077", and the stop message carries it too.
        m_table.Initialize(nullptr, &params);
        m_definitions.SetParameter("xrConfig", Json(EXTRA_ROUND_CONFIG));
        m_definitions.SetParameter("xrDraw", Json(EXTRA_ROUND_DRAW_CONFIG));
    }
    void TearDown() override
    {
        // The round goes first, while the table, the database and the stage it works with still
        // exist. The shared factory, clock and orientation are put back afterwards so that nothing
        // leaks into the next test.
        m_upRound.reset();
        CKtvPokerLibApplicationFactory::Reset();
        CDateTimeUtil::SetFixedTime(0);
        libzarn::CDevice::SetDeviceOrientationForTesting(0);
        CDisplayObjectStageFixture::TearDown();
    }
    void Build(int nTiles = 4)
    {
        // The layout has to be on the stage before Create, because Find("xr") searches the stage.
        // The default of four tiles gives one for the draw itself, round 0, and one for each of
        // the three extra rounds.
        m_spStage->AddChild(libzarn::CBoss::GetInstance()->GetDisplayObjectsCreator()->CreateDisplayObjectFromDefWithChildren(
                                Json(ExtraRoundLayout(nTiles).c_str())),
                            false);
        m_upRound = std::make_unique<CRecordingRound>(&m_table);
        // A fixed seed makes the blink sequence repeat from run to run.
        m_upRound->SetRandomSeedForTests(3);
        ASSERT_TRUE(m_upRound->Create(Find("xr"), &m_definitions));
    }
    void SetTickets(int nCount)
    {
        // Ticket ids start at 91, so two tickets are 91 and 92. They share one expiry, a day after
        // NOW, and a count of 0 produces an empty list, with which a test can take the tickets
        // away again.
        std::string str = "{\"tourtickets\":[";
        for (int n = 1; n <= nCount; ++n)
            str += (n > 1 ? "," : "") + ("[" + std::to_string(90 + n) + ",\"T\"," + std::to_string(NOW + 86400) +
                                         "," + std::to_string(BUY_IN) +
                                         R"(,{"tags":["zx"],"trnids":[]},"active",1735689600])");
        m_spDatabase->m_tourTickets.Update(Json((str + "]}").c_str()), false);
    }
    // Prepared from the draw's details and started: the offer of the first extra round.
    void Offer(const std::string& strDetails = Details({1, 0, 2}, true))
    {
        // StartFeature refuses a round that was not prepared, so the order of these two calls
        // matters. With the default details mode 2 is drawn, and the pool starts at 300.
        ASSERT_TRUE(m_upRound->PreparePossibleRun(Json(strDetails.c_str())));
        ASSERT_TRUE(m_upRound->StartFeature(Json(strDetails.c_str())));
        ASSERT_EQ(m_upRound->GetCurrentState(), Round::STATE_WAITING_USER);
    }
    // Returns the handler's answer: 0 means the round consumed the click, -1 means it passes on to
    // others.
    int Click(const std::string& strId) { return m_upRound->OnMessage(Find(strId).get(), libzarn::ZRM_LCLICK_END, CKtvVariant()); }
    bool Result(const std::string& strDetails, const char* pszInstance = "zx077")
    {
        // The instance is a parameter so that a test can pose as another table. The return value
        // tells whether the event was consumed, not whether the result was accepted.
        CKtvVariant payload = Json(R"({"type": "jpsngextra"})");
        payload.AddToMap("instance", pszInstance);
        payload.AddToMap("lotteryDetails", Json(strDetails.c_str()));
        return m_upRound->HandleTableEvent(payload, "notify", "tour");
    }
    // The current tile's scale and then its colour blink end, as the stage would report them.
    void PlayResult()
    {
        // The played count already includes the round whose result is on show, so after the first
        // purchase this names tile 1. Tile 0 belongs to the draw.
        const std::string strTile = "xrZentgonAnimation" + std::to_string(m_upRound->GetExtraRoundsPlayed());
        ASSERT_EQ(m_upRound->OnMessage(Find(strTile).get(), libzarn::ZRM_ANIMATION_STOPPED, CKtvVariant()), 0);
        const Round::__SDisplayObjectsSet__* pSet = m_upRound->GetCurrentSet();
        const auto& tile = pSet->tiles[static_cast<size_t>(m_upRound->GetExtraRoundsPlayed())];
        // The colour blink follows the end of the scale animation, so it is checked only after the
        // first message. Ending the blink in turn is what lets the round leave its playing state.
        ASSERT_TRUE(tile.colorAnimation);
        EXPECT_TRUE(zentrixdraw::Anim(tile.colorAnimation)->IsPlaying());
        ASSERT_EQ(m_upRound->OnMessage(tile.colorAnimation.get(), libzarn::ZRM_ANIMATION_STOPPED, CKtvVariant()), 0);
    }
    std::shared_ptr<libzarn::IDisplayObject> Find(const std::string& strId) { return m_spStage->GetDisplayObjectPtr(strId); }
    bool Visible(const std::string& strId)
    {
        auto sp = Find(strId);
        return sp && sp->GetVisible();
    }
    std::string TextOf(const std::string& strId)
    {
        libzarn::ITextField* pText = zentrixdraw::Text(Find(strId));
        return pText ? pText->GetText().c_str() : "<none>";
    }
    // The count runs over the whole test and is not reset between steps, so later expectations
    // include the earlier messages.
    size_t Posted(int nId) { return m_window.Payloads(nId).size(); }
    void OfferAndBuy(int nTickets);
    // Formats with the same formatter the round obtains from the factory, so the expected texts do
    // not depend on how amounts are written.
    std::string Euro(int64_t llAmount) { return m_spFormatter->FormatEuro(llAmount, libzarn::FORMAT_AMOUNT_AUTO).c_str(); }

    CScopedDefaultLocalizer m_localizer;
    std::shared_ptr<CSngBuyInDatabase> m_spDatabase = std::make_shared<CSngBuyInDatabase>();
    std::shared_ptr<CKtvPokerCurrencyFormatter> m_spFormatter;
    CRoundTable m_table;
    CKtvObject m_definitions;
    // Declared last and therefore destroyed first, before the table and the definitions whose
    // addresses it was given.
    std::unique_ptr<CRecordingRound> m_upRound;
};

TEST_F(ZentrixExtraFeatureLotteryTest, CreateNeedsTheContainerItsConfigurationAndTheDrawsOne)
{
    m_spStage->AddChild(libzarn::CBoss::GetInstance()->GetDisplayObjectsCreator()->CreateDisplayObjectFromDefWithChildren(
                            Json(ExtraRoundLayout(4).c_str())),
                        false);
    // A local round is used instead of Build, since Build would already have called Create and
    // left no failing case to try.
    CRecordingRound round(&m_table);
    EXPECT_FALSE(round.Create(nullptr, &m_definitions));
    EXPECT_FALSE(round.Create(Find("xr"), nullptr));
    CKtvObject noDraw;
    // The configuration itself is present here, but it names a draw configuration that the
    // definitions do not hold, and that alone must make Create fail.
    noDraw.SetParameter("xrConfig", Json(R"({"zentrixLotteryConfigurationDefId": "missing"})"));
    EXPECT_FALSE(round.Create(Find("xr"), &noDraw));
    EXPECT_EQ(round.GetCurrentState(), Round::STATE_NONE);
    // Failed calls to Create leave the round in STATE_NONE, where even a good offer with ten
    // seconds to decide is refused.
    EXPECT_FALSE(round.PreparePossibleRun(Json(Details({0}, true).c_str())));
    ASSERT_TRUE(round.Create(Find("xr"), &m_definitions));
    EXPECT_FALSE(round.Create(Find("xr"), &m_definitions)) << "created once";
    EXPECT_EQ(round.GetCurrentState(), Round::STATE_IDLE);
    // A successful Create hides the container, and Show cannot bring it up while the round is
    // idle.
    EXPECT_FALSE(Visible("xr"));
    EXPECT_FALSE(round.Show(true));
    EXPECT_FALSE(round.StartFeature(Json(Details({1, 0, 2}, true).c_str()))) << "a round never prepared is refused";
    // None of the refusals above may reach the server, not even as a decline.
    EXPECT_TRUE(round.vecSent.empty());
}

TEST_F(ZentrixExtraFeatureLotteryTest, PreparingNeedsAnOfferAndADecisionTimeOfThreeSeconds)
{
    Build();
    struct SCase {
        const char* pszName;
        std::string strDetails;
        bool bPrepared;
        size_t nDeclines;
    };
    // Three seconds is the lowest accepted time: 2 is refused and 3 passes. An offer that is
    // refused for lack of time is declined to the server, a missing time counting as too short,
    // whereas without an offer there is nothing to decline. The accepted case comes last because
    // the checks after the loop read the state it leaves.
    const SCase cases[] = {
        {"no offer", Details({1, 0}, false), false, 0},
        {"two seconds", Details({1, 0}, true, -1, 2), false, 1},
        {"no time", R"({"extraAvailable": true})", false, 1},
        {"three seconds", Details({1, 0}, true, -1, 3), true, 0},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.pszName);
        // Cleared for each case, so that nDeclines counts that case alone.
        m_upRound->vecSent.clear();
        EXPECT_EQ(m_upRound->PreparePossibleRun(Json(c.strDetails.c_str())), c.bPrepared);
        EXPECT_EQ(m_upRound->vecSent.size(), c.nDeclines);
        for (const auto& sent : m_upRound->vecSent)
            EXPECT_FALSE(sent.first);
    }
    EXPECT_EQ(m_upRound->GetCurrentState(), Round::STATE_PREPARED);
    // The buy-in is taken from the queue row, not from the details, which carry no price.
    EXPECT_EQ(m_upRound->GetBuyIn(), static_cast<uint64_t>(BUY_IN));
    EXPECT_EQ(m_upRound->GetItemColors().size(), 5u);
}

// The offer with this many tickets for the buy-in, and one round bought from it.
void ZentrixExtraFeatureLotteryTest::OfferAndBuy(int nTickets)
{
    // The one switch between the two variants: with a ticket the payment choice appears and the
    // ticket is preselected, without one the choice is hidden and money is the method.
    const bool bPaymentShown = nTickets > 0;
    {
        // The tickets must be in the database before the offer, which reads them to choose the
        // payment method and to write the count on the button.
        SetTickets(nTickets);
        Build();
        Offer();
        EXPECT_TRUE(Visible("xr"));
        EXPECT_EQ(Posted(Round::ZRM_KTVPOKERLIB_ZENTRIX_EXTRA_FEATURE_STARTED), 1u);
        EXPECT_EQ(Posted(Round::ZRM_KTVPOKERLIB_TABLE_ATTENTION_REQUIRED), 1u);
        EXPECT_EQ(Visible("xrPaymentMethodSubLayout"), bPaymentShown);
        EXPECT_EQ(m_upRound->IsPayWithCash(), !bPaymentShown);
        auto* pTicket = dynamic_cast<CCheckBox2*>(Find("xrPaymentMethodTicketButton").get());
        ASSERT_NE(pTicket, nullptr);
        if (bPaymentShown) {
            EXPECT_TRUE(pTicket->GetSelectedState());
            ASSERT_TRUE(pTicket->GetAuxiliaryTextField());
            // The number in brackets is the count of usable tickets, "(2)" when two were set.
            EXPECT_EQ(std::string(pTicket->GetAuxiliaryTextField()->GetText().c_str()), ("(" + std::to_string(nTickets) + ")").c_str());
        }
        // The arguments are maximumExtraMultiplier, 50, and maximumExtraTimes, 3, from the
        // details.
        EXPECT_EQ(TextOf("xrTextDescription"), "up to x50 in 3");
        EXPECT_EQ(TextOf("xrTextCurrentPrizePool"), "pool " + Euro(300));
        EXPECT_EQ(TextOf("xrTextBuyInValue"), Euro(BUY_IN));
        // The full ten seconds of extraScreenTime remain, because the clock has not moved since
        // the offer.
        EXPECT_EQ(TextOf("xrTextTimeLeft"), "0:10");
        EXPECT_EQ(Click("xrButtonBuyIn"), 0);
        ASSERT_EQ(m_upRound->vecSent.size(), 1u);
        EXPECT_TRUE(m_upRound->vecSent[0].first);
        // With two tickets the expected id is 91, the first of the list. An id of 0 tells the
        // server to take money.
        EXPECT_EQ(m_upRound->vecSent[0].second, nTickets ? 91u : 0u) << "the ticket soonest to expire, else money";
        EXPECT_EQ(m_upRound->GetCurrentState(), Round::STATE_WAITING_SERVER);
        // The purchase ends the need for a decision, so attention is cleared at once, before the
        // server has answered.
        EXPECT_EQ(Posted(Round::ZRM_KTVPOKERLIB_TABLE_ATTENTION_CLEARED), 1u);
        EXPECT_TRUE(Visible("xrContainerConfirmationUI"));
        EXPECT_FALSE(Visible("xrContainerActionUIMain"));
        // A second click while the request is pending must not buy twice. It is still answered
        // with 0, so it does not fall through to anything behind the button.
        EXPECT_EQ(Click("xrButtonBuyIn"), 0) << "the disabled button takes the click";
        EXPECT_EQ(m_upRound->vecSent.size(), 1u) << "and sends nothing";
    }
}

TEST_F(ZentrixExtraFeatureLotteryTest, TicketsForTheBuyInPreselectTheTicketAndPayWithTheFirst)
{
    OfferAndBuy(2);
}

TEST_F(ZentrixExtraFeatureLotteryTest, WithoutTicketsThePaymentChoiceIsHiddenAndMoneyPays)
{
    OfferAndBuy(0);
}

TEST_F(ZentrixExtraFeatureLotteryTest, ATicketChosenWithNoneLeftPaysWithMoney)
{
    SetTickets(1);
    Build();
    Offer();
    ASSERT_FALSE(m_upRound->IsPayWithCash());
    // The ticket disappears after it was preselected. The purchase looks the tickets up again
    // instead of relying on what the offer saw, and falls back to id 0.
    SetTickets(0);
    EXPECT_EQ(Click("xrButtonBuyIn"), 0);
    ASSERT_EQ(m_upRound->vecSent.size(), 1u);
    EXPECT_EQ(m_upRound->vecSent[0], std::make_pair(true, uint64_t{0}));
}

TEST_F(ZentrixExtraFeatureLotteryTest, ThePaymentButtonsSwitchTheChoiceAndPassTheClickOn)
{
    SetTickets(1);
    Build();
    Offer();
    // Cash goes first because the ticket is preselected and clicking it would prove nothing. The
    // answer -1 lets the check box handle its own click as well, while the round clears the other
    // button.
    EXPECT_EQ(Click("xrPaymentMethodCashButton"), -1);
    EXPECT_TRUE(m_upRound->IsPayWithCash());
    EXPECT_FALSE(Find("xrPaymentMethodTicketButton")->GetSelectedState());
    EXPECT_EQ(Click("xrPaymentMethodTicketButton"), -1);
    EXPECT_FALSE(m_upRound->IsPayWithCash());
    EXPECT_FALSE(Find("xrPaymentMethodCashButton")->GetSelectedState());
}

TEST_F(ZentrixExtraFeatureLotteryTest, CancelDeclinesHidesAndTellsTheTable)
{
    Build();
    Offer();
    EXPECT_EQ(Click("xrButtonCancel"), 0);
    ASSERT_EQ(m_upRound->vecSent.size(), 1u);
    // Declining sends false, so the server need not wait for the decision time to run out.
    EXPECT_FALSE(m_upRound->vecSent[0].first);
    EXPECT_EQ(m_upRound->GetCurrentState(), Round::STATE_IDLE);
    EXPECT_FALSE(m_upRound->GetVisible());
    EXPECT_FALSE(Visible("xr"));
    const std::vector<CKtvVariant> vecStopped = m_window.Payloads(Round::ZRM_KTVPOKERLIB_ZENTRIX_EXTRA_FEATURE_STOPPED);
    ASSERT_EQ(vecStopped.size(), 1u);
    // The message carries the instance name, by which a receiver can tell which table's round has
    // stopped.
    EXPECT_EQ(std::string(vecStopped[0].AsString().c_str()), "zx077");
    // A second stop finds nothing on show and returns false. The decline therefore goes out once,
    // even if a cancel is followed by another reason to stop.
    EXPECT_FALSE(m_upRound->StopFeature(true)) << "nothing shown any more";
    EXPECT_EQ(m_upRound->vecSent.size(), 1u);
}

TEST_F(ZentrixExtraFeatureLotteryTest, TheCountdownStopsAtZeroAndSendsNothing)
{
    Build();
    Offer();
    auto spTimer = Find("xrContainerTimeLeft");
    EXPECT_EQ(spTimer->GetTimerSetValue(), Round::TIME_LEFT_TIMER_MS);
    // The remaining time comes from the clock, not from counting ticks: one timer message after 4
    // seconds takes the text from 0:10 straight to 0:06.
    CDateTimeUtil::SetFixedTime(NOW + 4);
    EXPECT_EQ(m_upRound->OnMessage(spTimer.get(), libzarn::ZRM_STAGE_TIMER, CKtvVariant()), 0);
    EXPECT_EQ(TextOf("xrTextTimeLeft"), "0:06");
    // One second past the end the text is held at 0:00 instead of going negative, and the timer is
    // switched off.
    CDateTimeUtil::SetFixedTime(NOW + 11);
    EXPECT_EQ(m_upRound->OnMessage(spTimer.get(), libzarn::ZRM_STAGE_TIMER, CKtvVariant()), 0);
    EXPECT_EQ(TextOf("xrTextTimeLeft"), "0:00");
    EXPECT_EQ(spTimer->GetTimerSetValue(), 0);
    // Running out of time is no decision on the client's side. The offer stays up and no decline
    // is sent.
    EXPECT_EQ(m_upRound->GetCurrentState(), Round::STATE_WAITING_USER);
    EXPECT_TRUE(m_upRound->vecSent.empty());
}

TEST_F(ZentrixExtraFeatureLotteryTest, AResultIsCountedOnceAndTheLastOneEndsInStateFive)
{
    Build();
    Offer();
    // Returned as not consumed, so the table it belongs to can still handle it.
    EXPECT_FALSE(Result(Details({0, 1, 2}, true, 1), "other")) << "another table's result";
    EXPECT_TRUE(Result(Details({0, 1, 2}, true, 1))) << "consumed, but no round was bought";
    EXPECT_EQ(m_upRound->GetPrizePool(), 300);
    Click("xrButtonBuyIn");
    // Mode 1 is drawn and adds 200, so the pool goes from 300 to 500. The new amount is known at
    // once, but the text is checked only after the animation.
    ASSERT_TRUE(Result(Details({0, 2, 1}, true, 1)));
    EXPECT_EQ(m_upRound->GetCurrentState(), Round::STATE_PLAYING_ROUND);
    EXPECT_EQ(m_upRound->GetPrizePool(), 500);
    // The same round number arrives again while its result is playing. Adding it twice would give
    // 700.
    EXPECT_TRUE(Result(Details({0, 2, 1}, true, 1)));
    EXPECT_EQ(m_upRound->GetPrizePool(), 500) << "a repeated result changes nothing";
    EXPECT_FALSE(Visible("xrContainerTimeLeft"));
    PlayResult();
    EXPECT_EQ(m_upRound->GetCurrentState(), Round::STATE_WAITING_USER);
    EXPECT_EQ(TextOf("xrTextCurrentPrizePool"), "pool " + Euro(500));
    // One entry for each round played so far: mode 2 from the draw, then mode 1 from the first
    // purchase.
    EXPECT_EQ(m_upRound->GetRoundModes(), (std::vector<int32_t>{2, 1}));
    Click("xrButtonBuyIn");
    // Mode 0 adds 100 and brings the pool to 600. Only two of three rounds are used, yet
    // extraAvailable is false, and that ends the buying.
    ASSERT_TRUE(Result(Details({1, 2, 0}, false, 2)));
    PlayResult();
    EXPECT_EQ(m_upRound->GetCurrentState(), Round::STATE_WAITING_NOTHING_TO_BUY);
    EXPECT_EQ(m_upRound->GetPrizePool(), 600);
    EXPECT_TRUE(Visible("xrContainerConfirmationUI"));
    EXPECT_FALSE(Visible("xrContainerActionUI0"));
    EXPECT_FALSE(Visible("xrContainerTimeLeft"));
    const auto& tiles = m_upRound->GetCurrentSet()->tiles;
    // Tile 0 shows the draw, tiles 1 and 2 the two purchases, and tile 3 keeps its colour hidden
    // because its round was not played.
    ASSERT_EQ(tiles.size(), 4u);
    EXPECT_EQ(zentrixdraw::Text(tiles[1].prizeText)->GetText(), TKtvString<char>(Euro(200).c_str()));
    EXPECT_EQ(tiles[2].colorObject->GetColor().m_uARGB, 4278190081u) << "mode 0's colour";
    EXPECT_FALSE(tiles[3].colorObject->GetVisible());
    // The total for the whole test: one request comes with the offer, and two more have followed
    // by the time the second result has played.
    EXPECT_EQ(Posted(Round::ZRM_KTVPOKERLIB_TABLE_ATTENTION_REQUIRED), 3u);
    // The first hand ends the round without a decline.
    m_table.state.DispatchEventWith(CKtvPokerDataTableState::EVENT_HAND_CHANGED, false, nullptr);
    EXPECT_EQ(m_upRound->GetCurrentState(), Round::STATE_IDLE);
    EXPECT_FALSE(Visible("xr"));
    EXPECT_EQ(m_upRound->vecSent.size(), 2u) << "the two purchases only";
}

TEST_F(ZentrixExtraFeatureLotteryTest, BadResultsAreConsumedAndChangeNothing)
{
    Build(2);
    Offer();
    Click("xrButtonBuyIn");
    // In turn: an order longer than the mode list, an index beyond it, a mode without a value,
    // empty lists, then round numbers 9 and 2 where 1 is due. Each must leave the purchase
    // pending, so that a proper result could still be taken.
    for (const std::string& strBad :
         {std::string(R"({"modeList": [{"value": 1}], "eliminationOrder": [0, 1], "extraTimes": 1})"),
          std::string(R"({"modeList": [{"value": 1}], "eliminationOrder": [5], "extraTimes": 1})"),
          std::string(R"({"modeList": [{"v": 1}], "eliminationOrder": [0], "extraTimes": 1})"),
          std::string(R"({"modeList": [], "eliminationOrder": [], "extraTimes": 1})"),
          Details({0, 1}, true, 9), Details({0, 1}, true, 2)}) {
        SCOPED_TRACE(strBad);
        EXPECT_TRUE(Result(strBad));
        EXPECT_EQ(m_upRound->GetCurrentState(), Round::STATE_WAITING_SERVER);
        EXPECT_EQ(m_upRound->GetPrizePool(), 300);
    }
}

TEST_F(ZentrixExtraFeatureLotteryTest, AServerErrorHidesTheRoundWithoutADecline)
{
    Build();
    Offer();
    Click("xrButtonBuyIn");
    // An error uses the other form of event, with "jpsngextra" and "error" as its names, but is
    // matched by instance in the same way as a result.
    CKtvVariant payload = Json(R"({"instance": "zx077", "errorcode": "EXTRA_NOT_ALLOWED"})");
    EXPECT_TRUE(m_upRound->HandleTableEvent(payload, "jpsngextra", "error"));
    EXPECT_EQ(m_upRound->GetCurrentState(), Round::STATE_IDLE);
    // The one entry is the purchase itself. A server that has just refused the round needs no
    // decline.
    EXPECT_EQ(m_upRound->vecSent.size(), 1u);
    EXPECT_EQ(Posted(Round::ZRM_KTVPOKERLIB_ZENTRIX_EXTRA_FEATURE_STOPPED), 1u) << "the table moves on once";
    EXPECT_FALSE(m_upRound->HandleTableEvent(Json(R"({"instance": "other"})"), "jpsngextra", "error"));
}

TEST_F(ZentrixExtraFeatureLotteryTest, TheSettingSwitchedOffStopsTheRoundWithADecline)
{
    Build();
    Offer();
    // The setting arrives as a message without a sender. The answer -1 lets other listeners see it
    // too, and the offer still open is declined.
    EXPECT_EQ(m_upRound->OnMessage(nullptr, Round::ZRM_KTVPOKERLIB_GLOBAL_USER_SETTINGS_UPDATED,
                                   Json(R"({"enableZentrixExtraFeature": false})")),
              -1);
    EXPECT_EQ(m_upRound->GetCurrentState(), Round::STATE_IDLE);
    ASSERT_EQ(m_upRound->vecSent.size(), 1u);
    EXPECT_FALSE(m_upRound->vecSent[0].first);
}

TEST_F(ZentrixExtraFeatureLotteryTest, TilesBeyondTheMostRoundsStayHiddenAndRoundZeroShrinksNothing)
{
    // Two more tiles than can be used. With at most three extra rounds, tiles 0 to 3 are shown and
    // 4 and 5 stay hidden.
    Build(6);
    Offer();
    const auto& tiles = m_upRound->GetCurrentSet()->tiles;
    ASSERT_EQ(tiles.size(), 6u);
    for (size_t i = 0; i < tiles.size(); ++i)
        EXPECT_EQ(tiles[i].tween->GetVisible(), i <= 3) << i;
    // Tile 0 is the current one before any purchase and keeps its full size, while the tiles still
    // to come are reduced to 0.7.
    EXPECT_FLOAT_EQ(tiles[0].tween->GetChildAt(0)->GetScaleX(), 1.0f);
    EXPECT_FLOAT_EQ(tiles[1].tween->GetChildAt(0)->GetScaleX(), 0.7f) << "orientation 2's normal scale";
}

TEST_F(ZentrixExtraFeatureLotteryTest, ATurnDuringTheBlinkResumesItAtItsFrameWithoutAttentionMessages)
{
    Build();
    Offer();
    Click("xrButtonBuyIn");
    ASSERT_TRUE(Result(Details({0, 2, 1}, true, 1)));
    // Ending the scale animation starts the blink, the phase in which the turn is to happen.
    ASSERT_EQ(m_upRound->OnMessage(Find("xrZentgonAnimation1").get(), libzarn::ZRM_ANIMATION_STOPPED, CKtvVariant()), 0);
    const auto frames = m_upRound->GetBlinkKeyFrames();
    ASSERT_FALSE(frames.empty());
    // Taken before the turn, so that the later check covers only what the turn itself might post.
    const size_t nRequired = Posted(Round::ZRM_KTVPOKERLIB_TABLE_ATTENTION_REQUIRED);
    auto* pColor = zentrixdraw::Anim(m_upRound->GetCurrentSet()->tiles[1].colorAnimation);
    // Stopped, moved and started again, so that the blink runs from a known frame. Frame 40 is far
    // enough from the start to tell a resumed blink from a restarted one.
    pColor->Play(false);
    pColor->ShowFrame(40);
    pColor->Play(true);
    // The two calls belong together and in this order: the first hides the round and remembers
    // where it was, the second shows it again and resumes.
    m_upRound->OnBeforeOrientationChanged(libzarn::IDevice::DEVICE_ORIENTATION_LANDSCAPE);
    EXPECT_FALSE(Visible("xr"));
    m_upRound->OnOrientationChanged(libzarn::IDevice::DEVICE_ORIENTATION_LANDSCAPE, m_spStage.get());
    EXPECT_TRUE(Visible("xr"));
    EXPECT_EQ(m_upRound->GetCurrentState(), Round::STATE_PLAYING_ROUND);
    EXPECT_TRUE(pColor->IsPlaying());
    EXPECT_EQ(pColor->GetCurrentFrame(), 40);
    EXPECT_EQ(m_upRound->GetBlinkKeyFrames().size(), frames.size()) << "the kept key frames, not new ones";
    EXPECT_EQ(Posted(Round::ZRM_KTVPOKERLIB_TABLE_ATTENTION_REQUIRED), nRequired);
    // The single message stems from the purchase. Hiding the round for the turn must not look like
    // a decision made.
    EXPECT_EQ(Posted(Round::ZRM_KTVPOKERLIB_TABLE_ATTENTION_CLEARED), 1u);
}

TEST(ZentrixExtraBlinkSequence, EndsWithTheEliminationOrderOverManySeeds)
{
    const std::vector<int32_t> vecOrder = {4, 0, 3, 1, 2};
    for (uint32_t uSeed = 0; uSeed < 300; ++uSeed) {
        ktvpokerlib::CLazyMersenneTwister engine(uSeed);
        // The seed also varies the other inputs: k runs through 1, 2 and 3, and the intro time
        // starts at 500 and moves in steps of 37, so both short and long sequences occur.
        const int32_t k = 1 + static_cast<int32_t>(uSeed % 3);
        const int32_t nIntro = 500 + static_cast<int32_t>(uSeed * 37 % 12000);
        const std::vector<int32_t> seq = Round::BuildBlinkSequence(vecOrder, nIntro, 100.0f, 400.0f, k, engine);
        SCOPED_TRACE(testing::Message() << "seed " << uSeed << " intro " << nIntro << " k " << k);
        ASSERT_FALSE(seq.empty());
        EXPECT_EQ(seq.back(), 2) << "the drawn mode last";
        // The order itself plus a limited number of filler passes in front of it, which bounds the
        // length however long the intro is.
        EXPECT_LE(seq.size(), vecOrder.size() * (1 + Round::MAX_FILLER_PASSES));
        // Whatever head was skipped, the tail is the elimination order's tail.
        const size_t nTail = std::min(seq.size(), vecOrder.size());
        // Applies when the intro is too short for the full order. With three steps left, for
        // instance, the sequence must be 3, 1, 2.
        for (size_t i = 1; i <= nTail && seq.size() <= vecOrder.size(); ++i) {
            EXPECT_EQ(seq[seq.size() - i], vecOrder[vecOrder.size() - i]);
        }
        if (seq.size() > vecOrder.size()) {
            EXPECT_TRUE(std::equal(vecOrder.begin(), vecOrder.end(), seq.end() - 5)) << "filler, then the whole order";
        }
        // Each entry is used as an index into five modes, filler included.
        for (int32_t n : seq) {
            EXPECT_TRUE(n >= 0 && n < 5);
        }
    }
}

TEST(ZentrixExtraBlinkSequence, StepsWithoutALengthGiveTheOrderAlone)
{
    ktvpokerlib::CLazyMersenneTwister engine(1);
    const std::vector<int32_t> vecOrder = {1, 0, 2};
    // A zero or negative length in either place leaves no way to work out how many steps fit the
    // intro, so no filler is added and nothing is skipped.
    for (const auto& [fStep, fFinal] : {std::pair{0.0f, 400.0f}, std::pair{100.0f, 0.0f}, std::pair{-5.0f, -1.0f}})
        EXPECT_EQ(Round::BuildBlinkSequence(vecOrder, 6000, fStep, fFinal, 2, engine), vecOrder);
    // Without modes there is nothing to blink, and the result is empty even with good step
    // lengths.
    EXPECT_TRUE(Round::BuildBlinkSequence({}, 6000, 100.0f, 400.0f, 2, engine).empty());
}

TEST_F(ZentrixExtraFeatureLotteryTest, KeyFramesMoveByEachStepAndColourTheFirstFrame)
{
    const CKtvVariant step = Json(R"([{"time": 0}, {"time": 100}])");
    const CKtvVariant fin = Json(R"([{"time": 0}, {"time": 200}, {"time": 400}])");
    // The last step uses the second pattern and the two before it the first. They start at 0, 100
    // and 200, which gives 0 and 100, then 100 and 200, then 200, 400 and 600.
    const auto frames = Round::BuildBlinkKeyFrames({0, 5, 1}, 1, &step, 100.0f, &fin, 400.0f, {0xFF000001u, 0xFF000002u});
    ASSERT_EQ(frames.size(), 7u);
    const std::vector<int64_t> vecTimes = {0, 100, 100, 200, 200, 400, 600};
    for (size_t i = 0; i < frames.size(); ++i)
        EXPECT_EQ(frames[i]->GetFromMap("time")->AsInt64(), vecTimes[i]) << i;
    // The colour sits on the first key frame of a step, so indices 0, 2 and 4 are looked at. Mode
    // 5 has no entry among the two colours and reads as 0.
    EXPECT_EQ(frames[0]->GetFromMap("color")->AsUInt(), 0xFF000001u);
    EXPECT_EQ(frames[2]->GetFromMap("color")->AsUInt(), 0u) << "a mode outside the colours";
    EXPECT_EQ(frames[4]->GetFromMap("color")->AsUInt(), 0xFF000002u);
    // One key frame per step adds no time to the steps after it.
    const CKtvVariant single = Json(R"([{"time": 50}])");
    // The length argument of 50 does not shift the steps either: all three key frames stay at 50.
    const auto flat = Round::BuildBlinkKeyFrames({0, 1, 0}, 1, &single, 50.0f, &single, 50.0f, {1u, 2u});
    ASSERT_EQ(flat.size(), 3u);
    for (const auto& spFrame : flat)
        EXPECT_EQ(spFrame->GetFromMap("time")->AsInt64(), 50);
}

} // namespace
} // namespace ktvpokertest
