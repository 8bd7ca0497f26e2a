#pragma once

#include <QString>

namespace pf {
class ImageView;
}

// Shows a file-server picture in an image view: the placeholder at once, then the cached or
// downloaded picture. A later call for the same view replaces an earlier one, whose late picture
// is dropped, so a reused row never shows the picture of its previous record.
void showTakeawayPicture(pf::ImageView* view, const QString& address, const QString& placeholder);
