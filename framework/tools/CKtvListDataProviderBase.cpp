#include "framework/tools/CKtvListDataProviderBase.h"

#include <algorithm>

#include "framework/app/CBoss.h"

namespace libzarn {

namespace {

bool RefersTo(const std::weak_ptr<IDataObserver>& entry, const std::shared_ptr<IDataObserver>& observer)
{
    // A released observer's entry never matches, even when a new observer took over its address.
    return entry.lock() == observer;
}

} // namespace

CKtvListDataProviderBase::CKtvListDataProviderBase()
{
    // Null until the boss has created its managers.
    if (CBoss* boss = CBoss::GetInstance())
        m_pDisplayObjectsCreator = boss->GetDisplayObjectsCreator();
}

CKtvListDataProviderBase::~CKtvListDataProviderBase() = default;

void CKtvListDataProviderBase::RegisterDataSetObserver(const std::shared_ptr<IDataObserver>& observer)
{
    if (!observer)
        return;
    std::lock_guard<std::recursive_mutex> lock(m_mutexObservers);
    auto isSame = [&observer](const std::weak_ptr<IDataObserver>& entry) { return RefersTo(entry, observer); };
    if (std::none_of(m_vecObservers.begin(), m_vecObservers.end(), isSame))
        m_vecObservers.push_back(observer);
}

void CKtvListDataProviderBase::UnregisterDataSetObserver(const std::shared_ptr<IDataObserver>& observer)
{
    if (!observer)
        return;
    std::lock_guard<std::recursive_mutex> lock(m_mutexObservers);
    auto isSame = [&observer](const std::weak_ptr<IDataObserver>& entry) { return RefersTo(entry, observer); };
    auto it = std::find_if(m_vecObservers.begin(), m_vecObservers.end(), isSame);
    if (it != m_vecObservers.end())
        m_vecObservers.erase(it);
}

CKtvVariant CKtvListDataProviderBase::GetItem(int /*nPosition*/)
{
    return CKtvVariant::ms_varEmpty;
}

void CKtvListDataProviderBase::NotifyObserversOnChanged()
{
    NotifyObservers(&IDataObserver::OnChanged);
}

void CKtvListDataProviderBase::NotifyObserversOnInvalidated()
{
    NotifyObservers(&IDataObserver::OnInvalidated);
}

void CKtvListDataProviderBase::NotifyObservers(void (IDataObserver::*pfnNotification)())
{
    // A copy, taken under the lock and walked without it: an observer may change the list while it is being called,
    // and the lock is never held while an observer takes the locks it needs (a list view its stage's), so it never
    // comes between a caller holding those and this provider. Each observer is kept alive only for its own call, so
    // one released during the walk is skipped.
    std::vector<std::weak_ptr<IDataObserver>> vecObservers;
    {
        std::lock_guard<std::recursive_mutex> lock(m_mutexObservers);
        vecObservers = m_vecObservers;
    }
    for (const std::weak_ptr<IDataObserver>& entry : vecObservers) {
        if (std::shared_ptr<IDataObserver> observer = entry.lock())
            (observer.get()->*pfnNotification)();
    }
}

} // namespace libzarn
