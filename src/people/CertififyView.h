#pragma once

#include "platform/View.h"

namespace pf {
class ImageView;
}

// The small strip of a person's sex and certification icons that a search row carries.
class CertififyView final : public pf::View {
    Q_OBJECT
public:
    explicit CertififyView(QWidget* parent = nullptr);

    pf::ImageView* genderIcon() const { return _genderIcon; }
    pf::ImageView* authIcon() const { return _authIcon; }

private:
    pf::ImageView* _genderIcon;
    pf::ImageView* _authIcon;
};
