#pragma once

#include <QList>
#include <QString>

#include <memory>

// One option of a vote being composed: its position (0-based, shown as "选项%d" with ordinal + 1)
// and its text (null until typed).
struct VoteEditItem {
    int ordinal = 0;
    QString content;
};

// The vote of a vote post being composed: single or multiple choice and the options in order.
// The editor changes it in place; the composer reads it when shown again and when sending.
class VoteEdit final {
public:
    static constexpr int kMaxItems = 20;

    bool isSingle = true;
    QList<std::shared_ptr<VoteEditItem>> arrItems;

    // A deep copy: the same mode and new options with the same ordinals and texts.
    static std::shared_ptr<VoteEdit> voteFromVote(const VoteEdit& vote);
    // A JSON array of the option texts that are not empty, in order ("[]" when none).
    QString jsonString() const;
    // Whether this vote differs from original: the mode, the number of options, or a text. A text
    // never typed and an empty text are the same text.
    bool hasChange(const VoteEdit& original) const;
    // Appends an empty option numbered after the last.
    std::shared_ptr<VoteEditItem> addItem();
    // Removes the option and numbers the later ones one lower.
    void removeItem(const std::shared_ptr<VoteEditItem>& item);
    // Drops the options without text (a text of blanks stays) and numbers the rest 0, 1, 2 ...
    void dropEmptyItems();
    // Puts back the mode and copies of the options of original.
    void restore(const VoteEdit& original);
    // "已编辑%d项 %@选", or empty while there are no options.
    QString summary() const;
};
