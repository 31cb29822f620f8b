#pragma once
// The Metal objects of one pair of shader functions, shared by every program object with the same two function names
// in every driver: the functions, the vertex layout, the binding indices of constants, textures and samplers, and
// the layout of each stage's constant buffer. Made once by Create and immutable afterwards.

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <standin/gpu/Descriptors.h>
#include <standin/gpu/Function.h>

#include "shared/variant/CKtvVariant.h"
#include "shared/text/TKtvString.h"

namespace libzarn {

class CVideoDriverMetal;

class CMetalGPUProgramDeviceData {
public:
    // Uniform name to (size in bytes, offset in bytes).
    using ConstantsDefinition = std::map<std::string, std::pair<uint32_t, uint32_t>>;

    CMetalGPUProgramDeviceData() = default;
    virtual ~CMetalGPUProgramDeviceData() = default;

    CMetalGPUProgramDeviceData(const CMetalGPUProgramDeviceData&) = delete;
    CMetalGPUProgramDeviceData& operator=(const CMetalGPUProgramDeviceData&) = delete;

    // Finds both functions in the first loaded library that has them, builds the vertex layout from the extra data
    // (JSON "vs_input", "vs_input_strides") or the vertex function's inputs, validates the pair with a reflecting
    // pipeline (a refusal is logged) and reads the bindings and the constant layouts ("vs_cbuffer", "fs_cbuffer").
    virtual bool Create(CVideoDriverMetal* pDriver, const char* pszVertexName, const char* pszFragmentName,
                        const TKtvString<char>* pExtraData);

    virtual const std::shared_ptr<standin::gpu::Function>& GetVertexFunction() const { return m_spVertexFunction; }
    virtual const std::shared_ptr<standin::gpu::Function>& GetFragmentFunction() const
    {
        return m_spFragmentFunction;
    }
    // Null until Create succeeds.
    virtual const standin::gpu::VertexDescriptor* GetVertextDescriptor() const { return m_upVertexDescriptor.get(); }
    virtual int64_t GetInternalId() const { return m_llInternalId; }
    virtual int GetVertexFuncUniformsBindingIndex() const { return m_nVertexUniformsIndex; }
    virtual int GetVertexFuncTexturesBindingIndex() const { return m_nVertexTexturesIndex; }
    virtual int GetVertexFuncSamplersBindingIndex() const { return m_nVertexSamplersIndex; }
    virtual int GetFragmentFuncUniformsBindingIndex() const { return m_nFragmentUniformsIndex; }
    virtual int GetFragmentFuncTexturesBindingIndex() const { return m_nFragmentTexturesIndex; }
    virtual int GetFragmentFuncSamplersBindingIndex() const { return m_nFragmentSamplersIndex; }
    virtual const ConstantsDefinition& GetVertexFuncContantsDefinition() const { return m_mapVertexConstants; }
    virtual const ConstantsDefinition& GetFragmentFuncContantsDefinition() const { return m_mapFragmentConstants; }
    virtual uint64_t GetVertexFuncConstantBufferSize() const { return m_ullVertexConstantsSize; }
    virtual uint64_t GetFragmentFuncConstantBufferSize() const { return m_ullFragmentConstantsSize; }

    // The uniforms index becomes that of the active buffer named "uniforms" (-1 without one); the textures and
    // samplers indices that of the last texture or sampler argument listed.
    static void GetBindings(const std::vector<standin::gpu::Argument>& arguments, int& nUniformsIndex,
                            int& nTexturesIndex, int& nSamplersIndex);
    // Reads [name, element size, element count] entries packed in order; the buffer is at least 16 bytes. Nothing
    // happens unless the value is a non-empty vector.
    static void CreateConstantBufferFromExtraData(const CKtvVariant& value, ConstantsDefinition& definition,
                                                  uint64_t& ullSize);
    // Vertex format and byte size of a data type number; invalid and 0 for numbers outside the table.
    static standin::gpu::VertexFormat GetFormatByDataType(uint32_t dataType);
    static uint32_t GetSizeByDataType(uint32_t dataType);

    // Constant buffers travel inline with each draw, so no layout may exceed what one draw can carry.
    static constexpr uint64_t MAX_CONSTANT_BUFFER_SIZE = 4096;
    static constexpr uint64_t MIN_CONSTANT_BUFFER_SIZE = 16;

private:
    bool FindFunctions(const char* pszVertexName, const char* pszFragmentName);
    void BuildVertexLayoutFromExtraData(const CKtvVariant& vsInput);
    void BuildVertexLayoutFromReflection();
    void ApplyStrides(const CKtvVariant& strides);

    static std::atomic<int64_t> ms_llMetalDeviceProgramInternalIdCounter;

    std::shared_ptr<standin::gpu::Function> m_spVertexFunction;
    std::shared_ptr<standin::gpu::Function> m_spFragmentFunction;
    std::unique_ptr<standin::gpu::VertexDescriptor> m_upVertexDescriptor;
    int64_t m_llInternalId = -1;
    int m_nVertexUniformsIndex = -1;
    int m_nVertexTexturesIndex = -1;
    int m_nVertexSamplersIndex = -1;
    int m_nFragmentUniformsIndex = -1;
    int m_nFragmentTexturesIndex = -1;
    int m_nFragmentSamplersIndex = -1;
    ConstantsDefinition m_mapVertexConstants;
    uint64_t m_ullVertexConstantsSize = 0;
    ConstantsDefinition m_mapFragmentConstants;
    uint64_t m_ullFragmentConstantsSize = 0;
};

} // namespace libzarn
