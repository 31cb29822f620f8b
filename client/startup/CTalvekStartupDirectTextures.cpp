/*
 * Creates textures directly through the video driver and registers them with the assets manager,
 * one list entry at a time. Load checks an entry, makes the driver current just for the texture's
 * creation, then registers either the bare texture or an atlas built from it. AtlasOf reads the
 * XML description into memory with ReadWhole and parses it there. An entry that fails at some step
 * is skipped and the loop goes on, so one bad entry does not cost the others.
 */
#include "client/startup/CTalvekStartupDirectTextures.h"

#include <tinyxml2.h>

#include <memory>

#include "framework/assets/CAssetsManager.h"
#include "framework/assets/CTextureAtlas.h"
#include "framework/render/ITexture.h"
#include "framework/render/IVideoDriver.h"
#include "shared/files/CKtvBlob.h"
#include "shared/files/CKtvFile.h"
#include "shared/files/CKtvFileAccessMode.h"

namespace {

using Str = TKtvString<char>;
using Type = CKtvVariant::Type;

// A description larger than this is not an atlas of the start-up.
constexpr int64_t MAX_ATLAS_BYTES = int64_t(4) << 20;

// Missing, not a text and empty all give null, so callers need one test. The pointer refers into
// the entry and must not outlive it.
const Str* Text(const CKtvVariant& entry, const char* pszKey)
{
    const CKtvVariant* p = entry.GetFromMap(pszKey);
    return p && p->GetType() == Type::STRING && !p->AsString().empty() ? &p->AsString() : nullptr;
}

// A missing key or a value of another kind counts as false.
bool Flag(const CKtvVariant& entry, const char* pszKey)
{
    const CKtvVariant* p = entry.GetFromMap(pszKey);
    return p && p->GetType() == Type::BOOL && p->AsBool();
}

bool ReadWhole(const Str& strPath, CKtvBlob& blob)
{
    CKtvFile file(strPath, CKtvFileAccessMode::READ | CKtvFileAccessMode::BINARY);
    if (!file.OpenFile())
        return false;
    const int64_t llSize = file.GetSize();
    // The limit is tested before the buffer is sized, so an oversized file allocates nothing; it
    // also keeps the casts to unsigned int below exact.
    if (llSize <= 0 || llSize > MAX_ATLAS_BYTES)
        return false;
    blob.Resize(static_cast<size_t>(llSize));
    // A short read counts as a failure, so no partly filled buffer reaches the parser.
    return file.Read(blob.GetData(), static_cast<unsigned int>(llSize)) == static_cast<unsigned int>(llSize);
}

// The atlas of the texture from its XML description, or empty when the description is unusable.
std::shared_ptr<libzarn::CTextureAtlas> AtlasOf(const std::shared_ptr<libzarn::ITexture>& spTexture,
                                                const Str& strAtlasFile)
{
    CKtvBlob xml;
    tinyxml2::XMLDocument document(true, tinyxml2::PRESERVE_WHITESPACE);
    if (!ReadWhole(strAtlasFile, xml) ||
        document.Parse(reinterpret_cast<const char*>(xml.GetData()), xml.GetSize()) != tinyxml2::XML_SUCCESS ||
        !document.FirstChildElement("TextureAtlas"))
        return {};
    // The document is a local that ends with this return, so the atlas may use the pointer during
    // its construction and not afterwards.
    return std::make_shared<libzarn::CTextureAtlas>(spTexture, &document);
}

} // namespace

int CTalvekStartupDirectTextures::Load(const CKtvVariant& list, libzarn::CAssetsManager& assets,
                                       libzarn::IVideoDriver* pDriver)
{
    if (!pDriver || list.GetType() != Type::VECTOR)
        return 0;
    int nRegistered = 0;
    for (size_t i = 0; i < list.GetSize(); ++i) {
        const CKtvVariant* pEntry = list.VectorAt(static_cast<int>(i));
        if (!pEntry || pEntry->GetType() != Type::MAP)
            continue;
        const Str* pID = Text(*pEntry, "id");
        const Str* pFile = Text(*pEntry, "file");
        // Making the driver current is the last test on purpose: an entry without id or file
        // leaves before it, so each success is matched by the reset below.
        if (!pID || !pFile || !pDriver->MakeVideoDriverCurrent())
            continue;
        std::shared_ptr<libzarn::ITexture> spTexture =
            pDriver->AddTexture(pFile->c_str(), Flag(*pEntry, "smoothing"), false, Flag(*pEntry, "mipmaps"), false);
        // The reset comes before the null check, so a failed texture does not leave the driver
        // current for the next entry.
        pDriver->ResetVideoDriverCurrent();
        if (!spTexture)
            continue;
        const Str* pGroup = Text(*pEntry, "group");
        const Str strGroup = pGroup ? *pGroup : Str(DEFAULT_GROUP);
        // With "atlas" given, the texture is registered as an atlas or not at all: an unusable
        // description does not fall back to the bare texture.
        if (const Str* pAtlas = Text(*pEntry, "atlas")) {
            if (std::shared_ptr<libzarn::CTextureAtlas> spAtlas = AtlasOf(spTexture, *pAtlas))
                nRegistered += assets.AddTextureAtlas(*pID, spAtlas, strGroup) ? 1 : 0;
            continue;
        }
        nRegistered += assets.AddTexture(*pID, spTexture, strGroup) ? 1 : 0;
    }
    return nRegistered;
}
