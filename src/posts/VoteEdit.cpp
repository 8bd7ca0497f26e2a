/*
 * Edits the options of a vote, copies and restores it, and writes it out as JSON and as a summary
 * line. Adding, removing and dropping keep the ordinals equal to the list positions, provided they
 * were so before. Copies own separate options, so one taken before editing can serve hasChange and
 * restore later.
 */
#include "posts/VoteEdit.h"

#include <QJsonArray>
#include <QJsonDocument>

std::shared_ptr<VoteEdit> VoteEdit::voteFromVote(const VoteEdit& vote) {
    auto copy = std::make_shared<VoteEdit>();
    copy->restore(vote);
    return copy;
}

QString VoteEdit::jsonString() const {
    QJsonArray texts;
    for (const auto& item : arrItems)
        if (!item->content.isEmpty()) texts.append(item->content);
    return QString::fromUtf8(QJsonDocument(texts).toJson(QJsonDocument::Compact));
}

bool VoteEdit::hasChange(const VoteEdit& original) const {
    if (isSingle != original.isSingle || arrItems.size() != original.arrItems.size()) return true;
    for (int i = 0; i < arrItems.size(); ++i) {
        // QString compares a null text equal to an empty one.
        if (arrItems[i]->content != original.arrItems[i]->content) return true;
    }
    return false;
}

std::shared_ptr<VoteEditItem> VoteEdit::addItem() {
    auto item = std::make_shared<VoteEditItem>();
    item->ordinal = static_cast<int>(arrItems.size());
    arrItems.append(item);
    return item;
}

// Finds the option by pointer, not by text, so one from a copied vote is not found and nothing
// changes. Removing the second of 0, 1, 2 turns 2 into 1.
void VoteEdit::removeItem(const std::shared_ptr<VoteEditItem>& item) {
    const qsizetype at = arrItems.indexOf(item);
    if (at < 0) return;
    arrItems.removeAt(at);
    for (qsizetype i = at; i < arrItems.size(); ++i) arrItems[i]->ordinal -= 1;
}

void VoteEdit::dropEmptyItems() {
    QList<std::shared_ptr<VoteEditItem>> kept;
    for (const auto& item : arrItems)
        if (!item->content.isEmpty()) kept.append(item);
    for (int i = 0; i < kept.size(); ++i) kept[i]->ordinal = i;
    arrItems = kept;
}

void VoteEdit::restore(const VoteEdit& original) {
    isSingle = original.isSingle;
    arrItems.clear();
    for (const auto& item : original.arrItems) arrItems.append(std::make_shared<VoteEditItem>(*item));
}

QString VoteEdit::summary() const {
    if (arrItems.isEmpty()) return {};
    // Three options with isSingle set give "已编辑3项 单选".
    return QStringLiteral("已编辑%1项 %2选")
        .arg(arrItems.size())
        .arg(isSingle ? QStringLiteral("单") : QStringLiteral("多"));
}
