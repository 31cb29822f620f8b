#pragma once
// The 3D object interface of a display object (QueryInterface value 19): the texture its meshes are drawn with,
// as an object or by the name the assets manager knows it by.

#include <memory>

#include "shared/text/TKtvString.h"

namespace libzarn {

class ITexture;

class I3DObject {
public:
    virtual ~I3DObject() = default;

    virtual void SetMeshTexture(const std::shared_ptr<ITexture>& texture) = 0;
    virtual void SetMeshTexture(const TKtvString<char>& name) = 0;
};

} // namespace libzarn
