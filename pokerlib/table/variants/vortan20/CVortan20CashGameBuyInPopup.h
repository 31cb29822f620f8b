#pragma once
// The levelled table's buy-in and rebuy popup: the cash popup with the game's minimum buy-in as a fixed text,
// object properties themed by stakes, separate buy-in and rebuy groups, a resume (maximum) or reset (minimum)
// choice for a first buy-in whose limits differ, and a rebuy title and background of its own.

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "pokerlib/table/variants/vortan20/CVortan20StakesThemes.h"
#include "pokerlib/ui/buyin/CKtvPokerCashGameBuyInPopup.h"

namespace ktvpokerlib {

class CCachedAssetsLoadingHelper;

class CVortan20CashGameBuyInPopup : public CKtvPokerCashGameBuyInPopup {
public:
    static constexpr int32_t ITEM_NONE = -1;
    static constexpr int32_t ITEM_RESUME = 0;
    static constexpr int32_t ITEM_RESET = 1;
    static constexpr int kMaxOperationContainers = 32;

    struct __SVortan20DisplayObjectsSet__ : public __SDisplayObjectsSet__ {
        libzarn::IDisplayObject* pImageBackgroundRebuy = nullptr;
        libzarn::ITextField* pTextRebuyTitle = nullptr;
        libzarn::IDisplayObject* pContainerResumeReset = nullptr;
        libzarn::IDisplayObject* pButtonResume = nullptr;
        libzarn::IDisplayObject* pButtonReset = nullptr;
        libzarn::IDisplayObject* pIndicatorResume = nullptr;
        libzarn::IDisplayObject* pIndicatorReset = nullptr;
        libzarn::ITextField* pTextLabelBuyInValue = nullptr;
        std::vector<libzarn::IDisplayObject*> vecBuyInContainers;
        std::vector<libzarn::IDisplayObject*> vecRebuyContainers;
    };

    explicit CVortan20CashGameBuyInPopup(IKtvPokerTable* pTable);
    ~CVortan20CashGameBuyInPopup() override;

    // Hiding forgets the resume/reset choice.
    bool Show(bool bShow) override;
    int OnMessage(libzarn::IDisplayObject* pTarget, int nId, const CKtvVariant& data) override;
    // Resume sends the maximum allowed; otherwise the cash popup's amount.
    int64_t GetCentsValueToProceedWithBuyIn() const override;
    // 0 resume, 1 reset; only in the first buy-in.
    virtual void SelectResumeResetItem(int32_t nItem);

    int32_t GetSelectedResumeResetItem() const { return m_nSelectedResumeResetItem; }
    bool HasRebuyBackgroundLoader() const { return m_pRebuyBackgroundLoader != nullptr; }
    const __SVortan20DisplayObjectsSet__* GetVortanSet() const;

protected:
    bool ReadPopupConfigurationData(const CKtvObject& configuration, const CKtvObject& definitions) override;
    __SDisplayObjectsSet__* CreateDisplayObjectsSet() override;
    void AssignAdditionalObjects(libzarn::IStage* pStage, __SDisplayObjectsSet__* pSet) override;
    void SetupCashGameFixedValuesUIElements() override;
    void UpdateLayoutAndValues() override;
    // The loader of the rebuy background; a test gives its own.
    virtual std::unique_ptr<CCachedAssetsLoadingHelper> MakeRebuyBackgroundLoader();

private:
    void ApplyThemedProperties(const CKtvVariant& theme);
    void SetupRebuyPart(__SVortan20DisplayObjectsSet__& set);
    __SVortan20DisplayObjectsSet__* VortanSet() const;

    CVortan20StakesThemes::ThemeMap m_mapStakesThemedData;
    uint32_t m_colorResumeResetItemNormal = 0xFFFFFFFF;
    uint32_t m_colorResumeResetItemSelected = 0xFFFED640;
    CKtvVariant m_varLangIdRebuyByLowStack;
    CKtvVariant m_varLangIdRebuyByUser;
    int32_t m_nSelectedResumeResetItem = ITEM_NONE;
    CKtvVariant m_varTexturesRebuyBackground;
    std::unique_ptr<CCachedAssetsLoadingHelper> m_pRebuyBackgroundLoader;
};

} // namespace ktvpokerlib
