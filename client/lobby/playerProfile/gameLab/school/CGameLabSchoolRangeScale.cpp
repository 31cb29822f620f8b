/*
 * Turns a list of value ranges into a coloured bar, a marker position and a suggestion for one
 * value. SetRanges parses the entries, tracks their overall span and derives the bar parts from
 * it. Evaluate then walks the kept ranges and remembers indexes into them, which GetSuggestion
 * resolves. Setting new ranges drops the chosen suggestion, so Evaluate has to run again
 * afterwards, as Read does.
 */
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
    // For example, 45 of 200 gives 22. The extent must not be 0; MakeBarParts returns before
    // dividing in that case.
    return static_cast<int>(llValue * 100 / llExtent);
}

} // namespace

const CGameLabSchoolRangeScale::SSuggestion CGameLabSchoolRangeScale::NO_SUGGESTION{};

void CGameLabSchoolRangeScale::Read(const CKtvVariant* pRanges, int32_t nValue)
{
    SetRanges(pRanges);
    Evaluate(nValue);
}

void CGameLabSchoolRangeScale::SetRanges(const CKtvVariant* pRanges)
{
    m_nMin = INITIAL_MIN;
    // Starting from 0, the upper end stays at 0 when all ranges end below it.
    m_nMax = 0;
    m_nSuggestionRange = -1;
    m_vecRanges.clear();
    for (size_t n = 0; n < dbread::VectorSize(pRanges); ++n) {
        const CKtvVariant* pEntry = dbread::At(*pRanges, n);
        // Short entries are dropped whole, so an index into m_vecRanges can differ from the
        // position in the source list.
        if (dbread::VectorSize(pEntry) < 6)
            continue;
        SRange range;
        range.nStart = dbread::Int(dbread::At(*pEntry, 0));
        range.nEnd = dbread::Int(dbread::At(*pEntry, 1));
        range.color = libzarn::SColor(dbread::UInt(dbread::At(*pEntry, 2)));
        // Only a list of exactly two elements sets the soft widths; otherwise they keep their
        // initial values.
        if (const CKtvVariant* pSoft = dbread::At(*pEntry, 3); dbread::VectorSize(pSoft) == 2) {
            range.nSoft1 = dbread::Int(dbread::At(*pSoft, 0));
            range.nSoft2 = dbread::Int(dbread::At(*pSoft, 1));
        }
        const CKtvVariant* pThresholds = dbread::At(*pEntry, 4);
        for (size_t k = 0; k < dbread::VectorSize(pThresholds); ++k) {
            const CKtvVariant* pThreshold = dbread::At(*pThresholds, k);
            if (dbread::VectorSize(pThreshold) >= 3)
                range.vecThresholds.push_back({dbread::Int(dbread::At(*pThreshold, 0)),
                                               SuggestionOf(dbread::At(*pThreshold, 1), dbread::At(*pThreshold, 2))});
        }
        // A threshold list of entries that are all too short still counts as thresholds: the tail is not used.
        range.bThresholdList = dbread::VectorSize(pThresholds) > 0;
        if (const CKtvVariant* pTail = dbread::At(*pEntry, 5); !range.bThresholdList && dbread::VectorSize(pTail) >= 2) {
            range.bHasTail = true;
            range.tail = SuggestionOf(dbread::At(*pTail, 0), dbread::At(*pTail, 1));
        }
        m_nMin = std::min(m_nMin, range.nStart);
        m_nMax = std::max(m_nMax, range.nEnd);
        m_vecRanges.push_back(std::move(range));
    }
    // Parts are percentages of the overall span, so they can be made only after the last range has
    // widened it.
    MakeBarParts();
}

// Order matters: a range can record its suggestion without ending the search, and a later one then
// overwrites it. With tails A for 0 to 10 and B for 10 to 20, 15 records A, then B, and stops; 30
// ends with B as well; 10 stops at A.
void CGameLabSchoolRangeScale::Evaluate(int32_t nValue)
{
    m_nSuggestionRange = -1;
    for (size_t n = 0; n < m_vecRanges.size(); ++n) {
        if (TestValue(n, nValue))
            return;
    }
}

const CGameLabSchoolRangeScale::SSuggestion& CGameLabSchoolRangeScale::GetSuggestion() const
{
    // The threshold index has a meaning only once a range is chosen, which is why the range is
    // tested first. The returned reference points into m_vecRanges and does not outlive the next
    // SetRanges.
    if (m_nSuggestionRange < 0)
        return NO_SUGGESTION;
    const SRange& range = m_vecRanges[static_cast<size_t>(m_nSuggestionRange)];
    return m_nSuggestionThreshold < 0 ? range.tail : range.vecThresholds[static_cast<size_t>(m_nSuggestionThreshold)].suggestion;
}

bool CGameLabSchoolRangeScale::TestValue(size_t nRange, int32_t nValue)
{
    const SRange& range = m_vecRanges[nRange];
    if (!range.bThresholdList) {
        // A range without a tail leaves the earlier suggestion in place, yet still ends the search
        // when it contains the value.
        if (range.bHasTail) {
            m_nSuggestionRange = static_cast<int>(nRange);
            m_nSuggestionThreshold = -1;
        }
        return range.nStart <= nValue && nValue <= range.nEnd;
    }
    for (size_t n = 0; n < range.vecThresholds.size(); ++n) {
        const SThreshold& threshold = range.vecThresholds[n];
        // Take a range 0 to 30 with limits 10 and 20. Value 15 skips the first threshold, records
        // the second and returns true. Values -5 and 35 record both, so the last one remains, and
        // return false. Value 25 records nothing.
        if (nValue <= range.nStart || nValue <= threshold.nLimit || nValue >= range.nEnd) {
            m_nSuggestionRange = static_cast<int>(nRange);
            m_nSuggestionThreshold = static_cast<int>(n);
        }
        if (range.nStart <= nValue && nValue <= threshold.nLimit)
            return true;
    }
    return false;
}

void CGameLabSchoolRangeScale::MakeBarParts()
{
    m_vecBarParts.clear();
    // Widened before subtracting, since the distance between two 32-bit ends may not fit in 32
    // bits.
    const int64_t llExtent = static_cast<int64_t>(m_nMax) - m_nMin;
    if (m_vecRanges.empty() || llExtent <= 0)
        return;
    // Ranges 0 to 40 and 50 to 200 span 200: the first part is stretched to 50 and covers 0 to 25
    // percent, the second 25 to 100. Closing gaps this way relies on the ranges coming in
    // ascending order.
    for (size_t i = 0; i < m_vecRanges.size(); ++i) {
        const SRange& r = m_vecRanges[i];
        // A gap up to the next range is closed by this one.
        const int32_t nEnd = i + 1 < m_vecRanges.size() ? std::max(r.nEnd, m_vecRanges[i + 1].nStart) : r.nEnd;
        // Soft widths are lengths, not positions, so m_nMin is not subtracted from them.
        m_vecBarParts.push_back({libzarn::TRect<int>(Percent(int64_t{r.nStart} - m_nMin, llExtent), 0,
                                                     Percent(int64_t{nEnd} - m_nMin, llExtent), 100),
                                 libzarn::TRect<int>(Percent(r.nSoft1, llExtent), 0, Percent(r.nSoft2, llExtent), 0),
                                 r.color});
    }
}
bool CGameLabSchoolRangeScale::MarkerFactor(int32_t nValue, float& fFactor) const
{
    const int64_t llExtent = static_cast<int64_t>(m_nMax) - m_nMin;
    // A value at or above the upper end gets no marker, and fFactor is left unchanged.
    if (llExtent <= 0 || nValue >= m_nMax)
        return false;
    // Values below the lower end are held at 0; in a span from 0 to 200, 50 gives 0.25.
    fFactor = static_cast<float>(std::max<int64_t>(0, int64_t{nValue} - m_nMin)) / static_cast<float>(llExtent);
    return true;
}

void CGameLabSchoolRangeScale::ApplyToBar(libzarn::CQuadMultiColor& bar, std::vector<SBarPart>& lastApplied) const
{
    // lastApplied records what this bar already holds, so the caller needs one list per bar. Empty
    // lists do not take the shortcut: a bar is still reset when there are no parts and nothing was
    // recorded before.
    if (lastApplied == m_vecBarParts && !lastApplied.empty())
        return;
    lastApplied = m_vecBarParts;
    bar.ResetColoredParts();
    for (const SBarPart& part : m_vecBarParts)
        bar.AddColoredPart(part.rect, part.softWidths, part.color);
}
