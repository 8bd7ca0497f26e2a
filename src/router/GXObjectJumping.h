#pragma once

#include <QString>

class ObjectLink;

// Opening the screen of a linked object. Every operation is optional (does nothing unless
// answered); screens that open linked objects their own way answer the ones they need.
class GXObjectJumping {
public:
    virtual ~GXObjectJumping() = default;
    virtual void jumpToPostDetailWith(const ObjectLink& object, const QString& source) {}
    virtual void jumpToActivityDetailWith(const ObjectLink& object, const QString& source) {}
    virtual void jumpToSubjectDetailWith(const ObjectLink& object, const QString& source) {}
    virtual void jumpToAlbumDetailWith(const ObjectLink& object, const QString& source) {}
    virtual void jumpToCircleDetailWith(const ObjectLink& object, const QString& source) {}
    virtual void jumpToUserDetailWith(const ObjectLink& object, const QString& source) {}
    virtual void jumpToDirectDetailWith(const ObjectLink& object, const QString& source) {}
    virtual void jumpToExternalLinkWith(const ObjectLink& object, const QString& source) {}
    virtual void jumpToShopDetailWithID(qint64 shopId, const QString& source) {}
    virtual void jumpToGoodsDetailWithID(qint64 productId, const QString& source) {}
    virtual void jumpToOrderDetailWithID(qint64 orderId, const QString& source) {}
};
