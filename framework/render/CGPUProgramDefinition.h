#pragma once
// A named, driver-independent description of a GPU program: sources (or compiled bytes), the driver kinds and
// minimum driver version it is written for, its sampler budget and driver-specific extra data. Build fits it to one driver.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "shared/text/TKtvString.h"

namespace libzarn {

class CGPUProgramDefinition {
public:
    // Driver type t (1 to 8) is the bit 1 << t of a mask; 0 means any driver.
    enum eSupportedDrivers {
        SUPPORTED_DRIVERS_ANY = 0,
        SUPPORTED_DRIVER_TYPE_1 = 1 << 1,
        SUPPORTED_DRIVER_TYPE_2 = 1 << 2,
        SUPPORTED_DRIVER_TYPE_3 = 1 << 3,
        SUPPORTED_DRIVER_TYPE_4 = 1 << 4,
        SUPPORTED_DRIVER_TYPE_5 = 1 << 5,
        SUPPORTED_DRIVER_TYPE_6 = 1 << 6,
        SUPPORTED_DRIVER_TYPE_7 = 1 << 7,
        SUPPORTED_DRIVER_TYPE_8 = 1 << 8,
        // The Metal driver answers driver type 3.
        SUPPORTED_DRIVER_METAL = SUPPORTED_DRIVER_TYPE_3,
    };

    // What a driver offers, filled by its program cache.
    struct SGPUProgramDefinitionBuildParams {
        int m_nDriverTypeBit = 0; // one bit as in eSupportedDrivers, 0 for a type outside 1 to 8
        TKtvString<char> m_strDriverVersion;
        TKtvString<char> m_strDriverProgramLanguageVersion; // not read by Build
        int m_nMaxSamplers = 0;
    };

    using Blob = std::vector<unsigned char>;

    // Substitution tokens of fragment texts with variables.
    static constexpr const char* TOKEN_SAMPLERS_MAX_COUNT = "<samplers_max_count>";
    static constexpr const char* TOKEN_REPEAT_PART_SAMPLER = "<repeat_part_sampler>";
    static constexpr const char* TOKEN_SAMPLER_INDEX = "<sampler_index>";

    CGPUProgramDefinition() = default;
    CGPUProgramDefinition(const CGPUProgramDefinition&) = default;
    CGPUProgramDefinition& operator=(const CGPUProgramDefinition&) = default;
    virtual ~CGPUProgramDefinition() = default;

    // Fits the definition to the driver: checks driver kind, version and samplers, fixes the sampler count and
    // expands the fragment text. False (and not ready) when the definition does not suit the driver.
    virtual bool Build(const SGPUProgramDefinitionBuildParams& params);
    virtual bool IsReady() const;
    virtual const TKtvString<char>& GetGPUProgramName() const;
    virtual void SetGPUProgramName(const TKtvString<char>& name);
    virtual const TKtvString<char>& GetOriginalVertexProgramSources() const;
    virtual const TKtvString<char>& GetVertexProgram() const;
    virtual const Blob& GetVertexProgramBlob() const;
    virtual void SetVertexProgramSources(const TKtvString<char>& sources);
    virtual void SetVertexProgramSources(const void* pBytes, size_t length);
    virtual void SetVertexProgramRepeatedPartSources(const TKtvString<char>& sources);
    virtual const TKtvString<char>& GetOriginalFragmentProgramSources() const;
    virtual const TKtvString<char>& GetFragmentProgram() const;
    virtual const Blob& GetFragmentProgramBlob() const;
    virtual void SetFragmentProgramSources(const TKtvString<char>& sources);
    virtual void SetFragmentProgramSources(const void* pBytes, size_t length);
    virtual void SetFragmentProgramRepeatedPartSources(const TKtvString<char>& sources);
    virtual const TKtvString<char>& GetSupportedDriverMinimumVersion() const;
    virtual void SetSupportedDriverMinimumVersion(const TKtvString<char>& version);
    virtual const TKtvString<char>& GetSupportedDriverProgramLanguageMinimumVersion() const;
    virtual void SetSupportedDriverProgramLanguageMinimumVersion(const TKtvString<char>& version);
    virtual int GetSupportedDriverType() const;
    virtual void SetSupportedDriverType(int mask);
    virtual void SetHasVariables(bool bHasVariables);
    virtual int GetMaxSamplersCount() const;
    virtual void SetMaxSamplersCount(int count);
    virtual const TKtvString<char>& GetGPUProgramExtraData() const;
    virtual void SetGPUProgramExtraData(const char* pszExtraData);
    // Fall-backs the program cache tries when this definition's program cannot be created; null is refused.
    virtual bool AddAlternativeProgramDefinition(const std::shared_ptr<CGPUProgramDefinition>& spDefinition);
    virtual size_t GetAlternativeProgramDefinitionsCount() const;
    virtual std::shared_ptr<CGPUProgramDefinition> GetAlternativeProgramDefinition(size_t index) const;

    bool GetHasVariables() const { return m_bHasVariables; }

private:
    // The fragment text with the sampler count and the per-sampler copies of the repeated part filled in.
    TKtvString<char> ExpandFragmentProgram() const;

    bool m_bReady = false;
    TKtvString<char> m_strEmpty;
    Blob m_blobEmpty;
    TKtvString<char> m_strProgramName;
    TKtvString<char> m_strVertexSources;
    Blob m_blobVertex;
    TKtvString<char> m_strVertexRepeatedPart;
    TKtvString<char> m_strBuiltVertexProgram;
    TKtvString<char> m_strFragmentSources;
    Blob m_blobFragment;
    TKtvString<char> m_strFragmentRepeatedPart;
    TKtvString<char> m_strBuiltFragmentProgram;
    TKtvString<char> m_strSupportedDriverMinimumVersion;
    TKtvString<char> m_strSupportedDriverProgramLanguageMinimumVersion;
    TKtvString<char> m_strExtraData;
    int m_nSupportedDriverType = SUPPORTED_DRIVERS_ANY;
    bool m_bHasVariables = false;
    int m_nMaxSamplers = -1;
    std::vector<std::shared_ptr<CGPUProgramDefinition>> m_vecAlternatives;
};

} // namespace libzarn
