// The pump's walk over a batch of commands, which shares one hold among adjacent commands for one display object
// and lets each hold go only once the next target is taken, held against the plain walk (take the target, run,
// let go, for each command): on the same worlds both give the same commands run and the same objects gone, in the
// same order, whatever the commands let go of (their own target, a later command's, one whose owner they are).

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "framework/displayobj/CDisplayObject.h"
#include "pokerlib/services/webview/CKetraWebViewServiceStub.h"

namespace ktvpokerlib {
namespace {

using Log = std::vector<std::string>;
using Command = CKetraWebViewServiceStub::Command;

constexpr int kTargets = 4;

class CNotedObject : public libzarn::CDisplayObject {
public:
    CNotedObject(Log& log, char cName) : m_log(log), m_cName(cName) {}
    ~CNotedObject() override { m_log.push_back(std::string("~") + m_cName); }
    // Owned only by this object when the world gives it no other owner.
    std::shared_ptr<CNotedObject> spChild;

private:
    Log& m_log;
    char m_cName;
};

// A command of a scenario: its target, and the target whose outside owner it lets go (-1 for none).
struct SStep {
    int nTarget;
    int nDrops;
};

// The world of a scenario: targets A to D, each owned from outside unless gone from the start or owned by another
// target only.
struct SScenario {
    const char* pszName;
    std::vector<SStep> vecSteps;
    std::vector<int> vecGoneAtStart;
    // Pairs (owner, owned): the owned target's only owner is the other target.
    std::vector<std::pair<int, int>> vecOwned;
};

class CWorld {
public:
    explicit CWorld(const SScenario& scenario)
    {
        for (int i = 0; i < kTargets; ++i)
            m_vecOwners.push_back(std::make_shared<CNotedObject>(log, static_cast<char>('A' + i)));
        for (const auto& [nOwner, nOwned] : scenario.vecOwned)
            m_vecOwners[nOwner]->spChild = m_vecOwners[nOwned];
        for (int i = 0; i < kTargets; ++i)
            m_vecTargets.push_back(m_vecOwners[i]);
        for (const auto& [nOwner, nOwned] : scenario.vecOwned)
            m_vecOwners[nOwned].reset();
        for (int nGone : scenario.vecGoneAtStart)
            m_vecOwners[nGone].reset();
        int nStep = 0;
        for (const SStep& step : scenario.vecSteps) {
            const std::string strRan = std::string(1, static_cast<char>('A' + step.nTarget)) + std::to_string(nStep++);
            vecCommands.emplace_back(m_vecTargets[step.nTarget], [this, strRan, nDrops = step.nDrops] {
                log.push_back(strRan);
                if (nDrops >= 0)
                    m_vecOwners[nDrops].reset();
            });
        }
    }
    // Whatever is still owned goes at the end, after the walk.
    void End()
    {
        vecCommands.clear();
        log.push_back("end");
        m_vecOwners.clear();
    }

    Log log;
    std::vector<Command> vecCommands;

private:
    std::vector<std::shared_ptr<CNotedObject>> m_vecOwners;
    std::vector<std::weak_ptr<libzarn::IDisplayObject>> m_vecTargets;
};

Log PlainWalk(const SScenario& scenario)
{
    CWorld world(scenario);
    for (Command& command : world.vecCommands)
        if (const std::shared_ptr<libzarn::IDisplayObject> spTarget = command.first.lock())
            command.second();
    world.End();
    return world.log;
}

Log PumpWalk(const SScenario& scenario)
{
    CWorld world(scenario);
    CKetraWebViewServiceStub::RunCommands(world.vecCommands);
    world.End();
    return world.log;
}

constexpr int A = 0;
constexpr int B = 1;
constexpr int C = 2;
constexpr int D = 3;
constexpr int kNone = -1;

const std::vector<SScenario>& Scenarios()
{
    static const std::vector<SScenario> vecScenarios = {
        {"every target alive, runs and singles", {{A, kNone}, {A, kNone}, {B, kNone}, {C, kNone}, {A, kNone}}, {}, {}},
        {"a target gone before the pump", {{A, kNone}, {B, kNone}, {B, kNone}, {C, kNone}}, {B}, {}},
        {"a command lets its own target go: its later commands are skipped",
         {{A, A}, {A, kNone}, {A, kNone}, {B, kNone}, {A, kNone}},
         {},
         {}},
        {"a command lets the target of the next command go", {{A, B}, {B, kNone}, {B, kNone}, {C, kNone}}, {}, {}},
        {"a command lets an earlier target go, which comes back later", {{A, kNone}, {B, A}, {A, kNone}}, {}, {}},
        {"letting the owner go takes the owned target with it",
         {{A, A}, {C, kNone}, {C, kNone}, {B, kNone}},
         {},
         {{A, C}}},
        {"the owner goes while the owned target's run is under way",
         {{C, kNone}, {C, A}, {C, kNone}, {D, kNone}},
         {},
         {{A, C}}},
        {"targets gone and alive in turns", {{D, kNone}, {A, kNone}, {D, kNone}, {B, D}, {D, kNone}}, {A}, {}},
    };
    return vecScenarios;
}

TEST(WebViewServiceCommandWalk, RunsAndLetsGoAsThePlainWalkDoes)
{
    for (const SScenario& scenario : Scenarios())
        EXPECT_EQ(PumpWalk(scenario), PlainWalk(scenario)) << scenario.pszName;
}

// Worlds drawn at random (fixed seeds): any run of targets, drops and owned targets.
TEST(WebViewServiceCommandWalk, RandomWorldsRunAndLetGoAsThePlainWalkDoes)
{
    for (unsigned nSeed = 1; nSeed <= 1000; ++nSeed) {
        std::mt19937 random(nSeed);
        std::uniform_int_distribution<int> target(0, kTargets - 1);
        std::uniform_int_distribution<int> percent(0, 99);
        SScenario scenario{"random", {}, {}, {}};
        const int nSteps = 1 + static_cast<int>(random() % 12);
        for (int i = 0; i < nSteps; ++i) {
            const int nTarget = percent(random) < 50 && i > 0 ? scenario.vecSteps.back().nTarget : target(random);
            scenario.vecSteps.push_back({nTarget, percent(random) < 25 ? target(random) : kNone});
        }
        if (percent(random) < 30)
            scenario.vecGoneAtStart.push_back(target(random));
        if (percent(random) < 60) {
            const int nOwner = target(random);
            const int nOwned = (nOwner + 1 + static_cast<int>(random() % (kTargets - 1))) % kTargets;
            scenario.vecOwned.push_back({nOwner, nOwned});
        }
        ASSERT_EQ(PumpWalk(scenario), PlainWalk(scenario)) << "seed " << nSeed;
    }
}

} // namespace
} // namespace ktvpokerlib
