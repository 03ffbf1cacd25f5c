#include "participants/UnitEmergencyAdd.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <memory>

#include "data/AUnitDataMC.h"
#include "data/Dataset.h"
#include "data/Transaction.h"
#include "forms/Guard.h"
#include "forms/ListBuilders.h"
#include "ui/Controls.h"
#include "ui/Dialogs.h"

namespace {

ListSpec windowSpec()
{
    ListSpec s = listSpec(QStringLiteral("FormEmergencyAdd"), QStringLiteral("Дополнительные сведения об участнике"),
        QStringLiteral("searchUser4"));
    s.calcFields = [](Dataset& ds) { TDataMC::addNameCalcs(&ds); };
    s.columns = {
        {QStringLiteral("surnameCalc"), QStringLiteral("Фамилия"), 140},
        {QStringLiteral("namePCalc"), QStringLiteral("Имя"), 120},
        {QStringLiteral("patronymicCalc"), QStringLiteral("Отчество"), 140},
        {QStringLiteral("classStudy"), QStringLiteral("Класс"), 60, Qt::AlignCenter},
    };
    s.size = QSize(900, 640);
    return s;
}

QComboBox* makeCombo(QWidget* parent, const QString& name, const QStringList& items, int maxLength)
{
    auto* c = new QComboBox(parent);
    c->setObjectName(name);
    c->setEditable(true);
    c->setInsertPolicy(QComboBox::NoInsert);
    c->addItems(items);
    c->lineEdit()->setMaxLength(maxLength);
    return c;
}

const QString kSnilsMask = QStringLiteral("000\\-000\\-000\\ 00;_");

// The masked text with every free position a blank ("   -   -      " when
// nothing was typed); the edit's own text() leaves free positions out.
QString snilsText(const QLineEdit* e)
{
    QString t = e->displayText();
    t.replace(QLatin1Char('_'), QLatin1Char(' '));
    return t;
}

// A birth date nobody entered is shown as such and stored as NULL, never as
// the day it was looked at: the picker's lowest date stands for it.
const QDate kUnknownDate(1900, 1, 1);

void showDate(QDateEdit* e, const QVariant& stored)
{
    const QDate d = stored.toDate();
    e->setDate(!stored.isNull() && d.isValid() ? d : kUnknownDate);
}

QVariant dateOf(const QDateEdit* e)
{
    return e->date() == kUnknownDate ? QVariant(QMetaType(QMetaType::QDate)) : QVariant(e->date());
}

}   // namespace

TFormEmergencyAdd::TFormEmergencyAdd(QWidget* parent) : ListWindow(windowSpec(), parent)
{
    SurnameSearchPanel::Texts texts;
    texts.editHint = QStringLiteral("Веедите символы, входящие в фамилию и нажмите кнопку \"Найти\"");
    texts.clearHint = QStringLiteral("Очистить поле ввода для поиска");
    texts.findHint = QStringLiteral("Найти всех участников удовлетворяющих условию поиска");
    // An empty text lists every active pupil of the area.
    texts.findNeedsText = false;
    SurnameSearchPanel panel = SurnameSearchPanel::make(this, texts, [this] { BitBtn2Click(); });
    EditSurName = panel.EditSurName;
    BitBtn2 = panel.BitBtn2;
    filterRow()->addLayout(panel.row);

    m_panel = new QGroupBox(QStringLiteral("Дополнительные сведения выбранного участника"), this);
    Editcitizenship = Controls::makeEdit(m_panel, QStringLiteral("Editcitizenship"), 32, QString());
    ComboBoxgender =
        makeCombo(m_panel, QStringLiteral("ComboBoxgender"), {QStringLiteral("Ж"), QStringLiteral("М")}, 1);
    QStringList classes;
    for (int k = 1; k <= 11; ++k)
        classes << QString::number(k);
    ComboBoxclassStudy = makeCombo(m_panel, QStringLiteral("ComboBoxclassStudy"), classes, 2);
    Datebirthday = new QDateEdit(m_panel);
    Datebirthday->setObjectName(QStringLiteral("Datebirthday"));
    Datebirthday->setCalendarPopup(true);
    Datebirthday->setMinimumDate(kUnknownDate);
    Datebirthday->setSpecialValueText(QStringLiteral("не указана"));
    MaskEditsnils = Controls::makeEdit(m_panel, QStringLiteral("MaskEditsnils"), Controls::kAnyLength,
        QStringLiteral("Ввод номера СНИЛС в формате XXX-XXX-XXX XX, где X - цифры 0 до 9"));
    MaskEditsnils->setInputMask(kSnilsMask);
    Editinn = Controls::makeEdit(m_panel, QStringLiteral("Editinn"), Controls::kAnyLength, QString());
    ComboBoxovz = makeCombo(m_panel, QStringLiteral("ComboBoxovz"), {QStringLiteral("НЕТ"), QStringLiteral("ДА")}, 3);
    auto* form = new QFormLayout(m_panel);
    Controls::addFormRow(form, QString(), QStringLiteral("Гражданство:"), Editcitizenship);
    Controls::addFormRow(form, QString(), QStringLiteral("Пол:"), ComboBoxgender);
    Controls::addFormRow(form, QString(), QStringLiteral("Класс обучения:"), ComboBoxclassStudy);
    Controls::addFormRow(form, QString(), QStringLiteral("Дата рождения:"), Datebirthday);
    Controls::addFormRow(form, QString(), QStringLiteral("Номер СНИЛС:"), MaskEditsnils);
    Controls::addFormRow(form, QString(), QStringLiteral("ИНН:"), Editinn);
    Controls::addFormRow(form, QString(), QStringLiteral("Наличие ограниченных возможностей:"), ComboBoxovz);
    auto* v = static_cast<QVBoxLayout*>(layout());
    // The heading over the found pupils, announced as the grid's name.
    LabelParticipants =
        Controls::makeLabel(this, QStringLiteral("LabelParticipants"), QStringLiteral("Участники"), DBGrid1);
    DBGrid1->setAccessibleName(LabelParticipants->text());
    v->insertWidget(v->indexOf(DBGrid1), LabelParticipants);
    v->insertWidget(v->count() - 1, m_panel);

    BitBtn3 = addButton(
        {QStringLiteral("BitBtn3"), QStringLiteral("Сохранить"), QStringLiteral("Сохранить в БД изменения")},
        [this] { BitBtn3Click(); }, false);
    clearEditors();

    // The editors show the pupil picked last (a click on a row, or Enter on
    // it); a new search or a sort reads the list again and leaves what was
    // typed in them alone.
    connect(DBGrid1, &DbGrid::cellClicked, this,
        [this](int row, const QString&) { Guard::run(this, [this, row] { DBGrid1CellClick(row); }); });
    connect(DBGrid1, &QAbstractItemView::activated, this,
        [this](const QModelIndex& i) { Guard::run(this, [this, row = i.row()] { DBGrid1CellClick(row); }); });
}

void TFormEmergencyAdd::showEvent(QShowEvent* e)
{
    ListWindow::showEvent(e);
    EditSurName->setFocus();
}

void TFormEmergencyAdd::bindParams(Dataset& ds)
{
    ds.setParam(QStringLiteral("searchString"), m_fragment);
}

void TFormEmergencyAdd::BitBtn2Click()
{
    m_fragment = surnameSearchFragment(EditSurName->text());
    reload();
}

void TFormEmergencyAdd::clearEditors()
{
    m_record = 0;
    Editcitizenship->setText(QStringLiteral("РФ"));
    ComboBoxgender->setCurrentIndex(1);
    ComboBoxclassStudy->setCurrentIndex(-1);
    ComboBoxclassStudy->setEditText(QString());
    showDate(Datebirthday, QVariant());
    MaskEditsnils->clear();
    Editinn->clear();
    ComboBoxovz->setCurrentIndex(0);
    m_panel->setEnabled(false);
    BitBtn3->setEnabled(false);
}

void TFormEmergencyAdd::checkAppendData(int userID)
{
    // The shared database promises no unique key on the pupil of
    // tkz_users4add, so the count is a locking read: a row another program is
    // adding for the pupil right now is waited for and counted, and a second
    // coordinator's insert waits until this one is stored.  When two counts
    // meet, the server refuses one as a deadlock and it runs again.
    Transaction::run([userID] {
        Dataset emptySQL;
        emptySQL.setSqlText(QStringLiteral("SELECT count(*) as kol FROM `tkz_users4add` WHERE `usersID`=")
            + QString::number(userID) + QStringLiteral(" FOR UPDATE"));
        emptySQL.open();
        if (emptySQL.integer(QStringLiteral("kol")) != 0)
            return;
        std::unique_ptr<Dataset> ins(Dataset::fromCatalog(QStringLiteral("QinsertUser4add")));
        ins->setParam(QStringLiteral("IDuser"), userID);
        ins->exec();
    });
}

void TFormEmergencyAdd::DBGrid1CellClick(int row)
{
    showPupil(row);
    if (m_record > 0)
        Editcitizenship->setFocus();
}

void TFormEmergencyAdd::showPupil(int row)
{
    Dataset* ds = list();
    if (row < 0 || row >= ds->recordCount())
        return;
    clearEditors();
    const int userID = ds->value(row, QStringLiteral("id")).toInt();
    checkAppendData(userID);
    std::unique_ptr<Dataset> data(Dataset::fromCatalog(QStringLiteral("GeneralDataApp")));
    data->setParam(QStringLiteral("usersID"), userID);
    data->open();
    if (data->recordCount() == 0)
        return;
    Editcitizenship->setText(data->text(QStringLiteral("citizenship")));
    ComboBoxgender->setCurrentIndex(
        data->value(QStringLiteral("gender")).isNull() ? -1 : data->integer(QStringLiteral("gender")));
    ComboBoxclassStudy->setCurrentIndex(data->integer(QStringLiteral("classStudy")) - 1);
    showDate(Datebirthday, data->value(QStringLiteral("birthday")));
    MaskEditsnils->setText(TDataMC::decode(data->value(QStringLiteral("snils"))));
    Editinn->setText(data->text(QStringLiteral("INN")));
    ComboBoxovz->setCurrentIndex(data->integer(QStringLiteral("ovz")));
    m_record = data->integer(QStringLiteral("id"));
    m_panel->setEnabled(true);
    BitBtn3->setEnabled(true);
}

bool TFormEmergencyAdd::checkCyr(const QString& text)
{
    for (QChar c : text)
        if ((c >= QLatin1Char('A') && c <= QLatin1Char('Z')) || (c >= QLatin1Char('a') && c <= QLatin1Char('z')))
            return true;
    return false;
}

bool TFormEmergencyAdd::checkParams()
{
    struct Check {
        QWidget* field;
        QString text;
        const char* empty;
        const char* invalid;
        QComboBox* combo;   // only its items' texts are valid
    };
    const Check checks[] = {
        {Editcitizenship, Editcitizenship->text(), "Не указано гражанство",
            "Поле гражданство содержит недопустимые символы", nullptr},
        {ComboBoxgender, ComboBoxgender->currentText(), "Не выбрана гендерная принадлежность (пол)",
            "Поле выбора пола содержатся недопустимые символы", ComboBoxgender},
        {ComboBoxclassStudy, ComboBoxclassStudy->currentText(), "Не указан класс обучения",
            "Поле класс обучения содержит недопустимые символы", ComboBoxclassStudy},
        {ComboBoxovz, ComboBoxovz->currentText(), "Не указано наличие ОВЗ",
            "Поле наличие ОВЗ содержит недопустимые символы", ComboBoxovz},
    };
    for (const Check& c : checks) {
        const QString t = c.text.trimmed();
        const char* failure = nullptr;
        if (t.isEmpty())
            failure = c.empty;
        else if (checkCyr(t) || (c.combo && c.combo->findText(t, Qt::MatchExactly) < 0))
            failure = c.invalid;
        if (failure) {
            Dialogs::error(QString::fromUtf8(failure), this);
            c.field->setFocus();
            return false;
        }
    }
    return true;
}

void TFormEmergencyAdd::BitBtn3Click()
{
    if (m_record <= 0)
        return;
    if (!checkParams())
        return;
    // The typed text of a combo is stored as the index of its item.
    const auto index = [](QComboBox* c) { return c->findText(c->currentText().trimmed(), Qt::MatchExactly); };
    // The whole mask, a free position as a blank: an untouched field is
    // stored as the blank mask, the text the region's other programs read.
    const QString snils = snilsText(MaskEditsnils);
    std::unique_ptr<Dataset> upd(Dataset::fromCatalog(QStringLiteral("UPDGeneralDataApp")));
    upd->setParam(QStringLiteral("citizenship"), Editcitizenship->text());
    upd->setParam(QStringLiteral("gender"), index(ComboBoxgender));
    upd->setParam(QStringLiteral("classStudy"), index(ComboBoxclassStudy) + 1);
    upd->setParam(QStringLiteral("birthday"), dateOf(Datebirthday));
    upd->setParam(QStringLiteral("snils"), TDataMC::encode(snils));
    upd->setParam(QStringLiteral("INN"), Editinn->text());
    upd->setParam(QStringLiteral("ovz"), index(ComboBoxovz));
    upd->setParam(QStringLiteral("id"), m_record);
    upd->exec();
    Dialogs::information(QStringLiteral("Данные обновлены."), this);
}
