// Fuzzes the promotion data the multiplier banner pages show. The first byte chooses the input; the rest is JSON:
//   0  the launch-promotion page: {"data": {"sngId", "startingTime", "endingTime", "tournamentsPlayed",
//      "maxRounds", "guaranteedMultiplier", "active"}, "timeBased": bool, "nextRound": Unix seconds, "now": the
//      clock, "monetary": bool, "queue": a queue's "rules" (buy-in, "tournamentTags"), "cells": [counter,
//      countdown, time-based cell counts]}; the page shows, both timers fire, the promotion updates, the clock moves
//   1  the multiplier-21 page: {"recent": multipliers in hundredths, "category": text, "queue": any value,
//      "collecting": bool}; the page shows, the category and the selected game change
// Checks: no abort or UB; every digit cell holds 0 to 9 or nothing; no timer below 0; the time-based refresh is 250
// ms; every shown multiplier ends in "x".

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "framework/app/CBoss.h"
#include "framework/app/CDisplayObjectsCreator.h"
#include "framework/displayobj/DisplayObjectInterfaces.h"
#include "framework/displayobj/text/ITextField.h"
#include "framework/stage/CStage.h"
#include "framework/tests/displayobj/support/CRecordingWindow.h"
#include "fuzz/support/CFuzzCheck.h"
#include "fuzz/support/CFuzzJson.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/CKtvPokerDBThread.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/db/tables/lobby/CKtvPokerDBSNGQueuesTable.h"
#include "pokerlib/displayobject/CDigitalDigitCell.h"
#include "pokerlib/tests/support/CStubAppDatabase.h"
#include "pokerlib/tests/ui/lobby/support/CFakeMultiplierPromotions.h"
#include "pokerlib/ui/lobby/CZentrix21BannerPage.h"
#include "pokerlib/ui/lobby/CZentrixPromoBannerPage.h"
#include "pokerlib/utils/CDateTimeUtil.h"
#include "pokerlib/utils/CKtvPokerCurrencyFormatter.h"

namespace {

namespace dbread = ktvpokerlib::dbread;
using ktvpokerlib::CZentrix21BannerPage;
using ktvpokerlib::CZentrixPromoBannerPage;

const CFuzzCheck Check("lobby banners");
constexpr const char* CELL_TYPE = "digitaldigitcell";
constexpr int MAX_CELLS = 12;

CKtvVariant Json(const std::string& strText)
{
    return CFuzzJson::Parse(reinterpret_cast<const uint8_t*>(strText.data()), strText.size());
}

const CKtvVariant& Part(const CKtvVariant& input, const char* pszKey)
{
    const CKtvVariant* pValue = dbread::Find(input, pszKey);
    return pValue ? *pValue : CKtvVariant::ms_varEmpty;
}

class CQueuesDatabase : public ktvpokertest::CStubAppDatabase {
public:
    bool QueryAppDBTable(const char* pszIID, void** ppTable) override
    {
        if (std::strcmp(pszIID, ktvpokerlib::IKtvPokerDBSNGQueuesTable::IID) != 0)
            return false;
        *ppTable = static_cast<ktvpokerlib::IKtvPokerDBSNGQueuesTable*>(&table);
        return true;
    }
    ktvpokerlib::CKtvPokerDBSNGQueuesTable table;
};

std::string Cells(const char* pszName, int nCount)
{
    std::string strCells;
    for (int n = 0; n < nCount; ++n)
        strCells += std::string(",") + R"({"type": "digitaldigitcell", "id": "fz)" + pszName + std::to_string(n) +
                    R"("})";
    return strCells;
}

int CellCount(const CKtvVariant& input, size_t nIndex)
{
    const CKtvVariant* pCells = dbread::Find(input, "cells");
    return static_cast<int>(std::clamp<int64_t>(dbread::Int64(pCells ? dbread::At(*pCells, nIndex) : nullptr, 3), 0,
                                                MAX_CELLS));
}

void CheckCells(libzarn::CStage& stage, const char* pszName, int nCount)
{
    for (int n = 0; n < nCount; ++n) {
        auto* pCell = dynamic_cast<ktvpokerlib::CDigitalDigitCell*>(
            stage.GetDisplayObject(std::string("fz") + pszName + std::to_string(n)));
        const char c = pCell ? pCell->GetDigit() : 0;
        Check(c == 0 || (c >= '0' && c <= '9'), "a digit cell shows something other than a digit");
    }
}

void CheckPromoPage(libzarn::CStage& stage, const CKtvVariant& input)
{
    CheckCells(stage, "CounterDigit", CellCount(input, 0));
    CheckCells(stage, "CountdownDigit", CellCount(input, 1));
    CheckCells(stage, "TimeBasedCounterDigit", CellCount(input, 2));
    libzarn::IDisplayObject* pCountdown = stage.GetDisplayObject("fzCountdownContainer");
    libzarn::IDisplayObject* pTimeBased = stage.GetDisplayObject("fzTimeBasedContainer");
    Check(pCountdown && pCountdown->GetTimerSetValue() >= 0 && pCountdown->GetTimerSetValue() <= 60000,
          "a countdown timer outside 0 to 60 s");
    Check(pTimeBased && (pTimeBased->GetTimerSetValue() == 0 || pTimeBased->GetTimerSetValue() == 250),
          "a time-based refresh other than 250 ms");
}

std::shared_ptr<ktvpokerlib::SZentrixLaunchPromoJackpotHitData> HitData(const CKtvVariant& data)
{
    if (!dbread::IsMap(&data))
        return nullptr;
    auto spData = std::make_shared<ktvpokerlib::SZentrixLaunchPromoJackpotHitData>();
    spData->m_iTemplateId = dbread::Int(dbread::Find(data, "sngId"));
    spData->m_ullStartingTime = dbread::UInt64(dbread::Find(data, "startingTime"));
    spData->m_ullEndingTime = dbread::UInt64(dbread::Find(data, "endingTime"));
    spData->m_uTournamentsPlayed = dbread::UInt(dbread::Find(data, "tournamentsPlayed"));
    spData->m_uMaxRounds = dbread::UInt(dbread::Find(data, "maxRounds"));
    spData->m_uGuaranteedMultiplier = dbread::UInt(dbread::Find(data, "guaranteedMultiplier"));
    spData->m_bActive = dbread::Bool(dbread::Find(data, "active"));
    return spData;
}

void RunPromoPage(libzarn::CStage& stage, const std::shared_ptr<libzarn::IDisplayObject>& spHolder,
                  const CKtvVariant& input, ktvpokertest::CFakeMultiplierPromotionsHelper& helper)
{
    auto spDatabase = std::make_shared<CQueuesDatabase>();
    CKtvVariant queue;
    queue.AddToMap("sngid", 41);
    queue.AddToMap("rules", Part(input, "queue"));
    {
        const ktvpokerlib::CKtvPokerDBThread::CScope scope;
        spDatabase->table.Update(queue, "rules");
    }
    CKtvPokerLibApplicationFactory::SetAppDatabase(spDatabase);
    ktvpokertest::CFakeZentrixPromoItem item;
    item.bTimeBased = dbread::Bool(dbread::Find(input, "timeBased"));
    item.spActive = HitData(Part(input, "data"));
    item.spTimeBased = item.spActive;
    item.nNextRound = dbread::UInt64(dbread::Find(input, "nextRound"));
    item.vecAccepted = {41, static_cast<uint32_t>(item.spActive ? item.spActive->m_iTemplateId : 0)};
    helper.pZentrix = &item;
    helper.bMonetary = dbread::Bool(dbread::Find(input, "monetary"), true);

    const std::string strRoot = R"({"type": "group", "id": "fz", "children": [{"type": "image", "id": "fzImageBackground"},
        {"type": "group", "id": "fzPanel"}, {"type": "group", "id": "fzActiveJPGameContainer"},
        {"type": "group", "id": "fzCountdownContainer"}, {"type": "text", "id": "fzTextPrizePoolValue"},
        {"type": "text", "id": "fzTextBuyInValue"}, {"type": "text", "id": "fzTextTimeUnits"},
        {"type": "group", "id": "fzTimeBasedContainer"}, {"type": "text", "id": "fzTextTimeBasedInfo"},
        {"type": "group", "id": "fzTimeBasedContainerCountdownHours"}, {"type": "group", "id": "fzNonMonetaryContainer"},
        {"type": "text", "id": "fzNonMonetaryBoostedPrizepool"}, {"type": "text", "id": "fzNonMonetaryBoostedStake"},
        {"type": "text", "id": "fzNonMonetaryGameType"})" +
                                Cells("CounterDigit", CellCount(input, 0)) + Cells("CountdownDigit", CellCount(input, 1)) +
                                Cells("TimeBasedCounterDigit", CellCount(input, 2)) + "]}";
    CKtvVariant definitions;
    definitions.AddToMap("fzLandscape", Json(strRoot));
    CKtvObject object(&definitions.AsMap());
    // Kept where the harness's own steps below cannot overflow; the page sees every server time as given.
    const int64_t nNow = std::clamp<int64_t>(dbread::Int64(dbread::Find(input, "now"), 1'800'000'000), -(1LL << 62),
                                             1LL << 62);
    ktvpokerlib::CDateTimeUtil::SetFixedTime(nNow);
    {
        CZentrixPromoBannerPage page;
        page.SetCreationParams(Json(R"({"pageContainerDefPrefix": "fz", "configuration": {"hidePanelWhenNotActive": true,
            "landIdTimeBasedActivePromo": "a", "supportedGames": {"zentrix": {"langIdBuyInGameType": "b",
            "objectsLayoutProps": [{}, {"fzTextBuyInValue": {"width": 10}}]}, "x": 1}}})"));
        page.SetParentContainer(spHolder);
        Check(page.Create(spHolder, &object), "the launch-promotion page is not created");
        page.Show(true);
        CheckPromoPage(stage, input);
        for (int nStep : {0, 59, 61, 3600, -7200}) {
            ktvpokerlib::CDateTimeUtil::SetFixedTime(nNow + nStep);
            page.OnMessage(stage.GetDisplayObject("fzCountdownContainer"), 275, CKtvVariant());
            page.OnMessage(stage.GetDisplayObject("fzTimeBasedContainer"), 275, CKtvVariant());
            CheckPromoPage(stage, input);
        }
        page.OnMessage(nullptr, CZentrixPromoBannerPage::ZRM_KTVPOKERLIB_ZENTRIX_LAUNCH_PROMO_UPDATED, CKtvVariant());
        page.OnMessage(page.GetPageContainerDispObject(), 514, CKtvVariant());
        CheckPromoPage(stage, input);
        page.Show(false);
    }
    helper.pZentrix = nullptr;
    CKtvPokerLibApplicationFactory::SetAppDatabase(nullptr);
}

void RunZentrix21Page(libzarn::CStage& stage, const std::shared_ptr<libzarn::IDisplayObject>& spHolder,
                      const CKtvVariant& input, ktvpokertest::CFakeMultiplierPromotionsHelper& helper)
{
    ktvpokertest::CFakeZentrix21Item item;
    const CKtvVariant& recent = Part(input, "recent");
    for (size_t n = 0; n < dbread::VectorSize(&recent) && n < 64; ++n)
        item.vecRecent.push_back(dbread::Int(dbread::At(recent, n)));
    item.bCollecting = dbread::Bool(dbread::Find(input, "collecting"), true);
    item.vecEligible = {dbread::UInt(dbread::Find(input, "queue"))};
    helper.pZentrix21 = &item;
    std::string strRoot = R"({"type": "group", "id": "fz", "children": [{"type": "group", "id": "fzProgressContainer"},
        {"type": "group", "id": "fzRecentMultipliersContainer"}, {"type": "group", "id": "fzStaticInfoContainer"})";
    for (int n = 0; n < 4; ++n)
        strRoot += R"(, {"type": "group", "id": "fzRecentMultiplierItem)" + std::to_string(n) +
                   R"(", "tag": {"textValuePattern": "0"}, "children": [{"type": "text", "id": "fzValue)" +
                   std::to_string(n) + R"("}]})";
    CKtvVariant definitions;
    definitions.AddToMap("fzLandscape", Json(strRoot + "]}"));
    CKtvObject object(&definitions.AsMap());
    {
        CZentrix21BannerPage page;
        page.SetCreationParams(Json(R"({"pageContainerDefPrefix": "fz", "configuration": {}})"));
        page.SetParentContainer(spHolder);
        Check(page.Create(spHolder, &object), "the multiplier-21 page is not created");
        CKtvVariant parent;
        parent.AddToMap("gameTypeCategory", Part(input, "category"));
        CKtvVariant show;
        show.AddToMap("__parentData__", parent);
        page.SetShowParams(show);
        page.Show(true);
        page.OnMessage(spHolder.get(), CZentrix21BannerPage::ZRM_KTVPOKERLIB_PROMO_BANNERS_CATEGORY_CHANGED,
                       CKtvVariant("zentrix"));
        page.OnMessage(nullptr, CZentrix21BannerPage::ZRM_KTVPOKERLIB_ZENTRIX21_SELECTED_GAME, Part(input, "queue"));
        for (int n = 0; n < 4; ++n) {
            libzarn::IDisplayObject* pValue = stage.GetDisplayObject("fzValue" + std::to_string(n));
            auto* pField = pValue ? static_cast<libzarn::ITextField*>(
                                        pValue->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_TEXT_FIELD))
                                  : nullptr;
            const std::string strText = pField ? pField->GetText().c_str() : "";
            Check(strText.empty() || strText.back() == 'x', "a multiplier without its x");
        }
        page.OnMessage(nullptr, CZentrix21BannerPage::ZRM_KTVPOKERLIB_XMPP_USER_DISCONNECTED, CKtvVariant());
        page.Show(false);
    }
    helper.pZentrix21 = nullptr;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance();
    if (pBoss && !pBoss->GetDisplayObjectsCreator())
        pBoss->SetDisplayObjectsCreator(new libzarn::CDisplayObjectsCreator());
    if (pBoss && !pBoss->GetDisplayObjectsCreator()->IsObjectRegisteredByType(CELL_TYPE))
        pBoss->GetDisplayObjectsCreator()->Register(CELL_TYPE, &ktvpokerlib::CDigitalDigitCell::CreateWithInit);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const uint8_t nSelector = data[0] % 2;
    const CKtvVariant input = CFuzzJson::Parse(data + 1, size - 1);
    ktvtest::CRecordingWindow window(libzarn::TSize<int>(320, 240));
    auto spStage = std::make_shared<libzarn::CStage>(&window);
    std::shared_ptr<libzarn::IDisplayObject> spHolder =
        libzarn::CBoss::GetInstance()->GetDisplayObjectsCreator()->CreateDisplayObjectFromDefWithChildren(
            Json(R"({"type": "group", "id": "fzHolder"})"));
    spStage->AddChild(spHolder, true);
    ktvpokertest::CFakeMultiplierPromotionsHelper helper;
    // The factory holds the formatter weakly.
    const auto spFormatter = std::make_shared<ktvpokerlib::CKtvPokerCurrencyFormatter>(CKtvVariant());
    CKtvPokerLibApplicationFactory::SetPokerCurrencyFormatter(spFormatter);
    CKtvPokerLibApplicationFactory::SetServiceQuery([&helper](const char* pszIID, void** ppService) {
        if (std::strcmp(pszIID, ktvpokerlib::IPromotionsHelperService::IID) != 0)
            return false;
        *ppService = static_cast<ktvpokerlib::IPromotionsHelperService*>(&helper);
        return true;
    });
    if (nSelector == 0)
        RunPromoPage(*spStage, spHolder, input, helper);
    else
        RunZentrix21Page(*spStage, spHolder, input, helper);
    CKtvPokerLibApplicationFactory::Reset();
    ktvpokerlib::CDateTimeUtil::SetFixedTime(0);
    return 0;
}
