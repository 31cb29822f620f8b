#pragma once
// The identity picker inside buy-in popups: a plate with the current identity and a drop-down list of the others;
// a chosen identity is asked of the server (or taken at once offline); read-only mode shows a fixed identity.

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "framework/window/IWindowMessageCallback.h"
#include "pokerlib/ui/IKtvAppCommonUIView.h"
#include "pokerlib/ui/controls/CKtvWeakStage.h"
#include "pokerlib/ui/controls/TKtvStageRecords.h"
#include "shared/text/TKtvString.h"
#include "shared/variant/CKtvVariant.h"

namespace libzarn {
class CTween;
class IDisplayObject;
class IStage;
class ITextField;
} // namespace libzarn

namespace ktvpokerlib {

class CKtvPokerAvatar;
class IKtvPokerAppDB;
class IKtvPokerDBPlayerProfileTable;
class IKtvPokerTokenData;

class CPopupAvatarSelector : public libzarn::IWindowMessageCallback, public IKtvAppCommonUIView {
public:
    static constexpr int ZRM_KTVPOKERLIB_PLAYER_PROFILE_UPDATED = 108695;
    static constexpr long long LIST_TWEEN_MS = 150;
    using Identity = std::pair<int32_t, TKtvString<char>>;

    struct __SDisplayObjectsSet__ {
        libzarn::IDisplayObject* pContainer = nullptr;
        CKtvPokerAvatar* pAvatarObj = nullptr;
        libzarn::ITextField* pNicknameText = nullptr;
        libzarn::IDisplayObject* pArrowIndicator = nullptr;
        libzarn::IDisplayObject* pPlateTouchObj = nullptr;
        libzarn::IDisplayObject* pAvatarsContainer = nullptr;
        std::vector<libzarn::IDisplayObject*> vecSlots;
        std::vector<CKtvPokerAvatar*> vecSlotAvatars;
        std::vector<libzarn::ITextField*> vecSlotNicknameTexts;
    };

    CPopupAvatarSelector();
    ~CPopupAvatarSelector() override;
    CPopupAvatarSelector(const CPopupAvatarSelector&) = delete;
    CPopupAvatarSelector& operator=(const CPopupAvatarSelector&) = delete;

    int OnMessage(libzarn::IDisplayObject* pTarget, int nId, const CKtvVariant& data) override;
    // Binds and loads the identities; reads no definitions and leaves the container's visibility.
    bool Create(const std::shared_ptr<libzarn::IDisplayObject>& container, CKtvObject* pDefinitions) override;
    bool GetVisible() const override { return m_bVisible; }
    bool Show(bool bShow) override;
    void OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation) override;
    void OnOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation, libzarn::IStage* pStage) override;

    virtual void ResetInitialState();
    virtual void CloseAvatarsList();
    virtual int GetSelectedAvatarId() const { return m_nSelectedAvatarId; }
    virtual bool IsEnabled() const { return m_bEnabled; }
    virtual void SetEnabled(bool bEnabled);
    virtual bool IsReadOnly() const { return m_bReadOnly; }
    virtual void SetReadOnly(bool bReadOnly);
    virtual void SetReadOnlyModeIdentity(const TKtvString<char>& strNickname, int nAvatarId);
    virtual bool IsAvatarSelectionOfflineMode() const { return m_bAvatarSelectionOfflineMode; }
    virtual void SetAvatarSelectionOfflineMode(bool bOffline);

    // State a popup or a test reads (under the stage lock while the list may animate).
    bool IsAvatarsListOpened() const { return m_bAvatarsListOpened; }
    bool IsAnimating() const { return m_spTween != nullptr; }
    const TKtvString<char>& GetSelectedNickname() const { return m_strSelectedNickname; }
    // The fixed identity shown in read-only mode (empty and 0 until one is given).
    const TKtvString<char>& GetReadOnlyNickname() const { return m_strReadOnlyNickname; }
    int GetReadOnlyAvatarId() const { return m_nReadOnlyAvatarId; }
    const std::vector<Identity>& GetShownAliases() const { return m_vecShownAliases; }

protected:
    virtual void AssignObjects(libzarn::IStage* pStage);
    virtual void InitAvatarsData();
    virtual void UpdateAvatarsVisibility();
    virtual void UpdateOpenedListIndicator();
    virtual void ToggleAvatarsList();
    virtual void OnTweenCompleted(const CKtvVariant& data);
    virtual void SetectAnotherAvatar(uint64_t nIndex);

private:
    void BindSlots(libzarn::IDisplayObject* pSlotsParent, __SDisplayObjectsSet__& set);
    void UpdatePlateTouchable();

    // Weak: what needs the stage is skipped once it is gone.
    CKtvWeakStage m_stage;
    TKtvString<char> m_strContainerId;
    bool m_bVisible = false;
    bool m_bReadOnly = false;
    bool m_bEnabled = true;
    bool m_bAvatarSelectionOfflineMode = false;
    int m_nSelectedAvatarId = 0;
    TKtvString<char> m_strSelectedNickname;
    int m_nReadOnlyAvatarId = 0;
    TKtvString<char> m_strReadOnlyNickname;
    std::vector<Identity> m_vecPlayerAliases;
    // Both read and written under the stage lock only: the tween completes on the render thread.
    bool m_bAvatarsListOpened = false;
    bool m_bCloseAvatarsListAfterSelection = true;
    uint64_t m_nOtherAliasesCount = 0;
    std::shared_ptr<libzarn::CTween> m_spTween;
    TKtvStageRecords<__SDisplayObjectsSet__> m_mapDisplayObjectsSets;
    __SDisplayObjectsSet__* m_pDisplayObjectsSet = nullptr;
    std::vector<Identity> m_vecShownAliases;
    std::shared_ptr<IKtvPokerAppDB> m_spAppDB;
    IKtvPokerDBPlayerProfileTable* m_pPlayerProfileTable = nullptr;
    IKtvPokerTokenData* m_pTokenData = nullptr;
    // Tween callbacks reach the selector through this; the destructor empties it.
    std::shared_ptr<CPopupAvatarSelector*> m_spLifeline = std::make_shared<CPopupAvatarSelector*>(this);
};

} // namespace ktvpokerlib
