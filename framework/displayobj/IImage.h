#pragma once
// The image interface of a display object (QueryInterface value 3): the texture it draws and whether it keeps that
// texture alive itself.

#include <memory>

namespace libzarn {

class ITexture;

class IImage {
public:
    virtual ~IImage() = default;

    // The texture drawn, empty when none is set or its owner has released it.
    virtual std::shared_ptr<ITexture> GetTexture() const = 0;
    // Assigns the texture (an empty one clears it); an image of size 0 x 0 takes the texture's natural size.
    virtual void SetTexture(const std::shared_ptr<ITexture>& texture) = 0;
    virtual void ClearTexture() = 0;
    virtual bool GetKeepTextureStrongRef() const = 0;
    // On: the next assigned texture is held by the image too. Off: a held texture is released at once.
    virtual void SetKeepTextureStrongRef(bool keep) = 0;
};

} // namespace libzarn
