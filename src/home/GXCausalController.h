#pragma once

#include "feeditems/DCDelegate.h"
#include "kit/GXController.h"
#include "kit/GXPagedList.h"

#include <QList>

#include <memory>

class GXDynamicPost;

// The recommended posts as a screen ("串门"): a pull-down brings the posts newer than the first
// one shown, paging the older ones; nothing is kept between visits.
class GXCausalController : public GXController, public DCDelegate {
    Q_OBJECT
public:
    explicit GXCausalController(QObject* parent = nullptr);
    ~GXCausalController() override;

    using Post = std::shared_ptr<GXDynamicPost>;
    using List = GXPagedList<Post>;
    // Time-stamped pages, a post per section.
    List* list() const { return _list; }

    // DCDelegate
    void didClickCircle(const GXCircle& circle) override;
    void didClickMore(const QUrl& url) override;
    void didClickMore(const QUrl& url, const QString& title) override;
    void didClickUser(const GXUser& user) override;
    void didTapPosterOf(const QString& objectId, const QString& module) override;
    void didGetImage(const GXDynamic& dynamic) override;

protected:
    void loadView() override;
    void viewDidLoad() override;

private:
    List* _list = nullptr;
};
