#pragma once
// The push-button interface of a display object (QueryInterface value 4): the textures of its six looks, how it
// fades, scales and tints while pressed, hovered or disabled, and the sounds of press and release.

#include <memory>

#include "framework/base/SColor.h"
#include "shared/text/TKtvString.h"

namespace libzarn {

class ITexture;

class IButtonObject {
public:
    virtual ~IButtonObject() = default;

    virtual void SetUpStateTexture(const std::shared_ptr<ITexture>& texture) = 0;
    virtual void SetUpStateTexture(const TKtvString<char>& name) = 0;
    virtual void SetDownStateTexture(const std::shared_ptr<ITexture>& texture) = 0;
    virtual void SetDownStateTexture(const TKtvString<char>& name) = 0;
    virtual void SetDisabledStateTexture(const std::shared_ptr<ITexture>& texture) = 0;
    virtual void SetDisabledStateTexture(const TKtvString<char>& name) = 0;
    virtual void SetOverStateTexture(const std::shared_ptr<ITexture>& texture) = 0;
    virtual void SetOverStateTexture(const TKtvString<char>& name) = 0;
    virtual void SetUpSelectedStateTexture(const std::shared_ptr<ITexture>& texture) = 0;
    virtual void SetUpSelectedStateTexture(const TKtvString<char>& name) = 0;
    virtual void SetOverSelectedStateTexture(const std::shared_ptr<ITexture>& texture) = 0;
    virtual void SetOverSelectedStateTexture(const TKtvString<char>& name) = 0;
    // Kept for callers; the button itself does not read it.
    virtual void SetButtonReleaseTime(int milliseconds) = 0;
    virtual void SetDisabledStateAlpha(float alpha) = 0;
    virtual void SetDownStateScaleFactor(float scale) = 0;
    virtual void SetDownStateAlpha(float alpha) = 0;
    virtual void SetOverStateScaleFactor(float scale) = 0;
    virtual void SetDownStateColor(const SColor& color) = 0;
    // The unsigned forms make the colour opaque.
    virtual void SetDownStateColor(unsigned int argb) = 0;
    virtual void SetOverStateColor(const SColor& color) = 0;
    virtual void SetOverStateColor(unsigned int argb) = 0;
    virtual void SetDisabledStateColor(const SColor& color) = 0;
    virtual void SetDisabledStateColor(unsigned int argb) = 0;
    virtual const TKtvString<char>& GetDownStateSoundID() const = 0;
    virtual void SetDownStateSoundID(const TKtvString<char>& id) = 0;
    virtual const TKtvString<char>& GetUpStateSoundID() const = 0;
    virtual void SetUpStateSoundID(const TKtvString<char>& id) = 0;
};

} // namespace libzarn
