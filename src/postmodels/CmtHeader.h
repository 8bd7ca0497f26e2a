#pragma once

#include "platform/View.h"

// The grey strip above a comment list; the host lays its own title over it.
class CmtHeader final : public pf::View {
    Q_OBJECT
public:
    static constexpr double kWidth = 320;
    static constexpr double kHeight = 20;

    explicit CmtHeader(QWidget* parent = nullptr);
};
