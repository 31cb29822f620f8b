#pragma once
// The promotions window as far as its hosts use it: its configuration block, its objects in a set whose first
// member is the root, the item it is asked to show, closing on the player's request and hiding on its own.

#include <memory>
#include <string>

#include "framework/window/IWindowMessageCallback.h"
#include "pokerlib/ui/IKtvAppCommonUIView.h"
#include "pokerlib/ui/controls/TKtvStageRecords.h"
#include "shared/text/TKtvString.h"
#include "shared/variant/CKtvVariant.h"

class CKtvObject;

namespace ktvpokerlib {

class CCombinedPromotionsView : public IKtvAppCommonUIView, public libzarn::IWindowMessageCallback {
public:
    static constexpr int ZRM_KTVPOKERLIB_XMPP_USER_DISCONNECTED = 108992;
    static constexpr int ZRM_KTVPOKERLIB_PROMOTIONS_VIEW_SHOW_ITEM = 110255;
    static constexpr int ZRM_KTVPOKERLIB_PROMOTIONS_VIEW_HIDE = 110294;
    static constexpr const char* CONFIGURATION_BLOCK = "defCombinedPromoViewConfig";
    static constexpr const char* SHOW_ITEM_KEY = "showProviderItem";
    static constexpr const char* CLOSE_BUTTON_SUFFIX = "ButtonClose";
    static constexpr const char* OUTER_AREA_SUFFIX = "OuterArea";
    static constexpr const char* EXCLUDED_TEXT_SUFFIX = "TextExcludedFromPromotions";

    // The objects of one stage; the root comes first and is set by whoever builds the tree.
    struct __SDisplayObjectsSet__ {
        std::weak_ptr<libzarn::IDisplayObject> wpRoot;
        std::weak_ptr<libzarn::IDisplayObject> wpCloseButton;
        std::weak_ptr<libzarn::IDisplayObject> wpOuterArea;
        std::weak_ptr<libzarn::IDisplayObject> wpExcludedText;
    };

    CCombinedPromotionsView() = default;
    ~CCombinedPromotionsView() override = default;

    // False when the definitions have no map of that name; the block is kept otherwise.
    virtual bool ReadConfigurationData(CKtvObject& definitions, const std::string& strBlock);
    const CKtvVariant& GetConfigurationData() const { return m_varConfiguration; }
    // The objects named after the set's root; without a root nothing is found.
    virtual void AssignViewContainerObjects(libzarn::IStage* pStage, __SDisplayObjectsSet__& set);
    // The provider item or page the view was last asked to show; empty when none.
    const TKtvString<char>& GetRequestedItem() const { return m_strRequestedItem; }

    bool GetVisible() const override { return m_bVisible; }
    // False without a stage or a root, or when the view already is as asked.
    bool Show(bool bShow) override;
    void OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation) override;
    void OnOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation, libzarn::IStage* pStage) override;
    // Clicks on the close button, the outer area or the excluded text are the player's close request
    // (consumed); 110294 and a logout hide the view on its own; 110255 names the item to show.
    int OnMessage(libzarn::IDisplayObject* pSender, int nMessageId, const CKtvVariant& payload) override;

protected:
    // Binds the objects of the stage for the orientation; here nothing is bound.
    virtual void AssignObjects(libzarn::IStage*, libzarn::IDevice::eDeviceOrientation) {}
    // True when the player asked to close, false when the view hides on its own; here the view hides itself.
    virtual void HideView(bool bByPlayer);
    void SetRequestedItem(const TKtvString<char>& strItem) { m_strRequestedItem = strItem; }

    libzarn::IStage* GetStage() const { return m_pStage; }
    void SetStage(libzarn::IStage* pStage) { m_pStage = pStage; }
    TKtvStageRecords<__SDisplayObjectsSet__>& Records() { return m_records; }

private:
    std::shared_ptr<libzarn::IDisplayObject> CurrentRoot() const;
    bool IsCloseObject(const __SDisplayObjectsSet__& set, const libzarn::IDisplayObject* pSender) const;

    libzarn::IStage* m_pStage = nullptr;
    bool m_bVisible = false;
    CKtvVariant m_varConfiguration;
    TKtvString<char> m_strRequestedItem;
    TKtvStageRecords<__SDisplayObjectsSet__> m_records;
};

} // namespace ktvpokerlib
