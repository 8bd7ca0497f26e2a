/*
 * Copies wire objects into the plain structs of the home screens; a source name that is absent
 * stays absent, while an absent file name becomes an empty string.
 */
#include "home/ReadingSource.h"

#include "interfaces/content/Announcement.h"
#include "interfaces/content/FileStore.h"
#include "interfaces/content/News.h"

namespace {

std::optional<QString> readingName(const std::optional<std::string>& value) {
    if (!value) return std::nullopt;
    // A name that was sent empty stays present and empty.
    return QString::fromStdString(*value);
}

}  // namespace

ReadingSource ReadingSource::fromWire(const NewsTSubscribeSource& wire) {
    return {wire.id0(), readingName(wire.name()), wire.subscribeStatus()};
}

ReadingSource ReadingSource::fromWire(const AnnouncementTSubscribeSource& wire) {
    return {wire.id0(), readingName(wire.name()), wire.subscribeStatus()};
}

ReadingFile ReadingFile::fromWire(const FsTFile& wire) {
    return {wire.id0(), QString::fromStdString(wire.name().value_or(std::string()))};
}
