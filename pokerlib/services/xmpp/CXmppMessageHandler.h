#pragma once
// Turns every server message body into the record of framework message 108996 and posts it to the root window:
// drops messages of senders that are no poker service, malformed bodies, untagged ones and "ach" sub-kinds; marks
// hand, table-chat and promotional-game messages and numbers flash notifications. Any thread; no instances.

#include <cstdint>

namespace ktvpokerlib {

class CXmppMessageHandler {
public:
    // Record keys (the record is a MAP behind a VARIANT_PTR payload).
    static constexpr const char* KEY_DATA = "data";         // the parsed message, plus "fromjid" (and "hjid")
    static constexpr const char* KEY_TAG = "tag";           // tags[0]
    static constexpr const char* KEY_HAND_MSG = "handMsg";  // bool, always present
    static constexpr const char* KEY_TABLE_CHAT_MSG = "tableChatMsg";
    static constexpr const char* KEY_PROMO_GAME_MSG = "promogameMsg";
    static constexpr const char* KEY_FROM_JID = "fromjid";
    static constexpr const char* KEY_HAND_JID = "hjid";
    static constexpr const char* KEY_FLASH_NOTIFICATION_ID = "clientFlashNotificationId";

    // The body (zero-terminated UTF-8) from the sender's full JID. The database, its token data and the root window
    // are looked up on every call, so nothing outlives what it points to. Never throws.
    static void HandleMessage(const char* pszBody, const char* pszSenderJID);

    // Messages dropped because the sender is no poker service of the token (or no token is known), since the
    // start or the last reset; and messages posted.
    static uint64_t GetDroppedSenderCount();
    static uint64_t GetPostedCount();
    static void ResetCounters();

    // True for the twelve tags of hand events, which get "hjid".
    static bool IsHandTag(const char* pszTag);

    CXmppMessageHandler() = delete;
};

} // namespace ktvpokerlib
