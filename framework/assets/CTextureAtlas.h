#pragma once
// One GPU texture holding many named images: the atlas texture and an ordered map from region name to a sub-texture
// of it, built from atlas XML, from slice definitions or region by region. Every operation may run on any thread.

#include <cstddef>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "framework/base/TRect.h"
#include "framework/render/ITexture.h"
#include "shared/files/CKtvBlob.h"
#include "shared/variant/CKtvVariant.h"
#include "shared/text/TKtvString.h"

namespace tinyxml2 {
class XMLDocument;
}

namespace libzarn {

class CTextureAtlas {
public:
    // Largest atlas XML text accepted, in bytes; a larger one gives an atlas without regions.
    static constexpr size_t MAX_ATLAS_XML_SIZE = size_t(4) << 20;
    // What lookups of unknown names return.
    static const std::shared_ptr<ITexture> ms_ptrTextureNULL;

    // Regions from the XML text of the blob (the first "TextureAtlas" element's "SubTexture" list); a region that
    // does not lie inside the texture is skipped, here and in the other forms.
    CTextureAtlas(const std::shared_ptr<ITexture>& spTexture, const CKtvBlob& xml);
    // Regions from a parsed document.
    CTextureAtlas(const std::shared_ptr<ITexture>& spTexture, tinyxml2::XMLDocument* pDocument);
    // Regions from a VECTOR of slices {"id", "pos": [x, y], "size": [w, h]} lying inside the texture.
    CTextureAtlas(const std::shared_ptr<ITexture>& spTexture, const CKtvVariant& slices);
    virtual ~CTextureAtlas();

    CTextureAtlas(const CTextureAtlas&) = delete;
    CTextureAtlas& operator=(const CTextureAtlas&) = delete;

    // The region's sub-texture, or ms_ptrTextureNULL.
    virtual std::shared_ptr<ITexture> GetTexture(const TKtvString<char>& name) const;
    virtual const std::shared_ptr<ITexture>& GetAtlasTexture() const;
    // Appends the sub-textures of the regions whose names begin with the prefix, in name order.
    virtual void GetTextures(const TKtvString<char>& prefix, std::vector<std::shared_ptr<ITexture>>& out) const;
    // Appends the region names beginning with the prefix (empty: all), then sorts the whole vector.
    virtual void GetNames(const TKtvString<char>& prefix, std::vector<TKtvString<char>>& out) const;
    virtual size_t GetSubTexturesCount() const;
    // Region and frame rectangles as built; (0, 0, 0, 0) for an unknown name.
    virtual TRect<int> GetRegion(const TKtvString<char>& name) const;
    virtual TRect<int> GetFrame(const TKtvString<char>& name) const;
    virtual bool GetRotation(const TKtvString<char>& name) const;
    // Stores a sub-texture of the atlas texture under the name, replacing one of that name. Nothing happens
    // without an atlas texture.
    virtual void AddRegion(const TKtvString<char>& name, const TRect<int>& region, const TRect<int>& frame,
                           bool bRotated);
    virtual void RemoveRegion(const TKtvString<char>& name);
    // Whether anything besides the atlas holds the atlas texture or one of its sub-textures.
    virtual bool IsInUse() const;
    virtual void ParseAtlasXML(tinyxml2::XMLDocument* pDocument);
    virtual void ParseAtlasSlices(const CKtvVariant& slices);

private:
    std::shared_ptr<ITexture> m_spAtlasTexture;
    std::map<TKtvString<char>, std::shared_ptr<ITexture>> m_mapRegions;
    mutable std::recursive_mutex m_mutex;
};

} // namespace libzarn
