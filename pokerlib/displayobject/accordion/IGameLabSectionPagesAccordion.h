#pragma once
// The Game Lab accordion as its users drive it: the current and the next current page, the pages adapter, and
// page changes started by program.

#include <memory>

#include "pokerlib/displayobject/accordion/IGameLabSectionPagesAccordionAdapter.h"

namespace ktvpokerlib {

// Posted by the accordion when its current page changed by the user; payload: the new current page (int).
inline constexpr int ZRM_KTVPOKERLIB_GAME_LAB_ACCORDION_CHANGED = 110320;

class IGameLabSectionPagesAccordion {
public:
    // 0: page change by bookmark touch; any other value: by swipe.
    enum eAccordionAnimationType : int {
        ANIMATION_PAGE_CHANGE_BY_BOOKMARK_TOUCH = 0,
        ANIMATION_PAGE_CHANGE_BY_SWIPE = 1,
    };

    virtual ~IGameLabSectionPagesAccordion() = default;

    virtual int GetCurrentPageIndex() const = 0;
    // Without animation or message; ignored outside the pages or for the current page.
    virtual void SetCurrentPageIndex(int index) = 0;
    // The target of an armed or running change, or -1.
    virtual int GetNextCurrentPageIndex() const = 0;
    virtual std::shared_ptr<IGameLabSectionPagesAccordionAdapter> GetPagesAdapter() const = 0;
    virtual void SetPagesAdapter(const std::shared_ptr<IGameLabSectionPagesAccordionAdapter>& adapter) = 0;
    // Arms an animated change to the page; ignored outside the pages, while hidden or disabled.
    virtual void BrowseToPage(int index, eAccordionAnimationType type) = 0;
};

} // namespace ktvpokerlib
