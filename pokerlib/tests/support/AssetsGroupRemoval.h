#pragma once
// The end of a test's assets group in the shared assets manager: the manager removes a group a moment after it is
// asked, on the root window's clock, so a test that adds the same names right after would lose them to the
// removal. RemoveAssetsGroup asks while the group exists and returns once it is gone (or fails after a generous
// bound).

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "framework/app/CBoss.h"
#include "framework/assets/CAssetsManager.h"

namespace ktvpokertest {

inline ::testing::AssertionResult RemoveAssetsGroup(const char* pszGroup, bool bForce)
{
    libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance();
    libzarn::CAssetsManager* pAssets = pBoss ? pBoss->GetSharedAssetsManager() : nullptr;
    if (!pAssets)
        return ::testing::AssertionSuccess();
    // Asked only while the group exists: a removal left queued would take the group the next test makes. A texture
    // loaded twice goes with the second removal, so the group is asked for again while it stays (the manager keeps
    // one waiting request per group).
    const auto tpEnd = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (pAssets->IsAssetsGroupExist(pszGroup)) {
        if (std::chrono::steady_clock::now() > tpEnd)
            return ::testing::AssertionFailure() << "the assets group " << pszGroup << " is still held";
        pAssets->RemoveGroupResources(pszGroup, bForce);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return ::testing::AssertionSuccess();
}

} // namespace ktvpokertest
