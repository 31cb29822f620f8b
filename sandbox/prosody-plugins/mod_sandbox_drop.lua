-- Lets the sandbox's game service end a user's stream on demand, so that tests can watch a client cope
-- with a server that hangs up: with a stream error condition, or with a plain stream close.
-- The game service sends <message to="user..."><drop xmlns="urn:x-ktvsandbox" .../></message>; only
-- stanzas from the configured component are obeyed, and no such stanza is ever delivered to a user.

local jid = require "util.jid";

local xmlns_sandbox = "urn:x-ktvsandbox";
local control_host = module:get_option_string("sandbox_control_component");

local function sessions_of(to)
	local full = prosody.full_sessions[to];
	if full then return { full }; end
	local found = {};
	local bare = prosody.bare_sessions[jid.bare(to)];
	if bare and jid.resource(to) == nil then
		for _, session in pairs(bare.sessions) do
			table.insert(found, session);
		end
	end
	return found;
end

local function on_message(event)
	local stanza = event.stanza;
	local drop = stanza:get_child("drop", xmlns_sandbox);
	if not drop then return; end
	if control_host == nil or jid.host(stanza.attr.from) ~= control_host then
		return true; -- swallowed: a user must not be able to hang up on another user
	end
	local condition = drop.attr.condition;
	for _, session in ipairs(sessions_of(stanza.attr.to)) do
		module:log("info", "Dropping %s (%s)", session.full_jid or "?", condition or "close");
		if condition and condition ~= "" then
			session:close({ condition = condition, text = drop.attr.text });
		else
			-- A plain close would wait for the client's own stream end, which not every client sends;
			-- hang up right after the closing tag instead.
			local conn = session.conn;
			session:close();
			if conn then conn:close(); end
		end
	end
	return true;
end

module:hook("message/full", on_message, 1000);
module:hook("message/bare", on_message, 1000);
