// Fuzzes what the missions, campaign and bingo providers read from the server and the login token. The input is
// one JSON object:
//   {"token": the login token ("specialmissions" of any shape, "promopriority", "jurisdiction"),
//    "items": the missions provider's descriptions, "showUndefined": any,
//    "missions": mission records (phases, "steps" of any kinds and lengths, "expires", "changes"),
//    "campaigns": a "campaignUpdate" map, "bingo": a bingo promotion message (tiers, boards, masks, caps)}
// The providers run on the real missions, campaigns and bingo tables and are asked every item question.
// Checks: no abort or UB; every progress is -1 or done within 0 .. total; a poker table's tier is -1 or a tier
// index; the daily cap value packs the table's two halves without spilling.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "fuzz/support/CFuzzCheck.h"
#include "fuzz/support/CFuzzJson.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/connection/PokerApiRequests.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/db/tables/promotions/CKtvPokerDBBingoPromoTable.h"
#include "pokerlib/services/promotions/providers/CPromotionProviderDaysOfChristmas.h"
#include "pokerlib/services/promotions/providers/CPromotionProviderDaysOfPromo.h"
#include "pokerlib/services/promotions/providers/CPromotionProviderMissions.h"
#include "pokerlib/services/promotions/providers/CPromotionProviderTeamCollector.h"
#include "pokerlib/services/promotions/providers/bingo/CPromotionProviderBingo.h"
#include "pokerlib/tests/services/promotions/providers/support/CMissionsPromotionsWorld.h"
#include "pokerlib/tests/support/CFakeTableModule.h"

namespace {

namespace dbread = ktvpokerlib::dbread;
using ktvpokerlib::IPromotionProviderItem;
constexpr CFuzzCheck Check("fuzz_pokerlib_promo_missions");
constexpr size_t kMaxInput = 64 * 1024;
// A longer mission list is skipped as a whole, not cut to this length.
constexpr size_t kMaxItems = 256;
// Limits the loops over bingo tiers and over the prize patterns of one tier, since both counts
// derive from the input.
constexpr int kMaxTiers = 64;

// Progress is packed with the done count in the low 32 bits and the total in the high 32. 3 of 10
// is 10 * 2^32 + 3 = 42949672963.
void CheckProgress(int64_t nProgress)
{
    // Must come before unpacking: -1 has all bits set and would read as done -1 of -1, failing the
    // check.
    if (nProgress == -1)
        return;
    const int32_t nDone = static_cast<int32_t>(static_cast<uint64_t>(nProgress) & 0xffffffffu);
    const int32_t nTotal = static_cast<int32_t>(static_cast<uint64_t>(nProgress) >> 32);
    // A negative total is caught as well, since done must be at least 0 and no more than the
    // total.
    Check(nDone >= 0 && nDone <= nTotal, "progress: done within 0 .. total");
}

// Reads everything first and activates or clears attention last, so the answers above describe the
// item before those calls. Only the progress is checked; the other calls are made to run their
// code.
void AskItem(IPromotionProviderItem& item)
{
    const ktvpokerlib::SPromotionServiceFilter filters[] = {{-1, 0}, {0, 1}, {2, 7}, {5, 9}};
    item.IsPromotionProviderItemActive(nullptr);
    for (const auto& filter : filters)
        item.IsPromotionProviderItemActive(&filter);
    CheckProgress(item.GetPromotionProviderItemProgressData());
    // One string serves all the text getters, so a later one may be handed a string that still
    // holds an earlier answer.
    TKtvString<char> strText;
    item.GetPromotionProviderItemId(strText);
    item.GetPromotionProviderItemNativeId(strText);
    item.GetPromotionProviderItemIconId(strText);
    item.GetPromotionProviderItemTitle(strText);
    item.GetPromotionProviderItemReadMoreLinkId(strText);
    item.GetPromotionProviderItemCustomDefData();
    item.GetPromotionProviderItemPriority();
    item.GetPromotionProviderItemExpireDate();
    item.IsPromotionProviderItemActivedDynamically();
    item.IsPromotionNeedsDynamicActivationByUser("", false);
    item.IsPromotionNeedsDynamicActivationByUser("sub", true);
    item.ActivatePromotionByUser("");
    item.HasActiveUserAttention();
    item.ClearActiveUserAttention();
}

// Fixed fields keep the definition usable, while three keys are copied from the top level of the
// input if present. Each provider in this file is built here, so one "items" value reaches all of
// them.
CKtvVariant Definition(const char* pszId, const CKtvVariant& input)
{
    CKtvVariant::VariantMap definition;
    definition["id"] = std::make_shared<CKtvVariant>(TKtvString<char>(pszId));
    definition["icon"] = std::make_shared<CKtvVariant>(TKtvString<char>("icon"));
    definition["langIdTitlePrefix"] = std::make_shared<CKtvVariant>(TKtvString<char>("t."));
    // RunBingo sends this same message id to its provider, so the two numbers have to stay equal.
    definition["statusMessages"] = std::make_shared<CKtvVariant>(CKtvVariant::VariantVector{
        std::make_shared<CKtvVariant>(108730)});
    for (const char* pszKey : {"items", "showUndefined", "customDefData"}) {
        if (const CKtvVariant* pValue = dbread::Find(input, pszKey))
            definition[pszKey] = std::make_shared<CKtvVariant>(*pValue);
    }
    return CKtvVariant(std::move(definition));
}

void RunMissions(const CKtvVariant& input, ktvpokertest::CMissionsTestDatabase& database)
{
    if (const CKtvVariant* pMissions = dbread::Find(input, "missions"); dbread::VectorSize(pMissions) <= kMaxItems) {
        CKtvVariant::VariantMap payload;
        // A missing "missions" is stored as an empty variant, so the table is updated in that case
        // too.
        payload["missions"] = std::make_shared<CKtvVariant>(pMissions ? *pMissions : CKtvVariant());
        database.missions.Update(CKtvVariant(std::move(payload)));
    }
    ktvpokerlib::CPromotionProviderMissions provider;
    Check(provider.InitializePromotionProvider(Definition("missions", input)), "the missions provider initialises");
    provider.StartPromotionProvider();
    // The second pass updates missions whose items were already activated and had their attention
    // cleared in the first.
    for (int nPass = 0; nPass < 2; ++nPass) {
        provider.UpdateMissionsData();
        // The item pointers are borrowed from the provider. They are fetched anew after each
        // UpdateMissionsData, so none from before an update is used.
        std::vector<IPromotionProviderItem*> vecItems;
        provider.GetProviderItemsList(vecItems);
        for (IPromotionProviderItem* pItem : vecItems)
            AskItem(*pItem);
        // Emptied so that the active items are collected into a fresh list.
        vecItems.clear();
        provider.GetActivePromotionProviderItems(nullptr, true, vecItems);
        provider.HasActiveUserAttention();
    }
    provider.DestroyPromotionProvider();
}

void RunCampaigns(const CKtvVariant& input, ktvpokertest::CMissionsTestDatabase& database)
{
    if (const CKtvVariant* pCampaigns = dbread::Find(input, "campaigns"))
        database.campaigns.Update(*pCampaigns);
    ktvpokerlib::CPromotionProviderDaysOfChristmas advent;
    ktvpokerlib::CPromotionProviderDaysOfPromo promo;
    ktvpokerlib::CPromotionProviderTeamCollector collector;
    // The providers and ids are paired by index: a provider added here needs its id at the same
    // place in apszIds.
    ktvpokerlib::CPromotionProviderMissionsCampaignsBase* apProviders[] = {&advent, &promo, &collector};
    const char* apszIds[] = {"advent", "promo", "teamcollector"};
    for (size_t i = 0; i < std::size(apProviders); ++i) {
        // Unlike the missions provider, these may refuse the definition; such a provider is
        // neither started nor asked in this loop.
        if (!apProviders[i]->InitializePromotionProvider(Definition(apszIds[i], input)))
            continue;
        apProviders[i]->StartPromotionProvider();
        AskItem(*apProviders[i]);
    }
    // These questions go to promo even if its initialisation was refused, so they must also hold
    // for a provider that was not started. Otherwise they follow the activation done in AskItem.
    CheckProgress(promo.GetPromotionProviderItemProgressData());
    promo.GetCampaignDataRecord();
    promo.GetActiveMissionPhaseStepProgressRecord();
    promo.GetCompletedMissionsCount();
    promo.GetCampaignEndTime();
    for (auto* pProvider : apProviders)
        pProvider->DestroyPromotionProvider();
}

void RunBingo(const CKtvVariant& input, ktvpokertest::CMissionsTestDatabase& database)
{
    const CKtvVariant* pBingo = dbread::Find(input, "bingo");
    if (!pBingo)
        return;
    ktvpokerlib::CKtvPokerDBBingoPromoTable table(&database);
    // The map holds a bare pointer to a local table, so the entry must be cleared before this
    // function returns, as the last line does.
    database.mapExtraTables[ktvpokerlib::IKtvPokerBingoPromoTable::IID] =
        static_cast<ktvpokerlib::IKtvPokerBingoPromoTable*>(&table);
    table.Update(*pBingo, "bingopromo");
    ktvpokerlib::CPromotionProviderBingo provider;
    // Starting is tried only after initialisation succeeds; if either fails the questions are
    // skipped, but the destroy and the clearing below still run.
    if (provider.InitializePromotionProvider(Definition("bingopromo", input)) && provider.StartPromotionProvider()) {
        provider.OnMessage(nullptr, 108730, CKtvVariant());
        const int nCount = std::min(provider.GetTiersCount(), kMaxTiers);
        // Goes one index below the first tier and up to nCount itself. With 3 tiers it asks -1, 0,
        // 1, 2 and 3, so both ends beyond the range are covered; with more than 64, the last index
        // asked is still a real tier.
        for (int nTier = -1; nTier <= nCount; ++nTier) {
            const auto [nBoard, nCap] = table.GetDailyCapValue(nTier);
            const int64_t nPacked = provider.GetDailyCapValue(nTier);
            // The board value sits in the low half and the cap in the high half: 5 and 20 give 20
            // * 2^32 + 5 = 85899345925. A negative board value widened without a mask would fill
            // the high half with ones, and the cap comparison would catch it.
            Check(static_cast<int32_t>(nPacked & 0xffffffff) == nBoard && static_cast<int32_t>(nPacked >> 32) == nCap,
                  "the daily cap packs both halves");
            provider.IsDailyCapReached(nTier);
            provider.IsTierAvailable(nTier);
            // A count of zero or less gives no rounds.
            for (int nPattern = 0; nPattern < std::min(provider.GetPrizePatternsCount(nTier), kMaxTiers); ++nPattern)
                provider.GetPrizePatternMask(nTier, nPattern);
        }
        const ktvpokerlib::ePokerTableTypes aKinds[] = {
            ktvpokerlib::POKER_TABLE_TYPE_CASH, ktvpokerlib::POKER_TABLE_TYPE_MTT, ktvpokerlib::POKER_TABLE_TYPE_SNG,
            ktvpokerlib::POKER_TABLE_TYPE_ZENTRIX};
        for (ktvpokerlib::ePokerTableTypes eKind : aKinds) {
            // The same number goes into all three id fields below, so whichever one is read for a
            // table kind holds it.
            for (int32_t nGame : {0, 1, 101, 301, 401}) {
                ktvpokertest::CFakeTableModule pokerTable("table");
                ktvpokertest::CFakeTableModule::Parameters params;
                params.m_nCashGameId = nGame;
                params.m_nSngId = nGame;
                params.m_uTournamentId = static_cast<uint64_t>(nGame);
                pokerTable.Initialize(nullptr, &params);
                // Set after Initialize, so it replaces whatever kind that call leaves.
                pokerTable.m_eTableType = eKind;
                const int32_t nTier = provider.GetTierForPokerTable(&pokerTable);
                // Compared with the full tier count, not the capped nCount, so a tier above 64 is
                // accepted if it exists. With no tiers only -1 passes.
                Check(nTier >= -1 && nTier < provider.GetTiersCount(), "a table's tier is -1 or a tier index");
            }
        }
        provider.RequestPromoHistory();
        AskItem(provider);
    }
    // The provider is torn down while its table is still registered and alive.
    provider.DestroyPromotionProvider();
    database.mapExtraTables.clear();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    if (nSize > kMaxInput)
        return 0;
    const CKtvVariant input = CFuzzJson::Parse(pData, nSize);
    if (!dbread::IsMap(&input))
        return 0;
    // Installed before any provider exists; it answers true to each request and does nothing else
    // with it.
    pokerapi::helpers::SetRequestSink([](const CKtvObject&, const TKtvString<char>&, bool) { return true; });
    auto spDatabase = std::make_shared<ktvpokertest::CMissionsTestDatabase>();
    // The token object is built from a pointer to the map inside input, which lives until this
    // function returns. A token that is no map leaves the database's token as it was constructed.
    if (const CKtvVariant* pToken = dbread::Find(input, "token"); dbread::IsMap(pToken))
        spDatabase->missionsToken.SetToken(CKtvObject(&pToken->AsMap()));
    ktvpokertest::CKeyedPromotionsService service;
    CKtvPokerLibApplicationFactory::SetAppDatabase(spDatabase);
    CKtvPokerLibApplicationFactory::SetServiceQuery([&service](const char* pszIID, void** ppService) {
        if (std::strcmp(pszIID, ktvpokerlib::IPromotionsHelperService::IID) != 0)
            return false;
        *ppService = static_cast<ktvpokerlib::IPromotionsHelperService*>(&service);
        return true;
    });
    // Filled before the runs, as the providers can reach the service from the moment they are
    // created.
    service.mapStatus = {{"", 0}, {"daily", 1}, {"weekly", 2}};
    // The three runs share one database, so the campaigns and bingo providers work beside the
    // missions already loaded.
    RunMissions(input, *spDatabase);
    RunCampaigns(input, *spDatabase);
    RunBingo(input, *spDatabase);
    // Comes before the locals go out of scope, because the factory holds the database and a lambda
    // that refers to service.
    CKtvPokerLibApplicationFactory::Reset();
    pokerapi::helpers::SetRequestSink({});
    return 0;
}
