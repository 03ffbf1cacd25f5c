// Every window of the main menu opened on the large demo region as its
// coordinator opens them: the menu item triggered on the main window, the
// time to the window with its first rows and to its whole list (every read
// of the window ended, charts drawn), and the statements it ran with their
// rows, written out for the mariadb command-line client to run the same.
//
//   bench_windows endurance ROUNDS [ITEM]
//                                    a day's work without a restart: every
//                                    window opened and closed through the menu
//                                    ROUNDS times, the list of ITEM (default
//                                    N26) read again and exported in each round; after each
//                                    round the resident memory, open file
//                                    descriptors, database links and threads
//   bench_windows items              the menu items that open a window, one a line
//   bench_windows open DIR [ITEM...] opens each window once after one opening
//                                    of all to warm up; per window one line
//                                    "item|caption|firstMs|wholeMs|statements|rows|note"
//                                    and DIR/ITEM.sql, its statements as the client runs them
//
// The database comes from the stack's VELMORA_DB_* variables and
// BENCH_WINDOWS_DB (default velmora_large); the area from BENCH_WINDOWS_AREA
// (default 1).  The session is read-only: nothing a window might write at
// opening reaches the shared database.  Boxes are answered OK, a dialog a
// window shows before it reads is accepted with its default choices.
#include <QAction>
#include <QApplication>
#include <QDate>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLocale>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QSet>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>
#include <cstdio>

#include "app/MenuTree.h"
#include "app/Startup.h"
#include "app/UnitMainMC.h"
#include "bench/BenchSession.h"
#include "data/Dataset.h"
#include "forms/ListWindow.h"

namespace {

struct Statement {
    QString text;
    int rows;
};

QList<Statement>& statements()
{
    static QList<Statement> list;
    return list;
}

// A value as the client writes it in the statement's text.
QString literal(const QVariant& v)
{
    if (v.isNull())
        return QStringLiteral("NULL");
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Bool: return QString::number(v.toDouble(), 'g', 17);
    case QMetaType::QDate: return QLatin1Char('\'') + v.toDate().toString(Qt::ISODate) + QLatin1Char('\'');
    case QMetaType::QDateTime:
        return QLatin1Char('\'') + v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) + QLatin1Char('\'');
    default: {
        QString s = v.toString();
        s.replace(QLatin1Char('\\'), QLatin1String("\\\\")).replace(QLatin1Char('\''), QLatin1String("\\'"));
        return QLatin1Char('\'') + s + QLatin1Char('\'');
    }
    }
}

// The statement with its placeholders' values written in, on one line.
QString written(const QString& text, const QVariantList& values)
{
    QString out;
    int next = 0;
    QChar quote;
    for (const QChar c : text) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('`')) {
            quote = c;
        } else if (c == QLatin1Char('?') && next < values.size()) {
            out += literal(values.at(next++));
            continue;
        }
        out += (c == QLatin1Char('\n') || c == QLatin1Char('\r')) ? QLatin1Char(' ') : c;
    }
    return out;
}

// The menu items that open a window: every item with a handler but those of
// the account dialogs (the connection settings among them: accepted, it would
// write the settings file), the site, help and the support log, updates,
// sign-in, exit and the window arrangement.
QStringList windowItems()
{
    static const QSet<QString> notWindows = {"N2", "N3", "N10", "N102", "N103", "N104", "N180", "N146", "onLine1",
        "N137", "N139", "supportLog1", "N17", "N132", "N133", "N134", "N135", "N136"};
    QStringList items;
    for (const MenuItemDef& d : menuTree()) {
        const QString& name = d.name;
        if (d.parent.isEmpty() || d.caption == QLatin1String("-") || notWindows.contains(name))
            continue;
        items << name;
    }
    return items;
}

QString captionOf(const QString& item)
{
    for (const MenuItemDef& d : menuTree())
        if (d.name == item)
            return d.caption;
    return item;
}

bool reading(QWidget* w)
{
    for (Dataset* ds : w->findChildren<Dataset*>())
        if (ds->isReading())
            return true;
    return false;
}

struct Opening {
    double firstMs = 0, wholeMs = 0;
    int dialogs = 0;
    QList<Statement> statements;
};

int dialogsAccepted = 0;

// Opens the window of item through its menu action and closes it again.
Opening open(TFormMainMC* main, const QString& item)
{
    Opening o;
    QAction* action = main->FindMnuItem(main->MainMenu1(), item);
    if (!action)
        return o;
    const QList<QMdiSubWindow*> before = main->mdiArea()->subWindowList();
    const QWidgetList topBefore = QApplication::topLevelWidgets();
    statements().clear();
    dialogsAccepted = 0;
    QElapsedTimer t;
    t.start();
    if (!action->isEnabled())
        std::fprintf(stderr, "%s: menu item disabled\n", qPrintable(item));
    action->trigger();
    QWidget* window = nullptr;
    for (QMdiSubWindow* s : main->mdiArea()->subWindowList())
        if (!before.contains(s))
            window = s;
    if (!window)
        for (QWidget* w : QApplication::topLevelWidgets())
            if (!topBefore.contains(w) && w->isVisible())
                window = w;
    QApplication::processEvents();   // shown and painted with its first rows
    o.firstMs = BenchSession::msSince(t);
    QPointer<QWidget> guard(window);
    while (guard && reading(guard))
        QApplication::processEvents();
    QApplication::processEvents();   // what the end of the read draws
    o.wholeMs = BenchSession::msSince(t);
    o.statements = statements();
    o.dialogs = dialogsAccepted;
    if (guard) {
        guard->close();
        delete guard.data();
    }
    QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return o;
}

// ---- a day's work: what the process holds after each round

long countEntries(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System).size();
}

// The process's established TCP links to the database server's port: its
// socket descriptors matched with the kernel's table of connections.
int databaseLinks(int port)
{
    QSet<QString> sockets;
    const QDir fds(QStringLiteral("/proc/self/fd"));
    for (const QString& fd : fds.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System)) {
        const QString target = QFile::symLinkTarget(fds.filePath(fd));
        if (target.contains(QLatin1String("socket:[")))
            sockets.insert(target.section(QLatin1Char('['), 1).section(QLatin1Char(']'), 0, 0));
    }
    int links = 0;
    for (const char* table : {"/proc/self/net/tcp", "/proc/self/net/tcp6"}) {
        QFile f(QString::fromLatin1(table));
        if (!f.open(QIODevice::ReadOnly))
            continue;
        f.readLine();   // the titles
        while (!f.atEnd()) {
            const QStringList cols = QString::fromLatin1(f.readLine()).simplified().split(QLatin1Char(' '));
            if (cols.size() < 10 || cols.at(3) != QLatin1String("01"))   // established only
                continue;
            bool ok = false;
            const int remotePort = cols.at(2).section(QLatin1Char(':'), 1).toInt(&ok, 16);
            if (ok && remotePort == port && sockets.contains(cols.at(9)))
                ++links;
        }
    }
    return links;
}

struct Holdings {
    long rssKiB, fds, links, threads;
};

Holdings holdings(int dbPort)
{
    return {BenchSession::statusKiB("VmRSS:"), countEntries(QStringLiteral("/proc/self/fd")), databaseLinks(dbPort),
        BenchSession::statusKiB("Threads:")};
}

// Reads the list of the window just opened once more and exports it, as the
// coordinator does before closing it.
bool readAndExport(TFormMainMC* main)
{
    QMdiSubWindow* sub = main->mdiArea()->activeSubWindow();
    auto* list = sub ? sub->findChild<ListWindow*>() : nullptr;
    if (!list || !list->exportButton)
        return false;
    list->reload();
    while (reading(list))
        QApplication::processEvents();
    if (!list->exportButton->isEnabled())
        return false;
    list->exportButton->click();
    QApplication::processEvents();
    return true;
}

int endurance(TFormMainMC* main, const QStringList& items, int rounds, const QString& exportItem)
{
    QTextStream out(stdout);
    const int dbPort = BenchSession::env("VELMORA_DB_PORT", "23306").toInt();
    QList<Holdings> after;
    int exported = 0;
    for (int r = 1; r <= rounds; ++r) {
        for (const QString& item : items) {
            if (item != exportItem) {
                open(main, item);
                continue;
            }
            // The export's window stays open for the read and the export.
            QAction* action = main->FindMnuItem(main->MainMenu1(), item);
            if (!action)
                continue;
            action->trigger();
            QApplication::processEvents();
            exported += readAndExport(main) ? 1 : 0;
            for (QMdiSubWindow* s : main->mdiArea()->subWindowList())
                s->close();
            QApplication::processEvents();
            QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        after << holdings(dbPort);
        const Holdings& h = after.last();
        out << "round " << r << ": rss=" << h.rssKiB << "KiB fds=" << h.fds << " connections=" << h.links
            << " threads=" << h.threads << "\n";
        out.flush();
    }
    // Caches fill in the first rounds (fonts, styles, the server's
    // statements): growth is counted from the second round on.
    const Holdings& from = after.value(qMin(1, after.size() - 1));
    const Holdings& to = after.last();
    const int span = qMax(1, int(after.size()) - 2);
    out << "endurance: rounds=" << rounds << " rss-growth-per-round=" << QString::number(double(to.rssKiB - from.rssKiB) / span, 'f', 1)
        << "KiB fds=" << from.fds << "→" << to.fds << " connections=" << from.links << "→" << to.links
        << " threads=" << from.threads << "→" << to.threads << " windows=" << items.size()
        << " exports=" << exported << " (from round 2 to round " << rounds << ")\n";
    return exported == rounds ? 0 : 1;
}

}   // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    QTextStream out(stdout);
    if (args.value(1) == QLatin1String("items")) {
        for (const QString& i : windowItems())
            out << i << "\n";
        return 0;
    }
    const bool enduring = args.value(1) == QLatin1String("endurance") && args.value(2).toInt() > 0;
    if ((args.value(1) != QLatin1String("open") || args.size() < 3) && !enduring) {
        std::fprintf(stderr, "usage: bench_windows items | open DIR [ITEM...] | endurance ROUNDS [ITEM]\n");
        return 2;
    }
    const QString dir = args.at(2);
    QStringList items = enduring ? QStringList() : args.mid(3);
    if (items.isEmpty())
        items = windowItems();

    QTemporaryDir tmp;
    BenchSession::start(tmp.path(), BenchSession::env("BENCH_WINDOWS_AREA", "1").toInt(), "BENCH_WINDOWS_DB");
    {
        Dataset readOnly;
        readOnly.setSqlText(QStringLiteral("SET SESSION TRANSACTION READ ONLY"));
        readOnly.exec();
    }
    Dataset::setStatementLog([](const QString& text, const QVariantList& values, int rows) {
        statements().push_back({written(text, values), rows});
    });
    // A dialog shown before a window reads is taken with its default choices.
    QTimer accept;
    QObject::connect(&accept, &QTimer::timeout, [] {
        if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            ++dialogsAccepted;
            d->accept();
        }
    });
    accept.start(20);

    auto* main = new TFormMainMC;
    main->attachDataModule(DataMC);
    wireMenu(main);
    main->resize(1280, 900);
    main->show();
    QApplication::processEvents();
    main->enableMenu(true);   // as a sign-in leaves it

    if (enduring) {
        Dataset::setStatementLog({});
        const int status = endurance(main, items, args.at(2).toInt(), args.value(3, QStringLiteral("N26")));
        delete main;
        delete DataMC;
        DataMC = nullptr;
        return status;
    }
    for (const QString& item : items)   // the program warmed up: styles, fonts, first reads
        open(main, item);
    for (const QString& item : items) {
        const Opening o = open(main, item);
        int rows = 0;
        QFile sql(dir + QLatin1Char('/') + item + QStringLiteral(".sql"));
        if (sql.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            QTextStream s(&sql);
            s << "SET SESSION TRANSACTION READ ONLY;\n";
            for (const Statement& st : o.statements)
                s << st.text << ";\n";
        }
        for (const Statement& st : o.statements)
            rows += qMax(st.rows, 0);
        QStringList notes;
        if (o.dialogs)
            notes << QStringLiteral("dialog accepted with its defaults");
        if (o.statements.isEmpty())
            notes << QStringLiteral("reads on request");
        out << item << "|" << captionOf(item) << "|" << QString::number(o.firstMs, 'f', 1) << "|"
            << QString::number(o.wholeMs, 'f', 1) << "|" << o.statements.size() << "|" << rows << "|"
            << notes.join(QStringLiteral("; ")) << "\n";
        out.flush();
    }
    Dataset::setStatementLog({});
    delete main;
    delete DataMC;
    DataMC = nullptr;
    return 0;
}
