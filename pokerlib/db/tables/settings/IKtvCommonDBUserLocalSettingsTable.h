#pragma once
// The settings that belong to this computer, never sent to the settings service: the user settings' interface
// under an id of its own.

#include "pokerlib/db/tables/settings/IKtvCommonDBUserSettingsTable.h"

namespace ktvpokerlib {

class IKtvCommonDBUserLocalSettingsTable : public IKtvCommonDBUserSettingsTable {
public:
    static constexpr const char* IID = "58a8bf87-8525-4ab8-9a1c-0919d1b3afae";
};

} // namespace ktvpokerlib
