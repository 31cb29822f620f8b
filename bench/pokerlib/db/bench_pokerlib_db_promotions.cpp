// The promotion tables. Promotion lists ask every promotion for its activity and priority each frame: IsActive of a
// promotion after its first computation against a bare server-time read (goal 3x), GetPromoPriority against a bare
// int read under a mutex (2x), both over 1,000 calls a turn. The eligibility rules of a login, 300 rule maps, parsed
// into the table against parsing the same JSON (0.5x); a bingo message of 10 tiers of 25-card boards with 50
// patterns each stored into the table against parsing it (0.5x).

#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>

#include "bench/PairedRatio.h"
#include "pokerlib/db/IKtvPokerAppDB.h"
#include "pokerlib/db/tables/promotions/CKtvPokerDBBingoPromoTable.h"
#include "pokerlib/db/tables/promotions/CKtvPokerPromoEligibilityTable.h"
#include "pokerlib/db/tables/account/CKtvPokerTokenData.h"
#include "pokerlib/utils/CDateTimeUtil.h"
#include "shared/defparser/CKtvDefinitionParser2.h"

namespace {

using namespace ktvpokerlib;

// Both sides loop this many times, so the ratio compares single calls while each turn is long
// enough to be timed. The benchmark names repeat these sizes as x1000, 300 and 10x25x50.
constexpr int CALLS = 1000;
constexpr int RULES = 300;
constexpr int TIERS = 10;
constexpr int CARDS = 25;
constexpr int PATTERNS = 50;

CKtvVariant Parse(const std::string& strText)
{
    CKtvVariant value;
    ktvdefparser::CKtvDefinitionParser2 parser(strText.c_str(), static_cast<int>(strText.size()), {}, {});
    parser.ParseJson(value);
    return value;
}

// Token data and eligibility rules, as the promotion tables look them up.
class COwner : public IKtvPokerAppDB {
public:
    // The members are already constructed when the body fills them. The token's jurisdiction "SE"
    // is in the rule's list, and both texts use the key "bingopromo", so the bingo table finds a
    // matching rule as well as priority 3. The line break inside the first raw string falls
    // between JSON members, where whitespace has no meaning.
    COwner()
    {
        m_token.SetTokenData(Parse(R"({"status":"ok","tokendata":{"jurisdiction":"SE","country":"SE",
            "promopriority":{"bingopromo":3}}})"));
        m_rules.Parse(Parse(R"({"bingopromo":{"jurisdictions":["SE"],"start":1735689600,"stop":4102444800}})"));
    }
    // Hands out raw addresses of the owner's members, cast to the requested interface before being
    // stored as void*. They stay valid as long as the owner does, which is why the benchmarks
    // declare it ahead of the table.
    bool QueryAppDBTable(const char* pszIID, void** ppTable) override
    {
        if (std::strcmp(pszIID, IKtvPokerTokenData::IID) == 0) {
            *ppTable = static_cast<IKtvPokerTokenData*>(&m_token);
            return true;
        }
        if (std::strcmp(pszIID, IKtvPokerPromoEligibilityTable::IID) == 0) {
            *ppTable = static_cast<IKtvPokerPromoEligibilityTable*>(&m_rules);
            return true;
        }
        return false;
    }
    // Constant answers for the rest of the interface; the features are reported as enabled.
    TKtvString<char> GetNextUniqueInstance(bool) override { return {}; }
    int64_t GetLoggedInTime() override { return 0; }
    int64_t GetNextFlashNotificationId() override { return 0; }
    int OnMessage(libzarn::IDisplayObject*, int, const CKtvVariant&) override { return -1; }
    bool IsZenTrixEnabled() override { return true; }
    bool IsSngEnabled() override { return true; }
    bool IsSngTypeEnabled(const TKtvString<char>&) override { return true; }
    bool IsVortanEnabled() override { return true; }

    // The lookup returns these objects themselves, not copies, so the tables see what the
    // constructor put in.
    CKtvPokerTokenData m_token;
    CKtvPokerPromoEligibilityTable m_rules{"desktop"};
};

void IsActiveAfterFirst(benchmark::State& state)
{
    COwner owner;
    CKtvPokerDBBingoPromoTable bingo(&owner);
    // This call does the first computation outside the measurement, and also proves that the
    // promotion is active, so that the timed calls follow the path for an active one.
    if (!bingo.IsActive())
        state.SkipWithError("the promotion is not active");
    ktvbench::RunPaired(
        state,
        [&] {
            // DoNotOptimize makes the compiler treat the result as used; without it the loop could
            // be dropped.
            for (int i = 0; i < CALLS; ++i)
                benchmark::DoNotOptimize(bingo.IsActive());
        },
        [&] {
            for (int i = 0; i < CALLS; ++i)
                benchmark::DoNotOptimize(CDateTimeUtil::GetTimestamp());
        });
}

void PriorityAfterFirst(benchmark::State& state)
{
    COwner owner;
    CKtvPokerDBBingoPromoTable bingo(&owner);
    // Triggers the first read before timing starts. The 3 comes from "promopriority" in the
    // owner's token data.
    if (bingo.GetPromoPriority() != 3)
        state.SkipWithError("the priority was not read");
    // Local to this function and used by one thread, so the baseline measures locking without
    // contention.
    std::mutex mutex;
    int nPriority = 3;
    ktvbench::RunPaired(
        state,
        [&] {
            for (int i = 0; i < CALLS; ++i)
                benchmark::DoNotOptimize(bingo.GetPromoPriority());
        },
        [&] {
            for (int i = 0; i < CALLS; ++i) {
                // The guard lives for one pass of the loop, so the mutex is locked and released
                // for each read instead of once for the thousand.
                std::lock_guard<std::mutex> lock(mutex);
                benchmark::DoNotOptimize(nPriority);
            }
        });
}

const std::string& RulesText()
{
    static const std::string s_strText = [] {
        std::string str = "{";
        for (int i = 0; i < RULES; ++i) {
            char szEntry[512];
            // An entry stays below 300 characters, well within the buffer; snprintf would silently
            // cut a longer one and leave broken JSON. Rule 8, for example, becomes "promotion008"
            // with game ids 108, 208 and 308, priority 8 % 7 = 1, activation value 8 % 4 = 0 and
            // false for monetaryMarketsOnly.
            std::snprintf(szEntry, sizeof(szEntry),
                          R"(%s"promotion%03d":{"jurisdictions":["SE","DK","MT"],"excludedcountries":["US","FR"],)"
                          R"("start":1735689600,"stop":4102444800,"channels":["desktop","mobile"],)"
                          R"("cg":{"gameids":[%d,%d,%d]},"sng":{"all":true},"priority":%d,)"
                          R"("dynamicActivationValue":%d,"monetaryMarketsOnly":%s})",
                          i ? "," : "", i, 100 + i, 200 + i, 300 + i, i % 7, i % 4, i % 2 ? "true" : "false");
            str += szEntry;
        }
        return str + "}";
    }();
    return s_strText;
}

void EligibilityParse(benchmark::State& state)
{
    // Parsed once up front, so the table's side starts from a ready variant and does not include
    // reading the text.
    const CKtvVariant rules = Parse(RulesText());
    // The channel given here is among the "channels" of each generated rule.
    CKtvPokerPromoEligibilityTable table("desktop");
    ktvbench::RunPaired(
        state, [&] { table.Parse(rules); }, [&] { benchmark::DoNotOptimize(Parse(RulesText())); },
        [&] { table.Reset(); });
}

const std::string& BingoText()
{
    static const std::string s_strText = [] {
        static const char* const s_ranks = "23456789TJQKA";
        static const char* const s_suits = "cdhs";
        std::string str = R"({"startingTime":1735689600,"endingTime":4102444800,"tiers":[)";
        for (int t = 0; t < TIERS; ++t) {
            str += t ? ",{" : "{";
            str += R"("boardId":)" + std::to_string(1000 + t) + R"(,"maxhands":50,"dailycap":3,"board":[)";
            for (int c = 0; c < CARDS; ++c) {
                // Stepping by 3 through 52 cards gives 25 different cards per tier, as 3 and 52
                // share no factor. For t = 9 and c = 24 the index is (63 + 72) % 52 = 31: rank 31
                // % 13 = 5 is '7', suit 31 / 13 = 2 is 'h', so the card is "7h".
                const int nCard = (t * 7 + c * 3) % 52;
                str += std::string(c ? ",\"" : "\"") + s_ranks[nCard % 13] + s_suits[nCard / 13] + "\"";
            }
            str += R"(],"patterns":[)";
            for (int p = 0; p < PATTERNS; ++p) {
                // The unsigned product wraps by definition, and the mask keeps 25 bits, one for
                // each card of the board. Setting bit 0 rules out an empty pattern: p = 0 would
                // give 0 and becomes 1. The result is positive and fits an int32_t; p = 1 gives
                // 3635633.
                const int32_t nMask = static_cast<int32_t>((p * 2654435761u) & 0x1ffffffu) | 1;
                // Two prizes per pattern, the first growing from 100 for p = 0 to 5000 for p = 49.
                str += std::string(p ? "," : "") + R"({"pattern":)" + std::to_string(nMask) +
                       R"(,"prize":[{"type":1,"value":)" + std::to_string(100 * (p + 1)) +
                       R"(},{"type":2,"value":5,"count":2}]})";
            }
            str += R"(],"cashgames":[101,102,103],"zentrixs":[301],"sngs":[401,402],"mtttags":["weekly","daily"]})";
        }
        // The same message also carries the player's progress, with one entry per tier in the
        // order of the definitions above.
        str += R"(],"update":{"tiers":[)";
        for (int t = 0; t < TIERS; ++t)
            str += std::string(t ? "," : "") + R"({"activeBoard":1,"handsPlayed":12,"collectedCards":7,"timestamp":1735689700})";
        return str + "]}}";
    }();
    return s_strText;
}

void BingoMessage(benchmark::State& state)
{
    const CKtvVariant message = Parse(BingoText());
    COwner owner;
    CKtvPokerDBBingoPromoTable bingo(&owner);
    // The reset callable empties the table, so the message is stored anew and not laid over the
    // previous one.
    ktvbench::RunPaired(
        state, [&] { bingo.Update(message, "bingopromo"); }, [&] { benchmark::DoNotOptimize(Parse(BingoText())); },
        [&] { bingo.Reset(); });
    // Evaluated left to right: first the table must be empty, which shows that the last reset took
    // effect; then the message is applied once more; then tier 9, the last of ten, must hold its
    // 50 patterns. The tier count has to be read before the update.
    if (bingo.GetTiersCount() != 0 || !bingo.Update(message, "bingopromo") || bingo.GetPrizePatternsCount(9) != PATTERNS)
        state.SkipWithError("the message was not stored");
}

} // namespace

// The two call loops get 2000 iterations, against 100 for the two benchmarks that parse whole
// texts.
BENCHMARK(IsActiveAfterFirst)->Name("promotion_is_active_x1000")->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(2000);
BENCHMARK(PriorityAfterFirst)->Name("promotion_priority_x1000")->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(2000);
BENCHMARK(EligibilityParse)->Name("eligibility_parse_300")->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(100);
BENCHMARK(BingoMessage)->Name("bingo_message_10x25x50")->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(100);

int main(int argc, char** argv)
{
    // Builds both cached texts before the benchmarks run.
    std::printf("eligibility rules %zu bytes, bingo message %zu bytes\n", RulesText().size(), BingoText().size());
    return ktvbench::RunAndReport(argc, argv,
                                  {{"promotion_is_active_x1000", 3.0},
                                   {"promotion_priority_x1000", 2.0},
                                   {"eligibility_parse_300", 0.5},
                                   {"bingo_message_10x25x50", 0.5}});
}
