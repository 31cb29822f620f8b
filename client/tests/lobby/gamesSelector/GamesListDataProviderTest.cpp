// The games list rows built by the real display-object creator: colours by selection, names, player counts,
// badges and the highlight along configured paths, item ids and positions, and what a shrunken list answers.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "client/lobby/gamesSelector/CLobbyGamesSelectorGamesListDataProvider.h"
#include "framework/app/CDevice.h"
#include "framework/displayobj/CDisplayObject.h"
#include "framework/displayobj/DisplayObjectInterfaces.h"
#include "framework/displayobj/text/ITextField.h"
#include "pokerlib/tests/support/CBroadcastWitness.h"
#include "pokerlib/tests/support/CFrameworkSuite.h"
#include "pokerlib/tests/support/CViewHarnessModule.h"

using ktvpokertest::CViewHarnessModule;
using ktvpokertest::Json;

namespace {

using Provider = CLobbyGamesSelectorGamesListDataProvider;

std::string ListDefinitions(const std::string& strColors, bool bPortrait = false)
{
    const std::string strRow = R"({"type": "group", "width": 300, "height": 30, "children": [
        {"type": "text", "width": 100, "height": 30}, {"type": "text", "width": 50, "height": 30},
        {"type": "image", "width": 20, "height": 20}, {"type": "quad", "width": 300, "height": 30},
        {"type": "image", "width": 20, "height": 20}, {"type": "image", "width": 20, "height": 20}]})";
    return R"({"defGamesListDataProviderConfig": {)" + strColors + R"("childrenPatterns": {"landscape": {
        "textGameName": "0", "textPlayers": "1", "image": "2", "highlight": "3", "auxImages": ["4", "5"]}}},
      "defGamesListDataProviderItemLandscape": )" +
           strRow + (bPortrait ? R"(, "defGamesListDataProviderItemPortrait": )" + strRow : std::string()) + "}";
}

// The base provider with records set by the test and an optional highlight colour.
class CTestListProvider : public Provider {
public:
    void Set(const char* pszItems)
    {
        Items vec;
        const CKtvVariant items = Json(pszItems);
        for (const auto& spItem : items.AsVector())
            vec.push_back(spItem);
        SwapItems(std::move(vec));
    }
    bool GetHighlightColorForPosition(int, libzarn::SColor& colorOut) override
    {
        if (!bHighlight)
            return false;
        colorOut = libzarn::SColor(0xFF00FF00u);
        return true;
    }
    void SetupActivatedAuxImageProperties(int nAuxIndex, libzarn::IDisplayObject*) override
    {
        vecActivated.push_back(nAuxIndex);
    }
    bool bHighlight = false;
    std::vector<int> vecActivated;
};

struct SRow {
    std::string name;
    std::string players;
    uint32_t uTextColor = 0;
    uint32_t uImageColor = 0;
    bool bHighlight = false;
    uint32_t uHighlightColor = 0;
    bool bAux0 = false;
    bool bAux1 = false;
};

SRow Read(const std::shared_ptr<libzarn::IDisplayObject>& spRow)
{
    auto child = [&](size_t n) { return libzarn::CDisplayObject::GetChildByIntArrayPattern(spRow.get(), {n}); };
    auto text = [&](size_t n) {
        return static_cast<libzarn::ITextField*>(child(n)->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_TEXT_FIELD));
    };
    SRow row;
    row.name = text(0)->GetText().c_str();
    row.players = text(1)->GetText().c_str();
    row.uTextColor = text(0)->GetFontColor().m_uARGB;
    row.uImageColor = child(2)->GetColor().m_uARGB;
    row.bHighlight = child(3)->GetVisible();
    row.uHighlightColor = child(3)->GetColor().m_uARGB;
    row.bAux0 = child(4)->GetVisible();
    row.bAux1 = child(5)->GetVisible();
    return row;
}

class GamesListDataProviderTest : public ktvpokertest::CFrameworkSuite {
protected:
    void TearDown() override { libzarn::CDevice::SetDeviceTypeForTesting(0); }
    std::shared_ptr<CTestListProvider> Make(const std::string& strDefinitions)
    {
        m_definitions = CViewHarnessModule::Definitions(strDefinitions);
        auto spProvider = std::make_shared<CTestListProvider>();
        return spProvider->Initialize(&m_definitions, "defGamesList") ? spProvider : nullptr;
    }
    std::shared_ptr<libzarn::IDisplayObject> Row(Provider& provider, int nPosition, bool bSelected)
    {
        std::shared_ptr<libzarn::IDisplayObject> spRow = provider.GetDisplayObject(nPosition, nullptr);
        if (!spRow)
            return nullptr;
        // A row handed back by the list with its selection state, as the list view redraws it.
        spRow->SetSelectedState(bSelected);
        return provider.GetDisplayObject(nPosition, spRow);
    }
    CKtvObject m_definitions;
};

TEST_F(GamesListDataProviderTest, RowsTakeTheConfiguredColoursByTheirSelection)
{
    const struct {
        const char* pszName;
        std::string colors;
        uint32_t uNormal;
        uint32_t uSelected;
    } cases[] = {
        {"no colours", "", 0xFF999999u, 0xFFFFFFFFu},
        {"selected only", R"("colors": {"itemSelected": 4278190335},)", 0xFF999999u, 0xFF0000FFu},
        {"normal only: both states", R"("colors": {"itemNormal": 4294901760},)", 0xFFFF0000u, 0xFFFF0000u},
        {"both", R"("colors": {"itemSelected": 4278190335, "itemNormal": 4294901760},)", 0xFFFF0000u, 0xFF0000FFu},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszName);
        std::shared_ptr<CTestListProvider> spProvider = Make(ListDefinitions(c.colors));
        ASSERT_TRUE(spProvider);
        spProvider->Set(R"([{"id": 1, "gameName": "A"}, {"id": 2, "gameName": "B"}])");
        const SRow normal = Read(Row(*spProvider, 0, false));
        const SRow selected = Read(Row(*spProvider, 1, true));
        EXPECT_EQ(normal.uTextColor, c.uNormal);
        EXPECT_EQ(normal.uImageColor, c.uNormal);
        EXPECT_EQ(selected.uTextColor, c.uSelected);
        EXPECT_EQ(selected.uImageColor, c.uSelected);
        EXPECT_FALSE(normal.bHighlight);
        EXPECT_TRUE(selected.bHighlight);
    }
}

TEST_F(GamesListDataProviderTest, RowsShowTheRecordsNamePlayersBadgesAndHighlight)
{
    std::shared_ptr<CTestListProvider> spProvider = Make(ListDefinitions(""));
    ASSERT_TRUE(spProvider);
    spProvider->Set(R"([
        {"id": 1, "gameName": "Hold'em 1/2", "players": "12", "showAuxImage0": true, "showAuxImage1": false},
        {"id": 2, "players": 37, "showAuxImage1": true},
        {"gameName": 5, "players": [1, 2]}])");
    const struct {
        int nPosition;
        SRow expected;
    } cases[] = {
        {0, {"Hold'em 1/2", "12", 0, 0, false, 0, true, false}},
        {1, {"", "37", 0, 0, false, 0, false, true}},
        {2, {"", "", 0, 0, false, 0, false, false}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nPosition);
        const SRow row = Read(Row(*spProvider, c.nPosition, false));
        EXPECT_EQ(row.name, c.expected.name);
        EXPECT_EQ(row.players, c.expected.players);
        EXPECT_EQ(row.bAux0, c.expected.bAux0);
        EXPECT_EQ(row.bAux1, c.expected.bAux1);
    }
    EXPECT_EQ(spProvider->vecActivated, (std::vector<int>{0, 0, 1, 1})) << "each shown badge, at both fills";
    // The highlight takes the subclass's colour on the selected row only.
    spProvider->bHighlight = true;
    const SRow selected = Read(Row(*spProvider, 0, true));
    EXPECT_TRUE(selected.bHighlight);
    EXPECT_EQ(selected.uHighlightColor, 0xFF00FF00u);
    EXPECT_FALSE(Read(Row(*spProvider, 1, false)).bHighlight);
}

TEST_F(GamesListDataProviderTest, ItemIdsPositionsAndAShrunkenList)
{
    std::shared_ptr<CTestListProvider> spProvider = Make(ListDefinitions(""));
    ASSERT_TRUE(spProvider);
    spProvider->Set(R"([{"id": 7}, {"gameName": "no id"}, {"id": 9}, {"id": "12"}])");
    EXPECT_EQ(spProvider->GetCount(), 4);
    const struct {
        int nPosition;
        int nId;
    } ids[] = {{0, 7}, {1, -1}, {2, 9}, {3, -1}, {4, -1}, {-1, -1}};
    for (const auto& c : ids)
        EXPECT_EQ(spProvider->GetItemId(c.nPosition), c.nId) << c.nPosition;
    EXPECT_EQ(spProvider->GetPositionByItemId(9), 2);
    EXPECT_EQ(spProvider->GetPositionByItemId(-1), 1) << "the first record without an id";
    EXPECT_EQ(spProvider->GetPositionByItemId(8), -1);
    EXPECT_EQ(spProvider->GetItem(4).GetType(), CKtvVariant::Type::NONE);
    // A row asked for after the list shrank: none, and no read past the records.
    spProvider->Set(R"([{"id": 7}])");
    EXPECT_FALSE(spProvider->GetDisplayObject(2, nullptr));
    EXPECT_TRUE(spProvider->GetDisplayObject(0, nullptr));
}

TEST_F(GamesListDataProviderTest, InitializeNeedsTheConfigurationAndTheRowLayouts)
{
    const struct {
        const char* pszName;
        std::string definitions;
        int nDeviceType; // 0: the desktop
        bool bResult;
    } cases[] = {
        {"desktop without portrait", ListDefinitions(""), 0, true},
        {"touch device without portrait", ListDefinitions(""), 2, false},
        {"touch device with portrait", ListDefinitions("", true), 2, true},
        {"no configuration", R"({"defGamesListDataProviderItemLandscape": {"type": "group"}})", 0, false},
        {"empty landscape layout",
         R"({"defGamesListDataProviderConfig": {}, "defGamesListDataProviderItemLandscape": {}})", 0, false},
        {"no landscape layout", R"({"defGamesListDataProviderConfig": {}})", 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszName);
        libzarn::CDevice::SetDeviceTypeForTesting(c.nDeviceType);
        EXPECT_EQ(Make(c.definitions) != nullptr, c.bResult);
    }
    libzarn::CDevice::SetDeviceTypeForTesting(0);
    CTestListProvider provider;
    EXPECT_FALSE(provider.Initialize(nullptr, "defGamesList"));
    EXPECT_FALSE(provider.Initialize(&m_definitions, ""));
}

} // namespace
