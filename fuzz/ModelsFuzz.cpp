// The model parsers of the shell and the user centre, each given the payload of a reply envelope:
// system notices, the version check, the current user (with its photo wall and visitors), and the
// splash picture, whose address names a cache file that never leaves its folder.
#include "FuzzInput.h"

#include "app/GXVersion.h"
#include "app/SysNotice.h"
#include "services/GXFileManager.h"
#include "services/WQJSON.h"
#include "session/GXUserCenterModel.h"

#include <QUrl>
#include <QVariantMap>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::ensureApplication();
    const auto envelope = WQJSON::wqjsonFromData(fuzz::bytes(data, size));
    if (!envelope) return 0;
    const QVariant payload = envelope->data();

    (void)SysNotice::sysnoticeFromDictionary(payload);
    (void)GXVersion::gxVersionFromDictionary(payload);
    if (payload.typeId() == QMetaType::QVariantList) {
        for (const QVariant& entry : payload.toList()) (void)SysNotice::sysnoticeFromDictionary(entry);
    }

    const QVariantMap map = payload.toMap();
    const auto user = GXUserCenterModel::modelFromData(map);
    fuzz::check(user != nullptr, "the current user's model is always made");
    fuzz::check(user->arrPhoto.size() <= 4, "the photo wall keeps at most four photos");

    const QString path = map.value(QStringLiteral("path")).toString();
    const QString file = GXFileManager::fileNameFromURL(QUrl(path));
    fuzz::check(!file.contains(QLatin1Char('/')) && file != QLatin1String(".") && file != QLatin1String(".."),
                "a cache file name stays in its folder");
    return 0;
}
