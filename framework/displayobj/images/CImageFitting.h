#pragma once
// Fits a texture of a natural size into a content rectangle by a scale type and writes the quad's positions and
// texture coordinates with flips and quarter turns. Shared by the image and the packed frame animation.

#include <functional>

#include "framework/base/TSize.h"
#include "framework/displayobj/images/IImage.h"
#include "framework/render/CVertexData2D.h"
#include "shared/text/TKtvString.h"

namespace libzarn {

class CImageFitting {
public:
    // The quad's edges (x0 left, x1 right, y0 top, y1 bottom) and the texture rectangle it shows.
    struct SFit {
        float x0 = 0, x1 = 0, y0 = 0, y1 = 0;
        float uL = 0, uR = 1, vT = 0, vB = 1;
    };

    // A definition word, compared without regard to case; any other word gives the centred fit.
    static eImageScaleType ParseScaleTypeString(const TKtvString<char>& word);

    // The fit of a texture (tw x th, negative for unknown) into the content rectangle at (pl, pt) of cw x ch.
    // Falls back to the whole content rectangle whenever a ratio would divide by zero or less.
    static SFit Fit(eImageScaleType type, int pl, int pt, int cw, int ch, int tw, int th);

    // Flips and turns the texture rectangle; a render target is neither flipped nor turned, only its rows
    // reversed when the driver draws targets upside down.
    struct SOrientation {
        bool flipU = false, flipV = false, rotateCW = false, rotateCCW = false;
        bool renderTarget = false, rttReverted = false;
    };
    // What measuring a fitted texture needs: the content size (0 x 0 without a texture), the flags and the
    // object's padding (left, top, right, bottom), minimum and maximum sizes.
    struct SMeasure {
        long long cw = 0, ch = 0;
        bool hasTexture = false, adjustViewBounds = false;
        eImageScaleType scaleType = IMAGE_SCALE_FIT_CENTER;
        long long pl = 0, pt = 0, pr = 0, pb = 0;
        int minW = 0, minH = 0, maxW = 0, maxH = 0;
    };
    // The measured width and height under the specs; resolveAdjusted is the object's ResolveAdjustedSize.
    // Adjust view bounds keeps the texture's aspect where a measure constraint is not exact; the stretched fit takes the offer.
    static TSize<int> Measure(const SMeasure& in, int widthSpec, int heightSpec,
                              const std::function<int(int, int, int)>& resolveAdjusted);

    // Writes vertex 0 (x0, y1), 1 (x1, y1), 2 (x0, y0), 3 (x1, y0) with their texture coordinates.
    static void Apply(const SFit& fit, const SOrientation& orientation, CVertexData2D& quad);
};

} // namespace libzarn
