// The built bundle walked against what the code binds by name: every view and popup the lobby creates with its
// layouts or opens on a message has its slot in the lobby's definition, on the stage the lobby looks on, and a
// class the lobby can make (the views of later parts of the client are listed with what they wait for); every popup
// a table opens on a message has its slot on the table's stage filled with the popup's own objects, in every table
// definition. A missing one fails with its name.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "assets/tests/support/CBundleDefinitions.h"
#include "client/lobby/CTalvekLobby.h"
#include "client/lobby/TalvekLobbyIds.h"

namespace {

using ktvbundletest::CBundleDefinitions;
namespace ids = talveklobby;

constexpr const char* LAYOUT = "layout";
constexpr const char* MODAL = "stageModalLandscape";
constexpr const char* ONE_WINDOW = "app:/assets/app/appManager.rdf.bin";

// The object of the id below the definition key, or null.
const CKtvVariant* FindBoundObject(const CKtvVariant& tree, const std::string& strId)
{
    const CKtvVariant* pFound = nullptr;
    CBundleDefinitions::ForEachObject(tree, [&](const CKtvVariant& object, const std::string&) {
        if (!pFound && CBundleDefinitions::Text(object, "id") == strId)
            pFound = &object;
    });
    return pFound;
}

CKtvVariant WalkTree(CKtvObject& definition, const char* pszKey)
{
    CKtvVariant tree;
    definition.GetParameter(pszKey, tree);
    return tree;
}

// The popups the lobby's messages open, on its modal stage.
const char* const LOBBY_POPUPS[] = {
    ids::NOTIFICATIONS_LIST_POPUP, ids::BALANCE_POPUP,       ids::ZENTRIX_BUYIN_POPUP,
    ids::SNG_BUYIN_POPUP,          ids::MTT_BUYIN_POPUP,     ids::BUNDLE_POPUP,
    ids::CALENDAR_POPUP,           ids::TABLE_TYPE_POPUP,    ids::APP_ABOUT_POPUP,
    ids::LEGEND_POPUP,             ids::TIME_LIMIT_POPUP,    ids::INTERDICTION_POPUP,
    ids::FIRST_LOGIN_VIEW,         ids::APP_RATING_VIEW,     ids::RG_INTERVENTION_VIEW,
    ids::WELCOME_SCREEN,           ids::GIFT_SCENE,          ids::SYSTEM_NOTIFICATIONS_POPUP,
    ids::REALITY_CHECK_NL_POPUP,   ids::PRIORITY_ERRORS_BOX, ids::OPERATOR_WEB_VIEW,
};

// Views and popups whose classes come with later parts of the client: neither their slot nor their class is
// required yet.
const std::map<std::string, const char*>& Later()
{
    static const std::map<std::string, const char*> later = {};
    return later;
}

TEST(BundleWalk, EveryViewAndPopupOfTheLobbyHasItsSlotAndAClass)
{
    CKtvObject lobby = CBundleDefinitions::Load(ktvbundletest::definitions::LOBBY);
    const CKtvVariant layout = WalkTree(lobby, LAYOUT);
    const CKtvVariant modal = WalkTree(lobby, MODAL);
    ASSERT_NE(layout.GetType(), CKtvVariant::Type::NONE) << "the lobby definition does not load";
    std::vector<std::pair<std::string, const CKtvVariant*>> vecBound;
    for (const ids::SLobbyViewRow& row : ids::LOBBY_VIEW_ROWS)
        vecBound.emplace_back(row.pszContainerId, row.nKind == 0 ? &layout : &modal);
    for (const char* pszPopup : LOBBY_POPUPS)
        vecBound.emplace_back(pszPopup, &modal);
    for (const auto& [strId, pTree] : vecBound) {
        // The jurisdiction container takes the layout stage itself: it has a class but no slot.
        if (strId == ids::JURISDICTION_UI_CONTAINER) {
            EXPECT_TRUE(CTalvekLobby::HasViewCreator(strId.c_str()));
            continue;
        }
        if (Later().count(strId)) {
            // Listed only while it still waits: a class that landed takes the slot's checks.
            EXPECT_FALSE(CTalvekLobby::HasViewCreator(strId.c_str()))
                << strId << " has its class now: take it off the list of later views";
            continue;
        }
        EXPECT_NE(FindBoundObject(*pTree, strId), nullptr)
            << strId << " has no slot on the " << (pTree == &layout ? LAYOUT : MODAL) << " stage";
        EXPECT_TRUE(CTalvekLobby::HasViewCreator(strId.c_str())) << strId << " has no class the lobby makes";
    }
}

TEST(BundleWalk, EveryPopupATableOpensFillsItsSlotInEveryTable)
{
    const char* const tables[] = {"app:/assets/table/cashGameTable-Desktop.rdf.bin",
                                  "app:/assets/table/sngPokerTable-Desktop.rdf.bin",
                                  "app:/assets/table/mttPokerTable-Desktop.rdf.bin"};
    // The popups a table's messages make on its stages, by the id the table finds them under.
    const std::pair<const char*, const char*> popups[] = {
        {MODAL, "cashGameBuyInPopup"},
        {MODAL, "sngBuyInPopup"},
        {LAYOUT, "notificationNudgeCtrl"},
        {MODAL, "genericServerNotificationsPopup"},
        {MODAL, "tableLeaveSitOutPopup"},
        {MODAL, "tableMainSlideMenuContainer"},
        {MODAL, "timelimitFRInfoPopup"},
        {MODAL, "interdictionFrInfoPopup"},
    };
    for (const char* pszTable : tables) {
        CKtvObject table = CBundleDefinitions::Load(pszTable);
        for (const auto& [pszKey, pszId] : popups) {
            const char* pszStage = std::string(pszKey) == LAYOUT ? "stageUILayoutLandscape" : MODAL;
            const CKtvVariant tree = WalkTree(table, pszStage);
            const CKtvVariant game = WalkTree(table, "stageGameLandscape");
            const CKtvVariant* pObject = FindBoundObject(tree, pszId);
            if (!pObject)
                pObject = FindBoundObject(game, pszId);
            ASSERT_NE(pObject, nullptr) << pszTable << ": " << pszId << " has no slot";
            const CKtvVariant* pChildren = pObject->GetFromMap("children");
            EXPECT_TRUE(pChildren && pChildren->GetType() == CKtvVariant::Type::VECTOR && !pChildren->AsVector().empty())
                << pszTable << ": " << pszId << " is an empty slot";
        }
    }
}

// The objects every country's item looks for, on the lobby's layout stage and on every table's.
TEST(BundleWalk, EveryJurisdictionObjectIsOnTheLobbyAndEveryTableLayoutStage)
{
    std::vector<std::string> vecIds = {"login_duration_container", "login_duration_text",
                                       "extended_top_bar_login_duration_container",
                                       "extended_top_bar_login_duration_text", "tableBalanceNLContainer",
                                       "tableBalanceNLBalanceText", "DKJurisdictionExtendedTopBarContainer",
                                       "timeLImitCounterFRContainer", "timeLImitCounterFRWidget",
                                       "timeLImitCounterFRText", "FRJurisdictionExtendedTopBarContainer",
                                       "FRJurisdictionInterdictionContainer"};
    for (const char* pszCode : {"NL", "DK", "DE", "SE", "FR"}) {
        vecIds.push_back(std::string(pszCode) + "JurisdictionSpecialButtonsContainer");
        vecIds.push_back(std::string(pszCode) + "JurisdictionSpecialActionButton0");
    }
    const std::pair<const char*, const char*> layouts[] = {
        {ktvbundletest::definitions::LOBBY, LAYOUT},
        {"app:/assets/table/cashGameTable-Desktop.rdf.bin", "stageUILayoutLandscape"},
        {"app:/assets/table/sngPokerTable-Desktop.rdf.bin", "stageUILayoutLandscape"},
        {"app:/assets/table/mttPokerTable-Desktop.rdf.bin", "stageUILayoutLandscape"}};
    for (const auto& [pszFile, pszStage] : layouts) {
        CKtvObject definition = CBundleDefinitions::Load(pszFile);
        const CKtvVariant tree = WalkTree(definition, pszStage);
        for (const std::string& strId : vecIds)
            EXPECT_NE(FindBoundObject(tree, strId), nullptr) << pszFile << ": " << strId;
    }
    // The French compliance bar with its placeholder, on the lobby's modal stage and on both of the one-window
    // mode's modal stages (that mode's manager makes its own bar).
    const std::pair<const char*, const char*> bars[] = {{ktvbundletest::definitions::LOBBY, MODAL},
                                                        {ONE_WINDOW, "stageModalLandscape"},
                                                        {ONE_WINDOW, "stageModalPortrait"}};
    for (const auto& [pszFile, pszStage] : bars) {
        CKtvObject definition = CBundleDefinitions::Load(pszFile);
        const CKtvVariant modal = WalkTree(definition, pszStage);
        for (const char* pszId : {"complianceBarFr", "complianceBarFrContainerFake"})
            EXPECT_NE(FindBoundObject(modal, pszId), nullptr) << pszFile << " " << pszStage << ": " << pszId;
    }
}

// The French limits popups' objects, each looked up by its container's id and a suffix; the box and the warning
// find theirs in the layout their prefix names, which takes the container's place.
TEST(BundleWalk, EveryFrenchLimitsPopupHasItsObjectsInEveryHost)
{
    // The hosts a popup lives in: the lobby, the tables, the one-window mode's modal stage (its manager makes only
    // the priority-errors box).
    enum : unsigned { IN_LOBBY = 1, IN_TABLES = 2, IN_ONE_WINDOW = 4 };
    const struct {
        const char* pszContainer;
        std::vector<std::string> vecSuffixes;
        bool bLayoutFromPrefix;
        unsigned uHosts;
    } popups[] = {
        {"priorityErrorsFrMsgBox", {"ButtonOK", "InfoText"}, true, IN_LOBBY | IN_TABLES | IN_ONE_WINDOW},
        {"timelimitFRInfoPopup", {"ButtonClose", "TextTimeLimitValue", "TextDescription"}, false, IN_LOBBY | IN_TABLES},
        {"interdictionFrInfoPopup", {"ButtonClose", "TextTitleContainer", "TextDescriptionContainer"}, false,
         IN_LOBBY | IN_TABLES},
        {"timelimitFRWarningMessagePopup", {"ContainerWarning", "TextCountdown"}, true, IN_TABLES},
    };
    const std::pair<const char*, unsigned> hosts[] = {{ktvbundletest::definitions::LOBBY, IN_LOBBY},
                                                      {"app:/assets/table/cashGameTable-Desktop.rdf.bin", IN_TABLES},
                                                      {"app:/assets/table/sngPokerTable-Desktop.rdf.bin", IN_TABLES},
                                                      {"app:/assets/table/mttPokerTable-Desktop.rdf.bin", IN_TABLES},
                                                      {ONE_WINDOW, IN_ONE_WINDOW}};
    for (const auto& [pszHost, uHost] : hosts) {
        CKtvObject definition = CBundleDefinitions::Load(pszHost);
        const CKtvVariant modal = WalkTree(definition, MODAL);
        for (const auto& popup : popups) {
            if (!(popup.uHosts & uHost))
                continue;
            const CKtvVariant* pContainer = FindBoundObject(modal, popup.pszContainer);
            ASSERT_NE(pContainer, nullptr) << pszHost << ": " << popup.pszContainer;
            CKtvVariant layout;
            const CKtvVariant* pSearched = pContainer;
            if (popup.bLayoutFromPrefix) {
                const CKtvVariant* pTag = pContainer->GetFromMap("tag");
                const std::string strPrefix = pTag ? CBundleDefinitions::Text(*pTag, "viewLayoutCreateDefIdPrefix") : "";
                ASSERT_FALSE(strPrefix.empty()) << pszHost << ": " << popup.pszContainer << " names no layout";
                for (const char* pszOrientation : {"Portrait", "Landscape"}) {
                    layout = WalkTree(definition, (strPrefix + pszOrientation).c_str());
                    EXPECT_EQ(CBundleDefinitions::Text(layout, "id"), popup.pszContainer)
                        << pszHost << ": " << strPrefix << pszOrientation << " does not replace its container";
                }
                pSearched = &layout;
            }
            for (const std::string& strSuffix : popup.vecSuffixes)
                EXPECT_NE(FindBoundObject(*pSearched, popup.pszContainer + strSuffix), nullptr)
                    << pszHost << ": " << popup.pszContainer << strSuffix;
        }
        // Every priority code has its text and its link.
        CKtvVariant configuration;
        ASSERT_TRUE(definition.GetParameter("defPriorityErrorsFrMsgBoxConfiguration", configuration)) << pszHost;
        const CKtvVariant* pCodes = configuration.GetFromMap("errorCodeVariables");
        ASSERT_NE(pCodes, nullptr) << pszHost;
        for (const char* pszCode : {"1", "2", "3", "4", "5"}) {
            const CKtvVariant* pEntry = pCodes->GetFromMap(pszCode);
            ASSERT_NE(pEntry, nullptr) << pszHost << ": code " << pszCode;
            const std::string strText = CBundleDefinitions::Text(*pEntry, "infoTextLangId");
            EXPECT_FALSE(CBundleDefinitions::LanguageText("assets/language/en_US.txt", strText).empty()) << pszHost << ": " << strText;
            EXPECT_FALSE(CBundleDefinitions::Text(*pEntry, "deepLinkId").empty()) << pszHost << ": code " << pszCode;
        }
    }
}

} // namespace
