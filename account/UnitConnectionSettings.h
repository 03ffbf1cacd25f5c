#pragma once
// The connection settings of the workstation: both network profiles'
// database and file server and the mail account, as kept in the INI file the
// program reads at start.  Each group is tried for real from here, and saving
// writes the file the program reads.  Passwords are never shown: a stored
// one stays while its field is left empty.
#include <QDialog>
#include <functional>

#include "data/SettingsFile.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

class TFormConnectionSettings : public QDialog {
    Q_OBJECT
public:
    // The settings of the file at path (none yet when it is missing); throws
    // AppError when the file is there but cannot be read.
    explicit TFormConnectionSettings(const QString& path, QWidget* parent = nullptr);

    // Opens the window on the file at path; true when the file was saved.
    static bool edit(const QString& path, QWidget* parent);
    // The menu action: the file the program was started with; what is saved
    // takes effect at the next start.
    static void N180Click(QWidget* parent);

    // What the fields say, with the stored password where a field is empty.
    ConnectionSettings current() const;

    QTabWidget* PageControl1;
    QPushButton* BitBtn1;   // save
    QPushButton* BitBtn2;   // cancel

private:
    struct DbFields {
        QLineEdit *server, *port, *database, *user, *password, *caFile;
        QCheckBox* noTls;
    };
    struct FileFields {
        QLineEdit *httpHost, *httpPort, *ftpHost, *ftpPort, *ftpUser, *ftpPassword, *caFile;
        QCheckBox *httpTls, *ftpTls;
    };
    struct MailFields {
        QLineEdit *host, *port, *user, *password, *fromName, *fromAddress, *caFile;
    };

    QWidget* profilePage(int i);
    QWidget* mailPage();
    // An edit for a CA file with its chooser button beside it.
    QWidget* caFileRow(QLineEdit*& edit, const QString& name);
    // A password edit that shows only whether a password is stored.
    QLineEdit* passwordEdit(const QString& name, const QString& stored);
    // Runs a check and tells its outcome in a box.
    void check(QPushButton* button, const std::function<QString(const ConnectionSettings&)>& run);
    // The first field whose value cannot be saved gets the focus and an error box.
    bool checkFields();
    void save();

    QString m_path;
    ConnectionSettings m_stored;
    DbFields m_db[2];
    FileFields m_files[2];
    MailFields m_mail;
};
