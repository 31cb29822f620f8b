/*
 * Makes and refills the rows of a ticket grid. Initialize turns the definitions into row layouts,
 * child paths and offsets; GetDisplayObject then makes or reuses a row and fills it from the
 * page's records while their lock is held. FillRow finds the row's children once through RowParts,
 * points Child and Text at one cell at a time and lets FillCellChildren and the member's hook
 * write into it. Tables kept per orientation use index 0 for portrait and 1 for landscape.
 * Formatted texts outlive a fill, so a refill with the same values formats nothing again.
 */
#include "client/lobby/tickets/CTournamentTicketsListViewDataProvider.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <iterator>
#include <string>

#include "framework/app/CDevice.h"
#include "framework/app/CDisplayObjectsCreator.h"
#include "framework/displayobj/CDisplayObject.h"
#include "framework/displayobj/CLayoutParams.h"
#include "framework/displayobj/text/CTextField.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/utils/CDateTimeUtil.h"
#include "pokerlib/utils/CKtvPokerCurrencyFormatter.h"
#include "pokerlib/utils/CKtvPokerLibHelpersCollection.h"
#include "pokerlib/utils/CKtvPokerTicketHelper.h"
#include "shared/text/KtvStringUtils.h"
#include "shared/variant/CKtvObject.h"

namespace dbread = ktvpokerlib::dbread;
using Provider = CTournamentTicketsListViewDataProvider;
using Stack = CTournamentTicketsViewPage::__STicketItemData__;

namespace {

// Values of a record's nStatus. Anything but 0 counts as inactive and gets the overlay; 3 also
// shows the expired mark, 2 and 4 share the completed mark, and another value shows neither.
constexpr int STATUS_ACTIVE = 0;
constexpr int STATUS_CLEARED = 2;
constexpr int STATUS_EXPIRED = 3;
constexpr int STATUS_USED = 4;
// Kinds of the texts kept here. They stay below KEPT_MEMBER, where the members' own kinds begin; a
// clash would show one kind's text for the other wherever the values are equal.
constexpr int64_t KEPT_COUNT = 0;
constexpr int64_t KEPT_VALUE = 1;
constexpr int64_t KEPT_EXPIRY_LABEL = 2;
constexpr int64_t KEPT_EXPIRY_VALUE = 3;

// Pixels of a configured offset: whole pixels, saturated to what a margin holds.
int Pixels(float fValue)
{
    // NaN would pass both range tests below, and casting it to int is undefined. The tests are
    // done in double because a float cannot hold INT32_MAX exactly. Halves round away from zero:
    // 2.5 gives 3 and -2.5 gives -3.
    if (!std::isfinite(fValue))
        return 0;
    const double d = std::round(static_cast<double>(fValue));
    return d >= INT32_MAX ? INT32_MAX : (d <= INT32_MIN ? INT32_MIN : static_cast<int>(d));
}

// An empty pattern gives an empty path, which the rest of the code reads as "not configured" and
// never as the cell itself.
Provider::Path PathOf(const TKtvString<char>& strPattern)
{
    std::vector<uint64_t> vecIndexes;
    if (!strPattern.empty())
        ktvpokerlib::CKtvPokerLibHelpersCollection::ParseStringPathIntoIntArray(strPattern, vecIndexes);
    return Provider::Path(vecIndexes.begin(), vecIndexes.end());
}

float Float(const CKtvVariant* pValue, float fDefault)
{
    if (!dbread::IsNumber(pValue))
        return fDefault;
    const double d = dbread::Double(pValue);
    // A double outside float's range must not be cast, so anything beyond 1e30 falls back to the
    // default, as a missing or non-numeric entry does.
    return std::isfinite(d) && std::fabs(d) <= 1e30 ? static_cast<float>(d) : fDefault;
}

void SetTopMargin(libzarn::IDisplayObject* pObject, float fOffset)
{
    libzarn::CLayoutParams* pParams = pObject ? pObject->GetLayoutParams() : nullptr;
    const int nMargin = Pixels(fOffset);
    // A refill with the margin the child has already asks for no layout.
    if (!pParams || (pParams->m_nMarginModeTop == libzarn::CLayoutParams::MARGIN_PIXELS && pParams->m_nMarginTop == nMargin))
        return;
    pParams->m_nMarginModeTop = libzarn::CLayoutParams::MARGIN_PIXELS;
    pParams->m_nMarginTop = nMargin;
    pObject->RequestLayout();
}

void SetVisible(libzarn::IDisplayObject* pObject, bool bVisible)
{
    if (pObject)
        pObject->SetVisible(bVisible);
}

// The shared pattern keys of every member, with the field they fill.
struct SPatternKey {
    const char* pszKey;
    Provider::Path Provider::__SItemsData__::*pField;
};

// One loop in ReadPatterns serves every key through its member pointer. The leading entries are
// read for each member, the rest when GetCategoryPatternKeys names them. This order is not the
// slot order, which CELL_PATHS alone decides.
constexpr SPatternKey PATTERN_KEYS[] = {
    {"imageTicket1", &Provider::__SItemsData__::imageTicket1},
    {"ticketLabelsContainer", &Provider::__SItemsData__::ticketLabelsContainer},
    {"buyInText", &Provider::__SItemsData__::buyInText},
    {"ticketsCounter", &Provider::__SItemsData__::ticketsCounter},
    {"ticketsCounterText", &Provider::__SItemsData__::ticketsCounterText},
    {"expiredDateTextLabel", &Provider::__SItemsData__::expiredDateTextLabel},
    {"expiredDateText", &Provider::__SItemsData__::expiredDateText},
    {"imageDisabledOverlay0", &Provider::__SItemsData__::imageDisabledOverlay0},
    {"imageDisabledOverlay1", &Provider::__SItemsData__::imageDisabledOverlay1},
    {"imageExpiredIndicator", &Provider::__SItemsData__::imageExpiredIndicator},
    {"imageCompletedIndicator", &Provider::__SItemsData__::imageCompletedIndicator},
    {"imageGameVariant0", &Provider::__SItemsData__::imageGameVariant0},
    {"imageGameVariant1", &Provider::__SItemsData__::imageGameVariant1},
    {"objGameVariantsSeparator", &Provider::__SItemsData__::objGameVariantsSeparator},
    {"ticketNameText", &Provider::__SItemsData__::ticketNameText},
    {"textZenTrixLabel", &Provider::__SItemsData__::textZenTrixLabel},
    {"textGameTypeLabel", &Provider::__SItemsData__::textGameTypeLabel},
    {"textFlopsLeft", &Provider::__SItemsData__::textFlopsLeft},
    {"imageCashGameLabel", &Provider::__SItemsData__::imageCashGameLabel},
};
// Covers entries 0 to 10, imageTicket1 to imageCompletedIndicator. A new shared key goes in before
// that end and raises this number; otherwise it is read just for the members that list it.
constexpr size_t SHARED_PATTERN_KEYS = 11;

} // namespace

// The page is held by a plain pointer and not owned: ForgetPage has to be called before the page
// is destroyed. After that GetCount gives 0 and GetDisplayObject gives null.
Provider::CTournamentTicketsListViewDataProvider(CTournamentTicketsViewPage* pPage)
    : m_pPage(pPage), m_spFormatter(CKtvPokerLibApplicationFactory::GetPokerCurrencyFormatter())
{
}

Provider::~CTournamentTicketsListViewDataProvider() = default;

namespace {

// Every path of a cell, in the order the recycled cells' children are kept.
constexpr Provider::Path Provider::__SItemsData__::*CELL_PATHS[] = {
    &Provider::__SItemsData__::imageTicket1,           &Provider::__SItemsData__::ticketLabelsContainer,
    &Provider::__SItemsData__::buyInText,              &Provider::__SItemsData__::ticketsCounter,
    &Provider::__SItemsData__::ticketsCounterText,     &Provider::__SItemsData__::imageGameVariant0,
    &Provider::__SItemsData__::imageGameVariant1,      &Provider::__SItemsData__::objGameVariantsSeparator,
    &Provider::__SItemsData__::ticketNameText,         &Provider::__SItemsData__::textZenTrixLabel,
    &Provider::__SItemsData__::textGameTypeLabel,      &Provider::__SItemsData__::expiredDateTextLabel,
    &Provider::__SItemsData__::expiredDateText,        &Provider::__SItemsData__::imageDisabledOverlay0,
    &Provider::__SItemsData__::imageDisabledOverlay1,  &Provider::__SItemsData__::imageExpiredIndicator,
    &Provider::__SItemsData__::imageCompletedIndicator, &Provider::__SItemsData__::textFlopsLeft,
    &Provider::__SItemsData__::imageCashGameLabel,
};

} // namespace


const TKtvString<char>* Provider::FindKeptByKey(int64_t llKind, uint64_t uValue) const
{
    const auto it = m_mapKeptTexts.find(SKeptKey{llKind, uValue});
    return it == m_mapKeptTexts.end() ? nullptr : &it->second;
}

// Stores a text under its kind and value and returns the stored one. The reference holds until the
// kept texts are dropped, so callers use it at once and do not store it.
const TKtvString<char>& Provider::Keep(int64_t llKind, uint64_t uValue, TKtvString<char>&& strText)
{
    if (IsSmallKept(llKind, uValue)) {
        // The table is made at its full size on first use, 18 kinds of 128 values, so its entries
        // do not move while texts are added. Kind 2 with value 5 lies at 2 * 128 + 5 = 261.
        if (m_vecSmallKept.empty())
            m_vecSmallKept.resize(static_cast<size_t>(SMALL_KINDS) * SMALL_VALUES);
        SSmallKept& kept = m_vecSmallKept[static_cast<size_t>(llKind) * SMALL_VALUES + static_cast<size_t>(uValue)];
        kept.strText = std::move(strText);
        kept.bMade = true;
        return kept.strText;
    }
    // A full map is emptied as a whole instead of tracking which text is oldest; the texts still
    // needed are made again on their next use.
    if (m_mapKeptTexts.size() >= MAX_KEPT_TEXTS)
        m_mapKeptTexts.clear();
    return m_mapKeptTexts.insert_or_assign(SKeptKey{llKind, uValue}, std::move(strText)).first->second;
}

void Provider::KeepTextsOfThisSecond()
{
    const int64_t llNow = ktvpokerlib::CDateTimeUtil::GetTimestamp();
    // Any difference counts, so a clock set back drops the texts too. The initial INT64_MIN makes
    // the first call differ from a real time.
    if (llNow != m_llKeptSecond)
        ForgetKeptTexts();
    m_llKeptSecond = llNow;
}

// Ends every reference that Kept has handed out, so it must not run between getting a text and
// showing it. FillRow therefore checks the second before its first cell and not per text.
void Provider::ForgetKeptTexts()
{
    m_mapKeptTexts.clear();
    m_vecSmallKept.clear();
}

// Reads the required entries first and stops at the first one missing; members set before that
// point keep what was read, so a provider that returned false is not ready for use.
bool Provider::Initialize(const CKtvObject* pDefinitions, const TKtvString<char>& strPrefix)
{
    if (!pDefinitions || pDefinitions->GetParameters().empty() || strPrefix.empty())
        return false;
    CKtvVariant config;
    if (!pDefinitions->GetParameter(strPrefix + "DataProviderConfig", config))
        return false;
    if (!pDefinitions->GetParameter(strPrefix + "ItemLandscape", m_varItemLandscape) ||
        !dbread::IsMap(&m_varItemLandscape) || m_varItemLandscape.AsMap().empty())
        return false;
    // Optional: without a map here the landscape grid simply has no bottom row, since
    // BottomDefinition is tested with IsMap wherever rows are counted or made.
    pDefinitions->GetParameter(strPrefix + "EmptyBottomItemLandscape", m_varBottomLandscape);
    libzarn::CDevice* pDevice = libzarn::CDevice::GetInstance();
    // A missing or empty portrait layout is accepted on a desktop device alone. When there is no
    // device object the type is unknown and the layout is required.
    if ((!pDefinitions->GetParameter(strPrefix + "ItemPortrait", m_varItemPortrait) ||
         !dbread::IsMap(&m_varItemPortrait) || m_varItemPortrait.AsMap().empty()) &&
        (!pDevice || pDevice->GetDeviceType() != libzarn::IDevice::DEVICE_TYPE_DESKTOP))
        return false;
    pDefinitions->GetParameter(strPrefix + "EmptyBottomItemPortrait", m_varBottomPortrait);
    // The current value is passed as the default, so a configuration without the entry leaves the
    // alphas at 1.0 and 0.5.
    m_fActiveAlpha = Float(dbread::Find(config, "alphaStackContainerIndicatorActive"), m_fActiveAlpha);
    m_fNonActiveAlpha = Float(dbread::Find(config, "alphaStackContainerIndicatorNonActive"), m_fNonActiveAlpha);
    ReadCategoryConfig(config);
    ReadPatterns(config);
    // Only stored here. The margin for the current orientation and column count is picked in
    // NotifyObserversOnChanged; until that runs, m_fCurrentItemsOffset stays -1 and columns keep
    // their layout's margin.
    if (const CKtvVariant* pOffsets = dbread::Find(config, "ticketsItemsOffset"))
        m_varItemsOffset = CKtvVariant().CopyFrom(*pOffsets);
    m_eOrientation = pDevice ? pDevice->GetDeviceOrientation() : libzarn::IDevice::DEVICE_ORIENTATION_LANDSCAPE;
    return true;
}

void Provider::ReadPatterns(const CKtvVariant& config)
{
    m_vecItemData.assign(2, __SItemsData__());
    // Cached children, path lists and remembered margins all belong to the old paths and must go
    // together. An empty path list is also what makes RowParts build the new one on the next fill.
    for (size_t i = 0; i < 2; ++i) {
        m_rowChildren[i].Clear();
        m_vecRowPaths[i].clear();
        m_vecRowPathPointers[i].clear();
        m_vecMarksMargins[i].clear();
    }
    // The order must match the index FillRow uses: 0 for portrait, 1 for landscape.
    const char* apszOrientations[] = {"portrait", "landscape"};
    const std::vector<const char*> vecOwnKeys = GetCategoryPatternKeys();
    const CKtvVariant* pPatterns = dbread::Find(config, "childrenPatterns");
    const CKtvVariant* pStack = dbread::Find(config, "ticketsStack");
    for (size_t i = 0; i < 2; ++i) {
        __SItemsData__& items = m_vecItemData[i];
        if (const CKtvVariant* pMap = dbread::IsMap(pPatterns) ? dbread::Find(*pPatterns, apszOrientations[i]) : nullptr) {
            for (const SPatternKey& key : PATTERN_KEYS) {
                // The entry's address gives its index in the table, so this is true for the first
                // SHARED_PATTERN_KEYS entries.
                const bool bShared = &key < PATTERN_KEYS + SHARED_PATTERN_KEYS;
                bool bOwn = bShared;
                for (const char* pszOwn : vecOwnKeys)
                    bOwn = bOwn || TKtvString<char>(pszOwn) == key.pszKey;
                const CKtvVariant* pValue = dbread::Find(*pMap, key.pszKey);
                // A key the member did not ask for, or a value that is not a string, leaves the
                // path empty, and Child then answers null for that slot.
                if (bOwn && pValue && pValue->GetType() == CKtvVariant::Type::STRING)
                    items.*key.pField = PathOf(pValue->AsString());
            }
        }
        // Bit n is set when the path of slot n is configured: buyInText is slot 2 and sets 4. The
        // fills test groups of slots against this mask before doing any work for them. The 19
        // slots fit the 32 bits.
        m_auConfiguredSlots[i] = 0;
        for (size_t nSlot = 0; nSlot < std::size(CELL_PATHS); ++nSlot)
            if (!(items.*CELL_PATHS[nSlot]).empty())
                m_auConfiguredSlots[i] |= SlotBit(static_cast<eCellSlot>(nSlot));
        if (const CKtvVariant* pMap = dbread::IsMap(pStack) ? dbread::Find(*pStack, apszOrientations[i]) : nullptr) {
            items.fOneTicketTopOffset = Float(dbread::Find(*pMap, "oneTicketTopOffset"), 0.0f);
            items.fMultipleTicketsTopOffset = Float(dbread::Find(*pMap, "multipleTicketsTopOffset"), 0.0f);
        }
    }
}

// Just the size is read under the lock. The answer may be outdated once it is returned, which is
// why GetDisplayObject works out the row's kind again instead of relying on this count.
int Provider::GetCount()
{
    if (!m_pPage)
        return 0;
    m_pPage->LockTicketsData();
    const size_t nRecords = m_pPage->GetDisplayedRecords().size();
    m_pPage->UnlockTicketsData();
    return RowCount(nRecords);
}

int Provider::GetItemViewType(int nPosition)
{
    // The tests run from cheap to dear: GetCount takes the records lock and is reached only when a
    // bottom row is defined and the position is not negative.
    return dbread::IsMap(&BottomDefinition()) && nPosition >= 0 && nPosition + 1 == GetCount() ? VIEW_TYPE_BOTTOM
                                                                                              : VIEW_TYPE_ITEM;
}

bool Provider::NotifyOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation)
{
    if (eOrientation == m_eOrientation)
        return false;
    // Set before the call below, which reads the orientation to choose the column margin.
    m_eOrientation = eOrientation;
    NotifyObserversOnChanged();
    return true;
}

void Provider::NotifyObserversOnChanged()
{
    ForgetKeptTexts();
    // A negative offset means "leave the column margins alone", and it stays so when no entry
    // fits.
    m_fCurrentItemsOffset = -1.0f;
    const CKtvVariant* pEntry = dbread::Find(m_varItemsOffset, IsPortrait() ? "portrait" : "landscape");
    if (dbread::IsMap(pEntry)) {
        // The entry's key is the column count as text: with three columns in landscape the offset
        // is read from "landscape", then "3".
        const CKtvVariant* pOffset = dbread::Find(*pEntry, KtvFormatString("%d", GetTicketsPerRow()).c_str());
        m_fCurrentItemsOffset = Float(pOffset, -1.0f);
    }
    // Comes last, so that a list refilling its rows in answer already finds the new margin and no
    // old texts.
    libzarn::CKtvListDataProviderBase::NotifyObserversOnChanged();
}

// Rounds up to whole rows: 7 stacks at 3 per row give (7 + 2) / 3 = 3 rows, and 4 with a bottom
// row. Without stacks there is no bottom row either.
int Provider::RowCount(size_t nRecords) const
{
    if (nRecords == 0)
        return 0;
    const size_t nPerRow = static_cast<size_t>(GetTicketsPerRow());
    const size_t nRows = (nRecords + nPerRow - 1) / nPerRow + (dbread::IsMap(&BottomDefinition()) ? 1 : 0);
    return nRows > static_cast<size_t>(INT32_MAX) ? INT32_MAX : static_cast<int>(nRows);
}

// With 7 stacks at 3 per row, position 2 starts at stack 6 and has cells; position 3 would start
// at 9, but the row before it had cells, so it is the bottom row; position 4 is nothing. Position
// 0 without stacks is nothing as well.
Provider::eRowKind Provider::RowKindOf(size_t nPosition, size_t nRecords, size_t nPerRow) const
{
    if (nPosition * nPerRow < nRecords)
        return ROW_CELLS;
    const bool bBottom = nPosition > 0 && (nPosition - 1) * nPerRow < nRecords;
    return bBottom && dbread::IsMap(&BottomDefinition()) ? ROW_BOTTOM : ROW_NONE;
}

// Returns the row for a position, reusing the recycled one when given, or null when the position
// shows nothing, the page is gone or the row cannot be made.
std::shared_ptr<libzarn::IDisplayObject> Provider::GetDisplayObject(int nPosition,
                                                                   const std::shared_ptr<libzarn::IDisplayObject>& spRecycled)
{
    libzarn::CDisplayObjectsCreator* pCreator = GetDisplayObjectsCreator();
    if (!pCreator || !m_pPage || nPosition < 0)
        return nullptr;
    const size_t nPerRow = static_cast<size_t>(std::max(GetTicketsPerRow(), 1));
    const size_t nAt = static_cast<size_t>(nPosition);
    // The row's kind and its stacks are read under one hold of the records; a new row is made outside it.
    m_pPage->LockTicketsData();
    eRowKind eKind = RowKindOf(nAt, m_pPage->GetDisplayedRecords().size(), nPerRow);
    std::shared_ptr<libzarn::IDisplayObject> spRow = spRecycled;
    if (!spRow && eKind != ROW_NONE) {
        m_pPage->UnlockTicketsData();
        const CKtvVariant& definition = eKind == ROW_BOTTOM ? BottomDefinition()
                                                            : (IsPortrait() ? m_varItemPortrait : m_varItemLandscape);
        spRow = dbread::IsMap(&definition) ? pCreator->CreateDisplayObjectFromDefWithChildren(definition) : nullptr;
        // The lock was released before the row was made, so this exit must not unlock.
        if (!spRow)
            return nullptr;
        m_pPage->LockTicketsData();
        // The records may have changed while the lock was free. A position that had cells may now
        // lie past the end, and then null is returned although a row was made.
        eKind = RowKindOf(nAt, m_pPage->GetDisplayedRecords().size(), nPerRow);
    }
    // A bottom row is returned as its layout made it. Before Initialize has read the patterns
    // there are no paths to fill by, so a row of cells is returned unfilled too.
    if (eKind != ROW_CELLS || m_vecItemData.size() != 2) {
        m_pPage->UnlockTicketsData();
        return eKind == ROW_NONE ? nullptr : spRow;
    }
    FillRow(spRow, !spRecycled, nAt, nPerRow, m_pPage->GetDisplayedRecords());
    m_pPage->UnlockTicketsData();
    return spRow;
}

const CTicketCellChildren::SParts& Provider::RowParts(const std::shared_ptr<libzarn::IDisplayObject>& spRow,
                                                     const libzarn::CDisplayObject* pRowObject, size_t nOrientation,
                                                     size_t nCells)
{
    // A cell's slots are its paths' places in CELL_PATHS.
    static_assert(std::size(CELL_PATHS) == CELL_SLOTS);
    CTicketCellChildren& rows = m_rowChildren[nOrientation];
    std::vector<Path>& vecPaths = m_vecRowPaths[nOrientation];
    std::vector<const Path*>& vecPointers = m_vecRowPathPointers[nOrientation];
    // The list holds 20 paths per cell, the cell's own and its 19 slots. It is built anew when the
    // column count changes. A child at {0, 2} of cell 1 gets the row path {1, 0, 2}.
    if (vecPaths.size() != nCells * ROW_STRIDE) {
        // Each cell's own path, then its children's below it: an empty path stays empty (no child).
        rows.Clear();
        vecPaths.clear();
        for (size_t nCell = 0; nCell < nCells; ++nCell) {
            vecPaths.push_back(Path{nCell});
            for (const auto pField : CELL_PATHS) {
                const Path& cellPath = m_vecItemData[nOrientation].*pField;
                Path path;
                if (!cellPath.empty()) {
                    path.push_back(nCell);
                    path.insert(path.end(), cellPath.begin(), cellPath.end());
                }
                vecPaths.push_back(std::move(path));
            }
        }
        // Pointers are taken only once the path list is complete, because adding to the vector can
        // move its elements.
        vecPointers.clear();
        for (const Path& path : vecPaths)
            vecPointers.push_back(&path);
    }
    const CTicketCellChildren::SParts* pParts = rows.Find(spRow.get());
    bool bSame = pParts != nullptr;
    // Only the cells are compared with the row's present ones; a replaced cell is noticed, while a
    // child exchanged deeper inside a kept cell is not. The pointers serve for comparison alone,
    // so no ownership is needed.
    for (size_t nCell = 0; bSame && nCell < nCells; ++nCell) {
        const int nAt = static_cast<int>(nCell);
        const libzarn::IDisplayObject* pCell = pRowObject ? pRowObject->PeekChildAt(nAt) : spRow->GetChildAt(nAt).get();
        bSame = pParts->vecObjects[nCell * ROW_STRIDE].get() == pCell;
    }
    // The last argument is true when the row was known but one of its cells has been replaced
    // since.
    return bSame ? *pParts : rows.Of(spRow, vecPointers, pParts != nullptr);
}

void Provider::RememberMarksMargins(const CTicketCellChildren::SParts& parts, size_t nOrientation, size_t nCells)
{
    std::vector<SMargin>& vecMargins = m_vecMarksMargins[nOrientation];
    // Two entries per cell, expired then completed. A mark that is missing or has no layout
    // parameters keeps bKnown false, and HideMark then leaves its margin alone.
    vecMargins.assign(2 * nCells, SMargin());
    for (size_t nCell = 0; nCell < nCells; ++nCell)
        for (size_t nMark = 0; nMark < 2; ++nMark) {
            // The 1 steps over the cell's own entry: the expired mark is slot 15, so for cell 1 it
            // lies at 20 + 1 + 15 = 36.
            const size_t nSlot = nCell * ROW_STRIDE + 1 + (nMark == 0 ? SLOT_EXPIRED : SLOT_COMPLETED);
            libzarn::IDisplayObject* pMark = parts.vecObjects[nSlot].get();
            if (const libzarn::CLayoutParams* pParams = pMark ? pMark->GetLayoutParams() : nullptr)
                vecMargins[2 * nCell + nMark] = SMargin{true, pParams->m_nMarginModeTop, pParams->m_nMarginTop};
        }
}

void Provider::HideMark(libzarn::IDisplayObject* pMark, size_t nOrientation, size_t nCell, size_t nMark) const
{
    const std::vector<SMargin>& vecMargins = m_vecMarksMargins[nOrientation];
    const size_t nAt = 2 * nCell + nMark;
    // The mark must not be null. Its margin is put back only when it was remembered and differs,
    // so hiding a mark that is already in place asks for no layout.
    libzarn::CLayoutParams* pParams = nAt < vecMargins.size() && vecMargins[nAt].bKnown ? pMark->GetLayoutParams() : nullptr;
    if (pParams && (pParams->m_nMarginModeTop != vecMargins[nAt].nMode || pParams->m_nMarginTop != vecMargins[nAt].nMargin)) {
        pParams->m_nMarginModeTop = vecMargins[nAt].nMode;
        pParams->m_nMarginTop = vecMargins[nAt].nMargin;
        pMark->RequestLayout();
    }
    pMark->SetVisible(false);
}

void Provider::FillRow(const std::shared_ptr<libzarn::IDisplayObject>& spRow, bool bFresh, size_t nPosition,
                       size_t nCells, const std::vector<Stack>& vecRecords)
{
    const size_t nOrientation = IsPortrait() ? 0 : 1;
    const __SItemsData__& items = m_vecItemData[nOrientation];
    // Only the expiry texts count down by the clock: rows without them read no clock.
    if (m_auConfiguredSlots[nOrientation] & (SlotBit(SLOT_EXPIRY_LABEL) | SlotBit(SLOT_EXPIRY)))
        KeepTextsOfThisSecond();
    // The row's cells and their children are found in one look-up of the row, without a share of any.
    const libzarn::CDisplayObject* pRowObject = libzarn::CDisplayObject::AsDisplayObject(spRow.get());
    const CTicketCellChildren::SParts& parts = RowParts(spRow, pRowObject, nOrientation, nCells);
    // Has to precede the loop, where SetTopMargin overwrites the layout's margins. The size test
    // limits it to one fresh row per orientation and column count; a recycled row is no source, as
    // an earlier fill may have moved its marks.
    if (bFresh && m_vecMarksMargins[nOrientation].size() != 2 * nCells)
        RememberMarksMargins(parts, nOrientation, nCells);
    const float fInactiveAlpha = DimsInactiveBadge() ? m_fNonActiveAlpha : m_fActiveAlpha;
    // Stacks run on from row to row: at 3 cells, position 2 starts with stack 6.
    const size_t nFirst = nPosition * nCells;
    for (size_t i = 0; i < nCells; ++i) {
        libzarn::IDisplayObject* pCell = parts.vecObjects[i * ROW_STRIDE].get();
        if (!pCell)
            continue;
        // The last row may be short: with 7 stacks at 3 per row, its second and third cells have
        // no stack and are hidden.
        if (nFirst + i >= vecRecords.size()) {
            pCell->SetVisible(false);
            continue;
        }
        // The pointers start one past the cell's own entry, so that a slot number indexes them
        // directly.
        m_pFillingObjects = parts.vecObjects.data() + i * ROW_STRIDE + 1;
        m_pFillingTexts = parts.vecTexts.data() + i * ROW_STRIDE + 1;
        FillCellChildren(pCell, items, nOrientation, i, fInactiveAlpha, vecRecords[nFirst + i]);
        // Cleared after each cell, so a later call of Child or Text gets null instead of pointing
        // into a cache entry that may be gone.
        m_pFillingObjects = nullptr;
        m_pFillingTexts = nullptr;
        // The first column keeps its layout margin; the offset is the gap to the cell on the left.
        // Layout is requested only when the margin really changes.
        if (i > 0 && m_fCurrentItemsOffset >= 0.0f)
            if (libzarn::CLayoutParams* pParams = pCell->GetLayoutParams()) {
                const int nMargin = Pixels(m_fCurrentItemsOffset);
                if (pParams->m_nMarginLeft != nMargin || pParams->m_nMarginModeLeft != libzarn::CLayoutParams::MARGIN_PIXELS) {
                    pParams->m_nMarginModeLeft = libzarn::CLayoutParams::MARGIN_PIXELS;
                    pParams->m_nMarginLeft = nMargin;
                    pCell->RequestLayout();
                }
            }
        // A recycled cell may have been hidden by an earlier short row, so it is shown again, and
        // only after its contents are set.
        pCell->SetVisible(true);
    }
    // A row layout may have more children than there are columns; the surplus ones have no stack
    // and are hidden.
    for (int i = static_cast<int>(nCells); i < spRow->GetChildrenCount(); ++i)
        if (libzarn::IDisplayObject* pChild = pRowObject ? pRowObject->PeekChildAt(i) : spRow->GetChildAt(i).get())
            pChild->SetVisible(false);
}

void Provider::FillCellChildren(libzarn::IDisplayObject* pCell, const __SItemsData__& items, size_t nOrientation,
                                size_t nCell, float fInactiveAlpha, const Stack& record)
{
    const int32_t nCount = record.nCount;
    const int32_t nStatus = record.nStatus;
    // From two tickets on a record is drawn as a stack: the counter, its text and the ticket1
    // image appear, and the labels take the offset for multiple tickets.
    const bool bStack = nCount >= 2;
    const float fAlpha = nStatus == STATUS_ACTIVE ? m_fActiveAlpha : fInactiveAlpha;
    const float fTop = bStack ? items.fMultipleTicketsTopOffset : items.fOneTicketTopOffset;
    if (libzarn::CTextField* pText = Text(SLOT_COUNTER_TEXT)) {
        // Widening by way of int64_t gives a negative count a huge key, which goes to the map and
        // not to the small table; a count of 5 is found by place.
        ShowText(pText, Kept(KEPT_COUNT, static_cast<uint64_t>(static_cast<int64_t>(nCount)),
                            [nCount] { return TKtvString<char>(std::to_string(nCount)); }));
        pText->SetAlpha(fAlpha);
        pText->SetVisible(bStack);
    }
    if (libzarn::IDisplayObject* pBadge = Child(SLOT_COUNTER)) {
        pBadge->SetAlpha(fAlpha);
        pBadge->SetVisible(bStack);
    }
    SetVisible(Child(SLOT_TICKET1), bStack);
    if (libzarn::IDisplayObject* pLabels = Child(SLOT_LABELS))
        SetTopMargin(pLabels, fTop);
    FillCategoryChildren(pCell, record);
    // The value, expiry and state children are skipped together where the orientation configures none of them.
    const uint32_t uConfigured = m_auConfiguredSlots[nOrientation];
    if (uConfigured & (SlotBit(SLOT_BUY_IN) | SlotBit(SLOT_EXPIRY_LABEL) | SlotBit(SLOT_EXPIRY)))
        FillValueAndExpiry(record);
    if (uConfigured & (SlotBit(SLOT_OVERLAY0) | SlotBit(SLOT_OVERLAY1) | SlotBit(SLOT_EXPIRED) | SlotBit(SLOT_COMPLETED)))
        FillStateChildren(nOrientation, nCell, bStack, fTop, nStatus);
}

void Provider::FillValueAndExpiry(const Stack& record)
{
    // Without a formatter the field keeps the text it has. The function is called before Kept
    // returns, so capturing the record by reference holds.
    if (libzarn::CTextField* pValue = Text(SLOT_BUY_IN); pValue && m_spFormatter)
        ShowText(pValue, Kept(KEPT_VALUE, static_cast<uint64_t>(record.llValue), [this, &record] {
            return m_spFormatter->FormatEuro(record.llValue, libzarn::FORMAT_AMOUNT_AUTO);
        }));
    const uint64_t uExpiry = record.uExpiry;
    // Label and value are made from the same timestamp, so they need kinds of their own; under one
    // kind the value field would show the label's text.
    if (libzarn::CTextField* pLabel = Text(SLOT_EXPIRY_LABEL))
        ShowText(pLabel, Kept(KEPT_EXPIRY_LABEL, uExpiry, [uExpiry] {
            return ktvpokerlib::CKtvPokerLibHelpersCollection::GetPokerTicketHelper().GetExpirationLabelByTimestamp(uExpiry);
        }));
    if (libzarn::CTextField* pExpiry = Text(SLOT_EXPIRY))
        ShowText(pExpiry, Kept(KEPT_EXPIRY_VALUE, uExpiry, [uExpiry] {
            return ktvpokerlib::CKtvPokerLibHelpersCollection::GetPokerTicketHelper().GetExpirationValueByTimestamp(uExpiry);
        }));
}

// For a single expired ticket the first overlay is shown, the second is hidden as there is no
// stack, the expired mark is shown at the offset for one ticket, and the completed mark is hidden
// with its layout margin restored.
void Provider::FillStateChildren(size_t nOrientation, size_t nCell, bool bStack, float fTop, int32_t nStatus)
{
    SetVisible(Child(SLOT_OVERLAY0), nStatus != STATUS_ACTIVE);
    SetVisible(Child(SLOT_OVERLAY1), bStack && nStatus != STATUS_ACTIVE);
    // At most one of the two is true, as they test different statuses, so the marks never show
    // together.
    const bool abShown[2] = {nStatus == STATUS_EXPIRED, nStatus == STATUS_CLEARED || nStatus == STATUS_USED};
    const eCellSlot aeMarks[2] = {SLOT_EXPIRED, SLOT_COMPLETED};
    for (size_t nMark = 0; nMark < 2; ++nMark)
        if (libzarn::IDisplayObject* pMark = Child(aeMarks[nMark])) {
            if (!abShown[nMark]) {
                HideMark(pMark, nOrientation, nCell, nMark);
                continue;
            }
            SetTopMargin(pMark, fTop);
            pMark->SetVisible(true);
        }
}
