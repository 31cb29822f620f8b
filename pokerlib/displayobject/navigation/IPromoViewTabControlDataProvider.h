#pragma once
// What a promotion tab strip asks of its data: the item count, each item's object in its selected or normal look
// (the object passed for reuse comes back updated), the two navigation items, and observers of data changes.

#include <memory>

#include "framework/app/IDevice.h"
#include "framework/base/IDataObserver.h"
#include "framework/displayobj/IDisplayObject.h"
#include "pokerlib/services/promotions/SPromotionServiceFilter.h"

class CKtvObject;
class CKtvVariant;

namespace ktvpokerlib {

class IPromoViewTabControlDataProvider {
public:
    virtual ~IPromoViewTabControlDataProvider() = default;

    virtual void RegisterDataSetObserver(const std::shared_ptr<libzarn::IDataObserver>& observer) = 0;
    virtual void UnregisterDataSetObserver(const std::shared_ptr<libzarn::IDataObserver>& observer) = 0;
    virtual int GetCount() = 0;
    // The item at index (0 .. count - 1); when reuse is given the same object is expected back.
    virtual std::shared_ptr<libzarn::IDisplayObject> GetItemDisplayObject(
        int index, bool selected, std::shared_ptr<libzarn::IDisplayObject> reuse) = 0;
    // The "next" navigation item for true, the "previous" one for false.
    virtual std::shared_ptr<libzarn::IDisplayObject> GetNavigationItemDisplayObject(bool next) = 0;
    // Called by the provider's users, never by the strip.
    virtual void RefreshProviderData() = 0;
    virtual void SetPromotionFilter(const SPromotionServiceFilter& filter) = 0;
    // Reads the provider's configuration from the definitions; providers configured otherwise answer false.
    virtual bool Create(const CKtvVariant* /*pConfiguration*/, CKtvObject* /*pDefinitions*/) { return false; }
    // Switches the item layouts; true when the orientation changed. Providers of one layout answer false.
    virtual bool NotifyOrientationChanged(libzarn::IDevice::eDeviceOrientation /*eOrientation*/) { return false; }
};

} // namespace ktvpokerlib
