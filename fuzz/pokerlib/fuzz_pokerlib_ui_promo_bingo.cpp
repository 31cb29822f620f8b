// Fuzzes the bingo page, its history list and the table's bingo board popup with bingo data of any shape. The input
// is one JSON object:
//   {"promo": the "bingopromo" payload (tiers of any count, boards of 0-40 cards, masks of any 32-bit value, prize
//    types of any number), "history": the "getbingopromohistory" payload (tiers beyond the names), "prizesMapping":
//    any value, "itemsPerRow": any value, "touch": bool, "stage": [w, h], "background": [w, h],
//    "points": [[x, y] ...] drag points, "ops": [numbers: actions on the page and the popup, see Act]}
// Checks: no abort or UB; the popup's margins stay finite and within [0, 1]; the history rows never exceed the boards.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "framework/app/CDevice.h"
#include "framework/app/FrameworkMessageIds.h"
#include "framework/displayobj/CLayoutParams.h"
#include "fuzz/support/CFuzzCheck.h"
#include "fuzz/support/CFuzzJson.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/tests/platform/support/CHeadlessFramework.h"
#include "pokerlib/tests/support/CFakeTableModule.h"
#include "pokerlib/tests/support/CViewHarnessModule.h"
#include "pokerlib/tests/ui/popups/promotions/support/BingoBoardPopupDefinitions.h"
#include "pokerlib/tests/ui/promotions/bingo/support/BingoPageDefinitions.h"
#include "pokerlib/tests/ui/promotions/bingo/support/CBingoViewWorld.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"
#include "pokerlib/ui/popups/promotions/CBingoPromoTableBingoBoardPopup.h"
#include "pokerlib/ui/promotions/bingo/CBingoPromoViewHistoryListDataProvider.h"
#include "pokerlib/ui/promotions/bingo/CBingoPromoViewPage.h"
#include "shared/json/KtvJsonFunctions.h"

namespace {

namespace dbread = ktvpokerlib::dbread;
using Page = ktvpokerlib::CBingoPromoViewPage;
using Popup = ktvpokerlib::CBingoPromoTableBingoBoardPopup;
constexpr CFuzzCheck Check("fuzz_pokerlib_ui_promo_bingo");
constexpr size_t kMaxInput = 64 * 1024;
constexpr size_t kMaxOps = 64;
constexpr size_t kMaxPoints = 32;
constexpr int kMaxRows = 64;

struct SWorld {
    ktvpokertest::CHeadlessFramework framework;
    std::unique_ptr<ktvpokertest::CViewHarnessModule> upHarness;
};

SWorld& World()
{
    static SWorld* pWorld = [] {
        auto* p = new SWorld();
        p->upHarness = std::make_unique<ktvpokertest::CViewHarnessModule>();
        return p;
    }();
    return *pWorld;
}

std::string JsonOf(const CKtvVariant* pValue)
{
    return pValue && pValue->GetType() != CKtvVariant::Type::NONE ? KtvJsonStringify(*pValue, false).c_str() : "";
}

float Coordinate(const CKtvVariant* pPair, size_t n)
{
    const CKtvVariant* pValue = pPair && dbread::VectorSize(pPair) > n ? dbread::At(*pPair, n) : nullptr;
    return dbread::IsNumber(pValue) ? pValue->AsFloat() : 0.0f;
}

int Clamped(const CKtvVariant* pPair, size_t n, int nDefault)
{
    const CKtvVariant* pValue = pPair && dbread::VectorSize(pPair) > n ? dbread::At(*pPair, n) : nullptr;
    return dbread::IsNumber(pValue) ? static_cast<int>(std::clamp<int64_t>(dbread::Int64(pValue), 0, 100000)) : nDefault;
}

CKtvVariant Point(float fX, float fY)
{
    CKtvVariant point(CKtvVariant::VariantMap{});
    point.AddToMap("xstage", fX);
    point.AddToMap("ystage", fY);
    return point;
}

void CheckMargins(const Popup& popup)
{
    const Popup::__SDisplayObjectsSet__* pSet = popup.GetCurrentSet();
    const libzarn::CLayoutParams* pParams = pSet && pSet->spRoot ? pSet->spRoot->GetLayoutParams() : nullptr;
    if (!pParams)
        return;
    for (const float fMargin : {pParams->m_fMarginValueLeft, pParams->m_fMarginValueTop})
        Check(std::isfinite(fMargin) && fMargin >= 0.0f && fMargin <= 1.0f, "margins finite and within [0, 1]");
}

libzarn::IDisplayObject* PagePattern(const Page& page, int nArg)
{
    const Page::__SDisplayObjectsSet__* pSet = page.GetCurrentSet();
    if (!pSet || pSet->vecTiers.empty())
        return nullptr;
    const auto& tier = pSet->vecTiers[static_cast<size_t>(std::abs(nArg % 1000)) % pSet->vecTiers.size()];
    return tier.vecPatterns.empty() ? nullptr
                                    : tier.vecPatterns[static_cast<size_t>(std::abs(nArg / 1000)) % tier.vecPatterns.size()].spRoot.get();
}

void ActOnPage(Page& page, int nOp, int nArg, libzarn::IStage* pStage)
{
    const Page::__SDisplayObjectsSet__* pSet = page.GetCurrentSet();
    const auto deliver = [&](libzarn::IDisplayObject* pSender, int nId) {
        ktvpokerlib::CKtvStageLock lock(pStage);
        page.OnMessage(pSender, nId, CKtvVariant());
    };
    switch (nOp % 8) {
    case 0:
        deliver(PagePattern(page, nArg), libzarn::ZRM_MOUSE_OVER);
        break;
    case 1:
        deliver(PagePattern(page, nArg), libzarn::ZRM_MOUSE_LEAVE);
        break;
    case 2:
        deliver(PagePattern(page, nArg), libzarn::ZRM_LCLICK_END);
        break;
    case 3:
        if (pSet && !pSet->vecTiers.empty())
            deliver(pSet->vecTiers[static_cast<size_t>(std::abs(nArg)) % pSet->vecTiers.size()].spShowGames.get(),
                    libzarn::ZRM_LCLICK_END);
        break;
    case 4:
        if (pSet)
            deliver(pSet->spHistoryButton.get(), libzarn::ZRM_LCLICK_END);
        break;
    case 5: {
        const int aIds[] = {108740, 108741, libzarn::ZRM_LANGUAGE_CHANGED, 108195};
        deliver(nullptr, aIds[std::abs(nArg) % 4]);
        break;
    }
    case 6: {
        const auto eOrientation = libzarn::IDevice::eDeviceOrientation(nArg % 2 == 0 ? 2 : 1);
        ktvpokerlib::CKtvStageLock lock(pStage);
        page.OnBeforeOrientationChanged(eOrientation);
        page.OnOrientationChanged(eOrientation, pStage);
        break;
    }
    default:
        page.UpdatePokerCardsBoard(nArg % 8, nArg / 8);
        break;
    }
}

void DriveHistory(Page& page, ktvpokertest::CBingoViewWorld& bingo)
{
    const std::shared_ptr<ktvpokerlib::CBingoPromoViewHistoryListDataProvider>& spHistory = page.GetHistoryListDataProvider();
    if (!spHistory)
        return;
    const int nRows = spHistory->GetCount();
    const int64_t nRecords = std::max(bingo.m_provider.GetHistoryRecordsCount(), 0);
    Check(nRows >= 0 && static_cast<int64_t>(nRows) <= std::max<int64_t>(nRecords, 0), "no more rows than boards");
    Check(spHistory->GetHistoryRecordsPerRow() >= 1, "at least one board a row");
    for (int nRow = -1; nRow <= std::min(nRows, kMaxRows); ++nRow)
        spHistory->GetDisplayObject(nRow, nullptr);
}

void ActOnPopup(Popup& popup, int nOp, int nArg, const CKtvVariant* pPoints, libzarn::IStage* pStage)
{
    const Popup::__SDisplayObjectsSet__* pSet = popup.GetCurrentSet();
    if (!pSet)
        return;
    const size_t nPoints = std::min(dbread::VectorSize(pPoints), kMaxPoints);
    const CKtvVariant* pPoint = nPoints ? dbread::At(*pPoints, static_cast<size_t>(std::abs(nArg)) % nPoints) : nullptr;
    const CKtvVariant point = Point(Coordinate(pPoint, 0), Coordinate(pPoint, 1));
    libzarn::IDisplayObject* pPattern =
        pSet->vecPatterns.empty() ? nullptr
                                  : pSet->vecPatterns[static_cast<size_t>(std::abs(nArg)) % pSet->vecPatterns.size()].spRoot.get();
    libzarn::IDisplayObject* pTarget = nArg % 2 ? pPattern : pSet->spRoot.get();
    switch (nOp % 8) {
    case 0:
        popup.OnMessage(pSet->spPin.get(), libzarn::ZRM_LCLICK_END, CKtvVariant());
        break;
    case 1:
        popup.OnMessage(pTarget, libzarn::ZRM_LCLICK, point);
        break;
    case 2:
        popup.OnMessage(pTarget, libzarn::ZRM_MOUSE_MOVE, point);
        break;
    case 3:
        popup.OnMessage(pTarget, libzarn::ZRM_LCLICK_END, point);
        break;
    case 4:
        popup.OnMessage(pPattern, nArg % 3 ? libzarn::ZRM_MOUSE_OVER : libzarn::ZRM_MOUSE_LEAVE, CKtvVariant());
        break;
    case 5: {
        const int aIds[] = {108740, libzarn::ZRM_LANGUAGE_CHANGED, 108195};
        popup.OnMessage(nullptr, aIds[std::abs(nArg) % 3], CKtvVariant());
        break;
    }
    case 6:
        popup.Show(nArg % 2 == 0);
        break;
    default:
        popup.SetDraggingControlPos({Coordinate(pPoint, 0), Coordinate(pPoint, 1)}, nArg % 2 == 0);
        break;
    }
    (void)pStage;
    CheckMargins(popup);
}

void Run(const CKtvVariant& input)
{
    SWorld& world = World();
    if (!world.upHarness->IsUp())
        return;
    libzarn::CDevice::SetDeviceTypeForTesting(dbread::Bool(dbread::Find(input, "touch")) ? 2 : 0);
    libzarn::CDevice::SetDeviceOrientationForTesting(0);
    libzarn::CStage* pStage = world.upHarness->Stage();
    const int nStageWidth = pStage->GetWidth();
    const int nStageHeight = pStage->GetHeight();
    {
        ktvpokertest::CBingoViewWorld bingo;
        if (!bingo.Start()) {
            bingo.Stop();
            return;
        }
        if (const CKtvVariant* pPromo = dbread::Find(input, "promo"))
            bingo.m_upBingo->Update(*pPromo, "bingopromo");
        bingo.m_provider.OnMessage(nullptr, 108740, CKtvVariant());
        if (const CKtvVariant* pHistory = dbread::Find(input, "history"))
            bingo.m_upBingo->Update(*pHistory, "getbingopromohistory");
        const std::string strMapping = JsonOf(dbread::Find(input, "prizesMapping"));
        std::string strItemsPerRow = JsonOf(dbread::Find(input, "itemsPerRow"));
        CKtvObject pageDefinitions = ktvpokertest::CViewHarnessModule::Definitions(
            ktvpokertest::BingoPageDefinitions(strItemsPerRow.empty() ? "[3]" : strItemsPerRow, strMapping));
        CKtvObject popupDefinitions =
            ktvpokertest::CViewHarnessModule::Definitions(ktvpokertest::BingoBoardPopupDefinitions("", strMapping));
        const CKtvVariant* pBackground = dbread::Find(input, "background");
        const std::shared_ptr<libzarn::IDisplayObject> spRoot = world.upHarness->Build(
            R"({"type": "framelayout", "id": "bingoFuzz", "layout_size": ["match_parent", "match_parent"], "children": [
                {"type": "framelayout", "id": "pages", "width": 400, "height": 300},
                {"type": "framelayout", "id": "bingoPromoTableBingoBoardPopup", "layout_size": [200, 150],
                 "tag": {"configurationDefId": "bingoBoardConfig"}}]})");
        ktvpokertest::CFakeTableModule table("table");
        ktvpokertest::CFakeTableModule::Parameters params;
        params.m_nCashGameId = 101;
        table.Initialize(nullptr, &params);
        table.m_eTableType = ktvpokerlib::POKER_TABLE_TYPE_CASH;
        {
            Page page;
            auto spPopup = std::make_shared<Popup>(&table);
            const CKtvVariant* pOps = dbread::Find(input, "ops");
            const CKtvVariant* pPoints = dbread::Find(input, "points");
            if (spRoot && page.Create(&bingo.m_provider, world.upHarness->Find("pages"), &pageDefinitions)) {
                page.SetPromotionProviderItem(&bingo.m_provider);
                page.Show(true);
                for (size_t n = 0; n + 1 < dbread::VectorSize(pOps) && n < 2 * kMaxOps; n += 2)
                    ActOnPage(page, std::abs(dbread::Int(dbread::At(*pOps, n)) % 8), dbread::Int(dbread::At(*pOps, n + 1)),
                              pStage);
                DriveHistory(page, bingo);
                page.Show(false);
            }
            if (spRoot && spPopup->Create(world.upHarness->Find("bingoPromoTableBingoBoardPopup"), &popupDefinitions)) {
                spPopup->Show(true);
                if (const Popup::__SDisplayObjectsSet__* pSet = spPopup->GetCurrentSet(); pSet && pSet->spBackground) {
                    ktvpokerlib::CKtvStageLock lock(pStage);
                    pSet->spBackground->SetSize(Clamped(pBackground, 0, 200), Clamped(pBackground, 1, 150));
                }
                const CKtvVariant* pSize = dbread::Find(input, "stage");
                if (pSize) {
                    ktvpokerlib::CKtvStageLock lock(pStage);
                    pStage->SetSize(Clamped(pSize, 0, 800), Clamped(pSize, 1, 600));
                }
                for (size_t n = 0; n + 1 < dbread::VectorSize(pOps) && n < 2 * kMaxOps; n += 2)
                    ActOnPopup(*spPopup, std::abs(dbread::Int(dbread::At(*pOps, n + 1)) % 8),
                               dbread::Int(dbread::At(*pOps, n)), pPoints, pStage);
                spPopup->Show(false);
                CheckMargins(*spPopup);
            }
        }
        if (spRoot) {
            ktvpokerlib::CKtvStageLock lock(pStage);
            spRoot->RemoveFromParent(true);
            pStage->SetSize(nStageWidth, nStageHeight);
        }
        world.upHarness->Pump();
        world.upHarness->ClearPosted();
        bingo.Stop();
    }
    libzarn::CDevice::SetDeviceTypeForTesting(0);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    if (nSize > kMaxInput)
        return 0;
    const CKtvVariant input = CFuzzJson::Parse(pData, nSize);
    if (input.GetType() == CKtvVariant::Type::MAP)
        Run(input);
    return 0;
}
