#pragma once
// The script extension every page of a render process gets: the global object engine with SendMessage,
// TriggerEvent and BindingsReady over the native functions of the script handler, and the names of the messages
// and events of the page-call protocol.

namespace KetraGaming::CEFEngine {

inline constexpr char kKetraCEFExtensionName[] = "v8/KetraCef";
// One line; the functions call the native ones with the same arguments (BindingsReady with none).
inline constexpr char kKetraCEFExtensionCode[] =
    "var engine;if (!engine)\tengine = {};(function() {\tengine.SendMessage = function() {\t\tnative function "
    "__sendMessage();\t\treturn __sendMessage.apply(this, arguments);\t};\tengine.TriggerEvent = function() {\t\tnative "
    "function __triggerEvent();\t\treturn __triggerEvent.apply(this, arguments);\t};\tengine.BindingsReady = "
    "function() {\t\tnative function __bindingsReady();\t\treturn __bindingsReady();\t};})();";

inline constexpr char kKetraCEFBindingsReady[] = "__bindingsReady";
inline constexpr char kKetraCEFSendMessage[] = "__sendMessage";
inline constexpr char kKetraCEFTriggerEvent[] = "__triggerEvent";

} // namespace KetraGaming::CEFEngine
