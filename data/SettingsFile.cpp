/*
 * Maps the [profile0], [profile1] and [mail] sections of the INI file onto the editable
 * ConnectionSettings through one key table per kind of endpoint. Each table entry ties an INI key
 * name to a member pointer and says how the value is kept. readKeys and writeKeys walk the same
 * tables, so a key added to a table is both read and written. read() decodes Base64 values to
 * plain text and takes the time-outs from Settings::load. write() re-encodes only the values that
 * changed and lets QSettings replace the file atomically, with the file kept owner-only before and
 * after.
 */
#include "data/SettingsFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "data/Errors.h"
#include "data/SafeFile.h"

namespace {

// How the program keeps a value: Base64 of its UTF-8 text, the text itself,
// or a switch ("true"/"false").
enum class Kept { Base64, Plain, Switch };

// Exactly one of text and flag is set: a switch key uses flag, every other key uses text. readKeys
// and writeKeys test flag first and only then dereference text.
template <class E>
struct Key {
    const char* name;
    Kept kept;
    QString E::*text = nullptr;
    bool E::*flag = nullptr;
};

// Leaves flag null, so the entry is handled as text, Base64 or plain according to kept.
template <class E>
Key<E> textKey(const char* name, Kept kept, QString E::*text)
{
    return Key<E> {name, kept, text, nullptr};
}

// Leaves text null and always uses Kept::Switch, so the entry is read and written as a bool.
template <class E>
Key<E> switchKey(const char* name, bool E::*flag)
{
    return Key<E> {name, Kept::Switch, nullptr, flag};
}

// Built once on first call and shared by both profiles. Its names are looked up inside the current
// [profileN] group. "Password" and "CaFile" also appear in mailKeys without clashing, because
// those are read under [mail].
const QList<Key<DbEndpoint>>& dbKeys()
{
    static const QList<Key<DbEndpoint>> keys {
        textKey("User_Name", Kept::Base64, &DbEndpoint::user),
        textKey("Password", Kept::Base64, &DbEndpoint::password),
        textKey("Server", Kept::Base64, &DbEndpoint::server),
        textKey("Database", Kept::Base64, &DbEndpoint::database),
        textKey("Port", Kept::Base64, &DbEndpoint::port),
        textKey("CaFile", Kept::Plain, &DbEndpoint::caFile),
        switchKey("UnsafeNoTls", &DbEndpoint::unsafeNoTls),
    };
    return keys;
}

const QList<Key<FileServerEndpoint>>& fileKeys()
{
    static const QList<Key<FileServerEndpoint>> keys {
        textKey("HttpHost", Kept::Base64, &FileServerEndpoint::httpHost),
        textKey("HttpPort", Kept::Base64, &FileServerEndpoint::httpPort),
        textKey("FtpHost", Kept::Base64, &FileServerEndpoint::ftpHost),
        textKey("FtpPort", Kept::Base64, &FileServerEndpoint::ftpPort),
        textKey("FtpUser", Kept::Base64, &FileServerEndpoint::ftpUser),
        textKey("FtpPassword", Kept::Base64, &FileServerEndpoint::ftpPassword),
        switchKey("HttpTls", &FileServerEndpoint::httpTls),
        switchKey("FtpTls", &FileServerEndpoint::ftpTls),
        textKey("FileServerCaFile", Kept::Plain, &FileServerEndpoint::caFile),
    };
    return keys;
}

const QList<Key<MailEndpoint>>& mailKeys()
{
    static const QList<Key<MailEndpoint>> keys {
        textKey("Host", Kept::Plain, &MailEndpoint::host),
        textKey("Port", Kept::Plain, &MailEndpoint::port),
        textKey("User", Kept::Plain, &MailEndpoint::user),
        textKey("Password", Kept::Base64, &MailEndpoint::password),
        textKey("FromName", Kept::Plain, &MailEndpoint::fromName),
        textKey("FromAddress", Kept::Plain, &MailEndpoint::fromAddress),
        textKey("CaFile", Kept::Plain, &MailEndpoint::caFile),
    };
    return keys;
}

// The caller must already be inside the right group, since names are resolved relative to it. A
// missing switch reads as false. A missing text key reads as iniText's empty fallback, which
// decodes to an empty string.
template <class E>
void readKeys(const QSettings& ini, const QList<Key<E>>& keys, E& e)
{
    for (const Key<E>& k : keys) {
        if (k.flag) {
            e.*k.flag = ini.value(QLatin1String(k.name), false).toBool();
            continue;
        }
        const QString raw = Settings::iniText(ini, k.name);
        // Base64 text is ASCII, so toLatin1 loses nothing. The decoded bytes are taken as UTF-8,
        // the reverse of writeKeys.
        e.*k.text = k.kept == Kept::Base64 ? QString::fromUtf8(QByteArray::fromBase64(raw.toLatin1())) : raw;
    }
}

// Only values that differ from before are set, so an unchanged key keeps its stored text exactly
// as it was. With a default-constructed before, as read() gives for a missing file, empty texts
// and false switches are skipped and only set values are written.
template <class E>
void writeKeys(QSettings& ini, const QList<Key<E>>& keys, const E& now, const E& before)
{
    for (const Key<E>& k : keys) {
        if (k.flag) {
            if (now.*k.flag != before.*k.flag)
                ini.setValue(QLatin1String(k.name), now.*k.flag);
            continue;
        }
        const QString& value = now.*k.text;
        if (value == before.*k.text)
            continue;
        ini.setValue(
            QLatin1String(k.name), k.kept == Kept::Base64 ? QString::fromLatin1(value.toUtf8().toBase64()) : value);
    }
}

// Index i of db and files maps to this group, so profileGroup(1) gives "profile1".
QString profileGroup(int i)
{
    return QStringLiteral("profile%1").arg(i);
}

// Always throws, which is why callers can use it without a following return.
[[noreturn]] void notWritten(const QString& path, const QString& why)
{
    throw AppError(QStringLiteral("Файл настроек «%1» не записан: %2").arg(QDir::toNativeSeparators(path), why));
}

}   // namespace

// The file is opened once here to check that it reads, and then again by Settings::load for the
// time-outs. A missing file returns before either step, leaving the struct defaults (60 seconds
// per file server, 30 for mail).
ConnectionSettings ConnectionSettings::read(const QString& path)
{
    ConnectionSettings s;
    const QFileInfo fi(path);
    if (!fi.exists())
        return s;
    if (!fi.isFile() || !fi.isReadable())
        throw AppError(QStringLiteral("Файл настроек недоступен для чтения: %1").arg(path));
    QSettings ini(path, QSettings::IniFormat);
    if (ini.status() != QSettings::NoError)
        throw AppError(QStringLiteral("Файл настроек повреждён: %1").arg(path));
    // What the checks wait, read as the program reads it.
    const Settings program = Settings::load(path);
    s.dbTimeouts = program.dbTimeouts;
    s.mailTimeoutSec = program.mail.timeoutSec;
    // The time-out and both key tables of profile i come from the same index.
    for (int i = 0; i < 2; ++i) {
        s.fileServerTimeoutSec[i] = program.profile[i].fileServerTimeoutSec;
        ini.beginGroup(profileGroup(i));
        readKeys(ini, dbKeys(), s.db[i]);
        readKeys(ini, fileKeys(), s.files[i]);
        ini.endGroup();
    }
    ini.beginGroup(QStringLiteral("mail"));
    readKeys(ini, mailKeys(), s.mail);
    ini.endGroup();
    return s;
}

void ConnectionSettings::write(const QString& path, const ConnectionSettings& before) const
{
    const QFileInfo target(path);
    const QString folder = target.absolutePath();
    if (!QFileInfo(folder).isDir()) {
        // A folder made for the file holding passwords is its owner's alone.
        if (!QDir().mkpath(folder)
            || !QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner))
            notWritten(path, QStringLiteral("не удалось создать папку «%1»").arg(QDir::toNativeSeparators(folder)));
    }
    // Written through a link, the passwords would land in whatever it names.
    SafeFile::checkTarget(path);

    // The POSIX calls below need the path as bytes in the file system's encoding.
    const QByteArray file = QFile::encodeName(target.absoluteFilePath());
    bool created = false;
    if (!target.exists()) {
        // Made first, empty and owner-only, so that the file QSettings
        // writes in its place takes the same permissions.
        const int fd = ::open(file.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        // open fails if the file appeared after the exists() check (O_EXCL) or the name is a link
        // (O_NOFOLLOW), so nothing is created through it.
        if (fd < 0)
            notWritten(path, QString::fromLocal8Bit(std::strerror(errno)));
        ::close(fd);
        // Marks the empty file as made by this call, so a failed write can remove it again.
        created = true;
    } else if (::chmod(file.constData(), 0600) != 0) {
        // An existing file is narrowed to owner-only before any password goes into it.
        notWritten(path, QString::fromLocal8Bit(std::strerror(errno)));
    }

    // Read inside the block so that QSettings is destroyed and has let go of the file before the
    // cleanup below removes it.
    QSettings::Status status;
    {
        QSettings ini(path, QSettings::IniFormat);
        // All or nothing: a new file replaces the old one in one step.
        ini.setAtomicSyncRequired(true);
        for (int i = 0; i < 2; ++i) {
            ini.beginGroup(profileGroup(i));
            writeKeys(ini, dbKeys(), db[i], before.db[i]);
            writeKeys(ini, fileKeys(), files[i], before.files[i]);
            ini.endGroup();
        }
        ini.beginGroup(QStringLiteral("mail"));
        writeKeys(ini, mailKeys(), mail, before.mail);
        ini.endGroup();
        // With atomic sync required, the status after sync tells whether the replacement took
        // place.
        ini.sync();
        status = ini.status();
    }
    if (status != QSettings::NoError) {
        // Only a file this call created is removed. An existing file stays as it was, since the
        // atomic sync never half-replaced it.
        if (created)
            QFile::remove(path);
        notWritten(path,
            status == QSettings::FormatError ? QStringLiteral("он повреждён")
                                             : QStringLiteral("нет доступа к файлу или папке"));
    }
    // Applied again because the file now on disk is the one QSettings wrote in place of the old
    // one.
    if (::chmod(file.constData(), 0600) != 0)
        notWritten(path, QString::fromLocal8Bit(std::strerror(errno)));
}

// Surrounding blanks are ignored: " 8080 " passes. "0", "65536" and "80a" fail. "" and "  " pass
// as the default port.
bool ConnectionSettings::isPort(const QString& text)
{
    if (text.trimmed().isEmpty())
        return true;
    bool ok = false;
    const int port = text.trimmed().toInt(&ok);
    return ok && port >= 1 && port <= 65535;
}
