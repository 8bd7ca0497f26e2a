#include "campus/GradeManager.h"

#include "services/GXSessionState.h"

GradeManager& GradeManager::shareInstance() {
    static GradeManager instance;
    return instance;
}

std::optional<QString> GradeManager::zul_st() const { return GXSessionState::token(); }

void GradeManager::resetForTesting() { _delegate = nullptr; }
