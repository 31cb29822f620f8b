#pragma once
// The levelled flip variant's prize ladder: the plain ladder plus a bar of villains, one per ticket, with avatar,
// tint, a highlight on the level played for next and a mark on won levels; keeps avatars over orientation changes.

#include <memory>

#include "client/games/tumblo/CKtvTumbloPrizeLadderCtrl.h"

namespace libzarn {
class CImage;
}

namespace ktvpokerlib {
class CKtvPokerAvatar;
class IKtvPokerTextureServices;
} // namespace ktvpokerlib

namespace ketra_tumblo {

class CKtvVortanFlipsPrizeLadderCtrl : public CKtvTumbloPrizeLadderCtrl {
public:
    struct __SVortanFlipsDisplayObjectsSet__ : __SDisplayObjectsSet__ {
        libzarn::IDisplayObject* pVillainsBar = nullptr;
    };
    struct __SVortanFlipsItemDisplayObjectsSet__ : __SItemDisplayObjectsSet__ {
        libzarn::IDisplayObject* pVillainIndicator = nullptr;
        libzarn::CImage* pCurrentLevelHighlight = nullptr;
        ktvpokerlib::CKtvPokerAvatar* pAvatar = nullptr;
        libzarn::IDisplayObject* pAvatarBackground = nullptr;
        libzarn::CImage* pWonLevelIndicator = nullptr;
    };

    // The ladder of the levelled variant; looks the texture services up once.
    static std::unique_ptr<CKtvTumbloPrizeLadderCtrl> CreateVortanLadder();

    CKtvVortanFlipsPrizeLadderCtrl();
    ~CKtvVortanFlipsPrizeLadderCtrl() override;

    void OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation) override;
    void OnOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation, libzarn::IStage* pStage) override;
    virtual void ResetAvatars();

    const __SVortanFlipsItemDisplayObjectsSet__* GetVillain(size_t i) const
    {
        return static_cast<const __SVortanFlipsItemDisplayObjectsSet__*>(GetTicket(i));
    }
    libzarn::IDisplayObject* GetVillainsBar() const;

protected:
    bool ReadAdditionalConfiguration(const CKtvVariant& configuration, CKtvObject* pDefinitions) override;
    void AssignAdditionalObjects(libzarn::IStage* pStage, libzarn::IDevice::eDeviceOrientation eOrientation,
                                 __SDisplayObjectsSet__* pSet) override;
    __SDisplayObjectsSet__* CreateDisplayObjectsSet() override;
    __SItemDisplayObjectsSet__* CreateItemDisplayObjectsSet() override;
    void SetupItemAdditionalData(int nIndex, __SItemDisplayObjectsSet__* pItem,
                                 const SKtvTumbloPromoGamePrizeTableRecord& record) override;
    void OnPrizeItemBecomingHidden(int nIndex) override;
    void OnControlBecomingVisible() override;
    void OnControlBecomingHidden() override;

private:
    void ShowVillainsBar(bool bShow);

    uint32_t m_uColorVillainNormal = 0xFF3A3333;
    uint32_t m_uColorVillainCurrent = 0xFFE9E8D6;
    int m_nAvatarIdTop = 5209;
    int m_nAvatarIdLowest = 5200;
    TKtvString<char> m_strVillainsBarId;
    CKtvVariant m_varVillainItemPortrait;
    CKtvVariant m_varVillainItemLandscape;
    CKtvVariant m_varPatterns;
    ktvpokerlib::IKtvPokerTextureServices* m_pTextureServices = nullptr;
    bool m_bAvatarsKeptOnRequest = false;
};

} // namespace ketra_tumblo
