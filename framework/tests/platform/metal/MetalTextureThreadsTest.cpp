// Textures made and updated by loader threads through the shared driver while two windows' render threads sample
// them, hand them over for release and draw: run under ThreadSanitizer to prove the sharing sound.

#include <atomic>
#include <mutex>
#include <thread>

#include <gtest/gtest.h>

#include "framework/render/GPUProgramNames.h"
#include "framework/platform/metal/CMetalTexture.h"
#include "framework/tests/platform/metal/support/MetalTestSupport.h"

namespace libzarn::metaltest {

namespace {

constexpr int TEXTURES = 8;
constexpr int UPDATE_ROUNDS = 12;
constexpr int FRAMES = 12;
constexpr int WINDOW_SIZE = 24;

std::vector<uint8_t> Pixels(int size, uint8_t value)
{
    return std::vector<uint8_t>(static_cast<size_t>(size) * static_cast<size_t>(size) * 4, value);
}

// One frame of a render thread: every texture drawn once, one handed over for release now and then.
void RenderFrame(CVideoDriverMetal& driver, IGPUBufferObject& indexBuffer,
                 const std::vector<std::shared_ptr<ITexture>>& textures, int frame)
{
    if (!driver.BeginScene(false, false, false))
        return;
    driver.SetViewPort(TRect<int>(0, 0, WINDOW_SIZE, WINDOW_SIZE), true);
    IGPUProgram* pProgram = driver.GetGPUProgram(LIBZARNELO_SHADER_NAME_SPRITE2D);
    for (size_t i = 0; i < textures.size(); ++i) {
        const float x = static_cast<float>(i % 6) * 4.0f;
        const std::vector<SQuadVertex> quad =
            QuadVertices({x, 0, x + 4, 24, {1, 1, 1, 0.5f}}, TSize<int>(WINDOW_SIZE, WINDOW_SIZE));
        pProgram->Use();
        driver.SetActiveTexture(textures[i].get(), 0);
        auto spVertices = driver.CreateGPUBufferObject(nullptr, IGPUBufferObject::BUFFER_TYPE_VERTEX,
                                                       IGPUBufferObject::BUFFER_USAGE_DYNAMIC, 0, 40, 0);
        spVertices->Bind();
        spVertices->SetData(quad.data(), static_cast<int>(quad.size() * sizeof(SQuadVertex)));
        indexBuffer.Bind();
        driver.SetBlending(SBlendFunc::ALPHA_NON_PREMULTIPLIED);
        pProgram->Commit();
        driver.DrawTriangleElements(6, static_cast<unsigned short*>(nullptr));
        pProgram->Cancel();
        driver.GarbageGPUBufferObject(std::move(spVertices));
    }
    // Render threads release textures too, while the loaders may still be updating them.
    if (frame == FRAMES / 2)
        driver.GarbageTexture(textures[static_cast<size_t>(frame) % textures.size()]);
    driver.EndScene();
}

TEST(MetalTextureThreads, LoaderThreadsCreateAndUpdateTexturesWhileRenderThreadsSampleThem)
{
    EnsureMetalTestEnvironment();
    CHeadlessApplication application;
    CMetalTestWindow firstWindow(TSize<int>(WINDOW_SIZE, WINDOW_SIZE));
    CMetalTestWindow secondWindow(TSize<int>(WINDOW_SIZE, WINDOW_SIZE));
    CVideoDriverMetal shared;
    ASSERT_TRUE(shared.Initialize(&firstWindow, nullptr));
    CVideoDriverMetal firstDriver;
    CVideoDriverMetal secondDriver;
    ASSERT_TRUE(firstDriver.Initialize(&firstWindow, &shared));
    ASSERT_TRUE(secondDriver.Initialize(&secondWindow, &shared));
    uint16_t indices[6] = {0, 1, 2, 2, 1, 3};
    auto spFirstIndices = firstDriver.CreateGPUBufferObject(indices, IGPUBufferObject::BUFFER_TYPE_INDEX,
                                                            IGPUBufferObject::BUFFER_USAGE_STATIC, sizeof(indices), 2, 0);
    auto spSecondIndices = secondDriver.CreateGPUBufferObject(indices, IGPUBufferObject::BUFFER_TYPE_INDEX,
                                                              IGPUBufferObject::BUFFER_USAGE_STATIC, sizeof(indices), 2, 0);

    // A loader thread makes the textures the windows draw; mipmapped ones regenerate every level on each update.
    std::vector<std::shared_ptr<ITexture>> textures;
    std::thread([&] {
        for (int t = 0; t < TEXTURES; ++t) {
            const std::vector<uint8_t> pixels = Pixels(8, static_cast<uint8_t>(t * 10));
            textures.push_back(shared.AddTexture(pixels.data(), 8, 8, ECF_A8R8G8B8, true, false, t % 2 == 0, false));
        }
    }).join();
    for (const auto& spTexture : textures)
        ASSERT_TRUE(spTexture);

    // Then loaders update them, make new ones and finally release some through the shared driver, while both
    // windows draw them. Only relaxed flags pass between the two sides, so that no ordering hides a race.
    std::atomic<bool> go{false};
    std::atomic<int> loadersRunning{2};
    std::atomic<int> created{0};
    auto loader = [&](int parity) {
        while (!go.load(std::memory_order_relaxed))
            std::this_thread::yield();
        for (int round = 0; round < UPDATE_ROUNDS; ++round) {
            for (int t = parity; t < TEXTURES; t += 2) {
                const std::vector<uint8_t> pixels = Pixels(8, static_cast<uint8_t>(100 + round));
                textures[static_cast<size_t>(t)]->UpdateTextureContext(pixels.data());
            }
            const std::vector<uint8_t> pixels = Pixels(4, 1);
            if (shared.AddTexture(pixels.data(), 4, 4, ECF_A8R8G8B8, false, false, true, false))
                created.fetch_add(1, std::memory_order_relaxed);
            std::this_thread::yield();
        }
        // The assets manager's way of releasing: the shared driver's list, run when its stretch of work closes.
        shared.MakeVideoDriverCurrent();
        shared.GarbageTexture(textures[static_cast<size_t>(parity + 2)]);
        shared.ResetVideoDriverCurrent();
        loadersRunning.fetch_sub(1, std::memory_order_relaxed);
    };
    auto renderer = [&](CVideoDriverMetal& driver, IGPUBufferObject& indexBuffer) {
        while (!go.load(std::memory_order_relaxed))
            std::this_thread::yield();
        int after = 0;
        for (int frame = 0; frame < FRAMES || after < 3; ++frame) {
            RenderFrame(driver, indexBuffer, textures, frame);
            if (loadersRunning.load(std::memory_order_relaxed) == 0)
                ++after;
        }
    };
    std::vector<std::thread> threads;
    threads.emplace_back(loader, 0);
    threads.emplace_back(loader, 1);
    threads.emplace_back(renderer, std::ref(firstDriver), std::ref(*spFirstIndices));
    threads.emplace_back(renderer, std::ref(secondDriver), std::ref(*spSecondIndices));
    go.store(true, std::memory_order_relaxed);
    for (std::thread& thread : threads)
        thread.join();

    EXPECT_EQ(created.load(), 2 * UPDATE_ROUNDS);
    // Released textures are gone; the others hold the last pixels their loader wrote, on every level.
    EXPECT_FALSE(textures[2]->IsValid());
    EXPECT_FALSE(textures[3]->IsValid());
    for (int t : {0, 1, 4, 5}) {
        auto spMetal = std::dynamic_pointer_cast<CMetalTexture>(textures[static_cast<size_t>(t)]);
        ASSERT_TRUE(spMetal && spMetal->GetMetalTexture()) << t;
        const std::shared_ptr<standin::gpu::Texture> spLevels = spMetal->GetMetalTexture();
        for (int level = 0; level < spLevels->MipmapLevelCount(); ++level)
            EXPECT_EQ(spLevels->CopyPixels(level).front(), 100 + UPDATE_ROUNDS - 1) << t << " level " << level;
    }
}

} // namespace

} // namespace libzarn::metaltest
