#pragma once
// The text badge of ordinary bounty tournaments inside a seat's bounty container (children 0 to 3: background,
// icon, second icon, text): one record of objects per stage; its width follows the text and the shown icons.

#include <memory>

#include "framework/base/TPoint.h"
#include "pokerlib/table/seats/IKtvPokerTableSeatBountyBadge.h"
#include "pokerlib/ui/IKtvAppCommonUIView.h"
#include "pokerlib/ui/controls/TKtvStageRecords.h"
#include "shared/text/TKtvString.h"

namespace libzarn {
class CTextField;
}

namespace ktvpokerlib {

class CPlayerBountyBadge : public IKtvAppCommonUIView, public IKtvPokerTableSeatBountyBadge {
public:
    using ObjectPtr = std::shared_ptr<libzarn::IDisplayObject>;
    struct __SDisplayObjectsSet__ {
        ObjectPtr spRoot;
        ObjectPtr spBackground;
        ObjectPtr spIcon;
        ObjectPtr spSecondIcon;
        std::shared_ptr<libzarn::CTextField> spText;
        libzarn::TPoint<int> ptDesigned;
    };

    CPlayerBountyBadge() = default;
    ~CPlayerBountyBadge() override = default;
    CPlayerBountyBadge(const CPlayerBountyBadge&) = delete;
    CPlayerBountyBadge& operator=(const CPlayerBountyBadge&) = delete;

    // False without a container, without its stage, or when the stage's objects cannot be bound. The definitions
    // are not read.
    bool Create(const ObjectPtr& spContainer, CKtvObject* pDefinitions) override;
    bool GetVisible() const override { return m_bShown; }
    // False without a stage or when unchanged; hiding forgets the text and the flag.
    bool Show(bool bShow) override;
    void OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation) override;
    void OnOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation, libzarn::IStage* pStage) override;
    void OnBeforeOrientationChanged(int nOrientation) override;
    void OnOrientationChanged(int nOrientation, libzarn::IStage* pStage) override;

    // The container in the seat layout (before Create).
    void SetDispObjContainer(const ObjectPtr& spContainer) override { m_spDispObjContainer = spContainer; }
    // An empty text hides; the flag shows the second icon, which then widens the badge.
    void SetBounty(const TKtvString<char>& strText, bool bSecondIcon) override;
    // Root position := designed position + offset.
    void OffsetPosition(const libzarn::TPoint<int>& ptOffset) override;
    // Makes the stage's record current, building it from the container the first time; false without one.
    virtual bool AssignObjects(libzarn::IStage* pStage);

    const __SDisplayObjectsSet__* GetCurrentSet() const { return m_sets.Current(); }
    const TKtvString<char>& GetBountyText() const { return m_strBountyText; }
    bool GetSecondIcon() const { return m_bSecondIcon; }

    // Installs the factory the seats make their bounty badges with.
    static void Install();

private:
    void LayOut(__SDisplayObjectsSet__& set);

    libzarn::IStage* m_pStage = nullptr;
    bool m_bShown = false;
    TKtvStageRecords<__SDisplayObjectsSet__> m_sets;
    ObjectPtr m_spDispObjContainer;
    TKtvString<char> m_strBountyText;
    bool m_bSecondIcon = false;
};

} // namespace ktvpokerlib
