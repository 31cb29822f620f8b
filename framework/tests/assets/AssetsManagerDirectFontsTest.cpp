// The assets manager's direct font loading: its refusals, a first load, the answers for a file already loaded
// (one more use, another id, another group), a file that is no font, and the list form.

#include <gtest/gtest.h>

#include <string>

#include "framework/assets/CAssetsManager.h"
#include "framework/assets/fonts/CTTFont.h"

namespace {

using libzarn::CAssetsManager;
using String = TKtvString<char>;

const String FONT = KTV_DEJAVU_FONT_DIR "/DejaVuSans.ttf";
const String MONO = KTV_DEJAVU_FONT_DIR "/DejaVuSansMono.ttf";

// Shows the use count of a loaded font file.
class CPeer : public CAssetsManager {
public:
    // Takes the manager's own font mutex, and looks up with find so that asking about an unknown
    // file adds no entry. A file that is not loaded counts 0.
    int UseCount(const String& strPath)
    {
        std::lock_guard<std::recursive_mutex> lock(m_mutexTTFonts);
        const auto it = m_mapTTFonts.find(strPath);
        return it == m_mapTTFonts.end() ? 0 : it->second.second;
    }
};

// A null argument leaves its key out, which lets a test build a record that lacks the id or the
// file.
CKtvVariant Record(const char* pszID, const String* pFile)
{
    CKtvVariant record{CKtvVariant::VariantMap()};
    if (pszID)
        record.AddToMap("id", pszID);
    if (pFile)
        record.AddToMap("file", *pFile);
    return record;
}

TEST(AssetsManagerDirectFonts, RefusalsBeforeAnyLoad)
{
    CPeer manager;
    struct SCase {
        const char* pszName;
        String strPath;
        String strID;
        uint32_t nExpected;
    };
    // The second row lacks both id and path and expects the answer for the id, so the id is
    // checked before the path.
    const SCase cases[] = {
        {"no id", FONT, "", CAssetsManager::AR_BAD_DESCRIPTION},
        {"no id and no path", "", "", CAssetsManager::AR_BAD_DESCRIPTION},
        {"no path", "", "sans", CAssetsManager::AR_NO_FILE_NAME},
        {"no file", KTV_DEJAVU_FONT_DIR "/NoSuchFont.ttf", "sans", CAssetsManager::AR_FILE_MISSING},
    };
    for (const SCase& c : cases) {
        EXPECT_EQ(manager.LoadTTFontDirect(c.strPath, c.strID, "", true), c.nExpected) << c.pszName;
        EXPECT_FALSE(manager.GetTTFont(c.strID, false)) << c.pszName;
    }
}

// The steps build on each other: the use count goes from 1 to 2 with the second load and stays
// there through the refusals.
TEST(AssetsManagerDirectFonts, AFileAlreadyLoaded)
{
    CPeer manager;
    // A direct load gives the same code as a queued one, yet the font can be fetched at once.
    ASSERT_EQ(manager.LoadTTFontDirect(FONT, "sans", "", true), CAssetsManager::AR_QUEUED);
    const std::shared_ptr<libzarn::CTTFont> spFont = manager.GetTTFont("sans", false);
    ASSERT_TRUE(spFont);
    EXPECT_EQ(manager.UseCount(FONT), 1);

    EXPECT_EQ(manager.LoadTTFontDirect(FONT, "sans", "", true), CAssetsManager::AR_USE_COUNTED);
    EXPECT_EQ(manager.UseCount(FONT), 2);
    EXPECT_EQ(manager.GetTTFont("sans", false), spFont) << "the same font, not a second one";
    // The id matches here; the false in the last argument alone turns the counted use into a
    // refusal.
    EXPECT_EQ(manager.LoadTTFontDirect(FONT, "sans", "", false), CAssetsManager::AR_LOADED_ID_REFUSED);
    // With true but another id the load is refused too, and the new id is not attached to the
    // font.
    EXPECT_EQ(manager.LoadTTFontDirect(FONT, "other", "", true), CAssetsManager::AR_LOADED_ID_REFUSED);
    EXPECT_FALSE(manager.GetTTFont("other", false));
    EXPECT_EQ(manager.LoadTTFontDirect(FONT, "sans", "lobby", true), CAssetsManager::AR_LOADED_OTHER_GROUP);
    EXPECT_EQ(manager.UseCount(FONT), 2) << "refusals count no use";

    // A file of a group answers the group's loads only.
    ASSERT_EQ(manager.LoadTTFontDirect(MONO, "mono", "lobby", true), CAssetsManager::AR_QUEUED);
    // An empty group does not match "lobby", just as "lobby" did not match a file loaded without a
    // group above.
    EXPECT_EQ(manager.LoadTTFontDirect(MONO, "mono", "", true), CAssetsManager::AR_LOADED_OTHER_GROUP);
    EXPECT_EQ(manager.LoadTTFontDirect(MONO, "mono", "lobby", true), CAssetsManager::AR_USE_COUNTED);
}

// AR_QUEUED here says that the file was tried, not that a font came of it. Callers learn that from
// GetTTFont, and the failed file leaves no use count behind.
TEST(AssetsManagerDirectFonts, AFileThatIsNoFontIsTriedAndLeavesNothing)
{
    const String strText = KTV_TEST_DATA_DIR "/filters/blur_line_x1.txt";
    CPeer manager;
    EXPECT_EQ(manager.LoadTTFontDirect(strText, "broken", "", true), CAssetsManager::AR_QUEUED);
    EXPECT_FALSE(manager.GetTTFont("broken", false));
    EXPECT_EQ(manager.UseCount(strText), 0);
}

TEST(AssetsManagerDirectFonts, TheListForm)
{
    CPeer manager;
    // A null variant, an empty vector and a lone map are all refused as a whole, before any record
    // is considered.
    EXPECT_EQ(manager.LoadTTFontsDirect(CKtvVariant()), CAssetsManager::AR_BAD_DESCRIPTION);
    EXPECT_EQ(manager.LoadTTFontsDirect(CKtvVariant(CKtvVariant::VariantVector())), CAssetsManager::AR_BAD_DESCRIPTION);
    EXPECT_EQ(manager.LoadTTFontsDirect(Record("sans", &FONT)), CAssetsManager::AR_BAD_DESCRIPTION)
        << "a single record is no list";

    // Two complete records, one without a file and one that is no map. The bad ones stand between
    // and after the good ones, so the test also shows that a bad record does not stop the list.
    CKtvVariant::VariantVector vec;
    vec.push_back(std::make_shared<CKtvVariant>(Record("sans", &FONT)));
    vec.push_back(std::make_shared<CKtvVariant>(Record("nofile", nullptr)));
    vec.push_back(std::make_shared<CKtvVariant>(Record("mono", &MONO)));
    vec.push_back(std::make_shared<CKtvVariant>(3));
    const CKtvVariant list(std::move(vec));
    // The answer joins the bits of the single records: two loads give AR_QUEUED, the other two
    // AR_UNUSABLE.
    EXPECT_EQ(manager.LoadTTFontsDirect(list), CAssetsManager::AR_QUEUED | CAssetsManager::AR_UNUSABLE);
    EXPECT_TRUE(manager.GetTTFont("sans", false));
    EXPECT_TRUE(manager.GetTTFont("mono", false));
    // Again: each record's file is already loaded under its id, in the global group.
    EXPECT_EQ(manager.LoadTTFontsDirect(list), CAssetsManager::AR_USE_COUNTED | CAssetsManager::AR_UNUSABLE);
    // One use from the first pass over the list and one from the second.
    EXPECT_EQ(manager.UseCount(MONO), 2);
}

} // namespace
