/*
 * Gets the identity user from CampusService, which supplies an empty one.
 */
#include "campus/UCUser.h"

#include "campus/CampusService.h"

std::shared_ptr<IdentityOUser> UCUser::GetOuser() { return CampusService::emptyIdentityUser(); }
