-- Written by the campus test peers.
--
-- The filter of private messages (ProsodyServer::filterPrivateMessages), at a higher priority than
-- the message log's and the delivery's. A user of the host writes another only what the campus's
-- clients send (campus_reading), saying one of the kinds of the campus's table (the file
-- campus_message_kinds names; a server without it does not start): any other form is refused. A
-- message with a text is refused while no rules were read, and when its receiver's rules refuse its
-- sender. A refusal is an error reply under the message's id (not-acceptable, with the refusal's
-- words: the client reads it as its message refused) and, once rules name their notice user, a
-- notice from that user with the words (type "16", shown as the refusal's toast); the message goes
-- no further.
--
-- The rules are the decisions the peers made, looked up here: for a receiver, the words for the
-- sender (or for anyone not listed), "" when the message may go. They are decoded once a version:
-- the file is a link the peers replace with every change, to a version under a name of its own, so
-- a new target is a new version. A version that does not read keeps the rules before it.
local jid_split = require "util.jid".split;
local json = require "util.json";
local st = require "util.stanza";
local new_id = require "util.id".medium;
local now = require "util.time".now;
local lfs = require "lfs";
local reading = module:require "campus_reading";
local link = module:get_option_string("campus_private_rules");
local folder = link:match("^(.*)/[^/]*$") or ".";
local kinds, why = reading.kinds(module:get_option_string("campus_message_kinds", ""));
if not kinds then error("the table of message kinds does not read: " .. tostring(why)); end

-- The words of a message no client of the campus sends, and of one written before the rules.
local not_a_client_message = "消息格式不正确，未能发送";
local no_rules_yet = "私信暂时无法发送，请稍后再试";

-- The rules last decoded, the version they came from, and the last version that did not read.
local rules, decoded, unreadable;

local function current()
	local target = lfs.symlinkattributes(link, "target");
	if not target or target == decoded or target == unreadable then return rules; end
	local path = target:sub(1, 1) == "/" and target or (folder .. "/" .. target);
	local file, err = io.open(path, "r");
	local read;
	if file then
		local text = file:read("*a");
		file:close();
		local ok, value = pcall(json.decode, text);
		if ok then read = value; end
	end
	if type(read) ~= "table" or type(read.people) ~= "table" or type(read.notice) ~= "string" then
		module:log("error", "the rules in %s do not read (%s); the rules before them stay", path,
			err or "not the rules' form");
		unreadable = target;
		return rules;
	end
	rules, decoded, unreadable = read, target, nil;
	return rules;
end

-- The words the receiver's rules refuse the sender with; nil when the message may go.
local function refusal(read, from, to)
	local person = read.people[to];
	if type(person) ~= "table" then return nil; end
	local words;
	if type(person.senders) == "table" then words = person.senders[from]; end
	if words == nil then words = person.others; end
	if type(words) ~= "string" or words == "" then return nil; end
	return words;
end

local function refuse(origin, stanza, receiver, words, read)
	origin.send(st.error_reply(stanza, "cancel", "not-acceptable", words));
	if read then
		local notice = json.encode({ type = "16"; message = words; codeUser = receiver;
			timestamp = string.format("%.0f", now() * 1000) });
		module:send(st.message({ from = read.notice .. "@" .. module.host; to = stanza.attr.from;
			type = "chat"; id = new_id() }):text_tag("body", notice));
	end
	return true;
end

local function filter(event)
	local origin, stanza = event.origin, event.stanza;
	if origin.type ~= "c2s" then return; end
	local from_node, from_host = jid_split(stanza.attr.from);
	local to_node, to_host = jid_split(stanza.attr.to);
	if not from_node or not to_node or from_host ~= module.host or to_host ~= module.host then return; end
	-- No client writes an error: one is never answered, and goes nowhere.
	if stanza.attr.type == "error" then return true; end
	local read = current();
	if not reading.sent_as_a_client_sends(stanza) then
		return refuse(origin, stanza, to_node, not_a_client_message, read);
	end
	-- A receipt alone shows nothing.
	if not reading.text(stanza) then return; end
	if not reading.of_a_kind(kinds, stanza, from_node, to_node) then
		return refuse(origin, stanza, to_node, not_a_client_message, read);
	end
	if not read then return refuse(origin, stanza, to_node, no_rules_yet, nil); end
	local words = refusal(read, from_node, to_node);
	if not words then return; end
	return refuse(origin, stanza, to_node, words, read);
end

module:hook("message/bare", filter, 20);
module:hook("message/full", filter, 20);
