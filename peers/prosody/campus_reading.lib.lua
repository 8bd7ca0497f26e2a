-- Written by the campus test peers.
--
-- The one reading of a chat message the campus holds: the server's filter and message log read a
-- message here, and the client reads it the same way (src/chat/GXGlooxChatStream.cpp). A message
-- shows a text when it has exactly one body, in the client's namespace, without attributes, holding
-- character data alone; its text is that character data. A message of any other form shows nothing.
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

return reading;
