// The picture caches hold their bound whoever writes into them on the current user's home and the
// screens beside it, and the least recently used picture goes first.
#include "UserCenterRootFixture.h"

#include "activities/GXDirectShakeModel.h"
#include "activities/GXDirectShakeViews.h"
#include "activities/GXDirectVoteCell.h"
#include "activities/GXDirectVoteModel.h"
#include "emoji/OISingleView.h"
#include "emoji/OImage.h"
#include "feeditems/GXAudioButton.h"
#include "feeditems/GXDCellHeights.h"
#include "feeditems/GXDynamicPost.h"
#include "feeditems/GXDynamicVote.h"
#include "kit/GXCachedImageView.h"
#include "platform/ImagePicker.h"
#include "platform/ImageView.h"
#include "services/GXFileManager.h"
#include "services/GXHTTPQueue.h"
#include "usercenter/CellActivityReommend.h"
#include "usercenter/GXBGImageController.h"
#include "usercenter/GXMoreHeadCell.h"
#include "usercenter/GXSetBGView.h"
#include "usercenter/GXUserCenterActivityViewController.h"
#include "usercenter/GXUserCenterRootViewController.h"
#include "usercenter/SubjectCell.h"
#include "usercenter/UCSujbect.h"
#include "userrows/BlackListCell.h"
#include "users/GXUserSocial.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>

#include <algorithm>
#include <functional>
#include <memory>

namespace {
namespace CAMPUS_TEST_FILE {

using namespace usercenter_root_testing;
using Reply = peers::HttpTestServer::Reply;

// The picture caches hold their bound whoever writes into them: each road below writes a file into a
// cache filled to just under the bound, and the least recently used file makes room. A cached file
// that a view reads by its path counts as used, so what is on screen is not the first to go.
class PictureCacheBoundTest : public GXUserCenterRootTest {
protected:
    static constexpr qint64 kBound = 20000;
    static constexpr int kFillers = 10;

    void SetUp() override {
        configuration = {{"picturecachemaxbytes", QString::number(kBound)}};
        GXUserCenterRootTest::SetUp();
    }
    static void waitForDownloads() {
        ASSERT_TRUE(testing_support::spinUntil(
            [] { return GXHTTPQueue::shared().runningCount() + GXHTTPQueue::shared().waitingCount() == 0; }));
    }
    // The address of the i-th filler.
    QUrl oldUrl(int i, const char* ending = "png") {
        return server.url(QString("/old/%1.%2").arg(i).arg(QLatin1String(ending)));
    }
    // Beside the screen's own pictures (kept, so that nothing fetches them again), pictures last
    // used an hour apart a day ago, oldest first, fill the folder to 100 bytes under the bound.
    QStringList fill(GXFileManager::Folder folder, const char* ending = "png") {
        waitForDownloads();
        // What an earlier row left (its fillers, its download) goes first.
        for (const char* any : {"png", "gif"})
            for (int i = 0; i < kFillers; ++i)
                QFile::remove(GXFileManager::filePathForURL(oldUrl(i, any), folder));
        QFile::remove(GXFileManager::filePathForURL(server.url("/new.png"), folder));
        QStringList paths;
        for (int i = 0; i < kFillers; ++i) paths << GXFileManager::filePathForURL(oldUrl(i, ending), folder);
        const qint64 each = (kBound - 100 - folderBytes(folder)) / kFillers;
        EXPECT_GT(each, 200);
        const QDateTime start = QDateTime::currentDateTimeUtc().addDays(-1);
        const QByteArray bytes = png(Qt::gray);
        for (int i = 0; i < kFillers; ++i) {
            QFile file(paths[i]);
            EXPECT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(bytes + QByteArray(each - bytes.size(), '\0'));  // after the picture's end: ignored
            file.flush();
            file.setFileTime(start.addSecs(3600 * i), QFileDevice::FileModificationTime);
        }
        GXFileManager::keepWithinLimit(folder, kBound);  // as the launch finds it: nothing goes
        return paths;
    }
    // A picture of 2000 bytes downloaded into the folder, as the next screen would.
    void downloadInto(GXFileManager::Folder folder) {
        const QUrl url = server.url("/new.png");
        server.reply("GET", "/new.png", Reply::raw(QByteArray(2000, 'x'), "image/png"));
        bool done = false;
        GXFileManager::download(url, GXFileManager::filePathForURL(url, folder), 10, nullptr,
                                [&](const ServiceFailure&) { done = true; });
        ASSERT_TRUE(testing_support::spinUntil([&] { return done; }));
        EXPECT_TRUE(QFile::exists(GXFileManager::filePathForURL(url, folder)));
    }
    // Puts bytes in place of a filler (padded to its size when shorter), keeping its last use.
    static void replaceFiller(const QString& path, const QByteArray& bytes) {
        const QFileInfo info(path);
        const QDateTime used = info.lastModified();
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes + QByteArray(std::max<qint64>(0, info.size() - bytes.size()), '\0'));
        file.flush();
        file.setFileTime(used, QFileDevice::FileModificationTime);
    }
    // Whether the view shows a filler picture (8 x 8, grey), not a placeholder.
    static bool showsFiller(const pf::ImageView* view) {
        const QImage pixels = view ? view->image().pixels() : QImage();
        return pixels.size() == QSize(8, 8) && pixels.pixelColor(0, 0) == QColor(Qt::gray);
    }
    // A still picture of one pixel in the format a moving one comes in.
    static QByteArray gif() {
        static const unsigned char kBytes[] = {
            0x47, 0x49, 0x46, 0x38, 0x39, 0x61, 0x01, 0x00, 0x01, 0x00, 0x80, 0x00, 0x00, 0xff, 0xff,
            0xff, 0x00, 0x00, 0x00, 0x21, 0xf9, 0x04, 0x01, 0x00, 0x00, 0x00, 0x00, 0x2c, 0x00, 0x00,
            0x00, 0x00, 0x01, 0x00, 0x01, 0x00, 0x00, 0x02, 0x02, 0x44, 0x01, 0x00, 0x3b};
        return QByteArray(reinterpret_cast<const char*>(kBytes), sizeof kBytes);
    }
    static qint64 folderBytes(GXFileManager::Folder folder) {
        qint64 total = 0;
        for (const QFileInfo& info : QDir(GXFileManager::pathFor(folder)).entryInfoList(QDir::Files))
            total += info.size();
        return total;
    }
    // A voice note of five AAC frames, as the file server sends it.
    static QByteArray voiceNote() {
        constexpr int kFrame = 400;
        QByteArray frame(kFrame, '\0');
        const char header[] = {char(0xff),
                               char(0xf1),
                               char(0x50),
                               char(0x80 | (kFrame >> 11)),
                               char((kFrame >> 3) & 0xff),
                               char(((kFrame & 7) << 5) | 0x1f),
                               char(0xfc)};
        frame.replace(0, 7, QByteArray(header, 7));
        return frame.repeated(5);
    }
};

TEST_F(PictureCacheBoundTest, EveryWriterKeepsTheBoundAndTheLeastRecentlyUsedGoesFirst) {
    using Folder = GXFileManager::Folder;
    auto* screen = open();
    const pf::PickedImage small{picture(40, 40, Qt::yellow), 150 * 1024, "small.png"};
    server.reply("GET", "/voice/note.aac", Reply::raw(voiceNote(), "audio/aac"));
    auto record = std::make_shared<OImage>();
    record->image = pf::Image(picture(320, 480, Qt::blue));
    GXMoreHeadCell head;
    head.setModelUser(shell.model.get());  // its pictures come in before the folders are filled
    GXAudioButton note;
    struct Row {
        const char* name;
        Folder folder;
        // Writes through the road; the path of the file it wrote.
        std::function<QString()> write;
    } rows[] = {
        {"a picture of the wall, uploaded", Folder::FileCache,
         [&] {
             screen->userPhotoCellDidPhotoClicked(screen->userPhotoCell(),
                                                  screen->userPhotoCell()->arrView()[4]);
             pick(screen, "从相册中选择", small);
             return GXFileManager::filePathForURL(QUrl(shell.model->arrPhoto.last()->mdlPhotoUrl));
         }},
        {"the avatar, uploaded from the home", Folder::Head,
         [&] {
             screen->userHomeCellDidHeadClicked(nullptr);
             pick(screen, "从相册上传", small);
             return GXFileManager::headFilePathForURL(QUrl(shell.model->mdlUserPhotoUrl));
         }},
        {"the background, trimmed and saved", Folder::FileCache,
         [&] {
             screen->showBackgroundSetter(record);
             QPointer<GXSetBGView> setter = screen->backgroundSetter();
             setter->btnDone()->sendActions(pf::Control::TouchUpInside);
             EXPECT_TRUE(testing_support::spinUntil([&] { return setter.isNull(); }));
             settle();
             return GXFileManager::filePathForURL(QUrl(shell.model->strbgimg));
         }},
        {"the avatar, uploaded from the alternative header", Folder::Head,
         [&] {
             head.handlePicked(pf::PickedImage{picture(20, 20, Qt::red), 100, "a.png"});
             settle();
             return GXFileManager::headFilePathForURL(QUrl(shell.model->mdlUserPhotoUrl));
         }},
        {"a voice note, played", Folder::FileCache,
         [&] {
             const QUrl url = server.url("/voice/note.aac");
             note.setLocalPath(GXFileManager::filePathForURL(url));
             note.setUrl(url);
             note.play();
             EXPECT_TRUE(testing_support::spinUntil([&] { return !note.request(); }));
             EXPECT_TRUE(note.hasPlayer()) << "the note opened";
             return note.localPath();
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const QStringList old = fill(row.folder);
        const QString written = row.write();
        waitForDownloads();
        ASSERT_FALSE(written.isEmpty());
        EXPECT_TRUE(QFile::exists(written));
        EXPECT_LE(folderBytes(row.folder), kBound);
        EXPECT_FALSE(QFile::exists(old[0])) << "the least recently used goes first";
        EXPECT_TRUE(QFile::exists(old.last()));
    }
}

TEST_F(PictureCacheBoundTest, APictureReadByItsPathIsKeptBeforeTheOthers) {
    using Folder = GXFileManager::Folder;
    struct Row {
        const char* name;
        Folder folder;
        // Shows the cached file of url, at path, as the screen would; false when nothing was shown.
        std::function<bool(const QUrl& url, const QString& path)> show;
        // How the fillers' addresses end.
        const char* ending = "png";
    } rows[] = {
        {"a cached image view, from the picture cache", Folder::FileCache,
         [](const QUrl&, const QString& path) {
             GXCachedImageView view(QRectF(0, 0, 40, 40));
             view.setLocalFilePath(path);
             return view.loadLocal();
         }},
        {"a cached image view, from the avatar cache", Folder::Head,
         [](const QUrl&, const QString& path) {
             GXCachedImageView view(QRectF(0, 0, 40, 40));
             view.setLocalFilePath(path);
             return view.loadLocal();
         }},
        {"the badge of a blacklisted user", Folder::FileCache,
         [](const QUrl& url, const QString&) {
             BlackListCell cell;
             GXUserSocial user;
             user.setUrlAuthIcon(url.toString());
             cell.loadUser(user);
             return showsFiller(cell.ivCertification());
         }},
        {"the poster of a favourite subject", Folder::FileCache,
         [](const QUrl& url, const QString&) {
             SubjectCell cell;
             auto subject = std::make_shared<UCSujbect>();
             subject->urlPoster = url.toString();
             cell.setSubject(subject);
             return showsFiller(cell.ivPoster());
         }},
        {"a recommended activity's poster, with no activity joined", Folder::FileCache,
         [&](const QUrl& url, const QString&) {
             peer->setRecommendedActivities({{"r0", "推荐0", 1, "0", url.toString()}});
             auto* screen = push(new GXUserCenterActivityViewController());
             CellActivityReommend* card = screen->cellRecommend();
             return card && showsFiller(qobject_cast<pf::ImageView*>(card->vRecmContent()->viewWithTag(
                                GXUserCenterActivityViewController::kRecommendTag)));
         }},
        {"a post's poster, as its feed reply is read", Folder::FileCache,
         [](const QUrl& url, const QString&) {
             const auto post =
                 GXDynamicPost::dynamicPostFromDic(QVariantMap{{"posterMinURI", url.toString()}});
             return post && post->post.poster.size() == QSize(8, 8);
         }},
        {"a vote's poster, as its feed row is measured", Folder::FileCache,
         [&](const QUrl& url, const QString&) {
             const auto height = [](const QUrl& poster) {
                 const auto vote =
                     GXDynamicVote::dynamicVoteFromDic(QVariantMap{{"posterMinURI", poster.toString()}});
                 return vote ? GXDCellHeights::heightForDynamicVote(*vote) : 0.0;
             };
             return height(url) < height(server.url("/none.png"));  // the picture, not the placeholder
         }},
        {"a live event's picture to vote for", Folder::FileCache,
         [](const QUrl& url, const QString&) {
             GXDirectVoteCell cell;
             GXDirectVoteModel model;
             model.imageURL = url.toString();
             cell.setModel(model);
             return showsFiller(cell.postImageView());
         }},
        {"a live event's picture to shake for", Folder::FileCache,
         [](const QUrl& url, const QString&) {
             GXDirectShakeInfoCell cell;
             GXDirectShakeModel model;
             model.imageURL = url.toString();
             cell.setModel(model);
             return showsFiller(cell.postImageView());
         }},
        {"a voice note, opened", Folder::FileCache,
         [](const QUrl& url, const QString& path) {
             replaceFiller(path, voiceNote());
             GXAudioButton note;
             note.setLocalPath(path);
             note.setUrl(url);
             return note.hasPlayer();
         }},
        {"a moving picture, shown whole", Folder::FileCache,
         [](const QUrl& url, const QString& path) {
             replaceFiller(path, gif());
             OISingleView view(QRectF(0, 0, 320, 480));
             auto image = std::make_shared<OImage>();
             image->strurl = url.toString();
             view.setImage(image);
             return view.showsMovie();
         },
         "gif"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const QStringList old = fill(row.folder, row.ending);
        ASSERT_TRUE(row.show(oldUrl(0, row.ending), old[0]));
        downloadInto(row.folder);  // the next picture that comes in makes room
        EXPECT_LE(folderBytes(row.folder), kBound);
        EXPECT_TRUE(QFile::exists(old[0])) << "on screen, so used last";
        EXPECT_FALSE(QFile::exists(old[1]));
    }
}

}  // namespace CAMPUS_TEST_FILE
}  // namespace
