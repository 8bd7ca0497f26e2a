#pragma once

#include "circlemodels/GXCircleClassification.h"
#include "circles/CircleRowsController.h"

// The circles of one category, page by page as the server names them, with the search results'
// rows and operate buttons.
class GXCircleClassifyController final : public CircleRowsController {
    Q_OBJECT
    Q_PROPERTY(QString code READ code WRITE setCode)
    Q_PROPERTY(QString name READ name WRITE setName)
public:
    explicit GXCircleClassifyController(QObject* parent = nullptr);

    const GXCircleClassification& classification() const { return _classification; }
    void setClassification(const GXCircleClassification& c) { _classification = c; }
    QString code() const { return _classification.code; }
    void setCode(const QString& code) { _classification.code = code; }
    QString name() const { return _classification.name; }
    void setName(const QString& name) { _classification.name = name; }

protected:
    void loadView() override;
    void viewDidLoad() override;

private:
    GXCircleClassification _classification;
};
