// The promo-game container. After a login the servers send the definitions, the player's state and the tokens of
// every campaign: the three messages for 50 campaigns (4 tiers each) applied to an empty container, creating the
// campaigns, against parsing the same three JSON texts (goal 0.5x).

#include <cstdio>
#include <cstring>
#include <string>

#include "bench/PairedRatio.h"
#include "pokerlib/db/IKtvPokerAppDB.h"
#include "pokerlib/db/tables/promotions/CKtvPokerPromoEligibilityTable.h"
#include "pokerlib/db/tables/account/CKtvPokerTokenData.h"
#include "pokerlib/db/tables/promogames/CKtvPokerDBPromoGamesContainerTable.h"
#include "shared/defparser/CKtvDefinitionParser2.h"

namespace {

using namespace ktvpokerlib;

// The count also stands as a literal elsewhere: the closing check asks for "campaign49", the last
// key for 50 campaigns, and the benchmark name ends in 50. Change them together.
constexpr int CAMPAIGNS = 50;
// The hand-written arrays in the state and token texts (dailyAttemptsPerTier, prizes,
// tokensAvailable) hold four entries to match this count, and the closing check reads tier 3, the
// last one.
constexpr int TIERS = 4;

CKtvVariant Parse(const std::string& strText)
{
    // The parser is handed a bare pointer into strText, so the text must live until ParseJson
    // returns. A temporary argument does, as it lasts to the end of the calling expression.
    CKtvVariant value;
    ktvdefparser::CKtvDefinitionParser2 parser(strText.c_str(), static_cast<int>(strText.size()), {}, {});
    parser.ParseJson(value);
    return value;
}

// Token data and eligibility rules, as the campaigns look them up when created.
class COwner : public IKtvPokerAppDB {
public:
    COwner()
    {
        m_token.SetTokenData(Parse(R"({"status":"ok","tokendata":{"jurisdiction":"SE","country":"SE"}})"));
    }
    // Interfaces are found by comparing the text of the IID. The pointer is cast to the interface
    // before it becomes void*, because the receiver can only turn it back into that same interface
    // type. An unknown IID returns false and leaves *ppTable untouched.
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
    // The remaining overrides are fixed answers that satisfy the interface: empty or zero values,
    // -1 for messages, and every feature switched on.
    TKtvString<char> GetNextUniqueInstance(bool) override { return {}; }
    int64_t GetLoggedInTime() override { return 0; }
    int64_t GetNextFlashNotificationId() override { return 0; }
    int OnMessage(libzarn::IDisplayObject*, int, const CKtvVariant&) override { return -1; }
    bool IsZenTrixEnabled() override { return true; }
    bool IsSngEnabled() override { return true; }
    bool IsSngTypeEnabled(const TKtvString<char>&) override { return true; }
    bool IsVortanEnabled() override { return true; }

    // QueryAppDBTable hands out raw pointers to these two members, so a COwner has to outlive
    // whatever queried it.
    CKtvPokerTokenData m_token;
    CKtvPokerPromoEligibilityTable m_rules{"desktop"};
};

// Gives the same body to each campaign under its own key, as in {"campaign0":B,"campaign1":B}. The
// body must be one complete JSON value; the comma is left out for c = 0.
std::string Campaigns(const std::string& strBody)
{
    std::string str = "{";
    for (int c = 0; c < CAMPAIGNS; ++c)
        str += std::string(c ? "," : "") + "\"campaign" + std::to_string(c) + "\":" + strBody;
    return str + "}";
}

// The text is built once, on the first call, and later calls return a reference to it. The
// baseline can therefore call this inside the timed part without paying for the string building.
const std::string& InfoText()
{
    static const std::string s_strText = [] {
        std::string strBody = R"({"tiers":[)";
        for (int t = 0; t < TIERS; ++t)
            strBody += std::string(t ? "," : "") + R"({"cashgames":[101,102,103,104],"sngs":[201,202],"zentrixs":[301]})";
        strBody += R"(],"visibleStartingTime":1735689600,"visibleEndingTime":4102444800,"startingTime":1735689600,)"
                   R"("endingTime":4102440000,"theme":"winter"})";
        return Campaigns(strBody);
    }();
    return s_strText;
}

const std::string& StateText()
{
    static const std::string s_strText = [] {
        std::string strBody = R"({"progressStates":[)";
        // One progress entry per tier, so the list has the same length as the "tiers" list of the
        // definitions.
        for (int t = 0; t < TIERS; ++t)
            strBody += std::string(t ? "," : "") +
                       R"({"paid":[1,5],"flops":[3,10],"vortan20":[1,10],"sngs":[2,4],"zentrixs":[0,2]})";
        strBody += R"(],"customData":{"dailyAttempts":[1,3],"dailyAttemptsPerTier":[[1,3],[0,3],[2,3],[3,3]],)"
                   R"("prizes":[10,20,50,100]},"campaignId":"C-2026-12"})";
        return Campaigns(strBody);
    }();
    return s_strText;
}

const std::string& TokensText()
{
    static const std::string s_strText = Campaigns(R"({"tokensAvailable":[4,3,2,1]})");
    return s_strText;
}

void ContainerUpdate(benchmark::State& state)
{
    // The messages are parsed ahead of the runs, which keeps parsing out of the container's side
    // of the comparison.
    const CKtvVariant info = Parse(InfoText());
    const CKtvVariant status = Parse(StateText());
    const CKtvVariant tokens = Parse(TokensText());
    // Declared before the container, so it is destroyed after it; the container keeps working with
    // the owner's address.
    COwner owner;
    CKtvPokerDBPromoGamesContainerTable container(&owner);
    // The first callable applies the messages, the second parses the same three texts in the same
    // order, and the third empties the container so that the next application has to create the
    // campaigns again.
    ktvbench::RunPaired(
        state,
        [&] {
            container.Update(info, "promoInfo");
            container.Update(tokens, "promogameupdate");
            container.Update(status, "campaignUpdate");
        },
        [&] {
            benchmark::DoNotOptimize(Parse(InfoText()));
            benchmark::DoNotOptimize(Parse(TokensText()));
            benchmark::DoNotOptimize(Parse(StateText()));
        },
        [&] { container.Reset(); });
    // The reset callable can leave the container empty, so the messages are applied once more,
    // outside the measurement, to give the check something to look at.
    container.Update(info, "promoInfo");
    container.Update(tokens, "promogameupdate");
    container.Update(status, "campaignUpdate");
    std::vector<TKtvString<char>> vecKeys;
    std::shared_ptr<IKtvTokensTiersPromoGameTable> spCampaign;
    // The order of the conditions matters: spCampaign is dereferenced only after the request for
    // it succeeded. The expected 5 matches the second number of "paid":[1,5] in the state text.
    if (!container.GetAvailableGamesIDsList(vecKeys) || vecKeys.size() != CAMPAIGNS ||
        !container.RequestGameDataTable("campaign49", spCampaign) || spCampaign->GetEarnedTokens(3).second != 5)
        state.SkipWithError("the campaigns were not stored");
}

} // namespace

// UseManualTime makes the library take the times reported through the state instead of its own
// clock around the loop. The name has to equal the one in main's goal list.
BENCHMARK(ContainerUpdate)->Name("promo_games_update_50")->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(200);

int main(int argc, char** argv)
{
    // Asking for the sizes also builds the three cached texts before a benchmark starts.
    std::printf("promo games: definitions %zu bytes, states %zu bytes, tokens %zu bytes\n", InfoText().size(),
                StateText().size(), TokensText().size());
    return ktvbench::RunAndReport(argc, argv, {{"promo_games_update_50", 0.5}});
}
