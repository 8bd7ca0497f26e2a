/*
 * Checks how the create and edit form of a circle turns what was entered into either a toast or an
 * ordered list of request fields. No form object is made: each check calls a function with plain
 * values. Validation takes the count that descriptionCounter returns, not the text, so the two are
 * run as a chain. The field checks share one input and one model that are changed between
 * expectations, so their order matters.
 */
#include "circlemodels/GXCircleCreateForm.h"

#include <gtest/gtest.h>

namespace {
namespace CAMPUS_TEST_FILE {

namespace GXCircleCreateFormTestData {
// The code is the same for every category and only the name varies, so category("") has a code but
// no name. That lets the table show that a nameless category counts as none chosen.
GXCircleClassification category(const char* name) {
    GXCircleClassification c;
    c.code = QStringLiteral("c7");
    c.name = QString::fromUtf8(name);
    return c;
}
}  // namespace GXCircleCreateFormTestData

using GXCircleCreateFormTestData::category;

TEST(GXCircleCreateFormTest, ValidationTable) {
    struct Row {
        const char* name;
        QString circleName;
        // Length of a description made of the letter x, so the limit is probed with Latin text
        // only.
        int descriptionLength;
        std::optional<GXCircleClassification> category;
        const char* toast;
    };
    // A Chinese character takes two units of the name and a Latin letter one, with 20 allowed: 9
    // Chinese plus "ab" is 18 + 2 = 20 and passes, plus "abc" is 21 and fails. The last row breaks
    // all three rules at once and expects the toast of the name, which fixes the order of the
    // checks.
    const Row rows[] = {
        {"valid", "棋社", 10, category("体育"), ""},
        {"empty name", "", 10, category("体育"), "请填写圈子名称"},
        {"10 Chinese characters", QString(10, QChar(0x68cb)), 0, category("体育"), ""},
        {"11 Chinese characters", QString(11, QChar(0x68cb)), 0, category("体育"), "圈子名称过长"},
        {"20 Latin letters", QString(20, u'a'), 0, category("体育"), ""},
        {"21 Latin letters", QString(21, u'a'), 0, category("体育"), "圈子名称过长"},
        {"mixed 9 + 2", QString(9, QChar(0x68cb)) + "ab", 0, category("体育"), ""},
        {"mixed 9 + 3", QString(9, QChar(0x68cb)) + "abc", 0, category("体育"), "圈子名称过长"},
        {"140 characters", "棋社", 140, category("体育"), ""},
        {"141 characters", "棋社", 141, category("体育"), "圈子介绍内容过长哦"},
        {"no category", "棋社", 1, std::nullopt, "请选择圈子分类"},
        {"category without name", "棋社", 1, category(""), "请选择圈子分类"},
        {"name checked before description", "", 141, std::nullopt, "请填写圈子名称"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const int counter = GXCircleCreateForm::descriptionCounter(QString(row.descriptionLength, u'x'));
        EXPECT_EQ(GXCircleCreateForm::validate(row.circleName, counter, row.category),
                  QString::fromUtf8(row.toast));
    }
}

TEST(GXCircleCreateFormTest, CreateAndEditFields) {
    using Fields = GXCircleCreateForm::Fields;
    const QStringList two{QStringLiteral("公开"), QStringLiteral("需申请")};
    EXPECT_EQ(GXCircleCreateForm::rangeValue(two, QStringLiteral("公开")), "1");
    EXPECT_EQ(GXCircleCreateForm::rangeValue(two, QStringLiteral("需申请")), "2");
    // A single option at index 0 still gives 4, so the value follows the title and is not the
    // position plus one, as the two lines before would also allow.
    EXPECT_EQ(GXCircleCreateForm::rangeValue({QStringLiteral("仅好友可见")}, QStringLiteral("仅好友可见")),
              "4");

    GXCircleCreateForm::Input input{"棋社", "desc", "2", category("体育"), QString()};
    // Lists are compared with their order. With no uploaded image there is no idImage field at
    // all, not an empty one, and the coordinates go out as -200 each.
    EXPECT_EQ(GXCircleCreateForm::createFields(input), (Fields{{"nameCircle", "棋社"},
                                                               {"codeCircleCat", "c7"},
                                                               {"latitude", "-200"},
                                                               {"longitude", "-200"},
                                                               {"descCircle", "desc"},
                                                               {"rangeCircle", "2"}}));
    input.uploadedImageId = QStringLiteral("f1");
    // An uploaded image goes in right after the name and moves the category and all later fields
    // down by one.
    EXPECT_EQ(GXCircleCreateForm::createFields(input).at(1), (QPair<QString, QString>{"idImage", "f1"}));

    GXCircleDetailModel model;
    model.mdlId = QStringLiteral("31");
    model.mdlIdImage = QStringLiteral("old");
    model.mdlIdLocation = QStringLiteral("p9");
    input.uploadedImageId.clear();
    // With nothing uploaded an edit sends the image the circle already has, so saving does not
    // drop it. A stored place goes out as the one field idLocation instead of the coordinate pair.
    EXPECT_EQ(GXCircleCreateForm::editFields(input, model), (Fields{{"idCircle", "31"},
                                                                    {"nameCircle", "棋社"},
                                                                    {"idImage", "old"},
                                                                    {"codeCircleCat", "c7"},
                                                                    {"idLocation", "p9"},
                                                                    {"descCircle", "desc"},
                                                                    {"rangeCircle", "2"}}));
    // Without a stored place the coordinate pair stands where idLocation stood, at indexes 4 and
    // 5. The new upload takes precedence over the model's "old" image at index 2.
    model.mdlIdLocation.clear();
    input.uploadedImageId = QStringLiteral("new");
    const Fields edited = GXCircleCreateForm::editFields(input, model);
    EXPECT_EQ(edited.at(2), (QPair<QString, QString>{"idImage", "new"}));
    EXPECT_EQ(edited.at(4), (QPair<QString, QString>{"latitude", "-200"}));
    EXPECT_EQ(edited.at(5), (QPair<QString, QString>{"longitude", "-200"}));
}

}  // namespace CAMPUS_TEST_FILE
}  // namespace
