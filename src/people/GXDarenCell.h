#pragma once

#include "kit/GXCell.h"

#include <QPointer>

#include <memory>

namespace pf {
class Button;
class ImageView;
class Label;
}  // namespace pf
class GXUserDarenModel;

// A row of the talent ranking: rank badge for the first three, avatar, nickname, sex, badge,
// description, department, the popularity index (counting up the first time a person is shown)
// and its trend arrow.
class GXDarenCell final : public GXCell {
    Q_OBJECT
public:
    // The count-up reaches its target after this long, one step every kStepMs.
    static constexpr qint64 kStepMs = 20;
    static constexpr double kCountUpSeconds = 0.8;
    static constexpr double kGiveUpSeconds = 2.0;
    // Each step that has not reached the target plays a plain animation of the label this long.
    static constexpr double kLabelAnimationSeconds = 0.02;

    explicit GXDarenCell(const QString& reuseIdentifier = QStringLiteral("darenCell"));

    int index() const { return _index; }
    // Set before the person.
    void setIndex(int index) { _index = index; }
    const std::shared_ptr<GXUserDarenModel>& personModel() const { return _personModel; }
    void setPersonModel(const std::shared_ptr<GXUserDarenModel>& person);
    // One step of the count-up.
    void zhiNumberAnimation();

    pf::ImageView* imageView() const { return _imageView; }
    pf::Button* numButton() const { return _numButton; }
    pf::ImageView* ivCertification() const { return _ivCertification; }
    pf::Label* nameLabel() const { return _nameLabel; }
    pf::ImageView* genderView() const { return _genderView; }
    pf::Label* zhiLabel() const { return _zhiLabel; }
    pf::ImageView* zhiView() const { return _zhiView; }
    pf::Label* descLabel() const { return _descLabel; }
    pf::Label* schoolLabel() const { return _schoolLabel; }

    void layoutSubviews() override;

private:
    QObject* freshLoad();

    int _index = 0;
    std::shared_ptr<GXUserDarenModel> _personModel;
    pf::ImageView* _imageView;
    pf::Button* _numButton;
    pf::ImageView* _ivCertification;
    pf::Label* _nameLabel;
    pf::ImageView* _genderView;
    pf::Label* _zhiLabel;
    pf::ImageView* _zhiView;
    pf::Label* _descLabel;
    pf::Label* _schoolLabel;
    pf::View* _ivLine;
    qint64 _startTime = 0;
    bool _stepPending = false;
    QPointer<QObject> _load;
};
