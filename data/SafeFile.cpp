#include "data/SafeFile.h"

#include <QDir>
#include <QFileInfo>

#include "data/Errors.h"

namespace SafeFile {

void checkTarget(const QString& path)
{
    // QFileInfo looks at the link itself (lstat), so a dangling link, which
    // exists() calls absent and a write would create the target of, is caught too.
    const QFileInfo target(path);
    if (target.isSymLink())
        throw AppError(QStringLiteral("Файл \"%1\" не записан: на его месте символическая ссылка.\n\r"
                                      "Запись через ссылку изменила бы другой файл. Удалите ссылку и повторите.")
                           .arg(QDir::toNativeSeparators(path)));
    const QString folder = target.absolutePath();
    if (QFileInfo(folder).isSymLink())
        throw AppError(QStringLiteral("Файл \"%1\" не записан: папка \"%2\" является символической ссылкой.\n\r"
                                      "Запись через ссылку попала бы в другую папку. Замените ссылку обычной папкой.")
                           .arg(QDir::toNativeSeparators(path), QDir::toNativeSeparators(folder)));
}

}   // namespace SafeFile
