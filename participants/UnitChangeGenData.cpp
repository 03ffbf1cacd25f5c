/*
 * Finds pupils by a surname fragment and edits the main personal data of the selected one. The
 * search button stores the fragment and reloads the list, and bindParams hands that fragment to
 * the list statement on every read. The edit button copies the current row into a
 * TFormGeneralDataPart dialog. On acceptance it gathers the edits into a Change, which save writes
 * as six statements in one transaction, and the list is then read again.
 */
#include "participants/UnitChangeGenData.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <memory>

#include "data/AUnitDataMC.h"
#include "data/Dataset.h"
#include "data/Transaction.h"
#include "forms/ListBuilders.h"
#include "participants/UnitGeneralDataPart.h"
#include "ui/DbLookupCombo.h"
#include "ui/Dialogs.h"

namespace {

ListSpec windowSpec()
{
    ListSpec s = listSpec(QStringLiteral("FormChangeGenData"),
        QStringLiteral("Изменение основных личных данных участников"), QStringLiteral("searchGenData"));
    // The columns ending in Calc below are the ones these helpers add. BitBtn3Click reads the same
    // columns back to fill the dialog.
    s.calcFields = [](Dataset& ds) {
        TDataMC::addNameCalcs(&ds);
        TDataMC::addPhoneCalc(&ds);
    };
    s.columns = {
        {QStringLiteral("name"), QStringLiteral("ОО"), 200},
        {QStringLiteral("classStudy"), QStringLiteral("Класс"), 50, Qt::AlignCenter},
        {QStringLiteral("surnameCalc"), QStringLiteral("Фамилия"), 120},
        {QStringLiteral("namePCalc"), QStringLiteral("Имя"), 100},
        {QStringLiteral("patronymicCalc"), QStringLiteral("Отчество"), 120},
        {QStringLiteral("phoneCalc"), QStringLiteral("№ телефона"), 120},
        {QStringLiteral("email"), QStringLiteral("E-Mail (Логин)"), 170},
    };
    // A double-click on a row does what the edit button does, named here by its object name.
    s.doubleClick = QStringLiteral("BitBtn3");
    s.size = QSize(1000, 520);
    return s;
}

}   // namespace

TFormChangeGenData::TFormChangeGenData(QWidget* parent) : ListWindow(windowSpec(), parent)
{
    // Default texts are used. The panel's find button runs BitBtn2Click.
    SurnameSearchPanel panel = SurnameSearchPanel::make(this, SurnameSearchPanel::Texts {}, [this] { BitBtn2Click(); });
    EditSurName = panel.EditSurName;
    BitBtn2 = panel.BitBtn2;
    filterRow()->addLayout(panel.row);
    BitBtn3 = addButton({QStringLiteral("BitBtn3"), QStringLiteral("Редактировать"),
                            QStringLiteral("Внести изменения в выбранную запись")},
        [this] { BitBtn3Click(); });
    // The list stays empty until the first search.
}

// Runs on every read of the list, so a sort or a reload after saving repeats the last search.
void TFormChangeGenData::bindParams(Dataset& ds)
{
    ds.setParam(QStringLiteral("searchString"), m_fragment);
}

void TFormChangeGenData::BitBtn2Click()
{
    // The fragment is fixed only here. Text typed into the edit after a search has no effect until
    // Find is pressed again.
    m_fragment = surnameSearchFragment(EditSurName->text());
    reload();
}

void TFormChangeGenData::save(const Change& c)
{
    // The commit at the end is reached only when all six statements have run.
    Transaction tx;
    // Each statement is taken from the catalog by name, bound by the caller and executed. The
    // unique_ptr frees it even when exec throws.
    const auto run = [](const char* name, const std::function<void(Dataset&)>& bind) {
        std::unique_ptr<Dataset> q(Dataset::fromCatalog(QString::fromLatin1(name)));
        bind(*q);
        q->exec();
    };
    run("GeneralDataPartUPD", [&](Dataset& q) {
        // Names are capitalised by my_ucfirst before encoding; the phone is only trimmed.
        q.setParam(QStringLiteral("surname"), TDataMC::encode(TDataMC::my_ucfirst(c.surname)));
        q.setParam(QStringLiteral("name"), TDataMC::encode(TDataMC::my_ucfirst(c.name)));
        q.setParam(QStringLiteral("patronymic"), TDataMC::encode(TDataMC::my_ucfirst(c.patronymic)));
        q.setParam(QStringLiteral("phone"), TDataMC::encode(c.phone.trimmed()));
        q.setParam(QStringLiteral("SCHOOLID"), c.schoolID);
        q.setParam(QStringLiteral("id"), c.userID);
    });
    // The chosen class is also written to the pupil's own class record and to the four statements
    // below.
    run("UPDclassStudy", [&](Dataset& q) {
        q.setParam(QStringLiteral("classStudy"), c.classStudy);
        q.setParam(QStringLiteral("usersID"), c.userID);
    });
    // The application statements take the class under both classStudy and classPart.
    for (const char* name : {"UPDclassAppPart", "UPDclassAppPartReg"})
        run(name, [&](Dataset& q) {
            q.setParam(QStringLiteral("classStudy"), c.classStudy);
            q.setParam(QStringLiteral("classPart"), c.classStudy);
            q.setParam(QStringLiteral("userID"), c.userID);
        });
    // The subject statements take the class only as classPart.
    for (const char* name : {"UPDclassSubjPartReg", "UPDclassSubjPart"})
        run(name, [&](Dataset& q) {
            q.setParam(QStringLiteral("classPart"), c.classStudy);
            q.setParam(QStringLiteral("userID"), c.userID);
        });
    tx.commit();
}

void TFormChangeGenData::BitBtn3Click()
{
    Dataset* ds = list();
    // A disabled button and an empty selection both end in the same notice.
    if (!BitBtn3->isEnabled() || ds->current() < 0) {
        Dialogs::information(QStringLiteral("Нет данных для редактирования"), this);
        return;
    }
    // The row is taken before the dialog runs. The list is not read again until after save, so the
    // row still gives the pupil's id after exec.
    const int row = ds->current();
    TFormGeneralDataPart dlg(this);
    // readOO comes first so the school rows exist when setKeyValue looks up the pupil's school.
    dlg.readOO();
    const int schoolID = ds->value(row, QStringLiteral("schoolID")).toInt();
    dlg.DBLookupComboBox3->setKeyValue(schoolID);
    dlg.RadioClassStudy->setClassStudy(ds->value(row, QStringLiteral("classStudy")).toInt());
    dlg.LabelEmail->setText(ds->value(row, QStringLiteral("email")).toString());
    dlg.Editsurname->setText(ds->value(row, QStringLiteral("surnameCalc")).toString());
    dlg.Editname->setText(ds->value(row, QStringLiteral("namePCalc")).toString());
    dlg.Editpatronymic->setText(ds->value(row, QStringLiteral("patronymicCalc")).toString());
    dlg.EditPhone->setText(ds->value(row, QStringLiteral("phoneCalc")).toString());
    if (dlg.exec() != QDialog::Accepted)
        return;

    Change c;
    // The pupil's id comes from the list row; the dialog does not carry it.
    c.userID = ds->value(row, QStringLiteral("id")).toInt();
    c.surname = dlg.Editsurname->text();
    c.name = dlg.Editname->text();
    c.patronymic = dlg.Editpatronymic->text();
    c.phone = dlg.EditPhone->text();
    // A school no longer in the active list leaves the pupil where he is.
    const QVariant chosen = dlg.DBLookupComboBox3->keyValue();
    c.schoolID = chosen.isValid() ? chosen.toInt() : schoolID;
    c.classStudy = dlg.RadioClassStudy->classStudy();   // the dialog accepts none without a class
    // The list is read again after saving so it shows the stored values.
    save(c);
    reload();
    Dialogs::information(QStringLiteral("Данные обновлены."), this);
}
