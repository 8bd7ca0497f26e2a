#pragma once

// The chat session as the application context holds it: the shell builds the session (it lives
// above the services) and registers it with ApplicationContext::setChatSession.
class ChatSessionAccess {
public:
    virtual ~ChatSessionAccess() = default;
    // Stops and releases the stream.
    virtual void teardownStream() = 0;
};
