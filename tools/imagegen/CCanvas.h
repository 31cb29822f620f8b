#pragma once
// CCanvas: an image drawn from a paint function sampled 4 x 4 times per pixel (premultiplied colour, averaged, then
// made straight), so edges come out anti-aliased and every run gives the same bytes.

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

class CCanvas {
public:
    // Premultiplied red, green, blue and alpha in 0..1.
    using Rgba = std::array<double, 4>;
    // The colour at a point of the image, in pixels from its top-left corner.
    using PaintFunction = std::function<Rgba(double x, double y)>;

    CCanvas(int nWidth, int nHeight);

    // Samples the paint function n x n times per pixel (4 gives smooth edges; 1 suits smooth gradients).
    void Paint(const PaintFunction& fnPaint, int nSamples = 4);
    // Draws another canvas over this one with its top-left corner at (x, y), clipped to this canvas.
    void Place(const CCanvas& source, int x, int y);
    // Draws a colour over one pixel with a coverage of 0..1 (outside the canvas nothing happens).
    void Blend(int x, int y, const Rgba& color, double dCoverage);
    // The canvas turned by 180 degrees.
    CCanvas Turned() const;
    // Half the width and height (rounded down), each pixel the mean of a 2 x 2 block: the next mipmap level.
    CCanvas Halved() const;

    int GetWidth() const { return m_nWidth; }
    int GetHeight() const { return m_nHeight; }
    // Straight (not premultiplied) RGBA rows from the top.
    const std::vector<uint8_t>& GetPixels() const { return m_vecPixels; }

    // Helpers of the paint functions.
    // 0xAARRGGBB as a premultiplied colour.
    static Rgba Color(uint32_t argb);
    static Rgba Mix(const Rgba& a, const Rgba& b, double t);
    // b drawn over a.
    static Rgba Over(const Rgba& a, const Rgba& b);
    static bool InRoundedRect(double x, double y, double left, double top, double right, double bottom,
                              double radius);
    static bool InCircle(double x, double y, double cx, double cy, double radius);
    static bool InTriangle(double x, double y, double ax, double ay, double bx, double by, double cx, double cy);
    // The distance from the point to the segment from a to b.
    static double DistanceToSegment(double x, double y, double ax, double ay, double bx, double by);

private:
    Rgba PremultipliedAt(int x, int y) const;
    void StorePremultiplied(int x, int y, const Rgba& color);

    int m_nWidth;
    int m_nHeight;
    std::vector<uint8_t> m_vecPixels;
};
