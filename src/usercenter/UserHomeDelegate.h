#pragma once

class CellUserHome;

// What the user-home header reports to its page. Every method is optional: an unanswered tap does
// nothing.
class UserHomeDelegate {
public:
    virtual ~UserHomeDelegate() = default;
    virtual void userHomeCellDidEditBGButtonClicked(CellUserHome*) {}
    virtual void userHomeCellDidEditButtonClicked(CellUserHome*) {}
    virtual void userHomeCellDidHeadClicked(CellUserHome*) {}
    // Bound to no control of the header.
    virtual void userHomeCellDidLevelButtonClicked(CellUserHome*) {}
    virtual void userHomeCellDidFollowButtonClicked(CellUserHome*) {}
    virtual void userHomeCellDidFanButtonClicked(CellUserHome*) {}
    virtual void userHomeCellDidPostButtonClicked(CellUserHome*) {}
    virtual void userHomeCellDidFavoriteButtonClicked(CellUserHome*) {}
    virtual void userHomeCellDidCommentButtonClicked(CellUserHome*) {}
    virtual void userHomeCellDidActivityButtonClicked(CellUserHome*) {}
    virtual void userHomeCellDidCircleButtonClicked(CellUserHome*) {}
    virtual void userHomeCellDidProfileButtonClicked(CellUserHome*) {}
    virtual void userHomeCellDidFollowingButtonClicked(CellUserHome*) {}
    virtual void userHomeCellDidChatButtonClicked(CellUserHome*) {}
};
