#pragma once

#include "chat/SMCell.h"

// The card kinds of the system conversation. Cards that differ only in a name share one class
// here: the subject card also draws albums and live programmes, the circle card users, the shop
// card goods and orders; the card's reuse identifier keeps the kind's name.

// A post: title, then a 60 × 45 poster with the summary beside it, or the summary alone.
class SMPostCell final : public SMCell {
    Q_OBJECT
public:
    explicit SMPostCell(const QString& reuseIdentifier);
    void refresh() override;
    void layoutSubviews() override;
    pf::Label* labPostTitle() const { return _labPostTitle; }
    pf::ImageView* ivPoster() const { return _ivPoster; }
    pf::Label* labPostContent() const { return _labPostContent; }

private:
    pf::Label* _labPostTitle = nullptr;
    pf::ImageView* _ivPoster = nullptr;
    pf::Label* _labPostContent = nullptr;
};

// An activity: a centred title and a wide poster, counted with or without a picture.
class SMActivityCell final : public SMCell {
    Q_OBJECT
public:
    explicit SMActivityCell(const QString& reuseIdentifier);
    void refresh() override;
    void layoutSubviews() override;

private:
    pf::Label* _labTitle = nullptr;
    pf::ImageView* _ivPoster = nullptr;
};

// A subject, an album or a live programme: a centred title and a tall poster when there is one.
class SMSubjectCell final : public SMCell {
    Q_OBJECT
public:
    explicit SMSubjectCell(const QString& reuseIdentifier);
    void refresh() override;
    void layoutSubviews() override;

private:
    pf::Label* _labTitle = nullptr;
    pf::ImageView* _ivPoster = nullptr;
};

// A circle (members and posts) or a user (fans and posts): head, name and the two counts.
class SMCircleCell final : public SMCell {
    Q_OBJECT
public:
    SMCircleCell(const QString& reuseIdentifier, bool user);
    void refresh() override;
    void layoutSubviews() override;
    pf::Label* labMemberNum() const { return _labMemberNum; }
    pf::Label* labPostNum() const { return _labPostNum; }

private:
    bool _isUser;
    pf::ImageView* _ivHead2 = nullptr;
    pf::Label* _labName2 = nullptr;
    pf::Label* _labMemberNum = nullptr;
    pf::Label* _labPostNum = nullptr;
};

// A web link: the link text in full.
class SMHypelinkCell final : public SMCell {
    Q_OBJECT
public:
    explicit SMHypelinkCell(const QString& reuseIdentifier);
    void refresh() override;
    void layoutSubviews() override;

private:
    pf::Label* _labLinker = nullptr;
};

// A shop, goods or an order: title, poster, info and the price text of goods and orders.
class SMShopCell final : public SMCell {
    Q_OBJECT
public:
    explicit SMShopCell(const QString& reuseIdentifier);
    void refresh() override;
    void layoutSubviews() override;
    pf::Label* labPrice() const { return _labPrice; }

private:
    pf::Label* _labTitle = nullptr;
    pf::ImageView* _ivPoster = nullptr;
    pf::Label* _labInfo = nullptr;
    pf::Label* _labPrice = nullptr;
};

// The grade query: the message text and the tip; taps reach the row.
class SMGradeQueryCell final : public SMCell {
    Q_OBJECT
public:
    explicit SMGradeQueryCell(const QString& reuseIdentifier);
    void layoutSubviews() override;
};
