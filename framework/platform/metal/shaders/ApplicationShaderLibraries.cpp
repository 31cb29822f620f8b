/*
 * Adds a named shader library to the driver's extra libraries at most once per process, holding
 * one lock from the duplicate check to the append.
 */
#include "framework/platform/metal/shaders/ApplicationShaderLibraries.h"

#include <mutex>
#include <set>
#include <string>

#include <standin/shader.h>

#include "framework/platform/metal/CVideoDriverMetal.h"

namespace libzarn::metalshaders {

bool RegisterApplicationShaderLibrary(const char* pszName)
{
    if (!pszName || !*pszName)
        return false;
    static std::mutex s_mutex;
    static std::set<std::string> s_setRegistered;
    std::lock_guard<std::mutex> lock(s_mutex);
    // The second member of insert's result is false when the name was already in the set.
    if (!s_setRegistered.insert(pszName).second)
        return false;
    standin::shader::RegisterLibrary(pszName, {});
    // The blob is looked up by name, so registration comes first.
    const standin::gpu::LibraryBlob blob = standin::shader::BlobFor(pszName);
    g_vecVideoDriverMetalExtraLibs.push_back({blob.bytes, static_cast<uint32_t>(blob.size)});
    return true;
}

} // namespace libzarn::metalshaders
