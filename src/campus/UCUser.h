#pragma once

#include <memory>

class IdentityOUser;

// An empty identity user, as the timetable asks for one when it loads.
class UCUser final {
public:
    static std::shared_ptr<IdentityOUser> GetOuser();
};
