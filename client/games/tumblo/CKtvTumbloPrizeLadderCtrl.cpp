// The prize ladder's tickets, their layout pass, the win and reset animations and hover.

#include "client/games/tumblo/CKtvTumbloPrizeLadderCtrl.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "client/games/tumblo/data/CKtvTumbloPromoGameDataStorage.h"
#include "client/games/tumblo/data/SKtvTumbloPromoGamePrizeTableRecord.h"
#include "framework/animation/CTween.h"
#include "framework/animation/CTweenTransitions.h"
#include "framework/animation/IJuggler.h"
#include "framework/app/CBoss.h"
#include "framework/app/CDisplayObjectsCreator.h"
#include "framework/app/FrameworkMessageIds.h"
#include "framework/displayobj/CDisplayObject.h"
#include "framework/displayobj/DisplayObjectInterfaces.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/displayobj/text/ITextField.h"
#include "framework/events/CEvent.h"
#include "framework/events/CEventListener.h"
#include "framework/stage/IStage.h"
#include "framework/window/IWindow.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"
#include "shared/variant/CKtvObject.h"

namespace ketra_tumblo {

namespace dbread = ktvpokerlib::dbread;

namespace {

// Lays out a ladder of prize tickets and animates wins, resets and hover on it. Ticket 0 is the
// top prize, while the prize table counts from the lowest, so index and position run in opposite
// directions. AssignObjects builds the tickets once per stage, and a one-shot layout listener then
// measures them and writes their margins, which are fractions of the designed stage width.
// m_nWonStart is the index of the first won ticket and m_nReached the table position reached, both
// -1 without progress; data, colours and positions are derived from them. Win and reset run as
// chains of tweens whose completion callbacks start the next step, unless m_bStopping is set.
constexpr const char* MARGIN_TOP = "layout_marginTop";

float Whole(float f)
{
    // Rounds halves upwards: 37.5 gives 38 and -2.5 gives -2.
    return std::floor(f + 0.5f);
}

libzarn::ITextField* TextFieldOf(const std::shared_ptr<libzarn::IDisplayObject>& spObject)
{
    return spObject ? static_cast<libzarn::ITextField*>(
                          spObject->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_TEXT_FIELD))
                    : nullptr;
}

std::shared_ptr<libzarn::IDisplayObject> ChildByPattern(const std::shared_ptr<libzarn::IDisplayObject>& spTicket,
                                                        const CKtvVariant* pPatterns, const char* pszKey)
{
    // A missing pattern or one that is not a string gives no child, so each part of a ticket is
    // optional.
    const CKtvVariant* pPattern = pPatterns ? dbread::Find(*pPatterns, pszKey) : nullptr;
    if (!pPattern || pPattern->GetType() != CKtvVariant::Type::STRING)
        return nullptr;
    const TKtvString<char> strPattern = pPattern->AsString();
    return libzarn::CDisplayObject::GetChildByIndexPattern(spTicket.get(), strPattern);
}

} // namespace

CKtvTumbloPrizeLadderCtrl::__SDisplayObjectsSet__::~__SDisplayObjectsSet__()
{
    // The set owns its items through raw pointers; they must not be deleted anywhere else.
    for (__SItemDisplayObjectsSet__* pItem : vecItems)
        delete pItem;
}

std::unique_ptr<CKtvTumbloPrizeLadderCtrl> CKtvTumbloPrizeLadderCtrl::CreateLadder()
{
    return std::make_unique<CKtvTumbloPrizeLadderCtrl>();
}

CKtvTumbloPrizeLadderCtrl::~CKtvTumbloPrizeLadderCtrl()
{
    // Set before the tweens are touched, because their callbacks capture this object and check the
    // flag before going on.
    m_bStopping = true;
    libzarn::IJuggler* pJuggler = Juggler();
    const auto fnDrop = [pJuggler](std::shared_ptr<libzarn::CTween>& spTween) {
        if (!spTween)
            return;
        if (pJuggler)
            pJuggler->Remove(spTween);
        // The tweens are dropped without being finished, so no end values are written during
        // destruction.
        spTween->SetDropped(true);
        spTween.reset();
    };
    fnDrop(m_spColorTween);
    fnDrop(m_spFallTween);
    for (auto& spTween : m_vecItemTweens)
        fnDrop(spTween);
    // The stage holds the listener weakly: dropping it ends the subscription.
    m_spLayoutListener.reset();
    // The sets go last, after the tweens that target their tickets have been let go.
    for (auto& [pStage, pSet] : m_mapSets)
        delete pSet;
}

bool CKtvTumbloPrizeLadderCtrl::Create(const std::shared_ptr<libzarn::IDisplayObject>& container,
                                       CKtvObject* pDefinitions)
{
    // The storage must be set before Create, and a stage already set means the ladder was created
    // before.
    if (!container || m_pStage || !m_pStorage || !pDefinitions)
        return false;
    libzarn::IStage* pStage = container->GetStage();
    const char* pszId = container->GetID();
    // SubscribeToStageLayoutRecalculatedEvent ignores a stage with layout mode disabled, so the
    // steps and margins could not be worked out there.
    if (!pStage || pStage->IsDisabledStageLayoutMode() || !pszId || !*pszId)
        return false;
    const CKtvVariant* pConfigurationId = dbread::Find(container->GetTag(), "configurationId");
    if (!pConfigurationId || pConfigurationId->GetType() != CKtvVariant::Type::STRING)
        return false;
    CKtvVariant configuration;
    if (!pDefinitions->GetParameter(pConfigurationId->AsString(), configuration) || !dbread::IsMap(&configuration))
        return false;
    const TKtvString<char> strPrefix = dbread::String(dbread::Find(configuration, "itemDefPrefix"));
    if (strPrefix.empty())
        return false;
    CKtvVariant itemDefinition;
    // The item definition is a parameter of its own: a prefix "ticket" leads to "ticketLandscape".
    if (!pDefinitions->GetParameter(strPrefix + "Landscape", itemDefinition) || !dbread::IsMap(&itemDefinition))
        return false;
    const CKtvVariant* pPatterns = dbread::Find(configuration, "itemChildrenPatterns");
    const CKtvVariant* pLandscape = dbread::IsMap(pPatterns) ? dbread::Find(*pPatterns, "landscape") : nullptr;
    if (!dbread::IsMap(pLandscape) || pLandscape->GetSize() == 0)
        return false;
    // Asked before the members below are stored, so a derived class that refuses leaves the ladder
    // uncreated.
    if (!ReadAdditionalConfiguration(configuration, pDefinitions))
        return false;
    m_varItemDefinition.CopyFrom(itemDefinition);
    m_varChildrenPatterns.CopyFrom(*pLandscape);
    ReadConfiguration(configuration);
    m_strContainerId = pszId;
    m_pStage = pStage;
    return true;
}

void CKtvTumbloPrizeLadderCtrl::ReadConfiguration(const CKtvVariant& configuration)
{
    // In these three readers a missing or non-numeric entry keeps the member's present value.
    const auto fnColor = [&](const char* pszKey, uint32_t& uColor) {
        if (const CKtvVariant* p = dbread::Find(configuration, pszKey); dbread::IsNumber(p))
            uColor = dbread::UInt(p, uColor);
    };
    const auto fnRatio = [&](const char* pszKey, float& fValue) {
        if (const CKtvVariant* p = dbread::Find(configuration, pszKey); dbread::IsNumber(p))
            fValue = static_cast<float>(dbread::Double(p, fValue));
    };
    const auto fnTime = [&](const char* pszKey, long long& llTime) {
        // Negative times become 0, which StartTween then raises to its minimum of 1.
        if (const CKtvVariant* p = dbread::Find(configuration, pszKey); dbread::IsNumber(p))
            llTime = std::max<long long>(0, dbread::Int64(p, llTime));
    };
    fnColor("colorTicketItemTopPrize", m_uColorTopPrize);
    fnColor("colorTicketItemNormal", m_uColorNormal);
    fnColor("colorTicketItemWon", m_uColorWon);
    fnRatio("ratioOverlapTopItem", m_fRatioOverlapTopItem);
    fnRatio("ratioOverlapItemInStack", m_fRatioOverlapItemInStack);
    fnRatio("ratioYGapWonItemsStack", m_fRatioYGapWonItemsStack);
    fnRatio("scaleFactorSelectTicketByUserInput", m_fScaleFactorSelectTicket);
    fnTime("timeTweenChangeColorWinTicket", m_llTimeWinColor);
    fnTime("timeTweenFallDownWinTicket", m_llTimeFallDown);
    fnTime("timeTweenMoveUpTicketsStack", m_llTimeMoveUp);
    fnTime("timeTweenClearProgressColor", m_llTimeClearColor);
    fnTime("timeTweenClearProgressBuildStackPerItem", m_llTimeClearBuildPerItem);
    fnTime("timeTweenClearProgressSetupInitialStack", m_llTimeClearInitialStack);
}

bool CKtvTumbloPrizeLadderCtrl::ReadAdditionalConfiguration(const CKtvVariant&, CKtvObject*)
{
    return true;
}

CKtvTumbloPrizeLadderCtrl::__SDisplayObjectsSet__* CKtvTumbloPrizeLadderCtrl::CreateDisplayObjectsSet()
{
    return new __SDisplayObjectsSet__();
}

CKtvTumbloPrizeLadderCtrl::__SItemDisplayObjectsSet__* CKtvTumbloPrizeLadderCtrl::CreateItemDisplayObjectsSet()
{
    return new __SItemDisplayObjectsSet__();
}

const CKtvTumbloPrizeLadderCtrl::__SItemDisplayObjectsSet__* CKtvTumbloPrizeLadderCtrl::GetTicket(size_t i) const
{
    // Null for an index past the end or before a set is assigned; the set keeps ownership of the
    // item.
    return m_pCurrent && i < m_pCurrent->vecItems.size() ? m_pCurrent->vecItems[i] : nullptr;
}

int CKtvTumbloPrizeLadderCtrl::CurrentPrizeCount() const
{
    // This is the count of the current tier, which can be smaller than the number of tickets
    // created.
    return m_pStorage ? m_pStorage->GetPrizeTableItemsCount(m_pStorage->GetGameRoundTierWithManualValue()) : 0;
}

void CKtvTumbloPrizeLadderCtrl::AssignObjects(libzarn::IStage* pStage,
                                              libzarn::IDevice::eDeviceOrientation eOrientation)
{
    if (!pStage)
        return;
    // A reference to the map's slot, so a newly created set is stored at once and freed by the
    // destructor.
    __SDisplayObjectsSet__*& pSet = m_mapSets[pStage];
    if (!pSet)
        pSet = CreateDisplayObjectsSet();
    // A set whose container was found is complete and only needs to be made current. One without a
    // container is tried again on the next call.
    if (pSet->pContainer) {
        m_pCurrent = pSet;
        return;
    }
    pSet->pContainer = pStage->GetDisplayObject(std::string(m_strContainerId));
    libzarn::CDisplayObjectsCreator* pCreator = libzarn::CBoss::GetInstance()->GetDisplayObjectsCreator();
    if (pSet->pContainer && m_pStorage && pCreator) {
        // Enough tickets are made for the largest tier, so a tier change only shows or hides some:
        // tiers of 6, 8 and 7 prizes give 8 tickets.
        int nTickets = 0;
        for (int nTier = 0; nTier < m_pStorage->GetTiersCount(); ++nTier)
            nTickets = std::max(nTickets, m_pStorage->GetPrizeTableItemsCount(nTier));
        for (int i = 0; i < nTickets; ++i) {
            std::shared_ptr<libzarn::IDisplayObject> spTicket =
                pCreator->CreateDisplayObjectFromDefWithChildren(m_varItemDefinition);
            // A ticket that cannot be created is left out rather than stored as null; the other
            // methods use spTicket without checking it.
            if (!spTicket)
                continue;
            __SItemDisplayObjectsSet__* pItem = CreateItemDisplayObjectsSet();
            pItem->spTicket = spTicket;
            const CKtvVariant* pTouch = dbread::Find(m_varChildrenPatterns, "itemContainerTouchArea");
            // An empty pattern makes the whole ticket the touch area; otherwise the pattern names
            // a child.
            if (pTouch && pTouch->GetType() == CKtvVariant::Type::STRING && pTouch->AsString().empty())
                pItem->spTouchArea = spTicket;
            else
                pItem->spTouchArea = ChildByPattern(spTicket, &m_varChildrenPatterns, "itemContainerTouchArea");
            pItem->spBackground = ChildByPattern(spTicket, &m_varChildrenPatterns, "itemTicketImageBackground");
            pItem->pTextMain = TextFieldOf(ChildByPattern(spTicket, &m_varChildrenPatterns, "itemTicketTextPrizeMain"));
            pItem->pTextRest = TextFieldOf(ChildByPattern(spTicket, &m_varChildrenPatterns, "itemTicketTextPrizeRest"));
            pSet->pContainer->AddChild(spTicket, true);
            spTicket->SetVisible(true);
            pSet->vecItems.push_back(pItem);
        }
    }
    // The slots are indexed like the tickets and shared by the sets of all stages, so the old
    // stage's tweens must be finished before a switch.
    if (m_vecItemTweens.empty())
        m_vecItemTweens.resize(pSet->vecItems.size());
    SubscribeToStageLayoutRecalculatedEvent(pStage);
    // Runs before m_pCurrent is switched, so an override must work on the set it is given.
    AssignAdditionalObjects(pStage, eOrientation, pSet);
    m_pCurrent = pSet;
}

void CKtvTumbloPrizeLadderCtrl::AssignAdditionalObjects(libzarn::IStage*, libzarn::IDevice::eDeviceOrientation,
                                                        __SDisplayObjectsSet__*)
{
}

void CKtvTumbloPrizeLadderCtrl::SubscribeToStageLayoutRecalculatedEvent(libzarn::IStage* pStage)
{
    if (!pStage || pStage->IsDisabledStageLayoutMode())
        return;
    // One listener object is reused for the ladder's whole life; m_pLayoutListenerStage remembers
    // where it is registered.
    if (!m_spLayoutListener)
        m_spLayoutListener = libzarn::CEventListener::Create(libzarn::CEvent::EVENT_STAGE_LAYOUT_RECALCULATED,
                                                             [this](libzarn::IEvent*) {
                                                                 OnStageLayoutRecalculatedEventHandler();
                                                             });
    // The listener moves with the ladder, so a recalculation of the former stage no longer reaches
    // it.
    if (m_pLayoutListenerStage && m_pLayoutListenerStage != pStage)
        m_pLayoutListenerStage->RemoveEventListener(m_spLayoutListener);
    pStage->AddEventListener(m_spLayoutListener);
    m_pLayoutListenerStage = pStage;
}

int CKtvTumbloPrizeLadderCtrl::VisibleTicketsCount() const
{
    if (!m_pCurrent)
        return 0;
    int n = 0;
    for (const __SItemDisplayObjectsSet__* pItem : m_pCurrent->vecItems) {
        // Counts the unbroken run from ticket 0. That matches the current tier because RefreshData
        // hides only the tail: 8 tickets and 6 prizes give 6.
        if (!pItem->spTicket->GetVisible())
            break;
        ++n;
    }
    return n;
}

float CKtvTumbloPrizeLadderCtrl::MarginOf(int nIndex) const
{
    CKtvVariant value;
    // The index is not checked against the set's size; a ticket without the property reads as
    // margin 0.
    if (!m_pCurrent || !m_pCurrent->vecItems[static_cast<size_t>(nIndex)]->spTicket->GetPropertyValue(MARGIN_TOP,
                                                                                                       value))
        return 0.0f;
    return value.AsFloat();
}

void CKtvTumbloPrizeLadderCtrl::SetMargin(int nIndex, float fMargin)
{
    // Needs a current set and a valid index, as neither is checked here.
    libzarn::IDisplayObject* pTicket = m_pCurrent->vecItems[static_cast<size_t>(nIndex)]->spTicket.get();
    pTicket->SetPropertyValue(MARGIN_TOP, CKtvVariant(fMargin));
    pTicket->RequestLayout();
}

void CKtvTumbloPrizeLadderCtrl::OnStageLayoutRecalculatedEventHandler()
{
    libzarn::IStage* pStage = m_pLayoutListenerStage;
    // The subscription lasts for one event. It ends before the margins are written, since
    // SetMargin requests a layout and would otherwise bring the handler back here.
    if (pStage && m_spLayoutListener)
        pStage->RemoveEventListener(m_spLayoutListener);
    m_pLayoutListenerStage = nullptr;
    if (!m_pCurrent || !m_pStage)
        return;
    ktvpokerlib::CKtvStageLock lock(m_pStage);
    const float fDesigned = static_cast<float>(m_pStage->GetLayoutDesignedSizeCalculated().width);
    // Margins are divided by the designed width, so a width of 0 leaves the measuring pass
    // pending.
    if (m_bLayoutPending && fDesigned > 0.0f) {
        const int nWalked = VisibleTicketsCount();
        float fLast = 0.0f;
        for (int i = 0; i < nWalked; ++i) {
            m_pCurrent->vecItems[static_cast<size_t>(i)]->spTicket->SetLocalZOrder(i);
            // Ticket 0 sets the measures for the whole ladder: the others are taken to be as high
            // as it is. It has to come first, and its own margin is not written here.
            if (i == 0) {
                const float fHeight = static_cast<float>(m_pCurrent->vecItems[0]->spTicket->GetHeight());
                m_fItemHeight = fHeight / fDesigned;
                // The step is rounded in stage units before it becomes a fraction: height 50,
                // overlap 0.25 and width 1000 give 37.5, rounded to 38, so 0.038.
                m_fStackStep = Whole((1.0f - m_fRatioOverlapItemInStack) * fHeight) / fDesigned;
                m_fTopStep = Whole((1.0f - m_fRatioOverlapTopItem) * fHeight) / fDesigned;
                m_fWonGap = m_fRatioYGapWonItemsStack * m_fItemHeight;
                continue;
            }
            fLast = FullSpacingMargin(i);
            SetMargin(i, fLast);
        }
        // Takes the last ticket's margin, sets aside the won gap, one ticket height and the top
        // step, and shares out the rest. With 8 tickets, a last margin of 0.80, gap 0.02, height
        // 0.20 and top step 0.08 this is 0.50 / 5 = 0.10. Below 4 tickets the divisor would be 0
        // or negative, so the step is 0.
        m_fCompressedStep = nWalked >= 4
                                ? (fLast - m_fWonGap - m_fItemHeight - m_fTopStep) / static_cast<float>(nWalked - 3)
                                : 0.0f;
        // Show and OnOrientationChanged make the container visible at alpha 0; it appears here,
        // once the margins are set.
        if (m_pCurrent->pContainer)
            m_pCurrent->pContainer->SetAlpha(1.0f);
        m_bLayoutPending = false;
    }
    // Comes after the measuring above because SetupItemPosition uses the steps and the item
    // height.
    if (m_nPendingRestore >= 0 && m_pStorage) {
        const int nCount = CurrentPrizeCount();
        const int nWon = nCount - m_nPendingRestore;
        // With 8 prizes and 3 reached the won tickets start at 5 and m_nReached becomes 2. A start
        // of 0, with everything reached, is valid; more reached than prizes is ignored.
        if (nWon >= 0 && nWon < static_cast<int>(m_pCurrent->vecItems.size())) {
            m_nWonStart = nWon;
            m_nReached = m_nPendingRestore - 1;
            for (int i = 0, n = VisibleTicketsCount(); i < n; ++i) {
                SetupItemData(i);
                SetupItemPosition(i);
            }
        }
    }
    // Cleared even when the value did not fit, so a restore is tried once.
    m_nPendingRestore = -1;
}

void CKtvTumbloPrizeLadderCtrl::RefreshData()
{
    if (!m_pStage || !m_pCurrent || !m_pStorage)
        return;
    ktvpokerlib::CKtvStageLock lock(m_pStage);
    const int nCount = CurrentPrizeCount();
    const int nTickets = static_cast<int>(m_pCurrent->vecItems.size());
    for (int i = 0; i < nTickets; ++i) {
        if (i < nCount) {
            SetupItemData(i);
            continue;
        }
        // Tickets past the tier's prize count are hidden; SetupItemData shows them again when a
        // larger tier needs them.
        m_pCurrent->vecItems[static_cast<size_t>(i)]->spTicket->SetVisible(false);
        OnPrizeItemBecomingHidden(i);
    }
}

void CKtvTumbloPrizeLadderCtrl::SetupItemData(int nIndex)
{
    if (!m_pStorage || !m_pCurrent || nIndex < 0 || nIndex >= static_cast<int>(m_pCurrent->vecItems.size()))
        return;
    const int nTier = m_pStorage->GetGameRoundTierWithManualValue();
    const int nCount = m_pStorage->GetPrizeTableItemsCount(nTier);
    // Turns the ticket index into a table position: of 8 prizes, ticket 0 is position 7 and ticket
    // 7 is position 0. A ticket past the count gets a negative position and is left as it is.
    const int nPosition = nCount - 1 - nIndex;
    if (nPosition < 0 || nPosition >= nCount)
        return;
    const SKtvTumbloPromoGamePrizeTableRecord record = m_pStorage->GetPrizeTableItem(nTier, nPosition);
    __SItemDisplayObjectsSet__* pItem = m_pCurrent->vecItems[static_cast<size_t>(nIndex)];
    // With a rest field the name is shown in two parts; with only a main field the full name goes
    // there.
    if (pItem->pTextRest) {
        if (pItem->pTextMain)
            pItem->pTextMain->SetText(record.strMainName);
        pItem->pTextRest->SetText(record.strRestName);
    } else if (pItem->pTextMain) {
        pItem->pTextMain->SetText(record.strName);
    }
    if (pItem->spBackground) {
        // The won colour goes before the top prize colour, so a won ticket 0 is shown as won. With
        // m_nReached 2, positions 0 to 2 are won.
        const bool bWon = m_nWonStart >= 0 && m_nReached >= nPosition;
        pItem->spBackground->SetColor(
            libzarn::SColor(bWon ? m_uColorWon : (nIndex == 0 ? m_uColorTopPrize : m_uColorNormal)));
    }
    // The hook runs before the scale is put back to 1, so a scale set there on the background, or
    // on a ticket without one, does not last.
    SetupItemAdditionalData(nIndex, pItem, record);
    (pItem->spBackground ? pItem->spBackground : pItem->spTicket)->SetScale(1.0f);
    pItem->spTicket->SetVisible(true);
    pItem->spTicket->RequestLayout();
}

void CKtvTumbloPrizeLadderCtrl::SetupItemAdditionalData(int, __SItemDisplayObjectsSet__*,
                                                        const SKtvTumbloPromoGamePrizeTableRecord&)
{
}

void CKtvTumbloPrizeLadderCtrl::SetupItemPosition(int nIndex)
{
    if (!m_pStorage || !m_pCurrent || nIndex < 0 || nIndex >= static_cast<int>(m_pCurrent->vecItems.size()))
        return;
    libzarn::IDisplayObject* pTicket = m_pCurrent->vecItems[static_cast<size_t>(nIndex)]->spTicket.get();
    if (!pTicket->GetVisible())
        return;
    // The last ticket keeps its full-spacing margin whether or not there is progress, and ticket 0
    // stays at margin 0; the tickets between them move.
    const int nLast = CurrentPrizeCount() - 1;
    int nZOrder = nIndex;
    float fMargin = 0.0f;
    if (nIndex > 0) {
        fMargin = FullSpacingMargin(nIndex);
        if (nIndex < nLast && m_nReached >= 0) {
            fMargin = CompressedMargin(nIndex);
            if (nIndex >= m_nWonStart) {
                // Moves a won ticket down, away from those still to be won: with height 0.20, step
                // 0.10 and gap 0.02 it adds 0.12. OnWinColorDone uses the same sum as the target
                // of the fall.
                fMargin += m_fItemHeight - m_fCompressedStep + m_fWonGap;
                // Reverses the stacking among the won tickets. With 8 prizes ticket 5 gets 9 and
                // ticket 6 gets 8, while ticket 7 keeps 7, so the latest win lies on top.
                nZOrder = nLast + (nLast - nIndex);
            }
        }
    }
    pTicket->SetLocalZOrder(nZOrder);
    SetMargin(nIndex, fMargin);
}

libzarn::IJuggler* CKtvTumbloPrizeLadderCtrl::Juggler() const
{
    // Null without a stage or window. Callers must then bring the sequence to its end themselves,
    // as nothing would advance a tween.
    libzarn::IWindow* pWindow = m_pStage ? m_pStage->GetWindowDevice() : nullptr;
    return pWindow ? pWindow->GetJuggler() : nullptr;
}

std::shared_ptr<libzarn::CTween> CKtvTumbloPrizeLadderCtrl::StartTween(
    const std::shared_ptr<libzarn::IDisplayObject>& spTarget, long long llTime, const char* pszTransition)
{
    // Only builds the tween; the caller stores it, registers callbacks and adds it to the juggler.
    // The time is at least 1.
    auto spTween = std::make_shared<libzarn::CTween>(spTarget, std::max<long long>(1, llTime), pszTransition);
    spTween->SetWriteLock(m_pStage);
    return spTween;
}

std::shared_ptr<libzarn::CTween> CKtvTumbloPrizeLadderCtrl::StartMarginTween(int nIndex, float fTarget,
                                                                             long long llTime,
                                                                             const char* pszTransition)
{
    // Needs a current set and a valid index. The tween starts from the margin the ticket has when
    // it runs, and the caller adds it to the juggler.
    auto spTween = StartTween(m_pCurrent->vecItems[static_cast<size_t>(nIndex)]->spTicket, llTime, pszTransition);
    spTween->Animate(MARGIN_TOP, CKtvVariant(fTarget));
    return spTween;
}

void CKtvTumbloPrizeLadderCtrl::AnimateColor(libzarn::CTween& tween, uint32_t uColor) const
{
    // Splits the colour into its three channels and leaves the top byte out: 0xFF336699 gives 51,
    // 102 and 153.
    tween.Animate("colorRed", CKtvVariant(static_cast<int>((uColor >> 16) & 0xFF)));
    tween.Animate("colorGreen", CKtvVariant(static_cast<int>((uColor >> 8) & 0xFF)));
    tween.Animate("colorBlue", CKtvVariant(static_cast<int>(uColor & 0xFF)));
}

void CKtvTumbloPrizeLadderCtrl::FinishTween(std::shared_ptr<libzarn::CTween>& spTween, bool bDrop)
{
    if (!spTween)
        return;
    // An unfinished tween is taken to its end instead of being cut off, so the target does not
    // stop halfway.
    if (!spTween->IsComplete())
        spTween->FinishTweenManually();
    // Without bDrop the finished tween stays in its slot; callers use this when there is no
    // juggler to run it.
    if (!bDrop)
        return;
    if (libzarn::IJuggler* pJuggler = Juggler())
        pJuggler->Remove(spTween);
    spTween->SetDropped(true);
    spTween.reset();
}

void CKtvTumbloPrizeLadderCtrl::FinishAllTweens(bool bDrop)
{
    const bool bWasStopping = m_bStopping;
    // While the flag is set, completion callbacks may refresh ticket data but start no follow-up
    // tween, which would outlive this call. The former value is put back afterwards.
    m_bStopping = true;
    FinishTween(m_spColorTween, bDrop);
    FinishTween(m_spFallTween, bDrop);
    for (auto& spTween : m_vecItemTweens)
        FinishTween(spTween, bDrop);
    m_bStopping = bWasStopping;
}

void CKtvTumbloPrizeLadderCtrl::ShowPrizeWin(int nReached)
{
    if (!m_pStorage || !m_pCurrent || !m_pStage)
        return;
    ktvpokerlib::CKtvStageLock lock(m_pStage);
    const int nCount = CurrentPrizeCount();
    // With 8 prizes, a reached count of 3 means ticket 5, and 0 gives 8, which the check below
    // refuses.
    const int nWon = nCount - nReached;
    // A position beyond the prize count names no ticket, nor does none reached.
    if (nWon < 0 || nWon >= std::min(nCount, static_cast<int>(m_pCurrent->vecItems.size())))
        return;
    // An earlier win still colouring its ticket ends first, on its own positions.
    FinishTween(m_spColorTween, true);
    // Both are set before the tween starts, because OnWinColorDone reads them to pick the colour
    // and the next step.
    m_nWonStart = nWon;
    m_nReached = nReached - 1;
    const std::shared_ptr<libzarn::IDisplayObject>& spBackground =
        m_pCurrent->vecItems[static_cast<size_t>(nWon)]->spBackground;
    libzarn::IJuggler* pJuggler = Juggler();
    if (!spBackground || !pJuggler) {
        // Nothing to tint: the sequence goes on at once.
        OnWinColorDone(nWon);
        return;
    }
    m_spColorTween = StartTween(spBackground, m_llTimeWinColor, libzarn::CTweenTransitions::LINEAR.c_str());
    AnimateColor(*m_spColorTween, m_uColorWon);
    // The ticket index travels with the tween, so the callback refreshes the ticket it coloured
    // even if m_nWonStart has changed.
    m_spColorTween->RegisterCompleteCallback([this](const CKtvVariant& arg) { OnWinColorDone(arg.AsInt()); },
                                             CKtvVariant(nWon));
    pJuggler->Add(m_spColorTween);
}

void CKtvTumbloPrizeLadderCtrl::OnWinColorDone(int nWon)
{
    if (!m_pCurrent)
        return;
    ktvpokerlib::CKtvStageLock lock(m_pStage);
    // Sets the colour from the data too, which gives the same result when no tween ran.
    SetupItemData(nWon);
    // Finished by force: the data stays refreshed, the rest of the sequence is skipped.
    if (m_bStopping)
        return;
    libzarn::IJuggler* pJuggler = Juggler();
    // The first prize wins on the last ticket, which stays where it is. The tickets above it close
    // up instead and open the gap: with 8 prizes, tickets 2 to 6 move.
    if (m_nReached <= 0) {
        const int nTickets = static_cast<int>(m_pCurrent->vecItems.size());
        for (int i = 2; i < nTickets && i < m_nWonStart; ++i) {
            if (!m_pCurrent->vecItems[static_cast<size_t>(i)]->spTicket->GetVisible())
                break;
            std::shared_ptr<libzarn::CTween>& spSlot = m_vecItemTweens[static_cast<size_t>(i)];
            // A move still running on this ticket is ended before its slot is reused, so two
            // tweens do not write the same margin.
            FinishTween(spSlot, true);
            spSlot = StartMarginTween(i, CompressedMargin(i), m_llTimeMoveUp,
                                      libzarn::CTweenTransitions::LINEAR.c_str());
            if (pJuggler)
                pJuggler->Add(spSlot);
            else
                FinishTween(spSlot, false);
        }
        // Refreshes the ticket above the win; for a win on ticket 0 the index is -1, which
        // SetupItemData ignores.
        SetupItemData(nWon - 1);
        return;
    }
    FinishTween(m_spFallTween, true);
    // Later wins let the won ticket fall onto those below it. Ticket 0 does not fall, and a ticket
    // with none after it has nothing to fall onto.
    if (nWon <= 0 || nWon + 1 >= static_cast<int>(m_pCurrent->vecItems.size()))
        return;
    const int nBelow = m_pCurrent->vecItems[static_cast<size_t>(nWon + 1)]->spTicket->GetLocalZOrder();
    // Lifts the falling ticket over the one it lands on. With 8 prizes and 3 reached, ticket 6 has
    // order 8 and ticket 5 gets 9, as SetupItemPosition would give it.
    m_pCurrent->vecItems[static_cast<size_t>(nWon)]->spTicket->SetLocalZOrder(nBelow + 1);
    // Measured from the ticket's present margin, so it ends at the won position only if the ticket
    // was at its compressed margin before.
    const float fTarget = MarginOf(nWon) + m_fWonGap + m_fItemHeight - m_fCompressedStep;
    m_spFallTween = StartMarginTween(nWon, fTarget, m_llTimeFallDown, libzarn::CTweenTransitions::LINEAR.c_str());
    m_spFallTween->RegisterCompleteCallback(
        [this](const CKtvVariant&) {
            if (m_bStopping)
                return;
            ktvpokerlib::CKtvStageLock fallLock(m_pStage);
            // Reads m_nWonStart when the fall ends, not when it began, and refreshes the ticket
            // above the won ones.
            SetupItemData(m_nWonStart - 1);
        },
        CKtvVariant());
    if (pJuggler)
        pJuggler->Add(m_spFallTween);
    else
        FinishTween(m_spFallTween, false);
}

void CKtvTumbloPrizeLadderCtrl::ClearItemsProgress()
{
    ktvpokerlib::CKtvStageLock lock(m_pStage);
    // The old values are kept for the animation, while the members are reset first so that
    // SetupItemData gives the tickets their unwon colours.
    const int nWonStart = m_nWonStart;
    const int nReached = m_nReached;
    m_nWonStart = -1;
    m_nReached = -1;
    // Without progress there is nothing to animate, and refreshing the data is enough.
    if (nReached < 0) {
        RefreshData();
        return;
    }
    if (!m_pCurrent || !m_pStage)
        return;
    libzarn::IJuggler* pJuggler = Juggler();
    for (int i = 0, n = VisibleTicketsCount(); i < n; ++i) {
        std::shared_ptr<libzarn::CTween>& spSlot = m_vecItemTweens[static_cast<size_t>(i)];
        // Ends the moves on unwon tickets as well, so that the reset starts from settled margins.
        FinishTween(spSlot, true);
        if (i < nWonStart)
            continue;
        const std::shared_ptr<libzarn::IDisplayObject>& spBackground =
            m_pCurrent->vecItems[static_cast<size_t>(i)]->spBackground;
        if (!spBackground || !pJuggler) {
            OnClearColorDone(i, nWonStart);
            continue;
        }
        spSlot = StartTween(spBackground, m_llTimeClearColor, libzarn::CTweenTransitions::LINEAR.c_str());
        // Fades to the colour SetupItemData sets for an unwon ticket, so the refresh in the
        // callback causes no jump.
        AnimateColor(*spSlot, i == 0 ? m_uColorTopPrize : m_uColorNormal);
        // The start index is captured because m_nWonStart is already -1 when the callback runs.
        spSlot->RegisterCompleteCallback(
            [this, nWonStart](const CKtvVariant& arg) { OnClearColorDone(arg.AsInt(), nWonStart); }, CKtvVariant(i));
        pJuggler->Add(spSlot);
    }
}

void CKtvTumbloPrizeLadderCtrl::OnClearColorDone(int nIndex, int nWonStart)
{
    if (!m_pCurrent)
        return;
    ktvpokerlib::CKtvStageLock lock(m_pStage);
    const int nCount = CurrentPrizeCount();
    SetupItemData(nIndex);
    // Ticket 0 stays at margin 0, so its reset ends with the colour.
    if (nIndex == 0)
        return;
    // The last ticket does not move either. If it was the only one won, no move will follow to
    // start the final spread, so it is started from here.
    if (nIndex == nCount - 1) {
        SetupItemData(nIndex - 1);
        if (!m_bStopping && nIndex == nWonStart)
            StartTweensTicketsMoveDownToInitialState();
        return;
    }
    // Refreshes the ticket above the won ones once, from the first of them.
    if (nIndex == nWonStart)
        SetupItemData(nIndex - 1);
    if (m_bStopping)
        return;
    std::shared_ptr<libzarn::CTween>& spSlot = m_vecItemTweens[static_cast<size_t>(nIndex)];
    // The move takes over the slot of the finished colour tween and brings the ticket from the won
    // stack back to its compressed margin.
    spSlot = StartMarginTween(nIndex, CompressedMargin(nIndex), m_llTimeClearBuildPerItem,
                              libzarn::CTweenTransitions::EASE_OUT.c_str());
    // Staggers the moves from the first won ticket on: with a time of 200 and a start of 5, ticket
    // 5 waits 0 and ticket 6 waits 100. The half is a whole-number division.
    spSlot->SetDelay((m_llTimeClearBuildPerItem / 2) * (nIndex - nWonStart));
    spSlot->RegisterCompleteCallback([this](const CKtvVariant& arg) { OnClearMoveDone(arg.AsInt()); },
                                     CKtvVariant(nIndex));
    if (libzarn::IJuggler* pJuggler = Juggler())
        pJuggler->Add(spSlot);
    else
        FinishTween(spSlot, false);
}

void CKtvTumbloPrizeLadderCtrl::OnClearMoveDone(int nIndex)
{
    if (m_bStopping || !m_pCurrent)
        return;
    ktvpokerlib::CKtvStageLock lock(m_pStage);
    // Takes back the reversed stacking of the won tickets once the move is over; doing it earlier
    // would change the overlap during the move.
    m_pCurrent->vecItems[static_cast<size_t>(nIndex)]->spTicket->SetLocalZOrder(nIndex);
    // The slot still holds the tween that is completing; it is let go, not dropped.
    m_vecItemTweens[static_cast<size_t>(nIndex)].reset();
    // The last ticket but one has the longest delay, so its arrival means the others are back: of
    // 8 tickets this is ticket 6.
    if (nIndex == CurrentPrizeCount() - 2)
        StartTweensTicketsMoveDownToInitialState();
}

void CKtvTumbloPrizeLadderCtrl::StartTweensTicketsMoveDownToInitialState()
{
    const int nCount = CurrentPrizeCount();
    // With fewer than 3 prizes there is no ticket between the first and the last, and those two do
    // not move.
    if (!m_pCurrent || !m_pStorage || nCount < 3)
        return;
    libzarn::IJuggler* pJuggler = Juggler();
    const int nTickets = static_cast<int>(m_pCurrent->vecItems.size());
    for (int i = 1; i <= nCount - 2 && i < nTickets; ++i) {
        const float fTarget = FullSpacingMargin(i);
        // A ticket already in place needs no tween. The comparison is exact, so a tiny difference
        // merely starts a very short move.
        if (MarginOf(i) == fTarget)
            continue;
        std::shared_ptr<libzarn::CTween>& spSlot = m_vecItemTweens[static_cast<size_t>(i)];
        FinishTween(spSlot, true);
        spSlot = StartMarginTween(i, fTarget, m_llTimeClearInitialStack, libzarn::CTweenTransitions::LINEAR.c_str());
        if (pJuggler)
            pJuggler->Add(spSlot);
        else
            FinishTween(spSlot, false);
    }
}

void CKtvTumbloPrizeLadderCtrl::SetInitialState()
{
    if (!m_pCurrent || !m_pCurrent->pContainer)
        return;
    ktvpokerlib::CKtvStageLock lock(m_pStage);
    // With progress the ladder is reset by animation and keeps its measures; otherwise it is reset
    // at once and measured again.
    if (m_nReached >= 0) {
        ClearItemsProgress();
        return;
    }
    FinishAllTweens(true);
    // Comes before the layout pass, whose ticket count depends on which tickets are visible for
    // the current tier.
    RefreshData();
    m_bLayoutPending = true;
    // Subscribed before the layout is requested, so the recalculation it causes is not missed.
    SubscribeToStageLayoutRecalculatedEvent(m_pStage);
    m_pCurrent->pContainer->RequestLayout();
}

void CKtvTumbloPrizeLadderCtrl::RestoreProgress(int nReached)
{
    // Zero leaves an earlier pending restore in place.
    if (nReached <= 0)
        return;
    ktvpokerlib::CKtvStageLock lock(m_pStage);
    // Only notes the count; the layout handler applies it, after measuring the tickets if that is
    // still due. A newer call replaces an earlier one.
    m_nPendingRestore = nReached;
    SubscribeToStageLayoutRecalculatedEvent(m_pStage);
    if (m_pCurrent && m_pCurrent->pContainer)
        m_pCurrent->pContainer->RequestLayout();
}

bool CKtvTumbloPrizeLadderCtrl::Show(bool bShow)
{
    // Asking for the state the ladder already has changes nothing and returns false.
    if (!m_pStage || bShow == m_bVisible)
        return false;
    ktvpokerlib::CKtvStageLock lock(m_pStage);
    if (bShow) {
        AssignObjects(m_pStage, libzarn::IDevice::DEVICE_ORIENTATION_LANDSCAPE);
        SetInitialState();
        OnControlBecomingVisible();
        if (m_pCurrent && m_pCurrent->pContainer) {
            // The container stays transparent until the layout handler has set the margins, so the
            // tickets are not seen in unfinished places.
            m_pCurrent->pContainer->SetAlpha(0.0f);
            m_pCurrent->pContainer->SetVisible(true);
        }
    } else {
        m_nPendingRestore = -1;
        // Cleared before the tweens are finished, so their callbacks refresh the tickets as unwon.
        // It also makes the next Show take the full reset in SetInitialState.
        m_nWonStart = -1;
        m_nReached = -1;
        FinishAllTweens(true);
        OnControlBecomingHidden();
        if (m_pCurrent && m_pCurrent->pContainer)
            m_pCurrent->pContainer->SetVisible(false);
    }
    m_bVisible = bShow;
    return true;
}

void CKtvTumbloPrizeLadderCtrl::OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation)
{
    if (!m_bVisible || !m_pStage)
        return;
    ktvpokerlib::CKtvStageLock lock(m_pStage);
    // m_bVisible stays true although the container is hidden; OnOrientationChanged relies on it to
    // show the ladder again.
    FinishAllTweens(true);
    if (m_pCurrent && m_pCurrent->pContainer)
        m_pCurrent->pContainer->SetVisible(false);
}

void CKtvTumbloPrizeLadderCtrl::OnOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation,
                                                     libzarn::IStage* pStage)
{
    if (!pStage)
        return;
    // Stored even while hidden, so that a later Show assigns its objects on this stage.
    m_pStage = pStage;
    if (!m_bVisible)
        return;
    ktvpokerlib::CKtvStageLock lock(pStage);
    AssignObjects(pStage, eOrientation);
    // The new set's tickets may never have been measured, so the layout pass runs again.
    m_bLayoutPending = true;
    SubscribeToStageLayoutRecalculatedEvent(pStage);
    RefreshData();
    // Turns the reached position back into a count: 2 becomes 3, and -1 becomes 0, which restores
    // nothing.
    RestoreProgress(m_nReached + 1);
    if (m_pCurrent && m_pCurrent->pContainer) {
        m_pCurrent->pContainer->SetAlpha(0.0f);
        m_pCurrent->pContainer->SetVisible(true);
        m_pCurrent->pContainer->RequestLayout();
    }
}

int CKtvTumbloPrizeLadderCtrl::FindTicketByTouchArea(libzarn::IDisplayObject* pObject) const
{
    // A null object is refused; otherwise it would match a ticket that has no touch area.
    if (!m_pCurrent || !pObject)
        return -1;
    for (size_t i = 0; i < m_pCurrent->vecItems.size(); ++i)
        if (m_pCurrent->vecItems[i]->spTouchArea.get() == pObject)
            return static_cast<int>(i);
    return -1;
}

void CKtvTumbloPrizeLadderCtrl::ScaleTicket(int nIndex, float fScale)
{
    // Scales the same object that SetupItemData sets back to 1, so a data refresh also ends the
    // hover effect.
    __SItemDisplayObjectsSet__* pItem = m_pCurrent->vecItems[static_cast<size_t>(nIndex)];
    (pItem->spBackground ? pItem->spBackground : pItem->spTicket)->SetScale(fScale);
}

int CKtvTumbloPrizeLadderCtrl::OnHandleTicketEnterByInput(libzarn::IDisplayObject* pObject)
{
    const int nIndex = FindTicketByTouchArea(pObject);
    if (nIndex < 0)
        return -1;
    // As unsigned, a start of -1 becomes the largest value, so without progress every ticket
    // reacts. With a start of 5, tickets 0 to 4 react and the won ones return 0.
    if (static_cast<unsigned>(nIndex) >= static_cast<unsigned>(m_nWonStart))
        return 0;
    // The ticket count is above the orders 0 to count - 1 that unwon tickets use, so the touched
    // object comes to the front.
    pObject->SetLocalZOrder(static_cast<int>(m_pCurrent->vecItems.size()));
    ScaleTicket(nIndex, m_fScaleFactorSelectTicket);
    return nIndex + 1;
}

int CKtvTumbloPrizeLadderCtrl::OnHandleTicketExitByInput(libzarn::IDisplayObject* pObject)
{
    const int nIndex = FindTicketByTouchArea(pObject);
    if (nIndex < 0)
        return -1;
    if (static_cast<unsigned>(nIndex) >= static_cast<unsigned>(m_nWonStart))
        return 0;
    // An unwon ticket's normal order is its index, which undoes what the enter handler set.
    pObject->SetLocalZOrder(nIndex);
    ScaleTicket(nIndex, 1.0f);
    return nIndex + 1;
}

int CKtvTumbloPrizeLadderCtrl::OnMessage(libzarn::IDisplayObject* pTarget, int nId, const CKtvVariant&)
{
    if (nId != libzarn::ZRM_MOUSE_OVER && nId != libzarn::ZRM_MOUSE_LEAVE)
        return -1;
    if (!m_pStage || !m_bVisible || !m_bEnabled || !m_pCurrent)
        return -1;
    ktvpokerlib::CKtvStageLock lock(m_pStage);
    const int nResult =
        nId == libzarn::ZRM_MOUSE_OVER ? OnHandleTicketEnterByInput(pTarget) : OnHandleTicketExitByInput(pTarget);
    // A won ticket counts as handled although nothing changes; an object that is no ticket's touch
    // area gives -1.
    return nResult >= 0 ? 0 : -1;
}

// Called by RefreshData for each ticket past the prize count on every refresh, even if it was
// hidden already.
void CKtvTumbloPrizeLadderCtrl::OnPrizeItemBecomingHidden(int) {}

// Called by Show after the reset and before the container is made visible.
void CKtvTumbloPrizeLadderCtrl::OnControlBecomingVisible() {}

// Called by Show after the tweens are finished and the progress is cleared, while the container is
// not yet hidden.
void CKtvTumbloPrizeLadderCtrl::OnControlBecomingHidden() {}

} // namespace ketra_tumblo
