// A seat's hand-history popup fed by a real seat state: the lines of the streets exactly, with their colour tags,
// amounts in money or big blinds (cash and tournament), blinds only for their own seat, the hole cards in the
// middle of four slots, the previous hand right after a new one starts, the deck change and the live update.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/app/FrameworkMessageIds.h"
#include "framework/displayobj/images/IImage.h"
#include "framework/displayobj/text/ITextField.h"
#include "framework/events/CEventDispatcher.h"
#include "pokerlib/services/textures/IKtvPokerTextureServices.h"
#include "pokerlib/table/seats/CKtvPokerTablePlayerContainer.h"
#include "pokerlib/table/seatpopups/CKtvPokerTablePlayerHandHistoryPopup.h"
#include "pokerlib/table/state/CKtvPokerDataTableState.h"
#include "pokerlib/table/state/CKtvPokerTableCommonData.h"
#include "pokerlib/table/state/CKtvPokerTableDataPlayerState.h"
#include "pokerlib/table/state/CKtvPokerTableTagData.h"
#include "pokerlib/tests/support/CFakeTableModule.h"
#include "pokerlib/tests/support/CFakeTextureServices.h"
#include "pokerlib/tests/support/CFrameworkSuite.h"
#include "pokerlib/tests/support/CScopedDefaultLocalizer.h"
#include "pokerlib/tests/support/CViewHarnessModule.h"
#include "pokerlib/tests/table/state/support/TableMessages.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"
#include "pokerlib/utils/CKtvPokerLibHelpersCollection.h"
#include "shared/text/KtvStringUtils.h"

namespace handhistorypopuptest {

using namespace ktvpokerlib;
using ktvpokertest::CViewHarnessModule;
using ktvpokertest::ParseTableJson;
using Popup = CKtvPokerTablePlayerHandHistoryPopup;
using Str = TKtvString<char>;

// Game records go through Apply into a real seat state, the popup turns that state into text, and
// the tests compare the string exactly. The table supplies the stakes, the money format and the
// choice of units, the localizer the words, and the texture service the deck. A test calls Make
// first, then plays records and opens the popup with ShowForPlayer. Records applied later reach
// the open popup through the seat's change events, while clicks and deck changes are posted and
// need a pump.
constexpr const char* C = "playerHandHistoryPopup";

// The street is the fourteenth element of the array and the only one that varies; the rest is a
// fixed table of three players.
CKtvPokerTableCommonData Common(int nStreet)
{
    CKtvPokerTableCommonData data;
    data.AssignFromArray(ParseTableJson("[\"a|b|c\",[1,1,1],[100,100,100],[0,0,0],[],\"\",\"\",\"\",0,1,0,0,0," +
                                        std::to_string(nStreet) + ",[3,4,5],20,0,10,0]")
                             .AsVector());
    return data;
}

// The data state of a table whose big blinds the test sets; its seat 2 is the test's.
class CState : public CKtvPokerDataTableState {
public:
    // Only client seat 2 exists. The seat is looked up on each call, so a test can replace
    // m_spSeat to begin with an empty history.
    SeatPtr GetPlayerData(int32_t nClientSeat) override { return nClientSeat == 2 ? m_spSeat : nullptr; }
    int64_t GetBigBlind() const override { return m_nBigBlind; }
    int64_t GetPreviousHandBigBlind() const override { return m_nPreviousBigBlind; }

    SeatPtr m_spSeat = std::make_shared<CKtvPokerTableDataPlayerState>(2);
    int64_t m_nBigBlind = 0;
    int64_t m_nPreviousBigBlind = 0;
};

// A table with seats, money written as "$<whole>.<cents>" and the big-blind setting of the test.
class CTable : public ktvpokertest::CFakeTableModule {
public:
    CTable() : CFakeTableModule("table") {}
    CKtvPokerDataTableState* GetCurrentTableState() override { return &m_state; }
    // Seats 0 to 8 share a single container. For any other number it returns false and leaves the
    // output untouched.
    bool GetPlayerContainer(int nSeat, std::shared_ptr<CKtvPokerTablePlayerContainer>& spOut) override
    {
        if (nSeat < 0 || nSeat > 8)
            return false;
        spOut = m_spSeat;
        return true;
    }
    bool IsShowValuesInBBUnits(bool) override { return m_bInBB; }
    // Amounts are in cents, so 50 becomes "$0.50" and 200 "$2.00"; the two-digit padding keeps 10
    // from reading "$0.1" with a stray remainder. The casts match the %lld format whatever type
    // int64_t is on the platform.
    TKtvString<char> FormatMoney(int64_t nAmount, eMoneyFormat, eSpecialChipsFormat) override
    {
        return KtvFormatString("$%lld.%02lld", static_cast<long long>(nAmount / 100), static_cast<long long>(nAmount % 100));
    }

    CState m_state;
    std::shared_ptr<CKtvPokerTablePlayerContainer> m_spSeat = std::make_shared<CKtvPokerTablePlayerContainer>();
    bool m_bInBB = false;
};

// The deck id is the first part of a card's texture name, as in "classic/card-Ah", so changing it
// here shows whether the popup asks again.
class CDeckTextures : public ktvpokertest::CFakeTextureServices {
public:
    TKtvString<char> GetCurrentCardsDeckId() override { return m_strDeck; }
    Str m_strDeck = "classic";
};

std::string Tree(int nCardImages)
{
    std::string strCards;
    // The images are numbered from 0, with a comma before each one but the first to keep the JSON
    // valid.
    for (int i = 0; i < nCardImages; ++i)
        strCards += std::string(i ? ", " : "") + R"({"type": "image", "id": "playerHandHistoryPopupCard)" +
                    std::to_string(i) + R"(", "layout_size": [20, 30]})";
    return std::string(R"({"type": "framelayout", "id": "root", "layout_size": [1000, 600], "children": [
        {"type": "framelayout", "id": "playerHandHistoryPopup", "layout_size": [300, 200],
         "tag": {"dynamicDataUpdate": true}, "children": [
            {"type": "button", "id": "playerHandHistoryPopupToggleButton", "layout_size": [100, 30]},
            {"type": "framelayout", "id": "playerHandHistoryPopupHandCardsContainer", "layout_size": [100, 30],
             "children": [)") + strCards + R"(]},
            {"type": "framelayout", "id": "playerHandHistoryPopupScrollLayout", "layout_size": [280, 140],
             "children": [{"type": "text", "id": "playerHandHistoryPopupTextHistory", "layout_size": [280, 140]}]}]}]})";
}

class PlayerHandHistoryPopupTest : public ktvpokertest::CFrameworkSuite {
protected:
    void SetUp() override
    {
        CFrameworkSuite::SetUp();
        // The blind labels carry {0} where their amount goes. The action labels have no such
        // place, and in the expected lines the amount follows the word.
        m_localizer.Labels({{"table.player.actions.streets.preflop", "Preflop"},
                            {"table.player.actions.streets.flop", "Flop"},
                            {"table.player.actions.smallBlind", "Small blind {0}"},
                            {"table.player.actions.bigBlind", "Big blind {0}"},
                            {"table.player.actions.fold", "Fold"}, {"table.player.actions.check", "Check"},
                            {"table.player.actions.call", "Call"}, {"table.player.actions.bet", "Bet"},
                            {"table.player.actions.raise", "Raise"}, {"table.player.actions.allin", "All-in"},
                            {"table.player.actions.buttons.current", "Current"},
                            {"table.player.actions.buttons.previous", "Previous"}});
    }
    // Four images are the normal layout; the hole card test passes three to get one too few. The
    // previous popup is released before its harness goes.
    void Make(int nCardImages = 4)
    {
        m_spPopup.reset();
        m_upHarness = std::make_unique<CViewHarnessModule>();
        ASSERT_TRUE(m_upHarness->IsUp());
        ASSERT_NE(m_upHarness->Build(Tree(nCardImages)), nullptr);
        m_spPopup = std::make_shared<Popup>(&m_table);
        ASSERT_TRUE(m_upHarness->Bind(m_spPopup, C, &m_definitions));
    }
    CKtvPokerTableDataPlayerState& Seat() { return *m_table.m_state.m_spSeat; }
    // The seat's server seat is 1; every record of this test is of the street given.
    void Apply(const char* pszKind, const char* pszData, int nStreet, bool bNewHand = false)
    {
        // The common data, with the street and the new-hand flag, goes in before the record
        // itself. A null pszData stops after this step, which serves for messages that bring the
        // seat no action.
        Seat().UpdateCommonData(pszKind, Common(nStreet), 1, "b", bNewHand);
        if (!pszData)
            return;
        auto spTag = std::make_shared<CKtvPokerTableTagData>(pszKind, ParseTableJson(pszData).AsVector(), 0);
        spTag->SetStreet(nStreet);
        // The table state completes the blinds' amounts from the hand's stakes.
        if (CKtvPokerTableTagBlinds* pBlinds = spTag->GetBlindsData())
            pBlinds->SetBlindsAmount(10, 20);
        // The record is handed over last, once its street and any blind amounts are set.
        Seat().UpdateMessageSpecificData(spTag);
    }
    // Blinds with the seat as small blind, a call of 0.50 pre-flop and a raise to 2.00 on the flop.
    void PlayCanonicalHand()
    {
        // The new-hand flag is set here only; the later records continue the same hand. An act
        // record gives the server seat, the action and the amount in cents: action 2 reads as a
        // call and 5 as a raise.
        Apply("init", nullptr, 0, true);
        Apply("blinds", "[[[0,10,20]],1,2]", 0);
        Apply("act", "[1,2,50]", 0);
        Apply("flop", "[[[0,60,20]],-1,1000]", 1);
        Apply("act", "[1,5,200]", 1);
    }
    std::string History() const { return m_spPopup->GetHistoryText().c_str(); }
    libzarn::IDisplayObject* Obj(const std::string& strSuffix) const { return m_upHarness->Find(C + strSuffix).get(); }
    std::string Texture(int nCard) const
    {
        std::string strName;
        static_cast<libzarn::IImage*>(Obj("Card" + std::to_string(nCard))->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_IMAGE))
            ->GetTextureName(strName);
        return strName;
    }
    std::string ToggleText() const
    {
        auto* pText = static_cast<libzarn::ITextField*>(Obj("ToggleButton")->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_TEXT_FIELD));
        return pText ? pText->GetText().c_str() : "<none>";
    }

    // The popup is declared last and so destroyed first, before the harness it is bound to and the
    // table it points to.
    ktvpokertest::CScopedDefaultLocalizer m_localizer;
    CDeckTextures m_textures;
    CTable m_table;
    CKtvObject m_definitions;
    std::unique_ptr<CViewHarnessModule> m_upHarness;
    std::shared_ptr<Popup> m_spPopup;
};

TEST_F(PlayerHandHistoryPopupTest, TheCanonicalHandReadsAsOneLinePerStreetWithItsColourTags)
{
    Make();
    PlayCanonicalHand();
    m_spPopup->ShowForPlayer(2, 2);
    ASSERT_TRUE(m_spPopup->GetVisible());
    // Streets are separated by a line break and actions by a comma. {d} colours the street name
    // and the blinds, {c2} the call and {c3} the raise.
    EXPECT_EQ(History(), "{d}Preflop: Small blind $0.10, {c2}Call $0.50\n{d}Flop: {c3}Raise $2.00");
    EXPECT_TRUE(Obj("")->GetVisible());
    EXPECT_FALSE(Obj("ToggleButton")->GetVisible()) << "no previous hand";
}

// The call of 50 against a big blind of 20 is 2.5 big blinds. A tournament's big blind is first
// divided by 100, so 2000 also gives 20, while 99 gives no whole unit and the amount stays in
// money, as it does with a big blind of 0. The expected texts come from the helpers themselves, so
// this checks which helper and divisor are used, not how they format.
TEST_F(PlayerHandHistoryPopupTest, AmountsInBigBlindsDivideTheTournamentBigBlindAndFallBackToMoneyWithoutOne)
{
    struct SCase {
        const char* pszName;
        bool bTournament;
        int64_t nBigBlind;
        Str strCall;
    } const aCases[] = {
        {"cash", false, 20, CKtvPokerLibHelpersCollection::GetCentsChipsValueInBB(50, 20, IKtvPokerTable::SPECIAL_CHIPS_FORMAT_BB_SPACED)},
        {"tournament", true, 2000, CKtvPokerLibHelpersCollection::GetTournamentChipsValueInBB(50, 20, IKtvPokerTable::SPECIAL_CHIPS_FORMAT_BB_SPACED)},
        {"no big blind yet", false, 0, "$0.50"},
        {"a tournament big blind under a chip", true, 99, "$0.50"},
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.pszName);
        IKtvPokerTable::CPokerTableParameters params;
        // A tournament id other than 0 is what makes the table a tournament.
        params.m_uTournamentId = c.bTournament ? 900 : 0;
        m_table.Initialize(nullptr, &params);
        // On in all four cases, so money in the last two comes from the missing big blind and not
        // from the setting.
        m_table.m_bInBB = true;
        m_table.m_state.m_nBigBlind = c.nBigBlind;
        // A fresh seat for each case, so the hand of the case before cannot appear as current or
        // previous.
        m_table.m_state.m_spSeat = std::make_shared<CKtvPokerTableDataPlayerState>(2);
        Make();
        PlayCanonicalHand();
        m_spPopup->ShowForPlayer(2, 2);
        EXPECT_NE(History().find(std::string("{c2}Call ") + c.strCall.c_str()), std::string::npos) << History();
    }
}

TEST_F(PlayerHandHistoryPopupTest, BlindsShowOnlyForTheirSeatAndEmptyStreetsMakeNoLine)
{
    Make();
    Apply("init", nullptr, 0, true);
    // Another seat posts both blinds, then the seat checks on the flop; a record of a street beyond the river is
    // left out.
    Apply("blinds", "[[[0,10,20]],5,6]", 0);
    // Pre-flop holds only blinds posted by others, so it gets no line at all, not even an empty
    // "Preflop:".
    Apply("flop", "[[[0,10,20]],-1,1000]", 1);
    Apply("act", "[1,1,0]", 1);
    // Street 9 does not exist; the bet of 40 must vanish without disturbing the flop line.
    Apply("act", "[1,3,40]", 9);
    m_spPopup->ShowForPlayer(2, 2);
    // A check carries no amount and shares the colour tag {c2} with the call.
    EXPECT_EQ(History(), "{d}Flop: {c2}Check");
}

// The first slot used is half of the free ones: two cards in four images start at (4 - 2) / 2 = 1
// and fill 1 and 2, while four cards start at 0. With more cards than images none is shown, not
// the first three, and the container is hidden too.
TEST_F(PlayerHandHistoryPopupTest, HoleCardsSitInTheMiddleSlotsAndNeedEnoughImages)
{
    struct SCase {
        const char* pszName;
        int nImages;
        std::vector<Str> vecCards;
        std::vector<int> vecShown;
    } const aCases[] = {
        {"two cards", 4, {"Ah", "Kd"}, {1, 2}},
        {"four cards", 4, {"Ah", "Kd", "2c", "3s"}, {0, 1, 2, 3}},
        {"four cards on three images", 3, {"Ah", "Kd", "2c", "3s"}, {}},
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.pszName);
        // A new seat state, so no cards or hands remain from the case before.
        m_table.m_state.m_spSeat = std::make_shared<CKtvPokerTableDataPlayerState>(2);
        Make(c.nImages);
        PlayCanonicalHand();
        Seat().UpdateCards(c.vecCards);
        m_spPopup->ShowForPlayer(2, 2);
        std::vector<int> vecShown;
        for (int i = 0; i < c.nImages; ++i)
            if (Obj("Card" + std::to_string(i))->GetVisible())
                vecShown.push_back(i);
        EXPECT_EQ(vecShown, c.vecShown);
        EXPECT_EQ(Obj("HandCardsContainer")->GetVisible(), !c.vecShown.empty());
        // With no card shown there is no first slot to look up, so the texture is checked only
        // when the list has entries.
        if (!c.vecShown.empty()) {
            EXPECT_EQ(Texture(c.vecShown[0]), "classic/card-Ah");
        }
    }
}

TEST_F(PlayerHandHistoryPopupTest, ANewHandShowsThePreviousOneAndTheToggleSwitches)
{
    Make();
    PlayCanonicalHand();
    // Moves the played hand to the previous place and leaves the current one without any street,
    // so the popup opens on the previous hand.
    Seat().StartNewHand();
    m_spPopup->ShowForPlayer(2, 2);
    ASSERT_TRUE(m_spPopup->GetVisible());
    EXPECT_TRUE(m_spPopup->IsShowingPreviousHand());
    // The button names the hand it switches to, not the one on display.
    EXPECT_EQ(ToggleText(), "Current");
    EXPECT_TRUE(Obj("ToggleButton")->GetVisible());
    EXPECT_EQ(History(), "{d}Preflop: Small blind $0.10, {c2}Call $0.50\n{d}Flop: {c3}Raise $2.00");
    // The current hand has no street yet: switching to it closes the popup.
    m_upHarness->Post(std::string(C) + "ToggleButton", libzarn::ZRM_LCLICK_END);
    m_upHarness->Pump();
    EXPECT_FALSE(m_spPopup->GetVisible());
}

TEST_F(PlayerHandHistoryPopupTest, TheShownCardsTakeANewDeckAndTheSeatsActionsFollowLive)
{
    Make();
    PlayCanonicalHand();
    Seat().UpdateCards({"Ah", "Kd"});
    m_spPopup->ShowForPlayer(2, 2);
    // The new deck id has to be in place before the message is posted, because the popup asks for
    // it when the message arrives.
    m_textures.m_strDeck = "fourColour";
    m_upHarness->Post("", IKtvPokerTextureServices::ZRM_KTVPOKERLIB_CARD_DECK_LOADED);
    m_upHarness->Pump();
    // Two cards in four images occupy slots 1 and 2, so those are the ones whose textures must
    // change.
    EXPECT_EQ(Texture(1), "fourColour/card-Ah");
    EXPECT_EQ(Texture(2), "fourColour/card-Kd");
    // The seat's next action reaches the open popup through the change event of the table's next message.
    Apply("act", "[1,0,0]", 1);
    // Carries no record of its own, only common data for the same street. No pump follows, so the
    // open popup has to be up to date as soon as this call returns.
    Apply("pturn", nullptr, 1);
    // The fold joins the existing flop line with its own tag {c1}, and with no amount since it
    // puts no chips in.
    EXPECT_EQ(History(), "{d}Preflop: Small blind $0.10, {c2}Call $0.50\n{d}Flop: {c3}Raise $2.00, {c1}Fold");
}

} // namespace handhistorypopuptest
