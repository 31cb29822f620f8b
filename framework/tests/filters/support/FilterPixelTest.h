#pragma once
// The fixture of the filter pixel tests: a render support on the Metal driver's headless window, frames drawn the
// way the window draws them (whole drawable as viewport, the stage rectangle as projection) and read back.

#include <functional>
#include <memory>

#include "framework/render/CRenderSupport.h"
#include "framework/tests/filters/support/CFilterTestGroup.h"
#include "framework/tests/filters/support/CFilterTestSprite.h"
#include "framework/tests/platform/metal/support/MetalTestSupport.h"

namespace libzarn::test {

class FilterPixelTest : public metaltest::MetalDriverTest {
protected:
    static constexpr int kWidth = 64;
    static constexpr int kHeight = 48;

    void SetUp() override
    {
        MetalDriverTest::SetUp();
        if (HasFatalFailure())
            return;
        m_upSupport = std::make_unique<CRenderSupport>(&m_driver);
    }
    void TearDown() override { m_upSupport.reset(); }

    CRenderSupport& Support() { return *m_upSupport; }

    // One frame: whatever draw does, between the frame's start and its final flush.
    metaltest::SFrame Frame(const std::function<void()>& draw)
    {
        if (!m_driver.BeginScene(false, false, false)) {
            ADD_FAILURE() << "no frame";
            return {};
        }
        Support().StartRender();
        Support().UpdateViewPort(TRect<int>(0, 0, kWidth, kHeight), true);
        Support().SetOrtho(0, 0, kWidth, kHeight);
        draw();
        Support().FinishQuadBatch();
        return EndFrame();
    }
    // A frame with the objects drawn as the children of the stage are.
    metaltest::SFrame Frame(std::initializer_list<std::shared_ptr<IDisplayObject>> objects)
    {
        return Frame([&] {
            for (const std::shared_ptr<IDisplayObject>& spObject : objects)
                CFilterTestGroup::DrawNode(Support(), *spObject);
        });
    }
    // An RGBA texture of width x height texels, each given by the function.
    template <typename F>
    std::shared_ptr<ITexture> Texture(int width, int height, F texel)
    {
        std::vector<uint8_t> rgba;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                for (int byte : texel(x, y))
                    rgba.push_back(static_cast<uint8_t>(byte));
        return m_shared.AddTexture(rgba.data(), unsigned(width), unsigned(height), ECF_A8R8G8B8, false, false, false,
                                   false);
    }

    std::unique_ptr<CRenderSupport> m_upSupport;
};

} // namespace libzarn::test
