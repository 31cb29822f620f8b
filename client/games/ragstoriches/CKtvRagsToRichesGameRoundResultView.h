#pragma once
// The end of a rags-to-riches round on the layout stage: top prize, lower prize or nothing, whether tokens are left,
// an entrance whose tweens follow that outcome, then the exit button and the tiers for the next round (328195 once
// ready, 328196 with or without a tier to go on).

#include <map>
#include <memory>

#include "framework/app/IDevice.h"
#include "framework/window/IWindowMessageCallback.h"
#include "pokerlib/game/promo/CTweenAnimatedHelperObject.h"
#include "pokerlib/ui/IKtvAppCommonUIView.h"
#include "shared/text/TKtvString.h"
#include "shared/variant/CKtvVariant.h"

namespace libzarn {
class ITextField;
}

namespace ketra_ragstoriches {

class CKtvRagsToRichesPromoGameDataStorage;
class CKtvRagsToRichesPromotionGame;
class CKtvRagsToRichesTierSelector;

class CKtvRagsToRichesGameRoundResultView : public ktvpokerlib::IKtvAppCommonUIView,
                                            public libzarn::IWindowMessageCallback {
public:
    struct SDisplayObjectsSet {
        libzarn::IDisplayObject* pContainer = nullptr;
        libzarn::IDisplayObject* pButtonExit = nullptr;
        ktvpokerlib::CTweenAnimatedHelperObject tierSelectorPart;
        ktvpokerlib::CTweenAnimatedHelperObject resultPart;
        libzarn::IDisplayObject* pNoWinTryAgainText = nullptr;
        libzarn::IDisplayObject* pNoWinButPrizeTryAgainText = nullptr;
        libzarn::IDisplayObject* pNoTokensText = nullptr;
        libzarn::IDisplayObject* pMainPrizeLayout = nullptr;
        libzarn::ITextField* pMainPrizeText = nullptr;
        libzarn::IDisplayObject* pConsolidationPrizeObject = nullptr;
        libzarn::ITextField* pConsolidationPrizeText = nullptr;
        libzarn::IDisplayObject* pNoWinText = nullptr;
    };

    explicit CKtvRagsToRichesGameRoundResultView(CKtvRagsToRichesPromotionGame* pGame);
    ~CKtvRagsToRichesGameRoundResultView() override;

    // Needs the game, a container on a stage and the definitions' block of the container id + "Configuration".
    bool Create(const std::shared_ptr<libzarn::IDisplayObject>& container, CKtvObject* pDefinitions) override;
    bool GetVisible() const override { return m_bVisible; }
    // Hides the view; showing goes through ShowResult only.
    bool Show(bool bShow) override;
    void OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation) override;
    void OnOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation, libzarn::IStage* pStage) override;
    int OnMessage(libzarn::IDisplayObject* pTarget, int nId, const CKtvVariant& data) override;

    // The round of the storage with its entrance; null shows the last round again at once, in its final frames.
    virtual void ShowResult(CKtvRagsToRichesPromoGameDataStorage* pStorage);
    virtual void UpdateData(CKtvRagsToRichesPromoGameDataStorage* pStorage);
    virtual void AssignObjects(libzarn::IStage* pStage);
    virtual void ActivateReadyForActionState(bool bNotify);

    bool IsReadyForAction() const { return m_bReadyForAction; }
    // The outcome key of the last round shown ("TokensMainWin", "NoTokensNoWin", ...).
    const TKtvString<char>& GetOutcomeKey() const { return m_strOutcomeKey; }
    const SDisplayObjectsSet* GetCurrentObjects() const { return m_pCurrent; }
    CKtvRagsToRichesTierSelector* GetTierSelector() const { return m_upTierSelector.get(); }

private:
    void ApplyOutcome(int nTokensLeft);
    // Answers whether the tier part's entrance runs.
    bool StartAnimations(bool bAnimate);
    void Post(int nId, const CKtvVariant& payload);

    libzarn::IStage* m_pStage = nullptr;
    TKtvString<char> m_strContainerId;
    bool m_bVisible = false;
    bool m_bReadyForAction = false;
    CKtvRagsToRichesPromotionGame* m_pGame = nullptr;
    CKtvVariant m_varTopLayoutTweens;
    CKtvVariant m_varTierSelectorPartTweens;
    std::unique_ptr<CKtvRagsToRichesTierSelector> m_upTierSelector;
    CKtvRagsToRichesPromoGameDataStorage* m_pStorage = nullptr;
    int m_nReachedPosition = -1;
    bool m_bHasPrize = false;
    bool m_bMainPrizeWon = false;
    int m_nRoundTier = -1;
    TKtvString<char> m_strPrizeName;
    TKtvString<char> m_strOutcomeKey;
    std::map<libzarn::IStage*, std::unique_ptr<SDisplayObjectsSet>> m_mapObjects;
    SDisplayObjectsSet* m_pCurrent = nullptr;
};

} // namespace ketra_ragstoriches
