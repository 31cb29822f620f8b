/*
 * Keeps an image as straight 8-bit RGBA and does its arithmetic on premultiplied doubles. Reads
 * and writes of pixel colours go through one pair of converters, PremultipliedAt and
 * StorePremultiplied, so painting, compositing and halving all average or blend premultiplied
 * values. Paint replaces the whole canvas, so anything laid on top with Place or Blend has to come
 * after it. The static helpers are pure functions that paint callbacks use to build colours and
 * test shapes.
 */
#include "tools/imagegen/CCanvas.h"

#include <algorithm>
#include <cmath>

CCanvas::CCanvas(int nWidth, int nHeight)
    : m_nWidth(nWidth), m_nHeight(nHeight), m_vecPixels(static_cast<size_t>(nWidth) * nHeight * 4, 0)
{
}

void CCanvas::Paint(const PaintFunction& fnPaint, int nSamples)
{
    const int n = std::max(1, nSamples);
    for (int y = 0; y < m_nHeight; ++y) {
        for (int x = 0; x < m_nWidth; ++x) {
            Rgba sum{0, 0, 0, 0};
            for (int sy = 0; sy < n; ++sy) {
                for (int sx = 0; sx < n; ++sx) {
                    // Samples sit at the centres of an n x n grid within the pixel: for n = 4 at
                    // offsets 0.125, 0.375, 0.625 and 0.875.
                    const Rgba c = fnPaint(x + (sx + 0.5) / n, y + (sy + 0.5) / n);
                    for (int i = 0; i < 4; ++i)
                        sum[i] += c[i];
                }
            }
            // Averaging premultiplied colour keeps clear samples from darkening an edge: half
            // opaque red and half clear gives (0.5, 0, 0, 0.5), which is stored as pure red with
            // alpha 128.
            for (double& v : sum)
                v /= n * n;
            StorePremultiplied(x, y, sum);
        }
    }
}

CCanvas::Rgba CCanvas::PremultipliedAt(int x, int y) const
{
    // There is no bounds check here or in StorePremultiplied; the callers clip or clamp the
    // coordinates first.
    const uint8_t* p = &m_vecPixels[(static_cast<size_t>(y) * m_nWidth + x) * 4];
    const double a = p[3] / 255.0;
    return {p[0] / 255.0 * a, p[1] / 255.0 * a, p[2] / 255.0 * a, a};
}

void CCanvas::StorePremultiplied(int x, int y, const Rgba& color)
{
    uint8_t* p = &m_vecPixels[(static_cast<size_t>(y) * m_nWidth + x) * 4];
    const double a = std::clamp(color[3], 0.0, 1.0);
    for (int i = 0; i < 3; ++i) {
        // A fully transparent pixel has no colour to recover, so it is stored as zeros instead of
        // dividing by zero.
        const double straight = a > 0 ? color[i] / a : 0.0;
        p[i] = static_cast<uint8_t>(std::lround(std::clamp(straight, 0.0, 1.0) * 255.0));
    }
    p[3] = static_cast<uint8_t>(std::lround(a * 255.0));
}

void CCanvas::Place(const CCanvas& source, int x, int y)
{
    for (int sy = 0; sy < source.m_nHeight; ++sy) {
        for (int sx = 0; sx < source.m_nWidth; ++sx) {
            const int tx = x + sx, ty = y + sy;
            if (tx < 0 || ty < 0 || tx >= m_nWidth || ty >= m_nHeight)
                continue;
            StorePremultiplied(tx, ty, Over(PremultipliedAt(tx, ty), source.PremultipliedAt(sx, sy)));
        }
    }
}

void CCanvas::Blend(int x, int y, const Rgba& color, double dCoverage)
{
    if (x < 0 || y < 0 || x >= m_nWidth || y >= m_nHeight || dCoverage <= 0)
        return;
    // Coverage scales alpha along with the colour, since the colour is premultiplied; scaling the
    // colour alone would darken the pixel instead of thinning it.
    const double k = std::min(1.0, dCoverage);
    StorePremultiplied(x, y, Over(PremultipliedAt(x, y), {color[0] * k, color[1] * k, color[2] * k, color[3] * k}));
}

CCanvas CCanvas::Turned() const
{
    CCanvas turned(m_nWidth, m_nHeight);
    const size_t nPixels = static_cast<size_t>(m_nWidth) * m_nHeight;
    // Reversing the row-major order of the pixels is a half turn: (x, y) receives (width - 1 - x,
    // height - 1 - y). The four bytes of a pixel keep their order.
    for (size_t i = 0; i < nPixels; ++i)
        std::copy_n(&m_vecPixels[(nPixels - 1 - i) * 4], 4, &turned.m_vecPixels[i * 4]);
    return turned;
}

CCanvas CCanvas::Halved() const
{
    CCanvas half(std::max(1, m_nWidth / 2), std::max(1, m_nHeight / 2));
    for (int y = 0; y < half.m_nHeight; ++y) {
        for (int x = 0; x < half.m_nWidth; ++x) {
            Rgba sum{0, 0, 0, 0};
            for (int dy = 0; dy < 2; ++dy) {
                for (int dx = 0; dx < 2; ++dx) {
                    // The clamp matters when a side is 1 pixel long: that side stays at 1 and its
                    // single row or column is read twice. With a longer odd side the last row or
                    // column is dropped, so 5 becomes 2.
                    const Rgba c = PremultipliedAt(std::min(2 * x + dx, m_nWidth - 1), std::min(2 * y + dy, m_nHeight - 1));
                    for (int i = 0; i < 4; ++i)
                        sum[i] += c[i] / 4.0;
                }
            }
            half.StorePremultiplied(x, y, sum);
        }
    }
    return half;
}

CCanvas::Rgba CCanvas::Color(uint32_t argb)
{
    const double a = ((argb >> 24) & 0xFFu) / 255.0;
    return {((argb >> 16) & 0xFFu) / 255.0 * a, ((argb >> 8) & 0xFFu) / 255.0 * a, (argb & 0xFFu) / 255.0 * a, a};
}

CCanvas::Rgba CCanvas::Mix(const Rgba& a, const Rgba& b, double t)
{
    t = std::clamp(t, 0.0, 1.0);
    return {a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t, a[2] + (b[2] - a[2]) * t, a[3] + (b[3] - a[3]) * t};
}

CCanvas::Rgba CCanvas::Over(const Rgba& a, const Rgba& b)
{
    const double k = 1.0 - b[3];
    return {b[0] + a[0] * k, b[1] + a[1] * k, b[2] + a[2] * k, b[3] + a[3] * k};
}

bool CCanvas::InRoundedRect(double x, double y, double left, double top, double right, double bottom, double radius)
{
    if (x < left || x >= right || y < top || y >= bottom)
        return false;
    // Clamping to the rectangle shrunk by the radius gives the nearest corner centre, or the point
    // itself away from the corners, where the distance is 0. The radius may be at most half of the
    // shorter side, or the clamp's bounds would cross.
    const double cx = std::clamp(x, left + radius, right - radius);
    const double cy = std::clamp(y, top + radius, bottom - radius);
    return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= radius * radius;
}

bool CCanvas::InCircle(double x, double y, double cx, double cy, double radius)
{
    return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= radius * radius;
}

double CCanvas::DistanceToSegment(double x, double y, double ax, double ay, double bx, double by)
{
    const double dx = bx - ax, dy = by - ay;
    // t is the projection onto the line, held to the segment's ends. The squared length divides,
    // so a and b must be different points.
    const double t = std::clamp(((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
    return std::hypot(x - (ax + t * dx), y - (ay + t * dy));
}

bool CCanvas::InTriangle(double x, double y, double ax, double ay, double bx, double by, double cx, double cy)
{
    const double d1 = (x - bx) * (ay - by) - (ax - bx) * (y - by);
    const double d2 = (x - cx) * (by - cy) - (bx - cx) * (y - cy);
    const double d3 = (x - ax) * (cy - ay) - (cx - ax) * (y - ay);
    // Each d tells on which side of an edge the point lies. Mixed signs mean outside, so either
    // winding of the corners works and points on an edge count as inside.
    const bool bNeg = d1 < 0 || d2 < 0 || d3 < 0;
    const bool bPos = d1 > 0 || d2 > 0 || d3 > 0;
    return !(bNeg && bPos);
}
