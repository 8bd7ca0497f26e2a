// The position module: the desktop's position service through Qt Positioning, loaded by
// PositionSource::desktop() the first time a location manager asks for a fix (see
// platform/PositionSource.h), so no start maps Qt Positioning.
#include "platform/PositionSource.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusReply>
#include <QGeoPositionInfoSource>
#include <QLoggingCategory>
#include <QPointer>

namespace {

Q_LOGGING_CATEGORY(lcPositionModule, "campus.platform.position")

QString errorText(QGeoPositionInfoSource::Error error) {
    switch (error) {
        case QGeoPositionInfoSource::AccessError:
            return QStringLiteral("the position service refused access");
        case QGeoPositionInfoSource::ClosedError:
            return QStringLiteral("the position service closed");
        case QGeoPositionInfoSource::UpdateTimeoutError:
            return QStringLiteral("the position service found no fix in time");
        case QGeoPositionInfoSource::UnknownSourceError:
        case QGeoPositionInfoSource::NoError:
            break;
    }
    return QStringLiteral("the position service failed");
}

// Whether GeoClue runs on the system bus or the bus starts it on demand: Qt's GeoClue plugin loads
// without it and waits out its whole timeout for a fix that never comes.
bool geoClueOnTheBus() {
    const QString name = QStringLiteral("org.freedesktop.GeoClue2");
    QDBusConnection bus = QDBusConnection::systemBus();
    if (!bus.isConnected() || !bus.interface()) return false;
    if (bus.interface()->isServiceRegistered(name)) return true;
    const QDBusReply<QStringList> activatable = bus.interface()->activatableServiceNames();
    return activatable.isValid() && activatable.value().contains(name);
}

// Qt Positioning's default source: the first position plugin that loads (GeoClue over the system bus
// on a desktop that runs it).
class QtPositionSource final : public pf::PositionSource {
public:
    explicit QtPositionSource(QGeoPositionInfoSource* source) : _source(source) {}
    ~QtPositionSource() override { delete _source; }

    void requestFix(int timeoutMs, Answer answer) override {
        if (!_source) return;
        QObject::disconnect(_source, nullptr, nullptr, nullptr);
        auto once = std::make_shared<Answer>(std::move(answer));
        const auto reply = [once](std::optional<pf::Coordinate> fix, const QString& error) {
            if (!*once) return;
            const Answer a = std::move(*once);
            *once = nullptr;
            a(fix, error);
        };
        QObject::connect(_source, &QGeoPositionInfoSource::positionUpdated, _source,
                         [reply](const QGeoPositionInfo& info) {
                             const QGeoCoordinate c = info.coordinate();
                             if (!c.isValid()) return reply(std::nullopt, QStringLiteral("no valid fix"));
                             reply(pf::Coordinate{c.latitude(), c.longitude()}, QString());
                         });
        QObject::connect(_source, &QGeoPositionInfoSource::errorOccurred, _source,
                         [reply](QGeoPositionInfoSource::Error error) {
                             qCInfo(lcPositionModule) << "no fix:" << errorText(error);
                             reply(std::nullopt, errorText(error));
                         });
        _source->requestUpdate(timeoutMs);
    }

private:
    QPointer<QGeoPositionInfoSource> _source;
};
}  // namespace

// The desktop's position source, or nullptr when no position plugin is installed or GeoClue is not
// on the system bus. The caller owns it.
extern "C" Q_DECL_EXPORT pf::PositionSource* campus_position_source() {
    QGeoPositionInfoSource* source = QGeoPositionInfoSource::createDefaultSource(nullptr);
    if (!source) {
        qCInfo(lcPositionModule) << "no position source installed";
        return nullptr;
    }
    if (source->sourceName() == QLatin1String("geoclue2") && !geoClueOnTheBus()) {
        qCInfo(lcPositionModule) << "GeoClue is not on the system bus: no position";
        delete source;
        return nullptr;
    }
    qCInfo(lcPositionModule) << "position source" << source->sourceName();
    return new QtPositionSource(source);
}
