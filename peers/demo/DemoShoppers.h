#pragma once

#include "peers/BusinessData.h"
#include "peers/HttpTestServer.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace peers::demo {

// A demo person as the commerce services show them beside a goods or shop comment: their user
// code as id, their name, department and sex, and a head picture (kShopperAvatarBase plus the
// code, under "/fs/user-avatar/") that is a copy of their photo.
inline constexpr int64_t kShopperAvatarBase = 7000000;
std::optional<Ecom::TEcomUser> shopperOf(int64_t userCode);

// Every comment whose author is a demo person is signed from their record, and the session user
// signs new comments from theirs; other authors keep what they have.
void signByDemoPeople(BusinessData& data);

// Copies the photos of the demo students and of the demo people who wrote the comments to their
// head pictures under dataFolder ("/fs/user-avatar/<avatar>"). Call once the photos are written.
void writeShopperHeads(const BusinessData& data, const QString& dataFolder);

// Serves the head pictures under "/fs/user-avatar/": a demo person's is their photo as it is now
// (a head they chose since the peers started too); any other the file under dataFolder.
void serveShopperHeads(HttpTestServer& http, const QString& dataFolder);

}  // namespace peers::demo
