#pragma once
// CDashboardWidgetProviderNeverPlayedGame: the settings-key rule, and once one of the existence keys is stored a
// limit on how often the widget is shown, counted in a map of the user settings under the storage key.

#include <cstdint>

#include "client/services/dashboard/providers/CDashboardWidgetProviderByNotExistedSettingsKeys.h"
#include "shared/text/TKtvString.h"

namespace ktvpokerlib {
class IKtvCommonDBUserSettingsTable;
}

class CDashboardWidgetProviderNeverPlayedGame : public CDashboardWidgetProviderByNotExistedSettingsKeys {
public:
    static constexpr const char* COUNT_KEY = "widgetVisibleCount";

    CDashboardWidgetProviderNeverPlayedGame() = default;
    ~CDashboardWidgetProviderNeverPlayedGame() override = default;

    bool IsActive() override;
    // Counts one showing while the limit applies and the count has not passed it.
    void NotifyWidgetBecomesVisibile() override;

    // The stored count (0 when absent or no number), saturated into the int64 range.
    static int64_t ReadCount(const CKtvVariant* pCounterMap);

protected:
    bool OnInitializatingProvider(const CKtvVariant& entry) override;
    bool OnHandleGlobalUserSettingsUpdate(const CKtvVariant& changes) override;

private:
    // The limit is configured: a limit above 0, existence keys and a storage key.
    bool IsLimitConfigured() const;
    bool AnyExistenceKeyStored(ktvpokerlib::IKtvCommonDBUserSettingsTable& settings) const;

    int32_t m_nMaxShowTimes = 0;
    TKtvString<char> m_strStorageKey;
    CKtvVariant m_varExistenceKeys;
};
