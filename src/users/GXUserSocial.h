#pragma once

#include "users/GXSchool.h"
#include "users/GXUser.h"

// A user with the current user's relation to them (follow, blacklist) and their school,
// department and grade. The counts and distance are filled by no parser; they travel through
// archives only.
class GXUserSocial : public GXUser {
public:
    // None for anything that is not a dictionary. A parsed social user always has a school,
    // possibly with both fields empty.
    static std::optional<GXUserSocial> socialUserFromDic(const QVariant& dic);
    static GXUserSocial socialUserFromDic(const QVariantMap& dic);
    // Code, avatar address, sex, name and badge copied; not the avatar picture.
    static GXUserSocial socialUserFromUser(const GXUser& user);

    bool isFollowed() const { return _followed; }
    void setFollowed(bool followed) { _followed = followed; }
    bool isDefriended() const { return _defriended; }
    void setDefriended(bool defriended) { _defriended = defriended; }
    const QString& grade() const { return _grade; }
    void setGrade(const QString& grade) { _grade = grade; }
    // Set by the screens whose replies carry it.
    const QString& signature() const { return _signature; }
    void setSignature(const QString& signature) { _signature = signature; }
    const GXSchool& school() const { return _school; }
    GXSchool& school() { return _school; }
    void setSchool(const GXSchool& school) { _school = school; }
    int numOfFollowing() const { return _numOfFollowing; }
    void setNumOfFollowing(int n) { _numOfFollowing = n; }
    int numOfFans() const { return _numOfFans; }
    void setNumOfFans(int n) { _numOfFans = n; }
    int numOfPost() const { return _numOfPost; }
    void setNumOfPost(int n) { _numOfPost = n; }
    int numOfCircle() const { return _numOfCircle; }
    void setNumOfCircle(int n) { _numOfCircle = n; }
    float distance() const { return _distance; }
    void setDistance(float distance) { _distance = distance; }
    const QString& nameDepartment() const { return _nameDepartment; }
    void setNameDepartment(const QString& name) { _nameDepartment = name; }

    // The user's keys first, then "followed", "defriended", "grade", "signature", "school",
    // "numOfFollowing", "numOfFans", "numOfPost", "numOfCircle", "distance", "nameDepartment".
    void encodeWithCoder(KeyedArchive& coder) const;
    static GXUserSocial initWithCoder(const KeyedArchive& coder);

private:
    bool _followed = false;
    bool _defriended = false;
    QString _grade;
    QString _signature;
    GXSchool _school;
    int _numOfFollowing = 0;
    int _numOfFans = 0;
    int _numOfPost = 0;
    int _numOfCircle = 0;
    float _distance = 0.0f;
    QString _nameDepartment;
};
