#pragma once
// The flip game's prize table: the top prize on a panel of its own above a scrolling list of the tier's other
// prizes, whose tickets and connecting lines fill as levels are won. Reads the game's storage, never the server.

#include <map>
#include <memory>

#include "framework/window/IWindowMessageCallback.h"
#include "pokerlib/ui/IKtvAppCommonUIView.h"
#include "shared/text/TKtvString.h"
#include "shared/variant/CKtvVariant.h"

namespace libzarn {
class CListView;
class CTextField;
class IAnimation;
class IProgressBar;
} // namespace libzarn

namespace ketra_tumblo {

class CKtvTumbloPrizeTableCtrlListDataProvider;
class CKtvTumbloPromoGameDataStorage;

class CKtvTumbloPrizeTableCtrl : public libzarn::IWindowMessageCallback, public ktvpokerlib::IKtvAppCommonUIView {
public:
    struct __SDisplayObjectsSet__ {
        libzarn::IDisplayObject* pContainer = nullptr;
        libzarn::IDisplayObject* pMainPrizeContainer = nullptr;
        libzarn::IDisplayObject* pMainPrizeTicketAnimation = nullptr;
        libzarn::IAnimation* pMainPrizeTicketAnimationInterface = nullptr;
        libzarn::IDisplayObject* pMainPrizeTicketProgress = nullptr;
        libzarn::IProgressBar* pMainPrizeTicketProgressInterface = nullptr;
        libzarn::IDisplayObject* pMainPrizeSeparatorsAnimation = nullptr;
        libzarn::IAnimation* pMainPrizeSeparatorsAnimationInterface = nullptr;
        libzarn::IDisplayObject* pMainPrizeSeparatorsProgress = nullptr;
        libzarn::IProgressBar* pMainPrizeSeparatorsProgressInterface = nullptr;
        libzarn::IDisplayObject* pMainPrizeStaticSeparators = nullptr;
        libzarn::CTextField* pMainPrizeText = nullptr;
        libzarn::IDisplayObject* pScrollInfoAnimation = nullptr;
        libzarn::IAnimation* pScrollInfoAnimationInterface = nullptr;
        libzarn::CListView* pPrizesList = nullptr;
    };

    CKtvTumbloPrizeTableCtrl();
    ~CKtvTumbloPrizeTableCtrl() override;
    CKtvTumbloPrizeTableCtrl(const CKtvTumbloPrizeTableCtrl&) = delete;
    CKtvTumbloPrizeTableCtrl& operator=(const CKtvTumbloPrizeTableCtrl&) = delete;

    int OnMessage(libzarn::IDisplayObject* pTarget, int nId, const CKtvVariant& data) override;
    bool Create(const std::shared_ptr<libzarn::IDisplayObject>& container, CKtvObject* pDefinitions) override;
    bool GetVisible() const override { return m_bVisible; }
    bool Show(bool bShow) override;
    void OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation) override;
    void OnOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation, libzarn::IStage* pStage) override;

    // Must come before Create; not owned.
    virtual void AttachDataStorage(CKtvTumbloPromoGameDataStorage* pStorage) { m_pStorage = pStorage; }
    virtual void SetEnabled(bool bEnabled);
    virtual void RefreshData();
    // nReached: prize positions reached, the new one included.
    virtual void ShowPrizeWin(int nReached);
    virtual void SetPrizeTableInitialState();
    // Scrolls so that prize level n (1 the first prize) is in view.
    virtual void MakePrizeLevelVisible(int nLevel);
    virtual void ClearItemsProgress();
    virtual void RestorePrizeTableProgress(int nReached);
    virtual void ShowScrollInfoAnimation(bool bShow);
    virtual void AssignObjects(libzarn::IStage* pStage);

    // The tier's number of prizes (0 without a storage).
    int PrizeCount() const;
    CKtvTumbloPromoGameDataStorage* GetStorage() const { return m_pStorage; }
    libzarn::IStage* GetStage() const { return m_pStage; }
    bool GetEnabled() const { return m_bEnabled; }
    const __SDisplayObjectsSet__* GetCurrentSet() const { return m_pCurrent; }
    const std::shared_ptr<CKtvTumbloPrizeTableCtrlListDataProvider>& GetProvider() const { return m_spProvider; }

private:
    libzarn::IStage* m_pStage = nullptr;
    TKtvString<char> m_strContainerId;
    bool m_bVisible = false;
    bool m_bEnabled = false;
    CKtvTumbloPromoGameDataStorage* m_pStorage = nullptr;
    std::shared_ptr<CKtvTumbloPrizeTableCtrlListDataProvider> m_spProvider;
    std::map<libzarn::IStage*, std::unique_ptr<__SDisplayObjectsSet__>> m_mapSets;
    __SDisplayObjectsSet__* m_pCurrent = nullptr;
    // The main prize animations across an orientation change: playing, and the frame fraction they stood at.
    bool m_bTicketAnimationPlaying = false;
    bool m_bSeparatorsAnimationPlaying = false;
    bool m_bSeparatorsAnimationVisible = false;
    float m_fTicketAnimationFraction = 0.0f;
    float m_fSeparatorsAnimationFraction = 0.0f;
    float m_fTicketProgress = 0.0f;
    float m_fSeparatorsProgress = 0.0f;
};

} // namespace ketra_tumblo
