#pragma once
// The slot reel interface (QueryInterface value 8): a strip of symbol ids with one display object per id, a frame
// counter mapped to the strip's scroll position, and the mapping between frames and strip indexes (row 2).

#include <functional>
#include <memory>
#include <vector>

#include "framework/base/TPoint.h"
#include "shared/text/TKtvString.h"

namespace libzarn {

class IDisplayObject;

class IReelAnimation {
public:
    using PosOffsetFunc = std::function<TPoint<int>(float)>;
    using ScaleMultiplierFunc = std::function<TPoint<float>(float)>;

    virtual ~IReelAnimation() = default;

    virtual int GetReelStripSize() = 0;
    // The next three: false while playing (nothing stored), true otherwise.
    virtual bool SetFrameCount(int frameCount) = 0;
    virtual bool SetDuration(long long durationMs) = 0;
    // A phase offset in whole turns of the reel.
    virtual bool SetShift(float shift) = 0;
    virtual bool SetSymbolsPrefix(const TKtvString<char>& prefix, int key) = 0;
    // Copies the strip (also as the one RestoreOriginalReelStrip brings back); false while playing.
    virtual bool SetReelStrip(const std::vector<int>& strip, int unused) = 0;
    // Shows the frame at which that strip index stands in row 2; false for an empty strip.
    virtual bool ShowByReelSymbolIndex(int index) = 0;
    // 0 for an empty strip or no frames.
    virtual int GetReelSymbolIndexByFrame(int frame) = 0;
    virtual int GetFrameByReelSymbolIndex(int index) = 0;
    // False, nothing changed, for an index outside the strip.
    virtual bool ReplaceReelSymbol(int index, int symbolId) = 0;
    // Brings back the strip last set and shows the index; false while playing or outside that strip.
    virtual bool RestoreOriginalReelStrip(int index) = 0;
    virtual void SetSymbolFrameDimensions(int width, int height) = 0;
    virtual void SetSymbolOriginalScale(float scale) = 0;
    // Symbol ids drawn last first: the first id of the list is drawn on top.
    virtual void SetSymbolsRenderPriority(const std::vector<int>& priority) = 0;
    virtual void SetReelSymbolObject(int symbolId, const std::shared_ptr<IDisplayObject>& object) = 0;
    // Functions of the relative height in the reel (0 top, 1 bottom).
    virtual void SetCalculateReelSymbolCurvaturePosOffsetFunc(const PosOffsetFunc& func) = 0;
    virtual void SetCalculateReelSymbolCurvatureScaleMultiplierFunc(const ScaleMultiplierFunc& func) = 0;
};

} // namespace libzarn
