/*
 * Init describes the driver in build parameters, lets the registrator pick and build the fitting
 * definitions, and has the driver create a program from each. A definition whose program cannot be
 * created is replaced by its alternatives, searched depth first. Programs end up in a map by name,
 * which lookups, additions and re-creation share under one lock.
 */
#include "framework/render/CGPUProgramCache.h"

#include <algorithm>
#include <climits>

#include "framework/render/CGPUProgramDefinitionsRegistrator.h"
#include "framework/render/IGPUProgram.h"
#include "framework/render/IVideoDriver.h"

namespace libzarn {

namespace {

const unsigned char* BytesOf(const std::string& text)
{
    return reinterpret_cast<const unsigned char*>(text.c_str());
}

// The driver takes lengths as int. A size of 3,000,000,000 is cut to 2,147,483,647 instead of
// turning negative.
int LengthOf(size_t size)
{
    return int(std::min<size_t>(size, INT_MAX));
}

} // namespace

CGPUProgramCache::CGPUProgramCache(IVideoDriver* pDriver) : m_pDriver(pDriver)
{
}

// Takes no lock, so no other thread may still be using the cache. Pointers handed out by
// GetGPUProgram die here.
CGPUProgramCache::~CGPUProgramCache()
{
    for (auto& [name, pProgram] : m_mapPrograms)
        delete pProgram;
}

bool CGPUProgramCache::Init()
{
    if (!m_pDriver)
        return false;

    CGPUProgramDefinition::SGPUProgramDefinitionBuildParams params;
    const int driverType = m_pDriver->GetDriverType();
    // Driver type 3 becomes 1 << 3 = 8, the same form as the mask in a definition. Types such as 0
    // or 9 give 0.
    params.m_nDriverTypeBit = (driverType >= 1 && driverType <= 8) ? (1 << driverType) : 0;
    params.m_strDriverVersion = m_pDriver->GetNativeDriverVersion();
    params.m_nMaxSamplers = m_pDriver->GetMaxTextureImageUnits();

    // Held across the whole build, while AddGPUProgram locks again on the same thread; a plain
    // mutex would deadlock there.
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    CGPUProgramDefinitionsRegistrator::DefinitionList vecBuilt;
    if (CGPUProgramDefinitionsRegistrator* pRegistrator = CGPUProgramDefinitionsRegistrator::GetInstance())
        pRegistrator->BuildDefinitions(params, vecBuilt);
    // Results are not checked: one failing program must not stop the rest, and its name is simply
    // absent from the map. Without a registrator the list is empty and Init still succeeds.
    for (const std::shared_ptr<CGPUProgramDefinition>& spDefinition : vecBuilt)
        CreateCachedBuiltProgram(spDefinition, params);
    return true;
}

// The cache keeps ownership. The pointer is good until another program is added under this name or
// the cache is destroyed.
IGPUProgram* CGPUProgramCache::GetGPUProgram(const std::string& strName)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    auto it = m_mapPrograms.find(strName);
    return it != m_mapPrograms.end() ? it->second : nullptr;
}

void CGPUProgramCache::AddGPUProgram(IGPUProgram* pProgram, const std::string& strName)
{
    if (!pProgram)
        return;
    if (!m_pDriver) {
        // Ownership came with the call; a program that cannot be cached must not leak.
        delete pProgram;
        return;
    }
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    // A new name gets a null entry here, which the reference then fills. Adding the stored program
    // again must not delete it, or the map would keep a dangling pointer.
    IGPUProgram*& pStored = m_mapPrograms[strName];
    if (pStored && pStored != pProgram)
        delete pStored;
    pStored = pProgram;
}

// The result is not cached here; the caller has to take care of it. The definition must have been
// built, because its program getters return empty values until then.
IGPUProgram* CGPUProgramCache::CreateGPUProgram(const std::shared_ptr<CGPUProgramDefinition>& spDefinition)
{
    if (!m_pDriver || !spDefinition)
        return nullptr;
    const CGPUProgramDefinition::Blob& vertexBlob = spDefinition->GetVertexProgramBlob();
    const TKtvString<char>& extraData = spDefinition->GetGPUProgramExtraData();
    // The vertex bytes alone decide: if there are any, the fragment bytes are used too and the
    // texts are ignored.
    if (!vertexBlob.empty()) {
        const CGPUProgramDefinition::Blob& fragmentBlob = spDefinition->GetFragmentProgramBlob();
        return m_pDriver->CreateGPUProgramWithByteArrays(vertexBlob.data(), LengthOf(vertexBlob.size()),
                                                         fragmentBlob.data(), LengthOf(fragmentBlob.size()),
                                                         extraData.c_str(), false);
    }
    const TKtvString<char>& vertexText = spDefinition->GetVertexProgram();
    const TKtvString<char>& fragmentText = spDefinition->GetFragmentProgram();
    // Extra data needs the overload with lengths, so the text goes as bytes:
    // "Sprite2D_1Tx_vertex_main" is passed with length 24. Plain text without extra data takes the
    // shorter call.
    if (!extraData.empty())
        return m_pDriver->CreateGPUProgramWithByteArrays(BytesOf(vertexText), LengthOf(vertexText.size()),
                                                         BytesOf(fragmentText), LengthOf(fragmentText.size()),
                                                         extraData.c_str(), false);
    return m_pDriver->CreateGPUProgramWithByteArrays(vertexText.c_str(), fragmentText.c_str(), false);
}

bool CGPUProgramCache::CreateCachedBuiltProgram(const std::shared_ptr<CGPUProgramDefinition>& spDefinition,
                                                const CGPUProgramDefinition::SGPUProgramDefinitionBuildParams& params)
{
    DefinitionPath path;
    return CreateCachedBuiltProgram(spDefinition, params, path);
}

bool CGPUProgramCache::CreateCachedBuiltProgram(const std::shared_ptr<CGPUProgramDefinition>& spDefinition,
                                                const CGPUProgramDefinition::SGPUProgramDefinitionBuildParams& params,
                                                DefinitionPath& path)
{
    // If A names B as an alternative and B names A, the path is [A, B] when A comes up again, and
    // the search stops there instead of recursing forever.
    if (!spDefinition || std::find(path.begin(), path.end(), spDefinition.get()) != path.end())
        return false;

    if (IGPUProgram* pProgram = CreateGPUProgram(spDefinition)) {
        pProgram->SetMaxSamplers2DCount(spDefinition->GetMaxSamplersCount());
        AddGPUProgram(pProgram, spDefinition->GetGPUProgramName());
        return true;
    }

    // Every alternative is tried; each that builds is cached under its own name, a later one replacing an earlier.
    path.push_back(spDefinition.get());
    bool bAnyCached = false;
    const size_t alternatives = spDefinition->GetAlternativeProgramDefinitionsCount();
    for (size_t i = 0; i < alternatives; ++i) {
        std::shared_ptr<CGPUProgramDefinition> spAlternative = spDefinition->GetAlternativeProgramDefinition(i);
        // Build must come first, since an alternative that has not been built would offer the
        // driver empty texts. One that does not suit the driver is skipped.
        if (spAlternative && spAlternative->Build(params) && CreateCachedBuiltProgram(spAlternative, params, path))
            bAnyCached = true;
    }
    // Only definitions on the current branch count as visited, so one shared by two branches is
    // tried in both.
    path.pop_back();
    return bAnyCached;
}

bool CGPUProgramCache::Recreate()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    // The map keeps the same objects, so pointers handed out earlier still refer to the cached
    // programs.
    for (auto& [name, pProgram] : m_mapPrograms) {
        if (pProgram)
            pProgram->ReCreate();
    }
    return m_pDriver != nullptr;
}

} // namespace libzarn
