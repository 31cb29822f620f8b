#pragma once
// The hand-history game filter: button 0 for all games, then one button per game name in byte order; a press posts
// the chosen filter value (210208) and closes the popup. Its owner fills it and closes it on outside presses.

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "framework/base/SColor.h"
#include "framework/window/IWindowMessageCallback.h"
#include "pokerlib/ui/IKtvAppCommonUIView.h"
#include "pokerlib/ui/controls/TKtvStageRecords.h"
#include "pokerlib/ui/onetouchlayer/IKtvOneTouchCloseLayerUIItem.h"
#include "shared/text/TKtvString.h"

namespace libzarn {
class CTextField;
}

class CHistoryViewFilterGamesPopup : public ktvpokerlib::IKtvAppCommonUIView,
                                     public libzarn::IWindowMessageCallback,
                                     public ktvpokerlib::IKtvOneTouchCloseLayerUIItem {
public:
    struct __SDisplayObjectsSet__ {
        virtual ~__SDisplayObjectsSet__() = default;
        std::shared_ptr<libzarn::IDisplayObject> m_pRoot;
        std::vector<std::shared_ptr<libzarn::IDisplayObject>> m_vecButtons;
        std::vector<std::shared_ptr<libzarn::CTextField>> m_vecButtonTexts;
    };

    CHistoryViewFilterGamesPopup();
    ~CHistoryViewFilterGamesPopup() override;

    // False without a container, its stage or its id; the container is hidden and its buttons collected.
    bool Create(const std::shared_ptr<libzarn::IDisplayObject>& spContainer, CKtvObject* pDefinitions) override;
    bool GetVisible() const override { return m_bVisible; }
    // Posts 210206 or 210207 after a change; false without stage or when nothing changes.
    bool Show(bool bShow) override;
    void OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation) override;
    void OnOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation, libzarn::IStage* pStage) override;
    // A press on a shown button chooses; every message is passed on (-1).
    int OnMessage(libzarn::IDisplayObject* pTarget, int nMessageId, const CKtvVariant& payload) override;
    void CloseItemByOneTouchLayer() override { Show(false); }
    // The root or a button met before the first hidden one.
    bool IsTouchIsInsideOneTouchCloseLayerItem(libzarn::IDisplayObject* pPressed) override;

    // Game name to filter value; kept only once the buttons are known.
    virtual void UpdatedGamesList(const std::map<TKtvString<char>, int32_t>& mapGames);
    virtual int32_t GetSelectedFilterValue() const { return m_iSelectedFilterValue; }
    virtual const TKtvString<char>& GetSelectedFilterText() const { return m_strSelectedFilterText; }
    // All games again; the buttons are not touched.
    virtual void ResetFilter();
    // Set before Create; null searches the whole stage.
    virtual void SetParentView(libzarn::IDisplayObject* pParent) { m_pParentView = pParent; }

    __SDisplayObjectsSet__* GetCurrentSet() const { return m_pDisplayObjectsSet; }

protected:
    virtual void AssignObjects(libzarn::IStage* pStage);
    virtual void UpdateButtons();

private:
    size_t GetShownButtonsCount() const;
    void Choose(size_t nButton);

    TKtvString<char> m_strContainerId;
    libzarn::IStage* m_pStage = nullptr;
    bool m_bVisible = false;
    ktvpokerlib::TKtvStageRecords<__SDisplayObjectsSet__> m_mapDisplayObjectsSets;
    __SDisplayObjectsSet__* m_pDisplayObjectsSet = nullptr;
    libzarn::IDisplayObject* m_pParentView = nullptr;
    libzarn::SColor m_clrNormalButton = 0;
    libzarn::SColor m_clrSelectedButton = 0;
    std::map<TKtvString<char>, int32_t> m_mapGames;
    int32_t m_iSelectedFilterValue = 0;
    TKtvString<char> m_strSelectedFilterText;
};
