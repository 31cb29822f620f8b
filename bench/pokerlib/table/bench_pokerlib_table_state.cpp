// A table state fed a nine-seat hand of 60 server messages, parsed once, with a listener on every seat that reads
// its status and balance, against a bare loop that reads the same "c", "d" and "p" elements into a plain struct
// and splits the names and cards once per message. Catches per-seat re-splitting, deep copies of "c", maps rebuilt
// per seat and copied records.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "bench/PairedRatio.h"
#include "framework/events/CEventListener.h"
#include "framework/events/IEvent.h"
#include "pokerlib/table/state/CKtvPokerDataTableState.h"
#include "shared/defparser/CKtvDefinitionParser2.h"
#include "shared/variant/CKtvObject.h"

namespace {

using namespace ktvpokerlib;
// Sizes the arrays of SPlain and bounds the loops over seats. The names string in Payload is
// written out by hand with nine names, so it has to change together with this number.
constexpr int SEATS = 9;
constexpr int MESSAGES = 60;

// Joins the numbers into JSON array text: 1, 2, 3 gives "[1,2,3]" and an empty vector gives "[]",
// since the comma goes in front of each element but the first.
std::string Array(const std::vector<long long>& values)
{
    std::string strOut = "[";
    for (size_t i = 0; i < values.size(); ++i)
        strOut += (i ? "," : "") + std::to_string(values[i]);
    return strOut + "]";
}

// Message n of a hand: init, blinds, deal, then turns and actions, with the board dealt on the way.
std::string Payload(int n, uint64_t uHand, std::string& strKind)
{
    static const char* const s_apszBoards[] = {"", "Kd8s2h", "Kd8s2hQc", "Kd8s2hQc3s"};
    // The street changes at 18, 32 and 46, the same n that get the street kinds below, so a street
    // message already carries its new board: n = 18 gives street 1 and "Kd8s2h".
    const int nStreet = n < 18 ? 0 : n < 32 ? 1 : n < 46 ? 2 : 3;
    std::vector<long long> vecMots(SEATS, static_cast<long long>(n % 7) * 100);
    std::vector<long long> vecBalances(SEATS, 500000 - n * 100);
    std::string strData;
    // The order of the tests matters: 18, 32 and 46 are even and would become "act" if the parity
    // test came first. From 3 on, odd messages are turns and even ones actions, so n = 21 is a
    // "pturn" of seat 21 % 9 = 3 and n = 22 an "act" of seat 4.
    if (n == 0)
        strKind = "init";
    else if (n == 1)
        strKind = "blinds", strData = "[[" + Array(vecMots) + "],1,2]";
    else if (n == 2)
        strKind = "deal";
    else if (n == 18 || n == 32 || n == 46)
        strKind = n == 18 ? "flop" : n == 32 ? "turn" : "river", strData = "[[" + Array(vecMots) + "],-1,1000]";
    else if (n % 2)
        strKind = "pturn", strData = "[" + std::to_string(n % SEATS) + ",15,0,[[0],[2,100],[3,200,5000,[1,2,3,4]]]]";
    else
        strKind = "act", strData = "[" + std::to_string(n % SEATS) + ",3,200]";
    // ReadBare picks these elements by position: 0 names, 1 statuses, 2 balances, 3 mots, 5 cards,
    // 8 dealer, 9 the number n + 1. Inserting an element here shifts what it reads.
    std::string strCommon = "[\"s0|s1|s2|s3|s4|s5|s6|s7|s8\"," + Array(std::vector<long long>(SEATS, 1)) + "," +
                            Array(vecBalances) + "," + Array(vecMots) + ",[[9000],[300]],\"\",\"\",\"" +
                            s_apszBoards[nStreet] + "\",3," + std::to_string(n + 1) + ",1,0,0," +
                            std::to_string(nStreet) + "," + Array(std::vector<long long>(SEATS, 4)) +
                            ",20000,0,10000,0]";
    std::string strPayload = "{\"p\":[\"mt1\",4,0,\"AsAd\"],\"hid\":" + std::to_string(uHand) + ",\"tid\":7,\"c\":" +
                             strCommon;
    // "init" and "deal" leave strData empty and go out with no "d" key at all, so a reader has to
    // check for it.
    if (!strData.empty())
        strPayload += ",\"d\":" + strData;
    return strPayload + "}";
}

struct SMessage {
    std::string strKind;
    CKtvObject message;
};

std::vector<SMessage> Hand(uint64_t uHand)
{
    // Sized up front, so that Payload can write the kind straight into its element.
    std::vector<SMessage> vecHand(MESSAGES);
    for (int n = 0; n < MESSAGES; ++n) {
        const std::string strPayload = Payload(n, uHand, vecHand[n].strKind);
        CKtvVariant payload;
        ktvdefparser::CKtvDefinitionParser2 json(strPayload.c_str(), static_cast<int>(strPayload.size()), {}, {});
        json.ParseJson(payload);
        CKtvVariant tags;
        tags.AddToVector(vecHand[n].strKind.c_str());
        // The kind is wrapped in a one-element vector for the message, while strKind keeps a plain
        // copy that the timed loop passes along without looking it up.
        vecHand[n].message.SetParameter("tags", tags);
        vecHand[n].message.SetParameter("payLoad", payload);
    }
    return vecHand;
}

// What the bare loop reads of a message.
struct SPlain {
    int64_t aStatus[SEATS] = {};
    int64_t aBalance[SEATS] = {};
    int64_t aMot[SEATS] = {};
    int64_t nAid = 0;
    int64_t nDealer = 0;
    int64_t nSeat = 0;
    std::vector<TKtvString<char>> vecNames;
    std::vector<TKtvString<char>> vecCards;
};

// Gives 0 for a position past the end, so a short array reads as zeros. A negative n is not
// checked; the callers pass 0 to 8.
int64_t At(const CKtvVariant& array, int n)
{
    return n < static_cast<int>(array.GetSize()) ? array.VectorAt(n)->AsInt64() : 0;
}

void ReadBare(const CKtvObject& message, SPlain& plain)
{
    // Dereferenced without a test, as are "c" and "p" below: Hand stores "payLoad" in each message
    // and Payload writes both keys every time.
    const CKtvVariant& payload = *message.GetParameters().find("payLoad")->second;
    CKtvVariant* pCommon = nullptr;
    CKtvVariant* pData = nullptr;
    CKtvVariant* pHero = nullptr;
    payload.GetExistingValueRaw("c", pCommon);
    payload.GetExistingValueRaw("p", pHero);
    const CKtvVariant::VariantVector& c = pCommon->AsVector();
    for (int i = 0; i < SEATS; ++i) {
        plain.aStatus[i] = At(*c[1], i);
        plain.aBalance[i] = At(*c[2], i);
        plain.aMot[i] = At(*c[3], i);
    }
    plain.nAid = c[9]->AsInt64();
    plain.nDealer = c[8]->AsInt64();
    // Cleared rather than recreated, so the vectors keep their capacity from one message to the
    // next.
    plain.vecNames.clear();
    c[0]->AsString().Tokenize(plain.vecNames, '|');
    plain.vecCards.clear();
    c[5]->AsString().Tokenize(plain.vecCards, '|');
    // The blinds and street messages open "d" with a nested array, while turns and actions open it
    // with the seat number. The type test lets only the latter through to AsInt64.
    if (payload.GetExistingValueRaw("d", pData) && pData->GetSize() > 0 && pData->VectorAt(0)->GetType() != CKtvVariant::Type::VECTOR)
        plain.nSeat = pData->VectorAt(0)->AsInt64();
    plain.nSeat += At(*pHero, 1);
}

void ApplyHand(benchmark::State& state)
{
    // Two hands that differ in "hid". The subject alternates between them, so no turn replays the
    // hand the table has just seen; ReadBare compares nothing with earlier hands, so the bare side
    // can reuse the first.
    const std::vector<SMessage> aHands[2] = {Hand(1), Hand(2)};
    CKtvPokerDataTableState table;
    int64_t nRead = 0;
    std::vector<std::shared_ptr<libzarn::CEventListener>> vecListeners;
    for (int i = 0; i < SEATS; ++i) {
        auto spSeat = table.GetPlayerData(i);
        // The callback adds to nRead by reference, so it must not run after this function has
        // returned. The sum goes to DoNotOptimize, which keeps the reads from being dropped.
        vecListeners.push_back(libzarn::CEventListener::Create(
            CKtvPokerTableDataPlayerState::EVENT_PLAYER_CHANGED, [&nRead](libzarn::IEvent* pEvent) {
                auto* pSeat = static_cast<CKtvPokerTableDataPlayerState*>(pEvent->GetUserData());
                nRead += pSeat->GetStatus() + pSeat->GetBalance();
            }));
        spSeat->AddEventListener(vecListeners.back());
    }
    int nTurn = 0;
    SPlain plain;
    ktvbench::RunPaired(
        state,
        [&] {
            for (const SMessage& message : aHands[nTurn & 1]) {
                table.UpdateFromMessageData(message.message, message.strKind);
                table.DispatchChanges();
            }
            ++nTurn;
            benchmark::DoNotOptimize(nRead);
        },
        [&] {
            for (const SMessage& message : aHands[0])
                ReadBare(message.message, plain);
            benchmark::DoNotOptimize(plain);
        });
}

} // namespace

BENCHMARK(ApplyHand)->Name("table_state_apply_hand")->UseManualTime()->Unit(benchmark::kMicrosecond);

// The name must match the one given to Name() above; 4.0 is the goal for the subject's time over
// the bare loop's.
int main(int argc, char** argv)
{
    return ktvbench::RunAndReport(argc, argv, {{"table_state_apply_hand", 4.0}});
}
