#pragma once

#include "kit/GXController.h"
#include "people/GXDarenView.h"

#include <QPointer>

// The talent ranking page ("达人榜"): the ranking view over the content area; a row opens its
// person.
class GXDarenController final : public GXController, public GXDarenViewDelegate {
    Q_OBJECT
public:
    explicit GXDarenController(QObject* parent = nullptr);

    GXDarenView* darenView() const { return _darenView; }
    void didClickDarenCell(const QString& codeUser) override;

protected:
    void loadView() override;
    void viewDidLoad() override;

private:
    QPointer<GXDarenView> _darenView;
};
