// The play-again popup on a stage: the trophy tint by place (untinted at first, the previous tint past the
// configured colours), the place text with its tags, the amount-won line, the choice table (each choice with and
// without a callback and with either replayer rule), the direct buy-in with money or a ticket and the native
// amount of Swedish players, and the replayer section following the hand history.

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "pokerlib/db/DBValueReaders.h"
#include "framework/app/FrameworkMessageIds.h"
#include "framework/displayobj/DisplayObjectInterfaces.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/displayobj/text/ITextField.h"
#include "framework/app/CBoss.h"
#include "framework/app/CDisplayObjectsCreator.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/displayobject/controls/CCheckBox2.h"
#include "pokerlib/table/tournament/CTournamentPlayAgainPopup.h"
#include "pokerlib/tests/platform/support/CHeadlessFrames.h"
#include "pokerlib/tests/support/CBroadcastWitness.h"
#include "pokerlib/tests/support/CFrameworkSuite.h"
#include "pokerlib/tests/support/CScopedDefaultLocalizer.h"
#include "pokerlib/tests/table/tournament/support/CTournamentInfoDatabase.h"
#include "pokerlib/tests/table/tournament/support/PlayAgainLayout.h"
#include "pokerlib/tests/ui/support/CViewStage.h"
#include "pokerlib/utils/CDateTimeUtil.h"
#include "pokerlib/utils/CKtvPokerCurrencyFormatter.h"

using Popup = ktvpokerlib::CTournamentPlayAgainPopup;
using ktvpokertest::Json;

namespace {

constexpr int64_t PA_NOW = 1'800'000'000;
constexpr uint32_t PA_QUEUE = 31;
constexpr uint32_t FIRST = ktvpokertest::PLAY_AGAIN_FIRST, SECOND = ktvpokertest::PLAY_AGAIN_SECOND,
                   THIRD = ktvpokertest::PLAY_AGAIN_THIRD;

CKtvObject HandMessage(const char* pszKind, uint64_t ullHand)
{
    // Static because the object returned is built on the address of this value's map and would
    // outlive a local. The next call overwrites it, so a message must be used up before another
    // one is made.
    static CKtvVariant value;
    value = Json((std::string(R"({"tags":[")") + pszKind + R"("],"payLoad":{"hid":)" + std::to_string(ullHand) +
                  R"(,"p":["sng1",1]}})")
                     .c_str());
    return CKtvObject(&value.AsMap());
}

struct SCall {
    int nChoice;
    std::string strParameters;
};

class TournamentPlayAgainPopupTest : public ktvpokertest::CFrameworkSuite {
protected:
    void SetUp() override
    {
        CFrameworkSuite::SetUp();
        ktvpokerlib::CDateTimeUtil::SetFixedTime(PA_NOW);
        CKtvPokerLibApplicationFactory::SetAppDatabase(m_spDatabase);
        CKtvPokerLibApplicationFactory::SetPokerCurrencyFormatter(m_spFormatter);
        m_localizer.Labels({{"common.text.youWon_withvalue", "You won {0}"}});
        // The queue the direct buy-in is about. Its buyIn of 1100 and its tag sng6 are what the
        // ticket in the ticket test has to match.
        m_spDatabase->m_queues.Update(
            Json((R"({"sngid":)" + std::to_string(PA_QUEUE) + R"(,"rules":{"buyIn":1100,"minimumPlayers":6,)"
                  R"("tournamentType":"sng","type":"NL","game":"HoldEm","tournamentTags":["sng6"]}})")
                     .c_str()),
            "rules");
        // Registered before the layout is added, since the creator cannot build a type it does not
        // know. The creator outlives the single test, hence the check for an earlier registration.
        libzarn::CDisplayObjectsCreator* pCreator = libzarn::CBoss::GetInstance()->GetDisplayObjectsCreator();
        if (pCreator && !pCreator->IsObjectRegisteredByType(ktvpokerlib::CCheckBox2::TYPE_NAME))
            pCreator->Register(ktvpokerlib::CCheckBox2::TYPE_NAME, &ktvpokerlib::CCheckBox2::CreateWithInit);
        m_upStage = std::make_unique<ktvpokertest::CViewStage>();
        auto spRoot = m_upStage->Add(ktvpokertest::PlayAgainLayout("pa").c_str());
        ASSERT_NE(spRoot, nullptr);
        m_spPopup = std::make_shared<Popup>(&m_table);
        ASSERT_TRUE(m_spPopup->Create(spRoot, nullptr));
    }
    void TearDown() override
    {
        // Released first: it was created on the stage's objects and its callback writes to the
        // fixture.
        m_spPopup.reset();
        m_upStage.reset();
        CKtvPokerLibApplicationFactory::Reset();
        ktvpokerlib::CDateTimeUtil::SetFixedTime(0);
    }
    Popup::STournamentPlayAgainPopupShowData Data(int nPlace, bool bCallback = true)
    {
        Popup::STournamentPlayAgainPopupShowData data;
        data.nPlace = nPlace;
        data.llAmountWon = 1234;
        if (bCallback)
            data.fnCallback = [this](int nChoice, const CKtvVariant& parameters) {
                std::string str;
                // The keys are tried in this fixed order, so the text does not depend on the order
                // in the map: a ticket purchase reads "ticket=501,id=31", one with money "id=31".
                for (const char* pszKey : {"ticket", "id"})
                    if (const CKtvVariant* pValue = ktvpokerlib::dbread::Find(parameters, pszKey))
                        str += std::string(str.empty() ? "" : ",") + pszKey + "=" +
                               std::to_string(ktvpokerlib::dbread::UInt64(pValue));
                m_vecCalls.push_back({nChoice, str});
            };
        return data;
    }
    // Ids in the layout are the prefix pa plus a suffix; an empty suffix gives the popup's root.
    // The stage keeps the object alive after the temporary shared pointer is gone.
    libzarn::IDisplayObject* Object(const char* pszSuffix)
    {
        return m_upStage->Stage()->GetDisplayObjectPtr(std::string("pa") + pszSuffix).get();
    }
    std::string Text(const char* pszSuffix)
    {
        auto* pText = static_cast<libzarn::ITextField*>(
            Object(pszSuffix)->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_TEXT_FIELD));
        return pText->GetText().c_str();
    }
    int Click(const char* pszSuffix) { return m_spPopup->OnMessage(Object(pszSuffix), libzarn::ZRM_LCLICK_END, {}); }
    void SetTickets(const std::string& strTickets)
    {
        m_spDatabase->m_tickets.Update(Json(("{\"tourtickets\":[" + strTickets + "]}").c_str()), false);
    }

    ktvpokertest::CScopedDefaultLocalizer m_localizer;
    std::shared_ptr<ktvpokertest::CTournamentInfoDatabase> m_spDatabase =
        std::make_shared<ktvpokertest::CTournamentInfoDatabase>();
    std::shared_ptr<ktvpokerlib::CKtvPokerCurrencyFormatter> m_spFormatter =
        std::make_shared<ktvpokerlib::CKtvPokerCurrencyFormatter>(CKtvVariant());
    ktvpokertest::CPopupsTable m_table;
    std::unique_ptr<ktvpokertest::CViewStage> m_upStage;
    std::shared_ptr<Popup> m_spPopup;
    std::vector<SCall> m_vecCalls;
};

TEST_F(TournamentPlayAgainPopupTest, TheTrophyTakesTheColourOfThePlace)
{
    EXPECT_EQ(m_spPopup->GetPlaceColors(), (std::vector<uint32_t>{FIRST, SECOND, THIRD}));
    // The rows depend on their order, as one popup keeps its tint from show to show. Places 0 and
    // -2 come first, when nothing has been tinted yet; 3 sets THIRD, and 4, past the three
    // colours, keeps it; 2 sets SECOND, and 1000 keeps that. The winner's text belongs to place 1
    // alone.
    const struct {
        int nPlace;
        uint32_t uColor;
        bool bWinnerText;
    } cases[] = {{0, Popup::UNTINTED_COLOR, false}, {-2, Popup::UNTINTED_COLOR, false}, {3, THIRD, false},
                 {4, THIRD, false}, {1, FIRST, true}, {2, SECOND, false}, {1000, SECOND, false}};
    for (const auto& c : cases) {
        ASSERT_TRUE(m_spPopup->ShowWithData(Data(c.nPlace)));
        EXPECT_EQ(m_spPopup->GetTrophyColor(), c.uColor) << c.nPlace;
        EXPECT_EQ(Object("TrorphyImage")->GetColor().m_uARGB, c.uColor) << c.nPlace;
        EXPECT_EQ(Object("YouWonTournamentText")->GetVisible(), c.bWinnerText) << c.nPlace;
        // A popup that is already shown refuses new data, so each row has to hide it before the
        // next one.
        EXPECT_FALSE(m_spPopup->ShowWithData(Data(c.nPlace))) << "already shown";
        m_spPopup->Show(false);
    }
}

TEST_F(TournamentPlayAgainPopupTest, ThePlaceTextAndTheAmountWon)
{
    auto data = Data(3);
    data.strPlaceTextKey = "You finished {0} and won {1}.";
    // The second value does double duty: it fills {1} in the place text and replaces the formatted
    // amount in the amount-won line.
    data.vecPlaceTextValues = {std::make_shared<CKtvVariant>("3"), std::make_shared<CKtvVariant>("EUR 5")};
    ASSERT_TRUE(m_spPopup->ShowWithData(data));
    EXPECT_EQ(Text("PlacePlayAgainText"), "You finished 3 and won EUR 5.");
    EXPECT_EQ(Text("YouWonAmountText"), "You won EUR 5");
    m_spPopup->Show(false);
    // With one value left, {1} becomes empty ("won .") and the amount-won line falls back to
    // llAmountWon, formatted as M2C0:1234.
    data.vecPlaceTextValues.resize(1);
    data.bQuestionShown = false;
    ASSERT_TRUE(m_spPopup->ShowWithData(data));
    EXPECT_EQ(Text("YouWonAmountText"), "You won M2C0:1234");
    EXPECT_EQ(Text("PlacePlayAgainText"), "You finished 3 and won .");
    EXPECT_FALSE(Object("PlayAgainQuestionText")->GetVisible());
}

TEST_F(TournamentPlayAgainPopupTest, EachChoiceCallsAndClosesAsItShould)
{
    // Choice 2 closes the popup or not by bCloseOnReplayer, choice 3 leaves it open and the others
    // close it; the rows without a callback expect the same.
    struct SCase {
        const char* pszButton;
        int nChoice;
        bool bCallback;
        bool bCloseOnReplayer;
        bool bShownAfter;
        std::string strParameters;
    } const cases[] = {
        {"ButtonYes", 0, true, true, false, ""},
        {"ButtonNo", 1, true, true, false, ""},
        {"ButtonBuyInCancel", 1, true, true, false, ""},
        {"ReplayerContainer", 2, true, true, false, ""},
        {"ReplayerStartLayout", 2, true, false, true, ""},
        {"BonusTimePromoButtonPlay", 3, true, true, true, ""},
        {"ButtonBuyInConfirm", 4, true, true, false, "id=31"},
        {"ButtonYes", 0, false, true, false, ""},
        {"ReplayerContainer", 2, false, false, true, ""},
        {"BonusTimePromoButtonPlay", 3, false, true, true, ""},
        {"ButtonBuyInConfirm", 4, false, true, false, ""},
    };
    for (const SCase& c : cases) {
        m_vecCalls.clear();
        auto data = Data(2, c.bCallback);
        data.bCloseOnReplayer = c.bCloseOnReplayer;
        data.bBonusPromotionShown = true;
        // Choices 1 and 4 get the known queue because ButtonBuyInCancel and ButtonBuyInConfirm
        // belong to the direct buy-in and "id=31" is taken from it; the other rows ask for no
        // buy-in.
        data.uSngQueueId = c.nChoice == 4 || c.nChoice == 1 ? PA_QUEUE : 0;
        ASSERT_TRUE(m_spPopup->ShowWithData(data)) << c.pszButton;
        // 0 is expected without a callback too: the click is consumed even when nobody is called.
        EXPECT_EQ(Click(c.pszButton), 0) << c.pszButton;
        ASSERT_EQ(m_vecCalls.size(), c.bCallback ? 1u : 0u) << c.pszButton;
        if (c.bCallback) {
            EXPECT_EQ(m_vecCalls[0].nChoice, c.nChoice) << c.pszButton;
            EXPECT_EQ(m_vecCalls[0].strParameters, c.strParameters) << c.pszButton;
        }
        EXPECT_EQ(m_spPopup->GetVisible(), c.bShownAfter) << c.pszButton;
        EXPECT_EQ(Object("")->GetVisible(), c.bShownAfter) << c.pszButton;
        // A choice that keeps the popup keeps its callback for a later one; the others use it up.
        EXPECT_EQ(m_spPopup->HasCallback(), c.bCallback && c.bShownAfter) << c.pszButton;
        if (c.nChoice == 3) {
            EXPECT_FALSE(Object("BonusTimePromoContainer")->GetVisible()) << "the bonus time is offered once";
        }
        // Rows that leave the popup open need this, or the next ShowWithData would be refused.
        m_spPopup->Show(false);
    }
}

TEST_F(TournamentPlayAgainPopupTest, TheDirectBuyInPaysWithATicketOnlyWhileOneIsLeft)
{
    // The row fits the queue: the amount 1100 equals its buyIn, sng6 is among its tags, and the
    // time lies 86400 s, one day, after the fixed clock. 501 is the id that comes back as the
    // ticket parameter.
    const std::string strTicket = "[501,\"T\"," + std::to_string(PA_NOW + 86400) +
                                  ",1100,{\"tags\":[\"sng6\"],\"trnids\":[]},\"active\",1735689600]";
    SetTickets(strTicket);
    auto data = Data(4);
    data.uSngQueueId = PA_QUEUE;
    ASSERT_TRUE(m_spPopup->ShowWithData(data));
    EXPECT_TRUE(Object("ContainerBuyIn")->GetVisible());
    EXPECT_FALSE(Object("ContainerButtons")->GetVisible());
    EXPECT_TRUE(Object("PaymentMethodSubLayout")->GetVisible());
    EXPECT_TRUE(Object("PaymentMethodTicketButton")->GetSelectedState()) << "a ticket first";
    Click("PaymentMethodCashButton");
    EXPECT_TRUE(m_spPopup->IsPayingWithMoney());
    Click("PaymentMethodTicketButton");
    EXPECT_FALSE(m_spPopup->IsPayingWithMoney());

    // The ticket went elsewhere before the click: nothing is bought, the section now offers money only.
    SetTickets("");
    // The test sends no message about the loss, so the popup has to look the tickets up again at
    // the click. The click still returns 0, but no callback runs and the popup stays open for a
    // purchase with money.
    EXPECT_EQ(Click("ButtonBuyInConfirm"), 0);
    EXPECT_TRUE(m_vecCalls.empty());
    EXPECT_TRUE(m_spPopup->GetVisible());
    EXPECT_TRUE(m_spPopup->IsPayingWithMoney());
    EXPECT_FALSE(Object("PaymentMethodSubLayout")->GetVisible());

    SetTickets(strTicket);
    // Sent by hand to make the open popup offer tickets again. The refused purchase left money
    // selected, so the ticket is picked once more before confirming.
    m_spPopup->OnMessage(nullptr, Popup::ZRM_KTVPOKERLIB_TOURNAMENT_TICKETS_UPDATED, {});
    Click("PaymentMethodTicketButton");
    EXPECT_EQ(Click("ButtonBuyInConfirm"), 0);
    ASSERT_EQ(m_vecCalls.size(), 1u);
    EXPECT_EQ(m_vecCalls[0].strParameters, "ticket=501,id=31");
    EXPECT_FALSE(m_spPopup->GetVisible());
}

TEST_F(TournamentPlayAgainPopupTest, TheBuyInShowsTheNativeAmountOnlyForItsPlayers)
{
    // The buy-in of 1100 at a rate of 0.1 euro per native unit is 1100 / 0.1 = 11000. Both
    // expected texts come from the formatter given to the factory, so the test is about when the
    // second line appears, not about number formatting.
    const std::string strEuro = m_spFormatter->FormatEuro(1100, libzarn::FORMAT_AMOUNT_AUTO_GROUPED).c_str();
    const std::string strKronor =
        m_spFormatter->FormatNative(11000, libzarn::FORMAT_AMOUNT_AUTO_GROUPED, TKtvString<char>()).c_str();
    // The native line needs a matching pair of jurisdiction and currency, SE with SEK or DK with
    // DKK, and a rate above 0; rates of 0.0 and -1.0 give the euro line alone.
    const struct {
        const char* pszJurisdiction;
        const char* pszCurrency;
        double dRate;
        std::string strText;
    } cases[] = {
        {"SE", "SEK", 0.1, strEuro + "\n(" + strKronor + ")"}, {"DK", "DKK", 0.1, strEuro + "\n(" + strKronor + ")"},
        {"SE", "DKK", 0.1, strEuro}, {"", "SEK", 0.1, strEuro}, {"SE", "SEK", 0.0, strEuro},
        {"SE", "SEK", -1.0, strEuro},
    };
    for (const auto& c : cases) {
        m_spDatabase->m_token.m_strJurisdiction = c.pszJurisdiction;
        m_spDatabase->m_balance.m_strCurrency = c.pszCurrency;
        m_spDatabase->m_balance.m_dRate = c.dRate;
        auto data = Data(4);
        data.uSngQueueId = PA_QUEUE;
        ASSERT_TRUE(m_spPopup->ShowWithData(data));
        EXPECT_EQ(Text("TextBuyInValue"), c.strText) << c.pszJurisdiction << " " << c.pszCurrency << " " << c.dRate;
        m_spPopup->Show(false);
    }
    auto data = Data(4);
    // Queue 32 has no rules in the database, so the popup falls back to its ordinary buttons
    // instead of an empty buy-in section.
    data.uSngQueueId = PA_QUEUE + 1;
    ASSERT_TRUE(m_spPopup->ShowWithData(data));
    EXPECT_FALSE(Object("ContainerBuyIn")->GetVisible()) << "an unknown queue";
    EXPECT_TRUE(Object("ContainerButtons")->GetVisible());
}

TEST_F(TournamentPlayAgainPopupTest, TheReplayerIsOfferedForAStoredHand)
{
    // Stores hand 5 and no other, so 5 is offered and 6 stands for a hand that cannot be replayed.
    m_spDatabase->m_handHistory.OnHandMessage(HandMessage("init", 5));
    for (const auto& [ullHand, bOffered] : {std::pair<uint64_t, bool>{5, true}, {6, false}}) {
        auto data = Data(2);
        data.ullHandId = ullHand;
        ASSERT_TRUE(m_spPopup->ShowWithData(data));
        EXPECT_EQ(Object("ReplayerContainer")->GetVisible(), bOffered) << ullHand;
        EXPECT_EQ(Object("ReplayerStartLayout")->GetVisible(), bOffered) << ullHand;
        m_spPopup->Show(false);
    }
}

// Drawn on the headless root window: the trophy takes the gold of the winner and the bronze of the third.
TEST_F(TournamentPlayAgainPopupTest, TheTrophyIsDrawnInThePlacesColour)
{
    // The prefix px keeps these ids apart from the fixture's layout on the same stage. The quad is
    // white, so the tint comes out unmixed; placeColors are ARGB numbers, 4294956800 being
    // 0xFFFFD700 or (255, 215, 0) and 4291657522 being 0xFFCD7F32 or (205, 127, 50).
    auto spRoot = m_upStage->Add(R"({"type": "group", "id": "px", "width": 320, "height": 240, "visible": false,
        "children": [{"type": "quad", "id": "pxTrorphyImage", "x": 100, "y": 80, "width": 60, "height": 60,
                      "color": [255, 255, 255], "tag": {"placeColors": [4294956800, 4290822336, 4291657522]}}]})");
    ASSERT_NE(spRoot, nullptr);
    // A local popup, gone before TearDown drops the stage; the fixture's own is not shown in this
    // test and so does not cover it.
    Popup popup(&m_table);
    ASSERT_TRUE(popup.Create(spRoot, nullptr));
    for (const auto& [nPlace, rgb] : {std::pair<int, std::array<int, 3>>{1, {255, 215, 0}}, {3, {205, 127, 50}}}) {
        ASSERT_TRUE(popup.ShowWithData(Data(nPlace)));
        const std::optional<ktvpokertest::SPresentedFrame> frame = ktvpokertest::PresentRootWindow();
        ASSERT_TRUE(frame.has_value());
        // The middle of the quad: 100 + 60 / 2 = 130 and 80 + 60 / 2 = 110, well away from its
        // edges.
        const std::array<uint8_t, 3> pixel = frame->Rgb(130, 110);
        for (size_t i = 0; i < 3; ++i)
            EXPECT_NEAR(pixel[i], rgb[i], 2) << "place " << nPlace << " channel " << i;
        popup.Show(false);
    }
}

} // namespace
