// A whole three-seat hand (the hero at server seat 1) applied message by message, with the state checked after
// each: the rotation that puts the hero first, the dealer's client position, the action id, street, pots, board,
// mots and their total, statuses, every seat's most recent action, the hero's cards and raise, the winnings per
// seat and pot with the winning cards and strengths, and how often each event fired.

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <sstream>
#include <memory>
#include <string>
#include <vector>

#include "framework/events/CEventListener.h"
#include "pokerlib/table/state/CKtvPokerDataTableState.h"
#include "pokerlib/table/state/CKtvPokerTableDataPlayerState.h"
#include "pokerlib/tests/table/state/support/CanonicalHand.h"
#include "pokerlib/tests/table/state/support/TableMessages.h"

using namespace ktvpokerlib;

namespace {

using namespace ktvpokertest;

// Fixture of the tests below. GoogleTest builds a new one for each test, so every test starts with
// a state that has taken no message and with all event counts at zero.
class CanonicalHandTest : public ::testing::Test {
protected:
    // Registers one counting listener per event before a message is applied, so the events of the
    // first message are counted too.
    void SetUp() override
    {
        for (const char* pszEvent : {CKtvPokerDataTableState::EVENT_TABLE_CARDS_CHANGED,
                                     CKtvPokerDataTableState::EVENT_PLAYER_TURN,
                                     CKtvPokerDataTableState::EVENT_HAND_CHANGED,
                                     CKtvPokerDataTableState::EVENT_TABLE_BACKGROUND_CHANGED}) {
            // The handler keeps its own copy of the name as the map key, because the loop variable
            // is gone by the time an event fires.
            std::string strEvent = pszEvent;
            m_vecListeners.push_back(
                libzarn::CEventListener::Create(pszEvent, [this, strEvent](libzarn::IEvent*) { ++m_mapEvents[strEvent]; }));
            m_state.AddEventListener(m_vecListeners.back());
        }
    }
    // Looks the count up by the text of the name, not by its pointer. An event that has not fired
    // yet is inserted with 0 and reads as 0.
    int Events(const char* pszEvent) { return m_mapEvents[pszEvent]; }

    CKtvPokerDataTableState m_state;
    std::vector<std::shared_ptr<libzarn::CEventListener>> m_vecListeners;
    // Counts run on through the whole test; a check on a single message has to subtract the count
    // taken before it.
    std::map<std::string, int> m_mapEvents;
};

// Client position i holds server seat (i + 1) mod 3.
int ServerSeat(int nClient) { return (nClient + 1) % 3; }

// Each row of the hand is both the message to send and the values expected after it. Statuses,
// balances and mots in a row are indexed by server seat, the most recent actions by client
// position, so the seat loop needs both indices.
TEST_F(CanonicalHandTest, EveryMessageMovesTheStateAsTheHandGoes)
{
    const std::vector<SHandRow>& rows = Hand();
    for (size_t nRow = 0; nRow < rows.size(); ++nRow) {
        const SHandRow& row = rows[nRow];
        SCOPED_TRACE("message " + std::to_string(nRow + 1) + " " + row.pszKind);
        // Action ids count from 1: row 0 is sent with id 1, and GetAId must give the same number
        // back.
        const int nAid = static_cast<int>(nRow) + 1;
        // Taken before the update, since the counter is cumulative; the difference at the end of
        // the loop is what this one message raised.
        const int nCardEventsBefore = Events(CKtvPokerDataTableState::EVENT_TABLE_CARDS_CHANGED);
        // Later rows build on this one, so a refused message ends the test here instead of failing
        // in every row that follows.
        ASSERT_TRUE(m_state.UpdateFromMessageData(ktvpokertest::TableMessage(row.pszKind, Payload(row, nAid)), row.pszKind));
        // Comes before all checks, so that events held back until dispatch are already in the
        // counts read below.
        m_state.DispatchChanges();

        EXPECT_EQ(m_state.GetSeatsCount(), 3);
        EXPECT_EQ(m_state.GetPlayerStatesCount(), 3);
        // The dealer has server seat 0, and client position 2 holds it: (2 + 1) mod 3 = 0.
        EXPECT_EQ(m_state.GetLocalDealerPosition(), 2);
        EXPECT_EQ(m_state.GetAId(), nAid);
        EXPECT_EQ(m_state.GetStreet(), row.nStreet);
        EXPECT_EQ(m_state.GetHandID(), 700001u);
        EXPECT_EQ(m_state.GetTableID(), 1001u);
        EXPECT_EQ(m_state.GetInstance(), "sg000001");
        EXPECT_TRUE(m_state.IsTournamentTable());
        EXPECT_EQ(m_state.IsNewHand(), nRow == 0);
        EXPECT_EQ(m_state.GetAssignedServerCards(), row.pszBoard);
        // A card takes two characters in the board text, so a board such as Kd8s2h has 6 / 2 = 3
        // cards and an empty board has none.
        EXPECT_EQ(m_state.GetTableCards().size(), std::string(row.pszBoard).size() / 2);
        // The pots text of a row stays at an empty list until the flop, which makes it the sign
        // for post-flop here.
        EXPECT_EQ(m_state.IsPostFlop(), std::string(row.pszPots) != "[]");
        EXPECT_EQ(m_state.GetBigBlind(), 2000);
        EXPECT_EQ(m_state.GetSmallBlind(), 1000);
        EXPECT_EQ(m_state.GetTotalMot(), row.aMots[0] + row.aMots[1] + row.aMots[2]);
        // The row's shown text is empty as long as the hand still has actions to come.
        EXPECT_EQ(m_state.IsAllPlayersActionsForHandFinished(), std::string(row.pszShown) != "");
        // Stops the test on a null hero record, which the next line and the hero checks further
        // down dereference.
        ASSERT_NE(m_state.GetLocalPlayerData(), nullptr);
        EXPECT_EQ(m_state.GetLocalPlayerData()->GetScreenName(), "player1");
        for (int nClient = 0; nClient < 3; ++nClient) {
            SCOPED_TRACE("client position " + std::to_string(nClient));
            auto spSeat = m_state.GetPlayerData(nClient);
            // With the hero at server seat 1, client positions 0, 1 and 2 read the row's columns
            // 1, 2 and 0.
            const int nServer = ServerSeat(nClient);
            EXPECT_EQ(spSeat->GetServerSideSeatPosition(), nServer);
            EXPECT_EQ(spSeat->IsLocalPlayer(), nClient == 0);
            EXPECT_EQ(spSeat->IsDealer(), nServer == 0);
            EXPECT_EQ(spSeat->GetStatus(), row.aStatuses[nServer]);
            EXPECT_EQ(spSeat->GetBalance(), row.aBalances[nServer]);
            EXPECT_EQ(spSeat->GetMot(), row.aMots[nServer]);
            EXPECT_EQ(m_state.GetPlayerMot(nClient), row.aMots[nServer]);
            // Indexed by client position, unlike the status, balance and mot columns above; using
            // nServer here would compare the wrong seats.
            EXPECT_EQ(spSeat->GetMostRecentAction(), row.aMostRecent[nClient]);
            // Compares two truths: a seat has turn mode 3 unless the message is a pturn that names
            // this very seat. The kind is tested first, so the player turn data is dereferenced
            // for pturn messages only.
            EXPECT_EQ(spSeat->GetTurnMode() == 3, std::string(row.pszKind) != "pturn" ||
                                                       m_state.GetTagData()->GetPlayerTurnData()->GetServerSideIndex() != nServer);
        }
        // One player turn event is expected per message whatever its kind, so the running count
        // equals the number of messages applied.
        EXPECT_EQ(Events(CKtvPokerDataTableState::EVENT_PLAYER_TURN), static_cast<int>(nRow) + 1);
        // The first message opens the hand and raises this once; the count must then stay at 1
        // through the rest of the hand.
        EXPECT_EQ(Events(CKtvPokerDataTableState::EVENT_HAND_CHANGED), 1);
        // The first row counts as a board message as well, whatever its kind, next to the three
        // that deal board cards.
        const bool bBoardMessage = nRow == 0 || std::string(row.pszKind) == "flop" || std::string(row.pszKind) == "turn" ||
                                   std::string(row.pszKind) == "river";
        EXPECT_EQ(Events(CKtvPokerDataTableState::EVENT_TABLE_CARDS_CHANGED) - nCardEventsBefore, bBoardMessage ? 1 : 0);
        EXPECT_EQ(Events(CKtvPokerDataTableState::EVENT_TABLE_BACKGROUND_CHANGED), 0);
        // Rows without this flag make no claim about the hero's cards, so nothing is checked for
        // them.
        if (row.bHeroCards) {
            EXPECT_EQ(m_state.GetLocalPlayerData()->GetHandCards(), (std::vector<TKtvString<char>>{"Ah", "Kh"}));
        }
    }
}

// Applies messages 1 to 7, reads the hero's bet, then applies message 6 once more to read the turn
// that came before it. It checks getters only, so nothing is dispatched.
TEST_F(CanonicalHandTest, TheHerosTurnOffersItsActionsAndItsBetReadsAsARaise)
{
    const std::vector<SHandRow>& rows = Hand();
    for (size_t nRow = 0; nRow < 7; ++nRow)
        ASSERT_TRUE(m_state.UpdateFromMessageData(ktvpokertest::TableMessage(rows[nRow].pszKind,
                                                                             Payload(rows[nRow], int(nRow) + 1)),
                                                  rows[nRow].pszKind));
    // Message 7: the hero's bet of 5000 with 10000 in front of the seats.
    auto spAct = m_state.GetTagData();
    // The three checks that follow dereference the act data, so a missing one has to end the test
    // here.
    ASSERT_NE(spAct->GetActData(), nullptr);
    EXPECT_TRUE(spAct->GetActData()->IsHero());
    EXPECT_TRUE(spAct->GetActData()->IsRaise());
    // The bet is expected under the raise action type, in agreement with IsRaise above.
    EXPECT_EQ(spAct->GetActData()->GetActionType(), POKER_TABLE_ACTION_RAISE);
    // The hero's record must point to the very tag the state holds, not to an equal one.
    EXPECT_EQ(m_state.GetLocalPlayerData()->GetCurrentMessageRecord(), spAct);

    // Message 6, the hero's turn, offered fold, call 1000 and a bet between 3000 and 149000.
    ASSERT_TRUE(m_state.UpdateFromMessageData(ktvpokertest::TableMessage("pturn", Payload(rows[5], 6)), "pturn"));
    // The action id has gone back from 7 to 6 within the same hand, and the state still takes the
    // message.
    auto spHero = m_state.GetLocalPlayerData();
    EXPECT_EQ(spHero->GetTimeToAct(), 15);
    // The seat to act has turn mode 0, while a seat that is not asked, checked two lines down, has
    // 3.
    EXPECT_EQ(spHero->GetTurnMode(), 0);
    EXPECT_EQ(m_state.GetTagData()->GetPlayerTurnData()->GetPossibleActions().size(), 3u);
    EXPECT_EQ(m_state.GetPlayerData(1)->GetTurnMode(), 3);
}

// Plays the whole hand and reads the seats once at the end. Client positions 0, 1 and 2 are server
// seats 1, 2 and 0.
TEST_F(CanonicalHandTest, TheShowdownAndTheWinningsGoToTheirSeats)
{
    const std::vector<SHandRow>& rows = Hand();
    for (size_t nRow = 0; nRow < rows.size(); ++nRow)
        ASSERT_TRUE(m_state.UpdateFromMessageData(ktvpokertest::TableMessage(rows[nRow].pszKind,
                                                                             Payload(rows[nRow], int(nRow) + 1)),
                                                  rows[nRow].pszKind));
    auto spHero = m_state.GetPlayerData(0);
    auto spBruno = m_state.GetPlayerData(1);
    auto spAlva = m_state.GetPlayerData(2);
    // One entry per pot. The single pot of 28000 is the sum of the contributions checked below:
    // 13000 + 13000 + 2000.
    EXPECT_EQ(spHero->GetPotWinnings(), (std::vector<int64_t>{28000}));
    // A seat that wins nothing still has an entry for the pot, with the value 0, instead of an
    // empty list.
    EXPECT_EQ(spAlva->GetPotWinnings(), (std::vector<int64_t>{0}));
    EXPECT_EQ(spBruno->GetPotWinnings(), (std::vector<int64_t>{0}));
    EXPECT_EQ(spHero->GetPotContributions(), (std::vector<int64_t>{13000}));
    EXPECT_EQ(spAlva->GetPotContributions(), (std::vector<int64_t>{13000}));
    EXPECT_EQ(spBruno->GetPotContributions(), (std::vector<int64_t>{2000}));
    // The best five of Ah Kh and the board Kd 8s 2h Qc 3s: the two kings, then ace, queen and
    // eight as kickers.
    EXPECT_EQ(spHero->GetWinningHandCards(), "KhKdAhQc8s");
    EXPECT_EQ(spHero->GetShowdownHandStrength(), "Pair of Kings");
    EXPECT_EQ(spAlva->GetShowdownHandStrength(), "Pair of Queens");
    // A losing seat that showed its cards has a showdown strength but no winning cards.
    EXPECT_EQ(spAlva->GetWinningHandCards(), "");
    EXPECT_EQ(spAlva->GetHandCards(), (std::vector<TKtvString<char>>{"Qs", "Js"}));
    EXPECT_EQ(spBruno->GetHandCards(), std::vector<TKtvString<char>>{});
    // This seat's list of cards is empty, and asking for a card by index gives CARD_NONE rather
    // than failing.
    EXPECT_EQ(spBruno->GetHandCardAt(0), CKtvPokerTableDataPlayerState::CARD_NONE);
    EXPECT_EQ(spHero->GetHandCardAt(1), "Kh");
    EXPECT_EQ(m_state.GetTableCards(), (std::vector<TKtvString<char>>{"Kd", "8s", "2h", "Qc", "3s"}));
    auto spTag = m_state.GetTagData();
    ASSERT_NE(spTag->GetFinishedWinnerData(), nullptr);
    EXPECT_EQ(spTag->GetStreet(), POKER_TABLE_STREET_SHOWDOWN);
    EXPECT_EQ(spTag->GetFinishedWinnerData()->GetPotWinners(0).size(), 1u);
    // The seats hold winnings for one pot only, so index 1 is past the last pot and must give an
    // empty list.
    EXPECT_TRUE(spTag->GetFinishedWinnerData()->GetPotWinners(1).empty());
    EXPECT_FALSE(spTag->GetFinishedWinnerData()->IsRabbiHuntDataAvailable());
    // Five street pages: pre-flop, flop, turn, river and showdown.
    EXPECT_EQ(spHero->GetCurrentHandActions().size(), 5u);
}

// Everything a reader sees of the state and its three seats.
std::string Describe(CKtvPokerDataTableState& state)
{
    // Built as text so that one comparison covers everything and a failure prints both sides. It
    // reads three seats, so the state must already have taken its first message.
    std::ostringstream out;
    out << "aid=" << state.GetAId() << " street=" << state.GetStreet() << " hid=" << state.GetHandID()
        << " new=" << state.IsNewHand() << " dealer=" << state.GetLocalDealerPosition()
        << " board=" << state.GetAssignedServerCards().c_str() << " mot=" << state.GetTotalMot() << '\n';
    for (int n = 0; n < 3; ++n) {
        const auto spSeat = state.GetPlayerData(n);
        // Writes the size of each page followed by a semicolon: pages with three and no actions
        // read 3;0; so an empty page still shows.
        const auto fnPages = [&](const CKtvPokerTableDataPlayerState::ActionPages& pages) {
            for (const auto& page : pages)
                out << page.size() << ';';
        };
        out << "seat " << n << " server=" << spSeat->GetServerSideSeatPosition() << " status=" << spSeat->GetStatus()
            << " name=" << spSeat->GetScreenName().c_str() << " balance=" << spSeat->GetBalance()
            << " mot=" << spSeat->GetMot() << " hero=" << spSeat->IsLocalPlayer() << " dealer=" << spSeat->IsDealer()
            << " cards=" << spSeat->GetHandCardAt(0).c_str() << spSeat->GetHandCardAt(1).c_str() << " held=";
        for (const auto& strCard : spSeat->GetHandCards())
            out << strCard.c_str();
        out << " before=";
        // The cards of the hand before, which is why the test below needs a second hand and not
        // just one.
        for (const auto& strCard : spSeat->GetPreviousHandCards())
            out << strCard.c_str();
        out << " strength=" << spSeat->GetHandStrength(POKER_TABLE_STREET_NONE).c_str()
            << " showdown=" << spSeat->GetShowdownHandStrength().c_str()
            << " winning=" << spSeat->GetWinningHandCards().c_str() << " action=" << spSeat->GetMostRecentAction()
            << " pots=" << spSeat->GetPotContributions().size() << " won=" << spSeat->GetPotWinnings().size()
            << " pages=";
        fnPages(spSeat->GetCurrentHandActions());
        out << " previous=";
        fnPages(spSeat->GetPreviousHandActions());
        out << '\n';
    }
    return out.str();
}

// A state and seats nobody listens to (which skip their events and update a seat in one hold) end every message of
// two hands as those with listeners do, and the listened ones are still told of every change.
TEST_F(CanonicalHandTest, UnlistenedStateAndSeatsEndEveryMessageAsListenedOnesDo)
{
    // Gets the same messages as m_state but never a listener, neither on itself nor on its seats.
    CKtvPokerDataTableState unlistened;
    std::map<int, int> mapSeatEvents;
    std::vector<std::shared_ptr<libzarn::CEventListener>> vecSeatListeners;
    // Counts messages, not updates: one message given to both states adds 1.
    int nApplied = 0;
    for (const char* pszHand : {"700001", "700002"}) {
        const std::vector<SHandRow>& rows = Hand();
        for (size_t nRow = 0; nRow < rows.size(); ++nRow) {
            const SHandRow& row = rows[nRow];
            SCOPED_TRACE(std::string("hand ") + pszHand + ", message " + std::to_string(nRow + 1) + " " + row.pszKind);
            std::string strPayload = Payload(row, static_cast<int>(nRow) + 1);
            // Puts the hand id into the payload; the first hand replaces it by itself. The id has
            // to occur in the text, since replace throws when find comes back with npos.
            strPayload.replace(strPayload.find("700001"), 6, pszHand);
            for (CKtvPokerDataTableState* pState : {&m_state, &unlistened}) {
                ASSERT_TRUE(pState->UpdateFromMessageData(ktvpokertest::TableMessage(row.pszKind, strPayload), row.pszKind));
                pState->DispatchChanges();
            }
            ++nApplied;
            // Both states have dispatched by now. The first difference ends the test, and the
            // trace names the hand and message.
            ASSERT_EQ(Describe(m_state), Describe(unlistened));
            // The listened state's seats get their listeners once they exist.
            for (int n = 0; n < 3 && vecSeatListeners.size() < 3; ++n) {
                // Runs after the first message has been applied, so a seat's count ends one short
                // of nApplied. Once three listeners are held the loop condition keeps later
                // messages from adding more. The handler copies n, as the loop variable does not
                // outlive the loop.
                vecSeatListeners.push_back(libzarn::CEventListener::Create(
                    CKtvPokerTableDataPlayerState::EVENT_PLAYER_CHANGED,
                    [&mapSeatEvents, n](libzarn::IEvent*) { ++mapSeatEvents[n]; }));
                m_state.GetPlayerData(n)->AddEventListener(vecSeatListeners.back());
            }
        }
    }
    EXPECT_EQ(Events(CKtvPokerDataTableState::EVENT_PLAYER_TURN), nApplied);
    // One event per hand: the change of hand id at the start of the second hand raises the second.
    EXPECT_EQ(Events(CKtvPokerDataTableState::EVENT_HAND_CHANGED), 2);
    // Every message after the first reached every seat's listener.
    for (int n = 0; n < 3; ++n)
        EXPECT_EQ(mapSeatEvents[n], nApplied - 1) << "seat " << n;
}

} // namespace
