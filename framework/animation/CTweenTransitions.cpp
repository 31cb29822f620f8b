/*
 * Keeps a table of easing curves by name and computes the built-in ones, each mapping progress
 * from 0 to 1 onto eased progress that starts at 0 and ends at 1, up to rounding. A look-up
 * searches the calling thread's copy of the shared table; the mutex is taken only when the change
 * count shows that copy to be stale. The built-in curves are entered on the first look-up or
 * registration. CTween::Reset fetches a curve here and uses the change count to tell whether the
 * function it kept is still current.
 */
#include "framework/animation/CTweenTransitions.h"

#include <atomic>
#include <cassert>
#include <cmath>
#include <cstdint>

namespace libzarn {

const TKtvString<char> CTweenTransitions::LINEAR = "linear";
const TKtvString<char> CTweenTransitions::EASE_IN = "easeIn";
const TKtvString<char> CTweenTransitions::EASE_OUT = "easeOut";
const TKtvString<char> CTweenTransitions::EASE_IN_OUT = "easeInOut";
const TKtvString<char> CTweenTransitions::EASE_OUT_IN = "easeOutIn";
const TKtvString<char> CTweenTransitions::EASE_IN_BACK = "easeInBack";
const TKtvString<char> CTweenTransitions::EASE_OUT_BACK = "easeOutBack";
const TKtvString<char> CTweenTransitions::EASE_IN_OUT_BACK = "easeInOutBack";
const TKtvString<char> CTweenTransitions::EASE_OUT_IN_BACK = "easeOutInBack";
const TKtvString<char> CTweenTransitions::EASE_IN_ELASTIC = "easeInElastic";
const TKtvString<char> CTweenTransitions::EASE_OUT_ELASTIC = "easeOutElastic";
const TKtvString<char> CTweenTransitions::EASE_IN_OUT_ELASTIC = "easeInOutElastic";
const TKtvString<char> CTweenTransitions::EASE_OUT_IN_ELASTIC = "easeOutInElastic";
const TKtvString<char> CTweenTransitions::EASE_IN_BOUNCE = "easeInBounce";
const TKtvString<char> CTweenTransitions::EASE_OUT_BOUNCE = "easeOutBounce";
const TKtvString<char> CTweenTransitions::EASE_IN_OUT_BOUNCE = "easeInOutBounce";
const TKtvString<char> CTweenTransitions::EASE_OUT_IN_BOUNCE = "easeOutInBounce";
const TKtvString<char> CTweenTransitions::EASE_IN_CUBIC = "easeInCubic";
const TKtvString<char> CTweenTransitions::EASE_OUT_CUBIC = "easeOutCubic";
const TKtvString<char> CTweenTransitions::EASE_IN_OUT_CUBIC = "easeInOutCubic";
const TKtvString<char> CTweenTransitions::EASE_IN_OUT_SINE = "easeInOutSine";
const TKtvString<char> CTweenTransitions::EASE_IN_QUINT = "easeInQuint";
const TKtvString<char> CTweenTransitions::EASE_OUT_QUINT = "easeOutQuint";
const TKtvString<char> CTweenTransitions::EASE_IN_OUT_QUINT = "easeInOutQuint";

// The shared table; the functions here touch it and m_bRegistered only with ms_mutex held.
std::map<TKtvString<char>, CTweenTransitions::TransitionFunc> CTweenTransitions::m_mapTransitions;
bool CTweenTransitions::m_bRegistered = false;
const double CTweenTransitions::m_dPI = std::acos(-1.0);
std::recursive_mutex CTweenTransitions::ms_mutex;

namespace {

// Counts the changes of the table; each thread looks names up in a copy of its own, taken again after a change, so
// that threads animating at once never wait for one another nor write to a shared line.
std::atomic<uint64_t> g_uTableChanges{1};

struct SThreadTable {
    // Zero differs from the shared count, which begins at 1, so a thread's first look-up takes a
    // copy.
    uint64_t uChanges = 0;
    std::map<TKtvString<char>, CTweenTransitions::TransitionFunc> mapTransitions;
};

// The back curves use the single-precision values of 2.70158 and 1.70158 going in and the exact ones going out.
double BackIn(double x)
{
    const double a = 2.701580047607422;
    const double b = 1.7015800476074219;
    // With a - b equal to 1 the curve ends at 1. Below x = b / a, about 0.63, the result is
    // negative: x = 0.5 gives about -0.088, so the value first moves away from its target.
    return (a * x - b) * x * x;
}

double BackOut(double x)
{
    const double y = x - 1.0;
    // The mirror of the curve going in: at x = 0.5, y is -0.5 and the result about 1.088, past the
    // target before it settles at 1.
    return (2.70158 * y + 1.70158) * y * y + 1.0;
}

// Period and phase of the elastic curves, as single-precision values widened to double.
const double ELASTIC_P = 0.07500000298023224;
// The sine repeats every ELASTIC_Q of progress; ELASTIC_P is a quarter of that, which puts the
// sine at a peak or trough where the swing is widest.
const double ELASTIC_Q = 0.30000001192092896;

double ElasticIn(double x, double pi)
{
    // The formula alone misses 0 at the start by about 0.0005, since the factor there is 2 to the
    // power -10, not zero. Returning x makes both ends exact.
    if (x == 0.0 || x == 1.0)
        return x;
    const double y = x - 1.0;
    return std::exp2(10.0 * y) * std::sin(2.0 * pi * (y - ELASTIC_P) / -ELASTIC_Q);
}

double ElasticOut(double x, double pi)
{
    // Without this the curve would end at about 1.0005 and leave a property slightly off its end
    // value.
    if (x == 0.0 || x == 1.0)
        return x;
    return std::exp2(-10.0 * x) * std::sin(2.0 * pi * (x - ELASTIC_P) / ELASTIC_Q) + 1.0;
}

double BounceOut(double x)
{
    // 7.5625 is 2.75 squared, so the first arc reaches 1 at x = 4/11. The later arcs bottom out at
    // 0.75, 0.9375 and 0.984375 and meet at 1 at 8/11 and 10/11; changing one number alone makes
    // the curve jump at a seam.
    const double k = 7.5625;
    if (x < 0.36363636363636365)
        return k * x * x;
    if (x < 0.7272727272727273) {
        const double y = x - 0.5454545454545454;
        return k * y * y + 0.75;
    }
    if (x < 0.9090909090909091) {
        const double y = x - 0.8181818181818182;
        return k * y * y + 0.9375;
    }
    const double y = x - 0.9545454545454546;
    return k * y * y + 0.984375;
}

double Cube(double x)
{
    return x * x * x;
}

double Fifth(double x)
{
    return x * x * x * x * x;
}

} // namespace

CTweenTransitions::TransitionFunc CTweenTransitions::GetTransition(const TKtvString<char>& name)
{
    thread_local SThreadTable t_table;
    if (t_table.uChanges != g_uTableChanges.load(std::memory_order_acquire)) {
        std::lock_guard<std::recursive_mutex> lock(ms_mutex);
        // Has to come before the copy, or the thread would keep an empty table.
        if (!m_bRegistered)
            RegisterDefaultsLocked();
        t_table.mapTransitions = m_mapTransitions;
        // Relaxed order is enough here: the count is raised only under the mutex held now, so it
        // matches the table just copied.
        t_table.uChanges = g_uTableChanges.load(std::memory_order_relaxed);
    }
    // An unknown name (easing names come with definitions) answers an empty function and leaves the table alone.
    const auto found = t_table.mapTransitions.find(name);
    // The function is returned by value, so it stays usable after this thread's table is replaced.
    return found != t_table.mapTransitions.end() ? found->second : TransitionFunc();
}

uint64_t CTweenTransitions::TableChanges()
{
    // The count only tells that something changed, not which name. The first look-up raises it
    // itself by entering the defaults, so a count read just before that is already out of date.
    return g_uTableChanges.load(std::memory_order_acquire);
}

void CTweenTransitions::Register(const TKtvString<char>& name, const TransitionFunc& func)
{
    std::lock_guard<std::recursive_mutex> lock(ms_mutex);
    // The defaults go in first because entering them clears the table; done later, they would wipe
    // out the function registered here. A name already present is overwritten.
    if (!m_bRegistered)
        RegisterDefaultsLocked();
    m_mapTransitions[name] = func;
    g_uTableChanges.fetch_add(1, std::memory_order_release);
}

void CTweenTransitions::RegisterDefaults()
{
    std::lock_guard<std::recursive_mutex> lock(ms_mutex);
    // Runs even when the defaults are already in, which drops every function added through
    // Register and restores overwritten built-ins.
    RegisterDefaultsLocked();
}

size_t CTweenTransitions::GetTransitionsCount()
{
    std::lock_guard<std::recursive_mutex> lock(ms_mutex);
    // Does not enter the defaults, so the answer is 0 until a look-up or registration has done so,
    // then 24 with the built-ins alone.
    return m_mapTransitions.size();
}

// The caller holds ms_mutex.
void CTweenTransitions::RegisterDefaultsLocked()
{
    m_mapTransitions.clear();
    m_bRegistered = true;
    m_mapTransitions[LINEAR] = &Linear;
    m_mapTransitions[EASE_IN] = &EaseIn;
    m_mapTransitions[EASE_OUT] = &EaseOut;
    m_mapTransitions[EASE_IN_OUT] = &EaseInOut;
    m_mapTransitions[EASE_OUT_IN] = &EaseOutIn;
    m_mapTransitions[EASE_IN_BACK] = &EaseInBack;
    m_mapTransitions[EASE_OUT_BACK] = &EaseOutBack;
    m_mapTransitions[EASE_IN_OUT_BACK] = &EaseInOutBack;
    m_mapTransitions[EASE_OUT_IN_BACK] = &EaseOutInBack;
    m_mapTransitions[EASE_IN_ELASTIC] = &EaseInElastic;
    m_mapTransitions[EASE_OUT_ELASTIC] = &EaseOutElastic;
    m_mapTransitions[EASE_IN_OUT_ELASTIC] = &EaseInOutElastic;
    m_mapTransitions[EASE_OUT_IN_ELASTIC] = &EaseOutInElastic;
    m_mapTransitions[EASE_IN_BOUNCE] = &EaseInBounce;
    m_mapTransitions[EASE_OUT_BOUNCE] = &EaseOutBounce;
    m_mapTransitions[EASE_IN_OUT_BOUNCE] = &EaseInOutBounce;
    m_mapTransitions[EASE_OUT_IN_BOUNCE] = &EaseOutInBounce;
    m_mapTransitions[EASE_IN_CUBIC] = &EaseInCubic;
    m_mapTransitions[EASE_OUT_CUBIC] = &EaseOutCubic;
    m_mapTransitions[EASE_IN_OUT_CUBIC] = &EaseInOutCubic;
    m_mapTransitions[EASE_IN_OUT_SINE] = &EaseInOutSine;
    m_mapTransitions[EASE_IN_QUINT] = &EaseInQuint;
    m_mapTransitions[EASE_OUT_QUINT] = &EaseOutQuint;
    m_mapTransitions[EASE_IN_OUT_QUINT] = &EaseInOutQuint;
    // Raised after the table is filled, so threads holding older copies take a new one at their
    // next look-up.
    g_uTableChanges.fetch_add(1, std::memory_order_release);
}

double CTweenTransitions::EaseCombined(const TransitionFunc& first, const TransitionFunc& second, double x)
{
    assert(first && second);
    // Each half runs a whole curve at double speed and half height: x = 0.75 calls second with 0.5
    // and maps its result into the upper half. At exactly 0.5 second starts from 0.
    if (x < 0.5)
        return first(2.0 * x) * 0.5;
    return second(2.0 * (x - 0.5)) * 0.5 + 0.5;
}

double CTweenTransitions::Linear(double x)
{
    return x;
}

double CTweenTransitions::EaseIn(double x)
{
    return Cube(x);
}

double CTweenTransitions::EaseOut(double x)
{
    return Cube(x - 1.0) + 1.0;
}

double CTweenTransitions::EaseInOut(double x)
{
    if (x < 0.5)
        return Cube(2.0 * x) * 0.5;
    // Here y runs from -1 to 0: x = 0.75 gives y = -0.5 and a result of 0.9375.
    const double y = 2.0 * (x - 0.5) - 1.0;
    return (Cube(y) + 1.0) * 0.5 + 0.5;
}

double CTweenTransitions::EaseOutIn(double x)
{
    // Fast, slow, fast: the curve flattens around the middle, with 0.4375 at x = 0.25 and 0.5625
    // at x = 0.75.
    if (x < 0.5) {
        const double y = 2.0 * x - 1.0;
        return (Cube(y) + 1.0) * 0.5;
    }
    return Cube(2.0 * (x - 0.5)) * 0.5 + 0.5;
}

double CTweenTransitions::EaseInBack(double x)
{
    return BackIn(x);
}

double CTweenTransitions::EaseOutBack(double x)
{
    return BackOut(x);
}

double CTweenTransitions::EaseInOutBack(double x)
{
    if (x < 0.5)
        return BackIn(2.0 * x) * 0.5;
    return BackOut(2.0 * (x - 0.5)) * 0.5 + 0.5;
}

double CTweenTransitions::EaseOutInBack(double x)
{
    if (x < 0.5)
        return BackOut(2.0 * x) * 0.5;
    return BackIn(2.0 * (x - 0.5)) * 0.5 + 0.5;
}

double CTweenTransitions::EaseInElastic(double x)
{
    return ElasticIn(x, m_dPI);
}

double CTweenTransitions::EaseOutElastic(double x)
{
    return ElasticOut(x, m_dPI);
}

double CTweenTransitions::EaseInOutElastic(double x)
{
    if (x < 0.5)
        return ElasticIn(2.0 * x, m_dPI) * 0.5;
    return ElasticOut(2.0 * (x - 0.5), m_dPI) * 0.5 + 0.5;
}

double CTweenTransitions::EaseOutInElastic(double x)
{
    if (x < 0.5)
        return ElasticOut(2.0 * x, m_dPI) * 0.5;
    return ElasticIn(2.0 * (x - 0.5), m_dPI) * 0.5 + 0.5;
}

double CTweenTransitions::EaseInBounce(double x)
{
    // Going in is going out turned about the centre: BounceOut(0.5) is 0.765625, so x = 0.5 gives
    // 0.234375.
    return 1.0 - BounceOut(1.0 - x);
}

double CTweenTransitions::EaseOutBounce(double x)
{
    return BounceOut(x);
}

double CTweenTransitions::EaseInOutBounce(double x)
{
    if (x < 0.5)
        return (1.0 - BounceOut(1.0 - 2.0 * x)) * 0.5;
    return BounceOut(2.0 * (x - 0.5)) * 0.5 + 0.5;
}

double CTweenTransitions::EaseOutInBounce(double x)
{
    if (x < 0.5)
        return BounceOut(2.0 * x) * 0.5;
    return (1.0 - BounceOut(1.0 - 2.0 * (x - 0.5))) * 0.5 + 0.5;
}

double CTweenTransitions::EaseInCubic(double x)
{
    return Cube(x);
}

double CTweenTransitions::EaseOutCubic(double x)
{
    // The same curve as EaseOut, written from the other side; the two may differ in the last bits.
    return 1.0 - std::pow(1.0 - x, 3.0);
}

double CTweenTransitions::EaseInOutCubic(double x)
{
    if (x < 0.5)
        return Cube(2.0 * x) * 0.5;
    return (1.0 - std::pow(1.0 - 2.0 * (x - 0.5), 3.0)) * 0.5 + 0.5;
}

double CTweenTransitions::EaseInOutSine(double x)
{
    // Half a cosine wave turned over: the cosine falls from 1 to -1, so the result rises from 0 to
    // 1, with about 0.146 at x = 0.25.
    return (std::cos(m_dPI * x) - 1.0) * -0.5;
}

double CTweenTransitions::EaseInQuint(double x)
{
    return Fifth(x);
}

double CTweenTransitions::EaseOutQuint(double x)
{
    return 1.0 - Fifth(1.0 - x);
}

double CTweenTransitions::EaseInOutQuint(double x)
{
    if (x < 0.5)
        return 16.0 * Fifth(x);
    return Fifth(2.0 - 2.0 * x) * -0.5 + 1.0;
}

} // namespace libzarn
