#pragma once
// The page-switch interface of a display object (QueryInterface value 21): which page is shown and the adapter
// that supplies the pages.

#include <memory>

namespace libzarn {

class IPageSwitchAdapter;

// Posted to the page switch when a page change completed; payload: the selected page index.
inline constexpr int ZRM_PAGE_CHANGE_COMPLETED = 4111;

class IPageSwitch {
public:
    virtual ~IPageSwitch() = default;

    virtual int GetSelectedPageIndex() const = 0;
    // Shows the page (clamped to the pages there are), sliding it in unless no page is shown yet.
    virtual void SetSelectedPageIndex(int index) = 0;
    virtual std::shared_ptr<IPageSwitchAdapter> GetPageSwitchAdapter() const = 0;
    // Replaces the adapter, handing any shown page back to the old one; shows no page by itself.
    virtual void SetPageSwitchAdapter(const std::shared_ptr<IPageSwitchAdapter>& adapter) = 0;
};

} // namespace libzarn
