// The tournament lobby view and its features legend as the built lobby bundle defines them: every object the view
// binds by suffix is on the tournaments page with the type the view reads, hidden until a tournament is opened;
// the sort columns, bounty items and visited list it finds by number and name are there; the legend's popup, rows
// and icons resolve; the textures and labels both name exist; a detached window lays out the same view with a
// priority-errors box; and the fonts of their texts draw every character the view writes ("∞" and "–" among them).

#include <gtest/gtest.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "assets/tests/support/CBundleDefinitions.h"
#include "client/lobby/mtt/CTalvekLobbyMttSpecific.h"
#include "pokerlib/db/DBValueReaders.h"
#include "tools/defc/CJsonTextCheck.h"

// This file's helpers in a namespace of their own: the unity build puts other bundle tests' helpers beside them.
namespace mttlobbyviewbundletest {

namespace {

using ktvbundletest::CBundleDefinitions;
using ktvbundletest::definitions::LOBBY;
namespace dbread = ktvpokerlib::dbread;
using View = CTalvekLobbyMttSpecific;

// Serves both as the id of the view's root and as the prefix of the ids of the objects it binds: a
// suffix such as "ContainerTabPageBounties" is appended to it directly, with no separator.
constexpr const char* VIEW_ID = "mttSpecificLobbyView";
constexpr const char* PAGE_KEY = "lobbyGamesSelectorMttPageLandscape";
constexpr const char* LEGEND_ID = "mttSpecificLobbyViewLegendPopup";
constexpr const char* DETACHED = "app:/assets/lobby/mttDetachedSpecificLobbyView-Desktop.rdf.bin";

// The type the view reads through an object of the suffix: texts, images and lists by name, scroll bars and
// buttons as the bundle makes them, "container" for any object holding children.
std::string ExpectedType(const std::string& strSuffix)
{
    // Most kinds are told by how the suffix starts. The chips header ends in "Text" instead of
    // starting with it, so it is named in full, as is the eye icon below. The order of the tests
    // matters, since the first match wins.
    if (strSuffix.rfind("Text", 0) == 0 || strSuffix == "PlayersHeaderColumnChipsText")
        return "text";
    if (strSuffix.rfind("Image", 0) == 0 || strSuffix == "TabPagePlayersEyeIcon")
        return "image";
    // Searched for anywhere in the suffix and ahead of the "List" test, so a suffix that starts
    // with "List" and contains "ScrollBar" is expected to be a scroll bar and not a list view.
    if (strSuffix.find("ScrollBar") != std::string::npos)
        return "thumbscrollbar";
    if (strSuffix.rfind("List", 0) == 0)
        return "listview";
    if (strSuffix.rfind("Button", 0) == 0 || strSuffix.rfind("TabPageButton", 0) == 0)
        return "button";
    // A suffix that fits no rule lands here, so a new bound object of another kind fails the type
    // check until a rule is added for it above.
    return "container";
}

bool IsOfType(const CKtvVariant& object, const std::string& strType)
{
    const std::string strActual = CBundleDefinitions::Text(object, "type");
    // "container" is no type of the bundle but stands for three of them, so a layout may switch
    // between these without failing. Any other expected type has to match exactly.
    if (strType == "container")
        return strActual == "group" || strActual == "framelayout" || strActual == "linearlayout";
    return strActual == strType;
}

CKtvVariant Entry(const CKtvObject& lobby, const char* pszKey)
{
    return CBundleDefinitions::Value(lobby, pszKey);
}

// Collects the "id" of each record in a list entry of the lobby. Being a set, it answers only
// whether an id exists: a count of 1 in the tests does not show that the id is defined just once.
std::set<std::string> RecordIds(const CKtvObject& lobby, const char* pszKey)
{
    std::set<std::string> setIds;
    const CKtvVariant records = Entry(lobby, pszKey);
    for (size_t n = 0; n < dbread::VectorSize(&records); ++n)
        setIds.insert(CBundleDefinitions::Text(*dbread::At(records, n), "id"));
    return setIds;
}

// Reads the English language file and returns the labels collected from it. The function returns a
// value, so it cannot use ASSERT, which needs a void function: a parse error is recorded with its
// text and the caller carries on with whatever was collected.
std::set<std::string> Labels()
{
    std::ifstream in(CBundleDefinitions::PathOf("assets/language/en_US.txt"), std::ios::binary);
    // The extra parentheses around the first iterator are needed: without them the line would
    // declare a function instead of a string.
    const std::string strText((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    CKtvObject object;
    std::string strError;
    EXPECT_TRUE(CJsonTextCheck::Check(strText, object, strError)) << strError;
    std::vector<std::string> vecLabels;
    CJsonTextCheck::CollectLabels(object, vecLabels);
    return {vecLabels.begin(), vecLabels.end()};
}

class MttLobbyViewBundleTest : public ::testing::Test {
protected:
    // The fatal assertions at the end keep a test's body from running when the view or the legend
    // is absent, which is why the tests dereference both pointers without checking them again.
    void SetUp() override
    {
        m_lobby = CBundleDefinitions::Load(LOBBY);
        m_page = Entry(m_lobby, PAGE_KEY);
        // The pointer leads into m_page, as the legend's leads into m_modal. Both trees are
        // therefore members that live as long as the fixture, and neither may be reassigned once
        // the pointers are taken.
        m_pView = CBundleDefinitions::FindObject(m_page, VIEW_ID);
        m_modal = Entry(m_lobby, "stageModalLandscape");
        m_pLegend = CBundleDefinitions::FindObject(m_modal, LEGEND_ID);
        ASSERT_NE(m_pView, nullptr) << PAGE_KEY << " has no " << VIEW_ID;
        ASSERT_NE(m_pLegend, nullptr) << "the modal stage has no " << LEGEND_ID;
    }
    // The object of the view's id followed by the suffix, below the view, or null.
    const CKtvVariant* ViewObject(const std::string& strSuffix) const
    {
        // The search starts at the view and not at the page, so an object with the right id placed
        // elsewhere on the page is not found.
        return CBundleDefinitions::FindObject(*m_pView, VIEW_ID + strSuffix);
    }

    CKtvObject m_lobby;
    CKtvVariant m_page;
    CKtvVariant m_modal;
    const CKtvVariant* m_pView = nullptr;
    const CKtvVariant* m_pLegend = nullptr;
};

TEST_F(MttLobbyViewBundleTest, EveryObjectTheViewBindsIsOnThePageWithItsType)
{
    EXPECT_TRUE(IsOfType(*m_pView, "framelayout"));
    // Shown only by the view: visible from the start it would cover the schedule on every tournaments page.
    EXPECT_FALSE(dbread::Bool(dbread::Find(*m_pView, "visible"), true)) << "the view starts hidden";
    // Starts after OBJ_ROOT because SetUp has already found the root. A value added to the enum
    // before OBJ_COUNT is checked with no change here, and its suffix must then fit the naming
    // rules of ExpectedType.
    for (size_t n = View::OBJ_ROOT + 1; n < View::OBJ_COUNT; ++n) {
        const std::string strSuffix = View::ObjectSuffix(static_cast<View::eObject>(n));
        const CKtvVariant* pObject = ViewObject(strSuffix);
        ASSERT_NE(pObject, nullptr) << VIEW_ID << strSuffix;
        EXPECT_TRUE(IsOfType(*pObject, ExpectedType(strSuffix)))
            << VIEW_ID << strSuffix << " is a " << CBundleDefinitions::Text(*pObject, "type") << ", not a "
            << ExpectedType(strSuffix);
    }
    // The visited tournaments list, found on the stage by its own id, inside the view's place for it.
    const CKtvVariant* pVisitedPlace = ViewObject("ContainerVisitedToursView");
    ASSERT_NE(pVisitedPlace, nullptr);
    // Each search starts from the object found before it, so the test proves the nesting as well
    // as the presence: the list has to be inside the visited view, and that view inside its
    // container.
    const CKtvVariant* pVisited = CBundleDefinitions::FindObject(*pVisitedPlace, "mttMyVisitedTournamentsView");
    ASSERT_NE(pVisited, nullptr);
    const CKtvVariant* pVisitedList = CBundleDefinitions::FindObject(*pVisited, "mttMyVisitedTournamentsViewListView");
    ASSERT_NE(pVisitedList, nullptr);
    EXPECT_TRUE(IsOfType(*pVisitedList, "listview"));
}

// A window of its own lays out the same view: every object it binds (the picture and the bounty items among them),
// and the priority-errors box with its text and OK button and a label for each error it can show.
TEST_F(MttLobbyViewBundleTest, TheDetachedWindowLaysOutTheSameViewAndAPriorityErrorsBoxForEveryError)
{
    const CKtvObject detached = CBundleDefinitions::Load(DETACHED);
    const CKtvVariant layout = Entry(detached, "layout");
    const CKtvVariant* pView = CBundleDefinitions::FindObject(layout, VIEW_ID);
    ASSERT_NE(pView, nullptr) << DETACHED << " has no " << VIEW_ID;
    EXPECT_FALSE(dbread::Bool(dbread::Find(*pView, "visible"), true)) << "the view starts hidden";
    std::vector<std::string> vecSuffixes;
    // The suffixes come from the same enum that the test of the tournaments page uses, so an
    // object newly bound by the view has to be added to both bundles.
    for (size_t n = View::OBJ_ROOT + 1; n < View::OBJ_COUNT; ++n)
        vecSuffixes.push_back(View::ObjectSuffix(static_cast<View::eObject>(n)));
    // The bounty items as many as the tournaments page has.
    for (int n = 0; ViewObject("BountiesItem" + std::to_string(n)); ++n)
        vecSuffixes.push_back("BountiesItem" + std::to_string(n));
    for (const std::string& strSuffix : vecSuffixes) {
        const CKtvVariant* pObject = CBundleDefinitions::FindObject(*pView, VIEW_ID + strSuffix);
        ASSERT_NE(pObject, nullptr) << VIEW_ID << strSuffix;
        // Bounty items only have to exist here. They are not among the enum's suffixes, and their
        // type is left unchecked.
        if (strSuffix.rfind("BountiesItem", 0) != 0) {
            EXPECT_TRUE(IsOfType(*pObject, ExpectedType(strSuffix))) << VIEW_ID << strSuffix;
        }
    }
    // Searched from the layout's root and not from the view, because the box need not be inside
    // the view.
    const CKtvVariant* pBox = CBundleDefinitions::FindObject(layout, "priorityErrorsFrMsgBox");
    ASSERT_NE(pBox, nullptr);
    EXPECT_FALSE(dbread::Bool(dbread::Find(*pBox, "visible"), true)) << "the box starts hidden";
    const CKtvVariant* pText = CBundleDefinitions::FindObject(*pBox, "priorityErrorsFrMsgBoxInfoText");
    const CKtvVariant* pOk = CBundleDefinitions::FindObject(*pBox, "priorityErrorsFrMsgBoxButtonOK");
    ASSERT_NE(pText, nullptr);
    ASSERT_NE(pOk, nullptr);
    EXPECT_EQ(CBundleDefinitions::Text(*pText, "type"), "text");
    EXPECT_TRUE(dbread::Bool(dbread::Find(*pOk, "touchable"))) << "its OK takes clicks";
    const std::set<std::string> setLabels = Labels();
    const CKtvVariant config = Entry(detached, "defPriorityErrorsFrMsgBoxConfiguration");
    const CKtvVariant* pCodes = dbread::Find(config, "errorCodeVariables");
    ASSERT_TRUE(dbread::IsMap(pCodes));
    // The codes are keys of a map and so are written as strings. An error code added to the
    // configuration has to be added to this list too, or its label goes unchecked.
    for (const char* pszCode : {"1", "2", "3", "4", "5"}) {
        const CKtvVariant* pEntry = dbread::Find(*pCodes, pszCode);
        ASSERT_TRUE(dbread::IsMap(pEntry)) << "error " << pszCode;
        const std::string strLabel = dbread::String(dbread::Find(*pEntry, "infoTextLangId")).c_str();
        EXPECT_EQ(setLabels.count(strLabel), 1u) << "error " << pszCode << ": " << strLabel;
    }
}

TEST_F(MttLobbyViewBundleTest, TheSortColumnsCarryDistinctSortKeysAndEachHasItsIndicator)
{
    // Holds the sort keys met so far, to find repeats during the walk and to look for the default
    // order after it.
    std::set<int64_t> setKeys;
    size_t nColumns = 0;
    // Columns are numbered from 0, and the first number with no column ends the walk. nColumns is
    // declared outside the loop because the check after it needs the count.
    for (;; ++nColumns) {
        const std::string strIndex = std::to_string(nColumns);
        const CKtvVariant* pColumn = ViewObject("TabPagePlayersHeaderSortableColumn" + strIndex);
        if (!pColumn)
            break;
        EXPECT_TRUE(dbread::Bool(dbread::Find(*pColumn, "touchable"))) << "column " << strIndex << " takes clicks";
        const CKtvVariant* pTag = dbread::Find(*pColumn, "tag");
        const CKtvVariant* pKey = pTag ? dbread::Find(*pTag, "sortByInternalValue") : nullptr;
        // Also catches a column with no tag or no key, since the pointer is null in both cases.
        ASSERT_TRUE(dbread::IsNumber(pKey)) << "column " << strIndex;
        EXPECT_GE(dbread::Int64(pKey), 0);
        EXPECT_LE(dbread::Int64(pKey), 4);
        // insert reports false in its second member when the value is already held: keys 0, 1, 1
        // would fail at the third column. Together with the range of 0 to 4 this allows at most
        // five columns to pass.
        EXPECT_TRUE(setKeys.insert(dbread::Int64(pKey)).second) << "column " << strIndex << " repeats a key";
        const CKtvVariant* pIndicator = ViewObject("TabPagePlayersColumnSortOrderIndicator" + strIndex);
        ASSERT_NE(pIndicator, nullptr) << "indicator " << strIndex;
        EXPECT_TRUE(IsOfType(*pIndicator, "image"));
        EXPECT_FALSE(dbread::Bool(dbread::Find(*pIndicator, "visible"), true)) << "indicator " << strIndex;
    }
    // This also fails when the walk found no column at all, so a renamed column suffix cannot let
    // the test pass with nothing checked.
    EXPECT_EQ(setKeys.count(0), 1u) << "the chips order, the view's default, has a column";
    // With columns 0 to 3 the count is 4, and an indicator numbered 4 would be one that has no
    // column to belong to.
    EXPECT_FALSE(ViewObject("TabPagePlayersColumnSortOrderIndicator" + std::to_string(nColumns)))
        << "no indicator without its column";
}

TEST_F(MttLobbyViewBundleTest, TheBountyItemsHoldAnAvatarAndATextAlongTheirPaths)
{
    const CKtvVariant config = Entry(m_lobby, View::BOUNTIES_ITEM_CONFIG_ENTRY);
    const CKtvVariant* pPatterns = dbread::Find(config, "childrenPatterns");
    const CKtvVariant* pLandscape = pPatterns ? dbread::Find(*pPatterns, "landscape") : nullptr;
    ASSERT_TRUE(dbread::IsMap(pLandscape));
    // Both paths are read once and applied to every item, so all bounty items must share the same
    // inner nesting. Moving the avatar or the text inside an item means changing the configured
    // path and the other items with it.
    const std::string strAvatar = dbread::String(dbread::Find(*pLandscape, "avatar")).c_str();
    const std::string strText = dbread::String(dbread::Find(*pLandscape, "textPlayersOnLevel")).c_str();
    const CKtvVariant* pTab = ViewObject("ContainerTabPageBounties");
    ASSERT_NE(pTab, nullptr);
    int nItems = 0;
    for (;; ++nItems) {
        // The search is confined to the bounties tab, which makes this stricter than the lookups
        // through the whole view: an item moved out of the tab ends the count.
        const CKtvVariant* pItem =
            CBundleDefinitions::FindObject(*pTab, VIEW_ID + std::string("BountiesItem") + std::to_string(nItems));
        if (!pItem)
            break;
        const CKtvVariant* pAvatar = CBundleDefinitions::ChildAt(*pItem, strAvatar);
        const CKtvVariant* pCount = CBundleDefinitions::ChildAt(*pItem, strText);
        ASSERT_NE(pAvatar, nullptr) << "item " << nItems;
        ASSERT_NE(pCount, nullptr) << "item " << nItems;
        EXPECT_EQ(CBundleDefinitions::Text(*pAvatar, "type"), "ktvpokeravatar") << "item " << nItems;
        EXPECT_EQ(CBundleDefinitions::Text(*pCount, "type"), "text") << "item " << nItems;
    }
    // Without this the test would pass when item 0 is missing, as the loop would end before
    // checking anything.
    EXPECT_GT(nItems, 0) << "the bounty levels tab has items";
}

TEST_F(MttLobbyViewBundleTest, TheLegendPopupItsRowsAndCellsResolve)
{
    EXPECT_TRUE(IsOfType(*m_pLegend, "framelayout"));
    EXPECT_FALSE(dbread::Bool(dbread::Find(*m_pLegend, "visible"), true)) << "the legend starts hidden";
    const CKtvVariant* pTag = dbread::Find(*m_pLegend, "tag");
    // A legend without a tag is given a margin of 0.0, which fails the strict comparison just as a
    // zero margin in the definition does.
    EXPECT_GT(pTag ? dbread::Double(dbread::Find(*pTag, "stickByTopMargin")) : 0.0, 0.0);
    const CKtvVariant* pRows = CBundleDefinitions::FindObject(*m_pLegend, LEGEND_ID + std::string("TournamentSpecific"));
    ASSERT_NE(pRows, nullptr);
    EXPECT_TRUE(IsOfType(*pRows, "container"));
    const CKtvVariant config = Entry(m_lobby, "defMttSpecificLobbyLegendViewConfig");
    const CKtvVariant* pPatterns = dbread::Find(config, "childrenPatterns");
    ASSERT_NE(pPatterns, nullptr);
    // The rows are entries of their own and not children of the popup, so they are fetched by name
    // for each orientation and checked against the paths configured for that orientation.
    for (const auto& [pszOrientation, pszRow] :
         {std::pair{"landscape", "defMttSpecificLobbyViewLegendPopupSpecificRowLandscape"},
          std::pair{"portrait", "defMttSpecificLobbyViewLegendPopupSpecificRowPortrait"}}) {
        SCOPED_TRACE(pszOrientation);
        const CKtvVariant* pPaths = dbread::Find(*pPatterns, pszOrientation);
        ASSERT_TRUE(dbread::IsMap(pPaths));
        const CKtvVariant row = Entry(m_lobby, pszRow);
        // The exact count matters because the loop below visits only the children "0" and "1": a
        // third cell would otherwise pass unchecked.
        ASSERT_EQ(dbread::VectorSize(dbread::Find(row, "children")), 2u) << "two cells a row";
        for (const char* pszCell : {"0", "1"}) {
            const CKtvVariant* pCell = CBundleDefinitions::ChildAt(row, pszCell);
            ASSERT_NE(pCell, nullptr);
            // The configured paths start from the cell and not from the row. One pair of paths
            // serves both cells, so the two must be built alike.
            const CKtvVariant* pIcon = CBundleDefinitions::ChildAt(*pCell, dbread::String(dbread::Find(*pPaths, "icon")).c_str());
            const CKtvVariant* pText = CBundleDefinitions::ChildAt(*pCell, dbread::String(dbread::Find(*pPaths, "text")).c_str());
            ASSERT_NE(pIcon, nullptr) << "cell " << pszCell;
            ASSERT_NE(pText, nullptr) << "cell " << pszCell;
            EXPECT_EQ(CBundleDefinitions::Text(*pIcon, "type"), "image");
            EXPECT_EQ(CBundleDefinitions::Text(*pText, "type"), "text");
        }
    }
}

// Every status icon the view and the legend configure is a texture of the lobby, and every label the view's
// configuration names is in the language file.
TEST_F(MttLobbyViewBundleTest, TheConfiguredTexturesAndLabelsExist)
{
    const std::set<std::string> setTextures = RecordIds(m_lobby, "textures");
    const std::set<std::string> setLabels = Labels();
    struct SIcons {
        const char* pszConfig;
        std::vector<const char*> vecKeys;
    };
    // The view's own configuration is checked for six icons and the legend's for thirteen. The
    // keys are listed by hand, so an icon key that the code starts to read has to be added here to
    // be covered.
    const SIcons icons[] = {
        {View::CONFIG_ENTRY, {"flip", "hyper", "qualifier", "slow", "turbo", "phased"}},
        {"defMttSpecificLobbyLegendViewConfig",
         {"flip", "hyper", "qualifier", "slow", "turbo", "omaha", "texas", "twitch", "promo", "bounty", "bountyJPPKO",
          "estimate", "phased"}}};
    for (const SIcons& entry : icons) {
        const CKtvVariant config = Entry(m_lobby, entry.pszConfig);
        const CKtvVariant* pTextures = dbread::Find(config, "textures");
        const CKtvVariant* pIcons = pTextures ? dbread::Find(*pTextures, "statusIcons") : nullptr;
        ASSERT_TRUE(dbread::IsMap(pIcons)) << entry.pszConfig;
        for (const char* pszKey : entry.vecKeys) {
            const std::string strTexture = dbread::String(dbread::Find(*pIcons, pszKey)).c_str();
            // The set gives 0 or 1, so this asks whether the configured name is a known texture.
            // The name is printed on failure to tell a wrong key from a wrong texture.
            EXPECT_EQ(setTextures.count(strTexture), 1u) << entry.pszConfig << " " << pszKey << " " << strTexture;
        }
    }
    const CKtvVariant config = Entry(m_lobby, View::CONFIG_ENTRY);
    for (const char* pszKey : {"langidOpenPhase2Lobby", "langidShowPhase1s", "langIdPrizePoolDefault",
                               "langIdPrizePoolEstimated", "langIdBountyDefault",
                               "langIdBountyDataAverageStartingBounty", "langIdBountyEstimated"}) {
        const std::string strLabel = dbread::String(dbread::Find(config, pszKey)).c_str();
        EXPECT_EQ(setLabels.count(strLabel), 1u) << pszKey << " " << strLabel;
    }
    // Beyond the configured names, this walks each object below the view and the legend popup. An
    // object that names no label or texture is passed over. The legend's row templates are
    // separate entries and are not part of this walk.
    for (const CKtvVariant* pLayout : {m_pView, m_pLegend})
        CBundleDefinitions::ForEachObject(*pLayout, [&](const CKtvVariant& o, const std::string& strPath) {
            if (o.KeyExists("langid_text")) {
                EXPECT_EQ(setLabels.count(CBundleDefinitions::Text(o, "langid_text")), 1u)
                    << strPath << " " << CBundleDefinitions::Text(o, "langid_text");
            }
            if (o.KeyExists("texture")) {
                EXPECT_EQ(setTextures.count(CBundleDefinitions::Text(o, "texture")), 1u)
                    << strPath << " " << CBundleDefinitions::Text(o, "texture");
            }
        });
}

// The code points of a UTF-8 text; a malformed byte counts as U+FFFD.
std::vector<char32_t> CodePoints(const std::string& strText)
{
    std::vector<char32_t> vec;
    for (size_t n = 0; n < strText.size();) {
        const unsigned char c = static_cast<unsigned char>(strText[n]);
        // The leading bits of the first byte give the length: 110 means two bytes, 1110 three and
        // 11110 four. Any other byte from 0x80 up, such as a continuation byte met out of place,
        // gets 0.
        const size_t nLength = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
        // The second condition stops a sequence cut off by the end of the text from being read
        // past it. Only one byte is skipped, so decoding resumes at the next byte: a text ending
        // in E2 88 gives U+FFFD twice.
        if (nLength == 0 || n + nLength > strText.size()) {
            vec.push_back(0xFFFD);
            ++n;
            continue;
        }
        // The mask keeps the payload bits of the first byte, and each later byte adds six more.
        // For "∞", the bytes E2 88 9E, the mask 0x7F >> 3 is 0x0F and leaves 2; adding 0x08 gives
        // 0x88, and adding 0x1E gives 0x221E.
        char32_t code = nLength == 1 ? c : c & (0x7F >> nLength);
        for (size_t k = 1; k < nLength; ++k)
            code = (code << 6) | (static_cast<unsigned char>(strText[n + k]) & 0x3F);
        vec.push_back(code);
        n += nLength;
    }
    return vec;
}

// The fonts of the view's and the legend's texts have a glyph for every character the bundle gives them and for
// the ones the view writes itself: the unlimited rebuys and players ("∞") and the ranges ("–").
TEST_F(MttLobbyViewBundleTest, TheFontsOfTheViewDrawEveryCharacterItWrites)
{
    // Maps a font's id to its file. Objects name the id, while FreeType needs the file.
    std::map<std::string, std::string> mapFontFiles;
    const CKtvVariant fonts = Entry(m_lobby, "fonts");
    for (size_t n = 0; n < dbread::VectorSize(&fonts); ++n) {
        const CKtvVariant& record = *dbread::At(fonts, n);
        mapFontFiles[CBundleDefinitions::Text(record, "id")] = CBundleDefinitions::Text(record, "file");
    }
    // Font id -> the texts drawn with it.
    std::map<std::string, std::string> mapTexts;
    // Added to the texts of every font in use, whichever object the view really writes these
    // characters to. A font used for a single button label must therefore have "∞" and "–" as
    // well.
    const std::string strWritten = "∞–0123456789/%()+-.,: <>";
    auto fnCollect = [&](const CKtvVariant& o, const std::string& strPath) {
        if (CBundleDefinitions::Text(o, "type") != "text" && CBundleDefinitions::Text(o, "type") != "button")
            return;
        const std::string strFont = CBundleDefinitions::Text(o, "font");
        EXPECT_FALSE(strFont.empty()) << strPath << " names its font";
        // The first use of a font creates its empty entry. An object with no text in the bundle
        // still brings in its font, since its text may be set only at run time.
        mapTexts[strFont] += CBundleDefinitions::Text(o, "text") + strWritten;
    };
    CBundleDefinitions::ForEachObject(*m_pView, fnCollect);
    CBundleDefinitions::ForEachObject(*m_pLegend, fnCollect);
    // The temporary entry lives until the call returns, which is enough because the collector
    // copies strings and keeps no pointers. Only the landscape row is collected.
    CBundleDefinitions::ForEachObject(Entry(m_lobby, "defMttSpecificLobbyViewLegendPopupSpecificRowLandscape"),
                                      fnCollect);
    // With nothing collected the loop below would not run, and the test would pass without opening
    // a font.
    ASSERT_FALSE(mapTexts.empty());
    FT_Library library = nullptr;
    ASSERT_EQ(FT_Init_FreeType(&library), 0);
    for (const auto& [strFont, strTexts] : mapTexts) {
        SCOPED_TRACE(strFont);
        // Must come before the lookup by operator[] below, which would add an empty file name for
        // an unknown font instead of reporting it.
        ASSERT_EQ(mapFontFiles.count(strFont), 1u) << "a font of the lobby";
        FT_Face face = nullptr;
        // The 0 before &face selects the first face in the file. FreeType functions return 0 on
        // success, so the comparison expects zero.
        ASSERT_EQ(FT_New_Face(library, CBundleDefinitions::PathOf(mapFontFiles[strFont]).c_str(), 0, &face), 0)
            << mapFontFiles[strFont];
        const std::vector<char32_t> vecCodes = CodePoints(strTexts);
        // The set reduces the joined texts to their distinct characters, so each is looked up once
        // per font and a missing one is reported once. FT_Get_Char_Index returns 0 when the face
        // has no glyph for the character. U+FFFD from malformed text is looked up like any other.
        for (char32_t code : std::set<char32_t>(vecCodes.begin(), vecCodes.end()))
            EXPECT_NE(FT_Get_Char_Index(face, static_cast<FT_ULong>(code)), 0u)
                << "U+" << std::hex << static_cast<unsigned>(code);
        // Each face is released before the next is opened, and the library only after the last
        // face, because the faces belong to it.
        FT_Done_Face(face);
    }
    FT_Done_FreeType(library);
}

} // namespace

} // namespace mttlobbyviewbundletest
