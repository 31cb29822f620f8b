#pragma once
// The keys of one property of a tween animation, ordered by time (equal times keep their order of arrival), and
// their evaluation at a play-head position: interpolated, held, or fired once as special keys.

#include <vector>

#include "framework/displayobj/animations/CTweenAnimationKey.h"
#include "shared/text/TKtvString.h"

namespace libzarn {

class CTweenAnimation;

class CTweenAnimationKeyRecordset {
public:
    CTweenAnimationKeyRecordset(CTweenAnimation* owner, const TKtvString<char>& propertyName);
    virtual ~CTweenAnimationKeyRecordset() = default;

    bool InsertPropertyValue(const CTweenAnimationKey& key);
    // Always true.
    bool InsertPropertyValue(int time, const CKtvVariant& value, const CTweenTransitions::TransitionFunc& transition,
                             bool continuous, int keyType);
    // The value at frame coming from previousFrame into value (keeping its kind); false when nothing is to be set.
    // Special keys passed on the way fire here.
    bool Evaluate(int frame, int previousFrame, bool backward, CKtvVariant& value);
    // Posts the key's message or starts the animation it names.
    void EvaluateSpecialKey(const CTweenAnimationKey& key);
    // The key's value with "child/", "getchild/" and "var/" strings resolved.
    void GetKeyValue(CTweenAnimationKey& key, CKtvVariant& out);
    // The value of the key whose span holds the frame, or of the last key at its own time; false otherwise.
    bool GetFrameData(int frame, CKtvVariant& out);
    bool IsSpecialKeyRecordset() const;
    // Counts the special keys up to the frame "to" as passed, without firing them.
    void SetCurrentSpecialKey(int from, int to);

    const TKtvString<char>& GetPropertyName() const { return m_strPropertyName; }
    const std::vector<CTweenAnimationKey>& GetKeys() const { return m_vecKeys; }
    int GetLastFiredSpecialKey() const { return m_nLastFiredSpecialKey; }

private:
    double KeyNumber(CTweenAnimationKey& key);

    CTweenAnimation* m_pOwner;
    TKtvString<char> m_strPropertyName;
    std::vector<CTweenAnimationKey> m_vecKeys;
    int m_nCurrentKeyIndex = 0;
    int m_nLastFiredSpecialKey = -1;
};

} // namespace libzarn
