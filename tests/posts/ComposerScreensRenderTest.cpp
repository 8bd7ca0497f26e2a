// The composer screens drawn offscreen: the post composer with its voice panel, the vote
// composer's option editor, the emoji keyboard and the comment screen are not blank. With
// CAMPUS_RENDER_DIR set, the pictures are kept there.
#include "ComposerTestSupport.h"

#include "emoji/ExpressionInputView.h"
#include "platform/Render.h"
#include "platform/TextView.h"
#include "posts/GXVoteEditController.h"
#include "posts/PostController.h"
#include "posts/sendCommentController.h"

#include <QDir>

namespace {
namespace CAMPUS_TEST_FILE {

using namespace composer_testing;

class ComposerScreensRenderTest : public ComposerFixture {
protected:
    void expectDrawn(pf::View* view, const char* name) {
        const QImage image = pf::Render::toImage(view);
        EXPECT_FALSE(image.isNull()) << name;
        EXPECT_FALSE(pf::Render::isBlank(image)) << name;
        const QString dir = qEnvironmentVariable("CAMPUS_RENDER_DIR");
        if (!dir.isEmpty()) image.save(QDir(dir).filePath(QString::fromLatin1(name) + ".png"));
    }
};

TEST_F(ComposerScreensRenderTest, ScreensAreDrawn) {
    auto* post = new PostController();
    post->setCircelid(QStringLiteral("c1"));
    nav->pushViewController(post, false);
    post->view();
    settle();
    post->tvContent()->becomeFirstResponder();
    post->tvContent()->typeForTesting(QStringLiteral("周末一起去看樱花吧[微笑]"));
    post->showPanel(PostController::PanelRecord);
    flush();
    expectDrawn(window->rootViewController()->view(), "post-composer");

    auto* votePost = new PostController();
    votePost->setIsVotePost(true);
    nav->pushViewController(votePost, false);
    votePost->view();
    settle();
    votePost->editVote();
    flush();
    expectDrawn(window->rootViewController()->view(), "vote-editor");
    votePost->vote()->arrItems[0]->content = QStringLiteral("图书馆");
    votePost->vote()->arrItems[1]->content = QStringLiteral("食堂");
    nav->popViewController(false);  // back on the composer: the vote row's summary
    flush();
    expectDrawn(window->rootViewController()->view(), "vote-composer");
    nav->popToRootViewController(false);
    flush();

    ExpressionInputView keyboard;
    ASSERT_GT(keyboard.keyCount(), 0);
    expectDrawn(&keyboard, "emoji-keyboard");

    auto* comment = new sendCommentController();
    comment->setPostID(QStringLiteral("p1"));
    nav->pushViewController(comment, false);
    comment->view();
    settle();
    comment->showRecord();
    flush();
    expectDrawn(window->rootViewController()->view(), "comment-composer");
}

}  // namespace CAMPUS_TEST_FILE
}  // namespace
