#pragma once
// Holds a stage's lock for one scope; an object that is on no stage (a null stage) locks nothing.
// Release unlocks early, once; the end of the scope then does nothing.

#include "framework/stage/IStage.h"

namespace libzarn {

class CStageLockScope {
public:
    explicit CStageLockScope(IStage* stage) : m_pStage(stage)
    {
        if (m_pStage)
            m_pStage->Lock();
    }
    ~CStageLockScope() { Release(); }
    // Unlocks before the end of the scope (for handing input on to another object); later calls do nothing.
    void Release()
    {
        if (m_pStage)
            m_pStage->Unlock();
        m_pStage = nullptr;
    }
    CStageLockScope(const CStageLockScope&) = delete;
    CStageLockScope& operator=(const CStageLockScope&) = delete;

private:
    IStage* m_pStage;
};

} // namespace libzarn
