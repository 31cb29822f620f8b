#pragma once
// Arithmetic on display-object matrices. The 16 floats are kept in glm's storage order, but the framework reads the
// linear part by rows: x' = m0 x + m1 y + m2 z + m12, y' = m4 x + m5 y + m6 z + m13, z' = m8 x + m9 y + m10 z + m14.

#include <glm/mat4x4.hpp>
#include <glm/matrix.hpp>

namespace libzarn::displaymatrix {

// The stored float at index 0..15 (glm storage order).
inline float& At(glm::mat4& m, int i) { return m[i / 4][i % 4]; }
inline float At(const glm::mat4& m, int i) { return m[i / 4][i % 4]; }

// Applies the matrix to a point by the framework's rule.
inline glm::vec3 Apply(const glm::mat4& m, float x, float y, float z = 0.0f)
{
    return glm::vec3(At(m, 0) * x + At(m, 1) * y + At(m, 2) * z + At(m, 12),
                     At(m, 4) * x + At(m, 5) * y + At(m, 6) * z + At(m, 13),
                     At(m, 8) * x + At(m, 9) * y + At(m, 10) * z + At(m, 14));
}

// The matrix that applies inner first and then outer (the same composition the render support uses when it
// multiplies an object's matrix into the model-view).
inline glm::mat4 Compose(const glm::mat4& outer, const glm::mat4& inner)
{
    glm::mat4 r = outer;
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            float sum = 0.0f;
            for (int k = 0; k < 3; ++k)
                sum += At(outer, 4 * i + k) * At(inner, 4 * k + j);
            At(r, 4 * i + j) = sum;
        }
        float t = At(outer, 12 + i);
        for (int k = 0; k < 3; ++k)
            t += At(outer, 4 * i + k) * At(inner, 12 + k);
        At(r, 12 + i) = t;
    }
    return r;
}

// The inverse mapping. The stored linear part is the transpose of what glm would read, so it is turned into a
// proper glm matrix, inverted there and turned back; for matrices whose linear part is symmetric (scales and
// translations only) this is the same as glm's inverse of the stored floats.
inline glm::mat4 Inverse(const glm::mat4& m)
{
    glm::mat4 proper(1.0f);
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c)
            proper[c][r] = At(m, 4 * r + c);
        proper[3][r] = At(m, 12 + r);
    }
    const glm::mat4 inv = glm::inverse(proper);
    glm::mat4 out(1.0f);
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c)
            At(out, 4 * r + c) = inv[c][r];
        At(out, 12 + r) = inv[3][r];
    }
    return out;
}

} // namespace libzarn::displaymatrix
