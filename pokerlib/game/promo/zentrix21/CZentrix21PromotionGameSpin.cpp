// The wheel's spin: one precomputed key list per sector animation (constant speed, eased slow-down, battles between
// two neighbours, the win sector lit last) and the key-list helpers it is built with.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "framework/animation/CTweenTransitions.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/displayobj/animations/IAnimation.h"
#include "framework/displayobj/animations/ITweenAnimation.h"
#include "framework/displayobj/images/CImage.h"
#include "framework/stage/CStage.h"
#include "pokerlib/game/promo/zentrix21/CZentrix21PromoGameDataStorage.h"
#include "pokerlib/game/promo/zentrix21/CZentrix21PromotionGame.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"

namespace ketra_zentrix21 {

using namespace ktvpokerlib;

namespace {

using KeyList = CZentrix21PromotionGame::KeyList;

// A key's "time" in milliseconds; false for a key without a finite one (such keys are skipped).
bool KeyTime(const std::shared_ptr<CKtvVariant>& spKey, double& dTime)
{
    if (!spKey || spKey->GetType() != CKtvVariant::Type::MAP)
        return false;
    const CKtvVariant* pTime = spKey->GetFromMap("time");
    if (!pTime || pTime->GetType() < CKtvVariant::Type::BYTE || pTime->GetType() > CKtvVariant::Type::DOUBLE)
        return false;
    dTime = pTime->AsDouble();
    return std::isfinite(dTime);
}

bool LastKeyTime(const KeyList& list, double& dTime)
{
    for (auto it = list.rbegin(); it != list.rend(); ++it)
        if (KeyTime(*it, dTime))
            return true;
    return false;
}

bool FirstKeyTime(const KeyList& list, double& dTime)
{
    for (const auto& sp : list)
        if (KeyTime(sp, dTime))
            return true;
    return false;
}

const KeyList* Keys(const CKtvVariant* pDef)
{
    return pDef && pDef->GetType() == CKtvVariant::Type::VECTOR ? &pDef->AsVector() : nullptr;
}

// A copy of the key at the time, held to what an animation takes; false when the list or the spin is full.
bool Append(KeyList& target, const std::shared_ptr<CKtvVariant>& spKey, double dTime, size_t& nBudget)
{
    // Two limits apply, the length of this list and the budget shared by the lists of one spin.
    // The key must be a map, which the callers make sure of with KeyTime first.
    if (target.size() >= CZentrix21PromotionGame::MAX_KEYS_PER_LIST || nBudget == 0)
        return false;
    --nBudget;
    auto spCopy = std::make_shared<CKtvVariant>(spKey->AsMap());
    spCopy->AsMap()["time"] =
        std::make_shared<CKtvVariant>(std::clamp(dTime, 0.0, CZentrix21PromotionGame::MAX_KEY_TIME_MS));
    target.push_back(std::move(spCopy));
    return true;
}

std::shared_ptr<CKtvVariant> AlphaKey(double dTime, float fAlpha, bool bStepped)
{
    auto sp = std::make_shared<CKtvVariant>();
    sp->Reset(CKtvVariant::Type::MAP);
    sp->AddToMap("time", std::clamp(dTime, 0.0, CZentrix21PromotionGame::MAX_KEY_TIME_MS));
    sp->AddToMap("alpha", fAlpha);
    if (bStepped)
        sp->AddToMap("alpha_continuous", false);
    return sp;
}

int PositiveModulo(int n, int nCount)
{
    const int r = n % nCount;
    return r < 0 ? r + nCount : r;
}

// The most repetitions of the battle light in one turn.
constexpr int MAX_TURN_REPEATS = 20;

} // namespace

// Shifts a definition's keys by nIndex steps. A delayed part also gets a copy of its first key at
// 0, so it has that key's look while it waits: keys at 0 and 100 with index 2 and a step of 50
// give 0, 100 and 200. The result is false only when the definition is no list; a full target
// still gives true.
bool CZentrix21PromotionGame::PrepareDelayedAnimationTweens(const CKtvVariant* pDef, float fStep, int nIndex,
                                                            KeyList& target)
{
    const KeyList* pKeys = Keys(pDef);
    if (!pKeys)
        return false;
    bool bFirst = true;
    for (const auto& spKey : *pKeys) {
        double t = 0;
        if (!KeyTime(spKey, t))
            continue;
        if (bFirst && nIndex > 0)
            Append(target, spKey, 0.0, m_nKeysLeft);
        bFirst = false;
        if (!Append(target, spKey, t + double(nIndex) * fStep, m_nKeysLeft))
            break;
    }
    return true;
}

void CZentrix21PromotionGame::PrepareDelayedRepeatedAnimationTweens(const CKtvVariant* pDef, int nIndex,
                                                                    int nRepeats, KeyList& target, float fStep)
{
    const KeyList* pKeys = Keys(pDef);
    if (!pKeys || nRepeats <= 0)
        return;
    double dBase = 0;
    // Reset because LastKeyTime may have written a non-finite time although it found no usable
    // one.
    if (!LastKeyTime(target, dBase))
        dBase = 0;
    bool bFirst = true;
    for (int r = 0; r < nRepeats; ++r)
        for (const auto& spKey : *pKeys) {
            double t = 0;
            if (!KeyTime(spKey, t))
                continue;
            if (bFirst && nIndex >= 1 && dBase == 0)
                Append(target, spKey, 0.0, m_nKeysLeft);
            bFirst = false;
            // One round of the light takes m_nSectorCount steps. With 8 sectors, a step of 50,
            // index 3 and an empty target, the second repeat starts at 150 + 400 = 550. dBase is
            // read once before the loops, so keys added here do not push later repeats further
            // back.
            const double dTime = t + double(nIndex) * fStep + double(r) * m_nSectorCount * fStep + dBase;
            if (!Append(target, spKey, dTime, m_nKeysLeft))
                return;
        }
}

void CZentrix21PromotionGame::AddTweens(const CKtvVariant* pDef, float fOffset, KeyList& target)
{
    const KeyList* pKeys = Keys(pDef);
    if (!pKeys)
        return;
    for (const auto& spKey : *pKeys) {
        double t = 0;
        if (KeyTime(spKey, t) && !Append(target, spKey, t + fOffset, m_nKeysLeft))
            return;
    }
}

void CZentrix21PromotionGame::RemoveTweensAfterSpecificTime(float fTime, bool bKeepNext, KeyList& target)
{
    std::shared_ptr<CKtvVariant> spEarliestRemoved;
    // Runs from the back, so erasing leaves the lower indexes valid, and stops at the first key
    // not later than fTime, which needs an ascending list. Of keys at 0, 100, 200 and 300 a cut at
    // 150 leaves 0 and 100; with bKeepNext the key from 200 comes back at 150.
    for (size_t i = target.size(); i-- > 0;) {
        double t = 0;
        if (!KeyTime(target[i], t))
            continue;
        if (t <= fTime)
            break;
        spEarliestRemoved = target[i];
        target.erase(target.begin() + static_cast<std::ptrdiff_t>(i));
    }
    if (bKeepNext && spEarliestRemoved)
        Append(target, spEarliestRemoved, fTime, m_nKeysLeft);
}

// Wraps once only, so nIndex must lie between -m_nSectorCount and 2 * m_nSectorCount - 1. With 8
// sectors -1 gives 7 and 9 gives 1.
int CZentrix21PromotionGame::GetCyclicSectorIndex(int nIndex)
{
    if (nIndex < 0)
        return nIndex + m_nSectorCount;
    if (nIndex >= m_nSectorCount)
        return nIndex - m_nSectorCount;
    return nIndex;
}

// Draws only what is still unset: a direction of 0, or a negative value elsewhere. Later calls
// therefore keep the spin, which lets an orientation switch rebuild the same keys. The
// distribution needs each lower limit to be no greater than its upper one.
void CZentrix21PromotionGame::DrawSpinValues()
{
    // The order of the draws is kept: one seed gives one spin.
    auto draw = [this](int nLeast, int nMost) { return std::uniform_int_distribution<int>(nLeast, nMost)(m_random); };
    if (m_nStartSector < 0)
        m_nStartSector = draw(0, m_nSectorCount - 1);
    if (m_nDirection == 0)
        m_nDirection = (draw(0, 65535) % 2) != 0 ? -1 : 1;
    if (m_nParity < 0)
        m_nParity = draw(0, 65535) % 2;
    if (m_nSpinTime < 0)
        m_nSpinTime = draw(m_config.nTimeMinSpinLimit, m_config.nTimeMaxSpinLimit);
    if (m_nBattleCount < 0)
        m_nBattleCount = draw(m_config.nBattlesMin, m_config.nBattlesMax);
}

// Lays out the whole spin in absolute times: constant speed up to T1, slow-down up to T2, then the
// battle turns. Each part starts from the end time of the one before, so the parts cannot be
// reordered. The light always runs towards higher indexes; m_nDirection merely picks the neighbour
// that battles with the win sector.
void CZentrix21PromotionGame::BuildSpinKeys(SSpinKeys& keys, int nWin)
{
    const int N = m_nSectorCount;
    keys = SSpinKeys();
    m_nKeysLeft = MAX_KEYS_PER_SPIN;
    const std::shared_ptr<CKtvVariant> spH = Tweens(TW_SPIN_HIGHLIGHT);
    // d: the time of the highlight's last key, the length of one sector's light.
    double d = 0;
    if (!spH || spH->AsVector().empty() || !KeyTime(spH->AsVector().back(), d) || !(d > 0))
        return; // no timing list: no spin keys, the win is shown at once
    const std::shared_ptr<CKtvVariant> spE = Tweens(TW_SPIN_EDGES), spR = Tweens(TW_SPIN_RUNNING_EDGE);
    keys.vecHighlight.assign(size_t(N), {});
    keys.vecEdges.assign(size_t(N), {});
    keys.vecRunning.assign(size_t(N), {});
    keys.vecRunning2.assign(size_t(N), {});
    auto& HI = keys.vecHighlight;
    auto& EG = keys.vecEdges;
    auto& RN = keys.vecRunning;
    auto& RN2 = keys.vecRunning2;

    // At least d / N, so that one round lasts no less than one sector's light and a sector's next
    // light cannot begin before its last one is over. With d = 400 and 8 sectors the step is 50 or
    // more.
    const double dStep = std::max(d / N, double(m_config.fTimeDiffSpinSectorAnimationStart));
    // The light moves at most one sector a frame: a faster one would not be seen, only cost keys.
    const float m = static_cast<float>(std::max(double(m_fFrameMs), std::min(d, dStep)));
    // The slow-down is counted in whole sector steps. 1.5 rotations of 8 sectors give Ns = 12,
    // hence Nq = 1 full round and Nr = 4 further sectors.
    const int Ns = static_cast<int>(std::floor(m_config.fSpinSlowdownRotations * N + 0.5f));
    const int Nq = Ns / N, Nr = Ns % N;
    const int S = m_nStartSector;
    // F is where the slow-down ends: the win sector for parity 0, its neighbour for parity 1. L
    // and K are found backwards from it. With F = 5, Nr = 4 and S = 6, L is 2 and K is 4, so the
    // constant part ends after sectors 6, 7, 0 and 1 and the slow-down begins at 2.
    const int F = GetCyclicSectorIndex(nWin + m_nDirection * m_nParity);
    const int L = GetCyclicSectorIndex(F - Nr + 1);
    const int K = GetCyclicSectorIndex(L - S);
    const int Q = static_cast<int>(double(m_nSpinTime) / (double(N) * m));
    keys.nFinalSector = F;
    keys.nLastSector = L;

    // Constant speed.
    double T1 = 0;
    for (int i = 0; i < N; ++i) {
        RN2[i].push_back(AlphaKey(0, 0.0f, true));
        const int u = PositiveModulo(i - S, N);
        const int v = Q + (u < K ? 1 : 0);
        PrepareDelayedRepeatedAnimationTweens(spH.get(), u, v, HI[i], m);
        PrepareDelayedRepeatedAnimationTweens(spE.get(), u, v, EG[i], m);
        PrepareDelayedRepeatedAnimationTweens(spR.get(), u, v, RN[i], m);
        double t = 0;
        if (LastKeyTime(HI[i], t))
            T1 = std::max(T1, t);
    }
    keys.dConstantEnd = T1;

    // Slow-down, raw times.
    const std::shared_ptr<CKtvVariant> spFA = Tweens(TW_FIRST_BATTLE_APPEAR), spFE = Tweens(TW_FIRST_BATTLE_EDGE_APPEAR);
    std::vector<KeyList> HIs(static_cast<size_t>(N)), EGs(static_cast<size_t>(N)), RNs(static_cast<size_t>(N));
    double dFirst = 1e9, dLastRaw = 0;
    for (int i = 0; i < N; ++i) {
        const int u = PositiveModulo(i - L, N);
        const int v = Nq + (u < Nr ? 1 : 0);
        if (v < 1)
            continue;
        if (i == F) {
            if (v != 1) {
                PrepareDelayedRepeatedAnimationTweens(spH.get(), u, v - 1, HIs[i], m);
                PrepareDelayedRepeatedAnimationTweens(spE.get(), u, v - 1, EGs[i], m);
            }
            PrepareDelayedRepeatedAnimationTweens(spFA.get(), u, 1, HIs[i], m);
            PrepareDelayedRepeatedAnimationTweens(spFE.get(), u, 1, EGs[i], m);
        } else {
            PrepareDelayedRepeatedAnimationTweens(spH.get(), u, v, HIs[i], m);
            PrepareDelayedRepeatedAnimationTweens(spE.get(), u, v, EGs[i], m);
        }
        PrepareDelayedRepeatedAnimationTweens(spR.get(), u, v, RNs[i], m);
        double t = 0;
        if (FirstKeyTime(HIs[i], t))
            dFirst = std::min(dFirst, t);
        if (LastKeyTime(HIs[i], t))
            dLastRaw = std::max(dLastRaw, t);
    }

    // Slow-down, eased times.
    libzarn::CTweenTransitions::TransitionFunc ease = libzarn::CTweenTransitions::GetTransition(m_config.strSpinSlowdownTransition);
    if (!ease)
        ease = libzarn::CTweenTransitions::GetTransition(libzarn::CTweenTransitions::LINEAR);
    if (!ease)
        ease = &libzarn::CTweenTransitions::Linear;
    const double dSpan = dLastRaw - dFirst;
    // Raw time 0 is put one step after the start of the last constant light, which began at T1 -
    // d. With T1 = 4400, d = 400 and m = 50 the slow-down starts at 4050, so the light moves on
    // without a gap.
    const double dShift = m + T1 - d;
    double T2 = 0;
    for (int i = 0; i < N; ++i)
        for (auto [pRaw, pTarget] : {std::pair{&HIs[i], &HI[i]}, std::pair{&EGs[i], &EG[i]}, std::pair{&RNs[i], &RN[i]}}) {
            double dEnd = T1;
            LastKeyTime(*pTarget, dEnd);
            for (const auto& spKey : *pRaw) {
                double t = 0;
                if (!KeyTime(spKey, t))
                    continue;
                // A slow-down of no length is at its end at once.
                const double p = dSpan > 0 ? std::clamp(1.0 - (dLastRaw - (dFirst + t)) / dSpan, 0.0, 1.0) : 1.0;
                // Dividing by the falling speed stretches the later keys more. With a span of 600,
                // a linear curve and t = 300, p and f are both 0.5 and the key moves to 600 plus
                // dShift. The minimum speed bounds this: at 0.2 no key gets later than five times
                // its raw time, before the shift.
                double f = std::max(1.0 - ease(p), double(m_config.fSpinSlowdownMinSpeed));
                if (!std::isfinite(f))
                    f = 1.0;
                const double tEased = t / f + dShift;
                // Keys that would fall at or before the end of the sector's constant part are left
                // out, so the slow-down never steps back in time behind it.
                if (tEased > dEnd && Append(*pTarget, spKey, tEased, m_nKeysLeft))
                    T2 = std::max(T2, tEased);
            }
        }
    keys.dSlowdownEnd = T2;

    // Battles.
    const int N1 = GetCyclicSectorIndex(nWin + m_nDirection);
    const int X = F == nWin ? N1 : nWin;
    keys.nOtherSector = X;
    RN2[nWin].push_back(AlphaKey(T2, 0.0f, true));
    RN2[N1].push_back(AlphaKey(T2, 0.0f, true));
    double t = T2 + 1;
    AddTweens(Tweens(TW_SECOND_BATTLE_APPEAR).get(), float(t), HI[X]);
    AddTweens(Tweens(TW_SECOND_BATTLE_EDGE_APPEAR).get(), float(t), EG[X]);
    const std::shared_ptr<CKtvVariant> spBR = Tweens(TW_BATTLE_RUNNING_EDGE);
    double b = 0;
    if (!spBR || !LastKeyTime(spBR->AsVector(), b) || !(b > 0))
        b = 1.0; // without a battle light the turns keep their timing and add no keys
    const double dLag = m_config.fTimeBattleEdgesStartDelay * b;
    const double dLen = b + dLag;
    // A repeat lasts dLen because the second light lags by dLag. With b = 200, a delay factor of
    // 0.5 and a lit time of 1000, dLen is 300 and nTurns is 1000 / 200 = 5.
    const int nTurns =
        std::clamp(static_cast<int>(std::floor(std::max(dLen, double(m_config.fTimeBattleSectorLit)) / b)), 1,
                   MAX_TURN_REPEATS);
    RemoveTweensAfterSpecificTime(float(t + nTurns * b), true, RN[X]);
    auto message = [](const char* pszSound) {
        auto sp = std::make_shared<CKtvVariant>();
        sp->Reset(CKtvVariant::Type::MAP);
        sp->AddToMap("__msgId", ZRM_ZENTRIX21_ANIMATION_SOUND);
        sp->AddToMap("soundId", pszSound);
        return sp;
    };
    const std::shared_ptr<CKtvVariant> spM1 = message("ketra_zentrix21_battle1"), spM2 = message("ketra_zentrix21_battle2");
    t += 0.1;
    auto turn = [&](int s, const std::shared_ptr<CKtvVariant>& spMessage) {
        for (int j = 0; j < nTurns; ++j) {
            // Marks where this repeat's keys begin, so the sound goes to the first key of the turn
            // and is asked for once. The size test covers the case that no key was added. The
            // added key is a copy, so the definition does not get the message.
            const size_t nMark = RN[s].size();
            AddTweens(spBR.get(), float(t), RN[s]);
            AddTweens(spBR.get(), float(t + dLag), RN2[s]);
            if (j == 0 && RN[s].size() > nMark)
                RN[s][nMark]->AsMap()["__sendMsg"] = spMessage;
            t += dLen + 0.1;
        }
    };
    const std::shared_ptr<CKtvVariant> spBD = Tweens(TW_BATTLE_DISAPPEAR), spBED = Tweens(TW_BATTLE_EDGE_DISAPPEAR);
    // F and X take turns. Two battles with F beside the win run F, X, F, X, and F goes dark before
    // the last turn; with F on the win one more F turn follows the loop and N1 goes dark after it.
    // The win sector thus has the last turn either way.
    for (int n = 0; n < m_nBattleCount; ++n) {
        turn(F, spM1);
        if (F != nWin && n == m_nBattleCount - 1) {
            AddTweens(spBD.get(), float(t), HI[F]);
            AddTweens(spBED.get(), float(t), EG[F]);
        }
        turn(X, spM2);
    }
    if (F == nWin) {
        turn(F, spM1);
        AddTweens(spBD.get(), float(t), HI[N1]);
        AddTweens(spBED.get(), float(t), EG[N1]);
    }
    // Stretches the win highlight to the end of the last turn. The end of this animation is the
    // stop that HandleAnimationStopped awaits through m_pAwaitedWinHighlight, so a shorter list
    // would end the spin early.
    if (HI[nWin].size() < MAX_KEYS_PER_LIST)
        HI[nWin].push_back(AlphaKey(t, 1.0f, false));
    m_nKeysLeft = SIZE_MAX;
}

// With bStart the animations run from frame 0, with bRefreshFrame alone they redraw the frame they
// are on, and with neither only keys and textures change. RestoreOrientationState uses the last
// form and applies the saved frames afterwards.
void CZentrix21PromotionGame::ApplySpinKeys(const SSpinKeys& keys, bool bStart, bool bRefreshFrame)
{
    if (!m_pCurrentGameStageSet || keys.vecHighlight.empty())
        return;
    const TKtvString<char> strEdgeTexture = TierString(m_spSectorEdgeTextures, m_nWheelTier);
    const TKtvString<char> strHighlightTexture = TierString(m_spSectorHighlightTextures, m_nWheelTier);
    std::vector<__SWheelSectorDisplayObjectsSet__>& vecSectors = m_pCurrentGameStageSet->vecSectors;
    const size_t nSectors = std::min(vecSectors.size(), keys.vecHighlight.size());
    for (size_t i = 0; i < nSectors; ++i) {
        __SWheelSectorDisplayObjectsSet__& sector = vecSectors[i];
        const struct {
            Helper* pHelper;
            const KeyList* pKeys;
            bool bEdgeTexture;
        } aParts[] = {
            {&sector.highlight, &keys.vecHighlight[i], false}, {&sector.edgeBottom, &keys.vecEdges[i], true},
            {&sector.edgeLeft, &keys.vecEdges[i], true},       {&sector.edgeRight, &keys.vecEdges[i], true},
            {&sector.running, &keys.vecRunning[i], true},      {&sector.running2, &keys.vecRunning2[i], true},
        };
        for (const auto& part : aParts) {
            Helper& h = *part.pHelper;
            // The stop raised here may arrive after Play(true) below; HandleAnimationStopped knows
            // it by IsPlaying and does not advance the round.
            if (bStart && h.pAnimation && h.pAnimation->IsPlaying())
                h.pAnimation->Play(false);
            // A list the definition gave nothing for keeps the animation's own keys.
            if (h.pTweenAnimation && !part.pKeys->empty())
                h.pTweenAnimation->ReplaceTweensFromDef(*part.pKeys);
            if (h.pImage) {
                const TKtvString<char>& strTexture = part.bEdgeTexture ? strEdgeTexture : strHighlightTexture;
                if (!strTexture.empty())
                    h.pImage->SetTexture(std::string(strTexture));
            }
            if (!h.pAnimation)
                continue;
            if (bStart) {
                h.pAnimation->ShowFrame(0);
                h.pAnimation->Play(true);
            } else if (bRefreshFrame) {
                h.pAnimation->ShowFrame(std::max(0, h.pAnimation->GetCurrentFrame()));
            }
        }
    }
}

void CZentrix21PromotionGame::PrepareAndStartSpinAnimations(bool bStart, bool bRefreshFrame)
{
    DrawSpinValues();
    const int nWin = m_pStorage ? m_pStorage->GetWinSector() : -1;
    if (nWin < 0 || nWin >= m_nSectorCount) {
        m_spinKeys = SSpinKeys();
        return;
    }
    CKtvStageLock lock(m_pMainStage);
    BuildSpinKeys(m_spinKeys, nWin);
    m_pAwaitedWinHighlight = nullptr;
    if (m_pCurrentGameStageSet && static_cast<size_t>(nWin) < m_pCurrentGameStageSet->vecSectors.size())
        m_pAwaitedWinHighlight = m_pCurrentGameStageSet->vecSectors[size_t(nWin)].highlight.pObject;
    ApplySpinKeys(m_spinKeys, bStart, bRefreshFrame);
    if (bStart)
        m_llSpinSoundId = PlayGameSound("ketra_zentrix21_spin", false, 0, 1.0f, false);
}

} // namespace ketra_zentrix21
