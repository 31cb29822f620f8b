// The multiplier-format and tournament pages' lockable container by its path (the empty path: the whole content
// tree; none named: nothing hides), and the graph of the multiplier-format page fed the median before the data.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "client/lobby/playerProfile/gameLab/controls/CGameLabMedianGraphCtrl.h"
#include "client/lobby/playerProfile/gameLab/mtt/CGameLabSectionMttPage.h"
#include "client/lobby/playerProfile/gameLab/zentrix/CGameLabSectionZentrixPage.h"
#include "client/tests/lobby/playerProfile/gameLab/support/CGameLabStatisticsSuite.h"
#include "framework/app/CBoss.h"
#include "framework/app/CDisplayObjectsCreator.h"

namespace gamelabstatisticslockandordertest {
namespace {

using namespace ktvclienttest::gamelab;

// Searched for as exact text, with its spacing and trailing comma, so it has to match the way the
// test definitions write this key.
constexpr const char* LOCKABLE_KEY = R"("containerLockable": "0",)";

// A graph that records the order of the page's calls.
class CCallOrderGraph : public CGameLabMedianGraphCtrl {
public:
    // The type name under which the creator makes this graph; the last test writes it into the
    // definition in place of "mediangraph".
    static constexpr const char* TYPE = "callordergraph";
    static std::shared_ptr<libzarn::IDisplayObject> Make(const CKtvVariant&)
    {
        return std::shared_ptr<CCallOrderGraph>(new CCallOrderGraph());
    }
    // Notes the call and then lets the real graph store the value, which the test reads back
    // through GetMedianValue.
    void SetMedianValue(float fMedian) override
    {
        vecCalls.push_back("median");
        CGameLabMedianGraphCtrl::SetMedianValue(fMedian);
    }
    void SetGraphData(const std::vector<float>& vecData) override
    {
        vecCalls.push_back("data");
        CGameLabMedianGraphCtrl::SetGraphData(vecData);
    }
    // Holds the calls since the graph was made, including those during the page's creation, until
    // a test clears it.
    std::vector<std::string> vecCalls;
};

class GameLabStatisticsLockAndOrderTest : public CGameLabStatisticsSuite {
protected:
    // The configuration's lockable path replaced (none: the key removed).
    static std::function<void(std::string&)> LockablePath(const std::optional<std::string>& path)
    {
        // The path is captured by value, because the returned function is used after this one has
        // ended.
        return [path](std::string& strText) {
            const size_t nAt = strText.find(LOCKABLE_KEY);
            if (nAt != std::string::npos)
                strText.replace(nAt, std::string(LOCKABLE_KEY).size(),
                                path ? R"("containerLockable": ")" + *path + "\"," : std::string());
        };
    }
    // Locks and unlocks a page for each kind of path and compares the content root with its first
    // child. Written as a template because both page classes are expected to follow the same rule.
    template <typename TPage>
    void ExpectLockFollowsThePath(int nPage)
    {
        struct SCase {
            std::optional<std::string> path;
            bool bRootHides;
            bool bFirstChildHides;
        };
        // The empty path names the root, "0" its first child, and a missing key names nothing to
        // hide.
        for (const SCase& c : {SCase{std::string(), true, false}, SCase{std::string("0"), false, true},
                               SCase{std::nullopt, false, false}}) {
            // The statistics are answered before the page is made, so it has content when the lock
            // is applied.
            AnswerStats(nPage, R"({"tournamentsPlayed": 5})");
            auto* pPage = MakeStats<TPage>(nPage, "", LockablePath(c.path));
            ASSERT_NE(pPage, nullptr);
            const auto& set = *pPage->GetCurrentSet();
            ASSERT_NE(set.pRoot, nullptr);
            libzarn::IDisplayObject* pFirst = set.pRoot->GetChildAt(0).get();
            const std::string strCase = c.path ? "\"" + *c.path + "\"" : "(no key)";
            EXPECT_TRUE(Visible(set.pRoot)) << strCase;
            pPage->ShowPageLockedState(true);
            EXPECT_EQ(Visible(set.pRoot), !c.bRootHides) << strCase;
            // With the empty path the root is hidden while the child still counts as visible, so
            // Visible must look at the object's own state and not at its parents.
            EXPECT_EQ(Visible(pFirst), !c.bFirstChildHides) << strCase;
            // Unlocking has to restore both objects in every case, including the one that the lock
            // never touched.
            pPage->ShowPageLockedState(false);
            EXPECT_TRUE(Visible(set.pRoot)) << strCase;
            EXPECT_TRUE(Visible(pFirst)) << strCase;
        }
    }
};

TEST_F(GameLabStatisticsLockAndOrderTest, TheMultiplierPagesLockHidesWhatItsPathNames)
{
    ExpectLockFollowsThePath<CGameLabSectionZentrixPage>(STATS_ZENTRIX);
}

TEST_F(GameLabStatisticsLockAndOrderTest, TheTournamentPagesLockHidesWhatItsPathNames)
{
    ExpectLockFollowsThePath<CGameLabSectionMttPage>(STATS_MTT);
}

TEST_F(GameLabStatisticsLockAndOrderTest, TheGraphGetsTheMedianBeforeTheData)
{
    libzarn::CDisplayObjectsCreator* pCreator = libzarn::CBoss::GetInstance()->GetDisplayObjectsCreator();
    ASSERT_NE(pCreator, nullptr);
    // The creator belongs to the application singleton and may already know the type, so it is
    // registered at most once.
    if (!pCreator->IsObjectRegisteredByType(CCallOrderGraph::TYPE))
        pCreator->Register(CCallOrderGraph::TYPE, &CCallOrderGraph::Make);
    AnswerStats(STATS_ZENTRIX, R"({"runningLotteryResults": [1, 2, 3, 4], "lotteryExpectedResult": 2})");
    // Swaps the graph's type in the definition text, so the page builds the recording graph
    // through its normal creation path.
    auto* pPage = MakeStats<CGameLabSectionZentrixPage>(STATS_ZENTRIX, "", [](std::string& strText) {
        const std::string strType = R"("type": "mediangraph")";
        strText.replace(strText.find(strType), strType.size(), std::string(R"("type": ")") + CCallOrderGraph::TYPE + "\"");
    });
    ASSERT_NE(pPage, nullptr);
    // The cast gives null unless the page really made the recording graph, so it also confirms the
    // swap.
    auto* pGraph = dynamic_cast<CCallOrderGraph*>(pPage->GetCurrentSet()->pGraph);
    ASSERT_NE(pGraph, nullptr);
    // At least one fill must have happened, or the loop below would pass without checking
    // anything.
    ASSERT_GE(pGraph->vecCalls.size(), 2u);
    // Every fill with results: the median, then the data.
    for (size_t i = 0; i + 1 < pGraph->vecCalls.size(); i += 2) {
        EXPECT_EQ(pGraph->vecCalls[i], "median") << i;
        EXPECT_EQ(pGraph->vecCalls[i + 1], "data") << i;
    }
    // The loop steps in pairs and would skip a single last call, so an odd count has to fail here.
    EXPECT_EQ(pGraph->vecCalls.size() % 2, 0u);
    EXPECT_FLOAT_EQ(pGraph->GetMedianValue(), 2.0f);
    EXPECT_EQ(pGraph->GetGraphData(), (std::vector<float>{1, 2, 3, 4}));
    // Without an expected result only the data come.
    pGraph->vecCalls.clear();
    RefreshStats(STATS_ZENTRIX, R"({"runningLotteryResults": [5, 6]})");
    // Exactly one entry: the refresh fills the graph once and does not send the earlier median of
    // 2 again.
    EXPECT_EQ(pGraph->vecCalls, std::vector<std::string>{"data"});
}

} // namespace
} // namespace gamelabstatisticslockandordertest
