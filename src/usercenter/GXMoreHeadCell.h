#pragma once

#include "platform/ActionSheetDelegate.h"
#include "platform/ImagePicker.h"
#include "platform/View.h"

#include <QPointer>
#include <QString>

#include <optional>

namespace pf {
class ImageView;
class Label;
}  // namespace pf

class GXMoreHeadCell;
class GXUserCenterModel;

// What the alternative header reports.
class GXMoreHeadCellDelegate {
public:
    virtual ~GXMoreHeadCellDelegate() = default;
    virtual void navigateToUserSettings() {}
};

// An alternative header of the own page: background, avatar with badge, name, sex, level,
// signature and department, with the avatar upload and the background setter. Only the strip's
// tap is bound to a gesture.
class GXMoreHeadCell final : public pf::View, public pf::ActionSheetDelegate {
    Q_OBJECT
public:
    enum Mode { AvatarMode = 0, BackgroundMode = 1 };

    explicit GXMoreHeadCell(const QRectF& frame = QRectF(0, 0, 320, 160), QWidget* parent = nullptr);
    ~GXMoreHeadCell() override;

    GXMoreHeadCellDelegate* delegate() const { return _delegate; }
    void setDelegate(GXMoreHeadCellDelegate* delegate) { _delegate = delegate; }
    // The user shown; not owned (the shell's current model).
    GXUserCenterModel* modelUser() const { return _modelUser; }
    void setModelUser(GXUserCenterModel* model);
    QString headImageURL() const { return _headImageURL; }
    QString bgImageURL() const { return _bgImageURL; }
    int mode() const { return _mode; }

    pf::ImageView* ivBackground() const { return _ivBackground; }
    pf::ImageView* ivHead() const { return _ivHead; }
    pf::ImageView* ivCertification() const { return _ivCertification; }
    pf::ImageView* ivGender() const { return _ivGender; }
    pf::Label* labName() const { return _labName; }
    pf::Label* labLevel() const { return _labLevel; }
    pf::Label* labSignature() const { return _labSignature; }
    pf::Label* labDepartment() const { return _labDepartment; }
    pf::View* viewStrip() const { return _viewStrip; }

    void setContentOffset(double y);
    void userTapGesture();
    void userIconTap();
    void tapGesture();
    void handlePicked(const std::optional<pf::PickedImage>& picked);
    void updateHeadIDToServer(const QString& fileId);
    // Back to the avatar cached for the model's address (the indicator is the caller's).
    void revertHead();

    void clickedButtonAtIndex(pf::ActionSheet* sheet, int index) override;
    void layoutSubviews() override;

private:
    void showSheet();
    void loadPictures();
    void uploadHead(const QImage& image);

    GXMoreHeadCellDelegate* _delegate = nullptr;
    GXUserCenterModel* _modelUser = nullptr;
    QString _headImageURL;
    QString _bgImageURL;
    int _mode = AvatarMode;
    pf::View* _clip;
    pf::ImageView* _ivBackground;
    pf::View* _viewStrip;
    pf::ImageView* _ivHead;
    pf::ImageView* _ivCertification;
    pf::Label* _labName;
    pf::ImageView* _ivGender;
    pf::Label* _labLevel;
    pf::Label* _labSignature;
    pf::Label* _labDepartment;
    pf::ImageView* _ivArrow;
    QPointer<pf::ActionSheet> _sheet;
};
