#pragma once
// The image interface of a display object (QueryInterface value 3): the texture it draws, how the texture is
// fitted, flipped, turned and cut into stretchable parts, and whether it is drawn in grey.

#include <memory>
#include <string>

#include "framework/base/TPoint.h"
#include "framework/base/TRect.h"

namespace libzarn {

class ITexture;

// How a texture is fitted into the content rectangle of an image.
enum eImageScaleType : int {
    IMAGE_SCALE_FIT_XY = 0,
    IMAGE_SCALE_FIT_START = 1,
    IMAGE_SCALE_FIT_CENTER = 2,
    IMAGE_SCALE_FIT_END = 3,
    IMAGE_SCALE_CENTER = 4,
    IMAGE_SCALE_CENTER_CROP = 5,
    IMAGE_SCALE_START_CROP = 6,
    IMAGE_SCALE_END_CROP = 7,
    IMAGE_SCALE_CENTER_INSIDE = 8,
};

class IImage {
public:
    virtual ~IImage() = default;

    // The texture drawn, empty when none is set or its owner has released it.
    virtual std::shared_ptr<ITexture> GetTexture() const = 0;
    // The asset name the texture was asked for (kept even when the texture is missing).
    virtual void GetTextureName(std::string& name) const = 0;
    // Assigns the texture (an empty one clears it) and keeps it until another is assigned or it is cleared; an image
    // of size 0 x 0 takes the texture's natural size.
    virtual void SetTexture(const std::shared_ptr<ITexture>& texture) = 0;
    // Looks the name up in the shared assets manager, which keeps the texture (the image holds it weakly unless told
    // to keep it); an empty name clears the texture.
    virtual void SetTexture(const std::string& name) = 0;
    virtual void ClearTexture() = 0;
    // One vertex's texture coordinates (0 bottom-left, 1 bottom-right, 2 top-left, 3 top-right), corrected for a
    // padded texture; they hold until the next fitting.
    virtual void SetTextureCoords(int vertex, const TPoint<float>& uv) = 0;
    virtual void SetTextureCoords(int vertex, float u, float v) = 0;
    virtual eImageScaleType GetScaleType() const = 0;
    virtual void SetScaleType(eImageScaleType type) = 0;
    virtual bool GetAdjustViewBounds() const = 0;
    // On also selects the centred fit.
    virtual void SetAdjustViewBounds(bool adjust) = 0;
    // The stretchable area in untrimmed texture pixels (left, top, right, bottom); empty for none.
    virtual const TRect<int>& GetScaleArea() const = 0;
    virtual void SetScaleArea(const TRect<int>& area) = 0;
    virtual int GetScaleAreaDesignedWidth() const = 0;
    // A non-zero designed width clears the designed height, and the other way round.
    virtual void SetScaleAreaDesignedWidth(int width) = 0;
    virtual int GetScaleAreaDesignedHeight() const = 0;
    virtual void SetScaleAreaDesignedHeight(int height) = 0;
    // The part of the texture laid out into the rectangle the parent gives; empty for the whole texture.
    virtual const TRect<int>& GetActiveArea() const = 0;
    virtual void SetActiveArea(const TRect<int>& area) = 0;
    virtual bool GetFlipTextureU() const = 0;
    virtual bool GetFlipTextureV() const = 0;
    virtual bool GetRotateTextureCW() const = 0;
    virtual bool GetRotateTextureCCW() const = 0;
    virtual void SetFlipTextureU(bool flip) = 0;
    virtual void SetFlipTextureV(bool flip) = 0;
    // The two quarter turns exclude each other: turning one on turns the other off.
    virtual void SetRotateTextureCW(bool rotate) = 0;
    virtual void SetRotateTextureCCW(bool rotate) = 0;
    virtual bool GetKeepTextureStrongRef() const = 0;
    // On: the next texture found by name is held by the image too. Off: such a texture is released at once (a
    // texture given as an object stays held).
    virtual void SetKeepTextureStrongRef(bool keep) = 0;
    virtual bool GetBlackWhiteState() const = 0;
    // Drawn with the grey program while on.
    virtual void SetBlackWhiteState(bool on) = 0;
};

} // namespace libzarn
