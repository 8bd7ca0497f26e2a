// The activity of a list offline: key spellings and fallbacks, and its archive.
#include "activityrows/GXActivityListModel.h"

#include "interfaces/KeyedArchive.h"

#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>

namespace {
namespace CAMPUS_TEST_FILE {

// Malformed JSON parses to an empty document, so a typo in a test string gives an empty map and
// shows up as fallbacks rather than as a parse error. Numbers stay numbers in the map, which is
// what the "numbers become text" row relies on.
QVariantMap dic(const char* json) { return QJsonDocument::fromJson(json).object().toVariantMap(); }

TEST(GXActivityListModelTest, ListModelReadsItsKeysWithFallbacks) {
    struct Case {
        const char* name;
        const char* json;
        QString id, typeName, state;
        // A QVariant because the model may hold text or a number here; both sides are compared as
        // text, so 5 matches 5 and "12" matches "12".
        QVariant participants;
    };
    // Incoming data is read under "nameActivitytype" with a small t. The fourth row has the
    // capital T, so the name stays empty, although the archive checked below uses exactly that
    // capital spelling as its key.
    const Case cases[] = {
        {"all text", R"({"idActivity":"7","nameActivitytype":"讲座","state":"1","numParticipant":"12"})", "7",
         "讲座", "1", QStringLiteral("12")},
        {"numbers become text", R"({"idActivity":7,"nameActivitytype":3,"state":2,"numParticipant":5})", "7",
         "3", "2", 5},
        {"null participants give 0", R"({"numParticipant":null})", "", "", "", 0},
        {"only the other spelling of the type name", R"({"codeActivityType":"01","nameActivityType":"讲座"})",
         "", "", "", 0},
        {"empty object", R"({})", "", "", "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const GXActivityListModel model = GXActivityListModel::modelFromDic(dic(c.json));
        EXPECT_EQ(model.mdlId, c.id);
        // QString compares a null string equal to "", so only this line tells an empty id from a
        // null one.
        EXPECT_FALSE(model.mdlId.isNull());
        EXPECT_EQ(model.mdlNameActivityType, c.typeName);
        EXPECT_EQ(model.mdlState, c.state);
        EXPECT_EQ(model.mdlNumParticipant.toString(), c.participants.toString());
        EXPECT_EQ(model.mdlStateActivity.toInt(), 0);
    }
}

TEST(GXActivityListModelTest, ListModelArchiveGivesBackEveryFieldAndThePoster) {
    // Nearly every field gets a value of its own, so two fields swapped between encoding and
    // decoding would show up in the comparisons below.
    GXActivityListModel model = GXActivityListModel::modelFromDic(dic(
        R"({"idActivity":"9","titleActivity":"T","flagOfficial":"1","imagePoster":"http://p/1.png",
            "timeCreateShow":"a","timeBeginShow":"b","timeEndShow":"c","timestamp":"123","nameLocation":"L",
            "latitude":"30.1","longitude":"120.2","codeActivityType":"01","nameActivitytype":"N","state":"2",
            "numParticipant":17})"));
    model.mdlStateActivity = QStringLiteral("1");
    // Width and height differ so that swapped dimensions are noticed, and the fill is needed
    // because a new QImage has uninitialised pixels.
    model.mdlImagePoster = QImage(4, 3, QImage::Format_ARGB32);
    model.mdlImagePoster.fill(Qt::red);

    KeyedArchive coder;
    model.encodeWithCoder(coder);
    const std::vector<std::string> keys = coder.keys();
    // These names are the stored format: renaming one on both the writing and the reading side
    // would still round-trip, but it fails here. The two activity type keys have no "Key" ending.
    for (const char* key :
         {"idKey", "titleKey", "flagOfficialKey", "imageUrlPosterKey", "imagePosterKey",
          "timeCreateForShowKey", "timeBeginForShowKey", "timeEndForShowKey", "timestampKey",
          "nameLocationKey", "latitudeKey", "longitudeKey", "codeActivityType", "nameActivityType",
          "stateKey", "numberParticipantKey", "stateActivityKey"}) {
        SCOPED_TRACE(key);
        EXPECT_TRUE(coder.containsValueForKey(key));
    }
    // Reading goes through the serialised bytes, not through the coder in memory, so the byte
    // format is covered as well. The assertion must stop the test on failure, because the optional
    // is dereferenced next.
    const std::optional<KeyedArchive> read = KeyedArchive::fromByteArray(coder.toByteArray());
    ASSERT_TRUE(read);
    const GXActivityListModel back = GXActivityListModel::initWithCoder(*read);
    EXPECT_EQ(back.mdlId, "9");
    EXPECT_EQ(back.mdlTitle, "T");
    EXPECT_EQ(back.mdlFlagOfficial, "1");
    EXPECT_EQ(back.mdlImageUrlPoster, "http://p/1.png");
    EXPECT_EQ(back.mdlTimeCreateForShow, "a");
    EXPECT_EQ(back.mdlTimeBeginForShow, "b");
    EXPECT_EQ(back.mdlTimeEndForShow, "c");
    EXPECT_EQ(back.mdlTimestamp, "123");
    EXPECT_EQ(back.mdlNameLocation, "L");
    EXPECT_EQ(back.mdlLatitude, "30.1");
    EXPECT_EQ(back.mdlLongitude, "120.2");
    EXPECT_EQ(back.mdlCodeActivityType, "01");
    EXPECT_EQ(back.mdlNameActivityType, "N");
    EXPECT_EQ(back.mdlState, "2");
    EXPECT_EQ(back.mdlNumParticipant.toInt(), 17);
    EXPECT_TRUE(back.isTakenDown());
    // Fatal on a mismatch, since the pixel read below needs an image that has a point (1, 1).
    ASSERT_EQ(back.mdlImagePoster.size(), QSize(4, 3));
    EXPECT_EQ(back.mdlImagePoster.pixelColor(1, 1), QColor(Qt::red));
}

}  // namespace CAMPUS_TEST_FILE
}  // namespace
