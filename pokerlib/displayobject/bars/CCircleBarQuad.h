#pragma once
// The GPU side the circle progress bars share: four 44-byte vertex records with helper points placing the quad in
// a centred square (y up), one dynamic vertex buffer made at the first draw and refilled after, and the draw itself.

#include <functional>
#include <memory>
#include <string>

#include "framework/render/CVertexData2D.h"

namespace libzarn {
class CRenderSupport;
class CVideoDriverHandle;
class IDisplayObject;
class IGPUBufferObject;
class IGPUProgram;
class IVideoDriver;
} // namespace libzarn

namespace ktvpokerlib {

class CCircleBarQuad {
public:
    // Position x, y, z; colour r, g, b, a; texture u, v; helper point x, y.
    struct SVertex {
        float x = 0.0f, y = 0.0f, z = 0.0f;
        float r = 1.0f, g = 1.0f, b = 1.0f, a = 1.0f;
        float u = 0.0f, v = 0.0f;
        float hx = 0.0f, hy = 0.0f;
    };
    static constexpr int STRIDE = 44;
    static constexpr int COLOR_OFFSET = 12;
    static constexpr int TEX_COORD_OFFSET = 28;
    static constexpr int HELPER_OFFSET = 36;

    CCircleBarQuad();
    // The vertex buffer goes to the driver's deferred release while that driver lives.
    ~CCircleBarQuad();
    CCircleBarQuad(const CCircleBarQuad&) = delete;
    CCircleBarQuad& operator=(const CCircleBarQuad&) = delete;

    // The driver of the support (taken the first time) and the program of that name (fetched until found).
    libzarn::IVideoDriver* Driver(libzarn::CRenderSupport& support);
    libzarn::IGPUProgram* Program(libzarn::CRenderSupport& support, const std::string& name);
    // The object's quad transformed by the support's model-view and projection matrices, alpha scaled by alpha.
    void Fill(libzarn::IDisplayObject& object, libzarn::CRenderSupport& support, float alpha);
    // Binds the buffers, blends with source alpha, declares the attributes, lets setUniforms set the program's
    // constants, then commits and draws the two triangles. The program must be in use; false when nothing was drawn.
    bool Draw(libzarn::CRenderSupport& support, libzarn::IGPUProgram& program,
              const std::function<void(libzarn::IGPUProgram&)>& setUniforms);

    const SVertex* Vertices() const { return m_aVertices; }

private:
    SVertex m_aVertices[4];
    libzarn::CVertexData2D m_copy{4, false};
    libzarn::IVideoDriver* m_pDriver = nullptr;
    std::shared_ptr<libzarn::CVideoDriverHandle> m_spDriverHandle;
    libzarn::IGPUProgram* m_pProgram = nullptr;
    std::shared_ptr<libzarn::IGPUBufferObject> m_spVertexBuffer;
};

static_assert(sizeof(CCircleBarQuad::SVertex) == CCircleBarQuad::STRIDE);

} // namespace ktvpokerlib
