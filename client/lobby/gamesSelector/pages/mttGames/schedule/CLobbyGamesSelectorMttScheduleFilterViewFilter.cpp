// The filter view's filter: the categories read from the definitions, the buttons' labels, the filter map built
// from the buttons, the outside filter merged into it, a filter shown on the buttons, and the preset.

#include <algorithm>
#include <string>

#include "client/lobby/gamesSelector/pages/mttGames/schedule/CLobbyGamesSelectorMttScheduleFilterView.h"
#include "framework/displayobj/text/CEditBox.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/db/tables/settings/IKtvCommonDBUserSettingsTable.h"
#include "pokerlib/displayobject/controls/CCheckBox2Frame.h"
#include "pokerlib/utils/CKtvPokerCurrencyFormatter.h"
#include "pokerlib/utils/CKtvPokerLibHelpersCollection.h"

namespace dbread = ktvpokerlib::dbread;
using FilterView = CLobbyGamesSelectorMttScheduleFilterView;
using CheckBox = ktvpokerlib::CCheckBox2Frame;

namespace {

// These extremes stand for an open bound throughout: ReadItem stores them for a missing bound, and
// BuildBuyIn and Bound take them to mean that there is none.
constexpr int64_t MIN_INT64 = std::numeric_limits<int64_t>::min();
constexpr int64_t MAX_INT64 = std::numeric_limits<int64_t>::max();

bool Contains(const CKtvVariant::VariantVector& vec, const CKtvVariant& value)
{
    return std::any_of(vec.begin(), vec.end(), [&](const auto& sp) { return sp && *sp == value; });
}

// A bound of a range map: the number under the key, else the extreme given.
int64_t RangeBound(const CKtvVariant& range, const char* pszKey, int64_t llAbsent)
{
    const CKtvVariant* pValue = dbread::Find(range, pszKey);
    return dbread::IsNumber(pValue) ? dbread::Int64(pValue, llAbsent) : llAbsent;
}

// The category's items at an index, or null.
const FilterView::__SFilterItemData__* ItemAt(const FilterView::__SMainFilterCategories__* pCategory, size_t nIndex)
{
    // The index is a button's position, so an item marked invalid is answered as null instead of
    // being skipped; the items after it keep their numbers.
    if (!pCategory || nIndex >= pCategory->vecItems.size() || !pCategory->vecItems[nIndex].bValid)
        return nullptr;
    return &pCategory->vecItems[nIndex];
}

// Written by the whole key: a key is any text, a zero byte included.
void SetKey(CKtvVariant& map, const TKtvString<char>& strKey, CKtvVariant value)
{
    map.AsMap()[strKey] = std::make_shared<CKtvVariant>(std::move(value));
}

void ReplaceAll(std::string& str, const std::string& strWhat, const std::string& strWith)
{
    // The search goes on behind the text just put in, so a replacement that contains strWhat is
    // not replaced again and the loop ends. strWhat must not be empty, as an empty text would be
    // found at every position.
    for (size_t nAt = str.find(strWhat); nAt != std::string::npos; nAt = str.find(strWhat, nAt + strWith.size()))
        str.replace(nAt, strWhat.size(), strWith);
}

} // namespace

bool FilterView::IsNonEmptyMap(const CKtvVariant& value)
{
    return value.GetType() == CKtvVariant::Type::MAP && !value.AsMap().empty();
}

TKtvString<char> FilterView::ApplyPattern(const TKtvString<char>& strPattern, const TKtvString<char>& strFirst,
                                          const TKtvString<char>& strSecond)
{
    // Both placeholders are found in the pattern as it was written: a value that itself reads "{1}" stays.
    std::string str(strPattern.c_str(), strPattern.size());
    // Markers take the placeholders' places before either value goes in. With the pattern
    // "{0}-{1}", the first value "{1}" and the second "9" the result is "{1}-9"; replacing
    // directly would give "9-9".
    const std::string strMarkerFirst = "\x01\x02", strMarkerSecond = "\x01\x03";
    ReplaceAll(str, "{0}", strMarkerFirst);
    ReplaceAll(str, "{1}", strMarkerSecond);
    ReplaceAll(str, strMarkerFirst, std::string(strFirst.c_str(), strFirst.size()));
    ReplaceAll(str, strMarkerSecond, std::string(strSecond.c_str(), strSecond.size()));
    return TKtvString<char>(str.c_str());
}

// ---- definitions

const CKtvVariant* FilterView::ButtonSetup(int nOrientation) const
{
    if (!dbread::IsMap(&m_varSetupSection))
        return nullptr;
    // Only orientation 1 reads "portrait"; every other number reads "landscape". A section without
    // a map for that orientation is itself taken as the setup, which lets one setup serve both.
    const CKtvVariant* pByOrientation = dbread::Find(m_varSetupSection, nOrientation == 1 ? "portrait" : "landscape");
    return dbread::IsMap(pByOrientation) ? pByOrientation : &m_varSetupSection;
}

FilterView::__SFilterItemData__ FilterView::ReadItem(const CKtvVariant* pButton)
{
    __SFilterItemData__ item;
    // Each early return hands back an item with none of its texts, value or range read.
    // BuildCategories still stores it, so the button at that position is matched with it and not
    // with the next one.
    if (!dbread::IsMap(pButton) || pButton->AsMap().empty())
        return item;
    if (const CKtvVariant* pFilter = dbread::Find(*pButton, "availabilityFilter");
        pFilter && !ktvpokerlib::CKtvPokerLibHelpersCollection::IsPassedAvailabilityFilter(*pFilter, true))
        return item;
    item.bValid = dbread::Bool(dbread::Find(*pButton, "valid"), true);
    if (!item.bValid)
        return item;
    item.strText = dbread::String(dbread::Find(*pButton, "text"));
    item.strTextLangId = dbread::String(dbread::Find(*pButton, "textLangId"));
    item.strTextPattern = dbread::String(dbread::Find(*pButton, "textPattern"));
    // Only a scalar is taken as the value. A map or a list here does not set bHasValue, so Label
    // falls back to the range and BuildSingleValue passes over the button.
    if (const CKtvVariant* pValue = dbread::Find(*pButton, "value"); pValue && dbread::IsScalar(pValue)) {
        item.bHasValue = true;
        item.varValue.CopyFrom(*pValue);
    }
    const CKtvVariant* pMin = dbread::Find(*pButton, "minValue");
    const CKtvVariant* pMax = dbread::Find(*pButton, "maxValue");
    // One numeric bound is enough for a range, and the other is stored as its extreme: minValue
    // 500 alone gives 500 to MAX_INT64.
    item.bHasRange = dbread::IsNumber(pMin) || dbread::IsNumber(pMax);
    item.llMinValue = dbread::IsNumber(pMin) ? dbread::Int64(pMin, MIN_INT64) : MIN_INT64;
    item.llMaxValue = dbread::IsNumber(pMax) ? dbread::Int64(pMax, MAX_INT64) : MAX_INT64;
    item.bFormatMoney = dbread::Bool(dbread::Find(*pButton, "formatMoney"));
    const CKtvVariant* pValues = dbread::Find(*pButton, "values");
    // Every tag gets a variant of its own and an entry that is not a scalar is left out, so
    // vecValues holds no null pointer; RemoveValues and ApplyTags dereference its elements
    // unchecked.
    for (size_t n = 0; n < dbread::VectorSize(pValues); ++n) {
        const CKtvVariant* pTag = dbread::At(*pValues, n);
        if (dbread::IsScalar(pTag))
            item.vecValues.push_back(std::make_shared<CKtvVariant>(CKtvVariant().CopyFrom(*pTag)));
    }
    return item;
}

void FilterView::BuildCategories(int nOrientation)
{
    // Clearing drops every category, so pointers handed out earlier by Category or ItemAt must not
    // be kept across this call.
    m_mapCategories.clear();
    // Recorded before the definitions are looked at, so an orientation without filters is not
    // built again on every SetupFilterButtons call.
    m_nCategoriesOrientation = nOrientation;
    const CKtvVariant* pSetup = ButtonSetup(nOrientation);
    const CKtvVariant* pFilters = pSetup ? dbread::Find(*pSetup, "filters") : nullptr;
    if (!dbread::IsMap(pFilters))
        return;
    // A category that has no map or no usable key is simply missing from m_mapCategories. Category
    // then returns null, its buttons are hidden and the building methods write nothing for it.
    for (const char* pszName : {CATEGORY_BUY_IN, CATEGORY_PLAYERS, CATEGORY_GAME_TYPES, CATEGORY_TAGS}) {
        const CKtvVariant* pEntry = dbread::Find(*pFilters, pszName);
        if (!dbread::IsMap(pEntry))
            continue;
        __SMainFilterCategories__ category;
        category.strInternalKey = dbread::String(dbread::Find(*pEntry, "internalKey"));
        // The name search owns "tname": a category under that key would put the name into remembered filters.
        if (category.strInternalKey.empty() || category.strInternalKey == NAME_KEY)
            continue;
        category.bSingleChoice = dbread::String(dbread::Find(*pEntry, "type")) == "toggle";
        category.strInternalExclusionKey = dbread::String(dbread::Find(*pEntry, "internalExclusionKey"));
        if (category.strInternalExclusionKey == NAME_KEY)
            category.strInternalExclusionKey.clear();
        const CKtvVariant* pButtons = dbread::Find(*pEntry, "buttons");
        for (size_t n = 0; n < dbread::VectorSize(pButtons); ++n)
            category.vecItems.push_back(ReadItem(dbread::At(*pButtons, n)));
        m_mapCategories.emplace(pszName, std::move(category));
    }
}

const FilterView::__SMainFilterCategories__* FilterView::Category(const char* pszName) const
{
    auto it = m_mapCategories.find(pszName);
    return it == m_mapCategories.end() ? nullptr : &it->second;
}

void FilterView::SetupFilterButtons(int nOrientation)
{
    if (nOrientation != m_nCategoriesOrientation)
        BuildCategories(nOrientation);
    // Each set remembers the orientation it was labelled for, so returning to it does not write
    // the labels again.
    if (!m_pCurrentSet || m_pCurrentSet->nButtonsSetUpFor == nOrientation)
        return;
    m_pCurrentSet->nButtonsSetUpFor = nOrientation;
    // The array is indexed by the series number, so its order has to follow the series constants,
    // beginning with SERIES_BUY_IN.
    const char* arrNames[] = {CATEGORY_BUY_IN, CATEGORY_PLAYERS, CATEGORY_GAME_TYPES, CATEGORY_TAGS};
    for (int nSeries = SERIES_BUY_IN; nSeries < SERIES_NONE; ++nSeries) {
        const __SMainFilterCategories__* pCategory = Category(arrNames[nSeries]);
        SetupFilterButtonsObjects(*SeriesButtons(nSeries), pCategory ? &pCategory->vecItems : nullptr);
    }
}

TKtvString<char> FilterView::Amount(const CKtvVariant& value, bool bMoney) const
{
    if (!bMoney)
        return value.GetType() == CKtvVariant::Type::STRING ? value.AsString() : dbread::String(&value);
    const auto spFormatter = CKtvPokerLibApplicationFactory::GetPokerCurrencyFormatter();
    const int64_t llAmount = dbread::Int64(&value);
    return spFormatter ? spFormatter->FormatEuro(llAmount, libzarn::FORMAT_AMOUNT_AUTO)
                       : TKtvString<char>(std::to_string(llAmount).c_str());
}

TKtvString<char> FilterView::Bound(int64_t llValue, int64_t llAbsent, bool bMoney) const
{
    // An open bound becomes an empty text instead of a huge number: with the pattern "{0}+", a
    // minimum of 100 and no maximum the label reads "100+" when money formatting is off.
    return llValue == llAbsent ? TKtvString<char>() : Amount(CKtvVariant(static_cast<long long>(llValue)), bMoney);
}

TKtvString<char> FilterView::Label(const __SFilterItemData__& item) const
{
    // A value goes before a range when a button has both, and {1} is then replaced by nothing.
    // With neither, the label is empty whatever the pattern says.
    if (item.bHasValue)
        return ApplyPattern(item.strTextPattern, Amount(item.varValue, item.bFormatMoney), {});
    if (item.bHasRange)
        return ApplyPattern(item.strTextPattern, Bound(item.llMinValue, MIN_INT64, item.bFormatMoney),
                            Bound(item.llMaxValue, MAX_INT64, item.bFormatMoney));
    return {};
}

void FilterView::SetupFilterButtonsObjects(const Buttons& vecButtons, const std::vector<__SFilterItemData__>* pItems)
{
    for (size_t n = 0; n < vecButtons.size(); ++n) {
        CheckBox& button = *vecButtons[n];
        const __SFilterItemData__* pItem = pItems && n < pItems->size() && (*pItems)[n].bValid ? &(*pItems)[n] : nullptr;
        button.SetVisible(pItem != nullptr);
        if (!pItem)
            continue;
        // A fixed text goes before a language id, and that before the pattern. The language id is
        // cleared ahead of SetText, so that a button set up earlier with an id does not keep it.
        if (!pItem->strText.empty()) {
            button.SetTextLangId({});
            button.SetText(pItem->strText);
        } else if (!pItem->strTextLangId.empty()) {
            button.SetTextLangId(pItem->strTextLangId);
        } else {
            button.SetTextLangId({});
            button.SetText(pItem->strTextPattern.empty() ? TKtvString<char>() : Label(*pItem));
        }
    }
}

// ---- building

int FilterView::TagState(const CheckBox& button)
{
    // A positive state includes the button's tags, a negative one excludes them and 0 leaves them
    // out. A two-state button can only give 1 or 0, so it never excludes.
    if (button.GetEnable3State())
        return button.GetCheck3StateValue();
    return button.GetSelectedState() ? 1 : 0;
}

bool FilterView::Counts(const CheckBox* pButton, const __SFilterItemData__* pItem)
{
    return pButton && pItem && pButton->GetSelectedState();
}

void FilterView::BuildBuyIn(CKtvVariant& result) const
{
    const __SMainFilterCategories__* pCategory = Category(CATEGORY_BUY_IN);
    if (!pCategory || !m_pCurrentSet)
        return;
    CKtvVariant ranges(CKtvVariant::VariantVector{});
    const Buttons& buttons = m_pCurrentSet->vecBuyInButtons;
    for (size_t n = 0; n < buttons.size(); ++n) {
        const __SFilterItemData__* pItem = ItemAt(pCategory, n);
        if (!Counts(buttons[n].get(), pItem))
            continue;
        CKtvVariant range(CKtvVariant::VariantMap{});
        // Only real bounds are written: 100 with an open maximum gives {minValue: 100}. A button
        // open at both ends adds no range.
        if (pItem->llMinValue != MIN_INT64)
            range.AddToMap("minValue", static_cast<long long>(pItem->llMinValue));
        if (pItem->llMaxValue != MAX_INT64)
            range.AddToMap("maxValue", static_cast<long long>(pItem->llMaxValue));
        if (!range.AsMap().empty())
            ranges.AddToVector(std::move(range));
        if (pCategory->bSingleChoice)
            break;
    }
    if (!ranges.AsVector().empty())
        SetKey(result, pCategory->strInternalKey, std::move(ranges));
}

void FilterView::BuildSingleValue(CKtvVariant& result, const char* pszCategory, int nSeries) const
{
    const __SMainFilterCategories__* pCategory = Category(pszCategory);
    if (!pCategory || !m_pCurrentSet)
        return;
    const Buttons& buttons = *SeriesButtons(nSeries);
    for (size_t n = 0; n < buttons.size(); ++n) {
        const __SFilterItemData__* pItem = ItemAt(pCategory, n);
        if (!Counts(buttons[n].get(), pItem) || !pItem->bHasValue)
            continue;
        // The key gets the bare value and not a list, which is the form ApplyPlayers and
        // ApplyGameType read back.
        SetKey(result, pCategory->strInternalKey, CKtvVariant().CopyFrom(pItem->varValue));
        if (pCategory->bSingleChoice)
            break;
    }
}

void FilterView::BuildTags(CKtvVariant& result) const
{
    const __SMainFilterCategories__* pCategory = Category(CATEGORY_TAGS);
    if (!pCategory || !m_pCurrentSet)
        return;
    CKtvVariant include(CKtvVariant::VariantVector{}), exclude(CKtvVariant::VariantVector{});
    const Buttons& buttons = m_pCurrentSet->vecTagButtons;
    for (size_t n = 0; n < buttons.size(); ++n) {
        const __SFilterItemData__* pItem = ItemAt(pCategory, n);
        // State 0 also stands for a missing item, so the test below leaves before pItem is
        // dereferenced.
        const int nState = pItem ? TagState(*buttons[n]) : 0;
        if (nState == 0 || pItem->vecValues.empty())
            continue;
        for (const auto& spTag : pItem->vecValues)
            (nState > 0 ? include : exclude).AddToVector(CKtvVariant().CopyFrom(*spTag));
        if (pCategory->bSingleChoice)
            break;
    }
    if (!include.AsVector().empty())
        SetKey(result, pCategory->strInternalKey, std::move(include));
    if (!exclude.AsVector().empty() && !pCategory->strInternalExclusionKey.empty())
        SetKey(result, pCategory->strInternalExclusionKey, std::move(exclude));
}

void FilterView::BuildFilterVariable(CKtvVariant& result, bool bRemember)
{
    result = CKtvVariant(CKtvVariant::VariantMap{});
    BuildBuyIn(result);
    BuildSingleValue(result, CATEGORY_PLAYERS, SERIES_PLAYERS);
    BuildSingleValue(result, CATEGORY_GAME_TYPES, SERIES_GAME_TYPE);
    BuildTags(result);
    // The copy is taken before the name is added, so the remembered filter holds the button
    // choices only and a search text does not come back with it.
    if (bRemember)
        m_varLastAppliedFilter = CKtvVariant().CopyFrom(result);
    if (!m_strTournamentName.empty())
        result.AddToMap(NAME_KEY, m_strTournamentName);
}

void FilterView::AddExternalFilterToFilterVariable(CKtvVariant& filter)
{
    if (!IsNonEmptyMap(m_varExternalFilter))
        return;
    if (!IsNonEmptyMap(filter)) {
        filter = CKtvVariant().CopyFrom(m_varExternalFilter);
        return;
    }
    // A key the buttons left out is added, two lists are united, and in any other clash the
    // buttons' own value stays. Own [1, 2] and outside [2, 3] give [1, 2, 3].
    for (const auto& [strKey, spExternal] : m_varExternalFilter.AsMap()) {
        if (!spExternal)
            continue;
        auto itOwn = filter.AsMap().find(strKey);
        if (itOwn == filter.AsMap().end() || !itOwn->second) {
            SetKey(filter, strKey, CKtvVariant().CopyFrom(*spExternal));
            continue;
        }
        const CKtvVariant* pOwn = itOwn->second.get();
        if (!dbread::IsVector(pOwn) || !dbread::IsVector(spExternal.get()))
            continue;
        CKtvVariant merged = CKtvVariant().CopyFrom(*pOwn);
        for (const auto& spElement : spExternal->AsVector()) {
            if (spElement && !Contains(merged.AsVector(), *spElement))
                merged.AddToVector(CKtvVariant().CopyFrom(*spElement));
        }
        SetKey(filter, strKey, std::move(merged));
    }
}

// ---- applying

void FilterView::ApplyPlayers(const __SMainFilterCategories__& category, CKtvVariant& value, bool& bRemove)
{
    // m_pCurrentSet is used unchecked here and in the other apply methods, as SetupUIByFilterData
    // leaves before calling them when there is no set.
    const int32_t nWanted = dbread::Int(&value);
    const Buttons& buttons = m_pCurrentSet->vecPlayersButtons;
    for (size_t n = 0; n < buttons.size(); ++n) {
        const __SFilterItemData__* pItem = ItemAt(&category, n);
        if (!pItem || !pItem->bHasValue || dbread::Int(&pItem->varValue) != nWanted)
            continue;
        buttons[n]->SetSelectedState(true);
        bRemove = true;
        if (category.bSingleChoice)
            return;
    }
}

void FilterView::ApplyGameType(const __SMainFilterCategories__& category, CKtvVariant& value, bool& bRemove)
{
    const TKtvString<char> strWanted = dbread::String(&value);
    const Buttons& buttons = m_pCurrentSet->vecGameTypeButtons;
    for (size_t n = 0; n < buttons.size(); ++n) {
        const __SFilterItemData__* pItem = ItemAt(&category, n);
        if (!pItem || !pItem->bHasValue || dbread::String(&pItem->varValue) != strWanted)
            continue;
        buttons[n]->SetSelectedState(true);
        bRemove = true;
        if (category.bSingleChoice)
            return;
    }
}

void FilterView::ApplyBuyIn(const __SMainFilterCategories__& category, CKtvVariant& value)
{
    if (!dbread::IsVector(&value))
        return;
    const Buttons& buttons = m_pCurrentSet->vecBuyInButtons;
    CKtvVariant::VariantVector vecLeft;
    bool bDone = false;
    for (const auto& spRange : value.AsVector()) {
        bool bSelected = false;
        // Once a single choice has been made, later ranges are not tried any more and stay in the
        // list.
        if (!bDone && spRange && dbread::IsMap(spRange.get())) {
            const int64_t llMin = RangeBound(*spRange, "minValue", MIN_INT64);
            const int64_t llMax = RangeBound(*spRange, "maxValue", MAX_INT64);
            for (size_t n = 0; n < buttons.size(); ++n) {
                const __SFilterItemData__* pItem = ItemAt(&category, n);
                // A button fits when its whole range lies inside the filter's. A filter range of
                // 100 to 1000 selects the buttons 100 to 500 and 500 to 1000, but not 500 to 2000,
                // as 2000 is above 1000.
                if (!pItem || !pItem->bHasRange || pItem->llMinValue < llMin || pItem->llMaxValue > llMax)
                    continue;
                buttons[n]->SetSelectedState(true);
                bSelected = true;
                if (category.bSingleChoice)
                    break;
            }
            bDone = bSelected && category.bSingleChoice;
        }
        if (!bSelected)
            vecLeft.push_back(spRange);
    }
    // What remains are the ranges no button took; when none remain, ApplyKey reports the key as
    // shown.
    value.AsVector() = std::move(vecLeft);
}

void FilterView::SetTagState(CheckBox& button, int nState)
{
    if (button.GetEnable3State())
        button.SetCheck3StateValue(nState);
    else
        button.SetSelectedState(nState > 0);
}

void FilterView::RemoveValues(CKtvVariant& list, const std::vector<std::shared_ptr<CKtvVariant>>& vecValues)
{
    // Every equal element goes, duplicates included, and null elements go too, since a leftover
    // null would keep the list from ever counting as empty.
    std::erase_if(list.AsVector(), [&](const auto& spElement) {
        return !spElement || std::any_of(vecValues.begin(), vecValues.end(),
                                         [&](const auto& spTag) { return *spTag == *spElement; });
    });
}

void FilterView::ApplyTags(const __SMainFilterCategories__& category, CKtvVariant& value, int nState)
{
    if (!dbread::IsVector(&value))
        return;
    const Buttons& buttons = m_pCurrentSet->vecTagButtons;
    std::vector<const __SFilterItemData__*> vecSetting;
    for (size_t n = 0; n < buttons.size(); ++n) {
        const __SFilterItemData__* pItem = ItemAt(&category, n);
        if (!pItem || pItem->vecValues.empty())
            continue;
        // A button is set only when the list holds all its tags. With buttons [1, 2] and [2, 3]
        // and the list [1, 2, 3] both are set; taking out 1 and 2 right after the first would
        // leave [3], and the second would no longer fit.
        const bool bAll = std::all_of(pItem->vecValues.begin(), pItem->vecValues.end(),
                                      [&](const auto& spTag) { return Contains(value.AsVector(), *spTag); });
        if (!bAll)
            continue;
        SetTagState(*buttons[n], nState);
        vecSetting.push_back(pItem);
        if (category.bSingleChoice)
            break;
    }
    // Taken out only once every button had its look: two buttons may share a tag.
    for (const __SFilterItemData__* pItem : vecSetting)
        RemoveValues(value, pItem->vecValues);
}

bool FilterView::ApplyKey(const std::string& strName, const __SMainFilterCategories__& category,
                          const TKtvString<char>& strKey, CKtvVariant& value)
{
    // Players and game types report through bShown because their value is a single one; buy-in and
    // tags report by emptying their list.
    bool bShown = false;
    const bool bExclusion = !category.strInternalExclusionKey.empty() && strKey == category.strInternalExclusionKey;
    // The exclusion key is honoured for the tags category alone, so another category that defines
    // one does not react to it.
    if (strKey != category.strInternalKey && !(bExclusion && strName == CATEGORY_TAGS))
        return false;
    if (strName == CATEGORY_PLAYERS)
        ApplyPlayers(category, value, bShown);
    else if (strName == CATEGORY_GAME_TYPES)
        ApplyGameType(category, value, bShown);
    else if (strName == CATEGORY_BUY_IN)
        ApplyBuyIn(category, value);
    else
        ApplyTags(category, value, bExclusion ? -1 : 1);
    // A list whose every element a button took is shown whole.
    return bShown || (dbread::IsVector(&value) && value.AsVector().empty());
}

// Shows a filter on the buttons, or the preset when pFilter is null. With bConsume the caller's
// filter is left with just what no button could show: list elements not taken and keys no category
// knows, the name key among them.
void FilterView::SetupUIByFilterData(CKtvVariant* pFilter, bool bConsume)
{
    // The apply methods do not clear buttons that fail to match, so choices from an earlier filter
    // have to go first.
    ResetFilterUI();
    if (m_pCurrentSet && m_pCurrentSet->spButtonPresetOn) {
        m_pCurrentSet->spButtonPresetOn->SetSelectedState(!pFilter || *pFilter == m_varPresetFilter);
        m_pCurrentSet->spButtonPresetOn->SetEnabled(IsNonEmptyMap(m_varPresetFilter));
    }
    CKtvVariant preset;
    if (!pFilter) {
        // From here on pFilter points at this local copy, which is why preset is declared outside
        // the block. Nobody reads the copy afterwards, so consuming is switched off.
        preset = CKtvVariant().CopyFrom(m_varPresetFilter);
        pFilter = &preset;
        bConsume = false;
    }
    if (!m_pCurrentSet || !dbread::IsMap(pFilter))
        return;
    std::vector<TKtvString<char>> vecShown;
    for (auto& [strKey, spValue] : pFilter->AsMap()) {
        if (!spValue)
            continue;
        // Without consuming, the filter is only read: a copy takes what the buttons show.
        CKtvVariant copy;
        // When consuming, the reference leads to the filter's own variant, so the apply methods
        // shorten its lists in place.
        CKtvVariant& value = bConsume ? *spValue : (copy = CKtvVariant().CopyFrom(*spValue));
        bool bShown = false;
        // ApplyKey stands before || so that it runs for every category even after one has shown
        // the key; several categories may use the same key.
        for (const auto& [strName, category] : m_mapCategories)
            bShown = ApplyKey(strName, category, strKey, value) || bShown;
        if (bShown)
            vecShown.push_back(strKey);
    }
    if (!bConsume)
        return;
    // Erased only after the loop, as erasing the current entry inside it would break the
    // iteration.
    for (const TKtvString<char>& strKey : vecShown)
        pFilter->AsMap().erase(strKey);
    if (pFilter->AsMap().empty())
        *pFilter = CKtvVariant();
}

void FilterView::ResetFilterUI()
{
    if (!m_pCurrentSet)
        return;
    if (m_pCurrentSet->spButtonPresetOn)
        m_pCurrentSet->spButtonPresetOn->SetSelectedState(false);
    m_strTournamentName.clear();
    if (m_pCurrentSet->spInputName)
        m_pCurrentSet->spInputName->SetText({});
    SetNameIndicatorColor(false);
    for (int nSeries = SERIES_BUY_IN; nSeries < SERIES_NONE; ++nSeries) {
        for (const auto& spButton : *SeriesButtons(nSeries))
            SetTagState(*spButton, 0);
    }
}

// ---- preset

void FilterView::StorePresetFilter(const CKtvVariant& filter)
{
    // The name is taken out of a copy, so the caller's filter keeps it. A filter holding nothing
    // but a name leaves the present preset as it is.
    CKtvVariant candidate = CKtvVariant().CopyFrom(filter);
    if (dbread::IsMap(&candidate))
        candidate.AsMap().erase(TKtvString<char>(NAME_KEY));
    if (!IsNonEmptyMap(candidate))
        return;
    const std::shared_ptr<libzarn::IDisplayObject> spPreset = m_pCurrentSet ? m_pCurrentSet->spButtonPresetOn : nullptr;
    // The first preset is stored without asking the button, and also when no button exists; a
    // button that exists is then switched on.
    if (!IsNonEmptyMap(m_varPresetFilter)) {
        m_varPresetFilter = std::move(candidate);
        if (spPreset) {
            spPreset->SetEnabled(true);
            spPreset->SetSelectedState(true);
        }
        WritePreset();
        return;
    }
    // A preset that exists is replaced only while its button is selected, and an equal filter
    // causes no write.
    if (!spPreset || !spPreset->GetSelectedState() || candidate == m_varPresetFilter)
        return;
    m_varPresetFilter = std::move(candidate);
    WritePreset();
}

void FilterView::ReadPreset()
{
    const auto spSettings = ktvpokerlib::CKtvPokerLibHelpersCollection::GetDBTableUserSettings();
    CKtvVariant stored;
    // Without the table or a stored value the preset in memory stays; a stored value that is not a
    // filled map clears it.
    if (!spSettings || !spSettings->GetValue(PRESET_SETTINGS_KEY, stored))
        return;
    m_varPresetFilter = IsNonEmptyMap(stored) ? CKtvVariant().CopyFrom(stored) : CKtvVariant();
}

void FilterView::WritePreset()
{
    if (const auto spSettings = ktvpokerlib::CKtvPokerLibHelpersCollection::GetDBTableUserSettings())
        spSettings->SetValue(PRESET_SETTINGS_KEY, m_varPresetFilter);
}
