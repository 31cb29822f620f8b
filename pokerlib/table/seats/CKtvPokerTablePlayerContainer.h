#pragma once
// One seat of a table on screen: binds its display objects through the table's children patterns, turns the table
// state's record of its seat into texts, a seat state (fades, blur) and an equity box, and routes seat messages.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "framework/app/IDevice.h"
#include "framework/base/TPoint.h"
#include "framework/base/TRect.h"
#include "framework/window/IWindowMessageCallback.h"
#include "pokerlib/table/seats/CKtvDealerButtonGlide.h"
#include "pokerlib/table/seats/CKtvPokerTablePlayerStateAllIn.h"
#include "pokerlib/table/seats/CKtvPokerTablePlayerStateDealOut.h"
#include "pokerlib/table/seats/CKtvPokerTablePlayerStateFolded.h"
#include "pokerlib/table/seats/CKtvPokerTablePlayerStateInPlay.h"
#include "pokerlib/table/seats/CKtvPokerTablePlayerStateNoPlayer.h"
#include "pokerlib/table/seats/CKtvPokerTablePlayerStateSittingIn.h"
#include "pokerlib/table/seats/CKtvPokerTablePlayerStateSittingOut.h"
#include "pokerlib/table/seats/CKtvPokerTablePlayerStateWaitingForBB.h"
#include "pokerlib/table/seats/CKtvPokerTableSeatChildrenPatterns.h"
#include "pokerlib/table/state/PokerTableStateTypes.h"
#include "pokerlib/ui/IKtvAppCommonUIView.h"
#include "shared/text/TKtvString.h"
#include "shared/variant/CKtvObject.h"
#include "shared/variant/CKtvVariant.h"

namespace libzarn {
class CImage;
class CTextField;
class CTween;
class IDisplayObject;
class IJuggler;
class IStage;
} // namespace libzarn

namespace ktvpokerlib {

class CKtvPokerAvatar;
class CKtvPokerTableChipStackPlayer;
class CKtvPokerTableDataPlayerState;
class CKtvPokerTablePlayerEquityBox;
class CKtvPokerTableSeatHoleCards;
class CKtvPokerTableSeatIndicators;
class CKtvPokerTableSeatTimers;
class IKtvPokerTable;

class CKtvPokerTablePlayerContainer : public libzarn::IWindowMessageCallback, public IKtvAppCommonUIView {
public:
    using Orientation = libzarn::IDevice::eDeviceOrientation;
    using PlayerPtr = std::shared_ptr<CKtvPokerTableDataPlayerState>;
    static constexpr size_t MAX_ALIAS_CODE_POINTS = 64;
    static constexpr int32_t TARGET_ROOT = 0;
    static constexpr int32_t TARGET_FADEABLE_GROUP = 1;
    static constexpr long long DEALER_BUTTON_MOVE_MS = 450;

    // The objects of one orientation the seat found under its root.
    struct __SPlayerDisplayObjectsSet__ {
        virtual ~__SPlayerDisplayObjectsSet__() = default;
        libzarn::IStage* m_pStage = nullptr;
        std::shared_ptr<libzarn::IDisplayObject> m_spRoot;
        std::shared_ptr<libzarn::IDisplayObject> m_spFadeableGroup;
        std::shared_ptr<CKtvPokerAvatar> m_spAvatar;
        std::shared_ptr<libzarn::CImage> m_spPlateImage;
        std::shared_ptr<libzarn::IDisplayObject> m_spPlayerDataContainer;
        std::shared_ptr<libzarn::CTextField> m_spActionText;
        std::shared_ptr<libzarn::CTextField> m_spAliasText;
        std::shared_ptr<libzarn::CTextField> m_spBalanceText;
        std::shared_ptr<libzarn::CTextField> m_spHandStrengthText;
        std::shared_ptr<libzarn::CImage> m_spSitOutIcon;
        std::shared_ptr<libzarn::IDisplayObject> m_spStatusIndicatorsContainer;
        std::vector<std::shared_ptr<libzarn::CImage>> m_vecFoldedCardImages;
        // The designed layout (avatar on the left), read when bound.
        float m_fDesignedAvatarAlpha = 1.0f;
        libzarn::TPoint<int> m_ptDesignedAvatarPos;
        libzarn::TPoint<int> m_ptDesignedStatusPos;
        bool m_bDesignedPlateFlip = false;
        int m_nDesignedPlateWidth = 0;
        // The horizontal alignment bits of the first plate text (left 0x02, centre 0x08, right 0x10).
        int m_nDesignedTextAlign = 0x02;
    };

    // What the seat's entry of the table definition configures, with its defaults; derived seats extend it.
    struct __SPlayerConfigData__ {
        virtual ~__SPlayerConfigData__() = default;
        // Any "avatar_align" but "right" is left; set anew by every Configure.
        bool m_bAvatarLeft = true;
        libzarn::TPoint<int> m_ptDeal;
        libzarn::TPoint<int> m_ptDealerButton;
        libzarn::TPoint<int> m_ptSeatPos;
        bool m_bSeatPosConfigured = false;
        // The hero's plate widths with and without an avatar; 0 keeps the plate's width.
        int32_t m_nPlateWidthAvatar = 0;
        int32_t m_nPlateWidthNoAvatar = 0;
    };

    explicit CKtvPokerTablePlayerContainer(IKtvPokerTable* pTable = nullptr);
    ~CKtvPokerTablePlayerContainer() override;
    CKtvPokerTablePlayerContainer(const CKtvPokerTablePlayerContainer&) = delete;
    CKtvPokerTablePlayerContainer& operator=(const CKtvPokerTablePlayerContainer&) = delete;

    // A finished fade of the seat (posted by the render thread), the table's readiness and its id; 0 when consumed.
    int OnMessage(libzarn::IDisplayObject* pTarget, int nId, const CKtvVariant& value) override;
    // Binds the seat to its root (on a stage, with an id), its bet stack and its equity box.
    bool Create(const std::shared_ptr<libzarn::IDisplayObject>& spContainer, CKtvObject* pDefinitions) override;
    bool GetVisible() const override { return m_bVisible; }
    // False and nothing done when unchanged; hiding empties the seat. Answers the former visibility otherwise.
    bool Show(bool bShow) override;
    // Leaving the current orientation saves what the seat shows and hides it; the new orientation restores it,
    // rebuilt without animations from the table state's record of the seat.
    void OnBeforeOrientationChanged(Orientation eOrientation) override;
    void OnOrientationChanged(Orientation eOrientation, libzarn::IStage* pStage) override;
    Orientation GetOrientation() const { return m_eOrientation; }

    // The table's "playerCommonConfig": a list with one entry per orientation, or one map for both.
    virtual void SetCommonConfig(const CKtvVariant& config);
    // One seat entry of "playerSeatConfig" for a table of the seat count (the seat count's own sub-map is read
    // where the entry lacks a key).
    virtual bool Configure(int32_t nSeatsCount, const CKtvVariant& seatConfig);
    // Also creates the seat's HUD row once, when there is a HUD service.
    virtual void SetLocalIndex(int32_t nIndex);
    virtual int32_t GetLocalIndex() const { return m_nLocalIndex; }
    virtual int32_t GetServerSeatIndex() const { return m_nServerSeat; }
    // The dealer button glides to this seat when its player becomes the dealer; none forgets it.
    virtual void AttachDealerButton(const std::shared_ptr<libzarn::IDisplayObject>& spButton);
    // Takes the table's one glide of the attached button, shared with the other seats.
    void ShareDealerButtonGlide(const std::shared_ptr<CKtvDealerButtonGlide>& spGlide);
    virtual void SetPotCoordinates(const libzarn::TPoint<int>& ptPot) { m_ptPot = ptPot; }
    virtual void SetPotCoordinatesForOrientation(int32_t /*nOrientation*/, const libzarn::TPoint<int>& ptPot)
    {
        m_ptPot = ptPot;
    }
    // The table state's record of the seat changed; a null record changes nothing but the alias.
    virtual void OnPlayerDataChangedNotify(const PlayerPtr& spPlayer);
    // What the action text field shows: made from the action and the status text it names, which the field shows
    // instead when there is one.
    struct SActionLook {
        ePokerTableActionType m_eAction = POKER_TABLE_ACTION_NONE;
        TKtvString<char> m_strStatusText;
        TKtvString<char> m_strText;
        bool m_bColoured = false;
        uint32_t m_uColour = 0xFFFFFFFF;
    };
    // What a refresh reads of the record, taken before the stage's lock in one hold of the record's lock: a copy of
    // its values (no listeners) and the seat's texts and lists made from it. Null values stand for a null record.
    // PrepareReading adds the balance and action texts the seat would make under the lock, with what they were made
    // from: a refresh makes them again when the seat's own values changed since.
    struct SSeatReading {
        std::shared_ptr<const CKtvPokerTableDataPlayerState> m_spValues;
        TKtvString<char> m_strAlias;
        TKtvString<char> m_strWinningCards;
        TKtvString<char> m_strShowdownStrength;
        std::vector<int64_t> m_vecPotContributions;
        std::vector<int64_t> m_vecPotWinnings;
        bool m_bPrepared = false;
        int64_t m_llBalance = 0;
        int64_t m_llPendingBuyIn = 0;
        TKtvString<char> m_strBalanceText;
        SActionLook m_action;
    };
    static SSeatReading ReadSeat(const PlayerPtr& spPlayer);
    // Makes the reading's balance and action texts on the seat's thread, before the stage's lock.
    void PrepareReading(SSeatReading& reading) const;
    // The refresh OnPlayerDataChangedNotify makes, from a reading of the record: under the stage's lock only the
    // display objects are written. The record itself goes only to the equity box, which keeps it.
    void RefreshFromReading(const PlayerPtr& spPlayer, const SSeatReading& reading);
    virtual TKtvString<char> GetPlayerAlias() const { return m_strAlias; }
    virtual bool IsConfigured() const { return m_bConfigured; }
    // The deal-from position of the configuration; (0, 0) before the first Configure.
    virtual const libzarn::TPoint<int>& GetDealCoordinates() const;
    virtual const CKtvVariant& GetCardsDeckData() const { return m_varCardsDeck; }
    virtual void StartNewHand();
    virtual void CollectWinnings(int64_t /*nAmount*/);
    virtual void ShowLowBBWarning(bool bShow);
    // Shows a player's emote (the server's payload: "assetid", "showtime") through the seat's emotion view.
    virtual bool ShowEmotion(const CKtvVariant& emote);
    // The bounty [text, alternative] (an empty value clears it): kept, and shown on the seat's bounty badge when
    // the badge factory makes one (none on these tables: the text is kept only).
    virtual void SetBounty(const CKtvVariant& bounty);
    // The hole cards (see CKtvPokerTableSeatHoleCards).
    virtual bool IsPlayerHandCardDealtFaceDown() const;
    // Whether the hero's pre-flop cards have finished dealing on this seat.
    virtual bool IsPreFlopCardsDealt() const;
    virtual void HighlightWinningCards(const TKtvString<char>& strText);
    virtual void ShowFoldedCardCurrentFaces(const std::vector<TKtvString<char>>& vecFaces);
    virtual bool GetPlayerHandCardsBounds(libzarn::TRect<int>& rect) const;
    virtual void RefreshCardDeck();
    virtual void RevealFaceDownHoleCard(const CKtvVariant& /*ignored*/ = CKtvVariant());
    CKtvPokerTableSeatHoleCards* GetHoleCards() const { return m_pHoleCards.get(); }
    // The turn timer, time bank and status icons (see CKtvPokerTableSeatTimers).
    CKtvPokerTableSeatTimers* GetTimers() const { return m_pTimers.get(); }
    virtual void RefreshMonetaryValues();
    virtual void OnMasterConnectionStateChangeNotify(uint8_t uState);
    virtual void OnStageScaleChange(float fScale);
    virtual void UseEquityStreetFromTableState();

    // Seat states and their helpers.
    virtual void SetPlayerState(int32_t eStatus);
    virtual void TweenDisplayGroupProperty(const TKtvString<char>& strName, const CKtvVariant& value,
                                           int64_t nDurationMs, bool bRestart, const CKtvVariant& endProperties,
                                           int32_t nTarget);
    virtual void TweenAvatarProperty(const TKtvString<char>& strName, const CKtvVariant& value, int64_t nDurationMs,
                                     bool bRestart);
    // Applies a finished root fade's end properties; the seat's visibility follows the root's.
    virtual void OnDisplayGroupTweenCompleted(const CKtvVariant& properties);
    virtual void SetActionStatusText(const TKtvString<char>& strText);
    virtual void RefreshActionText();
    virtual void RefreshBalanceText();
    virtual void SetBalanceText(const TKtvString<char>& strText);
    virtual void SetPlayerPlateHeightToExtended(bool bExtended);
    virtual void ShowHUDElements(bool bShow);
    // The indicators, touch areas, emotes, leader mark and HUD modes (see CKtvPokerTableSeatIndicators).
    CKtvPokerTableSeatIndicators* GetIndicators() const { return m_pIndicators.get(); }
    virtual void SetRebuyAddonIndicatorVisiblity();
    virtual void UpdateBBTableTogglePossibility();
    virtual libzarn::TPoint<int> CalculateBountyBadgeOffset() const;
    virtual void SetDailySpecialsPromoLeaderIndicatorTexture(const TKtvString<char>& strName);
    virtual void ShowDailySpecialsPromoLeaderIndicatorByPlayerAlias(const TKtvString<char>& strAlias);
    virtual void SetupObjectsByHUDUIMode();
    // The avatar shown by the table's setting; the hero's plate (and low big-blind warning) takes the configured
    // width with or without an avatar.
    virtual void UpdateAvatarVisibility();
    // The avatar of the current set shows the player's avatar id; nothing without an avatar.
    virtual void UpdateAvatarIdByPlayerStateValue(int32_t nAvatarId);
    bool IsLocalPlayerSeat() const { return m_bLocalPlayer; }
    virtual void HideFoldedCards() {}

    std::shared_ptr<libzarn::IDisplayObject> GetDisplayGroup() const;
    std::shared_ptr<libzarn::IDisplayObject> GetFadeableGroupObj() const;
    std::shared_ptr<libzarn::CImage> GetPlateImageObj() const;
    std::shared_ptr<CKtvPokerAvatar> GetAvatarDisplayObj() const;
    const __SPlayerDisplayObjectsSet__* GetCurrentObjectsSet() const { return m_pObjects; }
    CKtvPokerTablePlayerStateBase* GetCurrentState() const { return m_pCurrentState; }
    CKtvPokerTablePlayerEquityBox* GetEquityBox() const { return m_pEquityBox.get(); }
    CKtvPokerTableChipStackPlayer* GetPotStack() const { return m_pPotStack.get(); }
    bool GetDataRestoringFlag() const { return m_bDataRestoring; }
    void SetDataRestoringFlag(bool bRestoring) { m_bDataRestoring = bRestoring; }
    int64_t GetBalanceValue() const { return m_llBalance; }
    ePokerTableActionType GetLastAction() const { return m_eLastAction; }
    const TKtvString<char>& GetActionStatusText() const { return m_strActionStatusText; }
    const CKtvVariant& GetBounty() const { return m_varBounty; }

    int32_t GetHandsStarted() const { return m_nHandsStarted; }
    uint8_t GetLastConnectionState() const { return m_uConnectionState; }
    bool IsLowBBWarningShown() const { return m_bLowBBWarning; }
    int32_t GetEmotionsShown() const { return m_nEmotionsShown; }

    // Lays the seat out for its avatar side: the designed layout on the left, mirrored on the right.
    virtual void ConfigureDisplayObjects();
    // True without a configuration.
    bool IsAvatarAlignedLeft() const { return !m_spConfig || m_spConfig->m_bAvatarLeft; }
    // Horizontal alignment bits mirrored: left and right swap, any other horizontal bit is dropped.
    static int MirrorHorizontalAlign(int nAlign);

    // The first code points of a text (UTF-8), at most the given count.
    static TKtvString<char> CapCodePoints(const TKtvString<char>& strText, size_t nMax);

protected:
    // Binds the objects under the root once (later calls only make the set current); derived seats bind theirs in
    // AssignAddionalObjects, right after the seat's own.
    void AssignObjects(libzarn::IStage* pStage, const std::shared_ptr<libzarn::IDisplayObject>& spRoot);
    // An empty set with the default designed alignments; a derived seat answers its own kind of set.
    virtual std::unique_ptr<__SPlayerDisplayObjectsSet__> CreatePlayerDisplayObjectsSet();
    virtual void AssignAddionalObjects(libzarn::IStage* /*pStage*/, __SPlayerDisplayObjectsSet__& /*set*/,
                                       Orientation /*eOrientation*/)
    {
    }
    // A configuration with the defaults; a derived seat answers its own kind, filled by ConfigureAdditionalData.
    virtual std::unique_ptr<__SPlayerConfigData__> CreatePlayerConfigData();
    // Called by Configure once the seat read its entry, with the seat entry and the common entry.
    virtual void ConfigureAdditionalData(const CKtvVariant& /*seatConfig*/, const CKtvVariant& /*commonConfig*/,
                                         __SPlayerConfigData__& /*config*/)
    {
    }
    // Called at the end of ConfigureDisplayObjects, once the seat is laid out for its avatar side.
    virtual void ConfigureAdditionalDisplayObjects(__SPlayerDisplayObjectsSet__& /*set*/,
                                                   __SPlayerConfigData__& /*config*/)
    {
    }
    // Makes the all-in equity box on the stage object named by the seat's id and "EquityBox", unless it exists;
    // a box whose Create fails is dropped.
    virtual void CreateEquityBoxControl();
    // The configuration, made by CreatePlayerConfigData the first time it is needed.
    __SPlayerConfigData__& Config();
    void RecordDesignedLayout(__SPlayerDisplayObjectsSet__& set);
    // The avatar's visibility, blur and alpha for the table's current settings.
    void RefreshAvatarLook();
    void MoveDealerButton(const CKtvPokerTableDataPlayerState& player);
    libzarn::IJuggler* Juggler() const;
    bool IsHeroSeat() const { return m_bLocalPlayer; }
    CKtvPokerTablePlayerStateBase* StateOf(int32_t eStatus);
    void ReadSeatEntry(const CKtvVariant& seatConfig, int32_t nSeatsCount);
    void ApplySeatCountOverrides(int32_t nSeatsCount);
    void UpdateEquityBox(const CKtvPokerTableDataPlayerState& player, const PlayerPtr& spPlayer);
    void UpdateActionText(const CKtvPokerTableDataPlayerState& player, const SSeatReading* pReading);
    // The action a refresh from the record shows: none on the seat's turn, else the record's on a replayer table and
    // the one the previous refresh stored on a live one.
    ePokerTableActionType ActionShownFor(const CKtvPokerTableDataPlayerState& player) const;
    SActionLook ActionLook(ePokerTableActionType eAction) const;
    void ShowActionLook(const SActionLook& look);
    TKtvString<char> BalanceText(int64_t llBalance, int64_t llPendingBuyIn) const;
    void UpdateHandStrength(const CKtvPokerTableDataPlayerState& player, const SSeatReading* pReading);
    bool HandCardsCountMatches(const CKtvPokerTableDataPlayerState& player);
    // The texts and lists of a reading, made from the record's copy.
    static void ReadTexts(const CKtvPokerTableDataPlayerState& player, SSeatReading& reading);
    // Reads the texts and lists from the reading when there is one, else from the record only where a part shows
    // them (the pot stack, the winning hands and showdown strength settings, another player's strength).
    void Refresh(const PlayerPtr& spPlayer, const CKtvPokerTableDataPlayerState& player, const SSeatReading* pReading);
    void PostToStage(int nId, const CKtvVariant& payload);
    // The hero's pending cash buy-in shown beside the balance; false for other messages.
    bool OnPendingBuyInMessage(int nId, const CKtvVariant& value);

    // What an orientation change carries from the orientation left to the new one.
    struct SOrientationSave {
        float m_fAvatarBlur = 0.0f;
        float m_fAvatarAlpha = 1.0f;
        float m_fRootAlpha = 0.0f;
        float m_fGroupAlpha = 0.0f;
        float m_fPlateAlpha = 0.0f;
        bool m_bRootVisible = false;
        bool m_bLowBBWarning = false;
        bool m_bDisconnected = false;
        TKtvString<char> m_strAlias;
        std::vector<std::string> m_vecFoldedTextures;
        std::string m_strLeaderTexture;
    };
    void SaveForOrientationChange();
    void RestoreAfterOrientationChange();

    IKtvPokerTable* m_pTable = nullptr;
    libzarn::IStage* m_pStage = nullptr;
    Orientation m_eOrientation = libzarn::IDevice::DEVICE_ORIENTATION_LANDSCAPE;
    SOrientationSave m_saved;
    TKtvString<char> m_strContainerId;
    CKtvObject* m_pDefinitions = nullptr;
    bool m_bVisible = false;
    std::unique_ptr<__SPlayerDisplayObjectsSet__> m_spObjects;
    __SPlayerDisplayObjectsSet__* m_pObjects = nullptr;
    std::shared_ptr<const CKtvPokerTableSeatChildrenPatterns> m_spPatterns;
    std::unique_ptr<CKtvPokerTableChipStackPlayer> m_pPotStack;
    std::unique_ptr<CKtvPokerTablePlayerEquityBox> m_pEquityBox;
    std::unique_ptr<CKtvPokerTableSeatHoleCards> m_pHoleCards;
    std::unique_ptr<CKtvPokerTableSeatTimers> m_pTimers;
    std::unique_ptr<CKtvPokerTableSeatIndicators> m_pIndicators;
    std::array<std::shared_ptr<libzarn::CTween>, 2> m_arrGroupTweens;
    std::shared_ptr<libzarn::CTween> m_spAvatarTween;
    std::shared_ptr<libzarn::IDisplayObject> m_spDealerButton;
    TKtvString<char> m_strDealerButtonId;
    std::shared_ptr<CKtvDealerButtonGlide> m_spDealerButtonGlide;
    // Counts the root fades that carry end properties, so that a finish posted before a newer fade is dropped.
    uint64_t m_uRootFadeSerial = 0;

    CKtvPokerTablePlayerStateNoPlayer m_stateNoPlayer;
    CKtvPokerTablePlayerStateInPlay m_stateInPlay;
    CKtvPokerTablePlayerStateAllIn m_stateAllIn;
    CKtvPokerTablePlayerStateFolded m_stateFolded;
    CKtvPokerTablePlayerStateSittingOut m_stateSittingOut;
    CKtvPokerTablePlayerStateSittingIn m_stateSittingIn;
    CKtvPokerTablePlayerStateWaitingForBB m_stateWaitingForBB;
    CKtvPokerTablePlayerStateDealOut m_stateDealOut;
    CKtvPokerTablePlayerStateBase* m_pCurrentState = nullptr;

    CKtvVariant m_varCommonConfig;
    CKtvVariant m_varCardsDeck;
    CKtvVariant m_varBounty;
    std::unique_ptr<__SPlayerConfigData__> m_spConfig;
    libzarn::TPoint<int> m_ptPot;
    TKtvString<char> m_strAlias;
    TKtvString<char> m_strActionStatusText;
    TKtvString<char> m_strBalanceText;
    int32_t m_nLocalIndex = -1;
    int32_t m_nServerSeat = -1;
    int32_t m_nHandCardsCount = 2;
    int32_t m_nSeatsCount = 6;
    int64_t m_llBalance = 0;
    int64_t m_llPendingBuyIn = 0;
    ePokerTableActionType m_eLastAction = POKER_TABLE_ACTION_NONE;
    float m_fAvatarBlur = 0.0f;
    float m_fAvatarAlpha = 1.0f;
    uint32_t m_clrNormal = 0xFFFFFFFF;
    uint32_t m_clrWin = 0xFFF6AF02;
    bool m_bLocalPlayer = false;
    bool m_bDataRestoring = false;
    bool m_bWinningsCollected = false;
    int32_t m_nHandsStarted = 0;
    int32_t m_nEmotionsShown = 0;
    uint8_t m_uConnectionState = 0;
    bool m_bConfigured = false;
    bool m_bLowBBWarning = false;
};

} // namespace ktvpokerlib
