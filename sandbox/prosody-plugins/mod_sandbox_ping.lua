-- Lets the sandbox's game service change how the server answers one session's XMPP pings, so that tests can
-- watch a client cope with a server that stops answering or answers late. The game service sends
-- <message to="user@host/resource"><ping-control xmlns="urn:x-ktvsandbox" mode="mute|delay|normal" delay="ms"/>
-- </message>; only stanzas from the configured component are obeyed, and none is ever delivered to a user.
-- A control lasts until it is changed or the session ends.

local jid = require "util.jid";
local st = require "util.stanza";
local timer = require "util.timer";

local xmlns_sandbox = "urn:x-ktvsandbox";
local control_host = module:get_option_string("sandbox_control_component");
local controls = {};

local function on_message(event)
	local stanza = event.stanza;
	local control = stanza:get_child("ping-control", xmlns_sandbox);
	if not control then return; end
	if control_host == nil or jid.host(stanza.attr.from) ~= control_host then
		return true;
	end
	local mode = control.attr.mode or "normal";
	if mode == "normal" then
		controls[stanza.attr.to] = nil;
	else
		controls[stanza.attr.to] = { mode = mode, delay = tonumber(control.attr.delay) or 0 };
	end
	module:log("info", "Pings of %s: %s %s", stanza.attr.to, mode, control.attr.delay or "");
	return true;
end

local function on_ping(event)
	local origin, stanza = event.origin, event.stanza;
	local control = origin.full_jid and controls[origin.full_jid];
	if not control then return; end -- mod_ping answers
	if control.mode == "mute" then return true; end
	local reply = st.reply(stanza);
	timer.add_task(control.delay / 1000, function()
		if origin.send then origin.send(reply); end
	end);
	return true;
end

local function on_unbind(event)
	if event.session and event.session.full_jid then controls[event.session.full_jid] = nil; end
end

module:hook("message/full", on_message, 1001);
module:hook("iq-get/host/urn:xmpp:ping:ping", on_ping, 100);
module:hook("resource-unbind", on_unbind);
