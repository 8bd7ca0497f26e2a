// The floor of the whole-process start benchmark: a bare Qt window of the application's size with
// one label of CJK text. As the application does with CAMPUS_FIRST_FRAME, it writes the moment of
// its first painted frame (nanoseconds of the real-time clock, as text) to the file that names and
// quits; CAMPUS_SCREENSHOT writes a picture of the frame instead (scale 2). Qt Widgets only,
// nothing of ours.
#include <QApplication>
#include <QEvent>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QTimer>

#include <cstdio>
#include <ctime>

namespace {

class FirstPaint final : public QObject {
public:
    explicit FirstPaint(QWidget* window) : _window(window) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == _window && event->type() == QEvent::Paint && !_seen) {
            _seen = true;
            // After the paint has finished.
            QTimer::singleShot(0, this, [this] { painted(); });
        }
        return false;
    }

private:
    void painted() {
        timespec now{};
        clock_gettime(CLOCK_REALTIME, &now);
        bool ok = true;
        const QString timeFile = qEnvironmentVariable("CAMPUS_FIRST_FRAME");
        if (!timeFile.isEmpty()) {
            QFile file(timeFile);
            ok = file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
                 file.write(QByteArray::number(qint64(now.tv_sec) * 1000000000 + now.tv_nsec)) > 0;
        }
        const QString shot = qEnvironmentVariable("CAMPUS_SCREENSHOT");
        if (ok && !shot.isEmpty()) {
            QImage image(_window->size() * 2, QImage::Format_ARGB32_Premultiplied);
            image.setDevicePixelRatio(2);
            image.fill(Qt::white);
            _window->render(&image);
            ok = image.save(shot);
        }
        if (!ok) std::fprintf(stderr, "could not write the first frame\n");
        QCoreApplication::exit(ok ? 0 : 1);
    }
    QWidget* _window;
    bool _seen = false;
};

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QLabel window(QStringLiteral("校园"));
    window.setAlignment(Qt::AlignCenter);
    window.resize(320, 568);
    FirstPaint first(&window);
    window.installEventFilter(&first);
    window.show();
    return app.exec();
}
