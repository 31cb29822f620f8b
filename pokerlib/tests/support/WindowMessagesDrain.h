#pragma once
// The end of what a test posted to a window: the window hands its messages out in order, a moment after they are
// posted, so a recorder of the next test would still hear them. DrainWindowMessages posts a marker and returns once
// the window has handed it out, and with it everything posted before (or fails after a generous bound).

#include <gtest/gtest.h>

#include <chrono>
#include <memory>

#include "framework/window/IWindow.h"
#include "pokerlib/tests/support/CMessageRecorder.h"
#include "shared/variant/CKtvVariant.h"

namespace ktvpokertest {

inline constexpr int WINDOW_DRAIN_MARKER_ID = 999002;

inline ::testing::AssertionResult DrainWindowMessages(libzarn::IWindow* pWindow)
{
    if (!pWindow)
        return ::testing::AssertionSuccess();
    auto spRecorder = std::make_shared<CMessageRecorder>();
    pWindow->RegisterWindowMessageCallback(spRecorder);
    pWindow->PostDisplayObjectMessage(nullptr, WINDOW_DRAIN_MARKER_ID, CKtvVariant());
    const bool bDrained = !spRecorder->WaitFor(WINDOW_DRAIN_MARKER_ID, 1, std::chrono::seconds(30)).empty();
    pWindow->UnregisterWindowMessageCallback(spRecorder);
    if (!bDrained)
        return ::testing::AssertionFailure() << "the window did not hand out its messages";
    return ::testing::AssertionSuccess();
}

} // namespace ktvpokertest
