#pragma once
// Where a hand replay goes next: the step index of the next message, the index before the last command (the
// direction of travel) and the skipping of the messages a replay never shows. Pure arithmetic on indices; the
// caller owns the hand and asks which index is skipped.

#include <cstdint>
#include <functional>

namespace ktvpokerlib {

class CKtvReplayStepCursor {
public:
    using SkipTest = std::function<bool(int32_t nIndex)>;

    // The step set to a value clamped into [-1, nCount].
    static int32_t Clamp(int32_t nStep, int32_t nCount);
    // The index to play from the step, -1 when nothing is left to play. Skipped messages are passed over in the
    // direction of travel (forward while the previous step is not past the step and the step is before the last
    // message, else back); when that direction runs out the other one is searched once from the start step.
    // The step (and, going back, the previous step) is left on the index found.
    static int32_t Resolve(int32_t& nStep, int32_t& nPrevStep, int32_t nCount, const SkipTest& fnSkipped);
};

} // namespace ktvpokerlib
