// The stage's registry of its display objects by name: weak entries per name in registration order, filled and
// pruned by the objects themselves as they get or lose the stage or change their identifier.
#include <mutex>

#include "framework/stage/CStage.h"

namespace libzarn {

void CStage::PruneEntries(WeakObjects& entries, const IDisplayObject* object)
{
    std::erase_if(entries, [object](const std::weak_ptr<IDisplayObject>& entry) {
        std::shared_ptr<IDisplayObject> live = entry.lock();
        return !live || live.get() == object;
    });
}

bool CStage::IsBelow(IDisplayObject* object, const IDisplayObject* ancestor)
{
    for (IDisplayObject* node = object->GetParent(); node; node = node->GetParent()) {
        if (node == ancestor)
            return true;
    }
    return false;
}

void CStage::RegisterDisplayObject(IDisplayObject* object)
{
    if (!object)
        return;
    const char* id = object->GetID();
    if (!id || !*id)
        return;
    std::shared_ptr<IDisplayObject> shared = object->GetSelfDisplayObjectPtr();
    std::lock_guard<std::recursive_mutex> lock(GetDispatchLock());
    m_mapRegistry[id].push_back(shared);
}

void CStage::UnregisterDisplayObject(IDisplayObject* object)
{
    if (!object)
        return;
    const char* id = object->GetID();
    std::lock_guard<std::recursive_mutex> lock(GetDispatchLock());
    auto it = m_mapRegistry.find(std::string_view(id ? id : ""));
    if (it != m_mapRegistry.end()) {
        PruneEntries(it->second, object);
        return;
    }
    // The name changed since the object was registered (or it never was): every name is searched.
    for (auto& [name, entries] : m_mapRegistry)
        PruneEntries(entries, object);
}

IDisplayObject* CStage::GetDisplayObject(const std::string& name)
{
    std::lock_guard<std::recursive_mutex> lock(GetDispatchLock());
    auto it = m_mapRegistry.find(name);
    if (it == m_mapRegistry.end())
        return nullptr;
    for (const auto& entry : it->second) {
        if (std::shared_ptr<IDisplayObject> live = entry.lock())
            return live.get();
    }
    return nullptr;
}

std::shared_ptr<IDisplayObject> CStage::GetDisplayObjectPtr(const std::string& name)
{
    std::lock_guard<std::recursive_mutex> lock(GetDispatchLock());
    auto it = m_mapRegistry.find(name);
    if (it == m_mapRegistry.end())
        return {};
    for (auto entry = it->second.rbegin(); entry != it->second.rend(); ++entry) {
        if (std::shared_ptr<IDisplayObject> live = entry->lock())
            return live;
    }
    return {};
}

void CStage::GetDisplayObjectsList(const std::string& name, std::vector<IDisplayObject*>& out)
{
    std::lock_guard<std::recursive_mutex> lock(GetDispatchLock());
    auto it = m_mapRegistry.find(name);
    if (it == m_mapRegistry.end())
        return;
    for (const auto& entry : it->second) {
        if (std::shared_ptr<IDisplayObject> live = entry.lock())
            out.push_back(live.get());
    }
}

void CStage::GetDisplayObjectsPtrList(const std::string& name, std::vector<std::shared_ptr<IDisplayObject>>& out)
{
    std::lock_guard<std::recursive_mutex> lock(GetDispatchLock());
    auto it = m_mapRegistry.find(name);
    if (it == m_mapRegistry.end())
        return;
    for (const auto& entry : it->second) {
        if (std::shared_ptr<IDisplayObject> live = entry.lock())
            out.push_back(std::move(live));
    }
}

IDisplayObject* CStage::GetDisplayObject(const std::regex& pattern)
{
    return GetDisplayObjectPtr(pattern).get();
}

std::shared_ptr<IDisplayObject> CStage::GetDisplayObjectPtr(const std::regex& pattern)
{
    std::lock_guard<std::recursive_mutex> lock(GetDispatchLock());
    // Names are visited in byte order; the last matching name with a live object wins.
    std::shared_ptr<IDisplayObject> result;
    for (const auto& [name, entries] : m_mapRegistry) {
        if (!std::regex_match(name, pattern))
            continue;
        for (const auto& entry : entries) {
            if (std::shared_ptr<IDisplayObject> live = entry.lock()) {
                result = std::move(live);
                break;
            }
        }
    }
    return result;
}

void CStage::GetDisplayObjectsList(const std::regex& pattern, std::vector<IDisplayObject*>& out)
{
    std::lock_guard<std::recursive_mutex> lock(GetDispatchLock());
    for (const auto& [name, entries] : m_mapRegistry) {
        if (!std::regex_match(name, pattern))
            continue;
        for (const auto& entry : entries) {
            if (std::shared_ptr<IDisplayObject> live = entry.lock())
                out.push_back(live.get());
        }
    }
}

void CStage::GetDisplayObjectsPtrList(const std::regex& pattern, std::vector<std::shared_ptr<IDisplayObject>>& out)
{
    std::lock_guard<std::recursive_mutex> lock(GetDispatchLock());
    for (const auto& [name, entries] : m_mapRegistry) {
        if (!std::regex_match(name, pattern))
            continue;
        for (const auto& entry : entries) {
            if (std::shared_ptr<IDisplayObject> live = entry.lock())
                out.push_back(std::move(live));
        }
    }
}

IDisplayObject* CStage::GetDisplayObject(const TKtvString<char>& name, IDisplayObject* ancestor)
{
    if (!ancestor)
        return GetDisplayObject(static_cast<const std::string&>(name));
    std::lock_guard<std::recursive_mutex> lock(GetDispatchLock());
    auto it = m_mapRegistry.find(static_cast<const std::string&>(name));
    if (it == m_mapRegistry.end())
        return nullptr;
    for (const auto& entry : it->second) {
        std::shared_ptr<IDisplayObject> live = entry.lock();
        if (live && (live.get() == ancestor || IsBelow(live.get(), ancestor)))
            return live.get();
    }
    return nullptr;
}

std::shared_ptr<IDisplayObject> CStage::GetDisplayObjectPtr(const TKtvString<char>& name, IDisplayObject* ancestor)
{
    if (!ancestor)
        return {};
    std::lock_guard<std::recursive_mutex> lock(GetDispatchLock());
    auto it = m_mapRegistry.find(static_cast<const std::string&>(name));
    if (it == m_mapRegistry.end())
        return {};
    for (const auto& entry : it->second) {
        std::shared_ptr<IDisplayObject> live = entry.lock();
        if (live && IsBelow(live.get(), ancestor))
            return live;
    }
    return {};
}

} // namespace libzarn
