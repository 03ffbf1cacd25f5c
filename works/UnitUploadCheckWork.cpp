/*
 * Lists the graded works recorded for the chosen olympiad and uploads new ones under a participant
 * number. The number is typed in Edit1 for one file, or read from each file's name in batch mode.
 * Every upload first checks the number against the database. sendThenRecord then posts the file
 * under a name the database supplies and afterwards inserts the record under the pupil's area.
 * Deletion removes the server file when no other record shares it, then the record. Uploads and
 * deletions are refused while a transfer is running.
 */
#include "works/UnitUploadCheckWork.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <stdexcept>

#include "data/AUnitDataMC.h"
#include "data/Dataset.h"
#include "forms/ListBuilders.h"
#include "ui/Controls.h"
#include "ui/DbLookupCombo.h"
#include "ui/Dialogs.h"

static ListSpec uploadCheckWorkSpec()
{
    ListSpec s = listSpec(QStringLiteral("FormUploadCheckWork"),
        QStringLiteral("Загрузка в БД проверенных и отсканированных работ"), QStringLiteral("GETuploadCheckWorkA"));
    s.calcFields = [](Dataset& ds) { TDataMC::addFioCalc(&ds); };
    s.columns = {
        {QStringLiteral("name"), QStringLiteral("MO"), 140},
        {QStringLiteral("user_id"), QStringLiteral("№"), 70, Qt::AlignCenter},
        {QStringLiteral("fioCalc"), QStringLiteral("ФИО участника"), 280},
        {QStringLiteral("bodyFile"), QStringLiteral("Файл"), 200},
    };
    s.close.hint = QStringLiteral("Закрыть окно загрузки работ");
    s.size = QSize(800, 520);
    return s;
}

// A participant number: the text without surrounding blanks as a whole number.
static bool participantNumber(const QString& text, int& number)
{
    // Parsing takes the whole string: " 12 " gives 12, while "12a" or an empty text fail; a
    // negative number parses and is refused later by knownParticipant.
    bool ok = false;
    number = text.trimmed().toInt(&ok);
    return ok;
}

TFormUploadCheckWork::TFormUploadCheckWork(QWidget* parent) : WorkListWindow(uploadCheckWorkSpec(), parent)
{
    DBLookupComboBoxEDU = addOlympiadFilter(QStringLiteral("educationlListID"));

    Edit1 = Controls::makeEdit(this, QStringLiteral("Edit1"), Controls::kAnyLength, QString());
    Label4 = Controls::makeLabel(this, QStringLiteral("Label4"), QStringLiteral("Номер участника:"), Edit1);
    CheckBox1 = new QCheckBox(QStringLiteral("Пакетная загрузка"), this);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    CheckBox1->setToolTip(QStringLiteral(
        "Загружать в БД файлы группами. Формат имен файлов: code.PDF, где code - код работы (на каждой странице)"));
    connect(CheckBox1, &QCheckBox::toggled, this, [this] { CheckBox1Click(); });
    // Each insert moves at along, so the label, the edit and the check box follow the cancel
    // button in that order.
    int at = buttonRow()->indexOf(BitBtnCancel) + 1;
    buttonRow()->insertWidget(at++, Label4);
    buttonRow()->insertWidget(at++, Edit1);
    buttonRow()->insertWidget(at, CheckBox1);

    BitBtn2 = addButton(
        {QStringLiteral("BitBtn2"), QStringLiteral("Загрузить"),
            QStringLiteral("Выбрать на локальном компьютере проверенную работу и загрузить в БД")},
        [this] { BitBtn2Click(); }, false);
    BitBtn3 = addButton({QStringLiteral("BitBtn3"), QStringLiteral("Удалить"),
                            QStringLiteral("Удалить из БД выбранный файл проверенной работы")},
        [this] { BitBtn3Click(); });
    start();
}

void TFormUploadCheckWork::rowsChanged(bool hasRows)
{
    WorkListWindow::rowsChanged(hasRows);
    // The total shown is the number of listed rows.
    Label3->setText(QStringLiteral("Итого загружено работ - ") + QString::number(list()->recordCount()));
}

void TFormUploadCheckWork::CheckBox1Click()
{
    // Batch mode takes numbers from file names, so the typed number and its label are disabled
    // while it is on.
    const bool batch = CheckBox1->isChecked();
    Edit1->setEnabled(!batch);
    Label4->setEnabled(!batch);
}

int TFormUploadCheckWork::getMO(int userID)
{
    const QVariant area = Works::queryValue(QStringLiteral("GETareaID"),
        {{QStringLiteral("userID"), userID}, {QStringLiteral("eduID"), DBLookupComboBoxEDU->keyValue()}},
        QStringLiteral("areas_id"));
    return area.isValid() && !area.isNull() ? area.toInt() : 10;
}

bool TFormUploadCheckWork::knownParticipant(int userID, const QString& shown)
{
    // Numbers of zero or below are refused without querying the database; otherwise the pupil is
    // known when the returned count is above zero.
    const bool known = userID > 0
        && Works::queryValue(
               QStringLiteral("checkParticipantID"), {{QStringLiteral("userID"), userID}}, QStringLiteral("cnt"))
                .toInt()
            > 0;
    if (!known)
        Dialogs::error(QStringLiteral("Участник с номером ") + shown + QStringLiteral(" не найден."), this);
    return known;
}

WorkListWindow::Upload TFormUploadCheckWork::uploadFile(const QString& path, int userID)
{
    const QVariant olympiad = DBLookupComboBoxEDU->keyValue();
    QString name;
    int area = 0;
    return sendThenRecord(
        [&] {
            // The name and the area are fetched before the post and captured by reference for the
            // record step; an empty name throws before anything is sent.
            name = workFileName(QStringLiteral("GETnameFileCheckWork"), olympiad, userID);
            area = getMO(userID);
            if (name.isEmpty())
                throw AppError(QStringLiteral("Не удалось получить имя файла работы"));
            return postToServer(QStringLiteral("hostUploadCheckWork.php"),
                {MultipartField::file("attach", path, "application/x-rar-compressed", QFileInfo(path).fileName()),
                    MultipartField::text("newNameFile", name)});
        },
        [&](const Session&) {
            // Filed under the pupil's area, not the coordinator's.
            Works::execStatement(QStringLiteral("INScheckWork"),
                {{QStringLiteral("areaID"), area}, {QStringLiteral("userID"), userID},
                    {QStringLiteral("eduID"), olympiad}, {QStringLiteral("newNameFile"), name}});
        });
}

void TFormUploadCheckWork::BitBtn2Click()
{
    // Nothing happens while a transfer runs or before an olympiad is chosen in the filter.
    if (transfers().running() || !DBLookupComboBoxEDU->keyValue().isValid())
        return;
    if (CheckBox1->isChecked())
        uploadBatch();
    else
        uploadSingle();
}

void TFormUploadCheckWork::uploadSingle()
{
    int number = 0;
    if (!participantNumber(Edit1->text(), number)) {
        Dialogs::error(QStringLiteral("Введенный номер участника не является целым числом."), this);
        Edit1->setFocus();
        return;
    }
    // The trimmed text is what the not-found message shows.
    if (!knownParticipant(number, Edit1->text().trimmed())) {
        Edit1->setFocus();
        return;
    }
    const QString path = Dialogs::openFile(
        QStringLiteral("Выберите файл для загрузки проверенной работы ") + Edit1->text(), Works::pdfFilter(), this);
    // An empty path means the dialog was cancelled.
    if (path.isEmpty() || !Works::checkSizeFile(path, this))
        return;
    reportUpload(uploadFile(path, number));
}

void TFormUploadCheckWork::uploadBatch()
{
    const QStringList paths =
        Dialogs::openFiles(QStringLiteral("Выберите файлы для загрузки проверенных работ"), Works::pdfFilter(), this);
    if (paths.isEmpty())
        return;
    runBatch(paths, [this](const QString& path) {
        // completeBaseName drops only the last extension: "123.pdf" gives "123", while
        // "123.v2.pdf" gives "123.v2" and fails the number check.
        const QString stem = QFileInfo(path).completeBaseName();
        int number = 0;
        // Each refused file shows its own message and counts as failed; failures of uploadFile are
        // shown with their cause below.
        if (!participantNumber(stem, number)) {
            Dialogs::error(QStringLiteral("Имя файла ") + stem + QStringLiteral(" не является целым числом."), this);
            return Upload::Failed;
        }
        if (!knownParticipant(number, stem.trimmed()))
            return Upload::Failed;
        const Upload result = uploadFile(path, number);
        if (result == Upload::Failed)
            Dialogs::errorWithCause(QStringLiteral("Возникла ошибка при загрузке файла ") + path, failureCause(), this);
        return result;
    });
}

bool TFormUploadCheckWork::deleteFileFromServer(const QString& bodyFile)
{
    return postToServer(QStringLiteral("deleteCheckWork.php"), {MultipartField::text("nameDeleteFile", bodyFile)});
}

void TFormUploadCheckWork::BitBtn3Click()
{
    // Deletion needs a current row and no transfer in progress.
    if (transfers().running() || list()->current() < 0)
        return;
    const QMessageBox::StandardButton answer = Dialogs::show(Dialogs::Kind::Warning, QStringLiteral("Warning"),
        QStringLiteral("Файл будет удален без возможности восстановления.\n\rПродолжить?"),
        QMessageBox::Yes | QMessageBox::Cancel, this);
    if (answer != QMessageBox::Yes)
        return;
    const QVariant id = list()->value(QStringLiteral("id"));
    const QString body = list()->text(QStringLiteral("bodyFile"));
    // The server file goes first, and only when no other record names it;
    // the record goes only once the server has let the file go.
    const int others = Works::queryValue(QStringLiteral("countCheckWorkFile"),
        {{QStringLiteral("bodyFile"), body}, {QStringLiteral("id"), id}}, QStringLiteral("cnt"))
                           .toInt();
    if (others == 0 && !body.isEmpty()) {
        try {
            // A false answer from the server leaves the record in place and reloads the list.
            if (!deleteFileFromServer(body)) {
                reload();
                return;
            }
        } catch (const std::exception& e) {
            // An exception while deleting also keeps the record, so the record stays while its
            // file may still be on the server.
            Dialogs::error(
                QStringLiteral("Не удалось удалить файл с сервера:\n\r") + QString::fromUtf8(e.what()), this);
            reload();
            return;
        }
    }
    // Reached when the server file was deleted, when another record still names it, or when the
    // record has no file name.
    Works::execStatement(QStringLiteral("deleteCheckWorkRun"), {{QStringLiteral("id"), id}});
    reload();
}
