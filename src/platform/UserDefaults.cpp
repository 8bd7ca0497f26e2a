#include "platform/UserDefaults.h"

#include "platform/DataFolder.h"
#include "platform/Dispatcher.h"
#include "platform/DurableFile.h"
#include "platform/DurableWriter.h"
#include "platform/Keychain.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QFile>
#include <QLocale>
#include <QLoggingCategory>
#include <QPointer>
#include <QRegularExpression>
#include <QTimer>

namespace pf {

Q_LOGGING_CATEGORY(lcDefaults, "campus.platform.defaults")

namespace {

constexpr quint32 kDefaultsMagic = 0x43554431;  // "CUD1"
constexpr char kDefaultsFileName[] = "userdefaults.bin";
// Keychain service under which the secure values live, one account per key.
constexpr char kKeychainService[] = "userdefaults";
// Keychain service naming, one account per key, the secure names whose plain values moved to the
// keychain: a plain value of such a name that the disk still holds is older than the keychain's
// word, even where the keychain has since removed it (a logout).
constexpr char kMovedService[] = "userdefaults.moved";
// A burst of changes (a launch, a login) settles before the file is written.
constexpr int kDefaultsWriteDelayMs = 10000;

std::mutex g_standardMutex;
UserDefaults* g_standard = nullptr;

QString keychainService() { return QString::fromLatin1(kKeychainService); }
QString movedService() { return QString::fromLatin1(kMovedService); }

// Private to the user, and kept with a last good copy: losing it loses the stored login.
DurableFile::Options defaultsFileOptions() {
    return {QFileDevice::ReadOwner | QFileDevice::WriteOwner, DurableFile::LastGood::Kept};
}

bool isNumber(const QVariant& v) {
    switch (v.typeId()) {
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::Long:
        case QMetaType::ULong:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::Double:
        case QMetaType::Float:
            return true;
        default:
            return false;
    }
}

bool isFloating(const QVariant& v) {
    return v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float;
}

// The leading number of a text, as the phone's text-to-number readers take it ("12abc" is 12).
QString leadingNumber(const QString& text, bool allowFraction) {
    static const QRegularExpression integer(QStringLiteral("^\\s*([+-]?\\d+)"));
    static const QRegularExpression fraction(
        QStringLiteral("^\\s*([+-]?(?:\\d+\\.?\\d*|\\.\\d+)(?:[eE][+-]?\\d+)?)"));
    const auto match = (allowFraction ? fraction : integer).match(text);
    return match.hasMatch() ? match.captured(1) : QString();
}

QByteArray encodeValue(const QVariant& value) {
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_6_0);
    out << value;
    return bytes;
}

QVariant decodeValue(const QByteArray& bytes) {
    QDataStream in(bytes);
    in.setVersion(QDataStream::Qt_6_0);
    QVariant value;
    in >> value;
    return in.status() == QDataStream::Ok ? value : QVariant();
}

}  // namespace

UserDefaults& UserDefaults::standardUserDefaults() {
    std::lock_guard lock(g_standardMutex);
    if (!g_standard) g_standard = new UserDefaults();  // lives for the whole process
    return *g_standard;
}

void UserDefaults::resetStandardForTesting() {
    std::lock_guard lock(g_standardMutex);
    if (!g_standard) return;
    g_standard->releaseWrites();
    delete g_standard;
    g_standard = nullptr;
}

UserDefaults::UserDefaults() : _context(std::make_unique<QObject>()) {
    _path = DataFolder::filePath(QString::fromLatin1(kDefaultsFileName));
    load();
    if (auto* app = QCoreApplication::instance()) {
        QObject::connect(app, &QCoreApplication::aboutToQuit, _context.get(), [this] {
            releaseWrites();
            if (_writer) _writer->flushForTheEnd();
        });
    }
}

UserDefaults::~UserDefaults() = default;

void UserDefaults::load() {
    _values.clear();
    if (_path.isEmpty()) return;
    _writer = std::make_unique<DurableWriter>(_path, defaultsFileOptions(),
                                              DurableWriter::Timing{kDefaultsWriteDelayMs});
    _writer->setReport([](const QString& error) {
        qCWarning(lcDefaults).noquote() << "cannot write the user defaults:" << error;
    });
    // A secret that left this file lives in the keychain's file first: a cut between the two
    // writes loses nothing.
    _writer->setBeforeWrite([] { return Keychain::flushShared(); });
    QVariantMap values;
    const auto reads = [&values](const QByteArray& bytes) {
        QDataStream in(bytes);
        in.setVersion(QDataStream::Qt_6_0);
        quint32 magic = 0;
        values.clear();
        in >> magic >> values;
        return magic == kDefaultsMagic && in.status() == QDataStream::Ok;
    };
    // A last good copy read in place of a damaged file is put back by the writer's thread.
    const DurableFile::Read read =
        DurableFile::read(_path, reads, defaultsFileOptions(), DurableFile::PutBack::ByCaller);
    if (read.source == DurableFile::Source::Damaged) {
        qCWarning(lcDefaults) << "the user defaults file is damaged and has no good copy; starting empty";
        return;
    }
    if (read.source == DurableFile::Source::Missing) return;
    if (read.source == DurableFile::Source::LastGood) {
        qCWarning(lcDefaults) << "the user defaults file is damaged; read its last good copy";
        _writer->restore(read.bytes);
    } else {
        _writer->setWritten(read.bytes);
    }
    _values = std::move(values);
}

QVariant UserDefaults::objectForKey(const QString& key) const {
    std::lock_guard lock(_mutex);
    if (_secureKeys.contains(key)) {
        const QVariant secure = secureValue(key);
        // A value not moved yet is read where it still is.
        return secure.isValid() ? secure : _values.value(key);
    }
    return _values.value(key);
}

QString UserDefaults::stringForKey(const QString& key) const {
    const QVariant v = objectForKey(key);
    if (v.typeId() == QMetaType::QString) return v.toString();
    if (v.typeId() == QMetaType::Bool) return v.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    if (isFloating(v)) return QString::number(v.toDouble(), 'g', QLocale::FloatingPointShortest);
    if (isNumber(v)) return v.toString();
    return {};
}

qint64 UserDefaults::integerForKey(const QString& key) const {
    const QVariant v = objectForKey(key);
    if (v.typeId() == QMetaType::Bool) return v.toBool() ? 1 : 0;
    if (isFloating(v)) return static_cast<qint64>(v.toDouble());
    if (isNumber(v)) return v.toLongLong();
    if (v.typeId() == QMetaType::QString) return leadingNumber(v.toString(), false).toLongLong();
    return 0;
}

double UserDefaults::doubleForKey(const QString& key) const {
    const QVariant v = objectForKey(key);
    if (v.typeId() == QMetaType::Bool) return v.toBool() ? 1.0 : 0.0;
    if (isNumber(v)) return v.toDouble();
    if (v.typeId() == QMetaType::QString) return leadingNumber(v.toString(), true).toDouble();
    return 0.0;
}

bool UserDefaults::boolForKey(const QString& key) const {
    const QVariant v = objectForKey(key);
    if (v.typeId() == QMetaType::Bool) return v.toBool();
    if (isNumber(v)) return v.toDouble() != 0.0;
    if (v.typeId() != QMetaType::QString) return false;
    const QString text = v.toString();
    qsizetype i = 0;
    while (i < text.size() && text.at(i).isSpace()) ++i;
    if (i < text.size() && (text.at(i) == u'+' || text.at(i) == u'-')) ++i;
    while (i < text.size() && text.at(i) == u'0') ++i;
    if (i >= text.size()) return false;
    const QChar c = text.at(i);
    return c == u'Y' || c == u'y' || c == u'T' || c == u't' || (c >= u'1' && c <= u'9');
}

QVariantList UserDefaults::arrayForKey(const QString& key) const {
    const QVariant v = objectForKey(key);
    if (v.typeId() == QMetaType::QVariantList || v.typeId() == QMetaType::QStringList) return v.toList();
    return {};
}

QStringList UserDefaults::stringArrayForKey(const QString& key) const {
    const QVariant v = objectForKey(key);
    if (v.typeId() == QMetaType::QStringList) return v.toStringList();
    if (v.typeId() != QMetaType::QVariantList) return {};
    QStringList texts;
    for (const QVariant& item : v.toList()) {
        if (item.typeId() != QMetaType::QString) return {};
        texts << item.toString();
    }
    return texts;
}

QVariantMap UserDefaults::dictionaryForKey(const QString& key) const {
    const QVariant v = objectForKey(key);
    if (v.typeId() == QMetaType::QVariantMap || v.typeId() == QMetaType::QVariantHash) return v.toMap();
    return {};
}

QByteArray UserDefaults::dataForKey(const QString& key) const {
    const QVariant v = objectForKey(key);
    return v.typeId() == QMetaType::QByteArray ? v.toByteArray() : QByteArray();
}

QVariantMap UserDefaults::dictionaryRepresentation() const {
    std::lock_guard lock(_mutex);
    QVariantMap all = _values;
    for (const QString& key : _secureKeys) {
        const QVariant v = secureValue(key);
        if (v.isValid()) all.insert(key, v);
    }
    return all;
}

void UserDefaults::setObject(const QVariant& value, const QString& key) {
    if (!value.isValid() || value.isNull()) {
        removeObjectForKey(key);
        return;
    }
    std::lock_guard lock(_mutex);
    if (_secureKeys.contains(key)) {
        if (!setSecureValue(key, value)) {
            qCWarning(lcDefaults) << "cannot keep the secure value of" << key;
            return;
        }
        // A plain value still waiting to move is older than this one.
        if (_values.remove(key) > 0) changed();
        return;
    }
    _values.insert(key, value);
    changed();
}

void UserDefaults::setBool(bool value, const QString& key) { setObject(QVariant(value), key); }

void UserDefaults::setInteger(qint64 value, const QString& key) { setObject(QVariant(value), key); }

void UserDefaults::setDouble(double value, const QString& key) { setObject(QVariant(value), key); }

void UserDefaults::removeObjectForKey(const QString& key) {
    std::lock_guard lock(_mutex);
    if (_secureKeys.contains(key)) Keychain::shared().remove(keychainService(), key);
    if (_values.remove(key) > 0) changed();
}

bool UserDefaults::synchronize() {
    std::lock_guard lock(_mutex);
    if (_dirty && !_held) {
        writeFile();
        _dirty = false;
    }
    return !_writer || !_writer->failing();
}

bool UserDefaults::flush(int timeoutMs) {
    std::unique_lock lock(_mutex);
    if (_held || !_writer) return true;
    if (_dirty) {
        writeFile();
        _dirty = false;
    }
    lock.unlock();
    return _writer->flush(timeoutMs);
}

int UserDefaults::fileWrites() const {
    std::lock_guard lock(_mutex);
    return _writer ? _writer->writes() : 0;
}

void UserDefaults::storeNow(const QObject* context, std::function<void(bool)> done, int timeoutMs) {
    // Both files answer on their writers' threads; the answer goes to the main thread once, with
    // the first failure, the last of the two or the deadline.
    struct Wait {
        std::mutex mutex;
        int left = 2;
        bool ok = true;
        bool told = false;  // main thread only
        QPointer<QTimer> deadline;
        std::function<void(bool)> done;
    };
    auto wait = std::make_shared<Wait>();
    wait->done = std::move(done);
    const auto tell = [wait](bool ok) {
        if (wait->told) return;
        wait->told = true;
        if (wait->deadline) wait->deadline->deleteLater();
        if (wait->done) wait->done(ok);
    };
    // Watched from here, on the main thread: the writers' threads never touch the context itself.
    const QPointer<const QObject> owner(context);
    const bool owned = context != nullptr;
    const auto part = [wait, tell, owner, owned](bool ok) {
        bool last = false;
        {
            std::lock_guard lock(wait->mutex);
            wait->ok = wait->ok && ok;
            last = --wait->left == 0 || !ok;
            ok = wait->ok;
        }
        if (last)
            Dispatcher::main([tell, ok, owner, owned] {
                if (!owned || owner) tell(ok);
            });
    };
    // The deadline is the disk's, in real time: the writers' threads take what the disk takes,
    // however the application's clock runs (a test drives that one ahead of the disk). It speaks
    // only when it comes first, and the answer stops it.
    QObject* timerContext = context ? const_cast<QObject*>(context) : QCoreApplication::instance();
    if (timerContext) {
        auto* deadline = new QTimer(timerContext);
        deadline->setSingleShot(true);
        wait->deadline = deadline;
        QObject::connect(deadline, &QTimer::timeout, deadline, [wait, tell, timeoutMs] {
            if (wait->told) return;
            qCWarning(lcDefaults) << "the stored state did not reach the disk within" << timeoutMs << "ms";
            tell(false);
        });
        deadline->start(timeoutMs);
    }
    Keychain::shared().flushThen(part);
    std::unique_lock lock(_mutex);
    if (_held || !_writer) {
        lock.unlock();
        part(true);
        return;
    }
    if (_dirty) {
        writeFile();
        _dirty = false;
    }
    lock.unlock();
    _writer->flushThen(part);
}

void UserDefaults::beginChanges() { Keychain::shared().beginChanges(); }

void UserDefaults::endChanges() { Keychain::shared().endChanges(); }

void UserDefaults::changed() {
    _dirty = true;
    if (_saveScheduled) return;
    _saveScheduled = true;
    Dispatcher::main(
        [this] {
            {
                std::lock_guard lock(_mutex);
                _saveScheduled = false;
            }
            synchronize();
        },
        _context.get());
}

void UserDefaults::writeFile() {
    if (!_writer) return;
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_6_0);
    out << kDefaultsMagic << _values;
    if (out.status() != QDataStream::Ok) {
        qCWarning(lcDefaults) << "cannot encode the user defaults";
        return;
    }
    _writer->write(std::move(bytes), std::exchange(_forgetPrevious, false));
}

void UserDefaults::setSecureKeys(const QStringList& keys) {
    std::lock_guard lock(_mutex);
    _secureKeys = QSet<QString>(keys.begin(), keys.end());
    // Values stored in the plain file before their name became secure move to the keychain, and
    // the file is rewritten at once so it stops holding them; a hold does both at its release.
    if (_held) return;
    if (moveSecureValues()) writeNow();
}

bool UserDefaults::moveSecureValues() {
    Keychain& keychain = Keychain::shared();
    const QStringList movedBefore = keychain.accounts(movedService());
    bool moved = false;
    // The values and the names that moved reach the keychain's file in one write.
    keychain.beginChanges();
    for (const QString& key : std::as_const(_secureKeys)) {
        auto it = _values.find(key);
        if (it == _values.end()) continue;
        // A plain value never overwrites the keychain's word: the one it holds, or its removal
        // of a value that moved before (the plain file was cut off before it dropped it).
        if (movedBefore.contains(key) || keychain.contains(keychainService(), key)) {
            qCInfo(lcDefaults) << "dropped the plain value of" << key << "that the keychain holds word of";
        } else if (!setSecureValue(key, it.value())) {
            qCWarning(lcDefaults) << "cannot move" << key << "to the keychain";
            continue;
        }
        if (!movedBefore.contains(key)) keychain.setData(movedService(), key, QByteArray("1"));
        _values.erase(it);
        moved = true;
        _forgetPrevious = true;
    }
    keychain.endChanges();
    return moved;
}

void UserDefaults::writeNow() {
    _dirty = false;
    if (!_writer) return;
    writeFile();
    // At once, after the keychain's file (the writer's before-write waits for it).
    _writer->flushThen([](bool) {});
}

void UserDefaults::holdWrites() {
    std::lock_guard lock(_mutex);
    _held = true;
}

bool UserDefaults::releaseWrites() {
    std::lock_guard lock(_mutex);
    _held = false;
    if (moveSecureValues()) writeNow();
    return synchronize();
}

bool UserDefaults::writesHeld() const {
    std::lock_guard lock(_mutex);
    return _held;
}

QStringList UserDefaults::secureKeys() const {
    std::lock_guard lock(_mutex);
    QStringList keys(_secureKeys.begin(), _secureKeys.end());
    keys.sort();
    return keys;
}

bool UserDefaults::isSecureKey(const QString& key) const {
    std::lock_guard lock(_mutex);
    return _secureKeys.contains(key);
}

QVariant UserDefaults::storedValue(const QString& key) const {
    std::lock_guard lock(_mutex);
    QVariantMap plain;
    const std::optional<QByteArray> bytes = _writer ? _writer->written() : std::nullopt;
    if (bytes) {
        QDataStream in(*bytes);
        in.setVersion(QDataStream::Qt_6_0);
        quint32 magic = 0;
        in >> magic >> plain;
        if (magic != kDefaultsMagic || in.status() != QDataStream::Ok) plain.clear();
    }
    if (!_secureKeys.contains(key)) return plain.value(key);
    const Keychain& keychain = Keychain::shared();
    if (const auto secure = keychain.storedData(keychainService(), key)) return decodeValue(*secure);
    // A plain value the next start would move.
    if (keychain.storedData(movedService(), key)) return {};
    return plain.value(key);
}

QVariant UserDefaults::secureValue(const QString& key) const {
    const Keychain& keychain = Keychain::shared();
    if (!keychain.contains(keychainService(), key)) return {};
    return decodeValue(keychain.data(keychainService(), key));
}

bool UserDefaults::setSecureValue(const QString& key, const QVariant& value) {
    return Keychain::shared().setData(keychainService(), key, encodeValue(value));
}

}  // namespace pf
