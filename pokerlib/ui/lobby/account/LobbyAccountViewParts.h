#pragma once
// Small helpers the lobby's account views share: tables of the application database by interface id, text
// fields of display objects, and the "showBalance" user setting read with its kind checked.

#include <memory>
#include <string>

#include "framework/app/CBoss.h"
#include "framework/assets/CLangLocalizer.h"
#include "framework/displayobj/DisplayObjectInterfaces.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/displayobj/text/ITextField.h"
#include "framework/stage/IStage.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/db/IKtvPokerAppDB.h"
#include "pokerlib/db/tables/settings/IKtvCommonDBUserSettingsTable.h"
#include "shared/text/TKtvString.h"

namespace ktvpokerlib::lobbyaccount {

template <typename TTable>
TTable* QueryTable(const std::shared_ptr<IKtvPokerAppDB>& spDatabase)
{
    void* pTable = nullptr;
    if (!spDatabase || !spDatabase->QueryAppDBTable(TTable::IID, &pTable))
        return nullptr;
    return static_cast<TTable*>(pTable);
}

inline std::weak_ptr<libzarn::IDisplayObject> FindObject(libzarn::IStage* pStage, const std::string& strId)
{
    return pStage ? pStage->GetDisplayObjectPtr(strId) : nullptr;
}

// Null for a missing object and for one that is not a text field.
inline libzarn::ITextField* AsTextField(const std::shared_ptr<libzarn::IDisplayObject>& spObject)
{
    return spObject ? static_cast<libzarn::ITextField*>(
                          spObject->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_TEXT_FIELD))
                    : nullptr;
}

inline void SetVisible(const std::shared_ptr<libzarn::IDisplayObject>& spObject, bool bVisible)
{
    if (spObject)
        spObject->SetVisible(bVisible);
}

// Whether the bound object is that one; a gone object is none.
inline bool Is(const std::weak_ptr<libzarn::IDisplayObject>& wpObject, const libzarn::IDisplayObject* pObject)
{
    return pObject && wpObject.lock().get() == pObject;
}

// The default language's text of the label; the label itself without a localizer.
inline TKtvString<char> LocalizedLabel(const char* pszLabel)
{
    libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance();
    libzarn::CLangLocalizer* pLocalizer = pBoss ? pBoss->GetLangLocalizer(nullptr) : nullptr;
    return pLocalizer ? pLocalizer->GetText(pszLabel, true) : TKtvString<char>(pszLabel);
}

// True when the setting is missing, not a scalar or the table is absent.
inline bool ReadShowBalance(IKtvCommonDBUserSettingsTable* pSettings, const char* pszKey)
{
    CKtvVariant value;
    if (!pSettings || !pSettings->GetValue(pszKey, value) || !dbread::IsScalar(&value))
        return true;
    return dbread::Bool(&value, true);
}

} // namespace ktvpokerlib::lobbyaccount
