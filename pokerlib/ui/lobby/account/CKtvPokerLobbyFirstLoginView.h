#pragma once
// The first-login registration view: shows the avatar chosen for a new player, asks for an alias and submits both
// for a new token; a refused alias shows the server's suggestions, a time-out asks the lobby for its login view.
// All handling runs on the window's message thread; changes of several objects are made under the stage lock.

#include <cstdint>
#include <memory>
#include <mutex>
#include <random>
#include <string>
#include <vector>

#include "framework/base/SColor.h"
#include "framework/window/IWindowMessageCallback.h"
#include "pokerlib/ui/IKtvAppCommonUIView.h"
#include "pokerlib/ui/controls/TKtvStageRecords.h"
#include "shared/text/TKtvString.h"
#include "shared/variant/CKtvVariant.h"

namespace libzarn {
class IEditBox;
}

namespace ktvpokerlib {

class CKtvPokerAvatar;

class CKtvPokerLobbyFirstLoginView : public IKtvAppCommonUIView, public libzarn::IWindowMessageCallback {
public:
    static constexpr const char* DEFINITION_PREFIX = "defLobbyFirstLoginView";
    static constexpr const char* AVAILABLE_AVATARS_KEY = "defLobbyFirstLoginViewAvailableAvatars";
    static constexpr int32_t FALLBACK_AVATAR_ID = 501;
    static constexpr int32_t DEFAULT_MIN_ALIAS_LENGTH = 2;
    static constexpr uint32_t DEFAULT_NORMAL_COLOR = 0xFFFFFFFF;
    static constexpr uint32_t DEFAULT_ERROR_COLOR = 0xFFE33535;
    static constexpr const char* LABEL_ALIAS_NOT_AVAILABLE = "identityCreation.aliasNotAvailableNotice";
    static constexpr const char* LABEL_INVALID_ALIAS = "identityCreation.invalidAliasNotice";
    static constexpr const char* LABEL_ERROR_PREFIX = "lobby.firstLoginView.error.";

    static constexpr int ZRM_KTVPOKERLIB_RELOGIN_WITH_TOKEN = 109002;
    static constexpr int ZRM_KTVPOKERLIB_REGISTRATION_ERROR = 109004;
    static constexpr int ZRM_KTVPOKERLIB_LOBBY_LOGIN_VIEW_REQUEST = 111201;
    static constexpr int ZRM_KTVPOKERLIB_SHOW_MODAL_MESSAGE_BOX = 111253;

    CKtvPokerLobbyFirstLoginView();
    ~CKtvPokerLobbyFirstLoginView() override;
    CKtvPokerLobbyFirstLoginView(const CKtvPokerLobbyFirstLoginView&) = delete;
    CKtvPokerLobbyFirstLoginView& operator=(const CKtvPokerLobbyFirstLoginView&) = delete;

    // False without a container id or without both the landscape and the portrait definition.
    bool Create(const std::shared_ptr<libzarn::IDisplayObject>& container, CKtvObject* pDefinitions) override;
    bool GetVisible() const override { return m_bVisible; }
    bool Show(bool bShow) override;
    void OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation) override;
    void OnOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation, libzarn::IStage* pStage) override;
    int OnMessage(libzarn::IDisplayObject* pTarget, int nId, const CKtvVariant& data) override;
    // Chooses the avatar from the answer's "details"."availableavatars": a preferred one the server offers, else
    // one of the server's; only positive ids count, and none chosen means the fallback avatar.
    virtual void SetRegistrationInitialData(const CKtvVariant& answer);
    virtual void AssignObject(libzarn::IStage* pStage);
    virtual void OnRegistrationTimeout(int nButton, const CKtvVariant& userParam);
    virtual void ResetControlsToDefaultViewState();
    virtual void OnEditBoxDataChanged();
    virtual void OnHandleRegistrationError(const CKtvVariant& answer);
    virtual void OnSubmitAlias();

    int32_t GetChosenAvatarId() const { return m_nChosenAvatarId; }
    bool IsRequestPending() const { return m_bRequestPending; }

private:
    struct SSuggestionItem {
        std::weak_ptr<libzarn::IDisplayObject> wpContainer;
        std::weak_ptr<libzarn::IDisplayObject> wpTouch;
        std::weak_ptr<libzarn::IDisplayObject> wpText;
    };
    struct __SDisplayObjectsSet__ {
        std::weak_ptr<libzarn::IDisplayObject> wpMain;
        std::weak_ptr<libzarn::IDisplayObject> wpWelcome, wpErrorBox, wpErrorText, wpSuggestionsBox, wpAvatar,
            wpAliasInput, wpSubmit;
        std::vector<SSuggestionItem> vecSuggestions;
    };
    struct SLifeline {
        std::mutex mutex;
        CKtvPokerLobbyFirstLoginView* pView = nullptr;
    };

    void FindObjects(libzarn::IStage* pStage, __SDisplayObjectsSet__& set);
    libzarn::IEditBox* AliasInput() const;
    CKtvPokerAvatar* Avatar() const;
    TKtvString<char> AliasText() const;
    void ShowErrorLocked(const TKtvString<char>& strText);
    void ShowSuggestionsLocked(const CKtvVariant* pSuggestions);
    void ShowTimeoutBox();
    void EnableSubmitByLength();
    int32_t DrawFrom(const std::vector<int32_t>& vecIds);

    libzarn::IStage* m_pStage = nullptr;
    bool m_bVisible = false;
    TKtvString<char> m_strContainerId;
    CKtvVariant m_varLandscape;
    CKtvVariant m_varPortrait;
    std::vector<int32_t> m_vecPreferredAvatars;
    int32_t m_nChosenAvatarId = 0;
    bool m_bRequestPending = false;
    CKtvVariant m_varLastError;
    TKtvStageRecords<__SDisplayObjectsSet__> m_records;
    libzarn::SColor m_colorNormal = DEFAULT_NORMAL_COLOR;
    libzarn::SColor m_colorError = DEFAULT_ERROR_COLOR;
    int32_t m_nMinAliasLength = DEFAULT_MIN_ALIAS_LENGTH;
    TKtvString<char> m_strSavedAlias;
    bool m_bSavedFocus = false;
    std::mt19937 m_random;
    std::shared_ptr<SLifeline> m_spLifeline = std::make_shared<SLifeline>();
};

} // namespace ktvpokerlib
