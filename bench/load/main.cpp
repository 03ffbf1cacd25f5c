// One coordinator's workstation under load: signs in as the coordinator of an
// area and, until the time is up, does what coordinators do all day through
// the windows themselves (lists opened, surname searches and choices saved,
// moves between the stage lists, scores typed into the rating and imported
// from a workbook, pupils registered), one action after another in a random
// mix.  Each action is one line of JSON in the log: its kind, start, duration,
// outcome (ok, or the error class read from the box the program showed), and
// what it wrote, so that bench/load.sh can check the database against it.
//
//   bench_load --area A --login L --password P --seconds S --log FILE [--seed N]
//              [--pause-mean-ms M]   (a user's exponential pause of mean M after each action)
//              [--pair K]
//
// The server and database come from VELMORA_DB_* and BENCH_LOAD_DB; the
// server may name several, "host:port,host:port,...", as a profile does.
// Workstations given the same --pair (and seed) work as two coordinators of
// one area: the same random course, so they race on the same pupils, and the
// same logins for the pupils they register.  Each log line names the server
// the action ended on ("port").
#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QToolButton>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>

#include "DialogRecorder.h"
#include "GridDriver.h"
#include "account/SignIn.h"
#include "account/UnitCheckauthorization.h"
#include "bench/BenchSession.h"
#include "data/AUnitDataMC.h"
#include "data/Dataset.h"
#include "export/Workbook.h"
#include "forms/Guard.h"
#include "forms/PairList.h"
#include "municipal/UnitCreateRatingFinal.h"
#include "municipal/UnitScoreImportPreview.h"
#include "participants/UnitEmergencyAppend.h"
#include "participants/UnitParticipantNoApp.h"
#include "participants/UnitParticipantSchool.h"
#include "participants/UnitSetEduUser.h"
#include "regional/UnitAppCreateRegion.h"
#include "staff/UnitListExpertM.h"
#include "staff/UnitListSchool.h"
#include "ui/ClassChecks.h"
#include "ui/DbGrid.h"
#include "ui/DbLookupCombo.h"
#include "ui/RadioGroup.h"

namespace {

QRandomGenerator rng;

int pick(int n)
{
    return n <= 0 ? 0 : int(rng.bounded(n));
}

// A user's pause between two actions (reading the screen): exponential with
// the given mean, from the process's seeded generator, at most ten means.
int pauseMs(int meanMs)
{
    if (meanMs <= 0)
        return 0;
    const double u = 1.0 - rng.generateDouble();   // (0, 1]
    return int(std::min(-std::log(u) * meanMs, 10.0 * meanMs));
}

// The error class of a box, as the program worded it.  A link that went
// while something was written says whether the write may have happened.
QString errorClass(const QString& text)
{
    if (text.startsWith(PairListWindow::changeStoredText()))
        return QStringLiteral("stored, lists not read again: ")
            + errorClass(text.mid(PairListWindow::changeStoredText().size()));
    static const char* const lost[] = {"прервалась", "Lost connection", "gone away", "Can't connect",
        "shutdown in progress", "Connection refused", "connection was killed", "Связь с сервером"};
    for (const char* k : lost)
        if (text.contains(QLatin1String(k), Qt::CaseInsensitive) || text.contains(QString::fromUtf8(k)))
            return text.contains(QStringLiteral("неизвестно")) ? QStringLiteral("lost link, outcome unknown")
                                                               : QStringLiteral("lost link");
    if (text.startsWith(QStringLiteral("Такой логин уже существует в БД!")))
        return QStringLiteral("login taken");
    if (text.contains(QLatin1String("Deadlock")))
        return QStringLiteral("deadlock");
    if (text.contains(QLatin1String("Lock wait")))
        return QStringLiteral("lock wait");
    if (text.contains(QLatin1String("Duplicate")))
        return QStringLiteral("duplicate");
    if (text == QStringLiteral("Ошибка импорта"))
        return QStringLiteral("import failed (the box names no cause)");
    if (text.contains(QLatin1String("WSREP")))
        return QStringLiteral("cluster");
    return QStringLiteral("other: ") + text.left(80).replace(QLatin1Char('\n'), QLatin1Char(' '));
}

// Answers the sign-in dialog as the coordinator types it.
class SignInAnswer : public QObject {
public:
    SignInAnswer(QString login, QString password) : m_login(std::move(login)), m_password(std::move(password))
    {
        qApp->installEventFilter(this);
    }
    ~SignInAnswer() override { qApp->removeEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (e->type() == QEvent::Show)
            if (auto* dlg = qobject_cast<TFormCheckauthorization*>(watched))
                QTimer::singleShot(0, dlg, [this, dlg] {
                    dlg->Edit1->setText(m_login);
                    dlg->Edit2->setText(m_password);
                    dlg->BitBtn1->click();
                });
        return false;
    }

private:
    QString m_login, m_password;
};

// Clicks "Импортировать" in the score import's preview as it opens.
class PreviewImport : public QObject {
public:
    PreviewImport() { qApp->installEventFilter(this); }
    ~PreviewImport() override { qApp->removeEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (e->type() == QEvent::Show)
            if (auto* p = qobject_cast<TFormScoreImportPreview*>(watched))
                QTimer::singleShot(0, p, [p] {
                    p->BitBtnImport->click();
                    if (p->isVisible())
                        p->reject();
                });
        return false;
    }
};

// The event loop of the main window between two actions, for ms milliseconds.
void idle(int ms)
{
    QElapsedTimer t;
    t.start();
    do {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(5);
    } while (t.elapsed() < ms);
}

class Driver {
public:
    Driver(int area, QString logPath, QString outDir, QString loginKey)
        : m_area(area), m_log(std::move(logPath)), m_outDir(std::move(outDir)), m_loginKey(std::move(loginKey))
    {
        m_log.open(QIODevice::WriteOnly | QIODevice::Append);
    }

    // Acts back to back for `seconds`, or with a user's pause of mean
    // pauseMeanMs after each action.
    void run(int seconds, int pauseMeanMs = 0);

private:
    // One action: runs fn with the boxes recorded, then writes the log line.
    // fn fills `wrote` and returns whether it saw its own success.
    // Returns whether the action succeeded.
    bool action(const QString& kind, const std::function<bool(QJsonObject& wrote)>& fn);
    // Another olympiad in a window's combo (both its lists read again), as an action of its own.
    bool switchOlympiad(QComboBox* combo, const QString& window);

    void openList();
    void searchAndChoose();
    void moveSelected(const QString& kind, bool fromCandidates);
    void moveOne();
    void removeOne();
    void moveAll();
    void enterScore();
    void importScores();
    void registerPupil();

    TFormAppCreateRegion* stageList();
    TFormCreateRatingFinal* rating();
    TFormSetEduUser* choices();

    int m_area;
    QFile m_log;
    QString m_outDir;
    DialogRecorder m_boxes;
    DesktopRecorder m_desktop;
    std::unique_ptr<TFormAppCreateRegion> m_stage;
    std::unique_ptr<TFormCreateRatingFinal> m_rating;
    std::unique_ptr<TFormSetEduUser> m_choices;
    QStringList m_surnames;   // of the area's rated pupils, for the searches
    QString m_loginKey;   // what the logins of this workstation's registrations share
    int m_registered = 0;
    int m_imports = 0;
};

bool Driver::action(const QString& kind, const std::function<bool(QJsonObject& wrote)>& fn)
{
    m_boxes.clear();
    QJsonObject wrote;
    const qint64 start = QDateTime::currentMSecsSinceEpoch();
    QElapsedTimer t;
    t.start();
    bool sawSuccess = false;
    QString thrown;
    try {
        sawSuccess = fn(wrote);
    } catch (const std::exception& e) {
        // A window's constructor reads its list outside any handler.
        thrown = errorText(e);
    }
    const double ms = BenchSession::msSince(t);
    QString outcome = QStringLiteral("ok");
    QString cls;
    for (const Dialogs::Record& r : m_boxes.records())
        if (cls.isEmpty() && (r.kind == Dialogs::Kind::Error || r.kind == Dialogs::Kind::Warning))
            cls = errorClass(r.text);
    if (cls.isEmpty() && !thrown.isEmpty())
        cls = QStringLiteral("thrown ") + errorClass(thrown);
    if (cls.isEmpty() && !sawSuccess)
        cls = QStringLiteral("no success box: ") + m_boxes.texts().join(QLatin1Char('|')).left(80);
    if (!cls.isEmpty())
        outcome = QStringLiteral("error");
    QJsonObject line {{"kind", kind}, {"start", start}, {"ms", ms}, {"outcome", outcome}, {"area", m_area},
        {"port", DataMC->currentHost().port}};
    if (!cls.isEmpty()) {
        line[QStringLiteral("class")] = cls;
        QStringList texts = m_boxes.texts();
        if (!thrown.isEmpty())
            texts << thrown;
        line[QStringLiteral("boxes")] = texts.join(QStringLiteral(" | ")).left(400);
    }
    line[QStringLiteral("wrote")] = wrote;
    m_log.write(QJsonDocument(line).toJson(QJsonDocument::Compact) + '\n');
    m_log.flush();
    // Between two clicks the program's event loop runs at its outer level:
    // that is where it ends an outage, so that the next failure is shown
    // again.  A coordinator reads an error box for a second before going on.
    idle(cls.isEmpty() ? 60 : 1000);
    return cls.isEmpty();
}

TFormAppCreateRegion* Driver::stageList()
{
    if (!m_stage)
        m_stage = std::make_unique<TFormAppCreateRegion>();
    return m_stage.get();
}

TFormCreateRatingFinal* Driver::rating()
{
    if (!m_rating) {
        m_rating = std::make_unique<TFormCreateRatingFinal>();
        for (int k = 1; k <= ClassChecks::Count; ++k)
            m_rating->GroupBoxClass->box(k)->setChecked(true);
        TFormCreateRatingFinal* w = m_rating.get();
        Guard::run(w, [w] { w->readData(); });
    }
    return m_rating.get();
}

TFormSetEduUser* Driver::choices()
{
    if (!m_choices)
        m_choices = std::make_unique<TFormSetEduUser>();
    return m_choices.get();
}

// A list window opened from the menu and closed again.
void Driver::openList()
{
    const int which = pick(4);
    static const char* const names[] = {"list_noapp", "list_school", "list_schools", "list_experts"};
    action(QString::fromLatin1(names[which]), [which](QJsonObject&) {
        std::unique_ptr<ListWindow> w;
        switch (which) {
        case 0: w = std::make_unique<TFormParticipantNoApp>(); break;
        case 1: w = std::make_unique<TFormParticipantSchool>(); break;
        case 2: w = std::make_unique<TFormListSchool>(); break;
        default: w = std::make_unique<TFormListExpertM>(); break;
        }
        w->show();
        return w->list() != nullptr;
    });
}

// A surname typed and found, then the current pupil's olympiads ticked
// differently and saved.
void Driver::searchAndChoose()
{
    if (m_surnames.isEmpty())
        return;
    TFormSetEduUser* w = choices();
    const QString surname = m_surnames.at(pick(m_surnames.size()));
    int found = 0;
    action(QStringLiteral("search"), [&](QJsonObject& wrote) {
        w->EditSurName->setText(surname);
        w->BitBtn2->click();
        found = w->list()->recordCount();
        wrote[QStringLiteral("found")] = found;
        return true;
    });
    if (found == 0)
        return;
    const auto olympiadOf = [](const QListWidgetItem* item) {
        return item->text().section(QLatin1Char('.'), 0, 0).toInt();
    };
    action(QStringLiteral("choices"), [&](QJsonObject& wrote) {
        const int pupil = w->currentPupil();
        QJsonArray before, after;
        QListWidget* box = w->CheckListBox1;
        if (box->count() == 0)
            return false;
        for (int i = 0; i < box->count(); ++i)
            if (box->item(i)->checkState() == Qt::Checked)
                before << olympiadOf(box->item(i));
        // One olympiad more or one fewer, never none at all.
        QListWidgetItem* item = box->item(pick(box->count()));
        const bool on = item->checkState() == Qt::Checked;
        if (!(on && before.size() == 1))
            item->setCheckState(on ? Qt::Unchecked : Qt::Checked);
        for (int i = 0; i < box->count(); ++i)
            if (box->item(i)->checkState() == Qt::Checked)
                after << olympiadOf(box->item(i));
        wrote[QStringLiteral("pupil")] = pupil;
        wrote[QStringLiteral("before")] = before;
        wrote[QStringLiteral("after")] = after;
        w->BitBtn3->click();
        return !m_boxes.texts().filter(QStringLiteral("Данные обновленв в БД.")).isEmpty();
    });
}

// The olympiad of the stage lists changed to a random one, as the combo does.
static void chooseOlympiad(QComboBox* combo)
{
    if (combo->count() > 1)
        combo->setCurrentIndex(pick(combo->count()));
}

bool Driver::switchOlympiad(QComboBox* combo, const QString& window)
{
    return action(QStringLiteral("olympiad_") + window, [combo](QJsonObject&) {
        chooseOlympiad(combo);
        return true;
    });
}

static QJsonArray toJson(const QList<int>& ids)
{
    QJsonArray a;
    for (int id : ids)
        a << id;
    return a;
}

// Candidates ids (municipal entries) that left or joined the candidates'
// grid, and list ids that left or joined the list: what a move did.
static void diff(const QList<int>& before, const QList<int>& after, QJsonArray& gone, QJsonArray& came)
{
    const QSet<int> b(before.begin(), before.end()), a(after.begin(), after.end());
    for (int id : before)
        if (!a.contains(id))
            gone << id;
    for (int id : after)
        if (!b.contains(id))
            came << id;
}

static void recordMove(
    QJsonObject& wrote, const TFormAppCreateRegion* w, const QList<int>& candBefore, const QList<int>& listBefore)
{
    QJsonArray candGone, candCame, listGone, listCame;
    diff(candBefore, w->StringGrid1->ids(), candGone, candCame);
    diff(listBefore, w->StringGrid2->ids(), listGone, listCame);
    wrote[QStringLiteral("olympiad")] = w->olympiadID();
    wrote[QStringLiteral("added")] = candGone;   // candidates now on the list
    wrote[QStringLiteral("returned")] = candCame;   // candidates again
    wrote[QStringLiteral("removed")] = listGone;
    wrote[QStringLiteral("listed")] = listCame;
}

// One to three adjacent rows of a grid moved by its button: ">" from the
// candidates, "<" from the list.
void Driver::moveSelected(const QString& kind, bool fromCandidates)
{
    TFormAppCreateRegion* w = stageList();
    PairGrid* grid = fromCandidates ? w->StringGrid1 : w->StringGrid2;
    // A new olympiad before each ">"; "<" stays where the list has entries.
    if ((fromCandidates || grid->rows() == 0) && !switchOlympiad(w->DBLookupComboBox1, QStringLiteral("stage")))
        return;
    if (grid->rows() == 0)
        return;
    action(kind, [&](QJsonObject& wrote) {
        const int first = pick(grid->rows());
        grid->selectRange(first, qMin(first + pick(3), grid->rows() - 1));
        const QList<int> cand = w->StringGrid1->ids(), list = w->StringGrid2->ids();
        wrote[QStringLiteral("chosen")] = toJson(grid->selectedIds());
        (fromCandidates ? w->SpeedButton1 : w->SpeedButton4)->click();
        recordMove(wrote, w, cand, list);
        return true;
    });
}

void Driver::moveOne()
{
    moveSelected(QStringLiteral("move_one"), true);
}

void Driver::removeOne()
{
    moveSelected(QStringLiteral("remove_one"), false);
}

// ">>" of an olympiad of a few hundred candidates at most, as most are.
void Driver::moveAll()
{
    TFormAppCreateRegion* w = stageList();
    for (int tries = 0; tries < 4; ++tries) {
        if (!switchOlympiad(w->DBLookupComboBox1, QStringLiteral("stage")))
            return;
        if (w->StringGrid1->rows() > 0 && w->StringGrid1->rows() <= 400)
            break;
    }
    if (w->StringGrid1->rows() == 0 || w->StringGrid1->rows() > 400)
        return;
    action(QStringLiteral("move_all"), [&](QJsonObject& wrote) {
        const QList<int> cand = w->StringGrid1->ids(), list = w->StringGrid2->ids();
        wrote[QStringLiteral("chosen")] = toJson(cand);
        w->SpeedButton2->click();
        recordMove(wrote, w, cand, list);
        return true;
    });
}

// A score typed into the rating's grid; leaving the row stores it.
void Driver::enterScore()
{
    TFormCreateRatingFinal* w = rating();
    if (!w->editAllowed() || w->rating()->recordCount() < 2) {
        switchOlympiad(w->DBLookupComboBox1, QStringLiteral("rating"));
        return;
    }
    action(QStringLiteral("score"), [&](QJsonObject& wrote) {
        Dataset* ds = w->rating();
        const int row = pick(ds->recordCount());
        const int id = ds->value(row, QStringLiteral("id")).toInt();
        const double before = ds->value(row, QStringLiteral("result")).toDouble();
        const double score = pick(400) / 4.0;
        GridDriver grid(w->DBGrid1);
        const int shown = grid.rowOf(id);
        wrote[QStringLiteral("scores")] = QJsonObject {{QString::number(id), score}};
        wrote[QStringLiteral("before")] = QJsonObject {{QString::number(id), before}};
        if (shown < 0 || !grid.typeIntoCell(shown, QStringLiteral("result"), QLocale().toString(score)))
            return false;
        grid.clickCell(shown == 0 ? 1 : 0, QStringLiteral("result"));
        return true;
    });
}

// A workbook of a few of the rating's pupils (names listed once) with new
// scores, imported through the preview as it is shown.
void Driver::importScores()
{
    TFormCreateRatingFinal* w = rating();
    if (!w->editAllowed() || w->rating()->recordCount() < 2) {
        switchOlympiad(w->DBLookupComboBox1, QStringLiteral("rating"));
        return;
    }
    const Dataset* ds = w->rating();
    QHash<QString, int> once;
    for (int r = 0; r < ds->recordCount(); ++r)
        once[ds->value(r, QStringLiteral("fioCalc")).toString()] += 1;
    const QString path = m_outDir + QStringLiteral("/scores-%1.xlsx").arg(++m_imports);
    Workbook wb;
    wb.setText(1, 1, QStringLiteral("ФИО участника"));
    wb.setText(1, 2, QStringLiteral("Балл"));
    QJsonObject scores, before;
    const int n = 5 + pick(20);
    for (int k = 0, row = 2; k < n * 3 && row < n + 2; ++k) {
        const int r = pick(ds->recordCount());
        const QString name = ds->value(r, QStringLiteral("fioCalc")).toString();
        const QString id = ds->value(r, QStringLiteral("id")).toString();
        if (once.value(name) != 1 || scores.contains(id))
            continue;
        const double score = pick(400) / 4.0;
        wb.setText(row, 1, name);
        wb.setText(row++, 2, QLocale().toString(score));
        scores[id] = score;
        before[id] = ds->value(r, QStringLiteral("result")).toDouble();
    }
    if (scores.isEmpty())
        return;
    wb.save(path);
    action(QStringLiteral("import"), [&](QJsonObject& wrote) {
        wrote[QStringLiteral("scores")] = scores;
        wrote[QStringLiteral("before")] = before;
        m_boxes.choose(path);
        const PreviewImport importAsShown;
        w->BitBtn5->click();
        return !m_boxes.texts().filter(QStringLiteral("Импорт завершен")).isEmpty();
    });
}

// A pupil registered by the coordinator in the registration window.
void Driver::registerPupil()
{
    const QString login = QStringLiteral("load-%1-%2-%3@load.local").arg(m_area).arg(m_loginKey).arg(++m_registered);
    action(QStringLiteral("register"), [&](QJsonObject& wrote) {
        wrote[QStringLiteral("login")] = login;
        TFormEmergencyAppend w;
        w.show();
        const QList<QAbstractButton*> classes = w.RadioClassStudy->buttons()->buttons();
        classes.at(pick(int(classes.size())))->setChecked(true);
        w.SpeedButton1->click();
        w.EditSurName->setText(QStringLiteral("Нагрузкин"));
        w.EditName->setText(QStringLiteral("Тест"));
        w.EditPatronymic->setText(QStringLiteral("Обл%1").arg(m_registered));
        w.EditEMail->setText(login);
        w.EditPhone->setText(QStringLiteral("8900%1").arg(pick(10000000)));
        w.BitBtn2->click();
        return !m_boxes.texts().filter(QStringLiteral("успешно зарегистрирован")).isEmpty();
    });
}

void Driver::run(int seconds, int pauseMeanMs)
{
    // The surnames of the area's pupils for the searches: from the rating as it opens.
    TFormCreateRatingFinal* w = rating();
    for (int tries = 0; tries < 8 && w->rating()->recordCount() < 50; ++tries)
        chooseOlympiad(w->DBLookupComboBox1);
    for (int r = 0; r < w->rating()->recordCount() && m_surnames.size() < 500; r += 7)
        m_surnames << w->rating()->value(r, QStringLiteral("fioCalc")).toString().section(QLatin1Char(' '), 0, 0);
    QElapsedTimer clock;
    clock.start();
    // Weights of the mix: lists and searches most, registrations and imports least.
    struct Kind {
        int weight;
        void (Driver::*fn)();
    };
    const Kind kinds[] = {{5, &Driver::openList}, {5, &Driver::searchAndChoose}, {3, &Driver::moveOne},
        {2, &Driver::removeOne}, {1, &Driver::moveAll}, {5, &Driver::enterScore}, {1, &Driver::importScores},
        {2, &Driver::registerPupil}};
    int total = 0;
    for (const Kind& k : kinds)
        total += k.weight;
    while (clock.elapsed() < qint64(seconds) * 1000) {
        int x = pick(total);
        for (const Kind& k : kinds) {
            if (x < k.weight) {
                (this->*k.fn)();
                break;
            }
            x -= k.weight;
        }
        if (pauseMeanMs > 0)
            idle(int(std::min<qint64>(pauseMs(pauseMeanMs), qint64(seconds) * 1000 - clock.elapsed())));
    }
}

}   // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    const auto arg = [&args](const char* name, const QString& fallback = QString()) {
        const int i = args.indexOf(QLatin1String(name));
        return i > 0 && i + 1 < args.size() ? args.at(i + 1) : fallback;
    };
    const int area = arg("--area", QStringLiteral("1")).toInt();
    const QString logPath = arg("--log");
    if (logPath.isEmpty()) {
        std::fprintf(stderr, "usage: bench_load --area A --login L --password P --seconds S --log FILE [--seed N]\n");
        return 2;
    }
    rng.seed(arg("--seed", QString::number(QCoreApplication::applicationPid())).toUInt());
    QTemporaryDir out;
    BenchSession::connect(out.path(), area, "BENCH_LOAD_DB");
    {
        // Signed in through the sign-in dialog, as the coordinator starts the day.
        const SignInAnswer typed(arg("--login"), arg("--password"));
        DialogRecorder boxes;
        // The menu action's guard would show a failure of the sign-in in a
        // box; here it ends this workstation with the reason.
        bool signedIn = false;
        QString failure;
        try {
            signedIn = SignIn::run(nullptr) == SignIn::Outcome::SignedIn && DataMC->areaID == area;
            failure = boxes.texts().join(QLatin1Char('|'));
        } catch (const std::exception& e) {
            failure = QString::fromUtf8(e.what());
        }
        if (!signedIn) {
            std::fprintf(
                stderr, "bench_load: sign-in as %s failed: %s\n", qPrintable(arg("--login")), qPrintable(failure));
            return 1;
        }
    }
    {
        const QString pair = arg("--pair");
        Driver d(area, logPath, out.path(),
            pair.isEmpty() ? QString::number(QCoreApplication::applicationPid()) : QStringLiteral("p") + pair);
        d.run(arg("--seconds", QStringLiteral("180")).toInt(), arg("--pause-mean-ms", QStringLiteral("0")).toInt());
    }
    delete DataMC;
    return 0;
}
