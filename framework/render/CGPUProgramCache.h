#pragma once
// A driver's built GPU programs by name. Init builds every registered definition that suits the driver, once; later
// additions replace a different program of the same name. The cache owns its programs; a recursive lock guards it.

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "framework/render/CGPUProgramDefinition.h"

namespace libzarn {

class IGPUProgram;
class IVideoDriver;

class CGPUProgramCache {
public:
    explicit CGPUProgramCache(IVideoDriver* pDriver);
    // Deletes every cached program.
    ~CGPUProgramCache();

    CGPUProgramCache(const CGPUProgramCache&) = delete;
    CGPUProgramCache& operator=(const CGPUProgramCache&) = delete;

    // Builds the registered programs for the driver; false only without a driver.
    bool Init();
    IGPUProgram* GetGPUProgram(const std::string& strName);
    // Takes ownership. A different program already stored under the name is deleted; the same one is kept.
    void AddGPUProgram(IGPUProgram* pProgram, const std::string& strName);
    // The driver's program for the definition, or null.
    IGPUProgram* CreateGPUProgram(const std::shared_ptr<CGPUProgramDefinition>& spDefinition);
    // Caches the definition's program, or else those of all its alternatives that build; true when any was cached.
    bool CreateCachedBuiltProgram(const std::shared_ptr<CGPUProgramDefinition>& spDefinition,
                                  const CGPUProgramDefinition::SGPUProgramDefinitionBuildParams& params);
    // Asks every cached program to re-create itself; answers whether the cache has a driver.
    bool Recreate();

private:
    // The definitions on the way from Init to this one, so that an alternative leading back is not followed again.
    using DefinitionPath = std::vector<const CGPUProgramDefinition*>;
    bool CreateCachedBuiltProgram(const std::shared_ptr<CGPUProgramDefinition>& spDefinition,
                                  const CGPUProgramDefinition::SGPUProgramDefinitionBuildParams& params,
                                  DefinitionPath& path);

    IVideoDriver* m_pDriver;
    std::map<std::string, IGPUProgram*> m_mapPrograms;
    std::recursive_mutex m_mutex;
};

} // namespace libzarn
