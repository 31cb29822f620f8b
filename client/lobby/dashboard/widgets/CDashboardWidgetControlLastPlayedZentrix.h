#pragma once
// CDashboardWidgetControlLastPlayedZentrix: the tile of the last played multiplier sit-and-go queue: its buy-in and
// the object layout of the queue's game type (by the first matching tag, else "default"); a click opens the
// queue's buy-in or selects it.

#include <cstdint>
#include <memory>

#include "client/lobby/dashboard/widgets/CDashboardViewWidgetControlBase.h"

class IDashboardWidgetProviderLastPlayedGame;

namespace ktvpokerlib {
class CKtvPokerCurrencyFormatter;
class CKtvPokerSNGQueueRecord;
class IKtvPokerDBSNGQueuesTable;
} // namespace ktvpokerlib

class CDashboardWidgetControlLastPlayedZentrix : public CDashboardViewWidgetControlBase {
public:
    // Looks the sit-and-go queues table up and takes the currency formatter; either may be missing.
    CDashboardWidgetControlLastPlayedZentrix();
    ~CDashboardWidgetControlLastPlayedZentrix() override;

    int OnMessage(libzarn::IDisplayObject* pSender, int nId, const CKtvVariant& payload) override;
    uint32_t GetShownQueue() const { return m_uShownQueue; }

protected:
    struct SZentrixSet : SDisplayObjectsSet {
        std::shared_ptr<libzarn::CTextField> spBuyIn;
    };

    std::unique_ptr<SDisplayObjectsSet> CreateDisplayObjectsSet() override;
    void AssignAdditionalObjects(libzarn::IStage* pStage, libzarn::IDevice::eDeviceOrientation eOrientation,
                                 SDisplayObjectsSet& set) override;
    // The base's keys and the game-type layouts; false unless the provider is a last-played provider.
    bool ReadConfigurationValues(const CKtvVariant& configuration) override;
    void UpdateWidgetControlUI() override;
    int OnWidgetClickMessageHandler(const CKtvVariant& payload) override;
    void OnWidgetBecomingHidden() override { m_uShownQueue = 0; }
    void OnBeforeOrientationStarstToChangeOnVisibleWidget(libzarn::IDevice::eDeviceOrientation) override
    {
        m_uShownQueue = 0;
    }

private:
    // The layout entry of the queue's first tag that has one, else "default"; null without either.
    const CKtvVariant* LayoutFor(const ktvpokerlib::CKtvPokerSNGQueueRecord& queue) const;
    void ApplyLayout(const CKtvVariant& entry);

    IDashboardWidgetProviderLastPlayedGame* m_pLastPlayedProvider = nullptr;
    CKtvVariant m_varLayouts;
    bool m_bHasLayouts = false;
    uint32_t m_uShownQueue = 0;
    ktvpokerlib::IKtvPokerDBSNGQueuesTable* m_pQueues = nullptr;
    std::shared_ptr<ktvpokerlib::CKtvPokerCurrencyFormatter> m_spFormatter;
};
