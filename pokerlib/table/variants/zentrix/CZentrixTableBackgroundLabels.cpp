/*
 * Keeps the prize texts and their colour as state and writes them into the perspective text fields
 * of the current stage. Create remembers the container's id, and AssignObjects uses it to find the
 * container and its texts on each stage, caching them in one set per stage. SetColor and SetLabels
 * store their values before applying them, which lets OnOrientationChanged repeat the work on a
 * new set. Visibility is switched on the container, while single texts are hidden or shown by
 * their content.
 */
#include "pokerlib/table/variants/zentrix/CZentrixTableBackgroundLabels.h"

#include <string>

#include "framework/displayobj/IDisplayObject.h"
#include "framework/displayobj/scene3d/CPerspectiveTextField.h"
#include "framework/stage/IStage.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"
#include "shared/variant/CKtvObject.h"

namespace ktvpokerlib {

namespace {

void SetTextShown(const CZentrixTableBackgroundLabels::Text& spText, const TKtvString<char>& strText)
{
    if (!spText)
        return;
    // Visibility is decided anew on each call, so a text hidden for an empty string returns with
    // the next string that has content.
    spText->SetText(strText);
    spText->SetVisible(!strText.empty());
}

void Hide(const CZentrixTableBackgroundLabels::Text& spText)
{
    if (spText)
        spText->SetVisible(false);
}

} // namespace

CZentrixTableBackgroundLabels::CZentrixTableBackgroundLabels() : m_textColor(0xFF000000u) {}

CZentrixTableBackgroundLabels::~CZentrixTableBackgroundLabels() = default;

bool CZentrixTableBackgroundLabels::Create(const std::shared_ptr<libzarn::IDisplayObject>& spContainer,
                                           CKtvObject* pDefinitions)
{
    const char* pszId = spContainer ? spContainer->GetID() : nullptr;
    if (!spContainer || !spContainer->GetStage() || !pszId || !*pszId)
        return false;
    // Kept because the container of another stage is a different object, found again only by this
    // id.
    m_strContainerId = pszId;
    CKtvVariant variables;
    // The opacity stays at -1 unless a number is found, and ApplyColor takes a negative value as
    // not given.
    if (pDefinitions && pDefinitions->GetParameter("variables", variables)) {
        if (const CKtvVariant* p = dbread::Find(variables, "backgroundPrizeCountOpacity"); dbread::IsNumber(p))
            m_fPrizeCountOpacity = static_cast<float>(dbread::Double(p));
    }
    // Hidden here directly, because Show(false) returns early while m_bVisible is already false.
    spContainer->SetVisible(false);
    m_bVisible = false;
    m_pStage = spContainer->GetStage();
    AssignObjects(m_pStage);
    return true;
}

bool CZentrixTableBackgroundLabels::Show(bool bShow)
{
    if (bShow == m_bVisible || !m_pStage)
        return false;
    CKtvStageLock lock(m_pStage);
    if (bShow) {
        AssignObjects(m_pStage);
        // An empty hook in this class; an override runs with the set bound but before the
        // container is made visible.
        OnStageResizedNotify();
    }
    if (m_pCurrentSet && m_pCurrentSet->container)
        m_pCurrentSet->container->SetVisible(bShow);
    m_bVisible = bShow;
    return true;
}

void CZentrixTableBackgroundLabels::OnOrientationChanged(libzarn::IDevice::eDeviceOrientation, libzarn::IStage* pStage)
{
    m_pStage = pStage;
    if (!m_pStage || !m_bVisible)
        return;
    CKtvStageLock lock(m_pStage);
    // Binding comes first because ApplyColor and ApplyLabels write to the current set. The
    // container is shown last, once its texts are complete.
    AssignObjects(m_pStage);
    ApplyColor();
    ApplyLabels();
    OnStageResizedNotify();
    if (m_pCurrentSet && m_pCurrentSet->container)
        m_pCurrentSet->container->SetVisible(true);
}

void CZentrixTableBackgroundLabels::SetColor(const libzarn::SColor& color)
{
    CKtvStageLock lock(m_pStage);
    m_textColor = color;
    ApplyColor();
}

void CZentrixTableBackgroundLabels::SetLabels(const TKtvString<char>& strMain, const TKtvString<char>& strSub,
                                              const TKtvString<char>& strPrizeCount, bool bTicketPrize)
{
    CKtvStageLock lock(m_pStage);
    m_strMain = strMain;
    m_strSub = strSub;
    m_strPrizeCount = strPrizeCount;
    // Stored along with the texts because it decides which of two objects carries strMain;
    // ApplyLabels needs all four values together.
    m_bTicketPrize = bTicketPrize;
    ApplyLabels();
}

void CZentrixTableBackgroundLabels::ApplyColor()
{
    if (!m_pCurrentSet)
        return;
    for (const Text& spText : {m_pCurrentSet->mainText, m_pCurrentSet->subText, m_pCurrentSet->mainTicketText,
                               m_pCurrentSet->prizeCountText}) {
        if (spText)
            spText->SetFontColor(m_textColor);
    }
    // Zero counts as a given opacity and is applied: 0.4 sets alpha 0.4, 0 sets alpha 0, and -1
    // leaves the alpha alone.
    if (m_pCurrentSet->prizeCountText && m_fPrizeCountOpacity >= 0.0f)
        m_pCurrentSet->prizeCountText->SetAlpha(m_fPrizeCountOpacity);
}

void CZentrixTableBackgroundLabels::ApplyLabels()
{
    if (!m_pCurrentSet)
        return;
    const __SDisplayObjectsSet__& set = *m_pCurrentSet;
    // Both branches touch both objects, so a change of prize kind leaves no old text behind. With
    // a ticket prize and the main text "A", mainText is hidden and mainTicketText shows "A";
    // without one it is the other way round.
    if (m_bTicketPrize) {
        Hide(set.mainText);
        SetTextShown(set.mainTicketText, m_strMain);
    } else {
        SetTextShown(set.mainText, m_strMain);
        Hide(set.mainTicketText);
    }
    SetTextShown(set.subText, m_strSub);
    SetTextShown(set.prizeCountText, m_strPrizeCount);
}

void CZentrixTableBackgroundLabels::AssignObjects(libzarn::IStage* pStage)
{
    if (!pStage)
        return;
    std::unique_ptr<__SDisplayObjectsSet__>& upSet = m_mapDisplayObjectsSets[pStage];
    if (!upSet)
        upSet = std::make_unique<__SDisplayObjectsSet__>();
    __SDisplayObjectsSet__& set = *upSet;
    // The container marks the set as bound. If it is missing, all four texts stay null and the
    // next call searches again.
    if (!set.container) {
        set.container = pStage->GetDisplayObjectPtr(std::string(m_strContainerId.c_str()));
        auto text = [&](const char* pszName) {
            // The search is given the container as its second argument. An object of another type
            // becomes null through the cast, and the apply methods skip null texts.
            return set.container ? std::dynamic_pointer_cast<libzarn::CPerspectiveTextField>(
                                       pStage->GetDisplayObjectPtr(TKtvString<char>(pszName), set.container.get()))
                                 : nullptr;
        };
        set.mainText = text("table_background_main_text");
        set.subText = text("table_background_sub_text");
        set.mainTicketText = text("table_background_main_ticket_text");
        set.prizeCountText = text("table_background_prizescount_text");
    }
    m_pCurrentSet = &set;
}

} // namespace ktvpokerlib
