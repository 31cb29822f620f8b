#pragma once
// The box that explains a seat's HUD statistic while the pointer rests on it: value, description and colour mark
// of VPIP, PFR or 3-bet, placed at the anchor the seat names over two layout passes (margins once the box is
// measured, then shown), so it never flashes at a wrong place. Hidden when its seat empties.

#include <array>
#include <cstdint>
#include <memory>
#include <unordered_map>

#include "framework/window/IWindowMessageCallback.h"
#include "pokerlib/ui/IKtvAppCommonUIView.h"
#include "shared/text/TKtvString.h"
#include "shared/variant/CKtvVariant.h"

namespace libzarn {
class CEventListener;
} // namespace libzarn

namespace ktvpokerlib {

class CKtvPokerTableHUDStatsHoverInfoBox : public libzarn::IWindowMessageCallback, public IKtvAppCommonUIView {
public:
    static constexpr int STATISTICS_COUNT = 3;

    CKtvPokerTableHUDStatsHoverInfoBox() = default;
    ~CKtvPokerTableHUDStatsHoverInfoBox() override;
    CKtvPokerTableHUDStatsHoverInfoBox(const CKtvPokerTableHUDStatsHoverInfoBox&) = delete;
    CKtvPokerTableHUDStatsHoverInfoBox& operator=(const CKtvPokerTableHUDStatsHoverInfoBox&) = delete;

    int OnMessage(libzarn::IDisplayObject* pSender, int nId, const CKtvVariant& payload) override;
    virtual void SetShowParams(const CKtvVariant& payload);
    bool Create(const std::shared_ptr<libzarn::IDisplayObject>& container, CKtvObject* pDefinitions) override;
    bool GetVisible() const override { return m_bVisible; }
    bool Show(bool bShow) override;
    void OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation) override {}
    void OnOrientationChanged(libzarn::IDevice::eDeviceOrientation, libzarn::IStage*) override {}

    // What tests read.
    uint32_t GetColor(int nStat) const { return m_aColors[static_cast<size_t>(nStat)]; }
    float GetOffsetX() const { return m_fOffsetX; }
    float GetOffsetY() const { return m_fOffsetY; }
    libzarn::IDisplayObject* GetBoxRoot() const { return m_pSet ? m_pSet->spRoot.get() : nullptr; }

protected:
    virtual void AssignObjects(libzarn::IStage* pStage, int nOrientation);

private:
    struct SObjects {
        std::shared_ptr<libzarn::IDisplayObject> spRoot;
        std::shared_ptr<libzarn::IDisplayObject> spImage;
        std::shared_ptr<libzarn::IDisplayObject> spValueText;
        std::shared_ptr<libzarn::IDisplayObject> spDescriptionText;
    };

    void OnStageLayoutRecalculated();
    void PlaceBox();

    libzarn::IStage* m_pStage = nullptr;
    bool m_bVisible = false;
    TKtvString<char> m_strContainerId;
    TKtvString<char> m_strBoxObjectName;
    CKtvVariant m_varShowParams;
    CKtvObject* m_pDefinitions = nullptr;
    std::array<uint32_t, STATISTICS_COUNT> m_aColors{0, 0, 0};
    std::array<TKtvString<char>, STATISTICS_COUNT> m_aDescriptionIds;
    float m_fOffsetX = 0.0f;
    float m_fOffsetY = 0.0f;
    std::shared_ptr<libzarn::CEventListener> m_spLayoutListener;
    bool m_bPlacementPending = true;
    int32_t m_nClientSeatIndex = -1;
    std::unordered_map<libzarn::IStage*, std::unique_ptr<SObjects>> m_mapSets;
    SObjects* m_pSet = nullptr;
};

} // namespace ktvpokerlib
