#pragma once
// The start-up's own textures, made at once through the video driver rather than by a load: usable before the
// start-up's asset transaction completes. Each entry with "id" and "file" becomes a texture (or, with "atlas", an
// atlas) of the assets manager under its id, in its "group" or the common group.

#include "shared/variant/CKtvVariant.h"

namespace libzarn {
class CAssetsManager;
class IVideoDriver;
} // namespace libzarn

class CTalvekStartupDirectTextures {
public:
    static constexpr const char* DEFAULT_GROUP = "common";

    // Entries of the list as "startup_textures" gives them; the number registered. Nothing without a driver or
    // for what is not a list; an entry whose image or atlas description cannot be read registers nothing.
    static int Load(const CKtvVariant& list, libzarn::CAssetsManager& assets, libzarn::IVideoDriver* pDriver);

    CTalvekStartupDirectTextures() = delete;
};
