/*
 * Turns a pair of shader function names and an optional JSON layout text into what drawing with
 * that pair needs. Create runs the steps in a fixed order: look up the functions, fill the vertex
 * descriptor, build a pipeline from both, then read binding indices from its reflection and
 * constant layouts from the JSON. The vertex descriptor comes from the JSON or, failing that, from
 * the vertex function's own inputs. A failed lookup or pipeline leaves the object without
 * functions or descriptor, so Create may be called again.
 */
#include "framework/platform/metal/CMetalGPUProgramDeviceData.h"

#include <standin/gpu/Device.h>
#include <standin/gpu/Library.h>
#include <standin/gpu/RenderPipelineState.h>

#include <standin/ui/SysLog.h>

#include "framework/platform/metal/CVideoDriverMetal.h"
#include "shared/variant/CKtvObject.h"
#include "shared/json/KtvJsonFunctions.h"

namespace libzarn {

namespace sg = standin::gpu;

// Incremented before use, so the first identifier is 1, distinct from the initial -1 of an object
// not yet created. Being atomic, it gives concurrent Create calls different numbers.
std::atomic<int64_t> CMetalGPUProgramDeviceData::ms_llMetalDeviceProgramInternalIdCounter{0};

namespace {

// A number of the extra data as unsigned; containers (which have no number) give 0.
uint32_t ScalarUInt(const CKtvVariant& value)
{
    const CKtvVariant::Type type = value.GetType();
    if (type == CKtvVariant::Type::VECTOR || type == CKtvVariant::Type::MAP)
        return 0;
    return value.AsUInt();
}

// Element i of a vector variant; the empty value past its end.
const CKtvVariant& ElementAt(const CKtvVariant& vector, size_t i)
{
    // Both the range and the element pointer are tested, so a missing or null entry yields the
    // shared empty value and callers can chain lookups without checks. They make sure that the
    // value is a vector first.
    const CKtvVariant::VariantVector& elements = vector.AsVector();
    return i < elements.size() && elements[i] ? *elements[i] : CKtvVariant::ms_varEmpty;
}

bool IsVector(const CKtvVariant& value)
{
    return value.GetType() == CKtvVariant::Type::VECTOR;
}

} // namespace

sg::VertexFormat CMetalGPUProgramDeviceData::GetFormatByDataType(uint32_t dataType)
{
    // The number may come straight from the JSON text, so any value can arrive here and unknown
    // ones must end in the default case. GetSizeByDataType covers the same types; one added here
    // needs its size there, or the computed strides come out short.
    switch (static_cast<sg::DataType>(dataType)) {
    case sg::DataType::Float:
        return sg::VertexFormat::Float;
    case sg::DataType::Float2:
        return sg::VertexFormat::Float2;
    case sg::DataType::Float3:
        return sg::VertexFormat::Float3;
    case sg::DataType::Float4:
        return sg::VertexFormat::Float4;
    case sg::DataType::Int:
        return sg::VertexFormat::Int;
    case sg::DataType::Int2:
        return sg::VertexFormat::Int2;
    case sg::DataType::Int3:
        return sg::VertexFormat::Int3;
    case sg::DataType::Int4:
        return sg::VertexFormat::Int4;
    default:
        return sg::VertexFormat::Invalid;
    }
}

uint32_t CMetalGPUProgramDeviceData::GetSizeByDataType(uint32_t dataType)
{
    switch (static_cast<sg::DataType>(dataType)) {
    case sg::DataType::Float:
    case sg::DataType::Int:
        return 4;
    case sg::DataType::Float2:
    case sg::DataType::Int2:
        return 8;
    // Three-component types count as tightly packed, 12 bytes, not the 16 that a float3 occupies
    // in a Metal shader struct.
    case sg::DataType::Float3:
    case sg::DataType::Int3:
        return 12;
    case sg::DataType::Float4:
    case sg::DataType::Int4:
        return 16;
    default:
        return 0;
    }
}

bool CMetalGPUProgramDeviceData::Create(CVideoDriverMetal* pDriver, const char* pszVertexName,
                                        const char* pszFragmentName, const TKtvString<char>* pExtraData)
{
    // Existing functions mean that an earlier Create succeeded, and a second call is refused so
    // that the shared data stays unchanged. The driver is only tested for null; device and
    // libraries come from static accessors.
    if (!pszVertexName || !pszFragmentName || !pDriver || m_spVertexFunction || m_spFragmentFunction)
        return false;
    if (!FindFunctions(pszVertexName, pszFragmentName))
        return false;
    m_llInternalId = ++ms_llMetalDeviceProgramInternalIdCounter;
    m_upVertexDescriptor = std::make_unique<sg::VertexDescriptor>();

    // A malformed text parses as an empty object: the layout then comes from the function and there are no constants.
    CKtvObject extraData;
    if (pExtraData && !pExtraData->empty())
        extraData = KtvJsonParse(*pExtraData);
    CKtvVariant vsInputStrides;
    CKtvVariant vsInput;
    extraData.GetParameter("vs_input_strides", vsInputStrides);
    extraData.GetParameter("vs_input", vsInput);

    // Any non-empty vector selects the JSON layout, even when none of its entries is usable; there
    // is no later fallback to the function's inputs.
    if (vsInput.GetType() == CKtvVariant::Type::VECTOR && vsInput.GetSize() > 0)
        BuildVertexLayoutFromExtraData(vsInput);
    else
        BuildVertexLayoutFromReflection();
    // Must follow the layout builders, since both write the stride of buffer 0 and would overwrite
    // an explicit one.
    ApplyStrides(vsInputStrides);

    // A pipeline only for validation and reflection: Metal checks the functions against the layout here.
    sg::RenderPipelineDescriptor desc;
    desc.vertexFunction = m_spVertexFunction;
    desc.fragmentFunction = m_spFragmentFunction;
    desc.vertexDescriptor = *m_upVertexDescriptor;
    desc.color0.pixelFormat = sg::PixelFormat::RGBA8Unorm;
    desc.depthFormat = sg::PixelFormat::Depth32Float;
    sg::PipelineReflection reflection;
    std::string strError;
    const std::shared_ptr<sg::Device>& spDevice = CVideoDriverMetal::GetMetalDevice();
    // The reflection filled here is the source of the binding indices below. The pipeline itself
    // is held only by this local pointer.
    std::shared_ptr<sg::RenderPipelineState> spPipeline =
        spDevice ? spDevice->NewRenderPipelineState(
                       desc, sg::PipelineOption::ArgumentInfo | sg::PipelineOption::BufferTypeInfo, &reflection,
                       &strError)
                 : nullptr;
    if (!spPipeline) {
        standin::ui::SysLog("[CMetalGPUProgramDeviceData::Create] %s (%s/%s)",
                       strError.empty() ? "no device" : strError.c_str(), pszVertexName, pszFragmentName);
        // Clearing all three brings back the state that the check at the top of Create accepts,
        // and keeps the descriptor getter null after a failure.
        m_upVertexDescriptor.reset();
        m_spVertexFunction.reset();
        m_spFragmentFunction.reset();
        return false;
    }

    GetBindings(reflection.vertexArguments, m_nVertexUniformsIndex, m_nVertexTexturesIndex, m_nVertexSamplersIndex);
    GetBindings(reflection.fragmentArguments, m_nFragmentUniformsIndex, m_nFragmentTexturesIndex,
                m_nFragmentSamplersIndex);

    CKtvVariant constants;
    if (extraData.GetParameter("vs_cbuffer", constants))
        CreateConstantBufferFromExtraData(constants, m_mapVertexConstants, m_ullVertexConstantsSize);
    constants.Clear();
    if (extraData.GetParameter("fs_cbuffer", constants))
        CreateConstantBufferFromExtraData(constants, m_mapFragmentConstants, m_ullFragmentConstantsSize);
    return true;
}

bool CMetalGPUProgramDeviceData::FindFunctions(const char* pszVertexName, const char* pszFragmentName)
{
    // Both functions of a pair must come from one library; the first library that has both wins.
    for (const std::shared_ptr<sg::Library>& spLibrary : CVideoDriverMetal::GetMetalLibraries()) {
        if (!spLibrary)
            continue;
        std::shared_ptr<sg::Function> spVertex = spLibrary->NewFunction(pszVertexName);
        if (!spVertex)
            continue;
        std::shared_ptr<sg::Function> spFragment = spLibrary->NewFunction(pszFragmentName);
        if (!spFragment)
            continue;
        // The members are assigned only once both lookups have succeeded, so a library with just
        // one of the functions leaves no trace.
        m_spVertexFunction = std::move(spVertex);
        m_spFragmentFunction = std::move(spFragment);
        return true;
    }
    return false;
}

void CMetalGPUProgramDeviceData::BuildVertexLayoutFromExtraData(const CKtvVariant& vsInput)
{
    uint32_t stride = 0;
    const size_t count = vsInput.GetSize();
    // The position in the list is the attribute index: a skipped entry leaves its attribute
    // untouched and does not shift later ones.
    for (size_t i = 0; i < count && i < static_cast<size_t>(sg::kMaxVertexAttributes); ++i) {
        const CKtvVariant& element = ElementAt(vsInput, i);
        if (!IsVector(element) || element.GetSize() < 3)
            continue;
        const uint32_t dataType = ScalarUInt(ElementAt(element, 0));
        sg::VertexAttributeDescriptor& attribute = m_upVertexDescriptor->attributes[i];
        attribute.format = GetFormatByDataType(dataType);
        attribute.offset = ScalarUInt(ElementAt(element, 1));
        attribute.bufferIndex = ScalarUInt(ElementAt(element, 2));
        // Sizes are summed over all entries whatever their buffer index, and the sum goes to
        // buffer 0. Float3 followed by Float2 gives 12 + 8 = 20. Other buffers get a stride only
        // through ApplyStrides.
        stride += GetSizeByDataType(dataType);
    }
    m_upVertexDescriptor->layouts[0].stride = stride;
}

void CMetalGPUProgramDeviceData::BuildVertexLayoutFromReflection()
{
    uint32_t offset = 0;
    for (const sg::VertexAttribute& input : m_spVertexFunction->VertexAttributes()) {
        if (input.index < 0 || input.index >= sg::kMaxVertexAttributes)
            continue;
        const uint32_t dataType = static_cast<uint32_t>(input.type);
        sg::VertexAttributeDescriptor& attribute = m_upVertexDescriptor->attributes[static_cast<size_t>(input.index)];
        attribute.format = GetFormatByDataType(dataType);
        // Offsets follow the order in which the function lists its inputs, not their indices.
        // Float3 at index 0, then Float4 at index 1, get offsets 0 and 12 and a stride of 28.
        // Inputs with an index out of range take no space.
        attribute.offset = offset;
        attribute.bufferIndex = 0;
        offset += GetSizeByDataType(dataType);
    }
    m_upVertexDescriptor->layouts[0].stride = offset;
}

void CMetalGPUProgramDeviceData::ApplyStrides(const CKtvVariant& strides)
{
    if (strides.GetType() != CKtvVariant::Type::VECTOR)
        return;
    const size_t count = strides.GetSize();
    for (size_t j = 0; j < count && j < m_upVertexDescriptor->layouts.size(); ++j) {
        const uint32_t stride = ScalarUInt(ElementAt(strides, j));
        // Zero means "keep the computed stride": [0, 16] leaves buffer 0 alone and sets buffer 1
        // to 16.
        if (stride != 0)
            m_upVertexDescriptor->layouts[j].stride = stride;
    }
}

void CMetalGPUProgramDeviceData::GetBindings(const std::vector<sg::Argument>& arguments, int& nUniformsIndex,
                                             int& nTexturesIndex, int& nSamplersIndex)
{
    // Only the uniforms index is reset; without a texture or sampler argument the other two keep
    // the caller's value, which is -1 for the members passed by Create.
    nUniformsIndex = -1;
    for (const sg::Argument& argument : arguments) {
        if (argument.name == "uniforms" && argument.active && argument.kind == sg::ArgumentKind::Buffer)
            nUniformsIndex = argument.index;
        else if (argument.kind == sg::ArgumentKind::Texture)
            nTexturesIndex = argument.index;
        else if (argument.kind == sg::ArgumentKind::Sampler)
            nSamplersIndex = argument.index;
    }
}

void CMetalGPUProgramDeviceData::CreateConstantBufferFromExtraData(const CKtvVariant& value,
                                                                   ConstantsDefinition& definition, uint64_t& ullSize)
{
    if (value.GetType() != CKtvVariant::Type::VECTOR || value.GetSize() == 0)
        return;
    // Cleared only after the type check, so an unusable value leaves both the definition and the
    // size as they were.
    definition.clear();
    uint64_t total = 0;
    for (size_t i = 0; i < value.GetSize(); ++i) {
        // Entries name, element size and element count; shorter ones define nothing.
        const CKtvVariant& element = ElementAt(value, i);
        if (!IsVector(element) || element.GetSize() < 3)
            continue;
        const CKtvVariant& name = ElementAt(element, 0);
        if (name.GetType() == CKtvVariant::Type::VECTOR || name.GetType() == CKtvVariant::Type::MAP)
            continue;
        // Multiplied in 64 bits because two 32-bit factors could wrap: 65536 * 65536 would become
        // 0 and pass the limit check below.
        const uint64_t size =
            uint64_t{ScalarUInt(ElementAt(element, 1))} * uint64_t{ScalarUInt(ElementAt(element, 2))};
        // Past the size one draw can carry inline the layout would be unusable; such entries are left out.
        if (total + size > MAX_CONSTANT_BUFFER_SIZE)
            continue;
        total += size;
        // The offset is the total before this entry. ["a", 16, 4] then ["b", 4, 1] give a = (64,
        // 0), b = (4, 64) and a total of 68. A repeated name ends up with the later place, while
        // the earlier bytes stay counted.
        definition[name.ToString()] = {static_cast<uint32_t>(size), static_cast<uint32_t>(total - size)};
    }
    // A non-empty list whose entries were all skipped still gives a 16-byte buffer with no names
    // in it.
    ullSize = total < MIN_CONSTANT_BUFFER_SIZE ? MIN_CONSTANT_BUFFER_SIZE : total;
}

} // namespace libzarn
