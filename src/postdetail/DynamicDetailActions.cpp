/*
 * Turns plain post data into the choices and texts the detail screen shows, without touching a
 * widget. The toolbar flags yield the request mode and button faces, the menu builder pairs each
 * title with its action, and the share builder cuts and fills in texts. Vote checks are kept as
 * flags beside the option ids, and two free functions map a circle relation and range to a button
 * step and to the relation that follows.
 */
#include "postdetail/DynamicDetailActions.h"

#include <QTextBoundaryFinder>

// In poster-only mode a press does not flip the order but lands on descending. From the start
// state, poster-only gives modeView "2", and an order press then gives "0"; a further order press
// gives "1".
void DetailToolbarState::pressOrder() {
    if (_viewingLZ) {
        _viewingLZ = false;
        _descending = true;
    } else {
        _descending = !_descending;
    }
}

void DetailToolbarState::pressPosterOnly() {
    _viewingLZ = !_viewingLZ;
    _descending = false;
}

QString DetailToolbarState::modeView() const {
    if (_viewingLZ) return QStringLiteral("2");
    return _descending ? QStringLiteral("0") : QStringLiteral("1");
}

// The title names the order a press leads to, not the current one. It also fits poster-only mode:
// pressPosterOnly clears _descending, and pressOrder then returns to descending.
QString DetailToolbarState::orderTitle() const {
    return _descending ? QStringLiteral("正序查看") : QStringLiteral("倒序查看");
}

QStringList DetailToolbarState::orderImages() const {
    if (_descending) return {"com_bt_tab_positive_normal", "com_bt_tab_positive_selected"};
    return {"com_bt_tab_inverted_normal", "com_bt_tab_inverted_selected"};
}

QString DetailToolbarState::posterOnlyTitle() const {
    return _viewingLZ ? QStringLiteral("看所有人") : QStringLiteral("只看楼主");
}

QStringList DetailToolbarState::posterOnlyImages() const {
    if (_viewingLZ) return {"com_bt_tab_others_normal", "com_bt_tab_others_selected"};
    return {"com_bt_tab_owner_normal", "com_bt_tab_owner_selected"};
}

DetailMoreMenu DetailMoreMenu::forDetail(const GXDynamicDetail& detail) {
    DetailMoreMenu menu;
    // Both lists grow together, so a row's index finds its title and its action. Adding to one
    // alone would shift what actionAt returns for the later rows.
    const auto add = [&menu](const QString& title, Action action) {
        menu._titles << title;
        menu._actions << action;
    };
    if (detail.circleAuth >= 1) {
        add(detail.isTop ? QStringLiteral("取消置顶") : QStringLiteral("置顶"), Action::Pin);
        add(detail.isEssence ? QStringLiteral("取消精华") : QStringLiteral("设置精华"), Action::Essence);
    }
    add(detail.isMyFavorite ? QStringLiteral("取消收藏") : QStringLiteral("收藏"), Action::Favorite);
    add(QStringLiteral("分享"), Action::Share);
    if (detail.circleAuth >= 1 || detail.isMine())
        add(QStringLiteral("删除"), Action::Delete);
    else
        add(QStringLiteral("举报"), Action::Report);
    add(QStringLiteral("取消"), Action::Cancel);
    return menu;
}

DetailMoreMenu::Action DetailMoreMenu::actionAt(int index) const {
    return index >= 0 && index < _actions.size() ? _actions.at(index) : Action::Cancel;
}

QString DetailSharePayload::cutText(const QString& text, int limit) {
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    int characters = 0;
    qsizetype end = 0;
    while (characters < limit) {
        const qsizetype next = finder.toNextBoundary();
        // The finder reports -1 once the text has run out, so a text shorter than the limit comes
        // back whole.
        if (next < 0) return text;
        end = next;
        ++characters;
    }
    // One more step tells whether anything follows the limit. With limit 2, "abc" stops at end 2,
    // finds another boundary and gives "ab", while "ab" finds none and is returned as it is.
    return finder.toNextBoundary() < 0 ? text : text.left(end);
}

DetailSharePayload DetailSharePayload::forDetail(const GXDynamicDetail& detail, const QString& shareHost,
                                                 const QString& productCode, const QString& userId) {
    DetailSharePayload share;
    const QString title = detail.titlePost.isEmpty() ? QString() : cutText(detail.titlePost);
    const QString body = detail.contentPost.isEmpty() ? QString() : cutText(detail.contentPost);
    // Title and content stand in for each other: a post with a body alone shares the cut body as
    // both. The fixed text is used when neither has any.
    share.title = !title.isEmpty() ? title : body;
    share.content = !body.isEmpty() ? body : title;
    if (share.title.isEmpty()) share.title = QStringLiteral("精彩分享");
    if (share.content.isEmpty()) share.content = QStringLiteral("精彩分享");
    if (!detail.arrPoster.isEmpty()) share.imgUrl = detail.arrPoster.first()->urlMed.toString();
    share.shareLink = QStringLiteral("%1/%2/post/%3").arg(shareHost, productCode, detail.postid);
    share.userId = userId;
    return share;
}

DetailVoteChecks::DetailVoteChecks(int voteType, const QList<GXVoteItem>& options) : _voteType(voteType) {
    for (const GXVoteItem& option : options) {
        _ids << option.voteItemid();
        _checked << false;
    }
}

void DetailVoteChecks::check(const QString& voteItemid) {
    const qsizetype index = _ids.indexOf(voteItemid);
    if (index < 0) return;
    // Clearing comes before setting, so the chosen option ends up checked even if it was checked
    // already.
    if (_voteType == 1) _checked.fill(false);
    _checked[index] = true;
}

void DetailVoteChecks::uncheck(const QString& voteItemid) {
    const qsizetype index = _ids.indexOf(voteItemid);
    if (index < 0) return;
    _checked[index] = false;
    // The flag is already cleared here, so this search sees the other options alone.
    if (!_checked.contains(true)) _checked[index] = true;
}

bool DetailVoteChecks::isChecked(const QString& voteItemid) const {
    const qsizetype index = _ids.indexOf(voteItemid);
    return index >= 0 && _checked.at(index);
}

QStringList DetailVoteChecks::checkedIds() const {
    QStringList ids;
    for (qsizetype i = 0; i < _ids.size(); ++i)
        if (_checked.at(i)) ids << _ids.at(i);
    return ids;
}

DetailJoinStep detailJoinStep(const QString& isJoin, int rangeCircle) {
    // toInt gives 0 for empty or non-numeric text, which lands in the default step.
    switch (isJoin.toInt()) {
        case 1:
            return rangeCircle == 1 ? DetailJoinStep::Join : DetailJoinStep::Apply;
        case 3:
            return DetailJoinStep::Blacklisted;
        default:
            return DetailJoinStep::Nothing;
    }
}

QString detailRelationAfterJoin(const QString& isJoin, int rangeCircle) {
    // Without this return an empty relation would convert to 0 and come out as "1".
    if (isJoin.isEmpty()) return isJoin;
    switch (isJoin.toInt()) {
        case 1:
            return rangeCircle == 2 ? QStringLiteral("2") : QStringLiteral("0");
        case 0:
            return QStringLiteral("1");
        default:
            return isJoin;
    }
}
