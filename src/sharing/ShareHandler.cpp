#include "sharing/ShareHandler.h"

ShareHandler& ShareHandler::sharedInstance() {
    static ShareHandler instance;
    return instance;
}
