/*
 * Turns a status change into calls on the seat that is passed in. The derived states build Enter
 * and Exit from these helpers, and the helpers forward to the seat container or to the current set
 * of display objects. No pointer to the seat is kept between calls, so one state object carries
 * nothing over from one seat to another. FadeOut and FadeIn are a matched pair over the same three
 * properties, so a state that dims a seat on Enter has to brighten it on Exit.
 */
#include "pokerlib/table/seats/CKtvPokerTablePlayerStateBase.h"

#include "framework/app/CBoss.h"
#include "framework/assets/CLangLocalizer.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/displayobj/images/CImage.h"
#include "pokerlib/table/seats/CKtvPokerTablePlayerContainer.h"

namespace ktvpokerlib {

namespace {

constexpr int64_t kFadeMs = 200;
constexpr int32_t kTargetFadeableGroup = 1;

} // namespace

// Empty by default, so a derived state overrides just the side it needs; the in-play state, for
// one, has no Exit.
void CKtvPokerTablePlayerStateBase::Enter(CKtvPokerTablePlayerContainer*) {}

void CKtvPokerTablePlayerStateBase::Exit(CKtvPokerTablePlayerContainer*) {}

std::shared_ptr<libzarn::IDisplayObject> CKtvPokerTablePlayerStateBase::GetDisplayGroup(
    CKtvPokerTablePlayerContainer* pSeat)
{
    // Null without a seat, so a caller that tests the returned group has also tested the seat.
    return pSeat ? pSeat->GetDisplayGroup() : nullptr;
}

void CKtvPokerTablePlayerStateBase::TweenDisplayGroupProperty(CKtvPokerTablePlayerContainer* pSeat,
                                                              const TKtvString<char>& strName,
                                                              const CKtvVariant& value, int64_t nDurationMs,
                                                              bool bRestart, const CKtvVariant& endProperties,
                                                              int32_t nTarget)
{
    if (pSeat)
        pSeat->TweenDisplayGroupProperty(strName, value, nDurationMs, bRestart, endProperties, nTarget);
}

void CKtvPokerTablePlayerStateBase::TweenAvatarProperty(CKtvPokerTablePlayerContainer* pSeat,
                                                        const TKtvString<char>& strName, const CKtvVariant& value,
                                                        int64_t nDurationMs, bool bRestart)
{
    if (pSeat)
        pSeat->TweenAvatarProperty(strName, value, nDurationMs, bRestart);
}

void CKtvPokerTablePlayerStateBase::ShowSitOutTurnModeIcon(CKtvPokerTablePlayerContainer* pSeat, bool bShow)
{
    if (!pSeat)
        return;
    // The objects set can be absent, and a set can lack the icon, so both are tested before use.
    if (const auto* pSet = pSeat->GetCurrentObjectsSet(); pSet && pSet->m_spSitOutIcon)
        pSet->m_spSitOutIcon->SetVisible(bShow);
}

void CKtvPokerTablePlayerStateBase::HideFoldedCards(CKtvPokerTablePlayerContainer* pSeat)
{
    if (!pSeat)
        return;
    // Hides the images without removing them; their textures and places stay for the next time
    // they are shown.
    if (const auto* pSet = pSeat->GetCurrentObjectsSet())
        for (const auto& spImage : pSet->m_vecFoldedCardImages)
            if (spImage)
                spImage->SetVisible(false);
}

void CKtvPokerTablePlayerStateBase::SetActionStatusText(CKtvPokerTablePlayerContainer* pSeat,
                                                        const TKtvString<char>& strText)
{
    if (pSeat)
        pSeat->SetActionStatusText(strText);
}

void CKtvPokerTablePlayerStateBase::HideHUDElements(CKtvPokerTablePlayerContainer* pSeat)
{
    if (pSeat)
        pSeat->ShowHUDElements(false);
}

void CKtvPokerTablePlayerStateBase::FadeOut(CKtvPokerTablePlayerContainer* pSeat)
{
    // The container's own fadeable group is tweened here, not its root, whose alpha belongs to the
    // fades of the empty seat.
    TweenDisplayGroupProperty(pSeat, "alpha", CKtvVariant(0.7f), kFadeMs, true, CKtvVariant(), kTargetFadeableGroup);
    // Of the two avatar tweens the first passes true for bRestart and the second false; keep that
    // order when changing them.
    TweenAvatarProperty(pSeat, "blur", CKtvVariant(15.0f), kFadeMs, true);
    TweenAvatarProperty(pSeat, "alpha", CKtvVariant(0.5f), kFadeMs, false);
}

void CKtvPokerTablePlayerStateBase::FadeIn(CKtvPokerTablePlayerContainer* pSeat)
{
    // Mirrors FadeOut property by property; one that is added there and not here would stay dimmed
    // after the state is left.
    TweenDisplayGroupProperty(pSeat, "alpha", CKtvVariant(1.0f), kFadeMs, true, CKtvVariant(), kTargetFadeableGroup);
    TweenAvatarProperty(pSeat, "blur", CKtvVariant(0.0f), kFadeMs, true);
    TweenAvatarProperty(pSeat, "alpha", CKtvVariant(1.0f), kFadeMs, false);
}

TKtvString<char> CKtvPokerTablePlayerStateBase::LanguageText(const char* pszKey)
{
    libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance();
    libzarn::CLangLocalizer* pLocalizer =
        pBoss ? pBoss->GetLangLocalizer(libzarn::CBoss::DEFAULT_LANGUAGE_LOCALIZER_ID) : nullptr;
    // Without an application object or a localizer the text is empty, so the status line is
    // blanked instead of showing the key.
    return pLocalizer ? pLocalizer->GetText(pszKey, false) : TKtvString<char>();
}

} // namespace ktvpokerlib
