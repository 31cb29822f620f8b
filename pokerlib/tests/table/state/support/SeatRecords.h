#pragma once
// A seat's record as the table state's common data leaves it: the status, name, balance and mot of one client seat
// (server seat n), for tests and benchmarks that need players in a given state without a table message.

#include <cstdint>
#include <string>

#include "pokerlib/table/state/CKtvPokerTableCommonData.h"
#include "pokerlib/table/state/CKtvPokerTableDataPlayerState.h"
#include "pokerlib/tests/table/state/support/TableMessages.h"

namespace ktvpokertest {

// Gives the record of client seat n (server seat n) the status, balance and mot, in a one-seat common block whose
// dealer is server seat `dealer`.
inline void UpdateSeatRecord(ktvpokerlib::CKtvPokerTableDataPlayerState& player, int status, const char* name = "ann",
                         int64_t balance = 5000, int64_t mot = 0, bool hero = false, int dealer = 0)
{
    std::string names, statuses = "[", balances = "[", mots = "[", avatars = "[";
    for (int i = 0; i <= player.GetClientSideSeatPosition(); ++i) {
        const bool self = i == player.GetClientSideSeatPosition();
        names += (i ? "|" : "") + std::string(self ? name : "x");
        statuses += (i ? "," : "") + std::to_string(self ? status : 0);
        balances += (i ? "," : "") + std::to_string(self ? balance : 0);
        mots += (i ? "," : "") + std::to_string(self ? mot : 0);
        avatars += std::string(i ? "," : "") + "0";
    }
    ktvpokerlib::CKtvPokerTableCommonData data;
    data.AssignFromArray(ParseTableJson("[\"" + names + "\"," + statuses + "]," + balances + "]," + mots +
                                        "],[],\"\",\"\",\"\"," + std::to_string(dealer) + ",1,0,0,0,0," +
                                        avatars + "],20,0,10,0]")
                             .AsVector());
    player.SetLocalPlayer(hero);
    player.UpdateCommonData("tupdate", data, player.GetClientSideSeatPosition(), name, false);
}

} // namespace ktvpokertest
