/*
 * Feeds a list with one row per game of a ticket, leaving the storage and filling of rows to a
 * derived class. Initialize must succeed first, since it reads the layouts that new rows are built
 * from. SetTicketId then has the rows fetched or emptied, and the list pulls them through GetCount
 * and GetDisplayObject. The rows are read under a recursive lock, while observers are told of
 * changes outside it.
 */
#include "client/lobby/tickets/CTicketDetailsGamesListDataProvider.h"

#include "framework/app/CDevice.h"
#include "framework/app/CDisplayObjectsCreator.h"
#include "framework/displayobj/IDisplayObject.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/services/jurisdiction/IKtvPokerJurisdictionService.h"
#include "pokerlib/ui/controls/ViewLookups.h"
#include "shared/text/KtvStringUtils.h"
#include "shared/variant/CKtvObject.h"

namespace dbread = ktvpokerlib::dbread;
using Provider = CTicketDetailsGamesListDataProvider;

namespace {

bool ReadLayout(const CKtvObject& definitions, const TKtvString<char>& strName, CKtvVariant& out)
{
    return definitions.GetParameter(strName, out) && dbread::IsMap(&out) && !out.AsMap().empty();
}

} // namespace

Provider::CTicketDetailsGamesListDataProvider(CTicketDetailsView* pOwner)
    : m_pOwner(pOwner),
      m_pJurisdiction(ktvpokerlib::viewlookups::QueryService<ktvpokerlib::IKtvPokerJurisdictionService>())
{
}

Provider::~CTicketDetailsGamesListDataProvider() = default;

bool Provider::Initialize(const CKtvObject* pDefinitions, const TKtvString<char>& strKey)
{
    if (!pDefinitions || strKey.empty())
        return false;
    if (!ReadLayout(*pDefinitions, strKey + "Landscape", m_varRowLandscape)) {
        KtvLogDebug("[CTicketDetailsGamesListDataProvider::Initialize] %s missing", (strKey + "Landscape").c_str());
        return false;
    }
    libzarn::CDevice* pDevice = libzarn::CDevice::GetInstance();
    // The portrait layout is read first on every device, and only its absence is judged by device
    // type. On the desktop it may be missing, and GetDisplayObject uses the landscape layout when
    // no portrait map is held. With no device at all it is required.
    if (!ReadLayout(*pDefinitions, strKey + "Portrait", m_varRowPortrait) &&
        (!pDevice || pDevice->GetDeviceType() != libzarn::IDevice::DEVICE_TYPE_DESKTOP)) {
        KtvLogDebug("[CTicketDetailsGamesListDataProvider::Initialize] %s missing", (strKey + "Portrait").c_str());
        return false;
    }
    m_eOrientation = pDevice ? pDevice->GetDeviceOrientation() : libzarn::IDevice::DEVICE_ORIENTATION_LANDSCAPE;
    return true;
}

int Provider::GetCount()
{
    std::lock_guard<std::recursive_mutex> lock(m_rowsLock);
    const size_t nRows = RowCount();
    // Capped because a larger size_t could turn negative when cast to int.
    return nRows > static_cast<size_t>(INT32_MAX) ? INT32_MAX : static_cast<int>(nRows);
}

bool Provider::NotifyOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation)
{
    // An unchanged orientation notifies nobody, so callers may report it before each attachment
    // without causing a reload.
    if (eOrientation == m_eOrientation)
        return false;
    m_eOrientation = eOrientation;
    NotifyObserversOnChanged();
    return true;
}

void Provider::SetTicketId(uint64_t uTicketId)
{
    // Setting the same id again does not refresh the rows; that takes a direct call to
    // UpdateGamesList.
    if (uTicketId == m_uTicketId)
        return;
    m_uTicketId = uTicketId;
    if (uTicketId != 0) {
        // ClearRows is not called on this path: going from ticket 5 to ticket 7 leaves the old
        // rows for UpdateGamesList to replace.
        UpdateGamesList();
        return;
    }
    {
        std::lock_guard<std::recursive_mutex> lock(m_rowsLock);
        ClearRows();
    }
    // Without the rows' lock: the lists take their stage's lock, under which the render thread reads the rows.
    NotifyObserversOnChanged();
}

std::shared_ptr<libzarn::IDisplayObject> Provider::GetDisplayObject(int nPosition,
                                                                   const std::shared_ptr<libzarn::IDisplayObject>& spRecycled)
{
    libzarn::CDisplayObjectsCreator* pCreator = GetDisplayObjectsCreator();
    // GetCount releases the rows lock before it returns, so this check holds only for that moment.
    if (!pCreator || nPosition < 0 || nPosition >= GetCount())
        return nullptr;
    std::shared_ptr<libzarn::IDisplayObject> spRow = spRecycled;
    if (!spRow) {
        spRow = pCreator->CreateDisplayObjectFromDefWithChildren(IsPortrait() && dbread::IsMap(&m_varRowPortrait)
                                                                     ? m_varRowPortrait
                                                                     : m_varRowLandscape);
        if (!spRow)
            return nullptr;
    }
    std::lock_guard<std::recursive_mutex> lock(m_rowsLock);
    // Checked again because the rows may have shrunk while the row object was being created
    // without the lock. If position 4 of 5 has vanished by now, the row is returned without being
    // filled.
    if (static_cast<size_t>(nPosition) < RowCount())
        FillRow(spRow.get(), static_cast<size_t>(nPosition));
    return spRow;
}

bool Provider::IsBuyInBlocked() const
{
    // Only the not-ready answer blocks the buttons. Any other answer, or having no service, does
    // not.
    return m_pJurisdiction &&
           m_pJurisdiction->IsBuyInAllowed(0) == ktvpokerlib::IKtvPokerJurisdictionService::BUYIN_SERVICE_NOT_READY;
}

void Provider::SetPlayButton(libzarn::IDisplayObject* pButton, const CKtvVariant& gameId, bool bAllowedOtherwise) const
{
    if (!pButton)
        return;
    CKtvVariant tag = CKtvVariant().CopyFrom(pButton->GetTag());
    // AddToMap and erase below need a map. A tag that already is one keeps its other entries.
    if (tag.GetType() != CKtvVariant::Type::MAP)
        tag.Reset(CKtvVariant::Type::MAP, true);
    // Decides the button's state by itself: an empty game id removes the tag's entry but does not
    // disable the button.
    const bool bEnabled = bAllowedOtherwise && !IsBuyInBlocked();
    // A recycled button never keeps the game of the row it showed before.
    if (bEnabled && gameId.GetType() != CKtvVariant::Type::NONE)
        tag.AddToMap("gameId", gameId);
    else
        tag.AsMap().erase("gameId");
    pButton->SetTag(tag);
    pButton->SetEnabled(bEnabled);
}
