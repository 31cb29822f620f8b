/*
 * Looks a name up in a shared map and, on a miss, creates and stores the matching interpolator, so
 * later requests get the same object.
 */
#include "framework/tools/interpolator/CInterpolatorFactory.h"

#include <new>

#include "framework/tools/interpolator/CLinearInterpolator.h"
#include "framework/tools/interpolator/CViscousFluidInterpolator.h"

namespace libzarn {

std::map<TKtvString<char>, std::unique_ptr<IInterpolator>> CInterpolatorFactory::ms_mapInterpolators;
std::recursive_mutex CInterpolatorFactory::ms_mutexGuard;

IInterpolator* CInterpolatorFactory::GetInterpolator(const TKtvString<char>& name)
{
    // Held from lookup to insertion, so two threads asking for a new name cannot both create it.
    std::lock_guard<std::recursive_mutex> lock(ms_mutexGuard);
    auto it = ms_mapInterpolators.find(name);
    if (it != ms_mapInterpolators.end())
        return it->second.get();

    std::unique_ptr<IInterpolator> upInterpolator;
    if (name == LINEAR_INTERPOLATOR)
        upInterpolator.reset(new (std::nothrow) CLinearInterpolator());
    else if (name == VISCOUS_FLUID_INTERPOLATOR)
        upInterpolator.reset(new (std::nothrow) CViscousFluidInterpolator());
    // Reached for an unknown name and a failed allocation alike; nothing is stored, so a later
    // request tries again.
    if (!upInterpolator)
        return nullptr;
    IInterpolator* pInterpolator = upInterpolator.get();
    ms_mapInterpolators.emplace(name, std::move(upInterpolator));
    return pInterpolator;
}

} // namespace libzarn
