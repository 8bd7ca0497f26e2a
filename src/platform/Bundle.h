#pragma once

#include <QByteArray>
#include <QFunctionPointer>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace pf {

// Where the program finds the files it ships with: its resources, its modules and its icon. Found
// relative to the program, in one of two layouts:
//
//   installed    <prefix>/bin/<program>
//                <prefix>/share/campus/resources     resources (pictures in images/)
//                <prefix>/lib/campus                 modules
//                <prefix>/share/icons/hicolor        the application's icon
//   build tree   a program anywhere under a build folder, which holds the file "CampusBuildTree.ini"
//                (written by the build) naming the build's and the source tree's folders.
//
// The installed layout is taken when the folder <prefix>/share/campus/resources exists; the build
// tree is looked for only otherwise, so an installed program never reads a build folder. The folder
// named by $CAMPUS_RESOURCES comes before either.
class Bundle final {
public:
    enum class Layout { Installed, BuildTree, None };

    // The layout the program was found in (decided once).
    static Layout layout();
    // The resource folders, in the order they are searched (existing ones only, except a folder
    // named by $CAMPUS_RESOURCES).
    static QStringList resourceFolders();
    // The file "name.type" ("name" alone for an empty type) of the first resource folder holding it;
    // relative names ("sounds/notice") are allowed. Empty when none does.
    static QString pathForResource(const QString& name, const QString& type);
    // The application's icon of a size (a hicolor theme's "<n>x<n>/apps/<id>.png"), or empty.
    static QString iconFile(const QString& id, int size);

    // A symbol of the module <name>.so from the program's module folder; null (with the reason in
    // the log) when the module or the symbol is missing. Modules stay loaded for the process.
    static QFunctionPointer resolveInModule(const QString& name, const char* symbol);
    // The same from a module file named by its full path.
    static QFunctionPointer resolveInFile(const QString& path, const char* symbol);

    // A module the start loads and whose functions it looks up (see setRequiredModules).
    struct ModuleCheck {
        QString name;
        QList<QByteArray> functions;
    };
    // The modules the program cannot run without (set once, before the launch): their absence
    // keeps it from starting. Those also named in checkedAtStart are loaded by the start's check
    // once the first frame is out (modulesThatDoNotLoad(), and stay loaded), so one that is there
    // but does not load, or lacks one of its functions, keeps it from starting too; the others are
    // loaded on first use.
    static void setRequiredModules(const QStringList& names, const QList<ModuleCheck>& checkedAtStart = {});
    // What keeps the program from starting with its resources: no resource folder, a resource
    // folder without its pictures, or a required module missing from the module folder. Empty when
    // everything is in place. Loads nothing.
    static QString missingResources();
    // The start's check of the modules it loads: why one of them does not load or lacks a function
    // (the first found), else empty. Runs once, from the start or from the first use of one of
    // those modules (resolveInModule), whichever comes first; later calls answer its result. A
    // failure calls the handler (the start ends), once.
    static QString modulesThatDoNotLoad();
    static bool modulesChecked();
    static void setModulesFailedHandler(std::function<void()> failed);

private:
    static QString checkModules();
    struct Folders;
    static const Folders& folders();
};

}  // namespace pf
