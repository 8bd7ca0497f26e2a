-- Written by the campus test peers.
--
-- Messages the campus sends as one of its users without a login of theirs (a greeting): the carrier
-- user (ProsodyServer::carryMessagesFrom) writes to the host a message holding
-- <carry xmlns="urn:campus:carry" from="user" to="user"><body>text</body></carry>, and a chat message
-- with that body goes on from the one user to the other as if their own client had sent it: the
-- filter judges it, the message log keeps it, the delivery hands it over or keeps it for them, and
-- nobody's presence changes. When it went nowhere the carrier gets an error under its message's id,
-- with the condition and words it was refused with; nothing when it went on. Anyone else's carry
-- is refused (forbidden), and so is a carry that does not name two users of the host. A carry
-- read after its "until" (milliseconds since 1970) is refused (remote-server-timeout): the carrier
-- gave up on it, and it must not go on behind its back.
local jid_bare = require "util.jid".bare;
local st = require "util.stanza";
local new_id = require "util.id".medium;
local now = require "util.time".now;
local carrier = module:get_option_string("campus_carrier");
local xmlns = "urn:campus:carry";

-- A user part of the host: no domain, resource or space in it.
local function user_part(text)
	return type(text) == "string" and text ~= "" and not text:find("[@/%s]");
end

module:hook("message/host", function(event)
	local origin, stanza = event.origin, event.stanza;
	local carry = stanza:get_child("carry", xmlns);
	if not carry then return; end
	if origin.type ~= "c2s" or not carrier or jid_bare(stanza.attr.from) ~= carrier .. "@" .. module.host then
		origin.send(st.error_reply(stanza, "auth", "forbidden"));
		return true;
	end
	local from, to = carry.attr.from, carry.attr.to;
	local text = carry:get_child_text("body");
	if not user_part(from) or not user_part(to) or from == to or not text then
		origin.send(st.error_reply(stanza, "modify", "bad-request"));
		return true;
	end
	local deadline = tonumber(carry.attr["until"]);
	if deadline and now() * 1000 > deadline then
		origin.send(st.error_reply(stanza, "wait", "remote-server-timeout"));
		return true;
	end
	local message = st.message({ from = from .. "@" .. module.host; to = to .. "@" .. module.host;
		type = "chat"; id = stanza.attr.id or new_id() }):text_tag("body", text);
	-- The sender as the server's handlers see a client's stream, without one: what they answer
	-- it (an error, when the message goes nowhere) is kept for the carrier.
	local refused;
	local as_sender = {
		type = "c2s"; username = from; host = module.host; resource = "campus-carrier";
		full_jid = from .. "@" .. module.host .. "/campus-carrier";
		log = function(...) return module:log(...); end;
		send = function(reply)
			if not refused and reply.attr.type == "error" then refused = reply; end
			return true;
		end;
	};
	module:send(message, as_sender);
	if refused then
		local _, condition, words = refused:get_error();
		origin.send(st.error_reply(stanza, "cancel", condition or "undefined-condition", words));
	end
	return true;
end, 10);
