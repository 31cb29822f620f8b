#pragma once
// The view a window driver draws through: a layer-backed view whose Metal layer is not opaque, topmost, BGRA8,
// framebuffer only, asynchronous, without display sync or drawable time-out, and whose drawable size follows its
// bounds size through the sizing hooks. Changed on the main thread; the layer itself is safe from any thread.

#include <memory>

#include <standin/geometry.h>
#include <standin/gpu/MetalLayer.h>
#include <standin/ui/View.h>

namespace libzarn {

class CVideoDriverMetal;

class LibZarneloMetalView : public standin::ui::View {
public:
    // Width and height sizable.
    static constexpr uint32_t AUTORESIZE_WIDTH_AND_HEIGHT = 18;

    // A view on the frame with its layer set up, no driver, autoresizing subviews and mask 18.
    static std::shared_ptr<LibZarneloMetalView> InitWithFrame(const standin::Rect& frame);

    explicit LibZarneloMetalView(const standin::Rect& frame);
    ~LibZarneloMetalView() override = default;

    bool WantsUpdateLayer() const override { return true; }
    std::shared_ptr<standin::gpu::MetalLayer> MakeBackingLayer() override { return m_spMetalLayer; }
    // A new layer with the drawing settings, made the view's layer.
    void SetupLayer();

    const std::shared_ptr<standin::gpu::MetalLayer>& GetMetalLayer() const { return m_spMetalLayer; }
    // Not retained.
    CVideoDriverMetal* GetVideoDriver() const { return m_pVideoDriver; }
    void SetVideoDriver(CVideoDriverMetal* pDriver) { m_pVideoDriver = pDriver; }

    // Each sets the drawable size to the bounds size after the view's own behaviour.
    void ViewDidEndLiveResize() override;
    void ViewDidMoveToWindow() override;
    void ResizeWithOldSuperviewSize(standin::Size oldSize) override;
    void SetBoundsSize(standin::Size size) override;
    bool AcceptsFirstResponder() const override { return true; }
    bool AcceptsFirstMouse(const standin::ui::Event*) const override { return true; }

private:
    void MatchDrawableSizeToBounds();

    std::shared_ptr<standin::gpu::MetalLayer> m_spMetalLayer;
    CVideoDriverMetal* m_pVideoDriver = nullptr;
};

} // namespace libzarn
