// The domain service: the schools (with their campuses) that a shop delivers to.
#include "peers/BusinessPeer.h"
#include "peers/BusinessPeerHandlers.h"
#include "peers/ThriftTestServer.h"

#include "ODomainService.h"

namespace peers {
namespace {

using namespace business;
using State = BusinessPeer::State;
using Lock = std::lock_guard<std::mutex>;

class DomainHandler final : public Domain::ODomainServiceIf {
public:
    explicit DomainHandler(std::shared_ptr<State> s) : _s(std::move(s)) {}

    // A shop with a list of its own delivers to those schools, any other shop to the common ones.
    void querySchool(Domain::TSchoolPage& out, const Domain::TSchoolQuery& query) override {
        Lock lock(_s->mutex);
        _s->record("oDomainService", "querySchool", {text(query)});
        const auto own = _s->data.shopSchools.find(query.shopId);
        const auto& schools = own != _s->data.shopSchools.end() ? own->second : _s->data.schools;
        out.items = page(schools, query.offset, query.limit);
        out.total = static_cast<int64_t>(schools.size());
    }

private:
    std::shared_ptr<State> _s;
};

}  // namespace

void BusinessPeer::installTkcart(ThriftTestServer& server, const std::shared_ptr<State>& state) {
    server.setProcessor("oDomainService", std::make_shared<Domain::ODomainServiceProcessor>(
                                              std::make_shared<DomainHandler>(state)));
}

}  // namespace peers
