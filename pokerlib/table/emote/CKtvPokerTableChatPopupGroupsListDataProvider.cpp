/*
 * Supplies the rows of the popup's group list. Initialize reads the row definitions, the paths to
 * the text inside a row and the two colours; GetDisplayObject then builds or reuses a row and
 * fills it from the popup's groups. Group data and the selected index are read from the popup on
 * each call, so a change there shows up once the observers are notified.
 */
#include "pokerlib/table/emote/CKtvPokerTableChatPopupGroupsListDataProvider.h"

#include "framework/app/CDevice.h"
#include "framework/app/CDisplayObjectsCreator.h"
#include "framework/displayobj/text/ITextField.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/table/emote/CKtvPokerTableChatPopup.h"
#include "pokerlib/table/emote/ChatPopupDefinitions.h"
#include "pokerlib/ui/controls/ViewLookups.h"
#include "pokerlib/utils/CKtvPokerLibHelpersCollection.h"

namespace ktvpokerlib {

namespace {

// A missing entry or a path that is not a string leaves the output as it was.
void ReadTextPath(const CKtvVariant& patterns, const char* pszOrientation, std::vector<uint64_t>& vecOut)
{
    const CKtvVariant* pEntry = dbread::Find(patterns, pszOrientation);
    const CKtvVariant* pPath = pEntry ? dbread::Find(*pEntry, "textName") : nullptr;
    if (pPath && pPath->GetType() == CKtvVariant::Type::STRING)
        CKtvPokerLibHelpersCollection::ParseStringPathIntoIntArray(pPath->AsString(), vecOut);
}

} // namespace

// The landscape definition is required because it also stands in for a missing portrait one, which
// is optional.
bool CKtvPokerTableChatPopupGroupsListDataProvider::Initialize(const CKtvObject& definitions,
                                                               const CKtvVariant& configuration)
{
    if (definitions.GetParameters().empty() || !dbread::IsMap(&configuration))
        return false;
    const CKtvVariant* pPrefix = dbread::Find(configuration, "itemDefPrefix");
    if (!pPrefix || pPrefix->GetType() != CKtvVariant::Type::STRING || pPrefix->AsString().empty())
        return false;
    const CKtvVariant* pPatterns = dbread::Find(configuration, "childrenPatterns");
    if (!dbread::IsMap(pPatterns))
        return false;
    ReadTextPath(*pPatterns, "portrait", m_vecTextPathPortrait);
    ReadTextPath(*pPatterns, "landscape", m_vecTextPathLandscape);
    // A colour that is absent or not a number keeps its default.
    if (const CKtvVariant* pColor = dbread::Find(configuration, "colorItemNormal"); dbread::IsNumber(pColor))
        m_uColorNormal = dbread::UInt(pColor);
    if (const CKtvVariant* pColor = dbread::Find(configuration, "colorItemSelected"); dbread::IsNumber(pColor))
        m_uColorSelected = dbread::UInt(pColor);
    m_pItemLandscape = chatpopupdefs::MapEntry(definitions, pPrefix->AsString() + "Landscape");
    if (!m_pItemLandscape)
        return false;
    m_pItemPortrait = chatpopupdefs::MapEntry(definitions, pPrefix->AsString() + "Portrait");
    m_nOrientation = chatpopupdefs::DeviceOrientation();
    return true;
}

int CKtvPokerTableChatPopupGroupsListDataProvider::GetCount()
{
    return m_pPopup ? m_pPopup->GetGroupsCount() : 0;
}

// An unchanged orientation returns before the notification, so the list does not rebuild its rows
// for nothing.
bool CKtvPokerTableChatPopupGroupsListDataProvider::NotifyOrientationChanged(int nOrientation)
{
    if (nOrientation == m_nOrientation)
        return false;
    m_nOrientation = nOrientation;
    NotifyObserversOnChanged();
    return true;
}

std::shared_ptr<libzarn::IDisplayObject> CKtvPokerTableChatPopupGroupsListDataProvider::GetDisplayObject(
    int nPosition, const std::shared_ptr<libzarn::IDisplayObject>& recycled)
{
    libzarn::CDisplayObjectsCreator* pCreator = GetDisplayObjectsCreator();
    if (!pCreator || !m_pPopup || nPosition < 0 || nPosition >= m_pPopup->GetGroupsCount())
        return {};
    // Orientation 2 uses the landscape definition; any other value uses portrait if that
    // definition exists.
    const bool bPortrait = m_nOrientation != 2 && m_pItemPortrait;
    std::shared_ptr<libzarn::IDisplayObject> spItem = recycled;
    if (!spItem) {
        spItem = pCreator->CreateDisplayObjectFromDefWithChildren(bPortrait ? *m_pItemPortrait : *m_pItemLandscape);
        if (!spItem)
            return {};
    }
    const auto spText =
        chatpopupdefs::ChildAtPath(spItem, m_nOrientation != 2 ? m_vecTextPathPortrait : m_vecTextPathLandscape);
    libzarn::ITextField* pText = viewlookups::AsText(spText.get());
    // A row without a text field is still returned, just without a name.
    if (!pText)
        return spItem;
    const IKtvPokerTableChatService::SAssetsGroup& group = m_pPopup->GetGroups()[static_cast<size_t>(nPosition)];
    if (!group.strNameLangId.empty())
        pText->SetTextLangId(group.strNameLangId);
    else
        pText->SetText(group.strName);
    // The colour is set on every call, since a reused row may still carry the one from its earlier
    // position.
    spText->SetColor(nPosition == m_pPopup->GetSelectedPageIndex() ? m_uColorSelected : m_uColorNormal);
    return spItem;
}

} // namespace ktvpokerlib
