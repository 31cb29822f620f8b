/*
 * Describes how a drawn pixel is mixed with the one already in the target: source times source
 * factor plus destination times destination factor, worked out separately for colour and for
 * alpha. The value can be built at compile time, compared, and handed whole to a driver's
 * SetBlending.
 */
#pragma once
// Four blend factors in the numbering of the classic fixed-function APIs, in the order source colour, destination
// colour, source alpha, destination alpha, with the four blends the framework draws with.

#include <cstdint>

namespace libzarn {

struct SBlendFunc {
    // Factor numbers.
    static constexpr uint32_t FACTOR_ZERO = 0;
    static constexpr uint32_t FACTOR_ONE = 1;
    static constexpr uint32_t FACTOR_SRC_COLOR = 0x300;
    static constexpr uint32_t FACTOR_ONE_MINUS_SRC_COLOR = 0x301;
    static constexpr uint32_t FACTOR_SRC_ALPHA = 0x302;
    static constexpr uint32_t FACTOR_ONE_MINUS_SRC_ALPHA = 0x303;
    static constexpr uint32_t FACTOR_DST_ALPHA = 0x304;
    static constexpr uint32_t FACTOR_ONE_MINUS_DST_ALPHA = 0x305;
    static constexpr uint32_t FACTOR_DST_COLOR = 0x306;
    static constexpr uint32_t FACTOR_ONE_MINUS_DST_COLOR = 0x307;

    // The defaults compute source * 1 + destination * 0, so a default-constructed value equals
    // DISABLE and overwrites the target.
    uint32_t m_uSrcColor = FACTOR_ONE;
    uint32_t m_uDstColor = FACTOR_ZERO;
    uint32_t m_uSrcAlpha = FACTOR_ONE;
    uint32_t m_uDstAlpha = FACTOR_ZERO;

    constexpr SBlendFunc() = default;
    constexpr SBlendFunc(uint32_t srcColor, uint32_t dstColor, uint32_t srcAlpha, uint32_t dstAlpha)
        : m_uSrcColor(srcColor), m_uDstColor(dstColor), m_uSrcAlpha(srcAlpha), m_uDstAlpha(dstAlpha)
    {
    }
    // The same pair for colour and alpha.
    constexpr SBlendFunc(uint32_t src, uint32_t dst) : SBlendFunc(src, dst, src, dst) {}

    // Only declared here, because the class is still incomplete inside its own body and cannot
    // have constexpr members of its own type; the definitions follow the class.
    static const SBlendFunc DISABLE;
    static const SBlendFunc ALPHA_PREMULTIPLIED;
    static const SBlendFunc ALPHA_NON_PREMULTIPLIED;
    static const SBlendFunc ADDITIVE;

    friend constexpr bool operator==(const SBlendFunc&, const SBlendFunc&) = default;
};

inline constexpr SBlendFunc SBlendFunc::DISABLE{FACTOR_ONE, FACTOR_ZERO, FACTOR_ONE, FACTOR_ZERO};
inline constexpr SBlendFunc SBlendFunc::ALPHA_PREMULTIPLIED{FACTOR_ONE, FACTOR_ONE_MINUS_SRC_ALPHA, FACTOR_ONE,
                                                            FACTOR_ONE_MINUS_SRC_ALPHA};
inline constexpr SBlendFunc SBlendFunc::ALPHA_NON_PREMULTIPLIED{FACTOR_SRC_ALPHA, FACTOR_ONE_MINUS_SRC_ALPHA,
                                                                FACTOR_SRC_ALPHA, FACTOR_ONE_MINUS_SRC_ALPHA};
inline constexpr SBlendFunc SBlendFunc::ADDITIVE{FACTOR_SRC_ALPHA, FACTOR_ONE, FACTOR_SRC_ALPHA, FACTOR_ONE};

} // namespace libzarn
