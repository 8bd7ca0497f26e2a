// The floor of the whole-process start benchmark: a bare Qt window of the application's size with
// one label of CJK text, which writes its first painted frame (scale 2, as the application does)
// to the file CAMPUS_SCREENSHOT names and quits. Qt Widgets only, nothing of ours.
#include <QApplication>
#include <QEvent>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QTimer>

#include <cstdio>

namespace {

class FirstPaint final : public QObject {
public:
    FirstPaint(QWidget* window, QString path) : _window(window), _path(std::move(path)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == _window && event->type() == QEvent::Paint && !_seen) {
            _seen = true;
            QTimer::singleShot(0, this, [this] { save(); });
        }
        return false;
    }

private:
    void save() {
        QImage image(_window->size() * 2, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(2);
        image.fill(Qt::white);
        _window->render(&image);
        const bool ok = _path.isEmpty() || image.save(_path);
        if (!ok) std::fprintf(stderr, "could not write %s\n", qPrintable(_path));
        QCoreApplication::exit(ok ? 0 : 1);
    }
    QWidget* _window;
    QString _path;
    bool _seen = false;
};

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QLabel window(QStringLiteral("校园"));
    window.setAlignment(Qt::AlignCenter);
    window.resize(320, 568);
    FirstPaint first(&window, qEnvironmentVariable("CAMPUS_SCREENSHOT"));
    window.installEventFilter(&first);
    window.show();
    return app.exec();
}
