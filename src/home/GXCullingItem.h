#pragma once

#include <QString>

// A curated tile: so far only the id of the album it opens.
class GXCullingItem {
public:
    GXCullingItem() = default;
    virtual ~GXCullingItem() = default;

    QString cullingid() const { return _cullingid; }
    void setCullingid(const QString& cullingid) { _cullingid = cullingid; }

private:
    QString _cullingid;
};
