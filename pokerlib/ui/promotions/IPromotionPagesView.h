#pragma once
// The pages of one promotion inside the promotions window: built once into the window's pages container, shown,
// hidden and paged by the window. A page without a feature answers the defaults below, which the window reads as "none".

#include <memory>
#include <vector>

#include "framework/app/IDevice.h"
#include "framework/window/IWindowMessageCallback.h"
#include "shared/text/TKtvString.h"
#include "shared/variant/CKtvVariant.h"

class CKtvObject;

namespace libzarn {
class IDisplayObject;
class IStage;
} // namespace libzarn

namespace ktvpokerlib {

class IPromotionProviderItem;

class IPromotionPagesView : public libzarn::IWindowMessageCallback {
public:
    // A page asks the window to re-read its indicator and custom-button answers with these, sent from one of its
    // display objects to the stage; the last one re-applies the custom button's properties.
    static constexpr int ZRM_KTVPOKERLIB_PROMOTIONS_CONTEXT_INDICATOR = 111244;
    static constexpr int ZRM_KTVPOKERLIB_PROMOTIONS_PAGES_CHANGED = 111245;
    static constexpr int ZRM_KTVPOKERLIB_SPORTS_PREDICTOR_BUTTON = 111292;

    ~IPromotionPagesView() override = default;

    // Every message the window does not consume; 0 consumed, -1 passed on.
    int OnMessage(libzarn::IDisplayObject*, int, const CKtvVariant&) override { return -1; }
    // Builds the page into the window's pages container; false makes the window drop the page.
    virtual bool Create(IPromotionProviderItem* pItem, const std::shared_ptr<libzarn::IDisplayObject>& pagesContainer,
                        CKtvObject* pDefinitions) = 0;
    virtual bool GetVisible() const = 0;
    virtual bool Show(bool bShow) = 0;
    // The window's context selector was clicked.
    virtual void ShowContextPage() = 0;
    // From the page indicator, or the next-page button (current + 1, wrapping to 0).
    virtual void ShowDetailsPage(int nIndex) = 0;
    virtual void OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation) = 0;
    virtual void OnOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation, libzarn::IStage* pStage) = 0;
    // The window is being hidden.
    virtual void OnNotifyParentViewClosing() {}
    // The item to show from now on; called before every Show(true).
    virtual void SetPromotionProviderItem(IPromotionProviderItem*) {}
    virtual bool HasContextView() const { return false; }
    virtual bool IsContextViewVisible() const { return false; }
    virtual int GetViewPagesCount() const { return 1; }
    virtual int GetCurrentDetailsPage() const { return -1; }
    // Details pages that are steps of a progression: the window shows its progress indicator instead of dots.
    virtual bool HasProgressiveDetailsPages() const { return false; }
    virtual int GetCompletedProgressItemNo() const { return -1; }
    // One short label per step; false when nothing was added.
    virtual bool GetProgressiveDetailPagesAbbreviations(std::vector<TKtvString<char>>&) const { return false; }
    // The message the window's custom header button posts; below 1 there is no button.
    virtual int GetCustomButtonMessageId() const { return -1; }
    virtual const CKtvVariant& GetCustomButtonMessageParams() const { return EmptyVariant(); }
    virtual const TKtvString<char>& GetCustomButtonLabelText() const { return EmptyText(); }
    virtual const CKtvVariant& GetCustomButtonProperties() const { return EmptyVariant(); }
    // False or an empty value: the window's own banner. A vector: one map per orientation whose "id" names the
    // image; a map with "bannerId" above 0: a banner page kind.
    virtual bool GetPageBannerDefinition(CKtvVariant&) { return false; }

protected:
    static const CKtvVariant& EmptyVariant()
    {
        static const CKtvVariant empty;
        return empty;
    }
    static const TKtvString<char>& EmptyText()
    {
        static const TKtvString<char> empty;
        return empty;
    }
};

} // namespace ktvpokerlib
