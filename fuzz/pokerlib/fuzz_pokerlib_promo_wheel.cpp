// Fuzzes the wheel game's answer storage and the mini-game background. The first byte chooses the input:
//   0  a JSON list of payloads (any shape), each parsed as a "login" answer then as a "play" answer
//   1  a JSON list of whole messages ({"tags", "payLoad"} of any shape), parsed in order
//   2  a background configuration ("tiers" with "levels", "textures", "assetsGroupName" of any shape) for a
//      background control on a headless stage, then identified, set, prepared and hidden for tiers and levels
//      around the lists
// After every answer the game's consumers read the storage: the win sector, the prize table of every tier and
// sector one beyond each end, the prize names and the results, popped one by one.
// Checks: no abort or UB; an answer refused with 2 changes neither the results nor the tiers; every stored result
// is a sector of the wheel; the tiers stay within the storage's bound; nothing is read outside a table; a
// negative tier or level is never identified.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "framework/app/CBoss.h"
#include "framework/app/CDisplayObjectsCreator.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/stage/IStage.h"
#include "framework/window/IWindow.h"
#include "fuzz/support/CFuzzCheck.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/game/promo/ui/CKtvPromoGameBackgroundCtrl.h"
#include "pokerlib/game/promo/zentrix21/CZentrix21PromoGameDataStorage.h"
#include "pokerlib/tests/platform/support/CHeadlessFramework.h"
#include "shared/variant/CKtvObject.h"

namespace {

constexpr CFuzzCheck Check("fuzz_pokerlib_promo_wheel");
using Storage = ketra_zentrix21::CZentrix21PromoGameDataStorage;
constexpr size_t kMaxInput = 64 * 1024;
constexpr size_t kMaxMessages = 64;

void Consume(Storage& storage)
{
    const int nTiers = storage.GetTiersCount();
    Check(nTiers >= 0 && static_cast<size_t>(nTiers) <= Storage::MAX_TIERS, "tiers within bound");
    for (int t = -1; t <= nTiers; ++t) {
        const int nItems = storage.GetPrizeTableItemsCount(t);
        Check(nItems >= 0, "prize table size");
        Check((t >= 0 && t < nTiers) || nItems == 0, "no table outside the tiers");
        Check(storage.GetPrizeTableItem(t, -1).empty() && storage.GetPrizeTableItem(t, nItems).empty(),
              "empty name outside a table");
        for (int i = 0; i < nItems; ++i)
            (void)storage.GetPrizeTableItem(t, i).size();
        (void)storage.GetAvailableTokensCount(t);
        (void)storage.GetEarnedTokensNumbers(t);
    }
    TKtvString<char> strMain;
    TKtvString<char> strRest;
    Storage::SplitPrizeName(storage.GetCurrentPrizeOriginalName(), strMain, strRest);
    Check(strMain == storage.GetCurrentPrizeMainName(), "prize main line");
    const int nWin = storage.GetWinSector();
    Check(nWin == -1 || (nWin >= 0 && nWin < Storage::SECTOR_COUNT), "win sector on the wheel");
}

void ParseAndCheck(Storage& storage, const CKtvVariant& message)
{
    const int nResultsBefore = storage.GetResultsCount();
    const int nTiersBefore = storage.GetTiersCount();
    const int nResult = storage.Parse(message);
    Check(nResult >= -2 && nResult <= Storage::PARSE_MALFORMED_PAYLOAD, "known answer code");
    if (nResult != Storage::PARSE_OK && (nResult < 0 || !storage.IsLoginCommand()))
        Check(storage.GetResultsCount() == nResultsBefore && storage.GetTiersCount() == nTiersBefore,
              "a refused play answer stores nothing");
    Consume(storage);
}

CKtvVariant Message(const char* pszCommand, const CKtvVariant& payload)
{
    CKtvVariant message;
    ktvpokerlib::dbread::ParseJsonText(std::string(R"({"tags": [")") + pszCommand + R"(", "ok"], "payLoad": {}})",
                                       message);
    message.AsMap()["payLoad"] = std::make_shared<CKtvVariant>(payload);
    return message;
}

libzarn::IStage* g_pStage = nullptr;

void FuzzBackground(const CKtvVariant& configuration)
{
    static int s_nContainer = 0;
    const std::string strId = "bg" + std::to_string(s_nContainer++);
    CKtvVariant tree;
    ktvpokerlib::dbread::ParseJsonText(
        (R"({"type": "group", "id": ")" + strId + R"(", "tag": {"configurationDefId": "cfg"}, "children": [
            {"type": "image", "id": ")" + strId + R"(MainImage"}]})").c_str(),
        tree);
    auto spContainer =
        libzarn::CBoss::GetInstance()->GetDisplayObjectsCreator()->CreateDisplayObjectFromDefWithChildren(tree);
    Check(spContainer != nullptr, "the container is made");
    g_pStage->Lock();
    g_pStage->AddChild(spContainer, false);
    g_pStage->Unlock();
    {
        CKtvObject definitions;
        definitions.AddParameter("cfg", configuration);
        ktvpokerlib::CKtvPromoGameBackgroundCtrl ctrl(nullptr);
        if (ctrl.Create(spContainer, &definitions)) {
            for (int nTier = -1; nTier <= 4; ++nTier) {
                for (int nLevel = -1; nLevel <= 4; ++nLevel) {
                    TKtvString<char> strTextureId;
                    int nBackgroundId = 0;
                    const bool bFound = ctrl.GetBackgroundTextureIndentification(nTier, nLevel, strTextureId,
                                                                                 nBackgroundId);
                    Check(!bFound || (nTier >= 0 && nLevel >= 0), "negative tier or level refused");
                    ctrl.SetBackground(nTier, nLevel, nLevel % 2 == 0);
                    ctrl.PrepareBackgroundReplacement(nTier, nLevel);
                }
            }
            ctrl.Show(false);
            ctrl.Show(true);
        }
    }
    g_pStage->Lock();
    g_pStage->RemoveChild(spContainer, false);
    g_pStage->Unlock();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    static ktvpokertest::CHeadlessFramework* s_pFramework = new ktvpokertest::CHeadlessFramework();
    Check(s_pFramework->IsUp(), "the headless framework starts");
    g_pStage = ktvpokertest::CHeadlessFramework::RootWindow()->CreateWindowStage();
    Check(g_pStage != nullptr, "a stage");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    if (nSize < 1 || nSize > kMaxInput)
        return 0;
    CKtvVariant list;
    ktvpokerlib::dbread::ParseJsonText(TKtvString<char>(reinterpret_cast<const char*>(pData + 1), nSize - 1), list);
    if (pData[0] % 3 == 2) {
        FuzzBackground(list);
        return 0;
    }
    const size_t nCount = std::min(ktvpokerlib::dbread::VectorSize(&list), kMaxMessages);
    Storage storage;
    for (size_t i = 0; i < nCount; ++i) {
        const CKtvVariant* pEntry = ktvpokerlib::dbread::At(list, i);
        if (!pEntry)
            continue;
        if (pData[0] % 3 == 0) {
            ParseAndCheck(storage, Message("login", *pEntry));
            ParseAndCheck(storage, Message("play", *pEntry));
        } else {
            ParseAndCheck(storage, *pEntry);
        }
    }
    for (int n = storage.PopResultValue(); n != -1; n = storage.PopResultValue())
        Check(n >= 0 && n < Storage::SECTOR_COUNT, "popped result on the wheel");
    Check(storage.GetWinSector() == -1 && storage.GetResultsCount() == 0, "results drained");
    return 0;
}
