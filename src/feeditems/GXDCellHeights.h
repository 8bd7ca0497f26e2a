#pragma once

#include "feeditems/GXDynamic.h"

class GXFeedItem;
class GXDynamicPost;
class GXDynamicVote;
class GXDynamicCircle;
class GXDynamicActivity;
class GXDynamicFollow;
class GXDynamicFollowMerged;
class GXDynamicCircleJoinMerged;
class GXDynamicDirector;
class GXDynamicAT;
class GXDynamicContentATMe;
class GXDynamicZuzOraComment;
class GXVoteItem;

// The row heights of the feed cells, from the item alone and the fixed text widths of a
// 320-point-wide screen, so a list sizes every row before it makes any cell. Line heights are the
// platform's for the system font of each size; text heights are the emoji label's.
class GXDCellHeights final {
public:
    // The height of a row of the item's kind (0 for the blank row and for no item).
    static double heightForDynamic(const GXFeedItem& item);
    static double heightForDynamic(const GXDynamicPtr& dynamic);

    static double heightForDynamicPost(const GXDynamicPost& item);
    static double heightForDynamicVote(const GXDynamicVote& item);
    static double heightForDynamicCircle(const GXDynamicCircle& item);
    static double heightForDynamicActivity(const GXDynamicActivity& item);
    static double heightForDynamicFollow(const GXDynamicFollow& item);
    // The merged circle-join and follow cells: two columns of 40-point cards.
    static double heightForMerged(int count);
    static double heightForDynamicDirector(const GXDynamicDirector& item);
    // The activity-comment rule (115 and 403) and the subject-comment rule (116 and 404).
    static double heightForCmtActivity(const GXDynamicAT& item);
    static double heightForCmtSubject(const GXDynamicAT& item);
    static double heightForContentATMe(const GXDynamicContentATMe& item);
    static double heightForDynamicZuzOraComment(const GXDynamicZuzOraComment& item);

    // An option row: 2·margin + 18 + the larger of its 10-pt text (wrapped in width − 4) and one
    // 10-pt line; margin 2, or 6 while voting.
    static double heightForVoteItem(const GXVoteItem& item, double width, bool editing = false);
    // "投给 "…"" of the chosen options' texts (the first three when limited), empty without any.
    static QString chosenOptionsText(const GXDynamicVote& item, bool limitToThree);

    // Line height of the system font of a size.
    static double lineHeight(double size);
    // The emoji label's height of a text in the system font of a size.
    static double textHeight(const QString& text, double size, double width, unsigned lines,
                             double lineSpace);

    // Poster proportions.
    static constexpr double kActivityPosterHeight = 290.0 * 113.0 / 280.0;
    static constexpr double kCmtActivityPosterHeight = 270.0 * 113.0 / 280.0;
    static constexpr double kCmtSubjectPosterHeight = 270.0 * 96.0 / 280.0;
};
