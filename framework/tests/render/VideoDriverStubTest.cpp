/*
 * Runs CTestVideoDriver, an in-memory driver, through texture creation, render target sizes,
 * release lists and event listeners. Nearly all tests build their own driver, pass it bitmaps,
 * textures or buffers, and then inspect the resulting objects and counters. Much of the work
 * concerns the two release lists: GarbageTexture and GarbageGPUBufferObject park a reference, and
 * a later clean, EndScene or the driver's destruction lets it go. A clean destroys textures but
 * merely drops buffers, so the tests look at destroy calls for the former and at surviving bytes
 * for the latter.
 */
#include "framework/assets/CBitmap.h"
#include "framework/events/CEvent.h"
#include "framework/events/CEventListener.h"
#include "framework/render/CMipmapSet.h"
#include "framework/tests/render/support/CTestGPUBufferObject.h"
#include "framework/tests/render/support/CTestTexture.h"
#include "framework/tests/render/support/CTestVideoDriver.h"
#include "framework/tests/render/support/CTestWindow.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

using libzarn::CBitmap;
using libzarn::CEvent;
using libzarn::CEventListener;
using libzarn::IBitmap;
using libzarn::IGPUBufferObject;
using libzarn::ITexture;
using libzarn::TSize;
using libzarn::test::CTestGPUBufferObject;
using libzarn::test::CTestTexture;
using libzarn::test::CTestVideoDriver;
using libzarn::test::CTestWindow;

// Returned as the concrete type so that tests can read GetDestroyCalls. The caller gets the only
// reference, which the use_count checks rely on.
std::shared_ptr<CTestTexture> MakeTexture()
{
    return std::make_shared<CTestTexture>(TSize<int>(2, 2), std::vector<std::vector<unsigned char>>{{1, 2, 3, 4}},
                                          false, false, false);
}

// Numbers the bytes from 1 upwards, so a 4x2 A8 bitmap holds 1 to 8 and a lost or shifted pixel
// shows in a comparison. The cast wraps in larger bitmaps: the byte at index 255 becomes 0.
std::shared_ptr<IBitmap> MakeBitmap(int width, int height)
{
    auto spBitmap = std::make_shared<CBitmap>(libzarn::ECF_A8, TSize<int>(width, height));
    auto* p = static_cast<unsigned char*>(spBitmap->Lock());
    for (uint32_t i = 0; i < spBitmap->GetImageDataSizeInBytes(); ++i)
        p[i] = static_cast<unsigned char>(i + 1);
    return spBitmap;
}

TEST(VideoDriverStubTest, StartsEmptyWithTheBaseLimits)
{
    // A derived struct can set the limit member directly, so the getter is checked without
    // Initialize or a size passed to the constructor.
    struct CBareDriver : CTestVideoDriver {
        CBareDriver() { m_nMaxTextureSize = 256; }
    } driver;
    EXPECT_EQ(driver.GetMaxTextureSize(), 256);
    // Nothing in this test sets the unit count, so 16 is the value a driver starts with.
    EXPECT_EQ(driver.GetMaxTextureImageUnits(), 16);
    EXPECT_TRUE(driver.GetNativeDriverVersion().empty());
    EXPECT_TRUE(driver.GetGPUModel().empty());
    EXPECT_TRUE(driver.GetGPUVendor().empty());
    EXPECT_FALSE(driver.GetRenderTarget());
    EXPECT_EQ(driver.GetCurrentRenderTargetSize(), TSize<int>(0, 0)) << "no window, nothing recorded";
    EXPECT_EQ(driver.GetGPUProgram("anything"), nullptr) << "no cache before Initialize";
}

TEST(VideoDriverStubTest, RenderTargetSizeComesFromTheRecordThenTheWindow)
{
    CTestWindow window(TSize<int>(1024, 768));
    CTestVideoDriver driver;
    ASSERT_TRUE(driver.Initialize(&window, nullptr));
    EXPECT_EQ(driver.GetCurrentRenderTargetSize(), TSize<int>(1024, 768));
    // The driver is not told about the change. It has to ask the window at each query, or the old
    // 1024x768 would come back.
    window.SetSize(TSize<int>(800, 600));
    EXPECT_EQ(driver.GetCurrentRenderTargetSize(), TSize<int>(800, 600));
    driver.SetRecordedRenderTargetSize(TSize<int>(300, 200));
    EXPECT_EQ(driver.GetCurrentRenderTargetSize(), TSize<int>(300, 200));
    // Width 0 rules out the whole record: the height of 50 is not combined with the window's
    // width.
    driver.SetRecordedRenderTargetSize(TSize<int>(0, 50));
    EXPECT_EQ(driver.GetCurrentRenderTargetSize(), TSize<int>(800, 600)) << "a record without width does not count";

    auto target = driver.AddRenderTargetTexture(TSize<int>(30, 20), libzarn::ECF_A8R8G8B8, false, false, false);
    // From here the reported size is the target's 30x20 and not the window's 800x600.
    ASSERT_TRUE(driver.SetRenderTarget(target, false, false, 0));
    EXPECT_EQ(driver.GetRenderTarget(), target);
    EXPECT_EQ(driver.GetCurrentRenderTargetSize(), TSize<int>(30, 20));
}

TEST(VideoDriverStubTest, BitmapBecomesADeviceTextureWithItsPixelsAndFlags)
{
    CTestVideoDriver driver;
    // Only the first flag is true and it must arrive as smoothing. With the rest false, a mix-up
    // with repeat would fail the checks below. The cast yields null if no texture was made.
    auto texture = std::dynamic_pointer_cast<CTestTexture>(driver.AddTexture(MakeBitmap(4, 2), true, false, false, false));
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->GetSize(), TSize<int>(4, 2));
    // One byte per pixel makes 4 * 2 = 8 bytes, expected in the bitmap's own order with no row
    // padding.
    EXPECT_EQ(texture->GetLevels().front(), (std::vector<unsigned char>{1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_TRUE(texture->GetSmoothing());
    EXPECT_FALSE(texture->GetRepeat());
}

TEST(VideoDriverStubTest, UnusableBitmapsMakeNoTexture)
{
    // A limit of 64 lets the size checks sit right at the edge, 65 against 64, with small bitmaps.
    CTestVideoDriver driver(CTestVideoDriver::TEST_DRIVER_TYPE, 64);
    struct Case {
        std::shared_ptr<IBitmap> bitmap;
        // Printed on failure, since the cases share a single assertion and would otherwise look
        // alike.
        const char* what;
    } cases[] = {
        {nullptr, "no bitmap"},
        {MakeBitmap(0, 0), "zero size"},
        {MakeBitmap(65, 1), "wider than the maximum"},
        {MakeBitmap(1, 65), "higher than the maximum"},
        {std::make_shared<CBitmap>(libzarn::ECF_FORMATS_COUNT, TSize<int>(4, 4)), "no pixels"},
    };
    for (const Case& c : cases)
        EXPECT_FALSE(driver.AddTexture(c.bitmap, false, false, false, false)) << c.what;
    // Read before the 64x64 bitmap is added, because that one does become a texture.
    EXPECT_EQ(driver.GetDeviceTextureCreations(), 0) << "the back end is never asked";
    EXPECT_TRUE(driver.AddTexture(MakeBitmap(64, 64), false, false, false, false)) << "the maximum itself is fine";
}

TEST(VideoDriverStubTest, FileTextureNeedsTheSharedAssetsManager)
{
    // The boss's managers are created by the application's start-up, which this test does not run.
    CTestVideoDriver driver;
    EXPECT_FALSE(driver.AddTexture(std::string("app:/assets/none.png"), false, false, false, false));
}

TEST(VideoDriverStubTest, ReleaseListDestroysEveryHandOverOnClean)
{
    CTestVideoDriver driver;
    auto once = MakeTexture();
    auto twice = MakeTexture();
    // The explicit type gives the call an empty texture pointer, which must not take up a slot.
    driver.GarbageTexture(std::shared_ptr<ITexture>());
    EXPECT_EQ(driver.GetTextureReleaseCount(), 0u) << "an empty pointer is ignored";
    driver.GarbageTexture(once);
    driver.GarbageTexture(twice);
    // The list does not look for duplicates: the second hand-over takes its own slot, giving 3
    // entries for 2 textures, and leads to a second destroy call.
    driver.GarbageTexture(twice);
    EXPECT_EQ(driver.GetTextureReleaseCount(), 3u);
    EXPECT_EQ(once->GetDestroyCalls(), 0) << "nothing happens before the clean";
    driver.CleanTexturesGarbageCollector();
    EXPECT_EQ(once->GetDestroyCalls(), 1);
    EXPECT_EQ(twice->GetDestroyCalls(), 2);
    EXPECT_FALSE(once->IsValid()) << "destroyed although the test still holds it";
    EXPECT_EQ(driver.GetTextureReleaseCount(), 0u);
    // Only the local pointer is left, so the clean cleared its slot as well as calling destroy.
    EXPECT_EQ(once.use_count(), 1) << "the list let go";
}

TEST(VideoDriverStubTest, ReleaseListsGrowByDoublingAndKeepTheirSlots)
{
    CTestVideoDriver driver;
    auto texture = MakeTexture();
    // The first hand-over is enough to make room for five.
    driver.GarbageTexture(texture);
    EXPECT_EQ(driver.GetTextureReleaseSlots(), 5u);
    // With the one above this makes six hand-overs. The sixth no longer fits in 5 slots, so the
    // list doubles to 10.
    for (int i = 0; i < 5; ++i)
        driver.GarbageTexture(texture);
    EXPECT_EQ(driver.GetTextureReleaseSlots(), 10u);
    driver.CleanTexturesGarbageCollector();
    // Cleaning empties the slots but keeps the room, so later hand-overs need not grow the list
    // again.
    EXPECT_EQ(driver.GetTextureReleaseSlots(), 10u);

    auto next = MakeTexture();
    driver.GarbageTexture(next);
    EXPECT_EQ(driver.GetTextureReleaseSlot(0), next.get()) << "the next hand-over goes into slot 0";
    // Slot 1 held the earlier texture before the clean, so null here shows that old entries are
    // cleared and not just left uncounted.
    EXPECT_EQ(driver.GetTextureReleaseSlot(1), nullptr);

    auto buffer = driver.CreateGPUBufferObject(nullptr, IGPUBufferObject::BUFFER_TYPE_VERTEX,
                                               IGPUBufferObject::BUFFER_USAGE_DYNAMIC, 16, 4, 0);
    driver.GarbageGPUBufferObject(buffer);
    // The buffer list has its own starting size, 16, apart from the 5 of the texture list.
    EXPECT_EQ(driver.GetBufferReleaseSlots(), 16u);
}

TEST(VideoDriverStubTest, MovingHandOverTakesTheCallersReference)
{
    CTestVideoDriver driver;
    std::shared_ptr<ITexture> texture = MakeTexture();
    // A weak pointer watches the object without adding a reference that would keep it alive.
    std::weak_ptr<ITexture> watch = texture;
    // std::move alone changes nothing. The pointer is empty afterwards only because the driver
    // really moves from it.
    driver.GarbageTexture(std::move(texture));
    EXPECT_FALSE(texture);
    std::shared_ptr<IGPUBufferObject> buffer = std::make_shared<CTestGPUBufferObject>();
    std::weak_ptr<IGPUBufferObject> watchBuffer = buffer;
    driver.GarbageGPUBufferObject(std::move(buffer));
    EXPECT_FALSE(buffer);
    // Still alive although the test has given up its references, so the driver's lists must be the
    // owners.
    EXPECT_FALSE(watch.expired());
    EXPECT_FALSE(watchBuffer.expired());
    // No clean is called here: ending the scene must empty both lists.
    driver.EndScene();
    EXPECT_TRUE(watch.expired());
    EXPECT_TRUE(watchBuffer.expired());
}

TEST(VideoDriverStubTest, BufferCleanDropsReferencesWithoutDestroying)
{
    CTestVideoDriver driver;
    auto buffer = std::dynamic_pointer_cast<CTestGPUBufferObject>(driver.CreateGPUBufferObject(
        nullptr, IGPUBufferObject::BUFFER_TYPE_INDEX, IGPUBufferObject::BUFFER_USAGE_STATIC, 8, 2, 0));
    ASSERT_TRUE(buffer);
    driver.GarbageGPUBufferObject(buffer);
    driver.GarbageGPUBufferObject(std::shared_ptr<IGPUBufferObject>());
    EXPECT_EQ(driver.GetBufferReleaseCount(), 1u);
    driver.CleanGPUBufferObjectGarbageCollector();
    EXPECT_EQ(buffer->GetBytes().size(), 8u) << "a buffer is only dropped, never destroyed by the clean";
    // The pointer returned by the create call was a temporary and is gone, so once the list lets
    // go the local reference is the only one.
    EXPECT_EQ(buffer.use_count(), 1);
}

TEST(VideoDriverStubTest, DestructionReleasesEverythingPending)
{
    auto texture = MakeTexture();
    auto buffer = std::make_shared<CTestGPUBufferObject>();
    {
        // The inner scope ends the driver before the checks. No clean is called, so its
        // destruction has to process both lists.
        CTestVideoDriver driver;
        driver.GarbageTexture(texture);
        driver.GarbageGPUBufferObject(buffer);
    }
    EXPECT_EQ(texture->GetDestroyCalls(), 1);
    EXPECT_EQ(texture.use_count(), 1);
    EXPECT_EQ(buffer.use_count(), 1);
}

TEST(VideoDriverStubTest, HandOversFromManyThreadsDuringCleansAreAllReleased)
{
    CTestVideoDriver driver;
    constexpr int THREADS = 4;
    constexpr int PER_THREAD = 500;
    // All 4 * 500 = 2000 textures are made before the threads start, so the threads do little
    // besides handing over, which makes overlap with the cleans more likely.
    std::vector<std::vector<std::shared_ptr<CTestTexture>>> textures(THREADS);
    for (auto& list : textures)
        for (int i = 0; i < PER_THREAD; ++i)
            list.push_back(MakeTexture());
    std::vector<std::thread> threads;
    // The lambda takes t by value, because the loop changes it while earlier threads may still be
    // starting.
    for (int t = 0; t < THREADS; ++t)
        threads.emplace_back([&driver, &textures, t] {
            // Each thread walks its own list and the outer vector no longer changes, so the driver
            // is the only object they all modify.
            for (auto& texture : textures[t])
                driver.GarbageTexture(texture);
        });
    // These cleans run while the workers may still be adding, which puts hand-over and clean in
    // competition for the same list.
    for (int i = 0; i < 50; ++i)
        driver.CleanTexturesGarbageCollector();
    for (auto& thread : threads)
        thread.join();
    // After the joins nothing more can arrive, so this clean picks up whatever came in after the
    // last one in the loop.
    driver.CleanTexturesGarbageCollector();
    // Exactly one destroy call is required: 0 would mean a lost hand-over and 2 an entry processed
    // twice.
    for (auto& list : textures)
        for (auto& texture : list)
            ASSERT_EQ(texture->GetDestroyCalls(), 1);
}

TEST(VideoDriverStubTest, EventsReachTheDriversListeners)
{
    CTestVideoDriver driver;
    int calls = 0;
    auto listener = CEventListener::Create(CEvent::EVENT_DESTROY, [&calls](libzarn::IEvent*) { ++calls; });
    // Going through the interface checks that the listener methods can be reached by code that
    // knows only IVideoDriver.
    libzarn::IVideoDriver& asInterface = driver;
    asInterface.AddEventListener(listener);
    EXPECT_TRUE(asInterface.HasEventListener(CEvent::EVENT_DESTROY));
    asInterface.DispatchEventWith(CEvent::EVENT_DESTROY, false, nullptr);
    EXPECT_EQ(calls, 1);
    // Removal takes the same listener object that was added.
    asInterface.RemoveEventListener(listener);
    EXPECT_FALSE(asInterface.HasEventListener(CEvent::EVENT_DESTROY));
}

TEST(VideoDriverStubTest, MipmapSetTextureKeepsEveryLevel)
{
    CTestVideoDriver driver;
    auto set = std::make_shared<libzarn::CMipmapSet>();
    // Levels go in from largest to smallest, each half the size of the one before.
    ASSERT_TRUE(set->AddBitmap(MakeBitmap(4, 4)));
    ASSERT_TRUE(set->AddBitmap(MakeBitmap(2, 2)));
    auto texture = std::dynamic_pointer_cast<CTestTexture>(driver.AddTexture(set, false, true));
    ASSERT_TRUE(texture);
    EXPECT_TRUE(texture->HasMipMaps());
    ASSERT_EQ(texture->GetLevels().size(), 2u);
    // The small bitmap was numbered from 1 on its own, so 1 to 4 shows that its pixels were kept
    // as given and not computed from the 4x4 level.
    EXPECT_EQ(texture->GetLevels()[1], (std::vector<unsigned char>{1, 2, 3, 4}));
}

} // namespace
