#pragma once
// The camera of a 3D scene: position, target and up give a right-handed look-at view matrix, rebuilt on the first
// read after a change. A camera with no defined view (position on the target, up along the view) keeps its last one.

#include <cstdint>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "shared/variant/CKtvVariant.h"

namespace libzarn {

class C3DCamera {
public:
    enum eCameraType : int32_t { CAMERA_TYPE_TARGET = 0, CAMERA_TYPE_ORBITAL = 1 };

    C3DCamera() = default;
    C3DCamera(const C3DCamera&) = default;
    C3DCamera& operator=(const C3DCamera&) = default;
    virtual ~C3DCamera() = default;

    virtual const glm::vec3& GetPosition() const { return m_vecPosition; }
    virtual void SetPosition(float x, float y, float z) { SetPosition(glm::vec3(x, y, z)); }
    virtual void SetPosition(const glm::vec3& position);
    virtual const glm::vec3& GetTarget() const { return m_vecTarget; }
    virtual void SetTarget(float x, float y, float z) { SetTarget(glm::vec3(x, y, z)); }
    virtual void SetTarget(const glm::vec3& target);
    virtual const glm::vec3& GetUp() const { return m_vecUp; }
    virtual float GetPitch() const { return m_fPitch; }
    virtual float GetYaw() const { return m_fYaw; }
    virtual float GetRoll() const { return m_fRoll; }
    // Stored only (they mark the view as changed but do not turn it).
    virtual void SetPitch(float degrees);
    virtual void SetYaw(float degrees);
    virtual void SetRoll(float degrees);
    virtual const glm::mat4& GetViewMatrix();
    // "pos", "target" and "cameraType"; with "orbital" also "rotX", "rotY", "rotZ" and "radius", then the orbit.
    virtual void SetPropertiesAsVariant(const CKtvVariant& definition);
    virtual void UpdateViewMatrix();

    eCameraType GetCameraType() const { return m_eType; }
    bool IsViewMatrixDirty() const { return m_bDirty; }

private:
    void ApplyOrbit();

    eCameraType m_eType = CAMERA_TYPE_TARGET;
    glm::vec3 m_vecPosition{0.0f, 0.0f, 1.0f};
    glm::vec3 m_vecTarget{0.0f, 0.0f, 0.0f};
    glm::vec3 m_vecUp{0.0f, 1.0f, 0.0f};
    glm::mat4 m_matView{1.0f};
    float m_fPitch = 0.0f;
    float m_fYaw = 0.0f;
    float m_fRoll = 0.0f;
    float m_fOrbitRotX = 0.0f;
    float m_fOrbitRotY = 0.0f;
    float m_fOrbitRotZ = 0.0f;
    float m_fOrbitRadius = 100.0f;
    bool m_bDirty = true;
};

} // namespace libzarn
