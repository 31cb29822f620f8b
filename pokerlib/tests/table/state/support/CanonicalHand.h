/*
 * Keeps one complete hand as fixed rows and turns a row into the JSON text of a table message.
 * Hand() returns the rows in playing order, and Payload() joins a row's columns with the values
 * that stay the same all through the hand. The order matters, because the balances, mots and pots
 * of a row follow from the rows before it. The expected actions are not sent; they are there for a
 * test to compare after it has applied the row.
 */
#pragma once
// A whole three-seat hand (the hero at server seat 1) as a table of rows, one a message: its kind, street, the seats'
// statuses, balances and mots, pots, board, record, shown cards and hero cards, and each seat's expected action.

#include <array>
#include <string>
#include <vector>

#include "pokerlib/table/state/PokerTableStateTypes.h"

namespace ktvpokertest {

// One message of the hand; the seat arrays are by server seat.
struct SHandRow {
    const char* pszKind;
    int nStreet;
    std::array<int, 3> aStatuses;
    std::array<long long, 3> aBalances;
    // What each seat has put in on the current street. A new street sets it back to zero and moves
    // the sum into the pots: 6000, 6000 and 2000 become the 14000 of the flop.
    std::array<long long, 3> aMots;
    // JSON text that goes into the payload unquoted, so a hand without pots needs "[]" and not an
    // empty string.
    const char* pszPots;
    const char* pszBoard;
    const char* pszData;     // "d", null for none
    const char* pszShown;    // c[5]
    bool bHeroCards;         // p[3] "AhKh"
    // Client positions count from the hero: server seat 1 is position 0, seat 2 is position 1 and
    // seat 0 is position 2. The call by seat 0 therefore stands last, as {NA, NA, 2}.
    std::array<int, 3> aMostRecent; // expected, by client position
};

inline constexpr std::array<int, 3> IN_PLAY{1, 1, 1};
inline constexpr std::array<int, 3> FOLDED{1, 1, 3};
// Each set of balances belongs to one step of the hand. Until the win, balances, mots and pots add
// up to 450000: after the blinds, 447000 is left and 3000 is in. A change to one amount has to be
// carried through the later sets.
inline constexpr std::array<long long, 3> STACKS{150000, 150000, 150000};
inline constexpr std::array<long long, 3> BLINDS_IN{150000, 149000, 148000};
inline constexpr std::array<long long, 3> CALLED{148000, 149000, 148000};
inline constexpr std::array<long long, 3> RAISED{148000, 144000, 148000};
inline constexpr std::array<long long, 3> PRE_FLOP{144000, 144000, 148000};
inline constexpr std::array<long long, 3> FLOP_BET{137000, 144000, 148000};
inline constexpr std::array<long long, 3> FLOP_CALLED{137000, 137000, 148000};
// The winner's 137000 plus the pot of 28000. The last row still lists that pot, so the total of
// 450000 does not hold there.
inline constexpr std::array<long long, 3> WON{137000, 165000, 148000};
inline constexpr std::array<long long, 3> NONE_IN{0, 0, 0};
// Marks a seat without a recent action. A plain 0 would not do, since 0 is the fold expected of
// seat 2.
inline constexpr int NA = ktvpokerlib::POKER_TABLE_ACTION_NONE;

inline const char* const FLOP = "Kd8s2h";
inline const char* const TURN = "Kd8s2hQc";
inline const char* const RIVER = "Kd8s2hQc3s";
inline const char* const HERO_TURN_CHECK = "[1,15,0,[[0],[1],[3,2000,144000,[2000,7000,14000,144000]]]]";
// Agrees with the play above it: seats 0 and 1 each put in 13000 (6000 before the flop, 7000 on
// it) and seat 2 put in 2000, which makes the 28000 that seat 1 wins.
inline const char* const FINISHED = R"([0,0,[[[1,28000]]],[[13000,13000,2000]],[],[[1,"Pair of Kings"],[0,"Pair of Queens"]],)"
                             R"([[1,"KhKdAhQc8s"]]])";

inline const std::vector<SHandRow>& Hand()
{
    // Built once, on the first call, and kept until the program ends, so references to rows stay
    // valid. The raise shows how columns tie together: a cost of 5000 takes seat 1 from 149000 to
    // 144000 and its mot from 1000 to 6000. It is sent as action 3 but expected as 5.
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
inline std::string JsonArray(const std::array<T, 3>& values)
{
    return "[" + std::to_string(values[0]) + "," + std::to_string(values[1]) + "," + std::to_string(values[2]) + "]";
}

// nAid is the one value that comes from the caller rather than the row, and it lands in element 9
// of "c".
inline std::string Payload(const SHandRow& row, int nAid)
{
    // The elements are read by position, so none may be dropped or moved: the shown cards are
    // element 5, the board 7 and the street 13. Cards are quoted here, while the pots are inserted
    // as they stand.
    std::string strCommon = std::string("[\"Alva|player1|Bruno\",") + JsonArray(row.aStatuses) + "," +
                            JsonArray(row.aBalances) + "," + JsonArray(row.aMots) + "," + row.pszPots + ",\"" +
                            row.pszShown + "\",\"\",\"" + row.pszBoard + "\",0," + std::to_string(nAid) + ",2,0,0," +
                            std::to_string(row.nStreet) + ",[3,0,7],2000,0,1000,0]";
    // Before the deal the array ends after three elements; the cards are left out, not sent as an
    // empty string.
    std::string strHero = row.bHeroCards ? R"(["sg000001",1,0,"AhKh"])" : R"(["sg000001",1,0])";
    std::string strPayload = "{\"p\":" + strHero + ",\"c\":" + strCommon + ",\"hid\":700001,\"tid\":1001";
    // A null pointer leaves out the "d" key altogether, as in the "init" and "deal" rows.
    if (row.pszData)
        strPayload += std::string(",\"d\":") + row.pszData;
    return strPayload + "}";
}

} // namespace ktvpokertest
