#pragma once
// The purchase of one bonus-shop bundle, or of up to ten of it, with bonus points: the total for the chosen count,
// what the bundle brings, and one purchase request per bundle; Submit only for a known bundle the points cover.

#include <cstdint>
#include <memory>

#include "framework/window/IWindowMessageCallback.h"
#include "pokerlib/ui/IKtvAppCommonUIView.h"
#include "pokerlib/ui/controls/CKtvWeakStage.h"
#include "pokerlib/ui/controls/TKtvStageRecords.h"
#include "shared/text/TKtvString.h"
#include "shared/variant/CKtvVariant.h"

namespace libzarn {
class CEventListener;
class CLangLocalizer;
class IDisplayObject;
class IStage;
class ITextField;
} // namespace libzarn

namespace ktvpokerlib {

class CKtvPokerCurrencyFormatter;
class CSlider;
class IKtvPokerAppDB;
class IKtvPokerDBBalanceTable;
class IKtvPokerDBBonusShopBundlesTable;

class CKtvPokerBonusShopBuyBundlePopup : public IKtvAppCommonUIView, public libzarn::IWindowMessageCallback {
public:
    static constexpr int ZRM_KTVPOKERLIB_BONUS_SHOP_BUY_BUNDLE_POPUP_SHOW = 111276;
    static constexpr int ZRM_KTVPOKERLIB_BONUS_SHOP_BUY_BUNDLE_RESULT = 111277;
    static constexpr int ZRM_KTVPOKERLIB_BONUS_POINTS_UPDATED = 108693;
    // Posted by the slider's listener to the slider, with the value it saw; the work is done on the message thread.
    static constexpr int ZRM_KTVPOKERLIB_BUY_BUNDLE_SLIDER_MOVED = 119102;
    // The first item's type of a cash-game ticket bundle.
    static constexpr const char* BUNDLE_TYPE_CASHGAME_TICKET = "cgticket";
    static constexpr int MAX_COUNT = 10;
    static constexpr int64_t SECONDS_PER_DAY = 86400;

    // The popup's children on one stage; every pointer may be null (absent, or of another type).
    struct __SDisplayObjectsSet__ {
        libzarn::IDisplayObject* pContainer = nullptr;
        libzarn::IDisplayObject* pOuterTouchArea = nullptr;
        libzarn::IDisplayObject* pSliderContainer = nullptr;
        libzarn::ITextField* pTextMinCounterValue = nullptr;
        libzarn::IDisplayObject* pMinCounterObject = nullptr;
        libzarn::ITextField* pTextMaxCounterValue = nullptr;
        libzarn::IDisplayObject* pMaxCounterObject = nullptr;
        // Weak: the slider goes with its stage's tree, which the popup may outlive.
        std::weak_ptr<libzarn::IDisplayObject> wpSlider;
        std::shared_ptr<libzarn::CEventListener> spSliderListener;
        libzarn::ITextField* pTextPurchaseValue = nullptr;
        libzarn::ITextField* pTextDescription = nullptr;
        libzarn::IDisplayObject* pDescriptionObject = nullptr;
        libzarn::ITextField* pTextCashGameStaticDesc = nullptr;
        libzarn::IDisplayObject* pCashGameStaticDescObject = nullptr;
        libzarn::IDisplayObject* pButtonSubmit = nullptr;
        libzarn::IDisplayObject* pButtonCancel = nullptr;
        bool bBound = false;
    };

    // What the bundle record says about its first item.
    struct SBundleItem {
        bool bCashGameTicket = false;
        int64_t nTurnover = 0;
        // Whole days of validity left, never negative.
        int64_t nDays = 0;
    };

    CKtvPokerBonusShopBuyBundlePopup();
    ~CKtvPokerBonusShopBuyBundlePopup() override;
    CKtvPokerBonusShopBuyBundlePopup(const CKtvPokerBonusShopBuyBundlePopup&) = delete;
    CKtvPokerBonusShopBuyBundlePopup& operator=(const CKtvPokerBonusShopBuyBundlePopup&) = delete;

    bool Create(const std::shared_ptr<libzarn::IDisplayObject>& container, CKtvObject* pDefinitions) override;
    bool GetVisible() const override { return m_bVisible; }
    // Only closing acts; the popup opens through Open.
    bool Show(bool bShow) override;
    void OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation) override;
    void OnOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation, libzarn::IStage* pStage) override;
    int OnMessage(libzarn::IDisplayObject* pTarget, int nId, const CKtvVariant& data) override;
    // Opens the popup for the bundle (nothing for 0, without a stage or while open).
    virtual void Open(uint32_t nBundleId);

    uint32_t GetBundleId() const { return m_nBundleId; }
    int GetCount() const { return m_nCount; }
    int64_t GetBundlePrice() const { return m_nBundlePrice; }
    // The count's total price, saturated at the int64 limits.
    int64_t GetTotal() const;
    // The bundle's first item at the moment (Unix seconds, server time).
    static SBundleItem ReadBundleItem(const CKtvVariant& bundle, int64_t nNow);
    // The largest count the points buy at that price: 1 to MAX_COUNT; 1 for a price of 0 or less.
    static int CountLimit(int64_t nPoints, int64_t nPrice);

protected:
    virtual void AssignObjects(libzarn::IStage* pStage);
    virtual void UpdatePopupValues();
    virtual void SetupSliderRange();
    virtual void OnSliderChange();
    virtual void ProceedWithBuyBundle();

private:
    void LookUpChildren(libzarn::IStage* pStage, __SDisplayObjectsSet__& set);
    int OnClick(libzarn::IDisplayObject* pTarget);
    bool CanBuy(int64_t nPoints) const;
    int64_t CurrentBonusPoints() const;
    // The current set's slider, kept alive for the caller; empty when there is none or it is gone.
    std::shared_ptr<CSlider> Slider() const;
    TKtvString<char> Localized(const char* pszLabel) const;

    // Weak: what needs the stage is skipped once it is gone.
    CKtvWeakStage m_stage;
    TKtvString<char> m_strContainerId;
    bool m_bVisible = false;
    uint32_t m_nBundleId = 0;
    CKtvVariant m_varBundle;
    // The bundles table knew the bundle at the opening.
    bool m_bBundleFound = false;
    int64_t m_nBonusPoints = 0;
    int64_t m_nBundlePrice = 0;
    int m_nCount = 1;
    TKtvStageRecords<__SDisplayObjectsSet__> m_mapDisplayObjectsSets;
    __SDisplayObjectsSet__* m_pDisplayObjectsSet = nullptr;
    std::shared_ptr<CKtvPokerCurrencyFormatter> m_pCurrencyFormatter;
    libzarn::CLangLocalizer* m_pLangLocalizer = nullptr;
    // Keeps the tables below alive while the popup uses them.
    std::shared_ptr<IKtvPokerAppDB> m_spAppDB;
    IKtvPokerDBBonusShopBundlesTable* m_pBonusShopBundlesTable = nullptr;
    IKtvPokerDBBalanceTable* m_pBalanceTable = nullptr;
};

} // namespace ktvpokerlib
