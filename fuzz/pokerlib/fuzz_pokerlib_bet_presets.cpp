// Fuzzes the quick-bet preset setup, a synchronised user setting: the bytes are read (CFuzzReader) as the turn (cash
// or tournament, pot-limit, street, the hero's round contribution, big blind, total contributions, call, minimum and
// maximum, one pot with its rake, four server amounts), then the rest as the JSON text of "betButtonsSetup". The
// presets are computed with rake on and off, limited, and the street defaults made. It must hold: no undefined
// behaviour from huge or non-finite factors; four presets or none; every amount within [minimum, maximum] and
// above 0; every label set.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "fuzz/support/CFuzzCheck.h"
#include "fuzz/support/CFuzzReader.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/table/actionui/CKtvPokerTablePlayerActionUIStatePostFlop.h"
#include "pokerlib/table/actionui/CKtvPokerTablePlayerActionUIStatePreFlop.h"
#include "pokerlib/utils/CKtvPokerCurrencyFormatter.h"
#include "shared/json/KtvJsonFunctions.h"
#include "shared/variant/CKtvObject.h"
#include "shared/variant/CKtvVariant.h"

namespace {

using State = ktvpokerlib::CKtvPokerTablePlayerActionUIStateBase;

constexpr CFuzzCheck kCheck("fuzz_pokerlib_bet_presets");
constexpr size_t kHeaderBytes = 1 + 13 * 8;

int64_t Signed(CFuzzReader& reader)
{
    return static_cast<int64_t>(reader.Bits());
}

void CheckPresets(const State::Presets& vec, const State::STurn& turn, bool bPositive)
{
    kCheck(vec.empty() || vec.size() == 4, "four presets or none");
    for (const State::Preset& preset : vec) {
        kCheck(preset.first >= turn.llMin && preset.first <= turn.llMax, "a preset lies within the limits");
        kCheck(!bPositive || preset.first > 0, "a configured preset is above 0");
        kCheck(!preset.second.empty(), "a preset has a label");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    // Big-blind labels are money texts: the application always has its currency formatter.
    static const auto s_spFormatter = [] {
        auto spFormatter = std::make_shared<ktvpokerlib::CKtvPokerCurrencyFormatter>(CKtvVariant());
        spFormatter->Setup("en");
        CKtvPokerLibApplicationFactory::SetPokerCurrencyFormatter(spFormatter);
        return spFormatter;
    }();
    (void)s_spFormatter;
    CFuzzReader reader(pData, nSize);
    const uint8_t uFlags = reader.Byte();
    State::STurn turn;
    turn.bHero = (uFlags & 1) != 0;
    turn.bCashGame = (uFlags & 2) != 0;
    turn.bPotLimit = (uFlags & 4) != 0;
    turn.nStreet = (uFlags >> 3) % 6;
    turn.llMot = Signed(reader);
    turn.llBigBlind = Signed(reader);
    turn.llTotalMot = Signed(reader);
    turn.llCall = Signed(reader);
    turn.llMin = Signed(reader);
    turn.llMax = Signed(reader);
    if (turn.llMin > turn.llMax)
        std::swap(turn.llMin, turn.llMax);
    turn.vecPots = {{Signed(reader), Signed(reader)}};
    State::Amounts vecAmounts;
    for (int i = 0; i < 4; ++i)
        vecAmounts.push_back(Signed(reader));
    const size_t nOffset = std::min(nSize, kHeaderBytes);
    const std::string strJson(reinterpret_cast<const char*>(pData) + nOffset, nSize - nOffset);
    const CKtvObject object = KtvJsonParse(strJson.c_str());
    CKtvVariant setup;
    for (const auto& [strName, spValue] : object.GetParameters())
        if (spValue)
            setup.AddToMap(strName.c_str(), *spValue);

    for (const bool bRake : {true, false}) {
        const State::Presets vec = State::ComputeConfiguredPresets(setup, bRake, turn);
        CheckPresets(vec, turn, true);
        CheckPresets(State::LimitPresets(vec, turn), turn, true);
    }
    ktvpokerlib::CKtvPokerTablePlayerActionUIStatePreFlop preflop;
    ktvpokerlib::CKtvPokerTablePlayerActionUIStatePostFlop postflop;
    CheckPresets(preflop.DefaultPresets(turn, vecAmounts), turn, false);
    CheckPresets(postflop.DefaultPresets(turn, vecAmounts), turn, false);
    return 0;
}
