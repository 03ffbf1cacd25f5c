#pragma once
// Files for people (record files, HTML pages, protocols, workbooks, downloaded
// works, pictures) are written only where the program means to write them.
// QSaveFile and fopen() both write through a symbolic link standing at the
// target, and a folder that is itself a link leads the file elsewhere: a link
// planted in the output folder would have the program overwrite whatever it
// points to (another user's file, a password record outside the owner-only
// folder).  Every writer of such a file asks here first.  No widgets here.
#include <QString>

namespace SafeFile {

// Throws AppError naming the path when the target is a symbolic link (one
// pointing nowhere included) or its folder is one; otherwise does nothing.
void checkTarget(const QString& path);

}   // namespace SafeFile
