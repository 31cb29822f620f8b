// The widgets a table makes on its layout stage: the casino-game widgets filled in order from the casino service's
// "home" games (widgets beyond the list keep their state, the casino-icons setting hides them, none without the
// service), and the promotion and loyalty widgets shown only when the promotions service allows them, by the user
// setting or the caller's override.

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "framework/app/CBoss.h"
#include "framework/app/CDisplayObjectsCreator.h"
#include "framework/stage/CStage.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/services/promotions/IPromotionsHelperService.h"
#include "pokerlib/table/module/CKtvPokerTableBase.h"
#include "pokerlib/tests/support/CDisplayObjectStageFixture.h"
#include "pokerlib/tests/support/CFakeAppDatabase.h"
#include "pokerlib/tests/ui/widgets/support/CFakeCIPService.h"
#include "pokerlib/ui/loyalty/CKtvPokerLoyaltyWidgetCtrl.h"
#include "pokerlib/ui/widgets/CKtvPokerTableCIPWidgetCtrl.h"
#include "pokerlib/ui/widgets/CKtvPromotionWidgetControl.h"

namespace {

using namespace ktvpokerlib;
using Parameters = IKtvPokerTable::CPokerTableParameters;

// A casino service with an ordered "home" list; other categories have none.
class CHomeGamesService : public ktvpokertest::CFakeCIPService {
public:
    // Logs each category asked for and reports success even when there is nothing to give, so an
    // unknown category yields an empty list and not a failure. The assignment replaces whatever
    // the caller had in the list.
    bool GetShortGamesListByCategoryOrdered(const TKtvString<char>& strCategory, std::vector<SGameEntry>& out) override
    {
        vecCategories.emplace_back(strCategory.c_str());
        out = strCategory == "home" ? vecHome : std::vector<SGameEntry>{};
        return true;
    }
    std::vector<SGameEntry> vecHome;
    std::vector<std::string> vecCategories;
};

// Promotions whose activity and loyalty status the test sets; the filters asked with are kept.
class CPromotions : public IPromotionsHelperService {
public:
    bool IsJurisdicitonMonetary(const TKtvString<char>&) override { return true; }
    bool IsAnyActivePromotionExists(const SPromotionServiceFilter* pFilter) override
    {
        // A null filter is kept as an entry of table type -2, so the later check against -2 can
        // tell a call without a filter from one that names the table's kind.
        vecFilters.push_back(pFilter ? *pFilter : SPromotionServiceFilter{-2, 0});
        return bActive;
    }
    int GetPromotionDynamicActivationStatus(const TKtvString<char>& strCategory) override
    {
        // The settable status is tied to this one category; a question under another name reads
        // -1, whatever the test configured. In the cases below status 0 leaves the loyalty widget
        // shown and status 2 hides it.
        return strCategory == "newloyalty" ? nLoyaltyStatus : -1;
    }
    bool bActive = true;
    int nLoyaltyStatus = 0;
    std::vector<SPromotionServiceFilter> vecFilters;
};

// A table whose layout is the fixture's stage, with the test's promotions service and database.
class CWidgetsTable : public CKtvPokerTableBase {
public:
    // The parameters, service, database and settings must be in place before the layout elements
    // are created. The casino test looks at its widgets straight after construction, with no later
    // refresh, so settings cached after that step would come too late.
    CWidgetsTable(libzarn::CStage* pStage, IPromotionsHelperService* pPromotions,
                  const std::shared_ptr<IKtvPokerAppDB>& spDb, const CKtvVariant* pSettings)
    {
        m_pMainStage = pStage;
        Parameters params;
        params.m_strInstance = "cg000009";
        m_spParameters.Reset(std::move(params));
        m_pPromotionsService = pPromotions;
        m_pAppDB = spDb;
        // Null leaves the settings cache untouched. The casino test passes its settings here; the
        // promotion test passes null and supplies them through the database.
        if (pSettings)
            m_settingsCache.Update(pSettings);
        pStage->Lock();
        CreateLayoutStageUIElements(pStage);
        pStage->Unlock();
    }
    // The widgets are torn down while the stage pointer is still set. The pointer is cleared
    // afterwards because the stage belongs to the fixture and outlives the table, so the base
    // destructor finds none.
    ~CWidgetsTable() override
    {
        DestroyUIComponents();
        m_pMainStage = nullptr;
    }
};

// JSON for one container: Tile(2, true) gives a visible group with the id "tableCIPWidgetCtrl2".
// The index in the id is what places a tile in the row, so a skipped index makes a gap.
std::string Tile(int nIndex, bool bVisible)
{
    return R"({"type": "group", "id": "tableCIPWidgetCtrl)" + std::to_string(nIndex) +
           R"(", "width": 60, "height": 60, "visible": )" + (bVisible ? "true" : "false") +
           R"(, "tag": {"childrenPatterns": {"imageGameIcon": "0"}},
             "children": [{"type": "image", "width": 60, "height": 60}]})";
}

// The icon files a tile asked for: its game shows in their names.
std::string RequestedFiles(const CKtvPokerTableCIPWidgetCtrl& tile)
{
    // A space follows each name, so the result is empty exactly when the tile asked for no
    // textures. The check on the third widget relies on this.
    std::string str;
    for (const auto& spDescriptor : tile.GetLastRequestedTextures())
        str += std::string(dbread::String(dbread::Find(*spDescriptor, "file")).c_str()) + " ";
    return str;
}

class TableLayoutWidgetsTest : public ktvpokertest::CDisplayObjectStageFixture {
protected:
    // Takes the children as comma-separated JSON objects and puts them on the stage under one
    // root. It has to run before the table is constructed, since the constructor looks for its
    // containers there.
    void Build(const std::string& strChildren)
    {
        const std::string strTree = R"({"type": "group", "id": "layoutRoot", "children": [)" + strChildren + "]}";
        auto spTree = libzarn::CBoss::GetInstance()->GetDisplayObjectsCreator()->CreateDisplayObjectFromDefWithChildren(
            Json(strTree.c_str()));
        m_spStage->AddChild(spTree, false);
    }
    // Reads the display object on the stage, not the widget that controls it; the two can differ,
    // as the third casino tile shows. The id must exist, because the lookup result is dereferenced
    // directly.
    bool Visible(const char* pszId) { return m_spStage->GetDisplayObjectPtr(pszId)->GetVisible(); }
};

TEST_F(TableLayoutWidgetsTest, CasinoWidgetsTakeTheHomeGamesInOrderAndTheRestKeepTheirState)
{
    struct SCase {
        const char* pszName;
        bool bService;
        bool bAvailable;
        bool bIconsEnabled;
        size_t nWidgets;
        bool bFirstTwoShown;
    };
    // The service decides whether widgets are made, the setting whether they are shown: with icons
    // off there are still three widgets, all hidden, while a service that is absent or unavailable
    // gives none.
    const SCase aCases[] = {
        {"icons on", true, true, true, 3, true},
        {"icons off in the settings", true, true, false, 3, false},
        {"service off", true, false, true, 0, false},
        {"no service", false, false, true, 0, false},
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.pszName);
        // The third tile starts shown, the row ends at the missing fourth container ("tableCIPWidgetCtrl4" is
        // never reached).
        Build(Tile(0, false) + "," + Tile(1, false) + "," + Tile(2, true) + "," + Tile(4, false));
        CHomeGamesService cip;
        cip.m_bAvailable.store(c.bAvailable);
        cip.vecHome = {{"alphaSlots", "Alpha"}, {"betaRoulette", "Beta"}};
        // Locals are destroyed in reverse order, so the table below goes first, then this
        // registration, then the service object it points to. Declaring the table earlier would
        // let it outlive the services it uses.
        ktvpokertest::CScopedWidgetServices services(c.bService ? &cip : nullptr, nullptr);
        CKtvVariant settings = Json(c.bIconsEnabled ? R"({"enableTableCasinoIcons": true})"
                                                    : R"({"enableTableCasinoIcons": false})");
        CWidgetsTable table(m_spStage.get(), nullptr, nullptr, &settings);
        const auto& vecWidgets = table.GetCIPWidgets();
        ASSERT_EQ(vecWidgets.size(), c.nWidgets);
        // Without widgets the third tile must still be shown as it was built. This path skips the
        // end of the loop, so it has to clear the stage itself, or the next round would meet the
        // same ids twice.
        if (c.nWidgets == 0) {
            EXPECT_TRUE(Visible("tableCIPWidgetCtrl2"));
            m_spStage->RemoveChildren(0, -1, false);
            continue;
        }
        EXPECT_EQ(cip.vecCategories, std::vector<std::string>{"home"});
        EXPECT_EQ(vecWidgets[0]->GetVisible(), c.bFirstTwoShown);
        EXPECT_EQ(vecWidgets[1]->GetVisible(), c.bFirstTwoShown);
        EXPECT_EQ(Visible("tableCIPWidgetCtrl0"), c.bFirstTwoShown);
        EXPECT_EQ(Visible("tableCIPWidgetCtrl1"), c.bFirstTwoShown);
        if (c.bFirstTwoShown) {
            EXPECT_NE(RequestedFiles(*vecWidgets[0]).find("alphaSlots"), std::string::npos) << RequestedFiles(*vecWidgets[0]);
            EXPECT_NE(RequestedFiles(*vecWidgets[1]).find("betaRoulette"), std::string::npos) << RequestedFiles(*vecWidgets[1]);
        }
        // No game for the third: it is neither shown by the table nor hidden.
        EXPECT_FALSE(vecWidgets[2]->GetVisible());
        EXPECT_TRUE(RequestedFiles(*vecWidgets[2]).empty());
        EXPECT_TRUE(Visible("tableCIPWidgetCtrl2"));
        m_spStage->RemoveChildren(0, -1, false);
    }
}

TEST_F(TableLayoutWidgetsTest, PromotionAndLoyaltyWidgetsFollowTheServiceTheSettingAndTheOverride)
{
    struct SCase {
        const char* pszName;
        bool bService;
        bool bActive;
        int nLoyaltyStatus;
        const char* pszSettings; // user settings, JSON
        // Three states in one number: -1 passes a null pointer so that the user setting decides,
        // while 0 and 1 pass a pointer to false or true.
        int nOverride;           // -1 none, else the bool given
        bool bPromotion;
        bool bLoyalty;
    };
    // An override beats the settings in both directions but cannot replace a missing service: that
    // case passes 1 and still expects both widgets hidden. The two conditions are separate: no
    // active promotion hides just the promotion widget, and a loyalty status of 2 just the loyalty
    // one.
    const SCase aCases[] = {
        {"active, no settings", true, true, 0, "{}", -1, true, true},
        {"settings off", true, true, 0, R"({"showPromotionIconOnTable": false, "showLoyaltyIconOnTable": false})", -1,
         false, false},
        {"settings on, no active promotion", true, false, 0, R"({"showPromotionIconOnTable": true})", -1, false, true},
        {"loyalty off by its status", true, true, 2, "{}", -1, true, false},
        {"an override against the settings", true, true, 0,
         R"({"showPromotionIconOnTable": false, "showLoyaltyIconOnTable": false})", 1, true, true},
        {"an override hides", true, true, 0, "{}", 0, false, false},
        {"no promotions service", false, true, 0, "{}", 1, false, false},
        {"a setting that is no bool counts as on", true, true, 0, R"({"showPromotionIconOnTable": 0})", -1, true,
         true},
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.pszName);
        Build(R"({"type": "group", "id": "promotionWidgetControlContainer", "visible": false},
                 {"type": "group", "id": "loyaltyTableWidget", "visible": false})");
        ktvpokertest::CScopedWidgetServices services(nullptr, nullptr);
        auto spDb = std::make_shared<ktvpokertest::CFakeAppDatabase>();
        const CKtvVariant settings = Json(c.pszSettings);
        // Copies each member into the fake database before the table exists. For "{}" nothing is
        // stored, and the cases then expect both widgets to count as switched on.
        for (const auto& [strKey, spValue] : settings.AsMap())
            spDb->m_settings.Set(strKey.c_str(), *spValue);
        CPromotions promotions;
        promotions.bActive = c.bActive;
        promotions.nLoyaltyStatus = c.nLoyaltyStatus;
        CWidgetsTable table(m_spStage.get(), c.bService ? &promotions : nullptr, spDb, nullptr);
        // Both widgets are made even when there is no promotions service, which hides them but
        // does not prevent their creation. The assertions stop the test before the pointers are
        // used.
        ASSERT_NE(table.GetPromotionWidget(), nullptr);
        ASSERT_NE(table.GetLoyaltyWidget(), nullptr);
        const bool bOverride = c.nOverride == 1;
        table.UpdatePromotionWidgetVisibility(c.nOverride < 0 ? nullptr : &bOverride);
        table.UpdateLoyaltyWidgetVisibility(c.nOverride < 0 ? nullptr : &bOverride);
        EXPECT_EQ(table.GetPromotionWidget()->GetVisible(), c.bPromotion);
        EXPECT_EQ(table.GetLoyaltyWidget()->GetVisible(), c.bLoyalty);
        // The container was built hidden, so a visible one proves that the update reached the
        // stage and not just the widget's own flag.
        EXPECT_EQ(Visible("loyaltyTableWidget"), c.bLoyalty);
        // The promotions are asked for this table's kind; a table outside the lobby lists has no game.
        if (c.bService) {
            // Must hold before back() is read. Without the service the table never received this
            // object, so its list would be empty.
            ASSERT_FALSE(promotions.vecFilters.empty());
            EXPECT_NE(promotions.vecFilters.back().m_nTableType, -2);
            EXPECT_EQ(promotions.vecFilters.back().m_nGameId, 0u);
        }
        m_spStage->RemoveChildren(0, -1, false);
    }
}

} // namespace
