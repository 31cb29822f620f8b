#pragma once
// A combo box made of laid-out display objects: a main object with the current choice and an open arrow, and a
// drop-down container with a list view and a close button. A click in the list reaches the owner as one 4098 on
// the main object.

#include <atomic>
#include <memory>
#include <mutex>

#include "framework/window/IWindowMessageCallback.h"
#include "pokerlib/ui/IKtvAppCommonUIView.h"
#include "pokerlib/ui/controls/TKtvStageRecords.h"
#include "shared/text/TKtvString.h"

namespace libzarn {
class CEventListener;
class IEvent;
class IListDataProvider;
} // namespace libzarn

namespace ktvpokerlib {

class CKtvComboBoxHelper : public libzarn::IWindowMessageCallback, public IKtvAppCommonUIView {
public:
    CKtvComboBoxHelper();
    ~CKtvComboBoxHelper() override;
    CKtvComboBoxHelper(const CKtvComboBoxHelper&) = delete;
    CKtvComboBoxHelper& operator=(const CKtvComboBoxHelper&) = delete;

    // The container is the main object: on a stage, with an id. It starts hidden. Definitions are not read (the
    // main object's tag names the other parts).
    bool Create(const std::shared_ptr<libzarn::IDisplayObject>& container, CKtvObject* pDefinitions) override;
    bool GetVisible() const override;
    bool Show(bool bShow) override;
    void OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation) override;
    void OnOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation, libzarn::IStage* pStage) override;
    // Opens on a click on the main object, the open arrow or the external open button, closes on the close
    // button, and turns a 4098 of its list into a 4098 on the main object. -1 while disabled or unbound.
    int OnMessage(libzarn::IDisplayObject* pTarget, int nId, const CKtvVariant& data) override;

    virtual bool GetEnabled() const;
    // Disabling closes the drop-down; the main object is touchable and the arrow visible exactly when enabled.
    virtual void SetEnabled(bool bEnabled);
    // Stored; shown in the main label when it changed (or once the label is bound).
    virtual void SetMainViewText(const TKtvString<char>& strText);
    // Show or hide the drop-down container (nothing while disabled, or already so).
    virtual void OpenDropDownView();
    virtual void CloseDropDownView();
    virtual void SetDataProvider(const std::shared_ptr<libzarn::IListDataProvider>& spProvider);

    bool IsDropDownOpened() const;

    // Keys of the main object's tag.
    static constexpr const char* KEY_OBJ_PATTERNS = "objPatterns";
    static constexpr const char* KEY_TEXT_OBJ = "textObj";
    static constexpr const char* KEY_OPEN_IMG_OBJ = "openImgObj";
    static constexpr const char* KEY_DROP_DOWN_CONTAINER = "dropDownContainerObjId";
    static constexpr const char* KEY_DROP_DOWN_LIST_VIEW = "dropDownListViewId";
    static constexpr const char* KEY_DROP_DOWN_CLOSE_BUTTON = "dropDownCloseButtonId";
    static constexpr const char* KEY_DROP_DOWN_EXTERNAL_OPEN_BUTTON = "dropDownExternalOpenButton";

protected:
    virtual void AssignObjects(libzarn::IStage* pStage);
    virtual void OnLayoutCalculatedEventHandler(libzarn::IEvent* pEvent);
    // Moves the drop-down to the top of the main object, keeping its laid-out horizontal position.
    virtual void SetupContainerPosWithLabelObjPos();

private:
    // The bound parts on one stage, held weakly: the stage owns them.
    struct __SDisplayObjectsSet__ {
        std::weak_ptr<libzarn::IDisplayObject> wpDropDownContainer;
        std::weak_ptr<libzarn::IDisplayObject> wpExternalOpenButton;
        std::weak_ptr<libzarn::IDisplayObject> wpCloseButton;
        std::weak_ptr<libzarn::IDisplayObject> wpListView;
        std::weak_ptr<libzarn::IDisplayObject> wpMainObject;
        std::weak_ptr<libzarn::IDisplayObject> wpMainLabel;
        std::weak_ptr<libzarn::IDisplayObject> wpOpenImageObject;
        std::shared_ptr<libzarn::CEventListener> spLayoutListener;
    };

    // What the layout listeners reach the helper through: emptied by the destructor, so that a layout event
    // dispatched on the render thread meanwhile finds no helper instead of a destroyed one.
    struct SLifeline {
        std::mutex mutex;
        CKtvComboBoxHelper* pHelper = nullptr;
    };

    void ApplyEnabledLocked();
    void AddLayoutListenerLocked(libzarn::IStage* pStage);
    void ShowMainTextLocked();

    mutable std::recursive_mutex m_mutex;
    TKtvString<char> m_strContainerId;
    std::atomic<libzarn::IStage*> m_pStage{nullptr};
    bool m_bVisible = false;
    bool m_bEnabled = true;
    bool m_bDropDownOpened = false;
    TKtvString<char> m_strMainViewText;
    TKtvStageRecords<__SDisplayObjectsSet__> m_records;
    bool m_bSavedDropDownVisible = false;
    int m_nSavedSelectedPosition = -1;
    std::shared_ptr<libzarn::IListDataProvider> m_spSavedDataProvider;
    std::shared_ptr<SLifeline> m_spLifeline = std::make_shared<SLifeline>();
};

} // namespace ktvpokerlib
