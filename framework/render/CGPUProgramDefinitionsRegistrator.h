#pragma once
// The process-wide registry of GPU program definitions by program name, several per name (one per driver kind or
// version); a driver's program cache asks it for the best buildable definition of every name. It takes no lock.

#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "framework/render/CGPUProgramDefinition.h"
#include "shared/text/TKtvString.h"

namespace libzarn {

class CGPUProgramDefinitionsRegistrator {
public:
    using DefinitionList = std::vector<std::shared_ptr<CGPUProgramDefinition>>;

    // The registry, created on first use; null when it cannot be allocated.
    static CGPUProgramDefinitionsRegistrator* GetInstance();

    CGPUProgramDefinitionsRegistrator();
    virtual ~CGPUProgramDefinitionsRegistrator();

    CGPUProgramDefinitionsRegistrator(const CGPUProgramDefinitionsRegistrator&) = delete;
    CGPUProgramDefinitionsRegistrator& operator=(const CGPUProgramDefinitionsRegistrator&) = delete;

    // Appends the definition to the list of its name; false for a null definition or an empty name.
    virtual bool RegisterDefinition(const std::shared_ptr<CGPUProgramDefinition>& spDefinition);
    // Builds every definition for the driver and appends, per name in name order, the one chosen: the first that
    // builds, unless a later one that builds needs a higher driver version.
    virtual void BuildDefinitions(const CGPUProgramDefinition::SGPUProgramDefinitionBuildParams& params,
                                  DefinitionList& vecBuilt);

private:
    static CGPUProgramDefinitionsRegistrator* ms_pSingleton;
    // Guards only the creation of the singleton; registration and building are not locked.
    static std::mutex ms_mutexSingleton;

    std::map<TKtvString<char>, DefinitionList> m_mapDefinitions;
};

} // namespace libzarn
