/*
 * Presents a pair of Metal functions, one vertex and one fragment, as a GPU program whose
 * constants are set by name. Programs with the same pair of names share one device data entry from
 * a static map, but each has its own constant bytes. Create must succeed first, as it finds the
 * entry and sizes those bytes; the setters then write into them, and Commit hands them to the
 * current encoder. A value set after Commit therefore reaches the encoder only with the next one.
 */
#include "framework/platform/metal/CMetalGPUProgram.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include <standin/gpu/RenderCommandEncoder.h>

#include "framework/platform/metal/CVideoDriverMetal.h"

namespace libzarn {

// The map owns the entries and programs keep plain pointers to them. Holding each entry through a
// unique_ptr keeps its address fixed while the map grows.
std::map<CMetalGPUProgram::DeviceDataKey, std::unique_ptr<CMetalGPUProgramDeviceData>>
    CMetalGPUProgram::ms_mapMetalDevicePrograms;
std::recursive_mutex CMetalGPUProgram::ms_mutexMetalDevicePrograms;

namespace {

// A program text read as a function name: up to its NUL, and never past a positive length.
TKtvString<char> FunctionName(const unsigned char* pBytes, int length)
{
    const char* psz = reinterpret_cast<const char*>(pBytes);
    // With a length the text needs no NUL: four bytes "main" and length 4 give "main". Without
    // one, the text must be terminated.
    if (length > 0)
        return TKtvString<char>(psz, strnlen(psz, static_cast<size_t>(length)));
    return TKtvString<char>(psz);
}

// Copies a constant's bytes when the entry lies inside the stage's buffer; true when the stage declares the name.
bool WriteConstant(const CMetalGPUProgramDeviceData::ConstantsDefinition& definition, const char* pszName,
                   const void* pData, size_t availableBytes, std::vector<uint8_t>& bytes)
{
    auto it = definition.find(pszName);
    if (it == definition.end())
        return false;
    // The entry holds size first, then offset. The smaller of the constant's size and the caller's
    // bytes is copied, so one float written to a 16-byte constant changes its first 4 bytes and
    // leaves the other 12.
    const size_t size = std::min<size_t>(it->second.first, availableBytes);
    const size_t offset = it->second.second;
    // The offset is tested first so that the subtraction cannot wrap. With 64 bytes, offset 60 and
    // size 8, only 4 bytes remain and nothing is copied.
    if (offset <= bytes.size() && size <= bytes.size() - offset)
        std::memcpy(bytes.data() + offset, pData, size);
    // Tells that the name is declared, even when the range test skipped the copy.
    return true;
}

} // namespace

CMetalGPUProgram::CMetalGPUProgram(CVideoDriverMetal* pDriver) : m_pDriver(pDriver) {}

bool CMetalGPUProgram::Create(const char* pszVertexProgram, const char* pszFragmentProgram, bool)
{
    // Length 0 makes FunctionName read each name up to its NUL.
    return Create(reinterpret_cast<const unsigned char*>(pszVertexProgram), 0,
                  reinterpret_cast<const unsigned char*>(pszFragmentProgram), 0, nullptr, false);
}

bool CMetalGPUProgram::Create(const unsigned char* pVertexProgram, int vertexLength,
                              const unsigned char* pFragmentProgram, int fragmentLength, const char* pszExtraData,
                              bool)
{
    // A program is created once: with device data already set, a second call answers false and
    // changes nothing.
    if (!pVertexProgram || !pFragmentProgram || !m_pDriver || m_pDeviceData)
        return false;
    // Stored before the lookup, which reads it through the requester pointer when it has to create
    // the entry.
    m_strExtraData = pszExtraData;
    const TKtvString<char> strVertex = FunctionName(pVertexProgram, vertexLength);
    const TKtvString<char> strFragment = FunctionName(pFragmentProgram, fragmentLength);
    CMetalGPUProgramDeviceData* pDeviceData =
        GetGPUProgramMetalDeviceData(m_pDriver, strVertex.c_str(), strFragment.c_str(), true, this);
    if (!pDeviceData)
        return false;
    m_pDeviceData = pDeviceData;
    // The bytes start as zeros, so a constant that was never set is sent as zero. A stage with
    // size 0 keeps an empty vector, which Commit skips.
    if (const uint64_t size = pDeviceData->GetVertexFuncConstantBufferSize())
        m_vecVertexConstants.resize(size, 0);
    if (const uint64_t size = pDeviceData->GetFragmentFuncConstantBufferSize())
        m_vecFragmentConstants.resize(size, 0);
    return true;
}

CMetalGPUProgramDeviceData* CMetalGPUProgram::GetGPUProgramMetalDeviceData(CVideoDriverMetal* pDriver,
                                                                           const char* pszVertexName,
                                                                           const char* pszFragmentName, bool bCreate,
                                                                           const CMetalGPUProgram* pRequester)
{
    if (!pszVertexName || !pszFragmentName)
        return nullptr;
    // Held from the search to the insertion, so two threads asking for the same new pair cannot
    // both create it.
    std::lock_guard<std::recursive_mutex> lock(ms_mutexMetalDevicePrograms);
    DeviceDataKey key(pszVertexName, pszFragmentName);
    auto it = ms_mapMetalDevicePrograms.find(key);
    // The first program created for a pair decides its layout and constants.
    if (it != ms_mapMetalDevicePrograms.end())
        return it->second.get();
    if (!bCreate)
        return nullptr;
    auto upDeviceData = std::make_unique<CMetalGPUProgramDeviceData>();
    const TKtvString<char>* pExtraData = pRequester ? &pRequester->m_strExtraData : nullptr;
    // The entry joins the map only after it was created successfully, so a failed pair leaves no
    // trace and can be requested again.
    if (!upDeviceData->Create(pDriver, pszVertexName, pszFragmentName, pExtraData))
        return nullptr;
    // Taken before the move, which leaves upDeviceData empty.
    CMetalGPUProgramDeviceData* pDeviceData = upDeviceData.get();
    ms_mapMetalDevicePrograms.emplace(std::move(key), std::move(upDeviceData));
    return pDeviceData;
}

bool CMetalGPUProgram::IsGPUProgramMetalDeviceDataExist(const char* pszVertexName, const char* pszFragmentName)
{
    // The null driver is not used: with creation off, the lookup returns before it would be
    // needed.
    return GetGPUProgramMetalDeviceData(nullptr, pszVertexName, pszFragmentName, false) != nullptr;
}

int CMetalGPUProgram::GetMaxSamplers2DCount() const
{
    return m_nMaxSamplers2D;
}

void CMetalGPUProgram::SetMaxSamplers2DCount(int count)
{
    m_nMaxSamplers2D = count;
}

// Rebuilds nothing; the device data and constants stay as they are.
bool CMetalGPUProgram::ReCreate()
{
    return false;
}

void CMetalGPUProgram::Use()
{
    if (m_pDriver)
        m_pDriver->SetGPUProgramToUse(this);
}

void CMetalGPUProgram::Cancel()
{
    if (m_pDriver)
        m_pDriver->SetGPUProgramToUse(nullptr);
}

void CMetalGPUProgram::Commit()
{
    if (!m_pDeviceData || !m_pDriver)
        return;
    // Without an encoder nothing is sent, but the values stay stored for a later Commit.
    std::shared_ptr<standin::gpu::RenderCommandEncoder> spEncoder = m_pDriver->GetCurrentMetalRenderCommandEncoder();
    if (!spEncoder)
        return;
    // A negative index means there is no slot to bind this stage's constants to, so the stage is
    // skipped.
    const int vertexIndex = m_pDeviceData->GetVertexFuncUniformsBindingIndex();
    if (!m_vecVertexConstants.empty() && vertexIndex >= 0)
        spEncoder->SetVertexBytes(m_vecVertexConstants.data(), m_vecVertexConstants.size(),
                                  static_cast<uint32_t>(vertexIndex));
    const int fragmentIndex = m_pDeviceData->GetFragmentFuncUniformsBindingIndex();
    if (!m_vecFragmentConstants.empty() && fragmentIndex >= 0)
        spEncoder->SetFragmentBytes(m_vecFragmentConstants.data(), m_vecFragmentConstants.size(),
                                    static_cast<uint32_t>(fragmentIndex));
}

int CMetalGPUProgram::GetAttributeLocation(const char*)
{
    // Constants are reached by name through SetConstantBufferValue, so no location is given out.
    return -1;
}

int CMetalGPUProgram::GetUniformLocation(const char*)
{
    return -1;
}

bool CMetalGPUProgram::SetVertexAttribArray(const char*, int, int, bool, int, const void*)
{
    // Attributes are not set one by one here; the layout comes from the device data's vertex
    // descriptor.
    return false;
}

int CMetalGPUProgram::SetConstantBufferValue(const char* pszName, const void* pData, size_t availableBytes)
{
    if (!m_pDeviceData || !pszName || !pData)
        return -1;
    // Both stages are written before the results are combined. Joining the calls directly with ||
    // would skip the fragment copy of a constant that both stages declare.
    const bool bVertex = WriteConstant(m_pDeviceData->GetVertexFuncContantsDefinition(), pszName, pData,
                                       availableBytes, m_vecVertexConstants);
    const bool bFragment = WriteConstant(m_pDeviceData->GetFragmentFuncContantsDefinition(), pszName, pData,
                                         availableBytes, m_vecFragmentConstants);
    return bVertex || bFragment ? 0 : -1;
}

// The single-value setters hand over one 4-byte value; the array forms hold the constant's whole size.
int CMetalGPUProgram::SetUniform1f(const char* pszName, float value)
{
    return SetConstantBufferValue(pszName, &value, sizeof(value));
}

int CMetalGPUProgram::SetUniform1i(const char* pszName, int value)
{
    // The bits are copied without conversion, so the shader's constant has to be an integer.
    return SetConstantBufferValue(pszName, &value, sizeof(value));
}

int CMetalGPUProgram::SetUniformiArrayPointer(const char* pszName, int, const int* pValues)
{
    // The count is ignored and the declared size alone decides how much is read, so the caller's
    // array must cover it: a 32-byte constant reads eight 4-byte values.
    return SetConstantBufferValue(pszName, pValues, std::numeric_limits<size_t>::max());
}

int CMetalGPUProgram::SetUniform2fvArrayPointer(const char* pszName, int, const float* pValues)
{
    return SetConstantBufferValue(pszName, pValues, std::numeric_limits<size_t>::max());
}

int CMetalGPUProgram::SetUniform3fvArrayPointer(const char* pszName, int, const float* pValues)
{
    return SetConstantBufferValue(pszName, pValues, std::numeric_limits<size_t>::max());
}

int CMetalGPUProgram::SetUniform4fvArrayPointer(const char* pszName, int, const float* pValues)
{
    return SetConstantBufferValue(pszName, pValues, std::numeric_limits<size_t>::max());
}

// Matrices go as stored (column-major); the transpose flag is not applied.
int CMetalGPUProgram::SetUniformMatrix4fPointer(const char* pszName, int, bool, const float* pValues)
{
    return SetConstantBufferValue(pszName, pValues, std::numeric_limits<size_t>::max());
}

void CMetalGPUProgram::BindFragDataLocation(const char*, int) {}

CMetalGPUProgramDeviceData* CMetalGPUProgram::GetMetalGPUProgramDeviceData() const
{
    // Null until Create has succeeded; the entry belongs to the static map, so callers must not
    // delete it.
    return m_pDeviceData;
}

std::shared_ptr<standin::gpu::Function> CMetalGPUProgram::GetMetalVertexFunction() const
{
    return m_pDeviceData ? m_pDeviceData->GetVertexFunction() : nullptr;
}

std::shared_ptr<standin::gpu::Function> CMetalGPUProgram::GetMetalFragmentFunction() const
{
    return m_pDeviceData ? m_pDeviceData->GetFragmentFunction() : nullptr;
}

const standin::gpu::VertexDescriptor* CMetalGPUProgram::GetMetalVertextDescriptor() const
{
    return m_pDeviceData ? m_pDeviceData->GetVertextDescriptor() : nullptr;
}

int CMetalGPUProgram::GetMetalVertexFuncTextureBufferStartIndex() const
{
    // This and the next three getters answer -1 for every program, so callers get no start index
    // from them.
    return -1;
}

int CMetalGPUProgram::GetMetalFragmentFuncTextureBufferStartIndex() const
{
    return -1;
}

int CMetalGPUProgram::GetMetalFuncSamplerBufferStartIndex() const
{
    return -1;
}

int CMetalGPUProgram::GetMetalFragmentFuncSamplerBufferStartIndex() const
{
    return -1;
}

int64_t CMetalGPUProgram::GetMetalDeviceProgramId() const
{
    // Programs made from the same pair of names answer the same id, because they share the entry;
    // 0 is the answer without one.
    return m_pDeviceData ? m_pDeviceData->GetInternalId() : 0;
}

} // namespace libzarn
