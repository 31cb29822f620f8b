/*
 * Passes both calls on to the library table, with Save always handing over an empty variant.
 */
#include "client/db/CTalvekDBUserSettingsTable.h"

bool CTalvekDBUserSettingsTable::Initialize(const CKtvVariant& defaults, const TKtvString<char>& strPath)
{
    return CKtvCommonDBUserSettingsTable::Initialize(defaults, strPath);
}

void CTalvekDBUserSettingsTable::Save(const CKtvVariant&) { CKtvCommonDBUserSettingsTable::Save(CKtvVariant()); }
