#pragma once
// CDashboardWidgetChangeIdentity: invites the player to change or create a poker identity, showing the configured
// avatars (or the player's own identities' when there are more of them than avatar objects); at the identity
// maximum a click posts the alternative message.

#include <cstdint>
#include <memory>
#include <vector>

#include "client/lobby/dashboard/widgets/CDashboardViewWidgetControlBase.h"

namespace ktvpokerlib {
class CKtvPokerAvatar;
class IKtvPokerDBPlayerProfileTable;
class IKtvPokerTokenData;
} // namespace ktvpokerlib

class CDashboardWidgetChangeIdentity : public CDashboardViewWidgetControlBase {
public:
    using AvatarList = std::vector<std::shared_ptr<ktvpokerlib::CKtvPokerAvatar>>;

    // Looks the player profile table and the login token up; either may be missing.
    CDashboardWidgetChangeIdentity();
    ~CDashboardWidgetChangeIdentity() override;

    // ResetAvatar on each given avatar, or on those of the current page without a list.
    void ResetAvatars(const AvatarList* pAvatars);

    const std::vector<int32_t>& GetShownAvatarIds() const { return m_vecShowAvatars; }
    int32_t GetClickAlternativeMessageId() const { return m_nClickAlternativeMessageId; }

protected:
    struct SIdentitySet : SDisplayObjectsSet {
        AvatarList vecAvatars;
    };

    bool ReadConfigurationValues(const CKtvVariant& configuration) override;
    std::unique_ptr<SDisplayObjectsSet> CreateDisplayObjectsSet() override;
    void AssignAdditionalObjects(libzarn::IStage* pStage, libzarn::IDevice::eDeviceOrientation eOrientation,
                                 SDisplayObjectsSet& set) override;
    void UpdateWidgetControlUI() override;
    int OnWidgetClickMessageHandler(const CKtvVariant& payload) override;
    void OnWidgetBecomingHidden() override;
    void OnBeforeOrientationStarstToChangeOnVisibleWidget(libzarn::IDevice::eDeviceOrientation eOrientation) override;
    void OnOrientationChangedOnVisibleWidget(libzarn::IDevice::eDeviceOrientation eOrientation) override;

private:
    const AvatarList* CurrentAvatars() const;
    // The ids to show: the configured ones, or all identities but the first when they outnumber the objects.
    std::vector<int32_t> AvatarIdsToShow(size_t nObjects) const;

    int32_t m_nClickAlternativeMessageId = 0;
    std::vector<int32_t> m_vecShowAvatars;
    bool m_bShowProfileAvatars = false;
    ktvpokerlib::IKtvPokerDBPlayerProfileTable* m_pProfile = nullptr;
    std::shared_ptr<ktvpokerlib::IKtvPokerTokenData> m_spToken;
    AvatarList m_vecAvatarsBeforeOrientation;
};
