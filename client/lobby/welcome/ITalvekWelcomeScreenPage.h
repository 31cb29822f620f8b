#pragma once
// A page of the welcome screen: its full and bookmark faces for the accordion, its creation parameters, the
// page-change notices the accordion reports for it, and the label of the do-not-show box it may offer.

#include <memory>

#include "framework/window/IWindowMessageCallback.h"
#include "pokerlib/ui/IKtvAppCommonUIView.h"
#include "shared/text/TKtvString.h"

class CKtvVariant;

namespace libzarn {
class IDisplayObject;
}

class ITalvekWelcomeScreenPage : public libzarn::IWindowMessageCallback, public ktvpokerlib::IKtvAppCommonUIView {
public:
    ~ITalvekWelcomeScreenPage() override = default;

    // The faces of the current device orientation, or empty.
    virtual std::shared_ptr<libzarn::IDisplayObject> GetPageContainerDisplayObjectPtr() = 0;
    virtual std::shared_ptr<libzarn::IDisplayObject> GetPageBookmarkDisplayObjectPtr() = 0;
    virtual void SetCreationParams(const CKtvVariant& params) = 0;
    virtual void OnBookmarkSelectionStarted(int index, int otherIndex, bool flag) = 0;
    // becomesVisible: the page the change leads to; forward: towards a higher index; intermediate: a page passed
    // over by a bookmark jump; ratio: the change's progress, 0 to 1.
    virtual void OnAnimationStartedPageChangeByBookmarkTouch(bool becomesVisible, bool forward) = 0;
    virtual void OnAnimationProgressPageChangeByBookmarkTouch(bool becomesVisible, bool forward, bool intermediate,
                                                              float ratio) = 0;
    virtual void OnAnimationFinishedPageChangeByBookmarkTouch(bool becomesVisible, bool forward) = 0;
    virtual void OnAnimationStartedPageChangeBySwipe(bool becomesVisible, bool forward) = 0;
    virtual void OnAnimationProgressPageChangeBySwipe(bool becomesVisible, bool forward, float ratio) = 0;
    virtual void OnAnimationFinishedPageChangeBySwipe(bool becomesVisible, bool forward) = 0;
    // True and the label text when the page offers the do-not-show box.
    virtual bool GetDoNotShowCheckBoxTextLabel(TKtvString<char>& strText) = 0;
};
