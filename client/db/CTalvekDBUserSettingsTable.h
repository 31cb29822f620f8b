#pragma once
// The application's user settings table: the library's table, whose saves ignore their argument and which does
// nothing more when the first download of a login succeeded.

#include "pokerlib/db/tables/settings/CKtvCommonDBUserSettingsTable.h"

class CTalvekDBUserSettingsTable final : public ktvpokerlib::CKtvCommonDBUserSettingsTable {
public:
    explicit CTalvekDBUserSettingsTable(ktvpokerlib::IKtvPokerAppDB* pOwner)
        : ktvpokerlib::CKtvCommonDBUserSettingsTable(pOwner)
    {
    }
    // The library table's callbacks (server answers, delayed saves) end before this table's part goes: none can
    // reach an override of a half-destroyed table. Final, so no further part can go before them.
    ~CTalvekDBUserSettingsTable() override { EndCallbacks(); }
    CTalvekDBUserSettingsTable(const CTalvekDBUserSettingsTable&) = delete;
    CTalvekDBUserSettingsTable& operator=(const CTalvekDBUserSettingsTable&) = delete;

    bool Initialize(const CKtvVariant& defaults, const TKtvString<char>& strPath) override;
    void Save(const CKtvVariant& unused = CKtvVariant()) override;

protected:
    void OnServerSettingsSyncedFirstTimeNotify() override {}
};
