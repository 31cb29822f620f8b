// A whole three-seat hand (the hero at server seat 1) applied message by message, with the state checked after
// each: the rotation that puts the hero first, the dealer's client position, the action id, street, pots, board,
// mots and their total, statuses, every seat's most recent action, the hero's cards and raise, the winnings per
// seat and pot with the winning cards and strengths, and how often each event fired.

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "framework/events/CEventListener.h"
#include "pokerlib/table/state/CKtvPokerDataTableState.h"
#include "pokerlib/tests/table/state/support/TableMessages.h"

using namespace ktvpokerlib;

namespace {

// One message of the hand; the seat arrays are by server seat.
struct SHandRow {
    const char* pszKind;
    int nStreet;
    std::array<int, 3> aStatuses;
    std::array<long long, 3> aBalances;
    std::array<long long, 3> aMots;
    const char* pszPots;
    const char* pszBoard;
    const char* pszData;     // "d", null for none
    const char* pszShown;    // c[5]
    bool bHeroCards;         // p[3] "AhKh"
    std::array<int, 3> aMostRecent; // expected, by client position
};

constexpr std::array<int, 3> IN_PLAY{1, 1, 1};
constexpr std::array<int, 3> FOLDED{1, 1, 3};
constexpr std::array<long long, 3> STACKS{150000, 150000, 150000};
constexpr std::array<long long, 3> BLINDS_IN{150000, 149000, 148000};
constexpr std::array<long long, 3> CALLED{148000, 149000, 148000};
constexpr std::array<long long, 3> RAISED{148000, 144000, 148000};
constexpr std::array<long long, 3> PRE_FLOP{144000, 144000, 148000};
constexpr std::array<long long, 3> FLOP_BET{137000, 144000, 148000};
constexpr std::array<long long, 3> FLOP_CALLED{137000, 137000, 148000};
constexpr std::array<long long, 3> WON{137000, 165000, 148000};
constexpr std::array<long long, 3> NONE_IN{0, 0, 0};
constexpr int NA = POKER_TABLE_ACTION_NONE;

const char* const FLOP = "Kd8s2h";
const char* const TURN = "Kd8s2hQc";
const char* const RIVER = "Kd8s2hQc3s";
const char* const HERO_TURN_CHECK = "[1,15,0,[[0],[1],[3,2000,144000,[2000,7000,14000,144000]]]]";
const char* const FINISHED = R"([0,0,[[[1,28000]]],[[13000,13000,2000]],[],[[1,"Pair of Kings"],[0,"Pair of Queens"]],)"
                             R"([[1,"KhKdAhQc8s"]]])";

const std::vector<SHandRow>& Hand()
{
    static const std::vector<SHandRow> s_rows = {
        {"init", 0, IN_PLAY, STACKS, NONE_IN, "[]", "", nullptr, "", false, {NA, NA, NA}},
        {"blinds", 0, IN_PLAY, BLINDS_IN, {0, 1000, 2000}, "[]", "", "[[[0,1000,2000]],1,2]", "", false, {NA, NA, NA}},
        {"deal", 0, IN_PLAY, BLINDS_IN, {0, 1000, 2000}, "[]", "", nullptr, "", true, {NA, NA, NA}},
        {"pturn", 0, IN_PLAY, BLINDS_IN, {0, 1000, 2000}, "[]", "", "[0,15,0]", "", true, {NA, NA, NA}},
        {"act", 0, IN_PLAY, CALLED, {2000, 1000, 2000}, "[]", "", "[0,2,2000]", "", true, {NA, NA, 2}},
        {"pturn", 0, IN_PLAY, CALLED, {2000, 1000, 2000}, "[]", "",
         "[1,15,0,[[0],[2,1000],[3,3000,149000,[3000,4000,7000,149000]]]]", "", true, {NA, NA, 2}},
        {"act", 0, IN_PLAY, RAISED, {2000, 6000, 2000}, "[]", "", "[1,3,5000]", "", true, {5, NA, 2}},
        {"pturn", 0, IN_PLAY, RAISED, {2000, 6000, 2000}, "[]", "", "[2,15,0]", "", true, {5, NA, 2}},
        {"act", 0, FOLDED, RAISED, {2000, 6000, 2000}, "[]", "", "[2,0,0]", "", true, {5, 0, 2}},
        {"pturn", 0, FOLDED, RAISED, {2000, 6000, 2000}, "[]", "", "[0,15,0]", "", true, {5, 0, 2}},
        {"act", 0, FOLDED, PRE_FLOP, {6000, 6000, 2000}, "[]", "", "[0,2,4000]", "", true, {5, 0, 2}},
        {"flop", 1, FOLDED, PRE_FLOP, NONE_IN, "[[14000]]", FLOP, "[[[6000,6000,2000]],-1,1000]", "", true, {NA, NA, NA}},
        {"pturn", 1, FOLDED, PRE_FLOP, NONE_IN, "[[14000]]", FLOP, HERO_TURN_CHECK, "", true, {NA, NA, NA}},
        {"act", 1, FOLDED, PRE_FLOP, NONE_IN, "[[14000]]", FLOP, "[1,1,0]", "", true, {1, NA, NA}},
        {"pturn", 1, FOLDED, PRE_FLOP, NONE_IN, "[[14000]]", FLOP, "[0,15,0]", "", true, {1, NA, NA}},
        {"act", 1, FOLDED, FLOP_BET, {7000, 0, 0}, "[[14000]]", FLOP, "[0,3,7000]", "", true, {1, NA, 3}},
        {"pturn", 1, FOLDED, FLOP_BET, {7000, 0, 0}, "[[14000]]", FLOP,
         "[1,15,0,[[0],[2,7000],[3,14000,144000,[14000,17500,28000,144000]]]]", "", true, {1, NA, 3}},
        {"act", 1, FOLDED, FLOP_CALLED, {7000, 7000, 0}, "[[14000]]", FLOP, "[1,2,7000]", "", true, {2, NA, 3}},
        {"turn", 2, FOLDED, FLOP_CALLED, NONE_IN, "[[28000]]", TURN, "[[[7000,7000,0]],-1,1000]", "", true, {NA, NA, NA}},
        {"pturn", 2, FOLDED, FLOP_CALLED, NONE_IN, "[[28000]]", TURN, HERO_TURN_CHECK, "", true, {NA, NA, NA}},
        {"act", 2, FOLDED, FLOP_CALLED, NONE_IN, "[[28000]]", TURN, "[1,1,0]", "", true, {1, NA, NA}},
        {"pturn", 2, FOLDED, FLOP_CALLED, NONE_IN, "[[28000]]", TURN, "[0,15,0]", "", true, {1, NA, NA}},
        {"act", 2, FOLDED, FLOP_CALLED, NONE_IN, "[[28000]]", TURN, "[0,1,0]", "", true, {1, NA, 1}},
        {"river", 3, FOLDED, FLOP_CALLED, NONE_IN, "[[28000]]", RIVER, "[[[0,0,0]],-1,1000]", "", true, {NA, NA, NA}},
        {"pturn", 3, FOLDED, FLOP_CALLED, NONE_IN, "[[28000]]", RIVER, HERO_TURN_CHECK, "", true, {NA, NA, NA}},
        {"act", 3, FOLDED, FLOP_CALLED, NONE_IN, "[[28000]]", RIVER, "[1,1,0]", "", true, {1, NA, NA}},
        {"pturn", 3, FOLDED, FLOP_CALLED, NONE_IN, "[[28000]]", RIVER, "[0,15,0]", "", true, {1, NA, NA}},
        {"act", 3, FOLDED, FLOP_CALLED, NONE_IN, "[[28000]]", RIVER, "[0,1,0]", "", true, {1, NA, 1}},
        {"showcards", 4, FOLDED, FLOP_CALLED, NONE_IN, "[[28000]]", RIVER, "[[[0,0,0]]]", "QsJs|AhKh|", true,
         {NA, NA, NA}},
        {"finished", 4, FOLDED, WON, NONE_IN, "[[28000]]", RIVER, FINISHED, "QsJs|AhKh|", true, {NA, NA, NA}},
    };
    return s_rows;
}

template <typename T>
std::string JsonArray(const std::array<T, 3>& values)
{
    return "[" + std::to_string(values[0]) + "," + std::to_string(values[1]) + "," + std::to_string(values[2]) + "]";
}

std::string Payload(const SHandRow& row, int nAid)
{
    std::string strCommon = std::string("[\"Alva|player1|Bruno\",") + JsonArray(row.aStatuses) + "," +
                            JsonArray(row.aBalances) + "," + JsonArray(row.aMots) + "," + row.pszPots + ",\"" +
                            row.pszShown + "\",\"\",\"" + row.pszBoard + "\",0," + std::to_string(nAid) + ",2,0,0," +
                            std::to_string(row.nStreet) + ",[3,0,7],2000,0,1000,0]";
    std::string strHero = row.bHeroCards ? R"(["sg000001",1,0,"AhKh"])" : R"(["sg000001",1,0])";
    std::string strPayload = "{\"p\":" + strHero + ",\"c\":" + strCommon + ",\"hid\":700001,\"tid\":1001";
    if (row.pszData)
        strPayload += std::string(",\"d\":") + row.pszData;
    return strPayload + "}";
}

class CanonicalHandTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const char* pszEvent : {CKtvPokerDataTableState::EVENT_TABLE_CARDS_CHANGED,
                                     CKtvPokerDataTableState::EVENT_PLAYER_TURN,
                                     CKtvPokerDataTableState::EVENT_HAND_CHANGED,
                                     CKtvPokerDataTableState::EVENT_TABLE_BACKGROUND_CHANGED}) {
            std::string strEvent = pszEvent;
            m_vecListeners.push_back(
                libzarn::CEventListener::Create(pszEvent, [this, strEvent](libzarn::IEvent*) { ++m_mapEvents[strEvent]; }));
            m_state.AddEventListener(m_vecListeners.back());
        }
    }
    int Events(const char* pszEvent) { return m_mapEvents[pszEvent]; }

    CKtvPokerDataTableState m_state;
    std::vector<std::shared_ptr<libzarn::CEventListener>> m_vecListeners;
    std::map<std::string, int> m_mapEvents;
};

// Client position i holds server seat (i + 1) mod 3.
int ServerSeat(int nClient) { return (nClient + 1) % 3; }

TEST_F(CanonicalHandTest, EveryMessageMovesTheStateAsTheHandGoes)
{
    const std::vector<SHandRow>& rows = Hand();
    for (size_t nRow = 0; nRow < rows.size(); ++nRow) {
        const SHandRow& row = rows[nRow];
        SCOPED_TRACE("message " + std::to_string(nRow + 1) + " " + row.pszKind);
        const int nAid = static_cast<int>(nRow) + 1;
        const int nCardEventsBefore = Events(CKtvPokerDataTableState::EVENT_TABLE_CARDS_CHANGED);
        ASSERT_TRUE(m_state.UpdateFromMessageData(ktvpokertest::TableMessage(row.pszKind, Payload(row, nAid)), row.pszKind));
        m_state.DispatchChanges();

        EXPECT_EQ(m_state.GetSeatsCount(), 3);
        EXPECT_EQ(m_state.GetPlayerStatesCount(), 3);
        EXPECT_EQ(m_state.GetLocalDealerPosition(), 2);
        EXPECT_EQ(m_state.GetAId(), nAid);
        EXPECT_EQ(m_state.GetStreet(), row.nStreet);
        EXPECT_EQ(m_state.GetHandID(), 700001u);
        EXPECT_EQ(m_state.GetTableID(), 1001u);
        EXPECT_EQ(m_state.GetInstance(), "sg000001");
        EXPECT_TRUE(m_state.IsTournamentTable());
        EXPECT_EQ(m_state.IsNewHand(), nRow == 0);
        EXPECT_EQ(m_state.GetAssignedServerCards(), row.pszBoard);
        EXPECT_EQ(m_state.GetTableCards().size(), std::string(row.pszBoard).size() / 2);
        EXPECT_EQ(m_state.IsPostFlop(), std::string(row.pszPots) != "[]");
        EXPECT_EQ(m_state.GetBigBlind(), 2000);
        EXPECT_EQ(m_state.GetSmallBlind(), 1000);
        EXPECT_EQ(m_state.GetTotalMot(), row.aMots[0] + row.aMots[1] + row.aMots[2]);
        EXPECT_EQ(m_state.IsAllPlayersActionsForHandFinished(), std::string(row.pszShown) != "");
        ASSERT_NE(m_state.GetLocalPlayerData(), nullptr);
        EXPECT_EQ(m_state.GetLocalPlayerData()->GetScreenName(), "player1");
        for (int nClient = 0; nClient < 3; ++nClient) {
            SCOPED_TRACE("client position " + std::to_string(nClient));
            auto spSeat = m_state.GetPlayerData(nClient);
            const int nServer = ServerSeat(nClient);
            EXPECT_EQ(spSeat->GetServerSideSeatPosition(), nServer);
            EXPECT_EQ(spSeat->IsLocalPlayer(), nClient == 0);
            EXPECT_EQ(spSeat->IsDealer(), nServer == 0);
            EXPECT_EQ(spSeat->GetStatus(), row.aStatuses[nServer]);
            EXPECT_EQ(spSeat->GetBalance(), row.aBalances[nServer]);
            EXPECT_EQ(spSeat->GetMot(), row.aMots[nServer]);
            EXPECT_EQ(m_state.GetPlayerMot(nClient), row.aMots[nServer]);
            EXPECT_EQ(spSeat->GetMostRecentAction(), row.aMostRecent[nClient]);
            EXPECT_EQ(spSeat->GetTurnMode() == 3, std::string(row.pszKind) != "pturn" ||
                                                       m_state.GetTagData()->GetPlayerTurnData()->GetServerSideIndex() != nServer);
        }
        EXPECT_EQ(Events(CKtvPokerDataTableState::EVENT_PLAYER_TURN), static_cast<int>(nRow) + 1);
        EXPECT_EQ(Events(CKtvPokerDataTableState::EVENT_HAND_CHANGED), 1);
        const bool bBoardMessage = nRow == 0 || std::string(row.pszKind) == "flop" || std::string(row.pszKind) == "turn" ||
                                   std::string(row.pszKind) == "river";
        EXPECT_EQ(Events(CKtvPokerDataTableState::EVENT_TABLE_CARDS_CHANGED) - nCardEventsBefore, bBoardMessage ? 1 : 0);
        EXPECT_EQ(Events(CKtvPokerDataTableState::EVENT_TABLE_BACKGROUND_CHANGED), 0);
        if (row.bHeroCards) {
            EXPECT_EQ(m_state.GetLocalPlayerData()->GetHandCards(), (std::vector<TKtvString<char>>{"Ah", "Kh"}));
        }
    }
}

TEST_F(CanonicalHandTest, TheHerosTurnOffersItsActionsAndItsBetReadsAsARaise)
{
    const std::vector<SHandRow>& rows = Hand();
    for (size_t nRow = 0; nRow < 7; ++nRow)
        ASSERT_TRUE(m_state.UpdateFromMessageData(ktvpokertest::TableMessage(rows[nRow].pszKind,
                                                                             Payload(rows[nRow], int(nRow) + 1)),
                                                  rows[nRow].pszKind));
    // Message 7: the hero's bet of 5000 with 10000 in front of the seats.
    auto spAct = m_state.GetTagData();
    ASSERT_NE(spAct->GetActData(), nullptr);
    EXPECT_TRUE(spAct->GetActData()->IsHero());
    EXPECT_TRUE(spAct->GetActData()->IsRaise());
    EXPECT_EQ(spAct->GetActData()->GetActionType(), POKER_TABLE_ACTION_RAISE);
    EXPECT_EQ(m_state.GetLocalPlayerData()->GetCurrentMessageRecord(), spAct);

    // Message 6, the hero's turn, offered fold, call 1000 and a bet between 3000 and 149000.
    ASSERT_TRUE(m_state.UpdateFromMessageData(ktvpokertest::TableMessage("pturn", Payload(rows[5], 6)), "pturn"));
    auto spHero = m_state.GetLocalPlayerData();
    EXPECT_EQ(spHero->GetTimeToAct(), 15);
    EXPECT_EQ(spHero->GetTurnMode(), 0);
    EXPECT_EQ(m_state.GetTagData()->GetPlayerTurnData()->GetPossibleActions().size(), 3u);
    EXPECT_EQ(m_state.GetPlayerData(1)->GetTurnMode(), 3);
}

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
    EXPECT_EQ(spHero->GetPotWinnings(), (std::vector<int64_t>{28000}));
    EXPECT_EQ(spAlva->GetPotWinnings(), (std::vector<int64_t>{0}));
    EXPECT_EQ(spBruno->GetPotWinnings(), (std::vector<int64_t>{0}));
    EXPECT_EQ(spHero->GetPotContributions(), (std::vector<int64_t>{13000}));
    EXPECT_EQ(spAlva->GetPotContributions(), (std::vector<int64_t>{13000}));
    EXPECT_EQ(spBruno->GetPotContributions(), (std::vector<int64_t>{2000}));
    EXPECT_EQ(spHero->GetWinningHandCards(), "KhKdAhQc8s");
    EXPECT_EQ(spHero->GetShowdownHandStrength(), "Pair of Kings");
    EXPECT_EQ(spAlva->GetShowdownHandStrength(), "Pair of Queens");
    EXPECT_EQ(spAlva->GetWinningHandCards(), "");
    EXPECT_EQ(spAlva->GetHandCards(), (std::vector<TKtvString<char>>{"Qs", "Js"}));
    EXPECT_EQ(spBruno->GetHandCards(), std::vector<TKtvString<char>>{});
    EXPECT_EQ(spBruno->GetHandCardAt(0), CKtvPokerTableDataPlayerState::CARD_NONE);
    EXPECT_EQ(spHero->GetHandCardAt(1), "Kh");
    EXPECT_EQ(m_state.GetTableCards(), (std::vector<TKtvString<char>>{"Kd", "8s", "2h", "Qc", "3s"}));
    auto spTag = m_state.GetTagData();
    ASSERT_NE(spTag->GetFinishedWinnerData(), nullptr);
    EXPECT_EQ(spTag->GetStreet(), POKER_TABLE_STREET_SHOWDOWN);
    EXPECT_EQ(spTag->GetFinishedWinnerData()->GetPotWinners(0).size(), 1u);
    EXPECT_TRUE(spTag->GetFinishedWinnerData()->GetPotWinners(1).empty());
    EXPECT_FALSE(spTag->GetFinishedWinnerData()->IsRabbiHuntDataAvailable());
    // Five street pages: pre-flop, flop, turn, river and showdown.
    EXPECT_EQ(spHero->GetCurrentHandActions().size(), 5u);
}

} // namespace
