#pragma once
// The keys of one channel of the limited tween animation, ordered by time (equal times keep their order of
// arrival), evaluated at a play-head position forward or backward into a value of the channel's kind.

#include <vector>

#include "framework/displayobj/animations/CTweenAnimationLimitedKey.h"

namespace libzarn {

class CTweenAnimationLimited;

class CTweenAnimationLimitedKeyRecordset {
public:
    explicit CTweenAnimationLimitedKeyRecordset(CTweenAnimationLimited* owner);
    virtual ~CTweenAnimationLimitedKeyRecordset() = default;

    virtual bool InsertPropertyValue(const CTweenAnimationLimitedKey& key);
    // Always true.
    virtual bool InsertPropertyValue(int time, const CKtvVariant& value,
                                     const CTweenTransitions::TransitionFunc& transition, bool continuous);
    virtual int GetKeysCount() const;
    // The value at frame into value (keeping its kind); false when nothing is to be written.
    virtual bool Evaluate(int frame, int previousFrame, bool backward, CKtvVariant& value);
    // The value of the key whose span holds the frame, or of the last key at its own time; false otherwise and for
    // a single key.
    virtual bool GetFrameData(int frame, CKtvVariant& value);

    const std::vector<CTweenAnimationLimitedKey>& GetKeys() const { return m_vecKeys; }

private:
    // The key's value with "var/" and channel-name strings resolved; value is left as it was when neither applies.
    void GetKeyValue(const CTweenAnimationLimitedKey& key, CKtvVariant& value);
    double KeyNumber(const CTweenAnimationLimitedKey& key);

    CTweenAnimationLimited* m_pOwner;
    std::vector<CTweenAnimationLimitedKey> m_vecKeys;
    // Each key's value as a number, kept beside the keys for the values that need no resolving (not strings).
    std::vector<double> m_vecNumbers;
    int m_nCurrentKeyIndex = 0;
};

} // namespace libzarn
