#pragma once
// The page-control interface of a display object (QueryInterface value 17): how many pages it stands for and which
// one is selected. Setting either by program sends no notification.

namespace libzarn {

// Posted to the page control when the user selected a page; payload: the selected page.
inline constexpr int ZRM_PAGE_CHANGED = 4105;

class IZarneloPageControl {
public:
    virtual ~IZarneloPageControl() = default;

    virtual int GetPageCount() const = 0;
    virtual void SetPageCount(int count) = 0;
    virtual int GetSelectedPage() const = 0;
    virtual void SetSelectedPage(int page) = 0;
};

} // namespace libzarn
