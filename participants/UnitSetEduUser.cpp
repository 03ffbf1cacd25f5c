#include "participants/UnitSetEduUser.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSet>
#include <memory>

#include "data/Dataset.h"
#include "data/Transaction.h"
#include "forms/ListBuilders.h"
#include "participants/SetEduUserQueries.h"
#include "ui/Dialogs.h"

static ListSpec setEduSpec()
{
    ListSpec s = listSpec(QStringLiteral("FormSetEduUser"), QStringLiteral("Заявки на участие в олимпиадах"),
        QStringLiteral("searchUser4SetEduu"));
    s.calcFields = [](Dataset& ds) { PupilSearchWindow::pupilCalcFields(ds); };
    return s;
}

// The key of a list item: its text before the first ".".
static int itemKey(const QString& text)
{
    return text.section(QLatin1Char('.'), 0, 0).trimmed().toInt();
}

static QSet<int> keysOf(Dataset& q, const QString& field)
{
    q.open();
    QSet<int> keys;
    for (int r = 0; r < q.recordCount(); ++r)
        keys.insert(q.value(r, field).toInt());
    return keys;
}

static void execSql(const QString& sql)
{
    Dataset q;
    q.setSqlText(sql);
    q.exec();
}

TFormSetEduUser::TFormSetEduUser(QWidget* parent)
    : PupilSearchWindow(
        [] {
            ListSpec s = setEduSpec();
            s.columns = pupilColumns({QStringLiteral("classStudy"), QStringLiteral("surnameCalc"),
                QStringLiteral("namePCalc"), QStringLiteral("patronymicCalc")});
            s.size = QSize(900, 650);
            return s;
        }(),
        QStringLiteral("Список участников"), parent)
{
    CheckListBox1 = new QListWidget(this);
    CheckListBox1->setObjectName(QStringLiteral("CheckListBox1"));
    addSection(QStringLiteral("Олимпиады"), CheckListBox1);
    BitBtn3 =
        addButton({QStringLiteral("BitBtn3"), QStringLiteral("Сохранить"), QString()}, [this] { BitBtn3Click(); });

    // The marks follow the current pupil however the row was reached.
    connect(this, &PupilSearchWindow::pupilChanged, this, [this] { Guard::run(this, [this] { DBGrid1CellClick(); }); });
    Guard::run(this, [this] { CreateListEdu(); });
}

TFormSetEduUser::~TFormSetEduUser() = default;

void TFormSetEduUser::showEvent(QShowEvent* e)
{
    PupilSearchWindow::showEvent(e);
    EditSurName->clear();
}

void TFormSetEduUser::CreateListEdu()
{
    CheckListBox1->clear();
    std::unique_ptr<Dataset> q(Dataset::fromCatalog(QStringLiteral("EDUsetUser")));
    q->open();
    for (int r = 0; r < q->recordCount(); ++r) {
        auto* item = new QListWidgetItem(q->value(r, QStringLiteral("id")).toString() + QStringLiteral(". ")
                + q->value(r, QStringLiteral("nameEdu")).toString(),
            CheckListBox1);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
}

void TFormSetEduUser::DBGrid1CellClick()
{
    for (int i = 0; i < CheckListBox1->count(); ++i)
        CheckListBox1->item(i)->setCheckState(Qt::Unchecked);
    const int pupil = currentPupil();
    if (pupil < 0)
        return;
    std::unique_ptr<Dataset> q(Dataset::fromCatalog(QStringLiteral("GETeduUser")));
    q->setParam(QStringLiteral("userID"), pupil);
    q->open();
    for (int r = 0; r < q->recordCount(); ++r) {
        const int edu = q->value(r, QStringLiteral("educationListID")).toInt();
        for (int i = 0; i < CheckListBox1->count(); ++i)
            if (itemKey(CheckListBox1->item(i)->text()) == edu)
                CheckListBox1->item(i)->setCheckState(Qt::Checked);
    }
}

QList<int> TFormSetEduUser::checkedOlympiads() const
{
    QList<int> ids;
    for (int i = 0; i < CheckListBox1->count(); ++i)
        if (CheckListBox1->item(i)->checkState() == Qt::Checked)
            ids << itemKey(CheckListBox1->item(i)->text());
    return ids;
}

void TFormSetEduUser::BitBtn3Click()
{
    const QList<int> chosen = checkedOlympiads();
    if (chosen.isEmpty()) {
        Dialogs::information(QStringLiteral("Нет выбранных олимпиад."), this);
        return;
    }
    const int u = currentPupil();
    if (u < 0)
        return;
    const int k = currentClass();
    try {
        // Olympiads that stay chosen keep their rows and the mentor entered
        // for them; only the unticked ones go and only the new ones come.
        // Every row left is taken part in the pupil's class of today.
        Transaction t;
        // Taken before anything is read: a save of the same pupil running at
        // once waits here, and what is read below includes what it stored
        // (the first plain read of a transaction fixes its view).
        Dataset lock;
        lock.setSqlText(ChoiceSql::lockPupil(u));
        lock.open();
        std::unique_ptr<Dataset> chosenBefore(Dataset::fromCatalog(QStringLiteral("GETeduUser")));
        chosenBefore->setParam(QStringLiteral("userID"), u);
        const QSet<int> had = keysOf(*chosenBefore, QStringLiteral("educationListID"));
        execSql(ChoiceSql::deleteEduNotIn(u, chosen));
        execSql(ChoiceSql::deleteMentorsNotIn(u, chosen));
        execSql(ChoiceSql::setClassPart(u, k));
        Dataset mentors;
        mentors.setSqlText(ChoiceSql::mentorOlympiads(u));
        const QSet<int> mentored = keysOf(mentors, QStringLiteral("educationListID"));
        QList<int> added, needMentor;
        for (int e : chosen) {
            if (!had.contains(e))
                added << e;
            if (!mentored.contains(e))
                needMentor << e;
        }
        if (!added.isEmpty())
            execSql(ChoiceSql::insertEdu(u, added, k));
        if (!needMentor.isEmpty())
            execSql(ChoiceSql::insertMentors(u, needMentor));
        t.commit();
    } catch (const std::exception&) {
        // Nothing of the save is kept: the pupil's choices are as they were.
        Dialogs::error(QStringLiteral("При записи в БД возникла ошибка."), this);
        Guard::run(this, [this] { DBGrid1CellClick(); });
        return;
    }
    Dialogs::information(QStringLiteral("Данные обновленв в БД."), this);
}
