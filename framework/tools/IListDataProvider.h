#pragma once
// The rows of a recycling list view: how many items there are, which view type each uses and a display object for
// an item, possibly recycled from an earlier row; positions run from 0 to GetCount() - 1.

#include <memory>

#include "framework/base/IDataObserver.h"
#include "framework/base/IDataProvider.h"
#include "framework/displayobj/IDisplayObject.h"
#include "shared/variant/CKtvVariant.h"

namespace libzarn {

class IListDataProvider : public IDataProvider {
public:
    ~IListDataProvider() override = default;

    // A null observer is ignored; registering an observer twice keeps one registration.
    virtual void RegisterDataSetObserver(const std::shared_ptr<IDataObserver>& observer) = 0;
    virtual void UnregisterDataSetObserver(const std::shared_ptr<IDataObserver>& observer) = 0;

    virtual int GetCount() = 0;
    // The item's data; providers whose views need none answer an empty variant.
    virtual CKtvVariant GetItem(int nPosition) = 0;
    virtual int GetItemId(int nPosition) = 0;
    // True when item ids survive data changes.
    virtual bool HasStableIds() = 0;
    // The display object showing the item; recycled is an earlier row's object of the same view type, or empty.
    virtual std::shared_ptr<IDisplayObject> GetDisplayObject(int nPosition,
                                                             const std::shared_ptr<IDisplayObject>& recycled) = 0;
    virtual int GetViewTypeCount() = 0;
    // Below GetViewTypeCount().
    virtual int GetItemViewType(int nPosition) = 0;
    virtual bool AreAllItemsEnabled() = 0;
    virtual bool IsEnabled(int nPosition) = 0;
};

} // namespace libzarn
