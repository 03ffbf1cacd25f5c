/*
 * Lists the regional-stage participants of the chosen olympiad, with how many work files each has,
 * and uploads ungraded works for them. A single upload goes to the pupil of the current row. A
 * batch upload matches each file name to a pupil by full name through findParticipant. Every
 * upload first checks that uploads are permitted for the olympiad, then posts the file under a
 * database-supplied name and records it under the session's area.
 */
#include "works/UnitUploadWork.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSet>
#include <stdexcept>

#include "data/AUnitDataMC.h"
#include "data/Dataset.h"
#include "forms/ListBuilders.h"
#include "ui/DbLookupCombo.h"
#include "ui/Dialogs.h"

static ListSpec uploadWorkSpec()
{
    ListSpec s = listSpec(QStringLiteral("FormUploadWork"),
        QStringLiteral("Загрузка в БД непроверенных конкурсный работ регионального этапа"),
        QStringLiteral("GETuploadWorkA"));
    s.calcFields = [](Dataset& ds) { TDataMC::addFioCalc(&ds); };
    s.columns = {
        {QStringLiteral("name"), QStringLiteral("МО"), 160},
        {QStringLiteral("fioCalc"), QStringLiteral("ФИО участника"), 320},
        {QStringLiteral("counterFile"), QStringLiteral("Кол-во файлов"), 100, Qt::AlignCenter},
    };
    s.keyField = QStringLiteral("userID");
    // Rows are coloured by file count: one file grey, more than one red, and none left with the
    // default colour (an invalid QColor).
    s.rowColor = [](const Dataset& ds, int row) {
        const int files = ds.value(row, QStringLiteral("counterFile")).toInt();
        if (files == 1)
            return QColor(192, 192, 192);
        if (files > 1)
            return QColor(255, 0, 0);
        return QColor();
    };
    s.close.hint = QStringLiteral("Закрыть окно загрузки работ");
    s.doubleClick = QStringLiteral("BitBtn2");
    s.size = QSize(760, 520);
    return s;
}

TFormUploadWork::TFormUploadWork(QWidget* parent) : WorkListWindow(uploadWorkSpec(), parent)
{
    DBLookupComboBoxEDU = addOlympiadFilter(QStringLiteral("educationlListID"));

    CheckBox1 = new QCheckBox(QStringLiteral("Пакетная загрузка"), this);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    CheckBox1->setToolTip(
        QStringLiteral("Загружать в БД файлы группами. Формат имен файлов: Фамилия Имя Отчество.PDF"));
    buttonRow()->insertWidget(buttonRow()->indexOf(BitBtnCancel) + 1, CheckBox1);
    BitBtn2 = addButton(
        {QStringLiteral("BitBtn2"), QStringLiteral("Загрузить"),
            QStringLiteral("Выбрать на локальном компьютере непроверенную работу и загрузить в БД")},
        [this] { BitBtn2Click(); }, false);
    start();
}

void TFormUploadWork::rowsChanged(bool hasRows)
{
    WorkListWindow::rowsChanged(hasRows);
    calcSumm();
}

void TFormUploadWork::calcSumm()
{
    // Sums counterFile over all rows and shows it against the row count: counts 1, 0 and 0 read "1
    // из 3".
    int total = 0;
    for (int r = 0; r < list()->recordCount(); ++r)
        total += list()->value(r, QStringLiteral("counterFile")).toInt();
    Label3->setText(QStringLiteral("Итого загружено работ - ") + QString::number(total) + QStringLiteral(" из ")
        + QString::number(list()->recordCount()));
}

void TFormUploadWork::bindParams(Dataset& ds)
{
    // The olympiad parameter of the list query comes from the filter combo.
    ds.setParam(QStringLiteral("educationlListID1"), DBLookupComboBoxEDU->keyValue());
}

bool TFormUploadWork::permitted()
{
    const QVariant p = Works::queryValue(QStringLiteral("CheckPermissionWork"),
        {{QStringLiteral("eduID"), DBLookupComboBoxEDU->keyValue()}}, QStringLiteral("permission"));
    // A null or missing answer also converts to 0, so uploads are refused unless the permission is
    // non-zero.
    if (p.toInt() == 0) {
        Dialogs::information(QStringLiteral("По этому мероприятию администратором запрещена загрузка работ."), this);
        return false;
    }
    return true;
}

QString TFormUploadWork::CreateNewNameFile(int userID)
{
    return workFileName(QStringLiteral("GETnameFileWork"), DBLookupComboBoxEDU->keyValue(), userID);
}

WorkListWindow::Upload TFormUploadWork::uploadFile(const QString& path, int userID)
{
    const QVariant olympiad = DBLookupComboBoxEDU->keyValue();
    QString name;
    return sendThenRecord(
        [&] {
            name = CreateNewNameFile(userID);
            if (name.isEmpty())
                throw AppError(QStringLiteral("Не удалось получить имя файла работы"));
            // The database name is sent both as the new file name and as NameCodeFile, with the
            // user id as text.
            return postToServer(QStringLiteral("hostUploadWork.php"),
                {MultipartField::file("attach", path, "application/x-rar-compressed", QFileInfo(path).fileName()),
                    MultipartField::text("newNameFile", name), MultipartField::text("NameCodeFile", name),
                    MultipartField::text("userID", QString::number(userID))});
        },
        [&](const Session& who) {
            // The record is filed under the areaID of the Session passed to this step, not under a
            // looked-up pupil's area.
            Works::execStatement(QStringLiteral("INSuntestedWork"),
                {{QStringLiteral("areaID"), who.areaID}, {QStringLiteral("userID"), userID},
                    {QStringLiteral("eduID"), olympiad}, {QStringLiteral("newNameFile"), name}});
        });
}

void TFormUploadWork::BitBtn2Click()
{
    // Refused silently while a transfer runs or before an olympiad is chosen; the permission check
    // then runs once per click, before any file dialog.
    if (transfers().running() || !DBLookupComboBoxEDU->keyValue().isValid())
        return;
    if (!permitted())
        return;
    if (CheckBox1->isChecked())
        uploadBatch();
    else
        uploadSingle();
}

void TFormUploadWork::uploadSingle()
{
    // Needs a current row; its userID picks the pupil.
    if (list()->current() < 0)
        return;
    const int userID = list()->integer(QStringLiteral("userID"));
    const QString path = Dialogs::openFile(
        QStringLiteral("Выберите файл для загрузки оригинальной работы ") + list()->text(QStringLiteral("fioCalc")),
        Works::pdfFilter(), this);
    if (path.isEmpty() || !Works::checkSizeFile(path, this))
        return;
    reportUpload(uploadFile(path, userID));
}

TFormUploadWork::Match TFormUploadWork::findParticipant(const QString& fileStem) const
{
    // Splits on the first and second spaces: "A B C" gives surname A, name B and patronymic C. "A
    // B" leaves the patronymic empty, which matches only rows whose decoded patronymic is blank.
    // "A B C D" makes "C D" the patronymic.
    const QString s = fileStem.trimmed();
    const int first = s.indexOf(QLatin1Char(' '));
    // A single word cannot name a pupil: the empty Match has row -1 and pupils 0.
    if (first < 0)
        return {};
    const QString surname = s.left(first).trimmed();
    const QString rest = s.mid(first + 1).trimmed();
    const int second = rest.indexOf(QLatin1Char(' '));
    const QString name = (second < 0 ? rest : rest.left(second)).trimmed();
    const QString patronymic = second < 0 ? QString() : rest.mid(second + 1).trimmed();
    if (surname.isEmpty() || name.isEmpty())
        return {};
    const auto same = [](const QVariant& stored, const QString& part) {
        return TDataMC::decode(stored).trimmed().compare(part, Qt::CaseInsensitive) == 0;
    };
    int found = -1;
    // Distinct user ids are counted, so one pupil listed on several rows is still one match and
    // keeps its first row.
    QSet<int> users;
    const Dataset* ds = list();
    for (int r = 0; r < ds->recordCount(); ++r) {
        if (same(ds->value(r, QStringLiteral("surname")), surname) && same(ds->value(r, QStringLiteral("nameP")), name)
            && same(ds->value(r, QStringLiteral("patronymic")), patronymic)) {
            users.insert(ds->value(r, QStringLiteral("userID")).toInt());
            if (found < 0)
                found = r;
        }
    }
    // Two pupils of the same full name: the file cannot tell them apart.
    return {users.size() == 1 ? found : -1, int(users.size())};
}

void TFormUploadWork::uploadBatch()
{
    const QStringList paths =
        Dialogs::openFiles(QStringLiteral("Выберите файлы для загрузки оригинальных работ"), Works::pdfFilter(), this);
    if (paths.isEmpty())
        return;
    runBatch(paths, [this](const QString& path) {
        const QFileInfo fi(path);
        const QString shownName = fi.completeBaseName();
        // Matching uses baseName, which is cut at the first dot, so "A B C.v2.pdf" is matched as
        // "A B C"; messages show completeBaseName, which keeps everything before the last dot.
        const Match match = findParticipant(fi.baseName());
        // Namesakes are checked first; only after that does row -1 mean no pupil matched.
        if (match.pupils > 1) {
            Dialogs::information(QStringLiteral("Файлу %1 соответствуют несколько участников с одинаковыми ФИО (%2)"
                                                "\n\rЗагрузите для каждого из них работу в обычном режиме.")
                                     .arg(shownName)
                                     .arg(match.pupils),
                this);
            return Upload::Failed;
        }
        if (match.row < 0) {
            // Worded as the coordinators have always read it, spelling included.
            Dialogs::information(QStringLiteral("Не найден участник для файла ") + shownName
                    + QStringLiteral("\n\rЗагрузите для него работу в обыччном режиме."),
                this);
            return Upload::Failed;
        }
        // The pupil's user id comes from the matched row of the list.
        const Upload result = uploadFile(path, list()->value(match.row, QStringLiteral("userID")).toInt());
        if (result == Upload::Failed)
            Dialogs::errorWithCause(
                QStringLiteral("При загрузке файла\n\r") + shownName + QStringLiteral("\n\rвозникла ошибка"),
                failureCause(), this);
        return result;
    });
}
