// A table module on the headless framework answering the promotions requests as the client's tables do: the
// application's promotions window made once on the modal stage's "combinedPromotionsView", toggled by 110231 with
// the table's promotion filter, and opened by 110349 as a registered handler once it exists.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <memory>
#include <string>
#include <thread>

#include "client/factory/CTalvekLibraryFactory.h"
#include "client/factory/CTalvekPagedNavigationFactories.h"
#include "client/ui/promotions/CTalvekCombinedPromoView.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/tests/support/CFrameworkSuite.h"
#include "pokerlib/tests/support/table/CTableTestHarness.h"
#include "pokerlib/tests/ui/promotions/support/CPromotionsWindowFakes.h"

namespace {

using ktvpokertest::CTableTestHarness;

constexpr int PROMOTIONS_OPEN_AT_TABLE = 110231;
constexpr int PROMOTIONS_SHOW_MISSION = 110349;
constexpr const char* PROMOTIONS_TABLE_MODULE = "promotionsViewTestTable";

// The default table is a JSON object in text form. Its last character has to be the closing brace,
// which is removed so that more members can be appended; the brace that ends the returned string
// puts it back.
std::string PromotionsTableDefinition()
{
    std::string strTable = CTableTestHarness::DEFAULT_TABLE;
    strTable.pop_back();
    // The window starts invisible, so the first time it is seen open must be the work of a
    // request. The ids of its parts all begin with the window's own id.
    std::string strWindow = R"({"type": "framelayout", "id": "combinedPromotionsView", "layout_size": [600, 400],
        "visible": false, "children": [
        {"type": "promoviewtabctrl", "id": "combinedPromotionsViewTabCtrl", "orientation": "horizontal",
         "layout_size": [500, 20], "tabItemDesignedDimension": 40},
        {"type": "text", "id": "combinedPromotionsViewPromotionTitleText", "width": 100, "height": 20, "font_size": 10},
        {"type": "framelayout", "id": "combinedPromotionsViewPagesContainer", "layout_size": [600, 300]},
        {"type": "group", "id": "combinedPromotionsViewButtonClose", "width": 10, "height": 10, "touchable": true}]})";
    // The configuration gives the prefix "tabs", and the names of the three tab definitions after
    // it begin with that prefix; changing one means changing the others.
    return strTable + R"(, "stageModalLandscape": [{"type": "framelayout", "id": "tableModalStageContainer",
        "layout_size": ["match_parent", "match_parent"], "children": [)" + strWindow + R"(]}],
        "defCombinedPromoViewConfig": {"dataProviderDataPrefix": "tabs"},
        "tabsLandscapeTabItem": {"type": "framelayout", "layout_size": [40, 20]},
        "tabsLandscapeTabNavigationItem": {"type": "framelayout", "layout_size": [20, 20]},
        "tabsLandscapeTabItemRenderData": {"normalItemBackgroundColor": 1}})";
}

class CPromotionsTestTable : public ktvpokertest::CTestPokerTable {
public:
    using CTestPokerTable::CTestPokerTable;
    // Only a successful installation is counted, so the counter tells how many windows were really
    // made, not how often one was asked for.
    bool CreateCombinedPromotionsViewInstance() override
    {
        const bool bMade = InstallCombinedPromotionsView(std::make_shared<CTalvekCombinedPromoView>());
        nMade += bMade ? 1 : 0;
        return bMade;
    }
    // Makes the base's accessor callable from the test. The window belongs to the modal stage, so
    // the pointer is to be used under that stage's lock.
    ktvpokerlib::CCombinedPromotionsView* View() const { return GetCombinedPromotionsView(); }
    libzarn::IStage* Modal() const { return GetModalStage(); }
    // Atomic because the window can be made on another thread than the one on which the test reads
    // the count.
    std::atomic<int> nMade{0};
};

class TablePromotionsViewTest : public ktvpokertest::CFrameworkSuite {
protected:
    void SetUp() override
    {
        CFrameworkSuite::SetUp();
        // The query captures the fixture and hands out a pointer to its m_helper, so it must not
        // stay installed once the fixture is gone.
        CKtvPokerLibApplicationFactory::SetServiceQuery([this](const char* pszIID, void** ppService) {
            if (std::strcmp(pszIID, ktvpokerlib::IPromotionsHelperService::IID) != 0)
                return false;
            *ppService = static_cast<ktvpokerlib::IPromotionsHelperService*>(&m_helper);
            return true;
        });
        m_helper.Add("prizedrop", 1);
    }
    // Drops the service query, which refers to this fixture.
    void TearDown() override { CKtvPokerLibApplicationFactory::Reset(); }
    // The window's visibility once it is as expected (read under the modal stage's lock), or the last seen.
    static bool WaitVisible(CPromotionsTestTable& table, bool bExpected)
    {
        const auto tpEnd = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        // Starting from the opposite of what is expected makes a timeout show as a failure:
        // waiting for true with no modal stage ever present returns false.
        bool bVisible = !bExpected;
        while (std::chrono::steady_clock::now() < tpEnd) {
            libzarn::IStage* pModal = table.Modal();
            if (pModal) {
                pModal->Lock();
                // A window not yet made counts as invisible, so waiting for false succeeds at once
                // in that case.
                bVisible = table.View() && table.View()->GetVisible();
                pModal->Unlock();
            }
            if (bVisible == bExpected)
                break;
            // Sleeping happens with the lock released, so that the window's thread can take it and
            // make the change being waited for.
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return bVisible;
    }

    ktvpokertest::CFakeItemsHelper m_helper;
};

TEST_F(TablePromotionsViewTest, TheTablesButtonTogglesItsFilteredWindow)
{
    // The definition names display types such as promoviewtabctrl, so the factories and display
    // objects are registered before any table is loaded from it.
    CTalvekPagedNavigationFactories::Install();
    CTalvekLibraryFactory::RegisterDisplayObjects();
    CTableTestHarness harness(CTableTestHarness::DEFAULT_PRELOADER, PromotionsTableDefinition());
    const std::string strPreloader = harness.PreloaderPath();
    const std::string strTable = harness.TablePath();
    std::weak_ptr<CPromotionsTestTable> wpTable;
    // The paths are captured by value but wpTable by reference, so the factory must be
    // unregistered before this function returns.
    CTableTestHarness::Modules()->RegisterGameModule(PROMOTIONS_TABLE_MODULE, [&, strPreloader, strTable] {
        auto spTable = std::make_shared<CPromotionsTestTable>(strPreloader, strTable);
        // A weak reference lets the test find the module the framework created without prolonging
        // its life.
        wpTable = spTable;
        return spTable;
    });
    CTableTestHarness::Parameters params;
    params.m_nCashGameId = 11;
    params.m_strInstance = "promotionsViewCg01";
    // One generated id goes into the parameters and into the create, load and destroy calls, which
    // ties them to the same module.
    params.m_nGameModuleId = CTableTestHarness::Modules()->GenerateNextGameId();
    long long llId = params.m_nGameModuleId;
    ASSERT_EQ(CTableTestHarness::Modules()->CreateGameModule(llId, PROMOTIONS_TABLE_MODULE, &params, nullptr), 0);
    ASSERT_EQ(CTableTestHarness::Modules()->LoadGameModule(llId, {}, nullptr), 0);
    // From here on the test holds a reference of its own, which has to be given up again at the
    // end.
    std::shared_ptr<CPromotionsTestTable> spTable = wpTable.lock();
    ASSERT_NE(spTable, nullptr);
    // Requests are posted only after the table reports itself loaded and ready.
    ASSERT_TRUE(spTable->WaitUntil([](const auto& r) { return r.nLoadedAndReady > 0; }, std::chrono::seconds(10)));

    const bool steps[] = {true, false, true};
    // The same request opens and closes, so each step waits for its result before the next is
    // posted; otherwise a wait could be met by the state left from an earlier step.
    for (const bool bOpen : steps) {
        spTable->MainStage()->PostFrameworkMessage(PROMOTIONS_OPEN_AT_TABLE, CKtvVariant());
        EXPECT_EQ(WaitVisible(*spTable, bOpen), bOpen);
    }
    libzarn::IStage* pModal = spTable->Modal();
    ASSERT_NE(pModal, nullptr);
    pModal->Lock();
    // The filter is copied out under the lock, so the checks below need neither the lock nor the
    // window.
    const ktvpokerlib::SPromotionServiceFilter filter = spTable->View()->GetOwnerModuleFilter();
    pModal->Unlock();
    EXPECT_EQ(filter.m_nTableType, 0);
    // The 11 is the m_nCashGameId given in the parameters above.
    EXPECT_EQ(filter.m_nGameId, 11u);
    // Closed by its own button, then opened on the missions item by the request it now receives as a handler.
    spTable->MainStage()->PostFrameworkMessage(PROMOTIONS_OPEN_AT_TABLE, CKtvVariant());
    // WaitVisible returns the state last seen, not whether the wait succeeded, so false is the
    // wanted result here.
    EXPECT_FALSE(WaitVisible(*spTable, false));
    spTable->MainStage()->PostFrameworkMessage(PROMOTIONS_SHOW_MISSION, CKtvVariant());
    EXPECT_TRUE(WaitVisible(*spTable, true));
    // Four toggles and one missions request must have shared a single window.
    EXPECT_EQ(spTable->nMade.load(), 1);
    CTableTestHarness::Modules()->DestroyGameModule(llId, true, true);
    const auto tpEnd = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // The framework may still hold the module for a while after the destroy call. The loop waits
    // until the test's reference is the last one, and the deadline keeps a reference that is never
    // released from hanging the run.
    while (spTable.use_count() > 1 && std::chrono::steady_clock::now() < tpEnd)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    spTable.reset();
    // Ends the registration while wpTable, which the factory refers to, still exists.
    CTableTestHarness::Modules()->UnregisterGameModule(PROMOTIONS_TABLE_MODULE);
}

} // namespace
