// The prize-drop win popup: the tier lists from the theme and the definitions, the icon and description set up,
// the appear animation, the notices of its visibility (posted after the lock is released) and the orientation.

#include "pokerlib/table/promotions/CKtvPrizeDropPromoTableWinPopup.h"

#include "framework/app/CBoss.h"
#include "framework/app/FrameworkMessageIds.h"
#include "framework/assets/CLangLocalizer.h"
#include "framework/displayobj/DisplayObjectInterfaces.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/displayobj/animations/IAnimation.h"
#include "framework/displayobj/images/CImage.h"
#include "framework/displayobj/text/CTextField.h"
#include "framework/stage/IStage.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/services/themes/IKtvAppGlobalThemeService.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"
#include "pokerlib/utils/CKtvPokerLibHelpersCollection.h"
#include "shared/text/KtvStringUtils.h"
#include "shared/variant/CKtvObject.h"

namespace ktvpokerlib {

// Both helpers may come back null here (the localizer when there is no CBoss instance), so later
// code checks each one before using it.
CKtvPrizeDropPromoTableWinPopup::CKtvPrizeDropPromoTableWinPopup()
    : m_pThemeService(CKtvPokerLibHelpersCollection::GetAppGlobalThemeService())
{
    libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance();
    m_pLocalizer = pBoss ? pBoss->GetLangLocalizer(nullptr) : nullptr;
}

// Each list pointer stays null until a vector has been found and then aims at the popup's own
// member, so it doubles as the mark that the list is configured.
void CKtvPrizeDropPromoTableWinPopup::ReadConfiguration()
{
    CKtvVariant* pTextures = nullptr;
    if (m_pThemeService && m_pThemeService->GetActiveThemeCustomProperty("prizeDropCPViewTierIconTextureIds", pTextures) &&
        dbread::IsVector(pTextures)) {
        m_varTierIconTextures.CopyFrom(*pTextures);
        m_pTierIconTextures = &m_varTierIconTextures;
    }
    CKtvVariant configuration;
    // The textures read above stay in force when the colour configuration is missing.
    if (!m_pDefinitions->GetParameter("prizeDropPromoConfiguration", configuration))
        return;
    if (const CKtvVariant* pColors = dbread::Find(configuration, "tierIconColors"); dbread::IsVector(pColors)) {
        m_varTierIconColors.CopyFrom(*pColors);
        m_pTierIconColors = &m_varTierIconColors;
    }
}

// Call it before Show(true): Show returns at once for a popup that is already visible, so it would
// not draw the new values.
void CKtvPrizeDropPromoTableWinPopup::SetPrizeAndTier(const Str& strPrize, int32_t nTier)
{
    m_strPrize = strPrize;
    m_nTier = nTier;
}

const CKtvVariant* CKtvPrizeDropPromoTableWinPopup::TierEntry(const CKtvVariant* pList, int32_t nTier)
{
    // For a list of three, tiers 0 to 2 give an entry while -1 and 3 give null. The entry itself
    // can also be a null pointer, which callers have to expect.
    if (!dbread::IsVector(pList) || nTier < 0 || static_cast<size_t>(nTier) >= pList->GetSize())
        return nullptr;
    return pList->AsVector()[static_cast<size_t>(nTier)].get();
}

libzarn::IAnimation* CKtvPrizeDropPromoTableWinPopup::AppearAnimation() const
{
    // The indices 0, 1 and 2 given to Object follow the order of ObjectSuffixes.
    libzarn::IDisplayObject* pObject = Object(0);
    return pObject ? static_cast<libzarn::IAnimation*>(pObject->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_ANIMATION))
                   : nullptr;
}

void CKtvPrizeDropPromoTableWinPopup::SetupUIElements()
{
    if (!m_pCurrentSet)
        return;
    if (auto* pIcon = dynamic_cast<libzarn::CImage*>(Object(1))) {
        // A texture list rules out the colours even when it has no usable entry for the tier: with
        // two textures, tier 2 leaves the icon as it is and the colour list is not consulted.
        if (m_pTierIconTextures) {
            const CKtvVariant* pTexture = TierEntry(m_pTierIconTextures, m_nTier);
            if (pTexture && pTexture->GetType() == CKtvVariant::Type::STRING)
                pIcon->SetTexture(std::string(pTexture->AsString().c_str()));
        } else if (const CKtvVariant* pColor = TierEntry(m_pTierIconColors, m_nTier); dbread::IsNumber(pColor)) {
            pIcon->SetColor(libzarn::SColor(static_cast<uint32_t>(dbread::UInt64(pColor))));
        }
    }
    if (auto* pText = dynamic_cast<libzarn::CTextField*>(Object(2))) {
        // Without a localizer the key itself serves as the pattern.
        const Str strPattern = m_pLocalizer ? m_pLocalizer->GetText(DESCRIPTION_KEY, true) : Str(DESCRIPTION_KEY);
        // The prize is an argument of the text, never a pattern of its own.
        pText->SetText(FormatStringWithTags(strPattern.c_str(), m_strPrize.c_str()));
    }
}

bool CKtvPrizeDropPromoTableWinPopup::Show(bool bShow)
{
    if (bShow == m_bVisible || !m_pStage)
        return false;
    {
        CKtvStageLock lock(m_pStage);
        if (bShow) {
            // Failure leaves before m_bVisible changes and before the notice, so the popup still
            // counts as hidden and Show(true) can be tried again.
            if (!AssignObjects(m_pStage, CurrentOrientation()))
                return false;
            SetupUIElements();
            if (libzarn::IAnimation* pAppear = AppearAnimation()) {
                pAppear->ShowFrame(0);
                pAppear->Play(true);
            }
        } else if (libzarn::IAnimation* pAppear = AppearAnimation()) {
            // Stopped before the rewind, so that playing on cannot move it off frame 0.
            pAppear->Play(false);
            pAppear->ShowFrame(0);
        }
        // Hiding can happen without a current set; m_bVisible still flips and the hidden notice
        // still goes out.
        if (m_pCurrentSet)
            m_pCurrentSet->spRoot->SetVisible(bShow);
        m_bVisible = bShow;
    }
    m_pStage->PostFrameworkMessage(bShow ? ZRM_KTVPOKERLIB_PRIZE_DROP_PROMO_TABLE_WIN_POPUP_SHOWN
                                         : ZRM_KTVPOKERLIB_PRIZE_DROP_PROMO_TABLE_WIN_POPUP_HIDDEN,
                                   CKtvVariant());
    return true;
}

int CKtvPrizeDropPromoTableWinPopup::OnMessage(libzarn::IDisplayObject* pSender, int nId, const CKtvVariant&)
{
    // Only a visible popup needs its text redone; a hidden one picks up the language in
    // SetupUIElements at the next Show.
    if (m_bVisible && m_pCurrentSet && !pSender && nId == libzarn::ZRM_LANGUAGE_CHANGED) {
        CKtvStageLock lock(m_pStage);
        SetupUIElements();
    }
    return -1;
}

void CKtvPrizeDropPromoTableWinPopup::OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation)
{
    // m_bVisible stays true through the rotation: it tells OnOrientationChanged to bring the popup
    // back, and no hidden notice is posted.
    if (!m_bVisible || !m_pCurrentSet)
        return;
    if (libzarn::IAnimation* pAppear = AppearAnimation()) {
        pAppear->Play(false);
        pAppear->ShowFrame(0);
    }
    m_pCurrentSet->spRoot->SetVisible(false);
}

void CKtvPrizeDropPromoTableWinPopup::OnOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation,
                                                           libzarn::IStage* pStage)
{
    // Taken even while the popup is hidden, so that a later Show works on the current stage.
    if (pStage)
        m_pStage = pStage;
    if (!m_bVisible || !m_pStage)
        return;
    CKtvStageLock lock(m_pStage);
    // m_bVisible remains true on failure, so the next orientation change tries again.
    if (!AssignObjects(m_pStage, static_cast<int>(eOrientation)))
        return;
    SetupUIElements();
    // Rotated, the popup stands as it ended appearing: its last frame, not played again.
    if (libzarn::IAnimation* pAppear = AppearAnimation()) {
        // Frames count from 0: an animation of 30 frames is put on frame 29, an empty one on frame
        // 0.
        const int nFrames = pAppear->GetFrameCount();
        pAppear->ShowFrame(nFrames > 0 ? nFrames - 1 : 0);
    }
    m_pCurrentSet->spRoot->SetVisible(true);
}

} // namespace ktvpokerlib
