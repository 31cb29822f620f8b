// The never-played provider: the settings-key rule with a show limit counted in the user settings.

#include "client/services/dashboard/providers/CDashboardWidgetProviderNeverPlayedGame.h"

#include "client/services/dashboard/providers/DashboardValueReaders.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/db/tables/settings/IKtvCommonDBUserSettingsTable.h"
#include "pokerlib/utils/CKtvPokerLibHelpersCollection.h"

namespace dbread = ktvpokerlib::dbread;

bool CDashboardWidgetProviderNeverPlayedGame::OnInitializatingProvider(const CKtvVariant& entry)
{
    // The inherited rule reads its part of the entry first, and its refusal ends the setup before
    // any limit field is touched.
    if (!CDashboardWidgetProviderByNotExistedSettingsKeys::OnInitializatingProvider(entry))
        return false;
    m_nMaxShowTimes = dbread::Int(dbread::Find(entry, "maxShowTimes"));
    const CKtvVariant* pStorage = dbread::Find(entry, "storageSettingsKey");
    // A storage key that is not a string is stored as empty, which makes IsLimitConfigured answer
    // false and leaves the widget without a limit.
    m_strStorageKey = pStorage && pStorage->GetType() == CKtvVariant::Type::STRING ? pStorage->AsString()
                                                                                  : TKtvString<char>();
    m_varExistenceKeys = CKtvVariant();
    if (const CKtvVariant* pKeys = dbread::Find(entry, "settingsKeysExistenceForMaxShowTimes"))
        m_varExistenceKeys.CopyFrom(*pKeys);
    return true;
}

// Both IsActive and NotifyWidgetBecomesVisibile ask this before using the keys; the size test also
// ensures that AnyExistenceKeyStored has a vector to walk.
bool CDashboardWidgetProviderNeverPlayedGame::IsLimitConfigured() const
{
    return m_nMaxShowTimes > 0 && !m_strStorageKey.empty() && dbread::VectorSize(&m_varExistenceKeys) > 0;
}

bool CDashboardWidgetProviderNeverPlayedGame::AnyExistenceKeyStored(
    ktvpokerlib::IKtvCommonDBUserSettingsTable& settings) const
{
    for (const auto& spKey : m_varExistenceKeys.AsVector()) {
        // Null, non-string and empty keys are passed over rather than treated as stored.
        if (!spKey || spKey->GetType() != CKtvVariant::Type::STRING || spKey->AsString().empty())
            continue;
        CKtvVariant* pValue = nullptr;
        if (settings.GetValueRaw(spKey->AsString(), pValue) && pValue)
            return true;
    }
    return false;
}

int64_t CDashboardWidgetProviderNeverPlayedGame::ReadCount(const CKtvVariant* pCounterMap)
{
    return dbread::IsMap(pCounterMap) ? dashboard::SignedOf(dbread::Find(*pCounterMap, COUNT_KEY)) : 0;
}

// Hides the widget by the limit only when all of these hold: a limit is configured, the count has
// passed it, and an existence key is stored. Missing settings or a missing counter leave it
// active.
bool CDashboardWidgetProviderNeverPlayedGame::IsActive()
{
    if (!CDashboardWidgetProviderByNotExistedSettingsKeys::IsActive())
        return false;
    if (!IsLimitConfigured())
        return true;
    const std::shared_ptr<ktvpokerlib::IKtvCommonDBUserSettingsTable> spSettings =
        ktvpokerlib::CKtvPokerLibHelpersCollection::GetDBTableUserSettings();
    if (!spSettings)
        return true;
    CKtvVariant* pCounter = nullptr;
    if (!spSettings->GetValueRaw(m_strStorageKey, pCounter) || !dbread::IsMap(pCounter) ||
        !pCounter->KeyExists(COUNT_KEY))
        return true;
    // With a limit of 3, counts 0 to 3 keep the widget active without looking at the existence
    // keys; from 4 on those keys decide.
    if (ReadCount(pCounter) <= m_nMaxShowTimes)
        return true;
    return !AnyExistenceKeyStored(*spSettings);
}

void CDashboardWidgetProviderNeverPlayedGame::NotifyWidgetBecomesVisibile()
{
    if (!IsLimitConfigured())
        return;
    const std::shared_ptr<ktvpokerlib::IKtvCommonDBUserSettingsTable> spSettings =
        ktvpokerlib::CKtvPokerLibHelpersCollection::GetDBTableUserSettings();
    // Showings are not counted until an existence key is stored, so earlier ones do not use up the
    // limit.
    if (!spSettings || !AnyExistenceKeyStored(*spSettings))
        return;
    CKtvVariant counter;
    CKtvVariant* pStored = nullptr;
    // Starting from a copy of the stored map keeps its other entries when the whole map is written
    // back below.
    if (spSettings->GetValueRaw(m_strStorageKey, pStored) && dbread::IsMap(pStored))
        counter.CopyFrom(*pStored);
    const int64_t llCount = ReadCount(&counter);
    // The same comparison as in IsActive stops the counting: with a limit of 3 the stored value
    // rises to 4 and stays there, so it cannot grow without end.
    if (llCount > m_nMaxShowTimes)
        return;
    counter.AddToMap(COUNT_KEY, static_cast<long long>(llCount + 1));
    spSettings->SetValue(m_strStorageKey, counter);
    // The new count may have just passed the limit and changed the answer of IsActive, so the
    // change is announced.
    ReportWidgetProviderDataUpdate();
}

bool CDashboardWidgetProviderNeverPlayedGame::OnHandleGlobalUserSettingsUpdate(const CKtvVariant& changes)
{
    // A change the inherited rule has handled ends here, and the existence keys are not checked
    // for it.
    if (CDashboardWidgetProviderByNotExistedSettingsKeys::OnHandleGlobalUserSettingsUpdate(changes))
        return true;
    // Existence keys matter only with a limit above 0; otherwise their changes cannot alter
    // IsActive and are left unhandled.
    if (m_nMaxShowTimes <= 0 || !AnyKeyChanged(&m_varExistenceKeys, changes))
        return false;
    ReportWidgetProviderDataUpdate();
    return true;
}
