/*
 * Runs the real dashboard providers and tiles over one input, in surroundings that are built and
 * taken down for each run. A run first creates a CScope, which puts a database with real tables
 * into the library's factory and a "tile" layout on a stage, then loads the input into a table.
 * Next a provider is initialized from a fixed JSON entry, started and sent the table's update
 * message by hand, and a control is created over it on the stage. Checks look at the provider's
 * answers and at what the control left on the stage.
 */
#pragma once
// The dashboard's loyalty, Game Lab and playthrough-bonus widgets over outside input, for the dashboard target.
// "loyalty": a loyalty answer of any shape (levels that are no maps, thresholds huge or of any kind, value
// multipliers 0, negative or huge, step prizes that are no lists, icon numbers of any kind, steps negative or
// huge) into the real loyalty table, through both providers' updates and both tiles' fills. "playthrough": bonus
// lists of any shape into the real bonus table at a moment of any kind ("now"), through the provider and the tile
// with "items" step items. Never a crash or undefined conversion; every width and margin written to a layout is a
// finite number; the progress never exceeds 1; no more step items are shown than there are steps.

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>

#include "client/lobby/dashboard/widgets/CDashboardWidgetControlGameLab.h"
#include "client/lobby/dashboard/widgets/CDashboardWidgetControlLoyalty.h"
#include "client/lobby/dashboard/widgets/CDashboardWidgetControlPlaythroughBonus.h"
#include "client/services/dashboard/DashboardMessageIds.h"
#include "client/services/dashboard/providers/CDashboardWidgetProviderGameLab.h"
#include "client/services/dashboard/providers/CDashboardWidgetProviderLoyalty.h"
#include "client/services/dashboard/providers/CDashboardWidgetProviderPlaythroughBonus.h"
#include "client/tests/services/dashboard/support/CDashboardTestSupport.h"
#include "framework/app/CBoss.h"
#include "framework/app/CDisplayObjectsCreator.h"
#include "framework/app/FrameworkMessageIds.h"
#include "framework/displayobj/CLayoutParams.h"
#include "framework/stage/CStage.h"
#include "framework/tests/displayobj/support/CRecordingWindow.h"
#include "fuzz/support/CFuzzCheck.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/db/tables/achievements/CKtvPokerDBLoyaltyFrTable.h"
#include "pokerlib/db/tables/lobby/CKtvPokerDBPlaythroughBonusTable.h"
#include "pokerlib/utils/CDateTimeUtil.h"
#include "shared/variant/CKtvObject.h"

class CDashboardLoyaltyFuzzRun {
public:
    // The table is filled once, before the loop, and both providers then work in turn on that
    // table and the same stage. The scope is declared first and so destroyed last, after the
    // providers that use its database.
    static void RunLoyalty(const CKtvVariant& answer)
    {
        CScope scope;
        scope.spDatabase->loyalty.Update(answer);
        CKtvVariant defs = Definitions(LoyaltyPages());
        // The object is built from the address of the map inside defs, so defs must be a named
        // local that outlives it; with a temporary the address would be that of a destroyed map.
        CKtvObject definitions(&defs.AsMap());
        CDashboardWidgetProviderLoyalty loyalty;
        CDashboardWidgetProviderGameLab gameLab;
        CDashboardWidgetProviderLoyalty* const providers[] = {&loyalty, &gameLab};
        for (CDashboardWidgetProviderLoyalty* pProvider : providers) {
            const bool bLab = pProvider == &gameLab;
            CKtvVariant entry;
            // The prefix must agree with LoyaltyPages: "lab" goes with labLandscape and ids such
            // as labProgressToNextLevel, "loy" with loyLandscape. The patterns 0 to 3 line up with
            // the four children of a step prize container there: image, framelayout, framelayout,
            // progressbar.
            ktvpokerlib::dbread::ParseJsonText(
                bLab ? R"({"widgetType": 14, "tileArea": 1, "widgetControlData": {"pageContainerDefPrefix": "lab"}})"
                     : R"({"widgetType": 15, "tileArea": 1, "widgetControlData": {"pageContainerDefPrefix": "loy",
                          "stepPrizeItemChildrenPatterns": {"landscape": {"imagePrize": "0", "indicatorPrizeCompleted": "1",
                          "progressBackground": "2", "progressBar": "3"}}}})",
                entry);
            if (!pProvider->Initialize(1, &entry) || !pProvider->StartProvider())
                continue;
            pProvider->OnMessage(nullptr, ktvpokerlib::IKtvPokerDBLoyaltyFrTable::ZRM_KTVPOKERLIB_LOYALTY_UPDATED,
                                 CKtvVariant());
            const float fRatio = pProvider->GetNextLevelProgressRatio();
            // The isfinite test is needed beside the upper limit: NaN would fail the comparison by
            // itself, but minus infinity would pass it.
            Check()(std::isfinite(fRatio) && fRatio <= 1.0f, "the progress is finite and at most 1");
            if (bLab)
                Fill<CDashboardWidgetControlGameLab>(*pProvider, scope, definitions, {"labProgressToNextLevel"});
            else
                Fill<CDashboardWidgetControlLoyalty>(*pProvider, scope, definitions, LoyaltyLaidOut());
            pProvider->StopProvider();
        }
    }

    static void RunPlaythrough(const CKtvVariant& input)
    {
        CScope scope;
        const CKtvVariant* pNow = ktvpokerlib::dbread::Find(input, "now");
        // The range starts at 1, so an input number never becomes the 0 that the end of this
        // method passes in: -5 gives 1, and a number above the upper limit gives 253402300799.
        // Without a number the constant is used, so the run doesn't depend on the machine's clock.
        ktvpokerlib::CDateTimeUtil::SetFixedTime(ktvpokerlib::dbread::IsNumber(pNow)
                                                     ? std::clamp<int64_t>(ktvpokerlib::dbread::Int64(pNow), 1, 253402300799)
                                                     : 1'798'977'600);
        if (const CKtvVariant* pBonuses = ktvpokerlib::dbread::Find(input, "bonuses"))
            scope.spDatabase->bonuses.Update(*pBonuses, false);
        // The same count builds the page and bounds the counting loop below, so just the ids that
        // exist are looked up: 20 gives 8 items, ptbItem0 to ptbItem7, and -3 gives none.
        const int nItems = std::clamp(ktvpokerlib::dbread::Int(ktvpokerlib::dbread::Find(input, "items"), 5), 0, 8);
        CKtvVariant defs = Definitions(PlaythroughPage(nItems));
        CKtvObject definitions(&defs.AsMap());
        CDashboardWidgetProviderPlaythroughBonus provider;
        CKtvVariant entry;
        ktvpokerlib::dbread::ParseJsonText(R"({"widgetType": 7, "tileArea": 1, "widgetControlData": {"pageContainerDefPrefix": "ptb",
            "itemChildrenPatterns": [{"imageBackground": "0", "imageStatus": "1", "textIndex": "2", "textReward": "3",
            "textPercentage": "4"}]}})",
                                           entry);
        // A failed start skips this block and doesn't return, because the fixed time still has to
        // be reset at the end of the method.
        if (provider.Initialize(1, &entry) && provider.StartProvider()) {
            provider.OnMessage(nullptr, ktvpokerlib::IKtvPokerDBPlaythroughBonusTable::ZRM_KTVPOKERLIB_PLAYTHROUGH_BONUS_UPDATED,
                               CKtvVariant());
            CDashboardWidgetControlPlaythroughBonus control;
            control.SetWidgetProvider(&provider);
            if (control.Create(scope.spStage->GetDisplayObjectPtr("tile"), &definitions)) {
                control.Show(true);
                control.OnMessage(nullptr, libzarn::ZRM_LANGUAGE_CHANGED, CKtvVariant());
                ktvpokerlib::IKtvPokerDBPlaythroughBonusTable::SBonusRecord bonus;
                size_t nShown = 0;
                for (int i = 0; i < nItems; ++i)
                    if (auto spItem = scope.spStage->GetDisplayObjectPtr("ptbItem" + std::to_string(i)); spItem && spItem->GetVisible())
                        ++nShown;
                // With no active bonus, or one without steps, there is no count to hold the items
                // against and the check is skipped. With 3 steps and 8 items on the page, at most
                // 3 items may be visible.
                const size_t nSteps = provider.GetActiveBonus(bonus) ? bonus.m_vecSteps.size() : 0;
                if (nSteps > 0)
                    Check()(nShown <= nSteps, "no more step items are shown than there are steps");
                control.Show(false);
                if (auto spRoot = control.GetPageRoot())
                    spRoot->RemoveFromParent(false);
            }
            provider.StopProvider();
        }
        // The fixed time is set through a static call and isn't part of the scope, so it would
        // carry over into the next run if it weren't reset here.
        ktvpokerlib::CDateTimeUtil::SetFixedTime(0);
    }

private:
    static const CFuzzCheck& Check()
    {
        static constexpr CFuzzCheck s_check("fuzz_client_dashboard");
        return s_check;
    }

    class CDatabase : public ktvclienttest::dashboard::CDashboardDatabase {
    public:
        CDatabase() { loyaltyToken.nLoyaltyType = 2; }
        bool QueryAppDBTable(const char* pszIID, void** ppTable) override
        {
            // The caller gets a bare void pointer and reads it as the interface, so the cast to
            // that interface has to happen here; the address of the concrete table may differ from
            // that of its interface part. The tables are members, lent out only while this
            // database lives.
            if (std::strcmp(pszIID, ktvpokerlib::IKtvPokerDBLoyaltyFrTable::IID) == 0)
                *ppTable = static_cast<ktvpokerlib::IKtvPokerDBLoyaltyFrTable*>(&loyalty);
            else if (std::strcmp(pszIID, ktvpokerlib::IKtvPokerDBPlaythroughBonusTable::IID) == 0)
                *ppTable = static_cast<ktvpokerlib::IKtvPokerDBPlaythroughBonusTable*>(&bonuses);
            else if (std::strcmp(pszIID, ktvpokerlib::IKtvPokerTokenData::IID) == 0)
                *ppTable = static_cast<ktvpokerlib::IKtvPokerTokenData*>(&loyaltyToken);
            else
                return CDashboardDatabase::QueryAppDBTable(pszIID, ppTable);
            return true;
        }
        class CLoyaltyToken : public ktvclienttest::dashboard::CJurisdictionToken {
        public:
            int32_t GetLoyaltyType() override { return nLoyaltyType; }
            int32_t nLoyaltyType = 0;
        } loyaltyToken;
        ktvpokerlib::CKtvPokerDBLoyaltyFrTable loyalty;
        ktvpokerlib::CKtvPokerDBPlaythroughBonusTable bonuses;
    };

    // The database in the library's factory and a stage with the tile area, for one run.
    struct CScope {
        CScope()
        {
            CKtvPokerLibApplicationFactory::SetAppDatabase(spDatabase);
            CKtvVariant tile;
            ktvpokerlib::dbread::ParseJsonText(R"({"type": "framelayout", "id": "tile", "width": 400, "height": 200})", tile);
            spStage->AddChild(
                libzarn::CBoss::GetInstance()->GetDisplayObjectsCreator()->CreateDisplayObjectFromDefWithChildren(tile), true);
        }
        // The body runs before the members are destroyed, so the factory is told to drop the
        // database while it still exists.
        ~CScope() { CKtvPokerLibApplicationFactory::SetAppDatabase(nullptr); }
        // A copy's destructor would take the database out of the factory while the first scope is
        // still in use.
        CScope(const CScope&) = delete;
        CScope& operator=(const CScope&) = delete;

        std::shared_ptr<CDatabase> spDatabase = std::make_shared<CDatabase>();
        // The stage is given the address of this window, so the window is declared before it:
        // built first and destroyed after it.
        ktvtest::CRecordingWindow window{libzarn::TSize<int>(400, 200)};
        std::shared_ptr<libzarn::CStage> spStage = std::make_shared<libzarn::CStage>(&window);
    };

    static CKtvVariant Definitions(const std::string& strJson)
    {
        CKtvVariant defs;
        ktvpokerlib::dbread::ParseJsonText(strJson, defs);
        return defs;
    }

    static std::string LoyaltyPages()
    {
        std::string strMarkers;
        // Each marker begins with a comma because it is appended after the last fixed child of the
        // "loy" page. There are three containers, loyStepPrizeContainer0 to 2, however many steps
        // the answer holds.
        for (int i = 0; i < 3; ++i)
            strMarkers += R"(, {"type": "framelayout", "id": "loyStepPrizeContainer)" + std::to_string(i) +
                          R"(", "width": 10, "height": 10, "children": [{"type": "image", "width": 5, "height": 5},
                             {"type": "framelayout", "width": 5, "height": 5}, {"type": "framelayout", "width": 5, "height": 5},
                             {"type": "progressbar", "width": 5, "height": 5}]})";
        return R"({"loyLandscape": {"type": "framelayout", "id": "loy", "width": 400, "height": 200, "children": [
            {"type": "framelayout", "id": "loyContainerProgress", "width": 300, "height": 10, "children": [
                {"type": "framelayout", "id": "loyCurrentProgressBar", "layout_width": "0%", "height": 10}]},
            {"type": "framelayout", "id": "loyContainerCurrentPointsProgressIndicator", "width": 300, "height": 10,
             "children": [{"type": "framelayout", "id": "loyCurrentPointsProgressIndicator", "width": 2, "height": 10}]},
            {"type": "text", "id": "loyTextCurrentLevelPoints", "width": 50, "height": 10},
            {"type": "text", "id": "loyTextNextLevelPoints", "width": 50, "height": 10},
            {"type": "text", "id": "loyTextCurrentPointsValue", "height": 10, "tag": {"predefinedMoveAreaWidth": 0.5}},
            {"type": "text", "id": "loyTextPointsToNextLevelInfo", "width": 50, "height": 10},
            {"type": "text", "id": "loyTextPointsToNextLevelInfoPrizes", "width": 50, "height": 10},
            {"type": "framelayout", "id": "loyWidgetCurrentLevel", "layout_width": "20%", "height": 10},
            {"type": "framelayout", "id": "loyWidgetNextLevel", "layout_width": "20%", "height": 10})" +
               strMarkers + R"(]},
            "labLandscape": {"type": "framelayout", "id": "lab", "width": 400, "height": 200, "children": [
            {"type": "text", "id": "labTextCurrentLoyaltyLevel", "width": 50, "height": 10},
            {"type": "text", "id": "labTextCurrentProgressLevel", "width": 50, "height": 10},
            {"type": "text", "id": "labTextNextProgressLevel", "width": 50, "height": 10},
            {"type": "framelayout", "id": "labProgressToNextLevel", "layout_width": "0%", "height": 10}]}})";
    }

    // These ids must match LoyaltyPages letter for letter. Fill passes over an id it doesn't find,
    // so a misspelt one loses its check without a failure, and a fourth step prize container would
    // need its own entry here.
    static std::vector<std::string> LoyaltyLaidOut()
    {
        return {"loyContainerProgress", "loyCurrentProgressBar", "loyContainerCurrentPointsProgressIndicator",
                "loyCurrentPointsProgressIndicator", "loyTextCurrentPointsValue", "loyStepPrizeContainer0",
                "loyStepPrizeContainer1", "loyStepPrizeContainer2"};
    }

    static std::string PlaythroughPage(int nItems)
    {
        std::string strItems;
        // The comma goes before each item but the first, so 0 items give an empty children list
        // and 2 give "A, B". The std::string around the literal is needed because two plain
        // character pointers can't be joined with a plus.
        for (int i = 0; i < nItems; ++i)
            strItems += (i ? ", " : "") + std::string(R"({"type": "framelayout", "id": "ptbItem)") + std::to_string(i) +
                        R"(", "width": 20, "height": 20, "children": [{"type": "image", "width": 5, "height": 5},
                           {"type": "image", "width": 5, "height": 5}, {"type": "text", "width": 5, "height": 5},
                           {"type": "text", "width": 5, "height": 5}, {"type": "text", "width": 5, "height": 5}]})";
        return R"({"ptbLandscape": {"type": "framelayout", "id": "ptb", "width": 400, "height": 200, "children": [
            {"type": "framelayout", "id": "ptbContainerActiveBonus", "width": 400, "height": 200, "children": [
            {"type": "text", "id": "ptbTextExpires", "width": 50, "height": 10},
            {"type": "text", "id": "ptbTextTotalReward", "width": 50, "height": 10},
            {"type": "text", "id": "ptbTextCompletedSteps", "width": 50, "height": 10},
            {"type": "text", "id": "ptbTextTotalSteps", "width": 50, "height": 10},
            {"type": "framelayout", "id": "ptbStepItems", "width": 400, "height": 20, "children": [)" +
               strItems + "]}]}]}}";
    }

    template <typename TControl>
    static void Fill(CDashboardWidgetProviderBase& provider, CScope& scope, CKtvObject& definitions,
                     const std::vector<std::string>& vecLaidOut)
    {
        TControl control;
        control.SetWidgetProvider(&provider);
        if (!control.Create(scope.spStage->GetDisplayObjectPtr("tile"), &definitions))
            return;
        control.Show(true);
        CKtvVariant report;
        report.AddToMap("id", provider.GetWidgetProviderId());
        control.OnMessage(nullptr, dashboard::ZRM_TALVEK_DASHBOARD_WIDGET_DATA_UPDATED, report);
        for (const std::string& strId : vecLaidOut) {
            auto spObject = scope.spStage->GetDisplayObjectPtr(strId);
            const libzarn::CLayoutParams* pParams = spObject ? spObject->GetLayoutParams() : nullptr;
            if (!pParams)
                continue;
            // A ratio taken over an empty range shows up here: in floating point 0 / 0 gives NaN
            // and 5 / 0 gives infinity. Negative margins are finite and pass.
            Check()(std::isfinite(pParams->m_fWidthFraction) && std::isfinite(pParams->m_fMarginValueLeft) &&
                        std::isfinite(pParams->m_fMarginValueRight),
                    "every width and margin written to a layout is finite");
        }
        control.Show(false);
        // The stage is shared by both providers of a run, so this page is taken off before the
        // next control puts its own there.
        if (auto spRoot = control.GetPageRoot())
            spRoot->RemoveFromParent(false);
    }
};
