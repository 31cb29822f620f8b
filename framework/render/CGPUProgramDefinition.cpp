/*
 * Keeps the original sources apart from the built texts, so that Build can be repeated for another
 * driver. A successful Build sets a ready flag, and the built texts and bytes are visible only
 * while it is set. Changing the sources, driver limits or variables clears the flag and calls for
 * a new Build. The name, sampler count, extra data and alternatives can change without clearing
 * it.
 */
#include "framework/render/CGPUProgramDefinition.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "framework/tools/VersionStrings.h"

namespace libzarn {

// The checks come before anything is changed, so a refusal leaves the sampler count alone. An
// unset count of -1 becomes 16 on a driver with 16 samplers; a later Build for one with 8 lowers
// it to 8, and it stays 8 if the first driver returns.
bool CGPUProgramDefinition::Build(const SGPUProgramDefinitionBuildParams& params)
{
    // Cleared first, so every early return leaves the definition not ready and texts from an
    // earlier Build hidden.
    m_bReady = false;

    // Copies per sampler make no sense for a driver that offers none.
    const bool bHasRepeatedPart = !m_strVertexRepeatedPart.empty() || !m_strFragmentRepeatedPart.empty();
    if (bHasRepeatedPart && params.m_nMaxSamplers == 0)
        return false;

    // A legal minimum above the driver's version (or against a driver version that is not legal) does not fit.
    if (!params.m_strDriverVersion.empty() && !m_strSupportedDriverMinimumVersion.empty() &&
        CompareVersions(m_strSupportedDriverMinimumVersion, params.m_strDriverVersion) < 0)
        return false;

    // Refuses when the driver's bit is missing from the mask. With mask 8 | 16 = 24, driver type 3
    // (bit 8) leaves 0 and passes, while type 2 (bit 4) leaves 4 and fails.
    if (m_nSupportedDriverType != SUPPORTED_DRIVERS_ANY && (params.m_nDriverTypeBit & ~m_nSupportedDriverType) != 0)
        return false;

    // The definition keeps the fixed count, so a later Build starts from it.
    if (m_nMaxSamplers <= 0)
        m_nMaxSamplers = params.m_nMaxSamplers;
    else
        m_nMaxSamplers = std::min(m_nMaxSamplers, params.m_nMaxSamplers);

    // The vertex text is used as it stands; only the fragment text has tokens filled in.
    m_strBuiltVertexProgram = m_strVertexSources;
    m_strBuiltFragmentProgram = m_strFragmentSources;
    if (m_bHasVariables && m_nMaxSamplers > 0)
        m_strBuiltFragmentProgram = ExpandFragmentProgram();

    m_bReady = true;
    return true;
}

// With 3 samplers the count token becomes "3" and the repeat token becomes two copies, with
// indexes 1 and 2. With 1 sampler the repeat token is replaced by nothing. If there is no repeated
// part, the token stays in the text.
TKtvString<char> CGPUProgramDefinition::ExpandFragmentProgram() const
{
    TKtvString<char> program = m_strFragmentSources;
    const std::string count = std::to_string(m_nMaxSamplers);
    // Done before the repeat token is searched for, because this replacement can change the text's
    // length and shift positions.
    program.Replace(TOKEN_SAMPLERS_MAX_COUNT, count.c_str());

    // Only the first repeat token is expanded, into one copy of the repeated part per sampler after the first.
    const size_t pos = program.find(TOKEN_REPEAT_PART_SAMPLER);
    if (pos != TKtvString<char>::npos && !m_strFragmentRepeatedPart.empty()) {
        TKtvString<char> copies;
        for (int i = 1; i < m_nMaxSamplers; ++i) {
            TKtvString<char> copy = m_strFragmentRepeatedPart;
            copy.Replace(TOKEN_SAMPLER_INDEX, std::to_string(i).c_str());
            copies += copy;
        }
        // The length of the token, not of the copies, is what gets cut out.
        program.replace(pos, std::strlen(TOKEN_REPEAT_PART_SAMPLER), copies);
    }
    return program;
}

bool CGPUProgramDefinition::IsReady() const
{
    return m_bReady;
}

const TKtvString<char>& CGPUProgramDefinition::GetGPUProgramName() const
{
    return m_strProgramName;
}

void CGPUProgramDefinition::SetGPUProgramName(const TKtvString<char>& name)
{
    m_strProgramName = name;
}

const TKtvString<char>& CGPUProgramDefinition::GetOriginalVertexProgramSources() const
{
    return m_strVertexSources;
}

const TKtvString<char>& CGPUProgramDefinition::GetVertexProgram() const
{
    // Returns a reference, so the not-ready case needs an empty member to refer to and cannot use
    // a temporary.
    return m_bReady ? m_strBuiltVertexProgram : m_strEmpty;
}

const CGPUProgramDefinition::Blob& CGPUProgramDefinition::GetVertexProgramBlob() const
{
    // Bytes stay hidden until Build succeeds; the program cache takes an empty result as the sign
    // to use the texts.
    return m_bReady && !m_blobVertex.empty() ? m_blobVertex : m_blobEmpty;
}

void CGPUProgramDefinition::SetVertexProgramSources(const TKtvString<char>& sources)
{
    m_strVertexSources = sources;
    m_bReady = false;
}

void CGPUProgramDefinition::SetVertexProgramSources(const void* pBytes, size_t length)
{
    const unsigned char* p = static_cast<const unsigned char*>(pBytes);
    // A null pointer gives an empty blob whatever the length says. Otherwise the bytes are copied,
    // so the caller may free its buffer.
    m_blobVertex.assign(p, p ? p + length : p);
    m_strVertexSources.clear();
    m_bReady = false;
}

void CGPUProgramDefinition::SetVertexProgramRepeatedPartSources(const TKtvString<char>& sources)
{
    m_strVertexRepeatedPart = sources;
    // A repeated part switches variables on by itself. Call SetHasVariables(false) afterwards to
    // keep the fragment text unexpanded.
    m_bHasVariables = true;
    m_bReady = false;
}

const TKtvString<char>& CGPUProgramDefinition::GetOriginalFragmentProgramSources() const
{
    return m_strFragmentSources;
}

const TKtvString<char>& CGPUProgramDefinition::GetFragmentProgram() const
{
    return m_bReady ? m_strBuiltFragmentProgram : m_strEmpty;
}

const CGPUProgramDefinition::Blob& CGPUProgramDefinition::GetFragmentProgramBlob() const
{
    return m_bReady && !m_blobFragment.empty() ? m_blobFragment : m_blobEmpty;
}

void CGPUProgramDefinition::SetFragmentProgramSources(const TKtvString<char>& sources)
{
    m_strFragmentSources = sources;
    m_bReady = false;
}

void CGPUProgramDefinition::SetFragmentProgramSources(const void* pBytes, size_t length)
{
    const unsigned char* p = static_cast<const unsigned char*>(pBytes);
    m_blobFragment.assign(p, p ? p + length : p);
    m_strFragmentSources.clear();
    m_bReady = false;
}

void CGPUProgramDefinition::SetFragmentProgramRepeatedPartSources(const TKtvString<char>& sources)
{
    m_strFragmentRepeatedPart = sources;
    m_bHasVariables = true;
    m_bReady = false;
}

const TKtvString<char>& CGPUProgramDefinition::GetSupportedDriverMinimumVersion() const
{
    return m_strSupportedDriverMinimumVersion;
}

void CGPUProgramDefinition::SetSupportedDriverMinimumVersion(const TKtvString<char>& version)
{
    m_strSupportedDriverMinimumVersion = version;
    m_bReady = false;
}

const TKtvString<char>& CGPUProgramDefinition::GetSupportedDriverProgramLanguageMinimumVersion() const
{
    return m_strSupportedDriverProgramLanguageMinimumVersion;
}

void CGPUProgramDefinition::SetSupportedDriverProgramLanguageMinimumVersion(const TKtvString<char>& version)
{
    m_strSupportedDriverProgramLanguageMinimumVersion = version;
    m_bReady = false;
}

int CGPUProgramDefinition::GetSupportedDriverType() const
{
    return m_nSupportedDriverType;
}

void CGPUProgramDefinition::SetSupportedDriverType(int mask)
{
    // Replaces the whole mask, so several driver types have to be combined in one call.
    m_nSupportedDriverType = mask;
    m_bReady = false;
}

void CGPUProgramDefinition::SetHasVariables(bool bHasVariables)
{
    m_bHasVariables = bHasVariables;
    m_bReady = false;
}

int CGPUProgramDefinition::GetMaxSamplersCount() const
{
    return m_nMaxSamplers;
}

void CGPUProgramDefinition::SetMaxSamplersCount(int count)
{
    // Readiness is kept, so a text that is already built still carries the old count until the
    // next Build. Zero or less means that Build takes the driver's count.
    m_nMaxSamplers = count;
}

const TKtvString<char>& CGPUProgramDefinition::GetGPUProgramExtraData() const
{
    return m_strExtraData;
}

void CGPUProgramDefinition::SetGPUProgramExtraData(const char* pszExtraData)
{
    // Build does not read this text, so the definition stays ready.
    m_strExtraData = pszExtraData;
}

bool CGPUProgramDefinition::AddAlternativeProgramDefinition(const std::shared_ptr<CGPUProgramDefinition>& spDefinition)
{
    if (!spDefinition)
        return false;
    // Neither duplicates nor loops are checked here; the program cache guards against loops while
    // it searches. The order of adding is the order of trying.
    m_vecAlternatives.push_back(spDefinition);
    return true;
}

size_t CGPUProgramDefinition::GetAlternativeProgramDefinitionsCount() const
{
    return m_vecAlternatives.size();
}

std::shared_ptr<CGPUProgramDefinition> CGPUProgramDefinition::GetAlternativeProgramDefinition(size_t index) const
{
    // An index past the end gives null, not an error.
    return index < m_vecAlternatives.size() ? m_vecAlternatives[index] : nullptr;
}

} // namespace libzarn
