// The tournament lobby view's display objects per stage, its cached texts, the information that stays while a
// tournament is shown (name, game, feature icons, estimate, description, links) and the empty state.

#include <cctype>
#include <cstdio>

#include "client/lobby/mtt/CTalvekLobbyMttSpecific.h"
#include "client/lobby/mtt/CTalvekLobbyMttSpecificBlindsListDataProvider.h"
#include "client/lobby/mtt/CTalvekLobbyMttSpecificPlayersListDataProvider.h"
#include "framework/assets/CLangLocalizer.h"
#include "framework/displayobj/CDisplayObject.h"
#include "framework/displayobj/CLayoutParams.h"
#include "framework/displayobj/DisplayObjectInterfaces.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/displayobj/images/IImage.h"
#include "framework/displayobj/lists/CListView.h"
#include "framework/events/CEventListener.h"
#include "framework/events/IEvent.h"
#include "framework/stage/IStage.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/db/tables/tournaments/IKtvPokerDBTournamentsDataTable.h"
#include "pokerlib/displayobject/avatar/CKtvPokerAvatar.h"
#include "pokerlib/ui/controls/ViewLookups.h"
#include "pokerlib/utils/CKtvPokerLibHelpersCollection.h"
#include "shared/json/KtvJsonFunctions.h"
#include "shared/variant/CKtvObject.h"

namespace dbread = ktvpokerlib::dbread;
using Str = TKtvString<char>;

namespace {

// Finds the lobby view's display objects for each stage and fills them from m_dataStore.
// AssignObjects picks or creates the stage's set and makes it current; the accessors then reach
// objects of that set by enum value, so nothing can be shown before it has run. UpdateStaticUI
// writes the lasting information, with helpers for links, feature icons and the estimate, and
// ResetUIToInitialState clears it together with the panel's other texts. Icons and touch handlers
// both get their addresses from Link, so an icon is shown by the same rule by which its link
// opens. UpdateLocalizedCache has to run before the estimate, which takes its unit texts from the
// cache.
enum eKind { KIND_OBJECT, KIND_TEXT, KIND_IMAGE, KIND_LIST };

// One row of the table below. The suffix is appended to the container id to find the object, and
// the kind says which interface it must have. Rows are matched to eObject by index alone, so a new
// enumerator needs its row at the same index; a row put elsewhere shifts every object after it.
struct SObjectSpec {
    const char* pszSuffix;
    eKind eType;
};

// In the order of CTalvekLobbyMttSpecific::eObject.
constexpr SObjectSpec OBJECT_SPECS[CTalvekLobbyMttSpecific::OBJ_COUNT] = {
    {"", KIND_OBJECT}, {"ButtonClose", KIND_OBJECT}, {"ContainerVisitedToursView", KIND_OBJECT},
    {"TextTourName", KIND_TEXT}, {"TextGameType", KIND_TEXT}, {"TextBuyInValue", KIND_TEXT},
    {"TextBuyInWithRake", KIND_TEXT}, {"TextRunningStatusLabel", KIND_TEXT}, {"TextRunningStatusValue", KIND_TEXT},
    {"TextTimeStatusLabel", KIND_TEXT}, {"TextTimeStatusValue", KIND_TEXT}, {"ButtonRegister", KIND_OBJECT},
    {"ButtonUnregister", KIND_OBJECT}, {"ButtonOpenTable", KIND_OBJECT}, {"ButtonOpenInNewWindow", KIND_OBJECT},
    {"TextPhaseSpecificAction", KIND_TEXT}, {"ContainerPhaseSpecificAction", KIND_OBJECT},
    {"ImageTournamentSpecific", KIND_IMAGE}, {"TextPrizePool", KIND_TEXT}, {"TextPrizePoolValue", KIND_TEXT},
    {"TextPrizePoolDetailed", KIND_TEXT}, {"StatusIconsContainer", KIND_OBJECT}, {"ImageTwitchOption", KIND_OBJECT},
    {"ImagePromoOption", KIND_OBJECT}, {"ImageTexasGameType", KIND_OBJECT}, {"ImageOmahaGameType", KIND_OBJECT},
    {"StatusIconsContainerRebuyAddon", KIND_OBJECT}, {"TextStatusIconsRebuyAddon", KIND_TEXT},
    {"ImageStatusFeature1", KIND_IMAGE}, {"ImageStatusFeature2", KIND_IMAGE}, {"ImageBountyOption", KIND_OBJECT},
    {"ImageBountyJPPKOOption", KIND_OBJECT}, {"StatusIconsEstimation", KIND_OBJECT},
    {"TextStatusIconsEstimation", KIND_TEXT}, {"TextDataSeats", KIND_TEXT}, {"TextDataStartingStack", KIND_TEXT},
    {"TextDataLevelUpTime", KIND_TEXT}, {"TextDataLateRegLevels", KIND_TEXT}, {"TextDataPlayersMinMax", KIND_TEXT},
    {"TextDataRebuy", KIND_TEXT}, {"TextDataAddon", KIND_TEXT}, {"TextDataRebuyAddonLevels", KIND_TEXT},
    {"TextDataBounty", KIND_TEXT}, {"TextDataBountyValue", KIND_TEXT}, {"TextDataEndsAfterBlindLevel", KIND_TEXT},
    {"TextDataPhase2Starts", KIND_TEXT}, {"ContainerDataStartingStack", KIND_OBJECT},
    {"ContainerDataLateRegLevels", KIND_OBJECT}, {"ContainerDataPlayersMinMax", KIND_OBJECT},
    {"ContainerDataRebuy", KIND_OBJECT}, {"ContainerDataAddon", KIND_OBJECT},
    {"ContainerDataRebuyAddonLevels", KIND_OBJECT}, {"ContainerDataBounty", KIND_OBJECT},
    {"ContainerDataEndsAfterBlindLevel", KIND_OBJECT}, {"ContainerDataPhase2Starts", KIND_OBJECT},
    {"TextDataRank", KIND_TEXT}, {"TextDataRebuysDone", KIND_TEXT}, {"TextDataCurrentLevel", KIND_TEXT},
    {"TextDataAddonsDone", KIND_TEXT}, {"TextDataNextBlinds", KIND_TEXT}, {"TextDataCurrentBlinds", KIND_TEXT},
    {"TextDataPayJump", KIND_TEXT}, {"TextDataNextBreak", KIND_TEXT}, {"TextDataTablesCount", KIND_TEXT},
    {"TextDataPrize", KIND_TEXT}, {"TextChipsInPlayValue", KIND_TEXT}, {"TextDataStackMax", KIND_TEXT},
    {"TextDataStackAvg", KIND_TEXT}, {"TextDataStackMin", KIND_TEXT}, {"ButtonLegend", KIND_OBJECT},
    {"TextTourDescription", KIND_TEXT}, {"ReadMoreLinkLayout", KIND_OBJECT}, {"TabPageButtonPlayers", KIND_OBJECT},
    {"TabPageButtonBlinds", KIND_OBJECT}, {"TabPageButtonBounties", KIND_OBJECT},
    {"ContainerTabPagePlayers", KIND_OBJECT}, {"ContainerTabPageBlinds", KIND_OBJECT},
    {"ContainerTabPageBounties", KIND_OBJECT}, {"TabPagePlayersHeaderColumnWithEye", KIND_OBJECT},
    {"TabPagePlayersEyeIcon", KIND_OBJECT}, {"HeroPlayerStickRow", KIND_OBJECT},
    {"PlayersHeaderColumnLevel", KIND_OBJECT}, {"PlayersHeaderColumnBounty", KIND_OBJECT},
    {"PlayersHeaderColumnProjection", KIND_OBJECT}, {"PlayersHeaderColumnChips", KIND_OBJECT},
    {"PlayersHeaderColumnChipsText", KIND_TEXT}, {"ListBlinds", KIND_LIST}, {"ListBlindsScrollBar", KIND_OBJECT},
    {"ListPlayers", KIND_LIST}, {"ListPlayersScrollBar", KIND_OBJECT},
};

// The object must not be null; BindObjects checks that first. KIND_OBJECT accepts whatever was
// found.
bool IsOfKind(libzarn::IDisplayObject* pObject, eKind eType)
{
    switch (eType) {
    case KIND_TEXT:
        return ktvpokerlib::viewlookups::AsText(pObject) != nullptr;
    case KIND_IMAGE:
        return pObject->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_IMAGE) != nullptr;
    case KIND_LIST:
        return pObject->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_LIST_VIEW) != nullptr;
    default:
        return true;
    }
}

// Null for a null object and for one without the image interface, so callers need a single check.
libzarn::IImage* ImageOf(libzarn::IDisplayObject* pObject)
{
    return pObject ? static_cast<libzarn::IImage*>(pObject->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_IMAGE))
                   : nullptr;
}

// Rules may hold their entries as a map or as a vector. Null rules, a missing key and an empty map
// all count as no entries.
bool HasEntries(const CKtvVariant* pRules, const char* pszKey)
{
    const CKtvVariant* pValue = pRules ? dbread::Find(*pRules, pszKey) : nullptr;
    if (!pValue)
        return false;
    if (pValue->GetType() == CKtvVariant::Type::MAP)
        return !pValue->AsMap().empty();
    return dbread::VectorSize(pValue) > 0;
}

bool IsHttps(const Str& strUrl)
{
    static constexpr char SCHEME[] = "https://";
    const std::string str = strUrl.c_str();
    // SCHEME holds 8 characters besides its terminator, so a text must have at least 9: the bare
    // scheme is no link.
    if (str.size() <= sizeof(SCHEME) - 1)
        return false;
    // The scheme is compared without regard to case. The cast to unsigned char is needed because
    // tolower is undefined for negative char values.
    for (size_t n = 0; n < sizeof(SCHEME) - 1; ++n)
        if (static_cast<char>(std::tolower(static_cast<unsigned char>(str[n]))) != SCHEME[n])
            return false;
    return true;
}

} // namespace

const char* CTalvekLobbyMttSpecific::ObjectSuffix(eObject eWhich)
{
    return eWhich < OBJ_COUNT ? OBJECT_SPECS[eWhich].pszSuffix : "";
}

// Null before a set is assigned, for a value out of range and for an object the layout lacks or
// has in the wrong kind. The set keeps the ownership.
libzarn::IDisplayObject* CTalvekLobbyMttSpecific::Object(eObject eWhich) const
{
    return m_pCurrentSet && eWhich < OBJ_COUNT ? m_pCurrentSet->objects[eWhich].get() : nullptr;
}

libzarn::ITextField* CTalvekLobbyMttSpecific::Text(eObject eWhich) const
{
    return ktvpokerlib::viewlookups::AsText(Object(eWhich));
}

// A missing text object is skipped, so callers can write every field whatever the layout offers.
void CTalvekLobbyMttSpecific::SetText(eObject eWhich, const Str& strText) const
{
    if (libzarn::ITextField* pText = Text(eWhich))
        pText->SetText(strText);
}

void CTalvekLobbyMttSpecific::SetShown(eObject eWhich, bool bShown) const
{
    ktvpokerlib::viewlookups::SetVisible(Object(eWhich), bShown);
}

// Without a localizer the text is empty, not the key.
Str CTalvekLobbyMttSpecific::LocalizedText(const char* pszKey) const
{
    return m_pLocalizer ? m_pLocalizer->GetText(pszKey, false) : Str();
}

// The value is a localization key, not the text itself; anything but a string gives an empty text.
Str CTalvekLobbyMttSpecific::ConfiguredText(const CKtvVariant* pKey) const
{
    return pKey && pKey->GetType() == CKtvVariant::Type::STRING ? LocalizedText(dbread::String(pKey).c_str()) : Str();
}

void CTalvekLobbyMttSpecific::AssignObjects(libzarn::IStage* pStage, int nOrientation)
{
    if (!pStage)
        return;
    // The map holds pointers to the sets, so a set stays at its address when another stage is
    // added and m_pCurrentSet stays valid.
    std::unique_ptr<__SDisplayObjectsSet__>& upSet = m_mapObjectsSets[pStage];
    if (!upSet)
        upSet = std::make_unique<__SDisplayObjectsSet__>();
    // A stage whose root was not found is tried again on the next call. Once the root is bound
    // this is skipped, which keeps listeners from being added twice and the column vectors from
    // growing. The orientation therefore counts only at the binding.
    if (!upSet->objects[OBJ_ROOT])
        BindObjects(*upSet, pStage, nOrientation);
    m_pCurrentSet = upSet.get();
}

void CTalvekLobbyMttSpecific::BindObjects(__SDisplayObjectsSet__& set, libzarn::IStage* pStage, int nOrientation)
{
    // With a parent view the container is looked up below it, otherwise on the whole stage.
    set.objects[OBJ_ROOT] = m_pParentView ? pStage->GetDisplayObjectPtr(Str(m_strContainerId.c_str()), m_pParentView)
                                          : pStage->GetDisplayObjectPtr(m_strContainerId);
    libzarn::IDisplayObject* pRoot = set.objects[OBJ_ROOT].get();
    // Without a root nothing else is searched or bound, and the empty root entry is what makes
    // AssignObjects try again.
    if (!pRoot)
        return;
    for (size_t n = OBJ_ROOT + 1; n < OBJ_COUNT; ++n) {
        auto sp = pStage->GetDisplayObjectPtr(Str((m_strContainerId + OBJECT_SPECS[n].pszSuffix).c_str()), pRoot);
        // An object of the wrong kind is stored as null, so later code can treat it like a missing
        // one.
        set.objects[n] = sp && IsOfKind(sp.get(), OBJECT_SPECS[n].eType) ? sp : nullptr;
    }
    // Has to follow the loop above, because it attaches listeners to the objects just stored.
    BindListeners(set);
    // A scroll bar is attached only when both the list and its bar were found.
    for (const auto& [eList, eBar] : {std::pair{OBJ_LIST_BLINDS, OBJ_LIST_BLINDS_SCROLL},
                                      std::pair{OBJ_LIST_PLAYERS, OBJ_LIST_PLAYERS_SCROLL}})
        if (auto* pList = dynamic_cast<libzarn::CListView*>(set.objects[eList].get()); pList && set.objects[eBar])
            pList->SetExternalScrollbar(set.objects[eBar]);
    char szId[256];
    // Columns are numbered from 0 without gaps; the first missing number ends the search. With
    // columns 0, 1 and 3 in the layout only 0 and 1 are taken.
    for (int n = 0;; ++n) {
        std::snprintf(szId, sizeof(szId), "%sTabPagePlayersHeaderSortableColumn%d", m_strContainerId.c_str(), n);
        auto sp = pStage->GetDisplayObjectPtr(Str(szId), pRoot);
        if (!sp)
            break;
        set.vecSortableColumns.push_back(sp);
    }
    for (int n = 0;; ++n) {
        std::snprintf(szId, sizeof(szId), "%sTabPagePlayersColumnSortOrderIndicator%d", m_strContainerId.c_str(), n);
        auto sp = pStage->GetDisplayObjectPtr(Str(szId), pRoot);
        // Ends at an object that is not an image as well, so index n of the vector is indicator n
        // and each entry can take a texture.
        if (!sp || !ImageOf(sp.get()))
            break;
        set.vecSortIndicators.push_back(sp);
    }
    Str strAvatarPath, strTextPath;
    const CKtvVariant* pPatterns = m_pBountiesItemConfig ? dbread::Find(*m_pBountiesItemConfig, "childrenPatterns")
                                                         : nullptr;
    // Orientation 2 picks the landscape paths, any other value the portrait ones. Without a
    // configuration both paths stay empty and the items are bound without their children.
    if (const CKtvVariant* pKind = pPatterns ? dbread::Find(*pPatterns, nOrientation == 2 ? "landscape" : "portrait")
                                             : nullptr) {
        strAvatarPath = dbread::String(dbread::Find(*pKind, "avatar"));
        strTextPath = dbread::String(dbread::Find(*pKind, "textPlayersOnLevel"));
    }
    libzarn::IDisplayObject* pBountiesTab = set.objects[OBJ_TAB_BOUNTIES].get();
    // The items are searched only below the bounties tab; without the tab the loop does not start.
    for (int n = 0; pBountiesTab; ++n) {
        std::snprintf(szId, sizeof(szId), "%sBountiesItem%d", m_strContainerId.c_str(), n);
        auto sp = pStage->GetDisplayObjectPtr(Str(szId), pBountiesTab);
        if (!sp)
            break;
        __SBountiesTabItemDisplayObjectsSet__ item{sp, nullptr, nullptr};
        auto spAvatar = strAvatarPath.empty() ? nullptr
                                              : libzarn::CDisplayObject::GetChildByIndexPattern(sp.get(), strAvatarPath);
        // An item is kept even when its avatar or text is missing or of another type. That child
        // stays null, so users must check it, and the item's index still equals its number in the
        // layout.
        if (dynamic_cast<ktvpokerlib::CKtvPokerAvatar*>(spAvatar.get()))
            item.spAvatar = spAvatar;
        auto spText = strTextPath.empty() ? nullptr
                                          : libzarn::CDisplayObject::GetChildByIndexPattern(sp.get(), strTextPath);
        if (ktvpokerlib::viewlookups::AsText(spText.get()))
            item.spPlayersOnLevel = spText;
        set.vecBountiesItems.push_back(item);
    }
}

void CTalvekLobbyMttSpecific::BindListeners(__SDisplayObjectsSet__& set)
{
    // Gives the object the listener is attached to, which the touch handlers compare with the
    // icons. A null event or another kind of target gives null.
    auto fnTarget = [](libzarn::IEvent* pEvent) {
        return pEvent ? dynamic_cast<libzarn::IDisplayObject*>(pEvent->GetCurrentTarget()) : nullptr;
    };
    // One listener serves the container and both icons, and the handler tells them apart by
    // target. It captures this, so it must not fire after the view is gone.
    set.spStatusIconsListener = libzarn::CEventListener::Create(
        "eventTouchEnd", [this, fnTarget](libzarn::IEvent* pEvent) { OnStatusIconsContainerTouched(fnTarget(pEvent)); });
    // On desktop only the icons themselves react. UpdateLinksAndIcons follows the same rule when
    // it makes the container touchable.
    if (!m_bDesktop && set.objects[OBJ_STATUS_ICONS])
        set.objects[OBJ_STATUS_ICONS]->AddEventListener(set.spStatusIconsListener);
    for (eObject eIcon : {OBJ_TWITCH, OBJ_PROMO})
        if (set.objects[eIcon])
            set.objects[eIcon]->AddEventListener(set.spStatusIconsListener);
    if (set.objects[OBJ_READ_MORE]) {
        set.spReadMoreListener = libzarn::CEventListener::Create(
            "eventTouchEnd", [this, fnTarget](libzarn::IEvent* pEvent) { OnReadMoreLinkTouched(fnTarget(pEvent)); });
        set.objects[OBJ_READ_MORE]->AddEventListener(set.spReadMoreListener);
    }
}

void CTalvekLobbyMttSpecific::UpdateLocalizedCache()
{
    if (!m_pLocalizer)
        return;
    // Matched to the TXT_ values by index: a new text needs its key at the same position here.
    static constexpr std::array<const char*, TXT_COUNT> KEYS = {
        "scheduleNew.regStartsIn", "scheduleNew.regStarts", "scheduleNew.startTime", "scheduleNew.lateRegEnds",
        "schedule.ended", "tournamentDetails.registrationClosed", "units.h", "units.m", "schedule.freeroll"};
    for (size_t n = 0; n < TXT_COUNT; ++n)
        m_arrTexts[n] = LocalizedText(KEYS[n]);
    char szKey[64];
    // The array counts from 0 and the keys from 1, so index 0 holds the text of month1 and index
    // 11 that of month12.
    for (size_t n = 0; n < m_arrMonths.size(); ++n) {
        std::snprintf(szKey, sizeof(szKey), "common.text.monthAbbrev.month%d", static_cast<int>(n + 1));
        m_arrMonths[n] = LocalizedText(szKey);
    }
    // After the loop, because it passes on the minutes text just read. A later change of texts
    // reaches the provider by calling this function again.
    if (m_spBlindsProvider)
        m_spBlindsProvider->SetMinutesAbbreviation(m_arrTexts[TXT_MINUTES]);
}

TKtvString<char> CTalvekLobbyMttSpecific::ReadPartnerLink(const CKtvVariant* pEntry, const Str& strPartnerId)
{
    Str strUrl;
    if (!pEntry)
        return strUrl;
    // An entry comes in two forms: a map from partner id to address, or a string holding JSON with
    // the partner id as its key. Map values that are not strings are ignored.
    if (pEntry->GetType() == CKtvVariant::Type::MAP) {
        const CKtvVariant* pUrl = dbread::Find(*pEntry, strPartnerId.c_str());
        if (pUrl && pUrl->GetType() == CKtvVariant::Type::STRING)
            strUrl = dbread::String(pUrl);
    } else if (pEntry->GetType() == CKtvVariant::Type::STRING) {
        const CKtvObject parsed = KtvJsonParse(dbread::String(pEntry));
        parsed.GetParameter(strPartnerId, strUrl);
    }
    // Only https links from server data are followed; anything else counts as no link.
    return IsHttps(strUrl) ? strUrl : Str();
}

// Empty when there are no links, none of this kind, none for this partner or one that is not
// https. Callers use the empty text as the sign to hide the icon or link.
TKtvString<char> CTalvekLobbyMttSpecific::Link(const char* pszKind) const
{
    const CKtvVariant* pLinks = dbread::Find(m_dataStore, "extraLinks");
    return pLinks ? ReadPartnerLink(dbread::Find(*pLinks, pszKind), m_strPartnerId) : Str();
}

bool CTalvekLobbyMttSpecific::IsTourJpPko()
{
    return dbread::Bool(dbread::Find(m_dataStore, "mysteryProgressive"));
}

void CTalvekLobbyMttSpecific::UpdateStaticUI()
{
    // Needs a tournament, a filled map and a bound set; otherwise the view is left as it was.
    if (m_nTournamentId == 0 || m_dataStore.GetType() != CKtvVariant::Type::MAP || m_dataStore.AsMap().empty() ||
        !m_pCurrentSet)
        return;
    // The presence of the key decides, not its value.
    const bool bBounty = m_dataStore.KeyExists(ktvpokerlib::IKtvPokerDBTournamentsDataTable::LIB_TOURNAMENT_TAG_BOUNTY);
    // The mystery flag counts only together with the bounty tag, so the two bounty icons below are
    // never shown at once, and without the tag neither is.
    const bool bJpPko = bBounty && IsTourJpPko();
    // Only the exact text "Omaha" selects Omaha; another value or a missing one is shown as Texas.
    const bool bOmaha = dbread::String(dbread::Find(m_dataStore, "game")) == "Omaha";
    UpdateFeatureIcons();
    SetShown(OBJ_CONTAINER_VISITED, !m_bDetached);
    // A missing name leaves the text as it is; ResetUIToInitialState is what clears the last
    // tournament's name.
    if (const CKtvVariant* pName = dbread::Find(m_dataStore, "tname"))
        SetText(OBJ_TOUR_NAME, dbread::String(pName));
    // Built from up to three parts. With the game text "Texas", type "NL" and trid 42 it reads
    // "Texas NL (ID 42)"; without a type it reads "Texas (ID 42)".
    std::string strGame = LocalizedText(bOmaha ? "common.gameType.omaha" : "common.gameType.texas").c_str();
    strGame += ' ';
    if (const CKtvVariant* pType = dbread::Find(m_dataStore, "type"))
        strGame += std::string(dbread::String(pType).c_str()) + ' ';
    if (const CKtvVariant* pId = dbread::Find(m_dataStore, "trid"))
        strGame += "(ID " + std::to_string(dbread::UInt64(pId)) + ")";
    SetText(OBJ_GAME_TYPE, strGame.c_str());
    // Offered only in the attached view and only when there is a service to detach it.
    SetShown(OBJ_BUTTON_NEW_WINDOW, !m_bDetached && m_pDetachedService);
    UpdateLinksAndIcons();
    SetShown(OBJ_TEXAS, !bOmaha);
    SetShown(OBJ_OMAHA, bOmaha);
    SetShown(OBJ_BOUNTY_ICON, bBounty && !bJpPko);
    SetShown(OBJ_BOUNTY_JPPKO_ICON, bJpPko);
    const CKtvVariant* pRules = dbread::Find(m_dataStore, "rebuyRules");
    const bool bRebuy = HasEntries(pRules, "rebuys");
    const bool bAddon = HasEntries(pRules, "addon");
    SetShown(OBJ_REBUY_ADDON_CONTAINER, bRebuy || bAddon);
    // "R/A" for both, "R" for rebuys alone and "A" for the add-on alone. With neither, the
    // container is hidden above and the text is not touched.
    if (bRebuy || bAddon)
        SetText(OBJ_REBUY_ADDON_TEXT, bRebuy && bAddon ? "R/A" : (bRebuy ? "R" : "A"));
    UpdateEstimate();
    if (const CKtvVariant* pDescription = dbread::Find(m_dataStore, "description"))
        SetText(OBJ_DESCRIPTION, dbread::String(pDescription));
    SetShown(OBJ_READ_MORE, !Link("readMore").empty());
}

void CTalvekLobbyMttSpecific::UpdateLinksAndIcons()
{
    const bool bTwitch = !Link("twitch").empty();
    const bool bPromo = !Link("promo").empty();
    // Visibility and touch are switched together, so an icon without a link takes no touches.
    for (const auto& [eIcon, bShown] : {std::pair{OBJ_TWITCH, bTwitch}, std::pair{OBJ_PROMO, bPromo}})
        if (libzarn::IDisplayObject* pIcon = Object(eIcon)) {
            pIcon->SetVisible(bShown);
            pIcon->SetTouchable(bShown);
        }
    // Off desktop the container is one touch area for both links, so it reacts as soon as either
    // exists.
    if (libzarn::IDisplayObject* pIcons = Object(OBJ_STATUS_ICONS))
        pIcons->SetTouchable((bTwitch || bPromo) && !m_bDesktop);
}

void CTalvekLobbyMttSpecific::UpdateFeatureIcons()
{
    const CKtvVariant* pTags = dbread::Find(m_dataStore, "tournamentTags");
    // Tags are compared exactly, case included. Null entries and entries of other types are passed
    // over, and a missing list has no tags.
    auto fnHas = [pTags](const char* pszTag) {
        if (!dbread::IsVector(pTags))
            return false;
        for (const auto& spTag : pTags->AsVector())
            if (spTag && spTag->GetType() == CKtvVariant::Type::STRING && dbread::String(spTag.get()) == pszTag)
                return true;
        return false;
    };
    std::string strSpeed;
    // The order is the priority, and the first tag found wins: a tournament tagged both "turbo"
    // and "hyper" gets the hyper icon.
    for (const auto& [pszTag, eTexture] : {std::pair{"flip", TEX_FLIP}, std::pair{"hyper", TEX_HYPER},
                                           std::pair{"turbo", TEX_TURBO}, std::pair{"slow", TEX_SLOW},
                                           std::pair{"phase", TEX_PHASED}})
        if (fnHas(pszTag)) {
            strSpeed = m_arrStatusTextures[eTexture];
            break;
        }
    // A satellite takes the first icon and moves the speed to the second. "satellite" with "turbo"
    // shows qualifier and turbo; "turbo" alone shows turbo first and hides the second icon.
    const bool bQualifier = fnHas("satellite");
    const std::string strFirst = bQualifier ? m_arrStatusTextures[TEX_QUALIFIER] : strSpeed;
    const std::string strSecond = bQualifier ? strSpeed : std::string();
    for (const auto& [eIcon, strTexture] : {std::pair{OBJ_FEATURE1, strFirst}, std::pair{OBJ_FEATURE2, strSecond}}) {
        // An empty name hides the icon without touching its texture. That covers both a missing
        // tag and a texture that is not configured.
        if (libzarn::IImage* pImage = ImageOf(Object(eIcon)); pImage && !strTexture.empty())
            pImage->SetTexture(strTexture);
        SetShown(eIcon, !strTexture.empty());
    }
}

void CTalvekLobbyMttSpecific::UpdateEstimate()
{
    if (!Object(OBJ_ESTIMATE_CONTAINER))
        return;
    const int nSeconds = dbread::Int(dbread::Find(m_dataStore, "durationEstimateSeconds"));
    bool bSet = false;
    // A missing, zero or negative estimate, or a layout without the text, leaves bSet false, and
    // the container is hidden at the end.
    if (nSeconds > 0 && Text(OBJ_ESTIMATE_TEXT)) {
        const int nHours = nSeconds / 3600;
        const std::string strHours = m_arrTexts[TXT_HOURS].c_str();
        Str strText;
        // From 4 hours on a range is shown: with "h" as the hours text, 14400 and 17000 seconds
        // both give "4-5h". Below that, full hours are written plainly, 7200 giving "2h", and a
        // value such as 5400 goes to the helper that formats hours and minutes.
        if (nSeconds > 14399)
            strText = (std::to_string(nHours) + "-" + std::to_string(nHours + 1) + strHours).c_str();
        else if (nSeconds % 3600 == 0)
            strText = (std::to_string(nHours) + strHours).c_str();
        else
            ktvpokerlib::CKtvPokerLibHelpersCollection::FormatTournamentTimeDuration(
                nSeconds, m_arrTexts[TXT_HOURS], m_arrTexts[TXT_MINUTES], strText);
        SetText(OBJ_ESTIMATE_TEXT, strText);
        bSet = true;
    }
    SetShown(OBJ_ESTIMATE_CONTAINER, bSet);
}

void CTalvekLobbyMttSpecific::OpenLink(const Str& strUrl) const
{
    // Checked again although Link already filters, so the rule also holds for an address a caller
    // got in another way.
    if (!strUrl.empty() && IsHttps(strUrl))
        CKtvPokerLibApplicationFactory::OpenAppLink(strUrl, false);
}

void CTalvekLobbyMttSpecific::OnStatusIconsContainerTouched(libzarn::IDisplayObject* pTouched)
{
    // The type is checked first so that the key is looked up only in a map.
    if (m_dataStore.GetType() != CKtvVariant::Type::MAP || !m_dataStore.KeyExists("extraLinks"))
        return;
    // Each icon opens only its own link; a touch on the container, or without a target, tries
    // twitch and then promo.
    const bool bTwitch = pTouched && pTouched == Object(OBJ_TWITCH);
    const bool bPromo = pTouched && pTouched == Object(OBJ_PROMO);
    Str strUrl;
    if (!(bPromo && !bTwitch))
        strUrl = Link("twitch");
    // For the twitch icon without a link this condition is false, so nothing opens instead of the
    // promo link. For the promo icon the first step was skipped and strUrl is still empty, so its
    // link is read here.
    if (strUrl.empty() && !(bTwitch && !bPromo))
        strUrl = Link("promo");
    OpenLink(strUrl);
}

void CTalvekLobbyMttSpecific::OnReadMoreLinkTouched(libzarn::IDisplayObject*)
{
    if (m_dataStore.GetType() == CKtvVariant::Type::MAP)
        OpenLink(Link("readMore"));
}

void CTalvekLobbyMttSpecific::ResetUIToInitialState()
{
    if (!m_pCurrentSet)
        return;
    // These objects belong only to some tournaments or phases, so they stay hidden until an update
    // finds a value for them.
    for (eObject e : {OBJ_CONTAINER_VISITED, OBJ_BUTTON_NEW_WINDOW, OBJ_TEXAS, OBJ_OMAHA, OBJ_BOUNTY_ICON,
                      OBJ_BOUNTY_JPPKO_ICON, OBJ_REBUY_ADDON_CONTAINER, OBJ_ESTIMATE_CONTAINER, OBJ_READ_MORE,
                      OBJ_PHASE_CONTAINER, OBJ_BUY_IN_RAKE, OBJ_PRIZE_DETAILED, OBJ_C_STARTING_STACK,
                      OBJ_C_LATE_REG_LEVELS, OBJ_C_PLAYERS_MIN_MAX, OBJ_C_REBUY, OBJ_C_ADDON, OBJ_C_REBUY_ADDON_LEVELS,
                      OBJ_C_BOUNTY, OBJ_C_ENDS_AFTER_LEVEL, OBJ_C_PHASE2_STARTS, OBJ_STARTING_STACK,
                      OBJ_LEVEL_UP_TIME, OBJ_RANK, OBJ_REBUYS_DONE, OBJ_CURRENT_LEVEL, OBJ_ADDONS_DONE,
                      OBJ_CURRENT_BLINDS, OBJ_PAY_JUMP, OBJ_NEXT_BREAK, OBJ_TABLES_COUNT, OBJ_FIRST_PRIZE,
                      OBJ_CHIPS_IN_PLAY, OBJ_STACK_MAX, OBJ_STACK_AVG, OBJ_STACK_MIN, OBJ_HEADER_BOUNTY,
                      OBJ_NEXT_BLINDS, OBJ_HERO_ROW})
        SetShown(e, false);
    // Every text a tournament fills is emptied: showing does not fill the data panel, so a text left here would
    // show the last tournament's value under the next one until its first refresh.
    for (eObject e : {OBJ_TOUR_NAME, OBJ_GAME_TYPE, OBJ_REBUY_ADDON_TEXT, OBJ_DESCRIPTION, OBJ_RUNNING_LABEL,
                      OBJ_RUNNING_VALUE, OBJ_TIME_LABEL, OBJ_TIME_VALUE, OBJ_BUY_IN, OBJ_BUY_IN_RAKE, OBJ_PRIZE_LABEL,
                      OBJ_PRIZE_VALUE, OBJ_PRIZE_DETAILED, OBJ_PHASE_TEXT, OBJ_ESTIMATE_TEXT, OBJ_BOUNTY_LABEL,
                      OBJ_SEATS, OBJ_STARTING_STACK, OBJ_LEVEL_UP_TIME, OBJ_LATE_REG_LEVELS, OBJ_PLAYERS_MIN_MAX,
                      OBJ_REBUY, OBJ_ADDON, OBJ_REBUY_ADDON_LEVELS, OBJ_BOUNTY_VALUE, OBJ_ENDS_AFTER_LEVEL,
                      OBJ_PHASE2_STARTS, OBJ_RANK, OBJ_REBUYS_DONE, OBJ_CURRENT_LEVEL, OBJ_ADDONS_DONE, OBJ_NEXT_BLINDS,
                      OBJ_CURRENT_BLINDS, OBJ_PAY_JUMP, OBJ_NEXT_BREAK, OBJ_TABLES_COUNT, OBJ_FIRST_PRIZE,
                      OBJ_CHIPS_IN_PLAY, OBJ_STACK_MAX, OBJ_STACK_AVG, OBJ_STACK_MIN})
        SetText(e, "");
    // Touch is switched off separately from visibility, since the container and the eye column are
    // not hidden here.
    for (eObject e : {OBJ_TWITCH, OBJ_PROMO, OBJ_STATUS_ICONS, OBJ_EYE_COLUMN})
        if (libzarn::IDisplayObject* p = Object(e))
            p->SetTouchable(false);
    SetShown(OBJ_TWITCH, false);
    SetShown(OBJ_PROMO, false);
    for (eObject e : {OBJ_FEATURE1, OBJ_FEATURE2}) {
        if (libzarn::IImage* pImage = ImageOf(Object(e)))
            pImage->SetTexture(std::shared_ptr<libzarn::ITexture>());
        SetShown(e, false);
    }
    // Weight 0 and a visible projection header are the state of a tournament that has not ended;
    // the rows' chips and projection containers follow the same rule. The parameters are changed
    // in a copy and set as a whole.
    if (libzarn::IDisplayObject* pChips = Object(OBJ_HEADER_CHIPS); pChips && pChips->GetLayoutParams()) {
        libzarn::CLayoutParams params = *pChips->GetLayoutParams();
        params.m_fWeight = 0.0f;
        pChips->SetLayoutParams(params);
    }
    SetShown(OBJ_HEADER_PROJECTION, true);
    // Puts the header back to the chips label by its language id.
    if (libzarn::ITextField* pChipsText = Text(OBJ_HEADER_CHIPS_TEXT))
        pChipsText->SetTextLangId("tournamentDetails.chips");
    // Disabled as well as hidden, so showing a button again is not enough: whoever shows it must
    // also enable it.
    for (eObject e : {OBJ_BUTTON_REGISTER, OBJ_BUTTON_UNREGISTER, OBJ_BUTTON_OPEN_TABLE})
        if (libzarn::IDisplayObject* p = Object(e)) {
            p->SetEnabled(false);
            p->SetVisible(false);
        }
    if (libzarn::IDisplayObject* pEye = Object(OBJ_EYE_ICON)) {
        pEye->SetSelectedState(false);
        pEye->SetVisible(false);
    }
    // The providers point into the tournament's record without owning it. Passing null makes them
    // let go of it, so this has to happen before that record is destroyed.
    if (m_spBlindsProvider)
        m_spBlindsProvider->SetDataStoragePointer(nullptr);
    if (m_spPlayersProvider)
        m_spPlayersProvider->SetDataStoragePointer(nullptr);
    ResetBountiesTabItemsUI();
}
