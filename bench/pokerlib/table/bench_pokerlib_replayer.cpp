// The hand replayer's two paths. A downloaded answer of about 100 KB from the listener's callback (the copy and
// the hand-over) through the message thread's handling to the layout's turn, against the JSON parse and the
// hand-history conversion alone on the same bytes: goal at most 1.5 times. One replay step (the next-step control,
// which resolves the step and pushes the stored message, applied here at once as the drain would) against
// applying the same message to the table state directly: goal at most 1.3 times. The layout itself (stage trees)
// is the table base's and is not part of either path.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "bench/PairedRatio.h"
#include "pokerlib/table/replayer/CReplayerTableLibBase.h"
#include "pokerlib/table/replayer/ReplayerMessageIds.h"
#include "pokerlib/utils/handhistory/CKtvPokerHandHistorySerializedJsonParser.h"
#include "shared/defparser/CKtvDefinitionParser2.h"

namespace {

using namespace ktvpokerlib;

// A nine-seat hand whose answer is about 100 KB: many small actions over the four streets.
std::string LargeAnswer()
{
    const char* kNames[] = {"ann", "ben", "cid", "dot", "eve", "fay", "gus", "hal", "ivy"};
    std::string strSeats = "[";
    for (int i = 0; i < 9; ++i)
        strSeats += std::string(i ? "," : "") + R"({"seat":)" + std::to_string(i + 1) + R"(,"screenName":")" +
                    kNames[i] + R"(","avatarId":)" + std::to_string(10 + i) + R"(,"stack":100000000})";
    strSeats += "]";
    auto action = [&](const char* pszKind, int nSeat, const std::string& strMore) {
        return std::string(R"({"action":")") + pszKind + R"(","screenName":")" + kNames[nSeat] + "\"" + strMore + "}";
    };
    std::string strActions = "[" + action("postsb", 1, R"(,"amount":50)") + "," + action("postbb", 2, R"(,"amount":100)");
    for (int i = 0; i < 9; ++i)
        strActions += "," + action("cards", i, R"(,"hidden":["As","Kd"],"visible":[])");
    const char* kStreets[] = {"preflop", "flop", "turn", "river"};
    const char* kBoards[] = {"", R"(,"cards":["Ah","7c","2d"])", R"(,"cards":["9h"])", R"(,"cards":["Td"])"};
    for (int s = 0; s < 4; ++s) {
        strActions += std::string(R"(,{"action":"street","street":")") + kStreets[s] + "\"" + kBoards[s] + "}";
        for (int i = 0; i < 580; ++i)
            strActions += "," + (i % 2 ? action("check", i % 9, "") : action("call", i % 9, R"(,"amount":100)"));
    }
    strActions += "," + action("win", 0, R"(,"amount":30000,"pot":0)") + "]";
    return R"({"status":"ok","hid":123456,"hhjson":{"screenName":"ann","game":{"gameId":7,"name":"NL 100","seats":9,)"
           R"("sb":50,"bb":100,"button":3,"game":"holdem","pot":50500,"rake":500},"seats":)" +
           strSeats + R"(,"actions":)" + strActions + "}}";
}

// The replayer without a window: its layout's turn counted, its pushed messages applied to its state at once.
class CBenchReplayer : public CReplayerTableLibBase {
public:
    CBenchReplayer()
    {
        Parameters params;
        params.m_uReplayedHandId = 123456;
        m_spParameters.Reset(std::move(params));
        CreateCurrentTableState();
        m_serverMessages.SetPreloading(false);
    }
    void PushServerMessage(const CKtvObject& message) override { UpdateGameState(message); }
    void Take(const std::shared_ptr<CHandMessageHistory>& spHand, uint64_t uId)
    {
        m_pHandHistory = spHand;
        m_ullHandId = uId;
    }
    void Rewind(int32_t nStep) { m_iReplayStep = m_iPrevReplayStep = nStep; }
    using CReplayerTableLibBase::HandleControl;
    using CReplayerTableLibBase::HandleDownloadDone;

    long long llLayouts = 0;

protected:
    void BuildReplayLayout() override { ++llLayouts; }
    bool ShowReplayErrorBox(const Str&) override { return true; }
};

void Download(benchmark::State& state)
{
    const std::string strAnswer = LargeAnswer();
    const std::vector<unsigned char> vecBody(strAnswer.begin(), strAnswer.end());
    CBenchReplayer table;
    ktvbench::RunPaired(
        state,
        [&] {
            table.OnDownloadFinished(0, 200, vecBody);
            table.HandleDownloadDone(0);
            benchmark::DoNotOptimize(table.llLayouts);
        },
        [&] {
            CKtvObject answer;
            ktvdefparser::CKtvDefinitionParser2 json(reinterpret_cast<const char*>(vecBody.data()),
                                                     static_cast<int>(vecBody.size()), {}, {});
            json.ParseJson(answer);
            CKtvPokerHandHistorySerializedJsonParser parser;
            benchmark::DoNotOptimize(parser.Parse(answer));
            benchmark::DoNotOptimize(parser.GetParsedHistoryData());
        });
    state.counters["answer_kb"] = static_cast<double>(vecBody.size()) / 1024.0;
    if (table.llLayouts == 0)
        state.SkipWithError("the answer was not taken");
}

void Step(benchmark::State& state)
{
    const std::string strAnswer = LargeAnswer();
    CKtvObject answer;
    ktvdefparser::CKtvDefinitionParser2 json(strAnswer.c_str(), static_cast<int>(strAnswer.size()), {}, {});
    json.ParseJson(answer);
    CKtvPokerHandHistorySerializedJsonParser parser;
    if (!parser.Parse(answer)) {
        state.SkipWithError("the hand did not parse");
        return;
    }
    CBenchReplayer table;
    table.Take(parser.GetParsedHistoryData(), 123456);
    const int32_t nStep = static_cast<int32_t>(parser.GetParsedHistoryData()->m_vecMessages.size() / 2);
    const CKtvObject& message = parser.GetParsedHistoryData()->m_vecMessages[static_cast<size_t>(nStep)];
    table.Rewind(nStep);
    ktvbench::RunPaired(
        state, [&] { table.HandleControl(ZRM_KTVPOKERLIB_REPLAY_CONTROL_1); }, [&] { table.UpdateGameState(message); },
        [&] { table.Rewind(nStep); });
}

} // namespace

BENCHMARK(Download)->Name("replayer_download")->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(Step)->Name("replayer_step")->UseManualTime()->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    return ktvbench::RunAndReport(argc, argv, {{"replayer_download", 1.5}, {"replayer_step", 1.3}});
}
