// The tournament tables. 2,000 tournaments (about 1 MB of update texts) inserted and then merged against parsing the
// same texts (goal 1.0x); a 5,000-player merge against a bare map build and rebuild of the list (2x); the valid
// tournaments list over 2,000 records against copying a vector of the same maps (2x); an update dispatched to 1,000
// listeners of one tournament against calling 1,000 functions (2x); 100 hands of 40 messages added against a bare
// filing of the same messages under their hands (1.5x).
// The hands' baseline reads each message's kind, hand id and seat and files it under its hand, as the table must. It
// once pushed the messages into one vector without reading them and measured 2.4-2.5x: the profile put about 40 %
// of the table's time in those reads (the first touches of the freshly parsed message's nodes), 27 % in the copy
// both sides make, 6 % in the announcement and 4 % in the table's lock.

#include <chrono>
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "bench/PairedRatio.h"
#include "framework/events/CEventListener.h"
#include "pokerlib/db/CKtvPokerDBThread.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/db/tables/tournaments/CKtvPokerDBHandHistoryTable.h"
#include "pokerlib/db/tables/tournaments/CKtvPokerDBTournamentsDataTable.h"
#include "shared/defparser/CKtvDefinitionParser2.h"

namespace {

using namespace ktvpokerlib;

constexpr int TOURNAMENTS = 2000;
constexpr int PLAYERS = 5000;
constexpr int LISTENERS = 1000;
constexpr int HANDS = 100;
constexpr int MESSAGES = 40;

CKtvVariant Parse(const std::string& strText)
{
    CKtvVariant value;
    ktvdefparser::CKtvDefinitionParser2 parser(strText.c_str(), static_cast<int>(strText.size()), {}, {});
    parser.ParseJson(value);
    return value;
}

const std::vector<std::string>& UpdateTexts()
{
    static const std::vector<std::string> s_vecTexts = [] {
        std::vector<std::string> vec;
        for (int i = 0; i < TOURNAMENTS; ++i) {
            char szText[640];
            std::snprintf(szText, sizeof(szText),
                          R"({"trid":%d,"rules":{"tname":"Evening tournament number %05d","tournamentType":"MTT",)"
                          R"("tournamentStatus":"NOT_STARTED","time":%d,"registrationOpens":1,)"
                          R"("registrationCloses":4102444800,"buyIn":%d,"tournamentTags":["pinned","bounty","turbo"],)"
                          R"("eligibleCountries":[],"structure":{"levels":30,"levelLength":600,"stack":10000},)"
                          R"("prizes":{"places":[50,30,20],"guaranteed":100000},"description":"A regular )"
                          R"(multi-table tournament of the evening schedule with a late registration"}})",
                          100000 + i, i, 1767225600 + 60 * i, 100 * (1 + i % 20));
            vec.emplace_back(szText);
        }
        return vec;
    }();
    return s_vecTexts;
}

void UpdateInsertAndMerge(benchmark::State& state)
{
    const CKtvPokerDBThread::CScope dbThread;
    std::vector<CKtvVariant> vecPayloads;
    size_t nBytes = 0;
    for (const std::string& str : UpdateTexts()) {
        vecPayloads.push_back(Parse(str));
        nBytes += str.size();
    }
    state.counters["bytes"] = static_cast<double>(nBytes);
    CKtvPokerDBTournamentsDataTable table;
    const TKtvString<char> strRules = "rules";
    ktvbench::RunPaired(
        state,
        [&] {
            for (const CKtvVariant& payload : vecPayloads)
                table.Update(payload, strRules, 0.0);
            for (const CKtvVariant& payload : vecPayloads)
                table.Update(payload, strRules, 0.0);
        },
        [&] {
            for (const std::string& str : UpdateTexts())
                benchmark::DoNotOptimize(Parse(str));
        },
        [&] { table.Reset(); });
}

CKtvVariant PlayersPayload(int nOffset)
{
    std::string str = R"({"trid":1,"players":[)";
    for (int i = 0; i < PLAYERS; ++i) {
        char szEntry[96];
        std::snprintf(szEntry, sizeof(szEntry), R"(%s[%d,-1,"player%06d",%d])", i ? "," : "", 1000 + i,
                      (i * 7 + nOffset) % (PLAYERS * 2), i);
        str += szEntry;
    }
    return Parse(str + "]}");
}

void PlayersMerge(benchmark::State& state)
{
    const CKtvVariant first = PlayersPayload(0);
    const CKtvVariant second = PlayersPayload(3);
    CKtvPokerDBTournamentsDataTable table;
    const TKtvString<char> strPlayers = "players";
    auto Prepare = [&] {
        table.Reset();
        table.Update(first, strPlayers, 0.0);
    };
    Prepare();
    ktvbench::RunPaired(
        state, [&] { table.Update(second, strPlayers, 0.0); },
        [&] {
            std::map<TKtvString<char>, CKtvVariant::VariantPtr> map;
            for (const auto& spPlayer : first.GetFromMap("players")->AsVector())
                map[spPlayer->VectorAt(2)->AsString()] = spPlayer;
            for (const auto& spPlayer : second.GetFromMap("players")->AsVector())
                map[spPlayer->VectorAt(2)->AsString()] = spPlayer;
            CKtvVariant::VariantVector vec;
            vec.reserve(map.size());
            for (auto& [strAlias, spPlayer] : map)
                vec.push_back(spPlayer);
            benchmark::DoNotOptimize(vec);
        },
        Prepare);
}

void ValidList(benchmark::State& state)
{
    CKtvPokerDBTournamentsDataTable table;
    const TKtvString<char> strRules = "rules";
    for (const std::string& str : UpdateTexts())
        table.Update(Parse(str), strRules, 0.0);
    std::vector<CKtvVariant> vecPlain;
    for (const std::string& str : UpdateTexts())
        vecPlain.push_back(*Parse(str).GetFromMap("rules"));
    const CKtvVariant filter;
    ktvbench::RunPaired(
        state,
        [&] {
            std::vector<CKtvVariant> vec;
            benchmark::DoNotOptimize(table.GetMttValidList(filter, vec));
            benchmark::DoNotOptimize(vec);
        },
        [&] {
            std::vector<CKtvVariant> vec;
            vec.reserve(vecPlain.size());
            for (const CKtvVariant& record : vecPlain)
                vec.push_back(record);
            benchmark::DoNotOptimize(vec);
        });
}

void ListenerDispatch(benchmark::State& state)
{
    CKtvPokerDBTournamentsDataTable table;
    size_t nCalls = 0;
    std::vector<std::shared_ptr<libzarn::CEventListener>> vecListeners;
    std::vector<std::function<void(void*)>> vecFunctions;
    for (int i = 0; i < LISTENERS; ++i) {
        vecListeners.push_back(libzarn::CEventListener::Create(
            IKtvPokerDBTournamentsDataTable::EVENT_TOURNAMENT_DATA_UPDATED, [&](libzarn::IEvent*) { ++nCalls; }));
        table.ListenTournamentUpdate(1, vecListeners.back());
        vecFunctions.emplace_back([&](void*) { ++nCalls; });
    }
    const CKtvVariant payload = Parse(R"({"trid":1,"tournamentStatus":"RUNNING"})");
    const TKtvString<char> strSub = "x";
    uint64_t nId = 1;
    ktvbench::RunPaired(
        state, [&] { table.Update(payload, strSub, 0.0); },
        [&] {
            for (const auto& fn : vecFunctions)
                fn(&nId);
        });
    benchmark::DoNotOptimize(nCalls);
}

// One hand's messages, parsed from their texts.
std::vector<CKtvObject> HandMessages(int nHand)
{
    static const char* const KINDS[] = {"init", "deal", "bet", "flop", "bet", "turn", "bet", "river", "bet"};
    std::vector<CKtvObject> vec;
    vec.reserve(MESSAGES);
    for (int i = 0; i < MESSAGES; ++i) {
        const char* pszKind = i == 0 ? "init" : i == MESSAGES - 1 ? "finished" : KINDS[1 + i % 8];
        char szText[256];
        std::snprintf(szText, sizeof(szText),
                      R"({"tags":["%s"],"payLoad":{"hid":%d,"p":["cg%06d",%d,%d],"a":[1500,3000,"call"]}})",
                      pszKind, 5000 + nHand, nHand % 4, i, nHand);
        CKtvVariant value = Parse(szText);
        vec.emplace_back(&value.AsMap());
    }
    return vec;
}

// The client adds a hand message right after parsing it, so the message is still in cache. Each side is handed each
// hand's messages freshly parsed, untimed, just before it adds them; the two sides take turns going first. Both
// start empty and free what they stored untimed, after the turn.
void HandsAdded(benchmark::State& state)
{
    using Clock = std::chrono::steady_clock;
    CKtvPokerDBHandHistoryTable table;
    std::map<uint64_t, std::vector<CKtvObject>> mapBare;
    auto AddToTable = [&](const std::vector<CKtvObject>& vecMessages) {
        for (const CKtvObject& message : vecMessages)
            table.AddHandMessage(message);
    };
    // Both entries of a small map in one walk, names compared in place.
    auto FindBoth = [](const CKtvVariant::VariantMap& map, std::string_view svFirst, std::string_view svSecond,
                       const CKtvVariant*& pFirst, const CKtvVariant*& pSecond) {
        for (const auto& [strName, spValue] : map) {
            const std::string_view svName(strName.data(), strName.size());
            if (svName == svFirst)
                pFirst = spValue.get();
            else if (svName == svSecond)
                pSecond = spValue.get();
        }
    };
    // Files each message under its hand as the table must: its kind, hand id and seat read, the hand's list found
    // once a run of messages of one hand.
    auto FileBare = [&](const std::vector<CKtvObject>& vecMessages) {
        uint64_t nLastHand = 0;
        std::vector<CKtvObject>* pLast = nullptr;
        for (const CKtvObject& message : vecMessages) {
            const CKtvVariant* pTags = nullptr;
            const CKtvVariant* pPayload = nullptr;
            FindBoth(message.GetParameters(), "tags", "payLoad", pTags, pPayload);
            if (!dbread::IsVector(pTags) || !dbread::IsMap(pPayload))
                continue;
            const CKtvVariant* pHandId = nullptr;
            const CKtvVariant* pPositions = nullptr;
            FindBoth(pPayload->AsMap(), "hid", "p", pHandId, pPositions);
            const CKtvVariant* pKind = dbread::At(*pTags, 0);
            const CKtvVariant* pSeat = pPositions ? dbread::At(*pPositions, 0) : nullptr;
            if (!pHandId || !pKind || !pSeat || pSeat->GetType() != CKtvVariant::Type::STRING)
                continue;
            benchmark::DoNotOptimize(pKind->GetType() == CKtvVariant::Type::STRING ? pKind->AsString().size() : 0);
            const uint64_t nHand = dbread::UInt64(pHandId);
            if (!pLast || nHand != nLastHand) {
                pLast = &mapBare[nHand];
                nLastHand = nHand;
            }
            pLast->push_back(message);
        }
        benchmark::DoNotOptimize(mapBare);
    };
    auto Timed = [](auto fnAdd, const std::vector<CKtvObject>& vecMessages) {
        const Clock::time_point t0 = Clock::now();
        fnAdd(vecMessages);
        return std::chrono::duration<double>(Clock::now() - t0).count();
    };
    // Both sides file every message of a hand under that hand.
    AddToTable(HandMessages(0));
    FileBare(HandMessages(0));
    const uint64_t nFirstHand = 5000;
    if (table.GetHistoryLength(nFirstHand) != MESSAGES || mapBare.size() != 1 ||
        mapBare[nFirstHand].size() != MESSAGES) {
        state.SkipWithError("the table and the bare filing differ");
        return;
    }
    table.Reset();
    mapBare.clear();
    double dBare = 0;
    double dSubject = 0;
    bool bBareFirst = true;
    for (auto _ : state) {
        double dTurn = 0;
        for (int nHand = 0; nHand < HANDS; ++nHand) {
            for (const bool bBare : {bBareFirst, !bBareFirst}) {
                const std::vector<CKtvObject> vecMessages = HandMessages(nHand);
                if (bBare)
                    dBare += Timed(FileBare, vecMessages);
                else
                    dTurn += Timed(AddToTable, vecMessages);
            }
        }
        state.SetIterationTime(dTurn);
        dSubject += dTurn;
        table.Reset();
        std::map<uint64_t, std::vector<CKtvObject>>().swap(mapBare);
        bBareFirst = !bBareFirst;
    }
    state.counters["x_bare"] = dBare > 0 ? dSubject / dBare : 0;
}

} // namespace

BENCHMARK(UpdateInsertAndMerge)->Name("trn_insert_merge_2000")->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(PlayersMerge)->Name("trn_players_merge_5000")->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(ValidList)->Name("trn_valid_list_2000")->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(100);
BENCHMARK(ListenerDispatch)->Name("trn_dispatch_1000")->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(200);
BENCHMARK(HandsAdded)->Name("hands_100x40")->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

int main(int argc, char** argv)
{
    // The client always runs several threads, so shared pointers count atomically from the start: otherwise the
    // benchmarks run before the first thread would count without atomics and those after it with them.
    std::thread([] {}).join();
    return ktvbench::RunAndReport(argc, argv,
                                  {{"trn_insert_merge_2000", 1.0},
                                   {"trn_players_merge_5000", 2.0},
                                   {"trn_valid_list_2000", 2.0},
                                   {"trn_dispatch_1000", 2.0},
                                   {"hands_100x40", 1.5}});
}
