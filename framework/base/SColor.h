#pragma once
// A 32-bit colour 0xAARRGGBB (one 32-bit word: blue, green, red, alpha in memory on little-endian machines).
// As floats each channel is byte / 255; back, each component is clamped to 0..1 and truncated after scaling by 255.

#include <cstdint>

namespace libzarn {

struct SColor {
    uint32_t m_uARGB = 0;

    constexpr SColor() = default;
    // Implicit, so that a literal 0xAARRGGBB can stand wherever a colour is expected.
    constexpr SColor(uint32_t argb) : m_uARGB(argb) {}
    // Channels in the order of the word: alpha, red, green, blue.
    constexpr SColor(uint8_t a, uint8_t r, uint8_t g, uint8_t b)
        : m_uARGB((uint32_t(a) << 24) | (uint32_t(r) << 16) | (uint32_t(g) << 8) | uint32_t(b))
    {
    }

    // From float components in 0..1; values outside are clamped (NaN counts as 0).
    static SColor FromFloats(float r, float g, float b, float a)
    {
        return SColor(FloatToByte(a), FloatToByte(r), FloatToByte(g), FloatToByte(b));
    }

    constexpr uint8_t GetAlpha() const { return uint8_t(m_uARGB >> 24); }
    constexpr uint8_t GetRed() const { return uint8_t(m_uARGB >> 16); }
    constexpr uint8_t GetGreen() const { return uint8_t(m_uARGB >> 8); }
    constexpr uint8_t GetBlue() const { return uint8_t(m_uARGB); }

    constexpr float GetRedF() const { return float(GetRed()) / 255.0f; }
    constexpr float GetGreenF() const { return float(GetGreen()) / 255.0f; }
    constexpr float GetBlueF() const { return float(GetBlue()) / 255.0f; }
    constexpr float GetAlphaF() const { return float(GetAlpha()) / 255.0f; }

    // Truncation of component x 255 as the colour arithmetic expects; the clamp keeps the conversion defined for
    // components outside 0..1 (premultiplied maths or blending overshoot).
    static uint8_t FloatToByte(float component)
    {
        if (!(component > 0.0f))
            return 0;
        if (component >= 1.0f)
            return 255;
        return uint8_t(component * 255.0f);
    }

    friend constexpr bool operator==(const SColor&, const SColor&) = default;
};

} // namespace libzarn
