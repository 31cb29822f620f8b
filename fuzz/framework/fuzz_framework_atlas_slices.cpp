// Fuzzes atlas slice definitions: JSON text read into a variant, then turned into regions. Every region built must
// lie inside the atlas texture.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "framework/assets/CTextureAtlas.h"
#include "framework/tests/render/support/CTestTexture.h"
#include "shared/defparser/CKtvDefinitionParser2.h"

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t nSize)
{
    // The input bytes carry no terminator, so they are copied into a string that outlives the
    // parser, which is given a pointer and a length.
    const std::string strText(reinterpret_cast<char const*>(pData), nSize);
    CKtvVariant slices;
    try {
        ktvdefparser::CKtvDefinitionParser2 parser(strText.c_str(), static_cast<int>(strText.size()), {}, {});
        parser.ParseJson(slices);
    } catch (ktvdefparser::CKtvDefParserException const&) {
        // Text the parser rejects is an ordinary outcome. Any other exception type escapes and
        // ends the run as a crash.
        return 0;
    }
    // The 128 by 64 size is repeated as the limits in the region check below, so change both
    // together.
    auto spTexture = std::make_shared<libzarn::test::CTestTexture>(
        libzarn::TSize<int>(128, 64), std::vector<std::vector<unsigned char>>{{0}}, false, false, false);
    libzarn::CTextureAtlas atlas(spTexture, slices);
    std::vector<TKtvString<char>> names;
    atlas.GetNames("", names);
    for (const auto& name : names) {
        const libzarn::TRect<int> region = atlas.GetRegion(name);
        // Right and bottom are edges, so 0, 0, 128, 64 passes, as does an empty region with left
        // and right both 128.
        if (region.left < 0 || region.top < 0 || region.right > 128 || region.bottom > 64 ||
            region.right < region.left || region.bottom < region.top)
            std::abort();
    }
    return 0;
}
