// The change-identity widget: its avatars, the alternative click at the identity maximum, and the resets.

#include "client/lobby/dashboard/widgets/CDashboardWidgetChangeIdentity.h"

#include <algorithm>
#include <string>

#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/db/IKtvPokerAppDB.h"
#include "pokerlib/db/tables/account/IKtvPokerDBPlayerProfileTable.h"
#include "pokerlib/db/tables/account/IKtvPokerTokenData.h"
#include "pokerlib/displayobject/avatar/CKtvPokerAvatar.h"
#include "pokerlib/utils/CKtvPokerLibHelpersCollection.h"

namespace dbread = ktvpokerlib::dbread;

// Fills the numbered avatar objects of the page with configured or identity avatars and picks
// which message a click posts. The profile table and token are looked up once here, and every use
// checks for null, so without them the widget falls back to the configured avatars and the
// ordinary click. The avatar objects live in the SIdentitySet of each stage's page; the base calls
// AssignAdditionalObjects to collect them and then UpdateWidgetControlUI to fill them. Across an
// orientation change the old avatars are held in m_vecAvatarsBeforeOrientation until the new page
// is ready.
CDashboardWidgetChangeIdentity::CDashboardWidgetChangeIdentity()
{
    if (const std::shared_ptr<ktvpokerlib::IKtvPokerAppDB> spDb = CKtvPokerLibApplicationFactory::GetAppDatabase())
        m_pProfile = ktvpokerlib::QueryAppDBTable<ktvpokerlib::IKtvPokerDBPlayerProfileTable>(*spDb);
    m_spToken = ktvpokerlib::CKtvPokerLibHelpersCollection::GetDBTableToken();
}

CDashboardWidgetChangeIdentity::~CDashboardWidgetChangeIdentity() = default;

// The base reads first, and without a page prefix the values here stay untouched.
bool CDashboardWidgetChangeIdentity::ReadConfigurationValues(const CKtvVariant& configuration)
{
    if (!CDashboardViewWidgetControlBase::ReadConfigurationValues(configuration))
        return false;
    m_nClickAlternativeMessageId = dbread::Int(dbread::Find(configuration, "clickAlternativeMessageId"));
    m_bShowProfileAvatars = dbread::Bool(dbread::Find(configuration, "showPlayerProfileAvatars"), false);
    // Cleared so that a repeated read replaces the ids instead of appending to them.
    m_vecShowAvatars.clear();
    if (const CKtvVariant* pAvatars = dbread::Find(configuration, "showAvatars"); dbread::IsVector(pAvatars))
        for (const auto& spId : pAvatars->AsVector())
            m_vecShowAvatars.push_back(dbread::Int(spId.get()));
    return true;
}

std::unique_ptr<CDashboardViewWidgetControlBase::SDisplayObjectsSet>
CDashboardWidgetChangeIdentity::CreateDisplayObjectsSet()
{
    return std::make_unique<SIdentitySet>();
}

// Collects "Avatar0", "Avatar1" and so on until a name is missing or is not an avatar. With 0, 1
// and 3 on the page, only two are taken, so the numbering must have no gaps.
void CDashboardWidgetChangeIdentity::AssignAdditionalObjects(libzarn::IStage*, libzarn::IDevice::eDeviceOrientation,
                                                             SDisplayObjectsSet& set)
{
    auto& identitySet = static_cast<SIdentitySet&>(set);
    identitySet.vecAvatars.clear();
    for (int n = 0;; ++n) {
        const std::string strSuffix = "Avatar" + std::to_string(n);
        auto spAvatar = std::dynamic_pointer_cast<ktvpokerlib::CKtvPokerAvatar>(FindBelowRoot(strSuffix.c_str()));
        if (!spAvatar)
            break;
        identitySet.vecAvatars.push_back(std::move(spAvatar));
    }
}

// The cast holds because CreateDisplayObjectsSet makes each set an SIdentitySet. The result points
// into the current set, so fetch it again after a page change.
const CDashboardWidgetChangeIdentity::AvatarList* CDashboardWidgetChangeIdentity::CurrentAvatars() const
{
    return m_pSet ? &static_cast<const SIdentitySet*>(m_pSet)->vecAvatars : nullptr;
}

std::vector<int32_t> CDashboardWidgetChangeIdentity::AvatarIdsToShow(size_t nObjects) const
{
    std::vector<int32_t> vecIds = m_vecShowAvatars;
    if (!m_bShowProfileAvatars || !m_pProfile)
        return vecIds;
    const std::vector<ktvpokerlib::IKtvPokerDBPlayerProfileTable::Identity> vecIdentities =
        m_pProfile->GetPlayerAliasesData();
    // With 3 objects, 3 identities still give the configured ids, while 4 give the ids of entries
    // 1 to 3. Since the first entry is dropped, the strict comparison ensures that the identities
    // left can fill every object.
    if (vecIdentities.size() <= nObjects)
        return vecIds;
    vecIds.clear();
    for (size_t i = 1; i < vecIdentities.size(); ++i)
        vecIds.push_back(vecIdentities[i].first);
    return vecIds;
}

// Ids beyond the number of objects are ignored, and objects beyond the number of ids are reset and
// hidden. With 2 ids and 3 objects, the third object disappears. The avatars need no null check,
// as only found ones were collected.
void CDashboardWidgetChangeIdentity::UpdateWidgetControlUI()
{
    CDashboardViewWidgetControlBase::UpdateWidgetControlUI();
    const AvatarList* pAvatars = CurrentAvatars();
    if (!pAvatars)
        return;
    const std::vector<int32_t> vecIds = AvatarIdsToShow(pAvatars->size());
    for (size_t i = 0; i < pAvatars->size(); ++i) {
        const std::shared_ptr<ktvpokerlib::CKtvPokerAvatar>& spAvatar = (*pAvatars)[i];
        if (i < vecIds.size()) {
            spAvatar->SetAvatarId(vecIds[i]);
            spAvatar->SetVisible(true);
        } else {
            spAvatar->ResetAvatar();
            spAvatar->SetVisible(false);
        }
    }
}

int CDashboardWidgetChangeIdentity::OnWidgetClickMessageHandler(const CKtvVariant& payload)
{
    // With 5 identities allowed, a player who has 5 gets the alternative message and one who has 4
    // gets the ordinary one. Without a configured alternative, the ordinary click applies at the
    // maximum too.
    if (m_pProfile && m_spToken && m_nClickAlternativeMessageId > 0 &&
        m_pProfile->GetPlayerIdentitiesCount() >= m_spToken->GetMaxIdentitiesAllowed()) {
        // Sent with an empty payload; the configured click parameter goes only with the ordinary
        // message.
        PostFrameworkClickMessage(m_nClickAlternativeMessageId, CKtvVariant());
        return 0;
    }
    return CDashboardViewWidgetControlBase::OnWidgetClickMessageHandler(payload);
}

// Null and an empty list differ: null means the current page, while an empty list resets nothing.
// OnOrientationChangedOnVisibleWidget depends on this.
void CDashboardWidgetChangeIdentity::ResetAvatars(const AvatarList* pAvatars)
{
    const AvatarList* pList = pAvatars ? pAvatars : CurrentAvatars();
    if (!pList)
        return;
    for (const auto& spAvatar : *pList)
        if (spAvatar)
            spAvatar->ResetAvatar();
}

// The avatars are filled again on the next showing, when Show calls UpdateWidgetControlUI.
void CDashboardWidgetChangeIdentity::OnWidgetBecomingHidden() { ResetAvatars(nullptr); }

void CDashboardWidgetChangeIdentity::OnBeforeOrientationStarstToChangeOnVisibleWidget(
    libzarn::IDevice::eDeviceOrientation)
{
    const AvatarList* pAvatars = CurrentAvatars();
    // Copied, because m_pSet may point at another page by the time the change is done.
    m_vecAvatarsBeforeOrientation = pAvatars ? *pAvatars : AvatarList();
}

void CDashboardWidgetChangeIdentity::OnOrientationChangedOnVisibleWidget(libzarn::IDevice::eDeviceOrientation)
{
    // Only the page left behind is reset: on a stage that keeps its page, the avatars just filled stay.
    AvatarList vecLeft;
    const AvatarList* pCurrent = CurrentAvatars();
    // If the stage kept its page, every saved avatar is found in the current list and none is
    // reset. If another page took over, or none could be built, all those not on a current page
    // are reset.
    for (const auto& spAvatar : m_vecAvatarsBeforeOrientation)
        if (!pCurrent || std::find(pCurrent->begin(), pCurrent->end(), spAvatar) == pCurrent->end())
            vecLeft.push_back(spAvatar);
    ResetAvatars(&vecLeft);
    // Gives up the extra shared ownership of the old page's avatars.
    m_vecAvatarsBeforeOrientation.clear();
}
