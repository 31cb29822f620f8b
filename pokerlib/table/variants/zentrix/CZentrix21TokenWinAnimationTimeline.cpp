// The token win overlay's spin timeline: a fast phase of random tokens, a slowdown of a few steps ending on the
// won tier, stretched by the slowdown easing, and the hide keys that end the jumbotrons' animations.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>

#include "framework/app/CBoss.h"
#include "framework/assets/CLangLocalizer.h"
#include "framework/base/SColor.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/displayobj/animations/IAnimation.h"
#include "framework/displayobj/animations/ITweenAnimation.h"
#include "framework/displayobj/text/CTextField.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/table/variants/zentrix/CZentrix21TokenWinAnimation.h"

namespace ktvpokerlib {

namespace {

// Gives no value for a key that is null, not a map, or has no finite numeric "time". Callers skip
// such keys instead of treating them as time 0.
std::optional<float> KeyTime(const CKtvVariant* pKey)
{
    const CKtvVariant* pTime = pKey && pKey->GetType() == CKtvVariant::Type::MAP ? dbread::Find(*pKey, "time") : nullptr;
    if (!dbread::IsNumber(pTime))
        return std::nullopt;
    const double dTime = dbread::Double(pTime);
    if (!std::isfinite(dTime))
        return std::nullopt;
    return static_cast<float>(dTime);
}

// Looks only at the last key, so it is the end of the list as long as keys are added in time
// order.
std::optional<float> LastTime(const CZentrix21TokenWinAnimation::KeyList& list)
{
    return list.empty() ? std::nullopt : KeyTime(list.back().get());
}

std::shared_ptr<CKtvVariant> StepGlowKey(float fTime, const CKtvVariant* pColor)
{
    auto spKey = std::make_shared<CKtvVariant>();
    spKey->AddToMap("time", fTime);
    spKey->AddToMap("visible", true);
    spKey->AddToMap("visible_continuous", false);
    spKey->AddToMap("color", pColor ? CKtvVariant(*pColor) : CKtvVariant());
    spKey->AddToMap("color_continuous", false);
    return spKey;
}

std::shared_ptr<CKtvVariant> HideKey(float fTime)
{
    auto spKey = std::make_shared<CKtvVariant>();
    spKey->AddToMap("frame", 11);
    spKey->AddToMap("visible", false);
    spKey->AddToMap("time", fTime);
    return spKey;
}

} // namespace

// A null or non-vector list counts as empty and succeeds. On false, the keys added before the list
// filled up stay in out, and the caller has to drop the build.
bool CZentrix21TokenWinAnimation::AddTweens(const CKtvVariant* pList, float fOffset, KeyList& out)
{
    if (!dbread::IsVector(pList))
        return true;
    for (const std::shared_ptr<CKtvVariant>& spKey : pList->AsVector()) {
        const std::optional<float> fTime = KeyTime(spKey.get());
        if (!fTime)
            continue;
        if (out.size() >= MAX_KEYS_PER_LIST)
            return false;
        // The key is copied because the definitions share it through a pointer and are used again
        // for each step. A key at 40 with an offset of 900 is stored as 940.
        auto spCopy = std::make_shared<CKtvVariant>(*spKey);
        spCopy->AddToMap("time", *fTime + fOffset);
        out.push_back(std::move(spCopy));
    }
    return true;
}

// Stretches a slowdown time by dividing it by a speed that falls as the key lies later in the
// span. Keys near the start barely move and late ones spread out.
void CZentrix21TokenWinAnimation::ApplyRatioToTimeValue(const libzarn::CTweenTransitions::TransitionFunc& fnTransition,
                                                        float fSpan, float fKeyTime, float fSpanAgain, float& fTime)
{
    if (!(fSpanAgain > 0.0f))
        return;
    // With linear easing, a span of 300 and a constant of 100, a key at 150 gives 1 - 250/300 =
    // 0.167, so speed 0.833 and time 180. A key at 300 gives 0.667, so speed 0.333 and time 900.
    const double dX = 1.0 - (static_cast<double>(fSpan) + m_fSlowdownTransitionConstant - fKeyTime) / fSpanAgain;
    const double dEased = fnTransition ? fnTransition(dX) : dX;
    const double dFloor = std::max(static_cast<double>(m_fSlowdownMinSpeed), static_cast<double>(MIN_SPEED_FLOOR));
    // The cap at 1 keeps a key from being pulled earlier, and a non-finite easing result leaves
    // the time as it is.
    double dSpeed = std::isfinite(dEased) ? std::min(1.0, 1.0 - dEased) : 1.0;
    // The floor keeps the divisor above zero. If the speed above came out at 0.1, the default
    // minimum of 0.3 would turn 300 into 1000 instead of 3000.
    dSpeed = std::max(dSpeed, dFloor);
    fTime = static_cast<float>(fTime / dSpeed);
}

// Both bounds are inclusive, so this yields 0 to 3 with equal chance.
int CZentrix21TokenWinAnimation::DrawToken()
{
    return std::uniform_int_distribution<int>(0, TOKEN_COUNT - 1)(m_random);
}

// The last key time of the first coloured list serves as the step for every token. Zero means
// there is no usable step, and callers must reject it before dividing.
float CZentrix21TokenWinAnimation::StepLength() const
{
    const CKtvVariant* pFirst = dbread::At(m_coloredTokenTweenDefinitions, 0);
    if (!dbread::IsVector(pFirst) || pFirst->AsVector().empty())
        return 0.0f;
    return KeyTime(pFirst->AsVector().back().get()).value_or(0.0f);
}

// Lays random tokens one step apart from the end of the intro. fPeak returns the latest end of a
// coloured token, and MergeSlowdown attaches the slowdown there.
void CZentrix21TokenWinAnimation::BuildFastPhase(STimeline& timeline, float fStep, float& fPeak)
{
    // Rounds to the nearest whole step: 1250 with a step of 100 gives floor(13.0) = 13 steps.
    // After an intro of 900 the last one starts at 2100.
    const double dSteps = std::floor(static_cast<double>(m_nSpinDuration) / fStep + 0.5);
    const size_t nSteps = dSteps > 0.0 ? static_cast<size_t>(std::min(dSteps, double(MAX_KEYS_PER_LIST))) : 0;
    float fTime = m_fIntroDuration;
    fPeak = 0.0f;
    bool bRoom = true;
    for (size_t i = 0; i < nSteps && bRoom; ++i) {
        const int nIndex = DrawToken();
        timeline.vecFastTokens.push_back(nIndex);
        if (nIndex < DIAMOND_TOKEN) {
            bRoom = AddTweens(dbread::At(m_coloredTokenTweenDefinitions, nIndex), fTime, timeline.metal);
            fPeak = std::max(fPeak, LastTime(timeline.metal).value_or(fPeak));
        } else {
            // A diamond token uses both jumbotrons: the grey tween on the metal one, and half a
            // step later the coloured tween on the diamond one.
            bRoom = AddTweens(&m_greyTokenTweens, fTime, timeline.metal) &&
                    AddTweens(dbread::At(m_coloredTokenTweenDefinitions, DIAMOND_TOKEN), fTime + fStep / 2,
                              timeline.diamond);
            fPeak = std::max(fPeak, LastTime(timeline.diamond).value_or(fPeak));
        }
        if (timeline.glow.size() >= MAX_KEYS_PER_LIST)
            bRoom = false;
        else
            timeline.glow.push_back(StepGlowKey(fTime, dbread::At(m_tierGlowColors, nIndex)));
        fTime += fStep;
    }
    timeline.bOverflow = timeline.bOverflow || !bRoom;
}

// Builds the slowdown in its own timeline starting at 0, because the easing works on times
// measured from the start of the slowdown.
void CZentrix21TokenWinAnimation::BuildSlowdown(STimeline& slow, float fStep)
{
    const uint64_t ullSteps = std::min<uint64_t>(m_ullNumberOfSlowdownColorIterations, MAX_KEYS_PER_LIST);
    float fTime = 0.0f;
    bool bRoom = true;
    for (uint64_t k = 0; k < ullSteps && bRoom; ++k) {
        const bool bLast = k + 1 == ullSteps;
        // Only the last step is fixed to the won tier. With the default of 3 there are two random
        // tokens and then the winner.
        const int nIndex = bLast ? m_nTier : DrawToken();
        slow.vecSlowTokens.push_back(nIndex);
        if (nIndex == DIAMOND_TOKEN)
            bRoom = AddTweens(&m_greyTokenTweens, fTime, slow.metal) &&
                    AddTweens(dbread::At(m_coloredTokenTweenDefinitions, DIAMOND_TOKEN), fTime + fStep / 2,
                              slow.diamond);
        else
            bRoom = AddTweens(dbread::At(m_coloredTokenTweenDefinitions, nIndex), fTime, slow.metal);
        if (!bLast) {
            if (slow.glow.size() >= MAX_KEYS_PER_LIST)
                bRoom = false;
            else
                slow.glow.push_back(StepGlowKey(fTime, dbread::At(m_tierGlowColors, nIndex)));
        } else {
            // Marks where the win glow begins, so that the recolouring below leaves the glow keys
            // of the earlier steps in their own token's colour.
            const size_t nFirstWinKey = slow.glow.size();
            bRoom = bRoom && AddTweens(&m_glowWinAnimationTweens, fTime, slow.glow) &&
                    AddTweens(&m_tierWinTextAnimationTweens, fTime, slow.tierText);
            for (size_t i = nFirstWinKey; i < slow.glow.size(); ++i) {
                // Keys that carry no colour in the definitions stay without one.
                if (!dbread::Find(*slow.glow[i], "color"))
                    continue;
                const CKtvVariant* pColor = dbread::At(m_tierGlowColors, static_cast<size_t>(m_nTier));
                slow.glow[i]->AddToMap("color", pColor ? CKtvVariant(*pColor) : CKtvVariant());
                slow.glow[i]->AddToMap("color_continuous", false);
            }
        }
        fTime += fStep;
    }
    slow.bOverflow = !bRoom;
}

// Appends the eased slowdown to the fast phase. With a peak of 2200, a step of 100 and three
// steps, the base is 2100 and the span 300; with linear easing, a key at 300 becomes 900 and lands
// at 3000.
void CZentrix21TokenWinAnimation::MergeSlowdown(STimeline& timeline, const STimeline& slow, float fStep, float fPeak)
{
    const float fSpan = static_cast<float>(slow.vecSlowTokens.size()) * fStep;
    // The cut is the later end of the two jumbotron lists, which can lie past fPeak because grey
    // keys do not count towards the peak.
    float fCut = LastTime(timeline.metal).value_or(fPeak);
    if (const std::optional<float> fDiamond = LastTime(timeline.diamond); fDiamond && *fDiamond > fCut)
        fCut = *fDiamond;
    // Starting one step before the peak makes the first slow step overlap the last fast one.
    const float fBase = fPeak - fStep;
    libzarn::CTweenTransitions::TransitionFunc fnTransition =
        m_strSlowdownTransition.empty() ? nullptr : libzarn::CTweenTransitions::GetTransition(m_strSlowdownTransition);
    if (!fnTransition)
        fnTransition = libzarn::CTweenTransitions::GetTransition(libzarn::CTweenTransitions::LINEAR);
    const KeyList* pSources[] = {&slow.metal, &slow.diamond, &slow.glow, &slow.tierText};
    KeyList* pTargets[] = {&timeline.metal, &timeline.diamond, &timeline.glow, &timeline.tierText};
    for (int nList = 0; nList < 4; ++nList) {
        const KeyList& source = *pSources[nList];
        KeyList& target = *pTargets[nList];
        for (size_t i = 0; i < source.size(); ++i) {
            const std::optional<float> fKeyTime = KeyTime(source[i].get());
            if (!fKeyTime)
                continue;
            float fTime = *fKeyTime;
            ApplyRatioToTimeValue(fnTransition, fSpan, *fKeyTime, fSpan, fTime);
            fTime += fBase;
            // Drops slow keys that would fall among the fast ones. In the example above, keys at 0
            // and 100 map to 2100 and 2200 and are dropped at a cut of 2200.
            if (!(fTime > fCut))
                continue;
            // Reserves two places, as a winner's last key is followed by its hide key.
            if (target.size() + 2 > MAX_KEYS_PER_LIST) {
                timeline.bOverflow = true;
                return;
            }
            auto spKey = std::make_shared<CKtvVariant>(*source[i]);
            spKey->AddToMap("time", fTime);
            const bool bLastKey = i + 1 == source.size();
            // Tiers 0 to 2 finish on the metal jumbotron and tier 3 on the diamond one.
            const bool bWinnerHere = (nList == 0 && m_nTier != DIAMOND_TOKEN) || (nList == 1 && m_nTier == DIAMOND_TOKEN);
            if (bLastKey && nList == 1 && bWinnerHere)
                spKey->AddToMap("visible", true);
            target.push_back(std::move(spKey));
            // Keeps the winning token up for the configured time: a last key at 3000 with the
            // default of 1000 hides it at 4000.
            if (bLastKey && bWinnerHere)
                target.push_back(HideKey(fTime + m_fTimeShowWinningToken));
        }
    }
}

bool CZentrix21TokenWinAnimation::BuildTimeline(STimeline& timeline)
{
    // Drawn once and then kept, so a rebuild after an orientation change has the same number of
    // fast steps. The draw needs min <= max, which ReadVariables ensures.
    if (m_nSpinDuration == -1)
        m_nSpinDuration = std::uniform_int_distribution<int32_t>(m_nTimeMinSpinLimit, m_nTimeMaxSpinLimit)(m_random);
    const float fStep = StepLength();
    if (!(fStep > 0.0f))
        return false;
    float fPeak = 0.0f;
    BuildFastPhase(timeline, fStep, fPeak);
    STimeline slow;
    BuildSlowdown(slow, fStep);
    timeline.vecSlowTokens = slow.vecSlowTokens;
    // Checked before merging, so a slowdown that was cut short is never appended.
    if (timeline.bOverflow || slow.bOverflow)
        return false;
    MergeSlowdown(timeline, slow, fStep, fPeak);
    return !timeline.bOverflow;
}

void CZentrix21TokenWinAnimation::InstallTimeline(const STimeline& timeline)
{
    const KeyList* pLists[] = {&timeline.metal, &timeline.diamond, &timeline.glow, &timeline.tierText};
    for (int i = 0; i < 4; ++i) {
        CTweenAnimatedHelperObject* pObject = Animation(i);
        if (!pLists[i]->empty() && pObject->pTweenAnimation) {
            // Stops a running animation before its tweens are exchanged.
            if (pObject->pAnimation)
                pObject->pAnimation->Play(false);
            pObject->pTweenAnimation->ReplaceTweensFromDef(*pLists[i]);
        }
    }
}

// Looks the text up under the prefix followed by the tier number, so a prefix of "prize" and tier
// 2 give "prize2". Without a localizer the key itself is shown.
void CZentrix21TokenWinAnimation::UpdateTierText()
{
    libzarn::CTextField* pText = m_pSet ? m_pSet->pTierText : nullptr;
    if (!pText || m_nTier < 0)
        return;
    char szKey[512] = "";
    std::snprintf(szKey, sizeof(szKey), "%s%d", m_strTierPrizeTextLangIdPrefix.c_str(), m_nTier);
    libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance();
    libzarn::CLangLocalizer* pLocalizer =
        pBoss ? pBoss->GetLangLocalizer(libzarn::CBoss::DEFAULT_LANGUAGE_LOCALIZER_ID) : nullptr;
    pText->SetText(pLocalizer ? pLocalizer->GetText(szKey, true) : TKtvString<char>(szKey));
    if (const CKtvVariant* pColor = dbread::At(m_tierPrizeTextColors, static_cast<size_t>(m_nTier)))
        pText->SetColor(libzarn::SColor(dbread::UInt(pColor)));
}

// False leaves the installed tweens untouched, since installing comes after the build has
// succeeded.
bool CZentrix21TokenWinAnimation::PrepareAndStartJumbotronSpinAnimations(bool bStart)
{
    if (m_nTier < 0 || !m_pSet)
        return false;
    STimeline timeline;
    const bool bBuilt = BuildTimeline(timeline);
    // Stored before the result is tested, so after a refusal GetLastTimeline returns the partly
    // built lists.
    m_lastTimeline = timeline;
    if (!bBuilt)
        return false;
    InstallTimeline(timeline);
    UpdateTierText();
    // Without bStart the caller restores frames and playback itself.
    if (!bStart)
        return true;
    for (int i = 0; i < 4; ++i) {
        CTweenAnimatedHelperObject& object = *Animation(i);
        if (object.pObject)
            object.pObject->SetVisible(true);
        if (object.pAnimation) {
            object.pAnimation->ShowFrame(0);
            object.pAnimation->Play(true);
        }
    }
    return true;
}

} // namespace ktvpokerlib
