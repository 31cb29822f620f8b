#pragma once
// Anything the juggler advances once per frame by the milliseconds that passed. The juggler holds animateables
// weakly: whoever starts one keeps the shared pointer for as long as it is to run.

#include <functional>

class CKtvVariant;

namespace libzarn {

class CJugglerLink;

// The callbacks of tweens and delayed calls: they receive the argument registered with them.
using AnimationCallback = std::function<void(const CKtvVariant&)>;

class IAnimateable {
public:
    virtual ~IAnimateable() = default;

    virtual void AdvanceTime(long long ms) = 0;
    // Whether the last AdvanceTime may have changed what a frame draws: a timer that only counted down did not.
    virtual bool LastStepMayHaveChangedScene() const { return true; }
    // The link a juggler binds to be told of the animateable's leave directly; null: the juggler listens for the
    // leave event of a dispatcher instead.
    virtual CJugglerLink* GetJugglerLink() { return nullptr; }
};

} // namespace libzarn
