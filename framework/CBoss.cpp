#include "framework/CBoss.h"

#include <cassert>
#include <mutex>
#include <new>

namespace libzarn {

CBoss* CBoss::m_spBossSingleton = nullptr;

namespace {
std::mutex g_mutexBossSingleton;
} // namespace

CBoss* CBoss::GetInstance()
{
    std::lock_guard<std::mutex> lock(g_mutexBossSingleton);
    if (!m_spBossSingleton)
        new (std::nothrow) CBoss(); // registers itself
    return m_spBossSingleton;
}

CBoss::CBoss()
{
    assert(!m_spBossSingleton);
    m_spBossSingleton = this;
}

CBoss::~CBoss()
{
    assert(m_spBossSingleton == this);
    m_spBossSingleton = nullptr;
    delete m_pAssetsManager;
}

} // namespace libzarn
