#pragma once
// Tries the servers of the connection settings for real, the way the program
// uses them, and says in plain words what failed.  Each check returns what
// it achieved; a failure throws AppError whose message names the cause a
// person can act on (a name unknown, nothing listening, a certificate for
// another name or of an unknown signer, a refused login, a database or table
// missing), told apart by the client libraries' codes.  No widgets here.
#include <QString>

#include "data/SettingsFile.h"

namespace ConnectionCheck {

// Connects as connectDB does (TLS and the certificate's name checked
// against the CA file, the restricted sign-in methods, the first usable
// server of the list) and reads the table of school years.
QString database(const DbEndpoint& e, const DbTimeouts& timeouts, const QString& iniPath);

// Lists the works folder over FTP (explicit TLS when the profile asks).
QString fileServer(const FileServerEndpoint& e, int timeoutSec, const QString& iniPath);

// Greets the SMTP server, starts TLS and logs in; no letter is sent.
QString mail(const MailEndpoint& e, int timeoutSec, const QString& iniPath);

}   // namespace ConnectionCheck
