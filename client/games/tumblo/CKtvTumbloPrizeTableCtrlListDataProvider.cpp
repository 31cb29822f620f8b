// The flip prize table's list items: binding of texts and progress, the win and restore of levels, and the fill
// animations that resume from where they stood after a rebinding.

#include "client/games/tumblo/CKtvTumbloPrizeTableCtrlListDataProvider.h"

#include <algorithm>
#include <optional>

#include "client/games/tumblo/CKtvTumbloPrizeTableCtrl.h"
#include "client/games/tumblo/data/CKtvTumbloPromoGameDataStorage.h"
#include "framework/app/CBoss.h"
#include "framework/app/CDisplayObjectsCreator.h"
#include "framework/app/CDevice.h"
#include "framework/displayobj/CDisplayObject.h"
#include "framework/displayobj/animations/IAnimation.h"
#include "framework/displayobj/images/IProgressBar.h"
#include "framework/displayobj/text/ITextField.h"
#include "framework/events/CEvent.h"
#include "framework/events/CEventListener.h"
#include "framework/events/IEvent.h"
#include "pokerlib/db/DBValueReaders.h"
#include "shared/variant/CKtvObject.h"

namespace ketra_tumblo {

namespace dbread = ktvpokerlib::dbread;

// Initialize pairs these keys with ePath by number alone, so a path added to the enum needs its
// key at the same index here; a key left out at the end would be a null pointer handed to the
// lookup.
const std::array<const char*, CKtvTumbloPrizeTableCtrlListDataProvider::PATHS>
    CKtvTumbloPrizeTableCtrlListDataProvider::PATH_KEYS = {
        "itemAnimation",
        "itemProgressCtrl",
        "itemTextPrizeNameMain",
        "itemTextPrizeNameRest",
        "itemConnectedAnimationTicket",
        "itemConnectedAnimationLine",
        "itemConnectedProgressCtrlTicket",
        "itemConnectedProgressCtrlLine",
        "itemConnectedTextPrizeNameMain",
        "itemConnectedTextPrizeNameRest",
};

namespace {

// "2/0/1" to {2, 0, 1}; a part that is not a number ends the path there.
std::vector<size_t> ParsePath(const TKtvString<char>& strPath)
{
    // A bad part keeps what came before it: "2//1" gives {2}, "2/x/1" gives {2} as well, and "x/1"
    // gives an empty path, which Child treats as no part.
    std::vector<size_t> vecPath;
    const std::string str(strPath.c_str());
    size_t nStart = 0;
    while (nStart < str.size()) {
        // The last part has no slash after it: find then returns npos and the minimum turns it
        // into the end of the string. In "2/0/1" the third part starts at 4 and ends at 5, nStart
        // becomes 6 and the loop ends.
        const size_t nEnd = std::min(str.find('/', nStart), str.size());
        const std::string strPart = str.substr(nStart, nEnd - nStart);
        // The digit test lets std::stoul run without throwing for a malformed number, and the
        // limit of nine digits without throwing for a large one: 999999999 still fits 32 bits.
        if (strPart.empty() || strPart.find_first_not_of("0123456789") != std::string::npos || strPart.size() > 9)
            break;
        vecPath.push_back(static_cast<size_t>(std::stoul(strPart)));
        nStart = nEnd + 1;
    }
    return vecPath;
}

} // namespace

namespace {

using SProgress = CKtvTumbloPrizeTableCtrlListDataProvider::__SItemsProgressData__;

// The fields of one fill of a record: the ticket's or the line's.
struct SFillFields {
    // Pointers to members let SameFill and WriteFillBack serve both fills. A field added to a fill
    // of the record has to be added here, to both constants and to both functions, or a binding's
    // change to it is lost.
    float SProgress::*pProgress;
    bool SProgress::*pRequested;
    bool SProgress::*pPlaying;
    std::weak_ptr<libzarn::IDisplayObject> SProgress::*pAnimation;
    float SProgress::*pResume;
};
constexpr SFillFields TICKET_FILL{&SProgress::fTicketProgress, &SProgress::bTicketAnimationRequested,
                                  &SProgress::bTicketAnimationPlaying, &SProgress::wpTicketAnimation,
                                  &SProgress::fTicketResume};
constexpr SFillFields LINE_FILL{&SProgress::fLineProgress, &SProgress::bLineAnimationRequested,
                                &SProgress::bLineAnimationPlaying, &SProgress::wpLineAnimation,
                                &SProgress::fLineResume};

// Tells whether a fill still holds exactly what was read. The floats are compared exactly on
// purpose: unchanged values are plain copies, so a difference means that something wrote to the
// fill.
bool SameFill(const SProgress& a, const SProgress& b, const SFillFields& f)
{
    // Ownership is compared instead of the locked pointers: two weak pointers to different objects
    // stay different after both have expired, where lock() would give null for both.
    const auto& x = a.*f.pAnimation;
    const auto& y = b.*f.pAnimation;
    return a.*f.pProgress == b.*f.pProgress && a.*f.pRequested == b.*f.pRequested && a.*f.pPlaying == b.*f.pPlaying &&
           !x.owner_before(y) && !y.owner_before(x) && a.*f.pResume == b.*f.pResume;
}

// The binding's result of one fill written back, unless something else changed that fill since it was read.
void WriteFillBack(SProgress& record, const SProgress& read, const SProgress& bound, const SFillFields& f)
{
    // The five fields are written together or not at all. If a stop set the ticket to 1.0 while
    // the binding ran, writing the binding's copy would mark the ticket as playing again, with no
    // further stop to end it.
    if (!SameFill(record, read, f))
        return;
    record.*f.pProgress = bound.*f.pProgress;
    record.*f.pRequested = bound.*f.pRequested;
    record.*f.pPlaying = bound.*f.pPlaying;
    record.*f.pAnimation = bound.*f.pAnimation;
    record.*f.pResume = bound.*f.pResume;
}

} // namespace

libzarn::IAnimation* CKtvTumbloPrizeTableCtrlListDataProvider::AnimationOf(libzarn::IDisplayObject* pObject)
{
    // The interface id asked for and the type cast to have to name the same interface, as the cast
    // itself checks nothing.
    return pObject ? static_cast<libzarn::IAnimation*>(
                         pObject->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_ANIMATION))
                   : nullptr;
}

libzarn::IProgressBar* CKtvTumbloPrizeTableCtrlListDataProvider::ProgressBarOf(libzarn::IDisplayObject* pObject)
{
    return pObject ? static_cast<libzarn::IProgressBar*>(
                         pObject->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_PROGRESS_BAR))
                   : nullptr;
}

// Two empty path sets exist from the start, so CurrentPaths has a valid entry for either
// orientation before Initialize has run; Child then finds no parts.
CKtvTumbloPrizeTableCtrlListDataProvider::CKtvTumbloPrizeTableCtrlListDataProvider(CKtvTumbloPrizeTableCtrl* pOwner)
    : m_pOwner(pOwner), m_vecPaths(2)
{
}

CKtvTumbloPrizeTableCtrlListDataProvider::~CKtvTumbloPrizeTableCtrlListDataProvider() = default;

std::vector<CKtvTumbloPrizeTableCtrlListDataProvider::__SItemsProgressData__>
CKtvTumbloPrizeTableCtrlListDataProvider::GetProgressData() const
{
    // Returns a copy made under the lock, since a stop on the animation's thread may change the
    // records while the caller looks at them.
    std::lock_guard lock(m_spProgress->mutex);
    return m_spProgress->vec;
}

// Succeeds for a map with at least one entry. On failure out keeps its former value, which lets
// Initialize ignore the result for the optional portrait definitions.
bool CKtvTumbloPrizeTableCtrlListDataProvider::ReadItemDefinition(const CKtvObject* pDefinitions,
                                                                  const TKtvString<char>& strName,
                                                                  CKtvVariant& out) const
{
    CKtvVariant value;
    if (!const_cast<CKtvObject*>(pDefinitions)->GetParameter(strName, value) || !dbread::IsMap(&value) ||
        value.AsMap().empty())
        return false;
    out.CopyFrom(value);
    return true;
}

bool CKtvTumbloPrizeTableCtrlListDataProvider::Initialize(const CKtvObject* pDefinitions,
                                                          const TKtvString<char>& strPrefix)
{
    if (!pDefinitions || pDefinitions->GetParameters().empty() || strPrefix.empty())
        return false;
    // The configuration and both landscape definitions are required. They are read in this order
    // and the first failure ends it, so definitions read before a failure stay in their members.
    CKtvVariant configuration;
    if (!ReadItemDefinition(pDefinitions, strPrefix + "DataProviderConfig", configuration) ||
        !ReadItemDefinition(pDefinitions, strPrefix + "ItemLandscape", m_varItemLandscape) ||
        !ReadItemDefinition(pDefinitions, strPrefix + "ItemPrizeConnectedLandscape", m_varConnectedLandscape))
        return false;
    // The results are ignored: without a portrait definition the member is no map, and
    // GetDisplayObject creates the item from the landscape one instead.
    ReadItemDefinition(pDefinitions, strPrefix + "ItemPortrait", m_varItemPortrait);
    ReadItemDefinition(pDefinitions, strPrefix + "ItemPrizeConnectedPortrait", m_varConnectedPortrait);
    const CKtvVariant* pItems = dbread::Find(configuration, "itemsData");
    // This order fixes the indexes of m_vecPaths, 0 for portrait and 1 for landscape, on which
    // CurrentPaths relies.
    const char* const apszOrientations[] = {"portrait", "landscape"};
    for (size_t o = 0; o < 2; ++o) {
        const CKtvVariant* pPaths = dbread::IsMap(pItems) ? dbread::Find(*pItems, apszOrientations[o]) : nullptr;
        for (size_t i = 0; i < PATHS; ++i)
            m_vecPaths[o].paths[i] =
                ParsePath(dbread::IsMap(pPaths) ? dbread::String(dbread::Find(*pPaths, PATH_KEYS[i])) : "");
    }
    if (libzarn::CDevice* pDevice = libzarn::CDevice::GetInstance())
        m_nOrientation = static_cast<int>(pDevice->GetDeviceOrientation());
    // The listener captures the shared records and not the provider, as animations may hold it
    // longer than the provider lives. A stop that comes late then still finds valid records and a
    // valid mutex.
    m_spStopListener = libzarn::CEventListener::Create(
        libzarn::CEvent::EVENT_ANIMATION_STOP, [spRecords = m_spProgress](libzarn::IEvent* pEvent) {
            // A target that is no display object makes the cast null and the event is ignored.
            // MarkStopped needs a non-null target, because the empty animation pointers of idle
            // records lock to null and would match it.
            if (auto* pTarget = pEvent ? dynamic_cast<libzarn::IDisplayObject*>(pEvent->GetTarget()) : nullptr)
                MarkStopped(*spRecords, pTarget);
        });
    return true;
}

int CKtvTumbloPrizeTableCtrlListDataProvider::PrizeCount() const
{
    return m_pOwner ? m_pOwner->PrizeCount() : 0;
}

int CKtvTumbloPrizeTableCtrlListDataProvider::GetCount()
{
    // The top prize has no item of its own: five prizes give items 0 to 3, and one prize or none
    // gives an empty list.
    return std::max(PrizeCount() - 1, 0);
}

int CKtvTumbloPrizeTableCtrlListDataProvider::GetItemViewType(int nPosition)
{
    // The last item is the plain one. With five prizes that is position 3, since 3 + 2 = 5, and
    // positions 0 to 2 are connected; with two prizes the single item is plain.
    return PrizeCount() == nPosition + 2 ? VIEW_TYPE_PLAIN : VIEW_TYPE_CONNECTED;
}

const CKtvTumbloPrizeTableCtrlListDataProvider::__SItemsDisplayObjectsData__&
CKtvTumbloPrizeTableCtrlListDataProvider::CurrentPaths() const
{
    // Orientation 1 selects the portrait paths and any other value the landscape ones, the same
    // test GetDisplayObject makes when it chooses a definition.
    return m_vecPaths[m_nOrientation == 1 ? 0 : 1];
}

// The path is taken from the present orientation's set, so what is found for an item holds for
// that orientation alone; Resolve keeps the orientation beside its results for this reason.
std::shared_ptr<libzarn::IDisplayObject> CKtvTumbloPrizeTableCtrlListDataProvider::Child(libzarn::IDisplayObject* pItem,
                                                                                        ePath ePath) const
{
    const std::vector<size_t>& vecPath = CurrentPaths().paths[ePath];
    if (!pItem || vecPath.empty())
        return nullptr;
    return libzarn::CDisplayObject::GetChildByIntArrayPattern(pItem, vecPath);
}

void CKtvTumbloPrizeTableCtrlListDataProvider::SetProgress(libzarn::IProgressBar* pBar, float fValue)
{
    if (pBar)
        pBar->SetProgressRatio(fValue);
}

// The returned reference points into m_vecResolved and holds until the next call, which may erase
// or append entries. GetDisplayObject finishes its use of it before another item is resolved.
const CKtvTumbloPrizeTableCtrlListDataProvider::SResolvedItem&
CKtvTumbloPrizeTableCtrlListDataProvider::Resolve(const std::shared_ptr<libzarn::IDisplayObject>& spItem, bool bPlain)
{
    // The address alone does not identify an item, because a new object may be created where a
    // destroyed one stood. The weak pointer rules that out: the old entry has expired by then.
    for (const SResolvedItem& item : m_vecResolved)
        if (item.pItem == spItem.get() && item.nOrientation == m_nOrientation && !item.wpItem.expired())
            return item;
    // Entries of destroyed items go first. If 32 live ones remain, the one at the front, resolved
    // longest ago, makes room; its item is merely resolved again when it is next bound.
    m_vecResolved.erase(std::remove_if(m_vecResolved.begin(), m_vecResolved.end(),
                                       [](const SResolvedItem& item) { return item.wpItem.expired(); }),
                        m_vecResolved.end());
    if (m_vecResolved.size() >= RESOLVED_ITEMS_KEPT)
        m_vecResolved.erase(m_vecResolved.begin());
    SResolvedItem item;
    item.pItem = spItem.get();
    item.wpItem = spItem;
    item.nOrientation = m_nOrientation;
    for (size_t i = 0; i < PATHS; ++i) {
        // The shared pointer from Child ends with this statement and the raw one is kept, so the
        // entry depends on the living item to keep its parts alive.
        libzarn::IDisplayObject* pPart = Child(spItem.get(), static_cast<ePath>(i)).get();
        item.apParts[i] = pPart;
        item.apTexts[i] = pPart ? static_cast<libzarn::ITextField*>(
                                      pPart->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_TEXT_FIELD))
                                : nullptr;
        item.apBars[i] = ProgressBarOf(pPart);
    }
    // The animations are held weakly and not as raw pointers: HandleAnimation locks them before
    // use and passes them on to the progress records, which may outlast the item.
    item.wpTicketAnimation = Child(spItem.get(), bPlain ? ITEM_ANIMATION : CONNECTED_ANIMATION_TICKET);
    if (!bPlain)
        item.wpLineAnimation = Child(spItem.get(), CONNECTED_ANIMATION_LINE);
    m_vecResolved.push_back(item);
    // The new entry is at the back, where GetDisplayObject looks first, so binding the same item
    // again right away skips the search.
    return m_vecResolved.back();
}

void CKtvTumbloPrizeTableCtrlListDataProvider::SetTexts(const SResolvedItem& item, ePath eMain, ePath eRest,
                                                        const SKtvTumbloPromoGamePrizeTableRecord* pRecord)
{
    // Both branches name a string: the text is passed on, never copied.
    static const TKtvString<char> EMPTY;
    // A missing record clears both fields instead of leaving them alone, as a reused item still
    // carries the texts of the row it showed before.
    const auto fnSet = [&](ePath ePath, const TKtvString<char>* pText) {
        if (libzarn::ITextField* pField = item.apTexts[ePath])
            pField->SetText(pText ? *pText : EMPTY);
    };
    fnSet(eMain, pRecord ? &pRecord->strMainName : nullptr);
    fnSet(eRest, pRecord ? &pRecord->strRestName : nullptr);
}

// Works on the caller's copy of one fill and moves it from requested to playing to finished. The
// changes reach the shared records when GetDisplayObject writes the copy back.
void CKtvTumbloPrizeTableCtrlListDataProvider::HandleAnimation(
    const std::weak_ptr<libzarn::IDisplayObject>& wpObject, bool& bRequested, bool& bPlaying, float& fProgress,
    float& fResume, std::weak_ptr<libzarn::IDisplayObject>& wpPlaying)
{
    // A level neither won nor filling has nothing to follow: its progress bar shows it.
    if (!bRequested && !bPlaying)
        return;
    const std::shared_ptr<libzarn::IDisplayObject> spObject = wpObject.lock();
    libzarn::IDisplayObject* pObject = spObject.get();
    libzarn::IAnimation* pAnimation = AnimationOf(pObject);
    // The request stays set when the item has no animation, so a later binding with one can still
    // start the fill.
    if (!pAnimation)
        return;
    const int nFrames = pAnimation->GetFrameCount();
    if (bRequested) {
        // A reused animation may still be running for an earlier fill. Stopping it before the
        // restart is harmless to this record, because ReadLevel has already let go of the
        // animation it held.
        if (pAnimation->IsPlaying())
            pAnimation->Play(false);
        // Turns the resume fraction into a frame, counted from 0 to nFrames - 1. With 61 frames a
        // fraction of 0.25 gives frame 60 * 0.25 = 15; a fraction of 0 starts at the first frame.
        const int nStart = fResume > 0.0f ? static_cast<int>(static_cast<float>(nFrames - 1) * fResume) : 0;
        // Animations come back here with reused items, so the listener is added just when no stop
        // listener is present; otherwise one stop would be reported several times.
        if (m_spStopListener && !pObject->HasEventListener(libzarn::CEvent::EVENT_ANIMATION_STOP))
            pObject->AddEventListener(m_spStopListener);
        // This is the link by which MarkStopped finds the record when the animation stops.
        wpPlaying = spObject;
        pAnimation->ShowFrame(nStart);
        pAnimation->Play(true);
        bRequested = false;
        bPlaying = true;
        // The fraction is used up by this start. Later bindings record a new one while the fill
        // plays.
        fResume = 0.0f;
    } else if (pAnimation->IsPlaying()) {
        // Inverse of the start frame above: frame 15 of 61 is stored as 15 / 60 = 0.25. An
        // animation of one frame would divide by zero and gets 0 instead.
        fResume = nFrames > 1 ? static_cast<float>(pAnimation->GetCurrentFrame()) / static_cast<float>(nFrames - 1)
                              : 0.0f;
    } else {
        // The fill is marked as playing but the item's animation stands still, so it counts as
        // finished even if its stop event has not been handled. The values are the ones
        // MarkStopped sets.
        bPlaying = false;
        fProgress = 1.0f;
        fResume = 1.0f;
        wpPlaying.reset();
    }
    // ClearItemsProgress hides the animations it stops, so a fill that starts in such an item has
    // to make its animation visible again.
    pObject->SetVisible(true);
}

void CKtvTumbloPrizeTableCtrlListDataProvider::BindPlain(const SResolvedItem& item,
                                                         __SItemsProgressData__& progress,
                                                         const SKtvTumbloPromoGamePrizeTableRecord* pRecord)
{
    SetTexts(item, ITEM_TEXT_MAIN, ITEM_TEXT_REST, pRecord);
    // While the fill plays, the animation shows the level and the bar is left alone. The test
    // comes before HandleAnimation, so a newly won level still has its bar set, to 0, before the
    // animation starts.
    if (!progress.bTicketAnimationPlaying)
        SetProgress(item.apBars[ITEM_PROGRESS], progress.fTicketProgress);
    HandleAnimation(item.wpTicketAnimation, progress.bTicketAnimationRequested,
                    progress.bTicketAnimationPlaying, progress.fTicketProgress, progress.fTicketResume,
                    progress.wpTicketAnimation);
}

void CKtvTumbloPrizeTableCtrlListDataProvider::BindConnected(const SResolvedItem& item,
                                                             __SItemsProgressData__& progress,
                                                             const SKtvTumbloPromoGamePrizeTableRecord* pRecord)
{
    SetTexts(item, CONNECTED_TEXT_MAIN, CONNECTED_TEXT_REST, pRecord);
    // Ticket and line are tested separately because their animations may end at different times:
    // the bar of the finished one is set while the other still plays.
    if (!progress.bTicketAnimationPlaying)
        SetProgress(item.apBars[CONNECTED_PROGRESS_TICKET], progress.fTicketProgress);
    if (!progress.bLineAnimationPlaying)
        SetProgress(item.apBars[CONNECTED_PROGRESS_LINE], progress.fLineProgress);
    HandleAnimation(item.wpTicketAnimation, progress.bTicketAnimationRequested,
                    progress.bTicketAnimationPlaying, progress.fTicketProgress, progress.fTicketResume,
                    progress.wpTicketAnimation);
    HandleAnimation(item.wpLineAnimation, progress.bLineAnimationRequested,
                    progress.bLineAnimationPlaying, progress.fLineProgress, progress.fLineResume,
                    progress.wpLineAnimation);
}

// Splits the bindings into a cheap path for still levels and a full one for levels won or filling.
// It also grows the records as needed, so a level bound for the first time starts with zero
// progress.
bool CKtvTumbloPrizeTableCtrlListDataProvider::ReadLevel(size_t nIndex, std::optional<__SItemsProgressData__>& before,
                                                         float& fTicketProgress, float& fLineProgress)
{
    // A still level seen at the records' present count is read again without their lock.
    if (nIndex < m_vecSeen.size() &&
        m_vecSeen[nIndex].nChanges == m_spProgress->nChanges.load(std::memory_order_acquire)) {
        fTicketProgress = m_vecSeen[nIndex].fTicketProgress;
        fLineProgress = m_vecSeen[nIndex].fLineProgress;
        return false;
    }
    std::lock_guard lock(m_spProgress->mutex);
    std::atomic<uint64_t>& nChanges = m_spProgress->nChanges;
    if (m_spProgress->vec.size() < nIndex + 1) {
        m_spProgress->vec.resize(nIndex + 1);
        // Growing counts as a change, and it is made before the count is stored in m_vecSeen
        // below, so the values kept there belong to the count after the growth.
        nChanges.fetch_add(1, std::memory_order_release);
    }
    __SItemsProgressData__& record = m_spProgress->vec[nIndex];
    if (!record.bTicketAnimationRequested && !record.bTicketAnimationPlaying && !record.bLineAnimationRequested &&
        !record.bLineAnimationPlaying) {
        // A level neither won nor filling binds its two progress values alone.
        fTicketProgress = record.fTicketProgress;
        fLineProgress = record.fLineProgress;
        if (m_vecSeen.size() < nIndex + 1)
            m_vecSeen.resize(nIndex + 1);
        // A relaxed load is enough here: the count is raised under the mutex that is held now, so
        // it cannot move between reading the values and storing it.
        m_vecSeen[nIndex] = {nChanges.load(std::memory_order_relaxed), fTicketProgress, fLineProgress};
        return false;
    }
    // A fill about to start again lets go of the animation it played: that animation's stop, which the restart
    // brings, is no end of the new fill.
    if (record.bTicketAnimationRequested)
        record.wpTicketAnimation.reset();
    if (record.bLineAnimationRequested)
        record.wpLineAnimation.reset();
    // Counted before the record is copied and the lock released. The copy in before already lacks
    // the released animations, so it equals the record and WriteFillBack finds no difference
    // unless something else writes.
    nChanges.fetch_add(1, std::memory_order_release);
    before = record;
    return true;
}

std::shared_ptr<libzarn::IDisplayObject>
CKtvTumbloPrizeTableCtrlListDataProvider::GetDisplayObject(int nPosition,
                                                           const std::shared_ptr<libzarn::IDisplayObject>& reused)
{
    // The tier is read once: the count and the record of this item come from the same one.
    CKtvTumbloPromoGameDataStorage* pStorage = m_pOwner ? m_pOwner->GetStorage() : nullptr;
    const int nTier = pStorage ? pStorage->GetGameRoundTierWithManualValue() : -1;
    const int nCount = pStorage ? std::max(pStorage->GetPrizeTableItemsCount(nTier), 0) : 0;
    // With five prizes positions 0 to 3 are accepted. Passing this test also means that pStorage
    // is not null, since the count is 0 without it, which the record lookup further down relies
    // on.
    if (nCount <= 1 || nPosition < 0 || nPosition >= nCount - 1)
        return nullptr;
    const size_t nIndex = static_cast<size_t>(nPosition);
    // The record as read, kept whole only while it fills (a still level needs its two progress values).
    std::optional<__SItemsProgressData__> before;
    float fTicketProgress = 0.0f;
    float fLineProgress = 0.0f;
    const bool bAnimating = ReadLevel(nIndex, before, fTicketProgress, fLineProgress);
    // The same rule as GetItemViewType, but applied to the count read above, so that the item's
    // kind and its prize agree even if the owner's count changes meanwhile.
    const bool bPlain = nCount == nPosition + 2;
    std::shared_ptr<libzarn::IDisplayObject> spItem = reused;
    if (!spItem) {
        libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance();
        libzarn::CDisplayObjectsCreator* pCreator = pBoss ? pBoss->GetDisplayObjectsCreator() : nullptr;
        // Leaving here loses no win: the request in the record is still set, and the next binding
        // of this position takes it up.
        if (!pCreator)
            return nullptr;
        const bool bPortrait = m_nOrientation == 1;
        const CKtvVariant& definition = bPlain ? (bPortrait && dbread::IsMap(&m_varItemPortrait) ? m_varItemPortrait
                                                                                                  : m_varItemLandscape)
                                               : (bPortrait && dbread::IsMap(&m_varConnectedPortrait)
                                                      ? m_varConnectedPortrait
                                                      : m_varConnectedLandscape);
        spItem = pCreator->CreateDisplayObjectFromDefWithChildren(definition);
        if (!spItem)
            return nullptr;
    }
    // List positions run from the highest prize down, prize positions from the first one up. With
    // five prizes item 3 shows prize 0 and item 0 shows prize 3; prize 4, the top one, is not
    // shown.
    const int nPrizePosition = nCount - 2 - nPosition;
    // The item resolved last is looked at first: an item bound again to its row asks for it.
    const SResolvedItem* pLast = m_vecResolved.empty() ? nullptr : &m_vecResolved.back();
    const SResolvedItem& item = pLast && pLast->pItem == spItem.get() && pLast->nOrientation == m_nOrientation &&
                                        !pLast->wpItem.expired()
                                    ? *pLast
                                    : Resolve(spItem, bPlain);
    const SKtvTumbloPromoGamePrizeTableRecord* pRecord = pStorage->FindPrizeTableItem(nTier, nPrizePosition);
    if (!bAnimating) {
        // Nothing of the record changes and nothing fills: the texts and the progress values alone.
        if (bPlain) {
            SetTexts(item, ITEM_TEXT_MAIN, ITEM_TEXT_REST, pRecord);
            SetProgress(item.apBars[ITEM_PROGRESS], fTicketProgress);
        } else {
            SetTexts(item, CONNECTED_TEXT_MAIN, CONNECTED_TEXT_REST, pRecord);
            SetProgress(item.apBars[CONNECTED_PROGRESS_TICKET], fTicketProgress);
            SetProgress(item.apBars[CONNECTED_PROGRESS_LINE], fLineProgress);
        }
        return spItem;
    }
    // The binding changes this copy, while before keeps the values as read for the comparison in
    // WriteFillBack.
    __SItemsProgressData__ progress = *before;
    if (bPlain)
        BindPlain(item, progress, pRecord);
    else
        BindConnected(item, progress, pRecord);
    // The binding ran without the records' lock: an animation's stop takes it inside its dispatcher's lock, which
    // the binding's animation calls take too. Its changes to the ticket and to the line are each kept unless a stop,
    // a win or a clear changed that part meanwhile (that change stands, and a win or a clear binds the item again).
    SRecordsChange change(*m_spProgress);
    // RestorePrizeTableProgress may have shortened the records while the lock was free, so the
    // index is checked again before it is used.
    if (nIndex >= m_spProgress->vec.size())
        return spItem;
    WriteFillBack(m_spProgress->vec[nIndex], *before, progress, TICKET_FILL);
    WriteFillBack(m_spProgress->vec[nIndex], *before, progress, LINE_FILL);
    return spItem;
}

void CKtvTumbloPrizeTableCtrlListDataProvider::ShowPrizeWin(int nReached)
{
    const int nCount = PrizeCount();
    // The first level is the last item. With five prizes nReached 1 gives position 3 and nReached
    // 4 gives position 0; 0 and 5 fall outside the list and are dropped by the test below.
    const int nPosition = nCount - 1 - nReached;
    {
        SRecordsChange change(*m_spProgress);
        if (nCount < 2 || nPosition < 0 || nPosition >= nCount - 1)
            return;
        // A level the list has not bound yet keeps its win for the binding.
        if (m_spProgress->vec.size() < static_cast<size_t>(nCount - 1))
            m_spProgress->vec.resize(static_cast<size_t>(nCount - 1));
        __SItemsProgressData__& progress = m_spProgress->vec[static_cast<size_t>(nPosition)];
        progress.bTicketAnimationRequested = true;
        // With playing cleared, the next binding sets the bar back to the 0 given here and then
        // starts the fill, even if an earlier one was still running.
        progress.bTicketAnimationPlaying = false;
        progress.fTicketProgress = 0.0f;
        if (GetItemViewType(nPosition) == VIEW_TYPE_CONNECTED) {
            progress.bLineAnimationRequested = true;
            progress.bLineAnimationPlaying = false;
        }
    }
    // Notified after the lock is released: an observer that binds items at once would enter
    // ReadLevel and lock the same mutex, which is not recursive.
    NotifyObserversOnChanged();
}

void CKtvTumbloPrizeTableCtrlListDataProvider::OnAnimationStopEvent(libzarn::IEvent* pEvent)
{
    if (auto* pTarget = pEvent ? dynamic_cast<libzarn::IDisplayObject*>(pEvent->GetTarget()) : nullptr)
        MarkStopped(*m_spProgress, pTarget);
}

void CKtvTumbloPrizeTableCtrlListDataProvider::MarkStopped(SProgressRecords& records, libzarn::IDisplayObject* pTarget)
{
    // The change is counted even when no record matches the target. That costs the still levels
    // one more read under the lock and nothing else.
    SRecordsChange change(records);
    for (__SItemsProgressData__& progress : records.vec) {
        // Records whose animation was released, by a restart or by ClearItemsProgress, no longer
        // match, so the stop of an old fill cannot complete a new one.
        if (progress.wpTicketAnimation.lock().get() == pTarget) {
            progress.bTicketAnimationPlaying = false;
            progress.fTicketProgress = 1.0f;
            progress.fTicketResume = 1.0f;
            progress.wpTicketAnimation.reset();
            // Ends the search through the tickets alone; the lines are still searched below, as
            // the target may belong to either.
            break;
        }
    }
    for (__SItemsProgressData__& progress : records.vec) {
        if (progress.wpLineAnimation.lock().get() == pTarget) {
            progress.bLineAnimationPlaying = false;
            progress.fLineProgress = 1.0f;
            progress.fLineResume = 1.0f;
            progress.wpLineAnimation.reset();
        }
    }
}

void CKtvTumbloPrizeTableCtrlListDataProvider::ClearItemsProgress()
{
    // Fills still playing are let go of under the lock (their stops then find no record) and stopped after it: a
    // stop takes its dispatcher's lock before the records'.
    std::vector<std::shared_ptr<libzarn::IDisplayObject>> vecPlaying;
    {
        SRecordsChange change(*m_spProgress);
        std::vector<__SItemsProgressData__>& vecProgress = m_spProgress->vec;
        for (size_t i = 0; i < vecProgress.size(); ++i) {
            __SItemsProgressData__& progress = vecProgress[i];
            // The shared pointers collected here keep the animations alive until they have been
            // stopped and hidden below, even if their items go away in between.
            for (std::weak_ptr<libzarn::IDisplayObject>* pwp : {&progress.wpTicketAnimation, &progress.wpLineAnimation})
                if (std::shared_ptr<libzarn::IDisplayObject> sp = pwp->lock())
                    vecPlaying.push_back(std::move(sp));
            const float fLine = progress.fLineProgress;
            // A fresh record drops requests, progress, resume fractions and animation links
            // together. The plain item alone keeps its line value, which BindPlain does not read.
            progress = __SItemsProgressData__();
            if (GetItemViewType(static_cast<int>(i)) != VIEW_TYPE_CONNECTED)
                progress.fLineProgress = fLine;
        }
    }
    for (const std::shared_ptr<libzarn::IDisplayObject>& spAnimation : vecPlaying) {
        // Stopping comes after the records were reset. In the other order the stops would still
        // find their records and set the levels to full.
        if (libzarn::IAnimation* pAnimation = AnimationOf(spAnimation.get()))
            pAnimation->Play(false);
        spAnimation->SetVisible(false);
    }
    NotifyObserversOnChanged();
}

void CKtvTumbloPrizeTableCtrlListDataProvider::RestorePrizeTableProgress(int nReached)
{
    const int nItems = GetCount();
    if (nItems < 1 || nReached < 1)
        return;
    {
        SRecordsChange change(*m_spProgress);
        std::vector<__SItemsProgressData__>& vecProgress = m_spProgress->vec;
        // Brings the records to one per item, dropping those past the end when the tier has become
        // shorter and adding empty ones when it is longer.
        vecProgress.resize(static_cast<size_t>(nItems));
        // Fills from the first prize upwards. With four items and nReached 2 the loop covers 3 and
        // 2: the ticket of 3, and the ticket and line of 2. A larger nReached than there are items
        // ends at 0.
        for (int i = nItems - 1; i >= 0 && i >= nItems - nReached; --i) {
            vecProgress[static_cast<size_t>(i)].fTicketProgress = 1.0f;
            if (GetItemViewType(i) == VIEW_TYPE_CONNECTED)
                vecProgress[static_cast<size_t>(i)].fLineProgress = 1.0f;
        }
    }
    NotifyObserversOnChanged();
}

bool CKtvTumbloPrizeTableCtrlListDataProvider::NotifyOrientationChanged(int nOrientation)
{
    if (nOrientation == m_nOrientation)
        return false;
    // Set before the observers are told, so that bindings they start already use the new
    // orientation's definitions and paths.
    m_nOrientation = nOrientation;
    NotifyObserversOnChanged();
    return true;
}

bool CKtvTumbloPrizeTableCtrlListDataProvider::NotifyBeforeOrientationWillBeChanged(int nOrientation)
{
    // Acts when the orientation passed is the present one, while the fills still belong to the
    // present items.
    if (nOrientation != m_nOrientation)
        return false;
    SRecordsChange change(*m_spProgress);
    for (__SItemsProgressData__& progress : m_spProgress->vec) {
        // A playing fill becomes a request again and keeps the resume fraction from its last
        // binding. Recorded at 0.25, it continues in the next bound item at frame 15 of 61.
        if (progress.bTicketAnimationPlaying) {
            progress.bTicketAnimationPlaying = false;
            progress.bTicketAnimationRequested = true;
        }
        if (progress.bLineAnimationPlaying) {
            progress.bLineAnimationPlaying = false;
            progress.bLineAnimationRequested = true;
        }
    }
    return true;
}

} // namespace ketra_tumblo
