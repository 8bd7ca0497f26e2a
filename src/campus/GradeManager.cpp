#include "campus/GradeManager.h"

GradeManager& GradeManager::shareInstance() {
    static GradeManager instance;
    return instance;
}

void GradeManager::resetForTesting() {
    _delegate = nullptr;
    _zul_st.reset();
}
