/*
 * Turns sizes and a scale type into geometry and keeps nothing between calls. Fit decides which
 * rectangle the quad covers and which part of the texture it shows, in plain numbers. Its result
 * then goes to Apply, which writes both to the four vertices and is the one place where flips and
 * turns come in. Measure is separate from that path: it settles the size of the whole object,
 * padding included, from the content size and the two specs. The scale type matters to it just
 * when the aspect is not being adjusted.
 */
#include "framework/displayobj/images/CImageFitting.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <utility>

#include "framework/displayobj/CDisplayObject.h"
#include "framework/displayobj/CMeasureConstraint.h"

namespace libzarn {

namespace {

// Folds the case of the word alone, so the name must be given in lower case. Both must end
// together: a prefix such as "fit" does not match "fitxy".
bool EqualsNoCase(const TKtvString<char>& word, const char* name)
{
    size_t i = 0;
    for (; i < word.size() && name[i]; ++i) {
        if (std::tolower(static_cast<unsigned char>(word[i])) != name[i])
            return false;
    }
    return i == word.size() && name[i] == '\0';
}

// Truncation toward zero of a finite float that fits into int; the caller has bounded its operands.
int Trunc(double value)
{
    if (!std::isfinite(value))
        return 0;
    // Casting a double outside the range of int is undefined, so larger values stop at the limits.
    if (value > 2147483647.0)
        return 2147483647;
    if (value < -2147483648.0)
        return static_cast<int>(-2147483647 - 1);
    return static_cast<int>(value);
}

// Halves go up, also below zero: 2.5 gives 3 and -2.5 gives -2.
int Round(double value)
{
    return Trunc(std::floor(value + 0.5));
}

} // namespace

eImageScaleType CImageFitting::ParseScaleTypeString(const TKtvString<char>& word)
{
    // The index found is cast straight to the enum, so the order here must follow the enum's
    // values. An unknown or empty word falls through to fit center.
    static const char* const kNames[] = {"fitxy",      "fitstart",  "fitcenter", "fitend",      "center",
                                         "centercrop", "startcrop", "endcrop",   "centerinside"};
    for (int i = 0; i < 9; ++i) {
        if (EqualsNoCase(word, kNames[i]))
            return static_cast<eImageScaleType>(i);
    }
    return IMAGE_SCALE_FIT_CENTER;
}

CImageFitting::SFit CImageFitting::Fit(eImageScaleType type, int pl, int pt, int cw, int ch, int tw, int th)
{
    SFit fit;
    fit.x0 = static_cast<float>(pl);
    // Added as long long, since the left edge plus the width may exceed int.
    fit.x1 = static_cast<float>(static_cast<long long>(pl) + cw);
    fit.y0 = static_cast<float>(pt);
    fit.y1 = static_cast<float>(static_cast<long long>(pt) + ch);
    if (type == IMAGE_SCALE_FIT_XY || type == IMAGE_SCALE_CENTER_INSIDE)
        return fit;
    // A negative texture side counts as matching; when both sides match there is nothing to scale
    // or crop.
    if ((tw < 0 || tw == cw) && (th < 0 || th == ch))
        return fit;
    // No scaling here, and each axis is decided alone: a texture may be inset across and cropped
    // down.
    if (type == IMAGE_SCALE_CENTER) {
        if (tw > 0) {
            if (cw >= tw) {
                // The same whole-pixel inset is taken from both sides, so an odd remainder stays
                // in the quad: 50 in 101 gives d = 25 and a quad 51 wide.
                const int d = (cw - tw) / 2;
                fit.x0 = static_cast<float>(pl + d);
                fit.x1 = static_cast<float>(static_cast<long long>(pl) + cw - d);
            } else {
                // Shows the middle of the texture at its own size: 200 in 100 gives 0.25 to 0.75.
                fit.uL = static_cast<float>(tw - cw) * 0.5f / static_cast<float>(tw);
                fit.uR = 1.0f - fit.uL;
            }
        }
        if (th > 0) {
            if (ch >= th) {
                const int d = (ch - th) / 2;
                fit.y0 = static_cast<float>(pt + d);
                fit.y1 = static_cast<float>(static_cast<long long>(pt) + ch - d);
            } else {
                fit.vT = static_cast<float>(th - ch) * 0.5f / static_cast<float>(th);
                fit.vB = 1.0f - fit.vT;
            }
        }
        return fit;
    }
    // Every ratio needs positive sides; without them the texture simply covers the content rectangle.
    if (cw <= 0 || ch <= 0 || tw <= 0 || th <= 0)
        return fit;
    const float A = static_cast<float>(cw) / static_cast<float>(ch);
    const float T = static_cast<float>(tw) / static_cast<float>(th);
    // When the content is wider than the texture in proportion, height limits the fits and width
    // limits the crops. Content 200 x 100 with a square texture has A = 2 and T = 1: fit center
    // draws 100 x 100 from pl + 50, and center crop fills the quad with v from 0.25 to 0.75.
    const bool wider = A > T;
    switch (type) {
    case IMAGE_SCALE_FIT_START:
        if (wider)
            fit.x1 = static_cast<float>(pl + Trunc(static_cast<double>(ch * T)));
        else
            fit.y1 = static_cast<float>(pt + Trunc(static_cast<double>(cw / T)));
        break;
    case IMAGE_SCALE_FIT_CENTER:
        if (wider) {
            const int w = Round(static_cast<double>(ch * T));
            const int x0 = pl + ((cw - w) >> 1);
            fit.x0 = static_cast<float>(x0);
            fit.x1 = static_cast<float>(x0 + w);
        } else {
            const int h = Round(static_cast<double>(cw / T));
            const int y0 = pt + ((ch - h) >> 1);
            fit.y0 = static_cast<float>(y0);
            fit.y1 = static_cast<float>(y0 + h);
        }
        break;
    case IMAGE_SCALE_FIT_END:
        if (wider)
            fit.x0 = static_cast<float>(pl + cw - Trunc(static_cast<double>(ch * T)));
        else
            fit.y0 = static_cast<float>(pt + ch - Trunc(static_cast<double>(cw / T)));
        break;
    case IMAGE_SCALE_CENTER_CROP:
        if (wider) {
            fit.vT = 0.5f - 0.5f * T / A;
            fit.vB = 0.5f + 0.5f * T / A;
        } else {
            fit.uL = 0.5f - 0.5f * A / T;
            fit.uR = 0.5f + 0.5f * A / T;
        }
        break;
    case IMAGE_SCALE_START_CROP:
        if (wider)
            fit.vB = T / A;
        else
            fit.uR = A / T;
        break;
    case IMAGE_SCALE_END_CROP:
        if (wider)
            fit.vT = 1.0f - T / A;
        else
            fit.uL = 1.0f - A / T;
        break;
    default:
        break;
    }
    return fit;
}

TSize<int> CImageFitting::Measure(const SMeasure& in, int widthSpec, int heightSpec,
                                  const std::function<int(int, int, int)>& resolveAdjusted)
{
    using MC = CMeasureConstraint;
    // Sums are formed in long long and then held to the range of sizes a measure spec can carry.
    auto clampSize = [](long long value) {
        return static_cast<int>(std::clamp(value, 0LL, static_cast<long long>(MC::SIZE_MASK)));
    };
    const bool resizeWidth = in.hasTexture && in.adjustViewBounds && MC::GetMode(widthSpec) != MC::EXACTLY;
    const bool resizeHeight = in.hasTexture && in.adjustViewBounds && MC::GetMode(heightSpec) != MC::EXACTLY;
    // Zero marks an unknown aspect and switches the correction below off.
    const double aspect = in.ch > 0 ? static_cast<double>(in.cw) / static_cast<double>(in.ch) : 0.0;
    const long long pl = in.pl, pr = in.pr, pt = in.pt, pb = in.pb;
    int w = 0;
    int h = 0;
    if (resizeWidth || resizeHeight) {
        w = resolveAdjusted(clampSize(pl + pr + in.cw), in.maxW, widthSpec);
        h = resolveAdjusted(clampSize(pt + pb + in.ch), in.maxH, heightSpec);
        const double contentW = static_cast<double>(w - pl - pr);
        const double contentH = static_cast<double>(h - pt - pb);
        // Without a positive content height the aspect cannot be measured: the resolved sizes stand.
        if (contentH > 0.0 && aspect > 0.0 && std::fabs(contentW / contentH - aspect) > 1e-7) {
            bool done = false;
            if (resizeWidth) {
                // Width is tried first, from the resolved height. With content 200 x 100, no
                // padding and both sides resolved to 100, nw is 200 and does not fit in 100, so
                // the height follows instead: nh is 50 and the result 100 x 50.
                const int nw = clampSize(static_cast<long long>(std::floor(contentH * aspect + pl + pr + 0.5)));
                // With the height fixed, width alone can restore the aspect, so it is resolved
                // again and may grow as far as its limit.
                if (!resizeHeight)
                    w = resolveAdjusted(nw, in.maxW, widthSpec);
                if (w >= nw) {
                    w = nw;
                    done = true;
                }
            }
            if (!done && resizeHeight) {
                const int nh = clampSize(
                    static_cast<long long>(std::floor(static_cast<double>(w - pl - pr) / aspect + pt + pb + 0.5)));
                if (!resizeWidth)
                    h = resolveAdjusted(nh, in.maxH, heightSpec);
                // The height is never raised above the one that keeps the aspect.
                h = std::min(h, nh);
            }
            // Minimums come last and win over the aspect.
            w = std::max(w, in.minW);
            h = std::max(h, in.minH);
        }
    } else if (in.scaleType != IMAGE_SCALE_FIT_XY) {
        // The minimum goes in before the spec is resolved here; the stretched fit below applies it
        // afterwards and asks for the offered size instead of the content's.
        w = CDisplayObject::ResolveSizeAndState(std::max(in.minW, clampSize(pl + pr + in.cw)), widthSpec, 0);
        h = CDisplayObject::ResolveSizeAndState(std::max(in.minH, clampSize(pt + pb + in.ch)), heightSpec, 0);
    } else {
        w = std::max(in.minW, resolveAdjusted(clampSize(pl + pr + MC::GetSize(widthSpec)), in.maxW, widthSpec));
        h = std::max(in.minH, resolveAdjusted(clampSize(pt + pb + MC::GetSize(heightSpec)), in.maxH, heightSpec));
    }
    return TSize<int>(w, h);
}

void CImageFitting::Apply(const SFit& fit, const SOrientation& o, CVertexData2D& quad)
{
    // Vertices 0 and 1 lie on the y1 edge, 2 and 3 on the y0 edge, x0 before x1. The texture
    // coordinates below rely on this order.
    quad.SetPosition(0, fit.x0, fit.y1);
    quad.SetPosition(1, fit.x1, fit.y1);
    quad.SetPosition(2, fit.x0, fit.y0);
    quad.SetPosition(3, fit.x1, fit.y0);
    float uL = fit.uL, uR = fit.uR, vT = fit.vT, vB = fit.vB;
    // A render target ignores flips and turns; just its own v direction is honoured.
    if (o.renderTarget) {
        if (o.rttReverted)
            std::swap(vT, vB);
        quad.SetTxCoordinates(0, uL, vB);
        quad.SetTxCoordinates(1, uR, vB);
        quad.SetTxCoordinates(2, uL, vT);
        quad.SetTxCoordinates(3, uR, vT);
        return;
    }
    // Mirrored about the middle of the texture instead of swapped, so a crop moves to the other
    // end: 0 to 0.6 becomes 1 to 0.4.
    if (o.flipU) {
        uL = 1.0f - uL;
        uR = 1.0f - uR;
    }
    if (o.flipV) {
        vT = 1.0f - vT;
        vB = 1.0f - vB;
    }
    // Turns act on the already flipped coordinates, and clockwise wins when both are set. Vertex 0
    // takes the corner that vertex 1 has unturned.
    if (o.rotateCW) {
        quad.SetTxCoordinates(0, uR, vB);
        quad.SetTxCoordinates(1, uR, vT);
        quad.SetTxCoordinates(2, uL, vB);
        quad.SetTxCoordinates(3, uL, vT);
    } else if (o.rotateCCW) {
        quad.SetTxCoordinates(0, uL, vT);
        quad.SetTxCoordinates(1, uL, vB);
        quad.SetTxCoordinates(2, uR, vT);
        quad.SetTxCoordinates(3, uR, vB);
    } else {
        quad.SetTxCoordinates(0, uL, vB);
        quad.SetTxCoordinates(1, uR, vB);
        quad.SetTxCoordinates(2, uL, vT);
        quad.SetTxCoordinates(3, uR, vT);
    }
}

} // namespace libzarn
