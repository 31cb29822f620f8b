// The lobby slide menu's items: the jurisdiction lists, and the item views with their special line and highlight.

#include "client/lobby/slidemenu/CTalvekLobbySlideMenuDataProvider.h"

#include <string>
#include <string_view>

#include "client/lobby/slidemenu/CTalvekLobbySlideMenu.h"
#include "framework/app/CBoss.h"
#include "framework/assets/CLangLocalizer.h"
#include "framework/base/SColor.h"
#include "framework/displayobj/CDisplayObject.h"
#include "framework/displayobj/DisplayObjectInterfaces.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/displayobj/text/ITextField.h"
#include "pokerlib/app/CKtvPokerLibApp.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/db/IKtvPokerAppDB.h"
#include "pokerlib/db/tables/account/IKtvPokerTokenData.h"
#include "pokerlib/utils/CDateTimeUtil.h"
#include "pokerlib/utils/CKtvPokerLibHelpersCollection.h"
#include "shared/text/KtvStringUtils.h"

namespace dbread = ktvpokerlib::dbread;

namespace {

// Writes only a change: a recycled view mostly keeps what it shows.
void SetVisibleIfChanged(libzarn::IDisplayObject* pObject, bool bVisible)
{
    // The comparison is with the view's present state, so a repeated fill with the same item makes
    // no setter call.
    if (pObject->GetVisible() != bVisible)
        pObject->SetVisible(bVisible);
}

void SetColorIfChanged(libzarn::IDisplayObject* pObject, uint32_t uColor)
{
    if (pObject->GetColor().m_uARGB != uColor)
        pObject->SetColor(libzarn::SColor(uColor));
}

using Object = std::shared_ptr<libzarn::IDisplayObject>;
using Str = TKtvString<char>;

// Turns the path text stored under one pattern key into child indices. The parser fills 64-bit
// numbers, which are copied into the size_t vector that the child lookup takes.
std::vector<size_t> PathOf(const CKtvVariant& patterns, const char* pszKey)
{
    std::vector<uint64_t> vec;
    ktvpokerlib::CKtvPokerLibHelpersCollection::ParseStringPathIntoIntArray(
        dbread::String(dbread::Find(patterns, pszKey)), vec);
    return std::vector<size_t>(vec.begin(), vec.end());
}

libzarn::ITextField* TextFieldOf(const Object& spObject)
{
    return spObject ? static_cast<libzarn::ITextField*>(
                          spObject->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_TEXT_FIELD))
                    : nullptr;
}

// Whether a list of texts holds the text exactly.
bool ListHolds(const CKtvVariant* pList, const Str& strValue)
{
    // A missing list counts as one that holds nothing, so an absent exclude list excludes no one.
    // Entries that are null or not strings are passed over.
    if (!dbread::IsVector(pList))
        return false;
    for (const std::shared_ptr<CKtvVariant>& spEntry : pList->AsVector()) {
        if (spEntry && spEntry->GetType() == CKtvVariant::Type::STRING && spEntry->AsString() == strValue)
            return true;
    }
    return false;
}

ktvpokerlib::IKtvPokerTokenData* LookUpTokenData()
{
    const std::shared_ptr<ktvpokerlib::IKtvPokerAppDB> spDB = CKtvPokerLibApplicationFactory::GetAppDatabase();
    return spDB ? ktvpokerlib::QueryAppDBTable<ktvpokerlib::IKtvPokerTokenData>(*spDB) : nullptr;
}

Str LocalizedText(const Str& strLabel)
{
    libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance();
    libzarn::CLangLocalizer* pLocalizer = pBoss ? pBoss->GetLangLocalizer(nullptr) : nullptr;
    // Without a localizer the label itself serves as the text, so callers still get something to
    // show.
    return pLocalizer ? pLocalizer->GetText(strLabel, true) : strLabel;
}

} // namespace

CTalvekLobbySlideMenuDataProvider::CTalvekLobbySlideMenuDataProvider(CTalvekLobbySlideMenu* pMenu)
    : m_pMenu(pMenu), m_pTokenData(LookUpTokenData())
{
}

// Reads an item's settings once into plain fields, so that filling a view later needs no search
// through the item's map. Missing keys leave their feature off.
CTalvekLobbySlideMenuDataProvider::SItemView CTalvekLobbySlideMenuDataProvider::ReadItemView(const CKtvVariant& item)
{
    SItemView view;
    view.bIcon = dbread::Find(item, KEY_ICON) != nullptr;
    const CKtvVariant* pColor = dbread::Find(item, KEY_MAIN_TEXT_COLOR);
    view.bTextColor = dbread::IsNumber(pColor);
    // The colour counts only together with bTextColor. Zero is itself a possible colour, so it
    // cannot stand for "none".
    view.uTextColor = view.bTextColor ? dbread::UInt(pColor) : 0;
    const CKtvVariant* pVersionId = dbread::Find(item, KEY_VERSION_TEXT_ID);
    // Only a string id makes a version line; any other type leaves the item without one and its
    // action unread.
    view.bVersion = pVersionId && pVersionId->GetType() == CKtvVariant::Type::STRING;
    if (view.bVersion) {
        view.strVersionTextId = pVersionId->AsString();
        view.nVersionAction = dbread::Int(dbread::Find(item, KEY_VERSION_TEXT_ACTION_ID), 0);
    }
    // Only the value 1 turns this line on, and 1 likewise turns on the highlight below. A missing
    // key reads as 0, which is off.
    view.bLastLogin = dbread::Int(dbread::Find(item, KEY_SHOW_SPECIAL_DATA_TYPE), 0) == 1;
    view.bHighlight = dbread::Int(dbread::Find(item, KEY_HIGHLIGHT_TYPE), 0) == 1;
    return view;
}

bool CTalvekLobbySlideMenuDataProvider::Initialize(const CKtvObject& definitions, const Str& strPrefix)
{
    if (!CKtvGenericSlideMenuDataProvider::Initialize(definitions, strPrefix))
        return false;
    CKtvVariant items;
    definitions.GetParameter(strPrefix + DEF_ITEMS_LIST, items);
    std::lock_guard<std::recursive_mutex> lock(Mutex());
    m_vecItemViews.clear();
    // A null entry still gets a default view. Skipping it would shift every later item, and
    // GetDisplayObject finds views by their configured index.
    for (const std::shared_ptr<CKtvVariant>& spItem : items.AsVector())
        m_vecItemViews.push_back(spItem ? ReadItemView(*spItem) : SItemView());
    return true;
}

// Returns a reference to the cached member, which the next call with another pattern overwrites.
// Use it under the mutex and before calling again.
const Str& CTalvekLobbySlideMenuDataProvider::VersionTextLocked(const Str& strLabel)
{
    // The text is made again only when the localized pattern changed (another language).
    const Str strPattern = LocalizedText(strLabel);
    if (strPattern != m_strVersionPattern || m_strVersionText.empty()) {
        Str strVersion;
        if (ktvpokerlib::CKtvPokerLibApp* pApp = ktvpokerlib::CKtvPokerLibApp::GetPokerLibApp())
            pApp->GetAppVersion(strVersion);
        m_strVersionPattern = strPattern;
        m_strVersionText = FormatStringWithTags(strPattern.c_str(), strVersion.c_str());
    }
    return m_strVersionText;
}

// Replaces the filter values as a whole, except the jurisdiction, which changes only when the map
// names one. Anything but a map is ignored, without an update.
void CTalvekLobbySlideMenuDataProvider::SetFilterValues(const CKtvVariant& values, bool bUpdate)
{
    if (!dbread::IsMap(&values))
        return;
    {
        std::lock_guard<std::recursive_mutex> lock(Mutex());
        ClearFilterValuesLocked();
        // The base is told not to update yet. The update comes once, below, after this block has
        // released its lock and the jurisdiction is in place too.
        CKtvGenericSlideMenuDataProvider::SetFilterValues(values, false);
        if (const CKtvVariant* pJurisdiction = dbread::Find(values, KEY_JURISDICTION))
            m_strJurisdiction = dbread::String(pJurisdiction);
    }
    if (bUpdate)
        UpdateItemsByFilter();
}

Str CTalvekLobbySlideMenuDataProvider::GetCurrentJurisdiction()
{
    std::lock_guard<std::recursive_mutex> lock(Mutex());
    return m_strJurisdiction;
}

// An item must pass the base filter, then the include list, then the exclude list. For
// jurisdiction "B", include [A, B] shows the item, include [A] hides it, and include [A, B] with
// exclude [B] hides it as well.
bool CTalvekLobbySlideMenuDataProvider::IsItemVisibleByFilter(const CKtvVariant& item)
{
    if (!CKtvGenericSlideMenuDataProvider::IsItemVisibleByFilter(item))
        return false;
    const CKtvVariant* pFilter = dbread::Find(item, KEY_FILTER);
    if (!pFilter)
        return true;
    std::lock_guard<std::recursive_mutex> lock(Mutex());
    const CKtvVariant* pInclude = dbread::Find(*pFilter, KEY_JURISDICTION);
    // An absent or empty include list sets no limit; only a list with entries can turn the item
    // away.
    if (dbread::IsVector(pInclude) && !pInclude->AsVector().empty() && !ListHolds(pInclude, m_strJurisdiction))
        return false;
    return !ListHolds(dbread::Find(*pFilter, KEY_JURISDICTION_EXCLUDE), m_strJurisdiction);
}

// Gives two lines of text in one string: day, month and year above, hours and minutes below.
Str CTalvekLobbySlideMenuDataProvider::FormatLastLogin(int64_t llUnixSeconds)
{
    return ktvpokerlib::CDateTimeUtil::FormatTimestamp(llUnixSeconds, "%d-%m-%Y", true, false, false) + "\n" +
           ktvpokerlib::CDateTimeUtil::FormatTimestamp(llUnixSeconds, "%H:%M", true, true, false);
}

// The base supplies the view, new or recycled, and this adds what the lobby items need on top. The
// mutex is held to the end, because the item views, the child paths and the cached texts are all
// used on the way.
std::shared_ptr<libzarn::IDisplayObject> CTalvekLobbySlideMenuDataProvider::GetDisplayObject(
    int nPosition, const std::shared_ptr<libzarn::IDisplayObject>& recycled)
{
    std::lock_guard<std::recursive_mutex> lock(Mutex());
    std::shared_ptr<libzarn::IDisplayObject> spView =
        GetDisplayObjectLocked(nPosition, recycled);
    // A row's position and its place in the configuration differ once the filter hides something.
    // If configured item 1 is hidden, row 1 can show configured item 2, so the settings must be
    // looked up by configured index.
    const int nIndex = ConfiguredIndexLocked(nPosition);
    if (!spView || nIndex < 0 || static_cast<size_t>(nIndex) >= m_vecItemViews.size())
        return spView;
    // The child paths come from the tag of the first view that gets this far and then serve all
    // later views.
    if (!m_bPatternsRead)
        ReadPatternsLocked(spView->GetTag());
    FillItemView(spView, m_vecItemViews[static_cast<size_t>(nIndex)]);
    return spView;
}

void CTalvekLobbySlideMenuDataProvider::ReadPatternsLocked(const CKtvVariant& tag)
{
    // Set before the check, so a tag without patterns is not searched again for each row. The
    // paths then stay empty.
    m_bPatternsRead = true;
    const CKtvVariant* pPatterns = dbread::Find(tag, KEY_PATTERNS);
    if (!dbread::IsMap(pPatterns))
        return;
    m_vecIconPath = PathOf(*pPatterns, KEY_ICON);
    m_vecTextPath = PathOf(*pPatterns, KEY_TEXT);
    m_vecVersionPath = PathOf(*pPatterns, PATTERN_TEXT_VERSION);
    m_vecHighlightPath = PathOf(*pPatterns, PATTERN_HIGHLIGHT);
}

void CTalvekLobbySlideMenuDataProvider::FillItemView(const Object& spView, const SItemView& item)
{
    // The base set the icon's texture and the label; what it does not do is done here.
    const std::vector<Object>& vecChildren =
        m_itemChildren.Of(spView, {&m_vecIconPath, &m_vecTextPath, &m_vecVersionPath, &m_vecHighlightPath});
    if (vecChildren.size() < 4)
        return;
    if (const Object& spIcon = vecChildren[0];
        spIcon && spIcon->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_IMAGE))
        SetVisibleIfChanged(spIcon.get(), item.bIcon);
    if (const Object& spText = vecChildren[1]; item.bTextColor && TextFieldOf(spText))
        SetColorIfChanged(spText.get(), item.uTextColor);
    // FillSpecialLine uses the text field interface without a test of its own, so this check has
    // to come first.
    if (const Object& spLine = vecChildren[2]; TextFieldOf(spLine))
        FillSpecialLine(spLine.get(), item);
    // The highlight needs both an item configured for it and unread messages at this moment.
    // SetNewOperatorMessages notifies the observers so that rows are filled again when that
    // changes.
    if (const Object& spHighlight = vecChildren[3])
        SetVisibleIfChanged(spHighlight.get(),
                            item.bHighlight && m_pMenu && m_pMenu->DoesExistNewOperatorMessages());
}

// Works out the wanted text, id, action and visibility first, then compares them with what the
// line has. A version line takes precedence over the last login when an item asks for both.
void CTalvekLobbySlideMenuDataProvider::FillSpecialLine(libzarn::IDisplayObject* pLine, const SItemView& item)
{
    // Most items have no special line: one already hidden, untouchable and without an id or action is left alone.
    if (!item.bVersion && !item.bLastLogin && !pLine->GetVisible() && !pLine->GetTouchable()) {
        const char* pszId = pLine->GetID();
        if ((!pszId || !*pszId) && !dbread::Find(pLine->GetTag(), "actionId"))
            return;
    }
    auto* pField =
        static_cast<libzarn::ITextField*>(pLine->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_TEXT_FIELD));
    static const Str s_strNone;
    // Points at a text instead of copying it. The targets are the static empty string or the
    // provider's cached texts, which stay unchanged until this call ends.
    const Str* pText = &s_strNone;
    Str strId;
    bool bVisible = false;
    if (item.bVersion) {
        pText = &VersionTextLocked(item.strVersionTextId);
        // An action of 0 or less leaves the version as plain text: no id, no touch. With action 42
        // and container id "menu", the line gets the id "menuMenuItemAction" and carries 42 in its
        // tag, which the menu's HandleVersionLineClick checks and posts.
        if (item.nVersionAction >= 1 && m_pMenu)
            strId = m_pMenu->GetContainerId() + CTalvekLobbySlideMenu::SUFFIX_MENU_ITEM_ACTION;
        bVisible = true;
    } else if (item.bLastLogin && m_pTokenData) {
        CKtvVariant lastLogin;
        // Without a numeric last login in the token data, the line stays hidden.
        bVisible = m_pTokenData->GetParameter(TOKEN_LAST_LOGIN, lastLogin) && dbread::IsNumber(&lastLogin);
        if (bVisible)
            pText = &LastLoginText(dbread::Int64(&lastLogin));
    }
    const bool bClickable = !strId.empty();
    const int nAction = bClickable ? item.nVersionAction : 0;
    // A recycled line keeps what it had: only what changes is written.
    const char* pszLineId = pLine->GetID();
    // Id, tag and touchability are written together when any one differs, so a line reused from a
    // clickable item cannot keep its old action. A missing actionId reads as 0, which equals the
    // wanted action of a line that is not clickable.
    if (bClickable != pLine->GetTouchable() ||
        std::string_view(pszLineId ? pszLineId : "") != std::string_view(strId.c_str(), strId.size()) ||
        dbread::Int(dbread::Find(pLine->GetTag(), "actionId"), 0) != nAction) {
        CKtvVariant tag;
        if (bClickable)
            tag.AddToMap("actionId", nAction);
        pLine->SetTag(tag);
        pLine->SetID(std::string(strId.c_str()));
        pLine->SetTouchable(bClickable);
    }
    // A hidden line keeps its old text, since nobody sees it. A language id left on the field
    // counts as a difference even when the text matches, and it is cleared before the text is set.
    if (bVisible && (pField->GetText() != *pText || !pField->GetTextLangId().empty())) {
        pField->SetTextLangId("");
        pField->SetText(*pText);
    }
    // Visibility comes last, so a line that appears already has its new text and id.
    SetVisibleIfChanged(pLine, bVisible);
}

const Str& CTalvekLobbySlideMenuDataProvider::LastLoginText(int64_t llUnixSeconds)
{
    // The texts of one moment change only with the zone: the last one is kept with the zone it was made in.
    const ktvpokerlib::CDateTimeUtil::SZoneSnapshot zone = ktvpokerlib::CDateTimeUtil::GetCurrentZone();
    // The offset is compared as well as the moment, because the same login time reads differently
    // after a clock change: moving from +1 to +2 hours turns 14:30 into 15:30. The flag forces the
    // first call to format, whatever the other fields hold.
    if (!m_bLastLoginCached || llUnixSeconds != m_llLastLoginMoment || zone.nOffset != m_nLastLoginZoneOffset ||
        zone.strAbbreviation != m_strLastLoginZone) {
        m_strLastLoginText = FormatLastLogin(llUnixSeconds);
        m_llLastLoginMoment = llUnixSeconds;
        m_nLastLoginZoneOffset = zone.nOffset;
        m_strLastLoginZone = zone.strAbbreviation;
        m_bLastLoginCached = true;
    }
    return m_strLastLoginText;
}
