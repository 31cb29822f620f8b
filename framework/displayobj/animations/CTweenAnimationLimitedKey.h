#pragma once
// One key of a channel of the limited tween animation: the value at a time in milliseconds and the easing of the
// segment it starts (forward) or ends (backward). There are no special keys.

#include "framework/animation/CTweenTransitions.h"
#include "shared/variant/CKtvVariant.h"

namespace libzarn {

class CTweenAnimationLimitedKey {
public:
    CTweenAnimationLimitedKey() = default;
    CTweenAnimationLimitedKey(int time, const CKtvVariant& value, CTweenTransitions::TransitionFunc transition,
                              bool continuous)
        : m_nTime(time), m_varValue(value), m_fnTransition(std::move(transition)), m_bContinuous(continuous)
    {
    }
    virtual ~CTweenAnimationLimitedKey() = default;

    int m_nTime = 0;
    CKtvVariant m_varValue;
    CTweenTransitions::TransitionFunc m_fnTransition;
    bool m_bContinuous = true;
};

} // namespace libzarn
