#pragma once
// The progressive-knockout badge of one seat: coloured by its player's bounty level from the badge definitions,
// hidden while the bounty info popup shows its seat, and a click on it asks the table for that popup.

#include <cstdint>
#include <memory>

#include "framework/base/TPoint.h"
#include "framework/window/IWindowMessageCallback.h"
#include "pokerlib/ui/IKtvAppCommonUIView.h"
#include "pokerlib/ui/controls/TKtvStageRecords.h"
#include "shared/variant/CKtvVariant.h"

namespace ktvpokerlib {

class CPlayerJPPKOBountyBadge : public libzarn::IWindowMessageCallback, public IKtvAppCommonUIView {
public:
    using ObjectPtr = std::shared_ptr<libzarn::IDisplayObject>;
    using Orientation = libzarn::IDevice::eDeviceOrientation;
    static constexpr const char* CONFIG_ID = "defMttJpPkoBountyBadgeConfig";

    struct __SDisplayObjectsSet__ {
        ObjectPtr spRoot;
        ObjectPtr spBackground;
        ObjectPtr spBountyIcon;
        ObjectPtr spBountyText;
        libzarn::TPoint<int> ptDesigned;
    };

    explicit CPlayerJPPKOBountyBadge(int32_t nSeatIndex);
    ~CPlayerJPPKOBountyBadge() override = default;
    CPlayerJPPKOBountyBadge(const CPlayerJPPKOBountyBadge&) = delete;
    CPlayerJPPKOBountyBadge& operator=(const CPlayerJPPKOBountyBadge&) = delete;

    // 110361/110362 for this seat hide and show it (passed on); a click on the shown badge posts 110360 (consumed).
    int OnMessage(libzarn::IDisplayObject* pSender, int nId, const CKtvVariant& payload) override;
    // False without a container or definitions, with a negative seat, with a badge configuration lacking
    // "childrenPatterns", or when the container has no stage.
    bool Create(const ObjectPtr& spContainer, CKtvObject* pDefinitions) override;
    bool GetVisible() const override { return m_bShown; }
    // Showing is refused while the info popup shows the seat; hiding forgets the record.
    bool Show(bool bShow) override;
    void OnBeforeOrientationChanged(Orientation eOrientation) override;
    void OnOrientationChanged(Orientation eOrientation, libzarn::IStage* pStage) override;

    virtual void SetDispObjContainer(const ObjectPtr& spContainer) { m_spDispObjContainer = spContainer; }
    // A record that is not a map, or an empty one, hides the badge.
    virtual void SetBounty(const CKtvVariant& record);
    virtual void OffsetPosition(const libzarn::TPoint<int>& ptOffset);
    virtual bool AssignObjects(libzarn::IStage* pStage, int nOrientation);
    // Colours of the record's level; a level outside the lists keeps the colours.
    virtual void UpdateBadgeUIElements();

    const __SDisplayObjectsSet__* GetCurrentSet() const { return m_sets.Current(); }
    const CKtvVariant& GetBounty() const { return m_varBounty; }
    bool IsAllowedToShow() const { return m_bAllowedToShow; }
    int32_t GetSeatIndex() const { return m_nSeatIndex; }

private:
    libzarn::IStage* m_pStage = nullptr;
    bool m_bShown = false;
    int32_t m_nSeatIndex = -1;
    CKtvVariant m_varBounty;
    bool m_bAllowedToShow = true;
    CKtvVariant m_varColorBackgroundLevels;
    CKtvVariant m_varColorElementsLevels;
    CKtvVariant m_varChildrenPatterns;
    TKtvStageRecords<__SDisplayObjectsSet__> m_sets;
    ObjectPtr m_spDispObjContainer;
};

} // namespace ktvpokerlib
