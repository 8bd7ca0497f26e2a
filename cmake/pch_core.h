// Precompiled header for targets without widgets: the heavy, stable includes.
#pragma once
#ifdef __cplusplus
#include <QtCore/QtCore>
#include <functional>
#include <memory>
#include <string>
#include <vector>
#endif
