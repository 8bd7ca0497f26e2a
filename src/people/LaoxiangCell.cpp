/*
 * Builds a fixed set of person tiles once and refills them whenever the row is reused. Each fill
 * pairs people with tiles by position and hides the tiles left over. One tap recognizer covers the
 * whole content view, and the tapped tile is found from the point. The colour view setting is read
 * while filling, so it must be set before the people are.
 */
#include "people/LaoxiangCell.h"

#include "people/LaoxiangPersonView.h"
#include "people/PeopleMetrics.h"
#include "platform/Image.h"
#include "platform/ImageView.h"
#include "platform/TapGestureRecognizer.h"
#include "userrows/GXUserCenterPersonModel.h"

namespace M = PeopleMetrics;

LaoxiangCell::LaoxiangCell(const QString& reuseIdentifier) : GXCell(Style::Default, reuseIdentifier) {
    setSelectionStyle(SelectionStyle::None);
    for (double x : M::kTileX) {
        auto* tile =
            new LaoxiangPersonView(QRectF(x, M::kTileY, M::kTileSize, M::kTileSize + M::kTileCaptionSpace));
        contentView()->addSubview(tile);
        _userViewArray.append(tile);
    }
    auto* tap = new pf::TapGestureRecognizer(
        [this](pf::GestureRecognizer* recognizer) { tapAt(recognizer->locationInView(contentView())); });
    contentView()->addGestureRecognizer(tap);
}

void LaoxiangCell::setControllerType(int type) {
    _controllerType = type;
    for (LaoxiangPersonView* tile : _userViewArray) tile->setControllerType(type);
}

void LaoxiangCell::setUserArray(const Persons& persons) {
    // People beyond the number of tiles are dropped.
    _userArray = persons.mid(0, _userViewArray.size());
    for (int i = 0; i < _userViewArray.size(); ++i) {
        LaoxiangPersonView* tile = _userViewArray.at(i);
        if (i >= _userArray.size()) {
            tile->setHidden(true);
            // Clearing the person keeps a reused row from holding on to someone it no longer
            // shows.
            tile->setPerson(nullptr);
            continue;
        }
        tile->setPerson(_userArray.at(i));
        tile->setHidden(false);
        if (_showColorView) {
            // Picture names count from one: the first tile takes img_1, the third img_3.
            tile->colorView()->setImage(pf::Image::named(QStringLiteral("img_%1").arg(i + 1)));
            tile->colorView()->setHidden(false);
        } else {
            tile->colorView()->setHidden(true);
        }
    }
}

void LaoxiangCell::tapAt(const QPointF& point) {
    for (LaoxiangPersonView* tile : _userViewArray) {
        if (tile->isHidden() || !tile->squareFrame().contains(point) || !tile->person()) continue;
        if (_delegate) _delegate->didClickPerson(tile->person()->mdlCodeUser);
        return;
    }
}

#include "moc_LaoxiangCell.cpp"
