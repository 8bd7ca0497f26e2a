#include "people/FriendSearch3Controller.h"

FriendSearch3Controller::FriendSearch3Controller(QObject* parent) : GXController(parent) {}
