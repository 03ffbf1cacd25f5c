#pragma once
// Errors are exceptions.  A window catches the failures it expects; anything
// else reaches the application's general handler, which shows what() in an
// error box titled with the program's name.
#include <QString>
#include <stdexcept>

class QSqlError;

class AppError : public std::runtime_error {
public:
    explicit AppError(const QString& message) : std::runtime_error(message.toStdString()), m_message(message) { }
    const QString& message() const { return m_message; }
    // The name shown where a message names the kind of error.
    virtual QString className() const { return QStringLiteral("AppError"); }

private:
    QString m_message;
};

// A failure reported by the database server or its client library.
class DbError : public AppError {
public:
    DbError(const QString& message, int nativeCode) : AppError(message), m_code(nativeCode) { }
    int nativeCode() const { return m_code; }
    QString className() const override { return QStringLiteral("DbError"); }

    // The failure as the server worded it (the driver's text when the server
    // said nothing), with the server's code.  Defined in data/Errors.cpp: this
    // header stays free of Qt SQL for security/.
    static DbError from(const QSqlError& e);

    // The link to the server is gone (server down or restarted, session
    // killed, idle time-out, a read or write time-out of a half-open link):
    // the client's own codes and the server's last words before it closes.
    static bool isLostLink(int code)
    {
        switch (code) {
        case 2006:   // server has gone away
        case 2013:   // lost connection during query
        case 2055:   // lost connection, system error
        case 2026:   // the TLS layer of an open link broke (its peer went)
        case 1053:   // server shutdown in progress
        case 1927:   // connection was killed
        case 4031:   // disconnected by the server for inactivity
            return true;
        default: return false;
        }
    }
    bool lostLink() const { return isLostLink(m_code); }

    // The same failure again within one action, after its box has been
    // shown: it still ends the action, but shows nothing more.
    bool alreadyReported() const { return m_reported; }
    DbError reported() const
    {
        DbError e(*this);
        e.m_reported = true;
        return e;
    }

private:
    int m_code;
    bool m_reported = false;
};

// Whether a box should show this error: not when it repeats one shown already.
inline bool worthShowing(const std::exception& e)
{
    auto* d = dynamic_cast<const DbError*>(&e);
    return !d || !d->alreadyReported();
}

// Lets callers print any exception the same way, including plain std ones.
inline QString errorText(const std::exception& e)
{
    if (auto* a = dynamic_cast<const AppError*>(&e))
        return a->message();
    return QString::fromUtf8(e.what());
}
