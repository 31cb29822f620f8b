// The loyalty provider: the table's answer turned into levels, points, progress and step prizes.

#include "client/services/dashboard/providers/CDashboardWidgetProviderLoyalty.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/db/IKtvPokerAppDB.h"
#include "pokerlib/db/tables/achievements/IKtvPokerDBLoyaltyFrTable.h"
#include "pokerlib/services/promotions/IPromotionsHelperService.h"

namespace dbread = ktvpokerlib::dbread;
using Lock = std::lock_guard<std::recursive_mutex>;

namespace {

float FloatOf(const CKtvVariant* pValue, float fDefault)
{
    if (!dbread::IsNumber(pValue))
        return fDefault;
    // Held to the float range: a larger double would make the conversion undefined.
    const double d = dbread::Double(pValue);
    // NaN is passed on instead of clamped; TruncatedPoints turns it into 0 and the step ratio
    // tests for it.
    if (std::isnan(d))
        return std::numeric_limits<float>::quiet_NaN();
    constexpr double MAX = std::numeric_limits<float>::max();
    return static_cast<float>(std::clamp(d, -MAX, MAX));
}

// The levels list of the answer: "rewards" / "loyaltyLevels".
const CKtvVariant* LevelsOf(const CKtvVariant& data)
{
    const CKtvVariant* pRewards = dbread::Find(data, "rewards");
    const CKtvVariant* pLevels = dbread::IsMap(pRewards) ? dbread::Find(*pRewards, "loyaltyLevels") : nullptr;
    return dbread::IsVector(pLevels) ? pLevels : nullptr;
}

const CKtvVariant* EntryAt(const CKtvVariant& levels, int64_t llIndex)
{
    // Tested before the cast, since a negative index would become a huge size_t.
    if (llIndex < 0)
        return nullptr;
    const CKtvVariant* pEntry = dbread::At(levels, static_cast<size_t>(llIndex));
    return dbread::IsMap(pEntry) ? pEntry : nullptr;
}

} // namespace

CDashboardWidgetProviderLoyalty::CDashboardWidgetProviderLoyalty()
{
    // Both lookups may fail. Without the loyalty table the start is refused; without the
    // promotions service no opt-in is ever required.
    if (const std::shared_ptr<ktvpokerlib::IKtvPokerAppDB> spDb = CKtvPokerLibApplicationFactory::GetAppDatabase())
        m_pLoyaltyTable = ktvpokerlib::QueryAppDBTable<ktvpokerlib::IKtvPokerDBLoyaltyFrTable>(*spDb);
    void* pService = nullptr;
    if (CKtvPokerLibApplicationFactory::QueryKtvPokerLibService(ktvpokerlib::IPromotionsHelperService::IID, &pService))
        m_pPromotions = static_cast<ktvpokerlib::IPromotionsHelperService*>(pService);
}

bool CDashboardWidgetProviderLoyalty::QueryInterface(const char* pszIID, void** ppOut)
{
    if (pszIID && ppOut && std::strcmp(pszIID, IDashboardWidgetProviderLoyalty::IID) == 0) {
        *ppOut = static_cast<IDashboardWidgetProviderLoyalty*>(this);
        return true;
    }
    return CDashboardWidgetProviderBase::QueryInterface(pszIID, ppOut);
}

int64_t CDashboardWidgetProviderLoyalty::PointsProduct(float fValue, float fMultiplier)
{
    // The product is made in float and then cut, not rounded: 12.5 times 3 is 37.5 and gives 37.
    return TruncatedPoints(fValue * fMultiplier);
}

int64_t CDashboardWidgetProviderLoyalty::TruncatedPoints(float fPoints)
{
    const double dProduct = static_cast<double>(fPoints);
    if (std::isnan(dProduct))
        return 0;
    constexpr double MIN = std::numeric_limits<int32_t>::min();
    constexpr double MAX = std::numeric_limits<int32_t>::max();
    // Cuts toward zero and holds the result to the int32 range before the cast, which would be
    // undefined outside it: 2.9 gives 2, -2.9 gives -2, and 1e12 gives 2147483647.
    return static_cast<int64_t>(static_cast<int32_t>(std::clamp(std::trunc(dProduct), MIN, MAX)));
}

float CDashboardWidgetProviderLoyalty::ProgressRatio(int64_t llPoints, int64_t llStart, int64_t llNext)
{
    // An empty or reversed span would divide by zero or turn the sign round; it counts as no
    // progress.
    if (llNext <= llStart)
        return 0.0f;
    // With 150 points in a level from 100 to 300 this is 50 / 200 = 0.25. Points beyond the next
    // level's start are held at 1.
    const float fRatio = static_cast<float>(llPoints - llStart) / static_cast<float>(llNext - llStart);
    return std::isfinite(fRatio) ? std::min(1.0f, fRatio) : 0.0f;
}

bool CDashboardWidgetProviderLoyalty::OnStartingProvider()
{
    CDashboardWidgetProviderByNotExistedSettingsKeys::OnStartingProvider();
    // The levels and points have no other source, so the provider does not start without the
    // table.
    if (!m_pLoyaltyTable)
        return false;
    // Only asks for the data: the values are filled later, when the table's update message reaches
    // OnMessage.
    m_pLoyaltyTable->RequestUpdate(false);
    return true;
}

void CDashboardWidgetProviderLoyalty::ClearValues()
{
    Lock lock(m_mutex);
    m_nCurrentLevel = 0;
    m_nNextLevel = 0;
    m_fCurrentMultiplier = 0.0f;
    m_fNextMultiplier = 0.0f;
    m_fProgressRatio = 0.0f;
    m_llCurrentLevelStart = 0;
    m_llNextLevelStart = 0;
    m_llCurrentPoints = 0;
    m_llNextPrizePoints = 0;
    m_strNextPrizeText.clear();
    m_vecStepPrizes.clear();
}

// The level returns to 0, so that the first answer after a new start counts again as becoming
// ready.
void CDashboardWidgetProviderLoyalty::OnStoppingProvider() { ClearValues(); }

int CDashboardWidgetProviderLoyalty::OnMessage(libzarn::IDisplayObject* pSender, int nId, const CKtvVariant& payload)
{
    // The started flag is enough here: the values are kept current while a settings key or the
    // opt-in hides the widget.
    if (nId == ktvpokerlib::IKtvPokerDBLoyaltyFrTable::ZRM_KTVPOKERLIB_LOYALTY_UPDATED && m_bActive) {
        // Noted before the update to recognise the first valid level: from 0 to 3 readiness and
        // data are both reported, from 3 to 4 only data. UpdateData has released its lock by the
        // time the reports go out.
        const int32_t nNoted = GetCurrentLevel();
        UpdateData();
        if (GetCurrentLevel() > 0 && nNoted <= 0)
            ReportWidgetProviderReadiness();
        ReportWidgetProviderDataUpdate();
    }
    return CDashboardWidgetProviderByNotExistedSettingsKeys::OnMessage(pSender, nId, payload);
}

void CDashboardWidgetProviderLoyalty::UpdateData()
{
    if (!m_pLoyaltyTable)
        return;
    // Held until the last value is written, so that a getter on another thread waits for the
    // finished set. ReadLevelEntry writes the same fields and relies on this lock.
    Lock lock(m_mutex);
    m_nCurrentLevel = m_pLoyaltyTable->GetCurrentLevel();
    CKtvVariant data;
    m_pLoyaltyTable->GetLoyaltyData(data);
    // Reset ahead of the early returns, so that an answer without a level or a levels list shows
    // neither a next level nor progress.
    m_nNextLevel = 0;
    m_fProgressRatio = 0.0f;
    if (m_nCurrentLevel <= 0)
        return;
    const CKtvVariant* pLevels = LevelsOf(data);
    if (!pLevels)
        return;
    const int64_t llCount = static_cast<int64_t>(pLevels->AsVector().size());
    // Levels count from 1, so the last one equals the list's size: of 5 levels, level 4 has 5 as
    // its next and level 5 has 0, meaning none. The second test keeps the addition from
    // overflowing.
    if (m_nCurrentLevel != llCount && m_nCurrentLevel < std::numeric_limits<int32_t>::max())
        m_nNextLevel = m_nCurrentLevel + 1;
    // Scales every points amount below and is 1 when missing. It is not "pointMultiplier", which
    // is only kept for display as the level's own multiplier.
    const float fValueMultiplier = FloatOf(dbread::Find(data, "pointsValueMultiplier"), 1.0f);
    if (const CKtvVariant* pMultiplier = dbread::Find(data, "pointMultiplier"); dbread::IsNumber(pMultiplier))
        m_fCurrentMultiplier = FloatOf(pMultiplier, 0.0f);
    if (const CKtvVariant* pToNext = dbread::Find(data, "pointsToNextStep"); dbread::IsNumber(pToNext))
        m_llNextPrizePoints = PointsProduct(FloatOf(pToNext, 0.0f), fValueMultiplier);
    m_llCurrentPoints = PointsProduct(FloatOf(dbread::Find(data, "points"), 0.0f), fValueMultiplier);
    m_llCurrentLevelStart = 0;
    m_llNextLevelStart = 0;
    // A level starts where the one before it ends. Level n has index n - 1, so level 3 starts at
    // the "levelUpPoints" of index 1, and level 1 starts at 0.
    if (m_nCurrentLevel >= 2) {
        if (const CKtvVariant* pPrevious = EntryAt(*pLevels, static_cast<int64_t>(m_nCurrentLevel) - 2))
            if (const CKtvVariant* pUp = dbread::Find(*pPrevious, "levelUpPoints"); dbread::IsNumber(pUp))
                m_llCurrentLevelStart = PointsProduct(FloatOf(pUp, 0.0f), fValueMultiplier);
    }
    if (m_nCurrentLevel <= llCount) {
        // An entry that is no map reads as one without any key.
        const CKtvVariant* pEntry = EntryAt(*pLevels, static_cast<int64_t>(m_nCurrentLevel) - 1);
        // Must follow the reading of the level's start, because the points of each step are
        // computed from it.
        ReadLevelEntry(pEntry ? *pEntry : CKtvVariant::ms_varEmpty, data, fValueMultiplier);
        if (m_nCurrentLevel < llCount) {
            // The level number used as an index is already the next level's entry: for level 2,
            // index 2 holds level 3.
            if (const CKtvVariant* pNext = EntryAt(*pLevels, m_nCurrentLevel))
                if (const CKtvVariant* pMultiplier = dbread::Find(*pNext, "pointMultiplier");
                    dbread::IsNumber(pMultiplier))
                    m_fNextMultiplier = FloatOf(pMultiplier, 0.0f);
        }
    }
    // Comes last, as it needs the points and both ends of the level.
    m_fProgressRatio = ProgressRatio(m_llCurrentPoints, m_llCurrentLevelStart, m_llNextLevelStart);
}

void CDashboardWidgetProviderLoyalty::ReadLevelEntry(const CKtvVariant& entry, const CKtvVariant& data,
                                                     float fValueMultiplier)
{
    // The level's end is read first; the span for the steps below depends on it.
    if (const CKtvVariant* pUp = dbread::Find(entry, "levelUpPoints"); dbread::IsNumber(pUp))
        m_llNextLevelStart = PointsProduct(FloatOf(pUp, 0.0f), fValueMultiplier);
    // Counts from 0, like the loop index it is compared with; a missing value selects the first
    // step.
    const int32_t nCurrentStep = dbread::Int(dbread::Find(data, "currentStep"), 0);
    m_strNextPrizeText.clear();
    m_vecStepPrizes.clear();
    const CKtvVariant* pSteps = dbread::Find(entry, "stepPrizes");
    const size_t nSteps = dbread::VectorSize(pSteps);
    const float fSpan = static_cast<float>(m_llNextLevelStart - m_llCurrentLevelStart);
    for (size_t i = 0; i < nSteps; ++i) {
        const CKtvVariant* pStep = dbread::At(*pSteps, i);
        // The loop index still advances over a malformed step, so "currentStep" keeps pointing at
        // the right one.
        if (!dbread::IsVector(pStep))
            continue;
        SStepPrizeData prize;
        // The position is given in percent of the level: 25 becomes 0.25, and in a level from 1000
        // to 5000 that is 1000 + 4000 * 0.25 = 2000 points.
        const float fRatio = FloatOf(dbread::At(*pStep, 0), 0.0f) / 100.0f;
        // A ratio that is no finite number would reach a layout as a margin: it counts as the level's start.
        prize.m_fRatio = std::isfinite(fRatio) ? fRatio : 0.0f;
        prize.m_llPoints = TruncatedPoints(static_cast<float>(m_llCurrentLevelStart) + fSpan * prize.m_fRatio);
        const CKtvVariant* pPrizes = dbread::At(*pStep, 1);
        const size_t nPrizes = dbread::VectorSize(pPrizes);
        for (size_t j = 0; j < nPrizes; ++j) {
            const CKtvVariant* pPrize = dbread::At(*pPrizes, j);
            const TKtvString<char> strText = dbread::IsVector(pPrize) ? dbread::String(dbread::At(*pPrize, 0)) : "";
            // A step shows the text and icon number of its first prize only; further prizes appear
            // just in the next-prize text.
            if (j == 0) {
                prize.m_strText = strText;
                prize.m_nIconNumber = dbread::IsVector(pPrize) ? dbread::Int(dbread::At(*pPrize, 1), 0) : 0;
            }
            // All prizes of the current step are joined, one per line, so two prizes "A" and "B"
            // give a text of two lines.
            if (static_cast<int64_t>(i) == nCurrentStep) {
                if (j > 0)
                    m_strNextPrizeText += "\n";
                m_strNextPrizeText += strText;
            }
        }
        // The last step gets no entry in the list: three steps give two. The test stands after the
        // prize loop because the last step may still be the current one and supply the next-prize
        // text.
        if (i + 1 < nSteps)
            m_vecStepPrizes.push_back(std::move(prize));
    }
}

bool CDashboardWidgetProviderLoyalty::IsRequiredDynamicActivation()
{
    // The opt-in is awaited only when the service exists, supports the feature and gives a status
    // other than 0. The order of the tests protects the calls from a null service.
    return m_pPromotions && m_pPromotions->IsPromotionDynamicActivationStatusFeatureSupported() &&
           m_pPromotions->GetPromotionDynamicActivationStatus(OPT_IN_CATEGORY) != 0;
}

// Needs a valid level and the started flag, not IsActive(), so the provider can be ready while a
// settings key or a pending opt-in keeps it inactive.
bool CDashboardWidgetProviderLoyalty::IsReady() { return GetCurrentLevel() >= 1 && m_bActive; }

bool CDashboardWidgetProviderLoyalty::IsActive()
{
    // The opt-in test is virtual: a subclass answering false there is governed by the settings
    // keys alone.
    return CDashboardWidgetProviderByNotExistedSettingsKeys::IsActive() && !IsRequiredDynamicActivation();
}

int32_t CDashboardWidgetProviderLoyalty::GetCurrentLevel()
{
    // Each getter locks only for its own copy, so two calls in a row may return values from
    // different answers.
    Lock lock(m_mutex);
    return m_nCurrentLevel;
}

float CDashboardWidgetProviderLoyalty::GetCurrentLevelPointsMultiplier()
{
    Lock lock(m_mutex);
    return m_fCurrentMultiplier;
}

int64_t CDashboardWidgetProviderLoyalty::GetCurrentLevelStartPoints()
{
    Lock lock(m_mutex);
    return m_llCurrentLevelStart;
}

int32_t CDashboardWidgetProviderLoyalty::GetNextLevel()
{
    Lock lock(m_mutex);
    return m_nNextLevel;
}

float CDashboardWidgetProviderLoyalty::GetNextLevelPointsMultiplier()
{
    Lock lock(m_mutex);
    return m_fNextMultiplier;
}

int64_t CDashboardWidgetProviderLoyalty::GetNextLevelStartPoints()
{
    Lock lock(m_mutex);
    return m_llNextLevelStart;
}

float CDashboardWidgetProviderLoyalty::GetNextLevelProgressRatio()
{
    Lock lock(m_mutex);
    return m_fProgressRatio;
}

int64_t CDashboardWidgetProviderLoyalty::GetCurrentPointsValue()
{
    Lock lock(m_mutex);
    return m_llCurrentPoints;
}

bool CDashboardWidgetProviderLoyalty::GetNextPrizesData(int64_t& llPointsOut, TKtvString<char>& strTextOut)
{
    // Points and text are copied under one lock and so belong to the same state. The result is
    // true even when both are empty.
    Lock lock(m_mutex);
    llPointsOut = m_llNextPrizePoints;
    strTextOut = m_strNextPrizeText;
    return true;
}

bool CDashboardWidgetProviderLoyalty::GetCurrentLevelStepPrizes(std::vector<SStepPrizeData>& vecOut)
{
    Lock lock(m_mutex);
    // The caller gets its own copy and can walk it after the lock is released, while an update
    // refills the member.
    vecOut = m_vecStepPrizes;
    return true;
}
