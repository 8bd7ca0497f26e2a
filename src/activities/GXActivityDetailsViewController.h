#pragma once

#include "router/GXObjectJumpController.h"

#include <functional>

// An activity's detail page. An empty screen so far.
class GXActivityDetailsViewController : public GXObjectJumpController {
    Q_OBJECT
    Q_PROPERTY(QString activityId READ activityId WRITE setActivityId)
public:
    explicit GXActivityDetailsViewController(QObject* parent = nullptr);

    QString activityId() const { return _activityId; }
    void setActivityId(const QString& activityId) { _activityId = activityId; }
    // Told true when the user leaves with the back button after a change the list should show.
    void setCompletionBlock(std::function<void(bool)> block) { _completionBlock = std::move(block); }
    const std::function<void(bool)>& completionBlock() const { return _completionBlock; }

private:
    QString _activityId;
    std::function<void(bool)> _completionBlock;
};
