-- Written by the campus test peers.
--
-- The one reading of a chat message the campus holds: the server's filter and message log read a
-- message here, and the client reads it the same way (src/chat/GXGlooxChatStream.cpp). A message
-- shows a text when it has exactly one body, in the client's namespace, without attributes, holding
-- character data alone; its text is that character data. A message of any other form shows nothing.
-- What a student's message says is one of the kinds of the campus's table (resources/chat/
-- message-kinds.json, read here as the client reads it: src/chat/GXChatKinds.cpp).
local json = require "util.json";
local reading = {};

local receipts = "urn:xmpp:receipts";

-- The text a client shows of the message (whatever its type); nil when it shows none.
function reading.text(stanza)
	local body;
	for _, child in ipairs(stanza.tags) do
		if child.name == "body" then
			if body then return nil; end
			body = child;
		end
	end
	if not body or next(body.attr) ~= nil or #body.tags > 0 then return nil; end
	local text = body:get_text();
	if text == nil or text == "" then return nil; end
	return text;
end

-- Whether the message is of a form the campus's clients send a user: a chat message with its text
-- (and at most a request for a receipt), or a chat message with one receipt alone.
function reading.sent_as_a_client_sends(stanza)
	if stanza.attr.type ~= "chat" then return false; end
	local bodies, requests, received = 0, 0, 0;
	for _, child in ipairs(stanza.tags) do
		if child.name == "body" then
			bodies = bodies + 1;
		elseif child.attr.xmlns == receipts and #child.tags == 0 and child.name == "request" then
			requests = requests + 1;
		elseif child.attr.xmlns == receipts and #child.tags == 0 and child.name == "received"
			and child.attr.id then
			received = received + 1;
		else
			return false;
		end
	end
	if received > 0 then return received == 1 and bodies == 0 and requests == 0; end
	return requests <= 1 and reading.text(stanza) ~= nil;
end

-- The table of kinds in the file at path; nil and why when it does not read.
function reading.kinds(path)
	local file, err = io.open(path, "r");
	if not file then return nil, err; end
	local text = file:read("*a");
	file:close();
	local ok, table_ = pcall(json.decode, text);
	if not ok or type(table_) ~= "table" or type(table_.kinds) ~= "table"
		or type(table_.campusAccounts) ~= "table" or type(table_.blank) ~= "table"
		or type(table_.everyKindAllows) ~= "table" or type(table_.roomAccount) ~= "string" then
		return nil, "not the table of kinds";
	end
	table_.campus = {};
	for _, code in ipairs(table_.campusAccounts) do table_.campus[code] = true; end
	return table_;
end

-- Whether the text's characters are all blank; and how many characters it has (nil for a text
-- that is not UTF-8).
local function measure(kinds, text)
	local count, blank = 0, true;
	local ok = pcall(function()
		for _, c in utf8.codes(text) do
			count = count + 1;
			if blank then
				local in_range = false;
				for _, range in ipairs(kinds.blank) do
					if c >= range[1] and c <= range[2] then in_range = true; break; end
				end
				blank = in_range;
			end
		end
	end);
	if not ok then return nil; end
	return count, blank;
end

-- Whether a value is one a field takes: a text within its bound (a number) or one of its list.
local function takes(kinds, rule, value)
	if type(value) ~= "string" then return false; end
	if type(rule) == "table" then
		for _, allowed in ipairs(rule) do
			if value == allowed then return true; end
		end
		return false;
	end
	local count = measure(kinds, value);
	return count ~= nil and count <= rule;
end

-- The kind of the message's text (reading.text) sent to the user to: nil when it reads as none.
function reading.kind(kinds, stanza, to)
	local text = reading.text(stanza);
	if not text then return nil; end
	local ok, body = pcall(json.decode, text);
	if not ok or type(body) ~= "table" or type(body.type) ~= "string" then return nil; end
	local where = to == kinds.roomAccount and "room" or "person";
	for _, kind in ipairs(kinds.kinds) do
		if kind.type == body.type and kind.to == where then
			for field, value in pairs(body) do
				if type(field) ~= "string" then return nil; end
				if field ~= "type" then
					local rule = (kind.requires or {})[field] or (kind.allows or {})[field]
						or kinds.everyKindAllows[field];
					if rule == nil or not takes(kinds, rule, value) then return nil; end
				end
			end
			for field in pairs(kind.requires or {}) do
				local _, blank = measure(kinds, body[field] or "");
				if body[field] == nil or blank then return nil; end
			end
			return kind;
		end
	end
	return nil;
end

-- Whether a message with a text from one user of the host to another says what the campus's table
-- lets it: one of its kinds, or anything from one of the campus's own accounts.
function reading.of_a_kind(kinds, stanza, from, to)
	if kinds.campus[from] then return true; end
	return reading.kind(kinds, stanza, to) ~= nil;
end

return reading;
