#pragma once
// CDashboardWidgetProviderByNotExistedSettingsKeys: a widget shown only while none of the configured user-settings
// keys exists (or each holds a time stamp older than the minimum age); ready at start, reports when a key changes.

#include <cstdint>

#include "client/services/dashboard/providers/CDashboardWidgetProviderBase.h"

class CDashboardWidgetProviderByNotExistedSettingsKeys : public CDashboardWidgetProviderBase {
public:
    CDashboardWidgetProviderByNotExistedSettingsKeys() = default;
    ~CDashboardWidgetProviderByNotExistedSettingsKeys() override = default;

    int OnMessage(libzarn::IDisplayObject* pSender, int nId, const CKtvVariant& payload) override;
    bool IsReady() override { return m_bActive; }
    bool IsActive() override;

    int64_t GetMinimumAgeSeconds() const { return m_llMinAgeSeconds; }
    // The age of a stored time stamp against now: 0 for a stamp in the future (or not a finite number); false when
    // the value is no number.
    static bool AgeOfStamp(const CKtvVariant& value, int64_t llNow, double& dAgeOut);

protected:
    bool OnInitializatingProvider(const CKtvVariant& entry) override;
    bool OnStartingProvider() override;
    // True (and a data report) when any configured key is one of the changed keys.
    virtual bool OnHandleGlobalUserSettingsUpdate(const CKtvVariant& changes);

    // Whether any of the keys of the list (strings) is a key of the changed-keys map.
    static bool AnyKeyChanged(const CKtvVariant* pKeys, const CKtvVariant& changes);

    // A copy of "settingsKeysNotExisted": the provider does not depend on the configuration's lifetime.
    CKtvVariant m_varKeys;
    bool m_bHasKeys = false;
    int64_t m_llMinAgeSeconds = 0;
};
