#pragma once
// The rags-to-riches prize ladder on the layout stage: one rung per level from the bottom ("%sItemLevel%d"), the
// tier's prize names from rung 1 up, rungs passed, active or normal by configured colours (item tags override them),
// and the animated climb from one rung to the next.

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "framework/app/IDevice.h"
#include "framework/window/IWindowMessageCallback.h"
#include "pokerlib/ui/IKtvAppCommonUIView.h"
#include "shared/text/TKtvString.h"
#include "shared/variant/CKtvVariant.h"

namespace libzarn {
class IAnimation;
class ITextField;
} // namespace libzarn

namespace ketra_ragstoriches {

class CKtvRagsToRichesPromoGameDataStorage;

class CKtvRagsToRichesPrizeLadderCtrl : public ktvpokerlib::IKtvAppCommonUIView, public libzarn::IWindowMessageCallback {
public:
    // Rungs looked for at most.
    static constexpr int MAX_ITEMS = 256;

    struct SLevelObjects {
        libzarn::IDisplayObject* pItem = nullptr;
        libzarn::IDisplayObject* pBackground = nullptr;
        libzarn::IDisplayObject* pProgress = nullptr;
        libzarn::IAnimation* pProgressAnimation = nullptr;
        libzarn::IDisplayObject* pLabel = nullptr;
        libzarn::ITextField* pPrizeText = nullptr;
    };
    struct SDisplayObjectsSet {
        libzarn::IDisplayObject* pContainer = nullptr;
        std::vector<SLevelObjects> vecItems;
    };

    ~CKtvRagsToRichesPrizeLadderCtrl() override = default;

    // Needs the attached storage and the definitions' block of the container id + "Configuration".
    bool Create(const std::shared_ptr<libzarn::IDisplayObject>& container, CKtvObject* pDefinitions) override;
    bool GetVisible() const override { return m_bVisible; }
    bool Show(bool bShow) override;
    void OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation) override;
    void OnOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation, libzarn::IStage* pStage) override;
    // The end of a rung's progress animation marks the rung above it active.
    int OnMessage(libzarn::IDisplayObject* pTarget, int nId, const CKtvVariant& data) override;

    virtual void AttachDataStorage(CKtvRagsToRichesPromoGameDataStorage* pStorage) { m_pStorage = pStorage; }
    // Prize names of the tier (negative: the storage's round or manual tier) on rungs 1 and up.
    virtual void RefreshData(int nTier);
    // Rungs below the level passed, the level's rung active; animated, the progress from the rung below runs first.
    virtual void SetActiveLevel(int nLevel, bool bAnimate);
    // Rungs 0 up to the level passed.
    virtual void ShowPrizeWin(int nLevel, bool bAnimate);
    virtual void ClearItemsProgress();
    virtual void AssignObjects(libzarn::IStage* pStage, libzarn::IDevice::eDeviceOrientation eOrientation);
    virtual void SetLevelItemAsActive(int nItem);
    virtual void SetLevelItemAsPassed(int nItem);
    virtual void SetLevelItemAsNormal(int nItem);
    virtual void HandleSpecialItemsColors(libzarn::IDisplayObject* pItem, const CKtvVariant& paths, const char* pszKey);

    int GetActiveLevel() const { return m_nActiveLevel; }
    const SDisplayObjectsSet* GetCurrentObjects() const { return m_pCurrent; }

private:
    enum class eItemState { Normal, Active, Passed };
    void SetItemState(int nItem, eItemState eState);
    void ReadColors(const CKtvVariant& configuration);

    libzarn::IStage* m_pStage = nullptr;
    TKtvString<char> m_strContainerId;
    bool m_bVisible = false;
    CKtvRagsToRichesPromoGameDataStorage* m_pStorage = nullptr;
    int m_nActiveLevel = -1;
    uint32_t m_uImageNormal = 0;
    uint32_t m_uImageActive = 0;
    uint32_t m_uImagePassed = 0;
    uint32_t m_uTextNormal = 0;
    uint32_t m_uTextActive = 0;
    uint32_t m_uTextPassed = 0;
    std::map<libzarn::IStage*, std::unique_ptr<SDisplayObjectsSet>> m_mapObjects;
    SDisplayObjectsSet* m_pCurrent = nullptr;
};

} // namespace ketra_ragstoriches
