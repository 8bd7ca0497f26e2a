// The composers' values without screens: the vote being composed, the picture slot, the post and
// comment forms per case, and the file ids of an upload's reply.
#include "posts/GXImage.h"
#include "posts/PostsService.h"
#include "posts/VoteEdit.h"
#include "services/GXServiceURLs.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QJsonDocument>

namespace {
namespace CAMPUS_TEST_FILE {

// Adds one item per text in list order. An empty text still gets its item, so a list of four texts
// gives four items whatever they hold.
VoteEdit voteOf(bool single, const QList<QString>& texts) {
    VoteEdit vote;
    vote.isSingle = single;
    for (const QString& text : texts) vote.addItem()->content = text;
    return vote;
}

// Keeps order and repeats, so comparing the result with an expected list checks the sequence of
// the form fields as well as their presence.
QStringList names(const PostsService::Fields& fields) {
    QStringList out;
    for (const auto& field : fields) out << field.first;
    return out;
}

// Returns the first match. The marker for a missing field keeps it apart from a field that is sent
// with an empty value, which the comment form does for nameLocation.
QString value(const PostsService::Fields& fields, const QString& name) {
    for (const auto& field : fields)
        if (field.first == name) return field.second;
    return QStringLiteral("<absent>");
}

// One vote is carried through the whole test, so the steps depend on their order: the copy must be
// taken while all four items are there, because restore() later brings them back from it.
TEST(VoteEditTest, JsonCopyAndCleanUp) {
    VoteEdit vote =
        voteOf(true, {QStringLiteral("红"), QString(), QStringLiteral(" "), QStringLiteral("蓝\"")});
    // Only texts of length 0 are left out; JSON escapes what it must.
    EXPECT_EQ(vote.jsonString(), QStringLiteral("[\"红\",\" \",\"蓝\\\"\"]"));
    EXPECT_EQ(VoteEdit().jsonString(), QStringLiteral("[]"));

    auto copy = VoteEdit::voteFromVote(vote);
    ASSERT_EQ(copy->arrItems.size(), 4);
    EXPECT_NE(copy->arrItems[0].get(), vote.arrItems[0].get());
    copy->arrItems[0]->content = QStringLiteral("绿");
    EXPECT_EQ(vote.arrItems[0]->content, QStringLiteral("红"));  // deep

    // Only the text of length 0 at index 1 goes; the single space counts as a text. Four items
    // become three, and the ordinals must close the gap to run 0, 1, 2 again.
    vote.dropEmptyItems();
    ASSERT_EQ(vote.arrItems.size(), 3);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(vote.arrItems[i]->ordinal, i);

    // Removing the first item shifts the others down, so the former ordinals 1 and 2 must become 0
    // and 1.
    vote.removeItem(vote.arrItems[0]);
    EXPECT_EQ(vote.arrItems[0]->ordinal, 0);
    EXPECT_EQ(vote.arrItems[1]->ordinal, 1);

    // Brings back the four items of the copy, the empty one included, with the text that was
    // changed in the copy alone. The summary below counts all four, so an empty option counts as
    // an item there.
    vote.restore(*copy);
    EXPECT_EQ(vote.arrItems.size(), 4);
    EXPECT_EQ(vote.arrItems[0]->content, QStringLiteral("绿"));
    EXPECT_EQ(vote.summary(), QStringLiteral("已编辑4项 单选"));
    vote.isSingle = false;
    EXPECT_EQ(vote.summary(), QStringLiteral("已编辑4项 多选"));
    EXPECT_EQ(VoteEdit().summary(), QString());
}

// A change is a different mode, a different number of options or a different text. Options that
// are merely present and empty on both sides are no change.
TEST(VoteEditTest, ChangesAgainstTheOriginal) {
    struct Case {
        const char* name;
        VoteEdit now;
        VoteEdit original;
        bool changed;
    };
    // The "typed then erased" row sets an empty but non-null string against a null one. QString's
    // == treats them as equal, so a comparison that told null from empty would break this row.
    const Case cases[] = {
        {"two untouched options", voteOf(true, {QString(), QString()}), voteOf(true, {QString(), QString()}),
         false},
        {"typed then erased", voteOf(true, {QStringLiteral(""), QString()}),
         voteOf(true, {QString(), QString()}), false},
        {"mode only", voteOf(false, {QString(), QString()}), voteOf(true, {QString(), QString()}), true},
        {"one more option", voteOf(true, {QString(), QString(), QString()}),
         voteOf(true, {QString(), QString()}), true},
        {"a text", voteOf(true, {QStringLiteral("a"), QString()}), voteOf(true, {QString(), QString()}),
         true},
        {"same texts", voteOf(true, {QStringLiteral("a"), QStringLiteral("b")}),
         voteOf(true, {QStringLiteral("a"), QStringLiteral("b")}), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.now.hasChange(c.original), c.changed);
    }
}

// The uploaded id belongs to one picture, so any call of setImage() must forget it. Setting the
// very same picture again counts too: the slot does not compare old and new.
TEST(GXImageTest, ANewOrRemovedPictureDropsTheUploadedId) {
    const pf::Image first(QImage(4, 4, QImage::Format_RGB32));
    const pf::Image second(QImage(8, 8, QImage::Format_RGB32));
    struct Case {
        const char* name;
        pf::Image next;
        bool hasPicture;
    };
    const Case cases[] = {
        {"removed", pf::Image(), false}, {"replaced", second, true}, {"same again", first, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GXImage slot;
        slot.setImage(first);
        slot.markUploaded(QStringLiteral("f1"));
        // Makes sure the slot really was marked; otherwise the checks after the second setImage()
        // could pass without anything having been dropped.
        ASSERT_TRUE(slot.uploaded());
        slot.setImage(c.next);
        EXPECT_EQ(slot.hasPicture(), c.hasPicture);
        EXPECT_FALSE(slot.uploaded());
        EXPECT_TRUE(slot.imgid().isEmpty());
    }
    // An accepted upload without an id marks the slot and keeps no id.
    GXImage slot;
    // The uploaded mark is kept apart from the id, so an empty imgid() does not mean that the
    // upload is still to be done.
    slot.setImage(first);
    slot.markUploaded(QString());
    EXPECT_TRUE(slot.uploaded());
    EXPECT_TRUE(slot.imgid().isNull());
}

// Each row edits a copy of the plain draft and states the exact field sequence. Optional fields
// come before or after the fixed run of four, so adding or moving a field in postFields() means
// updating these lists.
TEST(PostsServiceTest, PostFieldsPerCase) {
    PostDraft plain;
    plain.circleId = QStringLiteral("c1");
    plain.placeTitle = QStringLiteral("获取位置");
    const QStringList always{"isPubLocation", "shareSina", "shareTencent", "shareRenRen"};
    struct Case {
        const char* name;
        std::function<void(PostDraft&)> edit;
        QStringList fields;
        // Only the values that matter to the row; the field names are checked in full for every
        // row.
        QList<QPair<QString, QString>> values;
    };
    const Case cases[] = {
        {"circle only",
         [](PostDraft&) {},
         QStringList{"idCircle"} + always,
         {{"isPubLocation", "1"}, {"shareSina", "0"}}},
        {"blank title left out, padded one sent as typed",
         [](PostDraft& d) {
             // A title of three spaces drops the whole field, while the content keeps its outer
             // spaces: blankness decides whether a field is sent, not how its text is written.
             d.title = QStringLiteral("   ");
             d.content = QStringLiteral(" a ");
         },
         QStringList{"content", "idCircle"} + always,
         {{"content", " a "}}},
        {"located, still looking up",
         [](PostDraft& d) {
             // With locating at 1 the coordinates already go out but the place text does not,
             // since it is still a progress message. Coordinates have six decimals: 121.43 is sent
             // as 121.430000.
             d.hasCoordinate = true;
             d.latitude = 31.02;
             d.longitude = 121.43;
             d.locating = 1;
             d.placeTitle = QStringLiteral("正在定位中...");
         },
         QStringList{"idCircle", "longitude", "latitude"} + always,
         {{"longitude", "121.430000"}, {"latitude", "31.020000"}}},
        {"located and looked up",
         [](PostDraft& d) {
             d.hasCoordinate = true;
             d.locating = 2;
             d.placeTitle = QStringLiteral("上海闵行东川路");
         },
         QStringList{"idCircle", "longitude", "latitude", "nameLocation"} + always,
         {{"nameLocation", "上海闵行东川路"}}},
        {"geocoder failed after a fix",
         [](PostDraft& d) {
             // Same locating value as the row above, yet no nameLocation: the title is the one the
             // plain draft starts with, so the text itself has to be checked as well as the state.
             d.hasCoordinate = true;
             d.locating = 2;
             d.placeTitle = QStringLiteral("获取位置");
         },
         QStringList{"idCircle", "longitude", "latitude"} + always,
         {}},
        {"media, live and shares",
         [](PostDraft& d) {
             // The recording's id is sent under the name audio, and the picture ids are joined by
             // commas in list order, f1 and f3 giving "f1,f3".
             d.recordid = QStringLiteral("a9");
             d.posterIds = {QStringLiteral("f1"), QStringLiteral("f3")};
             d.idLive = QStringLiteral("L7");
             d.shareTencent = true;
         },
         QStringList{"audio", "posters", "idCircle", "idLive"} + always,
         {{"posters", "f1,f3"}, {"shareTencent", "1"}, {"audio", "a9"}}},
        {"multiple-choice vote",
         [](PostDraft& d) {
             // voteSingle false gives voteType 2, and the JSON text is passed on unchanged. Both
             // vote fields follow the fixed run.
             d.isVote = true;
             d.voteSingle = false;
             d.voteJson = QStringLiteral("[\"a\",\"b\"]");
         },
         QStringList{"idCircle"} + always + QStringList{"voteType", "voteItem"},
         {{"voteType", "2"}, {"voteItem", "[\"a\",\"b\"]"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PostDraft draft = plain;
        c.edit(draft);
        const auto fields = PostsService::postFields(draft);
        EXPECT_EQ(names(fields), c.fields);
        for (const auto& [name, expected] : c.values)
            EXPECT_EQ(value(fields, name), expected) << name.toStdString();
    }
}

// The module number picks the address and the names of the item and reply keys; the remaining
// fields are the same for all three modules.
TEST(PostsServiceTest, CommentFieldsPerModule) {
    struct Case {
        int module;
        QString url;
        QString itemKey, replyKey;
    };
    const Case cases[] = {
        {0, GXServiceURLs::postCommenting(), "idPost", "idComments"},
        {1, GXServiceURLs::activityCommenting(), "idActivity", "idActComment"},
        {2, GXServiceURLs::subjectCommenting(), "idSubject", "idComment"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.module);
        EXPECT_EQ(PostsService::commentURL(c.module), c.url);
        CommentDraft draft;
        draft.module = c.module;
        draft.postID = QStringLiteral("p1");
        draft.commentID = QStringLiteral("c2");
        // Trimming from the end removes the blank and the tab, then stops at the line break, so
        // the space in front of the break survives too.
        draft.text = QStringLiteral(" \t你好 \n\t ");
        draft.imgid = QStringLiteral("f4");
        auto fields = PostsService::commentFields(draft);
        EXPECT_EQ(names(fields), (QStringList{c.itemKey, c.replyKey, "poster", "isShareToFeed",
                                              "nameLocation", "isPubLocation", "comments"}));
        EXPECT_EQ(value(fields, c.replyKey), "c2");
        // Blanks and tabs go at both ends; the line break stays.
        EXPECT_EQ(value(fields, "comments"), QStringLiteral("你好 \n"));
        // The place name is sent empty when there is no address, unlike in the post form, where
        // the field is left out.
        EXPECT_EQ(value(fields, "nameLocation"), QString(""));
        EXPECT_EQ(value(fields, "isPubLocation"), "0");

        // A new comment of blanks only with a place: no reply key, no text, the coordinates. A text
        // of a zero-width space among blanks, or of a line break, is as blank (failed before: sent
        // as "comments").
        for (const QString& blank :
             {QStringLiteral("  "), QStringLiteral(" \u200B\uFEFF "), QStringLiteral("\n")}) {
            SCOPED_TRACE(blank.toStdString());
            // The draft still holds the reply from above. Clearing the comment id takes away the
            // reply key, and clearing the picture id takes away the poster field.
            draft.commentID.clear();
            draft.text = blank;
            draft.imgid.clear();
            draft.hasCoordinate = true;
            draft.latitude = 1.5;
            draft.longitude = 2.25;
            draft.shareToFeed = true;
            draft.strAddress = QStringLiteral("图书馆");
            fields = PostsService::commentFields(draft);
            EXPECT_EQ(names(fields), (QStringList{c.itemKey, "latitude", "longitude", "isShareToFeed",
                                                  "nameLocation", "isPubLocation"}));
            EXPECT_EQ(value(fields, "latitude"), "1.500000");
            EXPECT_EQ(value(fields, "isShareToFeed"), "1");
        }
    }
}

// The two rules treat null differently. First reads the first entry alone, so a null there gives
// an empty id even if 7 follows; Last passes over a trailing null and returns "a". A number
// becomes text, and an empty list or a bare object gives an empty id.
TEST(PostsServiceTest, FileIdsOfAnUploadReply) {
    struct Case {
        const char* data;
        QString first, last;
    };
    const Case cases[] = {
        {R"([{"fileId": "a"}, {"fileId": "b"}])", "a", "b"},
        {R"([{"fileId": "a"}, {"fileId": null}])", "a", "a"},
        {R"([{"fileId": null}, {"fileId": 7}])", "", "7"},
        {R"([])", "", ""},
        {R"({"fileId": "x"})", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.data);
        // Wrapping the text under a key and reading it back gives the QVariant that Qt's JSON
        // reader produces: a list for the array rows, a map for the bare object.
        const QVariant data =
            QJsonDocument::fromJson(QByteArray("{\"d\":") + c.data + "}").toVariant().toMap().value("d");
        EXPECT_EQ(PostsService::fileIdFromData(data, PostsService::FileIdRule::First), c.first);
        EXPECT_EQ(PostsService::fileIdFromData(data, PostsService::FileIdRule::Last), c.last);
    }
}

}  // namespace CAMPUS_TEST_FILE
}  // namespace
