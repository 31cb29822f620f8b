#pragma once
// Definition values of the 3D objects: numbers of any numeric kind as floats, fixed-length number lists as
// vectors, and the model matrix that places 3D content (translation, turns about z, y and x, scale, centre).

#include <cmath>
#include <optional>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "shared/variant/CKtvVariant.h"

namespace libzarn::def3d {

constexpr float DEGREES_TO_RADIANS = 0.017453292f;

inline bool IsNumber(const CKtvVariant* value)
{
    if (!value)
        return false;
    const auto type = static_cast<int>(value->GetType());
    return type >= static_cast<int>(CKtvVariant::Type::BYTE) && type <= static_cast<int>(CKtvVariant::Type::DOUBLE);
}

inline std::optional<float> Number(const CKtvVariant* value)
{
    if (!IsNumber(value))
        return std::nullopt;
    return value->AsFloat();
}

// The n numbers of a list of exactly n numbers; nothing for any other shape.
template <int N>
inline bool NumberList(const CKtvVariant* value, float (&out)[N])
{
    if (!value || value->GetType() != CKtvVariant::Type::VECTOR || value->GetSize() != static_cast<size_t>(N))
        return false;
    float read[N];
    for (int i = 0; i < N; ++i) {
        const std::optional<float> number = Number(value->VectorAt(i));
        if (!number)
            return false;
        read[i] = *number;
    }
    for (int i = 0; i < N; ++i)
        out[i] = read[i];
    return true;
}

// M = T(position) * Rz(radians) * Ry(degreesY) * Rx(degreesX) * S(scale) * T(-centre), for column vectors; a turn
// of exactly 0 and a scale of exactly 1 are left out.
glm::mat4 ModelMatrix(const glm::vec3& position, float rotationRadians, float rotationYDegrees,
                      float rotationXDegrees, const glm::vec3& scale, const glm::vec3& centre);

} // namespace libzarn::def3d
