#pragma once

#include "feeditems/GXDynamic.h"

#include <QList>
#include <QUrl>

// A text about an activity (403) or a subject (404) that mentions the reader; also the base of
// the activity and subject comment items.
class GXDynamicAT : public GXDynamic {
public:
    static std::shared_ptr<GXDynamicAT> atFromDic(const QVariant& dic);
    const char* className() const override { return "GXDynamicAT"; }

    QString objid;
    QString objname;
    QString content;
    QUrl posterurl;
    QString objContent;
    QList<GXUser> arrAT;

protected:
    // Copies the mention fields of a parsed item (the comment items start from one).
    void takeMentionFields(const GXDynamicAT& parsed);
    void encodeFields(KeyedArchive& coder) const override;
    void decodeFields(const KeyedArchive& coder) override;
};
