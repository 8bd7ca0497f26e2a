#pragma once

#include "users/GXUser.h"

#include <QString>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>
#include <string>

class KeyedArchive;

// One entry of the activity feed: an event a user caused, with its type code, the user, the time
// and where it came from. Subclasses add what their kind of event concerns; `dynamicWithDic`
// makes the subclass that the type code selects.
class GXDynamic {
public:
    // A new item has type 101; decoding reads the stored type instead.
    GXDynamic();
    virtual ~GXDynamic();

    // The common fields of a reply dictionary; none for anything that is not a dictionary.
    static std::shared_ptr<GXDynamic> dynamicFromDic(const QVariant& dic);
    // The item of the subclass the type selects, with the feed's text cut of post and vote
    // items; a plain item for a type outside the tables.
    static std::shared_ptr<GXDynamic> dynamicWithDic(const QVariant& dic);
    static QString symbolImageForSource(const QString& source);
    static QString symbolImageForProduct(const QString& product);
    // Texts longer than this many UTF-16 units are cut in the feed.
    static constexpr int kFeedTextLimit = 220;

    // Copies the common fields of another item.
    void synWithDynamic(const GXDynamic& other);

    bool isCircleRelated() const;
    bool isFollowRelated() const;
    bool isPostRelated() const;
    bool isVoteRelated() const;
    bool isActivityRelated() const;
    bool isHisCommentToMyPost() const;
    bool isATRelated() const;
    bool isCircleMerged() const;
    bool isFollowMerged() const;
    bool isCmtActivity() const;
    bool isCmtSubject() const;
    bool isDirector() const;
    bool isActivityContentAT() const;
    bool isSubjectContentATMe() const;
    bool isZuzOraComment() const;
    // Whether the current user caused the event (the cell names the sponsor "我").
    bool isMine() const;

    QString strDatetime() const;
    // "name：what happened", or nothing for types without a teaser.
    QString briefDescription() const;
    QString symbolImageOfProduct() const { return symbolImageForProduct(product); }
    QString symbolImageOfPlatform() const { return symbolImageForSource(source); }

    // The archive of the item, naming its class so that initWithCoder makes the same subclass.
    void encodeWithCoder(KeyedArchive& coder) const;
    static std::shared_ptr<GXDynamic> initWithCoder(const KeyedArchive& coder);
    // The archive's item when it names exactly the class Item, else none: a list that keeps one
    // class of item (whatever its type code) reads it back as that class.
    template <class Item>
    static std::shared_ptr<Item> initWithCoderAs(const KeyedArchive& coder) {
        auto item = std::make_shared<Item>();
        if (archivedClassName(coder) != QLatin1String(item->className())) return nullptr;
        static_cast<GXDynamic&>(*item).decodeArchive(coder);
        return item;
    }
    // The class an archive names ("GXDynamic" when it names none).
    static QString archivedClassName(const KeyedArchive& coder);
    // Reads the common fields and the class's own from an archive of this class.
    void decodeArchive(const KeyedArchive& coder);
    // Lets archives of an item class of a feature above this one be decoded: `make` gives a new
    // empty item of the class that `name` (its className) names.
    static void registerArchivedClass(const std::string& name,
                                      std::function<std::shared_ptr<GXDynamic>()> make);
    virtual const char* className() const { return "GXDynamic"; }

    int type = 101;
    GXUser sponsor;
    // Milliseconds since 1970 as the reply gave it (text or number); also the paging cursor.
    QVariant timestamp;
    QString source;
    QString product;
    QString schoolname;
    QString productIconurl;
    QString nameDepartment;

protected:
    // The subclass's own fields, after the common ones.
    virtual void encodeFields(KeyedArchive& coder) const {}
    virtual void decodeFields(const KeyedArchive& coder) {}
    void decodeBaseFields(const KeyedArchive& coder);
    // Reads the common fields the way the post, vote and mention parsers do.
    void readCommonFields(const QVariantMap& dic, bool readProductIcon);
};

using GXDynamicPtr = std::shared_ptr<GXDynamic>;
