#pragma once
// The steps strip of the playthrough-bonus page: one item per step of the page's active bonus, read under the page's
// stage lock; each item shows its number, reward, the textures of a finished, current or coming step, and on the
// current step the progress through it in per cent. Handles no touches.

#include <cstdint>
#include <memory>
#include <vector>

#include "framework/app/IDevice.h"
#include "framework/tools/CKtvListDataProviderBase.h"
#include "pokerlib/db/tables/lobby/IKtvPokerDBPlaythroughBonusTable.h"
#include "shared/text/TKtvString.h"

class CKtvObject;
class CPlaythroughBonusViewPage;
namespace ktvpokerlib {
class CKtvPokerCurrencyFormatter;
}

class CPlaythroughBonusViewPageListDataProvider : public libzarn::CKtvListDataProviderBase {
public:
    using Path = std::vector<uint64_t>;
    // The child paths of one orientation, split once.
    struct __SOrientationData__ {
        Path imageBackground;
        Path imageStatus;
        Path textIndex;
        Path textReward;
        Path textPercentage;
    };

    explicit CPlaythroughBonusViewPageListDataProvider(CPlaythroughBonusViewPage* pPage);
    ~CPlaythroughBonusViewPageListDataProvider() override;

    int GetCount() override;
    int GetItemId(int nPosition) override { return nPosition; }
    bool HasStableIds() override { return true; }
    std::shared_ptr<libzarn::IDisplayObject> GetDisplayObject(int nPosition,
                                                              const std::shared_ptr<libzarn::IDisplayObject>& spRecycled) override;
    int GetViewTypeCount() override { return 1; }
    int GetItemViewType(int /*nPosition*/) override { return 0; }
    bool AreAllItemsEnabled() override { return true; }
    bool IsEnabled(int /*nPosition*/) override { return true; }

    // False without parameters, without "<prefix>DataProviderConfig" or with an empty "stepItemChildrenPatterns".
    virtual bool Initialize(const CKtvObject* pDefinitions, const TKtvString<char>& strPrefix);
    // The progress through the current step and the items' texts, then the strip told; under the page's stage lock.
    virtual void OnBonusRecordUpdated(const ktvpokerlib::IKtvPokerDBPlaythroughBonusTable::SBonusRecord& record);
    // Portrait for 1, landscape otherwise; tells nobody.
    virtual void NotifyOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation);
    // Fills one item of that step; the caller holds the page's stage lock.
    virtual void SetItemState(libzarn::IDisplayObject* pItem, unsigned int uPosition);
    // The page is going: no items from now on.
    void ForgetPage() { m_pPage = nullptr; }

    float GetProgressPercentage() const { return m_fProgressPercentage; }
    // (progress − the targets of the finished steps) / the current step's target × 100; a current step of target 0
    // is full (100) once the finished steps are covered, else empty (0); no current step, or no bonus, gives 0.
    static float ComputePercentage(const ktvpokerlib::IKtvPokerDBPlaythroughBonusTable::SBonusRecord& record);
    // Element 0 (target) or 1 (reward) of a step, 0 when the step is not a list or lacks it.
    static int64_t StepValue(const std::shared_ptr<CKtvVariant>& spStep, size_t nIndex);

private:
    void SelectOrientationData();

    CPlaythroughBonusViewPage* m_pPage;
    std::shared_ptr<ktvpokerlib::CKtvPokerCurrencyFormatter> m_spFormatter;
    std::vector<__SOrientationData__> m_vecOrientationData;
    const __SOrientationData__* m_pCurrentOrientationData = nullptr;
    CKtvVariant m_varPortraitItem;
    CKtvVariant m_varLandscapeItem;
    TKtvString<char> m_strTextureBackgroundCurrent;
    TKtvString<char> m_strTextureBackgroundUpcoming;
    TKtvString<char> m_strTextureBackgroundFinished;
    TKtvString<char> m_strTextureStatusCurrent;
    TKtvString<char> m_strTextureStatusFinished;
    float m_fProgressPercentage = 0.0f;
    // The texts of the bonus's items, made once per bonus update (rows are refilled far more often).
    std::vector<TKtvString<char>> m_vecIndexTexts;
    std::vector<TKtvString<char>> m_vecRewardTexts;
    TKtvString<char> m_strPercentageText;
    libzarn::IDevice::eDeviceOrientation m_eOrientation = libzarn::IDevice::DEVICE_ORIENTATION_LANDSCAPE;
};
