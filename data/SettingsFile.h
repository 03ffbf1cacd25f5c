#pragma once
// The connection settings of the INI file as a person edits them: every value
// as plain text, whatever the file keeps as Base64.  Read from the file the
// program reads at start and written back into it: the same sections, keys
// and encodings, and every key this does not name kept as it was.
#include <QString>

#include "data/Settings.h"

// The database server of a profile ([profileN]).
struct DbEndpoint {
    QString server;   // "host[:port],host[:port]": the servers of one cluster, in order
    QString port;
    QString database;
    QString user;
    QString password;
    QString caFile;   // as written: a relative path lies beside the file
    bool unsafeNoTls = false;
};

// The file server of a profile ([profileN]).
struct FileServerEndpoint {
    QString httpHost;
    QString httpPort;
    QString ftpHost;
    QString ftpPort;
    QString ftpUser;
    QString ftpPassword;
    QString caFile;   // FileServerCaFile
    bool httpTls = false;
    bool ftpTls = false;
};

// The account of the password letters ([mail]).
struct MailEndpoint {
    QString host;
    QString port;   // empty: 587
    QString user;
    QString password;
    QString fromName;
    QString fromAddress;   // empty: the account
    QString caFile;
};

struct ConnectionSettings {
    DbEndpoint db[2];
    FileServerEndpoint files[2];
    MailEndpoint mail;
    // Not edited here; a check waits as long as the program would.
    DbTimeouts dbTimeouts;
    int fileServerTimeoutSec[2] = {60, 60};
    int mailTimeoutSec = 30;

    // The settings of the file at path; a missing file gives empty ones.
    // Throws AppError when the file is there but cannot be read.
    static ConnectionSettings read(const QString& path);

    // Writes into the file at path each value that differs from before
    // (what read() gave), leaving every other line's value as it was; a new
    // file gets the values that are not empty.  The folder is made when
    // missing, the file is replaced at once (never left half written) and
    // readable by its owner only.  Throws AppError naming the file.
    void write(const QString& path, const ConnectionSettings& before) const;

    // Whether text is a port (1-65535); empty counts as one (the default).
    static bool isPort(const QString& text);
};
