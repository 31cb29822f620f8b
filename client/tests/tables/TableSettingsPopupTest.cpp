// A table module on the headless framework answering the settings request (110192) as the client's tables do: the
// application's settings popup made once on the modal stage's "tableSettingsTabbedView", as a table's popup
// (layout 0, pages excluded for tables left out) of the table's type, given the request's show parameters (a page
// not offered at tables opens none) and shown; a second request shows the same popup again.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "client/factory/CTalvekLibraryFactory.h"
#include "client/factory/CTalvekPagedNavigationFactories.h"
#include "client/tests/ui/settings/tabbed/support/CTestSettingsPopup.h"
#include "client/ui/settings/tabbed/CSettingsTabbedView.h"
#include "pokerlib/tests/support/CFrameworkSuite.h"
#include "pokerlib/tests/support/table/CTableTestHarness.h"

namespace {

using ktvpokertest::CTableTestHarness;

constexpr int SETTINGS_SHOW = 110192;
constexpr const char* MODULE_NAME = "settingsPopupTestTable";

// The harness's default table with a modal stage holding the popup's frame, and the popup's configuration: the
// general page is offered everywhere, the cards page not at tables.
std::string TableDefinition()
{
    std::string strTable = CTableTestHarness::DEFAULT_TABLE;
    strTable.pop_back();
    std::string strFrame = ktvclienttest::POPUP_FRAME;
    const std::string strFrom = R"("id": "stp")";
    strFrame.replace(strFrame.find(strFrom), strFrom.size(), R"("id": "tableSettingsTabbedView")");
    for (const char* pszSuffix : {"OuterQuad", "ButtonClose", "TabCtrl", "TextPageTitle", "PagesContainer"}) {
        const std::string strOld = std::string("\"stp") + pszSuffix + "\"";
        strFrame.replace(strFrame.find(strOld), strOld.size(), std::string("\"tableSettingsTabbedView") + pszSuffix + "\"");
    }
    std::string strDefinitions = ktvclienttest::PopupDefinitions(
        ktvclienttest::PageEntry(1) + "," + ktvclienttest::PageEntry(2, R"("filter": {"excludedLayoutTypes": [0]})"));
    strDefinitions = strDefinitions.substr(1, strDefinitions.size() - 2);
    return strTable + R"(, "stageModalLandscape": [{"type": "framelayout", "id": "tableModalStageContainer",
        "layout_size": ["match_parent", "match_parent"], "children": [)" + strFrame + "]}], " + strDefinitions + "}";
}

class CSettingsTestTable : public ktvpokertest::CTestPokerTable {
public:
    using CTestPokerTable::CTestPokerTable;
    bool CreateSettingsPopupInstance() override
    {
        ++nCreations;
        return InstallSettingsPopup(std::make_shared<ktvclienttest::CTestSettingsPopup>());
    }
    ktvpokerlib::IKtvPokerSettingsPopup* Popup() const { return GetSettingsPopup(); }
    libzarn::IStage* Modal() const { return GetModalStage(); }
    std::atomic<int> nCreations{0};
};

class TableSettingsPopupTest : public ktvpokertest::CFrameworkSuite {};

TEST_F(TableSettingsPopupTest, TheSettingsRequestShowsTheTablesOwnPopup)
{
    CTalvekPagedNavigationFactories::Install();
    CTalvekLibraryFactory::RegisterDisplayObjects();
    CTableTestHarness harness(CTableTestHarness::DEFAULT_PRELOADER, TableDefinition());
    const std::string strPreloader = harness.PreloaderPath();
    const std::string strTable = harness.TablePath();
    std::weak_ptr<CSettingsTestTable> wpTable;
    CTableTestHarness::Modules()->RegisterGameModule(MODULE_NAME, [&, strPreloader, strTable] {
        auto spTable = std::make_shared<CSettingsTestTable>(strPreloader, strTable);
        wpTable = spTable;
        return spTable;
    });
    CTableTestHarness::Parameters params;
    params.m_nCashGameId = 11;
    params.m_strInstance = "settingsPopupCg01";
    params.m_nGameModuleId = CTableTestHarness::Modules()->GenerateNextGameId();
    long long llId = params.m_nGameModuleId;
    ASSERT_EQ(CTableTestHarness::Modules()->CreateGameModule(llId, MODULE_NAME, &params, nullptr), 0);
    ASSERT_EQ(CTableTestHarness::Modules()->LoadGameModule(llId, {}, nullptr), 0);
    std::shared_ptr<CSettingsTestTable> spTable = wpTable.lock();
    ASSERT_NE(spTable, nullptr);
    ASSERT_TRUE(spTable->WaitUntil([](const auto& r) { return r.nLoadedAndReady > 0; }, std::chrono::seconds(10)));

    CKtvVariant cards;
    cards.AddToMap("showPage", "cards");
    // The cards page is not a table's: that showing never opens it (the strip's own first selection may open the
    // first page once it has laid out its tabs); a plain request opens the first page.
    const struct SCase {
        CKtvVariant params;
        int nPage;
        bool bExactly;
    } cases[] = {{cards, 2, false}, {CKtvVariant(), 1, true}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.nPage);
        spTable->MainStage()->PostFrameworkMessage(SETTINGS_SHOW, c.params);
        // The popup is made and changed on the window's thread under the modal stage's lock: read under it too.
        libzarn::IStage* pModal = spTable->Modal();
        ASSERT_NE(pModal, nullptr);
        const auto tpEnd = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        CSettingsTabbedView* pPopup = nullptr;
        bool bVisible = false;
        while (!bVisible && std::chrono::steady_clock::now() < tpEnd) {
            pModal->Lock();
            pPopup = dynamic_cast<CSettingsTabbedView*>(spTable->Popup());
            bVisible = pPopup && pPopup->GetVisible();
            pModal->Unlock();
            if (!bVisible)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        ASSERT_TRUE(bVisible);
        pModal->Lock();
        const int nLayout = pPopup->GetPopupLayoutType();
        const int nTableType = pPopup->GetParentTableType();
        const size_t nPages = pPopup->GetAvailablePages().size();
        const int nPage = pPopup->GetCurrentPageType();
        pModal->Unlock();
        EXPECT_EQ(nLayout, 0);
        EXPECT_EQ(nTableType, 0);
        EXPECT_EQ(nPages, 1u) << "the cards page is not a table's";
        if (c.bExactly)
            EXPECT_EQ(nPage, c.nPage);
        else
            EXPECT_NE(nPage, c.nPage) << "the page a table does not offer";
        pModal->Lock();
        pPopup->Show(false);
        pModal->Unlock();
    }
    EXPECT_EQ(spTable->nCreations.load(), 1);
    CTableTestHarness::Modules()->DestroyGameModule(llId, true, true);
    const auto tpEnd = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (spTable.use_count() > 1 && std::chrono::steady_clock::now() < tpEnd)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    spTable.reset();
    CTableTestHarness::Modules()->UnregisterGameModule(MODULE_NAME);
}

} // namespace
