// Every window of the main menu opened on the large demo region as its
// coordinator opens them: the menu item triggered on the main window, the
// time to the window with its first rows and to its whole list (every read
// of the window ended, charts drawn), and the statements it ran with their
// rows, written out for the mariadb command-line client to run the same.
//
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
// the account dialogs, the site, help, updates, sign-in, exit and the window
// arrangement.
QStringList windowItems()
{
    static const QSet<QString> notWindows = {"N2", "N3", "N10", "N102", "N103", "N104", "N146", "onLine1", "N137",
        "N139", "N17", "N132", "N133", "N134", "N135", "N136"};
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
    if (args.value(1) != QLatin1String("open") || args.size() < 3) {
        std::fprintf(stderr, "usage: bench_windows items | open DIR [ITEM...]\n");
        return 2;
    }
    const QString dir = args.at(2);
    QStringList items = args.mid(3);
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
