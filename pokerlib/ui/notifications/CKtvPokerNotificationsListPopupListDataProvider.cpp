/*
 * Supplies the rows of the popup's list from the notifications table. Initialize has to succeed
 * first, since it stores the row definitions; after that GetCount gives the number of rows and
 * GetDisplayObject the row for a position. GetDisplayObject creates or reuses a row, finds its
 * children through patterns read from a row's tag, and fills in icon, texts and date. The action
 * found for a notification is stored in the row's tag, where the popup reads it when the row is
 * chosen. The popup's stage also supplies the lock for counting.
 */
#include "pokerlib/ui/notifications/CKtvPokerNotificationsListPopupListDataProvider.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <string>

#include "framework/app/CBoss.h"
#include "framework/app/CDevice.h"
#include "framework/app/CDisplayObjectsCreator.h"
#include "framework/assets/CLangLocalizer.h"
#include "framework/displayobj/CDisplayObject.h"
#include "framework/displayobj/DisplayObjectInterfaces.h"
#include "framework/displayobj/images/IImage.h"
#include "framework/displayobj/text/ITextField.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/db/IKtvPokerAppDB.h"
#include "pokerlib/db/tables/account/IKtvPokerDBNotificationsListTable.h"
#include "pokerlib/db/tables/account/IKtvPokerDBServerNotificationHelperTable.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"
#include "pokerlib/ui/notifications/CKtvPokerNotificationsListPopup.h"
#include "pokerlib/utils/CDateTimeUtil.h"
#include "pokerlib/utils/CKtvPokerLibHelpersCollection.h"

namespace ktvpokerlib {

namespace {

using Object = std::shared_ptr<libzarn::IDisplayObject>;

// An empty pattern stands for a child the row does not have, and gives null without a search.
Object ChildAt(libzarn::IDisplayObject* pItem, const TKtvString<char>& strPattern)
{
    return strPattern.empty() ? nullptr : libzarn::CDisplayObject::GetChildByIndexPattern(pItem, strPattern);
}

// The tag with the action stored, or without any action (a tag that already holds this very action, or none
// when none is asked, is kept as it is: a recycled row shown again costs no copy of its tag).
void StoreAction(libzarn::IDisplayObject& item, const CKtvVariant* pAction)
{
    constexpr const char* pszKey = CKtvPokerNotificationsListPopupListDataProvider::KEY_NOTIFICATION_ACTION;
    const CKtvVariant& tag = item.GetTag();
    if (pAction) {
        const CKtvVariant* pStored = dbread::Find(tag, pszKey);
        if (pStored && pStored->GetType() == pAction->GetType() && *pStored == *pAction)
            return;
        CKtvVariant changed = tag;
        changed.AddToMap(pszKey, *pAction);
        item.SetTag(changed);
        return;
    }
    if (!tag.KeyExists(pszKey))
        return;
    // A recycled row may still hold the action of the notification it showed before; left there,
    // choosing the row would run it.
    CKtvVariant changed = tag;
    changed.AsMap().erase(TKtvString<char>(pszKey));
    item.SetTag(changed);
}

} // namespace

CKtvPokerNotificationsListPopupListDataProvider::CKtvPokerNotificationsListPopupListDataProvider(
    CKtvPokerNotificationsListPopup* pPopup)
    : m_pPopup(pPopup), m_spDatabase(CKtvPokerLibApplicationFactory::GetAppDatabase())
{
    // Both tables come from the database as plain pointers, so m_spDatabase is kept as well;
    // without a database they stay null and the list is empty.
    if (m_spDatabase) {
        m_pNotificationsListTable = QueryAppDBTable<IKtvPokerDBNotificationsListTable>(*m_spDatabase);
        m_pServerNotificationHelperTable = QueryAppDBTable<IKtvPokerDBServerNotificationHelperTable>(*m_spDatabase);
    }
    if (libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance())
        m_pLangLocalizer = pBoss->GetLangLocalizer(nullptr);
}

int CKtvPokerNotificationsListPopupListDataProvider::GetCount()
{
    // With 0 returned here no position passes the range check in GetDisplayObject, which therefore
    // uses the table without a null check of its own.
    if (!m_pNotificationsListTable)
        return 0;
    CKtvStageLock stageLock(m_pPopup ? m_pPopup->GetStage() : nullptr);
    return m_pNotificationsListTable->GetNotificationsCount();
}

int CKtvPokerNotificationsListPopupListDataProvider::GetItemId(int nPosition)
{
    return m_pNotificationsListTable ? m_pNotificationsListTable->GetNotificationServerId(nPosition) : 0;
}

bool CKtvPokerNotificationsListPopupListDataProvider::Initialize(const CKtvObject& definitions,
                                                                 const TKtvString<char>& strPrefix)
{
    if (definitions.GetParameters().empty() || !m_pPopup)
        return false;
    // The landscape definition is required and must be a map. With the prefix "notis" it is looked
    // up as "notisItemObjectLandscape".
    if (!definitions.GetParameter(strPrefix + "ItemObjectLandscape", m_varItemDefLandscape) ||
        m_varItemDefLandscape.GetType() != CKtvVariant::Type::MAP)
        return false;
    // The portrait definition may be absent, but one that is present and not a map fails the call.
    if (definitions.GetParameter(strPrefix + "ItemObjectPortrait", m_varItemDefPortrait) &&
        m_varItemDefPortrait.GetType() != CKtvVariant::Type::MAP)
        return false;
    libzarn::CDevice* pDevice = libzarn::CDevice::GetInstance();
    m_eOrientation = pDevice ? pDevice->GetDeviceOrientation() : libzarn::IDevice::DEVICE_ORIENTATION_LANDSCAPE;
    return true;
}

void CKtvPokerNotificationsListPopupListDataProvider::NotifyOrientationChanged(eDeviceOrientation eOrientation)
{
    // An unchanged orientation returns early, so the popup can call this at each opening without
    // notifying the observers for nothing.
    if (eOrientation == m_eOrientation)
        return;
    m_eOrientation = eOrientation;
    NotifyObserversOnChanged();
}

void CKtvPokerNotificationsListPopupListDataProvider::ReadPatterns(const CKtvVariant& tag)
{
    // The patterns are read from the first row and kept for the others, so the rows of both
    // orientations have to use the same ones. The widget pattern marks them as read: while it is
    // empty, they are read again for the next row.
    if (!m_strPatternWidget.empty())
        return;
    m_strPatternWidget = dbread::String(dbread::Find(tag, "patternWidget"));
    m_strPatternTextSubject = dbread::String(dbread::Find(tag, "patternTextSubject"));
    m_strPatternTextBody = dbread::String(dbread::Find(tag, "patternTextBody"));
    m_strPatternTextDate = dbread::String(dbread::Find(tag, "patternTextDate"));
    m_strPatternOpenIndicator = dbread::String(dbread::Find(tag, "patternOpenIndicator"));
}

std::shared_ptr<libzarn::IDisplayObject> CKtvPokerNotificationsListPopupListDataProvider::GetDisplayObject(
    int nPosition, const std::shared_ptr<libzarn::IDisplayObject>& recycled)
{
    libzarn::CDisplayObjectsCreator* pCreator = GetDisplayObjectsCreator();
    if (!pCreator || nPosition < 0 || nPosition >= GetCount())
        return {};
    Object spItem = recycled;
    if (!spItem) {
        // Without a portrait definition the landscape one serves both orientations.
        const bool bLandscape = m_eOrientation == libzarn::IDevice::DEVICE_ORIENTATION_LANDSCAPE ||
                                m_varItemDefPortrait.GetType() != CKtvVariant::Type::MAP;
        spItem = pCreator->CreateDisplayObjectFromDefWithChildren(bLandscape ? m_varItemDefLandscape
                                                                             : m_varItemDefPortrait);
        if (!spItem)
            return {};
    }
    // Must come before the filling below, which finds the row's children by these patterns.
    ReadPatterns(spItem->GetTag());
    const auto spRecord = m_pNotificationsListTable->GetNotificationRecord(nPosition);
    if (!spRecord)
        return spItem;
    const CKtvVariant::VariantVector& vecPlaceholders = spRecord->m_vecPlaceholders;
    const auto* pPlaceholders = vecPlaceholders.empty() ? nullptr : &vecPlaceholders;
    FillIcon(spItem.get(), spRecord->m_nSubjectId, pPlaceholders);
    FillText(spItem.get(), m_strPatternTextSubject,
             LocalizedWithTags("srv.notify.subject.", spRecord->m_nSubjectId, vecPlaceholders));
    FillText(spItem.get(), m_strPatternTextBody,
             LocalizedWithTags("srv.notify.body.", spRecord->m_nBodyId, vecPlaceholders));
    // The zone's offset is multiplied by 60 for the formatter, so 120 becomes 7200.
    const int nOffset = CDateTimeUtil::GetCurrentZone().nOffset * 60;
    FillText(spItem.get(), m_strPatternTextDate,
             CKtvPokerLibHelpersCollection::FormatTimestampWithMonthAbbrev(spRecord->m_ullTime, nullptr, 0, nOffset,
                                                                           m_pLangLocalizer));
    CKtvVariant action;
    const bool bAction = m_pServerNotificationHelperTable &&
                         m_pServerNotificationHelperTable->IsNotificationClickableWithGetAction(
                             spRecord->m_nSubjectId, spRecord->m_nBodyId, spRecord->m_strTag, pPlaceholders,
                             IKtvPokerDBServerNotificationHelperTable::SCOPE_OPTION_LOBBY, action);
    // Null takes away an action left from the row's earlier use.
    StoreAction(*spItem, bAction ? &action : nullptr);
    // Set both ways, since a reused row may still show the indicator of its last notification.
    if (const Object spIndicator = ChildAt(spItem.get(), m_strPatternOpenIndicator))
        spIndicator->SetVisible(bAction);
    return spItem;
}

void CKtvPokerNotificationsListPopupListDataProvider::FillIcon(libzarn::IDisplayObject* pItem, int nSubjectId,
                                                               const CKtvVariant::VariantVector* pPlaceholders)
{
    const Object spIcon = ChildAt(pItem, m_strPatternWidget);
    auto* pImage = spIcon ? static_cast<libzarn::IImage*>(spIcon->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_IMAGE))
                          : nullptr;
    // The icon is optional: without an image child or the helper table this step is skipped and
    // the texts are still filled.
    if (!pImage || !m_pServerNotificationHelperTable)
        return;
    const TKtvString<char> strTexture = m_pServerNotificationHelperTable->GetTextureId(nSubjectId, pPlaceholders);
    if (!strTexture.empty())
        pImage->SetTexture(std::string(strTexture.c_str()));
}

// Does nothing when the row has no such child or the child is no text field, so a row definition
// may leave texts out.
void CKtvPokerNotificationsListPopupListDataProvider::FillText(libzarn::IDisplayObject* pItem,
                                                               const TKtvString<char>& strPattern,
                                                               const TKtvString<char>& strText)
{
    const Object spChild = ChildAt(pItem, strPattern);
    if (auto* pText = spChild ? static_cast<libzarn::ITextField*>(
                                    spChild->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_TEXT_FIELD))
                              : nullptr)
        pText->SetText(strText);
}

TKtvString<char> CKtvPokerNotificationsListPopupListDataProvider::LocalizedWithTags(
    const char* pszPrefix, int nId, const CKtvVariant::VariantVector& vecPlaceholders) const
{
    if (!m_pLangLocalizer)
        return {};
    // The label is the prefix and the id in decimal, written without a format string: a row shown costs two.
    char szLabel[64];
    // At most 48 of the 64 bytes go to the prefix, which leaves 16; a 32-bit int needs at most 11
    // characters, as in -2147483648, so to_chars cannot run out of room. The prefix
    // "srv.notify.body." and the id 12 give "srv.notify.body.12".
    const size_t nPrefix = std::min(std::strlen(pszPrefix), sizeof(szLabel) - 16);
    std::memcpy(szLabel, pszPrefix, nPrefix);
    // to_chars writes no terminating zero, so the label below is built from its length, result.ptr
    // - szLabel.
    const auto result = std::to_chars(szLabel + nPrefix, szLabel + sizeof(szLabel), nId);
    // A missing label gives the empty text.
    const TKtvString<char> strText =
        m_pLangLocalizer->GetText(TKtvString<char>(szLabel, static_cast<size_t>(result.ptr - szLabel)), false);
    return vecPlaceholders.empty() ? strText : FormatStringWithTags(strText.c_str(), vecPlaceholders);
}

} // namespace ktvpokerlib
