// Fuzzes the promotions service's outside input. The input is one JSON object:
//   {"token": the login token data (any "bonusoptout", "customerBonusOptOut", "newbonusblock", "newBonusBlock",
//    "jurisdiction", "promopriority"), "nonMonetary": the configured "promotionsNonMonetaryJurisdictions" (any
//    kind), "messages": server messages {"tags", "payLoad"} ("getoptins", "selectoptin", "notify" + "intervention"
//    with any "view"), "bonus": bonus information answers, "keys": promotion keys to ask about, "prizeDrop": the
//    prize drop's custom definition data ("tableDefaultAnimationAssets" of any shape), "bonusTime": steps of the
//    bonus-time provider, each {"push": a "bonustime" payLoad} | {"verify": a "verifytokenstatus" payLoad, "kind":
//    its result kind} | {"finish": [instance, queue id, tournament id]} | {"broken": the mini-game's value} |
//    {"resume": anything}, and {"table": an instance} asking for that table's token after the step}
// The service starts with the token, takes every message and answer, and is asked about every key and about the
// high hand and cup series items after each step.
// Checks: no abort or UB; every status is 0 to 3; the global status is 0, 2 or 3; a suggested category begins
// with its key; after a stop every status reads 0 and the jurisdiction is monetary again. Bonus time: the theme is
// empty exactly without period data; the progress packs the period's counts; a token is handed out once; every
// eligible id fits 32 bits (none of a larger value kept in part); a stop forgets the period.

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
#include "pokerlib/services/promotions/CPromotionsHelperService.h"
#include "pokerlib/services/promotions/IPromotionProviderItem.h"
#include "pokerlib/services/promotions/PromotionsMessageIds.h"
#include "pokerlib/services/promotions/providers/CPromotionProviderBonusTime.h"
#include "pokerlib/services/promotions/providers/CPromotionProviderPrizeDropPromo.h"
#include "pokerlib/services/xmpp/CXmppConnectionManager.h"
#include "pokerlib/utils/CDateTimeUtil.h"
#include "framework/app/CBoss.h"
#include "framework/events/CEvent.h"
#include "pokerlib/tests/services/promotions/support/CPromotionsServiceDatabase.h"

namespace {

namespace dbread = ktvpokerlib::dbread;
constexpr CFuzzCheck Check("fuzz_pokerlib_promotions_service");
// The same limit is applied three times: to the extra keys, to the bonus-time steps, and to the
// messages and bonus answers counted together.
constexpr size_t kMaxSteps = 64;
constexpr size_t kMaxInput = 64 * 1024;

// The status is read before the two writes, so the range check sees what the messages left behind.
// The results of the last three calls are dropped: they run only to show an abort or undefined
// behaviour.
void CheckKey(ktvpokerlib::CPromotionsHelperService& service, const TKtvString<char>& strKey)
{
    const int nStatus = service.GetPromotionDynamicActivationStatus(strKey);
    Check(nStatus >= 0 && nStatus <= 3, "status in 0 to 3");
    TKtvString<char> strCategory;
    // Only the first strKey.size() characters are compared, so for the key "besthand" a category
    // "besthands" passes and "best" fails.
    if (service.GetSuggestedPromotionDynamicActivationCategoryName(strKey, strCategory))
        Check(strCategory.compare(0, strKey.size(), strKey) == 0, "the category begins with the key");
    service.SetPromotionDynamicActivationStatus(strKey, true);
    service.SetPromotionDynamicActivationStatus(strKey, false);
    service.IsJurisdicitonMonetary(strKey);
}

void CheckItems(ktvpokerlib::CPromotionsHelperService& service)
{
    // The value 1 is inside the range CheckKey accepts for a key but is refused here.
    const int nGlobal = service.GetPromotionDynamicActivationStatus("");
    Check(nGlobal == 0 || nGlobal == 2 || nGlobal == 3, "global status 0, 2 or 3");
    // These ids must match the ones in the configuration the service is initialised with. A null
    // item is skipped and does not count as a failure.
    for (const char* pszId : {"besthands", "frenchcup"}) {
        ktvpokerlib::IPromotionProviderItem* pItem = service.GetPromotionProviderItemById(pszId, false);
        if (!pItem)
            continue;
        // The two queries come before the activation so that they meet the state left by the last
        // message or answer. None of the results is checked.
        pItem->IsPromotionProviderItemActivedDynamically();
        pItem->IsPromotionNeedsDynamicActivationByUser("", false);
        pItem->ActivatePromotionByUser("");
        pItem->GetPromotionProviderItemPriority();
    }
}

// {"data": {"tags": [...], "payLoad": ...}} as the root window hands a server message on.
CKtvVariant ServerRecord(CKtvVariant::VariantVector tags, const CKtvVariant* pPayload)
{
    CKtvVariant::VariantMap data;
    data["tags"] = std::make_shared<CKtvVariant>(std::move(tags));
    // The key is present even without a payload: a null pointer becomes a default-constructed
    // variant, so the map never holds a null pointer here.
    data["payLoad"] = std::make_shared<CKtvVariant>(pPayload ? *pPayload : CKtvVariant());
    CKtvVariant::VariantMap record;
    record["data"] = std::make_shared<CKtvVariant>(CKtvVariant(std::move(data)));
    // The record is wrapped once more, in a variant that holds a pointer to a variant. The message
    // loop in the entry point builds the same nesting by hand, and the two have to stay alike.
    return CKtvVariant(std::make_shared<CKtvVariant>(CKtvVariant(std::move(record))));
}

// Not a pure check: asking for a table's token uses the token up, so a later step that names the
// same instance starts without it.
void CheckBonusTime(ktvpokerlib::CPromotionProviderBonusTime& provider, const CKtvVariant& step)
{
    ktvpokerlib::IBonusTimePromotionProviderItem::SBonusTimePromoData data;
    const bool bData = provider.GetPromoData(data);
    // The inequality of the two flags demands opposite values: with period data empty() must be
    // false, without it true.
    Check(provider.GetTheme().empty() != bData, "a theme exactly with period data");
    const int64_t llProgress = provider.GetPromotionProviderItemProgressData();
    if (bData && data.m_nTotalGames > 0) {
        // With 10 games in total and 3 played the progress is 10 * 2^32 + 3 = 42949672963; the
        // shift gives back 10 and the cast to 32 bits gives back 3.
        Check((llProgress >> 32) == data.m_nTotalGames, "the total in the high half");
        Check(static_cast<uint32_t>(llProgress) == static_cast<uint32_t>(data.m_nPlayedGames), "played in the low half");
    } else {
        // The value -1 is expected in two cases: no period data at all, and a period whose total
        // is zero or negative.
        Check(llProgress == -1, "no progress without a total");
    }
    // Compares two ways of asking the same thing: each id that GetPromoData lists must also be
    // accepted by IsZentrixGameEligible.
    for (const auto& [eType, vecIds] : data.m_mapEligibleGames) {
        Check(eType == ktvpokerlib::POKER_TABLE_TYPE_ZENTRIX, "only the multiplier list");
        for (uint32_t uId : vecIds)
            Check(provider.IsZentrixGameEligible(uId), "a listed id is eligible");
    }
    provider.GetFirstEligibleGameId(ktvpokerlib::POKER_TABLE_TYPE_ZENTRIX);
    provider.IsPromotionProviderItemActive(nullptr);
    TKtvString<char> strTitle;
    provider.GetPromotionProviderItemTitle(strTitle);
    if (const CKtvVariant* pTable = dbread::Find(step, "table")) {
        const TKtvString<char> strInstance = dbread::String(pTable);
        TKtvString<char> strToken;
        // Availability has to be read before the first retrieval, which takes the token away. The
        // second retrieval must fail in both cases, whether the first one delivered a token or
        // not.
        const bool bAvailable = provider.IsBonusGameAvailableForTheTable(strInstance);
        Check(provider.RetrieveBonusGameTokenForTable(strInstance, strToken) == bAvailable, "available means retrievable");
        Check(!provider.RetrieveBonusGameTokenForTable(strInstance, strToken), "a token is given once");
    }
}

void RunBonusTime(const CKtvVariant* pSteps, ktvpokerlib::CPromotionsHelperService& service)
{
    // An absent or non-list value returns before the clock and the factory are touched.
    if (!dbread::IsVector(pSteps))
        return;
    // A pinned clock makes the same input give the same run whatever the real time is, which
    // replaying a finding depends on.
    ktvpokerlib::CDateTimeUtil::SetFixedTime(1'800'000'000);
    // Never connected: the verification requests go to the sink.
    auto spManager = std::make_shared<ktvpokerlib::CXmppConnectionManager>();
    CKtvPokerLibApplicationFactory::SetXmppConnectionManager(spManager);
    // Only the promotions helper interface is answered; any other id returns false and leaves the
    // output pointer as it was. The cast to the interface type must come before the pointer is
    // stored as void*, because the caller casts it back from exactly that type.
    CKtvPokerLibApplicationFactory::SetServiceQuery([&service](const char* pszIID, void** ppService) {
        if (std::strcmp(pszIID, ktvpokerlib::IPromotionsHelperService::IID) != 0)
            return false;
        *ppService = static_cast<ktvpokerlib::IPromotionsHelperService*>(&service);
        return true;
    });
    {
        // The provider lives in its own block, so it is destroyed while the clock is still pinned.
        ktvpokerlib::CPromotionProviderBonusTime provider;
        Check(provider.InitializePromotionProvider(ktvpokertest::PromotionsJson(R"({"id": "bonustime", "icon": "bt",
            "langIdPromoTitle": "bonusTime.%s.title"})")), "the bonus time initialises");
        Check(provider.StartPromotionProvider(), "the bonus time starts");
        // The limit counts positions in the list, so an element skipped for not being a map uses
        // up one of the 64 as well.
        for (size_t i = 0; i < pSteps->AsVector().size() && i < kMaxSteps; ++i) {
            const CKtvVariant* pStep = dbread::At(*pSteps, i);
            if (!dbread::IsMap(pStep))
                continue;
            // The actions of a step are not exclusive. A step with several keys runs them in the
            // fixed order push, verify, finish, broken, resume, whatever their order in the JSON.
            if (const CKtvVariant* pPush = dbread::Find(*pStep, "push")) {
                provider.OnMessage(nullptr, ktvpokerlib::ZRM_KTVPOKERLIB_XMPP_MESSAGE_RECEIVED,
                                   ServerRecord({std::make_shared<CKtvVariant>("bonustime")}, pPush));
            }
            if (const CKtvVariant* pVerify = dbread::Find(*pStep, "verify")) {
                CKtvVariant::VariantVector tags{std::make_shared<CKtvVariant>("verifytokenstatus")};
                // The kind is added as the second tag, unfiltered: it may be a number, a list or
                // null as well as a string. Without it the message carries one tag.
                if (const CKtvVariant* pKind = dbread::Find(*pStep, "kind"))
                    tags.push_back(std::make_shared<CKtvVariant>(*pKind));
                provider.OnMessage(nullptr, ktvpokerlib::ZRM_KTVPOKERLIB_XMPP_MESSAGE_RECEIVED,
                                   ServerRecord(std::move(tags), pVerify));
            }
            // Only a list is taken, but its length and the kinds of its elements are left to the
            // readers, so short lists and wrong types are tried too.
            if (const CKtvVariant* pFinish = dbread::Find(*pStep, "finish"); dbread::IsVector(pFinish)) {
                provider.NotifyZentrixGameFinished(dbread::String(dbread::At(*pFinish, 0)),
                                                   dbread::UInt(dbread::At(*pFinish, 1)),
                                                   dbread::UInt64(dbread::At(*pFinish, 2)));
            }
            if (const CKtvVariant* pBroken = dbread::Find(*pStep, "broken")) {
                provider.OnMessage(nullptr, ktvpokerlib::IBonusTimePromotionProviderItem::ZRM_KTVPOKERLIB_BONUSTIME_BROKEN_GAME_CHANGED,
                                   *pBroken);
            }
            // Only the presence of the key counts; its value is not read. With a boss the resume
            // goes out as an event, and without one the handler is called directly.
            if (dbread::Find(*pStep, "resume")) {
                if (libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance())
                    pBoss->DispatchEventWith(libzarn::CEvent::EVENT_APP_RESUME, false, nullptr);
                else
                    provider.OnAppResumeEventHandler(nullptr);
            }
            // Runs once per step, after all of its actions, so the checks see their combined
            // result and not the states between them.
            CheckBonusTime(provider, *pStep);
        }
        provider.StopPromotionProvider();
        ktvpokerlib::IBonusTimePromotionProviderItem::SBonusTimePromoData data;
        Check(!provider.GetPromoData(data), "stopped: no period");
    }
    // The fixed time outlives this call, so it is put to 0 here and the value set above does not
    // carry over to the next input in the same process.
    ktvpokerlib::CDateTimeUtil::SetFixedTime(0);
}

} // namespace

// libFuzzer calls this many times in one process, so whatever is set globally here has to be
// undone before the normal return.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    if (nSize > kMaxInput)
        return 0;
    // The variant stays alive until the function returns, because the pointers found below refer
    // to values held under it.
    const CKtvVariant input = CFuzzJson::Parse(pData, nSize);
    if (!dbread::IsMap(&input))
        return 0;
    // Installed before any service exists, so that requests made during the start already end
    // here. It answers true to each of them.
    pokerapi::helpers::SetRequestSink([](const CKtvObject&, const TKtvString<char>&, bool) { return true; });
    auto spDatabase = std::make_shared<ktvpokertest::CPromotionsServiceDatabase>();
    spDatabase->highHand.bActive = true;
    if (const CKtvVariant* pToken = dbread::Find(input, "token"); dbread::IsMap(pToken))
        spDatabase->token.SetToken(CKtvObject(&pToken->AsMap()));
    // The value is copied in without a check of its kind, so the service also meets a string, a
    // number or a map where a list would be usual.
    if (const CKtvVariant* pList = dbread::Find(input, "nonMonetary"))
        spDatabase->m_mapValues["promotionsNonMonetaryJurisdictions"] = *pList;
    CKtvPokerLibApplicationFactory::SetAppDatabase(spDatabase);
    {
        // The block ends the service's life before the factory is reset below, so its destructor
        // still finds the database.
        ktvpokerlib::CPromotionsHelperService service;
        // The two numbers are tied to the loops below: 108711 is sent after each server message
        // and 4242 after each bonus answer. Changing one here without the other would stop those
        // sends from matching the configuration.
        const CKtvVariant config = ktvpokertest::PromotionsConfig(R"({"promotionProviders": [
            {"id": "besthands", "icon": "hh", "statusMessages": [108711]}, {"id": "frenchcup", "icon": "fc"}],
            "listenNotifyMessageToRequestOptIns": [4242]})");
        Check(service.InitializeService(config), "the two providers initialise");
        service.StartService();
        // Two keys are fixed so that an input without "keys" still gets its statuses checked; with
        // the limit on extra keys the list holds at most 66.
        std::vector<TKtvString<char>> vecKeys = {"", "besthand"};
        if (const CKtvVariant* pKeys = dbread::Find(input, "keys"); dbread::IsVector(pKeys)) {
            for (size_t i = 0; i < pKeys->AsVector().size() && i < kMaxSteps; ++i)
                vecKeys.push_back(dbread::String(dbread::At(*pKeys, i)));
        }
        // Shared by both loops below: after 40 messages at most 24 bonus answers are taken, and
        // after 64 messages none.
        size_t nSteps = 0;
        const CKtvVariant* pMessages = dbread::Find(input, "messages");
        for (size_t i = 0; dbread::IsVector(pMessages) && i < pMessages->AsVector().size() && nSteps < kMaxSteps;
             ++i, ++nSteps) {
            CKtvVariant::VariantMap record;
            // The input's element becomes "data" as it is, so tags or payload may be missing or of
            // the wrong kind. A null element is replaced by an empty variant.
            record["data"] = pMessages->AsVector()[i] ? pMessages->AsVector()[i] : std::make_shared<CKtvVariant>();
            service.OnMessage(nullptr, ktvpokerlib::ZRM_KTVPOKERLIB_XMPP_MESSAGE_RECEIVED,
                              CKtvVariant(std::make_shared<CKtvVariant>(CKtvVariant(std::move(record)))));
            service.OnMessage(nullptr, 108711, CKtvVariant());
            for (const TKtvString<char>& strKey : vecKeys)
                CheckKey(service, strKey);
            CheckItems(service);
        }
        const CKtvVariant* pBonus = dbread::Find(input, "bonus");
        for (size_t i = 0; dbread::IsVector(pBonus) && i < pBonus->AsVector().size() && nSteps < kMaxSteps;
             ++i, ++nSteps) {
            const CKtvVariant* pAnswer = dbread::At(*pBonus, i);
            // Only an answer whose status reads "ok" is passed on. The others skip the update, but
            // the 4242 message and the item checks still follow.
            if (pAnswer && dbread::String(dbread::Find(*pAnswer, "status")) == "ok")
                service.UpdateGlobalDynamicPromoActivationStatus(*pAnswer, false);
            service.OnMessage(nullptr, 4242, CKtvVariant());
            CheckItems(service);
        }
        if (const CKtvVariant* pCustom = dbread::Find(input, "prizeDrop")) {
            CKtvVariant::VariantMap definition;
            definition["id"] = std::make_shared<CKtvVariant>(TKtvString<char>("prizedrop"));
            definition["icon"] = std::make_shared<CKtvVariant>(TKtvString<char>("pd"));
            // Initialisation is required to succeed whatever this value is, since it comes
            // straight from the input.
            definition["customDefData"] = std::make_shared<CKtvVariant>(*pCustom);
            ktvpokerlib::CPromotionProviderPrizeDropPromo prizeDrop;
            Check(prizeDrop.InitializePromotionProvider(CKtvVariant(std::move(definition))), "the prize drop initialises");
            prizeDrop.StartPromotionProvider();
            // Set only after the start, so the provider is started first and the load request then
            // finds the prize drop active.
            spDatabase->prizeDrop.bActive = true;
            prizeDrop.RequestLoadAssetsGroup("");
            prizeDrop.OnMessage(nullptr, 108712, CKtvVariant());
            Check(!prizeDrop.IsAssetsLoaded(), "nothing counts as loaded before a loader answered");
            prizeDrop.StopPromotionProvider();
            Check(!prizeDrop.IsAssetsLoading(), "a stop gives the load up");
        }
        // Runs before the service is stopped, because the bonus-time provider can ask for this
        // service through the factory.
        RunBonusTime(dbread::Find(input, "bonusTime"), service);
        service.StopService();
        // These are the keys CheckKey wrote to during the message loop, so the stop has to clear
        // what those writes left as well.
        for (const TKtvString<char>& strKey : vecKeys)
            Check(service.GetPromotionDynamicActivationStatus(strKey) == 0, "stopped: every status 0");
        Check(service.IsJurisdicitonMonetary(""), "stopped: monetary");
    }
    CKtvPokerLibApplicationFactory::Reset();
    pokerapi::helpers::SetRequestSink({});
    return 0;
}
