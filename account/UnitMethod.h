#pragma once
// The list of methodological materials published on the centre's file
// server; a chosen document is opened by the desktop from the server.
#include <QWidget>

class Dataset;
class DbGrid;
class QPushButton;

class TFormMethod : public QWidget {
    Q_OBJECT
public:
    explicit TFormMethod(QWidget* parent = nullptr);
    ~TFormMethod() override;

    // The server address of the current row's document.
    QString documentAddress() const;
    // "Просмотр" and a double click: opens the current row's document.
    void BitBtn4Click();
    void DBGrid1DblClick();

    Dataset* GETmethod;
    DbGrid* DBGrid1;
    QPushButton* BitBtn4;
    QPushButton* BitBtn1;   // "&Закрыть"
};

extern TFormMethod* FormMethod;
