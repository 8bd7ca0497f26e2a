#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

// The checks of the account forms, in their fixed order; each answers the toast of the first
// failed check, or an empty text when the input passes.
namespace AccountChecks {
// Whether the text contains an e-mail address (searched, not matched whole).
bool containsEmail(const QString& text);
// E-mail and password of the community account for a campus login.
QString improveForm(const QString& email, const QString& password);
// The address of the password retrieval.
QString retrievalAddress(const QString& text);

// The registration form, checked on submit: e-mail, password, the chosen department's code
// (absent, empty or 0 when none), the entry year and the agreement tick box. The agreement's
// toast names the application.
QString registrationForm(const QString& email, const QString& password, const QVariant& departmentCode,
                         const QString& year, bool agreed, const QString& appName);
// Whether a department code names a department (present, not null, integer value other than 0).
bool hasDepartment(const QVariant& departmentCode);
// Typing in the registration form (lengths in UTF-16 units after the change): the e-mail up to
// 40, the password up to 15 and only with a replacement that holds a letter or digit; deleting
// always passes.
enum class RegistrationField { Email, Password, Other };
bool registrationEditAllowed(RegistrationField field, int currentLength, int replacedLength,
                             const QString& replacement);
// The e-mail completions of the typed text: the text, "@" and each public mail domain in order.
QStringList emailSuggestions(const QString& typed);
// Whether leaving the registration form asks first: either text has 2 characters or more, or a
// department is chosen.
bool registrationLeaveAsks(const QString& email, const QString& password, const QVariant& departmentCode);
// The nickname of the registration completion (empty passes: nothing to save).
QString completionNickname(const QString& nickname);
}  // namespace AccountChecks
