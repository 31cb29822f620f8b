#pragma once
// The per-window 2D renderer every display object draws through, on the window's render thread only: it batches
// quads of equal program, blend, colour mask and depth state into single draws and owns the matrix, clip and stencil stacks.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/mat4x4.hpp>

#include "framework/render/CRenderQuadBatch.h"
#include "framework/render/CVertexData2D.h"
#include "framework/render/ColorWriteMask.h"
#include "framework/render/SBlendFunc.h"
#include "framework/render/SRenderVertexData.h"
#include "framework/base/TRect.h"
#include "framework/base/TReusableStack.h"
#include "shared/text/TKtvString.h"

namespace libzarn {

class IDisplayObject;
class IGPUBufferObject;
class IGPUProgram;
class ITexture;
class IVideoDriver;

class CRenderSupport {
public:
    static constexpr int MAX_BATCH_QUADS = 2048;
    static constexpr int MAX_BATCH_VERTICES = MAX_BATCH_QUADS * 4;
    static constexpr int MAX_BATCH_INDICES = MAX_BATCH_QUADS * 6;
    static constexpr const char* STENCIL_GPU_PROGRAM_NAME = "ShaderStencilRed2D";
    // The n-th batch of a frame uploads into the buffer the n-th batch of the frame before used, up to this many
    // buffers; later batches share the last one.
    static constexpr int MAX_FRAME_VERTEX_BUFFERS = 8;

    // Every operation that needs the driver does nothing without one.
    explicit CRenderSupport(IVideoDriver* pDriver);
    // Hands the GPU buffers to the driver's deferred release.
    virtual ~CRenderSupport();

    CRenderSupport(const CRenderSupport&) = delete;
    CRenderSupport& operator=(const CRenderSupport&) = delete;

    virtual const TRect<int>& GetCurrentViewport() const;
    virtual void UpdateViewPort(const TRect<int>& viewport, bool bClamp);
    // Maps a rectangle through the projection and the viewport into target pixels; true when the result has area.
    virtual bool ConvertRectToScreenRect(const TRect<int>& rect, TRect<int>& screenRect);
    virtual int64_t GetDrawCount() const;
    virtual void IncreaseDrawCount(int count);
    // The quad index buffer, for filters that draw quads of their own; empty until the first draw.
    virtual const std::shared_ptr<IGPUBufferObject>& GetGPUIndexBuffer();
    virtual bool IsReneringSuspendedFlagSet() const;
    virtual void SetRenederingSuspendedFlag(bool bSuspended);
    virtual void InitializeVertexBuffer();
    virtual void InitializeIndexBuffer();

    // Starts a frame: model-view stack emptied and identity, draw count 0, the pending batch dropped undrawn.
    void StartRender();
    // A new batch of its own for the caller (up to 10922 quads with one program).
    std::unique_ptr<CRenderQuadBatch> CreateRenderQuadBatch() const;

    // Matrices. Pushes and pops never flush; a pop with nothing pushed keeps the current matrix.
    const glm::mat4& GetProjectionMatrix() const { return m_matProjection; }
    const glm::mat4& GetModelViewMatrix() const { return m_matModelView; }
    const glm::mat4& GetCameraMatrix() const { return m_matCamera; }
    void SetProjectionMatrix(const glm::mat4& matrix) { m_matProjection = matrix; }
    void SetCameraMatrix(const glm::mat4& matrix) { m_matCamera = matrix; }
    void PushMatrix();
    void PopMatrix();
    void PushProjectionMatrix();
    void PopProjectionMatrix();
    void PushCameraMatrix();
    void PopCameraMatrix();
    void LoadIdentity();
    void ResetMatrix();
    void TranslateMatrix(int x, int y);
    void TranslateMatrix(float x, float y);
    // Composes the matrix into the model-view so that it applies first.
    void TransformMatrix(const glm::mat4& matrix);
    void TransformMatrix(IDisplayObject* pObject);
    // Orthographic projection of the rectangle (x, y, width, height), y growing downward; flushes and re-applies
    // the scissor.
    void SetOrtho(int x, int y, int width, int height);

    // Clip rectangles in the coordinates the projection maps (stage coordinates). A rectangle narrower or lower
    // than 2 pixels is not pushed unless forced; false when nothing was pushed.
    bool PushClipRect(const TRect<int>& rect, bool bIntersect, bool bForce);
    void PopCliRect();
    void ApplyClipRect();

    // Stencil masks: false (nothing pushed, do not pop) without an object, mask texture or stencil program.
    bool PushStencilObject(IDisplayObject* pObject);
    void PopStencilObject();
    void ClearStencilBuffer(uint8_t value);

    // Batching.
    void AddQuadBatch(IDisplayObject* pObject, float parentAlpha, const std::shared_ptr<ITexture>& spTexture);
    void AddQuadBatch(const CVertexData2D& vertices, const TKtvString<char>& programName,
                      const std::shared_ptr<ITexture>& spTexture, const SBlendFunc& blend, eColorWriteMask mask,
                      bool bDepthTest);
    // Whether the batch must be drawn before a quad with this state joins it.
    bool IsCachedStateChange(const std::shared_ptr<ITexture>& spTexture, IGPUProgram* pProgram,
                             const SBlendFunc& blend, eColorWriteMask mask, bool bDepthTest) const;
    // Draws and empties the batch; always adopts the pending blend, colour mask and depth state.
    void FinishQuadBatch();

    int GetDriverType() const { return m_nDriverType; }
    // The driver everything is drawn through (null when there is none); filters draw their passes with it.
    IVideoDriver* GetVideoDriver() const { return m_pDriver; }
    // What the batch holds, for callers that inspect it.
    int GetBatchQuadCount() const { return m_nBatchQuads; }
    IGPUProgram* GetBatchGPUProgram() const { return m_pBatchProgram; }
    size_t GetBatchTextureCount() const { return m_vecBatchTextures.size(); }
    const SRenderVertexData* GetBatchVertices() const { return m_vecVertices.data(); }
    // Whether an object's quad is stored straight from its vertices (on by default); off, each is copied through a
    // scratch quad first, the plain path the direct one is checked against.
    void SetDirectQuadStores(bool bOn) { m_bDirectQuadStores = bOn; }
    size_t GetClipStackDepth() const { return m_stackClip.GetDepth(); }
    size_t GetStencilStackDepth() const { return m_stackStencil.GetDepth(); }

private:
    void ApplyScissor();
    void ApplyStencilBuffer();
    void DrawStencilQuad(IDisplayObject* pObject, ITexture& mask);
    void SetBatchVertexAttributes(IGPUProgram& program);
    // The driver's program of the name (null without a driver or program); the batch's own while it is open.
    IGPUProgram* ProgramNamed(const std::string& strName);
    // Steps shared by both AddQuadBatch forms: flush when needed, then the unit of the texture in the batch.
    int PrepareBatchFor(const std::shared_ptr<ITexture>& spTexture, IGPUProgram* pProgram);
    // Copies the quad into the batch storage with every vertex on the given unit.
    void StoreQuad(const CVertexData2D& quad, int unit);
    void DrawBatch();
    void ReleaseBatch();
    // The vertex buffer of the frame's next batch (null without a driver or when it cannot be made).
    const std::shared_ptr<IGPUBufferObject>& NextBatchVertexBuffer();
    // A dynamic vertex buffer of a full batch's size; needs the driver.
    std::shared_ptr<IGPUBufferObject> CreateBatchVertexBuffer() const;

    IVideoDriver* m_pDriver;
    TRect<int> m_rectViewport;
    int m_nDriverType = 0;
    glm::mat4 m_matProjection{1.0f};
    // On a 16-byte boundary, so that no row of the matrix every quad reads straddles two cache lines.
    alignas(16) glm::mat4 m_matModelView{1.0f};
    glm::mat4 m_matCamera{1.0f};
    TReusableStack<glm::mat4> m_stackModelView;
    TReusableStack<glm::mat4> m_stackProjection;
    TReusableStack<glm::mat4> m_stackCamera;
    TReusableStack<TRect<int>> m_stackClip;
    TReusableStack<IDisplayObject*> m_stackStencil;
    int64_t m_llDrawCount = 0;
    int m_nMaxTextureImageUnits = 0;
    IGPUProgram* m_pStencilProgram = nullptr;

    int m_nBatchQuads = 0;
    IGPUProgram* m_pBatchProgram = nullptr;
    // The name the last program found was looked up by, and whether that program takes the projection uniform
    // (programs without it expect clip-space positions).
    std::string m_strBatchProgramName;
    bool m_bBatchProgramProjects = false;
    std::vector<std::shared_ptr<ITexture>> m_vecBatchTextures;
    // Each batch texture's device texture and root texture, taken when it joined: neither changes while the batch
    // is open, and quads look them up once per batch texture rather than once per quad.
    std::vector<void*> m_vecBatchDevices;
    std::vector<ITexture*> m_vecBatchRoots;
    std::vector<int> m_vecBatchUnits;
    SBlendFunc m_blendCurrent = SBlendFunc::ALPHA_NON_PREMULTIPLIED;
    eColorWriteMask m_eMaskCurrent = COLOR_WRITE_MASK_ALL;
    bool m_bDepthTestCurrent = false;
    SBlendFunc m_blendPending = SBlendFunc::ALPHA_NON_PREMULTIPLIED;
    eColorWriteMask m_eMaskPending = COLOR_WRITE_MASK_ALL;
    bool m_bDepthTestPending = false;

    std::vector<SRenderVertexData> m_vecVertices;
    std::vector<uint16_t> m_vecIndices;
    std::shared_ptr<IGPUBufferObject> m_spVertexBuffer;
    // The buffers of a frame's second and later batches, and how many batches the frame has drawn: a batch whose
    // vertices equal those of the same batch in the frame before finds them already in its buffer.
    std::vector<std::shared_ptr<IGPUBufferObject>> m_vecMoreVertexBuffers;
    int m_nFrameBatches = 0;
    std::shared_ptr<IGPUBufferObject> m_spIndexBuffer;
    std::shared_ptr<IGPUBufferObject> m_spStencilQuadBuffer;
    SRenderVertexData m_stencilQuad[4];
    bool m_bRenderingSuspended = false;

    // Scratch quads, kept so that adding a quad or writing a mask allocates nothing.
    CVertexData2D m_quadScratch{4, false};
    bool m_bDirectQuadStores = true;
    CVertexData2D m_stencilScratch{4, false};
};

} // namespace libzarn
