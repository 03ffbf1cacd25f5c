/*
 * Lets the signed-in coordinator edit their surname, name, patronymic and phone. N102Click reads
 * the row for DataMC->userID, decodes it into the edits, shows the dialog, and on acceptance
 * writes the values back encoded. While the user types, CheckSymbol colours a name edit and
 * switches the save button on or off. Closing goes through done() and FormCloseQuery, so the
 * dialog can only be accepted once checkParams passes, while Cancel always closes it.
 */
#include "account/UnitGeneralData.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <memory>

#include "data/AUnitDataMC.h"
#include "data/Dataset.h"
#include "ui/Controls.h"
#include "ui/Dialogs.h"

namespace {

// Builds the red "*" that marks a required field; the note under the grid uses the same label, so
// both look alike.
QLabel* redStar(QWidget* parent, const QString& name)
{
    QLabel* l = Controls::makeLabel(parent, name, QStringLiteral("*"));
    l->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
    return l;
}

}   // namespace

TFormGeneralData::TFormGeneralData(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FormGeneralData"));
    setWindowTitle(QStringLiteral("Редактирование основных личных данных муниципального координатора"));

    Editsurname = Controls::makeEdit(this, QStringLiteral("Editsurname"), 64,
        QStringLiteral(
            "Введите фамилию на кириллице (русской раскладке клавиатуры). Латиница и цифры не допустимы. Разрешено использование дефиса"),
        QStringLiteral("Введите фамилию на кириллице - русской раскладке клавиатуры"));
    Editname = Controls::makeEdit(this, QStringLiteral("Editname"), 64,
        QStringLiteral(
            "Введите имя на кириллице - русской раскладке клавиатуры. Латиница и цифры не допустимы. Разрешено использование дефиса"),
        QStringLiteral("Введите имя на кириллице - русской раскладке клавиатуры"));
    Editpatronymic = Controls::makeEdit(this, QStringLiteral("Editpatronymic"), 64,
        QStringLiteral(
            "Введите отчество на кириллице (русской раскладке клавиатуры). Латиница и цифры не допустимы. Разрешено использование дефиса"),
        QStringLiteral("Введите отчество на кириллице - русской раскладке клавиатуры"));
    EditPhone = Controls::makeEdit(
        this, QStringLiteral("EditPhone"), 32, QStringLiteral("№ телефона"), QStringLiteral("№ телефона"));

    LabelEmail = new QLabel(this);
    LabelEmail->setObjectName(QStringLiteral("LabelEmail"));
    LabelEmail->setTextInteractionFlags(Qt::TextSelectableByMouse);
    LabelEmail->setAccessibleName(QStringLiteral("E-Mail (Логин):"));

    auto* grid = new QGridLayout;
    // Column 0 holds the caption, column 1 the field, and column 2 the star, which only required
    // rows get; rows 3 and 4 leave column 2 empty.
    auto addRow = [&](int row, const QString& labelName, const QString& caption, QWidget* field, bool required) {
        // The login is shown, not typed: its label names it through its accessible name.
        QWidget* buddy = qobject_cast<QLineEdit*>(field);
        grid->addWidget(Controls::makeLabel(this, labelName, caption, buddy), row, 0);
        grid->addWidget(field, row, 1);
        if (required)
            grid->addWidget(redStar(this, labelName + QStringLiteral("Star")), row, 2);
    };
    addRow(0, QStringLiteral("Label1"), QStringLiteral("Фамилия:"), Editsurname, true);
    addRow(1, QStringLiteral("Label2"), QStringLiteral("Имя:"), Editname, true);
    addRow(2, QStringLiteral("Label3"), QStringLiteral("Отчество:"), Editpatronymic, true);
    addRow(3, QStringLiteral("Label4"), QStringLiteral("E-Mail (Логин):"), LabelEmail, false);
    addRow(4, QStringLiteral("Label5"),
        QStringLiteral("№ сотового телефона (На выбор:\r\nличный, любой другой контактный):"), EditPhone, false);
    // Keeps the field column at least 360 pixels wide however short the texts are.
    grid->setColumnMinimumWidth(1, 360);

    // The note names the red star the way the fields show it.
    auto* note = new QHBoxLayout;
    note->setSpacing(2);
    note->addWidget(Controls::makeLabel(this, QStringLiteral("LabelNote1"), QStringLiteral("Примечание: Символом ")));
    note->addWidget(redStar(this, QStringLiteral("LabelNoteStar")));
    note->addWidget(Controls::makeLabel(
        this, QStringLiteral("LabelNote2"), QStringLiteral("Обозначены обязательные для ввода поля")));
    note->addStretch();

    QHBoxLayout* buttons = Controls::addOkCancel(this, BitBtn1,
        {QStringLiteral("BitBtn1"), QStringLiteral("Сохранить"), QStringLiteral("Сохранить в БД внесенные изменения")},
        BitBtn2);

    Controls::column(this, {grid, note, buttons});

    connect(Editsurname, &QLineEdit::textChanged, this, &TFormGeneralData::EditsurnameChange);
    connect(Editname, &QLineEdit::textChanged, this, &TFormGeneralData::EditnameChange);
    connect(Editpatronymic, &QLineEdit::textChanged, this, &TFormGeneralData::EditpatronymicChange);
    // The phone shares the patronymic's handler, as the form always had it.
    connect(EditPhone, &QLineEdit::textChanged, this, &TFormGeneralData::EditpatronymicChange);
    Controls::focusOnShow(this, Editsurname);
}

bool TFormGeneralData::checkCyr(const QString& S)
{
    // Only ASCII A–Z and a–z count: "Иванов" gives false, and "Ivanов" gives true at its first
    // letter; digits, punctuation and other scripts never make it true.
    for (QChar c : S) {
        if ((c >= QLatin1Char('A') && c <= QLatin1Char('Z')) || (c >= QLatin1Char('a') && c <= QLatin1Char('z')))
            return true;
    }
    return false;
}

bool TFormGeneralData::checkParams()
{
    struct Check {
        QLineEdit* edit;
        const char* empty;
        const char* latin;
    };
    const Check checks[] = {
        {Editsurname, "Не введена фамилия", "В фамилии используются недопустимые символы"},
        {Editname, "Не введено имя", "В имени используются недопустимые символы"},
        {Editpatronymic, "Не введено отчество", "В отчестве используются недопустимые символы"},
    };
    for (const Check& c : checks) {
        const QString text = c.edit->text().trimmed();
        // Checks the trimmed text, and an empty field is reported before Latin letters: a surname
        // of "  " gives "Не введена фамилия". The first failing field in the order surname, name,
        // patronymic stops the loop, so only one message appears.
        const char* failure = text.isEmpty() ? c.empty : (checkCyr(text) ? c.latin : nullptr);
        if (failure) {
            Dialogs::error(QString::fromUtf8(failure), this);
            c.edit->setFocus();
            return false;
        }
    }
    return true;
}

void TFormGeneralData::CheckSymbol(QLineEdit* Edit)
{
    const bool latin = checkCyr(Edit->text());
    Edit->setStyleSheet(latin ? QStringLiteral("QLineEdit { background-color: red; color: white; }")
                              : QStringLiteral("QLineEdit { background-color: white; color: black; }"));
    // The button follows only the edit that changed last, so it can be on while another name is
    // still wrong; checkParams at closing covers all three.
    BitBtn1->setEnabled(!latin && !Edit->text().isEmpty());
}

void TFormGeneralData::EditsurnameChange()
{
    CheckSymbol(Editsurname);
}
void TFormGeneralData::EditnameChange()
{
    CheckSymbol(Editname);
}
void TFormGeneralData::EditpatronymicChange()
{
    CheckSymbol(Editpatronymic);
}

bool TFormGeneralData::FormCloseQuery(int result)
{
    // A rejected result always closes; any other result closes only if all three names pass.
    return result == QDialog::Rejected || checkParams();
}

void TFormGeneralData::done(int r)
{
    // Returning without QDialog::done keeps the dialog open and exec() still running, so the user
    // can correct the field that checkParams focused.
    if (!FormCloseQuery(r))
        return;
    QDialog::done(r);
}

void TFormGeneralData::N102Click(QWidget* parent)
{
    auto dialog = std::make_unique<TFormGeneralData>(parent);
    {
        std::unique_ptr<Dataset> data(Dataset::fromCatalog(QStringLiteral("GeneralData")));
        data->setParam(QStringLiteral("userID"), DataMC->userID);
        data->open();
        // With no row, every edit stays empty and the login label stays blank; checkParams will
        // then require the three names before saving.
        if (data->recordCount() > 0) {
            data->first();
            dialog->LabelEmail->setText(data->text(QStringLiteral("email")));
            dialog->Editsurname->setText(TDataMC::decode(data->value(QStringLiteral("surname"))));
            dialog->Editname->setText(TDataMC::decode(data->value(QStringLiteral("name"))));
            dialog->Editpatronymic->setText(TDataMC::decode(data->value(QStringLiteral("patronymic"))));
            dialog->EditPhone->setText(TDataMC::decode(data->value(QStringLiteral("phone"))));
        }
        data->close();
    }
    if (dialog->exec() != QDialog::Accepted)
        return;

    std::unique_ptr<Dataset> upd(Dataset::fromCatalog(QStringLiteral("GeneralDataUPD")));
    upd->setParam(QStringLiteral("id"), DataMC->userID);
    // The names are stored as typed, after my_ucfirst and encode, without trimming, although
    // checkParams tested their trimmed form; only the phone is trimmed.
    upd->setParam(QStringLiteral("surname"), TDataMC::encode(TDataMC::my_ucfirst(dialog->Editsurname->text())));
    upd->setParam(QStringLiteral("name"), TDataMC::encode(TDataMC::my_ucfirst(dialog->Editname->text())));
    upd->setParam(QStringLiteral("patronymic"), TDataMC::encode(TDataMC::my_ucfirst(dialog->Editpatronymic->text())));
    upd->setParam(QStringLiteral("phone"), TDataMC::encode(dialog->EditPhone->text().trimmed()));
    upd->exec();
    Dialogs::information(QStringLiteral("Данные обновлены."), parent);
}
