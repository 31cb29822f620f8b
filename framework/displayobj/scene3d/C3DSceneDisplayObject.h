#pragma once
// A perspective 3D space inside the 2D tree: while its children draw, the render support carries the scene's
// perspective projection and its camera's view, the viewport is narrowed to the scene and its depth test applies.

#include <memory>

#include <glm/mat4x4.hpp>

#include "framework/displayobj/scene3d/C3DCamera.h"
#include "framework/displayobj/CDisplayObject.h"
#include "framework/displayobj/scene3d/I3DScene.h"

namespace libzarn {

class IVideoDriver;

class C3DSceneDisplayObject : public CDisplayObject, public I3DScene {
public:
    static std::shared_ptr<C3DSceneDisplayObject> Create();
    static std::shared_ptr<IDisplayObject> CreateWithInit(const CKtvVariant& definition);

    ~C3DSceneDisplayObject() override;

    void SetSize(const TSize<int>& size) override;
    void SetSize(int width, int height) override;
    void SetWidth(int width) override;
    void SetHeight(int height) override;
    // "fov", "zPlane", "zNear", "zFar", "camera" and "setViewport" after the common keys.
    void SetPropertiesAsVariant(const CKtvVariant& definition) override;
    void* QueryInterface(eDisplayObjectInterfaces id) override;
    // Children place themselves in 3D: the layout pass only marks the projection for a rebuild.
    void OnLayout(bool changed, int left, int top, int right, int bottom) override;
    void OnMeasure(int widthSpec, int heightSpec) override;
    void Render(CRenderSupport* support, float parentAlpha) override;

    // I3DScene
    float GetFOVDegress() const override { return m_fFOVDegrees; }
    void SetFOVDegrees(float degrees) override;
    float GetZNearPlane() const override { return m_fZNear; }
    void SetZNearPlane(float plane) override;
    float GetZFarPlane() const override { return m_fZFar; }
    void SetZFarPlane(float plane) override;

    virtual C3DCamera& GetCamera() { return m_camera; }

    float GetFOVRadians() const { return m_fFOVRadians; }
    bool GetSetViewport() const { return m_bSetViewport; }
    bool IsProjectionDirty() const { return m_bProjectionDirty; }
    // The projection last built (identity before the first valid one).
    const glm::mat4& GetProjectionMatrix() const { return m_matProjection; }
    // Rebuilds the projection for the given depth range; an undefined one (no area, near on far, a field of view
    // outside 0..180 degrees) keeps the last.
    void UpdateProjectionMatrix(bool depthZeroOne);

protected:
    C3DSceneDisplayObject();

private:
    // Narrows the viewport to the scene's rectangle on screen; true when it was changed.
    bool ApplyViewport(CRenderSupport* support);
    void RenderChildren(CRenderSupport* support, float alpha);

    IVideoDriver* m_pVideoDriver = nullptr;
    bool m_bDepthZeroOne = false;
    glm::mat4 m_matProjection{1.0f};
    C3DCamera m_camera;
    float m_fZNear = 0.1f;
    float m_fZFar = 1000.0f;
    float m_fFOVDegrees = 45.0f;
    float m_fFOVRadians = 0.7853982f;
    bool m_bSetViewport = true;
    bool m_bProjectionDirty = true;
};

} // namespace libzarn
