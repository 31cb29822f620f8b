// The advanced break popup's pages: the configured sub-pages, their select buttons and highlight, the page
// switch's adapter (a page is made once; one that cannot be made is not tried again) and the popup's messages.

#include "pokerlib/table/tournament/CKtvPokerMttBreakAdvancedPopup.h"

#include <algorithm>

#include "framework/app/FrameworkMessageIds.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/displayobj/controls/CButton.h"
#include "framework/displayobj/pages/CPageSwitch.h"
#include "framework/displayobj/text/ITextField.h"
#include "framework/stage/IStage.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/table/tournament/IKtvPokerMttBreakAdvancedPopupPage.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"
#include "pokerlib/ui/status/CKtvClockTextControl.h"
#include "pokerlib/utils/CKtvPokerLibHelpersCollection.h"

namespace ktvpokerlib {

namespace {

// Turns the configured list into sub-pages and serves them to the page switch. SetupAvailablePages
// fills m_vecSubPages once, and SetupButtons gives the stage's buttons their textures from it.
// When the switch asks the adapter for a page, PageContainer finds or creates it, passes it fresh
// show parameters and returns its container. OnMessage closes the loop: clicks and completed page
// changes update the highlight, the current index and the info text, in that order, and timer
// messages drive the counter. Text settings that are missing or not strings are read as empty.
TKtvString<char> StringOf(const CKtvVariant* pValue)
{
    return pValue && pValue->GetType() == CKtvVariant::Type::STRING ? pValue->AsString() : TKtvString<char>();
}

} // namespace

void CKtvPokerMttBreakAdvancedPopup::SetupAvailablePages()
{
    if (m_bSubPagesBuilt)
        return;
    // Set before any check, so the availability filters are evaluated once and a list that came
    // out empty is not tried again.
    m_bSubPagesBuilt = true;
    if (!m_bHasSupportedPages)
        return;
    const CKtvVariant::VariantVector& vecEntries = m_varSupportedPages.AsVector();
    // Counts configured entries, not accepted ones: those beyond the first 64 are ignored even if
    // earlier ones are filtered out.
    const size_t nEntries = std::min(vecEntries.size(), MAX_PAGES);
    for (size_t i = 0; i < nEntries; ++i) {
        const CKtvVariant* pEntry = vecEntries[i].get();
        if (!dbread::IsMap(pEntry))
            continue;
        // An entry without a filter is available.
        if (const CKtvVariant* pFilter = dbread::Find(*pEntry, "availabilityFilter");
            pFilter && !CKtvPokerLibHelpersCollection::IsPassedAvailabilityFilter(*pFilter, true))
            continue;
        const CKtvVariant* pKind = dbread::Find(*pEntry, "pageUniqueLook");
        // The kind is what PositionOfKind searches for and a subclass can use to choose the page
        // class, so an entry without a numeric one is dropped.
        if (!dbread::IsNumber(pKind))
            continue;
        __SSubPageData__ record;
        record.nKind = static_cast<int32_t>(std::clamp<int64_t>(dbread::Int64(pKind), INT32_MIN, INT32_MAX));
        record.nPosition = static_cast<int32_t>(i);
        record.strInfoTextLangId = StringOf(dbread::Find(*pEntry, "infoTextLangid"));
        if (const CKtvVariant* pCreation = dbread::Find(*pEntry, "pageCreationData"))
            record.creationParams = *pCreation;
        if (const CKtvVariant* pShowData = dbread::Find(*pEntry, "pageShowData"))
            record.showParams = *pShowData;
        // A pointer into the configured list, which stays in m_varSupportedPages for as long as
        // the records do.
        record.pSelectButtonProperties = dbread::Find(*pEntry, "selectPageButtonProperties");
        m_vecSubPages.push_back(std::move(record));
    }
}

// Runs at every opening and again for a new stage, whose buttons are different objects. It leaves
// the shown buttons deselected, so the caller must set the highlight afterwards.
void CKtvPokerMttBreakAdvancedPopup::SetupButtons()
{
    if (!m_pSet)
        return;
    m_pSet->vecShownSelectPageButtons.clear();
    for (size_t i = 0; i < m_pSet->vecSelectPageButtons.size(); ++i) {
        libzarn::CButton* pButton = m_pSet->vecSelectPageButtons[i];
        const CKtvVariant* pProperties = i < m_vecSubPages.size() ? m_vecSubPages[i].pSelectButtonProperties : nullptr;
        const TKtvString<char> strNormal = pProperties ? StringOf(dbread::Find(*pProperties, "textureNormal"))
                                                       : TKtvString<char>();
        // Covers a button with no matching sub-page, one without properties and one without a
        // normal texture: with 5 buttons and 3 sub-pages, the last 2 are hidden here.
        if (strNormal.empty()) {
            pButton->SetVisible(false);
            continue;
        }
        pButton->SetUpStateTexture(strNormal);
        // Optional: without a highlight texture, the selected state keeps the texture it had.
        if (const TKtvString<char> strHighlight = StringOf(dbread::Find(*pProperties, "textureHighlight"));
            !strHighlight.empty())
            pButton->SetUpSelectedStateTexture(strHighlight);
        pButton->SetSelectedState(false);
        pButton->SetVisible(true);
        m_pSet->vecShownSelectPageButtons.push_back(pButton);
    }
    // A single button offers no choice, so its container appears from two shown buttons on.
    if (m_pSet->pContainerPageButtons)
        m_pSet->pContainerPageButtons->SetVisible(m_pSet->vecShownSelectPageButtons.size() > 1);
}

void CKtvPokerMttBreakAdvancedPopup::SetButtonHighlightState(int nIndex, bool bState)
{
    // Accepts an index outside the list, such as the -1 of m_nCurrentIndex before a page is
    // chosen, and does nothing.
    if (!m_pSet || nIndex < 0 || static_cast<size_t>(nIndex) >= m_pSet->vecShownSelectPageButtons.size())
        return;
    m_pSet->vecShownSelectPageButtons[static_cast<size_t>(nIndex)]->SetSelectedState(bState);
}

// Must run before m_nCurrentIndex is changed, because it takes the button to deselect from there.
// Called after the assignment, it would see equal indexes and return.
void CKtvPokerMttBreakAdvancedPopup::UpdateButtonsHighlightStates(int nIndex)
{
    if (nIndex == m_nCurrentIndex)
        return;
    SetButtonHighlightState(m_nCurrentIndex, false);
    SetButtonHighlightState(nIndex, true);
}

void CKtvPokerMttBreakAdvancedPopup::SelectPage(int nIndex)
{
    // An index without a page is ignored, so the switch keeps its selection.
    if (m_pSet && m_pSet->pPageSwitch && nIndex >= 0 && nIndex < GetPagesCount())
        m_pSet->pPageSwitch->SetSelectedPageIndex(nIndex);
}

void CKtvPokerMttBreakAdvancedPopup::ShowInfoText(int nIndex)
{
    if (!m_pSet || !m_pSet->pInfoText)
        return;
    // Also false for index -1, which hides the text when no page is current.
    const bool bText = nIndex >= 0 && nIndex < GetPagesCount() &&
                       !m_vecSubPages[static_cast<size_t>(nIndex)].strInfoTextLangId.empty();
    if (bText)
        m_pSet->pInfoText->SetTextLangId(m_vecSubPages[static_cast<size_t>(nIndex)].strInfoTextLangId);
    m_pSet->pInfoTextObject->SetVisible(bText);
}

libzarn::IDisplayObject* CKtvPokerMttBreakAdvancedPopup::GetPagesParent() const
{
    if (!m_pSet)
        return nullptr;
    // Pages go into the page switch if the stage has one, otherwise straight into the root.
    return m_pSet->pPageSwitch ? static_cast<libzarn::IDisplayObject*>(m_pSet->pPageSwitch) : m_pSet->pRoot;
}

// Translates a page index into a place in m_vecPages, which is ordered by creation; null means the
// page has not been made.
IKtvPokerMttBreakAdvancedPopupPage* CKtvPokerMttBreakAdvancedPopup::PageFor(int nIndex) const
{
    for (size_t i = 0; i < m_vecPageIndexes.size(); ++i)
        if (m_vecPageIndexes[i] == nIndex)
            return m_vecPages[i].get();
    return nullptr;
}

// Creates the page on the first request and reuses it later, so a page keeps its state when the
// user switches away and back. An empty result means a bad index, a failed creation or a page
// without a container.
std::shared_ptr<libzarn::IDisplayObject> CKtvPokerMttBreakAdvancedPopup::PageContainer(int nIndex)
{
    if (nIndex < 0 || nIndex >= GetPagesCount())
        return {};
    const __SSubPageData__& record = m_vecSubPages[static_cast<size_t>(nIndex)];
    IKtvPokerMttBreakAdvancedPopupPage* pPage = PageFor(nIndex);
    if (!pPage) {
        if (std::find(m_vecFailedPageIndexes.begin(), m_vecFailedPageIndexes.end(), nIndex) !=
            m_vecFailedPageIndexes.end())
            return {};
        pPage = CreateNewSubPageInstance(record);
        if (!pPage) {
            // Remembered so that repeated requests from the switch do not call the subclass again
            // for the same index.
            m_vecFailedPageIndexes.push_back(nIndex);
            return {};
        }
        // Ownership passes to the popup here. The index is added right after, to keep both lists
        // in step.
        m_vecPages.emplace_back(pPage);
        m_vecPageIndexes.push_back(nIndex);
    }
    // Works on a local variant, which the hook may change before the page receives it; this is
    // repeated for each request, also for a page that already exists.
    CKtvVariant params = record.showParams;
    SetupPageShowParamsBeforePageShow(record, params);
    pPage->SetShowParams(params);
    pPage->Show(true);
    libzarn::IDisplayObject* pContainer = pPage->GetPageContainerDispObject();
    // The switch needs a shared pointer, so it is obtained from the object itself rather than by
    // wrapping the raw pointer, which would create a second owner.
    return pContainer ? pContainer->GetSelfDisplayObjectPtr() : nullptr;
}

void CKtvPokerMttBreakAdvancedPopup::DetachPageAt(int nIndex)
{
    // While the orientation changes, the adapter is removed just for the move to the new stage, so
    // the page is not told to hide.
    if (nIndex < 0 || m_bOrientationChanging || nIndex >= GetPagesCount())
        return;
    // The page is hidden but kept in m_vecPages for the next request.
    if (IKtvPokerMttBreakAdvancedPopupPage* pPage = PageFor(nIndex))
        pPage->Show(false);
}

int CKtvPokerMttBreakAdvancedPopup::CPageSwitchAdapter::GetPagesCount()
{
    return m_pPopup ? m_pPopup->GetPagesCount() : 0;
}

std::shared_ptr<libzarn::IDisplayObject> CKtvPokerMttBreakAdvancedPopup::CPageSwitchAdapter::GetPageContainerInstance(
    int index)
{
    return m_pPopup ? m_pPopup->PageContainer(index) : nullptr;
}

void CKtvPokerMttBreakAdvancedPopup::CPageSwitchAdapter::DetachPage(int index,
                                                                    const std::shared_ptr<libzarn::IDisplayObject>&)
{
    if (m_pPopup)
        m_pPopup->DetachPageAt(index);
}

// The clock sees each message first and its result is ignored. Then the popup handles its own
// messages while shown, and what is left goes to the pages until one consumes it.
int CKtvPokerMttBreakAdvancedPopup::OnMessage(libzarn::IDisplayObject* pSender, int nId, const CKtvVariant& data)
{
    if (m_spClock)
        m_spClock->OnMessage(pSender, nId, data);
    // Requiring a sender also means that a missing switch, exit button or root, held as null,
    // cannot match in the comparisons below.
    if (m_pStage && m_pSet && pSender && m_bShown) {
        if (nId == libzarn::ZRM_PAGE_CHANGE_COMPLETED && pSender == static_cast<libzarn::IDisplayObject*>(m_pSet->pPageSwitch)) {
            CKtvStageLock lock(m_pStage);
            // The index comes with the message: one that names no page means none is current.
            const int64_t nPayload = dbread::IsNumber(&data) ? dbread::Int64(&data) : -1;
            const int nIndex = nPayload >= 0 && nPayload < GetPagesCount() ? static_cast<int>(nPayload) : -1;
            // After a click the current index may already equal this one; the call then changes
            // nothing and the steps below just repeat the same values.
            UpdateButtonsHighlightStates(nIndex);
            m_nCurrentIndex = nIndex;
            ShowInfoText(nIndex);
            return MESSAGE_CONSUMED;
        }
        if (nId == libzarn::ZRM_LCLICK_END) {
            if (pSender == m_pSet->pExitButton) {
                Show(false);
                return MESSAGE_CONSUMED;
            }
            const auto& vecShown = m_pSet->vecShownSelectPageButtons;
            const auto it = std::find(vecShown.begin(), vecShown.end(), pSender);
            if (it != vecShown.end()) {
                const int nIndex = static_cast<int>(it - vecShown.begin());
                CKtvStageLock lock(m_pStage);
                UpdateButtonsHighlightStates(nIndex);
                if (m_pSet->pPageSwitch)
                    SelectPage(nIndex);
                // Set at once rather than when the page change completes, so a second click during
                // the change deselects the right button.
                m_nCurrentIndex = nIndex;
                ShowInfoText(nIndex);
                return MESSAGE_CONSUMED;
            }
        }
        if (nId == libzarn::ZRM_STAGE_TIMER && pSender == m_pSet->pRoot) {
            CKtvStageLock lock(m_pStage);
            OnTimerTick();
            return MESSAGE_CONSUMED;
        }
    }
    // Pages get messages even while the popup is hidden, in order of creation; once one consumes
    // the message, later pages do not see it.
    for (auto& upPage : m_vecPages)
        if (upPage->OnMessage(pSender, nId, data) == MESSAGE_CONSUMED)
            return MESSAGE_CONSUMED;
    return MESSAGE_PASSED_ON;
}

} // namespace ktvpokerlib
