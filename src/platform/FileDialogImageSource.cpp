/*
 * Lets the user choose a picture file in a modal dialog and passes the decoded image to the
 * completion. The completion runs once, before pickImage() returns, with nullopt on a cancelled
 * dialog or an undecodable file.
 */
#include "platform/FileDialogImageSource.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QImageReader>
#include <QStandardPaths>

namespace pf {

void FileDialogImageSource::pickImage(ImageSourceType, Completion done) {
    const QString path =
        QFileDialog::getOpenFileName(nullptr, QStringLiteral("选择图片"),
                                     QStandardPaths::writableLocation(QStandardPaths::PicturesLocation),
                                     QStringLiteral("图片 (*.jpg *.jpeg *.png *.bmp *.gif)"));
    if (path.isEmpty()) {
        done(std::nullopt);
        return;
    }
    QImageReader reader(path);
    // Applies the orientation stored in the file's metadata, which read() otherwise ignores.
    reader.setAutoTransform(true);
    PickedImage picked;
    picked.image = reader.read();
    if (picked.image.isNull()) {
        done(std::nullopt);
        return;
    }
    picked.byteSize = QFileInfo(path).size();
    picked.fileName = QFileInfo(path).fileName();
    done(picked);
}

}  // namespace pf
