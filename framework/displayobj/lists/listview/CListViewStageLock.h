#pragma once
// Holds a stage's lock for one scope of a list view's work; a list that is on no stage locks nothing.

#include "framework/stage/IStage.h"

namespace libzarn {

class CListViewStageLock {
public:
    explicit CListViewStageLock(IStage* stage) : m_pStage(stage)
    {
        if (m_pStage)
            m_pStage->Lock();
    }
    ~CListViewStageLock() { Release(); }
    // Unlocks before the end of the scope (for handing input on to another object); later calls do nothing.
    void Release()
    {
        if (m_pStage)
            m_pStage->Unlock();
        m_pStage = nullptr;
    }
    CListViewStageLock(const CListViewStageLock&) = delete;
    CListViewStageLock& operator=(const CListViewStageLock&) = delete;

private:
    IStage* m_pStage;
};

} // namespace libzarn
