#pragma once
// Holds the lock of one stage for a scope; a null stage is no lock. Views always take the stage lock before their
// own, so that a view never waits for a stage while holding its own lock.

#include "framework/stage/IStage.h"

namespace ktvpokerlib {

class CKtvStageLock {
public:
    explicit CKtvStageLock(libzarn::IStage* pStage) : m_pStage(pStage)
    {
        if (m_pStage)
            m_pStage->Lock();
    }
    ~CKtvStageLock()
    {
        if (m_pStage)
            m_pStage->Unlock();
    }
    CKtvStageLock(const CKtvStageLock&) = delete;
    CKtvStageLock& operator=(const CKtvStageLock&) = delete;

private:
    libzarn::IStage* m_pStage;
};

} // namespace ktvpokerlib
