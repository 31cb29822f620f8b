#pragma once
// The registry of easing functions by name: each maps the progress of an animation (0 to 1) to the fraction of the
// way from start to end, 0 at 0 and 1 at 1. The 24 defaults are registered at the first look-up; access is locked.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>

#include "shared/text/TKtvString.h"

namespace libzarn {

class CTweenTransitions {
public:
    using TransitionFunc = std::function<double(double)>;

    static const TKtvString<char> LINEAR;
    static const TKtvString<char> EASE_IN;
    static const TKtvString<char> EASE_OUT;
    static const TKtvString<char> EASE_IN_OUT;
    static const TKtvString<char> EASE_OUT_IN;
    static const TKtvString<char> EASE_IN_BACK;
    static const TKtvString<char> EASE_OUT_BACK;
    static const TKtvString<char> EASE_IN_OUT_BACK;
    static const TKtvString<char> EASE_OUT_IN_BACK;
    static const TKtvString<char> EASE_IN_ELASTIC;
    static const TKtvString<char> EASE_OUT_ELASTIC;
    static const TKtvString<char> EASE_IN_OUT_ELASTIC;
    static const TKtvString<char> EASE_OUT_IN_ELASTIC;
    static const TKtvString<char> EASE_IN_BOUNCE;
    static const TKtvString<char> EASE_OUT_BOUNCE;
    static const TKtvString<char> EASE_IN_OUT_BOUNCE;
    static const TKtvString<char> EASE_OUT_IN_BOUNCE;
    static const TKtvString<char> EASE_IN_CUBIC;
    static const TKtvString<char> EASE_OUT_CUBIC;
    static const TKtvString<char> EASE_IN_OUT_CUBIC;
    static const TKtvString<char> EASE_IN_OUT_SINE;
    static const TKtvString<char> EASE_IN_QUINT;
    static const TKtvString<char> EASE_OUT_QUINT;
    static const TKtvString<char> EASE_IN_OUT_QUINT;

    virtual ~CTweenTransitions() = default;

    // The function registered under the exact name. An unknown name answers an empty function and adds nothing
    // to the registry; callers fall back to linear easing.
    static TransitionFunc GetTransition(const TKtvString<char>& name);
    // A count that changes whenever the registry does: a function looked up under a name stays the answer for that
    // name while the count is the same.
    static uint64_t TableChanges();
    // Puts the function under the name, replacing any earlier one.
    static void Register(const TKtvString<char>& name, const TransitionFunc& func);
    // Empties the registry and registers the 24 defaults again (dropping every later registration).
    static void RegisterDefaults();
    // Number of names in the registry, unknown names that were looked up included.
    static size_t GetTransitionsCount();

    // first(2x) / 2 below one half, second(2 (x - 1/2)) / 2 + 1/2 from one half on; both must be set.
    static double EaseCombined(const TransitionFunc& first, const TransitionFunc& second, double x);

    static double Linear(double x);
    static double EaseIn(double x);
    static double EaseOut(double x);
    static double EaseInOut(double x);
    static double EaseOutIn(double x);
    static double EaseInBack(double x);
    static double EaseOutBack(double x);
    static double EaseInOutBack(double x);
    static double EaseOutInBack(double x);
    static double EaseInElastic(double x);
    static double EaseOutElastic(double x);
    static double EaseInOutElastic(double x);
    static double EaseOutInElastic(double x);
    static double EaseInBounce(double x);
    static double EaseOutBounce(double x);
    static double EaseInOutBounce(double x);
    static double EaseOutInBounce(double x);
    static double EaseInCubic(double x);
    static double EaseOutCubic(double x);
    static double EaseInOutCubic(double x);
    static double EaseInOutSine(double x);
    static double EaseInQuint(double x);
    static double EaseOutQuint(double x);
    static double EaseInOutQuint(double x);

private:
    // Callers hold ms_mutex.
    static void RegisterDefaultsLocked();

    static std::map<TKtvString<char>, TransitionFunc> m_mapTransitions;
    static bool m_bRegistered;
    static const double m_dPI;
    // Serialises every look-up and insertion; look-ups come from the main, message and render threads.
    static std::recursive_mutex ms_mutex;
};

} // namespace libzarn
