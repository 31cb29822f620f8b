// The elimination scene's won-amount key frames (a shuffled run of amounts before the won one), its closing and
// skipping, its messages and its animations over an orientation change.

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <limits>

#include "framework/animation/IJuggler.h"
#include "framework/app/FrameworkMessageIds.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/displayobj/animations/IAnimation.h"
#include "framework/displayobj/animations/ITweenAnimation.h"
#include "framework/displayobj/text/CTextField.h"
#include "framework/stage/IStage.h"
#include "framework/window/IWindow.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/displayobject/platform/CSpineAnimation.h"
#include "pokerlib/table/module/TableModuleMessageIds.h"
#include "pokerlib/table/mtt/elimination/CMttJpPkoEliminationAnimationScene.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"

namespace ktvpokerlib {

namespace {

using KeyFrames = std::vector<std::shared_ptr<CKtvVariant>>;
// Equals the modulus in the Engine alias; change both together, or the seed rule no longer matches
// the range of the engine's states.
constexpr uint32_t kModulus = 2147483647u;
// A draw list whose shuffles keep ending on the previous value is rearranged by hand after this many tries.
constexpr int kMaxReshuffles = 32;

std::shared_ptr<CKtvVariant> AlphaKey(float fTime, int nAlpha)
{
    auto spKey = std::make_shared<CKtvVariant>();
    spKey->AddToMap("time", CKtvVariant(static_cast<double>(fTime)));
    spKey->AddToMap("alpha", nAlpha);
    spKey->AddToMap("alpha_continuous", CKtvVariant(false));
    return spKey;
}

std::shared_ptr<CKtvVariant> TextKey(float fTime, const TKtvString<char>& strText)
{
    auto spKey = std::make_shared<CKtvVariant>();
    spKey->AddToMap("time", CKtvVariant(static_cast<double>(fTime)));
    spKey->AddToMap("text", CKtvVariant(strText));
    spKey->AddToMap("text_continuous", CKtvVariant(false));
    return spKey;
}

// A uniform random permutation: each position from the first to the second-to-last swaps with one chosen from
// itself to the end.
void Shuffle(std::vector<int64_t>& vecValues, CMttJpPkoEliminationAnimationScene::Engine& engine)
{
    // Testing i + 1 < size() keeps an empty list out of the loop, where size() - 1 would wrap; a
    // single value needs no swap either. The standard library chooses how pick maps engine output
    // to positions, so a fixed seed repeats an order only with the same library.
    for (size_t i = 0; i + 1 < vecValues.size(); ++i) {
        std::uniform_int_distribution<size_t> pick(i, vecValues.size() - 1);
        std::swap(vecValues[i], vecValues[pick(engine)]);
    }
}

void StopAt(libzarn::IAnimation* pAnimation, int nFrame)
{
    if (!pAnimation)
        return;
    pAnimation->Play(false);
    pAnimation->ShowFrame(nFrame);
}

// The −1 for a missing animation is what Resume skips, so a layout without it needs no other mark.
int FrameOf(libzarn::IAnimation* pAnimation) { return pAnimation ? pAnimation->GetCurrentFrame() : -1; }

void Resume(libzarn::IAnimation* pAnimation, int nFrame)
{
    if (!pAnimation || nFrame < 0)
        return;
    pAnimation->ShowFrame(nFrame);
    pAnimation->Play(true);
}

// Frames count from 0, so an animation of 120 frames ends at 119. OnMessage uses this to tell a
// real end from a stop on an earlier frame.
bool AtLastFrame(libzarn::IAnimation* pAnimation)
{
    return pAnimation && pAnimation->GetCurrentFrame() >= pAnimation->GetFrameCount() - 1;
}

} // namespace

uint32_t CMttJpPkoEliminationAnimationScene::SeedFromMicroseconds(uint64_t ullMicroseconds)
{
    // Example: 2147483650 gives 3, while 2147483647 gives 0 and so becomes 1. With an increment of
    // 0 the engine could never leave state 0.
    const uint32_t uSeed = static_cast<uint32_t>(ullMicroseconds & 0xFFFFFFFFu) % kModulus;
    return uSeed == 0 ? 1u : uSeed;
}

uint32_t CMttJpPkoEliminationAnimationScene::NextSeed() const
{
    // A fixed seed wins over the environment variable, which wins over the clock. All three pass
    // the same reduction, so a variable without leading digits reads as 0 and still gives the
    // repeatable seed 1.
    if (m_uFixedSeed != 0)
        return SeedFromMicroseconds(m_uFixedSeed);
    if (const char* pszSeed = std::getenv("KTV_TEST_RANDOM_SEED"))
        return SeedFromMicroseconds(std::strtoul(pszSeed, nullptr, 10));
    const auto micros = std::chrono::duration_cast<std::chrono::microseconds>(
        std::chrono::system_clock::now().time_since_epoch());
    return SeedFromMicroseconds(static_cast<uint64_t>(micros.count()));
}

void CMttJpPkoEliminationAnimationScene::CreateTweensAnimationWinAmount()
{
    __SDisplayObjectsSet__* pSet = m_sets.Current();
    // Without an item or tweens nothing changes, and the key frames of the last call stay in
    // m_varLastKeyFrames.
    if (!pSet || !pSet->pWinAmountTweens || !dbread::IsMap(&m_varElimination) || m_varElimination.AsMap().empty())
        return;
    KeyFrames vecKeys;
    vecKeys.push_back(AlphaKey(0.0f, 0));
    std::vector<int64_t> vecDraw;
    // A missing or empty "draw" is no failure: AddPasses then adds nothing and the won amount
    // appears alone at its time.
    if (const CKtvVariant* pDraw = dbread::Find(m_varElimination, "draw"); dbread::IsVector(pDraw))
        for (const auto& spValue : pDraw->AsVector())
            vecDraw.push_back(dbread::Int64(spValue.get()));
    Engine engine(NextSeed());
    // With the default times the text turns visible at 1999, the amounts run from 2000 to below
    // 7000, the won amount stands from 7000 and alpha returns to 0 at 9000.
    vecKeys.push_back(AlphaKey(m_fTextAppearsTime - 1.0f, 1));
    AddPasses(vecKeys, vecDraw, engine);
    vecKeys.push_back(TextKey(m_fWinAppearsTime, FormatAmount(m_nWinAmount)));
    vecKeys.push_back(AlphaKey(m_fWinDisappearsTime, 0));
    // The eliminated-text animation's frame count, taken as the key frame's time as it is configured.
    if (pSet->pEliminatedText)
        vecKeys.push_back(AlphaKey(static_cast<float>(pSet->pEliminatedText->GetFrameCount()), 0));
    m_varLastKeyFrames = CKtvVariant(vecKeys);
    pSet->pWinAmountTweens->ReplaceTweensFromDef(vecKeys);
}

// Fills the time from m_fTextAppearsTime to m_fWinAppearsTime with passes. Each pass is the whole
// draw in a new order, with one duration for all its values; the last configured duration serves
// every later pass. Durations {100, 200} and three values from 2000 give 2000, 2100, 2200, then
// 2300, 2500, 2700, then 2900 and so on in steps of 200.
void CMttJpPkoEliminationAnimationScene::AddPasses(KeyFrames& vecKeys, const std::vector<int64_t>& vecDraw,
                                                   Engine& engine) const
{
    // No values add no passes: a pass without values would never move the time on.
    if (vecDraw.empty() || m_varWinAmountFrameDurations.GetType() != CKtvVariant::Type::VECTOR)
        return;
    const auto& vecDurations = m_varWinAmountFrameDurations.AsVector();
    // True when two neighbours differ, hence when the values are not all equal. The search for a
    // different value further down relies on it: with equal values it would find nothing to swap.
    const bool bDifferent = std::adjacent_find(vecDraw.begin(), vecDraw.end(), std::not_equal_to<>()) != vecDraw.end();
    float fTime = m_fTextAppearsTime;
    size_t nDuration = 0;
    int64_t llPrevious = -1;
    // The flag marks the first pass, since −1 could also be a value of the draw.
    bool bHavePrevious = false;
    // Room for the key frames that follow the passes.
    const size_t nMaxKeys = MAX_KEY_FRAMES - 3;
    while (fTime < m_fWinAppearsTime && vecKeys.size() < nMaxKeys) {
        const size_t nIndex = std::min(nDuration, vecDurations.empty() ? 0 : vecDurations.size() - 1);
        float fDuration = vecDurations.empty() ? 0.0f : static_cast<float>(dbread::Double(vecDurations[nIndex].get()));
        // Written as a negated comparison so that NaN is caught along with 0 and negative values;
        // these become 100. A positive value below a frame, such as 5, is raised to 16 next.
        if (!(fDuration > 0.0f))
            fDuration = 100.0f;
        fDuration = std::max(fDuration, MIN_FRAME_DURATION_MS);
        ++nDuration;
        std::vector<int64_t> vecCopy = vecDraw;
        Shuffle(vecCopy, engine);
        // Two passes in a row must not end on the same value. With the draw {5, 9} and a pass that
        // ended on 9, the order 5, 9 is shuffled again until 5 comes last.
        for (int nTry = 0; bDifferent && bHavePrevious && vecCopy.back() == llPrevious; ++nTry) {
            if (nTry == kMaxReshuffles) {
                // Bring a different value to the end so that the rule holds without more tries.
                auto it = std::find_if(vecCopy.begin(), vecCopy.end(), [&](int64_t v) { return v != llPrevious; });
                std::iter_swap(it, vecCopy.end() - 1);
                break;
            }
            Shuffle(vecCopy, engine);
        }
        for (int64_t llValue : vecCopy) {
            // Checked again for each value because a long draw can reach the limit in the middle
            // of a pass. The passes stop at 1997 keys, and the caller's last three bring the total
            // to 2000 at most.
            if (vecKeys.size() >= nMaxKeys)
                break;
            vecKeys.push_back(TextKey(fTime, FormatAmount(llValue)));
            // Float precision can swallow the step: at 268435456 neighbouring floats lie 32 apart,
            // so adding 16 rounds back to the same time and the outer loop would not advance.
            const float fNext = fTime + fDuration;
            // A time too large to grow by a frame ends the passes.
            if (!(fNext > fTime)) {
                fTime = m_fWinAppearsTime;
                break;
            }
            fTime = fNext;
            if (fTime >= m_fWinAppearsTime)
                break;
        }
        llPrevious = vecCopy.back();
        bHavePrevious = true;
    }
}

bool CMttJpPkoEliminationAnimationScene::Show(bool bShow)
{
    // Needs a shown scene, so a second close does nothing and posts nothing.
    if (bShow || !m_bShown || !m_pStage)
        return false;
    CKtvStageLock lock(m_pStage);
    // Cleared before anything is stopped, so that OnMessage ignores stop messages that arrive from
    // here on.
    m_bShown = false;
    m_spCloseCall.reset();
    ClearDisplayObjects();
    StopAll(false);
    if (__SDisplayObjectsSet__* pSet = m_sets.Current())
        pSet->spRoot->SetVisible(false);
    // The item's winners reach their seats even when the level-up moment never came.
    PostLevelUpMoment();
    Post(ZRM_KTVPOKERLIB_JPPKO_ELIMINATION_SCENE_CLOSED, CKtvVariant());
    m_varElimination = CKtvVariant();
    return true;
}

// With bRememberFrames the animations halt where they are and their frames are kept for
// OnOrientationChanged; otherwise they go back to frame 0.
void CMttJpPkoEliminationAnimationScene::StopAll(bool bRememberFrames)
{
    __SDisplayObjectsSet__* pSet = m_sets.Current();
    if (!pSet)
        return;
    // The order is that of m_arrSavedFrames, and OnOrientationChanged reads it by the same
    // indices; a change here must be made there too.
    libzarn::IAnimation* arrAnimations[5] = {pSet->spSpine.get(), pSet->pEliminatedText, pSet->pWinAmount,
                                             pSet->pLevelUpDelay, pSet->spScanLines.get()};
    // Read before the loop, which stops the delay animation and would make this false.
    if (bRememberFrames)
        m_bSavedLevelUpDelayPlaying = pSet->pLevelUpDelay && pSet->pLevelUpDelay->IsPlaying();
    for (size_t i = 0; i < 5; ++i) {
        if (bRememberFrames) {
            m_arrSavedFrames[i] = FrameOf(arrAnimations[i]);
            if (arrAnimations[i])
                arrAnimations[i]->Play(false);
        } else {
            StopAt(arrAnimations[i], 0);
        }
    }
}

// The delay's end, a skip and the close can all get here for one item; the flag lets only the
// first of them post.
void CMttJpPkoEliminationAnimationScene::PostLevelUpMoment()
{
    if (m_bLevelUpPosted)
        return;
    m_bLevelUpPosted = true;
    Post(ZRM_KTVPOKERLIB_JPPKO_ELIMINATION_SCENE_DONE, CKtvVariant());
}

void CMttJpPkoEliminationAnimationScene::ArmCloseWithoutSpine()
{
    __SDisplayObjectsSet__* pSet = m_sets.Current();
    libzarn::IWindow* pWindow = m_pStage ? m_pStage->GetWindowDevice() : nullptr;
    libzarn::IJuggler* pJuggler = pWindow ? pWindow->GetJuggler() : nullptr;
    if (!pSet || !pJuggler)
        return;
    // Held weakly so that a pending call does not keep the root alive; if the root is gone by
    // then, the call does nothing.
    std::weak_ptr<libzarn::IDisplayObject> wpRoot = pSet->spRoot;
    // Limits the delay to between 0 and one day, 86400000 ms. With 0.0f as the first argument
    // std::max also turns NaN into 0.
    const long long llDelay = std::clamp<long long>(static_cast<long long>(std::max(0.0f, m_fWinDisappearsTime)), 0,
                                                    24LL * 3600 * 1000);
    // The juggler calls from the render thread: it only posts to the scene's root.
    m_spCloseCall = pJuggler->DelayCall(
        [wpRoot](const CKtvVariant& serial) {
            if (std::shared_ptr<libzarn::IDisplayObject> spRoot = wpRoot.lock())
                spRoot->PostFrameworkMessage(ZRM_KTVPOKERLIB_JPPKO_SCENE_INTERNAL_CLOSE_DUE, serial);
        },
        llDelay, CKtvVariant(static_cast<uint64_t>(m_uItemSerial)));
}

// Returns 0 for a message it consumed and −1 for one it leaves to others. A null sender or a
// hidden scene consumes nothing.
int CMttJpPkoEliminationAnimationScene::OnMessage(libzarn::IDisplayObject* pSender, int nId, const CKtvVariant& payload)
{
    __SDisplayObjectsSet__* pSet = m_sets.Current();
    if (!pSet || !pSender || !m_bShown)
        return -1;
    if (nId == libzarn::ZRM_LCLICK_END && pSender == pSet->spRoot.get()) {
        SkipActivity();
        return 0;
    }
    if (nId == ZRM_KTVPOKERLIB_JPPKO_SCENE_INTERNAL_CLOSE_DUE && pSender == pSet->spRoot.get()) {
        // A call armed for item 4 that arrives while item 5 is shown carries the old serial and
        // must not close item 5; it is still consumed.
        if (dbread::UInt64(&payload) == m_uItemSerial)
            Show(false);
        return 0;
    }
    if (nId != libzarn::ZRM_ANIMATION_STOPPED)
        return -1;
    if (pSet->spSpine && pSender == pSet->spSpine.get()) {
        // A Spine stopped short of its last frame, as SkipActivity does before its jump, leaves
        // the scene open.
        if (AtLastFrame(pSet->spSpine.get()))
            Show(false);
        return 0;
    }
    if (pSet->spLevelUpDelayObject && pSender == pSet->spLevelUpDelayObject.get()) {
        if (AtLastFrame(pSet->pLevelUpDelay)) {
            CKtvStageLock lock(m_pStage);
            PostLevelUpMoment();
        }
        return 0;
    }
    return -1;
}

// The first skip jumps ahead, a later one closes. With m_nNextActivityFrameNo at 200, a click at
// frame 80 moves the animations to 200 and a click at 200 or later closes the scene. Show takes
// the stage lock again under the one held here, so the lock has to allow nesting.
void CMttJpPkoEliminationAnimationScene::SkipActivity()
{
    if (!m_bEnableSkipActivity)
        return;
    CKtvStageLock lock(m_pStage);
    __SDisplayObjectsSet__* pSet = m_sets.Current();
    const int n = m_nNextActivityFrameNo;
    // Without a frame to jump to, or without a playing Spine, there is nothing to skip to and the
    // scene closes at once.
    if (n <= 0 || !pSet || !pSet->spSpine || !pSet->spSpine->IsPlaying()) {
        Show(false);
        return;
    }
    libzarn::IAnimation* pDelay = pSet->pLevelUpDelay;
    if (pSet->spSpine->GetCurrentFrame() >= n) {
        if (pDelay && pDelay->IsPlaying()) {
            pDelay->Play(false);
            PostLevelUpMoment();
        }
        Show(false);
        return;
    }
    for (libzarn::IAnimation* pAnimation :
         {static_cast<libzarn::IAnimation*>(pSet->spSpine.get()), pSet->pEliminatedText, pSet->pWinAmount,
          static_cast<libzarn::IAnimation*>(pSet->spScanLines.get())})
        if (pAnimation) {
            pAnimation->Play(false);
            pAnimation->ShowFrame(n);
            pAnimation->Play(true);
        }
    // The delay is handled apart because its end carries the level-up moment. For a jump to 200, a
    // playing delay of 300 frames goes on from 200, while one of 150 frames has no frame 200, so
    // it stays stopped and the moment is posted here. A delay no longer playing is left alone.
    if (pDelay && pDelay->IsPlaying()) {
        pDelay->Play(false);
        if (pDelay->GetCurrentFrame() < n && n < pDelay->GetFrameCount() - 1) {
            pDelay->ShowFrame(n);
            pDelay->Play(true);
        } else {
            PostLevelUpMoment();
        }
    }
}

void CMttJpPkoEliminationAnimationScene::OnBeforeOrientationChanged(Orientation /*eOrientation*/)
{
    __SDisplayObjectsSet__* pSet = m_sets.Current();
    if (!m_bShown || !pSet)
        return;
    StopAll(true);
    // Emptied first, so that a layout without tweens leaves NONE and OnOrientationChanged does not
    // apply tweens of an earlier change.
    m_varSavedWinAmountTweens = CKtvVariant();
    if (pSet->pWinAmountTweens)
        pSet->pWinAmountTweens->GetOriginalTweensDef(m_varSavedWinAmountTweens);
    ClearDisplayObjects();
    pSet->spRoot->SetVisible(false);
}

void CMttJpPkoEliminationAnimationScene::OnOrientationChanged(Orientation eOrientation, libzarn::IStage* pStage)
{
    // Taken over even while hidden, so that later calls work with the new stage.
    m_pStage = pStage;
    if (!m_bShown || !AssignObjects(pStage, static_cast<int>(eOrientation)))
        return;
    __SDisplayObjectsSet__* pSet = m_sets.Current();
    DisplayData(false);
    // Put in after DisplayData and before the animations resume, so that the run of amounts drawn
    // before the change goes on instead of a new shuffle.
    if (pSet->pWinAmountTweens && m_varSavedWinAmountTweens.GetType() != CKtvVariant::Type::NONE)
        pSet->pWinAmountTweens->ReplaceTweensFromDef(m_varSavedWinAmountTweens);
    Resume(pSet->spSpine.get(), m_arrSavedFrames[0]);
    Resume(pSet->pEliminatedText, m_arrSavedFrames[1]);
    Resume(pSet->pWinAmount, m_arrSavedFrames[2]);
    // A delay that had stopped must stay so; resumed at its last frame it would play again.
    if (m_bSavedLevelUpDelayPlaying)
        Resume(pSet->pLevelUpDelay, m_arrSavedFrames[3]);
    Resume(pSet->spScanLines.get(), m_arrSavedFrames[4]);
    // Shown last, once texts, tweens and frames are in place.
    pSet->spRoot->SetVisible(true);
}

} // namespace ktvpokerlib
