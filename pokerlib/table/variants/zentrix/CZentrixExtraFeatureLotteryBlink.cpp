// The result's colour blink: a varying order of the mode colours, fast steps then k slow ones, that always ends
// with the server's elimination order and so on the drawn mode.

#include "pokerlib/table/variants/zentrix/CZentrixExtraFeatureLottery.h"

#include <algorithm>
#include <cmath>

#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/table/variants/zentrix/ZentrixDrawObjects.h"

namespace ktvpokerlib {

// Returns mode indices in the order their colours flash, one entry per step. The time left after
// the slow final steps decides between three shapes: a shortened elimination order, the whole
// order, or shuffled filler followed by the whole order. The last input entry is the last output
// entry in each of them.
std::vector<int32_t> CZentrixExtraFeatureLottery::BuildBlinkSequence(const std::vector<int32_t>& vecElimination,
                                                                     int32_t nIntroMs, float fStepMs,
                                                                     float fFinalStepMs, int32_t nFinalSteps,
                                                                     CLazyMersenneTwister& engine)
{
    // A list longer than MAX_MODES loses entries from its head, because the drawn mode sits at its
    // tail.
    const int32_t nModes = static_cast<int32_t>(std::min(vecElimination.size(), MAX_MODES));
    std::vector<int32_t> sequence;
    if (nModes == 0)
        return sequence;
    const auto elimination = vecElimination.end() - nModes;
    // Steps without a length leave nothing to share out: the elimination order alone.
    if (!(fStepMs > 0.0f) || !(fFinalStepMs > 0.0f) || !std::isfinite(fStepMs) || !std::isfinite(fFinalStepMs)) {
        sequence.assign(elimination, vecElimination.end());
        return sequence;
    }
    const double dFinalTotal = std::min<double>(static_cast<double>(nFinalSteps) * fFinalStepMs, 1e9);
    const int64_t llSlots = static_cast<int64_t>(nIntroMs) - static_cast<int64_t>(dFinalTotal);
    int32_t nSkip = 0;
    if (llSlots > 0) {
        // m counts how many final-length steps fit in the time left. With an intro of 6000 ms and
        // two final steps of 500 ms, 5000 ms remain and m is 10. The cap at 1e9 is applied before
        // the cast so that a tiny step length cannot overflow the integer.
        const int64_t m = static_cast<int64_t>(std::min<double>(static_cast<double>(llSlots) / fFinalStepMs, 1e9));
        const int64_t llKeep = static_cast<int64_t>(nModes) - nFinalSteps;
        // Too little time for the whole order: with 5 modes, 2 final steps and m = 1, llKeep is 3
        // and nSkip is 2, which leaves three entries, one fast and two slow.
        if (m < llKeep) {
            // The last entry, the drawn mode, is always kept.
            nSkip = static_cast<int32_t>(std::min<int64_t>(llKeep - m, nModes - 1));
        } else if (m > nModes) {
            const int64_t q = (m - nModes) / nModes;
            const int64_t r = (m - nModes) % nModes;
            // With 5 modes and m = 10, q is 1 and r is 0, giving one pass; with 2 modes and m =
            // 10, q is 4 and r is 0, giving three.
            const int64_t llPasses = std::min<int64_t>(1 + std::max<int64_t>(0, q + r - nModes), MAX_FILLER_PASSES);
            for (int64_t p = 0; p < llPasses; ++p)
                for (int32_t i = 0; i < nModes; ++i)
                    sequence.push_back(i);
            // The passes are shuffled together, so one colour may come twice in a row.
            std::shuffle(sequence.begin(), sequence.end(), engine);
        }
    }
    sequence.insert(sequence.end(), elimination + nSkip, vecElimination.end());
    return sequence;
}

CZentrixExtraFeatureLottery::VariantList CZentrixExtraFeatureLottery::BuildBlinkKeyFrames(
    const std::vector<int32_t>& vecSequence, int32_t nFinalSteps, const CKtvVariant* pStep, float fStepMs,
    const CKtvVariant* pFinal, float fFinalStepMs, const std::vector<uint32_t>& vecColors)
{
    VariantList frames;
    // Negative when there are more final steps than entries; every entry then uses the final
    // frames.
    const int64_t llFirstFinal = static_cast<int64_t>(vecSequence.size()) - nFinalSteps;
    double dOffset = 0.0;
    frames.reserve(vecSequence.size() * std::max(dbread::VectorSize(pStep), dbread::VectorSize(pFinal)));
    for (size_t p = 0; p < vecSequence.size(); ++p) {
        const bool bFinal = static_cast<int64_t>(p) >= llFirstFinal;
        const CKtvVariant* pList = bFinal ? pFinal : pStep;
        const double dDuration = bFinal ? fFinalStepMs : fStepMs;
        const size_t nKeys = dbread::VectorSize(pList);
        const int32_t nMode = vecSequence[p];
        const uint32_t uColor =
            nMode >= 0 && static_cast<size_t>(nMode) < vecColors.size() ? vecColors[static_cast<size_t>(nMode)] : 0u;
        for (size_t j = 0; j < nKeys; ++j) {
            // The step's values are shared, not copied: only the time and the colour are new.
            const CKtvVariant* pKey = dbread::At(*pList, j);
            CKtvVariant::VariantMap frame;
            if (dbread::IsMap(pKey))
                frame = pKey->AsMap();
            static const TKtvString<char> kTime("time"), kColor("color");
            // The pointer in the copied map is replaced instead of writing through it, since the
            // value behind it still belongs to the configured step. A frame without a numeric time
            // keeps what it has.
            if (const auto it = frame.find(kTime); it != frame.end() && dbread::IsNumber(it->second.get()))
                it->second = std::make_shared<CKtvVariant>(
                    static_cast<int64_t>(std::llround(std::clamp(dbread::Double(it->second.get()) + dOffset, -1e15, 1e15))));
            // The offset grows only after the step's last frame has its time. For a 200 ms step
            // with keys at 0 and 200, the first entry covers 0 to 200 and the second 200 to 400.
            if (j == 0)
                frame[kColor] = std::make_shared<CKtvVariant>(uColor);
            else if (j + 1 == nKeys)
                dOffset += dDuration;
            frames.push_back(std::make_shared<CKtvVariant>(std::move(frame)));
        }
    }
    return frames;
}

// Builds the frames for a new result and loads them into the current tile's colour animation,
// without starting it. During a re-application the stored frames are loaded again: a new random
// order would not match the frame number saved before the turn.
void CZentrixExtraFeatureLottery::PrepareBlinkColorAnimation()
{
    if (!m_bReapplying) {
        // The engine seeds and twists only the state words its few draws read.
        CLazyMersenneTwister engine(m_seedForTests ? *m_seedForTests : std::random_device("/dev/urandom")());
        std::uniform_int_distribution<int32_t> finalSteps(1, 3);
        // k is drawn before any shuffle from the same engine, so changing the order of draws
        // changes what a fixed test seed yields. The same k goes to both builders, which keeps the
        // slow frames on the last k entries.
        const int32_t k = finalSteps(engine);
        std::vector<int32_t> elimination;
        elimination.reserve(m_eliminationOrder.size());
        // An entry that does not read as a number becomes -1, which keeps its step and is shown
        // with colour 0.
        for (const std::shared_ptr<CKtvVariant>& spEntry : m_eliminationOrder)
            elimination.push_back(dbread::Int(spEntry.get(), -1));
        const std::vector<int32_t> sequence =
            BuildBlinkSequence(elimination, m_nIntroTime, m_fBlinkStepTime, m_fFinalBlinkStepTime, k, engine);
        m_blinkKeyFrames = BuildBlinkKeyFrames(sequence, k, m_pBlinkTweens, m_fBlinkStepTime, m_pFinalBlinkTweens,
                                               m_fFinalBlinkStepTime, m_vecItemColors);
    }
    __SZentgonAnimationObjects__* pTile = Tile(m_nExtraTimes);
    if (libzarn::ITweenAnimation* pTween = pTile ? zentrixdraw::Tween(pTile->colorAnimation) : nullptr) {
        // The animation is stopped before its key frames are exchanged.
        zentrixdraw::StopAnim(pTile->colorAnimation);
        pTween->ReplaceTweensFromDef(m_blinkKeyFrames);
    }
}

} // namespace ktvpokerlib
