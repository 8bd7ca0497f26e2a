#pragma once

#include <QString>

// The checks of the account forms, in their fixed order; each answers the toast of the first
// failed check, or an empty text when the input passes.
namespace AccountChecks {
// Whether the text contains an e-mail address (searched, not matched whole).
bool containsEmail(const QString& text);
// E-mail and password of the community account for a campus login.
QString improveForm(const QString& email, const QString& password);
// The address of the password retrieval.
QString retrievalAddress(const QString& text);
}  // namespace AccountChecks
