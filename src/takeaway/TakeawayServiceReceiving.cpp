// Receiving persons and delivery addresses, and the schools an address is chosen from.
#include "takeaway/TakeawayService.h"

#include "services/ServiceAPIManager.h"
#include "services/ThriftResult.h"

namespace {

// A call without a result: the completion only tells success or failure.
ServiceCompletion changed(const QObject* owner, TakeawayService::Changed done) {
    return thriftResult<ThriftVoid>(owner, std::move(done));
}

}  // namespace

void TakeawayService::personPage(const QObject* owner, int start, Done<PersonPage> done) {
    ServiceAPIManager::shareManager().getCurrentPersonArray(start, kReceivingPageSize,
                                                            thriftResult<PersonPage>(owner, std::move(done)));
}

void TakeawayService::deletePerson(const QObject* owner, qint64 personId, Changed done) {
    ServiceAPIManager::shareManager().deletePerson(personId, changed(owner, std::move(done)));
}

void TakeawayService::savePerson(const QObject* owner, qint64 personId, qint64 userId, const QString& name,
                                 const QString& telephone, const QString& code, Changed done) {
    ServiceAPIManager::shareManager().savePerson(personId, userId, name, telephone, code,
                                                 changed(owner, std::move(done)));
}

void TakeawayService::sendPhoneCode(const QObject* owner, const QString& telephone, Changed done) {
    ServiceAPIManager::shareManager().getPhoneCode(telephone, changed(owner, std::move(done)));
}

void TakeawayService::addressPage(const QObject* owner, qint64 shopId, int start, Done<AddressPage> done) {
    ServiceAPIManager::shareManager().getAddressByUser(shopId, start, kReceivingPageSize,
                                                       thriftResult<AddressPage>(owner, std::move(done)));
}

void TakeawayService::deleteAddress(const QObject* owner, qint64 addressId, Changed done) {
    ServiceAPIManager::shareManager().deleteAddress(addressId, changed(owner, std::move(done)));
}

void TakeawayService::saveAddress(const QObject* owner, qint64 addressId, qint64 userId, qint64 schoolId,
                                  qint64 campusId, const QString& address, Changed done) {
    ServiceAPIManager::shareManager().saveAddress(addressId, userId, schoolId, campusId, address,
                                                  changed(owner, std::move(done)));
}

void TakeawayService::schools(const QObject* owner, qint64 shopId, Done<SchoolPage> done) {
    ServiceAPIManager::shareManager().querySchool(shopId, thriftResult<SchoolPage>(owner, std::move(done)));
}
