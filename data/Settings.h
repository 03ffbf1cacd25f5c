#pragma once
// Deployment settings: nothing secret is compiled into the program.  The INI
// file is found at --config PATH, else $VELMORA_CONFIG, else the user's
// configuration folder.  Profile values are kept as Base64 text, the way the
// program has always stored them, and decoded only when used.
#include <QString>
#include <QStringList>

#include "data/MailSend.h"

class QSettings;

struct NetProfileSettings {
    // Base64 text of each value, as stored.
    QString userName, password, server, database, port;
    QString httpHost, httpPort, ftpHost, ftpPort, ftpUser, ftpPassword;
    // The database link is encrypted (TLS) and the server's certificate
    // checked against this CA file (plain path); empty: the system's trust
    // bundle.
    QString caFile;
    // UNSAFE: a plain link that carries passwords and pupils' personal data
    // readable on the way.  Only an explicit setting turns TLS off.
    bool unsafeNoTls = false;
    // Plain values: the file server over https:// and explicit FTP over TLS
    // (the centre's server speaks plain HTTP and FTP, so both default off),
    // and an extra CA file (PEM) their certificates are checked against.
    bool httpTls = false;
    bool ftpTls = false;
    QString fileServerCaFile;
    // A file-server transfer that stalls this long (seconds) fails.
    int fileServerTimeoutSec = 60;
};

// Time-outs of the database link, in seconds.  A half-open link (the server
// or the network gone without a word) fails a statement after the read or
// write time-out instead of freezing the window.
struct DbTimeouts {
    int connectSec = 10;
    int readSec = 30;
    int writeSec = 30;
};

struct Settings {
    NetProfileSettings profile[2];
    DbTimeouts dbTimeouts;
    MailAccount mail;   // the SMTP account of password letters
    QString outputBase;   // folder under which "Списки", "Рейтинги", ... are made
    QString updater;   // external updater program
    QString siteUrl;   // the centre's web site
    QString noticePrefix;   // fixed start of the notice line of the main window
    QString path;   // the file these settings came from

    // Throws AppError with a clear text when the file is missing or unreadable.
    static Settings load(const QString& path);
    // The path chosen by the rules above from the program's arguments.
    static QString locate(const QStringList& arguments);
    // Whether users of the machine other than the file's owner can read or
    // write the file: it grants its group or others reading or writing, and
    // no folder above it keeps them out.  The file holds the database
    // password.
    static bool openToOthers(const QString& path);

    // A plain text value of the file: QSettings reads an unquoted value with
    // commas as a list, which this joins back.
    static QString iniText(const QSettings& ini, const char* key, const QString& fallback = QString());
    // A path the file names: a relative one lies beside the file iniPath.
    static QString besideIni(const QString& iniPath, const QString& path);
};
