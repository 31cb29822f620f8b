/*
 * Stateless helpers that turn limits and remaining seconds into ring shares, colours and display
 * texts. A share from LeftShare is meant to be matched by RangeColor against the ranges that
 * ReadCircleRanges produced, so both use fractions where 1 is the whole period.
 */
#include "pokerlib/ui/compliance/RealityCheckFigures.h"

#include <algorithm>
#include <cstdio>

#include "framework/app/CBoss.h"
#include "framework/assets/CLangLocalizer.h"
#include "pokerlib/db/DBValueReaders.h"
#include "shared/text/KtvStringUtils.h"

namespace ktvpokerlib::realitycheck {

std::vector<SRealityCheckCircleRange> ReadCircleRanges(const CKtvVariant& configuration)
{
    std::vector<SRealityCheckCircleRange> vecRanges;
    const CKtvVariant* pRanges = dbread::IsMap(&configuration) ? dbread::Find(configuration, "circleRanges") : nullptr;
    for (size_t i = 0; i < dbread::VectorSize(pRanges); ++i) {
        const CKtvVariant* pRow = dbread::At(*pRanges, i);
        if (dbread::VectorSize(pRow) < 3)
            continue;
        SRealityCheckCircleRange range;
        // The configuration holds whole percentages and the shares are fractions: 25 becomes 0.25.
        range.fLower = static_cast<float>(dbread::Int(dbread::At(*pRow, 0))) / 100.0f;
        range.fUpper = static_cast<float>(dbread::Int(dbread::At(*pRow, 1))) / 100.0f;
        range.color = libzarn::SColor(dbread::UInt(dbread::At(*pRow, 2)));
        vecRanges.push_back(range);
    }
    return vecRanges;
}

// With a limit of 3600 and 900 seconds remaining the result is 2700 / 3600 = 0.75. A zero limit
// returns early to avoid a division by zero.
float UsedShare(uint64_t ullLimit, uint64_t ullRemaining)
{
    if (ullLimit == 0)
        return 1.0f;
    // Unsigned: a remaining time beyond the limit wraps round to a share above 1, held at a full ring.
    return std::min(1.0f, static_cast<float>(ullLimit - ullRemaining) / static_cast<float>(ullLimit));
}

float LeftShare(uint64_t ullLimit, uint64_t ullRemaining)
{
    // Not capped, unlike UsedShare: more time remaining than the limit gives a share above 1,
    // which a range ending at 100 does not hold.
    return ullLimit == 0 ? 0.01f : static_cast<float>(ullRemaining) / static_cast<float>(ullLimit);
}

std::optional<libzarn::SColor> RangeColor(const std::vector<SRealityCheckCircleRange>& vecRanges, float fShare)
{
    // The order of the rows matters, as both ends are included: with 0 to 25 and 25 to 50, a share
    // of 0.25 takes the first colour.
    for (const SRealityCheckCircleRange& range : vecRanges) {
        if (range.fLower <= fShare && fShare <= range.fUpper)
            return range.color;
    }
    return std::nullopt;
}

TKtvString<char> HoursText(uint64_t ullSeconds, const TKtvString<char>& strUnit)
{
    char szText[64];
    // 5400 seconds give "1.5". The unit is appended directly, so any space between them has to be
    // part of strUnit.
    std::snprintf(szText, sizeof(szText), "%.1f", static_cast<double>(static_cast<float>(ullSeconds) / 3600.0f));
    return TKtvString<char>(szText) + strUnit;
}

TKtvString<char> TimePlayedText(int64_t llSeconds)
{
    char szMinutes[32];
    // Integer division drops the started minute: 119 seconds count as 1.
    std::snprintf(szMinutes, sizeof(szMinutes), "%lld", static_cast<long long>(llSeconds / 60));
    return FormatStringWithTags(Localized("realityCheck.popup.timePlayed").c_str(), szMinutes);
}

TKtvString<char> Localized(const char* pszLabel)
{
    libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance();
    libzarn::CLangLocalizer* pLocalizer = pBoss ? pBoss->GetLangLocalizer(nullptr) : nullptr;
    return pLocalizer ? pLocalizer->GetText(pszLabel, false) : TKtvString<char>();
}

} // namespace ktvpokerlib::realitycheck
