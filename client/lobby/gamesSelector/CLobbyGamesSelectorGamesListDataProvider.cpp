// The games list rows: configuration read once, records read under the items lock, and each row filled along the
// paths of the current orientation, the row's children looked up once per row object.

#include "client/lobby/gamesSelector/CLobbyGamesSelectorGamesListDataProvider.h"

#include <algorithm>
#include <string>

#include "framework/app/CDevice.h"
#include "framework/app/CDisplayObjectsCreator.h"
#include "framework/displayobj/CDisplayObject.h"
#include "framework/displayobj/DisplayObjectInterfaces.h"
#include "framework/displayobj/text/ITextField.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/utils/CKtvPokerLibHelpersCollection.h"
#include "shared/variant/CKtvObject.h"

namespace dbread = ktvpokerlib::dbread;

namespace {

// File constants and helpers: the two pattern constants index m_vecItemsPatterns, m_vecRowCaches
// and m_vecRowCacheNext alike, so those three vectors must keep one entry per orientation in this
// order.
constexpr int DEVICE_TYPE_DESKTOP = 1;
constexpr size_t PORTRAIT_PATTERNS = 0;
constexpr size_t LANDSCAPE_PATTERNS = 1;

bool IsFilledMap(const CKtvVariant& value)
{
    return value.GetType() == CKtvVariant::Type::MAP && !value.AsMap().empty();
}

// A null object gives null, so FillRow can pass a child that was not found straight in. The cast
// relies on the text field interface being the one asked for here.
libzarn::ITextField* TextOf(libzarn::IDisplayObject* pObject)
{
    return pObject ? static_cast<libzarn::ITextField*>(
                         pObject->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_TEXT_FIELD))
                   : nullptr;
}

// Clears the target first, so a missing or non-string value leaves an empty path. ChildAt takes
// that as "not configured", and FillRow then skips the piece.
void ParsePath(const CKtvVariant* pPath, CLobbyGamesSelectorGamesListDataProvider::Path& out)
{
    out.clear();
    if (pPath && pPath->GetType() == CKtvVariant::Type::STRING)
        ktvpokerlib::CKtvPokerLibHelpersCollection::ParseStringPathIntoIntArray(pPath->AsString(), out);
}

std::shared_ptr<libzarn::IDisplayObject> ChildAt(libzarn::IDisplayObject* pRow,
                                                 const CLobbyGamesSelectorGamesListDataProvider::Path& path)
{
    if (path.empty())
        return nullptr;
    // The path is copied because the lookup takes size_t indices while Path stores uint64_t, which
    // need not be the same type on every platform.
    const std::vector<size_t> vecPath(path.begin(), path.end());
    return libzarn::CDisplayObject::GetChildByIntArrayPattern(pRow, vecPath);
}

} // namespace

// Both orientations get their entries here, before any configuration is read, because ChildrenOf
// indexes these vectors without checking their size.
CLobbyGamesSelectorGamesListDataProvider::CLobbyGamesSelectorGamesListDataProvider()
    : m_vecItemsPatterns(2), m_vecRowCaches(2), m_vecRowCacheNext(2, 0)
{
}

bool CLobbyGamesSelectorGamesListDataProvider::Initialize(const CKtvObject* pDefinitions,
                                                          const TKtvString<char>& strPrefix)
{
    // Each check that can fail comes before the first member is written, so a false answer leaves
    // the previous layouts, colors and paths as they were.
    if (!pDefinitions || strPrefix.empty())
        return false;
    CKtvVariant config;
    if (!pDefinitions->GetParameter(strPrefix + DEF_CONFIG, config) || config.GetType() != CKtvVariant::Type::MAP)
        return false;
    CKtvVariant landscape;
    CKtvVariant portrait;
    const bool bLandscape = pDefinitions->GetParameter(strPrefix + DEF_ITEM_LANDSCAPE, landscape) &&
                            IsFilledMap(landscape);
    const bool bPortrait = pDefinitions->GetParameter(strPrefix + DEF_ITEM_PORTRAIT, portrait) && IsFilledMap(portrait);
    // The landscape layout is required everywhere. The portrait one may be missing on the desktop
    // only.
    if (!bLandscape || (!bPortrait && libzarn::CDevice::GetInstance()->GetDeviceType() != DEVICE_TYPE_DESKTOP))
        return false;
    std::lock_guard<std::recursive_mutex> lock(m_mutexItems);
    m_varItemLandscape = landscape;
    // An absent portrait layout is stored as an empty variant, also replacing one from an earlier
    // call. GetDisplayObject then makes no new row while the orientation is not landscape.
    m_varItemPortrait = bPortrait ? portrait : CKtvVariant();
    if (const CKtvVariant* pColors = dbread::Find(config, "colors"); dbread::IsMap(pColors))
        ReadColors(*pColors);
    if (const CKtvVariant* pPatterns = dbread::Find(config, "childrenPatterns"); dbread::IsMap(pPatterns)) {
        ReadPatterns(dbread::Find(*pPatterns, "portrait"), m_vecItemsPatterns[PORTRAIT_PATTERNS]);
        ReadPatterns(dbread::Find(*pPatterns, "landscape"), m_vecItemsPatterns[LANDSCAPE_PATTERNS]);
    }
    // The longer of the two lists decides how many keys are built, so one key list serves both
    // orientations. With two portrait and three landscape paths the keys are showAuxImage0,
    // showAuxImage1 and showAuxImage2. Building them once spares FillRow from composing strings
    // for each row.
    size_t nAux = std::max(m_vecItemsPatterns[0].auxImages.size(), m_vecItemsPatterns[1].auxImages.size());
    m_vecAuxKeys.clear();
    for (size_t n = 0; n < nAux; ++n)
        m_vecAuxKeys.push_back(TKtvString<char>(KEY_AUX_IMAGE) + std::to_string(n).c_str());
    // Cached children were found along the old paths, so they must go once the paths may have
    // changed.
    for (auto& cache : m_vecRowCaches)
        cache.clear();
    // The subclass hook runs with the items lock held and after the colors and paths are in place,
    // but before the orientation is refreshed.
    ReadAdditionalConfigurationData(config);
    m_nOrientation = libzarn::CDevice::GetInstance()->GetDeviceOrientation();
    return true;
}

void CLobbyGamesSelectorGamesListDataProvider::ReadColors(const CKtvVariant& colors)
{
    // The normal color is written to both members, so a configuration with itemNormal alone draws
    // selected rows in that color too. The selected color must therefore be read second, or it
    // would be overwritten. With neither key both members keep their values.
    if (const CKtvVariant* pNormal = dbread::Find(colors, "itemNormal"); dbread::IsNumber(pNormal))
        m_clrNormal = m_clrSelected = libzarn::SColor(dbread::UInt(pNormal));
    if (const CKtvVariant* pSelected = dbread::Find(colors, "itemSelected"); dbread::IsNumber(pSelected))
        m_clrSelected = libzarn::SColor(dbread::UInt(pSelected));
}

void CLobbyGamesSelectorGamesListDataProvider::ReadPatterns(const CKtvVariant* pPaths,
                                                            __SItemsPatternsData__& patterns)
{
    // Starts from empty paths, so a second Initialize does not append to the old auxImages or keep
    // a path that is no longer configured.
    patterns = __SItemsPatternsData__();
    if (!dbread::IsMap(pPaths))
        return;
    ParsePath(dbread::Find(*pPaths, "textGameName"), patterns.textGameName);
    ParsePath(dbread::Find(*pPaths, "textPlayers"), patterns.textPlayers);
    ParsePath(dbread::Find(*pPaths, "image"), patterns.image);
    ParsePath(dbread::Find(*pPaths, "highlight"), patterns.highlight);
    const CKtvVariant* pAux = dbread::Find(*pPaths, "auxImages");
    for (size_t n = 0; n < dbread::VectorSize(pAux); ++n) {
        // An entry is added even when its path turns out not to be a string, so that position n in
        // auxImages keeps matching key n in m_vecAuxKeys.
        patterns.auxImages.emplace_back();
        ParsePath(dbread::At(*pAux, n), patterns.auxImages.back());
    }
}

void CLobbyGamesSelectorGamesListDataProvider::ReadAdditionalConfigurationData(const CKtvVariant&) {}

void CLobbyGamesSelectorGamesListDataProvider::SetupActivatedAuxImageProperties(int, libzarn::IDisplayObject*) {}

// By default no color is offered and colorOut is left untouched, so FillRow keeps the highlight's
// own color.
bool CLobbyGamesSelectorGamesListDataProvider::GetHighlightColorForPosition(int, libzarn::SColor&)
{
    return false;
}

int CLobbyGamesSelectorGamesListDataProvider::GetCount()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutexItems);
    return m_nItemsCount;
}

CKtvVariant CLobbyGamesSelectorGamesListDataProvider::GetItem(int nPosition)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutexItems);
    // Besides a position outside the list, a null record is answered with an empty variant, so
    // callers cannot tell the two apart from the result.
    if (nPosition < 0 || nPosition >= m_nItemsCount || static_cast<size_t>(nPosition) >= m_vecItems.size() ||
        !m_vecItems[static_cast<size_t>(nPosition)])
        return CKtvVariant();
    return CKtvVariant().CopyFrom(*m_vecItems[static_cast<size_t>(nPosition)]);
}

int CLobbyGamesSelectorGamesListDataProvider::GetItemId(int nPosition)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutexItems);
    if (nPosition < 0 || nPosition >= m_nItemsCount || static_cast<size_t>(nPosition) >= m_vecItems.size())
        return -1;
    const CKtvVariant* pItem = m_vecItems[static_cast<size_t>(nPosition)].get();
    const CKtvVariant* pId = pItem ? dbread::Find(*pItem, "id") : nullptr;
    // A missing record, a missing id and an id that is not a number all give -1, the same answer
    // as a position outside the list.
    return dbread::IsNumber(pId) ? dbread::Int(pId, -1) : -1;
}

int CLobbyGamesSelectorGamesListDataProvider::GetPositionByItemId(int nId)
{
    // Held over the whole search, so the records cannot be swapped between two steps. GetItemId
    // takes the same mutex again on each pass, which works only because it is recursive.
    std::lock_guard<std::recursive_mutex> lock(m_mutexItems);
    for (int n = 0; n < m_nItemsCount; ++n) {
        if (GetItemId(n) == nId)
            return n;
    }
    return -1;
}

void CLobbyGamesSelectorGamesListDataProvider::SwapItems(Items&& vecItems)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutexItems);
    // Records and count change under one lock, so a reader holding it sees both from the same
    // list. Observers are not told here.
    m_vecItems = std::move(vecItems);
    m_nItemsCount = static_cast<int32_t>(m_vecItems.size());
}

bool CLobbyGamesSelectorGamesListDataProvider::NotifyOrientationChanged(
    libzarn::IDevice::eDeviceOrientation eOrientation)
{
    {
        // The inner scope releases the lock before the observers are called, so their handlers do
        // not run while this call holds the records.
        std::lock_guard<std::recursive_mutex> lock(m_mutexItems);
        if (static_cast<int32_t>(eOrientation) == m_nOrientation)
            return false;
        m_nOrientation = static_cast<int32_t>(eOrientation);
    }
    NotifyObserversOnChanged();
    return true;
}

// Finds the row's children once and reuses them on later fills. Call it with the items lock held.
// The returned reference points into the cache vector, so it holds only until the next call that
// adds or replaces an entry, or until Initialize clears the caches.
const CLobbyGamesSelectorGamesListDataProvider::SRowChildren&
CLobbyGamesSelectorGamesListDataProvider::ChildrenOf(const std::shared_ptr<libzarn::IDisplayObject>& spRow,
                                                     size_t nPatterns)
{
    std::vector<SRowChildren>& cache = m_vecRowCaches[nPatterns];
    for (const SRowChildren& entry : cache) {
        // Two pointers match when neither orders before the other by owner, which means they share
        // a control block. This needs no lock() on the weak pointer, and a new row placed at the
        // address of a destroyed one does not match the old entry, as comparing raw addresses
        // could.
        if (!entry.wpRow.owner_before(spRow) && !spRow.owner_before(entry.wpRow))
            return entry;
    }
    const __SItemsPatternsData__& patterns = m_vecItemsPatterns[nPatterns];
    SRowChildren entry;
    entry.wpRow = spRow;
    entry.spName = ChildAt(spRow.get(), patterns.textGameName);
    entry.spPlayers = ChildAt(spRow.get(), patterns.textPlayers);
    entry.spImage = ChildAt(spRow.get(), patterns.image);
    entry.spHighlight = ChildAt(spRow.get(), patterns.highlight);
    // A child that is not found is stored as null rather than left out, so indices in vecAux stay
    // aligned with the paths and keys.
    for (const Path& path : patterns.auxImages)
        entry.vecAux.push_back(ChildAt(spRow.get(), path));
    if (cache.size() < ROW_CACHE_SIZE) {
        cache.push_back(std::move(entry));
        return cache.back();
    }
    // Once full, the cache is a ring that replaces the oldest written slot: the 65th row takes
    // slot 0, the 66th slot 1, and after slot 63 it starts over. The index is read only when all
    // 64 entries exist, so a value left from before a clear is still in range.
    size_t& nNext = m_vecRowCacheNext[nPatterns];
    SRowChildren& slot = cache[nNext];
    nNext = (nNext + 1) % ROW_CACHE_SIZE;
    slot = std::move(entry);
    return slot;
}

std::shared_ptr<libzarn::IDisplayObject>
CLobbyGamesSelectorGamesListDataProvider::GetDisplayObject(int nPosition,
                                                           const std::shared_ptr<libzarn::IDisplayObject>& recycled)
{
    libzarn::CDisplayObjectsCreator* pCreator = GetDisplayObjectsCreator();
    std::lock_guard<std::recursive_mutex> lock(m_mutexItems);
    // A list that shrank since the view read the count answers no row; the view reads the count again.
    if (!pCreator || nPosition < 0 || nPosition >= m_nItemsCount ||
        static_cast<size_t>(nPosition) >= m_vecItems.size())
        return {};
    // Every orientation value other than landscape uses the portrait layout and paths.
    const bool bLandscape = m_nOrientation == libzarn::IDevice::DEVICE_ORIENTATION_LANDSCAPE;
    std::shared_ptr<libzarn::IDisplayObject> spRow = recycled;
    if (!spRow) {
        const CKtvVariant& layout = bLandscape ? m_varItemLandscape : m_varItemPortrait;
        spRow = IsFilledMap(layout) ? pCreator->CreateDisplayObjectFromDefWithChildren(layout) : nullptr;
        if (!spRow)
            return {};
    }
    const std::shared_ptr<CKtvVariant> spItem = m_vecItems[static_cast<size_t>(nPosition)];
    // A null record still yields a row, drawn from the shared empty variant. The local shared
    // pointer keeps the record alive while it is used.
    const CKtvVariant& item = spItem ? *spItem : CKtvVariant::ms_varEmpty;
    const SRowChildren& children = ChildrenOf(spRow, bLandscape ? LANDSCAPE_PATTERNS : PORTRAIT_PATTERNS);
    // The selected state comes from the row object itself; the provider stores no selection.
    FillRow(nPosition, item, children, spRow->GetSelectedState());
    // Only a recycled row is asked for a new layout, as its content has just been replaced.
    if (recycled)
        spRow->RequestLayout();
    return spRow;
}

void CLobbyGamesSelectorGamesListDataProvider::FillRow(int nPosition, const CKtvVariant& item,
                                                       const SRowChildren& children, bool bSelected)
{
    const libzarn::SColor color = bSelected ? m_clrSelected : m_clrNormal;
    if (libzarn::ITextField* pName = TextOf(children.spName.get())) {
        const CKtvVariant* pValue = dbread::Find(item, "gameName");
        // The text is set even when the record has no usable name. Otherwise a recycled row would
        // go on showing the name of the game it held before.
        pName->SetText(pValue && pValue->GetType() == CKtvVariant::Type::STRING ? pValue->AsString()
                                                                                 : TKtvString<char>());
        pName->SetFontColor(color);
    }
    if (libzarn::ITextField* pPlayers = TextOf(children.spPlayers.get())) {
        const CKtvVariant* pValue = dbread::Find(item, "players");
        // A string is shown as it stands, such as "5/9", and another scalar, such as 12, through
        // ToString. Here too each branch sets a text, to clear what a recycled row held.
        if (!pValue)
            pPlayers->SetText(TKtvString<char>());
        else if (pValue->GetType() == CKtvVariant::Type::STRING)
            pPlayers->SetText(pValue->AsString());
        else if (dbread::IsScalar(pValue))
            pPlayers->SetText(pValue->ToString());
        else
            // A list or a map has no text form.
            pPlayers->SetText(TKtvString<char>());
        pPlayers->SetFontColor(color);
    }
    if (children.spImage)
        children.spImage->SetColor(color);
    for (size_t n = 0; n < children.vecAux.size(); ++n) {
        libzarn::IDisplayObject* pAux = children.vecAux[n].get();
        if (!pAux)
            continue;
        // A badge shows only if the record's flag for its index is true: showAuxImage1 controls
        // the second path. Visibility is set both ways, so a recycled row loses badges its new
        // record lacks.
        const bool bShown = n < m_vecAuxKeys.size() && dbread::Bool(dbread::Find(item, m_vecAuxKeys[n].c_str()));
        pAux->SetVisible(bShown);
        if (bShown) {
            pAux->SetColor(color);
            SetupActivatedAuxImageProperties(static_cast<int>(n), pAux);
        }
    }
    if (children.spHighlight) {
        libzarn::SColor highlight;
        // The highlight color is read only when the hook answers true, and it is applied before
        // the highlight becomes visible.
        if (bSelected && GetHighlightColorForPosition(nPosition, highlight))
            children.spHighlight->SetColor(highlight);
        children.spHighlight->SetVisible(bSelected);
    }
}
