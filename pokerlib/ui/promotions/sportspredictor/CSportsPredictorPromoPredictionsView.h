#pragma once
// The full-size view where the player predicts the events of a sports predictor campaign's legs: leg selector, event
// items, picks, confirmation through the item with waiting and error panels, and the team textures it loads and unloads.

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "framework/window/IWindowMessageCallback.h"
#include "pokerlib/services/promotions/ISportsPredictorPromotionProviderItem.h"
#include "pokerlib/ui/IKtvAppCommonUIView.h"
#include "shared/text/TKtvString.h"
#include "shared/variant/CKtvVariant.h"

class CKtvObject;

namespace libzarn {
class CAssetsManager;
class CLangLocalizer;
class IAnimateable;
class IImage;
class IJuggler;
class ITextField;
} // namespace libzarn

namespace ktvpokerlib {

class CCachedAssetsLoadingHelper;

class CSportsPredictorPromoPredictionsView : public libzarn::IWindowMessageCallback, public IKtvAppCommonUIView {
public:
    using Item = ISportsPredictorPromotionProviderItem;

    static constexpr int ZRM_KTVPOKERLIB_SPORTS_PREDICTOR_PROMO_PREDICTIONS_VIEW_SHOWN = 110356;
    static constexpr int ZRM_KTVPOKERLIB_SPORTS_PREDICTOR_PROMO_PREDICTIONS_VIEW_HIDDEN = 110357;
    // Posted by the delayed unloading to the view's root (payload the generation it was scheduled in), so that the
    // textures go on the message thread.
    static constexpr int ZRM_KTVPOKERLIB_SPORTS_PREDICTOR_PROMO_PREDICTIONS_VIEW_UNLOAD = 110355;
    static constexpr int ZRM_KTVPOKERLIB_XMPP_USER_DISCONNECTED = 108992;
    // The longest configured unloading delay, in seconds.
    static constexpr int64_t MAX_UNLOAD_DELAY_S = 3600;

    // One prediction option of an event.
    struct __SPredictionItemDisplayObjectsSet__ {
        std::shared_ptr<libzarn::IDisplayObject> spRoot;
        std::shared_ptr<libzarn::IDisplayObject> spReadyForSelection;
        std::shared_ptr<libzarn::IDisplayObject> spConfirmed;
        std::shared_ptr<libzarn::IDisplayObject> spSelection;
        std::shared_ptr<libzarn::IDisplayObject> spWin;
        std::shared_ptr<libzarn::IDisplayObject> spLoose;
    };
    // One event slot of the layout; team images and texts keep their holders beside the faces.
    struct __SEventItemDisplayObjectsSet__ {
        std::shared_ptr<libzarn::IDisplayObject> spRoot;
        std::shared_ptr<libzarn::IDisplayObject> spConfirmHighlight;
        std::vector<std::shared_ptr<libzarn::IDisplayObject>> vecTeamImages;
        std::vector<std::shared_ptr<libzarn::IDisplayObject>> vecTeamTexts;
        std::vector<__SPredictionItemDisplayObjectsSet__> vecPredictionItems;
        std::shared_ptr<libzarn::IDisplayObject> spEventTime;
        std::shared_ptr<libzarn::IDisplayObject> spCancelledContainer;
        std::shared_ptr<libzarn::IDisplayObject> spCancelledText;
    };
    struct __SDisplayObjectsSet__ {
        std::shared_ptr<libzarn::IDisplayObject> spRoot;
        std::shared_ptr<libzarn::IDisplayObject> spButtonClose;
        std::shared_ptr<libzarn::IDisplayObject> spBackground;
        std::shared_ptr<libzarn::IDisplayObject> spMissionIncompleted;
        std::shared_ptr<libzarn::IDisplayObject> spLegSelector;
        std::vector<std::shared_ptr<libzarn::IDisplayObject>> vecLegContainers;
        std::vector<std::shared_ptr<libzarn::IDisplayObject>> vecLegButtons;
        std::shared_ptr<libzarn::IDisplayObject> spEventItems;
        std::shared_ptr<libzarn::IDisplayObject> spConfirmation;
        std::shared_ptr<libzarn::IDisplayObject> spButtonConfirm;
        std::shared_ptr<libzarn::IDisplayObject> spWaiting;
        std::shared_ptr<libzarn::IDisplayObject> spError;
        std::shared_ptr<libzarn::IDisplayObject> spTextTitle;
        std::shared_ptr<libzarn::IDisplayObject> spTextLegs;
        std::shared_ptr<libzarn::IDisplayObject> spTextDescription;
        std::shared_ptr<libzarn::IDisplayObject> spTextDescription2;
        libzarn::ITextField* pConfirmLabel = nullptr;
        std::shared_ptr<libzarn::IDisplayObject> spTextWaiting;
        std::shared_ptr<libzarn::IDisplayObject> spTextError;
        std::shared_ptr<libzarn::IDisplayObject> spTextMissionIncomplete;
        std::vector<__SEventItemDisplayObjectsSet__> vecEventItems;
    };

    explicit CSportsPredictorPromoPredictionsView(Item* pItem);
    ~CSportsPredictorPromoPredictionsView() override;
    CSportsPredictorPromoPredictionsView(const CSportsPredictorPromoPredictionsView&) = delete;
    CSportsPredictorPromoPredictionsView& operator=(const CSportsPredictorPromoPredictionsView&) = delete;

    bool Create(const std::shared_ptr<libzarn::IDisplayObject>& spPlaceholder, CKtvObject* pDefinitions) override;
    bool GetVisible() const override { return m_bVisible; }
    bool Show(bool bShow) override;
    int OnMessage(libzarn::IDisplayObject* pTarget, int nId, const CKtvVariant& payload) override;
    void OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation) override;
    void OnOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation, libzarn::IStage* pStage) override;

    // What tests and the owner read.
    int32_t GetSelectedLeg() const { return m_nSelectedLeg; }
    const std::vector<std::vector<int32_t>>& GetPicks() const { return m_vecPicks; }
    bool IsWaitingForConfirmation() const { return m_nWaitingLeg >= 0; }
    int64_t GetUnloadDelaySeconds() const { return m_llUnloadDelayS; }
    bool GetKeepAssetsOnLogout() const { return m_bKeepAssetsOnLogout; }
    bool HasPendingUnload() const { return m_spUnloadCall != nullptr; }
    bool HasAssetsLoader() const { return m_upLoader != nullptr; }
    const __SDisplayObjectsSet__* GetCurrentSet() const { return m_pSet; }

    virtual void AssignObjects(libzarn::IStage* pStage, int nOrientation);
    virtual void UpdateLegsSelectorVisibility();
    virtual void SelectLeg(int32_t nLeg, bool bRequest, bool bUpdate);
    virtual void UpdateLegData(int32_t nLeg);
    virtual void CreateEventItems(int32_t nLeg);
    virtual void UnselectLegsButtons();
    virtual void SelectPredictionItem(int32_t nLeg, int32_t nEvent, int32_t nOption);
    virtual void UpdatePredictionItem(int32_t nEvent, int32_t nOption, bool bSelected);
    virtual bool IsExistItemsToConfirm(int32_t nLeg);
    virtual bool IsExistItemsToConfirm(const std::vector<int32_t>& vecPicks);
    virtual void LoadTextures();
    virtual void DestroyAssetsLoaderHelper();
    virtual void CleanTextObjects();

protected:
    // The juggler of the delayed unloading: the root window's.
    virtual libzarn::IJuggler* GetUnloadJuggler() const;
    // The orientation the view builds for now.
    virtual int DeviceOrientation() const;
    // Removes the assets group's resources from the assets manager.
    virtual void RemoveAssetsGroup();

private:
    // Takes the item's number of legs anew (the campaign's legs may arrive after the view was made); true when it
    // changed. Picks of the legs kept stay; a selected leg no longer there goes back to the first.
    bool ReadLegsCount();
    int HandleTargetedMessage(libzarn::IDisplayObject* pTarget, int nId, const CKtvVariant& payload);
    int HandleItemMessage(int nId, const CKtvVariant& payload);
    const CKtvVariant* CategoryLayout() const;
    const CKtvVariant* EventPatterns() const;
    void ReadLayoutOnce(const CKtvVariant& layout);
    void FindNamedObjects(libzarn::IStage* pStage);
    void Confirm();
    void SetWaiting(int32_t nLeg);
    void UpdateConfirmButton(int32_t nLeg);
    void ScheduleUnload();
    void CancelUnload();
    void UnloadTexturesNow();
    bool IsOwnLoaderNotice(libzarn::IDisplayObject* pTarget, int nId, const CKtvVariant& payload) const;
    TKtvString<char> ViewString(const char* pszKey) const;
    void ApplyTeams(__SEventItemDisplayObjectsSet__& slot, const Item::SPredictionData& data, size_t nOptions);
    void ApplyOptions(__SEventItemDisplayObjectsSet__& slot, const Item::SPredictionData& data, int32_t nPick,
                      uint64_t ullNow, bool& bLegOpen);
    void ApplyEventTime(__SEventItemDisplayObjectsSet__& slot, const Item::SPredictionData& data, bool bSettled,
                        uint64_t ullNow, bool bCancelled);
    void UpdateLegTexts(int32_t nLeg);

    Item* m_pItem;
    libzarn::IStage* m_pStage = nullptr;
    bool m_bVisible = false;
    TKtvString<char> m_strContainerId;
    CKtvObject* m_pDefinitions = nullptr;
    CKtvVariant m_varConfiguration;
    CKtvVariant m_varLayouts;
    CKtvVariant m_varTextures;
    TKtvString<char> m_strAssetsGroup;
    bool m_bKeepAssetsOnLogout = false;
    int64_t m_llUnloadDelayS = 0;
    // Read once from the category's layout; the format is the checked, normalised one (empty when refused).
    TKtvString<char> m_strTextureFormatTeam;
    bool m_bTextureFormatRead = false;
    CKtvVariant m_varNormalTeamProps;
    CKtvVariant m_varWinningTeamProps;
    CKtvVariant m_varDefeatedTeamProps;
    CKtvVariant m_varNormalSelectionProps;
    CKtvVariant m_varConfirmedSelectionProps;
    bool m_bPropsRead = false;
    int m_nOrientation = 2;
    int32_t m_nLegsCount = 0;
    int32_t m_nSelectedLeg = 0;
    std::vector<std::vector<int32_t>> m_vecPicks;
    // The leg whose confirmation is awaited (-1 none), and the leg of the last confirmation sent, whose picks an OK
    // clears whichever leg is shown by then.
    int32_t m_nWaitingLeg = -1;
    int32_t m_nConfirmedLeg = -1;
    libzarn::CAssetsManager* m_pAssetsManager = nullptr;
    libzarn::CLangLocalizer* m_pLocalizer = nullptr;
    std::unique_ptr<CCachedAssetsLoadingHelper> m_upLoader;
    libzarn::IStage* m_pLoaderStage = nullptr;
    std::shared_ptr<libzarn::IAnimateable> m_spUnloadCall;
    // Held by the view alone: a delayed call that outlives the view posts nothing.
    std::shared_ptr<int> m_spAlive = std::make_shared<int>(0);
    libzarn::IJuggler* m_pUnloadJuggler = nullptr;
    // Every showing and every scheduled unloading moves it on: an unloading of an older generation does nothing.
    int64_t m_llGeneration = 0;
    bool m_bSavedErrorVisible = false;
    bool m_bSavedWaitingVisible = false;
    std::map<libzarn::IStage*, std::unique_ptr<__SDisplayObjectsSet__>> m_mapSets;
    __SDisplayObjectsSet__* m_pSet = nullptr;
};

} // namespace ktvpokerlib
