#pragma once

#include "kit/GXController.h"

// The post composer, for a plain post or a vote post. An empty screen so far.
class PostController : public GXController {
    Q_OBJECT
    Q_PROPERTY(bool isVotePost READ isVotePost WRITE setIsVotePost)
public:
    explicit PostController(QObject* parent = nullptr);

    bool isVotePost() const { return _isVotePost; }
    void setIsVotePost(bool vote) { _isVotePost = vote; }

private:
    bool _isVotePost = false;
};
