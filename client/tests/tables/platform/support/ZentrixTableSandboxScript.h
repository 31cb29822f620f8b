#pragma once
// The sandbox's script of a multiplier sit-and-go for the whole-client table tests: three seats, a queue that fills
// at once, a draw of seven modes of a few seconds whose first screen keeps the winner (mode 0) and the runner-up
// (mode 4), and a first hand that waits at its deal once the draw has played (or the hands a test gives, the hero
// seated with the stack it gives).

#include <string>

#include "sandbox/support/CSandboxControl.h"

namespace ktvclienttest {

// Hands in which the hero, the big blind with a stack of one big blind (give the script a hero stack of 20), is all
// in at once; Alva's aces beat the hero's seven-deuce and the hero, out first of three, finishes third.
constexpr const char* ZENTRIX_HERO_OUT_THIRD_HANDS =
    R"([{"dealer":2,"cards":{"0":"AhAs","1":"7c2d","2":"KhKs"},"board":"AdKd9s5c3h",)"
    R"("pre":["2:call","0:call"],"flop":["0:check","2:check"],"turn":["0:check","2:check"],)"
    R"("river":["0:check","2:check"],"expectHero":[]}])";

// strBoost, when given, is the boost the hello grants ({"animationtime", "prizeid"}); strHands, when given, the
// script's hands, and nHeroStack, when above 0, the hero's stack instead of the tournament's. strExtraOffer, when
// given, are further keys of the lottery details (the extra round's offer: ",\"extraAvailable\":true,..."), and
// strExtraAnswer the message that answers the hero's "jpsngextra"; nIntroMs how long the first hand waits after the
// hello.
inline std::string ZentrixTableSandboxScript(const std::string& strOwner, const std::string& strHeroJid, int nSng,
                                             int nModes = 7, const std::string& strBoost = "",
                                             const std::string& strHands = "", int nHeroStack = 0,
                                             const std::string& strExtraOffer = "",
                                             const std::string& strExtraAnswer = "", int nIntroMs = 20000)
{
    const auto quote = [](const std::string& strText) { return ktvsandbox::CSandboxControl::Quote(strText); };
    const std::string strSng = std::to_string(nSng);
    std::string strModes;
    for (int i = 0; i < nModes; ++i)
        strModes += std::string(i ? "," : "") + R"({"value":)" + std::to_string((nModes - i) * 1000) + "}";
    const std::string strLottery =
        R"("lottery":{"lotteryDetails":{"modeList":[)" + strModes +
        R"(],"eliminationOrder":[6,5,3,2,1,4,0],"firstScreenTime":2500,"secondScreenTime":1500,)"
        // The draw's screens take 5.5 s; the first hand waits 20 s for them, so that a slow run (the thread
        // checker's) still sees every screen before the deal.
        R"("thirdScreenTime":1500,"totalIntroTime":)" + std::to_string(nIntroMs) + R"(,"totalPrizes":{"value":3000,)"
        R"("prizes":[{"prize":{"value":3000},"first":1,"last":1}]})" + strExtraOffer + R"(},"dealAfterIntro":true)" +
        (strExtraAnswer.empty() ? std::string() : R"(,"extraAnswer":)" + strExtraAnswer) +
        (strBoost.empty() ? std::string() : R"(,"zentboost":)" + strBoost) + "}";
    return R"({"owner":)" + quote(strOwner) + R"(,"script":{"hero":)" + quote(strHeroJid) +
           R"(,"kind":"zentrix","instance":null,"seed":3,"join":{"sngId":)" + strSng +
           R"(,"queueFill":[3],"fillStepMs":0,"queueNotify":true},"tournament":{"id":)" + strSng +
           R"(,"name":"Draw Multiplier","buyIn":500,"seats":3,"startStack":500,"levels":[[10,20,0,99]],)"
           R"("prizes":["30.00"]},"table":{"tableId":)" + strSng + R"(,"jid":"t)" + strSng +
           R"(@game.localhost/1","handJid":"h{hid}@game.localhost/)" + strSng + R"(","firstHid":)" + strSng +
           R"(001,"heroSeat":1,"actSec":60},"players":[{"seat":0,"name":"Alva"},{"seat":1,"hero":true)" +
           (nHeroStack > 0 ? R"(,"stack":)" + std::to_string(nHeroStack) : std::string()) +
           R"(},{"seat":2,"name":"Brin"}],"pacing":{"stepMs":0,"handEndMs":0,"heroTimeoutMs":600000},"hands":)" +
           (strHands.empty() ? R"([{"dealer":0,"pre":["0:fold","1:hero"],"expectHero":["fold"],"pause":["deal"]}])"
                             : strHands) +
           R"(,"afterScript":"end",)" + strLottery + "}}";
}

} // namespace ktvclienttest
