/*
 * Feeds a list with rows of background thumbnails. Initialize reads the row definitions, child
 * paths, frame colours and thumbnail path format; GetDisplayObject then creates or reuses a row,
 * and FillItemRow fills its cells from the list given to SetBackgroundsList. The setters change
 * the shared state under the mutex and notify the observers once their own lock is released.
 * Thumbnail requests share one subscriber id, taken at the first request and given up by
 * ReleaseAssets.
 */
#include "client/ui/settings/tabbed/providers/CSettingsTabbedViewPageBackgroundsListDataProvider.h"

#include <array>
#include <cstdio>

#include "framework/app/CDevice.h"
#include "framework/app/CDisplayObjectsCreator.h"
#include "framework/displayobj/CDisplayObject.h"
#include "framework/displayobj/images/CImage.h"
#include "framework/tools/KtvPrintfPattern.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/services/textures/IKtvPokerTextureServices.h"
#include "pokerlib/utils/CKtvPokerLibHelpersCollection.h"
#include "shared/text/KtvStringUtils.h"
#include "shared/variant/CKtvObject.h"

namespace dbread = ktvpokerlib::dbread;
using Provider = CSettingsTabbedViewPageBackgroundsListDataProvider;
using Lock = std::lock_guard<std::recursive_mutex>;

namespace {

// A configured path has to be longer than this: one of 20 characters is ignored, one of 21 goes on
// to the format check.
constexpr size_t MIN_CONFIGURED_PATH = 20;

// Gives an empty string when the map or key is missing or the value is not a string; PathOf turns
// that into an empty path, which CellChild answers with null.
TKtvString<char> PathString(const CKtvVariant* pMap, const char* pszKey)
{
    const CKtvVariant* pValue = dbread::IsMap(pMap) ? dbread::Find(*pMap, pszKey) : nullptr;
    return pValue && pValue->GetType() == CKtvVariant::Type::STRING ? pValue->AsString() : TKtvString<char>();
}

uint32_t ColorOf(const CKtvVariant* pColors, const char* pszKey, uint32_t uDefault)
{
    const CKtvVariant* pValue = dbread::IsMap(pColors) ? dbread::Find(*pColors, pszKey) : nullptr;
    // Only the kinds a definition colour takes (a number or channels); anything else keeps the default.
    if (!pValue || (pValue->GetType() != CKtvVariant::Type::INT && pValue->GetType() != CKtvVariant::Type::INT64 &&
                    pValue->GetType() != CKtvVariant::Type::VECTOR))
        return uDefault;
    return libzarn::CDisplayObject::ParseDefinitionFileColorValue(*pValue).m_uARGB;
}

// The helper fills 64-bit numbers, so the path is parsed into those first and then converted to
// the size_t indexes that the child lookup is given here.
std::vector<size_t> PathOf(const TKtvString<char>& strPattern)
{
    std::vector<uint64_t> vecPath;
    if (!strPattern.empty())
        ktvpokerlib::CKtvPokerLibHelpersCollection::ParseStringPathIntoIntArray(strPattern, vecPath);
    return std::vector<size_t>(vecPath.begin(), vecPath.end());
}

// The object at the path inside the cell: the cell number followed by the configured path.
std::shared_ptr<libzarn::IDisplayObject> CellChild(libzarn::IDisplayObject* pRow, int nCell,
                                                   const std::vector<size_t>& vecPath)
{
    // An empty path means that the child is not configured, so the lookup is not tried and the
    // caller skips that part of the cell.
    if (vecPath.empty())
        return nullptr;
    const std::shared_ptr<libzarn::IDisplayObject> spCell = pRow->GetChildAt(nCell);
    return spCell ? libzarn::CDisplayObject::GetChildByIntArrayPattern(spCell.get(), vecPath) : nullptr;
}

} // namespace

Provider::CSettingsTabbedViewPageBackgroundsListDataProvider()
{
    // The service comes back through a void pointer. If the query fails, m_pTextures stays null
    // and SetupBackgroundThumbnail returns false without touching the image.
    void* pService = nullptr;
    if (CKtvPokerLibApplicationFactory::QueryKtvPokerLibService(ktvpokerlib::IKtvPokerTextureServices::IID, &pService))
        m_pTextures = static_cast<ktvpokerlib::IKtvPokerTextureServices*>(pService);
}

Provider::~CSettingsTabbedViewPageBackgroundsListDataProvider() = default;

// A fixed name such as thumb.jpg is refused, because every background id would then lead to the
// same file; bkg-%d.jpg has the one place that the id needs.
bool Provider::IsUsablePathFormat(const TKtvString<char>& strFormat)
{
    const std::array<libzarn::EKtvPrintfValue, 1> one = {libzarn::EKtvPrintfValue::INTEGER};
    // It reads the one integer it is given, and does not fit with none: exactly one integer conversion.
    return libzarn::KtvNormalizePrintfPattern(strFormat, one) &&
           !libzarn::KtvNormalizePrintfPattern(strFormat, std::span<const libzarn::EKtvPrintfValue>());
}

bool Provider::Initialize(const CKtvObject* pDefinitions, const TKtvString<char>& strPrefix)
{
    if (!pDefinitions || pDefinitions->GetParameters().empty() || strPrefix.empty())
        return false;
    CKtvVariant config;
    if (!pDefinitions->GetParameter(strPrefix + "DataProviderConfig", config) || !dbread::IsMap(&config))
        return false;
    // The configuration is checked before this point, so a failure there leaves the provider as it
    // was. A failure in the Read below may already have replaced some of the row definitions.
    Lock lock(m_mutex);
    if (!m_rows.Read(*pDefinitions, strPrefix + "ItemLandscape", strPrefix + "ItemPortrait",
                     strPrefix + "EmptyBottomItemLandscape", strPrefix + "EmptyBottomItemPortrait"))
        return false;
    libzarn::CDevice* pDevice = libzarn::CDevice::GetInstance();
    // Starts again from two default entries, in the same order as apszOrientations. FillItemRow
    // does nothing until the vector has both.
    m_vecOrientationData.assign(2, SItemOrientationSpecificData());
    const CKtvVariant* pPatterns = dbread::Find(config, "childrenPatterns");
    const CKtvVariant* pColors = dbread::Find(config, "colors");
    const char* apszOrientations[] = {"portrait", "landscape"};
    for (size_t i = 0; i < 2; ++i) {
        const CKtvVariant* pMap = dbread::IsMap(pPatterns) ? dbread::Find(*pPatterns, apszOrientations[i]) : nullptr;
        SItemOrientationSpecificData& data = m_vecOrientationData[i];
        data.framePath = PathString(pMap, "frame");
        data.backgroundPath = PathString(pMap, "background");
        data.newLabelPath = PathString(pMap, "labelNew");
        data.lockedLabelPath = PathString(pMap, "labelLocked");
        // The colours come from one map outside the orientation patterns, so portrait and
        // landscape get the same pair. A missing or unsuitable value keeps the constant.
        data.frameNormal = ColorOf(pColors, "frameNormal", FRAME_NORMAL);
        data.frameSelected = ColorOf(pColors, "frameSelected", FRAME_SELECTED);
    }
    // Parsing here once spares each row fill from parsing strings. The order in apPaths fixes the
    // second index that FillItemRow uses: 0 frame, 1 background, 2 new label, 3 locked label.
    // Change both together.
    for (size_t i = 0; i < 2; ++i) {
        const SItemOrientationSpecificData& data = m_vecOrientationData[i];
        const TKtvString<char>* apPaths[] = {&data.framePath, &data.backgroundPath, &data.newLabelPath,
                                             &data.lockedLabelPath};
        for (size_t k = 0; k < 4; ++k)
            m_arrCellPaths[i][k] = PathOf(*apPaths[k]);
    }
    const TKtvString<char> strPath = PathString(&config, "assetsFileLoadingPath");
    // A path that fails either test leaves m_strPathFormat as it is, which at the first call is
    // the default.
    if (strPath.size() > MIN_CONFIGURED_PATH && IsUsablePathFormat(strPath))
        m_strPathFormat = strPath;
    const std::array<libzarn::EKtvPrintfValue, 1> one = {libzarn::EKtvPrintfValue::INTEGER};
    // ThumbnailPath prints with the normalized form, not with m_strPathFormat. If the current
    // format cannot be normalized, the default one is used in its place.
    if (!libzarn::KtvNormalizePrintfPattern(m_strPathFormat, one, &m_strNormalizedFormat))
        libzarn::KtvNormalizePrintfPattern(DEFAULT_THUMB_PATH, one, &m_strNormalizedFormat);
    m_eOrientation = pDevice ? pDevice->GetDeviceOrientation() : libzarn::IDevice::DEVICE_ORIENTATION_LANDSCAPE;
    return true;
}

int Provider::GetImagesPerRow() const
{
    Lock lock(m_mutex);
    return PerRowLocked();
}

int Provider::ItemRowsLocked() const
{
    if (!m_pList)
        return 0;
    const size_t nPerRow = static_cast<size_t>(PerRowLocked());
    // Rounds up so that a partly filled last row counts: 11 backgrounds give (11 + 4) / 5 = 3 rows
    // in landscape and (11 + 2) / 3 = 4 otherwise.
    const size_t nRows = (m_pList->size() + nPerRow - 1) / nPerRow;
    // Stops one below INT32_MAX so that CountWith can add the filler row without overflowing the
    // int.
    return nRows >= static_cast<size_t>(INT32_MAX) ? INT32_MAX - 1 : static_cast<int>(nRows);
}

int Provider::CountLocked() const
{
    // Without a list there are no rows at all, not even the filler. A list that is set but empty
    // still gets the filler row if the orientation has one.
    return m_pList ? m_rows.CountWith(ItemRowsLocked(), IsLandscape()) : 0;
}

int Provider::ViewTypeLocked(int nPosition) const
{
    // The position is compared with the full count: with 3 item rows and a filler the count is 4,
    // so position 3 is the filler and 0 to 2 are item rows.
    return m_rows.ViewTypeOf(nPosition, CountLocked(), IsLandscape());
}

int Provider::GetItemRowsCount() const
{
    Lock lock(m_mutex);
    return ItemRowsLocked();
}

int Provider::GetCount()
{
    Lock lock(m_mutex);
    return CountLocked();
}

int Provider::GetItemViewType(int nPosition)
{
    Lock lock(m_mutex);
    return ViewTypeLocked(nPosition);
}

void Provider::SetCurrentBackgroundId(int32_t nId)
{
    {
        Lock lock(m_mutex);
        // Choosing the current background again returns before the notification, so the observers
        // are told only of a real change.
        if (m_nCurrentId == nId)
            return;
        m_nCurrentId = nId;
    }
    NotifyObserversOnChanged();
}

void Provider::SetBackgroundsList(const std::vector<_SBackgroundDataRecord_>* pList)
{
    {
        Lock lock(m_mutex);
        // There is no check for the same pointer: a caller that has changed the list in place can
        // pass it again to have the observers notified.
        m_pList = pList;
    }
    NotifyObserversOnChanged();
}

bool Provider::NotifyOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation)
{
    {
        Lock lock(m_mutex);
        if (m_eOrientation == eOrientation)
            return false;
        m_eOrientation = eOrientation;
    }
    NotifyObserversOnChanged();
    return true;
}

int64_t Provider::GetSubscriberId() const
{
    Lock lock(m_mutex);
    return m_llSubscriberId;
}

void Provider::ReleaseAssets()
{
    Lock lock(m_mutex);
    // Both the initial 0 and the -1 set below mean that no id is held, so a call before any
    // request, or a second call in a row, removes nothing.
    if (m_pTextures && m_llSubscriberId > 0)
        m_pTextures->RemoveUserTexturesBySubscriberId(m_llSubscriberId, false);
    // The entries in m_mapRequests can stay, since they hold no subscriber id and serve the next
    // request as they are.
    m_llSubscriberId = -1;
}

TKtvString<char> Provider::ThumbnailPath(int32_t nId) const
{
    if (m_strNormalizedFormat.empty())
        return {};
    char szPath[1024] = {};
    // The normalized conversion reads a long long, so the 32-bit id has to be widened to match it.
    // A path that does not fit is cut to 1023 characters and still ends in a null.
    std::snprintf(szPath, sizeof(szPath), m_strNormalizedFormat.c_str(), static_cast<long long>(nId));
    return szPath;
}

bool Provider::SetupBackgroundThumbnail(int32_t nId, const std::shared_ptr<libzarn::IDisplayObject>& spImage)
{
    auto* pImage = dynamic_cast<libzarn::CImage*>(spImage.get());
    Lock lock(m_mutex);
    if (!pImage || !m_pTextures)
        return false;
    // A background's request is the same at every fill: made once.
    auto it = m_mapRequests.find(nId);
    // An entry keeps the path it was built with, so Initialize has to set the format before the
    // first thumbnail is requested.
    if (it == m_mapRequests.end()) {
        // Background 7 gets the texture id tableBkgThumb7 and, with the default format, a file
        // path ending in bkgThumb-7.jpg.
        const TKtvString<char> strId = KtvFormatString("tableBkgThumb%d", nId);
        CKtvVariant made;
        made.AddToMap("id", strId);
        made.AddToMap("file", ThumbnailPath(nId));
        made.AddToMap("smoothing", true);
        it = m_mapRequests.emplace(nId, std::make_pair(strId, std::move(made))).first;
    }
    const TKtvString<char>& strTexture = it->second.first;
    const CKtvVariant& request = it->second.second;
    // Layout requests are held off while the texture is swapped. Both branches below run on to the
    // call that allows them again; an early return added between the two would leave them
    // disabled.
    pImage->DisableLayoutRequests(true);
    if (m_llSubscriberId <= 0)
        m_llSubscriberId = m_pTextures->GenerateUserTextureRequestSubscriberId();
    const auto spTexture = m_pTextures->RequestUserTexture(strTexture, request, nullptr, m_llSubscriberId);
    if (spTexture) {
        // A row refilled with the same background already has this texture, so it is not set
        // again.
        if (pImage->GetTexture() != spTexture)
            pImage->SetTexture(spTexture);
    } else
        pImage->SetTexture(std::string(strTexture));
    pImage->DisableLayoutRequests(false);
    return spTexture != nullptr;
}

std::shared_ptr<libzarn::IDisplayObject> Provider::GetDisplayObject(int nPosition,
                                                                    const std::shared_ptr<libzarn::IDisplayObject>& spRecycled)
{
    Lock lock(m_mutex);
    libzarn::CDisplayObjectsCreator* pCreator = GetDisplayObjectsCreator();
    if (nPosition < 0 || nPosition >= CountLocked() || !pCreator)
        return nullptr;
    const int nType = ViewTypeLocked(nPosition);
    std::shared_ptr<libzarn::IDisplayObject> spRow = spRecycled;
    // A recycled row is used as it is, without a check of its kind, so the caller must pass one
    // made for the same view type and orientation.
    if (!spRow && !(spRow = m_rows.Create(pCreator, IsLandscape(), nType == VIEW_TYPE_FILLER)))
        return nullptr;
    if (nType == VIEW_TYPE_ITEM)
        FillItemRow(spRow.get(), nPosition);
    return spRow;
}

void Provider::FillItemRow(libzarn::IDisplayObject* pRow, int nPosition)
{
    if (m_vecOrientationData.size() != 2 || !m_pList)
        return;
    const size_t nOrientation = IsLandscape() ? 1 : 0;
    const SItemOrientationSpecificData& data = m_vecOrientationData[nOrientation];
    const std::vector<size_t>* pPaths = m_arrCellPaths[nOrientation];
    // Without a background path there is no image to fill, and the whole row stays as it is,
    // labels and frames included.
    if (pPaths[1].empty())
        return;
    const int nPerRow = PerRowLocked();
    for (int j = 0; j < nPerRow; ++j) {
        const std::shared_ptr<libzarn::IDisplayObject> spCell = pRow->GetChildAt(j);
        if (!spCell)
            continue;
        // In landscape, position 2 and cell 3 give index 2 * 5 + 3 = 13. The factors are converted
        // first so that the product is not computed in int.
        const size_t nIndex = static_cast<size_t>(nPosition) * static_cast<size_t>(nPerRow) + static_cast<size_t>(j);
        const std::shared_ptr<libzarn::IDisplayObject> spImage = CellChild(pRow, j, pPaths[1]);
        // Cells past the end of the list occur in a partly filled last row. A recycled row may
        // still show an older background there, so the texture is dropped and the cell hidden.
        if (nIndex >= m_pList->size()) {
            if (auto* pImage = dynamic_cast<libzarn::CImage*>(spImage.get()))
                pImage->ClearTexture();
            spCell->SetVisible(false);
            continue;
        }
        const _SBackgroundDataRecord_& record = (*m_pList)[nIndex];
        SetupBackgroundThumbnail(record.id, spImage);
        // The labels and the frame are optional, and each is set for both outcomes so that a
        // recycled cell does not keep the state of its former background.
        if (const auto spNew = CellChild(pRow, j, pPaths[2]))
            spNew->SetVisible(record.isNew);
        if (const auto spLocked = CellChild(pRow, j, pPaths[3]))
            spLocked->SetVisible(record.locked);
        if (const auto spFrame = CellChild(pRow, j, pPaths[0]))
            spFrame->SetColor(libzarn::SColor(record.id == m_nCurrentId ? data.frameSelected : data.frameNormal));
        // The cell may have been hidden when its row last stood at the end of the list, so it has
        // to be shown again.
        spCell->SetVisible(true);
    }
}
