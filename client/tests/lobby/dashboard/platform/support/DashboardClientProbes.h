#pragma once
// What the dashboard's whole-client tests read of the running client: whether an object shows with every parent
// up to its stage, a text field's text (of an object or of a row's child), and the widget type that wins a tile
// area now.

#include <string>

#include "client/services/dashboard/IKtvPokerDashboardViewHelperService.h"
#include "client/services/dashboard/IKtvPokerDashboardViewServiceWidgetProvider.h"
#include "framework/displayobj/DisplayObjectInterfaces.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/displayobj/text/ITextField.h"
#include "framework/stage/IStage.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"

namespace ktvclienttest::dashboardprobes {

// Visible with every parent up to the stage; read under the stage's lock.
inline bool ShownOnStage(libzarn::IStage* pStage, const std::string& strId)
{
    pStage->Lock();
    const std::shared_ptr<libzarn::IDisplayObject> spObject = pStage->GetDisplayObjectPtr(strId);
    bool bShown = spObject != nullptr;
    for (libzarn::IDisplayObject* pObject = spObject.get(); bShown && pObject; pObject = pObject->GetParent())
        bShown = pObject->GetVisible();
    pStage->Unlock();
    return bShown;
}

// The object's text when it is a text field, else empty; the caller holds the stage's lock.
inline std::string FieldText(libzarn::IDisplayObject* pObject)
{
    auto* pField = pObject ? static_cast<libzarn::ITextField*>(
                                 pObject->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_TEXT_FIELD))
                           : nullptr;
    return pField ? std::string(pField->GetText()) : "";
}

// The text of the text field of the id; empty when there is none.
inline std::string TextOn(libzarn::IStage* pStage, const std::string& strId)
{
    pStage->Lock();
    const std::string strText = FieldText(pStage->GetDisplayObjectPtr(strId).get());
    pStage->Unlock();
    return strText;
}

// The text of the child of that index of the object of the id (a tile's row), empty when there is none; read under
// the stage's lock.
inline std::string ChildText(libzarn::IStage* pStage, const std::string& strId, int nChild)
{
    pStage->Lock();
    const std::shared_ptr<libzarn::IDisplayObject> spRow = pStage->GetDisplayObjectPtr(strId);
    const std::string strText = FieldText(spRow && nChild < spRow->GetChildrenCount() ? spRow->GetChildAt(nChild).get() : nullptr);
    pStage->Unlock();
    return strText;
}

// The type of the provider that wins the tile area now, 0 for none.
inline int32_t WinnerType(int32_t nArea)
{
    void* pService = nullptr;
    if (!CKtvPokerLibApplicationFactory::QueryKtvPokerLibService(IKtvPokerDashboardViewHelperService::IID, &pService))
        return 0;
    IKtvPokerDashboardViewServiceWidgetProvider* pWinner =
        static_cast<IKtvPokerDashboardViewHelperService*>(pService)->GetActiveWidgetProviderByTileArea(nArea);
    return pWinner ? pWinner->GetWidgetType() : 0;
}

} // namespace ktvclienttest::dashboardprobes
