#pragma once
// The lobby's identity badge: the current identity's avatar and alias, and a popup sliding up from it with the
// player's other identities and free slots to switch, edit or create. Slides end on the render thread under the
// stage lock; the popup counts as open only once its slide has ended.

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "framework/window/IWindowMessageCallback.h"
#include "pokerlib/ui/IKtvAppCommonUIView.h"
#include "pokerlib/ui/controls/TKtvStageRecords.h"
#include "pokerlib/ui/onetouchlayer/IKtvOneTouchCloseLayerUIItem.h"
#include "shared/text/TKtvString.h"
#include "shared/variant/CKtvVariant.h"

namespace libzarn {
class CTween;
class IJuggler;
} // namespace libzarn

namespace ktvpokerlib {

class IKtvCommonDBUserSettingsTable;
class IKtvPokerAppDB;
class IKtvPokerDBPlayerProfileTable;
class IKtvPokerTokenData;

class CKtvPokerLobbyIdentityQuickSelector : public IKtvAppCommonUIView,
                                            public libzarn::IWindowMessageCallback,
                                            public IKtvOneTouchCloseLayerUIItem {
public:
    static constexpr int32_t DEFAULT_SLIDE_TIME = 500;
    static constexpr const char* LABEL_EXTRA_IDENTITY = "identityCreation.label.extraIdentity";
    static constexpr const char* IDENTITY_CHANGED_AT_KEY = "userIdentityChangedAt";

    static constexpr int ZRM_KTVPOKERLIB_PLAYER_PROFILE_UPDATED = 108695;
    static constexpr int ZRM_KTVPOKERLIB_PLATFORM_TOKEN_RECEIVED = 108701;
    static constexpr int ZRM_KTVPOKERLIB_IDENTITY_CREATE_VIEW_REQUEST = 111255;
    static constexpr int ZRM_KTVPOKERLIB_IDENTITY_CREATE_VIEW_SHOWN = 111256;
    static constexpr int ZRM_KTVPOKERLIB_IDENTITY_CREATE_VIEW_HIDDEN = 111257;
    static constexpr int ZRM_KTVPOKERLIB_IDENTITY_QUICK_SELECTOR_POPUP_OPENED = 111258;
    static constexpr int ZRM_KTVPOKERLIB_IDENTITY_QUICK_SELECTOR_POPUP_CLOSED = 111259;
    static constexpr int ZRM_KTVPOKERLIB_IDENTITY_QUICK_SELECTOR_SHOWN = 111288;
    static constexpr int ZRM_KTVPOKERLIB_IDENTITY_QUICK_SELECTOR_HIDDEN = 111289;
    static constexpr int ZRM_KTVPOKERLIB_IDENTITY_QUICK_SELECTOR_POPUP_OPEN_REQUEST = 111290;

    CKtvPokerLobbyIdentityQuickSelector();
    ~CKtvPokerLobbyIdentityQuickSelector() override;
    CKtvPokerLobbyIdentityQuickSelector(const CKtvPokerLobbyIdentityQuickSelector&) = delete;
    CKtvPokerLobbyIdentityQuickSelector& operator=(const CKtvPokerLobbyIdentityQuickSelector&) = delete;

    // False without the player profile table or a container with stage and id; the definitions are not read.
    bool Create(const std::shared_ptr<libzarn::IDisplayObject>& container, CKtvObject* pDefinitions) override;
    bool GetVisible() const override { return m_bVisible.load(); }
    bool Show(bool bShow) override;
    void OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation) override;
    void OnOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation, libzarn::IStage* pStage) override;
    int OnMessage(libzarn::IDisplayObject* pTarget, int nId, const CKtvVariant& data) override;
    void CloseItemByOneTouchLayer() override;
    bool IsTouchIsInsideOneTouchCloseLayerItem(libzarn::IDisplayObject* pPressed) override;

    virtual void ScaleAvatarTo(float fScale);
    virtual void ActivatePlacementSet(int nIndex);
    virtual void ActivateVisibilityOnPlayerProfileUpdate(bool bActivate);
    virtual void AssignObjects(libzarn::IStage* pStage);
    virtual void SetMainIdentityObjectsWithData();
    virtual void SetupPopupObjectsWithData();
    virtual void ShowPopup(bool bOpen);
    // Under the stage lock (also taken here): the slide towards that state has ended.
    virtual void OnTweenComplete(bool bOpen);
    virtual void UpdateControlsByPopupVisibility();
    virtual void UpdateControlsByCreateIdentityViewVisibility();
    virtual bool ActivatePlacementSetInt(int nIndex, bool bForce);
    // The juggler the slides run on: the stage window's.
    virtual libzarn::IJuggler* GetSlideJuggler() const;

    bool IsPopupOpen() const { return m_bPopupOpen.load(); }
    bool IsSliding() const;

private:
    struct SItem {
        std::weak_ptr<libzarn::IDisplayObject> wpContainer, wpAvatar, wpAddButton, wpAliasText, wpEditButton;
        bool bEmptySlot = true;
        TKtvString<char> strAlias;
    };
    struct __SDisplayObjectsSet__ {
        std::weak_ptr<libzarn::IDisplayObject> wpMain, wpCurrentContainer, wpCurrentAvatar, wpCurrentAlias,
            wpOpenedIndicator, wpExtraTouch, wpEditButton, wpAliasHighlight, wpPopup, wpAnimationCover;
        std::vector<SItem> vecItems;
        CKtvVariant avatarClosed, avatarOpened, touchClosed, touchOpened;
        std::vector<CKtvVariant> vecPlacementSets;
    };
    struct SLifeline {
        std::mutex mutex;
        CKtvPokerLobbyIdentityQuickSelector* pSelector = nullptr;
    };

    void FindObjects(libzarn::IStage* pStage, __SDisplayObjectsSet__& set);
    std::shared_ptr<libzarn::CTween> MakeSlideTween(bool bOpen);
    void SetPopupMargin(float fMargin);
    int OnClick(libzarn::IDisplayObject* pTarget);
    int OnItemClick(const SItem& item, libzarn::IDisplayObject* pTarget);
    void RequestCreateView(const CKtvVariant& alias);
    TKtvString<char> Nickname() const;

    std::atomic<libzarn::IStage*> m_pStage{nullptr};
    std::atomic<bool> m_bVisible{false};
    TKtvString<char> m_strContainerId;
    std::atomic<bool> m_bPopupOpen{false};
    int32_t m_nActivePlacementSet = 0;
    bool m_bShowOnProfileUpdate = true;
    TKtvStageRecords<__SDisplayObjectsSet__> m_records;
    // Read and replaced only under the stage lock: the render thread drops it when a slide ends.
    std::shared_ptr<libzarn::CTween> m_spTween;
    int32_t m_nSlideTime = DEFAULT_SLIDE_TIME;
    bool m_bCreateViewShown = false;
    std::shared_ptr<IKtvPokerAppDB> m_spDatabase;
    IKtvPokerDBPlayerProfileTable* m_pProfileTable = nullptr;
    IKtvPokerTokenData* m_pTokenData = nullptr;
    IKtvCommonDBUserSettingsTable* m_pUserSettingsTable = nullptr;
    float m_fAvatarScale = 1.0f;
    std::shared_ptr<SLifeline> m_spLifeline = std::make_shared<SLifeline>();
};

} // namespace ktvpokerlib
