/*
 * Finds the program's resources, icons and loadable modules, and checks that they are usable.
 * folders() settles once per run whether the program is installed or runs from a build folder, and
 * the lookups build on that answer. setRequiredModules() and setModulesFailedHandler() have to
 * come before the first module check, because modulesThatDoNotLoad() runs checkModules() once and
 * keeps its result; resolveInModule() triggers that check when a checked module is used first.
 */
#include "platform/Bundle.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLibrary>
#include <QLoggingCategory>

#include <algorithm>

#include <functional>
#include <mutex>

namespace pf {

Q_LOGGING_CATEGORY(lcBundle, "campus.platform.bundle")

namespace {

// The file a build folder holds at its top, naming its folders as lines "key=path".
constexpr char kBundleBuildTreeFile[] = "CampusBuildTree.ini";

QString bundleProgramFolder() {
    if (QCoreApplication::instance()) return QCoreApplication::applicationDirPath();
    // Before the application object exists (static initialisers, tools): the running executable.
    return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath();
}

bool isBundleFolder(const QString& path) { return !path.isEmpty() && QFileInfo(path).isDir(); }

QStringList& requiredModules() {
    static QStringList names;
    return names;
}

QList<Bundle::ModuleCheck>& modulesLoadedAtStart() {
    static QList<Bundle::ModuleCheck> checks;
    return checks;
}

}  // namespace

// What folders() found. An empty modules or icons path means there is no such folder, and the
// lookups answer null or empty for it.
struct Bundle::Folders {
    Layout layout = Layout::None;
    QStringList resources;
    QString modules;
    QString icons;
};

const Bundle::Folders& Bundle::folders() {
    // Built at the first call and kept, so folders made or removed later are not noticed. An
    // installed tree wins over a build folder: a program in /opt/x/bin looks for
    // /opt/x/share/campus/resources first.
    static const Folders found = [] {
        Folders result;
        const QString program = bundleProgramFolder();
        const QString installed = QDir::cleanPath(program + QStringLiteral("/../share/campus/resources"));
        if (isBundleFolder(installed)) {
            result.layout = Layout::Installed;
            result.resources << installed;
            result.modules = QDir::cleanPath(program + QStringLiteral("/../lib/campus"));
            result.icons = QDir::cleanPath(program + QStringLiteral("/../share/icons/hicolor"));
            return result;
        }
        // A program of the build: the build folder is the nearest one above it with the file.
        for (QDir dir(program); !dir.isRoot();
             dir.setPath(QDir::cleanPath(dir.path() + QStringLiteral("/..")))) {
            QFile file(dir.filePath(QLatin1String(kBundleBuildTreeFile)));
            if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) continue;
            result.layout = Layout::BuildTree;
            while (!file.atEnd()) {
                const QString line = QString::fromUtf8(file.readLine()).trimmed();
                const QString key = line.section(QLatin1Char('='), 0, 0);
                // Everything after the first equals sign, so a path may contain one. Several
                // resources lines add up in their order, while a later modules or icons line
                // replaces the earlier one.
                const QString value = line.section(QLatin1Char('='), 1);
                if (value.isEmpty()) continue;
                if (key == QLatin1String("resources") && isBundleFolder(value)) result.resources << value;
                if (key == QLatin1String("modules")) result.modules = value;
                if (key == QLatin1String("icons")) result.icons = value;
            }
            return result;
        }
        return result;
    }();
    return found;
}

Bundle::Layout Bundle::layout() { return folders().layout; }

QStringList Bundle::resourceFolders() {
    QStringList result;
    const QString fromEnv = qEnvironmentVariable("CAMPUS_RESOURCES");
    // The environment is read at each call and comes first, so its files hide those of the same
    // name further on.
    if (!fromEnv.isEmpty()) result << fromEnv;
    result << folders().resources;
    return result;
}

QString Bundle::pathForResource(const QString& name, const QString& type) {
    if (name.isEmpty()) return {};
    const QString file = type.isEmpty() ? name : name + QLatin1Char('.') + type;
    for (const QString& folder : resourceFolders()) {
        const QFileInfo info(QDir(folder).filePath(file));
        if (info.isFile()) return info.absoluteFilePath();
    }
    return {};
}

QString Bundle::iconFile(const QString& id, int size) {
    if (folders().icons.isEmpty() || id.isEmpty()) return {};
    // For the id demo at size 48 this is 48x48/apps/demo.png below the icon folder.
    const QFileInfo file(QStringLiteral("%1/%2x%2/apps/%3.png").arg(folders().icons).arg(size).arg(id));
    return file.isFile() ? file.absoluteFilePath() : QString();
}

QFunctionPointer Bundle::resolveInModule(const QString& name, const char* symbol) {
    if (folders().modules.isEmpty()) {
        qCWarning(lcBundle) << "no module folder: module" << name << "not loaded";
        return nullptr;
    }
    // A module the start checks is used only once it passed that check (run here when this use
    // comes first).
    const auto& checked = modulesLoadedAtStart();
    const bool startChecks = std::any_of(checked.begin(), checked.end(),
                                         [&name](const ModuleCheck& check) { return check.name == name; });
    // The check comes last in the condition, so using a module outside it does not start it. One
    // failing module makes this answer null for all modules that are both checked and required,
    // even those that load.
    if (startChecks && requiredModules().contains(name) && !modulesThatDoNotLoad().isEmpty()) return nullptr;
    return resolveInFile(folders().modules + QLatin1Char('/') + name + QStringLiteral(".so"), symbol);
}

QFunctionPointer Bundle::resolveInFile(const QString& path, const char* symbol) {
    QLibrary library(path);
    if (!library.load()) {
        qCInfo(lcBundle) << "module not loaded:" << library.errorString();
        return nullptr;
    }
    // A QLibrary that goes out of scope does not unload its file, so the pointer stays usable
    // after this returns.
    const QFunctionPointer function = library.resolve(symbol);
    if (!function) qCWarning(lcBundle) << "module" << path << "lacks" << symbol;
    return function;
}

void Bundle::setRequiredModules(const QStringList& names, const QList<ModuleCheck>& checkedAtStart) {
    requiredModules() = names;
    modulesLoadedAtStart() = checkedAtStart;
}

// Answers with the first thing found missing, in the order folders, pictures, modules, and with an
// empty text when nothing is. One folder with a picture is enough, but every required module must
// have its file.
QString Bundle::missingResources() {
    const QStringList all = resourceFolders();
    if (all.isEmpty()) {
        return QStringLiteral("no resources: neither %1 nor a build folder around the program")
            .arg(QDir::cleanPath(bundleProgramFolder() + QStringLiteral("/../share/campus/resources")));
    }
    const auto hasPictures = [](const QString& folder) {
        // The first picture file found will do (no name filter: it would compile a pattern).
        QDirIterator pictures(folder + QStringLiteral("/images"), QDir::Files);
        while (pictures.hasNext()) {
            if (pictures.next().endsWith(QLatin1String(".png"))) return true;
        }
        return false;
    };
    if (std::none_of(all.begin(), all.end(), hasPictures))
        return QStringLiteral("no pictures in %1").arg(all.join(QStringLiteral(", ")));
    const QString modules = folders().modules;
    QStringList absent;
    for (const QString& name : std::as_const(requiredModules())) {
        if (modules.isEmpty() ||
            !QFileInfo(modules + QLatin1Char('/') + name + QStringLiteral(".so")).isFile())
            absent << name;
    }
    if (!absent.isEmpty()) {
        return QStringLiteral("no modules %1 in %2")
            .arg(absent.join(QStringLiteral(", ")),
                 modules.isEmpty() ? QStringLiteral("(no module folder)") : modules);
    }
    return {};
}

namespace {

// The start's check of its modules: run once, by the start or by the first use of one of them.
struct ModulesCheck {
    std::mutex mutex;
    bool done = false;
    QString failure;
    std::function<void()> failed;
};

ModulesCheck& modulesCheck() {
    static ModulesCheck check;
    return check;
}

}  // namespace

void Bundle::setModulesFailedHandler(std::function<void()> failed) {
    std::lock_guard lock(modulesCheck().mutex);
    modulesCheck().failed = std::move(failed);
}

bool Bundle::modulesChecked() {
    std::lock_guard lock(modulesCheck().mutex);
    return modulesCheck().done;
}

QString Bundle::modulesThatDoNotLoad() {
    ModulesCheck& state = modulesCheck();
    std::function<void()> failed;
    {
        // Held while the modules load, so a second thread waits for the finished answer. The mutex
        // is not recursive: code run by loading a module must not ask for the check again.
        std::lock_guard lock(state.mutex);
        if (state.done) return state.failure;
        state.done = true;
        state.failure = checkModules();
        if (state.failure.isEmpty()) return {};
        failed = state.failed;
    }
    // Called after the lock is released, so the handler may call modulesChecked() itself. Only the
    // call that ran the check gets here, so the handler runs once at most.
    if (failed) failed();
    return state.failure;
}

QString Bundle::checkModules() {
    // A module file that is there but does not load (damaged, built for another system, missing a
    // library of its own) or lacks a function keeps the program from starting as a missing one
    // does: its functions are looked up now, not at their first use.
    const QString modules = folders().modules;
    for (const ModuleCheck& check : std::as_const(modulesLoadedAtStart())) {
        // A module that is checked but not required may be absent or damaged without stopping the
        // start.
        if (!requiredModules().contains(check.name)) continue;
        QLibrary library(modules + QLatin1Char('/') + check.name + QStringLiteral(".so"));
        if (!library.load())
            return QStringLiteral("module %1 does not load: %2").arg(check.name, library.errorString());
        QStringList lacking;
        for (const QByteArray& function : check.functions) {
            if (!library.resolve(function.constData())) lacking << QString::fromLatin1(function);
        }
        // The first module that fails ends the check, but its message names all the functions it
        // lacks.
        if (!lacking.isEmpty()) {
            return QStringLiteral("module %1 does not load: it lacks %2")
                .arg(check.name, lacking.join(QStringLiteral(", ")));
        }
    }
    return {};
}

}  // namespace pf
