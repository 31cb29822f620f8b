// Filters reconfigured from another thread while the render thread draws with them: blur amounts, offsets, the
// cache requested and dropped. Each frame must see one consistent configuration (checked under TSan).

#include <atomic>
#include <thread>

#include <gtest/gtest.h>

#include "framework/filters/CBlurFilter.h"
#include "framework/tests/filters/support/FilterPixelTest.h"

namespace libzarn::test {

namespace {

using FilterThreadingTest = FilterPixelTest;

TEST_F(FilterThreadingTest, AnotherThreadReconfiguresWhileFramesAreDrawn)
{
    auto spSquare = CFilterTestSprite::Make(8, 8, 32, 32, 0xFFFFFFFFu);
    auto spFilter = std::dynamic_pointer_cast<CBlurFilter>(CBlurFilter::CreateBlurFilter(1.0f, 1.0f, 1.0f));
    spSquare->SetFilter(spFilter);

    std::atomic<bool> bStop{false};
    std::thread other([&] {
        for (int i = 0; !bStop.load(); ++i) {
            spFilter->SetBlur(float(i % 3), float((i + 1) % 2));
            spFilter->SetXOffset(float(i % 5));
            switch (i % 4) {
            case 0:
                spFilter->CreateCache();
                break;
            case 1:
                spFilter->ClearCache();
                break;
            case 2:
                spFilter->SetUseCacheAllowed(i % 8 == 2);
                break;
            default:
                spFilter->SetMinPxOffsetInLayoutMode(float(i % 3));
                break;
            }
            std::this_thread::yield();
        }
    });
    for (int frame = 0; frame < 40; ++frame) {
        const metaltest::SFrame result = Frame({spSquare});
        // Whatever the configuration, the middle of the square is covered.
        EXPECT_GE(result.At(24, 24)[3], 250) << frame;
    }
    bStop.store(true);
    other.join();
}

} // namespace

} // namespace libzarn::test
