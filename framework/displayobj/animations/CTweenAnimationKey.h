#pragma once
// One key of a property: its value at a time in milliseconds and the easing of the segment it starts (forward) or
// ends (backward). Special keys post a framework message or start another animation instead of giving a value.

#include "framework/animation/CTweenTransitions.h"
#include "shared/variant/CKtvVariant.h"

namespace libzarn {

enum eTweenAnimationKeyType : int {
    TWEEN_KEY_PROPERTY_VALUE = 0,
    TWEEN_KEY_SEND_MESSAGE = 1,
    TWEEN_KEY_START_ANIMATION = 2,
};

class CTweenAnimationKey {
public:
    CTweenAnimationKey() = default;
    CTweenAnimationKey(int time, const CKtvVariant& value, CTweenTransitions::TransitionFunc transition,
                       bool continuous, int keyType)
        : m_nTime(time), m_varValue(value), m_fnTransition(std::move(transition)),
          m_bContinuous(keyType == TWEEN_KEY_PROPERTY_VALUE && continuous), m_nKeyType(keyType),
          m_bSpecial(keyType != TWEEN_KEY_PROPERTY_VALUE)
    {
    }
    virtual ~CTweenAnimationKey() = default;

    int m_nTime = 0;
    CKtvVariant m_varValue;
    CTweenTransitions::TransitionFunc m_fnTransition;
    bool m_bContinuous = true;
    int m_nKeyType = TWEEN_KEY_PROPERTY_VALUE;
    bool m_bSpecial = false;
};

} // namespace libzarn
