#pragma once
// The hand-history table-type choice: one button per item of the requested list ("tableType" with a "langId" or
// "text" label), the current type coloured; a press posts the item's type (210324) and closes the popup.

#include <cstdint>
#include <memory>
#include <vector>

#include "framework/base/SColor.h"
#include "framework/window/IWindowMessageCallback.h"
#include "pokerlib/ui/IKtvAppCommonUIView.h"
#include "pokerlib/ui/controls/TKtvStageRecords.h"
#include "pokerlib/ui/onetouchlayer/IKtvOneTouchCloseLayerUIItem.h"
#include "shared/text/TKtvString.h"
#include "shared/variant/CKtvVariant.h"

namespace libzarn {
class CLangLocalizer;
class CTextField;
} // namespace libzarn

class CHistoryViewFilterTableTypeSelectorPopup : public ktvpokerlib::IKtvAppCommonUIView,
                                                 public libzarn::IWindowMessageCallback,
                                                 public ktvpokerlib::IKtvOneTouchCloseLayerUIItem {
public:
    struct __SDisplayObjectsSet__ {
        virtual ~__SDisplayObjectsSet__() = default;
        std::shared_ptr<libzarn::IDisplayObject> m_pRoot;
        std::vector<std::shared_ptr<libzarn::IDisplayObject>> m_vecButtons;
        std::vector<std::shared_ptr<libzarn::IDisplayObject>> m_vecButtonBacks;
        std::vector<std::shared_ptr<libzarn::CTextField>> m_vecButtonTexts;
    };

    CHistoryViewFilterTableTypeSelectorPopup();
    ~CHistoryViewFilterTableTypeSelectorPopup() override;

    // False without a container or its stage; only the id and stage are kept, the buttons are found when shown.
    bool Create(const std::shared_ptr<libzarn::IDisplayObject>& spContainer, CKtvObject* pDefinitions) override;
    bool GetVisible() const override { return m_bVisible; }
    // Posts 210322 or 210323 after a change; false without stage, without items or when nothing changes.
    bool Show(bool bShow) override;
    void OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation) override;
    void OnOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation, libzarn::IStage* pStage) override;
    // A press on a shown button (consumed) and 4108 (passed on), only while shown.
    int OnMessage(libzarn::IDisplayObject* pTarget, int nMessageId, const CKtvVariant& payload) override;
    void CloseItemByOneTouchLayer() override { Show(false); }
    // The root or a button met before the first hidden one.
    bool IsTouchIsInsideOneTouchCloseLayerItem(libzarn::IDisplayObject* pPressed) override;

    // "tableTypes" (vector of item maps) and "preselectedIndex" (a table type, not a position).
    virtual void SetShowParams(const CKtvVariant& params);
    virtual int GetSelectedTableType() const { return m_iSelectedTableType; }
    virtual void SetSelectedTableType(int iTableType) { m_iSelectedTableType = iTableType; }
    virtual void SetTableTypesList(const CKtvVariant::VariantVector& vecTableTypes) { m_vecTableTypes = vecTableTypes; }
    // Null searches the whole stage.
    virtual void SetParentView(libzarn::IDisplayObject* pParent) { m_pParentView = pParent; }

    __SDisplayObjectsSet__* GetCurrentSet() const { return m_pDisplayObjectsSet; }

protected:
    virtual void AssignObjects(libzarn::IStage* pStage);
    virtual void UpdateButtons();

private:
    size_t GetShownButtonsCount() const;
    int GetItemTableType(size_t nItem) const;

    TKtvString<char> m_strContainerId;
    libzarn::IStage* m_pStage = nullptr;
    bool m_bVisible = false;
    ktvpokerlib::TKtvStageRecords<__SDisplayObjectsSet__> m_mapDisplayObjectsSets;
    __SDisplayObjectsSet__* m_pDisplayObjectsSet = nullptr;
    libzarn::IDisplayObject* m_pParentView = nullptr;
    libzarn::SColor m_clrNormalButton = 0;
    libzarn::SColor m_clrSelectedButton = 0;
    CKtvVariant::VariantVector m_vecTableTypes;
    int m_iSelectedTableType = -1;
    libzarn::CLangLocalizer* m_pLangLocalizer = nullptr;
};
