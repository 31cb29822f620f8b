/*
 * Turns a wanted replay step into the index of a message that may be shown, using only the numbers
 * passed in. Clamp bounds a requested step; Resolve then uses Search to look one way and, failing
 * that, the other, and writes the outcome back through its reference arguments.
 */
#include "pokerlib/table/replayer/CKtvReplayStepCursor.h"

#include <algorithm>

namespace ktvpokerlib {

namespace {

// The first index from nFrom, moving by nDelta, that is not skipped; -1 when the hand's end is met first.
int32_t Search(int32_t nFrom, int32_t nDelta, int32_t nCount, const CKtvReplayStepCursor::SkipTest& fnSkipped)
{
    for (int32_t n = nFrom; n >= 0 && n < nCount; n += nDelta)
        if (!fnSkipped(n))
            return n;
    return -1;
}

} // namespace

int32_t CKtvReplayStepCursor::Clamp(int32_t nStep, int32_t nCount)
{
    // The inner max keeps the upper bound from falling below -1, which std::clamp requires.
    return std::clamp(nStep, -1, std::max(nCount, 0));
}

int32_t CKtvReplayStepCursor::Resolve(int32_t& nStep, int32_t& nPrevStep, int32_t nCount, const SkipTest& fnSkipped)
{
    if (nStep < 0 || nStep >= nCount)
        return -1;
    if (!fnSkipped(nStep))
        return nStep;
    const int32_t nLast = nCount - 1;
    // With six messages, previous step 2 and step 3, and 3 and 4 skipped, the search finds 5. If 5
    // is skipped too, it turns back to 2 and the previous step also becomes 2.
    const bool bForward = nPrevStep <= nStep && nStep < nLast;
    int32_t nFound = Search(nStep + (bForward ? 1 : -1), bForward ? 1 : -1, nCount, fnSkipped);
    bool bWentBack = !bForward;
    if (nFound < 0) {
        nFound = Search(nStep + (bForward ? -1 : 1), bForward ? -1 : 1, nCount, fnSkipped);
        bWentBack = bForward;
    }
    if (nFound < 0)
        return -1;
    nStep = nFound;
    if (bWentBack)
        nPrevStep = nFound;
    return nFound;
}

} // namespace ktvpokerlib
