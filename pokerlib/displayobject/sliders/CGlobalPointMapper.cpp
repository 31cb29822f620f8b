// The stage-to-object point mapping with the inverse of the last global matrix kept.
#include "pokerlib/displayobject/sliders/CGlobalPointMapper.h"

#include "framework/base/FloatToInt.h"
#include "framework/displayobj/CDisplayObject.h"
#include "framework/displayobj/DisplayObjectMatrix.h"
#include "framework/stage/IStage.h"

namespace ktvpokerlib {

// The object's matrix up to its stage is built anew on each call, so a moved object is noticed;
// the overload below saves the inversion alone.
libzarn::TPoint<int> CGlobalPointMapper::ToLocal(libzarn::CDisplayObject& object, const libzarn::TPoint<int>& global)
{
    glm::mat4 m;
    object.CalculateTransformationMatrix(object.GetStage(), m);
    return ToLocal(m, global);
}

libzarn::TPoint<int> CGlobalPointMapper::ToLocal(const glm::mat4& global, const libzarn::TPoint<int>& point)
{
    // Matrices are compared element by element, so the slightest change brings a new inverse. A
    // matrix holding NaN never equals itself and is inverted on each call.
    if (!m_bKnown || global != m_matGlobal) {
        m_matGlobal = global;
        m_matInverse = libzarn::displaymatrix::Inverse(global);
        m_bKnown = true;
    }
    const glm::vec3 p =
        libzarn::displaymatrix::Apply(m_matInverse, static_cast<float>(point.x), static_cast<float>(point.y));
    return libzarn::TPoint<int>(libzarn::TruncateFloatToInt(p.x), libzarn::TruncateFloatToInt(p.y));
}

} // namespace ktvpokerlib
