#pragma once

#include <QString>
#include <QVariant>

class KeyedArchive;

// One option of a vote. Its share stays within 0..1 and its count never goes below 0, however
// it was parsed or decoded.
class GXVoteItem final {
public:
    // Always an option: anything that is not a dictionary gives one with no texts and no votes.
    static GXVoteItem voteItemFromDic(const QVariant& dic);
    static GXVoteItem withId(const QString& voteItemid);

    const QString& voteItemid() const { return _voteItemid; }
    void setVoteItemid(const QString& id) { _voteItemid = id; }
    const QString& desc() const { return _desc; }
    void setDesc(const QString& desc) { _desc = desc; }
    float percent() const { return _percent; }
    void setPercent(float percent);
    int count() const { return _count; }
    void setCount(int count) { _count = count < 0 ? 0 : count; }

    // Keys "voteitemid", "desc", "percent", "count".
    void encodeWithCoder(KeyedArchive& coder) const;
    static GXVoteItem initWithCoder(const KeyedArchive& coder);

private:
    QString _voteItemid;
    QString _desc;
    float _percent = 0;
    int _count = 0;
};
