// The overlay's drawn state: header, timeline marks and bars, item texts and statuses, selection and details.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>

#include "client/lobby/promo/CTalvekLobbyPromoPackageOverlayView.h"
#include "framework/animation/CTween.h"
#include "framework/animation/IJuggler.h"
#include "framework/assets/CLangLocalizer.h"
#include "framework/displayobj/CLayoutParams.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/displayobj/images/CImage.h"
#include "framework/displayobj/text/CTextField.h"
#include "framework/filters/IFragmentFilter.h"
#include "framework/stage/IStage.h"
#include "framework/window/IWindow.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/displayobject/layout/CRepeatedObjectLayout.h"
#include "pokerlib/services/promotions/IPromotionProviderItem.h"
#include "pokerlib/services/promotions/IPromotionsHelperService.h"
#include "pokerlib/services/promotions/IPromotionsPackageService.h"
#include "pokerlib/utils/CDateTimeUtil.h"

namespace dbread = ktvpokerlib::dbread;
using View = CTalvekLobbyPromoPackageOverlayView;

namespace {

constexpr int ORIENTATION_LANDSCAPE = 2;
constexpr int64_t DAY_SECONDS = 86400;

// Cuts a time to midnight UTC, for example 90000 to 86400. Marks are compared by these values, so
// two times within one UTC day count as equal.
uint64_t DayStart(uint64_t nTime)
{
    return nTime - nTime % DAY_SECONDS;
}

float Fraction(double dValue)
{
    // Written as a negated comparison so that NaN, which fails every comparison, also ends as 0.
    if (!(dValue >= 0.0))
        return 0.0f;
    return static_cast<float>(std::min(dValue, 1.0));
}

// (value - from) / span as a fraction in [0, 1]; span is positive.
float FractionOf(uint64_t nValue, uint64_t nFrom, uint64_t nSpan)
{
    // Tested before subtracting, because the unsigned difference would wrap to a huge number for a
    // value before the start.
    if (nValue <= nFrom)
        return 0.0f;
    return Fraction(static_cast<double>(nValue - nFrom) / static_cast<double>(nSpan));
}

void SetVisible(const std::shared_ptr<libzarn::IDisplayObject>& spObject, bool bVisible)
{
    if (spObject)
        spObject->SetVisible(bVisible);
}

// Width and left margin as shares of the parent, stored as the layout definitions store "%" values (0..1).
void Place(const std::shared_ptr<libzarn::IDisplayObject>& spObject, float fLeft, float fWidth, bool bWidth)
{
    if (!spObject)
        return;
    libzarn::CLayoutParams* pParams = spObject->GetLayoutParams();
    if (!pParams)
        return;
    // Markers pass false and keep their own width; their fWidth argument is then ignored.
    if (bWidth) {
        pParams->m_nWidth = libzarn::CLayoutParams::FRACTION_OF_PARENT;
        pParams->m_fWidthFraction = fWidth;
    }
    pParams->m_nMarginModeLeft = libzarn::CLayoutParams::MARGIN_PERCENT_OF_PARENT;
    pParams->m_fMarginValueLeft = fLeft;
    pParams->m_bRelativeMarginsChanged = true;
    spObject->RequestLayout();
}

void SetText(const std::shared_ptr<libzarn::CTextField>& spField, const TKtvString<char>& strLangId,
             const TKtvString<char>& strText)
{
    if (!spField)
        return;
    // The language id has priority over the literal text. With both empty the field is set to an
    // empty text, which clears what an earlier item left there.
    if (!strLangId.empty())
        spField->SetTextLangId(strLangId);
    else
        spField->SetText(strText);
}

TKtvString<char> Text(const CKtvVariant& map, const char* pszKey)
{
    return dbread::String(dbread::Find(map, pszKey));
}

} // namespace

// Compares each mark with every other one and settles who keeps its label. Example with an overlap
// of 1: item 0 runs from day 1 to 5 and item 1 from day 6 to 10. The end on day 5 and the start on
// day 6 are close, so the end loses its date and the start keeps it; all four markers stay. Had
// item 1 started on day 5, its start would lose marker and date to the end of item 0.
std::vector<View::__STimelineIndicatorsVisibilityData__>
View::ResolveTimelineMarks(const std::vector<std::pair<uint64_t, uint64_t>>& vecPeriods, int64_t nOverlapDays)
{
    std::vector<__STimelineIndicatorsVisibilityData__> vecMarks;
    vecMarks.reserve(vecPeriods.size() * 2);
    for (size_t n = 0; n < vecPeriods.size(); ++n) {
        __STimelineIndicatorsVisibilityData__ mark;
        mark.nItemIndex = static_cast<int32_t>(n);
        mark.nDay = DayStart(vecPeriods[n].first);
        mark.bIsStart = true;
        vecMarks.push_back(mark);
        mark.nDay = DayStart(vecPeriods[n].second);
        mark.bIsStart = false;
        vecMarks.push_back(mark);
    }
    // The clamp keeps a zero or negative setting from turning into a huge unsigned distance. For 1
    // day the limit is 86401: marks one day apart (86400) are close, two days apart (172800) are
    // not.
    const uint64_t nClose = static_cast<uint64_t>(std::clamp<int64_t>(nOverlapDays, 1, MAX_DAYS_VALUE)) * DAY_SECONDS + 1;
    for (size_t j = 0; j < vecMarks.size(); ++j) {
        for (size_t k = 0; k < vecMarks.size(); ++k) {
            if (j == k)
                continue;
            // References into vecMarks stay valid here because the vector no longer grows; the
            // loop writes through both.
            __STimelineIndicatorsVisibilityData__& mj = vecMarks[j];
            __STimelineIndicatorsVisibilityData__& mk = vecMarks[k];
            const uint64_t a = mj.nDay;
            const uint64_t b = mk.nDay;
            // Subtracts the smaller from the larger, since the days are unsigned.
            const bool bClose = (a > b ? a - b : b - a) <= nClose;
            bool bDateShown = true;
            if (a == b) {
                // On a shared day the lower item index wins. The pair is acted on from the
                // winner's side; from the other side, and for two marks of one item, it is
                // skipped.
                if (mj.nItemIndex >= mk.nItemIndex)
                    continue;
                // Clearing the Allowed flags makes the loss final, so the hidden mark stays hidden
                // when its own turn as mj comes.
                mk.bMarkerShown = mk.bDateShown = mk.bMarkerAllowed = mk.bDateAllowed = false;
            } else if (mj.bIsStart && a < b) {
                // A start keeps its date against a close later mark. With a period from day 3 to
                // day 4, the date of day 3 stays and that of day 4 goes.
                if (bClose)
                    mk.bDateShown = mk.bDateAllowed = false;
            } else if (mj.bIsStart) {
                // The earlier neighbor gets its date for now. If it is an end, its Allowed flag is
                // cleared as well, so the general assignment below no longer changes it; the
                // branch for a close later mark can still hide it when the end takes its turn as
                // mj.
                if (bClose && mk.bDateAllowed) {
                    mk.bDateShown = true;
                    mk.bDateAllowed = mk.bIsStart;
                }
                // After an earlier start this mark's date is switched off for the moment. A later
                // partner can switch it on again: for periods 1 to 20 and 10 to 30, the start on
                // day 10 is set false against day 1, then true against day 20.
                bDateShown = !mk.bIsStart;
            } else if (a > b) {
                if (bClose) {
                    // mj is an end here. A close earlier start beats it, but of two close ends the
                    // later one keeps its date.
                    __STimelineIndicatorsVisibilityData__& hidden = mk.bIsStart ? mj : mk;
                    hidden.bDateShown = hidden.bDateAllowed = false;
                }
            } else if (bClose) {
                // mj is an end shortly before mk and yields its date to the later mark, be that a
                // start or an end.
                mj.bDateShown = mj.bDateAllowed = false;
            }
            // Runs for each partner that was not skipped, so the last comparison decides the value
            // unless the Allowed flag has been cleared.
            if (mj.bMarkerAllowed)
                mj.bMarkerShown = true;
            if (mj.bDateAllowed)
                mj.bDateShown = bDateShown;
        }
    }
    // A single mark meets no other: it is finished on its own.
    if (vecMarks.size() == 1) {
        vecMarks[0].bMarkerShown = true;
        vecMarks[0].bDateShown = true;
    }
    return vecMarks;
}

// Number of scale steps for a span, rounded to the nearest unit with halves going up. With 3-day
// units, 10 days give floor(3.33 + 0.5) = 3 and 11 days give floor(3.67 + 0.5) = 4.
int View::TimelineUnits(int64_t nSpanSeconds, int64_t nUnitDays)
{
    if (nSpanSeconds <= 0)
        return 0;
    // The lower clamp of 1 day rules out a division by zero.
    const double dUnit = static_cast<double>(std::clamp<int64_t>(nUnitDays, 1, MAX_DAYS_VALUE) * DAY_SECONDS);
    const double dUnits = std::floor(static_cast<double>(nSpanSeconds) / dUnit + 0.5);
    // Clamped while still a double, because converting a value outside the range of int would be
    // undefined.
    return static_cast<int>(std::clamp(dUnits, 0.0, static_cast<double>(MAX_TIMELINE_UNITS)));
}

// A failed query and an empty or reversed period both give bValid false. A valid result also
// implies that m_pPackageService is set, which callers rely on when they go on to use it.
View::SPeriod View::PackagePeriod() const
{
    SPeriod period;
    if (m_pPackageService && m_pPackageService->GetActivePackagePeriodByItems(period.nStart, period.nEnd))
        period.bValid = period.nEnd > period.nStart;
    return period;
}

// Limited by the item layouts found, so the result can index vecItems directly. It is above 0 only
// when both m_pSet and m_pPackageService exist, and so the loops over it use them without a test.
int View::ShownItemsCount() const
{
    const int nItems = m_pPackageService ? m_pPackageService->GetActivePackageItemsCount() : 0;
    return m_pSet ? std::clamp(nItems, 0, static_cast<int>(m_pSet->vecItems.size())) : 0;
}

// Returns null for a negative index, a missing service or key, or a value that is not a map;
// callers can pass -1 without a check of their own.
const CKtvVariant* View::ItemConfig(int nIndex) const
{
    const CKtvVariant* pValue = nullptr;
    if (nIndex < 0 || !m_pPackageService || m_strPropsKey.empty() ||
        !m_pPackageService->GetActivePackageItemParamValue(nIndex, m_strPropsKey, pValue) || !dbread::IsMap(pValue))
        return nullptr;
    return pValue;
}

TKtvString<char> View::ItemPromotionId(int nIndex) const
{
    const CKtvVariant* pValue = nullptr;
    if (nIndex < 0 || !m_pPackageService || !m_pPackageService->GetActivePackageItemParamValue(nIndex, "promotionId", pValue))
        return {};
    // A value of another type is treated as no id.
    return pValue && pValue->GetType() == CKtvVariant::Type::STRING ? pValue->AsString() : TKtvString<char>();
}

ktvpokerlib::IPromotionProviderItem* View::ItemPromotion(int nIndex, bool bOnlyActive) const
{
    const TKtvString<char> strId = ItemPromotionId(nIndex);
    if (strId.empty() || !m_pPromotionsHelper)
        return nullptr;
    return m_pPromotionsHelper->GetPromotionProviderItemById(strId, bOnlyActive);
}

bool View::IsItemNonMonetary(int nIndex) const
{
    ktvpokerlib::IPromotionProviderItem* pItem = ItemPromotion(nIndex, false);
    // An item without a known promotion counts as monetary and keeps its normal texts.
    return pItem && !pItem->IsJurisdictionMonetary();
}

TKtvString<char> View::ItemTitle(const CKtvVariant& item) const
{
    const TKtvString<char> strKey = Text(item, "langIdTextFieldTitle");
    // Follows the priority of SetText: the localized key first, the literal text only when there
    // is no key. Without a localizer the key itself is returned.
    if (!strKey.empty() && m_pLocalizer)
        return m_pLocalizer->GetText(strKey, true);
    return strKey.empty() ? Text(item, "textTextFieldTitle") : strKey;
}

// Abbreviated month and day in UTC, matching the UTC days used for the marks. For 86400 the month
// key ends in month1 and " 2" is appended.
TKtvString<char> View::DateText(uint64_t nTime) const
{
    // The cap applies before the conversion, so a huge unsigned time does not turn negative in a
    // 64-bit time_t.
    const std::time_t tTime = static_cast<std::time_t>(std::min<uint64_t>(nTime, 253402300799ULL));
    std::tm tmUtc{};
    if (!gmtime_r(&tTime, &tmUtc))
        return {};
    char szKey[48];
    // tm_mon counts from 0, while the text keys count from 1.
    std::snprintf(szKey, sizeof(szKey), "common.text.monthAbbrev.month%d", tmUtc.tm_mon + 1);
    const TKtvString<char> strMonth = m_pLocalizer ? m_pLocalizer->GetText(szKey, true) : TKtvString<char>(szKey);
    char szDay[16];
    std::snprintf(szDay, sizeof(szDay), " %d", tmUtc.tm_mday);
    return strMonth + szDay;
}

// Requires m_pSet, which the caller has checked. An unset texture name assigns a null texture so
// that the image of an earlier package does not remain.
void View::ApplyHeader(int nOrientation)
{
    const TKtvString<char> strBackground = dbread::String(Config("textureImageBackground"));
    if (m_pSet->spBackground) {
        if (strBackground.empty())
            m_pSet->spBackground->SetTexture(std::shared_ptr<libzarn::ITexture>());
        else
            m_pSet->spBackground->SetTexture(std::string(strBackground.c_str()));
    }
    const TKtvString<char> strHeader = dbread::String(Config("textureImageHeader"));
    if (m_pSet->spHeaderImage) {
        if (strHeader.empty())
            m_pSet->spHeaderImage->SetTexture(std::shared_ptr<libzarn::ITexture>());
        else
            m_pSet->spHeaderImage->SetTexture(std::string(strHeader.c_str()));
        m_pSet->spHeaderImage->SetVisible(!strHeader.empty());
    }
    if (!m_pSet->spHeaderText)
        return;
    // Two-entry settings hold portrait first and landscape second; a single entry serves both
    // orientations.
    const size_t nOriented = nOrientation == ORIENTATION_LANDSCAPE ? 1 : 0;
    TKtvString<char> strLangId;
    // The language id may be a vector by orientation or one plain value.
    if (const CKtvVariant* pLang = Config("langIdTextFieldHeader"); dbread::IsVector(pLang))
        strLangId = dbread::String(dbread::At(*pLang, dbread::VectorSize(pLang) == 1 ? 0 : nOriented));
    else
        strLangId = dbread::String(pLang);
    SetText(m_pSet->spHeaderText, strLangId, dbread::String(Config("textTextFieldHeader")));
    if (const CKtvVariant* pColor = Config("colorTextFieldHeader"); dbread::VectorSize(pColor) > 0) {
        const CKtvVariant* pValue = dbread::At(*pColor, dbread::VectorSize(pColor) == 1 ? 0 : nOriented);
        if (dbread::IsNumber(pValue))
            m_pSet->spHeaderText->SetFontColor(libzarn::SColor(dbread::UInt(pValue)));
    }
}

void View::UpdateUIStaticElements(int nOrientation)
{
    if (!m_pPackageConfig || !m_pSet)
        return;
    // Stored before the items are placed, because PlaceItem picks the banner texture by it.
    m_nOrientation = nOrientation;
    ApplyHeader(nOrientation);
    const SPeriod period = PackagePeriod();
    const int nShown = ShownItemsCount();
    // One entry per shown item, in package order, so that a mark's nItemIndex is also the package
    // item index.
    std::vector<std::pair<uint64_t, uint64_t>> vecPeriods(static_cast<size_t>(nShown));
    for (int n = 0; n < nShown; ++n)
        m_pPackageService->GetActivePackageItemPeriod(n, vecPeriods[static_cast<size_t>(n)].first,
                                                      vecPeriods[static_cast<size_t>(n)].second);
    const std::vector<__STimelineIndicatorsVisibilityData__> vecMarks = ResolveTimelineMarks(vecPeriods, m_nOverlapDays);
    // The cap by INT64_MAX keeps a huge unsigned span from becoming negative in the cast. Without
    // a valid period the scales get 0 units.
    const int nUnits = period.bValid ? TimelineUnits(static_cast<int64_t>(std::min<uint64_t>(period.nEnd - period.nStart, INT64_MAX)),
                                                     m_nUnitDays)
                                     : 0;
    if (m_pSet->spScale)
        m_pSet->spScale->SetFixedHorzObjectsCount(nUnits);
    if (m_pSet->spDetailsScale)
        m_pSet->spDetailsScale->SetFixedHorzObjectsCount(nUnits);
    for (int n = 0; n < nShown; ++n)
        PlaceItem(n, period, vecMarks);
    // Layout slots beyond the package's items are hidden here; they may still be visible from a
    // larger package.
    for (size_t n = static_cast<size_t>(nShown); n < m_pSet->vecItems.size(); ++n)
        SetVisible(m_pSet->vecItems[n].spRoot, false);
    for (size_t n = static_cast<size_t>(nShown); n < m_pSet->vecBars.size(); ++n)
        SetVisible(m_pSet->vecBars[n], false);
    for (auto* pMarkers : {&m_pSet->vecStartMarkers, &m_pSet->vecEndMarkers}) {
        for (size_t n = static_cast<size_t>(nShown); n < pMarkers->size(); ++n)
            SetVisible((*pMarkers)[n], false);
    }
}

// Fills and shows one item. The index must be below ShownItemsCount, since vecItems is indexed
// without a check; without a configuration map nothing is touched.
void View::PlaceItem(int nIndex, const SPeriod& period, const std::vector<__STimelineIndicatorsVisibilityData__>& vecMarks)
{
    const CKtvVariant* pItem = ItemConfig(nIndex);
    if (!pItem)
        return;
    const size_t n = static_cast<size_t>(nIndex);
    __SItemDisplayObjectsSet__& item = m_pSet->vecItems[n];
    const TKtvString<char> strPrefix = Text(*pItem, "bannerTexturePrefix");
    if (item.spBanner) {
        if (strPrefix.empty())
            item.spBanner->SetTexture(std::shared_ptr<libzarn::ITexture>());
        else
            item.spBanner->SetTexture(std::string(strPrefix.c_str()) +
                                      (m_nOrientation == ORIENTATION_LANDSCAPE ? "Landscape" : "Portrait"));
    }
    SetText(item.spTitle, Text(*pItem, "langIdTextFieldTitle"), Text(*pItem, "textTextFieldTitle"));
    TKtvString<char> strDescriptionKey = Text(*pItem, "langIdTextFieldDescription");
    // The alternative key replaces the normal one only if the configuration has it. Otherwise a
    // non-monetary item keeps the normal description.
    if (IsItemNonMonetary(nIndex) && dbread::Find(*pItem, "langIdTextFieldDescriptionNonMonetary"))
        strDescriptionKey = Text(*pItem, "langIdTextFieldDescriptionNonMonetary");
    SetText(item.spDescription, strDescriptionKey, Text(*pItem, "textTextFieldDescription"));
    const libzarn::SColor decoration(dbread::UInt(dbread::Find(*pItem, "colorDecoration")));
    for (const auto& spLine : item.vecDecorativeLines)
        spLine->SetColor(decoration);
    uint64_t s = 0;
    uint64_t e = 0;
    // Checks the package period first, because the fractions below divide by its span. ItemConfig
    // has already shown that the service exists.
    const bool bPeriod = period.bValid && m_pPackageService->GetActivePackageItemPeriod(nIndex, s, e);
    const uint64_t nSpan = period.nEnd - period.nStart;
    // Both shares are measured inward from the package's edges. In a package from day 0 to 10, an
    // item from day 2 to 7 gets left 0.2 and right 0.3, hence a bar width of 0.5 and an end marker
    // at 0.7.
    const float fLeft = bPeriod ? FractionOf(s, period.nStart, nSpan) : 0.0f;
    const float fRight = bPeriod ? (e >= period.nEnd ? 0.0f : FractionOf(period.nEnd, e, nSpan)) : 0.0f;
    const std::shared_ptr<libzarn::IDisplayObject> spBar = n < m_pSet->vecBars.size() ? m_pSet->vecBars[n] : nullptr;
    if (spBar) {
        spBar->SetColor(decoration);
        // Fraction turns a negative rest into 0, as for an item whose end lies before its start.
        Place(spBar, fLeft, Fraction(1.0 - (fLeft + fRight)), true);
        spBar->SetVisible(bPeriod);
    }
    // Places one end of the period. The marker depends on a usable period and on its resolved
    // mark; its date can be hidden while the marker stays.
    auto placeMark = [&](bool bStart, const std::vector<std::shared_ptr<libzarn::IDisplayObject>>& vecMarkers,
                         const std::vector<std::shared_ptr<libzarn::CTextField>>& vecTexts, float fPosition, uint64_t nTime) {
        const auto spMarker = n < vecMarkers.size() ? vecMarkers[n] : nullptr;
        const auto spText = n < vecTexts.size() ? vecTexts[n] : nullptr;
        // Finds the mark by item and side rather than by position, so the order of vecMarks does
        // not matter here.
        const auto it = std::find_if(vecMarks.begin(), vecMarks.end(), [&](const __STimelineIndicatorsVisibilityData__& mark) {
            return mark.nItemIndex == nIndex && mark.bIsStart == bStart;
        });
        const bool bMarker = bPeriod && it != vecMarks.end() && it->bMarkerShown;
        SetVisible(spMarker, bMarker);
        if (!bMarker)
            return;
        Place(spMarker, fPosition, 0.0f, false);
        if (spText) {
            spText->SetVisible(it->bDateShown);
            if (it->bDateShown)
                spText->SetText(DateText(nTime));
        }
    };
    placeMark(true, m_pSet->vecStartMarkers, m_pSet->vecStartTexts, fLeft, s);
    placeMark(false, m_pSet->vecEndMarkers, m_pSet->vecEndTexts, 1.0f - fRight, e);
    // Undoes the hiding that UpdateUIStaticElements applies to unused slots, once the item's
    // content is in place.
    SetVisible(item.spRoot, true);
}

void View::PlaceToday(const std::shared_ptr<libzarn::IDisplayObject>& spMarker, const SPeriod& period) const
{
    if (!spMarker)
        return;
    const int64_t nNow = ktvpokerlib::CDateTimeUtil::GetTimestamp();
    // The sign is tested before the casts, as a negative clock value would become a huge unsigned
    // time. Both ends of the period are inclusive.
    const bool bShown = period.bValid && nNow >= 0 && static_cast<uint64_t>(nNow) >= period.nStart &&
                        static_cast<uint64_t>(nNow) <= period.nEnd;
    spMarker->SetVisible(bShown);
    // Placed only when shown, which guarantees a positive span.
    if (bShown)
        Place(spMarker, FractionOf(static_cast<uint64_t>(nNow), period.nStart, period.nEnd - period.nStart), 0.0f, false);
}

void View::UpdateUIDynamicElements()
{
    if (!m_pPackageConfig || !m_pSet)
        return;
    const int64_t nNow = ktvpokerlib::CDateTimeUtil::GetTimestamp();
    PlaceToday(m_pSet->spToday, PackagePeriod());
    const int nShown = ShownItemsCount();
    for (int n = 0; n < nShown; ++n) {
        uint64_t s = 0;
        uint64_t e = 0;
        const __SItemDisplayObjectsSet__& item = m_pSet->vecItems[static_cast<size_t>(n)];
        if (!item.spStatus || !m_pPackageService->GetActivePackageItemPeriod(n, s, e))
            continue;
        // With a period from 100 to 200, time 99 is coming, 100 and 200 are running and 201 is
        // finished. A negative clock counts as coming, so the cast in the next line is reached
        // only for a valid time.
        const bool bComing = nNow < 0 || static_cast<uint64_t>(nNow) < s;
        const bool bFinished = !bComing && e < static_cast<uint64_t>(nNow);
        const SStatus& status = m_aStatus[bComing ? 0 : (bFinished ? 2 : 1)];
        SetText(item.spStatus, status.strLangId, status.strText);
        item.spStatus->SetColor(libzarn::SColor(status.uColor));
    }
}

// Turning the glow off clears the banner's filter. The filter's cache is created after the filter
// is attached, and only if one exists for this orientation.
void View::ApplyGlow(const __SItemDisplayObjectsSet__& item, bool bOn)
{
    if (!item.spBanner)
        return;
    const std::shared_ptr<libzarn::IFragmentFilter>& spGlow = m_aGlow[m_nOrientation == ORIENTATION_LANDSCAPE ? 1 : 0];
    item.spBanner->SetFilter(bOn ? spGlow : nullptr);
    if (bOn && spGlow)
        spGlow->CreateCache();
}

// Starts the scaling and returns the tween for StopTweens. The result is null when the duration is
// below 1, or when there is no juggler or no target.
std::shared_ptr<libzarn::CTween> View::ScaleItem(const __SItemDisplayObjectsSet__& item, float fScale)
{
    libzarn::IJuggler* pJuggler = GetDelayJuggler();
    const std::shared_ptr<libzarn::IDisplayObject>& spTarget = item.spAnimationParent ? item.spAnimationParent : item.spRoot;
    if (m_nSelectTimeMs < 1 || !pJuggler || !spTarget)
        return nullptr;
    auto spTween = std::make_shared<libzarn::CTween>(spTarget, m_nSelectTimeMs);
    spTween->ScaleTo(fScale);
    // Stepped on the render thread: the item is scaled under the stage lock the message thread lays it out under.
    spTween->SetWriteLock(m_pStage);
    pJuggler->Add(spTween);
    return spTween;
}

void View::StopTweens()
{
    libzarn::IJuggler* pJuggler = GetDelayJuggler();
    for (auto* pTween : {&m_spSelectTween, &m_spDeselectTween}) {
        // Removal needs the pointer, so it comes before the reset; a null entry is simply skipped.
        if (*pTween && pJuggler)
            pJuggler->Remove(*pTween);
        pTween->reset();
    }
}

// Deselects before it selects. When bForce repeats the current index, both blocks act on the same
// item, and the later one leaves it with the selected z-order and glow.
void View::SelectItem(int nIndex, bool bForce)
{
    const bool bChanged = bForce || nIndex != m_nSelectedItem;
    // Bounds come from the current set, which may hold fewer items than the one in which the old
    // selection was made. Without a set, the limit is 0 and the selection ends as -1.
    const int nItems = m_pSet ? static_cast<int>(m_pSet->vecItems.size()) : 0;
    if (m_nSelectedItem >= 0 && m_nSelectedItem < nItems && bChanged) {
        // Stops running tweens first, so that an unfinished one does not work against the new
        // scaling.
        StopTweens();
        const __SItemDisplayObjectsSet__& old = m_pSet->vecItems[static_cast<size_t>(m_nSelectedItem)];
        m_spDeselectTween = ScaleItem(old, m_fScaleNormal);
        const auto& spOld = old.spAnimationParent ? old.spAnimationParent : old.spRoot;
        if (spOld)
            spOld->SetLocalZOrder(m_nZOrderNormal);
        ApplyGlow(old, false);
    }
    if (nIndex >= 0 && nIndex < nItems && bChanged) {
        const __SItemDisplayObjectsSet__& item = m_pSet->vecItems[static_cast<size_t>(nIndex)];
        m_spSelectTween = ScaleItem(item, m_fScaleSelected);
        const auto& spNew = item.spAnimationParent ? item.spAnimationParent : item.spRoot;
        if (spNew)
            spNew->SetLocalZOrder(m_nZOrderSelected);
        ApplyGlow(item, true);
    }
    if (nIndex >= nItems)
        nIndex = -1;
    // Called even when the index is unchanged, which refreshes the texts and the period of an open
    // panel.
    ShowItemDetailsView(nIndex);
    // Stored last, because the deselection above needs the old index.
    m_nSelectedItem = nIndex;
}

// Same shares as in PlaceItem, but for a single item, so no overlap is resolved and both dates
// appear whenever the period is usable.
void View::PlaceDetailsTimeline(int nIndex, const CKtvVariant& item)
{
    const SPeriod period = PackagePeriod();
    uint64_t s = 0;
    uint64_t e = 0;
    const bool bPeriod = period.bValid && m_pPackageService->GetActivePackageItemPeriod(nIndex, s, e);
    const uint64_t nSpan = period.nEnd - period.nStart;
    const float fLeft = bPeriod ? FractionOf(s, period.nStart, nSpan) : 0.0f;
    const float fRight = bPeriod ? (e >= period.nEnd ? 0.0f : FractionOf(period.nEnd, e, nSpan)) : 0.0f;
    if (m_pSet->spDetailsBar) {
        m_pSet->spDetailsBar->SetColor(libzarn::SColor(dbread::UInt(dbread::Find(item, "colorDecoration"))));
        Place(m_pSet->spDetailsBar, fLeft, Fraction(1.0 - (fLeft + fRight)), true);
        m_pSet->spDetailsBar->SetVisible(bPeriod);
    }
    auto mark = [&](const std::shared_ptr<libzarn::IDisplayObject>& spMarker,
                    const std::shared_ptr<libzarn::CTextField>& spText, float fPosition, uint64_t nTime) {
        SetVisible(spMarker, bPeriod);
        SetVisible(spText, bPeriod);
        if (!bPeriod)
            return;
        Place(spMarker, fPosition, 0.0f, false);
        if (spText)
            spText->SetText(DateText(nTime));
    };
    mark(m_pSet->spDetailsStart, m_pSet->spDetailsStartText, fLeft, s);
    mark(m_pSet->spDetailsEnd, m_pSet->spDetailsEndText, 1.0f - fRight, e);
    PlaceToday(m_pSet->spDetailsToday, period);
}

// A negative index closes the panel and brings back the timelines and the tip.
void View::ShowItemDetailsView(int nIndex)
{
    if (!m_pSet || !m_pSet->spDetails)
        return;
    const CKtvVariant* pItem = ItemConfig(nIndex);
    if (nIndex >= 0 && pItem) {
        SetText(m_pSet->spDetailsName, Text(*pItem, "langIdTextFieldTitle"), Text(*pItem, "textTextFieldTitle"));
        const CKtvVariant* pLines = nullptr;
        bool bKeys = true;
        // Non-monetary lines are used if configured as a vector, then the normal keys, then
        // literal lines. bKeys records whether the chosen lines are language ids.
        if (IsItemNonMonetary(nIndex) && dbread::IsVector(dbread::Find(*pItem, "langIdTextDetailInfoNonMonetary")))
            pLines = dbread::Find(*pItem, "langIdTextDetailInfoNonMonetary");
        else if (dbread::IsVector(dbread::Find(*pItem, "langIdTextDetailInfo")))
            pLines = dbread::Find(*pItem, "langIdTextDetailInfo");
        else {
            pLines = dbread::Find(*pItem, "textDetailsInfo");
            bKeys = false;
        }
        for (size_t n = 0; n < m_pSet->vecDetailsInfo.size(); ++n) {
            // The size is tested before the access, so a field beyond the configured lines gets an
            // empty string and is hidden instead of keeping an old line.
            const TKtvString<char> strLine = dbread::String(n < dbread::VectorSize(pLines) ? dbread::At(*pLines, n) : nullptr);
            const auto& spField = m_pSet->vecDetailsInfo[n];
            spField->SetVisible(!strLine.empty());
            if (!strLine.empty())
                SetText(spField, bKeys ? strLine : TKtvString<char>(), strLine);
        }
        if (m_pSet->spDetailsButton) {
            // A configured message id decides alone: the button shows if it is a number that is
            // not refused. The promotion's own state is asked only when no id is configured.
            const CKtvVariant* pId = dbread::Find(*pItem, "messageIdViewDetails");
            bool bButton = false;
            if (pId)
                bButton = dbread::IsNumber(pId) && !IsRefusedDetailsMessageId(dbread::Int64(pId));
            else if (ktvpokerlib::IPromotionProviderItem* pPromotion = ItemPromotion(nIndex, false))
                bButton = pPromotion->IsPromotionProviderItemActive(nullptr);
            m_pSet->spDetailsButton->SetVisible(bButton);
        }
        PlaceDetailsTimeline(nIndex, *pItem);
    }
    m_pSet->spDetails->SetVisible(nIndex >= 0);
    // Timelines and tip are the counterpart of the panel: they show exactly when it does not.
    SetVisible(m_pSet->spTimelines, nIndex < 0);
    SetVisible(m_pSet->spInfoTip, nIndex < 0);
}
