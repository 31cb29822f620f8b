/*
 * Builds a view and keeps its Metal layer's drawable as large as its bounds. InitWithFrame
 * constructs the view and then attaches the layer through SetupLayer; the constructor alone leaves
 * the view without one. After that, the sizing hooks run the base behaviour first and pass the
 * size on to the layer.
 */
#include "framework/platform/metal/LibZarneloMetalView.h"

#include <limits>

namespace libzarn {

std::shared_ptr<LibZarneloMetalView> LibZarneloMetalView::InitWithFrame(const standin::Rect& frame)
{
    auto spView = std::make_shared<LibZarneloMetalView>(frame);
    spView->SetupLayer();
    spView->m_pVideoDriver = nullptr;
    spView->SetAutoresizesSubviews(true);
    spView->SetAutoresizingMask(AUTORESIZE_WIDTH_AND_HEIGHT);
    return spView;
}

LibZarneloMetalView::LibZarneloMetalView(const standin::Rect& frame) : standin::ui::View(frame) {}

void LibZarneloMetalView::SetupLayer()
{
    m_spMetalLayer = std::make_shared<standin::gpu::MetalLayer>();
    m_spMetalLayer->SetOpaque(false);
    // Above every sibling layer.
    m_spMetalLayer->SetZPosition(std::numeric_limits<float>::max());
    m_spMetalLayer->SetFramebufferOnly(true);
    m_spMetalLayer->SetPixelFormat(standin::gpu::PixelFormat::BGRA8Unorm);
    m_spMetalLayer->SetDrawsAsynchronously(true);
    m_spMetalLayer->SetDisplaySyncEnabled(false);
    m_spMetalLayer->SetAllowsNextDrawableTimeout(false);
    // MakeBackingLayer hands out m_spMetalLayer, so the member must be filled before the view is
    // asked for its layer.
    SetWantsLayer(true);
    SetLayer(m_spMetalLayer);
}

void LibZarneloMetalView::MatchDrawableSizeToBounds()
{
    // The layer is empty until SetupLayer has run; a hook called earlier leaves the drawable
    // alone.
    if (m_spMetalLayer)
        m_spMetalLayer->SetDrawableSize(Bounds().size);
}

void LibZarneloMetalView::ViewDidEndLiveResize()
{
    standin::ui::View::ViewDidEndLiveResize();
    MatchDrawableSizeToBounds();
}

void LibZarneloMetalView::ViewDidMoveToWindow()
{
    standin::ui::View::ViewDidMoveToWindow();
    MatchDrawableSizeToBounds();
}

void LibZarneloMetalView::ResizeWithOldSuperviewSize(standin::Size oldSize)
{
    standin::ui::View::ResizeWithOldSuperviewSize(oldSize);
    MatchDrawableSizeToBounds();
}

void LibZarneloMetalView::SetBoundsSize(standin::Size size)
{
    standin::ui::View::SetBoundsSize(size);
    // Takes the requested size directly, where the other hooks read Bounds() back after the base
    // call.
    if (m_spMetalLayer)
        m_spMetalLayer->SetDrawableSize(size);
}

} // namespace libzarn
