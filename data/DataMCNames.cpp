// TDataMC's helpers for names and texts: personal text stored as Base64 of
// its UTF-8 bytes and the calculated fields that show it decoded, the case
// of typed names, and new passwords.
#include "data/AUnitDataMC.h"

#include <QRandomGenerator>
#include <QVarLengthArray>
#include <array>
#include <memory>

#include "data/Dataset.h"
#include "data/Errors.h"

QString TDataMC::my_ucfirst(const QString& inSTR)
{
    QString s = inSTR.trimmed();
    if (s.isEmpty())
        return s;
    for (QChar& c : s)
        if (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
            c = c.toLower();
    s[0] = s.at(0).toUpper();
    const int dash = s.indexOf(QLatin1Char('-'));
    if (dash >= 0 && dash + 1 < s.size())
        s[dash + 1] = s.at(dash + 1).toUpper();
    return s;
}

QString TDataMC::generatePassword(int lengthPSWD)
{
    // Passwords must not be predictable: the system's cryptographic source.
    QString out;
    const int n = qMax(0, lengthPSWD + 1);
    out.reserve(n);
    for (int i = 0; i < n; ++i)
        out += QChar(u'A' + QRandomGenerator::system()->bounded(25));
    return out;
}

QString TDataMC::encode(const QString& text)
{
    return QString::fromLatin1(text.toUtf8().toBase64());
}

namespace {

using DecodeBuffer = QVarLengthArray<char, 256>;

// Appends the bytes a stored text stands for.  Straight from the stored UTF-16
// text into one buffer: long lists decode three names per row.  Characters
// outside the alphabet are skipped, as the permissive decoders of the other
// programs do.
void decodeInto(DecodeBuffer& out, const QVariant& stored)
{
    static const auto table = [] {
        std::array<qint8, 128> t;
        t.fill(-1);
        const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
        for (int i = 0; i < 64; ++i)
            t[uchar(alphabet[i])] = qint8(i);
        return t;
    }();
    if (stored.isNull())
        return;
    const QString text = stored.toString();
    out.reserve(out.size() + text.size() * 3 / 4 + 3);
    quint32 acc = 0;
    int bits = 0;
    for (QChar ch : text) {
        const char16_t c = ch.unicode();
        if (c == u'=')
            break;
        if (c >= 128 || table[c] < 0)
            continue;
        acc = (acc << 6) | quint32(table[c]);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out.append(char((acc >> bits) & 0xFF));
        }
    }
}

}   // namespace

QString TDataMC::decode(const QVariant& stored)
{
    if (stored.isNull())
        return {};
    DecodeBuffer out;
    decodeInto(out, stored);
    return QString::fromUtf8(out.constData(), out.size());
}

namespace {

// Column numbers of a calculated field's sources, found again only when the
// dataset has been reopened (its columns may differ).
struct SourceColumns {
    quint64 generation = ~quint64(0);
    QVector<int> cols;
    const QVector<int>& of(const Dataset& d, const QStringList& names)
    {
        if (generation != d.generation()) {
            cols.clear();
            for (const QString& n : names)
                cols << d.fieldIndex(n);
            generation = d.generation();
        }
        return cols;
    }
};

// A decoded copy of one stored column.
Dataset::CalcFn decodedColumn(const QString& field)
{
    auto cache = std::make_shared<SourceColumns>();
    const QStringList names {field};
    return [cache, names](const Dataset& d, int row) -> QVariant {
        return TDataMC::decode(d.value(row, cache->of(d, names).at(0)));
    };
}

}   // namespace

void TDataMC::addFioCalc(Dataset* ds, const QString& calcName)
{
    auto cache = std::make_shared<SourceColumns>();
    // The name column is nameP where the query renames it.
    const QStringList names {
        QStringLiteral("surname"), QStringLiteral("nameP"), QStringLiteral("name"), QStringLiteral("patronymic")};
    ds->addCalcField(calcName, [cache, names](const Dataset& d, int row) -> QVariant {
        const QVector<int>& c = cache->of(d, names);
        if (c.at(0) < 0 || c.at(3) < 0 || (c.at(1) < 0 && c.at(2) < 0))
            throw AppError(QStringLiteral("%1: Field 'surname', 'name' or 'patronymic' not found").arg(d.objectName()));
        // One buffer and one conversion for the whole name.
        DecodeBuffer out;
        decodeInto(out, d.value(row, c.at(0)));
        out.append(' ');
        decodeInto(out, d.value(row, c.at(1) >= 0 ? c.at(1) : c.at(2)));
        out.append(' ');
        decodeInto(out, d.value(row, c.at(3)));
        return QString::fromUtf8(out.constData(), out.size());
    });
}

void TDataMC::addNameCalcs(Dataset* ds, const QString& nameCalc)
{
    const QString nameField = nameCalc.left(nameCalc.size() - 4);   // namePCalc -> nameP
    ds->addCalcField(QStringLiteral("surnameCalc"), decodedColumn(QStringLiteral("surname")));
    ds->addCalcField(nameCalc, decodedColumn(nameField));
    ds->addCalcField(QStringLiteral("patronymicCalc"), decodedColumn(QStringLiteral("patronymic")));
}

void TDataMC::addPhoneCalc(Dataset* ds)
{
    ds->addCalcField(QStringLiteral("phoneCalc"), decodedColumn(QStringLiteral("phone")));
}
