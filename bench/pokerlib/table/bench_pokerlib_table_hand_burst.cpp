// A hand's burst of server messages as a sandbox of its own sends it: a six-seat cash table's scripted hand played
// to a showdown (the hero, a bare XMPP client that joined it, folded at its turn by the server's timeout), every
// hand message its client received. Through the table: each body parsed as the connection parses it, made the
// message the tables manager hands a table, pushed into a table module's queue, drained as its 109212 handler
// drains and followed by the stage update its drain asks for; against parsing the same bodies alone (goal at most
// 1.5x). Passes alternate two hand numbers, so the table sees each pass as a new hand, as a table that plays on
// does: fed one hand over and over it kept every pass's actions as those of one hand (its memory and the figure
// grew with the run's length). Starts and stops a sandbox of its own.
// Figures (medians of three, load 16-17): 1.42x pinned, 1.41-1.42x across cores 4-14. Profile (one core): the
// table side 49.7 % of samples against the bare side's 37.1 % (parse 31.0, the parsed bodies' end 6.0); of the
// table side, the same parse 31.5, the drain 16.8 (the messages' apply 10.0: the state's update 5.9 of which the
// seats' 2.7, the reading and checking before the stage lock 2.3; the drained messages' end 6.6, which the bare
// side pays for its own), the message made for the table 1.3 (the two AddToMap, the object's copy of the top map).

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/PairedRatio.h"
#include "bench/support/CBenchSandboxScript.h"
#include "pokerlib/services/xmpp/CXmppMessageHandler.h"
#include "pokerlib/table/chips/CKtvPokerTableChipStackPotBase.h"
#include "pokerlib/table/module/CKtvPokerTableBase.h"
#include "pokerlib/table/seats/CKtvPokerTablePlayerContainer.h"
#include "sandbox/support/CSandboxControl.h"
#include "sandbox/support/CSandboxState.h"
#include "sandbox/support/CSandboxXmppClient.h"
#include "shared/defparser/CKtvDefinitionParser2.h"
#include "shared/variant/CKtvObject.h"
#include "shared/variant/CKtvVariant.h"

namespace {

using namespace ktvpokerlib;
using namespace std::chrono_literals;
using ktvsandbox::CSandboxControl;
using ktvsandbox::CSandboxState;
using ktvsandbox::CSandboxXmppClient;

const std::string STATE_DIR = KTV_POKERLIB_BENCH_HAND_BURST_STATE_DIR;
const char* const NAME = "table_hand_burst/parse_alone";
const char* const OWNER = "bench-hand-burst";
const char* const INSTANCE = "cg9401";
constexpr int SEATS = 6;
const char* const FIRST_HID = "9401001";
const char* const NEXT_HID = "9401002";

struct SBody {
    std::string strBody;
    std::string strFrom;
};

// Six seats, the hero on the last; two players go to the river's showdown.
std::string Script(const CSandboxState& sandbox)
{
    return R"({"owner":")" + std::string(OWNER) + R"(","script":{"hero":)" +
           CSandboxControl::Quote(sandbox.users.at(0).jid) + R"(,"kind":"cash","instance":null,"seed":3,)"
           R"("join":{"cashGameId":9401,"autoSeat":true},"table":{"tableId":9401,"jid":"t9401@game.localhost/1",)"
           R"("handJid":"h{hid}@game.localhost/9401","firstHid":)" + std::string(FIRST_HID) + R"(,"heroSeat":5,"actSec":15,"blinds":[50,100],)"
           R"("name":"Burst"},"players":[{"seat":0,"name":"Alva","stack":10000},{"seat":1,"name":"Bruno","stack":10000},)"
           R"({"seat":2,"name":"Cilla","stack":10000},{"seat":3,"name":"Dagny","stack":10000},)"
           R"({"seat":4,"name":"Edvin","stack":10000},{"seat":5,"hero":true,"stack":10000}],)"
           R"("pacing":{"stepMs":0,"handEndMs":0,"heroTimeoutMs":200,"onTimeout":"fold"},)"
           R"("hands":[{"dealer":0,"pre":["3:call","4:call","5:hero","0:call","1:call","2:check"],)"
           R"("flop":["1:check","2:check","3:bet:200","4:call","0:fold","1:call","2:fold"],)"
           R"("turn":["1:check","3:check","4:check"],"river":["1:bet:400","3:call","4:fold"]}],"afterScript":"end"}})";
}

CKtvVariant ParseBody(const std::string& strBody)
{
    CKtvVariant value;
    ktvdefparser::CKtvDefinitionParser2 parser(strBody.c_str(), static_cast<int>(strBody.size()), {}, {});
    parser.ParseJson(value);
    return value;
}

std::string TagOf(const CKtvVariant& message)
{
    const CKtvVariant* pTags = message.GetFromMap("tags");
    if (!pTags || pTags->GetType() != CKtvVariant::Type::VECTOR || pTags->AsVector().empty())
        return "";
    const auto& spTag = pTags->AsVector().front();
    return spTag && spTag->GetType() == CKtvVariant::Type::STRING ? std::string(spTag->AsString().c_str()) : "";
}

// The hand's messages as the hero's client received them, from the table's greeting to the hand's end.
std::vector<SBody> RecordHand(const CSandboxState& sandbox)
{
    CSandboxControl control(sandbox);
    control.StopTables(OWNER);
    const std::string strId = control.StartTable(Script(sandbox));
    CSandboxXmppClient hero(CSandboxXmppClient::UserOptions(sandbox, 0, "bench"));
    if (!hero.Connect(10s))
        throw std::runtime_error("the hero's client did not log in");
    hero.Send(sandbox.jids.at("cgctrljid"),
              std::string(R"({"action":"jointables","params":{"games":[9401],"instance":")") + INSTANCE + "\"}}");
    std::vector<SBody> vecHand;
    bool bGreeted = false;
    for (;;) {
        const auto message = hero.WaitForMessage(10s);
        if (!message)
            throw std::runtime_error("the hand did not come to its end");
        const std::string strTag = TagOf(ParseBody(message->body));
        if (strTag == "hello" && !bGreeted) {
            bGreeted = true;
            hero.Send(message->from, std::string(R"({"action":"hello","params":{"tid":9401,"instance":")") +
                                         INSTANCE + "\"}}");
        } else if (CXmppMessageHandler::IsHandTag(strTag.c_str())) {
            vecHand.push_back({message->body, message->from});
            if (strTag == "finished")
                break;
        }
    }
    hero.Disconnect();
    control.StopTables(OWNER);
    return vecHand;
}

// A cash table module of six seats and two pots without a window, its drain and stage update the module's own.
class CBurstTable : public CKtvPokerTableBase {
public:
    CBurstTable()
    {
        Parameters params;
        params.m_nCashGameId = 9401;
        params.m_strInstance = INSTANCE;
        m_spParameters.Reset(std::move(params));
        CreateCurrentTableState();
        for (int i = 0; i < SEATS; ++i) {
            m_vecPlayerContainers.push_back(std::make_shared<CKtvPokerTablePlayerContainer>(this));
            m_vecPlayerContainers.back()->SetLocalIndex(i);
        }
        for (int i = 0; i < 2; ++i)
            m_vecPots.push_back(std::make_shared<CKtvPokerTableChipStackPotBase>(this));
        m_serverMessages.SetPreloading(false);
    }
    bool Load(const ProgressFunction&, void*) override { return true; }
    // What the module does for 109212 and then for the 109192 the drain posted.
    void DrainAndUpdate()
    {
        HandleServerMessages();
        OnHandlerMessageTableStateChanged(CKtvVariant(GetTableInstance()));
    }
    size_t Queued() const { return m_serverMessages.Size(); }
};

// Each body parsed as the connection parses it and made the message the tables manager delivers.
void PushThroughTable(CBurstTable& table, const std::vector<SBody>& vecHand)
{
    for (const SBody& body : vecHand) {
        CKtvVariant data = ParseBody(body.strBody);
        data.AddToMap(CXmppMessageHandler::KEY_HAND_JID, body.strFrom.c_str());
        data.AddToMap(CXmppMessageHandler::KEY_FROM_JID, body.strFrom.c_str());
        table.PushSharedServerMessage(std::make_shared<const CKtvObject>(&data.AsMap()));
    }
    table.DrainAndUpdate();
}

// The same hand under the next hand number: a table fed one hand over and over would keep every pass's actions as
// those of one hand that never ends, and grow with the run.
std::vector<SBody> NextHand(const std::vector<SBody>& vecHand)
{
    const auto fnRenumber = [](std::string str) {
        for (size_t nAt = str.find(FIRST_HID); nAt != std::string::npos; nAt = str.find(FIRST_HID, nAt))
            str.replace(nAt, std::strlen(FIRST_HID), NEXT_HID);
        return str;
    };
    std::vector<SBody> vecNext;
    for (const SBody& body : vecHand)
        vecNext.push_back({fnRenumber(body.strBody), fnRenumber(body.strFrom)});
    return vecNext;
}

void HandBurst(benchmark::State& state, const std::vector<SBody>& vecHand)
{
    // Passes alternate the two hand numbers, so each is a new hand for the table, as at a table that plays on.
    const std::vector<SBody> vecHands[2] = {vecHand, NextHand(vecHand)};
    CBurstTable table;
    size_t nParsed = 0;
    size_t nPass = 0;
    size_t nBarePass = 0;
    ktvbench::RunPaired(
        state, [&] { PushThroughTable(table, vecHands[nPass++ % 2]); },
        [&] {
            for (const SBody& body : vecHands[nBarePass++ % 2]) {
                CKtvVariant data = ParseBody(body.strBody);
                nParsed += data.GetType() == CKtvVariant::Type::MAP;
                benchmark::DoNotOptimize(data);
            }
        });
    state.counters["messages"] = static_cast<double>(vecHand.size());
    state.counters["left_queued"] = static_cast<double>(table.Queued());
    benchmark::DoNotOptimize(nParsed);
}

} // namespace

int main(int argc, char** argv)
{
    if (CBenchSandboxScript::Run("start", STATE_DIR, "--users 1") != 0) {
        std::fprintf(stderr, "could not start the sandbox\n");
        return 1;
    }
    int nResult = 1;
    try {
        const std::vector<SBody> vecHand = RecordHand(CSandboxState::Load(STATE_DIR + "/state.json"));
        size_t nBytes = 0;
        for (const SBody& body : vecHand)
            nBytes += body.strBody.size();
        std::printf("the hand's burst: %zu messages, %zu bytes\n", vecHand.size(), nBytes);
        benchmark::RegisterBenchmark(NAME, [&vecHand](benchmark::State& state) { HandBurst(state, vecHand); })
            ->UseManualTime()->Unit(benchmark::kMicrosecond);
        nResult = ktvbench::RunAndReport(argc, argv, {{NAME, 1.5}});
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
    }
    CBenchSandboxScript::Run("stop", STATE_DIR);
    return nResult;
}
