#pragma once

// The look-ups views share: a table of the application database, a library service, a display object's text
// field; each answers null when there is none, and showing or hiding a missing object does nothing.

#include <memory>

#include "framework/displayobj/DisplayObjectInterfaces.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/displayobj/text/ITextField.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/IKtvPokerAppDB.h"

namespace ktvpokerlib::viewlookups {

template <typename TTable>
TTable* QueryTable(const std::shared_ptr<IKtvPokerAppDB>& spDatabase)
{
    void* pTable = nullptr;
    if (!spDatabase || !spDatabase->QueryAppDBTable(TTable::IID, &pTable))
        return nullptr;
    return static_cast<TTable*>(pTable);
}

template <typename TService>
TService* QueryService()
{
    void* pService = nullptr;
    if (!CKtvPokerLibApplicationFactory::QueryKtvPokerLibService(TService::IID, &pService))
        return nullptr;
    return static_cast<TService*>(pService);
}

inline libzarn::ITextField* AsText(libzarn::IDisplayObject* pObject)
{
    return pObject ? static_cast<libzarn::ITextField*>(
                         pObject->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_TEXT_FIELD))
                   : nullptr;
}

inline void SetVisible(libzarn::IDisplayObject* pObject, bool bVisible)
{
    if (pObject)
        pObject->SetVisible(bVisible);
}

} // namespace ktvpokerlib::viewlookups
