/*
 * Collects candidate GPU program definitions under their program names and, for one set of driver
 * parameters, builds them and hands back a winner per name. The constructor stores the instance
 * pointer and the destructor clears it, so GetInstance only has to trigger construction.
 * Definitions must be registered before BuildDefinitions runs, since it walks what the map holds
 * at that moment.
 */
#include "framework/render/CGPUProgramDefinitionsRegistrator.h"

#include <cassert>
#include <new>

#include "framework/tools/VersionStrings.h"

namespace libzarn {

CGPUProgramDefinitionsRegistrator* CGPUProgramDefinitionsRegistrator::ms_pSingleton = nullptr;
std::mutex CGPUProgramDefinitionsRegistrator::ms_mutexSingleton;

CGPUProgramDefinitionsRegistrator* CGPUProgramDefinitionsRegistrator::GetInstance()
{
    // Held across both the check and the construction, so two first callers cannot both construct.
    // The constructor must not take this non-recursive mutex.
    std::lock_guard<std::mutex> lock(ms_mutexSingleton);
    if (!ms_pSingleton)
        new (std::nothrow) CGPUProgramDefinitionsRegistrator(); // registers itself
    return ms_pSingleton;
}

CGPUProgramDefinitionsRegistrator::CGPUProgramDefinitionsRegistrator()
{
    assert(!ms_pSingleton);
    ms_pSingleton = this;
}

CGPUProgramDefinitionsRegistrator::~CGPUProgramDefinitionsRegistrator()
{
    assert(ms_pSingleton == this);
    ms_pSingleton = nullptr;
}

bool CGPUProgramDefinitionsRegistrator::RegisterDefinition(const std::shared_ptr<CGPUProgramDefinition>& spDefinition)
{
    if (!spDefinition || spDefinition->GetGPUProgramName().empty())
        return false;
    m_mapDefinitions[spDefinition->GetGPUProgramName()].push_back(spDefinition);
    return true;
}

void CGPUProgramDefinitionsRegistrator::BuildDefinitions(
    const CGPUProgramDefinition::SGPUProgramDefinitionBuildParams& params, DefinitionList& vecBuilt)
{
    for (auto& [name, definitions] : m_mapDefinitions) {
        std::shared_ptr<CGPUProgramDefinition> spChosen;
        for (const std::shared_ptr<CGPUProgramDefinition>& spDefinition : definitions) {
            // Every definition is built, also those that lose.
            if (!spDefinition || !spDefinition->Build(params))
                continue;
            // A comparison of 0 keeps the definition registered earlier.
            if (!spChosen || CompareVersions(spChosen->GetSupportedDriverMinimumVersion(),
                                             spDefinition->GetSupportedDriverMinimumVersion()) > 0)
                spChosen = spDefinition;
        }
        // A name for which nothing builds adds no entry.
        if (spChosen)
            vecBuilt.push_back(spChosen);
    }
}

} // namespace libzarn
