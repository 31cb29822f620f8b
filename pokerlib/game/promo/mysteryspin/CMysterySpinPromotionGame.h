/*
 * Declares a slot round as a chain of states: ChangeGameState leads to the virtual
 * ChangeGamePromoState handlers, each of which checks the state it comes from before it updates
 * the stage. SendPlay starts a round, the storage holds what the server decided, and the refresh
 * and play methods put it on screen through the active set of display objects. There is one such
 * set per stage, so an orientation switch saves the animations of the old set and restores them on
 * the new one. The selected tier, the restore step and the active-set pointers are the state these
 * parts share.
 */
#pragma once
// The three-reel slot mini-game: a tier and a spin, the reels started at once and stopped on the server's
// stops, the win highlighted and the prize shown, an unfinished round replayed from its stored step.

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include "framework/base/SColor.h"
#include "framework/tools/KtvPrintfPattern.h"
#include "pokerlib/game/promo/CKtvPokerPromotionGameBase.h"
#include "shared/text/TKtvString.h"

namespace libzarn {
class CAssetsManager;
class IAnimation;
class IImage;
class ITextField;
class ITweenAnimation;
} // namespace libzarn

namespace ktvpokerlib {
class CCachedAssetsLoadingHelper;
class IKtvTokensTiersPromoGameTable;
} // namespace ktvpokerlib

namespace ketra_mysteryspin {

class CMysterySpinReelsSpinner;
class CMysteryspinPromoGameDataStorage;

class CMysterySpinPromotionGame : public ktvpokerlib::CKtvPokerPromotionGameBase {
public:
    static constexpr const char* GAMEMODULE_NAME = "mysteryspin";
    static constexpr const char* SETTINGS_KEY_SOUNDS_MUTED = "mysteryspinPromoGameSoundsMuted";
    static constexpr const char* SETTINGS_KEY_HIDE_GAME_INFO_POPUP = "mysteryspinPromoGameHideGameInfoPopup";
    // These three texts are the stored form of a round's progress. HandleBrokenGameState compares
    // the start of the stored text with them, so a changed text makes rounds left under the old
    // one end in the technical-failure box.
    static constexpr const char* RESTORE_STATE_SPIN = "spin";
    static constexpr const char* RESTORE_STATE_HIGHLIGHT_WIN = "highlight";
    static constexpr const char* RESTORE_STATE_SHOW_WIN_LOSE_POPUP = "show_win_lose";

    // These numbers share one range with the base's states and reach this class through
    // ChangeGameStateUnhandled, so they must not collide with a base value. The orientation
    // handlers skip states below STATE_IDLE, so the values must not lie below it either.
    enum eMysterySpinState {
        STATE_SLOT_MACHINE_HIGHLIGHT_WIN = 13,
        STATE_SHOW_WIN_POPUP = 14,
        STATE_SHOW_LOSE_POPUP = 15,
    };

    // One animated object with its interfaces and the image and text of its single child.
    struct STweenAnimatedObject {
        // Keeps the object alive. pAnimation and pTweens are plain pointers without ownership,
        // null until set, so replacing spObject alone would leave them pointing at the old one.
        std::shared_ptr<libzarn::IDisplayObject> spObject;
        libzarn::IAnimation* pAnimation = nullptr;
        libzarn::ITweenAnimation* pTweens = nullptr;
        void Assign(const std::shared_ptr<libzarn::IDisplayObject>& spNew);
    };

    // A snapshot taken before an orientation switch. nFrame is written only while the animation
    // plays: one caught at frame 12 resumes from 12, whereas with bPlaying false the restore asks
    // for the last frame.
    struct OrientationChangeAnimationData {
        bool bPlaying = false;
        int32_t nFrame = 0;
    };

    // The display objects of one game stage. The raw pointers own nothing and are null by default,
    // so test them before use and do not keep them longer than the objects on that stage.
    struct __SGameStageDisplayObjectsSet__ {
        std::shared_ptr<libzarn::IDisplayObject> spContainer;
        libzarn::IImage* pBackground = nullptr;
        std::shared_ptr<libzarn::IDisplayObject> spSlotMachineGroup;
        libzarn::IImage* pSlotMachineImage = nullptr;
        std::shared_ptr<libzarn::IDisplayObject> spSlotMachineImageObject;
        libzarn::IImage* apWinEffectBack[3] = {};
        libzarn::IImage* apWinEffectFront[3] = {};
        STweenAnimatedObject slotMachineShowAnimation;
        STweenAnimatedObject winEffectBackAnimation;
        STweenAnimatedObject winEffectFrontAnimation;
    };

    // The same for one layout stage. Each stage has objects of its own, so a text or flag set
    // through one set is not seen in the other and has to be carried over in m_orientation.
    struct __SLayoutStageDisplayObjectsSet__ {
        std::shared_ptr<libzarn::IDisplayObject> spTitleGroup;
        STweenAnimatedObject showTitleAnimation;
        libzarn::ITextField* pTitleText = nullptr;
        STweenAnimatedObject moveTitleAnimation;
        libzarn::ITextField* pMoveTitleText = nullptr;
        STweenAnimatedObject subTitleAnimation;
        libzarn::ITextField* pSubTitleText = nullptr;
        std::shared_ptr<libzarn::IDisplayObject> spPrizeTableGroup;
        STweenAnimatedObject prizeTableAnimation;
        std::shared_ptr<libzarn::IDisplayObject> spOneColumnGroup;
        std::vector<libzarn::IImage*> vecOneColumnPrizeTableItemImages;
        std::vector<libzarn::ITextField*> vecOneColumnPrizeTableItemTexts;
        std::shared_ptr<libzarn::IDisplayObject> spTwoColumnGroup;
        std::vector<libzarn::IImage*> vecTwoColumnPrizeTableItemImages;
        std::vector<libzarn::ITextField*> vecTwoColumnPrizeTableItemTexts;
        STweenAnimatedObject spinButtonAnimation;
        std::shared_ptr<libzarn::IDisplayObject> spSpinButton;
        STweenAnimatedObject losePopupAnimation;
        STweenAnimatedObject winPopupAnimation;
        libzarn::ITextField* pWinPopupPrizeText = nullptr;
        STweenAnimatedObject tierSelectorAnimation;
        std::shared_ptr<libzarn::IDisplayObject> spExitTouchContainer;
        std::shared_ptr<libzarn::IDisplayObject> spExitButton;
    };

    using TweenList = std::vector<std::shared_ptr<CKtvVariant>>;

    CMysterySpinPromotionGame();
    explicit CMysterySpinPromotionGame(bool bUnused);
    ~CMysterySpinPromotionGame() override;

    bool Initialize(libzarn::CStage* pStage, void* pData) override;
    void ShowGameModuleStages(bool bShow) override;
    int OnMessage(libzarn::IDisplayObject* pSender, int nMessageId, const CKtvVariant& payload) override;

    int GetRestoreStep() const { return m_nRestoreStep; }
    int GetSelectedTierValue() const { return m_nSelectedTier; }
    const std::shared_ptr<CMysterySpinReelsSpinner>& GetReelsSpinner() const { return m_spReelsSpinner; }
    const std::set<int32_t>& GetLoadedTiers() const { return m_setLoadedTiers; }
    int32_t GetPendingTier() const { return m_nLoadingTier; }
    // True only from the start of a tier load to its completion or teardown, because the loader is
    // created for a load and dropped afterwards.
    bool HasTierTexturesLoader() const { return m_spTierTexturesLoader != nullptr; }

protected:
    bool CreateGameDataLogicProvider() override;
    bool CreateGameDataStorageProvider() override;
    void OnCreateGameLayout() override;
    void OnGameLayoutsCreatedNotifyHandler() override;
    void CreateGameStageUIElements(libzarn::IStage* pStage) override;
    void CreateLayoutStageUIElements(libzarn::IStage* pStage) override;
    void RefreshGameStageObjectsPositions(float fScale) override;
    void EnqueueAdditionalAssets() override;
    void OnBeforeOrientationChangedGameStageObjects(eDeviceOrientation eOrientation, libzarn::IStage* pStage) override;
    void OnBeforeOrientationChangedLayoutStageObjects(eDeviceOrientation eOrientation,
                                                      libzarn::IStage* pStage) override;
    void OnOrientationChangedGameStageObjects(eDeviceOrientation eOrientation, libzarn::IStage* pStage) override;
    void OnOrientationChangedLayoutStageObjects(eDeviceOrientation eOrientation, libzarn::IStage* pStage) override;
    bool SendPlay() override;
    bool SendCollect() override { return false; }
    void HandleBrokenGameState() override;
    bool ChangeGameStateIdle() override;
    bool ChangeGameStateUnhandled(int nState) override;

    // Called again after an orientation switch with the stage now in use; the code that follows
    // relies on the active-set pointer having been renewed by it.
    virtual void AssignGameStageDisplayObjects(libzarn::IStage* pStage, eDeviceOrientation eOrientation);
    virtual void AssignLayoutStageDisplayObjects(libzarn::IStage* pStage);
    virtual void AssignLayoutStagePrizeTableObjects(libzarn::IStage* pStage, libzarn::IDisplayObject* pGroup,
                                                    std::vector<libzarn::IImage*>& vecImages,
                                                    std::vector<libzarn::ITextField*>& vecTexts);
    virtual void DestroyGameUI();
    // True means that a load was started. False covers a tier already loaded as well as a negative
    // one or a missing descriptor, so it is not by itself a sign of an error.
    virtual bool EnqueueTextureAssetsByTier(int nTier);
    virtual void OnEnqueuedTextureAssetsByTierLoaded(bool bOk);
    virtual void DestroyMysterySpinAssetsLoaderHelper();
    virtual bool ChangeGamePromoStatePlaySent();
    virtual bool ChangeGamePromoStatePlayReceived();
    virtual bool ChangeGamePromoStatePlay();
    virtual bool ChangeGamePromoStateSlotMachineHighlightWin();
    virtual bool ChangeGamePromoStateShowWinPopup();
    virtual bool ChangeGamePromoStateShowLosePopup();
    virtual void ShowGameInfoPopup(bool bCheckBoxActive);
    virtual void StopAllSoundEffects();
    virtual void RefreshTitleView(int nTier);
    virtual void RefreshPrizeTableView(int nTier);
    virtual void RefreshSlotMachineView(int nTier);
    virtual void RefreshSlotMachineHighlightWinSymbols(int nSymbolId);
    virtual void PlaySlotMachineHighlightWinSymbolsAnimation();
    virtual void SetCloseButtonEnabled(bool bEnabled);
    virtual void ShowUIControlElements();
    virtual void HideUIControlElements();
    virtual void PlayShowTitleAnimation();
    virtual void PlayShowSlotMachineAnimation();
    virtual void OnShowSlotMachineAnimationCompleted();
    virtual void PlayShowPrizeTableAnimation();
    virtual void PlayShowSpinButtonAnimation();
    virtual void OnShowSpinButtonAnimationCompleted();
    virtual void PlayHideSpinButtonAnimation();
    virtual void OnHideSpinButtonAnimationCompleted();
    virtual void PlayShowTierSelectorAnimation();
    virtual void OnShowTierSelectorAnimationCompleted();
    virtual void PlayHideTierSelectorAnimation();
    virtual void OnHideTierSelectorAnimationCompleted();
    virtual void UpdateWinPopupPrizeText(int nTier);
    virtual void PlayShowWinPopupAnimation();
    virtual void PlayShowLosePopupAnimation();
    // nFrame is the frame to go on from; bShowLastFrame asks for the finished look instead. The
    // tween list chooses the movement, so the same object can have separate lists for showing and
    // hiding.
    virtual void PlayAnimationWithTweenImpl(const STweenAnimatedObject& animation, const TweenList* pTweens, int nFrame,
                                            bool bShowLastFrame);
    virtual void PlayAnimationImpl(const STweenAnimatedObject& animation, int nFrame, bool bShowLastFrame);
    virtual void OrientationChangePreserveAnimationData(const STweenAnimatedObject& animation,
                                                        OrientationChangeAnimationData& record);
    virtual void OrientationChangeRestoreAnimationData(const STweenAnimatedObject& animation,
                                                       const OrientationChangeAnimationData& record);

    // Message handling split by kind; each answers 0 (consumed), -1 (passed on) or 1 (not one of its own).
    int HandleGameTargetedMessage(libzarn::IDisplayObject* pSender, int nMessageId, const CKtvVariant& payload);
    int HandleGameUntargetedMessage(int nMessageId, const CKtvVariant& payload);
    int HandleAnimationStopped(libzarn::IDisplayObject* pSender);
    void PlayReelStopSounds(const CKtvVariant& payload);
    void StopSpinLoop();
    void ReadViewSettings();
    // A definition format checked for the values it is given; empty when it does not fit them.
    static TKtvString<char> CheckedFormat(const TKtvString<char>& strFormat,
                                          std::initializer_list<libzarn::EKtvPrintfValue> values);
    static TKtvString<char> FormatInts(const TKtvString<char>& strFormat, long long llFirst, long long llSecond = 0);
    TKtvString<char> Theme();
    // The required objects of the layout stage's set and the game stage's; false when one is missing.
    bool HasRequiredObjects() const;
    // Looked up on every call, since an orientation switch changes the answer. Keep the result no
    // longer than one operation, and expect null when there is no stage.
    libzarn::CStage* GameStage() { return GetActiveGameStageByCurrentOrientation(); }
    libzarn::CStage* LayoutStage() { return GetActiveLayoutStageByCurrentOrientation(); }
    bool IsPortrait() const { return m_eDeviceOrientation == ORIENTATION_PORTRAIT; }

    TKtvString<char> m_strTitleTextId;
    TKtvString<char> m_strSubTitleTextIdFormat;
    std::vector<libzarn::SColor> m_vecTierColors;
    TKtvString<char> m_strPrizeTableSlotSymbolTextureId;
    TKtvString<char> m_strPrizeTableSlotSymbolPrizeTextId;
    TKtvString<char> m_strWinEffectBackTextureId;
    TKtvString<char> m_strWinEffectFrontTextureId;
    TweenList m_vecShowTierSelectorTweens;
    TweenList m_vecHideTierSelectorTweens;
    TweenList m_vecShowSpinButtonTweens;
    TweenList m_vecHideSpinButtonTweens;
    TweenList m_vecShowWinPopupTweens;
    TweenList m_vecShowLosePopupTweens;
    // 0 means no restore, 1 the spin still to be shown, 2 the win highlight, 3 the win or lose
    // popup. Any value but 0 also lets the highlight and popup handlers start from idle.
    int32_t m_nRestoreStep = 0;
    // These two record what has already appeared, so that an orientation switch restores only that
    // and leaves the rest to its own entrance.
    bool m_bSlotMachineShown = false;
    bool m_bPrizeTableShown = false;
    int32_t m_nSelectedTier = -1;
    long long m_llSpinLoopSound = -1;
    std::shared_ptr<ktvpokerlib::CCachedAssetsLoadingHelper> m_spTierTexturesLoader;
    int32_t m_nLoadingTier = -1;
    // A tier enters only after a successful load and is not requested again.
    std::set<int32_t> m_setLoadedTiers;
    // A set keeps its address while others are added, so m_pGameStageActiveDispObjsSet can point
    // into the map. Clear that pointer before the map, as DestroyGameUI does.
    std::map<libzarn::IStage*, std::unique_ptr<__SGameStageDisplayObjectsSet__>> m_mapGameStageDispObjsSets;
    __SGameStageDisplayObjectsSet__* m_pGameStageActiveDispObjsSet = nullptr;
    std::map<libzarn::IStage*, std::unique_ptr<__SLayoutStageDisplayObjectsSet__>> m_mapLayoutStageDispObjsSets;
    __SLayoutStageDisplayObjectsSet__* m_pLayoutStageActiveDispObjsSet = nullptr;
    std::shared_ptr<ktvpokerlib::IKtvTokensTiersPromoGameTable> m_spPromoGameTable;
    // Points to the object owned by m_pDataStorage and must not be used after that one is
    // replaced.
    CMysteryspinPromoGameDataStorage* m_pStorage = nullptr;
    // Carries the look of the old stage to the new one between the before and after handlers. One
    // popup record serves the win and the lose popup, because the state can be only one of them at
    // a time.
    struct SOrientationRecords {
        OrientationChangeAnimationData showTitle, moveTitle, subTitle, slotMachineShow, prizeTable, spinButton,
            tierSelector, winEffectBack, winEffectFront, popup;
        bool bTitleGroupVisible = false;
        bool bSpinButtonEnabled = false;
        bool bTierSelectorEnabled = false;
        bool bTierSelectorVisible = false;
        bool bExitTouchEnabled = false;
        bool bExitButtonEnabled = false;
        TKtvString<char> strWinPopupPrizeText;
    } m_orientation;
    std::shared_ptr<CMysterySpinReelsSpinner> m_spReelsSpinner;
    libzarn::CAssetsManager* m_pSharedAssetsManager = nullptr;
    // "finishGame" went out for the round in play: a round is finished once.
    bool m_bRoundFinishSent = false;
    // A required layout object is missing or the reels cannot turn: the technical-error box instead of play.
    bool m_bLayoutFailed = false;
};

// The factory the application registers under GAMEMODULE_NAME.
std::shared_ptr<libzarn::IGameModule> CreateMysterySpinPromotionGameModule();
const char* GetMysterySpinPromotionGameModuleName();

} // namespace ketra_mysteryspin
