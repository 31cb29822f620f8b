// The model matrix of 3D content.

#include "framework/displayobj/scene3d/Definition3DValues.h"

#include <glm/gtc/matrix_transform.hpp>

namespace libzarn::def3d {

// Each glm call multiplies on the right, so a point meets the steps in reverse: centre first,
// position last. With no turns, scale 2, centre x 1 and position x 10, a point at x 3 lands at (3
// - 1) * 2 + 10 = 14.
glm::mat4 ModelMatrix(const glm::vec3& position, float rotationRadians, float rotationYDegrees,
                      float rotationXDegrees, const glm::vec3& scale, const glm::vec3& centre)
{
    glm::mat4 m = glm::translate(glm::mat4(1.0f), position);
    if (rotationRadians != 0.0f)
        m = glm::rotate(m, rotationRadians, glm::vec3(0.0f, 0.0f, 1.0f));
    if (rotationYDegrees != 0.0f)
        m = glm::rotate(m, rotationYDegrees * DEGREES_TO_RADIANS, glm::vec3(0.0f, 1.0f, 0.0f));
    if (rotationXDegrees != 0.0f)
        m = glm::rotate(m, rotationXDegrees * DEGREES_TO_RADIANS, glm::vec3(1.0f, 0.0f, 0.0f));
    if (scale != glm::vec3(1.0f))
        m = glm::scale(m, scale);
    if (centre != glm::vec3(0.0f))
        m = glm::translate(m, -centre);
    return m;
}

} // namespace libzarn::def3d
