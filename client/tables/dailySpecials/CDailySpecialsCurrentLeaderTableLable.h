#pragma once
// The current leader of today's daily-specials event at a cash-game table: an icon and "name - amount BB" in the
// event's colours and texture, refreshed when the event's leader or the day's events change; hidden without a leader.

#include <cstdint>
#include <map>
#include <memory>

#include "framework/window/IWindowMessageCallback.h"
#include "pokerlib/ui/IKtvAppCommonUIView.h"
#include "shared/text/TKtvString.h"
#include "shared/variant/CKtvVariant.h"

namespace libzarn {
class CImage;
class CTextField;
} // namespace libzarn

namespace ktvpokerlib {
class CKtvPokerCurrencyFormatter;
class IDailySpecialsPromotionProviderItem;
class IKtvPokerTable;
} // namespace ktvpokerlib

class CDailySpecialsCurrentLeaderTableLable : public libzarn::IWindowMessageCallback,
                                               public ktvpokerlib::IKtvAppCommonUIView {
public:
    static constexpr int DEFAULT_MARGIN_LEFT = 20;
    static constexpr int DEFAULT_MARGIN_TOP = 5;
    static constexpr const char* LEADER_PATTERN = "%s - %s BB";

    explicit CDailySpecialsCurrentLeaderTableLable(ktvpokerlib::IKtvPokerTable* pTable);
    ~CDailySpecialsCurrentLeaderTableLable() override;

    // 109036 for the shown event refreshes the leader, 109033 the event, its look and its leader; all pass on.
    int OnMessage(libzarn::IDisplayObject* pSender, int nId, const CKtvVariant& payload) override;
    // False without a container, the table or the daily-specials item, for a container without a stage or an id,
    // or without the configuration the container's "configurationDefId" names or its "events".
    bool Create(const std::shared_ptr<libzarn::IDisplayObject>& spContainer, CKtvObject* pDefinitions) override;
    bool GetVisible() const override { return m_bVisible; }
    // Showing takes today's active event when the configuration has it; nothing changes otherwise.
    bool Show(bool bShow) override;
    void OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation) override;
    void OnOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation, libzarn::IStage* pStage) override;

    virtual void AssignObjects(libzarn::IStage* pStage);
    // The leader's text, the label's size and its visibility (exactly when a leader exists).
    virtual void UpdateLabelUI();
    // The event's colour and texture.
    virtual void SetupEventUIProperties();

    // Read by tests.
    int32_t GetEventId() const { return m_nEventId; }

private:
    struct __SDisplayObjectsSet__ {
        std::shared_ptr<libzarn::IDisplayObject> spContainer;
        std::shared_ptr<libzarn::CImage> spImage;
        std::shared_ptr<libzarn::CTextField> spText;
    };

    const CKtvVariant* EventEntry() const;
    // The show steps for today's event: false (nothing changed) without one the configuration has.
    bool TakeActiveEvent();
    TKtvString<char> FormatLeaderText(const TKtvString<char>& strName, int64_t llAmount) const;

    ktvpokerlib::IKtvPokerTable* m_pTable = nullptr;
    TKtvString<char> m_strContainerId;
    libzarn::IStage* m_pStage = nullptr;
    bool m_bVisible = false;
    CKtvVariant m_varConfiguration;
    const CKtvVariant* m_pEvents = nullptr;
    int32_t m_nEventId = 0;
    int32_t m_nMarginLeft = DEFAULT_MARGIN_LEFT;
    int32_t m_nMarginTop = DEFAULT_MARGIN_TOP;
    std::map<libzarn::IStage*, std::unique_ptr<__SDisplayObjectsSet__>> m_mapDisplayObjectsSets;
    __SDisplayObjectsSet__* m_pCurrentSet = nullptr;
    ktvpokerlib::IDailySpecialsPromotionProviderItem* m_pDailySpecialsItem = nullptr;
    std::shared_ptr<ktvpokerlib::CKtvPokerCurrencyFormatter> m_spCurrencyFormatter;
};
