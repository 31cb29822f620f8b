#pragma once
// Advances tweens and delayed calls of one window once per frame; any thread may add and remove them.
// Deferred work is scheduled with its delayed and repeated calls rather than with system timers.

#include <memory>

#include "framework/animation/IAnimateable.h"

class CKtvVariant;

namespace libzarn {

class IDisplayObject;

class IJuggler {
public:
    virtual ~IJuggler() = default;

    // Takes the animateable in at the start of the next pass; null is ignored.
    virtual void Add(const std::shared_ptr<IAnimateable>& spAnimateable) = 0;
    // Whether the animateable is being advanced (objects still waiting to be taken in are not).
    virtual bool Contains(const std::shared_ptr<IAnimateable>& spAnimateable) = 0;
    // Whether the animateable is being advanced or among the latest queued for the next pass (one being taken in
    // by a pass on another thread at that moment may be missed).
    virtual bool Holds(const std::shared_ptr<IAnimateable>& spAnimateable) = 0;
    virtual void Remove(const std::shared_ptr<IAnimateable>& spAnimateable) = 0;
    // Removes the tweens that animate the display object.
    virtual void RemoveTweensByObject(IDisplayObject* pDisplayObject) = 0;
    // Forgets every animateable; the elapsed time stays.
    virtual void Purge() = 0;
    // The sum of every step ever advanced, in ms.
    virtual long long GetElapsedTime() = 0;
    // Calls func(argument) once after delay ms. The caller keeps the result; dropping it cancels the call.
    // An empty function schedules nothing and gives an empty result.
    virtual std::shared_ptr<IAnimateable> DelayCall(const AnimationCallback& func, long long delay,
                                                    const CKtvVariant& argument) = 0;
    // Calls func(argument) every interval ms, count times in all (0 for ever).
    virtual std::shared_ptr<IAnimateable> RepeatCall(const AnimationCallback& func, long long interval, int count,
                                                     const CKtvVariant& argument) = 0;
};

} // namespace libzarn
