#include "peers/BusinessPeer.h"

#include "peers/ThriftTestServer.h"

namespace peers {

const Shop::TShop* BusinessData::shop(int64_t shopId) const {
    for (const auto& s : shops)
        if (s.shopId == shopId) return &s;
    return nullptr;
}

const Product::TProduct* BusinessData::product(int64_t productId) const {
    for (const auto& p : products)
        if (p.id == productId) return &p;
    return nullptr;
}

void BusinessPeer::State::record(const char* service, const char* method,
                                 std::vector<std::string> arguments) {
    calls.push_back(Call{service, method, std::move(arguments)});
}

int64_t BusinessPeer::State::now() const {
    if (clock) return clock();
    return data.now +
           std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started)
               .count();
}

BusinessPeer::BusinessPeer(BusinessData data) : _state(std::make_shared<State>()) {
    _state->data = std::move(data);
}

BusinessPeer::~BusinessPeer() = default;

void BusinessPeer::install(ThriftTestServer& server) {
    installContent(server, _state);
    installShop(server, _state);
    installOrder(server, _state);
    installTkcart(server, _state);
}

std::vector<BusinessPeer::Call> BusinessPeer::calls() const {
    std::lock_guard lock(_state->mutex);
    return _state->calls;
}

std::vector<BusinessPeer::Call> BusinessPeer::calls(const std::string& service,
                                                    const std::string& method) const {
    std::lock_guard lock(_state->mutex);
    std::vector<Call> out;
    for (const auto& call : _state->calls)
        if (call.service == service && (method.empty() || call.method == method)) out.push_back(call);
    return out;
}

void BusinessPeer::clearCalls() {
    std::lock_guard lock(_state->mutex);
    _state->calls.clear();
}

void BusinessPeer::setClock(Clock clock) {
    std::lock_guard lock(_state->mutex);
    _state->clock = std::move(clock);
}

void BusinessPeer::setAuthor(Author author) {
    std::lock_guard lock(_state->mutex);
    _state->author = std::move(author);
}

void BusinessPeer::onCommentTaken(Taken taken) {
    std::lock_guard lock(_state->mutex);
    _state->taken = std::move(taken);
}

BusinessData BusinessPeer::data() const {
    std::lock_guard lock(_state->mutex);
    return _state->data;
}

void BusinessPeer::edit(const std::function<void(BusinessData&)>& change) {
    std::lock_guard lock(_state->mutex);
    change(_state->data);
}

}  // namespace peers
