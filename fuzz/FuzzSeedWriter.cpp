// Writes the generated seeds of the binary fuzz targets into the folder given as the argument:
// thrift_structures (every structure, fresh and as its sample reply), thrift_replies (a reply with
// an empty result and an exception reply per reader) and keyed_archive (the archive of every
// fresh structure). The text targets' seeds are checked in under fuzz/seeds.
#include "interfaces/BoundedBinaryProtocol.h"
#include "interfaces/KeyedArchive.h"

#include "FuzzHeaders.inc"

#include <thrift/TApplicationException.h>
#include <thrift/protocol/TBinaryProtocol.h>
#include <thrift/transport/TBufferTransports.h>

#include <QDir>
#include <QFile>

#include <cstdio>
#include <memory>
#include <string>

namespace {

QString g_root;
int g_structure = 0;
int g_reply = 0;

void save(const QString& folder, const QString& name, const std::string& bytes) {
    QDir().mkpath(g_root + "/" + folder);
    QFile file(g_root + "/" + folder + "/" + name);
    if (file.open(QIODevice::WriteOnly)) file.write(bytes.data(), qsizetype(bytes.size()));
}

template <class T>
void structure(const char* name) {
    auto buffer = std::make_shared<apache::thrift::transport::TMemoryBuffer>();
    apache::thrift::protocol::TBinaryProtocol out(buffer);
    T value;
    value.write(&out);
    const std::string selector{char(g_structure >> 8), char(g_structure & 0xff)};
    save("thrift_structures", QString::fromLatin1(name), selector + buffer->getBufferAsString());
    KeyedArchive archive;
    value.encodeWithCoder(archive);
    const QByteArray bytes = archive.toByteArray();
    save("keyed_archive", QString::fromLatin1(name), bytes.toStdString());
    ++g_structure;
}

void reply(const char* name) {
    using namespace apache::thrift;
    const std::string selector{char(g_reply >> 8), char(g_reply & 0xff)};
    {
        auto buffer = std::make_shared<transport::TMemoryBuffer>();
        protocol::TBinaryProtocol out(buffer);
        out.writeMessageBegin(name, protocol::T_REPLY, 0);
        out.writeStructBegin("result");
        out.writeFieldStop();
        out.writeStructEnd();
        out.writeMessageEnd();
        save("thrift_replies", QString::fromLatin1(name) + "-empty", selector + buffer->getBufferAsString());
    }
    {
        auto buffer = std::make_shared<transport::TMemoryBuffer>();
        protocol::TBinaryProtocol out(buffer);
        out.writeMessageBegin(name, protocol::T_EXCEPTION, 0);
        TApplicationException(TApplicationException::INTERNAL_ERROR, "boom").write(&out);
        out.writeMessageEnd();
        save("thrift_replies", QString::fromLatin1(name) + "-exception",
             selector + buffer->getBufferAsString());
    }
    ++g_reply;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <seed folder>\n", argv[0]);
        return 2;
    }
    g_root = QString::fromLocal8Bit(argv[1]);
#define STRUCTURE(Class) structure<Class>(#Class);
#include "FuzzStructures.inc"
#undef STRUCTURE
#define REPLY(Client, method) reply(#Client "." #method);
#include "FuzzReplies.inc"
#undef REPLY
    std::printf("%d structures, %d reply readers\n", g_structure, g_reply);
    return 0;
}
