#pragma once

#include "peers/HttpTestServer.h"
#include "peers/ThriftTestServer.h"

#include <QByteArray>
#include <QColor>
#include <QList>
#include <QPair>
#include <QString>

#include <functional>

class QImage;

namespace peers {

class ChatRelayBot;
class ProsodyServer;

// What a demo module installs its endpoints and data into.
struct DemoPeers {
    HttpTestServer& http;      // community service, file server and push host
    ThriftTestServer& thrift;  // campus platform services
    ProsodyServer& chat;       // chat server (accounts may be added)
    QString dataFolder;        // a scratch folder of the running peers (files to serve)
    bool notices = true;       // the launch notices (system notices, the upgrade offer, the daily-login tip)
};

// The local demo data set is a list of modules, one file each. A module registers itself with a
// static DemoModule::Registration in its own .cpp, which is linked into the peers executable.
class DemoModule final {
public:
    using Install = std::function<void(DemoPeers&)>;

    struct Registration {
        Registration(const char* name, Install install);
    };
    // In registration order (the order the linker puts the files in; modules must not depend on it).
    static const QList<QPair<QString, Install>>& modules();

    // What a module holds in memory beside the campus record (its peers' own state, made by its
    // install and changed by what people do): a process of the peers starts without it, so every
    // installAll first drops it, and peers started again in the same process (the tests' peers)
    // find only what their state file kept and the modules' seeds. Register with a static
    // Forgetting in the module's own .cpp.
    struct Forgetting {
        explicit Forgetting(std::function<void()> forget);
    };
    static void forgetAll();

    // Installs every module, then runs the work left for the end (whenAllInstalled). The work an
    // earlier install registered (for servers, the chat, the relay users, new accounts) is dropped
    // first: it held the earlier peers.
    static void installAll(DemoPeers& peers);
    // Work that must come after every module's own (an endpoint several modules answer).
    static void whenAllInstalled(std::function<void()> work);
    // Work that must come after all of that: answers read once every module has added to them (a
    // list's rows given what the campus record says of them).
    static void lastly(std::function<void()> work);

    // Work that needs the addresses of the running HTTP and Thrift servers (links to the pages they
    // serve); run by serversStarted().
    static void whenServersStarted(std::function<void()> work);
    static void serversStarted();

    // Work that needs the running chat server (relay users logging in); run by chatStarted().
    static void whenChatStarted(std::function<void()> work);
    static void chatStarted();
    // Work that lets go of the chat server as it stops (the relay users' logins, which would
    // otherwise still answer for peers that are gone); run by chatStopped(), which
    // demo::forgetChatServer calls. The work stays for a later chatStarted() of the same install.
    static void whenChatStopped(std::function<void()> work);
    static void chatStopped();

    // Work for a relay user ("100", "102", "103") once it is logged in; run by relayOnline().
    static void whenRelayOnline(const QString& code, std::function<void(ChatRelayBot&)> work);
    static void relayOnline(const QString& code, ChatRelayBot& bot);
};

// The community service's circle endpoints.
inline const QString kCircleService = QStringLiteral("/sid/circleService/vid");

// The demo's pictures as files (demo/DemoPictures.cpp): the bytes of picture in format ("PNG",
// "JPG"). The tours start the peers again for every tour, and every start draws the same pictures:
// each is encoded once per process, the bytes kept by what its pixels are, and a picture drawn again
// is given those bytes.
QByteArray demoPictureBytes(const QImage& picture, const char* format);
// Writes demoPictureBytes(picture, format) to path; false when the file could not be written.
bool saveDemoPicture(const QImage& picture, const QString& path, const char* format);
// As above, for a picture drawn from a recipe (in words, every parameter its drawing depends on):
// draw runs the first time this process writes the recipe, and its bytes are written after that.
bool saveDemoPicture(const QString& recipe, const std::function<QImage()>& draw, const QString& path,
                     const char* format);
// Keeps the encoded pictures in folder too, by their pixels, for the processes after this one (the
// tours under ctest run a process a tour); empty: in memory only.
void keepDemoPicturesIn(const QString& folder);
// Drops the pictures this process encoded and the recipes it drew; with drawAnew, every picture is
// drawn and encoded again from then on and none is kept (for a test of what a start writes).
void forgetDemoPictures(bool drawAnew = false);

// Writes a flat picture with a lighter band across its middle as a PNG (no text: the peers run
// without fonts).
void writeBandedPicture(const QString& path, int width, int height, const QColor& colour);

}  // namespace peers
