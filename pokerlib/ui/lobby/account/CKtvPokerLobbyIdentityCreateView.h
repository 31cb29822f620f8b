#pragma once
// The identity creation view: a new identity (alias and avatar), another avatar for an alias, or an alias that
// replaces one; it sends the request, shows the server's refusals and the creation limits, and hides on success.

#include <cstdint>
#include <memory>
#include <mutex>
#include <random>
#include <vector>

#include "framework/base/SColor.h"
#include "framework/window/IWindowMessageCallback.h"
#include "pokerlib/ui/IKtvAppCommonUIView.h"
#include "pokerlib/ui/controls/TKtvStageRecords.h"
#include "pokerlib/ui/lobby/account/CKtvPokerLobbyIdentityCreateViewListViewDataProvider.h"
#include "shared/text/TKtvString.h"
#include "shared/variant/CKtvVariant.h"

namespace libzarn {
class IEditBox;
}

namespace ktvpokerlib {

class CKtvPokerAvatar;
class IKtvPokerDBPlayerProfileTable;
class IKtvCommonDBUserSettingsTable;
class IKtvPokerAppDB;

class CKtvPokerLobbyIdentityCreateView : public IKtvAppCommonUIView, public libzarn::IWindowMessageCallback {
public:
    static constexpr const char* CONFIGURATION_KEY = "defCreateIdentityViewConfiguration";
    static constexpr const char* IDENTITY_CHANGED_AT_KEY = "userIdentityChangedAt";
    static constexpr int32_t DEFAULT_MIN_ALIAS_LENGTH = 2;
    // Longer aliases are never sent.
    static constexpr int64_t MAX_ALIAS_BYTES = 64;
    static constexpr uint32_t DEFAULT_INFO_COLOR = 0xFFFFFFFF;
    static constexpr uint32_t DEFAULT_ERROR_COLOR = 0xFFE33535;
    static constexpr int64_t SECONDS_PER_DAY = 86400;

    static constexpr const char* LABEL_AVAILABLE_CREATIONS = "identityCreation.limit.availableCreations";
    static constexpr const char* LABEL_ALIAS_NOT_AVAILABLE = "identityCreation.aliasNotAvailableNotice";
    static constexpr const char* LABEL_INVALID_ALIAS = "identityCreation.invalidAliasNotice";
    static constexpr const char* LABEL_DAILY_LIMIT = "identityCreation.dailyLimitReachedNotice";
    static constexpr const char* LABEL_IDENTITY_LIMIT = "identityCreation.identityLimitReachedNotice";
    static constexpr const char* LABEL_COME_BACK_TOMORROW = "identityCreation.limit.comeBackTomorrow";
    static constexpr const char* LABEL_COME_BACK_IN_DAYS = "identityCreation.limit.comeBackInDays";
    static constexpr const char* LABEL_GENERIC_ERROR = "identityCreation.genericError";

    static constexpr int ZRM_KTVPOKERLIB_PLAYER_PROFILE_UPDATED = 108695;
    static constexpr int ZRM_KTVPOKERLIB_CREATE_IDENTITY_ERROR = 108704;
    static constexpr int ZRM_KTVPOKERLIB_XMPP_USER_DISCONNECTED = 108992;
    static constexpr int ZRM_KTVPOKERLIB_IDENTITY_CREATE_VIEW_SHOWN = 111256;
    static constexpr int ZRM_KTVPOKERLIB_IDENTITY_CREATE_VIEW_HIDDEN = 111257;
    static constexpr int ZRM_KTVPOKERLIB_IDENTITY_CREATE_RESULT = 111278;

    CKtvPokerLobbyIdentityCreateView();
    ~CKtvPokerLobbyIdentityCreateView() override;
    CKtvPokerLobbyIdentityCreateView(const CKtvPokerLobbyIdentityCreateView&) = delete;
    CKtvPokerLobbyIdentityCreateView& operator=(const CKtvPokerLobbyIdentityCreateView&) = delete;

    // False without the player profile table, a container with stage and id, or an avatar grid that initialises.
    bool Create(const std::shared_ptr<libzarn::IDisplayObject>& container, CKtvObject* pDefinitions) override;
    bool GetVisible() const override { return m_bVisible; }
    bool Show(bool bShow) override;
    void OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation) override;
    void OnOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation, libzarn::IStage* pStage) override;
    int OnMessage(libzarn::IDisplayObject* pTarget, int nId, const CKtvVariant& data) override;

    // Only while hidden: the identity the next showing edits; empty creates a new one.
    virtual void SetReplaceAlias(const TKtvString<char>& strAlias);
    virtual void AssignObjects(libzarn::IStage* pStage, libzarn::IDevice::eDeviceOrientation eOrientation);
    virtual void PrepareAvailableAvatarsList();
    // Draws from the unlocked avatars with a non-zero id; with none the current avatar is 0.
    virtual void SetRandomAvatar();
    virtual void SetCurrentAvatar(const TKtvString<char>& strAlias);
    virtual void UpdateSelectedAvatar();
    virtual void OnSubmitAlias();
    virtual void SetupObjectsForServerRequest();
    virtual void ResetControlsToDefaultViewState();
    virtual void OnEditBoxDataChanged();
    virtual void UpdateSubmitButtonEnabled();
    virtual void OnHandleCreateIdentityError(const CKtvVariant& answer);
    virtual void DisplayIdentityLimitReachedError();
    // Here the view hides itself; a container's subclass asks its container instead.
    virtual void HideView(bool bByPlayer);

    int32_t GetCurrentAvatarId() const { return m_nCurrentAvatarId; }
    const TKtvString<char>& GetReplaceAlias() const { return m_strReplaceAlias; }
    bool IsRequestPending() const { return m_bRequestPending; }
    const std::shared_ptr<CKtvPokerLobbyIdentityCreateViewListViewDataProvider>& GetDataProvider() const
    {
        return m_spProvider;
    }

protected:
    struct SSuggestionItem {
        std::weak_ptr<libzarn::IDisplayObject> wpContainer;
        std::weak_ptr<libzarn::IDisplayObject> wpTouch;
        std::weak_ptr<libzarn::IDisplayObject> wpText;
    };
    struct __SDisplayObjectsSet__ {
        std::weak_ptr<libzarn::IDisplayObject> wpMain;
        std::weak_ptr<libzarn::IDisplayObject> wpAvatar, wpAliasInput, wpClearAlias, wpSubmit, wpCancel, wpClose,
            wpShuffle, wpSelectedAvatar, wpAvatarsList, wpInfoContainer, wpInfoText, wpSuggestionsBox;
        std::vector<SSuggestionItem> vecSuggestions;
    };

    // Fills the stage's set below its main container.
    virtual void AssignViewContainerObjects(libzarn::IStage* pStage, __SDisplayObjectsSet__& set);
    // Empty here; a subclass fills the view's inputs from its show parameters.
    virtual void ApplyShowParamsWhenViewBecomingVisible() {}

    libzarn::IStage* GetStage() const { return m_pStage; }
    // For a subclass that builds its own tree: its stage, and the id that prefixes the objects' ids.
    void SetStage(libzarn::IStage* pStage) { m_pStage = pStage; }
    const TKtvString<char>& GetContainerId() const { return m_strContainerId; }
    void SetContainerId(const TKtvString<char>& strId) { m_strContainerId = strId; }
    TKtvStageRecords<__SDisplayObjectsSet__>& Records() { return m_records; }
    bool HasProfileTable() const { return m_pProfileTable != nullptr; }
    // Makes the avatar grid's provider from the definitions; false, and no provider, when it does not initialise.
    bool CreateDataProvider(CKtvObject* pDefinitions);
    // The main container's tag: "doNotShowLockedAvatars".
    void ReadMainContainerTag(const libzarn::IDisplayObject& main);
    // The optional configuration block of the definitions.
    void ReadConfiguration(CKtvObject* pDefinitions);

private:
    libzarn::IEditBox* AliasInput() const;
    CKtvPokerAvatar* Avatar() const;
    TKtvString<char> AliasText() const;
    void SetAvatarOf(int32_t nAvatarId);
    void SetCloseAndCancelEnabled();
    void SetInfoText(const TKtvString<char>& strText, const libzarn::SColor& color);
    void ShowSuggestions(const CKtvVariant* pSuggestions);
    void OnAvatarListItemClicked(const CKtvVariant& data);
    void OnSuggestionTouched(const SSuggestionItem& item);
    void AttachProvider(bool bAttach);
    void SetKeepNonUsedAvatars(bool bKeep);
    int HandleClick(libzarn::IDisplayObject* pTarget);

    libzarn::IStage* m_pStage = nullptr;
    bool m_bVisible = false;
    TKtvString<char> m_strContainerId;
    TKtvString<char> m_strReplaceAlias;
    int32_t m_nCurrentAvatarId = 0;
    int32_t m_nInitialAvatarId = -1;
    bool m_bRequestPending = false;
    CKtvVariant m_varLastError;
    TKtvStageRecords<__SDisplayObjectsSet__> m_records;
    libzarn::SColor m_colorInfo = DEFAULT_INFO_COLOR;
    libzarn::SColor m_colorError = DEFAULT_ERROR_COLOR;
    int32_t m_nMinAliasLength = DEFAULT_MIN_ALIAS_LENGTH;
    bool m_bHideLockedAvatars = false;
    std::shared_ptr<CKtvPokerLobbyIdentityCreateViewListViewDataProvider> m_spProvider;
    std::vector<_SAvatarDataRecord_> m_vecAvatars;
    mutable std::recursive_mutex m_mutex;
    std::shared_ptr<IKtvPokerAppDB> m_spDatabase;
    IKtvPokerDBPlayerProfileTable* m_pProfileTable = nullptr;
    IKtvCommonDBUserSettingsTable* m_pUserSettingsTable = nullptr;
    TKtvString<char> m_strSavedAlias;
    bool m_bSavedFocus = false;
    int32_t m_nSavedListPosition = -1;
    std::mt19937 m_random;
};

} // namespace ktvpokerlib
