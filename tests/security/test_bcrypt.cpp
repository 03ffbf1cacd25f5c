// TBCrypt against published vectors and against python's bcrypt module, an
// independent implementation, in both directions; plus the parsing and error
// rules that decide between "wrong password" and "broken stored string".
#include "security/Bcrypt.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

std::string str(const QString& s)
{
    return s.toStdString();
}

// The message of the BcryptError that f raises, or "(no error)".
std::string errorOf(const std::function<void()>& f)
{
    try {
        f();
    } catch (const BcryptError& e) {
        return str(e.message());
    }
    return "(no error)";
}

// python's bcrypt, fed the full UTF-8 bytes of each password.  It applies
// the 55-byte cut itself, so the rule is stated independently of our code.
// Each request is {"op": "hash"|"check"|"checkFull", "pw": hex, "hash": ...}.
QJsonArray python(const QJsonArray& requests)
{
    static const char script[] = R"PY(
import bcrypt, json, sys
out = []
for r in json.load(sys.stdin):
    pw = bytes.fromhex(r["pw"])
    if r["op"] == "hash":
        out.append(bcrypt.hashpw(pw[:55], bcrypt.gensalt(r["cost"], prefix=b"2a")).decode())
    elif r["op"] == "check":
        out.append(bcrypt.checkpw(pw[:55], r["hash"].encode()))
    else:
        out.append(bcrypt.checkpw(pw, r["hash"].encode()))
json.dump(out, sys.stdout)
)PY";
    QProcess p;
    p.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QString::fromUtf8(script)});
    EXPECT_TRUE(p.waitForStarted(10000));
    p.write(QJsonDocument(requests).toJson(QJsonDocument::Compact));
    p.closeWriteChannel();
    EXPECT_TRUE(p.waitForFinished(120000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    return QJsonDocument::fromJson(p.readAllStandardOutput()).array();
}

QString hexUtf8(const QString& s)
{
    return QString::fromLatin1(s.toUtf8().toHex());
}

// Passwords around the 55-byte limit, in one and two bytes per character.
QStringList oraclePasswords()
{
    const QString cyr = QStringLiteral("абвгдеёжзийклмнопрстуфхцчшщъыьэюя");
    return {
        QString(),
        QStringLiteral("correct horse battery staple"),
        QStringLiteral("Пароль_Олимпиада-2024"),
        QString(55, QLatin1Char('x')),   // exactly 55 bytes
        QStringLiteral("0123456789").repeated(6),   // 60 bytes
        cyr.left(28),   // 56 bytes
        cyr.left(27) + QLatin1Char('z'),   // 55 bytes, last one ASCII
        QStringLiteral("ключ 🔑 with a four-byte character"),
    };
}

}   // namespace

TEST(Bcrypt, PublishedVectorsVerifyAndNearMissesDoNot)
{
    // OpenBSD / jBCrypt vectors (all within 55 bytes).
    const struct {
        const char* password;
        const char* hash;
    } vectors[] = {
        {"", "$2a$06$DCq7YPn5Rq63x1Lad4cll.TV4S6ytwfsfvkgY8jIucDrjc8deX1s."},
        {"", "$2a$10$k1wbIrmNyFAPwPVPSVa/zecw2BCEnBwVS2GbrmgzxFUOqW9dk4TCW"},
        {"a", "$2a$08$cfcvVd2aQ8CMvoMpP2EBfeodLEkkFJ9umNEfPD18.hUF62qqlC/V."},
        {"abc", "$2a$06$If6bvum7DFjUnE9p2uDeDu0YHzrHM6tf.iqN8.yx.jNN1ILEf7h0i"},
        {"abcdefghijklmnopqrstuvwxyz", "$2a$06$.rCVZVOThsIa97pEDOxvGuRRgzG64bvtJ0938xuqzv18d3ZpQhstC"},
        {"~!@#$%^&*()      ~!@#$%^&*()PNBFRD", "$2a$08$Eq2r4G/76Wv39MzSX262huzPz612MZiYHVUJe/OcOql2jo4.9UxTW"},
        {"U*U", "$2a$05$CCCCCCCCCCCCCCCCCCCCC.E5YPO9kmyuRGyh0XouQYb4YMJKvyOeW"},
        {"U*U*U", "$2a$05$XXXXXXXXXXXXXXXXXXXXXOAcXxm9kjPGEMsLznoKqmqw7tc8WCx4a"},
    };
    for (const auto& v : vectors) {
        const QString pw = QString::fromLatin1(v.password);
        const QString hash = QString::fromLatin1(v.hash);
        EXPECT_TRUE(TBCrypt::CheckPassword(pw, hash)) << v.password << " " << v.hash;
        EXPECT_FALSE(TBCrypt::CheckPassword(pw + QLatin1Char('!'), hash)) << v.password;

        // The raw hash formats back to the published string, byte for byte.
        QString version;
        QByteArray salt;
        int cost = 0;
        ASSERT_TRUE(TBCrypt::TryParseHashString(hash, version, salt, cost));
        EXPECT_EQ(str(version), "2a");
        EXPECT_EQ(salt.size(), 16);
        EXPECT_EQ(str(TBCrypt::FormatPasswordHashForBsd(cost, salt, TBCrypt::HashPassword(pw, salt, cost))), v.hash);
    }
}

TEST(Bcrypt, PythonHashesVerifyHere)
{
    const QStringList passwords = oraclePasswords();
    QJsonArray requests;
    for (const QString& pw : passwords)
        requests.append(QJsonObject {{"op", "hash"}, {"pw", hexUtf8(pw)}, {"cost", 4}});
    const QJsonArray hashes = python(requests);
    ASSERT_EQ(hashes.size(), passwords.size());

    for (int i = 0; i < passwords.size(); ++i) {
        const QString h = hashes.at(i).toString();
        ASSERT_TRUE(h.startsWith(QLatin1String("$2a$04$"))) << str(h);
        EXPECT_TRUE(TBCrypt::CheckPassword(passwords.at(i), h)) << str(passwords.at(i));
        EXPECT_FALSE(TBCrypt::CheckPassword(QLatin1Char('!') + passwords.at(i), h)) << str(passwords.at(i));
    }
}

TEST(Bcrypt, OurHashesVerifyInPython)
{
    const QStringList passwords = oraclePasswords();
    QStringList ours;
    QJsonArray requests;
    for (const QString& pw : passwords) {
        ours << TBCrypt::HashPassword(pw, 4);
        requests.append(QJsonObject {{"op", "check"}, {"pw", hexUtf8(pw)}, {"hash", ours.last()}});
        // Python's bcrypt takes up to 72 bytes: past 55 it must disagree.
        requests.append(QJsonObject {{"op", "checkFull"}, {"pw", hexUtf8(pw)}, {"hash", ours.last()}});
        // And a wrong password must fail there too.
        requests.append(QJsonObject {{"op", "check"}, {"pw", hexUtf8(QLatin1Char('!') + pw)}, {"hash", ours.last()}});
    }
    const QJsonArray answers = python(requests);
    ASSERT_EQ(answers.size(), 3 * passwords.size());

    for (int i = 0; i < passwords.size(); ++i) {
        const bool over55 = passwords.at(i).toUtf8().size() > 55;
        EXPECT_TRUE(answers.at(3 * i).toBool()) << str(passwords.at(i)) << " " << str(ours.at(i));
        EXPECT_EQ(answers.at(3 * i + 1).toBool(), !over55) << str(passwords.at(i));
        EXPECT_FALSE(answers.at(3 * i + 2).toBool()) << str(passwords.at(i));
    }
}

TEST(Bcrypt, HashPasswordWritesFreshCost10Strings)
{
    const QString pw = QStringLiteral("Секрет42");
    const QString a = TBCrypt::HashPassword(pw);
    const QString b = TBCrypt::HashPassword(pw);
    EXPECT_EQ(a.size(), 60);
    EXPECT_TRUE(a.startsWith(QLatin1String("$2a$10$"))) << str(a);
    EXPECT_NE(a, b);   // a new salt each time
    EXPECT_TRUE(TBCrypt::CheckPassword(pw, a));
    EXPECT_TRUE(TBCrypt::CheckPassword(pw, b));
    EXPECT_FALSE(TBCrypt::CheckPassword(QStringLiteral("секрет42"), a));
    EXPECT_FALSE(TBCrypt::CheckPassword(QString(), a));
}

TEST(Bcrypt, OnlyTheFirst55Utf8BytesCount)
{
    const QByteArray salt = TBCrypt::GenerateSalt();
    const auto h = [&](const QString& pw) { return TBCrypt::HashPassword(pw, salt, 4); };
    const QString ascii60 = QStringLiteral("abcdefghij").repeated(6);
    const QString cyr28 = QStringLiteral("Жж").repeated(14);
    ASSERT_EQ(cyr28.toUtf8().size(), 56);

    EXPECT_EQ(h(ascii60), h(ascii60.left(55)));
    EXPECT_NE(h(ascii60.left(55)), h(ascii60.left(54)));
    // The 28th letter is cut after its first byte: a different letter with
    // the same lead byte hashes the same, one with another lead byte does not.
    EXPECT_EQ(h(cyr28), h(cyr28.left(27) + QStringLiteral("Ё")));   // Ё D0 81 shares the lead byte of ж D0 B6
    EXPECT_NE(h(cyr28), h(cyr28.left(27) + QStringLiteral("ё")));   // ё D1 91 does not
    EXPECT_NE(h(QString()), h(QStringLiteral(" ")));
}

TEST(Bcrypt, StoredStringsThatParseButNeverVerify)
{
    const QString pw = QStringLiteral("olymp");
    const QString good = TBCrypt::HashPassword(pw, 5);
    ASSERT_TRUE(TBCrypt::CheckPassword(pw, good));

    QString capital = good;
    capital[2] = QLatin1Char('A');
    QString tail = good;
    tail[59] = tail[59] == QLatin1Char('.') ? QLatin1Char('/') : QLatin1Char('.');
    const QString cases[] = {
        capital,   // "$2A$"
        QStringLiteral("$2$") + good.mid(4),   // the old prefix
        good + QLatin1Char('x'),   // extra character after the 60th
        good.left(59),   // one character short
        tail,   // last hash character changed
        good.toLower(),   // letter case is significant
    };
    for (const QString& s : cases)
        EXPECT_FALSE(TBCrypt::CheckPassword(pw, s)) << str(s);

    QString version;
    QByteArray salt;
    int cost = 0;
    ASSERT_TRUE(TBCrypt::TryParseHashString(capital, version, salt, cost));
    EXPECT_EQ(str(version), "2A");
    EXPECT_EQ(cost, 5);
    ASSERT_TRUE(TBCrypt::TryParseHashString(QStringLiteral("$2$") + good.mid(4), version, salt, cost));
    EXPECT_EQ(str(version), "2");
}

TEST(Bcrypt, BrokenStoredStringsRaiseTheirErrors)
{
    const QString good = QStringLiteral("$2a$06$DCq7YPn5Rq63x1Lad4cll.TV4S6ytwfsfvkgY8jIucDrjc8deX1s.");
    const QString rest = good.mid(7);   // salt and hash
    const struct {
        QString stored;
        const char* error;
    } cases[] = {
        {QStringLiteral("$2y$06$") + rest, "Invalid hash string"},
        {QStringLiteral("$2b$06$") + rest, "Invalid hash string"},
        {good.left(27), "Invalid hash string"},
        {QString(), "Invalid hash string"},
        {QStringLiteral("$2a$6$") + rest + QLatin1Char('.'), "Invalid hash string"},   // one cost digit
        {QStringLiteral("$2a$1a$") + rest, "Invalid hash string"},
        {QStringLiteral("$2a$06.") + rest, "Invalid hash string"},
        {QStringLiteral("$2a$06$DCq7YPn5Rq63x1Lad4c!l.") + good.mid(29), "Invalid base64 hash string"},
        {QStringLiteral("$2a$03$") + rest, "Blowfish: Cost (3) must be between 4..31"},
        {QStringLiteral("$2a$32$") + rest, "Blowfish: Cost (32) must be between 4..31"},
        {QStringLiteral("$2$00$") + rest, "Blowfish: Cost (0) must be between 4..31"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(errorOf([&] { TBCrypt::CheckPassword(QString(), c.stored); }), c.error) << str(c.stored);
}

TEST(Bcrypt, SetupRejectsBadCostKeyAndSalt)
{
    const QByteArray salt(16, '\x5a');
    const QByteArray key("k", 2);
    EXPECT_EQ(
        errorOf([&] { TBCrypt::HashPassword(QStringLiteral("p"), 3); }), "Blowfish: Cost (3) must be between 4..31");
    EXPECT_EQ(errorOf([&] { TBCrypt::CryptCore(32, key, salt); }), "Blowfish: Cost (32) must be between 4..31");
    EXPECT_EQ(errorOf([&] { TBCrypt::CryptCore(4, QByteArray(57, 'k'), salt); }),
        "Blowfish: Key must be between 1 and 56 bytes long");
    EXPECT_EQ(errorOf([&] { TBCrypt::CryptCore(4, QByteArray(), salt); }),
        "Blowfish: Key must be between 1 and 56 bytes long");
    EXPECT_EQ(errorOf([&] { TBCrypt::CryptCore(4, key, salt.left(15)); }), "Blowfish: salt must be 16 bytes");
    EXPECT_EQ(errorOf([&] { TBCrypt::CryptCore(4, QByteArray(56, 'k'), salt); }), "(no error)");
}

TEST(Bcrypt, BsdBase64)
{
    // Round trips of every tail length, with bytes that use all six bits.
    const QByteArray data = QByteArray::fromHex("00ff10e7f3817c0b5ad2");
    for (int n = 0; n <= data.size(); ++n) {
        const QString text = TBCrypt::BsdBase64Encode(data, n);
        EXPECT_EQ(text.size(), (n * 4 + 2) / 3) << n;
        EXPECT_EQ(TBCrypt::BsdBase64Decode(text), data.left(n)) << n;
    }
    // Index 0 is the full stop and 63 is '9'.
    EXPECT_EQ(str(TBCrypt::BsdBase64Encode(QByteArray::fromHex("000000ffffff"), 6)), "....9999");

    EXPECT_EQ(errorOf([&] { TBCrypt::BsdBase64Encode(data, data.size() + 1); }), "Invalid length");
    EXPECT_EQ(errorOf([&] { TBCrypt::BsdBase64Decode(QStringLiteral("abcde")); }), "Invalid base64 hash string");
    EXPECT_EQ(errorOf([&] { TBCrypt::BsdBase64Decode(QStringLiteral("ab=c")); }), "Invalid base64 hash string");
    EXPECT_EQ(errorOf([&] { TBCrypt::BsdBase64Decode(QStringLiteral("abж")); }), "Invalid base64 hash string");
}

TEST(Bcrypt, Utf8OfUnpairedSurrogatesIsTheReplacementCharacter)
{
    const QString pairAndStrays = QStringLiteral("я🔑") + QChar(0xD800) + QLatin1Char('a') + QChar(0xDC00);
    EXPECT_EQ(TBCrypt::WideStringToUtf8(pairAndStrays).toHex().toStdString(),
        "d18f"
        "f09f9491"
        "efbfbd"
        "61"
        "efbfbd");
    // A stray surrogate is not the same password as a literal "?".
    EXPECT_NE(TBCrypt::HashPassword(QString(QChar(0xD800)), QByteArray(16, '\1'), 4),
        TBCrypt::HashPassword(QStringLiteral("?"), QByteArray(16, '\1'), 4));
}
