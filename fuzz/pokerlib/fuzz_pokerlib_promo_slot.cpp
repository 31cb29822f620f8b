// Fuzzes the three-reel slot's answer storage and its reels spinner. The first byte chooses the input:
//   0  a JSON list of whole messages ({"tags", "payLoad"} of any shape: strips of any length, stops of any value
//      and count, empty prize tables, any symbol id), parsed in order
//   1  a JSON map {"configuration": spinner configuration of any shape, "strips": [...], "stops": [...],
//      "symbols": [...], "curvature": [...]} for a spinner on a headless stage of three reels: strips set and
//      shown, a spin started, stopped on the stops, stepped to its end; forced symbols written at each index of
//      "symbols", curvature read at each value of "curvature"
// Checks: no abort or UB (no division by zero, no index outside a strip); stored stops are one per strip, each
// within it; an answer refused with 2 changes nothing of the round; every reel state is one of the six; a spin
// either never starts or ends with every reel at rest.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "framework/animation/CJuggler.h"
#include "framework/app/CBoss.h"
#include "framework/app/CDisplayObjectsCreator.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/displayobj/animations/CReelAnimation.h"
#include "framework/stage/CStage.h"
#include "framework/window/IWindow.h"
#include "fuzz/support/CFuzzCheck.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/game/promo/mysteryspin/CMysterySpinReelsSpinner.h"
#include "pokerlib/game/promo/mysteryspin/CMysteryspinPromoGameDataStorage.h"
#include "pokerlib/tests/platform/support/CHeadlessFramework.h"
#include "shared/variant/CKtvObject.h"

namespace {

// Drives the reel slot's round data and its reel motion as two separate paths, chosen by the
// parity of the first input byte, with the rest parsed as JSON. The storage path feeds a list of
// messages to one storage, so each answer meets the state left by those before it, and checks the
// round after each. The spinner path builds a stage for the input, steps time by hand instead of
// waiting for real frames, then takes the stage down again. Both rely on the headless framework,
// which is started once before the first input and kept for the whole process.
constexpr CFuzzCheck Check("fuzz_pokerlib_promo_slot");
using SlotStorage = ketra_mysteryspin::CMysteryspinPromoGameDataStorage;
using Spinner = ketra_mysteryspin::CMysterySpinReelsSpinner;
constexpr size_t kMaxInput = 256 * 1024;
constexpr size_t kMaxMessages = 64;
constexpr size_t kMaxCalls = 256;

// The ids end in the reel index 0 to 2 and must match those SpinnerRun builds when it looks the
// objects up. Each reel animation sits inside a tween animation that does not play by itself.
constexpr const char* kReels = R"({"type": "group", "id": "mysteryspinSlotMachineGroup", "width": 300, "height": 300,
    "children": [
    {"type": "tweenanimation", "id": "mysteryspinSlotMachineReel0", "play": false, "tweens": [{"time": 0}],
     "children": [{"type": "reelanimation", "id": "mysteryspinSlotMachineReelAnimation0", "width": 100, "height": 300}]},
    {"type": "tweenanimation", "id": "mysteryspinSlotMachineReel1", "play": false, "tweens": [{"time": 0}],
     "children": [{"type": "reelanimation", "id": "mysteryspinSlotMachineReelAnimation1", "width": 100, "height": 300}]},
    {"type": "tweenanimation", "id": "mysteryspinSlotMachineReel2", "play": false, "tweens": [{"time": 0}],
     "children": [{"type": "reelanimation", "id": "mysteryspinSlotMachineReelAnimation2", "width": 100, "height": 300}]}]})";

// Without stops there is no round to compare, so the table reads below are skipped as well.
void CheckRound(SlotStorage& storage)
{
    const auto vecStops = storage.GetReelStops();
    const auto vecReels = storage.GetReels();
    if (vecStops.empty())
        return;
    Check(vecStops.size() == vecReels.size(), "stops not one per strip");
    for (size_t r = 0; r < vecStops.size() && r < vecReels.size(); ++r)
        Check(vecStops[r] >= 0 && static_cast<size_t>(vecStops[r]) < vecReels[r].size(), "a stop outside its strip");
    // Walks from one before the first item to one past the last: a table of 3 items is asked for
    // -1 to 3. The answers are dropped, since the point is that the reads themselves stay inside
    // the table.
    for (int i = -1; i <= storage.GetPrizeTableItemsCount(0); ++i)
        storage.GetPrizeSymbolId(i);
    for (int t = -1; t <= storage.GetTiersCount(); ++t)
        storage.GetAvailableTokensCount(t);
}

void Messages(const CKtvVariant& messages)
{
    SlotStorage storage;
    size_t nCount = 0;
    for (const auto& spMessage : messages.GetType() == CKtvVariant::Type::VECTOR ? messages.AsVector()
                                                                                 : CKtvVariant::VariantVector{}) {
        // A null entry ends the run instead of being skipped. Only non-null entries are counted,
        // so 64 are parsed and the next one stops the loop.
        if (!spMessage || ++nCount > kMaxMessages)
            break;
        // Taken by value before Parse, so the comparison below sees the round as it was before
        // this answer.
        const auto vecStops = storage.GetReelStops();
        const int nTier = storage.GetGameRoundTier();
        const int nResult = storage.Parse(*spMessage);
        if (nResult == 2 && storage.IsPlayCommand()) {
            Check(storage.GetReelStops() == vecStops, "a refused play answer changed the stops");
            Check(storage.GetGameRoundTier() == nTier, "a refused play answer changed the tier");
        }
        CheckRound(storage);
    }
}

// Opens the spinner's inner calculations to direct calls and replaces its kickback juggler with
// one owned here, so that SpinnerRun alone decides when that juggler's time moves.
class CFuzzSpinner : public Spinner {
public:
    using Spinner::CalculateReelSymbolCurvaturePosOffset;
    using Spinner::CalculateReelSymbolCurvatureScaleMultiplier;
    using Spinner::HackReelSymbols;
    libzarn::CJuggler m_juggler;
    libzarn::CReelAnimation* Reel(int r) const { return ReelAnimation(r); }

protected:
    libzarn::IJuggler* GetKickbackJuggler() const override { return const_cast<libzarn::CJuggler*>(&m_juggler); }
};

// Reads at most nMax leading elements, one number for each, so positions in the result match those
// in the list: five elements with a limit of 3 give the first three.
std::vector<int32_t> Ints(const CKtvVariant* pList, size_t nMax)
{
    std::vector<int32_t> vec;
    for (size_t i = 0; i < ktvpokerlib::dbread::VectorSize(pList) && vec.size() < nMax; ++i)
        vec.push_back(ktvpokerlib::dbread::Int(ktvpokerlib::dbread::At(*pList, i)));
    return vec;
}

void SpinnerRun(const CKtvVariant& input)
{
    if (input.GetType() != CKtvVariant::Type::MAP)
        return;
    libzarn::IWindow* pWindow = ktvpokertest::CHeadlessFramework::RootWindow();
    auto* pStage = pWindow ? dynamic_cast<libzarn::CStage*>(pWindow->CreateWindowStage()) : nullptr;
    if (!pStage)
        return;
    {
        CKtvVariant definition;
        ktvpokerlib::dbread::ParseJsonText(kReels, definition);
        auto spContainer = libzarn::CBoss::GetInstance()->GetDisplayObjectsCreator()->CreateDisplayObjectFromDefWithChildren(
            definition);
        pStage->Lock();
        pStage->AddChild(spContainer, true);
        pStage->Unlock();
        std::vector<std::shared_ptr<libzarn::IDisplayObject>> vecStepped;
        for (int r = 0; r < 3; ++r)
            for (const std::string& strId : {"mysteryspinSlotMachineReel" + std::to_string(r),
                                             "mysteryspinSlotMachineReelAnimation" + std::to_string(r)}) {
                auto spObject = pStage->GetDisplayObjectPtr(strId);
                // The object is stepped by the spin loop below, so it is taken off the stage's own
                // frame calls and does not advance twice.
                pStage->UnregisterForUpdateFrameCall(spObject.get());
                vecStepped.push_back(spObject);
            }
        CKtvVariant variables;
        variables.Reset(CKtvVariant::Type::MAP);
        if (const CKtvVariant* pConfiguration = input.GetFromMap("configuration"))
            variables.AddToMap("slotMachineReelsSpinnerConfiguration", *pConfiguration);
        CKtvObject definitions;
        definitions.AddParameter("variables", variables);
        auto spSpinner = std::make_shared<CFuzzSpinner>();
        if (spSpinner->Create(spContainer, &definitions)) {
            std::vector<std::vector<int32_t>> vecStrips;
            const CKtvVariant* pStrips = input.GetFromMap("strips");
            // Up to 16 strips are passed on although the stage has three reels, so the spinner
            // also meets too many or too few strips.
            for (size_t r = 0; r < ktvpokerlib::dbread::VectorSize(pStrips) && r < 16; ++r)
                vecStrips.push_back(Ints(ktvpokerlib::dbread::At(*pStrips, r), 100000));
            spSpinner->SetReelStrips(vecStrips);
            spSpinner->Show(true);
            const bool bStarted = spSpinner->StartSpin();
            pStage->Lock();
            // Stops are given before any time has passed, and also when StartSpin refused.
            spSpinner->StopSpin(Ints(input.GetFromMap("stops"), 64));
            pStage->Unlock();
            // The cap keeps a spin that does not settle from hanging the run: 2000 steps of 50
            // give it 100000 time units.
            for (int i = 0; i < 2000 && spSpinner->IsSpinning(); ++i) {
                pStage->Lock();
                // The juggler and the display objects advance by the same 50 in each step, under
                // the stage lock, so kickback and reel motion stay in time with each other.
                spSpinner->m_juggler.AdvanceTime(50);
                for (const auto& spObject : vecStepped)
                    if (spObject)
                        spObject->UpdateFrame(50);
                pStage->Unlock();
                for (int r = 0; r < spSpinner->GetReelsCount(); ++r) {
                    const int nState = spSpinner->GetReelState(r);
                    // Relies on Idle being the lowest and SettleBack the highest of the state
                    // values.
                    Check(nState >= Spinner::Idle && nState <= Spinner::SettleBack, "a reel state outside the table");
                }
            }
            if (bStarted && !spSpinner->IsSpinning())
                for (int r = 0; r < spSpinner->GetReelsCount(); ++r)
                    Check(spSpinner->GetReelState(r) == Spinner::Idle, "a spin ended with a reel not at rest");
            const auto vecSymbols = Ints(input.GetFromMap("symbols"), kMaxCalls);
            for (size_t i = 0; i < vecSymbols.size(); ++i) {
                // Spreads the symbols over the three reels of kReels in turn, so the symbol at
                // index 4 goes to reel 1.
                const int r = static_cast<int>(i % 3);
                spSpinner->HackReelSymbols(spSpinner->Reel(r), r, vecSymbols[i]);
            }
            const CKtvVariant* pCurvature = input.GetFromMap("curvature");
            for (size_t i = 0; i < ktvpokerlib::dbread::VectorSize(pCurvature) && i < kMaxCalls; ++i) {
                const auto fT = static_cast<float>(ktvpokerlib::dbread::Double(ktvpokerlib::dbread::At(*pCurvature, i)));
                // The reel index runs from 0 to 3, one beyond the last of the three reels: the
                // value at index 7 is asked for reel 3.
                spSpinner->CalculateReelSymbolCurvaturePosOffset(fT, static_cast<int>(i % 4));
                spSpinner->CalculateReelSymbolCurvatureScaleMultiplier(fT, static_cast<int>(i % 4));
            }
            spSpinner->Show(false);
        }
        // The spinner goes before the container it was created on leaves the stage.
        spSpinner.reset();
        pStage->Lock();
        pStage->RemoveChild(spContainer.get(), true);
        pStage->Unlock();
    }
    // Each spinner input creates its own stage, so without this they would pile up over a long
    // run. The block above has closed by now, releasing its references to the display objects
    // first.
    pWindow->RemoveStage(pStage);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // OpenAL Soft reads this variable when it starts, so it must be set before the framework is
    // created. The null driver lets the run do without a sound device.
    setenv("ALSOFT_DRIVERS", "null", 1);
    static ktvpokertest::CHeadlessFramework* s_pFramework = new ktvpokertest::CHeadlessFramework();
    Check(s_pFramework->IsUp(), "the headless framework starts");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    // An empty input has no choice byte, and nSize - 1 below would wrap around.
    if (nSize < 1 || nSize > kMaxInput)
        return 0;
    CKtvVariant input;
    ktvpokerlib::dbread::ParseJsonText(std::string(reinterpret_cast<const char*>(pData + 1), nSize - 1), input);
    // Parity lets a readable seed begin with a digit: '0' is 48 and goes to the storage, '1' is 49
    // and goes to the spinner.
    if (pData[0] % 2 == 0)
        Messages(input);
    else
        SpinnerRun(input);
    return 0;
}
