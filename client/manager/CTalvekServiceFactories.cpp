/*
 * Gives the poker manager one factory lambda for each service this client builds, keyed by the
 * service id. Calling a lambda constructs the service and returns a row with two views of the same
 * object: a shared pointer that owns it and a raw pointer for its users. The manager's other code
 * works from such rows, for example sending a login ticket through the owner or ending a login
 * through the raw pointer. The bool passed to a factory is the one-window mode, which only the
 * tiling factory reads.
 */
#include "client/manager/CTalvekServiceFactories.h"

#include <memory>

#include "client/deeplink/CAppUriSchemeDeeplinkService.h"
#include "client/lobby/mtt/detached/CDetachedSpecificMttLobbyService.h"
#include "client/services/dashboard/CKtvPokerDashboardViewHelperService.h"
#include "client/login/CTalvekLoginManager.h"
#include "client/manager/CTalvekPokerManager.h"
#include "client/tables/CTalvekTablesManager.h"
#include "pokerlib/services/cachedfiles/CKtvCachedFilesService.h"
#include "pokerlib/services/deeplink/CKtvDeeplinkService.h"
#include "pokerlib/services/achievements/CAchievementsTriggerService.h"
#include "pokerlib/services/rating/CKtvAppRatingService.h"
#include "pokerlib/services/tickets/CKtvNewTicketAwardService.h"
#include "pokerlib/services/jurisdiction/CKtvPokerJurisdictionService.h"
#include "client/ui/browser/CInAppWebBrowserService.h"
#include "pokerlib/services/cip/CKtvPokerCIPService.h"
#include "pokerlib/services/startup/CKtvPokerValidUserStartupService.h"
#include "pokerlib/services/tournaments/CKtvPokerTournamentMonitorService.h"
#include "pokerlib/services/promotions/CPromotionsHelperService.h"
#include "pokerlib/services/promotions/banners/CKtvPokerPromoBannersService.h"
#include "pokerlib/services/promotions/games/CKtvPokerPromotionGamesManager.h"
#include "pokerlib/services/promotions/packagesvc/CPromotionsPackageService.h"
#include "pokerlib/services/sounds/CKtvPokerSoundsManager.h"
#include "pokerlib/services/textures/CKtvPokerTextureServices.h"
#include "pokerlib/services/themes/CKtvAppGlobalThemeService.h"
#include "pokerlib/table/chat/CKtvPokerTableChatService.h"
#include "pokerlib/table/tiling/CKtvPokerMultiWindowTilingManager.h"
#include "pokerlib/table/tiling/CKtvPokerOneWindowTilingManager.h"

// The services are constructed inside the lambdas, so each call of one yields a new object. The
// lambdas capture nothing and stay valid after this method returns. None of them looks up another
// row and each id appears once, so the order of the blocks expresses no dependency; a further
// service needs its own id and a block of the same shape.
void CTalvekServiceFactories::RegisterBuiltServices()
{
    CTalvekPokerManager::SetServiceFactory(CTalvekPokerManager::SERVICE_CACHED_FILES, [](bool) {
        auto spFiles = std::make_shared<ktvpokerlib::CKtvCachedFilesService>();
        // The row's first member shares ownership, which keeps the object alive after spFiles goes
        // out of scope. The second is a plain pointer that owns nothing and is valid only as long
        // as the first, or a copy of it, exists.
        return CTalvekPokerManager::SServiceObject{
            spFiles, static_cast<ktvpokerlib::IKtvCachedFilesService*>(spFiles.get())};
    });
    CTalvekPokerManager::SetServiceFactory(CTalvekPokerManager::SERVICE_TEXTURES, [](bool) {
        auto spTextures = std::make_shared<ktvpokerlib::CKtvPokerTextureServices>();
        // get() yields the concrete class, and the cast moves the pointer to its interface part,
        // whose address can differ from the object's own under multiple inheritance. A reader that
        // casts the stored pointer back must therefore name this very interface.
        return CTalvekPokerManager::SServiceObject{
            spTextures, static_cast<ktvpokerlib::IKtvPokerTextureServices*>(spTextures.get())};
    });
    CTalvekPokerManager::SetServiceFactory(CTalvekPokerManager::SERVICE_SOUNDS, [](bool) {
        auto spSounds = std::make_shared<ktvpokerlib::CKtvPokerSoundsManager>();
        return CTalvekPokerManager::SServiceObject{
            spSounds, static_cast<ktvpokerlib::IKtvPokerSoundsManager*>(spSounds.get())};
    });
    CTalvekPokerManager::SetServiceFactory(CTalvekPokerManager::SERVICE_GLOBAL_THEME, [](bool) {
        auto spThemes = std::make_shared<ktvpokerlib::CKtvAppGlobalThemeService>();
        return CTalvekPokerManager::SServiceObject{
            spThemes, static_cast<ktvpokerlib::IKtvAppGlobalThemeService*>(spThemes.get())};
    });
    CTalvekPokerManager::SetServiceFactory(CTalvekPokerManager::SERVICE_LOGIN_MANAGER, [](bool) {
        auto spLogin = std::make_shared<CTalvekLoginManager>();
        // EndLogin casts this pointer back to IKtvPokerLoginService without a run-time check, so
        // the interface named here and the one named there have to change together.
        // HandTicketToLogin uses the other half of the row, the shared pointer, to deliver its
        // message.
        return CTalvekPokerManager::SServiceObject{spLogin, static_cast<ktvpokerlib::IKtvPokerLoginService*>(spLogin.get())};
    });
    CTalvekPokerManager::SetServiceFactory(CTalvekPokerManager::SERVICE_TABLES_MANAGER, [](bool) {
        auto spTables = std::make_shared<CTalvekTablesManager>();
        return CTalvekPokerManager::SServiceObject{
            spTables, static_cast<ktvpokerlib::IKtvPokerTablesManager*>(spTables.get())};
    });
    CTalvekPokerManager::SetServiceFactory(CTalvekPokerManager::SERVICE_TABLE_CHAT, [](bool) {
        auto spChat = std::make_shared<ktvpokerlib::CKtvPokerTableChatService>();
        return CTalvekPokerManager::SServiceObject{
            spChat, static_cast<ktvpokerlib::IKtvPokerTableChatService*>(spChat.get())};
    });
    // Every table has a window of its own unless the one-window mode is on.
    CTalvekPokerManager::SetServiceFactory(CTalvekPokerManager::SERVICE_TILING, [](bool bOneWindowMode) {
        // The mode is read when the factory runs and the choice is fixed in the object returned:
        // true gives the one-window manager, false the multi-window one. Changing from one to the
        // other takes a new call of the factory.
        if (bOneWindowMode) {
            auto spOneWindow = std::make_shared<ktvpokerlib::CKtvPokerOneWindowTilingManager>();
            return CTalvekPokerManager::SServiceObject{
                spOneWindow, static_cast<ktvpokerlib::IKtvPokerGameModulesTilingManager*>(spOneWindow.get())};
        }
        // Both branches store the pointer as the same tiling interface, so readers of the row need
        // not know which manager they got. A branch that stored its concrete class instead could
        // break their cast back.
        auto spTiling = std::make_shared<ktvpokerlib::CKtvPokerMultiWindowTilingManager>();
        return CTalvekPokerManager::SServiceObject{
            spTiling, static_cast<ktvpokerlib::IKtvPokerGameModulesTilingManager*>(spTiling.get())};
    });
    CTalvekPokerManager::SetServiceFactory(CTalvekPokerManager::SERVICE_PROMOTIONS, [](bool) {
        auto spPromotions = std::make_shared<ktvpokerlib::CPromotionsHelperService>();
        return CTalvekPokerManager::SServiceObject{
            spPromotions, static_cast<ktvpokerlib::IPromotionsHelperService*>(spPromotions.get())};
    });
    CTalvekPokerManager::SetServiceFactory(CTalvekPokerManager::SERVICE_PROMOTION_GAMES, [](bool) {
        // The client's mini-games are not added here but by RegisterPromotionGames, which reaches
        // the manager by a dynamic_cast from the row's shared pointer. That cast needs the class
        // to derive from IKtvPokerPromotionGamesManager as well as from the service base;
        // otherwise that method returns true with nothing registered.
        auto spGames = std::make_shared<ktvpokerlib::CKtvPokerPromotionGamesManager>();
        return CTalvekPokerManager::SServiceObject{
            spGames, static_cast<ktvpokerlib::IKtvPokerPromotionGamesManager*>(spGames.get())};
    });
    // The time-boxed promotion packages the lobby's overlay and the promotions window show.
    CTalvekPokerManager::SetServiceFactory(CTalvekPokerManager::SERVICE_PROMO_PACKAGE, [](bool) {
        auto spPackages = std::make_shared<ktvpokerlib::CPromotionsPackageService>();
        return CTalvekPokerManager::SServiceObject{
            spPackages, static_cast<ktvpokerlib::IPromotionsPackageService*>(spPackages.get())};
    });
    CTalvekPokerManager::SetServiceFactory(CTalvekPokerManager::SERVICE_PROMO_BANNERS, [](bool) {
        auto spBanners = std::make_shared<ktvpokerlib::CKtvPokerPromoBannersService>();
        return CTalvekPokerManager::SServiceObject{
            spBanners, static_cast<ktvpokerlib::IKtvPokerPromoBannersService*>(spBanners.get())};
    });
    // Account services: the tournament lists and lobby subscriptions, the server's deep links and the messages
    // awaited after a login.
    CTalvekPokerManager::SetServiceFactory(CTalvekPokerManager::SERVICE_TOURNAMENT_MONITOR, [](bool) {
        auto spMonitor = std::make_shared<ktvpokerlib::CKtvPokerTournamentMonitorService>();
        return CTalvekPokerManager::SServiceObject{
            spMonitor, static_cast<ktvpokerlib::IKtvPokerTournamentMonitorService*>(spMonitor.get())};
    });
    CTalvekPokerManager::SetServiceFactory(CTalvekPokerManager::SERVICE_DEEPLINK, [](bool) {
        auto spDeeplink = std::make_shared<ktvpokerlib::CKtvDeeplinkService>();
        // The owner is converted to the service base by an explicit cast here, not implicitly as
        // in the other rows. The result shares its reference count with spDeeplink, so there is
        // still one object with one lifetime, and the raw pointer beside it stays valid while the
        // row holds the owner.
        return CTalvekPokerManager::SServiceObject{
            std::static_pointer_cast<ktvpokerlib::IKtvPokerLibService>(spDeeplink),
            static_cast<ktvpokerlib::IKtvDeeplinkService*>(spDeeplink.get())};
    });
    CTalvekPokerManager::SetServiceFactory(CTalvekPokerManager::SERVICE_USER_STARTUP, [](bool) {
        auto spStartup = std::make_shared<ktvpokerlib::CKtvPokerValidUserStartupService>();
        return CTalvekPokerManager::SServiceObject{
            spStartup, static_cast<ktvpokerlib::IKtvPokerValidUserStartupService*>(spStartup.get())};
    });
    CTalvekPokerManager::SetServiceFactory(CTalvekPokerManager::SERVICE_URI_SCHEME_DEEPLINK, [](bool) {
        auto spUri = std::make_shared<CAppUriSchemeDeeplinkService>();
        // Set before the row is returned, so whoever takes the service from the row finds the
        // scheme in place. The colon is part of the string that is passed.
        spUri->SetAppURLScheme("ketrapoker:");
        // Stored as the concrete class, with no interface cast: code that takes this pointer back
        // must name CAppUriSchemeDeeplinkService itself, unlike the neighbouring rows, where an
        // interface is named.
        return CTalvekPokerManager::SServiceObject{spUri, spUri.get()};
    });
    // The rules of the player's jurisdiction: reality checks before buy-ins and periodically, the compliance bar.
    CTalvekPokerManager::SetServiceFactory(CTalvekPokerManager::SERVICE_JURISDICTION, [](bool) {
        auto spJurisdiction = std::make_shared<ktvpokerlib::CKtvPokerJurisdictionService>();
        return CTalvekPokerManager::SServiceObject{
            spJurisdiction, static_cast<ktvpokerlib::IKtvPokerJurisdictionService*>(spJurisdiction.get())};
    });
    // The casino games offered beside poker: their list, free spins and launch.
    CTalvekPokerManager::SetServiceFactory(CTalvekPokerManager::SERVICE_CIP, [](bool) {
        auto spCasino = std::make_shared<ktvpokerlib::CKtvPokerCIPService>();
        return CTalvekPokerManager::SServiceObject{spCasino, static_cast<ktvpokerlib::IKtvPokerCIPService*>(spCasino.get())};
    });
    // Pages opened inside the client, in a browser window of its own.
    CTalvekPokerManager::SetServiceFactory(CTalvekPokerManager::SERVICE_IN_APP_BROWSER, [](bool) {
        auto spBrowser = std::make_shared<CInAppWebBrowserService>();
        // This interface is declared outside the ktvpokerlib namespace, unlike most rows, so a
        // cast back names it without that prefix.
        return CTalvekPokerManager::SServiceObject{spBrowser, static_cast<IInAppWebBrowserService*>(spBrowser.get())};
    });
    // Achievement triggers of configured messages, the announcement of newly awarded tickets and the request to
    // rate the application at a good moment.
    CTalvekPokerManager::SetServiceFactory(CTalvekPokerManager::SERVICE_ACHIEVEMENTS, [](bool) {
        auto spAchievements = std::make_shared<ktvpokerlib::CAchievementsTriggerService>();
        return CTalvekPokerManager::SServiceObject{
            spAchievements, static_cast<ktvpokerlib::IAchievementsTriggerService*>(spAchievements.get())};
    });
    CTalvekPokerManager::SetServiceFactory(CTalvekPokerManager::SERVICE_NEW_TICKET_AWARD, [](bool) {
        auto spAward = std::make_shared<ktvpokerlib::CKtvNewTicketAwardService>();
        return CTalvekPokerManager::SServiceObject{
            spAward, static_cast<ktvpokerlib::IKtvNewTicketAwardService*>(spAward.get())};
    });
    CTalvekPokerManager::SetServiceFactory(CTalvekPokerManager::SERVICE_APP_RATING, [](bool) {
        auto spRating = std::make_shared<ktvpokerlib::CKtvAppRatingService>();
        return CTalvekPokerManager::SServiceObject{
            spRating, static_cast<ktvpokerlib::IKtvAppRatingService*>(spRating.get())};
    });
    // Tournament lobbies in windows of their own: one detached lobby module per tournament.
    CTalvekPokerManager::SetServiceFactory(CTalvekPokerManager::SERVICE_DETACHED_MTT_LOBBY, [](bool) {
        // A call gives one service object; the lobbies for the single tournaments are not created
        // at this point.
        auto spDetached = std::make_shared<CDetachedSpecificMttLobbyService>();
        return CTalvekPokerManager::SServiceObject{
            spDetached, static_cast<IDetachedSpecificMttLobbyService*>(spDetached.get())};
    });
    // The dashboard's providers and their tile areas; the lobby's dashboard view finds it by its interface.
    CTalvekPokerManager::SetServiceFactory(CTalvekPokerManager::SERVICE_DASHBOARD_VIEW, [](bool) {
        auto spDashboard = std::make_shared<CKtvPokerDashboardViewHelperService>();
        // The class behind the row can be replaced as long as this cast still names the interface
        // that the dashboard view asks for.
        return CTalvekPokerManager::SServiceObject{
            spDashboard, static_cast<IKtvPokerDashboardViewHelperService*>(spDashboard.get())};
    });
}
