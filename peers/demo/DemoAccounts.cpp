// The demo's one store of community accounts: the demo students and the accounts made while the
// peers run, the passwords they log in with (also the settings' "old password"), and the state
// file that keeps made accounts across runs. Passwords are kept as salted PBKDF2 digests, in
// memory and in the file.
#include "demo/DemoAccounts.h"
#include "demo/CampusRecord.h"
#include "demo/DemoModule.h"
#include "demo/DemoPeople.h"
#include "demo/PeoplePresence.h"
#include "demo/StateSaver.h"
#include "demo/UserCenterDemo.h"
#include "peers/AccountSettingsPeer.h"
#include "peers/ProsodyServer.h"
#include "peers/UserCenterPeer.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QLoggingCategory>
#include <QPasswordDigestor>
#include <QRandomGenerator>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <utility>
#include <vector>

Q_LOGGING_CATEGORY(lcDemoAccounts, "campus.peers.accounts")

namespace peers::demo {
namespace {

constexpr int kDigestRounds = 10000;
constexpr int kStateVersion = 1;

struct Secret {
    QByteArray salt;
    QByteArray digest;
};

QByteArray digestOf(const QString& password, const QByteArray& salt) {
    return QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, password.toUtf8(), salt,
                                              kDigestRounds, 32);
}

Secret secretFor(const QString& password) {
    QByteArray salt(16, Qt::Uninitialized);
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(salt.data()), salt.size() / 4);
    return {salt, digestOf(password, salt)};
}

bool matches(const Secret& secret, const QString& given) {
    if (secret.digest.isEmpty()) return false;
    const QByteArray digest = digestOf(given, secret.salt);
    // Compared in full whatever the first difference.
    unsigned char difference = digest.size() == secret.digest.size() ? 0 : 1;
    for (int i = 0; i < digest.size() && i < secret.digest.size(); ++i)
        difference |= static_cast<unsigned char>(digest[i] ^ secret.digest[i]);
    return difference == 0;
}

// A login: its id (named in its token and session, to find it) and the salted digests of the
// secrets of its token and session.
struct Login {
    QByteArray id;
    QByteArray salt;
    QByteArray token;
    QByteArray session;
};

QByteArray randomBytes(int size) {
    QByteArray bytes(size, Qt::Uninitialized);
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(bytes.data()), bytes.size() / 4);
    return bytes;
}

QByteArray secretDigest(const QByteArray& salt, const QByteArray& secret) {
    return QCryptographicHash::hash(salt + secret, QCryptographicHash::Sha256);
}

// Compared in full whatever the first difference.
bool sameDigest(const QByteArray& a, const QByteArray& b) {
    unsigned char difference = a.size() == b.size() && !a.isEmpty() ? 0 : 1;
    for (int i = 0; i < a.size() && i < b.size(); ++i) difference |= static_cast<unsigned char>(a[i] ^ b[i]);
    return difference == 0;
}

// A login's token, or its session less the prefix: "<user code>.<login id>.<secret>".
struct Credential {
    std::string code;
    QByteArray id;
    QByteArray secret;
};
std::optional<Credential> credentialOf(const QByteArray& text) {
    const QList<QByteArray> parts = text.split('.');
    if (parts.size() != 3 || parts[0].isEmpty() || parts[1].isEmpty() || parts[2].isEmpty())
        return std::nullopt;
    return Credential{parts[0].toStdString(), parts[1], parts[2]};
}

bool isStudentCode(const QByteArray& code) {
    return std::any_of(kStudents.begin(), kStudents.end(),
                       [&](const Account& student) { return code == student.userCode; });
}

struct Store {
    std::mutex mutex;
    std::map<std::string, CreatedAccount> created;     // by campus account number (or "mail:...")
    std::map<std::string, Secret> passwords;           // by user code
    std::map<std::string, std::vector<Login>> logins;  // by user code, the oldest first
    // The demo students whose standing token a password change ended (for the run).
    std::set<std::string> standingEnded;
    QString stateFile;
    ProsodyServer* chat = nullptr;
    bool seeded = false;
};

Store& store() {
    static Store s;
    return s;
}

// The demo students' passwords, once. Under the store's lock.
void seedStudents(Store& s) {
    if (s.seeded) return;
    s.seeded = true;
    for (const Account& student : kStudents)
        s.passwords.emplace(student.userCode, secretFor(QString::fromLatin1(student.password)));
}

// The index of the person's login whose token (or session) the credential is, -1 for none. Under
// the store's lock.
int loginIndex(const Store& s, const std::optional<Credential>& credential, bool session) {
    if (!credential) return -1;
    const auto found = s.logins.find(credential->code);
    if (found == s.logins.end()) return -1;
    const std::vector<Login>& logins = found->second;
    for (std::size_t i = 0; i < logins.size(); ++i) {
        if (logins[i].id != credential->id) continue;
        const QByteArray& kept = session ? logins[i].session : logins[i].token;
        return sameDigest(secretDigest(logins[i].salt, credential->secret), kept) ? int(i) : -1;
    }
    return -1;
}

// Whether the token opens the account of the user code. Under the store's lock.
bool tokenOpens(const Store& s, const QByteArray& code, const QByteArray& token) {
    if (isStudentCode(code) && !s.standingEnded.count(code.toStdString()) && token == loginToken(code))
        return true;
    const std::optional<Credential> credential = credentialOf(token);
    return credential && credential->code == code.toStdString() && loginIndex(s, credential, false) >= 0;
}

QJsonObject loginsJson(const Store& s) {
    QJsonObject out;
    const auto text = [](const QByteArray& bytes) { return QString::fromLatin1(bytes.toBase64()); };
    for (const auto& [code, logins] : s.logins) {
        QJsonArray rows;
        for (const Login& login : logins)
            rows.append(QJsonObject{{"id", QString::fromLatin1(login.id)},
                                    {"salt", text(login.salt)},
                                    {"token", text(login.token)},
                                    {"session", text(login.session)}});
        if (!rows.isEmpty()) out.insert(QString::fromStdString(code), rows);
    }
    return out;
}

// The state file's contents now: the created accounts and the campus record. The store's lock is
// held only while the accounts are read, and the record's only while it is copied (toJsonBytes),
// so no answer waits while the campus is encoded.
std::optional<StateSaver::Contents> stateContents() {
    Store& s = store();
    QString path;
    QJsonArray accounts;
    QJsonObject logins;
    {
        std::lock_guard lock(s.mutex);
        logins = loginsJson(s);
        if (s.stateFile.isEmpty()) return std::nullopt;
        path = s.stateFile;
        for (const auto& [ids, account] : s.created) {
            const auto secret = s.passwords.find(account.userCode);
            accounts.append(QJsonObject{
                {"idsNo", QString::fromStdString(account.idsNo)},
                {"userCode", QString::fromStdString(account.userCode)},
                {"chatKey", QString::fromStdString(account.chatKey)},
                {"mail", QString::fromStdString(account.mail)},
                {"nickname", QString::fromStdString(account.nickname)},
                {"salt", secret == s.passwords.end() ? QString()
                                                     : QString::fromLatin1(secret->second.salt.toBase64())},
                {"digest", secret == s.passwords.end()
                               ? QString()
                               : QString::fromLatin1(secret->second.digest.toBase64())}});
        }
    }
    // The campus record goes beside the accounts: what they did outlives a restart as they do.
    QByteArray bytes = "{\"version\":" + QByteArray::number(kStateVersion) + ",\"accounts\":";
    bytes += QJsonDocument(accounts).toJson(QJsonDocument::Compact);
    // The logins as digests: a token or session read from the file opens nothing.
    bytes += ",\"logins\":";
    bytes += QJsonDocument(logins).toJson(QJsonDocument::Compact);
    bytes += ",\"campus\":";
    bytes += campusRecord().toJsonBytes();
    bytes += '}';
    return StateSaver::Contents{path, bytes};
}

// The saver of the state file. What it has to say goes to the error output, whatever the logging
// rules: a campus that is not being kept is never said quietly.
StateSaver& saver() {
    // The record and the store are made first, so that they outlive the saver: its thread reads
    // them until it stops.
    campusRecord();
    store();
    static StateSaver made(stateContents, [](const QString& words) {
        std::fprintf(stderr, "campus-peers: %s\n", qPrintable(words));
        std::fflush(stderr);
    });
    return made;
}

// Where the state file that does not read is kept: beside it, under a name no other file has.
QString asideName(const QString& path) {
    const QString stem = path + ".unreadable-" + QDateTime::currentDateTime().toString("yyyyMMdd-hhmmss");
    QString name = stem;
    for (int n = 2; QFileInfo::exists(name); ++n) name = stem + "-" + QString::number(n);
    return name;
}

std::vector<std::function<void(const CreatedAccount&)>>& madeWork() {
    static std::vector<std::function<void(const CreatedAccount&)>> work;
    return work;
}

// The account's settings, its person in the user centre and the modules' own work. Not under the
// store's lock (the settings peer calls the store under its own).
void publish(const CreatedAccount& account) {
    const QString code = QString::fromStdString(account.userCode);
    const QString nickname = QString::fromStdString(account.nickname);
    accountSettingsPeer().addUser({code, nickname, QString::fromStdString(account.mail), QString()});
    // Its person as its home tells it: no sex nor department until it gives them.
    const std::optional<Person> person = campusPerson(code);
    userCenterDemoPeer().addPerson({code, createdAccountName(account),
                                    person ? person->department : QString(), person ? person->sex : 0,
                                    QString(), person ? person->photo : QString()});
    for (const auto& work : madeWork()) work(account);
}

}  // namespace

QString createdAccountName(const CreatedAccount& account) {
    return account.nickname.empty() ? QStringLiteral("新同学") : QString::fromStdString(account.nickname);
}

void whenAccountMade(std::function<void(const CreatedAccount&)> work) {
    madeWork().push_back(std::move(work));
}

void forgetAccountWork() { madeWork().clear(); }

std::optional<CreatedAccount> createdAccountForIds(const std::string& idsNo) {
    Store& s = store();
    std::lock_guard lock(s.mutex);
    const auto found = s.created.find(idsNo);
    if (found == s.created.end()) return std::nullopt;
    return found->second;
}

std::optional<CreatedAccount> createdAccountForCode(const std::string& userCode) {
    Store& s = store();
    std::lock_guard lock(s.mutex);
    for (const auto& [ids, account] : s.created)
        if (account.userCode == userCode) return account;
    return std::nullopt;
}

bool isCreatedUserCode(const std::string& code) { return createdAccountForCode(code).has_value(); }

std::string nextCreatedUserCode(int floor) {
    Store& s = store();
    std::lock_guard lock(s.mutex);
    long long next = floor;
    for (const auto& [ids, account] : s.created) next = std::max(next, std::stoll(account.userCode) + 1);
    return std::to_string(next);
}

bool addCreatedAccount(const CreatedAccount& given) {
    Store& s = store();
    CreatedAccount account = given;
    account.password.clear();
    // What the account replaces, put back when it cannot be kept.
    std::optional<CreatedAccount> replaced;
    std::optional<Secret> replacedSecret;
    {
        std::lock_guard lock(s.mutex);
        seedStudents(s);
        // The chat account first: the client connects right after the reply that names it.
        if (s.chat && !s.chat->addAccount(QString::fromStdString(account.userCode),
                                          QString::fromStdString(account.chatKey))) {
            qCWarning(lcDemoAccounts).noquote() << s.chat->errorString();
            return false;
        }
        if (const auto found = s.created.find(account.idsNo); found != s.created.end())
            replaced = found->second;
        if (const auto found = s.passwords.find(account.userCode); found != s.passwords.end())
            replacedSecret = found->second;
        s.created[account.idsNo] = account;
        if (!given.password.empty())
            s.passwords[account.userCode] = secretFor(QString::fromStdString(given.password));
    }
    // On disk before the answer that names it: the account logs in again after any stop. One
    // that cannot be written is refused, and the store is as the file has it: the next write,
    // which the saver tries until it goes through, leaves it out. Its chat account goes too (the
    // one it replaced comes back): the next account made may take its user code.
    saver().markStale();
    if (!saver().flush()) {
        {
            std::lock_guard lock(s.mutex);
            if (replaced)
                s.created[account.idsNo] = *replaced;
            else
                s.created.erase(account.idsNo);
            if (replacedSecret)
                s.passwords[account.userCode] = *replacedSecret;
            else
                s.passwords.erase(account.userCode);
            if (s.chat) {
                const QString code = QString::fromStdString(account.userCode);
                const bool back = replaced && replaced->userCode == account.userCode
                                      ? s.chat->addAccount(code, QString::fromStdString(replaced->chatKey))
                                      : s.chat->removeAccount(code);
                if (!back)
                    qCWarning(lcDemoAccounts).noquote() << "the chat account of the refused account" << code
                                                        << "cannot be taken back:" << s.chat->errorString();
            }
        }
        saver().markStale();
        return false;
    }
    publish(account);
    return true;
}

bool renameCreatedAccount(const std::string& userCode, const std::string& nickname) {
    Store& s = store();
    std::optional<CreatedAccount> renamed;
    std::string before;
    {
        std::lock_guard lock(s.mutex);
        for (auto& [ids, account] : s.created) {
            if (account.userCode != userCode) continue;
            before = std::exchange(account.nickname, nickname);
            renamed = account;
        }
    }
    // The name it has is kept already.
    if (!renamed || before == nickname) return true;
    // On disk before its answer, as the account itself: one that cannot be kept is taken back.
    saver().markStale();
    if (!saver().flush()) {
        {
            std::lock_guard lock(s.mutex);
            for (auto& [ids, account] : s.created)
                if (account.userCode == userCode && account.nickname == nickname) account.nickname = before;
        }
        saver().markStale();
        return false;
    }
    publish(*renamed);
    return true;
}

bool keepNickname(const QString& code, const QString& nickname) {
    if (!isCreatedUserCode(code.toStdString())) return true;
    CampusRecord& record = campusRecord();
    const QJsonValue before = record.profileOf(code).value(QStringLiteral("nameUser"));
    record.setProfileField(code, QStringLiteral("nameUser"), nickname);
    if (renameCreatedAccount(code.toStdString(), nickname.toStdString())) return true;
    // An undefined value takes the field away again.
    record.setProfileField(code, QStringLiteral("nameUser"), before);
    return false;
}

QString useStateFile(const QString& path) {
    // What the file in use is still owed goes to it first.
    saver().flush();
    Store& s = store();
    std::lock_guard lock(s.mutex);
    seedStudents(s);
    s.stateFile = path;
    // Every change of the campus record is written with the accounts, by the saver.
    campusRecord().onChange([] { saver().markStale(); });
    if (path.isEmpty() || !QFileInfo::exists(path)) return {};
    // A file that does not read is never written over: it is set aside, under a name of its own,
    // and the campus starts from the seeds. When it cannot be set aside, nothing is kept this run.
    const auto setAside = [&](const QString& why) {
        const QString aside = asideName(path);
        QString notice;
        if (QFile::rename(path, aside)) {
            notice = QStringLiteral(
                         "the state file %1 does not read: %2. It is kept as %3; the campus "
                         "starts from the seeds.")
                         .arg(path, why, aside);
        } else {
            s.stateFile.clear();
            notice = QStringLiteral(
                         "the state file %1 does not read: %2. It cannot be set aside, so "
                         "nothing is kept in it this run.")
                         .arg(path, why);
        }
        qCWarning(lcDemoAccounts).noquote() << notice;
        return notice;
    };
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return setAside(QStringLiteral("it cannot be opened (%1)").arg(file.errorString()));
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject()) {
        return setAside(
            error.error != QJsonParseError::NoError
                ? QStringLiteral("it is damaged (%1 at byte %2)").arg(error.errorString()).arg(error.offset)
                : QStringLiteral("it is damaged (no object at its top)"));
    }
    const QJsonObject state = document.object();
    if (state.value("version").toInt() != kStateVersion) {
        return setAside(QStringLiteral("it is of version %1, and these peers read version %2")
                            .arg(state.value("version").toVariant().toString())
                            .arg(kStateVersion));
    }
    if (state.value("campus").isObject()) campusRecord().fromJson(state.value("campus").toObject());
    for (const QJsonValue& value : state.value("accounts").toArray()) {
        const QJsonObject o = value.toObject();
        CreatedAccount account;
        account.idsNo = o.value("idsNo").toString().toStdString();
        account.userCode = o.value("userCode").toString().toStdString();
        account.chatKey = o.value("chatKey").toString().toStdString();
        account.mail = o.value("mail").toString().toStdString();
        account.nickname = o.value("nickname").toString().toStdString();
        bool number = false;
        o.value("userCode").toString().toLongLong(&number);
        if (account.idsNo.empty() || !number || account.chatKey.empty()) continue;
        s.created[account.idsNo] = account;
        const QByteArray salt = QByteArray::fromBase64(o.value("salt").toString().toLatin1());
        const QByteArray digest = QByteArray::fromBase64(o.value("digest").toString().toLatin1());
        if (!salt.isEmpty() && !digest.isEmpty()) s.passwords[account.userCode] = {salt, digest};
    }
    // A file of older peers has no logins: the tokens they handed out were the user code's digest,
    // which anyone can make, and open nothing now (a demo student's standing token aside).
    const QJsonObject logins = state.value("logins").toObject();
    for (auto it = logins.begin(); it != logins.end(); ++it) {
        std::vector<Login>& kept = s.logins[it.key().toStdString()];
        for (const QJsonValue& value : it.value().toArray()) {
            const QJsonObject o = value.toObject();
            const auto bytes = [&](const char* key) {
                return QByteArray::fromBase64(o.value(key).toString().toLatin1());
            };
            Login login{o.value("id").toString().toLatin1(), bytes("salt"), bytes("token"), bytes("session")};
            if (login.id.isEmpty() || login.salt.isEmpty() || login.token.isEmpty() ||
                login.session.isEmpty())
                continue;
            kept.push_back(login);
        }
        if (kept.size() > std::size_t(kMaxLogins)) kept.erase(kept.begin(), kept.end() - kMaxLogins);
    }
    return {};
}

void forgetCreatedAccounts() {
    // A process of the peers that stops writes what it still owes its file.
    saver().flush();
    Store& s = store();
    std::lock_guard lock(s.mutex);
    // The demo students' passwords are theirs again: a changed one is kept in memory only.
    s.passwords.clear();
    s.seeded = false;
    s.created.clear();
    s.logins.clear();
    s.standingEnded.clear();
}

bool usesStateFile() {
    Store& s = store();
    std::lock_guard lock(s.mutex);
    return !s.stateFile.isEmpty();
}

void saveCampusState() {
    saver().markStale();
    saver().flush();
}

bool flushCampusState() { return saver().flush(); }

QString campusStateFailure() { return saver().failure(); }

int campusStateWrites() { return saver().writes(); }

void installCreatedAccounts(ProsodyServer& chat) {
    Store& s = store();
    std::vector<CreatedAccount> accounts;
    {
        std::lock_guard lock(s.mutex);
        seedStudents(s);
        s.chat = &chat;
        for (const auto& [ids, account] : s.created) accounts.push_back(account);
    }
    // The chat accounts of a kept folder are as the account's making wrote them (its chat key never
    // changes): only one missing or cut short is written again, off the store's lock.
    for (const CreatedAccount& account : accounts) {
        const QString code = QString::fromStdString(account.userCode);
        if (chat.hasAccount(code)) continue;
        if (!chat.addAccount(code, QString::fromStdString(account.chatKey)))
            qCWarning(lcDemoAccounts).noquote() << chat.errorString();
    }
    for (const CreatedAccount& account : accounts) publish(account);
    // The settings' password is the one the account logs in with.
    accountSettingsPeer().usePasswordStore(
        {[](const QString& code) {
             Store& st = store();
             std::lock_guard lock(st.mutex);
             return st.passwords.count(code.toStdString()) > 0;
         },
         [](const QString& code, const QString& given) {
             Store& st = store();
             std::lock_guard lock(st.mutex);
             const auto found = st.passwords.find(code.toStdString());
             return found != st.passwords.end() && matches(found->second, given);
         },
         [](const QString& code, const QString& password, const QByteArray& session) {
             return setPassword(code, password, session);
         }});
}

void forgetChatServer(const ProsodyServer& chat) {
    {
        Store& s = store();
        std::lock_guard lock(s.mutex);
        if (s.chat == &chat) s.chat = nullptr;
    }
    DemoModule::chatStopped();
}

bool setPassword(const QString& userCode, const QString& password,
                 const std::optional<QByteArray>& changedBy) {
    Store& s = store();
    const std::string code = userCode.toStdString();
    const Secret secret = secretFor(password);
    std::unique_lock lock(s.mutex);
    seedStudents(s);
    const std::optional<Secret> before =
        s.passwords.count(code) ? std::optional<Secret>(s.passwords[code]) : std::nullopt;
    s.passwords[code] = secret;
    // Every login but the one that made the change ends, and a demo student's standing token.
    const std::vector<Login> loginsBefore = s.logins.count(code) ? s.logins[code] : std::vector<Login>();
    const bool standingBefore = !s.standingEnded.count(code);
    if (changedBy) {
        std::vector<Login> kept;
        const QByteArray prefix(kSessionPrefix);
        const std::optional<Credential> credential =
            changedBy->startsWith(prefix) ? credentialOf(changedBy->mid(prefix.size())) : std::nullopt;
        if (const int index = credential && credential->code == code ? loginIndex(s, credential, true) : -1;
            index >= 0)
            kept.push_back(s.logins[code][std::size_t(index)]);
        s.logins[code] = kept;
        s.standingEnded.insert(code);
    }
    const bool created = std::any_of(s.created.begin(), s.created.end(),
                                     [&](const auto& entry) { return entry.second.userCode == code; });
    if (!created) {
        lock.unlock();
        if (changedBy) saver().markStale();
        return true;
    }
    lock.unlock();
    // A made account's password is on disk before its answer: one that cannot be kept is taken
    // back, and the account logs in with the password it had.
    saver().markStale();
    if (saver().flush()) return true;
    lock.lock();
    if (const auto now = s.passwords.find(code);
        now != s.passwords.end() && now->second.salt == secret.salt) {
        if (before)
            now->second = *before;
        else
            s.passwords.erase(now);
        // Its logins are back too (with any made since).
        if (changedBy) {
            std::vector<Login>& logins = s.logins[code];
            for (const Login& login : loginsBefore)
                if (std::none_of(logins.begin(), logins.end(),
                                 [&](const Login& l) { return l.id == login.id; }))
                    logins.push_back(login);
            if (standingBefore) s.standingEnded.erase(code);
        }
    }
    lock.unlock();
    saver().markStale();
    return false;
}

QString sessionUser(const QByteArray& session) {
    if (!session.startsWith(kSessionPrefix)) return {};
    const QByteArray rest = session.mid(int(std::strlen(kSessionPrefix)));
    const qsizetype dot = rest.indexOf('.');
    const QByteArray code = dot < 0 ? rest : rest.left(dot);
    if (!isStudentCode(code) && !isCreatedUserCode(code.toStdString())) return {};
    if (dot < 0) return QString::fromLatin1(code);
    Store& s = store();
    std::lock_guard lock(s.mutex);
    return loginIndex(s, credentialOf(rest), true) >= 0 ? QString::fromLatin1(code) : QString();
}

IssuedLogin issueLogin(const QByteArray& userCode) {
    const QByteArray id = randomBytes(8).toHex();
    const QByteArray token = randomBytes(16).toHex();
    const QByteArray session = randomBytes(16).toHex();
    const QByteArray salt = randomBytes(16);
    {
        Store& s = store();
        std::lock_guard lock(s.mutex);
        std::vector<Login>& logins = s.logins[userCode.toStdString()];
        logins.push_back({id, salt, secretDigest(salt, token), secretDigest(salt, session)});
        if (logins.size() > std::size_t(kMaxLogins)) logins.erase(logins.begin(), logins.end() - kMaxLogins);
    }
    saver().markStale();
    const QByteArray named = userCode + '.' + id + '.';
    return {named + token, kSessionPrefix + named + session};
}

QString callerCode(const HttpTestServer::Request& request) {
    const QString code = sessionUser(request.cookie("idSession"));
    // A request of a person's session is their client in use: they are online now.
    if (!code.isEmpty()) peoplePresence().noteActive(code);
    return code;
}

namespace {
struct PlatformSessions {
    std::mutex mutex;
    std::map<std::string, std::string> users;  // token -> user code
};
PlatformSessions& platformSessions() {
    static PlatformSessions sessions;
    return sessions;
}
}  // namespace

void rememberPlatformSession(const std::string& token, const std::string& userCode) {
    PlatformSessions& s = platformSessions();
    std::lock_guard lock(s.mutex);
    s.users[token] = userCode;
}

void forgetPlatformSession(const std::string& token) {
    PlatformSessions& s = platformSessions();
    std::lock_guard lock(s.mutex);
    s.users.erase(token);
}

std::string platformSessionUser(const std::string& token) {
    PlatformSessions& s = platformSessions();
    std::lock_guard lock(s.mutex);
    const auto found = s.users.find(token);
    return found == s.users.end() ? std::string() : found->second;
}

QByteArray loginToken(const QByteArray& userCode) {
    return QCryptographicHash::hash(QByteArray("demo-token:") + userCode, QCryptographicHash::Sha1).toHex();
}

std::optional<LoginMatch> communityLogin(const QString& name, const QString& password, const QString& token) {
    struct Candidate {
        LoginMatch match;
        QStringList names;
    };
    QList<Candidate> candidates;
    for (const Account& student : kStudents)
        candidates.append({{student.userCode, student.chatKey, QString::fromUtf8(student.nickname)},
                           {QString::fromLatin1(student.loginName), QString::fromLatin1(student.userCode),
                            accountSettingsPeer().user(QString::fromLatin1(student.userCode)).mail}});
    {
        Store& s = store();
        std::lock_guard lock(s.mutex);
        for (const auto& [ids, account] : s.created)
            candidates.append(
                {{QByteArray::fromStdString(account.userCode), QByteArray::fromStdString(account.chatKey),
                  QString::fromStdString(account.nickname)},
                 {QString::fromStdString(account.mail), QString::fromStdString(account.userCode)}});
    }
    // The person logged in, by the name they go by now: the latest they gave themself, in 资料编辑,
    // 账号设置 or the completion of their account. Off the store's lock (a made account's person
    // reads the store).
    const auto goingBy = [](LoginMatch match) {
        if (const auto person = campusPerson(QString::fromLatin1(match.userCode));
            person && !person->name.isEmpty())
            match.nickname = person->name;
        return match;
    };
    for (const Candidate& candidate : candidates) {
        if (!token.isEmpty()) {
            bool opens = false;
            {
                Store& s = store();
                std::lock_guard lock(s.mutex);
                opens = tokenOpens(s, candidate.match.userCode, token.toUtf8());
            }
            if (opens) return goingBy(candidate.match);
        }
        bool named = false;
        for (const QString& known : candidate.names)
            named = named || (!known.isEmpty() && known.compare(name.trimmed(), Qt::CaseInsensitive) == 0);
        if (!named || password.isEmpty()) continue;
        bool matched = false;
        {
            Store& s = store();
            std::lock_guard lock(s.mutex);
            seedStudents(s);
            const auto secret = s.passwords.find(candidate.match.userCode.toStdString());
            matched = secret != s.passwords.end() && matches(secret->second, password);
        }
        if (matched) return goingBy(candidate.match);
    }
    return std::nullopt;
}

namespace {
// The account settings of the running peers: each install starts on a peer of its own.
std::unique_ptr<AccountSettingsPeer>& accountSettingsSlot() {
    static auto peer = std::make_unique<AccountSettingsPeer>();
    return peer;
}
const DemoModule::Forgetting kForgetSettings([] {
    accountSettingsSlot() = std::make_unique<AccountSettingsPeer>();
});
}  // namespace

AccountSettingsPeer& accountSettingsPeer() { return *accountSettingsSlot(); }

}  // namespace peers::demo
