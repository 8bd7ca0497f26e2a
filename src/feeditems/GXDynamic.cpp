/*
 * Makes feed items from reply dictionaries, sorts them by type code and writes them to and from
 * archives. Subclass parsers take the common fields from dynamicFromDic and copy them with
 * synWithDynamic, while dynamicWithDic leaves the choice of subclass to GXFeedItem. An archive
 * holds the common fields, the subclass's own and the class name. When it is read, that name picks
 * a maker from a shared table, and the new item decodes its common fields before its own. A class
 * outside the feed kinds must be registered before its archives are read.
 */
#include "feeditems/GXDynamic.h"

#include "feeditems/FeedValues.h"
#include "feeditems/GXFeedItem.h"
#include "interfaces/KeyedArchive.h"
#include "kit/NSDateExtend.h"
#include "services/WQJSON.h"

#include <functional>
#include <map>
#include <type_traits>

namespace {

// Writing and both ways of reading use this key; with another value, archives already stored would
// no longer tell their class.
constexpr const char* kClassKey = "$classname";

bool inRange(int type, int low, int high) { return type >= low && type <= high; }

// The archived class name -> a new empty item of that class: the class of every feed kind, and
// those of other features' items.
std::map<std::string, std::function<GXDynamicPtr()>>& dynamicClasses() {
    // Built on the first call and kept for the life of the program; later registrations change
    // this same map.
    static std::map<std::string, std::function<GXDynamicPtr()>> classes = [] {
        std::map<std::string, std::function<GXDynamicPtr()>> made;
        auto add = [&made]<class Kind>(std::type_identity<Kind>) {
            using Item = typename Kind::ItemType;
            // className is virtual, so an empty item is made just to ask for it. When two kinds
            // share an item class, emplace keeps the first entry.
            made.emplace(Item().className(), [] { return std::make_shared<Item>(); });
        };
        // Unpacks the alternatives of the variant and adds each one. type_identity carries only
        // the type, so no Kind is constructed. A kind added to the variant gets its entry here
        // without further work, provided it has an ItemType.
        [&add]<class... Kinds>(std::type_identity<std::variant<Kinds...>>) {
            (add(std::type_identity<Kinds>()), ...);
        }(std::type_identity<GXFeedItem::Kind>());
        return made;
    }();
    return classes;
}

}  // namespace

GXDynamic::GXDynamic() = default;
GXDynamic::~GXDynamic() = default;

void GXDynamic::registerArchivedClass(const std::string& name, std::function<GXDynamicPtr()> make) {
    // An empty name or an empty function is ignored. A name already in the table gets the new
    // maker, unlike the emplace above, which keeps the old one.
    if (!name.empty() && make) dynamicClasses()[name] = std::move(make);
}

GXDynamicPtr GXDynamic::dynamicFromDic(const QVariant& dic) {
    if (dic.typeId() != QMetaType::QVariantMap) return nullptr;
    const QVariantMap map = dic.toMap();
    auto item = std::make_shared<GXDynamic>();
    item->type = GXUserValues::integerValue(WQValueForKey(map, QStringLiteral("feedType")));
    item->sponsor.setCode(WQStringForKey(map, QStringLiteral("codeUser")));
    item->sponsor.setName(WQStringForKey(map, QStringLiteral("nameUser")));
    item->sponsor.setUrlAuthIcon(WQStringForKey(map, QStringLiteral("userCertifyUrl")));
    const QString icon = WQStringForKey(map, QStringLiteral("iconUser"));
    // Without an icon the head address stays as a new GXUser has it.
    if (!icon.isEmpty()) item->sponsor.setUrlHead(QUrl(icon));
    item->timestamp = WQValueForKey(map, QStringLiteral("timestamp"));
    item->source = FeedValues::textOf(WQValueForKey(map, QStringLiteral("source")));
    item->product = FeedValues::textOf(WQValueForKey(map, QStringLiteral("product")));
    item->schoolname = WQStringForKey(map, QStringLiteral("nameSchool"));
    item->productIconurl = FeedValues::textOf(WQValueForKey(map, QStringLiteral("iconProduct")));
    item->nameDepartment = WQStringForKey(map, QStringLiteral("nameDepartment"));
    return item;
}

// Leaves the sponsor alone, so the caller has to fill it. Without readProductIcon, productIconurl
// keeps its value too.
void GXDynamic::readCommonFields(const QVariantMap& map, bool readProductIcon) {
    type = GXUserValues::integerValue(WQValueForKey(map, QStringLiteral("feedType")));
    timestamp = WQValueForKey(map, QStringLiteral("timestamp"));
    source = FeedValues::textOf(WQValueForKey(map, QStringLiteral("source")));
    product = FeedValues::textOf(WQValueForKey(map, QStringLiteral("product")));
    if (readProductIcon)
        productIconurl = FeedValues::textOf(WQValueForKey(map, QStringLiteral("iconProduct")));
    schoolname = WQStringForKey(map, QStringLiteral("nameSchool"));
    nameDepartment = WQStringForKey(map, QStringLiteral("nameDepartment"));
}

// Gives null when GXFeedItem makes nothing of the dictionary, so callers must check the result.
GXDynamicPtr GXDynamic::dynamicWithDic(const QVariant& dic) {
    const auto item = GXFeedItem::fromDic(dic);
    return item ? item->dynamic() : nullptr;
}

// Compares the whole text; any other source, the empty one included, gets the earth symbol.
QString GXDynamic::symbolImageForSource(const QString& source) {
    if (source == QStringLiteral("Android客户端")) return QStringLiteral("circle_ic_android");
    if (source == QStringLiteral("iPhone客户端")) return QStringLiteral("circle_ic_apple");
    return QStringLiteral("circle_ic_earth");
}

QString GXDynamic::symbolImageForProduct(const QString& product) {
    if (product == QStringLiteral("210003") || product == QStringLiteral("201"))
        return QStringLiteral("dynamic_ic_logo");
    if (product == QStringLiteral("102")) return QStringLiteral("dynamic_ic_logo_1");
    return {};
}

// Copies no subclass fields and leaves the object's class as it is; a new common field must be
// added here, or the parsers that start from dynamicFromDic lose it.
void GXDynamic::synWithDynamic(const GXDynamic& other) {
    type = other.type;
    timestamp = other.timestamp;
    sponsor = other.sponsor;
    source = other.source;
    schoolname = other.schoolname;
    product = other.product;
    productIconurl = other.productIconurl;
    nameDepartment = other.nameDepartment;
}

// Both ends of a range count: 101 and 103 are circle types, 104 is not.
bool GXDynamic::isCircleRelated() const { return inRange(type, 101, 103) || inRange(type, 201, 203); }
bool GXDynamic::isFollowRelated() const { return type == 104 || type == 204; }
bool GXDynamic::isPostRelated() const {
    return type == 105 || type == 107 || type == 205 || type == 207 || type == 401 || type == 402;
}
bool GXDynamic::isVoteRelated() const { return type == 106 || type == 206; }
bool GXDynamic::isActivityRelated() const { return inRange(type, 108, 111) || inRange(type, 208, 211); }
bool GXDynamic::isHisCommentToMyPost() const { return type == 302; }
bool GXDynamic::isATRelated() const { return type == 403 || type == 404; }
bool GXDynamic::isCircleMerged() const { return type == 113; }
bool GXDynamic::isFollowMerged() const { return type == 112; }
bool GXDynamic::isCmtActivity() const { return type == 115; }
bool GXDynamic::isCmtSubject() const { return type == 116; }
bool GXDynamic::isDirector() const { return type == 117 || type == 213; }
bool GXDynamic::isActivityContentAT() const { return type == 405; }
bool GXDynamic::isSubjectContentATMe() const { return type == 406; }
bool GXDynamic::isZuzOraComment() const { return type == 118; }

// Works by exclusion: 104 and 302 give false, 204 gives true. A code in none of these ranges, such
// as 112, 113 or an unknown one, also counts as the user's own, so a new type for other people's
// events has to be added here.
bool GXDynamic::isMine() const {
    return !(inRange(type, 101, 111) || inRange(type, 115, 118) || type == 302 || inRange(type, 401, 406));
}

QString GXDynamic::strDatetime() const {
    // Milliseconds become seconds; dividing by 1000.0 keeps the fraction, so 1500 gives 1.5.
    return NSDateExtend::relativeTimeString(FeedValues::doubleValue(timestamp) / 1000.0);
}

// The shared_ptr is made by aliasing an empty one, so it has no reference count and never deletes
// this item. A copy kept after the call would dangle once the item is gone.
QString GXDynamic::briefDescription() const {
    // The item's kind tells; the pointer only lends the item to that one visit.
    return GXFeedItem::of(GXDynamicPtr(GXDynamicPtr(), const_cast<GXDynamic*>(this))).teaser();
}

// The virtual className and encodeFields make the archive that of the actual subclass. Its fields
// share one archive with the common ones, so a subclass must not reuse keys such as "source" or
// "type" codes stored under "dynamictype".
void GXDynamic::encodeWithCoder(KeyedArchive& coder) const {
    coder.encodeInt32("dynamictype", type);
    FeedValues::encodeVariant(coder, "timestamp", timestamp);
    coder.encodeString("source", source);
    coder.encodeObject("sponsor", FeedValues::archiveOf(sponsor));
    coder.encodeString("schoolname", schoolname);
    coder.encodeString("product", product);
    coder.encodeString("producticonurl", productIconurl);
    coder.encodeString("nameDepartment", nameDepartment);
    encodeFields(coder);
    coder.encodeString(kClassKey, QString::fromLatin1(className()));
}

void GXDynamic::decodeBaseFields(const KeyedArchive& coder) {
    type = coder.decodeInt32("dynamictype");
    timestamp = FeedValues::decodeVariant(coder, "timestamp");
    source = coder.decodeString("source");
    // When no user can be decoded, the sponsor the item already has stays.
    if (auto user = FeedValues::decodeNested<GXUser>(coder, "sponsor")) sponsor = *user;
    schoolname = coder.decodeString("schoolname");
    product = coder.decodeString("product");
    productIconurl = coder.decodeString("producticonurl");
    nameDepartment = coder.decodeString("nameDepartment");
}

QString GXDynamic::archivedClassName(const KeyedArchive& coder) {
    const QString name = coder.decodeString(kClassKey);
    return name.isEmpty() ? QStringLiteral("GXDynamic") : name;
}

// Does not compare the archive's class name with this object's; initWithCoderAs does that before
// it calls here.
void GXDynamic::decodeArchive(const KeyedArchive& coder) {
    decodeBaseFields(coder);
    decodeFields(coder);
}

GXDynamicPtr GXDynamic::initWithCoder(const KeyedArchive& coder) {
    const std::string name = coder.decodeString(kClassKey).toStdString();
    const auto& classes = dynamicClasses();
    const auto found = classes.find(name.empty() ? std::string("GXDynamic") : name);
    // A name without an entry gives null rather than a plain item, so the subclass's data is not
    // silently dropped.
    if (found == classes.end()) return nullptr;
    // Each call makes a new item. Its dynamic class decides which decodeFields runs below, so
    // "GXDynamicCircle" leads to the circle being read.
    GXDynamicPtr item = found->second();
    item->decodeBaseFields(coder);
    item->decodeFields(coder);
    return item;
}
