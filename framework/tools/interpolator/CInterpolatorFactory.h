#pragma once
// Hands out the shared interpolator of a name ("linear", "viscousFluid"), creating it on first request; the
// factory owns them for the life of the program and callers never free them. The map is guarded by a lock.

#include <map>
#include <memory>
#include <mutex>

#include "framework/tools/interpolator/IInterpolator.h"
#include "shared/text/TKtvString.h"

namespace libzarn {

class CInterpolatorFactory {
public:
    static constexpr const char* LINEAR_INTERPOLATOR = "linear";
    static constexpr const char* VISCOUS_FLUID_INTERPOLATOR = "viscousFluid";

    CInterpolatorFactory() = default;
    // Frees nothing: the interpolators belong to the program, and scrollers keep pointers to them.
    virtual ~CInterpolatorFactory() = default;

    // The interpolator of that exact name, or null for an unknown name.
    static IInterpolator* GetInterpolator(const TKtvString<char>& name);

private:
    static std::map<TKtvString<char>, std::unique_ptr<IInterpolator>> ms_mapInterpolators;
    static std::recursive_mutex ms_mutexGuard;
};

} // namespace libzarn
