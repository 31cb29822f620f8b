/*
 * Keeps one channel's keys in time order and works out the value at a play-head position.
 * Inserting keeps a second list of plain numbers in step with the keys; evaluating finds the
 * segment around the frame, then holds a key or blends the two numbers. The index of the last
 * segment is remembered between calls, but only as a starting point that is checked before use.
 */
#include "framework/displayobj/animations/CTweenAnimationLimitedKeyRecordset.h"

#include <algorithm>

#include "framework/displayobj/animations/CTweenAnimationLimited.h"
#include "framework/displayobj/animations/TweenValues.h"

namespace libzarn {

CTweenAnimationLimitedKeyRecordset::CTweenAnimationLimitedKeyRecordset(CTweenAnimationLimited* owner)
    : m_pOwner(owner)
{
}

bool CTweenAnimationLimitedKeyRecordset::InsertPropertyValue(const CTweenAnimationLimitedKey& key)
{
    // upper_bound puts a key after those of equal time. With two keys at 400, forward play at 400
    // takes the later arrival, backward play the earlier one.
    const auto at = std::upper_bound(m_vecKeys.begin(), m_vecKeys.end(), key.m_nTime,
                                     [](int time, const CTweenAnimationLimitedKey& k) { return time < k.m_nTime; });
    // The number goes in first: inserting into m_vecKeys may invalidate the iterator its position
    // is computed from.
    m_vecNumbers.insert(m_vecNumbers.begin() + (at - m_vecKeys.begin()), tweenvalues::AsNumber(key.m_varValue));
    m_vecKeys.insert(at, key);
    if (m_pOwner)
        m_pOwner->MarkKeysChanged();
    return true;
}

bool CTweenAnimationLimitedKeyRecordset::InsertPropertyValue(int time, const CKtvVariant& value,
                                                             const CTweenTransitions::TransitionFunc& transition,
                                                             bool continuous)
{
    return InsertPropertyValue(CTweenAnimationLimitedKey(time, value, transition, continuous));
}

int CTweenAnimationLimitedKeyRecordset::GetKeysCount() const
{
    return static_cast<int>(m_vecKeys.size());
}

// Names are read from the animation itself, not from the child being moved: a key "width" gives
// the animation's own width.
void CTweenAnimationLimitedKeyRecordset::GetKeyValue(const CTweenAnimationLimitedKey& key, CKtvVariant& value)
{
    if (key.m_varValue.GetType() != CKtvVariant::Type::STRING) {
        value = key.m_varValue;
        return;
    }
    const TKtvString<char>& text = key.m_varValue.AsString();
    if (static_cast<const std::string&>(text).rfind("var/", 0) == 0 &&
        m_pOwner->GetVariableValue(text.substr(4), value))
        return;
    CKtvVariant own;
    if (m_pOwner->GetChildObjPropertyValue(m_pOwner->GetChannelTypeByName(text), m_pOwner, own))
        value = own;
}

double CTweenAnimationLimitedKeyRecordset::KeyNumber(const CTweenAnimationLimitedKey& key)
{
    // The index comes from the key's address, so the key must be an element of m_vecKeys, never a
    // copy.
    if (key.m_varValue.GetType() != CKtvVariant::Type::STRING)
        return m_vecNumbers[static_cast<size_t>(&key - m_vecKeys.data())];
    CKtvVariant resolved;
    GetKeyValue(key, resolved);
    return tweenvalues::AsNumber(resolved);
}

bool CTweenAnimationLimitedKeyRecordset::Evaluate(int frame, int /*previousFrame*/, bool backward, CKtvVariant& value)
{
    const int n = static_cast<int>(m_vecKeys.size());
    if (n == 0)
        return false;
    const auto key = [this](int i) -> const CTweenAnimationLimitedKey& { return m_vecKeys[static_cast<size_t>(i)]; };
    if (!backward) {
        // Before the first key nothing is written; from the last key on, its value is held.
        if (frame < key(0).m_nTime)
            return false;
        if (n == 1 || frame >= key(n - 1).m_nTime) {
            GetKeyValue(key(n - 1), value);
            return true;
        }
        // The remembered index serves while its key isn't past the frame; after a jump back the
        // search restarts at 0.
        int c = m_nCurrentKeyIndex >= 0 && m_nCurrentKeyIndex < n - 1 && key(m_nCurrentKeyIndex).m_nTime <= frame
                    ? m_nCurrentKeyIndex
                    : 0;
        while (c + 1 < n - 1 && key(c + 1).m_nTime <= frame)
            ++c;
        m_nCurrentKeyIndex = c;
        const CTweenAnimationLimitedKey& from = key(c);
        const CTweenAnimationLimitedKey& to = key(c + 1);
        if (!from.m_bContinuous) {
            GetKeyValue(from, value);
            return true;
        }
        // The search leaves from at or before the frame and to after it, so the divisor is above
        // zero. With keys 20 at 400 and 50 at 1000, frame 700 gives t 0.5 and, without easing, 35.
        const float t = static_cast<float>(frame - from.m_nTime) / static_cast<float>(to.m_nTime - from.m_nTime);
        const double e = from.m_fnTransition ? from.m_fnTransition(t) : t;
        const double a = KeyNumber(from);
        return tweenvalues::StoreResult(e * (KeyNumber(to) - a) + a, value);
    }
    if (frame > key(n - 1).m_nTime)
        return false;
    if (n == 1 || frame <= key(0).m_nTime) {
        GetKeyValue(key(0), value);
        return true;
    }
    // Mirrors the forward search from the other end, stopping at 1 so that key(c - 1) exists.
    int c = m_nCurrentKeyIndex >= 2 && m_nCurrentKeyIndex < n && key(m_nCurrentKeyIndex).m_nTime >= frame
                ? m_nCurrentKeyIndex
                : n - 1;
    while (c >= 2 && key(c - 1).m_nTime >= frame)
        --c;
    m_nCurrentKeyIndex = c;
    const CTweenAnimationLimitedKey& to = key(c);
    const CTweenAnimationLimitedKey& from = key(c - 1);
    if (!to.m_bContinuous) {
        GetKeyValue(to, value);
        return true;
    }
    // Time runs from the later key. With the same keys, frame 850 gives t 0.25 and 0.25 * (20 -
    // 50) + 50 = 42.5.
    const float t = static_cast<float>(to.m_nTime - frame) / static_cast<float>(to.m_nTime - from.m_nTime);
    const double e = to.m_fnTransition ? to.m_fnTransition(t) : t;
    const double b = KeyNumber(to);
    return tweenvalues::StoreResult(e * (KeyNumber(from) - b) + b, value);
}

bool CTweenAnimationLimitedKeyRecordset::GetFrameData(int frame, CKtvVariant& value)
{
    const size_t n = m_vecKeys.size();
    if (n < 2)
        return false;
    // Spans include their start and exclude their end, so keys at 0 and 500 give the first at 499,
    // the last at 500 and nothing at 501.
    for (size_t i = 0; i + 1 < n; ++i) {
        if (m_vecKeys[i].m_nTime <= frame && frame < m_vecKeys[i + 1].m_nTime) {
            GetKeyValue(m_vecKeys[i], value);
            return true;
        }
    }
    if (frame == m_vecKeys[n - 1].m_nTime) {
        GetKeyValue(m_vecKeys[n - 1], value);
        return true;
    }
    return false;
}

} // namespace libzarn
