#include "client/ui/settings/tabbed/providers/CSettingsTabbedViewPageLangTimeZoneDataProvider.h"

#include <utility>

#include "framework/app/CDevice.h"
#include "framework/app/CDisplayObjectsCreator.h"
#include "framework/displayobj/CDisplayObject.h"
#include "framework/displayobj/DisplayObjectInterfaces.h"
#include "framework/displayobj/text/ITextField.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/utils/CKtvPokerLibHelpersCollection.h"
#include "shared/variant/CKtvObject.h"

namespace dbread = ktvpokerlib::dbread;
using Provider = CSettingsTabbedViewPageLangTimeZoneDataProvider;
using Lock = std::lock_guard<std::mutex>;

namespace {

TKtvString<char> StringOf(const CKtvVariant& map, const char* pszKey)
{
    const CKtvVariant* pValue = dbread::Find(map, pszKey);
    return pValue && pValue->GetType() == CKtvVariant::Type::STRING ? pValue->AsString() : TKtvString<char>();
}

std::vector<size_t> PathOf(const CKtvVariant& tag, const char* pszKey)
{
    std::vector<uint64_t> vecPath;
    const TKtvString<char> strPattern = StringOf(tag, pszKey);
    if (!strPattern.empty())
        ktvpokerlib::CKtvPokerLibHelpersCollection::ParseStringPathIntoIntArray(strPattern, vecPath);
    return std::vector<size_t>(vecPath.begin(), vecPath.end());
}

std::shared_ptr<libzarn::IDisplayObject> ChildAt(libzarn::IDisplayObject* pRow, const std::vector<size_t>& path)
{
    return path.empty() ? nullptr : libzarn::CDisplayObject::GetChildByIntArrayPattern(pRow, path);
}

} // namespace

Provider::CSettingsTabbedViewPageLangTimeZoneDataProvider() = default;

Provider::~CSettingsTabbedViewPageLangTimeZoneDataProvider() = default;

template <typename Change>
bool Provider::Publish(Change&& change)
{
    Lock lock(m_mutex);
    if (!change(m_state))
        return false;
    m_uGeneration.store(m_uGeneration.load(std::memory_order_relaxed) + 1, std::memory_order_release);
    return true;
}

bool Provider::Initialize(const CKtvObject* pDefinitions, const TKtvString<char>& strPrefix)
{
    if (!pDefinitions || pDefinitions->GetParameters().empty())
        return false;
    bool bRead = false;
    Publish([&](SState& state) {
        bRead = m_rows.Read(*pDefinitions, strPrefix + "ItemObjLandscape", strPrefix + "ItemObjPortrait",
                            strPrefix + "EmptyBottomItemLandscape", strPrefix + "EmptyBottomItemPortrait");
        state.arrHasFiller[0] = m_rows.HasFiller(false);
        state.arrHasFiller[1] = m_rows.HasFiller(true);
        return true;
    });
    return bRead;
}

const Provider::SState& Provider::FillState()
{
    // Only a change bumps the generation, under the lock: an unchanged one needs neither the lock nor a copy.
    if (m_uGeneration.load(std::memory_order_acquire) != m_uFillGeneration) {
        Lock lock(m_mutex);
        m_fillState = m_state;
        m_uFillGeneration = m_uGeneration.load(std::memory_order_relaxed);
    }
    return m_fillState;
}

int Provider::SState::RowsCount() const
{
    if (!spRows)
        return 0;
    return spRows->size() >= static_cast<size_t>(INT32_MAX) ? INT32_MAX - 1 : static_cast<int>(spRows->size());
}

int Provider::SState::ViewTypeOf(int nPosition, int nCount) const
{
    return HasFiller() && nPosition >= 0 && nPosition + 1 == nCount ? VIEW_TYPE_FILLER : VIEW_TYPE_ROW;
}

int Provider::GetRowsCount() const
{
    Lock lock(m_mutex);
    return m_state.RowsCount();
}

int Provider::GetCount()
{
    Lock lock(m_mutex);
    return m_state.Count();
}

int Provider::GetViewTypeCount()
{
    Lock lock(m_mutex);
    return m_state.HasFiller() ? 2 : 1;
}

int Provider::GetItemViewType(int nPosition)
{
    Lock lock(m_mutex);
    return m_state.ViewTypeOf(nPosition, m_state.Count());
}

void Provider::SetDataVector(std::shared_ptr<const std::vector<Row>> spRows)
{
    Publish([&](SState& state) {
        state.spRows = std::move(spRows);
        return true;
    });
    NotifyObserversOnChanged();
}

int Provider::GetSelectedItem() const
{
    Lock lock(m_mutex);
    return m_state.nSelected;
}

void Provider::SetSelectedItem(int nPosition)
{
    if (Publish([&](SState& state) { return std::exchange(state.nSelected, nPosition) != nPosition; }))
        NotifyObserversOnChanged();
}

void Provider::NotifyOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation)
{
    if (Publish([&](SState& state) { return std::exchange(state.eOrientation, eOrientation) != eOrientation; }))
        NotifyObserversOnChanged();
}

std::shared_ptr<libzarn::IDisplayObject> Provider::GetDisplayObject(int nPosition,
                                                                    const std::shared_ptr<libzarn::IDisplayObject>& spRecycled)
{
    const SState& state = FillState();
    libzarn::CDisplayObjectsCreator* pCreator = GetDisplayObjectsCreator();
    const int nCount = state.Count();
    if (nPosition < 0 || nPosition >= nCount || !pCreator)
        return nullptr;
    const int nType = state.ViewTypeOf(nPosition, nCount);
    std::shared_ptr<libzarn::IDisplayObject> spRow = spRecycled;
    if (!spRow && !(spRow = m_rows.Create(pCreator, state.IsLandscape(), nType == VIEW_TYPE_FILLER)))
        return nullptr;
    if (nType == VIEW_TYPE_ROW)
        FillRow(state, spRow, nPosition);
    return spRow;
}

const Provider::SRowParts& Provider::PartsOf(const std::shared_ptr<libzarn::IDisplayObject>& spRow)
{
    constexpr size_t MAX_ROWS_KEPT = 64;
    const size_t nEntries = m_vecRowParts.size();
    size_t nAt = m_nPartsHint < nEntries ? m_nPartsHint : 0;
    for (size_t i = 0; i < nEntries; ++i, nAt = nAt + 1 < nEntries ? nAt + 1 : 0) {
        SRowParts& parts = m_vecRowParts[nAt];
        if (parts.pRow != spRow.get())
            continue;
        m_nPartsHint = nAt + 1;
        // The entry's row shares the live row's ownership: the same object, not one made since at its address.
        if (parts.wpRow.owner_before(spRow) || spRow.owner_before(parts.wpRow))
            WalkParts(parts, spRow);
        return parts;
    }
    if (nEntries >= MAX_ROWS_KEPT)
        std::erase_if(m_vecRowParts, [](const SRowParts& parts) { return parts.wpRow.expired(); });
    WalkParts(m_vecRowParts.emplace_back(), spRow);
    m_nPartsHint = m_vecRowParts.size();
    return m_vecRowParts.back();
}

void Provider::WalkParts(SRowParts& parts, const std::shared_ptr<libzarn::IDisplayObject>& spRow) const
{
    parts.pRow = spRow.get();
    parts.wpRow = spRow;
    parts.pCheck = ChildAt(spRow.get(), m_vecCheckPath).get();
    parts.pLabelObject = ChildAt(spRow.get(), m_vecLabelPath).get();
    parts.pLabel = parts.pLabelObject ? static_cast<libzarn::ITextField*>(parts.pLabelObject->QueryInterface(
                                            libzarn::DISPLAY_OBJECT_INTERFACE_TEXT_FIELD))
                                      : nullptr;
}

void Provider::FillRow(const SState& state, const std::shared_ptr<libzarn::IDisplayObject>& spRow, int nPosition)
{
    if (!m_bPathsCached) {
        m_vecCheckPath = PathOf(spRow->GetTag(), "patternCheck");
        m_vecLabelPath = PathOf(spRow->GetTag(), "patternLabel");
        m_bPathsCached = true;
    }
    const bool bSelected = nPosition == state.nSelected;
    const SRowParts& parts = PartsOf(spRow);
    // A recycled row changes only what differs.
    if (parts.pCheck && parts.pCheck->GetVisible() != bSelected)
        parts.pCheck->SetVisible(bSelected);
    libzarn::ITextField* pLabel = parts.pLabel;
    if (!pLabel || !state.spRows || static_cast<size_t>(nPosition) >= state.spRows->size())
        return;
    if (!m_bStylesCached)
        CacheStyles(parts.pLabelObject->GetTag());
    const SLabelStyle& style = m_arrStyles[bSelected ? 1 : 0];
    if (style.bHasFont && pLabel->GetFont() != style.strFont)
        pLabel->SetFont(style.strFont);
    if (style.bHasColor && pLabel->GetFontColor().m_uARGB != style.uColor)
        pLabel->SetFontColor(libzarn::SColor(style.uColor));
    pLabel->SetText((*state.spRows)[static_cast<size_t>(nPosition)].first);
}

// The label's font and colour for each state, from its own tag.
void Provider::CacheStyles(const CKtvVariant& tag)
{
    const char* apszFonts[] = {"font_normal", "font_selected"};
    const char* apszColors[] = {"color_normal", "color_selected"};
    for (int i = 0; i < 2; ++i) {
        SLabelStyle& style = m_arrStyles[i];
        style.strFont = StringOf(tag, apszFonts[i]);
        style.bHasFont = !style.strFont.empty();
        const CKtvVariant* pColor = dbread::Find(tag, apszColors[i]);
        style.bHasColor = pColor && (pColor->GetType() == CKtvVariant::Type::INT ||
                                     pColor->GetType() == CKtvVariant::Type::INT64 ||
                                     pColor->GetType() == CKtvVariant::Type::VECTOR);
        if (style.bHasColor)
            style.uColor = libzarn::CDisplayObject::ParseDefinitionFileColorValue(*pColor).m_uARGB;
    }
    m_bStylesCached = true;
}
