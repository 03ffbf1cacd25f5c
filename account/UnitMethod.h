#pragma once
// The list of methodological materials published on the centre's file
// server; a chosen document is opened by the desktop from the server.

#include "forms/ListWindow.h"

class TFormMethod : public ListWindow {
    Q_OBJECT
public:
    explicit TFormMethod(QWidget* parent = nullptr);

    // The server address of the current row's document.
    QString documentAddress() const;
    // "Просмотр" and a double click: opens the current row's document.
    void BitBtn4Click();

    QPushButton* BitBtn4;   // "Просмотр"
};
