/*
 * Holds stateless helpers that buy-in popups call at fixed points of their life: TakeContainer
 * while being created, ReadOpeningSettings for an opening's start values, ApplyMoveableAreaOffset
 * for layout and ShowMessageBox for a refusal. Nothing is remembered between calls; results go
 * back through return values and reference parameters.
 */
#include "pokerlib/ui/buyin/CBuyInPopupSteps.h"

#include <algorithm>

#include "framework/displayobj/IDisplayObject.h"
#include "framework/stage/IStage.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/db/tables/settings/IKtvCommonDBUserSettingsTable.h"
#include "pokerlib/table/IKtvPokerAppOneWindowModeManager.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"

namespace ktvpokerlib {

libzarn::IStage* CBuyInPopupSteps::TakeContainer(const std::shared_ptr<libzarn::IDisplayObject>& container,
                                                 TKtvString<char>& strIdOut)
{
    libzarn::IStage* pStage = container ? container->GetStage() : nullptr;
    // Both tests come before any change, so a refused container keeps its visibility and strIdOut
    // its old text.
    if (!pStage || !container->GetID() || !*container->GetID())
        return nullptr;
    strIdOut = container->GetID();
    CKtvStageLock lock(pStage);
    container->SetVisible(false);
    return pStage;
}

void CBuyInPopupSteps::ApplyMoveableAreaOffset(libzarn::IDisplayObject* pArea, bool bWithAvatar)
{
    if (!pArea)
        return;
    // The tag maps each entry name to a set of properties, which is applied to the area as a
    // whole; without the entry the area stays where it is.
    if (const CKtvVariant* pEntry =
            dbread::Find(pArea->GetTag(), bWithAvatar ? "withAvatarSelection" : "withoutAvatarSelection"))
        pArea->SetPropertiesAsVariant(*pEntry);
}

int32_t CBuyInPopupSteps::ReadOpeningSettings(IKtvCommonDBUserSettingsTable* pSettings, const char* pszTablesKey,
                                              bool bLobby, bool& bShowBalanceInOut)
{
    int32_t nTables = 1;
    CKtvVariant value;
    // A stored value that is not a scalar counts as not stored, so the caller's default survives.
    if (pSettings && pSettings->GetValue("showBalance", value) && dbread::IsScalar(&value))
        bShowBalanceInOut = dbread::Bool(&value, bShowBalanceInOut);
    // Outside the lobby layout the stored count is not even read and the result is 1.
    if (bLobby && pSettings && pSettings->GetValue(pszTablesKey, value) && dbread::IsNumber(&value))
        nTables = dbread::Int(&value, 1);
    // A stored count of 0 or less still joins one table.
    return std::max(1, nTables);
}

void CBuyInPopupSteps::ShowMessageBox(libzarn::IStage* pStage, const TKtvString<char>& strText, int nShowBoxId)
{
    if (auto spManager = CKtvPokerLibApplicationFactory::GetAppOneWindowModeManager()) {
        IKtvPokerAppOneWindowModeManager::SModalMessageBoxShowData box;
        box.strText = strText;
        box.nButtons = 1;
        spManager->ShowModalMessageBox(box);
        // Returning here keeps the same text from also being posted to the stage.
        return;
    }
    CKtvVariant payload;
    payload.AddToMap("text", strText);
    payload.AddToMap("buttons", 1u);
    pStage->PostFrameworkMessage(nShowBoxId, payload);
}

} // namespace ktvpokerlib
