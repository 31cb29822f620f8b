// The predictions view's messages: the player's clicks (close, confirm, error panel, legs, options), the loader's
// and assets manager's notices, the item's answers, the delayed unloading and the logout.

#include "pokerlib/ui/promotions/sportspredictor/CSportsPredictorPromoPredictionsView.h"

#include "framework/app/FrameworkMessageIds.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/stage/IStage.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/services/cachedfiles/CCachedAssetsLoadingHelper.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"
#include "pokerlib/ui/promotions/sportspredictor/SportsPredictorViewObjects.h"

namespace ktvpokerlib {

using namespace sportspredictor;

// The delayed unload and the logout are handled first because they matter while the view is hidden
// too. Everything after them needs a visible view with its objects. Messages with a target are
// clicks and loader notices; those without one come from the item, the assets or the language.
int CSportsPredictorPromoPredictionsView::OnMessage(libzarn::IDisplayObject* pTarget, int nId, const CKtvVariant& payload)
{
    if (nId == ZRM_KTVPOKERLIB_SPORTS_PREDICTOR_PROMO_PREDICTIONS_VIEW_UNLOAD) {
        // Only the view's own call of the last generation, and only while the view stays hidden.
        if (!pTarget || !m_spUnloadCall || !dbread::IsNumber(&payload) || payload.AsInt64() != m_llGeneration)
            return MESSAGE_PASSED_ON;
        // Cleared before unloading, since a set m_spUnloadCall means that an unload is still
        // pending. It is cleared even if the view has been shown again and nothing is unloaded.
        m_spUnloadCall.reset();
        m_pUnloadJuggler = nullptr;
        if (!m_bVisible)
            UnloadTexturesNow();
        return MESSAGE_CONSUMED;
    }
    if (nId == ZRM_KTVPOKERLIB_XMPP_USER_DISCONNECTED) {
        CKtvStageLock lock(m_pStage);
        // A pending unload is called off when the assets are to outlive the logout; otherwise it
        // stays scheduled.
        if (m_bKeepAssetsOnLogout && m_spUnloadCall)
            CancelUnload();
        SelectLeg(0, false, false);
        return MESSAGE_PASSED_ON;
    }
    if (!m_bVisible || !m_pSet)
        return MESSAGE_PASSED_ON;
    return pTarget ? HandleTargetedMessage(pTarget, nId, payload) : HandleItemMessage(nId, payload);
}

// Matches the notice by stage and by the helper's address, so another helper's notice is passed
// on. pTarget is dereferenced, so it must not be null.
bool CSportsPredictorPromoPredictionsView::IsOwnLoaderNotice(libzarn::IDisplayObject* pTarget, int nId,
                                                             const CKtvVariant& payload) const
{
    if (nId != CCachedAssetsLoadingHelper::ZRM_KTVPOKERLIB_CACHED_ASSETS_LOADING_DONE || !m_upLoader)
        return false;
    const bool bOnLoaderStage = pTarget == m_pLoaderStage || pTarget->GetStage() == m_pLoaderStage;
    // The payload's type is tested before it is read as a pointer, and the pointer is compared but
    // never followed.
    return bOnLoaderStage && payload.GetType() == CKtvVariant::Type::VOID_P &&
           payload.AsVoidP() == static_cast<void*>(m_upLoader.get());
}

// Finds the clicked object by comparing pointers with the current set. pTarget is not null here,
// so an object the set lacks cannot match by accident.
int CSportsPredictorPromoPredictionsView::HandleTargetedMessage(libzarn::IDisplayObject* pTarget, int nId,
                                                                const CKtvVariant& payload)
{
    if (IsOwnLoaderNotice(pTarget, nId, payload)) {
        DestroyAssetsLoaderHelper();
        return MESSAGE_CONSUMED;
    }
    if (nId != libzarn::ZRM_LCLICK_END)
        return MESSAGE_PASSED_ON;
    __SDisplayObjectsSet__& set = *m_pSet;
    if (pTarget == set.spButtonClose.get()) {
        Show(false);
        return MESSAGE_CONSUMED;
    }
    // Held until the method returns, so it spans all the branches below; closing was handled
    // before it.
    CKtvStageLock lock(m_pStage);
    if (pTarget == set.spButtonConfirm.get()) {
        Confirm();
        return MESSAGE_CONSUMED;
    }
    if (pTarget == set.spError.get()) {
        SetShown(set.spError, false);
        return MESSAGE_CONSUMED;
    }
    for (size_t n = 0; n < set.vecLegButtons.size(); ++n) {
        if (set.vecLegButtons[n].get() != pTarget)
            continue;
        // A click on the leg already shown is consumed without selecting it again.
        if (static_cast<int32_t>(n) != m_nSelectedLeg)
            SelectLeg(static_cast<int32_t>(n), true, true);
        return MESSAGE_CONSUMED;
    }
    // The two positions found are the event and option numbers SelectPredictionItem expects,
    // because slots are stored in event order and options in option order.
    for (size_t e = 0; e < set.vecEventItems.size(); ++e) {
        const std::vector<__SPredictionItemDisplayObjectsSet__>& vecOptions = set.vecEventItems[e].vecPredictionItems;
        for (size_t o = 0; o < vecOptions.size(); ++o) {
            if (vecOptions[o].spRoot.get() == pTarget) {
                SelectPredictionItem(m_nSelectedLeg, static_cast<int32_t>(e), static_cast<int32_t>(o));
                return MESSAGE_CONSUMED;
            }
        }
    }
    return MESSAGE_PASSED_ON;
}

// Sends the picks of the selected leg as pairs of event and option: picks of -1, 2, -1, 0 become
// (1, 2) and (3, 0).
void CSportsPredictorPromoPredictionsView::Confirm()
{
    // One confirmation at a time: a second click while the answer is awaited sends nothing.
    if (m_nWaitingLeg >= 0 || !m_pItem || !IsExistItemsToConfirm(m_nSelectedLeg))
        return;
    Item::LegPicks vecPairs;
    // Indexing is in range here, as IsExistItemsToConfirm returns false for a leg outside the
    // list.
    const std::vector<int32_t>& vecPicks = m_vecPicks[static_cast<size_t>(m_nSelectedLeg)];
    for (size_t e = 0; e < vecPicks.size(); ++e) {
        if (vecPicks[e] >= 0)
            vecPairs.emplace_back(static_cast<int32_t>(e), vecPicks[e]);
    }
    if (vecPairs.empty())
        return;
    // Comes before the send. If the answer were delivered during the call, setting the wait
    // afterwards would start one that this answer no longer ends.
    SetWaiting(m_nSelectedLeg);
    if (!m_pItem->ConfirmLegPredictions(m_nSelectedLeg, vecPairs)) {
        // Nothing went to the server: no answer will come to end the wait.
        SetWaiting(-1);
        SetShown(m_pSet->spError, true);
    }
}

// A leg number starts the wait and -1 ends it. Ending it leaves m_nConfirmedLeg alone, so the
// handler of a successful answer still knows whose picks to clear.
void CSportsPredictorPromoPredictionsView::SetWaiting(int32_t nLeg)
{
    m_nWaitingLeg = nLeg;
    if (nLeg >= 0)
        m_nConfirmedLeg = nLeg;
    if (m_pSet)
        SetShown(m_pSet->spWaiting, nLeg >= 0);
    // Must follow the change of m_nWaitingLeg, which decides whether the button is enabled.
    UpdateConfirmButton(m_nSelectedLeg);
}

void CSportsPredictorPromoPredictionsView::UpdateConfirmButton(int32_t nLeg)
{
    if (m_pSet && m_pSet->spButtonConfirm)
        m_pSet->spButtonConfirm->SetEnabled(m_nWaitingLeg < 0 && IsExistItemsToConfirm(nLeg));
}

int CSportsPredictorPromoPredictionsView::HandleItemMessage(int nId, const CKtvVariant& payload)
{
    if (nId == libzarn::ZRM_ASSETS_LOAD_COMPLETED || nId == libzarn::ZRM_ASSETS_LOAD_CANCELED) {
        // A transaction id of 0 or less matches nothing, so a notice cannot be taken for the
        // loader's own before it has a transaction.
        if (!m_upLoader || !dbread::IsNumber(&payload) || m_upLoader->GetTransactionId() <= 0 ||
            payload.AsInt64() != m_upLoader->GetTransactionId())
            return MESSAGE_PASSED_ON;
        DestroyAssetsLoaderHelper();
        return MESSAGE_CONSUMED;
    }
    CKtvStageLock lock(m_pStage);
    switch (nId) {
    case libzarn::ZRM_LANGUAGE_CHANGED:
        UpdateLegData(m_nSelectedLeg);
        break;
    case Item::ZRM_KTVPOKERLIB_SPORTS_PREDICTOR_PROMO_UPDATED:
        // The campaign's legs may have come only now: the view opened before them asked for no leg.
        if (ReadLegsCount()) {
            // A selected leg that is gone left its button selected.
            UnselectLegsButtons();
            UpdateLegsSelectorVisibility();
            SelectLeg(m_nSelectedLeg, true, true);
        }
        // An update of the campaign also ends a wait. m_nConfirmedLeg is kept, so a success
        // message arriving later still clears the right leg's picks.
        if (m_nWaitingLeg >= 0 || IsShown(m_pSet->spWaiting)) {
            SetWaiting(-1);
            UpdateLegData(m_nSelectedLeg);
        }
        break;
    case Item::ZRM_KTVPOKERLIB_SPORTS_PREDICTOR_LEG_RECEIVED:
        // Notices for other legs need no redraw, since the slots show the selected leg alone.
        if (dbread::IsNumber(&payload) && payload.AsInt64() == m_nSelectedLeg)
            UpdateLegData(m_nSelectedLeg);
        break;
    case Item::ZRM_KTVPOKERLIB_SPORTS_PREDICTOR_SET_LEG_OK:
        // The picks of the leg that was confirmed are now the server's predictions, whichever leg is shown.
        if (m_nConfirmedLeg >= 0 && static_cast<size_t>(m_nConfirmedLeg) < m_vecPicks.size()) {
            std::vector<int32_t>& vecPicks = m_vecPicks[static_cast<size_t>(m_nConfirmedLeg)];
            // Resets the values but keeps the size, so the positions still match the leg's events.
            vecPicks.assign(vecPicks.size(), -1);
        }
        // Forgotten once used, so a repeated success message clears no newer picks.
        m_nConfirmedLeg = -1;
        SetWaiting(-1);
        UpdateLegData(m_nSelectedLeg);
        break;
    // The picks are kept, and ending the wait enables the button again, so the player can confirm
    // once more.
    case Item::ZRM_KTVPOKERLIB_SPORTS_PREDICTOR_SET_LEG_FAILED:
        SetShown(m_pSet->spError, true);
        SetWaiting(-1);
        break;
    default:
        break;
    }
    // Passed on even when handled, so other receivers can react to the same notice.
    return MESSAGE_PASSED_ON;
}

} // namespace ktvpokerlib
