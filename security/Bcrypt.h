#pragma once
// bcrypt password hashes (Provos and Mazieres, 1999) as the programme's
// database keeps them in tkz_users.password: "$2a$", two-digit cost, 22
// characters of salt and 31 of hash, all in bcrypt's own Base64.  The web
// site and the other workstations share that column, so the format and the
// 55-byte password limit below are part of the data contract.
#include "data/Errors.h"
#include "security/Blowfish.h"

#include <QByteArray>
#include <QString>

// Every failure of hashing or checking; message() is the text shown to the user.
class BcryptError : public AppError {
public:
    using AppError::AppError;
    QString className() const override { return QStringLiteral("BcryptError"); }
};

class TBCrypt {
public:
    // The cost of every hash this program writes.
    static constexpr int DefaultCost = 10;
    // Passwords are cut to this many UTF-8 bytes before the closing zero byte.
    static constexpr int MaxPasswordBytes = 55;
    static constexpr int SaltBytes = 16;
    static constexpr int HashBytes = 24;

    // A new "$2a$10$..." string (60 characters) with a fresh random salt.
    static QString HashPassword(const QString& password);
    // The same with another cost (4..31), for tests and measurements.
    static QString HashPassword(const QString& password, int cost);
    // The raw 24-byte hash of password for the given 16-byte salt and cost.
    static QByteArray HashPassword(const QString& password, const QByteArray& salt, int cost);

    // True only when password hashes to exactly expectedHashString.  Raises
    // BcryptError "Invalid hash string" for anything that is not a "$2a$" or
    // "$2$" string, and the setup errors for a stored cost outside 4..31.
    static bool CheckPassword(const QString& password, const QString& expectedHashString);

    // 16 bytes from the operating system's cryptographic random source.
    static QByteArray GenerateSalt();

    // Splits a stored string into version ("2a", "2A" or "2"), salt and cost.
    // Returns false for strings it does not recognise; a salt with a character
    // outside bcrypt's alphabet raises "Invalid base64 hash string".
    static bool TryParseHashString(const QString& hashString, QString& version, QByteArray& salt, int& cost);

    // "$2a$" + cost as two digits + "$" + 22 characters of salt + 31 of hash
    // (the first 23 bytes of hash).
    static QString FormatPasswordHashForBsd(int cost, const QByteArray& salt, const QByteArray& hash);

    // UTF-8 bytes of a UTF-16 string; an unpaired surrogate becomes U+FFFD.
    static QByteArray WideStringToUtf8(const QString& text);

    // bcrypt's Base64: alphabet "./A-Za-z0-9", no padding.  Encodes the first
    // count bytes of data ("Invalid length" when data is shorter).
    static QString BsdBase64Encode(const QByteArray& data, int count);
    static QByteArray BsdBase64Decode(const QString& text);

    // The expensive key setup: state from pi, one salted expansion, then
    // 2^cost unsalted expansions alternating key and salt.
    static TBlowfish EksBlowfishSetup(int cost, const QByteArray& salt, const QByteArray& key);
    // One key expansion; an all-zero (or empty) salt means no salt mixing.
    static void ExpandKey(TBlowfish& state, const QByteArray& salt, const QByteArray& key);
    // key is the password bytes with the closing zero (1..56 bytes).
    static QByteArray CryptCore(int cost, const QByteArray& key, const QByteArray& salt);
};
