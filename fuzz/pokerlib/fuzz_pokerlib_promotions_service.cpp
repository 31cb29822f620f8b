// Fuzzes the promotions service's outside input. The input is one JSON object:
//   {"token": the login token data (any "bonusoptout", "customerBonusOptOut", "newbonusblock", "newBonusBlock",
//    "jurisdiction", "promopriority"), "nonMonetary": the configured "promotionsNonMonetaryJurisdictions" (any
//    kind), "messages": server messages {"tags", "payLoad"} ("getoptins", "selectoptin", "notify" + "intervention"
//    with any "view"), "bonus": bonus information answers, "keys": promotion keys to ask about, "prizeDrop": the
//    prize drop's custom definition data ("tableDefaultAnimationAssets" of any shape)}
// The service starts with the token, takes every message and answer, and is asked about every key and about the
// high hand and cup series items after each step.
// Checks: no abort or UB; every status is 0 to 3; the global status is 0, 2 or 3; a suggested category begins
// with its key; after a stop every status reads 0 and the jurisdiction is monetary again.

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
#include "pokerlib/services/promotions/providers/CPromotionProviderPrizeDropPromo.h"
#include "pokerlib/tests/services/promotions/support/CPromotionsServiceDatabase.h"

namespace {

namespace dbread = ktvpokerlib::dbread;
constexpr CFuzzCheck Check("fuzz_pokerlib_promotions_service");
constexpr size_t kMaxSteps = 64;
constexpr size_t kMaxInput = 64 * 1024;

void CheckKey(ktvpokerlib::CPromotionsHelperService& service, const TKtvString<char>& strKey)
{
    const int nStatus = service.GetPromotionDynamicActivationStatus(strKey);
    Check(nStatus >= 0 && nStatus <= 3, "status in 0 to 3");
    TKtvString<char> strCategory;
    if (service.GetSuggestedPromotionDynamicActivationCategoryName(strKey, strCategory))
        Check(strCategory.compare(0, strKey.size(), strKey) == 0, "the category begins with the key");
    service.SetPromotionDynamicActivationStatus(strKey, true);
    service.SetPromotionDynamicActivationStatus(strKey, false);
    service.IsJurisdicitonMonetary(strKey);
}

void CheckItems(ktvpokerlib::CPromotionsHelperService& service)
{
    const int nGlobal = service.GetPromotionDynamicActivationStatus("");
    Check(nGlobal == 0 || nGlobal == 2 || nGlobal == 3, "global status 0, 2 or 3");
    for (const char* pszId : {"besthands", "frenchcup"}) {
        ktvpokerlib::IPromotionProviderItem* pItem = service.GetPromotionProviderItemById(pszId, false);
        if (!pItem)
            continue;
        pItem->IsPromotionProviderItemActivedDynamically();
        pItem->IsPromotionNeedsDynamicActivationByUser("", false);
        pItem->ActivatePromotionByUser("");
        pItem->GetPromotionProviderItemPriority();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    if (nSize > kMaxInput)
        return 0;
    const CKtvVariant input = CFuzzJson::Parse(pData, nSize);
    if (!dbread::IsMap(&input))
        return 0;
    pokerapi::helpers::SetRequestSink([](const CKtvObject&, const TKtvString<char>&, bool) { return true; });
    auto spDatabase = std::make_shared<ktvpokertest::CPromotionsServiceDatabase>();
    spDatabase->highHand.bActive = true;
    if (const CKtvVariant* pToken = dbread::Find(input, "token"); dbread::IsMap(pToken))
        spDatabase->token.SetToken(CKtvObject(&pToken->AsMap()));
    if (const CKtvVariant* pList = dbread::Find(input, "nonMonetary"))
        spDatabase->m_mapValues["promotionsNonMonetaryJurisdictions"] = *pList;
    CKtvPokerLibApplicationFactory::SetAppDatabase(spDatabase);
    {
        ktvpokerlib::CPromotionsHelperService service;
        const CKtvVariant config = ktvpokertest::PromotionsConfig(R"({"promotionProviders": [
            {"id": "besthands", "icon": "hh", "statusMessages": [108711]}, {"id": "frenchcup", "icon": "fc"}],
            "listenNotifyMessageToRequestOptIns": [4242]})");
        Check(service.InitializeService(config), "the two providers initialise");
        service.StartService();
        std::vector<TKtvString<char>> vecKeys = {"", "besthand"};
        if (const CKtvVariant* pKeys = dbread::Find(input, "keys"); dbread::IsVector(pKeys)) {
            for (size_t i = 0; i < pKeys->AsVector().size() && i < kMaxSteps; ++i)
                vecKeys.push_back(dbread::String(dbread::At(*pKeys, i)));
        }
        size_t nSteps = 0;
        const CKtvVariant* pMessages = dbread::Find(input, "messages");
        for (size_t i = 0; dbread::IsVector(pMessages) && i < pMessages->AsVector().size() && nSteps < kMaxSteps;
             ++i, ++nSteps) {
            CKtvVariant::VariantMap record;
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
            if (pAnswer && dbread::String(dbread::Find(*pAnswer, "status")) == "ok")
                service.UpdateGlobalDynamicPromoActivationStatus(*pAnswer, false);
            service.OnMessage(nullptr, 4242, CKtvVariant());
            CheckItems(service);
        }
        if (const CKtvVariant* pCustom = dbread::Find(input, "prizeDrop")) {
            CKtvVariant::VariantMap definition;
            definition["id"] = std::make_shared<CKtvVariant>(TKtvString<char>("prizedrop"));
            definition["icon"] = std::make_shared<CKtvVariant>(TKtvString<char>("pd"));
            definition["customDefData"] = std::make_shared<CKtvVariant>(*pCustom);
            ktvpokerlib::CPromotionProviderPrizeDropPromo prizeDrop;
            Check(prizeDrop.InitializePromotionProvider(CKtvVariant(std::move(definition))), "the prize drop initialises");
            prizeDrop.StartPromotionProvider();
            spDatabase->prizeDrop.bActive = true;
            prizeDrop.RequestLoadAssetsGroup("");
            prizeDrop.OnMessage(nullptr, 108712, CKtvVariant());
            Check(!prizeDrop.IsAssetsLoaded(), "nothing counts as loaded before a loader answered");
            prizeDrop.StopPromotionProvider();
            Check(!prizeDrop.IsAssetsLoading(), "a stop gives the load up");
        }
        service.StopService();
        for (const TKtvString<char>& strKey : vecKeys)
            Check(service.GetPromotionDynamicActivationStatus(strKey) == 0, "stopped: every status 0");
        Check(service.IsJurisdicitonMonetary(""), "stopped: monetary");
    }
    CKtvPokerLibApplicationFactory::Reset();
    pokerapi::helpers::SetRequestSink({});
    return 0;
}
