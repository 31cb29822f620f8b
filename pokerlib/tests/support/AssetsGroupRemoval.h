#pragma once
// The end of a test's assets group in the shared assets manager: the manager removes a group a moment after it is
// asked, on the root window's clock, so a test that adds the same names right after would lose them to the
// removal. RemoveAssetsGroup asks while the group exists and returns once it is gone and no request it made still
// waits (or fails after a generous bound).

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "framework/app/CBoss.h"
#include "framework/assets/CAssetsManager.h"

namespace ktvpokertest {

inline ::testing::AssertionResult RemoveAssetsGroup(libzarn::CAssetsManager& assets, const char* pszGroup, bool bForce)
{
    // A request left waiting would take the group the test builds next. So the group is asked for only while no
    // removal of it waits or is being served (a run that took the request sees the group until it has served it),
    // and once asked, the helper returns only when that request was served. A texture loaded twice goes with the
    // second removal, so the group is asked for again while it stays.
    const auto tpEnd = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    bool bAsked = false;
    for (;;) {
        const bool bExists = assets.IsAssetsGroupExist(pszGroup);
        const bool bPending = assets.IsGroupRemovalPending(pszGroup);
        if (!bExists && (!bAsked || !bPending))
            return ::testing::AssertionSuccess();
        if (std::chrono::steady_clock::now() > tpEnd)
            return ::testing::AssertionFailure() << "the assets group " << pszGroup
                                                 << (bExists ? " is still held" : " still has a removal waiting");
        if (bExists && !bPending) {
            assets.RemoveGroupResources(pszGroup, bForce);
            bAsked = true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

inline ::testing::AssertionResult RemoveAssetsGroup(const char* pszGroup, bool bForce)
{
    libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance();
    libzarn::CAssetsManager* pAssets = pBoss ? pBoss->GetSharedAssetsManager() : nullptr;
    if (!pAssets)
        return ::testing::AssertionSuccess();
    return RemoveAssetsGroup(*pAssets, pszGroup, bForce);
}

} // namespace ktvpokertest
