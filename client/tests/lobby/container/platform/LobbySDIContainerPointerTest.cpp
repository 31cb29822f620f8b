// The single-view container's main menu in the headless root window, driven by the window's pointer: a click on a
// main-menu item of the real pager strip shows that item's view, hides the one before, stores it as the last
// visited view and gives the item's title the selected colour; a view that wants the banner shows every item's
// extra touch area (drawn, read back) and the strip takes its extended height; a click on the item already lit
// changes nothing.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "client/lobby/container/CLobbySDIContainer.h"
#include "client/tests/lobby/container/support/CContainerDatabase.h"
#include "client/tests/lobby/container/support/CFakeChildView.h"
#include "client/tests/lobby/support/CAppFrameworkSuite.h"
#include "framework/base/TPoint.h"
#include "framework/base/TRect.h"
#include "framework/displayobj/CLayoutParams.h"
#include "framework/displayobj/DisplayObjectInterfaces.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/displayobj/text/ITextField.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/tests/platform/support/CHeadlessFrames.h"
#include "pokerlib/tests/platform/support/CHeadlessWindows.h"
#include "pokerlib/tests/support/CViewHarnessModule.h"

using ktvclienttest::CContainerDatabase;
using ktvclienttest::CFakeChildView;
using ktvpokertest::CHeadlessWindows;
using ktvpokertest::CViewHarnessModule;

namespace {

// Picks the items out of the strip's children by width, so it has to equal the width of
// menuDataProviderItemLandscape's layout_size below.
constexpr int ITEM_WIDTH = 120;
// The same value as the definitions' itemSelected, 4294901760, written in hex as alpha, red,
// green, blue; LitItems compares it exactly.
constexpr uint32_t SELECTED = 0xFFFF0000;

// The ids are used by the fixture: Bind takes "sdi", Find takes "sdiMainMenu". The tag's
// configurationId names the "sdiConfig" entry of the definitions below, so the two texts have to
// change together.
constexpr const char* POINTER_SDI_TREE = R"({"type": "framelayout", "id": "sdi", "layout_size": [480, 300],
    "layout_gravity": "top|left", "tag": {"configurationId": "sdiConfig"}, "children": [
        {"type": "framelayout", "id": "sdiMainMenuContainer", "layout_size": [480, 48], "layout_gravity": "top|left",
         "children": [{"type": "pagerstrip", "id": "sdiMainMenu", "layout_size": [480, 48],
                       "layout_gravity": "top|left"}]},
        {"type": "framelayout", "id": "sdiPageView", "layout_size": [480, 240], "layout_gravity": "top|left",
         "layout_marginTop": 48}]})";

// Three main-menu views (the second wants the banner, the third has a store value of its own) and one outside the
// menu; titles in grey, the lit one in red; each item's extra touch area a red bar under its title.
constexpr const char* POINTER_SDI_DEFINITIONS = R"({
  "sdiConfig": {
    "settingsKeyStoreMainMenuLastVisitedViewValue": "lastView",
    "mainMenuDataProviderPrefix": "menu",
    "mainMenuExtraTouchAreaData": [{"originalHeightValue": 48, "extendedHeightValue": 64},
                                   {"originalHeightValue": 48, "extendedHeightValue": 64}],
    "supportedViews": [
      {"viewType": 1, "availableInMainMenu": true},
      {"viewType": 2, "availableInMainMenu": true, "bannerVisible": true},
      {"viewType": 12, "availableInMainMenu": true, "settingsStoreValue": "settingsPage"},
      {"viewType": 13}]},
  "menuDataProviderConfig": {"colors": {"itemNormal": 4286611584, "itemSelected": 4294901760},
    "childrenPatterns": {"landscape": {"text": "0", "extraTouchArea": "1"}}},
  "menuDataProviderItemLandscape": {"type": "framelayout", "layout_size": [120, 48], "children": [
    {"type": "text", "layout_size": [120, 40], "layout_gravity": "top|left", "text": "MENU"},
    {"type": "quad", "layout_size": [120, 8], "layout_gravity": "top|left", "layout_marginTop": 40,
     "color": 4294901760, "visible": false}]}
})";

// Input goes in as pointer events on the harness window, and results are read back from the
// stage's objects, a captured frame, the settings database and the harness's posted messages.
// Helpers that read stage objects hold the stage lock while doing so, and let go of it before
// presenting a frame or pumping messages.
class LobbySDIContainerPointerTest : public ktvclienttest::CAppFrameworkSuite {
protected:
    void SetUp() override
    {
        CFrameworkSuite::SetUp();
        // The fixture keeps its own share of the database, so that Stored() can read what the
        // container wrote to it.
        m_spDatabase = std::make_shared<CContainerDatabase>();
        CKtvPokerLibApplicationFactory::SetAppDatabase(m_spDatabase);
        // One factory for each viewType in the definitions. The factories are registered on the
        // class, not on one container, and capture this fixture, which is why TearDown has to
        // reset them before the fixture goes away.
        for (int nType : {1, 2, 12, 13}) {
            CLobbySDIContainer::RegisterChildViewFactory(nType, [this, nType] {
                return std::make_unique<CFakeChildView>(nType, m_spShared);
            });
        }
        m_upHarness = std::make_unique<CViewHarnessModule>();
        ASSERT_TRUE(m_upHarness->IsUp());
        ASSERT_TRUE(m_upHarness->Build(POINTER_SDI_TREE));
        m_definitions = CViewHarnessModule::Definitions(POINTER_SDI_DEFINITIONS);
        m_spContainer = std::make_shared<CLobbySDIContainer>();
        ASSERT_TRUE(m_upHarness->Bind(m_spContainer, "sdi", &m_definitions));
        ASSERT_TRUE(m_spContainer->Show(true));
        ASSERT_TRUE(m_upHarness->Pump());
        // The test body relies on this start: its first round expects view 1 to be the one that
        // gets hidden.
        ASSERT_EQ(m_spContainer->GetCurrentChildViewType(), 1) << "the first main-menu view opens";
    }
    void TearDown() override
    {
        // The container is let go while the harness it was bound in still exists; the factories
        // are reset after both.
        m_spContainer.reset();
        m_upHarness.reset();
        CLobbySDIContainer::ResetChildViewFactories();
        CKtvPokerLibApplicationFactory::Reset();
    }

    // The strip's items, left to right, once a frame has laid them out.
    std::vector<std::shared_ptr<libzarn::IDisplayObject>> ItemObjects()
    {
        // Bounds come from layout, so a frame is presented before any are read; otherwise they
        // could be those from before the last change.
        EXPECT_TRUE(ktvpokertest::PresentRootWindow().has_value());
        // Each item is paired with its left edge, the key for the sort below.
        std::vector<std::pair<int, std::shared_ptr<libzarn::IDisplayObject>>> vecItems;
        auto spStrip = m_upHarness->Find("sdiMainMenu");
        // Without a strip the list is empty, which the callers' size checks report.
        if (!spStrip)
            return {};
        m_upHarness->Stage()->Lock();
        for (int i = 0; i < spStrip->GetChildrenCount(); ++i) {
            std::shared_ptr<libzarn::IDisplayObject> spItem = spStrip->GetChildAt(i);
            libzarn::TRect<int> rect;
            if (spItem && spItem->GetVisible())
                spItem->GetBounds(nullptr, rect);
            // A child of any other width is left out silently, so a changed item width shows up as
            // missing items, not as an error here.
            if (rect.right - rect.left == ITEM_WIDTH)
                vecItems.emplace_back(rect.left, spItem);
        }
        m_upHarness->Stage()->Unlock();
        // Child order need not be screen order; after the sort, index 0 is the leftmost item,
        // which is what the test's item numbers mean.
        std::sort(vecItems.begin(), vecItems.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        std::vector<std::shared_ptr<libzarn::IDisplayObject>> vecObjects;
        for (auto& item : vecItems)
            vecObjects.push_back(std::move(item.second));
        return vecObjects;
    }
    // Their rectangles in the window.
    std::vector<libzarn::TRect<int>> Items()
    {
        std::vector<libzarn::TRect<int>> vecRects;
        // Called before the lock is taken, because it presents a frame and locks the stage itself.
        std::vector<std::shared_ptr<libzarn::IDisplayObject>> vecItems = ItemObjects();
        m_upHarness->Stage()->Lock();
        for (const auto& spItem : vecItems) {
            libzarn::TRect<int> rect;
            spItem->GetBounds(nullptr, rect);
            vecRects.push_back(rect);
        }
        m_upHarness->Stage()->Unlock();
        return vecRects;
    }
    // A press and release in the middle of the item, then the messages it gave handed out.
    void ClickItem(size_t nItem)
    {
        // Read anew for each click, since showing or hiding the banner changes the strip's layout
        // between clicks.
        const std::vector<libzarn::TRect<int>> vecItems = Items();
        ASSERT_GT(vecItems.size(), nItem);
        const libzarn::TRect<int>& rect = vecItems[nItem];
        // An item spanning 120 to 240 across and 0 to 48 down is clicked at (180, 24).
        CHeadlessWindows::UserClick(m_upHarness->Window(),
                                    libzarn::TPoint<int>((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2));
        ASSERT_TRUE(ktvpokertest::PresentRootWindow().has_value()) << "the click handled on a frame";
        // Comes after the frame: the click is handled there, and only then are there messages for
        // the container to receive.
        ASSERT_TRUE(m_upHarness->Pump());
    }
    // The items whose title has the selected colour.
    std::vector<size_t> LitItems()
    {
        std::vector<size_t> vecLit;
        std::vector<std::shared_ptr<libzarn::IDisplayObject>> vecItems = ItemObjects();
        m_upHarness->Stage()->Lock();
        for (size_t n = 0; n < vecItems.size(); ++n) {
            // Child 0 is the title, as the "text": "0" entry of childrenPatterns says.
            std::shared_ptr<libzarn::IDisplayObject> spTitle = vecItems[n]->GetChildAt(0);
            auto* pField = spTitle ? static_cast<libzarn::ITextField*>(
                                         spTitle->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_TEXT_FIELD))
                                   : nullptr;
            // A child that is not a text field gives a null pointer and counts as not lit.
            if (pField && pField->GetFontColor().m_uARGB == SELECTED)
                vecLit.push_back(n);
        }
        m_upHarness->Stage()->Unlock();
        return vecLit;
    }
    // The items whose red extra touch area is drawn in a fresh frame.
    std::vector<size_t> ItemsWithTheirTouchArea()
    {
        const std::vector<libzarn::TRect<int>> vecItems = Items();
        const auto frame = ktvpokertest::PresentRootWindow();
        std::vector<size_t> vecDrawn;
        for (size_t n = 0; frame && n < vecItems.size(); ++n) {
            // The bar covers rows 40 to 48 of the item, so row 44 is its middle. The title ends at
            // row 40, which keeps a red title from being taken for the bar.
            const auto rgb = frame->Rgb((vecItems[n].left + vecItems[n].right) / 2, vecItems[n].top + 44);
            // The margins allow for small colour differences in drawing: pure red (255, 0, 0)
            // passes, while the grey of an unlit title, 128 in each channel, fails on red.
            if (rgb[0] > 200 && rgb[1] < 60 && rgb[2] < 60)
                vecDrawn.push_back(n);
        }
        return vecDrawn;
    }
    int StripHeight()
    {
        auto spStrip = m_upHarness->Find("sdiMainMenu");
        m_upHarness->Stage()->Lock();
        // Reads the height set in the layout parameters, not the drawn one. A missing strip gives
        // -1, which matches neither 48 nor 64.
        const int nHeight = spStrip && spStrip->GetLayoutParams() ? spStrip->GetLayoutParams()->m_nHeight : -1;
        m_upHarness->Stage()->Unlock();
        return nHeight;
    }
    // The cast holds because the factories registered in SetUp make CFakeChildView objects. The
    // container keeps ownership.
    CFakeChildView* View(int nType) { return static_cast<CFakeChildView*>(m_spContainer->GetCreatedChildView(nType)); }
    std::string Stored()
    {
        CKtvVariant value;
        // "lastView" is the key the definitions give in
        // settingsKeyStoreMainMenuLastVisitedViewValue. The two bracketed results tell a missing
        // value from one of the wrong type, and neither equals an expected value.
        if (!m_spDatabase->m_settings.GetValue("lastView", value))
            return "<none>";
        return value.GetType() == CKtvVariant::Type::STRING ? std::string(value.AsString()) : "<other>";
    }
    // Counts the messages posted so far, so it is useful as a difference taken around a click.
    size_t ViewChanges() { return m_upHarness->Posted(CLobbySDIContainer::GM_KTVPOKER_SDI_CONTAINER_CHILD_VIEW_SHOWN).size(); }

    std::shared_ptr<CContainerDatabase> m_spDatabase;
    // Handed to every fake view, so vecLog gathers their entries in one place. Created with the
    // fixture, before SetUp registers the factories that pass it on.
    std::shared_ptr<CFakeChildView::SShared> m_spShared = std::make_shared<CFakeChildView::SShared>();
    std::unique_ptr<CViewHarnessModule> m_upHarness;
    // Bind gets a pointer to this, so it is a member and outlives the container declared after it.
    CKtvObject m_definitions;
    std::shared_ptr<CLobbySDIContainer> m_spContainer;
};

TEST_F(LobbySDIContainerPointerTest, AClickOnAMainMenuItemShowsItsViewStoresItAndLightsTheItem)
{
    // Four views are supported, but type 13 lacks availableInMainMenu and gets no item.
    ASSERT_EQ(Items().size(), 3u) << "one item per main-menu view";
    EXPECT_EQ(LitItems(), std::vector<size_t>{0}) << "the first view's item lit";
    EXPECT_TRUE(ItemsWithTheirTouchArea().empty());

    // "settingsPage" is the settingsStoreValue of type 12; the other two types set none, so their
    // stored names come from the container. The order switches the banner on and then off, and
    // ends on item 0, which the repeated click after the loop needs to be lit.
    struct SCase {
        size_t nItem;
        int nType;
        const char* pszStored;
        bool bBanner;
    } const cases[] = {
        {1, 2, "cashGame", true},
        {2, 12, "settingsPage", false},
        {0, 1, "zentrix", false},
    };
    int nPrevious = 1;
    for (const SCase& test : cases) {
        SCOPED_TRACE(test.nItem);
        ClickItem(test.nItem);
        EXPECT_EQ(m_spContainer->GetCurrentChildViewType(), test.nType);
        ASSERT_NE(View(test.nType), nullptr);
        EXPECT_TRUE(View(test.nType)->GetVisible());
        // The earlier view is still looked up by type after the switch: the container is expected
        // to hide it, not destroy it.
        EXPECT_FALSE(View(nPrevious)->GetVisible()) << "the view before hidden";
        EXPECT_EQ(Stored(), test.pszStored);
        EXPECT_EQ(LitItems(), std::vector<size_t>{test.nItem}) << "only the clicked item lit";
        // The parentheses around the first vector keep the commas in its braces from splitting the
        // macro's arguments.
        EXPECT_EQ(ItemsWithTheirTouchArea(), test.bBanner ? (std::vector<size_t>{0, 1, 2}) : std::vector<size_t>{})
            << "every item's touch area exactly while the view wants the banner";
        // 64 and 48 are the extendedHeightValue and originalHeightValue of
        // mainMenuExtraTouchAreaData.
        EXPECT_EQ(StripHeight(), test.bBanner ? 64 : 48);
        nPrevious = test.nType;
    }

    // Both counts are taken after the loop, so that only what the repeated click adds can make a
    // difference.
    const size_t nChanges = ViewChanges();
    const size_t nLog = m_spShared->vecLog.size();
    ClickItem(0);
    EXPECT_EQ(ViewChanges(), nChanges) << "the lit item's view is already shown";
    EXPECT_EQ(m_spShared->vecLog.size(), nLog) << "no view shown or hidden again";
    EXPECT_EQ(LitItems(), std::vector<size_t>{0});
}

} // namespace
