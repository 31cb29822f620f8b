#pragma once
// A drop-down of choice buttons laid out by its owner ("<popup id>Button<n>" below its root): fills as many buttons
// as it has items, marks the selected one, posts the id of the touched choice to its stage and closes itself.

#include <cstdint>
#include <memory>
#include <vector>

#include "framework/base/SColor.h"
#include "framework/window/IWindowMessageCallback.h"
#include "pokerlib/ui/IKtvAppCommonUIView.h"
#include "pokerlib/ui/controls/TKtvStageRecords.h"
#include "pokerlib/ui/onetouchlayer/IKtvOneTouchCloseLayerUIItem.h"
#include "shared/text/TKtvString.h"

namespace libzarn {
class CLangLocalizer;
class CTextField;
} // namespace libzarn

class CBonusShopViewFilterSelectorPopup : public ktvpokerlib::IKtvAppCommonUIView,
                                          public libzarn::IWindowMessageCallback,
                                          public ktvpokerlib::IKtvOneTouchCloseLayerUIItem {
public:
    // One choice: its id comes back when touched; the label is the localized label id, else the text.
    struct SItemData {
        int64_t llId = 0;
        TKtvString<char> strLabelId;
        TKtvString<char> strText;
        int64_t llCount = 0;
    };
    struct __SDisplayObjectsSet__ {
        std::shared_ptr<libzarn::IDisplayObject> spRoot;
        std::vector<std::shared_ptr<libzarn::IDisplayObject>> vecButtons;
        std::vector<std::shared_ptr<libzarn::IDisplayObject>> vecBackgrounds;
        std::vector<std::shared_ptr<libzarn::CTextField>> vecTexts;
    };

    CBonusShopViewFilterSelectorPopup();
    ~CBonusShopViewFilterSelectorPopup() override;

    // False for a null root, one without stage or without id; the root is hidden.
    bool Create(const std::shared_ptr<libzarn::IDisplayObject>& spRoot, CKtvObject* pDefinitions) override;
    bool GetVisible() const override { return m_bVisible; }
    // Posts 210325 or 210326 after a change; false without stage or when nothing changes.
    bool Show(bool bShow) override;
    void OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation) override;
    void OnOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation, libzarn::IStage* pStage) override;
    // 514 from a shown button (consumed) and 4108 (passed on); only while visible.
    int OnMessage(libzarn::IDisplayObject* pSender, int nMessageId, const CKtvVariant& payload) override;
    void CloseItemByOneTouchLayer() override { Show(false); }
    // The root itself or one of the shown buttons, not their children.
    bool IsTouchIsInsideOneTouchCloseLayerItem(libzarn::IDisplayObject* pPressed) override;

    void SetParentView(libzarn::IDisplayObject* pParent) { m_pParentView = pParent; }
    int64_t GetSelectedItemId() const { return m_llSelectedId; }
    int64_t GetSelectedItemIdBeforeSubmit() const { return m_llSelectedIdBeforeSubmit; }
    void SetSelectedItemId(int64_t llId);
    void SetItems(const std::vector<SItemData>& vecItems);
    void SetItems(std::vector<SItemData>&& vecItems);
    void SetShowCounterInLabel(bool bShow);
    void SetKeepSelectionOnTouch(bool bKeep) { m_bKeepSelectionOnTouch = bKeep; }
    // 0 or less: 210327.
    void SetSelectionMessageId(int32_t nId) { m_nSelectionMessageId = nId; }

    __SDisplayObjectsSet__* GetCurrentSet() const { return m_pCurrentSet; }

protected:
    virtual void AssignObjects(libzarn::IStage* pStage);
    virtual void UpdateButtons();

private:
    void FindButtons(libzarn::IStage* pStage, __SDisplayObjectsSet__& set);
    void RedrawWhenVisible();
    int OnButtonClicked(libzarn::IDisplayObject* pSender);
    size_t ShownButtons() const;

    TKtvString<char> m_strPopupId;
    libzarn::IDisplayObject* m_pParentView = nullptr;
    libzarn::IStage* m_pStage = nullptr;
    bool m_bVisible = false;
    std::vector<SItemData> m_vecItems;
    int64_t m_llSelectedId = -1;
    int64_t m_llSelectedIdBeforeSubmit = -1;
    bool m_bShowCounterInLabel = true;
    bool m_bKeepSelectionOnTouch = false;
    int32_t m_nSelectionMessageId = 0;
    ktvpokerlib::TKtvStageRecords<__SDisplayObjectsSet__> m_sets;
    __SDisplayObjectsSet__* m_pCurrentSet = nullptr;
    libzarn::SColor m_clrNormalButton = 0;
    libzarn::SColor m_clrSelectedButton = 0;
    libzarn::CLangLocalizer* m_pLocalizer = nullptr;
};
