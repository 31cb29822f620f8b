#include "client/lobby/playerProfile/gameLab/school/CGameLabSchoolRangeScale.h"

#include <algorithm>

#include "framework/displayobj/images/CQuadMultiColor.h"
#include "pokerlib/db/DBValueReaders.h"

namespace dbread = ktvpokerlib::dbread;

namespace {

// [colour, text id] of a threshold's tail or of an entry without thresholds.
CGameLabSchoolRangeScale::SSuggestion SuggestionOf(const CKtvVariant* pColor, const CKtvVariant* pText)
{
    return {libzarn::SColor(dbread::UInt(pColor)), dbread::String(pText)};
}

// Percent of the bar's extent, truncated toward zero; in 64 bits so that wide ranges do not overflow.
int Percent(int64_t llValue, int64_t llExtent)
{
    return static_cast<int>(llValue * 100 / llExtent);
}

} // namespace

void CGameLabSchoolRangeScale::Read(const CKtvVariant* pRanges, int32_t nValue)
{
    m_nMin = INITIAL_MIN;
    m_nMax = 0;
    m_suggestion = SSuggestion();
    std::vector<SRange> ranges;
    bool bSettled = false;
    for (size_t n = 0; n < dbread::VectorSize(pRanges); ++n) {
        const CKtvVariant* pEntry = dbread::At(*pRanges, n);
        if (dbread::VectorSize(pEntry) < 6)
            continue;
        SRange range;
        range.nStart = dbread::Int(dbread::At(*pEntry, 0));
        range.nEnd = dbread::Int(dbread::At(*pEntry, 1));
        range.color = libzarn::SColor(dbread::UInt(dbread::At(*pEntry, 2)));
        if (const CKtvVariant* pSoft = dbread::At(*pEntry, 3); dbread::VectorSize(pSoft) == 2) {
            range.nSoft1 = dbread::Int(dbread::At(*pSoft, 0));
            range.nSoft2 = dbread::Int(dbread::At(*pSoft, 1));
        }
        m_nMin = std::min(m_nMin, range.nStart);
        m_nMax = std::max(m_nMax, range.nEnd);
        ranges.push_back(range);
        if (!bSettled)
            bSettled = TestValue(*pEntry, range.nStart, range.nEnd, nValue);
    }
    MakeBarParts(ranges);
}

bool CGameLabSchoolRangeScale::TestValue(const CKtvVariant& entry, int32_t nStart, int32_t nEnd, int32_t nValue)
{
    const CKtvVariant* pThresholds = dbread::At(entry, 4);
    if (dbread::VectorSize(pThresholds) == 0) {
        const CKtvVariant* pTail = dbread::At(entry, 5);
        if (dbread::VectorSize(pTail) >= 2)
            m_suggestion = SuggestionOf(dbread::At(*pTail, 0), dbread::At(*pTail, 1));
        return nStart <= nValue && nValue <= nEnd;
    }
    for (size_t n = 0; n < dbread::VectorSize(pThresholds); ++n) {
        const CKtvVariant* pThreshold = dbread::At(*pThresholds, n);
        if (dbread::VectorSize(pThreshold) < 3)
            continue;
        const int32_t nLimit = dbread::Int(dbread::At(*pThreshold, 0));
        if (nValue <= nStart || nValue <= nLimit || nValue >= nEnd)
            m_suggestion = SuggestionOf(dbread::At(*pThreshold, 1), dbread::At(*pThreshold, 2));
        if (nStart <= nValue && nValue <= nLimit)
            return true;
    }
    return false;
}

void CGameLabSchoolRangeScale::MakeBarParts(const std::vector<SRange>& ranges)
{
    m_vecBarParts.clear();
    const int64_t llExtent = static_cast<int64_t>(m_nMax) - m_nMin;
    if (ranges.empty() || llExtent <= 0)
        return;
    for (size_t i = 0; i < ranges.size(); ++i) {
        const SRange& r = ranges[i];
        // A gap up to the next range is closed by this one.
        const int32_t nEnd = i + 1 < ranges.size() ? std::max(r.nEnd, ranges[i + 1].nStart) : r.nEnd;
        m_vecBarParts.push_back({libzarn::TRect<int>(Percent(int64_t{r.nStart} - m_nMin, llExtent), 0,
                                                     Percent(int64_t{nEnd} - m_nMin, llExtent), 100),
                                 libzarn::TRect<int>(Percent(r.nSoft1, llExtent), 0, Percent(r.nSoft2, llExtent), 0),
                                 r.color});
    }
}

bool CGameLabSchoolRangeScale::MarkerFactor(int32_t nValue, float& fFactor) const
{
    const int64_t llExtent = static_cast<int64_t>(m_nMax) - m_nMin;
    if (llExtent <= 0 || nValue >= m_nMax)
        return false;
    fFactor = static_cast<float>(std::max<int64_t>(0, int64_t{nValue} - m_nMin)) / static_cast<float>(llExtent);
    return true;
}

void CGameLabSchoolRangeScale::ApplyToBar(libzarn::CQuadMultiColor& bar, std::vector<SBarPart>& lastApplied) const
{
    if (lastApplied == m_vecBarParts && !lastApplied.empty())
        return;
    lastApplied = m_vecBarParts;
    bar.ResetColoredParts();
    for (const SBarPart& part : m_vecBarParts)
        bar.AddColoredPart(part.rect, part.softWidths, part.color);
}
