/*
 * Passes the parent to GXController and adds no further setup.
 */
#include "posts/ParticipantController.h"

ParticipantController::ParticipantController(QObject* parent) : GXController(parent) {}
