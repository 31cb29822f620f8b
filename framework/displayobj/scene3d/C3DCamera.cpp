// The camera's setters, view matrix and definition keys.

#include "framework/displayobj/scene3d/C3DCamera.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "framework/displayobj/scene3d/Definition3DValues.h"

namespace libzarn {

namespace {

bool IsFinite(const glm::mat4& m)
{
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r)
            if (!std::isfinite(m[c][r]))
                return false;
    return true;
}

} // namespace

// Marks the view as outdated without computing it, so several setters in a row cost one matrix
// update at the next read.
void C3DCamera::SetPosition(const glm::vec3& position)
{
    m_vecPosition = position;
    m_bDirty = true;
}

void C3DCamera::SetTarget(const glm::vec3& target)
{
    m_vecTarget = target;
    m_bDirty = true;
}

// An unchanged angle keeps the cached view valid. NaN differs from everything, itself included, so
// it marks the view outdated each time.
void C3DCamera::SetPitch(float degrees)
{
    if (degrees != m_fPitch) {
        m_fPitch = degrees;
        m_bDirty = true;
    }
}

void C3DCamera::SetYaw(float degrees)
{
    if (degrees != m_fYaw) {
        m_fYaw = degrees;
        m_bDirty = true;
    }
}

void C3DCamera::SetRoll(float degrees)
{
    if (degrees != m_fRoll) {
        m_fRoll = degrees;
        m_bDirty = true;
    }
}

// The reference is to the camera's own matrix, so its contents can change with a later call.
const glm::mat4& C3DCamera::GetViewMatrix()
{
    UpdateViewMatrix();
    return m_matView;
}

void C3DCamera::UpdateViewMatrix()
{
    if (!m_bDirty)
        return;
    // Cleared before the checks, so an unusable setup is not tried again on each read but only
    // after another change.
    m_bDirty = false;
    // The view is undefined when the eye sits on the target or looks along the up vector: the last one stays.
    const glm::vec3 forward = m_vecTarget - m_vecPosition;
    const float length = glm::length(forward);
    // Written as a negated comparison so that NaN is refused too.
    if (!(length > 0.0f) || !std::isfinite(length))
        return;
    const glm::vec3 side = glm::cross(forward / length, m_vecUp);
    const float sideLength = glm::length(side);
    // The cross product's length is the up vector's length times the sine of its angle to the view
    // direction. Looking along (0,1,0) with the same up gives 0 and is refused, as is a zero up
    // vector.
    if (!(sideLength > 1e-6f * std::max(1.0f, glm::length(m_vecUp))) || !std::isfinite(sideLength))
        return;
    const glm::mat4 view = glm::lookAtRH(m_vecPosition, m_vecTarget, m_vecUp);
    if (IsFinite(view))
        m_matView = view;
}

// Keys left out keep their earlier values. The target is read before the orbit is applied because
// the orbit position is measured from it; with a positive radius that position replaces "pos".
void C3DCamera::SetPropertiesAsVariant(const CKtvVariant& definition)
{
    if (definition.GetType() != CKtvVariant::Type::MAP)
        return;
    float vector[3];
    if (def3d::NumberList(definition.GetFromMap("pos"), vector))
        SetPosition(vector[0], vector[1], vector[2]);
    if (def3d::NumberList(definition.GetFromMap("target"), vector))
        SetTarget(vector[0], vector[1], vector[2]);
    const CKtvVariant* type = definition.GetFromMap("cameraType");
    if (!type || type->GetType() != CKtvVariant::Type::STRING)
        return;
    if (type->AsString() != "orbital") {
        m_eType = CAMERA_TYPE_TARGET;
        return;
    }
    m_eType = CAMERA_TYPE_ORBITAL;
    if (const auto value = def3d::Number(definition.GetFromMap("rotX")))
        m_fOrbitRotX = *value;
    if (const auto value = def3d::Number(definition.GetFromMap("rotY")))
        m_fOrbitRotY = *value;
    if (const auto value = def3d::Number(definition.GetFromMap("rotZ")))
        m_fOrbitRotZ = *value;
    if (const auto value = def3d::Number(definition.GetFromMap("radius")))
        m_fOrbitRadius = *value;
    ApplyOrbit();
}

// Turns the up vector about the z axis: at 90 degrees (0,1,0) becomes (-1,0,0). A radius of zero
// or less leaves the position alone.
void C3DCamera::ApplyOrbit()
{
    const float a = m_fOrbitRotZ * def3d::DEGREES_TO_RADIANS;
    const glm::vec3 up = m_vecUp;
    m_vecUp = glm::vec3(up.x * std::cos(a) - up.y * std::sin(a), up.x * std::sin(a) + up.y * std::cos(a), up.z);
    m_bDirty = true;
    if (m_fOrbitRadius > 0.0f) {
        const float x = m_fOrbitRotX * def3d::DEGREES_TO_RADIANS;
        const float y = m_fOrbitRotY * def3d::DEGREES_TO_RADIANS;
        // A unit vector: rotX tilts away from +z and rotY turns about z. With both at 0 and radius
        // 5 the camera sits 5 above the target in z; rotX 90 puts it at +5 in y.
        const glm::vec3 offset(std::sin(y) * std::sin(x), std::cos(y) * std::sin(x), std::cos(x));
        const glm::vec3 position = m_vecTarget + m_fOrbitRadius * offset;
        SetPosition(position.x, position.y, position.z);
    }
}

} // namespace libzarn
