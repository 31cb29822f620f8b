// The page base's page-change animations: the ratio-range lists read from the configuration, their progress over
// a change and the channels they drive.

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "client/lobby/welcome/CTalvekWelcomeScreenPageBase.h"
#include "framework/animation/CTweenTransitions.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/stage/IStage.h"
#include "pokerlib/db/DBValueReaders.h"

namespace dbread = ktvpokerlib::dbread;

namespace {

// An alpha from a ratio that may be anything a transition returned.
float UnitAlpha(float value)
{
    // The NaN test comes first because std::clamp would hand a NaN back unchanged. A transition
    // that overshoots to 1.2 gives 1, and -0.1 gives 0.
    return std::isnan(value) ? 0.0f : std::clamp(value, 0.0f, 1.0f);
}

} // namespace

void CTalvekWelcomeScreenPageBase::ReadAnimationRatioRanges(const CKtvVariant& list, RatioRanges& ranges)
{
    // Valid records are appended to what ranges already holds, in the order of the list. A
    // malformed element is skipped alone and does not drop its neighbours.
    for (int nOrientation : {1, 2}) {
        const CKtvVariant* pSide = dbread::Find(list, nOrientation == 1 ? "portrait" : "landscape");
        if (!dbread::IsVector(pSide))
            continue;
        std::vector<SAnimationRatioRangeRecord>& records = ranges[OrientationIndex(nOrientation)];
        for (const auto& spElement : pSide->AsVector()) {
            if (!spElement || !dbread::IsMap(spElement.get()))
                continue;
            const CKtvVariant& element = *spElement;
            const CKtvVariant* pChannel = dbread::Find(element, "channel");
            const CKtvVariant* pRange = dbread::Find(element, "range");
            // The upper bound keeps the later cast to int32_t exact. Channel numbers that no case
            // handles are accepted here and ignored when animating.
            if (!dbread::IsNumber(pChannel) || dbread::Int64(pChannel) < 0 || dbread::Int64(pChannel) > INT32_MAX ||
                dbread::VectorSize(pRange) != 2)
                continue;
            const CKtvVariant* pStart = dbread::At(*pRange, 0);
            const CKtvVariant* pEnd = dbread::At(*pRange, 1);
            if (!dbread::IsNumber(pStart) || !dbread::IsNumber(pEnd))
                continue;
            const float fStart = static_cast<float>(dbread::Double(pStart));
            const float fEnd = static_cast<float>(dbread::Double(pEnd));
            // Written as a negated condition so that a NaN bound fails too. The strict start < end
            // keeps fRangeLength above zero, which RunRanges divides by: 0.2 to 0.6 is kept, 0.5
            // to 0.5 is skipped.
            if (!(fStart >= 0.0f && fStart < fEnd && fEnd <= 1.0f))
                continue;
            SAnimationRatioRangeRecord record;
            record.nChannel = static_cast<int32_t>(dbread::Int64(pChannel));
            record.fRangeStart = fStart;
            record.fRangeEnd = fEnd;
            record.fRangeLength = fEnd - fStart;
            record.bReverseRatio = dbread::Bool(dbread::Find(element, "reverseRatio"));
            if (const CKtvVariant* pValue = dbread::Find(element, "value"))
                record.value.CopyFrom(*pValue);
            const CKtvVariant* pTransition = dbread::Find(element, "transition");
            if (pTransition && pTransition->GetType() == CKtvVariant::Type::STRING)
                record.fnTransition = libzarn::CTweenTransitions::GetTransition(pTransition->AsString());
            // The fallbacks go from the named transition to the linear one by name and then to the
            // function itself, so fnTransition is never empty and RunRanges can call it unchecked.
            if (!record.fnTransition)
                record.fnTransition = libzarn::CTweenTransitions::GetTransition(libzarn::CTweenTransitions::LINEAR);
            if (!record.fnTransition)
                record.fnTransition = &libzarn::CTweenTransitions::Linear;
            records.push_back(std::move(record));
        }
    }
}

void CTalvekWelcomeScreenPageBase::StartChange(bool forward, bool bookmarkTouch, bool becomesVisible)
{
    // The alpha is saved before the first step below, which may already change it; both background
    // alpha channels scale by this value.
    if (m_pPageSet && m_pPageSet->spMainBackground)
        m_fSavedBackgroundAlpha = m_pPageSet->spMainBackground->GetAlpha();
    if (m_pPageSet && m_pPageSet->spFakeBackground) {
        // Visible but fully transparent, so the fake background appears only as far as the ranges
        // fade it in.
        m_pPageSet->spFakeBackground->SetAlpha(0.0f);
        m_pPageSet->spFakeBackground->SetVisible(true);
    }
    // Has to be reset before the first step, as RunRanges compares against it to find ranges that
    // were just passed.
    m_fLastRatio = 0.0f;
    // The first step applies the ranges that start at 0 right away. It goes through the virtual
    // progress methods, so overrides see it like any other step.
    constexpr float FIRST_RATIO = 0.0001f;
    if (bookmarkTouch)
        OnAnimationProgressPageChangeByBookmarkTouch(becomesVisible, forward, false, FIRST_RATIO);
    else
        OnAnimationProgressPageChangeBySwipe(becomesVisible, forward, FIRST_RATIO);
}

void CTalvekWelcomeScreenPageBase::RunRanges(eRangeList eList, bool forward, float ratio)
{
    const float fLast = m_fLastRatio;
    for (const SAnimationRatioRangeRecord& record : m_ranges[eList][OrientationIndex(DeviceOrientation())]) {
        // A step can jump past the end of a range, so the record is finished once with exactly 1.
        // For 0.2 to 0.6, a step from 0.55 to 0.7 gives that final call, and the next one to 0.9
        // leaves the record alone because the last ratio is already beyond 0.6.
        if (fLast <= record.fRangeEnd && ratio > record.fRangeEnd) {
            AnimateChannelByRatioPageChange(record, forward, 1.0f);
        } else if (record.fRangeStart <= ratio && ratio <= record.fRangeEnd) {
            // Progress within the range: for 0.2 to 0.6, a ratio of 0.3 gives 0.1 / 0.4 = 0.25,
            // which then goes through the transition.
            const float fLocal = (ratio - record.fRangeStart) / record.fRangeLength;
            AnimateChannelByRatioPageChange(record, forward,
                                            static_cast<float>(record.fnTransition(static_cast<double>(fLocal))));
        }
    }
    // A finished intermediate run rewinds to 0; with 1 kept, the next run could not finish ranges
    // that end before 1 when a step jumps over them.
    m_fLastRatio = (eList == LIST_INTERMEDIATE && ratio >= 1.0f) ? 0.0f : ratio;
}

void CTalvekWelcomeScreenPageBase::OnAnimationStartedPageChangeByBookmarkTouch(bool becomesVisible, bool forward)
{
    StartChange(forward, true, becomesVisible);
}

void CTalvekWelcomeScreenPageBase::OnAnimationProgressPageChangeByBookmarkTouch(bool becomesVisible, bool forward,
                                                                                bool intermediate, float ratio)
{
    // The intermediate flag wins: becomesVisible is looked at only when it is false.
    RunRanges(intermediate ? LIST_INTERMEDIATE : (becomesVisible ? LIST_BOOKMARK_TOUCH_VISIBLE : LIST_BOOKMARK_TOUCH_HIDES),
              forward, ratio);
}

void CTalvekWelcomeScreenPageBase::OnAnimationFinishedPageChangeByBookmarkTouch(bool, bool)
{
    if (m_pPageSet && m_pPageSet->spFakeBackground)
        m_pPageSet->spFakeBackground->SetVisible(false);
    m_fLastRatio = 0.0f;
}

void CTalvekWelcomeScreenPageBase::OnAnimationStartedPageChangeBySwipe(bool becomesVisible, bool forward)
{
    StartChange(forward, false, becomesVisible);
}

void CTalvekWelcomeScreenPageBase::OnAnimationProgressPageChangeBySwipe(bool becomesVisible, bool forward, float ratio)
{
    RunRanges(becomesVisible ? LIST_SWIPE_VISIBLE : LIST_SWIPE_HIDES, forward, ratio);
}

void CTalvekWelcomeScreenPageBase::OnAnimationFinishedPageChangeBySwipe(bool, bool)
{
    if (m_pPageSet && m_pPageSet->spFakeBackground)
        m_pPageSet->spFakeBackground->SetVisible(false);
}

void CTalvekWelcomeScreenPageBase::AnimateChannelByRatioPageChange(const SAnimationRatioRangeRecord& record, bool forward,
                                                                   float ratio)
{
    // Reversing turns 0.25 into 0.75. Only the alpha channels use this value; the slide works from
    // the plain ratio, so bReverseRatio has no effect there.
    const float a = UnitAlpha(record.bReverseRatio ? 1.0f - ratio : ratio);
    libzarn::IDisplayObject* pMain = m_pPageSet ? m_pPageSet->spMainBackground.get() : nullptr;
    libzarn::IDisplayObject* pFake = m_pPageSet ? m_pPageSet->spFakeBackground.get() : nullptr;
    libzarn::IDisplayObject* pTarget = nullptr;
    float fAlpha = a;
    switch (record.nChannel) {
    case CHANNEL_MAIN_BACKGROUND_ALPHA:
        pTarget = pMain;
        // Scaled so that the full ratio returns the background to the alpha it had at the start: a
        // saved 0.8 at half way gives 0.4.
        fAlpha = a * m_fSavedBackgroundAlpha;
        break;
    case CHANNEL_CLOSE_BUTTON_ALPHA:
        pTarget = m_pPageSet ? m_pPageSet->spCloseButton.get() : nullptr;
        break;
    case CHANNEL_PAGE_ALPHA:
        pTarget = m_pPageSet ? m_pPageSet->spRoot.get() : nullptr;
        break;
    case CHANNEL_BOOKMARK_ALPHA:
        pTarget = m_pBookmarkSet ? m_pBookmarkSet->spRoot.get() : nullptr;
        break;
    case CHANNEL_FAKE_BACKGROUND_ALPHA:
        pTarget = pFake;
        fAlpha = a * m_fSavedBackgroundAlpha;
        break;
    case CHANNEL_FAKE_BACKGROUND_SLIDE: {
        const CKtvVariant::Type eType = record.value.GetType();
        // The slide needs both backgrounds and a stage, and its value must be stored as a float or
        // double; a value of an integer type is ignored.
        if (!pMain || !pFake || !m_pStage ||
            (eType != CKtvVariant::Type::FLOAT && eType != CKtvVariant::Type::DOUBLE))
            return;
        const double dWidth = static_cast<double>(m_pStage->GetWidth());
        // The value counts in stage widths: a width of 1000, a ratio of 0.25 and a value of -1.0
        // give -250. With the main background at 0, the fake one goes to 250 when forward and to
        // -250 otherwise.
        double dOffset = dWidth * (static_cast<double>(ratio) * dbread::Double(&record.value));
        // A value or ratio from data may be anything: the offset stays a number within a few stage widths.
        const double dLimit = std::abs(dWidth) * MAX_SLIDE_STAGE_WIDTHS;
        dOffset = std::isnan(dOffset) ? 0.0 : std::clamp(std::trunc(dOffset), -dLimit, dLimit);
        // The sum is made in 64 bits and held to plus or minus INT32_MAX, a symmetric range, so
        // negating x below still fits an int.
        const int64_t x = std::clamp<int64_t>(static_cast<int64_t>(dOffset) + pMain->GetPosX(), -INT32_MAX, INT32_MAX);
        pFake->SetPosX(static_cast<int>(forward ? -x : x));
        return;
    }
    default:
        return;
    }
    // Limited again because the saved alpha multiplied in may itself lie outside 0 to 1. A face
    // that lacks the target object is skipped.
    if (pTarget)
        pTarget->SetAlpha(UnitAlpha(fAlpha));
}
