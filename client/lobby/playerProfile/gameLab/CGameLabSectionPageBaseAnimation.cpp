// The page base's page-change animations: the ratio-range lists read from the base configuration, the progress of
// a change over them, the started and finished notices with their sounds, and the twelve channels.

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "client/lobby/playerProfile/gameLab/CGameLabSectionPageBase.h"
#include "framework/animation/CTweenTransitions.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/displayobj/animations/IAnimation.h"
#include "framework/stage/IStage.h"
#include "pokerlib/db/DBValueReaders.h"

namespace dbread = ktvpokerlib::dbread;

namespace {

// Progress of the step that both started handlers run at once. It lies just above zero, so a range
// starting at 0 sets its opening state immediately, while a range that starts later is normally
// untouched until progress reaches it.
constexpr float FIRST_PROGRESS = 0.0001f;

// A ratio that may be anything an easing returned, as a value in [0, 1].
float Unit(float value)
{
    // The NaN test comes first because std::clamp hands a NaN back unchanged.
    return std::isnan(value) ? 0.0f : std::clamp(value, 0.0f, 1.0f);
}

// The result is never empty: an empty lookup falls back to the linear entry and then to the Linear
// function itself. RunRanges relies on this and calls the easing without a check.
std::function<double(double)> TransitionByName(const CKtvVariant* pName)
{
    std::function<double(double)> fn;
    if (pName && pName->GetType() == CKtvVariant::Type::STRING)
        fn = libzarn::CTweenTransitions::GetTransition(pName->AsString());
    if (!fn)
        fn = libzarn::CTweenTransitions::GetTransition(libzarn::CTweenTransitions::LINEAR);
    if (!fn)
        fn = &libzarn::CTweenTransitions::Linear;
    return fn;
}

} // namespace

// Appends to the lists without clearing them, so reading twice into the same ranges doubles the
// records. A malformed entry is skipped alone and the rest still load. Data order is kept and
// matters: when two records drive one channel in the same step, the later one wins.
void CGameLabSectionPageBase::ReadAnimationRatioRanges(const CKtvVariant& variant, RatioRanges& ranges)
{
    for (int nOrientation : {1, 2}) {
        const CKtvVariant* pSide = dbread::Find(variant, nOrientation == 1 ? "portrait" : "landscape");
        std::vector<__SAnimationRatioRangeRecord__>& records = ranges[OrientationIndex(nOrientation)];
        for (size_t n = 0; n < dbread::VectorSize(pSide); ++n) {
            const CKtvVariant* pEntry = dbread::At(*pSide, n);
            if (!dbread::IsMap(pEntry))
                continue;
            const CKtvVariant* pChannel = dbread::Find(*pEntry, "channel");
            const CKtvVariant* pRange = dbread::Find(*pEntry, "range");
            // The upper bound only protects the narrowing to int32_t. A channel number above the
            // known ones is stored too, and the base AnimateChannelByRatioPageChange then does
            // nothing with it.
            if (!dbread::IsNumber(pChannel) || dbread::Int64(pChannel) < 0 || dbread::Int64(pChannel) > INT32_MAX ||
                dbread::VectorSize(pRange) != 2)
                continue;
            const CKtvVariant* pStart = dbread::At(*pRange, 0);
            const CKtvVariant* pEnd = dbread::At(*pRange, 1);
            if (!dbread::IsNumber(pStart) || !dbread::IsNumber(pEnd))
                continue;
            const float fStart = static_cast<float>(dbread::Double(pStart));
            const float fEnd = static_cast<float>(dbread::Double(pEnd));
            // Written so that a NaN fails it.
            if (!(fEnd <= 1.0f && fEnd > fStart && fStart >= 0.0f))
                continue;
            __SAnimationRatioRangeRecord__ record;
            record.nChannel = static_cast<int32_t>(dbread::Int64(pChannel));
            record.fRangeStart = fStart;
            record.fRangeEnd = fEnd;
            record.fRangeLength = fEnd - fStart;
            record.dInverseLength = 1.0 / static_cast<double>(record.fRangeLength);
            record.bReverseRatio = dbread::Bool(dbread::Find(*pEntry, "reverseRatio"));
            if (const CKtvVariant* pValue = dbread::Find(*pEntry, "value")) {
                record.value.CopyFrom(*pValue);
                if (pValue->GetType() == CKtvVariant::Type::FLOAT || pValue->GetType() == CKtvVariant::Type::DOUBLE)
                    record.dNumericValue = dbread::Double(pValue);
            }
            record.fnTransition = TransitionByName(dbread::Find(*pEntry, "transition"));
            // target() returns null unless the wrapper holds exactly a plain function pointer;
            // pfnTransition then stays null and RunRanges goes through the wrapper. The function
            // pointer is copied out, so moving the record afterwards does not invalidate it.
            if (auto* ppfn = record.fnTransition.target<double (*)(double)>())
                record.pfnTransition = *ppfn;
            records.push_back(std::move(record));
        }
    }
}

// The cache is keyed by the addresses of the two current sets. An object replaced inside the same
// set is not noticed by that comparison, so this must run again after such a replacement.
void CGameLabSectionPageBase::RefreshChannelTargets()
{
    m_channelTargets.pBaseSet = m_pBaseSet;
    m_channelTargets.pBookmarkSet = m_pBookmarkSet;
    // Clearing before the early return leaves no pointers from earlier sets. The corners animation
    // and slide entries stay null on purpose, which sends those channels to AnimateMovingChannel.
    m_channelTargets.apTargets.fill(nullptr);
    if (!m_pBaseSet)
        return;
    auto& apTargets = m_channelTargets.apTargets;
    apTargets[CHANNEL_MAIN_BACKGROUND] = m_pBaseSet->pMainBackground;
    apTargets[CHANNEL_CONTENT] = m_pBaseSet->pContainerContentInjection;
    apTargets[CHANNEL_TITLE] = m_pBaseSet->pContainerPageTitle;
    apTargets[CHANNEL_DECORATIVE_TITLE] = m_pBaseSet->pContainerDecorativePageTitle;
    apTargets[CHANNEL_INFO_BUTTON] = m_pBaseSet->pButtonInfo;
    apTargets[CHANNEL_LOCKED_STATE] = m_pBaseSet->pContainerLockedStateDefault;
    apTargets[CHANNEL_CORNERS] = m_pBaseSet->pContainerDecorationCorners;
    apTargets[CHANNEL_PAGE] = m_pBaseSet->pRoot;
    apTargets[CHANNEL_BOOKMARK] = m_pBookmarkSet ? m_pBookmarkSet->pRoot : nullptr;
    apTargets[CHANNEL_FAKE_BACKGROUND] = m_pBaseSet->pFakeBackground;
}

// Applies one progress step to the current orientation's records. The previous progress tells
// which ranges were completed since the last step, so it is replaced only after the loop and every
// record compares against the same value.
void CGameLabSectionPageBase::RunRanges(eRangeList eList, bool forward, float progress)
{
    const float fLast = m_fLastProgress;
    for (const __SAnimationRatioRangeRecord__& record : m_ranges[eList][m_nCurrentOrientationIndex]) {
        // A step may jump past a range's end, so the final state is applied explicitly. With range
        // 0.2 to 0.5, going from 0.1 or 0.4 to 0.6 sends ratio 1, and the next step from 0.6 sends
        // nothing.
        if (fLast <= record.fRangeEnd && progress > record.fRangeEnd) {
            AnimateChannelByRatioPageChange(record, forward, 1.0f);
        } else if (record.fRangeStart <= progress && progress <= record.fRangeEnd) {
            // Maps progress to the range's own 0 to 1 before easing: 0.35 in the range 0.2 to 0.5
            // becomes about 0.5.
            const double dLocal = static_cast<double>(progress - record.fRangeStart) * record.dInverseLength;
            const double dEased = record.pfnTransition ? record.pfnTransition(dLocal) : record.fnTransition(dLocal);
            AnimateChannelByRatioPageChange(record, forward, static_cast<float>(dEased));
        }
    }
    m_fLastProgress = progress;
}

// Must run before the first step of a change, because the main background channel overwrites the
// very alpha saved here. The fake background becomes visible at alpha 0, so it shows nothing until
// its channel raises it.
void CGameLabSectionPageBase::PrepareChange()
{
    if (m_pBaseSet && m_pBaseSet->pMainBackground)
        m_fSavedMainBackgroundAlpha = m_pBaseSet->pMainBackground->GetAlpha();
    if (m_pBaseSet && m_pBaseSet->pFakeBackground) {
        m_pBaseSet->pFakeBackground->SetAlpha(0.0f);
        m_pBaseSet->pFakeBackground->SetVisible(true);
    }
    m_fLastProgress = 0.0f;
}

void CGameLabSectionPageBase::OnAnimationStartedPageChangeByBookmarkTouch(bool becomesVisible, bool forward)
{
    PlaySound(SOUND_SWITCH_START);
    PrepareChange();
    OnAnimationProgressPageChangeByBookmarkTouch(becomesVisible, forward, false, FIRST_PROGRESS);
}

void CGameLabSectionPageBase::OnAnimationProgressPageChangeByBookmarkTouch(bool becomesVisible, bool forward,
                                                                           bool intermediate, float progress)
{
    // The intermediate flag takes precedence over becomesVisible.
    const eRangeList eList =
        intermediate ? LIST_INTERMEDIATE : (becomesVisible ? LIST_BOOKMARK_TOUCH_VISIBLE : LIST_BOOKMARK_TOUCH_HIDES);
    RunRanges(eList, forward, progress);
    // An intermediate pass can be followed by another pass without PrepareChange. Were the last
    // progress left at 1, the completion branch in RunRanges would miss ranges ending below 1.
    if (intermediate && progress >= 1.0f) {
        m_fLastProgress = 0.0f;
        PlaySound(SOUND_SWITCHING);
    }
}

void CGameLabSectionPageBase::OnAnimationFinishedPageChangeByBookmarkTouch(bool, bool)
{
    PlaySound(SOUND_SWITCH_END);
    if (m_pBaseSet && m_pBaseSet->pFakeBackground)
        m_pBaseSet->pFakeBackground->SetVisible(false);
    m_fLastProgress = 0.0f;
}

void CGameLabSectionPageBase::OnAnimationStartedPageChangeBySwipe(bool becomesVisible, bool forward)
{
    PrepareChange();
    // Only the page that becomes visible plays this sound; a page being hidden starts silently.
    if (becomesVisible)
        PlaySound(SOUND_SWITCHING);
    OnAnimationProgressPageChangeBySwipe(becomesVisible, forward, FIRST_PROGRESS);
}

void CGameLabSectionPageBase::OnAnimationProgressPageChangeBySwipe(bool becomesVisible, bool forward, float progress)
{
    RunRanges(becomesVisible ? LIST_SWIPE_VISIBLE : LIST_SWIPE_HIDES, forward, progress);
}

// The last progress keeps its final value here; PrepareChange zeroes it when the next change
// starts.
void CGameLabSectionPageBase::OnAnimationFinishedPageChangeBySwipe(bool, bool)
{
    PlaySound(SOUND_SWITCH_END);
    if (m_pBaseSet && m_pBaseSet->pFakeBackground)
        m_pBaseSet->pFakeBackground->SetVisible(false);
}

void CGameLabSectionPageBase::AnimateChannelByRatioPageChange(const __SAnimationRatioRangeRecord__& record,
                                                              bool forward, float ratio)
{
    if (!m_pBaseSet)
        return;
    // Reversal comes before clamping: an easing that overshoots to 1.2 reverses to -0.2 and ends
    // as 0.
    const float r = Unit(record.bReverseRatio ? 1.0f - ratio : ratio);
    // The alpha channels straight to their objects, looked up once for the current sets; a null object is skipped.
    if (m_channelTargets.pBaseSet != m_pBaseSet || m_channelTargets.pBookmarkSet != m_pBookmarkSet)
        RefreshChannelTargets();
    // A negative channel, such as the record's default -1, becomes a huge index and fails the size
    // test below.
    const auto nChannel = static_cast<size_t>(record.nChannel);
    libzarn::IDisplayObject* pTarget =
        nChannel < m_channelTargets.apTargets.size() ? m_channelTargets.apTargets[nChannel] : nullptr;
    if (pTarget) {
        // Both backgrounds treat the alpha saved at the start as their ceiling: a saved 0.6 with r
        // 0.5 gives 0.3.
        const float fAlpha = nChannel == CHANNEL_MAIN_BACKGROUND || nChannel == CHANNEL_FAKE_BACKGROUND
                                 ? Unit(r * m_fSavedMainBackgroundAlpha)
                                 : r;
        pTarget->SetAlpha(fAlpha);
    } else if (nChannel == CHANNEL_CORNERS_ANIMATION || nChannel == CHANNEL_FAKE_BACKGROUND_SLIDE) {
        // Receives the raw ratio besides r, because the slide ignores the reverse flag and may
        // follow an easing beyond 0 to 1.
        AnimateMovingChannel(record, forward, ratio, r);
    }
}

// The corners' frame by r, or the fake background's slide by the ratio and the record's factor.
void CGameLabSectionPageBase::AnimateMovingChannel(const __SAnimationRatioRangeRecord__& record, bool forward,
                                                   float ratio, float r)
{
    // The caller has already checked that the base set is not null.
    const __SDisplayBasePageObjectsSet__& set = *m_pBaseSet;
    if (record.nChannel == CHANNEL_CORNERS_ANIMATION) {
        if (libzarn::IAnimation* pAnimation = set.pAnimationDecorationCorners) {
            const int nFrames = pAnimation->GetFrameCount();
            // With 30 frames, r 0.5 shows frame 15, and r 1 would give 30, so it is held at the
            // last index, 29.
            if (nFrames > 0)
                pAnimation->ShowFrame(std::min(nFrames - 1, static_cast<int>(std::trunc(r * static_cast<float>(nFrames)))));
        }
        return;
    }
    libzarn::IDisplayObject* pMain = set.pMainBackground;
    libzarn::IDisplayObject* pFake = set.pFakeBackground;
    // A value that is no float or double moves nothing (a NaN factor from data moves nothing either).
    if (!pMain || !pFake || !m_pStage || std::isnan(record.dNumericValue))
        return;
    const double dWidth = static_cast<double>(m_pStage->GetWidth());
    // With width 1000, ratio 0.5 and factor 0.5 the offset is 250. A main background at 20 then
    // puts the fake one at 270, or at -270 when going forward.
    double dOffset = dWidth * static_cast<double>(ratio) * record.dNumericValue;
    // A value from data may be anything: the offset stays a number within a few stage widths.
    const double dLimit = std::abs(dWidth) * MAX_SLIDE_STAGE_WIDTHS;
    // Within the limits (whole numbers) the conversion below truncates it toward zero.
    dOffset = std::isnan(dOffset) ? 0.0 : std::clamp(dOffset, -dLimit, dLimit);
    // The sum is done in 64 bits so that adding the position cannot overflow. The limits are
    // symmetric so that the negated value also fits an int.
    const int64_t x = std::clamp<int64_t>(static_cast<int64_t>(dOffset) + pMain->GetPosX(), -INT32_MAX, INT32_MAX);
    pFake->SetPosX(static_cast<int>(forward ? -x : x));
}
