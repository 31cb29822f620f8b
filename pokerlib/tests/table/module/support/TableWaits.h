#pragma once
// Waits of the table module tests: until the table handled everything posted to it before (its window handles its
// messages in order, and only this posts the marker), and until it applied every push and handled what that posted.

#include <gtest/gtest.h>

#include <cstddef>

#include "pokerlib/tests/support/table/CTableTestHarness.h"

namespace ktvpokertest {

inline ::testing::AssertionResult Settled(CTableTestHarness& harness)
{
    constexpr int kMarker = 424243;
    auto spTable = harness.Table();
    if (!spTable)
        return ::testing::AssertionFailure() << "the table is gone";
    auto countMarkers = [](const CTestPokerTable::SRecord& r) {
        size_t n = 0;
        for (const auto& h : r.vecHandled)
            n += h.nId == kMarker ? 1 : 0;
        return n;
    };
    const size_t nBefore = countMarkers(spTable->Record());
    harness.Post(kMarker);
    if (spTable->WaitUntil([&](const auto& r) { return countMarkers(r) > nBefore; }))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the table did not handle its messages";
}

inline ::testing::AssertionResult Applied(CTableTestHarness& harness)
{
    auto spTable = harness.Table();
    const size_t nPushed = static_cast<size_t>(harness.Pushed());
    if (!spTable || !spTable->WaitUntil([nPushed](const auto& r) { return r.vecApplied.size() >= nPushed; }))
        return ::testing::AssertionFailure() << "the pushes were not applied";
    return Settled(harness);
}

} // namespace ktvpokertest
