// A games-selector page in the headless root window, driven by the window's pointer: three tabs over a play
// sub-page whose list shows three games; a click on the second row selects it and draws its highlight (read back
// against a reviewed reference frame), and the play button then posts the play message with that game's id.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "client/lobby/gamesSelector/CLobbyGameSelectorGenericPlaySubPage.h"
#include "client/lobby/gamesSelector/CLobbyGamesSelectorDynamicSubPagesContainerPageBase.h"
#include "client/lobby/gamesSelector/CLobbyGamesSelectorGamesListDataProvider.h"
#include "client/tests/lobby/gamesSelector/support/CGamesSelectorTestDatabase.h"
#include "client/tests/lobby/support/CAppFrameworkSuite.h"
#include "framework/base/TPoint.h"
#include "framework/base/TRect.h"
#include "framework/displayobj/lists/CListView.h"
#include "pokerlib/tests/platform/support/CHeadlessFrames.h"
#include "pokerlib/tests/platform/support/CHeadlessWindows.h"
#include "pokerlib/tests/support/CBroadcastWitness.h"
#include "pokerlib/tests/support/CReferenceFrame.h"
#include "pokerlib/tests/support/CViewHarnessModule.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"

using ktvpokertest::CHeadlessWindows;
using ktvpokertest::CViewHarnessModule;
using ktvpokertest::Json;

namespace {

// Builds a small games page from JSON definitions, shows it in a headless window and drives it by
// clicks. The fixture binds the page to a host view; the page creates play sub-pages, and each of
// those creates a row provider filled with three fixed games. Clicks, presented frames and pumps
// alternate, because a click takes effect only once a frame has been presented, and bounds are
// read under the stage lock. The test follows one choice from the click through selection and
// painted highlight to the posted message.
constexpr int FRAME_WIDTH = 320;
constexpr int FRAME_HEIGHT = 240;
// Must equal the playButtonMessage of the pages in gsSetup below, since the test looks up the
// posted message by this number.
constexpr int POINTER_PLAY_MESSAGE = 210256;

constexpr const char* POINTER_HOST_TREE = R"({"type": "framelayout", "id": "gsHost", "layout_size": [320, 240],
    "layout_gravity": "top|left", "color": 4279242768})";

// Definition names start with the prefixes given to SetCreationParams, so defGsPage, defGsTabs,
// defGsPlay and defGsRows must be renamed in both places. The childrenPatterns are child positions
// counted from zero: in a row, 0 is the plain background, 1 the highlight and 2 the name, painted
// in that order. Three rows of 40 fit the list's 150 without scrolling.
constexpr const char* POINTER_DEFINITIONS = R"({
  "defGsPageLandscape": {"type": "framelayout", "id": "gsPage", "layout_size": [320, 240],
    "layout_gravity": "top|left", "children": [
      {"type": "pagerstrip", "id": "gsPagePagerStrip", "layout_size": [320, 40], "layout_gravity": "top|left",
       "orientation": "horizontal"},
      {"type": "pageswitch", "id": "gsPagePageSwitch", "layout_size": [320, 200], "layout_gravity": "top|left",
       "layout_marginTop": 40, "pageChangeTime": 0}]},
  "defGsTabsDataProviderConfig": {"colors": {"itemNormal": 4286611584, "itemSelected": 4294967295},
    "childrenPatterns": {"landscape": {"text": "2", "highlight": "1"}}},
  "defGsTabsDataProviderItemLandscape": {"type": "framelayout", "layout_size": [100, 40], "children": [
    {"type": "quad", "layout_size": [96, 36], "layout_gravity": "top|left", "color": 4282400832},
    {"type": "quad", "layout_size": [100, 4], "layout_gravity": "bottom|left", "color": 4294945280},
    {"type": "text", "layout_size": [100, 36], "layout_gravity": "top|left", "text": ""}]},
  "gsSetup": {"supportedPages": [
    {"pageType": 1, "menuDynamicTitleLangId": "Cash", "pageShowData": {"playButtonMessage": 210256}},
    {"pageType": 1, "menuDynamicTitleLangId": "Fast", "pageShowData": {"playButtonMessage": 210256}},
    {"pageType": 1, "menuDynamicTitleLangId": "Deep", "pageShowData": {"playButtonMessage": 210256}}]},
  "defGsPlayLandscape": {"type": "framelayout", "id": "gsPlay", "layout_size": [320, 200],
    "layout_gravity": "top|left", "children": [
      {"type": "listview", "id": "gsPlayGamesListView", "layout_size": [320, 150], "layout_gravity": "top|left",
       "orientation": "vertical"},
      {"type": "button", "id": "gsPlayButtonPlay", "layout_size": [80, 30], "layout_gravity": "top|left",
       "layout_marginTop": 160}]},
  "defGsRowsDataProviderConfig": {"colors": {"itemNormal": 4288716964, "itemSelected": 4294967295},
    "childrenPatterns": {"landscape": {"highlight": "1", "textGameName": "2"}}},
  "defGsRowsDataProviderItemLandscape": {"type": "framelayout", "layout_size": [320, 40], "children": [
    {"type": "quad", "layout_size": [320, 36], "layout_gravity": "top|left", "color": 4281545523},
    {"type": "quad", "layout_size": [320, 36], "layout_gravity": "top|left", "color": 4280192060},
    {"type": "text", "layout_size": [320, 40], "layout_gravity": "top|left", "text": ""}]}
})";

// Row source with fixed content, so the ids a play message can carry are known: 11, 12 and 13 from
// top to bottom.
class CPointerRows : public CLobbyGamesSelectorGamesListDataProvider {
public:
    void Fill()
    {
        const CKtvVariant items = Json(R"([{"id": 11, "gameName": "Hold'em 1/2"}, {"id": 12, "gameName": "Hold'em 2/4"},
                                            {"id": 13, "gameName": "Omaha 1/2"}])");
        Items vec;
        for (const auto& spItem : items.AsVector())
            vec.push_back(spItem);
        // Replaces the whole list at once, so a second Fill would not double the rows.
        SwapItems(std::move(vec));
    }
};

// Play sub-page that keeps the inherited selection and play handling and swaps in the fixed rows.
class CPointerPlayPage : public CLobbyGameSelectorGenericPlaySubPage {
public:
    std::unique_ptr<__SDisplayObjectsSet__> CreateDisplayObjectsSet() override
    {
        return std::make_unique<__SDisplayObjectsSet__>();
    }
    std::shared_ptr<CLobbyGamesSelectorGamesListDataProvider>
    CreateGamesListDataProvider(CKtvObject* pDefinitions, const TKtvString<char>& strSuffix) override
    {
        auto spRows = std::make_shared<CPointerRows>();
        // A null provider reports definitions that did not load; rows are filled only after this
        // succeeds and before the base class receives the provider.
        if (!spRows->Initialize(pDefinitions, strSuffix))
            return nullptr;
        spRows->Fill();
        return spRows;
    }
    // The test's tree has only a list and a button, so there are no further details to fill in.
    void UpdatePageVisibleData() override {}
};

class CPointerGamesPage : public CLobbyGamesSelectorDynamicSubPagesContainerPageBase {
public:
    ILobbyGameSelectorSubPage* CreateNewSubPageInstance(const __SSubPageData__& data) override
    {
        auto* pPage = new CPointerPlayPage();
        // Set before Create, which needs the prefixes to find the sub-page's definitions.
        pPage->SetCreationParams(Json(R"({"pagerStripDataProviderSuffix": "defGsRows",
                                          "pageContainerDefPrefix": "defGsPlay"})"));
        (void)data;
        // Until Create succeeds the page belongs to this method, which deletes it on failure; a
        // failed page is never recorded in vecCreated.
        if (!pPage->Create(SubPagesContainer(), Definitions())) {
            delete pPage;
            return nullptr;
        }
        vecCreated.push_back(pPage);
        return pPage;
    }
    bool GetSubPageTitle(const __SSubPageData__& data, TKtvString<char>& strOut) override
    {
        // The setup's text serves directly as the title, so the tabs read Cash, Fast and Deep
        // without a language lookup.
        strOut = data.strDynamicTitleLangId;
        return true;
    }
    // Sub-pages in order of creation, kept for the test to look into; this list does not own them.
    std::vector<CPointerPlayPage*> vecCreated;
};

class GamesSelectorPagePointerTest : public ktvclienttest::CAppFrameworkSuite {
protected:
    // Each step needs the one before: the host tree must exist before the page is bound to gsHost,
    // and the page must be bound before it is shown. A failed assertion here makes gtest skip the
    // test body, while TearDown still runs.
    void SetUp() override
    {
        CAppFrameworkSuite::SetUp();
        m_upHarness = std::make_unique<CViewHarnessModule>();
        ASSERT_TRUE(m_upHarness->IsUp());
        ASSERT_TRUE(m_upHarness->Build(POINTER_HOST_TREE));
        m_definitions = CViewHarnessModule::Definitions(POINTER_DEFINITIONS);
        m_spPage = std::make_shared<CPointerGamesPage>();
        m_spPage->SetCreationParams(Json(R"({"pageContainerDefPrefix": "defGsPage",
            "pagerStripDataProviderSuffix": "defGsTabs", "pagesSetupDataSectionId": "gsSetup"})"));
        ASSERT_TRUE(m_upHarness->Bind(m_spPage, "gsHost", &m_definitions));
        ASSERT_TRUE(m_spPage->Show(true));
        ASSERT_TRUE(m_upHarness->Pump());
    }
    void TearDown() override
    {
        // The page goes before the harness whose stage it is bound to.
        m_spPage.reset();
        m_upHarness.reset();
    }
    // Null until the first sub-page exists and has its display objects; the test asserts this once
    // before the helpers dereference it.
    libzarn::CListView* List() const
    {
        return m_spPage->vecCreated.empty() || !m_spPage->vecCreated[0]->GetCurrentDisplaySet()
                   ? nullptr
                   : m_spPage->vecCreated[0]->GetCurrentDisplaySet()->spListView.get();
    }
    // The middle of a visible row of the list, in window pixels.
    libzarn::TPoint<int> RowCentre(int nRow)
    {
        // EXPECT rather than ASSERT, because gtest's ASSERT macros cannot be used in a function
        // that returns a value.
        EXPECT_TRUE(ktvpokertest::PresentRootWindow().has_value());
        ktvpokerlib::CKtvStageLock lock(m_upHarness->Stage());
        libzarn::TRect<int> rect;
        List()->GetBounds(nullptr, rect);
        // The 40 is the row height from defGsRowsDataProviderItemLandscape. With the list starting
        // at y 40 below the tabs, row 1 gives x (0 + 320) / 2 = 160 and y 40 + 40 + 20 = 100.
        // Holds only while the list is unscrolled.
        return libzarn::TPoint<int>((rect.left + rect.right) / 2, rect.top + 40 * nRow + 20);
    }
    void ClickRow(int nRow)
    {
        CHeadlessWindows::UserClick(m_upHarness->Window(), RowCentre(nRow));
        ASSERT_TRUE(ktvpokertest::PresentRootWindow().has_value()) << "the click handled on a frame";
        ASSERT_TRUE(m_upHarness->Pump());
    }
    // Returns an empty string on a match and otherwise the reason, so a failed expectation prints
    // it.
    std::string CheckFrame(const std::string& strName)
    {
        const std::optional<ktvpokertest::SPresentedFrame> frame = ktvpokertest::PresentRootWindow();
        if (!frame)
            return "no frame";
        std::vector<uint8_t> vecRgba;
        // Row by row from the top, four bytes a pixel with full opacity: 320 * 240 * 4 = 307200
        // bytes.
        for (int y = 0; y < FRAME_HEIGHT; ++y)
            for (int x = 0; x < FRAME_WIDTH; ++x) {
                const std::array<uint8_t, 3> rgb = frame->Rgb(x, y);
                vecRgba.insert(vecRgba.end(), {rgb[0], rgb[1], rgb[2], 255});
            }
        std::error_code error;
        std::filesystem::create_directories(KTV_CLIENT_FRAMES_OUT_DIR, error);
        return ktvpokertest::CReferenceFrame::Check(strName, FRAME_WIDTH, FRAME_HEIGHT, vecRgba,
                                                    KTV_CLIENT_REFERENCE_DIR, KTV_CLIENT_FRAMES_OUT_DIR, 2);
    }

    ktvclienttest::CGamesSelectorTestDatabase m_db;
    std::unique_ptr<CViewHarnessModule> m_upHarness;
    // Bound by address, so it must outlive the page; being declared before m_spPage, it is also
    // destroyed after it.
    CKtvObject m_definitions;
    std::shared_ptr<CPointerGamesPage> m_spPage;
};

TEST_F(GamesSelectorPagePointerTest, AClickedRowIsHighlightedAndPlayPostsItsGame)
{
    ASSERT_EQ(m_spPage->GetPagerDataProvider()->GetCount(), 3);
    ASSERT_TRUE(List());
    ASSERT_EQ(List()->GetItemsCount(), 3);
    ClickRow(1);
    {
        // The lock lasts only for this block and is released before the next frame is presented.
        ktvpokerlib::CKtvStageLock lock(m_upHarness->Stage());
        EXPECT_EQ(List()->GetSelectedItemPosition(), 1);
    }
    const libzarn::TPoint<int> ptRow = RowCentre(1);
    const std::optional<ktvpokertest::SPresentedFrame> frame = ktvpokertest::PresentRootWindow();
    ASSERT_TRUE(frame);
    // From the centre (160, 100) this samples (20, 85), inside row 1's highlight, which spans y 80
    // to 116. The second sample, at (20, 125), falls where row 2's highlight would be, from 120 to
    // 156.
    const std::array<uint8_t, 3> rgb = frame->Rgb(ptRow.x - 140, ptRow.y - 15);
    // The row's highlight colour 4280192060 is 0xFF1E8C3C, opaque with these three components.
    EXPECT_EQ(rgb, (std::array<uint8_t, 3>{0x1E, 0x8C, 0x3C})) << "the clicked row's highlight";
    const std::array<uint8_t, 3> other = frame->Rgb(ptRow.x - 140, ptRow.y + 25);
    EXPECT_NE(other, (std::array<uint8_t, 3>{0x1E, 0x8C, 0x3C})) << "no highlight on the row below";
    EXPECT_EQ(CheckFrame("games-selector-page-row-selected"), "");
    // The play button plays the selected row's game.
    m_upHarness->ClearPosted();
    libzarn::TPoint<int> ptButton;
    {
        ktvpokerlib::CKtvStageLock lock(m_upHarness->Stage());
        libzarn::TRect<int> rect;
        m_spPage->vecCreated[0]->GetCurrentDisplaySet()->spButtonPlay->GetBounds(nullptr, rect);
        // The button lies 160 below the sub-page's top at 40, so it spans y 200 to 230 and the
        // click lands at (40, 215).
        ptButton = libzarn::TPoint<int>((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
    }
    CHeadlessWindows::UserClick(m_upHarness->Window(), ptButton);
    ASSERT_TRUE(ktvpokertest::PresentRootWindow().has_value());
    ASSERT_TRUE(m_upHarness->Pump());
    const std::vector<CViewHarnessModule::SPosted> vecPlays = m_upHarness->Posted(POINTER_PLAY_MESSAGE);
    ASSERT_EQ(vecPlays.size(), 1u);
    // Position 1 is the second game, whose id is 12; a position sent in place of the id would show
    // up here as 1.
    EXPECT_EQ(vecPlays[0].payload.AsInt(), 12);
}

} // namespace
