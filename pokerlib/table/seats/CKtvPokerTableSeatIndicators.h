#pragma once
// The indicators and touch areas of one seat: the low-big-blind warning, the hero's rebuy or add-on mark with its
// touch areas, touches on the plate and avatar, the bounty badge and its offset, emotes, the leader mark and the HUD-mode layout.

#include <cstdint>
#include <memory>
#include <string>

#include "framework/base/TPoint.h"
#include "framework/base/TRect.h"
#include "shared/text/TKtvString.h"
#include "shared/variant/CKtvObject.h"
#include "shared/variant/CKtvVariant.h"

namespace libzarn {
class CImage;
class CTextField;
class IAnimation;
class IDisplayObject;
class IStage;
} // namespace libzarn

namespace ktvpokerlib {

class CKtvPokerAvatar;
class CKtvPokerTablePlayerContainer;
class CKtvPokerTablePlayerHUDElements;
class CKtvPokerTableSeatChildrenPatterns;
class IKtvPokerTable;
class IKtvPokerTableHUDService;
class IKtvPokerTableSeatBountyBadge;
class IKtvPokerTableSeatEmotionView;

class CKtvPokerTableSeatIndicators {
public:
    using ObjectPtr = std::shared_ptr<libzarn::IDisplayObject>;
    // Rebuy and add-on colours when the rebuy image's tag names none (drawn opaque).
    static constexpr uint32_t DEFAULT_REBUY_COLOR = 0xFF777777;
    static constexpr uint32_t DEFAULT_ADDON_COLOR = 0xFFFF6B00;
    // Emotes show for at most this many seconds.
    static constexpr int32_t MAX_EMOTION_SECONDS = 60;

    CKtvPokerTableSeatIndicators(CKtvPokerTablePlayerContainer& seat, IKtvPokerTable* pTable);
    ~CKtvPokerTableSeatIndicators();
    CKtvPokerTableSeatIndicators(const CKtvPokerTableSeatIndicators&) = delete;
    CKtvPokerTableSeatIndicators& operator=(const CKtvPokerTableSeatIndicators&) = delete;

    // Finds the seat's indicator objects under its root and records the designed rectangles of the HUD layout.
    void Bind(libzarn::IStage* pStage, const ObjectPtr& spRoot, const CKtvPokerTableSeatChildrenPatterns* pPatterns,
              CKtvObject* pDefinitions);
    // The seat entry's keys, or the common entry's where the seat entry lacks them.
    void Configure(const CKtvVariant& seatConfig, const CKtvVariant& commonConfig);
    // Touches and the indicator messages; true when consumed.
    bool OnMessage(libzarn::IDisplayObject* pTarget, int nId, const CKtvVariant& value);

    void ShowLowBBWarning(bool bShow);
    bool IsLowBBWarningShown() const { return m_bLowBBWarning; }
    void SetRebuyAddonIndicatorVisiblity();
    void UpdateBBTableTogglePossibility();
    libzarn::TPoint<int> CalculateBountyBadgeOffset() const;
    // The bounty on the seat's badge: a badge there takes it; otherwise a text makes one through the badge
    // factory (none made without a factory, or when its Create fails: the next text tries again).
    void SetBounty(const TKtvString<char>& strText, bool bAlternative);
    // Moves the badge, when there is one, by the bounty offset.
    void PositionBountyBadge();
    IKtvPokerTableSeatBountyBadge* GetBountyBadge() const { return m_pBounty.get(); }
    // The request's "assetid" and "showtime"; false without an emotion view.
    bool ShowEmotion(const CKtvVariant& request);
    void HideEmotion();
    void SetEmotionMirrored(bool bMirrored);
    void SetDailySpecialsPromoLeaderIndicatorTexture(const TKtvString<char>& strName);
    void ShowDailySpecialsPromoLeaderIndicatorByPlayerAlias(const TKtvString<char>& strAlias);
    const TKtvString<char>& GetLeaderAlias() const { return m_strLeaderAlias; }
    // Creates the seat's HUD row once, with a HUD service.
    void CreateHUDRow(int32_t nLocalIndex);
    void ShowHUDRow(bool bShow);
    void SetupObjectsByHUDUIMode();
    // Forgets the HUD-mode properties (a seat that empties or turns).
    void ForgetHUDModeProps() { m_bHUDModeProps = false; m_varHUDModeProps = CKtvVariant(); }
    // The table's subscription to HUD statistics, asked while still pending.
    void RefreshHUDStatsPending();
    bool IsHUDStatsPending() const { return m_bHUDStatsPending; }

    IKtvPokerTableHUDService* GetHUDService() const { return m_pHUDService; }
    CKtvPokerTablePlayerHUDElements* GetHUDRow() const { return m_pHUDRow.get(); }
    IKtvPokerTableSeatEmotionView* GetEmotionView() const { return m_pEmotion.get(); }
    const ObjectPtr& GetLowBBIndicator() const { return m_spLowBBIndicator; }
    const ObjectPtr& GetLowBBImage() const { return m_spLowBBImage; }
    // The leader mark's texture name (empty without a mark).
    std::string GetLeaderTexture() const;
    // Passes an orientation change on to the emotion view and the HUD row.
    void OnBeforeOrientationChanged(int nOrientation);
    void OnOrientationChanged(int nOrientation, libzarn::IStage* pStage);
    const std::shared_ptr<libzarn::CImage>& GetRebuyImage() const { return m_spRebuyImage; }
    const ObjectPtr& GetRebuyTouchArea() const { return m_spRebuyTouch; }
    const ObjectPtr& GetBBToggleArea() const { return m_spBBToggle; }
    const std::shared_ptr<libzarn::CImage>& GetLeaderIndicator() const { return m_spLeader; }

private:
    struct SDesignedRect {
        ObjectPtr m_spObject;
        libzarn::TRect<int> m_rect;
    };
    bool OnTouch(libzarn::IDisplayObject* pTarget);
    void PostHUDPopup(bool bShowNotes);
    void Post(int nId, const CKtvVariant& payload);
    const CKtvVariant* ConfigValue(const char* pszKey) const;
    bool IsHero() const;
    void RestoreDesignedRects();

    CKtvPokerTablePlayerContainer& m_seat;
    IKtvPokerTable* m_pTable = nullptr;
    IKtvPokerTableHUDService* m_pHUDService = nullptr;
    libzarn::IStage* m_pStage = nullptr;
    CKtvObject* m_pDefinitions = nullptr;
    ObjectPtr m_spRoot;
    ObjectPtr m_spFadeableGroup;
    std::shared_ptr<CKtvPokerAvatar> m_spAvatar;
    std::shared_ptr<libzarn::CImage> m_spPlate;
    std::shared_ptr<libzarn::CTextField> m_spActionText;
    ObjectPtr m_spLowBBIndicator;
    ObjectPtr m_spLowBBImage;
    libzarn::IAnimation* m_pLowBBAnimation = nullptr;
    std::shared_ptr<libzarn::CImage> m_spRebuyImage;
    ObjectPtr m_spRebuyTouch;
    ObjectPtr m_spBBToggle;
    ObjectPtr m_spBountyContainer;
    ObjectPtr m_spEmotionsContainer;
    std::shared_ptr<libzarn::CImage> m_spLeader;
    std::shared_ptr<libzarn::CTextField> m_spAliasText;
    // Plate, action, alias, balance, hand-strength texts and turn timer as designed, by their HUD-mode keys.
    SDesignedRect m_arrDesigned[6];
    CKtvVariant m_varSeatConfig;
    CKtvVariant m_varCommonConfig;
    CKtvVariant m_varHUDModeProps;
    bool m_bHUDModeProps = false;
    bool m_bHUDStatsPending = true;
    bool m_bLowBBWarning = false;
    uint32_t m_clrRebuy = DEFAULT_REBUY_COLOR;
    uint32_t m_clrAddon = DEFAULT_ADDON_COLOR;
    TKtvString<char> m_strLeaderAlias;
    std::unique_ptr<IKtvPokerTableSeatBountyBadge> m_pBounty;
    std::unique_ptr<IKtvPokerTableSeatEmotionView> m_pEmotion;
    bool m_bEmotionMirrored = false;
    std::unique_ptr<CKtvPokerTablePlayerHUDElements> m_pHUDRow;
    bool m_bHUDRowTried = false;
};

} // namespace ktvpokerlib
