/*
 * Turns the server's lottery details into a fixed plan and answers questions about it while the
 * draw is shown. Parse must succeed first: it checks the lists before it writes anything, then
 * sets the winner, the eliminations and an unshuffled allocation. Shuffling and the level-0 times
 * build on that result, and a new Parse discards both. Random numbers come from the caller, so the
 * same numbers give the same plan.
 */
#include "pokerlib/table/variants/zentrix/CZentrixLotteryPlan.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "pokerlib/db/DBValueReaders.h"

namespace ktvpokerlib {

namespace {

int32_t ClampToInt32(double dValue)
{
    // NaN compares false with both limits, so clamp would not stop it, and casting it to int32_t
    // is undefined.
    if (std::isnan(dValue))
        return 0;
    return static_cast<int32_t>(std::clamp(dValue, static_cast<double>(INT32_MIN), static_cast<double>(INT32_MAX)));
}

int32_t TimeOf(const CKtvVariant& details, const char* pszKey)
{
    return dbread::Int(dbread::Find(details, pszKey));
}

// The entries as mode numbers when they are a permutation of 0 .. n - 1, else empty.
std::vector<int32_t> Permutation(const CKtvVariant& order, size_t nModes)
{
    const auto& vecEntries = order.AsVector();
    if (vecEntries.size() != nModes)
        return {};
    std::vector<int32_t> vecOut;
    std::vector<bool> vecSeen(nModes, false);
    for (const std::shared_ptr<CKtvVariant>& spEntry : vecEntries) {
        if (!dbread::IsNumber(spEntry.get()))
            return {};
        const int64_t llMode = dbread::Int64(spEntry.get(), -1);
        // With exactly nModes entries, none out of range and none repeated, every mode must occur,
        // so no further check for gaps is needed.
        if (llMode < 0 || static_cast<uint64_t>(llMode) >= nModes || vecSeen[static_cast<size_t>(llMode)])
            return {};
        vecSeen[static_cast<size_t>(llMode)] = true;
        vecOut.push_back(static_cast<int32_t>(llMode));
    }
    return vecOut;
}

} // namespace

bool CZentrixLotteryPlan::Parse(const CKtvVariant& details, bool bPlayOneScreen)
{
    if (!dbread::IsMap(&details))
        return false;
    const CKtvVariant* pModes = dbread::Find(details, "modeList");
    const CKtvVariant* pOrder = dbread::Find(details, "eliminationOrder");
    if (!dbread::IsVector(pModes) || !dbread::IsVector(pOrder) || pModes->AsVector().size() < 2)
        return false;
    std::vector<int32_t> vecOrder = Permutation(*pOrder, pModes->AsVector().size());
    if (vecOrder.empty())
        return false;
    m_modeList.CopyFrom(*pModes);
    m_nFirstScreenTime = TimeOf(details, "firstScreenTime");
    m_nSecondScreenTime = TimeOf(details, "secondScreenTime");
    m_nThirdScreenTime = TimeOf(details, "thirdScreenTime");
    m_nTotalIntroTime = TimeOf(details, "totalIntroTime");
    // A second level needs a second screen time above zero and no one-screen setting.
    m_bTwoLevels = m_nSecondScreenTime > 0 && !bPlayOneScreen;
    const size_t n = vecOrder.size();
    m_nWinner = vecOrder[n - 1];
    m_nRunnerUp = vecOrder[n - 2];
    // The order runs from the first mode eliminated to the winner. For 3, 0, 1, 4, 2 the winner is
    // 2 and the runner-up 4; two levels eliminate 3, 0, 1 here, while one level also eliminates 4.
    m_vecEliminations.assign(vecOrder.begin(), vecOrder.begin() + static_cast<std::ptrdiff_t>(n - 1 - (m_bTwoLevels ? 1 : 0)));
    m_bExtraAvailable = dbread::Bool(dbread::Find(details, "extraAvailable"));
    m_extraPayload = CKtvVariant();
    // The payload is the whole details map, not just a part of it.
    if (m_bExtraAvailable)
        m_extraPayload.CopyFrom(details);
    // ModeCount is the size of this vector, so it must cover all modes even if it is never
    // shuffled.
    m_vecAllocation.resize(n);
    for (size_t i = 0; i < n; ++i)
        m_vecAllocation[i] = static_cast<int32_t>(i);
    m_vecLevel0Times.clear();
    return true;
}

void CZentrixLotteryPlan::ShuffleAllocation(std::minstd_rand& engine)
{
    if (m_vecAllocation.size() > 2)
        std::shuffle(m_vecAllocation.begin(), m_vecAllocation.end() - 1, engine);
}

void CZentrixLotteryPlan::ComputeLevel0Times(const Distribution& distribution, const RandomSource& fnRand)
{
    const int32_t m = static_cast<int32_t>(m_vecEliminations.size());
    m_vecLevel0Times.assign(static_cast<size_t>(m), -1);
    if (m == 0)
        return;
    // The last elimination is left out of the pairs because it takes the full first screen time
    // below.
    const int32_t nPairs = std::min(static_cast<int32_t>(distribution.size()), m - 1);
    const float fTotal = static_cast<float>(m_nFirstScreenTime);
    for (int32_t i = 0; i < nPairs; ++i) {
        const int nRand = fnRand ? fnRand() : 0;
        // Brings any number, negative ones included, to 0.00 to 0.99. For a window of 0.25 to 0.5,
        // a screen time of 10000 and a roll of 50, the limits are 2500 and 5000 and the time is
        // 3750.
        const float fB = static_cast<float>(((nRand % 100) + 100) % 100) / 100.0f;
        const int32_t nLow = ClampToInt32(static_cast<double>(distribution[i].first * fTotal) + 0.5);
        const int32_t nHigh = ClampToInt32(static_cast<double>(distribution[i].second * fTotal) + 0.5);
        const double dSpan = (static_cast<double>(nHigh) - nLow) * fB + 0.5;
        m_vecLevel0Times[i] = ClampToInt32(static_cast<double>(nLow) + static_cast<double>(static_cast<int64_t>(dSpan)));
    }
    m_vecLevel0Times[m - 1] = m_nFirstScreenTime;
    // With one level, a last but one elimination without a time goes midway between its
    // neighbours: 6000 and 10000 give 8000.
    if (!m_bTwoLevels && m >= 3 && m_vecLevel0Times[m - 2] < 0)
        m_vecLevel0Times[m - 2] =
            static_cast<int32_t>((static_cast<int64_t>(m_vecLevel0Times[m - 3]) + m_vecLevel0Times[m - 1]) >> 1);
}

const CKtvVariant* CZentrixLotteryPlan::Mode(int32_t nMode) const
{
    return nMode < 0 || !dbread::IsVector(&m_modeList) ? nullptr : dbread::At(m_modeList, static_cast<size_t>(nMode));
}

int32_t CZentrixLotteryPlan::ComputeWinnerSlot() const
{
    auto value = [this](int32_t nMode) {
        const CKtvVariant* pMode = Mode(nMode);
        return dbread::IsMap(pMode) ? dbread::Int64(dbread::Find(*pMode, "value")) : 0;
    };
    // A tie puts the winner in slot 1. A mode that is not a map counts as 0.
    return value(m_nWinner) >= value(m_nRunnerUp) ? 1 : 0;
}

int32_t CZentrixLotteryPlan::Candidate(int32_t nStep, int32_t j) const
{
    if (j == 0)
        return m_nWinner;
    if (j == 1)
        return m_nRunnerUp;
    // Skips the eliminations already made. With seven modes and two levels, step 1 and j = 2 give
    // index 1, the second elimination.
    const int64_t llIndex = static_cast<int64_t>(nStep) + j - (m_bTwoLevels ? 2 : 1);
    if (llIndex < 0 || llIndex >= static_cast<int64_t>(m_vecEliminations.size()))
        return m_nWinner;
    return m_vecEliminations[static_cast<size_t>(llIndex)];
}

int32_t CZentrixLotteryPlan::PickTeaser(int32_t nStep, int32_t nLast, int32_t& nExcluded, int32_t& nMarked,
                                        const RandomSource& fnRand) const
{
    const int32_t k = ModeCount() - nStep;
    if (k <= 0)
        return m_nWinner;
    for (int nDraw = 0; nDraw < MAX_TEASER_DRAWS; ++nDraw) {
        const int nRand = fnRand ? fnRand() : 0;
        int32_t j = nRand % k;
        if (j < 0)
            j += k;
        int32_t nPick = Candidate(nStep, j);
        if (j == 0) {
            nMarked = -1;
        } else if (j == 1 && !m_bTwoLevels && k == 2 && m_nRunnerUp == nExcluded) {
            // Lifting the exclusion lets the runner-up pass the test below, unless it was also the
            // last pick.
            nMarked = m_nRunnerUp;
            nExcluded = -1;
        }
        if (nPick != nLast && nPick != nExcluded)
            return nPick;
    }
    // The random draws are bounded, so a source that keeps repeating itself ends here with an
    // orderly search.
    for (int32_t j = 0; j < k; ++j) {
        const int32_t nPick = Candidate(nStep, j);
        if (nPick != nLast && nPick != nExcluded)
            return nPick;
    }
    return m_nWinner;
}

} // namespace ktvpokerlib
