#pragma once

// The host of a comment list hears the number of comments the server reports.
class GoodsCommentViewDelegate {
public:
    virtual ~GoodsCommentViewDelegate() = default;
    virtual void didGetCommentsCount(int count) = 0;
};
