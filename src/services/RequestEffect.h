#pragma once

// What a request does at the server, as the service that sends it declares: a read only asks, a
// change leaves something behind (an order, a comment, a follow, a sent code).
//
// The difference decides what happens when a connection closes after the request went out and
// before any of its reply came (a server ending an idle kept-alive connection): a read is sent
// once more on a new connection and the student gets the answer; a change is not sent again (the
// server may have carried it out), the request fails and the student may ask again. The network
// layer's own resend is refused to every body (RequestBody); the transports (GXHTTPRequest,
// ThriftHTTPClient) send a read once more themselves.
enum class RequestEffect { Read, Change };
