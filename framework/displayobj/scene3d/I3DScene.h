#pragma once
// The 3D scene interface of a display object (QueryInterface value 18): the perspective's field of view in degrees
// and its near and far planes.

namespace libzarn {

class I3DScene {
public:
    virtual ~I3DScene() = default;

    virtual float GetFOVDegress() const = 0;
    virtual void SetFOVDegrees(float degrees) = 0;
    virtual float GetZNearPlane() const = 0;
    virtual void SetZNearPlane(float plane) = 0;
    virtual float GetZFarPlane() const = 0;
    virtual void SetZFarPlane(float plane) = 0;
};

} // namespace libzarn
