#pragma once
// The logical service addresses of the poker servers: keys of the login token, which maps each to a service JID.
// Requests name one of these (or a table's or hand's own JID, which the token hands back unchanged).

namespace pokerapi::JID {

inline constexpr const char* TOURCTRL = "tourctrljid";
inline constexpr const char* CGCTRL = "cgctrljid";
inline constexpr const char* STATUS = "statusjid";
inline constexpr const char* NOTIFY = "notifyjid";
inline constexpr const char* MONITOR = "monitorjid";
inline constexpr const char* CASHMON = "cashmonjid";
inline constexpr const char* ACH = "achjid";
inline constexpr const char* SLOT = "slotjid";
inline constexpr const char* MSCOUNTER = "mscounterjid";
inline constexpr const char* MSFACTOR = "msfactorjid";
inline constexpr const char* BSHOP = "bshopjid";
inline constexpr const char* PROMOGAME = "promogamejid";
inline constexpr const char* GAMELAB = "labjid";
inline constexpr const char* HANDHISTORY = "hhjid";
inline constexpr const char* HUD = "hudjid";

// All fifteen, in the token's order.
inline constexpr const char* ALL[] = {TOURCTRL, CGCTRL, STATUS,  NOTIFY,    MONITOR,     CASHMON, ACH, SLOT,
                                      MSCOUNTER, MSFACTOR, BSHOP, PROMOGAME, GAMELAB, HANDHISTORY, HUD};

} // namespace pokerapi::JID
