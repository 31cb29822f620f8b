#pragma once
// The key-framed animation interface (QueryInterface value 7): replaces the tween items an animation plays and
// sets the variables that "var/" key values name. Every change is refused while the animation plays.

#include <memory>
#include <vector>

#include "shared/text/TKtvString.h"
#include "shared/variant/CKtvVariant.h"

namespace libzarn {

class ITweenAnimation {
public:
    virtual ~ITweenAnimation() = default;

    // A list of tween items replaces the keys; 0 when done, -1 for anything else, while playing, or for a list
    // with a bad item (the keys then stay as they were).
    virtual int ReplaceTweensFromDef(const CKtvVariant& definition) = 0;
    virtual int ReplaceTweensFromDef(const std::vector<std::shared_ptr<CKtvVariant>>& items) = 0;
    // The stored "tweens" list; false when none is stored.
    virtual bool GetOriginalTweensDef(CKtvVariant& out) = 0;
    // True during the backward half of a ping-pong pass.
    virtual bool GetReversePlayMode() = 0;
    // False while playing or when unchanged.
    virtual bool SetReversePlayMode(bool reverse) = 0;
    // False while playing.
    virtual bool SetVariable(const TKtvString<char>& name, const CKtvVariant& value) = 0;
    // Ignored while playing.
    virtual void ClearVariables() = 0;
};

} // namespace libzarn
