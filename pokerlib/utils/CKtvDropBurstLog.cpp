/*
 * One counter is both the tally of refusals and the mark that a burst is open; the members build
 * the texts, and WriteLine passes them to the application object if there is one.
 */
#include "pokerlib/utils/CKtvDropBurstLog.h"

#include <utility>

#include "framework/app/CBoss.h"

namespace ktvpokerlib {

CKtvDropBurstLog::CKtvDropBurstLog(std::string strQueue, size_t nBound)
    : m_strQueue(std::move(strQueue)), m_nBound(nBound)
{
}

std::string CKtvDropBurstLog::OnRefused()
{
    // Counts the silent refusals too: after three of them, one line has been returned and EndBurst
    // reports 3.
    if (m_nInBurst++ > 0)
        return {};
    return m_strQueue + ": " + std::to_string(m_nBound) + " messages wait; newer ones are dropped until it drains";
}

std::string CKtvDropBurstLog::EndBurst()
{
    // Zeroing the counter closes the burst, so the next refusal opens a new one.
    const uint64_t nDropped = std::exchange(m_nInBurst, 0);
    return m_strQueue + ": " + std::to_string(nDropped) + (nDropped == 1 ? " message was" : " messages were") +
           " dropped";
}

void CKtvDropBurstLog::WriteLine(const std::string& strLine)
{
    if (libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance())
        pBoss->WriteToExternalLog(strLine.c_str());
}

} // namespace ktvpokerlib
