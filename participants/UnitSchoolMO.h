#pragma once
// The school picker: a modal list of the area's schools from which a place of
// work is chosen.  The caller supplies the names (the accompanying persons
// offer short names of active schools, the mentors the full names of every
// school), so the picker holds no query of its own.
#include <QDialog>
#include <QStringList>

class QListWidget;
class QPushButton;

class TFormSchoolMO : public QDialog {
    Q_OBJECT
public:
    explicit TFormSchoolMO(const QStringList& names, QWidget* parent = nullptr);

    QListWidget* ListBox1;
    QPushButton* BitBtn1;   // "Выбрать" (OK)
    QPushButton* BitBtn2;   // "Отмена"

    // The chosen name; empty when nothing is chosen.
    QString chosen() const;

    // Shows the picker modally over the names and returns the chosen one, or
    // an empty string when the user cancels or chooses nothing.  A width of 0
    // keeps the dialog's own size.
    static QString pick(const QStringList& names, QWidget* parent = nullptr, int width = 0);
};
