#pragma once
// A page of the Game Lab: its page and bookmark containers for the section accordion, its creation parameters
// and the page-change notices the accordion reports for it. Called on the window's framework-message thread.

#include <memory>

#include "framework/window/IWindowMessageCallback.h"
#include "pokerlib/ui/IKtvAppCommonUIView.h"

class CKtvVariant;

namespace libzarn {
class IDisplayObject;
}

class IGameLabSectionPage : public libzarn::IWindowMessageCallback, public ktvpokerlib::IKtvAppCommonUIView {
public:
    ~IGameLabSectionPage() override = default;

    int OnMessage(libzarn::IDisplayObject* pSender, int nMessageId, const CKtvVariant& payload) override = 0;
    // The containers of the current device orientation (the page keeps them); empty before Create.
    virtual const std::shared_ptr<libzarn::IDisplayObject>* GetPageContainerDisplayObjectPtr() = 0;
    virtual const std::shared_ptr<libzarn::IDisplayObject>* GetPageBookmarkDisplayObjectPtr() = 0;
    virtual void SetCreationParams(const CKtvVariant& params) = 0;
    virtual void OnBookmarkSelectionStarted(int nIndex, int nOtherIndex, bool bFlag) = 0;
    // becomesVisible: the page the change leads to; forward: towards a higher index; intermediate: a page passed
    // over by a bookmark jump; progress: 0 to 1.
    virtual void OnAnimationStartedPageChangeByBookmarkTouch(bool becomesVisible, bool forward) = 0;
    virtual void OnAnimationProgressPageChangeByBookmarkTouch(bool becomesVisible, bool forward, bool intermediate,
                                                              float progress) = 0;
    virtual void OnAnimationFinishedPageChangeByBookmarkTouch(bool becomesVisible, bool forward) = 0;
    virtual void OnAnimationStartedPageChangeBySwipe(bool becomesVisible, bool forward) = 0;
    virtual void OnAnimationProgressPageChangeBySwipe(bool becomesVisible, bool forward, float progress) = 0;
    virtual void OnAnimationFinishedPageChangeBySwipe(bool becomesVisible, bool forward) = 0;
};
