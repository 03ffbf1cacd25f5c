/*
 * Builds a window's bottom row and keeps its order from left to right: notes, the stretched
 * progress, the window's own buttons and widgets, the standard buttons, the export button, the
 * close button. m_firstStandard is where own buttons are inserted: it starts at the close button,
 * moves to the export button when one is added, and to a standard button placed further left.
 * Handlers are connected through Guard::slot with the owner as context.
 */
#include "forms/Footer.h"

#include <QHBoxLayout>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>

#include "forms/Guard.h"
#include "ui/Controls.h"
#include "ui/ProgressLabel.h"

void closeWindow(QWidget* w)
{
    if (auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget()))
        sub->close();
    else
        w->close();
}

static QPushButton* makeButton(QWidget* owner, const FooterButton& b)
{
    QPushButton* btn = Controls::makeButton(owner, b.name, b.caption, b.hint);
    // The status tip repeats whatever tool tip Controls::makeButton gave the button.
    btn->setStatusTip(btn->toolTip());
    return btn;
}

Footer::Footer(QWidget* owner, const FooterButton& close)
    : m_owner(owner), m_progress(new ProgressLabel(owner)), m_close(makeButton(owner, close)), m_row(new QHBoxLayout),
      m_firstStandard(m_close)
{
    // Stretch 1 gives the progress all spare width; the buttons keep their size.
    m_row->addWidget(m_progress, 1);
    m_row->addWidget(m_close);
    QPointer<QWidget> o(owner);
    // The QPointer check makes a click after the owner is gone do nothing.
    QObject::connect(m_close, &QPushButton::clicked, owner, [o] {
        if (o)
            closeWindow(o);
    });
}

QPushButton* Footer::addExport(const FooterButton& b, std::function<void()> handler)
{
    m_export = makeButton(m_owner, b);
    m_row->insertWidget(m_row->indexOf(m_close), m_export);
    // With no standard button yet, own buttons now go left of the export button.
    if (m_firstStandard == m_close)
        m_firstStandard = m_export;
    QObject::connect(m_export, &QPushButton::clicked, m_owner, Guard::slot(m_owner, std::move(handler)));
    return m_export;
}

QPushButton* Footer::addButton(const FooterButton& b, std::function<void()> handler)
{
    QPushButton* btn = makeButton(m_owner, b);
    add(btn);
    QObject::connect(btn, &QPushButton::clicked, m_owner, Guard::slot(m_owner, std::move(handler)));
    return btn;
}

void Footer::add(QWidget* w)
{
    m_row->insertWidget(m_row->indexOf(m_firstStandard), w);
}

QPushButton* Footer::addStandard(const FooterButton& b, std::function<void()> handler)
{
    QPushButton* btn = makeButton(m_owner, b);
    m_row->insertWidget(m_row->indexOf(m_export ? static_cast<QWidget*>(m_export) : m_close), btn);
    // Only the leftmost standard button becomes the mark: with [progress, close], A goes in at
    // index 1, before close at 2, and becomes it; B then lands at index 2, right of A, and A
    // stays.
    if (m_row->indexOf(btn) < m_row->indexOf(m_firstStandard))
        m_firstStandard = btn;
    QObject::connect(btn, &QPushButton::clicked, m_owner, Guard::slot(m_owner, std::move(handler)));
    return btn;
}

void Footer::addNote(QWidget* w)
{
    m_row->insertWidget(m_row->indexOf(m_progress), w);
}
