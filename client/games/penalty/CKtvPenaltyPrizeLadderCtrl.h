#pragma once
// The penalty game's prize ladder on the layout stage: one item per prize position of the round's tier, found as
// the container id + "Item%d" from 0; the won position's item is coloured as won, the one below it as passed.

#include <map>
#include <memory>
#include <vector>

#include "framework/app/IDevice.h"
#include "pokerlib/ui/IKtvAppCommonUIView.h"
#include "shared/text/TKtvString.h"
#include "shared/variant/CKtvVariant.h"

namespace libzarn {
class ITextField;
}

namespace ketra_penalty {

class CKtvPenaltyPromoGameDataStorage;

class CKtvPenaltyPrizeLadderCtrl : public ktvpokerlib::IKtvAppCommonUIView {
public:
    // Items looked for at most.
    static constexpr int MAX_ITEMS = 1000;

    ~CKtvPenaltyPrizeLadderCtrl() override = default;
    // Needs the attached storage and the definitions' entry of the container id + "Configuration" with its
    // "itemChildrenPatterns".
    bool Create(const std::shared_ptr<libzarn::IDisplayObject>& container, CKtvObject* pDefinitions) override;
    bool GetVisible() const override { return m_bVisible; }
    bool Show(bool bShow) override;
    void OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation) override;
    void OnOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation, libzarn::IStage* pStage) override;

    // The storage the ladder reads (not owned).
    virtual void AttachDataStorage(CKtvPenaltyPromoGameDataStorage* pStorage) { m_pStorage = pStorage; }
    // The prize texts of the storage's round tier (else its manual tier) in the items' values.
    virtual void RefreshData();
    // The position's item won (animated on request), the item below it passed; positions outside the tier's
    // prizes or the items change nothing.
    virtual void ShowPrizeWin(int nPosition, bool bAnimate);
    // No item passed or won.
    virtual void ClearItemsProgress();
    // The wins of positions 1 to the count, without animation.
    virtual void RestorePrizeTableProgress(int nCount);
    virtual void AssignObjects(libzarn::IStage* pStage, libzarn::IDevice::eDeviceOrientation eOrientation);

    int GetLastShownPosition() const { return m_nLastShownPosition; }

private:
    struct SItem {
        libzarn::IDisplayObject* pItem = nullptr;
        std::shared_ptr<libzarn::IDisplayObject> spImage;
        libzarn::ITextField* pLabel = nullptr;
        libzarn::ITextField* pValue = nullptr;
    };
    struct SObjects {
        libzarn::IDisplayObject* pLadder = nullptr;
        std::vector<SItem> vecItems;
    };

    void ReadConfiguration(const CKtvVariant& configuration);
    void PaintItem(const SItem& item, uint32_t uImage, float fAlpha, uint32_t uText) const;
    void ShowPrizeWinLocked(int nPosition, bool bAnimate);
    TKtvString<char> LabelKey(int nItem) const;

    libzarn::IStage* m_pStage = nullptr;
    TKtvString<char> m_strViewId;
    bool m_bVisible = false;
    CKtvPenaltyPromoGameDataStorage* m_pStorage = nullptr;
    CKtvVariant m_varItemChildrenPatterns;
    int m_nLastShownPosition = -1;
    uint32_t m_uItemTextColor = 0xff000000;
    uint32_t m_uItemTextWinColor = 0xffffffff;
    uint32_t m_uItemImageColor = 0xffe9e8e6;
    uint32_t m_uItemImageWinColor = 0xff3aaa35;
    float m_fItemImageAlpha = 1.0f;
    float m_fItemImageWinAlpha = 0.6f;
    TKtvString<char> m_strItemLabelKeyFormat;
    std::map<libzarn::IStage*, std::unique_ptr<SObjects>> m_mapObjects;
    SObjects* m_pCurrent = nullptr;
};

} // namespace ketra_penalty
