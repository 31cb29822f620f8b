#pragma once
// The keys of every numeric channel of one tween animation in one contiguous array (time, number, easing); each
// channel is a run of them, evaluated forward or backward exactly as its record set evaluates the same keys.

#include <cstdint>
#include <vector>

#include "framework/animation/CTweenTransitions.h"

namespace libzarn {

class CTweenCompactKeys {
public:
    using Transition = CTweenTransitions::TransitionFunc;

    struct SKey {
        int m_nTime = 0;
        bool m_bContinuous = true;
        // The key's value as the setters of each kind take it when the key is held.
        bool m_bHoldBool = false;
        int m_nHoldInt = 0;
        float m_fHoldFloat = 0.0f;
        // The key's value as a number, for interpolation.
        double m_dNumber = 0.0;
        // The easing: a plain function when it is one, else the owning key's function (empty means linear).
        double (*m_pfnEase)(double) = nullptr;
        const Transition* m_pEaseObject = nullptr;
    };

    // The keys of one channel: m_uCount keys from m_uFirst, and the segment found last (a starting hint only).
    struct SRun {
        uint32_t m_uFirst = 0;
        uint32_t m_uCount = 0;
        int m_nCursor = 0;
    };

    enum class eResult { NONE, HOLD, INTERPOLATED };
    struct SResult {
        eResult m_eKind = eResult::NONE;
        // HOLD: the held key; INTERPOLATED: the interpolated number.
        const SKey* m_pKey = nullptr;
        double m_dValue = 0.0;
    };

    void Clear();
    // Appends a key (runs take their keys in time order). The easing is kept by address when it is no plain
    // function: it must outlive these keys (until the next Clear).
    void AddKey(SKey key, const Transition& transition);
    uint32_t GetKeysCount() const { return static_cast<uint32_t>(m_vecKeys.size()); }
    const std::vector<SKey>& GetKeys() const { return m_vecKeys; }

    // The run's value at the frame: nothing before the first key (forward) or after the last (backward), a held
    // key at the ends and across a segment that is not continuous, else the eased number between two keys.
    SResult Evaluate(SRun& run, int frame, bool backward) const;

private:
    static double Ease(const SKey& key, float t);

    std::vector<SKey> m_vecKeys;
};

// Inlined into the callers: it runs for every channel of every child at every frame (a call measured a sixth of
// the limited tween's frame).
[[gnu::always_inline]] inline double CTweenCompactKeys::Ease(const SKey& key, float t)
{
    if (key.m_pfnEase)
        return key.m_pfnEase(t);
    if (key.m_pEaseObject)
        return (*key.m_pEaseObject)(t);
    return t;
}

[[gnu::always_inline]] inline CTweenCompactKeys::SResult CTweenCompactKeys::Evaluate(SRun& run, int frame,
                                                                                   bool backward) const
{
    SResult result;
    const int n = static_cast<int>(run.m_uCount);
    if (n == 0)
        return result;
    const SKey* keys = m_vecKeys.data() + run.m_uFirst;
    const auto hold = [&result](const SKey& key) {
        result.m_eKind = eResult::HOLD;
        result.m_pKey = &key;
        return result;
    };
    if (!backward) {
        if (frame < keys[0].m_nTime)
            return result;
        if (n == 1 || frame >= keys[n - 1].m_nTime)
            return hold(keys[n - 1]);
        int c = run.m_nCursor >= 0 && run.m_nCursor < n - 1 && keys[run.m_nCursor].m_nTime <= frame ? run.m_nCursor
                                                                                                    : 0;
        while (c + 1 < n - 1 && keys[c + 1].m_nTime <= frame)
            ++c;
        run.m_nCursor = c;
        const SKey& from = keys[c];
        const SKey& to = keys[c + 1];
        if (!from.m_bContinuous)
            return hold(from);
        const float t = static_cast<float>(frame - from.m_nTime) / static_cast<float>(to.m_nTime - from.m_nTime);
        const double e = Ease(from, t);
        const double a = from.m_dNumber;
        result.m_eKind = eResult::INTERPOLATED;
        result.m_dValue = e * (to.m_dNumber - a) + a;
        return result;
    }
    if (frame > keys[n - 1].m_nTime)
        return result;
    if (n == 1 || frame <= keys[0].m_nTime)
        return hold(keys[0]);
    int c = run.m_nCursor >= 2 && run.m_nCursor < n && keys[run.m_nCursor].m_nTime >= frame ? run.m_nCursor : n - 1;
    while (c >= 2 && keys[c - 1].m_nTime >= frame)
        --c;
    run.m_nCursor = c;
    const SKey& to = keys[c];
    const SKey& from = keys[c - 1];
    if (!to.m_bContinuous)
        return hold(to);
    const float t = static_cast<float>(to.m_nTime - frame) / static_cast<float>(to.m_nTime - from.m_nTime);
    const double e = Ease(to, t);
    const double b = to.m_dNumber;
    result.m_eKind = eResult::INTERPOLATED;
    result.m_dValue = e * (from.m_dNumber - b) + b;
    return result;
}

} // namespace libzarn
