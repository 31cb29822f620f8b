/*
 * Fills a prepared group of numbered buttons with a list of choices, lets the user pick one and
 * reports the picked id to the stage. Create keeps the root's id and stage, so it must succeed
 * before Show does anything. Show(true) looks up the objects of the current stage and draws the
 * items. A click on a shown button changes the selection, posts it and closes the popup through
 * Show(false). The setters store their value and redraw while the popup is visible; otherwise the
 * next Show(true) draws it. Found objects are kept in one set per stage, and m_pCurrentSet points
 * to the set in use.
 */
#include "client/lobby/bonusShop/CBonusShopViewFilterSelectorPopup.h"

#include "client/lobby/bonusShop/BonusShopMessageIds.h"
#include "framework/app/CBoss.h"
#include "framework/app/FrameworkMessageIds.h"
#include "framework/assets/CLangLocalizer.h"
#include "framework/displayobj/CDisplayObject.h"
#include "framework/displayobj/text/CTextField.h"
#include "framework/stage/IStage.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"
#include "shared/text/KtvStringUtils.h"
#include "shared/variant/CKtvVariant.h"

namespace dbread = ktvpokerlib::dbread;
using Popup = CBonusShopViewFilterSelectorPopup;

Popup::CBonusShopViewFilterSelectorPopup()
{
    if (libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance())
        m_pLocalizer = pBoss->GetLangLocalizer(libzarn::CBoss::DEFAULT_LANGUAGE_LOCALIZER_ID);
}

Popup::~CBonusShopViewFilterSelectorPopup() = default;

bool Popup::Create(const std::shared_ptr<libzarn::IDisplayObject>& spRoot, CKtvObject* /*pDefinitions*/)
{
    // The id is required because the root and its buttons are later looked up by names built from
    // it. The root object itself is not stored, so each stage can supply its own.
    if (!spRoot || !spRoot->GetStage() || !spRoot->GetID() || !*spRoot->GetID())
        return false;
    m_strPopupId = spRoot->GetID();
    spRoot->SetVisible(false);
    m_pStage = spRoot->GetStage();
    m_bVisible = false;
    return true;
}

bool Popup::Show(bool bShow)
{
    // Repeating the current state returns here, so a second Show(false) posts no second message.
    if (!m_pStage || m_bVisible == bShow)
        return false;
    {
        ktvpokerlib::CKtvStageLock lock(m_pStage);
        if (bShow) {
            // Cleared at each opening, so the value from the last choice stays readable after the
            // popup closes and until it opens again.
            m_llSelectedIdBeforeSubmit = -1;
            // The objects must be found before UpdateButtons runs, since that method works on
            // m_pCurrentSet. The root becomes visible after both, with its labels already filled.
            AssignObjects(m_pStage);
            UpdateButtons();
        }
        if (m_pCurrentSet && m_pCurrentSet->spRoot)
            m_pCurrentSet->spRoot->SetVisible(bShow);
        m_bVisible = bShow;
    }
    // The two message ids are neighbours: hidden is 210326, and showing subtracts 1 to give
    // 210325. The message goes out after the block above has released its stage lock.
    m_pStage->PostFrameworkMessage(talveklobby::GM_KTVPOKER_BONUS_SHOP_FILTER_SELECTOR_POPUP_HIDDEN - (bShow ? 1 : 0),
                                   CKtvVariant());
    return true;
}

void Popup::AssignObjects(libzarn::IStage* pStage)
{
    if (!pStage)
        return;
    __SDisplayObjectsSet__& set = m_sets.Select(pStage);
    m_pCurrentSet = &set;
    // A set with a root is complete and is reused; searching again would append the same buttons a
    // second time. A set whose root was not found stays empty and is tried again on the next call.
    if (set.spRoot)
        return;
    set.spRoot = pStage->GetDisplayObjectPtr(m_strPopupId, m_pParentView);
    if (set.spRoot)
        FindButtons(pStage, set);
}

// Reads the child patterns and colours from the root's tag, then collects buttons by number. The
// three vectors grow together, so index n means the same button in each; a missing background or
// text is stored as null to keep them aligned.
void Popup::FindButtons(libzarn::IStage* pStage, __SDisplayObjectsSet__& set)
{
    const CKtvVariant& tag = set.spRoot->GetTag();
    const TKtvString<char> strBackPattern = dbread::String(dbread::Find(tag, "buttonBackChildPattern"));
    const TKtvString<char> strTextPattern = dbread::String(dbread::Find(tag, "buttonTextChildPattern"));
    // A colour missing from the tag keeps its present value. Both colours belong to the popup and
    // not to the set, so the tag read last decides for all stages.
    m_clrNormalButton = dbread::UInt(dbread::Find(tag, "normalButtonColor"), m_clrNormalButton.m_uARGB);
    m_clrSelectedButton = dbread::UInt(dbread::Find(tag, "selectedButtonColor"), m_clrSelectedButton.m_uARGB);
    // Numbering starts at 0 and ends at the first gap: with Button0, Button1 and Button3 two
    // buttons are used.
    for (int n = 0;; ++n) {
        std::shared_ptr<libzarn::IDisplayObject> spButton =
            pStage->GetDisplayObjectPtr(KtvFormatString("%sButton%d", m_strPopupId.c_str(), n), set.spRoot.get());
        if (!spButton)
            return;
        set.vecBackgrounds.push_back(strBackPattern.empty() ? nullptr
                                     : libzarn::CDisplayObject::GetChildByIndexPattern(spButton.get(), strBackPattern));
        set.vecTexts.push_back(strTextPattern.empty()
                                   ? nullptr
                                   : std::dynamic_pointer_cast<libzarn::CTextField>(
                                         libzarn::CDisplayObject::GetChildByIndexPattern(spButton.get(), strTextPattern)));
        set.vecButtons.push_back(std::move(spButton));
    }
}

void Popup::UpdateButtons()
{
    if (!m_pCurrentSet)
        return;
    // The setters reach this method without a lock, while Show already holds one, so the lock is
    // taken here as well.
    ktvpokerlib::CKtvStageLock lock(m_pStage);
    const __SDisplayObjectsSet__& set = *m_pCurrentSet;
    for (size_t i = 0; i < set.vecButtons.size(); ++i) {
        // Buttons beyond the items are hidden, which keeps the visible ones in an unbroken run
        // from index 0. ShownButtons relies on that. Items beyond the last button are not drawn.
        if (i >= m_vecItems.size()) {
            set.vecButtons[i]->SetVisible(false);
            continue;
        }
        const SItemData& item = m_vecItems[i];
        // A label id wins over the plain text. Without a localizer the id itself is shown.
        TKtvString<char> strLabel =
            item.strLabelId.empty() ? item.strText
                                    : (m_pLocalizer ? m_pLocalizer->GetText(item.strLabelId, false) : item.strLabelId);
        // An item labelled "Turbo" with a count of 3 reads "Turbo (3)".
        if (m_bShowCounterInLabel)
            strLabel += KtvFormatString(" (%lld)", static_cast<long long>(item.llCount));
        if (set.vecTexts[i])
            set.vecTexts[i]->SetText(strLabel);
        // Without a background child the colour goes to the button itself.
        libzarn::IDisplayObject* pColoured = set.vecBackgrounds[i] ? set.vecBackgrounds[i].get() : set.vecButtons[i].get();
        pColoured->SetColor(item.llId == m_llSelectedId ? m_clrSelectedButton : m_clrNormalButton);
        set.vecButtons[i]->SetVisible(true);
    }
}

void Popup::RedrawWhenVisible()
{
    if (m_bVisible)
        UpdateButtons();
}

// Changes the mark without posting a message; a selection message comes from a click alone.
void Popup::SetSelectedItemId(int64_t llId)
{
    if (llId == m_llSelectedId)
        return;
    m_llSelectedId = llId;
    RedrawWhenVisible();
}

// The selected id is not checked against the new items. If none carries it, all the buttons get
// the normal colour.
void Popup::SetItems(const std::vector<SItemData>& vecItems)
{
    m_vecItems = vecItems;
    RedrawWhenVisible();
}

void Popup::SetItems(std::vector<SItemData>&& vecItems)
{
    m_vecItems = std::move(vecItems);
    RedrawWhenVisible();
}

void Popup::SetShowCounterInLabel(bool bShow)
{
    if (bShow == m_bShowCounterInLabel)
        return;
    m_bShowCounterInLabel = bShow;
    RedrawWhenVisible();
}

// Counts visible buttons from index 0 up to the first hidden one, which is the run that
// UpdateButtons leaves.
size_t Popup::ShownButtons() const
{
    if (!m_pCurrentSet)
        return 0;
    size_t n = 0;
    while (n < m_pCurrentSet->vecButtons.size() && m_pCurrentSet->vecButtons[n]->GetVisible())
        ++n;
    return n;
}

int Popup::OnMessage(libzarn::IDisplayObject* pSender, int nMessageId, const CKtvVariant& /*payload*/)
{
    if (!m_bVisible || !m_pCurrentSet)
        return -1;
    // Labels are localized while drawing, so a language change needs a redraw. Returning -1 lets
    // other receivers handle the message too.
    if (nMessageId == libzarn::ZRM_LANGUAGE_CHANGED && !pSender) {
        UpdateButtons();
        return -1;
    }
    if (nMessageId == libzarn::ZRM_LCLICK_END && pSender)
        return OnButtonClicked(pSender);
    return -1;
}

int Popup::OnButtonClicked(libzarn::IDisplayObject* pSender)
{
    const size_t nShown = ShownButtons();
    for (size_t i = 0; i < nShown; ++i) {
        if (m_pCurrentSet->vecButtons[i].get() != pSender)
            continue;
        // Keeps the index valid for m_vecItems, which is a separate list from the buttons.
        if (i >= m_vecItems.size())
            return -1;
        {
            ktvpokerlib::CKtvStageLock lock(m_pStage);
            m_llSelectedIdBeforeSubmit = m_llSelectedId;
            const int64_t llTouched = m_vecItems[i].llId;
            // Touching the selected item again clears the selection unless it is to be kept. With
            // 5 selected, touching 7 gives 7; touching 5 gives -1, or 5 when
            // m_bKeepSelectionOnTouch is set.
            m_llSelectedId = llTouched != m_llSelectedId ? llTouched : (m_bKeepSelectionOnTouch ? llTouched : -1);
            const int nMessage =
                m_nSelectionMessageId > 0 ? m_nSelectionMessageId : talveklobby::GM_KTVPOKER_SDI_ITEM_SELECTED;
            m_pStage->PostFrameworkMessage(nMessage, CKtvVariant(static_cast<long long>(m_llSelectedId)));
        }
        // Closing comes after the selection message is posted, so the choice is posted ahead of
        // the hidden message.
        Show(false);
        return 0;
    }
    return -1;
}

bool Popup::IsTouchIsInsideOneTouchCloseLayerItem(libzarn::IDisplayObject* pPressed)
{
    if (!m_pCurrentSet || !pPressed)
        return false;
    if (pPressed == m_pCurrentSet->spRoot.get())
        return true;
    const size_t nShown = ShownButtons();
    for (size_t i = 0; i < nShown; ++i)
        if (m_pCurrentSet->vecButtons[i].get() == pPressed)
            return true;
    return false;
}

void Popup::OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation /*eOrientation*/)
{
    // m_bVisible stays true although the root is hidden. OnOrientationChanged reads it to decide
    // whether to bring the popup back, and no hidden message is posted in between.
    if (m_bVisible && m_pCurrentSet && m_pCurrentSet->spRoot)
        m_pCurrentSet->spRoot->SetVisible(false);
}

void Popup::OnOrientationChanged(libzarn::IDevice::eDeviceOrientation /*eOrientation*/, libzarn::IStage* pStage)
{
    // Taken over even while hidden, so that the next Show works on the new stage.
    m_pStage = pStage;
    if (!m_bVisible)
        return;
    AssignObjects(pStage);
    if (m_pCurrentSet && m_pCurrentSet->spRoot) {
        UpdateButtons();
        m_pCurrentSet->spRoot->SetVisible(true);
        return;
    }
    // The new stage has no root for the popup, so it closes properly: the flag is reset and the
    // owner gets the hidden message.
    Show(false);
}
