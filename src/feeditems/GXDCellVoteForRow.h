#pragma once

#include "feeditems/GXDCellVote.h"

// The height another user's page gives its vote rows: the vote row's and 10 more.
class GXDCellVoteForRow final : public GXDCellVote {
    Q_OBJECT
public:
    explicit GXDCellVoteForRow(const QString& reuseIdentifier = QStringLiteral("GXDCellVoteForRow"),
                               QWidget* parent = nullptr)
        : GXDCellVote(reuseIdentifier, parent) {}

    static double heightForRowDynamicVote(const GXDynamicVote& item) {
        return GXDCellVote::heightForDynamicVote(item) + 10;
    }
};
