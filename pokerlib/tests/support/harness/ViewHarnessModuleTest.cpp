// The view harness's pump: what the views posted to its stage is handed out before Pump returns, whatever markers
// of earlier harnesses are still on their way.

#include <gtest/gtest.h>

#include <cstdint>

#include "pokerlib/tests/support/CFrameworkSuite.h"
#include "pokerlib/tests/support/CViewHarnessModule.h"

namespace {

using ktvpokertest::CViewHarnessModule;

class ViewHarnessModuleTest : public ktvpokertest::CFrameworkSuite {};

constexpr int VIEW_MESSAGE_ID = 119001;
constexpr int VIEW_MESSAGES = 200;

TEST_F(ViewHarnessModuleTest, AMarkerWithoutTargetDoesNotEndAPump)
{
    CViewHarnessModule harness;
    ASSERT_TRUE(harness.IsUp());
    // An earlier harness's marker whose stage went while it was queued comes without target, its count past ours.
    harness.Post("", CViewHarnessModule::PUMP_MARKER_ID, CKtvVariant(int64_t{1000}));
    for (int n = 0; n < VIEW_MESSAGES; ++n)
        harness.Stage()->PostFrameworkMessage(VIEW_MESSAGE_ID, CKtvVariant(n));
    ASSERT_TRUE(harness.Pump());
    const auto vecPosted = harness.Posted(VIEW_MESSAGE_ID);
    ASSERT_EQ(vecPosted.size(), static_cast<size_t>(VIEW_MESSAGES));
    EXPECT_EQ(vecPosted.back().payload.AsInt(), VIEW_MESSAGES - 1);
    EXPECT_TRUE(harness.Posted(CViewHarnessModule::PUMP_MARKER_ID).empty()) << "markers are never recorded";
}

} // namespace
