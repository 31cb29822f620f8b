// The 3D scene: its perspective, definition keys, measure and layout, and the drawing of its children.

#include "framework/displayobj/scene3d/C3DSceneDisplayObject.h"

#include <algorithm>
#include <cmath>
#include <new>

#include <glm/gtc/matrix_transform.hpp>

#include "framework/displayobj/scene3d/Definition3DValues.h"
#include "framework/displayobj/DisplayObjectMatrix.h"
#include "framework/render/CRenderSupport.h"
#include "framework/render/IVideoDriver.h"

namespace libzarn {

namespace {

// Draws child objects through a perspective camera inside the 2D tree. Setters and definition keys
// only store values and mark the projection dirty; Render rebuilds it at the next draw. Render
// then swaps the viewport, projection, camera and depth test on the shared render support and
// driver, draws the children and puts the earlier state back. What is changed must be restored on
// the same path, or whatever is drawn afterwards inherits the 3D state.
constexpr int MEASURE_SIZE_MASK = 0x3FFFFFFF;

bool IsFinite(const glm::mat4& m)
{
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r)
            if (!std::isfinite(m[c][r]))
                return false;
    return true;
}

} // namespace

std::shared_ptr<C3DSceneDisplayObject> C3DSceneDisplayObject::Create()
{
    // The protected constructor rules out make_shared; a failed allocation gives an empty pointer.
    C3DSceneDisplayObject* scene = new (std::nothrow) C3DSceneDisplayObject();
    if (!scene)
        return {};
    return std::shared_ptr<C3DSceneDisplayObject>(scene);
}

std::shared_ptr<IDisplayObject> C3DSceneDisplayObject::CreateWithInit(const CKtvVariant& definition)
{
    std::shared_ptr<C3DSceneDisplayObject> scene = Create();
    // Anything but a map leaves the scene with its defaults.
    if (scene && definition.GetType() == CKtvVariant::Type::MAP)
        scene->SetPropertiesAsVariant(definition);
    return scene;
}

C3DSceneDisplayObject::C3DSceneDisplayObject()
{
    // Render switches the driver to this value while the children draw.
    m_bDepthTestEnabled = true;
}

C3DSceneDisplayObject::~C3DSceneDisplayObject() = default;

void C3DSceneDisplayObject::SetSize(const TSize<int>& size)
{
    CDisplayObject::SetSize(size);
    // The aspect ratio depends on the size, so each way of setting it marks the projection.
    m_bProjectionDirty = true;
}

void C3DSceneDisplayObject::SetSize(int width, int height)
{
    // Goes through the other overload, which marks the projection.
    SetSize(TSize<int>(width, height));
}

void C3DSceneDisplayObject::SetWidth(int width)
{
    CDisplayObject::SetWidth(width);
    m_bProjectionDirty = true;
}

void C3DSceneDisplayObject::SetHeight(int height)
{
    CDisplayObject::SetHeight(height);
    m_bProjectionDirty = true;
}

// Stores any value, even one outside 0 to 180; UpdateProjectionMatrix decides whether it can be
// used. Degrees and radians are written together because the check reads the first and the matrix
// the second: 90 is stored with about 1.5708.
void C3DSceneDisplayObject::SetFOVDegrees(float degrees)
{
    if (degrees == m_fFOVDegrees)
        return;
    m_fFOVDegrees = degrees;
    m_fFOVRadians = degrees * def3d::DEGREES_TO_RADIANS;
    m_bProjectionDirty = true;
}

void C3DSceneDisplayObject::SetZNearPlane(float plane)
{
    if (plane == m_fZNear)
        return;
    m_fZNear = plane;
    m_bProjectionDirty = true;
}

void C3DSceneDisplayObject::SetZFarPlane(float plane)
{
    if (plane == m_fZFar)
        return;
    m_fZFar = plane;
    m_bProjectionDirty = true;
}

void C3DSceneDisplayObject::SetPropertiesAsVariant(const CKtvVariant& definition)
{
    CDisplayObject::SetPropertiesAsVariant(definition);
    if (definition.GetType() != CKtvVariant::Type::MAP)
        return;
    if (const auto fov = def3d::Number(definition.GetFromMap("fov")))
        SetFOVDegrees(*fov);
    float planes[2];
    // Read before the single keys, so these win: "zPlane" of 1 and 500 with "zFar" of 2000 gives
    // planes 1 and 2000.
    if (def3d::NumberList(definition.GetFromMap("zPlane"), planes)) {
        SetZNearPlane(planes[0]);
        SetZFarPlane(planes[1]);
    }
    if (const auto plane = def3d::Number(definition.GetFromMap("zNear")))
        SetZNearPlane(*plane);
    if (const auto plane = def3d::Number(definition.GetFromMap("zFar")))
        SetZFarPlane(*plane);
    if (const CKtvVariant* camera = definition.GetFromMap("camera"))
        m_camera.SetPropertiesAsVariant(*camera);
    if (const CKtvVariant* flag = definition.GetFromMap("setViewport");
        flag && flag->GetType() == CKtvVariant::Type::BOOL)
        m_bSetViewport = flag->AsBool();
}

void* C3DSceneDisplayObject::QueryInterface(eDisplayObjectInterfaces id)
{
    // Cast to the interface first, since the I3DScene part may lie at another address than the
    // object; the caller must cast the void* back to I3DScene*.
    if (id == DISPLAY_OBJECT_INTERFACE_3D_SCENE)
        return static_cast<I3DScene*>(this);
    return CDisplayObject::QueryInterface(id);
}

void C3DSceneDisplayObject::OnLayout(bool, int, int, int, int)
{
    CDisplayObject::ResetLayoutRequestFlags();
    m_bProjectionDirty = true;
    Invalidate(true);
}

void C3DSceneDisplayObject::OnMeasure(int widthSpec, int heightSpec)
{
    // The mask drops the two highest bits of the spec and keeps the size: 0x40000064 gives 100,
    // which a minimum width of 150 raises to 150.
    const int width = std::max(GetMinimumWidth(), widthSpec & MEASURE_SIZE_MASK);
    const int height = std::max(GetMinimumHeight(), heightSpec & MEASURE_SIZE_MASK);
    SetMeasuredDimension(width, height);
}

void C3DSceneDisplayObject::UpdateProjectionMatrix(bool depthZeroOne)
{
    // Cleared even when the build is refused below, so unusable values are not tried again at each
    // frame but only after the next change.
    m_bProjectionDirty = false;
    // An undefined perspective keeps the last one rather than drawing through infinities.
    if (m_size.width <= 0 || m_size.height <= 0)
        return;
    // The range test is written as a negation so that a NaN field of view is refused too.
    if (!(m_fFOVDegrees > 0.0f && m_fFOVDegrees < 180.0f) || !std::isfinite(m_fZNear) || !std::isfinite(m_fZFar) ||
        m_fZNear == m_fZFar)
        return;
    // Both sides are converted before dividing: 800 by 600 gives 1.333, where integers would give
    // 1.
    const float aspect = static_cast<float>(m_size.width) / static_cast<float>(m_size.height);
    // The two forms map depth to 0..1 or to -1..1; the driver's convention decides which one fits.
    const glm::mat4 projection = depthZeroOne ? glm::perspectiveRH_ZO(m_fFOVRadians, aspect, m_fZNear, m_fZFar)
                                              : glm::perspectiveRH_NO(m_fFOVRadians, aspect, m_fZNear, m_fZFar);
    // A last check for inputs that pass the tests above but still overflow in the matrix.
    if (IsFinite(projection))
        m_matProjection = projection;
}

bool C3DSceneDisplayObject::ApplyViewport(CRenderSupport* support)
{
    if (!m_bSetViewport || m_size.width <= 0 || m_size.height <= 0)
        return false;
    // The model-view already carries the scene's own placement: its rectangle is mapped from its own origin.
    const glm::mat4& mv = support->GetModelViewMatrix();
    const glm::vec3 topLeft = displaymatrix::Apply(mv, 0.0f, 0.0f);
    const glm::vec3 bottomRight =
        displaymatrix::Apply(mv, static_cast<float>(m_size.width), static_cast<float>(m_size.height));
    const float coords[4] = {topLeft.x, topLeft.y, bottomRight.x, bottomRight.y};
    // The limit of 1e9 keeps the casts below within int, as converting a float outside its range
    // is undefined. The casts cut towards zero, so 10.7 becomes 10.
    for (float c : coords)
        if (!std::isfinite(c) || std::fabs(c) > 1e9f)
            return false;
    TRect<int> rect(static_cast<int>(topLeft.x), static_cast<int>(topLeft.y), static_cast<int>(bottomRight.x),
                    static_cast<int>(bottomRight.y));
    // Converts in place; without a screen rectangle the viewport stays as it is and the caller has
    // nothing to restore.
    if (!support->ConvertRectToScreenRect(rect, rect))
        return false;
    support->UpdateViewPort(rect, false);
    return true;
}

void C3DSceneDisplayObject::RenderChildren(CRenderSupport* support, float alpha)
{
    SortAllChildren();
    // Taken after the sort and before the loop, so children added while drawing wait for the next
    // frame. The second bound in the loop covers a list that shrinks meanwhile.
    const size_t count = m_uChildrenCount;
    for (size_t i = 0; i < count && i < m_vecChildren.size(); ++i) {
        // A copy of the pointer keeps the child alive if its own Render removes it from the scene.
        const std::shared_ptr<IDisplayObject> child = m_vecChildren[i];
        if (child && child->HasVisibleArea())
            child->Render(support, alpha);
    }
}

void C3DSceneDisplayObject::Render(CRenderSupport* support, float parentAlpha)
{
    if (!support || parentAlpha == 0.0f)
        return;
    if (!m_pVideoDriver) {
        m_pVideoDriver = support->GetVideoDriver();
        if (!m_pVideoDriver)
            return;
        // Asked once, together with the driver, and reused for each rebuild of the projection.
        m_bDepthZeroOne = m_pVideoDriver->IsDepthZeroOne();
    }
    // Earlier quads must be drawn before the viewport and matrices change under them.
    support->FinishQuadBatch();
    const TRect<int> savedViewport = support->GetCurrentViewport();
    // Runs while the support still carries the outer matrices, since the scene's rectangle belongs
    // to the 2D tree.
    const bool viewportChanged = ApplyViewport(support);

    // The push saves the outer projection, so replacing it below is undone by the matching pop.
    support->PushProjectionMatrix();
    if (m_bProjectionDirty)
        UpdateProjectionMatrix(m_bDepthZeroOne);
    support->SetProjectionMatrix(m_matProjection);
    support->PushCameraMatrix();
    support->SetCameraMatrix(m_camera.GetViewMatrix());

    // Remembered so that the driver is switched only when the scene differs, and switched back
    // under the same condition.
    const bool savedDepthTest = m_pVideoDriver->IsDepthTestEnabled();
    if (savedDepthTest != m_bDepthTestEnabled)
        m_pVideoDriver->EnableDepthTest(m_bDepthTestEnabled);
    RenderChildren(support, parentAlpha);
    if (savedDepthTest != m_bDepthTestEnabled)
        m_pVideoDriver->EnableDepthTest(savedDepthTest);

    // Popped in the reverse order of the pushes.
    support->PopCameraMatrix();
    support->PopProjectionMatrix();
    if (viewportChanged)
        support->UpdateViewPort(savedViewport, true);
}

} // namespace libzarn
