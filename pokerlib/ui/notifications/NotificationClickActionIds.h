#pragma once
// The framework messages a click on outside content (a notification, a banner, a nudge) may send: the user-interface
// actions that content exists to trigger. Every other id is refused, whatever range it lies in: connection and login
// notices, server messages, module and table control, the quit path and anything new until it is added here.

namespace ktvpokerlib::notificationclick {

inline constexpr int kAcceptedIds[] = {
    // The lobby and its views: its front page, a view brought to the front, the game lab.
    110197, // lobby: show a child view
    110209, 110210, 110251, 110252, 110253, 110254, 110321, 110322, 110323, // lobby: a view's stages shown
    110277, // the game lab
    // Navigation inside the lobby: a game page, a game chosen, the tournament schedule's filter.
    110208, // multiplier game selected
    110239, // cash game selected
    110303, // levelled cash game selected
    110250, // tournament schedule filter
    // Popups the lobby opens.
    110192, // settings
    110234, // notifications list
    110263, // time-limit information
    110286, // interdiction information
    111251, // balance
    111266, // multiplier buy-in
    111269, // sit-and-go buy-in
    111274, // tournament registration
    111276, // bonus-shop bundle
    210232, // about
    210280, // tournament lobby legend
    210290, // welcome screen
    // A tournament lobby.
    110206, // open a tournament lobby
    // Tables: open one, or play from a ticket.
    111192, // cash table
    111193, // tournament table
    111194, // sit-and-go table
    111196, // railing a tournament
    111197, // multiplier table
    111286, // multiplier play
    210200, // cash game from a ticket
    210256, // cash ticket request
    210257, // sit-and-go ticket request
    // Promotions.
    110240, // daily specials: join
    110255, // promotions view: show an item
    110270, // launch a promotion game
    110305, // new-ticket gift scene
    111242, // multiplier promotion banner: play
    111291, // promotion shown from a banner
    // The cashier and the operator's other pages: a link named by its id in the configured link table.
    209200, // open a configured link
};

} // namespace ktvpokerlib::notificationclick
