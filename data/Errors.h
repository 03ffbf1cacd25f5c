#pragma once
// Errors are exceptions.  A window catches the failures it expects; anything
// else reaches the application's general handler, which shows what() in an
// error box titled with the program's name.
#include <QString>
#include <stdexcept>

class AppError : public std::runtime_error {
public:
    explicit AppError(const QString& message)
        : std::runtime_error(message.toStdString()), m_message(message) {}
    const QString& message() const { return m_message; }
    // The name shown where a message names the kind of error.
    virtual QString className() const { return QStringLiteral("AppError"); }

private:
    QString m_message;
};

// A failure reported by the database server or its client library.
class DbError : public AppError {
public:
    DbError(const QString& message, int nativeCode)
        : AppError(message), m_code(nativeCode) {}
    int nativeCode() const { return m_code; }
    QString className() const override { return QStringLiteral("DbError"); }

private:
    int m_code;
};

// Lets callers print any exception the same way, including plain std ones.
inline QString errorText(const std::exception& e)
{
    if (auto* a = dynamic_cast<const AppError*>(&e))
        return a->message();
    return QString::fromUtf8(e.what());
}
