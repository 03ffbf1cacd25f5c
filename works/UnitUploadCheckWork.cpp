#include "works/UnitUploadCheckWork.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QProgressBar>
#include <QCoreApplication>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "data/AUnitDataMC.h"
#include "data/Dataset.h"
#include "ui/Controls.h"
#include "ui/DbLookupCombo.h"
#include "ui/Dialogs.h"

static ListSpec uploadCheckWorkSpec()
{
    ListSpec s;
    s.objectName = QStringLiteral("FormUploadCheckWork");
    s.caption = QStringLiteral("Загрузка в БД проверенных и отсканированных работ");
    s.query = QStringLiteral("GETuploadCheckWorkA");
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
    bool ok = false;
    number = text.trimmed().toInt(&ok);
    return ok;
}

TFormUploadCheckWork::TFormUploadCheckWork(QWidget* parent) : WorkListWindow(uploadCheckWorkSpec(), parent)
{
    FormUploadCheckWork = this;
    DBLookupComboBoxEDU = addLookupFilter({QStringLiteral("DBLookupComboBoxEDU"),
                                           QStringLiteral("Образовательное мероприятие:"),
                                           QStringLiteral("EDUUploadWork"), QStringLiteral("id"),
                                           QStringLiteral("nameEdu"), QStringLiteral("educationlListID"), 300, {}});
    DBLookupComboBoxEDU->setToolTip(QStringLiteral("Выбор общеобразовательного мероприятия (олимпиады)"));

    Edit1 = Controls::makeEdit(this, QStringLiteral("Edit1"), Controls::kAnyLength, QString());
    Label4 = Controls::makeLabel(this, QStringLiteral("Label4"), QStringLiteral("Номер участника:"), Edit1);
    CheckBox1 = new QCheckBox(QStringLiteral("Пакетная загрузка"), this);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    CheckBox1->setToolTip(QStringLiteral(
        "Загружать в БД файлы группами. Формат имен файлов: code.PDF, где code - код работы (на каждой странице)"));
    connect(CheckBox1, &QCheckBox::toggled, this, [this] { CheckBox1Click(); });
    int at = buttonRow()->indexOf(BitBtnCancel) + 1;
    buttonRow()->insertWidget(at++, Label4);
    buttonRow()->insertWidget(at++, Edit1);
    buttonRow()->insertWidget(at, CheckBox1);

    BitBtn2 = addButton({QStringLiteral("BitBtn2"), QStringLiteral("Загрузить"),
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
    Label3->setText(QStringLiteral("Итого загружено работ - ") + QString::number(list()->recordCount()));
}

void TFormUploadCheckWork::CheckBox1Click()
{
    const bool batch = CheckBox1->isChecked();
    Edit1->setEnabled(!batch);
    Label4->setEnabled(!batch);
}

int TFormUploadCheckWork::getMO(int userID)
{
    const QVariant area = Works::queryValue(QStringLiteral("GETareaID"),
                                            {{QStringLiteral("userID"), userID},
                                             {QStringLiteral("eduID"), DBLookupComboBoxEDU->keyValue()}},
                                            QStringLiteral("areas_id"));
    return area.isValid() && !area.isNull() ? area.toInt() : 10;
}

bool TFormUploadCheckWork::knownParticipant(int userID, const QString& shown)
{
    const bool known = userID > 0
        && Works::queryValue(QStringLiteral("checkParticipantID"), {{QStringLiteral("userID"), userID}},
                             QStringLiteral("cnt"))
                   .toInt()
            > 0;
    if (!known)
        Dialogs::error(QStringLiteral("Участник с номером ") + shown + QStringLiteral(" не найден."), this);
    return known;
}

bool TFormUploadCheckWork::uploadFile(const QString& path, int userID)
{
    try {
        const QVariant edu = DBLookupComboBoxEDU->keyValue();
        const QString name = Works::queryValue(QStringLiteral("GETnameFileCheckWork"),
                                               {{QStringLiteral("EduID"), edu}, {QStringLiteral("EduID1"), edu},
                                                {QStringLiteral("UserID"), userID}},
                                               QStringLiteral("namefile"))
                                 .toString();
        if (name.isEmpty())
            return false;
        const int area = getMO(userID);
        const QString url = DataMC->hostGlobal + QStringLiteral("hostUploadCheckWork.php");
        const TransferSettings settings = Works::transferSettings();
        const QString shown = QFileInfo(path).fileName();
        const bool sent = transfers().runOne([=](const std::atomic_bool& cancel, const TransferRunner::Progress& progress) {
            HttpClient http(settings);
            http.setCancelFlag(&cancel);
            http.progress = progress;
            http.postMultipart(url,
                               {MultipartField::file("attach", path, "application/x-rar-compressed", shown),
                                MultipartField::text("newNameFile", name)},
                               url);
        });
        if (!sent)
            return false;
        QCoreApplication::processEvents();
        Works::execStatement(QStringLiteral("INScheckWork"),
                             {{QStringLiteral("areaID"), area},
                              {QStringLiteral("userID"), userID},
                              {QStringLiteral("eduID"), edu},
                              {QStringLiteral("newNameFile"), name}});
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

void TFormUploadCheckWork::BitBtn2Click()
{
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
    if (!knownParticipant(number, Edit1->text().trimmed())) {
        Edit1->setFocus();
        return;
    }
    const QString path = Dialogs::openFile(
        QStringLiteral("Выберите файл для загрузки проверенной работы ") + Edit1->text(), Works::pdfFilter(), this);
    if (path.isEmpty() || !Works::checkSizeFile(path, this))
        return;
    if (uploadFile(path, number)) {
        reload();
        Dialogs::information(QStringLiteral("Файл отправлен на сервер."), this);
    } else if (!transfers().cancelled()) {
        Dialogs::error(QStringLiteral("Возникла ошибка при загрузке файла на сервер"), this);
    }
}

void TFormUploadCheckWork::uploadBatch()
{
    const QStringList paths =
        Dialogs::openFiles(QStringLiteral("Выберите файлы для загрузки проверенных работ"), Works::pdfFilter(), this);
    if (paths.isEmpty())
        return;
    ProgressBar2->setMaximum(int(paths.size()));
    ProgressBar2->setValue(0);
    bool cancelled = false;
    for (int i = 0; i < paths.size() && !cancelled; ++i) {
        const QString& path = paths.at(i);
        const QString stem = QFileInfo(path).completeBaseName();
        int number = 0;
        if (Works::checkSizeFile(path, this)) {
            if (!participantNumber(stem, number)) {
                Dialogs::error(QStringLiteral("Имя файла ") + stem + QStringLiteral(" не является целым числом."), this);
            } else if (knownParticipant(number, stem.trimmed()) && !uploadFile(path, number)) {
                if (transfers().cancelled())
                    cancelled = true;
                else
                    Dialogs::error(QStringLiteral("Возникла ошибка при загрузке файла ") + path, this);
            }
        }
        ProgressBar2->setMaximum(int(paths.size()));
        ProgressBar2->setValue(i + 1);
    }
    ProgressBar2->setValue(0);
    reload();
    if (cancelled)
        Dialogs::information(QStringLiteral("Загрузка файлов прервана."), this);
    else
        Dialogs::information(QStringLiteral("Загрузка файлов завершена."), this);
}

bool TFormUploadCheckWork::deleteFileFromServer(const QString& bodyFile)
{
    const QString url = DataMC->hostGlobal + QStringLiteral("deleteCheckWork.php");
    const TransferSettings settings = Works::transferSettings();
    return transfers().runOne([=](const std::atomic_bool& cancel, const TransferRunner::Progress& progress) {
        HttpClient http(settings);
        http.setCancelFlag(&cancel);
        http.progress = progress;
        http.postMultipart(url, {MultipartField::text("nameDeleteFile", bodyFile)}, url);
    });
}

void TFormUploadCheckWork::BitBtn3Click()
{
    if (transfers().running() || list()->current() < 0)
        return;
    const QMessageBox::StandardButton answer =
        Dialogs::show(Dialogs::Kind::Warning, QStringLiteral("Warning"),
                      QStringLiteral("Файл будет удален без возможности восстановления.\n\rПродолжить?"),
                      QMessageBox::Yes | QMessageBox::Cancel, this);
    if (answer != QMessageBox::Yes)
        return;
    const QVariant id = list()->value(QStringLiteral("id"));
    const QString body = list()->text(QStringLiteral("bodyFile"));
    // The server file goes first, and only when no other record names it;
    // the record goes only once the server has let the file go.
    const int others = Works::queryValue(QStringLiteral("countCheckWorkFile"),
                                         {{QStringLiteral("bodyFile"), body}, {QStringLiteral("id"), id}},
                                         QStringLiteral("cnt"))
                           .toInt();
    if (others == 0 && !body.isEmpty()) {
        try {
            if (!deleteFileFromServer(body)) {
                reload();
                return;
            }
        } catch (const std::exception& e) {
            Dialogs::error(QStringLiteral("Не удалось удалить файл с сервера:\n\r") + QString::fromUtf8(e.what()), this);
            reload();
            return;
        }
    }
    Works::execStatement(QStringLiteral("deleteCheckWorkRun"), {{QStringLiteral("id"), id}});
    reload();
}
