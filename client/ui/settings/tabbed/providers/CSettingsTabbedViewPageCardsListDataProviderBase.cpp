/*
 * Keeps a vector of items and shows it as rows of cells. SetItems, SetSelectedId and
 * NotifyOrientationChanged store their change under the mutex and then call
 * NotifyObserversOnChanged, which recomputes the row count before the observers hear of it.
 * GetDisplayObject checks positions against that stored count and passes each cell to FillCell,
 * which asks the derived class for the texture name.
 */
#include "client/ui/settings/tabbed/providers/CSettingsTabbedViewPageCardsListDataProviderBase.h"

#include "framework/app/CBoss.h"
#include "framework/app/CDevice.h"
#include "framework/app/CDisplayObjectsCreator.h"
#include "framework/assets/CAssetsManager.h"
#include "framework/displayobj/CDisplayObject.h"
#include "framework/displayobj/images/CImage.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/utils/CKtvPokerLibHelpersCollection.h"
#include "shared/variant/CKtvObject.h"

namespace dbread = ktvpokerlib::dbread;
using Base = CSettingsTabbedViewPageCardsListDataProviderBase;

namespace {

// A key that is missing, not a string or empty gives an empty path. ChildAt answers that with
// null, so the cell simply goes without that part.
std::vector<uint64_t> PathOf(const CKtvVariant& tag, const char* pszKey)
{
    std::vector<uint64_t> vecPath;
    const CKtvVariant* pPattern = dbread::Find(tag, pszKey);
    if (pPattern && pPattern->GetType() == CKtvVariant::Type::STRING && !pPattern->AsString().empty())
        ktvpokerlib::CKtvPokerLibHelpersCollection::ParseStringPathIntoIntArray(pPattern->AsString(), vecPath);
    return vecPath;
}

std::shared_ptr<libzarn::IDisplayObject> ChildAt(libzarn::IDisplayObject* pCell, const std::vector<uint64_t>& path)
{
    return path.empty() || !pCell ? nullptr : libzarn::CDisplayObject::GetChildByIntArrayPattern(pCell, path);
}

} // namespace

Base::CSettingsTabbedViewPageCardsListDataProviderBase() = default;

Base::~CSettingsTabbedViewPageCardsListDataProviderBase() = default;

bool Base::Initialize(const CKtvObject* pDefinitions, const TKtvString<char>& strPrefix)
{
    if (!pDefinitions || strPrefix.empty())
        return false;
    std::lock_guard lock(m_mutex);
    // No filler names are passed, so these grids have item rows only and get by with a single view
    // type.
    if (!m_rows.Read(*pDefinitions, strPrefix + "Landscape", strPrefix + "Portrait"))
        return false;
    libzarn::CDevice* pDevice = libzarn::CDevice::GetInstance();
    libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance();
    m_eOrientation = pDevice ? pDevice->GetDeviceOrientation() : libzarn::IDevice::DEVICE_ORIENTATION_LANDSCAPE;
    // If there is no manager, FillCell leaves the images of filled cells alone but still sets the
    // selection mark and shows the cell.
    m_pAssetsManager = pBoss ? pBoss->GetSharedAssetsManager() : nullptr;
    return true;
}

int Base::GetCount()
{
    std::lock_guard lock(m_mutex);
    // This is the stored count, not one worked out from m_vecItems, so code that changes the items
    // must also call NotifyObserversOnChanged.
    return m_nRows;
}

void Base::NotifyObserversOnChanged()
{
    {
        std::lock_guard lock(m_mutex);
        // The lower bound of 1 prevents a division by zero if a derived class returns 0 or less.
        const size_t nPerRow = static_cast<size_t>(std::max(GetItemsPerRow(), 1));
        // Rounds up: 10 decks at 3 a row give (10 + 2) / 3 = 4 rows, the last one with a single
        // deck.
        const size_t nRows = (m_vecItems.size() + nPerRow - 1) / nPerRow;
        m_nRows = nRows > static_cast<size_t>(INT32_MAX) ? INT32_MAX : static_cast<int>(nRows);
    }
    // The qualified name is needed, as a plain call would enter this override again. It comes
    // after the block so that the lock taken above is released before the observers run.
    libzarn::CKtvListDataProviderBase::NotifyObserversOnChanged();
}

bool Base::NotifyOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation)
{
    {
        std::lock_guard lock(m_mutex);
        if (eOrientation == m_eOrientation)
            return false;
        m_eOrientation = eOrientation;
    }
    NotifyObserversOnChanged();
    return true;
}

bool Base::GetItemIdAtIndex(size_t nIndex, TKtvString<char>& strId) const
{
    std::lock_guard lock(m_mutex);
    if (nIndex >= m_vecItems.size())
        return false;
    // The id is copied under the lock, so the caller's string stays valid when SetItems later
    // replaces the vector.
    strId = m_vecItems[nIndex].strId;
    return true;
}

size_t Base::GetItemsCount() const
{
    std::lock_guard lock(m_mutex);
    return m_vecItems.size();
}

void Base::SetItems(std::vector<SItem> vecItems)
{
    {
        std::lock_guard lock(m_mutex);
        m_vecItems = std::move(vecItems);
    }
    NotifyObserversOnChanged();
}

void Base::SetSelectedId(const TKtvString<char>& strId)
{
    {
        std::lock_guard lock(m_mutex);
        // The id is not checked against the items; one that matches none leaves every filled cell
        // unmarked.
        m_strSelectedId = strId;
    }
    NotifyObserversOnChanged();
}

std::shared_ptr<libzarn::IDisplayObject> Base::GetDisplayObject(int nPosition,
                                                                const std::shared_ptr<libzarn::IDisplayObject>& spRecycled)
{
    std::lock_guard lock(m_mutex);
    if (nPosition < 0 || nPosition >= m_nRows)
        return nullptr;
    std::shared_ptr<libzarn::IDisplayObject> spRow = spRecycled;
    // A recycled row is taken without a check, so it must have been made for the current
    // orientation.
    if (!spRow && !(spRow = m_rows.Create(GetDisplayObjectsCreator(), IsLandscape(), false)))
        return nullptr;
    SPaths& paths = m_arrPaths[IsLandscape() ? 1 : 0];
    const CKtvVariant& rowTag = spRow->GetTag();
    // The paths are read from the tag of the first row shown in an orientation and then kept, so
    // all rows of that orientation must carry the same patterns.
    if (!paths.bParsed) {
        paths.radio = PathOf(rowTag, "patternRadio");
        paths.image = PathOf(rowTag, "patternImage");
        paths.bParsed = true;
    }
    const int nPerRow = GetItemsPerRow();
    for (int c = 0; c < nPerRow; ++c) {
        const std::shared_ptr<libzarn::IDisplayObject> spCell = spRow->GetChildAt(c);
        if (!spCell)
            continue;
        const size_t nIndex = static_cast<size_t>(nPosition) * static_cast<size_t>(nPerRow) + static_cast<size_t>(c);
        // With 4 backs a row, position 1 starts at index 4. With 6 backs its last two cells,
        // indexes 6 and 7, get null and are hidden by FillCell.
        FillCell(spCell.get(), paths, nIndex < m_vecItems.size() ? &m_vecItems[nIndex] : nullptr, rowTag);
    }
    return spRow;
}

void Base::FillCell(libzarn::IDisplayObject* pCell, const SPaths& paths, const SItem* pItem, const CKtvVariant& rowTag)
{
    const std::shared_ptr<libzarn::IDisplayObject> spImage = ChildAt(pCell, paths.image);
    auto* pImage = dynamic_cast<libzarn::CImage*>(spImage.get());
    if (!pItem) {
        // A recycled cell may still hold the image of another item, so it is cleared as well as
        // hidden.
        if (pImage)
            pImage->ClearTexture();
        pCell->SetVisible(false);
        return;
    }
    // Set for both outcomes, so that a recycled cell loses the mark of the item it showed before.
    if (const std::shared_ptr<libzarn::IDisplayObject> spRadio = ChildAt(pCell, paths.radio))
        spRadio->SetSelectedState(pItem->strId == m_strSelectedId);
    if (pImage && m_pAssetsManager) {
        const TKtvString<char> strTexture = TextureNameOf(*pItem, rowTag);
        // When the manager returns no texture, the image is given the name in its place.
        if (auto spTexture = m_pAssetsManager->GetTexture(strTexture))
            pImage->SetTexture(spTexture);
        else
            pImage->SetTexture(std::string(strTexture));
    }
    // Undoes the hiding from an earlier use of this cell without an item.
    pCell->SetVisible(true);
}
