#pragma once
// Calls a function with a stored argument after an interval, once or repeatedly; made by the juggler's DelayCall
// and RepeatCall. It has no lock: its creator sets it up before handing it over, the render thread steps it after.

#include "framework/events/CEventDispatcher.h"
#include "framework/animation/CJugglerLink.h"
#include "framework/animation/IAnimateable.h"
#include "shared/variant/CKtvVariant.h"

namespace libzarn {

class CDelayedCall : public CEventDispatcher, public IAnimateable {
public:
    CDelayedCall(const AnimationCallback& func, long long delay, const CKtvVariant& argument);
    ~CDelayedCall() override = default;

    // Fires the call once per whole interval the step covers; the rest carries into the next interval.
    void AdvanceTime(long long ms) override;
    CJugglerLink* GetJugglerLink() override { return &m_jugglerLink; }
    // Only a step that made a call (or asked to be removed) may have changed the scene.
    bool LastStepMayHaveChangedScene() const override;
    // Interval (at least 1 ms), function and argument; one call, nothing elapsed.
    virtual void Reset(const AnimationCallback& func, long long delay, const CKtvVariant& argument);
    // Fires the pending call at once.
    virtual void Complete();
    virtual bool IsComplete() const;
    virtual long long GetTotalTime() const;
    virtual long long GetCurrentTime() const;
    virtual int GetRepeatCount() const;
    // Calls still to come including the next one; 0 for ever; a negative count behaves like 1.
    virtual void SetRepeatCount(int count);
    virtual AnimationCallback GetDelayCallFunc() const;

private:
    CJugglerLink m_jugglerLink;
    bool IsLastCall() const { return m_nRepeatCount == 1 || m_nRepeatCount < 0; }

    long long m_llTotalTime = 1;
    long long m_llCurrentTime = 0;
    AnimationCallback m_fnCall;
    CKtvVariant m_varArgs;
    int m_nRepeatCount = 1;
    bool m_bCalledInLastStep = false;
};

} // namespace libzarn
