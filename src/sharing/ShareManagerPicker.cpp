// The share-target picker and what a choice in it starts.
#include "sharing/ShareManager.h"

#include "platform/Clock.h"
#include "platform/ViewController.h"
#include "sharing/contentViewController.h"

namespace {

// A credential is valid while its expiry lies ahead; one without a date is not.
bool isValid(const std::optional<CredentialObj>& credential) {
    if (!credential || !credential->expirationDate.isValid()) return false;
    return credential->expirationDate.toMSecsSinceEpoch() > pf::Clock::shared().wallTime();
}

}  // namespace

void ShareManager::presentInController(pf::ViewController* controller, const ShareObj& object,
                                       ShareBlock done) {
    instance().presentShareViewInController(controller, {WeChatMoments, WeChat, QQ, Qzone, Renren, SinaWeibo},
                                            object, std::move(done));
}

void ShareManager::presentShareViewInController(pf::ViewController* controller, const QList<int>& shareTypes,
                                                const ShareObj& object, ShareBlock done) {
    _parent = controller;
    _pickerDone = std::move(done);
    MenuActionView* picker = MenuActionView::initWithShareTypes(shareTypes);
    if (!picker) return;
    picker->setMenuDelegate(this);
    picker->setShareobj(object);
    picker->show();
    // Without a window to show it in, nobody would own it.
    if (!picker->superview()) delete picker;
}

void ShareManager::presentShareViewInController(pf::ViewController* controller, const ShareObj& object) {
    presentShareViewInController(controller, _supportArray, object);
}

void ShareManager::presentEditor(int type, const ShareObj& object, ShareBlock done) {
    if (!_parent) return;
    auto* editor = new contentViewController();
    editor->setType(type);
    editor->setShareObj(object);
    editor->setDone(std::move(done));
    _parent->presentViewController(editor, true);
}

void ShareManager::clickMenuAction(MenuActionView* picker, int type) {
    const ShareObj object = picker->shareobj();
    const ShareBlock done = _pickerDone;
    if (type == Renren || type == SinaWeibo) {
        if (isValid(credentialForType(type))) {
            presentEditor(type, object, done);
            return;
        }
        loginTo(type, [this, type, object, done](const CredentialObj& credential) {
            if (!credential.err) presentEditor(type, object, done);
        });
        return;
    }
    if (type == Qzone || type == QQ) {
        if (!_libraries.qq->isInstalled()) {
            showTip(QStringLiteral("未安装QQ"));
            return;
        }
    } else if (type == WeChatMoments || type == WeChat) {
        if (!_libraries.weChat->isInstalled()) {
            showTip(QStringLiteral("未安装微信客户端"));
            return;
        }
    } else {
        return;
    }
    const auto send = [this, type, object, done] {
        shareTo(type, object, [this, type, done](const ShareObj& result) {
            // Only a share that went out is recorded.
            if (!result.responseErr) recordDirectShare(type, result);
            if (done) done(result);
        });
    };
    if (isValid(credentialForType(type))) {
        send();
        return;
    }
    // WeChat credentials carry no date: every WeChat share comes this way and is answered at once.
    loginTo(type, [send](const CredentialObj& credential) {
        if (!credential.err) send();
    });
}
