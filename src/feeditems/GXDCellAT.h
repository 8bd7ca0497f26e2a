#pragma once

#include "feeditems/GXDCellCmtObject.h"

// The row of a mention in a text about an activity (403) or a subject (404). The comment, then a grey box
// with the object's kind, its name and its poster.
class GXDCellAT : public GXDCellCmtObject {
    Q_OBJECT
public:
    explicit GXDCellAT(const QString& reuseIdentifier = QStringLiteral("GXDCellAT"),
                       QWidget* parent = nullptr)
        : GXDCellCmtObject(reuseIdentifier, false, Form::Mention, parent) {}

    static double heightForDynamicAT(const GXDynamicAT& item);

    // The mention's object is its kind's: an activity or a subject.
    void setMentionOfActivity(const std::shared_ptr<GXDynamicAT>& item) {
        _aboutSubject = false;
        setDynamicAT(item);
    }
    void setMentionOfSubject(const std::shared_ptr<GXDynamicAT>& item) {
        _aboutSubject = true;
        setDynamicAT(item);
    }

protected:
    bool isSubject() const override { return _aboutSubject; }

private:
    bool _aboutSubject = false;
};
