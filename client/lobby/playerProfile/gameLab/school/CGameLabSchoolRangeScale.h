#pragma once
// A school part's range list read against the player's value: the bar's minimum and maximum, its coloured parts
// placed from the minimum, the suggestion of the range the value lies in, and where a value's marker sits.

#include <cstdint>
#include <vector>

#include "framework/base/SColor.h"
#include "framework/base/TRect.h"
#include "shared/text/TKtvString.h"
#include "shared/variant/CKtvVariant.h"

namespace libzarn {
class CQuadMultiColor;
} // namespace libzarn

class CGameLabSchoolRangeScale {
public:
    // The minimum a walk starts from: any range start lies below it.
    static constexpr int32_t INITIAL_MIN = 65535;

    struct SBarPart {
        libzarn::TRect<int> rect;
        libzarn::TRect<int> softWidths;
        libzarn::SColor color;
        friend bool operator==(const SBarPart&, const SBarPart&) = default;
    };
    struct SSuggestion {
        libzarn::SColor color;
        TKtvString<char> strTextId;
    };

    // Takes the range entries in order (entries of fewer than six elements are skipped): [start, end, bar colour,
    // [x1, x2], thresholds [[limit, colour, text id], ...], [colour, text id] without thresholds]; the bar's limits
    // and coloured parts follow from them alone.
    void SetRanges(const CKtvVariant* pRanges);
    // The suggestion for the value from the ranges taken last.
    void Evaluate(int32_t nValue);
    // SetRanges and then Evaluate.
    void Read(const CKtvVariant* pRanges, int32_t nValue);

    int32_t GetMin() const { return m_nMin; }
    int32_t GetMax() const { return m_nMax; }
    // The last evaluation's suggestion: an empty text and colour 0 without any.
    const SSuggestion& GetSuggestion() const;
    // Empty when there are no ranges or the maximum is not above the minimum.
    const std::vector<SBarPart>& GetBarParts() const { return m_vecBarParts; }
    // The marker's left-margin factor within the bar; false (no marker) when the value is not below the maximum
    // or the bar has no extent.
    bool MarkerFactor(int32_t nValue, float& fFactor) const;
    // Replaces the bar's coloured parts with this scale's, unless they are those last applied (then kept).
    void ApplyToBar(libzarn::CQuadMultiColor& bar, std::vector<SBarPart>& lastApplied) const;

private:
    struct SThreshold {
        int32_t nLimit = 0;
        SSuggestion suggestion;
    };
    struct SRange {
        int32_t nStart = 0;
        int32_t nEnd = 0;
        int32_t nSoft1 = 0;
        int32_t nSoft2 = 0;
        libzarn::SColor color;
        // The entry has a threshold list (its too short thresholds left out); its tail is then not used.
        bool bThresholdList = false;
        std::vector<SThreshold> vecThresholds;
        // The entry's own suggestion without thresholds, when its tail has two elements.
        bool bHasTail = false;
        SSuggestion tail;
    };
    static const SSuggestion NO_SUGGESTION;
    // Tests the value against one range; true when the suggestion is settled.
    bool TestValue(size_t nRange, int32_t nValue);
    void MakeBarParts();

    int32_t m_nMin = INITIAL_MIN;
    int32_t m_nMax = 0;
    std::vector<SRange> m_vecRanges;
    // The candidate of the last evaluation: its range (−1: none) and threshold (−1: the range's tail).
    int m_nSuggestionRange = -1;
    int m_nSuggestionThreshold = -1;
    std::vector<SBarPart> m_vecBarParts;
};
