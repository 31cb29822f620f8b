#pragma once
// What a Game Lab accordion asks of its user: the page count, each page's expanded and bookmark containers, and
// notices of containers attached and detached and of page-change animations starting, running and finishing.

#include <memory>

#include "framework/displayobj/IDisplayObject.h"
#include "shared/text/TKtvString.h"

class CKtvObject;

namespace ktvpokerlib {

class IGameLabSectionPagesAccordionAdapter {
public:
    virtual ~IGameLabSectionPagesAccordionAdapter() = default;

    virtual int GetPagesCount() = 0;
    // May be empty; then the page is left out.
    virtual std::shared_ptr<libzarn::IDisplayObject> GetPageContainerInstance(int page) = 0;
    virtual std::shared_ptr<libzarn::IDisplayObject> GetPageBookmarkContainerInstance(int page) = 0;
    virtual void OnPageAttached(int page, bool asBookmark) = 0;
    virtual void OnPageDetached(int page) = 0;
    // Part of the contract; the accordion does not call it.
    virtual void OnBookmarkSelectionStarted(int page, int target, bool forward) = 0;
    // isTarget is false for the current page, true for the target and intermediate pages; forward is true when
    // the target index is above the current one.
    virtual void OnAnimationStartedPageChangeByBookmarkTouch(int page, bool isTarget, bool forward) = 0;
    virtual void OnAnimationProgressPageChangeByBookmarkTouch(int page, bool isTarget, bool forward,
                                                              bool intermediate, float ratio) = 0;
    virtual void OnAnimationFinishedPageChangeByBookmarkTouch(int page, bool isTarget, bool forward) = 0;
    virtual void OnAnimationStartedPageChangeBySwipe(int page, bool isTarget, bool forward) = 0;
    virtual void OnAnimationProgressPageChangeBySwipe(int page, bool isTarget, bool forward, float ratio) = 0;
    virtual void OnAnimationFinishedPageChangeBySwipe(int page, bool isTarget, bool forward) = 0;
    // Lets the owning view prepare the adapter from its definitions; the accordion does not call it.
    virtual void Initialize(const CKtvObject* definitions, const TKtvString<char>& prefix) = 0;
};

} // namespace ktvpokerlib
