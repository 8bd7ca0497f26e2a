#pragma once

#include "kit/GXCell.h"

#include <QList>

#include <memory>

class GXUserCenterPersonModel;
class LaoxiangPersonView;

// Who hears of a tap on a person tile.
class LaoxiangCellDelegate {
public:
    virtual ~LaoxiangCellDelegate() = default;
    virtual void didClickPerson(const QString& codeUser) = 0;
};

// A row of up to three person tiles, left to right; a tap on a shown tile names its person.
class LaoxiangCell final : public GXCell {
    Q_OBJECT
public:
    using Persons = QList<std::shared_ptr<GXUserCenterPersonModel>>;

    explicit LaoxiangCell(const QString& reuseIdentifier = QStringLiteral("laoxiangCell"));

    const QList<LaoxiangPersonView*>& userViewArray() const { return _userViewArray; }
    const Persons& userArray() const { return _userArray; }
    // One to three people; the tiles beyond them are hidden.
    void setUserArray(const Persons& persons);
    int controllerType() const { return _controllerType; }
    void setControllerType(int type);
    bool showColorView() const { return _showColorView; }
    void setShowColorView(bool show) { _showColorView = show; }
    // Not owned.
    void setDelegate(LaoxiangCellDelegate* delegate) { _delegate = delegate; }

    // A tap at point of the content view: the first shown tile holding it with a person.
    void tapAt(const QPointF& point);

private:
    QList<LaoxiangPersonView*> _userViewArray;
    Persons _userArray;
    LaoxiangCellDelegate* _delegate = nullptr;
    int _controllerType = 0;
    bool _showColorView = false;
};
