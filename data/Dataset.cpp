#include "data/Dataset.h"

#include <QDate>
#include <QDateTime>
#include <QElapsedTimer>
#include <QLocale>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>

#include "data/AUnitDataMC.h"
#include "data/Errors.h"
#include "data/SqlCatalog.h"
#include "data/StreamedRead.h"
#include "data/SupportLog.h"

// ---------------------------------------------------------------- dataset

namespace {

Dataset::StatementLog& statementLog()
{
    static Dataset::StatementLog log;
    return log;
}

// The rows a read in progress hands over with its first rows: more than a
// screen holds, few enough to show at once.
constexpr int kFirstRows = 200;
// How long one turn of a read in progress takes rows before the events
// waiting (painting, the user's clicks) are seen to.
constexpr int kTurnMs = 40;

}   // namespace

Dataset::Dataset(QObject* parent, const QString& connectionName) : QObject(parent), m_connection(connectionName)
{ }

// The read in progress ends with its owner: what is left of it is read and
// dropped, so the link serves the next statement.
Dataset::~Dataset() = default;

void Dataset::setStatementLog(StatementLog log)
{
    statementLog() = std::move(log);
}

void Dataset::log(const QString& text, const QVariantList& values, int rows) const
{
    if (statementLog())
        statementLog()(text, values, rows);
}

Dataset* Dataset::fromCatalog(const QString& queryName, QObject* parent)
{
    auto* ds = new Dataset(parent);
    ds->setObjectName(queryName);
    ds->setSql(SqlCatalog::lines(queryName));
    return ds;
}

namespace {

// What the support log calls a dataset's statement: its catalogue name,
// else its own name (a code name) or "built", with what the text does
// ("emptySQL SELECT tkz_permissionuser"): only its verb and first table, never
// a value.  A write of a read's rows is a grid's edit ("GETlistSchool edit").
QString statementName(const Dataset& ds, bool write)
{
    const QString own = SupportLog::codeName(ds.objectName());
    QString known = !own.isEmpty() && SqlCatalog::contains(own) ? own : QString();
    for (int i = 0; known.isEmpty() && i < SqlCatalog::names().size(); ++i) {
        // A title click may have replaced a sortable query's last line.
        const QStringList lines = SqlCatalog::lines(SqlCatalog::names().at(i));
        if (lines == ds.sql()
            || (lines.size() > 1 && lines.size() == ds.sql().size()
                && std::equal(lines.cbegin(), lines.cend() - 1, ds.sql().cbegin())))
            known = SqlCatalog::names().at(i);
    }
    const QString text = ds.sql().join(QLatin1Char(' '));
    static const QRegularExpression verbRe(QStringLiteral("^\\s*([A-Za-z]+)"));
    const QString verb = verbRe.match(text).captured(1).toUpper();
    if (!known.isEmpty())
        return write && verb == QLatin1String("SELECT") ? known + QStringLiteral(" edit") : known;
    static const QRegularExpression tableRe(QStringLiteral("\\b(tkz_[A-Za-z0-9_]+)|\\bCALL\\s+`?([A-Za-z0-9_]+)"),
        QRegularExpression::CaseInsensitiveOption);
    QString shape = verb;
    const QRegularExpressionMatch t = tableRe.match(text);
    if (t.hasMatch())
        shape += QLatin1Char(' ') + (t.captured(1).isEmpty() ? t.captured(2) : t.captured(1));
    return (own.isEmpty() ? QStringLiteral("built") : own) + (shape.isEmpty() ? QString() : QLatin1Char(' ') + shape);
}

}   // namespace

QSqlDatabase Dataset::database() const
{
    return QSqlDatabase::database(m_connection.isEmpty() ? TDataMC::connectionName() : m_connection, false);
}

void Dataset::setSql(const QStringList& lines)
{
    m_sql = lines;
}

void Dataset::setSqlText(const QString& text)
{
    m_sql = text.split(QLatin1Char('\n'));
}

void Dataset::setParam(const QString& name, const QVariant& value)
{
    QString key = name.toLower();
    if (key.startsWith(QLatin1Char(':')))
        key.remove(0, 1);
    m_params.insert(key, value);
}

QVariant Dataset::param(const QString& name) const
{
    return m_params.value(name.toLower());
}

// ":name" placeholders become positional ones, read as the catalogue reads them.
Dataset::Prepared Dataset::prepareText() const
{
    const SqlCatalog::ParsedSql parsed = SqlCatalog::parseParameters(sqlText());
    return Prepared {parsed.positional, parsed.occurrences, parsed.marks};
}

QStringList Dataset::paramNames() const
{
    return prepareText().names;
}

QVariantList Dataset::boundValues(const Prepared& p) const
{
    QVariantList values;
    for (const QString& name : p.names) {
        auto it = m_params.constFind(name.toLower());
        if (it == m_params.constEnd())
            throw AppError(QStringLiteral("%1: Parameter '%2' not found").arg(objectName(), name));
        values << it.value();
    }
    return values;
}

void Dataset::bindAll(QSqlQuery& q, const Prepared& p) const
{
    const QVariantList values = boundValues(p);
    for (int i = 0; i < values.size(); ++i)
        q.bindValue(i, values.at(i));
}

// The text of a read whose parameters are all whole numbers (or dates), with
// them written in (the text itself when it has none); empty when some
// parameter is anything else.  A number or
// an ISO date cannot change what the statement does, and the long lists come
// faster over the plain text protocol than prepared: the server sends them in
// one go, without the binary row format the client turns back into text.
QString Dataset::withNumbersWritten(const Prepared& p) const
{
    if (p.names.isEmpty())
        return p.text;
    QStringList literals;
    literals.reserve(p.names.size());
    for (const QString& name : p.names) {
        auto it = m_params.constFind(name.toLower());
        if (it == m_params.constEnd() || it->isNull())
            return QString();
        switch (it->typeId()) {
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Short:
        case QMetaType::UShort: literals << it->toString(); break;
        case QMetaType::QDate:
            if (!it->toDate().isValid())
                return QString();
            literals << QLatin1Char('\'') + it->toDate().toString(Qt::ISODate) + QLatin1Char('\'');
            break;
        default: return QString();
        }
    }
    QString text = p.text;
    for (qsizetype i = p.marks.size() - 1; i >= 0; --i)
        text.replace(p.marks.at(i), 1, literals.at(i));
    return text;
}

// Runs the text with its parameters bound.  A read without parameters, or
// with only numbers and dates, goes over the plain text protocol (cheaper for
// the long lists); a write is always prepared first, so that a link found
// lost at the preparation is known not to have run it and may run it again on
// a new link.  Statements
// on the program's connection survive a lost link as TDataMC::runStatement
// describes; those on another connection (a test's own) fail at once.
QSqlQuery Dataset::run(bool forwardOnly, bool write) const
{
    const Prepared p = prepareText();
    const StatementFn attempt = [&](const QSqlDatabase& db) {
        StatementAttempt a {QSqlQuery(db)};
        a.query.setForwardOnly(forwardOnly);
        if (!write) {
            const QString text = withNumbersWritten(p);
            if (!text.isEmpty()) {
                a.ok = a.query.exec(text);
                a.mayHaveRun = true;
                return a;
            }
        }
        if (!a.query.prepare(p.text)) {
            // A statement the server cannot prepare (1295) goes as text.
            if (p.names.isEmpty() && a.query.lastError().nativeErrorCode().toInt() == 1295) {
                a.ok = a.query.exec(p.text);
                a.mayHaveRun = true;
            }
            return a;
        }
        bindAll(a.query, p);
        a.ok = a.query.exec();
        a.mayHaveRun = true;
        return a;
    };
    return execute(attempt, write);
}

QSqlQuery Dataset::execute(const StatementFn& attempt, bool write) const
{
    try {
        const QString connection = m_connection.isEmpty() ? TDataMC::connectionName() : m_connection;
        if (DataMC && connection == TDataMC::connectionName())
            return DataMC->runStatement(attempt, write);
        const QSqlDatabase db = database();
        if (!db.isOpen())
            throw DbError(QStringLiteral("Нет соединения с базой данных"), 2006);
        StreamedRead::settleOpen(db);
        StatementAttempt a = attempt(db);
        if (!a.ok)
            throw DbError::from(a.failure());
        return std::move(a.query);
    } catch (DbError& e) {
        SupportLog::statementFailed(e, statementName(*this, write));
        throw;
    }
}

void Dataset::open()
{
    // Staged edits are settled first; one the server refuses is reported
    // after the rows are read again, so the list shows what is stored.
    std::exception_ptr refused;
    try {
        close();
    } catch (...) {
        refused = std::current_exception();
    }
    m_readError = nullptr;
    const Prepared p = prepareText();
    const QString text = withNumbersWritten(p);
    const int extra = int(m_calc.size());
    if (!text.isEmpty() && m_progressive && StreamedRead::available(database())) {
        auto read = std::make_unique<StreamedRead::Stream>();
        QStringList fields;
        QVector<QVector<QVariant>> rows;
        bool more = false;
        // The first rows come within the one try, so a link lost before
        // them is reconnected and the read sent again, as any read is.
        execute(
            [&](const QSqlDatabase& db) {
                rows.clear();
                StatementAttempt a = read->start(db, text, extra, fields);
                if (a.ok) {
                    try {
                        more = read->fetch(rows, kFirstRows);
                    } catch (const DbError&) {
                        a.ok = false;
                        a.error = read->lastError();
                    }
                }
                return a;
            },
            false);
        if (more) {
            m_stream = std::move(read);
            m_streamText = text;
            m_stream->onSettle = [this] { completeRead(); };
            scheduleRows();
        } else {
            log(text, {}, int(rows.size()));
        }
        adopt(std::move(fields), std::move(rows), refused);
        return;
    }
    if (!text.isEmpty() && StreamedRead::available(database())) {
        StreamedRead::Rows read;
        execute([&](const QSqlDatabase& db) { return StreamedRead::run(db, text, extra, read); }, false);
        log(text, {}, int(read.rows.size()));
        adopt(std::move(read.fields), std::move(read.rows), refused);
        return;
    }
    QSqlQuery q = run(true, false);
    const QSqlRecord rec = q.record();
    QStringList fields;
    for (int i = 0; i < rec.count(); ++i)
        fields << rec.fieldName(i);
    const int width = int(fields.size() + m_calc.size());
    QVector<QVector<QVariant>> rows;
    while (q.next()) {
        QVector<QVariant> row(width);
        for (int i = 0; i < rec.count(); ++i)
            row[i] = q.value(i);
        rows.push_back(std::move(row));
    }
    if (text.isEmpty())
        log(p.text, boundValues(p), int(rows.size()));
    else
        log(text, {}, int(rows.size()));
    adopt(std::move(fields), std::move(rows), refused);
}

void Dataset::scheduleRows()
{
    if (!m_stream || m_rowsScheduled)
        return;
    m_rowsScheduled = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_rowsScheduled = false;
            takeRows(kTurnMs);
            scheduleRows();
        },
        Qt::QueuedConnection);
}

void Dataset::completeRead()
{
    takeRows(-1);
}

void Dataset::takeRows(int budgetMs)
{
    // A turn is never entered twice: a slot of the rows appended that waits
    // on events must not take the rows from under the turn that called it.
    if (!m_stream || m_taking)
        return;
    m_taking = true;
    QVector<QVector<QVariant>> rows;
    bool more = true;
    std::exception_ptr failure;
    QElapsedTimer turn;
    turn.start();
    try {
        do
            more = m_stream->fetch(rows, budgetMs < 0 ? -1 : 512);
        while (more && turn.elapsed() < budgetMs);
    } catch (...) {
        failure = std::current_exception();
    }
    m_taking = false;
    if (!failure)
        appendRows(std::move(rows));
    // A slot of the rows appended may have closed the dataset meanwhile.
    if (m_stream && (failure || !more))
        endRead(failure);
}

void Dataset::appendRows(QVector<QVector<QVariant>> rows)
{
    if (rows.isEmpty())
        return;
    const int first = int(m_rows.size());
    emit rowsAboutToBeAppended(first, first + int(rows.size()) - 1);
    for (QVector<QVariant>& row : rows) {
        if (row.size() != m_fields.size())
            row.resize(m_fields.size());
        m_rows.push_back(std::move(row));
        computeCalc(int(m_rows.size()) - 1);
    }
    emit rowsAppended();
}

void Dataset::endRead(std::exception_ptr failure)
{
    m_stream.reset();
    if (failure) {
        try {
            std::rethrow_exception(failure);
        } catch (DbError& e) {
            SupportLog::statementFailed(e, statementName(*this, false));
        } catch (...) {
        }
        // A list cut short is not shown as if it were whole.
        m_readError = failure;
        dropRows();
    } else {
        log(m_streamText, {}, int(m_rows.size()));
    }
    emit readEnded();
}

void Dataset::throwReadError()
{
    if (!m_readError)
        return;
    const std::exception_ptr e = m_readError;
    m_readError = nullptr;
    std::rethrow_exception(e);
}

int Dataset::recordCount() const
{
    if (m_stream)
        const_cast<Dataset*>(this)->completeRead();
    return m_rows.size();
}

bool Dataset::eof() const
{
    if (m_stream && m_current >= m_rows.size())
        const_cast<Dataset*>(this)->completeRead();
    return m_current < 0 || m_current >= m_rows.size();
}

void Dataset::finishOpen(std::exception_ptr refused)
{
    for (int r = 0; r < m_rows.size(); ++r)
        computeCalc(r);
    m_open = true;
    m_current = m_rows.isEmpty() ? -1 : 0;
    emit rowsChanged();
    emit opened();
    emit currentChanged(m_current);
    if (refused)
        std::rethrow_exception(refused);
}

void Dataset::setRows(const QStringList& fields, QVector<QVector<QVariant>> rows)
{
    std::exception_ptr refused;
    try {
        close();
    } catch (...) {
        refused = std::current_exception();
    }
    adopt(fields, std::move(rows), refused);
}

void Dataset::adopt(QStringList fields, QVector<QVector<QVariant>> rows, std::exception_ptr refused)
{
    // The columns change with the rows: views hear of both in one reset.
    emit rowsAboutToChange();
    m_fields = std::move(fields);
    m_index.clear();
    m_exactIndex.clear();
    ++m_generation;
    m_storedCount = m_fields.size();
    for (const auto& c : m_calc)
        m_fields << c.first;
    for (QVector<QVariant>& row : rows)
        if (row.size() != m_fields.size())
            row.resize(m_fields.size());
    m_rows = std::move(rows);
    finishOpen(refused);
}

int Dataset::exec()
{
    QSqlQuery q = run(false, true);
    m_lastInsertId = q.lastInsertId();
    const Prepared p = prepareText();
    log(p.text, boundValues(p), -1);
    return q.numRowsAffected();
}

std::exception_ptr Dataset::settlePending()
{
    if (m_dirty.isEmpty())
        return nullptr;
    if (m_pendingPolicy == PendingEdits::Drop) {
        dropPending();
        return nullptr;
    }
    try {
        postPending();
    } catch (...) {
        return std::current_exception();
    }
    return nullptr;
}

void Dataset::postPending()
{
    std::exception_ptr first;
    QList<int> rows = m_dirty.keys();
    std::sort(rows.begin(), rows.end());
    for (int row : rows) {
        try {
            post(row);
        } catch (...) {
            // What the server refused is not kept on screen as if stored.
            cancel(row);
            if (!first)
                first = std::current_exception();
        }
    }
    if (first)
        std::rethrow_exception(first);
}

void Dataset::dropPending()
{
    const QList<int> rows = m_dirty.keys();
    for (int row : rows)
        cancel(row);
}

void Dataset::close()
{
    // A read still in progress stops here: the rest of it is read and
    // dropped, so the link serves the next statement.
    m_stream.reset();
    emit aboutToClose();
    const std::exception_ptr refused = settlePending();
    dropRows();
    if (refused)
        std::rethrow_exception(refused);
}

void Dataset::dropRows()
{
    const bool was = m_open || !m_rows.isEmpty();
    emit rowsAboutToChange();
    m_rows.clear();
    m_dirty.clear();
    m_open = false;
    m_current = -1;
    emit rowsChanged();
    if (was)
        emit closed();
}

int Dataset::fieldIndex(const QString& name) const
{
    // Calculated fields look their sources up once per row of a large list,
    // so names resolve through a table made when the field list is known.
    // A name as the list spells it is found without folding it first.
    if (m_index.size() == 0 && !m_fields.isEmpty()) {
        for (int i = 0; i < m_fields.size(); ++i)
            if (!m_index.contains(m_fields.at(i).toCaseFolded()))
                m_index.insert(m_fields.at(i).toCaseFolded(), i);
        for (const QString& f : m_fields)
            if (!m_exactIndex.contains(f))
                m_exactIndex.insert(f, m_index.value(f.toCaseFolded()));
    }
    const auto exact = m_exactIndex.constFind(name);
    if (exact != m_exactIndex.constEnd())
        return exact.value();
    return m_index.value(name.toCaseFolded(), -1);
}

QVariant Dataset::value(int row, int col) const
{
    if (m_stream && row >= m_rows.size())
        const_cast<Dataset*>(this)->completeRead();
    if (row < 0 || row >= m_rows.size() || col < 0 || col >= m_fields.size())
        return {};
    return m_rows.at(row).at(col);
}

// Numbers as the user types them: the locale's decimal separator and no digit
// grouping.
static QLocale shownLocale()
{
    QLocale loc;
    loc.setNumberOptions(QLocale::OmitGroupSeparator);
    return loc;
}

QString Dataset::displayText(int row, int col) const
{
    const QVariant v = value(row, col);
    if (v.isNull())
        return QString();
    switch (v.typeId()) {
    case QMetaType::QString: return *static_cast<const QString*>(v.constData());
    case QMetaType::Double:
    case QMetaType::Float: return shownLocale().toString(v.toDouble(), 'g', 15);
    case QMetaType::QDate: return shownLocale().toString(v.toDate(), QLocale::ShortFormat);
    case QMetaType::QDateTime: return shownLocale().toString(v.toDateTime(), QLocale::ShortFormat);
    default: return v.toString();
    }
}

QVariant Dataset::editValue(int row, int col) const
{
    const QVariant v = value(row, col);
    if (v.typeId() == QMetaType::Double)
        return shownLocale().toString(v.toDouble(), 'g', 15);
    return v;
}

QVariant Dataset::value(int row, const QString& field) const
{
    const int col = fieldIndex(field);
    if (col < 0 && m_open)
        throw AppError(QStringLiteral("%1: Field '%2' not found").arg(objectName(), field));
    return value(row, col);
}

void Dataset::addCalcField(const QString& name, CalcFn fn)
{
    m_calc.push_back({name, std::move(fn)});
}

void Dataset::computeCalc(int row)
{
    for (int i = 0; i < m_calc.size(); ++i)
        m_rows[row][m_storedCount + i] = m_calc.at(i).second(*this, row);
}

void Dataset::setCurrent(int row)
{
    if (m_stream && row >= m_rows.size())
        completeRead();
    if (row < -1 || row >= m_rows.size())
        row = m_rows.isEmpty() ? -1 : m_rows.size() - 1;
    if (row == m_current)
        return;
    m_current = row;
    emit currentChanged(row);
}

bool Dataset::first()
{
    setCurrent(m_rows.isEmpty() ? -1 : 0);
    return m_current >= 0;
}

bool Dataset::next()
{
    if (m_current < 0)
        return false;
    if (m_stream && m_current + 1 >= m_rows.size())
        completeRead();
    m_current = m_current + 1;   // may step past the end: eof()
    if (m_current < m_rows.size())
        emit currentChanged(m_current);
    return m_current < m_rows.size();
}

bool Dataset::locate(const QString& field, const QVariant& v)
{
    const int col = fieldIndex(field);
    if (col < 0)
        return false;
    completeRead();
    for (int r = 0; r < m_rows.size(); ++r) {
        const QVariant& x = m_rows.at(r).at(col);
        if (x == v || (!x.isNull() && x.toString() == v.toString())) {
            setCurrent(r);
            return true;
        }
    }
    return false;
}

void Dataset::setUpdateTable(const QString& table, const QString& keyField, const QStringList& editableFields,
    const QHash<QString, QString>& columnOf)
{
    m_updateTable = table;
    m_keyField = keyField;
    m_editable = editableFields;
    m_columnOf.clear();
    for (auto it = columnOf.cbegin(); it != columnOf.cend(); ++it)
        m_columnOf.insert(it.key().toLower(), it.value());
}

static bool isPlainName(const QString& name)
{
    if (name.isEmpty())
        return false;
    for (QChar ch : name)
        if (!(ch.isLetterOrNumber() || ch == QLatin1Char('_')))
            return false;
    return true;
}

QString Dataset::tableColumn(int col) const
{
    const QString field = m_fields.at(col);
    const QString column = m_columnOf.value(field.toLower(), field);
    // Column names come from the result set and the window's own map, never
    // from typed text; still, nothing but a plain name reaches the statement.
    if (!isPlainName(column))
        throw AppError(QStringLiteral("Недопустимое имя поля: %1").arg(column));
    return column;
}

QString Dataset::sortColumn(const QString& field)
{
    QString column = field;
    const int at = field.toUpper().indexOf(QLatin1String("CALC"));
    if (at >= 0) {
        if (field.compare(QLatin1String("FIOCALC"), Qt::CaseInsensitive) == 0)
            column = QStringLiteral("surname");
        else
            column = field.left(at) + field.mid(at + 4);
    }
    return column;
}

void Dataset::setOrderBy(const QString& field)
{
    const QString column = sortColumn(field);
    // The column comes from the grid's own field list; refuse anything that is
    // not a plain name so a field name can never change the statement.
    if (!isPlainName(column))
        throw AppError(QStringLiteral("Недопустимое имя поля: %1").arg(column));
    if (m_sql.isEmpty())
        m_sql << QString();
    m_sql.last() = QStringLiteral("ORDER BY ") + column;
}

void Dataset::sortBy(const QString& field)
{
    setOrderBy(field);
    open();
}

bool Dataset::isEditable(int col) const
{
    if (m_updateTable.isEmpty() || col < 0 || col >= m_storedCount)
        return false;
    for (const QString& f : m_editable)
        if (f.compare(m_fields.at(col), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

void Dataset::setValue(int row, int col, const QVariant& v)
{
    if (row < 0 || row >= m_rows.size() || !isEditable(col))
        return;
    auto& orig = m_dirty[row];
    if (!orig.contains(col))
        orig.insert(col, m_rows[row][col]);
    m_rows[row][col] = v;
    computeCalc(row);
    emit rowEdited(row);
}

void Dataset::cancel(int row)
{
    auto it = m_dirty.find(row);
    if (it == m_dirty.end())
        return;
    for (auto c = it->cbegin(); c != it->cend(); ++c)
        m_rows[row][c.key()] = c.value();
    m_dirty.erase(it);
    computeCalc(row);
    emit rowEdited(row);
}

void Dataset::post(int row)
{
    auto it = m_dirty.find(row);
    if (it == m_dirty.end())
        return;
    const int key = fieldIndex(m_keyField);
    if (key < 0)
        throw AppError(QStringLiteral("%1: Field '%2' not found").arg(objectName(), m_keyField));
    // Column names come from the result set and the window's own list, never from typed text.
    QStringList sets;
    QVariantList values;
    for (auto c = it->cbegin(); c != it->cend(); ++c) {
        sets << QStringLiteral("`%1`=?").arg(tableColumn(c.key()));
        values << m_rows.at(row).at(c.key());
    }
    const QString text = QStringLiteral("UPDATE `%1` SET %2 WHERE `%3`=?")
                             .arg(m_updateTable, sets.join(QLatin1Char(',')), tableColumn(key));
    const QVariant keyValue = m_rows.at(row).at(key);
    execute(
        [&](const QSqlDatabase& db) {
            StatementAttempt a {QSqlQuery(db)};
            if (!a.query.prepare(text))
                return a;
            int i = 0;
            for (const QVariant& v : values)
                a.query.bindValue(i++, v);
            a.query.bindValue(i, keyValue);
            a.ok = a.query.exec();
            a.mayHaveRun = true;
            return a;
        },
        true);
    log(text, values + QVariantList {keyValue}, -1);
    m_dirty.erase(it);
}
