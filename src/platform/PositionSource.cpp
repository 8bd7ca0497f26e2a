#include "platform/PositionSource.h"

#include "platform/TestMode.h"

#include <QLoggingCategory>

#ifdef CAMPUS_HAVE_QTPOSITIONING
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusReply>
#include <QGeoPositionInfoSource>
#include <QPointer>
#endif

namespace pf {

namespace {

Q_LOGGING_CATEGORY(lcPosition, "campus.platform.position")

PositionSource::Factory& testFactory() {
    static PositionSource::Factory factory;
    return factory;
}

#ifdef CAMPUS_HAVE_QTPOSITIONING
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
class QtPositionSource final : public PositionSource {
public:
    explicit QtPositionSource(QGeoPositionInfoSource* source) : _source(source) {}
    ~QtPositionSource() override { delete _source; }

    void requestFix(int timeoutMs, Answer answer) override {
        if (!_source) return;
        QObject::disconnect(_source, nullptr, nullptr, nullptr);
        auto once = std::make_shared<Answer>(std::move(answer));
        const auto reply = [once](std::optional<Coordinate> fix, const QString& error) {
            if (!*once) return;
            const Answer a = std::move(*once);
            *once = nullptr;
            a(fix, error);
        };
        QObject::connect(_source, &QGeoPositionInfoSource::positionUpdated, _source,
                         [reply](const QGeoPositionInfo& info) {
                             const QGeoCoordinate c = info.coordinate();
                             if (!c.isValid()) return reply(std::nullopt, QStringLiteral("no valid fix"));
                             reply(Coordinate{c.latitude(), c.longitude()}, QString());
                         });
        QObject::connect(_source, &QGeoPositionInfoSource::errorOccurred, _source,
                         [reply](QGeoPositionInfoSource::Error error) {
                             qCInfo(lcPosition) << "no fix:" << errorText(error);
                             reply(std::nullopt, errorText(error));
                         });
        _source->requestUpdate(timeoutMs);
    }

private:
    QPointer<QGeoPositionInfoSource> _source;
};
#endif

}  // namespace

std::unique_ptr<PositionSource> PositionSource::desktop() {
    if (testFactory()) return testFactory()();
    if (TestMode::isOn()) return nullptr;
#ifdef CAMPUS_HAVE_QTPOSITIONING
    QGeoPositionInfoSource* source = QGeoPositionInfoSource::createDefaultSource(nullptr);
    if (!source) {
        qCInfo(lcPosition) << "no position source installed";
        return nullptr;
    }
    if (source->sourceName() == QLatin1String("geoclue2") && !geoClueOnTheBus()) {
        qCInfo(lcPosition) << "GeoClue is not on the system bus: no position";
        delete source;
        return nullptr;
    }
    qCInfo(lcPosition) << "position source" << source->sourceName();
    return std::make_unique<QtPositionSource>(source);
#else
    return nullptr;
#endif
}

void PositionSource::setFactoryForTesting(Factory factory) { testFactory() = std::move(factory); }

}  // namespace pf
