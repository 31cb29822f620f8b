// The community tile: the link id on the root and the application's link listener.

#include "client/lobby/dashboard/widgets/CDashboardWidgetControlPellorCommunity.h"

#include "framework/displayobj/IDisplayObject.h"
#include "framework/events/CEventListener.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/DBValueReaders.h"

namespace dbread = ktvpokerlib::dbread;

bool CDashboardWidgetControlPellorCommunity::ReadConfigurationValues(const CKtvVariant& configuration)
{
    if (!CDashboardViewWidgetControlBase::ReadConfigurationValues(configuration))
        return false;
    const CKtvVariant* pLink = dbread::Find(configuration, "linkId");
    // A missing or non-string link gives an empty id, which also replaces the id of an earlier
    // configuration; AssignAdditionalObjects then leaves the tag alone.
    m_strLinkId = pLink && pLink->GetType() == CKtvVariant::Type::STRING ? pLink->AsString() : TKtvString<char>();
    return true;
}

void CDashboardWidgetControlPellorCommunity::AssignAdditionalObjects(libzarn::IStage*,
                                                                     libzarn::IDevice::eDeviceOrientation,
                                                                     SDisplayObjectsSet& set)
{
    if (!set.spRoot)
        return;
    if (!m_strLinkId.empty()) {
        // Starts from the root's present tag when that is a map, so its other keys survive next to
        // "linkId"; a tag of another kind is replaced by a map that holds the link id alone.
        CKtvVariant tag;
        if (dbread::IsMap(&set.spRoot->GetTag()))
            tag.CopyFrom(set.spRoot->GetTag());
        tag.AddToMap("linkId", m_strLinkId);
        set.spRoot->SetTag(tag);
        set.spRoot->SetTouchable(true);
    }
    // Done whether or not a link id was configured; when the application has no such listener, the
    // root simply gets none.
    if (const std::shared_ptr<libzarn::CEventListener> spListener =
            CKtvPokerLibApplicationFactory::GetAppTounchEndForLinkOpenEventListener())
        set.spRoot->AddEventListener(spListener);
}
