// Receiving persons and delivery addresses, and the schools an address is chosen from.
#include "takeaway/TakeawayService.h"

#include "interfaces/commerce/Receiving.h"
#include "interfaces/identity/Domain.h"
#include "services/ServiceAPIManager.h"
#include "services/ThriftResult.h"

#include <optional>
#include <string>

namespace {

QString text(const std::optional<std::string>& value) {
    return QString::fromStdString(value.value_or(std::string()));
}

commerce::Person personOf(const ReceivingTReceivingPerson& wire) {
    return {wire.id0(), wire.userId(), text(wire.name()), text(wire.telephone())};
}

commerce::Address addressOf(const ReceivingTReceivingAddress& wire) {
    return {wire.id0(), wire.userId(), wire.schoolId(), wire.campusId(), text(wire.address())};
}

commerce::School schoolOf(const DomainTSchool& wire) {
    commerce::School school{wire.schoolId(), text(wire.name()), {}};
    if (wire.campus())
        for (const auto& campus : *wire.campus())
            if (campus) school.campuses.append({campus->campusId(), text(campus->name())});
    return school;
}

// The completion of a page call: the wire page converted row by row into the models (rows the wire
// leaves out are skipped), its total kept.
template <class WirePage, class Row, class Convert>
ServiceCompletion pageOf(const QObject* owner, TakeawayService::Done<commerce::Page<Row>> done,
                         Convert convert) {
    return thriftResult<std::shared_ptr<WirePage>>(
        owner,
        [done = std::move(done), convert](std::shared_ptr<WirePage> wire, const ServiceFailure& failure) {
            commerce::Page<Row> page;
            if (wire) {
                page.total = wire->total();
                if (wire->items())
                    for (const auto& item : *wire->items())
                        if (item) page.items.append(convert(*item));
            }
            done(std::move(page), failure);
        });
}

// A call without a result: the completion only tells success or failure.
ServiceCompletion changed(const QObject* owner, TakeawayService::Changed done) {
    return thriftResult<ThriftVoid>(owner, std::move(done));
}

}  // namespace

void TakeawayService::personPage(const QObject* owner, int start, Done<PersonPage> done) {
    ServiceAPIManager::shareManager().getCurrentPersonArray(
        start, kReceivingPageSize, pageOf<ReceivingTPersonPage>(owner, std::move(done), personOf));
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
    ServiceAPIManager::shareManager().getAddressByUser(
        shopId, start, kReceivingPageSize, pageOf<ReceivingTAddressPage>(owner, std::move(done), addressOf));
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
    // A first page only: the hub asks for the first 15 schools of the shop and the address form
    // never asks for more, so a shop with more schools offers these 15, whatever the total says.
    ServiceAPIManager::shareManager().querySchool(
        shopId, pageOf<DomainTSchoolPage>(owner, std::move(done), schoolOf));
}
