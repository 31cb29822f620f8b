#pragma once
// The headless desktop as a user would see it, at a quarter of its size: each screen's panel dark and its work area
// grey, then each window in the order given, as its title bar in the window's colour above its last presented frame.

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "framework/base/TRect.h"
#include "framework/window/IWindow.h"
#include "pokerlib/tests/platform/support/CHeadlessFrames.h"

namespace ktvpokertest {

class CDesktopShot {
public:
    using Rgb = std::array<uint8_t, 3>;
    static constexpr int SCALE = 4;

    explicit CDesktopShot(const libzarn::TRect<int>& rcDesktop)
        : m_rcDesktop(rcDesktop), m_nWidth(rcDesktop.GetWidth() / SCALE), m_nHeight(rcDesktop.GetHeight() / SCALE),
          m_vecRgba(static_cast<size_t>(m_nWidth) * static_cast<size_t>(m_nHeight) * 4, 0)
    {
        for (size_t i = 3; i < m_vecRgba.size(); i += 4)
            m_vecRgba[i] = 255;
    }

    void AddScreen(const libzarn::TRect<int>& rcScreen, const libzarn::TRect<int>& rcWorkArea)
    {
        Fill(rcScreen, {40, 40, 48});
        Fill(rcWorkArea, {128, 128, 128});
    }
    // False when the window presented no frame within a generous time.
    bool AddWindow(libzarn::IWindow* pWindow, const Rgb& rgbTitle)
    {
        const std::optional<SPresentedFrame> frame = PresentWindow(pWindow, 30000);
        if (!frame || frame->width <= 0 || frame->height <= 0)
            return false;
        const libzarn::TPoint<int> ptPos = pWindow->GetPos();
        const libzarn::TSize<int> sizeOuter = pWindow->GetWindowSize();
        const libzarn::TSize<int> sizeContent = pWindow->GetSize();
        const int nTitle = sizeOuter.height - sizeContent.height;
        Fill({ptPos.x, ptPos.y, ptPos.x + sizeOuter.width, ptPos.y + nTitle}, rgbTitle);
        const int nTop = ptPos.y + nTitle;
        for (int y = 0; y < sizeContent.height / SCALE; ++y)
            for (int x = 0; x < sizeContent.width / SCALE; ++x) {
                // The frame's pixel under the point, in the frame's own (possibly denser) pixels.
                const int nFrameX = x * SCALE * frame->width / std::max(1, sizeContent.width);
                const int nFrameY = y * SCALE * frame->height / std::max(1, sizeContent.height);
                Put((ptPos.x - m_rcDesktop.left) / SCALE + x, (nTop - m_rcDesktop.top) / SCALE + y,
                    frame->Rgb(nFrameX, nFrameY));
            }
        return true;
    }
    int Width() const { return m_nWidth; }
    int Height() const { return m_nHeight; }
    const std::vector<uint8_t>& Rgba() const { return m_vecRgba; }

private:
    void Fill(const libzarn::TRect<int>& rc, const Rgb& rgb)
    {
        for (int y = (rc.top - m_rcDesktop.top) / SCALE; y < (rc.bottom - m_rcDesktop.top) / SCALE; ++y)
            for (int x = (rc.left - m_rcDesktop.left) / SCALE; x < (rc.right - m_rcDesktop.left) / SCALE; ++x)
                Put(x, y, rgb);
    }
    void Put(int x, int y, const Rgb& rgb)
    {
        if (x < 0 || y < 0 || x >= m_nWidth || y >= m_nHeight)
            return;
        const size_t at = (static_cast<size_t>(y) * static_cast<size_t>(m_nWidth) + static_cast<size_t>(x)) * 4;
        std::copy(rgb.begin(), rgb.end(), m_vecRgba.begin() + static_cast<std::ptrdiff_t>(at));
    }

    libzarn::TRect<int> m_rcDesktop;
    int m_nWidth;
    int m_nHeight;
    std::vector<uint8_t> m_vecRgba;
};

} // namespace ktvpokertest
