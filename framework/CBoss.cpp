/*
 * Builds the boss on demand and keeps one CLangLocalizer per id in a map that owns them. The
 * constructor itself fills the static pointer, which GetInstance returns under a lock; the
 * destructor clears it and deletes what the boss owns. Pointers handed out therefore die with the
 * boss or, for a localizer, with RemoveLangLocalizer.
 */
#include "framework/CBoss.h"

#include <cassert>
#include <cstring>
#include <mutex>
#include <new>

#include "framework/CDisplayObjectsCreator.h"
#include "framework/CGameModulesManager.h"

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
    for (auto& entry : m_mapLangLocalizers)
        delete entry.second;
    m_mapLangLocalizers.clear();
    delete m_pDisplayObjectsCreator;
    delete m_pGameModulesManager;
    delete m_pAssetsManager;
}

CLangLocalizer* CBoss::CreateLangLocalizer(const TKtvString<char>& id)
{
    if (id.size() < 2)
        return nullptr;
    // Refers to the map's own slot, null for a new id, so the assignment registers the localizer;
    // a repeated id returns the existing one.
    CLangLocalizer*& slot = m_mapLangLocalizers[id];
    if (!slot)
        slot = new CLangLocalizer();
    return slot;
}

CLangLocalizer* CBoss::GetLangLocalizer(const char* id) const
{
    const TKtvString<char> key = (id && std::strlen(id) >= 2) ? id : DEFAULT_LANGUAGE_LOCALIZER_ID;
    const auto it = m_mapLangLocalizers.find(key);
    return it == m_mapLangLocalizers.end() ? nullptr : it->second;
}

bool CBoss::RemoveLangLocalizer(const TKtvString<char>& id)
{
    // Only an empty id means the default here; a one-character id finds nothing, as
    // CreateLangLocalizer registers none.
    const auto it = m_mapLangLocalizers.find(id.empty() ? TKtvString<char>(DEFAULT_LANGUAGE_LOCALIZER_ID) : id);
    if (it == m_mapLangLocalizers.end())
        return false;
    delete it->second;
    m_mapLangLocalizers.erase(it);
    return true;
}

} // namespace libzarn
