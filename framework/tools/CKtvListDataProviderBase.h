#pragma once
// The common base of concrete list data providers: it keeps the registered observers (weakly, in registration order)
// and notifies the live ones; the item operations are left to the subclasses.

#include <memory>
#include <mutex>
#include <vector>

#include "framework/tools/IListDataProvider.h"

namespace libzarn {

class CDisplayObjectsCreator;

class CKtvListDataProviderBase : public IListDataProvider {
public:
    CKtvListDataProviderBase();
    // Nobody is notified.
    ~CKtvListDataProviderBase() override;

    CKtvListDataProviderBase(const CKtvListDataProviderBase&) = delete;
    CKtvListDataProviderBase& operator=(const CKtvListDataProviderBase&) = delete;

    // Appends a weak reference unless a live entry already refers to the observer.
    void RegisterDataSetObserver(const std::shared_ptr<IDataObserver>& observer) override;
    // Erases the first live entry that refers to the observer; entries of released observers stay.
    void UnregisterDataSetObserver(const std::shared_ptr<IDataObserver>& observer) override;

    // An empty variant for every position.
    CKtvVariant GetItem(int nPosition) override;

    // Every live observer, in registration order, called without the provider's lock held (the caller holds what
    // the observers need, a list view's stage lock). Observers may register and unregister observers of this
    // provider meanwhile; that takes effect from the next notification. Subclasses may override and call these.
    virtual void NotifyObserversOnChanged();
    virtual void NotifyObserversOnInvalidated();

protected:
    // For subclasses that build item views from definitions; not owned, may be null.
    CDisplayObjectsCreator* GetDisplayObjectsCreator() const { return m_pDisplayObjectsCreator; }

private:
    void NotifyObservers(void (IDataObserver::*pfnNotification)());

    std::vector<std::weak_ptr<IDataObserver>> m_vecObservers;
    std::recursive_mutex m_mutexObservers;
    CDisplayObjectsCreator* m_pDisplayObjectsCreator = nullptr;
};

} // namespace libzarn
