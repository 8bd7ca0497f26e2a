/*
 * Computes the height of each kind of feed row from its data alone, without building the row.
 * heightForDynamic turns an item into its kind and passes it to that kind's rule, which adds up
 * text heights, fixed gaps and poster heights. The sums repeat what the cells' layoutSubviews
 * place, so a gap or font changed there needs the same change here. The rules measure at fixed
 * widths, 290 for full text and 270 inside a grey box.
 */
#include "feeditems/GXDCellHeights.h"

#include "emoji/GXEmojiLabel.h"
#include "feeditems/FeedValues.h"
#include "feeditems/GXDynamicAT.h"
#include "feeditems/GXDynamicActivity.h"
#include "feeditems/GXDynamicCircle.h"
#include "feeditems/GXDynamicCircleJoinMerged.h"
#include "feeditems/GXDynamicContentATMe.h"
#include "feeditems/GXDynamicDirector.h"
#include "feeditems/GXDynamicFollow.h"
#include "feeditems/GXDynamicFollowMerged.h"
#include "feeditems/GXDynamicPost.h"
#include "feeditems/GXDynamicVote.h"
#include "feeditems/GXDynamicZuzOraComment.h"
#include "feeditems/GXFeedItem.h"
#include "platform/Font.h"
#include "platform/ImageView.h"
#include "services/GXFileManager.h"

#include <QHash>

#include <algorithm>
#include <cmath>

namespace {

// Text wrapped by words within a width and at most 120 times that high: its lines times the
// font's line height.
double wrappedHeight(const QString& text, double size, double width) {
    if (text.isEmpty()) return 0;
    const QFont font = pf::Font::systemFont(size);
    const double line = pf::Font::lineHeight(font);
    const double measured = pf::Font::sizeOfText(text, font, QSizeF(width, width * 120)).height();
    // Rounds to whole lines, and to one at least: with a line of 12, a measured 25 becomes two
    // lines, 24.
    return std::max(1.0, std::round(measured / line)) * line;
}

// Pixels per point, used to turn a picture's pixel height into layout height.
constexpr double kScreenScale = 2;

}  // namespace

double GXDCellHeights::lineHeight(double size) { return pf::Font::lineHeight(pf::Font::systemFont(size)); }

double GXDCellHeights::textHeight(const QString& text, double size, double width, unsigned lines,
                                  double lineSpace) {
    return GXEmojiLabel::heightWithString(text, pf::Font::systemFont(size), width, lines, lineSpace);
}

double GXDCellHeights::heightForVoteItem(const GXVoteItem& item, double width, bool editing) {
    const double margin = editing ? 6 : 2;
    const double text = wrappedHeight(item.desc(), 10, width - 4);
    // An empty option still takes one line, since wrappedHeight gives 0 for it. Outside editing
    // the fixed part is 22, in editing 30.
    return 2 * margin + 18 + std::max(text, lineHeight(10));
}

double GXDCellHeights::heightForDynamicPost(const GXDynamicPost& item) {
    const GXPost& post = item.post;
    const bool own = item.isCreate();
    double h = 0;
    // A post without an id gets room for a single line in place of title, text, picture and
    // options.
    if (post.postid.isEmpty()) {
        h = lineHeight(16) + 60;
    } else {
        if (own) {
            h = post.title.isEmpty() ? 50 : textHeight(post.title, 15, 290, 1, 2) + 60;
            // A picture takes the place of the text, so a post that has both is measured with the
            // picture only.
            if (!post.urlPosterMini.isEmpty()) {
                h += 10 + 72;
            } else if (!post.content.isEmpty()) {
                h += 10 + textHeight(post.content, 13, 290, 3, 5);
            }
        } else {
            // Every other row is drawn in the comment layout (a comment when there is one, the
            // author's name, the post's title and text in the grey box), whatever its kind: a post
            // in another student's list of posts (a vote, 106) included.
            h = item.comment.isEmpty() ? 70 : textHeight(item.comment, 13, 290, 3, 2) + 60 + 20;
            h += lineHeight(16);
            if (!post.title.isEmpty()) h += 10 + textHeight(post.title, 15, 270, 1, 2);
            if (!post.urlPosterMini.isEmpty()) {
                h += 10 + 72;
            } else if (!post.content.isEmpty()) {
                h += 10 + textHeight(post.content, 13, 270, 3, 5);
            }
        }
        // Sound, video and attachment share one strip of 30, so having two or three of them adds
        // no more than one does.
        if (!post.urlAudio.isEmpty() || !post.videourl.isEmpty() || !post.attachName.isEmpty()) h += 10 + 30;
        if (item.itemVoted) h += 10 + lineHeight(12);
        if (!item.arrVoteItem.isEmpty()) {
            h += 10;
            const qsizetype shown = std::min<qsizetype>(item.arrVoteItem.size(), 3);
            for (qsizetype i = 0; i < shown; ++i)
                h += heightForVoteItem(item.arrVoteItem[i], own ? 290 : 270) + 10;
            // The loop adds a gap after every option, and the last one is taken back: two options
            // of 34 add 10 + 44 + 44 - 10 = 88.
            h -= 10;
        }
        if (!own) h += 10;
    }
    if (own) h += 20 + 12;
    return h + 10;
}

QString GXDCellHeights::chosenOptionsText(const GXDynamicVote& item, bool limitToThree) {
    if (item.arrVoteItem.isEmpty()) return {};
    QStringList texts;
    const qsizetype count =
        limitToThree ? std::min<qsizetype>(item.arrItemVoted.size(), 3) : item.arrItemVoted.size();
    for (qsizetype i = 0; i < count; ++i) {
        // Looks up each chosen id among the options, because the wording is taken from there. The
        // result follows the order of the choices: options A, B, C with C and A chosen give "C,A"
        // inside the quotes. A choice with no match, or whose option has a null text, is left out.
        for (const GXVoteItem& option : item.arrVoteItem) {
            if (option.voteItemid() == item.arrItemVoted[i].voteItemid() && !option.desc().isNull()) {
                texts << option.desc();
                break;
            }
        }
    }
    return QStringLiteral("投给 \"%1\"").arg(texts.join(QLatin1Char(',')));
}

double GXDCellHeights::heightForDynamicVote(const GXDynamicVote& item) {
    const GXPost& post = item.post;
    double h = lineHeight(13) + 60 + 10 + lineHeight(15);
    if (!post.content.isEmpty()) h += 10 + textHeight(post.content, 13, 290, 3, 5);
    if (!post.urlPosterMini.isEmpty()) {
        QImage picture = post.poster;
        if (picture.isNull()) picture = GXFileManager::imageWithURL(post.urlPosterMini);
        // A known picture counts with half its pixel height, up to 70: 100 pixels give 50, 200
        // give 70. While it is neither in the item nor in the file store, 70 is assumed, so the
        // same row can get shorter once the picture is there.
        h += 10 + (picture.isNull() ? 70.0 : std::min(70.0, picture.height() / kScreenScale));
    }
    h += 10;
    // Measures all the choices, not just the first three, and only if the item has options, as the
    // text is empty otherwise.
    if (!item.arrVoteItem.isEmpty()) h += wrappedHeight(chosenOptionsText(item, false), 12, 290);
    const qsizetype shown = std::min<qsizetype>(item.arrVoteItem.size(), 3);
    for (qsizetype i = 0; i < shown; ++i) h += heightForVoteItem(item.arrVoteItem[i], 290) + 10;
    return h + 20 + 12 + 10;
}

double GXDCellHeights::heightForDynamicCircle(const GXDynamicCircle& item) {
    if (item.circle.circleid.isEmpty()) return 50 + lineHeight(16) + 10;
    return lineHeight(13) + 60 + 10 + 40 + 10;
}

double GXDCellHeights::heightForDynamicActivity(const GXDynamicActivity&) {
    return lineHeight(13) + 60 + 10 + kActivityPosterHeight + 10;
}

double GXDCellHeights::heightForDynamicFollow(const GXDynamicFollow& item) {
    double h = lineHeight(13) + 129;
    // The friends' part as GXDCellFollow lays it out: 10 above the line of text, 10 below it and
    // 21 for the buttons.
    if (!item.arrSameFriends.isEmpty()) h += lineHeight(14) + 41;
    if (!item.source.isEmpty()) h += 22;
    return h;
}

double GXDCellHeights::heightForMerged(int count) {
    const double base = lineHeight(13) + 60 + 10;
    if (count <= 0) return base;
    // Rows of two cards, 45 apart, without the gap after the last: three cards make two rows, 2 *
    // 45 - 5 = 85, plus 10 at the bottom.
    return base + (std::ceil(count / 2.0) * 45 - 5) + 10;
}

double GXDCellHeights::heightForDynamicDirector(const GXDynamicDirector&) {
    return lineHeight(13) + 60 + 10 + kActivityPosterHeight + 10;
}

namespace {

double commentRule(const GXDynamicAT& item, double emptyBase, double poster) {
    // Only the base for an empty comment differs between an activity (70) and a subject (80); with
    // text both start from 80 plus up to three lines.
    const double t =
        item.content.isEmpty() ? emptyBase : 80 + GXDCellHeights::textHeight(item.content, 13, 290, 3, 2);
    double h = t + GXDCellHeights::lineHeight(14);
    // A poster brings a gap of 10 above and 10 below, and without one all of it falls away, as the
    // poster frame collapses in GXDCellCmtObject.
    if (!item.posterurl.isEmpty()) h += 10 + poster + 10;
    return h + 10;
}

}  // namespace

double GXDCellHeights::heightForCmtActivity(const GXDynamicAT& item) {
    return commentRule(item, 70, kCmtActivityPosterHeight);
}

double GXDCellHeights::heightForCmtSubject(const GXDynamicAT& item) {
    return commentRule(item, 80, kCmtSubjectPosterHeight);
}

double GXDCellHeights::heightForContentATMe(const GXDynamicContentATMe& item) {
    // Two text lines, then the poster area, reserved with or without a poster.
    const double poster = item.isSubjectContentATMe() ? 290.0 * 96.0 / 280.0 : kActivityPosterHeight;
    return 2 * lineHeight(13) + 3 + 60 + 10 + poster + 10;
}

double GXDCellHeights::heightForDynamicZuzOraComment(const GXDynamicZuzOraComment& item) {
    const QString content = FeedValues::textOf(item.content);
    // Content that isn't valid leaves just the fixed 152; otherwise the text is added at its full
    // height, with no limit on the lines.
    if (!item.content.isValid()) return 152;
    return 152 + pf::Font::sizeOfText(content, pf::Font::systemFont(13), QSizeF(290, pf::Font::kUnbounded))
                     .height();
}

double GXDCellHeights::heightForDynamic(const GXDynamicPtr& dynamic) {
    return dynamic ? heightForDynamic(GXFeedItem::of(dynamic)) : 0;
}

double GXDCellHeights::heightForDynamic(const GXFeedItem& item) {
    // Mentions share the rules of comments on the same kind of object, and a comment on the
    // reader's post shares the post rule, which tells the layouts apart by isCreate(). Merged rows
    // need only the number of their elements. A blank item takes no height.
    return item.visit(
        [](const feedkind::Circle& k) { return heightForDynamicCircle(*k.item); },
        [](const feedkind::Follow& k) { return heightForDynamicFollow(*k.item); },
        [](const feedkind::Post& k) { return heightForDynamicPost(*k.item); },
        [](const feedkind::HisCommentToMyPost& k) { return heightForDynamicPost(*k.item); },
        [](const feedkind::Vote& k) { return heightForDynamicVote(*k.item); },
        [](const feedkind::Activity& k) { return heightForDynamicActivity(*k.item); },
        [](const feedkind::MentionActivity& k) { return heightForCmtActivity(*k.item); },
        [](const feedkind::MentionSubject& k) { return heightForCmtSubject(*k.item); },
        [](const feedkind::CircleMerged& k) { return heightForMerged(int(k.item->arrCircles.size())); },
        [](const feedkind::FollowMerged& k) { return heightForMerged(int(k.item->arrUsers.size())); },
        [](const feedkind::CmtActivity& k) { return heightForCmtActivity(*k.item); },
        [](const feedkind::CmtSubject& k) { return heightForCmtSubject(*k.item); },
        [](const feedkind::Director& k) { return heightForDynamicDirector(*k.item); },
        [](const feedkind::ActivityATMe& k) { return heightForContentATMe(*k.item); },
        [](const feedkind::SubjectATMe& k) { return heightForContentATMe(*k.item); },
        [](const feedkind::ZuzOraComment& k) { return heightForDynamicZuzOraComment(*k.item); },
        [](const feedkind::Blank&) { return 0.0; });
}
