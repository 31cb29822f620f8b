#pragma once
// Supplies the pages of a page switch. Every call comes with the stage lock held, from inside the page switch's
// own work: an adapter must not call back into the page switch (selection, adapter or input) from these calls.

#include <memory>

namespace libzarn {

class IDisplayObject;

class IPageSwitchAdapter {
public:
    virtual ~IPageSwitchAdapter() = default;

    // Read once, when the adapter is set.
    virtual int GetPagesCount() = 0;
    // The page's object, already a child of the page switch and ready to be shown; index is within 0..count-1.
    // An empty answer refuses the page.
    virtual std::shared_ptr<IDisplayObject> GetPageContainerInstance(int index) = 0;
    // The page stops being shown: hide or release it.
    virtual void DetachPage(int index, const std::shared_ptr<IDisplayObject>& page) = 0;
};

} // namespace libzarn
