// The dispatcher's normal listener walk against the plain one: random scripts of listeners that remove, re-add,
// replace and drop listeners (themselves included), dispatch again from inside a call, clear the type or stop the
// event must call exactly the same listeners in the same order and at the same nesting depth on both walks.

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "framework/events/CEventDispatcher.h"

namespace {

using libzarn::CEventDispatcher;
using libzarn::CEventListener;
using libzarn::IEvent;
using ListenerPtr = std::shared_ptr<CEventListener>;

enum EStep { NOTHING, REMOVE_SELF, REMOVE_OTHER, ADD_OTHER, READD_SELF, DROP_OTHER, REPLACE_OTHER, NESTED, CLEAR, STOP };

constexpr int kListeners = 7;
constexpr int kStepsPerListener = 24;
constexpr int kDispatches = 8;

class CScenario {
public:
    explicit CScenario(uint32_t nSeed)
    {
        std::mt19937 random(nSeed);
        // Mostly harmless steps, so the lists keep enough listeners to show the differences that matter.
        std::discrete_distribution<int> step({10, 2, 2, 3, 2, 1, 2, 2, 1, 1});
        std::uniform_int_distribution<int> other(0, kListeners - 1);
        for (auto& steps : m_steps)
            for (auto& entry : steps)
                entry = {step(random), other(random)};
    }

    std::vector<std::string> Run(bool bPlain) const
    {
        CEventDispatcher::UsePlainWalk(bPlain);
        CEventDispatcher dispatcher;
        std::array<ListenerPtr, kListeners> pool;
        std::array<int, kListeners> calls{};
        std::vector<std::string> trace;
        int nDepth = 0;
        std::function<void(int)> make = [&](int k) {
            pool[k] = CEventListener::Create(k % 4 == 3 ? "f" : "e", [&, k](IEvent* pEvent) {
                trace.push_back(std::to_string(k) + "@" + std::to_string(nDepth));
                const int n = calls[k]++;
                if (n >= kStepsPerListener)
                    return;
                const auto [nStep, nOther] = m_steps[k][n];
                switch (nStep) {
                case REMOVE_SELF: dispatcher.RemoveEventListener(pool[k]); break;
                case REMOVE_OTHER: dispatcher.RemoveEventListener(pool[nOther]); break;
                case ADD_OTHER: dispatcher.AddEventListener(pool[nOther]); break;
                case READD_SELF:
                    dispatcher.RemoveEventListener(pool[k]);
                    dispatcher.AddEventListener(pool[k]);
                    break;
                case DROP_OTHER: pool[nOther].reset(); break;
                case REPLACE_OTHER:
                    make(nOther);
                    dispatcher.AddEventListener(pool[nOther]);
                    break;
                case NESTED:
                    if (nDepth < 2) {
                        ++nDepth;
                        dispatcher.DispatchEventWith(nOther % 2 ? "e" : "f", false, nullptr);
                        --nDepth;
                    }
                    break;
                case CLEAR: dispatcher.RemoveEventListeners(nOther % 3 ? "e" : ""); break;
                case STOP: pEvent->StopImmediatePropagation(); break;
                default: break;
                }
            });
        };
        for (int k = 0; k < kListeners; ++k) {
            make(k);
            dispatcher.AddEventListener(pool[k]);
        }
        for (int r = 0; r < kDispatches; ++r) {
            trace.push_back("|");
            dispatcher.DispatchEventWith(r % 3 == 2 ? "f" : "e", false, nullptr);
            // Listeners dropped for good come back now and then, so later dispatches still have work.
            if (r % 3 == 1) {
                for (int k = 0; k < kListeners; ++k) {
                    if (!pool[k])
                        make(k);
                    dispatcher.AddEventListener(pool[k]);
                }
            }
        }
        CEventDispatcher::UsePlainWalk(false);
        return trace;
    }

private:
    std::array<std::array<std::pair<int, int>, kStepsPerListener>, kListeners> m_steps{};
};

TEST(EventDispatcherWalkDiff, RandomScriptsCallTheSameListenersOnBothWalks)
{
    size_t nCalls = 0;
    for (uint32_t nSeed = 1; nSeed <= 600; ++nSeed) {
        const CScenario scenario(nSeed);
        const std::vector<std::string> vecPlain = scenario.Run(true);
        const std::vector<std::string> vecNormal = scenario.Run(false);
        ASSERT_EQ(vecNormal, vecPlain) << "seed " << nSeed;
        nCalls += vecPlain.size();
    }
    // The scripts did reach deep into the walk (not all listeners gone after the first step).
    EXPECT_GT(nCalls, 600u * kDispatches * 3);
}

} // namespace
