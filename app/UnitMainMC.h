#pragma once
// The MDI main window: the menu from which every window opens, the status bar,
// the notice line with the connection lamp, and the centred logo.
#include <QHash>
#include <QLabel>
#include <QMainWindow>
#include <QMdiArea>
#include <QPixmap>
#include <QStatusBar>
#include <functional>

class QAction;
class QMenu;
class QMenuBar;
class TDataMC;

class TFormMainMC : public QMainWindow {
    Q_OBJECT
public:
    explicit TFormMainMC(QWidget* parent = nullptr);
    ~TFormMainMC() override;

    // The lamp follows the data module's connection; the notice line takes
    // the deployment's prefix from its settings.
    void attachDataModule(TDataMC* dm);
    // The notice line: prefix (the centre's name by default), year, version.
    void setNoticeLine(const QString& prefix);

    // Menu permissions.  A table that cannot be read is told by the general
    // error handler, except right after the start has told that the server
    // cannot be reached: the first show does not ask the same server again.
    void enableMenu(bool EnableItem);
    void Permission();
    void connectionFailedAtStart() { m_startFailureTold = true; }
    QAction* FindMnuItem(QMenuBar* Menu, const QString& MenuName) const;

    // What a menu item does: set by the wiring of the program's windows.
    void setHandler(const QString& item, std::function<void()> handler);
    void trigger(const QString& item);   // as a click on the item

    // Opens a window as an MDI child; each call makes a new one.
    QMdiSubWindow* addChild(QWidget* window);

    QMdiArea* mdiArea() const { return m_mdi; }
    QMenuBar* MainMenu1() const { return menuBar(); }
    QStatusBar* StatusBar1() const { return m_status; }
    QLabel* statusPanel(int i) const { return m_panels[i]; }
    void setStatusPanel(int i, const QString& text);
    QLabel* Panel1() const { return m_panel1; }
    QLabel* Image1() const { return m_image1; }
    QLabel* Image2() const { return m_image2; }
    int lampPicture() const { return m_lamp; }

    void LogoAlign();
    // Shows picture 0 (red) or 1 (green) of the connection lamp.
    void showLamp(int picture);

    // Sign-in (account/SignIn) and what the window shows of its outcome: the
    // status line, the menu and the announcement.
    void N2Click();
    void showSignedIn(bool signedIn);
    bool isViewAnn();
    // Shows the announcement; set by the wiring of the program's windows.
    void setAnnouncementViewer(std::function<void(QWidget*)> viewer) { m_showAnnouncement = std::move(viewer); }
    // The published-version check at first show; set by the wiring.
    void setAutoRenewal(std::function<void()> check) { m_autoRenewal = std::move(check); }

    // Window arrangement.
    void N132Click();
    void N133Click();
    void N134Click();
    void N135Click();
    void N136Click();
    void N139Click();
    void N3Click();

    // Status panel 1 shows the hint of the item under the mouse.
    void ApplicationEvents1Hint(const QString& hint);

signals:
    // Emitted once, when the window is first shown, after the menu is limited.
    void firstShown();

protected:
    // The application-wide hint hook: any control under the mouse puts its hint in panel 1.
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void buildMenu();
    void rebuildWindowList();

    QMdiArea* m_mdi;
    QStatusBar* m_status;
    QLabel* m_panels[3];
    QLabel* m_panel1;
    QLabel* m_image1;
    QLabel* m_image2;
    QList<QPixmap> m_imageList1;
    int m_lamp = 0;
    bool m_shown = false;
    bool m_startFailureTold = false;
    QMenu* m_windowMenu = nullptr;
    QList<QAction*> m_windowListActions;
    QHash<QString, std::function<void()>> m_handlers;
    std::function<void(QWidget*)> m_showAnnouncement;
    std::function<void()> m_autoRenewal;
};
