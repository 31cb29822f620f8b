#pragma once
// The penalty game's prize ladder on the layout stage: one item per ladder position of the selected tier, found as
// the container id + "Item%d" from 0, each showing that position's prize text; the progress of a round marks the
// items below the reached position as passed and the reached one as won.

#include <memory>
#include <vector>

#include "framework/window/IWindowMessageCallback.h"
#include "pokerlib/ui/IKtvAppCommonUIView.h"
#include "shared/text/TKtvString.h"

namespace ketra_penalty {

class CKtvPenaltyPromoGameDataStorage;

class CKtvPenaltyPrizeLadderCtrl : public ktvpokerlib::IKtvAppCommonUIView {
public:
    // Items looked for at most.
    static constexpr int MAX_ITEMS = 1000;

    bool Create(const std::shared_ptr<libzarn::IDisplayObject>& container, CKtvObject* pDefinitions) override;
    bool GetVisible() const override { return m_bVisible; }
    bool Show(bool bShow) override;
    void OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation) override;
    void OnOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation, libzarn::IStage* pStage) override;

    // The storage the ladder reads (not owned).
    virtual void SetDataStorage(CKtvPenaltyPromoGameDataStorage* pStorage) { m_pStorage = pStorage; }
    // The prize texts of the storage's round tier (else its manual tier) and the progress of its round.
    virtual void UpdateData();
    // No item passed or won.
    virtual void ClearItemsProgress();
    // The position's item won and the items below it passed.
    virtual void ShowPrizeWin(int nPosition, bool bAnimate);
    // The items below the position passed and the position's item won, without animation.
    virtual void RestorePrizeTableProgress(int nPosition);

    int GetItemsCount() const { return static_cast<int>(m_vecItems.size()); }
    int GetShownTier() const { return m_nShownTier; }
    libzarn::IDisplayObject* GetItem(int nIndex) const;

private:
    void AssignItems(libzarn::IStage* pStage);
    void ApplyProgress(int nReached);

    std::shared_ptr<libzarn::IDisplayObject> m_spContainer;
    libzarn::IStage* m_pStage = nullptr;
    TKtvString<char> m_strId;
    std::vector<libzarn::IDisplayObject*> m_vecItems;
    CKtvPenaltyPromoGameDataStorage* m_pStorage = nullptr;
    bool m_bVisible = false;
    int m_nShownTier = -1;
};

} // namespace ketra_penalty
