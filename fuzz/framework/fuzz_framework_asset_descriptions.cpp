// Fuzzes the description records of module definitions and cached-asset lists: JSON read into a variant goes
// through every list form and the description forms of the assets manager, on an initialised manager with an open
// transaction and files under a temporary folder; then what was queued loads (non-threaded) and the same records
// are queued again against the loaded store. Answers hold only defined bits, a buffer is taken only when queued.
// The same variant is given as font-substitution configuration and applied over a few language switches: malformed
// entries are skipped, never a crash.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "framework/assets/CAssetsManager.h"
#include "framework/assets/CLangLocalizer.h"
#include "framework/tests/render/support/CTestVideoDriver.h"
#include "shared/defparser/CKtvDefinitionParser2.h"
#include "shared/files/KtvPathFunctions.h"
#include "shared/variant/CKtvVariant.h"

namespace {

using libzarn::CAssetsManager;

// Follows a localizer of its own, so that configured substitutions are applied.
class CFuzzManager : public CAssetsManager {
public:
    libzarn::CLangLocalizer m_localizer;

protected:
    libzarn::CLangLocalizer* DefaultLangLocalizer() override { return &m_localizer; }
};

void ConfigureFonts(CFuzzManager& manager, const CKtvVariant& value)
{
    manager.m_localizer.LoadBuffer("{}", "en", true);
    manager.ConfigureFontsSubstitutionData(&value);
    if (value.GetType() == CKtvVariant::Type::MAP) {
        for (const auto& [strKey, spChild] : value.AsMap())
            manager.ConfigureFontsSubstitutionData(spChild.get());
    }
    for (const char* pszLanguage : {"de", "en", "xx", "en"}) {
        manager.m_localizer.LoadBuffer("{}", pszLanguage, true);
        manager.OnLangLocalizerLanguageLoadedEventHandler(nullptr);
    }
    if (manager.IsFontSubstituted(""))
        std::abort();
    manager.RemoveAllFontsSubstitutions();
}

const std::string& Folder()
{
    static const std::string strFolder = [] {
        std::string strTemplate = (std::filesystem::temp_directory_path() / "ktv-fuzz-assets-XXXXXX").string();
        const std::string strPath = mkdtemp(strTemplate.data());
        // A tiny valid PNG, an atlas description and a text file; other names are missing files.
        static const unsigned char png[] = {
            0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0x00, 0x00, 0x00, 0x0D, 0x49, 0x48, 0x44, 0x52, 0x00,
            0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x08, 0x06, 0x00, 0x00, 0x00, 0x1F, 0x15, 0xC4, 0x89, 0x00,
            0x00, 0x00, 0x0D, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9C, 0x63, 0xF8, 0xCF, 0xC0, 0xF0, 0x1F, 0x00, 0x05,
            0x00, 0x01, 0xFF, 0x89, 0x99, 0x3D, 0x1D, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4E, 0x44, 0xAE, 0x42,
            0x60, 0x82};
        auto write = [&](const char* pszName, const void* pData, size_t nSize) {
            FILE* pFile = std::fopen((strPath + "/" + pszName).c_str(), "wb");
            std::fwrite(pData, 1, nSize, pFile);
            std::fclose(pFile);
        };
        write("a.png", png, sizeof png);
        write("b.png", png, sizeof png);
        const char szAtlas[] = "<TextureAtlas><SubTexture name=\"r\" x=\"0\" y=\"0\" width=\"1\" height=\"1\"/>"
                               "</TextureAtlas>";
        write("a.xml", szAtlas, sizeof szAtlas - 1);
        write("t.txt", "text", 4);
        return strPath;
    }();
    return strFolder;
}

// File names in records are taken as names inside the temporary folder.
void Relocate(CKtvVariant& value, bool bPath)
{
    if (value.GetType() == CKtvVariant::Type::MAP) {
        for (auto& [strKey, spChild] : value.AsMap()) {
            if (spChild)
                Relocate(*spChild, strKey == "file" || strKey == "atlas" || strKey == "mipmaps");
        }
    } else if (value.GetType() == CKtvVariant::Type::VECTOR) {
        for (auto& spChild : value.AsVector()) {
            if (spChild)
                Relocate(*spChild, bPath);
        }
    } else if (bPath && value.GetType() == CKtvVariant::Type::STRING) {
        const TKtvString<char> strName = KtvExtractFilename(value.AsString());
        value = CKtvVariant((Folder() + "/" + strName.c_str()).c_str());
    }
}

void Check(uint32_t nResult)
{
    if (nResult & ~CAssetsManager::AR_ALL_BITS)
        std::abort();
}

void CheckTaken(uint32_t nResult, const CKtvBlob& blob, size_t nBefore)
{
    Check(nResult);
    const bool bQueued = nResult == CAssetsManager::AR_QUEUED;
    if (bQueued != blob.IsEmpty() && nBefore != 0)
        std::abort();
}

void QueueEverything(CAssetsManager& manager, int64_t llID, const CKtvVariant& value)
{
    const CKtvVariant* pList = &value;
    Check(manager.EnqueueTextures(llID, *pList, "g"));
    Check(manager.EnqueueTTFonts(llID, *pList, ""));
    Check(manager.EnqueueSounds(llID, *pList, ""));
    Check(manager.EnqueueBitmaps(llID, *pList, "g"));
    Check(manager.EnqueueMemoryFiles(llID, *pList, ""));
    const CKtvVariant* pFirst = value.GetType() == CKtvVariant::Type::VECTOR && !value.AsVector().empty() &&
                                        value.AsVector().front()
                                    ? value.AsVector().front().get()
                                    : &value;
    CKtvBlob image;
    image.m_vecData.assign(8, 0x89);
    Check(manager.EnqueueTexture(llID, image, "buf", *pFirst));
    Check(manager.EnqueueSound(llID, image, *pFirst));
    for (int nForm = 0; nForm < 3; ++nForm) {
        CKtvBlob blob = image;
        const uint32_t nResult = nForm == 0   ? manager.EnqueueTTFont(llID, blob, *pFirst)
                                 : nForm == 1 ? manager.EnqueueBitmap(llID, blob, *pFirst)
                                              : manager.EnqueueMemoryFile(llID, blob, *pFirst);
        CheckTaken(nResult, blob, image.GetSize());
    }
    std::vector<TKtvString<char>> paths{(Folder() + "/a.png").c_str()};
    Check(manager.EnqueueTextureAtlas(llID, paths, (Folder() + "/a.xml").c_str(), *pFirst));
    std::vector<CKtvBlob> images{image};
    CKtvBlob atlas = image;
    const uint32_t nAtlas = manager.EnqueueTextureAtlas(llID, images, atlas, *pFirst);
    Check(nAtlas);
    if ((nAtlas == CAssetsManager::AR_QUEUED) != images.empty())
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t nSize)
{
    const std::string strText(reinterpret_cast<char const*>(pData), nSize);
    ktvdefparser::CKtvDefinitionParser2 parser(strText.c_str(), static_cast<int>(strText.size()), {}, {});
    CKtvVariant value;
    try {
        parser.ParseJson(value);
    } catch (ktvdefparser::CKtvDefParserException const&) {
        return 0;
    }
    Relocate(value, false);

    libzarn::test::CTestVideoDriver driver;
    CFuzzManager manager;
    ConfigureFonts(manager, value);
    if (!manager.Init(&driver) || !manager.SetNonThreadedMode(true))
        std::abort();
    int64_t llID = 0;
    if (manager.StartTransaction(llID) != CAssetsManager::AR_OK)
        std::abort();
    QueueEverything(manager, llID, value);
    // Load what was queued, one record per frame; a load always completes.
    const uint32_t nLoad = manager.LoadQueue(llID, {});
    Check(nLoad);
    for (int nFrame = 0; nFrame < 100000 && manager.IsActiveTransaction(llID); ++nFrame)
        manager.OnNextFrameEvent(nullptr);
    if (manager.IsActiveTransaction(llID) || manager.IsInProgress())
        std::abort();
    // The same records against what is loaded now.
    llID = 0;
    if (manager.StartTransaction(llID) != CAssetsManager::AR_OK)
        std::abort();
    QueueEverything(manager, llID, value);
    Check(manager.CancelTransaction(llID));
    return 0;
}
