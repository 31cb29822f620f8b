#pragma once
// The column of feature buttons at the side of a table: fills its placeholders by priority with the button types the
// table allows (each type once), sends each button's framework message on a click and switches a button between its
// normal and highlighted look when the messages its definition names arrive.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "framework/window/IWindowMessageCallback.h"
#include "pokerlib/ui/IKtvAppCommonUIView.h"
#include "shared/text/TKtvString.h"
#include "shared/variant/CKtvVariant.h"

namespace ktvpokerlib {

class IKtvPokerTable;
class IKtvPokerTableHUDService;

class CKtvPokerTableButtonsSideBar : public libzarn::IWindowMessageCallback, public IKtvAppCommonUIView {
public:
    using Str = TKtvString<char>;
    using ObjectPtr = std::shared_ptr<libzarn::IDisplayObject>;

    enum eButtonTypes : int32_t {
        BUTTON_TYPE_NONE = 0,
        BUTTON_TYPE_EXTRA = 1,
        BUTTON_TYPE_TOURNAMENT_INFO = 2,
        BUTTON_TYPE_BINGO = 3,
        BUTTON_TYPE_HUD = 4,
    };

    struct __SArrangedButtonData__ {
        bool bHighlighted = false;
        int32_t nExtraIndex = 0;
        int32_t nTouchMsg = 0;
        CKtvVariant varTouchPayload;
        bool bTouchBroadcast = false;
        bool bTouchRootWindow = false;
        int32_t nSelectedMsg = 0;
        CKtvVariant varSelectedPayload;
        bool bSelectedBroadcast = false;
        bool bSelectedRootWindow = false;
    };

    struct __SDisplayObjectsSet__ {
        ObjectPtr spRoot;
        ObjectPtr spButtonsContainer;
        std::vector<ObjectPtr> vecButtons;
        std::vector<ObjectPtr> vecImages;
    };

    explicit CKtvPokerTableButtonsSideBar(IKtvPokerTable* pTable);
    ~CKtvPokerTableButtonsSideBar() override;
    CKtvPokerTableButtonsSideBar(const CKtvPokerTableButtonsSideBar&) = delete;
    CKtvPokerTableButtonsSideBar& operator=(const CKtvPokerTableButtonsSideBar&) = delete;

    int OnMessage(libzarn::IDisplayObject* pTarget, int nId, const CKtvVariant& payload) override;
    bool Create(const ObjectPtr& spContainer, CKtvObject* pDefinitions) override;
    bool GetVisible() const override { return m_bShown; }
    bool Show(bool bShow) override;
    void OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation) override {}
    void OnOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation, libzarn::IStage* pStage) override;

    virtual void AssignObjects(libzarn::IStage* pStage, int nOrientation);
    virtual void UpdateBySeatsConfiguration(int nOrientation);
    virtual void SetupButtons();
    // True when a button of the type may be shown at this table.
    virtual bool IsDefButtonFiltered(int32_t nType, const CKtvVariant* pFilter) const;
    virtual bool GetInitialHighlightState(int32_t nType) const;
    virtual void SetButtonTexture(libzarn::IDisplayObject* pImage, int32_t nType, bool bHighlighted,
                                  const CKtvVariant* pDefinition) const;
    virtual const CKtvVariant* GetButtonDefinition(int32_t nType) const;

    // The type placed on each button, in order (0 for an empty placeholder).
    std::vector<int32_t> GetArrangedTypes() const;

private:
    static int CurrentOrientation();
    void ApplyTexturesAndVisibility();
    bool ArrangeButton(size_t nIndex);
    void ReadMessages(int32_t nType, const CKtvVariant& definition, __SArrangedButtonData__& data) const;
    void Post(int32_t nId, const CKtvVariant& payload, bool bBroadcast, bool bRootWindow) const;
    bool HandleClick(libzarn::IDisplayObject* pTarget);
    // A bingo item without user activation, activated, for which this table plays below the tier's daily cap.
    bool IsBingoButtonAllowed() const;
    void HandleLookChange(int nId);
    void Locked(const std::function<void()>& fn);

    IKtvPokerTable* m_pTable = nullptr;
    libzarn::IStage* m_pStage = nullptr;
    bool m_bShown = false;
    Str m_strContainerId;
    CKtvVariant m_varConfiguration;
    const CKtvVariant* m_pButtons = nullptr;
    std::vector<std::vector<int32_t>> m_vecPlaceholders;
    int32_t m_nExtraButtonIndex = 0;
    int32_t m_nTableType = -1;
    bool m_bLeaderboardsActive = false;
    int32_t m_nSeatsConfiguration = -1;
    std::map<libzarn::IStage*, std::unique_ptr<__SDisplayObjectsSet__>> m_mapDisplaySets;
    __SDisplayObjectsSet__* m_pSet = nullptr;
    std::vector<std::pair<int32_t, __SArrangedButtonData__>> m_vecArranged;
    std::set<int32_t> m_setStateMessages;
    IKtvPokerTableHUDService* m_pHUDService = nullptr;
};

} // namespace ktvpokerlib
