/*
 * Collects the function declarations of five shader groups into one list, registers it and an
 * empty second library on the first call, and answers both blobs on every call.
 */
#include "framework/platform/metal/shaders/MetalShaderLibraries.h"

#include <mutex>

#include <standin/shader.h>

#include "framework/platform/metal/shaders/ShaderGroups.h"

namespace libzarn::metalshaders {

std::vector<standin::gpu::LibraryBlob> RegisterMetalShaderLibraries()
{
    static std::once_flag once;
    // Callers arriving during the first registration wait here until it is done, so both names are
    // registered when BlobFor asks for them below.
    std::call_once(once, [] {
        std::vector<standin::shader::FunctionDecl> functions;
        for (auto group : {Functions2D, FunctionsMatrix, FunctionsFilter, FunctionsMesh3D, FunctionsClear}) {
            std::vector<standin::shader::FunctionDecl> part = group();
            functions.insert(functions.end(), std::make_move_iterator(part.begin()),
                             std::make_move_iterator(part.end()));
        }
        standin::shader::RegisterLibrary(LIBRARY_MSL1_1, std::move(functions));
        standin::shader::RegisterLibrary(LIBRARY_MSL2_0, {});
    });
    return {standin::shader::BlobFor(LIBRARY_MSL1_1), standin::shader::BlobFor(LIBRARY_MSL2_0)};
}

} // namespace libzarn::metalshaders
