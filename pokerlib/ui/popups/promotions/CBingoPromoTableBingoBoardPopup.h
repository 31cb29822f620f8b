#pragma once
// The bingo board over a poker table: the board of the tier the table plays for (collected cards marked), the hands
// left and the tier's prize patterns; pointing at (or tapping) a pattern shows only its cards, and with the pin
// button on the player drags the popup over the table, kept inside the stage.

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "framework/base/TPoint.h"
#include "framework/window/IWindowMessageCallback.h"
#include "pokerlib/ui/IKtvAppCommonUIView.h"
#include "pokerlib/ui/promotions/bingo/BingoViewTools.h"

namespace ktvpokerlib {

class CKtvPokerCurrencyFormatter;
class IBingoPromotionProviderItem;
class IKtvPokerTable;
class IKtvPokerTextureServices;

class CBingoPromoTableBingoBoardPopup : public libzarn::IWindowMessageCallback, public IKtvAppCommonUIView {
public:
    static constexpr int ZRM_KTVPOKERLIB_BINGO_BOARD_POPUP_SHOWN = 110345;
    static constexpr int ZRM_KTVPOKERLIB_BINGO_BOARD_POPUP_HIDDEN = 110346;
    static constexpr const char* CONTAINER_ID = "bingoPromoTableBingoBoardPopup";

    struct __STierPrizePatternObjectsSet__ {
        bingo::Object spRoot;
        bingo::Objects vecHighlights;
        bingo::Object spPrizeImage;
        bingo::Object spPrizeValue;
    };
    struct __SDisplayObjectsSet__ {
        bingo::Object spRoot;
        bingo::Object spClose;
        bingo::Object spPin;
        bingo::Object spHandsLeft;
        bingo::Object spBackground;
        bingo::Objects vecCardImages;
        bingo::Objects vecCardBackgrounds;
        std::vector<__STierPrizePatternObjectsSet__> vecPatterns;
        bingo::Object spDragIndicatorContainer;
        bingo::Object spDragIndicatorLeft;
        bingo::Object spDragIndicatorRight;
        bingo::Object spDragIndicatorTop;
        bingo::Object spDragIndicatorBottom;
    };

    explicit CBingoPromoTableBingoBoardPopup(IKtvPokerTable* pTable);
    ~CBingoPromoTableBingoBoardPopup() override;

    int OnMessage(libzarn::IDisplayObject* pSender, int nMessageId, const CKtvVariant& payload) override;
    bool Create(const std::shared_ptr<libzarn::IDisplayObject>& spContainer, CKtvObject* pDefinitions) override;
    bool GetVisible() const override { return m_bVisible; }
    // Showing needs a tier for the table; false when nothing changed or no tier.
    bool Show(bool bShow) override;
    void OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation) override;
    void OnOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation, libzarn::IStage* pStage) override;

    virtual void AssignObjects(libzarn::IStage* pStage, int nOrientation);
    virtual void UpdateViewData();
    virtual void UpdatePokerCardsBoard(int32_t nSelectedPattern);
    // Moves the popup by the pointer's way from the press, the background kept inside the stage; the drag
    // indicators show until the drag is finished. Nothing while not dragging or on an empty stage.
    virtual void SetDraggingControlPos(const libzarn::TPoint<float>& point, bool bFinished);

    int32_t GetTier() const { return m_nTier; }
    int32_t GetSelectedPattern() const { return m_nSelectedPattern; }
    bool IsDragging() const { return m_bDragging; }
    const __SDisplayObjectsSet__* GetCurrentSet() const { return m_pCurrentSet; }

protected:
    // The system clock in milliseconds; tests move it.
    virtual int64_t GetCurrentTimeMs() const;

private:
    void ReadConfiguration(const CKtvVariant& configuration);
    void FillSet(__SDisplayObjectsSet__& set, int nOrientation);
    void SetDragIndicatorsVisible(bool bVisible);
    int FindPattern(libzarn::IDisplayObject* pSender) const;
    bool IsRootOrPattern(libzarn::IDisplayObject* pSender) const;
    bool PinSelected() const;
    void StartDrag(libzarn::IDisplayObject* pSender, const CKtvVariant& payload);
    void EndDrag(const libzarn::TPoint<float>& point);
    void TogglePattern(int nPattern);
    int OnClickEnd(libzarn::IDisplayObject* pSender, const CKtvVariant& payload);
    int OnDataMessage(int nMessageId);

    libzarn::IStage* m_pStage = nullptr;
    TKtvString<char> m_strContainerId;
    IKtvPokerTable* m_pTable = nullptr;
    bool m_bVisible = false;
    CKtvVariant m_configuration;
    CKtvObject* m_pDefinitions = nullptr;
    IBingoPromotionProviderItem* m_pBingoItem = nullptr;
    bool m_bDesktop = true;
    bingo::SBingoLook m_look;
    int64_t m_llClickTimeLimitMs = 300;
    int64_t m_llPressTimeMs = 0;
    std::map<libzarn::IStage*, std::unique_ptr<__SDisplayObjectsSet__>> m_mapSets;
    __SDisplayObjectsSet__* m_pCurrentSet = nullptr;
    IKtvPokerTextureServices* m_pTextureServices = nullptr;
    std::shared_ptr<CKtvPokerCurrencyFormatter> m_spFormatter;
    int32_t m_nTier = -1;
    int32_t m_nSelectedPattern = -1;
    bool m_bDragging = false;
    libzarn::TPoint<float> m_ptPress;
    float m_fPressMarginLeft = 0.0f;
    float m_fPressMarginTop = 0.0f;
    libzarn::TPoint<float> m_ptLast;
    libzarn::IDisplayObject* m_pPressed = nullptr;
    bool m_bSavedPinState = false;
    // The drag indicators' visibility as last set on the current set: -1 not yet, 0 hidden, 1 shown.
    int m_nIndicatorsShown = -1;
};

} // namespace ktvpokerlib
