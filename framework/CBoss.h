#pragma once
// The process-wide owner of the framework's managers, created on first use; a second instance is a programming
// error. So far it holds the shared assets manager, which the full start-up creates and nothing else sets.

#include "framework/CAssetsManager.h"

namespace libzarn {

class CBoss {
public:
    // The boss, created on first use; null when it cannot be allocated.
    static CBoss* GetInstance();

    CBoss();
    virtual ~CBoss();

    CBoss(const CBoss&) = delete;
    CBoss& operator=(const CBoss&) = delete;

    // Null until the managers are created.
    CAssetsManager* GetSharedAssetsManager() const { return m_pAssetsManager; }

private:
    static CBoss* m_spBossSingleton;

    CAssetsManager* m_pAssetsManager = nullptr;
};

} // namespace libzarn
