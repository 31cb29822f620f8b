#pragma once
// The framework messages of the start-up module: each step is started by a message the module posts to its own
// main stage, so that every state change runs on the window's message thread.

inline constexpr int ZRM_TALVEK_STARTUP_PROCEDURE_START = 208193;
inline constexpr int ZRM_TALVEK_STARTUP_CONFIG_FILE_RECEIVED = 208195;
inline constexpr int ZRM_TALVEK_STARTUP_CONFIG_FILE_DOWNLOAD_ERROR = 208196;
inline constexpr int ZRM_TALVEK_STARTUP_EXIT_REQUEST = 208197;
inline constexpr int ZRM_TALVEK_STARTUP_INTERNET_AVAILABILITY = 208198;
inline constexpr int ZRM_TALVEK_STARTUP_LOBBY_FLOW = 208199;
inline constexpr int ZRM_TALVEK_STARTUP_LOAD_MAIN_LANGUAGE_FILE = 208200;
inline constexpr int ZRM_TALVEK_STARTUP_CHECK_SYSTEM_NOTIFICATIONS = 208201;
inline constexpr int ZRM_TALVEK_STARTUP_VERSION_CHECK = 208202;
inline constexpr int ZRM_TALVEK_STARTUP_SYSTEM_NOTIFICATION_DATA = 208203;
inline constexpr int ZRM_TALVEK_STARTUP_VERSION_FILE_RECEIVED = 208204;
inline constexpr int ZRM_TALVEK_STARTUP_START_VERSION_UPDATE = 208205;
inline constexpr int ZRM_TALVEK_STARTUP_UPDATE_FILE_DOWNLOADED = 208206;
inline constexpr int ZRM_TALVEK_STARTUP_GEO_LOCATION_FLOW = 208207;
inline constexpr int ZRM_TALVEK_STARTUP_GEO_CHECK_DATA_RECEIVED = 208208;
inline constexpr int ZRM_TALVEK_STARTUP_CHECK_REMOTE_ASSETS = 208209;
inline constexpr int ZRM_TALVEK_STARTUP_CONTENT_VALIDATION = 208210;
inline constexpr int ZRM_TALVEK_STARTUP_CONTENT_VALIDATION_DATA = 208211;
