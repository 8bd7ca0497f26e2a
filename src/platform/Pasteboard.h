#pragma once

#include <QList>
#include <QString>

namespace pf {

// The general pasteboard's stand-in: keeps the last text put on it and every text the application
// copied (at most a thousand, oldest dropped first). Outside test mode the text also goes to the
// desktop's clipboard when there is one.
class Pasteboard final {
public:
    static Pasteboard& general();
    // Forgets the text and the record.
    static void resetForTesting();

    QString string() const { return _string; }
    void setString(const QString& text);
    QList<QString> copiedStrings() const { return _copied; }

private:
    Pasteboard() = default;
    QString _string;
    QList<QString> _copied;
};

}  // namespace pf
