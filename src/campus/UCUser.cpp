#include "campus/UCUser.h"

#include "interfaces/identity/Identity.h"

std::shared_ptr<IdentityOUser> UCUser::GetOuser() { return std::make_shared<IdentityOUser>(); }
