#include "account/UnitGeneralData.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <memory>

#include "data/AUnitDataMC.h"
#include "data/Dataset.h"
#include "ui/Dialogs.h"

TFormGeneralData* FormGeneralData = nullptr;

namespace {

QLabel* redStar(QWidget* parent, const QString& name)
{
    auto* l = new QLabel(QStringLiteral("*"), parent);
    l->setObjectName(name);
    l->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
    return l;
}

QLineEdit* nameEdit(QWidget* parent, const QString& objectName, int maxLength, const QString& hint,
                    const QString& placeholder)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(objectName);
    e->setMaxLength(maxLength);
    e->setToolTip(hint);
    e->setPlaceholderText(placeholder);
    return e;
}

}  // namespace

TFormGeneralData::TFormGeneralData(QWidget* parent) : QDialog(parent)
{
    FormGeneralData = this;
    setObjectName(QStringLiteral("FormGeneralData"));
    setWindowTitle(QStringLiteral("Редактирование основных личных данных муниципального координатора"));

    Editsurname = nameEdit(this, QStringLiteral("Editsurname"), 64,
        QStringLiteral("Введите фамилию на кириллице (русской раскладке клавиатуры). Латиница и цифры не допустимы. Разрешено использование дефиса"),
        QStringLiteral("Введите фамилию на кириллице - русской раскладке клавиатуры"));
    Editname = nameEdit(this, QStringLiteral("Editname"), 64,
        QStringLiteral("Введите имя на кириллице - русской раскладке клавиатуры. Латиница и цифры не допустимы. Разрешено использование дефиса"),
        QStringLiteral("Введите имя на кириллице - русской раскладке клавиатуры"));
    Editpatronymic = nameEdit(this, QStringLiteral("Editpatronymic"), 64,
        QStringLiteral("Введите отчество на кириллице (русской раскладке клавиатуры). Латиница и цифры не допустимы. Разрешено использование дефиса"),
        QStringLiteral("Введите отчество на кириллице - русской раскладке клавиатуры"));
    EditPhone = nameEdit(this, QStringLiteral("EditPhone"), 32, QStringLiteral("№ телефона"),
                         QStringLiteral("№ телефона"));

    LabelEmail = new QLabel(this);
    LabelEmail->setObjectName(QStringLiteral("LabelEmail"));
    LabelEmail->setTextInteractionFlags(Qt::TextSelectableByMouse);
    LabelEmail->setAccessibleName(QStringLiteral("E-Mail (Логин):"));

    auto* grid = new QGridLayout;
    auto addRow = [&](int row, const QString& labelName, const QString& caption, QWidget* field, bool required) {
        auto* label = new QLabel(caption, this);
        label->setObjectName(labelName);
        if (auto* edit = qobject_cast<QLineEdit*>(field))
            label->setBuddy(edit);
        grid->addWidget(label, row, 0);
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
    grid->setColumnMinimumWidth(1, 360);

    // The note names the red star the way the fields show it.
    auto* note = new QHBoxLayout;
    note->setSpacing(2);
    auto* note1 = new QLabel(QStringLiteral("Примечание: Символом "), this);
    note1->setObjectName(QStringLiteral("LabelNote1"));
    auto* note2 = new QLabel(QStringLiteral("Обозначены обязательные для ввода поля"), this);
    note2->setObjectName(QStringLiteral("LabelNote2"));
    note->addWidget(note1);
    note->addWidget(redStar(this, QStringLiteral("LabelNoteStar")));
    note->addWidget(note2);
    note->addStretch();

    BitBtn1 = new QPushButton(QStringLiteral("Сохранить"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setToolTip(QStringLiteral("Сохранить в БД внесенные изменения"));
    BitBtn1->setDefault(true);
    BitBtn2 = new QPushButton(QStringLiteral("Отмена"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    BitBtn2->setToolTip(QStringLiteral("Отмена"));
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);

    auto* lay = new QVBoxLayout(this);
    lay->addLayout(grid);
    lay->addLayout(note);
    lay->addLayout(buttons);

    connect(Editsurname, &QLineEdit::textChanged, this, &TFormGeneralData::EditsurnameChange);
    connect(Editname, &QLineEdit::textChanged, this, &TFormGeneralData::EditnameChange);
    connect(Editpatronymic, &QLineEdit::textChanged, this, &TFormGeneralData::EditpatronymicChange);
    // The phone shares the patronymic's handler, as the form always had it.
    connect(EditPhone, &QLineEdit::textChanged, this, &TFormGeneralData::EditpatronymicChange);
}

TFormGeneralData::~TFormGeneralData()
{
    if (FormGeneralData == this)
        FormGeneralData = nullptr;
}

bool TFormGeneralData::checkCyr(const QString& S)
{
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
    BitBtn1->setEnabled(!latin && !Edit->text().isEmpty());
}

void TFormGeneralData::EditsurnameChange() { CheckSymbol(Editsurname); }
void TFormGeneralData::EditnameChange() { CheckSymbol(Editname); }
void TFormGeneralData::EditpatronymicChange() { CheckSymbol(Editpatronymic); }

bool TFormGeneralData::FormCloseQuery(int result)
{
    return result == QDialog::Rejected || checkParams();
}

void TFormGeneralData::done(int r)
{
    if (!FormCloseQuery(r))
        return;
    QDialog::done(r);
}

void TFormGeneralData::FormShow()
{
    Editsurname->setFocus();
}

void TFormGeneralData::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    FormShow();
}

void TFormGeneralData::N102Click(QWidget* parent)
{
    auto dialog = std::make_unique<TFormGeneralData>(parent);
    {
        std::unique_ptr<Dataset> data(Dataset::fromCatalog(QStringLiteral("GeneralData")));
        data->setParam(QStringLiteral("userID"), DataMC->userID);
        data->open();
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
    upd->setParam(QStringLiteral("surname"), TDataMC::encode(TDataMC::my_ucfirst(dialog->Editsurname->text())));
    upd->setParam(QStringLiteral("name"), TDataMC::encode(TDataMC::my_ucfirst(dialog->Editname->text())));
    upd->setParam(QStringLiteral("patronymic"), TDataMC::encode(TDataMC::my_ucfirst(dialog->Editpatronymic->text())));
    upd->setParam(QStringLiteral("phone"), TDataMC::encode(dialog->EditPhone->text().trimmed()));
    upd->exec();
    Dialogs::information(QStringLiteral("Данные обновлены."), parent);
}
