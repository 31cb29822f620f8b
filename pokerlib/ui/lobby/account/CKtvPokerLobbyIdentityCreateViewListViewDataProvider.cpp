// The avatar grid's rows: definitions per orientation, the row count with the optional bottom row, and each
// cell's avatar, marks and frame filled from the provider's own copy of the avatar list.

#include "pokerlib/ui/lobby/account/CKtvPokerLobbyIdentityCreateViewListViewDataProvider.h"

#include "framework/app/CDevice.h"
#include "framework/app/CDisplayObjectsCreator.h"
#include "framework/displayobj/CDisplayObject.h"
#include "framework/displayobj/IDisplayObject.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/displayobject/avatar/CKtvPokerAvatar.h"
#include "shared/variant/CKtvObject.h"

namespace ktvpokerlib {

namespace {

using Object = std::shared_ptr<libzarn::IDisplayObject>;

// Serves the avatar grid with rows built from definitions that Initialize reads once per
// orientation. The view supplies the avatar list, the current avatar and the orientation; a change
// to them is stored under the mutex and then announced to the observers. The list asks for the
// count, the type and the object of a row, and GetDisplayObject creates or reuses a row and fills
// its cells. The count, the row type and the definition used all depend on the stored orientation,
// so they must be read under the same lock.
bool IsMap(const CKtvVariant& value)
{
    return value.GetType() == CKtvVariant::Type::MAP;
}

// A missing or non-text entry leaves strOut as it was, and FillCell skips a part whose pattern is
// empty.
void ReadPattern(const CKtvVariant& patterns, const char* pszKey, TKtvString<char>& strOut)
{
    const CKtvVariant* pValue = dbread::Find(patterns, pszKey);
    if (pValue && pValue->GetType() == CKtvVariant::Type::STRING)
        strOut = pValue->AsString();
}

// The object at the pattern inside the cell: the same as the path "<cell>/<pattern>" from the row, without walking
// the row's first step again for every part.
Object FindInCell(const Object& spCell, const TKtvString<char>& strPattern)
{
    return libzarn::CDisplayObject::GetChildByIndexPattern(spCell.get(), strPattern);
}

// Without a device the answer is landscape, the one orientation whose row definition Initialize
// requires on all devices.
int CurrentDeviceOrientation()
{
    libzarn::CDevice* pDevice = libzarn::CDevice::GetInstance();
    return pDevice ? static_cast<int>(pDevice->GetDeviceOrientation())
                   : CKtvPokerLobbyIdentityCreateViewListViewDataProvider::ORIENTATION_LANDSCAPE;
}

} // namespace

CKtvPokerLobbyIdentityCreateViewListViewDataProvider::~CKtvPokerLobbyIdentityCreateViewListViewDataProvider()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    m_optAvatars.reset();
}

void CKtvPokerLobbyIdentityCreateViewListViewDataProvider::ReadOrientationData(const CKtvVariant& rowDefinition,
                                                                                SItemOrientationSpecificData& data)
{
    if (!IsMap(rowDefinition))
        return;
    if (const CKtvVariant* pPatterns = dbread::Find(rowDefinition, "itemChildrenPatters"); dbread::IsMap(pPatterns)) {
        ReadPattern(*pPatterns, "avatarFrameNormal", data.strFrameNormalPattern);
        ReadPattern(*pPatterns, "avatar", data.strAvatarPattern);
        ReadPattern(*pPatterns, "labelNew", data.strLabelNewPattern);
        ReadPattern(*pPatterns, "labelLocked", data.strLabelLockedPattern);
        ReadPattern(*pPatterns, "avatarFrameSelected", data.strFrameSelectedPattern);
    }
    // A separate frame for the selected avatar is shown and hidden, so the two colours are needed
    // only when this pattern is missing and one frame is tinted instead.
    if (!data.strFrameSelectedPattern.empty())
        return;
    data.colorFrameNormal =
        dbread::UInt(dbread::Find(rowDefinition, "colorAvatarFrameNormal"), data.colorFrameNormal.m_uARGB);
    data.colorFrameSelected =
        dbread::UInt(dbread::Find(rowDefinition, "colorAvatarFrameSelected"), data.colorFrameSelected.m_uARGB);
}

// Landscape rows are required everywhere and portrait rows everywhere but on desktop. The bottom
// rows are optional. On false the provider must not be used, as some definitions may already have
// been stored.
bool CKtvPokerLobbyIdentityCreateViewListViewDataProvider::Initialize(const CKtvObject& definitions)
{
    if (definitions.GetParameters().empty())
        return false;
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    if (!definitions.GetParameter("defCreateIdentityViewListItemLandscape", m_varRowLandscape) ||
        !IsMap(m_varRowLandscape))
        return false;
    definitions.GetParameter("defCreateIdentityViewListEmptyBottomItemLandscape", m_varBottomLandscape);
    definitions.GetParameter("defCreateIdentityViewListItemPortrait", m_varRowPortrait);
    libzarn::CDevice* pDevice = libzarn::CDevice::GetInstance();
    const bool bDesktop = pDevice && pDevice->GetDeviceType() == libzarn::IDevice::DEVICE_TYPE_DESKTOP;
    if (!bDesktop && !IsMap(m_varRowPortrait))
        return false;
    definitions.GetParameter("defCreateIdentityViewListEmptyBottomItemPortrait", m_varBottomPortrait);
    // Slot 0 holds portrait and slot 1 landscape. On desktop the portrait definition may be
    // missing, and its slot then keeps its defaults.
    ReadOrientationData(m_varRowPortrait, m_aOrientationData[0]);
    ReadOrientationData(m_varRowLandscape, m_aOrientationData[1]);
    // Any orientation other than portrait is treated as landscape, so m_nOrientation holds one of
    // the two known values.
    m_nOrientation = CurrentDeviceOrientation() == ORIENTATION_PORTRAIT ? ORIENTATION_PORTRAIT : ORIENTATION_LANDSCAPE;
    return true;
}

// The caller holds the mutex. The bottom row exists only if the present orientation has a
// definition for it, so turning the device can change the row count by one.
bool CKtvPokerLobbyIdentityCreateViewListViewDataProvider::HasBottomRowLocked() const
{
    return IsMap(m_nOrientation == ORIENTATION_PORTRAIT ? m_varBottomPortrait : m_varBottomLandscape);
}

int CKtvPokerLobbyIdentityCreateViewListViewDataProvider::CountLocked() const
{
    // Without a list there is not even a bottom row. An empty list is different: it has 0 avatar
    // rows but still counts the bottom row if one is defined.
    if (!m_optAvatars)
        return 0;
    // Rounds up so that a partly filled last row counts. If a row held 4 avatars, 9 of them would
    // give (9 + 3) / 4 = 3 rows.
    const size_t nRows = (m_optAvatars->size() + AVATARS_PER_ROW - 1) / AVATARS_PER_ROW;
    return static_cast<int>(nRows) + (HasBottomRowLocked() ? 1 : 0);
}

int CKtvPokerLobbyIdentityCreateViewListViewDataProvider::GetCount()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    return CountLocked();
}

int CKtvPokerLobbyIdentityCreateViewListViewDataProvider::GetItemViewType(int nPosition)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    // Type 1 is the bottom row, which is the last position; avatar rows are type 0. With 3 avatar
    // rows and a bottom row the count is 4, and only position 3 is type 1.
    return HasBottomRowLocked() && nPosition + 1 == CountLocked() ? 1 : 0;
}

std::shared_ptr<libzarn::IDisplayObject> CKtvPokerLobbyIdentityCreateViewListViewDataProvider::GetDisplayObject(
    int nPosition, const std::shared_ptr<libzarn::IDisplayObject>& recycled)
{
    libzarn::CDisplayObjectsCreator* pCreator = GetDisplayObjectsCreator();
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    // The position is checked under the lock, because the list may have been replaced since the
    // caller asked for the count.
    if (!pCreator || nPosition < 0 || nPosition >= CountLocked())
        return {};
    // Takes the mutex a second time on this thread, which works only because it is recursive.
    const int nType = GetItemViewType(nPosition);
    // A recycled row is reused without checking its kind, so it must have been made for the same
    // row type and orientation.
    Object spRow = recycled;
    if (!spRow) {
        const bool bLandscape = m_nOrientation == ORIENTATION_LANDSCAPE;
        const CKtvVariant& definition = nType == 1 ? (bLandscape ? m_varBottomLandscape : m_varBottomPortrait)
                                                   : (bLandscape ? m_varRowLandscape : m_varRowPortrait);
        spRow = pCreator->CreateDisplayObjectFromDefWithChildren(definition);
        if (!spRow)
            return {};
    }
    if (nType == 1)
        return spRow;
    if (!m_optAvatars) {
        spRow->SetVisible(false);
        return spRow;
    }
    const SItemOrientationSpecificData& data = GetOrientationData(m_nOrientation);
    // Records run on from row to row: with 4 per row, row 2 would show records 8 to 11. Numbers
    // past the end are passed on as well, and FillCell hides those cells.
    for (int nCell = 0; nCell < AVATARS_PER_ROW; ++nCell)
        FillCell(spRow.get(), nCell, nPosition * AVATARS_PER_ROW + nCell, data);
    spRow->SetVisible(true);
    return spRow;
}

// The caller holds the mutex and has made sure that a list is present. Rows are reused, so each
// part found is set explicitly, shown or hidden, or it would keep the state of the avatar
// displayed there before.
void CKtvPokerLobbyIdentityCreateViewListViewDataProvider::FillCell(libzarn::IDisplayObject* pRow, int nCell,
                                                                   int nRecord, const SItemOrientationSpecificData& data)
{
    const Object spCell = pRow->GetChildAt(nCell);
    if (!spCell || data.strAvatarPattern.empty())
        return;
    auto* pAvatar = dynamic_cast<CKtvPokerAvatar*>(FindInCell(spCell, data.strAvatarPattern).get());
    // Cells left over in the last row get the placeholder in place of an earlier avatar and are
    // hidden. With 9 avatars and 4 per row, that would be cells 1 to 3 of row 2.
    if (nRecord >= static_cast<int>(m_optAvatars->size())) {
        if (pAvatar)
            pAvatar->SetAvatarId(PLACEHOLDER_AVATAR_ID);
        spCell->SetVisible(false);
        return;
    }
    const _SAvatarDataRecord_& record = (*m_optAvatars)[static_cast<size_t>(nRecord)];
    const bool bCurrent = record.nAvatarId == m_nCurrentAvatarId;
    if (pAvatar)
        pAvatar->SetAvatarId(record.nAvatarId);
    if (!data.strLabelNewPattern.empty())
        if (const Object spNew = FindInCell(spCell, data.strLabelNewPattern))
            spNew->SetVisible(record.bNew);
    if (!data.strLabelLockedPattern.empty())
        if (const Object spLocked = FindInCell(spCell, data.strLabelLockedPattern))
            spLocked->SetVisible(record.bLocked);
    // Two styles of marking: with a selected frame, that frame is shown only on the current
    // avatar; without one, the normal frame changes colour.
    if (!data.strFrameSelectedPattern.empty()) {
        if (const Object spSelected = FindInCell(spCell, data.strFrameSelectedPattern))
            spSelected->SetVisible(bCurrent);
    } else if (!data.strFrameNormalPattern.empty()) {
        if (const Object spFrame = FindInCell(spCell, data.strFrameNormalPattern))
            spFrame->SetColor(bCurrent ? data.colorFrameSelected : data.colorFrameNormal);
    }
    // Needed for a reused cell that was hidden as a leftover before.
    spCell->SetVisible(true);
}

void CKtvPokerLobbyIdentityCreateViewListViewDataProvider::SetCurrentAvatarId(int32_t nAvatarId)
{
    {
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        // An unchanged id returns early and spares the observers a needless refresh.
        if (m_nCurrentAvatarId == nAvatarId)
            return;
        m_nCurrentAvatarId = nAvatarId;
    }
    // Called after the lock is released, so an observer that reads rows on another thread is not
    // held up by this call.
    NotifyObserversOnChanged();
}

void CKtvPokerLobbyIdentityCreateViewListViewDataProvider::SetAvatarsList(const std::vector<_SAvatarDataRecord_>* pList)
{
    {
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        // The list is copied, so the caller may change its own afterwards, but the grid sees that
        // only after another call. Null removes the list, which brings the row count to 0.
        if (pList)
            m_optAvatars = *pList;
        else
            m_optAvatars.reset();
    }
    NotifyObserversOnChanged();
}

void CKtvPokerLobbyIdentityCreateViewListViewDataProvider::NotifyOrientationChanged(int32_t nOrientation)
{
    // Only the two orientations: the row count and the rows made must come from the same definitions.
    if (nOrientation != ORIENTATION_PORTRAIT && nOrientation != ORIENTATION_LANDSCAPE)
        return;
    {
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        // AttachProvider reports the orientation at each showing, so the same value often arrives
        // again and needs no refresh.
        if (m_nOrientation == nOrientation)
            return;
        m_nOrientation = nOrientation;
    }
    NotifyObserversOnChanged();
}

} // namespace ktvpokerlib
