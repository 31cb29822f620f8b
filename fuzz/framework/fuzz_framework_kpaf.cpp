// Fuzzes packed animation files as they arrive from downloads: the bytes are loaded as an animation, up to 64 frames
// are shown and drawn once on the in-memory test driver, a few frame updates run, and a second file (the input's
// second half) is loaded over the first. A bad file must be refused without reading outside its bytes, allocating
// beyond a frame's cap, hanging or uploading pixels that were not decoded.

#include <cstddef>
#include <cstdint>
#include <memory>

#include "framework/displayobj/animations/CPackedFrameAnimation.h"
#include "framework/render/CRenderSupport.h"
#include "framework/tests/render/support/CTestVideoDriver.h"

// Undefined behaviour ends the run like a crash, so that it cannot pass unnoticed.
extern "C" const char* __ubsan_default_options()
{
    return "halt_on_error=1:print_stacktrace=1";
}

namespace {

void ShowAndDraw(libzarn::CPackedFrameAnimation& animation, libzarn::CRenderSupport& support)
{
    const int frames = animation.GetFrameCount() < 64 ? animation.GetFrameCount() : 64;
    for (int frame = 0; frame < frames; ++frame)
        animation.ShowFrame(frame);
    animation.Measure(0, 0);
    animation.Layout(0, 0, 64, 64);
    support.StartRender();
    animation.Render(&support, 1.0f);
    support.FinishQuadBatch();
    animation.SetRepeat(0);
    animation.SetReverse(true);
    animation.Play(true);
    for (int i = 0; i < 3; ++i)
        animation.UpdateFrame(16);
    animation.Play(false);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    libzarn::test::CTestVideoDriver driver(libzarn::test::CTestVideoDriver::TEST_DRIVER_TYPE, 4096);
    libzarn::CRenderSupport support(&driver);
    auto animation = libzarn::CPackedFrameAnimation::Create();
    if (animation->SetAnimationFileData(data, size, true))
        ShowAndDraw(*animation, support);
    const size_t half = size / 2;
    if (animation->SetAnimationFileData(data + half, size - half, false))
        ShowAndDraw(*animation, support);
    return 0;
}
