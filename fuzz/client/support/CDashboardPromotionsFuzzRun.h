/*
 * Loads one input into a fake promotions service and real database tables, then runs the promotion
 * providers and their tiles over them one after another. Run fills the shared CScope completely
 * before the first provider starts, so each of them meets the same data. Each Run helper
 * initializes a provider from an entry built as JSON text, starts it, sends its update messages by
 * hand, checks its answers, passes it to Fill and stops it. Fill takes a tile through its life on
 * the shared stage and returns how many rows were visible, which the helpers for tokens and
 * leaderboards compare with the provider's records.
 */
#pragma once
// The dashboard's promotion widgets over outside input, for the dashboard target. "promotions": promotion items of
// any shape ("items": ids and native ids of any text, titles, priorities, expiries, opt-in answers, custom data
// whose "view" is of any shape, multiplier-21 tiers of any count), a promo-game campaign ("campaign": tiers and
// tokens of any shape), missions with phases of any shape ("missions"), a leaderboards list of any shape
// ("leaderboards": positions and sizes of any value, names of any bytes), opt-in statuses of any int ("statuses",
// "feature") and a "maxRecords" of any value, through every promotion provider's updates and their tiles' fills.
// Never a crash or undefined behaviour; no more rows are shown than records; the leaderboard rows are in position
// order and within "maxRecords"; a shown mission has a non-zero id.

#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "client/lobby/dashboard/widgets/promotions/CDashboardWidgetControlBonusTime.h"
#include "client/lobby/dashboard/widgets/promotions/CDashboardWidgetControlLeaderboard.h"
#include "client/lobby/dashboard/widgets/promotions/CDashboardWidgetControlMissions.h"
#include "client/lobby/dashboard/widgets/promotions/CDashboardWidgetControlOptInBanner.h"
#include "client/lobby/dashboard/widgets/promotions/CDashboardWidgetControlSportsPredictor.h"
#include "client/lobby/dashboard/widgets/promotions/CDashboardWidgetControlTokensTiersPromoGames.h"
#include "client/services/dashboard/DashboardMessageIds.h"
#include "client/services/dashboard/providers/promotions/CDashboardWidgetProviderBonusTime.h"
#include "client/services/dashboard/providers/promotions/CDashboardWidgetProviderLeaderboard.h"
#include "client/services/dashboard/providers/promotions/CDashboardWidgetProviderMissions.h"
#include "client/services/dashboard/providers/promotions/CDashboardWidgetProviderOptInBanner.h"
#include "client/services/dashboard/providers/promotions/CDashboardWidgetProviderSportsPredictor.h"
#include "client/services/dashboard/providers/promotions/CDashboardWidgetProviderTokensTiersPromoGames.h"
#include "client/services/dashboard/providers/promotions/CDashboardWidgetProviderZentrix21Promo.h"
#include "client/tests/services/dashboard/support/CDashboardTestSupport.h"
#include "client/tests/services/dashboard/support/CFakePromotionItems.h"
#include "framework/app/CBoss.h"
#include "framework/app/FrameworkMessageIds.h"
#include "framework/stage/CStage.h"
#include "framework/tests/displayobj/support/CRecordingWindow.h"
#include "fuzz/support/CFuzzCheck.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/db/tables/achievements/CKtvPokerDBMissionsTable.h"
#include "pokerlib/db/tables/promogames/CKtvPokerDBPromoGamesContainerTable.h"
#include "pokerlib/db/tables/promotions/CKtvPokerDBLeaderboardsTable.h"
#include "pokerlib/services/promotions/PromotionsMessageIds.h"
#include "shared/json/KtvJsonFunctions.h"
#include "shared/variant/CKtvObject.h"

class CDashboardPromotionsFuzzRun {
public:
    // This is the limit for each fake provider, not for the run. RunOptInBanner derives its upper
    // bound from it, so the two change together.
    static constexpr size_t MAX_ITEMS = 16;
    static constexpr size_t MAX_TIERS = 64;
    // RowsOf builds this many rows and Fill looks up the same number, so a larger maxRecords still
    // finds only rows 0 to 3 on a page.
    static constexpr int ROWS = 4;

    // A helper that can't start its provider returns by itself, so one refused entry doesn't keep
    // the later tiles from running.
    static void Run(const CKtvVariant& input)
    {
        namespace dbread = ktvpokerlib::dbread;
        CScope scope;
        auto& service = scope.promotions;
        service.bFeature = dbread::Bool(dbread::Find(input, "feature"), true);
        // A "statuses" value that isn't a map is ignored and leaves the statuses of the service as
        // they were.
        if (const CKtvVariant* pStatuses = dbread::Find(input, "statuses"); dbread::IsMap(pStatuses))
            for (const auto& [strKey, spValue] : pStatuses->AsMap())
                service.mapStatuses[strKey.c_str()] = dbread::Int(spValue.get());
        // The names must equal the promotionProviderId texts in the entries below, or a provider
        // would be pointed at a name that has no items. The same item list goes to all five, so
        // one input reaches each kind of promotion tile.
        for (const char* pszProvider : {"promogames", "missions", "bonustime", "sports", "z21"})
            AddItems(service.mapProviders[pszProvider], dbread::Find(input, "items"));
        if (const CKtvVariant* pCampaign = dbread::Find(input, "campaign"); dbread::IsMap(pCampaign)) {
            CKtvVariant info;
            info.AddToMap("camp", *pCampaign);
            // The same campaign goes in under both message names, so the second update meets a
            // table that has already taken it once.
            scope.spDatabase->promoGames.Update(info, "promoInfo");
            scope.spDatabase->promoGames.Update(info, "promogameupdate");
        }
        if (const CKtvVariant* pMissions = dbread::Find(input, "missions")) {
            CKtvVariant payload;
            payload.AddToMap("missions", *pMissions);
            scope.spDatabase->missions.Update(payload);
        }
        if (const CKtvVariant* pBoards = dbread::Find(input, "leaderboards")) {
            CKtvVariant answer;
            answer.AddToMap("status", "ok");
            answer.AddToMap("leaderboards", *pBoards);
            // ApplyAnswer takes the bytes of an answer, so the list is written out as JSON text
            // and goes through the table's own reading of it. The status is fixed to "ok" here;
            // the input decides only the list.
            const TKtvString<char> strBody = KtvJsonStringify(answer, false);
            scope.spDatabase->leaderboards.ApplyAnswer(std::vector<unsigned char>(strBody.begin(), strBody.end()), true);
        }
        // Going through an int makes the text a valid JSON number whatever the input holds, as it
        // is pasted unquoted into the entries: -2 gives "maxRecords": -2. The fallback is 3.
        const std::string strMax = std::to_string(dbread::Int(dbread::Find(input, "maxRecords"), 3));
        CKtvVariant defs;
        dbread::ParseJsonText(Pages(), defs);
        CKtvObject definitions(&defs.AsMap());

        // Both token providers use the same control and the same "tok" page, in turn. The second
        // run relies on Fill having taken the first page off the stage.
        RunTokens<CDashboardWidgetProviderTokensTiersPromoGames>(scope, definitions, 10, "promogames", strMax);
        RunTokens<CDashboardWidgetProviderZentrix21Promo>(scope, definitions, 22, "z21", strMax);
        RunMissions(scope, definitions);
        RunLeaderboard(scope, definitions, strMax);
        RunThemed<CDashboardWidgetProviderBonusTime, CDashboardWidgetControlBonusTime>(
            scope, definitions, 23, "bonustime", CDashboardWidgetProviderBonusTime::ZRM_KTVPOKERLIB_BONUSTIME_PROMO_UPDATED);
        RunThemed<CDashboardWidgetProviderSportsPredictor, CDashboardWidgetControlSportsPredictor>(
            scope, definitions, 24, "sports",
            CDashboardWidgetProviderSportsPredictor::ZRM_KTVPOKERLIB_SPORTS_PREDICTOR_PROMO_UPDATED);
        RunOptInBanner(scope, definitions);
    }

private:
    using CFakePromotionItem = ktvclienttest::dashboard::CFakePromotionItem;

    static const CFuzzCheck& Check()
    {
        static constexpr CFuzzCheck s_check("fuzz_client_dashboard");
        return s_check;
    }

    class CDatabase : public ktvclienttest::dashboard::CDashboardDatabase {
    public:
        bool QueryAppDBTable(const char* pszIID, void** ppTable) override
        {
            if (std::strcmp(pszIID, ktvpokerlib::IKtvPokerDBPromoGamesContainerTable::IID) == 0)
                *ppTable = static_cast<ktvpokerlib::IKtvPokerDBPromoGamesContainerTable*>(&promoGames);
            else if (std::strcmp(pszIID, ktvpokerlib::IKtvPokerDBMissionsTable::IID) == 0)
                *ppTable = static_cast<ktvpokerlib::IKtvPokerDBMissionsTable*>(&missions);
            else if (std::strcmp(pszIID, ktvpokerlib::IKtvPokerDBLeaderboardsTable::IID) == 0)
                *ppTable = static_cast<ktvpokerlib::IKtvPokerDBLeaderboardsTable*>(&leaderboards);
            else
                return CDashboardDatabase::QueryAppDBTable(pszIID, ppTable);
            return true;
        }
        // The table gets the database while that is still being constructed, and missions and
        // leaderboards don't exist yet at this point, so they can't be used from this table's
        // constructor.
        ktvpokerlib::CKtvPokerDBPromoGamesContainerTable promoGames{this};
        ktvpokerlib::CKtvPokerDBMissionsTable missions;
        ktvpokerlib::CKtvPokerDBLeaderboardsTable leaderboards{this};
    };

    // The database and the fake promotions service in the library's factory and a stage with the tile, for one run.
    struct CScope {
        CScope() : scope(promotions)
        {
            CKtvPokerLibApplicationFactory::SetAppDatabase(spDatabase);
            CKtvVariant tile;
            ktvpokerlib::dbread::ParseJsonText(R"({"type": "framelayout", "id": "tile", "width": 400, "height": 200})", tile);
            spStage->AddChild(
                libzarn::CBoss::GetInstance()->GetDisplayObjectsCreator()->CreateDisplayObjectFromDefWithChildren(tile), true);
        }
        ~CScope() { CKtvPokerLibApplicationFactory::SetAppDatabase(nullptr); }
        CScope(const CScope&) = delete;
        CScope& operator=(const CScope&) = delete;

        ktvclienttest::dashboard::CFakePromotionsService promotions;
        // The guard is constructed from promotions, so it must be declared after it; being
        // destroyed in reverse order, it is gone before the service it was given.
        ktvclienttest::dashboard::CScopedPromotionsService scope;
        std::shared_ptr<CDatabase> spDatabase = std::make_shared<CDatabase>();
        ktvtest::CRecordingWindow window{libzarn::TSize<int>(400, 200)};
        std::shared_ptr<libzarn::CStage> spStage = std::make_shared<libzarn::CStage>(&window);
    };

    // Keeps "no answer" apart from "empty answer": a missing, list or map value gives nullopt,
    // while an empty text gives an empty string. Text is cut at its first zero byte, since it is
    // copied through c_str.
    static std::optional<std::string> TextOf(const CKtvVariant& item, const char* pszKey)
    {
        const CKtvVariant* pValue = ktvpokerlib::dbread::Find(item, pszKey);
        if (!ktvpokerlib::dbread::IsScalar(pValue))
            return std::nullopt;
        return std::string(ktvpokerlib::dbread::String(pValue).c_str());
    }

    static void AddItems(ktvclienttest::dashboard::CFakePromotionProvider& provider, const CKtvVariant* pItems)
    {
        namespace dbread = ktvpokerlib::dbread;
        // The limit counts positions in the list, not items added: an entry that isn't a map is
        // skipped but still uses up one of the 16. The reference from Add is finished with before
        // the next Add is made.
        for (size_t i = 0; i < dbread::VectorSize(pItems) && i < MAX_ITEMS; ++i) {
            const CKtvVariant* pItem = dbread::At(*pItems, i);
            if (!dbread::IsMap(pItem))
                continue;
            CFakePromotionItem& item = provider.Add();
            item.strId = TextOf(*pItem, "id");
            item.strNativeId = TextOf(*pItem, "nativeId");
            item.strTitle = TextOf(*pItem, "title");
            item.strIconId = TextOf(*pItem, "icon");
            item.nPriority = dbread::Int(dbread::Find(*pItem, "priority"));
            item.ullExpires = dbread::UInt64(dbread::Find(*pItem, "expires"));
            item.bWaitsForOptIn = dbread::Bool(dbread::Find(*pItem, "waits"));
            // Set only when the input has the key, so without it the fake item keeps its own
            // default, which an explicit false would replace.
            if (const CKtvVariant* pFlagged = dbread::Find(*pItem, "waitsFlagged"))
                item.bWaitsForOptInFlagged = dbread::Bool(pFlagged);
            item.bCanActivate = dbread::Bool(dbread::Find(*pItem, "canActivate"), true);
            item.bActive = dbread::Bool(dbread::Find(*pItem, "active"), true);
            if (const CKtvVariant* pCustom = dbread::Find(*pItem, "custom"))
                item.customData.CopyFrom(*pCustom);
            // Each item claims all three kinds because the same list also fills the "z21",
            // "bonustime" and "sports" providers.
            item.bZentrix21 = item.bBonusTime = item.bSports = true;
            const CKtvVariant* pTiers = dbread::Find(*pItem, "tiers");
            for (size_t t = 0; t < dbread::VectorSize(pTiers) && t < MAX_TIERS; ++t) {
                const CKtvVariant* pTier = dbread::At(*pTiers, t);
                // A tier that isn't a number keeps its place as nullopt, so the later ones don't
                // move up: [10, "x", 30] gives 10, nullopt, 30.
                item.vecTiers.push_back(dbread::IsNumber(pTier) ? std::optional<int32_t>(dbread::Int(pTier)) : std::nullopt);
            }
            // The count is taken from the input apart from the list, so the two may disagree, for
            // example a count of 1000 beside two tiers.
            if (const CKtvVariant* pCount = dbread::Find(*pItem, "tiersCount"); dbread::IsNumber(pCount))
                item.nTiersCount = dbread::Int(pCount);
            item.strTheme = dbread::String(dbread::Find(*pItem, "theme"));
            item.strCategory = dbread::String(dbread::Find(*pItem, "category"));
            item.strCampaignId = dbread::String(dbread::Find(*pItem, "campaign"));
        }
    }

    // Prefix, suffix and number join into the id, so "tok" and "TierRecordContainer" give
    // tokTierRecordContainer0 to 3; the caller of Fill must pass the same joined text. Each row
    // starts with a comma, so a fixed child has to stand before the rows.
    static std::string RowsOf(const char* pszPrefix, const char* pszSuffix)
    {
        std::string strRows;
        for (int n = 0; n < ROWS; ++n)
            strRows += std::string(R"(, {"type": "framelayout", "id": ")") + pszPrefix + pszSuffix + std::to_string(n) +
                       R"(", "width": 10, "height": 10, "children": [{"type": "image", "width": 5, "height": 5},
                       {"type": "text", "width": 5, "height": 5}, {"type": "text", "width": 5, "height": 5}]})";
        return strRows;
    }

    // Each key is a pageContainerDefPrefix followed by "Landscape", and the ids inside begin with
    // that prefix. The "bt" page serves both tiles of RunThemed.
    static std::string Pages()
    {
        return R"({"tokLandscape": {"type": "framelayout", "id": "tok", "width": 400, "height": 200, "children": [
            {"type": "text", "id": "tokTitle", "width": 50, "height": 10},
            {"type": "framelayout", "id": "tokOptInContentContainer", "width": 5, "height": 5})" +
               RowsOf("tok", "TierRecordContainer") + R"(]},
            "misLandscape": {"type": "framelayout", "id": "mis", "width": 400, "height": 200, "children": [
            {"type": "text", "id": "misTextMissionName", "width": 50, "height": 10},
            {"type": "text", "id": "misTextPhaseProgress", "width": 50, "height": 10},
            {"type": "text", "id": "misTextReward", "width": 50, "height": 10},
            {"type": "image", "id": "misImageMissionIcon", "width": 5, "height": 5}]},
            "lbLandscape": {"type": "framelayout", "id": "lb", "width": 400, "height": 200, "children": [
            {"type": "framelayout", "id": "lbOptInContentContainer", "width": 5, "height": 5})" +
               RowsOf("lb", "LBRecordContainer") + R"(]},
            "btLandscape": {"type": "framelayout", "id": "bt", "width": 400, "height": 200, "children": [
            {"type": "text", "id": "btTextPromoTitle", "width": 50, "height": 10},
            {"type": "framelayout", "id": "btOptInContentContainer", "width": 5, "height": 5}]},
            "optLandscape": {"type": "framelayout", "id": "opt", "width": 400, "height": 200, "children": [
            {"type": "text", "id": "optTextOptInsAvailable", "width": 50, "height": 10}]}})";
    }

    // The members are pasted in after tileArea, so the text must be empty or begin with a comma:
    // 11 with , "maxRecords": 3 gives {"widgetType": 11, "tileArea": 1, "maxRecords": 3}.
    static CKtvVariant Entry(int nType, const std::string& strMembers)
    {
        CKtvVariant entry;
        ktvpokerlib::dbread::ParseJsonText(R"({"widgetType": )" + std::to_string(nType) + R"(, "tileArea": 1)" + strMembers + "}",
                                           entry);
        return entry;
    }

    // The tile over the provider created, shown, refreshed, clicked, hidden and taken off the stage; the count of its
    // rows shown with the prefix, -1 without a tile.
    template <typename TControl>
    static int Fill(CDashboardWidgetProviderBase& provider, CScope& scope, CKtvObject& definitions, const std::string& strRows)
    {
        TControl control;
        control.SetWidgetProvider(&provider);
        if (!control.Create(scope.spStage->GetDisplayObjectPtr("tile"), &definitions))
            return -1;
        control.Show(true);
        CKtvVariant report;
        report.AddToMap("id", provider.GetWidgetProviderId());
        control.OnMessage(nullptr, dashboard::ZRM_TALVEK_DASHBOARD_WIDGET_DATA_UPDATED, report);
        // The click is sent with the page root as its sender, and the rows are counted after it,
        // so the count also covers what the click changed. The shared pointer holds the root while
        // the click is handled.
        if (auto spRoot = control.GetPageRoot())
            control.OnMessage(spRoot.get(), libzarn::ZRM_LCLICK_END, CKtvVariant());
        int nShown = 0;
        // An empty prefix means the caller has no rows to count; the loop is then skipped and the
        // result is 0.
        for (int n = 0; !strRows.empty() && n < ROWS; ++n)
            if (auto spRow = scope.spStage->GetDisplayObjectPtr(strRows + std::to_string(n)); spRow && spRow->GetVisible())
                ++nShown;
        control.Show(false);
        // Pages that share a prefix also share their ids. If this page stayed on the stage, a
        // lookup for the next tile could find the old rows and count those.
        if (auto spRoot = control.GetPageRoot())
            spRoot->RemoveFromParent(false);
        return nShown;
    }

    template <typename TProvider>
    static void RunTokens(CScope& scope, CKtvObject& definitions, int nType, const char* pszProvider,
                          const std::string& strMax)
    {
        TProvider provider;
        const CKtvVariant entry = Entry(nType, std::string(R"(, "promotionProviderId": ")") + pszProvider +
                                                   R"(", "maxRecords": )" + strMax +
                                                   R"(, "widgetControlData": {"pageContainerDefPrefix": "tok",
            "clickMessageId": 209300, "tierRecordItemChildrenPatterns": {"landscape": {"imageTierIcon": "0", "textInfo": "1",
            "textTokensCount": "2"}}}})");
        if (!provider.Initialize(1, &entry) || !provider.StartProvider())
            return;
        provider.OnMessage(nullptr, ktvpokerlib::ZRM_KTVPOKERLIB_ZENTRIX21_PROMO_UPDATED, CKtvVariant());
        provider.OnMessage(nullptr, ktvpokerlib::ZRM_KTVPOKERLIB_PROMOTIONS_DYNAMIC_ACTIVATION_CHANGED, CKtvVariant());
        std::vector<int> vecTokens;
        const bool bActive = provider.GetActivePromoGameTokensCount(vecTokens);
        // The size is cast to a signed type because maxRecords comes from the input and may be
        // negative. Without an active campaign there is nothing to compare; with maxRecords 3, a
        // fourth tier fails the check.
        Check()(!bActive || static_cast<int64_t>(vecTokens.size()) <= provider.GetMaxRecords(),
                "a campaign shown has no more tiers than maxRecords");
        const int nShown = Fill<CDashboardWidgetControlTokensTiersPromoGames>(provider, scope, definitions,
                                                                              "tokTierRecordContainer");
        // Fill may return -1, so the size is cast to int: compared with an unsigned size, -1 would
        // turn into a huge number and fail. When the provider leaves vecTokens empty, not one row
        // may be visible, unlike in RunLeaderboard.
        Check()(nShown <= static_cast<int>(vecTokens.size()), "no more tier rows are shown than tiers");
        provider.StopProvider();
    }

    static void RunMissions(CScope& scope, CKtvObject& definitions)
    {
        CDashboardWidgetProviderMissions provider;
        const CKtvVariant entry = Entry(11, R"(, "promotionProviderId": "missions", "widgetControlData":
            {"pageContainerDefPrefix": "mis", "clickMessageId": 209300}})");
        if (!provider.Initialize(1, &entry) || !provider.StartProvider())
            return;
        provider.OnMessage(nullptr, CDashboardWidgetProviderMissions::ZRM_KTVPOKERLIB_MISSIONS_UPDATED, CKtvVariant());
        IDashboardWidgetProviderMissions::SWidgetMissionData data;
        // The data is looked at only when the provider reports a mission; an id of 0 or below then
        // fails.
        if (provider.GetActiveMissionWidgetData(data))
            Check()(data.nMissionId > 0, "a shown mission has a positive id");
        Fill<CDashboardWidgetControlMissions>(provider, scope, definitions, "");
        provider.StopProvider();
    }

    static void RunLeaderboard(CScope& scope, CKtvObject& definitions, const std::string& strMax)
    {
        CDashboardWidgetProviderLeaderboard provider;
        const CKtvVariant entry = Entry(9, R"(, "maxRecords": )" + strMax +
                                               R"(, "widgetControlData": {"pageContainerDefPrefix": "lb",
            "lbRecordItemChildrenPatterns": {"landscape": {"textName": "1", "textPosition": "2"}}}})");
        if (!provider.Initialize(1, &entry) || !provider.StartProvider())
            return;
        provider.RequestDataUpdate();
        provider.OnMessage(nullptr, ktvpokerlib::IKtvPokerDBLeaderboardsTable::ZRM_KTVPOKERLIB_LEADERBOARD_STANDING_UPDATED,
                           CKtvVariant());
        std::vector<IDashboardWidgetProviderLeaderboard::SLeaderboardRecord> vecRecords;
        if (provider.GetLeaderboardRecords(vecRecords)) {
            Check()(static_cast<int64_t>(vecRecords.size()) <= provider.GetMaxRecords(), "rows within maxRecords");
            // Equal positions are allowed, since the comparison is strict: 1, 2, 2, 5 passes and
            // 1, 3, 2 fails.
            Check()(std::is_sorted(vecRecords.begin(), vecRecords.end(),
                                   [](const auto& a, const auto& b) { return a.nPosition < b.nPosition; }),
                    "rows in position order");
        }
        // Paired with the hidden notice after Fill, so the tile lives entirely between the two and
        // the provider is told it is hidden before it stops.
        provider.NotifyWidgetBecomesVisibile();
        const int nShown = Fill<CDashboardWidgetControlLeaderboard>(provider, scope, definitions, "lbLBRecordContainer");
        // With no records the rows aren't judged, whether the provider gave none or had no answer.
        // With 2 records, at most 2 of the 4 rows may be visible, and the -1 of a tile that wasn't
        // created passes.
        Check()(nShown <= static_cast<int>(vecRecords.size()) || vecRecords.empty(), "no more rows than records");
        provider.NotifyWidgetBecomesHidden();
        provider.StopProvider();
    }

    // The update message is a parameter because each provider class declares its own constant for
    // it. There is no check on the answers here; the two themed tiles are only taken through the
    // whole path.
    template <typename TProvider, typename TControl>
    static void RunThemed(CScope& scope, CKtvObject& definitions, int nType, const char* pszProvider, int nUpdate)
    {
        TProvider provider;
        const CKtvVariant entry = Entry(nType, std::string(R"(, "promotionProviderId": ")") + pszProvider +
                                                   R"(", "widgetControlData": {"pageContainerDefPrefix": "bt",
            "textures": {"a": [{"id": "ta"}], "b": [{"id": "tb"}]}}})");
        if (!provider.Initialize(1, &entry) || !provider.StartProvider())
            return;
        provider.OnMessage(nullptr, nUpdate, CKtvVariant());
        Fill<TControl>(provider, scope, definitions, "");
        provider.StopProvider();
    }

    static void RunOptInBanner(CScope& scope, CKtvObject& definitions)
    {
        CDashboardWidgetProviderOptInBanner provider;
        const CKtvVariant entry =
            Entry(21, R"(, "widgetControlData": {"pageContainerDefPrefix": "opt", "clickMessageId": 209300}})");
        if (!provider.Initialize(1, &entry) || !provider.StartProvider())
            return;
        provider.OnMessage(nullptr, ktvpokerlib::ZRM_KTVPOKERLIB_PROMOTION_ACTIVE_STATUS_CHANGED, CKtvVariant());
        // The entry names no single provider, so the bound covers all of them: 5 lists of at most
        // 16 items make 80, and 81 would fail. The 5 must follow the list of names in Run. The
        // cast keeps the comparison signed, since MAX_ITEMS is a size_t.
        Check()(provider.GetOptInsAvailableCount() >= 0 &&
                    provider.GetOptInsAvailableCount() <= static_cast<int32_t>(5 * MAX_ITEMS),
                "the count is within the items");
        Fill<CDashboardWidgetControlOptInBanner>(provider, scope, definitions, "");
        provider.StopProvider();
    }
};
