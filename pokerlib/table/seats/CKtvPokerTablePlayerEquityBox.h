#pragma once
// A seat's all-in equity: a percentage label on a background tinted by the equity's colour, per orientation, shown
// only while the seat's player is all-in with equity known and no more betting; its street only rises with the board.

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>

#include "framework/app/IDevice.h"
#include "framework/window/IWindowMessageCallback.h"
#include "pokerlib/ui/IKtvAppCommonUIView.h"
#include "shared/text/TKtvString.h"
#include "shared/variant/CKtvVariant.h"

namespace libzarn {
class CImage;
class CTextField;
class IStage;
} // namespace libzarn

namespace ktvpokerlib {

class CKtvPokerTableDataPlayerState;
class IKtvPokerTable;

class CKtvPokerTablePlayerEquityBox : public libzarn::IWindowMessageCallback, public IKtvAppCommonUIView {
public:
    using Orientation = libzarn::IDevice::eDeviceOrientation;
    using LabelColors = std::map<int32_t, uint32_t>;
    static constexpr uint32_t DEFAULT_BACKGROUND_COLOR = 0xFF333333;

    struct __SPlayerConfigData__ {
        virtual ~__SPlayerConfigData__() = default;
        int32_t m_nPosX = 0;
        int32_t m_nPosY = 0;
        bool m_bLabelLeft = false;
        uint16_t m_uBaseFontSize = 0;
        float m_fResizeFactor = 0.0f;
    };
    struct __SPlayerDisplayObjectsSet__ {
        virtual ~__SPlayerDisplayObjectsSet__() = default;
        std::shared_ptr<libzarn::IDisplayObject> m_spRoot;
        std::shared_ptr<libzarn::CImage> m_spImage;
        std::shared_ptr<libzarn::CTextField> m_spLabel;
    };

    explicit CKtvPokerTablePlayerEquityBox(IKtvPokerTable* pTable = nullptr);
    ~CKtvPokerTablePlayerEquityBox() override;
    CKtvPokerTablePlayerEquityBox(const CKtvPokerTablePlayerEquityBox&) = delete;
    CKtvPokerTablePlayerEquityBox& operator=(const CKtvPokerTablePlayerEquityBox&) = delete;

    // The board's third, fourth and fifth card move the shown street on; always passes the message on.
    int OnMessage(libzarn::IDisplayObject* pTarget, int nId, const CKtvVariant& value) override;
    // Needs "defEquityBoxConfig" with "childrenPatterns" in the definitions and a container on a stage.
    bool Create(const std::shared_ptr<libzarn::IDisplayObject>& spContainer, CKtvObject* pDefinitions) override;
    bool GetVisible() const override { return m_bShown; }
    // True when the shown flag changed.
    bool Show(bool bShow) override;
    void OnBeforeOrientationChanged(Orientation eOrientation) override;
    void OnOrientationChanged(Orientation eOrientation, libzarn::IStage* pStage) override;

    virtual void OnStageScaleChange(float fScale);
    virtual void UpdatePlayerState(const std::shared_ptr<CKtvPokerTableDataPlayerState>& spPlayer);
    // Position and label side of orientation index + 1: each key in the first map, then in the second.
    virtual void Configure(unsigned long uOrientationIndex, const CKtvVariant* pFirst, const CKtvVariant* pSecond);
    virtual bool CheckShowConditions();
    // The shown street's equity as a label and a background colour; a non-finite equity hides the box.
    virtual void UpdateLabel();
    virtual void UpdateStreetFromTableState() { m_bStreetFromTable = true; }
    // True when the orientation's objects had been assigned before.
    virtual bool AssignObjects(int nOrientation);
    virtual void AssignAdditionalObjects(__SPlayerDisplayObjectsSet__& set, const CKtvVariant& layout);
    virtual std::unique_ptr<__SPlayerDisplayObjectsSet__> CreatePlayerDisplayObjectsSet();
    virtual void ConfigureDisplayObjects(int nOrientation);
    virtual void ReadConfigurationValues(const CKtvVariant& config);

    // The label text of an equity in percent: clamped to [0, 100], ">99%", "<1%", else rounded half away from zero.
    static TKtvString<char> FormatEquity(float fEquity);

    // Read back by tests.
    int32_t GetShownStreet() const { return m_nShownStreet; }
    const __SPlayerConfigData__* GetCurrentConfig() const { return m_pConfig; }
    const __SPlayerDisplayObjectsSet__* GetCurrentSet() const { return m_pSet; }

protected:
    int32_t StreetFromBoard() const;
    int32_t TableStreet() const;
    __SPlayerConfigData__& ConfigFor(int nOrientation);

    IKtvPokerTable* m_pTable = nullptr;
    libzarn::IStage* m_pStage = nullptr;
    bool m_bShown = false;
    TKtvString<char> m_strContainerId;
    std::shared_ptr<const CKtvVariant> m_spChildrenPatterns;
    std::shared_ptr<const LabelColors> m_spLabelColors;
    int32_t m_nShownStreet = 0;
    std::shared_ptr<CKtvPokerTableDataPlayerState> m_spPlayer;
    bool m_bStreetFromTable = false;
    float m_fStageScale = 1.0f;
    std::map<int, std::unique_ptr<__SPlayerConfigData__>> m_mapConfigs;
    std::map<int, std::unique_ptr<__SPlayerDisplayObjectsSet__>> m_mapSets;
    __SPlayerConfigData__* m_pConfig = nullptr;
    __SPlayerDisplayObjectsSet__* m_pSet = nullptr;

    // Guards the copies taken from a definitions object that several tables' threads may read at once.
    static std::recursive_mutex ms_mutexMapsGuard;
};

} // namespace ktvpokerlib
