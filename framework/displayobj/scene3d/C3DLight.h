#pragma once
// A point light of the 3D objects: a position and ambient, diffuse and specular colours as floats in 0..1.
// A plain record; a definition map sets it ("pos", "colorAmbient", "colorDiffuse", "colorSpecular").

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "shared/variant/CKtvVariant.h"

namespace libzarn {

class C3DLight {
public:
    C3DLight() = default;
    C3DLight(const C3DLight&) = default;
    C3DLight& operator=(const C3DLight&) = default;
    virtual ~C3DLight() = default;

    virtual const glm::vec3& GetPosition() const { return m_vecPosition; }
    virtual void SetPosition(float x, float y, float z) { SetPosition(glm::vec3(x, y, z)); }
    virtual void SetPosition(const glm::vec3& position) { m_vecPosition = position; }
    virtual const glm::vec4& GetAmbientColor() const { return m_colorAmbient; }
    virtual const glm::vec4& GetDiffuseColor() const { return m_colorDiffuse; }
    virtual const glm::vec4& GetSpecularColor() const { return m_colorSpecular; }
    // Reads the keys of a map; values of the wrong shape are skipped key by key, anything but a map is ignored.
    virtual void SetPropertiesAsVariant(const CKtvVariant& definition);

private:
    glm::vec3 m_vecPosition{0.0f, 0.0f, 0.0f};
    glm::vec4 m_colorAmbient{0.5f, 0.5f, 0.5f, 1.0f};
    glm::vec4 m_colorDiffuse{1.0f, 1.0f, 1.0f, 1.0f};
    glm::vec4 m_colorSpecular{1.0f, 1.0f, 1.0f, 1.0f};
};

} // namespace libzarn
