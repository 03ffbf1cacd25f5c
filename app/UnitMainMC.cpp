#include "app/UnitMainMC.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDate>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QRadialGradient>
#include <QVBoxLayout>
#include <cstdlib>
#include <utility>
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "account/SignIn.h"
#include "app/About.h"
#include "app/MenuTree.h"
#include "data/AUnitDataMC.h"
#include "data/Dataset.h"
#include "data/SqlCatalog.h"
#include "forms/Guard.h"
#include "ui/Dialogs.h"
#include "ui/WindowPlacement.h"

static QPixmap lampPixmap(const QColor& lit)
{
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QRadialGradient g(QPointF(6, 6), 8);
    g.setColorAt(0, lit.lighter(170));
    g.setColorAt(1, lit.darker(130));
    p.setBrush(g);
    p.setPen(QPen(lit.darker(200), 1));
    p.drawEllipse(QRectF(1.5, 1.5, 13, 13));
    return pm;
}

static QPixmap logoPixmap()
{
    QPixmap pm(320, 120);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(0x2e, 0x5c, 0x8a));
    p.setPen(Qt::NoPen);
    p.drawEllipse(QRectF(4, 10, 100, 100));
    p.setPen(QPen(Qt::white, 6));
    p.drawLine(QPointF(30, 40), QPointF(54, 86));
    p.drawLine(QPointF(54, 86), QPointF(78, 40));
    p.setPen(QColor(0x2e, 0x5c, 0x8a));
    QFont f = p.font();
    f.setPointSize(30);
    f.setBold(true);
    p.setFont(f);
    p.drawText(QRectF(112, 10, 208, 100), Qt::AlignVCenter | Qt::AlignLeft, QStringLiteral("Velmora"));
    return pm;
}

TFormMainMC::TFormMainMC(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("FormMainMC"));
    setWindowTitle(QStringLiteral(
        "Образовательный центр \"Тавелин\".  Автоматизированное пабочее место муниципального координатора"));

    auto* central = new QWidget(this);
    auto* lay = new QVBoxLayout(central);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);

    m_mdi = new QMdiArea(central);
    m_mdi->setObjectName(QStringLiteral("MDIClient"));
    m_mdi->setBackground(QColor(0x80, 0x80, 0x80));
    lay->addWidget(m_mdi, 1);

    m_image2 = new QLabel(m_mdi->viewport());
    m_image2->setObjectName(QStringLiteral("Image2"));
    m_image2->setPixmap(logoPixmap());
    m_image2->resize(m_image2->pixmap().size());
    m_image2->lower();

    m_status = new QStatusBar(central);
    m_status->setObjectName(QStringLiteral("StatusBar1"));
    m_status->setToolTip(QStringLiteral("Строка статуса"));
    m_status->setSizeGripEnabled(false);
    for (int i = 0; i < 3; ++i) {
        m_panels[i] = new QLabel(m_status);
        m_panels[i]->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
        m_status->addWidget(m_panels[i], i == 1 ? 3 : 1);
    }
    m_panels[0]->setText(QStringLiteral("Пользователь системы - Не опр."));
    lay->addWidget(m_status);

    auto* bottom = new QWidget(central);
    auto* bl = new QHBoxLayout(bottom);
    bl->setContentsMargins(4, 2, 4, 2);
    m_panel1 = new QLabel(bottom);
    m_panel1->setObjectName(QStringLiteral("Panel1"));
    m_panel1->setToolTip(QStringLiteral("Открыть сайт \"Тавелин\" в браузере по умолчанию"));
    m_image1 = new QLabel(bottom);
    m_image1->setObjectName(QStringLiteral("Image1"));
    m_image1->setAccessibleName(QStringLiteral("Соединение с базой данных"));
    bl->addWidget(m_panel1, 1);
    bl->addWidget(m_image1);
    lay->addWidget(bottom);
    setCentralWidget(central);

    m_imageList1 = {lampPixmap(QColor(200, 30, 30)), lampPixmap(QColor(30, 170, 40))};
    showLamp(0);

    buildMenu();

    // FormCreate.  The data module, and with it the deployment's wording of
    // the notice line, comes after the window: attachDataModule applies it.
    setNoticeLine(QString());
    m_panels[0]->setText(QStringLiteral("Не авторизованный пользователь"));
    m_panels[1]->setText(QStringLiteral("Здесь будут размещаться краткие подсказки"));
    qApp->installEventFilter(this);
}

TFormMainMC::~TFormMainMC()
{
    // The data module closes the connection while the lamp still exists.
    if (DataMC && DataMC->parent() == this)
        delete DataMC;
}

void TFormMainMC::setNoticeLine(const QString& prefix)
{
    const QString start = prefix.isEmpty() ? QStringLiteral("Образовательный центр \"Тавелин\", ") : prefix;
    m_panel1->setText(start + QString::number(QDate::currentDate().year()) + QStringLiteral(", v.5.0"));
}

void TFormMainMC::attachDataModule(TDataMC* dm)
{
    setNoticeLine(dm->settings().noticePrefix);
    connect(dm, &TDataMC::connectionChanged, this, [this](bool open) { showLamp(open ? 1 : 0); });
    // A window opened for one coordinator must not go on showing (or writing
    // into) that area's rows once somebody else, or nobody, is signed in.
    connect(dm, &TDataMC::identityChanged, this, [this] { N136Click(); });
    showLamp(dm->connected() ? 1 : 0);
}

void TFormMainMC::showLamp(int picture)
{
    m_lamp = picture;
    m_image1->setPixmap(m_imageList1.value(picture));
    m_image1->repaint();
}

void TFormMainMC::setStatusPanel(int i, const QString& text)
{
    m_panels[i]->setText(text);
}

void TFormMainMC::buildMenu()
{
    QMenuBar* bar = menuBar();
    bar->setObjectName(QStringLiteral("MainMenu1"));
    QHash<QString, QMenu*> menus;
    for (const MenuItemDef& d : menuTree()) {
        if (d.parent.isEmpty()) {
            QMenu* m = bar->addMenu(d.caption);
            m->setObjectName(d.name);
            m->setToolTipsVisible(true);
            QAction* a = m->menuAction();
            a->setObjectName(d.name);
            a->setParent(this);   // every item is owned by the main window
            a->setStatusTip(d.hint);
            a->setToolTip(d.hint);
            connect(a, &QAction::hovered, this, [this, a] { ApplicationEvents1Hint(a->statusTip()); });
            menus.insert(d.name, m);
            if (d.name == QLatin1String("N21"))
                m_windowMenu = m;
            continue;
        }
        QMenu* parentMenu = menus.value(d.parent);
        QAction* a;
        if (d.caption == QLatin1String("-")) {
            a = parentMenu->addSeparator();
        } else {
            a = parentMenu->addAction(d.caption);
            a->setStatusTip(d.hint);
            a->setToolTip(d.hint);
            if (!d.shortcut.isEmpty()) {
                a->setShortcut(QKeySequence(d.shortcut));
                a->setShortcutContext(Qt::ApplicationShortcut);
            }
        }
        a->setObjectName(d.name);
        a->setParent(this);
        const QString name = d.name;
        // No exception of a menu item's work unwinds through Qt: the guard shows it.
        connect(a, &QAction::triggered, this, [this, name] { Guard::run(this, [&] { trigger(name); }); });
        connect(a, &QAction::hovered, this, [this, a] { ApplicationEvents1Hint(a->statusTip()); });
    }
    // Shortcuts work while the menu bar is not open too.
    for (QAction* a : findChildren<QAction*>())
        if (!a->shortcut().isEmpty())
            addAction(a);

    setHandler(QStringLiteral("N2"), [this] { N2Click(); });
    setHandler(QStringLiteral("N3"), [this] { N3Click(); });
    setHandler(QStringLiteral("N132"), [this] { N132Click(); });
    setHandler(QStringLiteral("N133"), [this] { N133Click(); });
    setHandler(QStringLiteral("N134"), [this] { N134Click(); });
    setHandler(QStringLiteral("N135"), [this] { N135Click(); });
    setHandler(QStringLiteral("N136"), [this] { N136Click(); });
    setHandler(QStringLiteral("N139"), [this] { N139Click(); });

    connect(m_windowMenu, &QMenu::aboutToShow, this, &TFormMainMC::rebuildWindowList);
}

void TFormMainMC::rebuildWindowList()
{
    for (QAction* a : m_windowListActions) {
        m_windowMenu->removeAction(a);
        a->deleteLater();
    }
    m_windowListActions.clear();
    const auto list = m_mdi->subWindowList();
    if (list.isEmpty())
        return;
    m_windowListActions << m_windowMenu->addSeparator();
    int n = 1;
    for (QMdiSubWindow* w : list) {
        QAction* a = m_windowMenu->addAction(QStringLiteral("&%1 %2").arg(n++).arg(w->windowTitle()));
        a->setCheckable(true);
        a->setChecked(w == m_mdi->activeSubWindow());
        connect(a, &QAction::triggered, this, [this, w] { m_mdi->setActiveSubWindow(w); });
        m_windowListActions << a;
    }
}

void TFormMainMC::setHandler(const QString& item, std::function<void()> handler)
{
    m_handlers.insert(item, std::move(handler));
}

void TFormMainMC::trigger(const QString& item)
{
    auto it = m_handlers.constFind(item);
    if (it != m_handlers.constEnd() && it.value())
        it.value()();
}

namespace {

void releaseFreedMemory()
{
#ifdef __GLIBC__
    malloc_trim(0);
#endif
}

}   // namespace

QMdiSubWindow* TFormMainMC::addChild(QWidget* window)
{
    window->setAttribute(Qt::WA_DeleteOnClose);
    QMdiSubWindow* sub = m_mdi->addSubWindow(window);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    // A list of a large area leaves megabytes freed but kept by the
    // allocator when its window closes; the program stays open all day, so
    // they go back to the system with the window.
    connect(sub, &QObject::destroyed, this, [] { releaseFreedMemory(); });
    // Lists open large enough to work in: at least three quarters of the
    // client area, never larger than it.
    const QSize area = m_mdi->viewport()->size();
    const QSize want = sub->sizeHint().expandedTo(area * 3 / 4).boundedTo(area);
    if (want.isValid() && !want.isEmpty())
        sub->resize(want);
    window->show();
    // The area placed the window for its first size; grown since, it may
    // reach past the viewport.
    WindowPlacement::fit(sub);
    return sub;
}

QAction* TFormMainMC::FindMnuItem(QMenuBar* Menu, const QString& MenuName) const
{
    // Depth-first, pre-order, names compared exactly.
    std::function<QAction*(const QList<QAction*>&)> walk = [&](const QList<QAction*>& items) -> QAction* {
        for (QAction* a : items) {
            if (a->objectName() == MenuName)
                return a;
            if (a->menu())
                if (QAction* found = walk(a->menu()->actions()))
                    return found;
        }
        return nullptr;
    };
    return walk(Menu->actions());
}

void TFormMainMC::enableMenu(bool EnableItem)
{
    const QList<QAction*> all = findChildren<QAction*>(QString(), Qt::FindDirectChildrenOnly);
    for (int i = all.size() - 1; i >= 0; --i)
        if (!all.at(i)->objectName().isEmpty() && !m_windowListActions.contains(all.at(i)))
            all.at(i)->setEnabled(EnableItem);
    // The support log too: it is wanted most when signing in fails.
    for (const char* name : {"N1", "N2", "N3", "N22", "N137", "N139", "N146", "N10", "onLine1", "supportLog1"})
        if (QAction* a = FindMnuItem(menuBar(), QString::fromLatin1(name)))
            a->setEnabled(true);
    Permission();
}

void TFormMainMC::Permission()
{
    if (!DataMC)
        return;
    // The start's box has just said the server cannot be reached; asking it
    // again at the first show would wait as long once more for the same box.
    const bool toldAtStart = std::exchange(m_startFailureTold, false);
    if (toldAtStart && !DataMC->connected())
        return;
    // A table that cannot be read (the link lost, the server gone) is told by
    // the general error handler, never passed over: the items switched off so
    // far stay off, the rest keep what enableMenu gave them.  A failed
    // connection that the same action has reported already shows no second box.
    Guard::run(this, [this] {
        Dataset emptySQL;
        emptySQL.setObjectName(QStringLiteral("emptySQL"));
        emptySQL.setSqlText(
            QStringLiteral("SELECT `MenuItem`,`permission` FROM `tkz_permissionuser` where `roleID`=3"));
        emptySQL.open();
        for (emptySQL.first(); !emptySQL.eof(); emptySQL.next()) {
            if (emptySQL.value(QStringLiteral("permission")).toInt() != 0)
                continue;
            if (QAction* a = FindMnuItem(menuBar(), emptySQL.text(QStringLiteral("MenuItem"))))
                a->setEnabled(false);
        }
        emptySQL.close();
    });
}

bool TFormMainMC::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Enter || event->type() == QEvent::Leave) {
        auto* w = qobject_cast<QWidget*>(watched);
        if (w && !w->toolTip().isEmpty() && (w == this || isAncestorOf(w) || w->window()->parentWidget() == this))
            ApplicationEvents1Hint(event->type() == QEvent::Enter ? w->toolTip() : QString());
    }
    return QMainWindow::eventFilter(watched, event);
}

void TFormMainMC::ApplicationEvents1Hint(const QString& hint)
{
    m_panels[1]->setText(hint);
}

void TFormMainMC::LogoAlign()
{
    const QSize outer = frameGeometry().size();
    m_image2->move((outer.width() - m_image2->width()) / 2, (outer.height() - m_image2->height()) / 2);
}

void TFormMainMC::showEvent(QShowEvent* e)
{
    QMainWindow::showEvent(e);
    if (m_shown)
        return;
    m_shown = true;
    LogoAlign();
    enableMenu(false);
    if (m_autoRenewal)
        m_autoRenewal();
    emit firstShown();
}

void TFormMainMC::resizeEvent(QResizeEvent* e)
{
    QMainWindow::resizeEvent(e);
    LogoAlign();
}

void TFormMainMC::closeEvent(QCloseEvent* e)
{
    m_mdi->closeAllSubWindows();
    e->accept();
}

void TFormMainMC::N3Click()
{
    close();
}

void TFormMainMC::N132Click()
{
    m_mdi->cascadeSubWindows();
}

void TFormMainMC::N133Click()
{
    // Horizontal tiling: windows stacked one above the other, full width.
    const auto list = m_mdi->subWindowList();
    if (list.isEmpty())
        return;
    const QRect r = m_mdi->viewport()->rect();
    const int h = r.height() / list.size();
    for (int i = 0; i < list.size(); ++i) {
        list.at(i)->showNormal();
        list.at(i)->setGeometry(0, i * h, r.width(), h);
    }
}

void TFormMainMC::N134Click()
{
    // Vertical tiling: windows side by side, full height.
    const auto list = m_mdi->subWindowList();
    if (list.isEmpty())
        return;
    const QRect r = m_mdi->viewport()->rect();
    const int w = r.width() / list.size();
    for (int i = 0; i < list.size(); ++i) {
        list.at(i)->showNormal();
        list.at(i)->setGeometry(i * w, 0, w, r.height());
    }
}

void TFormMainMC::N135Click()
{
    const auto list = m_mdi->subWindowList(QMdiArea::CreationOrder);
    for (int i = list.size() - 1; i >= 0; --i)
        list.at(i)->showMinimized();
}

void TFormMainMC::N136Click()
{
    const auto list = m_mdi->subWindowList(QMdiArea::CreationOrder);
    for (int i = list.size() - 1; i >= 0; --i)
        list.at(i)->close();
}

void TFormMainMC::N139Click()
{
    TAboutBox box(this);
    box.exec();
}

void TFormMainMC::N2Click()
{
    // A server that was down at start, or has gone since, may be back.
    if (DataMC)
        DataMC->ensureConnected();
    const SignIn::Outcome outcome = SignIn::run(this, [this] { showSignedIn(false); });
    if (outcome == SignIn::Outcome::SignedIn)
        showSignedIn(true);
}

void TFormMainMC::showSignedIn(bool signedIn)
{
    if (!signedIn) {
        setStatusPanel(0, QStringLiteral("Не авторизованный пользователь"));
        enableMenu(false);
        return;
    }
    setStatusPanel(0, QStringLiteral("МK: ") + DataMC->FIO);
    enableMenu(true);
    if (isViewAnn() && m_showAnnouncement)
        m_showAnnouncement(this);
}

bool TFormMainMC::isViewAnn()
{
    Dataset q;
    q.setObjectName(QStringLiteral("isViewAnn"));
    q.setSql(SqlCatalog::lines(QStringLiteral("isViewAnn")));
    q.open();
    const int active = q.recordCount() > 0 ? q.value(0, QStringLiteral("isActive")).toInt() : 0;
    q.close();
    return active == 1;
}
