/*
 * Turns a count of hands played into a club, a progress ratio and the matching texts and layout.
 * Boundaries come from the configuration and are replaced by those in the page data when it brings
 * a non-empty list. ReadPageValues only stores values; ShowPageValues passes them through
 * PlaceHands and writes the outcome into a display set that AssignRoles has filled. The single
 * ratio from PlaceHands drives the bar width, the indicator and the side of the bubble, so these
 * agree with each other.
 */
#include "client/lobby/playerProfile/gameLab/achievements/CGameLabAchievementsLevel1Page.h"

#include <algorithm>

#include "framework/displayobj/CLayoutParams.h"

namespace dbread = ktvpokerlib::dbread;
using Page = CGameLabAchievementsLevel1Page;

// Expects ascending boundaries. The last one only closes the top club's range, so n boundaries
// make n - 1 clubs. With fewer than two there is no club, both bounds stay 0 and the ratio is 1.
Page::SClubPlace Page::PlaceHands(const std::vector<int64_t>& vecBoundaries, int64_t nHands)
{
    SClubPlace place;
    const size_t n = vecBoundaries.size();
    // A negative count is no count: it belongs below the first boundary, never to the top club.
    const int64_t h = std::max<int64_t>(nHands, 0);
    if (n >= 2) {
        bool bFound = false;
        // Each pass tests the range from the previous boundary, or 0 at first, up to boundary i.
        // With 100, 500, 1000, a count of 50 falls in the first range and gives club -1, and 300
        // falls in the second and gives club 0 with ratio (300 - 100) / 400 = 0.5.
        for (size_t i = 0; i + 1 < n && !bFound; ++i) {
            place.nUpper = vecBoundaries[i];
            if (place.nLower <= h && h < place.nUpper) {
                place.nClub = static_cast<int64_t>(i) - 1;
                bFound = true;
            } else {
                place.nLower = vecBoundaries[i];
            }
        }
        // The loop stops before the last boundary, so any larger count lands here. With 100, 500,
        // 1000, a count of 750 gives club 1, bounds 500 and 1000 and ratio 0.5; 1500 gives the
        // same club with its ratio clamped from 2 to 1.
        if (!bFound) {
            place.nClub = static_cast<int64_t>(n) - 2;
            place.nLower = vecBoundaries[n - 2];
            place.nUpper = vecBoundaries[n - 1];
        }
    }
    // Converted before subtracting, so that far-apart bounds cannot overflow a 64-bit integer; the
    // test also prevents a division by zero.
    const double dWidth = static_cast<double>(place.nUpper) - static_cast<double>(place.nLower);
    if (dWidth <= 0.0) {
        place.fRatio = 1.0f;
        return place;
    }
    const float fRatio = static_cast<float>((static_cast<double>(h) - static_cast<double>(place.nLower)) / dWidth);
    place.fRatio = std::clamp(fRatio, 0.0f, 1.0f);
    return place;
}

// Settings that are absent or not numeric keep their defaults, and none of them makes the read
// fail.
bool Page::ReadAdditionalConfigurationData(const CKtvVariant& configuration)
{
    for (const int64_t nBoundary : IntegerList<int64_t>(dbread::Find(configuration, "clubRanges")))
        m_vecBoundaries.push_back(nBoundary);
    if (const CKtvVariant* pRatio = dbread::Find(configuration, "ratioHandsPlayedValueToSwapIndicatorVisibility");
        dbread::IsNumber(pRatio))
        m_fSwapRatio = static_cast<float>(dbread::Double(pRatio));
    if (const CKtvVariant* pOffset = dbread::Find(configuration, "handsPlayedIndicatorExtraHorizontalMarginOffset");
        dbread::IsNumber(pOffset))
        m_fExtraMarginOffset = static_cast<float>(dbread::Double(pOffset));
    return true;
}

void Page::AssignRoles(__SDisplayObjectsSet__& set, const CKtvVariant& p)
{
    libzarn::IDisplayObject* pRoot = set.pRoot;
    set.pContainerCurrentClubData = ChildByPattern(pRoot, p, "containerCurrentClubData");
    set.pTextCurrentClubPlayersValue = TextRole(pRoot, p, "textCurrentClubPlayersValue");
    set.pTextNoClub = ChildByPattern(pRoot, p, "textNoClub");
    set.pTextCurrentClubValue = TextRole(pRoot, p, "textCurrentClubValue");
    set.pIndicatorHandsProgressValue = ChildByPattern(pRoot, p, "indicatorHandsProgressValue");
    set.pContainerHandsPlayedIndicator = ChildByPattern(pRoot, p, "containerHandsPlayedIndicator");
    set.pTextHandsPlayedValue = TextRole(pRoot, p, "textHandsPlayedValue");
    set.pTextHandsPlayedLabel = TextRole(pRoot, p, "textHandsPlayedLabel");
    set.pProgressHands = ChildByPattern(pRoot, p, "progressHands");
    set.pTextMinRangeValue = TextRole(pRoot, p, "textMinRangeValue");
    set.pTextMaxRangeValue = TextRole(pRoot, p, "textMaxRangeValue");
}

// Without page data the earlier values stay. With it, a missing hand count becomes 0, while an
// empty or missing list leaves the previous one in use.
void Page::ReadPageValues()
{
    const std::shared_ptr<CKtvVariant> spData = PageData();
    if (!spData)
        return;
    m_nHandsPlayed = 0;
    if (const CKtvVariant* pHands = dbread::Find(*spData, "handsPlayed"); dbread::IsScalar(pHands))
        m_nHandsPlayed = dbread::Int64(pHands);
    if (std::vector<int64_t> vec = IntegerList<int64_t>(dbread::Find(*spData, "clubRanges")); !vec.empty())
        m_vecBoundaries = std::move(vec);
    if (std::vector<int64_t> vec = IntegerList<int64_t>(dbread::Find(*spData, "playersInClub")); !vec.empty())
        m_vecPlayers = std::move(vec);
}

// The bubble's horizontal gravity by the side; with bMargins the margin fractions follow the progress point.
void Page::PlaceBubble(libzarn::IDisplayObject* pObject, bool bLeft, float fRatio, bool bMargins) const
{
    libzarn::CLayoutParams* pParams = pObject ? pObject->GetLayoutParams() : nullptr;
    if (!pParams)
        return;
    // A negative gravity is treated as 0, because its high bits would survive the mask. Only the
    // three horizontal bits are replaced: 51 turned to the right becomes 48 | 5 = 53.
    const int nGravity = std::max(pParams->m_nGravity, 0) & ~GRAVITY_HORIZONTAL_MASK;
    pParams->m_nGravity = nGravity | (bLeft ? GRAVITY_LEFT : GRAVITY_RIGHT);
    if (bMargins) {
        // The margin is measured from the side the bubble hangs on, and the other is reset so that
        // an earlier placement leaves nothing behind. With offset 0.02, ratio 0.3 on the left
        // gives a left margin of 0.32, and ratio 0.8 on the right gives a right margin of 0.22.
        pParams->m_fMarginValueLeft = bLeft ? fRatio + m_fExtraMarginOffset : 0.0f;
        pParams->m_fMarginValueRight = bLeft ? 0.0f : 1.0f - fRatio + m_fExtraMarginOffset;
    }
    pParams->m_bRelativeMarginsChanged = true;
    pObject->RequestLayout();
}

void Page::ShowPageValues(__SDisplayObjectsSet__& set)
{
    // Until both lists are known nothing is touched, and the set keeps what it showed before.
    if (m_vecBoundaries.empty() || m_vecPlayers.empty())
        return;
    const SClubPlace place = PlaceHands(m_vecBoundaries, m_nHandsPlayed);
    const bool bClub = place.nClub >= 0;
    SetVisible(set.pTextNoClub, !bClub);
    SetText(set.pTextCurrentClubValue, bClub ? Credits(place.nLower, libzarn::FORMAT_AMOUNT_CREDITS_COMPACT) : "");
    // The player list may be shorter than the list of clubs; a club without an entry gets an empty
    // text.
    const bool bPlayers = bClub && static_cast<size_t>(place.nClub) < m_vecPlayers.size();
    SetText(set.pTextCurrentClubPlayersValue,
            bPlayers ? Credits(m_vecPlayers[static_cast<size_t>(place.nClub)], libzarn::FORMAT_AMOUNT_CREDITS_GROUPED)
                     : "");
    SetVisible(set.pContainerCurrentClubData, bClub);
    if (libzarn::CLayoutParams* pParams = set.pProgressHands ? set.pProgressHands->GetLayoutParams() : nullptr) {
        pParams->m_fWidthFraction = place.fRatio;
        set.pProgressHands->RequestLayout();
    }
    if (libzarn::CLayoutParams* pParams =
            set.pIndicatorHandsProgressValue ? set.pIndicatorHandsProgressValue->GetLayoutParams() : nullptr) {
        pParams->m_fMarginValueLeft = place.fRatio;
        pParams->m_bRelativeMarginsChanged = true;
        set.pIndicatorHandsProgressValue->RequestLayout();
    }
    // Below the swap ratio the bubble hangs from the left, at or above it from the right. The
    // value and label take only the side, while their container also gets the margins.
    const bool bLeft = m_fSwapRatio > place.fRatio;
    PlaceBubble(set.pContainerHandsPlayedIndicator, bLeft, place.fRatio, true);
    PlaceBubble(ObjectOf(set.pTextHandsPlayedValue), bLeft, place.fRatio, false);
    SetText(set.pTextHandsPlayedValue, Credits(m_nHandsPlayed, libzarn::FORMAT_AMOUNT_CREDITS_GROUPED));
    PlaceBubble(ObjectOf(set.pTextHandsPlayedLabel), bLeft, place.fRatio, false);
    SetText(set.pTextMinRangeValue, Credits(place.nLower, libzarn::FORMAT_AMOUNT_CREDITS_COMPACT));
    SetText(set.pTextMaxRangeValue, Credits(place.nUpper, libzarn::FORMAT_AMOUNT_CREDITS_COMPACT));
}
