// The lobby slide menu's items: the jurisdiction lists, and the item views with their special line and highlight.

#include "client/lobby/slidemenu/CTalvekLobbySlideMenuDataProvider.h"

#include <string>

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

using Object = std::shared_ptr<libzarn::IDisplayObject>;
using Str = TKtvString<char>;

std::vector<size_t> PathOf(const CKtvVariant& patterns, const char* pszKey)
{
    std::vector<uint64_t> vec;
    ktvpokerlib::CKtvPokerLibHelpersCollection::ParseStringPathIntoIntArray(
        dbread::String(dbread::Find(patterns, pszKey)), vec);
    return std::vector<size_t>(vec.begin(), vec.end());
}

Object ChildAt(libzarn::IDisplayObject* pView, const std::vector<size_t>& vecPath)
{
    return vecPath.empty() ? nullptr : libzarn::CDisplayObject::GetChildByIntArrayPattern(pView, vecPath);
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

Str VersionText(const Str& strLabel)
{
    libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance();
    libzarn::CLangLocalizer* pLocalizer = pBoss ? pBoss->GetLangLocalizer(nullptr) : nullptr;
    const Str strPattern = pLocalizer ? pLocalizer->GetText(strLabel, true) : strLabel;
    Str strVersion;
    if (ktvpokerlib::CKtvPokerLibApp* pApp = ktvpokerlib::CKtvPokerLibApp::GetPokerLibApp())
        pApp->GetAppVersion(strVersion);
    return FormatStringWithTags(strPattern.c_str(), strVersion.c_str());
}

} // namespace

CTalvekLobbySlideMenuDataProvider::CTalvekLobbySlideMenuDataProvider(CTalvekLobbySlideMenu* pMenu)
    : m_pMenu(pMenu), m_pTokenData(LookUpTokenData())
{
}

void CTalvekLobbySlideMenuDataProvider::SetFilterValues(const CKtvVariant& values, bool bUpdate)
{
    if (!dbread::IsMap(&values))
        return;
    {
        std::lock_guard<std::recursive_mutex> lock(Mutex());
        ClearFilterValuesLocked();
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

bool CTalvekLobbySlideMenuDataProvider::IsItemVisibleByFilter(const CKtvVariant& item)
{
    if (!CKtvGenericSlideMenuDataProvider::IsItemVisibleByFilter(item))
        return false;
    const CKtvVariant* pFilter = dbread::Find(item, KEY_FILTER);
    if (!pFilter)
        return true;
    std::lock_guard<std::recursive_mutex> lock(Mutex());
    const CKtvVariant* pInclude = dbread::Find(*pFilter, KEY_JURISDICTION);
    if (dbread::IsVector(pInclude) && !pInclude->AsVector().empty() && !ListHolds(pInclude, m_strJurisdiction))
        return false;
    return !ListHolds(dbread::Find(*pFilter, KEY_JURISDICTION_EXCLUDE), m_strJurisdiction);
}

Str CTalvekLobbySlideMenuDataProvider::FormatLastLogin(int64_t llUnixSeconds)
{
    return ktvpokerlib::CDateTimeUtil::FormatTimestamp(llUnixSeconds, "%d-%m-%Y", true, false, false) + "\n" +
           ktvpokerlib::CDateTimeUtil::FormatTimestamp(llUnixSeconds, "%H:%M", true, true, false);
}

std::shared_ptr<libzarn::IDisplayObject> CTalvekLobbySlideMenuDataProvider::GetDisplayObject(
    int nPosition, const std::shared_ptr<libzarn::IDisplayObject>& recycled)
{
    std::lock_guard<std::recursive_mutex> lock(Mutex());
    std::shared_ptr<libzarn::IDisplayObject> spView =
        CKtvGenericSlideMenuDataProvider::GetDisplayObject(nPosition, recycled);
    const CKtvVariant* pItem = ShownItemLocked(nPosition);
    if (!spView || !pItem)
        return spView;
    if (!m_bPatternsRead)
        ReadPatternsLocked(spView->GetTag());
    FillItemView(spView.get(), *pItem);
    return spView;
}

void CTalvekLobbySlideMenuDataProvider::ReadPatternsLocked(const CKtvVariant& tag)
{
    m_bPatternsRead = true;
    const CKtvVariant* pPatterns = dbread::Find(tag, KEY_PATTERNS);
    if (!dbread::IsMap(pPatterns))
        return;
    m_vecIconPath = PathOf(*pPatterns, KEY_ICON);
    m_vecTextPath = PathOf(*pPatterns, KEY_TEXT);
    m_vecVersionPath = PathOf(*pPatterns, PATTERN_TEXT_VERSION);
    m_vecHighlightPath = PathOf(*pPatterns, PATTERN_HIGHLIGHT);
}

void CTalvekLobbySlideMenuDataProvider::FillItemView(libzarn::IDisplayObject* pView, const CKtvVariant& item)
{
    // The base set the icon's texture and the label; what it does not do is done here.
    if (const Object spIcon = ChildAt(pView, m_vecIconPath);
        spIcon && spIcon->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_IMAGE))
        spIcon->SetVisible(dbread::Find(item, KEY_ICON) != nullptr);
    const CKtvVariant* pColor = dbread::Find(item, KEY_MAIN_TEXT_COLOR);
    if (const Object spText = ChildAt(pView, m_vecTextPath); TextFieldOf(spText) && dbread::IsNumber(pColor))
        spText->SetColor(libzarn::SColor(dbread::UInt(pColor)));
    if (const Object spLine = ChildAt(pView, m_vecVersionPath); TextFieldOf(spLine))
        FillSpecialLine(spLine.get(), item);
    if (const Object spHighlight = ChildAt(pView, m_vecHighlightPath)) {
        const bool bMarked = dbread::Int(dbread::Find(item, KEY_HIGHLIGHT_TYPE), 0) == 1;
        spHighlight->SetVisible(bMarked && m_pMenu && m_pMenu->DoesExistNewOperatorMessages());
    }
}

void CTalvekLobbySlideMenuDataProvider::FillSpecialLine(libzarn::IDisplayObject* pLine, const CKtvVariant& item)
{
    auto* pField = static_cast<libzarn::ITextField*>(pLine->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_TEXT_FIELD));
    pLine->SetTag(CKtvVariant());
    pLine->SetID("");
    pLine->SetTouchable(false);
    if (const CKtvVariant* pVersionId = dbread::Find(item, KEY_VERSION_TEXT_ID);
        pVersionId && pVersionId->GetType() == CKtvVariant::Type::STRING) {
        pField->SetTextLangId("");
        pField->SetText(VersionText(pVersionId->AsString()));
        const int nAction = dbread::Int(dbread::Find(item, KEY_VERSION_TEXT_ACTION_ID), 0);
        if (nAction >= 1 && m_pMenu) {
            CKtvVariant tag;
            tag.AddToMap("actionId", nAction);
            pLine->SetTag(tag);
            pLine->SetID(std::string((m_pMenu->GetContainerId() + CTalvekLobbySlideMenu::SUFFIX_MENU_ITEM_ACTION).c_str()));
            pLine->SetTouchable(true);
        }
        pLine->SetVisible(true);
        return;
    }
    CKtvVariant lastLogin;
    const bool bLastLogin = dbread::Int(dbread::Find(item, KEY_SHOW_SPECIAL_DATA_TYPE), 0) == 1 && m_pTokenData &&
                            m_pTokenData->GetParameter(TOKEN_LAST_LOGIN, lastLogin) && dbread::IsNumber(&lastLogin);
    if (bLastLogin) {
        pField->SetTextLangId("");
        pField->SetText(FormatLastLogin(dbread::Int64(&lastLogin)));
    }
    pLine->SetVisible(bLastLogin);
}
