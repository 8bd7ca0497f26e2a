#pragma once

#include "people/FindPersonService.h"

#include <QString>

// The rows and state of the chat-partner picker: the followed users and the search results as the
// picker's lists last showed them, and the followed users matching the typed text.
class SelectChatterModel final {
public:
    using Persons = FindPersonService::Persons;
    // 0 followed users, 1 followed users matching the typed text, 2 search results.
    enum State { Attention = 0, Filter = 1, Search = 2 };

    Persons& arrAttention() { return _arrAttention; }
    const Persons& arrAttention() const { return _arrAttention; }
    Persons& arrFilter() { return _arrFilter; }
    const Persons& arrFilter() const { return _arrFilter; }
    Persons& arrSearch() { return _arrSearch; }
    const Persons& arrSearch() const { return _arrSearch; }

    // The followed users whose nickname holds text (case-sensitive), in order; a person without a
    // nickname always; everybody for an empty text.
    void filterWithString(const QString& text);
    // The rows of the state.
    const Persons& rows() const;

    QString searchString;
    int state = Attention;

private:
    Persons _arrAttention;
    Persons _arrFilter;
    Persons _arrSearch;
};
