// The flip prize table: its objects per stage, the main prize panel's animations, the list's scrolling to a level
// and the scroll hint that the first wheel or click on the list puts away.

#include "client/games/tumblo/CKtvTumbloPrizeTableCtrl.h"

#include <algorithm>

#include "client/games/tumblo/CKtvTumbloPrizeTableCtrlListDataProvider.h"
#include "client/games/tumblo/data/CKtvTumbloPromoGameDataStorage.h"
#include "framework/app/CDevice.h"
#include "framework/app/FrameworkMessageIds.h"
#include "framework/displayobj/animations/IAnimation.h"
#include "framework/displayobj/images/IProgressBar.h"
#include "framework/displayobj/lists/CListView.h"
#include "framework/displayobj/text/CTextField.h"
#include "framework/stage/IStage.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"
#include "shared/variant/CKtvObject.h"

namespace ketra_tumblo {

namespace dbread = ktvpokerlib::dbread;
using ktvpokerlib::CKtvStageLock;
using Items = CKtvTumbloPrizeTableCtrlListDataProvider;

namespace {

// Accepts null because AssignObjects stores whatever the lookup by id returned, and a layout may
// leave out parts of the panel.
void SetVisible(libzarn::IDisplayObject* pObject, bool bVisible)
{
    if (pObject)
        pObject->SetVisible(bVisible);
}

// Null stands for a missing bar or an object that offers no progress interface; the call then does
// nothing.
void SetProgress(libzarn::IProgressBar* pBar, float fValue)
{
    if (pBar)
        pBar->SetProgressRatio(fValue);
}

// Shows the animation's first frame, plays it and shows it.
void PlayFromStart(libzarn::IDisplayObject* pObject, libzarn::IAnimation* pAnimation, int nFrame = 0)
{
    // Both pointers are needed: the interface drives the frames, the object carries the
    // visibility. If either is missing, nothing is shown or played.
    if (!pObject || !pAnimation)
        return;
    pAnimation->ShowFrame(nFrame);
    pAnimation->Play(true);
    pObject->SetVisible(true);
}

// Position within the animation from 0 to 1, which can be carried to another stage whose animation
// has a different number of frames. Frame 5 of 21 gives 5 / 20 = 0.25. Null, empty and
// single-frame animations give 0, which also avoids dividing by zero.
float FrameFraction(libzarn::IAnimation* pAnimation)
{
    const int nFrames = pAnimation ? pAnimation->GetFrameCount() : 0;
    return nFrames > 1 ? static_cast<float>(pAnimation->GetCurrentFrame()) / static_cast<float>(nFrames - 1) : 0.0f;
}

} // namespace

CKtvTumbloPrizeTableCtrl::CKtvTumbloPrizeTableCtrl() = default;

CKtvTumbloPrizeTableCtrl::~CKtvTumbloPrizeTableCtrl()
{
    // The provider was built with a pointer to this controller, so the list is detached from it
    // before the controller goes away. Only the current set is handled; a list on a previous stage
    // is detached by OnBeforeOrientationChanged.
    if (m_pStage && m_pCurrent && m_pCurrent->pPrizesList) {
        CKtvStageLock lock(m_pStage);
        m_pCurrent->pPrizesList->SetDataProvider(nullptr);
    }
}

int CKtvTumbloPrizeTableCtrl::PrizeCount() const
{
    // A negative count from the storage is raised to 0, so callers can do arithmetic on the result
    // without handling an error value.
    return m_pStorage ? std::max(m_pStorage->GetPrizeTableItemsCount(m_pStorage->GetGameRoundTierWithManualValue()), 0)
                      : 0;
}

bool CKtvTumbloPrizeTableCtrl::Create(const std::shared_ptr<libzarn::IDisplayObject>& container,
                                      CKtvObject* pDefinitions)
{
    // m_pStage doubles as the mark of a finished Create, so a second call is refused. The storage
    // must already be attached.
    if (!container || m_pStage || !m_pStorage)
        return false;
    libzarn::IStage* pStage = container->GetStage();
    const char* pszId = container->GetID();
    if (!pStage || !pszId || !*pszId)
        return false;
    // The prefix comes from the container's tag and is handed to the provider together with the
    // definitions. Without it the table cannot be created.
    const TKtvString<char> strPrefix =
        dbread::String(dbread::Find(container->GetTag(), "prizeTableListDataProviderPrefix"));
    if (strPrefix.empty())
        return false;
    auto spProvider = std::make_shared<CKtvTumbloPrizeTableCtrlListDataProvider>(this);
    if (!spProvider->Initialize(pDefinitions, strPrefix))
        return false;
    // Members are set only after every check has passed, so a failed Create leaves the object
    // unchanged and can be tried again. The list gets its provider later, in Show.
    m_spProvider = spProvider;
    m_strContainerId = pszId;
    m_pStage = pStage;
    AssignObjects(pStage);
    return true;
}

void CKtvTumbloPrizeTableCtrl::AssignObjects(libzarn::IStage* pStage)
{
    if (!pStage)
        return;
    // The first visit to a stage inserts an empty entry that is filled below; later visits reuse
    // the same set, so turning the device back and forth does not repeat the lookups.
    std::unique_ptr<__SDisplayObjectsSet__>& upSet = m_mapSets[pStage];
    if (!upSet)
        upSet = std::make_unique<__SDisplayObjectsSet__>();
    __SDisplayObjectsSet__& set = *upSet;
    // A missing container leaves the set empty and the search is repeated at the next call, which
    // is why Show calls this method again. Once the container is found, the pointers are kept,
    // including the null ones for absent children.
    if (!set.pContainer) {
        const std::string strId(m_strContainerId.c_str());
        set.pContainer = pStage->GetDisplayObject(strId);
        if (set.pContainer) {
            // Children are found by the container's id plus a fixed suffix: container "table" has
            // its list under "tablePrizesList". Each stage must therefore use the same ids.
            const auto fnFind = [&](const char* pszSuffix) { return pStage->GetDisplayObject(strId + pszSuffix); };
            set.pMainPrizeContainer = fnFind("MainPrizeContainer");
            set.pMainPrizeTicketAnimation = fnFind("AnimationMainPrizeTicket");
            set.pMainPrizeTicketAnimationInterface = Items::AnimationOf(set.pMainPrizeTicketAnimation);
            set.pMainPrizeTicketProgress = fnFind("ProgressMainPrizeTicket");
            set.pMainPrizeTicketProgressInterface = Items::ProgressBarOf(set.pMainPrizeTicketProgress);
            set.pMainPrizeSeparatorsAnimation = fnFind("AnimationMainPrizeSeparators");
            set.pMainPrizeSeparatorsAnimationInterface = Items::AnimationOf(set.pMainPrizeSeparatorsAnimation);
            set.pMainPrizeSeparatorsProgress = fnFind("ProgressMainPrizeSeparators");
            set.pMainPrizeSeparatorsProgressInterface = Items::ProgressBarOf(set.pMainPrizeSeparatorsProgress);
            set.pMainPrizeStaticSeparators = fnFind("MainPrizeStaticSeparators");
            // The cast yields null both when the object is absent and when it is of another type,
            // so users of the field need just one check.
            set.pMainPrizeText = dynamic_cast<libzarn::CTextField*>(fnFind("TextMainPrize"));
            set.pScrollInfoAnimation = fnFind("ScrollInfoAnimation");
            set.pScrollInfoAnimationInterface = Items::AnimationOf(set.pScrollInfoAnimation);
            set.pPrizesList = dynamic_cast<libzarn::CListView*>(fnFind("PrizesList"));
        }
    }
    // Set even if the container was not found, so a non-null m_pCurrent does not mean that its
    // members are. The pointer stays valid while other stages are added, because the map owns each
    // set through a unique_ptr.
    m_pCurrent = &set;
}

bool CKtvTumbloPrizeTableCtrl::Show(bool bShow)
{
    if (!m_pStage || !m_pCurrent)
        return false;
    CKtvStageLock lock(m_pStage);
    if (bShow) {
        // The order matters: find the objects, tell the provider the orientation, then bind it, so
        // that the list never asks for rows before the provider knows which orientation it serves.
        AssignObjects(m_pStage);
        if (libzarn::CDevice* pDevice = libzarn::CDevice::GetInstance())
            m_spProvider->NotifyOrientationChanged(static_cast<int>(pDevice->GetDeviceOrientation()));
        if (m_pCurrent->pPrizesList)
            m_pCurrent->pPrizesList->SetDataProvider(m_spProvider);
    } else if (m_pCurrent->pPrizesList) {
        // A hidden table keeps its list unbound; the next Show(true) binds it again.
        m_pCurrent->pPrizesList->SetDataProvider(nullptr);
    }
    SetVisible(m_pCurrent->pContainer, bShow);
    // OnMessage and OnOrientationChanged read this flag, the latter to decide whether the new
    // stage's list is bound and its container shown.
    m_bVisible = bShow;
    return true;
}

void CKtvTumbloPrizeTableCtrl::SetEnabled(bool bEnabled)
{
    // The list is called only when the value really changes.
    if (bEnabled != m_bEnabled && m_pCurrent && m_pCurrent->pPrizesList) {
        CKtvStageLock lock(m_pStage);
        m_pCurrent->pPrizesList->SetEnabled(bEnabled);
    }
    m_bEnabled = bEnabled;
}

void CKtvTumbloPrizeTableCtrl::RefreshData()
{
    if (!m_pCurrent || !m_pStorage)
        return;
    CKtvStageLock lock(m_pStage);
    const int nCount = PrizeCount();
    // The panel shows the last record of the tier, since records run from the lowest prize to the
    // top one: with 10 prizes it is index 9.
    if (m_pCurrent->pMainPrizeText) {
        const SKtvTumbloPromoGamePrizeTableRecord record =
            m_pStorage->GetPrizeTableItem(m_pStorage->GetGameRoundTierWithManualValue(), nCount - 1);
        m_pCurrent->pMainPrizeText->SetText(record.strName);
    }
    if (m_pCurrent->pPrizesList) {
        // The list is told of the change before a row is selected, so the selection applies to the
        // new rows. Rows run opposite to levels, top down: with 10 prizes, rows 0 to 8 hold levels
        // 9 to 1, and 10 - 2 = 8 selects the first prize. The lower bound covers tiers with fewer
        // than two prizes.
        m_spProvider->NotifyObserversOnChanged();
        m_pCurrent->pPrizesList->SetSelectedItem(std::max(nCount - 2, 0));
    }
}

void CKtvTumbloPrizeTableCtrl::ShowPrizeWin(int nReached)
{
    if (!m_pCurrent)
        return;
    CKtvStageLock lock(m_pStage);
    const int nCount = PrizeCount();
    // Reaching the last position is shown on the panel and the provider is not involved. Lower
    // levels go to the provider, and so does the top one if the layout has no panel.
    if (nReached == nCount && m_pCurrent->pMainPrizeContainer) {
        PlayFromStart(m_pCurrent->pMainPrizeTicketAnimation, m_pCurrent->pMainPrizeTicketAnimationInterface);
        PlayFromStart(m_pCurrent->pMainPrizeSeparatorsAnimation, m_pCurrent->pMainPrizeSeparatorsAnimationInterface);
        // The animated separators take the place of the static ones, so both must not be visible
        // together. ClearItemsProgress swaps them back.
        SetVisible(m_pCurrent->pMainPrizeStaticSeparators, false);
        return;
    }
    m_spProvider->ShowPrizeWin(nReached);
}

void CKtvTumbloPrizeTableCtrl::SetPrizeTableInitialState()
{
    if (!m_pCurrent)
        return;
    CKtvStageLock lock(m_pStage);
    // Takes a second lock on the same stage while this one is held, so the code depends on stage
    // locks being nestable. The same happens when OnOrientationChanged calls RefreshData.
    ClearItemsProgress();
    if (m_pCurrent->pPrizesList)
        m_pCurrent->pPrizesList->SetSelectedItem(std::max(PrizeCount() - 2, 0));
}

void CKtvTumbloPrizeTableCtrl::ClearItemsProgress()
{
    if (!m_pCurrent)
        return;
    CKtvStageLock lock(m_pStage);
    // The provider resets the list's rows; the lines after it reset the panel, which the provider
    // does not handle here.
    m_spProvider->ClearItemsProgress();
    SetProgress(m_pCurrent->pMainPrizeTicketProgressInterface, 0.0f);
    SetVisible(m_pCurrent->pMainPrizeStaticSeparators, true);
    SetProgress(m_pCurrent->pMainPrizeSeparatorsProgressInterface, 0.0f);
    SetVisible(m_pCurrent->pMainPrizeSeparatorsAnimation, false);
}

void CKtvTumbloPrizeTableCtrl::MakePrizeLevelVisible(int nLevel)
{
    // Levels outside 1 to the prize count are ignored. OnOrientationChanged relies on this when it
    // passes a computed level without checking it.
    const int nCount = PrizeCount();
    if (!m_pCurrent || nLevel < 1 || nLevel > nCount)
        return;
    CKtvStageLock lock(m_pStage);
    // The top prize has no row of its own, so its panel separators are switched and the list goes
    // to the level just below, which is its first row.
    if (nLevel == nCount) {
        SetVisible(m_pCurrent->pMainPrizeSeparatorsAnimation, true);
        SetVisible(m_pCurrent->pMainPrizeStaticSeparators, false);
        nLevel = nCount - 1;
    }
    // Converts a level to its row: with 10 prizes, level 3 gives 10 - 1 - 3 = 6, while level 10
    // was lowered to 9 above and gives row 0.
    if (m_pCurrent->pPrizesList)
        m_pCurrent->pPrizesList->SetSelectionFromTop(std::max(nCount - 1 - nLevel, 0), 0);
}

void CKtvTumbloPrizeTableCtrl::RestorePrizeTableProgress(int nReached)
{
    // Accepts only levels that have a row. Zero has nothing to restore, and the full count belongs
    // to the panel, which this method does not touch.
    if (!m_pCurrent || nReached < 1 || nReached >= PrizeCount())
        return;
    CKtvStageLock lock(m_pStage);
    m_spProvider->RestorePrizeTableProgress(nReached);
}

void CKtvTumbloPrizeTableCtrl::ShowScrollInfoAnimation(bool bShow)
{
    if (!m_pCurrent || !m_pCurrent->pScrollInfoAnimation)
        return;
    CKtvStageLock lock(m_pStage);
    // A hint without an animation interface is still shown and hidden, just not played. Showing it
    // rewinds to the first frame, so each appearance starts from the beginning.
    if (libzarn::IAnimation* pAnimation = m_pCurrent->pScrollInfoAnimationInterface) {
        if (bShow)
            pAnimation->ShowFrame(0);
        pAnimation->Play(bShow);
    }
    m_pCurrent->pScrollInfoAnimation->SetVisible(bShow);
}

int CKtvTumbloPrizeTableCtrl::OnMessage(libzarn::IDisplayObject* pTarget, int nId, const CKtvVariant&)
{
    // Only messages aimed at the current stage's list itself count, and only while the table is
    // shown. Everything ignored returns -1.
    if (!m_bVisible || !m_pCurrent || !m_pCurrent->pPrizesList || !pTarget ||
        pTarget != static_cast<libzarn::IDisplayObject*>(m_pCurrent->pPrizesList))
        return -1;
    if (nId != libzarn::ZRM_MOUSE_WHEEL && nId != libzarn::ZRM_LCLICK)
        return -1;
    ShowScrollInfoAnimation(false);
    return 0;
}

void CKtvTumbloPrizeTableCtrl::OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation)
{
    if (!m_pCurrent)
        return;
    CKtvStageLock lock(m_pStage);
    // Runs while m_pCurrent still points to the old stage's set; once OnOrientationChanged has
    // switched it, these values could no longer be read. Everything saved here is put back there.
    libzarn::IAnimation* pTicket = m_pCurrent->pMainPrizeTicketAnimationInterface;
    libzarn::IAnimation* pSeparators = m_pCurrent->pMainPrizeSeparatorsAnimationInterface;
    m_bTicketAnimationPlaying = pTicket && pTicket->IsPlaying();
    m_bSeparatorsAnimationPlaying = pSeparators && pSeparators->IsPlaying();
    // Saved apart from the playing flag, because MakePrizeLevelVisible can show the separators
    // without starting them.
    m_bSeparatorsAnimationVisible =
        m_pCurrent->pMainPrizeSeparatorsAnimation && m_pCurrent->pMainPrizeSeparatorsAnimation->GetVisible();
    m_fTicketAnimationFraction = FrameFraction(pTicket);
    m_fSeparatorsAnimationFraction = FrameFraction(pSeparators);
    m_fTicketProgress = m_pCurrent->pMainPrizeTicketProgressInterface
                            ? m_pCurrent->pMainPrizeTicketProgressInterface->GetProgressRatio()
                            : 0.0f;
    m_fSeparatorsProgress = m_pCurrent->pMainPrizeSeparatorsProgressInterface
                                ? m_pCurrent->pMainPrizeSeparatorsProgressInterface->GetProgressRatio()
                                : 0.0f;
    // Unbound, the provider turns its playing fills back into requested ones that resume where they stood.
    if (m_pCurrent->pPrizesList)
        m_pCurrent->pPrizesList->SetDataProvider(nullptr);
    m_spProvider->NotifyBeforeOrientationWillBeChanged(m_spProvider->GetOrientation());
}

void CKtvTumbloPrizeTableCtrl::OnOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation,
                                                    libzarn::IStage* pStage)
{
    // Without a provider Create has not succeeded yet. Returning here also keeps m_pStage null,
    // which a later Create requires.
    if (!pStage || !m_spProvider)
        return;
    m_pStage = pStage;
    CKtvStageLock lock(m_pStage);
    AssignObjects(pStage);
    // Comes before the binding for the same reason as in Show.
    m_spProvider->NotifyOrientationChanged(static_cast<int>(eOrientation));
    if (m_pCurrent->pPrizesList && m_bVisible)
        m_pCurrent->pPrizesList->SetDataProvider(m_spProvider);
    SetVisible(m_pCurrent->pContainer, m_bVisible);
    RefreshData();
    // Must follow RefreshData, which selects the first prize's row and would otherwise undo this
    // scroll. A won position of 2 asks for level 3. A result outside the valid levels leaves the
    // list where RefreshData put it.
    if (m_pStorage)
        MakePrizeLevelVisible(m_pStorage->GetWonPrizePosition() + 1);
    // The saved panel state is applied after the scroll, because MakePrizeLevelVisible may have
    // made the separators visible and the old stage's visibility has to win.
    SetProgress(m_pCurrent->pMainPrizeTicketProgressInterface, m_fTicketProgress);
    SetProgress(m_pCurrent->pMainPrizeSeparatorsProgressInterface, m_fSeparatorsProgress);
    SetVisible(m_pCurrent->pMainPrizeSeparatorsAnimation, m_bSeparatorsAnimationVisible);
    const auto fnResume = [](libzarn::IDisplayObject* pObject, libzarn::IAnimation* pAnimation, bool bPlaying,
                             float fFraction) {
        if (!pAnimation || !bPlaying)
            return;
        // Turns the saved fraction into a frame of this stage's animation, rounding down: 0.25 of
        // 31 frames gives 30 * 0.25 = 7.5, so frame 7. An animation that was not playing is left
        // alone.
        PlayFromStart(pObject, pAnimation,
                      static_cast<int>(static_cast<float>(pAnimation->GetFrameCount() - 1) * fFraction));
    };
    fnResume(m_pCurrent->pMainPrizeTicketAnimation, m_pCurrent->pMainPrizeTicketAnimationInterface,
             m_bTicketAnimationPlaying, m_fTicketAnimationFraction);
    fnResume(m_pCurrent->pMainPrizeSeparatorsAnimation, m_pCurrent->pMainPrizeSeparatorsAnimationInterface,
             m_bSeparatorsAnimationPlaying, m_fSeparatorsAnimationFraction);
}

} // namespace ketra_tumblo
