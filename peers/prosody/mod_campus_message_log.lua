-- Written by the campus test peers.
--
-- The message log (ProsodyServer::keepMessageLog): one JSON line per chat message between two users
-- of the host, appended before the message is routed on (a higher priority than the delivery's),
-- with the text the client shows of it (campus_reading); a message that shows none is not a line,
-- nor one that says none of the kinds of the campus's table (campus_message_kinds), nor one to a
-- user the host has no account of (the delivery bounces it: nobody will read it).
-- And one line when a user's first live client connection comes up or their last goes (a stream
-- that hibernates is not live), after one at every start, when nobody is connected.
local jid_split = require "util.jid".split;
local jid_join = require "util.jid".join;
local json = require "util.json";
local user_exists = require "core.usermanager".user_exists;
local now = require "util.time".now;
local reading = module:require "campus_reading";
local file_name = module:get_option_string("campus_message_log");
local kinds, why = reading.kinds(module:get_option_string("campus_message_kinds", ""));
if not kinds then error("the table of message kinds does not read: " .. tostring(why)); end

local function append(line)
	local file, err = io.open(file_name, "a");
	if not file then
		module:log("error", "cannot keep a line in %s: %s", file_name, err);
		return;
	end
	file:write(line, "\n");
	file:close();
end

local function at() return string.format("%.0f", now() * 1000); end

-- The live connections of a user: their own sessions, looked up by their address.
local function live_count(user)
	local bare = prosody.bare_sessions[jid_join(user, module.host)];
	local count = 0;
	if bare then
		for _, session in pairs(bare.sessions) do
			if not session.hibernating then count = count + 1; end
		end
	end
	return count;
end

local live = {};
local function recount(session)
	local user = session and session.username;
	if not user or session.host ~= module.host then return; end
	-- Once the event is over, the session is in the user's sessions or out of them.
	module:add_timer(0, function()
		local count = live_count(user);
		local was = live[user] or 0;
		live[user] = count;
		if (was > 0) ~= (count > 0) then
			append(json.encode({ presence = count > 0 and "on" or "off"; user = user; at = at() }));
		end
	end);
end

append(json.encode({ presence = "start"; at = at() }));
module:hook("resource-bind", function(event) recount(event.session); end);
module:hook("resource-unbind", function(event) recount(event.session); end);
module:hook("smacks-hibernation-start", function(event) recount(event.origin); end);
module:hook("smacks-hibernation-end", function(event) recount(event.resumed or event.origin); end);

local function keep(event)
	local stanza = event.stanza;
	-- The client shows chat messages alone.
	if stanza.attr.type ~= "chat" then return; end
	local body = reading.text(stanza);
	if not body then return; end
	local from_node, from_host = jid_split(stanza.attr.from);
	local to_node, to_host = jid_split(stanza.attr.to);
	if not from_node or not to_node or from_host ~= module.host or to_host ~= module.host then return; end
	if not reading.of_a_kind(kinds, stanza, from_node, to_node) then return; end
	-- Only what the delivery can hand to an account, at once or at its next login.
	if not user_exists(to_node, module.host) then return; end
	append(json.encode({ from = from_node; to = to_node; id = stanza.attr.id or ""; at = at(); body = body }));
end

module:hook("message/bare", keep, 10);
module:hook("message/full", keep, 10);
