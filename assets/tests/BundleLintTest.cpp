// The built bundle checked as the client will read it (start-up, lobby and table definitions): every definition
// loads; the start-up's mandatory keys; well-formed texture, font and table sound records naming files that exist,
// the sounds playing on the null audio device; every display-object type known to the creator;
// every texture and font a layout names defined in the same file; ids unique per stage; every label of the layouts
// and of the code in the language file; the objects the code finds by id present with the right types; a splash
// without text; the manifest matching the files; the texture services' decks, avatars and backgrounds; the objects
// a table finds on its stages, its seat layouts and its chat button's places; the views the lobby's content area offers;
// the tables' seat, board, badge and tile definitions.

#include <gtest/gtest.h>

#include <filesystem>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <iostream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "assets/tests/support/CBundleDefinitions.h"
#include "client/factory/CTalvekLibraryFactory.h"
#include "client/lobby/container/CLobbySDIContainer.h"
#include "framework/app/CDisplayObjectsCreator.h"
#include "framework/sounds/OpenAL/CSoundSource.h"
#include "framework/sounds/OpenAL/CSoundsManager.h"
#include "shared/files/CKtvFile.h"
#include "shared/json/KtvJsonFunctions.h"
#include "tools/defc/CJsonTextCheck.h"

namespace {

namespace fs = std::filesystem;
using ktvbundletest::CBundleDefinitions;

using ktvbundletest::definitions::STARTUP;
using ktvbundletest::definitions::LOBBY;
using ktvbundletest::definitions::TABLE_PRELOADER;
using ktvbundletest::definitions::TABLES;
// These files are walked by the tests that hold for any definition: loading, records, types,
// labels and unique ids. The tables are named by index, so a fifth entry in TABLES would join the
// loops over TABLES but not these general checks until it is named here too. The loops pair each
// file with each entry of LAYOUT_KEYS, so a layout key that a file does not have must count as
// nothing to walk, not as a failure.
const char* const DEFINITIONS[] = {STARTUP, LOBBY, TABLE_PRELOADER, TABLES[0], TABLES[1], TABLES[2], TABLES[3]};
// The keys of a definition file that hold display-object trees.
const char* const LAYOUT_KEYS[] = {"layout_startup",        "layout",           "stageModalLandscape",
                                   "layoutLoginWebView",    "stageTablePreloaderLandscape",
                                   "stageGameLandscape",    "stageUILayoutLandscape",
                                   "defLobbyFirstLoginViewLandscape", "lobbyBannerStaticPageLandscape",
                                   "lobbyBannerBOPageLandscape",
                                   // The promotions window's jackpot, boost, high hand and cup series pages.
                                   "defZentrixPromoViewLandscape", "defZentrixBoostPromoViewLandscape",
                                   "defHighHandPromoViewLandscape", "defFrenchCupPromoViewLandscape",
                                   "frenchCupFullViewLayoutLandscape"};
// Keys of a display-object definition that name a texture or a font.
const char* const TEXTURE_KEYS[] = {"texture",          "texture_over",          "texture_down",
                                    "texture_disabled", "texture_selected",      "texture_selected_over",
                                    "mask_texture",     "hotzone"};

// Labels the client's code asks for (messages, loading screen, login, tickets, about, the lobby, the cash-game
// buy-in popup).
const char* const CODE_LABELS[] = {
    "startup.message.noconnection", "startup.message.config_error_1", "startup.message.getConfigFileFailed",
    "startup.message.noInternet", "startup.message.config_error_2", "startup.message.update_version",
    "startup.message.version_update_failed", "startup.message.version_update_corrupt",
    "startup.message.version_update_config_error", "startup.message.geo_unable_identify",
    "startup.message.geo_declined", "startup.message.remoteAssets.mandatoryFailed",
    "startup.message.remoteAssets.downloadFailedWarning", "startup.message.contentValidationFailed",
    "startup.emergency.start", "startup.emergency.end", "startup.emergency.question.readMore",
    "startup.emergency.question.retry", "common.questions.exit_from_app", "startup.message.lobbyCreateFailed",
    "loadingscreen.versionupdate.downloading", "loadingscreen.remoteassets.downloading",
    "dialogs.connectionDialogs.loginFailed.text", "pellor.login.error.1", "pellor.login.error.3",
    "message.getToken.error", "message.INVALID_TICKET", "lobby.ticketsView.expDayShort",
    "lobby.ticketsView.expiresInLabel", "lobby.ticketsView.expiresInLessDaysValue",
    "lobby.ticketsView.expiresInLessHoursValue", "common.text.monthAbbrev.month1", "common.text.monthAbbrev.month2",
    "common.text.monthAbbrev.month3", "common.text.monthAbbrev.month4", "common.text.monthAbbrev.month5",
    "common.text.monthAbbrev.month6", "common.text.monthAbbrev.month7", "common.text.monthAbbrev.month8",
    "common.text.monthAbbrev.month9", "common.text.monthAbbrev.month10", "common.text.monthAbbrev.month11",
    "common.text.monthAbbrev.month12", "info.version", "common.buttons.ok", "common.buttons.cancel",
    "common.questions.exit_from_app_active", "common.text.queueS", "shell.login.inProgress",
    "common.notification.cannotStartMttByTableLimit", "commom.questions.logout_table_active",
    "commom.questions.logout_no_active_games", "commom.notification.max_table_reached", "cip.preloader.system_error",
    "jpSNGBuyInPopup.label.upTo", "common.text.notAvailableAbbrev",
    "dialogs.connectionDialogs.sessionConflict.text", "dialogs.connectionDialogs.serverShutdown.text",
    "message.NL_SESSIONLIMIT_EXCEEDED_DAILY", "message.NL_SESSIONLIMIT_EXCEEDED_WEEKLY",
    "message.NL_SESSIONLIMIT_EXCEEDED_MONTHLY", "message.TOURCANCEL", "registerButton.registerSuccessMessage",
    "registerButton.unregisterSuccessMessage", "registerButton.unregisterFailedMessage",
    "lobby.navigationMenu.version", "lobby.login.noBrowser", "lobby.openTable.launchFailed",
    "common.message.reconnectionAttemptsLeft", "table.buyin.buttons.ticket", "table.buyin.buttons.buyIn",
    "table.buyin.buttons.rebuy", "table.buyin.footer", "table.buyin.autoTopUpInfo",
    "table.buyin.autoTopUpToggle.enabled", "table.buyin.autoTopUpToggle.disabled", "table.sitout.removedTimer",
    "table.sitout.header", "table.leave.header", "table.sitout.leaveTable", "table.sitout.nextHand",
    "table.sitout.nextBigBlind", "table.sitout.leaveAfterHand", "table.sitout.sitOutAllTables",
    "table.sitout.leaveAllTables", "table.sitout.sitInAllTables", "common.variant.vortanOmaha",
    "common.variant.vortanTexas", "common.gameType.omaha", "common.gameType.texas",
    "realityCheck.message.genericError", "headerBar.balanceDialog.cashTickets",
    "headerBar.balanceDialog.tournamentTickets", "identityCreation.aliasNotAvailableNotice",
    "identityCreation.invalidAliasNotice", "lobby.firstLoginView.error.REGISTRATION_TIMEOUT",
    // the multiplier banner's countdown unit
    "units.minutes", "units.seconds",
    // the progressive-knockout elimination texts
    "mttJpPkoEliminationPopup.text.eliminationData", "mttJpPkoEliminationPopup.text.eliminatedSelfData",
    // the loyalty badge and its brief-info popup
    "common.text.levelAbrrevWithNumber", "newLoyalty.text.experiencePointsAbbrev",
    "newLoyaltyInfoPopup.text.pointsToPrize", "newLoyaltyInfoPopup.text.pointsToNextLevel",
    "loyalty2026.text.pointsToNextLevelWithName", "loyalty2026.text.nameLevel1", "loyalty2026.text.nameLevel2",
    "loyalty2026.text.nameLevel3", "loyalty2026.text.nameLevel4", "loyalty2026.text.nameLevel5",
    "myProfile.frontPage.bonusNextPayout2",
    // the tournament registration popup: the total paid with a ticket, the game's name and the server's refusals
    "registerDialog.ticketButtonLabel", "jpSNGMainSelectionView.menu.HoldEm", "message.INSUFFICIENT_FUNDS_MAKE_DEPOSIT",
    "message.REGISTRATION_CLOSED",
    // the dashboard's opt-in and promo-game token tiles
    "dashboardView.widget.optInBanner.textDescriptionPlural",
    "dashboardView.widget.optInBanner.textDescriptionSingular",
    "dashboardView.widget.tokenTier.titleText", "dashboardView.widget.tokenTier.promoSpecificTitleText",
    // the dashboard's cash tickets tile
    "myProfile.ticketOverlay.flopsLeftWithNumber",
    // the dashboard's playthrough-bonus tile, the cash-game tickets grid and the playthrough-bonus page
    "myProfile.ticketList.expired", "myProfile.ticketList.complete", "myProfile.frontPage.bonusExpiresOnLabel",
    "myProfile.frontPage.bonusExpiresInLabel", "myProfile.frontPage.bonusExpiresInLessDaysValue",
    "myProfile.frontPage.bonusExpiresInLessHoursValue", "myProfile.frontPage.bonusStepsCompletedLabel",
    "myProfile.frontPage.bonusUnlocked", "myProfile.frontPage.bonusRemaining",
    "myProfile.playBonus.confirmDialogue.cancelBonus", "message.cancelBonus.error",
    // The prize drop page of the promotions window.
    "promo.prizeDrop.winsOver", "promo.prizeDrop.stakesOver", "promo.prizeDropPopup.progressInfoTemplate",
    "promo.prizeDropPopup.tierName0", "promo.prizeDropPopup.tierName1", "promo.prizeDropPopup.tierName2",
    "promo.prizeDropPopup.tierName3", "promo.prizeDropPopup.tierName4",
    // The calendars' weekly mission and the labels their configurations name.
    "daysOfChristmasPopup.weeklyMission.reward", "daysOfChristmasPopup.weeklyMission.description",
    "daysOfChristmasPromo.button.fullView", "daysOfChristmasPromo.extra.tenDays.description",
    "daysOfChristmasPromo.extra.tenDays.reward", "daysOfChristmasPromo.extra.allDays.description",
    "daysOfChristmasPromo.extra.allDays.reward", "daysOfPromo.extra.cashDays.description",
    "daysOfPromo.extra.cashDays.reward", "daysOfPromo.extra.allDays.description", "daysOfPromo.extra.allDays.reward",
    // The pick-a-card game's info panel and its unfinished-round box.
    "bonustime.promoGame.infoTitle", "bonustime.promoGame.infoDescription", "bonustime.promoGame.autoSelectionTitle",
    "bonustime.promoGame.autoSelectionDescription", "bonustime.promoGame.winDescription",
    "bonustime.promoGame.message.unfinishedRound"};

// The ids of the records of the lists, checking each record on the way; fonts must have an id.
std::set<std::string> CheckRecords(const CKtvObject& definition, const char* pszKey, bool bIdRequired,
                                   const std::string& strFile)
{
    // Collects the ids as it goes, so one pass both checks the records and gives the caller the
    // set against which references are looked up. Duplicates are judged within this one list: the
    // same id in two lists of a file, or in two files, is not reported here.
    std::set<std::string> setIds;
    const CKtvVariant list = CBundleDefinitions::Value(definition, pszKey);
    // A file without this list gives an empty set and no failure, because the same call is made
    // for files that need not have the list. Callers for whom it is mandatory must check the
    // result themselves, as the font check does with its test for an empty set and the sound check
    // with its comparison to a fixed set.
    if (list.GetType() == CKtvVariant::Type::NONE)
        return setIds;
    // The checks in this function are non-fatal ones. GoogleTest's ASSERT macros return from the
    // enclosing function without a value, so they do not compile in a function that returns a set;
    // going on also lets one run report several bad records.
    EXPECT_EQ(list.GetType(), CKtvVariant::Type::VECTOR) << strFile << " " << pszKey;
    for (size_t i = 0; i < list.GetSize(); ++i) {
        const CKtvVariant& record = *list.VectorAt(static_cast<int>(i));
        // Prefix for the failure messages, giving file, list and position, for example the file's
        // name followed by "textures[3]". The position matters because a record may have no id to
        // be known by.
        const std::string strWhere = strFile + " " + pszKey + "[" + std::to_string(i) + "]";
        // The lines below read the record by key, which makes sense for a map alone. The entry is
        // reported and skipped, and the rest of the list is still checked.
        if (record.GetType() != CKtvVariant::Type::MAP) {
            ADD_FAILURE() << strWhere << " is not a map";
            continue;
        }
        const std::string strFileName = CBundleDefinitions::Text(record, "file");
        // Calling rfind with position 0 is a starts-with test, since a match can begin at index 0
        // or nowhere. "app:/assets/a.png" gives 0 and passes; "assets/a.png" gives npos and fails,
        // even if the file exists.
        EXPECT_EQ(strFileName.rfind("app:/", 0), 0u) << strWhere << ": \"file\" is a bundle path";
        EXPECT_TRUE(fs::is_regular_file(CBundleDefinitions::PathOf(strFileName))) << strWhere << ": " << strFileName;
        const std::string strId = CBundleDefinitions::Text(record, "id");
        // An id that is not required may be left out, but one that is written must not be empty.
        // With bIdRequired false, a record without "id" passes and a record with "id" set to an
        // empty text fails; with bIdRequired true both fail.
        if (bIdRequired || record.KeyExists("id")) {
            EXPECT_FALSE(strId.empty()) << strWhere << ": \"id\"";
        }
        // The insert runs first and its result tells whether the id is new. Records without an id
        // share the empty string, so the second half of the condition keeps the second such record
        // from being called a duplicate. The empty string does end up in the returned set in that
        // case.
        EXPECT_TRUE(setIds.insert(strId).second || strId.empty()) << strWhere << ": id " << strId << " twice";
        // The flags are optional, so an absent one is passed over. A present one must be a real
        // boolean: a number or a quoted "true" is of another type and fails here.
        for (const char* pszFlag : {"smoothing", "mipmaps", "duplicate"}) {
            if (const CKtvVariant* p = record.GetFromMap(pszFlag)) {
                EXPECT_EQ(p->GetType(), CKtvVariant::Type::BOOL) << strWhere << ": " << pszFlag;
            }
        }
        for (const char* pszText : {"group", "atlas"}) {
            if (const CKtvVariant* p = record.GetFromMap(pszText)) {
                EXPECT_EQ(p->GetType(), CKtvVariant::Type::STRING) << strWhere << ": " << pszText;
            }
        }
        // The atlas is the description that goes with the image, and a record without one is a
        // plain texture. Its type was checked just above; here the file it names must exist, as
        // the image itself must.
        if (record.KeyExists("atlas")) {
            EXPECT_TRUE(fs::is_regular_file(CBundleDefinitions::PathOf(CBundleDefinitions::Text(record, "atlas"))));
        }
    }
    return setIds;
}

// The textures the start-up's promotion providers fetch by theme from the operator's CDN ("assets" "textures":
// theme id to descriptors), which the build's bundle tree holds for the CDN to serve.
std::set<std::string> ProvidersThemeTextureIds()
{
    // Walks appServices, promotionsService, promotionProviders, then each provider's assets and
    // textures down to the records of each theme. A step that is absent ends the walk quietly with
    // what was gathered so far, since a start-up without such providers is valid. Ids of several
    // themes are merged and repeats are ignored, so two themes may define the same id.
    std::set<std::string> setIds;
    const CKtvVariant services = CBundleDefinitions::Value(CBundleDefinitions::Load(STARTUP), "appServices");
    const CKtvVariant* pService = services.GetFromMap("promotionsService");
    const CKtvVariant* pProviders = pService ? pService->GetFromMap("promotionProviders") : nullptr;
    // The null test sits in the loop condition, so a start-up without providers runs the loop zero
    // times and the function returns the empty set.
    for (size_t i = 0; pProviders && i < pProviders->GetSize(); ++i) {
        const CKtvVariant* pAssets = pProviders->VectorAt(static_cast<int>(i))->GetFromMap("assets");
        const CKtvVariant* pThemes = pAssets ? pAssets->GetFromMap("textures") : nullptr;
        // A provider without themed textures is passed over, as is one whose "textures" is
        // something other than a map by theme. The shape is tested before AsMap is called on it.
        if (!pThemes || pThemes->GetType() != CKtvVariant::Type::MAP)
            continue;
        for (const auto& [strTheme, spList] : pThemes->AsMap()) {
            EXPECT_EQ(spList->GetType(), CKtvVariant::Type::VECTOR) << strTheme.c_str();
            // The type is asked again in the loop condition because the EXPECT above reports a
            // wrong type but does not stop. Without the second test the loop would index into
            // something that is no list.
            for (size_t j = 0; spList->GetType() == CKtvVariant::Type::VECTOR && j < spList->GetSize(); ++j) {
                const CKtvVariant& record = *spList->VectorAt(static_cast<int>(j));
                const std::string strFile = CBundleDefinitions::Text(record, "file");
                // These names are joined to the CDN's base, so they must carry no scheme.
                // "app:/assets/a.png" has a colon at index 3 and fails, while "assets/a.png" has
                // none and passes. This is the opposite of the rule in CheckRecords, where the
                // "app:/" prefix is demanded.
                EXPECT_EQ(strFile.find(':'), std::string::npos) << strFile << ": a name below the CDN's base";
                EXPECT_TRUE(fs::is_regular_file(CBundleDefinitions::PathOf(strFile))) << strFile;
                EXPECT_FALSE(CBundleDefinitions::Text(record, "id").empty()) << strFile;
                // Ids alone are returned, because the caller wants to know whether a layout's
                // texture reference is defined somewhere, not which theme defines it.
                setIds.insert(CBundleDefinitions::Text(record, "id"));
            }
        }
    }
    return setIds;
}

// A definition that yields no parameters at all fails here. Other tests lean on this one: they
// look up keys and walk what they find, so an empty definition would give some of them nothing to
// object to.
TEST(BundleLint, EveryDefinitionLoads)
{
    // The failures are non-fatal, so one unreadable file does not hide another.
    for (const char* pszFile : DEFINITIONS) {
        const CKtvObject definition = CBundleDefinitions::Load(pszFile);
        EXPECT_FALSE(definition.GetParameters().empty()) << pszFile;
    }
}

// Checks presence and type of the keys together. ASSERT is used where a later line indexes or
// dereferences the value, so a wrong shape ends the test there instead of being read as something
// else; EXPECT is used where nothing further depends on the result.
TEST(BundleLint, TheStartupHasItsMandatoryKeys)
{
    const CKtvObject startup = CBundleDefinitions::Load(STARTUP);
    const CKtvVariant languages = CBundleDefinitions::Value(startup, "appSupportedLanguagesList");
    ASSERT_EQ(languages.GetType(), CKtvVariant::Type::VECTOR);
    ASSERT_GE(languages.GetSize(), 1u);
    // An entry of the languages list is itself a list of at least two values, and the second, at
    // index 1, is the locale. It is turned into a file name, so a locale of en_US requires
    // assets/startup/language/en_US.txt in the bundle.
    for (size_t i = 0; i < languages.GetSize(); ++i) {
        const CKtvVariant& entry = *languages.VectorAt(static_cast<int>(i));
        ASSERT_EQ(entry.GetType(), CKtvVariant::Type::VECTOR);
        ASSERT_GE(entry.GetSize(), 2u);
        const std::string strLocale = entry.VectorAt(1)->AsString().c_str();
        EXPECT_TRUE(fs::is_regular_file(CBundleDefinitions::PathOf("assets/startup/language/" + strLocale + ".txt")))
            << strLocale;
    }
    const CKtvVariant viewport = CBundleDefinitions::Value(startup, "designedViewportVars");
    ASSERT_EQ(viewport.GetType(), CKtvVariant::Type::MAP);
    // The design size that the landscape layouts are checked against is pinned: 1280 by 720.
    // Someone who changes it in the definition has to change it here as well, which makes the
    // change a deliberate one.
    EXPECT_EQ(viewport.GetFromMap("stageDesignedWidth")->AsInt(), 1280);
    EXPECT_EQ(viewport.GetFromMap("stageDesignedHeight")->AsInt(), 720);
    // Both aspect-ratio limits are pairs, and just their length is checked here; the values are
    // left to the definition.
    EXPECT_EQ(viewport.GetFromMap("minSupportedApectRatio")->GetSize(), 2u);
    EXPECT_EQ(viewport.GetFromMap("maxSupportedApectRatio")->GetSize(), 2u);
    // Comparing the type covers absence too, since an absent key does not come back as a list. The
    // same trick serves for the maps below.
    for (const char* pszKey : {"startup_textures", "textures", "fonts", "layout_startup", "layout"}) {
        EXPECT_EQ(CBundleDefinitions::Value(startup, pszKey).GetType(), CKtvVariant::Type::VECTOR) << pszKey;
    }
    for (const char* pszKey : {"window", "appServices", "databaseConfiguration",
                               "country_restrictions_by_os_and_appstores", "poker_format_amounts_data"})
        EXPECT_EQ(CBundleDefinitions::Value(startup, pszKey).GetType(), CKtvVariant::Type::MAP) << pszKey;
    const CKtvVariant services = CBundleDefinitions::Value(startup, "appServices");
    // The cached files live in their own sub-folder, so the start-up's clean-up of cache:/assets/ spares them.
    ASSERT_NE(services.GetFromMap("cachedFilesService"), nullptr);
    // The folder name is pinned as a literal. It has to stay a folder of its own for the reason
    // given above, so renaming it in the definition must be matched by a look at the clean-up and
    // then by a change here.
    EXPECT_EQ(CBundleDefinitions::Text(*services.GetFromMap("cachedFilesService"), "cachedFilesSubFolder"), "cached");
    // Scheme names ("cache:app:/...") are answered from the bundle or downloaded under their cache name only in
    // remote-assets mode; without it they would be asked of the server literally.
    const CKtvVariant* pRemote = services.GetFromMap("cachedFilesService")->GetFromMap("appUsesRemoteAssets");
    // The pointer is checked with ASSERT because the next two lines dereference it. Type and value
    // are then tested apart, so that a text or a number written in place of the boolean is refused
    // for its type whatever it would convert to.
    ASSERT_NE(pRemote, nullptr);
    EXPECT_EQ(pRemote->GetType(), CKtvVariant::Type::BOOL);
    EXPECT_TRUE(pRemote->AsBool());
    EXPECT_EQ(CBundleDefinitions::Value(startup, "window").GetFromMap("size")->GetSize(), 2u);
    // The type check further up accepts an empty list, so this adds that the start-up has at least
    // one layout entry to show.
    EXPECT_EQ(CBundleDefinitions::Value(startup, "layout").GetSize() > 0, true);
}

// For each file, the defined ids are gathered first and the layouts walked afterwards, so a
// reference may stand before or after its definition. References are resolved within the file
// itself, with one exception, the themed promotion textures, which come from the start-up for
// whichever file is being checked.
TEST(BundleLint, TextureAndFontRecordsAreWellFormedAndEveryUsedIdIsDefined)
{
    for (const char* pszFile : DEFINITIONS) {
        SCOPED_TRACE(pszFile);
        const CKtvObject definition = CBundleDefinitions::Load(pszFile);
        // An id is optional for entries of "textures" but required for "startup_textures" and for
        // "fonts" below. The set starts from the plain textures and the other two sources are
        // poured into it, so a layout may name a texture from any of the three.
        std::set<std::string> setTextures = CheckRecords(definition, "textures", false, pszFile);
        const std::set<std::string> setDirect = CheckRecords(definition, "startup_textures", true, pszFile);
        // The union drops repeats silently. CheckRecords looks for duplicates inside one list, so
        // an id found both here and under "textures" passes.
        setTextures.insert(setDirect.begin(), setDirect.end());
        // This reads the start-up definition again for each file in the loop, whichever file that
        // is. A lobby or table layout can therefore name a themed texture that its own lists do
        // not define.
        const std::set<std::string> setThemes = ProvidersThemeTextureIds();
        setTextures.insert(setThemes.begin(), setThemes.end());
        const std::set<std::string> setFonts = CheckRecords(definition, "fonts", true, pszFile);
        // CheckRecords returns an empty set without complaint when there is no list, so the need
        // for at least one font in each file is stated here.
        EXPECT_FALSE(setFonts.empty());
        for (const char* pszLayout : LAYOUT_KEYS) {
            // ForEachObject hands the lambda a display-object definition and its path in the tree.
            // The path appears in the messages because an object may have no id to be found by.
            CBundleDefinitions::ForEachObject(CBundleDefinitions::Value(definition, pszLayout), [&](const CKtvVariant& o,
                                                                                const std::string& strPath) {
                for (const char* pszKey : TEXTURE_KEYS) {
                    if (o.KeyExists(pszKey)) {
                        // A set's count is 0 or 1, so comparing with 1 asks whether the id is
                        // defined. The key is tested for presence first: an object without a
                        // texture is fine, an object naming an undefined one is not.
                        EXPECT_EQ(setTextures.count(CBundleDefinitions::Text(o, pszKey)), 1u)
                            << strPath << " " << pszKey << " " << CBundleDefinitions::Text(o, pszKey);
                    }
                }
                if (o.KeyExists("font")) {
                    // Fonts get no help from the start-up's list here: setFonts holds this file's
                    // own records, so a table layout that uses a font defined for the lobby alone
                    // fails.
                    EXPECT_EQ(setFonts.count(CBundleDefinitions::Text(o, "font")), 1u)
                        << strPath << " font " << CBundleDefinitions::Text(o, "font");
                }
            });
        }
    }
}

// Every sound the poker sounds manager plays at a table is defined by each table, as a file of the bundle.
TEST(BundleLint, EveryTableDefinesTheSoundsItPlays)
{
    // The ten sounds, compared with each table's ids as whole sets. The comparison works both
    // ways: a table that lacks "raise" fails, and so does a table that defines an eleventh sound.
    // Adding a sound means changing this set and each table's definition together.
    const std::set<std::string> setPlayed = {"fold",  "check",       "call",         "call-empty", "raise",
                                             "alert", "alert_short", "notification", "deal",       "chipsmove"};
    for (const char* pszFile : TABLES) {
        SCOPED_TRACE(pszFile);
        // CheckRecords does the file checks on the way, with ids required, so this line covers
        // both the names and the presence of the files behind them.
        EXPECT_EQ(CheckRecords(CBundleDefinitions::Load(pszFile), "sounds", true, pszFile), setPlayed);
    }
}

// Each table sound of the bundle decodes as Ogg Vorbis to a sound of some length and plays on the audio library's
// null device, as a headless client plays it.
TEST(BundleLint, TheTableSoundsDecodeAndPlayOnTheNullDevice)
{
    // OpenAL Soft reads ALSOFT_DRIVERS when it sets itself up, so the variable has to be set
    // before the manager is created. The last argument 1 overrides a value from the outside, so
    // the test plays on the null device on a machine with real audio hardware too. The setting
    // stays in force for the rest of the process.
    setenv("ALSOFT_DRIVERS", "null", 1);
    // The factory function hands back a pointer to a base type, and the cast goes to the concrete
    // class because the unique_ptr is declared for that class. From here on the unique_ptr owns
    // the manager and deletes it at the end of the test.
    std::unique_ptr<libzarn::CSoundsManager> upManager(
        static_cast<libzarn::CSoundsManager*>(libzarn::CSoundsManager::CreateSoundsManager()));
    // Playback is asked for between Start and Stop, so the manager has to be running before the
    // loop begins.
    upManager->Start();
    // One table's list is enough here. The test above already holds the other tables to the same
    // ten ids and checks that their files exist; decoding is what this test adds.
    const CKtvVariant list = CBundleDefinitions::Value(CBundleDefinitions::Load(TABLES[0]), "sounds");
    ASSERT_EQ(list.GetType(), CKtvVariant::Type::VECTOR);
    for (size_t i = 0; i < list.GetSize(); ++i) {
        const std::string strFile = CBundleDefinitions::Text(*list.VectorAt(static_cast<int>(i)), "file");
        SCOPED_TRACE(strFile);
        // Binary mode and istreambuf_iterator take the bytes as they are. A formatted
        // istream_iterator would skip bytes that look like white space and so damage the
        // compressed data.
        std::ifstream in(CBundleDefinitions::PathOf(strFile), std::ios::binary);
        CKtvBlob blob;
        blob.GetVector().assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        // A fresh source is made for each sound and held by a shared_ptr, which is the form
        // Playsound is given.
        auto spSound = std::make_shared<libzarn::CSoundSource>();
        // Decoding must succeed before length or playback mean anything, so this check is fatal.
        // The two that follow are not, and a sound that fails one of them does not keep the next
        // sounds from being tried.
        ASSERT_TRUE(spSound->SetSoundDataBuffer(blob, libzarn::CSoundSource::FORMAT_OGG));
        EXPECT_GT(spSound->GetDuration(), 0);
        // A result above zero is taken as a sound that has started. The test does not wait for it
        // to finish, so it says nothing about playing to the end.
        EXPECT_GT(upManager->Playsound(spSound, false, -1, nullptr, 1.0f, nullptr), 0);
    }
    upManager->Stop();
}

// A type is known if either of two sources has it: the framework's creator, asked for registered
// types, or the list of names from the client's library factory. A new display-object class has to
// appear in one of them before a layout can use it.
TEST(BundleLint, EveryTypeIsKnownToTheCreator)
{
    libzarn::CDisplayObjectsCreator creator;
    const std::vector<const char*>& vecLibrary = CTalvekLibraryFactory::GetDisplayObjectTypeNames();
    // The names are copied into a set of strings because the lookup is by content. Comparing the
    // const char pointers of the vector would compare addresses.
    const std::set<std::string> setLibrary(vecLibrary.begin(), vecLibrary.end());
    int nObjects = 0;
    for (const char* pszFile : DEFINITIONS) {
        const CKtvObject definition = CBundleDefinitions::Load(pszFile);
        for (const char* pszLayout : LAYOUT_KEYS) {
            CBundleDefinitions::ForEachObject(CBundleDefinitions::Value(definition, pszLayout), [&](const CKtvVariant& o,
                                                                                const std::string& strPath) {
                // Counts the visited objects across files and layouts for the check after the
                // loops. The lambda captures by reference, so the count survives from one call to
                // the next.
                ++nObjects;
                const std::string strType = CBundleDefinitions::Text(o, "type");
                EXPECT_TRUE(creator.IsObjectRegisteredByType(strType.c_str()) || setLibrary.count(strType))
                    << pszFile << " " << strPath << ": type \"" << strType << "\"";
            });
        }
    }
    // Guards against an empty pass. If the layout keys matched nothing, the lambda would not run
    // and the test would have nothing to fail on; a total of zero is therefore a failure in
    // itself.
    EXPECT_GT(nObjects, 0);
}

// Labels come from two places, the list of those the code asks for and the langid keys of the
// layouts, and both are looked up in the same set. The test is about presence, not about the
// wording of the texts.
TEST(BundleLint, EveryLabelOfTheLayoutsAndTheCodeIsInTheLanguageFile)
{
    const std::set<std::string> setLabels = CBundleDefinitions::LanguageLabels("assets/language/en_US.txt");
    // The start-up has its own copy of the language file, and comparing the two label sets shows a
    // label that was added to one copy and not to the other. Once they are known to agree, the
    // rest of the test can use a single set.
    EXPECT_EQ(CBundleDefinitions::LanguageLabels("assets/startup/language/en_US.txt"), setLabels) << "the two copies are the same file";
    // Labels are matched letter for letter. An entry such as
    // "commom.questions.logout_table_active" has to stand in the language file with just that
    // spelling, and tidying it on one side alone breaks the match.
    for (const char* pszLabel : CODE_LABELS) {
        EXPECT_EQ(setLabels.count(pszLabel), 1u) << pszLabel;
    }
    for (const char* pszFile : DEFINITIONS) {
        const CKtvObject definition = CBundleDefinitions::Load(pszFile);
        for (const char* pszLayout : LAYOUT_KEYS) {
            CBundleDefinitions::ForEachObject(CBundleDefinitions::Value(definition, pszLayout), [&](const CKtvVariant& o,
                                                                                const std::string& strPath) {
                // A text and a tooltip are the two places where a layout object refers to a label.
                // An object with neither is passed over; one with a key whose label is unknown
                // fails with the path of the object.
                for (const char* pszKey : {"langid_text", "langid_tooltip"}) {
                    if (o.KeyExists(pszKey)) {
                        EXPECT_EQ(setLabels.count(CBundleDefinitions::Text(o, pszKey)), 1u)
                            << pszFile << " " << strPath << ": " << CBundleDefinitions::Text(o, pszKey);
                    }
                }
            });
        }
    }
}

// Stage lookups find the first live object of an id one way and the last another, so the layouts of one stage
// (one layout key of a definition file) must not repeat an id.
TEST(BundleLint, EveryIdIsUniqueOnItsStage)
{
    // The scope of uniqueness is one layout key of one file. The same id may occur again under
    // another key or in another file, as "appFullScreenMsgBox" does in the start-up's "layout" and
    // in the lobby's "stageModalLandscape".
    for (const char* pszFile : DEFINITIONS) {
        const CKtvObject definition = CBundleDefinitions::Load(pszFile);
        for (const char* pszLayout : LAYOUT_KEYS) {
            // Made anew for each layout key, which is what limits the check to one stage. It keeps
            // the path of the first object with an id, so a failure can name both places.
            std::map<std::string, std::string> mapFirstPath;
            CBundleDefinitions::ForEachObject(CBundleDefinitions::Value(definition, pszLayout), [&](const CKtvVariant& o,
                                                                                const std::string& strPath) {
                const std::string strId = CBundleDefinitions::Text(o, "id");
                // Objects without an id cannot be found by one, so any number of them may share a
                // stage.
                if (strId.empty())
                    return;
                // emplace leaves an existing entry alone and returns it with bNew false. A third
                // object with the same id is therefore also reported against the first one, since
                // the stored path has not been replaced.
                const auto [it, bNew] = mapFirstPath.emplace(strId, strPath);
                EXPECT_TRUE(bNew) << pszFile << " " << pszLayout << ": id \"" << strId << "\" at " << it->second
                                  << " and " << strPath;
            });
        }
    }
}


// Each row names a definition file, a layout key, an id and the type expected there. Rows cover
// keys beyond LAYOUT_KEYS as well, such as the dashboard tiles and the ticket pages, so for those
// this is a check on objects that the general layout tests do not walk.
TEST(BundleLint, TheObjectsTheCodeFindsByIdExistWithTheirTypes)
{
    // One row of the table. The type is the definition's own type name, except for "container",
    // which is no type of its own and is resolved to a group of types in the loop below.
    struct SObject {
        const char* pszFile;
        const char* pszKey;
        const char* pszId;
        const char* pszType;
    };
    // Rows belong to lookups by id in the client's code, so renaming an object in a layout or in
    // the code needs a change here too. Numbered objects are sometimes listed in full, like the
    // identity selector's entries 0 to 3, and sometimes by a few of their numbers, like the
    // dashboard's tile areas 1 and 6.
    const SObject objects[] = {
        {STARTUP, "layout_startup", "splashLogo", "image"},
        {STARTUP, "layout", "appLoadingScreen", "framelayout"},
        {STARTUP, "layout", "appLoadingScreenIdleLogo", "tweenanimation"},
        {STARTUP, "layout", "appLoadingScreenIdleLogo2", "tweenanimation"},
        {STARTUP, "layout", "appLoadingScreenProgressContainer", "container"},
        {STARTUP, "layout", "appLoadingScreenProgressValueText", "text"},
        {STARTUP, "layout", "appLoadingScreenProgressDescriptionText", "text"},
        {STARTUP, "layout", "appLoadingScreenProgressBar", "progressbar"},
        {STARTUP, "layout", "appFullScreenMsgBox", "framelayout"},
        {LOBBY, "layout", "lobbyTopBarVersionText", "text"},
        {LOBBY, "layout", "lobbyMainMenuButton", "button"},
        {LOBBY, "layout", "lobbyTopbarLogotypeContainer", "container"},
        {LOBBY, "layout", "genericClockControl", "text"},
        {LOBBY, "layout", "lobbyMainSDIContainer", "container"},
        {LOBBY, "layout", "lobbyMainSDIContainerMainMenuContainer", "container"},
        {LOBBY, "layout", "lobbyMainSDIContainerMainMenu", "pagerstrip"},
        {LOBBY, "layout", "lobbyMainSDIContainerPageView", "container"},
        {LOBBY, "layout", "lobbyBottomBarButtonsContainer", "container"},
        {LOBBY, "layout", "lobbyOpenPromotionsButton", "framelayout"},
        {LOBBY, "layout", "lobbyOpenPromotionsButtonImage", "image"},
        {LOBBY, "layout", "lobbyOpenPromotionsButtonAttentionIndicator", "image"},
        {LOBBY, "layout", "lobbyOpenDashboardViewButtonImage", "image"},
        {LOBBY, "layout", "lobbyOpenEmbeddedMenuButtonImage", "image"},
        {LOBBY, "layout", "lobbyOpenSettingsButtonImage", "image"},
        {LOBBY, "layout", "lobbyOpenMailboxButton", "button"},
        {LOBBY, "layout", "lobbyOpenMailboxUnreadMailText", "text"},
        {LOBBY, "layout", "lobbyNewFeatureInfoBalloonTextInfo", "text"},
        {LOBBY, "layout", "lobbyBottomBarContextMenuContainer", "framelayout"},
        {LOBBY, "layout", "lobbyBottomBarEmbeddedContextMenuContainer", "framelayout"},
        {LOBBY, "stageModalLandscape", "lobbyMainSlideMenuContainer", "framelayout"},
        {LOBBY, "layout", "lobbyOwnBannersCarouselContainer", "container"},
        {LOBBY, "layout", "lobbyPromoBannersCarouselContainer", "container"},
        {LOBBY, "layout", "lobbyPromoBannersCarouselContainerPageSwitch", "pageswitch"},
        {LOBBY, "layout", "lobbyPromoBannersCarouselContainerPageIndicator", "pageindicator"},
        {LOBBY, "lobbyBannerStaticPageLandscape", "lobbyBannerStaticPage", "container"},
        {LOBBY, "lobbyBannerStaticPageLandscape", "lobbyBannerStaticPageImageBackground", "image"},
        {LOBBY, "lobbyBannerBOPageLandscape", "lobbyBannerBOPage", "container"},
        {LOBBY, "lobbyBannerBOPageLandscape", "lobbyBannerBOPageImageBackground", "image"},
        {LOBBY, "lobbyBannerBOPageLandscape", "lobbyBannerBOPageTextTitle", "text"},
        {LOBBY, "lobbyBannerBOPageLandscape", "lobbyBannerBOPageTextDescription", "text"},
        {LOBBY, "lobbyBannerBOPageLandscape", "lobbyBannerBOPageTextTermsConditions", "text"},
        {LOBBY, "layoutLoginWebView", "lobbyWebLoginUIContainer", "container"},
        {LOBBY, "layoutLoginWebView", "lobbyWebLoginUIPlaceholder", "container"},
        {LOBBY, "stageModalLandscape", "disconnectedIndicator", "container"},
        {LOBBY, "stageModalLandscape", "disconnectedIndicatorTextMessage", "text"},
        {LOBBY, "stageModalLandscape", "disconnectedIndicatorTextAttemptsLeft", "text"},
        {LOBBY, "stageModalLandscape", "disconnectedIndicatorGenericAnimation", "tweenanimation"},
        {LOBBY, "stageModalLandscape", "appAboutPopup", "framelayout"},
        {LOBBY, "stageModalLandscape", "appAboutPopupButtonClose", "button"},
        {LOBBY, "stageModalLandscape", "appAboutPopupOuterQuad", "quad"},
        {LOBBY, "stageModalLandscape", "appAboutPopupTextVersion", "text"},
        {LOBBY, "stageModalLandscape", "appAboutPopupContainerGloox", "container"},
        {LOBBY, "stageModalLandscape", "appAboutPopupContainerStrophe", "container"},
        {LOBBY, "stageModalLandscape", "appAboutPopupContainerCEF", "container"},
        {LOBBY, "stageModalLandscape", "appAboutPopupContainerEMS", "container"},
        {LOBBY, "stageModalLandscape", "appAboutPopupLinkCEFLicense", "button"},
        {LOBBY, "stageModalLandscape", "appAboutPopupLinkEMSLicense", "button"},
        {LOBBY, "stageModalLandscape", "appAboutPopupLinkOpenSSLLicense", "button"},
        {LOBBY, "stageModalLandscape", "loginInProgressPopup", "framelayout"},
        {LOBBY, "stageModalLandscape", "appFullScreenMsgBox", "framelayout"},
        {LOBBY, "stageModalLandscape", "lobbyFullAreaViewsContainer", "framelayout"},
        {LOBBY, "lobbyDashboardViewLandscape", "lobbyDashboardView", "framelayout"},
        {LOBBY, "lobbyDashboardViewLandscape", "lobbyDashboardViewButtonClose", "button"},
        {LOBBY, "lobbyDashboardViewLandscape", "lobbyDashboardViewTileAreaContainer1", "framelayout"},
        {LOBBY, "lobbyDashboardViewLandscape", "lobbyDashboardViewTileAreaContainer6", "framelayout"},
        {LOBBY, "lobbyDashboardViewPortrait", "lobbyDashboardViewTileAreaContainer6", "framelayout"},
        {LOBBY, "lobbyDashboardWidgetBonusShopLandscape", "lobbyDashboardWidgetBonusShopTextBonusPoints", "text"},
        {LOBBY, "lobbyDashboardWidgetLastPlayedCashLandscape", "lobbyDashboardWidgetLastPlayedCashTextGameName", "text"},
        {LOBBY, "lobbyDashboardWidgetLastPlayedCashLandscape", "lobbyDashboardWidgetLastPlayedCashTextBuyInValue", "text"},
        {LOBBY, "lobbyDashboardWidgetLastPlayedCashLandscape", "lobbyDashboardWidgetLastPlayedCashTextPlayersCount", "text"},
        {LOBBY, "lobbyDashboardWidgetLastPlayedZentrixLandscape", "lobbyDashboardWidgetLastPlayedZentrixTextBuyInValue", "text"},
        {LOBBY, "lobbyDashboardWidgetLastPlayedZentrixLandscape", "lobbyDashboardWidgetLastPlayedZentrixAccent", "quad"},
        {LOBBY, "lobbyDashboardWidgetCashTicketsLandscape", "lobbyDashboardWidgetCashTicketsContainerTicketLayout", "framelayout"},
        {LOBBY, "lobbyDashboardWidgetCashTicketsLandscape", "lobbyDashboardWidgetCashTicketsTextName", "text"},
        {LOBBY, "lobbyDashboardWidgetCashTicketsLandscape", "lobbyDashboardWidgetCashTicketsTextAmount", "text"},
        {LOBBY, "lobbyDashboardWidgetCashTicketsLandscape", "lobbyDashboardWidgetCashTicketsTextExpiresLabel", "text"},
        {LOBBY, "lobbyDashboardWidgetCashTicketsLandscape", "lobbyDashboardWidgetCashTicketsTextExpires", "text"},
        {LOBBY, "lobbyDashboardWidgetCashTicketsLandscape", "lobbyDashboardWidgetCashTicketsTextFlopsLeft", "text"},
        {LOBBY, "lobbyDashboardWidgetScheduleLandscape", "lobbyDashboardWidgetScheduleTextMTTStartDay", "text"},
        {LOBBY, "lobbyDashboardWidgetScheduleLandscape", "lobbyDashboardWidgetScheduleRecordContainer2", "framelayout"},
        {LOBBY, "lobbyDashboardWidgetIdentityLandscape", "lobbyDashboardWidgetIdentityAvatar2", "ktvpokeravatar"},
        {LOBBY, "lobbyDashboardWidgetCommunityPortrait", "lobbyDashboardWidgetCommunity", "framelayout"},
        {LOBBY, "lobbyDashboardWidgetLoyaltyLandscape", "lobbyDashboardWidgetLoyaltyContainerProgress", "framelayout"},
        {LOBBY, "lobbyDashboardWidgetLoyaltyLandscape", "lobbyDashboardWidgetLoyaltyCurrentProgressBar", "quad"},
        {LOBBY, "lobbyDashboardWidgetLoyaltyLandscape", "lobbyDashboardWidgetLoyaltyContainerCurrentPointsProgressIndicator", "framelayout"},
        {LOBBY, "lobbyDashboardWidgetLoyaltyLandscape", "lobbyDashboardWidgetLoyaltyCurrentPointsProgressIndicator", "quad"},
        {LOBBY, "lobbyDashboardWidgetLoyaltyLandscape", "lobbyDashboardWidgetLoyaltyTextCurrentLevelPoints", "text"},
        {LOBBY, "lobbyDashboardWidgetLoyaltyLandscape", "lobbyDashboardWidgetLoyaltyTextNextLevelPoints", "text"},
        {LOBBY, "lobbyDashboardWidgetLoyaltyLandscape", "lobbyDashboardWidgetLoyaltyTextCurrentPointsValue", "text"},
        {LOBBY, "lobbyDashboardWidgetLoyaltyLandscape", "lobbyDashboardWidgetLoyaltyTextPointsToNextLevelInfo", "text"},
        {LOBBY, "lobbyDashboardWidgetLoyaltyLandscape", "lobbyDashboardWidgetLoyaltyTextPointsToNextLevelInfoPrizes", "text"},
        {LOBBY, "lobbyDashboardWidgetLoyaltyLandscape", "lobbyDashboardWidgetLoyaltyStepPrizeContainer0", "framelayout"},
        {LOBBY, "lobbyDashboardWidgetLoyaltyLandscape", "lobbyDashboardWidgetLoyaltyStepPrizeContainer3", "framelayout"},
        {LOBBY, "lobbyDashboardWidgetLoyaltyLandscape", "lobbyDashboardWidgetLoyaltyWidgetCurrentLevel", "framelayout"},
        {LOBBY, "lobbyDashboardWidgetLoyaltyLandscape", "lobbyDashboardWidgetLoyaltyWidgetNextLevel", "framelayout"},
        {LOBBY, "lobbyDashboardWidgetLoyaltyLandscape", "lobbyDashboardWidgetLoyaltyWidgetCurrentLevelTextLoyaltyLevel", "text"},
        {LOBBY, "lobbyDashboardWidgetGameLabLandscape", "lobbyDashboardWidgetGameLabTextCurrentLoyaltyLevel", "text"},
        {LOBBY, "lobbyDashboardWidgetGameLabLandscape", "lobbyDashboardWidgetGameLabTextCurrentProgressLevel", "text"},
        {LOBBY, "lobbyDashboardWidgetGameLabLandscape", "lobbyDashboardWidgetGameLabTextNextProgressLevel", "text"},
        {LOBBY, "lobbyDashboardWidgetGameLabLandscape", "lobbyDashboardWidgetGameLabProgressToNextLevel", "quad"},
        {LOBBY, "lobbyDashboardWidgetPlaythroughBonusLandscape", "lobbyDashboardWidgetPlaythroughBonusContainerActiveBonus", "framelayout"},
        {LOBBY, "lobbyDashboardWidgetPlaythroughBonusLandscape", "lobbyDashboardWidgetPlaythroughBonusTextExpires", "text"},
        {LOBBY, "lobbyDashboardWidgetPlaythroughBonusLandscape", "lobbyDashboardWidgetPlaythroughBonusStepItems", "framelayout"},
        {LOBBY, "lobbyDashboardWidgetPlaythroughBonusLandscape", "lobbyDashboardWidgetPlaythroughBonusTextTotalReward", "text"},
        {LOBBY, "lobbyDashboardWidgetPlaythroughBonusLandscape", "lobbyDashboardWidgetPlaythroughBonusTextCompletedSteps", "text"},
        {LOBBY, "lobbyDashboardWidgetPlaythroughBonusLandscape", "lobbyDashboardWidgetPlaythroughBonusTextTotalSteps", "text"},
        {LOBBY, "lobbyDashboardWidgetLeaderboardLandscape", "lobbyDashboardWidgetLeaderboardOptInContentContainer", "text"},
        {LOBBY, "lobbyDashboardWidgetLeaderboardLandscape", "lobbyDashboardWidgetLeaderboardLBRecordContainer2", "framelayout"},
        {LOBBY, "lobbyDashboardWidgetBannerLandscape", "lobbyDashboardWidgetBannerCarouselContainer", "framelayout"},
        {LOBBY, "lobbyDashboardWidgetBannerLandscape", "lobbyDashboardWidgetBannerCarouselContainerPageSwitch",
         "pageswitch"},
        {LOBBY, "lobbyDashboardWidgetBannerLandscape", "lobbyDashboardWidgetBannerCarouselContainerPageIndicator",
         "pageindicator"},
        {LOBBY, "lobbyDashboardBannerStaticPageLandscape", "lobbyDashboardBannerStaticPageImageBackground", "image"},
        {LOBBY, "lobbyDashboardWidgetLoyaltyPortrait", "lobbyDashboardWidgetLoyalty", "framelayout"},
        {LOBBY, "defLobbyFirstLoginViewLandscape", "lobbyFirstLoginView", "framelayout"},
        {LOBBY, "defLobbyFirstLoginViewLandscape", "lobbyFirstLoginViewNormalWelcomeText", "text"},
        {LOBBY, "defLobbyFirstLoginViewLandscape", "lobbyFirstLoginViewErroInfoContainer", "container"},
        {LOBBY, "defLobbyFirstLoginViewLandscape", "lobbyFirstLoginViewErrorText", "text"},
        {LOBBY, "defLobbyFirstLoginViewLandscape", "lobbyFirstLoginViewAliasSuggestionContainer", "container"},
        {LOBBY, "defLobbyFirstLoginViewLandscape", "lobbyFirstLoginViewAvatar", "ktvpokeravatar"},
        {LOBBY, "defLobbyFirstLoginViewLandscape", "lobbyFirstLoginViewAliasInput", "editbox"},
        {LOBBY, "defLobbyFirstLoginViewLandscape", "lobbyFirstLoginViewSubmitButton", "button"},
        {LOBBY, "defLobbyFirstLoginViewLandscape", "lobbyFirstLoginViewAliasSuggestionItemContainer4", "container"},
        {LOBBY, "defLobbyFirstLoginViewLandscape", "lobbyFirstLoginViewAliasSuggestionItemTouchContainer4",
         "container"},
        {LOBBY, "defLobbyFirstLoginViewLandscape", "lobbyFirstLoginViewAliasSuggestionItemText4", "text"},
        {LOBBY, "defLobbyFirstLoginViewPortrait", "lobbyFirstLoginView", "framelayout"},
        {LOBBY, "stageModalLandscape", "identityQuickSelector", "container"},
        {LOBBY, "stageModalLandscape", "identityQuickSelectorCurrentIdentityContainer", "container"},
        {LOBBY, "stageModalLandscape", "identityQuickSelectorCurrentAvatar", "ktvpokeravatar"},
        {LOBBY, "stageModalLandscape", "identityQuickSelectorCurrentAlias", "text"},
        {LOBBY, "stageModalLandscape", "identityQuickSelectorCurrentIdentityOpenedIndicator", "image"},
        {LOBBY, "stageModalLandscape", "identityQuickSelectorCurrentIdentityContainerExtraTouchContainer", "container"},
        {LOBBY, "stageModalLandscape", "identityQuickSelectorCurrentIdentityEditButton", "button"},
        {LOBBY, "stageModalLandscape", "identityQuickSelectorCurrentIdentityAliasHilghlight", "quad"},
        {LOBBY, "stageModalLandscape", "identityQuickSelectorPopup", "container"},
        {LOBBY, "stageModalLandscape", "identityQuickSelectorPopupAnimationCover", "quad"},
        {LOBBY, "stageModalLandscape", "identityQuickSelectorIdentityContainer0", "container"},
        {LOBBY, "stageModalLandscape", "identityQuickSelectorIdentityAvatar0", "ktvpokeravatar"},
        {LOBBY, "stageModalLandscape", "identityQuickSelectorIdentityAddButton0", "container"},
        {LOBBY, "stageModalLandscape", "identityQuickSelectorIdentityAlias0", "text"},
        {LOBBY, "stageModalLandscape", "identityQuickSelectorIdentityEditButton0", "button"},
        {LOBBY, "stageModalLandscape", "identityQuickSelectorIdentityContainer1", "container"},
        {LOBBY, "stageModalLandscape", "identityQuickSelectorIdentityAvatar1", "ktvpokeravatar"},
        {LOBBY, "stageModalLandscape", "identityQuickSelectorIdentityAddButton1", "container"},
        {LOBBY, "stageModalLandscape", "identityQuickSelectorIdentityAlias1", "text"},
        {LOBBY, "stageModalLandscape", "identityQuickSelectorIdentityEditButton1", "button"},
        {LOBBY, "stageModalLandscape", "identityQuickSelectorIdentityContainer2", "container"},
        {LOBBY, "stageModalLandscape", "identityQuickSelectorIdentityAvatar2", "ktvpokeravatar"},
        {LOBBY, "stageModalLandscape", "identityQuickSelectorIdentityAddButton2", "container"},
        {LOBBY, "stageModalLandscape", "identityQuickSelectorIdentityAlias2", "text"},
        {LOBBY, "stageModalLandscape", "identityQuickSelectorIdentityEditButton2", "button"},
        {LOBBY, "stageModalLandscape", "identityQuickSelectorIdentityContainer3", "container"},
        {LOBBY, "stageModalLandscape", "identityQuickSelectorIdentityAvatar3", "ktvpokeravatar"},
        {LOBBY, "stageModalLandscape", "identityQuickSelectorIdentityAddButton3", "container"},
        {LOBBY, "stageModalLandscape", "identityQuickSelectorIdentityAlias3", "text"},
        {LOBBY, "stageModalLandscape", "identityQuickSelectorIdentityEditButton3", "button"},
        {LOBBY, "lobbyIdentityCreateViewLandscape", "lobbyIdentityCreateView", "framelayout"},
        {LOBBY, "lobbyIdentityCreateViewLandscape", "lobbyIdentityCreateViewAvatar", "ktvpokeravatar"},
        {LOBBY, "lobbyIdentityCreateViewLandscape", "lobbyIdentityCreateViewAliasInput", "editbox"},
        {LOBBY, "lobbyIdentityCreateViewLandscape", "lobbyIdentityCreateViewButtonClearAliasInput", "button"},
        {LOBBY, "lobbyIdentityCreateViewLandscape", "lobbyIdentityCreateViewButtonSubmit", "button"},
        {LOBBY, "lobbyIdentityCreateViewLandscape", "lobbyIdentityCreateViewButtonCancel", "button"},
        {LOBBY, "lobbyIdentityCreateViewLandscape", "lobbyIdentityCreateViewButtonClose", "button"},
        {LOBBY, "lobbyIdentityCreateViewLandscape", "lobbyIdentityCreateViewButtonShuffle", "button"},
        {LOBBY, "lobbyIdentityCreateViewLandscape", "lobbyIdentityCreateViewSelectedAvatarContainer", "container"},
        {LOBBY, "lobbyIdentityCreateViewLandscape", "lobbyIdentityCreateViewAvatarsList", "listview"},
        {LOBBY, "lobbyIdentityCreateViewLandscape", "lobbyIdentityCreateViewInfoContainer", "container"},
        {LOBBY, "lobbyIdentityCreateViewLandscape", "lobbyIdentityCreateViewInfoText", "text"},
        {LOBBY, "lobbyIdentityCreateViewLandscape", "lobbyIdentityCreateViewAliasSuggestionContainer", "container"},
        {LOBBY, "lobbyIdentityCreateViewLandscape", "lobbyIdentityCreateViewAliasSuggestionItemContainer0", "container"},
        {LOBBY, "lobbyIdentityCreateViewLandscape", "lobbyIdentityCreateViewAliasSuggestionItemTouchContainer0", "container"},
        {LOBBY, "lobbyIdentityCreateViewLandscape", "lobbyIdentityCreateViewAliasSuggestionItemText0", "text"},
        {LOBBY, "lobbyIdentityCreateViewLandscape", "lobbyIdentityCreateViewAliasSuggestionItemContainer1", "container"},
        {LOBBY, "lobbyIdentityCreateViewLandscape", "lobbyIdentityCreateViewAliasSuggestionItemTouchContainer1", "container"},
        {LOBBY, "lobbyIdentityCreateViewLandscape", "lobbyIdentityCreateViewAliasSuggestionItemText1", "text"},
        {LOBBY, "lobbyIdentityCreateViewLandscape", "lobbyIdentityCreateViewAliasSuggestionItemContainer2", "container"},
        {LOBBY, "lobbyIdentityCreateViewLandscape", "lobbyIdentityCreateViewAliasSuggestionItemTouchContainer2", "container"},
        {LOBBY, "lobbyIdentityCreateViewLandscape", "lobbyIdentityCreateViewAliasSuggestionItemText2", "text"},
        {LOBBY, "lobbyIdentityCreateViewLandscape", "lobbyIdentityCreateViewAliasSuggestionItemContainer3", "container"},
        {LOBBY, "lobbyIdentityCreateViewLandscape", "lobbyIdentityCreateViewAliasSuggestionItemTouchContainer3", "container"},
        {LOBBY, "lobbyIdentityCreateViewLandscape", "lobbyIdentityCreateViewAliasSuggestionItemText3", "text"},
        {LOBBY, "lobbyIdentityCreateViewLandscape", "lobbyIdentityCreateViewAliasSuggestionItemContainer4", "container"},
        {LOBBY, "lobbyIdentityCreateViewLandscape", "lobbyIdentityCreateViewAliasSuggestionItemTouchContainer4", "container"},
        {LOBBY, "lobbyIdentityCreateViewLandscape", "lobbyIdentityCreateViewAliasSuggestionItemText4", "text"},
        {LOBBY, "lobbyIdentityCreateViewPortrait", "lobbyIdentityCreateView", "framelayout"},
        {LOBBY, "layout", "lobbyBalanceWidget", "container"},
        {LOBBY, "layout", "lobbyBalanceWidgetBalanceText", "text"},
        {LOBBY, "layout", "lobbyBalanceWidgetHiddenIndicator", "text"},
        {LOBBY, "layout", "lobbyBalanceWidgetOpenedIndicator", "image"},
        {LOBBY, "stageModalLandscape", "lobbyBalanceWidgetPopup", "container"},
        {LOBBY, "stageModalLandscape", "lobbyBalanceWidgetPopupHeaderContainer", "container"},
        {LOBBY, "stageModalLandscape", "lobbyBalanceWidgetPopupBalanceText", "text"},
        {LOBBY, "stageModalLandscape", "lobbyBalanceWidgetPopupBalanceVisibilityContainer", "container"},
        {LOBBY, "stageModalLandscape", "lobbyBalanceWidgetPopupShowBalanceButton", "text"},
        {LOBBY, "stageModalLandscape", "lobbyBalanceWidgetPopupBalanceVisibleIndicator", "image"},
        {LOBBY, "stageModalLandscape", "lobbyBalanceWidgetPopupBalanceHiddenIndicator", "image"},
        {LOBBY, "stageModalLandscape", "lobbyBalanceWidgetPopupRestrictedBalanceContainer", "container"},
        {LOBBY, "stageModalLandscape", "lobbyBalanceWidgetPopupRestrictedBalanceLabel", "text"},
        {LOBBY, "stageModalLandscape", "lobbyBalanceWidgetPopupRestrictedBalanceValueText", "text"},
        {LOBBY, "stageModalLandscape", "lobbyBalanceWidgetPopupMoneyInPlayContainer", "container"},
        {LOBBY, "stageModalLandscape", "lobbyBalanceWidgetPopupMoneyInPlayText", "text"},
        {LOBBY, "stageModalLandscape", "lobbyBalanceWidgetPopupCashTicketsContainer", "container"},
        {LOBBY, "stageModalLandscape", "lobbyBalanceWidgetPopupCashTicketsBalanceLabel", "text"},
        {LOBBY, "stageModalLandscape", "lobbyBalanceWidgetPopupCashTicketsBalanceValueText", "text"},
        {LOBBY, "stageModalLandscape", "lobbyBalanceWidgetPopupTournamentTicketsContainer", "container"},
        {LOBBY, "stageModalLandscape", "lobbyBalanceWidgetPopupTournamentTicketsBalanceLabel", "text"},
        {LOBBY, "stageModalLandscape", "lobbyBalanceWidgetPopupTournamentTicketsBalanceValueText", "text"},
        {LOBBY, "stageModalLandscape", "lobbyBalanceWidgetPopupButtonsContainer", "container"},
        {LOBBY, "stageModalLandscape", "lobbyBalanceWidgetPopupButtonDeposit", "button"},
        {LOBBY, "stageModalLandscape", "lobbyBalanceWidgetPopupButtonWithdraw", "button"},
        {LOBBY, "stageModalLandscape", "lobbyBalanceWidgetPopupButtonSetLimits", "button"},
        {LOBBY, "stageModalLandscape", "sngBuyInPopupPaymentMethodTicketButton", "checkbox2"},
        {LOBBY, "stageModalLandscape", "appCustomRatingView", "container"},
        {LOBBY, "stageModalLandscape", "appCustomRatingViewText", "text"},
        {LOBBY, "stageModalLandscape", "appCustomRatingViewRatingValuesContainer", "container"},
        {LOBBY, "stageModalLandscape", "appCustomRatingViewRatingButton0", "button"},
        {LOBBY, "stageModalLandscape", "appCustomRatingViewRatingButton1", "button"},
        {LOBBY, "stageModalLandscape", "appCustomRatingViewRatingButton2", "button"},
        {LOBBY, "stageModalLandscape", "appCustomRatingViewRatingButton3", "button"},
        {LOBBY, "stageModalLandscape", "appCustomRatingViewRatingButton4", "button"},
        {LOBBY, "stageModalLandscape", "appCustomRatingViewButtonNo", "button"},
        {LOBBY, "stageModalLandscape", "appCustomRatingViewButtonYes", "button"},
        {LOBBY, "stageModalLandscape", "bonusShopBuyBundlePopup", "container"},
        {LOBBY, "stageModalLandscape", "bonusShopBuyBundlePopupOuterTouchArea", "quad"},
        {LOBBY, "stageModalLandscape", "bonusShopBuyBundlePopupSliderContainer", "container"},
        {LOBBY, "stageModalLandscape", "bonusShopBuyBundlePopupSlider", "slider"},
        {LOBBY, "stageModalLandscape", "bonusShopBuyBundlePopupTextMinCounterValue", "text"},
        {LOBBY, "stageModalLandscape", "bonusShopBuyBundlePopupTextMaxCounterValue", "text"},
        {LOBBY, "stageModalLandscape", "bonusShopBuyBundlePopupTextPurchaseValue", "text"},
        {LOBBY, "stageModalLandscape", "bonusShopBuyBundlePopupTextDescription", "text"},
        {LOBBY, "stageModalLandscape", "bonusShopBuyBundlePopupTextCashGameStaticDesc", "text"},
        {LOBBY, "stageModalLandscape", "bonusShopBuyBundlePopupButtonSubmit", "button"},
        {LOBBY, "stageModalLandscape", "bonusShopBuyBundlePopupButtonCancel", "button"},
        // The tickets view.
        {LOBBY, "lobbyPlaythroughBonusPageLandscape", "lobbyPlaythroughBonusPage", "framelayout"},
        {LOBBY, "lobbyPlaythroughBonusPageLandscape", "lobbyPlaythroughBonusPageButtonClose", "button"},
        {LOBBY, "lobbyPlaythroughBonusPageLandscape", "lobbyPlaythroughBonusPageContainerActiveBonus", "framelayout"},
        {LOBBY, "lobbyPlaythroughBonusPageLandscape", "lobbyPlaythroughBonusPageContainerNoActiveBonus", "text"},
        {LOBBY, "lobbyPlaythroughBonusPageLandscape", "lobbyPlaythroughBonusPageContainerUpcomingBonuses", "framelayout"},
        {LOBBY, "lobbyPlaythroughBonusPageLandscape", "lobbyPlaythroughBonusPageTextInfoChallenges", "text"},
        {LOBBY, "lobbyPlaythroughBonusPageLandscape", "lobbyPlaythroughBonusPageTextInfoLoyalty", "text"},
        {LOBBY, "lobbyPlaythroughBonusPageLandscape", "lobbyPlaythroughBonusPageTextExpires", "text"},
        {LOBBY, "lobbyPlaythroughBonusPageLandscape", "lobbyPlaythroughBonusPageTextTotalReward", "text"},
        {LOBBY, "lobbyPlaythroughBonusPageLandscape", "lobbyPlaythroughBonusPageTextTotalSteps", "text"},
        {LOBBY, "lobbyPlaythroughBonusPageLandscape", "lobbyPlaythroughBonusPageTextFinishedSteps", "text"},
        {LOBBY, "lobbyPlaythroughBonusPageLandscape", "lobbyPlaythroughBonusPageTextRewardUnlockedAvailable", "text"},
        {LOBBY, "lobbyPlaythroughBonusPageLandscape", "lobbyPlaythroughBonusPageButtonCancelBonus", "button"},
        {LOBBY, "lobbyPlaythroughBonusPageLandscape", "lobbyPlaythroughBonusPageTextUpcomingBonus0", "text"},
        {LOBBY, "lobbyPlaythroughBonusPageLandscape", "lobbyPlaythroughBonusPageStepsList", "pagerstrip"},
        {LOBBY, "lobbyPlaythroughBonusPageLandscape", "lobbyPlaythroughBonusPageTextInfoChallenges2", "text"},
        {LOBBY, "lobbyPlaythroughBonusPageLandscape", "lobbyPlaythroughBonusPageTextInfoLoyalty2", "text"},
        {LOBBY, "lobbyCashGamesTicketsPageLandscape", "lobbyCashGamesTicketsPageTicketsListView", "listview"},
        {LOBBY, "lobbyCashGamesTicketsPageLandscape", "lobbyCashGamesTicketsPageTextNoTickets", "text"},
        {LOBBY, "lobbyCashGamesTicketsPageLandscape", "lobbyCashGamesTicketDetailsView", "framelayout"},
        {LOBBY, "lobbyCombinedPromoViewLandscape", "combinedPromoView", "framelayout"},
        {LOBBY, "lobbyCombinedPromoViewLandscape", "combinedPromoViewOuterQuad", "quad"},
        {LOBBY, "lobbyCombinedPromoViewLandscape", "combinedPromoViewButtonClose", "button"},
        {LOBBY, "lobbyCombinedPromoViewLandscape", "combinedPromoViewTabCtrl", "promoviewtabctrl"},
        {LOBBY, "lobbyCombinedPromoViewLandscape", "combinedPromoViewPromotionTitleText", "text"},
        {LOBBY, "lobbyCombinedPromoViewLandscape", "combinedPromoViewPromotionSubTitleText", "text"},
        {LOBBY, "lobbyCombinedPromoViewLandscape", "combinedPromoViewExcludedFromPromotionsText", "text"},
        {LOBBY, "lobbyCombinedPromoViewLandscape", "combinedPromoViewContainerPagesLayout", "framelayout"},
        {LOBBY, "lobbyCombinedPromoViewLandscape", "combinedPromoViewBannerImage", "image"},
        {LOBBY, "lobbyCombinedPromoViewLandscape", "combinedPromoViewPageIndicator", "pageindicator"},
        {LOBBY, "lobbyCombinedPromoViewLandscape", "combinedPromoViewProgressPageIndicator", "progresspageindicator"},
        {LOBBY, "lobbyCombinedPromoViewLandscape", "combinedPromoViewPagesContainer", "framelayout"},
        {LOBBY, "lobbyCombinedPromoViewLandscape", "combinedPromoViewButtonOptIn", "button"},
        {LOBBY, "defPrizeDropPromoViewLandscape", "prizeDropPromoViewItem0", "framelayout"},
        {LOBBY, "defPrizeDropPromoViewLandscape", "prizeDropPromoViewItem4", "framelayout"},
        {LOBBY, "defPrizeDropPromoViewLandscape", "prizeDropPromoViewTextExpiredValue", "text"},
        {LOBBY, "defPrizeDropPromoViewLandscape", "prizeDropPromoViewReadMoreLayout", "framelayout"},
        {LOBBY, "lobbyTicketsViewLandscape", "lobbyTicketsView", "framelayout"},
        {LOBBY, "lobbyTicketsViewLandscape", "lobbyTicketsViewContainerViewHeader", "framelayout"},
        {LOBBY, "lobbyTicketsViewLandscape", "lobbyTicketsViewButtonClose", "button"},
        {LOBBY, "lobbyTicketsViewLandscape", "lobbyTicketsViewFilterList", "listview"},
        {LOBBY, "lobbyTicketsViewLandscape", "lobbyTicketsViewContainerViews", "framelayout"},
        {LOBBY, "lobbyTicketsViewLandscape", "lobbyTicketsViewButtonFilterCategorySelector", "framelayout"},
        {LOBBY, "lobbyTicketsViewLandscape", "lobbyTicketsViewTextFilterCategorySelector", "text"},
        {LOBBY, "lobbyTicketsViewLandscape", "lobbyTicketsViewButtonFilterGameSubTypeSelector", "framelayout"},
        {LOBBY, "lobbyTicketsViewLandscape", "lobbyTicketsViewTextFilterGameSubTypeSelector", "text"},
        {LOBBY, "lobbyTicketsViewLandscape", "lobbyTicketsViewButtonFilterBuyInSelector", "framelayout"},
        {LOBBY, "lobbyTicketsViewLandscape", "lobbyTicketsViewTextFilterBuyInSelector", "text"},
        {LOBBY, "lobbyTicketsViewLandscape", "ticketsViewFilterSelectorPopup", "framelayout"},
        {LOBBY, "lobbyTicketsViewLandscape", "ticketsViewFilterSelectorPopupButton0", "framelayout"},
        {LOBBY, "lobbyTicketsViewLandscape", "ticketsViewFilterSelectorPopupButton1", "framelayout"},
        {LOBBY, "lobbyTicketsViewLandscape", "ticketsViewFilterSelectorPopupButton2", "framelayout"},
        {LOBBY, "lobbyTicketsViewLandscape", "ticketsViewFilterSelectorPopupButton3", "framelayout"},
        {LOBBY, "lobbyTicketsViewLandscape", "ticketsViewFilterSelectorPopupButton4", "framelayout"},
        {LOBBY, "lobbyTicketsViewLandscape", "ticketsViewFilterSelectorPopupButton5", "framelayout"},
        // The bonus shop view.
        {LOBBY, "lobbyBonusShopViewLandscape", "lobbyBonusShopView", "framelayout"},
        {LOBBY, "lobbyBonusShopViewLandscape", "lobbyBonusShopViewButtonClose", "button"},
        {LOBBY, "lobbyBonusShopViewLandscape", "lobbyBonusShopViewFilterList", "listview"},
        {LOBBY, "lobbyBonusShopViewLandscape", "lobbyBonusShopViewContainerViews", "framelayout"},
        {LOBBY, "lobbyBonusShopViewLandscape", "lobbyBonusShopViewTextBonusPointsValue", "text"},
        {LOBBY, "lobbyBonusShopViewLandscape", "lobbyBonusShopViewButtonFilterCategorySelector", "framelayout"},
        {LOBBY, "lobbyBonusShopViewLandscape", "lobbyBonusShopViewTextFilterCategorySelector", "text"},
        {LOBBY, "lobbyBonusShopViewLandscape", "lobbyBonusShopViewButtonFilterGameSubTypeSelector", "framelayout"},
        {LOBBY, "lobbyBonusShopViewLandscape", "lobbyBonusShopViewTextFilterGameSubTypeSelector", "text"},
        {LOBBY, "lobbyBonusShopViewLandscape", "lobbyBonusShopViewButtonFilterBuyInSelector", "framelayout"},
        {LOBBY, "lobbyBonusShopViewLandscape", "lobbyBonusShopViewTextFilterBuyInSelector", "text"},
        {LOBBY, "lobbyBonusShopViewLandscape", "bonusShopFilterSelectorPopup", "framelayout"},
        {LOBBY, "lobbyBonusShopViewLandscape", "bonusShopFilterSelectorPopupButton0", "framelayout"},
        {LOBBY, "lobbyBonusShopViewLandscape", "bonusShopFilterSelectorPopupButton1", "framelayout"},
        {LOBBY, "lobbyBonusShopViewLandscape", "bonusShopFilterSelectorPopupButton2", "framelayout"},
        {LOBBY, "lobbyBonusShopViewLandscape", "bonusShopFilterSelectorPopupButton3", "framelayout"},
        {LOBBY, "lobbyBonusShopViewLandscape", "bonusShopFilterSelectorPopupButton4", "framelayout"},
        {LOBBY, "lobbyBonusShopViewLandscape", "bonusShopFilterSelectorPopupButton5", "framelayout"},
        {LOBBY, "lobbyBonusShopViewLandscape", "bonusShopFilterSelectorPopupButton6", "framelayout"},
        {LOBBY, "lobbyBonusShopViewLandscape", "bonusShopFilterSelectorPopupButton7", "framelayout"},
        // The bonus shop's bundle pages.
        {LOBBY, "lobbyCashGamesBundlesPageLandscape", "lobbyCashGamesBundlesPageBundlesListView", "listview"},
        {LOBBY, "lobbyCashVoucherBundlesPageLandscape", "lobbyCashVoucherBundlesPageBundlesListView", "listview"},
        {LOBBY, "lobbyMttBundlesPageLandscape", "lobbyMttBundlesPageBundlesListView", "listview"},
        {LOBBY, "lobbyPlayBonusBundlesPageLandscape", "lobbyPlayBonusBundlesPageBundlesListView", "listview"},
        {LOBBY, "lobbySngBundlesPageLandscape", "lobbySngBundlesPageBundlesListView", "listview"},
        {LOBBY, "lobbyZentrixBundlesPageLandscape", "lobbyZentrixBundlesPageBundlesListView", "listview"},
        {LOBBY, "lobbyCashVoucherBundlesPageLandscape", "lobbyCashVoucherBundlesPageTextBonusPointsValue", "text"},
        {LOBBY, "lobbyCashVoucherBundlesPageLandscape", "lobbyCashVoucherBundlesPageButtonClose", "button"},
        {LOBBY, "lobbyPlayBonusBundlesPageLandscape", "lobbyPlayBonusBundlesPageTextBonusPointsValue", "text"},
        // The calendars: the advent calendar's page and full view, the days-of-promo page.
        {LOBBY, "lobbyCombinedPromoViewLandscape", "daysOfChristmasFullViewPopup", "framelayout"},
        {LOBBY, "lobbyCombinedPromoViewLandscape", "daysOfChristmasFullViewPopupOuterQuad", "quad"},
        {LOBBY, "lobbyCombinedPromoViewLandscape", "daysOfChristmasFullViewPopupButtonClose", "button"},
        {LOBBY, "lobbyCombinedPromoViewLandscape", "daysOfChristmasFullViewPopupItemDayContainer", "linearlayout"},
        {LOBBY, "lobbyCombinedPromoViewLandscape", "daysOfChristmasFullViewPopupContainerWeeklyMissionData", "framelayout"},
        {LOBBY, "lobbyCombinedPromoViewLandscape", "daysOfChristmasFullViewPopupContainerAdditionalMission0", "framelayout"},
        {LOBBY, "defDaysOfChristmasPromoViewLandscape", "daysOfChristmasPromoViewItemDayMission0", "framelayout"},
        {LOBBY, "defDaysOfChristmasPromoViewLandscape", "daysOfChristmasPromoViewTextExpiredValue", "text"},
        {LOBBY, "defDaysOfChristmasPromoViewLandscape", "daysOfChristmasPromoViewContainerWeeklyMission", "framelayout"},
        {LOBBY, "defDaysOfChristmasPromoViewLandscape", "daysOfChristmasPromoViewContainerWeeklyMissionData", "framelayout"},
        {LOBBY, "defDaysOfChristmasPromoViewLandscape", "daysOfChristmasPromoViewContainerAdditionalMission0", "framelayout"},
        {LOBBY, "defDaysOfPromoViewLandscape", "daysOfPromoViewItemDayMission0", "framelayout"},
        {LOBBY, "defDaysOfPromoViewLandscape", "daysOfPromoViewTextExpiredValue", "text"},
        {LOBBY, "defDaysOfPromoViewLandscape", "daysOfPromoViewContainerAdditionalMission0", "framelayout"},
        // The team collector's page (both orientations) and full view.
        {LOBBY, "defTeamCollectorPromoViewLandscape", "teamCollectorPromoViewItem0", "framelayout"},
        {LOBBY, "defTeamCollectorPromoViewLandscape", "teamCollectorPromoViewItem4", "framelayout"},
        {LOBBY, "defTeamCollectorPromoViewLandscape", "teamCollectorPromoViewRewardText", "text"},
        {LOBBY, "defTeamCollectorPromoViewLandscape", "teamCollectorPromoViewDescription", "text"},
        {LOBBY, "defTeamCollectorPromoViewLandscape", "teamCollectorPromoViewTextExpiredValue", "text"},
        {LOBBY, "defTeamCollectorPromoViewLandscape", "teamCollectorPromoViewOpenFullViewButton", "button"},
        {LOBBY, "defTeamCollectorPromoViewPortrait", "teamCollectorPromoViewItem4", "framelayout"},
        {LOBBY, "defTeamCollectorPromoViewPortrait", "teamCollectorPromoViewOpenFullViewButton", "button"},
        {LOBBY, "lobbyCombinedPromoViewLandscape", "teamCollectorFullViewPopup", "framelayout"},
        {LOBBY, "lobbyCombinedPromoViewLandscape", "teamCollectorFullViewPopupOuterQuad", "quad"},
        {LOBBY, "lobbyCombinedPromoViewLandscape", "teamCollectorFullViewPopupButtonClose", "button"},
        {LOBBY, "lobbyCombinedPromoViewLandscape", "teamCollectorFullViewPopupGroup3", "linearlayout"},
        {LOBBY, "lobbyCombinedPromoViewLandscape", "teamCollectorFullViewPopupDescription", "text"},
    };
    // The definition is loaded and the layout looked up for each row, so rows need not be grouped
    // by file or key and can be added in any order.
    for (const SObject& o : objects) {
        // The layout is held in a local for the whole iteration, because the object pointer taken
        // from it on the next line is read until the end of the loop body.
        const CKtvVariant layout = CBundleDefinitions::Value(CBundleDefinitions::Load(o.pszFile), o.pszKey);
        const CKtvVariant* pObject = CBundleDefinitions::FindObject(layout, o.pszId);
        // Fatal, because the type is read through the pointer straight after. The test ends at the
        // first object that is not found, so rows further down go unchecked until that one is put
        // right.
        ASSERT_NE(pObject, nullptr) << o.pszFile << " " << o.pszKey << ": " << o.pszId;
        const std::string strType = CBundleDefinitions::Text(*pObject, "type");
        // A container is any object that holds children: a plain group or a layout.
        if (std::string(o.pszType) == "container") {
            // Code that needs just a parent for children works with any of the three, so a
            // designer may turn a group into a frame or linear layout without breaking the test.
            EXPECT_TRUE(strType == "group" || strType == "framelayout" || strType == "linearlayout") << o.pszId;
        } else {
            // For other rows the type name must match exactly, because code that binds a text,
            // button or list to the object needs that very kind.
            EXPECT_EQ(strType, o.pszType) << o.pszId;
        }
    }
    // The link of the licence that is shipped goes through the links table.
    const CKtvVariant modal = CBundleDefinitions::Value(CBundleDefinitions::Load(LOBBY), "stageModalLandscape");
    // The object's presence and type are in the table above; this looks at what the button
    // carries. Its tag must name the entry "licenseOpenSSL", so the target is found by id and not
    // written into the layout.
    const CKtvVariant* pLink = CBundleDefinitions::FindObject(modal, "appAboutPopupLinkOpenSSLLicense");
    ASSERT_NE(pLink, nullptr);
    EXPECT_EQ(CBundleDefinitions::Text(*pLink->GetFromMap("tag"), "linkId"), "licenseOpenSSL");
    // The login view is made from its own entry, as the lobby's display type.
    const CKtvVariant login = CBundleDefinitions::Value(CBundleDefinitions::Load(LOBBY), "defWebLoginUI");
    // Unlike the rows above, this entry is a single object definition under its own key, so its
    // type is read directly and no search by id is needed.
    EXPECT_EQ(CBundleDefinitions::Text(login, "type"), "webloginui");
}

// The content area's container: its block exists, every offered view type has a class, and every main-menu view
// of a type without a built-in stored name stores its own value (else the last visited view reads back wrong).
// One-element banner and avatar arrays set portrait only: they are reported, not refused.
TEST(BundleLint, TheSingleViewContainerOffersOnlyViewsThatExist)
{
    // The chain followed here is: the container object in the layout, the "configurationId" in its
    // tag, the block of that name in the same file, and the block's "supportedViews". A break in
    // any link is fatal, because the next step reads from it.
    const CKtvObject lobby = CBundleDefinitions::Load(LOBBY);
    const CKtvVariant* pContainer = CBundleDefinitions::FindObject(CBundleDefinitions::Value(lobby, "layout"), "lobbyMainSDIContainer");
    ASSERT_NE(pContainer, nullptr);
    // The name of the block is data, not a constant of this test. If the layout points the
    // container at another block, the test follows and checks that one.
    const std::string strBlock = CBundleDefinitions::Text(*pContainer->GetFromMap("tag"), "configurationId");
    const CKtvVariant block = CBundleDefinitions::Value(lobby, strBlock.c_str());
    ASSERT_EQ(block.GetType(), CKtvVariant::Type::MAP) << strBlock;
    const CKtvVariant* pViews = block.GetFromMap("supportedViews");
    ASSERT_NE(pViews, nullptr);
    ASSERT_EQ(pViews->GetType(), CKtvVariant::Type::VECTOR);
    // The view factories are static state of the class, shared by whatever runs in this process.
    // Resetting them first means that a factory registered elsewhere cannot make an offered view
    // type look supported; the call has to come before the first HasChildViewFactory.
    CLobbySDIContainer::ResetChildViewFactories();
    for (size_t i = 0; i < pViews->GetSize(); ++i) {
        const CKtvVariant& view = *pViews->VectorAt(static_cast<int>(i));
        const CKtvVariant* pType = view.GetFromMap("viewType");
        // A view without a type cannot be matched to a factory at all, so this ends the test,
        // while the checks on a view's other settings let the loop go on.
        ASSERT_NE(pType, nullptr) << "entry " << i;
        const int nType = pType->AsInt();
        EXPECT_TRUE(CLobbySDIContainer::HasChildViewFactory(nType)) << "entry " << i << ": type " << nType;
        const CKtvVariant* pInMenu = view.GetFromMap("availableInMainMenu");
        // Types 1 to 5 are the ones with a built-in stored name. A view of type 7 in the main menu
        // therefore needs its own "settingsStoreValue"; type 3 does not, and neither does type 7
        // when it is kept out of the menu, since the condition asks for the menu flag first.
        if (pInMenu && pInMenu->AsBool() && (nType < 1 || nType > 5)) {
            EXPECT_FALSE(CBundleDefinitions::Text(view, "settingsStoreValue").empty()) << "entry " << i;
        }
        for (const char* pszKey : {"bannerVisible", "avatarVisible"}) {
            const CKtvVariant* pFlags = view.GetFromMap(pszKey);
            // The size is what gives such an entry away: a list of exactly one value. A plain
            // boolean, a list of two and an absent key all pass without a word.
            if (pFlags && pFlags->GetType() == CKtvVariant::Type::VECTOR && pFlags->GetSize() == 1)
                std::cout << "warning: entry " << i << ": a one-element \"" << pszKey
                          << "\" leaves landscape at its default\n";
        }
    }
    // The menu's data provider is found by building key names from this prefix. A prefix "abc"
    // would require the entries "abcDataProviderConfig" and "abcDataProviderItemLandscape" in the
    // lobby definition. An empty prefix is refused first, since it would leave just the bare
    // suffixes to look up.
    const std::string strPrefix = CBundleDefinitions::Text(block, "mainMenuDataProviderPrefix");
    ASSERT_FALSE(strPrefix.empty());
    EXPECT_EQ(CBundleDefinitions::Value(lobby, (strPrefix + "DataProviderConfig").c_str()).GetType(), CKtvVariant::Type::MAP);
    EXPECT_EQ(CBundleDefinitions::Value(lobby, (strPrefix + "DataProviderItemLandscape").c_str()).GetType(), CKtvVariant::Type::MAP);
}

// The same message box is laid out in three files, and the code reaches its parts through paths
// written in the box's tag. The test follows each path and looks at the type of what it arrives
// at, so a layout may be rearranged as long as the paths are changed with it.
TEST(BundleLint, TheMessageBoxChildPatternsResolve)
{
    // Each pair gives a file and the layout key that holds the box in it: the start-up has it
    // under "layout", the lobby and the table on their modal stage. The first table stands for the
    // tables here.
    for (const auto& [pszFile, pszKey] : {std::pair{STARTUP, "layout"}, std::pair{LOBBY, "stageModalLandscape"},
                                          std::pair{TABLES[0], "stageModalLandscape"}}) {
        SCOPED_TRACE(pszFile);
        const CKtvVariant layout = CBundleDefinitions::Value(CBundleDefinitions::Load(pszFile), pszKey);
        const CKtvVariant* pBox = CBundleDefinitions::FindObject(layout, "appFullScreenMsgBox");
        ASSERT_NE(pBox, nullptr);
        const CKtvVariant* pTag = pBox->GetFromMap("tag");
        ASSERT_NE(pTag, nullptr);
        // The patterns map a role, such as "text" or "buttons", to a path below the box. Each step
        // on the way is checked for null before it is used, so a box without a tag fails with a
        // message.
        const CKtvVariant* pPatterns = pTag->GetFromMap("childrenPatterns");
        ASSERT_NE(pPatterns, nullptr);
        for (const char* pszText : {"text", "textFooter"}) {
            // Descend starts at the box, so the path is relative to it and does not depend on
            // where the box sits on its stage.
            const CKtvVariant* pChild = CBundleDefinitions::Descend(*pBox, CBundleDefinitions::Text(*pPatterns, pszText));
            ASSERT_NE(pChild, nullptr) << pszText;
            EXPECT_EQ(CBundleDefinitions::Text(*pChild, "type"), "text") << pszText;
        }
        const CKtvVariant* pButtons = pPatterns->GetFromMap("buttons");
        ASSERT_NE(pButtons, nullptr);
        // Exactly two are expected, which also makes the fixed loop bound below valid. The lookup
        // at index 0 and 1 relies on this check being fatal.
        ASSERT_EQ(pButtons->GetSize(), 2u);
        for (size_t i = 0; i < 2; ++i) {
            const CKtvVariant* pButton = CBundleDefinitions::Descend(*pBox, pButtons->VectorAt(static_cast<int>(i))->AsString().c_str());
            ASSERT_NE(pButton, nullptr) << i;
            EXPECT_EQ(CBundleDefinitions::Text(*pButton, "type"), "button") << i;
        }
        // The path "0" means the first child by position. Putting another child in front of the
        // quad would make this fail, and it would also shift whatever other paths count from the
        // start.
        EXPECT_EQ(CBundleDefinitions::Text(*CBundleDefinitions::Descend(*pBox, "0"), "type"), "quad") << "child 0 is the dim layer";
    }
}

TEST(BundleLint, TheSplashHoldsNoText)
{
    // It is shown before any font has loaded.
    const CKtvVariant splash = CBundleDefinitions::Value(CBundleDefinitions::Load(STARTUP), "layout_startup");
    // Walks the splash down through its children, so a text nested inside a group is caught as
    // well as one at the top.
    CBundleDefinitions::ForEachObject(splash, [](const CKtvVariant& o, const std::string& strPath) {
        const std::string strType = CBundleDefinitions::Text(o, "type");
        // The types that draw text are refused by name, and the loop below refuses the text keys
        // on objects of other types. The two checks complement each other: a text object without a
        // font key and an image with one both fail.
        EXPECT_TRUE(strType != "text" && strType != "button" && strType != "editbox" && strType != "text_perspective")
            << strPath;
        for (const char* pszKey : {"text", "langid_text", "font"}) {
            EXPECT_FALSE(o.KeyExists(pszKey)) << strPath << ": " << pszKey;
        }
        for (const char* pszKey : TEXTURE_KEYS) {
            // The splash may draw one texture id, "startupLogo". Giving it a second picture means
            // both a record among the directly loaded start-up textures and a change to this line.
            if (o.KeyExists(pszKey)) {
                EXPECT_EQ(CBundleDefinitions::Text(o, pszKey), "startupLogo") << "only direct textures are loaded";
            }
        }
    });
}

TEST(BundleLint, NoColourLooksTransparentButIsReadAsOpaque)
{
    // A colour number below 0x1000000 is read as an opaque RGB colour, so "0x00000000" draws opaque black where its
    // writer meant a transparent cover; a transparent colour is written as an array, [0, 0, 0, 0].
    const std::filesystem::path assets = std::filesystem::path(KTV_REFERENCE_DIR).parent_path().parent_path();
    // Matches 0x00 followed by exactly six more hex digits, between word boundaries. 0x00000000
    // and 0x00FFFFFF match; 0xFF000000 does not, because its first two digits are not zero, and
    // 0x000000 does not, because only four digits follow the 0x00.
    const std::regex eightDigitsZeroAlpha(R"(\b0x00[0-9A-Fa-f]{6}\b)");
    size_t nFiles = 0;
    // The definitions are searched as text, in their source form. Once parsed, 0x00000000 is
    // simply the number 0 and the way it was written can no longer be seen.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(assets)) {
        if (entry.path().extension() != ".def")
            continue;
        // Counts the files searched for the check at the end. A wrong folder would otherwise lead
        // to a search through nothing that finds no offending line and passes.
        ++nFiles;
        std::ifstream file(entry.path());
        std::string strLine;
        // Line numbers start at 1 so that the message, path and line joined by a colon, points at
        // the place as an editor shows it.
        for (int nLine = 1; std::getline(file, strLine); ++nLine) {
            EXPECT_FALSE(std::regex_search(strLine, eightDigitsZeroAlpha)) << entry.path().string() << ":" << nLine;
        }
    }
    EXPECT_GT(nFiles, 0u) << "the bundle's definitions were found";
}

// Compares two views of the assets folder, the manifest's list with digests and the files on the
// disk. It first reads the manifest into a map from path to digest, then walks the folder and
// looks each file up, and last compares the counts, which shows entries that have no file.
TEST(BundleLint, TheManifestListsEveryAssetWithItsDigest)
{
    const fs::path contentval = fs::path(CBundleDefinitions::Folder()) / "contentval";
    std::vector<fs::path> vecManifests;
    // The folder is listed instead of opening a known name, because the test fixes no more than
    // the "cval-" prefix of the manifest's name. Exactly one entry is demanded, so a stale
    // manifest left beside a new one is an error.
    for (const fs::directory_entry& entry : fs::directory_iterator(contentval))
        vecManifests.push_back(entry.path());
    ASSERT_EQ(vecManifests.size(), 1u);
    EXPECT_EQ(vecManifests[0].filename().string().rfind("cval-", 0), 0u);
    const CKtvObject manifest = KtvJsonParse(CBundleDefinitions::ReadText(vecManifests[0]).c_str());
    std::map<std::string, std::string> mapListed;
    // The top level of the manifest is a set of groups. Each gives a folder and a list of files,
    // with the file name and its digest under "csum".
    for (const auto& [group, value] : manifest.GetParameters()) {
        const std::string strFolder = CBundleDefinitions::Text(*value, "folder");
        const CKtvVariant* pFiles = value->GetFromMap("files");
        ASSERT_NE(pFiles, nullptr);
        for (size_t i = 0; i < pFiles->GetSize(); ++i) {
            const CKtvVariant& file = *pFiles->VectorAt(static_cast<int>(i));
            // The key is built to look like a path relative to the bundle's root. Folder "fonts"
            // and file "DejaVuSans.ttf" give "assets/fonts/DejaVuSans.ttf", the same form the walk
            // over the disk produces below. If the forms differed, no lookup would succeed.
            mapListed["assets/" + strFolder + "/" + CBundleDefinitions::Text(file, "file")] =
                CBundleDefinitions::Text(file, "csum");
        }
    }
    const fs::path assets = fs::path(CBundleDefinitions::Folder()) / "assets";
    size_t nFiles = 0;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(assets)) {
        // The recursive walk also yields the directories themselves. They have no digest and no
        // manifest entry, so they are left out of the count.
        if (!entry.is_regular_file())
            continue;
        ++nFiles;
        // lexically_relative works on the path's text without touching the disk. It gives the
        // wanted "assets/..." form because the walk started from the same Folder() and its paths
        // therefore begin with it.
        const std::string strRelative = entry.path().lexically_relative(CBundleDefinitions::Folder()).string();
        TKtvString<char> strDigest;
        // Computes the MD5 of the file as it is on the disk. A file that cannot be read is fatal
        // here, since an empty digest would make the comparison below meaningless.
        ASSERT_TRUE(CKtvFile::GetFileMD5(TKtvString<char>(entry.path().c_str()), strDigest));
        // Looking up with square brackets adds an empty entry for a file that is not listed. The
        // comparison of an empty text with the real digest then fails and names the file, so no
        // separate test for an unlisted file is needed.
        EXPECT_EQ(mapListed[strRelative], std::string(strDigest.c_str())) << strRelative;
    }
    // Catches the other direction, an entry whose file does not exist. With three entries listed
    // and two of those files on the disk, the map holds 3 and nFiles is 2. Since unlisted files
    // have been added to the map by the loop, this has to come after it.
    EXPECT_EQ(mapListed.size(), nFiles);
    // Two known paths are asked for by name. An empty folder with an empty manifest would satisfy
    // the comparisons above, and these lines rule that out.
    EXPECT_TRUE(mapListed.count("assets/startup/startup.rdf.bin"));
    EXPECT_TRUE(mapListed.count("assets/fonts/DejaVuSans.ttf"));
}

TEST(BundleLint, TheBundleRootHasItsMenuAndDesktopEntry)
{
    const fs::path root = CBundleDefinitions::Folder();
    // The menu must parse as JSON and have a top-level "items". What the items contain is not
    // looked at here.
    EXPECT_TRUE(KtvJsonParse(CBundleDefinitions::ReadText(root / "MainMenu.menu.json").c_str()).GetParameters().count("items"));
    EXPECT_TRUE(fs::is_regular_file(root / "Info.json"));
    const std::string strDesktop = CBundleDefinitions::ReadText(root / "ketrapoker.desktop");
    // The desktop entry starts the program by its absolute path, and the expected text is built
    // from the folder the bundle is in now. The file is thus right for one place, and a bundle
    // that is moved needs a newly written entry. The %u is where the desktop puts the address that
    // is being opened.
    EXPECT_NE(strDesktop.find("Exec=" + root.string() + "/ketrapoker %u"), std::string::npos) << strDesktop;
    // Declares the program as the handler of its own URL scheme. The semicolon is part of the
    // searched text, because values of this key are lists whose entries end in one.
    EXPECT_NE(strDesktop.find("MimeType=x-scheme-handler/ketrapoker;"), std::string::npos);
    EXPECT_TRUE(fs::is_regular_file(root / "icons/ketrapoker-256.png"));
    EXPECT_TRUE(fs::is_regular_file(root / "assets/fonts/LICENSE-DejaVu.txt"));
}

} // namespace

// A start-up box's OK retries its step and Cancel quits or goes on: the question must ask for the retry, never for
// what Cancel does.
TEST(BundleLint, StartupQuestionsAskWhatTheirOkButtonDoes)
{
    // Each row pairs a label with words that would describe the Cancel button's effect. Finding
    // them in the text means the question has been put the wrong way round for the OK button.
    const struct {
        const char* pszLabel;
        const char* pszWrongQuestion;
    } cases[] = {
        {"startup.message.geo_declined", "Quit"},
        {"startup.message.remoteAssets.downloadFailedWarning", "Continue anyway"},
        {"startup.message.lobbyCreateFailed", "Quit"},
        {"startup.message.geo_unable_identify", "Quit"},
        {"startup.message.remoteAssets.mandatoryFailed", "Continue"},
    };
    for (const auto& c : cases) {
        const std::string strText = CBundleDefinitions::LanguageText("assets/language/en_US.txt", c.pszLabel);
        // An empty text would pass the check for the wrong words, because nothing can be found in
        // it. Asking for a text first makes an unknown label show up as what it is.
        ASSERT_FALSE(strText.empty()) << c.pszLabel;
        // A plain search that minds upper and lower case, within the English text alone. The row
        // for "mandatoryFailed" uses the single word "Continue", which refuses more wordings than
        // the longer phrase two rows above the last.
        EXPECT_EQ(strText.find(c.pszWrongQuestion), std::string::npos) << c.pszLabel << ": " << strText;
        // The box has to ask something, so a question mark must occur, though not necessarily at
        // the end.
        EXPECT_NE(strText.find("?"), std::string::npos) << c.pszLabel << ": " << strText;
    }
}

// The table emotes: every asset's "resourceId" is a region of the atlas the chat service's texture record names,
// every group title is in the language file, and the service's texture records name files of the bundle.
TEST(BundleLint, TheTableEmotesAreRegionsOfTheirAtlas)
{
    // Follows the chat service's settings from the start-up to a second definition file, where the
    // emotes and their groups are described, and then checks that file against the atlas and the
    // language file.
    const CKtvObject startup = CBundleDefinitions::Load(STARTUP);
    const CKtvVariant services = CBundleDefinitions::Value(startup, "appServices");
    const CKtvVariant* pChat = services.GetFromMap("pokerTableChatService");
    ASSERT_NE(pChat, nullptr);
    // The file name is stored as two settings, a base name and the extension of the binary form,
    // and joined here. The result goes to Load like the fixed names at the top of this file.
    const std::string strDefinition =
        CBundleDefinitions::Text(*pChat, "defFilename") + CBundleDefinitions::Text(*pChat, "binaryDefFileExtension");
    const CKtvObject chat = CBundleDefinitions::Load(strDefinition);
    ASSERT_FALSE(chat.GetParameters().empty()) << strDefinition;
    const CKtvVariant* pTextures = pChat->GetFromMap("textures");
    // The conditions are joined so that each guards the next: null first, then the type, then the
    // size. The record at index 0 is read right after, and that is the record whose atlas the
    // emotes are looked up in.
    ASSERT_TRUE(pTextures && pTextures->GetType() == CKtvVariant::Type::VECTOR && pTextures->GetSize() > 0);
    const CKtvVariant& texture = *pTextures->VectorAt(0);
    EXPECT_TRUE(fs::is_regular_file(CBundleDefinitions::PathOf(CBundleDefinitions::Text(texture, "file"))));
    std::ifstream atlas(CBundleDefinitions::PathOf(CBundleDefinitions::Text(texture, "atlas")));
    // Checked before reading, so an atlas that cannot be opened gives one clear failure and not
    // one for each emote.
    ASSERT_TRUE(atlas.good());
    // The extra parentheses around the first iterator are needed. Without them C++ takes the whole
    // line for the declaration of a function and strAtlas would not be a string.
    const std::string strAtlas((std::istreambuf_iterator<char>(atlas)), std::istreambuf_iterator<char>());
    const CKtvVariant assets = CBundleDefinitions::Value(chat, "defPokerTableChatAssets");
    ASSERT_EQ(assets.GetType(), CKtvVariant::Type::VECTOR);
    for (const auto& spAsset : assets.AsVector()) {
        const std::string strRegion = CBundleDefinitions::Text(*spAsset, "resourceId");
        // The atlas is searched as text for the name attribute, quotes included. The closing quote
        // matters: a region called "smile2" does not satisfy an emote that asks for "smile".
        EXPECT_NE(strAtlas.find("name=\"" + strRegion + "\""), std::string::npos) << strRegion;
    }
    const std::set<std::string> setLabels = CBundleDefinitions::LanguageLabels("assets/language/en_US.txt");
    const CKtvVariant groups = CBundleDefinitions::Value(chat, "defPokerTableChatGroups");
    ASSERT_EQ(groups.GetType(), CKtvVariant::Type::VECTOR);
    for (const auto& spGroup : groups.AsVector()) {
        const std::string strLabel = CBundleDefinitions::Text(*spGroup, "nameLangId");
        // A group's title is stored as a label, not as text, so it is looked up in the language
        // file like the labels of the layouts.
        EXPECT_EQ(setLabels.count(strLabel), 1u) << strLabel;
    }
}

namespace {

// The width and height a PNG file's header gives, or (0, 0).
std::pair<unsigned, unsigned> PngSize(const std::string& strFile)
{
    // Reads just the start of the file, so image sizes can be checked without a decoder. The
    // return value (0, 0) covers a file that is absent, one shorter than 24 bytes and one that
    // does not look like a PNG; callers that compare with a real size thus need no separate test
    // for existence.
    std::ifstream in(strFile, std::ios::binary);
    // A PNG begins with an 8-byte signature, then the first chunk with 4 bytes of length and 4 of
    // type, then width and height. That puts the width at offset 16 and the height at 20, and 24
    // bytes are all that is needed.
    unsigned char header[24] = {};
    // The read is tested first, so the bytes are looked at only if the buffer was filled
    // completely. Bytes 1 and 2 of the signature are the letters P and N.
    if (!in.read(reinterpret_cast<char*>(header), sizeof header) || header[1] != 'P' || header[2] != 'N')
        return {0, 0};
    // PNG stores its numbers with the most significant byte first. The bytes 00 00 04 00 become 4
    // shifted left by 8, which is 1024. The casts to unsigned come before the shifts because a
    // byte would otherwise be promoted to a signed int, and a large one shifted by 24 would not
    // fit.
    auto word = [&](int n) {
        return static_cast<unsigned>(header[n]) << 24 | static_cast<unsigned>(header[n + 1]) << 16 |
               static_cast<unsigned>(header[n + 2]) << 8 | header[n + 3];
    };
    return {word(16), word(20)};
}

// Recognises a JPEG by its first three bytes, FF D8 FF. A file that is absent or too short fails
// the read and gives false, so the caller learns in one call that the file exists and is of the
// right kind. Its size is not read, unlike in PngSize.
bool IsJpeg(const std::string& strFile)
{
    std::ifstream in(strFile, std::ios::binary);
    unsigned char magic[3] = {};
    return in.read(reinterpret_cast<char*>(magic), sizeof magic) && magic[0] == 0xFF && magic[1] == 0xD8 &&
           magic[2] == 0xFF;
}

} // namespace

// The texture services' block: every deck's image, description and mipmaps are files of the bundle, each level half
// the one before, the description names every face, the plain, partner and custom backs and the rabbit; the user
// setting's default deck is one of the decks; the avatars and the default background's images are there too.
TEST(BundleLint, TheTextureServicesFindTheirDecksAvatarsAndBackgrounds)
{
    // Starts with the decks, then uses the set of their names to check the default in the user
    // settings, and ends with the avatars and backgrounds, whose folders come from the service's
    // initial data.
    const CKtvObject startup = CBundleDefinitions::Load(STARTUP);
    const CKtvVariant services = CBundleDefinitions::Value(startup, "appServices");
    const CKtvVariant* pBlock = services.GetFromMap("texturesService");
    ASSERT_NE(pBlock, nullptr);
    const CKtvVariant* pDecks = pBlock->GetFromMap("defCardsAtlases");
    ASSERT_TRUE(pDecks && pDecks->GetType() == CKtvVariant::Type::VECTOR);
    std::set<std::string> setDecks;
    for (const auto& spDeck : pDecks->AsVector()) {
        const std::string strId = CBundleDefinitions::Text(*spDeck, "id");
        // The prefix must be there, because the next line cuts off that many characters without
        // looking. "atlas_cards_classic" leaves "classic", the name used for the atlas regions and
        // in the user settings.
        ASSERT_EQ(strId.rfind("atlas_cards_", 0), 0u) << strId;
        const std::string strDeck = strId.substr(std::strlen("atlas_cards_"));
        setDecks.insert(strDeck);
        // Not const, because the loop over the mipmaps halves it step by step, starting from the
        // full image's size.
        std::pair<unsigned, unsigned> size = PngSize(CBundleDefinitions::PathOf(CBundleDefinitions::Text(*spDeck, "file")));
        EXPECT_EQ(size, std::make_pair(1024u, 512u)) << strDeck;
        const CKtvVariant* pMipmaps = spDeck->GetFromMap("mipmaps");
        ASSERT_TRUE(pMipmaps && pMipmaps->GetType() == CKtvVariant::Type::VECTOR) << strDeck;
        // Two levels are expected below the full image. The count is checked apart from the sizes,
        // since the loop that follows would be content with a shorter list.
        EXPECT_EQ(pMipmaps->GetSize(), 2u) << strDeck;
        for (const auto& spLevel : pMipmaps->AsVector()) {
            // The expected size is carried from one level to the next: 1024 by 512 for the deck,
            // then 512 by 256, then 256 by 128. The levels must therefore be listed from the
            // largest to the smallest; in the reverse order both would fail.
            size = {size.first / 2, size.second / 2};
            EXPECT_EQ(PngSize(CBundleDefinitions::PathOf(spLevel->AsString().c_str())), size) << strDeck;
        }
        std::ifstream atlas(CBundleDefinitions::PathOf(CBundleDefinitions::Text(*spDeck, "atlas")));
        const std::string strAtlas((std::istreambuf_iterator<char>(atlas)), std::istreambuf_iterator<char>());
        // The names are built, not listed: 13 ranks times 4 suits give 52 faces, and five further
        // pictures make 57. The ace of clubs of the classic deck is "classic/card-ac", with "t"
        // standing for the ten so that a rank is one character.
        std::vector<std::string> vecNames;
        for (char rank : std::string("a23456789tjqk"))
            for (char suit : std::string("cdhs"))
                vecNames.push_back(strDeck + "/card-" + rank + suit);
        // The names of the extra pictures carry the deck's name in front like the faces, so each
        // deck must bring its own set.
        for (const char* pszName : {"card-back", "card-back-pellor", "card-back-pellor-ccb-gold", "card-back-ccb-red",
                                    "rabbit"})
            vecNames.push_back(strDeck + "/" + pszName);
        // The closing quote in the searched text keeps the names apart. Without it, "card-back"
        // would be found inside "card-back-pellor" and a deck without a plain back would pass.
        for (const std::string& strName : vecNames)
            EXPECT_NE(strAtlas.find("name=\"" + strName + "\""), std::string::npos) << strName;
    }
    // The decks are compared as a whole set, so both a dropped deck and an added one fail until
    // this line is changed. The parentheses keep the macro from reading the commas in the braces
    // as separators between its arguments.
    EXPECT_EQ(setDecks, (std::set<std::string>{"classic", "fourcolor", "classic-de"}));

    const CKtvVariant* pUserSettings =
        CBundleDefinitions::Value(startup, "databaseConfiguration").GetFromMap("tablesConfiguration")->GetFromMap("userSettings");
    ASSERT_NE(pUserSettings, nullptr);
    // The setting holds the short name without "atlas_cards_", the same form that was put into
    // setDecks above. A value with the prefix would not be found.
    EXPECT_EQ(setDecks.count(CBundleDefinitions::Text(*pUserSettings, "userCardDeckId")), 1u);

    const CKtvVariant* pInit = pBlock->GetFromMap("serviceInitData");
    ASSERT_NE(pInit, nullptr);
    const std::string strAvatars = CBundleDefinitions::Text(*pInit, "avatarsLoadPath");
    // The avatars are numbered from 1 to 24 without gaps, so the names can be built from the
    // number: "avatar_1.png" up to "avatar_24.png". Since PngSize gives (0, 0) for a file it
    // cannot read, the comparison with 128 by 128 tests existence as well.
    for (int n = 1; n <= 24; ++n)
        EXPECT_EQ(PngSize(CBundleDefinitions::PathOf(strAvatars + "avatar_" + std::to_string(n) + ".png")),
                  std::make_pair(128u, 128u))
            << n;
    const std::string strBackgrounds = CBundleDefinitions::Text(*pInit, "backgroundsLoadPath");
    // Each background consists of three files that share its number: a JPEG ending in "-0" and two
    // PNG files ending in "-1" and "-2". For background 13 they are 13-0.jpg, 13-1.png and
    // 13-2.png.
    for (int nId : {13, 14}) {
        const std::string strBase = CBundleDefinitions::PathOf(strBackgrounds + std::to_string(nId));
        EXPECT_TRUE(IsJpeg(strBase + "-0.jpg")) << nId;
        // No size is fixed for these layers. A width other than zero says that the file is there
        // and has a PNG header, which is what is wanted here.
        EXPECT_NE(PngSize(strBase + "-1.png").first, 0u) << nId;
        EXPECT_NE(PngSize(strBase + "-2.png").first, 0u) << nId;
    }
    // The defaults are pinned to values the loops above have covered: 13 is one of the two
    // backgrounds and 1 is the first of the avatars. A default outside those ranges would name
    // pictures that this test has not looked for.
    EXPECT_EQ(pInit->GetFromMap("defaultBackgroundId")->AsInt(), 13);
    EXPECT_EQ(pInit->GetFromMap("defaultAvatarId")->AsInt(), 1);
}

// Every object a table looks up by name is on the stage it is looked up on, with a type its control can bind to.
TEST(BundleLint, TheObjectsATableFindsByIdAreOnTheirStagesWithTheirTypes)
{
    // Unlike the rows of the lobby's table, these hold strings and not pointers to literals,
    // because many ids are put together from a prefix and a number below and have to be owned by
    // the row.
    struct SObject {
        std::string strKey;
        std::string strId;
        std::string strType; // "container": any object that holds children
    };
    // The list is built once and then checked against each table, so a row is a demand on each of
    // them, the replayer included. An object that belongs to some tables only must not be added
    // here.
    std::vector<SObject> vecObjects = {
        {"stageGameLandscape", "pokerTableGameStageMainContainer", "container"},
        {"stageGameLandscape", "gameGroup", "container"},
        {"stageGameLandscape", "tableBackground", "group"},
        {"stageGameLandscape", "tableTotalPotTextLabel", "text"},
        {"stageGameLandscape", "tableDealerButton", "container"},
        {"stageGameLandscape", "tableCardsScene", "3dscene"},
        {"stageGameLandscape", "heroPlayerHandStrengthContainer", "container"},
        {"stageGameLandscape", "manualTimebankContainer", "container"},
        {"stageGameLandscape", "pokerTableChatOpenButton", "button"},
        {"stageGameLandscape", "touchActivateRabbitHuntManual", "container"},
        {"stageGameLandscape", "rabbitHuntJustATimer", "container"},
        {"stageUILayoutLandscape", "tableMainMenuButton", "button"},
        {"stageUILayoutLandscape", "ktvPokerTableExitButton", "button"},
        {"stageUILayoutLandscape", "textCurrentHandId", "text"},
        {"stageUILayoutLandscape", "tableActionUI", "container"},
        {"stageUILayoutLandscape", "sit_in_button", "button"},
        {"stageUILayoutLandscape", "tablePlayersWaitingScreen", "container"},
        {"stageUILayoutLandscape", "tableCentredNotificationPanel", "container"},
        {"stageUILayoutLandscape", "tableActionHighlightBorder", "container"},
        {"stageUILayoutLandscape", "playerHandHistoryPopup", "container"},
        {"stageModalLandscape", "appFullScreenMsgBox", "framelayout"},
        {"stageModalLandscape", "tableMainSlideMenuContainer", "container"},
        {"stageModalLandscape", "tableHandRankingPopup", "container"},
        {"stageModalLandscape", "tableLeaveSitOutPopup", "framelayout"},
        {"stageModalLandscape", "tableLeaveSitOutPopupList", "listview"},
        {"stageModalLandscape", "tableGlobalSitOutPopup", "framelayout"},
        {"stageModalLandscape", "tableGlobalSitOutPopupHeaderText", "text"},
        {"stageModalLandscape", "tableGlobalSitOutPopupRemainingText", "text"},
        {"stageModalLandscape", "tableBriefSitOutLabel", "framelayout"},
        {"stageModalLandscape", "tableBriefSitOutLabelRemainingText", "text"},
        {"stageModalLandscape", "disconnectedIndicator", "container"},
        {"stageModalLandscape", "pokerAppAuxTabControl", "container"},
        {"stageModalLandscape", "realityCheckPopupContainer", "container"},
        {"stageModalLandscape", "realityCheckNlOriginPopup", "container"},
        {"stageModalLandscape", "priorityErrorsFrMsgBox", "container"},
        {"stageUILayoutLandscape", "promotionWidgetControlContainer", "container"},
        {"stageUILayoutLandscape", "tableButtonsSideBarContainer", "container"},
        {"stageUILayoutLandscape", "bingoPromoTableBingoBoardPopup", "container"},
        {"stageModalLandscape", "genericServerNotificationsPopup", "container"},
        {"stageModalLandscape", "timelimitFRWarningMessagePopup", "container"},
        {"stageUILayoutLandscape", "loyalty2026TableWidget", "container"},
        {"stageUILayoutLandscape", "tableCIPWidgetCtrl0", "container"},
        {"stageUILayoutLandscape", "tableCIPWidgetCtrl1", "container"},
        // Progressive-knockout bounties: the elimination scene's container and the bounty info popup's parts.
        {"stageUILayoutLandscape", "mttJpPkoEliminationScene", "container"},
        {"stageUILayoutLandscape", "playerJpPkoBountyInfoPopup", "container"},
        {"stageUILayoutLandscape", "playerJpPkoBountyInfoPopupImageLevel", "image"},
        {"stageUILayoutLandscape", "playerJpPkoBountyInfoPopupTextMinBountyValue", "text"},
        {"stageUILayoutLandscape", "playerJpPkoBountyInfoPopupTextAvgBountyValue", "text"},
        {"stageUILayoutLandscape", "playerJpPkoBountyInfoPopupTextMaxBountyValue", "text"},
        // The tournament popups and the children they bind by name.
        {"stageModalLandscape", "mttRebuyAddonPopup", "framelayout"},
        {"stageModalLandscape", "mttRebuyAddonPopupButtonClose", "button"},
        {"stageModalLandscape", "mttRebuyAddonPopupButtonBuyIn", "button"},
        {"stageModalLandscape", "mttRebuyAddonPopupTextOperationInfo", "text"},
        {"stageModalLandscape", "mttRebuyAddonPopupTextTimeLeft", "text"},
        {"stageModalLandscape", "mttRebuyAddonPopupSlider", "slider"},
        {"stageModalLandscape", "mttRebuyAddonPopupPaymentMethodTicketButton", "checkbox2"},
        {"stageModalLandscape", "mttBreakSimplePopup", "framelayout"},
        {"stageModalLandscape", "mttBreakSimplePopupTextRemaining", "text"},
        {"stageModalLandscape", "mttNotificationSimplePopup", "framelayout"},
        {"stageModalLandscape", "mttNotificationSimplePopupText", "text"},
        {"stageUILayoutLandscape", "mttTableBreakAdvancedPopup", "framelayout"},
        {"stageUILayoutLandscape", "mttTableBreakAdvancedPopupExitButton", "button"},
        {"stageUILayoutLandscape", "mttTableBreakAdvancedPopupTextCounter", "text"},
        {"stageUILayoutLandscape", "mttTableBreakAdvancedPopupPageSwitch", "pageswitch"},
        {"stageUILayoutLandscape", "mttTableBreakAdvancedPopupSelectPageButton0", "button"},
        // The hand information widgets.
        {"stageGameLandscape", "heroPlayerHandStrengthText", "text"},
        {"stageGameLandscape", "heroPlayerHandStrengthBackground", "image"},
        {"stageUILayoutLandscape", "textPreviousHandId", "text"},
        {"stageUILayoutLandscape", "buttonOpenReplayerTable", "button"},
        {"stageUILayoutLandscape", "tableAllInEquityGraph", "container"},
        {"stageModalLandscape", "tableHandRankingPopupList", "listview"},
        {"stageModalLandscape", "tableHandRankingPopupCloseButton", "button"},
        {"stageModalLandscape", "tableHandRankingPopupInfoButton", "button"},
    };
    // The loyalty brief-info popup of the newer scheme and every child it binds by name.
    const std::string strPopup = "loyalty2026BriefInfoPopup";
    // The popup itself, under the bare name. The children listed next use the same name as a
    // prefix, so the pieces stay in step if the popup is renamed.
    vecObjects.push_back({"stageUILayoutLandscape", strPopup, "container"});
    // The names are the endings of the ids: "TextBonusPoints" stands for
    // "loyalty2026BriefInfoPopupTextBonusPoints". They are matched exactly, so the spelling here
    // has to be the one in the layouts and in the code that looks them up.
    for (const auto& [pszName, pszType] : std::vector<std::pair<const char*, const char*>>{
             {"CurrentProgressBar", "image"}, {"TextCurrentLevelPoints", "text"}, {"TextNextLevelPoints", "text"},
             {"TextCurrentPointsValue", "text"}, {"CurrentPointsProgressIndicator", "quad"},
             {"ContainerStepPrizes", "container"}, {"TextPointsToNextLevelInfo", "text"},
             {"TextPointsToNextLevelInfoPrizes", "text"}, {"ContainerMonetary", "container"},
             {"ButtonOpenLoyalty", "button"}, {"TextBonusPoints", "text"},
             {"ContainerActivePlaythoughBonus", "container"}, {"TextNoActivePlaythoughBonus", "text"},
             {"TextPlaythoughBonusNextPayout", "text"}, {"PlaythoughBonusProgress", "image"},
             {"ContainerNonMonetary", "container"}, {"ButtonOpenGameLab", "button"},
             {"WidgetCurrentLevel", "container"}, {"WidgetNextLevel", "container"}})
        vecObjects.push_back({"stageUILayoutLandscape", strPopup + pszName, pszType});
    // Four steps with two objects each, so eight rows. For step 0 they are
    // "loyalty2026BriefInfoPopupContainerStepPrize0" and
    // "loyalty2026BriefInfoPopupStepPrizeCompleted0", a container and the image that goes with it.
    for (int i = 0; i < 4; ++i) {
        vecObjects.push_back({"stageUILayoutLandscape", strPopup + "ContainerStepPrize" + std::to_string(i), "container"});
        vecObjects.push_back({"stageUILayoutLandscape", strPopup + "StepPrizeCompleted" + std::to_string(i), "image"});
    }
    // The emote popup and the hand-history popup, with every child they bind by name.
    vecObjects.push_back({"stageUILayoutLandscape", "tableChatPopup", "framelayout"});
    // The same scheme of prefix and ending for the emote popup. The prefix is wrapped in
    // std::string because two character pointers cannot be joined with a plus sign.
    for (const auto& [pszName, pszType] : std::vector<std::pair<const char*, const char*>>{
             {"ListGroups", "listview"}, {"PageSwitch", "pageswitch"}, {"CoverItemsNoAccess", "quad"},
             {"ContainerAvailableRequestsIndicator", "container"}, {"TextAvailableRequests", "text"},
             {"ButtonMute", "button"}, {"ButtonUnmute", "button"}, {"ButtonClose", "button"}})
        vecObjects.push_back({"stageUILayoutLandscape", std::string("tableChatPopup") + pszName, pszType});
    // The popup itself is among the rows at the top; here come its parts, with four card images so
    // that a four-card hand can be shown as well as a two-card one.
    for (const auto& [pszName, pszType] : std::vector<std::pair<const char*, const char*>>{
             {"ToggleButton", "button"}, {"HandCardsContainer", "container"}, {"ScrollLayout", "container"},
             {"TextHistory", "text"}, {"Card0", "image"}, {"Card1", "image"}, {"Card2", "image"}, {"Card3", "image"}})
        vecObjects.push_back({"stageUILayoutLandscape", std::string("playerHandHistoryPopup") + pszName, pszType});
    // The indexed seats and pots the table walks from 0 up.
    for (int i = 0; i < 9; ++i)
        vecObjects.push_back({"stageGameLandscape", "tablePlayerPos" + std::to_string(i), "container"});
    // Four pots, numbered 0 to 3. The numbers must have no gap, since the walk goes up from 0.
    for (int i = 0; i < 4; ++i)
        vecObjects.push_back({"stageGameLandscape", "tablePot" + std::to_string(i), "container"});
    // Each seat's bet on the felt, found by the seat's name.
    for (int i = 0; i < 9; ++i)
        vecObjects.push_back({"stageGameLandscape", "tablePlayerPos" + std::to_string(i) + "PotStack", "container"});
    // The definition is loaded once per table and the rows looked up in it. SCOPED_TRACE adds the
    // table's name to the messages, which themselves give no more than key and id.
    for (const char* pszFile : TABLES) {
        SCOPED_TRACE(pszFile);
        const CKtvObject definition = CBundleDefinitions::Load(pszFile);
        for (const SObject& o : vecObjects) {
            const CKtvVariant* pObject = CBundleDefinitions::FindObject(CBundleDefinitions::Value(definition, o.strKey.c_str()), o.strId);
            // Fatal, so the test ends at the first object that is not found, and the tables after
            // this one are not examined in that run.
            ASSERT_NE(pObject, nullptr) << o.strKey << ": " << o.strId;
            const std::string strType = CBundleDefinitions::Text(*pObject, "type");
            if (o.strType == "container") {
                // Resolves "container" by the same three types as the lobby's test does. A row
                // with another type has to match exactly.
                EXPECT_TRUE(strType == "group" || strType == "framelayout" || strType == "linearlayout") << o.strId;
            } else {
                EXPECT_EQ(strType, o.strType) << o.strId;
            }
        }
        // The background control takes the first three children of its container as image layers.
        const CKtvVariant* pBackground = CBundleDefinitions::FindObject(CBundleDefinitions::Value(definition, "stageGameLandscape"), "tableBackground");
        ASSERT_NE(pBackground, nullptr);
        // The children are addressed by position and not by id, so their order in the layout
        // counts. An object of another kind placed among the first three would be taken for a
        // layer.
        for (const char* pszChild : {"0", "1", "2"}) {
            const CKtvVariant* pLayer = CBundleDefinitions::Descend(*pBackground, pszChild);
            ASSERT_NE(pLayer, nullptr) << pszChild;
            EXPECT_EQ(CBundleDefinitions::Text(*pLayer, "type"), "image") << pszChild;
        }
        // No clock: a frame of the table must not depend on the time of day.
        for (const char* pszKey : {"stageGameLandscape", "stageUILayoutLandscape", "stageModalLandscape"}) {
            // Here a null result is what is wanted. The three stages are searched for the very id
            // that the lobby must have, so a clock copied over from the lobby's layout is noticed.
            EXPECT_EQ(CBundleDefinitions::FindObject(CBundleDefinitions::Value(definition, pszKey), "genericClockControl"), nullptr) << pszKey;
        }
    }
    // The preloader is a definition of its own with a single stage to look at, so it stands
    // outside the loop over the tables. Its loading screen has the same id as the start-up's.
    const CKtvVariant preloader = CBundleDefinitions::Value(CBundleDefinitions::Load(TABLE_PRELOADER), "stageTablePreloaderLandscape");
    EXPECT_NE(CBundleDefinitions::FindObject(preloader, "appLoadingScreen"), nullptr);
}

// The hand information widgets' definitions in every table: ten ranking items with their row, the equity graph's
// tree named by its placeholder and its configuration with both colours opaque; the replayer has its control bar.
TEST(BundleLint, TheHandInformationDefinitionsAreInEveryTable)
{
    // The four parts checked for each table are the ranking list, the equity graph, the place the
    // graph goes to and the replay controls. The first three are the same in each table; the
    // controls depend on whether the table is the replayer.
    for (const char* pszFile : TABLES) {
        SCOPED_TRACE(pszFile);
        const CKtvObject definition = CBundleDefinitions::Load(pszFile);
        // The count is exact, so an item left out or entered twice is noticed. The row layout on
        // the next line is one template that serves the items in common, hence a map and not a
        // list.
        EXPECT_EQ(CBundleDefinitions::Value(definition, "defPopupHandRankingListItems").GetSize(), 10u);
        EXPECT_EQ(CBundleDefinitions::Value(definition, "defPopupHandRankingListItemObjLandscape").GetType(), CKtvVariant::Type::MAP);
        EXPECT_EQ(CBundleDefinitions::Value(definition, "allInEquityGraphLandscape").GetType(), CKtvVariant::Type::MAP);
        const CKtvVariant config = CBundleDefinitions::Value(definition, "tableAllInEquityGraphConfig");
        for (const char* pszColor : {"equityWinningColor", "equityLosingColor"}) {
            const CKtvVariant* pColor = config.GetFromMap(pszColor);
            ASSERT_NE(pColor, nullptr) << pszColor;
            // The top eight bits of a colour are its opacity. 0xFF00AA00 shifted right by 24 gives
            // 0xFF and passes; 0x8000AA00 gives 0x80 and fails. A colour written with six digits
            // gives 0 and fails as well, so the opacity has to be spelled out here.
            EXPECT_EQ(pColor->AsUInt() >> 24, 0xFFu) << pszColor;
        }
        ASSERT_NE(config.GetFromMap("landscape"), nullptr);
        const CKtvVariant* pSlot = CBundleDefinitions::FindObject(CBundleDefinitions::Value(definition, "stageUILayoutLandscape"), "tableAllInEquityGraph");
        ASSERT_NE(pSlot, nullptr);
        // The placeholder names its content without an orientation: "allInEquityGraph" here, while
        // the tree checked above is stored as "allInEquityGraphLandscape". Renaming one without
        // the other would leave the placeholder pointing at nothing.
        EXPECT_EQ(CBundleDefinitions::Text(*pSlot->GetFromMap("tag"), "configurationDefId"), "allInEquityGraph");
        // The replayer is recognised by its file name alone, so renaming that file changes what is
        // demanded of it.
        const bool bReplayer = std::string(pszFile).find("replayer") != std::string::npos;
        const CKtvVariant layout = CBundleDefinitions::Value(definition, "stageUILayoutLandscape");
        // Compares two truths, which tests both directions at once: the replayer must have the
        // control bar and an ordinary table must not have it. The loop below does the same for the
        // bar's buttons and its text.
        EXPECT_EQ(CBundleDefinitions::FindObject(layout, "tableReplayUI") != nullptr, bReplayer);
        for (const char* pszButton : {"ButtonPrevHand", "ButtonNextHand", "ButtonPlay", "ButtonStop", "ButtonPrevStep",
                                      "ButtonNextStep", "ButtonGotoStart", "ButtonGotoEnd", "ButtonGotoFlop",
                                      "ButtonGotoTurn", "ButtonGotoRiver", "HandIdText"})
            EXPECT_EQ(CBundleDefinitions::FindObject(layout, std::string("tableReplayUI") + pszButton) != nullptr, bReplayer) << pszButton;
    }
}

// The seat layouts: decimal keys whose text order is their numeric order (the table takes the first key not below
// its seat count in text order, so "10" beside "6" would give a six-seat table the ten-seat layout), each with one
// configuration per seat; the chat button's places for both orientations and both hand sizes; the common seat
// configuration, without which a table has no seats.
TEST(BundleLint, TheSeatLayoutsAndTheChatButtonPlacesAreWellFormed)
{
    // The order of the checks on a key matters: not empty, short enough, digits alone, and only
    // then is it turned into a number. The later steps rely on the earlier ones, which is why
    // those are fatal.
    for (const char* pszFile : TABLES) {
        SCOPED_TRACE(pszFile);
        const CKtvVariant variables = CBundleDefinitions::Value(CBundleDefinitions::Load(pszFile), "variables");
        ASSERT_EQ(variables.GetType(), CKtvVariant::Type::MAP);
        EXPECT_NE(variables.GetFromMap("playerCommonConfig"), nullptr);
        const CKtvVariant* pSeats = variables.GetFromMap("playerSeatConfig");
        ASSERT_TRUE(pSeats && pSeats->GetType() == CKtvVariant::Type::MAP);
        ASSERT_GT(pSeats->GetSize(), 0u);
        // Starts below the smallest possible key, so that a first key of "0" counts as larger than
        // its predecessor.
        long long nPrevious = -1;
        // The loop visits the keys in the map's own order, which is the text order the table's
        // lookup uses. With "2", "6" and "9" the numbers rise and the test passes; with "6" and
        // "10" the walk meets "10" first and then 6, which is not greater than 10, and fails.
        for (const auto& [strKey, spConfigs] : pSeats->AsMap()) {
            const std::string strText = strKey.c_str();
            ASSERT_FALSE(strText.empty());
            // Nine digits are at most 999999999, which fits a 32-bit integer, so the conversion
            // below cannot overflow.
            ASSERT_LE(strText.size(), 9u) << strText;
            // With nothing but digits left, std::stoll has no reason to throw, and signs and
            // blanks, which it would accept, are refused.
            ASSERT_EQ(strText.find_first_not_of("0123456789"), std::string::npos) << strText;
            // Refuses "06", which is the number 6 but sorts before "2" as text. A lone "0" is
            // allowed, and by the size check below it must then come with an empty list.
            EXPECT_TRUE(strText == "0" || strText[0] != '0') << strText << ": no leading zero";
            const long long nKey = std::stoll(strText);
            EXPECT_GT(nKey, nPrevious) << strText << " sorts after a larger key";
            nPrevious = nKey;
            ASSERT_TRUE(spConfigs && spConfigs->GetType() == CKtvVariant::Type::VECTOR) << strText;
            // The key is the number of seats, so "6" must have a list of six configurations, one
            // for each seat.
            EXPECT_EQ(static_cast<long long>(spConfigs->GetSize()), nKey) << strText;
        }
        const CKtvVariant* pAdditional = variables.GetFromMap("additionalCommonConfig");
        ASSERT_NE(pAdditional, nullptr);
        const CKtvVariant* pChat = pAdditional->GetFromMap("posChatButton");
        ASSERT_TRUE(pChat && pChat->GetType() == CKtvVariant::Type::VECTOR);
        // The two entries stand for the two orientations. Inside each, the keys "2" and "4" are
        // hand sizes, and each leads to a position of two numbers.
        ASSERT_EQ(pChat->GetSize(), 2u);
        for (const auto& spEntry : pChat->AsVector()) {
            for (const char* pszCards : {"2", "4"}) {
                const CKtvVariant* pPos = spEntry->GetFromMap(pszCards);
                ASSERT_TRUE(pPos && pPos->GetType() == CKtvVariant::Type::VECTOR) << pszCards;
                EXPECT_EQ(pPos->GetSize(), 2u) << pszCards;
            }
        }
    }
}

// The seat every table binds its seat containers to: each path of the common seat configuration reaches a child of
// the kind the seat uses (the time bank's text and background under its group), every seat has its reveal image
// on the felt, every seat entry keeps its hole cards on its fading group (the flag is read from a seat's own entry
// only) and names the hero's card places and its dealer button's place, and every hole-card layout, common or of one seat, places each card of a
// two- and a four-card hand on both avatar sides.
TEST(BundleLint, TheSeatChildrenAndHoleCardLayoutsResolve)
{
    // Pairs a key of "childrenPatterns" with the type its target must have. The type is the one
    // the seat binds to, whatever the key suggests: "fadeableGroup" has to be an image, for
    // instance.
    const std::vector<std::pair<const char*, const char*>> vecChildren = {
        {"fadeableGroup", "image"},         {"playerPlateImage", "image"},
        {"sitoutIndicatorImage", "image"},  {"lowBBWarningIndicator", "animation"},
        {"statusIndicatorsContainer", "group"}, {"timebankIndicatorGroup", "group"},
        {"disconnectedIndicatorAnimation", "animation"}, {"emotionsContainer", "framelayout"},
        {"playerDataContainer", "group"},   {"aliasText", "text"},
        {"balanceText", "text"}};
    // Checks one hole-card layout: hand size, then avatar side, then a list with one entry per
    // card, each with a "pos" of two numbers. It is a lambda without a return value, so ASSERT may
    // be used in it; a fatal failure leaves the lambda alone and the loops that call it go on.
    auto checkCards = [](const CKtvVariant& cards, const std::string& strWhere) {
        for (const auto& [pszCount, nCards] : {std::pair{"2", 2u}, std::pair{"4", 4u}}) {
            const CKtvVariant* pHand = cards.GetFromMap(pszCount);
            ASSERT_TRUE(pHand && pHand->GetType() == CKtvVariant::Type::MAP) << strWhere << " " << pszCount;
            for (const char* pszSide : {"avatar_left_aligned", "avatar_right_aligned"}) {
                const CKtvVariant* pList = pHand->GetFromMap(pszSide);
                ASSERT_TRUE(pList && pList->GetType() == CKtvVariant::Type::VECTOR) << strWhere << " " << pszSide;
                // The number of places has to equal the number of cards, 2 under "2" and 4 under
                // "4". A shorter list would leave a card without a place.
                ASSERT_EQ(pList->GetSize(), nCards) << strWhere << " " << pszCount << " " << pszSide;
                for (const auto& spEntry : pList->AsVector()) {
                    // An entry itself may be null, so it is tested before its position is asked
                    // for. Both cases end in the same failure below.
                    const CKtvVariant* pPos = spEntry ? spEntry->GetFromMap("pos") : nullptr;
                    ASSERT_TRUE(pPos && pPos->GetType() == CKtvVariant::Type::VECTOR) << strWhere << " " << pszSide;
                    EXPECT_EQ(pPos->GetSize(), 2u) << strWhere << " " << pszSide;
                }
            }
        }
    };
    for (const char* pszFile : TABLES) {
        SCOPED_TRACE(pszFile);
        const CKtvObject definition = CBundleDefinitions::Load(pszFile);
        const CKtvVariant variables = CBundleDefinitions::Value(definition, "variables");
        const CKtvVariant* pCommon = variables.GetFromMap("playerCommonConfig");
        ASSERT_NE(pCommon, nullptr);
        const CKtvVariant* pPatterns = pCommon->GetFromMap("childrenPatterns");
        ASSERT_NE(pPatterns, nullptr);
        const CKtvVariant layout = CBundleDefinitions::Value(definition, "stageGameLandscape");
        // The patterns are common to the seats, so each of the nine seats must be built alike: one
        // path has to reach the right child from seat 0 as well as from seat 8.
        for (int i = 0; i < 9; ++i) {
            const std::string strSeat = "tablePlayerPos" + std::to_string(i);
            const CKtvVariant* pSeat = CBundleDefinitions::FindObject(layout, strSeat);
            ASSERT_NE(pSeat, nullptr) << strSeat;
            for (const auto& [pszKey, pszType] : vecChildren) {
                // The path is read from the common configuration and followed from this seat's own
                // container. An undefined key gives whatever text the definition yields for it,
                // and the type check below then decides whether the target is acceptable.
                const CKtvVariant* pChild = CBundleDefinitions::Descend(*pSeat, CBundleDefinitions::Text(*pPatterns, pszKey));
                ASSERT_NE(pChild, nullptr) << strSeat << " " << pszKey;
                EXPECT_EQ(CBundleDefinitions::Text(*pChild, "type"), pszType) << strSeat << " " << pszKey;
            }
            // The warning's image is found inside the warning.
            const CKtvVariant* pWarning = CBundleDefinitions::Descend(*pSeat, CBundleDefinitions::Text(*pPatterns, "lowBBWarningIndicator"));
            // The image's path counts from the warning and not from the seat, so it is followed
            // from there. If the warning itself is not found, the result is null and the check
            // below reports it.
            const CKtvVariant* pWarningImage =
                pWarning ? CBundleDefinitions::Descend(*pWarning, CBundleDefinitions::Text(*pPatterns, "lowBBWarningImage")) : nullptr;
            ASSERT_NE(pWarningImage, nullptr) << strSeat;
            EXPECT_EQ(CBundleDefinitions::Text(*pWarningImage, "type"), "image") << strSeat;
            const CKtvVariant* pTimeBank =
                CBundleDefinitions::Descend(*pSeat, CBundleDefinitions::Text(*pPatterns, "timebankIndicatorGroup"));
            // The text and its background are found in two steps as well, first the time bank's
            // group and then the child inside it. Their paths are relative to the group, so moving
            // the group within the seat changes one path and not three.
            for (const auto& [pszKey, pszType] : {std::pair{"timebankIndicatorText", "text"},
                                                  std::pair{"timebankIndicatorTextBackground", "quad"}}) {
                const CKtvVariant* pChild =
                    pTimeBank ? CBundleDefinitions::Descend(*pTimeBank, CBundleDefinitions::Text(*pPatterns, pszKey)) : nullptr;
                ASSERT_NE(pChild, nullptr) << strSeat << " " << pszKey;
                EXPECT_EQ(CBundleDefinitions::Text(*pChild, "type"), pszType) << strSeat << " " << pszKey;
            }
            // This image lies beside the seats on the stage, not inside them, and is found by its
            // id: for seat 0 that is "tablePlayerPos0FaceDownHoleCardRevealImage". It has no entry
            // among the patterns for that reason.
            const CKtvVariant* pReveal = CBundleDefinitions::FindObject(layout, strSeat + "FaceDownHoleCardRevealImage");
            ASSERT_NE(pReveal, nullptr) << strSeat;
            EXPECT_EQ(CBundleDefinitions::Text(*pReveal, "type"), "image") << strSeat;
        }
        // In the common configuration the flag would have no effect, and a reader could believe
        // the seats had it. It is therefore refused here and demanded of each seat's entry below.
        EXPECT_FALSE(pCommon->KeyExists("handCardsOwner")) << "read from a seat's own entry only";
        const CKtvVariant* pCards = pCommon->GetFromMap("cards");
        ASSERT_NE(pCards, nullptr);
        // The common layout is mandatory, because a seat without "cards" of its own has nothing
        // else to go by.
        checkCards(*pCards, "common");
        const CKtvVariant* pSeats = variables.GetFromMap("playerSeatConfig");
        ASSERT_NE(pSeats, nullptr);
        for (const auto& [strKey, spConfigs] : pSeats->AsMap()) {
            // Goes through the seats of each table size, so a table with layouts for 2, 6 and 9
            // seats has 17 entries checked. The label built below reads like "6 seats, seat 0" and
            // counts seats from 0.
            for (size_t n = 0; n < spConfigs->GetSize(); ++n) {
                const CKtvVariant* pEntry = spConfigs->VectorAt(static_cast<int>(n));
                const std::string strWhere = std::string(strKey.c_str()) + " seats, seat " + std::to_string(n);
                // A seat's own card layout is optional, but if it is given it must be complete: it
                // goes through the same check as the common one, with both hand sizes and both
                // avatar sides.
                if (const CKtvVariant* pOwn = pEntry ? pEntry->GetFromMap("cards") : nullptr)
                    checkCards(*pOwn, strWhere);
                // The hero's cards have no common fallback in this check, so each entry must bring
                // them. The null test on the entry is folded in, and a null entry fails on the
                // next line.
                const CKtvVariant* pHero = pEntry ? pEntry->GetFromMap("hero_cards") : nullptr;
                ASSERT_TRUE(pHero && pHero->GetType() == CKtvVariant::Type::MAP) << strWhere << ": the hero's cards";
                // The hero's places are one level flatter than the ordinary ones: the list stands
                // directly under the hand size, with no split by avatar side.
                for (const auto& [pszCount, nCards] : {std::pair{"2", 2u}, std::pair{"4", 4u}}) {
                    const CKtvVariant* pList = pHero->GetFromMap(pszCount);
                    ASSERT_TRUE(pList && pList->GetType() == CKtvVariant::Type::VECTOR) << strWhere << " " << pszCount;
                    EXPECT_EQ(pList->GetSize(), nCards) << strWhere << ": the hero's " << pszCount << " cards";
                }
                // Both presence and truth are asked for, as a flag that is written but false would
                // not keep the cards on the group either.
                EXPECT_TRUE(pEntry && pEntry->KeyExists("handCardsOwner") &&
                            pEntry->GetFromMap("handCardsOwner")->AsBool())
                    << strWhere << ": the seat holds its cards in its fading group";
                const CKtvVariant* pButton = pEntry ? pEntry->GetFromMap("dealer_button_pos") : nullptr;
                // The dealer button's place and the bet's place further down are pairs of two
                // numbers. They depend on the seat and on the table size, hence they stand in each
                // entry and not in the common configuration.
                ASSERT_TRUE(pButton && pButton->GetType() == CKtvVariant::Type::VECTOR && pButton->GetSize() == 2u)
                    << strWhere << ": the dealer button's place";
                const CKtvVariant* pChips = pEntry ? pEntry->GetFromMap("chips_pos") : nullptr;
                ASSERT_TRUE(pChips && pChips->GetType() == CKtvVariant::Type::VECTOR && pChips->GetSize() == 2u)
                    << strWhere << ": the bet's place";
            }
        }
    }
}

// The board's deck: a card object whose first child is the 3D card, a deal timeline for each of the five board
// cards and the pile's setup, as maps the deck reads; without them a table draws no board.
TEST(BundleLint, TheBoardDeckHasItsCardObjectAndATimelinePerBoardCard)
{
    // The deck is described by three entries in each table: the card to be copied, the animations
    // and the initial setup of the pile. Each is checked for its shape, not for how the movement
    // looks.
    for (const char* pszFile : TABLES) {
        SCOPED_TRACE(pszFile);
        const CKtvObject definition = CBundleDefinitions::Load(pszFile);
        const CKtvVariant card = CBundleDefinitions::Value(definition, "defTableCard3dObject");
        ASSERT_EQ(card.GetType(), CKtvVariant::Type::MAP);
        // The 3D card is expected as the first child by position, so anything added to the card
        // object has to come after it.
        const CKtvVariant* pFirst = CBundleDefinitions::Descend(card, "0");
        ASSERT_NE(pFirst, nullptr);
        EXPECT_EQ(CBundleDefinitions::Text(*pFirst, "type"), "ktvpokerplayingcard3d");
        const CKtvVariant animations = CBundleDefinitions::Value(definition, "defTable3dCardsAnimations");
        ASSERT_EQ(animations.GetType(), CKtvVariant::Type::MAP);
        // The keys name the five board cards one by one, since the three flop cards each have
        // their own path to the board.
        for (const char* pszKey : {"flopCard0", "flopCard1", "flopCard2", "turn", "river"}) {
            const CKtvVariant* pTimeline = animations.GetFromMap(pszKey);
            ASSERT_TRUE(pTimeline && pTimeline->GetType() == CKtvVariant::Type::VECTOR) << pszKey;
            // A timeline needs at least two entries to be accepted here; a single one would leave
            // nothing to move between.
            EXPECT_GE(pTimeline->GetSize(), 2u) << pszKey;
        }
        EXPECT_EQ(CBundleDefinitions::Value(definition, "defTableCardDeckDefaultSetup").GetType(), CKtvVariant::Type::MAP);
    }
}

// The loyalty badges and the casino tiles of a table: every "childrenPatterns" path reaches an object of the kind its
// control binds, and the newer scheme the table selects has its popup configuration, a background texture for each
// of its five levels and a multiplier colour per level.
TEST(BundleLint, TheTableLoyaltyBadgesAndCasinoTilesResolveTheirChildren)
{
    // The children of a badge, by pattern key and expected type. The same list serves the badge on
    // the table and the two badges inside the brief-info popup, so the three have to offer the
    // same parts.
    const std::vector<std::pair<const char*, const char*>> vecBadge = {
        {"widgetBackground", "image"},  {"progressContainer", "container"},   {"progressBar", "circleprogressbar"},
        {"textLevel", "text"},          {"multiplierContainer", "container"}, {"imageMultiplier", "image"},
        {"textMultiplierValue", "text"}, {"imageDisabledCover", "quad"}};
    const std::vector<std::pair<const char*, const char*>> vecTile = {{"imageGameIcon", "image"},
                                                                      {"imageNewLabel", "image"},
                                                                      {"containerFreeSpinsCounter", "container"},
                                                                      {"textFreeSpinsCounter", "text"}};
    // A row refers to its list of patterns by reference and does not copy it. The two lists are
    // declared above the rows and in the same scope, so they outlive them; that order has to be
    // kept.
    const struct {
        const char* pszId;
        const std::vector<std::pair<const char*, const char*>>& vecPatterns;
    } objects[] = {{"loyalty2026TableWidget", vecBadge},
                   {"loyalty2026BriefInfoPopupWidgetCurrentLevel", vecBadge},
                   {"loyalty2026BriefInfoPopupWidgetNextLevel", vecBadge},
                   {"tableCIPWidgetCtrl0", vecTile},
                   {"tableCIPWidgetCtrl1", vecTile}};
    for (const char* pszFile : TABLES) {
        SCOPED_TRACE(pszFile);
        const CKtvObject definition = CBundleDefinitions::Load(pszFile);
        const CKtvVariant layout = CBundleDefinitions::Value(definition, "stageUILayoutLandscape");
        for (const auto& o : objects) {
            const CKtvVariant* pObject = CBundleDefinitions::FindObject(layout, o.pszId);
            ASSERT_NE(pObject, nullptr) << o.pszId;
            const CKtvVariant* pTag = pObject->GetFromMap("tag");
            // Each step allows for the one before it being null, so a single fatal check
            // afterwards covers an object without a tag and a tag without patterns.
            const CKtvVariant* pPatterns = pTag ? pTag->GetFromMap("childrenPatterns") : nullptr;
            ASSERT_NE(pPatterns, nullptr) << o.pszId;
            for (const auto& [pszKey, pszType] : o.vecPatterns) {
                const CKtvVariant* pChild = CBundleDefinitions::Descend(*pObject, CBundleDefinitions::Text(*pPatterns, pszKey));
                ASSERT_NE(pChild, nullptr) << o.pszId << " " << pszKey;
                const std::string strType = CBundleDefinitions::Text(*pChild, "type");
                if (std::string(pszType) == "container") {
                    // The list of accepted types is shorter than in the test of a table's objects:
                    // a linear layout does not pass for a container here.
                    EXPECT_TRUE(strType == "group" || strType == "framelayout") << o.pszId << " " << pszKey;
                } else {
                    EXPECT_EQ(strType, pszType) << o.pszId << " " << pszKey;
                }
            }
        }
        // The value is copied out of the table's variables, so it can be read below without
        // holding on to the variables themselves.
        const CKtvVariant additional = *CBundleDefinitions::Value(definition, "variables").GetFromMap("additionalCommonConfig");
        ASSERT_NE(additional.GetFromMap("useLoyalty2026"), nullptr);
        // The switch exists twice, in the table's variables and in the popup's own configuration
        // checked next. Both must be on, otherwise the badge and its popup would follow different
        // schemes.
        EXPECT_TRUE(additional.GetFromMap("useLoyalty2026")->AsBool()) << "the containers of the newer scheme";
        const CKtvVariant popup = CBundleDefinitions::Value(definition, "defLoyalty2026BriefInfoPopupConfiguration");
        ASSERT_NE(popup.GetFromMap("useLoyalty2026"), nullptr);
        EXPECT_TRUE(popup.GetFromMap("useLoyalty2026")->AsBool());
        const CKtvVariant variables = CBundleDefinitions::Value(definition, "loyalty2026Variables");
        // The textures of the levels are named by this prefix and a number from 1 to 5. An empty
        // prefix is refused first, since the ids asked for would then be bare numbers.
        const std::string strPrefix = CBundleDefinitions::Text(variables, "iconWidgetTexturePrefix");
        ASSERT_FALSE(strPrefix.empty());
        // Called for the set of ids it returns. The records are checked again on the way, which
        // costs a little time and changes nothing in the outcome.
        const std::set<std::string> setTextures = CheckRecords(definition, "textures", false, pszFile);
        for (int nLevel = 1; nLevel <= 5; ++nLevel)
            EXPECT_EQ(setTextures.count(strPrefix + std::to_string(nLevel)), 1u) << "level " << nLevel;
        const CKtvVariant* pColors = variables.GetFromMap("colorsLoyaltyWidget");
        ASSERT_TRUE(pColors && pColors->GetType() == CKtvVariant::Type::VECTOR);
        // Colours are stored from index 0 while levels count from 1, so level 5 needs index 4 and
        // the list must have at least five entries. More than five are accepted.
        for (size_t nLevel = 1; nLevel <= 5; ++nLevel)
            EXPECT_LT(nLevel - 1, pColors->GetSize()) << "the multiplier's colour of level " << nLevel;
    }
}
