#pragma once
// Look-ups the promotion providers and items share: an application database table or a library service by
// interface id (null when absent), a text of a definition, and a framework broadcast.

#include <memory>

#include "framework/app/CBoss.h"
#include "framework/window/CWindowsManager.h"
#include "framework/stage/IStage.h"
#include "framework/window/IWindow.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/db/IKtvPokerAppDB.h"

namespace ktvpokerlib::promolookup {

template <class T>
T* AppTable(const char* pszIID)
{
    const std::shared_ptr<IKtvPokerAppDB> spDatabase = CKtvPokerLibApplicationFactory::GetAppDatabase();
    void* pTable = nullptr;
    if (!spDatabase || !spDatabase->QueryAppDBTable(pszIID, &pTable))
        return nullptr;
    return static_cast<T*>(pTable);
}

template <class T>
T* Service(const char* pszIID)
{
    void* pService = nullptr;
    return CKtvPokerLibApplicationFactory::QueryKtvPokerLibService(pszIID, &pService) ? static_cast<T*>(pService)
                                                                                      : nullptr;
}

// The text under the key when it is a text; the out value is untouched otherwise.
inline void TakeText(const CKtvVariant& definition, const char* pszKey, TKtvString<char>& strOut)
{
    const CKtvVariant* pValue = dbread::Find(definition, pszKey);
    if (pValue && pValue->GetType() == CKtvVariant::Type::STRING)
        strOut = pValue->AsString();
}

inline void Broadcast(int nId, const CKtvVariant& payload)
{
    if (libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance())
        pBoss->BroadcastFrameworkMessage(nId, payload);
}

// {"id": id, "active": active}, the payload of the active-status announcement.
inline CKtvVariant ActiveStatusPayload(const TKtvString<char>& strId, bool bActive)
{
    CKtvVariant::VariantMap map;
    map["id"] = std::make_shared<CKtvVariant>(strId);
    map["active"] = std::make_shared<CKtvVariant>(bActive);
    return CKtvVariant(std::move(map));
}

// The root window's primary stage: it outlives every table, so an assets helper's notices always come back.
inline libzarn::IDisplayObject* RootPrimaryStage()
{
    libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance();
    libzarn::CWindowsManager* pWindows = pBoss ? pBoss->GetWindowsManager() : nullptr;
    libzarn::IWindow* pRoot = pWindows ? pWindows->GetRootWindow() : nullptr;
    return pRoot ? pRoot->GetPrimaryStage() : nullptr;
}

} // namespace ktvpokerlib::promolookup
