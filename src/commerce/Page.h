#pragma once

#include <QList>
#include <QtGlobal>

namespace commerce {

// One page of a list the server pages: its rows and the number of rows the server counts in all.
template <class Row>
struct Page {
    QList<Row> items;
    qint64 total = 0;
};

}  // namespace commerce
