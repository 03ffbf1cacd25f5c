#include "account/UpdateCheck.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QWidget>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include "Version.h"
#include "data/AUnitDataMC.h"
#include "data/Dataset.h"
#include "data/Errors.h"
#include "ui/Desktop.h"
#include "ui/Dialogs.h"

#define VELMORA_STR2(x) #x
#define VELMORA_STR(x) VELMORA_STR2(x)

// The program file's version record, the counterpart of a version resource:
// a marker, the four numbers from the project's version, and an end byte.
// FileVersion finds it by reading the file, so it states the version of the
// file on disk, not of the code that asks.
extern "C" __attribute__((used)) const char velmoraFileVersionRecord[] =
    "\x01VelmoraFileVersion\x02" VELMORA_STR(VELMORA_VERSION_MAJOR) "." VELMORA_STR(
        VELMORA_VERSION_MINOR) "." VELMORA_STR(VELMORA_VERSION_PATCH) "." VELMORA_STR(VELMORA_VERSION_BUILD) "\x03";

namespace UpdateCheck {

namespace {

const char kMarker[] = "\x01VelmoraFileVersion\x02";
const char kEnd = '\x03';

QString failure(int code)
{
    return QStringLiteral("GetFileVersionInfo failed: (%1) %2")
        .arg(code)
        .arg(QString::fromLocal8Bit(std::strerror(code)));
}

// Parses "a.b.c.d" followed by the end byte; each number fits 16 bits.
bool parseRecord(const char* p, const char* end, int out[4])
{
    for (int i = 0; i < 4; ++i) {
        long v = 0;
        int digits = 0;
        while (p < end && *p >= '0' && *p <= '9' && digits < 6) {
            v = v * 10 + (*p - '0');
            ++p;
            ++digits;
        }
        if (digits == 0 || v > 0xFFFF || p >= end)
            return false;
        out[i] = int(v);
        if (*p != (i < 3 ? '.' : kEnd))
            return false;
        ++p;
    }
    return true;
}

}   // namespace

QString FileVersion(const QString& FileName)
{
    const QByteArray path = QFile::encodeName(FileName);
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return failure(errno);
    struct stat st { };
    if (::fstat(fd, &st) != 0) {
        const int code = errno;
        ::close(fd);
        return failure(code);
    }
    if (!S_ISREG(st.st_mode) || st.st_size <= 0) {
        ::close(fd);
        return failure(S_ISDIR(st.st_mode) ? EISDIR : ENODATA);
    }
    const size_t size = size_t(st.st_size);
    void* map = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
    const int mapError = errno;
    ::close(fd);
    if (map == MAP_FAILED)
        return failure(mapError);

    // The marker also stands in the file as the search text itself; only an
    // occurrence followed by a well-formed version counts.
    const char* begin = static_cast<const char*>(map);
    const char* end = begin + size;
    const size_t markerLen = sizeof(kMarker) - 1;
    int v[4] = {0, 0, 0, 0};
    bool found = false;
    for (const char* p = begin; p < end;) {
        const void* hit = ::memmem(p, size_t(end - p), kMarker, markerLen);
        if (!hit)
            break;
        const char* after = static_cast<const char*>(hit) + markerLen;
        if (parseRecord(after, end, v)) {
            found = true;
            break;
        }
        p = after;
    }
    ::munmap(map, size);
    if (!found)
        return failure(ENODATA);
    return QString::asprintf("v%d.%d.%d build %d", v[0], v[1], v[2], v[3]);
}

QString ownVersion()
{
    return FileVersion(QCoreApplication::applicationFilePath());
}

QString publishedVersion()
{
    Dataset emptySQL;
    emptySQL.setSqlText(QStringLiteral("SELECT `Version` FROM `tkz_updatearm` where`roleID`=3"));
    emptySQL.open();
    const QString version =
        emptySQL.recordCount() > 0 ? emptySQL.value(0, QStringLiteral("Version")).toString() : QString();
    emptySQL.close();
    return version;
}

QString locateUpdater(const QString& name)
{
    if (QFileInfo(name).isAbsolute())
        return QFileInfo(name).isFile() ? name : QString();
    // Beside the program first.  A name with a folder in it is taken from
    // there only: the current folder, wherever the program was started from,
    // is never searched.
    const QFileInfo beside(QDir(QCoreApplication::applicationDirPath()).absoluteFilePath(name));
    if (beside.isFile() && beside.isExecutable())
        return beside.absoluteFilePath();
    if (name.contains(QLatin1Char('/')))
        return {};
    // Then the folders of PATH that are named absolutely: an empty or a
    // relative entry would be the current folder again.
    QStringList folders;
    for (const QString& dir : qEnvironmentVariable("PATH").split(QLatin1Char(':'), Qt::SkipEmptyParts))
        if (QDir::isAbsolutePath(dir))
            folders << dir;
    return folders.isEmpty() ? QString() : QStandardPaths::findExecutable(name, folders);
}

void launchUpdater(QWidget* mainWindow)
{
    QString name = DataMC ? DataMC->settings().updater : QString();
    if (name.isEmpty())
        name = QStringLiteral("Updrix.exe");
    const QString program = locateUpdater(name);
    if (program.isEmpty())
        throw AppError(
            QStringLiteral("Программа обновления \"%1\" не найдена ни в папке программы, ни в PATH").arg(name));
    const QWidget* top = mainWindow ? mainWindow->window() : nullptr;
    const quintptr handle = top ? quintptr(top->winId()) : 0;
    // The path is one argument even when it holds blanks; the updater
    // receives it and the handle as two.
    Desktop::start(program, {QCoreApplication::applicationFilePath(), QString::number(handle)});
}

void AutoRenewal(QWidget* mainWindow)
{
    if (!DataMC || !DataMC->connected())
        return;
    if (publishedVersion() == ownVersion())
        return;
    const auto answer = Dialogs::show(Dialogs::Kind::Warning, QStringLiteral("Warning"),
        QStringLiteral("Опубликована более новая версия программного продукта.\n\rОбновить сейчас?"),
        QMessageBox::Yes | QMessageBox::Cancel, mainWindow);
    if (answer == QMessageBox::Yes)
        launchUpdater(mainWindow);
}

void N17Click(QWidget* mainWindow)
{
    if (publishedVersion() != ownVersion())
        launchUpdater(mainWindow);
    else
        Dialogs::information(
            QStringLiteral("У Вас установлена последняя версии программы.\n\rОбновление не требуется"), mainWindow);
}

void onLine1Click()
{
    if (DataMC)
        Desktop::open(DataMC->hostGlobal + QStringLiteral("help3v3/index.htm"));
}

void N137Click()
{
    if (DataMC)
        Desktop::open(DataMC->hostGlobal + QStringLiteral("help3v3/help3v3.pdf"));
}

}   // namespace UpdateCheck
