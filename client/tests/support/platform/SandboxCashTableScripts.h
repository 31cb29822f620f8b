#pragma once
// The sandbox table scenarios whole-client tests share: a cash table of three players, the hero in the big blind,
// whose first hand waits once it is dealt while the test looks at the table.

#include <string>

#include "sandbox/support/CSandboxControl.h"

namespace ktvclienttest {

// The scenario's request for the owner and the hero's jid: the game and table ids, the deal's seed and the table's
// name as the lobby lists it (each test its own, so that tests running at once never choose another's game), and its
// blinds in cents.
inline std::string WaitingCashTableScript(const std::string& strOwner, const std::string& strJid, int nGame,
                                          int nTable, int nSeed, const std::string& strName, int nSmallBlind = 5,
                                          int nBigBlind = 10)
{
    const std::string strGame = std::to_string(nGame);
    const std::string strTable = std::to_string(nTable);
    return R"({"owner":)" + ktvsandbox::CSandboxControl::Quote(strOwner) + R"(,"script":{"hero":)" +
           ktvsandbox::CSandboxControl::Quote(strJid) + R"(,"kind":"cash","instance":null,"seed":)" +
           std::to_string(nSeed) + R"(,"join":{"cashGameId":)" + strGame + R"(,"autoSeat":true},"table":{"tableId":)" +
           strTable + R"(,"jid":"t)" + strTable + R"(@game.localhost/1","handJid":"h{hid}@game.localhost/)" + strTable +
           R"(","firstHid":)" + strTable + R"(001,"heroSeat":1,"seats":6,"actSec":60,"blinds":[)" + std::to_string(nSmallBlind) + "," +
           std::to_string(nBigBlind) + R"(],"name":)" +
           ktvsandbox::CSandboxControl::Quote(strName) + R"(},"players":[{"seat":0,"name":"Alva","stack":1000},)"
           R"({"seat":1,"hero":true,"stack":1000},{"seat":2,"name":"Bruno","stack":1000}],)"
           R"("pacing":{"stepMs":0,"handEndMs":0,"heroTimeoutMs":600000},)"
           R"("hands":[{"dealer":2,"pre":["2:fold","0:fold"],"pause":["deal"]}],"afterScript":"end"}})";
}

} // namespace ktvclienttest
