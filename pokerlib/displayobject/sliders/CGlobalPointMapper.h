#pragma once
// Maps stage points into an object's own coordinates as the object's GlobalCoordinatesToLocal does, keeping the
// inverse of the last global matrix: a drag over an object that stays put inverts its matrix once.

#include <glm/mat4x4.hpp>

#include "framework/base/TPoint.h"

namespace libzarn {
class CDisplayObject;
}

namespace ktvpokerlib {

class CGlobalPointMapper {
public:
    // The point in the object's coordinates, the same as object.GlobalCoordinatesToLocal(global).
    libzarn::TPoint<int> ToLocal(libzarn::CDisplayObject& object, const libzarn::TPoint<int>& global);
    // The same mapping for an object whose global matrix is given.
    libzarn::TPoint<int> ToLocal(const glm::mat4& global, const libzarn::TPoint<int>& point);

private:
    bool m_bKnown = false;
    glm::mat4 m_matGlobal{1.0f};
    glm::mat4 m_matInverse{1.0f};
};

} // namespace ktvpokerlib
