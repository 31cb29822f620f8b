#pragma once
// The in-memory test driver with a record of everything drawing code asks of it: a log line per state change and,
// per indexed draw, the program, bound textures, vertices and the render state in force at that moment.

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "framework/render/SRenderVertexData.h"
#include "framework/tests/render/support/CRecordingGPUProgram.h"
#include "framework/tests/render/support/CTestGPUBufferObject.h"
#include "framework/tests/render/support/CTestVideoDriver.h"

namespace libzarn::test {

class CRecordingVideoDriver : public CTestVideoDriver {
public:
    struct SStencilState {
        bool bTest = false;
        eVideoDriverTestFunc function = VIDEO_DRIVER_TEST_FUNC_ALWAYS;
        int reference = 0;
        unsigned int compareMask = 0;
        unsigned int writeMask = 0xFFu;
        eVideoDriverTestOperation pass = VIDEO_DRIVER_TEST_OPERATION_KEEP;
        bool bColorWrites = true;
        bool bDepthWrites = true;
    };
    struct SDraw {
        CRecordingGPUProgram* pProgram = nullptr;
        unsigned long indexCount = 0;
        std::vector<uint16_t> vecIndices;
        // The vertices the indices address, read from the bound vertex buffer.
        std::vector<SRenderVertexData> vecVertices;
        std::map<int, void*> mapTextures;
        SBlendFunc blend;
        eColorWriteMask colorMask = COLOR_WRITE_MASK_ALL;
        bool bDepthTest = false;
        std::optional<TRect<int>> scissor;
        SStencilState stencil;
    };

    // The test driver's own type, for which no built-in definition builds: tests add the programs they draw with.
    explicit CRecordingVideoDriver(bool bDepthZeroOne = true);

    using CTestVideoDriver::DrawTriangleElements;
    using CTestVideoDriver::SetActiveTexture;
    using CTestVideoDriver::SetBlending;

    // Builds the cache and adds a recording program under the name; uniforms lists those the program has.
    CRecordingGPUProgram* AddProgram(const std::string& strName, int maxSamplers = 1,
                                     std::set<std::string> uniforms = {});
    // A device texture of the size (its pixels are not used).
    std::shared_ptr<ITexture> MakeTexture(int width, int height);

    bool IsDepthZeroOne() const override { return m_bDepthZeroOne; }
    bool SetActiveTexture(void* pDeviceTexture, int slot) override;
    void SetScissorRectangle(const TRect<int>* pRectangle) override;
    void SetViewPort(const TRect<int>& viewport, bool bClamp) override;
    std::shared_ptr<IGPUBufferObject> CreateGPUBufferObject(void* pData, IGPUBufferObject::eBufferType type,
                                                            IGPUBufferObject::eBufferUsage usage, int length,
                                                            unsigned int valueA, unsigned int valueB) override;
    void DrawTriangleElements(unsigned long count, unsigned short* pIndices) override;
    void EnableDepthTest(bool bEnabled) override;
    void EnableStencilTest(bool bEnabled) override;
    void EnableColorMask(bool bRed, bool bGreen, bool bBlue, bool bAlpha) override;
    void EnableDepthMask(bool bEnabled) override;
    void SetStencilMask(unsigned int mask) override;
    void SetStencilFunc(eVideoDriverTestFunc function, int reference, unsigned int mask) override;
    void SetStencilOperation(eVideoDriverTestOperation stencilFail, eVideoDriverTestOperation depthFail,
                             eVideoDriverTestOperation pass) override;
    void SetBlending(const SBlendFunc& blendFunc) override;
    void SetColorWriteMask(eColorWriteMask mask) override;
    void ClearStencilBuffer(unsigned char value) override;

    // Called by the recording programs and buffers.
    void Log(const std::string& line) { m_vecLog.push_back(line); }
    void SetCurrentProgram(CRecordingGPUProgram* pProgram) { m_pCurrentProgram = pProgram; }
    void SetBoundBuffer(IGPUBufferObject::eBufferType type, CTestGPUBufferObject* pBuffer);

    const std::vector<std::string>& GetLog() const { return m_vecLog; }
    const std::vector<SDraw>& GetDraws() const { return m_vecDraws; }
    void ClearRecords()
    {
        m_vecLog.clear();
        m_vecDraws.clear();
    }
    const std::vector<std::shared_ptr<CTestGPUBufferObject>>& GetCreatedBuffers() const { return m_vecBuffers; }
    const std::optional<TRect<int>>& GetScissor() const { return m_scissor; }
    const TRect<int>& GetViewport() const { return m_rectViewport; }
    const SStencilState& GetStencilState() const { return m_stencil; }

private:
    bool m_bDepthZeroOne;
    std::vector<std::string> m_vecLog;
    std::vector<SDraw> m_vecDraws;
    std::vector<std::shared_ptr<CTestGPUBufferObject>> m_vecBuffers;
    CRecordingGPUProgram* m_pCurrentProgram = nullptr;
    CTestGPUBufferObject* m_pBoundVertexBuffer = nullptr;
    CTestGPUBufferObject* m_pBoundIndexBuffer = nullptr;
    std::map<int, void*> m_mapBoundTextures;
    std::optional<TRect<int>> m_scissor;
    SStencilState m_stencil;
    SBlendFunc m_blend = SBlendFunc::ALPHA_NON_PREMULTIPLIED;
    eColorWriteMask m_colorMask = COLOR_WRITE_MASK_ALL;
    bool m_bDepthTestOn = false;
};

} // namespace libzarn::test
