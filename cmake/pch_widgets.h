// Precompiled header for targets with widgets: the heavy, stable includes.
#pragma once
#ifdef __cplusplus
#include <QtCore/QtCore>
#include <QtGui/QtGui>
#include <QtWidgets/QtWidgets>
#include <functional>
#include <memory>
#include <string>
#include <vector>
#endif
