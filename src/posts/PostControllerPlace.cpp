// The post composer's circle, vote and place: the circle picker, the vote editor, and locating with
// its button.
#include "platform/AlertView.h"
#include "platform/Button.h"
#include "platform/Geocoder.h"
#include "platform/Image.h"
#include "platform/NavigationController.h"
#include "posts/GXVoteEditController.h"
#include "posts/PostController.h"
#include "router/GXScreenRegistry.h"

#include <QMetaMethod>

namespace {

// Why a locating gave no place: no position, or a position without a name.
constexpr const char* kNoPlaceText = "无法获取当前位置，请检查电脑的定位服务";
// For a lookup that fails, finds no placemark, or finds one whose name parts are all empty. The
// coordinate is kept in each of these cases.
constexpr const char* kPlaceUnnamedText = "未能查到当前位置的地名";

}  // namespace

// Opens the picker by its registered name and joins its signal by signature at run time, so its
// class need not be known here. The choice then goes from the signal to circlePicked and on to
// circleChosen.
void PostController::selectCircle() {
    auto* picker = GXScreenRegistry::pushScreen(
        navigationController(), QStringLiteral("GXCircleListController"), {{"initCircleid", _circelid}});
    if (!picker) return;
    // The picker tells its choice by the signal circleChosen(QVariantMap circle).
    const int index = picker->metaObject()->indexOfSignal("circleChosen(QVariantMap)");
    if (index < 0) return;
    // Both sides are looked up by text: circlePicked must stay invokable and keep its QVariantMap
    // parameter, or indexOfMethod no longer finds it.
    QMetaObject::connect(picker, index, this, metaObject()->indexOfMethod("circlePicked(QVariantMap)"));
}

// A missing key reads as an empty text, which circleChosen accepts.
void PostController::circlePicked(const QVariantMap& circle) {
    circleChosen(circle.value(QStringLiteral("idCircle")).toString(),
                 circle.value(QStringLiteral("nameCircle")).toString());
}

void PostController::circleChosen(const QString& circleid, const QString& name) {
    // The id is kept even when the name is empty; only the title then falls back to the prompt. An
    // empty id means no circle, and postFields leaves it out.
    _circelid = circleid;
    _btnCircle->setTitle(
        circleid.isEmpty() || name.isEmpty() ? QStringLiteral("选择%1").arg(QStringLiteral("圈子")) : name);
}

void PostController::editVote() {
    auto* editor = new GXVoteEditController();
    editor->setVote(_vote);
    navigationController()->pushViewController(editor, true);
}

// State 2 reads _strAddress, so set the address first. 1 is the waiting title, and any other value
// shows the starting one.
void PostController::setPlaceState(int state) {
    static const char* const kTitles[] = {"获取位置", "正在定位中..."};
    const QString title = state == 2 ? _strAddress : QString::fromUtf8(kTitles[state == 1 ? 1 : 0]);
    _btnLocID->setTitle(title);
    _btnLocID->setImage(pf::Image::named(state == 2 ? QStringLiteral("com_ic_fault_location")
                                                    : QStringLiteral("com_ic_refresh_location")));
}

// One button, three jobs. A valid coordinate is tested first and leads to the question about
// clearing, even while its name is still being looked up. Without one, a press starts locating
// from 0 or 3 and stops it from 1.
void PostController::delLocation() {
    if (_coordinate.isValid()) {
        _alertFlag = AlertPlace;
        auto* alert = new pf::AlertView(QStringLiteral("提示"), QStringLiteral("您确定清除位置信息吗?"), this,
                                        QStringLiteral("清除"), {QStringLiteral("取消")});
        _alert = alert;
        alert->show();
        return;
    }
    if (_locating != 1) {
        _locManager->startUpdatingLocation();
        _locating = 1;
    } else {
        _locManager->stopUpdatingLocation();
        _locating = 0;
    }
    setPlaceState(_locating);
}

void PostController::didUpdateToLocation(pf::LocationManager* manager, const pf::Coordinate& location,
                                         const pf::Coordinate&) {
    _coordinate = location;
    // One position is enough; stopping here keeps later updates from starting more lookups.
    manager->stopUpdatingLocation();
    _geocoder->reverseGeocodeLocation(
        location,
        [this](const QList<pf::Placemark>& placemarks, const QString& error) {
            _locating = 2;
            if (!error.isEmpty() || placemarks.isEmpty()) {
                _strAddress.clear();
                setPlaceState(0);
                showPlaceTip(QString::fromUtf8(kPlaceUnnamedText));
                return;
            }
            const pf::Placemark& first = placemarks.first();
            QString address;
            // The parts are joined without a separator and empty ones are skipped: "上海市", "" and
            // "南京路" give "上海市南京路".
            for (const QString& part : {first.addressDictionary().value(QStringLiteral("City")).toString(),
                                        first.subLocality, first.thoroughfare})
                if (!part.isEmpty()) address += part;
            if (address.isEmpty()) {
                setPlaceState(0);
                showPlaceTip(QString::fromUtf8(kPlaceUnnamedText));
                return;
            }
            _strAddress = address;
            setPlaceState(2);
        },
        this);
}

void PostController::didFailWithError(pf::LocationManager* manager, const QString&) {
    _locating = 3;
    // With the coordinate invalid, the next press of the place button starts a new locating
    // instead of asking whether to clear the place.
    _coordinate = pf::Coordinate::invalid();
    setPlaceState(0);
    manager->stopUpdatingLocation();
    // Every locating that fails says why, the one the form starts with and each the student asks for.
    showPlaceTip(QString::fromUtf8(kNoPlaceText));
}
