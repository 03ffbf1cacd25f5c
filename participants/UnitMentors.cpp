/*
 * Finds a pupil in the upper list and shows the pupil's mentor rows in a second grid read from
 * GETmentors. Choosing a pupil, by click or otherwise, re-reads those rows. "Изменить" is enabled
 * only after a click on a mentor row. Any search, error recovery, re-read or panel reset disables
 * it again. Editing fills a TFormMentorEdit from the row, saves through UPDmentor and then
 * re-reads the rows, staying on the same position.
 */
#include "participants/UnitMentors.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <memory>

#include "data/AUnitDataMC.h"
#include "data/Dataset.h"
#include "forms/ListBuilders.h"
#include "participants/UnitMentorEdit.h"
#include "ui/DbLookupCombo.h"
#include "ui/Dialogs.h"

static ListSpec mentorsSpec()
{
    // The pupil list is read from the searchUser4mentors catalog and shows the pupil columns built
    // from the calculated name fields plus the class.
    ListSpec s = listSpec(QStringLiteral("FormMentors"),
        QStringLiteral("Изменение сведений о наставниках участников в соответствии с выбранными олимпиадами"),
        QStringLiteral("searchUser4mentors"));
    s.calcFields = [](Dataset& ds) { PupilSearchWindow::pupilCalcFields(ds); };
    s.columns = PupilSearchWindow::pupilColumns({QStringLiteral("surnameCalc"), QStringLiteral("namePCalc"),
        QStringLiteral("patronymicCalc"), QStringLiteral("classStudy")});
    s.size = QSize(1100, 650);
    return s;
}

// Shown both when a pupil with no mentor rows is clicked and when the empty mentor grid is
// clicked.
static const char* kNoOlympiads = "Для этого участника необходимо назначить олимпиады";

TFormMentors::TFormMentors(QWidget* parent)
    : PupilSearchWindow(mentorsSpec(),
        QStringLiteral("Участники (для получения списка наставников кликните по строке выбранного участника)"), parent),
      m_mentors(Dataset::fromCatalog(QStringLiteral("GETmentors"), this))
{
    DBGrid2 = new DbGrid(this);
    DBGrid2->setObjectName(QStringLiteral("DBGrid2"));
    // The mentor grid is read-only; all changes go through the dialog.
    DBGrid2->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid2->setRowSelect(true);
    DBGrid2->setDataset(m_mentors);
    DBGrid2->setColumns({
        {QStringLiteral("nameEdu"), QStringLiteral("Олимпиада"), 140},
        {QStringLiteral("namementor"), QStringLiteral("Тип наставника"), 160},
        {QStringLiteral("surname"), QStringLiteral("Фамилия"), 110},
        {QStringLiteral("name"), QStringLiteral("Имя"), 100},
        {QStringLiteral("patronymic"), QStringLiteral("Отчество"), 110},
        {QStringLiteral("placeOfwork"), QStringLiteral("Место работы"), 180},
        {QStringLiteral("postWork"), QStringLiteral("Должность"), 110},
        {QStringLiteral("phone"), QStringLiteral("Телефон"), 100},
        {QStringLiteral("email"), QStringLiteral("E-Mail"), 130},
    });
    addSection(
        QStringLiteral(
            "Наставник(и) (для редактирования сведений о наставнике кликните на выбранной олимпиаде и нажмите \"Изменить\")"),
        DBGrid2);
    BitBtn4 = addButton(
        {QStringLiteral("BitBtn4"), QStringLiteral("Изменить"),
            QStringLiteral("Внести изменения в реквизиты выбранного наставника")},
        [this] { BitBtn4Click(); }, false);
    // Stays off until a mentor row is clicked, so the edit never starts on a row the user did not
    // pick.
    BitBtn4->setEnabled(false);

    // The mentors shown are always those of the current pupil, however the
    // row was reached; a row that was picked for editing is picked again.
    connect(this, &PupilSearchWindow::pupilChanged, this, [this] { Guard::run(this, [this] { readData(); }); });
    connect(DBGrid1, &DbGrid::cellClicked, this, [this] { Guard::run(this, [this] { DBGrid1CellClick(); }); });
    connect(DBGrid2, &DbGrid::cellClicked, this, [this] { Guard::run(this, [this] { DBGrid2CellClick(); }); });
    Guard::pressOnDoubleClick(DBGrid2, BitBtn4);
    connect(SpeedButton1, &QToolButton::clicked, this, [this] { SpeedButton1Click(); });
}

TFormMentors::~TFormMentors() = default;

void TFormMentors::showEvent(QShowEvent* e)
{
    PupilSearchWindow::showEvent(e);
    EditSurName->setFocus();
}

void TFormMentors::searched(bool)
{
    // A new search may change the current pupil, so a previously enabled edit button is switched
    // off whether or not anything was found.
    BitBtn4->setEnabled(false);
}

void TFormMentors::SpeedButton1Click()
{
    // The panel has cleared and focused the text already.
    BitBtn4->setEnabled(false);
    // Closing a list posts what is staged in it; a change the server refuses
    // is shown here and the other list is still closed, the window stays.
    Guard::run(this, [this] { m_mentors->close(); });
    Guard::run(this, [this] { list()->close(); });
}

void TFormMentors::restoreAfterError()
{
    PupilSearchWindow::restoreAfterError();
    // The base recovery runs first; the button is then disabled, since the mentor rows may not
    // match the pupil any longer.
    BitBtn4->setEnabled(false);
}

void TFormMentors::readData()
{
    // Everything is reset before the pupil check, so with no current pupil (a negative id) the
    // grid is empty and the caption name is blank.
    BitBtn4->setEnabled(false);
    m_mentors->close();
    m_pupilName.clear();
    const int pupil = currentPupil();
    if (pupil < 0)
        return;
    const Dataset* ds = list();
    const int row = ds->current();
    // The three calculated parts are joined by single spaces, so an empty patronymic leaves a
    // trailing space, as in "A B ".
    m_pupilName = QStringList {ds->value(row, QStringLiteral("surnameCalc")).toString(),
        ds->value(row, QStringLiteral("namePCalc")).toString(),
        ds->value(row, QStringLiteral("patronymicCalc")).toString()}
                      .join(QLatin1Char(' '));
    m_mentors->setParam(QStringLiteral("UsersID"), pupil);
    m_mentors->open();
}

void TFormMentors::DBGrid1CellClick()
{
    // Relies on readData having run for this pupil already; with no pupil selected nothing is
    // shown.
    if (currentPupil() >= 0 && m_mentors->recordCount() == 0)
        Dialogs::information(QString::fromUtf8(kNoOlympiads), this);
}

void TFormMentors::DBGrid2CellClick()
{
    if (m_mentors->recordCount() == 0) {
        Dialogs::information(QString::fromUtf8(kNoOlympiads), this);
        return;
    }
    // Enabled only while the pupil list has rows; an empty mentor list has already returned with
    // the message.
    BitBtn4->setEnabled(list()->recordCount() > 0);
}

void TFormMentors::BitBtn4Click()
{
    // With no row current (-1) or an empty list, the click does nothing.
    const int row = m_mentors->current();
    if (row < 0 || m_mentors->recordCount() == 0)
        return;
    // The id is copied before the dialog opens, so the save updates the row chosen here even if
    // the list moves meanwhile.
    const QVariant id = m_mentors->value(row, QStringLiteral("id"));
    TFormMentorEdit dlg(this);
    // Cleared again as soon as exec returns, so editor() is non-null only while the dialog is up.
    m_editor = &dlg;
    // The types must be open before setKeyValue, or the combo has no row to match the stored type
    // id.
    dlg.openTypes();
    dlg.DBLookupComboBox1->setKeyValue(m_mentors->value(row, QStringLiteral("usersmentortypeID")));
    dlg.Label2->setText(QStringLiteral("Участник - ") + m_pupilName + QStringLiteral(". Олимпиада - ")
        + m_mentors->value(row, QStringLiteral("nameEdu")).toString());
    dlg.Editsurname->setText(m_mentors->value(row, QStringLiteral("surname")).toString());
    dlg.Editname->setText(m_mentors->value(row, QStringLiteral("name")).toString());
    dlg.Editpatronymic->setText(m_mentors->value(row, QStringLiteral("patronymic")).toString());
    dlg.EditplaceOfwork->setText(m_mentors->value(row, QStringLiteral("placeOfwork")).toString());
    dlg.EditpostWork->setText(m_mentors->value(row, QStringLiteral("postWork")).toString());
    dlg.EditPhone->setText(m_mentors->value(row, QStringLiteral("phone")).toString());
    dlg.EditEmail->setText(m_mentors->value(row, QStringLiteral("email")).toString());
    // dlg is captured by reference; save only runs from accept inside dlg.exec(), while dlg still
    // exists.
    dlg.save = [&dlg, id] {
        std::unique_ptr<Dataset> q(Dataset::fromCatalog(QStringLiteral("UPDmentor")));
        q->setParam(QStringLiteral("id"), id);
        q->setParam(QStringLiteral("usersmentortypeID"), dlg.DBLookupComboBox1->keyValue());
        // Names go through my_ucfirst; the other texts are only trimmed, and a trimmed-empty
        // contact is sent as an empty string.
        q->setParam(QStringLiteral("surname"), TDataMC::my_ucfirst(dlg.Editsurname->text()));
        q->setParam(QStringLiteral("name"), TDataMC::my_ucfirst(dlg.Editname->text()));
        q->setParam(QStringLiteral("patronymic"), TDataMC::my_ucfirst(dlg.Editpatronymic->text()));
        q->setParam(QStringLiteral("placeOfwork"), dlg.EditplaceOfwork->text().trimmed());
        q->setParam(QStringLiteral("postWork"), dlg.EditpostWork->text().trimmed());
        q->setParam(QStringLiteral("phone"), dlg.EditPhone->text().trimmed());
        q->setParam(QStringLiteral("email"), dlg.EditEmail->text().trimmed());
        // An exception here goes back to the dialog's accept, which shows it and keeps the dialog
        // open.
        q->exec();
    };
    const bool saved = dlg.exec() == QDialog::Accepted;
    m_editor = nullptr;
    if (!saved)
        return;
    // Back on the same row of the re-read list.
    m_mentors->close();
    m_mentors->open();
    // The old position is clamped to the new size: row 3 with two rows left becomes row 1, and an
    // empty list gives -1.
    m_mentors->setCurrent(qMin(row, m_mentors->recordCount() - 1));
}
