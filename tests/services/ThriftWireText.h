#pragma once

// A schema-free reading of the Thrift wire, for the tests that compare what a call put on it with
// what it should have: a recorded request's arguments as text, and the plain answer of a service
// the test peer does not serve.
#include "peers/ThriftTestServer.h"

#include <QByteArray>

#include <thrift/protocol/TBinaryProtocol.h>
#include <thrift/transport/TBufferTransports.h>

#include <memory>
#include <sstream>
#include <string>

namespace thrift_wire_text {

using apache::thrift::protocol::TBinaryProtocol;
using apache::thrift::protocol::TProtocol;
using apache::thrift::protocol::TType;
using namespace apache::thrift::protocol;

// Structures as {id:value,...} with only the fields present, i64 with the suffix L, lists [..],
// sets set[..], maps map[k=v,..], doubles d<value>, strings quoted.
inline std::string renderValue(TProtocol& p, TType type) {
    switch (type) {
        case T_BOOL: {
            bool v = false;
            p.readBool(v);
            return v ? "true" : "false";
        }
        case T_BYTE: {
            int8_t v = 0;
            p.readByte(v);
            return "i8:" + std::to_string(v);
        }
        case T_I16: {
            int16_t v = 0;
            p.readI16(v);
            return "i16:" + std::to_string(v);
        }
        case T_I32: {
            int32_t v = 0;
            p.readI32(v);
            return std::to_string(v);
        }
        case T_I64: {
            int64_t v = 0;
            p.readI64(v);
            return std::to_string(v) + "L";
        }
        case T_DOUBLE: {
            double v = 0;
            p.readDouble(v);
            std::ostringstream out;
            out.precision(15);
            out << "d" << v;
            return out.str();
        }
        case T_STRING: {
            std::string v;
            p.readString(v);
            return "\"" + v + "\"";
        }
        case T_STRUCT: {
            std::string name, out = "{";
            p.readStructBegin(name);
            for (bool first = true;; first = false) {
                TType fieldType;
                int16_t id = 0;
                p.readFieldBegin(name, fieldType, id);
                if (fieldType == T_STOP) break;
                out += (first ? "" : ",") + std::to_string(id) + ":" + renderValue(p, fieldType);
                p.readFieldEnd();
            }
            p.readStructEnd();
            return out + "}";
        }
        case T_LIST:
        case T_SET: {
            TType elem;
            uint32_t size = 0;
            type == T_LIST ? p.readListBegin(elem, size) : p.readSetBegin(elem, size);
            std::string out = type == T_LIST ? "[" : "set[";
            for (uint32_t i = 0; i < size; ++i) out += (i ? "," : "") + renderValue(p, elem);
            return out + "]";
        }
        case T_MAP: {
            TType key, value;
            uint32_t size = 0;
            p.readMapBegin(key, value, size);
            std::string out = "map[";
            for (uint32_t i = 0; i < size; ++i) {
                out += i ? "," : "";
                out += renderValue(p, key);
                out += "=" + renderValue(p, value);
            }
            return out + "]";
        }
        default:
            return "?";
    }
}

inline std::string renderArguments(const QByteArray& bytes) {
    auto buffer = std::make_shared<apache::thrift::transport::TMemoryBuffer>(
        reinterpret_cast<uint8_t*>(const_cast<char*>(bytes.data())), static_cast<uint32_t>(bytes.size()));
    TBinaryProtocol protocol(buffer);
    return renderValue(protocol, T_STRUCT);
}

// A reply whose result carries an empty structure (or an empty text) in field 0: the answer of
// the services the business peer does not serve (schools, scores, profiles).
inline QByteArray emptySuccess(const QByteArray& request, TType type) {
    peers::ThriftTestServer::Call call;
    peers::ThriftTestServer::readMessageHeader(request, call);
    auto buffer = std::make_shared<apache::thrift::transport::TMemoryBuffer>();
    TBinaryProtocol p(buffer);
    p.writeMessageBegin(call.method, T_REPLY, call.seqid);
    p.writeStructBegin("result");
    p.writeFieldBegin("success", type, 0);
    if (type == T_STRUCT) {
        p.writeStructBegin("");
        p.writeFieldStop();
        p.writeStructEnd();
    } else {
        p.writeString(std::string());
    }
    p.writeFieldEnd();
    p.writeFieldStop();
    p.writeStructEnd();
    p.writeMessageEnd();
    const std::string bytes = buffer->getBufferAsString();
    return QByteArray(bytes.data(), static_cast<int>(bytes.size()));
}

}  // namespace thrift_wire_text
