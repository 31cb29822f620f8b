// The multiplier table's promotion views: creation at their moments and the messages that drive them.

#include "pokerlib/table/variants/zentrix/CZentrixTablePromoViews.h"

#include "framework/displayobj/IDisplayObject.h"
#include "framework/stage/IStage.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/services/promotions/IPromotionProviderItemZentrix21.h"
#include "pokerlib/services/promotions/IPromotionsHelperService.h"
#include "pokerlib/table/variants/zentrix/CZentrix21TableProgressNudge.h"
#include "pokerlib/table/variants/zentrix/CZentrix21TokenWinAnimation.h"
#include "pokerlib/table/variants/zentrix/CZentrixBoostPrizeInfoPopup.h"
#include "pokerlib/table/variants/zentrix/CZentrixBoostPromoTableView.h"
#include "pokerlib/table/variants/zentrix/ZentrixDrawMessageIds.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"
#include "pokerlib/utils/CKtvPokerLibHelpersCollection.h"

namespace ktvpokerlib {

namespace {

IPromotionProviderItemZentrix21* Zentrix21Item()
{
    IPromotionsHelperService* pPromotions = CKtvPokerLibHelpersCollection::GetPromotionsHelperService();
    void* pItem = nullptr;
    // The result comes back as an untyped pointer, so the cast below holds only while the IID
    // asked for belongs to the type cast to. Callers fetch the item anew for each use and do not
    // store it.
    if (!pPromotions || !pPromotions->QueryProviderItem(IPromotionProviderItemZentrix21::IID, false, &pItem))
        return nullptr;
    return static_cast<IPromotionProviderItemZentrix21*>(pItem);
}

} // namespace

CZentrixTablePromoViews::CZentrixTablePromoViews(SHost host) : m_host(std::move(host)) {}

CZentrixTablePromoViews::~CZentrixTablePromoViews() = default;

std::shared_ptr<libzarn::IDisplayObject> CZentrixTablePromoViews::Find(libzarn::IStage* pStage, const char* pszId) const
{
    if (!pStage)
        return nullptr;
    // A lookup given by the host takes precedence; the stage's own search is the fallback.
    return m_host.fnFind ? m_host.fnFind(pStage, pszId) : pStage->GetDisplayObjectPtr(std::string(pszId));
}

template <typename TView>
std::shared_ptr<TView> CZentrixTablePromoViews::CreateView(libzarn::IStage* pStage, const char* pszId,
                                                           int nStageType) const
{
    auto spView = std::make_shared<TView>();
    // A view whose Create fails is neither registered nor returned. The caller's member then stays
    // null, so the next request tries again.
    if (!spView->Create(Find(pStage, pszId), m_host.pDefinitions))
        return nullptr;
    if (m_host.fnRegister)
        m_host.fnRegister(spView, spView, nStageType);
    return spView;
}

bool CZentrixTablePromoViews::BoostPromotionPresent()
{
    IPromotionsHelperService* pPromotions = CKtvPokerLibHelpersCollection::GetPromotionsHelperService();
    return pPromotions && pPromotions->GetPromotionProviderById("zentboost", false) != nullptr;
}

void CZentrixTablePromoViews::SetBoostData(const CKtvVariant& zentboost)
{
    if (zentboost.GetType() != CKtvVariant::Type::MAP)
        return;
    // The two values are read independently, and one that is absent or not a number keeps its
    // earlier value. A map holding only prizeid 3 changes the prize and leaves the animation time
    // as it was.
    if (const CKtvVariant* pTime = dbread::Find(zentboost, "animationtime"); dbread::IsNumber(pTime))
        m_nBoostAnimationTime = dbread::Int(pTime);
    if (const CKtvVariant* pPrize = dbread::Find(zentboost, "prizeid"); dbread::IsNumber(pPrize))
        m_nBoostPrizeId = dbread::Int(pPrize);
}

void CZentrixTablePromoViews::StartTokenWin(const CKtvVariant& request)
{
    libzarn::IStage* pLayout = Stage(STAGE_LAYOUT);
    if (!pLayout)
        return;
    CKtvStageLock lock(pLayout);
    if (!m_spTokenWin)
        m_spTokenWin = CreateView<CZentrix21TokenWinAnimation>(pLayout, "zentrix21TokenWinAnimation", STAGE_LAYOUT);
    // When the view can't be created, the hidden message is posted in its place, so code that
    // waits for the end of the animation still receives it.
    if (m_spTokenWin)
        m_spTokenWin->Start(request);
    else
        pLayout->PostFrameworkMessage(CZentrix21TokenWinAnimation::ZRM_KTVPOKERLIB_ZENTRIX21_TOKEN_WIN_ANIMATION_HIDDEN,
                                      CKtvVariant());
}

void CZentrixTablePromoViews::ShowBoostPopup()
{
    libzarn::IStage* pLayout = Stage(STAGE_LAYOUT);
    // A prize id below 1 means there is no boost prize: 0 opens nothing, 1 opens the popup.
    if (m_nBoostPrizeId < 1 || !pLayout)
        return;
    CKtvStageLock lock(pLayout);
    if (!m_spBoostPopup)
        m_spBoostPopup = CreateView<CZentrixBoostPrizeInfoPopup>(pLayout, "zentrixBoostPromoPrizePopup", STAGE_LAYOUT);
    if (!m_spBoostPopup)
        return;
    // The popup is created once and reused, so the current prize has to be set before each
    // opening.
    m_spBoostPopup->SetPrizeId(m_nBoostPrizeId);
    // The host gets a raw pointer, and only if Show reports a change; ownership stays with
    // m_spBoostPopup.
    if (m_spBoostPopup->Show(true) && m_host.fnSetOneTouchItem)
        m_host.fnSetOneTouchItem(m_spBoostPopup.get());
}

// Prepares the progress nudge and the boost view, each on its own stage and under its own lock.
// The first lock ends with its block before the second is taken, and a missing layout stage
// doesn't keep the boost view from appearing.
void CZentrixTablePromoViews::OnHandOver()
{
    if (libzarn::IStage* pLayout = Stage(STAGE_LAYOUT)) {
        CKtvStageLock lock(pLayout);
        IPromotionProviderItemZentrix21* pItem = Zentrix21Item();
        // A host without fnNudgesAllowed counts as permission. The item must also be collecting
        // tokens and accept this queue.
        if ((!m_host.fnNudgesAllowed || m_host.fnNudgesAllowed()) && pItem && pItem->IsActiveCollectingTokens() &&
            pItem->IsEligibleGame(m_uQueueId)) {
            // Unlike the other views, the nudge is created anew each time, so the previous one is
            // hidden before its pointer is replaced.
            if (m_spNudge)
                m_spNudge->Show(false);
            m_spNudge = CreateView<CZentrix21TableProgressNudge>(pLayout, "zentrix21TableProgressNudge", STAGE_LAYOUT);
            if (m_spNudge) {
                // The table instance is set before Show, so the nudge knows its table when it
                // appears.
                m_spNudge->SetTableInstance(m_host.fnInstance ? m_host.fnInstance() : TKtvString<char>());
                m_spNudge->Show(true);
            }
        }
    }
    libzarn::IStage* pAdditional = Stage(STAGE_ADDITIONAL_TYPE);
    if (!pAdditional || m_nBoostPrizeId < 1 || !BoostPromotionPresent())
        return;
    CKtvStageLock lock(pAdditional);
    if (!m_spBoostView)
        m_spBoostView =
            CreateView<CZentrixBoostPromoTableView>(pAdditional, "zentrixBoostPromoTableView", STAGE_ADDITIONAL_TYPE);
    if (m_spBoostView) {
        m_spBoostView->SetPrizeId(m_nBoostPrizeId);
        m_spBoostView->Show(true);
    }
}

void CZentrixTablePromoViews::OnTableShown()
{
    // The boost view is created only in OnHandOver, so without an earlier call there nothing is
    // animated here. The promotion is checked again because it may have ended since.
    if (m_spBoostView && m_nBoostPrizeId >= 1 && BoostPromotionPresent())
        m_spBoostView->StartAnimation(m_nBoostAnimationTime);
    // The item is queried only if a nudge was created. A nudge that has since been hidden still
    // counts, because hiding does not clear m_spNudge.
    IPromotionProviderItemZentrix21* pItem = m_spNudge ? Zentrix21Item() : nullptr;
    if (pItem && pItem->IsEligibleGame(m_uQueueId))
        pItem->ReportTableReadyForProgressUpdate(m_host.fnInstance ? m_host.fnInstance() : TKtvString<char>());
}

// Returns 0 for the two requests answered here and -1 for everything else. The draw messages also
// return -1 after their work, since they are only observed.
int CZentrixTablePromoViews::OnMessage(libzarn::IDisplayObject*, int nMessageId, const CKtvVariant& payload)
{
    switch (nMessageId) {
    case CZentrix21TokenWinAnimation::ZRM_KTVPOKERLIB_ZENTRIX21_TOKEN_WIN_ANIMATION_SHOW:
        StartTokenWin(payload);
        return 0;
    case CZentrixBoostPromoTableView::ZRM_KTVPOKERLIB_ZENTBOOST_PRIZE_POPUP_SHOW:
        ShowBoostPopup();
        return 0;
    case ZRM_KTVPOKERLIB_ZUMBRA_TABLE_NUDGE_CTRL_SHOWN:
        // Another nudge control has appeared, so this one gives way; it is hidden but kept.
        if (m_spNudge)
            m_spNudge->Show(false);
        return -1;
    case ZRM_KTVPOKERLIB_ZENTRIX_DRAW_TRANSITION_TABLE:
    // Both messages lead to the same step. If both arrive, the second replaces the nudge and
    // reuses the boost view.
    case ZRM_KTVPOKERLIB_ZENTRIX_EXTRA_FEATURE_STOPPED:
        OnHandOver();
        return -1;
    case ZRM_KTVPOKERLIB_ZENTRIX_DRAW_STAGE_UPDATE:
        OnTableShown();
        return -1;
    default:
        return -1;
    }
}

void CZentrixTablePromoViews::Reset()
{
    // The sound is stopped explicitly because the view was also passed to the host's registration,
    // so dropping the pointer here may not destroy it.
    if (m_spBoostView)
        m_spBoostView->StopAnimationSound();
    // Only the views are dropped. The boost prize id and animation time remain, and the next
    // OnHandOver can build new views from them.
    m_spTokenWin.reset();
    m_spNudge.reset();
    m_spBoostView.reset();
    m_spBoostPopup.reset();
}

} // namespace ktvpokerlib
