#pragma once

#include "postdetail/GXDynamicDetail.h"

#include <QList>
#include <QString>
#include <QStringList>

// The post detail screen's choices that do not depend on widgets: the order and poster-only
// toolbar flags, the more menu for a detail, the share texts and the counters it moves.

// The toolbar's order and poster-only flags and what the buttons then show.
class DetailToolbarState final {
public:
    bool viewingPosterOnly() const { return _viewingLZ; }
    bool descending() const { return _descending; }

    // Order button: leaves poster-only (newest first again), otherwise turns the order round.
    void pressOrder();
    // Poster-only button: toggles, and the poster's comments come oldest first.
    void pressPosterOnly();

    // "modeView" of every detail request.
    QString modeView() const;
    QString orderTitle() const;
    // Normal and highlighted images.
    QStringList orderImages() const;
    QString posterOnlyTitle() const;
    QStringList posterOnlyImages() const;

private:
    bool _viewingLZ = false;
    bool _descending = true;
};

// The more menu of a detail: its button titles in order and what each index does.
class DetailMoreMenu final {
public:
    enum class Action { Pin, Essence, Favorite, Share, Delete, Report, Cancel };

    // Moderators (circleAuth 1 or more) get pin and essence; others get delete for their own post
    // and report for another's.
    static DetailMoreMenu forDetail(const GXDynamicDetail& detail);

    const QStringList& titles() const { return _titles; }
    // Cancel for an index outside the menu.
    Action actionAt(int index) const;
    // Deleting sends "type" "1" for one's own post, "0" for a moderator removing another's.
    static bool deletesOwnPost(const GXDynamicDetail& detail) { return detail.isMine(); }

private:
    QStringList _titles;
    QList<Action> _actions;
};

// What a share of a post carries.
struct DetailSharePayload {
    static constexpr int kTextLimit = 100;

    QString title;
    QString content;
    // The first picture's medium size; empty without pictures.
    QString imgUrl;
    QString shareLink;
    QString userId;

    // shareHost and productCode from the build configuration, userId the signed-in user.
    static DetailSharePayload forDetail(const GXDynamicDetail& detail, const QString& shareHost,
                                        const QString& productCode, const QString& userId);
    // The first `limit` characters of text as the reader sees them: a character made of several
    // code units (a surrogate pair, an emoji with its modifiers) is kept whole or left out whole.
    static QString cutText(const QString& text, int limit = kTextLimit);
};

// A counter after a change, never below 0.
inline int detailCountAfter(int count, int change) { return count + change < 0 ? 0 : count + change; }

// The options of a vote as the body shows them, checked or not, in the order of the option views.
class DetailVoteChecks final {
public:
    // voteType 1: single choice.
    DetailVoteChecks(int voteType, const QList<GXVoteItem>& options);

    // An option view was checked: in a single-choice vote every other option is unchecked. Ids
    // not among the options are ignored.
    void check(const QString& voteItemid);
    // An option view was unchecked: it stays unchecked while another option is checked, otherwise
    // it is checked again, so once one was checked one stays checked.
    void uncheck(const QString& voteItemid);
    bool isChecked(const QString& voteItemid) const;
    // The checked ids in the order of the options; empty: "请选择一项!" and nothing is sent.
    QStringList checkedIds() const;

private:
    int _voteType = 0;
    QStringList _ids;
    QList<bool> _checked;
};

// What the circle row's join button does for a relation ("isJoin") and a range ("rangeCircle").
enum class DetailJoinStep { Join, Apply, Blacklisted, Nothing };
DetailJoinStep detailJoinStep(const QString& isJoin, int rangeCircle);
// The relation after a successful join or application (and "1" after leaving a circle).
QString detailRelationAfterJoin(const QString& isJoin, int rangeCircle);
