// The settings-key provider: activity from the user settings table, reports when a watched key is written.

#include "client/services/dashboard/providers/CDashboardWidgetProviderByNotExistedSettingsKeys.h"

#include <algorithm>
#include <cmath>

#include "client/services/dashboard/DashboardMessageIds.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/db/tables/settings/IKtvCommonDBUserSettingsTable.h"
#include "pokerlib/utils/CDateTimeUtil.h"
#include "pokerlib/utils/CKtvPokerLibHelpersCollection.h"

namespace dbread = ktvpokerlib::dbread;

namespace {

constexpr double SECONDS_PER_HOUR = 3600.0;
// The int64 range as doubles that convert back without overflow.
constexpr double INT64_LIMIT = 9.2e18;

// The range test relies on the enumerators from BYTE to UINT64 being integer kinds without
// exception; another kind placed between them would be read as an integer stamp.
bool IsIntegerKind(CKtvVariant::Type eType)
{
    return eType >= CKtvVariant::Type::BYTE && eType <= CKtvVariant::Type::UINT64;
}

// Picks the accessor in AgeOfStamp: these kinds go through AsUInt64, so a value above the int64
// maximum does not turn negative.
bool IsUnsignedKind(CKtvVariant::Type eType)
{
    return eType == CKtvVariant::Type::BYTE || eType == CKtvVariant::Type::UINT16 ||
           eType == CKtvVariant::Type::UINT || eType == CKtvVariant::Type::UINT64;
}

} // namespace

bool CDashboardWidgetProviderByNotExistedSettingsKeys::OnInitializatingProvider(const CKtvVariant& entry)
{
    // Reset first, so that a second initialization from an entry without the list does not keep
    // the earlier keys.
    m_varKeys = CKtvVariant();
    m_bHasKeys = false;
    if (const CKtvVariant* pKeys = dbread::Find(entry, "settingsKeysNotExisted")) {
        m_varKeys.CopyFrom(*pKeys);
        m_bHasKeys = true;
    }
    m_llMinAgeSeconds = 0;
    // Hours may be fractional: 24 gives 86400 seconds, 0.5 gives 1800. A missing or non-numeric
    // value leaves 0, which makes the mere existence of a key hide the widget.
    if (const CKtvVariant* pHours = dbread::Find(entry, "settingsKeyExistenceMinHoursValue"); dbread::IsNumber(pHours)) {
        const double dSeconds = dbread::Double(pHours) * SECONDS_PER_HOUR;
        // Clamped before the cast, because converting a double outside the int64 range is
        // undefined. Positive infinity becomes the limit; NaN and negative infinity leave 0.
        if (std::isfinite(dSeconds))
            m_llMinAgeSeconds = static_cast<int64_t>(std::clamp(dSeconds, -INT64_LIMIT, INT64_LIMIT));
        else if (dSeconds > 0)
            m_llMinAgeSeconds = static_cast<int64_t>(INT64_LIMIT);
    }
    return true;
}

bool CDashboardWidgetProviderByNotExistedSettingsKeys::OnStartingProvider()
{
    // There is nothing to load: IsActive reads the settings table at each call, so readiness can
    // be reported at once.
    ReportWidgetProviderReadiness();
    return true;
}

bool CDashboardWidgetProviderByNotExistedSettingsKeys::AgeOfStamp(const CKtvVariant& value, int64_t llNow,
                                                                 double& dAgeOut)
{
    const CKtvVariant::Type eType = value.GetType();
    if (!dbread::IsNumber(&value))
        return false;
    dAgeOut = 0.0;
    if (IsIntegerKind(eType)) {
        if (IsUnsignedKind(eType)) {
            // The test for a positive now comes before the cast, since a negative one would become
            // a huge unsigned number. The subtraction cannot wrap, as the stamp is smaller: now
            // 1000 and stamp 400 give 600.
            const uint64_t ullStamp = value.AsUInt64();
            if (llNow > 0 && ullStamp < static_cast<uint64_t>(llNow))
                dAgeOut = static_cast<double>(static_cast<uint64_t>(llNow) - ullStamp);
            return true;
        }
        const int64_t llStamp = value.AsInt64();
        // Both sides become doubles before the subtraction, so a very negative stamp cannot
        // overflow int64.
        if (llStamp < llNow)
            dAgeOut = static_cast<double>(llNow) - static_cast<double>(llStamp);
        return true;
    }
    const double dStamp = value.AsDouble();
    if (std::isfinite(dStamp) && dStamp < static_cast<double>(llNow))
        dAgeOut = static_cast<double>(llNow) - dStamp;
    return true;
}

bool CDashboardWidgetProviderByNotExistedSettingsKeys::IsActive()
{
    if (!m_bActive)
        return false;
    // Without a usable list no key can forbid the widget, so being started is enough.
    if (!m_bHasKeys || !dbread::IsVector(&m_varKeys) || m_varKeys.AsVector().empty())
        return true;
    const std::shared_ptr<ktvpokerlib::IKtvCommonDBUserSettingsTable> spSettings =
        ktvpokerlib::CKtvPokerLibHelpersCollection::GetDBTableUserSettings();
    if (!spSettings)
        return true;
    const int64_t llNow = ktvpokerlib::CDateTimeUtil::GetTimestamp();
    for (const auto& spKey : m_varKeys.AsVector()) {
        if (!spKey || spKey->GetType() != CKtvVariant::Type::STRING)
            continue;
        CKtvVariant* pValue = nullptr;
        if (!spSettings->GetValueRaw(spKey->AsString(), pValue) || !pValue)
            continue;
        double dAge = 0.0;
        // With a minimum of 86400, a stamp 90000 seconds old lets the loop go on, while one
        // exactly 86400 old hides the widget. A value that is no number hides it whatever its age.
        if (m_llMinAgeSeconds == 0 || !AgeOfStamp(*pValue, llNow, dAge) ||
            dAge <= static_cast<double>(m_llMinAgeSeconds))
            return false;
    }
    return true;
}

bool CDashboardWidgetProviderByNotExistedSettingsKeys::AnyKeyChanged(const CKtvVariant* pKeys,
                                                                    const CKtvVariant& changes)
{
    if (!dbread::IsVector(pKeys) || !dbread::IsMap(&changes))
        return false;
    for (const auto& spKey : pKeys->AsVector())
        if (spKey && spKey->GetType() == CKtvVariant::Type::STRING && changes.KeyExists(spKey->AsString()))
            return true;
    return false;
}

bool CDashboardWidgetProviderByNotExistedSettingsKeys::OnHandleGlobalUserSettingsUpdate(const CKtvVariant& changes)
{
    if (!AnyKeyChanged(&m_varKeys, changes))
        return false;
    // No result is cached, so the report is enough: the next IsActive reads the changed table
    // itself.
    ReportWidgetProviderDataUpdate();
    return true;
}

int CDashboardWidgetProviderByNotExistedSettingsKeys::OnMessage(libzarn::IDisplayObject*, int nId,
                                                                const CKtvVariant& payload)
{
    // Tests the started flag and not IsActive(): a widget hidden by an existing key must still
    // hear of the change that could show it again.
    if (nId == dashboard::ZRM_KTVPOKERLIB_GLOBAL_USER_SETTINGS_UPDATED && m_bActive)
        OnHandleGlobalUserSettingsUpdate(payload);
    return -1;
}
