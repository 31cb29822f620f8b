#pragma once
// Framework messages the tickets view posts to its stage (empty payloads). Layouts and the container's
// configuration name them, so they never change.

namespace talveklobby {

inline constexpr int GM_KTVPOKER_SDI_TICKETS_VIEW_SHOWN = 210239;
inline constexpr int GM_KTVPOKER_SDI_TICKETS_VIEW_HIDDEN = 210240;
// The player's close button; the container's "messagesToClose" of the tickets view returns to the last view.
inline constexpr int GM_KTVPOKER_TICKETS_VIEW_EVENT = 210328;


// The category pages' and the ticket details views' shown and hidden messages (empty payloads), and the tournament
// details view's own refresh, posted to its stage.
inline constexpr int GM_KTVPOKER_SNG_TICKETS_VIEW_PAGE_SHOWN = 210252;
inline constexpr int GM_KTVPOKER_SNG_TICKETS_VIEW_PAGE_HIDDEN = 210253;
inline constexpr int GM_KTVPOKER_MTT_TICKETS_VIEW_PAGE_SHOWN = 210246;
inline constexpr int GM_KTVPOKER_MTT_TICKETS_VIEW_PAGE_HIDDEN = 210247;
inline constexpr int GM_KTVPOKER_ZENTRIX_TICKETS_VIEW_PAGE_SHOWN = 210248;
inline constexpr int GM_KTVPOKER_ZENTRIX_TICKETS_VIEW_PAGE_HIDDEN = 210249;
inline constexpr int GM_KTVPOKER_SNG_TICKET_DETAILS_VIEW_SHOWN = 210196;
inline constexpr int GM_KTVPOKER_SNG_TICKET_DETAILS_VIEW_HIDDEN = 210197;
inline constexpr int GM_KTVPOKER_ZENTRIX_TICKET_DETAILS_VIEW_SHOWN = 210198;
inline constexpr int GM_KTVPOKER_ZENTRIX_TICKET_DETAILS_VIEW_HIDDEN = 210199;
inline constexpr int GM_KTVPOKER_CASH_GAMES_TICKET_DETAILS_VIEW_SHOWN = 210228;
inline constexpr int GM_KTVPOKER_CASH_GAMES_TICKET_DETAILS_VIEW_HIDDEN = 210229;
inline constexpr int GM_KTVPOKER_MTT_TICKET_DETAILS_VIEW_SHOWN = 210218;
inline constexpr int GM_KTVPOKER_MTT_TICKET_DETAILS_VIEW_HIDDEN = 210219;
inline constexpr int GM_KTVPOKER_MTT_TICKET_DETAILS_EVENT = 210220;

// The cash-game tickets page's shown and hidden messages (empty payloads).
inline constexpr int GM_KTVPOKER_CASH_GAMES_TICKETS_VIEW_PAGE_SHOWN = 210250;
inline constexpr int GM_KTVPOKER_CASH_GAMES_TICKETS_VIEW_PAGE_HIDDEN = 210251;

} // namespace talveklobby
