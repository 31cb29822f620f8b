// Converting a 9-seat hand of 120 actions into replay messages (Parse over the parsed answer) against the bare
// JSON parse of the same answer text. Goal: at most 3 times the bare parse, so a replay opens without a pause.

#include <benchmark/benchmark.h>

#include <string>

#include "bench/PairedRatio.h"
#include "pokerlib/utils/handhistory/CKtvPokerHandHistorySerializedJsonParser.h"
#include "shared/defparser/CKtvDefinitionParser2.h"

namespace {

// Assembles the answer text by hand, so field order and commas are fixed here. Every player is
// named by screenName, which is what ties an action to its seat entry.
std::string NineSeatHand()
{
    const char* kNames[] = {"ann", "ben", "cid", "dot", "eve", "fay", "gus", "hal", "ivy"};
    std::string strSeats = "[";
    for (int i = 0; i < 9; ++i)
        strSeats += std::string(i ? "," : "") + R"({"seat":)" + std::to_string(i + 1) + R"(,"screenName":")" +
                    kNames[i] + R"(","avatarId":)" + std::to_string(10 + i) + R"(,"stack":100000})";
    strSeats += "]";
    // strMore is pasted in right after the closing quote of the name, so it must be empty or start
    // with its own comma.
    auto action = [&](const char* pszKind, int nSeat, const std::string& strMore) {
        return std::string(R"({"action":")") + pszKind + R"(","screenName":")" + kNames[nSeat] + "\"" + strMore + "}";
    };
    std::string strActions = "[" + action("postsb", 1, R"(,"amount":50)") + "," + action("postbb", 2, R"(,"amount":100)");
    // Counts the entries written so far, starting with the two blinds. The nine card entries bring
    // it to 11, and four streets of 1 + 25 entries to 115.
    int nCount = 2;
    for (int i = 0; i < 9; ++i, ++nCount)
        strActions += "," + action("cards", i, R"(,"hidden":["As","Kd"],"visible":[])");
    const char* kStreets[] = {"preflop", "flop", "turn", "river"};
    // The preflop entry is empty, so that street carries no cards field; the others bring their
    // leading comma along.
    const char* kBoards[] = {"", R"(,"cards":["Ah","7c","2d"])", R"(,"cards":["9h"])", R"(,"cards":["Td"])"};
    for (int s = 0; s < 4; ++s) {
        strActions += std::string(R"(,{"action":"street","street":")") + kStreets[s] + "\"" + kBoards[s] + "}";
        ++nCount;
        for (int i = 0; i < 25 && nCount < 116; ++i, ++nCount) {
            // Nine is a multiple of three, so a seat repeats one kind of action: index 0, 3 and 6
            // check, 1, 4 and 7 call, 2, 5 and 8 raise.
            const int nSeat = i % 9;
            strActions += "," + (i % 3 == 0   ? action("check", nSeat, "")
                                 : i % 3 == 1 ? action("call", nSeat, R"(,"amount":100)")
                                              : action("raise", nSeat, R"(,"amount":200)"));
        }
    }
    strActions += R"(,{"action":"showdown"})";
    strActions += "," + action("show", 0, R"(,"cards":["As","Kd"])");
    // The two wins add up to 50000, which is the pot of 50500 less the rake of 500 given in the
    // game block below. Change these amounts together.
    strActions += "," + action("win", 0, R"(,"amount":30000,"pot":0)");
    strActions += "," + action("win", 1, R"(,"amount":20000,"pot":1)") + "]";
    return R"({"status":"ok","hid":123456,"hhjson":{"screenName":"ann","game":{"gameId":7,"name":"NL 100","seats":9,)"
           R"("sb":50,"bb":100,"button":3,"game":"holdem","pot":50500,"rake":500},"seats":)" +
           strSeats + R"(,"actions":)" + strActions + "}}";
}

void ParseHand(benchmark::State& state)
{
    const std::string strAnswer = NineSeatHand();
    // Filled once before the timed part, so the first callback pays only for turning the ready
    // tree into replay data.
    CKtvObject answer;
    {
        ktvdefparser::CKtvDefinitionParser2 json(strAnswer.c_str(), static_cast<int>(strAnswer.size()), {}, {});
        json.ParseJson(answer);
    }
    ktvbench::RunPaired(
        state,
        [&] {
            // A new parser each turn keeps one turn's result out of the next.
            ktvpokerlib::CKtvPokerHandHistorySerializedJsonParser parser;
            benchmark::DoNotOptimize(parser.Parse(answer));
            benchmark::DoNotOptimize(parser.GetParsedHistoryData());
        },
        [&] {
            CKtvObject parsed;
            ktvdefparser::CKtvDefinitionParser2 json(strAnswer.c_str(), static_cast<int>(strAnswer.size()), {}, {});
            benchmark::DoNotOptimize(json.ParseJson(parsed));
        });
}

} // namespace

BENCHMARK(ParseHand)->Name("hand_history_parse")->UseManualTime()->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    // The key must stay equal to the name registered above, since it ties the limit to its
    // benchmark.
    return ktvbench::RunAndReport(argc, argv, {{"hand_history_parse", 3.0}});
}
