// The link router's readers: in-app links and home-shortcut links taken apart, the id readers that
// turn a link's code into a 64-bit id, and Qt's URL reading of web links.
#include "FuzzInput.h"

#include "platform/NSStringExtend.h"
#include "router/GXURLJump.h"
#include "router/GXURLJumpSub.h"

#include <QUrl>
#include <QUrlQuery>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString link = fuzz::text(data, size);

    QString head;
    const QStringList parts = GXURLJump::pathParts(link, &head);
    for (const QString& part : parts) {
        fuzz::check(!part.contains(QLatin1Char('/')), "a link's parts hold no slash");
        (void)NSStringExtend::intValue(part);
        (void)NSStringExtend::longLongValue(part);
    }

    const GXURLJump jump(link);
    const GXURLJumpSub sub(link);
    for (const QString& piece :
         {jump.domain(), jump.module(), jump.code(), sub.module(), sub.subModule(), sub.code()}) {
        fuzz::check(!piece.contains(QLatin1Char('/')), "a link's named parts hold no slash");
        (void)NSStringExtend::longLongValue(piece);
    }
    (void)NSStringExtend::stringByTrimmingLeadingWhitespaceAndNewlineCharacters(link);
    (void)NSStringExtend::stringByTrimmingTrailingWhitespaceAndNewlineCharacters(link);

    const QUrl url(link);
    (void)url.isValid();
    (void)url.scheme();
    const QUrlQuery query(url);
    for (const auto& item : query.queryItems(QUrl::FullyDecoded)) (void)item.second.size();
    return 0;
}
