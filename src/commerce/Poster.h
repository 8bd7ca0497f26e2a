#pragma once

#include <QString>
#include <QtGlobal>

namespace commerce {

// A poster of the takeaway home: a picture of the file server and the link a tap opens; the tap
// is counted against the poster's id.
struct Poster {
    qint64 id = 0;
    qint64 fileId = 0;
    QString title;
    QString link;

    bool operator==(const Poster&) const = default;
};

}  // namespace commerce
