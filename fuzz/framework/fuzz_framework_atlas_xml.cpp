// Fuzzes texture-atlas XML (downloaded with atlas images): parsing must end in some regions or none, and every
// lookup on what was built must work.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "framework/assets/CTextureAtlas.h"
#include "framework/tests/render/support/CTestTexture.h"

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t nSize)
{
    auto spTexture = std::make_shared<libzarn::test::CTestTexture>(
        libzarn::TSize<int>(256, 256), std::vector<std::vector<unsigned char>>{{0}}, false, false, false);
    CKtvBlob xml;
    xml.m_vecData.assign(pData, pData + nSize);
    libzarn::CTextureAtlas atlas(spTexture, xml);
    std::vector<std::shared_ptr<libzarn::ITexture>> textures;
    atlas.GetTextures("", textures);
    std::vector<TKtvString<char>> names;
    atlas.GetNames("", names);
    for (const auto& name : names) {
        (void)atlas.GetRegion(name);
        (void)atlas.GetFrame(name);
        (void)atlas.GetRotation(name);
    }
    (void)atlas.IsInUse();
    return 0;
}
