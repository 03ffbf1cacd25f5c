/*
 * Produces and checks bcrypt hash strings. HashPassword turns the password into UTF-8 and keeps 55
 * bytes plus a closing zero. CryptCore then runs the expensive Blowfish setup on that key and the
 * salt and enciphers a fixed 24-byte text 64 times. FormatPasswordHashForBsd writes the cost, salt
 * and hash in bcrypt's Base64. CheckPassword parses a stored string back into cost and salt,
 * rehashes the password the same way and compares the two strings without an early exit. Every
 * failure is raised as BcryptError through fail().
 */
#include "security/Bcrypt.h"

#include <QRandomGenerator>

namespace {

// Index i holds the character that alphabetIndex maps back to i, so the two must change together.
const char kAlphabet[] = "./ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

// The magic text bcrypt encrypts with the expensive state.
const char kMagic[] = "OrpheanBeholderScryDoubt";

// Declared noreturn, so alphabetIndex, which ends by calling it, needs no return statement after
// it.
[[noreturn]] void fail(const QString& text)
{
    throw BcryptError(text);
}

// Maps '.' to 0, '/' to 1, 'A'..'Z' to 2..27, 'a'..'z' to 28..53 and '0'..'9' to 54..63; any other
// character throws.
int alphabetIndex(QChar c)
{
    const ushort u = c.unicode();
    if (u == '.')
        return 0;
    if (u == '/')
        return 1;
    if (u >= 'A' && u <= 'Z')
        return u - 'A' + 2;
    if (u >= 'a' && u <= 'z')
        return u - 'a' + 28;
    if (u >= '0' && u <= '9')
        return u - '0' + 54;
    fail(QStringLiteral("Invalid base64 hash string"));
}

const uint8_t* bytes(const QByteArray& a)
{
    return reinterpret_cast<const uint8_t*>(a.constData());
}

void checkSalt(const QByteArray& salt)
{
    // Exactly 16 bytes are required; a well-formed 22-character salt decodes to that many.
    if (salt.size() != TBCrypt::SaltBytes)
        fail(QStringLiteral("Blowfish: salt must be 16 bytes"));
}

void checkKey(const QByteArray& key)
{
    // The message has always promised at least one byte; an empty key would
    // leave nothing to repeat into the P-array.
    if (key.isEmpty() || key.size() > 56)
        fail(QStringLiteral("Blowfish: Key must be between 1 and 56 bytes long"));
}

// Compares without an early exit, so the time taken says nothing about how
// much of a guessed hash was right.
bool sameText(const QString& a, const QString& b)
{
    if (a.size() != b.size())
        return false;
    // Every differing bit is OR-ed in, so one mismatch anywhere leaves diff non-zero.
    ushort diff = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        diff |= a.at(i).unicode() ^ b.at(i).unicode();
    return diff == 0;
}

}   // namespace

QString TBCrypt::HashPassword(const QString& password)
{
    return HashPassword(password, DefaultCost);
}

QString TBCrypt::HashPassword(const QString& password, int cost)
{
    // Each call draws a new random salt, so the same password hashed twice gives different
    // strings. CheckPassword matches both because the salt travels inside the string.
    const QByteArray salt = GenerateSalt();
    return FormatPasswordHashForBsd(cost, salt, HashPassword(password, salt, cost));
}

QByteArray TBCrypt::HashPassword(const QString& password, const QByteArray& salt, int cost)
{
    // Only the first 55 bytes count, and the closing zero byte is part of the
    // key, as the "$2a$" hashes of the rest of the programme have it.
    QByteArray key = WideStringToUtf8(password).left(MaxPasswordBytes);
    // An empty password still yields a 1-byte key (just the zero), meeting checkKey's lower bound.
    // A long one gives 55 + 1 = 56 bytes, its upper bound.
    key.append('\0');
    return CryptCore(cost, key, salt);
}

bool TBCrypt::CheckPassword(const QString& password, const QString& expectedHashString)
{
    QString version;
    QByteArray salt;
    int cost = 0;
    // A string that does not parse throws rather than returning false.
    if (!TryParseHashString(expectedHashString, version, salt, cost))
        fail(QStringLiteral("Invalid hash string"));
    // Always written back with "$2a$", so "$2$" and "$2A$" strings parse but
    // never match.
    const QString actual = FormatPasswordHashForBsd(cost, salt, HashPassword(password, salt, cost));
    return sameText(actual, expectedHashString);
}

QByteArray TBCrypt::GenerateSalt()
{
    // Four 32-bit words make up the 16 salt bytes.
    quint32 words[SaltBytes / 4];
    QRandomGenerator::system()->fillRange(words);
    return QByteArray(reinterpret_cast<const char*>(words), SaltBytes);
}

bool TBCrypt::TryParseHashString(const QString& hashString, QString& version, QByteArray& salt, int& cost)
{
    // Shorter strings are rejected before any character is indexed.
    if (hashString.size() < 28)
        return false;
    QString work;
    // The match ignores case, so "$2A$" is accepted too and its version keeps the capital.
    if (hashString.left(4).compare(QLatin1String("$2a$"), Qt::CaseInsensitive) == 0) {
        version = hashString.mid(1, 2);
        // work starts at the cost digits: two digits, "$", then 22 salt characters and the hash,
        // which this parse never reads.
        work = hashString.mid(4, 25);
    } else if (hashString.left(3) == QLatin1String("$2$")) {
        version = QStringLiteral("2");
        work = hashString.mid(3, 25);
    } else {
        return false;
    }

    // Two decimal digits and a "$"; anything else is not a cost.
    const QChar d1 = work.at(0), d2 = work.at(1);
    int parsed = -1;
    if (d1 >= QLatin1Char('0') && d1 <= QLatin1Char('9') && d2 >= QLatin1Char('0') && d2 <= QLatin1Char('9'))
        parsed = (d1.unicode() - '0') * 10 + (d2.unicode() - '0');
    if (parsed < 0 || work.at(2) != QLatin1Char('$'))
        return false;

    // Characters 3..24 of work are the salt; a wrong character there throws instead of returning
    // false.
    salt = BsdBase64Decode(work.mid(3, 22));
    cost = parsed;
    return true;
}

QString TBCrypt::FormatPasswordHashForBsd(int cost, const QByteArray& salt, const QByteArray& hash)
{
    // %.2d pads a cost of 4 to "04". 16 salt bytes give 22 characters and the first 23 hash bytes
    // give 31, so a cost-10 result is 7 + 22 + 31 = 60 characters.
    return QString::asprintf("$2a$%.2d$", cost) + BsdBase64Encode(salt, SaltBytes)
        + BsdBase64Encode(hash, HashBytes - 1);
}

QByteArray TBCrypt::WideStringToUtf8(const QString& text)
{
    // Written out rather than QString::toUtf8(), which turns an unpaired
    // surrogate into "?"; the replacement character is what other UTF-16
    // converters produce, and it keeps such a password distinct from one
    // that really contains "?".
    QByteArray out;
    // Three bytes per UTF-16 unit is enough, since a surrogate pair is two units that yield four
    // bytes.
    out.reserve(text.size() * 3);
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        uint c = text.at(i).unicode();
        // A high surrogate followed by a low one combines into one code point above U+FFFF, and
        // both units are consumed. For example, U+D83D U+DE00 gives U+1F600.
        if (QChar::isHighSurrogate(c) && i + 1 < n && QChar::isLowSurrogate(text.at(i + 1).unicode())) {
            c = QChar::surrogateToUcs4(char16_t(c), text.at(i + 1).unicode());
            ++i;
        } else if (QChar::isSurrogate(c)) {
            c = 0xFFFD;
        }
        // UTF-8 lengths: below 0x80 one byte, below 0x800 two (U+00E9 gives C3 A9), below 0x10000
        // three, and four otherwise.
        if (c < 0x80) {
            out.append(char(c));
        } else if (c < 0x800) {
            out.append(char(0xC0 | (c >> 6)));
            out.append(char(0x80 | (c & 0x3F)));
        } else if (c < 0x10000) {
            out.append(char(0xE0 | (c >> 12)));
            out.append(char(0x80 | ((c >> 6) & 0x3F)));
            out.append(char(0x80 | (c & 0x3F)));
        } else {
            out.append(char(0xF0 | (c >> 18)));
            out.append(char(0x80 | ((c >> 12) & 0x3F)));
            out.append(char(0x80 | ((c >> 6) & 0x3F)));
            out.append(char(0x80 | (c & 0x3F)));
        }
    }
    return out;
}

QString TBCrypt::BsdBase64Encode(const QByteArray& data, int count)
{
    // count may not exceed the data; the hash holds 24 bytes but only 23 are encoded.
    if (count < 0 || count > data.size())
        fail(QStringLiteral("Invalid length"));
    const uint8_t* d = bytes(data);
    QString out;
    // Four characters per three bytes, rounded up: 16 bytes reserve 22 and 23 bytes reserve 31.
    out.reserve((count * 4 + 2) / 3);
    int i = 0;
    while (i < count) {
        uint c1 = d[i++];
        out.append(QLatin1Char(kAlphabet[c1 >> 2]));
        c1 = (c1 & 0x03) << 4;
        // A trailing single byte yields two characters and two trailing bytes yield three; no
        // padding follows.
        if (i >= count) {
            out.append(QLatin1Char(kAlphabet[c1]));
            break;
        }
        uint c2 = d[i++];
        out.append(QLatin1Char(kAlphabet[c1 | (c2 >> 4)]));
        c2 = (c2 & 0x0f) << 2;
        if (i >= count) {
            out.append(QLatin1Char(kAlphabet[c2]));
            break;
        }
        const uint c3 = d[i++];
        out.append(QLatin1Char(kAlphabet[c2 | (c3 >> 6)]));
        out.append(QLatin1Char(kAlphabet[c3 & 0x3f]));
    }
    return out;
}

QByteArray TBCrypt::BsdBase64Decode(const QString& text)
{
    QByteArray out;
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n) {
        const int c1 = alphabetIndex(text.at(i++));
        if (i >= n)   // one character cannot carry a whole byte
            fail(QStringLiteral("Invalid base64 hash string"));
        const int c2 = alphabetIndex(text.at(i++));
        out.append(char((c1 << 2) | ((c2 & 0x30) >> 4)));
        // Two characters give one byte, three give two and four give three, so 22 salt characters
        // give 5 × 3 + 1 = 16 bytes.
        if (i >= n)
            break;
        const int c3 = alphabetIndex(text.at(i++));
        out.append(char(((c2 & 0x0f) << 4) | ((c3 & 0x3c) >> 2)));
        if (i >= n)
            break;
        const int c4 = alphabetIndex(text.at(i++));
        out.append(char(((c3 & 0x03) << 6) | c4));
    }
    return out;
}

TBlowfish TBCrypt::EksBlowfishSetup(int cost, const QByteArray& salt, const QByteArray& key)
{
    // 1 << cost rounds follow, so each step up in cost doubles the work: cost 10 means 1024 loops
    // of two expansions.
    if (cost < 4 || cost > 31)
        fail(QStringLiteral("Blowfish: Cost (%1) must be between 4..31").arg(cost));
    checkKey(key);
    checkSalt(salt);

    uint32_t keyWords[TBlowfish::PWords];
    uint32_t saltAsKey[TBlowfish::PWords];
    uint32_t saltWords[4];
    // The key and the salt are each turned into PWords words, and the salt is also turned into
    // four words for the salted expansion.
    TBlowfish::cyclicWords(bytes(key), size_t(key.size()), keyWords);
    TBlowfish::cyclicWords(bytes(salt), size_t(salt.size()), saltAsKey);
    TBlowfish::saltWords(bytes(salt), saltWords);

    TBlowfish state;
    state.initialise();
    // One salted expansion comes first. Then each round expands with the key and then with the
    // salt words as key, in that order.
    state.expandKey(saltWords, keyWords);
    const uint64_t rounds = uint64_t(1) << cost;
    for (uint64_t k = 0; k < rounds; ++k) {
        state.expandKey0(keyWords);
        state.expandKey0(saltAsKey);
    }
    return state;
}

void TBCrypt::ExpandKey(TBlowfish& state, const QByteArray& salt, const QByteArray& key)
{
    checkKey(key);
    uint32_t keyWords[TBlowfish::PWords];
    TBlowfish::cyclicWords(bytes(key), size_t(key.size()), keyWords);
    // An empty salt means a plain expansion with the key alone; any other salt must be 16 bytes.
    if (salt.isEmpty()) {
        state.expandKey0(keyWords);
        return;
    }
    checkSalt(salt);
    uint32_t saltWords[4];
    TBlowfish::saltWords(bytes(salt), saltWords);
    state.expandKey(saltWords, keyWords);
}

QByteArray TBCrypt::CryptCore(int cost, const QByteArray& key, const QByteArray& salt)
{
    const TBlowfish state = EksBlowfishSetup(cost, salt, key);

    // Six 32-bit words, built big-endian from the first 24 characters of kMagic.
    uint32_t text[HashBytes / 4];
    for (int i = 0; i < HashBytes / 4; ++i)
        text[i] = uint32_t(uint8_t(kMagic[4 * i])) << 24 | uint32_t(uint8_t(kMagic[4 * i + 1])) << 16
            | uint32_t(uint8_t(kMagic[4 * i + 2])) << 8 | uint32_t(uint8_t(kMagic[4 * i + 3]));
    // 64 passes, each enciphering the three word pairs in place.
    for (int i = 0; i < 64; ++i)
        for (int b = 0; b < HashBytes / 4; b += 2)
            state.encipher(text[b], text[b + 1]);

    QByteArray hash(HashBytes, Qt::Uninitialized);
    // The words are written back big-endian, four bytes each, giving 24 bytes, of which the
    // formatted string keeps 23.
    for (int i = 0; i < HashBytes / 4; ++i) {
        hash[4 * i] = char(text[i] >> 24);
        hash[4 * i + 1] = char(text[i] >> 16);
        hash[4 * i + 2] = char(text[i] >> 8);
        hash[4 * i + 3] = char(text[i]);
    }
    return hash;
}
