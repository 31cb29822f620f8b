#pragma once
// A GPU program of the Metal driver: a pair of shader functions named by the program texts, whose Metal objects are
// shared process-wide per name pair, and this program's own constant bytes per stage, set by uniform name and sent
// inline with each Commit. Use, the setters and Commit run on the creating driver's render thread.

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include <standin/gpu/Descriptors.h>
#include <standin/gpu/Function.h>

#include "framework/render/IGPUProgram.h"
#include "framework/platform/metal/CMetalGPUProgramDeviceData.h"
#include "shared/text/TKtvString.h"

namespace libzarn {

class CVideoDriverMetal;

class CMetalGPUProgram : public IGPUProgram {
public:
    explicit CMetalGPUProgram(CVideoDriverMetal* pDriver);
    ~CMetalGPUProgram() override = default;

    CMetalGPUProgram(const CMetalGPUProgram&) = delete;
    CMetalGPUProgram& operator=(const CMetalGPUProgram&) = delete;

    // The two texts are the function names; no extra data.
    bool Create(const char* pszVertexProgram, const char* pszFragmentProgram, bool bFlag) override;
    // The byte arrays are NUL-terminated function names (a positive length bounds the read); the extra data is the
    // JSON layout text. False without names or driver, when already created, or when the pair cannot be built.
    bool Create(const unsigned char* pVertexProgram, int vertexLength, const unsigned char* pFragmentProgram,
                int fragmentLength, const char* pszExtraData, bool bFlag) override;
    int GetMaxSamplers2DCount() const override;
    void SetMaxSamplers2DCount(int count) override;
    bool ReCreate() override;
    // Makes this the driver's program, which applies the pipeline state.
    void Use() override;
    // Sends both stages' constant bytes to the current encoder (when the stage has constants and a binding).
    void Commit() override;
    void Cancel() override;
    // Metal has no locations: always -1.
    int GetAttributeLocation(const char* pszName) override;
    int GetUniformLocation(const char* pszName) override;
    bool SetVertexAttribArray(const char* pszName, int components, int type, bool bNormalized, int stride,
                              const void* pOffset) override;
    // Each writes the named constant's bytes in every stage that declares it; 0 when a stage had it, else -1.
    int SetUniform1f(const char* pszName, float value) override;
    int SetUniform1i(const char* pszName, int value) override;
    int SetUniformiArrayPointer(const char* pszName, int count, const int* pValues) override;
    int SetUniform2fvArrayPointer(const char* pszName, int count, const float* pValues) override;
    int SetUniform3fvArrayPointer(const char* pszName, int count, const float* pValues) override;
    int SetUniform4fvArrayPointer(const char* pszName, int count, const float* pValues) override;
    int SetUniformMatrix4fPointer(const char* pszName, int count, bool bTranspose, const float* pValues) override;
    void BindFragDataLocation(const char* pszName, int colorNumber) override;

    virtual CMetalGPUProgramDeviceData* GetMetalGPUProgramDeviceData() const;
    virtual std::shared_ptr<standin::gpu::Function> GetMetalVertexFunction() const;
    virtual std::shared_ptr<standin::gpu::Function> GetMetalFragmentFunction() const;
    virtual const standin::gpu::VertexDescriptor* GetMetalVertextDescriptor() const;
    // The driver takes binding indices from the device data: always -1.
    virtual int GetMetalVertexFuncTextureBufferStartIndex() const;
    virtual int GetMetalFragmentFuncTextureBufferStartIndex() const;
    virtual int GetMetalFuncSamplerBufferStartIndex() const;
    virtual int GetMetalFragmentFuncSamplerBufferStartIndex() const;
    // The device data's identifier; 0 without device data.
    virtual int64_t GetMetalDeviceProgramId() const;

    // The device data of a name pair: the existing one, else (with bCreate) a new one made with pRequester's extra
    // data and kept for the rest of the process; null when it cannot be made.
    static CMetalGPUProgramDeviceData* GetGPUProgramMetalDeviceData(CVideoDriverMetal* pDriver,
                                                                    const char* pszVertexName,
                                                                    const char* pszFragmentName, bool bCreate,
                                                                    const CMetalGPUProgram* pRequester = nullptr);
    static bool IsGPUProgramMetalDeviceDataExist(const char* pszVertexName, const char* pszFragmentName);

    const TKtvString<char>& GetExtraData() const { return m_strExtraData; }
    const std::vector<uint8_t>& GetVertexConstantBytes() const { return m_vecVertexConstants; }
    const std::vector<uint8_t>& GetFragmentConstantBytes() const { return m_vecFragmentConstants; }

private:
    // Copies at most availableBytes (and at most the constant's size) into each stage that declares the name.
    int SetConstantBufferValue(const char* pszName, const void* pData, size_t availableBytes);

    using DeviceDataKey = std::pair<TKtvString<char>, TKtvString<char>>;
    static std::map<DeviceDataKey, std::unique_ptr<CMetalGPUProgramDeviceData>> ms_mapMetalDevicePrograms;
    static std::recursive_mutex ms_mutexMetalDevicePrograms;

    CVideoDriverMetal* m_pDriver;
    CMetalGPUProgramDeviceData* m_pDeviceData = nullptr;
    TKtvString<char> m_strExtraData;
    int m_nMaxSamplers2D = 1;
    std::vector<uint8_t> m_vecVertexConstants;
    std::vector<uint8_t> m_vecFragmentConstants;
};

} // namespace libzarn
