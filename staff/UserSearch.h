#pragma once
// The two windows that act on any account of the area found by surname
// (deleting it, changing its role) share their layout and search: a count
// first, refused above the window's limit, then the list.
#include "forms/ListWindow.h"
#include "forms/SurnameSearch.h"

class QLineEdit;

struct UserSearchSpec {
    QString objectName, caption;
    QString listQuery, countQuery;
    QString areaTitle;   // title of the area column
    QString roleField;   // nameRole / roleCRT
    int limit;   // refused from this count on
    ListButton action;   // BitBtn3
};

class UserSearchWindow : public ListWindow {
    Q_OBJECT
public:
    QLineEdit* Edit1;   // search text
    QPushButton* BitBtn2;   // "Начать поиск"
    QPushButton* BitBtn3;   // the action

    // The search: counts, refuses too many, else lists.
    void BitBtn2Click();
    // Lists the matches of the last search again.
    void readData();
    // The search pattern of the typed text: "%" + fragment + "%".
    static QString pattern(const QString& typed);
    // Whether the current row is the signed-in coordinator's own account.
    bool currentIsOwnAccount() const;

protected:
    UserSearchWindow(const UserSearchSpec& spec, QWidget* parent);
    virtual void BitBtn3Click() = 0;
    void bindParams(Dataset& ds) override;

private:
    UserSearchSpec m_user;
    QString m_pattern;
};
