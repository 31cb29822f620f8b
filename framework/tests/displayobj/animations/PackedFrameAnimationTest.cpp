// The packed animation file and its flip-book: which files are accepted, the frame rate's precedence, decoding only
// the frame shown, one texture created and then refilled, and a broken block shown transparent.

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <thread>

#include "framework/displayobj/animations/CKpafFile.h"
#include "framework/displayobj/animations/CPackedFrameAnimation.h"
#include "framework/render/CRenderSupport.h"
#include "framework/render/ITexture.h"
#include "framework/tests/render/support/CTestVideoDriver.h"
#include "framework/tests/support/CManualClock.h"
#include "framework/tests/support/KpafWriter.h"

namespace libzarn {

namespace {

using ktvtest::PutInt32;
using ktvtest::WriteSolidKpaf;

// One change to a good file and whether the result may load. edit works in place and may also
// resize the file.
struct SHeaderCase {
    const char* name;
    std::function<void(std::vector<uint8_t>&)> edit;
    bool accepted;
};

TEST(KpafFile, AcceptsOnlyAWellFormedLayout)
{
    // Three frames give a 28-byte header and three 4-byte block sizes, so the blocks begin at byte
    // 40. The edits below write the frame count at offset 12, the width at 16 and the height at
    // 20.
    const std::vector<uint8_t> good = WriteSolidKpaf(4, 2, 25, 3);
    // A file must be exactly as long as its header, size table and blocks together, so one byte
    // either way fails. In the overflow case, 0x40000000 entries of 4 bytes make 2^32, which wraps
    // to 0 in 32 bits and would make the table look empty.
    const SHeaderCase cases[] = {
        {"well formed", [](std::vector<uint8_t>&) {}, true},
        {"exactly the header", [](std::vector<uint8_t>& f) { f.resize(28); }, false},
        {"other magic", [](std::vector<uint8_t>& f) { f[0] = 'X'; }, false},
        {"one byte more", [](std::vector<uint8_t>& f) { f.push_back(0); }, false},
        {"one byte less", [](std::vector<uint8_t>& f) { f.pop_back(); }, false},
        {"no frames", [](std::vector<uint8_t>& f) { PutInt32(f, 12, 0); }, false},
        {"negative frame count", [](std::vector<uint8_t>& f) { PutInt32(f, 12, -1); }, false},
        {"frame count whose table overflows 32 bits", [](std::vector<uint8_t>& f) { PutInt32(f, 12, 0x40000000); },
         false},
        {"zero width", [](std::vector<uint8_t>& f) { PutInt32(f, 16, 0); }, false},
        {"negative height", [](std::vector<uint8_t>& f) { PutInt32(f, 20, -2); }, false},
        {"wider than the largest texture", [](std::vector<uint8_t>& f) { PutInt32(f, 16, 16385); }, false},
        {"zero-sized block",
         [](std::vector<uint8_t>& f) {
             // The sum still matches: one block grows by what the other loses.
             const int32_t a = int32_t(f[28] | f[29] << 8), b = int32_t(f[32] | f[33] << 8);
             // a and b come from the low two bytes of each size, which is enough while blocks stay
             // below 65536 bytes.
             PutInt32(f, 28, 0);
             PutInt32(f, 32, a + b);
         },
         false},
        {"negative block balanced by another",
         [](std::vector<uint8_t>& f) {
             const int32_t a = int32_t(f[28] | f[29] << 8), b = int32_t(f[32] | f[33] << 8);
             // -5 + (a + b + 5) is still a + b, so the total fits the file's length and only a
             // check of each single size can catch this.
             PutInt32(f, 28, -5);
             PutInt32(f, 32, a + b + 5);
         },
         false},
    };
    for (const SHeaderCase& c : cases) {
        std::vector<uint8_t> file = good;
        c.edit(file);
        CKpafFile::SHeader header;
        std::vector<int32_t> sizes;
        std::vector<size_t> offsets;
        // 16384 is the largest side the parser is told to allow, so the width of 16385 above is
        // one too many. The animation must then give the same verdict on the same bytes.
        EXPECT_EQ(CKpafFile::Parse(file.data(), file.size(), 16384, header, sizes, offsets), c.accepted) << c.name;
        auto animation = CPackedFrameAnimation::Create();
        EXPECT_EQ(animation->SetAnimationFileData(file.data(), file.size(), true), c.accepted) << c.name;
        EXPECT_EQ(animation->HasValidAnimation(), c.accepted) << c.name;
    }
}

TEST(PackedFrameAnimation, ReadsTheHeaderAndTakesTheDefinitionsRateFirst)
{
    const std::vector<uint8_t> file = WriteSolidKpaf(64, 32, 25, 10);
    auto animation = CPackedFrameAnimation::Create();
    ASSERT_TRUE(animation->SetAnimationFileData(file.data(), file.size(), true));
    EXPECT_EQ(animation->GetFrameCount(), 10);
    // 1000 / 25 = 40 ms a frame, and ten frames make 400 ms.
    EXPECT_EQ(animation->GetFrameDuration(), 40);
    EXPECT_EQ(animation->GetTimeLength(), 400);
    // The pixels are there right after loading, before any ShowFrame or Render: 64 × 32 × 4 bytes
    // = 8192.
    EXPECT_EQ(animation->CopyFramePixels().size(), 8192u);
    EXPECT_EQ(animation->GetSize(), TSize<int>(64, 32)) << "an animation without size takes the frame's";

    CKtvVariant definition;
    definition.Reset(CKtvVariant::Type::MAP);
    definition.AddToMap("fps", 30);
    auto withRate = std::static_pointer_cast<CPackedFrameAnimation>(CPackedFrameAnimation::CreateWithInit(definition));
    ASSERT_TRUE(withRate->SetAnimationFileData(file.data(), file.size(), false));
    // The definition's 30 wins over the file's 25, and 1000 / 30 is cut to 33 whole milliseconds.
    EXPECT_EQ(withRate->GetFrameDuration(), 33);
}

TEST(PackedFrameAnimation, DecodesOnlyTheFrameShownAndKeepsTheFrameAcrossLoads)
{
    const std::vector<uint8_t> file = WriteSolidKpaf(4, 4, 25, 8);
    auto animation = CPackedFrameAnimation::Create();
    ASSERT_TRUE(animation->SetAnimationFileData(file.data(), file.size(), true));
    // Loading has left a decoded frame behind, so the decodes of ShowFrame are counted from here
    // and not from zero.
    const long long afterLoad = animation->GetDecodeCount();
    EXPECT_EQ(animation->ShowFrame(7), 0);
    EXPECT_EQ(animation->ShowFrame(7), 0);
    EXPECT_EQ(animation->GetDecodeCount(), afterLoad + 1) << "the frame decoded already is not decoded again";
    // Expects twice the frame number, 2 × 7; for frame 4 below, the third byte is expected to be 3
    // × 4 = 12.
    EXPECT_EQ(animation->CopyFramePixels()[1], 14);
    EXPECT_EQ(animation->ShowFrame(8), -1);
    EXPECT_EQ(animation->ShowFrame(-1), -1);

    const std::vector<uint8_t> shorter = WriteSolidKpaf(4, 4, 25, 5);
    ASSERT_TRUE(animation->SetAnimationFileData(shorter.data(), shorter.size(), true));
    // The frame number survives the load even though the new file ends at frame 4, so the current
    // frame can lie outside the file until a valid one is shown.
    EXPECT_EQ(animation->GetCurrentFrame(), 7);
    EXPECT_TRUE(animation->CopyFramePixels().empty()) << "nothing shown until a frame of the new file is";
    EXPECT_EQ(animation->ShowFrame(4), 0);
    EXPECT_EQ(animation->CopyFramePixels()[2], 12);
}

TEST(PackedFrameAnimation, ABlockThatDoesNotDecodeShowsATransparentFrame)
{
    std::vector<uint8_t> file = WriteSolidKpaf(4, 4, 25, 2);
    auto animation = CPackedFrameAnimation::Create();
    ASSERT_TRUE(animation->SetAnimationFileData(file.data(), file.size(), true));
    // Frame 1's block turned into garbage of the same length.
    const size_t firstSize = size_t(file[28] | file[29] << 8);
    // Frame 1's block starts after the 28-byte header, the two 4-byte sizes and the first block.
    // Since no length changes, the layout check still passes and the damage only appears on
    // decoding.
    for (size_t i = 28 + 8 + firstSize; i < file.size(); ++i)
        file[i] = 0xFF;
    ASSERT_TRUE(animation->SetAnimationFileData(file.data(), file.size(), true));
    // A block that fails to decode still counts as shown; only a frame number out of range gives
    // -1.
    EXPECT_EQ(animation->ShowFrame(1), 0);
    for (uint8_t byte : animation->CopyFramePixels())
        ASSERT_EQ(byte, 0);
}

TEST(PackedFrameAnimation, StartsAtTheTimeItIsGiven)
{
    const std::vector<uint8_t> file = WriteSolidKpaf(2, 2, 25, 10);
    auto clock = std::make_shared<ktvtest::CManualClock>();
    auto animation = CPackedFrameAnimation::Create();
    animation->SetClock(clock);
    EXPECT_FALSE(animation->StartAt(0)) << "no animation";
    ASSERT_TRUE(animation->SetAnimationFileData(file.data(), file.size(), true));
    clock->AdvanceMs(1000);
    // 40 ms a frame: started 90 ms before the update, the third frame shows.
    ASSERT_TRUE(animation->StartAt(clock->NowMs() - 90));
    EXPECT_FALSE(animation->StartAt(clock->NowMs())) << "already playing";
    // Frame 2 covers 80 to 120 ms after the start, and 90 lies inside it.
    animation->UpdateFrame(16);
    EXPECT_EQ(animation->GetCurrentFrame(), 2);
}

TEST(PackedFrameAnimation, CreatesOneTextureAndRefillsIt)
{
    const std::vector<uint8_t> file = WriteSolidKpaf(8, 8, 25, 3);
    // Declared before the support that is given its address and before the animation, so it is
    // destroyed after both.
    test::CTestVideoDriver driver(test::CTestVideoDriver::TEST_DRIVER_TYPE, 4096);
    CRenderSupport support(&driver);
    auto animation = CPackedFrameAnimation::Create();
    animation->Render(&support, 1.0f);
    EXPECT_FALSE(animation->GetFrameTexture()) << "nothing decoded, nothing made";
    ASSERT_TRUE(animation->SetAnimationFileData(file.data(), file.size(), true));
    // All frames have the same size, so the first pass creates the texture and the other two
    // refill it. That keeps the driver's count at 1.
    for (int frame = 0; frame < 3; ++frame) {
        animation->ShowFrame(frame);
        support.StartRender();
        animation->Render(&support, 1.0f);
        support.FinishQuadBatch();
    }
    EXPECT_EQ(driver.GetDeviceTextureCreations(), 1);
    ASSERT_TRUE(animation->GetFrameTexture());
    EXPECT_EQ(animation->GetFrameTexture()->GetSize(), TSize<int>(8, 8));
}

TEST(PackedFrameAnimation, LoadingIsRefusedWhilePlayingAndAMissingPathKeepsTheAnimation)
{
    const std::vector<uint8_t> file = WriteSolidKpaf(2, 2, 0, 3);
    auto clock = std::make_shared<ktvtest::CManualClock>();
    auto animation = CPackedFrameAnimation::Create();
    animation->SetClock(clock);
    EXPECT_FALSE(animation->Play(true)) << "no animation";
    ASSERT_TRUE(animation->SetAnimationFileData(file.data(), file.size(), true));
    // A path that cannot be read fails without touching the loaded animation, whereas the empty
    // path at the end of this test also returns false but clears it.
    EXPECT_FALSE(animation->SetAnimationFile("/nonexistent/file.kpaf"));
    EXPECT_TRUE(animation->HasValidAnimation());
    // No rate anywhere: frames last a millisecond each, and a long gap still ends in bounded time.
    animation->SetRepeat(0);
    EXPECT_TRUE(animation->Play(true));
    EXPECT_FALSE(animation->SetAnimationFileData(file.data(), file.size(), true));
    // A pass lasts 3 ms, so this gap holds over 333 million of them, too many to step through one
    // by one in an update.
    clock->AdvanceMs(1'000'000'000);
    animation->UpdateFrame(16);
    EXPECT_TRUE(animation->IsPlaying());
    EXPECT_TRUE(animation->Play(false));
    // Has to follow the stop above, since loading is refused during play.
    EXPECT_FALSE(animation->SetAnimationFile(""));
    EXPECT_FALSE(animation->HasValidAnimation()) << "an empty path drops the animation";
}

TEST(PackedFrameAnimation, RotationsExcludeEachOtherAndTurnTheMeasure)
{
    const std::vector<uint8_t> file = WriteSolidKpaf(8, 4, 25, 1);
    test::CTestVideoDriver driver(test::CTestVideoDriver::TEST_DRIVER_TYPE, 4096);
    CRenderSupport support(&driver);
    auto animation = CPackedFrameAnimation::Create();
    ASSERT_TRUE(animation->SetAnimationFileData(file.data(), file.size(), true));
    animation->OnMeasure(0, 0);
    EXPECT_EQ(animation->GetMeasuredWidth(), 0) << "before the first render the frame size is not measured";
    animation->Render(&support, 1.0f);
    animation->SetRotateTextureCCW(true);
    // Setting one rotation clears the other, so the last call wins.
    animation->SetRotateTextureCW(true);
    EXPECT_TRUE(animation->GetRotateTextureCW());
    EXPECT_FALSE(animation->GetRotateTextureCCW());
    animation->OnMeasure(0, 0);
    // A quarter turn swaps the sides: the 8 × 4 frame measures 4 × 8.
    EXPECT_EQ(animation->GetMeasuredWidth(), 4);
    EXPECT_EQ(animation->GetMeasuredHeight(), 8);
}

} // namespace

} // namespace libzarn

namespace libzarn {

namespace {

TEST(PackedFrameAnimation, FramesShownFromAnotherThreadWhileTheRenderThreadUploads)
{
    const std::vector<uint8_t> file = ktvtest::WriteSolidKpaf(16, 16, 25, 6);
    test::CTestVideoDriver driver(test::CTestVideoDriver::TEST_DRIVER_TYPE, 4096);
    CRenderSupport support(&driver);
    auto animation = CPackedFrameAnimation::Create();
    ASSERT_TRUE(animation->SetAnimationFileData(file.data(), file.size(), true));
    std::atomic<bool> done{false};
    // The thread works on locals by reference, so it must be joined before the test returns. For
    // the same reason no ASSERT, which would return early, stands between here and the join.
    std::thread shower([&] {
        for (int i = 0; i < 2000; ++i)
            animation->ShowFrame(i % 6);
        done = true;
    });
    bool last = false;
    do {
        // Read before rendering, so that at least one render follows the last ShowFrame. Testing
        // done after the render could end the loop with the final frame not yet uploaded.
        last = done;
        support.StartRender();
        animation->Render(&support, 1.0f);
        support.FinishQuadBatch();
    } while (!last);
    shower.join();
    EXPECT_EQ(driver.GetDeviceTextureCreations(), 1);
    // Every decoded frame is whole: one colour throughout.
    const std::vector<uint8_t> pixels = animation->CopyFramePixels();
    // Compares the second byte of each 4-byte pixel with that of the first pixel; a buffer mixed
    // from two frames would show differing values.
    for (size_t p = 0; p < pixels.size(); p += 4)
        ASSERT_EQ(pixels[p + 1], pixels[1]);
}

} // namespace

} // namespace libzarn
