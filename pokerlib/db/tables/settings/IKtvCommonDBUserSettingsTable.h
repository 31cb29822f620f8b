#pragma once
// The user's settings as the poker library reads and writes them: copies of values by key, and merges of changes
// that the table saves and announces. The table's lock is recursive, so its own callbacks may call it again. The
// operations beyond the readers and the merge answer as a table that stores nothing would, so readers may stand in.

#include "shared/text/TKtvString.h"
#include "shared/variant/CKtvVariant.h"

namespace ktvpokerlib {

class IKtvCommonDBUserSettingsTable {
public:
    static constexpr const char* IID = "b3a08b0f-6a21-42c8-8af7-af15d49d644a";
    // Dispatched (not bubbling) with the change map as the event's data.
    static constexpr const char* EVENT_USER_SETTINGS_UPDATES = "event_dbtable_usersettings_updated";

    virtual ~IKtvCommonDBUserSettingsTable() = default;

    // The table itself for its interface ids (and the event dispatcher's); false otherwise.
    virtual bool QueryInterface(const char*, void**) { return false; }
    // True and a copy of the stored value; false, the out value untouched, when the key is missing.
    virtual bool GetValue(const TKtvString<char>& strKey, CKtvVariant& valueOut) = 0;
    // A pointer to the stored value, valid while the setting is not replaced.
    virtual bool GetValueRaw(const TKtvString<char>&, CKtvVariant*&) { return false; }
    // Stores the value (none and pointers refused), announces it and schedules the save.
    virtual void SetValue(const TKtvString<char>&, const CKtvVariant&) {}
    virtual bool RemoveKey(const TKtvString<char>&) { return false; }
    // Merges a MAP of changes (saved at once with the flag, else after the table's delay); true when anything
    // changed, false for no change or an argument that is not a map.
    virtual bool UpdateSettings(const CKtvVariant& changes, bool bImmediateSave) = 0;
    virtual bool IsSyncedWithServerStorage() { return false; }
    // The defaults, then the settings file over them.
    virtual bool Initialize(const CKtvVariant&, const TKtvString<char>&) { return false; }
};

} // namespace ktvpokerlib
